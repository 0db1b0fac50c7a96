// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkactioninterface.h"

// Keeps the bookmark given at construction in a const member, so an action stands for the same
// entry throughout its life.
OvBookmarkActionInterface::OvBookmarkActionInterface(const OvBookmark &bookmark)
    : bm(bookmark)
{
}

OvBookmarkActionInterface::~OvBookmarkActionInterface() = default;

OvBookmark OvBookmarkActionInterface::bookmark() const
{
    return bm;
}
