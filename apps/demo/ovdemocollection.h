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
    /// The user's default collection, OvBookmarkManager::defaultFile(); a
    /// collection an earlier demo kept in its own data folder is moved there.
    static QString defaultPath();

    /// Appends a toolbar folder, a few folders and bookmarks to @p root.
    /// Changes the document in memory only; the caller saves.
    static void addStarterEntries(OvBookmarkGroup root);
};

#endif
