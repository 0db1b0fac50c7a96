// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKGROUP_H
#define OVBOOKMARKGROUP_H

#include "ovbookmark.h"

/// The folder view of an OvBookmark: walks a folder's entries (its bookmark,
/// folder and separator child elements) and adds, moves and removes them.
class OVBOOKMARKS_EXPORT OvBookmarkGroup : public OvBookmark
{
public:
    /// A null group.
    OvBookmarkGroup();
    /// Wraps @p elem; its tag is not checked.
    OvBookmarkGroup(const QDomElement &elem);

    /// Whether the folder is shown open ("folded" is "no").
    bool isOpen() const;

    OvBookmark first() const;
    OvBookmark previous(const OvBookmark &current) const;
    OvBookmark next(const OvBookmark &current) const;
    int indexOf(const OvBookmark &child) const;

    OvBookmarkGroup createNewFolder(const QString &text);
    OvBookmark createNewSeparator();
    /// Appends @p bm's node, moving it here if it has a parent.
    OvBookmark addBookmark(const OvBookmark &bm);
    OvBookmark addBookmark(const QString &text, const QUrl &url, const QString &icon);
    /// Places @p item right after @p after, or first when @p after is null.
    bool moveBookmark(const OvBookmark &item, const OvBookmark &after);
    void deleteBookmark(const OvBookmark &bm);

    bool isToolbarGroup() const;
    /// The toolbar folder at or below this folder, depth first; null when none is marked.
    QDomElement findToolbar() const;

    /// The URLs of this folder's own bookmarks, in order.
    QList<QUrl> groupUrlList() const;

    QDomElement nextKnownTag(const QDomElement &start, bool goNext) const;
};

Q_DECLARE_TYPEINFO(OvBookmarkGroup, Q_RELOCATABLE_TYPE);

#endif
