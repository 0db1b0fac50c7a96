// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovcliformat.h"

#include <OvBookmarkGroup>
#include <ovxbelconstants.h>

#include <QDateTime>
#include <QDomElement>
#include <QJsonArray>
#include <QUrl>

namespace
{
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// A date attribute as XBEL writes it (ISO 8601); invalid when it is missing
// or not a date.
QDateTime attributeDate(const OvBookmark &entry, QLatin1String attribute)
{
    const QString text = entry.internalElement().attribute(attribute);
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate);
}

// A visit record of the product's own block, seconds since the epoch.
QDateTime metaDataDate(const OvBookmark &entry, QLatin1String key)
{
    bool ok = false;
    const qint64 seconds = entry.metaDataItem(key).toLongLong(&ok);
    return ok && seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime();
}

// Imports carry the XBEL attributes, visits through the libraries the
// product's block: added is the earlier of the two, visited the later.
QDateTime pick(const QDateTime &a, const QDateTime &b, bool earlier)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return (a < b) == earlier ? a : b;
}

QJsonValue dateJson(const QDateTime &when)
{
    return when.isValid() ? QJsonValue(when.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

QString iconHref(const OvBookmark &entry)
{
    const QDomNode block = entry.metaData(OvXbel::kDesktopBookmarkOwnerUri, false);
    return block.firstChildElement(OvXbel::kIconTag).attribute(OvXbel::kHrefAttribute);
}

QString typeOf(const OvBookmark &entry)
{
    if (entry.isSeparator())
        return QStringLiteral("separator");
    return entry.isGroup() ? QStringLiteral("folder") : QStringLiteral("bookmark");
}
} // namespace

namespace OvCliFormat
{
QString hrefOf(const OvBookmark &bookmark)
{
    return bookmark.internalElement().attribute(OvXbel::kHrefAttribute);
}

QString idColumn(const OvBookmark &entry)
{
    return entry.id().isEmpty() ? QString() : QLatin1Char('#') + entry.id();
}

QStringList tagsOf(const OvBookmark &entry)
{
    QStringList tags;
    const QStringList pieces = entry.metaDataItem(OvXbel::kTagsKey).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QString tag = piece.trimmed();
        if (!tag.isEmpty())
            tags.append(tag);
    }
    return tags;
}

QStringList parseTags(const QString &text)
{
    QStringList tags;
    const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QString tag = piece.trimmed();
        if (!tag.isEmpty() && !tags.contains(tag, Qt::CaseInsensitive))
            tags.append(tag);
    }
    return tags;
}

QString joinTags(const QStringList &tags)
{
    return tags.join(QLatin1Char(','));
}

QJsonObject entryJson(const OvBookmark &entry)
{
    const bool bookmark = !entry.isGroup() && !entry.isSeparator();
    const bool separator = entry.isSeparator();
    QJsonArray tags;
    if (bookmark) {
        const QStringList list = tagsOf(entry);
        for (const QString &tag : list)
            tags.append(tag);
    }
    return QJsonObject{
        {QStringLiteral("id"), textOrNull(entry.id())},
        {QStringLiteral("address"), entry.address()},
        {QStringLiteral("type"), typeOf(entry)},
        {QStringLiteral("title"), separator ? QJsonValue(QJsonValue::Null) : QJsonValue(entry.fullText())},
        {QStringLiteral("url"), bookmark ? QJsonValue(hrefOf(entry)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("comment"), separator ? QJsonValue(QJsonValue::Null) : textOrNull(entry.description())},
        {QStringLiteral("tags"), tags},
        {QStringLiteral("keyword"), bookmark ? textOrNull(entry.metaDataItem(OvXbel::kKeywordKey)) : QJsonValue()},
        {QStringLiteral("added"),
         dateJson(
             pick(attributeDate(entry, QLatin1String("added")), metaDataDate(entry, OvXbel::kTimeAddedKey), true))},
        {QStringLiteral("modified"), dateJson(attributeDate(entry, OvXbel::kModifiedAttribute))},
        {QStringLiteral("visited"),
         dateJson(pick(attributeDate(entry, QLatin1String("visited")), metaDataDate(entry, OvXbel::kTimeVisitedKey),
                       false))},
        {QStringLiteral("icon"), separator ? QJsonValue(QJsonValue::Null) : textOrNull(iconHref(entry))},
        {QStringLiteral("toolbar"), entry.isGroup() && entry.toGroup().isToolbarGroup()},
    };
}

bool matchesAll(const OvBookmark &bookmark, const QStringList &words)
{
    const QString title = bookmark.fullText();
    const QString href = hrefOf(bookmark);
    // People search for what they see: "münchen" in an encoded location.
    const QString shown = href.contains(QLatin1Char('%')) || href.contains(QLatin1String("xn--"))
        ? QUrl(href).toDisplayString()
        : QString();
    const QString comment = bookmark.description();
    const QString tags = bookmark.metaDataItem(OvXbel::kTagsKey);
    for (const QString &word : words) {
        const auto in = [&word](const QString &field) { return field.contains(word, Qt::CaseInsensitive); };
        if (!in(title) && !in(href) && !in(shown) && !in(comment) && !in(tags))
            return false;
    }
    return true;
}
} // namespace OvCliFormat
