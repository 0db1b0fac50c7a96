// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovdemowindow.h"

#include <OvBookmarkActionInterface>
#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvBookmarkOwner>

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

using Page = QPair<QString, QUrl>;

namespace
{
// collection.xbel: a toolbar folder with a separator and a nested folder, a
// plain folder of the same shape, a root bookmark and an empty folder.
QByteArray fixture()
{
    QFile file(QFINDTESTDATA("collection.xbel"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Drives the demo window inside the test process. Each test calls openWindow(), which writes a
// collection to a temporary file and builds a manager and a window on it. The test then acts
// through the bookmark owner, the menus or the widgets, and compares the tabs with an expected
// list derived from the state before. Where pages change, verifyOwnerMatchesTabs() checks that the
// owner and the address line tell the same story as the tabs.
class tst_OvDemoWindow : public QObject
{
    Q_OBJECT

private:
    // Must succeed before a test touches any member, hence the QVERIFY around each call. It
    // returns false for empty content, a failed write or a widget that is not found.
    bool openWindow(const QByteArray &xbel = fixture())
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
        QFile file(m_path);
        if (xbel.isEmpty() || !m_dir->isValid() || !file.open(QIODevice::WriteOnly) || file.write(xbel) != xbel.size())
            return false;
        // Flushes the content, so the manager finds the complete file when it loads the path.
        file.close();
        m_manager = std::make_unique<OvBookmarkManager>(m_path, nullptr);
        // The window is given a plain pointer to the manager, so the manager has to outlive it;
        // cleanup() keeps that order.
        m_window = std::make_unique<OvDemoWindow>(m_manager.get());
        // These widgets are found by object name. Renaming one in the window makes openWindow()
        // fail.
        m_tabs = m_window->findChild<QTabBar *>(QStringLiteral("pageTabs"));
        m_address = m_window->findChild<QLineEdit *>(QStringLiteral("addressLine"));
        m_toolBar = m_window->findChild<QToolBar *>(QStringLiteral("bookmarksToolBar"));
        return m_tabs && m_address && m_toolBar;
    }

    OvBookmarkOwner *owner() const { return m_window->bookmarkOwner(); }

    // The tab texts as the tab bar holds them, and the URLs their tool tips show.
    QList<Page> shownPages() const
    {
        QList<Page> pages;
        for (int i = 0; i < m_tabs->count(); ++i)
            pages.append({m_tabs->tabText(i), QUrl(m_tabs->tabToolTip(i))});
        return pages;
    }

    // The owner's answers must describe the tab the user sees.
    void verifyOwnerMatchesTabs()
    {
        // The tab bar serves as the reference, and the owner's list must agree with it in number,
        // order, title and URL.
        const QList<Page> pages = shownPages();
        const QList<OvBookmarkOwner::FutureBookmark> tabs = owner()->currentTabBookmarks();
        QCOMPARE(tabs.size(), pages.size());
        // The tab bar needs every "&" doubled; the owner speaks of the real title.
        const auto title = [](QString tabText) { return tabText.replace(QLatin1String("&&"), QLatin1String("&")); };
        for (int i = 0; i < pages.size(); ++i) {
            // A tab text of "Q && A" is compared as "Q & A".
            QCOMPARE(tabs.at(i).title(), title(pages.at(i).first));
            QCOMPARE(tabs.at(i).url(), pages.at(i).second);
        }
        // value() gives an empty page for an index outside the list, such as the -1 of a tab bar
        // without tabs, where at() would assert.
        const Page current = pages.value(m_tabs->currentIndex());
        QCOMPARE(owner()->currentPageTitle(), title(current.first));
        QCOMPARE(owner()->currentPageUrl(), current.second);
        QCOMPARE(m_address->text(), current.second.toDisplayString());
    }

    // Writes separators as "---", so a comparison also checks where they stand.
    static QStringList entryTexts(const QList<QAction *> &actions)
    {
        QStringList texts;
        for (QAction *action : actions)
            texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
        return texts;
    }

    // Addresses count from zero at each level: in the test collection "/1" is the second entry of
    // the root, the folder "Trip", and "/1/3" is the fourth entry in it, "Trip B".
    OvBookmark bookmarkAt(const QString &address) const { return m_manager->findByAddress(address); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<OvBookmarkManager> m_manager;
    std::unique_ptr<OvDemoWindow> m_window;
    // The three widgets are found below the window and not owned here; they are valid from
    // openWindow() until cleanup().
    QTabBar *m_tabs = nullptr;
    QLineEdit *m_address = nullptr;
    QToolBar *m_toolBar = nullptr;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs after each test, also a failed one. The window goes first because it was built on the
    // manager, then the manager, and last the directory holding its file.
    void cleanup()
    {
        m_window.reset();
        m_manager.reset();
        m_dir.reset();
    }

    void openPage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("inNewTab");
        QTest::addColumn<QString>("tabText");

        const QUrl url(QStringLiteral("https://page.example/x?y=1"));
        QTest::newRow("current tab") << QStringLiteral("Page") << url << false << QStringLiteral("Page");
        QTest::newRow("new tab") << QStringLiteral("Page") << url << true << QStringLiteral("Page");
        QTest::newRow("ampersand, current tab") << QStringLiteral("Q & A") << url << false << QStringLiteral("Q && A");
        QTest::newRow("ampersand, new tab") << QStringLiteral("Q & A") << url << true << QStringLiteral("Q && A");
        // A page without a title shows its URL as the tab text.
        QTest::newRow("no title") << QString() << url << false << url.toDisplayString();
    }

    void openPage()
    {
        QFETCH(QString, title);
        QFETCH(QUrl, url);
        QFETCH(bool, inNewTab);
        QFETCH(QString, tabText);

        QVERIFY(openWindow());
        // Leaves the first tab, so that a page wrongly opened at index 0 would be noticed. The
        // size check below makes sure that tab 1 exists.
        m_tabs->setCurrentIndex(1);
        const QList<Page> before = shownPages();
        QVERIFY(before.size() > 1);

        m_window->openPage(title, url, inNewTab);

        QList<Page> expected = before;
        if (inNewTab)
            expected.append({tabText, url});
        else
            expected[1] = {tabText, url};
        QCOMPARE(shownPages(), expected);
        // A new tab is appended and becomes current, so its index equals the old number of tabs:
        // with two tabs before, the new one is 2.
        QCOMPARE(m_tabs->currentIndex(), inNewTab ? before.size() : 1);
        verifyOwnerMatchesTabs();
    }

    void closeTabsKeepsOnePage()
    {
        QVERIFY(openWindow());
        const QList<Page> before = shownPages();
        // Asks two more times than there were tabs. With pages a, b and c, the first two requests
        // close a and b, and the other three must leave c in place.
        for (int i = 0; i < before.size() + 2; ++i) {
            // Sends the signal that a click on a tab's close button would cause.
            Q_EMIT m_tabs->tabCloseRequested(0);
            verifyOwnerMatchesTabs();
        }
        QCOMPARE(shownPages(), QList<Page>{before.last()});
    }

    void addressLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<QUrl>("expectedUrl");

        // Without a scheme the input becomes an http URL, and the host serves as the title.
        QTest::newRow("host only") << QStringLiteral("example.net/path") << QStringLiteral("example.net")
                                   << QUrl(QStringLiteral("http://example.net/path"));
        QTest::newRow("full url") << QStringLiteral(" https://a.example/x ") << QStringLiteral("a.example")
                                  << QUrl(QStringLiteral("https://a.example/x"));
        QTest::newRow("no host") << QStringLiteral("about:blank") << QStringLiteral("about:blank")
                                 << QUrl(QStringLiteral("about:blank"));
        // An empty URL marks the row in which nothing may change.
        QTest::newRow("blank") << QStringLiteral("   ") << QString() << QUrl();
    }

    void addressLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expectedTitle);
        QFETCH(QUrl, expectedUrl);

        QVERIFY(openWindow());
        QList<Page> expected = shownPages();
        const int current = m_tabs->currentIndex();
        if (!expectedUrl.isEmpty())
            expected[current] = {expectedTitle, expectedUrl};

        m_address->setText(typed);
        // The text is taken over on Return, so setting it alone is not enough.
        QTest::keyClick(m_address, Qt::Key_Return);

        QCOMPARE(shownPages(), expected);
        QCOMPARE(m_tabs->currentIndex(), current);
        // Skipped for blank input, because the helper also compares the address line, about which
        // this test says nothing in that case.
        if (!expectedUrl.isEmpty())
            verifyOwnerMatchesTabs();
    }

    void activateBookmark_data()
    {
        QTest::addColumn<Qt::MouseButtons>("buttons");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("inNewTab");

        QTest::newRow("click") << Qt::MouseButtons(Qt::LeftButton) << Qt::KeyboardModifiers() << false;
        QTest::newRow("keyboard") << Qt::MouseButtons() << Qt::KeyboardModifiers() << false;
        // Of the modifiers tried here, Ctrl alone asks for a new tab; Shift changes nothing.
        QTest::newRow("shift click") << Qt::MouseButtons(Qt::LeftButton) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                     << false;
        QTest::newRow("ctrl click") << Qt::MouseButtons(Qt::LeftButton) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                    << true;
        QTest::newRow("ctrl key") << Qt::MouseButtons() << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("middle click") << Qt::MouseButtons(Qt::MiddleButton) << Qt::KeyboardModifiers() << true;
    }

    void activateBookmark()
    {
        QFETCH(Qt::MouseButtons, buttons);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, inNewTab);

        QVERIFY(openWindow());
        const QList<Page> before = shownPages();
        const int current = m_tabs->currentIndex();
        const OvBookmark bm = bookmarkAt(QStringLiteral("/1/3"));
        QCOMPARE(bm.fullText(), QStringLiteral("Trip B"));
        // The bookmark must start unvisited, or finding the entry later would prove nothing.
        QVERIFY(bm.metaDataItem(QStringLiteral("time_visited")).isEmpty());
        // Created after the window is open, so it counts just the signals that the activation
        // causes.
        QSignalSpy changed(m_manager.get(), &OvBookmarkManager::changed);

        owner()->activateBookmark(bm, buttons, modifiers);

        QList<Page> expected = before;
        if (inNewTab)
            expected.append({bm.fullText(), bm.url()});
        else
            expected[current] = {bm.fullText(), bm.url()};
        QCOMPARE(shownPages(), expected);
        QCOMPARE(m_tabs->currentIndex(), inNewTab ? before.size() : current);
        verifyOwnerMatchesTabs();

        // The visit is recorded in the collection and saved.
        QVERIFY(!bookmarkAt(QStringLiteral("/1/3")).metaDataItem(QStringLiteral("time_visited")).isEmpty());
        // One visit gives one signal, which carries the address of the parent folder: "/1" for the
        // bookmark "/1/3".
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("/1"));
        // Reads the file itself, since the check through the manager sees only what is in memory.
        QFile saved(m_path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("time_visited"));
    }

    void openInNewTab()
    {
        QVERIFY(openWindow());
        const QList<Page> before = shownPages();
        const OvBookmark bm = bookmarkAt(QStringLiteral("/2"));
        owner()->openInNewTab(bm);
        QCOMPARE(shownPages(), before + QList<Page>({{QStringLiteral("Root Link"), bm.url()}}));
        verifyOwnerMatchesTabs();
    }

    void openFolderInTabs_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("opened");

        // Separators and nested folders open nothing.
        QTest::newRow("mixed") << QStringLiteral("/1")
                               << QStringList{QStringLiteral("Trip A"), QStringLiteral("Trip B")};
        // Asked for directly, the nested folder opens its own bookmark, which the row above leaves
        // out.
        QTest::newRow("nested") << QStringLiteral("/1/2") << QStringList{QStringLiteral("Inner")};
        QTest::newRow("empty") << QStringLiteral("/3") << QStringList();
    }

    void openFolderInTabs()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, opened);

        QVERIFY(openWindow());
        const QList<Page> before = shownPages();
        const int current = m_tabs->currentIndex();
        QVERIFY(owner()->canOpenTabs());

        owner()->openFolderinTabs(bookmarkAt(folder).toGroup());

        const QList<Page> after = shownPages();
        // The tabs from before stay unchanged in front; whatever follows them was opened by this
        // call.
        QCOMPARE(after.mid(0, before.size()), before);
        QStringList titles;
        for (const Page &page : after.mid(before.size()))
            titles.append(page.first);
        QCOMPARE(titles, opened);
        // The last page opened becomes current. An empty folder opens none and leaves the current
        // tab as it was.
        QCOMPARE(m_tabs->currentIndex(), opened.isEmpty() ? current : after.size() - 1);
        verifyOwnerMatchesTabs();
    }

    void bookmarksMenu()
    {
        QVERIFY(openWindow());
        QMenu *menu = m_window->bookmarksMenu();
        // Announces the menu as Qt does before showing it, so entries made at that moment exist
        // without a popup on screen.
        Q_EMIT menu->aboutToShow();
        QStringList entries;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            // Picks out the entries for bookmarks and folders; commands and separators in the same
            // menu do not implement the interface.
            if (dynamic_cast<OvBookmarkActionInterface *>(action))
                entries.append(action->text());
        }
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("Bar"), QStringLiteral("Trip"), QStringLiteral("Root Link"),
                              QStringLiteral("Empty")}));
    }

    void menuPicture()
    {
        QVERIFY(openWindow());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QMenu *menu = m_window->bookmarksMenu();

        const QImage withMenu = m_window->grabWithBookmarksMenu();
        // Taking the picture must not leave the menu open, which would also disturb the plain
        // picture taken next.
        QVERIFY(!menu->isVisible());
        // Images of different formats compare as unequal, so without the conversion the last check
        // would pass even if no menu were drawn.
        const QImage plain = m_window->grab().toImage().convertToFormat(withMenu.format());
        QVERIFY(withMenu.width() >= plain.width() && withMenu.height() >= plain.height());

        // The menu drops down below its title, over the window's top left.
        QMenuBar *bar = m_window->menuBar();
        const QRect title = bar->actionGeometry(menu->menuAction());
        // Starts 8 pixels below the menu's title, as wide as the title and 40 high. mapTo() is
        // needed because the title's geometry is relative to the menu bar, while the pictures
        // start at the window's corner.
        const QRect below(bar->mapTo(m_window.get(), title.bottomLeft()) + QPoint(0, 8), QSize(title.width(), 40));
        // Outside an image, copy() would fill in blank pixels, so the area has to lie within the
        // window.
        QVERIFY(plain.rect().contains(below));
        QVERIFY(withMenu.copy(below) != plain.copy(below));
    }

    void toolBar_data()
    {
        QTest::addColumn<QByteArray>("xbel");
        QTest::addColumn<QStringList>("entries");

        // Action texts double the ampersand as tab texts do, so "Bar & Two" appears as "Bar &&
        // Two".
        QTest::newRow("toolbar folder") << fixture()
                                        << QStringList{QStringLiteral("Bar One"), QStringLiteral("---"),
                                                       QStringLiteral("Bar Folder"), QStringLiteral("Bar && Two")};
        // Without a marked folder the root folder serves as the toolbar.
        QTest::newRow("no toolbar folder")
            << QByteArray("<xbel><bookmark href=\"https://a.example/\"><title>A</title></bookmark>"
                          "<separator/><folder><title>F &amp; G</title></folder></xbel>")
            << QStringList{QStringLiteral("A"), QStringLiteral("---"), QStringLiteral("F && G")};
    }

    void toolBar()
    {
        QFETCH(QByteArray, xbel);
        QFETCH(QStringList, entries);

        QVERIFY(openWindow(xbel));
        QCOMPARE(entryTexts(m_toolBar->actions()), entries);

        // A change of the collection shows on the row.
        OvBookmarkGroup folder = m_manager->toolbar();
        folder.addBookmark(QStringLiteral("Added"), QUrl(QStringLiteral("https://added.example/")), QString());
        // Adding the bookmark changes the collection; this call announces the change to the
        // window.
        m_manager->emitChanged(folder);
        // Waits for the text, as the row may be rebuilt only once the event loop runs.
        QTRY_COMPARE(entryTexts(m_toolBar->actions()), entries + QStringList{QStringLiteral("Added")});
    }

    void toolBarEntriesOpenBookmarks()
    {
        QVERIFY(openWindow());
        const int current = m_tabs->currentIndex();
        QList<QAction *> actions = m_toolBar->actions();
        QCOMPARE(actions.size(), 4);

        // A bookmark entry opens in the current tab; its visit rebuilds the row.
        actions.first()->trigger();
        QCOMPARE(shownPages().at(current),
                 (Page{QStringLiteral("Bar One"), QUrl(QStringLiteral("https://bar.example/one"))}));
        // The old action may be deleted by the rebuild, so just its pointer is compared and never
        // followed. The list is fetched again before the next use.
        QTRY_VERIFY(!m_toolBar->actions().contains(actions.first()));
        QCOMPARE(entryTexts(m_toolBar->actions()).first(), QStringLiteral("Bar One"));

        // A folder entry drops down the folder's own menu.
        actions = m_toolBar->actions();
        // Index 2 is "Bar Folder", after "Bar One" and the separator.
        QMenu *popup = actions.at(2)->menu();
        QVERIFY(popup);
        Q_EMIT popup->aboutToShow();
        QVERIFY(entryTexts(popup->actions()).contains(QStringLiteral("Nested")));
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_OvDemoWindow)
#include "tst_ovdemowindow.moc"
