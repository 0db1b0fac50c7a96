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
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>

#include <memory>

namespace
{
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
const QString kOriginal = QStringLiteral("Bar(A) F(C B) D A2");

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
    OvBookmarkManager reader(path);
    return outline(reader.root());
}

// The tree as the view shows it, every folder read.
QString outlineOfModel(QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    while (model->canFetchMore(parent))
        model->fetchMore(parent);
    QStringList parts;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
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
    if (!importer.readFile(file))
        return QLatin1String("unreadable: ") + importer.errorString();
    return outline(OvBookmarkGroup(importer.document().documentElement()));
}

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
    MessageBoxAnswers()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts.append(box->text());
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        });
        m_timer.start();
    }

    QStringList texts;

private:
    QTimer m_timer;
};

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};
} // namespace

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
    void duplicates();
    void address();
    void browserMode();
    void missingFile();
    void damagedFile();
    void unreadableFile();
    void outsideChange();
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
    QString shown() const { return outlineOfModel(window->treeView()->model()); }
    // Triggers @p actionName, types @p file into the file dialog it opens and
    // answers the message boxes that follow; their texts, the last one last.
    QStringList chooseFile(const char *actionName, const QString &file, QFileDialog::AcceptMode *mode = nullptr);

    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    std::unique_ptr<OvBookmarkManager> manager;
    std::unique_ptr<OvEditorWindow> window;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

void tst_OvEditorWindow::initTestCase()
{
    // Qt's own file dialog, which the tests can fill in like a user.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_OvEditorWindow::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(OvTest::writeFile(path, kCollection));
    open(path);
}

void tst_OvEditorWindow::open(const QString &file)
{
    tester.reset();
    window.reset();
    manager = std::make_unique<OvBookmarkManager>(file);
    window = std::make_unique<OvEditorWindow>(manager.get());
    tester = std::make_unique<QAbstractItemModelTester>(window->treeView()->model(),
                                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->treeView()->setFocus();
}

void tst_OvEditorWindow::cleanup()
{
    tester.reset();
    window.reset();
    manager.reset();
    dir.reset();
}

QAction *tst_OvEditorWindow::action(const char *name) const
{
    return window->findChild<QAction *>(QLatin1String(name));
}

QModelIndex tst_OvEditorWindow::indexAt(const QString &address) const
{
    return static_cast<OvBookmarkModel *>(window->treeView()->model())->indexForAddress(address);
}

void tst_OvEditorWindow::selectAddresses(const QStringList &addresses)
{
    // Clicks, the further ones with Ctrl held.
    QTreeView *tree = window->treeView();
    bool first = true;
    for (const QString &address : addresses) {
        const QModelIndex index = indexAt(address);
        QVERIFY2(index.isValid(), qPrintable(address));
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree->expand(parent);
        tree->scrollTo(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          tree->visualRect(index).center());
        first = false;
    }
    QCOMPARE(window->selectedAddresses(), addresses);
}

void tst_OvEditorWindow::commands_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("undoText");

    const QKeySequence none;
    QTest::newRow("new folder, named at once")
        << QStringList{QStringLiteral("/2")} << QKeySequence(Qt::CTRL | Qt::Key_N) << QString() << QStringLiteral("Nf")
        << QStringLiteral("Bar(A) F(C B) D Nf() A2") << QStringLiteral("Insert Folder");
    QTest::newRow("new bookmark in a folder")
        << QStringList{QStringLiteral("/1/0")} << QKeySequence(Qt::CTRL | Qt::Key_B) << QString()
        << QStringLiteral("Nb") << QStringLiteral("Bar(A) F(C Nb B) D A2") << QStringLiteral("Insert Bookmark");
    QTest::newRow("new separator") << QStringList{QStringLiteral("/0")} << none << QStringLiteral("new_separator")
                                   << QString() << QStringLiteral("Bar(A) - F(C B) D A2")
                                   << QStringLiteral("Insert Separator");
    QTest::newRow("delete several") << QStringList{QStringLiteral("/0/0"), QStringLiteral("/2")}
                                    << QKeySequence(Qt::Key_Delete) << QString() << QString()
                                    << QStringLiteral("Bar() F(C B) A2") << QStringLiteral("Delete 2 Bookmarks");
    QTest::newRow("delete a folder with what is inside")
        << QStringList{QStringLiteral("/1"), QStringLiteral("/1/1")} << QKeySequence(Qt::Key_Delete) << QString()
        << QString() << QStringLiteral("Bar(A) D A2") << QStringLiteral("Delete “F”");
    QTest::newRow("rename") << QStringList{QStringLiteral("/2")} << QKeySequence(Qt::Key_F2) << QString()
                            << QStringLiteral("Dee") << QStringLiteral("Bar(A) F(C B) Dee A2")
                            << QStringLiteral("Rename “D”");
    QTest::newRow("move up") << QStringList{QStringLiteral("/3")} << QKeySequence(Qt::ALT | Qt::Key_Up) << QString()
                             << QString() << QStringLiteral("Bar(A) F(C B) A2 D") << QStringLiteral("Move “A2”");
    QTest::newRow("move two up") << QStringList{QStringLiteral("/2"), QStringLiteral("/3")}
                                 << QKeySequence(Qt::ALT | Qt::Key_Up) << QString() << QString()
                                 << QStringLiteral("Bar(A) D A2 F(C B)") << QStringLiteral("Move 2 Bookmarks");
    QTest::newRow("move down inside a folder")
        << QStringList{QStringLiteral("/1/0")} << QKeySequence(Qt::ALT | Qt::Key_Down) << QString() << QString()
        << QStringLiteral("Bar(A) F(B C) D A2") << QStringLiteral("Move “C”");
    QTest::newRow("move a folder down") << QStringList{QStringLiteral("/0")} << QKeySequence(Qt::ALT | Qt::Key_Down)
                                        << QString() << QString() << QStringLiteral("F(C B) Bar(A) D A2")
                                        << QStringLiteral("Move “Bar”");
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

    if (keys.isEmpty())
        action(actionName.toLatin1().constData())->trigger();
    else
        QTest::keySequence(tree, keys);
    if (!typed.isEmpty()) {
        // The name is edited in place right away.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        const int before = stack->count();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate hands the text over from the event loop.
        QTRY_COMPARE(stack->count(), before + 1);
    }
    QVERIFY(stack->count() > 0);
    QCOMPARE(stack->text(0), undoText);
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);

    // Each undone step is saved too.
    const int steps = stack->count();
    for (int i = 0; i < steps; ++i)
        QTest::keySequence(tree, QKeySequence::Undo);
    QCOMPARE(stack->index(), 0);
    QCOMPARE(shown(), kOriginal);
    QCOMPARE(outlineOnDisk(path), kOriginal);
    for (int i = 0; i < steps; ++i)
        QTest::keySequence(tree, QKeySequence::Redo);
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
}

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
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window->undoStack()->count(), 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(onDisk));
    window->undoStack()->undo();
    QCOMPARE(outlineOnDisk(path), kOriginal);
    QVERIFY(edit->text() != typed);

    // A folder has no location to edit.
    selectAddresses({QStringLiteral("/1")});
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("locationEdit"))->isEnabled(), false);
}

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
    QCOMPARE(window->undoStack()->count(), 0);
}

void tst_OvEditorWindow::pasteBrowserLink()
{
    // A browser puts a link on the clipboard as a URL list.
    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("https://new.test/page"))});
    QGuiApplication::clipboard()->setMimeData(data);
    selectAddresses({QStringLiteral("/0/0")});
    QTest::keySequence(window->treeView(), QKeySequence::Paste);
    const QString expected = QStringLiteral("Bar(A https://new.test/page) F(C B) D A2");
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
}

void tst_OvEditorWindow::toolbarFolder()
{
    selectAddresses({QStringLiteral("/1")});
    QVERIFY(!indexAt(QStringLiteral("/1")).data(OvBookmarkModel::ToolbarRole).toBool());
    action("set_as_toolbar")->trigger();
    QVERIFY(indexAt(QStringLiteral("/1")).data(OvBookmarkModel::ToolbarRole).toBool());
    QVERIFY(!indexAt(QStringLiteral("/0")).data(OvBookmarkModel::ToolbarRole).toBool());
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
    return enter.isAccepted();
}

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
    std::unique_ptr<QMimeData> data(tree->model()->mimeData(indexes));
    QVERIFY(data);
    QVERIFY(enterDrag(data.get(), Qt::CopyAction | Qt::MoveAction));

    const QRect rect = tree->visualRect(indexAt(target));
    const QPoint pos = where == QLatin1String("above") ? QPoint(rect.center().x(), rect.top() + 1)
        : where == QLatin1String("below")              ? QPoint(rect.center().x(), rect.bottom() - 1)
                                                       : rect.center();
    QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(tree->viewport(), &drop);

    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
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

    search->clear();
    QCOMPARE(shown(), kOriginal);
    // Back as it was before the search.
    QVERIFY(tree->isExpanded(indexAt(QStringLiteral("/0"))));
    QVERIFY(!tree->isExpanded(indexAt(QStringLiteral("/1"))));
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/0/0")});
}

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
    QCOMPARE(group->child(1)->text(1), QStringLiteral("Top level"));

    // Choosing one shows it in the tree.
    Q_EMIT list->itemActivated(group->child(0), 0);
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/0/0")});

    // Without duplicates the list is empty and the status bar says so.
    selectAddresses({QStringLiteral("/3")});
    QTest::keyClick(window->treeView(), Qt::Key_Delete);
    action("find_duplicates")->trigger();
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("No duplicates found."));
}

void tst_OvEditorWindow::address()
{
    window->setCaption(QStringLiteral("Test Browser"));
    QVERIFY(window->windowTitle().startsWith(QDir::toNativeSeparators(path)));
    QVERIFY(window->windowTitle().contains(QLatin1String("Test Browser")));

    QVERIFY(window->selectAddress(QStringLiteral("/1/1")));
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/1/1")});
    QVERIFY(window->treeView()->isExpanded(indexAt(QStringLiteral("/1"))));
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->text(), QStringLiteral("B"));
    QVERIFY(!window->selectAddress(QStringLiteral("/9")));
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/1/1")});
}

void tst_OvEditorWindow::browserMode()
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    selectAddresses({QStringLiteral("/1"), QStringLiteral("/2")});

    window->setBrowserMode(false);
    QVERIFY(!action("open_in_browser")->isVisible());
    QTest::keyClick(window->treeView(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(recorder.urls.isEmpty());

    window->setBrowserMode(true);
    QVERIFY(action("open_in_browser")->isVisible());
    QTest::keyClick(window->treeView(), Qt::Key_O, Qt::ControlModifier);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // A folder opens its bookmarks.
    QCOMPARE(recorder.urls,
             (QList<QUrl>{QUrl(QStringLiteral("http://c.test/")), QUrl(QStringLiteral("http://b.test/")),
                          QUrl(QStringLiteral("http://d.test/"))}));
}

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
    QVERIFY(OvTest::writeFile(path, "<xbel><folder><title>Kept</title></folder><bookmark"));
    open(path);
    QString text;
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
    QVERIFY(!action("new_folder")->isEnabled());
    QVERIFY(!action("paste")->isEnabled());
    QVERIFY(!action("import")->isEnabled());
    QCOMPARE(window->treeView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!window->treeView()->acceptDrops());
    QVERIFY(QFileInfo(folder).isDir());
}

void tst_OvEditorWindow::outsideChange()
{
    QTreeView *tree = window->treeView();
    tree->expand(indexAt(QStringLiteral("/1")));
    selectAddresses({QStringLiteral("/1/1")});
    action("new_separator")->trigger();
    QVERIFY(window->undoStack()->canUndo());
    selectAddresses({QStringLiteral("/1/1")});

    QSignalSpy reset(tree->model(), &QAbstractItemModel::modelReset);
    QProcess peer;
    peer.start(QStringLiteral(OV_PEER_PROGRAM),
               {QStringLiteral("add"), path, QStringLiteral("Outside"), QStringLiteral("http://outside.test/")});
    QVERIFY(peer.waitForFinished(10000));
    QCOMPARE(peer.exitCode(), 0);
    QVERIFY(reset.wait(10000));

    QCOMPARE(shown(), QStringLiteral("Bar(A) F(C B -) D A2 Outside"));
    // Where the user was, and no steps to undo on a document that is gone.
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/1/1")});
    QVERIFY(tree->isExpanded(indexAt(QStringLiteral("/1"))));
    QVERIFY(!tree->isExpanded(indexAt(QStringLiteral("/0"))));
    QVERIFY(!window->undoStack()->canUndo());
}

QStringList tst_OvEditorWindow::chooseFile(const char *actionName, const QString &file, QFileDialog::AcceptMode *mode)
{
    MessageBoxAnswers boxes;
    bool typed = false;
    OvTest::ModalDriver driver([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        if (!edit || !buttons)
            return;
        if (mode)
            *mode = dialog->acceptMode();
        edit->setText(file);
        typed = true;
        // Open or Save, as the dialog names it.
        const QList<QAbstractButton *> all = buttons->buttons();
        for (QAbstractButton *button : all) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                button->click();
                break;
            }
        }
    });
    action(actionName)->trigger();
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

    const QString firefox = QStringLiteral("Getting Started DuckDuckGo - Mozilla Firefox(Get Help Recent Tags) "
                                           "Bookmarks Toolbar(Show title Empty()) Other Bookmarks(Example)");
    QTest::newRow("HTML into the selected folder")
        << corpus("firefox.html") << QStringLiteral("/1") << QStringLiteral("Bar(A) F(C B %1) D A2").arg(firefox)
        << QStringLiteral("Import 6 Bookmarks");
    QTest::newRow("HTML into a selected bookmark's folder")
        << corpus("firefox.html") << QStringLiteral("/0/0") << QStringLiteral("Bar(A %1) F(C B) D A2").arg(firefox)
        << QStringLiteral("Import 6 Bookmarks");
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

    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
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
        QDomDocument was, now;
        QVERIFY(was.setContent(QByteArray(kCollection)));
        QVERIFY(now.setContent(contents(path)));
        QCOMPARE(now.toString(-1), was.toString(-1));
    }
    stack->redo();
    QCOMPARE(shown(), expected);
    QCOMPARE(outlineOnDisk(path), expected);
}

void tst_OvEditorWindow::importFails_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("targetDepth");

    QTest::newRow("no bookmarks format") << QByteArray("just some text\n") << 1;
    QTest::newRow("cut short") << QByteArray("{\"roots\": {\"bookmark_bar\": {\"children\": [") << 0;
    // Readable, but nested too deeply for the folder it would go into.
    QByteArray deep("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n");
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
        const QByteArray chain = QByteArray("<folder><title>N</title>").repeated(targetDepth - 1)
            + QByteArray("</folder>").repeated(targetDepth);
        collection.replace("</folder><bookmark href=\"http://d.test/\">",
                           QByteArray(chain + "<bookmark href=\"http://d.test/\">"));
        selected += QStringLiteral("/2") + QStringLiteral("/0").repeated(targetDepth - 2);
    }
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
    // The importer's own reason, whichever step found the fault.
    OvBookmarkImporter importer;
    if (importer.readFile(file)) {
        OvBookmarkManager reader(path);
        const OvBookmarkGroup target = selected.isEmpty() ? reader.root() : reader.findByAddress(selected).toGroup();
        QVERIFY(importer.insertInto(target).isEmpty());
    }
    QVERIFY(!importer.errorString().isEmpty());
    QVERIFY2(boxText.contains(importer.errorString()), qPrintable(boxText));

    QCOMPARE(window->undoStack()->count(), 0);
    QCOMPARE(shown(), before);
    QCOMPARE(contents(path), collection);
}

void tst_OvEditorWindow::exportFolder_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    QTest::newRow("HTML, a folder") << QStringLiteral("export_html") << QStringLiteral("/1") << QStringLiteral("C B");
    QTest::newRow("HTML, a bookmark's folder")
        << QStringLiteral("export_html") << QStringLiteral("/0/0") << QStringLiteral("A");
    QTest::newRow("HTML, everything") << QStringLiteral("export_html") << QString() << kOriginal;
    // Chromium keeps what is not on the bar in its "other" folder.
    QTest::newRow("Chromium, a folder") << QStringLiteral("export_chromium") << QStringLiteral("/1")
                                        << QStringLiteral("Other bookmarks(C B)");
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
    const QString file = dir->filePath(QStringLiteral("exported"));

    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QCOMPARE(chooseFile(actionName.toLatin1().constData(), file, &mode), QStringList());
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QCOMPARE(outlineOfExport(file), expected);
    const OvBookmarkImporter::Format format = actionName == QLatin1String("export_html")
        ? OvBookmarkImporter::NetscapeHtml
        : OvBookmarkImporter::ChromiumJson;
    QCOMPARE(OvBookmarkImporter::detectFormat(contents(file)), format);

    // Nothing to undo, nothing saved.
    QCOMPARE(window->undoStack()->count(), 0);
    QCOMPARE(contents(path), QByteArray(kCollection));
}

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
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("missing"))));
    QCOMPARE(contents(path), QByteArray(kCollection));
    QCOMPARE(window->undoStack()->count(), 0);
}

// Check Links against a server in the test, the results in the dock with
// their status, Select Broken, and Use New Location as one undo step.
void tst_OvEditorWindow::checkLinks()
{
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
    QTRY_VERIFY(!progress->isVisible());
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("linkCheckList"));
    QVERIFY(list && list->isVisible());
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows.append(item->text(0) + QLatin1Char(' ') + item->text(1) + QLatin1Char(' ') + item->text(3));
    }
    rows.sort();
    QCOMPARE(
        rows,
        (QStringList{QStringLiteral("Dead Gone "), QStringLiteral("Moved Moved ") + server.url(QStringLiteral("/ok")),
                     QStringLiteral("OK Fine ")}));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Links checked: 3, dead: 1, moved: 1"));

    action("select_broken")->trigger();
    QCOMPARE(window->selectedAddresses(), QStringList{QStringLiteral("/0/1")});

    const int steps = window->findChild<QUndoStack *>()->count();
    selectAddresses({QStringLiteral("/0/0"), QStringLiteral("/0/2")});
    action("use_new_location")->trigger();
    OvBookmarkManager reader(path);
    QCOMPARE(reader.findByAddress(QStringLiteral("/0/2")).url(), QUrl(server.url(QStringLiteral("/ok"))));
    QCOMPARE(reader.findByAddress(QStringLiteral("/0/0")).url(), QUrl(server.url(QStringLiteral("/ok"))));
    QCOMPARE(window->findChild<QUndoStack *>()->count(), steps + 1);
    window->findChild<QUndoStack *>()->undo();
    QCOMPARE(OvBookmarkManager(path).findByAddress(QStringLiteral("/0/2")).url(),
             QUrl(server.url(QStringLiteral("/moved1"))));
}

QTEST_MAIN(tst_OvEditorWindow)
#include "tst_oveditorwindow.moc"
