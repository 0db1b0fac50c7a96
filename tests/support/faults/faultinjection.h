// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_FAULTINJECTION_H
#define OVTEST_FAULTINJECTION_H

#include <QString>

// Makes the system calls that open, write, flush or rename files fail the way a
// full, broken or read-only disk does, for files inside one folder only. A
// program that links ov_fault_injection has its own open(), openat(), access(),
// write(), fdatasync(), fsync(), rename(), renameat(), renameat2() and linkat()
// in front of the C library's, so Qt's file classes meet these failures without
// a real full disk, and also when the tests run as root, who reads and writes
// any file.
namespace OvTest::Faults
{
enum class Call {
    Write, ///< write(): short counts until @c bytesAllowed are used up, then the error
    Sync, ///< fsync() and fdatasync() of files in the folder
    SyncFolder, ///< fsync() of the folder itself (armed with arm())
    Rename, ///< rename(), renameat(), renameat2() and linkat() onto a name in the folder
    Replace, ///< rename(), renameat() and renameat2() only: the link of a temporary still works
    Open, ///< open() and openat() of a name, whatever the flags
    Create, ///< open() and openat() that make a new file: O_CREAT of a name that is not there, O_TMPFILE
    Unnamed, ///< open() and openat() with O_TMPFILE only, as on a file system without unnamed files
    Access, ///< access() and faccessat() asking for write permission
};

/// From now on, @p call fails with @p error (an errno value such as ENOSPC)
/// for files in @p folder. For writes, the first @p bytesAllowed bytes
/// (counted over all files in the folder) still reach the disk.
void arm(const QString &folder, Call call, int error, qint64 bytesAllowed = 0);

/// The same for files whose absolute name starts with @p prefix: one file, or
/// all names that begin alike ("/dir/bookmarks.xml.unreadable-"). An O_TMPFILE
/// open counts for Create only when armed for its folder with arm().
void armNames(const QString &prefix, Call call, int error, qint64 bytesAllowed = 0);

/// Every call goes through to the C library again.
void disarm();

/// How many calls failed or were cut short since the last arm().
int failures();
} // namespace OvTest::Faults

#endif
