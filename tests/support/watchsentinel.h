// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_WATCHSENTINEL_H
#define OVTEST_WATCHSENTINEL_H

#include "testfiles.h"

#include <OvDirWatch>

#include <QObject>
#include <QTemporaryDir>
#include <QTest>

namespace OvTest
{
// A file in a folder of its own, registered with a watch, to show that a
// watch has nothing more to say instead of waiting a while and hoping.
//
// flush() changes the file and waits for its report. Every change made
// before that has then been reported as well, or never will be: the watch
// reads its notices from one queue in the order the changes happened, and
// each report covers everything noticed until then, sent before control goes
// back to the event loop. So a report still due for an earlier change can
// come with the sentinel's but not after it, however slow the machine is.
class WatchSentinel
{
public:
    explicit WatchSentinel(OvDirWatch *watch = OvDirWatch::self())
        : m_watch(watch)
        , m_path(m_dir.filePath(QStringLiteral("sentinel")))
    {
        if (!m_dir.isValid() || !writeFile(m_path, QByteArray()))
            return;
        QObject::connect(m_watch, &OvDirWatch::dirty, &m_context, [this](const QString &path) {
            if (path == m_path)
                m_seen = true;
        });
        m_watch->addFile(m_path);
        m_valid = true;
    }
    ~WatchSentinel()
    {
        if (m_valid)
            m_watch->removeFile(m_path);
    }

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }

    // False when the sentinel's own report did not come in time.
    [[nodiscard]] bool flush(int timeoutMs = 10000)
    {
        if (!m_valid)
            return false;
        m_seen = false;
        // A new size each time, so the change cannot go unnoticed.
        if (!writeFile(m_path, QByteArray(++m_round, 'x')))
            return false;
        if (!QTest::qWaitFor([this] { return m_seen; }, timeoutMs)) {
            qWarning().noquote() << "no report for the sentinel" << m_path << "within" << timeoutMs << "ms";
            return false;
        }
        return true;
    }

private:
    Q_DISABLE_COPY(WatchSentinel)

    OvDirWatch *const m_watch;
    QTemporaryDir m_dir;
    const QString m_path;
    QObject m_context;
    int m_round = 0;
    bool m_seen = false;
    bool m_valid = false;
};
} // namespace OvTest

#endif
