// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modeltestutil.h"
#include "ovxmlio_p.h"
#include "testlog.h"

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvUrlMimeData>

#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using ModelTest::byId;
using ModelTest::compact;

namespace
{
const char *const source
    = "<xbel>"
      "<bookmark id=\"b1\" href=\"http://one.example/a%20b\"><title>One</title><desc>first</desc>"
      "<info><metadata owner=\"{fd}\"><bookmark:icon name=\"www\"/></metadata>"
      "<metadata owner=\"{ov}\"><visit_count>4</visit_count></metadata></info></bookmark>"
      "<separator id=\"s1\"/>"
      "<folder id=\"f1\"><title>Folder</title><bookmark href=\"http://inner.example/\"><title>Inner</title></bookmark>"
      "<folder><title>Sub</title><separator/></folder></folder>"
      "<bookmark id=\"b2\" href=\"http://two.example/\"><title>Two</title></bookmark>"
      "</xbel>";

OvBookmark::List listOf(const QDomDocument &doc, const QStringList &ids)
{
    OvBookmark::List list;
    for (const QString &id : ids)
        list.append(OvBookmark(byId(doc, id)));
    return list;
}

// Folders nested @p depth levels below an "xbel" root, as payload bytes.
QByteArray nestedPayload(int depth)
{
    return QByteArray("<!DOCTYPE xbel><xbel>") + QByteArray("<folder><title>t</title>").repeated(depth)
        + QByteArray("</folder>").repeated(depth) + QByteArray("</xbel>");
}

QString allText(const QDomDocument &doc)
{
    return doc.toString(-1);
}
} // namespace

class tst_OvBookmarkMime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void populate_data();
    void populate();
    void singleBookmark();
    void roundTrip();
    void xbelBeatsUrls();
    void urlsOnly();
    void urlListIsCapped();
    void canDecode_data();
    void canDecode();
    void mimeDataTypes();
    void oddPayloads_data();
    void oddPayloads();
    void tooDeepPayload();
    void deepFolderToClipboard_data();
    void deepFolderToClipboard();
    void entityExpansionBomb();
    void externalEntity_data();
    void externalEntity();
};

void tst_OvBookmarkMime::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvBookmarkMime::populate_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QList<QUrl>>("urls");

    QTest::newRow("empty list") << QStringList() << QList<QUrl>();
    QTest::newRow("one folder") << QStringList{QStringLiteral("f1")} << QList<QUrl>{QUrl()};
    QTest::newRow("bookmark, separator, bookmark")
        << QStringList{QStringLiteral("b1"), QStringLiteral("s1"), QStringLiteral("b2")}
        << QList<QUrl>{QUrl(QStringLiteral("http://one.example/a b")), QUrl(),
                       QUrl(QStringLiteral("http://two.example/"))};
    QTest::newRow("list order, not document order")
        << QStringList{QStringLiteral("b2"), QStringLiteral("f1"), QStringLiteral("b1")}
        << QList<QUrl>{QUrl(QStringLiteral("http://two.example/")), QUrl(),
                       QUrl(QStringLiteral("http://one.example/a b"))};
}

void tst_OvBookmarkMime::populate()
{
    QFETCH(QStringList, ids);
    QFETCH(QList<QUrl>, urls);

    const QDomDocument doc = ModelTest::parse(QString::fromLatin1(source));
    const QString sourceBefore = compact(doc);
    const OvBookmark::List list = listOf(doc, ids);
    QMimeData mime;
    list.populateMimeData(&mime);

    QCOMPARE(mime.urls(), urls);
    const QByteArray payload = mime.data(OvXbel::kXbelMimeType);
    QVERIFY(payload.startsWith("<!DOCTYPE xbel>\n<xbel"));
    QVERIFY(!payload.contains("<?xml"));

    // The same bytes QDom writes for the copied elements, one space per level.
    QDomDocument expected(QStringLiteral("xbel"));
    QDomElement expectedRoot = expected.createElement(QStringLiteral("xbel"));
    expected.appendChild(expectedRoot);
    for (const OvBookmark &bm : list)
        expectedRoot.appendChild(bm.internalElement().cloneNode(true));
    QCOMPARE(payload, OvXmlIo::inWrittenOrder(expected.toString(1)).toUtf8());

    QDomDocument read;
    QVERIFY(read.setContent(payload));
    const QDomElement root = read.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("xbel"));
    QCOMPARE(root.attributes().count(), 0);
    QStringList childIds;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        childIds.append(child.attribute(QStringLiteral("id")));
    QCOMPARE(childIds, ids);
    QCOMPARE(compact(doc), sourceBefore);
}

void tst_OvBookmarkMime::singleBookmark()
{
    const QDomDocument doc = ModelTest::parse(QString::fromLatin1(source));
    const OvBookmark folder(byId(doc, QStringLiteral("f1")));
    QMimeData single;
    folder.populateMimeData(&single);
    QMimeData viaList;
    OvBookmark::List list;
    list.append(folder);
    list.populateMimeData(&viaList);

    QCOMPARE(single.urls(), QList<QUrl>{QUrl()});
    QCOMPARE(single.data(OvXbel::kXbelMimeType), viaList.data(OvXbel::kXbelMimeType));
    QVERIFY(single.data(OvXbel::kXbelMimeType).contains("<title>Sub</title>"));
}

void tst_OvBookmarkMime::roundTrip()
{
    const QDomDocument doc = ModelTest::parse(QString::fromLatin1(source));
    const OvBookmark::List list
        = listOf(doc, {QStringLiteral("b1"), QStringLiteral("s1"), QStringLiteral("f1"), QStringLiteral("b2")});
    QMimeData mime;
    list.populateMimeData(&mime);

    QDomDocument target;
    const OvBookmark::List read = OvBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(read.size(), list.size());
    for (int i = 0; i < list.size(); ++i) {
        const OvBookmark &original = list.at(i);
        const OvBookmark &copy = read.at(i);
        QVERIFY(copy != original);
        QVERIFY(copy.internalElement().ownerDocument() == target);
        QCOMPARE(copy.fullText(), original.fullText());
        QCOMPARE(copy.url(), original.url());
        QCOMPARE(copy.description(), original.description());
        QCOMPARE(copy.icon(), original.icon());
        QCOMPARE(copy.metaDataItem(QStringLiteral("visit_count")),
                 original.metaDataItem(QStringLiteral("visit_count")));
        QCOMPARE(compact(copy.internalElement()), compact(original.internalElement()));
    }
    QCOMPARE(read.at(0).metaDataItem(QStringLiteral("visit_count")), QStringLiteral("4"));
    QCOMPARE(read.at(2).toGroup().first().fullText(), QStringLiteral("Inner"));

    // The copies are independent of the source.
    OvBookmark copy = read.at(0);
    copy.setFullText(QStringLiteral("changed"));
    QCOMPARE(list.at(0).fullText(), QStringLiteral("One"));
}

void tst_OvBookmarkMime::xbelBeatsUrls()
{
    const QDomDocument doc = ModelTest::parse(QString::fromLatin1(source));
    QMimeData mime;
    listOf(doc, {QStringLiteral("b2")}).populateMimeData(&mime);
    mime.setUrls(
        {QUrl(QStringLiteral("http://ignored.example/")), QUrl(QStringLiteral("http://also-ignored.example/"))});

    QDomDocument target;
    const OvBookmark::List read = OvBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.at(0).fullText(), QStringLiteral("Two"));
    QCOMPARE(read.at(0).url(), QUrl(QStringLiteral("http://two.example/")));
}

void tst_OvBookmarkMime::urlsOnly()
{
    const QList<QUrl> urls{QUrl(QStringLiteral("http://example.com/a b")),
                           QUrl(QStringLiteral("http://example.com/caf\u00e9")),
                           QUrl(QStringLiteral("http://user:secret@example.com/x"))};
    QMimeData mime;
    mime.setUrls(urls);

    QDomDocument target = ModelTest::parse(QStringLiteral("<xbel><bookmark><title>kept</title></bookmark></xbel>"));
    const QString targetBefore = compact(target);
    const OvBookmark::List read = OvBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(read.size(), urls.size());
    for (int i = 0; i < urls.size(); ++i) {
        const OvBookmark &bm = read.at(i);
        QCOMPARE(bm.url(), urls.at(i));
        QCOMPARE(bm.fullText(), urls.at(i).toDisplayString());
        // No icon name, so no empty icon element.
        QVERIFY(bm.metaData(OvXbel::kDesktopBookmarkOwnerUri, false).namedItem(OvXbel::kIconTag).isNull());
        QVERIFY(bm.internalElement().ownerDocument() != target);
        for (int j = 0; j < i; ++j)
            QVERIFY(read.at(j) != bm);
    }
    QCOMPARE(read.at(0).fullText(), QStringLiteral("http://example.com/a b"));
    QCOMPARE(read.at(2).fullText(), QStringLiteral("http://user@example.com/x"));
    QCOMPARE(compact(target), targetBefore);

    // The caller decides where they go.
    OvBookmarkGroup targetRoot(target.documentElement());
    for (const OvBookmark &bm : read)
        targetRoot.addBookmark(bm);
    QCOMPARE(targetRoot.groupUrlList(), QList<QUrl>() << QUrl() << urls);
    QCOMPARE(read.at(1).address(), QStringLiteral("/2"));
    target = ModelTest::parse(QStringLiteral("<xbel><bookmark><title>kept</title></bookmark></xbel>"));

    // An empty XBEL entry counts as no payload.
    QMimeData withEmptyXbel;
    withEmptyXbel.setUrls(urls);
    withEmptyXbel.setData(OvXbel::kXbelMimeType, QByteArray());
    QVERIFY(OvBookmark::List::canDecode(&withEmptyXbel));
    QCOMPARE(OvBookmark::List::fromMimeData(&withEmptyXbel, target).size(), urls.size());
    QCOMPARE(compact(target), targetBefore);

    QMimeData nothing;
    nothing.setText(QStringLiteral("http://plain-text.example/"));
    QVERIFY(OvBookmark::List::fromMimeData(&nothing, target).isEmpty());
    QVERIFY(OvBookmark::List::fromMimeData(nullptr, target).isEmpty());
    QCOMPARE(compact(target), targetBefore);
}

// A drop of a million URLs took gigabytes: one document per URL, and no cap.
void tst_OvBookmarkMime::urlListIsCapped()
{
    QByteArray list;
    for (int i = 0; i < 1005; ++i)
        list += "http://example.com/" + QByteArray::number(i) + "\r\n";
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), list);

    OvTest::LogCapture log;
    QDomDocument target;
    const OvBookmark::List read = OvBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(read.size(), 1000);
    QCOMPARE(read.first().url(), QUrl(QStringLiteral("http://example.com/0")));
    QCOMPARE(read.last().url(), QUrl(QStringLiteral("http://example.com/999")));
    QCOMPARE(log.warnings(),
             QStringList{QStringLiteral("Taking the first 1000 URLs of the bookmark data, dropping 5 more")});
    QVERIFY(read.first().internalElement().ownerDocument() == read.last().internalElement().ownerDocument());
}

void tst_OvBookmarkMime::canDecode_data()
{
    QTest::addColumn<QByteArray>("xbel"); // "-" for no entry
    QTest::addColumn<bool>("withUrls");
    QTest::addColumn<bool>("withText");
    QTest::addColumn<bool>("expected");

    QTest::newRow("nothing") << QByteArray("-") << false << false << false;
    QTest::newRow("text only") << QByteArray("-") << false << true << false;
    QTest::newRow("xbel only") << QByteArray("<xbel/>") << false << false << true;
    QTest::newRow("empty xbel entry") << QByteArray() << false << false << true;
    QTest::newRow("urls only") << QByteArray("-") << true << false << true;
    QTest::newRow("both") << QByteArray("<xbel/>") << true << true << true;
}

void tst_OvBookmarkMime::canDecode()
{
    QFETCH(QByteArray, xbel);
    QFETCH(bool, withUrls);
    QFETCH(bool, withText);
    QFETCH(bool, expected);

    QMimeData mime;
    if (xbel != "-")
        mime.setData(OvXbel::kXbelMimeType, xbel);
    if (withUrls)
        mime.setUrls({QUrl(QStringLiteral("http://a.example/"))});
    if (withText)
        mime.setText(QStringLiteral("hello"));
    QCOMPARE(OvBookmark::List::canDecode(&mime), expected);
}

void tst_OvBookmarkMime::mimeDataTypes()
{
    const QStringList types = OvBookmark::List::mimeDataTypes();
    QVERIFY(types.size() >= 2);
    QCOMPARE(types.constFirst(), QStringLiteral("application/x-xbel"));
    QCOMPARE(types.mid(1), OvUrlMimeData::mimeDataTypes());
    QVERIFY(types.contains(QStringLiteral("text/uri-list")));
}

void tst_OvBookmarkMime::oddPayloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("expected"); // titles; "(null)" for a null bookmark

    QTest::newRow("not XML") << QByteArray("this is not xml") << QStringList();
    QTest::newRow("no root element") << QByteArray("<!-- just a comment -->") << QStringList();
    QTest::newRow("root without children") << QByteArray("<xbel/>") << QStringList();
    QTest::newRow("root of another tag") << QByteArray("<bookmarks><bookmark><title>A</title></bookmark></bookmarks>")
                                         << QStringList{QStringLiteral("A")};
    QTest::newRow("comment and text children")
        << QByteArray(
               "<xbel><!--c--><bookmark><title>A</title></bookmark>text\n <folder><title>F</title></folder></xbel>")
        << QStringList{QStringLiteral("(null)"), QStringLiteral("A"), QStringLiteral("(null)"), QStringLiteral("F")};
    QTest::newRow("whitespace between children dropped")
        << QByteArray("<xbel>\n  <bookmark><title>A</title></bookmark>\n  <separator/>\n</xbel>")
        << QStringList{QStringLiteral("A"), QStringLiteral("--- separator ---")};
}

void tst_OvBookmarkMime::oddPayloads()
{
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, expected);

    QMimeData mime;
    mime.setData(OvXbel::kXbelMimeType, payload);
    mime.setUrls({QUrl(QStringLiteral("http://never-used.example/"))});
    QDomDocument target
        = ModelTest::parse(QStringLiteral("<xbel><bookmark><title>earlier paste</title></bookmark></xbel>"));
    const OvBookmark::List read = OvBookmark::List::fromMimeData(&mime, target);

    QStringList titles;
    for (const OvBookmark &bm : read)
        titles.append(bm.isNull() ? QStringLiteral("(null)") : bm.fullText());
    QCOMPARE(titles, expected);
    // The old content is always replaced.
    QVERIFY(!allText(target).contains(QLatin1String("earlier paste")));
}

void tst_OvBookmarkMime::tooDeepPayload()
{
    // Well within the limit: read as usual.
    QMimeData shallow;
    shallow.setData(OvXbel::kXbelMimeType, nestedPayload(50));
    QDomDocument target;
    const OvBookmark::List read = OvBookmark::List::fromMimeData(&shallow, target);
    QCOMPARE(read.size(), 1);
    QVERIFY(read.at(0).isGroup());

    // Beyond it: nothing, and the target keeps nothing either.
    QMimeData deep;
    deep.setData(OvXbel::kXbelMimeType, nestedPayload(OvXmlIo::kMaxNestingDepth + 10));
    deep.setUrls({QUrl(QStringLiteral("http://not-a-fallback.example/"))});
    target = ModelTest::parse(QStringLiteral("<xbel><bookmark><title>earlier paste</title></bookmark></xbel>"));
    QVERIFY(OvBookmark::List::fromMimeData(&deep, target).isEmpty());
    QVERIFY(target.documentElement().isNull());
    QVERIFY(!target.hasChildNodes());
}

void tst_OvBookmarkMime::deepFolderToClipboard_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("carried");
    // Folders below the payload's root: with it and the titled bookmark at
    // the bottom, the limit is reached exactly.
    QTest::newRow("at the limit") << OvXmlIo::kMaxNestingDepth - 3 << true;
    QTest::newRow("one level more") << OvXmlIo::kMaxNestingDepth - 2 << false;
    QTest::newRow("20000 levels") << 20000 << false;
}

void tst_OvBookmarkMime::deepFolderToClipboard()
{
    QFETCH(int, depth);
    QFETCH(bool, carried);
    QDomDocument doc(QStringLiteral("xbel"));
    QDomElement rootElement = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(rootElement);
    QDomElement deepest = ModelTest::deepChain(doc, rootElement, depth, [](QDomElement, int) {});
    QDomElement bottom = ModelTest::titled(doc, QStringLiteral("bookmark"), QStringLiteral("bottom"));
    bottom.setAttribute(QStringLiteral("href"), QStringLiteral("http://bottom.example/"));
    deepest.appendChild(bottom);
    const OvBookmark top(rootElement.firstChildElement());

    QMimeData mime;
    if (!carried)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Not putting the bookmarks on the clipboard as XBEL")));
    top.populateMimeData(&mime);
    QCOMPARE(mime.urls(), QList<QUrl>{QUrl()});
    QCOMPARE(mime.hasFormat(OvXbel::kXbelMimeType), carried);
    if (!carried)
        return;
    const QByteArray payload = mime.data(OvXbel::kXbelMimeType);
    QCOMPARE(payload.count("<folder>"), qsizetype(depth));
    QVERIFY(payload.contains("href=\"http://bottom.example/\""));
    QVERIFY(payload.startsWith(
        "<!DOCTYPE xbel>\n<xbel>\n <folder>\n  <title>0</title>\n  <folder>\n   <title>1</title>\n"));

    QDomDocument target;
    const OvBookmark::List read = OvBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().fullText(), QStringLiteral("0"));
}

void tst_OvBookmarkMime::entityExpansionBomb()
{
    QByteArray payload(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xbel [\n <!ENTITY lol \"lollollollollollollollollollol\">\n");
    for (int i = 1; i <= 9; ++i) {
        payload += " <!ENTITY lol" + QByteArray::number(i) + " \"";
        QByteArray previous("lol");
        if (i > 1)
            previous += QByteArray::number(i - 1);
        for (int j = 0; j < 10; ++j)
            payload += '&' + previous + ';';
        payload += "\">\n";
    }
    payload
        += "]>\n<xbel><bookmark href=\"http://a.example/\"><title>&lol9;</title><desc>&lol5;</desc></bookmark></xbel>";

    QMimeData mime;
    mime.setData(OvXbel::kXbelMimeType, payload);
    QDomDocument target;
    const OvBookmark::List read = OvBookmark::List::fromMimeData(&mime, target);
    // Whatever survives, the entities were not expanded into gigabytes.
    QVERIFY(allText(target).size() < 100000);
    for (const OvBookmark &bm : read) {
        QVERIFY(bm.fullText().size() < 100000);
        QVERIFY(bm.description().size() < 100000);
    }
}

void tst_OvBookmarkMime::externalEntity_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("parameterEntity");

    QTest::newRow("system password file") << "/etc/passwd"
                                          << "root:" << false;
    QTest::newRow("local file") << ""
                                << "ov-secret-4f7a" << false;
    QTest::newRow("local file, parameter entity") << ""
                                                  << "ov-secret-4f7a" << true;
}

void tst_OvBookmarkMime::externalEntity()
{
    QFETCH(QString, file);
    QFETCH(QString, secret);
    QFETCH(bool, parameterEntity);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (file.isEmpty()) {
        file = dir.filePath(QStringLiteral("secret.txt"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QByteArray content = secret.toUtf8();
        if (parameterEntity)
            content = QByteArray("<!ENTITY leaked \"") + content + QByteArray("\">");
        out.write(content);
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || !in.readAll().contains(secret.toUtf8()))
        QSKIP("the file to leak is not there");

    const QByteArray url = QUrl::fromLocalFile(file).toEncoded();
    QByteArray payload;
    if (parameterEntity) {
        payload = "<!DOCTYPE xbel [<!ENTITY % ext SYSTEM \"" + url
            + "\"> %ext;]>"
              "<xbel><bookmark><title>&leaked;</title></bookmark></xbel>";
    } else {
        payload = "<!DOCTYPE xbel [<!ENTITY ext SYSTEM \"" + url
            + "\">]>"
              "<xbel><bookmark><title>&ext;</title><desc>x&ext;x</desc></bookmark></xbel>";
    }

    QMimeData mime;
    mime.setData(OvXbel::kXbelMimeType, payload);
    QDomDocument target;
    const OvBookmark::List read = OvBookmark::List::fromMimeData(&mime, target);
    QVERIFY(!allText(target).contains(secret));
    for (const OvBookmark &bm : read) {
        QVERIFY(!bm.fullText().contains(secret));
        QVERIFY(!bm.description().contains(secret));
    }
}

QTEST_GUILESS_MAIN(tst_OvBookmarkMime)
#include "tst_ovbookmarkmime.moc"
