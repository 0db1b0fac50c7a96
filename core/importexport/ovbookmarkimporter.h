// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKIMPORTER_H
#define OVBOOKMARKIMPORTER_H

#include "ovbookmarks_export.h"

#include "ovbookmark.h"
#include "ovbookmarkgroup.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomDocumentFragment>
#include <QList>
#include <QString>

#include <memory>

class OvBookmarkImporterPrivate;

/// Reads a browser's bookmarks file and puts its entries into a collection.
///
/// Reading and inserting are separate steps, so that an import is all or
/// nothing: read() parses the whole file into a document of its own (or the
/// collection's, outside its tree) and fails without a trace on anything it
/// cannot take; only then does takeTree() hand the entries over, and
/// OvBookmarkManager::insertTree() adds them to a folder.
///
/// The format is found from the content, never from the file name:
/// - Netscape bookmark HTML, as every browser exports it, read the way a
///   browser's own import reads it (an HTML5 parser builds the tree). H3 gives
///   a folder (PERSONAL_TOOLBAR_FOLDER marks the toolbar folder, FOLDED the
///   folded state), A with an HREF a bookmark, HR a separator (also inside
///   a DD), DD the comment of the entry before it. ADD_DATE, LAST_MODIFIED and LAST_VISIT become the XBEL
///   "added", "modified" and "visited" dates; ICON_URI the icon's location;
///   SHORTCUTURL, TAGS and ICON (a data URI, kept as it stands) items of the
///   product's own metadata block ("keyword", "tags", "icon_data"), so that an
///   export gives them back.
/// - Firefox's JSON backup, also compressed (".jsonlz4"). Its fixed folders
///   (menu, toolbar, unfiled, mobile) become top-level folders titled as the
///   file titles them; the tag index is left out. Entries are in the order
///   of their "index".
/// - Chromium's "Bookmarks" file: "bookmark_bar", "other" and "synced" become
///   top-level folders.
/// Firefox's "place:" queries (such as "Most Visited"), which mean nothing
/// elsewhere, are left out, as are entries without a location. Fixed folders
/// without entries are left out; the one the file marks as the
/// toolbar becomes the toolbar folder. Titles and URLs are kept as the file
/// gives them (character references decoded, nothing trimmed or rewritten),
/// except for characters an XML file cannot hold, which become U+FFFD.
///
/// Limits against hostile files: at most kMaxFileSize bytes (also after
/// decompression), kMaxEntries entries and folders nested kMaxFolderDepth
/// levels deep; in the JSON formats about 510, as Qt's JSON parser stops at
/// 1024 levels and each folder takes two. The data must be UTF-8 (or, for HTML, in the character set
/// its META line names, where Qt can decode it) without NUL bytes. A file
/// without a single entry is refused: there is nothing to import.
///
/// Memory: an import takes up to about 66 times the size of an HTML file in
/// address space (the parser's tree and the entries built from it), 22 times
/// that of a JSON one. That much is asked of the system before reading, and
/// an input it cannot grant is refused with a message, not left to fail
/// inside Qt.
class OVBOOKMARKS_EXPORT OvBookmarkImporter
{
public:
    enum Format {
        UnknownFormat,
        NetscapeHtml, ///< "<!DOCTYPE NETSCAPE-Bookmark-file-1>"
        FirefoxJson, ///< a Firefox backup, "text/x-moz-place-container" tree
        FirefoxJsonLz4, ///< the same compressed, as in a profile's bookmarkbackups folder
        ChromiumJson, ///< Chromium's "Bookmarks" file
    };

    static constexpr qint64 kMaxFileSize = 128 * 1024 * 1024;
    static constexpr int kMaxEntries = 500000;
    static constexpr int kMaxFolderDepth = 990;

    OvBookmarkImporter();
    ~OvBookmarkImporter();

    /// The format @p data looks like, from its first bytes; UnknownFormat for
    /// anything else. read() checks the structure itself.
    static Format detectFormat(const QByteArray &data);

    /// Reads the file at @p path. Returns false with errorString() set when it
    /// cannot be read or is none of the formats; what was read before is
    /// dropped either way.
    bool readFile(const QString &path);
    /// Reads @p data, as readFile() does.
    bool read(const QByteArray &data);

    /// Lets the next reads build their entries as nodes of @p document (not
    /// in its tree until inserted), so that inserting them into a folder of
    /// that document needs no copy: for large files. document() is then
    /// a null document.
    void setTargetDocument(const QDomDocument &document);

    /// The size in bytes of the file of the collection the entries are for
    /// (0, the default, for a new one). A read whose entries would make that
    /// collection larger than a collection may be (what a load reads,
    /// 128 MiB) is refused before anything is built, by an estimate from the
    /// input's size: a byte of HTML gives at least one byte of XBEL, a byte
    /// of JSON at least half of one. Saves check the real size anyway.
    void setCollectionSize(qint64 bytes);

    /// The format of what was read last.
    Format format() const;
    /// Why the last read or import failed, translated; empty after success.
    QString errorString() const;
    /// For Chromium's file: whether its checksum matches its contents.
    /// Chromium loads files with a wrong checksum too, so this is no error.
    bool checksumMatches() const;

    /// What was read, as an XBEL document whose root holds the file's top level.
    QDomDocument document() const;
    int bookmarkCount() const;
    int folderCount() const;
    int separatorCount() const;

    /// What was read: a fragment of the target document (see
    /// setTargetDocument(); no entry is copied then), or else of a document
    /// of the library's that outlives the importer, whose children are the
    /// file's top-level entries in order. OvBookmarkManager::insertTree()
    /// puts it into a collection, with one save. The importer holds nothing
    /// afterwards; null when nothing was read.
    QDomDocumentFragment takeTree();

private:
    Q_DISABLE_COPY(OvBookmarkImporter)
    std::unique_ptr<OvBookmarkImporterPrivate> const d;
};

#endif
