// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkimporter.h"

#include "ovbookmarks_debug_p.h"
#include "ovdetachednodes_p.h"
#include "ovfaviconstore.h"
#include "ovimportexport_p.h"
#include "ovxmlio_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

#include <sys/mman.h>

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

// The character sets that name UTF-16 or UTF-32: a file whose META line was
// read as ASCII is in neither, and browsers take it for UTF-8.
bool namesWideUnicode(const QString &name)
{
    return name.startsWith(QLatin1String("utf-16"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("utf-32"), Qt::CaseInsensitive)
        || name.compare(QLatin1String("ucs-2"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("unicode"), Qt::CaseInsensitive) == 0;
}

// The character sets that write other characters in ASCII bytes (escape
// sequences and shifts), for which ASCII text still needs decoding.
bool writesInAscii(const QString &name)
{
    return name.startsWith(QLatin1String("iso-2022"), Qt::CaseInsensitive)
        || name.compare(QLatin1String("utf-7"), Qt::CaseInsensitive) == 0
        || name.startsWith(QLatin1String("hz-gb"), Qt::CaseInsensitive);
}

// The address space an import takes at its peak, save included, for each
// byte of input: measured under limits with files of 35 MB (HTML) and 54 MB
// (JSON), and rounded up.
constexpr qint64 kHtmlMemoryFactor = 66;
constexpr qint64 kJsonMemoryFactor = 22;

// Whether the system grants @p bytes of memory now: asked for as address
// space and given back untouched. A limit on the address space, or a request
// larger than the machine's memory and swap, is refused here; the parser and
// QDom would abort on it halfway.
bool memoryAvailable(qint64 bytes)
{
    void *block = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return false;
    ::munmap(block, size_t(bytes));
    return true;
}

bool isAscii(QByteArrayView data)
{
    return std::all_of(data.begin(), data.end(), [](char c) { return uchar(c) < 0x80; });
}

// HTML in another character set than UTF-8, as its META line names it, as
// UTF-8; @p data itself when it names none or UTF-8. Text that is valid UTF-8
// stays UTF-8 whatever the line says (exporters left stale META lines),
// except ASCII in a character set such as ISO-2022-JP that writes its
// characters in ASCII bytes.
bool htmlAsUtf8(const QByteArray &data, QByteArray *utf8, QString *error)
{
    static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const QByteArrayView start = head(data);
    const QRegularExpressionMatch match = charsetPattern.match(QString::fromLatin1(start.data(), start.size()));
    const QString name = match.hasMatch() ? match.captured(1) : QString();
    const bool named = !name.isEmpty() && name.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("utf8"), Qt::CaseInsensitive) != 0 && !namesWideUnicode(name);
    const bool validUtf8 = data.isValidUtf8();
    if (validUtf8 && (!named || !writesInAscii(name) || !isAscii(data))) {
        // Shared, not copied, when there is no mark to drop.
        *utf8 = data.startsWith("\xEF\xBB\xBF") ? withoutByteOrderMark(data).toByteArray() : data;
        return true;
    }
    if (!named) {
        *error = namesWideUnicode(name)
            ? QCoreApplication::translate("OvBookmarkImporter",
                                          "The file is not valid UTF-8, and not in %1 as its META line says", "@info")
                  .arg(name)
            : QCoreApplication::translate("OvBookmarkImporter", "The file is not valid UTF-8", "@info");
        return false;
    }
    QStringDecoder decoder(qPrintable(name));
    if (!decoder.isValid()) {
        *error = QCoreApplication::translate("OvBookmarkImporter",
                                             "The file is in the character set %1, which cannot be read here", "@info")
                     .arg(name);
        return false;
    }
    const QString text = decoder.decode(data);
    if (decoder.hasError()) {
        *error = QCoreApplication::translate("OvBookmarkImporter", "The file is not valid %1", "@info").arg(name);
        return false;
    }
    *utf8 = text.toUtf8();
    return true;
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
    qint64 collectionSize = 0;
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
    // Refused before anything is built: the save would refuse the result.
    const bool html = format == NetscapeHtml;
    if (d->collectionSize + (html ? text.size() : text.size() / 2) > OvXmlIo::kMaxDocumentSize)
        return d->fail(QCoreApplication::translate("OvBookmarkImporter",
                                                   "With these entries the collection would be larger than %1 MiB, "
                                                   "more than it can hold",
                                                   "@info")
                           .arg(OvXmlIo::kMaxDocumentSize / (1024 * 1024)));
    const qint64 memory = qint64(text.size()) * (html ? kHtmlMemoryFactor : kJsonMemoryFactor);
    if (!memoryAvailable(memory))
        return d->fail(QCoreApplication::translate("OvBookmarkImporter",
                                                   "There is not enough memory to import the file: it needs about "
                                                   "%1 MiB",
                                                   "@info")
                           .arg(memory / (1024 * 1024)));

    d->builder = std::make_unique<OvImport::OvImportBuilder>(d->target);
    QString error;
    if (format == NetscapeHtml) {
        QByteArray utf8;
        if (!htmlAsUtf8(text, &utf8, &error) || !OvImport::readNetscapeHtml(utf8, *d->builder, &error))
            return d->fail(error);
        d->format = format;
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
    }
    // A well-formed file with nothing in it: an import would only rewrite the
    // collection.
    if (d->builder->bookmarkCount() + d->builder->folderCount() + d->builder->separatorCount() == 0) {
        d->format = UnknownFormat;
        d->checksumMatches = false;
        return d->fail(QCoreApplication::translate(
            "OvBookmarkImporter", "The file holds no bookmarks, folders or separators: nothing to import", "@info"));
    }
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

void OvBookmarkImporter::setCollectionSize(qint64 bytes)
{
    d->collectionSize = qMax<qint64>(bytes, 0);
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

QDomDocumentFragment OvBookmarkImporter::takeTree()
{
    if (!d->builder)
        return QDomDocumentFragment();
    QDomElement root = d->builder->root();
    QDomDocumentFragment tree;
    if (!d->target.isNull()) {
        // Only the top level moves: the entries stay where they were built.
        tree = d->target.createDocumentFragment();
        while (root.hasChildNodes())
            tree.appendChild(root.firstChild());
    } else {
        // QDom does not keep a document alive for its detached nodes: the
        // importer's own goes with it, so the tree goes to one that stays.
        QDomDocument lasting = OvDetachedNodes::document();
        tree = lasting.createDocumentFragment();
        for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling())
            tree.appendChild(lasting.importNode(node, true));
    }
    // Images go to the store; the collection keeps their URLs.
    QList<OvBookmark> entries;
    for (QDomElement entry = tree.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement())
        entries.append(OvBookmark(entry));
    OvFaviconStore::defaultStore()->takeIconData(entries);
    d->builder.reset();
    return tree;
}
