// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKACTIONINTERFACE_H
#define OVBOOKMARKACTIONINTERFACE_H

#include "ovbookmarks_export.h"

#include "ovbookmark.h"

/// The bookmark a menu action stands for. Actions that show a bookmark or a
/// folder inherit it, so a cast from QAction tells which entry was picked.
class OVBOOKMARKS_EXPORT OvBookmarkActionInterface
{
public:
    explicit OvBookmarkActionInterface(const OvBookmark &bookmark);
    virtual ~OvBookmarkActionInterface();

    /// The bookmark, sharing its node with the one given at construction.
    OvBookmark bookmark() const;

private:
    Q_DISABLE_COPY(OvBookmarkActionInterface)
    const OvBookmark bm;
};

#endif
