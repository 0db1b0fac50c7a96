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
// A null string and an empty one both count as absent here and become JSON null, so a reader of
// the output meets a single form of "no value".
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// What the formatting reads of an entry of the document...
class DomFields
{
public:
    // Only a reference to the entry is kept, so the adapter must not outlive it. The callers below
    // build one as a temporary inside a single call, which satisfies that.
    explicit DomFields(const OvBookmark &entry)
        : m_entry(entry)
    {
    }
    bool isGroup() const { return m_entry.isGroup(); }
    bool isSeparator() const { return m_entry.isSeparator(); }
    QString id() const { return m_entry.id(); }
    QString address() const { return m_entry.address(); }
    QString title() const { return m_entry.fullText(); }
    QString href() const { return OvCliFormat::hrefOf(m_entry); }
    QString comment() const { return m_entry.description(); }
    QString tags() const { return m_entry.metaDataItem(OvXbel::kTagsKey); }
    QString keyword() const { return m_entry.metaDataItem(OvXbel::kKeywordKey); }
    QString added() const { return attribute(QLatin1String("added")); }
    QString modified() const { return attribute(OvXbel::kModifiedAttribute); }
    QString visited() const { return attribute(QLatin1String("visited")); }
    QString timeAdded() const { return m_entry.metaDataItem(OvXbel::kTimeAddedKey); }
    QString timeVisited() const { return m_entry.metaDataItem(OvXbel::kTimeVisitedKey); }
    QString iconUrl() const
    {
        const QDomNode block = m_entry.metaData(OvXbel::kDesktopBookmarkOwnerUri, false);
        // No checks are needed on the way: a null node gives a null element, and that gives an
        // empty attribute. An entry without the block or the icon thus ends as an empty string,
        // which entryJsonOf turns into null.
        return block.firstChildElement(OvXbel::kIconTag).attribute(OvXbel::kHrefAttribute);
    }
    // The group test comes first, so toGroup() is called on folders only.
    bool isToolbar() const { return m_entry.isGroup() && m_entry.toGroup().isToolbarGroup(); }

private:
    QString attribute(QLatin1String name) const { return m_entry.internalElement().attribute(name); }

    const OvBookmark &m_entry;
};

// ... and of one of a snapshot, which holds the same fields.
class SnapshotFields
{
public:
    // The snapshot reference and the index are copied out, so the entry may go away but the
    // snapshot must stay. The entry must not be null, since its snapshot() dereferences the
    // pointer.
    explicit SnapshotFields(const OvCliFormat::SnapshotEntry &entry)
        : m_snapshot(entry.snapshot())
        , m_index(entry.index())
    {
    }
    bool isGroup() const { return m_snapshot.isFolder(m_index); }
    bool isSeparator() const { return m_snapshot.isSeparator(m_index); }
    QString id() const { return m_snapshot.id(m_index); }
    QString address() const { return m_snapshot.address(m_index); }
    QString title() const { return m_snapshot.title(m_index); }
    QString href() const { return m_snapshot.url(m_index); }
    QString comment() const { return m_snapshot.comment(m_index); }
    QString tags() const { return m_snapshot.tags(m_index); }
    QString keyword() const { return m_snapshot.keyword(m_index); }
    QString added() const { return m_snapshot.added(m_index); }
    QString modified() const { return m_snapshot.modified(m_index); }
    QString visited() const { return m_snapshot.visited(m_index); }
    QString timeAdded() const { return m_snapshot.timeAdded(m_index); }
    QString timeVisited() const { return m_snapshot.timeVisited(m_index); }
    QString iconUrl() const { return m_snapshot.iconUrl(m_index); }
    bool isToolbar() const { return m_snapshot.isToolbar(m_index); }

private:
    const OvBookmarkSnapshot &m_snapshot;
    const int m_index;
};

// A date attribute as XBEL writes it (ISO 8601); invalid when it is missing
// or not a date.
QDateTime attributeDate(const QString &text)
{
    // A text ending in Z or an offset keeps that zone, while one without is read as local time;
    // dateJson brings both to UTC.
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate);
}

// A visit record of the product's own block, seconds since the epoch.
QDateTime metaDataDate(const QString &text)
{
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    // Text that is not a number, zero and negative values all count as no record. "1700000000"
    // becomes 2023-11-14T22:13:20 UTC.
    return ok && seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime();
}

// Imports carry the XBEL attributes, visits through the libraries the
// product's block: added is the earlier of the two, visited the later.
QDateTime pick(const QDateTime &a, const QDateTime &b, bool earlier)
{
    // With one date missing the other wins whichever way is asked for; with both missing the
    // result is invalid and prints as null.
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    // For a = 10:00 and b = 12:00, a < b is true: earlier = true gives a, earlier = false gives b.
    // Equal times may return either, as both are the same moment.
    return (a < b) == earlier ? a : b;
}

// Everything is written in UTC without fractions of a second, so 12:00:00+02:00 prints as
// 10:00:00Z and dates from different sources can be compared.
QJsonValue dateJson(const QDateTime &when)
{
    return when.isValid() ? QJsonValue(when.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

template<typename Fields>
QString typeOf(const Fields &entry)
{
    if (entry.isSeparator())
        return QStringLiteral("separator");
    return entry.isGroup() ? QStringLiteral("folder") : QStringLiteral("bookmark");
}

// Splits what is stored and keeps repeats, unlike parseTags: "a, b,,A" gives a, b and A. The split
// drops empty pieces but not blank ones such as " ", hence the second test after trimming.
QStringList splitTags(const QString &text)
{
    QStringList tags;
    const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QString tag = piece.trimmed();
        if (!tag.isEmpty())
            tags.append(tag);
    }
    return tags;
}

// Works on either adapter through methods of the same names, so a document and a snapshot produce
// the same keys by the same rules. A field added here needs a getter in both DomFields and
// SnapshotFields.
template<typename Fields>
QJsonObject entryJsonOf(const Fields &entry)
{
    // Location, tags and keyword are given for plain bookmarks only. Folders still have title,
    // comment and icon, which separators lack.
    const bool bookmark = !entry.isGroup() && !entry.isSeparator();
    const bool separator = entry.isSeparator();
    QJsonArray tags;
    if (bookmark) {
        const QStringList list = splitTags(entry.tags());
        for (const QString &tag : list)
            tags.append(tag);
    }
    // The object keeps its keys sorted, so the order written here does not reach the output. An
    // empty title, or an empty location of a bookmark, stays an empty string rather than null.
    return QJsonObject{
        {QStringLiteral("id"), textOrNull(entry.id())},
        {QStringLiteral("address"), entry.address()},
        {QStringLiteral("type"), typeOf(entry)},
        {QStringLiteral("title"), separator ? QJsonValue(QJsonValue::Null) : QJsonValue(entry.title())},
        {QStringLiteral("url"), bookmark ? QJsonValue(entry.href()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("comment"), separator ? QJsonValue(QJsonValue::Null) : textOrNull(entry.comment())},
        {QStringLiteral("tags"), tags},
        {QStringLiteral("keyword"), bookmark ? textOrNull(entry.keyword()) : QJsonValue()},
        {QStringLiteral("added"), dateJson(pick(attributeDate(entry.added()), metaDataDate(entry.timeAdded()), true))},
        {QStringLiteral("modified"), dateJson(attributeDate(entry.modified()))},
        {QStringLiteral("visited"),
         dateJson(pick(attributeDate(entry.visited()), metaDataDate(entry.timeVisited()), false))},
        {QStringLiteral("icon"), separator ? QJsonValue(QJsonValue::Null) : textOrNull(entry.iconUrl())},
        {QStringLiteral("toolbar"), entry.isToolbar()},
    };
}

// The words are joined by "and", the fields by "or": "news qt" as two words matches a bookmark
// titled Qt with the tag news. An empty list matches everything.
template<typename Fields>
bool matchesAllOf(const Fields &bookmark, const QStringList &words)
{
    const QString title = bookmark.title();
    const QString href = bookmark.href();
    // People search for what they see: "münchen" in an encoded location.
    const QString shown = href.contains(QLatin1Char('%')) || href.contains(QLatin1String("xn--"))
        ? QUrl(href).toDisplayString()
        : QString();
    const QString comment = bookmark.comment();
    // Tags are searched as the stored text, commas included, not one by one.
    const QString tags = bookmark.tags();
    for (const QString &word : words) {
        const auto in = [&word](const QString &field) { return field.contains(word, Qt::CaseInsensitive); };
        // The stored location is tested beside the readable one, so a word copied in its encoded
        // form is found too. For a location without encoding the readable one is empty and adds no
        // match.
        if (!in(title) && !in(href) && !in(shown) && !in(comment) && !in(tags))
            return false;
    }
    return true;
}
} // namespace

namespace OvCliFormat
{
// The attribute is read as text without passing through QUrl, which could respell it. A missing
// attribute gives an empty string.
QString hrefOf(const OvBookmark &bookmark)
{
    return bookmark.internalElement().attribute(OvXbel::kHrefAttribute);
}

// Needs an entry that is not null, as snapshot() dereferences its pointer.
QString hrefOf(const SnapshotEntry &bookmark)
{
    return bookmark.snapshot().url(bookmark.index());
}

QStringList tagsOf(const OvBookmark &entry)
{
    return splitTags(entry.metaDataItem(OvXbel::kTagsKey));
}

// The first spelling of a tag wins and keeps its place: "Qt, web, qt" gives Qt and web.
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

// Nothing is escaped, so a tag must not contain a comma or it would be read back as two. Tags from
// parseTags cannot contain one.
QString joinTags(const QStringList &tags)
{
    return tags.join(QLatin1Char(','));
}

// The temporary adapter lives until the call returns, and the JSON object holds its own values, so
// nothing refers back to the entry afterwards.
QJsonObject entryJson(const OvBookmark &entry)
{
    return entryJsonOf(DomFields(entry));
}

QJsonObject entryJson(const SnapshotEntry &entry)
{
    return entryJsonOf(SnapshotFields(entry));
}

bool matchesAll(const OvBookmark &bookmark, const QStringList &words)
{
    return matchesAllOf(DomFields(bookmark), words);
}

// The same test as for a document entry, so a search gives the same answer from either source when
// the fields agree.
bool matchesAll(const SnapshotEntry &bookmark, const QStringList &words)
{
    return matchesAllOf(SnapshotFields(bookmark), words);
}
} // namespace OvCliFormat
