// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovconfig.h"
#include "ovconfig_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
// Undoes the escapes a value may carry: \n, \t, \r, \\ and \s (a space, for
// values that begin or end with one).
QString unescape(QStringView value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 'n':
            result.append(QLatin1Char('\n'));
            break;
        case 't':
            result.append(QLatin1Char('\t'));
            break;
        case 'r':
            result.append(QLatin1Char('\r'));
            break;
        case 's':
            result.append(QLatin1Char(' '));
            break;
        case '\\':
            result.append(QLatin1Char('\\'));
            break;
        default: // not an escape: keep both
            result.append(c);
            result.append(next);
            break;
        }
    }
    return result;
}

// The value as @p type, or an invalid QVariant when it does not read as one.
QVariant convertedTo(const QString &value, QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString:
        return value;
    case QMetaType::Bool: {
        const QString lower = value.trimmed().toLower();
        if (lower == QLatin1String("true") || lower == QLatin1String("1") || lower == QLatin1String("yes")
            || lower == QLatin1String("on"))
            return true;
        if (lower == QLatin1String("false") || lower == QLatin1String("0") || lower == QLatin1String("no")
            || lower == QLatin1String("off"))
            return false;
        return QVariant();
    }
    case QMetaType::QStringList: {
        if (value.isEmpty())
            return QStringList();
        QStringList list = value.split(QLatin1Char(','));
        for (QString &item : list)
            item = item.trimmed();
        return list;
    }
    default: {
        QVariant variant(value.trimmed());
        if (!variant.convert(type))
            return QVariant();
        return variant;
    }
    }
}
} // namespace

OvConfigBase::~OvConfigBase() = default;

void OvConfigPrivate::parse(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    QString group;
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (line.endsWith(QLatin1Char(']'))) {
                group = line.mid(1, line.size() - 2).trimmed().toString();
                groups[group]; // a group with no entries exists all the same
            }
            continue; // a broken header line is skipped, and so is nothing else
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toString();
        if (key.isEmpty())
            continue;
        groups[group].insert(key, unescape(line.mid(equals + 1).trimmed()));
    }
}

OvConfig::OvConfig(const QString &fileName, OpenFlags mode, QStandardPaths::StandardLocation location)
    : d(new OvConfigPrivate)
{
    // Files read later override earlier ones, so read from the least to the
    // most important: system globals, user globals, system file, user file.
    const auto filesOf = [&](const QString &name) {
        QStringList files;
        if (QFileInfo(name).isAbsolute()) {
            files.append(name);
        } else if (mode & CascadeConfig) {
            const QStringList dirs = QStandardPaths::standardLocations(location);
            for (auto it = dirs.crbegin(); it != dirs.crend(); ++it)
                files.append(QDir(*it).filePath(name));
        } else {
            files.append(QDir(QStandardPaths::writableLocation(location)).filePath(name));
        }
        return files;
    };

    const QString globals = QStringLiteral("ovglobals");
    QStringList files;
    if ((mode & IncludeGlobals) && fileName != globals)
        files += filesOf(globals);
    if (!fileName.isEmpty())
        files += filesOf(fileName);
    for (const QString &file : std::as_const(files))
        d->parse(file);
}

OvConfig::~OvConfig() = default;

QStringList OvConfig::groupList() const
{
    return d->groups.keys();
}

bool OvConfig::hasGroup(const QString &group) const
{
    return d->groups.contains(group);
}

QVariant OvConfig::readEntry(const QString &group, const QString &key, const QVariant &defaultValue) const
{
    const auto g = d->groups.constFind(group);
    if (g == d->groups.cend())
        return defaultValue;
    const auto entry = g->constFind(key);
    if (entry == g->cend())
        return defaultValue;
    if (!defaultValue.isValid())
        return entry.value();
    // Read as the type the caller expects; a value that is not one of those
    // counts as absent rather than as some arbitrary conversion.
    const QVariant converted = convertedTo(entry.value(), defaultValue.metaType());
    return converted.isValid() ? converted : defaultValue;
}
