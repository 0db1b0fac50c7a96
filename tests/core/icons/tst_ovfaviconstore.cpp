// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkImporter>
#include <OvBookmarkManager>
#include <OvFaviconStore>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// One pixel format and one colour throughout, so that a single pixel is enough to tell later whose
// image was stored.
QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Returns whatever was written even if the writer fails; the warning then explains why the test
// that uses the bytes goes wrong.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qWarning() << "could not write" << format << writer.errorString();
    return bytes;
}

// Does not check that the bytes fit the type, which the refusal cases make use of. "AAAA" is
// encoded like any other bytes, to "QUFBQQ==", and decodes to four letters again.
QString dataUrl(const QByteArray &type, const QByteArray &bytes)
{
    return QString::fromLatin1("data:" + type + ";base64," + bytes.toBase64());
}

// A PNG whose header claims a width and height far past any icon; its pixel
// data is missing, so only a reader that trusts the header would try.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = encoded(filled({1, 1}, Qt::red), "png");
    // In a PNG the 8 bytes of signature and the 8 bytes of chunk length and type come first, so
    // the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first. 100000 is
    // 0x000186A0 and becomes 00 01 86 A0.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    return png;
}

const QUrl kPage(QStringLiteral("https://example.org/page"));
const QUrl kIcon(QStringLiteral("https://example.org/favicon.ico"));
} // namespace

// Most cases work on a store in a temporary directory of their own. To imitate another program
// they open a second store on the same directory, which shares nothing with the first but the
// files. Two cases use defaultStore() and depend on initTestCase() for being kept out of the
// user's real cache.
class tst_OvFaviconStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Moves the cache location that defaultDirectory() is built from to a test directory. It has
    // to happen before the first use of the default store, or the tests would write among the
    // user's own icons.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void decoding_data()
    {
        QTest::addColumn<QString>("input"); // a data URL
        QTest::addColumn<QSize>("stored"); // invalid: refused

        const QImage red = filled({16, 16}, Qt::red);
        QTest::newRow("png") << dataUrl("image/png", encoded(red, "png")) << QSize(16, 16);
        QTest::newRow("ico") << dataUrl("image/x-icon", encoded(filled({32, 32}, Qt::blue), "ico")) << QSize(32, 32);
        // Without ";base64" the data is percent-encoded text. The image keeps its 24 by 12 shape:
        // it is neither enlarged nor made square.
        QTest::newRow("svg, percent-encoded")
            << QStringLiteral("data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='24' height='12'%3E"
                              "%3Crect width='24' height='12' fill='green'/%3E%3C/svg%3E")
            << QSize(24, 12);
        // The longer side comes down to 256 and the shape is kept: 1024 by 512 divided by 4 is 256
        // by 128.
        QTest::newRow("svg larger than a side: rendered smaller")
            << dataUrl("image/svg+xml",
                       "<svg xmlns='http://www.w3.org/2000/svg' width='1024' height='512'><rect width='1024' "
                       "height='512' fill='green'/></svg>")
            << QSize(256, 128);
        // The factor is 256 / 600, so a height of 300 becomes 128.
        QTest::newRow("large png: scaled down")
            << dataUrl("image/png", encoded(filled({600, 300}, Qt::red), "png")) << QSize(256, 128);
        QTest::newRow("header claims 100000 by 100000") << dataUrl("image/png", pngClaiming(100000, 100000)) << QSize();
        // Being too large has two outcomes for a raster image: 600 by 300 is 180,000 pixels and
        // gets scaled down, while 1100 by 1100 is 1,210,000 and is refused, however few bytes it
        // takes as one flat colour.
        QTest::newRow("png of 1100 a side: small file, too many pixels")
            << dataUrl("image/png", encoded(filled({1100, 1100}, Qt::red), "png")) << QSize();
        // The pixel limit does not apply to a drawing, which has no pixels until it is rendered,
        // and it is rendered at the small size straight away.
        QTest::newRow("svg of 4000 a side: rendered at 256")
            << dataUrl("image/svg+xml",
                       "<svg xmlns='http://www.w3.org/2000/svg' width='4000' height='4000'><rect width='4000' "
                       "height='4000' fill='green'/></svg>")
            << QSize(256, 256);
        // A good PNG with filler behind it. The filler alone is as long as the limit, so the PNG's
        // own bytes put the total over it.
        QByteArray big = encoded(red, "png");
        big.append(QByteArray(OvFaviconStore::kMaxEncodedSize, 'x'));
        QTest::newRow("more than 1 MiB") << dataUrl("image/png", big) << QSize();
        // 40 bytes hold the signature and the complete header chunk, 33 bytes together, and then
        // break off within the next chunk. The size can be read but the picture can't.
        QTest::newRow("broken png") << dataUrl("image/png", encoded(red, "png").left(40)) << QSize();
        QTest::newRow("not an image") << dataUrl("image/png", "AAAA") << QSize();
        // From here on the fault is in the URL itself: characters outside the base64 alphabet, no
        // comma before the data, another scheme.
        QTest::newRow("bad base64") << QStringLiteral("data:image/png;base64,!!!!") << QSize();
        QTest::newRow("no comma") << QStringLiteral("data:image/png;base64") << QSize();
        QTest::newRow("not a data URL") << QStringLiteral("https://example.org/favicon.ico") << QSize();
        // Well-formed, but with neither a size nor anything to draw.
        QTest::newRow("empty svg") << QStringLiteral("data:image/svg+xml,%3Csvg/%3E") << QSize();
    }

    void decoding()
    {
        QFETCH(QString, input);
        QFETCH(QSize, stored);
        QTemporaryDir dir;
        OvFaviconStore store(dir.path());
        // Has to be connected before the icon is set, or the signal would be missed.
        QSignalSpy changed(&store, &OvFaviconStore::iconChanged);
        QCOMPARE(store.setIconFromDataUrl(kPage, input, kIcon), stored.isValid());
        QCOMPARE(changed.size(), stored.isValid() ? 1 : 0);
        // A refused image comes back as a null QImage, whose size is 0 by 0, while the default
        // QSize in the table is -1 by -1; hence the conversion.
        QCOMPARE(store.image(kPage).size(), stored.isValid() ? stored : QSize(0, 0));
        QCOMPARE(store.icon(kPage).isNull(), !stored.isValid());
        // What was stored is found by another store, as by another program.
        OvFaviconStore other(dir.path());
        QCOMPARE(other.image(kPage).size(), stored.isValid() ? stored : QSize(0, 0));
        QCOMPARE(other.iconUrl(kPage), stored.isValid() ? kIcon : QUrl());
        // The result is a PNG whatever came in, so the ICO and SVG rows are converted as well.
        if (stored.isValid())
            QVERIFY(other.dataUrl(kPage).startsWith(QLatin1String("data:image/png;base64,")));
    }

    void pagesShareTheirIconsImage()
    {
        QTemporaryDir dir;
        OvFaviconStore store(dir.path());
        const QUrl second(QStringLiteral("https://example.org/other"));
        QVERIFY(store.isEmpty());
        QVERIFY(store.setIcon(kPage, filled({16, 16}, Qt::red), kIcon));
        QVERIFY(!store.isEmpty());
        // The first store is still open here, so the icon must be on disk as soon as setIcon()
        // returns.
        QVERIFY(!OvFaviconStore(dir.path()).isEmpty());
        // Same icon URL, other picture: this replaces the image that the first page uses too.
        QVERIFY(store.setIcon(second, filled({16, 16}, Qt::blue), kIcon));
        // One image per icon URL: the newer one, for both pages.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("images"))).entryList(QDir::Files).size(), 1);
        // A new store has nothing in memory, so its answers come from the files.
        OvFaviconStore other(dir.path());
        QCOMPARE(other.image(kPage).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(other.image(second).pixelColor(0, 0), QColor(Qt::blue));
        // Without an icon URL a page's image is its own.
        const QUrl third(QStringLiteral("https://example.org/third"));
        QVERIFY(store.setIcon(third, filled({16, 16}, Qt::green)));
        OvFaviconStore later(dir.path());
        QCOMPARE(later.image(third).pixelColor(0, 0), QColor(Qt::green));
        // The third page's green image must not have touched the shared one.
        QCOMPARE(later.image(kPage).pixelColor(0, 0), QColor(Qt::blue));
        // A page without a URL and an icon without an image are both refused by the return value.
        QVERIFY(!store.setIcon(QUrl(), filled({16, 16}, Qt::green)));
        QVERIFY(!store.setIcon(third, QImage()));
    }

    void anotherProcessesIconShowsWithinASecond()
    {
        QTemporaryDir dir;
        OvFaviconStore reader(dir.path());
        OvFaviconStore writer(dir.path());
        // This lookup is part of the test: the reader has now asked once and found nothing, and
        // that answer must not stick.
        QVERIFY(reader.icon(kPage).isNull());
        QVERIFY(writer.setIcon(kPage, filled({16, 16}, Qt::red)));
        // Asks again and again while events are processed. 2.5 seconds leave a slow machine some
        // room beyond the one second in the name.
        QTRY_VERIFY_WITH_TIMEOUT(!reader.icon(kPage).isNull(), 2500);
    }

    void defaultDirectoryIsTheUsersCache()
    {
        QCOMPARE(OvFaviconStore::defaultDirectory(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                     + QLatin1String("/ovbookmarks/icons"));
        QCOMPARE(OvFaviconStore::defaultStore()->directory(), OvFaviconStore::defaultDirectory());
    }

    // The least recently used go first, and the pages that named them.
    void pruneDropsLeastRecentlyUsed()
    {
        QTemporaryDir dir;
        const QList<QUrl> pages{QUrl(QStringLiteral("https://a.example/")), QUrl(QStringLiteral("https://b.example/")),
                                QUrl(QStringLiteral("https://c.example/"))};
        // The size of the largest of the three files; the limit for prune() is worked out from it.
        qint64 oneImage = 0;
        {
            // The block closes this store before the files' ages are changed, so the pruning store
            // further down learns of them from the disk.
            OvFaviconStore store(dir.path());
            for (int i = 0; i < pages.size(); ++i) {
                // Noise, so that the files do not compress to nothing.
                QImage image(64, 64, QImage::Format_ARGB32);
                // The page's index goes into the red and green values, so the three images differ
                // from each other. Blue reaches 63 * 3 = 189 and needs no remainder.
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        image.setPixel(x, y, qRgba((x * 37 + y * 11 + i) % 256, (x * y + i * 7) % 256, y * 3, 255));
                QVERIFY(store.setIcon(pages[i], image));
            }
            const QFileInfoList files = QDir(dir.filePath(QStringLiteral("images"))).entryInfoList(QDir::Files);
            // No icon URL was given, so each page has an image file of its own.
            QCOMPARE(files.size(), 3);
            for (const QFileInfo &info : files)
                oneImage = qMax(oneImage, info.size());
        }
        // Used c, then b, then a, a minute or more apart.
        QVERIFY(setAge(imageFileOf(dir.path(), pages[0]), 200));
        // The modification time stands for the last use. imageFileOf() returns an empty path for
        // an unknown page, and setAge() then fails, so a wrong name can't pass unnoticed.
        QVERIFY(setAge(imageFileOf(dir.path(), pages[1]), 300));
        QVERIFY(setAge(imageFileOf(dir.path(), pages[2]), 400));
        // A lookup is a use: c becomes the most recent, so b is the oldest.
        {
            OvFaviconStore store(dir.path());
            // After this lookup the order from oldest to newest is b at 300 seconds, a at 200, c
            // just now. Without the update c, at 400 seconds, would be the one to go.
            QVERIFY(!store.image(pages[2]).isNull());
        }
        OvFaviconStore store(dir.path());
        // Two and a half times the largest file: two images fit, three of about that size don't.
        // With 4000 bytes each the limit is 10000, the total 12000, and dropping one leaves 8000.
        store.setMaxSize(2 * oneImage + oneImage / 2);
        store.prune();
        OvFaviconStore after(dir.path());
        QVERIFY(!after.image(pages[0]).isNull());
        QVERIFY(after.image(pages[1]).isNull());
        QVERIFY(!after.image(pages[2]).isNull());
        // The page entry of b has to go together with its image, or it would name a file that no
        // longer exists.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("pages"))).entryList(QDir::Files).size(), 2);
    }

    // Writers in parallel (as several programs would be) and a reader: every
    // read finds a whole image of one of the writers, never a part.
    void parallelWritersNeverShowAPart()
    {
        QTemporaryDir dir;
        const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // Declared before the threads, which hold a reference to it and to the directory; both
        // must live until the threads are joined.
        std::atomic<bool> stop{false};
        std::vector<std::thread> writers;
        for (const QColor &color : colors) {
            // The colour is captured by value because the loop variable is gone before the thread
            // is.
            writers.emplace_back([&dir, &stop, color] {
                // A store for each thread, so the writers are coordinated by nothing but the
                // files, just as separate programs would be.
                OvFaviconStore store(dir.path());
                QImage image(200, 200, QImage::Format_ARGB32);
                // Every seventh diagonal is black and the rest has the writer's colour. The pixels
                // checked below lie off the black lines: (1, 0) gives 1, and (199, 198) gives 397
                // % 7 = 5.
                for (int y = 0; y < 200; ++y)
                    for (int x = 0; x < 200; ++x)
                        image.setPixelColor(x, y, (x + y) % 7 ? color : QColor(Qt::black));
                // All writers use the same page and icon URL and so keep replacing the same image
                // file.
                while (!stop)
                    store.setIcon(kPage, image, kIcon);
            });
        }
        int seen = 0;
        QElapsedTimer time;
        time.start();
        // Ends after 200 images or 3 seconds, whichever comes first, so a slow machine checks
        // fewer images but does not fail for it.
        while (seen < 200 && time.elapsed() < 3000) {
            // A new reader each time, so that the image is read from the disk and not remembered
            // from the round before.
            OvFaviconStore reader(dir.path());
            const QImage image = reader.image(kPage);
            // Nothing may be stored yet in the first rounds. These are not counted, which is why
            // the count is checked at the end.
            if (image.isNull())
                continue;
            ++seen;
            QCOMPARE(image.size(), QSize(200, 200));
            QVERIFY2(colors.contains(image.pixelColor(1, 0)), qPrintable(image.pixelColor(1, 0).name()));
            // One pixel is near the start of the image and one near its end. Equal colours mean
            // both come from the same writer; a mixed or cut-off file would differ.
            QCOMPARE(image.pixelColor(199, 198), image.pixelColor(1, 0));
        }
        // The writers loop until this is set, so it must come before join(), and the files are
        // counted only when all of them have finished.
        stop = true;
        for (std::thread &writer : writers)
            writer.join();
        QVERIFY(seen > 0);
        // No temporaries left behind.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("images"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // An import's icon data moves to the store unless the store refuses it.
    void takeIconData()
    {
        QTemporaryDir dir;
        OvFaviconStore store(dir.path());
        const QString png = dataUrl("image/png", encoded(filled({16, 16}, Qt::red), "png"));
        QDomDocument doc;
        // Three cases: A has an icon URL and good data, B has data that decodes to three zero
        // bytes and is no image, C has good data without an icon URL and a keyword beside it.
        // arg() fills in both places marked %1. The bookmark: prefix is not declared, which works
        // because the document is parsed without namespace processing.
        QVERIFY(doc.setContent(
            QStringLiteral(
                "<xbel><folder><title>F</title>"
                "<bookmark href=\"https://a.example/\"><title>A</title><info>"
                "<metadata owner=\"http://freedesktop.org\"><bookmark:icon href=\"https://a.example/i.ico\"/>"
                "</metadata><metadata owner=\"http://www.ovra.org\"><icon_data>%1</icon_data></metadata>"
                "</info></bookmark>"
                "<bookmark href=\"https://b.example/\"><title>B</title><info>"
                "<metadata owner=\"http://www.ovra.org\"><icon_data>data:image/png;base64,AAAA</icon_data>"
                "</metadata></info></bookmark>"
                "<bookmark href=\"https://c.example/\"><title>C</title><info>"
                "<metadata owner=\"http://www.ovra.org\"><icon_data>%1</icon_data><keyword>k</keyword>"
                "</metadata></info></bookmark></folder></xbel>")
                .arg(png)));
        const OvBookmarkGroup root(doc.documentElement());
        // Only the folder is passed, so the bookmarks inside it must be reached from there. A and
        // C are taken, B is refused: 2.
        QCOMPARE(store.takeIconData({root.first()}), 2);
        QString text;
        QTextStream stream(&text);
        // An indent of -1 adds no white space, so the text can be compared as a whole. No element
        // has more than one attribute, as QDom does not promise to keep their order.
        doc.documentElement().save(stream, -1);
        // A loses the metadata element that became empty but keeps the one with its icon URL. B is
        // unchanged, so refused data is not lost. C keeps its metadata element for the keyword.
        QCOMPARE(text,
                 QStringLiteral("<xbel><folder><title>F</title>"
                                "<bookmark href=\"https://a.example/\"><title>A</title><info>"
                                "<metadata owner=\"http://freedesktop.org\"><bookmark:icon "
                                "href=\"https://a.example/i.ico\"/></metadata></info></bookmark>"
                                "<bookmark href=\"https://b.example/\"><title>B</title><info>"
                                "<metadata owner=\"http://www.ovra.org\"><icon_data>data:image/png;base64,AAAA"
                                "</icon_data></metadata></info></bookmark>"
                                "<bookmark href=\"https://c.example/\"><title>C</title><info>"
                                "<metadata owner=\"http://www.ovra.org\"><keyword>k</keyword></metadata></info>"
                                "</bookmark></folder></xbel>"));
        // The icon URL was not passed in; it was taken from the bookmark's own icon element.
        QCOMPARE(store.iconUrl(QUrl(QStringLiteral("https://a.example/"))),
                 QUrl(QStringLiteral("https://a.example/i.ico")));
        QCOMPARE(store.image(QUrl(QStringLiteral("https://c.example/"))).size(), QSize(16, 16));
    }

    // Firefox's JSON carries an icon's data beside its URL: the image goes
    // to the store, the URL stays in the collection.
    void firefoxJsonIconImported()
    {
        const QString png = dataUrl("image/png", encoded(filled({16, 16}, Qt::red), "png"));
        const QByteArray json
            = "{\"guid\":\"root________\",\"title\":\"\",\"type\":\"text/x-moz-place-container\","
              "\"root\":\"placesRoot\",\"children\":[{\"guid\":\"menu________\",\"title\":\"menu\","
              "\"type\":\"text/x-moz-place-container\",\"root\":\"bookmarksMenuFolder\",\"children\":["
              "{\"guid\":\"a1\",\"title\":\"Site\",\"type\":\"text/x-moz-place\","
              "\"uri\":\"https://site.example/\",\"iconuri\":\"https://site.example/i.png\",\"icon\":\""
            + png.toLatin1() + "\"}]}]}";
        QTemporaryDir dir;
        // The bookmarks go to a temporary file, while the icon goes to the default store, as the
        // lookups below show.
        OvBookmarkManager manager(dir.filePath(QStringLiteral("bookmarks.xml")));
        OvBookmarkImporter importer;
        QVERIFY(importer.read(json));
        QCOMPARE(importer.format(), OvBookmarkImporter::FirefoxJson);
        // takeTree() supplies what read() parsed, so it must follow a successful read().
        QVERIFY(!manager.insertTree(manager.root(), importer.takeTree()).isEmpty());
        const QUrl page(QStringLiteral("https://site.example/"));
        QCOMPARE(OvFaviconStore::defaultStore()->image(page).pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(OvFaviconStore::defaultStore()->iconUrl(page), QUrl(QStringLiteral("https://site.example/i.png")));
        // Nothing is saved explicitly here: insertTree() must have written the file already.
        QFile file(manager.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY(saved.contains("https://site.example/i.png"));
        // The image data must not be in the collection as well, or every icon would be kept twice.
        QVERIFY(!saved.contains("icon_data"));
    }

    // The store's icon, else the theme's (there is none here), else the built-in one.
    void iconForFallsBack()
    {
        QTemporaryDir dir;
        OvFaviconStore store(dir.path());
        QDomDocument doc;
        QVERIFY(doc.setContent(
            QStringLiteral("<xbel><folder><title>F</title><bookmark href=\"https://a.example/\"><title>A</title>"
                           "</bookmark><bookmark href=\"https://old.example/\"><title>Old</title><info>"
                           "<metadata owner=\"http://www.ovra.org\"><icon_data>%1</icon_data></metadata></info>"
                           "</bookmark><separator/></folder></xbel>")
                .arg(dataUrl("image/png", encoded(filled({16, 16}, Qt::red), "png")))));
        // The folder's children are in document order: the plain bookmark, the one with icon data,
        // the separator.
        const OvBookmarkGroup folder = OvBookmarkGroup(doc.documentElement()).first().toGroup();
        const OvBookmark plain = folder.first();
        const OvBookmark old = folder.next(plain);
        // QIcon has no comparison, so icons are drawn at 16 pixels and compared as images.
        // Converting them to one format keeps a different pixel layout from counting as a
        // difference.
        const auto pixels
            = [](const QIcon &icon) { return icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32); };

        QCOMPARE(pixels(store.iconFor(folder)), pixels(OvFaviconStore::builtinFolderIcon()));
        QCOMPARE(pixels(store.iconFor(plain)), pixels(OvFaviconStore::builtinPageIcon()));
        // Along with the next line this gives the comparisons above their meaning: two equal or
        // two null built-in icons would let them pass whatever iconFor() returned.
        QVERIFY(pixels(OvFaviconStore::builtinPageIcon()) != pixels(OvFaviconStore::builtinFolderIcon()));
        QVERIFY(!pixels(OvFaviconStore::builtinPageIcon()).isNull());
        // A separator gets no icon at all, not even a built-in one.
        QVERIFY(store.iconFor(folder.next(old)).isNull());
        // One built-in icon for every entry, rendered once, not once an entry.
        QCOMPARE(store.iconFor(plain).cacheKey(), OvFaviconStore::builtinPageIcon().cacheKey());
        QCOMPARE(store.iconFor(folder).cacheKey(), store.iconFor(folder).cacheKey());

        // A file from before the store: its data is read into the store.
        QCOMPARE(pixels(store.iconFor(old)).pixelColor(8, 8), QColor(Qt::red));
        // iconFor() has therefore written to the store, though it looks like a mere lookup.
        QCOMPARE(OvFaviconStore(dir.path()).image(old.url()).size(), QSize(16, 16));

        // The page had the built-in icon a moment ago, and that fallback must give way to the new
        // image at once.
        QVERIFY(store.setIcon(plain.url(), filled({16, 16}, Qt::blue)));
        QCOMPARE(pixels(store.iconFor(plain)).pixelColor(8, 8), QColor(Qt::blue));
    }

private:
    // Files are named by a hash of their key; a page's file names its image first.
    static QString imageFileOf(const QString &dir, const QUrl &page)
    {
        // Repeats the store's own naming: the SHA-1 of the fully encoded URL, in hexadecimal. If
        // the store names its files differently one day, this has to follow.
        const QByteArray hash
            = QCryptographicHash::hash(page.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha1).toHex();
        QFile file(dir + QLatin1String("/pages/") + QString::fromLatin1(hash));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // The first line holds the image's name without its ending; trimmed() takes off the line
        // break.
        return dir + QLatin1String("/images/") + QString::fromLatin1(file.readLine().trimmed()) + QLatin1String(".png");
    }

    static bool setAge(const QString &path, int seconds)
    {
        // A file time can be set only while the file is open, so the second step depends on the
        // first. 300 seconds means last modified five minutes ago.
        QFile file(path);
        return file.open(QIODevice::ReadWrite)
            && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
    }
};

// Pixmaps need a GUI application object, so the plain core one would not do here.
QTEST_MAIN(tst_OvFaviconStore)
#include "tst_ovfaviconstore.moc"
