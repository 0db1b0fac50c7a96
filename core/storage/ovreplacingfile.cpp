// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovreplacingfile_p.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// A rename would put a plain file where a pipe or a device was.
QString OvReplacingFile::kindReason(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return OvReplacingFile::tr("it is a folder, not a file", "@info reason of a failed save");
    if (S_ISFIFO(mode))
        return OvReplacingFile::tr("it is a named pipe, not a file", "@info reason of a failed save");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return OvReplacingFile::tr("it is a device, not a file", "@info reason of a failed save");
    return OvReplacingFile::tr("it is not a regular file", "@info reason of a failed save");
}

namespace
{

// @p baseName plus "." and six letters that never read as a word, so that a
// later save takes it for a temporary a kill left behind.
QByteArray temporaryName(const QByteArray &baseName)
{
    QByteArray name = baseName + '.';
    for (int i = 0; i < 6; ++i) {
        // Lower case, then upper case: neither one case nor a capitalised word.
        const bool upper = i == 1 || (i > 1 && QRandomGenerator::global()->bounded(2));
        name += char((upper ? 'A' : 'a') + QRandomGenerator::global()->bounded(26));
    }
    return name;
}

QByteArray procName(int fd)
{
    char name[40];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
    return QByteArray(name);
}

// An unnamed file gets its name through /proc; without /proc it never would.
bool canBeNamed(int fd)
{
    struct stat info;
    return ::stat(procName(fd).constData(), &info) == 0;
}
} // namespace

OvReplacingFile::OvReplacingFile(const QString &fileName)
{
    QFileInfo target(fileName);
    for (int depth = 0; depth < 40 && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    // A loop of links stays as given; open() then fails with the system's reason.
    m_target = target.isSymLink() ? fileName : target.filePath();
    const QFileInfo resolved(m_target);
    m_folder = QFile::encodeName(resolved.absolutePath());
    m_baseName = QFile::encodeName(resolved.fileName());
}

OvReplacingFile::~OvReplacingFile()
{
    cancel();
}

bool OvReplacingFile::open()
{
    cancel();
    m_error = QFileDevice::NoError;
    m_errorString.clear();
    m_synced = false;
    m_existed = false;

    // Only looked at, never opened: opening a pipe would block, a device
    // could act on it.
    const QByteArray target = QFile::encodeName(m_target);
    struct stat existing;
    if (::stat(target.constData(), &existing) == 0) {
        const QString kind = OvReplacingFile::kindReason(existing.st_mode);
        if (!kind.isEmpty())
            return fail(QFileDevice::OpenError, kind);
        // A rename would replace a read-only file, as the folder allows it.
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
            if (errno != EACCES && errno != EROFS)
                return fail(QFileDevice::OpenError, errno);
            return fail(QFileDevice::OpenError, tr("the file is not writable", "@info reason of a failed save"));
        }
        m_existed = true;
    } else if (errno != ENOENT) {
        return fail(QFileDevice::OpenError, errno);
    }
    if (m_baseName.isEmpty())
        return fail(QFileDevice::OpenError, OvReplacingFile::kindReason(S_IFDIR));

    m_folderFd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        return fail(QFileDevice::OpenError, errno);

    // A new file gets what the umask leaves; one that replaces another starts
    // private and gets that one's bits before the first byte.
    const mode_t createMode = m_existed || m_newMode != mode_t(-1) ? 0600 : 0666;
    m_fd = ::openat(m_folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
    if (m_fd >= 0 && !canBeNamed(m_fd)) {
        ::close(m_fd);
        m_fd = -1;
        errno = EOPNOTSUPP;
    }
    if (m_fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            const int error = errno;
            closeAll();
            return fail(QFileDevice::OpenError, error);
        }
        if (!openNamedTemporary(createMode))
            return false;
    }

    // Held for as long as the file is open: a later save removes a temporary
    // that a killed process gave a name, and leaves one whose save goes on.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    if (m_existed && m_newMode == mode_t(-1)) {
        // Owner first: a change of owner clears the set-id bits that fchmod sets.
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            if (::fchown(m_fd, existing.st_uid, existing.st_gid) != 0 && errno == EPERM)
                ::fchown(m_fd, uid_t(-1), existing.st_gid);
        }
        if (::fchmod(m_fd, existing.st_mode & 07777) != 0) {
            const int error = errno;
            cancel();
            return fail(QFileDevice::PermissionsError, error);
        }
        m_mode = existing.st_mode & 07777;
    } else if (m_newMode != mode_t(-1)) {
        if (::fchmod(m_fd, m_newMode) != 0) {
            const int error = errno;
            cancel();
            return fail(QFileDevice::PermissionsError, error);
        }
        m_mode = m_newMode;
    } else {
        struct stat created;
        m_mode = ::fstat(m_fd, &created) == 0 ? created.st_mode & 07777 : 0600;
    }
    return true;
}

bool OvReplacingFile::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return fail(QFileDevice::WriteError, EBADF);
    if (m_error != QFileDevice::NoError)
        return false;
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(errno == ENOSPC ? QFileDevice::ResourceError : QFileDevice::WriteError, errno);
        if (written == 0)
            return fail(QFileDevice::WriteError, EIO);
        data += written;
        size -= written;
        m_synced = false;
    }
    return true;
}

bool OvReplacingFile::sync()
{
    if (m_fd < 0)
        return fail(QFileDevice::WriteError, EBADF);
    if (m_error != QFileDevice::NoError)
        return false;
    // On a failing disk, a failing sync is the only sign that the data did not
    // arrive. Some file systems cannot sync at all.
    if (::fdatasync(m_fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fail(QFileDevice::WriteError, errno);
    m_synced = true;
    return true;
}

bool OvReplacingFile::commit()
{
    if (m_fd < 0)
        return fail(QFileDevice::WriteError, EBADF);
    // A failed write leaves a file that must never take the target's place.
    if (m_error != QFileDevice::NoError || (m_durable && !m_synced && !sync())) {
        cancel();
        return false;
    }
    // The target may have been replaced by something else since open().
    struct stat now;
    if (::fstatat(m_folderFd, m_baseName.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(now.st_mode)
        && !S_ISLNK(now.st_mode)) {
        cancel();
        return fail(QFileDevice::RenameError, OvReplacingFile::kindReason(now.st_mode));
    }
    // An existing name cannot be the target of a link: link to a fresh name,
    // then rename that over the target.
    if (m_temporaryName.isEmpty() && !linkTemporary()) {
        cancel();
        return false;
    }
    // Open, and so locked, until it has its place.
    if (!replaceTarget()) {
        const int error = errno;
        cancel();
        return fail(QFileDevice::RenameError, error);
    }
    m_temporaryName.clear();
    // On some file systems close() is where a failed write shows. The text
    // is in place by now, but the caller learns that it may not be whole.
    const bool closed = ::close(m_fd) == 0 || !m_durable;
    const int closeError = errno;
    m_fd = -1;
    if (!closed) {
        closeAll();
        return fail(QFileDevice::WriteError, closeError);
    }
    // Without it a power cut may bring back the old name's content, or none.
    const bool folderSynced = !m_durable || ::fsync(m_folderFd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int error = errno;
    closeAll();
    if (!folderSynced)
        return fail(QFileDevice::WriteError, error);
    return true;
}

void OvReplacingFile::setBackupName(const QString &name)
{
    m_backupName = QFile::encodeName(QFileInfo(name).fileName());
}

// The named temporary takes the target's place. With a backup, the two are
// swapped in one step, so the old text is never without a name, and then the
// old text takes the backup's place.
bool OvReplacingFile::replaceTarget()
{
    const char *temporary = m_temporaryName.constData();
    if (!m_backupName.isEmpty()) {
        if (::renameat2(m_folderFd, temporary, m_folderFd, m_baseName.constData(), RENAME_EXCHANGE) == 0) {
            if (::renameat(m_folderFd, temporary, m_folderFd, m_backupName.constData()) != 0)
                ::unlinkat(m_folderFd, temporary, 0); // the new text is in place; only the backup is not
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOENT)
            return false;
        // No swapping on this file system: the old text gets the backup's
        // name through a link of its own first.
        if (errno != ENOENT) {
            for (int attempt = 0; attempt < 10; ++attempt) {
                const QByteArray link = temporaryName(m_backupName);
                if (::linkat(m_folderFd, m_baseName.constData(), m_folderFd, link.constData(), 0) == 0) {
                    if (::renameat(m_folderFd, link.constData(), m_folderFd, m_backupName.constData()) != 0)
                        ::unlinkat(m_folderFd, link.constData(), 0);
                    break;
                }
                if (errno != EEXIST)
                    break;
            }
        }
    }
    return ::renameat(m_folderFd, temporary, m_folderFd, m_baseName.constData()) == 0;
}

void OvReplacingFile::cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    removeTemporaryName();
    closeAll();
}

bool OvReplacingFile::fail(QFileDevice::FileError error, int systemError)
{
    return fail(error, qt_error_string(systemError));
}

bool OvReplacingFile::fail(QFileDevice::FileError error, const QString &reason)
{
    m_error = error;
    m_errorString = reason;
    return false;
}

bool OvReplacingFile::openNamedTemporary(mode_t mode)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QByteArray name = temporaryName(m_baseName);
        m_fd = ::openat(m_folderFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_temporaryName = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    closeAll();
    return fail(QFileDevice::OpenError, error);
}

bool OvReplacingFile::linkTemporary()
{
    const QByteArray source = procName(m_fd);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QByteArray name = temporaryName(m_baseName);
        if (::linkat(AT_FDCWD, source.constData(), m_folderFd, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporaryName = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return fail(QFileDevice::RenameError, errno);
}

void OvReplacingFile::removeTemporaryName()
{
    if (!m_temporaryName.isEmpty() && m_folderFd >= 0)
        ::unlinkat(m_folderFd, m_temporaryName.constData(), 0);
    m_temporaryName.clear();
}

void OvReplacingFile::closeAll()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
}
