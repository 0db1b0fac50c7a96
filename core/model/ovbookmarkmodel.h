// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKMODEL_H
#define OVBOOKMARKMODEL_H

#include "ovbookmarks_export.h"

#include "ovbookmark.h"

#include <QAbstractItemModel>

#include <memory>

class OvBookmarkManager;
class OvBookmarkModelPrivate;

/// An item model over the document of an OvBookmarkManager, for tree views,
/// sidebars and QML.
///
/// Rows are the entries of a folder in document order (bookmarks, folders
/// and separators); folders have children. The columns are Name, Location,
/// Comment, Tags, Keyword, Added and Last Visit. Names, locations, comments,
/// tags and keywords can be edited (the dates show as text, and as QDateTime
/// in Qt::EditRole, for sorting); entries can be
/// dragged out as XBEL plus a URL list, and XBEL or URL lists (a link from a
/// browser) can be dropped or pasted in. Every edit made through the model
/// saves at once through OvBookmarkManager::emitChanged().
///
/// Folders are read when a view first asks for their rows (canFetchMore() and
/// fetchMore()), so a large collection is not walked up front.
///
/// The model follows the manager: on changed(address) it compares the rows it
/// has read of that folder (and of the folders below it that it has read)
/// with the document and reports the difference as row removals, a layout
/// change for a new order, row insertions and data changes. A reload from
/// disk (a new document) is one model reset.
///
/// Indexes: the model keeps a table of its nodes, one per entry it has read.
/// An index carries a node's number, not a pointer; numbers are never used
/// twice, and every lookup goes through the table, so an index kept across a
/// removal or a reset finds no node and is treated as invalid instead of
/// reaching freed memory. The table is emptied on a reset.
class OVBOOKMARKS_EXPORT OvBookmarkModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        LocationColumn,
        CommentColumn,
        TagsColumn,
        KeywordColumn,
        AddedColumn,
        LastVisitColumn,
        ColumnCount,
    };
    Q_ENUM(Column)

    enum Role {
        /// The entry's address ("/0/3"), a QString.
        AddressRole = Qt::UserRole + 1,
        /// The kind of entry, a Kind.
        KindRole,
        /// The icon name of the entry (with the defaults of OvBookmark::icon()).
        IconNameRole,
        /// How often the bookmark was visited, an int (0 when never).
        VisitCountRole,
        /// The last visit as a QDateTime, invalid when never.
        LastVisitRole,
        /// Whether the folder is the toolbar folder, a bool.
        ToolbarRole,
        /// The OvBookmark itself.
        BookmarkRole,
    };
    Q_ENUM(Role)

    enum Kind {
        BookmarkKind,
        FolderKind,
        SeparatorKind,
    };
    Q_ENUM(Kind)

    explicit OvBookmarkModel(OvBookmarkManager *manager, QObject *parent = nullptr);
    ~OvBookmarkModel() override;

    OvBookmarkManager *manager() const;

    /// The entry at @p index; the root folder for an invalid index.
    OvBookmark bookmarkForIndex(const QModelIndex &index) const;
    /// The index of @p bookmark in @p column, reading the folders on its way
    /// as needed. Invalid for the root, for a bookmark not in the document and
    /// for one that the filter hides.
    QModelIndex indexForBookmark(const OvBookmark &bookmark, int column = NameColumn) const;
    /// indexForBookmark() of the entry at @p address.
    QModelIndex indexForAddress(const QString &address, int column = NameColumn) const;

    /// Shows only the entries whose name, location or comment contains @p text
    /// (ignoring case), the folders that lead to them and the contents of
    /// matching folders. An empty text shows everything. Resets the model.
    void setFilterText(const QString &text);
    QString filterText() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Sets the name, location or comment and saves.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    /// Removes the entries and saves.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    /// Inserts the bookmarks @p data carries (XBEL first, then URLs) into the
    /// folder @p parent before @p row (at the end for -1), and saves.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    /// Where a drop on (@p row, @p parent) puts entries: the folder and the
    /// entry they go after (null for the first place). False when @p parent
    /// is no folder.
    bool dropTarget(int row, const QModelIndex &parent, OvBookmarkGroup *folder, OvBookmark *after) const;

private:
    friend class OvBookmarkModelPrivate;
    Q_DISABLE_COPY(OvBookmarkModel)
    std::unique_ptr<OvBookmarkModelPrivate> const d;
};

#endif
