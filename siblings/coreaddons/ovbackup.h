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
}

#endif
