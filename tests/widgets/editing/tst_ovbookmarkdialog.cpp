// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modaldriver.h"
#include "testbookmarks.h"
#include "testdialogs.h"
#include "testicontheme.h"

#include <OvBookmark>
#include <OvBookmarkDialog>
#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvBookmarkOwner>

#include <QDialogButtonBox>
#include <QDomElement>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace
{

// Has to equal the title in folders.xbel letter for letter, since it serves to find the folder in
// the tree and in the collection. newFolderButton() also relies on it being long enough to be
// shortened.
const QString longTitle = QStringLiteral("A folder whose title runs far beyond the display limit");

// What the user sees in the dialog while it runs.
struct Seen {
    // Filled by look() from inside a driver callback. The Shown flags are kept apart from the
    // texts because a field can exist in the dialog and still be hidden.
    QString windowTitle;
    QString okText;
    QString okIcon;
    bool newFolderButton = false;
    QString newFolderIcon;
    bool nameShown = false;
    bool locationShown = false;
    bool commentShown = false;
    bool treeShown = false;
    QString name;
    QString location;
    QString comment;
    // Title of the tree's current item, or empty when there is none. Current and selected are
    // separate states in Qt's item views, hence the flag that follows.
    QString currentItem;
    bool currentSelected = false;
    // One line per tree item, indented by two spaces per level, so nesting and order can be
    // compared as plain text. treeIcons runs parallel to it: the same index means the same item.
    QStringList tree;
    QStringList treeIcons;
};

// Matches the raw button text, in which & marks the shortcut key. Visibility is not looked at, so
// null means that the dialog does not contain the button at all.
QPushButton *newFolderButtonOf(QWidget *dialog)
{
    const auto buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == QLatin1String("&New Folder...")) {
            return b;
        }
    }
    return nullptr;
}

// Writes an item before its children, which keeps the order of the tree from top to bottom.
// "Projects" at depth 2 becomes four spaces and the title. An item that is not expanded gets a
// suffix, so a comparison with plain titles also proves that the tree is open.
void treeLines(QTreeWidgetItem *item, int depth, QStringList &out, QStringList &icons)
{
    out << QString(depth * 2, QLatin1Char(' ')) + item->text(0)
            + (item->isExpanded() ? QString() : QStringLiteral(" (closed)"));
    icons << item->icon(0).name();
    for (int i = 0; i < item->childCount(); ++i) {
        treeLines(item->child(i), depth + 1, out, icons);
    }
}

// Must run while the dialog is open, because isVisible() is false for fields of a closed one.
// Parts that a mode of the dialog lacks are skipped and leave the defaults in place, so one
// function serves the adding, editing and selecting modes alike.
Seen look(QWidget *dialog)
{
    Seen seen;
    seen.windowTitle = dialog->windowTitle();
    if (auto *box = dialog->findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok)) {
            seen.okText = ok->text();
            seen.okIcon = ok->icon().name();
        }
    }
    if (QPushButton *newFolder = newFolderButtonOf(dialog)) {
        seen.newFolderButton = true;
        seen.newFolderIcon = newFolder->icon().name();
    }
    // A missing field gives null here, and the lines that follow turn that into "not shown" with
    // an empty text, so an absent and a hidden field both count as not shown.
    QLineEdit *name = OvTest::lineEditFor(dialog, QStringLiteral("Name:"));
    QLineEdit *location = OvTest::lineEditFor(dialog, QStringLiteral("Location:"));
    QLineEdit *comment = OvTest::lineEditFor(dialog, QStringLiteral("Comment:"));
    seen.nameShown = name && name->isVisible();
    seen.locationShown = location && location->isVisible();
    seen.commentShown = comment && comment->isVisible();
    seen.name = name ? name->text() : QString();
    seen.location = location ? location->text() : QString();
    seen.comment = comment ? comment->text() : QString();
    if (auto *tree = dialog->findChild<QTreeWidget *>()) {
        seen.treeShown = tree->isVisible();
        if (QTreeWidgetItem *current = tree->currentItem()) {
            seen.currentItem = current->text(0);
            seen.currentSelected = current->isSelected();
        }
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            treeLines(tree->topLevelItem(i), 0, seen.tree, seen.treeIcons);
        }
    }
    return seen;
}

// Selects the old content and deletes it before typing, so the text replaces what the dialog
// offered. An empty text leaves the field empty. Real key events are used so that the field reacts
// as it does to a user.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Clicks the tree item titled @p text; returns whether it became current.
bool pickFolder(QWidget *dialog, const QString &text)
{
    auto *tree = dialog->findChild<QTreeWidget *>();
    // The search goes through all levels and compares the whole title. If several folders share a
    // title, the first match is the one clicked.
    const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty()) {
        return false;
    }
    // The item has to be in view before the click, since its rectangle is given in viewport
    // coordinates and could lie outside the visible part. The click goes to the viewport because
    // that is the widget which receives mouse events in an item view.
    tree->scrollToItem(items.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(items.first()).center());
    return tree->currentItem() == items.first();
}

// Walks the folder to its end, since new entries are expected there. An empty folder gives a null
// bookmark.
OvBookmark lastEntry(const OvBookmarkGroup &folder)
{
    OvBookmark last;
    for (OvBookmark bk = folder.first(); !bk.isNull(); bk = folder.next(bk)) {
        last = bk;
    }
    return last;
}

} // namespace

// The tests share one pattern: copy a fixture, queue a ModalDriver callback, call a method of the
// dialog that blocks until the callback closes it, then compare the snapshot, the returned
// bookmark, the signals and the reread file. The driver must exist before the blocking call.
class tst_OvBookmarkDialog : public QObject
{
    Q_OBJECT

private:
    QString writeFile(const QString &fixture);
    // Replaced for each test run by init() and removed by cleanup(), so writeFile() can be used
    // only in between.
    QTemporaryDir *m_dir = nullptr;
    // Outlives the single tests, because the icon theme inside it is installed once for the whole
    // run.
    QTemporaryDir m_iconDir;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void addBookmark_data();
    void addBookmark();
    void addBookmarks_data();
    void addBookmarks();
    void editBookmark_data();
    void editBookmark();
    void selectFolder_data();
    void selectFolder();
    void createNewFolder_data();
    void createNewFolder();
    void newFolderButton_data();
    void newFolderButton();
    void folderTreeFill_data();
    void folderTreeFill();
    void folderWithoutItemKeepsRootCurrent();
};

// A writable copy of one of the fixture collections.
QString tst_OvBookmarkDialog::writeFile(const QString &fixture)
{
    const QString path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
    // QFile::copy() refuses to overwrite an existing file, so an earlier copy is removed first. If
    // the copy fails the result is an empty string, which the tests check before they open a
    // manager.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(EDITING_DATA_DIR "/") + fixture, path)) {
        return QString();
    }
    // The copy takes over the permissions of the fixture, which may be read-only; the dialog has
    // to be able to save here.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

void tst_OvBookmarkDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_iconDir.isValid());
    // These names cover the icons that are looked up on the dialog's buttons and tree items. Names
    // such as "page-icon" are missing because the tests compare them as stored strings and do not
    // read them from a widget.
    QVERIFY(OvTest::installIconTheme(m_iconDir.path(),
                                     {QStringLiteral("bookmark-new"), QStringLiteral("folder-new"),
                                      QStringLiteral("bookmarks"), QStringLiteral("folder-bookmarks"),
                                      QStringLiteral("games-config")}));
}

void tst_OvBookmarkDialog::init()
{
    // Only the directory is made here. The collection is copied by the tests themselves, since
    // folderTreeFill() uses a different fixture for each row.
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void tst_OvBookmarkDialog::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

// Null and empty strings mean different things in this table. QString() as typedName leaves the
// offered title alone, while "" clears the field. For the folder column "" is the address of the
// root.
void tst_OvBookmarkDialog::addBookmark_data()
{
    QTest::addColumn<bool>("nullParent");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("shownCurrent");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("typedName"); // null: keep the offered title
    QTest::addColumn<QString>("typedLocation"); // null: keep the offered URL
    QTest::addColumn<QString>("typedComment");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("url");

    QTest::newRow("null parent, untouched")
        << true << QString() << "Bookmarks" << QString() << QString() << QString() << QString() << true << ""
        << "Page Title"
        << "https://page.example/";
    // The parent is just the folder offered at first; the one picked in the tree wins. "Work" is
    // current at the start, "Deep" is clicked, and the bookmark must end up in /1/1/0.
    QTest::newRow("parent offered, other folder picked") << false << "/1"
                                                         << "Work"
                                                         << "Deep" << QString() << "https://typed.example/x?y=1"
                                                         << "read later" << true << "/1/1/0"
                                                         << "Page Title"
                                                         << "https://typed.example/x?y=1";
    // The cleared name is not stored as it is: the dialog puts "New Bookmark" in its place. The
    // parent /3 is left untouched and receives the entry.
    QTest::newRow("empty name gets the default")
        << false << "/3"
        << "Fun & Games" << QString() << "" << QString() << QString() << true << "/3"
        << "New Bookmark"
        << "https://page.example/";
    // The entry at /0 is not a folder and has no item in the tree, so the root is offered and used
    // instead.
    QTest::newRow("bookmark as parent falls back to root")
        << false << "/0"
        << "Bookmarks" << QString() << QString() << QString() << QString() << true << ""
        << "Page Title"
        << "https://page.example/";
    // Folder and name are changed before the dialog is cancelled, to show that none of it is kept.
    // The last three columns are not read in this case.
    QTest::newRow("cancelled") << false << "/1"
                               << "Work"
                               << "Deep"
                               << "Changed" << QString() << "x" << false << QString() << QString() << QString();
}

void tst_OvBookmarkDialog::addBookmark()
{
    QFETCH(bool, nullParent);
    QFETCH(QString, parent);
    QFETCH(QString, shownCurrent);
    QFETCH(QString, pick);
    QFETCH(QString, typedName);
    QFETCH(QString, typedLocation);
    QFETCH(QString, typedComment);
    QFETCH(bool, confirm);
    QFETCH(QString, folder);
    QFETCH(QString, title);
    QFETCH(QString, url);

    const QString path = writeFile(QStringLiteral("folders.xbel"));
    QVERIFY(!path.isEmpty());
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The raw bytes are kept for the cancelled row, which demands that the file stay identical and
    // not merely hold equal bookmarks. The file object is closed here so that it can be opened
    // again for that comparison.
    const QByteArray before = original.readAll();
    original.close();

    OvBookmarkManager manager(path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    const OvBookmark parentBookmark = nullParent ? OvBookmark() : manager.findByAddress(parent);

    Seen seen;
    // Starts as true so that rows without a pick pass the later check; just a click that misses
    // its folder sets it to false.
    bool picked = true;
    QString nameAfter;
    OvTest::ModalDriver driver([&](QWidget *dialog) {
        // The snapshot comes first, because the picks and typing below change the very fields
        // whose initial state is to be checked.
        seen = look(dialog);
        if (!pick.isEmpty()) {
            picked = pickFolder(dialog, pick);
        }
        if (!typedName.isNull()) {
            typeInto(OvTest::lineEditFor(dialog, QStringLiteral("Name:")), typedName);
        }
        if (!typedLocation.isNull()) {
            typeInto(OvTest::lineEditFor(dialog, QStringLiteral("Location:")), typedLocation);
        }
        if (!typedComment.isNull()) {
            typeInto(OvTest::lineEditFor(dialog, QStringLiteral("Comment:")), typedComment);
        }
        OvTest::pressButton(dialog, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        // Read after the button was pressed. The dialog lives on the stack of the test, so its
        // fields still exist, and by now an empty name has been replaced by the default.
        nameAfter = OvTest::lineEditFor(dialog, QStringLiteral("Name:"))->text();
    });

    OvBookmarkDialog dialog(&manager);
    const OvBookmark result
        = dialog.addBookmark(QStringLiteral("Page Title"), QUrl(QStringLiteral("https://page.example/")),
                             QStringLiteral("page-icon"), parentBookmark);
    QVERIFY(driver.ran());
    QVERIFY(!driver.timedOut());
    QVERIFY(picked);

    QCOMPARE(seen.windowTitle, QStringLiteral("Add Bookmark"));
    QCOMPARE(seen.okText, QStringLiteral("Add"));
    QCOMPARE(seen.okIcon, QStringLiteral("bookmark-new"));
    QVERIFY(seen.newFolderButton);
    QCOMPARE(seen.newFolderIcon, QStringLiteral("folder-new"));
    QVERIFY(seen.nameShown);
    QVERIFY(seen.locationShown);
    QVERIFY(seen.commentShown);
    QVERIFY(seen.treeShown);
    QCOMPARE(seen.name, QStringLiteral("Page Title"));
    QCOMPARE(seen.location, QStringLiteral("https://page.example/"));
    QCOMPARE(seen.comment, QString());
    QCOMPARE(seen.currentItem, shownCurrent);

    if (!confirm) {
        // A cancelled dialog returns a null bookmark, sends no signal and leaves the file as it
        // was.
        QVERIFY(result.isNull());
        QCOMPARE(spy.count(), 0);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before);
        return;
    }

    QVERIFY(!result.isNull());
    // The default title must appear in the field as well as in the bookmark, so what the user last
    // saw agrees with what was stored.
    QCOMPARE(nameAfter, title);
    QCOMPARE(result.fullText(), title);
    QCOMPARE(result.url(), QUrl(url));
    QCOMPARE(result.description(), typedComment.isNull() ? QString() : typedComment);
    QCOMPARE(result.icon(), QStringLiteral("page-icon"));
    QCOMPARE(result.parentGroup().address(), folder);
    // One signal is expected, and it names the folder that received the bookmark, not the bookmark
    // itself.
    QCOMPARE(OvTest::changedAddresses(spy), QStringList{folder});

    // The file holds it as the last entry of the folder.
    OvBookmarkManager reread(path);
    const OvBookmark stored = lastEntry(reread.findByAddress(folder).toGroup());
    QCOMPARE(stored.fullText(), title);
    QCOMPARE(stored.url(), QUrl(url));
    // Equal addresses show that the returned bookmark sits at the same place in memory as in the
    // saved file.
    QCOMPARE(stored.address(), result.address());
}

// A null parent stands for "none given" and an empty one would be the root's address. The expected
// place is described by folderParent, the group in which the new folder is made, and not by the
// folder's own address.
void tst_OvBookmarkDialog::addBookmarks_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent"); // null: no parent given
    QTest::addColumn<QString>("shownCurrent");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("typedComment");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("folderTitle");
    QTest::addColumn<QString>("folderParent");

    QTest::newRow("three tabs into the root")
        << 3 << "Session" << QString() << "Bookmarks" << QString() << "from tabs" << true << "Session"
        << "";
    // An empty list still makes a folder, and the empty name turns into "New Folder". The new
    // folder then has no bookmarks, which the count of 0 checks below.
    QTest::newRow("empty list and name") << 0 << ""
                                         << "/1"
                                         << "Work" << QString() << QString() << true << "New Folder"
                                         << "/1";
    QTest::newRow("other folder picked") << 3 << "Session"
                                         << "/3"
                                         << "Fun & Games"
                                         << "Projects" << QString() << true << "Session"
                                         << "/1/1";
    QTest::newRow("cancelled") << 3 << "Session"
                               << "/1"
                               << "Work" << QString() << "x" << false << QString() << QString();
}

void tst_OvBookmarkDialog::addBookmarks()
{
    QFETCH(int, count);
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, shownCurrent);
    QFETCH(QString, pick);
    QFETCH(QString, typedComment);
    QFETCH(bool, confirm);
    QFETCH(QString, folderTitle);
    QFETCH(QString, folderParent);

    QList<OvBookmarkOwner::FutureBookmark> tabs;
    for (int i = 0; i < count; ++i) {
        tabs << OvBookmarkOwner::FutureBookmark(QStringLiteral("Tab %1").arg(i),
                                                QUrl(QStringLiteral("https://tab%1.example/").arg(i)),
                                                QStringLiteral("tab-icon-%1").arg(i));
    }

    const QString path = writeFile(QStringLiteral("folders.xbel"));
    QVERIFY(!path.isEmpty());
    OvBookmarkManager manager(path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    const OvBookmarkGroup parentGroup = parent.isNull() ? OvBookmarkGroup() : manager.findByAddress(parent).toGroup();

    Seen seen;
    bool picked = true;
    OvTest::ModalDriver driver([&](QWidget *dialog) {
        seen = look(dialog);
        if (!pick.isEmpty()) {
            picked = pickFolder(dialog, pick);
        }
        if (!typedComment.isNull()) {
            typeInto(OvTest::lineEditFor(dialog, QStringLiteral("Comment:")), typedComment);
        }
        OvTest::pressButton(dialog, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });

    OvBookmarkDialog dialog(&manager);
    const OvBookmarkGroup result = dialog.addBookmarks(tabs, name, parentGroup);
    QVERIFY(driver.ran());
    QVERIFY(picked);

    QCOMPARE(seen.windowTitle, QStringLiteral("Add Bookmarks"));
    QCOMPARE(seen.okText, QStringLiteral("Add"));
    QVERIFY(seen.newFolderButton);
    QVERIFY(seen.nameShown);
    // A list of pages has no single address, so the location field is hidden in this mode while
    // name, comment and tree are there.
    QVERIFY(!seen.locationShown);
    QVERIFY(seen.commentShown);
    QVERIFY(seen.treeShown);
    QCOMPARE(seen.name, name);
    QCOMPARE(seen.currentItem, shownCurrent);

    if (!confirm) {
        QVERIFY(result.isNull());
        QCOMPARE(spy.count(), 0);
        return;
    }

    QVERIFY(!result.isNull());
    QVERIFY(result.isGroup());
    // The whole batch is announced once, for the parent of the new folder. A signal for each
    // bookmark, or one for the new folder itself, would make the list longer and fail.
    QCOMPARE(OvTest::changedAddresses(spy), QStringList{folderParent});

    OvBookmarkManager reread(path);
    const OvBookmarkGroup stored = lastEntry(reread.findByAddress(folderParent).toGroup()).toGroup();
    QVERIFY(stored.isGroup());
    QCOMPARE(stored.fullText(), folderTitle);
    QCOMPARE(stored.description(), typedComment.isNull() ? QString() : typedComment);
    QCOMPARE(stored.address(), result.address());
    int i = 0;
    for (OvBookmark bk = stored.first(); !bk.isNull(); bk = stored.next(bk), ++i) {
        // Checked before at(i), which must not be called past the end of the list. It catches
        // surplus entries, and the comparison after the loop catches missing ones.
        QVERIFY(i < count);
        QCOMPARE(bk.fullText(), tabs.at(i).title());
        QCOMPARE(bk.url(), tabs.at(i).url());
        QCOMPARE(bk.icon(), tabs.at(i).icon());
    }
    QCOMPARE(i, count);

    // The folder's own title and description come ahead of its entries in the file.
    QStringList tags;
    // Looks at the XML directly, because first() and next() report bookmarks and would not show
    // where title and description stand.
    for (QDomElement e = stored.internalElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        tags << e.tagName();
    }
    // A desc element is expected even in rows without a comment. Three tabs give title, desc and
    // three times bookmark; an empty list gives just title and desc.
    QStringList expectedTags{QStringLiteral("title"), QStringLiteral("desc")};
    for (int n = 0; n < count; ++n) {
        expectedTags << QStringLiteral("bookmark");
    }
    QCOMPARE(tags, expectedTags);
}

// newLocation is null for folders, because they have no location field to type into. The announced
// column is the parent of the edited entry: /1 for /1/0, the root for /3, and /1/1 for /1/1/0.
void tst_OvBookmarkDialog::editBookmark_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("newLocation");
    QTest::addColumn<QString>("newComment");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("locationShown");
    QTest::addColumn<QString>("shownLocation");
    QTest::addColumn<QString>("shownComment");
    QTest::addColumn<QString>("announced");

    QTest::newRow("bookmark") << "/1/0"
                              << "Renamed"
                              << "https://renamed.example/"
                              << "note" << true << true << "https://w1.example/"
                              << ""
                              << "/1";
    QTest::newRow("folder") << "/3"
                            << "Games" << QString() << "play" << true << false << ""
                            << "spare time"
                            << "";
    // The empty comment is typed as well, so this row covers a field that is cleared and stays
    // empty, two levels below the root's own entries.
    QTest::newRow("nested folder") << "/1/1/0"
                                   << "Deeper" << QString() << "" << true << false << ""
                                   << ""
                                   << "/1/1";
    QTest::newRow("bookmark cancelled") << "/1/0"
                                        << "Renamed"
                                        << "https://renamed.example/"
                                        << "note" << false << true << "https://w1.example/"
                                        << "" << QString();
    QTest::newRow("folder cancelled") << "/3"
                                      << "Games" << QString() << "play" << false << false << ""
                                      << "spare time" << QString();
}

void tst_OvBookmarkDialog::editBookmark()
{
    QFETCH(QString, address);
    QFETCH(QString, newName);
    QFETCH(QString, newLocation);
    QFETCH(QString, newComment);
    QFETCH(bool, confirm);
    QFETCH(bool, locationShown);
    QFETCH(QString, shownLocation);
    QFETCH(QString, shownComment);
    QFETCH(QString, announced);

    const QString path = writeFile(QStringLiteral("folders.xbel"));
    QVERIFY(!path.isEmpty());
    OvBookmarkManager manager(path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    const OvBookmark target = manager.findByAddress(address);
    QVERIFY(!target.isNull());
    // The old values are copied out now because target stays tied to the entry in the collection
    // and would show the new ones after an edit.
    const QString oldName = target.fullText();
    const QUrl oldUrl = target.url();
    const QString oldComment = target.description();

    Seen seen;
    OvTest::ModalDriver driver([&](QWidget *dialog) {
        seen = look(dialog);
        typeInto(OvTest::lineEditFor(dialog, QStringLiteral("Name:")), newName);
        if (!newLocation.isNull()) {
            typeInto(OvTest::lineEditFor(dialog, QStringLiteral("Location:")), newLocation);
        }
        typeInto(OvTest::lineEditFor(dialog, QStringLiteral("Comment:")), newComment);
        OvTest::pressButton(dialog, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });

    OvBookmarkDialog dialog(&manager);
    const OvBookmark result = dialog.editBookmark(target);
    QVERIFY(driver.ran());

    QCOMPARE(seen.windowTitle, QStringLiteral("Bookmark Properties"));
    QCOMPARE(seen.okText, QStringLiteral("Update"));
    // Editing changes an entry where it stands, so neither the tree nor the button for new folders
    // is part of this mode.
    QVERIFY(!seen.newFolderButton);
    QVERIFY(seen.nameShown);
    QCOMPARE(seen.locationShown, locationShown);
    QVERIFY(seen.commentShown);
    QVERIFY(!seen.treeShown);
    QCOMPARE(seen.name, oldName);
    QCOMPARE(seen.location, shownLocation);
    QCOMPARE(seen.comment, shownComment);

    OvBookmarkManager reread(path);
    const OvBookmark stored = reread.findByAddress(address);
    if (!confirm) {
        QVERIFY(result.isNull());
        QCOMPARE(spy.count(), 0);
        // The bookmark held by the test is checked as well as the file: a cancelled dialog must
        // not leave edits in memory that a later save would write out.
        QCOMPARE(target.fullText(), oldName);
        QCOMPARE(target.url(), oldUrl);
        QCOMPARE(target.description(), oldComment);
        QCOMPARE(stored.fullText(), oldName);
        return;
    }

    // The entry is edited in place and returned, not replaced by a new one, so bookmarks held
    // elsewhere keep referring to it.
    QVERIFY(result == target);
    QCOMPARE(OvTest::changedAddresses(spy), QStringList{announced});
    // A folder has no URL, so the expected value there is an empty QUrl. The loop then holds the
    // returned bookmark and the one read from the file to the same values.
    const QUrl expectedUrl = newLocation.isNull() ? QUrl() : QUrl(newLocation);
    for (const OvBookmark &bk : {result, stored}) {
        QCOMPARE(bk.fullText(), newName);
        QCOMPARE(bk.url(), expectedUrl);
        QCOMPARE(bk.description(), newComment);
    }
}

// In the expected column null means that no folder is returned and "" means the root, so the two
// must not be swapped. The "-" in pick is a signal to the test and not the title of a folder.
void tst_OvBookmarkDialog::selectFolder_data()
{
    QTest::addColumn<QString>("start"); // null: no start given
    QTest::addColumn<QString>("shownCurrent");
    QTest::addColumn<QString>("pick"); // "-": leave no item current
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("expected"); // null: a null group

    QTest::newRow("no start, untouched") << QString() << "Bookmarks" << QString() << true << "";
    QTest::newRow("start two levels down") << "/1/1/0"
                                           << "Deep" << QString() << true << "/1/1/0";
    QTest::newRow("start, other picked") << "/1"
                                         << "Work"
                                         << "Fun & Games" << true << "/3";
    // Clearing the current item is not treated as a cancelled choice: after Ok the root is
    // returned, although the dialog was opened on "Projects".
    QTest::newRow("no current item gives root") << "/1/1"
                                                << "Projects"
                                                << "-" << true << "";
    // The entry /1/3 is a bookmark and so has no item in the tree. The root is offered, not the
    // folder "Work" that contains the bookmark.
    QTest::newRow("start is a bookmark") << "/1/3"
                                         << "Bookmarks" << QString() << true << "";
    QTest::newRow("cancelled") << "/1/1"
                               << "Projects"
                               << "Deep" << false << QString();
}

void tst_OvBookmarkDialog::selectFolder()
{
    QFETCH(QString, start);
    QFETCH(QString, shownCurrent);
    QFETCH(QString, pick);
    QFETCH(bool, confirm);
    QFETCH(QString, expected);

    const QString path = writeFile(QStringLiteral("folders.xbel"));
    QVERIFY(!path.isEmpty());
    OvBookmarkManager manager(path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);

    Seen seen;
    bool picked = true;
    OvTest::ModalDriver driver([&](QWidget *dialog) {
        seen = look(dialog);
        if (pick == QLatin1String("-")) {
            // Done through the tree's own function, since a click on an item could only move the
            // current item and not take it away.
            dialog->findChild<QTreeWidget *>()->setCurrentItem(nullptr);
        } else if (!pick.isEmpty()) {
            picked = pickFolder(dialog, pick);
        }
        OvTest::pressButton(dialog, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });

    OvBookmarkDialog dialog(&manager);
    const OvBookmarkGroup result = dialog.selectFolder(start.isNull() ? OvBookmark() : manager.findByAddress(start));
    QVERIFY(driver.ran());
    QVERIFY(picked);

    QCOMPARE(seen.windowTitle, QStringLiteral("Select Folder"));
    QVERIFY(seen.newFolderButton);
    QVERIFY(!seen.nameShown);
    QVERIFY(!seen.locationShown);
    QVERIFY(!seen.commentShown);
    QVERIFY(seen.treeShown);
    // The button keeps its standard caption here, whose wording can depend on platform and
    // language. It is therefore enough that it is not the one used for adding.
    QVERIFY(seen.okText != QLatin1String("Add"));
    QCOMPARE(seen.currentItem, shownCurrent);

    // Picking a folder writes nothing.
    QCOMPARE(spy.count(), 0);
    // isNull() is used because isEmpty() would also be true for the root, whose address is an
    // empty string.
    if (expected.isNull()) {
        QVERIFY(result.isNull());
    } else {
        QVERIFY(!result.isNull());
        QCOMPARE(result.address(), expected);
        // The returned group has to be the same entry in the manager's collection, not merely one
        // with an equal address.
        QVERIFY(result == manager.findByAddress(expected));
    }
}

// The name is passed to the dialog and shown in its field, not typed. In the second row both name
// and parent are left out, which leads to a folder called "New Folder" in the root.
void tst_OvBookmarkDialog::createNewFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent"); // null: no parent given
    QTest::addColumn<QString>("shownCurrent");
    QTest::addColumn<QString>("typedComment");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("folderTitle");
    QTest::addColumn<QString>("folderParent");

    QTest::newRow("named, in the given folder") << "Reading"
                                                << "/1"
                                                << "Work"
                                                << "later" << true << "Reading"
                                                << "/1";
    QTest::newRow("no name, no parent") << "" << QString() << "Bookmarks" << QString() << true << "New Folder"
                                        << "";
    QTest::newRow("cancelled") << "Reading"
                               << "/1/1"
                               << "Projects"
                               << "later" << false << QString() << QString();
}

void tst_OvBookmarkDialog::createNewFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, shownCurrent);
    QFETCH(QString, typedComment);
    QFETCH(bool, confirm);
    QFETCH(QString, folderTitle);
    QFETCH(QString, folderParent);

    const QString path = writeFile(QStringLiteral("folders.xbel"));
    QVERIFY(!path.isEmpty());
    OvBookmarkManager manager(path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);
    const QStringList entriesBefore = OvTest::entryTitles(manager.root());

    Seen seen;
    OvTest::ModalDriver driver([&](QWidget *dialog) {
        seen = look(dialog);
        if (!typedComment.isNull()) {
            typeInto(OvTest::lineEditFor(dialog, QStringLiteral("Comment:")), typedComment);
        }
        OvTest::pressButton(dialog, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });

    OvBookmarkDialog dialog(&manager);
    const OvBookmarkGroup result
        = dialog.createNewFolder(name, parent.isNull() ? OvBookmark() : manager.findByAddress(parent));
    QVERIFY(driver.ran());

    QCOMPARE(seen.windowTitle, QStringLiteral("New Folder"));
    // The dialog is already making a folder, so the button that would open a second prompt for one
    // is left out.
    QVERIFY(!seen.newFolderButton);
    QVERIFY(seen.nameShown);
    QVERIFY(!seen.locationShown);
    QVERIFY(seen.commentShown);
    QVERIFY(seen.treeShown);
    QVERIFY(seen.okText != QLatin1String("Add"));
    QCOMPARE(seen.name, name);
    QCOMPARE(seen.currentItem, shownCurrent);

    if (!confirm) {
        QVERIFY(result.isNull());
        QCOMPARE(spy.count(), 0);
        // Compares the root's entries, although the parent in the cancelled row is /1/1; a change
        // inside that folder would show in the missing signal checked above.
        QCOMPARE(OvTest::entryTitles(manager.root()), entriesBefore);
        return;
    }
    QVERIFY(result.isGroup());
    QCOMPARE(result.fullText(), folderTitle);
    QCOMPARE(result.parentGroup().address(), folderParent);
    QCOMPARE(OvTest::changedAddresses(spy), QStringList{folderParent});

    OvBookmarkManager reread(path);
    const OvBookmark stored = lastEntry(reread.findByAddress(folderParent).toGroup());
    QVERIFY(stored.isGroup());
    QCOMPARE(stored.fullText(), folderTitle);
    QCOMPARE(stored.description(), typedComment.isNull() ? QString() : typedComment);
    // The new folder must start out without entries. The reread copy is used, so this holds for
    // the saved file too.
    QVERIFY(stored.toGroup().first().isNull());
}

void tst_OvBookmarkDialog::newFolderButton_data()
{
    QTest::addColumn<QString>("pick"); // the folder made current before the button is pressed
    QTest::addColumn<bool>("captionNamesFolder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("promptConfirmed");
    QTest::addColumn<bool>("dialogConfirmed");
    QTest::addColumn<QString>("newAddress"); // null: no folder made

    // The root of the fixture holds five entries, /0 to /4, so a folder appended there gets the
    // address /5. In the same way "Work" with four entries leads to /1/4, and "Fun & Games" with
    // two leads to /3/2.
    QTest::newRow("root current, both confirmed") << QString() << false << "Inbox" << true << true << "/5";
    QTest::newRow("titled folder, dialog cancelled") << "Work" << true << "Sub" << true << false << "/1/4";
    QTest::newRow("long title, prompt cancelled") << longTitle << true << "Nope" << false << false << QString();
    // A confirmed but empty prompt still makes a folder. It is stored with an empty title and gets
    // no default name, unlike the other ways to add a folder.
    QTest::newRow("empty entry") << "Fun & Games" << true << "" << true << false << "/3/2";
}

void tst_OvBookmarkDialog::newFolderButton()
{
    QFETCH(QString, pick);
    QFETCH(bool, captionNamesFolder);
    QFETCH(QString, typed);
    QFETCH(bool, promptConfirmed);
    QFETCH(bool, dialogConfirmed);
    QFETCH(QString, newAddress);

    const QString path = writeFile(QStringLiteral("folders.xbel"));
    QVERIFY(!path.isEmpty());
    OvBookmarkManager manager(path);
    QSignalSpy spy(&manager, &OvBookmarkManager::changed);

    // The caption names the folder by its display text.
    QString expectedCaption = QStringLiteral("Create New Bookmark Folder");
    if (captionNamesFolder) {
        OvBookmark folder;
        // The search covers the direct entries of the root, so a row that names the folder in the
        // caption has to pick one from the first level.
        for (OvBookmark bk = manager.root().first(); !bk.isNull(); bk = manager.root().next(bk)) {
            if (bk.fullText() == pick) {
                folder = bk;
            }
        }
        QVERIFY(!folder.isNull());
        if (pick == longTitle) {
            // Makes sure that the fixture fits the case: if the display text equalled the full
            // title, the caption check could not tell which of the two was used.
            QVERIFY(folder.text() != folder.fullText());
        }
        expectedCaption = QStringLiteral("Create New Bookmark Folder in ") + folder.text();
    }

    QString caption;
    QString label;
    bool promptRan = false;
    Seen afterPrompt;
    OvTest::ModalDriver driver([&](QWidget *dialog) {
        if (!pick.isEmpty()) {
            pickFolder(dialog, pick);
        }
        // A second driver is created inside the callback of the first, since the prompt opens on
        // top of a dialog that is still running. It has to stand ready before the button is
        // clicked, because that click returns only once the prompt is closed.
        OvTest::ModalDriver prompt(
            [&](QWidget *modal) {
                promptRan = true;
                // The cast leaves the label empty if the prompt is not a QInputDialog. The label
                // comparison then fails with a readable message instead of the test crashing.
                auto *input = qobject_cast<QInputDialog *>(modal);
                caption = modal->windowTitle();
                label = input ? input->labelText() : QString();
                if (auto *edit = modal->findChild<QLineEdit *>()) {
                    QTest::keyClicks(edit, typed);
                }
                modal->findChild<QDialogButtonBox *>()
                    ->button(promptConfirmed ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                    ->click();
            },
            dialog);
        newFolderButtonOf(dialog)->click();
        // Taken between the end of the prompt and the end of the dialog, which is the moment when
        // the rebuilt tree and the new current item can be seen.
        afterPrompt = look(dialog);
        OvTest::pressButton(dialog, dialogConfirmed ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });

    OvBookmarkDialog dialog(&manager);
    // No parent is given, so the root is current unless the row picks another folder.
    const OvBookmark result
        = dialog.addBookmark(QStringLiteral("Page"), QUrl(QStringLiteral("https://page.example/")), QString());
    QVERIFY(driver.ran());
    QVERIFY(promptRan);
    QCOMPARE(caption, expectedCaption);
    QCOMPARE(label, QStringLiteral("New folder:"));

    const QStringList fullTree{QStringLiteral("Bookmarks"),     QStringLiteral("  Work"),
                               QStringLiteral("    Projects"),  QStringLiteral("      Deep"),
                               QStringLiteral("  Fun & Games"), QStringLiteral("  ") + longTitle};
    OvBookmarkManager reread(path);
    if (newAddress.isNull()) {
        // A cancelled prompt must have no effect: no signal, the same tree, and the picked folder
        // still current.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(afterPrompt.tree, fullTree);
        QCOMPARE(afterPrompt.currentItem, pick);
        QVERIFY(result.isNull());
        return;
    }

    // Made and announced at once, whatever the dialog's outcome.
    const QString parentAddress = OvBookmark::parentAddress(newAddress);
    // At least one signal, because a confirmed dialog adds a second one for the bookmark. The
    // folder's own signal has to come first and names its parent: for /1/4 that is /1, for /5 the
    // root.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(spy.at(0).at(0).toString(), parentAddress);
    const OvBookmark stored = reread.findByAddress(newAddress);
    QVERIFY(stored.isGroup());
    // For the empty entry the stored title is empty as well. The placeholder compared below
    // belongs to the tree and is not written to the file.
    QCOMPARE(stored.fullText(), typed);

    // The rebuilt tree keeps every folder and makes the new one current.
    // A folder left without a name shows a placeholder, not a blank row.
    QCOMPARE(afterPrompt.currentItem, typed.isEmpty() ? QStringLiteral("(Untitled folder)") : typed);
    QVERIFY(afterPrompt.currentSelected);
    QCOMPARE(afterPrompt.tree.size(), fullTree.size() + 1);
    for (const QString &line : fullTree) {
        // The lines have no " (closed)" suffix, so finding them again also shows that the rebuilt
        // tree is fully open. Together with the size check this leaves room for exactly one new
        // line.
        QVERIFY2(afterPrompt.tree.contains(line), qPrintable(line));
    }

    if (dialogConfirmed) {
        // The bookmark goes into the new, current folder.
        QVERIFY(!result.isNull());
        QCOMPARE(result.parentGroup().address(), newAddress);
        // The order tells the story: first the parent of the new folder, then the folder itself
        // when the bookmark goes in. For the first row that is the root, then /5.
        QCOMPARE(OvTest::changedAddresses(spy), (QStringList{parentAddress, newAddress}));
        QCOMPARE(OvTest::entryTitles(reread.findByAddress(newAddress).toGroup()), QStringList{QStringLiteral("Page")});
    } else {
        QVERIFY(result.isNull());
        // Cancelling the dialog does not take the folder back. It stays in the file, empty, and no
        // further signal follows.
        QCOMPARE(spy.count(), 1);
        QVERIFY(reread.findByAddress(newAddress).toGroup().first().isNull());
    }
}

void tst_OvBookmarkDialog::folderTreeFill_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("icons");

    // The bookmarks and separators of the fixture must not appear. "Fun & Games" shows an icon of
    // its own, the other folders show the general folder icon, and the root has a separate one.
    QTest::newRow("folders among bookmarks and separators")
        << QStringLiteral("folders.xbel")
        << QStringList{QStringLiteral("Bookmarks"),  QStringLiteral("  Work"),        QStringLiteral("    Projects"),
                       QStringLiteral("      Deep"), QStringLiteral("  Fun & Games"), QStringLiteral("  ") + longTitle}
        << QStringList{QStringLiteral("bookmarks"),        QStringLiteral("folder-bookmarks"),
                       QStringLiteral("folder-bookmarks"), QStringLiteral("folder-bookmarks"),
                       QStringLiteral("games-config"),     QStringLiteral("folder-bookmarks")};
    QTest::newRow("no folders") << QStringLiteral("nofolders.xbel") << QStringList{QStringLiteral("Bookmarks")}
                                << QStringList{QStringLiteral("bookmarks")};
    // The placeholder is used at each level, not just directly under the root, and a titled folder
    // next to it is unaffected.
    QTest::newRow("untitled folders") << QStringLiteral("untitled.xbel")
                                      << QStringList{QStringLiteral("Bookmarks"), QStringLiteral("  (Untitled folder)"),
                                                     QStringLiteral("    (Untitled folder)"), QStringLiteral("  Named")}
                                      << QStringList{QStringLiteral("bookmarks"), QStringLiteral("folder-bookmarks"),
                                                     QStringLiteral("folder-bookmarks"),
                                                     QStringLiteral("folder-bookmarks")};
}

void tst_OvBookmarkDialog::folderTreeFill()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, tree);
    QFETCH(QStringList, icons);

    const QString path = writeFile(fixture);
    QVERIFY(!path.isEmpty());
    OvBookmarkManager manager(path);

    Seen seen;
    OvTest::ModalDriver driver([&](QWidget *dialog) {
        seen = look(dialog);
        // The dialog is cancelled because the tree can be judged as soon as it is open; creating a
        // folder is merely a mode in which the tree is shown.
        OvTest::pressButton(dialog, QDialogButtonBox::Cancel);
    });
    OvBookmarkDialog dialog(&manager);
    dialog.createNewFolder(QString());
    QVERIFY(driver.ran());

    // Depth first in document order, every item open, full titles.
    QCOMPARE(seen.tree, tree);
    QCOMPARE(seen.treeIcons, icons);
    QCOMPARE(seen.currentItem, QStringLiteral("Bookmarks"));
    QVERIFY(seen.currentSelected);
}

void tst_OvBookmarkDialog::folderWithoutItemKeepsRootCurrent()
{
    const QString path = writeFile(QStringLiteral("folders.xbel"));
    QVERIFY(!path.isEmpty());
    OvBookmarkManager manager(path);
    OvBookmarkDialog dialog(&manager);

    // The first run fills the tree and leaves a deep folder current.
    bool firstRan = false;
    {
        // This driver lives in a block of its own so that it is gone before the second one is
        // created for the second run.
        OvTest::ModalDriver driver([&](QWidget *modal) {
            firstRan = pickFolder(modal, QStringLiteral("Deep"));
            OvTest::pressButton(modal, QDialogButtonBox::Cancel);
        });
        // The same dialog object is used for both runs. Its tree is filled here and reused later,
        // which is what allows it to be out of date.
        dialog.selectFolder(manager.findByAddress(QStringLiteral("/1")));
    }
    QVERIFY(firstRan);

    // A folder made behind the dialog's back has no item in its tree.
    OvBookmarkGroup work = manager.findByAddress(QStringLiteral("/1")).toGroup();
    // "Work" holds four entries, so the folder added to the collection itself gets the address
    // /1/4. The dialog takes no part in this.
    const OvBookmarkGroup later = work.createNewFolder(QStringLiteral("Later"));
    QCOMPARE(later.address(), QStringLiteral("/1/4"));

    Seen seen;
    OvTest::ModalDriver driver([&](QWidget *modal) {
        seen = look(modal);
        OvTest::pressButton(modal, QDialogButtonBox::Ok);
    });
    const OvBookmarkGroup result = dialog.selectFolder(later);
    QVERIFY(driver.ran());
    // "Deep" was current when the first run ended. With no item for the requested folder the root
    // becomes current, so the earlier choice does not remain and get returned by mistake.
    QCOMPARE(seen.currentItem, QStringLiteral("Bookmarks"));
    // Four spaces, since a folder inside "Work" would stand at depth 2. Its absence confirms that
    // the tree was not filled anew, so the test really covers a folder without an item.
    QVERIFY(!seen.tree.contains(QStringLiteral("    Later")));
    QCOMPARE(result.address(), QString(QLatin1String("")));
    // Ok returns what the tree shows as current, which is the root, and not the folder passed in.
    QVERIFY(result == manager.root());
}

// Creates the QApplication that the dialogs need and runs the slots above. The .moc include must
// follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_OvBookmarkDialog)
#include "tst_ovbookmarkdialog.moc"
