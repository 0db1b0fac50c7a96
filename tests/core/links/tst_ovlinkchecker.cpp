#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvFaviconStore>
#include <OvLinkChecker>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPointer>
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
QByteArray encoded(const QColor &color, const char *format)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Connections open at once, over every server of a test.
struct Counter {
    int open = 0;
    int most = 0;
};

// A small HTTP/1.1 server on 127.0.0.1 with the routes the checks need.
// Every answer closes its connection, so that open connections are requests.
class TestServer : public QObject
{
public:
    explicit TestServer(Counter *shared = nullptr)
        : m_shared(shared)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &TestServer::accept);
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    int open = 0;
    int most = 0;
    QList<QByteArray> requests; ///< "METHOD path", in order
    QList<QByteArray> userAgents;
    int cookieHeaders = 0;

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            opened();
            auto counted = std::make_shared<bool>(true);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, counted] { read(socket, counted); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket, counted] {
                release(counted);
                socket->deleteLater();
            });
        }
    }

    void opened()
    {
        most = qMax(most, ++open);
        if (m_shared)
            m_shared->most = qMax(m_shared->most, ++m_shared->open);
    }

    void release(const std::shared_ptr<bool> &counted)
    {
        if (!*counted)
            return;
        *counted = false;
        --open;
        if (m_shared)
            --m_shared->open;
    }

    void read(QTcpSocket *socket, const std::shared_ptr<bool> &counted)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        m_buffers.remove(socket);
        const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
        const QByteArray method = words.value(0);
        const QByteArray path = words.value(1);
        requests.append(method + ' ' + path);
        for (const QByteArray &line : lines) {
            const QByteArray lower = line.toLower();
            if (lower.startsWith("user-agent:"))
                userAgents.append(line.mid(11).trimmed());
            if (lower.startsWith("cookie:"))
                ++cookieHeaders;
        }
        answer(socket, method, path, counted);
    }

    void reply(QTcpSocket *socket, const std::shared_ptr<bool> &counted, int code, const QByteArray &headers,
               const QByteArray &body, bool head)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(code) + " Status\r\n" + headers
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        if (!head)
            out += body;
        socket->write(out);
        socket->disconnectFromHost();
        release(counted);
    }

    void answer(QTcpSocket *socket, const QByteArray &method, const QByteArray &path,
                const std::shared_ptr<bool> &counted)
    {
        const bool head = method == "HEAD";
        const auto redirect = [&](int code, const QByteArray &to) {
            reply(socket, counted, code, "Location: " + to + "\r\n", QByteArray(), head);
        };
        const QByteArray html = "Content-Type: text/html; charset=utf-8\r\n";
        if (path == "/ok")
            reply(socket, counted, 200, "Content-Type: text/plain\r\n", "ok", head);
        else if (path == "/missing")
            reply(socket, counted, 404, QByteArray(), "not here", head);
        else if (path == "/gone")
            reply(socket, counted, 410, QByteArray(), QByteArray(), head);
        else if (path == "/forbidden")
            reply(socket, counted, 403, QByteArray(), QByteArray(), head);
        else if (path == "/unavailable")
            reply(socket, counted, 503, QByteArray(), QByteArray(), head);
        else if (path == "/moved1")
            redirect(301, "/moved2");
        else if (path == "/moved2")
            redirect(308, url(QStringLiteral("/ok")).toLatin1());
        else if (path == "/temp")
            redirect(302, "/ok");
        else if (path == "/perm-missing")
            redirect(301, "/missing");
        else if (path == "/loop")
            redirect(301, "/loop");
        else if (path == "/cookie")
            reply(socket, counted, 302, "Set-Cookie: session=1; Path=/\r\nLocation: /ok\r\n", QByteArray(), head);
        else if (path == "/head405")
            reply(socket, counted, head ? 405 : 200, QByteArray(), "fine", head);
        else if (path == "/page.html")
            reply(socket, counted, 200, html,
                  "<html><head><title>x</title><link rel=\"shortcut icon\" href=\"/icon.png\"></head></html>", head);
        else if (path == "/plain.html")
            reply(socket, counted, 200, html, "<html><head><title>plain</title></head></html>", head);
        else if (path == "/broken.html")
            reply(socket, counted, 200, html, "<link href='/broken.png' rel=icon>", head);
        else if (path == "/icon.png")
            reply(socket, counted, 200, "Content-Type: image/png\r\n", encoded(Qt::red, "png"), head);
        else if (path == "/favicon.ico")
            reply(socket, counted, 200, "Content-Type: image/x-icon\r\n", encoded(Qt::blue, "ico"), head);
        else if (path == "/broken.png")
            reply(socket, counted, 200, "Content-Type: image/png\r\n", "\x89PNG\r\n\x1a\n broken", head);
        else if (path == "/slow" || path == "/slowcount")
            QTimer::singleShot(path == "/slow" ? 3000 : 150, socket, [this, socket, counted, head] {
                reply(socket, counted, 200, QByteArray(), "late", head);
            });
        else if (path == "/endless" && head)
            reply(socket, counted, 405, QByteArray(), QByteArray(), head);
        else if (path == "/endless")
            endless(socket, html);
        else
            reply(socket, counted, 404, QByteArray(), QByteArray(), head);
    }

    // Writes for as long as the client reads.
    void endless(QTcpSocket *socket, const QByteArray &headers)
    {
        socket->write("HTTP/1.1 200 OK\r\n" + headers + "Connection: close\r\n\r\n");
        const QByteArray chunk(64 * 1024, 'x');
        socket->write(chunk);
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < chunk.size())
                socket->write(chunk);
        });
    }

    QTcpServer m_server;
    Counter *m_shared;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

QByteArray xbelOf(const QStringList &urls)
{
    QByteArray xbel = "<xbel>";
    for (const QString &url : urls)
        xbel += "<bookmark href=\"" + url.toHtmlEscaped().toUtf8() + "\"><title>t</title></bookmark>";
    return xbel + "</xbel>";
}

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

    void routes_data()
    {
        QTest::addColumn<QString>("target"); // a path on the server, or a whole URL
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("finalPath");
        QTest::addColumn<QColor>("icon"); // invalid: none stored

        const QColor none;
        QTest::newRow("200") << "/ok" << int(OvLinkChecker::Ok) << 200 << QString() << none;
        QTest::newRow("404: dead") << "/missing" << int(OvLinkChecker::Dead) << 404 << QString() << none;
        QTest::newRow("410: dead") << "/gone" << int(OvLinkChecker::Dead) << 410 << QString() << none;
        QTest::newRow("403: could not verify")
            << "/forbidden" << int(OvLinkChecker::Unverified) << 403 << QString() << none;
        QTest::newRow("503: could not verify")
            << "/unavailable" << int(OvLinkChecker::Unverified) << 503 << QString() << none;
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
        QTest::newRow("endless html body")
            << "/endless" << int(OvLinkChecker::Ok) << 200 << QString() << QColor(Qt::blue);
        QTest::newRow("broken icon image") << "/broken.html" << int(OvLinkChecker::Ok) << 200 << QString() << none;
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

        TestServer server;
        const QString url = target.startsWith(QLatin1Char('/')) ? server.url(target) : target;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(writeFile(path, xbelOf({url})));
        OvBookmarkManager manager(path);
        OvFaviconStore store(dir.filePath(QStringLiteral("icons")));
        OvLinkChecker checker(&manager);
        checker.setIconStore(&store);
        checker.setTimeout(400);
        checker.setMaxBytes(128 * 1024);
        QSignalSpy finished(&checker, &OvLinkChecker::finished);
        QSignalSpy progress(&checker, &OvLinkChecker::progress);
        QElapsedTimer time;
        time.start();
        checker.start({manager.root()});
        QVERIFY(checker.isRunning());
        QVERIFY(finished.wait(5000));
        QVERIFY(time.elapsed() < 2000);

        QCOMPARE(checker.results().size(), 1);
        const OvLinkChecker::Result result = checker.results().first();
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.httpCode, code);
        QCOMPARE(result.finalUrl, finalPath.isEmpty() ? QUrl() : QUrl(server.url(finalPath)));
        QCOMPARE(progress.last(), (QVariantList{1, 1}));
        const QImage image = store.image(QUrl(url));
        QCOMPARE(image.isNull(), !icon.isValid());
        if (icon.isValid())
            QCOMPARE(image.pixelColor(8, 8), icon);
        if (status == OvLinkChecker::Skipped)
            QVERIFY(server.requests.isEmpty());
        else
            QCOMPARE(server.requests.first().left(4), QByteArray("HEAD"));
        if (target == QLatin1String("/loop"))
            QCOMPARE(server.requests.size(), OvLinkChecker::kMaxHops + 1);
    }

    // Eight at a time, two per host (a host and port here: every server is 127.0.0.1).
    void requestLimits()
    {
        Counter all;
        std::vector<std::unique_ptr<TestServer>> servers;
        QStringList urls;
        for (int s = 0; s < 5; ++s) {
            servers.push_back(std::make_unique<TestServer>(&all));
            for (int i = 0; i < 4; ++i)
                urls.append(servers.back()->url(QStringLiteral("/slowcount")));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(writeFile(path, xbelOf(urls)));
        OvBookmarkManager manager(path);
        OvLinkChecker checker(&manager);
        checker.setIconStore(nullptr);
        QSignalSpy finished(&checker, &OvLinkChecker::finished);
        checker.start({manager.root()});
        QVERIFY(finished.wait(10000));
        for (const auto &server : servers) {
            QCOMPARE(server->most, 2);
            QCOMPARE(server->requests.size(), 4);
        }
        QCOMPARE(all.most, 8);
        for (const OvLinkChecker::Result &result : checker.results())
            QCOMPARE(result.status, OvLinkChecker::Ok);
    }

    void cancelStopsWithinASecond()
    {
        TestServer server;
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
        QTRY_COMPARE(server.open, 2);
        QElapsedTimer time;
        time.start();
        checker.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 1000);
        QVERIFY(!checker.isRunning());
        // The requests are gone at the server, too.
        QTRY_COMPARE_WITH_TIMEOUT(server.open, 0, 1000);
        QVERIFY(time.elapsed() < 1000);
        // Nothing was checked, so nothing was saved.
        QCOMPARE(changed.size(), 0);
        QTest::qWait(100);
        QCOMPARE(finished.size(), 1);
    }

    // One save at the end; a reload reads the results back. Fixed User-Agent, no cookies.
    void resultsSurviveSaveAndReload()
    {
        TestServer server;
        const QStringList urls{server.url(QStringLiteral("/ok")),     server.url(QStringLiteral("/missing")),
                               server.url(QStringLiteral("/moved1")), server.url(QStringLiteral("/cookie")),
                               server.url(QStringLiteral("/cookie")), QStringLiteral("javascript:void(0)")};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(writeFile(path, xbelOf(urls)));
        {
            OvBookmarkManager manager(path);
            OvLinkChecker checker(&manager);
            checker.setIconStore(nullptr);
            checker.setMaxRequestsPerHost(1);
            QSignalSpy finished(&checker, &OvLinkChecker::finished);
            QSignalSpy changed(&manager, &OvBookmarkManager::changed);
            QSignalSpy ready(&checker, &OvLinkChecker::resultReady);
            checker.start({manager.root()});
            QVERIFY(finished.wait(5000));
            QCOMPARE(changed.size(), 1);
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
        TestServer server;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        const QByteArray xbel = "<xbel><bookmark href=\"" + server.url(QStringLiteral("/page.html")).toUtf8()
            + "\"><title>a</title></bookmark><bookmark href=\"" + server.url(QStringLiteral("/missing")).toUtf8()
            + "\"><title>b</title><info><metadata owner=\"http://freedesktop.org\"><bookmark:icon href=\""
            + server.url(QStringLiteral("/favicon.ico")).toUtf8() + "\"/></metadata></info></bookmark><bookmark href=\""
            + server.url(QStringLiteral("/ok")).toUtf8() + "\"><title>c</title></bookmark></xbel>";
        QVERIFY(writeFile(path, xbel));
        OvBookmarkManager manager(path);
        OvFaviconStore store(dir.filePath(QStringLiteral("icons")));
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
        std::sort(server.requests.begin(), server.requests.end());
        QCOMPARE(server.requests, (QList<QByteArray>{"GET /favicon.ico", "GET /icon.png", "GET /page.html"}));
        QCOMPARE(changed.size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_OvLinkChecker)
#include "tst_ovlinkchecker.moc"
