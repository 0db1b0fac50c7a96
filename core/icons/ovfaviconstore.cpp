// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovfaviconstore.h"

#include "ovbookmark.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarks_debug_p.h"
#include "ovxbelconstants.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDomElement>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

namespace
{
// Icons in memory: enough for menus and toolbars on a display of twice the density.
constexpr int kMemorySide = 32;
// A page file holds one URL; anything longer is not one of ours.
constexpr qint64 kMaxPageFileSize = 64 * 1024;
// How often a lookup looks for other processes' writes.
constexpr qint64 kRecheckMs = 1000;
const QLatin1String kImagesFolder{"images"};
const QLatin1String kPagesFolder{"pages"};
const QLatin1String kTemporaryPrefix{".tmp-"};
const QLatin1String kIconDataKey{"icon_data"};

QString hashName(const QString &key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString pageKey(const QUrl &pageUrl)
{
    return pageUrl.toString(QUrl::FullyEncoded);
}

// An icon without a URL of its own (or a data URL) belongs to its page alone.
QString imageKey(const QString &page, const QUrl &iconUrl)
{
    if (iconUrl.isValid() && !iconUrl.isEmpty() && iconUrl.scheme() != QLatin1String("data"))
        return iconUrl.toString(QUrl::FullyEncoded);
    return QLatin1String("page ") + page;
}

// Written beside the target and renamed over it: readers in other processes
// see the old file or the new one, never a part.
bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    QTemporaryFile file(QFileInfo(path).path() + QLatin1Char('/') + kTemporaryPrefix + QLatin1String("XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        qCWarning(OVBOOKMARKS_LOG) << "Could not write the icon file" << path << file.errorString();
        return false;
    }
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        qCWarning(OVBOOKMARKS_LOG) << "Could not rename the icon file into place" << path;
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

// Decodes with the limits: refused unread when too large, scaled down past kMaxSide.
QImage decodeLimited(QIODevice *device, const QByteArray &formatHint = QByteArray())
{
    QImageReader reader(device, formatHint);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    if (declared.isValid()
        && (declared.width() > OvFaviconStore::kMaxDeclaredSide
            || declared.height() > OvFaviconStore::kMaxDeclaredSide))
        return QImage();
    // Drawings and JPEG are decoded at the smaller size; the other formats
    // (PNG too, whatever it says of scaling) whole before they are scaled,
    // and a few kilobytes of PNG can stand for hundreds of megabytes of pixels.
    const QByteArray format = reader.format();
    const bool drawing = format == "svg" || format == "svgz";
    // Drawing text needs the fonts of a GUI application; a command-line
    // program leaves its drawings where they are instead of aborting.
    if (drawing && !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QImage();
    const bool scalesWhileDecoding = drawing || format == "jpeg" || format == "jpg";
    if (!scalesWhileDecoding
        && (declared.width() > OvFaviconStore::kMaxDecodedSide || declared.height() > OvFaviconStore::kMaxDecodedSide))
        return QImage();
    const bool large = declared.width() > OvFaviconStore::kMaxSide || declared.height() > OvFaviconStore::kMaxSide;
    if (large && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(declared.scaled(OvFaviconStore::kMaxSide, OvFaviconStore::kMaxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return QImage();
    if (image.width() > OvFaviconStore::kMaxSide || image.height() > OvFaviconStore::kMaxSide)
        image = image.scaled(OvFaviconStore::kMaxSide, OvFaviconStore::kMaxSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

QImage shrunk(const QImage &image, int side)
{
    if (image.isNull() || (image.width() <= side && image.height() <= side))
        return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Paints from an image, so that an icon can be made without a GUI
// application (pixmaps are made only when something paints it).
class ImageIconEngine : public QIconEngine
{
public:
    explicit ImageIconEngine(const QImage &image)
        : m_image(image)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const QSize size = m_image.size().scaled(rect.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(rect.center());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, m_image);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, image.rect(), QIcon::Normal, QIcon::Off);
        painter.end();
        return QPixmap::fromImage(image);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return m_image.size().scaled(size, Qt::KeepAspectRatio);
    }
    QIconEngine *clone() const override { return new ImageIconEngine(m_image); }
    QString key() const override { return QStringLiteral("OvImageIconEngine"); }

private:
    const QImage m_image;
};

QDomElement metaDataBlock(const QDomElement &entry, const QString &owner)
{
    const QDomElement info = entry.firstChildElement(OvXbel::kInfoTag);
    for (QDomElement block = info.firstChildElement(OvXbel::kMetadataTag); !block.isNull();
         block = block.nextSiblingElement(OvXbel::kMetadataTag)) {
        if (block.attribute(OvXbel::kOwnerAttribute) == owner)
            return block;
    }
    return QDomElement();
}

QUrl iconHref(const QDomElement &entry)
{
    const QDomElement block = metaDataBlock(entry, OvXbel::kDesktopBookmarkOwnerUri);
    return QUrl(block.firstChildElement(OvXbel::kIconTag).attribute(OvXbel::kHrefAttribute));
}
} // namespace

class OvFaviconStorePrivate
{
public:
    struct Page {
        QUrl iconUrl;
        QString imageName; ///< empty: the store has no icon for the page
    };

    QString imagePath(const QString &name) const
    {
        return directory + QLatin1Char('/') + kImagesFolder + QLatin1Char('/') + name + QLatin1String(".png");
    }
    QString pagePath(const QString &page) const
    {
        return directory + QLatin1Char('/') + kPagesFolder + QLatin1Char('/') + hashName(page);
    }
    bool ensureFolders() const;
    void forgetIfChangedOutside();
    void listPages();
    const Page &page(const QString &key);
    QImage readImage(const QString &name, bool touch) const;
    QImage memoryImage(const QString &name);
    bool store(OvFaviconStore *q, const QUrl &pageUrl, const QImage &image, const QUrl &iconUrl);
    qint64 imagesSize() const;

    QString directory;
    qint64 maxSize = OvFaviconStore::kDefaultMaxSize;
    // The images' size when last counted plus what this process wrote since; -1: not counted yet.
    qint64 estimatedSize = -1;
    QHash<QString, Page> pages;
    QSet<QString> pageFiles; ///< the names in "pages/" when last listed
    bool listed = false;
    QHash<QString, QImage> images; ///< small copies for icons; a null one: no such file
    QElapsedTimer sinceCheck;
    QDateTime pagesStamp;
    QDateTime imagesStamp;
    QIcon pageIcon;
    QIcon folderIcon;
    QSet<size_t> refusedData; ///< hashes of icon data that did not decode
};

bool OvFaviconStorePrivate::ensureFolders() const
{
    QDir dir;
    return dir.mkpath(directory + QLatin1Char('/') + kImagesFolder)
        && dir.mkpath(directory + QLatin1Char('/') + kPagesFolder);
}

void OvFaviconStorePrivate::forgetIfChangedOutside()
{
    // A rename into a folder changes its time; another process's writes show
    // within a second, at the cost of one stat of each folder.
    if (sinceCheck.isValid() && sinceCheck.elapsed() < kRecheckMs)
        return;
    sinceCheck.start();
    const QDateTime pagesTime = QFileInfo(directory + QLatin1Char('/') + kPagesFolder).lastModified();
    const QDateTime imagesTime = QFileInfo(directory + QLatin1Char('/') + kImagesFolder).lastModified();
    if (pagesTime != pagesStamp || imagesTime != imagesStamp) {
        pages.clear();
        images.clear();
        listed = false;
        pagesStamp = pagesTime;
        imagesStamp = imagesTime;
    }
}

void OvFaviconStorePrivate::listPages()
{
    forgetIfChangedOutside();
    // One listing of the folder instead of a failed open for each page
    // without an icon: an export asks for every bookmark of the collection.
    if (!listed) {
        const QStringList names = QDir(directory + QLatin1Char('/') + kPagesFolder).entryList(QDir::Files);
        pageFiles = QSet<QString>(names.cbegin(), names.cend());
        listed = true;
    }
}

const OvFaviconStorePrivate::Page &OvFaviconStorePrivate::page(const QString &key)
{
    listPages();
    auto it = pages.find(key);
    if (it != pages.end())
        return *it;
    Page entry;
    // Pages without an icon are the most; they are not kept, the listing answers for them.
    static const Page none;
    if (pageFiles.isEmpty())
        return none;
    const QString name = hashName(key);
    if (!pageFiles.contains(name))
        return none;
    QFile file(directory + QLatin1Char('/') + kPagesFolder + QLatin1Char('/') + name);
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxPageFileSize) {
        // The image's name, then the icon URL.
        const QList<QByteArray> lines = file.readAll().split('\n');
        const QString image = QString::fromLatin1(lines.value(0));
        if (image.size() == 40 && !image.contains(QLatin1Char('/'))) {
            entry.imageName = image;
            entry.iconUrl = QUrl::fromEncoded(lines.value(1));
        }
    }
    return *pages.insert(key, entry);
}

QImage OvFaviconStorePrivate::readImage(const QString &name, bool touch) const
{
    QFile file(imagePath(name));
    if (!file.open(QIODevice::ReadOnly) || file.size() > OvFaviconStore::kMaxEncodedSize)
        return QImage();
    // The time of the last use, for dropping the least recently used.
    if (touch)
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return decodeLimited(&file, "png");
}

QImage OvFaviconStorePrivate::memoryImage(const QString &name)
{
    auto it = images.find(name);
    if (it == images.end())
        it = images.insert(name, shrunk(readImage(name, true), kMemorySide));
    return *it;
}

qint64 OvFaviconStorePrivate::imagesSize() const
{
    qint64 total = 0;
    const QFileInfoList files = QDir(directory + QLatin1Char('/') + kImagesFolder).entryInfoList(QDir::Files);
    for (const QFileInfo &info : files)
        total += info.size();
    return total;
}

bool OvFaviconStorePrivate::store(OvFaviconStore *q, const QUrl &pageUrl, const QImage &image, const QUrl &iconUrl)
{
    if (!pageUrl.isValid() || pageUrl.isEmpty() || image.isNull() || !ensureFolders())
        return false;
    const QImage limited = shrunk(image, OvFaviconStore::kMaxSide);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(limited.convertToFormat(QImage::Format_ARGB32)))
        return false;
    const QString key = pageKey(pageUrl);
    const QUrl keptUrl = iconUrl.scheme() == QLatin1String("data") ? QUrl() : iconUrl;
    const QString name = hashName(imageKey(key, keptUrl));
    if (!writeAtomically(imagePath(name), png)
        || !writeAtomically(pagePath(key), name.toLatin1() + '\n' + keptUrl.toEncoded() + '\n'))
        return false;

    pages.insert(key, Page{keptUrl, name});
    pageFiles.insert(hashName(key));
    images.insert(name, shrunk(limited, kMemorySide));
    if (estimatedSize < 0)
        estimatedSize = imagesSize();
    else
        estimatedSize += png.size();
    if (estimatedSize > maxSize)
        q->prune();
    Q_EMIT q->iconChanged(pageUrl);
    return true;
}

OvFaviconStore::OvFaviconStore(const QString &directory, QObject *parent)
    : QObject(parent)
    , d(new OvFaviconStorePrivate)
{
    d->directory = directory.isEmpty() ? defaultDirectory() : directory;
}

OvFaviconStore::~OvFaviconStore() = default;

OvFaviconStore *OvFaviconStore::defaultStore()
{
    // Never destroyed: menus and models may ask for icons until the very end.
    static OvFaviconStore *const store = new OvFaviconStore();
    return store;
}

QString OvFaviconStore::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1String("/ovbookmarks/icons");
}

QString OvFaviconStore::directory() const
{
    return d->directory;
}

bool OvFaviconStore::isEmpty() const
{
    d->listPages();
    return d->pageFiles.isEmpty();
}

QIcon OvFaviconStore::icon(const QUrl &pageUrl) const
{
    if (pageUrl.isEmpty())
        return QIcon();
    const OvFaviconStorePrivate::Page &entry = d->page(pageKey(pageUrl));
    if (entry.imageName.isEmpty())
        return QIcon();
    const QImage small = d->memoryImage(entry.imageName);
    return small.isNull() ? QIcon() : QIcon(new ImageIconEngine(small));
}

QImage OvFaviconStore::image(const QUrl &pageUrl) const
{
    if (pageUrl.isEmpty())
        return QImage();
    const OvFaviconStorePrivate::Page &entry = d->page(pageKey(pageUrl));
    return entry.imageName.isEmpty() ? QImage() : d->readImage(entry.imageName, true);
}

QUrl OvFaviconStore::iconUrl(const QUrl &pageUrl) const
{
    if (pageUrl.isEmpty())
        return QUrl();
    return d->page(pageKey(pageUrl)).iconUrl;
}

QString OvFaviconStore::dataUrl(const QUrl &pageUrl) const
{
    if (pageUrl.isEmpty())
        return QString();
    const OvFaviconStorePrivate::Page &entry = d->page(pageKey(pageUrl));
    if (entry.imageName.isEmpty())
        return QString();
    QFile file(d->imagePath(entry.imageName));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEncodedSize)
        return QString();
    return QLatin1String("data:image/png;base64,") + QString::fromLatin1(file.readAll().toBase64());
}

QIcon OvFaviconStore::iconFor(const OvBookmark &bookmark) const
{
    if (bookmark.isNull() || bookmark.isSeparator())
        return QIcon();
    if (bookmark.isGroup()) {
        const QIcon folder = QIcon::fromTheme(QStringLiteral("folder"), builtinFolderIcon());
        if (bookmark.toGroup().isToolbarGroup())
            return QIcon::fromTheme(QStringLiteral("bookmark-toolbar"), folder);
        return QIcon::fromTheme(bookmark.icon(), folder);
    }
    QIcon stored = icon(bookmark.url());
    if (stored.isNull()) {
        // A file written before the store kept icon data in the collection.
        const QString data = bookmark.metaDataItem(kIconDataKey);
        // Data that does not decode is tried once, not at every lookup.
        if (!data.isEmpty() && !d->refusedData.contains(qHash(data))) {
            if (const_cast<OvFaviconStore *>(this)->setIconFromDataUrl(bookmark.url(), data,
                                                                       iconHref(bookmark.internalElement())))
                stored = icon(bookmark.url());
            else
                d->refusedData.insert(qHash(data));
        }
    }
    if (!stored.isNull())
        return stored;
    return QIcon::fromTheme(bookmark.icon(), builtinPageIcon());
}

// One icon each for the process, so that their rendered pixmaps are cached
// once, not once for every menu entry. Kept by the default store, which is
// never destroyed: no icon outlives the application object at exit.
QIcon OvFaviconStore::builtinPageIcon()
{
    OvFaviconStorePrivate *shared = defaultStore()->d.get();
    if (shared->pageIcon.isNull())
        shared->pageIcon = QIcon(QStringLiteral(":/ovbookmarks/icons/page.svg"));
    return shared->pageIcon;
}

QIcon OvFaviconStore::builtinFolderIcon()
{
    OvFaviconStorePrivate *shared = defaultStore()->d.get();
    if (shared->folderIcon.isNull())
        shared->folderIcon = QIcon(QStringLiteral(":/ovbookmarks/icons/folder.svg"));
    return shared->folderIcon;
}

bool OvFaviconStore::setIcon(const QUrl &pageUrl, const QImage &image, const QUrl &iconUrl)
{
    return d->store(this, pageUrl, image, iconUrl);
}

bool OvFaviconStore::setIconData(const QUrl &pageUrl, const QByteArray &data, const QUrl &iconUrl)
{
    if (data.isEmpty() || data.size() > kMaxEncodedSize)
        return false;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QImage image = decodeLimited(&buffer);
    if (image.isNull()) {
        qCDebug(OVBOOKMARKS_LOG) << "Ignoring an icon that does not decode for" << pageUrl;
        return false;
    }
    return d->store(this, pageUrl, image, iconUrl);
}

bool OvFaviconStore::setIconFromDataUrl(const QUrl &pageUrl, const QString &dataUrl, const QUrl &iconUrl)
{
    // data:[<type>][;base64],<data>; base64 of kMaxEncodedSize is a third longer.
    if (!dataUrl.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)
        || dataUrl.size() > kMaxEncodedSize * 4 / 3 + 1024)
        return false;
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QStringView header = QStringView(dataUrl).mid(5, comma - 5);
    const QByteArray payload = dataUrl.mid(comma + 1).toLatin1();
    QByteArray data;
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
        auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        data = *decoded;
    } else {
        data = QByteArray::fromPercentEncoding(payload);
    }
    return setIconData(pageUrl, data, iconUrl);
}

int OvFaviconStore::takeIconData(const QList<OvBookmark> &entries)
{
    int moved = 0;
    QList<QDomElement> stack;
    for (const OvBookmark &entry : entries)
        stack.append(entry.internalElement());
    while (!stack.isEmpty()) {
        const QDomElement element = stack.takeLast();
        if (element.tagName() == OvXbel::kFolderTag) {
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
                stack.append(child);
            continue;
        }
        if (element.tagName() != OvXbel::kBookmarkTag)
            continue;
        QDomElement block = metaDataBlock(element, OvXbel::kProductOwnerUri);
        const QDomElement item = block.firstChildElement(kIconDataKey);
        if (item.isNull()
            || !setIconFromDataUrl(QUrl(element.attribute(OvXbel::kHrefAttribute)), item.text(), iconHref(element)))
            continue;
        ++moved;
        block.removeChild(item);
        QDomNode info = block.parentNode();
        if (!block.hasChildNodes())
            info.removeChild(block);
        if (!info.hasChildNodes())
            info.parentNode().removeChild(info);
    }
    return moved;
}

qint64 OvFaviconStore::maxSize() const
{
    return d->maxSize;
}

void OvFaviconStore::setMaxSize(qint64 bytes)
{
    d->maxSize = qMax<qint64>(0, bytes);
}

void OvFaviconStore::prune()
{
    const QString imagesDir = d->directory + QLatin1Char('/') + kImagesFolder;
    const QString pagesDir = d->directory + QLatin1Char('/') + kPagesFolder;
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-60);
    // Temporaries of a writer that was killed; a minute is far longer than a write.
    for (const QString &folder : {imagesDir, pagesDir}) {
        const QFileInfoList temporaries
            = QDir(folder).entryInfoList({kTemporaryPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
        for (const QFileInfo &info : temporaries) {
            if (info.lastModified() < staleBefore)
                QFile::remove(info.filePath());
        }
    }

    QFileInfoList files = QDir(imagesDir).entryInfoList({QStringLiteral("*.png")}, QDir::Files);
    qint64 total = 0;
    for (const QFileInfo &info : files)
        total += info.size();
    if (total > d->maxSize) {
        std::sort(files.begin(), files.end(),
                  [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
        for (const QFileInfo &info : std::as_const(files)) {
            if (total <= d->maxSize)
                break;
            if (QFile::remove(info.filePath()))
                total -= info.size();
        }
        // Pages whose image is gone name nothing.
        const QFileInfoList pageFiles = QDir(pagesDir).entryInfoList(QDir::Files);
        for (const QFileInfo &info : pageFiles) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPageFileSize)
                continue;
            const QByteArray name = file.readLine().trimmed();
            file.close();
            if (!QFileInfo::exists(d->imagePath(QString::fromLatin1(name))))
                QFile::remove(info.filePath());
        }
    }
    d->estimatedSize = total;
    d->pages.clear();
    d->images.clear();
    d->listed = false;
}
