// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkactionmenu.h"
#include "ovbookmarkgroup.h"
#include "testicontheme.h"

#include <QDomDocument>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Checks the menu entry that stands for a bookmark folder: the text, icon and tool tip it takes
// from the folder or from a caller's own text, the interface it is found through, and the life of
// its submenu. Before each test or data row a fresh XBEL document is built with an empty root, and
// the tests put one folder into it and construct the entry from that folder. The icon theme is
// installed once beforehand, because the icon checks read back theme names.
class tst_OvBookmarkActionMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void folderEntry_data();
    void folderEntry();
    void entryWithChosenText_data();
    void entryWithChosenText();
    void menuExistsAtOnceAndGoesWithTheAction();

private:
    OvBookmarkGroup makeFolder(const QString &title, const QString &description, const QString &icon);

    // The current icon theme is read from this directory, so it has to last as long as the tests
    // do.
    QTemporaryDir m_iconDir;
    QDomDocument m_doc;
    OvBookmarkGroup m_root;
};

void tst_OvBookmarkActionMenu::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(
        OvTest::installIconTheme(m_iconDir.path(), {QStringLiteral("folder-bookmarks"), QStringLiteral("folder-red")}));
}

void tst_OvBookmarkActionMenu::init()
{
    m_doc = QDomDocument(QStringLiteral("xbel"));
    // The root element is appended to the document before it is wrapped, so the folders made below
    // it belong to a real tree and have an address.
    m_root = OvBookmarkGroup(m_doc.appendChild(m_doc.createElement(QStringLiteral("xbel"))).toElement());
}

OvBookmarkGroup tst_OvBookmarkActionMenu::makeFolder(const QString &title, const QString &description,
                                                     const QString &icon)
{
    // Description and icon are set only when given, so a row with empty strings tests the entry's
    // fallbacks on a folder that never had them.
    OvBookmarkGroup folder = m_root.createNewFolder(title);
    if (!description.isEmpty()) {
        folder.setDescription(description);
    }
    if (!icon.isEmpty()) {
        folder.setIcon(icon);
    }
    // The folder has a child on purpose: a submenu that stays empty then shows that the entry did
    // not fill it, not that there was nothing to show.
    folder.addBookmark(QStringLiteral("Inside"), QUrl(QStringLiteral("https://inside.example/")), QString());
    return folder;
}

void tst_OvBookmarkActionMenu::folderEntry_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QStringLiteral("Work") << QString() << QString() << QStringLiteral("Work");
    // Each ampersand is doubled, also the one directly before a letter: "&Co" becomes "&&Co",
    // which a menu draws as "&Co" with no underlined letter.
    QTest::newRow("ampersands") << QStringLiteral("Tom & Jerry &Co") << QString() << QString()
                                << QStringLiteral("Tom && Jerry &&Co");
    QTest::newRow("description and icon") << QStringLiteral("R&D") << QStringLiteral("Papers to read")
                                          << QStringLiteral("folder-red") << QStringLiteral("R&&D");
}

void tst_OvBookmarkActionMenu::folderEntry()
{
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, icon);
    QFETCH(QString, text);
    const OvBookmarkGroup folder = makeFolder(title, description, icon);

    QObject parent;
    auto *entry = new OvBookmarkActionMenu(folder, &parent);
    QCOMPARE(entry->parent(), &parent);
    QCOMPARE(entry->text(), text);
    QCOMPARE(entry->iconText(), text);
    QVERIFY(QKeySequence::mnemonic(entry->text()).isEmpty());
    // A folder has no URL to show: its tool tip is its description. QAction
    // shows the plain title when no tool tip is set.
    QCOMPARE(entry->toolTip(), description.isEmpty() ? title : description);
    QVERIFY(entry->statusTip().isEmpty());
    QVERIFY(entry->whatsThis().isEmpty());
    QCOMPARE(entry->icon().name(), icon.isEmpty() ? QStringLiteral("folder-bookmarks") : icon);

    // The folder is found through the interface, as a context menu looks for it.
    QAction *asAction = entry;
    auto *iface = dynamic_cast<OvBookmarkActionInterface *>(asAction);
    QVERIFY(iface);
    QCOMPARE(iface->bookmark(), OvBookmark(folder));
    QCOMPARE(iface->bookmark().address(), folder.address());
    // A void pointer carries no type, so the cast back is right only if qt_metacast returns the
    // address of the interface part, which can differ from the address of the QAction part.
    QCOMPARE(static_cast<OvBookmarkActionInterface *>(entry->qt_metacast("OvBookmarkActionInterface")), iface);
    QCOMPARE(entry->qt_metacast("OvBookmarkActionMenu"), static_cast<void *>(entry));
    QCOMPARE(entry->metaObject()->className(), "OvBookmarkActionMenu");
    QCOMPARE(entry->metaObject()->superClass()->className(), "OvActionMenu");
}

void tst_OvBookmarkActionMenu::entryWithChosenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("mnemonic kept") << QStringLiteral("&Favourites");
    QTest::newRow("empty") << QString();
}

void tst_OvBookmarkActionMenu::entryWithChosenText()
{
    QFETCH(QString, text);
    const OvBookmarkGroup folder
        = makeFolder(QStringLiteral("Ignored & title"), QStringLiteral("Not shown"), QStringLiteral("folder-green"));

    OvBookmarkActionMenu entry(folder, text, nullptr);
    QCOMPARE(entry.text(), text);
    QCOMPARE(QKeySequence::mnemonic(entry.text()).isEmpty(), !text.contains(QLatin1Char('&')));
    QVERIFY(entry.icon().isNull());
    // With no tool tip set, QAction derives one from the text without its mnemonic mark:
    // "&Favourites" gives "Favourites". The folder's description "Not shown" must not turn up
    // here.
    QCOMPARE(entry.toolTip(), QString(text).remove(QLatin1Char('&')));
    QCOMPARE(entry.bookmark(), OvBookmark(folder));
}

void tst_OvBookmarkActionMenu::menuExistsAtOnceAndGoesWithTheAction()
{
    const OvBookmarkGroup folder = makeFolder(QStringLiteral("Box"), QString(), QString());
    auto entry = std::make_unique<OvBookmarkActionMenu>(folder, nullptr);
    // The guarded pointer turns null when the menu is deleted, which is how the last check sees
    // that the menu went with its action.
    QPointer<QMenu> menu = entry->menu();
    QVERIFY(menu);
    QVERIFY(menu->actions().isEmpty());
    // Filling is the menu object's job, never the entry's.
    entry->trigger();
    QVERIFY(menu->actions().isEmpty());
    entry.reset();
    QVERIFY(menu.isNull());
}

QTEST_MAIN(tst_OvBookmarkActionMenu)

#include "tst_ovbookmarkactionmenu.moc"
