// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkswidgets_editor_p.h"

#include "oveditbookmarks.h"

#include <QApplication>
#include <QMessageBox>

// Launches the bookmark editor through a helper object that lives only for this call, and reports
// failure to the user in a modal box, since callers get no result back.
void ovStartBookmarkEditor(const QString &file, bool browserMode, const std::optional<QString> &address)
{
    OvEditBookmarks editor;
    editor.setBrowserMode(browserMode);
    // Tests whether an address was given, not whether it is empty: "" still goes to
    // openForFileAtAddress() and means the root.
    const OvEditBookmarks::OpenResult result
        = address ? editor.openForFileAtAddress(file, *address) : editor.openForFile(file);
    if (!result.success) {
        QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(),
                              result.errorMessage, QMessageBox::Ok, QMessageBox::NoButton);
    }
}
