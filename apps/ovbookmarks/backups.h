// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKS_BACKUPS_H
#define OVBOOKMARKS_BACKUPS_H

#include <QStringList>

class QTextStream;

// "backups" and "restore FILE" on the collection @p file: the backup and the
// copies kept beside it, and putting one of them back, also over a
// collection that does not load. Returns the exit status.
int runBackupCommand(const QString &command, const QStringList &arguments, const QString &file, QTextStream &out,
                     QTextStream &err);
// Their lines of the usage text.
QString backupCommandsUsage();

#endif
