// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKCONTEXTMENU_P_H
#define OVBOOKMARKCONTEXTMENU_P_H

#include "ovbookmark.h"

// Holds the state behind one context menu: the entry it is for, and the manager and owner it keeps
// as fixed pointers and does not delete, plus the browser-mode flag.
class OvBookmarkManager;
class OvBookmarkOwner;

class OvBookmarkContextMenuPrivate
{
public:
    OvBookmarkContextMenuPrivate(const OvBookmark &bk, OvBookmarkManager *mgr, OvBookmarkOwner *own)
        : bookmark(bk)
        , manager(mgr)
        , owner(own)
    {
    }

    OvBookmark bookmark;
    OvBookmarkManager *const manager;
    OvBookmarkOwner *const owner;
    bool browserMode = false;
};

#endif
