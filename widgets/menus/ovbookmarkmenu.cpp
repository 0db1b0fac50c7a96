// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkmenu.h"
#include "ovbookmarkmenu_p.h"

#include "ovbookmarkaction.h"
#include "ovbookmarkactionmenu.h"
#include "ovbookmarkcontextmenu.h"
#include "ovbookmarkdialog.h"
#include "ovbookmarkmanager.h"
#include "ovbookmarkowner.h"
#include "ovbookmarksettings.h"
#include "ovbookmarkswidgets_debug_p.h"
#include "ovbookmarkswidgets_editor_p.h"
#include "ovfaviconstore.h"

#include <OvActionMenu>
#include <OvAuthorized>
#include <OvStandardAction>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include <functional>

namespace
{
// Measured in bench_ovbookmarkwidgets: a page of this size opens in about a
// millisecond; on common screens the height limits the page before this does.
constexpr int kMaximumEntries = 60;
constexpr int kMinimumEntries = 5;
// Rows kept free for the commands, their separators and "More Bookmarks".
constexpr int kReservedRows = 8;

// The visible menu that takes a click at @p globalPos, other than @p self.
QMenu *menuAt(const QPoint &globalPos, const QMenu *self)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *menu = qobject_cast<QMenu *>(window);
        if (menu && menu != self && menu->isVisible() && menu->geometry().contains(globalPos))
            return menu;
    }
    return nullptr;
}

// Every command of every menu is gated by this one authorisation name.
bool bookmarksAuthorized()
{
    return OvAuthorized::authorizeAction(QStringLiteral("bookmarks"));
}
} // namespace

OvBookmarkMenu::OvBookmarkMenu(OvBookmarkManager *manager, OvBookmarkOwner *owner, QMenu *parentMenu)
    : QObject()
    , d(new OvBookmarkMenuPrivate(true, manager, owner, parentMenu, QString()))
{
    connect(parentMenu, &QMenu::aboutToShow, this, &OvBookmarkMenu::slotAboutToShow);
    if (OvBookmarkSettings::self()->contextMenuActions) {
        parentMenu->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(parentMenu, &QWidget::customContextMenuRequested, this, &OvBookmarkMenu::slotCustomContextMenu);
    }
    connect(manager, &OvBookmarkManager::changed, this, &OvBookmarkMenu::slotBookmarksChanged);
    // A site's icon that arrives later (the browser's, a link check's) goes
    // onto the entries already made, without a rebuild.
    connect(OvFaviconStore::defaultStore(), &OvFaviconStore::iconChanged, this, [this](const QUrl &pageUrl) {
        std::function<void(OvBookmarkMenu *)> update = [&update, &pageUrl](OvBookmarkMenu *menu) {
            for (QAction *action : std::as_const(menu->ownedActions)) {
                const auto *entry = dynamic_cast<OvBookmarkActionInterface *>(action);
                if (entry && !entry->bookmark().isGroup() && entry->bookmark().url() == pageUrl)
                    action->setIcon(OvFaviconStore::defaultStore()->iconFor(entry->bookmark()));
            }
            for (OvBookmarkMenu *child : std::as_const(menu->childMenus))
                update(child);
        };
        update(this);
    });
    d->dirty = true;
    // The root's commands are there before the menu is first shown, so an
    // application can find them (and their shortcuts work) right away.
    addActions();
}

OvBookmarkMenu::OvBookmarkMenu(OvBookmarkManager *manager, OvBookmarkOwner *owner, QMenu *parentMenu,
                               const QString &parentAddress)
    : QObject()
    , d(new OvBookmarkMenuPrivate(false, manager, owner, parentMenu, parentAddress))
{
    connect(parentMenu, &QMenu::aboutToShow, this, &OvBookmarkMenu::slotAboutToShow);
    if (OvBookmarkSettings::self()->contextMenuActions) {
        parentMenu->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(parentMenu, &QWidget::customContextMenuRequested, this, &OvBookmarkMenu::slotCustomContextMenu);
    }
    d->dirty = true;
}

OvBookmarkMenu::~OvBookmarkMenu()
{
    qDeleteAll(childMenus);
    qDeleteAll(ownedActions);
    delete d->spareRest;
    delete d->spareMore;
}

void OvBookmarkMenu::ensureUpToDate()
{
    slotAboutToShow();
}

bool OvBookmarkMenu::isRoot() const
{
    return d->isRoot;
}

bool OvBookmarkMenu::isDirty() const
{
    return d->dirty;
}

QString OvBookmarkMenu::parentAddress() const
{
    return d->parentAddress;
}

OvBookmarkManager *OvBookmarkMenu::manager() const
{
    return d->manager;
}

OvBookmarkOwner *OvBookmarkMenu::owner() const
{
    return d->owner;
}

QMenu *OvBookmarkMenu::parentMenu() const
{
    return d->parentMenu;
}

QAction *OvBookmarkMenu::addBookmarkAction() const
{
    return d->addBookmarkAction;
}

QAction *OvBookmarkMenu::bookmarkTabsAsFolderAction() const
{
    return d->bookmarksToFolderAction;
}

QAction *OvBookmarkMenu::newBookmarkFolderAction() const
{
    return d->newBookmarkFolderAction;
}

QAction *OvBookmarkMenu::editBookmarksAction() const
{
    return d->editBookmarksAction;
}

void OvBookmarkMenu::setFirstEntry(int index)
{
    d->firstEntry = qMax(0, index);
    d->firstBookmark = OvBookmark();
    d->dirty = true;
}

int OvBookmarkMenu::firstEntry() const
{
    return d->firstEntry;
}

int OvBookmarkMenu::maximumEntries() const
{
    const QMenu *menu = d->parentMenu;
    const QScreen *screen = menu->screen();
    if (!screen)
        return kMaximumEntries;
    const QStyle *style = menu->style();
    QStyleOptionMenuItem option;
    option.initFrom(menu);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.text = QStringLiteral("M");
    const int iconSize = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
    // The height QMenu gives a row with an icon and one line of text.
    const QSize contents(menu->fontMetrics().horizontalAdvance(QLatin1Char('M')),
                         qMax(menu->fontMetrics().height(), iconSize));
    const int row = qMax(1, style->sizeFromContents(QStyle::CT_MenuItem, &option, contents, menu).height());
    const int frame = 2
        * (style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu)
           + style->pixelMetric(QStyle::PM_MenuVMargin, nullptr, menu));
    const int rows = (screen->availableGeometry().height() - frame) / row - kReservedRows;
    return qBound(kMinimumEntries, rows, kMaximumEntries);
}

QAction *OvBookmarkMenu::moreBookmarksAction() const
{
    return d->moreAction;
}

void OvBookmarkMenu::setBrowserMode(bool browserMode)
{
    d->browserMode = browserMode;
}

bool OvBookmarkMenu::browserMode() const
{
    return d->browserMode;
}

void OvBookmarkMenu::slotBookmarksChanged(const QString &groupAddress)
{
    qCDebug(OVBOOKMARKSWIDGETS_LOG) << "OvBookmarkMenu::slotBookmarksChanged groupAddress: " << groupAddress;
    if (groupAddress == d->parentAddress) {
        // The children go with the rebuild, so they need not hear of it.
        d->dirty = true;
        return;
    }
    // Copy: a derived menu could change the list while we walk it.
    const QList<OvBookmarkMenu *> children = childMenus;
    for (OvBookmarkMenu *child : children) {
        child->slotBookmarksChanged(groupAddress);
    }
}

void OvBookmarkMenu::slotAboutToShow()
{
    if (!d->dirty) {
        return;
    }
    d->dirty = false;
    clear();
    refill();
    d->parentMenu->adjustSize();
}

void OvBookmarkMenu::clear()
{
    // The More entry and the menu of the rest are kept for the next fill:
    // making a QMenu costs more than a page of entries.
    if (d->moreAction && ownedActions.removeOne(d->moreAction) && childMenus.removeOne(d->restMenu)) {
        d->parentMenu->removeAction(d->moreAction);
        d->spareMore = d->moreAction;
        d->spareRest = d->restMenu;
        // Emptied now: nothing stands in it until it is opened, and it holds
        // no entries of a document that may be replaced.
        d->spareRest->clear();
        d->spareRest->d->dirty = true;
        d->spareRest->d->firstBookmark = OvBookmark();
    }
    d->restMenu = nullptr;
    qDeleteAll(childMenus);
    childMenus.clear();

    for (QAction *action : std::as_const(ownedActions)) {
        d->parentMenu->removeAction(action);
        delete action;
    }
    // Drops the kept commands (not deleted: the QMenu does not own them) and
    // the separators the QMenu made itself.
    d->parentMenu->clear();
    ownedActions.clear();
    d->moreAction = nullptr;
}

void OvBookmarkMenu::refill()
{
    if (d->isRoot) {
        addActions();
        fillBookmarks();
    } else {
        fillBookmarks();
        // The commands stand once, in the first page of the folder.
        if (d->firstEntry == 0)
            addActions();
    }
}

void OvBookmarkMenu::fillBookmarks()
{
    const OvBookmarkGroup parentBookmark = d->manager->findByAddress(d->parentAddress).toGroup();

    OvBookmark bm;
    const OvBookmark &start = d->firstBookmark;
    if (d->firstEntry > 0 && !start.isNull() && start.internalElement().parentNode() == parentBookmark.internalElement()
        && start.positionInParent() == d->firstEntry) {
        // Where the page before stopped: no need to step through the folder again.
        bm = start;
    } else {
        bm = parentBookmark.first();
        for (int i = 0; i < d->firstEntry && !bm.isNull(); ++i) {
            bm = parentBookmark.next(bm);
        }
    }

    if (d->isRoot && !bm.isNull()) {
        d->parentMenu->addSeparator();
    }

    const int limit = maximumEntries();
    int shown = 0;
    for (; !bm.isNull(); bm = parentBookmark.next(bm), ++shown) {
        if (shown == limit) {
            // The rest is made only when the user opens it.
            QAction *more = d->spareMore;
            OvBookmarkMenu *rest = d->spareRest;
            d->spareMore = nullptr;
            d->spareRest = nullptr;
            if (!more) {
                auto *moreMenu
                    = new OvActionMenu(QIcon::fromTheme(QStringLiteral("go-next")),
                                       tr("More Bookmarks", "@action:inmenu the rest of a large folder"), this);
                moreMenu->setObjectName(QStringLiteral("more_bookmarks"));
                more = moreMenu;
                rest = new OvBookmarkMenu(d->manager, d->owner, moreMenu->menu(), d->parentAddress);
            }
            ownedActions.append(more);
            rest->d->firstEntry = d->firstEntry + shown;
            rest->d->firstBookmark = bm;
            rest->d->browserMode = d->browserMode;
            childMenus.append(rest);
            d->moreAction = more;
            d->restMenu = rest;
            d->parentMenu->addAction(more);
            break;
        }
        // A derived menu may leave an entry out by returning null.
        d->fillingAddress = d->parentAddress + QLatin1Char('/') + QString::number(d->firstEntry + shown);
        QAction *action = actionForBookmark(bm);
        d->fillingAddress.clear();
        if (action) {
            d->parentMenu->addAction(action);
        }
    }
}

QAction *OvBookmarkMenu::actionForBookmark(const OvBookmark &bm)
{
    if (bm.isGroup()) {
        OvBookmarkActionMenu *actionMenu = new OvBookmarkActionMenu(bm, this);
        ownedActions.append(actionMenu);
        // While filling, the position is known: no need to count up the tree.
        const QString address = d->fillingAddress.isEmpty() ? bm.address() : d->fillingAddress;
        OvBookmarkMenu *subMenu = new OvBookmarkMenu(d->manager, d->owner, actionMenu->menu(), address);
        childMenus.append(subMenu);
        return actionMenu;
    }

    if (bm.isSeparator()) {
        QAction *separator = new QAction(this);
        separator->setSeparator(true);
        ownedActions.append(separator);
        return separator;
    }

    QAction *action = new OvBookmarkAction(bm, d->owner, this);
    ownedActions.append(action);
    return action;
}

QMenu *OvBookmarkMenu::contextMenu(QAction *action)
{
    if (!action) {
        return nullptr;
    }
    OvBookmarkActionInterface *act = dynamic_cast<OvBookmarkActionInterface *>(action);
    if (!act) {
        return nullptr;
    }
    return new OvBookmarkContextMenu(act->bookmark(), d->manager, d->owner, nullptr);
}

void OvBookmarkMenu::slotCustomContextMenu(const QPoint &pos)
{
    const QPoint globalPos = d->parentMenu->mapToGlobal(pos);
    QMenu *clicked = d->parentMenu;
    // While a submenu is open it gets every click, also one on the folder
    // entry it belongs to: find the menu that is really under the mouse.
    if (!d->parentMenu->rect().contains(pos)) {
        clicked = menuAt(globalPos, d->parentMenu);
        if (!clicked) {
            return;
        }
    }
    QAction *action = clicked->actionAt(clicked->mapFromGlobal(globalPos));
    if (clicked != d->parentMenu) {
        // Only entries of our own collection: our context menu edits it.
        const auto *entry = dynamic_cast<OvBookmarkActionInterface *>(action);
        if (!entry || entry->bookmark().internalElement().ownerDocument() != d->manager->internalDocument()) {
            return;
        }
    }
    QMenu *menu = contextMenu(action);
    if (!menu) {
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void OvBookmarkMenu::addActions()
{
    if (d->isRoot) {
        addAddBookmark();
        addAddBookmarksList();
        addNewFolder();
        addEditBookmarks();
    } else {
        if (!d->parentMenu->actions().isEmpty()) {
            d->parentMenu->addSeparator();
        }
        addOpenInTabs();
        addAddBookmark();
        addAddBookmarksList();
        addNewFolder();
    }
}

void OvBookmarkMenu::addAddBookmark()
{
    if (!d->owner || !d->owner->enableOption(OvBookmarkOwner::AllowAddBookmark) || !bookmarksAuthorized()) {
        return;
    }

    if (!d->addBookmarkAction) {
        QAction *action = OvStandardAction::create(OvStandardAction::AddBookmark, this);
        if (!action) {
            return;
        }
        connect(action, &QAction::triggered, this, &OvBookmarkMenu::slotAddBookmark);
        d->addBookmarkAction = action;
        if (d->isRoot) {
            action->setObjectName(QStringLiteral("add_bookmark"));
        } else {
            // Only the root's add command carries the standard shortcut, so
            // submenus never make it ambiguous.
            action->setShortcut(QKeySequence());
        }
    }

    d->parentMenu->addAction(d->addBookmarkAction);
}

void OvBookmarkMenu::addAddBookmarksList()
{
    if (!d->owner || !d->owner->enableOption(OvBookmarkOwner::AllowAddBookmark) || !d->owner->canOpenTabs()
        || !bookmarksAuthorized()) {
        return;
    }

    if (!d->bookmarksToFolderAction) {
        QAction *action = new QAction(tr("Bookmark Tabs as Folder...", "@action:inmenu"), this);
        d->bookmarksToFolderAction = action;
        if (d->isRoot) {
            action->setObjectName(QStringLiteral("add_bookmarks_list"));
        }
        action->setIcon(QIcon::fromTheme(QStringLiteral("bookmark-new-list")));
        action->setToolTip(tr("Add a folder of bookmarks for all open tabs", "@info:tooltip"));
        action->setStatusTip(action->toolTip());
        connect(action, &QAction::triggered, this, &OvBookmarkMenu::slotAddBookmarksList);
    }

    d->parentMenu->addAction(d->bookmarksToFolderAction);
}

void OvBookmarkMenu::addNewFolder()
{
    if (!d->owner || !d->owner->enableOption(OvBookmarkOwner::AllowAddBookmark) || !bookmarksAuthorized()) {
        return;
    }

    if (!d->newBookmarkFolderAction) {
        QAction *action = new QAction(tr("New Bookmark Folder...", "@action:inmenu"), this);
        d->newBookmarkFolderAction = action;
        action->setIcon(QIcon::fromTheme(QStringLiteral("folder-new")));
        action->setToolTip(tr("Create a new bookmark folder in this menu", "@info:tooltip"));
        action->setStatusTip(action->toolTip());
        if (d->isRoot) {
            action->setObjectName(QStringLiteral("new_bookmark_folder"));
        }
        connect(action, &QAction::triggered, this, &OvBookmarkMenu::slotNewFolder);
    }

    d->parentMenu->addAction(d->newBookmarkFolderAction);
}

void OvBookmarkMenu::addEditBookmarks()
{
    if (d->owner && !d->owner->enableOption(OvBookmarkOwner::AllowEditBookmarks)) {
        return;
    }
    // Looked up at every fill: the editor may be installed or removed while
    // the application runs.
    if (QStandardPaths::findExecutable(QStringLiteral("oveditbookmarks")).isEmpty()) {
        return;
    }
    if (!bookmarksAuthorized()) {
        return;
    }

    if (!d->editBookmarksAction) {
        QAction *action = OvStandardAction::create(OvStandardAction::EditBookmarks, this);
        if (!action) {
            return;
        }
        connect(action, &QAction::triggered, this, &OvBookmarkMenu::slotEditBookmarks);
        d->editBookmarksAction = action;
        action->setObjectName(QStringLiteral("edit_bookmarks"));
        action->setToolTip(tr("Edit your bookmark collection in a separate window", "@info:tooltip"));
        action->setStatusTip(action->toolTip());
    }

    d->parentMenu->addAction(d->editBookmarksAction);
}

void OvBookmarkMenu::addOpenInTabs()
{
    if (!d->owner || !d->owner->canOpenTabs() || !bookmarksAuthorized()) {
        return;
    }

    QAction *action = new QAction(tr("Open Folder in Tabs", "@action:inmenu"), this);
    action->setIcon(QIcon::fromTheme(QStringLiteral("tab-new")));
    action->setToolTip(tr("Open all bookmarks in this folder as a new tab", "@info:tooltip"));
    action->setStatusTip(action->toolTip());
    connect(action, &QAction::triggered, this, &OvBookmarkMenu::slotOpenFolderInTabs);

    d->parentMenu->addAction(action);
    ownedActions.append(action);
}

void OvBookmarkMenu::slotAddBookmark()
{
    if (!d->owner) {
        return;
    }
    if (d->owner->currentPageTitle().isEmpty() && d->owner->currentPageUrl().isEmpty()) {
        return;
    }

    OvBookmarkGroup parentBookmark = d->manager->findByAddress(d->parentAddress).toGroup();

    if (OvBookmarkSettings::self()->advancedAddBookmarkDialog) {
        QPointer<OvBookmarkDialog> dlg = new OvBookmarkDialog(d->manager, QApplication::activeWindow());
        const QString title = d->owner->currentPageTitle();
        const QUrl url = d->owner->currentPageUrl();
        const QString icon = d->owner->currentPageIcon();
        // The dialog saves and notifies itself when the user confirms.
        dlg->addBookmark(title, url, icon, parentBookmark);
        delete dlg;
    } else {
        const QString title = d->owner->currentPageTitle();
        const QUrl url = d->owner->currentPageUrl();
        const QString icon = d->owner->currentPageIcon();
        parentBookmark.addBookmark(title, url, icon);
        d->manager->emitChanged(parentBookmark);
    }
}

void OvBookmarkMenu::slotAddBookmarksList()
{
    if (!d->owner || !d->owner->canOpenTabs()) {
        return;
    }

    const OvBookmarkGroup parentBookmark = d->manager->findByAddress(d->parentAddress).toGroup();
    QPointer<OvBookmarkDialog> dlg = new OvBookmarkDialog(d->manager, QApplication::activeWindow());
    dlg->addBookmarks(d->owner->currentTabBookmarks(), QString(), parentBookmark);
    delete dlg;
}

void OvBookmarkMenu::slotNewFolder()
{
    if (!d->owner) {
        return;
    }

    const OvBookmarkGroup parentBookmark = d->manager->findByAddress(d->parentAddress).toGroup();
    QPointer<OvBookmarkDialog> dlg = new OvBookmarkDialog(d->manager, QApplication::activeWindow());
    dlg->createNewFolder(QString(), parentBookmark);
    delete dlg;
}

void OvBookmarkMenu::slotOpenFolderInTabs()
{
    if (!d->owner) {
        return;
    }
    d->owner->openFolderinTabs(d->manager->findByAddress(d->parentAddress).toGroup());
}

void OvBookmarkMenu::slotEditBookmarks()
{
    ovStartBookmarkEditor(d->manager->path(), d->browserMode);
}
