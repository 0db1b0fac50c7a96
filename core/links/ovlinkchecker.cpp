// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovlinkchecker.h"

#include "ovbookmark.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkmanager.h"
#include "ovbookmarks_debug_p.h"
#include "ovfaviconstore.h"
#include "ovxbelconstants.h"

#include <QDomElement>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace
{
// Runs a batch of bookmarks through asynchronous HTTP requests, first to learn whether each still
// answers, then to fetch page icons. begin() flattens folders into parallel lists of results and
// jobs, and pump() sends waiting jobs within the request limits. Each finished reply brings its
// job back through onFinished(), which records a result, queues the job's next request or counts
// it as done. When the count reaches the number of results, finish() writes the outcome into the
// bookmarks in one go. No signal is sent before start() or fetchIcons() returns, so callers may
// connect afterwards.
constexpr qint64 kShortBody = 64 * 1024;

// A job only moves forward, from Check to IconPage to IconFile. A link check starts at Check; an
// icon fetch starts at IconPage, or at IconFile when the collection already names an icon URL.
enum class Phase {
    Check, ///< is the bookmark alive
    IconPage, ///< the page's head, for its icon link
    IconFile, ///< the icon itself
};

// State of one bookmark across its several requests. Its index is also that of its entry in
// results, so neither list may be reordered or shortened during a run.
struct Job {
    QUrl current;
    // Redirects followed in the present phase. It goes back to 0 when a new phase starts, so each
    // phase has kMaxHops of its own.
    int hops = 0;
    QList<int> codes; ///< of the redirects followed while checking
    bool useGet = false;
    Phase phase = Phase::Check;
    bool iconFromLink = false;
};

// State of one reply in flight, kept apart from Job because a job outlives its replies.
// onFinished() takes it out of the table, and a later signal of that reply then finds nothing and
// returns.
struct Request {
    int job = -1;
    QString host;
    QByteArray body;
    qint64 limit = 0;
    int code = 0;
    QByteArray location;
    QByteArray contentType;
    bool timedOut = false;
    bool stopped = false; ///< aborted on purpose: the headers (or enough of the body) were read
    bool tooLarge = false;
};

// Key for the per-host limit, with the scheme's default port filled in. An https URL on host Docs
// without a port gives docs:443, the same as one that spells out port 443; plain http on that host
// gives docs:80 and is counted separately.
QString hostKey(const QUrl &url)
{
    return url.host().toLower() + QLatin1Char(':')
        + QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

// Gate for bookmark URLs, redirect targets and icon links, so a redirect to file: or javascript:
// is not followed. A URL without a host fails as well.
bool isHttp(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QString attributeValue(const QRegularExpressionMatch &match)
{
    // The rel and href patterns have one group each for double-quoted, single-quoted and bare
    // values, and at most one of them takes part in a match. A failed match has no captures, so a
    // missing attribute and an empty one both give a null string.
    for (int i = 1; i <= 3; ++i) {
        if (match.capturedLength(i) > 0)
            return match.captured(i);
    }
    return QString();
}

// The href of the first <link> whose rel has the token "icon" ("icon", "shortcut icon").
QString iconLink(const QByteArray &html)
{
    static const QRegularExpression link(QStringLiteral("<link\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rel(QStringLiteral("\\brel\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(html);
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QString tag = it.next().captured();
        // Comparing whole tokens keeps apple-touch-icon from matching, while Shortcut Icon splits
        // into shortcut and icon and does match.
        const QStringList tokens = attributeValue(rel.match(tag)).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!tokens.contains(QLatin1String("icon")))
            continue;
        const QString target = attributeValue(href.match(tag)).trimmed();
        if (!target.isEmpty())
            return target;
    }
    return QString();
}

// Aborting from inside a reply's own signal is refused by Qt's reply; after it returns it is not.
void stop(QNetworkReply *reply)
{
    // The zero timer runs the abort from the event loop, after the signal handler has returned.
    // With the reply as context the call is dropped if the reply is deleted first.
    QTimer::singleShot(0, reply, [reply] {
        if (!reply->isFinished())
            reply->abort();
    });
}

QString iconHref(const OvBookmark &bookmark)
{
    // An entry may carry several metadata blocks. The first one of the desktop bookmark owner
    // decides, even when it names no icon. QDom returns null elements for missing children, so
    // each gap on the way ends in an empty string.
    const QDomElement info = bookmark.internalElement().firstChildElement(OvXbel::kInfoTag);
    for (QDomElement block = info.firstChildElement(OvXbel::kMetadataTag); !block.isNull();
         block = block.nextSiblingElement(OvXbel::kMetadataTag)) {
        if (block.attribute(OvXbel::kOwnerAttribute) == OvXbel::kDesktopBookmarkOwnerUri)
            return block.firstChildElement(OvXbel::kIconTag).attribute(OvXbel::kHrefAttribute);
    }
    return QString();
}

bool isHtml(const QByteArray &contentType)
{
    const QByteArray type = contentType.toLower();
    return type.startsWith("text/html") || type.startsWith("application/xhtml+xml");
}
} // namespace

class OvLinkCheckerPrivate
{
public:
    OvLinkCheckerPrivate(OvLinkChecker *checker, OvBookmarkManager *bookmarks)
        : q(checker)
        , manager(bookmarks)
    {
    }

    void begin(const QList<OvBookmark> &bookmarks, bool icons);
    void collect(const OvBookmark &entry);
    void pump();
    void send(int job);
    void onMetaData(QNetworkReply *reply);
    void onReadyRead(QNetworkReply *reply);
    void onFinished(QNetworkReply *reply);
    void conclude(int job, OvLinkChecker::Status status, int code, const QString &reason);
    void jobDone(int job);
    void finish();

    OvLinkChecker *const q;
    // Becomes null when the manager is deleted during a run; finish() then skips the saving but
    // still reports the end.
    QPointer<OvBookmarkManager> manager;
    OvFaviconStore *store = OvFaviconStore::defaultStore();
    QNetworkAccessManager *network = nullptr;
    int timeout = OvLinkChecker::kDefaultTimeoutMs;
    qint64 maxBytes = OvLinkChecker::kDefaultMaxBytes;
    int maxRequests = 8;
    int maxPerHost = 2;

    bool running = false;
    bool cancelled = false;
    bool iconsOnly = false;
    QList<OvLinkChecker::Result> results;
    QList<Job> jobs;
    QList<int> pending; ///< jobs waiting to send their next request
    QHash<QNetworkReply *, Request> requests;
    QHash<QString, int> perHost;
    QStringList iconHrefs; ///< while collecting for fetchIcons()
    // Counts jobs fully dealt with, icon steps included. A page's status is announced before its
    // icon has been tried, so this can lag behind the results sent.
    int done = 0;
};

void OvLinkCheckerPrivate::begin(const QList<OvBookmark> &bookmarks, bool icons)
{
    if (running)
        return;
    running = true;
    cancelled = false;
    iconsOnly = icons;
    results.clear();
    jobs.clear();
    pending.clear();
    done = 0;
    for (const OvBookmark &entry : bookmarks)
        collect(entry);
    if (!network)
        network = new QNetworkAccessManager(q);
    qCDebug(OVBOOKMARKS_LOG) << (icons ? "Fetching icons:" : "Checking links:") << results.size();

    // Sized once, because send() and onFinished() hold references into this list that a later
    // append could invalidate.
    jobs.resize(results.size());
    for (int i = 0; i < results.size(); ++i) {
        Job &job = jobs[i];
        job.current = results.at(i).url;
        if (icons) {
            // The icon's URL the collection keeps, else the page's head.
            const QUrl known(iconHrefs.value(i));
            job.iconFromLink = isHttp(known);
            job.phase = job.iconFromLink ? Phase::IconFile : Phase::IconPage;
            if (job.iconFromLink)
                job.current = known;
        }
        // Tests the bookmark's own URL, not job.current: a file: bookmark whose metadata names an
        // http icon is still skipped.
        if (isHttp(results.at(i).url) && (!icons || store))
            pending.append(i);
        else
            results[i].status = OvLinkChecker::Skipped;
    }
    iconHrefs.clear();
    // Signals only once the caller has returned and connected.
    QTimer::singleShot(0, q, [this] {
        // running is tested on each turn because a slot on resultReady() may call cancel(), and
        // because jobDone() ends the run when every entry was skipped.
        for (int i = 0; i < results.size() && running; ++i) {
            if (results.at(i).status == OvLinkChecker::Skipped) {
                Q_EMIT q->resultReady(results.at(i));
                jobDone(i);
            }
        }
        // Without results jobDone() is never called, so the end has to be announced here.
        if (running && results.isEmpty())
            finish();
        pump();
    });
}

// Walks depth-first, so results follow the order of the collection. In an icon fetch, entries
// whose icon the store already has are left out altogether instead of being reported as skipped.
// results and iconHrefs then grow together, which lets begin() use one index for both.
void OvLinkCheckerPrivate::collect(const OvBookmark &entry)
{
    if (entry.isGroup()) {
        const OvBookmarkGroup group = entry.toGroup();
        for (OvBookmark child = group.first(); !child.isNull(); child = group.next(child))
            collect(child);
        return;
    }
    if (entry.isNull() || entry.isSeparator())
        return;
    if (iconsOnly && (!store || !store->icon(entry.url()).isNull()))
        return;
    OvLinkChecker::Result result;
    result.address = entry.address();
    result.url = entry.url();
    results.append(result);
    if (iconsOnly)
        iconHrefs.append(iconHref(entry));
}

// A job whose host is at its limit is stepped over, so one slow host does not hold up the others.
// With a limit of 2 and jobs waiting for hosts a, a, a, b, two go out for a, the third stays at
// position 0 and b is sent. removeAt() moves the next job into position i, which is why i advances
// only on a skip.
void OvLinkCheckerPrivate::pump()
{
    for (int i = 0; i < pending.size() && requests.size() < maxRequests;) {
        const int job = pending.at(i);
        const QString host = hostKey(jobs.at(job).current);
        if (perHost.value(host) >= maxPerHost) {
            ++i;
            continue;
        }
        pending.removeAt(i);
        send(job);
    }
}

void OvLinkCheckerPrivate::send(int index)
{
    Job &job = jobs[index];
    QNetworkRequest request(job.current);
    request.setHeader(QNetworkRequest::UserAgentHeader, OvLinkChecker::userAgent());
    // onFinished() follows redirects itself: it needs the status of each hop to tell Moved from
    // Redirected, and tests each target with isHttp().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A cached answer would not show whether the address is alive now.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    const bool head = job.phase == Phase::Check && !job.useGet;
    QNetworkReply *reply = head ? network->head(request) : network->get(request);

    // Entered before the handlers are connected, as they look the reply up here. The limit is
    // fixed at this point, so setMaxBytes() during a run affects later requests only.
    Request &state = requests[reply];
    state.job = index;
    state.host = hostKey(job.current);
    state.limit = job.phase == Phase::IconFile ? OvFaviconStore::kMaxEncodedSize : maxBytes;
    ++perHost[state.host];

    // The whole answer within the deadline; Qt's own time-out counts silence only.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [this, reply] {
        auto it = requests.find(reply);
        if (it == requests.end())
            return;
        // Marked before abort(), which can run onFinished() before it returns; the entry behind
        // this iterator may be gone afterwards.
        it->timedOut = true;
        reply->abort();
    });
    deadline->start(timeout);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, q, [this, reply] { onMetaData(reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, q, [this, reply] { onReadyRead(reply); });
    QObject::connect(reply, &QNetworkReply::finished, q, [this, reply] { onFinished(reply); });
}

void OvLinkCheckerPrivate::onMetaData(QNetworkReply *reply)
{
    auto it = requests.find(reply);
    if (it == requests.end())
        return;
    it->code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    it->location = reply->rawHeader("Location");
    it->contentType = reply->rawHeader("Content-Type");
    // A GET that checks only needs the headers; a short body is read rather
    // than cut off, which would race the server's own close.
    bool known = false;
    // Without a usable Content-Length, known is false and a checking GET is stopped. kShortBody is
    // 65536: an answer announcing 65536 bytes is read to its end, one announcing 65537 is stopped
    // once its headers are in.
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (jobs.at(it->job).phase == Phase::Check && reply->operation() == QNetworkAccessManager::GetOperation
        && it->code > 0 && !it->stopped && !(known && length <= kShortBody)) {
        it->stopped = true;
        stop(reply);
    }
}

void OvLinkCheckerPrivate::onReadyRead(QNetworkReply *reply)
{
    auto it = requests.find(reply);
    if (it == requests.end() || it->stopped)
        return;
    // Asks for one byte beyond the limit, less what is already held. With a limit of 100 and 90
    // bytes held it reads at most 11; a total of 101 proves that the body goes on, and it is cut
    // back to 100.
    it->body += reply->read(it->limit + 1 - it->body.size());
    if (it->body.size() > it->limit) {
        // A page's icon link is in its head; an icon file that large is not one.
        it->tooLarge = jobs.at(it->job).phase == Phase::IconFile;
        it->body.truncate(it->limit);
        it->stopped = true;
        stop(reply);
    }
}

void OvLinkCheckerPrivate::onFinished(QNetworkReply *reply)
{
    // The entry and the host count are given up first, also after a cancel, so that pump() below
    // sees the freed slot.
    const Request state = requests.take(reply);
    reply->deleteLater();
    if (--perHost[state.host] <= 0)
        perHost.remove(state.host);
    if (cancelled || state.job < 0)
        return;
    const int index = state.job;
    Job &job = jobs[index];
    const int code = state.code > 0 ? state.code : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray location = state.code > 0 ? state.location : reply->rawHeader("Location");
    QByteArray body = state.body;
    // Picks up bytes that no readyRead() handler has taken. A check has no use for the body, and a
    // stopped or timed-out reply keeps what it has.
    if (!state.stopped && !state.timedOut && job.phase != Phase::Check)
        body += reply->read(state.limit - body.size());

    const bool redirect = code >= 300 && code < 400 && !location.isEmpty() && !state.timedOut;
    if (redirect) {
        // The count is raised before the test: with kMaxHops at 5, five redirects are followed and
        // the sixth ends the job. If the icon was sought after a check, the bookmark already has
        // its result, so no second one is sent.
        if (++job.hops > OvLinkChecker::kMaxHops) {
            if (job.phase == Phase::Check || iconsOnly)
                conclude(index, OvLinkChecker::Unverified, code, OvLinkChecker::tr("Too many redirects", "@info"));
            jobDone(index);
        } else {
            if (job.phase == Phase::Check)
                job.codes.append(code);
            // Location may be relative; it is resolved against the URL that sent it, not against
            // the bookmark's.
            job.current = job.current.resolved(QUrl::fromEncoded(location));
            if (!isHttp(job.current)) {
                if (job.phase == Phase::Check || iconsOnly)
                    conclude(index, OvLinkChecker::Unverified, code,
                             OvLinkChecker::tr("Redirected to an address that cannot be checked", "@info"));
                jobDone(index);
            } else {
                pending.append(index);
            }
        }
        pump();
        return;
    }

    switch (job.phase) {
    case Phase::Check:
        if (state.timedOut) {
            conclude(index, OvLinkChecker::Unverified, 0, OvLinkChecker::tr("No answer in time", "@info"));
        } else if (!job.useGet
                   && (code == 0 || code == 400 || code == 403 || code == 404 || code == 405 || code == 501)) {
            // Some servers refuse or botch HEAD.
            job.useGet = true;
            // Queued without conclude() or jobDone(), so the bookmark is neither reported nor
            // counted yet. The GET goes to job.current with hops and codes kept, so redirects
            // already followed are not repeated. useGet is now true, so a second 404 falls through
            // to Dead.
            pending.append(index);
            pump();
            return;
        } else if (code == 0) {
            const bool unknownHost = reply->error() == QNetworkReply::HostNotFoundError;
            conclude(index, unknownHost ? OvLinkChecker::Dead : OvLinkChecker::Unverified, 0, reply->errorString());
        } else if (code >= 200 && code < 300) {
            // One temporary hop decides the chain: 301 then 308 is Moved, 301 then 302 is
            // Redirected. all_of is also true for an empty list, which is why that case is tested
            // first below.
            const bool permanent
                = std::all_of(job.codes.cbegin(), job.codes.cend(), [](int hop) { return hop == 301 || hop == 308; });
            conclude(index,
                     job.codes.isEmpty() ? OvLinkChecker::Ok
                         : permanent     ? OvLinkChecker::Moved
                                         : OvLinkChecker::Redirected,
                     code, QString());
            // The result is already out, but the job lives on and is counted only after the icon
            // steps. The page is asked for again with GET, at the address the redirects led to,
            // because the check kept no body.
            if (store && isHtml(state.code > 0 ? state.contentType : reply->rawHeader("Content-Type"))) {
                job.phase = Phase::IconPage;
                job.hops = 0;
                pending.append(index);
                pump();
                return;
            }
        } else if (code == 404 || code == 410) {
            conclude(index, OvLinkChecker::Dead, code, OvLinkChecker::tr("HTTP %1", "@info").arg(code));
        } else {
            conclude(index, OvLinkChecker::Unverified, code, OvLinkChecker::tr("HTTP %1", "@info").arg(code));
        }
        jobDone(index);
        break;
    case Phase::IconPage: {
        if (code >= 200 && code < 300) {
            const QString href = iconLink(body);
            // An icon in the page itself needs no further request.
            if (href.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
                // Stored under the bookmark's own URL, not the one reached, since collect() asks
                // the store by entry.url().
                const bool stored = store->setIconFromDataUrl(results.at(index).url, href);
                if (iconsOnly)
                    conclude(index, stored ? OvLinkChecker::Ok : OvLinkChecker::Unverified, code, QString());
                jobDone(index);
                break;
            }
            const QUrl link = href.isEmpty() ? QUrl() : job.current.resolved(QUrl(href));
            job.iconFromLink = link.isValid() && isHttp(link);
            // Without a usable http link the site's root icon is tried: a page at /docs/a.html
            // leads to /favicon.ico on the same host.
            job.current = job.iconFromLink ? link : job.current.resolved(QUrl(QStringLiteral("/favicon.ico")));
            job.phase = Phase::IconFile;
            job.hops = 0;
            pending.append(index);
        } else {
            if (iconsOnly)
                conclude(index, OvLinkChecker::Unverified, code, reply->errorString());
            jobDone(index);
        }
        break;
    }
    case Phase::IconFile: {
        // The conditions are tested in order, so setIconData() is given neither an error page nor
        // a file that was cut off.
        const bool stored = code >= 200 && code < 300 && !state.tooLarge && !state.timedOut && !body.isEmpty()
            && store->setIconData(results.at(index).url, body, job.current);
        if (iconsOnly)
            conclude(index, stored ? OvLinkChecker::Ok : OvLinkChecker::Unverified, code, QString());
        jobDone(index);
        break;
    }
    }
    pump();
}

// Fills in and announces a result without counting the job, since icon steps may still follow.
// finalUrl is set for the two redirect outcomes and empty for the others.
void OvLinkCheckerPrivate::conclude(int job, OvLinkChecker::Status status, int code, const QString &reason)
{
    OvLinkChecker::Result &result = results[job];
    result.status = status;
    result.httpCode = code;
    result.finalUrl
        = status == OvLinkChecker::Moved || status == OvLinkChecker::Redirected ? jobs.at(job).current : QUrl();
    result.reason = reason;
    result.checked = QDateTime::currentDateTimeUtc();
    Q_EMIT q->resultReady(result);
}

// Must be called exactly once for each job: the run ends when the count equals the number of
// results, and a missed call would leave it running.
void OvLinkCheckerPrivate::jobDone(int)
{
    ++done;
    Q_EMIT q->progress(done, results.size());
    if (done == results.size())
        finish();
}

void OvLinkCheckerPrivate::finish()
{
    if (!running)
        return;
    // Cleared before finished() is sent, so that a slot may start the next run from there.
    running = false;
    bool changed = false;
    if (manager && !iconsOnly) {
        for (const OvLinkChecker::Result &result : std::as_const(results)) {
            // Entries that a cancelled run did not reach are still NotChecked; the results stored
            // for them earlier stay in place.
            if (result.status == OvLinkChecker::NotChecked || result.status == OvLinkChecker::Skipped)
                continue;
            // Found again: an entry moved or edited meanwhile is left alone.
            OvBookmark bookmark = manager->findByAddress(result.address);
            // An address is a position, so after an edit it can lead to another entry; comparing
            // the URL catches that.
            if (bookmark.isNull() || bookmark.isGroup() || bookmark.isSeparator() || bookmark.url() != result.url)
                continue;
            bookmark.setMetaDataItem(OvLinkChecker::kStatusKey, OvLinkChecker::statusName(result.status));
            bookmark.setMetaDataItem(OvLinkChecker::kHttpCodeKey,
                                     result.httpCode ? QString::number(result.httpCode) : QString());
            bookmark.setMetaDataItem(OvLinkChecker::kFinalUrlKey, result.finalUrl.toString(QUrl::FullyEncoded));
            bookmark.setMetaDataItem(OvLinkChecker::kCheckedKey, result.checked.toString(Qt::ISODate));
            changed = true;
        }
        if (changed)
            manager->emitChanged();
    }
    Q_EMIT q->finished();
}

OvLinkChecker::OvLinkChecker(OvBookmarkManager *manager, QObject *parent)
    : QObject(parent)
    , d(new OvLinkCheckerPrivate(this, manager))
{
    qRegisterMetaType<OvLinkChecker::Result>();
}

OvLinkChecker::~OvLinkChecker()
{
    d->cancelled = true;
    const auto replies = d->requests.keys();
    for (QNetworkReply *reply : replies) {
        // Disconnected first, because abort() can emit finished() and the handler would then work
        // on a checker being destroyed. Results of an unfinished run are not saved here.
        reply->disconnect(this);
        reply->abort();
    }
}

QByteArray OvLinkChecker::userAgent()
{
    return QByteArrayLiteral("OvBookmarks-LinkChecker/1.0");
}

int OvLinkChecker::timeout() const
{
    return d->timeout;
}

void OvLinkChecker::setTimeout(int milliseconds)
{
    d->timeout = qMax(1, milliseconds);
}

qint64 OvLinkChecker::maxBytes() const
{
    return d->maxBytes;
}

void OvLinkChecker::setMaxBytes(qint64 bytes)
{
    d->maxBytes = qMax<qint64>(1, bytes);
}

int OvLinkChecker::maxRequests() const
{
    return d->maxRequests;
}

void OvLinkChecker::setMaxRequests(int count)
{
    // At least 1, since with 0 pump() would never send and the run would not end.
    d->maxRequests = qMax(1, count);
}

int OvLinkChecker::maxRequestsPerHost() const
{
    return d->maxPerHost;
}

void OvLinkChecker::setMaxRequestsPerHost(int count)
{
    d->maxPerHost = qMax(1, count);
}

void OvLinkChecker::setIconStore(OvFaviconStore *store)
{
    // Not owned and used without a guard, so the store has to outlive its use here.
    d->store = store;
}

void OvLinkChecker::start(const QList<OvBookmark> &bookmarks)
{
    d->begin(bookmarks, false);
}

void OvLinkChecker::fetchIcons(const QList<OvBookmark> &bookmarks)
{
    d->begin(bookmarks, true);
}

void OvLinkChecker::cancel()
{
    if (!d->running)
        return;
    // The flag is set and the queue emptied before the aborts, as abort() can run onFinished() at
    // once. keys() returns a copy, so that handler may take entries out of the table during the
    // loop.
    d->cancelled = true;
    d->pending.clear();
    const auto replies = d->requests.keys();
    for (QNetworkReply *reply : replies)
        reply->abort();
    d->finish();
}

bool OvLinkChecker::isRunning() const
{
    return d->running;
}

QList<OvLinkChecker::Result> OvLinkChecker::results() const
{
    return d->results;
}

OvLinkChecker::Result OvLinkChecker::storedResult(const OvBookmark &bookmark)
{
    Result result;
    result.address = bookmark.address();
    result.url = bookmark.url();
    const QString name = bookmark.metaDataItem(kStatusKey);
    // A missing or unknown name matches none of these, and status keeps its default NotChecked.
    // The reason is not stored, so it stays empty here.
    for (Status status : {Ok, Moved, Redirected, Dead, Unverified, Skipped}) {
        if (statusName(status) == name)
            result.status = status;
    }
    result.httpCode = bookmark.metaDataItem(kHttpCodeKey).toInt();
    result.finalUrl = QUrl(bookmark.metaDataItem(kFinalUrlKey));
    result.checked = QDateTime::fromString(bookmark.metaDataItem(kCheckedKey), Qt::ISODate);
    return result;
}

// These names are written to the saved file and matched by storedResult(); changing one would make
// results saved earlier read as NotChecked.
QString OvLinkChecker::statusName(Status status)
{
    switch (status) {
    case NotChecked:
        return QString();
    case Ok:
        return QStringLiteral("ok");
    case Moved:
        return QStringLiteral("moved");
    case Redirected:
        return QStringLiteral("redirected");
    case Dead:
        return QStringLiteral("dead");
    case Unverified:
        return QStringLiteral("unverified");
    case Skipped:
        return QStringLiteral("skipped");
    }
    return QString();
}

QString OvLinkChecker::statusText(Status status)
{
    switch (status) {
    case NotChecked:
        return tr("Not checked", "@item:status of a link");
    case Ok:
        return tr("OK", "@item:status of a link");
    case Moved:
        return tr("Moved", "@item:status of a link");
    case Redirected:
        return tr("Redirected", "@item:status of a link");
    case Dead:
        return tr("Dead", "@item:status of a link");
    case Unverified:
        return tr("Could not verify", "@item:status of a link");
    case Skipped:
        return tr("Skipped", "@item:status of a link");
    }
    return QString();
}
