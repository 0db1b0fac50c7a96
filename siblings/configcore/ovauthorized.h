// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVAUTHORIZED_H
#define OVAUTHORIZED_H

#include "ovconfigcore_export.h"

#include <QString>

namespace OvAuthorized
{
/// Whether the action @p action may be offered: true unless the restrictions
/// file "ovglobals" sets it to false in its group "Action Restrictions".
OVCONFIGCORE_EXPORT bool authorizeAction(const QString &action);
} // namespace OvAuthorized

#endif
