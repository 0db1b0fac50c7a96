// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKTREEITEM_P_H
#define OVBOOKMARKTREEITEM_P_H

#include <QString>
#include <QTreeWidgetItem>

class OvBookmarkGroup;
class QTreeWidget;

/// One folder in the dialog's folder tree. The item keeps the folder's
/// address, not the element, so the folder is looked up again when it is
/// needed and a changed document cannot leave a stale handle behind.
class OvBookmarkTreeItem : public QTreeWidgetItem
{
public:
    /// The top-level item standing for the whole collection; it becomes the
    /// current, selected item of @p tree.
    explicit OvBookmarkTreeItem(QTreeWidget *tree);
    /// The item of @p folder, appended as the last child of @p parent.
    OvBookmarkTreeItem(QTreeWidgetItem *parent, QTreeWidget *tree, const OvBookmarkGroup &folder);
    ~OvBookmarkTreeItem() override;

    /// The folder's address; empty (not null) for the root item.
    QString address() const;

private:
    QString m_address;
};

#endif
