// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modaldriver.h"
#include "ovbookmarkaction.h"
#include "ovbookmarkactionmenu.h"
#include "ovbookmarkcontextmenu.h"
#include "ovbookmarkdialog.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkmanager.h"
#include "ovbookmarkmenu.h"
#include "ovbookmarkowner.h"
#include "ovbookmarksettings.h"
#include "ovfaviconstore.h"
#include "testdialogs.h"
#include "testfiles.h"
#include "testicontheme.h"
#include "testowners.h"

#include <OvStandardAction>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace
{
// /0 bookmark, /1 separator, /2 folder {/2/0, /2/1 folder {/2/1/0}, /2/2}, /3 empty folder
const char fixtureXbel[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE xbel>\n"
                           "<xbel>\n"
                           " <bookmark href=\"https://rnd.example/\"><title>R&amp;D</title></bookmark>\n"
                           " <separator/>\n"
                           " <folder><title>Tom&amp;Jerry</title>\n"
                           "  <bookmark href=\"https://alpha.example/\"><title>Alpha</title></bookmark>\n"
                           "  <folder><title>Deep</title>\n"
                           "   <bookmark href=\"https://delta.example/\"><title>Delta</title></bookmark>\n"
                           "  </folder>\n"
                           "  <bookmark href=\"https://beta.example/\"><title>Beta</title></bookmark>\n"
                           " </folder>\n"
                           " <folder><title>Empty</title></folder>\n"
                           "</xbel>\n";

// A collection without entries: the root menu must then show its commands with no separator behind
// them.
const char emptyXbel[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<!DOCTYPE xbel>\n"
                         "<xbel/>\n";

// The fixture's title "Tom&Jerry" as an entry's text shows it, with the ampersand doubled. Lookups
// compare entry texts, so they need this form and not the stored title.
const QString tomAndJerry = QStringLiteral("Tom&&Jerry");
const QString tabsText = QStringLiteral("Bookmark Tabs as Folder...");
const QString newFolderText = QStringLiteral("New Bookmark Folder...");
const QString openTabsText = QStringLiteral("Open Folder in Tabs");

// Creates a throwaway action to learn the text the library gives a standard command, so the tests
// do not depend on its wording. If no action is made, the result is an empty string.
QString standardText(OvStandardAction::StandardAction id)
{
    std::unique_ptr<QAction> reference(OvStandardAction::create(id, nullptr));
    return reference ? reference->text() : QString();
}

// One line per entry, so a whole menu compares as one list.
QStringList describe(const QMenu *menu)
{
    // The two standard commands are recognised by their text and given fixed names, cmd:add and
    // cmd:edit, so expected lists can be written without knowing the library's texts.
    const QString addText = standardText(OvStandardAction::AddBookmark);
    const QString editText = standardText(OvStandardAction::EditBookmarks);
    QStringList lines;
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        // Separators and the two entry types are sorted out before any text is compared, so a
        // bookmark that happens to be titled like a command is still listed as a bookmark.
        if (action->isSeparator()) {
            lines << QStringLiteral("-");
        } else if (qobject_cast<OvBookmarkActionMenu *>(action)) {
            lines << QLatin1String("folder:") + action->text();
        } else if (qobject_cast<OvBookmarkAction *>(action)) {
            lines << QLatin1String("bm:") + action->text();
        } else if (action->text() == addText) {
            lines << QStringLiteral("cmd:add");
        } else if (action->text() == editText) {
            lines << QStringLiteral("cmd:edit");
        } else {
            lines << QLatin1String("cmd:") + action->text();
        }
    }
    return lines;
}

// Relies on describe() giving exactly one line per action in the same order, so that an index into
// the lines is also an index into the actions. With equal lines the first wins: "-" finds the
// topmost separator. No match gives null.
QAction *findEntry(const QMenu *menu, const QString &line)
{
    const auto actions = menu->actions();
    const QStringList lines = describe(menu);
    const int index = lines.indexOf(line);
    return index < 0 ? nullptr : actions.at(index);
}

// Opens the submenu of the folder entry titled @p text, as hovering it would.
QMenu *openSubmenu(const QMenu *menu, const QString &text)
{
    auto *entry = qobject_cast<OvBookmarkActionMenu *>(findEntry(menu, QLatin1String("folder:") + text));
    if (!entry || !entry->menu()) {
        return nullptr;
    }
    QMenu *sub = entry->menu();
    // QMenu emits this signal just before it shows itself, and the bookmark menu fills on it.
    // Emitting it by hand fills the submenu without opening a window.
    Q_EMIT sub->aboutToShow();
    return sub;
}

// Guarded pointers make snapshots comparable across a rebuild: a deleted action reads as null in
// the old list, so a new action that lands at the same memory address cannot pass for the old one.
QList<QPointer<QAction>> entryPointers(const QMenu *menu)
{
    QList<QPointer<QAction>> list;
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        list.append(action);
    }
    return list;
}

// Writes below the generic configuration directory, which test mode redirects away from the user's
// own; initTestCase() must have switched that mode on. A failed QVERIFY here marks the test as
// failed but returns only from this helper, so the caller runs on.
void writeConfig(const QString &fileName, const QByteArray &content)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(OvTest::writeFile(dir + QLatin1Char('/') + fileName, content));
}

void removeConfig(const QString &fileName)
{
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
                  + fileName);
}

// Writes both settings and then has them read again, because a changed file alone does not reach
// settings already loaded. The file has to be complete before readSettings() is called.
void setMenuSettings(bool advancedDialog, bool contextMenuActions)
{
    QByteArray content("[Bookmarks]\n");
    content += QByteArray("AdvancedAddBookmarkDialog=") + (advancedDialog ? "true" : "false") + '\n';
    content += QByteArray("ContextMenuActions=") + (contextMenuActions ? "true" : "false") + '\n';
    writeConfig(QStringLiteral("ovbookmarkrc"), content);
    OvBookmarkSettings::self();
    OvBookmarkSettings::readSettings();
}
} // namespace

// Each test builds a QMenu and an OvBookmarkMenu on top of the manager and owner that init() has
// made anew, fills it by popup(), ensureUpToDate() or an emitted aboutToShow(), and compares the
// result through describe(). Owner flags, PATH and the configuration files decide which commands
// appear, so a test sets them before it constructs or refills the menu. In the tests the menu
// object is declared after its QMenu and is therefore destroyed first.
class tst_OvBookmarkMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void entriesShowIconsWithoutTheme();

    void rootContentBeforeAndAfterShow_data();
    void rootContentBeforeAndAfterShow();
    void submenuContent_data();
    void submenuContent();
    void commandSets_data();
    void commandSets();
    void addBookmarkShortcutAndName();
    void commandsReevaluatedAtEachFill();
    void keptCommandsSurviveRebuilds();
    void changeMarksExactlyOneMenu_data();
    void changeMarksExactlyOneMenu();
    void cleanMenuIsNotRebuilt();
    void changeNoticeIsLoggedOnlyOnRequest();
    void standaloneSubmenuIgnoresManager();
    void unauthorizedMenusOfferNoCommand();
    void editCommandStartsEditor_data();
    void editCommandStartsEditor();
    void editCommandReportsFailure();
    void addBookmarkDirect_data();
    void addBookmarkDirect();
    void addBookmarkThroughDialog_data();
    void addBookmarkThroughDialog();
    void newFolderCommand_data();
    void newFolderCommand();
    void tabsAsFolderCommand_data();
    void tabsAsFolderCommand();
    void openFolderInTabsCommand();
    void rightClick_data();
    void rightClick();
    void rightClickOffBySetting();
    void rightClickOnFolderWithOpenSubmenu();
    void bigFolder_data();
    void bigFolder();
    void bigFolderAfterChange_data();
    void bigFolderAfterChange();

private:
    void makeManager(const char *xbel);
    void setEditorInstalled(bool installed);

    QTemporaryDir m_editorDir;
    QTemporaryDir m_iconDir;
    // PATH as it was at the start. Each change of PATH is computed from this value, and the last
    // cleanup puts it back.
    QByteArray m_originalPath;
    // Declared before the manager, so that on destruction the manager goes first and the directory
    // with its bookmark file afterwards. cleanup() keeps the same order.
    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<OvBookmarkManager> m_manager;
    std::unique_ptr<OvTest::BrowserOwner> m_owner;
};

void tst_OvBookmarkMenu::initTestCase()
{
    // Has to come before any configuration is written, since it decides which directory the
    // configuration helpers use.
    QStandardPaths::setTestModeEnabled(true);
    // This name comes back in two tests: as the caption handed to the editor and as the title of
    // the error box.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Menu Test"));
    QVERIFY(m_editorDir.isValid());
    // The theme holds only the icons of three commands. Page and folder icons are left out on
    // purpose, as entriesShowIconsWithoutTheme() needs entries to fall back on the built-in ones.
    QVERIFY(OvTest::installIconTheme(
        m_iconDir.path(),
        {QStringLiteral("folder-new"), QStringLiteral("bookmark-new-list"), QStringLiteral("tab-new")}));
    // Must be saved here, before init() first calls setEditorInstalled(), which builds the new
    // PATH from this copy.
    m_originalPath = qgetenv("PATH");

    // A stand-in editor that records its arguments, one per line.
    QVERIFY(OvTest::writeScript(m_editorDir.filePath(QStringLiteral("oveditbookmarks")),
                                "#!/bin/sh\n"
                                "printf '%s\\n' \"$@\" > \"$OV_FAKE_EDITOR_LOG.part\"\n"
                                "mv \"$OV_FAKE_EDITOR_LOG.part\" \"$OV_FAKE_EDITOR_LOG\"\n"));
    // The script finds its log through this variable, which it inherits from the test process. It
    // writes to a ".part" file and renames it at the end, so once the log exists it is complete
    // and a waiting test cannot read half of it.
    qputenv("OV_FAKE_EDITOR_LOG", m_editorDir.filePath(QStringLiteral("args.log")).toLocal8Bit());
}

void tst_OvBookmarkMenu::cleanupTestCase()
{
    removeConfig(QStringLiteral("ovbookmarkrc"));
    qputenv("PATH", m_originalPath);
}

// Runs before each test and each data row and puts back what a former one may have changed: no
// editor, no dialog when adding, context menus on, no restrictions, a new owner and the standard
// collection. The settings come first so that they are in force before any menu is built.
void tst_OvBookmarkMenu::init()
{
    setEditorInstalled(false);
    setMenuSettings(false, true);
    removeConfig(QStringLiteral("ovglobals"));
    m_owner = std::make_unique<OvTest::BrowserOwner>();
    makeManager(fixtureXbel);
}

void tst_OvBookmarkMenu::cleanup()
{
    // The manager is dropped before the directory that holds its file is removed.
    m_manager.reset();
    m_dataDir.reset();
    setEditorInstalled(false);
    removeConfig(QStringLiteral("ovglobals"));
}

// The theme here has no page or folder icons: entries show the site's icon
// from the store, else the built-in page or folder icon, never text alone.
void tst_OvBookmarkMenu::entriesShowIconsWithoutTheme()
{
    // Replaces the collection from init() with one that has a bookmark with a stored icon, one
    // without, and a folder.
    makeManager("<xbel><bookmark href=\"https://stored.example/\"><title>Stored</title></bookmark>"
                "<bookmark href=\"https://plain.example/\"><title>Plain</title></bookmark>"
                "<folder><title>Box</title></folder></xbel>");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // Stored before the menu is built, so the entry must pick up the icon while it is being made.
    // The blue icon further down covers the other case, an icon that arrives when the entry
    // already exists.
    QVERIFY(OvFaviconStore::defaultStore()->setIcon(QUrl(QStringLiteral("https://stored.example/")), red));

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    menu.popup(QPoint(0, 0));
    // Brings each icon to the same size and pixel format, so that two images can be compared by
    // content whatever format they were drawn in.
    const auto pixels
        = [](const QIcon &icon) { return icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32); };
    QAction *stored = findEntry(&menu, QStringLiteral("bm:Stored"));
    QAction *plain = findEntry(&menu, QStringLiteral("bm:Plain"));
    QAction *box = findEntry(&menu, QStringLiteral("folder:Box"));
    QVERIFY(stored && plain && box);
    // Pixel (8, 8) lies in the middle of the 16 by 16 image, away from any border. The whole image
    // was filled with red, so this one pixel tells where the icon came from.
    QCOMPARE(pixels(stored->icon()).pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(pixels(plain->icon()), pixels(OvFaviconStore::builtinPageIcon()));
    QCOMPARE(pixels(box->icon()), pixels(OvFaviconStore::builtinFolderIcon()));
    // Makes the two comparisons above mean something: if both built-in icons looked alike, a
    // folder showing the page icon would go unnoticed.
    QVERIFY(pixels(plain->icon()) != pixels(box->icon()));

    // An icon that arrives later shows on the entry already there.
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    QVERIFY(OvFaviconStore::defaultStore()->setIcon(QUrl(QStringLiteral("https://plain.example/")), blue));
    // The new icon must not mark the menu for a rebuild. Together with the next check, which finds
    // the very same action, this shows that the icon was changed in place.
    QVERIFY(!root.isDirty());
    QCOMPARE(findEntry(&menu, QStringLiteral("bm:Plain")), plain);
    QCOMPARE(pixels(plain->icon()).pixelColor(8, 8), QColor(Qt::blue));
    menu.hide();
}

// Replaces manager and directory together. The old manager goes first, because assigning a new
// QTemporaryDir deletes the old directory with the file in it. A failed check returns early and
// leaves the manager null. Menus built on the old manager must be gone before this is called.
void tst_OvBookmarkMenu::makeManager(const char *xbel)
{
    m_manager.reset();
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    const QString path = m_dataDir->filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(OvTest::writeFile(path, xbel));
    m_manager = std::make_unique<OvBookmarkManager>(path);
}

// Puts the script's directory in front of the saved PATH, or restores that PATH alone. Starting
// from the saved value each time means repeated calls do not pile up entries and "false" really
// removes the directory. A menu already built does not notice until it is filled again.
void tst_OvBookmarkMenu::setEditorInstalled(bool installed)
{
    QByteArray path = m_originalPath;
    if (installed) {
        path = QFile::encodeName(m_editorDir.path()) + ':' + path;
    }
    qputenv("PATH", path);
}

void tst_OvBookmarkMenu::rootContentBeforeAndAfterShow_data()
{
    QTest::addColumn<QByteArray>("xbel");
    QTest::addColumn<QStringList>("after");

    // The first separator divides the commands from the entries; the second is the fixture's own
    // separator, /1. Both are described as "-", so their position in the list tells them apart.
    QTest::newRow("entries") << QByteArray(fixtureXbel)
                             << QStringList{QStringLiteral("cmd:add"),     QLatin1String("cmd:") + newFolderText,
                                            QStringLiteral("-"),           QStringLiteral("bm:R&&D"),
                                            QStringLiteral("-"),           QLatin1String("folder:") + tomAndJerry,
                                            QStringLiteral("folder:Empty")};
    QTest::newRow("empty root, no separator")
        << QByteArray(emptyXbel) << QStringList{QStringLiteral("cmd:add"), QLatin1String("cmd:") + newFolderText};
}

void tst_OvBookmarkMenu::rootContentBeforeAndAfterShow()
{
    QFETCH(QByteArray, xbel);
    QFETCH(QStringList, after);
    makeManager(xbel.constData());

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    QVERIFY(root.isRoot());
    QVERIFY(root.isDirty());
    QCOMPARE(root.parentAddress(), QString());
    // The constructor already puts the commands in but no bookmarks; those wait for the first
    // show. The menu therefore counts as dirty although it is not empty.
    QCOMPARE(describe(&menu), (QStringList{QStringLiteral("cmd:add"), QLatin1String("cmd:") + newFolderText}));

    menu.popup(QPoint(0, 0));
    QVERIFY(!root.isDirty());
    QCOMPARE(describe(&menu), after);

    // A folder entry's submenu stays empty until it is opened itself.
    const auto actions = menu.actions();
    for (QAction *action : actions) {
        if (auto *folder = qobject_cast<OvBookmarkActionMenu *>(action)) {
            QVERIFY(folder->menu());
            QVERIFY(folder->menu()->actions().isEmpty());
            // Two commands and one separator stand before the entries, so the address is the
            // position minus 3: "Tom&Jerry" is action 5 and has address /2, "Empty" is action 6
            // and has /3. The fixture's separator counts as an entry too.
            QCOMPARE(folder->bookmark().address(), QString::number(actions.indexOf(action) - 3).prepend(u'/'));
        }
    }
    // Escaped titles never make a mnemonic.
    if (QAction *rnd = findEntry(&menu, QStringLiteral("bm:R&&D"))) {
        QCOMPARE(rnd->iconText(), QStringLiteral("R&&D"));
        QVERIFY(QKeySequence::mnemonic(rnd->text()).isEmpty());
        // Control for the check above: an ampersand that is not doubled does make a mnemonic, so
        // the empty result there comes from the doubling.
        QVERIFY(!QKeySequence::mnemonic(QStringLiteral("R&D")).isEmpty());
    }
    menu.hide();
}

void tst_OvBookmarkMenu::submenuContent_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<QStringList>("expected");

    // In a submenu the entries come first and the commands follow, the reverse of the root menu.
    const QStringList entries{QStringLiteral("bm:Alpha"), QStringLiteral("folder:Deep"), QStringLiteral("bm:Beta")};
    QTest::newRow("folder, tabs") << tomAndJerry << true
                                  << entries
            + QStringList{QStringLiteral("-"), QLatin1String("cmd:") + openTabsText, QStringLiteral("cmd:add"),
                          QLatin1String("cmd:") + tabsText, QLatin1String("cmd:") + newFolderText};
    QTest::newRow("folder, no tabs") << tomAndJerry << false
                                     << entries
            + QStringList{QStringLiteral("-"), QStringLiteral("cmd:add"), QLatin1String("cmd:") + newFolderText};
    // Without entries there is nothing to divide, so the commands start at the top with no
    // separator before them.
    QTest::newRow("empty folder, tabs") << QStringLiteral("Empty") << true
                                        << QStringList{QLatin1String("cmd:") + openTabsText, QStringLiteral("cmd:add"),
                                                       QLatin1String("cmd:") + tabsText,
                                                       QLatin1String("cmd:") + newFolderText};
    QTest::newRow("empty folder, no tabs")
        << QStringLiteral("Empty") << false
        << QStringList{QStringLiteral("cmd:add"), QLatin1String("cmd:") + newFolderText};
}

void tst_OvBookmarkMenu::submenuContent()
{
    QFETCH(QString, folder);
    QFETCH(bool, tabs);
    QFETCH(QStringList, expected);
    // Set before the root menu is built, since the owner is asked about tabs while a menu is being
    // filled.
    m_owner->tabs = tabs;

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    // Fills the root without showing it. The folder entries, and with them the submenus, do not
    // exist before this.
    root.ensureUpToDate();
    QMenu *sub = openSubmenu(&menu, folder);
    QVERIFY(sub);
    QCOMPARE(describe(sub), expected);
}

void tst_OvBookmarkMenu::commandSets_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QStringList>("rootCommands");
    QTest::addColumn<QStringList>("submenuCommands");

    // Short names for the lines of describe(), so each row below reads as the list of commands in
    // menu order.
    const QString add = QStringLiteral("cmd:add");
    const QString edit = QStringLiteral("cmd:edit");
    const QString tabs = QLatin1String("cmd:") + tabsText;
    const QString folder = QLatin1String("cmd:") + newFolderText;
    const QString open = QLatin1String("cmd:") + openTabsText;

    // Without an owner nobody can supply a page to add, so at most the edit command is left, and a
    // submenu has no commands at all.
    QTest::newRow("no owner, editor") << "none" << true << QStringList{edit} << QStringList{};
    QTest::newRow("no owner, no editor") << "none" << false << QStringList{} << QStringList{};
    QTest::newRow("defaults, editor") << "defaults" << true << QStringList{add, folder, edit}
                                      << QStringList{add, folder};
    QTest::newRow("defaults, no editor") << "defaults" << false << QStringList{add, folder} << QStringList{add, folder};
    QTest::newRow("tabs, editor") << "tabs" << true << QStringList{add, tabs, folder, edit}
                                  << QStringList{open, add, tabs, folder};
    // Switching adding off takes away three commands: add, tabs as folder and new folder. Opening
    // a folder in tabs changes nothing in the collection and stays.
    QTest::newRow("tabs, adding off") << "tabsNoAdd" << true << QStringList{edit} << QStringList{open};
    // An installed editor is not enough: the owner can still refuse the edit command.
    QTest::newRow("editing off") << "noEdit" << true << QStringList{add, folder} << QStringList{add, folder};
}

void tst_OvBookmarkMenu::commandSets()
{
    QFETCH(QString, owner);
    QFETCH(bool, editor);
    QFETCH(QStringList, rootCommands);
    QFETCH(QStringList, submenuCommands);

    // Editor and owner flags must be set before the menu is constructed, because the constructor
    // already decides on the root's commands.
    setEditorInstalled(editor);
    // Covers both "tabs" and "tabsNoAdd". The name "defaults" matches none of these tests and so
    // keeps tabs off and adding and editing on.
    m_owner->tabs = owner.startsWith(QLatin1String("tabs"));
    m_owner->allowAdd = owner != QLatin1String("tabsNoAdd");
    m_owner->allowEdit = owner != QLatin1String("noEdit");
    OvBookmarkOwner *ownerPointer = owner == QLatin1String("none") ? nullptr : m_owner.get();

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), ownerPointer, &menu);
    QCOMPARE(describe(&menu), rootCommands);
    // An accessor must return an action exactly when its command is in the menu, and null
    // otherwise.
    QCOMPARE(root.addBookmarkAction() != nullptr, rootCommands.contains(QStringLiteral("cmd:add")));
    QCOMPARE(root.editBookmarksAction() != nullptr, rootCommands.contains(QStringLiteral("cmd:edit")));
    QCOMPARE(root.bookmarkTabsAsFolderAction() != nullptr, rootCommands.contains(QLatin1String("cmd:") + tabsText));
    QCOMPARE(root.newBookmarkFolderAction() != nullptr, rootCommands.contains(QLatin1String("cmd:") + newFolderText));

    // After the first show the commands still lead, followed by the entries.
    root.ensureUpToDate();
    QCOMPARE(describe(&menu).mid(0, rootCommands.size()), rootCommands);
    // The separator follows directly after the commands. Where the row expects none, the index is
    // 0, so a root with entries starts with the separator.
    QCOMPARE(describe(&menu).value(rootCommands.size()), QStringLiteral("-"));

    // The empty folder is used because its submenu shows the commands alone, with neither entries
    // nor a separator to strip off before comparing.
    QMenu *sub = openSubmenu(&menu, QStringLiteral("Empty"));
    QVERIFY(sub);
    QCOMPARE(describe(sub), submenuCommands);
}

void tst_OvBookmarkMenu::addBookmarkShortcutAndName()
{
    std::unique_ptr<QAction> reference(OvStandardAction::create(OvStandardAction::AddBookmark, nullptr));
    QVERIFY(reference);
    const QKeySequence standardShortcut = reference->shortcut();
    // Guards the comparison further down: with an empty standard shortcut, a root action that had
    // lost its shortcut would still compare equal.
    QVERIFY(!standardShortcut.isEmpty());

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    QVERIFY(root.addBookmarkAction());
    QCOMPARE(root.addBookmarkAction()->objectName(), QStringLiteral("add_bookmark"));
    QCOMPARE(root.addBookmarkAction()->shortcut(), standardShortcut);
    QCOMPARE(root.newBookmarkFolderAction()->objectName(), QStringLiteral("new_bookmark_folder"));
    QCOMPARE(root.newBookmarkFolderAction()->icon().name(), QStringLiteral("folder-new"));
    QCOMPARE(root.newBookmarkFolderAction()->statusTip(), root.newBookmarkFolderAction()->toolTip());

    root.ensureUpToDate();
    QMenu *sub = openSubmenu(&menu, tomAndJerry);
    QVERIFY(sub);
    QAction *subAdd = findEntry(sub, QStringLiteral("cmd:add"));
    QVERIFY(subAdd);
    QVERIFY(subAdd != root.addBookmarkAction());
    // Only the root's action may carry the shortcut. Qt treats one shortcut on two enabled actions
    // in the same context as ambiguous and triggers neither.
    QVERIFY(subAdd->shortcut().isEmpty());
    // A submenu keeps the factory's name; only the root names its action.
    QCOMPARE(subAdd->objectName(), reference->objectName());
    QAction *subFolder = findEntry(sub, QLatin1String("cmd:") + newFolderText);
    QVERIFY(subFolder);
    QVERIFY(subFolder->objectName().isEmpty());
}

void tst_OvBookmarkMenu::commandsReevaluatedAtEachFill()
{
    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    // At this point there is no editor on PATH and the owner has no tabs, so neither command was
    // made by the constructor.
    QVERIFY(!root.editBookmarksAction());
    QVERIFY(!root.bookmarkTabsAsFolderAction());

    // What changes after construction shows at the next rebuild only.
    setEditorInstalled(true);
    m_owner->tabs = true;
    // The menu still shows what was true when it was constructed; neither the new PATH nor the
    // owner's flag is watched.
    QCOMPARE(describe(&menu), (QStringList{QStringLiteral("cmd:add"), QLatin1String("cmd:") + newFolderText}));
    root.ensureUpToDate();
    QCOMPARE(describe(&menu).mid(0, 4),
             (QStringList{QStringLiteral("cmd:add"), QLatin1String("cmd:") + tabsText,
                          QLatin1String("cmd:") + newFolderText, QStringLiteral("cmd:edit")}));
    QVERIFY(root.editBookmarksAction());
    QCOMPARE(root.editBookmarksAction()->objectName(), QStringLiteral("edit_bookmarks"));

    setEditorInstalled(false);
    m_owner->tabs = false;
    // The root is clean after the fill above, and ensureUpToDate() would do nothing. Announcing a
    // change of the whole collection marks it dirty, so the next call looks at editor and owner
    // again.
    Q_EMIT m_manager->changed(QString());
    root.ensureUpToDate();
    // Taking the separator into the comparison proves that no command is left over between the new
    // folder command and the entries.
    QCOMPARE(describe(&menu).mid(0, 3),
             (QStringList{QStringLiteral("cmd:add"), QLatin1String("cmd:") + newFolderText, QStringLiteral("-")}));
}

void tst_OvBookmarkMenu::keptCommandsSurviveRebuilds()
{
    setEditorInstalled(true);
    m_owner->tabs = true;
    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    // Guarded pointers, so that a command deleted and made again shows up as null instead of as a
    // stale address that might match by chance.
    QPointer<QAction> edit = root.editBookmarksAction();
    QPointer<QAction> add = root.addBookmarkAction();
    QVERIFY(edit);

    // Several rounds, because a command added once too often in each rebuild would build up. The
    // counts must stay at one, both by text and by pointer.
    for (int round = 0; round < 4; ++round) {
        Q_EMIT m_manager->changed(QString());
        QVERIFY(root.isDirty());
        root.ensureUpToDate();
        QCOMPARE(root.editBookmarksAction(), edit.data());
        QCOMPARE(root.addBookmarkAction(), add.data());
        QCOMPARE(describe(&menu).count(QStringLiteral("cmd:edit")), 1);
        QCOMPARE(menu.actions().count(edit.data()), 1);
    }

    QMenu *sub = openSubmenu(&menu, tomAndJerry);
    QVERIFY(sub);
    QPointer<QAction> subAdd = findEntry(sub, QStringLiteral("cmd:add"));
    QPointer<QAction> subTabs = findEntry(sub, QLatin1String("cmd:") + tabsText);
    QPointer<QAction> subFolder = findEntry(sub, QLatin1String("cmd:") + newFolderText);
    QPointer<QAction> subOpen = findEntry(sub, QLatin1String("cmd:") + openTabsText);
    QVERIFY(subAdd && subTabs && subFolder && subOpen);

    // Only the address of the submenu is announced. A change of the whole collection would rebuild
    // the root and delete this submenu together with its folder entry, and nothing could be
    // compared.
    Q_EMIT m_manager->changed(QStringLiteral("/2"));
    Q_EMIT sub->aboutToShow();
    QCOMPARE(findEntry(sub, QStringLiteral("cmd:add")), subAdd.data());
    QCOMPARE(findEntry(sub, QLatin1String("cmd:") + tabsText), subTabs.data());
    QCOMPARE(findEntry(sub, QLatin1String("cmd:") + newFolderText), subFolder.data());
    // "Open Folder in Tabs" is made anew at each fill.
    QVERIFY(subOpen.isNull());
    QVERIFY(findEntry(sub, QLatin1String("cmd:") + openTabsText));
}

void tst_OvBookmarkMenu::changeMarksExactlyOneMenu_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("rootState");
    QTest::addColumn<QString>("folderState");
    QTest::addColumn<QString>("deepState");

    // "kept" means the same actions are still there, "rebuilt" that the menu survived with new
    // entries, and "gone" that the menu itself was deleted because the menu above it was rebuilt.
    const QString kept = QStringLiteral("kept");
    const QString rebuilt = QStringLiteral("rebuilt");
    const QString gone = QStringLiteral("gone");
    QTest::newRow("whole collection") << QString(QLatin1String("")) << rebuilt << gone << gone;
    // Rebuilding /2 makes a new entry for "Deep", so the old submenu of /2/1 goes, while the root
    // above is left alone.
    QTest::newRow("folder /2") << QStringLiteral("/2") << kept << rebuilt << gone;
    QTest::newRow("deepest /2/1") << QStringLiteral("/2/1") << kept << kept << rebuilt;
    // This folder exists and has an entry in the root, but its submenu was never opened, so none
    // of the three watched menus may react.
    QTest::newRow("never opened /3") << QStringLiteral("/3") << kept << kept << kept;
    QTest::newRow("a bookmark /2/1/0") << QStringLiteral("/2/1/0") << kept << kept << kept;
    // The address has to match a menu's address exactly; "/2/" is not taken for "/2", nor for
    // something below it.
    QTest::newRow("no prefix match /2/") << QStringLiteral("/2/") << kept << kept << kept;
    QTest::newRow("nothing there /7") << QStringLiteral("/7") << kept << kept << kept;
}

void tst_OvBookmarkMenu::changeMarksExactlyOneMenu()
{
    QFETCH(QString, address);
    QFETCH(QString, rootState);
    QFETCH(QString, folderState);
    QFETCH(QString, deepState);

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    // The three menus have to be opened from the outside in, as each submenu exists only once the
    // menu above it has been filled. All three are then clean, so a later rebuild can only come
    // from the announced change.
    root.ensureUpToDate();
    QPointer<QMenu> folder = openSubmenu(&menu, tomAndJerry);
    QVERIFY(folder);
    QPointer<QMenu> deep = openSubmenu(folder, QStringLiteral("Deep"));
    QVERIFY(deep);

    const QList<QPointer<QMenu>> menus{&menu, folder, deep};
    // Snapshots of the entries before the change, in the order of the menus list, so one index
    // serves menu, snapshot and expected state.
    QList<QList<QPointer<QAction>>> before;
    for (const auto &m : menus) {
        before.append(entryPointers(m));
    }

    Q_EMIT m_manager->changed(address);
    // Checked before the menus are opened again, because opening the root clears its mark.
    QCOMPARE(root.isDirty(), rootState == QLatin1String("rebuilt"));

    // Reopen what is still there, outermost first, as a user would.
    const QStringList expected{rootState, folderState, deepState};
    for (int i = 0; i < menus.size(); ++i) {
        if (menus.at(i).isNull()) {
            // A deleted menu has no entries to look at; it is enough that its loss was expected.
            // The loop checks this after the outer menu has been reopened, since it is the outer
            // rebuild that deletes the inner menu.
            QCOMPARE(QStringLiteral("gone"), expected.at(i));
            continue;
        }
        Q_EMIT menus.at(i)->aboutToShow();
        const QList<QPointer<QAction>> now = entryPointers(menus.at(i));
        // In a rebuilt menu the old entries have turned null in the snapshot, so the lists differ
        // even if the new menu has the same length and texts.
        const QString state = now == before.at(i) ? QStringLiteral("kept") : QStringLiteral("rebuilt");
        QCOMPARE(state, expected.at(i));
        // A rebuild deletes the old entry actions; only the kept commands survive it.
        const auto &old = before.at(i);
        // A deleted action yields null, and the cast of null is null again. Commands do not carry
        // the bookmark interface, so only surviving bookmarks and folders count here.
        const bool oldEntriesAlive = std::any_of(old.begin(), old.end(), [](const QPointer<QAction> &action) {
            return dynamic_cast<OvBookmarkActionInterface *>(action.data()) != nullptr;
        });
        QCOMPARE(oldEntriesAlive, state == QLatin1String("kept"));
    }
}

void tst_OvBookmarkMenu::cleanMenuIsNotRebuilt()
{
    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    menu.popup(QPoint(0, 0));
    menu.hide();
    const auto first = entryPointers(&menu);
    // More than the two commands and the separator, so the snapshot holds real entries whose
    // survival can be checked.
    QVERIFY(first.size() > 3);

    // The document changes without a notification for the root: still stale.
    m_manager->root().addBookmark(QStringLiteral("Unannounced"), QUrl(QStringLiteral("https://u.example/")), QString());
    menu.popup(QPoint(0, 0));
    menu.hide();
    // Neither another popup nor a direct call may rebuild a clean menu, so both ways of asking are
    // tried before the comparison.
    root.ensureUpToDate();
    QCOMPARE(entryPointers(&menu), first);
    QVERIFY(!describe(&menu).contains(QStringLiteral("bm:Unannounced")));

    Q_EMIT m_manager->changed(QString());
    menu.popup(QPoint(0, 0));
    menu.hide();
    // The bookmark was appended to the root, so after the announced change it stands last, behind
    // the folder "Empty".
    QCOMPARE(describe(&menu).constLast(), QStringLiteral("bm:Unannounced"));
}

namespace
{
// Has to be global: a Qt message handler is a plain function pointer and cannot carry an object to
// store into.
QStringList capturedLog;
// Keeps only the messages of the bookmark widgets' category, so output from Qt or other parts
// cannot disturb the counts. The message type is put in front as a number, so that a warning with
// the same words would not match the expected debug line.
void captureWidgetsLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "ovf.bookmarks.widgets") == 0) {
        capturedLog << QString::number(type) + QLatin1Char(' ') + message;
    }
}
} // namespace

void tst_OvBookmarkMenu::changeNoticeIsLoggedOnlyOnRequest()
{
    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    root.ensureUpToDate();
    // Filling /2 creates the entry for "Deep" and so the menu of /2/1, one of the four that must
    // report the change.
    openSubmenu(&menu, tomAndJerry);

    capturedLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureWidgetsLog);
    Q_EMIT m_manager->changed(QStringLiteral("/2"));
    // The debug output of this category is off by default, so the first change must pass in
    // silence.
    QVERIFY(capturedLog.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("ovf.bookmarks.widgets.debug=true"));
    Q_EMIT m_manager->changed(QStringLiteral("/3"));
    QLoggingCategory::setFilterRules(QString());
    // The old filter rules and the old handler are back before the result is compared, so a
    // failing comparison is reported in the usual way.
    qInstallMessageHandler(previous);

    // One line per menu the notice reaches: the root, /2 and its /2/1, then /3.
    const QString line
        = QString::number(QtDebugMsg) + QStringLiteral(" OvBookmarkMenu::slotBookmarksChanged groupAddress:  \"/3\"");
    QCOMPARE(capturedLog, (QStringList{line, line, line, line}));
}

void tst_OvBookmarkMenu::standaloneSubmenuIgnoresManager()
{
    QMenu menu;
    // Given an address, the object serves that folder alone, without a root menu above it.
    OvBookmarkMenu folder(m_manager.get(), m_owner.get(), &menu, QStringLiteral("/2"));
    QVERIFY(!folder.isRoot());
    QCOMPARE(folder.parentAddress(), QStringLiteral("/2"));
    // Unlike the root, a submenu gets nothing from the constructor; entries and commands both
    // arrive with the first fill.
    QVERIFY(menu.actions().isEmpty());
    QVERIFY(!folder.addBookmarkAction());

    folder.ensureUpToDate();
    QCOMPARE(describe(&menu).mid(0, 3),
             (QStringList{QStringLiteral("bm:Alpha"), QStringLiteral("folder:Deep"), QStringLiteral("bm:Beta")}));
    QVERIFY(folder.addBookmarkAction());

    OvBookmarkGroup group = m_manager->findByAddress(QStringLiteral("/2")).toGroup();
    group.addBookmark(QStringLiteral("Later"), QUrl(QStringLiteral("https://later.example/")), QString());
    // The manager announces the change for exactly this folder, yet the menu stays clean. Change
    // notices reach a submenu by way of its root menu, and here there is none, so the content
    // stays as it was first filled.
    m_manager->emitChanged(group);
    QVERIFY(!folder.isDirty());
    folder.ensureUpToDate();
    QVERIFY(!describe(&menu).contains(QStringLiteral("bm:Later")));
}

void tst_OvBookmarkMenu::unauthorizedMenusOfferNoCommand()
{
    // Must be written before the menu is constructed, since the constructor already decides on
    // commands. Editor and tabs are switched on below, so their absence cannot be the reason for
    // missing commands. cleanup() removes the file again.
    writeConfig(QStringLiteral("ovglobals"), "[Action Restrictions]\nbookmarks=false\n");
    setEditorInstalled(true);
    m_owner->tabs = true;

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    QVERIFY(menu.actions().isEmpty());
    QVERIFY(!root.addBookmarkAction());
    QVERIFY(!root.editBookmarksAction());

    root.ensureUpToDate();
    // The entries remain usable. The separator that otherwise divides commands from entries still
    // stands, at the top of the root and at the end of a submenu that has entries.
    QCOMPARE(describe(&menu),
             (QStringList{QStringLiteral("-"), QStringLiteral("bm:R&&D"), QStringLiteral("-"),
                          QLatin1String("folder:") + tomAndJerry, QStringLiteral("folder:Empty")}));
    QMenu *sub = openSubmenu(&menu, tomAndJerry);
    QVERIFY(sub);
    QCOMPARE(describe(sub),
             (QStringList{QStringLiteral("bm:Alpha"), QStringLiteral("folder:Deep"), QStringLiteral("bm:Beta"),
                          QStringLiteral("-")}));
    QMenu *empty = openSubmenu(&menu, QStringLiteral("Empty"));
    QVERIFY(empty);
    QVERIFY(empty->actions().isEmpty());
}

void tst_OvBookmarkMenu::editCommandStartsEditor_data()
{
    QTest::addColumn<bool>("browserMode");
    QTest::addColumn<bool>("withOwner");

    QTest::newRow("plain, no owner") << false << false;
    QTest::newRow("browser mode, owner") << true << true;
}

void tst_OvBookmarkMenu::editCommandStartsEditor()
{
    QFETCH(bool, browserMode);
    QFETCH(bool, withOwner);
    const QString log = QString::fromLocal8Bit(qgetenv("OV_FAKE_EDITOR_LOG"));
    // Removes the log of the former row; otherwise the wait below would end at once and read the
    // old arguments.
    QFile::remove(log);
    setEditorInstalled(true);

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), withOwner ? m_owner.get() : nullptr, &menu);
    // Browser mode is off until it is asked for, and the command reads it when triggered, so
    // setting it after construction is enough.
    QVERIFY(!root.browserMode());
    root.setBrowserMode(browserMode);
    QCOMPARE(root.browserMode(), browserMode);
    QAction *edit = root.editBookmarksAction();
    QVERIFY(edit);
    QCOMPARE(edit->toolTip(), QStringLiteral("Edit your bookmark collection in a separate window"));
    QCOMPARE(edit->statusTip(), edit->toolTip());

    // Set up before the trigger: should an error box open, its event loop would block trigger()
    // and the test with it. The driver closes the box, and the later check that it never ran
    // reports the failure.
    OvTest::ModalDriver noBox([](QWidget *modal) { modal->close(); });
    edit->trigger();
    // The editor is a separate process, so the log appears some time after trigger() has returned.
    // Up to five seconds are allowed for it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 5000);
    QVERIFY(!noBox.ran());

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The script prints one argument per line, and the empty piece after the last line break is
    // dropped. An argument with spaces, such as "Menu Test", stays in one piece.
    const QStringList args = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList expected{QStringLiteral("--customcaption"), QStringLiteral("Menu Test")};
    // Browser mode shows itself only by leaving out "--nobrowser". The path of the bookmark file
    // comes last in either mode.
    if (!browserMode) {
        expected << QStringLiteral("--nobrowser");
    }
    expected << m_manager->path();
    QCOMPARE(args, expected);
}

void tst_OvBookmarkMenu::editCommandReportsFailure()
{
    // The editor must be found while the menu is constructed, or there would be no edit command to
    // trigger.
    setEditorInstalled(true);
    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    QAction *edit = root.editBookmarksAction();
    QVERIFY(edit);
    // The editor goes away after the menu offered it.
    setEditorInstalled(false);

    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box is modal, so trigger() does not return until it is closed. The driver therefore
    // copies what the checks need while the box still exists, and closes whatever dialog came up,
    // even one that is not a message box.
    OvTest::ModalDriver driver([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box) {
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            icon = box->icon();
        }
        modal->close();
    });
    edit->trigger();
    QVERIFY(driver.ran());
    // The icon starts as NoIcon, so this fails as well if the dialog was not a message box.
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(title, QStringLiteral("Menu Test"));
    QCOMPARE(text, QObject::tr("The oveditbookmarks executable was not found"));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void tst_OvBookmarkMenu::addBookmarkDirect_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("created");

    // A bookmark is made as soon as there is a title or a URL; only the rows with neither expect
    // none. This is checked for the root and for a submenu, which each add to their own folder.
    const QUrl url(QStringLiteral("https://new.example/page"));
    QTest::newRow("root, title and URL") << QString() << QStringLiteral("Page") << url << true;
    QTest::newRow("root, title only") << QString() << QStringLiteral("Untitled place") << QUrl() << true;
    QTest::newRow("root, URL only") << QString() << QString() << url << true;
    QTest::newRow("root, nothing") << QString() << QString() << QUrl() << false;
    QTest::newRow("submenu, title and URL") << tomAndJerry << QStringLiteral("Page") << url << true;
    QTest::newRow("submenu, nothing") << tomAndJerry << QString() << QUrl() << false;
}

void tst_OvBookmarkMenu::addBookmarkDirect()
{
    QFETCH(QString, folder);
    QFETCH(QString, title);
    QFETCH(QUrl, url);
    QFETCH(bool, created);
    // The owner answers for the current page, and the command asks it for title, URL and icon when
    // it is triggered.
    m_owner->title = title;
    m_owner->url = url;
    m_owner->icon = QStringLiteral("text-html");

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    root.ensureUpToDate();
    QMenu *shown = &menu;
    QString folderAddress;
    if (!folder.isEmpty()) {
        shown = openSubmenu(&menu, folder);
        QVERIFY(shown);
        // Both submenu rows use "Tom&Jerry", whose address in the fixture is /2. The empty address
        // used otherwise stands for the root.
        folderAddress = QStringLiteral("/2");
    }
    OvBookmarkGroup group = m_manager->findByAddress(folderAddress).toGroup();
    QStringList entriesBefore;
    for (OvBookmark bm = group.first(); !bm.isNull(); bm = group.next(bm)) {
        entriesBefore << bm.address();
    }

    // Created after the menus are filled and before the trigger, so it records just the notices
    // that this command causes.
    QSignalSpy changed(m_manager.get(), &OvBookmarkManager::changed);
    // init() has switched the dialog off, so none may appear. If one did, it is closed so that the
    // test fails at the next check instead of hanging.
    OvTest::ModalDriver noDialog([](QWidget *modal) { modal->close(); });
    QAction *add = findEntry(shown, QStringLiteral("cmd:add"));
    QVERIFY(add);
    add->trigger();
    QVERIFY(!noDialog.ran());

    group = m_manager->findByAddress(folderAddress).toGroup();
    QStringList entriesAfter;
    OvBookmark last;
    for (OvBookmark bm = group.first(); !bm.isNull(); bm = group.next(bm)) {
        entriesAfter << bm.address();
        last = bm;
    }
    // Nothing to add must also mean no notice, or menus would be rebuilt for nothing.
    if (!created) {
        QCOMPARE(entriesAfter, entriesBefore);
        QCOMPARE(changed.count(), 0);
        return;
    }
    // With one more entry than before, the last one is the new bookmark, because it is appended at
    // the end of its folder.
    QCOMPARE(entriesAfter.size(), entriesBefore.size() + 1);
    QCOMPARE(last.fullText(), title);
    QCOMPARE(last.url(), url);
    QCOMPARE(last.icon(), QStringLiteral("text-html"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), folderAddress);

    // Saved: a fresh manager on the same file sees the new bookmark.
    OvBookmarkManager reread(m_manager->path());
    QCOMPARE(reread.findByAddress(last.address()).url(), url);

    // The menu of that folder shows it at its next opening, and only that menu was marked.
    QCOMPARE(root.isDirty(), folder.isEmpty());
    Q_EMIT shown->aboutToShow();
    // An untitled bookmark shows its location.
    const QString expectedLine = QLatin1String("bm:") + (title.isEmpty() ? url.toDisplayString() : title);
    const QStringList lines = describe(shown);
    if (folder.isEmpty()) {
        QCOMPARE(lines.constLast(), expectedLine);
    } else {
        // In a submenu the commands come last, so the new entry is the line just before the
        // separator: Alpha, Deep, Beta, Page, "-" puts the separator at 4 and the bookmark at 3.
        QCOMPARE(lines.at(lines.indexOf(QStringLiteral("-")) - 1), expectedLine);
    }
}

void tst_OvBookmarkMenu::addBookmarkThroughDialog_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void tst_OvBookmarkMenu::addBookmarkThroughDialog()
{
    QFETCH(bool, confirm);
    // Turns the dialog on for this test. It is turned off again straight after the trigger, before
    // the first check that could leave the function early.
    setMenuSettings(true, true);
    m_owner->title = QStringLiteral("Offered");
    m_owner->url = QUrl(QStringLiteral("https://offered.example/"));

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    root.ensureUpToDate();
    QMenu *sub = openSubmenu(&menu, tomAndJerry);
    QVERIFY(sub);
    QAction *add = findEntry(sub, QStringLiteral("cmd:add"));
    QVERIFY(add);

    QString shownTitle;
    QString shownUrl;
    bool isBookmarkDialog = false;
    OvTest::ModalDriver driver([&](QWidget *modal) {
        isBookmarkDialog = qobject_cast<OvBookmarkDialog *>(modal) != nullptr;
        QLineEdit *name = OvTest::lineEditFor(modal, QStringLiteral("Name:"));
        QLineEdit *location = OvTest::lineEditFor(modal, QStringLiteral("Location:"));
        // Title and URL are copied only if both fields were found. Otherwise the strings stay
        // empty and the comparisons after the trigger fail, while the dialog is still closed.
        if (name && location) {
            shownTitle = name->text();
            shownUrl = location->text();
            // A name other than the offered one shows that the bookmark takes what the user typed
            // and not what the owner had supplied.
            name->setText(QStringLiteral("Renamed by user"));
        }
        if (confirm) {
            OvTest::pressButton(modal, QDialogButtonBox::Ok);
        } else {
            OvTest::pressButton(modal, QDialogButtonBox::Cancel);
        }
    });
    QSignalSpy changed(m_manager.get(), &OvBookmarkManager::changed);
    add->trigger();
    setMenuSettings(false, true);

    QVERIFY(driver.ran());
    QVERIFY(isBookmarkDialog);
    QCOMPARE(shownTitle, QStringLiteral("Offered"));
    QCOMPARE(shownUrl, QStringLiteral("https://offered.example/"));
    // The submenu's folder was preselected, so the bookmark lands there.
    const OvBookmarkGroup group = m_manager->findByAddress(QStringLiteral("/2")).toGroup();
    OvBookmark last;
    int count = 0;
    for (OvBookmark bm = group.first(); !bm.isNull(); bm = group.next(bm)) {
        last = bm;
        ++count;
    }
    if (confirm) {
        // The folder /2 starts with three entries, Alpha, Deep and Beta, so confirming makes four
        // and cancelling leaves three.
        QCOMPARE(count, 4);
        QCOMPARE(last.fullText(), QStringLiteral("Renamed by user"));
        QCOMPARE(last.url(), QUrl(QStringLiteral("https://offered.example/")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("/2"));
    } else {
        QCOMPARE(count, 3);
        QCOMPARE(changed.count(), 0);
    }
    // The dialog must be gone once the command has returned, whichever button was pressed.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_OvBookmarkMenu::newFolderCommand_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("confirm");

    QTest::newRow("root, confirmed") << QString() << true;
    QTest::newRow("root, cancelled") << QString() << false;
    QTest::newRow("submenu, confirmed") << tomAndJerry << true;
}

void tst_OvBookmarkMenu::newFolderCommand()
{
    QFETCH(QString, folder);
    QFETCH(bool, confirm);

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    root.ensureUpToDate();
    QMenu *shown = &menu;
    const QString folderAddress = folder.isEmpty() ? QString() : QStringLiteral("/2");
    if (!folder.isEmpty()) {
        shown = openSubmenu(&menu, folder);
        QVERIFY(shown);
    }
    QAction *newFolder = findEntry(shown, QLatin1String("cmd:") + newFolderText);
    QVERIFY(newFolder);

    OvTest::ModalDriver driver([&](QWidget *modal) {
        // The name is typed in the cancelled row as well, so that row shows a filled-in name being
        // discarded.
        if (QLineEdit *name = OvTest::lineEditFor(modal, QStringLiteral("Name:"))) {
            name->setText(QStringLiteral("Made from menu"));
        }
        OvTest::pressButton(modal, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });
    QSignalSpy changed(m_manager.get(), &OvBookmarkManager::changed);
    newFolder->trigger();
    QVERIFY(driver.ran());

    const OvBookmarkGroup group = m_manager->findByAddress(folderAddress).toGroup();
    OvBookmark last;
    for (OvBookmark bm = group.first(); !bm.isNull(); bm = group.next(bm)) {
        last = bm;
    }
    if (!confirm) {
        // The cancelled row works on the root, whose last entry in the fixture is "Empty"; a
        // folder made by mistake would stand behind it.
        QCOMPARE(last.fullText(), QStringLiteral("Empty"));
        QCOMPARE(changed.count(), 0);
        return;
    }
    QVERIFY(last.isGroup());
    QCOMPARE(last.fullText(), QStringLiteral("Made from menu"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), folderAddress);
    // The notice has marked this menu, and opening it again rebuilds it with an entry for the new
    // folder.
    Q_EMIT shown->aboutToShow();
    QVERIFY(describe(shown).contains(QStringLiteral("folder:Made from menu")));
}

void tst_OvBookmarkMenu::tabsAsFolderCommand_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void tst_OvBookmarkMenu::tabsAsFolderCommand()
{
    QFETCH(bool, confirm);
    m_owner->tabs = true;
    // Three tabs in a fixed order, one with an icon and two without, so that order, URL and icon
    // can each be traced into the new folder.
    m_owner->tabList = {
        OvBookmarkOwner::FutureBookmark(QStringLiteral("One"), QUrl(QStringLiteral("https://1.example/")),
                                        QStringLiteral("icon-one")),
        OvBookmarkOwner::FutureBookmark(QStringLiteral("Two"), QUrl(QStringLiteral("https://2.example/")), QString()),
        OvBookmarkOwner::FutureBookmark(QStringLiteral("Three"), QUrl(QStringLiteral("https://3.example/")),
                                        QString())};

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    // The action is there without a fill, since the owner's tabs flag was set before the root was
    // constructed.
    QAction *tabs = root.bookmarkTabsAsFolderAction();
    QVERIFY(tabs);
    QCOMPARE(tabs->objectName(), QStringLiteral("add_bookmarks_list"));
    QCOMPARE(tabs->icon().name(), QStringLiteral("bookmark-new-list"));
    QCOMPARE(tabs->toolTip(), QStringLiteral("Add a folder of bookmarks for all open tabs"));
    QCOMPARE(tabs->statusTip(), tabs->toolTip());

    // Starts as true, so the check after the trigger can pass only if the dialog handler ran and
    // found the location hidden or absent.
    bool locationShown = true;
    OvTest::ModalDriver driver([&](QWidget *modal) {
        QLineEdit *name = OvTest::lineEditFor(modal, QStringLiteral("Name:"));
        QLineEdit *location = OvTest::lineEditFor(modal, QStringLiteral("Location:"));
        locationShown = location && location->isVisible();
        if (name) {
            name->setText(QStringLiteral("Session"));
        }
        OvTest::pressButton(modal, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });
    tabs->trigger();
    QVERIFY(driver.ran());
    QVERIFY(!locationShown);

    const OvBookmarkGroup rootGroup = m_manager->root();
    OvBookmark last;
    for (OvBookmark bm = rootGroup.first(); !bm.isNull(); bm = rootGroup.next(bm)) {
        last = bm;
    }
    if (!confirm) {
        // Cancelling must not leave a partly filled folder behind: the fixture's last entry is
        // still the last one.
        QCOMPARE(last.fullText(), QStringLiteral("Empty"));
        return;
    }
    QCOMPARE(last.fullText(), QStringLiteral("Session"));
    const OvBookmarkGroup session = last.toGroup();
    QStringList titles;
    QList<QUrl> urls;
    for (OvBookmark bm = session.first(); !bm.isNull(); bm = session.next(bm)) {
        titles << bm.fullText();
        urls << bm.url();
    }
    // The bookmarks stand in the folder in the order of the tabs.
    QCOMPARE(titles, (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    QCOMPARE(urls.value(2), QUrl(QStringLiteral("https://3.example/")));
    QCOMPARE(session.first().icon(), QStringLiteral("icon-one"));
}

void tst_OvBookmarkMenu::openFolderInTabsCommand()
{
    m_owner->tabs = true;
    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    // Each level has to be filled before the next one can be opened, so root, "Tom&Jerry" and
    // "Deep" follow in this order.
    root.ensureUpToDate();
    QMenu *sub = openSubmenu(&menu, tomAndJerry);
    QVERIFY(sub);
    QMenu *deep = openSubmenu(sub, QStringLiteral("Deep"));
    QVERIFY(deep);

    QAction *open = findEntry(deep, QLatin1String("cmd:") + openTabsText);
    QVERIFY(open);
    QCOMPARE(open->icon().name(), QStringLiteral("tab-new"));
    QCOMPARE(open->statusTip(), QStringLiteral("Open all bookmarks in this folder as a new tab"));
    // The inner folder is triggered first and the outer one second. The owner's record must show
    // the same order, which proves that each command hands over the folder of its own menu.
    open->trigger();
    findEntry(sub, QLatin1String("cmd:") + openTabsText)->trigger();
    QCOMPARE(m_owner->openedFolders, (QStringList{QStringLiteral("/2/1"), QStringLiteral("/2")}));
}

void tst_OvBookmarkMenu::rightClick_data()
{
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("address");

    // An empty address in a row means that a right click there must not open a context menu:
    // separators and commands stand for no bookmark.
    QTest::newRow("bookmark") << QString() << QStringLiteral("bm:R&&D") << QStringLiteral("/0");
    QTest::newRow("folder") << QString() << QLatin1String("folder:") + tomAndJerry << QStringLiteral("/2");
    // The first "-" in the root is the divider behind the commands.
    QTest::newRow("separator") << QString() << QStringLiteral("-") << QString();
    QTest::newRow("command") << QString() << QStringLiteral("cmd:add") << QString();
    QTest::newRow("bookmark in a submenu") << tomAndJerry << QStringLiteral("bm:Beta") << QStringLiteral("/2/2");
    QTest::newRow("folder in a submenu") << tomAndJerry << QStringLiteral("folder:Deep") << QStringLiteral("/2/1");
}

void tst_OvBookmarkMenu::rightClick()
{
    QFETCH(QString, submenu);
    QFETCH(QString, entry);
    QFETCH(QString, address);

    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    QCOMPARE(menu.contextMenuPolicy(), Qt::CustomContextMenu);
    menu.popup(QPoint(10, 10));
    // Positions of actions are read further down, so the menu has to be laid out and on the screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QMenu *clicked = &menu;
    if (!submenu.isEmpty()) {
        auto *folder = qobject_cast<OvBookmarkActionMenu *>(findEntry(&menu, QLatin1String("folder:") + submenu));
        QVERIFY(folder);
        clicked = folder->menu();
        // popup() emits aboutToShow() and so fills the submenu; no separate openSubmenu() is
        // needed. It is placed to the right, away from the root's left edge.
        clicked->popup(QPoint(200, 10));
        QVERIFY(QTest::qWaitForWindowExposed(clicked));
    }
    QCOMPARE(clicked->contextMenuPolicy(), Qt::CustomContextMenu);
    QAction *action = findEntry(clicked, entry);
    QVERIFY(action);
    const QPoint pos = clicked->actionGeometry(action).center();
    // Makes sure that the position really hits the wanted entry, so a missing context menu cannot
    // be blamed on a click beside it.
    QCOMPARE(clicked->actionAt(pos), action);
    // Remembers the topmost popup, so that "nothing opened" can be checked as "still the same
    // one".
    QWidget *popupBefore = QApplication::activePopupWidget();

    if (submenu.isEmpty()) {
        // Calls the slot by its name through the meta-object; the call returns false if there is
        // no such slot. For submenus the signal is emitted instead, which also tests that it is
        // connected.
        QVERIFY(QMetaObject::invokeMethod(&root, "slotCustomContextMenu", Q_ARG(QPoint, pos)));
    } else {
        // The right-click signal of the submenu's own QMenu.
        Q_EMIT clicked->customContextMenuRequested(pos);
    }

    QPointer<OvBookmarkContextMenu> context = qobject_cast<OvBookmarkContextMenu *>(QApplication::activePopupWidget());
    if (address.isEmpty()) {
        QCOMPARE(QApplication::activePopupWidget(), popupBefore);
        const auto topLevels = QApplication::topLevelWidgets();
        // An unchanged active popup does not rule out a context menu that was created and never
        // shown, so the top-level widgets are searched too.
        QVERIFY(std::none_of(topLevels.begin(), topLevels.end(),
                             [](QWidget *w) { return qobject_cast<OvBookmarkContextMenu *>(w) != nullptr; }));
    } else {
        QVERIFY(context);
        QCOMPARE(context->bookmark().address(), address);
        QCOMPARE(context->manager(), m_manager.get());
        QCOMPARE(context->owner(), static_cast<OvBookmarkOwner *>(m_owner.get()));
        QVERIFY(context->testAttribute(Qt::WA_DeleteOnClose));
        // Without a parent nobody else deletes the context menu, so it depends on WA_DeleteOnClose
        // to be freed.
        QVERIFY(!context->parentWidget());
        QCOMPARE(context->pos(), clicked->mapToGlobal(pos));
        context->close();
        // A widget with that attribute is deleted later, from the event loop, so the test has to
        // wait and cannot check directly after close().
        QTRY_VERIFY(context.isNull());
    }
    menu.hide();
}

void tst_OvBookmarkMenu::rightClickOffBySetting()
{
    // Has to come before the menu is constructed, since the context menu policy is chosen then.
    setMenuSettings(false, false);
    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    QCOMPARE(menu.contextMenuPolicy(), Qt::DefaultContextMenu);
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto *folder = qobject_cast<OvBookmarkActionMenu *>(findEntry(&menu, QLatin1String("folder:") + tomAndJerry));
    QVERIFY(folder);
    QMenu *sub = folder->menu();
    // The setting must reach the submenus as well, not just the root.
    QCOMPARE(sub->contextMenuPolicy(), Qt::DefaultContextMenu);

    QAction *action = findEntry(&menu, QStringLiteral("bm:R&&D"));
    QVERIFY(action);
    // With this policy Qt would not send the signal itself. Emitting it by hand shows that nothing
    // acts on it: the root menu is still the active popup.
    Q_EMIT menu.customContextMenuRequested(menu.actionGeometry(action).center());
    QCOMPARE(QApplication::activePopupWidget(), &menu);
    menu.hide();
    setMenuSettings(false, true);
}

void tst_OvBookmarkMenu::rightClickOnFolderWithOpenSubmenu()
{
    QMenu menu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &menu);
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QAction *folder = findEntry(&menu, QLatin1String("folder:") + tomAndJerry);
    QVERIFY(folder);
    // Hovering the entry opens its submenu, which then takes every click.
    menu.setActiveAction(folder);
    QTRY_VERIFY(folder->menu()->isVisible());
    // Confirms the starting point: the submenu is the active popup, so Qt sends mouse events to it
    // although the click lands on the root menu.
    QCOMPARE(QApplication::activePopupWidget(), folder->menu());

    // A right click on the folder entry, delivered through the window system
    // the way a real one arrives.
    const QPoint pos = menu.actionGeometry(folder).center();
    // Sent to the root menu's window at the folder entry. The context menu must be that of the
    // folder, /2, and not of an entry in the open submenu.
    QTest::mousePress(menu.windowHandle(), Qt::RightButton, Qt::NoModifier, pos);
    auto *context = qobject_cast<OvBookmarkContextMenu *>(QApplication::activePopupWidget());
    QVERIFY(context);
    QCOMPARE(context->bookmark().address(), QStringLiteral("/2"));
    // The press needs its release, or Qt would go on treating the right button as held down in the
    // tests that follow.
    QTest::mouseRelease(menu.windowHandle(), Qt::RightButton, Qt::NoModifier, pos);
    context->close();
    menu.hide();
}

void tst_OvBookmarkMenu::bigFolder_data()
{
    QTest::addColumn<bool>("inRoot");
    QTest::addColumn<int>("extra"); // entries beyond one page; -1 is one short of a page

    QTest::newRow("root, one short of a page") << true << -1;
    QTest::newRow("root, exactly a page") << true << 0;
    QTest::newRow("root, one more") << true << 1;
    // Far more than one further page whatever the page size, so the chain of "more" menus is
    // followed through several links.
    QTest::newRow("submenu, several pages") << false << 450;
}

void tst_OvBookmarkMenu::bigFolder()
{
    QFETCH(bool, inRoot);
    QFETCH(int, extra);

    QMenu probe;
    // The number of entries that fit on a page is asked of a temporary menu, because it is not a
    // constant the test could know. The temporary is gone at the end of the statement.
    const int page = OvBookmarkMenu(m_manager.get(), m_owner.get(), &probe, QString()).maximumEntries();
    // Limits the page size to a range in which the rows make sense: with at least 5, even the row
    // that is one short still has 4 entries to show.
    QVERIFY(page >= 5);
    QVERIFY(page <= 60);
    const int count = page + extra;
    QByteArray xbel = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n";
    if (!inRoot)
        xbel += "<folder><title>Big</title>\n";
    // The titles are the numbers from 0 to count - 1, so each page can be checked for gaps and
    // repeats by its first title.
    for (int i = 0; i < count; ++i)
        xbel += "<bookmark href=\"https://n.example/" + QByteArray::number(i) + "\"><title>" + QByteArray::number(i)
            + "</title></bookmark>\n";
    xbel += inRoot ? "</xbel>\n" : "</folder></xbel>\n";
    makeManager(xbel.constData());

    QMenu rootMenu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &rootMenu);
    root.ensureUpToDate();
    QMenu *shown = &rootMenu;
    if (!inRoot) {
        shown = openSubmenu(&rootMenu, QStringLiteral("Big"));
        QVERIFY(shown);
    }

    const QRect screen = rootMenu.screen()->availableGeometry();
    int seen = 0;
    int pages = 0;
    // Walks from page to page through the "more" entries until a page has none. Each page is
    // filled only when the loop gets to it.
    for (;;) {
        ++pages;
        QStringList numbers;
        QAction *more = nullptr;
        const auto actions = shown->actions();
        for (QAction *action : actions) {
            if (qobject_cast<OvBookmarkAction *>(action))
                numbers << action->text();
            else if (action->objectName() == QLatin1String("more_bookmarks"))
                more = action;
        }
        QVERIFY(numbers.size() <= page);
        // The first number must equal the number of entries already seen: with pages of 30 the
        // second page starts at "30". A skipped or repeated entry shifts this.
        QCOMPARE(numbers.constFirst(), QString::number(seen));
        seen += numbers.size();
        // Commands stand on the first page only.
        const bool hasCommands = findEntry(shown, QStringLiteral("cmd:add")) != nullptr;
        QCOMPARE(hasCommands, pages == 1);
        const QSize size = shown->sizeHint();
        // The purpose of paging: the whole menu, commands and the "more" entry included, must fit
        // on the screen. The message gives the size found.
        QVERIFY2(size.height() <= screen.height() && size.width() <= screen.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        if (!more)
            break;
        // Nothing is made for the rest until it is opened.
        QVERIFY(more->menu()->actions().isEmpty());
        Q_EMIT more->menu()->aboutToShow();
        shown = more->menu();
    }
    QCOMPARE(seen, count);
    // Division rounded up. With pages of 30, 29 and 30 entries need one page and 31 need two: (31
    // + 29) / 30 = 2.
    QCOMPARE(pages, (count + page - 1) / page);
}

void tst_OvBookmarkMenu::bigFolderAfterChange_data()
{
    QTest::addColumn<int>("removed"); // from the front of the folder
    QTest::addColumn<bool>("morePages");

    // There are seven entries more than a page holds. Removing one leaves six for the second page;
    // removing eight leaves one less than a page, so the second page must disappear.
    QTest::newRow("one removed in front") << 1 << true;
    QTest::newRow("left with one page") << 8 << false;
}

void tst_OvBookmarkMenu::bigFolderAfterChange()
{
    QFETCH(int, removed);
    QFETCH(bool, morePages);

    QMenu probe;
    const int page = OvBookmarkMenu(m_manager.get(), m_owner.get(), &probe, QString()).maximumEntries();
    const int count = page + 7;
    QByteArray xbel = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n";
    for (int i = 0; i < count; ++i)
        xbel += "<bookmark href=\"https://n.example/" + QByteArray::number(i) + "\"><title>" + QByteArray::number(i)
            + "</title></bookmark>\n";
    xbel += "</xbel>\n";
    makeManager(xbel.constData());

    // Collects the texts of the bookmark entries alone, leaving out commands, separators and the
    // "more" entry.
    const auto numbers = [](const QMenu *menu) {
        QStringList found;
        const auto actions = menu->actions();
        for (QAction *action : actions) {
            if (qobject_cast<OvBookmarkAction *>(action))
                found << action->text();
        }
        return found;
    };
    QMenu rootMenu;
    OvBookmarkMenu root(m_manager.get(), m_owner.get(), &rootMenu);
    root.ensureUpToDate();
    QVERIFY(root.moreBookmarksAction());
    QMenu *rest = root.moreBookmarksAction()->menu();
    // The rest is opened before the change, so that old entries exist which must not turn up again
    // afterwards.
    Q_EMIT rest->aboutToShow();
    QCOMPARE(numbers(rest).value(0), QString::number(page));

    OvBookmarkGroup folder = m_manager->root();
    // The first entry is asked for anew in each round, since the former one has just been deleted.
    for (int i = 0; i < removed; ++i)
        folder.deleteBookmark(folder.first());
    // Deleting alone tells the menus nothing; this notice marks the root so that the next call
    // rebuilds it.
    m_manager->emitChanged(folder);
    root.ensureUpToDate();

    // The titles keep their numbers, so after removing one entry the first title is "1".
    QCOMPARE(numbers(&rootMenu).value(0), QString::number(removed));
    // The first page is filled up again from the entries behind it. With eight removed, page + 7 -
    // 8 entries are left, and all of them are on this page.
    QCOMPARE(numbers(&rootMenu).size(), morePages ? page : count - removed);
    QCOMPARE(root.moreBookmarksAction() != nullptr, morePages);
    if (!morePages)
        return;
    // The rest shows nothing of before, and what follows the first page once opened.
    rest = root.moreBookmarksAction()->menu();
    QVERIFY(rest->actions().isEmpty());
    Q_EMIT rest->aboutToShow();
    const QStringList later = numbers(rest);
    // Continues right after the first page: with pages of 30 and one entry removed, that page
    // shows 1 to 30 and the rest starts at 31, with 37 - 1 - 30 = 6 entries.
    QCOMPARE(later.value(0), QString::number(removed + page));
    QCOMPARE(later.size(), count - removed - page);
}

QTEST_MAIN(tst_OvBookmarkMenu)

#include "tst_ovbookmarkmenu.moc"
