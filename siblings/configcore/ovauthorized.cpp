// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovauthorized.h"
#include "ovconfig.h"
#include "ovconfiggroup.h"

bool OvAuthorized::authorizeAction(const QString &action)
{
    if (action.isEmpty())
        return true;
    // Read each time, so a changed restriction applies to the next menu shown.
    OvConfig config(QStringLiteral("ovglobals"), OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    const OvConfigGroup group(&config, QStringLiteral("Action Restrictions"));
    return group.readEntry<bool>(action.toUtf8().constData(), true);
}
