// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace
{
// Where the backup of @p source goes, or an empty string when there is none
// to make.
QString backupTarget(const QFileInfo &source, const QString &backupDir, const QString &backupExtension)
{
    if (source.filePath().isEmpty() || !source.isFile())
        return QString();
    QString target;
    if (backupDir.isEmpty()) {
        target = source.absoluteFilePath() + backupExtension;
    } else {
        if (!QDir().mkpath(backupDir))
            return QString();
        target = QDir(backupDir).absoluteFilePath(source.fileName() + backupExtension);
    }
    if (QFileInfo(target).absoluteFilePath() == source.absoluteFilePath())
        return QString(); // nothing to copy it to
    return target;
}
} // namespace

bool OvBackup::simpleBackupFile(const QString &fileName, const QString &backupDir, const QString &backupExtension)
{
    const QFileInfo source(fileName);
    const QString target = backupTarget(source, backupDir, backupExtension);
    if (target.isEmpty())
        return false;

    QFile in(source.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Before the first byte, so a private file never has a readable copy.
    if (!out.setPermissions(source.permissions()))
        return false;

    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return false; // QSaveFile drops the unfinished copy
        if (got == 0)
            break;
        if (out.write(buffer, got) != got)
            return false;
    }
    return out.commit();
}

bool OvBackup::backupBeforeReplacing(const QString &fileName, const QString &backupDir, const QString &backupExtension)
{
    const QFileInfo source(fileName);
    const QString target = backupTarget(source, backupDir, backupExtension);
    if (target.isEmpty())
        return false;
    // A new name for the old file's data, through a link that is then renamed
    // over the old backup: no byte is copied, and the backup is complete or
    // not there at all. The temporary name is one a later save clears if a
    // kill leaves it behind: lower case, then upper case, so that it never
    // reads as a word (all one case, or capitalised).
    QByteArray temporary = QFile::encodeName(target) + '.';
    for (int i = 0; i < 6; ++i) {
        const bool upper = i == 1 || (i > 1 && QRandomGenerator::global()->bounded(2));
        temporary += char((upper ? 'A' : 'a') + QRandomGenerator::global()->bounded(26));
    }
    const QByteArray from = QFile::encodeName(source.absoluteFilePath());
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) == 0) {
        if (::rename(temporary.constData(), QFile::encodeName(target).constData()) == 0)
            return true;
        ::unlink(temporary.constData());
    }
    // No hard links on this file system, or the backup folder is on another.
    return simpleBackupFile(fileName, backupDir, backupExtension);
}
