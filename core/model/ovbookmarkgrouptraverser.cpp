// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkgrouptraverser.h"

#include "ovbookmarkgroup.h"
#include "ovxbelconstants.h"

#include <QList>

OvBookmarkGroupTraverser::~OvBookmarkGroupTraverser() = default;

void OvBookmarkGroupTraverser::traverse(const OvBookmarkGroup &root)
{
    // What first() and next() step through, with each tag read once: a
    // folder is entered, a bookmark or separator visited, anything else
    // passed over.
    enum Kind { Folder, Leaf, Other };
    const auto kindOf = [](const QDomElement &element) {
        const QString tag = element.tagName();
        if (tag == OvXbel::kFolderTag)
            return Folder;
        if (tag == OvXbel::kBookmarkTag || tag == OvXbel::kSeparatorTag)
            return Leaf;
        return Other;
    };
    // The folders entered and not yet left; root stays at the bottom. Kept
    // rather than found by parentNode(), so a visit that moves a folder
    // cannot lead the walk out of the tree.
    QList<QDomElement> stack;
    stack.append(root.internalElement());
    QDomElement current = stack.constLast().firstChildElement();
    for (;;) {
        if (current.isNull()) {
            if (stack.size() == 1)
                return;
            const QDomElement finished = stack.takeLast();
            visitLeave(OvBookmarkGroup(finished));
            current = finished.nextSiblingElement();
            continue;
        }
        switch (kindOf(current)) {
        case Folder:
            visitEnter(OvBookmarkGroup(current));
            stack.append(current);
            current = current.firstChildElement();
            break;
        case Leaf:
            visit(OvBookmark(current));
            current = current.nextSiblingElement();
            break;
        case Other:
            current = current.nextSiblingElement();
            break;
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
