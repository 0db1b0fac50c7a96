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
    hrefs.clear();
    bookmarks.clear();
    firstByUrl.clear();
    nextWithUrl.clear();
    scanned = false;
    hashed = false;

    // The entries of every folder below the root, in document order: what
    // the group traverser visits, without its per-entry calls and copies.
    const QString folderTag = QStringLiteral("folder");
    const QString bookmarkTag = QStringLiteral("bookmark");
    const QString href = QStringLiteral("href");
    const QDomElement root = manager->root().internalElement();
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
            hrefs.append(current.attribute(href));
            bookmarks.append(OvBookmark(current));
        }
        current = current.nextSiblingElement();
    }
}

QList<OvBookmark> OvBookmarkMap::find(const QString &url)
{
    QList<OvBookmark> found;
    if (!scanned) {
        // The first lookup after the walk: a scan costs less than a hash.
        scanned = true;
        for (qsizetype i = 0; i < hrefs.size(); ++i) {
            if (hrefs.at(i) == url)
                found.append(bookmarks.at(i));
        }
        return found;
    }
    if (!hashed) {
        hashed = true;
        // Built from the end, so that every chain runs in document order.
        firstByUrl.reserve(hrefs.size());
        nextWithUrl.fill(-1, hrefs.size());
        for (qsizetype i = hrefs.size() - 1; i >= 0; --i) {
            auto it = firstByUrl.find(hrefs.at(i));
            if (it == firstByUrl.end()) {
                firstByUrl.insert(hrefs.at(i), i);
            } else {
                nextWithUrl[i] = *it;
                *it = i;
            }
        }
    }
    for (qsizetype i = firstByUrl.value(url, -1); i >= 0; i = nextWithUrl.at(i))
        found.append(bookmarks.at(i));
    return found;
}

void OvBookmarkMap::markForUpdate()
{
    needsUpdate = true;
    entryPositions.reset();
}

OvEntryPositions &OvBookmarkMap::positions(const QDomDocument &document)
{
    if (!entryPositions || OvEntryPositions::forDocument(document) != entryPositions.get())
        entryPositions = std::make_unique<OvEntryPositions>(document);
    return *entryPositions;
}
