// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_TESTDIALOGS_H
#define OVTEST_TESTDIALOGS_H

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace OvTest
{
// The line edit of @p dialog whose label reads @p labelText, found through
// the label's buddy as a user finds it by its caption; null when none.
inline QLineEdit *lineEditFor(QWidget *dialog, const QString &labelText)
{
    const auto labels = dialog->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->text() == labelText)
            return qobject_cast<QLineEdit *>(label->buddy());
    }
    return nullptr;
}

// Clicks the standard button @p which of the dialog's button box.
inline void pressButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox *box = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(box);
    QPushButton *button = box->button(which);
    QVERIFY(button);
    button->click();
}
} // namespace OvTest

#endif
