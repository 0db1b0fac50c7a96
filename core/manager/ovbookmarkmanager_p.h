// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKMANAGER_P_H
#define OVBOOKMARKMANAGER_P_H

#include "ovbookmarkindex_p.h"
#include "ovbookmarkmap_p.h"
#include "ovbookmarkstorage_p.h"

#include <QDomDocument>
#include <QHash>
#include <QString>

#include <memory>

// Visits recorded in memory since the last save, by URL: a reload of an
// outside change would drop them, so they are applied to the new document.
struct OvPendingVisits {
    int count = 0;
    quint32 first = 0;
    quint32 last = 0;
};

class OvBookmarkManagerPrivate
{
public:
    explicit OvBookmarkManagerPrivate(const QString &bookmarksFile);

    // The document was replaced: what was kept about the old one goes.
    void documentReplaced()
    {
        map.markForUpdate();
        index = std::make_unique<OvBookmarkIndex>(doc);
    }

    QDomDocument doc;
    const QString bookmarksFile;
    OvBookmarkStorage storage;
    OvBookmarkMap map;
    std::unique_ptr<OvBookmarkIndex> index;
    // Why the last load did not read the whole file, for loadErrorString().
    QString loadError;
    // Ids taken twice in the file are said once, when the save mends them.
    bool duplicateIdsReported = false;
    // error() is emitted for the first failed save after a good one.
    bool saveFailureReported = false;
    QHash<QString, OvPendingVisits> pendingVisits;
    QString outsideCopy;
    QString lastSaveError;
    bool holdsLock = false;
};

#endif
