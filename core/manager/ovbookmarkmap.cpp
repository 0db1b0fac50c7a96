// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkmap_p.h"

#include "ovbookmarkgroup.h"
#include "ovbookmarkmanager.h"

OvBookmarkMap::OvBookmarkMap() = default;

OvBookmarkMap::~OvBookmarkMap() = default;

void OvBookmarkMap::update(OvBookmarkManager *manager)
{
    if (!needsUpdate)
        return;
    needsUpdate = false;
    entries.clear();
    firstByUrl.clear();
    nextWithUrl.clear();
    collected = false;
    hashed = false;
    // Collected by the first lookup, which compares in the same walk.
    root = manager->root().internalElement();
}

void OvBookmarkMap::collect(const QString &url, QList<OvBookmark> &found)
{
    // The entries of every folder below the root, in document order: what
    // the group traverser visits, without its per-entry calls and copies.
    // Each href is compared while its text is at hand: a second pass over
    // them all would fetch every one from memory again.
    const QString folderTag = QStringLiteral("folder");
    const QString bookmarkTag = QStringLiteral("bookmark");
    const QString href = QStringLiteral("href");
    QDomElement parent = root;
    QDomElement current = parent.firstChildElement();
    for (;;) {
        if (current.isNull()) {
            if (parent == root)
                break;
            current = parent.nextSiblingElement();
            parent = parent.parentNode().toElement();
            continue;
        }
        const QString tag = current.tagName();
        if (tag == folderTag) {
            parent = current;
            current = current.firstChildElement();
            continue;
        }
        if (tag == bookmarkTag) {
            const Entry &entry = entries.emplaceBack(current.attribute(href), current);
            if (entry.href == url)
                found.append(OvBookmark(current));
        }
        current = current.nextSiblingElement();
    }
    root = QDomElement();
}

QList<OvBookmark> OvBookmarkMap::find(const QString &url)
{
    QList<OvBookmark> found;
    if (!collected) {
        // The first lookup after a load: the walk finds it, a hash would
        // cost more than it saves.
        collected = true;
        collect(url, found);
        return found;
    }
    if (!hashed) {
        hashed = true;
        // Built from the end, so that every chain runs in document order.
        firstByUrl.reserve(entries.size());
        nextWithUrl.fill(-1, entries.size());
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            auto it = firstByUrl.find(entries.at(i).href);
            if (it == firstByUrl.end()) {
                firstByUrl.insert(entries.at(i).href, i);
            } else {
                nextWithUrl[i] = *it;
                *it = i;
            }
        }
    }
    for (qsizetype i = firstByUrl.value(url, -1); i >= 0; i = nextWithUrl.at(i))
        found.append(OvBookmark(entries.at(i).element));
    return found;
}

void OvBookmarkMap::markForUpdate()
{
    needsUpdate = true;
    root = QDomElement(); // the replaced tree can go
}
