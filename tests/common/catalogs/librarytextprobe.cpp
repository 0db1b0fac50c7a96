// Prints texts the libraries show, as "key=value" lines, in whatever
// language their catalogs give them.
#include <OvBookmark>
#include <OvEditBookmarks>

#include <QApplication>
#include <QDomDocument>

#include <cstdio>

namespace
{
void print(const char *key, const QString &text)
{
    std::printf("%s=%s\n", key, text.toUtf8().constData());
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    OvEditBookmarks launcher;
    print("launcher.notFound", launcher.openForFile(QStringLiteral("/nonexistent/bookmarks.xml")).errorMessage);

    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel><separator/></xbel>"));
    print("bookmark.separator", OvBookmark(doc.documentElement().firstChildElement()).fullText());
    return 0;
}
