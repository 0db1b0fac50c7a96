// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVSTRINGHANDLER_H
#define OVSTRINGHANDLER_H

#include "ovcoreaddons_export.h"

#include <QString>

namespace OvStringHandler
{
/// Shortens @p str to exactly @p maxLength characters by replacing its middle
/// with "...", keeping the start and the end. Strings that fit are returned as
/// they are. Lengths count characters (code points): a surrogate pair counts as
/// one and is never split. Below four characters there is no room for both
/// ends: a limit of 3 gives "...", 1 and 2 the first characters, 0 or less an
/// empty string.
OVCOREADDONS_EXPORT QString csqueeze(const QString &str, int maxLength = 40);
} // namespace OvStringHandler

#endif
