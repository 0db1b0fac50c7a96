// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// ovbookmarks-example [FILE]: the least an application does for a Bookmarks
// menu: a manager on the collection file, an owner that tells the libraries
// what is shown and opens what the user picks, and a QMenu for OvBookmarkMenu.

#include <OvBookmark>
#include <OvBookmarkManager>
#include <OvBookmarkMenu>
#include <OvBookmarkOwner>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace
{
// The page the window shows is just a label with the last picked address.
class PageOwner : public OvBookmarkOwner
{
public:
    explicit PageOwner(QLabel *page)
        : m_page(page)
    {
    }

    QString currentPageTitle() const override { return m_title; }
    QUrl currentPageUrl() const override { return m_url; }

    void activateBookmark(const OvBookmark &bookmark, Qt::MouseButtons, Qt::KeyboardModifiers) override
    {
        m_title = bookmark.fullText();
        m_url = bookmark.url();
        m_page->setText(m_url.toDisplayString());
    }

private:
    QLabel *const m_page;
    QString m_title;
    QUrl m_url;
};
} // namespace

int main(int argc, char **argv)
{
    // Answered before the window system is reached, so that it needs no display.
    if (argc == 2 && (qstrcmp(argv[1], "--version") == 0 || qstrcmp(argv[1], "-v") == 0)) {
        std::printf("ovbookmarks-example %s\n", OV_PROJECT_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovbookmarks-example"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OV_PROJECT_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption printMenu(
        QStringLiteral("print-menu"),
        QCoreApplication::translate("main", "Print the entries of the Bookmarks menu and exit.", "@info:shell"));
    parser.addOption(printMenu);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QCoreApplication::translate("main", "The XBEL file to use.", "@info:shell"),
                                 QStringLiteral("[file]"));
    parser.process(app);
    QString path = parser.positionalArguments().value(0);
    if (path.isEmpty()) {
        const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(dataDir);
        path = dataDir + QLatin1String("/bookmarks.xml");
    }

    // In this order the bookmark menu goes first, before what it uses.
    OvBookmarkManager manager(path);
    QMainWindow window;
    auto *page = new QLabel(&window);
    window.setCentralWidget(page);
    PageOwner owner(page);
    QMenu *menu = window.menuBar()->addMenu(QCoreApplication::translate("main", "&Bookmarks", "@title:menu"));
    OvBookmarkMenu bookmarkMenu(&manager, &owner, menu);
    QObject::connect(&manager, &OvBookmarkManager::error, &window,
                     [&window](const QString &message) { window.statusBar()->showMessage(message); });

    window.show();
    if (parser.isSet(printMenu)) {
        QTimer::singleShot(0, &window, [menu] {
            menu->popup(QPoint()); // fills it, as opening it from the menu bar does
            QTextStream out(stdout);
            const QList<QAction *> entries = menu->actions();
            for (const QAction *entry : entries)
                out << (entry->isSeparator() ? QStringLiteral("---") : entry->text()) << '\n';
            menu->hide();
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
