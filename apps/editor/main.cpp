// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbuildtreecatalogs.h"
#include "oveditorwindow.h"

#include <OvBookmarkManager>

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QTimer>
#include <QTreeView>

#include <cstdio>

namespace
{
// Starts the bookmark editor on one XBEL file. The command line is parsed first, then a manager is
// built for the file's absolute path and a window on that manager, and the remaining options are
// applied before the window is shown. From there the program either runs until it is closed or
// writes a picture of the window and ends. A bad command line gives exit status 2, and a picture
// run gives 0 or 1.
void printError(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}
} // namespace

int main(int argc, char **argv)
{
    // Answered before the window system is reached, so that it needs no display.
    if (argc == 2 && (qstrcmp(argv[1], "--version") == 0 || qstrcmp(argv[1], "-v") == 0)) {
        std::printf("oveditbookmarks %s\n", OV_PROJECT_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    ovLoadBuildTreeCatalogs();
    QCoreApplication::setApplicationName(QStringLiteral("oveditbookmarks"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OV_PROJECT_VERSION));
    QGuiApplication::setApplicationDisplayName(QCoreApplication::translate("main", "Bookmark Editor", "@title"));
    // Ties the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("oveditbookmarks"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("oveditbookmarks")));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Organise a bookmark collection.", "@info:shell"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption caption(
        QStringLiteral("customcaption"),
        QCoreApplication::translate("main", "The name of the program that asked for the editor.", "@info:shell"),
        QCoreApplication::translate("main", "caption", "@info:shell"));
    const QCommandLineOption noBrowser(
        QStringLiteral("nobrowser"),
        QCoreApplication::translate("main", "Hide the commands that open bookmarks.", "@info:shell"));
    const QCommandLineOption address(
        QStringLiteral("address"),
        QCoreApplication::translate("main", "Select the entry at <address>, such as /0/2.", "@info:shell"),
        QCoreApplication::translate("main", "address", "@info:shell"));
    const QCommandLineOption duplicates(
        QStringLiteral("find-duplicates"),
        QCoreApplication::translate("main", "Start with the bookmarks that share a location listed.", "@info:shell"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QCoreApplication::translate("main", "Write the window to <file> (PNG) and exit.", "@info:shell"),
        QCoreApplication::translate("main", "file", "@info:shell"));
    parser.addOptions({caption, noBrowser, address, duplicates, screenshot});
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QCoreApplication::translate("main", "The XBEL file to edit; by default the user's collection, %1.",
                                    "@info:shell")
            .arg(OvBookmarkManager::defaultFile()),
        QStringLiteral("[file]"));
    // parse() only reports errors, where process() would end the program itself, so the check for
    // a second file can share the same exit. An empty errorText() means that the options were fine
    // and the number of files was not: "a.xbel b.xbel" parses, has two positional arguments and
    // ends with status 2.
    if (!parser.parse(QCoreApplication::arguments()) || parser.positionalArguments().size() > 1) {
        printError(parser.errorText().isEmpty()
                       ? QCoreApplication::translate("main", "Only one file can be edited at a time.", "@info:shell")
                       : parser.errorText());
        printError(parser.helpText());
        return 2;
    }
    // Unlike process(), parse() does not act on these two options. showHelp() and showVersion()
    // print and end the program, so no manager is created for them.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const QStringList files = parser.positionalArguments();
    // Absolute, since the path is also the name under which the file is watched.
    const QString path
        = QFileInfo(files.isEmpty() ? OvBookmarkManager::defaultFile() : files.first()).absoluteFilePath();
    // Declared before the window, so it is destroyed after the window that was given its address.
    OvBookmarkManager manager(path);

    OvEditorWindow window(&manager);
    window.setCaption(parser.value(caption));
    window.setBrowserMode(!parser.isSet(noBrowser));
    if (parser.isSet(address))
        window.selectAddress(parser.value(address));

    if (parser.isSet(duplicates))
        window.findDuplicates();

    const QString shotFile = parser.value(screenshot);
    // An empty file name counts as no screenshot, so "--screenshot=" starts the editor normally.
    if (shotFile.isEmpty()) {
        window.show();
        // The zero timer delays the report until the event loop runs and the window has been
        // shown.
        QTimer::singleShot(0, &window, [&window] { window.reportFileState(); });
        return app.exec();
    }

    // With the list of duplicates the picture is 200 pixels taller.
    window.resize(1000, parser.isSet(duplicates) ? 800 : 600);
    // Opened fully, so that entries inside folders appear in the picture as well.
    window.treeView()->expandAll();
    // Without an address of its own the picture selects the second entry of the first top-level
    // entry, as positions count from 0. An address from the command line was selected earlier and
    // is kept.
    if (!parser.isSet(address))
        window.selectAddress(QStringLiteral("/0/1"));
    window.show();
    // Runs inside app.exec(), where QCoreApplication::exit() takes effect; called before the loop
    // starts, it would do nothing.
    QTimer::singleShot(0, &window, [&] {
        const QImage image = window.grab().toImage();
        // A null grab and a failed write share one message and status 1. The return keeps exit(0)
        // from following.
        if (image.isNull() || !image.save(shotFile, "PNG")) {
            printError(
                QCoreApplication::translate("main", "Could not write the picture %1", "@info:shell").arg(shotFile));
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::exit(0);
    });
    return app.exec();
}
