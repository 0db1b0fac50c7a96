// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbuildtreecatalogs.h"
#include "ovdemocollection.h"
#include "ovdemowindow.h"

#include <OvBookmarkGroup>
#include <OvBookmarkManager>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTimer>

#include <cstdio>

namespace
{
// Saves @p image to @p fileName; reports the failure on stderr.
bool saveImage(const QImage &image, const QString &fileName)
{
    // A null image counts as a failure just like a failed write, so an empty grab is reported too
    // instead of passing unnoticed.
    if (!image.isNull() && image.save(fileName, "PNG"))
        return true;
    std::fprintf(
        stderr, "%s\n",
        qPrintable(QCoreApplication::translate("main", "Could not write the picture %1", "@info:shell").arg(fileName)));
    return false;
}
} // namespace

// Runs the demo in one of two ways. It works out which collection file to use, builds the manager
// on it and the window on the manager, then either hands the window to the event loop or, when a
// screenshot option names a file, queues a job that writes the pictures and ends the program. The
// manager is declared before the window and is therefore destroyed after it, as the window needs.
int main(int argc, char **argv)
{
    // Answered before the window system is reached, so that it needs no display.
    if (argc == 2 && (qstrcmp(argv[1], "--version") == 0 || qstrcmp(argv[1], "-v") == 0)) {
        std::printf("ovbookmarks-demo %s\n", OV_PROJECT_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    ovLoadBuildTreeCatalogs();
    // The demo's own collection lives in ~/.local/share/ovbookmarks/ovbookmarks-demo/.
    QCoreApplication::setOrganizationName(QStringLiteral("ovbookmarks"));
    // Both names have to be set before OvDemoCollection::defaultPath() is called, since Qt builds
    // AppDataLocation from them.
    QCoreApplication::setApplicationName(QStringLiteral("ovbookmarks-demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OV_PROJECT_VERSION));
    QGuiApplication::setApplicationDisplayName(QCoreApplication::translate("main", "Bookmarks Demo", "@title"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "A small browser-like window around a bookmark collection.", "@info:shell"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption menuShot(
        QStringLiteral("screenshot"),
        QCoreApplication::translate("main", "Write the window with the bookmarks menu open to <file> (PNG) and exit.",
                                    "@info:shell"),
        QCoreApplication::translate("main", "file", "@info:shell"));
    const QCommandLineOption dialogShot(
        QStringLiteral("screenshot-dialog"),
        QCoreApplication::translate("main", "Write the add-bookmark dialog to <file> (PNG) and exit.", "@info:shell"),
        QCoreApplication::translate("main", "file", "@info:shell"));
    const QCommandLineOption windowShot(
        QStringLiteral("screenshot-window"),
        QCoreApplication::translate(
            "main", "Write the window with its bookmarks toolbar and star to <file> (PNG) and exit.", "@info:shell"),
        QCoreApplication::translate("main", "file", "@info:shell"));
    const QCommandLineOption userCollection(
        QStringLiteral("user-collection"),
        QCoreApplication::translate("main", "Show the user's default collection, %1, instead of the demo's own.",
                                    "@info:shell")
            .arg(OvBookmarkManager::defaultFile()));
    parser.addOption(userCollection);
    parser.addOption(menuShot);
    parser.addOption(dialogShot);
    parser.addOption(windowShot);
    parser.addPositionalArgument(
        QStringLiteral("collection"),
        QCoreApplication::translate("main", "The XBEL file to show; by default the demo's own collection.",
                                    "@info:shell"),
        QStringLiteral("[collection]"));
    // For --help, --version or an unknown option this call ends the program itself, so the code
    // below sees a valid command line.
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    // A file on the command line wins over --user-collection: with both present, ownCollection is
    // false and the path comes from files.first().
    const bool ownCollection = files.isEmpty() && !parser.isSet(userCollection);
    const QString given = files.isEmpty() ? OvBookmarkManager::defaultFile() : files.first();
    // Absolute, since the path is also the name under which the file is watched.
    const QString path = QFileInfo(ownCollection ? OvDemoCollection::defaultPath() : given).absoluteFilePath();
    // Tested before the manager is built on the path. A missing file that was named on the command
    // line does not count as a first run, so it gets no starter entries.
    const bool firstRun = ownCollection && !QFile::exists(path);
    if (firstRun)
        QDir().mkpath(QFileInfo(path).absolutePath());

    OvBookmarkManager manager(path, nullptr);
    // The entries go in before the window exists, and the whole batch is announced once at the end
    // rather than entry by entry.
    if (firstRun) {
        OvDemoCollection::addStarterEntries(manager.root());
        manager.emitChanged();
    }

    OvDemoWindow window(&manager);
    const QString menuFile = parser.value(menuShot);
    const QString dialogFile = parser.value(dialogShot);
    const QString windowFile = parser.value(windowShot);
    if (menuFile.isEmpty() && dialogFile.isEmpty() && windowFile.isEmpty()) {
        window.show();
        return app.exec();
    }

    // Replaces the 900 by 600 set by the window's constructor, so the pictures have a size of
    // their own.
    window.resize(760, 440);
    window.show();
    // The zero timer fires once app.exec() is running, after the window was shown. Capturing
    // locals by reference works because main() stays in exec() until the job has ended.
    QTimer::singleShot(0, &window, [&] {
        // Each saveImage() call stands to the left of "&& ok", so a failed picture does not keep
        // the next from being written. If the first fails and the second succeeds, ok becomes
        // false, then true && false, and the exit status is 1.
        bool ok = true;
        if (!windowFile.isEmpty())
            ok = saveImage(window.grab().toImage(), windowFile) && ok;
        if (!menuFile.isEmpty())
            ok = saveImage(window.grabWithBookmarksMenu(), menuFile) && ok;
        if (!dialogFile.isEmpty())
            ok = saveImage(window.grabAddBookmarkDialog(), dialogFile) && ok;
        QCoreApplication::exit(ok ? 0 : 1);
    });
    return app.exec();
}
