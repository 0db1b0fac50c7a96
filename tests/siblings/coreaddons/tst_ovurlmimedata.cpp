// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvUrlMimeData>

#include <QMimeData>
#include <QStandardPaths>
#include <QTest>

// Checks URL lists written to and read from QMimeData: first what setUrls() writes and
// urlsFromMimeData() reads back, then raw text/uri-list data as other programs may supply it, and
// last the sources that yield no URLs.
class tst_OvUrlMimeData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mimeDataTypes();
    void roundTrip_data();
    void roundTrip();
    void foreignLists_data();
    void foreignLists();
    void nothingCarried();
};

void tst_OvUrlMimeData::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvUrlMimeData::mimeDataTypes()
{
    // The list is compared whole, so an additional type or a different order of types would fail
    // here.
    QCOMPARE(OvUrlMimeData::mimeDataTypes(), QStringList{QStringLiteral("text/uri-list")});

    QMimeData mimeData;
    OvUrlMimeData::setUrls({QUrl(QStringLiteral("https://example.org/"))}, &mimeData);
    for (const QString &type : OvUrlMimeData::mimeDataTypes())
        QVERIFY(mimeData.hasFormat(type));
}

void tst_OvUrlMimeData::roundTrip_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    // The type has to match the one given to QFETCH in roundTrip(), or the fetch fails at run
    // time.
    QTest::addColumn<OvUrlMimeData::MetaDataMap>("metaData");

    QTest::newRow("one") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a?b=c#d"))}
                         << OvUrlMimeData::MetaDataMap();
    // The first and last URL are equal, so a reader that sorted the list or dropped duplicates
    // would fail.
    QTest::newRow("order and duplicates kept")
        << QList<QUrl>{QUrl(QStringLiteral("https://example.org/2")), QUrl(QStringLiteral("ftp://example.net/1")),
                       QUrl(QStringLiteral("https://example.org/2"))}
        << OvUrlMimeData::MetaDataMap();
    QTest::newRow("local file with spaces and non-ASCII")
        << QList<QUrl>{QUrl::fromLocalFile(QString::fromUtf8("/tmp/dir with space/\xC3\xA9t\xC3\xA9.txt"))}
        << OvUrlMimeData::MetaDataMap();
    // The line break, "&", "%" and "=" would be misread if keys and values were joined without
    // escaping. The empty value checks that its key survives.
    QTest::newRow("with metadata") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))}
                                   << OvUrlMimeData::MetaDataMap{
                                          {QStringLiteral("title"), QStringLiteral("Two\nlines & more")},
                                          {QStringLiteral("empty"), QString()},
                                          {QStringLiteral("k%y=1"), QString::fromUtf8("\xE2\x82\xAC")}};
}

void tst_OvUrlMimeData::roundTrip()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(OvUrlMimeData::MetaDataMap, metaData);

    QMimeData mimeData;
    OvUrlMimeData::setUrls(urls, &mimeData, metaData);

    // Starts empty, so for rows without metadata the comparison below also shows that nothing was
    // added.
    OvUrlMimeData::MetaDataMap readBack;
    QCOMPARE(OvUrlMimeData::urlsFromMimeData(&mimeData, OvUrlMimeData::PreferOvUrls, &readBack), urls);
    QCOMPARE(readBack, metaData);
    // Qt's own reader sees the same list, so other programs do too.
    QCOMPARE(mimeData.urls(), urls);
    // Without a map to fill, the URLs come all the same.
    QCOMPARE(OvUrlMimeData::urlsFromMimeData(&mimeData, {}, nullptr), urls);
}

void tst_OvUrlMimeData::foreignLists_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<QUrl>>("expected");

    const QUrl a(QStringLiteral("https://example.org/a"));
    // Already percent-encoded, as in the raw data below; the reader must not encode the "%" again.
    const QUrl b(QStringLiteral("file:///tmp/b%20c"));
    QTest::newRow("CRLF") << QByteArray("https://example.org/a\r\nfile:///tmp/b%20c\r\n") << QList<QUrl>{a, b};
    QTest::newRow("LF, no final line end")
        << QByteArray("https://example.org/a\nfile:///tmp/b%20c") << QList<QUrl>{a, b};
    // Only two of the five lines count. The "#" line holding a file URL must be skipped, and the
    // spaces around the last URL trimmed.
    QTest::newRow("comments and blank lines") << QByteArray(
        "# dragged from somewhere\r\n\r\nhttps://example.org/a\r\n#file:///not/this\r\n  file:///tmp/b%20c  \r\n")
                                              << QList<QUrl>{a, b};
    // The explicit size keeps the NUL in the array, as the constructor would otherwise stop before
    // it: 21 characters of URL, 2 of line end and 1 NUL make 24.
    QTest::newRow("terminating NUL") << QByteArray("https://example.org/a\r\n\0", 24) << QList<QUrl>{a};
}

void tst_OvUrlMimeData::foreignLists()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<QUrl>, expected);

    QMimeData mimeData;
    // Set as raw bytes, bypassing setUrls(), so that only the reader is under test.
    mimeData.setData(QStringLiteral("text/uri-list"), data);
    QCOMPARE(OvUrlMimeData::urlsFromMimeData(&mimeData), expected);

    // A limit takes the first URLs and counts the lines it leaves.
    for (qsizetype limit : {0, 1}) {
        // Starts at a value that no row expects, so a call that leaves it unwritten is noticed.
        qsizetype omitted = -1;
        // A limit of 0 means no URLs at all, not an unlimited number.
        QCOMPARE(OvUrlMimeData::urlsFromMimeData(&mimeData, {}, nullptr, limit, &omitted), expected.mid(0, limit));
        // Comments and blank lines are not counted as omitted. With two URLs, limit 0 omits 2 and
        // limit 1 omits 1; the row with one URL gives 1 and 0.
        QCOMPARE(omitted, expected.size() - limit);
    }
}

void tst_OvUrlMimeData::nothingCarried()
{
    QCOMPARE(OvUrlMimeData::urlsFromMimeData(nullptr), QList<QUrl>());

    QMimeData text;
    // Plain text is not searched for URLs, even when it begins with one.
    text.setText(QStringLiteral("https://example.org/ is only text"));
    OvUrlMimeData::MetaDataMap metaData;
    QCOMPARE(OvUrlMimeData::urlsFromMimeData(&text, {}, &metaData), QList<QUrl>());
    QVERIFY(metaData.isEmpty());

    QMimeData empty;
    // Checks only what is read back, not whether an empty list leaves a format behind in the
    // object.
    OvUrlMimeData::setUrls({}, &empty);
    QCOMPARE(OvUrlMimeData::urlsFromMimeData(&empty), QList<QUrl>());
}

// No GUI application is needed, as QMimeData and QUrl belong to Qt Core.
QTEST_GUILESS_MAIN(tst_OvUrlMimeData)

#include "tst_ovurlmimedata.moc"
