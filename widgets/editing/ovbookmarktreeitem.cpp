// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarktreeitem_p.h"

#include "ovbookmarkdialog.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkswidgets_titles_p.h"
#include "ovfaviconstore.h"

#include <QIcon>
#include <QTreeWidget>

// Builds the rows of the dialog's folder tree and gives each the address by which the dialog finds
// its folder again. The base constructors attach the item, so the tree already knows it when it is
// expanded or made current. The root's address is empty.
OvBookmarkTreeItem::OvBookmarkTreeItem(QTreeWidget *tree)
    : QTreeWidgetItem(tree)
    , m_address(QLatin1String(""))
{
    setText(0, OvBookmarkDialog::tr("Bookmarks", "name of the container of all browser bookmarks"));
    setIcon(0, QIcon::fromTheme(QStringLiteral("bookmarks"), OvFaviconStore::builtinFolderIcon()));
    tree->expandItem(this);
    tree->setCurrentItem(this);
    setSelected(true);
}

OvBookmarkTreeItem::OvBookmarkTreeItem(QTreeWidgetItem *parent, QTreeWidget *tree, const OvBookmarkGroup &folder)
    : QTreeWidgetItem(parent)
{
    setIcon(0, OvFaviconStore::defaultStore()->iconFor(folder));
    const QString title = folder.fullText();
    // A title of blanks alone would leave the row without readable text; any other title is shown
    // untrimmed.
    setText(0, title.trimmed().isEmpty() ? ovFolderTitle(folder) : title);
    tree->expandItem(this);
    m_address = folder.address();
}

OvBookmarkTreeItem::~OvBookmarkTreeItem() = default;

QString OvBookmarkTreeItem::address() const
{
    return m_address;
}
