// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_TESTHTTPSERVER_H
#define OVTEST_TESTHTTPSERVER_H

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// A real HTTP server for the tests of the link checker and the programs that
// use it, on 127.0.0.1 and a free port (link Qt6::Network).
namespace OvTest
{
// Gives real image bytes for the icon routes, encoded in memory; the colour tells one route's icon
// from another's.
inline QByteArray encodedImage(const QColor &color, const char *format)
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
    // Raised when a connection is accepted and lowered once it is answered or closed.
    int open = 0;
    // The highest value open has reached; it never goes down.
    int most = 0;
};

// A small HTTP/1.1 server on 127.0.0.1 with the routes the checks need.
// Every answer closes its connection, so that open connections are requests.
class HttpServer : public QObject
{
public:
    // A counter passed in stays the caller's and must outlive the server, which keeps the bare
    // pointer. Give several servers the same one to measure their combined load.
    explicit HttpServer(Counter *shared = nullptr)
        : m_shared(shared)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::accept);
        // Port 0 lets the system pick a free port, which url() then asks for. Whether listening
        // worked is told by isListening().
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_server.isListening(); }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    int open = 0;
    int most = 0;
    QList<QByteArray> requests; ///< "METHOD path", in order
    // One entry for each User-Agent header, so a request without one adds nothing and the
    // positions need not line up with requests.
    QList<QByteArray> userAgents;
    int cookieHeaders = 0;

private:
    // Each connection goes from here to read(), which gathers the request header, then to
    // answer(), which picks the route, and usually to reply(), which sends and closes.
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            opened();
            // True while the connection is counted as open. The handlers share it, so whichever
            // finishes first does the release.
            auto counted = std::make_shared<bool>(true);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, counted] { read(socket, counted); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket, counted] {
                release(counted);
                // The socket is still emitting its signal here, so it is deleted later from the
                // event loop.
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
        // Runs both after the reply and on disconnection; the flag lets the first call count and
        // turns the second into nothing.
        if (!*counted)
            return;
        *counted = false;
        --open;
        if (m_shared)
            --m_shared->open;
    }

    void read(QTcpSocket *socket, const std::shared_ptr<bool> &counted)
    {
        // A request may arrive in several pieces, so they are collected per socket until the blank
        // line that ends the header.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // Ends the life of the entry that buffer refers to, so buffer must not be used below;
        // lines holds its own data.
        m_buffers.remove(socket);
        // Splitting at the line feed leaves a carriage return, which trimmed() removes: "HEAD /ok
        // HTTP/1.1" is recorded as "HEAD /ok". A malformed line gives empty words through value()
        // and ends in the 404 route.
        const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
        const QByteArray method = words.value(0);
        const QByteArray path = words.value(1);
        requests.append(method + ' ' + path);
        for (const QByteArray &line : lines) {
            // Header names may come in any case, so the lowered copy is used for matching and the
            // original line for the value.
            const QByteArray lower = line.toLower();
            if (lower.startsWith("user-agent:"))
                userAgents.append(line.mid(11).trimmed());
            if (lower.startsWith("cookie:"))
                ++cookieHeaders;
        }
        answer(socket, method, path, counted);
    }

    // Each line in headers has to end with its own line break, because Content-Length is joined on
    // directly. A HEAD answer announces the body's size but leaves the body out: for "/ok" it says
    // 2 and sends no content.
    void reply(QTcpSocket *socket, const std::shared_ptr<bool> &counted, int code, const QByteArray &headers,
               const QByteArray &body, bool head)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(code) + " Status\r\n" + headers
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        if (!head)
            out += body;
        socket->write(out);
        // Closes after the pending bytes are sent, so the answer is not cut off.
        socket->disconnectFromHost();
        // Released now instead of on disconnection, so a client that starts its next request on
        // seeing this answer is not counted as having two open.
        release(counted);
    }

    void answer(QTcpSocket *socket, const QByteArray &method, const QByteArray &path,
                const std::shared_ptr<bool> &counted)
    {
        const bool head = method == "HEAD";
        // Captures by reference, which holds because it is called before answer() returns; the
        // delayed reply further down copies what it needs.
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
        else if (path == "/unauthorized")
            reply(socket, counted, 401, "WWW-Authenticate: Basic realm=\"x\"\r\n", QByteArray(), head);
        else if (path == "/busy")
            reply(socket, counted, 429, "Retry-After: 60\r\n", QByteArray(), head);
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
        else if (path == "/inline.html")
            reply(socket, counted, 200, html,
                  "<head><link rel='icon' href='data:image/png;base64," + encodedImage(Qt::green, "png").toBase64()
                      + "'></head>",
                  head);
        else if (path == "/broken.html")
            reply(socket, counted, 200, html, "<link href='/broken.png' rel=icon>", head);
        else if (path == "/icon.png")
            reply(socket, counted, 200, "Content-Type: image/png\r\n", encodedImage(Qt::red, "png"), head);
        else if (path == "/favicon.ico")
            reply(socket, counted, 200, "Content-Type: image/x-icon\r\n", encodedImage(Qt::blue, "ico"), head);
        else if (path == "/broken.png")
            reply(socket, counted, 200, "Content-Type: image/png\r\n", "\x89PNG\r\n\x1a\n broken", head);
        else if (path == "/slow" || path == "/slowcount")
            QTimer::singleShot(path == "/slow" ? 3000 : 150, socket, [this, socket, counted, head] {
                // The socket is the timer's context, so nothing runs if the client gave up and the
                // socket is gone. Until then the connection stays counted, which lets parallel
                // requests show up in most.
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
        // No Content-Length is sent, so the client cannot tell where the body ends. The connection
        // stays counted until it is closed.
        socket->write("HTTP/1.1 200 OK\r\n" + headers + "Connection: close\r\n\r\n");
        const QByteArray chunk(64 * 1024, 'x');
        socket->write(chunk);
        // Refills once less than one chunk of 65536 bytes is waiting, so a refill leaves at most
        // 131071 bytes queued however slowly the client reads.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < chunk.size())
                socket->write(chunk);
        });
    }

    QTcpServer m_server;
    // Null when this server's connections are not counted together with others.
    Counter *m_shared;
    // Holds the partial headers of requests whose blank line has not arrived yet.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
} // namespace OvTest

#endif
