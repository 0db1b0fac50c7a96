// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKMANAGER_H
#define OVBOOKMARKMANAGER_H

#include "ovbookmarks_export.h"

#include "ovbookmark.h"
#include "ovbookmarkgroup.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomDocumentFragment>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class OvBookmarkManagerPrivate;

/// Owns one bookmarks file and the document that holds it in memory.
///
/// The file is loaded on construction (or a default document is used when it
/// is missing) and watched afterwards: when another process changes it, the
/// document is reloaded and changed("") is emitted. Code that edits the
/// document calls emitChanged() with the folder it changed, which saves the
/// file and then announces the change. Create one manager per file.
///
/// A file that exists but does not load cleanly is copied to a new file named
/// after it with the suffix ".unreadable-<UTC time>" before the first save
/// replaces it, and does not replace the backup. Such a file is:
/// - not well-formed: what was read before the error is loaded;
/// - refused unread, leaving an empty collection: larger than 128 MiB (checked
///   before and while reading), nested more than 1000 levels deep, an element
///   with more than 100 attributes, or entity declarations;
/// - not valid UTF-8: loaded with U+FFFD in place of each invalid sequence,
///   and the byte offset of the first one logged. One bad byte costs one
///   character, not the collection.
/// Each case is logged with the file's name and the reason.
///
/// A file that exists but cannot be opened at all is not replaced unless
/// setOverwriteUnreadable() allows it. Only regular files are read and saved
/// (through a symbolic link, too): a folder, named pipe or device at the path
/// is left alone. The side files (toolbar cache, backup, kept copies) get the
/// permission bits of the collection file.
class OVBOOKMARKS_EXPORT OvBookmarkManager : public QObject
{
    Q_OBJECT
public:
    /// Loads @p bookmarksFile and starts watching it. Nothing is written until
    /// the first save, also when the file does not exist.
    explicit OvBookmarkManager(const QString &bookmarksFile, QObject *parent = nullptr);

    /// How a manager keeps other programs' saves of its file from falling
    /// between its own load and save.
    enum class LockMode {
        /// The file's folder is locked for each save's check and rename,
        /// waiting up to five seconds for another holder. A newer version of
        /// another program's is kept aside (outsideVersionKept()). For
        /// programs that stay open and reload.
        LockAtSave,
        /// The folder is locked before the file is loaded and stays locked
        /// until the manager is destroyed, waiting for another holder as long
        /// as it takes: no other manager can save in between, so this one's
        /// changes reach the file. For short jobs such as a command line's.
        /// Every other manager of the file waits for it to go, a second
        /// HoldLock manager of the same folder in the same process too: for
        /// ever.
        HoldLock,
    };
    /// As the constructor above, in @p mode. With HoldLock, holdsLock() says
    /// whether the lock could be taken (a folder that cannot be opened
    /// cannot be locked; the file is loaded all the same).
    OvBookmarkManager(const QString &bookmarksFile, LockMode mode, QObject *parent = nullptr);
    ~OvBookmarkManager() override;

    /// Whether this manager holds its folder's lock from load to destruction
    /// (LockMode::HoldLock).
    bool holdsLock() const;

    /// Writes the document to @p filename atomically, after a backup copy of
    /// the previous file; with @p toolbarCache also writes (or removes) the
    /// side file holding the toolbar folder. Does not change path().
    /// Returns false and logs when the file could not be written, or when the
    /// document could not be read back from what would be written; the
    /// previous file is left untouched then. The first failure of the process
    /// is also reported through error(). Also fails when @p filename is not a
    /// regular file, or when it is this manager's file and could not be read
    /// when it was loaded (see setOverwriteUnreadable()).
    /// A successful save removes the temporary files that an interrupted save
    /// of the same names left behind.
    bool saveAs(const QString &filename, bool toolbarCache = true) const;
    /// saveAs() to path().
    bool save(bool toolbarCache = true) const;

    /// Records a visit on every bookmark whose "href" text is exactly @p url.
    /// Returns whether there was one. Neither saves nor emits changed().
    /// Visits not yet saved survive a reload of an outside change: they are
    /// recorded again on the reloaded bookmarks of that URL.
    bool updateAccessMetadata(const QString &url);

    /// Whether a save may replace a file that existed but could not be read
    /// when it was loaded (for instance for lack of permission). Off by
    /// default: the document in memory then is not the file's contents, and the
    /// file would be lost without a backup. Turn it on when the user chose to
    /// start over. Reloads keep the setting.
    void setOverwriteUnreadable(bool overwrite);
    bool overwriteUnreadable() const;

    /// Every bookmark filed under @p url, in document order; empty when the
    /// page is not bookmarked. A lookup in an index of all locations, which is
    /// built on the first query after a load or an emitChanged() and then kept
    /// until the next one, so asking often (say, once per page shown) is cheap.
    /// The location matches as written, or in its fully encoded form.
    QList<OvBookmark> bookmarksForUrl(const QUrl &url) const;

    /// The path given to the constructor.
    QString path() const;

    /// Where the last save of path() kept another program's version that
    /// this manager had not loaded, or empty when it kept none; see
    /// outsideVersionKept().
    QString outsideCopy() const;

    /// How many kept copies of each kind stay beside the file: the newest;
    /// an older one goes when a new one is made.
    static constexpr int kKeptCopiesPerKind = 10;

    /// The backup or a copy kept beside the file.
    struct KeptCopy {
        enum class Kind {
            Backup, ///< FILE.bak, the file before the last save
            Outside, ///< FILE.outside-&lt;UTC time&gt;, another program's version a save would have replaced unread
            Unreadable, ///< FILE.unreadable-&lt;UTC time&gt;, a file that did not load cleanly
            Replaced, ///< FILE.replaced-&lt;UTC time&gt;, the file a restore() replaced
        };
        QString fileName; ///< absolute
        Kind kind = Kind::Backup;
        QDateTime modified; ///< UTC
        qint64 size = 0;
    };
    /// The backup first, when there is one, then the kept copies, newest first.
    QList<KeptCopy> keptCopies() const;

    /// Makes the backup or kept copy @p fileName (one of keptCopies()) the
    /// collection: the file as it is now is kept as FILE.replaced-&lt;UTC time&gt;
    /// and the copy's contents are loaded and saved, all or nothing. Returns
    /// false with @p errorMessage set, and nothing changed, when @p fileName
    /// is no copy of this file, does not load cleanly or the save fails.
    /// Emits changed("") when it succeeded.
    bool restore(const QString &fileName, QString *errorMessage = nullptr);

    /// What the last load found at path(), and whether a file is there now.
    enum class FileState {
        Loaded, ///< read (an empty file counts as an empty collection)
        Missing, ///< no file yet; the first save makes it
        Damaged, ///< not fully readable XML; kept aside on the first save
        Unreadable, ///< could not be opened or is no regular file; not replaced
    };
    FileState fileState() const;
    /// Why the file was not read, or not all of it (Damaged, Unreadable),
    /// translated and naming the place in the file where there is one; empty
    /// when it loaded or is missing. A file read with U+FFFD for invalid
    /// UTF-8 counts as loaded here: nothing else of it was lost.
    QString loadErrorString() const;

    /// The user's default collection, shared by the programs that have no
    /// file named: "bookmarks.xml" in the folder "ovbookmarks" of the generic
    /// data location, $XDG_DATA_HOME/ovbookmarks/bookmarks.xml (by default
    /// ~/.local/share/ovbookmarks/bookmarks.xml). The file and its folder may
    /// not exist yet; the first save makes them.
    static QString defaultFile();

    /// The root folder of the document.
    OvBookmarkGroup root() const;

    /// The folder marked as the toolbar. When none is marked, the root folder
    /// is marked (in memory) and returned.
    OvBookmarkGroup toolbar();

    /// The node at @p address ("/1/2" style; "+" also separates), or a null
    /// bookmark when there is none. In about constant time for the
    /// library's own edits; after a direct DOM edit not yet announced
    /// (notifyEdited(), emitChanged()) the answer may be stale.
    OvBookmark findByAddress(const QString &address) const;

    /// The folder or bookmark whose id() is @p id, or a null bookmark; in
    /// constant time. Code that must find an entry again later (undo, a
    /// command line, sync) keeps its id, not its address: addresses shift
    /// with every edit before them.
    OvBookmark findById(const QString &id) const;

    /// Whether insertTree() saves and announces what it inserted.
    enum class InsertMode {
        SaveAndAnnounce, ///< as emitChanged() does: one save for all of it
        InsertOnly, ///< for a caller that records the change first, such as an editor's undo step
    };

    /// Appends the entries of @p tree, a fragment of this manager's document
    /// (OvBookmarkImporter::takeTree() builds one), to @p folder, all of them
    /// or none: each keeps its id while no entry of the collection has it and
    /// gets a new one otherwise, and a toolbar folder among them stays
    /// unmarked when the collection has one. Returns the entries appended; an
    /// empty list, with @p errorMessage set and nothing changed, when @p
    /// folder is no folder of this collection, @p tree is empty or the result
    /// would nest deeper than a collection can hold.
    QList<OvBookmark> insertTree(const OvBookmarkGroup &folder, const QDomDocumentFragment &tree,
                                 QString *errorMessage = nullptr, InsertMode mode = InsertMode::SaveAndAnnounce);

    /// Gives every folder and bookmark that has no id, or one an earlier
    /// entry has, a new id now, in memory; every save does the same before it
    /// writes. For programs that name entries by id before the first save,
    /// such as an editor's undo steps.
    void assignIds();

    /// Tells the manager that its document was edited directly through the
    /// DOM, not through OvBookmark and OvBookmarkGroup, without saving yet
    /// (emitChanged() saves and does the same). Until then addresses and
    /// lookups by id may not see that edit.
    void notifyEdited();

    /// emitChanged(root()).
    void emitChanged();
    /// Saves the file, then emits changed() with @p group's address.
    void emitChanged(const OvBookmarkGroup &group);

    /// The document itself (a shared handle).
    QDomDocument internalDocument() const;

Q_SIGNALS:
    /// Something inside the folder at @p groupAddress changed; "" names the
    /// whole collection, which is also what a reload announces.
    void changed(const QString &groupAddress);
    /// The first failed save of the process, with a message for the user.
    void error(const QString &errorMessage);
    /// A save of path() found a version of another program's that this
    /// manager had not loaded, and kept it as @p copyName before replacing it.
    void outsideVersionKept(const QString &copyName);

private Q_SLOTS:
    void slotFileChanged(const QString &path);

private:
    void load();
    void parse();
    void reapplyPendingVisits();

    Q_DISABLE_COPY(OvBookmarkManager)
    std::unique_ptr<OvBookmarkManagerPrivate> const d;
};

#endif
