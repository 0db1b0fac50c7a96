#include "ovbackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool OvBackup::simpleBackupFile(const QString &fileName, const QString &backupDir, const QString &backupExtension)
{
    const QFileInfo source(fileName);
    if (fileName.isEmpty() || !source.isFile())
        return false;

    QString target;
    if (backupDir.isEmpty()) {
        target = source.absoluteFilePath() + backupExtension;
    } else {
        if (!QDir().mkpath(backupDir))
            return false;
        target = QDir(backupDir).absoluteFilePath(source.fileName() + backupExtension);
    }
    if (QFileInfo(target).absoluteFilePath() == source.absoluteFilePath())
        return false; // nothing to copy it to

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
