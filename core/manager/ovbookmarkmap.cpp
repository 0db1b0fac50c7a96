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
    bookmarksByUrl.clear();
    traverse(manager->root());
}

QList<OvBookmark> OvBookmarkMap::find(const QString &url) const
{
    return bookmarksByUrl.value(url);
}

void OvBookmarkMap::visit(const OvBookmark &bookmark)
{
    if (bookmark.isSeparator())
        return;
    bookmarksByUrl[bookmark.internalElement().attribute(QStringLiteral("href"))].append(bookmark);
}

void OvBookmarkMap::visitEnter(const OvBookmarkGroup &)
{
}

void OvBookmarkMap::visitLeave(const OvBookmarkGroup &)
{
}
