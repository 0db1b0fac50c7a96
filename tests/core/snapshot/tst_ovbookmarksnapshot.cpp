// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvBookmarkSnapshot>

#include "ovxmlio_p.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace
{
// Every entry of the manager's document in document order, the root first,
// with the index of its folder.
struct DomEntry {
    OvBookmark entry;
    // An index into the same list, -1 for the root. A parent always stands before its children
    // there.
    int parent;
    // The place among the siblings, counted from 0, with separators counted too.
    int position;
};

// Walks the tree depth first with a stack of pairs: the index of a folder and the next child to
// visit in it. For a root holding a bookmark and a folder with one child, the parents come out as
// -1, 0, 0, 2 and the positions as 0, 0, 1, 0.
QList<DomEntry> domEntries(const OvBookmarkManager &manager)
{
    QList<DomEntry> entries{{manager.root(), -1, 0}};
    // Iterative, as deep files have a thousand levels.
    QList<QPair<int, OvBookmark>> stack{{0, manager.root().first()}};
    // Runs parallel to the stack, with one counter per open folder, so the two must be pushed and
    // popped together.
    QList<int> positions{0};
    while (!stack.isEmpty()) {
        // These are references into the last stack element. An append to the stack may move its
        // storage, so neither may be used after the append at the end of the loop.
        auto &[parent, current] = stack.last();
        // A null entry means that the folder has no further children. An empty folder is pushed
        // with a null first child and ends here at once.
        if (current.isNull()) {
            stack.removeLast();
            positions.removeLast();
            continue;
        }
        // A copy, because the next line moves current on to the following sibling. Advancing
        // before the descent lets the walk resume there once the subfolder is done.
        const OvBookmark entry = current;
        current = entries.at(parent).entry.toGroup().next(entry);
        entries.append({entry, parent, positions.last()++});
        if (entry.isGroup()) {
            // The entry was appended just above, so its own index is the last one, and it becomes
            // the parent of all that is found next.
            stack.append({int(entries.size() - 1), entry.toGroup().first()});
            positions.append(0);
        }
    }
    return entries;
}

// Compares @p snapshot with what the manager's QDom load made of the same file.
void compareWithManager(const OvBookmarkSnapshot &snapshot, OvBookmarkManager &manager)
{
    // For a file that loads well both texts are empty. For a bad one the snapshot must give the
    // very reason the manager gives.
    QCOMPARE(snapshot.errorString(), manager.loadErrorString());
    QCOMPARE(snapshot.rootTag(), manager.root().internalElement().tagName());
    const QList<DomEntry> entries = domEntries(manager);
    // A mismatch leaves the function here, so entries.at(i) stays in range in the loop below.
    QCOMPARE(snapshot.size(), entries.size());
    int bookmarks = 0;
    for (int i = 0; i < snapshot.size(); ++i) {
        const OvBookmark entry = entries.at(i).entry;
        const QDomElement element = entry.internalElement();
        // Names the failing entry by index and address, as the bare conditions would not tell
        // which one it was.
        const QByteArray where = QByteArray::number(i) + ' ' + entry.address().toUtf8();
        QVERIFY2(snapshot.isFolder(i) == entry.isGroup(), where);
        QVERIFY2(snapshot.isSeparator(i) == entry.isSeparator(), where);
        // Adds 1 for a bookmark and 0 otherwise. The sum is checked against bookmarkCount() after
        // the loop.
        bookmarks += snapshot.isBookmark(i);
        QCOMPARE(snapshot.parent(i), entries.at(i).parent);
        QCOMPARE(snapshot.position(i), entries.at(i).position);
        // Addresses are compared only under the usual root tag, so the row with a different root
        // skips this check.
        if (snapshot.rootTag() == QLatin1String("xbel"))
            QCOMPARE(snapshot.address(i), entry.address());
        QCOMPARE(snapshot.id(i), entry.id());
        // The snapshot gives a separator no title even if the file has one, so the wrapper's text
        // is not consulted for it.
        QCOMPARE(snapshot.title(i), entry.isSeparator() ? QString() : entry.fullText());
        // Compared with the raw attribute, not with a QUrl, so that no normalising can hide a
        // difference.
        QCOMPARE(snapshot.url(i), element.attribute(QStringLiteral("href")));
        QCOMPARE(snapshot.comment(i), entry.description());
        QCOMPARE(snapshot.added(i), element.attribute(QStringLiteral("added")));
        QCOMPARE(snapshot.modified(i), element.attribute(QStringLiteral("modified")));
        QCOMPARE(snapshot.visited(i), element.attribute(QStringLiteral("visited")));
        QCOMPARE(snapshot.isToolbar(i), entry.isGroup() && entry.toGroup().isToolbarGroup());
        // The stored name; without one the wrapper falls back on the kind's.
        if (!snapshot.icon(i).isEmpty())
            QCOMPARE(snapshot.icon(i), entry.icon());
        else if (!snapshot.isBookmark(i))
            QCOMPARE(entry.icon(),
                     snapshot.isFolder(i) ? QStringLiteral("folder-bookmarks") : QStringLiteral("edit-clear"));
        // If the block or the element is missing, QDom passes a null element along and the
        // attribute reads as empty, so no check is needed in between.
        QCOMPARE(snapshot.iconUrl(i),
                 entry.metaData(QStringLiteral("http://freedesktop.org"), false)
                     .firstChildElement(QStringLiteral("bookmark:icon"))
                     .attribute(QStringLiteral("href")));
        // Last: reading an owner-less block gives it the product's owner.
        QCOMPARE(snapshot.tags(i), entry.metaDataItem(QStringLiteral("tags")));
        QCOMPARE(snapshot.keyword(i), entry.metaDataItem(QStringLiteral("keyword")));
        QCOMPARE(snapshot.timeAdded(i), entry.metaDataItem(QStringLiteral("time_added")));
        QCOMPARE(snapshot.timeVisited(i), entry.metaDataItem(QStringLiteral("time_visited")));
        if (!entry.id().isEmpty()) {
            // The entry found is compared, not i: where an id occurs twice, both lookups have to
            // settle on the same entry. An unsuccessful search stands for a null bookmark.
            const int found = snapshot.indexOfId(entry.id());
            QCOMPARE(found < 0 ? OvBookmark() : entries.at(found).entry, manager.findById(entry.id()));
        }
        // Several bookmarks may share a URL, so i only has to be among the results.
        if (snapshot.isBookmark(i))
            QVERIFY2(snapshot.indexesOfUrl(snapshot.url(i)).contains(i), where);
        // end() is the index after the last descendant, so i + 1 for an entry without children and
        // never beyond the size.
        QVERIFY(snapshot.end(i) > i && snapshot.end(i) <= snapshot.size());
        // The root has depth -1, which gives its direct children depth 0.
        QCOMPARE(snapshot.depth(i), snapshot.parent(i) < 0 ? -1 : snapshot.depth(snapshot.parent(i)) + 1);
    }
    QCOMPARE(snapshot.bookmarkCount(), bookmarks);
    QCOMPARE(snapshot.indexOfId(QStringLiteral("no such id")), -1);
    QVERIFY(snapshot.indexesOfUrl(QStringLiteral("no:such-url")).isEmpty());
}

const QByteArray kDeclaration = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
} // namespace

// The core is agreesWithQDomLoad(): each data row is a file's bytes, loaded once by the snapshot
// and once by the manager, whose result is the measure. The rows therefore state just a status.
// What the titles, tags and errors should be comes from the manager at run time.
class tst_OvBookmarkSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void agreesWithQDomLoad_data();
    void agreesWithQDomLoad();
    void missingFile();
    void sharesAndLooksUp();

private:
    // One directory serves all tests and data rows, so a file left by one row is still there for
    // the next.
    QTemporaryDir m_dir;
};

void tst_OvBookmarkSnapshot::initTestCase()
{
    // Points QStandardPaths at separate test locations, so that a run does not touch the user's
    // own files. It has to happen before the first manager is created.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_OvBookmarkSnapshot::agreesWithQDomLoad_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<OvBookmarkSnapshot::Status>("status");

    // The collections of the tests and the documentation.
    for (const char *folder : {"tests", "docs"}) {
        // The files are found at run time, so any .xbel file added below these folders becomes a
        // row by itself and is expected to load without an error.
        QDirIterator it(QStringLiteral(OV_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.xbel")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Names the row by the path below the source directory. For "/src" and
            // "/src/docs/a.xbel", mid(5) leaves "docs/a.xbel": four characters plus the slash.
            QTest::newRow(qPrintable(path.mid(qstrlen(OV_SOURCE_DIR) + 1)))
                << file.readAll() << OvBookmarkSnapshot::Status::Ok;
        }
    }

    // The manager's bad files.
    using Status = OvBookmarkSnapshot::Status;
    // A file of zero bytes counts as a collection without entries, not as malformed XML.
    QTest::newRow("empty") << QByteArray() << Status::Ok;
    QTest::newRow("not XML") << QByteArrayLiteral("just some words\n") << Status::NotWellFormed;
    // The root tag alone is no reason to refuse a file. Both sides keep the tag "folder", which is
    // compared too.
    QTest::newRow("wrong root") << QByteArrayLiteral("<folder><title>T</title><bookmark href=\"a\"/></folder>\n")
                                << Status::Ok;
    QTest::newRow("truncated") << QByteArray(kDeclaration
                                             + "<xbel><folder><title>Work</title><bookmark href=\"http://a/\">")
                               << Status::NotWellFormed;
    QTest::newRow("truncated in a title")
        << QByteArray(kDeclaration + "<xbel><folder><title>Work</title><bookmark href=\"http://a/\"><title>Ha")
        << Status::NotWellFormed;
    QTest::newRow("NUL byte") << QByteArray(QByteArrayLiteral("<xbel><bookmark href=\"http://a/\"/>")
                                            + QByteArray(1, '\0')
                                            + QByteArrayLiteral("<bookmark href=\"http://b/\"/></xbel>"))
                              << Status::NotWellFormed;
    // Bytes that are not UTF-8 do not stop the load. The title has to be whatever QDom makes of
    // them.
    QTest::newRow("invalid UTF-8") << QByteArrayLiteral(
        "<xbel><bookmark href=\"http://a/\"><title>\xff\xfe</title></bookmark></xbel>")
                                   << Status::Ok;
    QByteArray manyAttributes = "<xbel><bookmark";
    // The condition is <=, so the element gets one attribute more than the limit. The names differ
    // by number, as a repeated name would be an error of its own.
    for (int i = 0; i <= OvXmlIo::kMaxAttributesPerElement; ++i)
        manyAttributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("too many attributes") << QByteArray(manyAttributes + "/></xbel>") << Status::Refused;
    // The declaration leads to the refusal, although the entity itself is well formed. An entity
    // used without a declaration is the separate row further down, with a different status.
    QTest::newRow("entity declarations") << QByteArrayLiteral("<!DOCTYPE xbel [<!ENTITY t \"Title\">]><xbel><bookmark "
                                                              "href=\"http://a/\"><title>&t;</title></bookmark></xbel>")
                                         << Status::Refused;
    // The root counts as a level, so this many folders inside it go one level beyond the limit.
    QTest::newRow("too deep") << QByteArray("<xbel>" + QByteArray("<folder>").repeated(OvXmlIo::kMaxNestingDepth)
                                            + QByteArray("</folder>").repeated(OvXmlIo::kMaxNestingDepth) + "</xbel>")
                              << Status::Refused;
    // The root, the folders and the title in the innermost folder together reach the limit
    // exactly: 1 + (limit - 2) + 1.
    QTest::newRow("at the depth limit") << QByteArray(
        "<xbel>" + QByteArray("<folder><title>f</title>").repeated(OvXmlIo::kMaxNestingDepth - 2)
        + QByteArray("</folder>").repeated(OvXmlIo::kMaxNestingDepth - 2) + "</xbel>")
                                        << Status::Ok;
    QTest::newRow("undefined entity") << QByteArrayLiteral(
        "<xbel><bookmark href=\"a\"><title>&nope;</title></bookmark></xbel>")
                                      << Status::NotWellFormed;

    // What QDom keeps and drops of text, and where the wrappers look.
    QTest::newRow("white space and CDATA")
        << QByteArrayLiteral("<xbel><bookmark href=\"a\"><title>  </title><desc><![CDATA[  ]]></desc></bookmark>"
                             "<bookmark href=\"b\"><title>\xc2\xa0</title></bookmark>"
                             "<bookmark href=\"c\"><title><![CDATA[\xc2\xa0]]></title></bookmark>"
                             "<bookmark href=\"d\"><title> a\n<b>bold</b> &amp; <!-- no --> c </title></bookmark>"
                             "<bookmark href=\"e\"><title>first</title><title>second</title></bookmark></xbel>")
        << Status::Ok;
    // Covers the choice between rival places: blocks with the product's owner, with none and with
    // an empty one, repeated blocks and elements, a second info element, and icon names given as
    // an attribute or in the metadata.
    QTest::newRow("metadata blocks") << QByteArrayLiteral(
        "<xbel xmlns:bookmark=\"x\"><bookmark href=\"a\" icon=\"www\"><info>"
        "<metadata><tags>old</tags></metadata>"
        "<metadata owner=\"http://www.ovra.org\"><keyword>k</keyword><tags>t1,t2</tags><tags>no</tags>"
        "</metadata><metadata owner=\"http://www.ovra.org\"><tags>later</tags></metadata>"
        "</info></bookmark>"
        "<bookmark href=\"b\"><info><metadata><tags>one</tags></metadata><metadata owner=\"\"><keyword>two"
        "</keyword></metadata><metadata owner=\"http://freedesktop.org\"><bookmark:icon name=\"bookmark_folder\"/>"
        "</metadata></info><info><metadata><tags>second info</tags></metadata></info></bookmark>"
        "<folder icon=\"legacy\" toolbar=\"yes\" id=\"f1\" added=\"2020-01-01T00:00:00Z\"><title>F</title>"
        "<bookmark href=\"a\" id=\"b1\" modified=\"m\" visited=\"v\"><desc>line\nbreak</desc></bookmark>"
        "<separator id=\"s1\"><title>not read</title></separator></folder></xbel>")
                                     << Status::Ok;
    // The recorded visits and the icon's URL, from the block the wrappers pick.
    QTest::newRow("visits and icon URLs") << QByteArrayLiteral(
        "<xbel><bookmark href=\"a\"><info><metadata owner=\"http://freedesktop.org\">"
        "<bookmark:icon name=\"n\" href=\"https://a/i.png\"/><bookmark:icon href=\"https://a/second.png\"/>"
        "</metadata><metadata owner=\"http://freedesktop.org\"><bookmark:icon href=\"https://a/later.png\"/>"
        "</metadata><metadata owner=\"http://www.ovra.org\"><time_added>1500000000</time_added>"
        "<time_visited>1600000000</time_visited><time_added>1</time_added></metadata></info></bookmark>"
        "<bookmark href=\"b\"><info><metadata><time_added>10</time_added></metadata><metadata>"
        "<time_visited>20</time_visited></metadata><metadata owner=\"http://freedesktop.org\">"
        "<bookmark:icon href=\"https://b/i.png\"/></metadata></info></bookmark>"
        "<folder><title>F</title><info><metadata><time_added> 30 </time_added></metadata></info></folder>"
        "<separator><info><metadata owner=\"http://www.ovra.org\"><time_visited>40</time_visited></metadata>"
        "</info></separator></xbel>") << Status::Ok;
    // Bookmarks inside a bookmark, an info element or an unknown element test that both sides
    // agree on what counts as an entry. The two folders with the id "dup" test the lookup of a
    // repeated id.
    QTest::newRow("entries where the wrappers do not look")
        << QByteArrayLiteral("<xbel><title>Root</title><bookmark href=\"a\"><bookmark href=\"inner\"/>"
                             "<folder><title>not an entry</title></folder></bookmark>"
                             "<info><bookmark href=\"in info\"/></info><unknown><bookmark href=\"x\"/></unknown>"
                             "<folder id=\"dup\"><title>A</title></folder><folder id=\"dup\"><title>B</title></folder>"
                             "</xbel>")
        << Status::Ok;
    // Namespaces are not processed: undeclared prefixes load.
    QTest::newRow("undeclared prefix") << QByteArrayLiteral(
        "<xbel><bookmark href=\"a\"><title>T</title><info><metadata "
        "owner=\"http://freedesktop.org\"><bookmark:icon name=\"text-html\"/><x:y/></metadata>"
        "</info></bookmark></xbel>") << Status::Ok;
    // The two leading bytes are the little-endian byte order mark, which fits the u"" literal on a
    // little-endian machine. The size is in bytes, and the 2 taken off are the literal's
    // terminating character.
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe")
            + QByteArray(reinterpret_cast<const char *>(
                             u"<xbel><bookmark href=\"a\"><title>\u00e9</title></bookmark></xbel>"),
                         int(sizeof(u"<xbel><bookmark href=\"a\"><title>\u00e9</title></bookmark></xbel>") - 2))
                            << Status::Ok;
}

// Builds snapshots from the file, from the bytes in memory and from the loaded manager. The first
// two are compared with the manager in full, the third with the first.
void tst_OvBookmarkSnapshot::agreesWithQDomLoad()
{
    QFETCH(QByteArray, contents);
    QFETCH(OvBookmarkSnapshot::Status, status);

    const QString path = m_dir.filePath(QStringLiteral("bookmarks.xml"));
    // The previous row used the same path, so its file is removed first.
    QFile::remove(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    // Closing writes out what is still buffered, so both readers find the complete file.
    file.close();

    // Read on another thread, as large collections are.
    OvBookmarkSnapshot fromFile;
    // The lambda writes fromFile through a reference. That needs no lock, because this thread
    // reads it only after wait() has returned. QThread::create() leaves the thread unstarted and
    // owned by the caller.
    std::unique_ptr<QThread> thread(QThread::create([&] { fromFile = OvBookmarkSnapshot::fromFile(path); }));
    thread->start();
    QVERIFY(thread->wait(30000));

    OvBookmarkManager manager(path);
    QCOMPARE(fromFile.status(), status);
    compareWithManager(fromFile, manager);
    // A failed comparison returns from compareWithManager() only, so the failure has to be asked
    // for here to stop this function as well.
    if (QTest::currentTestFailed())
        return;
    const OvBookmarkSnapshot fromData = OvBookmarkSnapshot::fromData(contents);
    QCOMPARE(fromData.status(), status);
    compareWithManager(fromData, manager);
    if (QTest::currentTestFailed())
        return;

    // Of the loaded document: the same entries, no reasons.
    const OvBookmarkSnapshot fromManager = OvBookmarkSnapshot::fromManager(manager);
    // The status is Ok even in the rows whose file was refused, as only the document in memory is
    // looked at.
    QCOMPARE(fromManager.status(), OvBookmarkSnapshot::Status::Ok);
    // Checked before the loop, so that each index below is valid in both snapshots.
    QCOMPARE(fromManager.size(), fromFile.size());
    for (int i = 0; i < fromFile.size(); ++i) {
        QCOMPARE(fromManager.title(i), fromFile.title(i));
        QCOMPARE(fromManager.url(i), fromFile.url(i));
        QCOMPARE(fromManager.parent(i), fromFile.parent(i));
        QCOMPARE(fromManager.tags(i), fromFile.tags(i));
        QCOMPARE(fromManager.keyword(i), fromFile.keyword(i));
        QCOMPARE(fromManager.icon(i), fromFile.icon(i));
        QCOMPARE(fromManager.iconUrl(i), fromFile.iconUrl(i));
        QCOMPARE(fromManager.timeAdded(i), fromFile.timeAdded(i));
        QCOMPARE(fromManager.timeVisited(i), fromFile.timeVisited(i));
        QCOMPARE(fromManager.comment(i), fromFile.comment(i));
        QCOMPARE(fromManager.id(i), fromFile.id(i));
        QCOMPARE(fromManager.end(i), fromFile.end(i));
    }
}

// Separates two failures: a file that does not exist is an empty collection without an error text,
// while a path that cannot be read as a file carries a reason.
void tst_OvBookmarkSnapshot::missingFile()
{
    const OvBookmarkSnapshot missing = OvBookmarkSnapshot::fromFile(m_dir.filePath(QStringLiteral("none.xml")));
    QCOMPARE(missing.status(), OvBookmarkSnapshot::Status::Missing);
    QVERIFY(missing.errorString().isEmpty());
    // The one entry is the root, which a snapshot has even when nothing was loaded.
    QCOMPARE(missing.size(), 1);
    QCOMPARE(missing.rootTag(), QStringLiteral("xbel"));

    // A folder is refused with the manager's reason.
    const QString folder = m_dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    const OvBookmarkSnapshot directory = OvBookmarkSnapshot::fromFile(folder);
    QCOMPARE(directory.status(), OvBookmarkSnapshot::Status::Unreadable);
    // A manager built on the same path supplies the expected text. The next check makes sure that
    // the two are not equal merely by both being empty.
    QCOMPARE(directory.errorString(), OvBookmarkManager(folder).loadErrorString());
    QVERIFY(!directory.errorString().isEmpty());
}

void tst_OvBookmarkSnapshot::sharesAndLooksUp()
{
    // In document order the root is 0, the first bookmark 1, the folder 2, its two bookmarks 3 and
    // 4, and the last bookmark 5. All the numbers below refer to this.
    const OvBookmarkSnapshot snapshot = OvBookmarkSnapshot::fromData(
        "<xbel><bookmark href=\"u\" id=\"a\"/><folder id=\"f\"><bookmark href=\"u\" id=\"b\"/>"
        "<bookmark href=\"v\"/></folder><bookmark href=\"u\"/></xbel>");
    // The indexes come in document order, across folder borders.
    QCOMPARE(snapshot.indexesOfUrl(QStringLiteral("u")), (QList<int>{1, 3, 5}));
    QCOMPARE(snapshot.indexOfId(QStringLiteral("b")), 3);
    // The folder at 2 holds the entries 3 and 4, so its range ends before 5.
    QCOMPARE(snapshot.end(2), 5);
    // The folder is the root's second child and "v" is the second in it, hence 1 and 1.
    QCOMPARE(snapshot.address(4), QStringLiteral("/1/1"));
    // Copies share; the copy outlives the original.
    auto *original = new OvBookmarkSnapshot(snapshot);
    const OvBookmarkSnapshot copy = *original;
    delete original;
    QCOMPARE(copy.url(5), QStringLiteral("u"));
    // Compares the addresses of the characters, not the text. It holds only if copies share their
    // data and equal URLs, here of the entries 1 and 5, are stored once.
    QCOMPARE(copy.url(5).constData(), snapshot.url(1).constData());
}

// Runs without a GUI. As the Q_OBJECT class is declared in this source file, its moc output has to
// be included here.
QTEST_GUILESS_MAIN(tst_OvBookmarkSnapshot)
#include "tst_ovbookmarksnapshot.moc"
