// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modeltestutil.h"

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>

#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using ModelTest::byId;

namespace
{
// Records every call as "visit:<name>", "enter:<name>" or "leave:<name>",
// where the name is the element's "id", else its title.
class Recorder : public OvBookmarkGroupTraverser
{
public:
    // Filled in step with nodes: the entry at one position of both lists comes from the same
    // callback.
    QStringList events;
    QList<OvBookmark> nodes;
    // Number of folders entered and not yet left. It must be back at 0 after a complete walk.
    int depth = 0;
    int maxDepth = 0;

    void visit(const OvBookmark &bookmark) override { record(QStringLiteral("visit:"), bookmark); }
    void visitEnter(const OvBookmarkGroup &group) override
    {
        record(QStringLiteral("enter:"), group);
        // Raises the depth first and then compares, so a folder directly below the start counts as
        // level 1.
        maxDepth = std::max(maxDepth, ++depth);
    }
    void visitLeave(const OvBookmarkGroup &group) override
    {
        record(QStringLiteral("leave:"), group);
        --depth;
    }

private:
    void record(const QString &kind, const OvBookmark &bm)
    {
        const QString id = bm.internalElement().attribute(QStringLiteral("id"));
        // Falls back to the title where there is no id, which is how the entries of the real file
        // and of the generated chain are told apart.
        events.append(kind + (id.isEmpty() ? bm.fullText() : id));
        nodes.append(bm);
    }
};

// Only overrides visit: folders still get entered and left.
class BookmarkCounter : public OvBookmarkGroupTraverser
{
public:
    int bookmarks = 0;
    int separators = 0;
    // The conditional picks one of the two counters, and the increment applies to the one it
    // picked.
    void visit(const OvBookmark &bookmark) override { ++(bookmark.isSeparator() ? separators : bookmarks); }
};
} // namespace

// Checks the order and number of the callbacks that a traversal makes, using the two helper
// classes above as listeners.
class tst_OvBookmarkGroupTraverser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void order_data();
    void order();
    void visitsDocumentNodes();
    void nullRoot();
    void deepNesting();
    void realWorldFile();
};

// Runs once before the tests and keeps QStandardPaths lookups away from the user's own
// directories.
void tst_OvBookmarkGroupTraverser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Each row gives the content of the root, the id of the start folder, with "" for the root, and
// the full list of expected callbacks.
void tst_OvBookmarkGroupTraverser::order_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("expected");

    const QString example = QStringLiteral("<bookmark id=\"B1\"/><folder id=\"F1\"><title>F</title><bookmark "
                                           "id=\"B2\"/><separator id=\"S1\"/></folder><bookmark id=\"B3\"/>");
    QTest::newRow("bookmarks, folder, separator")
        << example << ""
        << QStringList{QStringLiteral("visit:B1"), QStringLiteral("enter:F1"), QStringLiteral("visit:B2"),
                       QStringLiteral("visit:S1"), QStringLiteral("leave:F1"), QStringLiteral("visit:B3")};
    // The start folder gets neither enter nor leave, only its content is reported, and the walk
    // does not go on to B3 behind it.
    QTest::newRow("start folder is not visited")
        << example << "F1" << QStringList{QStringLiteral("visit:B2"), QStringLiteral("visit:S1")};
    QTest::newRow("no entries") << "<title>t</title><info/>"
                                << "" << QStringList();
    // Enter and leave come as a pair even when there is nothing between them.
    QTest::newRow("empty folder") << "<folder id=\"E\"/>"
                                  << "" << QStringList{QStringLiteral("enter:E"), QStringLiteral("leave:E")};
    // Three folders end at the same point, so the walk has to leave C, B and A one by one before
    // it reaches y.
    QTest::newRow("three levels") << "<folder id=\"A\"><folder id=\"B\"><folder id=\"C\"><bookmark "
                                     "id=\"x\"/></folder></folder></folder><bookmark id=\"y\"/>"
                                  << "" << QStringList{QStringLiteral("enter:A"), QStringLiteral("enter:B"),
                                                       QStringLiteral("enter:C"), QStringLiteral("visit:x"),
                                                       QStringLiteral("leave:C"), QStringLiteral("leave:B"),
                                                       QStringLiteral("leave:A"), QStringLiteral("visit:y")};
    QTest::newRow("folders one after another")
        << "<folder id=\"A\"/><folder id=\"B\"><folder id=\"C\"/></folder><separator id=\"s\"/>"
        << "" << QStringList{QStringLiteral("enter:A"), QStringLiteral("leave:A"), QStringLiteral("enter:B"),
                             QStringLiteral("enter:C"), QStringLiteral("leave:C"), QStringLiteral("leave:B"),
                             QStringLiteral("visit:s")};
    // Unknown elements are skipped together with their content, so hidden1 and hidden2 stay
    // unseen. The walk does not descend into a bookmark either.
    QTest::newRow("non-entries skipped") << "<title id=\"t\"/><info id=\"i\"/><bookmark id=\"b\"><title "
                                            "id=\"bt\"/></bookmark><desc id=\"d\"/><Folder id=\"F\">"
                                            "<bookmark id=\"hidden1\"/></Folder><xbel id=\"n\"><bookmark "
                                            "id=\"hidden2\"/></xbel><!--c--><separator id=\"s\"/>"
                                         << "" << QStringList{QStringLiteral("visit:b"), QStringLiteral("visit:s")};
}

void tst_OvBookmarkGroupTraverser::order()
{
    QFETCH(QString, content);
    QFETCH(QString, from);
    QFETCH(QStringList, expected);

    const QDomDocument doc = ModelTest::parse(QLatin1String("<xbel>") + content + QLatin1String("</xbel>"));
    const OvBookmarkGroup root(from.isEmpty() ? doc.documentElement() : byId(doc, from));
    QVERIFY(!root.isNull());
    Recorder recorder;
    recorder.traverse(root);
    QCOMPARE(recorder.events, expected);
    // Back at zero, so there were as many leave calls as enter calls.
    QCOMPARE(recorder.depth, 0);
}

void tst_OvBookmarkGroupTraverser::visitsDocumentNodes()
{
    QDomDocument doc = ModelTest::parse(QStringLiteral("<xbel><folder id=\"F\"><bookmark id=\"B\"/></folder></xbel>"));
    Recorder recorder;
    recorder.traverse(OvBookmarkGroup(doc.documentElement()));
    // Three callbacks are expected: entering F, visiting B and leaving F. The first and the last
    // carry the same folder.
    QCOMPARE(recorder.nodes.size(), 3);
    QVERIFY(recorder.nodes.at(0) == OvBookmark(byId(doc, QStringLiteral("F"))));
    QVERIFY(recorder.nodes.at(1) == OvBookmark(byId(doc, QStringLiteral("B"))));
    QVERIFY(recorder.nodes.at(2) == recorder.nodes.at(0));

    // The handles are the document's own nodes, not copies.
    OvBookmark visited = recorder.nodes.at(1);
    // Renames through the recorded handle and reads back through a fresh one, which works only if
    // both refer to one node.
    visited.setFullText(QStringLiteral("renamed"));
    QCOMPARE(OvBookmark(byId(doc, QStringLiteral("B"))).fullText(), QStringLiteral("renamed"));
}

// A null start group must produce no callbacks and must not crash.
void tst_OvBookmarkGroupTraverser::nullRoot()
{
    Recorder recorder;
    recorder.traverse(OvBookmarkGroup());
    QVERIFY(recorder.events.isEmpty());
}

// Walks 20000 nested folders, each with one bookmark titled with its level. A traversal with a
// call frame for each level could exhaust the stack.
void tst_OvBookmarkGroupTraverser::deepNesting()
{
    const int depth = 20000;
    QDomDocument doc(QStringLiteral("xbel"));
    QDomElement rootElement = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(rootElement);
    ModelTest::deepChain(doc, rootElement, depth, [&doc](QDomElement folder, int level) {
        folder.appendChild(ModelTest::titled(doc, QStringLiteral("bookmark"), QString::number(level)));
    });
    // Added to the root after the chain, so it is reached only once every folder has been left
    // again.
    OvBookmarkGroup(rootElement).createNewSeparator();

    Recorder recorder;
    recorder.traverse(OvBookmarkGroup(rootElement));
    // Each level gives an enter, a visit and a leave, 60000 events in all, and the separator adds
    // one more.
    QCOMPARE(recorder.events.size(), 3 * depth + 1);
    QCOMPARE(recorder.maxDepth, depth);
    QCOMPARE(recorder.depth, 0);
    QCOMPARE(recorder.events.at(0), QStringLiteral("enter:0"));
    QCOMPARE(recorder.events.at(1), QStringLiteral("visit:0"));
    // On the way down each level adds two events, enter and then visit, so level 19999 is visited
    // at index 2 * 19999 + 1 = 39999. The leave events follow from index 40000 to 59999, innermost
    // folder first.
    QCOMPARE(recorder.events.at(2 * depth - 1), QStringLiteral("visit:19999"));
    QCOMPARE(recorder.events.at(2 * depth), QStringLiteral("leave:19999"));
    QCOMPARE(recorder.events.at(3 * depth - 1), QStringLiteral("leave:0"));
    QCOMPARE(recorder.events.constLast(), QStringLiteral("visit:--- separator ---"));
}

void tst_OvBookmarkGroupTraverser::realWorldFile()
{
    QFile file(QStringLiteral(OV_TEST_DATA_DIR "/jennifer.xbel"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(file.readAll()));
    const OvBookmarkGroup root(doc.documentElement());

    Recorder recorder;
    recorder.traverse(root);
    QStringList folders;
    // std::as_const keeps the range loop from detaching the shared list.
    for (const QString &event : std::as_const(recorder.events)) {
        // The prefix "enter:" has six characters, so mid(6) leaves the folder's name.
        if (event.startsWith(QLatin1String("enter:")))
            folders.append(event.mid(6));
    }
    QCOMPARE(folders,
             (QStringList{QStringLiteral("Qt Resources"), QStringLiteral("Qt Partners"),
                          QStringLiteral("Community Resources"), QStringLiteral("Online Dictionaries")}));
    // The start group is not counted, so 2 means a top-level folder with one more folder inside
    // it.
    QCOMPARE(recorder.maxDepth, 2);
    QCOMPARE(recorder.events.at(1), QStringLiteral("enter:Qt Partners"));
    QCOMPARE(recorder.events.at(2), QStringLiteral("visit:Training Partners"));
    QCOMPARE(recorder.events.constLast(), QStringLiteral("leave:Online Dictionaries"));

    // A listener that overrides visit alone must still get the entries of nested folders.
    BookmarkCounter counter;
    counter.traverse(root);
    // Counts bookmarks at all levels. The two top-level folders hold 4 and 9 directly, and the
    // other 12 are in the inner folders.
    QCOMPARE(counter.bookmarks, 25);
    QCOMPARE(counter.separators, 2);
}

// Creates a main() without GUI support. The moc file has to be included after the class because
// the class is declared in this source file.
QTEST_GUILESS_MAIN(tst_OvBookmarkGroupTraverser)
#include "tst_ovbookmarkgrouptraverser.moc"
