// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKSWIDGETS_TITLES_P_H
#define OVBOOKMARKSWIDGETS_TITLES_P_H

#include "ovbookmark.h"

#include <QCoreApplication>
#include <QString>

/// What an entry of the widgets shows for @p folder's title: the squeezed
/// title, or a translated placeholder when it has none, so that no folder is
/// a blank row. Not escaped for actions.
inline QString ovFolderTitle(const OvBookmark &folder)
{
    const QString title = folder.text();
    if (!title.trimmed().isEmpty())
        return title;
    return QCoreApplication::translate("OvBookmarkActionMenu", "(Untitled folder)", "@item folder without a title");
}

/// The name the widgets give the folder @p group when they mention it in a
/// text: its title, or for the root the name of the whole collection.
inline QString ovFolderName(const OvBookmark &group)
{
    if (group.isNull() || group.internalElement().tagName() == QLatin1String("xbel"))
        return QCoreApplication::translate("OvBookmarkDialog", "Bookmarks",
                                           "name of the container of all browser bookmarks");
    return ovFolderTitle(group);
}

#endif
