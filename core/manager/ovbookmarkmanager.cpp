#include "ovbookmarkmanager.h"
#include "ovbookmarkmanager_p.h"

#include "ovbookmarks_debug_p.h"
#include "ovsiblings_p.h"
#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include <QDateTime>
#include <QDir>
#include <QDomProcessingInstruction>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace
{
// Set by the first failed save of any manager; only that one is reported
// through error(), every later one is only logged.
bool s_saveFailureReported = false;

QString xbelDocumentType()
{
    return QStringLiteral("xbel");
}

QDomProcessingInstruction createXmlDeclaration(QDomDocument &doc)
{
    return doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
}

QDomElement createXbelRoot(QDomDocument &doc)
{
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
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

// QSaveFile's commit ignores a failing sync, which on a failing disk is the
// only sign that the data did not arrive.
bool sync(QFileDevice &file, QString *reason, int *code)
{
    if (::fdatasync(file.handle()) == 0 || errno == EINVAL || errno == ENOTSUP)
        return true;
    *reason = qt_error_string(errno);
    *code = QFileDevice::WriteError;
    return false;
}

bool writeSynced(QSaveFile &file, const QByteArray &data, QString *reason, int *code)
{
    if (!writeAll(file, data.constData(), data.size())) {
        failedWrite(file, reason, code);
        return false;
    }
    return sync(file, reason, code);
}

bool commit(QSaveFile &file, QString *reason, int *code)
{
    if (file.commit())
        return true;
    *reason = file.errorString();
    *code = file.error();
    return false;
}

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
    OvBackup::simpleBackupFile(fileName, QString(), QStringLiteral(".bak"));
}

// Writes @p contents to a new file next to @p path whose name carries the time,
// never replacing an existing file. Returns its name, or an empty string after
// setting @p errorString and @p errorCode.
QString writeKeptCopy(const QString &path, const QByteArray &contents, QString *errorString, int *errorCode)
{
    const QString base = path + QLatin1String(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1;; ++attempt) {
        const QString name = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        QFile copy(name);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(name) && attempt < 1000)
                continue;
            *errorString = copy.errorString();
            *errorCode = copy.error();
            return QString();
        }
        if (copy.write(contents) != contents.size() || !copy.flush()) {
            *errorString = copy.errorString();
            *errorCode = copy.error();
            copy.close();
            copy.remove();
            return QString();
        }
        copy.close();
        return name;
    }
}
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
    if (QFile::exists(d->bookmarksFile))
        parse();
    else
        createXbelRoot(d->doc);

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

    QFile file(d->bookmarksFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(OVBOOKMARKS_LOG) << "Can't open" << d->bookmarksFile;
        d->doc = QDomDocument(xbelDocumentType());
        createXbelRoot(d->doc);
        d->map.markForUpdate();
        return;
    }

    const QByteArray contents = file.readAll();
    file.close();

    d->doc = QDomDocument(xbelDocumentType());
    const OvXmlIo::ParseResult result = OvXmlIo::parse(d->doc, contents);
    switch (result.status) {
    case OvXmlIo::ParseResult::Ok:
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
        if (result.status == OvXmlIo::ParseResult::TooDeep)
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : not reading" << d->bookmarksFile
                                       << "- it is nested at least" << result.depth << "levels deep, the limit is"
                                       << OvXmlIo::kMaxNestingDepth;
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
        d->doc.appendChild(d->doc.createElement(QStringLiteral("xbel")));
    }

    const QString mainTag = d->doc.documentElement().tagName();
    if (mainTag != QLatin1String("xbel"))
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::parse : unknown main tag " << mainTag;

    repairXmlDeclaration(d->doc);
    d->map.markForUpdate();
    d->fileLoadedCleanly = result.status == OvXmlIo::ParseResult::Ok;
}

bool OvBookmarkManager::save(bool toolbarCache) const
{
    return saveAs(d->bookmarksFile, toolbarCache);
}

bool OvBookmarkManager::saveAs(const QString &filename, bool toolbarCache) const
{
    const auto fail = [this, &filename](const QString &reason, int errorCode) {
        const QString message =
            tr("Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown once. "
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

    const bool ownFile = filename == d->bookmarksFile;
    const QString cacheName = filename + QLatin1String(".tbcache");
    const OvBookmarkGroup rootGroup = root();
    const bool writeCache = toolbarCache && !rootGroup.isToolbarGroup();
    const QDomElement toolbarElement = writeCache ? rootGroup.findToolbar() : QDomElement();
    // The first save into a new folder has no cache yet; the next one writes it.
    const QString folder = QFileInfo(filename).absolutePath();
    const bool folderExisted = QFileInfo(folder).isDir();
    QDir().mkpath(folder);

    OvDirWatch *watch = OvDirWatch::self();
    if (ownFile)
        watch->removeFile(d->bookmarksFile);

    // One pass: the writer checks depth and well-formedness while it streams
    // UTF-8 into the file, and hands back the toolbar folder's bytes when they
    // stand in the text exactly as the cache holds them.
    QSaveFile saveFile(filename);
    bool saved = false;
    QString reason;
    int code = QFileDevice::NoError;
    QByteArray toolbarBytes;
    bool toolbarCaptured = false;
    if (saveFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        OvXmlIo::WriteOptions options;
        if (!toolbarElement.isNull() && toolbarElement.parentNode() == d->doc.documentElement()) {
            options.capture = toolbarElement;
            options.captured = &toolbarBytes;
            toolbarCaptured = true;
        }
        const OvXmlIo::WriteResult written =
            OvXmlIo::write(d->doc, options, [&saveFile](const char *data, qsizetype size) {
                return writeAll(saveFile, data, size);
            });
        if (written.status == OvXmlIo::WriteResult::SinkFailed) {
            failedWrite(saveFile, &reason, &code);
        } else if (written.status != OvXmlIo::WriteResult::Ok) {
            reason = written.errorMessage;
            code = QFileDevice::WriteError;
        }
        saved = written.status == OvXmlIo::WriteResult::Ok && sync(saveFile, &reason, &code);
        if (!saved)
            saveFile.cancelWriting();
    } else {
        reason = saveFile.errorString();
        code = saveFile.error();
    }

    // The file on disk did not load cleanly: what is in memory is at best part
    // of it. Keep it aside before this document overwrites it; the backup copy
    // alone would lose it with the next save.
    if (saved && d->keepUnreadContents && (ownFile || QFileInfo(filename) == QFileInfo(d->bookmarksFile))) {
        const QString copyName = writeKeptCopy(d->bookmarksFile, d->unreadContents, &reason, &code);
        if (copyName.isEmpty()) {
            qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : could not keep a copy of the unreadable file"
                                       << d->bookmarksFile << ":" << reason;
            saveFile.cancelWriting();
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
            QSaveFile cacheFile(cacheName);
            QString cacheReason;
            int cacheCode = QFileDevice::NoError;
            if (!cacheFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                cacheReason = cacheFile.errorString();
            else if (writeSynced(cacheFile, toolbarBytes, &cacheReason, &cacheCode))
                commit(cacheFile, &cacheReason, &cacheCode);
            if (!cacheReason.isEmpty())
                qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkManager::saveAs : could not write the toolbar cache"
                                           << cacheName << ":" << cacheReason;
        }
        // The backup comes once the new text is safely on disk: a save that
        // fails before that leaves the file and its backup as they were.
        backUp(*d, saveFile.fileName(), ownFile);
        saved = commit(saveFile, &reason, &code);
    }

    if (ownFile)
        watch->addFile(d->bookmarksFile);

    if (!saved)
        return fail(reason, code);
    if (ownFile)
        d->fileLoadedCleanly = true;
    return true;
}

bool OvBookmarkManager::updateAccessMetadata(const QString &url)
{
    d->map.update(this);
    const QList<OvBookmark> bookmarks = d->map.find(url);
    if (bookmarks.isEmpty())
        return false;
    for (OvBookmark bookmark : bookmarks)
        bookmark.updateAccessMetadata();
    return true;
}

QString OvBookmarkManager::path() const
{
    return d->bookmarksFile;
}

OvBookmarkGroup OvBookmarkManager::root() const
{
    // From here on address() of the document's nodes uses the kept positions.
    d->map.positions(d->doc);
    return OvBookmarkGroup(d->doc.documentElement());
}

OvBookmarkGroup OvBookmarkManager::toolbar()
{
    const OvBookmarkGroup rootGroup = root();
    const QDomElement marked = rootGroup.findToolbar();
    if (!marked.isNull())
        return OvBookmarkGroup(marked);
    rootGroup.internalElement().setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    return rootGroup;
}

OvBookmark OvBookmarkManager::findByAddress(const QString &address) const
{
    OvEntryPositions &positions = d->map.positions(d->doc);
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

void OvBookmarkManager::emitChanged(const OvBookmarkGroup &group)
{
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
    Q_EMIT changed(QStringLiteral(""));
}
