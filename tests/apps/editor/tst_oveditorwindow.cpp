// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "oveditorwindow.h"

#include <OvBookmarkGroup>
#include <OvBookmarkImporter>
#include <OvBookmarkManager>
#include <OvBookmarkModel>

#include "modaldriver.h"
#include "testfiles.h"
#include "testhttpserver.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

namespace
{
// The tests name entries by position, counted from 0: Bar is "/0" with A at "/0/0", F is "/1" with
// C at "/1/0" and B at "/1/1", D is "/2" and A2 is "/3". C stands before B so that sorting F
// changes something, and A and A2 share a location so that there is one pair of duplicates.
// Changing an entry here changes expected values throughout.
const char kCollection[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>"
      "<folder toolbar=\"yes\"><title>Bar</title><bookmark href=\"http://a.test/\"><title>A</title></bookmark></folder>"
      "<folder><title>F</title>"
      "<bookmark href=\"http://c.test/\"><title>C</title></bookmark>"
      "<bookmark href=\"http://b.test/\"><title>B</title></bookmark>"
      "</folder>"
      "<bookmark href=\"http://d.test/\"><title>D</title></bookmark>"
      "<bookmark href=\"http://a.test/\"><title>A2</title></bookmark>"
      "</xbel>";
// kCollection in the notation of outline(); the tests compare with it after undoing.
const QString kOriginal = QStringLiteral("Bar(A) F(C B) D A2");

// Writes a folder's entries in order, separated by spaces: a bookmark as its name, a separator as
// "-", a folder as its name with its own outline in brackets. An empty folder named Nf gives
// "Nf()". Locations and other fields do not appear, so tests that change those look at the file
// itself.
QString outline(const OvBookmarkGroup &folder)
{
    QStringList parts;
    for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry)) {
        if (entry.isSeparator())
            parts.append(QStringLiteral("-"));
        else if (entry.isGroup())
            parts.append(entry.fullText() + QLatin1Char('(') + outline(entry.toGroup()) + QLatin1Char(')'));
        else
            parts.append(entry.fullText());
    }
    return parts.join(QLatin1Char(' '));
}

// What another program reading the file finds there.
QString outlineOnDisk(const QString &path)
{
    // A manager of its own reads the file afresh, so an edit that exists only in the window's
    // memory does not show here.
    OvBookmarkManager reader(path);
    return outline(reader.root());
}

// The tree as the view shows it, every folder read.
QString outlineOfModel(QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    // The model hands out rows on demand, and rowCount() counts those fetched so far. Without this
    // loop a folder not opened yet would look empty.
    while (model->canFetchMore(parent))
        model->fetchMore(parent);
    QStringList parts;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // The kind is asked for by its own role, as the text of a row does not tell a folder from
        // a bookmark.
        const int kind = index.data(OvBookmarkModel::KindRole).toInt();
        if (kind == OvBookmarkModel::SeparatorKind)
            parts.append(QStringLiteral("-"));
        else if (kind == OvBookmarkModel::FolderKind)
            parts.append(index.data().toString() + QLatin1Char('(') + outlineOfModel(model, index) + QLatin1Char(')'));
        else
            parts.append(index.data().toString());
    }
    return parts.join(QLatin1Char(' '));
}

QString corpus(const char *name)
{
    return QStringLiteral(OV_CORPUS_DIR "/") + QLatin1String(name);
}

// What a browser importing @p file finds there.
QString outlineOfExport(const QString &file)
{
    OvBookmarkImporter importer;
    // The reason takes the place of the outline, so that a failing comparison prints why the file
    // could not be read.
    if (!importer.readFile(file))
        return QLatin1String("unreadable: ") + importer.errorString();
    return outline(OvBookmarkGroup(importer.document().documentElement()));
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every message box that comes up while it lives, "Yes" where the
// box asks, and keeps their texts.
class MessageBoxAnswers
{
public:
    // The boxes run event loops of their own inside the call under test, and the timer goes on
    // firing in them. Every 10 ms the active modal widget is looked at; anything but a visible
    // message box, a file dialog for instance, is left alone. The object has to exist before the
    // action that brings up a box.
    MessageBoxAnswers()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts.append(box->text());
            // A box without a Yes button only informs, and is closed by accepting it.
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        });
        m_timer.start();
    }

    // In the order the boxes came up, so the last text is that of the last box.
    QStringList texts;

private:
    QTimer m_timer;
};

// Makes every write past a few bytes fail (EFBIG) while it lives, as a full
// disk would, without touching the file, so no watch reports a change.
class WritesFail
{
public:
    // A write beyond the file size limit raises SIGXFSZ, which by default ends the process. With
    // the signal ignored, the write returns an error instead. The limit holds for the whole
    // process, so the test itself cannot write a larger file either until lift().
    WritesFail()
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit limit = m_old;
        // Only the soft limit is lowered. The hard one stays, which lets lift() raise the soft one
        // again without special rights.
        limit.rlim_cur = 16;
        // Stays false if the limit could not be set; the tests check active() first, as their
        // saves would otherwise succeed.
        m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~WritesFail() { lift(); }
    bool active() const { return m_active; }
    // Can be called before the object's end, and the destructor then finds nothing left to do. The
    // limit is put back, the handling of the signal is not.
    void lift()
    {
        if (m_active)
            ::setrlimit(RLIMIT_FSIZE, &m_old);
        m_active = false;
    }

private:
    struct rlimit m_old;
    bool m_active = false;
};

// Takes the place of the desktop's browser: registered with QDesktopServices for a scheme, it
// collects the addresses in the order they are opened. The slot is called by its name, "open", so
// it has to stay a slot with this name and a QUrl argument. The tests unregister it before they
// end.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};
} // namespace

// Drives the editor's window as a user would, with clicks, keys, drops and dialogs, and finds its
// widgets and actions by object name. init() writes kCollection to a temporary file and open()
// puts a manager, a window and a model tester on it. A test then typically compares three things:
// shown() for the view, outlineOnDisk() for the saved file, and the undo stack. Renaming an object
// in the window breaks the lookups here.
class tst_OvEditorWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void commands_data();
    void commands();
    void sidePanel_data();
    void sidePanel();
    void cutAndPaste();
    void copyGoesToOtherPrograms();
    void pasteBrowserLink();
    void toolbarFolder();
    void dragInsideTree_data();
    void dragInsideTree();
    void dropUrls();
    void filter_data();
    void filter();
    void sortByHeader();
    void columns();
    void columnWidthsFollowContent();
    void keyboard();
    void accessibleNames();
    void duplicates();
    void duplicatesInNestedFolders();
    void removeDuplicates_data();
    void removeDuplicates();
    void address();
    void addressKeepsFolderInView();
    void browserMode();
    void openFolderInBrowser_data();
    void openFolderInBrowser();
    void missingFile();
    void damagedFile();
    void unreadableFile();
    void outsideChange();
    void undoAfterOutsideRemoval();
    void failedSave();
    void recoveredSave();
    void keptOutsideVersion();
    void import_data();
    void import();
    void importFails_data();
    void importFails();
    void exportFolder_data();
    void exportFolder();
    void exportFails_data();
    void exportFails();
    void checkLinks();

private:
    void open(const QString &file);
    void selectAddresses(const QStringList &addresses);
    QAction *action(const char *name) const;
    QModelIndex indexAt(const QString &address) const;
    bool enterDrag(const QMimeData *data, Qt::DropActions actions);
    // Goes through the model the view uses, so sorting and searching show in the result. It also
    // fetches all rows of that model.
    QString shown() const { return outlineOfModel(window->treeView()->model()); }
    // Triggers @p actionName, types @p file into the file dialog it opens and
    // answers the message boxes that follow; their texts, the last one last.
    QStringList chooseFile(const char *actionName, const QString &file, QFileDialog::AcceptMode *mode = nullptr);

    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    // The window works on this manager through a plain pointer, and the tester watches the
    // window's model. The members are declared so that they are destroyed the other way round:
    // tester, window, manager, folder.
    std::unique_ptr<OvBookmarkManager> manager;
    std::unique_ptr<OvEditorWindow> window;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

void tst_OvEditorWindow::initTestCase()
{
    // Qt's own file dialog, which the tests can fill in like a user.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

// Runs before every test and every data row, so no row sees the edits of another.
void tst_OvEditorWindow::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(OvTest::writeFile(path, kCollection));
    open(path);
}

// Also called in the middle of a test, after the file was rewritten or to get a second window.
// Pointers to widgets of the earlier window are invalid afterwards, and the undo stack is a new
// one. The old tester and window go first, because the old manager is deleted as soon as the new
// one is assigned.
void tst_OvEditorWindow::open(const QString &file)
{
    tester.reset();
    window.reset();
    manager = std::make_unique<OvBookmarkManager>(file);
    window = std::make_unique<OvEditorWindow>(manager.get());
    // Checks the model's signals and indexes during all that follows, and reports an inconsistency
    // as a failure of the running test.
    tester = std::make_unique<QAbstractItemModelTester>(window->treeView()->model(),
                                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    window->show();
    // Key events and QApplication::focusWidget() depend on an active window.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->treeView()->setFocus();
}

// What uses an object goes before that object: the tester before the model's window, the window
// before the manager, and the manager before the folder with its file.
void tst_OvEditorWindow::cleanup()
{
    tester.reset();
    window.reset();
    manager.reset();
    dir.reset();
}

// Null if the window has no action of that name; the callers use the result without a check.
QAction *tst_OvEditorWindow::action(const char *name) const
{
    return window->findChild<QAction *>(QLatin1String(name));
}

// Maps an address in the file to a row of the view. With the view sorted by name in descending
// order, "/0" is still Bar though Bar stands third. The index is invalid if there is no such entry
// or the proxy filters it out. One proxy at most is expected between the view and the
// OvBookmarkModel, which the static_cast relies on.
QModelIndex tst_OvEditorWindow::indexAt(const QString &address) const
{
    // The view may show the model through a proxy (sorting).
    QAbstractItemModel *shown = window->treeView()->model();
    auto *proxy = qobject_cast<QAbstractProxyModel *>(shown);
    auto *model = static_cast<OvBookmarkModel *>(proxy ? proxy->sourceModel() : shown);
    const QModelIndex index = model->indexForAddress(address);
    return proxy ? proxy->mapFromSource(index) : index;
}

// Selects entries through real mouse events, so the window reacts as it does to a user. The
// addresses have to be given in the order in which selectedAddresses() reports them, since the
// last line compares both lists.
void tst_OvEditorWindow::selectAddresses(const QStringList &addresses)
{
    // Clicks, the further ones with Ctrl held.
    QTreeView *tree = window->treeView();
    bool first = true;
    for (const QString &address : addresses) {
        const QModelIndex index = indexAt(address);
        QVERIFY2(index.isValid(), qPrintable(address));
        // A row inside a closed folder has no rectangle to click on, so every folder above it is
        // opened first.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree->expand(parent);
        tree->scrollTo(index);
        // The first click has no modifier and thereby replaces an earlier selection; the Ctrl
        // clicks add to it.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          tree->visualRect(index).center());
        first = false;
    }
    QCOMPARE(window->selectedAddresses(), addresses);
}

// A row with an empty key sequence names an action to trigger instead. The typed text goes into
// the editor that opens in the tree, and undoText is the text of the first step on the stack,
// whatever steps come after it.
void tst_OvEditorWindow::commands_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("undoText");

    const QKeySequence none;
    // The folder is put after D, at "/3". Inserting and naming are two steps, and the expected
    // text is that of the first.
    QTest::newRow("new folder, named at once")
        << QStringList{QStringLiteral("/2")} << QKeySequence(Qt::CTRL | Qt::Key_N) << QString() << QStringLiteral("Nf")
        << QStringLiteral("Bar(A) F(C B) D Nf() A2") << QStringLiteral("Insert Folder");
    // C is selected, so the new bookmark goes between C and B, inside F.
    QTest::newRow("new bookmark in a folder")
        << QStringList{QStringLiteral("/1/0")} << QKeySequence(Qt::CTRL | Qt::Key_B) << QString()
        << QStringLiteral("Nb") << QStringLiteral("Bar(A) F(C Nb B) D A2") << QStringLiteral("Insert Bookmark");
    // With a folder selected the separator lands after it, not in it.
    QTest::newRow("new separator") << QStringList{QStringLiteral("/0")} << none << QStringLiteral("new_separator")
                                   << QString() << QStringLiteral("Bar(A) - F(C B) D A2")
                                   << QStringLiteral("Insert Separator");
    // The two entries lie in different folders, and the step counts both.
    QTest::newRow("delete several") << QStringList{QStringLiteral("/0/0"), QStringLiteral("/2")}
                                    << QKeySequence(Qt::Key_Delete) << QString() << QString()
                                    << QStringLiteral("Bar() F(C B) A2") << QStringLiteral("Delete 2 Bookmarks");
    // B is selected along with the folder that holds it. It goes with F, so the step names F alone
    // instead of counting two.
    QTest::newRow("delete a folder with what is inside")
        << QStringList{QStringLiteral("/1"), QStringLiteral("/1/1")} << QKeySequence(Qt::Key_Delete) << QString()
        << QString() << QStringLiteral("Bar(A) D A2") << QStringLiteral("Delete “F”");
    QTest::newRow("rename") << QStringList{QStringLiteral("/2")} << QKeySequence(Qt::Key_F2) << QString()
                            << QStringLiteral("Dee") << QStringLiteral("Bar(A) F(C B) Dee A2")
                            << QStringLiteral("Rename “D”");
    QTest::newRow("move up") << QStringList{QStringLiteral("/3")} << QKeySequence(Qt::ALT | Qt::Key_Up) << QString()
                             << QString() << QStringLiteral("Bar(A) F(C B) A2 D") << QStringLiteral("Move “A2”");
    // Both entries pass F and keep their order: F D A2 becomes D A2 F.
    QTest::newRow("move two up") << QStringList{QStringLiteral("/2"), QStringLiteral("/3")}
                                 << QKeySequence(Qt::ALT | Qt::Key_Up) << QString() << QString()
                                 << QStringLiteral("Bar(A) D A2 F(C B)") << QStringLiteral("Move 2 Bookmarks");
    QTest::newRow("move down inside a folder")
        << QStringList{QStringLiteral("/1/0")} << QKeySequence(Qt::ALT | Qt::Key_Down) << QString() << QString()
        << QStringLiteral("Bar(A) F(B C) D A2") << QStringLiteral("Move “C”");
    QTest::newRow("move a folder down") << QStringList{QStringLiteral("/0")} << QKeySequence(Qt::ALT | Qt::Key_Down)
                                        << QString() << QString() << QStringLiteral("F(C B) Bar(A) D A2")
                                        << QStringLiteral("Move “Bar”");
    // D becomes the last entry of F, the folder directly before it.
    QTest::newRow("into the folder above")
        << QStringList{QStringLiteral("/2")} << QKeySequence(Qt::ALT | Qt::Key_Right) << QString() << QString()
        << QStringLiteral("Bar(A) F(C B D) A2") << QStringLiteral("Move “D”");
    QTest::newRow("sort a folder") << QStringList{QStringLiteral("/1")} << none << QStringLiteral("sort_by_name")
                                   << QString() << QStringLiteral("Bar(A) F(B C) D A2")
                                   << QStringLiteral("Sort “F” by Name");
}

void tst_OvEditorWindow::commands()
{
    QFETCH(QStringList, selection);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, actionName);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(QString, undoText);

    QTreeView *tree = window->treeView();
    tree->expandAll();
    selectAddresses(selection);
    QUndoStack *stack = window->undoStack();
    QCOMPARE(stack->count(), 0);

    // Commands without a shortcut are triggered through their action.
    if (keys.isEmpty())
        action(actionName.toLatin1().constData())->trigger();
    else
        QTest::keySequence(tree, keys);
    if (!typed.isEmpty()) {
        // The name is edited in place right away.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        // Taken with the editor already open. For a new folder the insertion is on the stack, so
        // the count goes from 1 to 2; for a rename it goes from 0 to 1.
        const int before = stack->count();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate hands the text over from the event loop.
        QTRY_COMPARE(stack->count(), before + 1);
    }
    QVERIFY(stack->count() > 0);
    // The first step, so for a new folder this is its insertion and not the naming.
    QCOMPARE(stack->text(0), undoText);
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);

    // Each undone step is saved too.
    const int steps = stack->count();
    for (int i = 0; i < steps; ++i)
        QTest::keySequence(tree, QKeySequence::Undo);
    // All steps are undone, but they stay on the stack for the redo below.
    QCOMPARE(stack->index(), 0);
    QCOMPARE(shown(), kOriginal);
    QCOMPARE(outlineOnDisk(path), kOriginal);
    for (int i = 0; i < steps; ++i)
        QTest::keySequence(tree, QKeySequence::Redo);
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
}

// The expected value is a piece of the file's XML, because an outline shows names only. The rows
// also pin down how input is tidied: " news, tech,,x " loses its spaces and its empty part and
// becomes "news,tech,x".
void tst_OvEditorWindow::sidePanel_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::newRow("name") << QStringLiteral("nameEdit") << QStringLiteral("Delta")
                          << QByteArray("<title>Delta</title>");
    // Typed like an address line: the scheme is added.
    QTest::newRow("location") << QStringLiteral("locationEdit") << QStringLiteral("delta.test/x")
                              << QByteArray("href=\"http://delta.test/x\"");
    QTest::newRow("comment") << QStringLiteral("commentEdit") << QStringLiteral("fourth")
                             << QByteArray("<desc>fourth</desc>");
    // One way of writing the list.
    QTest::newRow("tags") << QStringLiteral("tagsEdit") << QStringLiteral(" news, tech,,x ")
                          << QByteArray("<tags>news,tech,x</tags>");
    QTest::newRow("keyword") << QStringLiteral("keywordEdit") << QStringLiteral("dd")
                             << QByteArray("<keyword>dd</keyword>");
}

void tst_OvEditorWindow::sidePanel()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QByteArray, onDisk);
    selectAddresses({QStringLiteral("/2")});
    auto *edit = window->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    QVERIFY(edit->isEnabled());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // Return commits the field, which makes exactly one undo step.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window->undoStack()->count(), 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(onDisk));
    window->undoStack()->undo();
    // The outline covers the name; the fields it leaves out are covered by the checks that follow.
    QCOMPARE(outlineOnDisk(path), kOriginal);
    // The panel has to follow the undo as well, not only the file.
    QVERIFY(edit->text() != typed);
    // Undone, an item that was not there is gone again.
    QVERIFY(!contents(path).contains("<tags") && !contents(path).contains("<keyword"));

    // A folder has no location to edit.
    selectAddresses({QStringLiteral("/1")});
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("locationEdit"))->isEnabled(), false);
}

// Cutting and pasting are separate steps, so it takes two undos to get back. D and A2 keep their
// order when they are pasted after C, which puts them at "/1/1" and "/1/2", and they are selected
// there.
void tst_OvEditorWindow::cutAndPaste()
{
    QTreeView *tree = window->treeView();
    selectAddresses({QStringLiteral("/2"), QStringLiteral("/3")});
    QTest::keySequence(tree, QKeySequence::Cut);
    QCOMPARE(shown(), QStringLiteral("Bar(A) F(C B)"));
    selectAddresses({QStringLiteral("/1/0")});
    QTest::keySequence(tree, QKeySequence::Paste);
    const QString expected = QStringLiteral("Bar(A) F(C D A2 B)");
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
    QCOMPARE(window->undoStack()->text(0), QStringLiteral("Cut 2 Bookmarks"));
    QCOMPARE(window->undoStack()->text(1), QStringLiteral("Paste 2 Bookmarks"));
    QCOMPARE(window->selectedAddresses(), (QStringList{QStringLiteral("/1/1"), QStringLiteral("/1/2")}));
    window->undoStack()->undo();
    window->undoStack()->undo();
    QCOMPARE(outlineOnDisk(path), kOriginal);
}

void tst_OvEditorWindow::copyGoesToOtherPrograms()
{
    selectAddresses({QStringLiteral("/1")});
    QTest::keySequence(window->treeView(), QKeySequence::Copy);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // What the menus' paste reads: the folder with what is inside.
    QVERIFY(data->hasFormat(QStringLiteral("application/x-xbel")));
    QDomDocument scratch;
    const OvBookmark::List list = OvBookmark::List::fromMimeData(data, scratch);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().fullText(), QStringLiteral("F"));
    QCOMPARE(outline(list.first().toGroup()), QStringLiteral("C B"));
    // Copying changes nothing in the collection, so there is nothing to undo.
    QCOMPARE(window->undoStack()->count(), 0);
}

void tst_OvEditorWindow::pasteBrowserLink()
{
    // A browser puts a link on the clipboard as a URL list.
    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("https://new.test/page"))});
    // The clipboard takes ownership of the data, which is why it is allocated with new and not
    // deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    selectAddresses({QStringLiteral("/0/0")});
    QTest::keySequence(window->treeView(), QKeySequence::Paste);
    // A bare link has no title, so its address serves as the name. It goes after the selected A,
    // inside Bar.
    const QString expected = QStringLiteral("Bar(A https://new.test/page) F(C B) D A2");
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
}

// One folder at a time is the toolbar folder: marking F takes the mark from Bar, in the view and
// in the file, and a single undo gives it back.
void tst_OvEditorWindow::toolbarFolder()
{
    selectAddresses({QStringLiteral("/1")});
    QVERIFY(!indexAt(QStringLiteral("/1")).data(OvBookmarkModel::ToolbarRole).toBool());
    action("set_as_toolbar")->trigger();
    QVERIFY(indexAt(QStringLiteral("/1")).data(OvBookmarkModel::ToolbarRole).toBool());
    QVERIFY(!indexAt(QStringLiteral("/0")).data(OvBookmarkModel::ToolbarRole).toBool());
    // The view shows the toolbar folder in bold.
    QVERIFY(indexAt(QStringLiteral("/1")).data(Qt::FontRole).value<QFont>().bold());
    {
        OvBookmarkManager reader(path);
        QCOMPARE(OvBookmark(reader.root().findToolbar()).fullText(), QStringLiteral("F"));
    }
    window->undoStack()->undo();
    QVERIFY(indexAt(QStringLiteral("/0")).data(OvBookmarkModel::ToolbarRole).toBool());
    OvBookmarkManager reader(path);
    QCOMPARE(OvBookmark(reader.root().findToolbar()).fullText(), QStringLiteral("Bar"));
}

// A drag coming over the tree: Qt hands the drop to the widget that took it.
bool tst_OvEditorWindow::enterDrag(const QMimeData *data, Qt::DropActions actions)
{
    QWidget *viewport = window->treeView()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // Tells whether the tree would take a drop of this data at all.
    return enter.isAccepted();
}

// "where" says which part of the target's row the drop hits. The last row expects the original
// outline, which dragInsideTree() takes as the sign of a refused drop.
void tst_OvEditorWindow::dragInsideTree_data()
{
    QTest::addColumn<QStringList>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("expected");
    QTest::newRow("onto a folder") << QStringList{QStringLiteral("/2")} << QStringLiteral("/0") << QStringLiteral("on")
                                   << QStringLiteral("Bar(A D) F(C B) A2");
    QTest::newRow("above a bookmark") << QStringList{QStringLiteral("/3")} << QStringLiteral("/1/0")
                                      << QStringLiteral("above") << QStringLiteral("Bar(A) F(A2 C B) D");
    // The dragged entries come from two folders. They end up after B in the order they had, A
    // before D.
    QTest::newRow("below a bookmark, two")
        << QStringList{QStringLiteral("/0/0"), QStringLiteral("/2")} << QStringLiteral("/1/1")
        << QStringLiteral("below") << QStringLiteral("Bar() F(C B A D) A2");
    QTest::newRow("a folder into itself stays")
        << QStringList{QStringLiteral("/1")} << QStringLiteral("/1/0") << QStringLiteral("above") << kOriginal;
}

void tst_OvEditorWindow::dragInsideTree()
{
    QFETCH(QStringList, dragged);
    QFETCH(QString, target);
    QFETCH(QString, where);
    QFETCH(QString, expected);
    QTreeView *tree = window->treeView();
    tree->expandAll();
    QModelIndexList indexes;
    for (const QString &address : dragged)
        indexes.append(indexAt(address));
    // mimeData() leaves the new object to its caller, so it is held here until both events are
    // through.
    std::unique_ptr<QMimeData> data(tree->model()->mimeData(indexes));
    QVERIFY(data);
    QVERIFY(enterDrag(data.get(), Qt::CopyAction | Qt::MoveAction));

    const QRect rect = tree->visualRect(indexAt(target));
    // The view decides by the height within the row. One pixel inside the upper or lower edge
    // means before or after the entry; the middle means onto it.
    const QPoint pos = where == QLatin1String("above") ? QPoint(rect.center().x(), rect.top() + 1)
        : where == QLatin1String("below")              ? QPoint(rect.center().x(), rect.bottom() - 1)
                                                       : rect.center();
    QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // A drag within the tree proposes a move, as the platform would for it.
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(tree->viewport(), &drop);

    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
    // The refused drop leaves no undo step either, and there is nothing more to check.
    if (expected == kOriginal) {
        QCOMPARE(window->undoStack()->count(), 0);
        return;
    }
    // A move: the source must not remove what was dragged as well.
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(window->undoStack()->count(), 1);
    window->undoStack()->undo();
    QCOMPARE(outlineOnDisk(path), kOriginal);
}

// Links from another program arrive as a copy, with no index behind them. Dropped on the middle of
// F they are appended to it in their order, as one step, and are named by their addresses.
void tst_OvEditorWindow::dropUrls()
{
    QTreeView *tree = window->treeView();
    tree->expandAll();
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("http://x.test/")), QUrl(QStringLiteral("http://y.test/"))});
    QVERIFY(enterDrag(&data, Qt::CopyAction));
    QDropEvent drop(tree->visualRect(indexAt(QStringLiteral("/1"))).center(), Qt::CopyAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
    const QString expected = QStringLiteral("Bar(A) F(C B http://x.test/ http://y.test/) D A2");
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
    QCOMPARE(window->undoStack()->text(0), QStringLiteral("Insert 2 Bookmarks"));
}

// The search looks at names and locations and ignores case: "a2" finds A2, "B.TEST" finds b.test.
// A folder without a match of its own stays if it leads to one, so "a.test" gives Bar(A) and A2.
void tst_OvEditorWindow::filter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name") << QStringLiteral("a2") << QStringLiteral("A2");
    QTest::newRow("location, folders kept") << QStringLiteral("B.TEST") << QStringLiteral("F(B)");
    QTest::newRow("several") << QStringLiteral("a.test") << QStringLiteral("Bar(A) A2");
    QTest::newRow("none") << QStringLiteral("nothing") << QString();
}

void tst_OvEditorWindow::filter()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QTreeView *tree = window->treeView();
    // Bar is opened, F stays closed and A is selected, so that the end of the test can tell
    // whether the search put all of it back.
    tree->expand(indexAt(QStringLiteral("/0")));
    selectAddresses({QStringLiteral("/0/0")});

    auto *search = window->findChild<QLineEdit *>(QStringLiteral("search"));
    QVERIFY(search);
    search->setFocus();
    QTest::keyClicks(search, typed);
    QCOMPARE(shown(), expected);
    // The folders leading to the matches are open.
    if (expected == QLatin1String("F(B)"))
        QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));

    // An empty field ends the search.
    search->clear();
    QCOMPARE(shown(), kOriginal);
    // Back as it was before the search.
    QVERIFY(tree->isExpanded(indexAt(QStringLiteral("/0"))));
    QVERIFY(!tree->isExpanded(indexAt(QStringLiteral("/1"))));
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/0/0")});
}

void tst_OvEditorWindow::sortByHeader()
{
    QTreeView *tree = window->treeView();
    QHeaderView *header = tree->header();
    // Clicks the middle of the section, away from its edges, where a press would start resizing
    // the column.
    const auto clickHeader = [header](int section) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2));
    };
    clickHeader(OvBookmarkModel::NameColumn);
    // Sorting goes into the folders too: F shows B before C, though the file has them the other
    // way round.
    QCOMPARE(shown(), QStringLiteral("A2 Bar(A) D F(B C)"));
    clickHeader(OvBookmarkModel::NameColumn);
    QCOMPARE(shown(), QStringLiteral("F(C B) D Bar(A) A2"));
    // The third click brings back the order of the file.
    clickHeader(OvBookmarkModel::NameColumn);
    QCOMPARE(shown(), kOriginal);
    // A2 comes before D since a.test sorts before d.test, and B before C for the same reason.
    clickHeader(OvBookmarkModel::LocationColumn);
    // Folders have no location: they come first.
    QCOMPARE(shown(), QStringLiteral("Bar(A) F(B C) A2 D"));

    // Only the view: the file and the undo steps stay as they were.
    QCOMPARE(contents(path), QByteArray(kCollection));
    QCOMPARE(window->undoStack()->count(), 0);

    // Commands still find the entries under the sorted rows.
    selectAddresses({QStringLiteral("/1/1")});
    // "/1/1" is B in the file, but the first row of F in the sorted view. The panel must show B,
    // and deleting must remove B and not the entry in that place of the view.
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->text(), QStringLiteral("B"));
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(outlineOnDisk(path), QStringLiteral("Bar(A) F(C) D A2"));
    // The first click turns the order round, the second ends the sorting, and the header then
    // marks no section.
    clickHeader(OvBookmarkModel::LocationColumn);
    clickHeader(OvBookmarkModel::LocationColumn);
    QCOMPARE(header->sortIndicatorSection(), -1);
}

void tst_OvEditorWindow::columns()
{
    QAbstractItemModel *model = window->treeView()->model();
    QHeaderView *header = window->treeView()->header();
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column)
        titles.append(model->headerData(column, Qt::Horizontal).toString());
    // The position in this list is the number in the actions' names: "column_2" belongs to
    // Comment, "column_5" to Added.
    QCOMPARE(titles,
             (QStringList{QStringLiteral("Name"), QStringLiteral("Location"), QStringLiteral("Comment"),
                          QStringLiteral("Tags"), QStringLiteral("Keyword"), QStringLiteral("Added"),
                          QStringLiteral("Last Visit")}));
    // Chosen in the header's menu, and kept for the next window.
    QAction *comment = header->findChild<QAction *>(QStringLiteral("column_2"));
    QAction *added = header->findChild<QAction *>(QStringLiteral("column_5"));
    QVERIFY(comment && added);
    QVERIFY(header->actions().contains(comment));
    // Also in the menu bar, for the keyboard.
    auto *menu = window->findChild<QMenu *>(QStringLiteral("columnsMenu"));
    QVERIFY(menu && menu->actions().contains(comment));
    QVERIFY(comment->isChecked());
    QVERIFY(added->isChecked());
    // Both are checked, so triggering them hides their columns.
    comment->trigger();
    added->trigger();
    QVERIFY(header->isSectionHidden(OvBookmarkModel::CommentColumn));
    QVERIFY(header->isSectionHidden(OvBookmarkModel::AddedColumn));
    open(path);
    // open() has replaced the window, and the earlier header went with it.
    header = window->treeView()->header();
    QVERIFY(header->isSectionHidden(OvBookmarkModel::CommentColumn));
    QVERIFY(header->isSectionHidden(OvBookmarkModel::AddedColumn));
    QVERIFY(!header->isSectionHidden(OvBookmarkModel::KeywordColumn));
    QVERIFY(!header->findChild<QAction *>(QStringLiteral("column_2"))->isChecked());
    // Back as the other tests expect it.
    header->findChild<QAction *>(QStringLiteral("column_2"))->trigger();
    // The choice outlives the window, so whatever is switched off here has to be switched on again
    // for the tests that follow.
    header->findChild<QAction *>(QStringLiteral("column_5"))->trigger();
    QVERIFY(!header->isSectionHidden(OvBookmarkModel::CommentColumn));
}

// A long title in wide characters makes the name column need more than a default width, while the
// comment column has no content at all.
void tst_OvEditorWindow::columnWidthsFollowContent()
{
    const QString title = QString::fromUtf8("日本語のとても長いブックマークの題名がここにあります");
    QVERIFY(OvTest::writeFile(path,
                              QByteArray("<xbel><bookmark href=\"http://j.test/\"><title>") + title.toUtf8()
                                  + "</title></bookmark></xbel>"));
    open(path);
    QHeaderView *header = window->treeView()->header();
    // The bare width of the text in the tree's font. The column also holds an icon and margins, so
    // it has to reach at least this.
    const int needed = window->treeView()->fontMetrics().horizontalAdvance(title);
    // Fitted once the rows are laid out.
    QTRY_VERIFY2(header->sectionSize(OvBookmarkModel::NameColumn) >= needed,
                 qPrintable(QString::number(header->sectionSize(OvBookmarkModel::NameColumn))));
    // An empty column takes no more than its title needs.
    QVERIFY(header->sectionSize(OvBookmarkModel::CommentColumn)
            <= header->sectionSizeHint(OvBookmarkModel::CommentColumn));
}

void tst_OvEditorWindow::keyboard()
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QTreeView *tree = window->treeView();
    selectAddresses({QStringLiteral("/2")});
    QTest::keyClick(tree, Qt::Key_Return);
    // A2 is opened by mouse where D was opened by Return, so both ways are covered.
    const QRect a2 = tree->visualRect(indexAt(QStringLiteral("/3")));
    // As the platform delivers a double click: a click, then the second press as a double click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, a2.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, a2.center());
    // A folder is opened in the tree, not in the browser.
    selectAddresses({QStringLiteral("/1")});
    QTest::keyClick(tree, Qt::Key_Return);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // Two addresses from three attempts: Return on D and the double click on A2. The single click
    // before the double click opened nothing, and neither did Return on the folder.
    QCOMPARE(recorder.urls,
             (QList<QUrl>{QUrl(QStringLiteral("http://d.test/")), QUrl(QStringLiteral("http://a.test/"))}));
    QCOMPARE(window->undoStack()->count(), 0);

    // Ctrl+F goes to the search field, Escape ends the search.
    auto *search = window->findChild<QLineEdit *>(QStringLiteral("search"));
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("a2"));
    QCOMPARE(shown(), QStringLiteral("A2"));
    // Escape empties the field, which brings all rows back, and returns the focus to the tree.
    QTest::keyClick(search, Qt::Key_Escape);
    QCOMPARE(search->text(), QString());
    QCOMPARE(shown(), kOriginal);
    QVERIFY(tree->hasFocus());
}

// A screen reader announces a widget by this name, so an empty or repeated one would leave the
// user guessing.
void tst_OvEditorWindow::accessibleNames()
{
    const QStringList names{
        QStringLiteral("tree"),     QStringLiteral("search"),       QStringLiteral("panel"),
        QStringLiteral("nameEdit"), QStringLiteral("locationEdit"), QStringLiteral("commentEdit"),
        QStringLiteral("tagsEdit"), QStringLiteral("keywordEdit"),  QStringLiteral("duplicatesList")};
    QStringList said;
    for (const QString &name : names) {
        auto *widget = window->findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(name));
        said.append(widget->accessibleName());
    }
    // These positions refer to the list of names above: 3 is nameEdit, 7 is keywordEdit.
    QCOMPARE(said.at(3), QStringLiteral("Name"));
    QCOMPARE(said.at(7), QStringLiteral("Keyword"));
    // Each says something of its own.
    QCOMPARE(QSet<QString>(said.begin(), said.end()).size(), said.size());
}

// A and A2 share a location and form the one group. Its title is that location; below it each row
// has the bookmark's name and the folder it lies in.
void tst_OvEditorWindow::duplicates()
{
    action("find_duplicates")->trigger();
    auto *dock = window->findChild<QDockWidget *>(QStringLiteral("duplicates"));
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("duplicatesList"));
    QVERIFY(dock && list);
    QVERIFY(dock->isVisible());
    QCOMPARE(list->topLevelItemCount(), 1);
    QTreeWidgetItem *group = list->topLevelItem(0);
    QCOMPARE(group->text(0), QStringLiteral("http://a.test/"));
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(group->child(0)->text(0), QStringLiteral("A"));
    QCOMPARE(group->child(0)->text(1), QStringLiteral("Bar"));
    QCOMPARE(group->child(1)->text(0), QStringLiteral("A2"));
    // An entry outside all folders has no folder to name, so the list says this instead.
    QCOMPARE(group->child(1)->text(1), QStringLiteral("Top level"));

    // Choosing one shows it in the tree.
    Q_EMIT list->itemActivated(group->child(0), 0);
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/0/0")});

    // Without duplicates the list is empty and the status bar says so.
    selectAddresses({QStringLiteral("/3")});
    QTest::keyClick(window->treeView(), Qt::Key_Delete);
    // Triggered once more, the search runs again on the collection without A2.
    action("find_duplicates")->trigger();
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("No duplicates found."));
}

void tst_OvEditorWindow::duplicatesInNestedFolders()
{
    QVERIFY(OvTest::writeFile(path,
                              "<xbel><folder><title>Work</title><folder><title>Café</title>"
                              "<bookmark href=\"http://x.test/\"><title>X1</title></bookmark></folder></folder>"
                              "<bookmark href=\"http://x.test/\"><title>X2</title></bookmark></xbel>"));
    open(path);
    action("find_duplicates")->trigger();
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("duplicatesList"));
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 1);
    QTreeWidgetItem *group = list->topLevelItem(0);
    // Two bookmarks in one group: X1 from two folders down and X2 from the top level.
    QCOMPARE(group->childCount(), 2);
    // The path of folders, with the separator as it is meant to look.
    QCOMPARE(group->child(0)->text(1), QString::fromUtf8("Work \u203a Café"));
}

// By exact location only X1 and X3 match, and X3 goes. In the loose comparison the scheme and a
// slash at the end do not count, so X1 to X4 form one group and Y1 and Y2 another. Of each group
// the first in the order of the file stays, which leaves X1 and Y1.
void tst_OvEditorWindow::removeDuplicates_data()
{
    QTest::addColumn<bool>("loose");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("kept");
    QTest::newRow("same location") << false << QStringList{QStringLiteral("http://x.test/")}
                                   << QStringLiteral("X1 Work(Café(X2 Y1) Y2) X4");
    QTest::newRow("http and https, trailing slash")
        << true << QStringList{QStringLiteral("http://x.test/"), QStringLiteral("http://y.test/a")}
        << QStringLiteral("X1 Work(Café(Y1))");
}

void tst_OvEditorWindow::removeDuplicates()
{
    QFETCH(bool, loose);
    QFETCH(QStringList, groups);
    QFETCH(QString, kept);
    // The x.test entries differ in scheme and in the slash at the end, the y.test entries in the
    // slash alone. The copies are spread over three levels, so removing them has to reach into
    // nested folders.
    const QByteArray xbel = "<xbel><bookmark href=\"http://x.test/\"><title>X1</title></bookmark>"
                            "<folder><title>Work</title><folder><title>Café</title>"
                            "<bookmark href=\"https://x.test\"><title>X2</title></bookmark>"
                            "<bookmark href=\"http://y.test/a\"><title>Y1</title></bookmark></folder>"
                            "<bookmark href=\"http://x.test/\"><title>X3</title></bookmark>"
                            "<bookmark href=\"http://y.test/a/\"><title>Y2</title></bookmark></folder>"
                            "<bookmark href=\"https://x.test/\"><title>X4</title></bookmark></xbel>";
    QVERIFY(OvTest::writeFile(path, xbel));
    open(path);
    const QString original = shown();
    action("find_duplicates")->trigger();
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("duplicatesList"));
    auto *option = window->findChild<QCheckBox *>(QStringLiteral("duplicatesLoose"));
    auto *remove = window->findChild<QPushButton *>(QStringLiteral("removeDuplicates"));
    QVERIFY(list && option && remove);
    // The option acts on the open list; no new search is triggered before the groups are read.
    if (loose)
        option->click();
    QStringList found;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        found.append(list->topLevelItem(i)->text(0));
    QCOMPARE(found, groups);
    // The location has the room it needs before the folder column.
    QVERIFY(list->header()->sectionSize(0) >= list->fontMetrics().horizontalAdvance(groups.first()));

    QVERIFY(remove->isEnabled());
    remove->click();
    QCOMPARE(shown(), kept);
    QCOMPARE(outlineOnDisk(path), kept);
    // With the copies gone there is nothing left to remove, and the button is disabled.
    QCOMPARE(list->topLevelItemCount(), 0);
    QVERIFY(!remove->isEnabled());
    // One step to undo.
    QCOMPARE(window->undoStack()->count(), 1);
    // Every removed entry comes back to its place, however many folders they were taken from.
    window->undoStack()->undo();
    QCOMPARE(outlineOnDisk(path), original);
}

// The title begins with the file's path and also carries the caption. Selecting by address opens
// the folders above the entry and fills the side panel.
void tst_OvEditorWindow::address()
{
    window->setCaption(QStringLiteral("Test Browser"));
    QVERIFY(window->windowTitle().startsWith(QDir::toNativeSeparators(path)));
    QVERIFY(window->windowTitle().contains(QLatin1String("Test Browser")));

    QVERIFY(window->selectAddress(QStringLiteral("/1/1")));
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/1/1")});
    QVERIFY(window->treeView()->isExpanded(indexAt(QStringLiteral("/1"))));
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->text(), QStringLiteral("B"));
    // There are four entries at the top level, so "/9" does not exist. The call reports that and
    // leaves the selection as it was.
    QVERIFY(!window->selectAddress(QStringLiteral("/9")));
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/1/1")});
}

// Builds a folder of five entries followed by eighty more, so that the list is much longer than
// the window.
void tst_OvEditorWindow::addressKeepsFolderInView()
{
    QByteArray xbel("<xbel><folder><title>Deep</title>");
    for (int i = 0; i < 5; ++i)
        xbel += "<bookmark href=\"http://in.test/\"><title>In</title></bookmark>";
    xbel += "</folder>";
    for (int i = 0; i < 80; ++i)
        xbel += "<bookmark href=\"http://out.test/\"><title>Out</title></bookmark>";
    xbel += "</xbel>";
    QVERIFY(OvTest::writeFile(path, xbel));
    open(path);
    QTreeView *tree = window->treeView();
    // Starting from the end puts the folder out of view, so selectAddress() has to scroll up to
    // it.
    tree->scrollToBottom();
    QVERIFY(window->selectAddress(QStringLiteral("/0/4")));
    const QRect view = tree->viewport()->rect();
    QVERIFY(view.contains(tree->visualRect(indexAt(QStringLiteral("/0/4")))));
    // Where the entry is, not only the entry.
    QVERIFY(view.contains(tree->visualRect(indexAt(QStringLiteral("/0")))));
}

void tst_OvEditorWindow::browserMode()
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    selectAddresses({QStringLiteral("/1"), QStringLiteral("/2")});

    // When off, the mode takes away the shortcut along with the visible command.
    window->setBrowserMode(false);
    QVERIFY(!action("open_in_browser")->isVisible());
    QTest::keyClick(window->treeView(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(recorder.urls.isEmpty());

    window->setBrowserMode(true);
    QVERIFY(action("open_in_browser")->isVisible());
    // F and D are selected, and the addresses come in the order of the file: C and B from the
    // folder, then D.
    QTest::keyClick(window->treeView(), Qt::Key_O, Qt::ControlModifier);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // A folder opens its bookmarks.
    QCOMPARE(recorder.urls,
             (QList<QUrl>{QUrl(QStringLiteral("http://c.test/")), QUrl(QStringLiteral("http://b.test/")),
                          QUrl(QStringLiteral("http://d.test/"))}));
}

// "bookmarks" counts those with an address the desktop can open. Three are opened without a
// question and sixteen need a confirmation; the point where asking starts lies between the two and
// is not tested itself.
void tst_OvEditorWindow::openFolderInBrowser_data()
{
    QTest::addColumn<int>("bookmarks");
    QTest::addColumn<bool>("answerOpen");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("opened");
    QTest::newRow("a few: at once") << 3 << false << false << 3;
    QTest::newRow("many, cancelled") << 16 << false << true << 0;
    QTest::newRow("many, confirmed") << 16 << true << true << 16;
}

void tst_OvEditorWindow::openFolderInBrowser()
{
    QFETCH(int, bookmarks);
    QFETCH(bool, answerOpen);
    QFETCH(bool, asked);
    QFETCH(int, opened);
    // What the desktop cannot open does not count and is not launched.
    QByteArray xbel("<xbel><folder><title>Many</title>"
                    "<bookmark href=\"javascript:alert(1)\"><title>Script</title></bookmark>"
                    "<bookmark href=\"place:sort=8&amp;maxResults=10\"><title>Most Visited</title></bookmark>"
                    "<separator/>");
    for (int i = 0; i < bookmarks; ++i)
        xbel += QByteArray("<bookmark href=\"http://") + QByteArray::number(i) + ".test/\"><title>T</title></bookmark>";
    xbel += "</folder></xbel>";
    QVERIFY(OvTest::writeFile(path, xbel));
    open(path);

    UrlRecorder recorder;
    // All three schemes are caught, so that a script or a place: address opened by mistake would
    // appear in the list instead of going unnoticed.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("javascript"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("place"), &recorder, "open");
    QString question;
    // The question blocks the key press that causes it, so the answer has to be set up beforehand.
    OvTest::ModalDriver driver([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        question = box->text();
        box->button(answerOpen ? QMessageBox::Yes : QMessageBox::Cancel)->click();
    });
    selectAddresses({QStringLiteral("/0")});
    QTest::keyClick(window->treeView(), Qt::Key_O, Qt::ControlModifier);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("javascript"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("place"));

    QCOMPARE(driver.ran(), asked);
    if (asked)
        QVERIFY2(question.contains(QString::number(bookmarks)), qPrintable(question));
    QCOMPARE(recorder.urls.size(), opened);
    for (const QUrl &url : std::as_const(recorder.urls))
        QCOMPARE(url.scheme(), QStringLiteral("http"));
}

// Neither opening a file that is not there nor reporting its state creates it. The first edit
// does, together with the two folders missing above it.
void tst_OvEditorWindow::missingFile()
{
    const QString missing = dir->filePath(QStringLiteral("new/folder/bookmarks.xml"));
    open(missing);
    window->reportFileState();
    QVERIFY2(window->statusBar()->currentMessage().contains(QLatin1String("does not exist yet")),
             qPrintable(window->statusBar()->currentMessage()));
    QVERIFY(!QFile::exists(missing));
    action("new_separator")->trigger();
    QVERIFY(QFile::exists(missing));
    QCOMPARE(outlineOnDisk(missing), QStringLiteral("-"));
}

void tst_OvEditorWindow::damagedFile()
{
    // The XML breaks off inside a tag, after one complete folder.
    QVERIFY(OvTest::writeFile(path, "<xbel><folder><title>Kept</title></folder><bookmark"));
    open(path);
    QString text;
    // Set up before reportFileState(), which does not return until its message box is closed.
    OvTest::ModalDriver driver([&text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        text = box->text();
        box->accept();
    });
    window->reportFileState();
    QVERIFY(driver.ran());
    QVERIFY2(text.contains(QLatin1String("could not be read completely")), qPrintable(text));

    // The first save keeps the file as it was next to it.
    action("new_separator")->trigger();
    // The pattern leaves the end of the name open, as the editor chooses it.
    const QStringList kept = QDir(dir->path()).entryList({QStringLiteral("bookmarks.xml.unreadable-*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
}

void tst_OvEditorWindow::unreadableFile()
{
    // A folder where the file should be: nothing to read, nothing to replace.
    const QString folder = dir->filePath(QStringLiteral("notafile.xml"));
    QVERIFY(QDir().mkpath(folder));
    open(folder);
    QString text;
    OvTest::ModalDriver driver([&text](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            text = box->text();
            box->accept();
        }
    });
    window->reportFileState();
    QVERIFY(driver.ran());
    QVERIFY2(text.contains(QLatin1String("could not be read")), qPrintable(text));
    // Every way of editing is closed off: the commands, renaming in the tree and dropping onto it.
    QVERIFY(!action("new_folder")->isEnabled());
    QVERIFY(!action("paste")->isEnabled());
    QVERIFY(!action("import")->isEnabled());
    QCOMPARE(window->treeView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!window->treeView()->acceptDrops());
    // The folder itself is left as it is.
    QVERIFY(QFileInfo(folder).isDir());
}

void tst_OvEditorWindow::outsideChange()
{
    QTreeView *tree = window->treeView();
    tree->expand(indexAt(QStringLiteral("/1")));
    selectAddresses({QStringLiteral("/1/1")});
    // The separator goes after B, to the end of F, and gives the undo stack a step to keep.
    action("new_separator")->trigger();
    QVERIFY(window->undoStack()->canUndo());
    // B is selected again, as this selection has to survive the reload.
    selectAddresses({QStringLiteral("/1/1")});

    // The spy is connected before the other program starts. waitForFinished() does not run the
    // event loop, so the window learns of the change in reset.wait().
    QSignalSpy reset(tree->model(), &QAbstractItemModel::modelReset);
    QProcess peer;
    peer.start(QStringLiteral(OV_PEER_PROGRAM),
               {QStringLiteral("add"), path, QStringLiteral("Outside"), QStringLiteral("http://outside.test/")});
    QVERIFY(peer.waitForFinished(10000));
    QCOMPARE(peer.exitCode(), 0);
    QVERIFY(reset.wait(10000));

    QCOMPARE(shown(), QStringLiteral("Bar(A) F(C B -) D A2 Outside"));
    // Where the user was, and the steps to undo still there: they name their
    // entries by id, and the other program's edit touched none of them.
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/1/1")});
    QVERIFY(tree->isExpanded(indexAt(QStringLiteral("/1"))));
    QVERIFY(!tree->isExpanded(indexAt(QStringLiteral("/0"))));
    QVERIFY(window->undoStack()->canUndo());
    // Undoing after the reload removes the separator, and the entry added from outside stays in
    // the view and in the file.
    window->undoStack()->undo();
    QCOMPARE(shown(), QStringLiteral("Bar(A) F(C B) D A2 Outside"));
    QCOMPARE(outlineOnDisk(path), QStringLiteral("Bar(A) F(C B) D A2 Outside"));
}

// An entry another program removed: the step that changes it is skipped and
// says so, and no other entry is changed in its place, though the one that
// now stands at its address would be.
void tst_OvEditorWindow::undoAfterOutsideRemoval()
{
    selectAddresses({QStringLiteral("/2")});
    QTest::keySequence(window->treeView(), QKeySequence(Qt::Key_F2));
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QTest::keyClicks(editor, QStringLiteral("Renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The name arrives through the event loop, after Return, so it is waited for.
    QTRY_COMPARE(shown(), QStringLiteral("Bar(A) F(C B) Renamed A2"));

    QSignalSpy reset(window->treeView()->model(), &QAbstractItemModel::modelReset);
    QProcess peer;
    // With the renamed entry gone, A2 moves up to "/2", the address the rename was made at.
    peer.start(QStringLiteral(OV_PEER_PROGRAM), {QStringLiteral("remove"), path, QStringLiteral("Renamed")});
    QVERIFY(peer.waitForFinished(10000));
    QCOMPARE(peer.exitCode(), 0);
    QVERIFY(reset.wait(10000));
    QCOMPARE(shown(), QStringLiteral("Bar(A) F(C B) A2"));

    window->undoStack()->undo();
    // A2 keeps its name. Had the step gone by address, A2 would now be called D.
    QCOMPARE(shown(), QStringLiteral("Bar(A) F(C B) A2"));
    QCOMPARE(outlineOnDisk(path), QStringLiteral("Bar(A) F(C B) A2"));
    QVERIFY2(window->statusBar()->currentMessage().contains(QLatin1String("was skipped")),
             qPrintable(window->statusBar()->currentMessage()));
}

// Follows an edit whose save fails: it stays in the window, the failure remains visible, closing
// asks, and a later retry writes everything that was held back.
void tst_OvEditorWindow::failedSave()
{
    auto *state = window->findChild<QLabel *>(QStringLiteral("saveState"));
    QVERIFY(state);
    QVERIFY(!state->isVisible());
    WritesFail full;
    // Without the limit the save would succeed and the checks below would fail for the wrong
    // reason.
    QVERIFY(full.active());
    action("new_separator")->trigger();
    QVERIFY(state->isVisible());
    QVERIFY(window->isWindowModified());
    QVERIFY(action("save_again")->isEnabled());
    QVERIFY2(state->toolTip().contains(QDir::toNativeSeparators(path)), qPrintable(state->toolTip()));
    // Not a passing message: it stays when the status bar moves on.
    window->statusBar()->clearMessage();
    QVERIFY(state->isVisible());

    // Closing asks first; cancelled, the window and the edit stay.
    QString asked;
    {
        // The driver lives in a block of its own, so that it is gone before the second close
        // question gets its own answer.
        OvTest::ModalDriver driver([&asked](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                asked = box->text();
                box->button(QMessageBox::Cancel)->click();
            }
        });
        // close() returns false when the window refuses to close.
        QVERIFY(!window->close());
        QVERIFY(driver.ran());
    }
    QVERIFY2(asked.contains(QDir::toNativeSeparators(path)), qPrintable(asked));
    QVERIFY(window->isVisible());

    // Each failure counts, not only the first the manager reports.
    action("new_separator")->trigger();
    QVERIFY(state->isVisible());

    // Once the cause is gone, trying again from the close question saves both edits and closes.
    {
        OvTest::ModalDriver driver([&full](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                // The limit is lifted while the question is still open, before Retry is pressed;
                // the save that follows needs to be able to write.
                full.lift();
                box->button(QMessageBox::Retry)->click();
            }
        });
        QVERIFY(window->close());
        QVERIFY(driver.ran());
    }
    QVERIFY(!state->isVisible());
    QVERIFY(!window->isWindowModified());
    // Nothing was selected, so both separators went to the end. The first, whose save failed
    // twice, has not been lost.
    QCOMPARE(outlineOnDisk(path), kOriginal + QStringLiteral(" - -"));
}

void tst_OvEditorWindow::recoveredSave()
{
    auto *state = window->findChild<QLabel *>(QStringLiteral("saveState"));
    WritesFail full;
    QVERIFY(full.active());
    action("new_separator")->trigger();
    QVERIFY(state->isVisible());
    // The next edit after the cause is gone saves and clears the state; closing asks nothing.
    full.lift();
    // A save writes the whole collection, so this one brings the earlier separator to disk as
    // well.
    action("new_separator")->trigger();
    QVERIFY(!state->isVisible());
    QVERIFY(!action("save_again")->isEnabled());
    QCOMPARE(outlineOnDisk(path), kOriginal + QStringLiteral(" - -"));
    // There to reject a dialog in case one comes up, so that a wrong question fails the test
    // instead of blocking it. ran() has to stay false.
    OvTest::ModalDriver driver([](QWidget *modal) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    QVERIFY(window->close());
    QVERIFY(!driver.ran());
}

void tst_OvEditorWindow::keptOutsideVersion()
{
    auto *kept = window->findChild<QLabel *>(QStringLiteral("keptCopy"));
    QVERIFY(kept);
    QVERIFY(!kept->isVisible());
    // Another program saves, and this editor saves before it has loaded that.
    QVERIFY(OvTest::writeFile(path, QByteArray(kCollection).replace("<title>D</title>", "<title>Outside</title>")));
    // Triggered without going back to the event loop, so the window has not been told about the
    // change on disk. The save meets a file that differs from the one it loaded and puts that
    // version aside before replacing it.
    action("new_separator")->trigger();
    const QStringList copies = QDir(dir->path()).entryList({QStringLiteral("bookmarks.xml.outside-*")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QVERIFY(contents(dir->filePath(copies.first())).contains("<title>Outside</title>"));
    QVERIFY(kept->isVisible());
    // The user is told the name of the copy, with its full path in the tool tip.
    QVERIFY2(kept->text().contains(copies.first()), qPrintable(kept->text()));
    QVERIFY2(kept->toolTip().contains(QDir::toNativeSeparators(dir->filePath(copies.first()))),
             qPrintable(kept->toolTip()));
}

// The dialog blocks the action that opens it, so both helpers are set up before the trigger. The
// driver fills in the file dialog, and the message boxes that may follow are left to
// MessageBoxAnswers. Returns the texts of those boxes, an empty list if there were none.
QStringList tst_OvEditorWindow::chooseFile(const char *actionName, const QString &file, QFileDialog::AcceptMode *mode)
{
    MessageBoxAnswers boxes;
    bool typed = false;
    OvTest::ModalDriver driver([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        // A message box has no such field, so it is passed over here.
        if (!edit || !buttons)
            return;
        if (mode)
            *mode = dialog->acceptMode();
        edit->setText(file);
        typed = true;
        // Open or Save, as the dialog names it.
        const QList<QAbstractButton *> all = buttons->buttons();
        for (QAbstractButton *button : all) {
            // The button is found by its role, because its label differs between opening and
            // saving.
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                button->click();
                break;
            }
        }
    });
    action(actionName)->trigger();
    // QVERIFY returns without a value when it fails, which a function returning a list does not
    // allow. The lambda gives it a function it can leave.
    [&] {
        QVERIFY2(typed, "no file dialog");
        QVERIFY(!driver.timedOut());
    }();
    return boxes.texts;
}

void tst_OvEditorWindow::import_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("undoText");

    // The outline of firefox.html, put in place of %1 in the two rows below: once at the end of F,
    // once after A.
    const QString firefox = QStringLiteral("Getting Started DuckDuckGo - Mozilla Firefox(Get Help) "
                                           "Bookmarks Toolbar(Show title Empty()) Other Bookmarks(Example)");
    QTest::newRow("HTML into the selected folder")
        << corpus("firefox.html") << QStringLiteral("/1") << QStringLiteral("Bar(A) F(C B %1) D A2").arg(firefox)
        << QStringLiteral("Import 5 Bookmarks");
    QTest::newRow("HTML into a selected bookmark's folder")
        << corpus("firefox.html") << QStringLiteral("/0/0") << QStringLiteral("Bar(A %1) F(C B) D A2").arg(firefox)
        << QStringLiteral("Import 5 Bookmarks");
    // With nothing selected the folders go to the end of the top level. The step counts the
    // bookmarks inside them and not the folders: The Chromium Projects, Hacker News and Bücher – 本
    // make 3.
    QTest::newRow("Chromium's file at the top level")
        << corpus("chromium.json") << QString()
        << QStringLiteral("Bar(A) F(C B) D A2 Bookmarks bar(The Chromium Projects News(Hacker News Empty())) "
                          "Other bookmarks(Bücher – 本)")
        << QStringLiteral("Import 3 Bookmarks");
}

void tst_OvEditorWindow::import()
{
    QFETCH(QString, file);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    QFETCH(QString, undoText);
    if (!selected.isEmpty())
        selectAddresses({selected});

    // Starts with the opposite value, so the check below passes only if the dialog was really seen
    // and is one for opening. exportFolder() does the same the other way round.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    // An import that succeeds shows no message box.
    QCOMPARE(chooseFile("import", file, &mode), QStringList());
    QCOMPARE(mode, QFileDialog::AcceptOpen);
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
    QUndoStack *stack = window->undoStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), undoText);
    // The collection keeps its toolbar folder; the imported one is a folder like any other.
    QCOMPARE(contents(path).count("toolbar=\"yes\""), 1);
    {
        OvBookmarkManager reader(path);
        QCOMPARE(OvBookmark(reader.root().findToolbar()).fullText(), QStringLiteral("Bar"));
    }

    stack->undo();
    QCOMPARE(shown(), kOriginal);
    QCOMPARE(outlineOnDisk(path), kOriginal);
    {
        // Only what every save adds (ids, the library's namespaces) tells them apart.
        const auto unstamped = [](const QByteArray &xml) {
            // Both versions are parsed and written again without indentation, so that differences
            // in layout do not count; then the added attributes are cut out. What is left has to
            // be the same, down to fields an outline would not show.
            QDomDocument doc;
            doc.setContent(xml);
            QString text = doc.toString(-1);
            static const QRegularExpression stamps(QStringLiteral(" (id|xmlns:bookmark|xmlns:mime)=\"[^\"]*\""));
            return text.remove(stamps);
        };
        QCOMPARE(unstamped(contents(path)), unstamped(QByteArray(kCollection)));
    }
    stack->redo();
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
}

// targetDepth is the depth of the folder imported into: 0 for the top level, 1 for F, 10 for a
// folder nine levels below F.
void tst_OvEditorWindow::importFails_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("targetDepth");

    QTest::newRow("no bookmarks format") << QByteArray("just some text\n") << 1;
    QTest::newRow("cut short") << QByteArray("{\"roots\": {\"bookmark_bar\": {\"children\": [") << 0;
    // Readable, but nested too deeply for the folder it would go into.
    QByteArray deep("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n");
    // Two levels under the limit, so the file can be read by itself. Below a folder at depth 10 it
    // would reach kMaxFolderDepth + 8, which the manager has to refuse.
    const int levels = OvBookmarkImporter::kMaxFolderDepth - 2;
    for (int i = 0; i < levels; ++i)
        deep += "<DT><H3>L</H3>\n<DL><p>\n";
    deep += "<DT><A HREF=\"http://deep.test/\">Deep</A>\n";
    for (int i = 0; i < levels; ++i)
        deep += "</DL><p>\n";
    deep += "</DL>\n";
    QTest::newRow("too deep below the folder") << deep << 10;
}

void tst_OvEditorWindow::importFails()
{
    QFETCH(QByteArray, content);
    QFETCH(int, targetDepth);
    // F with targetDepth - 1 folders nested in it, the innermost one selected.
    QByteArray collection(kCollection);
    QString selected = targetDepth > 0 ? QStringLiteral("/1") : QString();
    if (targetDepth > 1) {
        // One closing tag more than there are opening ones: the last closes F, whose own closing
        // tag is part of the text replaced below. For a depth of 10 that is nine folders opened
        // and ten closed.
        const QByteArray chain = QByteArray("<folder><title>N</title>").repeated(targetDepth - 1)
            + QByteArray("</folder>").repeated(targetDepth);
        collection.replace("</folder><bookmark href=\"http://d.test/\">",
                           QByteArray(chain + "<bookmark href=\"http://d.test/\">"));
        // The chain begins after C and B, so at "/1/2", and each further folder is the first entry
        // of the one above. For a depth of 10 "/0" follows eight times.
        selected += QStringLiteral("/2") + QStringLiteral("/0").repeated(targetDepth - 2);
    }
    // Rows that use the plain collection keep the window init() has opened.
    if (collection != kCollection) {
        QVERIFY(OvTest::writeFile(path, collection));
        open(path);
    }
    const QString file = dir->filePath(QStringLiteral("import.html"));
    QVERIFY(OvTest::writeFile(file, content));
    if (!selected.isEmpty())
        selectAddresses({selected});
    const QString before = shown();

    const QString boxText = chooseFile("import", file).join(QLatin1Char('\n'));
    QVERIFY2(boxText.contains(QDir::toNativeSeparators(file)), qPrintable(boxText));
    // The importer's or the manager's own reason, whichever step found the fault.
    OvBookmarkImporter importer;
    // Reading the same file again gives the message the window should have shown. If reading
    // succeeds, the fault lies in the insertion, which is tried next on a manager of its own.
    QString reason = importer.readFile(file) ? QString() : importer.errorString();
    if (reason.isEmpty()) {
        OvBookmarkManager reader(path);
        const OvBookmarkGroup target = selected.isEmpty() ? reader.root() : reader.findByAddress(selected).toGroup();
        // An empty result means the tree was refused, with the cause in reason.
        QVERIFY(reader.insertTree(target, importer.takeTree(), &reason, OvBookmarkManager::InsertMode::InsertOnly)
                    .isEmpty());
    }
    QVERIFY(!reason.isEmpty());
    QVERIFY2(boxText.contains(reason), qPrintable(boxText));

    QCOMPARE(window->undoStack()->count(), 0);
    QCOMPARE(shown(), before);
    // The refused import did not save either: the file has the very bytes it had before, without
    // the ids a save would add.
    QCOMPARE(contents(path), collection);
}

void tst_OvEditorWindow::exportFolder_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    QTest::newRow("HTML, a folder") << QStringLiteral("export_html") << QStringLiteral("/1") << QStringLiteral("C B");
    // For a bookmark the folder it lies in is exported, here Bar with its one entry.
    QTest::newRow("HTML, a bookmark's folder")
        << QStringLiteral("export_html") << QStringLiteral("/0/0") << QStringLiteral("A");
    QTest::newRow("HTML, everything") << QStringLiteral("export_html") << QString() << kOriginal;
    // Chromium keeps what is not on the bar in its "other" folder.
    QTest::newRow("Chromium, a folder") << QStringLiteral("export_chromium") << QStringLiteral("/1")
                                        << QStringLiteral("Other bookmarks(C B)");
    // The toolbar folder Bar becomes Chromium's bar, and the other entries go together into its
    // second folder.
    QTest::newRow("Chromium, everything")
        << QStringLiteral("export_chromium") << QString() << QStringLiteral("Bar(A) Other bookmarks(F(C B) D A2)");
}

void tst_OvEditorWindow::exportFolder()
{
    QFETCH(QString, actionName);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    if (!selected.isEmpty())
        selectAddresses({selected});
    // The name has no suffix, so it gives no hint of the format: the action decides what is
    // written.
    const QString file = dir->filePath(QStringLiteral("exported"));

    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QCOMPARE(chooseFile(actionName.toLatin1().constData(), file, &mode), QStringList());
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QCOMPARE(outlineOfExport(file), expected);
    const OvBookmarkImporter::Format format = actionName == QLatin1String("export_html")
        ? OvBookmarkImporter::NetscapeHtml
        : OvBookmarkImporter::ChromiumJson;
    // Found out from the content alone.
    QCOMPARE(OvBookmarkImporter::detectFormat(contents(file)), format);

    // Nothing to undo, nothing saved.
    QCOMPARE(window->undoStack()->count(), 0);
    QCOMPARE(contents(path), QByteArray(kCollection));
}

// The first target lies in a folder that does not exist. The second is the file the window is
// editing, which an export must not replace.
void tst_OvEditorWindow::exportFails_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing") << QStringLiteral("missing/exported.html")
                                    << QStringLiteral("could not be written");
    QTest::newRow("the collection itself")
        << QStringLiteral("bookmarks.xml") << QStringLiteral("file of this collection");
}

void tst_OvEditorWindow::exportFails()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    const QString file = dir->filePath(target);
    // Over an existing file the dialog asks first: the last box is the editor's.
    const QStringList boxes = chooseFile("export_html", file);
    QVERIFY(!boxes.isEmpty());
    const QString boxText = boxes.last();
    QVERIFY2(boxText.contains(reason), qPrintable(boxText));
    QVERIFY2(boxText.contains(QDir::toNativeSeparators(file)), qPrintable(boxText));
    // Unlike the first save of a new collection in missingFile(), an export does not create a
    // missing folder.
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("missing"))));
    QCOMPARE(contents(path), QByteArray(kCollection));
    QCOMPARE(window->undoStack()->count(), 0);
}

// Check Links against a server in the test, the results in the dock with
// their status, Select Broken, and Use New Location as one undo step.
void tst_OvEditorWindow::checkLinks()
{
    // Answers on the local machine, so the results do not depend on a network. It has to outlive
    // the checks, as the bookmarks point to it.
    OvTest::HttpServer server;
    QVERIFY(server.isListening());
    const QByteArray xbel = "<xbel><folder><title>F</title><bookmark href=\""
        + server.url(QStringLiteral("/ok")).toUtf8() + "\"><title>Fine</title></bookmark><bookmark href=\""
        + server.url(QStringLiteral("/missing")).toUtf8() + "\"><title>Gone</title></bookmark><bookmark href=\""
        + server.url(QStringLiteral("/moved1")).toUtf8()
        + "\"><title>Moved</title></bookmark></folder><bookmark href=\"" + server.url(QStringLiteral("/gone")).toUtf8()
        + "\"><title>Outside</title></bookmark></xbel>";
    QVERIFY(OvTest::writeFile(path, xbel));
    open(path);

    // The folder of the selection is checked, nothing outside it.
    selectAddresses({QStringLiteral("/0")});
    auto *progress = window->findChild<QProgressBar *>(QStringLiteral("linkCheckProgress"));
    QVERIFY(progress);
    action("check_links")->trigger();
    QVERIFY(progress->isVisible());
    // The requests run in the event loop, and the bar is hidden once the last has ended.
    QTRY_VERIFY(!progress->isVisible());
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("linkCheckList"));
    QVERIFY(list && list->isVisible());
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        // Columns 0, 1 and 3 hold the status, the name and the new location. The last is empty
        // unless the link has moved, which is why the expected "Dead Gone " ends with a space.
        rows.append(item->text(0) + QLatin1Char(' ') + item->text(1) + QLatin1Char(' ') + item->text(3));
    }
    // Sorted, so that the order of the rows in the list does not matter.
    rows.sort();
    QCOMPARE(
        rows,
        (QStringList{QStringLiteral("Dead Gone "), QStringLiteral("Moved Moved ") + server.url(QStringLiteral("/ok")),
                     QStringLiteral("OK Fine ")}));
    // Three, since the bookmark outside the selected folder is not part of the check.
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Links checked: 3, dead: 1, moved: 1"));

    action("select_broken")->trigger();
    // Gone is the second entry of the folder, and the only dead one.
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/0/1")});

    const int steps = window->findChild<QUndoStack *>()->count();
    // Fine is selected along with Moved although it has no new location. The command must leave it
    // alone and change just the other.
    selectAddresses({QStringLiteral("/0/0"), QStringLiteral("/0/2")});
    action("use_new_location")->trigger();
    OvBookmarkManager reader(path);
    QCOMPARE(reader.findByAddress(QStringLiteral("/0/2")).url(), QUrl(server.url(QStringLiteral("/ok"))));
    QCOMPARE(reader.findByAddress(QStringLiteral("/0/0")).url(), QUrl(server.url(QStringLiteral("/ok"))));
    QCOMPARE(window->findChild<QUndoStack *>()->count(), steps + 1);
    // One undo brings back the old address, in the file too, where a new manager reads it.
    window->findChild<QUndoStack *>()->undo();
    QCOMPARE(OvBookmarkManager(path).findByAddress(QStringLiteral("/0/2")).url(),
             QUrl(server.url(QStringLiteral("/moved1"))));
}

QTEST_MAIN(tst_OvEditorWindow)
#include "tst_oveditorwindow.moc"
