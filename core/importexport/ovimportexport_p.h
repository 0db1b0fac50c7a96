// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVIMPORTEXPORT_P_H
#define OVIMPORTEXPORT_P_H

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

// The readers of browsers' bookmark files. Each turns the bytes of one format
// into an XBEL document built by an OvImportBuilder, and says why when it
// cannot; none of them logs. They depend on Qt and the parsers only, so that
// the fuzz targets build them on their own.
namespace OvImport
{
/// Files larger than this are refused unread (after decompression, too).
inline constexpr qint64 kMaxInputSize = 128 * 1024 * 1024;
/// Files with more entries (bookmarks, folders and separators) are refused.
inline constexpr int kMaxEntries = 500000;
/// HTML with more tags than this is refused before parsing: the parser keeps a
/// node of a few hundred bytes for each.
inline constexpr int kMaxHtmlTags = 4000000;
/// Folders nested deeper than this are refused: a bookmark with its metadata
/// five levels below the deepest folder still fits the XML layer's limit.
inline constexpr int kMaxFolderDepth = 990;

/// The product's own metadata items for what browsers keep and XBEL has no place for.
inline constexpr QLatin1String kKeywordItem{"keyword"};
inline constexpr QLatin1String kTagsItem{"tags"};
inline constexpr QLatin1String kIconDataItem{"icon_data"};
/// On the top-level folders of the JSON formats: which fixed folder it was.
inline constexpr QLatin1String kBrowserRootItem{"browser_root"};
/// The key of an entry's id in a Chromium node's "meta_info".
inline constexpr QLatin1String kChromiumIdKey{"xbel_id"};

/// Builds the XBEL document of an import, entry by entry, in file order.
/// Every element is completed before it goes into the tree (finding the owner
/// document of a node deep in a tree walks every level). Counts the entries
/// and the folder depth and refuses past the limits.
class OvImportBuilder
{
public:
    /// Builds in a document of its own, or with @p target as nodes of that
    /// document below root(), which is not in its tree: inserting them there
    /// then needs no copy.
    explicit OvImportBuilder(const QDomDocument &target = QDomDocument());

    /// A folder in the current folder; it becomes the current folder.
    bool beginFolder(const QString &title);
    void endFolder();
    bool addBookmark(const QString &title, const QString &href);
    bool addSeparator();

    /// The entry added last (a folder right after beginFolder()).
    QDomElement lastEntry() const { return m_last; }
    int depth() const { return m_stack.size() - 1; }

    // Properties of lastEntry(); empty values are left out.
    void setDate(const char *attribute, const QDateTime &time);
    void setDate(const char *attribute, qint64 secondsSinceEpoch);
    void setDescription(const QString &text);
    void setFolded(bool folded);
    void setToolbar();
    /// The id the file gives the last folder or bookmark (one of ours, read back).
    void setId(const QString &id);
    void setIconHref(const QString &href);
    void setMetaDataItem(QLatin1String key, const QString &value);

    /// The reason the last call failed, translated.
    QString errorString() const { return m_error; }
    QDomDocument document() const { return m_doc; }
    /// The element whose children are the file's top level.
    QDomElement root() const { return m_stack.first(); }
    int bookmarkCount() const { return m_bookmarks; }
    int folderCount() const { return m_folders; }
    int separatorCount() const { return m_separators; }
    int maxFolderDepth() const { return m_maxDepth; }

private:
    bool countEntry();
    QDomElement appendTitled(const QString &tag, const QString &title);
    QDomElement metaDataBlock(const QString &owner);

    QDomDocument m_doc;
    QList<QDomElement> m_stack;
    QDomElement m_last;
    QString m_error;
    int m_bookmarks = 0;
    int m_folders = 0;
    int m_separators = 0;
    int m_maxDepth = 0;
};

/// Whether an entry with the location @p href is a bookmark to import. Not
/// Firefox's "place:" URLs, queries of its own history and tags ("Most
/// Visited", "Recent Tags") that mean nothing elsewhere, nor no location.
inline bool isBookmarkLocation(const QString &href)
{
    return !href.trimmed().isEmpty() && !href.startsWith(QLatin1String("place:"), Qt::CaseInsensitive);
}

/// Text XML can carry: characters it cannot (controls, lone surrogates,
/// U+FFFE, U+FFFF) become U+FFFD.
QString xmlSafe(QString text);
/// XBEL's date form, UTC seconds.
QString isoDate(qint64 secondsSinceEpoch);
/// Reads an XBEL date attribute back.
QDateTime fromIsoDate(const QString &text);

/// Netscape bookmark HTML. @p data must be valid UTF-8 without NUL bytes.
bool readNetscapeHtml(const QByteArray &data, OvImportBuilder &builder, QString *error);
enum class JsonKind {
    Unknown,
    Firefox, ///< a backup of Firefox's places tree (already decompressed)
    Chromium, ///< Chromium's "Bookmarks" file
};
/// A browser's JSON file, of the kind its structure shows. For Chromium's,
/// @p checksumMatches tells whether the file's "checksum" is the one its
/// contents give (false when it has none).
bool readBrowserJson(const QByteArray &data, OvImportBuilder &builder, QString *error, JsonKind *kind,
                     bool *checksumMatches);
/// The JSON inside a ".jsonlz4" file, or false with a reason.
bool decompressMozLz4(const QByteArray &data, QByteArray *json, QString *error);

/// The MD5 Chromium keeps in "checksum", over an already encoded tree: for
/// each node in pre-order of "bookmark_bar", "other", "synced", its id, its
/// title in UTF-16 (little endian), its type and, for a URL, its URL.
class OvChromiumChecksum
{
public:
    void addFolder(const QByteArray &id, const QString &title);
    void addUrl(const QByteArray &id, const QString &title, const QByteArray &url);
    QByteArray hexResult();

private:
    void addTitle(const QString &title);
    QCryptographicHash m_hash{QCryptographicHash::Md5};
};
} // namespace OvImport

#endif
