// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVEDITBOOKMARKS_H
#define OVEDITBOOKMARKS_H

#include "ovbookmarks_export.h"

#include <QString>
#include <QStringList>

/// Starts the bookmark editor program "oveditbookmarks" on a bookmarks file,
/// detached. Made on the stack for one command, configured, used once.
class OVBOOKMARKS_EXPORT OvEditBookmarks
{
public:
    /// Whether the editor was started and, when it was not, why.
    struct OpenResult {
        bool success = false;
        /// Translated for the user on failure; null on success.
        QString errorMessage;
    };

    /// When false (the default), the editor runs without browser integration.
    void setBrowserMode(bool browserMode);

    /// Opens @p file in the editor. A relative path is passed made absolute,
    /// so that no file name can read as one of the editor's options.
    OpenResult openForFile(const QString &file);
    /// Opens @p file with the editor positioned at the bookmark @p address.
    OpenResult openForFileAtAddress(const QString &file, const QString &address);

    /// Starts the editor found on the executable search path with @p args,
    /// each item one argument; nothing goes through a shell.
    OpenResult startOvEditBookmarks(const QStringList &args);

private:
    QStringList leadingArguments() const;

    bool browserMode = false;
};

#endif
