// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKMAP_P_H
#define OVBOOKMARKMAP_P_H

#include "ovbookmark.h"

#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QString>

class OvBookmarkManager;

// What a manager keeps about its document to answer quickly:
//
// Bookmarks by the raw text of their "href" attribute, built lazily. It is
// not kept in step with edits: only a reload of the document (markForUpdate)
// makes the next update() rebuild it.
class OvBookmarkMap
{
public:
    OvBookmarkMap();
    ~OvBookmarkMap();

    /// Starts the index over from @p manager's root folder if it is marked
    /// for it; the next find() collects it.
    void update(OvBookmarkManager *manager);
    /// The bookmarks filed under @p url, in document order.
    QList<OvBookmark> find(const QString &url);
    /// Drops the URL index: the document was replaced or edited.
    void markForUpdate();

    // One bookmark as the index found it.
    struct Entry {
        Entry(QString &&href, const QDomElement &element)
            : href(std::move(href))
            , element(element)
        {
        }
        QString href;
        QDomElement element;
    };

private:
    // The first lookup collects the bookmarks, comparing as it walks; the
    // second builds the hash, so that the first visit after a load costs
    // little more than that walk.
    void collect(const QString &url, QList<OvBookmark> &found);

    QDomElement root; // until collected
    QList<Entry> entries; // one list: half the growing of two

    QHash<QString, qsizetype> firstByUrl;
    QList<qsizetype> nextWithUrl; // -1 ends a chain
    bool collected = false;
    bool hashed = false;
    bool needsUpdate = true;
};

// Both members are one pointer to shared data: growing the list may move
// them as bytes instead of copying each handle (two atomic operations).
Q_DECLARE_TYPEINFO(OvBookmarkMap::Entry, Q_RELOCATABLE_TYPE);

#endif
