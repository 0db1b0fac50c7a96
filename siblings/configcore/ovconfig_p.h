// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVCONFIG_P_H
#define OVCONFIG_P_H

#include <QHash>
#include <QMap>
#include <QString>

class OvConfigPrivate
{
public:
    // Merges the entries of the file at @p path over those read so far; a
    // file that does not exist or cannot be read adds nothing.
    void parse(const QString &path);

    QMap<QString, QHash<QString, QString>> groups;
};

#endif
