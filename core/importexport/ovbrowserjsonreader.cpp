// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovimportexport_p.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <lz4.h>

#include <algorithm>
#include <cstring>

namespace
{
// Microseconds since 1970 (Firefox) or since 1601 (Chromium); 0 means unknown.
QDateTime fromMicroseconds(qint64 micro, qint64 epochOffset)
{
    // Zero, the files' mark for an unknown date, and negative values give an invalid QDateTime,
    // which OvImportBuilder::setDate() leaves out of the document.
    if (micro <= 0)
        return QDateTime();
    // Dividing before subtracting keeps the whole calculation inside qint64, since micro is
    // positive here and the offset is small beside the type's range. A Chromium date before 1970
    // comes out negative and counts as unknown.
    const qint64 ms = micro / 1000 - epochOffset;
    // Past 9999 the ISO form no longer reads back.
    if (ms < 0 || ms > 253402300799000LL)
        return QDateTime();
    // XBEL dates carry whole seconds, so the milliseconds are cut off: 1609459200123 becomes
    // 1609459200000. As ms is not negative here, the remainder always rounds down.
    return QDateTime::fromMSecsSinceEpoch(ms - ms % 1000, Qt::UTC);
}

QDateTime firefoxDate(const QJsonValue &value)
{
    // A JSON number may be anything a double holds; beyond qint64 (or NaN)
    // the conversion itself would be undefined, and no such date is real.
    const double micro = value.toDouble();
    // The test is written as a negated "in range" because NaN makes both comparisons false and so
    // lands in the early return. The upper bound stays a little below 2^63, about 9.223e18, so the
    // cast is defined.
    if (!(micro > 0 && micro < 9.2e18))
        return QDateTime();
    return fromMicroseconds(static_cast<qint64>(micro), 0);
}

// Chromium keeps dates as decimal strings.
QDateTime chromiumDate(const QJsonValue &value)
{
    // The distance between the two epochs in milliseconds. For example "13253932800000000" gives
    // 13253932800000 ms since 1601, minus this 1609459200000, which is 2021-01-01T00:00:00Z.
    constexpr qint64 msFrom1601To1970 = 11644473600000LL;
    bool ok = false;
    // toString() yields an empty string for a JSON number, so a date that is not stored as a
    // string fails the conversion and is treated as unknown.
    const qint64 micro = value.toString().toLongLong(&ok);
    return ok ? fromMicroseconds(micro, msFrom1601To1970) : QDateTime();
}

// One open folder of the Chromium walk. The walk keeps these in a list of its own instead of
// recursing, so deep nesting does not use up the call stack.
struct Level {
    QJsonArray children;
    // The child to visit next; the level is finished when this reaches the number of children.
    qsizetype next = 0;
};

// The same for Firefox, but with the children already sorted and converted to objects by
// inIndexOrder().
struct FirefoxLevel {
    QList<QJsonObject> children;
    qsizetype next = 0;
};

// A container's children in the order of their "index", which is Firefox's
// order; the array's order where any of them has none.
QList<QJsonObject> inIndexOrder(const QJsonArray &array)
{
    QList<QJsonObject> children;
    children.reserve(array.size());
    // Stays true only while each child so far has a numeric index. An array element that is not an
    // object becomes an empty object, which has no index and so also keeps the file's order.
    bool indexed = true;
    for (const QJsonValue &value : array) {
        children.append(value.toObject());
        indexed = indexed && children.last().value(QLatin1String("index")).isDouble();
    }
    // Sorting with some indexes missing would put those children at 0, ahead of their real place,
    // so it is all or nothing. The stable sort leaves children with equal indexes in file order.
    if (indexed)
        std::stable_sort(children.begin(), children.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(QLatin1String("index")).toDouble() < b.value(QLatin1String("index")).toDouble();
        });
    return children;
}

// Firefox: the places root holds the fixed folders; a backup of anything else
// is imported from its top folder's entries.
bool readFirefox(const QJsonObject &top, OvImport::OvImportBuilder &builder, QString *error)
{
    const QString containerType = QStringLiteral("text/x-moz-place-container");
    // The textual type wins; the numeric code is consulted only when that is missing or empty. An
    // unknown code gives an empty string, which matches none of the branches in the walk below.
    const auto typeOf = [](const QJsonObject &node) {
        const QString type = node.value(QLatin1String("type")).toString();
        if (!type.isEmpty())
            return type;
        switch (node.value(QLatin1String("typeCode")).toInt()) {
        case 1:
            return QStringLiteral("text/x-moz-place");
        case 2:
            return QStringLiteral("text/x-moz-place-container");
        case 3:
            return QStringLiteral("text/x-moz-place-separator");
        }
        return QString();
    };
    // Takes the first annotation of that name. Without one the result is empty, and
    // setDescription() then does nothing.
    const auto description = [](const QJsonObject &node) {
        const QJsonArray annos = node.value(QLatin1String("annos")).toArray();
        for (const QJsonValue &anno : annos) {
            const QJsonObject object = anno.toObject();
            if (object.value(QLatin1String("name")).toString() == QLatin1String("bookmarkProperties/description"))
                return object.value(QLatin1String("value")).toString();
        }
        return QString();
    };

    // Either mark is enough. It decides whether the first level is treated as the fixed folders,
    // with the tag index and empty folders dropped, or as ordinary entries.
    const bool placesRoot = top.value(QLatin1String("root")).toString() == QLatin1String("placesRoot")
        || top.value(QLatin1String("guid")).toString() == QLatin1String("root________");
    // The top folder itself is never created in the builder: its children go straight into
    // whatever folder is current there. The stack therefore holds one level more than the folders
    // this walk has open.
    QList<FirefoxLevel> stack{{inIndexOrder(top.value(QLatin1String("children")).toArray()), 0}};
    while (!stack.isEmpty()) {
        // This reference is good only until the stack changes, so the node is copied out below and
        // nothing touches level after an append or removal.
        FirefoxLevel &level = stack.last();
        if (level.next >= level.children.size()) {
            stack.removeLast();
            // The bottom level belongs to the top folder, for which beginFolder() was not called,
            // so popping it must not close a folder of the caller's.
            if (!stack.isEmpty())
                builder.endFolder();
            continue;
        }
        // Advancing before the node is looked at lets every "continue" below move on to the next
        // sibling.
        const QJsonObject node = level.children.at(level.next++);
        const QString type = typeOf(node);
        const QString title = node.value(QLatin1String("title")).toString();
        if (type == containerType) {
            const QJsonArray children = node.value(QLatin1String("children")).toArray();
            QString root;
            // A stack of one level means the node is a direct child of the top folder, the only
            // place where the fixed folders stand.
            if (placesRoot && stack.size() == 1) {
                root = node.value(QLatin1String("root")).toString();
                const QString guid = node.value(QLatin1String("guid")).toString();
                // The tag index repeats bookmarks that are elsewhere already.
                if (root == QLatin1String("tagsFolder") || guid == QLatin1String("tags________"))
                    continue;
                // Fixed folders exist in a profile even when unused, so empty ones are left out
                // here. An empty folder deeper down is kept.
                if (children.isEmpty())
                    continue;
                // A folder without a "root" name is identified by its guid, which is why the
                // toolbar is recognised below in both spellings.
                if (root.isEmpty())
                    root = guid;
            }
            // This has to come before the setters, which all act on the entry added last. It fails
            // once the entry or depth limit is reached.
            if (!builder.beginFolder(title)) {
                *error = builder.errorString();
                return false;
            }
            builder.setDate("added", firefoxDate(node.value(QLatin1String("dateAdded"))));
            builder.setDate("modified", firefoxDate(node.value(QLatin1String("lastModified"))));
            builder.setDescription(description(node));
            // Set only for children of the places root, so an ordinary folder never carries this
            // item.
            if (!root.isEmpty()) {
                builder.setMetaDataItem(OvImport::kBrowserRootItem, root);
                if (root == QLatin1String("toolbarFolder") || root == QLatin1String("toolbar_____"))
                    builder.setToolbar();
            }
            stack.append({inIndexOrder(children), 0});
        } else if (type == QLatin1String("text/x-moz-place")) {
            const QString uri = node.value(QLatin1String("uri")).toString();
            // A missing "uri" reads as an empty string and is skipped here too. Skipped entries do
            // not reach the builder and so do not count against its limit.
            if (!OvImport::isBookmarkLocation(uri))
                continue;
            if (!builder.addBookmark(title, uri)) {
                *error = builder.errorString();
                return false;
            }
            builder.setDate("added", firefoxDate(node.value(QLatin1String("dateAdded"))));
            builder.setDate("modified", firefoxDate(node.value(QLatin1String("lastModified"))));
            builder.setDescription(description(node));
            QString icon = node.value(QLatin1String("iconUri")).toString();
            // The key occurs in two spellings; the second is tried only when the first gives
            // nothing.
            if (icon.isEmpty())
                icon = node.value(QLatin1String("iconuri")).toString();
            builder.setIconHref(icon);
            // Here "icon" is the icon's data, kept as a metadata item apart from the address set
            // above. Absent values are empty strings, which the setters ignore.
            builder.setMetaDataItem(OvImport::kIconDataItem, node.value(QLatin1String("icon")).toString());
            builder.setMetaDataItem(OvImport::kKeywordItem, node.value(QLatin1String("keyword")).toString());
            builder.setMetaDataItem(OvImport::kTagsItem, node.value(QLatin1String("tags")).toString());
        } else if (type == QLatin1String("text/x-moz-place-separator")) {
            if (!builder.addSeparator()) {
                *error = builder.errorString();
                return false;
            }
        }
        // Anything else (a type of a later version) is passed over.
    }
    return true;
}

// The id of an entry this library exported, kept in Chromium's meta_info.
QString chromiumEntryId(const QJsonObject &node)
{
    // Each missing step gives an empty object or string, so a node without the key ends in setId()
    // doing nothing.
    return node.value(QLatin1String("meta_info")).toObject().value(OvImport::kChromiumIdKey).toString();
}

// Feeds the builder and the checksum in a single pre-order walk. The checksum covers nodes the
// import leaves out, so each node is hashed before any decision to skip it. On failure
// checksumMatches is not written and keeps the caller's value.
bool readChromium(const QJsonObject &top, OvImport::OvImportBuilder &builder, QString *error, bool *checksumMatches)
{
    const QJsonObject roots = top.value(QLatin1String("roots")).toObject();
    OvImport::OvChromiumChecksum checksum;
    // Chromium's order, whatever the order of the keys in the file.
    for (const char *rootKey : {"bookmark_bar", "other", "synced"}) {
        const QJsonObject rootNode = roots.value(QLatin1String(rootKey)).toObject();
        // A root that is missing or not an object is neither hashed nor imported.
        if (rootNode.isEmpty())
            continue;
        checksum.addFolder(rootNode.value(QLatin1String("id")).toString().toUtf8(),
                           rootNode.value(QLatin1String("name")).toString());
        const QJsonArray rootChildren = rootNode.value(QLatin1String("children")).toArray();
        // An empty root gets no folder in the document, but its id and name have already gone into
        // the checksum.
        const bool keep = !rootChildren.isEmpty();
        if (keep) {
            if (!builder.beginFolder(rootNode.value(QLatin1String("name")).toString())) {
                *error = builder.errorString();
                return false;
            }
            builder.setDate("added", chromiumDate(rootNode.value(QLatin1String("date_added"))));
            builder.setDate("modified", chromiumDate(rootNode.value(QLatin1String("date_modified"))));
            builder.setMetaDataItem(OvImport::kBrowserRootItem, QLatin1String(rootKey));
            // rootKey is a plain C string, so == would compare addresses instead of text.
            if (std::strcmp(rootKey, "bookmark_bar") == 0)
                builder.setToolbar();
        }
        QList<Level> stack{{rootChildren, 0}};
        while (!stack.isEmpty()) {
            Level &level = stack.last();
            if (level.next >= level.children.size()) {
                stack.removeLast();
                // Unlike in readFirefox(), the bottom level here does have a folder of its own
                // when keep is set, and it must be closed before the next root starts. For an
                // empty root there is nothing to close.
                if (!stack.isEmpty() || keep)
                    builder.endFolder();
                continue;
            }
            const QJsonObject node = level.children.at(level.next++).toObject();
            const QString type = node.value(QLatin1String("type")).toString();
            const QString name = node.value(QLatin1String("name")).toString();
            // The browser's own id goes into the checksum; the id given to the builder comes from
            // chromiumEntryId() instead.
            const QByteArray id = node.value(QLatin1String("id")).toString().toUtf8();
            if (type == QLatin1String("folder")) {
                checksum.addFolder(id, name);
                if (!builder.beginFolder(name)) {
                    *error = builder.errorString();
                    return false;
                }
                builder.setDate("added", chromiumDate(node.value(QLatin1String("date_added"))));
                builder.setDate("modified", chromiumDate(node.value(QLatin1String("date_modified"))));
                builder.setId(chromiumEntryId(node));
                stack.append({node.value(QLatin1String("children")).toArray(), 0});
            } else if (type == QLatin1String("url")) {
                const QString url = node.value(QLatin1String("url")).toString();
                // Hashed before the location is tested: skipping a "place:" or blank URL first
                // would make an intact file fail the comparison at the end.
                checksum.addUrl(id, name, url.toUtf8());
                // What the other formats would not read back either.
                if (!OvImport::isBookmarkLocation(url))
                    continue;
                if (!builder.addBookmark(name, url)) {
                    *error = builder.errorString();
                    return false;
                }
                builder.setDate("added", chromiumDate(node.value(QLatin1String("date_added"))));
                builder.setDate("visited", chromiumDate(node.value(QLatin1String("date_last_used"))));
                builder.setId(chromiumEntryId(node));
            }
        }
    }
    const QString stored = top.value(QLatin1String("checksum")).toString();
    *checksumMatches = !stored.isEmpty() && stored.toLatin1() == checksum.hexResult();
    // A checksum that does not match is only reported through the flag; the import still succeeds.
    return true;
}
} // namespace

namespace OvImport
{
// The kind is set before the reader runs, so the caller learns it even when the reader fails. A
// failure part of the way through leaves the entries added so far in the builder.
bool readBrowserJson(const QByteArray &data, OvImportBuilder &builder, QString *error, JsonKind *kind,
                     bool *checksumMatches)
{
    *kind = JsonKind::Unknown;
    *checksumMatches = false;
    // Every entry of both formats has a "type" (Firefox's "typeCode" is
    // another key): counted before Qt's parser holds them all, the roots and
    // a title or two that read "type" given room.
    qsizetype types = 0;
    // The search goes on six bytes later, the length of the quoted key.
    for (qsizetype at = data.indexOf("\"type\""); at >= 0; at = data.indexOf("\"type\"", at + 6))
        ++types;
    // A coarse check: 500008 matches pass and 500009 are refused. The exact limit is kept by the
    // builder's countEntry().
    if (types > kMaxEntries + 8) {
        *error = QCoreApplication::translate("OvBookmarkImporter", "The file holds more than %1 entries", "@info")
                     .arg(kMaxEntries);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QCoreApplication::translate("OvBookmarkImporter", "The JSON is not valid at byte %1: %2", "@info")
                     .arg(parseError.offset)
                     .arg(parseError.errorString());
        return false;
    }
    // If the top of the file is an array, this is an empty object and both tests below fail,
    // ending in the last error.
    const QJsonObject top = json.object();
    if (top.value(QLatin1String("roots")).isObject()) {
        *kind = JsonKind::Chromium;
        return readChromium(top, builder, error, checksumMatches);
    }
    // Both the type and a children array are required, so an unrelated JSON object is refused
    // instead of importing as nothing.
    if (top.value(QLatin1String("type")).toString() == QLatin1String("text/x-moz-place-container")
        && top.value(QLatin1String("children")).isArray()) {
        *kind = JsonKind::Firefox;
        return readFirefox(top, builder, error);
    }
    *error = QCoreApplication::translate("OvBookmarkImporter", "The JSON file holds no bookmarks of a known browser",
                                         "@info");
    return false;
}

// The input is eight bytes of magic, four bytes of unpacked size in little endian, then one LZ4
// block. json is written only on success.
bool decompressMozLz4(const QByteArray &data, QByteArray *json, QString *error)
{
    // sizeof counts the terminating NUL, so eight bytes are compared and the NUL is part of the
    // magic.
    static constexpr char magic[] = "mozLz40";
    constexpr qsizetype headerSize = 12;
    // The length is tested first, which keeps both memcmp() and the reads of bytes 8 to 11 inside
    // the data.
    if (data.size() < headerSize || std::memcmp(data.constData(), magic, sizeof magic) != 0) {
        *error
            = QCoreApplication::translate("OvBookmarkImporter", "The file is not a compressed Firefox backup", "@info");
        return false;
    }
    // Unsigned bytes are needed: a plain char of 0x80 or more could be sign-extended and spoil the
    // higher bits of the size.
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    // Bytes 00 00 10 00, for example, give 0x100000, which is 1048576.
    const quint32 size
        = quint32(bytes[8]) | quint32(bytes[9]) << 8 | quint32(bytes[10]) << 16 | quint32(bytes[11]) << 24;
    // The size is only what the header claims, so it is checked before memory is reserved for it.
    // The limit also makes the casts to int below fit.
    if (size > kMaxInputSize) {
        *error = QCoreApplication::translate("OvBookmarkImporter", "The file is larger than %1 MiB", "@info")
                     .arg(kMaxInputSize / (1024 * 1024));
        return false;
    }
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    const qsizetype compressed = data.size() - headerSize;
    // Output is bounded by the claimed size, and the input length is clamped so that it fits the
    // int LZ4 takes.
    const int written = LZ4_decompress_safe(data.constData() + headerSize, out.data(),
                                            static_cast<int>(qMin<qsizetype>(compressed, LZ4_MAX_INPUT_SIZE)),
                                            static_cast<int>(size));
    // A negative result is a decoding error; a smaller one means the block held less than
    // promised, and the rest of the uninitialised buffer must not get out.
    if (written < 0 || quint32(written) != size) {
        *error = QCoreApplication::translate("OvBookmarkImporter", "The compressed Firefox backup is damaged", "@info");
        return false;
    }
    *json = out;
    return true;
}
} // namespace OvImport
