// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovdirwatch.h"
#include "ovdirwatch_p.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace
{
// How long the watched files must stay quiet before a change is reported, so
// a reader never loads a file that another process is still writing.
constexpr int defaultCoalesceDelayMs = 200;
// A file that never stops changing is still reported at least this often,
// as a multiple of the coalescing delay.
constexpr int maxCoalesceFactor = 5;
constexpr int maxCoalesceDelayMs = 60 * 1000;

// OV_DIRWATCH_SETTLE_MS overrides the coalescing delay, so that tests need
// not wait the full delay for every change. An environment variable rather
// than a setter: it reaches the other processes a test starts, and the class
// keeps no API that only tests would call. Anything but a whole number of
// milliseconds from 1 to a minute is ignored.
int coalesceDelayFromEnvironment()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("OV_DIRWATCH_SETTLE_MS", &ok);
    return ok && ms > 0 && ms <= maxCoalesceDelayMs ? ms : defaultCoalesceDelayMs;
}

enum class Change { Dirty, Created, Deleted };
} // namespace

OvFileIdentity OvFileIdentity::of(const QString &absolutePath)
{
    OvFileIdentity id;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(absolutePath).constData(), &st) != 0)
        return id;
    id.exists = true;
    id.size = st.st_size;
#ifdef Q_OS_DARWIN
    id.modifiedNs = qint64(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
    id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    id.inode = st.st_ino;
    id.device = st.st_dev;
#else
    const QFileInfo info(absolutePath);
    if (!info.exists())
        return id;
    id.exists = true;
    id.size = info.size();
    id.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return id;
}

OvDirWatchPrivate::OvDirWatchPrivate(OvDirWatch *q)
    : q(q)
    , watcher(new QFileSystemWatcher(q))
    , settleTimer(new QTimer(q))
    , coalesceDelayMs(coalesceDelayFromEnvironment())
{
    settleTimer->setSingleShot(true);
    settleTimer->setInterval(coalesceDelayMs);
    QObject::connect(settleTimer, &QTimer::timeout, q, [this] { settle(); });
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, q, [this](const QString &path) { notice(path); });
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, q, [this](const QString &path) { notice(path); });
}

QString OvDirWatchPrivate::nearestExistingDir(const QString &absolutePath)
{
    QString dir = QFileInfo(absolutePath).absolutePath();
    while (!QFileInfo(dir).isDir()) {
        const QString parent = QFileInfo(dir).absolutePath();
        if (parent == dir)
            return QString();
        dir = parent;
    }
    return dir;
}

void OvDirWatchPrivate::addFile(const QString &path)
{
    if (path.isEmpty())
        return;
    auto it = entries.find(path);
    if (it != entries.end()) {
        // Still watched for the other registrations, so whatever happened in
        // the meantime is reported to them as usual.
        ++it->count;
        return;
    }
    Entry entry;
    entry.absolutePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    entry.count = 1;
    entry.serial = ++nextSerial;
    entries.insert(path, entry);
    // Watches first, then the snapshot: anything after the snapshot raises a
    // notice, anything before it is part of the state we compare against.
    syncWatches();
    entries[path].identity = OvFileIdentity::of(entry.absolutePath);
}

void OvDirWatchPrivate::removeFile(const QString &path)
{
    auto it = entries.find(path);
    if (it == entries.end())
        return;
    if (--it->count > 0)
        return;
    entries.erase(it);
    syncWatches();
}

void OvDirWatchPrivate::notice(const QString &watchedPath)
{
    bool any = false;
    for (Entry &entry : entries) {
        if (entry.absolutePath == watchedPath || entry.watchedDir == watchedPath) {
            entry.pending = true;
            any = true;
        }
    }
    if (!any)
        return;
    if (!settleTimer->isActive()) {
        burstClock.start();
        settleTimer->start();
    } else if (burstClock.elapsed() + coalesceDelayMs < qint64(maxCoalesceFactor) * coalesceDelayMs) {
        settleTimer->start(); // wait for the burst to end
    }
}

void OvDirWatchPrivate::settle()
{
    // A replaced file or a created directory needs its watch moved before we
    // look, so that no later change goes unnoticed.
    syncWatches();

    struct Report {
        QString path;
        quint64 serial;
        Change change;
    };
    QList<Report> changes;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        Entry &entry = it.value();
        if (!entry.pending)
            continue;
        entry.pending = false;
        const OvFileIdentity now = OvFileIdentity::of(entry.absolutePath);
        if (now == entry.identity)
            continue;
        const Change change = !entry.identity.exists ? Change::Created : !now.exists ? Change::Deleted : Change::Dirty;
        entry.identity = now;
        changes.append({it.key(), entry.serial, change});
    }

    for (const Report &report : std::as_const(changes)) {
        // A receiver of an earlier signal may have withdrawn this path, or
        // withdrawn and registered it again with a fresh look at the file.
        const auto entry = entries.constFind(report.path);
        if (entry == entries.cend() || entry->serial != report.serial)
            continue;
        const QString &path = report.path;
        switch (report.change) {
        case Change::Dirty:
            Q_EMIT q->dirty(path);
            break;
        case Change::Created:
            Q_EMIT q->created(path);
            break;
        case Change::Deleted:
            Q_EMIT q->deleted(path);
            break;
        }
    }
}

void OvDirWatchPrivate::syncWatches()
{
    QSet<QString> wantedDirs;
    QHash<QString, quint64> wantedFiles;
    for (Entry &entry : entries) {
        entry.watchedDir = nearestExistingDir(entry.absolutePath);
        if (!entry.watchedDir.isEmpty())
            wantedDirs.insert(entry.watchedDir);
        const QFileInfo info(entry.absolutePath);
        if (info.isDir())
            wantedDirs.insert(entry.absolutePath);
        else if (info.exists())
            wantedFiles.insert(entry.absolutePath, OvFileIdentity::of(entry.absolutePath).inode);
    }

    // The watcher forgets paths that were deleted or replaced, so ask it.
    const QStringList watchedDirs = watcher->directories();
    const QStringList watchedFiles = watcher->files();
    QStringList drop;
    QStringList add;
    for (const QString &dir : watchedDirs) {
        if (!wantedDirs.contains(dir))
            drop.append(dir);
    }
    for (const QString &dir : std::as_const(wantedDirs)) {
        if (!watchedDirs.contains(dir))
            add.append(dir);
    }
    for (const QString &file : watchedFiles) {
        const auto wanted = wantedFiles.constFind(file);
        if (wanted == wantedFiles.cend()) {
            drop.append(file);
        } else if (watchedInodes.value(file) != wanted.value()) {
            drop.append(file); // a watch on the old file: set it up again
            add.append(file);
        }
    }
    for (auto it = wantedFiles.cbegin(); it != wantedFiles.cend(); ++it) {
        if (!watchedFiles.contains(it.key()))
            add.append(it.key());
    }

    if (!drop.isEmpty())
        watcher->removePaths(drop);
    QStringList failed;
    if (!add.isEmpty())
        failed = watcher->addPaths(add);
    for (const QString &file : std::as_const(failed))
        wantedFiles.remove(file);
    watchedInodes = wantedFiles;
}

OvDirWatch::OvDirWatch(QObject *parent)
    : QObject(parent)
    , d(new OvDirWatchPrivate(this))
{
}

OvDirWatch::~OvDirWatch() = default;

Q_GLOBAL_STATIC(OvDirWatch, s_dirWatch)

OvDirWatch *OvDirWatch::self()
{
    return s_dirWatch();
}

void OvDirWatch::addFile(const QString &path)
{
    d->addFile(path);
}

void OvDirWatch::removeFile(const QString &path)
{
    d->removeFile(path);
}

bool OvDirWatch::contains(const QString &path) const
{
    return d->entries.contains(path);
}
