// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBACKUP_H
#define OVBACKUP_H

#include "ovcoreaddons_export.h"

#include <QString>

namespace OvBackup
{
/// Copies @p fileName to the same name followed by @p backupExtension, next to
/// it or into @p backupDir when that is not empty. The copy is written
/// atomically. Returns false when there is nothing to copy or the copy failed.
OVCOREADDONS_EXPORT bool simpleBackupFile(const QString &fileName, const QString &backupDir = QString(),
                                          const QString &backupExtension = QStringLiteral("~"));

/// The same backup for a caller that replaces @p fileName by renaming a new
/// file over it right after: the backup becomes a second name (a hard link)
/// of the file as it is, so nothing is copied. Until the caller's rename, the
/// backup and @p fileName are one file, so the caller must not write into
/// @p fileName in place. Copies, like simpleBackupFile(), where the file
/// system has no hard links.
OVCOREADDONS_EXPORT bool backupBeforeReplacing(const QString &fileName, const QString &backupDir = QString(),
                                               const QString &backupExtension = QStringLiteral("~"));
} // namespace OvBackup

#endif
