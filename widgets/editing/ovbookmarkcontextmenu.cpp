// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkcontextmenu.h"
#include "ovbookmarkcontextmenu_p.h"

#include "ovbookmarkdialog.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkmanager.h"
#include "ovbookmarkowner.h"
#include "ovbookmarkswidgets_editor_p.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>

// Offers the commands of a right click on one bookmark or folder and carries them out. The entries
// are added when the menu is about to show: addActions() picks the set for a folder or a bookmark,
// and commands that need the owner are left out when there is none or it does not support them.
// The slots work on the bookmark given here. Those that add or delete an entry themselves change
// the folder that holds it and then pass that folder to the manager's emitChanged(), so that
// whatever follows the collection learns of it.
OvBookmarkContextMenu::OvBookmarkContextMenu(const OvBookmark &bookmark, OvBookmarkManager *manager,
                                             OvBookmarkOwner *owner, QWidget *parent)
    : QMenu(parent)
    , d(new OvBookmarkContextMenuPrivate(bookmark, manager, owner))
{
    connect(this, &QMenu::aboutToShow, this, &OvBookmarkContextMenu::slotAboutToShow);
}

OvBookmarkContextMenu::~OvBookmarkContextMenu() = default;

void OvBookmarkContextMenu::addActions()
{
    if (d->bookmark.isGroup()) {
        addOpenFolderInTabs();
        addBookmark();
        addFolderActions();
    } else {
        addBookmark();
        addBookmarkActions();
    }
}

void OvBookmarkContextMenu::addOpenFolderInTabs()
{
    if (d->owner && d->owner->canOpenTabs()) {
        QAction *action
            = addAction(QIcon::fromTheme(QStringLiteral("tab-new")), tr("Open Folder in Tabs", "@action:inmenu"));
        connect(action, &QAction::triggered, this, &OvBookmarkContextMenu::slotOpenFolderInTabs);
    }
}

void OvBookmarkContextMenu::addBookmark()
{
    if (d->owner && d->owner->enableOption(OvBookmarkOwner::AllowAddBookmark)) {
        QAction *action
            = addAction(QIcon::fromTheme(QStringLiteral("bookmark-new")), tr("Add Bookmark Here", "@action:inmenu"));
        connect(action, &QAction::triggered, this, &OvBookmarkContextMenu::slotInsert);
    }
}

void OvBookmarkContextMenu::addFolderActions()
{
    // Not offered without the editor: the command could only fail.
    if (!QStandardPaths::findExecutable(QStringLiteral("oveditbookmarks")).isEmpty()) {
        QAction *editor = addAction(tr("Open Folder in Bookmark Editor", "@action:inmenu"));
        connect(editor, &QAction::triggered, this, &OvBookmarkContextMenu::slotEditAt);
    }
    addProperties();
    // The root folder holds the whole collection and cannot be removed.
    if (d->bookmark.parentGroup().isNull()) {
        return;
    }
    addSeparator();
    QAction *remove = addAction(QIcon::fromTheme(QStringLiteral("edit-delete")), tr("Delete Folder", "@action:inmenu"));
    connect(remove, &QAction::triggered, this, &OvBookmarkContextMenu::slotRemove);
}

void OvBookmarkContextMenu::addProperties()
{
    QAction *action = addAction(tr("Properties", "@action:inmenu"));
    connect(action, &QAction::triggered, this, &OvBookmarkContextMenu::slotProperties);
}

void OvBookmarkContextMenu::addBookmarkActions()
{
    QAction *copy = addAction(tr("Copy Link Address", "@action:inmenu"));
    connect(copy, &QAction::triggered, this, &OvBookmarkContextMenu::slotCopyLocation);
    addProperties();
    addSeparator();
    QAction *remove
        = addAction(QIcon::fromTheme(QStringLiteral("edit-delete")), tr("Delete Bookmark", "@action:inmenu"));
    connect(remove, &QAction::triggered, this, &OvBookmarkContextMenu::slotRemove);
}

OvBookmark OvBookmarkContextMenu::bookmark() const
{
    return d->bookmark;
}

OvBookmarkManager *OvBookmarkContextMenu::manager() const
{
    return d->manager;
}

OvBookmarkOwner *OvBookmarkContextMenu::owner() const
{
    return d->owner;
}

void OvBookmarkContextMenu::setBrowserMode(bool browserMode)
{
    d->browserMode = browserMode;
}

bool OvBookmarkContextMenu::browserMode() const
{
    return d->browserMode;
}

void OvBookmarkContextMenu::slotEditAt()
{
    // The editor gets the path of the collection's file and the folder's address, by which it can
    // find the folder without sharing any objects with this process.
    ovStartBookmarkEditor(d->manager->path(), d->browserMode, d->bookmark.address());
}

void OvBookmarkContextMenu::slotProperties()
{
    OvBookmarkDialog dialog(d->manager, QApplication::activeWindow());
    dialog.editBookmark(d->bookmark);
}

// Adds the owner's current page: into the folder when one was clicked, else next to the clicked
// bookmark in its parent. A page without an address is refused with a message; one without a title
// is named by its address.
void OvBookmarkContextMenu::slotInsert()
{
    if (!d->owner) {
        return;
    }
    const QUrl url = d->owner->currentPageUrl();
    if (url.isEmpty()) {
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                              tr("Cannot add bookmark with empty URL.", "@info"), QMessageBox::Ok,
                              QMessageBox::NoButton);
        return;
    }
    QString title = d->owner->currentPageTitle();
    if (title.isEmpty()) {
        title = url.toDisplayString();
    }

    if (d->bookmark.isGroup()) {
        OvBookmarkGroup folder = d->bookmark.toGroup();
        // Inside the clicked folder, not beside it.
        folder.addBookmark(title, url, d->owner->currentPageIcon());
        d->manager->emitChanged(folder);
        return;
    }

    // A bookmark without a parent is in no folder, so there is no place next to it and nothing is
    // added.
    OvBookmarkGroup parent = d->bookmark.parentGroup();
    if (parent.isNull()) {
        return;
    }
    const OvBookmark added = parent.addBookmark(title, url, d->owner->currentPageIcon());
    // Right before the clicked entry; a null "after" puts it at the front.
    parent.moveBookmark(added, parent.previous(d->bookmark));
    d->manager->emitChanged(parent);
}

void OvBookmarkContextMenu::slotRemove()
{
    const bool folder = d->bookmark.isGroup();
    const QString title
        = folder ? tr("Bookmark Folder Deletion", "@title:window") : tr("Bookmark Deletion", "@title:window");
    const QString question = folder ? tr("Are you sure you wish to remove the bookmark folder\n\"%1\"?")
                                    : tr("Are you sure you wish to remove the bookmark\n\"%1\"?");
    const QMessageBox::StandardButton answer
        = QMessageBox::warning(QApplication::activeWindow(), title, question.arg(d->bookmark.text()),
                               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::NoButton);
    // Closing the box or pressing Escape counts as Cancel, so only an explicit Yes deletes.
    if (answer != QMessageBox::Yes) {
        return;
    }
    // The parent is fetched while the bookmark is still in the tree: it does the deleting and is
    // also the folder to announce, as the deleted entry no longer has a place. The root folder has
    // no parent and stays.
    OvBookmarkGroup parent = d->bookmark.parentGroup();
    if (parent.isNull()) {
        return;
    }
    parent.deleteBookmark(d->bookmark);
    d->manager->emitChanged(parent);
}

void OvBookmarkContextMenu::slotCopyLocation()
{
    // A folder has no address to copy.
    if (d->bookmark.isGroup()) {
        return;
    }
    // The clipboard takes ownership, so each mode gets its own object.
    auto *selection = new QMimeData;
    d->bookmark.populateMimeData(selection);
    // The selection is what a middle click pastes on X11; the clipboard below serves the ordinary
    // paste command. Filling both makes the link available either way.
    QGuiApplication::clipboard()->setMimeData(selection, QClipboard::Selection);

    auto *clipboard = new QMimeData;
    d->bookmark.populateMimeData(clipboard);
    QGuiApplication::clipboard()->setMimeData(clipboard, QClipboard::Clipboard);
}

void OvBookmarkContextMenu::slotOpenFolderInTabs()
{
    // Without an owner nothing can open the tabs, and the command does nothing.
    if (d->owner) {
        d->owner->openFolderinTabs(d->bookmark.toGroup());
    }
}

void OvBookmarkContextMenu::slotAboutToShow()
{
    addActions();
}
