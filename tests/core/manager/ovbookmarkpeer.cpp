// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// A second process with its own manager on a bookmarks file, for the tests
// that need another process to edit the file or to notice edits.
//
//   ovbookmarkpeer add FILE TITLE URL         appends a bookmark and saves through emitChanged
//   ovbookmarkpeer add-locked FILE TITLE URL  the same holding the folder's lock from load to save;
//                                             names a kept outside copy on stderr and exits 2
//   ovbookmarkpeer remove FILE TITLE          removes the first root entry titled TITLE and saves
//   ovbookmarkpeer await FILE TITLE TIMEOUT   prints "ready", then waits for a reload that
//                                             shows a root bookmark titled TITLE and prints "seen"
//   ovbookmarkpeer churn FILE                 prints "ready", then appends "edit N" bookmarks and
//                                             saves each, N counting on from the file's, until killed

#include <OvBookmarkManager>

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

namespace
{
bool hasRootBookmark(const OvBookmarkManager &manager, const QString &title)
{
    const OvBookmarkGroup root = manager.root();
    for (OvBookmark entry = root.first(); !entry.isNull(); entry = root.next(entry)) {
        if (entry.fullText() == title)
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);

    if (args.size() == 5 && (args.at(1) == QLatin1String("add") || args.at(1) == QLatin1String("add-locked"))) {
        const bool locked = args.at(1) == QLatin1String("add-locked");
        OvBookmarkManager manager(
            args.at(2), locked ? OvBookmarkManager::LockMode::HoldLock : OvBookmarkManager::LockMode::LockAtSave);
        if (locked && !manager.holdsLock())
            return 1;
        bool failed = false;
        QString kept;
        QObject::connect(&manager, &OvBookmarkManager::error, [&failed] { failed = true; });
        QObject::connect(&manager, &OvBookmarkManager::outsideVersionKept,
                         [&kept](const QString &copy) { kept = copy; });
        manager.root().addBookmark(args.at(3), QUrl(args.at(4)), QString());
        manager.emitChanged();
        if (!kept.isEmpty())
            QTextStream(stderr) << "kept " << kept << Qt::endl;
        return failed ? 1 : locked && !kept.isEmpty() ? 2 : 0;
    }

    if (args.size() == 4 && args.at(1) == QLatin1String("remove")) {
        OvBookmarkManager manager(args.at(2));
        OvBookmarkGroup root = manager.root();
        for (OvBookmark entry = root.first(); !entry.isNull(); entry = root.next(entry)) {
            if (entry.fullText() == args.at(3)) {
                root.deleteBookmark(entry);
                manager.emitChanged();
                return 0;
            }
        }
        return 1;
    }

    if (args.size() == 5 && args.at(1) == QLatin1String("await")) {
        OvBookmarkManager manager(args.at(2));
        const QString title = args.at(3);
        QObject::connect(&manager, &OvBookmarkManager::changed, &app, [&](const QString &address) {
            if (address.isEmpty() && hasRootBookmark(manager, title)) {
                out << "seen" << Qt::endl;
                app.exit(0);
            }
        });
        QTimer::singleShot(args.at(4).toInt(), &app, [&app] { app.exit(1); });
        out << "ready" << Qt::endl;
        return app.exec();
    }

    if (args.size() == 3 && args.at(1) == QLatin1String("churn")) {
        OvBookmarkManager manager(args.at(2));
        int next = 0;
        const OvBookmarkGroup root = manager.root();
        for (OvBookmark entry = root.first(); !entry.isNull(); entry = root.next(entry)) {
            if (entry.fullText().startsWith(QLatin1String("edit ")))
                ++next;
        }
        out << "ready" << Qt::endl;
        for (;; ++next) {
            manager.root().addBookmark(QStringLiteral("edit %1").arg(next),
                                       QUrl(QStringLiteral("http://edit/%1").arg(next)), QString());
            manager.emitChanged();
        }
    }

    QTextStream(stderr) << "usage: ovbookmarkpeer add FILE TITLE URL | await FILE TITLE TIMEOUT_MS | churn FILE"
                        << Qt::endl;
    return 2;
}
