// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "importtree.h"
#include "testfiles.h"

#include <OvBookmarkExporter>
#include <OvBookmarkImporter>
#include <OvBookmarkManager>
#include <OvFaviconStore>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace
{
QString corpusFile(const QString &name)
{
    return QStringLiteral(OV_CORPUS_DIR "/") + name;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A literal with the NUL bytes it holds.
template<qsizetype N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QString dumpOf(const OvBookmarkImporter &importer)
{
    return ImportTree::dump(importer.document().documentElement());
}

QByteArray netscape(const QByteArray &body)
{
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
           "charset=UTF-8\">\n"
           "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n"
        + body;
}

QByteArray nestedHtml(int levels)
{
    QByteArray data = netscape("<DL><p>\n");
    for (int i = 0; i < levels; ++i)
        data += "<DT><H3>f</H3>\n<DL><p>\n";
    data += "<DT><A HREF=\"https://deep.example/\">deep</A>\n";
    for (int i = 0; i < levels; ++i)
        data += "</DL><p>\n";
    return data + "</DL>\n";
}
} // namespace

// Reads the corpus of exports written the way browsers and services write
// them, and checks the tree each must give; then the way back, the limits
// against hostile files, and importing into a collection.
class tst_OvBookmarkImportExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpus_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("tree");

        // Firefox's place: queries are its own, left out.
        QTest::newRow("firefox html: icons, keyword, tags, toolbar, unfiled, javascript: URLs, no place: query")
            << "firefox.html" << int(OvBookmarkImporter::NetscapeHtml)
            << QStringLiteral(
                   "- Getting Started <https://www.mozilla.org/en-US/firefox/central/> [added=2023-07-22T04:26:40Z, "
                   "modified=2023-07-22T04:28:20Z, "
                   "icon=https://www.mozilla.org/media/img/favicons/firefox/favicon.ico, "
                   "icon_data=data:image/"
                   "png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                   "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==]\n"
                   "- DuckDuckGo <https://duckduckgo.com/?q=%s> [added=2023-07-22T04:30:00Z, "
                   "modified=2023-07-22T04:31:40Z, "
                   "keyword=ddg, tags=search,web]\n"
                   "---\n"
                   "+ Mozilla Firefox [added=2023-07-22T04:33:20Z, modified=2023-07-22T04:35:00Z]\n"
                   "  - Get Help <https://support.mozilla.org/en-US/products/firefox> [added=2023-07-22T04:36:40Z, "
                   "modified=2023-07-22T04:36:40Z]\n"
                   "+ Bookmarks Toolbar [added=2023-07-22T04:40:00Z, modified=2023-07-22T04:41:40Z, toolbar]\n"
                   "  - Show title <javascript:(function(){alert(document.title)})()> [added=2023-07-22T04:43:20Z, "
                   "modified=2023-07-22T04:43:20Z]\n"
                   "  + Empty [added=2023-07-22T04:45:00Z, modified=2023-07-22T04:45:00Z]\n"
                   "+ Other Bookmarks [added=2023-07-22T04:46:40Z, modified=2023-07-22T04:48:20Z]\n"
                   "  - Example <https://example.org/> [added=2023-07-22T04:50:00Z, modified=2023-07-22T04:51:40Z, "
                   "desc=Kept for the tests]");
        QTest::newRow("chromium html: the other bookmarks at the top level, an IDN host")
            << "chromium.html" << int(OvBookmarkImporter::NetscapeHtml)
            << QStringLiteral("+ Bookmarks bar [added=2023-11-14T22:13:20Z, modified=2023-11-14T22:21:40Z, toolbar]\n"
                              "  - The Chromium Projects <https://www.chromium.org/> [added=2023-11-14T22:15:00Z, "
                              "icon_data=data:image/png;base64,AAAA]\n"
                              "  + News [added=2023-11-14T22:16:40Z]\n"
                              "    - Hacker News <https://news.ycombinator.com/> [added=2023-11-14T22:18:20Z]\n"
                              "- Bücher <https://xn--bcher-kva.example/> [added=2023-11-14T22:20:00Z]");
        // No outer DL, no p, tabs; a folder titled like the toolbar is no toolbar.
        QTest::newRow("safari html") << "safari.html" << int(OvBookmarkImporter::NetscapeHtml)
                                     << QStringLiteral("+ Favourites [folded]\n"
                                                       "  - Apple <https://www.apple.com/>\n"
                                                       "  + Reading [folded]\n"
                                                       "+ Bookmarks Toolbar [folded]\n"
                                                       "  - W3C <https://www.w3.org/>\n"
                                                       "+ Reading List [folded]\n"
                                                       "  - WebKit blog <https://webkit.org/blog/>");
        // Lower-case tags, two entries on a line, a raw space in a URL, a stray </p>.
        QTest::newRow("pinboard html: comments over two lines, tags")
            << "pinboard.html" << int(OvBookmarkImporter::NetscapeHtml)
            << QStringLiteral(
                   "- Pinboard <https://pinboard.in/> [added=2020-09-13T12:26:40Z, desc=Social bookmarking for "
                   "introverts.\nSecond line of the note., tags=bookmarking,tools]\n"
                   "- Raw space & ampersand <https://example.com/a b> [added=2020-09-13T12:28:20Z]\n"
                   "- Attributes in another order <https://example.net/> [added=2020-09-13T12:30:00Z, tags=x]");
        // CRLF line ends, a DD before the folder's DL, spaces around a title kept.
        QTest::newRow("entities and non-ascii titles")
            << "entities.html" << int(OvBookmarkImporter::NetscapeHtml)
            << QStringLiteral("- Fish & Chips <UK> \"best\" – été 😀 <https://example.org/?a=1&b=2>\n"
                              "- 日本語のタイトル <https://例え.テスト/パス>\n"
                              "-   Русский   <https://ru.example/>\n"
                              "+ Ελληνικά [desc=Περιγραφή & σχόλιο]\n"
                              "  - Καλημέρα <https://el.example/>\n"
                              "- a\u00A0b <https://nbsp.example/>");
        QString nested;
        for (int level = 1; level <= 12; ++level) {
            const QString indent(2 * (level - 1), QLatin1Char(' '));
            nested += indent + QStringLiteral("+ Empty %1\n").arg(level) + indent + QStringLiteral("---\n") + indent
                + QStringLiteral("+ Level %1\n").arg(level);
        }
        nested += QString(24, QLatin1Char(' ')) + QStringLiteral("- Bottom <https://deep.example/>");
        QTest::newRow("empty and nested folders") << "nested.html" << int(OvBookmarkImporter::NetscapeHtml) << nested;

        const QString firefoxJsonTree = QStringLiteral(
            "+ menu [added=2023-07-22T04:26:40Z, modified=2023-07-22T04:43:20Z]\n"
            "  - Getting Started <https://www.mozilla.org/en-US/firefox/central/> [added=2023-07-22T04:26:40Z, "
            "modified=2023-07-22T04:28:20Z, icon=https://www.mozilla.org/favicon.ico]\n"
            "  ---\n"
            "  + Mozilla Firefox [added=2023-07-22T04:33:20Z, modified=2023-07-22T04:35:00Z]\n"
            "    - Get Help <https://support.mozilla.org/> [added=2023-07-22T04:36:40Z, "
            "modified=2023-07-22T04:36:40Z]\n"
            "    + Nothing inside [added=2023-07-22T04:37:30Z, modified=2023-07-22T04:37:30Z]\n"
            "+ toolbar [added=2023-07-22T04:26:40Z, modified=2023-07-22T05:00:00Z, toolbar]\n"
            "  - DuckDuckGo <https://duckduckgo.com/?q=%s> [added=2023-07-22T04:38:20Z, modified=2023-07-22T04:40:00Z, "
            "desc=Search without tracking, keyword=ddg, tags=search,web]\n"
            "+ unfiled [added=2023-07-22T04:26:40Z, modified=2023-07-22T05:16:40Z]\n"
            "  - Bücher & Ähnliches <https://bücher.example/a b> [added=2023-07-22T04:43:20Z, "
            "modified=2023-07-22T04:43:20Z]");
        // No tags folder, no empty mobile folder.
        QTest::newRow("firefox json backup")
            << "firefox.json" << int(OvBookmarkImporter::FirefoxJson) << firefoxJsonTree;
        QTest::newRow("firefox jsonlz4 backup")
            << "firefox.jsonlz4" << int(OvBookmarkImporter::FirefoxJsonLz4) << firefoxJsonTree;
        QTest::newRow("chromium json, empty synced root left out")
            << "chromium.json" << int(OvBookmarkImporter::ChromiumJson)
            << QStringLiteral("+ Bookmarks bar [added=2023-11-14T22:13:20Z, modified=2023-11-14T22:21:40Z, toolbar]\n"
                              "  - The Chromium Projects <https://www.chromium.org/> [added=2023-11-14T22:15:00Z, "
                              "visited=2023-11-15T23:13:20Z]\n"
                              "  + News [added=2023-11-14T22:16:40Z, modified=2023-11-14T22:18:20Z]\n"
                              "    - Hacker News <https://news.ycombinator.com/> [added=2023-11-14T22:18:20Z]\n"
                              "    + Empty [added=2023-11-14T22:19:10Z]\n"
                              "+ Other bookmarks [added=2023-11-14T22:13:20Z]\n"
                              "  - Bücher – 本 <https://xn--bcher-kva.example/> [added=2023-11-14T22:20:00Z]");
    }

    void corpus()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(QString, tree);

        OvBookmarkImporter importer;
        QVERIFY2(importer.readFile(corpusFile(file)), qPrintable(importer.errorString()));
        QCOMPARE(int(importer.format()), format);
        QCOMPARE(dumpOf(importer), tree);
        QVERIFY(importer.errorString().isEmpty());
    }

    void chromiumChecksum()
    {
        // The fixture's checksum was computed apart from this code.
        OvBookmarkImporter importer;
        QVERIFY(importer.readFile(corpusFile(QStringLiteral("chromium.json"))));
        QVERIFY(importer.checksumMatches());

        QByteArray tampered = readAll(corpusFile(QStringLiteral("chromium.json")));
        tampered.replace("Hacker News", "Hacker Newz");
        QVERIFY(importer.read(tampered));
        QVERIFY(!importer.checksumMatches());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exportFormat");
        for (const char *name : {"firefox.html", "chromium.html", "safari.html", "pinboard.html", "entities.html",
                                 "nested.html", "firefox.json", "chromium.json"})
            QTest::newRow(qPrintable(QStringLiteral("%1 as html").arg(QLatin1String(name))))
                << QString::fromLatin1(name) << int(OvBookmarkExporter::NetscapeHtml);
        // What Chromium's file can hold: no separators, comments or keywords.
        QTest::newRow("chromium.json as chromium json") << "chromium.json" << int(OvBookmarkExporter::ChromiumJson);
    }

    // Import, export, import again: the same tree; export once more: the same file.
    void roundTrip()
    {
        QFETCH(QString, file);
        QFETCH(int, exportFormat);
        const auto format = OvBookmarkExporter::Format(exportFormat);

        OvBookmarkImporter first;
        QVERIFY(first.readFile(corpusFile(file)));
        const QDomDocument firstDoc = first.document();
        const QByteArray exported = OvBookmarkExporter::toData(OvBookmarkGroup(firstDoc.documentElement()), format);

        OvBookmarkImporter second;
        QVERIFY2(second.read(exported), qPrintable(second.errorString()));
        QCOMPARE(dumpOf(second), dumpOf(first));
        if (format == OvBookmarkExporter::ChromiumJson) {
            QVERIFY(second.checksumMatches());
        } else {
            const QByteArray again
                = OvBookmarkExporter::toData(OvBookmarkGroup(second.document().documentElement()), format);
            QCOMPARE(again, exported);
        }
    }

    void htmlExportForm()
    {
        QDomDocument doc;
        QVERIFY(doc.setContent(
            QByteArray("<xbel><folder folded=\"no\" toolbar=\"yes\" added=\"2023-07-22T04:26:40Z\">"
                       "<title>Bar &amp; \"more\"</title>"
                       "<bookmark href=\"https://a.example/?x=1&amp;y=&lt;2&gt;\"><title>&lt;b&gt;A</title>"
                       "<desc>Note</desc></bookmark><separator/></folder></xbel>")));
        const QByteArray html
            = OvBookmarkExporter::toData(OvBookmarkGroup(doc.documentElement()), OvBookmarkExporter::NetscapeHtml);
        QCOMPARE(
            html,
            QByteArray(
                "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                "<!-- This is an automatically generated file.\n"
                "     It will be read and overwritten.\n"
                "     DO NOT EDIT! -->\n"
                "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n\n"
                "<DL><p>\n"
                "    <DT><H3 ADD_DATE=\"1690000000\" PERSONAL_TOOLBAR_FOLDER=\"true\">Bar &amp; &quot;more&quot;</H3>\n"
                "    <DL><p>\n"
                "        <DT><A HREF=\"https://a.example/?x=1&amp;y=&lt;2&gt;\">&lt;b&gt;A</A>\n"
                "        <DD>Note\n"
                "        <HR>\n"
                "    </DL><p>\n"
                "</DL>\n"));
    }

    void chromiumExportRoots()
    {
        // The toolbar folder becomes the bar, everything else goes to "other".
        QDomDocument doc;
        QVERIFY(doc.setContent(
            QByteArray("<xbel><bookmark href=\"https://loose.example/\"><title>Loose</title></bookmark>"
                       "<folder toolbar=\"yes\"><title>My bar</title>"
                       "<bookmark href=\"https://bar.example/\"><title>On the bar</title></bookmark></folder>"
                       "<separator/><folder><title>Plain</title></folder></xbel>")));
        const QByteArray json
            = OvBookmarkExporter::toData(OvBookmarkGroup(doc.documentElement()), OvBookmarkExporter::ChromiumJson);
        OvBookmarkImporter importer;
        QVERIFY(importer.read(json));
        QCOMPARE(importer.format(), OvBookmarkImporter::ChromiumJson);
        QVERIFY(importer.checksumMatches());
        QCOMPARE(dumpOf(importer),
                 QStringLiteral("+ My bar [toolbar]\n"
                                "  - On the bar <https://bar.example/>\n"
                                "+ Other bookmarks\n"
                                "  - Loose <https://loose.example/>\n"
                                "  + Plain"));
    }

    // Each format as deep as its readers read it (ours and Chromium's, which
    // stops at 200 levels of JSON), and nothing deeper: all of it or nothing.
    void exportDepth_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("error");

        const int html = int(OvBookmarkExporter::NetscapeHtml);
        const int chromium = int(OvBookmarkExporter::ChromiumJson);
        QTest::newRow("html at the limit") << html << OvBookmarkExporter::kMaxHtmlFolderDepth << QString();
        QTest::newRow("html past the limit")
            << html << OvBookmarkExporter::kMaxHtmlFolderDepth + 1
            << QStringLiteral("Folders are nested deeper than 990 levels, more than an import reads");
        QTest::newRow("chromium at the limit") << chromium << OvBookmarkExporter::kMaxChromiumFolderDepth << QString();
        QTest::newRow("chromium past the limit")
            << chromium << OvBookmarkExporter::kMaxChromiumFolderDepth + 1
            << QStringLiteral("Folders are nested deeper than 97 levels, more than Chromium reads");
        QTest::newRow("chromium 600 levels")
            << chromium << 600 << QStringLiteral("Folders are nested deeper than 97 levels, more than Chromium reads");
    }

    void exportDepth()
    {
        QFETCH(int, format);
        QFETCH(int, levels);
        QFETCH(QString, error);

        QByteArray xbel = "<xbel>";
        for (int i = 0; i < levels; ++i)
            xbel += "<folder><title>f</title>";
        xbel += "<bookmark href=\"https://deep.example/\"><title>deep</title></bookmark>";
        for (int i = 0; i < levels; ++i)
            xbel += "</folder>";
        xbel += "</xbel>";
        QDomDocument doc;
        QVERIFY(doc.setContent(xbel));
        const OvBookmarkGroup root(doc.documentElement());
        QString reason;
        const QByteArray data = OvBookmarkExporter::toData(root, OvBookmarkExporter::Format(format), &reason);
        QCOMPARE(reason, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export"));
        QString written;
        QCOMPARE(OvBookmarkExporter::writeFile(root, path, OvBookmarkExporter::Format(format), &written),
                 error.isEmpty());
        if (!error.isEmpty()) {
            QVERIFY(data.isEmpty());
            QVERIFY(OvBookmarkExporter::toData(root, OvBookmarkExporter::Format(format)).isEmpty());
            QCOMPARE(written, QStringLiteral("Cannot write %1: %2").arg(path, error));
            QVERIFY(!QFile::exists(path));
            return;
        }
        // What was written reads back, every level of it.
        OvBookmarkImporter importer;
        QVERIFY2(importer.readFile(path), qPrintable(importer.errorString()));
        const bool chromiumRoot = format == int(OvBookmarkExporter::ChromiumJson);
        QCOMPARE(importer.folderCount(), levels + (chromiumRoot ? 1 : 0));
        QCOMPARE(importer.bookmarkCount(), 1);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");

        const QString tooDeep = QStringLiteral("Folders are nested deeper than 990 levels");
        QTest::newRow("html nested past the limit") << nestedHtml(OvBookmarkImporter::kMaxFolderDepth + 1) << tooDeep;
        // The parser's cost grows with the square of the depth: refused before it runs.
        QTest::newRow("html: 200000 unclosed divs")
            << netscape(QByteArray("<DL>") + QByteArray("<div>").repeated(200000)) << tooDeep;
        QTest::newRow("html: stray end tags do not hide depth")
            << netscape(QByteArray("<div></b></i>").repeated(5000)) << tooDeep;
        QByteArray deepFirefox = R"({"type":"text/x-moz-place-container","children":[)";
        for (int i = 0; i < 1000; ++i)
            deepFirefox += R"({"type":"text/x-moz-place-container","title":"f","children":[)";
        deepFirefox += QByteArray("]}").repeated(1000) + "]}";
        QTest::newRow("firefox json nested past the limit") << deepFirefox << QStringLiteral("too deeply nested");
        QTest::newRow("json nested a million levels")
            << QByteArray("{\"roots\":") + QByteArray("[").repeated(1000000) << QStringLiteral("The JSON is not valid");
        // The JSON kind of an entity bomb: a flood of entries, stopped at the limit.
        QByteArray flood = R"({"type":"text/x-moz-place-container","children":[)";
        flood += QByteArray(R"({"type":"text/x-moz-place-separator"},)").repeated(OvBookmarkImporter::kMaxEntries);
        flood += R"({"type":"text/x-moz-place-separator"}]})";
        QTest::newRow("json entry flood") << flood << QStringLiteral("more than 500000 entries");
        QTest::newRow("html entry flood")
            << netscape(QByteArray("<DL>") + QByteArray("<HR>").repeated(OvBookmarkImporter::kMaxEntries + 1))
            << QStringLiteral("more than 500000 entries");
        QTest::newRow("html: invalid utf-8") << netscape("<DL><DT><A HREF=\"https://x.example/\">caf\xE9\xFF</A></DL>")
                                             << QStringLiteral("not valid UTF-8");
        QTest::newRow("html: nul byte") << netscape(bytes("<DL><DT><A HREF=\"https://x.example/\">a\0b</A></DL>"))
                                        << QStringLiteral("NUL bytes");
        QTest::newRow("json: nul byte") << bytes("{\"roots\":{}}\0") << QStringLiteral("NUL bytes");
        QTest::newRow("json: invalid utf-8")
            << QByteArray("{\"roots\":{\"other\":{\"name\":\"\xC3\x28\"}}}") << QStringLiteral("The JSON is not valid");
        QTest::newRow("lz4: size past the limit")
            << bytes("mozLz40\0\0\0\0\x40xxxx") << QStringLiteral("larger than 128 MiB");
        QTest::newRow("lz4: damaged block") << bytes("mozLz40\0\x10\0\0\0\xff\xff\xff") << QStringLiteral("is damaged");
        const QString unknown = QStringLiteral("no browser bookmarks file of a known format");
        QTest::newRow("plain text") << QByteArray("https://example.org/\n") << unknown;
        QTest::newRow("empty") << QByteArray() << unknown;
        QTest::newRow("xbel") << QByteArray("<?xml version=\"1.0\"?><xbel><bookmark href=\"x\"/></xbel>") << unknown;
        // Well-formed, but an import would only rewrite the collection.
        const QString nothing = QStringLiteral("nothing to import");
        QTest::newRow("html without entries") << netscape("<DL><p>\n</DL><p>\n") << nothing;
        QTest::newRow("firefox json with empty fixed folders")
            << QByteArray(R"({"type":"text/x-moz-place-container","root":"placesRoot","children":[)"
                          R"({"type":"text/x-moz-place-container","root":"bookmarksMenuFolder","children":[]},)"
                          R"({"type":"text/x-moz-place-container","root":"toolbarFolder","children":[]}]})")
            << nothing;
        QTest::newRow("chromium json with empty roots")
            << QByteArray(R"({"roots":{"bookmark_bar":{"children":[],"name":"Bookmarks bar","type":"folder"},)"
                          R"("other":{"children":[],"name":"Other bookmarks","type":"folder"}},"version":1})")
            << nothing;
        QTest::newRow("json of something else")
            << QByteArray("{\"name\": \"package\", \"roots\": 3}") << QStringLiteral("no bookmarks of a known browser");
    }

    void refused()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);

        OvBookmarkImporter importer;
        QVERIFY(!importer.read(data));
        QVERIFY2(importer.errorString().contains(error), qPrintable(importer.errorString()));
        QVERIFY(importer.document().isNull());
        QCOMPARE(importer.bookmarkCount() + importer.folderCount() + importer.separatorCount(), 0);
    }

    void limitsItself()
    {
        // At the limit, not past it: read.
        OvBookmarkImporter importer;
        QVERIFY2(importer.read(nestedHtml(OvBookmarkImporter::kMaxFolderDepth)), qPrintable(importer.errorString()));
        QCOMPARE(importer.folderCount(), OvBookmarkImporter::kMaxFolderDepth);
        QCOMPARE(importer.bookmarkCount(), 1);
    }

    // What the collection could not hold once written is refused before it
    // is read: a byte of HTML gives at least one of XBEL, a byte of JSON at
    // least half of one.
    void tooLargeForTheCollection_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("over"); // bytes the estimate puts the collection over its limit
        QTest::addColumn<bool>("read");
        for (const char *name : {"firefox.html", "firefox.json"}) {
            QTest::addRow("%s just fits", name) << QString::fromLatin1(name) << qint64(0) << true;
            QTest::addRow("%s one byte too many", name) << QString::fromLatin1(name) << qint64(1) << false;
        }
    }

    void tooLargeForTheCollection()
    {
        QFETCH(QString, file);
        QFETCH(qint64, over);
        QFETCH(bool, read);
        constexpr qint64 kMaxCollection = 128 * 1024 * 1024; // what a load reads
        const qint64 size = QFileInfo(corpusFile(file)).size();
        const qint64 estimate = file.endsWith(QLatin1String(".html")) ? size : size / 2;
        OvBookmarkImporter importer;
        importer.setCollectionSize(kMaxCollection - estimate + over);
        QCOMPARE(importer.readFile(corpusFile(file)), read);
        if (!read) {
            QVERIFY2(importer.errorString().contains(QLatin1String("larger than 128 MiB")),
                     qPrintable(importer.errorString()));
            QCOMPARE(importer.bookmarkCount(), 0);
        }
    }

    void hugeFileRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(netscape("<DL>")) > 0);
        // Sparse: 200 MB on paper, nothing to write.
        QVERIFY(file.resize(200 * 1000 * 1000));
        file.close();
        OvBookmarkImporter importer;
        QVERIFY(!importer.readFile(path));
        QVERIFY2(importer.errorString().contains(QLatin1String("larger than 128 MiB")),
                 qPrintable(importer.errorString()));

        QVERIFY(!importer.readFile(dir.path()));
        QVERIFY(importer.errorString().contains(QLatin1String("not a regular file")));
        QVERIFY(!importer.readFile(dir.filePath(QStringLiteral("missing.html"))));
        QVERIFY(importer.errorString().contains(QLatin1String("Cannot open")));
    }

    // Older exports say what they are in; what their META line names is what
    // is read, or what the refusal names.
    void otherCharacterSet_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QString>("tree"); // empty: refused
        QTest::addColumn<QString>("error");

        const auto readable = [](const char *name) { return QStringDecoder(name).isValid(); };
        QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << QByteArray("caf\xE9")
                                    << QStringLiteral("- café <https://x.example/>") << QString();
        // Legacy Japanese exports, where Qt reads them (with ICU).
        if (readable("Shift_JIS"))
            QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << QByteArray("\x93\xFA\x96\x7B")
                                       << QStringLiteral("- 日本 <https://x.example/>") << QString();
        // All of it ASCII bytes, which still need decoding.
        if (readable("ISO-2022-JP"))
            QTest::newRow("ISO-2022-JP") << QByteArray("ISO-2022-JP") << QByteArray("\x1B$BF|K\\\x1B(B")
                                         << QStringLiteral("- 日本 <https://x.example/>") << QString();
        else
            QTest::newRow("ISO-2022-JP, not readable here")
                << QByteArray("ISO-2022-JP") << QByteArray("\x1B$BF|K\\\x1B(B") << QString()
                << QStringLiteral("The file is in the character set ISO-2022-JP, which cannot be read here");
        // A META line read as ASCII cannot be in UTF-16: browsers read UTF-8.
        QTest::newRow("UTF-16 named, ASCII")
            << QByteArray("UTF-16") << QByteArray("cafe") << QStringLiteral("- cafe <https://x.example/>") << QString();
        QTest::newRow("UTF-16 named, not UTF-8")
            << QByteArray("UTF-16") << QByteArray("caf\xE9") << QString()
            << QStringLiteral("The file is not valid UTF-8, and not in UTF-16 as its META line says");
        QTest::newRow("stale META line before UTF-8") << QByteArray("windows-1252") << QByteArray("caf\xC3\xA9")
                                                      << QStringLiteral("- café <https://x.example/>") << QString();
        QTest::newRow("unknown character set")
            << QByteArray("x-no-such-set") << QByteArray("caf\xE9") << QString()
            << QStringLiteral("The file is in the character set x-no-such-set, which cannot be read here");
    }

    void otherCharacterSet()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, title);
        QFETCH(QString, tree);
        QFETCH(QString, error);

        OvBookmarkImporter importer;
        const bool read
            = importer.read("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
                            "CONTENT=\"text/html; charset="
                            + charset + "\">\n<DL><DT><A HREF=\"https://x.example/\">" + title + "</A></DL>");
        QCOMPARE(importer.errorString(), error);
        QCOMPARE(read, error.isEmpty());
        if (read)
            QCOMPARE(dumpOf(importer), tree);
    }

    // JSON numbers may be anything a double holds: only real dates are kept.
    void firefoxDates_data()
    {
        QTest::addColumn<QByteArray>("dateAdded");
        QTest::addColumn<QString>("tree");
        QTest::newRow("a date") << QByteArray("1690000000123456")
                                << QStringLiteral("- t <https://x.example/> [added=2023-07-22T04:26:40Z]");
        QTest::newRow("past any qint64") << QByteArray("1.69e26") << QStringLiteral("- t <https://x.example/>");
        QTest::newRow("huge") << QByteArray("1e300") << QStringLiteral("- t <https://x.example/>");
        QTest::newRow("negative") << QByteArray("-5") << QStringLiteral("- t <https://x.example/>");
        QTest::newRow("past the year 9999") << QByteArray("9e18") << QStringLiteral("- t <https://x.example/>");
    }

    void firefoxDates()
    {
        QFETCH(QByteArray, dateAdded);
        QFETCH(QString, tree);
        OvBookmarkImporter importer;
        QVERIFY2(importer.read(R"({"type":"text/x-moz-place-container","children":[{"type":"text/x-moz-place",)"
                               R"("title":"t","uri":"https://x.example/","dateAdded":)"
                               + dateAdded + "}]}"),
                 qPrintable(importer.errorString()));
        QCOMPARE(dumpOf(importer), tree);
    }

    // Firefox keeps each entry's position in "index"; the array's order is
    // not promised.
    void firefoxIndexOrder_data()
    {
        QTest::addColumn<QByteArray>("children");
        QTest::addColumn<QString>("tree");

        const QByteArray a = R"({"type":"text/x-moz-place","title":"A","uri":"https://a.example/")";
        const QByteArray b = R"({"type":"text/x-moz-place","title":"B","uri":"https://b.example/")";
        const QByteArray c = R"({"type":"text/x-moz-place-container","title":"C","children":[)" + b + R"(,"index":1},)"
            + a + R"(,"index":0}])";
        QTest::newRow("reversed") << QByteArray(b + R"(,"index":1},)" + a + R"(,"index":0})")
                                  << QStringLiteral("- A <https://a.example/>\n- B <https://b.example/>");
        QTest::newRow("in a folder, after it")
            << QByteArray(c + R"(,"index":1},)" + a + R"(,"index":0})")
            << QStringLiteral("- A <https://a.example/>\n+ C\n  - A <https://a.example/>\n  - B <https://b.example/>");
        QTest::newRow("one without an index: the array's order")
            << QByteArray(b + R"(,"index":1},)" + a + "}")
            << QStringLiteral("- B <https://b.example/>\n- A <https://a.example/>");
        QTest::newRow("the same index twice: the array's order")
            << QByteArray(b + R"(,"index":0},)" + a + R"(,"index":0})")
            << QStringLiteral("- B <https://b.example/>\n- A <https://a.example/>");
    }

    void firefoxIndexOrder()
    {
        QFETCH(QByteArray, children);
        QFETCH(QString, tree);
        OvBookmarkImporter importer;
        QVERIFY2(importer.read(R"({"type":"text/x-moz-place-container","children":[)" + children + "]}"),
                 qPrintable(importer.errorString()));
        QCOMPARE(dumpOf(importer), tree);
    }

    // Entries that are no bookmark anywhere else: left out in every format,
    // so that an export reads back as it was.
    void withoutLocation_data()
    {
        QTest::addColumn<QByteArray>("data");

        const auto firefox = [](const QByteArray &uri) -> QByteArray {
            return "{\"type\":\"text/x-moz-place-container\",\"children\":["
                   "{\"type\":\"text/x-moz-place\",\"title\":\"A\",\"uri\":\"https://a.example/\"},"
                   "{\"type\":\"text/x-moz-place\",\"title\":\"X\""
                + uri + "}]}";
        };
        const auto chromium = [](const QByteArray &url) -> QByteArray {
            return "{\"roots\":{\"other\":{\"name\":\"Other\",\"type\":\"folder\",\"children\":["
                   "{\"type\":\"url\",\"name\":\"A\",\"url\":\"https://a.example/\"},"
                   "{\"type\":\"url\",\"name\":\"X\",\"url\":\""
                + url + "\"}]}},\"version\":1}";
        };
        QTest::newRow("firefox: place: query") << firefox(",\"uri\":\"place:sort=8\"");
        QTest::newRow("firefox: no uri") << firefox("");
        QTest::newRow("chromium: empty url") << chromium("");
        QTest::newRow("chromium: place: url") << chromium("place:type=6");
        QTest::newRow("html: empty HREF")
            << netscape("<DL><DT><A HREF=\"https://a.example/\">A</A><DT><A HREF=\"\">X</A></DL>");
    }

    void withoutLocation()
    {
        QFETCH(QByteArray, data);
        OvBookmarkImporter importer;
        QVERIFY2(importer.read(data), qPrintable(importer.errorString()));
        QCOMPARE(importer.bookmarkCount(), 1);
        const QString tree = dumpOf(importer);
        QVERIFY2(tree.endsWith(QLatin1String("- A <https://a.example/>")) && !tree.contains(QLatin1String("- X")),
                 qPrintable(tree));
    }

    void htmlDates_data()
    {
        QTest::addColumn<QByteArray>("addDate");
        QTest::addColumn<QString>("added");
        QTest::newRow("first second") << QByteArray("1") << QStringLiteral("1970-01-01T00:00:01Z");
        QTest::newRow("leap day") << QByteArray("951825599") << QStringLiteral("2000-02-29T11:59:59Z");
        QTest::newRow("no leap day in 2100") << QByteArray("4107542400") << QStringLiteral("2100-03-01T00:00:00Z");
        QTest::newRow("end of a leap year") << QByteArray("1483228799") << QStringLiteral("2016-12-31T23:59:59Z");
        QTest::newRow("last second of 9999") << QByteArray("253402300799") << QStringLiteral("9999-12-31T23:59:59Z");
        QTest::newRow("padded") << QByteArray(" +1690000000\t") << QStringLiteral("2023-07-22T04:26:40Z");
        QTest::newRow("unknown") << QByteArray("0") << QString();
        QTest::newRow("past 9999") << QByteArray("253402300800") << QString();
        QTest::newRow("leading zeros") << QByteArray("00000000000000000001") << QStringLiteral("1970-01-01T00:00:01Z");
        QTest::newRow("past any qint64") << QByteArray("99999999999999999999999") << QString();
        QTest::newRow("negative") << QByteArray("-5") << QString();
        QTest::newRow("not a number") << QByteArray("12abc") << QString();
        QTest::newRow("empty") << QByteArray("") << QString();
    }

    void htmlDates()
    {
        QFETCH(QByteArray, addDate);
        QFETCH(QString, added);
        OvBookmarkImporter importer;
        QVERIFY2(
            importer.read(netscape("<DL><DT><A HREF=\"https://x.example/\" ADD_DATE=\"" + addDate + "\">t</A></DL>")),
            qPrintable(importer.errorString()));
        const QDomElement bookmark
            = importer.document().documentElement().firstChildElement(QStringLiteral("bookmark"));
        QCOMPARE(bookmark.attribute(QStringLiteral("added")), added);
        // The same instant as Qt's own calendar gives it.
        if (!added.isEmpty())
            QCOMPARE(QDateTime::fromSecsSinceEpoch(addDate.trimmed().toLongLong(), Qt::UTC).toString(Qt::ISODate),
                     added);
    }

    void looseHtml_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("tree");
        QTest::newRow("folder without a list, then a bookmark")
            << QByteArray("<DL><DT><H3>Empty</H3><DT><A HREF=\"a\">A</A></DL>") << QStringLiteral("+ Empty\n- A <a>");
        QTest::newRow("list after the folder's DT closed")
            << QByteArray("<DL><DT><H3>F</H3></DT><DL><DT><A HREF=\"a\">A</A></DL><DT><A HREF=\"b\">B</A></DL>")
            << QStringLiteral("+ F\n  - A <a>\n- B <b>");
        QTest::newRow("unclosed lists at the end")
            << QByteArray("<DL><DT><H3>F</H3><DL><DT><A HREF=\"a\">A</A>") << QStringLiteral("+ F\n  - A <a>");
        // An A without a location is no bookmark, and the comment after it no comment.
        QTest::newRow("separator inside a DT, bookmark without HREF")
            << QByteArray("<DL><DT><HR><DT><A>No link</A></DL>") << QStringLiteral("---");
        QTest::newRow("empty HREF, with a comment") << QByteArray(
            "<DL><DT><A HREF=\"a\">A</A><DT><A HREF=\" \">Empty</A><DD>about it<DT><A HREF=\"b\">B</A></DL>")
                                                    << QStringLiteral("- A <a>\n- B <b>");
        QTest::newRow("place: query, with a comment")
            << QByteArray("<DL><DT><A HREF=\"a\">A</A><DT><A HREF=\"place:sort=8\">Most Visited</A><DD>about it"
                          "<DT><A HREF=\"PLACE:type=6\">Recent Tags</A></DL>")
            << QStringLiteral("- A <a>");
        // The HR lands inside the DD in the tree an HTML parser builds.
        QTest::newRow("separator after an empty comment")
            << QByteArray("<DL><p>\n<DT><A HREF=\"a\">A</A>\n<DD>\n<HR>\n<DT><A HREF=\"b\">B</A>\n</DL>")
            << QStringLiteral("- A <a>\n---\n- B <b>");
        QTest::newRow("separator after a comment")
            << QByteArray("<DL><p>\n<DT><A HREF=\"a\">A</A>\n<DD>note\n<HR>\n<DT><A HREF=\"b\">B</A>\n</DL>")
            << QStringLiteral("- A <a> [desc=note]\n---\n- B <b>");
        QTest::newRow("separator after a folder's comment")
            << QByteArray("<DL><p>\n<DT><H3>F</H3>\n<DD>note\n<DL><p>\n<DT><A HREF=\"a\">A</A>\n<DD>\n<HR>\n</DL><p>\n"
                          "<DT><A HREF=\"b\">B</A>\n</DL>")
            << QStringLiteral("+ F [desc=note]\n  - A <a>\n  ---\n- B <b>");
        QTest::newRow("character references in attributes and control characters")
            << QByteArray("<DL><DT><A HREF=\"https://x.example/?a&amp;b&#0;\">t&#1;&#x7;</A></DL>")
            << QStringLiteral("- t\uFFFD\uFFFD <https://x.example/?a&b\uFFFD>");
    }

    void looseHtml()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, tree);
        OvBookmarkImporter importer;
        QVERIFY2(importer.read(netscape(body)), qPrintable(importer.errorString()));
        QCOMPARE(dumpOf(importer), tree);
    }

    // Chromium wants a UUID per entry: made from the entry's id it is the same
    // in every export, and the id itself comes back with an import, unless
    // the collection has it already.
    void chromiumCarriesIds()
    {
        QTemporaryDir dir;
        OvBookmarkManager source(dir.filePath(QStringLiteral("source.xml")));
        OvBookmarkGroup folder = source.root().createNewFolder(QStringLiteral("F"));
        const OvBookmark bookmark
            = folder.addBookmark(QStringLiteral("A"), QUrl(QStringLiteral("https://a.example/")), QString());
        const QByteArray exported = OvBookmarkExporter::toData(source.root(), OvBookmarkExporter::ChromiumJson);
        QCOMPARE(OvBookmarkExporter::toData(source.root(), OvBookmarkExporter::ChromiumJson), exported);
        // No toolbar folder: the entries stand under "Other bookmarks".
        const QJsonObject other = QJsonDocument::fromJson(exported)
                                      .object()
                                      .value(QStringLiteral("roots"))
                                      .toObject()
                                      .value(QStringLiteral("other"))
                                      .toObject();
        const QJsonObject node = other.value(QStringLiteral("children")).toArray().at(0).toObject();
        const QUuid guid(node.value(QStringLiteral("guid")).toString());
        QCOMPARE(guid.version(), QUuid::Sha1);
        QCOMPARE(node.value(QStringLiteral("meta_info")).toObject().value(QStringLiteral("xbel_id")).toString(),
                 folder.id());

        for (bool same : {false, true}) {
            OvBookmarkManager target(dir.filePath(QStringLiteral("target.xml")));
            OvBookmarkManager &into = same ? source : target;
            OvBookmarkImporter importer;
            importer.setTargetDocument(into.internalDocument());
            QVERIFY(importer.read(exported));
            const QList<OvBookmark> added = into.insertTree(into.root(), importer.takeTree());
            // Chromium's root comes in as a folder of its own, around F.
            QCOMPARE(added.size(), 1);
            const OvBookmarkGroup imported = added.first().toGroup().first().toGroup();
            QCOMPARE(imported.fullText(), QStringLiteral("F"));
            QCOMPARE(imported.first().fullText(), QStringLiteral("A"));
            // Kept where free; a second copy in the same collection gets its own.
            QCOMPARE(imported.id() == folder.id(), !same);
            QCOMPARE(imported.first().id() == bookmark.id(), !same);
            QVERIFY(!imported.id().isEmpty() && !imported.first().id().isEmpty());
        }
    }

    void importIntoCollection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(
            OvTest::writeFile(path,
                              "<?xml version=\"1.0\"?>\n<xbel><folder toolbar=\"yes\"><title>Mine</title></folder>"
                              "<folder><title>Target</title><bookmark href=\"https://old.example/\"><title>Old</title>"
                              "</bookmark></folder></xbel>\n"));
        OvBookmarkManager manager(path);
        QSignalSpy changed(&manager, &OvBookmarkManager::changed);
        const OvBookmarkGroup target = manager.findByAddress(QStringLiteral("/1")).toGroup();

        OvBookmarkImporter importer;
        QVERIFY(importer.readFile(corpusFile(QStringLiteral("chromium.html"))));
        QVERIFY(!manager.insertTree(target, importer.takeTree()).isEmpty());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("/1"));

        // Appended after what was there, no wrapper; the collection keeps its own toolbar.
        OvBookmarkManager reread(path);
        QCOMPARE(ImportTree::dump(reread.root().internalElement()),
                 QStringLiteral("+ Mine [toolbar, folded]\n"
                                "+ Target [folded]\n"
                                "  - Old <https://old.example/>\n"
                                "  + Bookmarks bar [added=2023-11-14T22:13:20Z, modified=2023-11-14T22:21:40Z]\n"
                                "    - The Chromium Projects <https://www.chromium.org/> [added=2023-11-14T22:15:00Z, "
                                "icon_data=data:image/png;base64,AAAA]\n"
                                "    + News [added=2023-11-14T22:16:40Z]\n"
                                "      - Hacker News <https://news.ycombinator.com/> [added=2023-11-14T22:18:20Z]\n"
                                "  - Bücher <https://xn--bcher-kva.example/> [added=2023-11-14T22:20:00Z]"));

        // Consumed: a second import needs a second read.
        QString error;
        QVERIFY(manager.insertTree(target, importer.takeTree(), &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QCOMPARE(changed.size(), 1);
    }

    void importIntoNewCollectionKeepsToolbar_data()
    {
        QTest::addColumn<bool>("intoTargetDocument");
        QTest::newRow("copied from the importer's document") << false;
        QTest::newRow("read into the collection's document") << true;
    }

    void importIntoNewCollectionKeepsToolbar()
    {
        QFETCH(bool, intoTargetDocument);
        QTemporaryDir dir;
        OvBookmarkManager manager(dir.filePath(QStringLiteral("new.xml")));
        OvBookmarkImporter importer;
        QVERIFY(importer.readFile(corpusFile(QStringLiteral("firefox.html"))));
        // The image goes to the store, its URL stays in the collection.
        static const QRegularExpression iconData(QStringLiteral(", icon_data=data:[^\\],]*,[^\\]]*"));
        const QString expected = dumpOf(importer).remove(iconData);
        QVERIFY(expected != dumpOf(importer));
        if (intoTargetDocument) {
            importer.setTargetDocument(manager.internalDocument());
            QVERIFY(importer.readFile(corpusFile(QStringLiteral("firefox.html"))));
            QVERIFY(importer.document().isNull());
            // Built, not yet in the tree.
            QVERIFY(manager.root().first().isNull());
        }
        QVERIFY(!manager.insertTree(manager.root(), importer.takeTree()).isEmpty());
        QCOMPARE(ImportTree::dump(manager.root().internalElement()), expected);
        QCOMPARE(manager.toolbar().fullText(), QStringLiteral("Bookmarks Toolbar"));
        const QUrl page(QStringLiteral("https://www.mozilla.org/en-US/firefox/central/"));
        QCOMPARE(OvFaviconStore::defaultStore()->image(page).size(), QSize(1, 1));
        QCOMPARE(OvFaviconStore::defaultStore()->iconUrl(page),
                 QUrl(QStringLiteral("https://www.mozilla.org/media/img/favicons/firefox/favicon.ico")));
        // And back out of the store on export.
        const QByteArray html = OvBookmarkExporter::toData(manager.root(), OvBookmarkExporter::NetscapeHtml);
        QVERIFY(html.contains(" ICON=\"data:image/png;base64,"));
    }

    // A failed read, a foreign folder or a target too deep change nothing.
    void allOrNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("targetDepth");
        QTest::addColumn<bool>("foreignTarget");
        QTest::addColumn<bool>("intoTargetDocument");
        // Fails at the deepest folder, after all the others have been read.
        QTest::newRow("fails half way") << nestedHtml(OvBookmarkImporter::kMaxFolderDepth + 1) << 0 << false << false;
        QTest::newRow("fails half way, read into the collection's document")
            << nestedHtml(OvBookmarkImporter::kMaxFolderDepth + 1) << 0 << false << true;
        QTest::newRow("foreign folder") << readAll(corpusFile(QStringLiteral("firefox.html"))) << 0 << true << false;
        QTest::newRow("too deep below the target") << nestedHtml(500) << 600 << false << false;
        QTest::newRow("too deep below the target, read into the collection's document")
            << nestedHtml(500) << 600 << false << true;
    }

    void allOrNothing()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, targetDepth);
        QFETCH(bool, foreignTarget);
        QFETCH(bool, intoTargetDocument);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QByteArray collection = "<?xml version=\"1.0\"?>\n<xbel>";
        for (int i = 0; i < targetDepth; ++i)
            collection += "<folder><title>f</title>";
        for (int i = 0; i < targetDepth; ++i)
            collection += "</folder>";
        collection += "</xbel>\n";
        QVERIFY(OvTest::writeFile(path, collection));

        OvBookmarkManager manager(path);
        QSignalSpy changed(&manager, &OvBookmarkManager::changed);
        const QString before = manager.internalDocument().toString();
        OvBookmarkGroup target = manager.root();
        while (!target.first().isNull())
            target = target.first().toGroup();
        QDomDocument other;
        other.setContent(QByteArray("<xbel/>"));

        OvBookmarkImporter importer;
        if (intoTargetDocument)
            importer.setTargetDocument(manager.internalDocument());
        QString error = importer.read(data) ? QString() : importer.errorString();
        if (error.isEmpty())
            QVERIFY(manager
                        .insertTree(foreignTarget ? OvBookmarkGroup(other.documentElement()) : target,
                                    importer.takeTree(), &error)
                        .isEmpty());
        QVERIFY(!error.isEmpty());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(manager.internalDocument().toString(), before);
        QCOMPARE(readAll(path), collection);
    }

    void writeFile()
    {
        QTemporaryDir dir;
        OvBookmarkImporter importer;
        QVERIFY(importer.readFile(corpusFile(QStringLiteral("firefox.html"))));
        const OvBookmarkGroup root(importer.document().documentElement());
        const QString path = dir.filePath(QStringLiteral("out.html"));
        QString error;
        QVERIFY(OvBookmarkExporter::writeFile(root, path, OvBookmarkExporter::NetscapeHtml, &error));
        QCOMPARE(readAll(path), OvBookmarkExporter::toData(root, OvBookmarkExporter::NetscapeHtml));

        QVERIFY(!OvBookmarkExporter::writeFile(root, dir.filePath(QStringLiteral("missing/out.html")),
                                               OvBookmarkExporter::NetscapeHtml, &error));
        QVERIFY(error.contains(QLatin1String("Cannot write")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
    }
};

QTEST_GUILESS_MAIN(tst_OvBookmarkImportExport)
#include "tst_ovbookmarkimportexport.moc"
