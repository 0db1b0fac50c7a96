#include "ovbookmarkmanager.h"
#include "ovbookmarkmanager_p.h"

#include "ovbookmarks_debug_p.h"
#include "ovsiblings_p.h"
#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDomProcessingInstruction>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Set by the first failed save of any manager; only that one is reported
// through error(), every later one is only logged.
bool s_saveFailureReported = false;

QString xbelDocumentType()
{
    return OvXbel::kXbelTag;
}

QDomProcessingInstruction createXmlDeclaration(QDomDocument &doc)
{
    return doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
}

QDomElement createXbelRoot(QDomDocument &doc)
{
    QDomElement root = doc.createElement(OvXbel::kXbelTag);
    root.setAttribute(QStringLiteral("xmlns:mime"), OvXbel::kMimeNamespaceUri);
    root.setAttribute(QStringLiteral("xmlns:bookmark"), OvXbel::kDesktopBookmarkNamespaceUri);
    root.setAttribute(QStringLiteral("xmlns:ovrapriv"), OvXbel::kPrivateNamespaceUri);
    doc.appendChild(root);
    doc.insertBefore(createXmlDeclaration(doc), root);
    return root;
}

// Leaves exactly one XML declaration, as the document's first node. The
// declaration read from the file is not always the node right before the root:
// a comment or another instruction may stand between them, and writing it back
// where it was next to a new one would give a file that is not well-formed.
void repairXmlDeclaration(QDomDocument &doc)
{
    const QDomElement root = doc.documentElement();
    const QDomNode beforeRoot = root.previousSibling();
    if (beforeRoot.isProcessingInstruction())
        doc.removeChild(beforeRoot);

    for (QDomNode node = doc.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        if (node.isProcessingInstruction()
            && node.toProcessingInstruction().target().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
            doc.removeChild(node);
        node = next;
    }

    doc.insertBefore(createXmlDeclaration(doc), doc.firstChild());
}

// Why a node of @p mode cannot hold the collection; empty for a regular file.
// A named pipe would block the reader and a device would be replaced by a
// plain file at the first save.
QString kindReason(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return OvBookmarkManager::tr("it is a folder, not a file", "@info reason of a failed save");
    if (S_ISFIFO(mode))
        return OvBookmarkManager::tr("it is a named pipe, not a file", "@info reason of a failed save");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return OvBookmarkManager::tr("it is a device, not a file", "@info reason of a failed save");
    return OvBookmarkManager::tr("it is not a regular file", "@info reason of a failed save");
}

enum class OpenResult {
    Opened,
    Missing,
    WrongKind,
    Failed,
};

// Opens @p file for reading. The kind is checked before the open, so that no
// device is ever opened, and again on the open file, which O_NONBLOCK keeps
// from hanging when a named pipe took the file's place in between.
OpenResult openForReading(QFile &file, QString *reason)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    const auto missingOr
        = [](OpenResult other) { return errno == ENOENT || errno == ENOTDIR ? OpenResult::Missing : other; };
    struct stat info;
    if (::stat(name.constData(), &info) != 0) {
        *reason = qt_error_string(errno);
        return missingOr(OpenResult::Failed);
    }
    *reason = kindReason(info.st_mode);
    if (!reason->isEmpty())
        return OpenResult::WrongKind;

    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = qt_error_string(errno);
        return missingOr(OpenResult::Failed);
    }
    if (::fstat(fd, &info) != 0) {
        *reason = qt_error_string(errno);
        ::close(fd);
        return OpenResult::Failed;
    }
    *reason = kindReason(info.st_mode);
    if (!reason->isEmpty()) {
        ::close(fd);
        return OpenResult::WrongKind;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = file.errorString();
        ::close(fd);
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

// The permission bits of the open @p file; the strictest when they cannot be
// read.
mode_t permissionBits(const QFileDevice &file)
{
    struct stat info;
    return ::fstat(file.handle(), &info) == 0 ? info.st_mode & 0777 : 0600;
}

// Gives the freshly opened, still empty @p file the bits @p mode, before the
// first byte of a private collection reaches it.
bool setPermissionBits(QFileDevice &file, mode_t mode, QString *reason, int *code)
{
    if (::fchmod(file.handle(), mode) == 0)
        return true;
    *reason = qt_error_string(errno);
    *code = QFileDevice::PermissionsError;
    return false;
}

// Writes all of @p data into @p file. A disk that fills up mid-write shows as
// a short count with no error, and only the next attempt at the rest gets the
// system's reason.
bool writeAll(QFileDevice &file, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 written = file.write(data + done, size - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Why @p file could not be written, for the log and the user.
void failedWrite(const QFileDevice &file, QString *reason, int *code)
{
    *code = file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error();
    *reason = file.error() == QFileDevice::NoError ? qt_error_string(EIO) : file.errorString();
}

// On a failing disk, a failing sync is the only sign that the data did not
// arrive.
bool sync(QFileDevice &file, QString *reason, int *code)
{
    if (::fdatasync(file.handle()) == 0 || errno == EINVAL || errno == ENOTSUP)
        return true;
    *reason = qt_error_string(errno);
    *code = QFileDevice::WriteError;
    return false;
}

bool writeSynced(QFileDevice &file, const QByteArray &data, QString *reason, int *code)
{
    if (!writeAll(file, data.constData(), data.size())) {
        failedWrite(file, reason, code);
        return false;
    }
    return sync(file, reason, code);
}

// Opens a new file named @p name plus "." and six letters that never read as
// a word, so that a later save takes it for a temporary a kill left behind.
// Returns its name, or an empty string with @p file's error.
QString openTemporaryBeside(const QString &name, QFile &file)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        QString temporary = name + QLatin1Char('.');
        for (int i = 0; i < 6; ++i) {
            // Lower case, then upper case: neither one case nor a capitalised word.
            const bool upper = i == 1 || (i > 1 && QRandomGenerator::global()->bounded(2));
            temporary += QLatin1Char(char((upper ? 'A' : 'a') + QRandomGenerator::global()->bounded(26)));
        }
        file.setFileName(temporary);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return temporary;
        if (file.error() != QFileDevice::OpenError || !QFileInfo::exists(temporary))
            break;
    }
    return QString();
}

// Replaces the toolbar cache by a new file renamed over it, complete or not at
// all. Unlike the collection it is not synced: a power cut may leave the old
// cache, or an empty one, which its readers take for what it is, a cache; a
// sync would cost as much as the collection's own.
bool replaceCache(const QString &cacheName, const QByteArray &contents, mode_t mode, QString *reason)
{
    QFile file;
    const QString temporary = openTemporaryBeside(cacheName, file);
    int code = QFileDevice::NoError;
    if (temporary.isEmpty()) {
        *reason = file.errorString();
        return false;
    }
    bool written = setPermissionBits(file, mode, reason, &code);
    if (written && !writeAll(file, contents.constData(), contents.size())) {
        failedWrite(file, reason, &code);
        written = false;
    }
    file.close();
    if (written && ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(cacheName).constData()) != 0) {
        *reason = qt_error_string(errno);
        written = false;
    }
    if (!written)
        QFile::remove(temporary);
    return written;
}

// The collection's new text, in a temporary file beside the file it replaces
// (the target of a link, which stays a link), renamed over it once complete.
// QSaveFile would do the same, but its commit syncs a second time and ignores
// a failing sync; here the caller's one sync is checked.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &fileName)
    {
        QFileInfo target(fileName);
        for (int depth = 0; depth < 40 && target.isSymLink(); ++depth)
            target.setFile(target.symLinkTarget());
        m_target = target.isSymLink() ? fileName : target.filePath();
    }
    ~ReplacingFile() { cancel(); }
    Q_DISABLE_COPY(ReplacingFile)

    // Creates the temporary with the bits of the file it replaces, or those
    // the umask leaves for a new one.
    bool open(QString *reason, int *code)
    {
        const QByteArray target = QFile::encodeName(m_target);
        struct stat existing;
        const bool exists = ::stat(target.constData(), &existing) == 0;
        // A rename would replace a read-only file, as the folder allows it.
        if (exists && ::access(target.constData(), W_OK) != 0) {
            *reason = errno == EACCES || errno == EROFS
                ? OvBookmarkManager::tr("the file is not writable", "@info reason of a failed save")
                : qt_error_string(errno);
            *code = QFileDevice::OpenError;
            return false;
        }
        m_temporary = openTemporaryBeside(m_target, m_file);
        if (m_temporary.isEmpty()) {
            *reason = m_file.errorString();
            *code = m_file.error();
            return false;
        }
        if (exists && !setPermissionBits(m_file, existing.st_mode & 07777, reason, code)) {
            cancel();
            return false;
        }
        return true;
    }

    QFile &file() { return m_file; }

    bool commit(QString *reason, int *code)
    {
        m_file.close();
        if (m_file.error() != QFileDevice::NoError) {
            failedWrite(m_file, reason, code);
            cancel();
            return false;
        }
        if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
            *reason = qt_error_string(errno);
            *code = QFileDevice::RenameError;
            cancel();
            return false;
        }
        m_temporary.clear();
        return true;
    }

    void cancel()
    {
        if (m_temporary.isEmpty())
            return;
        m_file.close();
        QFile::remove(m_temporary);
        m_temporary.clear();
    }

private:
    QString m_target;
    QString m_temporary;
    QFile m_file;
};

// An exclusive lock on a folder for as long as it lives, waiting up to five
// seconds for another holder. An flock on the folder itself leaves no file
// behind, and the kernel drops it when its holder dies.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder)
    {
        if (folder.isEmpty())
            return;
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QDeadlineTimer deadline(5000);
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

private:
    int m_fd = -1;
    QString m_error;
};

void backUp(const OvBookmarkManagerPrivate &d, const QString &fileName, bool ownFile)
{
    // A file that did not load is kept aside on its own; copied over a good
    // backup it would take the last complete collection with it.
    const QString backupName = QFileInfo(fileName).absoluteFilePath() + QLatin1String(".bak");
    if (ownFile && !d.fileLoadedCleanly && QFileInfo::exists(backupName)) {
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : keeping the backup" << backupName
                                   << "- the file it would be replaced with did not load";
        return;
    }
    // The new file is renamed over this one right after.
    OvBackup::backupBeforeReplacing(fileName, QString(), QStringLiteral(".bak"));
}

// Reads all of @p file into @p contents unless it holds more than @p limit bytes.
bool readAtMost(QFile &file, qint64 limit, QByteArray *contents)
{
    constexpr qint64 chunk = 1024 * 1024;
    for (;;) {
        const QByteArray piece = file.read(chunk);
        if (piece.isEmpty())
            return true;
        if (contents->size() + piece.size() > limit)
            return false;
        contents->append(piece);
    }
}

// Copies the file at @p path into @p copy in pieces and syncs it.
bool copySynced(const QString &path, QFileDevice &copy, QString *reason, int *code)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        *reason = source.errorString();
        *code = source.error();
        return false;
    }
    for (;;) {
        const QByteArray piece = source.read(1024 * 1024);
        if (piece.isEmpty())
            break;
        if (!writeAll(copy, piece.constData(), piece.size())) {
            failedWrite(copy, reason, code);
            return false;
        }
    }
    if (source.error() != QFileDevice::NoError) {
        *reason = source.errorString();
        *code = source.error();
        return false;
    }
    return sync(copy, reason, code);
}

// Writes @p contents (or, when it is null, the file at @p path itself) to a
// new file next to @p path whose name carries the time, never replacing an
// existing file, with the permission bits @p mode and on disk before it
// returns. Returns its name, or an empty string after setting @p errorString
// (naming the copy) and @p errorCode.
QString writeKeptCopy(const QString &path, const QByteArray &contents, mode_t mode, QString *errorString,
                      int *errorCode, QLatin1String kind = QLatin1String(".unreadable-"))
{
    const QString base = path + kind + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1;; ++attempt) {
        const QString name = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        QFile copy(name);
        QString reason;
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (QFileInfo::exists(name) && attempt < 1000)
                continue;
            reason = copy.errorString();
            *errorCode = copy.error();
        } else if (setPermissionBits(copy, mode, &reason, errorCode)
                   && (contents.isNull() ? copySynced(path, copy, &reason, errorCode)
                                         : writeSynced(copy, contents, &reason, errorCode))) {
            copy.close();
            return name;
        } else {
            copy.close();
            copy.remove();
        }
        *errorString = OvBookmarkManager::tr("the unreadable file could not be kept as %1: %2",
                                             "@info reason of a failed save; %1 file name, %2 system's reason")
                           .arg(name, reason);
        return QString();
    }
}

// A save writes into a temporary file named after the target plus "." and
// six random letters, renamed over the target once complete; a kill before
// that leaves it behind (and so did QSaveFile's, which earlier versions
// used). Removed are only such names of @p fileName, its cache and its
// backup (and of a link's target), that are plain files of ours, at least a
// minute old (another process's save in progress keeps its file) and whose
// letters do not read as a word the way people write one (all one case or
// capitalised), so that a "bookmarks.xml.backup" made by the user stays.
void removeStaleTemporaries(const QString &fileName)
{
    const QFileInfo info(fileName);
    QList<QPair<QDir, QString>> names{{info.absoluteDir(), info.fileName()},
                                      {info.absoluteDir(), info.fileName() + QLatin1String(".tbcache")},
                                      {info.absoluteDir(), info.fileName() + QLatin1String(".bak")}};
    if (info.isSymLink()) {
        const QFileInfo target(info.canonicalFilePath());
        if (target.exists())
            names.append({target.absoluteDir(), target.fileName()});
    }

    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-60);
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
            if (!candidate.isFile() || candidate.isSymLink() || candidate.ownerId() != ::geteuid()
                || candidate.lastModified() >= staleBefore)
                continue;
            if (QFile::remove(candidate.filePath()))
                qCDebug(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : removed the temporary file"
                                         << candidate.filePath() << "of an interrupted save";
        }
    }
}

// What the file must hold that the document may not yet: an id on every
// folder and bookmark (entries of another program's file get theirs at the
// first save, and only then), and the namespaces of the prefixes the library
// writes, declared on the root, so that namespace-aware readers take the file.
void prepareForWriting(OvBookmarkManagerPrivate &d)
{
    const int duplicates = d.index->assignIds();
    if (duplicates > 0 && !d.duplicateIdsReported) {
        d.duplicateIdsReported = true;
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs :" << duplicates << "entries of" << d.bookmarksFile
                                   << "had the id of an earlier entry and were given new ones";
    }
    QDomElement root = d.doc.documentElement();
    if (root.tagName() != OvXbel::kXbelTag)
        return;
    const std::pair<QLatin1String, QLatin1String> namespaces[] = {
        {QLatin1String("xmlns:bookmark"), OvXbel::kDesktopBookmarkNamespaceUri},
        {QLatin1String("xmlns:mime"), OvXbel::kMimeNamespaceUri},
    };
    for (const auto &[name, uri] : namespaces) {
        if (!root.hasAttribute(name))
            root.setAttribute(name, uri);
    }
}

// Another program saved the file since it was loaded or saved here, and its
// version has not been reloaded yet: the watch reports a change only once the
// writes have settled. This document does not hold that version, so it is
// kept aside before this save replaces it. False, with the reason, when it
// could not be kept; the save must not go on then.
bool keepOutsideChange(OvBookmarkManagerPrivate &d, mode_t mode, QString *reason, int *code)
{
    const OvFileStamp now = OvFileStamp::ofPath(d.bookmarksFile);
    if (!now.exists || now == d.diskStamp)
        return true;
    QFile outside(d.bookmarksFile);
    if (!outside.open(QIODevice::ReadOnly)) {
        *reason = outside.errorString();
        *code = outside.error();
        return false;
    }
    const QByteArray contents = outside.readAll();
    const QString copyName = writeKeptCopy(d.bookmarksFile, contents, mode, reason, code, QLatin1String(".outside-"));
    if (copyName.isEmpty())
        return false;
    qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : another program saved" << d.bookmarksFile
                               << "after it was loaded here; its version was kept as" << copyName;
    return true;
}
} // namespace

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

OvBookmarkManagerPrivate::OvBookmarkManagerPrivate()
    : doc(xbelDocumentType())
{
}

OvBookmarkManager::OvBookmarkManager(const QString &bookmarksFile, QObject *parent)
    : QObject(parent)
    , d(new OvBookmarkManagerPrivate)
{
    d->bookmarksFile = bookmarksFile;
    if (QFile::exists(d->bookmarksFile)) {
        parse();
    } else {
        createXbelRoot(d->doc);
        d->documentReplaced();
    }

    OvDirWatch *watch = OvDirWatch::self();
    watch->addFile(d->bookmarksFile);
    connect(watch, &OvDirWatch::dirty, this, &OvBookmarkManager::slotFileChanged);
    connect(watch, &OvDirWatch::created, this, &OvBookmarkManager::slotFileChanged);
    connect(watch, &OvDirWatch::deleted, this, &OvBookmarkManager::slotFileChanged);
}

OvBookmarkManager::~OvBookmarkManager()
{
    // Registrations are counted: one left behind would keep the file watched
    // while a later manager of the same file saves, and that manager would
    // take its own writes for outside changes.
    if (OvDirWatch *watch = OvDirWatch::self())
        watch->removeFile(d->bookmarksFile);
}

void OvBookmarkManager::parse()
{
    d->unreadContents.clear();
    d->keepUnreadContents = false;
    d->fileLoadedCleanly = false;
    d->fileUnreadable = false;

    QFile file(d->bookmarksFile);
    QString reason;
    const OpenResult opened = openForReading(file, &reason);
    if (opened != OpenResult::Opened) {
        if (opened == OpenResult::Missing)
            qCWarning(OVBOOKMARKS_LOG) << "Can't open" << d->bookmarksFile;
        else if (opened == OpenResult::WrongKind)
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : not reading" << d->bookmarksFile << "-"
                                       << qUtf8Printable(reason);
        else
            qCWarning(OVBOOKMARKS_LOG) << "Can't open" << d->bookmarksFile << ":" << qUtf8Printable(reason);
        d->fileUnreadable = opened == OpenResult::Failed;
        d->diskStamp = OvFileStamp::ofPath(d->bookmarksFile);
        d->doc = QDomDocument(xbelDocumentType());
        createXbelRoot(d->doc);
        d->documentReplaced();
        return;
    }

    // The stamp of what is read, not of what the path names a moment later.
    d->diskStamp = OvFileStamp::ofHandle(file.handle());
    // The size is checked before reading and again while reading: the file
    // may grow in between, or be no regular file at all.
    bool tooLarge = file.size() > OvXmlIo::kMaxDocumentSize;
    QByteArray contents;
    if (!tooLarge)
        tooLarge = !readAtMost(file, OvXmlIo::kMaxDocumentSize, &contents);
    file.close();
    if (tooLarge) {
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : not reading" << d->bookmarksFile
                                   << "- it is larger than" << OvXmlIo::kMaxDocumentSize << "bytes";
        d->doc = QDomDocument(xbelDocumentType());
        createXbelRoot(d->doc);
        // Too large to hold: the first save copies the file aside instead.
        d->unreadContents = QByteArray();
        d->keepUnreadContents = true;
        d->documentReplaced();
        return;
    }

    d->doc = QDomDocument(xbelDocumentType());
    const OvXmlIo::ParseResult result = OvXmlIo::parse(d->doc, contents);
    switch (result.status) {
    case OvXmlIo::ParseResult::Ok:
        if (result.invalidUtf8Offset >= 0) {
            // The rest of the collection is worth more than the broken
            // characters; the file itself is kept aside before the first save.
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse :" << d->bookmarksFile
                                       << "is not valid UTF-8 from byte offset" << result.invalidUtf8Offset << "on -"
                                       << result.invalidUtf8Sequences << "invalid sequences were read as U+FFFD";
            d->unreadContents = contents;
            d->keepUnreadContents = true;
        }
        break;
    case OvXmlIo::ParseResult::SyntaxError:
        // An empty file says all there is to say through the missing main tag.
        if (!contents.isEmpty()) {
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : parse error in" << d->bookmarksFile << "at line"
                                       << result.errorLine << "column" << result.errorColumn << ":"
                                       << result.errorMessage;
            d->unreadContents = contents;
            d->keepUnreadContents = true;
        }
        break;
    case OvXmlIo::ParseResult::TooDeep:
    case OvXmlIo::ParseResult::DeclaresEntities:
    case OvXmlIo::ParseResult::TooManyAttributes:
    case OvXmlIo::ParseResult::TooLarge:
        if (result.status == OvXmlIo::ParseResult::TooDeep)
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : not reading" << d->bookmarksFile
                                       << "- it is nested at least" << result.depth << "levels deep, the limit is"
                                       << OvXmlIo::kMaxNestingDepth;
        else if (result.status == OvXmlIo::ParseResult::TooManyAttributes)
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : not reading" << d->bookmarksFile
                                       << "- an element has" << result.attributes << "attributes, the limit is"
                                       << OvXmlIo::kMaxAttributesPerElement;
        else if (result.status == OvXmlIo::ParseResult::TooLarge)
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : not reading" << d->bookmarksFile
                                       << "- it is larger than" << OvXmlIo::kMaxDocumentSize << "bytes";
        else
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : not reading" << d->bookmarksFile
                                       << "- its document type declares entities";
        d->doc = QDomDocument(xbelDocumentType());
        createXbelRoot(d->doc);
        d->unreadContents = contents;
        d->keepUnreadContents = true;
        break;
    }

    if (d->doc.documentElement().isNull()) {
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : main tag is missing, creating default "
                                   << d->bookmarksFile;
        d->doc.appendChild(d->doc.createElement(OvXbel::kXbelTag));
    }

    const QString mainTag = d->doc.documentElement().tagName();
    if (mainTag != OvXbel::kXbelTag)
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : unknown main tag " << mainTag;

    repairXmlDeclaration(d->doc);
    d->documentReplaced();
    d->fileLoadedCleanly = result.status == OvXmlIo::ParseResult::Ok && result.invalidUtf8Offset < 0;
}

bool OvBookmarkManager::save(bool toolbarCache) const
{
    return saveAs(d->bookmarksFile, toolbarCache);
}

bool OvBookmarkManager::saveAs(const QString &filename, bool toolbarCache) const
{
    const auto fail = [this, &filename](const QString &reason, int errorCode) {
        const QString message
            = tr("Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown once. "
                 "The cause of the error needs to be fixed as quickly as possible, which is most likely a full hard "
                 "drive.")
                  .arg(filename, reason);
        qCCritical(OVBOOKMARKS_LOG).noquote()
            << QStringLiteral("Unable to save bookmarks in %1. File reported the following error-code: %2.")
                   .arg(filename, QString::number(errorCode))
            << reason;
        if (!s_saveFailureReported) {
            s_saveFailureReported = true;
            Q_EMIT const_cast<OvBookmarkManager *>(this)->error(message);
        }
        return false;
    };

    // Checked before anything is touched: the rename would replace a pipe or a
    // device with a plain file.
    struct stat target;
    if (::stat(QFile::encodeName(filename).constData(), &target) == 0) {
        const QString kind = kindReason(target.st_mode);
        if (!kind.isEmpty())
            return fail(kind, QFileDevice::WriteError);
    }

    const bool ownFile = filename == d->bookmarksFile;
    const bool sameFile = ownFile || QFileInfo(filename) == QFileInfo(d->bookmarksFile);
    if (sameFile && d->fileUnreadable && !d->overwriteUnreadable && QFileInfo::exists(filename))
        return fail(tr("the file could not be read when it was loaded, and saving would replace it without a backup",
                       "@info reason of a failed save"),
                    QFileDevice::ReadError);

    const QString cacheName = filename + QLatin1String(".tbcache");
    const OvBookmarkGroup rootGroup = root();
    const bool writeCache = toolbarCache && !rootGroup.isToolbarGroup();
    const QDomElement toolbarElement = writeCache ? rootGroup.findToolbar() : QDomElement();
    // The first save into a new folder has no cache yet; the next one writes it.
    const QString folder = QFileInfo(filename).absolutePath();
    const bool folderExisted = QFileInfo(folder).isDir();
    QDir().mkpath(folder);

    prepareForWriting(*d);

    OvDirWatch *watch = OvDirWatch::self();
    if (ownFile)
        watch->removeFile(d->bookmarksFile);

    // One pass: the writer checks depth and well-formedness while it streams
    // UTF-8 into the file, and hands back the toolbar folder's bytes when they
    // stand in the text exactly as the cache holds them.
    ReplacingFile saveFile(filename);
    bool saved = false;
    QString reason;
    int code = QFileDevice::NoError;
    QByteArray toolbarBytes;
    bool toolbarCaptured = false;
    // The new file has the bits of the file it replaces; the side files
    // follow, as they hold the same bookmarks.
    mode_t mode = 0600;
    if (saveFile.open(&reason, &code)) {
        mode = permissionBits(saveFile.file());
        OvXmlIo::WriteOptions options;
        if (!toolbarElement.isNull() && toolbarElement.parentNode() == d->doc.documentElement()) {
            options.capture = toolbarElement;
            options.captured = &toolbarBytes;
            toolbarCaptured = true;
        }
        const OvXmlIo::WriteResult written
            = OvXmlIo::write(d->doc, options, [&saveFile](const char *data, qsizetype size) {
                  return writeAll(saveFile.file(), data, size);
              });
        if (written.status == OvXmlIo::WriteResult::SinkFailed) {
            failedWrite(saveFile.file(), &reason, &code);
        } else if (written.status != OvXmlIo::WriteResult::Ok) {
            reason = written.errorMessage;
            code = QFileDevice::WriteError;
        }
        saved = written.status == OvXmlIo::WriteResult::Ok && sync(saveFile.file(), &reason, &code);
        if (!saved)
            saveFile.cancel();
    }

    // The file on disk did not load cleanly: what is in memory is at best part
    // of it. Keep it aside before this document overwrites it; the backup copy
    // alone would lose it with the next save.
    if (saved && d->keepUnreadContents && sameFile) {
        const QString copyName = writeKeptCopy(d->bookmarksFile, d->unreadContents, mode, &reason, &code);
        if (copyName.isEmpty()) {
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : could not keep a copy of the unreadable file"
                                       << d->bookmarksFile << ":" << reason;
            saveFile.cancel();
            saved = false;
        } else {
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : the unreadable file" << d->bookmarksFile
                                       << "was kept as" << copyName;
            d->keepUnreadContents = false;
            d->unreadContents.clear();
        }
    }

    if (saved) {
        if (!writeCache) {
            QFile::remove(cacheName);
        } else if (folderExisted) {
            if (!toolbarCaptured && !toolbarElement.isNull())
                toolbarBytes = OvXmlIo::toString(toolbarElement, 1).toUtf8();
            QString cacheReason;
            if (cacheName == d->cacheName && toolbarBytes == d->cacheBytes
                && QFileInfo(cacheName).size() == toolbarBytes.size()) {
                // The same bytes: only newer than the collection, as readers of
                // the cache expect.
                ::utimensat(AT_FDCWD, QFile::encodeName(cacheName).constData(), nullptr, 0);
            } else if (replaceCache(cacheName, toolbarBytes, mode, &cacheReason)) {
                d->cacheName = cacheName;
                d->cacheBytes = toolbarBytes;
            } else {
                qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : could not write the toolbar cache"
                                           << cacheName << ":" << cacheReason;
            }
        }
        // The backup comes once the new text is safely on disk: a save that
        // fails before that leaves the file and its backup as they were.
        backUp(*d, filename, ownFile);
        // Managers in other processes take the same lock for the check and the
        // rename, so no other save can fall in between.
        const FolderLock lock(ownFile ? folder : QString());
        if (ownFile && !lock.isLocked())
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : saving" << filename
                                       << "without locking its folder:" << lock.error();
        if (ownFile)
            saved = keepOutsideChange(*d, mode, &reason, &code);
        if (saved)
            saved = saveFile.commit(&reason, &code);
        else
            saveFile.cancel();
        if (saved && ownFile)
            d->diskStamp = OvFileStamp::ofPath(d->bookmarksFile);
    }
    if (saved && ownFile)
        d->pendingVisits.clear();

    if (ownFile)
        watch->addFile(d->bookmarksFile);

    if (!saved)
        return fail(reason, code);
    if (ownFile)
        d->fileLoadedCleanly = true;
    if (sameFile)
        d->fileUnreadable = false;
    if (filename != d->temporariesClearedFor || !d->temporariesClearedAt.isValid()
        || d->temporariesClearedAt.hasExpired(60 * 1000)) {
        removeStaleTemporaries(filename);
        d->temporariesClearedFor = filename;
        d->temporariesClearedAt.start();
    }
    return true;
}

void OvBookmarkManager::setOverwriteUnreadable(bool overwrite)
{
    d->overwriteUnreadable = overwrite;
}

bool OvBookmarkManager::overwriteUnreadable() const
{
    return d->overwriteUnreadable;
}

bool OvBookmarkManager::updateAccessMetadata(const QString &url)
{
    d->map.update(this);
    const QList<OvBookmark> bookmarks = d->map.find(url);
    if (bookmarks.isEmpty())
        return false;
    for (OvBookmark bookmark : bookmarks)
        bookmark.updateAccessMetadata();
    const auto now = static_cast<quint32>(QDateTime::currentDateTimeUtc().toSecsSinceEpoch());
    OvPendingVisits &pending = d->pendingVisits[url];
    if (pending.count++ == 0)
        pending.first = now;
    pending.last = now;
    return true;
}

void OvBookmarkManager::reapplyPendingVisits()
{
    if (d->pendingVisits.isEmpty())
        return;
    d->map.update(this);
    for (auto it = d->pendingVisits.cbegin(); it != d->pendingVisits.cend(); ++it) {
        const QList<OvBookmark> bookmarks = d->map.find(it.key());
        for (OvBookmark bookmark : bookmarks) {
            bookmark.setMetaDataItem(OvXbel::kTimeAddedKey, QString::number(it->first), OvBookmark::KeepExisting);
            bookmark.setMetaDataItem(OvXbel::kTimeVisitedKey, QString::number(it->last));
            bool ok = false;
            const qint64 count = bookmark.metaDataItem(OvXbel::kVisitCountKey).toLongLong(&ok);
            // Capped like a single visit's count, never wrapping negative.
            const qint64 total = (ok ? qMax<qint64>(count, 0) : 0) + it->count;
            bookmark.setMetaDataItem(OvXbel::kVisitCountKey,
                                     QString::number(qMin<qint64>(total, std::numeric_limits<int>::max())));
        }
    }
}

QList<OvBookmark> OvBookmarkManager::bookmarksForUrl(const QUrl &url) const
{
    if (url.isEmpty())
        return {};
    d->map.update(const_cast<OvBookmarkManager *>(this));
    // Files carry either form: what setUrl() writes, or what other programs do.
    const QString written = url.toString();
    QList<OvBookmark> found = d->map.find(written);
    const QString encoded = url.toString(QUrl::FullyEncoded);
    if (encoded != written)
        found += d->map.find(encoded);
    return found;
}

QString OvBookmarkManager::path() const
{
    return d->bookmarksFile;
}

OvBookmarkManager::FileState OvBookmarkManager::fileState() const
{
    if (d->keepUnreadContents)
        return FileState::Damaged;
    if (d->fileUnreadable)
        return FileState::Unreadable;
    const QFileInfo info(d->bookmarksFile);
    if (!info.exists() && !info.isSymLink())
        return FileState::Missing;
    return info.isFile() ? FileState::Loaded : FileState::Unreadable;
}

QString OvBookmarkManager::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/ovbookmarks/bookmarks.xml");
}

OvBookmarkGroup OvBookmarkManager::root() const
{
    return OvBookmarkGroup(d->doc.documentElement());
}

OvBookmarkGroup OvBookmarkManager::toolbar()
{
    const OvBookmarkGroup rootGroup = root();
    const QDomElement marked = rootGroup.findToolbar();
    if (!marked.isNull())
        return OvBookmarkGroup(marked);
    rootGroup.internalElement().setAttribute(OvXbel::kToolbarAttribute, OvXbel::kYes);
    return rootGroup;
}

OvBookmark OvBookmarkManager::findByAddress(const QString &address) const
{
    OvBookmarkIndex &positions = *d->index;
    QDomElement result = d->doc.documentElement();
    // Pieces between '/' and '+'; not a number, negative or too large all read as 0.
    const QStringView text(address);
    for (qsizetype start = 0; start < text.size() && !result.isNull();) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('/') && text.at(end) != QLatin1Char('+'))
            ++end;
        if (end > start)
            result = positions.entryAt(result, text.mid(start, end - start).toUInt());
        start = end + 1;
    }
    if (result.isNull())
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::findByAddress: couldn't find item " << address;
    return OvBookmark(result);
}

void OvBookmarkManager::emitChanged()
{
    emitChanged(root());
}

OvBookmark OvBookmarkManager::findById(const QString &id) const
{
    return OvBookmark(d->index->findById(id));
}

void OvBookmarkManager::notifyEdited()
{
    d->index->invalidate();
    d->map.markForUpdate();
}

void OvBookmarkManager::emitChanged(const OvBookmarkGroup &group)
{
    // The edit may have added, moved or removed entries and locations, also
    // directly through the DOM.
    notifyEdited();
    // A failed save has been logged and, if it was the first, reported.
    saveAs(d->bookmarksFile, true);
    Q_EMIT changed(group.address());
}

QDomDocument OvBookmarkManager::internalDocument() const
{
    return d->doc;
}

void OvBookmarkManager::slotFileChanged(const QString &path)
{
    if (path != d->bookmarksFile)
        return;
    parse();
    reapplyPendingVisits();
    Q_EMIT changed(QStringLiteral(""));
}
