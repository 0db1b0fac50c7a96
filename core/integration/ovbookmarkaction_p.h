// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKACTION_P_H
#define OVBOOKMARKACTION_P_H

// Carries the owner pointer from the action's constructor to slotSelected(), which tests it for
// null before calling it.
class OvBookmarkOwner;

class OvBookmarkActionPrivate
{
public:
    explicit OvBookmarkActionPrivate(OvBookmarkOwner *owner)
        : owner(owner)
    {
    }

    OvBookmarkOwner *const owner;
};

#endif
