// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "backups.h"

#include <OvBookmarkManager>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace
{
// Fixed words, for scripts.
QLatin1String kindName(OvBookmarkManager::KeptCopy::Kind kind)
{
    // There is no default label, so a Kind that has no case here falls out of the switch and
    // prints as "kept".
    switch (kind) {
    case OvBookmarkManager::KeptCopy::Kind::Backup:
        return QLatin1String("backup");
    case OvBookmarkManager::KeptCopy::Kind::Outside:
        return QLatin1String("outside");
    case OvBookmarkManager::KeptCopy::Kind::Unreadable:
        return QLatin1String("unreadable");
    case OvBookmarkManager::KeptCopy::Kind::Replaced:
        return QLatin1String("replaced");
    }
    return QLatin1String("kept");
}

// One line a copy with four tab-separated fields: kind, ISO time, size and name. The name comes
// last, so an odd character in it cannot shift the other fields. Without copies nothing is printed
// and the status is still 0.
int listCopies(const OvBookmarkManager &manager, QTextStream &out)
{
    for (const OvBookmarkManager::KeptCopy &copy : manager.keptCopies())
        out << kindName(copy.kind) << '\t' << copy.modified.toString(Qt::ISODate) << '\t' << copy.size << '\t'
            << copy.fileName << '\n';
    return 0;
}

// A name as given, or else the name of a copy beside the collection.
QString copyPath(const OvBookmarkManager &manager, const QString &name)
{
    // The current folder wins over the collection's. With the collection /data/b.xml, the name
    // old.xml means /data/old.xml unless an old.xml exists where the command runs; ./old.xml holds
    // a slash and so is not looked up beside the collection.
    if (QFileInfo::exists(name) || name.contains(QLatin1Char('/')))
        return QFileInfo(name).absoluteFilePath();
    return QFileInfo(manager.path()).absoluteDir().filePath(name);
}

int restoreCopy(OvBookmarkManager &manager, const QString &name, QTextStream &out, QTextStream &err)
{
    QString error;
    if (!manager.restore(copyPath(manager, name), &error)) {
        err << "ovbookmarks: " << error << '\n';
        return 1;
    }
    QString replaced;
    // The first Replaced entry is the one reported, so the message depends on the order in which
    // keptCopies() lists them. When there is none, the second message is left out.
    for (const OvBookmarkManager::KeptCopy &copy : manager.keptCopies()) {
        if (copy.kind == OvBookmarkManager::KeptCopy::Kind::Replaced) {
            replaced = copy.fileName;
            break;
        }
    }
    out << QCoreApplication::translate("OvBookmarksCli", "restored %1 from %2", "@info:shell")
               .arg(manager.path(), copyPath(manager, name))
        << '\n';
    if (!replaced.isEmpty())
        out << QCoreApplication::translate("OvBookmarksCli", "the file it replaced was kept as %1", "@info:shell")
                   .arg(replaced)
            << '\n';
    return 0;
}
} // namespace

QString backupCommandsUsage()
{
    return QCoreApplication::translate(
        "OvBookmarksCli",
        "  backups                             the backup and the copies kept beside the "
        "collection\n"
        "  restore FILE                        put one of them back; the current file is kept",
        "@info:shell");
}

int runBackupCommand(const QString &command, const QStringList &arguments, const QString &file, QTextStream &out,
                     QTextStream &err)
{
    // Whatever is not "restore" is handled as "backups"; Tool::run() passes just these two.
    const bool restore = command == QLatin1String("restore");
    if (arguments.size() != (restore ? 1 : 0)) {
        err << "ovbookmarks: "
            << (restore ? QCoreApplication::translate("OvBookmarksCli", "restore takes one file", "@info:shell")
                        : QCoreApplication::translate("OvBookmarksCli", "backups takes no arguments", "@info:shell"))
            << '\n'
            << QCoreApplication::translate(
                   "OvBookmarksCli", "Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]; see ovbookmarks --help",
                   "@info:shell")
            << '\n';
        // The same number as UsageError in main.cpp, returned before the manager exists, so wrong
        // arguments lock nothing.
        return 2;
    }
    // Locked from the load to the save, as every change of the tool's.
    OvBookmarkManager manager(file, OvBookmarkManager::LockMode::HoldLock);
    // The count tested above is what makes first() valid: restore has exactly one argument here.
    return restore ? restoreCopy(manager, arguments.first(), out, err) : listCopies(manager, out);
}
