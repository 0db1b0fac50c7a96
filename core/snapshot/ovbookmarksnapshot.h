// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKSNAPSHOT_H
#define OVBOOKMARKSNAPSHOT_H

#include "ovbookmarks_export.h"

#include <QList>
#include <QSharedDataPointer>
#include <QString>

class OvBookmarkManager;
class OvBookmarkSnapshotPrivate;
class QByteArray;
class QDomDocument;

/// A read-only copy of a whole collection: every folder, bookmark and
/// separator with its fields, in one flat array in document order, for code
/// that only reads (command-line tools, searches, comparisons). It is read
/// straight from the file without building a DOM, with the same limits,
/// repairs and reasons as OvBookmarkManager's load, and may be made and used
/// on any thread. Copies share the data; nothing in it ever changes.
///
/// Entries are named by their index: 0 is the root (whatever the root
/// element is called, see rootTag()), a folder's entries follow it, and
/// end() is the index just after its last descendant.
class OVBOOKMARKS_EXPORT OvBookmarkSnapshot
{
public:
    enum class Type : quint8 {
        Folder, ///< a folder, or the root
        Bookmark,
        Separator,
    };

    enum class Status {
        Ok, ///< read, maybe with invalid UTF-8 repaired (see invalidUtf8Offset())
        Missing, ///< there is no file; the snapshot is an empty collection
        Unreadable, ///< the file could not be opened, or is no regular file
        Refused, ///< not read: too large, nested too deeply, too many attributes or entities declared
        NotWellFormed, ///< read up to an error; the snapshot holds what came before it
    };

    /// An empty collection: the root folder alone.
    OvBookmarkSnapshot();
    OvBookmarkSnapshot(const OvBookmarkSnapshot &other);
    OvBookmarkSnapshot &operator=(const OvBookmarkSnapshot &other);
    ~OvBookmarkSnapshot();

    /// Reads the collection file @p path.
    static OvBookmarkSnapshot fromFile(const QString &path);
    /// Reads a collection from the bytes of its file.
    static OvBookmarkSnapshot fromData(const QByteArray &data);
    /// A snapshot of @p document as it is now. QDom is not thread-safe: call
    /// it on the thread that owns the document (for a manager's, the GUI
    /// thread), and read large collections from their file instead.
    static OvBookmarkSnapshot fromDocument(const QDomDocument &document);
    /// fromDocument() of the manager's document.
    static OvBookmarkSnapshot fromManager(const OvBookmarkManager &manager);

    Status status() const;
    /// Why the collection was not read, or read only in part, in the words of
    /// OvBookmarkManager::loadErrorString(); empty when it was read.
    QString errorString() const;
    /// The byte offset of the first invalid UTF-8 sequence, or -1.
    qsizetype invalidUtf8Offset() const;
    /// The name of the root element ("xbel" for a collection).
    QString rootTag() const;

    /// How many entries there are, the root included.
    int size() const;
    /// How many bookmarks there are.
    int bookmarkCount() const;

    Type type(int index) const;
    bool isFolder(int index) const { return type(index) == Type::Folder; }
    bool isBookmark(int index) const { return type(index) == Type::Bookmark; }
    bool isSeparator(int index) const { return type(index) == Type::Separator; }
    /// The index of the folder holding the entry; -1 for the root.
    int parent(int index) const;
    /// The position among its folder's entries.
    int position(int index) const;
    /// The index just after the entry's last descendant.
    int end(int index) const;
    /// How many folders lie between the entry and the root (0 for the root's entries).
    int depth(int index) const;
    /// The entry's address, as OvBookmark::address() gives it.
    QString address(int index) const;

    QString id(int index) const;
    /// The title as OvBookmark::fullText() reads it; empty for separators.
    QString title(int index) const;
    /// The location as stored in the file.
    QString url(int index) const;
    QString comment(int index) const;
    /// The "added", "modified" and "visited" times as stored.
    QString added(int index) const;
    QString modified(int index) const;
    QString visited(int index) const;
    /// The comma-separated tags and the keyword of the entry's metadata.
    QString tags(int index) const;
    QString keyword(int index) const;
    /// The icon name stored with the entry (no default of its kind).
    QString icon(int index) const;
    /// The URL of the site icon stored with the entry (its icon element's href).
    QString iconUrl(int index) const;
    /// When the libraries recorded the entry added and last visited, in its
    /// metadata, as stored (seconds since the epoch), beside the XBEL
    /// attributes of added() and visited().
    QString timeAdded(int index) const;
    QString timeVisited(int index) const;
    /// Whether the folder is the toolbar folder.
    bool isToolbar(int index) const;

    /// The entry with the id @p id, or -1.
    int indexOfId(const QString &id) const;
    /// The bookmarks with the location @p url, in document order.
    QList<int> indexesOfUrl(const QString &url) const;

private:
    QSharedDataPointer<OvBookmarkSnapshotPrivate> d;
};

Q_DECLARE_TYPEINFO(OvBookmarkSnapshot, Q_RELOCATABLE_TYPE);

#endif
