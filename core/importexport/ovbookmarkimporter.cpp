#include "ovbookmarkimporter.h"

#include "ovbookmarkmanager.h"
#include "ovbookmarks_debug_p.h"
#include "ovfaviconstore.h"
#include "ovimportexport_p.h"
#include "ovxmlio_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>

static_assert(OvBookmarkImporter::kMaxFileSize == OvImport::kMaxInputSize);
static_assert(OvBookmarkImporter::kMaxEntries == OvImport::kMaxEntries);
static_assert(OvBookmarkImporter::kMaxFolderDepth == OvImport::kMaxFolderDepth);
// The deepest folder's bookmark carries info, metadata and an item below it.
static_assert(OvImport::kMaxFolderDepth + 6 <= OvXmlIo::kMaxNestingDepth);

namespace
{
QByteArrayView withoutByteOrderMark(const QByteArray &data)
{
    QByteArrayView view(data);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return view;
}

QByteArrayView head(const QByteArray &data)
{
    QByteArrayView view = withoutByteOrderMark(data).first(qMin<qsizetype>(withoutByteOrderMark(data).size(), 4096));
    while (!view.isEmpty()
           && (view.front() == ' ' || view.front() == '\t' || view.front() == '\n' || view.front() == '\r'))
        view = view.sliced(1);
    return view;
}

bool containsNoCase(QByteArrayView haystack, const char *needle)
{
    return QLatin1String(haystack.data(), haystack.size()).contains(QLatin1String(needle), Qt::CaseInsensitive);
}

// HTML in another character set than UTF-8, as its META line names it, as
// UTF-8; @p data itself when it names none or UTF-8.
bool htmlAsUtf8(const QByteArray &data, QByteArray *utf8, QString *error)
{
    if (data.isValidUtf8()) {
        *utf8 = withoutByteOrderMark(data).toByteArray();
        return true;
    }
    static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const QByteArrayView start = head(data);
    const QRegularExpressionMatch match = charsetPattern.match(QString::fromLatin1(start.data(), start.size()));
    if (match.hasMatch()) {
        const QString name = match.captured(1);
        if (name.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0) {
            QStringDecoder decoder(qPrintable(name));
            if (decoder.isValid()) {
                const QString text = decoder.decode(data);
                if (!decoder.hasError()) {
                    *utf8 = text.toUtf8();
                    return true;
                }
            }
        }
    }
    *error = QCoreApplication::translate("OvBookmarkImporter", "The file is not valid UTF-8", "@info");
    return false;
}

int elementDepth(const QDomElement &start)
{
    int depth = 0;
    for (QDomNode node = start; node.isElement(); node = node.parentNode())
        ++depth;
    return depth;
}
} // namespace

class OvBookmarkImporterPrivate
{
public:
    void reset()
    {
        format = OvBookmarkImporter::UnknownFormat;
        error.clear();
        checksumMatches = false;
        builder.reset();
    }
    bool fail(const QString &reason)
    {
        builder.reset();
        error = reason;
        return false;
    }

    OvBookmarkImporter::Format format = OvBookmarkImporter::UnknownFormat;
    QDomDocument target;
    QString error;
    bool checksumMatches = false;
    std::unique_ptr<OvImport::OvImportBuilder> builder;
};

OvBookmarkImporter::OvBookmarkImporter()
    : d(new OvBookmarkImporterPrivate)
{
}

OvBookmarkImporter::~OvBookmarkImporter() = default;

OvBookmarkImporter::Format OvBookmarkImporter::detectFormat(const QByteArray &data)
{
    if (data.startsWith(QByteArrayView("mozLz40\0", 8)))
        return FirefoxJsonLz4;
    const QByteArrayView start = head(data);
    if (start.startsWith('{')) {
        if (start.contains("\"roots\""))
            return ChromiumJson;
        if (start.contains("text/x-moz-place"))
            return FirefoxJson;
        return UnknownFormat;
    }
    if (start.startsWith('<')
        && (containsNoCase(start, "<!DOCTYPE NETSCAPE-Bookmark-file-1>")
            || (containsNoCase(start, "<dl") && containsNoCase(start, "<dt"))))
        return NetscapeHtml;
    return UnknownFormat;
}

bool OvBookmarkImporter::readFile(const QString &path)
{
    d->reset();
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return d->fail(
            QCoreApplication::translate("OvBookmarkImporter", "%1 is not a regular file", "@info").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return d->fail(QCoreApplication::translate("OvBookmarkImporter", "Cannot open %1: %2", "@info")
                           .arg(path, file.errorString()));
    if (file.size() > kMaxFileSize)
        return d->fail(QCoreApplication::translate("OvBookmarkImporter", "The file is larger than %1 MiB", "@info")
                           .arg(kMaxFileSize / (1024 * 1024)));
    // One byte more than allowed tells a file that grew since.
    const QByteArray data = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return d->fail(QCoreApplication::translate("OvBookmarkImporter", "Cannot read %1: %2", "@info")
                           .arg(path, file.errorString()));
    if (!read(data)) {
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkImporter: not importing" << path << "-" << d->error;
        return false;
    }
    return true;
}

bool OvBookmarkImporter::read(const QByteArray &data)
{
    d->reset();
    if (data.size() > kMaxFileSize)
        return d->fail(QCoreApplication::translate("OvBookmarkImporter", "The file is larger than %1 MiB", "@info")
                           .arg(kMaxFileSize / (1024 * 1024)));
    const Format format = detectFormat(data);
    if (format == UnknownFormat)
        return d->fail(QCoreApplication::translate("OvBookmarkImporter",
                                                   "The file is no browser bookmarks file of a known format "
                                                   "(Netscape HTML, Firefox or Chromium JSON)",
                                                   "@info"));

    QByteArray text = data;
    if (format == FirefoxJsonLz4) {
        QString error;
        if (!OvImport::decompressMozLz4(data, &text, &error))
            return d->fail(error);
    }
    if (std::memchr(text.constData(), '\0', text.size()))
        return d->fail(
            QCoreApplication::translate("OvBookmarkImporter", "The file holds NUL bytes and is no text file", "@info"));

    d->builder = std::make_unique<OvImport::OvImportBuilder>(d->target);
    QString error;
    if (format == NetscapeHtml) {
        QByteArray utf8;
        if (!htmlAsUtf8(text, &utf8, &error) || !OvImport::readNetscapeHtml(utf8, *d->builder, &error))
            return d->fail(error);
    } else {
        OvImport::JsonKind kind;
        bool checksumMatches = false;
        if (!OvImport::readBrowserJson(text, *d->builder, &error, &kind, &checksumMatches))
            return d->fail(error);
        if (kind == OvImport::JsonKind::Chromium)
            d->format = ChromiumJson;
        else
            d->format = format == FirefoxJsonLz4 ? FirefoxJsonLz4 : FirefoxJson;
        d->checksumMatches = checksumMatches;
        return true;
    }
    d->format = format;
    return true;
}

OvBookmarkImporter::Format OvBookmarkImporter::format() const
{
    return d->format;
}

QString OvBookmarkImporter::errorString() const
{
    return d->error;
}

bool OvBookmarkImporter::checksumMatches() const
{
    return d->checksumMatches;
}

void OvBookmarkImporter::setTargetDocument(const QDomDocument &document)
{
    d->target = document;
}

QDomDocument OvBookmarkImporter::document() const
{
    return d->builder && d->target.isNull() ? d->builder->document() : QDomDocument();
}

int OvBookmarkImporter::bookmarkCount() const
{
    return d->builder ? d->builder->bookmarkCount() : 0;
}

int OvBookmarkImporter::folderCount() const
{
    return d->builder ? d->builder->folderCount() : 0;
}

int OvBookmarkImporter::separatorCount() const
{
    return d->builder ? d->builder->separatorCount() : 0;
}

bool OvBookmarkImporter::importInto(OvBookmarkManager *manager, const OvBookmarkGroup &folder)
{
    if (!manager || folder.internalElement().ownerDocument() != manager->internalDocument()) {
        d->error = QCoreApplication::translate("OvBookmarkImporter", "The target folder is not part of the collection",
                                               "@info");
        return false;
    }
    if (!d->builder) {
        d->error = QCoreApplication::translate("OvBookmarkImporter", "Nothing has been read to import", "@info");
        return false;
    }
    const bool hadToolbar = !manager->root().findToolbar().isNull();
    const QList<OvBookmark> added = insertInto(folder);
    if (added.isEmpty() && !d->error.isEmpty())
        return false;
    // Images go to the store; the collection keeps their URLs.
    OvFaviconStore::defaultStore()->takeIconData(added);
    if (hadToolbar) {
        for (const OvBookmark &entry : added) {
            const OvBookmarkGroup group = entry.toGroup();
            QDomElement marked;
            while (!(marked = group.findToolbar()).isNull())
                marked.removeAttribute(QStringLiteral("toolbar"));
        }
    }
    manager->emitChanged(folder);
    return true;
}

QList<OvBookmark> OvBookmarkImporter::insertInto(const OvBookmarkGroup &folder)
{
    QList<OvBookmark> added;
    QDomElement target = folder.internalElement();
    if (!d->builder || target.isNull() || !folder.isGroup()) {
        d->error = d->builder
            ? QCoreApplication::translate("OvBookmarkImporter", "The target is not a folder", "@info")
            : QCoreApplication::translate("OvBookmarkImporter", "Nothing has been read to import", "@info");
        return added;
    }
    // The deepest imported element: the folders, then a bookmark with its
    // info, metadata block and item.
    const int importedDepth = d->builder->maxFolderDepth() + 5;
    if (elementDepth(target) + importedDepth > OvXmlIo::kMaxNestingDepth) {
        d->error = QCoreApplication::translate(
            "OvBookmarkImporter", "The folders would be nested deeper than a collection can hold", "@info");
        return added;
    }
    QDomDocument targetDocument = target.ownerDocument();
    QDomElement importedRoot = d->builder->root();
    const bool sameDocument = d->builder->document() == targetDocument;
    // Imported nodes are completed before they go into the tree.
    QDomElement child = importedRoot.firstChildElement();
    while (!child.isNull()) {
        const QDomElement next = child.nextSiblingElement();
        const QDomElement entry = sameDocument ? child : targetDocument.importNode(child, true).toElement();
        target.appendChild(entry);
        added.append(OvBookmark(entry));
        child = next;
    }
    d->error.clear();
    d->builder.reset();
    return added;
}
