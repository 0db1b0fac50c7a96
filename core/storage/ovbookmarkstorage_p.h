// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKSTORAGE_P_H
#define OVBOOKMARKSTORAGE_P_H

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <sys/types.h>

class OvReplacingFile;

// What the file on disk looked like when it was last loaded or saved here.
// Another writer's save changes at least one of these.
struct OvFileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;

    static OvFileStamp ofPath(const QString &path);
    static OvFileStamp ofHandle(int fd);

    friend bool operator==(const OvFileStamp &a, const OvFileStamp &b)
    {
        return a.exists == b.exists && a.size == b.size && a.modifiedNs == b.modifiedNs && a.inode == b.inode
            && a.device == b.device;
    }
    friend bool operator!=(const OvFileStamp &a, const OvFileStamp &b) { return !(a == b); }
};

// The one place that writes a collection's files: the collection itself, its
// backup, its toolbar cache and the copies kept aside. A save is a row of
// steps, one function each: keep an unreadable file aside, write the text
// into an unnamed temporary and sync it, write the toolbar cache, arrange the
// backup, lock the folder, keep another program's newer version aside, and
// commit, which puts the new text in place and the old one in the backup's
// in one step. Any failing step leaves the file and its backup as they were.
//
// The manager owns the document and tells the storage what it loaded; the
// storage remembers what is on disk.
class OvBookmarkStorage
{
    Q_DECLARE_TR_FUNCTIONS(OvBookmarkStorage)

public:
    explicit OvBookmarkStorage(const QString &path);
    ~OvBookmarkStorage();
    Q_DISABLE_COPY(OvBookmarkStorage)

    /// How many copies of each kind (".outside-", ".unreadable-",
    /// ".replaced-") are kept: the newest ones, the older go at the next copy.
    static constexpr int kKeptCopies = 10;

    struct Outcome {
        bool saved = false;
        QString reason; ///< translated, why it failed
        int code = 0; ///< a QFileDevice::FileError
        QString outsideCopy; ///< where another program's unread version was kept, if it was
    };

    /// Writes @p document to @p fileName, the collection's file or another
    /// one, with the toolbar cache beside it when @p toolbarCache is set.
    Outcome save(const QDomDocument &document, const QString &fileName, bool toolbarCache);

    /// Takes the lock on the file's folder (the nearest one that exists),
    /// waiting as long as another holder keeps it, and holds it until this
    /// storage is destroyed; saves then run under it. False with the reason
    /// when the folder cannot be opened or locked.
    bool holdFolderLock(QString *reason);
    bool holdsFolderLock() const { return m_heldLock >= 0; }

    /// Copies the file as it is now to a new ".replaced-<UTC time>" copy,
    /// before a restore replaces it. True when there is no file.
    bool keepCurrent(QString *copyName, QString *reason);

    struct KeptCopy {
        enum Kind { Backup, Outside, Unreadable, Replaced };
        QString fileName;
        Kind kind = Backup;
        QDateTime modified;
        qint64 size = 0;
    };
    /// The backup and the kept copies beside the file, the backup first and
    /// then the newest copy first.
    QList<KeptCopy> keptCopies() const;

    // What the manager's last load found; the save acts on it.
    const QString path;
    // The bytes of a file that did not load cleanly: copied aside before the
    // first save over that file. Null with keepUnreadContents: copy the file.
    QByteArray unreadContents;
    bool keepUnreadContents = false;
    // The file on disk is the one last loaded without a fault, or our own
    // last save: only such a file may replace the backup.
    bool fileLoadedCleanly = true;
    // The file was there but could not be opened: a save would replace it
    // with nothing to go back to, unless the application asks.
    bool fileUnreadable = false;
    bool overwriteUnreadable = false;
    OvFileStamp diskStamp;

private:
    bool writeDocument(OvReplacingFile &file, const QDomDocument &document, const QDomElement &toolbar,
                       QByteArray *toolbarBytes, Outcome &outcome) const;
    bool keepUnreadable(mode_t mode, Outcome &outcome);
    void writeToolbarCache(const QString &cacheName, const QByteArray &bytes, mode_t mode);
    void arrangeBackup(OvReplacingFile &file, const QString &fileName, bool ownFile) const;
    bool keepOutsideChange(mode_t mode, Outcome &outcome) const;
    void removeStaleTemporaries(const QString &fileName);

    int m_heldLock = -1;
    // What the last save wrote to the toolbar cache, so that an unchanged
    // toolbar costs no new file.
    QString m_cacheName;
    QByteArray m_cacheBytes;
    // Which file's save last cleared what a kill left behind, and when: only
    // what is at least a minute old goes, so looking again sooner finds little.
    QString m_temporariesClearedFor;
    QElapsedTimer m_temporariesClearedAt;
};

#endif
