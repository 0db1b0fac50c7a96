// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVCLIFORMAT_H
#define OVCLIFORMAT_H

#include <OvBookmark>

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What ovbookmarks shows of an entry, in plain text and as JSON, and the
// fields it searches and edits.
namespace OvCliFormat
{
// The location as stored: the tool shows what the file holds.
QString hrefOf(const OvBookmark &bookmark);

// "#ID" for the plain output with --ids; empty for entries without one.
QString idColumn(const OvBookmark &entry);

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

// Whether every one of @p words is in the title, the location, the comment
// or a tag of @p bookmark, in any case.
bool matchesAll(const OvBookmark &bookmark, const QStringList &words);
} // namespace OvCliFormat

#endif
