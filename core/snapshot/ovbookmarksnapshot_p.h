// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKSNAPSHOT_P_H
#define OVBOOKMARKSNAPSHOT_P_H

#include "ovbookmarksnapshot.h"

#include <QHash>
#include <QList>
#include <QSharedData>
#include <QString>

// One entry: indexes into the string table instead of strings, so that an
// entry stays small and equal texts (dates, icons, tags) are held once.
struct OvSnapshotEntry {
    qint32 parent = -1;
    qint32 position = 0;
    qint32 end = 0;
    qint32 depth = -1;
    qint32 nextSameUrl = -1;
    quint32 id = 0;
    quint32 title = 0;
    quint32 url = 0;
    quint32 comment = 0;
    quint32 added = 0;
    quint32 modified = 0;
    quint32 visited = 0;
    quint32 tags = 0;
    quint32 keyword = 0;
    quint32 icon = 0;
    quint32 iconUrl = 0;
    quint32 timeAdded = 0;
    quint32 timeVisited = 0;
    OvBookmarkSnapshot::Type type = OvBookmarkSnapshot::Type::Folder;
    bool toolbar = false;
};

class OvBookmarkSnapshotPrivate : public QSharedData
{
public:
    struct UrlChain {
        qint32 first = -1;
        qint32 last = -1;
    };

    QList<OvSnapshotEntry> entries;
    QList<QString> strings{QString()}; // 0 is the empty text
    QHash<QString, qint32> byId;
    QHash<QString, UrlChain> byUrl;
    QString rootTag;
    QString error;
    qsizetype invalidUtf8Offset = -1;
    int bookmarks = 0;
    OvBookmarkSnapshot::Status status = OvBookmarkSnapshot::Status::Ok;
};

#endif
