#ifndef OVTEST_FAULTINJECTION_H
#define OVTEST_FAULTINJECTION_H

#include <QString>

// Makes the system calls that write, flush or rename files fail the way a full
// or broken disk does, for files inside one folder only. A program that links
// ov_fault_injection has its own write(), fdatasync(), fsync(), rename(),
// renameat2() and linkat() in front of the C library's, so Qt's file classes
// meet these failures without root and without a real full disk.
namespace OvTest::Faults
{
enum class Call {
    Write, ///< write(): short counts until @c bytesAllowed are used up, then the error
    Sync, ///< fsync() and fdatasync()
    Rename, ///< rename(), renameat2() and linkat() onto a name in the folder
};

/// From now on, @p call fails with @p error (an errno value such as ENOSPC)
/// for files in @p folder. For writes, the first @p bytesAllowed bytes
/// (counted over all files in the folder) still reach the disk.
void arm(const QString &folder, Call call, int error, qint64 bytesAllowed = 0);

/// Every call goes through to the C library again.
void disarm();

/// How many calls failed or were cut short since the last arm().
int failures();
}

#endif
