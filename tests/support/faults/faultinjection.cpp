// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "faultinjection.h"

#include <QByteArray>
#include <QDir>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Written only while no file operation runs (between test steps), read by
// every intercepted call.
struct State {
    // Checked first by each intercepted call; the plain fields below are read after it has been
    // seen true.
    std::atomic<bool> armed{false};
    OvTest::Faults::Call call = OvTest::Faults::Call::Write;
    int error = 0;
    QByteArray folder; // absolute; a folder has a trailing slash
    // What is left of the write budget, shared by all matching files and lowered by write().
    std::atomic<qint64> bytesLeft{0};
    std::atomic<int> failures{0};
};

State &state()
{
    // Constructed on first use, because an intercepted call may come from another global's
    // constructor, before a global in this place would have been set up.
    static State s;
    return s;
}

template<typename Function>
Function next(const char *name)
{
    // RTLD_NEXT finds the definition after this one in the search order, normally the C library's.
    // Calling the function by its plain name would land in the replacement again and recurse.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A plain comparison of leading bytes: with "/tmp/x/" armed, "/tmp/x/a" and "/tmp/x/sub/b" match,
// while "/tmp/xy/a" and "/tmp/x" do not. Symbolic links are not resolved here, but the names read
// from /proc are, so descriptor checks need the folder armed under its resolved name.
bool inFolder(const char *path)
{
    const QByteArray &folder = state().folder;
    return path && std::strncmp(path, folder.constData(), size_t(folder.size())) == 0;
}

// The absolute name of @p path as openat() and faccessat() take it.
QByteArray absoluteName(int dirFd, const char *path)
{
    // An absolute name makes the system ignore dirFd, so it is taken as it stands. A null path
    // becomes an empty array.
    if (!path || path[0] == '/')
        return QByteArray(path);
    QByteArray base;
    if (dirFd == AT_FDCWD) {
        char cwd[PATH_MAX + 1];
        // When the base cannot be found, here or below, the relative name is returned; it does not
        // match an absolute prefix, so the call goes through.
        if (!getcwd(cwd, sizeof cwd))
            return QByteArray(path);
        base = cwd;
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
        char target[PATH_MAX + 1];
        const ssize_t length = readlink(link, target, PATH_MAX);
        if (length <= 0)
            return QByteArray(path);
        // readlink() adds no terminator, so the length has to be given.
        base = QByteArray(target, int(length));
    }
    return base + '/' + path;
}

// An open file is matched by the name the kernel gives it, which for an
// unnamed temporary file is "<folder>/#<inode> (deleted)": still in the folder.
bool fdInFolder(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX + 1];
    const ssize_t length = readlink(link, target, PATH_MAX);
    if (length <= 0)
        return false;
    // The buffer has one byte more than readlink() may fill, which leaves room for this terminator
    // even at full length.
    target[length] = '\0';
    return inFolder(target);
}

// One kind of call is armed at a time. Reading armed before call pairs with armNames(), which sets
// armed last.
bool hits(OvTest::Faults::Call call)
{
    return state().armed.load() && state().call == call;
}

// Renames onto a name in the folder: all of them for Rename, which covers the
// link of a temporary too, and for Replace, which does not.
bool renames(int toDir, const char *to)
{
    // The target name decides: moving a file out of the folder to another place goes through.
    return (hits(OvTest::Faults::Call::Rename) || hits(OvTest::Faults::Call::Replace))
        && inFolder(absoluteName(toDir, to).constData());
}

// Whether @p fd is the folder armed with arm() itself.
bool isFolder(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX + 1];
    const ssize_t length = readlink(link, target, PATH_MAX);
    if (length <= 0)
        return false;
    // The kernel names a folder without a trailing slash, so "/tmp/x" gets one before it is
    // compared with "/tmp/x/". A prefix from armNames() that does not end in a slash therefore
    // matches no folder.
    return state().folder == QByteArray(target, int(length)) + '/';
}

bool opens(int dirFd, const char *path, int flags)
{
    // Spares every open the name lookup below while nothing is armed.
    if (!state().armed.load())
        return false;
    const QByteArray name = absoluteName(dirFd, path);
    if (hits(OvTest::Faults::Call::Open))
        return inFolder(name.constData());
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared; a simple bit test
    // would also catch opening a folder for listing. The path given with it is the folder, hence
    // the added slash: "/tmp/x" is tested as "/tmp/x/".
    if (hits(OvTest::Faults::Call::Unnamed))
        return (flags & O_TMPFILE) == O_TMPFILE && inFolder(QByteArray(name + '/').constData());
    if (!hits(OvTest::Faults::Call::Create))
        return false;
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return inFolder(QByteArray(name + '/').constData());
    // O_CREAT on an existing name makes no file and must go through, so the name is looked up
    // first. lstat() does not follow links, which makes a dangling link count as existing.
    struct stat info;
    return (flags & O_CREAT) && inFolder(name.constData()) && ::lstat(name.constData(), &info) != 0;
}

// Stands in for the real call, which is not made, so a failed rename or open leaves the disk as it
// was. Callers return its -1 directly, keeping errno as set here.
int fail()
{
    ++state().failures;
    errno = state().error;
    return -1;
}
} // namespace

namespace OvTest::Faults
{
void arm(const QString &folder, Call call, int error, qint64 bytesAllowed)
{
    // absolutePath() drops a trailing slash, so "/tmp/x" and "/tmp/x/" both end up as "/tmp/x/".
    // The slash keeps neighbours such as "/tmp/xy" out.
    armNames(QDir(folder).absolutePath() + QLatin1Char('/'), call, error, bytesAllowed);
}

void armNames(const QString &prefix, Call call, int error, qint64 bytesAllowed)
{
    State &s = state();
    // Disarmed while the fields change and armed again last, so that a call which sees armed set
    // also sees the new settings.
    s.armed = false;
    // The intercepted calls receive names as bytes in the file system's encoding, so the prefix is
    // kept in that form.
    s.folder = QFile::encodeName(prefix);
    s.call = call;
    s.error = error;
    s.bytesLeft = bytesAllowed;
    s.failures = 0;
    s.armed = true;
}

void disarm()
{
    // The count stays, so failures() can still be read after disarming.
    state().armed = false;
}

int failures()
{
    return state().failures.load();
}
} // namespace OvTest::Faults

extern "C" {
ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto realWrite = next<ssize_t (*)(int, const void *, size_t)>("write");
    // An empty write uses no budget and goes through even when the budget is spent.
    if (!hits(OvTest::Faults::Call::Write) || count == 0 || !fdInFolder(fd))
        return realWrite(fd, buffer, count);
    // With 10 bytes allowed, a write of 6 goes through whole and leaves 4. A second write of 6
    // then writes 4, returns 4 and counts as a failure, and a third gets the error.
    const qint64 left = state().bytesLeft.load();
    if (left <= 0)
        return fail();
    // Like a disk with a few blocks free: what fits is written, the count says so.
    const size_t part = std::min<size_t>(count, size_t(left));
    const ssize_t written = realWrite(fd, buffer, part);
    if (written > 0) {
        // Only bytes really written are taken off; an error from the real call leaves the budget
        // unchanged.
        state().bytesLeft -= written;
        if (size_t(written) < count)
            ++state().failures;
    }
    return written;
}

int fsync(int fd)
{
    static const auto realFsync = next<int (*)(int)>("fsync");
    // The folder's own descriptor does not match here, since its name lacks the trailing slash;
    // SyncFolder below covers it.
    if (hits(OvTest::Faults::Call::Sync) && fdInFolder(fd))
        return fail();
    if (hits(OvTest::Faults::Call::SyncFolder) && isFolder(fd))
        return fail();
    return realFsync(fd);
}

int fdatasync(int fd)
{
    static const auto realFdatasync = next<int (*)(int)>("fdatasync");
    if (hits(OvTest::Faults::Call::Sync) && fdInFolder(fd))
        return fail();
    return realFdatasync(fd);
}

int rename(const char *from, const char *to)
{
    static const auto realRename = next<int (*)(const char *, const char *)>("rename");
    // rename() has no folder argument, so a relative target counts from the working directory.
    if (renames(AT_FDCWD, to))
        return fail();
    return realRename(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto realRenameat = next<int (*)(int, const char *, int, const char *)>("renameat");
    if (renames(toDir, to))
        return fail();
    return realRenameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    static const auto realRenameat2 = next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    if (renames(toDir, to))
        return fail();
    return realRenameat2(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static const auto realLinkat = next<int (*)(int, const char *, int, const char *, int)>("linkat");
    // Replace is left out here, so an unnamed temporary can still be given its name while renames
    // onto that name fail.
    if (hits(OvTest::Faults::Call::Rename) && inFolder(absoluteName(toDir, to).constData()))
        return fail();
    return realLinkat(fromDir, from, toDir, to, flags);
}

// The mode argument is there only when the flags create a file.
#define OV_FAULT_MODE(flags, mode)                                                                                     \
    mode_t mode = 0;                                                                                                   \
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {                                                       \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        mode = va_arg(arguments, mode_t);                                                                              \
        va_end(arguments);                                                                                             \
    }

int open(const char *path, int flags, ...)
{
    static const auto realOpen = next<int (*)(const char *, int, ...)>("open");
    OV_FAULT_MODE(flags, mode)
    if (opens(AT_FDCWD, path, flags))
        return fail();
    // When the caller gave no mode this passes 0, which open() ignores unless the flags create a
    // file.
    return realOpen(path, flags, mode);
}

// Code built for large files may call this symbol instead of open(), and would get past the faults
// without it.
int open64(const char *path, int flags, ...)
{
    static const auto realOpen64 = next<int (*)(const char *, int, ...)>("open64");
    OV_FAULT_MODE(flags, mode)
    if (opens(AT_FDCWD, path, flags))
        return fail();
    return realOpen64(path, flags, mode);
}

int openat(int dirFd, const char *path, int flags, ...)
{
    static const auto realOpenat = next<int (*)(int, const char *, int, ...)>("openat");
    OV_FAULT_MODE(flags, mode)
    if (opens(dirFd, path, flags))
        return fail();
    return realOpenat(dirFd, path, flags, mode);
}

int openat64(int dirFd, const char *path, int flags, ...)
{
    static const auto realOpenat64 = next<int (*)(int, const char *, int, ...)>("openat64");
    OV_FAULT_MODE(flags, mode)
    if (opens(dirFd, path, flags))
        return fail();
    return realOpenat64(dirFd, path, flags, mode);
}

int access(const char *path, int mode)
{
    static const auto realAccess = next<int (*)(const char *, int)>("access");
    // Questions about reading or existence go through; only a mode that includes W_OK is refused.
    if (hits(OvTest::Faults::Call::Access) && (mode & W_OK) && inFolder(absoluteName(AT_FDCWD, path).constData()))
        return fail();
    return realAccess(path, mode);
}

int faccessat(int dirFd, const char *path, int mode, int flags)
{
    static const auto realFaccessat = next<int (*)(int, const char *, int, int)>("faccessat");
    if (hits(OvTest::Faults::Call::Access) && (mode & W_OK) && inFolder(absoluteName(dirFd, path).constData()))
        return fail();
    return realFaccessat(dirFd, path, mode, flags);
}
}
