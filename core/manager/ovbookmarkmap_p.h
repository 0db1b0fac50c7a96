#ifndef OVBOOKMARKMAP_P_H
#define OVBOOKMARKMAP_P_H

#include "ovbookmark.h"
#include "ovbookmarkgrouptraverser.h"

#include <QList>
#include <QMap>
#include <QString>

class OvBookmarkManager;

// Bookmarks by the raw text of their "href" attribute, built lazily from a
// manager's document. It is not kept in step with edits: only a reload of the
// document (markForUpdate) makes the next update() rebuild it.
class OvBookmarkMap : private OvBookmarkGroupTraverser
{
public:
    OvBookmarkMap();
    ~OvBookmarkMap() override;

    /// Rebuilds the index from @p manager's root folder if it is marked for it.
    void update(OvBookmarkManager *manager);
    /// The bookmarks filed under @p url, in document order.
    QList<OvBookmark> find(const QString &url) const;
    void markForUpdate() { needsUpdate = true; }

private:
    void visit(const OvBookmark &bookmark) override;
    void visitEnter(const OvBookmarkGroup &group) override;
    void visitLeave(const OvBookmarkGroup &group) override;

    QMap<QString, QList<OvBookmark>> bookmarksByUrl;
    bool needsUpdate = true;
};

#endif
