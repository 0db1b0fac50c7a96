// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVCONFIGGROUP_H
#define OVCONFIGGROUP_H

#include "ovconfigcore_export.h"

#include <QString>
#include <QVariant>

class OvConfigBase;

/// A view of one group of a configuration; the configuration must outlive it.
class OVCONFIGCORE_EXPORT OvConfigGroup
{
public:
    OvConfigGroup(OvConfigBase *config, const QString &group);

    QString name() const;
    bool exists() const;

    /// The stored value of @p key, read as the type of @p defaultValue when
    /// that is valid; @p defaultValue when the key is absent or does not read
    /// as that type.
    QVariant readEntry(const char *key, const QVariant &defaultValue) const;

    /// The stored value converted to T, or @p defaultValue when the key is
    /// absent or its value does not read as a T. Booleans read "true"/"false",
    /// "1"/"0", "yes"/"no" and "on"/"off" in any case.
    template<typename T>
    T readEntry(const char *key, const T &defaultValue) const
    {
        const QVariant value = readEntry(key, QVariant::fromValue(defaultValue));
        if (value.metaType() == QMetaType::fromType<T>())
            return value.value<T>();
        T converted{};
        QMetaType::convert(value.metaType(), value.constData(), QMetaType::fromType<T>(), &converted);
        return converted;
    }

private:
    OvConfigBase *m_config;
    QString m_group;
};

#endif
