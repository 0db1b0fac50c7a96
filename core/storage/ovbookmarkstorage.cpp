// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkstorage_p.h"

#include "ovbookmarkgroup.h"
#include "ovbookmarks_debug_p.h"
#include "ovreplacingfile_p.h"
#include "ovsiblings_p.h"
#include "ovxmlio_p.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
OvFileStamp stampOf(int result, const struct stat &info)
{
    OvFileStamp stamp;
    if (result != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = info.st_ino;
    stamp.device = info.st_dev;
    return stamp;
}

// An exclusive lock on a folder for as long as it lives, waiting up to five
// seconds for another holder, or as long as it takes. An flock on the folder
// itself leaves no file behind, and the kernel drops it when its holder dies.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder, QDeadlineTimer deadline = QDeadlineTimer(5000))
    {
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0 && deadline.isForever()) {
            int result;
            while ((result = ::flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) { }
            if (result != 0) {
                m_error = qt_error_string(errno);
                ::close(m_fd);
                m_fd = -1;
            }
            return;
        }
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || deadline.hasExpired()) {
                m_error = errno == EWOULDBLOCK ? QStringLiteral("timed out") : qt_error_string(errno);
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            QThread::msleep(2);
        }
        if (m_fd < 0 && m_error.isEmpty())
            m_error = qt_error_string(errno);
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Q_DISABLE_COPY(FolderLock)

    bool isLocked() const { return m_fd >= 0; }
    QString error() const { return m_error; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
    QString m_error;
};

// The time and the count a kept copy's name carries after its kind, for the
// order from old to new: "20261225-101500" before "20261225-101500-2" before
// "...-10".
std::pair<QString, int> keptCopyAge(const QString &name, qsizetype kindEnd)
{
    const QString rest = name.mid(kindEnd);
    const qsizetype dash = rest.indexOf(QLatin1Char('-'), 9);
    if (dash < 0)
        return {rest, 1};
    return {rest.left(dash), rest.mid(dash + 1).toInt()};
}

// The kept copies of @p kind beside @p path, newest first.
QFileInfoList keptCopiesOf(const QString &path, QLatin1String kind)
{
    const QFileInfo file(path);
    const QString prefix = file.fileName() + kind;
    // Only names a copy is given: a file the user named alike stays.
    static const QRegularExpression stamp(QStringLiteral("^\\d{8}-\\d{6}(-\\d+)?$"));
    QFileInfoList copies = QDir(file.absolutePath())
                               .entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    copies.removeIf(
        [&prefix](const QFileInfo &info) { return !stamp.match(info.fileName().mid(prefix.size())).hasMatch(); });
    std::sort(copies.begin(), copies.end(), [&prefix](const QFileInfo &a, const QFileInfo &b) {
        return keptCopyAge(a.fileName(), prefix.size()) > keptCopyAge(b.fileName(), prefix.size());
    });
    return copies;
}

// Only the newest copies of a kind stay: every outside change and every
// unreadable load would keep a whole collection, for ever.
void pruneKeptCopies(const QString &path, QLatin1String kind)
{
    const QFileInfoList copies = keptCopiesOf(path, kind);
    for (qsizetype i = OvBookmarkStorage::kKeptCopies; i < copies.size(); ++i) {
        if (QFile::remove(copies.at(i).filePath()))
            qCDebug(OVBOOKMARKS_LOG) << "OvBookmarkStorage : removed the old kept copy" << copies.at(i).filePath();
    }
}

const QLatin1String kOutsideKind(".outside-");
const QLatin1String kUnreadableKind(".unreadable-");
const QLatin1String kReplacedKind(".replaced-");

// Writes @p contents (or, when it is null, the file at @p path itself) to a
// new file next to @p path whose name (set in @p name) carries the time,
// never replacing an existing file, with the permission bits @p mode and on
// disk before it returns. False with the reason when it could not.
bool writeKeptCopy(const QString &path, const QByteArray &contents, mode_t mode, QLatin1String kind, QString *name,
                   QString *reason, int *code)
{
    const QString time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + kind + time;
    *name = base;
    // After the newest of this second, also when older ones were pruned:
    // the name says the order.
    int attempt = 2;
    const QFileInfoList existing = keptCopiesOf(path, kind);
    const qsizetype kindEnd = QFileInfo(path).fileName().size() + kind.size();
    if (!existing.isEmpty() && keptCopyAge(existing.first().fileName(), kindEnd).first == time) {
        attempt = keptCopyAge(existing.first().fileName(), kindEnd).second + 1;
        *name = base + QLatin1Char('-') + QString::number(attempt++);
    }
    for (; QFileInfo::exists(*name) || QFileInfo(*name).isSymLink(); ++attempt) {
        if (attempt > 1000) {
            *reason = qt_error_string(EEXIST);
            *code = QFileDevice::OpenError;
            return false;
        }
        *name = base + QLatin1Char('-') + QString::number(attempt);
    }
    OvReplacingFile copy(*name);
    copy.setPermissions(mode);
    bool written = copy.open();
    if (written && !contents.isNull()) {
        written = copy.write(contents);
    } else if (written) {
        QFile source(path);
        written = source.open(QIODevice::ReadOnly);
        while (written) {
            const QByteArray piece = source.read(1024 * 1024);
            if (piece.isEmpty())
                break;
            written = copy.write(piece);
        }
        if (source.error() != QFileDevice::NoError) {
            *reason = source.errorString();
            *code = source.error();
            return false;
        }
    }
    if (written && copy.commit()) {
        pruneKeptCopies(path, kind);
        return true;
    }
    *reason = copy.errorString();
    *code = copy.error();
    return false;
}
} // namespace

OvFileStamp OvFileStamp::ofPath(const QString &path)
{
    struct stat info;
    return stampOf(::stat(QFile::encodeName(path).constData(), &info), info);
}

OvFileStamp OvFileStamp::ofHandle(int fd)
{
    struct stat info;
    return stampOf(::fstat(fd, &info), info);
}

OvBookmarkStorage::OvBookmarkStorage(const QString &path)
    : path(path)
{
}

OvBookmarkStorage::~OvBookmarkStorage()
{
    if (m_heldLock >= 0)
        ::close(m_heldLock);
}

bool OvBookmarkStorage::holdFolderLock(QString *reason)
{
    if (m_heldLock >= 0)
        return true;
    // A folder still to be made is made by the first save; its nearest
    // existing parent stands for it, so that a first save races no other.
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.isDir() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    FolderLock lock(folder.absoluteFilePath(), QDeadlineTimer(QDeadlineTimer::Forever));
    if (!lock.isLocked()) {
        *reason = lock.error();
        return false;
    }
    m_heldLock = lock.release();
    return true;
}

bool OvBookmarkStorage::keepCurrent(QString *copyName, QString *reason)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    int code = 0;
    return writeKeptCopy(path, QByteArray(), info.st_mode & 07777, kReplacedKind, copyName, reason, &code);
}

QList<OvBookmarkStorage::KeptCopy> OvBookmarkStorage::keptCopies() const
{
    QList<KeptCopy> copies;
    const auto add = [&copies](const QFileInfo &info, KeptCopy::Kind kind) {
        copies.append({info.absoluteFilePath(), kind, info.lastModified().toUTC(), info.size()});
    };
    const QFileInfo backup(QFileInfo(path).absoluteFilePath() + QLatin1String(".bak"));
    if (backup.isFile())
        add(backup, KeptCopy::Backup);
    for (const auto &[kind, type] :
         {std::pair{kOutsideKind, KeptCopy::Outside}, std::pair{kUnreadableKind, KeptCopy::Unreadable},
          std::pair{kReplacedKind, KeptCopy::Replaced}}) {
        for (const QFileInfo &info : keptCopiesOf(path, kind))
            add(info, type);
    }
    std::stable_sort(copies.begin() + (backup.isFile() ? 1 : 0), copies.end(),
                     [](const KeptCopy &a, const KeptCopy &b) { return a.modified > b.modified; });
    return copies;
}

// One pass: the writer checks depth and well-formedness while it streams
// UTF-8 into the file, and hands back the toolbar folder's bytes when they
// stand in the text exactly as the cache holds them. The text is synced.
bool OvBookmarkStorage::writeDocument(OvReplacingFile &file, const QDomDocument &document, const QDomElement &toolbar,
                                      QByteArray *toolbarBytes, Outcome &outcome) const
{
    OvXmlIo::WriteOptions options;
    if (!toolbar.isNull() && toolbar.parentNode() == document.documentElement()) {
        options.capture = toolbar;
        options.captured = toolbarBytes;
    }
    const OvXmlIo::WriteResult written = OvXmlIo::write(
        document, options, [&file](const char *data, qsizetype size) { return file.write(data, size); });
    if (written.status == OvXmlIo::WriteResult::SinkFailed) {
        outcome.reason = file.errorString();
        outcome.code = file.error();
        return false;
    }
    if (written.status != OvXmlIo::WriteResult::Ok) {
        outcome.reason = written.errorMessage;
        outcome.code = QFileDevice::WriteError;
        return false;
    }
    if (!file.sync()) {
        outcome.reason = file.errorString();
        outcome.code = file.error();
        return false;
    }
    if (!options.captured && !toolbar.isNull())
        *toolbarBytes = OvXmlIo::toString(toolbar, 1).toUtf8();
    return true;
}

// The file on disk did not load cleanly: what is in memory is at best part
// of it. It is kept aside before this document replaces it; the backup alone
// would lose it with the next save.
bool OvBookmarkStorage::keepUnreadable(mode_t mode, Outcome &outcome)
{
    QString reason;
    QString copyName;
    if (!writeKeptCopy(path, unreadContents, mode, kUnreadableKind, &copyName, &reason, &outcome.code)) {
        outcome.reason = tr("the unreadable file could not be kept as %1: %2",
                            "@info reason of a failed save; %1 file name, %2 system's reason")
                             .arg(copyName, reason);
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : could not keep a copy of the unreadable file" << path
                                   << ":" << reason;
        return false;
    }
    qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : the unreadable file" << path << "was kept as"
                               << copyName;
    keepUnreadContents = false;
    unreadContents.clear();
    return true;
}

// Replaces the toolbar cache, complete or not at all. It is not synced: a
// power cut may leave the old cache, or an empty one, which its readers take
// for what it is, a cache.
void OvBookmarkStorage::writeToolbarCache(const QString &cacheName, const QByteArray &bytes, mode_t mode)
{
    if (cacheName == m_cacheName && bytes == m_cacheBytes && QFileInfo(cacheName).size() == bytes.size()) {
        // The same bytes: only newer than the collection, as readers of the
        // cache expect.
        ::utimensat(AT_FDCWD, QFile::encodeName(cacheName).constData(), nullptr, 0);
        return;
    }
    OvReplacingFile cache(cacheName);
    cache.setPermissions(mode);
    cache.setDurable(false);
    if (cache.open() && cache.write(bytes) && cache.commit()) {
        m_cacheName = cacheName;
        m_cacheBytes = bytes;
        return;
    }
    qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : could not write the toolbar cache" << cacheName << ":"
                               << cache.errorString();
}

// The backup is the file this save replaces, given the name FILE.bak as the
// new text takes its place, in one step of the commit: a failed save never
// touches the backup. None is made of a file that did not load cleanly while
// a backup exists: copied over a good backup it would take the last
// complete collection with it.
void OvBookmarkStorage::arrangeBackup(OvReplacingFile &file, const QString &fileName, bool ownFile) const
{
    const QString backupName = QFileInfo(fileName).absoluteFilePath() + QLatin1String(".bak");
    if (ownFile && !fileLoadedCleanly && QFileInfo::exists(backupName)) {
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : keeping the backup" << backupName
                                   << "- the file it would be replaced with did not load";
        return;
    }
    if (QFileInfo(file.targetName()).absolutePath() == QFileInfo(backupName).absolutePath()) {
        file.setBackupName(backupName);
        return;
    }
    // A link to a file in another folder: the backup stays beside the link.
    OvBackup::backupBeforeReplacing(fileName, QString(), QStringLiteral(".bak"));
}

// Another program saved the file since it was loaded or saved here, and its
// version has not been reloaded yet: the watch reports a change only once the
// writes have settled. This document does not hold that version, so it is
// kept aside before this save replaces it. False, with the reason, when it
// could not be kept; the save must not go on then.
bool OvBookmarkStorage::keepOutsideChange(mode_t mode, Outcome &outcome) const
{
    const OvFileStamp now = OvFileStamp::ofPath(path);
    if (!now.exists || now == diskStamp)
        return true;
    QString copyName;
    if (!writeKeptCopy(path, QByteArray(), mode, kOutsideKind, &copyName, &outcome.reason, &outcome.code))
        return false;
    qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : another program saved" << path
                               << "after it was loaded here; its version was kept as" << copyName;
    outcome.outsideCopy = copyName;
    return true;
}

// The unnamed temporaries of a save leave nothing behind; what a kill can
// leave is a name given just before the rename (and the named temporaries of
// file systems without unnamed files, and of earlier versions): @p fileName,
// its cache or its backup (or a link's target) plus "." and six letters that
// do not read as a word the way people write one (all one case or
// capitalised), so that a "bookmarks.xml.backup" made by the user stays.
// Only plain files of ours that no process holds locked go: another
// process's save in progress keeps its file. Looked for at most once a
// minute per file: a listing of the folder at every save would cost.
void OvBookmarkStorage::removeStaleTemporaries(const QString &fileName)
{
    if (fileName == m_temporariesClearedFor && m_temporariesClearedAt.isValid()
        && !m_temporariesClearedAt.hasExpired(60 * 1000))
        return;
    m_temporariesClearedFor = fileName;
    m_temporariesClearedAt.start();

    const QFileInfo info(fileName);
    QList<QPair<QDir, QString>> names{{info.absoluteDir(), info.fileName()},
                                      {info.absoluteDir(), info.fileName() + QLatin1String(".tbcache")},
                                      {info.absoluteDir(), info.fileName() + QLatin1String(".bak")}};
    if (info.isSymLink()) {
        const QFileInfo target(info.canonicalFilePath());
        if (target.exists())
            names.append({target.absoluteDir(), target.fileName()});
    }

    QHash<QString, QStringList> listings; // each folder is read once
    for (const auto &[dir, base] : std::as_const(names)) {
        auto listing = listings.find(dir.path());
        if (listing == listings.end())
            listing = listings.insert(dir.path(),
                                      dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks));
        for (const QString &entry : std::as_const(*listing)) {
            if (entry.size() != base.size() + 7 || !entry.startsWith(base) || entry.at(base.size()) != QLatin1Char('.'))
                continue;
            const QStringView letters = QStringView(entry).right(6);
            const bool allLetters = std::all_of(letters.begin(), letters.end(), [](QChar c) {
                return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                    || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
            });
            if (!allLetters)
                continue;
            const QString tail = letters.mid(1).toString();
            if (letters.toString().toLower() == letters || letters.toString().toUpper() == letters
                || (letters.at(0).isUpper() && tail.toLower() == tail))
                continue;
            const QFileInfo candidate(dir.filePath(entry));
            if (!candidate.isFile() || candidate.isSymLink() || candidate.ownerId() != ::geteuid())
                continue;
            // A save in progress holds a lock on its file; the kernel dropped
            // that of a killed one.
            const QByteArray name = QFile::encodeName(candidate.filePath());
            const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(name.constData()) == 0)
                qCDebug(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : removed the temporary file"
                                         << candidate.filePath() << "of an interrupted save";
            ::close(fd);
        }
    }
}

OvBookmarkStorage::Outcome OvBookmarkStorage::save(const QDomDocument &document, const QString &fileName,
                                                   bool toolbarCache)
{
    Outcome outcome;
    const bool ownFile = fileName == path;
    const bool sameFile = ownFile || QFileInfo(fileName) == QFileInfo(path);
    if (sameFile && fileUnreadable && !overwriteUnreadable && QFileInfo::exists(fileName)) {
        outcome.reason = tr("the file could not be read when it was loaded, and saving would replace it without a "
                            "backup",
                            "@info reason of a failed save");
        outcome.code = QFileDevice::ReadError;
        return outcome;
    }

    const QString cacheName = fileName + QLatin1String(".tbcache");
    const OvBookmarkGroup root(document.documentElement());
    const bool writeCache = toolbarCache && !root.isToolbarGroup();
    const QDomElement toolbar = writeCache ? root.findToolbar() : QDomElement();
    // The first save into a new folder has no cache yet; the next one writes it.
    const QString folder = QFileInfo(fileName).absolutePath();
    const bool folderExisted = QFileInfo(folder).isDir();
    QDir().mkpath(folder);

    // A file that did not load is kept aside first, with its own bits.
    struct stat existing;
    if (keepUnreadContents && sameFile
        && !keepUnreadable(::stat(QFile::encodeName(fileName).constData(), &existing) == 0 ? existing.st_mode & 07777
                                                                                           : mode_t(0600),
                           outcome))
        return outcome;
    OvReplacingFile file(fileName);
    if (!file.open()) {
        outcome.reason = file.errorString();
        outcome.code = file.error();
        return outcome;
    }
    // The side files take the bits of the file they stand beside.
    const mode_t mode = file.permissions();
    QByteArray toolbarBytes;
    if (!writeDocument(file, document, toolbar, &toolbarBytes, outcome))
        return outcome;

    if (!writeCache)
        QFile::remove(cacheName);
    else if (folderExisted)
        writeToolbarCache(cacheName, toolbarBytes, mode);

    arrangeBackup(file, fileName, ownFile);
    {
        // Managers in other processes take the same lock for the check and
        // the rename, so no other save can fall in between.
        std::unique_ptr<FolderLock> lock;
        if (ownFile && m_heldLock < 0) {
            lock = std::make_unique<FolderLock>(folder);
            if (!lock->isLocked())
                qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : saving" << fileName
                                           << "without locking its folder:" << lock->error();
        }
        outcome.saved = (!ownFile || keepOutsideChange(mode, outcome)) && file.commit();
        if (!outcome.saved && outcome.reason.isEmpty()) {
            outcome.reason = file.errorString();
            outcome.code = file.error();
        }
        if (outcome.saved && ownFile)
            diskStamp = OvFileStamp::ofPath(path);
    }
    if (!outcome.saved)
        return outcome;
    if (ownFile)
        fileLoadedCleanly = true;
    if (sameFile)
        fileUnreadable = false;
    removeStaleTemporaries(fileName);
    return outcome;
}
