// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modeltestutil.h"

#include <OvBookmark>
#include <OvBookmarkGroup>

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using ModelTest::byId;
using ModelTest::compact;
using ModelTest::shape;

namespace
{
// Reads the raw attribute instead of going through the bookmark API. QDom returns an empty string
// for a missing attribute, so an entry without an id would show up as "" in the lists compared
// below.
QString idOf(const OvBookmark &bm)
{
    return bm.internalElement().attribute(QStringLiteral("id"));
}

// The group named by @p id in @p doc; the root for an empty id.
OvBookmarkGroup groupById(const QDomDocument &doc, const QString &id)
{
    return OvBookmarkGroup(id.isEmpty() ? doc.documentElement() : byId(doc, id));
}
} // namespace

// Tests folder handles against small XBEL documents that are parsed in place. The handles work on
// the document's own nodes, so most tests act through a handle and then compare the tree itself.
// Where a test has a partner ending in _data, Qt Test matches the two by name and runs the test
// once per row.
class tst_OvBookmarkGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot once, before the first test function.
    void initTestCase();
    void entries_data();
    void entries();
    void indexOfOutsiders();
    void flags_data();
    void flags();
    void createdNodesGoLast();
    void addExistingBookmark();
    void moveBookmark_data();
    void moveBookmark();
    void deleteBookmark_data();
    void deleteBookmark();
    void deletedBookmarkOutlivesDocument();
    void findToolbar_data();
    void findToolbar();
    void findToolbarDeep();
    void groupUrlList_data();
    void groupUrlList();
    void nullGroup();
    void realWorldFile();
};

void tst_OvBookmarkGroup::initTestCase()
{
    // Test mode points QStandardPaths at separate locations, so a lookup of a writable path during
    // the tests does not lead to the user's own data.
    QStandardPaths::setTestModeEnabled(true);
}

// Each row gives the inner XML of one folder and the ids that should count as its entries, in
// document order. Bookmarks, separators and folders are entries; other nodes are passed over.
void tst_OvBookmarkGroup::entries_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("expected");

    // The bookmark "in" belongs to folder f, so it must not appear here: the walk stays on one
    // level.
    QTest::newRow("own children skipped") << "<title>F</title><info/><!--note--><bookmark id=\"b\"/><separator "
                                             "id=\"s\"/><folder id=\"f\"><bookmark id=\"in\"/></folder>"
                                          << QStringList{QStringLiteral("b"), QStringLiteral("s"), QStringLiteral("f")};
    // Tag names are case-sensitive, so Bookmark and FOLDER are no entries, and neither is a nested
    // xbel element. The loose text and the processing instruction are not elements at all.
    QTest::newRow("foreign tags skipped")
        << "<Bookmark id=\"x1\"/><xbel id=\"x2\"/><bookmark id=\"b1\"/>some text<desc/><FOLDER id=\"x3\"/><separator "
           "id=\"s1\"/><link id=\"x4\"/><?pi data?>"
        << QStringList{QStringLiteral("b1"), QStringLiteral("s1")};
    // Non-entries sit between entries and also at the end, so a step has to skip them in both
    // directions and the forward walk has to end although a sibling is left.
    QTest::newRow("entries between non-entries")
        << "<folder id=\"f1\"/><desc/><folder id=\"f2\"/><info/><separator id=\"s1\"/><separator id=\"s2\"/><title/>"
        << QStringList{QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("s1"), QStringLiteral("s2")};
    QTest::newRow("no entries") << "<title>t</title><desc>d</desc><!--c-->" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

// Walks the same folder forwards and backwards and then checks the index of each entry, so that
// first, next, previous, indexOf and positionInParent must agree on what an entry is.
void tst_OvBookmarkGroup::entries()
{
    QFETCH(QString, content);
    QFETCH(QStringList, expected);

    QDomDocument doc
        = ModelTest::parse(QLatin1String("<xbel><folder id=\"g\">") + content + QLatin1String("</folder></xbel>"));
    const OvBookmarkGroup group(byId(doc, QStringLiteral("g")));
    QVERIFY(!group.isNull());

    QStringList forward;
    QList<OvBookmark> entries;
    // A null handle marks the end of the walk. For a folder without entries first() already
    // returns one, so the loop body never runs.
    for (OvBookmark bm = group.first(); !bm.isNull(); bm = group.next(bm)) {
        forward.append(idOf(bm));
        entries.append(bm);
    }
    QCOMPARE(forward, expected);

    QStringList backward;
    // constLast() must not be called on an empty list. Without entries the backward list simply
    // stays empty, which is what those rows expect.
    if (!entries.isEmpty()) {
        // Starts from the last entry and prepends, so the ids end up in document order and can be
        // compared with the same expected list.
        for (OvBookmark bm = entries.constLast(); !bm.isNull(); bm = group.previous(bm))
            backward.prepend(idOf(bm));
    }
    QCOMPARE(backward, expected);

    // Positions count entries, not child nodes. In "entries between non-entries", s1 is the fifth
    // child of the folder, but its index is 2, after f1 and f2.
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(group.indexOf(entries.at(i)), i);
        QCOMPARE(entries.at(i).positionInParent(), i);
    }
}

// indexOf must return -1 for whatever is not a direct entry of the group: a child of another
// folder, a grandchild, a title, the group itself and a null bookmark.
void tst_OvBookmarkGroup::indexOfOutsiders()
{
    QDomDocument doc
        = ModelTest::parse(QStringLiteral("<xbel><folder id=\"g\"><title id=\"t\">G</title><bookmark id=\"a\"/><folder "
                                          "id=\"sub\"><bookmark id=\"deep\"/></folder></folder>"
                                          "<folder id=\"o\"><bookmark id=\"x\"/></folder></xbel>"));
    const OvBookmarkGroup group(byId(doc, QStringLiteral("g")));
    // The title before it is not counted, so "a" has index 0 although it is the second child
    // element.
    QCOMPARE(group.indexOf(OvBookmark(byId(doc, QStringLiteral("a")))), 0);
    QCOMPARE(group.indexOf(OvBookmark(byId(doc, QStringLiteral("sub")))), 1);
    QCOMPARE(group.indexOf(OvBookmark(byId(doc, QStringLiteral("x")))), -1);
    QCOMPARE(group.indexOf(OvBookmark(byId(doc, QStringLiteral("deep")))), -1);
    // The title is a direct child and has an id, so it can be wrapped in a handle, but its tag
    // does not make it an entry.
    QCOMPARE(group.indexOf(OvBookmark(byId(doc, QStringLiteral("t")))), -1);
    QCOMPARE(group.indexOf(group), -1);
    QCOMPARE(group.indexOf(OvBookmark()), -1);
}

// Both flags depend on one exact, lower-case value: a folder is open when folded is "no", and is
// the toolbar when toolbar is "yes". A missing, empty or differently cased value gives false for
// both.
void tst_OvBookmarkGroup::flags_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("toolbar");

    QTest::newRow("none") << "" << false << false;
    // The attribute has the opposite sense of the method: folded="no" means open. Without the
    // attribute the folder counts as closed.
    QTest::newRow("folded no") << "folded=\"no\"" << true << false;
    QTest::newRow("folded yes") << "folded=\"yes\"" << false << false;
    QTest::newRow("folded No") << "folded=\"No\"" << false << false;
    QTest::newRow("folded empty") << "folded=\"\"" << false << false;
    QTest::newRow("toolbar yes") << "toolbar=\"yes\"" << false << true;
    QTest::newRow("toolbar YES") << "toolbar=\"YES\"" << false << false;
    QTest::newRow("toolbar no, open") << "toolbar=\"no\" folded=\"no\"" << true << false;
}

void tst_OvBookmarkGroup::flags()
{
    QFETCH(QString, attributes);
    QFETCH(bool, open);
    QFETCH(bool, toolbar);

    // The document is a local of the test, so it stays alive as long as the group handle that
    // points into it.
    QDomDocument doc;
    const OvBookmarkGroup group(ModelTest::wrapped(doc, QLatin1String("<folder ") + attributes + QLatin1String("/>")));
    QVERIFY(!group.isNull());
    QCOMPARE(group.isOpen(), open);
    QCOMPARE(group.isToolbarGroup(), toolbar);
}

// Creates one node of each kind in a folder that already ends with a non-entry child. New nodes go
// after all children, so they follow the info element and not just the last bookmark.
void tst_OvBookmarkGroup::createdNodesGoLast()
{
    QDomDocument doc
        = ModelTest::parse(QStringLiteral("<xbel><folder><title>G</title><bookmark/><info/></folder></xbel>"));
    // The folder has no id, so it is reached as the first entry of the root.
    OvBookmarkGroup group = OvBookmarkGroup(doc.documentElement()).first().toGroup();

    const OvBookmarkGroup folder = group.createNewFolder(QStringLiteral("Sub"));
    // A null title is allowed and must still produce a title element.
    const OvBookmarkGroup untitled = group.createNewFolder(QString());
    const OvBookmark separator = group.createNewSeparator();
    const OvBookmark bookmark
        = group.addBookmark(QStringLiteral("Page"), QUrl(QStringLiteral("http://a/b c")), QString());

    // Compares the complete XML of the folder, so a stray or misplaced node also fails. The space
    // in the URL is stored as %20 in href.
    QCOMPARE(ModelTest::withoutStamps(compact(group.internalElement())),
             ModelTest::withOwners(QStringLiteral(
                 "<folder><title>G</title><bookmark/><info/><folder><title>Sub</title></"
                 "folder><folder><title></title></folder>"
                 "<separator/><bookmark href=\"http://a/b%20c\"><title>Page</title></bookmark></folder>")));
    // A new folder starts closed and without the toolbar mark, in line with the defaults for
    // missing attributes in flags().
    QVERIFY(folder.isGroup());
    QVERIFY(!folder.isOpen());
    QVERIFY(!folder.isToolbarGroup());
    QCOMPARE(folder.fullText(), QStringLiteral("Sub"));
    // The empty title still has its text node, ready for setFullText.
    QVERIFY(untitled.internalElement().firstChildElement(QStringLiteral("title")).firstChild().isText());
    QVERIFY(separator.isSeparator());
    QCOMPARE(bookmark.fullText(), QStringLiteral("Page"));
    // The entries are the old bookmark at 0, "Sub" at 1, the untitled folder at 2, the separator
    // at 3 and this bookmark at 4. The title and info elements do not count.
    QCOMPARE(group.indexOf(bookmark), 4);
}

// Passing an existing bookmark to addBookmark moves its node instead of copying it. The call
// returns the bookmark it was given, even when the tree stays as it was, so the return value does
// not tell whether a move took place.
void tst_OvBookmarkGroup::addExistingBookmark()
{
    QDomDocument doc = ModelTest::parse(
        QStringLiteral("<xbel><folder id=\"a\"><bookmark id=\"x\"/><bookmark id=\"y\"/></folder><folder "
                       "id=\"b\"><title/><bookmark id=\"z\"/></folder></xbel>"));
    OvBookmarkGroup a(byId(doc, QStringLiteral("a")));
    OvBookmarkGroup b(byId(doc, QStringLiteral("b")));
    const OvBookmark x(byId(doc, QStringLiteral("x")));

    // x leaves folder a and becomes the last child of b, and the handle taken before the move
    // still refers to it.
    QVERIFY(b.addBookmark(x) == x);
    QCOMPARE(shape(doc.documentElement()), QStringLiteral("xbel(a(y) b(title z x))"));
    // With x gone, y is the last and sole entry of a, so adding it again must leave the tree
    // unchanged and must not lose the node.
    QVERIFY(a.addBookmark(OvBookmark(byId(doc, QStringLiteral("y")))) == OvBookmark(byId(doc, QStringLiteral("y"))));
    QCOMPARE(shape(doc.documentElement()), QStringLiteral("xbel(a(y) b(title z x))"));

    // A folder never goes into itself or below itself.
    QVERIFY(a.addBookmark(a) == a);
    OvBookmarkGroup root(doc.documentElement());
    // The root contains b, so this move would make the tree a cycle. It has to be ignored.
    b.addBookmark(root);
    QCOMPARE(shape(doc.documentElement()), QStringLiteral("xbel(a(y) b(title z x))"));
}

// Each row moves an item into a group behind an anchor. An empty string stands for the root in the
// group and item columns, and for a null anchor, meaning the front, in the after column. In the
// expected shapes a node appears under its id, or under its tag name if it has none.
void tst_OvBookmarkGroup::moveBookmark_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("expectedShape");

    // Folder g has the children t, info, a, s and b, of which the last three are entries. Folder o
    // supplies an item and an anchor from outside.
    const QString two = QStringLiteral("<folder id=\"g\"><title id=\"t\"/><info/><bookmark id=\"a\"/><separator "
                                       "id=\"s\"/><bookmark id=\"b\"/></folder>"
                                       "<folder id=\"o\"><bookmark id=\"x\"/></folder>");
    QTest::newRow("after an entry") << two << "g"
                                    << "b"
                                    << "a" << true << "xbel(g(t info a b s) o(x))";
    QTest::newRow("after the last entry") << two << "g"
                                          << "a"
                                          << "b" << true << "xbel(g(t info s b a) o(x))";
    // The anchor need not be an entry: any direct child will do here. The bookmark goes straight
    // behind the title, ahead of info.
    QTest::newRow("after a non-entry child") << two << "g"
                                             << "b"
                                             << "t" << true << "xbel(g(t b info a s) o(x))";
    // The front is the place before the first entry, not before the first child, so title and info
    // keep their lead.
    QTest::newRow("to the front") << two << "g"
                                  << "b"
                                  << "" << true << "xbel(g(t info b a s) o(x))";
    // A move that changes nothing still counts as success.
    QTest::newRow("already first") << two << "g"
                                   << "a"
                                   << "" << true << "xbel(g(t info a s b) o(x))";
    // The item is taken out of its old parent, so o ends up empty and is printed without brackets.
    QTest::newRow("in from another folder") << two << "g"
                                            << "x"
                                            << "s" << true << "xbel(g(t info a s x b) o)";
    QTest::newRow("in from another folder to the front") << two << "g"
                                                         << "x"
                                                         << "" << true << "xbel(g(t info x a s b) o)";
    // The anchor must be a child of the target group. Otherwise the move is refused and the tree
    // stays untouched, which the unchanged shape proves.
    QTest::newRow("after from another folder fails") << two << "g"
                                                     << "a"
                                                     << "x" << false << "xbel(g(t info a s b) o(x))";
    QTest::newRow("after itself fails") << two << "g"
                                        << "a"
                                        << "a" << false << "xbel(g(t info a s b) o(x))";
    QTest::newRow("folder into itself fails") << two << "g"
                                              << "g"
                                              << "" << false << "xbel(g(t info a s b) o(x))";

    // Folder p holds q, and q holds q1, which allows moves of a folder into its own descendants.
    // Such a move would cut the subtree off from the document, so it has to fail with an anchor
    // and without one.
    const QString nested = QStringLiteral(
        "<folder id=\"p\"><folder id=\"q\"><bookmark id=\"q1\"/></folder></folder><bookmark id=\"r\"/>");
    QTest::newRow("folder below itself fails") << nested << "q"
                                               << "p"
                                               << "q1" << false << "xbel(p(q(q1)) r)";
    QTest::newRow("folder to the front below itself fails") << nested << "q"
                                                            << "p"
                                                            << "" << false << "xbel(p(q(q1)) r)";
    // The empty item is the root element itself, which contains every possible target.
    QTest::newRow("root below itself fails") << nested << "p"
                                             << ""
                                             << "" << false << "xbel(p(q(q1)) r)";
    // The opposite direction is fine: q moves up out of p and takes its content along.
    QTest::newRow("folder out to the root") << nested << ""
                                            << "q"
                                            << "r" << true << "xbel(p r q(q1))";

    // There is no entry to go in front of, so the item goes behind the title.
    QTest::newRow("only a title: after it") << "<folder id=\"e\"><title/></folder><bookmark id=\"x\"/>"
                                            << "e"
                                            << "x"
                                            << "" << true << "xbel(e(title x))";
    QTest::newRow("empty folder: only child") << "<folder id=\"e\"/><bookmark id=\"x\"/>"
                                              << "e"
                                              << "x"
                                              << "" << true << "xbel(e(x))";
    // Comments, text and processing instructions before the first entry keep their place. The
    // shape shows them as #c, #t and #pi, and the moved item goes between them and the old first
    // entry.
    QTest::newRow("leading comment")
        << "<folder id=\"c\"><!--note--><bookmark id=\"c1\"/><bookmark id=\"c2\"/></folder>"
        << "c"
        << "c2"
        << "" << true << "xbel(c(#c c2 c1))";
    // c1 is already the first entry although a comment precedes it, so the order must not change.
    QTest::newRow("leading comment, already first")
        << "<folder id=\"c\"><!--note--><bookmark id=\"c1\"/><bookmark id=\"c2\"/></folder>"
        << "c"
        << "c1"
        << "" << true << "xbel(c(#c c1 c2))";
    QTest::newRow("leading text") << "<folder id=\"c\">lead<bookmark id=\"c1\"/><separator id=\"c2\"/></folder>"
                                  << "c"
                                  << "c2"
                                  << "" << true << "xbel(c(#t c2 c1))";
    QTest::newRow("leading processing instruction")
        << "<folder id=\"c\"><?note x?><folder id=\"c1\"/><bookmark id=\"c2\"/></folder>"
        << "c"
        << "c2"
        << "" << true << "xbel(c(#pi c2 c1))";
    QTest::newRow("only a comment") << "<folder id=\"c\"><!--x--></folder><bookmark id=\"y\"/>"
                                    << "c"
                                    << "y"
                                    << "" << true << "xbel(c(#c y))";
    // The upper-case Bookmark is not an entry. It stays in front, and f2 goes before f1, the first
    // real entry.
    QTest::newRow("foreign element before the first entry")
        << "<folder id=\"f\"><Bookmark id=\"f0\"/><bookmark id=\"f1\"/><bookmark id=\"f2\"/></folder>"
        << "f"
        << "f2"
        << "" << true << "xbel(f(f0 f2 f1))";
}

void tst_OvBookmarkGroup::moveBookmark()
{
    QFETCH(QString, content);
    QFETCH(QString, group);
    QFETCH(QString, item);
    QFETCH(QString, after);
    QFETCH(bool, expected);
    QFETCH(QString, expectedShape);

    QDomDocument doc = ModelTest::parse(QLatin1String("<xbel>") + content + QLatin1String("</xbel>"));
    QVERIFY(!doc.documentElement().isNull());
    OvBookmarkGroup target = groupById(doc, group);
    // Here an empty id selects the root as the item, while one line below it selects a null
    // element as the anchor.
    const OvBookmark moved(item.isEmpty() ? doc.documentElement() : byId(doc, item));
    const OvBookmark anchor(after.isEmpty() ? QDomElement() : byId(doc, after));
    QVERIFY(!target.isNull());
    QVERIFY(!moved.isNull());
    // A null anchor means the front. If a row named an anchor that came back null, it would
    // quietly test another kind of move, so the row stops here.
    QCOMPARE(after.isEmpty(), anchor.isNull());

    // Checks the return value and the tree together, so a refused move that still altered
    // something is caught.
    QCOMPARE(target.moveBookmark(moved, anchor), expected);
    QCOMPARE(shape(doc.documentElement()), expectedShape);
}

// Deletion works on direct children of the group alone. Rows that name a grandchild or a child of
// another folder expect the tree to stay as it was.
void tst_OvBookmarkGroup::deleteBookmark_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expectedShape");

    QTest::newRow("direct child") << "g"
                                  << "a"
                                  << "xbel(g(title sub(deep)) o(x))";
    // The whole subtree goes with the folder, so "deep" disappears too.
    QTest::newRow("direct folder with its entries") << "g"
                                                    << "sub"
                                                    << "xbel(g(title a(title)) o(x))";
    QTest::newRow("grandchild stays") << "g"
                                      << "deep"
                                      << "xbel(g(title a(title) sub(deep)) o(x))";
    QTest::newRow("other folder's child stays") << "g"
                                                << "x"
                                                << "xbel(g(title a(title) sub(deep)) o(x))";
    QTest::newRow("from the root") << ""
                                   << "o"
                                   << "xbel(g(title a(title) sub(deep)))";
}

void tst_OvBookmarkGroup::deleteBookmark()
{
    QFETCH(QString, group);
    QFETCH(QString, item);
    QFETCH(QString, expectedShape);

    QDomDocument doc = ModelTest::parse(
        QStringLiteral("<xbel><folder id=\"g\"><title>G</title><bookmark id=\"a\"><title>A</title></bookmark><folder "
                       "id=\"sub\"><bookmark "
                       "id=\"deep\"/></folder></folder><folder id=\"o\"><bookmark id=\"x\"/></folder></xbel>"));
    OvBookmarkGroup target = groupById(doc, group);
    const OvBookmark victim(byId(doc, item));
    // Title and parent are read before the call, because the deletion may cut the node from its
    // parent. The title is needed later to show that a deleted bookmark can still be read.
    const QString titleBefore = victim.fullText();
    const bool direct = victim.parentGroup() == target;

    target.deleteBookmark(victim);
    // The titles here hold text and would appear as title(#t). Removing that part keeps the
    // expected shapes in the table short.
    QString actual = shape(doc.documentElement());
    actual.remove(QLatin1String("(#t)")); // titles hold text
    QCOMPARE(actual, expectedShape);
    // A deleted bookmark has lost its parent, while one the group does not own keeps it.
    QCOMPARE(victim.hasParent(), !direct);
    QCOMPARE(victim.fullText(), titleBefore);
    // A bookmark outside any tree has no position, and address() reports this with the text
    // "ERROR".
    if (direct)
        QCOMPARE(victim.address(), QStringLiteral("ERROR"));
}

// QDom leaves a removed node pointing at its document without keeping that
// alive: after a reload replaced the document, edits that create nodes read
// freed memory (a crash, or an error under AddressSanitizer).
void tst_OvBookmarkGroup::deletedBookmarkOutlivesDocument()
{
    QDomDocument doc = ModelTest::parse(QStringLiteral(
        "<xbel><folder id=\"g\"><title>G</title><bookmark id=\"a\" href=\"http://a/\"/></folder></xbel>"));
    OvBookmark removed(byId(doc, QStringLiteral("a")));
    OvBookmarkGroup(byId(doc, QStringLiteral("g"))).deleteBookmark(removed);
    // Assigning the new document replaces the one the removed bookmark came from, just as a reload
    // does.
    doc = ModelTest::parse(QStringLiteral("<xbel><folder><title>New</title></folder></xbel>"));

    // The bookmark has no title yet, so setting one has to create nodes, and for that it needs a
    // living owner document. The calls below likewise write data the bookmark did not have before.
    removed.setFullText(QStringLiteral("A"));
    removed.setDescription(QStringLiteral("about"));
    removed.setIcon(QStringLiteral("go-home"));
    removed.updateAccessMetadata();
    QVERIFY(!removed.internalElement().ownerDocument().isNull());
    QCOMPARE(removed.fullText(), QStringLiteral("A"));
    // There was no earlier visit count, so the first recorded access sets it to 1.
    QCOMPARE(removed.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));

    OvBookmarkGroup folder = OvBookmarkGroup(doc.documentElement()).first().toGroup();
    // The bookmark now enters a different document from the one it was parsed in.
    folder.addBookmark(removed);
    // Addresses count entries from zero: the folder is entry 0 of the root, and the bookmark is
    // entry 0 of the folder because the title is not counted.
    QCOMPARE(removed.address(), QStringLiteral("/0/0"));
    QCOMPARE(removed.url(), QUrl(QStringLiteral("http://a/")));
    // The description was written while the bookmark was detached, so finding it in the new
    // document shows that the edits came along.
    QVERIFY(doc.toString(-1).contains(QLatin1String("<desc>about</desc>")));
}

// The root column holds the opening tag, so a row can mark the root element itself. An empty
// "from" starts at the root, and an empty "expected" means that no toolbar folder is found.
void tst_OvBookmarkGroup::findToolbar_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("expected");

    // The start folder is checked before its content.
    QTest::newRow("marked root wins") << "<xbel id=\"r\" toolbar=\"yes\">"
                                      << "<folder id=\"a\" toolbar=\"yes\"/>"
                                      << ""
                                      << "r";
    // a2 lies deeper than b but comes earlier in document order, so it wins. A search level by
    // level would return b.
    QTest::newRow("depth first")
        << "<xbel>"
        << "<folder id=\"a\"><folder id=\"a1\"/><folder id=\"a2\" toolbar=\"yes\"/></folder><folder "
           "id=\"b\" toolbar=\"yes\"/>"
        << ""
        << "a2";
    QTest::newRow("ancestor before descendant")
        << "<xbel>"
        << "<folder id=\"a\" toolbar=\"yes\"><folder id=\"a1\" toolbar=\"yes\"/></folder>"
        << ""
        << "a";
    // The search goes down through a, a1 and a11, finds nothing, and has to climb back two levels
    // to go on with b and b1.
    QTest::newRow("back up from a deep branch")
        << "<xbel>"
        << "<folder id=\"a\"><folder id=\"a1\"><folder id=\"a11\"/></folder><bookmark/>"
           "</folder><separator/><folder id=\"b\"><folder id=\"b1\" toolbar=\"yes\"/></folder>"
        << ""
        << "b1";
    // The mark counts on folders alone, and the search does not look inside other elements: bm is
    // a bookmark, and h1 and h2 are hidden below non-folders.
    QTest::newRow("only through folders") << "<xbel>"
                                          << "<bookmark id=\"bm\" toolbar=\"yes\"><folder id=\"h1\" "
                                             "toolbar=\"yes\"/></bookmark><xbel id=\"nx\"><folder id=\"h2\" "
                                             "toolbar=\"yes\"/></xbel><folder id=\"c\" toolbar=\"yes\"/>"
                                          << ""
                                          << "c";
    QTest::newRow("value compared exactly") << "<xbel>"
                                            << "<folder id=\"a\" toolbar=\"Yes\"/>"
                                            << ""
                                            << "";
    QTest::newRow("none") << "<xbel>"
                          << "<folder id=\"a\"><folder/></folder><bookmark/>"
                          << ""
                          << "";
    QTest::newRow("from a subfolder")
        << "<xbel>"
        << "<folder id=\"x\" toolbar=\"yes\"/><folder id=\"a\"><folder id=\"a1\"><folder id=\"a11\" "
           "toolbar=\"yes\"/></folder></folder>"
        << "a"
        << "a11";
    // b is marked but is a sibling of the start folder. When a is used up, the search must end
    // instead of going on to its siblings.
    QTest::newRow("never above the start")
        << "<xbel>"
        << "<folder id=\"a\"><folder id=\"a1\"/></folder><folder id=\"b\" toolbar=\"yes\"/>"
        << "a"
        << "";
    QTest::newRow("start marked") << "<xbel>"
                                  << "<folder id=\"a\" toolbar=\"yes\"><folder id=\"a1\" toolbar=\"yes\"/></folder>"
                                  << "a1"
                                  << "a1";
}

void tst_OvBookmarkGroup::findToolbar()
{
    QFETCH(QString, root);
    QFETCH(QString, content);
    QFETCH(QString, from);
    QFETCH(QString, expected);

    // The row supplies just the opening tag of the root, so the closing tag is added here.
    QDomDocument doc = ModelTest::parse(root + content + QLatin1String("</xbel>"));
    const OvBookmarkGroup start = groupById(doc, from);
    QVERIFY(!start.isNull());
    const QDomElement found = start.findToolbar();
    // A null element is the "not found" result. For the other rows, the default "(null)" makes a
    // missing element or id readable in the failure message.
    if (expected.isEmpty())
        QVERIFY(found.isNull());
    else
        QCOMPARE(found.attribute(QStringLiteral("id"), QStringLiteral("(null)")), expected);
}

// Searches a chain of 20000 nested folders. A search that used a call frame for each level could
// run out of stack here.
void tst_OvBookmarkGroup::findToolbarDeep()
{
    const int depth = 20000;
    QDomDocument doc(QStringLiteral("xbel"));
    QDomElement rootElement = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(rootElement);
    OvBookmarkGroup root(rootElement);
    const OvBookmarkGroup deepest(ModelTest::deepChain(doc, rootElement, depth, [&doc](QDomElement folder, int) {
        folder.appendChild(ModelTest::titled(doc, QStringLiteral("bookmark"), QStringLiteral("b")));
    }));
    // Created after the chain, so it follows the whole chain in document order.
    OvBookmarkGroup late = root.createNewFolder(QStringLiteral("late"));
    late.internalElement().setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    deepest.internalElement().setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));

    // Both folders are marked at this point, and the deepest one wins because it comes first in
    // document order.
    QVERIFY(root.findToolbar() == deepest.internalElement());
    deepest.internalElement().removeAttribute(QStringLiteral("toolbar"));
    // Climbs all the way back up before reaching the later folder.
    QVERIFY(root.findToolbar() == late.internalElement());
    // The marked folder lies outside the chain, so a search that starts at the chain's top folder
    // must return null.
    QVERIFY(root.first().toGroup().findToolbar().isNull());
}

// Rows list the URLs of the folder's direct bookmarks in document order. Separators and bookmarks
// in subfolders add nothing.
void tst_OvBookmarkGroup::groupUrlList_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QList<QUrl>>("expected");

    QTest::newRow("direct bookmarks only")
        << "<title>G</title><bookmark href=\"http://one/\"/><separator/><folder><bookmark "
           "href=\"http://inner/\"/></folder><bookmark "
           "href=\"http://two/a%20b\"/>"
        << QList<QUrl>{QUrl(QStringLiteral("http://one/")), QUrl(QStringLiteral("http://two/a b"))};
    // A bookmark without href still contributes an empty QUrl, so the list has one item per
    // bookmark. The upper-case Bookmark is not one and is left out.
    QTest::newRow("bookmark without href")
        << "<bookmark href=\"http://one/\"/><bookmark/><Bookmark href=\"http://no/\"/>"
        << QList<QUrl>{QUrl(QStringLiteral("http://one/")), QUrl()};
    QTest::newRow("no bookmarks") << "<separator/><folder/>" << QList<QUrl>();
}

void tst_OvBookmarkGroup::groupUrlList()
{
    QFETCH(QString, content);
    QFETCH(QList<QUrl>, expected);

    QDomDocument doc;
    const OvBookmarkGroup group(
        ModelTest::wrapped(doc, QLatin1String("<folder>") + content + QLatin1String("</folder>")));
    QVERIFY(!group.isNull());
    QCOMPARE(group.groupUrlList(), expected);
}

// Calls the group methods on a null handle. They must do nothing and return null, false, -1 or an
// empty list.
void tst_OvBookmarkGroup::nullGroup()
{
    // The pattern matches every message, so a single warning fails the test. It has to be set
    // before the calls it should watch.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QDomDocument doc = ModelTest::parse(QStringLiteral("<xbel><bookmark id=\"b\"/></xbel>"));
    const OvBookmark bm(byId(doc, QStringLiteral("b")));

    OvBookmarkGroup group;
    QVERIFY(group.first().isNull());
    QVERIFY(group.createNewFolder(QStringLiteral("f")).isNull());
    QVERIFY(group.createNewSeparator().isNull());
    QVERIFY(group.addBookmark(QStringLiteral("t"), QUrl(QStringLiteral("http://a/")), QString()).isNull());
    // Even a null group hands back the bookmark it was given, and that bookmark stays where it is.
    QVERIFY(group.addBookmark(bm) == bm);
    QVERIFY(!group.moveBookmark(bm, OvBookmark()));
    group.deleteBookmark(bm);
    QCOMPARE(group.indexOf(bm), -1);
    QVERIFY(group.groupUrlList().isEmpty());
    QVERIFY(!group.isOpen());
    QVERIFY(!group.isToolbarGroup());
    QVERIFY(group.findToolbar().isNull());
    // Adding, moving and deleting were all tried with a bookmark that lives in a real document, so
    // the unchanged tree shows that none of them touched it.
    QCOMPARE(shape(doc.documentElement()), QStringLiteral("xbel(b)"));
}

// Runs the navigation and URL methods on a larger file, whose expected titles, counts and
// positions are written out below. Changing that data file means adapting these numbers.
void tst_OvBookmarkGroup::realWorldFile()
{
    // The directory macro must expand to a string literal, which the compiler joins with the file
    // name.
    QFile file(QStringLiteral(OV_TEST_DATA_DIR "/jennifer.xbel"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(file.readAll()));
    const OvBookmarkGroup root(doc.documentElement());

    QStringList topTitles;
    for (OvBookmark bm = root.first(); !bm.isNull(); bm = root.next(bm))
        topTitles.append(bm.fullText());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    QCOMPARE(topTitles, (QStringList{QStringLiteral("Qt Resources"), QStringLiteral("Online Dictionaries")}));

    const OvBookmarkGroup resources = root.first().toGroup();
    const OvBookmarkGroup dictionaries = root.next(resources).toGroup();
    QVERIFY(resources.isOpen());
    QVERIFY(!resources.first().toGroup().isOpen());
    QCOMPARE(resources.groupUrlList().size(), 4);
    QCOMPARE(resources.groupUrlList().constFirst(), QUrl(QStringLiteral("http://qt.nokia.com/doc/qq/")));

    const QList<QUrl> urls = dictionaries.groupUrlList();
    QCOMPARE(urls.size(), 9);
    // This address has no scheme in the file, and it must come back as it stands, without one
    // being added.
    QCOMPARE(urls.at(4), QUrl(QStringLiteral("www.iee.et.tu-dresden.de/")));
    QCOMPARE(urls.at(6).toString(), QStringLiteral("http://atilf.atilf.fr/tlf.htm"));

    // The second separator is the eighth entry.
    OvBookmark entry = dictionaries.first();
    int separators = 0;
    // Stops with entry on the second separator. With fewer than two separators entry would end up
    // null, and the index check below would fail.
    for (; !entry.isNull(); entry = dictionaries.next(entry)) {
        if (entry.isSeparator() && ++separators == 2)
            break;
    }
    // Indexes start at zero, so the eighth entry has index 7.
    QCOMPARE(dictionaries.indexOf(entry), 7);
    QCOMPARE(dictionaries.previous(entry).fullText(), QStringLiteral("TU Chemnitz German-English Dictionary"));
    QVERIFY(root.findToolbar().isNull());
}

// Generates a main() with a QCoreApplication, so the test needs no display. The moc output is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_OvBookmarkGroup)
#include "tst_ovbookmarkgroup.moc"
