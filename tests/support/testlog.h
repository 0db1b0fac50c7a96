// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_TESTLOG_H
#define OVTEST_TESTLOG_H

#include <QList>
#include <QPair>
#include <QStringList>
#include <QtGlobal>

namespace OvTest
{
// Collects what the library logs to "ovf.bookmarks"; everything else goes on
// to the handler that was installed before.
class LogCapture
{
public:
    // A capture must not be nested in another. The inner one would take over s_current and keep
    // handle() itself as its m_previous, so forwarding a message of another category would call
    // handle() without end.
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        // The old handler goes back first, so handle() is no longer installed by the time
        // s_current is null.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList lines(QtMsgType type) const
    {
        QStringList result;
        for (const auto &line : m_lines) {
            if (line.first == type)
                result.append(line.second);
        }
        return result;
    }
    QStringList warnings() const { return lines(QtWarningMsg); }
    QStringList criticals() const { return lines(QtCriticalMsg); }
    void clear() { m_lines.clear(); }

private:
    // Static because Qt takes a plain function pointer; s_current is the way back to the object.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && context.category && qstrcmp(context.category, "ovf.bookmarks") == 0) {
            s_current->m_lines.append({type, message});
            return;
        }
        // m_previous is still null for a message that arrives while the constructor is installing
        // the handler, and such a message is dropped.
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QList<QPair<QtMsgType, QString>> m_lines;
};
} // namespace OvTest

#endif
