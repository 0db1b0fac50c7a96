// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVSTANDARDACTION_H
#define OVSTANDARDACTION_H

#include "ovconfigwidgets_export.h"

class QAction;
class QObject;

namespace OvStandardAction
{
enum StandardAction {
    ActionNone = 0,
    AddBookmark = 44,
    EditBookmarks = 45,
};

/// A new action @p id with its standard text, icon and shortcut, owned by
/// @p parent; null for an unknown id.
OVCONFIGWIDGETS_EXPORT QAction *create(StandardAction id, QObject *parent);
} // namespace OvStandardAction

#endif
