// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkexporter.h"

#include "ovbookmarkmanager.h"
#include "ovfaviconstore.h"
#include "ovimportexport_p.h"
#include "ovreplacingfile_p.h"
#include "ovxbelconstants.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <QUuid>

#include <sys/stat.h>

static_assert(OvBookmarkExporter::kMaxHtmlFolderDepth == OvImport::kMaxFolderDepth);

namespace
{
QString tooDeepReason(int limit, OvBookmarkExporter::Format format)
{
    return format == OvBookmarkExporter::ChromiumJson
        ? QCoreApplication::translate("OvBookmarkExporter",
                                      "Folders are nested deeper than %1 levels, more than Chromium reads", "@info")
              .arg(limit)
        : QCoreApplication::translate("OvBookmarkExporter",
                                      "Folders are nested deeper than %1 levels, more than an import reads", "@info")
              .arg(limit);
}

// Direct reads of the DOM: an export of a large collection reads every
// property of every node once.
QString titleOf(const QDomElement &element)
{
    return element.firstChildElement(QStringLiteral("title")).text();
}

QString descriptionOf(const QDomElement &element)
{
    return element.firstChildElement(QStringLiteral("desc")).text();
}

QDomElement metaDataBlock(const QDomElement &element, QLatin1String owner)
{
    const QDomElement info = element.firstChildElement(QStringLiteral("info"));
    for (QDomElement block = info.firstChildElement(QStringLiteral("metadata")); !block.isNull();
         block = block.nextSiblingElement(QStringLiteral("metadata"))) {
        const QString blockOwner = block.attribute(QStringLiteral("owner"));
        // An owner-less block from an older file belongs to the product.
        if (blockOwner == owner || (blockOwner.isEmpty() && owner == OvXbel::kProductOwnerUri))
            return block;
    }
    return QDomElement();
}

bool isEntry(const QDomElement &element)
{
    const QString tag = element.tagName();
    return tag == QLatin1String("bookmark") || tag == QLatin1String("folder") || tag == QLatin1String("separator");
}

QDomElement firstEntry(const QDomElement &folder)
{
    QDomElement child = folder.firstChildElement();
    while (!child.isNull() && !isEntry(child))
        child = child.nextSiblingElement();
    return child;
}

QDomElement nextEntry(const QDomElement &entry)
{
    QDomElement child = entry.nextSiblingElement();
    while (!child.isNull() && !isEntry(child))
        child = child.nextSiblingElement();
    return child;
}

void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const char *p = utf8.constData();
    const char *const end = p + utf8.size();
    const char *run = p;
    for (; p < end; ++p) {
        const char *entity = nullptr;
        switch (*p) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        out.append(run, p - run);
        out.append(entity);
        run = p + 1;
    }
    out.append(run, end - run);
}

void appendAttribute(QByteArray &out, const char *name, const QString &value)
{
    if (value.isEmpty())
        return;
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

void appendDate(QByteArray &out, const char *name, const QDomElement &element, const char *attribute)
{
    const QString text = element.attribute(QLatin1String(attribute));
    if (text.isEmpty())
        return;
    const QDateTime time = OvImport::fromIsoDate(text);
    if (!time.isValid())
        return;
    out += ' ';
    out += name;
    out += "=\"";
    out += QByteArray::number(time.toSecsSinceEpoch());
    out += '"';
}

QString productItem(const QDomElement &block, QLatin1String key)
{
    return block.firstChildElement(key).text();
}

QByteArray netscapeHtml(const OvBookmarkGroup &folder, QString *error)
{
    // Without icons in the store, no bookmark's URL needs parsing for one.
    const bool storeHasIcons = !OvFaviconStore::defaultStore()->isEmpty();
    QByteArray out;
    out += "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
           "<!-- This is an automatically generated file.\n"
           "     It will be read and overwritten.\n"
           "     DO NOT EDIT! -->\n"
           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n";
    const QString heading
        = QCoreApplication::translate("OvBookmarkExporter", "Bookmarks", "@title of an exported bookmarks file");
    out += "<TITLE>";
    appendEscaped(out, heading);
    out += "</TITLE>\n<H1>";
    appendEscaped(out, heading);
    out += "</H1>\n\n<DL><p>\n";

    // An explicit stack of open folders, so that deep nesting cannot exhaust the stack.
    QList<QDomElement> stack;
    QDomElement entry = firstEntry(folder.internalElement());
    for (;;) {
        if (entry.isNull()) {
            if (stack.isEmpty())
                break;
            const QDomElement done = stack.takeLast();
            out += QByteArray(4 * (stack.size() + 1), ' ');
            out += "</DL><p>\n";
            entry = nextEntry(done);
            continue;
        }
        const QByteArray indent(4 * (stack.size() + 1), ' ');
        const QString tag = entry.tagName();
        if (tag == QLatin1String("separator")) {
            out += indent;
            out += "<HR>\n";
            entry = nextEntry(entry);
            continue;
        }
        const QString description = descriptionOf(entry);
        if (tag == QLatin1String("folder")) {
            out += indent;
            out += "<DT><H3";
            appendDate(out, "ADD_DATE", entry, "added");
            appendDate(out, "LAST_MODIFIED", entry, "modified");
            if (entry.attribute(QStringLiteral("toolbar")) == QLatin1String("yes"))
                out += " PERSONAL_TOOLBAR_FOLDER=\"true\"";
            if (entry.attribute(QStringLiteral("folded")) != QLatin1String("no"))
                out += " FOLDED";
            out += '>';
            appendEscaped(out, titleOf(entry));
            out += "</H3>\n";
            if (!description.isEmpty()) {
                out += indent;
                out += "<DD>";
                appendEscaped(out, description);
                out += '\n';
            }
            out += indent;
            out += "<DL><p>\n";
            stack.append(entry);
            if (stack.size() > OvBookmarkExporter::kMaxHtmlFolderDepth) {
                *error = tooDeepReason(OvBookmarkExporter::kMaxHtmlFolderDepth, OvBookmarkExporter::NetscapeHtml);
                return QByteArray();
            }
            entry = firstEntry(entry);
            continue;
        }
        out += indent;
        out += "<DT><A";
        appendAttribute(out, "HREF", entry.attribute(QStringLiteral("href")));
        appendDate(out, "ADD_DATE", entry, "added");
        appendDate(out, "LAST_MODIFIED", entry, "modified");
        appendDate(out, "LAST_VISIT", entry, "visited");
        // The store's image first; a file from before the store may still carry its own.
        const QString storedIcon = storeHasIcons
            ? OvFaviconStore::defaultStore()->dataUrl(QUrl(entry.attribute(QStringLiteral("href"))))
            : QString();
        if (entry.hasChildNodes() && !entry.firstChildElement(QStringLiteral("info")).isNull()) {
            const QDomElement icons = metaDataBlock(entry, OvXbel::kDesktopBookmarkOwnerUri);
            appendAttribute(out, "ICON_URI",
                            icons.firstChildElement(QStringLiteral("bookmark:icon")).attribute(QStringLiteral("href")));
            const QDomElement own = metaDataBlock(entry, OvXbel::kProductOwnerUri);
            appendAttribute(out, "ICON", storedIcon.isEmpty() ? productItem(own, OvImport::kIconDataItem) : storedIcon);
            appendAttribute(out, "SHORTCUTURL", productItem(own, OvImport::kKeywordItem));
            appendAttribute(out, "TAGS", productItem(own, OvImport::kTagsItem));
        } else {
            appendAttribute(out, "ICON", storedIcon);
        }
        out += '>';
        appendEscaped(out, titleOf(entry));
        out += "</A>\n";
        if (!description.isEmpty()) {
            out += indent;
            out += "<DD>";
            appendEscaped(out, description);
            out += '\n';
        }
        entry = nextEntry(entry);
    }
    out += "</DL>\n";
    return out;
}

// Chromium counts microseconds from 1601, as a decimal string.
QString chromiumDate(const QDomElement &element, const char *attribute)
{
    const QDateTime time = OvImport::fromIsoDate(element.attribute(QLatin1String(attribute)));
    if (!time.isValid())
        return QStringLiteral("0");
    constexpr qint64 secondsFrom1601To1970 = 11644473600LL;
    return QString::number((time.toSecsSinceEpoch() + secondsFrom1601To1970) * 1000000LL);
}

// The namespace of the name-based UUIDs made from entries' ids.
const QUuid kIdNamespace(QStringLiteral("{4d1e7f0a-8b52-5c3e-9a61-2f0d7b3c9e58}"));

class ChromiumWriter
{
public:
    QJsonObject root(const char *key, const QString &name, const QDomElement &folder, const QList<QDomElement> &entries)
    {
        // Ids in Chromium's order: the three roots first, then each tree in turn.
        const QByteArray id = rootIds.value(key);
        checksum.addFolder(id, name);
        QJsonObject node;
        node.insert(QLatin1String("children"), encodeChildren(entries));
        node.insert(QLatin1String("date_added"), folder.isNull() ? QStringLiteral("0") : chromiumDate(folder, "added"));
        node.insert(QLatin1String("date_last_used"), QStringLiteral("0"));
        node.insert(QLatin1String("date_modified"),
                    folder.isNull() ? QStringLiteral("0") : chromiumDate(folder, "modified"));
        node.insert(QLatin1String("id"), QString::fromLatin1(id));
        node.insert(QLatin1String("name"), name);
        node.insert(QLatin1String("type"), QStringLiteral("folder"));
        return node;
    }

    QJsonArray encodeChildren(const QList<QDomElement> &entries);

    QHash<QByteArray, QByteArray> rootIds{{"bookmark_bar", "1"}, {"other", "2"}, {"synced", "3"}};
    int nextId = 4;
    OvImport::OvChromiumChecksum checksum;
    bool tooDeep = false;
};

QJsonArray ChromiumWriter::encodeChildren(const QList<QDomElement> &entries)
{
    struct Level {
        QList<QDomElement> entries;
        qsizetype next = 0;
        QJsonObject node;
        QJsonArray children;
    };
    QList<Level> stack{{entries, 0, {}, {}}};
    for (;;) {
        Level &level = stack.last();
        if (level.next >= level.entries.size()) {
            if (stack.size() == 1)
                return level.children;
            Level done = stack.takeLast();
            done.node.insert(QLatin1String("children"), done.children);
            stack.last().children.append(done.node);
            continue;
        }
        const QDomElement entry = level.entries.at(level.next++);
        const QString tag = entry.tagName();
        if (tag == QLatin1String("separator"))
            continue;
        const QByteArray id = QByteArray::number(nextId++);
        const QString name = titleOf(entry);
        QJsonObject node;
        node.insert(QLatin1String("date_added"), chromiumDate(entry, "added"));
        // Chromium needs a UUID: one made from the entry's own id names it in
        // every export alike, and the id itself comes back with an import.
        const QString ownId = entry.attribute(QStringLiteral("id"));
        node.insert(QLatin1String("guid"),
                    (ownId.isEmpty() ? QUuid::createUuid() : QUuid::createUuidV5(kIdNamespace, ownId))
                        .toString(QUuid::WithoutBraces));
        node.insert(QLatin1String("id"), QString::fromLatin1(id));
        if (!ownId.isEmpty())
            node.insert(QLatin1String("meta_info"), QJsonObject{{OvImport::kChromiumIdKey, ownId}});
        node.insert(QLatin1String("name"), name);
        if (tag == QLatin1String("folder")) {
            checksum.addFolder(id, name);
            node.insert(QLatin1String("date_last_used"), QStringLiteral("0"));
            node.insert(QLatin1String("date_modified"), chromiumDate(entry, "modified"));
            node.insert(QLatin1String("type"), QStringLiteral("folder"));
            QList<QDomElement> children;
            for (QDomElement child = firstEntry(entry); !child.isNull(); child = nextEntry(child))
                children.append(child);
            stack.append({children, 0, node, {}});
            // Chromium's reader would refuse the whole file.
            if (stack.size() - 1 > OvBookmarkExporter::kMaxChromiumFolderDepth) {
                tooDeep = true;
                return QJsonArray();
            }
        } else {
            const QString url = entry.attribute(QStringLiteral("href"));
            checksum.addUrl(id, name, url.toUtf8());
            node.insert(QLatin1String("date_last_used"), chromiumDate(entry, "visited"));
            node.insert(QLatin1String("type"), QStringLiteral("url"));
            node.insert(QLatin1String("url"), url);
            level.children.append(node);
        }
    }
}

QByteArray chromiumJson(const OvBookmarkGroup &folder, QString *error)
{
    QDomElement bar;
    QDomElement synced;
    QList<QDomElement> barEntries;
    QList<QDomElement> otherEntries;
    QList<QDomElement> syncedEntries;
    QDomElement otherFolder;
    for (QDomElement entry = firstEntry(folder.internalElement()); !entry.isNull(); entry = nextEntry(entry)) {
        QList<QDomElement> *into = &otherEntries;
        if (entry.tagName() == QLatin1String("folder")) {
            const QString kind
                = productItem(metaDataBlock(entry, OvXbel::kProductOwnerUri), OvImport::kBrowserRootItem);
            if (bar.isNull() && entry.attribute(QStringLiteral("toolbar")) == QLatin1String("yes")) {
                bar = entry;
                into = &barEntries;
            } else if (otherFolder.isNull() && kind == QLatin1String("other")) {
                otherFolder = entry;
                into = &otherEntries;
            } else if (synced.isNull() && kind == QLatin1String("synced")) {
                synced = entry;
                into = &syncedEntries;
            } else {
                into->append(entry);
                continue;
            }
            for (QDomElement child = firstEntry(entry); !child.isNull(); child = nextEntry(child))
                into->append(child);
            continue;
        }
        into->append(entry);
    }

    ChromiumWriter writer;
    QJsonObject roots;
    roots.insert(
        QLatin1String("bookmark_bar"),
        writer.root("bookmark_bar", bar.isNull() ? QStringLiteral("Bookmarks bar") : titleOf(bar), bar, barEntries));
    roots.insert(QLatin1String("other"),
                 writer.root("other", otherFolder.isNull() ? QStringLiteral("Other bookmarks") : titleOf(otherFolder),
                             otherFolder, otherEntries));
    roots.insert(QLatin1String("synced"),
                 writer.root("synced", synced.isNull() ? QStringLiteral("Mobile bookmarks") : titleOf(synced), synced,
                             syncedEntries));
    if (writer.tooDeep) {
        *error = tooDeepReason(OvBookmarkExporter::kMaxChromiumFolderDepth, OvBookmarkExporter::ChromiumJson);
        return QByteArray();
    }
    QJsonObject top;
    top.insert(QLatin1String("checksum"), QString::fromLatin1(writer.checksum.hexResult()));
    top.insert(QLatin1String("roots"), roots);
    top.insert(QLatin1String("version"), 1);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

// Where a collection's own files lie: its folder, found through links in the
// path, and its file name. A missing file keeps its name.
struct PlacedName {
    QString folder;
    QString name;
};

PlacedName placed(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = QFileInfo(info.absolutePath()).canonicalFilePath();
    return {canonical.isEmpty() ? info.absolutePath() : canonical, info.fileName()};
}

// The names a path stands for: itself, and the file its links lead to.
QList<PlacedName> namesOf(const QString &path)
{
    QList<PlacedName> names{placed(path)};
    const QString target = OvReplacingFile(path).targetName();
    if (target != path)
        names.append(placed(target));
    return names;
}

// Why an export to @p target would overwrite the collection in @p collection,
// or an empty string. Kept copies have inodes of their own, so they are
// known by their names; the collection also by its inode, which hard links
// share.
QString collectionClash(const QString &target, const QString &collection)
{
    if (collection.isEmpty())
        return QString();
    const QString itself
        = QCoreApplication::translate("OvBookmarkExporter", "it is the collection's own file", "@info reason");
    struct stat targetInfo;
    struct stat collectionInfo;
    if (::stat(QFile::encodeName(target).constData(), &targetInfo) == 0
        && ::stat(QFile::encodeName(collection).constData(), &collectionInfo) == 0
        && targetInfo.st_dev == collectionInfo.st_dev && targetInfo.st_ino == collectionInfo.st_ino)
        return itself;
    for (const PlacedName &written : namesOf(target)) {
        for (const PlacedName &own : namesOf(collection)) {
            if (written.folder != own.folder)
                continue;
            if (written.name == own.name)
                return itself;
            const QString base = own.name + QLatin1Char('.');
            if (written.name == base + QLatin1String("bak") || written.name == base + QLatin1String("tbcache")
                || written.name.startsWith(base + QLatin1String("outside-"))
                || written.name.startsWith(base + QLatin1String("unreadable-"))
                || written.name.startsWith(base + QLatin1String("replaced-")))
                return QCoreApplication::translate("OvBookmarkExporter",
                                                   "it is the backup of the collection or a copy kept beside it",
                                                   "@info reason");
        }
    }
    return QString();
}

bool writeExport(const OvBookmarkGroup &folder, const QString &path, OvBookmarkExporter::Format format,
                 const QString &collection, QString *errorString)
{
    const auto fail = [errorString, &path](const QString &reason) {
        if (errorString)
            *errorString
                = QCoreApplication::translate("OvBookmarkExporter", "Cannot write %1: %2", "@info").arg(path, reason);
        return false;
    };
    const QString clash = collectionClash(path, collection);
    if (!clash.isEmpty())
        return fail(clash);
    QString reason;
    const QByteArray data = OvBookmarkExporter::toData(folder, format, &reason);
    if (!reason.isEmpty())
        return fail(reason);
    OvReplacingFile file(path);
    if (!file.open() || !file.write(data) || !file.commit())
        return fail(file.errorString());
    return true;
}
} // namespace

QByteArray OvBookmarkExporter::toData(const OvBookmarkGroup &folder, Format format)
{
    return toData(folder, format, nullptr);
}

QByteArray OvBookmarkExporter::toData(const OvBookmarkGroup &folder, Format format, QString *errorString)
{
    QString error;
    QByteArray data;
    switch (format) {
    case NetscapeHtml:
        data = netscapeHtml(folder, &error);
        break;
    case ChromiumJson:
        data = chromiumJson(folder, &error);
        break;
    }
    if (errorString)
        *errorString = error;
    return data;
}

bool OvBookmarkExporter::writeFile(const OvBookmarkGroup &folder, const QString &path, Format format,
                                   QString *errorString)
{
    return writeExport(folder, path, format, QString(), errorString);
}

bool OvBookmarkExporter::writeFile(const OvBookmarkManager &manager, const OvBookmarkGroup &folder, const QString &path,
                                   Format format, QString *errorString)
{
    return writeExport(folder, path, format, manager.path(), errorString);
}
