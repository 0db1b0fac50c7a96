// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Builds only against the installed headers and package.
#include <OvBookmark>
#include <OvBookmarkActionMenu>
#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>
#include <OvBookmarksVersion>

#include <QApplication>
#include <QDomDocument>
#include <QMenu>
#include <QStringList>
#include <QUrl>

#include <cstdio>

namespace
{
struct Counter : OvBookmarkGroupTraverser {
    int bookmarks = 0;
    void visit(const OvBookmark &) override { ++bookmarks; }
};

// The headers' version macros agree with each other and with the version the
// package says it has (OV_EXPECTED_VERSION, from CMake or pkg-config).
bool versionMatches()
{
    const QStringList parts = QStringLiteral(OV_EXPECTED_VERSION).split(QLatin1Char('.'));
    if (parts.size() != 3 || QLatin1String(OVBOOKMARKS_VERSION_STRING) != QLatin1String(OV_EXPECTED_VERSION))
        return false;
    const int major = parts.at(0).toInt();
    const int minor = parts.at(1).toInt();
    const int patch = parts.at(2).toInt();
    return OVBOOKMARKS_VERSION_MAJOR == major && OVBOOKMARKS_VERSION_MINOR == minor
        && OVBOOKMARKS_VERSION_PATCH == patch && OVBOOKMARKS_VERSION == ((major << 16) | (minor << 8) | patch)
        && OVBOOKMARKS_VERSION_CHECK(major, minor, patch) == OVBOOKMARKS_VERSION
        && OVBOOKMARKS_VERSION < OVBOOKMARKS_VERSION_CHECK(major, minor + 1, 0);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!versionMatches()) {
        std::fprintf(stderr, "version macros %s (0x%06x) do not match the package's %s\n", OVBOOKMARKS_VERSION_STRING,
                     unsigned(OVBOOKMARKS_VERSION), OV_EXPECTED_VERSION);
        return 1;
    }
    QDomDocument doc(QStringLiteral("xbel"));
    OvBookmarkGroup root(doc.appendChild(doc.createElement(QStringLiteral("xbel"))).toElement());
    OvBookmarkGroup folder = root.createNewFolder(QStringLiteral("Folder"));
    folder.addBookmark(QStringLiteral("Example"), QUrl(QStringLiteral("https://example.org/")), QString());

    Counter counter;
    counter.traverse(root);
    const OvBookmark found = folder.first();
    if (counter.bookmarks != 1 || found.address() != QLatin1String("/0/0")
        || found.url() != QUrl(QStringLiteral("https://example.org/"))) {
        std::fprintf(stderr, "unexpected model results\n");
        return 1;
    }

    // A public class of the widgets library over the one sibling whose headers are installed.
    OvBookmarkActionMenu folderAction(folder, nullptr);
    if (!folderAction.menu() || folderAction.bookmark().address() != QLatin1String("/0")) {
        std::fprintf(stderr, "unexpected folder action\n");
        return 1;
    }
    return 0;
}
