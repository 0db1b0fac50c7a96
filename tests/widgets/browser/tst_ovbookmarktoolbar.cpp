// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkactioninterface.h"
#include "ovbookmarkcontextmenu.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkmanager.h"
#include "ovbookmarkmenu.h"
#include "ovbookmarktoolbar.h"
#include "ovfaviconstore.h"
#include "testfiles.h"
#include "testowners.h"

#include <QApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace
{
// The toolbar folder /0: bookmark, separator, folder, untitled bookmark,
// untitled folder. /1 is a folder elsewhere.
const char fixtureXbel[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n"
      " <folder toolbar=\"yes\"><title>Bar</title>\n"
      "  <bookmark href=\"https://one.example/\"><title>One</title><desc>First</desc></bookmark>\n"
      "  <separator/>\n"
      "  <folder><title>Sub</title><bookmark href=\"https://inner.example/\"><title>Inner</title></bookmark></folder>\n"
      "  <bookmark href=\"https://u.example/\"/>\n"
      "  <folder/>\n"
      " </folder>\n"
      " <folder><title>Other</title><bookmark "
      "href=\"https://other.example/\"><title>Other</title></bookmark></folder>\n"
      "</xbel>\n";

// One line per entry of the bar: kind, shown text, tool tip.
QStringList describe(const QList<QAction *> &actions)
{
    QStringList lines;
    for (QAction *action : actions) {
        // Separators are sorted out first, then folders by their menu; what remains is taken for a
        // bookmark. Folder lines leave out the tool tip.
        if (action->isSeparator())
            lines << QStringLiteral("-");
        else if (action->menu())
            lines << QLatin1String("folder:") + action->iconText();
        else
            lines << QLatin1String("bm:") + action->iconText() + QLatin1Char('|') + action->toolTip();
    }
    return lines;
}

QStringList titles(const OvBookmarkGroup &folder)
{
    // Walks the stored folder, not the bar, so a test can check the collection itself. A separator
    // becomes "-", an untitled bookmark its address, and an untitled folder an empty string, as it
    // has neither title nor address.
    QStringList result;
    for (OvBookmark bm = folder.first(); !bm.isNull(); bm = folder.next(bm))
        result << (bm.isSeparator()              ? QStringLiteral("-")
                       : bm.fullText().isEmpty() ? bm.url().toString()
                                                 : bm.fullText());
    return result;
}

void sendDrop(QWidget *target, const QPoint &pos, QMimeData *data, Qt::DropAction action)
{
    // A drop is delivered the way a real drag does it, enter and move first, so the target can
    // accept the drag before the drop arrives. The events go out directly, without an event loop,
    // and only borrow the data, which stays with the caller. The position is in the target's own
    // coordinates.
    QDragEnterEvent enter(pos, action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(pos, action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}
} // namespace

// Checks the bookmark toolbar from its first paint out of a side file to drops that rewrite the
// collection. Each test loads the fixture into a new manager and builds a bar on it, then compares
// two views: describe() reads what the bar shows, titles() what the collection holds. Tests that
// need real button positions take a visible bar from shownBar(), while the others work on a bar
// that is never shown. Changes to the collection reach the bar through a queued rebuild, so a test
// has to deliver posted events before it looks at the result.
class tst_OvBookmarkToolBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept so that tests can open the saved file again with a second manager or find the side file
    // next to it.
    QString m_path;
    std::unique_ptr<OvBookmarkManager> m_manager;
    // One owner serves the whole run, unlike the manager, so init() has to empty its activations.
    OvTest::BrowserOwner m_owner;

    // A shown bar, wide enough for every button.
    std::unique_ptr<OvBookmarkToolBar> shownBar()
    {
        // Drops and context menus are aimed at button geometry, which is settled only once the bar
        // is laid out and on screen.
        auto bar = std::make_unique<OvBookmarkToolBar>(m_manager.get(), &m_owner);
        bar->resize(760, bar->sizeHint().height());
        bar->show();
        // Null when the window did not appear in time; callers check this before they use the bar.
        if (!QTest::qWaitForWindowExposed(bar.get()))
            return nullptr;
        return bar;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(OvTest::writeFile(m_path, fixtureXbel));
        m_manager = std::make_unique<OvBookmarkManager>(m_path);
        // Tests expect an exact count of activations, so those of an earlier test must not remain.
        m_owner.activations.clear();
    }

    void cleanup()
    {
        // The manager is released before the folder with its file is deleted. The bars are locals
        // of the tests and are already gone.
        m_manager.reset();
        m_dir.reset();
    }

    void buttons()
    {
        OvBookmarkToolBar bar(m_manager.get(), &m_owner);
        // Without a title a bookmark shows its address and a folder a placeholder text. The first
        // tool tip joins the address and the description with a line break.
        QCOMPARE(describe(bar.entryActions()),
                 (QStringList{QStringLiteral("bm:One|https://one.example/\nFirst"), QStringLiteral("-"),
                              QStringLiteral("folder:Sub"), QStringLiteral("bm:https://u.example/|https://u.example/"),
                              QStringLiteral("folder:(Untitled folder)")}));
        // Five entries fit within the button limit, so there is no overflow menu.
        QVERIFY(!bar.moreBookmarksAction());

        // A bookmark button opens through the owner; a folder's drop-down is its lazy menu.
        bar.entryActions().at(0)->trigger();
        QCOMPARE(m_owner.activations.size(), 1);
        QCOMPARE(m_owner.activations.first().bookmark.url(), QUrl(QStringLiteral("https://one.example/")));
        QMenu *sub = bar.entryActions().at(2)->menu();
        // The menu is empty until it is about to open; emitting aboutToShow by hand fills it
        // without putting it on screen.
        QVERIFY(sub->actions().isEmpty());
        Q_EMIT sub->aboutToShow();
        QCOMPARE(sub->actions().first()->text(), QStringLiteral("Inner"));
    }

    // The built-in icons without a theme; a site's icon that arrives later
    // goes onto the button already there.
    void buttonsShowSiteIcons()
    {
        OvBookmarkToolBar bar(m_manager.get(), &m_owner);
        // Icons cannot be compared directly, so both are drawn at 16 pixels and brought to one
        // image format; equal images then mean equal pixels.
        const auto pixels
            = [](const QIcon &icon) { return icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32); };
        QAction *one = bar.entryActions().at(0);
        QCOMPARE(pixels(one->icon()), pixels(OvFaviconStore::builtinPageIcon()));
        QCOMPARE(pixels(bar.entryActions().at(2)->icon()), pixels(OvFaviconStore::builtinFolderIcon()));
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(OvFaviconStore::defaultStore()->setIcon(QUrl(QStringLiteral("https://one.example/")), red));
        // The same pointer shows that the icon was put on the existing action and the bar was not
        // rebuilt.
        QCOMPARE(bar.entryActions().at(0), one);
        QCOMPARE(pixels(one->icon()).pixelColor(8, 8), QColor(Qt::red));
        // The other bookmark belongs to another site and keeps the built-in icon.
        QCOMPARE(pixels(bar.entryActions().at(3)->icon()), pixels(OvFaviconStore::builtinPageIcon()));
    }

    void rebuilds_data()
    {
        // The columns are the address of the folder that changes, how many times it changes before
        // events are delivered, and how many rebuilds must follow.
        QTest::addColumn<QString>("changed");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("rebuilds");

        QTest::newRow("another folder") << "/1" << 1 << 0;
        QTest::newRow("a folder inside the bar") << "/0/2" << 1 << 0;
        QTest::newRow("the toolbar folder") << "/0" << 1 << 1;
        // Two changes before the queue is delivered must end in a single rebuild.
        QTest::newRow("the toolbar folder, twice at once") << "/0" << 2 << 1;
        // The empty address stands for the root, a change of which counts for the folders below
        // it, so the bar is rebuilt although its own entries stay the same.
        QTest::newRow("the whole collection") << "" << 1 << 1;
    }

    void rebuilds()
    {
        QFETCH(QString, changed);
        QFETCH(int, changes);
        QFETCH(int, rebuilds);

        OvBookmarkToolBar bar(m_manager.get(), &m_owner);
        QSignalSpy rebuilt(&bar, &OvBookmarkToolBar::entriesRebuilt);
        QMenu *sub = bar.entryActions().at(2)->menu();
        // Fills the drop-down before the change, so the row for /0/2 tests that a filled menu is
        // remade and not merely filled for the first time.
        Q_EMIT sub->aboutToShow();

        OvBookmarkGroup folder = m_manager->findByAddress(changed).toGroup();
        QVERIFY(!folder.isNull());
        for (int i = 0; i < changes; ++i) {
            folder.addBookmark(QStringLiteral("Added"), QUrl(QStringLiteral("https://added.example/")), QString());
            m_manager->emitChanged(folder);
        }
        // The rebuild is queued, so it cannot delete an action that is being triggered.
        QCOMPARE(rebuilt.count(), 0);
        // Delivers the queued rebuild right here, with no event loop running.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(rebuilt.count(), rebuilds);

        const QStringList shown = describe(bar.entryActions());
        // The bar shows the new entry only when it went into /0 itself. In the root row the
        // bookmark lands beside the toolbar folder, so the bar is rebuilt without it.
        QCOMPARE(shown.contains(QStringLiteral("bm:Added|https://added.example/")), changed == QLatin1String("/0"));
        if (changed == QLatin1String("/0/2")) {
            // Only the drop-down of that folder is remade, when it opens next.
            Q_EMIT sub->aboutToShow();
            // The added bookmark comes after "Inner", which stays at index 0.
            QCOMPARE(sub->actions().at(1)->text(), QStringLiteral("Added"));
        }
    }

    void moveInsideBar_data()
    {
        QTest::addColumn<int>("source");
        // -1 means the left edge of the bar, in front of the first entry.
        QTest::addColumn<int>("dropOn"); // the entry whose right half takes the drop
        QTest::addColumn<QStringList>("order");

        const QString one = QStringLiteral("One");
        const QString sep = QStringLiteral("-");
        const QString sub = QStringLiteral("Sub");
        const QString untitled = QStringLiteral("https://u.example/");
        // An untitled folder appears as an empty string in titles().
        const QString empty;
        // Entry 0 is dropped behind entry 2: taking "One" out leaves "-", "Sub", and it goes back
        // in after "Sub", which gives "-", "Sub", "One".
        QTest::newRow("first behind the folder") << 0 << 2 << QStringList{sep, sub, one, untitled, empty};
        QTest::newRow("last to the front") << 4 << -1 << QStringList{empty, one, sep, sub, untitled};
        QTest::newRow("onto its own place") << 2 << 2 << QStringList{one, sep, sub, untitled, empty};
    }

    void moveInsideBar()
    {
        QFETCH(int, source);
        QFETCH(int, dropOn);
        QFETCH(QStringList, order);

        auto bar = shownBar();
        QVERIFY(bar);
        const QList<QAction *> entries = bar->entryActions();
        // The caller owns the returned data, so it is held here until the drop is done.
        std::unique_ptr<QMimeData> data(bar->mimeDataForEntry(entries.at(source)));
        QVERIFY(data);
        // One pixel from the left edge, halfway down, lies before the middle of the first button
        // and so means the front.
        QPoint pos(1, bar->height() / 2);
        if (dropOn >= 0) {
            const QRect button = bar->widgetForAction(entries.at(dropOn))->geometry();
            // Just inside the right edge, so the drop falls in the right half of the button and
            // means "behind this entry".
            pos = QPoint(button.right() - 1, button.center().y());
        }
        QSignalSpy changed(m_manager.get(), &OvBookmarkManager::changed);
        sendDrop(bar.get(), pos, data.get(), Qt::MoveAction);

        QCOMPARE(titles(m_manager->toolbar()), order);
        // A move that changes nothing must not announce anything; a real move is announced exactly
        // once.
        QCOMPARE(changed.count(), source == dropOn ? 0 : 1);
        // Saved, not only moved in memory.
        OvBookmarkManager reread(m_path);
        QCOMPARE(titles(reread.toolbar()), order);
    }

    void dropLinks_data()
    {
        QTest::addColumn<bool>("xbel");
        QTest::addColumn<int>("dropOn");
        QTest::addColumn<int>("position");

        QTest::newRow("URL list at the front") << false << -1 << 0;
        QTest::newRow("URL list behind the first") << false << 0 << 1;
        // The five entries have positions 0 to 4, so a drop behind the last one lands at 5.
        QTest::newRow("bookmark data at the end") << true << 4 << 5;
    }

    void dropLinks()
    {
        QFETCH(bool, xbel);
        QFETCH(int, dropOn);
        QFETCH(int, position);

        auto bar = shownBar();
        QVERIFY(bar);
        const QUrl url(QStringLiteral("https://dropped.example/a?b=c"));
        QMimeData data;
        // Bookmark data brings its own title, while a plain URL list has none.
        if (xbel)
            OvBookmark::standaloneBookmark(QStringLiteral("Dropped"), url, QString()).populateMimeData(&data);
        else
            data.setUrls({url});
        QVERIFY(!xbel || data.hasFormat(QStringLiteral("application/x-xbel")));
        QPoint pos(1, bar->height() / 2);
        if (dropOn >= 0) {
            const QRect button = bar->widgetForAction(bar->entryActions().at(dropOn))->geometry();
            pos = QPoint(button.right() - 1, button.center().y());
        }
        sendDrop(bar.get(), pos, &data, Qt::CopyAction);

        const OvBookmarkGroup folder = m_manager->toolbar();
        OvBookmark added = folder.first();
        // Walks on from the first entry: position 0 takes no step, position 5 takes five and
        // reaches the sixth entry.
        for (int i = 0; i < position; ++i)
            added = folder.next(added);
        QCOMPARE(added.url(), url);
        // For the URL list the displayed address serves as the title.
        QCOMPARE(added.fullText(), xbel ? QStringLiteral("Dropped") : url.toDisplayString());
        // The standalone bookmark was made in a document of its own; the dropped entry must belong
        // to the manager's document, or it would not be part of the collection.
        QCOMPARE(added.internalElement().ownerDocument(), m_manager->internalDocument());
        QCOMPARE(titles(folder).size(), 6);
    }

    void overflow()
    {
        auto bar = shownBar();
        QVERIFY(bar);
        // The name Qt itself gives to the button that opens the part of a toolbar that does not
        // fit.
        auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(extension);
        QVERIFY(!extension->isVisible());

        bar->resize(90, bar->height());
        // The layout may change only after further events, so this waits instead of checking once.
        QTRY_VERIFY(extension->isVisible());
        int hidden = 0;
        for (QAction *action : bar->entryActions()) {
            const QWidget *button = bar->widgetForAction(action);
            if (!button->isVisible())
                ++hidden;
        }
        QVERIFY(hidden > 0);
        // Some buttons must still be visible, so at least one entry is reachable without the
        // extension.
        QVERIFY(hidden < bar->entryActions().size());
    }

    void bigFolder()
    {
        OvBookmarkGroup folder = m_manager->toolbar();
        // No change needs to be announced, because the bar is built only afterwards. With the five
        // entries of the fixture the folder now holds 1005.
        for (int i = 0; i < 1000; ++i)
            folder.addBookmark(QString::number(i), QUrl(QStringLiteral("https://n.example/%1").arg(i)), QString());
        OvBookmarkToolBar bar(m_manager.get(), &m_owner);
        const int buttons = bar.maximumButtons();
        QVERIFY(buttons > 5);
        // The limit lies between 5, so that the fixture fits without overflow, and 1005, so that
        // this folder does not.
        QVERIFY(buttons < 1005);
        QCOMPARE(bar.entryActions().size(), buttons);
        // No action for what has no button yet.
        int entryActions = 0;
        // Counts the actions that carry a bookmark, wherever they sit below the bar; more than the
        // buttons need would mean that entries were prepared too early.
        for (QAction *action : bar.findChildren<QAction *>())
            entryActions += dynamic_cast<OvBookmarkActionInterface *>(action) ? 1 : 0;
        QCOMPARE(entryActions, buttons - 1); // the separator is no bookmark

        QAction *more = bar.moreBookmarksAction();
        QVERIFY(more);
        QVERIFY(more->menu()->actions().isEmpty());
        Q_EMIT more->menu()->aboutToShow();
        const auto *first = dynamic_cast<OvBookmarkActionInterface *>(more->menu()->actions().first());
        QVERIFY(first);
        // Positions start at 0, so the bar holds 0 to buttons - 1 and the menu must go on at
        // exactly buttons, with no entry lost or shown twice.
        QCOMPARE(first->bookmark().positionInParent(), buttons);
    }

    void cachedFirstPaint()
    {
        // A save writes the side file, as every save of the manager does.
        QVERIFY(m_manager->save());
        QStringList live;
        {
            OvBookmarkToolBar bar(m_manager.get(), &m_owner);
            live = describe(bar.entryActions());
        }
        // With the manager gone, what the next bar shows can come only from the side file.
        m_manager.reset();

        OvBookmarkToolBar bar;
        // The cached buttons need an owner as well, since a click on one is passed to it before
        // any manager exists.
        bar.setOwner(&m_owner);
        QVERIFY(bar.showCachedEntries(m_path));
        QVERIFY(bar.isShowingCache());
        QCOMPARE(describe(bar.entryActions()), live);
        // The folder is shown but cannot be opened while only cached entries are there; a bookmark
        // already works, as the next lines show.
        QVERIFY(!bar.entryActions().at(2)->isEnabled());
        bar.entryActions().at(0)->trigger();
        QCOMPARE(m_owner.activations.size(), 1);
        QCOMPARE(m_owner.activations.first().bookmark.url(), QUrl(QStringLiteral("https://one.example/")));

        m_manager = std::make_unique<OvBookmarkManager>(m_path);
        // The live entries replace the cached ones. The bar must look the same as before, but the
        // folder can be opened now.
        bar.setManager(m_manager.get());
        QVERIFY(!bar.isShowingCache());
        QCOMPARE(describe(bar.entryActions()), live);
        QVERIFY(bar.entryActions().at(2)->isEnabled());
        // Once the bar has a manager, cached entries are refused, so they cannot cover live ones.
        QVERIFY(!bar.showCachedEntries(m_path));
    }

    void staleCacheIsNotShown()
    {
        QVERIFY(m_manager->save());
        m_manager.reset();
        // Another program changed the collection after the side file was written.
        QFile collection(m_path);
        // The file has to be open for its time to be set, and ReadWrite leaves the content as it
        // is.
        QVERIFY(collection.open(QIODevice::ReadWrite));
        const QDateTime cacheTime = QFileInfo(m_path + QStringLiteral(".tbcache")).lastModified();
        // Only the time moves, five seconds past that of the side file, so the refusal below rests
        // on the age alone and not on different content.
        QVERIFY(collection.setFileTime(cacheTime.addSecs(5), QFileDevice::FileModificationTime));
        collection.close();

        OvBookmarkToolBar bar;
        QVERIFY(!bar.showCachedEntries(m_path));
        QVERIFY(bar.entryActions().isEmpty());
        // A collection that does not exist is refused in the same way, without an error to handle.
        QVERIFY(!bar.showCachedEntries(m_dir->filePath(QStringLiteral("missing.xml"))));
    }

    void contextMenu_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("address");

        QTest::newRow("bookmark") << 0 << "/0/0";
        QTest::newRow("folder") << 2 << "/0/2";
    }

    void contextMenu()
    {
        QFETCH(int, entry);
        QFETCH(QString, address);

        auto bar = shownBar();
        QVERIFY(bar);
        // The centre is in the bar's coordinates because the event goes to the bar, which has to
        // find the entry under the point by itself.
        const QPoint pos = bar->widgetForAction(bar->entryActions().at(entry))->geometry().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, bar->mapToGlobal(pos));
        QApplication::sendEvent(bar.get(), &event);
        QVERIFY(event.isAccepted());
        auto *menu = bar->findChild<OvBookmarkContextMenu *>();
        QVERIFY(menu);
        // The menu is open although sendEvent() has returned, so it was shown without blocking; a
        // blocking menu would hold up the test.
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->bookmark().address(), address);
        menu->close();
    }
};

// Sets up the QApplication that the widgets need and calls init() and cleanup() around each test
// function and around each of its data rows.
QTEST_MAIN(tst_OvBookmarkToolBar)
#include "tst_ovbookmarktoolbar.moc"
