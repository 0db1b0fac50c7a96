// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarktoolbar.h"
#include "ovbookmarktoolbar_p.h"

#include "ovbookmarkaction.h"
#include "ovbookmarkactionmenu.h"
#include "ovbookmarkcontextmenu.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkmanager.h"
#include "ovbookmarkmenu.h"
#include "ovbookmarkswidgets_debug_p.h"
#include "ovbookmarkswidgets_titles_p.h"
#include "ovfaviconstore.h"
#include "ovxbelconstants.h"

#include <OvActionMenu>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QXmlStreamReader>

namespace
{
// The place of a dragged entry: which bar of which process, and its address.
const QString entryMimeType()
{
    // Dragged data carries this format next to the bookmark itself, so that dropEvent() can tell a
    // move inside a bar from a new bookmark.
    return QStringLiteral("application/x-ovbookmarktoolbar-entry");
}

constexpr int kMaximumButtons = 200;
// A button's text is squeezed to this many average characters.
constexpr int kButtonTextChars = 24;

QByteArray barIdentity(const OvBookmarkToolBar *bar)
{
    // The process id is needed because two processes can have a bar at the same memory address.
    // The result holds digits and one colon but no space, which dropEvent() counts on when it
    // splits identity from position at the space.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':'
        + QByteArray::number(reinterpret_cast<quintptr>(bar));
}

// One entry of the side file's toolbar folder.
struct CachedEntry {
    enum Kind { Bookmark, Folder, Separator } kind = Bookmark;
    QString title;
    QString href;
    QString icon;
    QString description;
};

// The direct entries of the folder element the side file holds. A stream
// reader, so a side file of any depth costs one pass and no recursion.
bool readCachedEntries(const QByteArray &text, int limit, QList<CachedEntry> *entries)
{
    QXmlStreamReader reader(text);
    // The namespace prefixes are declared on the collection's root, which is not part of the side file.
    reader.setNamespaceProcessing(false);
    // The depth counts open elements, and the levels tell the direct entries from what lies
    // deeper: the folder itself is 1, its entries 2, an entry's title and description 3, its icon
    // 5. The title of a bookmark inside a subfolder sits at 4 and is passed over.
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = reader.qualifiedName();
            if (depth == 1 && name != OvXbel::kFolderTag && name != OvXbel::kXbelTag)
                return false;
            if (depth == 2) {
                // A full list ends the reading early and counts as success; the rest of the text
                // is not looked at.
                if (entries->size() == limit)
                    return true;
                // Other elements at this level, such as the folder's own title, make no entry.
                // They skip only the append; their end tags still bring the depth back down.
                CachedEntry entry;
                if (name == OvXbel::kFolderTag)
                    entry.kind = CachedEntry::Folder;
                else if (name == OvXbel::kSeparatorTag)
                    entry.kind = CachedEntry::Separator;
                else if (name == OvXbel::kBookmarkTag)
                    entry.href = reader.attributes().value(OvXbel::kHrefAttribute).toString();
                else
                    continue;
                entries->append(entry);
            } else if (depth == 3 && name == OvXbel::kTitleTag && !entries->isEmpty()) {
                // readElementText() also consumes the end tag, so the loop never sees it and the
                // depth has to be lowered by hand here and for the description.
                entries->last().title = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            } else if (depth == 3 && name == OvXbel::kDescTag && !entries->isEmpty()) {
                entries->last().description = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            } else if (depth == 5 && name == OvXbel::kIconTag && !entries->isEmpty()) {
                // The icon belongs to the entry appended last, as its element comes inside that
                // entry's.
                entries->last().icon = reader.attributes().value(OvXbel::kIconNameAttribute).toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return !reader.hasError();
}

// @p title squeezed for a button of @p bar, escaped for an action.
QString buttonText(const QWidget *bar, const QString &title)
{
    const QFontMetrics metrics = bar->fontMetrics();
    // The limit is in pixels: with an average character width of 7 it is 168. Squeezing comes
    // before escaping, so that the escape characters are neither measured nor cut in half.
    const QString squeezed = metrics.elidedText(title, Qt::ElideMiddle, metrics.averageCharWidth() * kButtonTextChars);
    return OvBookmarkAction::escapedTitle(squeezed);
}

// Whether a change of the folder at @p changed can touch the folder at @p folder.
bool isAtOrAround(const QString &changed, const QString &folder)
{
    // An empty address stands for a change that may concern every folder. The added slash keeps
    // siblings apart: for the folder "/10/2" a change at "/10" matches, one at "/1" does not,
    // although the plain text is a prefix. A change below the folder, say at "/10/2/0", does not
    // match either.
    return changed.isEmpty() || changed == folder || folder.startsWith(changed + QLatin1Char('/'));
}
} // namespace

OvBookmarkToolBarPrivate::OvBookmarkToolBarPrivate(OvBookmarkToolBar *qq)
    : q(qq)
{
}

// Empties the bar of everything rebuild() or showCachedEntries() put there. The pointers of a
// pressed button are reset too, since pressedAction may be one of the actions deleted here and a
// later mouse move would use it.
void OvBookmarkToolBarPrivate::clear()
{
    // The menus take their entries out of the QMenus the folder actions own.
    menus.clear();
    for (QAction *action : std::as_const(entries)) {
        q->removeAction(action);
        delete action;
    }
    entries.clear();
    if (moreAction) {
        q->removeAction(moreAction);
        delete moreAction;
        moreAction = nullptr;
    }
    pressedButton = nullptr;
    pressedAction = nullptr;
}

void OvBookmarkToolBarPrivate::addEntry(QAction *action)
{
    // The button exists only once the action has been added, so the event filter goes on
    // afterwards. Through it eventFilter() sees the mouse events that start a drag. The order of
    // the list must stay that of the folder, as an index in it serves as a folder position.
    q->addAction(action);
    entries.append(action);
    if (QWidget *button = q->widgetForAction(action))
        button->installEventFilter(q);
}

QAction *OvBookmarkToolBarPrivate::bookmarkAction(const OvBookmark &bookmark)
{
    auto *action = new OvBookmarkAction(bookmark, owner, q);
    // Squeezed to the pixel, not the character as in menus.
    const QString title = bookmark.fullText().trimmed().isEmpty()
        ? bookmark.url().toDisplayString(QUrl::PreferLocalFile)
        : bookmark.fullText();
    // Tool buttons show the icon text, so the squeezed title appears on the button while the
    // action keeps its full text.
    action->setIconText(buttonText(q, title));
    QString tip = bookmark.url().toDisplayString(QUrl::PreferLocalFile);
    const QString description = bookmark.description();
    if (!description.isEmpty())
        tip += QLatin1Char('\n') + description;
    action->setToolTip(tip);
    return action;
}

OvBookmarkActionMenu *OvBookmarkToolBarPrivate::folderAction(const OvBookmark &folder)
{
    auto *action = new OvBookmarkActionMenu(folder, q);
    action->setIconText(buttonText(q, ovFolderTitle(folder)));
    return action;
}

void OvBookmarkToolBarPrivate::scheduleRebuild()
{
    // Later, not now: the change may come from one of the bar's own actions
    // while it is being triggered, and several changes make one rebuild.
    if (rebuildPending)
        return;
    // The flag makes further changes before the event loop runs join this rebuild. A direct
    // rebuild() in the meantime clears it, and the queued call then does nothing. With the bar as
    // context object, the call is dropped if the bar is destroyed first.
    rebuildPending = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            if (rebuildPending)
                rebuild();
        },
        Qt::QueuedConnection);
}

// Makes the buttons anew from the manager's toolbar folder, or leaves the bar empty without a
// manager. The old actions are deleted at once, so code that may run from inside one of them has
// to go through scheduleRebuild().
void OvBookmarkToolBarPrivate::rebuild()
{
    rebuildPending = false;
    clear();
    showingCache = false;
    if (!manager) {
        toolbarAddress.clear();
        Q_EMIT q->entriesRebuilt();
        return;
    }
    const OvBookmarkGroup folder = manager->toolbar();
    // Kept for later: slotBookmarksChanged() compares changes with it, and drops look the folder
    // up by it.
    toolbarAddress = folder.address();
    const int limit = q->maximumButtons();
    int position = 0;
    for (OvBookmark bm = folder.first(); !bm.isNull(); bm = folder.next(bm), ++position) {
        // With a limit of 53 and 60 entries in the folder, positions 0 to 52 get buttons, and at
        // position 53 the drop-down is made, whose menu starts there and holds the last 7. It is
        // not put into the entries, so their indexes still equal folder positions. A folder of
        // exactly 53 entries ends the loop before this is reached.
        if (position == limit) {
            auto *more = new OvActionMenu(
                QIcon::fromTheme(QStringLiteral("go-next")),
                OvBookmarkToolBar::tr("More Bookmarks", "@action:button the rest of a large toolbar folder"), q);
            more->setObjectName(QStringLiteral("more_bookmarks"));
            auto menu = std::make_unique<OvBookmarkMenu>(manager, owner, more->menu(), toolbarAddress);
            menu->setFirstEntry(position);
            menus.push_back(std::move(menu));
            moreAction = more;
            q->addAction(more);
            break;
        }
        if (bm.isSeparator()) {
            auto *separator = new QAction(q);
            separator->setSeparator(true);
            addEntry(separator);
        } else if (bm.isGroup()) {
            OvBookmarkActionMenu *action = folderAction(bm);
            // The bar keeps the menu object, while the QMenu it fills belongs to the action;
            // clear() lets go of them in that order.
            menus.push_back(std::make_unique<OvBookmarkMenu>(manager, owner, action->menu(), bm.address()));
            addEntry(action);
        } else {
            addEntry(bookmarkAction(bm));
        }
    }
    qCDebug(OVBOOKMARKSWIDGETS_LOG) << "OvBookmarkToolBar: rebuilt" << entries.size() << "entries of" << toolbarAddress;
    Q_EMIT q->entriesRebuilt();
}

OvBookmark OvBookmarkToolBarPrivate::entryAt(int position) const
{
    if (!manager || position < 0)
        return OvBookmark();
    // Looks the folder up by address and walks from its first entry, so the cost grows with the
    // position. A position past the end gives a null bookmark, as does a missing manager.
    const OvBookmarkGroup folder = manager->findByAddress(toolbarAddress).toGroup();
    OvBookmark bm = folder.first();
    for (int i = 0; i < position && !bm.isNull(); ++i)
        bm = folder.next(bm);
    return bm;
}

int OvBookmarkToolBarPrivate::dropPosition(const QPoint &pos) const
{
    const bool horizontal = q->orientation() == Qt::Horizontal;
    // The result is the number of entries that lie before the drop point. With button centres at
    // 20, 60 and 100, a drop at 70 gives 2, between the second and the third; one at 150 passes
    // them all and gives 3. A bar without visible buttons gives 0, the front.
    int after = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QWidget *button = q->widgetForAction(entries.at(i));
        // Entries behind the overflow button have no place in the row.
        if (!button || !button->isVisible() || button->parentWidget() != q)
            continue;
        const QPoint center = button->geometry().center();
        if (horizontal ? pos.x() < center.x() : pos.y() < center.y())
            return i;
        after = i + 1;
    }
    return after;
}

bool OvBookmarkToolBarPrivate::acceptsDrop(const QMimeData *data) const
{
    // Cached buttons take no drops, as there is no collection behind them to change.
    return manager && !showingCache && (data->hasFormat(entryMimeType()) || OvBookmark::List::canDecode(data));
}

OvBookmarkToolBar::OvBookmarkToolBar(QWidget *parent)
    : QToolBar(parent)
    , d(new OvBookmarkToolBarPrivate(this))
{
    setObjectName(QStringLiteral("bookmarkToolBar"));
    setWindowTitle(tr("Bookmarks Toolbar", "@title:window"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAcceptDrops(true);
    // A site's icon that arrives later goes onto its buttons.
    connect(OvFaviconStore::defaultStore(), &OvFaviconStore::iconChanged, this, [this](const QUrl &pageUrl) {
        // The bar's own list of actions is used, so cached buttons are reached too. Several
        // entries with the same address all get the icon.
        const QList<QAction *> entries = actions();
        for (QAction *action : entries) {
            const auto *entry = dynamic_cast<OvBookmarkActionInterface *>(action);
            if (entry && !entry->bookmark().isGroup() && entry->bookmark().url() == pageUrl)
                action->setIcon(OvFaviconStore::defaultStore()->iconFor(entry->bookmark()));
        }
    });
}

OvBookmarkToolBar::OvBookmarkToolBar(OvBookmarkManager *manager, OvBookmarkOwner *owner, QWidget *parent)
    : OvBookmarkToolBar(parent)
{
    // The owner comes first, because setManager() rebuilds at once and hands the owner to each
    // action and menu it makes.
    d->owner = owner;
    setManager(manager);
}

OvBookmarkToolBar::~OvBookmarkToolBar()
{
    // Has to run while the bar is still whole, since it removes the actions through it.
    d->clear();
}

void OvBookmarkToolBar::setOwner(OvBookmarkOwner *owner)
{
    // Actions and menus are given the owner when they are made, so it is best set before
    // setManager() or showCachedEntries().
    d->owner = owner;
}

OvBookmarkOwner *OvBookmarkToolBar::owner() const
{
    return d->owner;
}

void OvBookmarkToolBar::setManager(OvBookmarkManager *manager)
{
    // Drops the connections from the old manager to this bar, so that its changes no longer reach
    // the new buttons.
    if (d->manager)
        disconnect(d->manager, nullptr, this, nullptr);
    d->manager = manager;
    if (manager)
        connect(manager, &OvBookmarkManager::changed, this, &OvBookmarkToolBar::slotBookmarksChanged);
    // Direct, not scheduled: cached entries are replaced before this returns. A null manager
    // leaves the bar empty.
    d->rebuild();
}

OvBookmarkManager *OvBookmarkToolBar::manager() const
{
    return d->manager;
}

bool OvBookmarkToolBar::showCachedEntries(const QString &bookmarksFile)
{
    if (d->manager)
        return false;
    const QFileInfo collection(bookmarksFile);
    const QFileInfo cache(bookmarksFile + QLatin1String(".tbcache"));
    // The side file is written before the collection is put in place: one
    // older than the collection belongs to an earlier version of it.
    if (!cache.isFile() || (collection.exists() && cache.lastModified() < collection.lastModified()))
        return false;
    QFile file(cache.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QList<CachedEntry> cached;
    if (!readCachedEntries(file.readAll(), maximumButtons(), &cached)) {
        qCWarning(OVBOOKMARKSWIDGETS_LOG) << "OvBookmarkToolBar: ignoring the unreadable side file" << cache.filePath();
        return false;
    }

    // Only now, after the side file has been read successfully; each failure above leaves the
    // buttons as they were.
    d->clear();
    for (const CachedEntry &entry : std::as_const(cached)) {
        if (entry.kind == CachedEntry::Separator) {
            auto *separator = new QAction(this);
            separator->setSeparator(true);
            d->addEntry(separator);
        } else if (entry.kind == CachedEntry::Folder) {
            // Serves only to get the folder's title by the same function that rebuild() uses, so
            // the text does not change when the real folder takes its place.
            OvBookmark folder = OvBookmark::standaloneBookmark(entry.title, QUrl(), entry.icon);
            auto *action
                = new OvActionMenu(QIcon::fromTheme(entry.icon.isEmpty() ? QStringLiteral("folder") : entry.icon,
                                                    OvFaviconStore::builtinFolderIcon()),
                                   OvBookmarkAction::escapedTitle(ovFolderTitle(folder)), this);
            action->setIconText(buttonText(this, ovFolderTitle(folder)));
            // Its menu needs the whole collection.
            action->setEnabled(false);
            d->addEntry(action);
        } else {
            OvBookmark bookmark
                = OvBookmark::standaloneBookmark(entry.title, QUrl(entry.href, QUrl::TolerantMode), entry.icon);
            bookmark.setDescription(entry.description);
            d->addEntry(d->bookmarkAction(bookmark));
        }
    }
    d->showingCache = true;
    // The flag is set before the signal, so receivers already see isShowingCache() as true.
    Q_EMIT entriesRebuilt();
    return true;
}

bool OvBookmarkToolBar::isShowingCache() const
{
    return d->showingCache;
}

QList<QAction *> OvBookmarkToolBar::entryActions() const
{
    return d->entries;
}

QAction *OvBookmarkToolBar::moreBookmarksAction() const
{
    return d->moreAction;
}

int OvBookmarkToolBar::maximumButtons() const
{
    const QScreen *shown = screen();
    if (!shown)
        return kMaximumButtons;
    const QSize available = shown->availableGeometry().size();
    const int length = orientation() == Qt::Horizontal ? available.width() : available.height();
    // An icon-only button is the narrowest one can be.
    const int narrowest
        = qMax(1, iconSize().width() + 2 * style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this) + 4);
    return qBound(1, length / narrowest, kMaximumButtons);
}

QMimeData *OvBookmarkToolBar::mimeDataForEntry(QAction *entry) const
{
    const int position = d->entries.indexOf(entry);
    const auto *bookmarkEntry = dynamic_cast<OvBookmarkActionInterface *>(entry);
    // Separators are not bookmark entries and so yield no data; cached entries have no place in a
    // collection that a drop could refer to.
    if (position < 0 || !bookmarkEntry || d->showingCache)
        return nullptr;
    auto *data = new QMimeData;
    bookmarkEntry->bookmark().populateMimeData(data);
    // The position follows the identity after one space, as in "1234:5678 3" for the fourth entry.
    // It is valid only as long as the folder keeps its order.
    data->setData(entryMimeType(), barIdentity(this) + ' ' + QByteArray::number(position));
    return data;
}

void OvBookmarkToolBar::slotBookmarksChanged(const QString &groupAddress)
{
    // A change at or around the folder may move or remove entries, so the buttons are made anew.
    // Otherwise it is handed to the menus, which get it from nowhere else.
    if (isAtOrAround(groupAddress, d->toolbarAddress)) {
        d->scheduleRebuild();
        return;
    }
    for (const auto &menu : d->menus)
        menu->slotBookmarksChanged(groupAddress);
}

void OvBookmarkToolBar::contextMenuEvent(QContextMenuEvent *event)
{
    const auto *entry = dynamic_cast<OvBookmarkActionInterface *>(actionAt(event->pos()));
    if (!entry || !d->manager || d->showingCache) {
        // The main window's own menu of toolbars, if any.
        QToolBar::contextMenuEvent(event);
        return;
    }
    auto *menu = new OvBookmarkContextMenu(entry->bookmark(), d->manager, d->owner, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup() returns at once, so the menu cannot live on the stack and deletes itself when
    // closed.
    menu->popup(event->globalPos());
    event->accept();
}

void OvBookmarkToolBar::dragEnterEvent(QDragEnterEvent *event)
{
    if (d->acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        QToolBar::dragEnterEvent(event);
}

void OvBookmarkToolBar::dragMoveEvent(QDragMoveEvent *event)
{
    if (d->acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OvBookmarkToolBar::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!d->acceptsDrop(data)) {
        event->ignore();
        return;
    }
    OvBookmarkGroup folder = d->manager->findByAddress(d->toolbarAddress).toGroup();
    if (folder.isNull()) {
        event->ignore();
        return;
    }
    const int target = d->dropPosition(event->position().toPoint());

    // Without the bar's own format the data is empty and splits into one part, not two, so the
    // drop is treated as new bookmarks. So is an entry of another bar, whose identity differs: it
    // is copied here and stays where it was.
    const QList<QByteArray> place = data->data(entryMimeType()).split(' ');
    if (place.size() == 2 && place.first() == barIdentity(this)) {
        // A move inside the bar.
        bool ok = false;
        const int source = place.last().toInt(&ok);
        const OvBookmark moved = ok ? d->entryAt(source) : OvBookmark();
        if (moved.isNull()) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // The gaps on either side of the entry are its present place: dropping entry 2 at target 2
        // or 3 changes nothing. The drop is still accepted, but no change is announced.
        if (target == source || target == source + 1)
            return;
        // The target counts the entry itself at its old place, but naming the neighbour to follow
        // makes a correction needless. In A B C D, dragging A to target 3 puts it after C, giving
        // B C A D; dragging D to target 1 puts it after A, giving A D B C.
        folder.moveBookmark(moved, target == 0 ? OvBookmark() : d->entryAt(target - 1));
        d->manager->emitChanged(folder);
        return;
    }

    QDomDocument payload;
    const OvBookmark::List dropped = OvBookmark::List::fromMimeData(data, payload);
    QDomDocument document = d->manager->internalDocument();
    // Fixed before the loop adds anything, as positions shift afterwards. Each copy then follows
    // the one before it, so several dropped bookmarks keep their order.
    OvBookmark after = target == 0 ? OvBookmark() : d->entryAt(target - 1);
    int added = 0;
    for (const OvBookmark &bm : dropped) {
        if (bm.isNull())
            continue;
        // The dropped nodes belong to documents of their own.
        const OvBookmark copy(document.importNode(bm.internalElement(), true).toElement());
        folder.addBookmark(copy);
        folder.moveBookmark(copy, after);
        after = copy;
        ++added;
    }
    // Nothing usable was in the data, so the source is told that the drop was refused and the
    // manager announces no change.
    if (!added) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    d->manager->emitChanged(folder);
}

bool OvBookmarkToolBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    // Separators are not tool buttons and cannot be dragged. Cached buttons still work as plain
    // buttons.
    if (!button || !d->manager || d->showingCache)
        return QToolBar::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        // The press is only noted and still reaches the button, so a click without a drag works as
        // usual.
        if (press->button() == Qt::LeftButton) {
            d->pressedButton = button;
            d->pressedAction = button->defaultAction();
            d->pressPos = press->position().toPoint();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        d->pressedButton = nullptr;
    } else if (event->type() == QEvent::MouseMove && d->pressedButton == button) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // The distance is the sum of both directions: with a start distance of 10, a move by 6 and
        // 3 is not yet a drag, one by 7 and 3 is.
        if ((move->buttons() & Qt::LeftButton)
            && (move->position().toPoint() - d->pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            QMimeData *data = mimeDataForEntry(d->pressedAction);
            // Cleared before the drag starts, so that further mouse moves do not begin a second
            // one.
            d->pressedButton = nullptr;
            if (!data)
                return false;
            // The drag takes over the mouse and the button may get no release, which would leave
            // it looking pressed.
            button->setDown(false);
            auto *drag = new QDrag(this);
            drag->setMimeData(data);
            drag->setPixmap(button->grab());
            // The picture is the button itself, so the point of the press keeps it under the
            // cursor just where it was grabbed.
            drag->setHotSpot(d->pressPos);
            // The drop rebuilds the bar later, so the button outlives the drag.
            drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}
