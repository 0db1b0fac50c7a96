// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVREPLACINGFILE_P_H
#define OVREPLACINGFILE_P_H

#include <QCoreApplication>
#include <QFileDevice>
#include <QString>

#include <sys/types.h>

/// A new version of one file, written aside and put in its place complete or
/// not at all.
///
/// The text goes into an unnamed temporary file in the target's folder (the
/// target of a symbolic link, so the link stays), which gets a name only once
/// it is complete and synced: a kill at any moment leaves nothing behind.
/// Where the file system has no unnamed files, a temporary named after the
/// target plus "." and six letters stands in. commit() links the temporary,
/// renames it over the target and syncs the folder, so that a power cut keeps
/// either the old text or the new one under the name.
///
/// The target must be a regular file or missing: a folder, a named pipe or a
/// device is refused before anything opens it. The new file gets the target's
/// permission bits, and its owner and group where the process may give them.
///
/// Every failure leaves the target as it was (except a failing sync of the
/// folder, after which the new text is in place but may not survive a power
/// cut) and sets error() and errorString(), the system's reason.
class OvReplacingFile
{
    Q_DECLARE_TR_FUNCTIONS(OvReplacingFile)

public:
    /// Prepares to replace @p fileName; nothing is opened yet.
    explicit OvReplacingFile(const QString &fileName);
    /// Cancels what was not committed.
    ~OvReplacingFile();
    Q_DISABLE_COPY(OvReplacingFile)

    /// The permission bits the new file gets instead of the target's (or,
    /// without a target, what the umask leaves). Set before open().
    void setPermissions(mode_t mode) { m_newMode = mode; }
    /// Whether commit() syncs the file and its folder (the default). A cache
    /// that may come back old or empty after a power cut needs neither.
    void setDurable(bool durable) { m_durable = durable; }

    /// With @p name (a file in the target's folder) set, commit() keeps the
    /// file it replaces under that name, in place of what was there, in the
    /// same step: the old text is swapped out as the new one goes in, so a
    /// commit that fails leaves both files as they were, and one that
    /// succeeds has replaced both. Set before commit().
    void setBackupName(const QString &name);

    /// Opens the temporary. False when the target is not a regular file, is
    /// not writable, or its folder refuses a new file.
    bool open();
    bool isOpen() const { return m_fd >= 0; }

    /// Appends @p size bytes of @p data; a short count of a filling disk is
    /// continued until the system gives its reason.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &data) { return write(data.constData(), data.size()); }

    /// Flushes what was written to the disk. commit() does it when nothing
    /// was written since the last call.
    bool sync();
    /// Puts the new text in place of the target, then closes.
    bool commit();
    /// Drops the new text; the target stays as it was.
    void cancel();

    /// Why a node of @p mode cannot be replaced, nor read as a file; empty
    /// for a regular file.
    static QString kindReason(mode_t mode);

    /// The file that is replaced: the name given, or the target of its links.
    QString targetName() const { return m_target; }
    /// Whether the target existed when open() was called.
    bool targetExisted() const { return m_existed; }
    /// The permission bits of the new file, those of the target when it
    /// existed. Valid once open.
    mode_t permissions() const { return m_mode; }
    /// The descriptor of the temporary, for the caller's own writes; -1 when
    /// not open.
    int handle() const { return m_fd; }

    QFileDevice::FileError error() const { return m_error; }
    QString errorString() const { return m_errorString; }

private:
    bool fail(QFileDevice::FileError error, int systemError);
    bool fail(QFileDevice::FileError error, const QString &reason);
    bool openNamedTemporary(mode_t mode);
    bool linkTemporary();
    bool replaceTarget();
    void removeTemporaryName();
    void closeAll();

    QString m_target;
    QByteArray m_folder; // encoded, of the target
    QByteArray m_baseName; // encoded, of the target within m_folder
    QByteArray m_temporaryName; // encoded, within m_folder; empty while unnamed
    QByteArray m_backupName; // encoded, within m_folder; empty for none
    int m_fd = -1;
    int m_folderFd = -1;
    mode_t m_mode = 0600;
    mode_t m_newMode = mode_t(-1);
    bool m_durable = true;
    bool m_existed = false;
    bool m_synced = false;
    QFileDevice::FileError m_error = QFileDevice::NoError;
    QString m_errorString;
};

#endif
