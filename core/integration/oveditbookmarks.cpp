#include "oveditbookmarks.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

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
    args.append(file);
    return startOvEditBookmarks(args);
}

OvEditBookmarks::OpenResult OvEditBookmarks::openForFileAtAddress(const QString &file, const QString &address)
{
    QStringList args = leadingArguments();
    args << QStringLiteral("--address") << address << file;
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
