// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modaldriver.h"
#include "testbookmarks.h"
#include "testfiles.h"
#include "testicontheme.h"
#include "testowners.h"

#include <OvBookmark>
#include <OvBookmarkContextMenu>
#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvBookmarkOwner>

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// A message box as the user sees it.
struct Box {
    // The field starts empty and is filled by answerBox() while the box is open. If no box opens,
    // the fields keep their initial values, so a test checks driver.ran() before it compares them.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers the next message box with @p answer and records it.
OvTest::ModalDriver::Action answerBox(Box &box, QMessageBox::StandardButton answer)
{
    // The lambda keeps a reference to box but its own copy of answer, so the Box must outlive the
    // driver that holds the lambda. The tests declare the Box ahead of the driver for that reason.
    return [&box, answer](QWidget *modal) {
        auto *mb = qobject_cast<QMessageBox *>(modal);
        if (!mb) {
            // A dialog of another kind is rejected so that its event loop ends and the test can go
            // on. The marker title then makes the later title comparison fail and print what was
            // open instead.
            box.title = QStringLiteral("<not a message box: %1>").arg(modal->windowTitle());
            qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        box.title = mb->windowTitle();
        box.text = mb->text();
        box.icon = mb->icon();
        box.buttons = mb->standardButtons();
        // The click comes last because it closes the box; title, text, icon and buttons are read
        // while it is still open. The answer must be one of the box's standard buttons, since
        // button() returns null for one that is not there.
        mb->button(answer)->click();
    };
}

// Lists the actions in menu order with "-" in place of a separator, so one list comparison covers
// texts, order and the position of separators. It reads what the menu holds now, so the menu has
// to be popped up first.
QStringList shownEntries(QMenu &menu)
{
    QStringList out;
    const auto actions = menu.actions();
    for (QAction *a : actions) {
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

// Leaves separators out, so this list is shorter than the one from shownEntries(): a menu of
// editor, properties, separator and delete gives four entries but three icon names. An action
// without an icon adds an empty name.
QStringList shownIcons(QMenu &menu)
{
    QStringList out;
    const auto actions = menu.actions();
    for (QAction *a : actions) {
        if (!a->isSeparator()) {
            out << a->icon().name();
        }
    }
    return out;
}

// Opens the menu and clicks the entry titled @p text; false when there is none.
bool choose(QMenu &menu, const QString &text)
{
    // popup() returns at once, where exec() would block, and showing the menu is what fills it.
    // The actions are therefore read after this call; before it the list is empty, as entries()
    // checks.
    menu.popup(QPoint(20, 20));
    const auto actions = menu.actions();
    for (QAction *a : actions) {
        if (a->text() == text) {
            // The click runs the command before it returns. A command that opens a modal dialog
            // blocks here until the dialog closes, so a test has to create its ModalDriver before
            // it calls choose(). With equal texts the first match is clicked.
            QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(a).center());
            return true;
        }
    }
    // Without a match no click has closed the popup, so it is hidden by hand and does not stay
    // open over the rest of the test.
    menu.hide();
    return false;
}

} // namespace

// Qt Test calls the private slots itself. A function with a _data partner runs once per row, with
// init() before and cleanup() after each run, so a row that deletes or adds bookmarks does not
// affect the next one.
class tst_OvBookmarkContextMenu : public QObject
{
    Q_OBJECT

private:
    // A pointer, because the directory is replaced for each test run while the test object lives
    // on. It is valid between init() and cleanup().
    QTemporaryDir *m_dir = nullptr;
    // Held by value so that the icon files last as long as the test object; the theme is set up
    // once and used by all tests.
    QTemporaryDir m_iconDir;
    QString m_path;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void entries_data();
    void entries();
    void addBookmarkHere_data();
    void addBookmarkHere();
    void addBookmarkHereWithoutUrl();
    void remove_data();
    void remove();
    void copyLinkAddress_data();
    void copyLinkAddress();
    void properties();
    void openFolderInTabs();
    void openInEditor_data();
    void openInEditor();
    void slotsAreTheCommands();
};

void tst_OvBookmarkContextMenu::initTestCase()
{
    // Test mode points QStandardPaths at separate locations, so the run does not read or write the
    // user's own settings and data. It is switched on before other code can ask for a path.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_iconDir.isValid());
    QVERIFY(OvTest::installIconTheme(
        m_iconDir.path(), {QStringLiteral("tab-new"), QStringLiteral("bookmark-new"), QStringLiteral("edit-delete")}));
    // The two names differ on purpose of the checks: the error box is expected to carry the
    // application name as its title, and the editor is expected to receive the display name as its
    // caption. With equal names a mix-up would go unnoticed.
    QCoreApplication::setApplicationName(QStringLiteral("ctxmenutest"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Context Menu Test"));
}

void tst_OvBookmarkContextMenu::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
    // The fixture is copied because the tests write to the collection. Its root holds "One" at /0,
    // the folder "Work" at /1, a separator at /2 and a bookmark with a long title at /3; "Work"
    // holds W1, W2, W3 and the folder "Inner".
    QVERIFY(QFile::copy(QStringLiteral(EDITING_DATA_DIR "/entries.xbel"), m_path));
    // QFile::copy() carries the source's permissions over, so a copy from a read-only source tree
    // could not be saved to. Owner read and write access is therefore set explicitly.
    QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void tst_OvBookmarkContextMenu::cleanup()
{
    // Deleting the object removes the directory with the collection and whatever else the test put
    // there, such as the editor script and its argument file.
    delete m_dir;
    m_dir = nullptr;
}

// An empty owner column means no owner at all. Other values create one, and the words "tabs" and
// "add" inside it switch on the matching ability, so "owner" alone is an owner with neither. The
// address "" is the root folder.
void tst_OvBookmarkContextMenu::entries_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("owner"); // "", or "tabs"/"add" flags
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("icons");
    QTest::addColumn<bool>("editorPresent");

    const QString tabsEntry = QStringLiteral("Open Folder in Tabs");
    const QString add = QStringLiteral("Add Bookmark Here");
    const QString editor = QStringLiteral("Open Folder in Bookmark Editor");
    const QString copy = QStringLiteral("Copy Link Address");
    const QString props = QStringLiteral("Properties");
    const QString sep = QStringLiteral("-");
    const QString delFolder = QStringLiteral("Delete Folder");
    const QString delBookmark = QStringLiteral("Delete Bookmark");
    // Expected icon name of an entry without an icon. QString compares null and empty as equal, so
    // it matches whatever kind of empty name QIcon reports.
    const QString none;

    QTest::newRow("folder, owner without tabs or adding")
        << "/1"
        << "owner" << QStringList{editor, props, sep, delFolder}
        << QStringList{none, none, QStringLiteral("edit-delete")} << true;
    QTest::newRow("folder, owner with tabs and adding")
        << "/1"
        << "owner tabs add" << QStringList{tabsEntry, add, editor, props, sep, delFolder}
        << QStringList{QStringLiteral("tab-new"), QStringLiteral("bookmark-new"), none, none,
                       QStringLiteral("edit-delete")}
        << true;
    QTest::newRow("folder, tabs only") << "/1"
                                       << "owner tabs" << QStringList{tabsEntry, editor, props, sep, delFolder}
                                       << QStringList{QStringLiteral("tab-new"), none, none,
                                                      QStringLiteral("edit-delete")}
                                       << true;
    QTest::newRow("folder, no owner") << "/1/3"
                                      << "" << QStringList{editor, props, sep, delFolder}
                                      << QStringList{none, none, QStringLiteral("edit-delete")} << true;
    QTest::newRow("bookmark, no owner") << "/0"
                                        << "" << QStringList{copy, props, sep, delBookmark}
                                        << QStringList{none, none, QStringLiteral("edit-delete")} << true;
    // The owner supports tabs here too, yet no tabs entry is expected: that command belongs to
    // folders. Adding is offered for bookmarks as well as folders, in the first place here.
    QTest::newRow("bookmark, owner with tabs and adding")
        << "/1/1"
        << "owner tabs add" << QStringList{add, copy, props, sep, delBookmark}
        << QStringList{QStringLiteral("bookmark-new"), none, none, QStringLiteral("edit-delete")} << true;
    QTest::newRow("bookmark, owner without adding") << "/1/1"
                                                    << "owner tabs" << QStringList{copy, props, sep, delBookmark}
                                                    << QStringList{none, none, QStringLiteral("edit-delete")} << true;
    // A separator gets the same commands as a bookmark, including the text "Delete Bookmark",
    // because the menu distinguishes folders from everything else.
    QTest::newRow("separator, owner with adding")
        << "/2"
        << "owner add" << QStringList{add, copy, props, sep, delBookmark}
        << QStringList{QStringLiteral("bookmark-new"), none, none, QStringLiteral("edit-delete")} << true;
    // The editor command is only offered where the editor can be started;
    // the root folder cannot be deleted.
    QTest::newRow("folder, editor missing")
        << "/1"
        << "" << QStringList{props, sep, delFolder} << QStringList{none, QStringLiteral("edit-delete")} << false;
    QTest::newRow("root folder") << ""
                                 << "" << QStringList{editor, props} << QStringList{none, none} << true;
}

void tst_OvBookmarkContextMenu::entries()
{
    QFETCH(QString, address);
    QFETCH(QString, owner);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, icons);
    QFETCH(bool, editorPresent);

    // The search path is replaced by this one directory rather than extended. An editor installed
    // on the machine therefore cannot be found, and the editorPresent column alone decides whether
    // the command is offered.
    const QString binDir = m_dir->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(binDir));
    if (editorPresent) {
        QVERIFY(OvTest::writeScript(binDir + QStringLiteral("/oveditbookmarks"), "#!/bin/sh\n"));
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(binDir));
    // A failing QVERIFY or QCOMPARE returns from the function at once. The guard puts PATH back on
    // that way out too, so later tests do not inherit the narrowed path.
    const auto restorePath = qScopeGuard([&oldPath] { qputenv("PATH", oldPath); });

    OvBookmarkManager manager(m_path);
    OvTest::BrowserOwner testOwner;
    testOwner.tabs = owner.contains(QLatin1String("tabs"));
    testOwner.allowAdd = owner.contains(QLatin1String("add"));
    const OvBookmark entry = manager.findByAddress(address);
    // Guards the table itself: a wrong address would give a null bookmark, and the menu would then
    // be tested on something other than the row describes.
    QVERIFY(!entry.isNull());

    OvBookmarkContextMenu menu(entry, &manager, owner.isEmpty() ? nullptr : &testOwner);
    // The constructor adds no actions; they appear when the menu is about to show. The owner's
    // flags and PATH therefore have to be in place before popup(), not before construction.
    QVERIFY(menu.actions().isEmpty());
    QVERIFY(menu.bookmark() == entry);
    QCOMPARE(menu.manager(), &manager);
    QVERIFY(!menu.browserMode());

    menu.popup(QPoint(10, 10));
    QCOMPARE(shownEntries(menu), entries);
    QCOMPARE(shownIcons(menu), icons);
    menu.hide();
}

// A click on a folder appends to that folder, while a click on another entry inserts in front of
// it in the same parent. The folder column names the group that changes, newAddress the place
// where the new bookmark ends up.
void tst_OvBookmarkContextMenu::addBookmarkHere_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("pageTitle");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("newAddress");
    QTest::addColumn<QString>("newTitle");

    QTest::newRow("folder: appended") << "/1"
                                      << "Page"
                                      << "/1"
                                      << QStringList{QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3"),
                                                     QStringLiteral("Inner"), QStringLiteral("Page")}
                                      << "/1/4"
                                      << "Page";
    // The new bookmark takes over the clicked address: W3 was at /1/2, the page is put there, and
    // W3 moves on to /1/3.
    QTest::newRow("third entry: before it")
        << "/1/2"
        << "Page"
        << "/1"
        << QStringList{QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("Page"), QStringLiteral("W3"),
                       QStringLiteral("Inner")}
        << "/1/2"
        << "Page";
    QTest::newRow("first entry: at the front")
        << "/1/0"
        << "Page"
        << "/1"
        << QStringList{QStringLiteral("Page"), QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3"),
                       QStringLiteral("Inner")}
        << "/1/0"
        << "Page";
    // With no title the bookmark is expected to show its URL, in readable form: the owner's
    // address ends in %C3%A4 and the title in the single character it encodes. The bookmark goes
    // ahead of "One", so the announced folder is the root.
    QTest::newRow("empty title: URL shown instead")
        << "/0"
        << ""
        << ""
        << QStringList{QStringLiteral("https://page.example/\u00e4"), QStringLiteral("One"), QStringLiteral("Work"),
                       QStringLiteral("-"), QStringLiteral("A bookmark whose title runs far beyond the display limit")}
        << "/0"
        << "https://page.example/\u00e4";
}

void tst_OvBookmarkContextMenu::addBookmarkHere()
{
    QFETCH(QString, address);
    QFETCH(QString, pageTitle);
    QFETCH(QString, folder);
    QFETCH(QStringList, titles);
    QFETCH(QString, newAddress);
    QFETCH(QString, newTitle);

    OvBookmarkManager manager(m_path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    OvTest::BrowserOwner owner;
    owner.title = pageTitle;
    owner.url = QUrl(QStringLiteral("https://page.example/%C3%A4"));
    owner.icon = QStringLiteral("page-icon");
    const OvBookmark clicked = manager.findByAddress(address);

    OvBookmarkContextMenu menu(clicked, &manager, &owner);
    QVERIFY(choose(menu, QStringLiteral("Add Bookmark Here")));

    // Comparing whole lists requires exactly one changed signal that names this folder; a second
    // signal or another address fails.
    QCOMPARE(OvTest::changedAddresses(spy), QStringList{folder});
    QCOMPARE(OvTest::entryTitles(manager.findByAddress(folder).toGroup()), titles);
    // A second manager on the same path shows what was saved, where the first one could still hold
    // a change that had not reached the file.
    OvBookmarkManager reread(m_path);
    QCOMPARE(OvTest::entryTitles(reread.findByAddress(folder).toGroup()), titles);
    const OvBookmark added = reread.findByAddress(newAddress);
    QCOMPARE(added.fullText(), newTitle);
    QCOMPARE(added.url(), owner.url);
    QCOMPARE(added.icon(), owner.icon);
}

void tst_OvBookmarkContextMenu::addBookmarkHereWithoutUrl()
{
    OvBookmarkManager manager(m_path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    // The owner's url stays empty, which is the case under test. The menu still offers the
    // command, and the refusal comes as a message box after the click.
    OvTest::BrowserOwner owner;
    owner.title = QStringLiteral("Blank");
    const QStringList before = OvTest::entryTitles(manager.findByAddress(QStringLiteral("/1")).toGroup());

    Box box;
    OvTest::ModalDriver driver(answerBox(box, QMessageBox::Ok));
    OvBookmarkContextMenu menu(manager.findByAddress(QStringLiteral("/1")), &manager, &owner);
    QVERIFY(choose(menu, QStringLiteral("Add Bookmark Here")));
    QVERIFY(driver.ran());

    QCOMPARE(box.title, QStringLiteral("ctxmenutest"));
    QCOMPARE(box.text, QStringLiteral("Cannot add bookmark with empty URL."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The refusal must leave the collection alone: no signal is sent and the folder lists the same
    // titles as before.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(OvTest::entryTitles(manager.findByAddress(QStringLiteral("/1")).toGroup()), before);
}

// The folder column is the parent of the entry in question, since that is the group announced and
// compared afterwards. Deleting /1 is thus checked on the root, which keeps "One", the separator
// and the long title. The %1 in the questions is filled in by the test.
void tst_OvBookmarkContextMenu::remove_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("titlesAfter");

    const QString bookmarkQuestion = QStringLiteral("Are you sure you wish to remove the bookmark\n\"%1\"?");
    const QString folderQuestion = QStringLiteral("Are you sure you wish to remove the bookmark folder\n\"%1\"?");
    QTest::newRow("bookmark, yes") << "/1/1" << true << "Delete Bookmark"
                                   << "Bookmark Deletion" << bookmarkQuestion << "/1"
                                   << QStringList{QStringLiteral("W1"), QStringLiteral("W3"), QStringLiteral("Inner")};
    QTest::newRow("bookmark, cancel") << "/1/1" << false << "Delete Bookmark"
                                      << "Bookmark Deletion" << bookmarkQuestion << "/1"
                                      << QStringList{QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3"),
                                                     QStringLiteral("Inner")};
    QTest::newRow("folder, yes") << "/1" << true << "Delete Folder"
                                 << "Bookmark Folder Deletion" << folderQuestion << ""
                                 << QStringList{
                                        QStringLiteral("One"), QStringLiteral("-"),
                                        QStringLiteral("A bookmark whose title runs far beyond the display limit")};
    QTest::newRow("folder, cancel") << "/1/3" << false << "Delete Folder"
                                    << "Bookmark Folder Deletion" << folderQuestion << "/1"
                                    << QStringList{QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3"),
                                                   QStringLiteral("Inner")};
    // For this title text() is expected to be shorter than fullText(), so the row tells whether
    // the question quotes the display form, while the other rows could not.
    QTest::newRow("long title, yes") << "/3" << true << "Delete Bookmark"
                                     << "Bookmark Deletion" << bookmarkQuestion << ""
                                     << QStringList{QStringLiteral("One"), QStringLiteral("Work"), QStringLiteral("-")};
}

void tst_OvBookmarkContextMenu::remove()
{
    QFETCH(QString, address);
    QFETCH(bool, yes);
    QFETCH(QString, entry);
    QFETCH(QString, boxTitle);
    QFETCH(QString, question);
    QFETCH(QString, folder);
    QFETCH(QStringList, titlesAfter);

    OvBookmarkManager manager(m_path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    // The display text is taken from the target before the menu runs, because after "yes" the
    // entry is no longer in the collection.
    const OvBookmark target = manager.findByAddress(address);
    // The question quotes the shortened display text.
    const QString expectedQuestion = question.arg(target.text());

    Box box;
    OvTest::ModalDriver driver(answerBox(box, yes ? QMessageBox::Yes : QMessageBox::Cancel));
    OvBookmarkContextMenu menu(target, &manager, nullptr);
    QVERIFY(choose(menu, entry));
    QVERIFY(driver.ran());

    QCOMPARE(box.title, boxTitle);
    QCOMPARE(box.text, expectedQuestion);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::Cancel);
    // An empty string inside the list is not an empty list: {""} means that the root was announced
    // once, and an empty list means that no signal was sent, as is expected after "cancel".
    QCOMPARE(OvTest::changedAddresses(spy), yes ? QStringList{folder} : QStringList());
    QCOMPARE(OvTest::entryTitles(manager.findByAddress(folder).toGroup()), titlesAfter);
    OvBookmarkManager reread(m_path);
    QCOMPARE(OvTest::entryTitles(reread.findByAddress(folder).toGroup()), titlesAfter);
}

void tst_OvBookmarkContextMenu::copyLinkAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");

    QTest::newRow("bookmark") << "/1/0"
                              << "https://w1.example/"
                              << "W1";
    QTest::newRow("long title") << "/3"
                                << "https://long.example/"
                                << "A bookmark whose title runs far beyond the display limit";
}

void tst_OvBookmarkContextMenu::copyLinkAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    QFETCH(QString, title);

    OvBookmarkManager manager(m_path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Puts known text on the clipboard first, so that the URL and XML found later must come from
    // the command and not from an earlier row.
    clipboard->setText(QStringLiteral("before"));

    OvBookmarkContextMenu menu(manager.findByAddress(address), &manager, nullptr);
    QVERIFY(choose(menu, QStringLiteral("Copy Link Address")));

    // Where the platform has a separate mouse selection, as X11 does, the command has to fill that
    // too; elsewhere asking for it would return no data to check.
    QList<QClipboard::Mode> modes{QClipboard::Clipboard};
    if (clipboard->supportsSelection()) {
        modes << QClipboard::Selection;
    }
    for (QClipboard::Mode mode : modes) {
        const QMimeData *data = clipboard->mimeData(mode);
        QVERIFY(data);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl(url)});
        QDomDocument doc;
        // Besides the URL, the clipboard holds a small XBEL document with one bookmark under the
        // root. It must carry the full title, which the long title row can tell from the shortened
        // display text.
        QVERIFY(doc.setContent(data->data(QStringLiteral("application/x-xbel"))));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("xbel"));
        QCOMPARE(root.childNodes().count(), 1);
        const QDomElement bookmark = root.firstChildElement();
        QCOMPARE(bookmark.tagName(), QStringLiteral("bookmark"));
        QCOMPARE(bookmark.attribute(QStringLiteral("href")), url);
        QCOMPARE(bookmark.firstChildElement(QStringLiteral("title")).text(), title);
    }
    QCOMPARE(spy.count(), 0);

    // A folder has no link to copy; the clipboard keeps what it had.
    clipboard->setText(QStringLiteral("kept"));
    OvBookmarkContextMenu folderMenu(manager.findByAddress(QStringLiteral("/1")), &manager, nullptr);
    // The slot is called directly because a folder's menu has no such entry to click.
    folderMenu.slotCopyLocation();
    QCOMPARE(clipboard->text(), QStringLiteral("kept"));
}

void tst_OvBookmarkContextMenu::properties()
{
    OvBookmarkManager manager(m_path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    const OvBookmark target = manager.findByAddress(QStringLiteral("/1/0"));

    QString windowTitle;
    QString shownName;
    QString shownComment;
    OvTest::ModalDriver driver([&](QWidget *modal) {
        windowTitle = modal->windowTitle();
        const auto labels = modal->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            // Fields are found through the label whose buddy they are. The result is null for a
            // label without a line edit, so it is used just under the two captions known to have
            // one.
            auto *edit = qobject_cast<QLineEdit *>(label->buddy());
            if (label->text() == QLatin1String("Name:")) {
                shownName = edit->text();
                edit->setFocus();
                // The keys go to the end of the existing text, so "W1" becomes "W1 renamed". The
                // old name is read before typing.
                QTest::keyClicks(edit, QStringLiteral(" renamed"));
            } else if (label->text() == QLatin1String("Comment:")) {
                shownComment = edit->text();
            }
        }
        modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    OvBookmarkContextMenu menu(target, &manager, nullptr);
    QVERIFY(choose(menu, QStringLiteral("Properties")));
    QVERIFY(driver.ran());

    QCOMPARE(windowTitle, QStringLiteral("Bookmark Properties"));
    QCOMPARE(shownName, QStringLiteral("W1"));
    QCOMPARE(shownComment, QStringLiteral("first"));
    // An edit is announced with the address of the parent folder, /1, and not with that of the
    // bookmark /1/0.
    QCOMPARE(OvTest::changedAddresses(spy), QStringList{QStringLiteral("/1")});
    OvBookmarkManager reread(m_path);
    QCOMPARE(reread.findByAddress(QStringLiteral("/1/0")).fullText(), QStringLiteral("W1 renamed"));
}

void tst_OvBookmarkContextMenu::openFolderInTabs()
{
    OvBookmarkManager manager(m_path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    OvTest::BrowserOwner owner;
    // Without this flag the menu would not offer the command and choose() would return false.
    owner.tabs = true;
    OvBookmarkContextMenu menu(manager.findByAddress(QStringLiteral("/1/3")), &manager, &owner);
    QVERIFY(choose(menu, QStringLiteral("Open Folder in Tabs")));
    QCOMPARE(owner.openedFolders, QStringList{QStringLiteral("/1/3")});
    QCOMPARE(spy.count(), 0);
}

void tst_OvBookmarkContextMenu::openInEditor_data()
{
    QTest::addColumn<bool>("editorPresent");
    QTest::addColumn<bool>("browserMode");
    QTest::addColumn<QString>("address");

    QTest::newRow("browser mode off") << true << false << "/1";
    QTest::newRow("browser mode on") << true << true << "/1/3";
    QTest::newRow("editor missing") << false << false << "/1";
}

void tst_OvBookmarkContextMenu::openInEditor()
{
    QFETCH(bool, editorPresent);
    QFETCH(bool, browserMode);
    QFETCH(QString, address);

    // A stand-in editor on a search path of its own writes down its arguments.
    const QString binDir = m_dir->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(binDir));
    const QString argsFile = m_dir->filePath(QStringLiteral("args.txt"));
    if (editorPresent) {
        // The script writes one argument per line, so "Context Menu Test" stays recognizable as a
        // single argument. It works with the narrowed PATH because /bin/sh is named in full and
        // printf is built into the shell.
        QVERIFY(OvTest::writeScript(binDir + QStringLiteral("/oveditbookmarks"),
                                    "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$OV_TEST_ARGS_FILE\"\n"));
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(binDir));
    qputenv("OV_TEST_ARGS_FILE", QFile::encodeName(argsFile));

    OvBookmarkManager manager(m_path);
    Box box;
    // Waits for an error box that should not come. If starting the editor did raise one, the
    // driver would close it instead of letting the test hang, and the ran() check would fail.
    OvTest::ModalDriver driver(answerBox(box, QMessageBox::Ok));
    OvBookmarkContextMenu menu(manager.findByAddress(address), &manager, nullptr);
    menu.setBrowserMode(browserMode);
    QVERIFY(menu.browserMode() == browserMode);
    // The result is kept rather than checked on the spot, so that PATH is restored before a failed
    // check can leave the function.
    const bool chosen = choose(menu, QStringLiteral("Open Folder in Bookmark Editor"));
    qputenv("PATH", oldPath);

    if (!editorPresent) {
        // A command that could only fail is not offered at all.
        QVERIFY(!chosen);
        QVERIFY(!driver.ran());
        return;
    }
    QVERIFY(chosen);

    // The order of the arguments counts. With browser mode off on /1 the list is --customcaption,
    // the display name, --nobrowser, --address, /1 and the file path; with it on, --nobrowser is
    // left out and the rest stays.
    QStringList expected{QStringLiteral("--customcaption"), QStringLiteral("Context Menu Test")};
    if (!browserMode) {
        expected << QStringLiteral("--nobrowser");
    }
    expected << QStringLiteral("--address") << address << m_path;
    // Until the script has created its file the list is empty, which simply does not match yet.
    // The split drops the empty piece after the last line break.
    const auto written = [&argsFile]() {
        QFile args(argsFile);
        if (!args.open(QIODevice::ReadOnly)) {
            return QStringList();
        }
        return QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    // The editor is a process of its own and may finish after choose() has returned, so the file
    // is read again and again until it matches or the time runs out.
    QTRY_COMPARE(written(), expected);
    QVERIFY(!driver.ran());
}

void tst_OvBookmarkContextMenu::slotsAreTheCommands()
{
    // Only the commands are slots; the add...() builders are plain functions.
    const QMetaObject &mo = OvBookmarkContextMenu::staticMetaObject;
    QStringList methods;
    // Starting at methodOffset() skips what QMenu and its bases declare. A signal or an invokable
    // plain function added to the class would fail the type check below.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod method = mo.method(i);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        methods << QString::fromLatin1(method.methodSignature());
    }
    const QStringList expected{QStringLiteral("slotEditAt()"),       QStringLiteral("slotProperties()"),
                               QStringLiteral("slotInsert()"),       QStringLiteral("slotRemove()"),
                               QStringLiteral("slotCopyLocation()"), QStringLiteral("slotOpenFolderInTabs()"),
                               QStringLiteral("slotAboutToShow()")};
    // The names are compared in the order of declaration, so adding, renaming or reordering slots
    // means changing this list as well.
    QCOMPARE(methods, expected);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_OvBookmarkContextMenu)
#include "tst_ovbookmarkcontextmenu.moc"
