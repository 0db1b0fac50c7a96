// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_MODALDRIVER_H
#define OVTEST_MODALDRIVER_H

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace OvTest
{
// Plays the user in front of a modal dialog: polls every 10 ms for a shown
// modal widget other than the one to skip and hands it to the action once.
// The action records what it sees and presses a button; the test asserts
// later, outside the nested event loop. Should the action leave a dialog
// open, a watchdog rejects what is modal after a few seconds so a broken
// build fails instead of hanging.
class ModalDriver
{
public:
    using Action = std::function<void(QWidget *)>;

    explicit ModalDriver(Action action, QWidget *skip = nullptr)
        : m_action(std::move(action))
        , m_skip(skip)
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this]() { poll(); });
        m_timer.start();
    }

    bool ran() const { return m_ran; }
    bool timedOut() const { return m_timedOut; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_skip)
            return;
        if (!m_ran) {
            m_ran = true;
            m_action(modal);
            return;
        }
        if (m_clock.elapsed() > 5000) {
            if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                m_timedOut = true;
                dialog->reject();
            }
        }
    }

    Action m_action;
    QPointer<QWidget> m_skip;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_ran = false;
    bool m_timedOut = false;
};
} // namespace OvTest

#endif
