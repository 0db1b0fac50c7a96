// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// ovbookmarks-tree [FILE]: prints the tree of an XBEL bookmarks file, or of a
// small sample collection when no file is given.

#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>

namespace
{
// Replaces whatever doc held. The sample has folders two levels deep and a separator, so that each
// kind of line the printer writes appears.
void buildSample(QDomDocument &doc)
{
    doc = QDomDocument(OvXbel::kXbelTag);
    QDomElement rootElement = doc.createElement(OvXbel::kXbelTag);
    // The element must be attached to the document, because main finds the tree again through
    // documentElement().
    doc.appendChild(rootElement);
    // The groups work on nodes of the one DOM tree, so what is added through them shows up in doc
    // without being copied back.
    OvBookmarkGroup root(rootElement);
    root.addBookmark(QStringLiteral("Qt"), QUrl(QStringLiteral("https://www.qt.io/")), QString());
    OvBookmarkGroup reading = root.createNewFolder(QStringLiteral("Reading"));
    reading.addBookmark(QStringLiteral("Manual"), QUrl(QStringLiteral("https://docs.example.org/manual/")), QString());
    reading.createNewSeparator();
    OvBookmarkGroup news = reading.createNewFolder(QStringLiteral("News"));
    news.addBookmark(QStringLiteral("Example news"), QUrl(QStringLiteral("https://news.example/")), QString());
    root.addBookmark(QStringLiteral("Example"), QUrl(QStringLiteral("https://example.org/")), QString());
}

// Why @p data is not an XBEL file, for the kinds people mistake for one;
// empty when it may be XBEL. Checked before parsing, since the XML error for
// these says nothing useful.
QString notXbelBeforeParsing(const QString &path, const QByteArray &data)
{
    // Leading space and a byte order mark are allowed in both formats.
    QString head = QString::fromUtf8(data.left(256)).trimmed();
    // trimmed() does not count the byte order mark as space, so space following the mark needs a
    // second trim.
    if (head.startsWith(QChar(0xFEFF)))
        head = head.mid(1).trimmed();
    if (head.startsWith(QLatin1String("<!DOCTYPE NETSCAPE-Bookmark-file-1>"), Qt::CaseInsensitive))
        return QCoreApplication::translate("OvBookmarksTree", "%1 is a browser's HTML bookmarks file, not XBEL",
                                           "@info:shell")
            .arg(path);
    // No XML document can begin with either character, so this cannot turn away a real XBEL file.
    if (head.startsWith(QLatin1Char('{')) || head.startsWith(QLatin1Char('[')))
        return QCoreApplication::translate("OvBookmarksTree", "%1 is a JSON file, not XBEL", "@info:shell").arg(path);
    // Empty means only "not recognised as something else". An empty file also gets here, and the
    // parser and the root element check in main decide the rest.
    return QString();
}

// Prints one line per entry, indented by its depth. The library's traverser
// is iterative, so deeply nested files print as well.
class TreePrinter : public OvBookmarkGroupTraverser
{
public:
    explicit TreePrinter(QTextStream &out)
        : m_out(out)
    {
    }

    void visit(const OvBookmark &entry) override
    {
        // A separator has no location to show, so its line is its text alone, without the dash.
        if (entry.isSeparator())
            m_out << indent() << entry.fullText() << '\n';
        else
            m_out << indent() << "- " << entry.fullText() << "  <" << entry.url().toDisplayString() << ">\n";
    }
    void visitEnter(const OvBookmarkGroup &group) override
    {
        // The title is printed before the depth grows, so a folder lines up with its siblings and
        // its contents stand two spaces further in.
        m_out << indent() << "+ " << group.fullText() << '\n';
        ++m_depth;
    }
    // Undoes the step of visitEnter; the indentation is right only while the two calls come in
    // pairs.
    void visitLeave(const OvBookmarkGroup &) override { --m_depth; }

private:
    QString indent() const { return QString(2 * m_depth, QLatin1Char(' ')); }

    QTextStream &m_out;
    int m_depth = 0;
};
} // namespace

// Loads or builds a document, then prints it. Output starts only after every check has passed, so
// a failed run writes nothing to stdout. The exit code is 0 for success, 1 for a file that cannot
// be used and 2 for wrong arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovbookmarks-tree"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OV_PROJECT_VERSION));
    QTextStream err(stderr);

    const QStringList args = QCoreApplication::arguments().mid(1);
    // The whole list is compared, so --version with a further argument falls through to the usage
    // text.
    if (args == QStringList{QStringLiteral("--version")}) {
        QTextStream(stdout) << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
                            << '\n';
        return 0;
    }
    // Anything starting with a dash is taken for an unknown option; a file named "-x" has to be
    // given as "./-x".
    if (args.size() > 1 || (args.size() == 1 && args.constFirst().startsWith(QLatin1Char('-')))) {
        err << QCoreApplication::translate("OvBookmarksTree", "Usage: ovbookmarks-tree [FILE]", "@info:shell") << '\n'
            << QCoreApplication::translate("OvBookmarksTree",
                                           "Prints the bookmarks of an XBEL file, or of a small sample collection.",
                                           "@info:shell")
            << '\n';
        return 2;
    }

    QDomDocument doc;
    if (args.isEmpty()) {
        buildSample(doc);
    } else {
        const QString path = args.constFirst();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // Both values go into one arg() call, so a "%2" inside the path is not mistaken for
            // the second placeholder.
            err << QCoreApplication::translate("OvBookmarksTree", "Cannot open %1: %2", "@info:shell")
                       .arg(path, file.errorString())
                << '\n';
            return 1;
        }
        const QByteArray data = file.readAll();
        // Looks at the same bytes the parser gets, and has to run first so that its clearer
        // message replaces the XML error.
        const QString notXbel = notXbelBeforeParsing(path, data);
        if (!notXbel.isEmpty()) {
            err << notXbel << '\n';
            return 1;
        }
        const OvXmlIo::ParseResult result = OvXmlIo::parse(doc, data);
        if (result.status != OvXmlIo::ParseResult::Ok) {
            err << QCoreApplication::translate("OvBookmarksTree", "Cannot read %1 (line %2, column %3): %4",
                                               "@info:shell")
                       .arg(path)
                       .arg(result.errorLine)
                       .arg(result.errorColumn)
                       .arg(result.errorMessage)
                << '\n';
            return 1;
        }
        // Well-formed XML of another kind parses without error, so the root element is what tells
        // XBEL apart. The comparison is case-sensitive, as XML names are.
        const QString root = doc.documentElement().tagName();
        if (root != OvXbel::kXbelTag) {
            err << QCoreApplication::translate("OvBookmarksTree",
                                               "%1 is an XML file with the root element <%2>, not XBEL", "@info:shell")
                       .arg(path, root)
                << '\n';
            return 1;
        }
    }

    // The stream is buffered; its destructor writes out the rest when main returns.
    QTextStream out(stdout);
    TreePrinter(out).traverse(OvBookmarkGroup(doc.documentElement()));
    return 0;
}
