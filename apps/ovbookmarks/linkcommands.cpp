// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "linkcommands.h"

#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvLinkChecker>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <unistd.h>

namespace
{
// Runs @p begin and waits for the checker to finish, with a progress line on a terminal.
void runToEnd(OvLinkChecker &checker, QTextStream &err, const std::function<void()> &begin)
{
    // The progress line goes to stderr, apart from the results on stdout, and is left out when
    // stderr is redirected, so that a log gets no carriage returns.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    QEventLoop loop;
    QObject::connect(&checker, &OvLinkChecker::finished, &loop, &QEventLoop::quit);
    if (terminal) {
        // The loop is the context object of this connection, so it ends with the loop and the
        // captured stream is not used after the function returns.
        QObject::connect(&checker, &OvLinkChecker::progress, &loop, [&err](int done, int total) {
            err << '\r'
                << QCoreApplication::translate("OvBookmarksCli", "%1 of %2", "@info:progress").arg(done).arg(total)
                << Qt::flush;
        });
    }
    // Only starts the work; the results may be read once exec() has returned.
    begin();
    loop.exec();
    // The progress text has no line end of its own; without this the next output would continue on
    // the same line.
    if (terminal)
        err << '\n' << Qt::flush;
}
} // namespace

namespace OvLinkCommands
{
QString usage()
{
    return QCoreApplication::translate(
        "OvBookmarksCli",
        "  check-links [--folder F] [--jobs N] [--timeout S] [--json]\n"
        "                                      check every link below F; the results are kept in the collection\n"
        "  icons --fetch [--folder F]          fetch the site icons the icon store lacks",
        "@info:shell");
}

int checkLinks(OvBookmarkManager *manager, const OvBookmarkGroup &folder, int jobs, int timeoutSeconds, bool json,
               QTextStream &out, QTextStream &err)
{
    OvLinkChecker checker(manager);
    // Zero means the option was not given and leaves the checker's own setting; the same holds for
    // the timeout.
    if (jobs > 0)
        checker.setMaxRequests(jobs);
    // Seconds from the command line become milliseconds: 30 is passed on as 30000.
    if (timeoutSeconds > 0)
        checker.setTimeout(timeoutSeconds * 1000);
    runToEnd(checker, err, [&] { checker.start({folder}); });

    const QList<OvLinkChecker::Result> results = checker.results();
    // Keyed by status; a status that no result has reads as 0 through value(), so the summary
    // prints all six numbers.
    QHash<int, int> counts;
    for (const OvLinkChecker::Result &result : results)
        ++counts[result.status];
    // JSON holds every result whatever its status, and an empty array when there was nothing to
    // check.
    if (json) {
        QJsonArray list;
        for (const OvLinkChecker::Result &result : results) {
            list.append(QJsonObject{{QStringLiteral("address"), result.address},
                                    {QStringLiteral("url"), result.url.toString()},
                                    {QStringLiteral("status"), OvLinkChecker::statusName(result.status)},
                                    {QStringLiteral("http_code"), result.httpCode},
                                    {QStringLiteral("final_url"), result.finalUrl.toString()},
                                    {QStringLiteral("reason"), result.reason}});
        }
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return 0;
    }
    out << QCoreApplication::translate("OvBookmarksCli",
                                       "ok: %1, moved: %2, redirected: %3, dead: %4, could not verify: %5, skipped: %6",
                                       "@info:shell")
               .arg(counts.value(OvLinkChecker::Ok))
               .arg(counts.value(OvLinkChecker::Moved))
               .arg(counts.value(OvLinkChecker::Redirected))
               .arg(counts.value(OvLinkChecker::Dead))
               .arg(counts.value(OvLinkChecker::Unverified))
               .arg(counts.value(OvLinkChecker::Skipped))
        << '\n';
    // Just dead and moved links get a line each; the other statuses show up in the summary counts
    // alone.
    for (const OvLinkChecker::Result &result : results) {
        if (result.status == OvLinkChecker::Dead)
            out << QCoreApplication::translate("OvBookmarksCli", "dead: %1 (%2)", "@info:shell")
                       .arg(result.url.toString(), result.reason)
                << '\n';
        else if (result.status == OvLinkChecker::Moved)
            out << QCoreApplication::translate("OvBookmarksCli", "moved: %1 -> %2", "@info:shell")
                       .arg(result.url.toString(), result.finalUrl.toString())
                << '\n';
    }
    // Dead links are no failure of the command. A save that failed is noticed by the caller,
    // Tool::linkCommand(), which asks saved() after this returns.
    return 0;
}

int fetchIcons(OvBookmarkManager *manager, const OvBookmarkGroup &folder, QTextStream &out, QTextStream &err)
{
    OvLinkChecker checker(manager);
    // Waits as checkLinks() does, so the counting below sees the finished list.
    runToEnd(checker, err, [&] { checker.fetchIcons({folder}); });
    int fetched = 0;
    int missing = 0;
    const QList<OvLinkChecker::Result> results = checker.results();
    for (const OvLinkChecker::Result &result : results) {
        // The comparison adds 1 or 0. A result with a status other than Ok or Unverified is
        // counted on neither side, so the two numbers need not add up to the number of results.
        fetched += result.status == OvLinkChecker::Ok;
        missing += result.status == OvLinkChecker::Unverified;
    }
    out << QCoreApplication::translate("OvBookmarksCli", "icons fetched: %1, not found: %2", "@info:shell")
               .arg(fetched)
               .arg(missing)
        << '\n';
    return 0;
}
} // namespace OvLinkCommands
