// Builds only against the installed headers and package.
#include <OvBookmark>
#include <OvBookmarkActionMenu>
#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>

#include <QApplication>
#include <QDomDocument>
#include <QMenu>
#include <QUrl>

#include <cstdio>

namespace
{
struct Counter : OvBookmarkGroupTraverser {
    int bookmarks = 0;
    void visit(const OvBookmark &) override { ++bookmarks; }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
