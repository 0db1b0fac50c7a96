// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVCONFIG_H
#define OVCONFIG_H

#include "ovconfigcore_export.h"

#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <memory>

class OvConfigPrivate;

/// A read-only source of grouped configuration entries.
class OVCONFIGCORE_EXPORT OvConfigBase
{
public:
    virtual ~OvConfigBase();

    virtual QStringList groupList() const = 0;
    virtual bool hasGroup(const QString &group) const = 0;
    /// The entry @p key of @p group, or @p defaultValue when it is absent.
    virtual QVariant readEntry(const QString &group, const QString &key, const QVariant &defaultValue) const = 0;
};

/// An INI-style configuration file, looked up in a standard location.
class OVCONFIGCORE_EXPORT OvConfig : public OvConfigBase
{
public:
    enum OpenFlag {
        SimpleConfig = 0x00, ///< only the file itself
        IncludeGlobals = 0x01, ///< also the global defaults file "ovglobals"
        CascadeConfig = 0x02, ///< the file in every directory of the location, the user's taking precedence
        FullConfig = IncludeGlobals | CascadeConfig,
    };
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    /// Reads @p fileName from @p location (or uses it as it is when it is an
    /// absolute path). A missing file reads as an empty configuration.
    explicit OvConfig(const QString &fileName, OpenFlags mode = FullConfig,
                      QStandardPaths::StandardLocation location = QStandardPaths::GenericConfigLocation);
    ~OvConfig() override;

    QStringList groupList() const override;
    bool hasGroup(const QString &group) const override;
    QVariant readEntry(const QString &group, const QString &key, const QVariant &defaultValue) const override;

private:
    Q_DISABLE_COPY(OvConfig)
    std::unique_ptr<OvConfigPrivate> const d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(OvConfig::OpenFlags)

#endif
