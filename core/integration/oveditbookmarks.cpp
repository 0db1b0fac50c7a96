// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "oveditbookmarks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace
{
// The file as an absolute path (the editor starts in the same folder, so it
// names the same file): a relative name such as "--screenshot=x" would read
// as an option.
QString fileArgument(const QString &file)
{
    return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
}
} // namespace

void OvEditBookmarks::setBrowserMode(bool browserMode)
{
    this->browserMode = browserMode;
}

QStringList OvEditBookmarks::leadingArguments() const
{
    QStringList args{QStringLiteral("--customcaption"), QGuiApplication::applicationDisplayName()};
    if (!browserMode)
        args.append(QStringLiteral("--nobrowser"));
    return args;
}

OvEditBookmarks::OpenResult OvEditBookmarks::openForFile(const QString &file)
{
    QStringList args = leadingArguments();
    args.append(fileArgument(file));
    return startOvEditBookmarks(args);
}

OvEditBookmarks::OpenResult OvEditBookmarks::openForFileAtAddress(const QString &file, const QString &address)
{
    QStringList args = leadingArguments();
    args << QStringLiteral("--address") << address << fileArgument(file);
    return startOvEditBookmarks(args);
}

OvEditBookmarks::OpenResult OvEditBookmarks::startOvEditBookmarks(const QStringList &args)
{
    OpenResult result;
    const QString executable = QStandardPaths::findExecutable(QStringLiteral("oveditbookmarks"));
    if (executable.isEmpty()) {
        result.errorMessage = QCoreApplication::translate("QObject", "The oveditbookmarks executable was not found");
        return result;
    }
    if (!QProcess::startDetached(executable, args, QString(), nullptr)) {
        result.errorMessage = QCoreApplication::translate("QObject", "oveditbookmarks could not be started");
        return result;
    }
    result.success = true;
    return result;
}
