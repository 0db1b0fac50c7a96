// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKGROUPTRAVERSER_H
#define OVBOOKMARKGROUPTRAVERSER_H

#include "ovbookmarks_export.h"

class OvBookmark;
class OvBookmarkGroup;

/// Base for code that needs every entry below a folder: derive, override the
/// visit operations, call traverse(). The walk is iterative, so nesting depth
/// is limited by memory, not by the stack.
class OVBOOKMARKS_EXPORT OvBookmarkGroupTraverser
{
public:
    virtual ~OvBookmarkGroupTraverser();

    /// Walks all entries below @p root in document order; @p root itself is not visited.
    void traverse(const OvBookmarkGroup &root);

    /// Called for every bookmark and separator.
    virtual void visit(const OvBookmark &bookmark);
    /// Called when entering a folder, before its entries.
    virtual void visitEnter(const OvBookmarkGroup &group);
    /// Called after a folder's entries.
    virtual void visitLeave(const OvBookmarkGroup &group);
};

#endif
