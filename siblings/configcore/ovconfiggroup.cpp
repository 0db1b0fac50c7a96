// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovconfiggroup.h"
#include "ovconfig.h"

// Binds a group name to a borrowed configuration and forwards each lookup there, storing no
// entries itself.
OvConfigGroup::OvConfigGroup(OvConfigBase *config, const QString &group)
    : m_config(config)
    , m_group(group)
{
}

QString OvConfigGroup::name() const
{
    return m_group;
}

bool OvConfigGroup::exists() const
{
    return m_config && m_config->hasGroup(m_group);
}

QVariant OvConfigGroup::readEntry(const char *key, const QVariant &defaultValue) const
{
    // A null key stops here; fromUtf8 would make it an empty string.
    if (!m_config || !key)
        return defaultValue;
    return m_config->readEntry(m_group, QString::fromUtf8(key), defaultValue);
}
