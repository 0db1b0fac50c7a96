// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovcliformat.h"
#include "testfiles.h"
#include "testhttpserver.h"
#include "testprogram.h"

#include <OvBookmarkGroup>
#include <OvBookmarkImporter>
#include <OvBookmarkManager>

#include <OvBookmarkGroup>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// The folder macro and the slash are string literals joined at compile time. The name may climb
// out of the folder: one failure row uses "../jennifer.xbel".
QString corpusFile(const char *name)
{
    return QStringLiteral(OV_CORPUS_DIR "/") + QLatin1String(name);
}

// A braced list cannot stand on the right of <<, so the data rows wrap theirs in this call. It
// also gives the value the exact type QStringList, which the column was declared with.
QStringList args(std::initializer_list<QString> list)
{
    return QStringList(list);
}

// A missing file, an unreadable one and a folder all give an empty array, the same as an empty
// file. Tests that must tell these apart check QFile::exists, or the keys of snapshot().
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names and contents of every file below @p dir, and its folders.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    // The paths are the keys, so comparing two maps shows files and folders that were added or
    // removed as well as changed bytes. A file rewritten with the same content compares equal;
    // dates are not part of the map.
    QMap<QString, QByteArray> files;
    // Folders are listed too, so a new empty folder counts as a change. Hidden entries are
    // included to catch leftovers whose names begin with a dot.
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder cannot be opened as a file, so its value is the empty array; only its path
        // matters.
        files.insert(path, readAll(path));
    }
    return files;
}

// What tree prints for the imported firefox.html, without ids. Addresses count the separator too:
// Mozilla Firefox is /3, Bookmarks Toolbar /4, Empty /4/1 and Other Bookmarks /5. In all there are
// 5 bookmarks, 4 folders and 1 separator, the numbers the import and check tests expect.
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

// A collection with one of each kind of entry the edits touch; its ids are
// single letters.
const QByteArray kEditable = "<xbel>"
                             "<bookmark href=\"https://a.example/\" id=\"a\"><title>A</title></bookmark>"
                             "<folder id=\"f\"><title>F</title>"
                             "<bookmark href=\"https://b.example/\" id=\"b\"><title>B</title><desc>old comment</desc>"
                             "<info><metadata owner=\"http://www.ovra.org\"><tags>t1,t2</tags><keyword>kb</keyword>"
                             "</metadata></info></bookmark>"
                             "<separator/>"
                             "<folder id=\"g\"><title>G</title></folder>"
                             "</folder>"
                             "<folder id=\"h\"><title>H</title></folder>"
                             "</xbel>";

// The entries have the addresses /0 for A, /1 for F, /1/0 for B, /1/1 for the separator, /1/2 for
// G and /2 for H. The edit and failure rows rely on them, so a change to kEditable has to be
// followed here and in those rows.
const QString kEditableTree = QStringLiteral("- A #a <https://a.example/>\n"
                                             "+ F #f\n"
                                             "  - B #b <https://b.example/> \"old comment\" [t1,t2] kw:kb\n"
                                             "  ---\n"
                                             "  + G #g\n"
                                             "+ H #h\n");

// The collection in @p path as the lines of kEditableTree: what the edits
// change, read from the file itself. A comment, tags or keyword shows when
// its element is there, also empty; ids other than the fixture's show as "#*".
QString describe(const QString &path)
{
    // A file that does not parse, or that is missing, gives a fixed text instead of a test failure
    // here; the caller's comparison then fails and shows that text beside the expected tree.
    QDomDocument doc;
    if (!doc.setContent(readAll(path)))
        return QStringLiteral("(not XML)");
    QString text;
    // The walk calls itself for nested folders, which is why it is a std::function captured by
    // reference and not a plain auto lambda. All levels append to the one text, so the lines come
    // out in document order.
    const std::function<void(const OvBookmarkGroup &, int)> folder = [&](const OvBookmarkGroup &group, int depth) {
        for (OvBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry)) {
            // Two spaces per level: an entry inside F, at depth 1, is indented by two.
            text += QString(2 * depth, QLatin1Char(' '));
            if (entry.isSeparator()) {
                text += QLatin1String("---\n");
                continue;
            }
            // Ids the program makes up cannot be predicted, so each id that is not one character
            // long becomes "*". An entry without an id shows the same way; this text cannot tell
            // the two apart.
            const QString id = entry.id().size() == 1 ? entry.id() : QStringLiteral("*");
            text += (entry.isGroup() ? QLatin1String("+ ") : QLatin1String("- ")) + entry.fullText()
                + QLatin1String(" #") + id;
            // The location is taken from the attribute as it is written in the file, so a change
            // in its escaping would show in the comparison.
            const QDomElement element = entry.internalElement();
            if (!entry.isGroup())
                text += QLatin1String(" <") + element.attribute(QStringLiteral("href")) + QLatin1Char('>');
            // The test is for the element, not its text: an emptied comment that left an empty
            // desc behind would print as a pair of quotes, and the row about removing values would
            // fail.
            if (!element.firstChildElement(QStringLiteral("desc")).isNull())
                text += QLatin1String(" \"") + entry.description() + QLatin1Char('"');
            // Tags and keyword are looked up in the block of this one owner. Where the node is
            // null, firstChildElement gives a null element too, so neither part is printed.
            const QDomNode block = entry.metaData(QStringLiteral("http://www.ovra.org"), false);
            if (!block.firstChildElement(QStringLiteral("tags")).isNull())
                text += QLatin1String(" [") + entry.metaDataItem(QStringLiteral("tags")) + QLatin1Char(']');
            if (!block.firstChildElement(QStringLiteral("keyword")).isNull())
                text += QLatin1String(" kw:") + entry.metaDataItem(QStringLiteral("keyword"));
            text += QLatin1Char('\n');
            // The folder's own line is already written, so its entries follow directly below it,
            // one level further in.
            if (entry.isGroup())
                folder(entry.toGroup(), depth + 1);
        }
    };
    // The root has no line of its own; its entries start at depth 0. The wrapper is put straight
    // on the parsed document, without a manager between the test and the file.
    folder(OvBookmarkGroup(doc.documentElement()), 0);
    return text;
}

// The value at @p path in @p value: object keys and array positions.
QJsonValue at(QJsonValue value, const QStringList &path)
{
    // An array takes the step as a number, an object as a key: "children", "0", "title" is the
    // title of the first child. A key or position that does not exist gives an undefined value,
    // and further steps keep it undefined. An empty path gives the value itself, which the edit
    // rows of jsonShape use.
    for (const QString &step : path)
        value = value.isArray() ? value.toArray().at(step.toInt()) : value.toObject().value(step);
    return value;
}

// Text that is no JSON gives a null document and so an empty object here. That still differs from
// an empty array, so a listing that printed nothing is not taken for an empty one.
QJsonValue parseJson(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The bookmarks below @p folder in document order, as the wrappers give them.
void bookmarksOf(const OvBookmarkGroup &folder, QList<OvBookmark> *bookmarks)
{
    // A folder is opened where it stands, before the entries after it, and is not listed itself.
    // Separators are left out, so a place in this list is not an address: addresses count folders
    // and separators.
    for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry)) {
        if (entry.isGroup())
            bookmarksOf(entry.toGroup(), bookmarks);
        else if (!entry.isSeparator())
            bookmarks->append(entry);
    }
}

// tree --json of @p folder from the wrappers' fields.
QJsonObject treeJson(const OvBookmarkGroup &folder)
{
    // The folder's own fields come first, then its entries. QJsonObject keeps its keys sorted, so
    // the order of the inserts does not affect the printed bytes.
    QJsonObject object = OvCliFormat::entryJson(folder);
    QJsonArray children;
    // Folders recurse and carry their own children; bookmarks and separators get no such key. An
    // empty folder still gets an empty array.
    for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry))
        children.append(entry.isGroup() ? QJsonValue(treeJson(entry.toGroup())) : OvCliFormat::entryJson(entry));
    object.insert(QStringLiteral("children"), children);
    return object;
}

// The folders and separators below @p folder, and how deep its folders go.
void countOf(const OvBookmarkGroup &folder, int level, int *folders, int *separators, int *depth)
{
    // The caller sets the counters to 0 and passes level 0 for the root. Each folder found is one
    // level deeper than the folder it lies in, and depth keeps the largest level seen: a folder
    // inside a top-level folder gives 2. Bookmarks and separators add no depth.
    for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry)) {
        if (entry.isSeparator()) {
            ++*separators;
        } else if (entry.isGroup()) {
            ++*folders;
            *depth = qMax(*depth, level + 1);
            countOf(entry.toGroup(), level + 1, folders, separators, depth);
        }
    }
}

// QJsonDocument takes only an array or an object at the top, so the value has to be put into a
// document by its kind. A plain string or number would come out as an empty object.
QByteArray indented(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
}

// Every field the JSON shape has, in the places the wrappers read them from:
// product and owner-less metadata blocks, icons, both kinds of dates.
const QByteArray kEveryField
    = "<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" id=\"r\"><title>Root</title>"
      "<folder id=\"t\" toolbar=\"yes\" added=\"2020-01-01T00:00:00Z\"><title>Toolbar</title><desc>bar</desc>"
      "<info><metadata owner=\"http://freedesktop.org\"><bookmark:icon name=\"folder\" href=\"https://f.example/i\"/>"
      "</metadata></info>"
      "<bookmark href=\"https://b.example/\" id=\"b\" added=\"2020-01-02T03:04:05Z\" modified=\"2022-01-01T00:00:00Z\" "
      "visited=\"2021-05-06T07:08:09Z\"><title>B\ntwo</title><desc>about b</desc><info>"
      "<metadata owner=\"http://freedesktop.org\"><bookmark:icon name=\"text-html\" href=\"https://b.example/i\"/>"
      "</metadata><metadata owner=\"http://www.ovra.org\"><tags> t1, ,t2 </tags><keyword>kb</keyword>"
      "<time_added>1500000000</time_added><time_visited>1700000000</time_visited></metadata></info></bookmark>"
      "<separator/><folder><title>Empty</title></folder></folder>"
      "<bookmark href=\"https://m%C3%BCnchen.example/\" added=\"not a date\"><title>M</title><info>"
      "<metadata><tags>old</tags><time_added>1600000000</time_added></metadata>"
      "<metadata><keyword>last</keyword><time_visited>x</time_visited></metadata></info></bookmark>"
      "<bookmark href=\"https://xn--bcher-kva.example/\"><title><![CDATA[B\xc3\xbc"
      "cher & more]]></title><info>"
      "<metadata owner=\"http://www.ovra.org\"><time_added>0</time_added><time_visited>1800000000</time_visited>"
      "</metadata></info></bookmark>"
      "<bookmark href=\"https://b.example/\" id=\"d\"><title>Dup</title><info><metadata "
      "owner=\"http://freedesktop.org\"><bookmark:icon href=\"https://only.example/i\"/></metadata></info></bookmark>"
      "<separator id=\"s\"/><folder><title>Deep</title><folder><title>Deeper</title>"
      "<bookmark href=\"https://b.example/\"><title>Third</title></bookmark></folder></folder>"
      "<bookmark href=\"\"><title></title></bookmark></xbel>";
} // namespace

// Runs ovbookmarks with a collection in a folder of its own and looks at its
// exit status, what it prints, and what it leaves on disk.
class tst_OvBookmarksCli : public QObject
{
    Q_OBJECT

    struct Result {
        // Stays at -1 when runWithStreams() gives up on the program, which no expected status in
        // these tests equals.
        int exitCode = -1;
        QString out;
        QString err;
    };

    // One folder for all tests of the class. init() empties only its data subfolder, so files that
    // a test puts directly in here, such as out.html or link.xml, are still there for the next
    // test or data row.
    QTemporaryDir m_dir;

    // This is the default collection of a program started with XDG_DATA_HOME set to the data
    // folder, as run() and environment() do; commands without --file work on it.
    QString collection() const { return m_dir.filePath(QStringLiteral("data/ovbookmarks/bookmarks.xml")); }

    // Runs the program once and waits for its end. The working folder is the test's own, so
    // relative names in the arguments, such as out.html, land in m_dir.
    Result run(const QStringList &arguments, const QString &idSeed = QString()) const
    {
        // The messages are compared in English; the default collection is in the test's folder.
        QProcessEnvironment env = OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8"));
        // Without this the program would work on the collection of the user who runs the tests.
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        // The seed is set only on request. Ids of new entries then repeat from run to run, which a
        // test that compares whole files needs.
        if (!idSeed.isEmpty())
            env.insert(QStringLiteral("OVBOOKMARKS_ID_SEED"), idSeed);
        const OvTest::ProgramResult ran
            = OvTest::runProgram(QStringLiteral(OV_CLI_BINARY), arguments, env, m_dir.path());
        return {ran.exitCode, QString::fromUtf8(ran.out), QString::fromUtf8(ran.err)};
    }

    // The environment of run() without a seed, for the tests that have to start the process
    // themselves because they feed its input or replace its terminal.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        return env;
    }

    // The same with @p input on standard input, and standard output into
    // @p outFile (truncated first, as a shell's ">" does) when one is given.
    Result runWithStreams(const QStringList &arguments, const QByteArray &input,
                          const QString &outFile = QString()) const
    {
        // This uses QProcess directly, as the input and the output file have to be set up around
        // the start.
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(m_dir.path());
        // With an output file the program's standard output goes there, and the out field of the
        // result stays empty.
        if (!outFile.isEmpty())
            process.setStandardOutputFile(outFile, QIODevice::Truncate);
        process.start(QStringLiteral(OV_CLI_BINARY), arguments);
        process.write(input);
        // Closing the channel after the write gives the program the end of its input. Without it,
        // a command that reads standard input to the end would wait until the timeout.
        process.closeWriteChannel();
        // A start that failed, a crash or a run over 30 seconds gives the default result, whose
        // status -1 makes the caller's comparison fail.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Puts the default collection into a known state. Any backup or kept copy next to it goes as
    // well, since the whole data folder is removed.
    void resetCollection(const QByteArray &content = QByteArray())
    {
        QDir(m_dir.filePath(QStringLiteral("data"))).removeRecursively();
        // The folder is made even when no file is written, so a snapshot taken afterwards already
        // contains it.
        QDir(m_dir.path()).mkpath(QStringLiteral("data/ovbookmarks"));
        // Null means no collection file; an empty array that is not null would write an empty
        // file. QVERIFY returns only from this function: a failed write marks the test as failed,
        // but the caller goes on.
        if (!content.isNull())
            QVERIFY(OvTest::writeFile(collection(), content));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each of its data rows, so they all
    // start without a collection file.
    void init() { resetCollection(); }

    // The reading commands walk a snapshot of the file: their tree is the
    // one the library's wrappers give of the same file, empty and nested
    // folders closed where they end.
    void readingCommandsShowTheDocumentsTree()
    {
        // The cases that are easy to get wrong: an empty folder first, inside another and last, a
        // title with a line break, a title of blanks only, and entries both with and without an
        // id.
        resetCollection("<xbel><title>Root</title><folder id=\"a\"><title>Empty</title></folder>"
                        "<folder id=\"b\" toolbar=\"yes\"><title>Outer</title><folder><title>Inner empty</title>"
                        "</folder><folder><title>Inner</title><bookmark href=\"http://x/\" id=\"c\"><title>X\ntwo"
                        "</title></bookmark><separator/></folder></folder><separator/>"
                        "<bookmark href=\"http://y/\"><title>  </title></bookmark><folder><title>Last</title>"
                        "<folder><title>Deep</title><folder><title>Deeper</title></folder></folder></folder></xbel>");
        // The expected values come from the library reading the same file, so the fixture is not
        // spelled out a second time by hand.
        OvBookmarkManager manager(collection());
        // What tree and tree --json must print, from the wrappers.
        QString expectedText;
        // A lambda declared with auto cannot name itself, so it gets itself as the last argument.
        // Each call returns the entry's JSON and, as a side effect, adds its line to expectedText.
        // Inside this test the name hides the function describe() above.
        const auto describe = [&](const OvBookmark &entry, int depth, const auto &self) -> QJsonObject {
            const QString indent(2 * depth, QLatin1Char(' '));
            const QString id = entry.id().isEmpty() ? QString() : QStringLiteral("  #") + entry.id();
            QJsonObject object{{QStringLiteral("address"), entry.address()}};
            if (!entry.id().isEmpty())
                object.insert(QStringLiteral("id"), entry.id());
            // A separator returns early with two fields and no id, to match what shape below keeps
            // of it.
            if (entry.isSeparator()) {
                expectedText += indent + QStringLiteral("---\n");
                return QJsonObject{{QStringLiteral("type"), QStringLiteral("separator")},
                                   {QStringLiteral("address"), entry.address()}};
            }
            object.insert(QStringLiteral("title"), entry.fullText());
            if (!entry.isGroup()) {
                expectedText += indent + QStringLiteral("- ") + entry.fullText() + QStringLiteral("  <")
                    + entry.internalElement().attribute(QStringLiteral("href")) + QLatin1Char('>') + id
                    + QLatin1Char('\n');
                object.insert(QStringLiteral("type"), QStringLiteral("bookmark"));
                object.insert(QStringLiteral("url"), entry.internalElement().attribute(QStringLiteral("href")));
                return object;
            }
            // The folder's line is added before its children are visited, so the text comes out
            // from parent to child, as the tree prints it.
            expectedText += indent + QStringLiteral("+ ") + entry.fullText() + id + QLatin1Char('\n');
            object.insert(QStringLiteral("type"), QStringLiteral("folder"));
            object.insert(QStringLiteral("toolbar"), entry.toGroup().isToolbarGroup());
            QJsonArray children;
            for (OvBookmark child = entry.toGroup().first(); !child.isNull(); child = entry.toGroup().next(child))
                children.append(self(child, depth + 1, self));
            object.insert(QStringLiteral("children"), children);
            return object;
        };
        QJsonArray top;
        // The root's children are walked from here at depth 0, as the root is no line of the text.
        for (OvBookmark child = manager.root().first(); !child.isNull(); child = manager.root().next(child))
            top.append(describe(child, 0, describe));
        // The root is written out by hand because it differs from other folders here: its address
        // is empty, and it has neither id nor toolbar field.
        const QJsonObject expectedJson{{QStringLiteral("type"), QStringLiteral("folder")},
                                       {QStringLiteral("address"), QString()},
                                       {QStringLiteral("title"), manager.root().fullText()},
                                       {QStringLiteral("children"), top}};

        // The fields the tree's shape is made of; the JSON has more.
        const auto shape = [](const QJsonObject &object, const auto &self) -> QJsonObject {
            const QString type = object.value(QStringLiteral("type")).toString();
            // Starts from the two keys that each kind has and adds those that the kind compares.
            QStringList keys{QStringLiteral("type"), QStringLiteral("address")};
            if (type != QLatin1String("separator"))
                keys << QStringLiteral("id") << QStringLiteral("title");
            if (type == QLatin1String("bookmark"))
                keys << QStringLiteral("url");
            // Only the root has an empty address, and the expected root has no toolbar field.
            if (type == QLatin1String("folder") && !object.value(QStringLiteral("address")).toString().isEmpty())
                keys << QStringLiteral("toolbar");
            QJsonObject kept;
            for (const QString &key : std::as_const(keys)) {
                // A null field is dropped, as the expected object has no key at all for an entry
                // without an id.
                if (!object.value(key).isNull() && !object.value(key).isUndefined())
                    kept.insert(key, object.value(key));
            }
            // The children are cut down the same way, so the comparison covers all levels.
            if (object.contains(QStringLiteral("children"))) {
                QJsonArray children;
                for (const QJsonValue &child : object.value(QStringLiteral("children")).toArray())
                    children.append(self(child.toObject(), self));
                kept.insert(QStringLiteral("children"), children);
            }
            // The expected root is built without an id, so one that the program printed is taken
            // out again.
            if (object.value(QStringLiteral("address")).toString().isEmpty())
                kept.remove(QStringLiteral("id"));
            return kept;
        };
        Result result = run({QStringLiteral("tree"), QStringLiteral("--json")});
        QCOMPARE(result.exitCode, 0);
        // The objects are compared, not the text, so spacing and key order play no part here. The
        // bytes are the subject of readingCommandsPrintTheWrappersFields.
        QCOMPARE(shape(QJsonDocument::fromJson(result.out.toUtf8()).object(), shape), expectedJson);
        result = run({QStringLiteral("tree"), QStringLiteral("--ids")});
        QCOMPARE(result.exitCode, 0);
        // The text is compared as it is, including the line break at its end.
        QCOMPARE(result.out, expectedText);
    }

    // The reading commands print from a snapshot of the file; what they
    // print is what the wrappers' fields of the same entries give, byte for
    // byte, on the collections of the tests and one with every field.
    void readingCommandsPrintTheWrappersFields_data()
    {
        // The rows hold whole collections, read when the table is built.
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("every field") << kEveryField;
        for (const QString &path : {QStringLiteral(OV_TEST_DATA_DIR "/jennifer.xbel"),
                                    QStringLiteral(OV_TEST_DATA_DIR "/xml/stable-order.xbel")})
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << readAll(path);
    }

    void readingCommandsPrintTheWrappersFields()
    {
        QFETCH(QByteArray, contents);
        // readAll() gives an empty array for a missing test file. Stopping here keeps such a row
        // from being tested as a collection without entries.
        QVERIFY(!contents.isEmpty());
        resetCollection(contents);
        OvBookmarkManager manager(collection());
        // If the library could not load the file, the expected output below would be built from an
        // empty tree.
        QVERIFY(manager.loadErrorString().isEmpty());
        QList<OvBookmark> bookmarks;
        // The bookmarks are gathered once, in document order, and all the expected listings below
        // are built from this list.
        bookmarksOf(manager.root(), &bookmarks);
        QVERIFY(!bookmarks.isEmpty());

        QJsonArray list;
        QJsonArray found;
        QByteArray listText;
        // The hash has no useful order, so urls remembers each location when it is first met; the
        // duplicates are later listed in that order.
        QHash<QString, QJsonArray> byUrl;
        QStringList urls;
        // A single common letter, so that find has something to print on these collections.
        const QStringList words{QStringLiteral("e")};
        for (const OvBookmark &bookmark : std::as_const(bookmarks)) {
            // One object serves three outputs: the list, the matches of find and the duplicates of
            // check. They have to show the same fields for the same entry.
            const QJsonObject entry = OvCliFormat::entryJson(bookmark);
            list.append(entry);
            if (OvCliFormat::matchesAll(bookmark, words))
                found.append(entry);
            // With --ids a line has four columns with tabs between them: address, id, title and
            // location. The id column is there also when it is empty.
            listText += (bookmark.address() + QLatin1Char('\t') + OvCliFormat::idColumn(bookmark) + QLatin1Char('\t')
                         + bookmark.fullText() + QLatin1Char('\t') + OvCliFormat::hrefOf(bookmark) + QLatin1Char('\n'))
                            .toUtf8();
            const QString url = OvCliFormat::hrefOf(bookmark);
            // Remembered only before the first entry is stored under it, so each location appears
            // once.
            if (!byUrl.contains(url))
                urls.append(url);
            byUrl[url].append(entry);
        }
        int folders = 0;
        int separators = 0;
        int depth = 0;
        // The root itself is not counted, and its direct folders are at level 1.
        countOf(manager.root(), 0, &folders, &separators, &depth);
        QJsonArray duplicates;
        for (const QString &url : std::as_const(urls)) {
            const QJsonArray entries = byUrl.value(url);
            if (entries.size() > 1)
                duplicates.append(QJsonObject{{QStringLiteral("url"), url},
                                              {QStringLiteral("count"), entries.size()},
                                              {QStringLiteral("entries"), entries}});
        }
        const QJsonObject check{{QStringLiteral("bookmarks"), bookmarks.size()},
                                {QStringLiteral("folders"), folders},
                                {QStringLiteral("separators"), separators},
                                {QStringLiteral("depth"), depth},
                                {QStringLiteral("duplicates"), duplicates}};

        // Each command is paired with the exact bytes that it must print. The JSON is indented and
        // the list is plain text with tabs.
        const QList<std::pair<QStringList, QByteArray>> expected{
            {{QStringLiteral("list"), QStringLiteral("--json")}, indented(list)},
            {{QStringLiteral("list"), QStringLiteral("--ids")}, listText},
            {{QStringLiteral("tree"), QStringLiteral("--json")}, indented(treeJson(manager.root()))},
            {{QStringLiteral("find"), QStringLiteral("e"), QStringLiteral("--json")}, indented(found)},
            {{QStringLiteral("check"), QStringLiteral("--json")}, indented(check)},
        };
        for (const auto &[arguments, out] : expected) {
            const Result result = run(arguments);
            QCOMPARE(result.err, QString());
            // find alone reports by its status whether something matched: 1 when the expected list
            // is empty. The other commands end with 0 in either case.
            QCOMPARE(result.exitCode, arguments.first() == QLatin1String("find") && found.isEmpty() ? 1 : 0);
            // Compared as bytes, so indentation, escapes and the order of entries count as well.
            QCOMPARE(result.out.toUtf8(), out);
        }
    }

    // Entries named by id stay the same entries whatever is edited before
    // them; another program's file shows no ids until a command writes it.
    void ids()
    {
        // No entry has an id, as in a file that another program wrote.
        resetCollection("<xbel><bookmark href=\"http://a/\"><title>A</title></bookmark>"
                        "<folder><title>F</title><bookmark href=\"http://b/\"><title>B</title></bookmark></folder>"
                        "</xbel>");
        Result result = run({QStringLiteral("list"), QStringLiteral("--ids")});
        QCOMPARE(result.exitCode, 0);
        // Two tabs in a row are the empty id column; reading alone does not give the entries an
        // id.
        QCOMPARE(result.out, QStringLiteral("/0\t\tA\thttp://a/\n/1/0\t\tB\thttp://b/\n"));
        result = run({QStringLiteral("list"), QStringLiteral("--json")});
        QVERIFY(
            QJsonDocument::fromJson(result.out.toUtf8()).array().at(0).toObject().value(QStringLiteral("id")).isNull());

        // The folder is named by its title. With --ids, add prints the new address, a tab and the
        // id.
        result = run({QStringLiteral("add"), QStringLiteral("http://c/"), QStringLiteral("--folder"),
                      QStringLiteral("F"), QStringLiteral("--ids")});
        QCOMPARE(result.exitCode, 0);
        const QStringList added = result.out.trimmed().split(QLatin1Char('\t'));
        QCOMPARE(added.size(), 2);
        // F is /1 and already holds B at /1/0, so the new bookmark is the second entry in it.
        QCOMPARE(added.at(0), QStringLiteral("/1/1"));
        const QString cId = added.at(1);
        // The text form of an id begins with "#", with at least one character after it.
        QVERIFY(cId.startsWith(QLatin1Char('#')) && cId.size() > 1);

        // The write gave every entry an id, and --json always shows it.
        result = run({QStringLiteral("tree"), QStringLiteral("--json")});
        const QJsonObject tree = QJsonDocument::fromJson(result.out.toUtf8()).object();
        const QJsonArray top = tree.value(QStringLiteral("children")).toArray();
        // These ids are read from the file that add has just written. They are kept to name the
        // entries after their addresses have moved.
        const QString folderId = top.at(1).toObject().value(QStringLiteral("id")).toString();
        const QString bId = top.at(1)
                                .toObject()
                                .value(QStringLiteral("children"))
                                .toArray()
                                .at(0)
                                .toObject()
                                .value(QStringLiteral("id"))
                                .toString();
        // The folder and its bookmark must not share an id, or naming one could reach the other.
        QVERIFY(!folderId.isEmpty() && !bId.isEmpty() && bId != folderId);
        // In JSON the id has no "#"; with the sign added it is the one that add printed.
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
        // The location stands twice because a bookmark added without a title gets its URL as the
        // title.
        QCOMPARE(result.out, QStringLiteral("/0/1\t%1\thttp://c/\thttp://c/\n").arg(cId));
        // An id works as the folder too. F holds B and c by now, so d becomes its third entry,
        // /0/2.
        QCOMPARE(run({QStringLiteral("add"), QStringLiteral("http://d/"), QStringLiteral("--folder"),
                      QLatin1Char('#') + folderId})
                     .out,
                 QStringLiteral("/0/2\n"));
        // B was first in the folder, so c and d each move up by one place.
        QCOMPARE(run({QStringLiteral("remove"), QLatin1Char('#') + bId}).exitCode, 0);
        result = run({QStringLiteral("list")});
        QCOMPARE(result.out, QStringLiteral("/0/0\thttp://c/\thttp://c/\n/0/1\thttp://d/\thttp://d/\n"));
        // The same id a second time has to fail. If it were resolved by position, another entry
        // would be removed.
        result = run({QStringLiteral("remove"), QLatin1Char('#') + bId});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("There is no entry #") + bId), qPrintable(result.err));
    }

    // QDom keeps attributes in a hash seeded per process: two processes
    // saving the same collection must still write the same bytes.
    void sameBytesInEveryProcess()
    {
        // Twenty bookmarks with seven attributes each, written out of the order that the program
        // saves them in. With so many, two differing hash orders would hardly give the same bytes
        // by chance.
        QByteArray xbel = "<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">";
        // i % 9 + 1 keeps the day between 1 and 9, so one digit after the 0 makes a valid date.
        // Bookmark 3 gets 2020-01-04, which the check below looks for.
        for (int i = 0; i < 20; ++i)
            xbel += "<bookmark visited=\"2020-01-0" + QByteArray::number(i % 9 + 1)
                + "T00:00:00Z\" zeta=\"z\" href=\"http://x/" + QByteArray::number(i)
                + "\" alpha=\"a\" modified=\"2020-01-01T00:00:00Z\" added=\"2019-01-01T00:00:00Z\" "
                  "bookmark:extra=\"e\" id=\"n"
                + QByteArray::number(i) + "\"><title>T</title></bookmark>";
        xbel += "</xbel>";
        QList<QByteArray> written;
        for (int process = 0; process < 2; ++process) {
            // Each round starts again from the same bytes, so only the process differs.
            resetCollection(xbel);
            // The new bookmark needs an id, and with the same seed both processes give it the same
            // one. Without the seed the files could differ in that id alone.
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
        // The fixture fills /0 to /19, so the added bookmark is /20. Taking it out and adding it
        // again with the same seed has to lead back to the same bytes, after two more rounds of
        // loading and saving.
        QCOMPARE(run({QStringLiteral("remove"), QStringLiteral("/20")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("add"), QStringLiteral("http://new/")}, QStringLiteral("7")).exitCode, 0);
        QCOMPARE(readAll(collection()), again);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // A plain string literal after << is stored as a QString, so the rows can give the reason
        // without a wrapper.
        QTest::addColumn<QString>("reason");
        // An empty list starts the program without any argument.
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
        QTest::newRow("find without text") << args({QStringLiteral("find")}) << "find takes one or more words";
        QTest::newRow("import without file") << args({QStringLiteral("import")}) << "import takes one file";
        QTest::newRow("export, unknown format") << args(
            {QStringLiteral("export"), QStringLiteral("out.x"), QStringLiteral("--format"), QStringLiteral("opml")})
                                                << "Unknown format opml";
        QTest::newRow("check with an argument")
            << args({QStringLiteral("check"), QStringLiteral("x")}) << "check takes no arguments";
        QTest::newRow("check-links with an argument")
            << args({QStringLiteral("check-links"), QStringLiteral("x")}) << "Wrong arguments for check-links";
        // The value is there but is no number, which is reported in the same way as a stray
        // argument.
        QTest::newRow("check-links, jobs not a number")
            << args({QStringLiteral("check-links"), QStringLiteral("--jobs"), QStringLiteral("many")})
            << "Wrong arguments for check-links";
        QTest::newRow("icons without --fetch") << args({QStringLiteral("icons")}) << "Wrong arguments for icons";
        QTest::newRow("move without --to")
            << args({QStringLiteral("move"), QStringLiteral("#a")}) << "move takes one entry and --to FOLDER";
        // The -1 has to be read as the value of --position, although it begins with a dash;
        // otherwise the reason would be an unknown option.
        QTest::newRow("move, a negative position")
            << args({QStringLiteral("move"), QStringLiteral("#a"), QStringLiteral("--to"), QStringLiteral("F"),
                     QStringLiteral("--position"), QStringLiteral("-1")})
            << "--position takes a number from 0 up";
        // The other way to write a value, joined to its option by "=".
        QTest::newRow("move, a position that is no number") << args(
            {QStringLiteral("move"), QStringLiteral("#a"), QStringLiteral("--to=F"), QStringLiteral("--position=last")})
                                                            << "--position takes a number from 0 up";
        QTest::newRow("edit without a change")
            << args({QStringLiteral("edit"), QStringLiteral("#a")}) << "edit needs at least one of";
        QTest::newRow("edit, unknown option")
            << args({QStringLiteral("edit"), QStringLiteral("#a"), QStringLiteral("--colour"), QStringLiteral("red")})
            << "Unknown option --colour";
        QTest::newRow("mkdir without a path")
            << args({QStringLiteral("mkdir")}) << "mkdir takes one path of folder titles";
        // "/" names the root and leaves no title to make a folder from.
        QTest::newRow("mkdir of the root")
            << args({QStringLiteral("mkdir"), QStringLiteral("/")}) << "mkdir takes one path of folder titles";
        QTest::newRow("tag without tags")
            << args({QStringLiteral("tag"), QStringLiteral("#a")}) << "tag takes one entry and its tags";
        // Blanks and empty parts between commas are no tags, so nothing is left of this argument.
        QTest::newRow("tag, only commas") << args({QStringLiteral("tag"), QStringLiteral("#a"), QStringLiteral(", ,")})
                                          << "tag takes one entry and its tags";
        // The option is known to other commands but has no meaning for this one, and the message
        // says why instead of calling it unknown.
        QTest::newRow("remove --json") << args(
            {QStringLiteral("remove"), QStringLiteral("#a"), QStringLiteral("--json")})
                                       << "remove prints no entries, so it takes no --json";
        // The URL is an argument of its own for add, while edit takes it through --url.
        QTest::newRow("add --url") << args(
            {QStringLiteral("add"), QStringLiteral("--url"), QStringLiteral("https://x.example/")})
                                   << "add takes its URL without --url";
        QTest::newRow("find, unknown option")
            << args({QStringLiteral("find"), QStringLiteral("x"), QStringLiteral("--all")}) << "Unknown option --all";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        // Taken before the run; a command refused for its form must not leave even a new folder
        // behind.
        const QMap<QString, QByteArray> before = snapshot(m_dir.path());
        const Result result = run(arguments);
        // Status 2 is for wrong usage; a command that was understood but could not be carried out
        // ends with 1 in failures(). The rows run without a collection, so an argument such as #a
        // is refused before anything is looked up.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(reason), qPrintable(result.err));
        // The usage text goes to standard error together with the reason, and standard output
        // stays empty for programs that read it.
        QVERIFY(result.err.contains(QLatin1String("Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]")));
        QVERIFY(result.out.isEmpty());
        QCOMPARE(snapshot(m_dir.path()), before);
    }

    void help()
    {
        // Asking for help is no error: status 0, and the text is on standard output.
        const Result result = run({QStringLiteral("--help")});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.startsWith(QLatin1String("Usage: ovbookmarks")));
        // The blanks on both sides make each name match as a whole. Without the one behind it,
        // "check" would be found in the line for check-links.
        for (const char *command : {"list", "tree", "add", "edit", "move", "mkdir", "tag", "remove", "find", "import",
                                    "export", "check", "check-links", "icons"})
            QVERIFY2(result.out.contains(QLatin1String("  ") + QLatin1String(command) + QLatin1Char(' ')), command);
        // Scripts depend on find's status.
        QVERIFY(result.out.contains(QLatin1String(
            "find, as grep: 0 when a bookmark\nmatched, 1 when none did, 2 on usage errors and failures")));
    }

    void version()
    {
        // The macro is a string literal, joined with the name and the line break at compile time,
        // so the output must be this one line and nothing else.
        const Result result = run({QStringLiteral("--version")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("ovbookmarks " OV_PROJECT_VERSION "\n"));
    }

    // check-links against a server in this process (so the program runs
    // while the event loop serves), then icons --fetch for what it lacks.
    void checkLinksAndFetchIcons()
    {
        // The server answers from this process, so this process has to run its event loop while
        // the program makes its requests.
        OvTest::HttpServer server;
        QVERIFY(server.isListening());
        const QByteArray base = server.url(QString()).toLatin1();
        // One bookmark for each result the test expects: a page that is there, one that is
        // missing, one that has moved, and a javascript: address, which is not requested.
        resetCollection("<xbel><bookmark href=\"" + base + "/page.html\"><title>ok</title></bookmark><bookmark href=\""
                        + base + "/missing\"><title>gone</title></bookmark><bookmark href=\"" + base
                        + "/moved1\"><title>old</title></bookmark><bookmark href=\"javascript:x()\"><title>js</title>"
                          "</bookmark></xbel>");
        const auto runServed = [this](const QStringList &arguments) {
            QProcess process;
            QProcessEnvironment env = OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
            // The icon cache goes into the test's folder as well, where its files are counted at
            // the end.
            env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
            process.setProcessEnvironment(env);
            // The spy's wait() runs the event loop, so the server can answer in the meantime.
            // QProcess::waitForFinished would block it, and the program would wait for replies
            // that never come. The spy is made before the start so that the signal is not missed.
            QSignalSpy done(&process, &QProcess::finished);
            process.start(QStringLiteral(OV_CLI_BINARY), arguments);
            if (!done.wait(20000))
                process.kill();
            return Result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                          QString::fromUtf8(process.readAllStandardOutput()),
                          QString::fromUtf8(process.readAllStandardError())};
        };

        Result result = runServed({QStringLiteral("check-links")});
        QCOMPARE(result.exitCode, 0);
        // No progress line: stderr is no terminal here.
        QCOMPARE(result.err, QString());
        // The four counts that are not 0 add up to the four bookmarks. Only dead and moved ones
        // get a line of their own, the dead one first although both are listed in document order
        // otherwise.
        QCOMPARE(result.out,
                 QStringLiteral("ok: 1, moved: 1, redirected: 0, dead: 1, could not verify: 0, skipped: 1\n"
                                "dead: %1/missing (HTTP 404)\n"
                                "moved: %1/moved1 -> %1/ok\n")
                     .arg(QString::fromLatin1(base)));
        // Kept in the collection.
        QVERIFY(readAll(collection()).contains("<link_status>dead</link_status>"));

        // A second check of the same collection, now with its options and as JSON.
        result = runServed({QStringLiteral("check-links"), QStringLiteral("--json"), QStringLiteral("--jobs"),
                            QStringLiteral("2"), QStringLiteral("--timeout"), QStringLiteral("5")});
        QCOMPARE(result.exitCode, 0);
        const QJsonArray list = QJsonDocument::fromJson(result.out.toUtf8()).array();
        // Unlike the text, the JSON has an object for each of the four bookmarks, also the good
        // and the skipped one. They keep the document's order, so the moved one is at position 2.
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(2).toObject().value(QLatin1String("status")).toString(), QStringLiteral("moved"));
        QCOMPARE(list.at(2).toObject().value(QLatin1String("final_url")).toString(), QString::fromLatin1(base + "/ok"));

        // The check fetched the HTML page's icon already; of the other two, the
        // moved one's new page has /favicon.ico.
        result = runServed({QStringLiteral("icons"), QStringLiteral("--fetch")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("icons fetched: 1, not found: 1\n"));
        // One image was stored by the check and one by this command, which makes two files.
        QCOMPARE(QDir(m_dir.filePath(QStringLiteral("cache/ovbookmarks/icons/images"))).entryList(QDir::Files).size(),
                 2);
    }

    // A command-line program cannot draw an SVG (text needs a GUI's fonts):
    // such an icon stays in the collection instead of ending the import.
    void importSvgIconWithoutGui()
    {
        // The text element is what matters here: drawing it needs fonts.
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><text x='1' y='12'>A"
                               "</text></svg>";
        const QString html = m_dir.filePath(QStringLiteral("svg.html"));
        // The icon is put into the page as a data URL in base64, the form in which exported
        // bookmark files carry their icons.
        QVERIFY(OvTest::writeFile(html,
                                  "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"https://svg.example/\" "
                                  "ICON=\"data:image/svg+xml;base64,"
                                      + svg.toBase64() + "\">S</A>\n</DL>\n"));
        const Result result = run({QStringLiteral("import"), html});
        // Leaving the icon undrawn is no problem worth a message, so standard error stays empty.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(readAll(collection()).contains("<icon_data>data:image/svg+xml;base64,"));
    }

    // A session of commands on the default collection, created by the first one.
    void commands()
    {
        // The steps build on each other: each one finds the collection as the step before left it,
        // and the addresses below hold only in this order.
        Result result = run({QStringLiteral("import"), corpusFile("firefox.html")});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("imported bookmarks: 5, folders: 4, separators: 1\n"));
        // init() left no file, so the import has created it.
        QVERIFY(QFile::exists(collection()));

        result = run({QStringLiteral("tree")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, kFirefoxTree);

        result = run({QStringLiteral("list")});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The list has bookmarks only, without the folders and the separator.
        QCOMPARE(lines.size(), 5);
        // The third bookmark has the address /3/0: it is in the fourth top-level entry, and the
        // separator at /2 counts as an entry.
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
        // Two bookmarks, the separator and three folders. The positions in this array are the
        // first numbers of the addresses.
        QCOMPARE(top.size(), 6);
        QCOMPARE(top.at(2).toObject().value(QLatin1String("type")).toString(), QStringLiteral("separator"));
        const QJsonObject toolbar = top.at(4).toObject();
        QCOMPARE(toolbar.value(QLatin1String("title")).toString(), QStringLiteral("Bookmarks Toolbar"));
        // The import keeps the mark of the browser's toolbar folder, not only its title.
        QVERIFY(toolbar.value(QLatin1String("toolbar")).toBool());
        QCOMPARE(toolbar.value(QLatin1String("children"))
                     .toArray()
                     .at(1)
                     .toObject()
                     .value(QLatin1String("title"))
                     .toString(),
                 QStringLiteral("Empty"));

        // Written in capitals to show that case does not matter.
        result = run({QStringLiteral("find"), QStringLiteral("HELP")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("/3/0\tGet Help\thttps://support.mozilla.org/en-US/products/firefox\n"));

        // By path of titles and by address.
        result = run({QStringLiteral("add"), QStringLiteral("https://new.example/"), QStringLiteral("--title"),
                      QStringLiteral("New"), QStringLiteral("--folder"), QStringLiteral("Bookmarks Toolbar/Empty")});
        QCOMPARE(result.exitCode, 0);
        // Bookmarks Toolbar is /4 and Empty its second entry, so the first bookmark in there is
        // /4/1/0.
        QCOMPARE(result.out, QStringLiteral("/4/1/0\n"));
        // The same folder by its address, with the value joined to the option. The new bookmark
        // goes behind the first one.
        result
            = run({QStringLiteral("add"), QStringLiteral("https://second.example/"), QStringLiteral("--folder=/4/1")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("/4/1/1\n"));
        // The word is found in the location for the first two and in title and location for the
        // last. The matches come in document order.
        result = run({QStringLiteral("find"), QStringLiteral("EXAMPLE")});
        QCOMPARE(result.out,
                 QStringLiteral("/4/1/0\tNew\thttps://new.example/\n"
                                "/4/1/1\thttps://second.example/\thttps://second.example/\n"
                                "/5/0\tExample\thttps://example.org/\n"));

        // The same address is removed twice on purpose: after the first removal the second
        // bookmark has moved from /4/1/1 to /4/1/0.
        result = run({QStringLiteral("remove"), QStringLiteral("/4/1/0")});
        QCOMPARE(result.exitCode, 0);
        result = run({QStringLiteral("remove"), QStringLiteral("/4/1/0")});
        QCOMPARE(result.exitCode, 0);
        // Both added bookmarks are gone and the folder Empty is still there, though it has no
        // entries again.
        QCOMPARE(run({QStringLiteral("tree")}).out, kFirefoxTree);

        result = run({QStringLiteral("check")});
        QCOMPARE(result.exitCode, 0);
        // The depth is 2 because of Empty inside Bookmarks Toolbar. The folders are 4, so the root
        // does not count.
        QCOMPARE(result.out,
                 QStringLiteral("bookmarks: 5, folders: 4, separators: 1, folder depth: 2, duplicated URLs: 0\n"));

        // Out and back in: the same tree in a second collection.
        result = run({QStringLiteral("export"), QStringLiteral("out.html")});
        QCOMPARE(result.exitCode, 0);
        const QString second = m_dir.filePath(QStringLiteral("second.xml"));
        // --file stands before the command. The second collection does not exist yet, so the
        // import creates it.
        result = run(
            {QStringLiteral("--file"), second, QStringLiteral("import"), m_dir.filePath(QStringLiteral("out.html"))});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(run({QStringLiteral("--file"), second, QStringLiteral("tree")}).out, kFirefoxTree);

        // Exports one folder instead of the whole collection. The importer of the library then
        // reads the file back as an independent check.
        result = run({QStringLiteral("export"), QStringLiteral("Bookmarks"), QStringLiteral("--format"),
                      QStringLiteral("chromium"), QStringLiteral("--folder"), QStringLiteral("/3")});
        QCOMPARE(result.exitCode, 0);
        OvBookmarkImporter importer;
        QVERIFY(importer.readFile(m_dir.filePath(QStringLiteral("Bookmarks"))));
        QCOMPARE(importer.format(), OvBookmarkImporter::ChromiumJson);
        // This format carries a checksum of its contents, so a file whose tree is right could
        // still fail here.
        QVERIFY(importer.checksumMatches());
        // Only Get Help is in /3, so nothing from outside the folder was exported.
        QCOMPARE(importer.bookmarkCount(), 1);
    }

    void duplicates()
    {
        resetCollection(
            "<xbel><bookmark href=\"https://a.example/\"><title>a</title></bookmark><folder><title>f</title>"
            "<bookmark href=\"https://a.example/\"><title>again</title></bookmark><separator/></folder></xbel>");
        // The same location is once at the top and once in a folder; the titles differ, as only
        // the location decides. Both count as bookmarks but give one duplicated URL, with its
        // number of uses.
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

        // A collection without faults, in which the folder F is /0 and the bookmark A is /1. The
        // rows that use it fail because of their arguments.
        const QByteArray sound = "<?xml version=\"1.0\"?>\n<xbel><folder><title>F</title></folder>"
                                 "<bookmark href=\"https://a.example/\"><title>A</title></bookmark></xbel>\n";
        const QString html = corpusFile("chromium.html");
        // A collection of this program's own kind is no browser's file, so import does not take
        // it.
        QTest::newRow("import: unknown format")
            << sound << args({QStringLiteral("import"), corpusFile("../jennifer.xbel")})
            << "no browser bookmarks file of a known format";
        QTest::newRow("import: missing file")
            << sound << args({QStringLiteral("import"), QStringLiteral("missing.html")}) << "Cannot open";
        QTest::newRow("import: nothing in the file")
            << sound << args({QStringLiteral("import"), corpusFile("empty.html")}) << "nothing to import";
        // The same file as in the row above, but without a collection: a failed import must not
        // leave a new, empty one behind.
        QTest::newRow("import into a new collection: nothing in the file")
            << QByteArray() << args({QStringLiteral("import"), corpusFile("empty.html")}) << "nothing to import";
        QTest::newRow("import: no such folder")
            << sound << args({QStringLiteral("import"), html, QStringLiteral("--into"), QStringLiteral("/7")})
            << "There is no folder /7";
        // /1 exists but is the bookmark A, so the message differs from the one for an address that
        // does not exist.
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
        // The folder for the output is not created; the export fails instead.
        QTest::newRow("export: cannot write")
            << sound << args({QStringLiteral("export"), QStringLiteral("missing/out.html")}) << "Cannot write";
        // An export over the collection or its backup would destroy what it is made from, so both
        // names are refused. The paths are relative to the test's folder, while the program finds
        // its collection through the environment.
        QTest::newRow("export: onto the collection")
            << sound << args({QStringLiteral("export"), QStringLiteral("data/ovbookmarks/bookmarks.xml")})
            << "it is the collection's own file";
        QTest::newRow("export: onto the collection's backup")
            << sound << args({QStringLiteral("export"), QStringLiteral("data/ovbookmarks/bookmarks.xml.bak")})
            << "it is the backup of the collection";
        // The folder is never closed, so the parser stops on the one line there is.
        const QByteArray broken = "<xbel><folder><title>F</title></xbel>";
        QTest::newRow("broken collection: list")
            << broken << args({QStringLiteral("list")}) << "bookmarks.xml: it is not well-formed at line 1";
        // A writing command has to stop as well: saving over a file that could not be read would
        // lose its contents.
        QTest::newRow("broken collection: add")
            << broken << args({QStringLiteral("add"), QStringLiteral("https://b.example/")})
            << "bookmarks.xml: it is not well-formed at line 1";
        QTest::newRow("broken collection: check")
            << broken << args({QStringLiteral("check")}) << "bookmarks.xml: it is not well-formed at line 1";
        // check needs a file to look at. list, in contrast, takes a missing one as empty and ends
        // with 0, as readingWritesNothing_data expects.
        QTest::newRow("check: no collection")
            << QByteArray() << args({QStringLiteral("check")}) << "Cannot read the collection";
        // The real cause, with the file.
        QTest::newRow("check: no collection, the cause")
            << QByteArray() << args({QStringLiteral("check")}) << "bookmarks.xml: No such file or directory";
        // data is the folder that resetCollection() has just made in the working folder, so the
        // path exists but is no file.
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
        // Well-formed XML with another root, so the parser is content and the name of the root
        // element has to be checked.
        const QByteArray opml = "<?xml version=\"1.0\"?>\n<opml><body/></opml>\n";
        QTest::newRow("not XBEL: tree") << opml << args({QStringLiteral("tree")})
                                        << "is no XBEL file (its root element is <opml>)";
        QTest::newRow("not XBEL: list") << opml << args({QStringLiteral("list")}) << "is no XBEL file";
        QTest::newRow("not XBEL: add") << opml << args({QStringLiteral("add"), QStringLiteral("https://b.example/")})
                                       << "is no XBEL file";
        // The parent of the new file is itself a file, so no folder can be made there. The message
        // names the part of the path that stands in the way.
        QTest::newRow("add: cannot create")
            << sound
            << args({QStringLiteral("--file"), QStringLiteral("data/ovbookmarks/bookmarks.xml/new.xml"),
                     QStringLiteral("add"), QStringLiteral("https://b.example/")})
            << "Cannot create the collection data/ovbookmarks/bookmarks.xml/new.xml: "
               "data/ovbookmarks/bookmarks.xml is not a folder";
        // A missing collection is taken as an empty one, so the message is about the entry.
        QTest::newRow("remove: no collection")
            << QByteArray() << args({QStringLiteral("remove"), QStringLiteral("/0")}) << "There is no entry /0";
        QTest::newRow("edit: no such entry")
            << kEditable << args({QStringLiteral("edit"), QStringLiteral("#zz"), QStringLiteral("--title=x")})
            << "There is no entry #zz";
        QTest::newRow("edit: the URL of a folder")
            << kEditable
            << args({QStringLiteral("edit"), QStringLiteral("F"), QStringLiteral("--url"),
                     QStringLiteral("https://x.example/")})
            << "F is a folder: it has only a title and a comment";
        // The title alone would be allowed for a folder. As the tags are not, the whole edit is
        // refused and the title stays as well.
        QTest::newRow("edit: the title and tags of a folder")
            << kEditable
            << args({QStringLiteral("edit"), QStringLiteral("#f"), QStringLiteral("--title=F2"),
                     QStringLiteral("--tags=x")})
            << "#f is a folder: it has only a title and a comment";
        // /1/1 is the separator between B and G.
        QTest::newRow("edit: a separator")
            << kEditable << args({QStringLiteral("edit"), QStringLiteral("/1/1"), QStringLiteral("--comment=x")})
            << "/1/1 is a separator, which has nothing to edit";
        // The title would be fine, but nothing of the edit is carried out when one value is
        // refused.
        QTest::newRow("edit: an empty URL") << kEditable
                                            << args({QStringLiteral("edit"), QStringLiteral("#a"),
                                                     QStringLiteral("--url="), QStringLiteral("--title=T")})
                                            << "A bookmark's URL cannot be empty";
        QTest::newRow("edit: not a URL") << kEditable
                                         << args({QStringLiteral("edit"), QStringLiteral("#a"),
                                                  QStringLiteral("--url=no url")})
                                         << "no url is not a URL";
        QTest::newRow("move: no such entry")
            << kEditable << args({QStringLiteral("move"), QStringLiteral("/9"), QStringLiteral("--to=F")})
            << "There is no entry /9";
        QTest::newRow("move: the root") << kEditable
                                        << args({QStringLiteral("move"), QStringLiteral("/"), QStringLiteral("--to=F")})
                                        << "There is no entry /";
        QTest::newRow("move: into a bookmark")
            << kEditable << args({QStringLiteral("move"), QStringLiteral("#b"), QStringLiteral("--to=#a")})
            << "#a is not a folder";
        // G is inside F, so the move would cut both off from the root.
        QTest::newRow("move: into a folder inside it")
            << kEditable << args({QStringLiteral("move"), QStringLiteral("F"), QStringLiteral("--to=F/G")})
            << "F cannot go into itself";
        QTest::newRow("move: into itself")
            << kEditable << args({QStringLiteral("move"), QStringLiteral("#f"), QStringLiteral("--to=#f")})
            << "#f cannot go into itself";
        // F has three entries and A comes from outside, which gives four places: 0 to 3. Position
        // 3 is the end, and 4 is the first that is refused.
        QTest::newRow("move: past the end") << kEditable
                                            << args({QStringLiteral("move"), QStringLiteral("#a"),
                                                     QStringLiteral("--to=F"), QStringLiteral("--position=4")})
                                            << "--position 4 is past the end of F, which takes 0 to 3";
        QTest::newRow("tag: a folder") << kEditable
                                       << args({QStringLiteral("tag"), QStringLiteral("F"), QStringLiteral("x")})
                                       << "F is not a bookmark: only bookmarks have tags";
        // Without the option the same URL is added with a warning, as a row of edits_data shows.
        // The address in the message is that of the bookmark already there.
        QTest::newRow("add: a URL already there, --no-duplicate")
            << kEditable
            << args({QStringLiteral("add"), QStringLiteral("https://b.example/"), QStringLiteral("--no-duplicate")})
            << "https://b.example/ is already in the collection, at /1/0";
        // Standard input is no terminal here.
        QTest::newRow("remove: a folder without --yes")
            << kEditable << args({QStringLiteral("remove"), QStringLiteral("F")})
            << "F is the folder “F” (bookmarks: 1, folders: 1 inside); remove it with --yes";
        QByteArray deep = "<xbel>";
        // The folders are not closed either. The message still has to be the one about the depth,
        // so the limit must be noticed while the file is read and not after its end.
        for (int i = 0; i < 1100; ++i)
            deep += "<folder>";
        QTest::newRow("check: too deep") << deep << args({QStringLiteral("check")}) << "nested deeper than 1000 levels";
        QTest::newRow("check: not xbel") << QByteArray("<opml/>") << args({QStringLiteral("check")})
                                         << "is no XBEL file";
        // The file exists, but a restore takes only what belongs to this collection.
        QTest::newRow("restore: no copy of the collection")
            << sound << args({QStringLiteral("restore"), html}) << "is neither the backup nor a kept copy";
        // resetCollection() removed any backup of earlier tests, and nothing has been saved since.
        QTest::newRow("restore: no backup yet")
            << sound << args({QStringLiteral("restore"), QStringLiteral("bookmarks.xml.bak")})
            << "is neither the backup nor a kept copy";
    }

    // Adds at the same moment: each one's bookmark reaches the file, none
    // only a copy kept aside.
    void racingAddsLoseNothing()
    {
        // Filled while the processes are started, two URLs in each of 20 rounds, and compared at
        // the end with what the file holds.
        QStringList expected;
        // No data folder is set here, since --file names the collection for each process.
        const QProcessEnvironment env = OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8"));
        for (int round = 0; round < 20; ++round) {
            // QProcess cannot be copied, so the list holds shared pointers.
            QList<std::shared_ptr<QProcess>> adds;
            for (const char *side : {"a", "b"}) {
                const QString url = QStringLiteral("https://%1.example/%2").arg(QLatin1String(side)).arg(round);
                expected.append(url);
                auto process = std::make_shared<QProcess>();
                process->setProcessEnvironment(env);
                // Both processes are started before either is waited for, which lets their reading
                // and saving overlap.
                process->start(QStringLiteral(OV_CLI_BINARY),
                               {QStringLiteral("--file"), collection(), QStringLiteral("add"), url});
                adds.append(process);
            }
            for (const auto &process : std::as_const(adds)) {
                QVERIFY(process->waitForFinished(30000));
                // The error text is compared before the status, so a failing run shows its
                // message.
                QCOMPARE(QString::fromUtf8(process->readAllStandardError()), QString());
                QCOMPARE(process->exitCode(), 0);
            }
        }
        const Result result = run({QStringLiteral("list")});
        QStringList urls;
        // Address, title and location are divided by tabs; section 2 is the location.
        for (const QString &line : result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            urls.append(line.section(QLatin1Char('\t'), 2));
        // Which process of a round saves first is left to chance, so both lists are sorted before
        // they are compared.
        urls.sort();
        expected.sort();
        QCOMPARE(urls, expected);
        // A copy with such a name would mean that one process had found the file changed and put a
        // version aside.
        QCOMPARE(QDir(QFileInfo(collection()).path()).entryList({QStringLiteral("*.outside-*")}), QStringList());
    }

    // The backup and the kept copies with their dates and sizes; a restore
    // by the copy's name keeps the file it replaces.
    void backupsAndRestore()
    {
        // The first add creates the collection. The second one saves over it, so the backup holds
        // the state with a.example only.
        QCOMPARE(run({QStringLiteral("add"), QStringLiteral("https://a.example/")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("add"), QStringLiteral("https://b.example/")}).exitCode, 0);
        const QString backup = collection() + QStringLiteral(".bak");
        Result result = run({QStringLiteral("backups")});
        QCOMPARE(result.exitCode, 0);
        // The four fields are the kind, the date, the size in bytes and the path.
        QStringList fields = result.out.trimmed().split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields.at(0), QStringLiteral("backup"));
        QVERIFY2(QDateTime::fromString(fields.at(1), Qt::ISODate).isValid(), qPrintable(fields.at(1)));
        QCOMPARE(fields.at(2).toLongLong(), QFileInfo(backup).size());
        QCOMPARE(fields.at(3), backup);

        // Both files are read before the restore, as it replaces the one and may change the other.
        const QByteArray before = readAll(collection());
        const QByteArray backupBefore = readAll(backup);
        // The copy is named by its file name alone, though it is not in the working folder.
        result = run({QStringLiteral("restore"), QStringLiteral("bookmarks.xml.bak")});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        result = run({QStringLiteral("list")});
        // One line is one bookmark: the later one is gone again.
        QCOMPARE(result.out.count(QLatin1Char('\n')), 1);
        QVERIFY(result.out.contains(QLatin1String("https://a.example/")));
        result = run({QStringLiteral("backups")});
        const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Besides the backup there is now the file that the restore replaced.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(1).startsWith(QLatin1String("replaced\t")));
        // The kept file is found through the path in the listing and has to hold the bytes from
        // before the restore, so the restore itself can be taken back.
        QCOMPARE(readAll(lines.at(1).section(QLatin1Char('\t'), 3)), before);
        // Makes sure that the backup was the older state; otherwise the restore would have proved
        // nothing.
        QVERIFY(backupBefore.contains("https://a.example/") && !backupBefore.contains("https://b.example/"));
    }

    void importUnderMemoryLimit_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // The file of this row does not exist yet; the test writes it when it sees the name.
        QTest::newRow("more than the limit holds") << QStringLiteral("large.html") << 1 << "not enough memory";
        // The limit alone does not stop an import: a small file goes through under it.
        QTest::newRow("within the limit") << corpusFile("firefox.html") << 0 << QString();
    }

    // An import the memory cannot hold is refused with a message, never
    // aborted halfway by a failed allocation.
    void importUnderMemoryLimit()
    {
#ifdef OV_SANITIZE
        QSKIP("The sanitizers' shadow memory does not start under an address-space limit");
#endif
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        if (file == QLatin1String("large.html")) {
            // About 16 MB: a gigabyte to import, more than the limit.
            QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
            const QByteArray entry = "<DT><A HREF=\"https://example.org/a/long/enough/path\" ADD_DATE=\"1600000000\">"
                                     "A title of ordinary length</A>\n";
            // The integer division gives the number of whole entries that fit into 16 MiB, so the
            // file ends with a complete entry.
            html += entry.repeated(16 * 1024 * 1024 / entry.size());
            QVERIFY(OvTest::writeFile(m_dir.filePath(file), html + "</DL>\n"));
        }
        // init() left no collection, so this is empty, and a refused import has to leave it at
        // that.
        const QByteArray before = readAll(collection());
        QProcess process;
        process.setProcessEnvironment(OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8")));
        process.setWorkingDirectory(m_dir.path());
        // The function runs in the child between fork and exec, so the limit holds for the program
        // alone and not for the test process.
        process.setChildProcessModifier([] {
            // 768ul << 20 is 805306368 bytes, or 768 MiB, of address space, as both the soft and
            // the hard limit.
            const struct rlimit limit = {768ul << 20, 768ul << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        process.start(QStringLiteral(OV_CLI_BINARY),
                      {QStringLiteral("--file"), collection(), QStringLiteral("import"), file});
        QVERIFY(process.waitForFinished(30000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // A failed allocation that nobody handles would abort the program, and that would show as
        // a crash here.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        // The import that fits does change the collection, so the comparison below is only for the
        // refused one.
        if (exitCode == 0)
            return;
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(readAll(collection()), before);
    }

    // A reading command writes nothing, not even on a path that does not exist.
    void readingWritesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("exitCode");
        // Neither of the two folders exists, so a command that prepared the path for writing would
        // give itself away in the snapshot.
        const QString missing = QStringLiteral("new/folder/c.xml");
        // The default collection: its folder is there, the file is not.
        QTest::newRow("list") << args({QStringLiteral("list")}) << QString() << 0;
        QTest::newRow("list, a new folder")
            << args({QStringLiteral("--file"), missing, QStringLiteral("list")}) << QString() << 0;
        QTest::newRow("tree, a new folder")
            << args({QStringLiteral("--file"), missing, QStringLiteral("tree")}) << QString() << 0;
        // Nothing matched, as grep says it.
        QTest::newRow("find, a new folder")
            << args({QStringLiteral("--file"), missing, QStringLiteral("find"), QStringLiteral("x")}) << QString() << 1;
    }

    void readingWritesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QFETCH(int, exitCode);
        const QMap<QString, QByteArray> before = snapshot(m_dir.path());
        const Result result = run(arguments);
        // A missing collection is no error for these commands, and they do not warn about it.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.out, out);
        // Folders are part of the snapshot, so even an empty new/folder would be noticed.
        QCOMPARE(snapshot(m_dir.path()), before);
    }

    // Exit status 1, one message, and nothing on disk changed.
    void failures()
    {
        QFETCH(QByteArray, collectionContent);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);

        // The empty array of a row is passed on as a null one, which resetCollection() takes as no
        // file.
        resetCollection(collectionContent.isEmpty() ? QByteArray() : collectionContent);
        const QMap<QString, QByteArray> before = snapshot(m_dir.path());
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(result.err.startsWith(QLatin1String("ovbookmarks: ")));
        // One line break means one line of text: the usage lines, which belong to status 2, must
        // not follow.
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        // This covers backups and copies as well as the collection: a refused command must not
        // create or touch any of them.
        QCOMPARE(snapshot(m_dir.path()), before);
    }

    // Each edit on kEditable: what it prints, what it says on stderr, and
    // the tree it leaves, read from the file.
    void edits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("tree");

        // The trees of the rows are made from kEditableTree by replacing the part that changes, so
        // anything else that an edit altered would show as a difference.
        QTest::newRow("edit: a title, by id")
            << args({QStringLiteral("edit"), QStringLiteral("#a"), QStringLiteral("--title"), QStringLiteral("New")})
            << "/0\n"
            << QString() << QString(kEditableTree).replace(QLatin1String("- A #a"), QLatin1String("- New #a"));
        QTest::newRow("edit: a URL, by address")
            << args({QStringLiteral("edit"), QStringLiteral("/0"), QStringLiteral("--url"),
                     QStringLiteral("https://c.example/x?y=1")})
            << "/0\n"
            << QString()
            << QString(kEditableTree)
                   .replace(QLatin1String("<https://a.example/>"), QLatin1String("<https://c.example/x?y=1>"));
        // The tags are trimmed, empty ones dropped and X left out as a repeat of x, so " x, y
        // ,X,," becomes x and y.
        QTest::newRow("edit: comment, tags and keyword, by path")
            << args({QStringLiteral("edit"), QStringLiteral("F/B"), QStringLiteral("--comment"), QStringLiteral("new"),
                     QStringLiteral("--tags"), QStringLiteral(" x, y ,X,,"), QStringLiteral("--keyword"),
                     QStringLiteral("k2")})
            << "/1/0\n"
            << QString()
            << QString(kEditableTree)
                   .replace(QLatin1String("\"old comment\" [t1,t2] kw:kb"), QLatin1String("\"new\" [x,y] kw:k2"));
        // Gone, not left as empty elements.
        QTest::newRow("edit: empty values remove them")
            << args({QStringLiteral("edit"), QStringLiteral("#b"), QStringLiteral("--comment="),
                     QStringLiteral("--tags="), QStringLiteral("--keyword=")})
            << "/1/0\n"
            << QString() << QString(kEditableTree).replace(QLatin1String(" \"old comment\" [t1,t2] kw:kb"), QString());
        // A folder can have these two fields, and only these, as the failure rows show.
        QTest::newRow("edit: a folder's title and comment")
            << args({QStringLiteral("edit"), QStringLiteral("F"), QStringLiteral("--title=F2"),
                     QStringLiteral("--comment=c")})
            << "/1\n"
            << QString() << QString(kEditableTree).replace(QLatin1String("+ F #f"), QLatin1String("+ F2 #f \"c\""));

        // The printed address is the one after the move. With A gone from the top, F moves from /1
        // to /0, so A is at /0/0 and not at /1/0.
        QTest::newRow("move: first in another folder")
            << args({QStringLiteral("move"), QStringLiteral("#a"), QStringLiteral("--to"), QStringLiteral("F"),
                     QStringLiteral("--position"), QStringLiteral("0")})
            << "/0/0\n"
            << QString()
            << QStringLiteral("+ F #f\n"
                              "  - A #a <https://a.example/>\n"
                              "  - B #b <https://b.example/> \"old comment\" [t1,t2] kw:kb\n"
                              "  ---\n"
                              "  + G #g\n"
                              "+ H #h\n");
        // Without a position the entry goes to the end. H is empty and keeps its address, so B
        // becomes /2/0.
        QTest::newRow("move: at the end, by id")
            << args({QStringLiteral("move"), QStringLiteral("#b"), QStringLiteral("--to=#h")}) << "/2/0\n"
            << QString()
            << QStringLiteral("- A #a <https://a.example/>\n"
                              "+ F #f\n"
                              "  ---\n"
                              "  + G #g\n"
                              "+ H #h\n"
                              "  - B #b <https://b.example/> \"old comment\" [t1,t2] kw:kb\n");
        // The position counts the folder's other entries.
        QTest::newRow("move: later in its own folder")
            << args({QStringLiteral("move"), QStringLiteral("/1/0"), QStringLiteral("--to=/1"),
                     QStringLiteral("--position=2")})
            << "/1/2\n"
            << QString()
            << QStringLiteral("- A #a <https://a.example/>\n"
                              "+ F #f\n"
                              "  ---\n"
                              "  + G #g\n"
                              "  - B #b <https://b.example/> \"old comment\" [t1,t2] kw:kb\n"
                              "+ H #h\n");
        // The folder is named by a path of titles and the root by "/". G moves to the front, so A
        // and F each move down by one place.
        QTest::newRow("move: a folder up to the root")
            << args({QStringLiteral("move"), QStringLiteral("F/G"), QStringLiteral("--to=/"),
                     QStringLiteral("--position=0")})
            << "/0\n"
            << QString()
            << QStringLiteral("+ G #g\n"
                              "- A #a <https://a.example/>\n"
                              "+ F #f\n"
                              "  - B #b <https://b.example/> \"old comment\" [t1,t2] kw:kb\n"
                              "  ---\n"
                              "+ H #h\n");

        // F/G is there already and is used; only X and Y are made. The address is that of the last
        // folder: Y is first in X, and X first in G at /1/2. Their new ids show as "#*".
        QTest::newRow("mkdir: the missing part of a path")
            << args({QStringLiteral("mkdir"), QStringLiteral("F/G/X/Y")}) << "/1/2/0/0\n"
            << QString()
            << QString(kEditableTree)
                   .replace(QLatin1String("  + G #g\n"), QLatin1String("  + G #g\n    + X #*\n      + Y #*\n"));
        // Slashes at both ends make no difference. The folder's address is printed all the same,
        // and edits() also checks that the file keeps its bytes.
        QTest::newRow("mkdir: all there already")
            << args({QStringLiteral("mkdir"), QStringLiteral("/F/G/")}) << "/1/2\n"
            << QString() << kEditableTree;

        QTest::newRow("tag: new tags") << args({QStringLiteral("tag"), QStringLiteral("#a"), QStringLiteral("p,q")})
                                       << "/0\n"
                                       << QString()
                                       << QString(kEditableTree)
                                              .replace(QLatin1String("<https://a.example/>"),
                                                       QLatin1String("<https://a.example/> [p,q]"));
        // T1 is the same tag as t1 and the spelling that was there first stays; only t3 is added.
        // The tags may come as separate arguments or with commas.
        QTest::newRow("tag: no repeats, in any case")
            << args({QStringLiteral("tag"), QStringLiteral("#b"), QStringLiteral("T1"), QStringLiteral("t3")})
            << "/1/0\n"
            << QString() << QString(kEditableTree).replace(QLatin1String("[t1,t2]"), QLatin1String("[t1,t2,t3]"));
        // Case does not matter for taking a tag away either.
        QTest::newRow("tag --remove")
            << args({QStringLiteral("tag"), QStringLiteral("#b"), QStringLiteral("T1"), QStringLiteral("--remove")})
            << "/1/0\n"
            << QString() << QString(kEditableTree).replace(QLatin1String("[t1,t2]"), QLatin1String("[t2]"));
        // With the last tag the element goes as well, or describe() would print empty brackets.
        QTest::newRow("tag --remove: the last ones")
            << args({QStringLiteral("tag"), QStringLiteral("#b"), QStringLiteral("t1,t2"), QStringLiteral("--remove")})
            << "/1/0\n"
            << QString() << QString(kEditableTree).replace(QLatin1String(" [t1,t2]"), QString());

        // H is the last line of the tree, so the new line can be appended behind it. The new
        // bookmark's id is made up by the program and shows as "#*".
        QTest::newRow("add: comment, tags and keyword")
            << args({QStringLiteral("add"), QStringLiteral("https://n.example/"), QStringLiteral("--title=N"),
                     QStringLiteral("--folder=H"), QStringLiteral("--comment=c"), QStringLiteral("--tags=a, b"),
                     QStringLiteral("--keyword=k")})
            << "/2/0\n"
            << QString() << kEditableTree + QLatin1String("  - N #* <https://n.example/> \"c\" [a,b] kw:k\n");
        // The bookmark is added all the same, with status 0. The warning goes to standard error,
        // so the printed address stays usable for scripts.
        QTest::newRow("add: a URL already there")
            << args({QStringLiteral("add"), QStringLiteral("https://b.example/"), QStringLiteral("--folder=H")})
            << "/2/0\n"
            << "ovbookmarks: warning: https://b.example/ was already in the collection, at /1/0\n"
            << kEditableTree + QLatin1String("  - https://b.example/ #* <https://b.example/>\n");
        // B, the separator and G go with their folder. Nothing is printed, since no entry is left
        // to name.
        QTest::newRow("remove: a folder with --yes")
            << args({QStringLiteral("remove"), QStringLiteral("F"), QStringLiteral("--yes")}) << QString() << QString()
            << QStringLiteral("- A #a <https://a.example/>\n+ H #h\n");
    }

    void edits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, tree);
        resetCollection(kEditable);
        // Checks the starting point first: if describe() or the fixture were off, the difference
        // would show here and not look like a fault of the edit.
        QCOMPARE(describe(collection()), kEditableTree);
        const QByteArray before = readAll(collection());
        const Result result = run(arguments);
        // The error text is compared before the status, so that an unexpected failure shows its
        // reason.
        QCOMPARE(result.err, err);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, out);
        // The result is read from the file, so an edit that printed the right address without
        // saving would fail.
        QCOMPARE(describe(collection()), tree);
        // An edit that changes nothing is written as it was.
        if (tree == kEditableTree)
            QCOMPARE(readAll(collection()), before);
    }

    void find_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("exitCode");
        // Three bookmarks whose words are spread over title, location, comment and tags, so that a
        // row can tell which field was searched.
        const QByteArray content
            = "<xbel><bookmark href=\"https://news.example/today\"><title>Daily News</title><desc>Morning "
              "reading</desc>"
              "<info><metadata owner=\"http://www.ovra.org\"><tags>politics,World</tags></metadata></info></bookmark>"
              "<folder><title>Travel</title>"
              "<bookmark href=\"https://xn--mnchen-3ya.de/%C3%BCbersicht\"><title>City guide</title></bookmark>"
              "<bookmark href=\"https://weather.example/\"><title>Weather News</title></bookmark>"
              "</folder></xbel>";
        // The whole output line of each bookmark; a row with more than one match joins them in
        // document order.
        const QString daily = QStringLiteral("/0\tDaily News\thttps://news.example/today\n");
        const QString city = QStringLiteral("/1/0\tCity guide\thttps://xn--mnchen-3ya.de/%C3%BCbersicht\n");
        const QString weather = QStringLiteral("/1/1\tWeather News\thttps://weather.example/\n");
        QTest::newRow("title, in any case") << content << args({QStringLiteral("NEWS")}) << daily + weather << 0;
        QTest::newRow("location") << content << args({QStringLiteral("weather.example")}) << weather << 0;
        QTest::newRow("comment") << content << args({QStringLiteral("morning")}) << daily << 0;
        QTest::newRow("tag") << content << args({QStringLiteral("world")}) << daily << 0;
        // The words may match in different fields: news is in the title and politics among the
        // tags. Weather News has no such tag and is left out.
        QTest::newRow("every word, in any field")
            << content << args({QStringLiteral("news"), QStringLiteral("Politics")}) << daily << 0;
        // One word that matches nothing is enough to leave the bookmark out, so the words do not
        // work as alternatives.
        QTest::newRow("one word matches nothing")
            << content << args({QStringLiteral("news"), QStringLiteral("sport")}) << QString() << 1;
        // The search also covers the location in readable form, with the host and the percent
        // signs decoded. The output still has the location as it is in the file.
        QTest::newRow("the location as shown")
            << content << args({QStringLiteral("münchen.de/übersicht")}) << city << 0;
        QTest::newRow("folders are not found") << content << args({QStringLiteral("Travel")}) << QString() << 1;
        // As grep: a failure is 2, not the 1 of "nothing found".
        QTest::newRow("a broken collection")
            << QByteArray("<xbel><folder>") << args({QStringLiteral("news")}) << QString() << 2;
        QTest::newRow("not XBEL") << QByteArray("<opml/>") << args({QStringLiteral("news")}) << QString() << 2;
    }

    void find()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, words);
        QFETCH(QString, out);
        QFETCH(int, exitCode);
        resetCollection(content);
        const Result result = run(QStringList{QStringLiteral("find")} + words);
        QCOMPARE(result.out, out);
        QCOMPARE(result.exitCode, exitCode);
        // Only a failure says something on standard error; a search that matched nothing is silent
        // and known by its status 1.
        QCOMPARE(result.err.isEmpty(), exitCode != 2);
    }

    // One bookmark with every field, seen through each command that prints
    // entries: the same object everywhere.
    void jsonShape_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The steps at() takes through the output to reach the bookmark.
        QTest::addColumn<QStringList>("path");
        QTest::newRow("list") << args({QStringLiteral("list")}) << args({QStringLiteral("0")});
        QTest::newRow("tree") << args({QStringLiteral("tree")})
                              << args({QStringLiteral("children"), QStringLiteral("0"), QStringLiteral("children"),
                                       QStringLiteral("0")});
        QTest::newRow("find, by comment")
            << args({QStringLiteral("find"), QStringLiteral("about")}) << args({QStringLiteral("0")});
        // The fixture's second bookmark has the same URL, which puts this one into the list of
        // duplicates.
        QTest::newRow("check") << args({QStringLiteral("check")})
                               << args({QStringLiteral("duplicates"), QStringLiteral("0"), QStringLiteral("entries"),
                                        QStringLiteral("0")});
        // Edits that leave the entry as it was print it as it is.
        QTest::newRow("edit") << args({QStringLiteral("edit"), QStringLiteral("#b"), QStringLiteral("--title=B")})
                              << QStringList();
        QTest::newRow("tag") << args({QStringLiteral("tag"), QStringLiteral("#b"), QStringLiteral("t1")})
                             << QStringList();
        // The bookmark is already first in that folder, so it stays where it is and keeps its
        // address.
        QTest::newRow("move") << args(
            {QStringLiteral("move"), QStringLiteral("#b"), QStringLiteral("--to=#t"), QStringLiteral("--position=0")})
                              << QStringList();
    }

    void jsonShape()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, path);
        // The dates in the attributes and those in the metadata differ on purpose, to show which
        // one is taken. The second bookmark is there only for its URL.
        resetCollection(
            "<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">"
            "<folder id=\"t\" toolbar=\"yes\"><title>Toolbar</title>"
            "<bookmark href=\"https://b.example/\" id=\"b\" added=\"2020-01-02T03:04:05Z\" "
            "modified=\"2022-01-01T00:00:00Z\" visited=\"2021-05-06T07:08:09Z\"><title>B</title><desc>about b</desc>"
            "<info><metadata owner=\"http://freedesktop.org\">"
            "<bookmark:icon name=\"text-html\" href=\"https://b.example/favicon.ico\"/></metadata>"
            "<metadata owner=\"http://www.ovra.org\"><tags>t1,t2</tags><keyword>kb</keyword>"
            "<time_added>1700000000</time_added><time_visited>1700000000</time_visited></metadata></info></bookmark>"
            "<separator/></folder>"
            "<bookmark href=\"https://b.example/\" id=\"c\"><title>C</title></bookmark></xbel>");
        // The option is appended to each command, so the rows list only what differs.
        const Result result = run(arguments + QStringList{QStringLiteral("--json")});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        // Added is the earlier of the file's date and the recorded one, visited the later.
        const QJsonObject expected{
            {QStringLiteral("id"), QStringLiteral("b")},
            {QStringLiteral("address"), QStringLiteral("/0/0")},
            {QStringLiteral("type"), QStringLiteral("bookmark")},
            {QStringLiteral("title"), QStringLiteral("B")},
            {QStringLiteral("url"), QStringLiteral("https://b.example/")},
            {QStringLiteral("comment"), QStringLiteral("about b")},
            {QStringLiteral("tags"), QJsonArray{QStringLiteral("t1"), QStringLiteral("t2")}},
            {QStringLiteral("keyword"), QStringLiteral("kb")},
            {QStringLiteral("added"), QStringLiteral("2020-01-02T03:04:05Z")},
            {QStringLiteral("modified"), QStringLiteral("2022-01-01T00:00:00Z")},
            {QStringLiteral("visited"), QStringLiteral("2023-11-14T22:13:20Z")},
            {QStringLiteral("icon"), QStringLiteral("https://b.example/favicon.ico")},
            {QStringLiteral("toolbar"), false},
        };
        // The number 1700000000 is 2023-11-14T22:13:20Z. It is later than the 2020 date, so added
        // keeps the attribute, and later than the 2021 visit, so visited takes the number.
        QCOMPARE(at(parseJson(result.out), path).toObject(), expected);
    }

    // What the commands that are no listing print with --json.
    void jsonOfEdits()
    {
        // Like commands(), a sequence on one collection; the addresses below depend on the steps
        // before.
        Result result = run({QStringLiteral("import"), corpusFile("firefox.html"), QStringLiteral("--json")});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject imported = parseJson(result.out).toObject();
        QCOMPARE(imported.value(QStringLiteral("bookmarks")), QJsonValue(5));
        QCOMPARE(imported.value(QStringLiteral("folders")), QJsonValue(4));
        QCOMPARE(imported.value(QStringLiteral("separators")), QJsonValue(1));
        const QJsonArray entries = imported.value(QStringLiteral("entries")).toArray();
        // Only the six top-level entries are listed here, while the three counts include what is
        // inside the folders.
        QCOMPARE(entries.size(), 6);
        QCOMPARE(at(entries, {QStringLiteral("4"), QStringLiteral("title")}),
                 QJsonValue(QStringLiteral("Bookmarks Toolbar")));
        QCOMPARE(at(entries, {QStringLiteral("4"), QStringLiteral("address")}), QJsonValue(QStringLiteral("/4")));
        // The imported entries have been saved, so they have ids, which the page they came from
        // does not need to provide.
        QVERIFY(!at(entries, {QStringLiteral("4"), QStringLiteral("id")}).toString().isEmpty());

        result = run({QStringLiteral("add"), QStringLiteral("https://n.example/"), QStringLiteral("--folder=/5"),
                      QStringLiteral("--tags=a,b"), QStringLiteral("--json")});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject added = parseJson(result.out).toObject();
        // Other Bookmarks is /5 and holds Example, so the new bookmark is /5/1. Without --title
        // its title is the URL.
        QCOMPARE(added.value(QStringLiteral("address")), QJsonValue(QStringLiteral("/5/1")));
        QCOMPARE(added.value(QStringLiteral("title")), QJsonValue(QStringLiteral("https://n.example/")));
        QCOMPARE(added.value(QStringLiteral("tags")), QJsonValue(QJsonArray{QStringLiteral("a"), QStringLiteral("b")}));

        result = run({QStringLiteral("mkdir"), QStringLiteral("Other Bookmarks/New"), QStringLiteral("--json")});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject made = parseJson(result.out).toObject();
        // The folder goes behind the bookmark that was added before it.
        QCOMPARE(made.value(QStringLiteral("address")), QJsonValue(QStringLiteral("/5/2")));
        QCOMPARE(made.value(QStringLiteral("type")), QJsonValue(QStringLiteral("folder")));

        // The words are one argument and are searched as one text. With no match the output is
        // still valid JSON, an empty array, and the status is 1.
        result = run({QStringLiteral("find"), QStringLiteral("nothing like it"), QStringLiteral("--json")});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(parseJson(result.out), QJsonValue(QJsonArray()));

        result = run({QStringLiteral("check"), QStringLiteral("--json")});
        QCOMPARE(result.exitCode, 0);
        // One bookmark and one folder more than were imported: 6 and 5. The new folder is at level
        // 2, as Empty is, so the depth stays.
        QCOMPARE(parseJson(result.out).toObject(),
                 QJsonObject({{QStringLiteral("bookmarks"), 6},
                              {QStringLiteral("folders"), 5},
                              {QStringLiteral("separators"), 1},
                              {QStringLiteral("depth"), 2},
                              {QStringLiteral("duplicates"), QJsonArray()}}));
    }

    // "-": the file read from standard input, the export written to standard output.
    void standardStreams_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("html") << QStringLiteral("html");
        QTest::newRow("chromium") << QStringLiteral("chromium");
    }

    void standardStreams()
    {
        QFETCH(QString, format);
        // The page has no file name here, so its format has to be recognised from its contents.
        Result result
            = runWithStreams({QStringLiteral("import"), QStringLiteral("-")}, readAll(corpusFile("firefox.html")));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("imported bookmarks: 5, folders: 4, separators: 1\n"));
        // The result has to be the same as that of an import from the file.
        QCOMPARE(run({QStringLiteral("tree")}).out, kFirefoxTree);

        result = run({QStringLiteral("export"), QStringLiteral("-"), QStringLiteral("--format"), format});
        QCOMPARE(result.exitCode, 0);
        // The same export once more, into a file, to compare the two outputs byte for byte.
        QCOMPARE(run({QStringLiteral("export"), QStringLiteral("file"), QStringLiteral("--format"), format}).exitCode,
                 0);
        QCOMPARE(result.out.toUtf8(), readAll(m_dir.filePath(QStringLiteral("file"))));
    }

    void standardInputFailures_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        // The message names standard input where it would name the file otherwise.
        QTest::newRow("nothing") << QByteArray() << "Cannot import standard input: ";
        // This is an empty collection of the program's own kind, which import does not take from a
        // file either.
        QTest::newRow("no known format") << QByteArray("<xbel/>") << "Cannot import standard input: ";
        QTest::newRow("no entries") << readAll(corpusFile("empty.html")) << "nothing to import";
    }

    void standardInputFailures()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        // A collection with entries, so that a failed import would have something to damage.
        resetCollection(kEditable);
        const QMap<QString, QByteArray> before = snapshot(m_dir.path());
        const Result result = runWithStreams({QStringLiteral("import"), QStringLiteral("-")}, input);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(snapshot(m_dir.path()), before);
    }

    // "export - > c.xml" empties c.xml before the tool starts; the export
    // into it is refused, so that the way back through the backup stays.
    void exportOntoTheCollection_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // The path is handed to QProcess as the output file, so the program sees only an open
        // descriptor and no name.
        QTest::newRow("the collection") << QStringLiteral("data/ovbookmarks/bookmarks.xml")
                                        << "Standard output is the collection";
        // A link leads to the same file, so comparing names would not be enough to notice it.
        QTest::newRow("a link to it") << QStringLiteral("link.xml") << "Standard output is the collection";
        QTest::newRow("its backup") << QStringLiteral("data/ovbookmarks/bookmarks.xml.bak")
                                    << "Standard output is the backup of the collection";
    }

    void exportOntoTheCollection()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        resetCollection(kEditable);
        // This edit saves over the fixture once, which creates the backup that the last row writes
        // to.
        QCOMPARE(run({QStringLiteral("tag"), QStringLiteral("#a"), QStringLiteral("x")}).exitCode, 0);
        QVERIFY(QFile::exists(collection() + QLatin1String(".bak")));
        // The link of the row before is still there, as init() does not empty the whole folder,
        // and QFile::link does not replace an existing file.
        QFile::remove(m_dir.filePath(QStringLiteral("link.xml")));
        QVERIFY(QFile::link(collection(), m_dir.filePath(QStringLiteral("link.xml"))));
        const QString path = m_dir.filePath(target);
        // Taken before the run, then changed to what the truncated output file will look like.
        QMap<QString, QByteArray> expected = snapshot(m_dir.path());
        // What the shell did already, seen also through the link.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // The canonical path resolves links. In the first two rows both the collection and
            // link.xml lead to the emptied file, so both are expected empty; in the last row it is
            // the backup alone.
            if (QFileInfo(it.key()).canonicalFilePath() == QFileInfo(path).canonicalFilePath())
                it.value().clear();
        }
        const Result result = runWithStreams({QStringLiteral("export"), QStringLiteral("-")}, QByteArray(), path);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        // The target is empty, as the redirection left it, and the program has added nothing to
        // it. The other files, with them the backup in the first two rows, have kept their
        // contents.
        QCOMPARE(snapshot(m_dir.path()), expected);
    }

    // On a terminal the tool asks before it removes a folder.
    void removeAsksOnATerminal_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("y") << QByteArray("y\n") << true;
        QTest::newRow("Yes") << QByteArray("Yes\n") << true;
        QTest::newRow("n") << QByteArray("n\n") << false;
        // Enter alone keeps the folder, as the capital N in the question says.
        QTest::newRow("just Enter") << QByteArray("\n") << false;
        // Anything but a clear yes counts as no.
        QTest::newRow("something else") << QByteArray("remove it\n") << false;
    }

    void removeAsksOnATerminal()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, removed);
        resetCollection(kEditable);
        const QByteArray before = readAll(collection());

        // The test keeps the controlling side of a pseudo-terminal and the program gets the other
        // as its standard input. O_NOCTTY keeps it from becoming the controlling terminal of the
        // test process.
        const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0);
        QVERIFY(grantpt(terminal) == 0 && unlockpt(terminal) == 0);
        // ptsname returns a buffer that a later call overwrites, so the name is copied at once;
        // the function below gets its own copy of the array.
        const QByteArray name = ptsname(terminal);
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(m_dir.path());
        // Qt calls this in the child after it has set up the standard streams and before the
        // program starts, so the dup2 replaces the pipe on standard input. The other two streams
        // stay pipes that the test reads.
        process.setChildProcessModifier([name] {
            const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY);
            if (fd >= 0) {
                ::dup2(fd, STDIN_FILENO);
                ::close(fd);
            }
        });
        // waitForReadyRead waits for the current read channel only, and the question comes on
        // standard error. With the default channel the loop below would wait for output that does
        // not come.
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(OV_CLI_BINARY), {QStringLiteral("remove"), QStringLiteral("F")});
        QByteArray err;
        // The question may arrive in pieces, so the text is gathered until its end is there.
        // Sending the answer only then shows that the program really asks first.
        while (!err.contains("[y/N]") && process.waitForReadyRead(10000))
            err += process.readAllStandardError();
        QVERIFY2(err.contains("Remove the folder “F” (bookmarks: 1, folders: 1 inside) with everything in it? [y/N]"),
                 err.constData());
        // What is written to this side arrives at the program as if it were typed.
        QCOMPARE(::write(terminal, answer.constData(), answer.size()), qsizetype(answer.size()));
        QVERIFY(process.waitForFinished(10000));
        ::close(terminal);
        err += process.readAllStandardError();
        // An answer other than yes ends with 1, so a script can tell that the folder is still
        // there.
        QCOMPARE(process.exitCode(), removed ? 0 : 1);
        if (removed) {
            QCOMPARE(describe(collection()), QStringLiteral("- A #a <https://a.example/>\n+ H #h\n"));
        } else {
            // Only the end is compared, as the text begins with the question.
            QVERIFY2(err.endsWith("ovbookmarks: Nothing removed\n"), err.constData());
            QCOMPARE(readAll(collection()), before);
        }
    }

    // Folders, separators and the root come in the bookmark's shape, with
    // null for what they do not have.
    void jsonShapeOfEveryKind()
    {
        // One entry of each kind, with as little in it as possible: the separator has no id, the
        // bookmark an empty title and location.
        resetCollection("<xbel><folder id=\"t\" toolbar=\"yes\"><title>Toolbar</title><separator/></folder>"
                        "<bookmark href=\"\"><title></title></bookmark></xbel>");
        const Result result = run({QStringLiteral("tree"), QStringLiteral("--json")});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject root = parseJson(result.out).toObject();
        const QJsonObject folder = at(root, {QStringLiteral("children"), QStringLiteral("0")}).toObject();
        const QJsonObject separator
            = at(root,
                 {QStringLiteral("children"), QStringLiteral("0"), QStringLiteral("children"), QStringLiteral("0")})
                  .toObject();
        const QJsonObject bookmark = at(root, {QStringLiteral("children"), QStringLiteral("1")}).toObject();
        const QJsonValue null(QJsonValue::Null);
        // Each key is there for each kind, so a reader need not ask which exist. Three of them are
        // never null here: the tags are an empty list, toolbar is false, and address and type are
        // set.
        QCOMPARE(separator,
                 QJsonObject({{QStringLiteral("id"), null},
                              {QStringLiteral("address"), QStringLiteral("/0/0")},
                              {QStringLiteral("type"), QStringLiteral("separator")},
                              {QStringLiteral("title"), null},
                              {QStringLiteral("url"), null},
                              {QStringLiteral("comment"), null},
                              {QStringLiteral("tags"), QJsonArray()},
                              {QStringLiteral("keyword"), null},
                              {QStringLiteral("added"), null},
                              {QStringLiteral("modified"), null},
                              {QStringLiteral("visited"), null},
                              {QStringLiteral("icon"), null},
                              {QStringLiteral("toolbar"), false}}));
        // An empty title and location are there, only empty.
        QCOMPARE(bookmark.value(QStringLiteral("title")), QJsonValue(QString()));
        // Empty is not null: null says that the kind has no such field, an empty string that its
        // value is empty.
        QCOMPARE(bookmark.value(QStringLiteral("url")), QJsonValue(QString()));
        // QJsonObject gives its keys in sorted order, so the two lists are equal when the sets of
        // keys are.
        QCOMPARE(bookmark.keys(), separator.keys());
        QCOMPARE(folder.value(QStringLiteral("toolbar")), QJsonValue(true));
        QCOMPARE(folder.value(QStringLiteral("id")), QJsonValue(QStringLiteral("t")));
        QCOMPARE(folder.value(QStringLiteral("url")), null);
        // A folder has one key more. It is appended at the end and has to be sorted into its place
        // before the comparison.
        QStringList folderKeys = separator.keys() + QStringList{QStringLiteral("children")};
        folderKeys.sort();
        QCOMPARE(folder.keys(), folderKeys);
        QCOMPARE(root.value(QStringLiteral("address")), QJsonValue(QString()));
        QCOMPARE(root.value(QStringLiteral("type")), QJsonValue(QStringLiteral("folder")));
        // The root has the keys of any other folder, children included.
        QCOMPARE(root.keys(), folder.keys());
    }
};

// The tests run in a QCoreApplication, without a display. It still has the event loop that the
// HTTP server of the link test needs.
QTEST_GUILESS_MAIN(tst_OvBookmarksCli)
#include "tst_ovbookmarkscli.moc"
