// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVLINKCHECKER_H
#define OVLINKCHECKER_H

#include "ovbookmarks_export.h"

#include <QDateTime>
#include <QLatin1String>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QUrl>

#include <memory>

class OvBookmark;
class OvBookmarkManager;
class OvFaviconStore;
class OvLinkCheckerPrivate;

/// Checks whether the bookmarks of a collection still lead somewhere.
///
/// Each http or https bookmark is asked for with HEAD, and with GET (read no
/// further than the headers) when a server answers HEAD with 400, 403, 404,
/// 405 or 501 or fails. Redirects are followed one by one, up to kMaxHops: a
/// chain of 301 and 308 that ends in a success is Moved (with the new URL),
/// one with 302, 303 or 307 in it Redirected; a chain that ends in an error is
/// that error. 404, 410 and a host name that does not resolve are Dead; 401,
/// 403, 429, 5xx, TLS errors, time-outs and the rest Unverified: only the dead
/// are broken. Other schemes (javascript:, place:, file:, data:, ...) are Skipped.
///
/// Every request has a deadline for the whole answer (timeout()) and reads at
/// most maxBytes() of a body; at most maxRequests() run at once and
/// maxRequestsPerHost() per host and port. Requests carry the fixed
/// userAgent() and no cookies; nothing else is sent. When a page is HTML its
/// icon is fetched too (its `link rel="icon"` element, else /favicon.ico) into the
/// icon store.
///
/// The results go into each bookmark's metadata (kStatusKey, kHttpCodeKey,
/// kFinalUrlKey, kCheckedKey), all in one save when the check ends, also when
/// it is cancelled; nothing is ever deleted. Bookmarks are found again by
/// their address and URL at the end, so an edit meanwhile is not overwritten.
class OVBOOKMARKS_EXPORT OvLinkChecker : public QObject
{
    Q_OBJECT
public:
    enum Status {
        NotChecked,
        Ok,
        Moved, ///< permanently: finalUrl is the new location
        Redirected, ///< temporarily
        Dead, ///< 404, 410, a name that does not resolve
        Unverified, ///< the server would not say (401, 403, 429, 5xx, TLS, time-out, ...)
        Skipped, ///< not http or https
    };
    Q_ENUM(Status)

    struct Result {
        QString address;
        QUrl url;
        Status status = NotChecked;
        int httpCode = 0;
        QUrl finalUrl;
        QString reason; ///< translated, for the user
        QDateTime checked;
    };

    static constexpr int kMaxHops = 5;
    static constexpr int kDefaultTimeoutMs = 15000;
    static constexpr qint64 kDefaultMaxBytes = 512 * 1024;
    // The keys of the results in the product's metadata block.
    static constexpr QLatin1String kStatusKey{"link_status"};
    static constexpr QLatin1String kHttpCodeKey{"link_http_code"};
    static constexpr QLatin1String kFinalUrlKey{"link_final_url"};
    static constexpr QLatin1String kCheckedKey{"link_checked"};

    explicit OvLinkChecker(OvBookmarkManager *manager, QObject *parent = nullptr);
    ~OvLinkChecker() override;

    static QByteArray userAgent();

    int timeout() const;
    void setTimeout(int milliseconds);
    qint64 maxBytes() const;
    void setMaxBytes(qint64 bytes);
    int maxRequests() const;
    void setMaxRequests(int count);
    int maxRequestsPerHost() const;
    void setMaxRequestsPerHost(int count);
    /// Where icons of HTML pages go; OvFaviconStore::defaultStore() unless
    /// set; nullptr fetches none.
    void setIconStore(OvFaviconStore *store);

    /// Checks @p bookmarks (folders: every bookmark below them). Ignored while running.
    void start(const QList<OvBookmark> &bookmarks);
    /// Fetches the icons the store lacks for @p bookmarks: from the icon URL
    /// the collection keeps, else as for a checked HTML page. Nothing is
    /// saved; a result is Ok when an icon was stored.
    void fetchIcons(const QList<OvBookmark> &bookmarks);
    /// Stops every request; what was checked is saved, finished() follows.
    void cancel();
    bool isRunning() const;
    QList<Result> results() const;

    /// The last result kept in a bookmark's metadata.
    static Result storedResult(const OvBookmark &bookmark);
    static QString statusName(Status status); ///< as stored: "ok", "moved", ...
    static QString statusText(Status status); ///< translated

Q_SIGNALS:
    void resultReady(const OvLinkChecker::Result &result);
    void progress(int done, int total);
    /// After the results were saved.
    void finished();

private:
    Q_DISABLE_COPY(OvLinkChecker)
    friend class OvLinkCheckerPrivate;
    std::unique_ptr<OvLinkCheckerPrivate> d;
};

Q_DECLARE_METATYPE(OvLinkChecker::Result)

#endif
