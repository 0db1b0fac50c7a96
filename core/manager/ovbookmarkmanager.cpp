// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkmanager.h"
#include "ovbookmarkmanager_p.h"

#include "ovbookmarks_debug_p.h"
#include "ovreplacingfile_p.h"
#include "ovsiblings_p.h"
#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include <QDateTime>
#include <QDomProcessingInstruction>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// Holds a bookmark collection as one DOM document and keeps it in step with its XML file.
// Construction reads the file through parse(), which leaves a usable document even when the file
// cannot be taken in and records for the storage object what has to be kept of it. Edits end in
// emitChanged(), which saves and then announces the changed folder. Changes from outside arrive
// through OvDirWatch and load the file again. Lookups by URL, id and position go through a map and
// an index over the document, so both must be marked stale after an edit.
static_assert(OvBookmarkManager::kKeptCopiesPerKind == OvBookmarkStorage::kKeptCopies);

namespace
{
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
    // The root is appended first to give insertBefore() its reference node; the declaration has to
    // be the first thing in the file.
    doc.insertBefore(createXmlDeclaration(doc), root);
    return root;
}

QString tooLargeReason()
{
    return OvBookmarkManager::tr("it is larger than %1 MiB", "@info reason a file was not read")
        .arg(OvXmlIo::kMaxDocumentSize / (1024 * 1024));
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

// Missing is kept apart from Failed because parse() treats them differently: a missing file sets
// no load error, while a failed one is also marked unreadable.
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
    // ENOTDIR counts as missing too: a part of the path that should be a folder is something else,
    // so nothing can exist under that name.
    const auto missingOr
        = [](OpenResult other) { return errno == ENOENT || errno == ENOTDIR ? OpenResult::Missing : other; };
    struct stat info;
    if (::stat(name.constData(), &info) != 0) {
        *reason = qt_error_string(errno);
        return missingOr(OpenResult::Failed);
    }
    *reason = OvReplacingFile::kindReason(info.st_mode);
    // An empty reason means that the kind is accepted.
    if (!reason->isEmpty())
        return OpenResult::WrongKind;

    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = qt_error_string(errno);
        return missingOr(OpenResult::Failed);
    }
    // Asks about the open descriptor, not the path, so the answer concerns the very file that will
    // be read.
    if (::fstat(fd, &info) != 0) {
        *reason = qt_error_string(errno);
        ::close(fd);
        return OpenResult::Failed;
    }
    *reason = OvReplacingFile::kindReason(info.st_mode);
    if (!reason->isEmpty()) {
        ::close(fd);
        return OpenResult::WrongKind;
    }
    // With AutoCloseHandle the QFile closes the descriptor from here on. When open() fails it has
    // not taken it over, hence the close() in that branch.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = file.errorString();
        ::close(fd);
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

// Reads all of @p file into @p contents unless it holds more than @p limit bytes.
bool readAtMost(QFile &file, qint64 limit, QByteArray *contents)
{
    constexpr qint64 chunk = 1024 * 1024;
    for (;;) {
        const QByteArray piece = file.read(chunk);
        if (piece.isEmpty())
            return true;
        // Tested before the append, so contents never grows past the limit. With a limit of 100, a
        // file of 100 bytes passes and one of 101 returns false; contents may then hold the
        // earlier chunks and must not be used.
        if (contents->size() + piece.size() > limit)
            return false;
        contents->append(piece);
    }
}

// What the file must hold that the document may not yet: an id on every
// folder and bookmark (entries of another program's file get theirs at the
// first save, and only then), and the namespaces of the prefixes the library
// writes, declared on the root, so that namespace-aware readers take the file.
void prepareForWriting(OvBookmarkManager &manager, OvBookmarkManagerPrivate &d)
{
    manager.assignIds();
    QDomElement root = d.doc.documentElement();
    // A document with another main tag gets its ids but no namespace declarations.
    if (root.tagName() != OvXbel::kXbelTag)
        return;
    const std::pair<QLatin1String, QLatin1String> namespaces[] = {
        {QLatin1String("xmlns:bookmark"), OvXbel::kDesktopBookmarkNamespaceUri},
        {QLatin1String("xmlns:mime"), OvXbel::kMimeNamespaceUri},
    };
    for (const auto &[name, uri] : namespaces) {
        // One more attribute than a file may hold would make it unreadable.
        if (!root.hasAttribute(name) && root.attributes().count() < OvXmlIo::kMaxAttributesPerElement)
            root.setAttribute(name, uri);
    }
}

} // namespace

OvBookmarkManagerPrivate::OvBookmarkManagerPrivate(const QString &bookmarksFile)
    : doc(xbelDocumentType())
    , bookmarksFile(bookmarksFile)
    , storage(bookmarksFile)
{
}

OvBookmarkManager::OvBookmarkManager(const QString &bookmarksFile, QObject *parent)
    : QObject(parent)
    , d(new OvBookmarkManagerPrivate(bookmarksFile))
{
    load();
}

OvBookmarkManager::OvBookmarkManager(const QString &bookmarksFile, LockMode mode, QObject *parent)
    : QObject(parent)
    , d(new OvBookmarkManagerPrivate(bookmarksFile))
{
    if (mode == LockMode::HoldLock) {
        QString reason;
        // The lock is tried before the file is read. A failure is only logged and loading goes on,
        // so a caller that depends on the lock has to ask holdsLock().
        d->holdsLock = d->storage.holdFolderLock(&reason);
        if (!d->holdsLock)
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager : could not lock the folder of" << d->bookmarksFile << ":"
                                       << reason;
    }
    load();
}

// Shared by both constructors. A missing file gives an empty collection in memory and nothing is
// written here. The watch is set up in either case, so a file that another program creates later
// arrives through slotFileChanged().
void OvBookmarkManager::load()
{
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

bool OvBookmarkManager::holdsLock() const
{
    return d->holdsLock;
}

OvBookmarkManager::~OvBookmarkManager()
{
    // Registrations are counted: one left behind would keep the file watched
    // while a later manager of the same file saves, and that manager would
    // take its own writes for outside changes.
    if (OvDirWatch *watch = OvDirWatch::self())
        watch->removeFile(d->bookmarksFile);
}

// Runs at construction and again after each outside change, so it first clears what the previous
// reading recorded. Each way out leaves a document with a root element and calls
// documentReplaced(). keepUnreadContents marks a file holding something the document does not,
// which the storage must keep before it is overwritten.
void OvBookmarkManager::parse()
{
    d->storage.unreadContents.clear();
    d->storage.keepUnreadContents = false;
    d->storage.fileLoadedCleanly = false;
    d->storage.fileUnreadable = false;
    d->loadError.clear();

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
        // Only Failed sets the flag. For a folder or a pipe at the path, fileState() finds out by
        // itself that it is no regular file.
        d->storage.fileUnreadable = opened == OpenResult::Failed;
        if (opened != OpenResult::Missing)
            d->loadError = reason;
        d->storage.diskStamp = OvFileStamp::ofPath(d->bookmarksFile);
        d->doc = QDomDocument(xbelDocumentType());
        createXbelRoot(d->doc);
        d->documentReplaced();
        return;
    }

    // The stamp of what is read, not of what the path names a moment later.
    d->storage.diskStamp = OvFileStamp::ofHandle(file.handle());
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
        d->loadError = tooLargeReason();
        d->doc = QDomDocument(xbelDocumentType());
        createXbelRoot(d->doc);
        // Too large to hold: the first save copies the file aside instead.
        d->storage.unreadContents = QByteArray();
        d->storage.keepUnreadContents = true;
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
            d->storage.unreadContents = contents;
            d->storage.keepUnreadContents = true;
        }
        break;
    // A file of zero bytes sets neither a load error nor keepUnreadContents, as there is nothing
    // in it to lose.
    case OvXmlIo::ParseResult::SyntaxError:
        // An empty file says all there is to say through the missing main tag.
        if (!contents.isEmpty()) {
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : parse error in" << d->bookmarksFile << "at line"
                                       << result.errorLine << "column" << result.errorColumn << ":"
                                       << result.errorMessage;
            d->loadError = tr("it is not well-formed at line %1, column %2: %3", "@info reason a file was not read")
                               .arg(result.errorLine)
                               .arg(result.errorColumn)
                               .arg(result.errorMessage);
            d->storage.unreadContents = contents;
            d->storage.keepUnreadContents = true;
        }
        break;
    // These four refusals end alike: after the log line and the error text, whatever is in the
    // document gives way to an empty collection, and the bytes read go to the storage to be kept.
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
        if (result.status == OvXmlIo::ParseResult::TooDeep)
            d->loadError = tr("it is nested deeper than %1 levels", "@info reason a file was not read")
                               .arg(OvXmlIo::kMaxNestingDepth);
        else if (result.status == OvXmlIo::ParseResult::TooManyAttributes)
            d->loadError = tr("an element has more than %1 attributes", "@info reason a file was not read")
                               .arg(OvXmlIo::kMaxAttributesPerElement);
        else if (result.status == OvXmlIo::ParseResult::TooLarge)
            d->loadError = tooLargeReason();
        else
            d->loadError = tr("its document type declares entities, which collections never hold",
                              "@info reason a file was not read");
        d->doc = QDomDocument(xbelDocumentType());
        createXbelRoot(d->doc);
        d->storage.unreadContents = contents;
        d->storage.keepUnreadContents = true;
        break;
    }

    if (d->doc.documentElement().isNull()) {
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : main tag is missing, creating default "
                                   << d->bookmarksFile;
        // Gives the later steps, and root(), an element to work on. A root with another name is
        // logged below but left as it is.
        d->doc.appendChild(d->doc.createElement(OvXbel::kXbelTag));
    }

    const QString mainTag = d->doc.documentElement().tagName();
    if (mainTag != OvXbel::kXbelTag)
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : unknown main tag " << mainTag;

    repairXmlDeclaration(d->doc);
    d->documentReplaced();
    // True only for a file read whole. Reading with replaced characters leaves it false, and so do
    // the early returns above, through the reset at the top.
    d->storage.fileLoadedCleanly = result.status == OvXmlIo::ParseResult::Ok && result.invalidUtf8Offset < 0;
}

bool OvBookmarkManager::save(bool toolbarCache) const
{
    return saveAs(d->bookmarksFile, toolbarCache);
}

// Const, yet it completes ids and namespaces in the document itself, so that memory and file
// agree. Saving under another name leaves the watch, the pending visits and outsideCopy()
// untouched, but its outcome still sets lastSaveError and the failure flag.
bool OvBookmarkManager::saveAs(const QString &filename, bool toolbarCache) const
{
    const bool ownFile = filename == d->bookmarksFile;
    prepareForWriting(*const_cast<OvBookmarkManager *>(this), *d);

    OvDirWatch *watch = OvDirWatch::self();
    // The own file is not watched while it is written; otherwise the save would come back as an
    // outside change and reload the document. The watch is restored before the outcome is looked
    // at, so a failed save has it back too.
    if (ownFile)
        watch->removeFile(d->bookmarksFile);
    const OvBookmarkStorage::Outcome outcome = d->storage.save(d->doc, filename, toolbarCache);
    if (ownFile)
        watch->addFile(d->bookmarksFile);

    d->lastSaveError = outcome.reason;
    if (!outcome.saved) {
        qCCritical(OVBOOKMARKS_LOG).noquote()
            << QStringLiteral("Unable to save bookmarks in %1. File reported the following error-code: %2.")
                   .arg(filename, QString::number(outcome.code))
            << outcome.reason;
        // Once for each run of failures of this manager, not at every edit.
        if (!d->saveFailureReported) {
            d->saveFailureReported = true;
            Q_EMIT const_cast<OvBookmarkManager *>(this)->error(
                tr("Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown "
                   "once. The cause of the error needs to be fixed as quickly as possible, which is most likely a "
                   "full hard drive.")
                    .arg(filename, outcome.reason));
        }
        return false;
    }
    // A success arms the error signal again, so the next run of failures is reported once more.
    d->saveFailureReported = false;
    // These visits are in the file now. Left in the list, they would be counted a second time
    // after the next reload.
    if (ownFile)
        d->pendingVisits.clear();
    if (ownFile)
        d->outsideCopy = outcome.outsideCopy;
    // Sent after the manager's own state is up to date, as a slot may call back into it.
    if (!outcome.outsideCopy.isEmpty())
        Q_EMIT const_cast<OvBookmarkManager *>(this)->outsideVersionKept(outcome.outsideCopy);
    return true;
}

QString OvBookmarkManager::outsideCopy() const
{
    return d->outsideCopy;
}

QList<OvBookmarkManager::KeptCopy> OvBookmarkManager::keptCopies() const
{
    QList<KeptCopy> copies;
    // The cast needs both Kind enumerations to give the same values the same meaning; a change to
    // one has to be made in the other as well.
    for (const OvBookmarkStorage::KeptCopy &kept : d->storage.keptCopies())
        copies.append({kept.fileName, static_cast<KeptCopy::Kind>(kept.kind), kept.modified, kept.size});
    return copies;
}

// The steps that can be refused come first: the name is looked up among the kept copies, the copy
// is parsed into a document of its own, and the current file is put aside. Only then is the
// document swapped and saved. If the save fails, the previous document is put back.
bool OvBookmarkManager::restore(const QString &fileName, QString *errorMessage)
{
    const auto fail = [errorMessage](const QString &message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };
    // Compared as an absolute path, so a relative name of a kept copy is found too. A file that is
    // not in the list is refused even if it holds a valid collection.
    const QString wanted = QFileInfo(fileName).absoluteFilePath();
    const QList<KeptCopy> copies = keptCopies();
    if (std::none_of(copies.cbegin(), copies.cend(),
                     [&wanted](const KeptCopy &copy) { return copy.fileName == wanted; }))
        return fail(tr("%1 is neither the backup nor a kept copy of %2", "@info").arg(fileName, d->bookmarksFile));

    QFile file(wanted);
    QString reason;
    QByteArray contents;
    if (openForReading(file, &reason) != OpenResult::Opened)
        return fail(tr("Cannot read %1: %2", "@info").arg(fileName, reason));
    if (file.size() > OvXmlIo::kMaxDocumentSize || !readAtMost(file, OvXmlIo::kMaxDocumentSize, &contents))
        return fail(tr("Cannot read %1: %2", "@info").arg(fileName, tooLargeReason()));
    QDomDocument restored(xbelDocumentType());
    const OvXmlIo::ParseResult result = OvXmlIo::parse(restored, contents);
    // Only a copy read whole: a partial one would replace the collection
    // with less than the copy holds.
    if (result.status != OvXmlIo::ParseResult::Ok || result.invalidUtf8Offset >= 0
        || restored.documentElement().tagName() != OvXbel::kXbelTag)
        return fail(
            tr("Cannot restore %1: it does not read as a whole collection (%2)", "@info")
                .arg(fileName,
                     result.errorMessage.isEmpty() ? tr("invalid UTF-8 or no XBEL", "@info") : result.errorMessage));

    QString copyName;
    // Must come before save(), which replaces the file. copyName may stay empty on success, which
    // is why it is tested before each use below.
    if (!d->storage.keepCurrent(&copyName, &reason))
        return fail(tr("Cannot keep %1 as %2: %3", "@info").arg(d->bookmarksFile, copyName, reason));
    repairXmlDeclaration(restored);
    // QDomDocument is a shared handle: this keeps the old tree alive for the way back and copies
    // nothing.
    const QDomDocument previous = d->doc;
    d->doc = restored;
    d->documentReplaced();
    if (!save()) {
        d->doc = previous;
        d->documentReplaced();
        // The copy was made for a replacement that did not take place.
        if (!copyName.isEmpty())
            QFile::remove(copyName);
        return fail(tr("Cannot save %1: %2", "@info").arg(d->bookmarksFile, d->lastSaveError));
    }
    if (!copyName.isEmpty())
        qCInfo(OVBOOKMARKS_LOG) << "OvBookmarkManager::restore :" << d->bookmarksFile << "restored from" << wanted
                                << "- the file it replaced was kept as" << copyName;
    // findByAddress() reads the empty address as the root, so this announces that the whole
    // collection has changed.
    Q_EMIT changed(QStringLiteral(""));
    return true;
}

void OvBookmarkManager::setOverwriteUnreadable(bool overwrite)
{
    d->storage.overwriteUnreadable = overwrite;
}

bool OvBookmarkManager::overwriteUnreadable() const
{
    return d->storage.overwriteUnreadable;
}

// Counts a visit on every bookmark found for the URL, in memory only; no save happens here. The
// visit is also noted under the URL, so that it can be repeated if an outside change replaces the
// document before the next save. An unknown URL returns false and notes nothing.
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
    // operator[] starts a new URL with a fresh entry, so the first visit finds a count of 0 and
    // sets first. After three visits the count is 3, first is the time of the first visit and last
    // that of the third.
    if (pending.count++ == 0)
        pending.first = now;
    pending.last = now;
    return true;
}

// Meant to run right after parse(), when the fresh document lacks the visits counted since the
// last save. The list is not cleared here, because the file still lacks them too and another
// reload may follow; a successful saveAs() of the own file clears it.
void OvBookmarkManager::reapplyPendingVisits()
{
    if (d->pendingVisits.isEmpty())
        return;
    d->map.update(this);
    for (auto it = d->pendingVisits.cbegin(); it != d->pendingVisits.cend(); ++it) {
        const QList<OvBookmark> bookmarks = d->map.find(it.key());
        for (OvBookmark bookmark : bookmarks) {
            // With KeepExisting, a time that the file already holds is not replaced by that of the
            // first pending visit.
            bookmark.setMetaDataItem(OvXbel::kTimeAddedKey, QString::number(it->first), OvBookmark::KeepExisting);
            bookmark.setMetaDataItem(OvXbel::kTimeVisitedKey, QString::number(it->last));
            bool ok = false;
            const qint64 count = bookmark.metaDataItem(OvXbel::kVisitCountKey).toLongLong(&ok);
            // Capped like a single visit's count, never wrapping negative.
            const qint64 total = (ok ? qMax<qint64>(count, 0) : 0) + it->count;
            // A stored count of 5 with 2 pending visits gives 7. A missing, malformed or negative
            // count starts from 0 and gives 2. The sum is made in 64 bits, so the cap is applied
            // to the true total.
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
    // Searched a second time only when the forms differ, as equal strings would list each bookmark
    // twice. They differ for non-ASCII letters, for example: é in one form is %C3%A9 in the other.
    if (encoded != written)
        found += d->map.find(encoded);
    return found;
}

QString OvBookmarkManager::path() const
{
    return d->bookmarksFile;
}

QString OvBookmarkManager::loadErrorString() const
{
    return d->loadError;
}

OvBookmarkManager::FileState OvBookmarkManager::fileState() const
{
    // Asked first because a damaged file is still a regular file and would pass for Loaded below.
    if (d->storage.keepUnreadContents)
        return FileState::Damaged;
    if (d->storage.fileUnreadable)
        return FileState::Unreadable;
    const QFileInfo info(d->bookmarksFile);
    // A symbolic link whose target is gone does not exist for QFileInfo but still is a link. It is
    // therefore not Missing and comes out as Unreadable.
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

// Not const, because without a marked folder it marks the root and returns that. The mark is set
// in memory and reaches the file with the next save.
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
    // Goes down one level for each piece: /2/0 takes entry 2 of the root, then entry 0 of that
    // folder. Doubled or trailing separators make empty pieces, which are skipped, so an empty
    // address or a lone slash gives the root. The walk stops at the first piece that leads
    // nowhere, and the result is then a null bookmark.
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

QList<OvBookmark> OvBookmarkManager::insertTree(const OvBookmarkGroup &folder, const QDomDocumentFragment &tree,
                                                QString *errorMessage, InsertMode mode)
{
    const auto fail = [errorMessage](const QString &message) {
        if (errorMessage)
            *errorMessage = message;
        return QList<OvBookmark>();
    };
    QDomElement target = folder.internalElement();
    // A folder obtained before a reload or restore belongs to the replaced document. Entries added
    // there would not reach the file, so it is refused.
    if (target.isNull() || !folder.isGroup() || target.ownerDocument() != d->doc)
        return fail(tr("The target folder is not part of the collection", "@info"));
    if (tree.isNull() || !tree.hasChildNodes())
        return fail(tr("There is nothing to insert", "@info"));
    // Built elsewhere: copied in once.
    const QDomDocumentFragment entries
        = tree.ownerDocument() == d->doc ? tree : d->doc.importNode(tree, true).toDocumentFragment();
    // Element levels above the folder's entries, and the deepest below them.
    int above = 0;
    // Counts the folder and its ancestors up to the root, giving 2 for a folder directly below the
    // root. With entries three levels deep the document would reach 5. This is tested before
    // anything is inserted, because parse() refuses a file nested deeper than the limit.
    for (QDomNode node = target; node.isElement(); node = node.parentNode())
        ++above;
    const int deepest = OvXmlIo::elementLevels(entries);
    if (above + deepest > OvXmlIo::kMaxNestingDepth)
        return fail(tr("The folders would be nested deeper than a collection can hold", "@info"));

    // Looked up before the loop, so that a toolbar folder arriving with the tree is not taken for
    // one the collection already had.
    const bool hadToolbar = !root().findToolbar().isNull();
    QList<OvBookmark> added;
    OvBookmarkGroup into = folder;
    for (QDomNode node = entries.firstChild(); !node.isNull();) {
        // Fetched before addBookmark(), which may move the element out of the fragment and so
        // change its siblings.
        const QDomNode next = node.nextSibling();
        const QDomElement element = node.toElement();
        if (OvBookmarkIndex::isEntry(element)) {
            // One toolbar folder per collection: the one there stays.
            if (hadToolbar) {
                const OvBookmarkGroup group(element);
                QDomElement marked;
                // findToolbar() gives one marked folder at a time, so it is asked again until none
                // is left.
                while (!(marked = group.findToolbar()).isNull())
                    marked.removeAttribute(OvXbel::kToolbarAttribute);
            }
            added.append(into.addBookmark(OvBookmark(element)));
        }
        node = next;
    }
    // In another mode nothing is saved or announced here, and that is left to the caller.
    if (mode == InsertMode::SaveAndAnnounce)
        emitChanged(folder);
    return added;
}

void OvBookmarkManager::assignIds()
{
    const int duplicates = d->index->assignIds();
    // Each saveAs() comes through here, so the flag keeps the warning from being repeated at every
    // save.
    if (duplicates > 0 && !d->duplicateIdsReported) {
        d->duplicateIdsReported = true;
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager :" << duplicates << "entries of" << d->bookmarksFile
                                   << "had the id of an earlier entry and were given new ones";
    }
}

OvBookmark OvBookmarkManager::findById(const QString &id) const
{
    return OvBookmark(d->index->findById(id));
}

// Marks the lookups stale without saving or sending changed(), for edits that are not followed by
// emitChanged() right away. Without it, searches by URL, id or address could still answer from the
// state before the edit.
void OvBookmarkManager::notifyEdited()
{
    d->index->invalidate();
    d->map.markForUpdate();
}

// The lookups are marked stale before the save, since saveAs() has the index assign ids. changed()
// is sent even when the save failed, because the document in memory has changed all the same.
void OvBookmarkManager::emitChanged(const OvBookmarkGroup &group)
{
    // The edit may have added, moved or removed entries and locations, also
    // directly through the DOM; the save brings the ids up to date first.
    d->index->forgetPositions();
    d->map.markForUpdate();
    // A failed save has been logged and, if it was the first, reported.
    saveAs(d->bookmarksFile, true);
    Q_EMIT changed(group.address());
}

// The returned handle shares its tree with the manager, so edits made through it change the
// collection and need notifyEdited() or emitChanged() afterwards. After a reload or restore, a
// handle taken earlier still refers to the replaced tree.
QDomDocument OvBookmarkManager::internalDocument() const
{
    return d->doc;
}

void OvBookmarkManager::slotFileChanged(const QString &path)
{
    // The watch object is shared, so signals about files of other managers arrive here as well.
    if (path != d->bookmarksFile)
        return;
    // Replaces the whole document, so bookmarks and folders obtained earlier no longer belong to
    // the collection. The pending visits are put back before changed() is sent, so that listeners
    // already see them.
    parse();
    reapplyPendingVisits();
    Q_EMIT changed(QStringLiteral(""));
}
