// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Prints texts the libraries show, as "key=value" lines, in whatever
// language their catalogs give them.
#include <OvBookmark>
#include <OvBookmarkManager>
#include <OvBookmarkMenu>
#include <OvBookmarkOwner>
#include <OvEditBookmarks>

#include <QAction>
#include <QApplication>
#include <QDomDocument>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>

namespace
{
// The least that can stand in as an owner for the menu. No bookmark is activated here, so the
// override has nothing to do.
class Owner : public OvBookmarkOwner
{
public:
    void activateBookmark(const OvBookmark &, Qt::MouseButtons, Qt::KeyboardModifiers) override { }
};

// Writes UTF-8 whatever the locale, so a reader of the output has to decode it as UTF-8.
void print(const char *key, const QString &text)
{
    std::printf("%s=%s\n", key, text.toUtf8().constData());
}

// Searches by object name because the text is the very thing that varies with the language. If no
// action matches, a marker with the name is returned, so the line is still printed and shows what
// was absent.
QString actionText(const QMenu &menu, const QString &name)
{
    const QList<QAction *> actions = menu.actions();
    for (const QAction *action : actions) {
        if (action->objectName() == name)
            return action->text();
    }
    return QStringLiteral("<no action %1>").arg(name);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    OvEditBookmarks launcher;
    print("launcher.notFound", launcher.openForFile(QStringLiteral("/nonexistent/bookmarks.xml")).errorMessage);

    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel><separator/></xbel>"));
    print("bookmark.separator", OvBookmark(doc.documentElement().firstChildElement()).fullText());

    // A path in a new temporary directory, where no bookmarks file exists yet.
    QTemporaryDir dir;
    OvBookmarkManager manager(dir.filePath(QStringLiteral("bookmarks.xml")));
    Owner owner;
    QMenu menu;
    OvBookmarkMenu bookmarkMenu(&manager, &owner, &menu);
    // The menu is never opened, so the signal is sent by hand. It has to come before the actions
    // are read below.
    Q_EMIT menu.aboutToShow();
    print("menu.newFolder", actionText(menu, QStringLiteral("new_bookmark_folder")));
    // A standard action: its text comes from the sibling library's catalog.
    print("menu.addBookmark", actionText(menu, QStringLiteral("add_bookmark")));
    return 0;
}
