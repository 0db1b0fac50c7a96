// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvFaviconStore>
#include <OvLinkChecker>

#include "testhttpserver.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{
// Builds the smallest collection the checks need: one root bookmark per URL, in the order given,
// each titled "t". Tests match results to URLs by that order. The escaping covers ampersands and
// quotes, without which such a URL would break the XML or end the attribute early.
QByteArray xbelOf(const QStringList &urls)
{
    QByteArray xbel = "<xbel>";
    for (const QString &url : urls)
        xbel += "<bookmark href=\"" + url.toHtmlEscaped().toUtf8() + "\"><title>t</title></bookmark>";
    return xbel + "</xbel>";
}

// A short write counts as a failure too. The file is closed when the local QFile goes out of
// scope, so the data can be read by the time a manager opens the path.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
} // namespace

class tst_OvLinkChecker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Cutting a reply off as it ends made Qt's reply report an error twice.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Internal problem"))); }

    void routes_data()
    {
        QTest::addColumn<QString>("target"); // a path on the server, or a whole URL
        QTest::addColumn<int>("status");
        // The last HTTP status received, 0 when there was none: the server did not answer in time,
        // or the URL was skipped.
        QTest::addColumn<int>("code");
        // Path of the expected final URL on the server; empty where result.finalUrl has to be an
        // empty QUrl, as for links that were not redirected and for chains that end dead or in a
        // loop.
        QTest::addColumn<QString>("finalPath");
        QTest::addColumn<QColor>("icon"); // invalid: none stored

        const QColor none;
        QTest::newRow("200") << "/ok" << int(OvLinkChecker::Ok) << 200 << QString() << none;
        QTest::newRow("404: dead") << "/missing" << int(OvLinkChecker::Dead) << 404 << QString() << none;
        QTest::newRow("410: dead") << "/gone" << int(OvLinkChecker::Dead) << 410 << QString() << none;
        QTest::newRow("403: could not verify")
            << "/forbidden" << int(OvLinkChecker::Unverified) << 403 << QString() << none;
        QTest::newRow("401: could not verify")
            << "/unauthorized" << int(OvLinkChecker::Unverified) << 401 << QString() << none;
        QTest::newRow("429: could not verify") << "/busy" << int(OvLinkChecker::Unverified) << 429 << QString() << none;
        QTest::newRow("503: could not verify")
            << "/unavailable" << int(OvLinkChecker::Unverified) << 503 << QString() << none;
        // Permanent hops that end in a 200 make a link Moved; a temporary hop gives Redirected. If
        // the target is dead the link is Dead and no final URL is given.
        QTest::newRow("301, 308, 200: moved") << "/moved1" << int(OvLinkChecker::Moved) << 200 << "/ok" << none;
        QTest::newRow("302, 200: temporary") << "/temp" << int(OvLinkChecker::Redirected) << 200 << "/ok" << none;
        QTest::newRow("301 to a 404: dead, not moved")
            << "/perm-missing" << int(OvLinkChecker::Dead) << 404 << QString() << none;
        QTest::newRow("redirect loop") << "/loop" << int(OvLinkChecker::Unverified) << 301 << QString() << none;
        QTest::newRow("HEAD 405, GET 200") << "/head405" << int(OvLinkChecker::Ok) << 200 << QString() << none;
        QTest::newRow("slower than the deadline")
            << "/slow" << int(OvLinkChecker::Unverified) << 0 << QString() << none;
        QTest::newRow("html with <link rel=icon>")
            << "/page.html" << int(OvLinkChecker::Ok) << 200 << QString() << QColor(Qt::red);
        QTest::newRow("html without: /favicon.ico")
            << "/plain.html" << int(OvLinkChecker::Ok) << 200 << QString() << QColor(Qt::blue);
        // The body does not end, so reading has to be cut off by the limits routes() sets. The
        // page still counts as alive, and its icon is the blue one of /favicon.ico, as in the row
        // before.
        QTest::newRow("endless html body")
            << "/endless" << int(OvLinkChecker::Ok) << 200 << QString() << QColor(Qt::blue);
        QTest::newRow("html with a data: icon")
            << "/inline.html" << int(OvLinkChecker::Ok) << 200 << QString() << QColor(Qt::green);
        QTest::newRow("broken icon image") << "/broken.html" << int(OvLinkChecker::Ok) << 200 << QString() << none;
        // Schemes that are not checked over HTTP. Apart from the status, routes() verifies that
        // the server saw no request for them.
        for (const char *url : {"javascript:alert(1)", "place:sort=8", "file:///etc/hosts", "data:text/plain,x"})
            QTest::newRow(url) << QString::fromLatin1(url) << int(OvLinkChecker::Skipped) << 0 << QString() << none;
    }

    void routes()
    {
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(int, code);
        QFETCH(QString, finalPath);
        QFETCH(QColor, icon);

        OvTest::HttpServer server;
        const QString url = target.startsWith(QLatin1Char('/')) ? server.url(target) : target;
        // Declared before the manager and the store, so it is destroyed after them and the files
        // stay in place as long as they are in use.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(writeFile(path, xbelOf({url})));
        OvBookmarkManager manager(path);
        OvFaviconStore store(dir.filePath(QStringLiteral("icons")));
        OvLinkChecker checker(&manager);
        checker.setIconStore(&store);
        // Short enough for the slow row to run into it and still finish within the 2 seconds
        // allowed below.
        checker.setTimeout(400);
        checker.setMaxBytes(128 * 1024);
        QSignalSpy finished(&checker, &OvLinkChecker::finished);
        QSignalSpy progress(&checker, &OvLinkChecker::progress);
        QElapsedTimer time;
        time.start();
        checker.start({manager.root()});
        // start() just sets the check going: even a skipped URL has to report through the event
        // loop. Were finished() emitted inside start(), the wait below would miss it, since it
        // counts signals that arrive during the wait.
        QVERIFY(checker.isRunning());
        QVERIFY(finished.wait(5000));
        QVERIFY(time.elapsed() < 2000);

        QCOMPARE(checker.results().size(), 1);
        const OvLinkChecker::Result result = checker.results().first();
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.httpCode, code);
        QCOMPARE(result.finalUrl, finalPath.isEmpty() ? QUrl() : QUrl(server.url(finalPath)));
        QCOMPARE(progress.last(), (QVariantList{1, 1}));
        // The icon is stored under the URL of the bookmark, not under the URL it was fetched from.
        // A pixel in the middle of the image tells by its colour which source was used.
        const QImage image = store.image(QUrl(url));
        QCOMPARE(image.isNull(), !icon.isValid());
        if (icon.isValid())
            QCOMPARE(image.pixelColor(8, 8), icon);
        if (status == OvLinkChecker::Skipped)
            QVERIFY(server.requests.isEmpty());
        else
            QCOMPARE(server.requests.first().left(4), QByteArray("HEAD"));
        // The first request plus one for each redirect followed: with a limit of n hops the server
        // sees n + 1 requests, then the checker gives up.
        if (target == QLatin1String("/loop"))
            QCOMPARE(server.requests.size(), OvLinkChecker::kMaxHops + 1);
    }

    // Eight at a time, two per host (a host and port here: every server is 127.0.0.1).
    void requestLimits()
    {
        // Shared by the servers to count requests open at once across all of them. 5 servers with
        // 4 URLs each make 20 requests; two per host would allow 10 at once, so the total limit of
        // 8 is really put to the test.
        OvTest::Counter all;
        std::vector<std::unique_ptr<OvTest::HttpServer>> servers;
        QStringList urls;
        for (int s = 0; s < 5; ++s) {
            servers.push_back(std::make_unique<OvTest::HttpServer>(&all));
            for (int i = 0; i < 4; ++i)
                urls.append(servers.back()->url(QStringLiteral("/slowcount")));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(writeFile(path, xbelOf(urls)));
        OvBookmarkManager manager(path);
        OvLinkChecker checker(&manager);
        // Without a store no icons are fetched, so each server gets exactly its 4 requests.
        checker.setIconStore(nullptr);
        QSignalSpy finished(&checker, &OvLinkChecker::finished);
        checker.start({manager.root()});
        QVERIFY(finished.wait(10000));
        for (const auto &server : servers) {
            // An exact comparison: 1 would mean that the limit is not used to the full, 3 that it
            // is not kept.
            QCOMPARE(server->most, 2);
            QCOMPARE(server->requests.size(), 4);
        }
        QCOMPARE(all.most, 8);
        for (const OvLinkChecker::Result &result : checker.results())
            QCOMPARE(result.status, OvLinkChecker::Ok);
    }

    void cancelStopsWithinASecond()
    {
        OvTest::HttpServer server;
        QStringList urls;
        for (int i = 0; i < 6; ++i)
            urls.append(server.url(QStringLiteral("/slow")));
        urls.append(QStringLiteral("javascript:void(0)"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(writeFile(path, xbelOf(urls)));
        OvBookmarkManager manager(path);
        OvLinkChecker checker(&manager);
        QSignalSpy finished(&checker, &OvLinkChecker::finished);
        QSignalSpy changed(&manager, &OvBookmarkManager::changed);
        checker.start({manager.root()});
        // Waits until the limit per host is reached. Two of the six slow requests are then running
        // and four are waiting, so cancel() has to deal with both kinds.
        QTRY_COMPARE(server.open, 2);
        QElapsedTimer time;
        time.start();
        checker.cancel();
        // Compares the count instead of calling wait(), because finished() may come from inside
        // cancel(), and wait() would not see it then.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 1000);
        QVERIFY(!checker.isRunning());
        // The requests are gone at the server, too.
        QTRY_COMPARE_WITH_TIMEOUT(server.open, 0, 1000);
        QVERIFY(time.elapsed() < 1000);
        // Nothing was checked, so nothing was saved.
        QCOMPARE(changed.size(), 0);
        // Time for replies that were cut off to come in late; they must not cause a second
        // finished().
        QTest::qWait(100);
        QCOMPARE(finished.size(), 1);
    }

    // One save at the end; a reload reads the results back. Fixed User-Agent, no cookies.
    void resultsSurviveSaveAndReload()
    {
        OvTest::HttpServer server;
        const QStringList urls{server.url(QStringLiteral("/ok")),     server.url(QStringLiteral("/missing")),
                               server.url(QStringLiteral("/moved1")), server.url(QStringLiteral("/cookie")),
                               server.url(QStringLiteral("/cookie")), QStringLiteral("javascript:void(0)")};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(writeFile(path, xbelOf(urls)));
        {
            // The scope ends the manager and checker before the file is read again, so what
            // follows can come from the file alone.
            OvBookmarkManager manager(path);
            OvLinkChecker checker(&manager);
            checker.setIconStore(nullptr);
            // One request at a time, so the second visit to /cookie starts after the first was
            // answered; a cookie kept from the first would then be sent along and counted.
            checker.setMaxRequestsPerHost(1);
            QSignalSpy finished(&checker, &OvLinkChecker::finished);
            QSignalSpy changed(&manager, &OvBookmarkManager::changed);
            QSignalSpy ready(&checker, &OvLinkChecker::resultReady);
            checker.start({manager.root()});
            QVERIFY(finished.wait(5000));
            QCOMPARE(changed.size(), 1);
            // A skipped URL is reported as well: six signals for six URLs, though five were
            // requested.
            QCOMPARE(ready.size(), urls.size());
        }
        OvBookmarkManager reread(path);
        const OvBookmarkGroup root = reread.root();
        QList<OvLinkChecker::Result> stored;
        for (OvBookmark bm = root.first(); !bm.isNull(); bm = root.next(bm))
            stored.append(OvLinkChecker::storedResult(bm));
        QCOMPARE(stored.size(), urls.size());
        QCOMPARE(stored[0].status, OvLinkChecker::Ok);
        QCOMPARE(stored[0].httpCode, 200);
        QCOMPARE(stored[1].status, OvLinkChecker::Dead);
        QCOMPARE(stored[1].httpCode, 404);
        QCOMPARE(stored[2].status, OvLinkChecker::Moved);
        QCOMPARE(stored[2].finalUrl, QUrl(server.url(QStringLiteral("/ok"))));
        QCOMPARE(stored[3].status, OvLinkChecker::Redirected);
        QVERIFY(stored[0].checked.isValid());
        QVERIFY(qAbs(stored[0].checked.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        // Skipped ones get nothing written.
        QCOMPARE(stored[5].status, OvLinkChecker::NotChecked);
        QVERIFY(!stored[5].checked.isValid());
        // Titles and URLs untouched.
        QCOMPARE(root.first().url(), QUrl(urls[0]));
        QCOMPARE(root.first().fullText(), QStringLiteral("t"));

        QVERIFY(!server.userAgents.isEmpty());
        QCOMPARE(server.userAgents.size(), server.requests.size());
        for (const QByteArray &agent : std::as_const(server.userAgents))
            QCOMPARE(agent, OvLinkChecker::userAgent());
        QCOMPARE(server.cookieHeaders, 0);
    }

    // Only icons the store lacks, from the URL the collection keeps when it has one; no checks, no save.
    void fetchIcons()
    {
        OvTest::HttpServer server;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        // Three cases: the first bookmark names no icon, so its page is read and the icon link in
        // it followed; the second names one in its metadata, which is fetched directly although
        // the page itself is a 404; the third already has an icon in the store.
        const QByteArray xbel = "<xbel><bookmark href=\"" + server.url(QStringLiteral("/page.html")).toUtf8()
            + "\"><title>a</title></bookmark><bookmark href=\"" + server.url(QStringLiteral("/missing")).toUtf8()
            + "\"><title>b</title><info><metadata owner=\"http://freedesktop.org\"><bookmark:icon href=\""
            + server.url(QStringLiteral("/favicon.ico")).toUtf8() + "\"/></metadata></info></bookmark><bookmark href=\""
            + server.url(QStringLiteral("/ok")).toUtf8() + "\"><title>c</title></bookmark></xbel>";
        QVERIFY(writeFile(path, xbel));
        OvBookmarkManager manager(path);
        OvFaviconStore store(dir.filePath(QStringLiteral("icons")));
        // A colour that neither fetched icon has: if it is still there at the end, the stored icon
        // was not replaced.
        QImage green(16, 16, QImage::Format_ARGB32);
        green.fill(Qt::green);
        QVERIFY(store.setIcon(QUrl(server.url(QStringLiteral("/ok"))), green));
        OvLinkChecker checker(&manager);
        checker.setIconStore(&store);
        QSignalSpy finished(&checker, &OvLinkChecker::finished);
        QSignalSpy changed(&manager, &OvBookmarkManager::changed);
        checker.fetchIcons({manager.root()});
        QVERIFY(finished.wait(5000));

        QCOMPARE(checker.results().size(), 2);
        for (const OvLinkChecker::Result &result : checker.results())
            QCOMPARE(result.status, OvLinkChecker::Ok);
        QCOMPARE(store.image(QUrl(server.url(QStringLiteral("/page.html")))).pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(store.image(QUrl(server.url(QStringLiteral("/missing")))).pixelColor(8, 8), QColor(Qt::blue));
        QCOMPARE(store.image(QUrl(server.url(QStringLiteral("/ok")))).pixelColor(8, 8), QColor(Qt::green));
        // Requests run in parallel, so their order is not fixed. The sorted list shows no HEAD and
        // nothing for /missing or /ok.
        std::sort(server.requests.begin(), server.requests.end());
        QCOMPARE(server.requests, (QList<QByteArray>{"GET /favicon.ico", "GET /icon.png", "GET /page.html"}));
        QCOMPARE(changed.size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_OvLinkChecker)
#include "tst_ovlinkchecker.moc"
