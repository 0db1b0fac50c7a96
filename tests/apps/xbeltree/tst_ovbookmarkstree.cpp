// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "testfiles.h"
#include "testprogram.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs ovbookmarks-tree on one file and looks at what it prints and returns.
class tst_OvBookmarksTree : public QObject
{
    Q_OBJECT

private:
    // The program's result with both streams decoded from UTF-8, so that the tests can compare
    // them with QString values.
    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };

    static Result run(const QStringList &arguments)
    {
        // The messages are compared in English.
        const OvTest::ProgramResult ran = OvTest::runProgram(
            QStringLiteral(OV_TREE_BINARY), arguments, OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8")));
        return {ran.exitCode, QString::fromUtf8(ran.out), QString::fromUtf8(ran.err)};
    }

private Q_SLOTS:
    // Each row gives the bytes of a file and what the program makes of them. "out" is the complete
    // standard output. "err" is only a piece of the message, and an empty "err" means that nothing
    // at all may be printed there.
    void files_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // The META, DT and P tags are left open, so this is no well-formed XML. The row expects
        // the format to be named all the same, and not a parser's syntax error.
        const QByteArray netscape = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                    "<!-- This is an automatically generated file. -->\n"
                                    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                                    "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
                                    "    <DT><A HREF=\"https://example.org/\">Example</A>\n</DL><p>\n";
        const QString html = QStringLiteral("is a browser's HTML bookmarks file, not XBEL");
        const QString json = QStringLiteral("is a JSON file, not XBEL");

        // Shows the output format: "+ " before a folder, "- " before a bookmark, two more spaces
        // for each level, and the address in angle brackets after two spaces.
        QTest::newRow("xbel") << QByteArray(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE xbel>\n<xbel><folder><title>News</title>"
            "<bookmark href=\"https://example.org/\"><title>Example</title></bookmark>"
            "</folder></xbel>\n")
                              << 0 << QStringLiteral("+ News\n  - Example  <https://example.org/>\n") << QString();
        // A file without bookmarks is a success with empty output, not an error.
        QTest::newRow("empty xbel") << QByteArray("<xbel/>") << 0 << QString() << QString();
        QTest::newRow("netscape html") << netscape << 1 << QString() << html;
        // The recognition has to get past the three bytes of the UTF-8 byte order mark, the empty
        // lines and the indentation, and must ignore case.
        QTest::newRow("netscape html, lower case, after a byte order mark and blank lines")
            << QByteArray("\xEF\xBB\xBF\n\n  <!doctype netscape-bookmark-file-1>\n<dl></dl>\n") << 1 << QString()
            << html;
        QTest::newRow("json object") << QByteArray(
            "{\n  \"roots\": {\"bookmark_bar\": {\"children\": []}},\n  \"version\": 1\n}\n")
                                     << 1 << QString() << json;
        // JSON may start with a bracket as well as a brace, here after two spaces.
        QTest::newRow("json array") << QByteArray("  [{\"title\": \"Example\", \"uri\": \"https://example.org/\"}]\n")
                                    << 1 << QString() << json;
        // Well-formed XML, so the parser has nothing to object to; the root element alone decides,
        // and the message has to name it.
        QTest::newRow("xml with another root")
            << QByteArray(
                   "<?xml version=\"1.0\"?>\n<opml version=\"2.0\"><body><outline text=\"Example\"/></body></opml>\n")
            << 1 << QString() << QStringLiteral("is an XML file with the root element <opml>, not XBEL");
        // Still the parser's own message, with the place it stopped.
        QTest::newRow("broken xbel") << QByteArray("<xbel>\n<folder>\n</xbel>\n") << 1 << QString()
                                     << QStringLiteral("(line 3, column");
        // Only the start of the file counts; a doctype inside is no HTML file.
        QTest::newRow("xbel quoting the html doctype")
            << QByteArray("<xbel><bookmark href=\"https://example.org/\"><title>&lt;!DOCTYPE "
                          "NETSCAPE-Bookmark-file-1&gt;</title>"
                          "</bookmark></xbel>")
            << 0 << QStringLiteral("- <!DOCTYPE NETSCAPE-Bookmark-file-1>  <https://example.org/>\n") << QString();
    }

    void files()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The name is the same for HTML and JSON content, so the expected verdicts can only come
        // from what is in the file, not from its extension.
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QVERIFY(OvTest::writeFile(path, content));

        const Result result = run({path});
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.out, out);
        // Every string contains the empty string, so the check with contains() would pass whatever
        // was printed. Rows that expect silence need this exact comparison.
        if (err.isEmpty()) {
            QCOMPARE(result.err, QString());
        } else {
            // Every message names the file it is about.
            QVERIFY2(result.err.contains(err), qPrintable(result.err));
            // Two forms are allowed: "Cannot read <path>" at the start, or the path followed
            // directly by the verdict, as in "<path> is a JSON file, not XBEL".
            QVERIFY2(result.err.startsWith(QLatin1String("Cannot read ") + path)
                         || result.err.startsWith(path + QLatin1String(" is ")),
                     qPrintable(result.err));
        }
    }

    // The directory exists but the file is never written, so opening it is what fails. This has
    // its own wording, "Cannot open", apart from the "Cannot read" that files() accepts.
    void missingFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("missing.xbel"));
        const Result result = run({path});
        QCOMPARE(result.exitCode, 1);
        // Only the start is fixed; what follows the path is left open.
        QVERIFY2(result.err.startsWith(QLatin1String("Cannot open ") + path), qPrintable(result.err));
        QCOMPARE(result.out, QString());
    }
};

QTEST_GUILESS_MAIN(tst_OvBookmarksTree)
#include "tst_ovbookmarkstree.moc"
