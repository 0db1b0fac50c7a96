// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "testfiles.h"
#include "testprogram.h"

#include <OvBookmarkImporter>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{
QString corpusFile(const char *name)
{
    return QStringLiteral(OV_CORPUS_DIR "/") + QLatin1String(name);
}

QStringList args(std::initializer_list<QString> list)
{
    return QStringList(list);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names and contents of every file below @p dir, and its folders.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readAll(path));
    }
    return files;
}

const QString kFirefoxTree = QStringLiteral("- Getting Started  <https://www.mozilla.org/en-US/firefox/central/>\n"
                                            "- DuckDuckGo  <https://duckduckgo.com/?q=%s>\n"
                                            "---\n"
                                            "+ Mozilla Firefox\n"
                                            "  - Get Help  <https://support.mozilla.org/en-US/products/firefox>\n"
                                            "+ Bookmarks Toolbar\n"
                                            "  - Show title  <javascript:(function(){alert(document.title)})()>\n"
                                            "  + Empty\n"
                                            "+ Other Bookmarks\n"
                                            "  - Example  <https://example.org/>\n");
} // namespace

// Runs ovbookmarks with a collection in a folder of its own and looks at its
// exit status, what it prints, and what it leaves on disk.
class tst_OvBookmarksCli : public QObject
{
    Q_OBJECT

    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };

    QTemporaryDir m_dir;

    QString collection() const { return m_dir.filePath(QStringLiteral("data/ovbookmarks/bookmarks.xml")); }

    Result run(const QStringList &arguments, const QString &idSeed = QString()) const
    {
        // The messages are compared in English; the default collection is in the test's folder.
        QProcessEnvironment env = OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        if (!idSeed.isEmpty())
            env.insert(QStringLiteral("OVBOOKMARKS_ID_SEED"), idSeed);
        const OvTest::ProgramResult ran
            = OvTest::runProgram(QStringLiteral(OV_CLI_BINARY), arguments, env, m_dir.path());
        return {ran.exitCode, QString::fromUtf8(ran.out), QString::fromUtf8(ran.err)};
    }

    void resetCollection(const QByteArray &content = QByteArray())
    {
        QDir(m_dir.filePath(QStringLiteral("data"))).removeRecursively();
        QDir(m_dir.path()).mkpath(QStringLiteral("data/ovbookmarks"));
        if (!content.isNull())
            QVERIFY(OvTest::writeFile(collection(), content));
    }

private Q_SLOTS:
    void init() { resetCollection(); }

    // Entries named by id stay the same entries whatever is edited before
    // them; another program's file shows no ids until a command writes it.
    void ids()
    {
        resetCollection("<xbel><bookmark href=\"http://a/\"><title>A</title></bookmark>"
                        "<folder><title>F</title><bookmark href=\"http://b/\"><title>B</title></bookmark></folder>"
                        "</xbel>");
        Result result = run({QStringLiteral("list"), QStringLiteral("--ids")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("/0\t\tA\thttp://a/\n/1/0\t\tB\thttp://b/\n"));
        result = run({QStringLiteral("list"), QStringLiteral("--json")});
        QVERIFY(!QJsonDocument::fromJson(result.out.toUtf8()).array().at(0).toObject().contains(QStringLiteral("id")));

        result = run({QStringLiteral("add"), QStringLiteral("http://c/"), QStringLiteral("--folder"),
                      QStringLiteral("F"), QStringLiteral("--ids")});
        QCOMPARE(result.exitCode, 0);
        const QStringList added = result.out.trimmed().split(QLatin1Char('\t'));
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.at(0), QStringLiteral("/1/1"));
        const QString cId = added.at(1);
        QVERIFY(cId.startsWith(QLatin1Char('#')) && cId.size() > 1);

        // The write gave every entry an id, and --json always shows it.
        result = run({QStringLiteral("tree"), QStringLiteral("--json")});
        const QJsonObject tree = QJsonDocument::fromJson(result.out.toUtf8()).object();
        const QJsonArray top = tree.value(QStringLiteral("children")).toArray();
        const QString folderId = top.at(1).toObject().value(QStringLiteral("id")).toString();
        const QString bId = top.at(1)
                                .toObject()
                                .value(QStringLiteral("children"))
                                .toArray()
                                .at(0)
                                .toObject()
                                .value(QStringLiteral("id"))
                                .toString();
        QVERIFY(!folderId.isEmpty() && !bId.isEmpty() && bId != folderId);
        QCOMPARE(QLatin1Char('#')
                     + top.at(1)
                           .toObject()
                           .value(QStringLiteral("children"))
                           .toArray()
                           .at(1)
                           .toObject()
                           .value(QStringLiteral("id"))
                           .toString(),
                 cId);

        // An edit before it shifts its address, not its id.
        QCOMPARE(run({QStringLiteral("remove"), QStringLiteral("/0")}).exitCode, 0);
        result = run({QStringLiteral("find"), QStringLiteral("http://c/"), QStringLiteral("--ids")});
        QCOMPARE(result.out, QStringLiteral("/0/1\t%1\thttp://c/\thttp://c/\n").arg(cId));
        QCOMPARE(run({QStringLiteral("add"), QStringLiteral("http://d/"), QStringLiteral("--folder"),
                      QLatin1Char('#') + folderId})
                     .out,
                 QStringLiteral("/0/2\n"));
        QCOMPARE(run({QStringLiteral("remove"), QLatin1Char('#') + bId}).exitCode, 0);
        result = run({QStringLiteral("list")});
        QCOMPARE(result.out, QStringLiteral("/0/0\thttp://c/\thttp://c/\n/0/1\thttp://d/\thttp://d/\n"));
        result = run({QStringLiteral("remove"), QLatin1Char('#') + bId});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("There is no entry #") + bId), qPrintable(result.err));
    }

    // QDom keeps attributes in a hash seeded per process: two processes
    // saving the same collection must still write the same bytes.
    void sameBytesInEveryProcess()
    {
        QByteArray xbel = "<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">";
        for (int i = 0; i < 20; ++i)
            xbel += "<bookmark visited=\"2020-01-0" + QByteArray::number(i % 9 + 1)
                + "T00:00:00Z\" zeta=\"z\" href=\"http://x/" + QByteArray::number(i)
                + "\" alpha=\"a\" modified=\"2020-01-01T00:00:00Z\" added=\"2019-01-01T00:00:00Z\" "
                  "bookmark:extra=\"e\" id=\"n"
                + QByteArray::number(i) + "\"><title>T</title></bookmark>";
        xbel += "</xbel>";
        QList<QByteArray> written;
        for (int process = 0; process < 2; ++process) {
            resetCollection(xbel);
            QCOMPARE(run({QStringLiteral("add"), QStringLiteral("http://new/")}, QStringLiteral("7")).exitCode, 0);
            written.append(readAll(collection()));
        }
        QCOMPARE(written.at(0), written.at(1));
        // One fixed order: href, id, the dates, then the rest by name.
        QVERIFY2(written.at(0).contains("<bookmark href=\"http://x/3\" id=\"n3\" added=\"2019-01-01T00:00:00Z\" "
                                        "modified=\"2020-01-01T00:00:00Z\" visited=\"2020-01-04T00:00:00Z\" "
                                        "alpha=\"a\" bookmark:extra=\"e\" zeta=\"z\">"),
                 written.at(0).constData());
        // Loaded and saved again, our own file does not change.
        const QByteArray again = written.at(1);
        QCOMPARE(run({QStringLiteral("remove"), QStringLiteral("/20")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("add"), QStringLiteral("http://new/")}, QStringLiteral("7")).exitCode, 0);
        QCOMPARE(readAll(collection()), again);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no command") << QStringList() << "No command given";
        QTest::newRow("unknown command") << args({QStringLiteral("frobnicate")}) << "Unknown command frobnicate";
        QTest::newRow("unknown option") << args({QStringLiteral("--verbose"), QStringLiteral("list")})
                                        << "Unknown option --verbose";
        QTest::newRow("list with an argument")
            << args({QStringLiteral("list"), QStringLiteral("extra")}) << "list takes only --json";
        QTest::newRow("add without url") << args({QStringLiteral("add")}) << "add takes one URL";
        QTest::newRow("add, title without value")
            << args({QStringLiteral("add"), QStringLiteral("https://x.example/"), QStringLiteral("--title")})
            << "missing its value";
        QTest::newRow("remove, no entry") << args({QStringLiteral("remove")}) << "remove takes one entry";
        QTest::newRow("find without text") << args({QStringLiteral("find")}) << "find takes one text";
        QTest::newRow("import without file") << args({QStringLiteral("import")}) << "import takes one file";
        QTest::newRow("export, unknown format") << args(
            {QStringLiteral("export"), QStringLiteral("out.x"), QStringLiteral("--format"), QStringLiteral("opml")})
                                                << "Unknown format opml";
        QTest::newRow("check with an argument")
            << args({QStringLiteral("check"), QStringLiteral("x")}) << "check takes no arguments";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        const QMap<QString, QByteArray> before = snapshot(m_dir.path());
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(reason), qPrintable(result.err));
        QVERIFY(result.err.contains(QLatin1String("Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]")));
        QVERIFY(result.out.isEmpty());
        QCOMPARE(snapshot(m_dir.path()), before);
    }

    void help()
    {
        const Result result = run({QStringLiteral("--help")});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.startsWith(QLatin1String("Usage: ovbookmarks")));
        for (const char *command : {"list", "tree", "add", "remove", "find", "import", "export", "check"})
            QVERIFY2(result.out.contains(QLatin1String("  ") + QLatin1String(command) + QLatin1Char(' ')), command);
    }

    // A session of commands on the default collection, created by the first one.
    void commands()
    {
        Result result = run({QStringLiteral("import"), corpusFile("firefox.html")});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("imported bookmarks: 5, folders: 4, separators: 1\n"));
        QVERIFY(QFile::exists(collection()));

        result = run({QStringLiteral("tree")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, kFirefoxTree);

        result = run({QStringLiteral("list")});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(2), QStringLiteral("/3/0\tGet Help\thttps://support.mozilla.org/en-US/products/firefox"));
        QCOMPARE(lines.at(3), QStringLiteral("/4/0\tShow title\tjavascript:(function(){alert(document.title)})()"));

        result = run({QStringLiteral("list"), QStringLiteral("--json")});
        QCOMPARE(result.exitCode, 0);
        const QJsonArray list = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QCOMPARE(list.size(), 5);
        QCOMPARE(list.at(4).toObject().value(QLatin1String("address")).toString(), QStringLiteral("/5/0"));
        QCOMPARE(list.at(4).toObject().value(QLatin1String("url")).toString(), QStringLiteral("https://example.org/"));

        result = run({QStringLiteral("tree"), QStringLiteral("--json")});
        QCOMPARE(result.exitCode, 0);
        const QJsonArray top
            = QJsonDocument::fromJson(result.out.toUtf8()).object().value(QLatin1String("children")).toArray();
        QCOMPARE(top.size(), 6);
        QCOMPARE(top.at(2).toObject().value(QLatin1String("type")).toString(), QStringLiteral("separator"));
        const QJsonObject toolbar = top.at(4).toObject();
        QCOMPARE(toolbar.value(QLatin1String("title")).toString(), QStringLiteral("Bookmarks Toolbar"));
        QVERIFY(toolbar.value(QLatin1String("toolbar")).toBool());
        QCOMPARE(toolbar.value(QLatin1String("children"))
                     .toArray()
                     .at(1)
                     .toObject()
                     .value(QLatin1String("title"))
                     .toString(),
                 QStringLiteral("Empty"));

        result = run({QStringLiteral("find"), QStringLiteral("HELP")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("/3/0\tGet Help\thttps://support.mozilla.org/en-US/products/firefox\n"));

        // By path of titles and by address.
        result = run({QStringLiteral("add"), QStringLiteral("https://new.example/"), QStringLiteral("--title"),
                      QStringLiteral("New"), QStringLiteral("--folder"), QStringLiteral("Bookmarks Toolbar/Empty")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("/4/1/0\n"));
        result
            = run({QStringLiteral("add"), QStringLiteral("https://second.example/"), QStringLiteral("--folder=/4/1")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("/4/1/1\n"));
        result = run({QStringLiteral("find"), QStringLiteral("EXAMPLE")});
        QCOMPARE(result.out,
                 QStringLiteral("/4/1/0\tNew\thttps://new.example/\n"
                                "/4/1/1\thttps://second.example/\thttps://second.example/\n"
                                "/5/0\tExample\thttps://example.org/\n"));

        result = run({QStringLiteral("remove"), QStringLiteral("/4/1/0")});
        QCOMPARE(result.exitCode, 0);
        result = run({QStringLiteral("remove"), QStringLiteral("/4/1/0")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(run({QStringLiteral("tree")}).out, kFirefoxTree);

        result = run({QStringLiteral("check")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out,
                 QStringLiteral("bookmarks: 5, folders: 4, separators: 1, folder depth: 2, duplicated URLs: 0\n"));

        // Out and back in: the same tree in a second collection.
        result = run({QStringLiteral("export"), QStringLiteral("out.html")});
        QCOMPARE(result.exitCode, 0);
        const QString second = m_dir.filePath(QStringLiteral("second.xml"));
        result = run(
            {QStringLiteral("--file"), second, QStringLiteral("import"), m_dir.filePath(QStringLiteral("out.html"))});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(run({QStringLiteral("--file"), second, QStringLiteral("tree")}).out, kFirefoxTree);

        result = run({QStringLiteral("export"), QStringLiteral("Bookmarks"), QStringLiteral("--format"),
                      QStringLiteral("chromium"), QStringLiteral("--folder"), QStringLiteral("/3")});
        QCOMPARE(result.exitCode, 0);
        OvBookmarkImporter importer;
        QVERIFY(importer.readFile(m_dir.filePath(QStringLiteral("Bookmarks"))));
        QCOMPARE(importer.format(), OvBookmarkImporter::ChromiumJson);
        QVERIFY(importer.checksumMatches());
        QCOMPARE(importer.bookmarkCount(), 1);
    }

    void duplicates()
    {
        resetCollection(
            "<xbel><bookmark href=\"https://a.example/\"><title>a</title></bookmark><folder><title>f</title>"
            "<bookmark href=\"https://a.example/\"><title>again</title></bookmark><separator/></folder></xbel>");
        const Result result = run({QStringLiteral("check")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out,
                 QStringLiteral("bookmarks: 2, folders: 1, separators: 1, folder depth: 1, duplicated URLs: 1\n"
                                "duplicate: https://a.example/ (2 times)\n"));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("collectionContent");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        const QByteArray sound = "<?xml version=\"1.0\"?>\n<xbel><folder><title>F</title></folder>"
                                 "<bookmark href=\"https://a.example/\"><title>A</title></bookmark></xbel>\n";
        const QString html = corpusFile("chromium.html");
        QTest::newRow("import: unknown format")
            << sound << args({QStringLiteral("import"), corpusFile("../jennifer.xbel")})
            << "no browser bookmarks file of a known format";
        QTest::newRow("import: missing file")
            << sound << args({QStringLiteral("import"), QStringLiteral("missing.html")}) << "Cannot open";
        QTest::newRow("import: nothing in the file")
            << sound << args({QStringLiteral("import"), corpusFile("empty.html")}) << "nothing to import";
        QTest::newRow("import into a new collection: nothing in the file")
            << QByteArray() << args({QStringLiteral("import"), corpusFile("empty.html")}) << "nothing to import";
        QTest::newRow("import: no such folder")
            << sound << args({QStringLiteral("import"), html, QStringLiteral("--into"), QStringLiteral("/7")})
            << "There is no folder /7";
        QTest::newRow("import: into a bookmark")
            << sound << args({QStringLiteral("import"), html, QStringLiteral("--into"), QStringLiteral("/1")})
            << "/1 is not a folder";
        QTest::newRow("import into a new collection: bad file")
            << QByteArray() << args({QStringLiteral("import"), QStringLiteral("missing.html")}) << "Cannot open";
        QTest::newRow("add: no such folder") << sound
                                             << args({QStringLiteral("add"), QStringLiteral("https://b.example/"),
                                                      QStringLiteral("--folder"), QStringLiteral("Nope")})
                                             << "There is no folder Nope";
        QTest::newRow("add: not a url") << sound << args({QStringLiteral("add"), QStringLiteral("no url")})
                                        << "no url is not a URL";
        QTest::newRow("remove: nothing there")
            << sound << args({QStringLiteral("remove"), QStringLiteral("/5")}) << "There is no entry /5";
        QTest::newRow("export: folder missing") << sound
                                                << args({QStringLiteral("export"), QStringLiteral("out.html"),
                                                         QStringLiteral("--folder"), QStringLiteral("/0/3")})
                                                << "There is no folder /0/3";
        QTest::newRow("export: cannot write")
            << sound << args({QStringLiteral("export"), QStringLiteral("missing/out.html")}) << "Cannot write";
        QTest::newRow("export: onto the collection")
            << sound << args({QStringLiteral("export"), QStringLiteral("data/ovbookmarks/bookmarks.xml")})
            << "it is the collection's own file";
        QTest::newRow("export: onto the collection's backup")
            << sound << args({QStringLiteral("export"), QStringLiteral("data/ovbookmarks/bookmarks.xml.bak")})
            << "it is the backup of the collection";
        const QByteArray broken = "<xbel><folder><title>F</title></xbel>";
        QTest::newRow("broken collection: list")
            << broken << args({QStringLiteral("list")}) << "bookmarks.xml: it is not well-formed at line 1";
        QTest::newRow("broken collection: add")
            << broken << args({QStringLiteral("add"), QStringLiteral("https://b.example/")})
            << "bookmarks.xml: it is not well-formed at line 1";
        QTest::newRow("broken collection: check")
            << broken << args({QStringLiteral("check")}) << "bookmarks.xml: it is not well-formed at line 1";
        QTest::newRow("check: no collection")
            << QByteArray() << args({QStringLiteral("check")}) << "Cannot read the collection";
        // The real cause, with the file.
        QTest::newRow("check: no collection, the cause")
            << QByteArray() << args({QStringLiteral("check")}) << "bookmarks.xml: No such file or directory";
        QTest::newRow("check: a folder") << QByteArray()
                                         << args({QStringLiteral("--file"), QStringLiteral("data"),
                                                  QStringLiteral("check")})
                                         << "data: it is a folder, not a file";
        QTest::newRow("list: a folder") << QByteArray()
                                        << args({QStringLiteral("--file"), QStringLiteral("data"),
                                                 QStringLiteral("list")})
                                        << "data: it is a folder, not a file";
        QTest::newRow("add: empty URL") << sound << args({QStringLiteral("add"), QString()})
                                        << "The URL to add is empty";
        const QByteArray opml = "<?xml version=\"1.0\"?>\n<opml><body/></opml>\n";
        QTest::newRow("not XBEL: tree") << opml << args({QStringLiteral("tree")})
                                        << "is no XBEL file (its root element is <opml>)";
        QTest::newRow("not XBEL: list") << opml << args({QStringLiteral("list")}) << "is no XBEL file";
        QTest::newRow("not XBEL: add") << opml << args({QStringLiteral("add"), QStringLiteral("https://b.example/")})
                                       << "is no XBEL file";
        QTest::newRow("add: cannot create")
            << sound
            << args({QStringLiteral("--file"), QStringLiteral("data/ovbookmarks/bookmarks.xml/new.xml"),
                     QStringLiteral("add"), QStringLiteral("https://b.example/")})
            << "Cannot create the collection data/ovbookmarks/bookmarks.xml/new.xml: "
               "data/ovbookmarks/bookmarks.xml is not a folder";
        QTest::newRow("remove: no collection")
            << QByteArray() << args({QStringLiteral("remove"), QStringLiteral("/0")}) << "There is no entry /0";
        QByteArray deep = "<xbel>";
        for (int i = 0; i < 1100; ++i)
            deep += "<folder>";
        QTest::newRow("check: too deep") << deep << args({QStringLiteral("check")}) << "nested deeper than 1000 levels";
        QTest::newRow("check: not xbel") << QByteArray("<opml/>") << args({QStringLiteral("check")})
                                         << "is no XBEL file";
    }

    // A reading command writes nothing, not even on a path that does not exist.
    void readingWritesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        const QString missing = QStringLiteral("new/folder/c.xml");
        QTest::newRow("list") << args({QStringLiteral("list")}) << QString();
        QTest::newRow("list, a new folder")
            << args({QStringLiteral("--file"), missing, QStringLiteral("list")}) << QString();
        QTest::newRow("tree, a new folder")
            << args({QStringLiteral("--file"), missing, QStringLiteral("tree")}) << QString();
        QTest::newRow("find, a new folder")
            << args({QStringLiteral("--file"), missing, QStringLiteral("find"), QStringLiteral("x")}) << QString();
    }

    void readingWritesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        const QMap<QString, QByteArray> before = snapshot(m_dir.path());
        const Result result = run(arguments);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, out);
        QCOMPARE(snapshot(m_dir.path()), before);
    }

    // Exit status 1, one message, and nothing on disk changed.
    void failures()
    {
        QFETCH(QByteArray, collectionContent);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);

        resetCollection(collectionContent.isEmpty() ? QByteArray() : collectionContent);
        const QMap<QString, QByteArray> before = snapshot(m_dir.path());
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(result.err.startsWith(QLatin1String("ovbookmarks: ")));
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(snapshot(m_dir.path()), before);
    }
};

QTEST_GUILESS_MAIN(tst_OvBookmarksCli)
#include "tst_ovbookmarkscli.moc"
