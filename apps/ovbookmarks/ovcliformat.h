// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVCLIFORMAT_H
#define OVCLIFORMAT_H

#include <OvBookmark>
#include <OvBookmarkSnapshot>

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What ovbookmarks shows of an entry, in plain text and as JSON, and the
// fields it searches and edits.
namespace OvCliFormat
{
// An entry of a snapshot, for the commands that only read: they print it as
// they print an OvBookmark, without a DOM.
class SnapshotEntry
{
public:
    SnapshotEntry() = default;
    SnapshotEntry(const OvBookmarkSnapshot *snapshot, int index)
        : m_snapshot(snapshot)
        , m_index(index)
    {
    }

    bool isNull() const { return !m_snapshot; }
    bool isGroup() const { return m_snapshot->isFolder(m_index); }
    bool isSeparator() const { return m_snapshot->isSeparator(m_index); }
    QString id() const { return m_snapshot->id(m_index); }
    QString address() const { return m_snapshot->address(m_index); }
    QString fullText() const { return m_snapshot->title(m_index); }

    const OvBookmarkSnapshot &snapshot() const { return *m_snapshot; }
    int index() const { return m_index; }

private:
    const OvBookmarkSnapshot *m_snapshot = nullptr;
    int m_index = 0;
};

// The location as stored: the tool shows what the file holds.
QString hrefOf(const OvBookmark &bookmark);
QString hrefOf(const SnapshotEntry &bookmark);

// "#ID" for the plain output with --ids; empty for entries without one.
template<typename Entry>
QString idColumn(const Entry &entry)
{
    return entry.id().isEmpty() ? QString() : QLatin1Char('#') + entry.id();
}

// The tags of @p entry, in their order, without empty ones.
QStringList tagsOf(const OvBookmark &entry);
// "a, b,,A" as the tags a and b: trimmed, empty ones and repeats (in any
// case) left out.
QStringList parseTags(const QString &text);
// Stored as browsers write them: "a,b".
QString joinTags(const QStringList &tags);

// The one shape of an entry in every command's JSON: id, address, type,
// title, url, comment, tags, keyword, added, modified, visited, icon and
// toolbar; a value the entry does not have is null (tags: an empty array).
QJsonObject entryJson(const OvBookmark &entry);
QJsonObject entryJson(const SnapshotEntry &entry);

// Whether every one of @p words is in the title, the location, the comment
// or a tag of @p bookmark, in any case.
bool matchesAll(const OvBookmark &bookmark, const QStringList &words);
bool matchesAll(const SnapshotEntry &bookmark, const QStringList &words);
} // namespace OvCliFormat

#endif
