// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVDIRWATCH_P_H
#define OVDIRWATCH_P_H

#include <QElapsedTimer>
#include <QHash>
#include <QString>

class OvDirWatch;
class QFileSystemWatcher;
class QTimer;

// What a file looked like the last time it was checked. Two equal identities
// mean nothing a reader cares about has happened to the file in between.
struct OvFileIdentity {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0; // modification time in nanoseconds since the epoch
    quint64 inode = 0;
    quint64 device = 0;

    static OvFileIdentity of(const QString &absolutePath);

    friend bool operator==(const OvFileIdentity &a, const OvFileIdentity &b)
    {
        return a.exists == b.exists && a.size == b.size && a.modifiedNs == b.modifiedNs && a.inode == b.inode
            && a.device == b.device;
    }
    friend bool operator!=(const OvFileIdentity &a, const OvFileIdentity &b) { return !(a == b); }
};

class OvDirWatchPrivate
{
public:
    explicit OvDirWatchPrivate(OvDirWatch *q);

    struct Entry {
        QString absolutePath;
        // The file's directory, or its nearest existing ancestor while that
        // directory does not exist.
        QString watchedDir;
        OvFileIdentity identity;
        int count = 0;
        bool pending = false;
        // Tells a registration from an earlier one of the same path.
        quint64 serial = 0;
    };

    void addFile(const QString &path);
    void removeFile(const QString &path);
    void notice(const QString &watchedPath);
    void settle();
    void syncWatches();

    static QString nearestExistingDir(const QString &absolutePath);

    OvDirWatch *const q;
    QFileSystemWatcher *const watcher;
    QTimer *const settleTimer;
    // Read once, when the watch is made.
    const int coalesceDelayMs;
    QElapsedTimer burstClock;
    // Keyed by the path string as it was registered, which the signals carry.
    QHash<QString, Entry> entries;
    quint64 nextSerial = 0;
    // The inode each watched file path had when its watch was set up; the
    // watch follows that inode, so a replaced file needs a new watch.
    QHash<QString, quint64> watchedInodes;
};

#endif
