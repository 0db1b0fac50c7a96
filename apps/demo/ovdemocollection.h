// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVDEMOCOLLECTION_H
#define OVDEMOCOLLECTION_H

#include <QCoreApplication>
#include <QString>

class OvBookmarkGroup;

/// Where the demo keeps its own collection, and what a new one starts with.
class OvDemoCollection
{
    Q_DECLARE_TR_FUNCTIONS(OvDemoCollection)

public:
    /// The demo's own collection in its data folder
    /// ($XDG_DATA_HOME/ovbookmarks/ovbookmarks-demo/bookmarks.xml), never the
    /// user's default one.
    static QString defaultPath();

    /// Appends a toolbar folder, a few folders and bookmarks to @p root.
    /// Changes the document in memory only; the caller saves.
    static void addStarterEntries(OvBookmarkGroup root);
};

#endif
