// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKSWIDGETS_EDITOR_P_H
#define OVBOOKMARKSWIDGETS_EDITOR_P_H

#include <QString>

#include <optional>

/// Starts the bookmark editor on @p file, at the entry @p address when one is
/// given (the root's address is the empty string), and tells the user in a
/// critical message box when the editor could not be started.
void ovStartBookmarkEditor(const QString &file, bool browserMode, const std::optional<QString> &address = std::nullopt);

#endif
