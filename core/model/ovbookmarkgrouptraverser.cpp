#include "ovbookmarkgrouptraverser.h"

#include "ovbookmarkgroup.h"

#include <QList>

OvBookmarkGroupTraverser::~OvBookmarkGroupTraverser() = default;

void OvBookmarkGroupTraverser::traverse(const OvBookmarkGroup &root)
{
    // The folders entered and not yet left; root stays at the bottom.
    QList<OvBookmarkGroup> stack;
    stack.append(root);
    OvBookmark current = root.first();
    for (;;) {
        if (current.isNull()) {
            if (stack.size() == 1)
                return;
            const OvBookmarkGroup finished = stack.takeLast();
            visitLeave(finished);
            current = stack.constLast().next(finished);
        } else if (current.isGroup()) {
            const OvBookmarkGroup group = current.toGroup();
            visitEnter(group);
            stack.append(group);
            current = group.first();
        } else {
            visit(current);
            current = stack.constLast().next(current);
        }
    }
}

void OvBookmarkGroupTraverser::visit(const OvBookmark &)
{
}

void OvBookmarkGroupTraverser::visitEnter(const OvBookmarkGroup &)
{
}

void OvBookmarkGroupTraverser::visitLeave(const OvBookmarkGroup &)
{
}
