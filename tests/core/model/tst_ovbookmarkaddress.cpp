// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modeltestutil.h"

#include <OvBookmark>
#include <OvBookmarkGroup>

#include <QFile>
#include <QStandardPaths>
#include <QTest>

using ModelTest::byId;

namespace
{
// Resolves @p address below @p root by stepping through entries, the way a
// caller holding only an address finds its node again.
OvBookmark resolve(const OvBookmarkGroup &root, const QString &address)
{
    // Starting at the root means an address without components, such as "" or "/", returns the
    // root itself, because SkipEmptyParts leaves nothing to loop over.
    OvBookmark current = root;
    const QStringList parts = address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Each component is looked up inside the node found for the one before it. With the
        // fixture below, "/2/1" first moves from b0 over s1 to f2, then inside f2 from f2b0 to
        // f2f1.
        const OvBookmarkGroup group = current.toGroup();
        current = group.first();
        // Positions are zero-based, so the component is the number of next() steps after first().
        // A component that toInt() cannot read gives 0, and like a negative one it stays on the
        // first entry. The null check ends the walk when the position lies past the last entry.
        for (int i = part.toInt(); i > 0 && !current.isNull(); --i)
            current = group.next(current);
        // A missing entry ends the search with a null bookmark, so the remaining components are
        // never applied to a null node.
        if (current.isNull())
            break;
    }
    return current;
}

// Mixes nodes that take a position with nodes that do not. Below the root, b0, s1, f2 and b3 are 0
// to 3, while the title and the capitalised Folder are passed over. Inside f2, the title, info,
// comment and nested xbel take no position, so f2b0, f2f1 and f2b2 are 0, 1 and 2. The rows in
// address_data() and the addresses in detachedNodes() depend on this exact order.
const char *const fixture = "<xbel id=\"root\">"
                            "<title id=\"rt\">R</title>"
                            "<bookmark id=\"b0\"/>"
                            "<separator id=\"s1\"/>"
                            "<folder id=\"f2\"><title id=\"f2t\">F</title><info/><bookmark id=\"f2b0\"/><!--c-->"
                            "<folder id=\"f2f1\"><separator id=\"x0\"/><bookmark id=\"x1\"/></folder>"
                            "<xbel id=\"nested\"><bookmark id=\"n0\"/></xbel>"
                            "<bookmark id=\"f2b2\"/></folder>"
                            "<Folder id=\"foreign\"><bookmark id=\"inForeign\"/></Folder>"
                            "<bookmark id=\"b3\"/>"
                            "</xbel>";

// The document element here is not an xbel element, so an address has no valid root to start from
// and begins with ERROR.
const char *const foreignRoot
    = "<bookmarks id=\"r2\"><bookmark id=\"c0\"/><folder id=\"c1\"><bookmark id=\"c10\"/></folder></bookmarks>";
} // namespace

// Checks addresses from two sides: the static functions that work on the address text alone, and
// the addresses computed from nodes in a document. The later tests combine both and also lead
// addresses back to nodes through resolve(). Qt Test runs initTestCase() first and feeds each slot
// from the _data slot of the same name, if there is one.
class tst_OvBookmarkAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void stepAddresses_data();
    void stepAddresses();
    void commonParent_data();
    void commonParent();
    void address_data();
    void address();
    void detachedNodes();
    void deepNesting();
    void realWorldFile();
};

void tst_OvBookmarkAddress::initTestCase()
{
    // Redirects the standard locations to test directories, so it has to run before any test could
    // touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

// These rows are pure text without a document behind them, so they also pin down results for
// addresses that no node would have.
void tst_OvBookmarkAddress::stepAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("previous"); // "(null)" for a null string
    QTest::addColumn<QString>("next");

    QTest::newRow("/3/1") << "/3/1"
                          << "/3" << 1 << "/3/0"
                          << "/3/2";
    // The last component is treated as a whole number, not as a digit: 12 steps to 11 and 13.
    QTest::newRow("/3/12") << "/3/12"
                           << "/3" << 12 << "/3/11"
                           << "/3/13";
    QTest::newRow("/3/0") << "/3/0"
                          << "/3" << 0 << "(null)"
                          << "/3/1";
    QTest::newRow("/3/5") << "/3/5"
                          << "/3" << 5 << "/3/4"
                          << "/3/6";
    // The parent of a top-level entry is the root, whose address is the empty string.
    QTest::newRow("/3") << "/3"
                        << "" << 3 << "/2"
                        << "/4";
    // Without a component the position reads as 0, so there is no previous address and the next
    // one is "/1".
    QTest::newRow("root") << ""
                          << "" << 0 << "(null)"
                          << "/1";
    QTest::newRow("lone slash") << "/"
                                << "" << 0 << "(null)"
                                << "/1";
    // With no slash to cut at, the whole text is its own parent, and the next step appends "/1" to
    // it.
    QTest::newRow("ERROR is plain text here") << "ERROR"
                                              << "ERROR" << 0 << "(null)"
                                              << "ERROR/1";
    QTest::newRow("not a number") << "/1/x"
                                  << "/1" << 0 << "(null)"
                                  << "/1/1";
    // The number does not fit into an int, so the conversion fails and gives 0, just as for text
    // that is no number.
    QTest::newRow("out of range") << "/1/99999999999"
                                  << "/1" << 0 << "(null)"
                                  << "/1/1";
    // Steps are built from the parsed number, so the zeros are lost: 007 is read as 7 and leads to
    // 6 and 8.
    QTest::newRow("leading zeros") << "/1/007"
                                   << "/1" << 7 << "/1/6"
                                   << "/1/8";
    // The position stays signed, but the steps count in 32-bit unsigned numbers: -1 becomes
    // 4294967295, one less is 4294967294, and one more wraps round to 0.
    QTest::newRow("negative, unsigned steps") << "/1/-1"
                                              << "/1" << -1 << "/1/4294967294"
                                              << "/1/0";
    QTest::newRow("deep") << "/0/10/200/3000"
                          << "/0/10/200" << 3000 << "/0/10/200/2999"
                          << "/0/10/200/3001";
}

void tst_OvBookmarkAddress::stepAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, parent);
    QFETCH(int, position);
    QFETCH(QString, previous);
    QFETCH(QString, next);

    QCOMPARE(OvBookmark::parentAddress(address), parent);
    QCOMPARE(OvBookmark::positionInParent(address), position);
    const QString actualPrevious = OvBookmark::previousAddress(address);
    // QCOMPARE treats a null and an empty QString as equal, so nullness is checked separately in
    // both branches.
    if (previous == QLatin1String("(null)")) {
        QVERIFY(actualPrevious.isNull());
    } else {
        QVERIFY(!actualPrevious.isNull());
        QCOMPARE(actualPrevious, previous);
    }
    QCOMPARE(OvBookmark::nextAddress(address), next);
}

void tst_OvBookmarkAddress::commonParent_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");

    QTest::newRow("siblings") << "/1/2"
                              << "/1/3"
                              << "/1";
    // An address counts as its own common parent; the result is not shortened to "/1".
    QTest::newRow("same") << "/1/2"
                          << "/1/2"
                          << "/1/2";
    QTest::newRow("ancestor first") << "/1"
                                    << "/1/2"
                                    << "/1";
    QTest::newRow("ancestor second") << "/1/2/5"
                                     << "/1"
                                     << "/1";
    // Comparison goes by whole components. "/1" and "/10" share two characters but no component,
    // which leaves only the root.
    QTest::newRow("prefix digits are no component") << "/1"
                                                    << "/10"
                                                    << "";
    QTest::newRow("deeper prefix digits") << "/2/5/7"
                                          << "/2/5/70"
                                          << "/2/5";
    QTest::newRow("root and an entry") << ""
                                       << "/3"
                                       << "";
    QTest::newRow("entry and root") << "/3"
                                    << ""
                                    << "";
    QTest::newRow("both root") << ""
                               << ""
                               << "";
    QTest::newRow("long common part") << "/0/1/2"
                                      << "/0/1/2/3/4"
                                      << "/0/1/2";
    // Exactly "ERROR" on either side makes the result "ERROR", whatever the other address is.
    QTest::newRow("ERROR first") << "ERROR"
                                 << "/1"
                                 << "ERROR";
    QTest::newRow("ERROR second") << "/1"
                                  << "ERROR"
                                  << "ERROR";
    // One more letter and the text is compared like any other; it shares nothing with "/1", so the
    // result is empty.
    QTest::newRow("near ERROR is plain text") << "ERRORS"
                                              << "/1"
                                              << "";
}

void tst_OvBookmarkAddress::commonParent()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);

    QCOMPARE(OvBookmark::commonParent(first, second), expected);
}

void tst_OvBookmarkAddress::address_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("position");

    const QString doc = QString::fromLatin1(fixture);
    // The root has an empty address but position -1, since it is not an entry of any group.
    QTest::newRow("root") << doc << "root"
                          << "" << -1;
    // A node that is no entry still gets an address, with -1 as its component.
    QTest::newRow("root title") << doc << "rt"
                                << "/-1" << -1;
    QTest::newRow("first entry") << doc << "b0"
                                 << "/0" << 0;
    QTest::newRow("separator counts") << doc << "s1"
                                      << "/1" << 1;
    QTest::newRow("folder") << doc << "f2"
                            << "/2" << 2;
    QTest::newRow("folder title") << doc << "f2t"
                                  << "/2/-1" << -1;
    // Although f2b0 is the third child element of f2, it has position 0, because title and info
    // are not counted.
    QTest::newRow("behind title, info") << doc << "f2b0"
                                        << "/2/0" << 0;
    QTest::newRow("behind a comment") << doc << "f2f1"
                                      << "/2/1" << 1;
    QTest::newRow("third level separator") << doc << "x0"
                                           << "/2/1/0" << 0;
    QTest::newRow("third level bookmark") << doc << "x1"
                                          << "/2/1/1" << 1;
    // The address starts at the nearest enclosing xbel element, so the nested one is a root of its
    // own, and n0 inside it is "/0" without any trace of f2.
    QTest::newRow("nested xbel") << doc << "nested"
                                 << "" << -1;
    QTest::newRow("inside nested xbel") << doc << "n0"
                                        << "/0" << 0;
    // f2b0 and f2f1 take 0 and 1, the nested xbel is skipped, and f2b2 gets 2.
    QTest::newRow("nested xbel takes no position") << doc << "f2b2"
                                                   << "/2/2" << 2;
    QTest::newRow("foreign tag") << doc << "foreign"
                                 << "/-1" << -1;
    // The unknown parent contributes -1, while positions inside it are counted as usual.
    QTest::newRow("inside foreign tag") << doc << "inForeign"
                                        << "/-1/0" << 0;
    QTest::newRow("last entry") << doc << "b3"
                                << "/3" << 3;

    const QString other = QString::fromLatin1(foreignRoot);
    // The walk up finds no xbel element, hence the ERROR prefix; the document element itself then
    // adds -1.
    QTest::newRow("root with another tag") << other << "r2"
                                           << "ERROR/-1" << -1;
    QTest::newRow("below another root tag") << other << "c0"
                                            << "ERROR/-1/0" << 0;
    QTest::newRow("two below another root tag") << other << "c10"
                                                << "ERROR/-1/1/0" << 0;
}

void tst_OvBookmarkAddress::address()
{
    QFETCH(QString, xml);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    QFETCH(int, position);

    const QDomDocument doc = ModelTest::parse(xml);
    const OvBookmark bm(byId(doc, id));
    // Makes a row with an id that is not in the document fail here rather than at the address
    // comparison.
    QVERIFY(!bm.isNull());
    const QString address = bm.address();
    QCOMPARE(address, expected);
    // The comparison above would also accept a null string for the root, so this makes sure its
    // address is empty but not null.
    QVERIFY(!address.isNull());
    QCOMPARE(bm.positionInParent(), position);
}

void tst_OvBookmarkAddress::detachedNodes()
{
    QDomDocument doc = ModelTest::parse(QString::fromLatin1(fixture));
    OvBookmarkGroup root(doc.documentElement());
    const OvBookmark folder(byId(doc, QStringLiteral("f2")));
    // QDom objects are handles to shared nodes, so these bookmarks keep referring to the same
    // nodes after the folder is taken out of the tree.
    const OvBookmark inner(byId(doc, QStringLiteral("x1")));
    const OvBookmark last(byId(doc, QStringLiteral("b3")));
    // Asking before the removal matters: the same handle must give "/2" afterwards, which a
    // remembered position would not.
    QCOMPARE(last.address(), QStringLiteral("/3"));

    root.deleteBookmark(folder);
    QCOMPARE(folder.address(), QStringLiteral("ERROR"));
    QCOMPARE(folder.positionInParent(), -1);
    // Its entries still have their places inside the detached folder.
    QCOMPARE(inner.address(), QStringLiteral("ERROR/1/1"));
    QCOMPARE(last.address(), QStringLiteral("/2"));

    QCOMPARE(OvBookmark().address(), QStringLiteral("ERROR"));
    QCOMPARE(OvBookmark().positionInParent(), -1);
    // Created by the document but never inserted, so it has no parent and is addressed like a
    // removed node.
    const OvBookmark loose(doc.createElement(QStringLiteral("bookmark")));
    QCOMPARE(loose.address(), QStringLiteral("ERROR"));
}

void tst_OvBookmarkAddress::deepNesting()
{
    // Each level holds a varying number of bookmarks (and now and then a
    // separator) in front of the next folder, so positions differ by level.
    const int depth = 20000;
    QDomDocument doc(QStringLiteral("xbel"));
    QDomElement rootElement = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(rootElement);
    // Must agree with what the callback below inserts. Levels 0 to 5 give 1, 1, 2, 0, 1 and 3;
    // level 5, for example, has two bookmarks and one separator.
    const auto entriesInFront = [](int level) { return level % 3 + (level % 5 == 0 ? 1 : 0); };
    const QDomElement deepestElement
        = ModelTest::deepChain(doc, rootElement, depth, [&doc](QDomElement folder, int level) {
              for (int i = 0; i < level % 3; ++i)
                  folder.appendChild(ModelTest::titled(doc, QStringLiteral("bookmark"), QStringLiteral("b")));
              if (level % 5 == 0)
                  folder.appendChild(doc.createElement(QStringLiteral("separator")));
          });
    // The outermost folder is the root's first entry. The following components are the counts per
    // level, so the text begins "/0/1/1/2/0/1/3".
    QString expected = QStringLiteral("/0");
    // Stops one level early, because the entries of the deepest folder stand in front of the leaf
    // and not of another folder. The result has exactly depth components.
    for (int level = 0; level + 1 < depth; ++level)
        expected += QLatin1Char('/') + QString::number(entriesInFront(level));
    const OvBookmarkGroup current(deepestElement);
    QDomElement leafElement = ModelTest::titled(doc, QStringLiteral("bookmark"), QStringLiteral("leaf"));
    // appendChild() is not const, so it is called on a temporary copy, which still refers to the
    // same node.
    QDomElement(deepestElement).appendChild(leafElement);
    const OvBookmark leaf(leafElement);

    QCOMPARE(current.address(), expected);
    QCOMPARE(leaf.address(), expected + QLatin1Char('/') + QString::number(entriesInFront(depth - 1)));
    // Compares the position counted in the document with the one read from the address text.
    QCOMPARE(current.positionInParent(), OvBookmark::positionInParent(expected));
    QCOMPARE(OvBookmark::parentAddress(current.address()), current.parentGroup().address());
    // The second address is an ancestor of the first, so it is itself the expected result.
    QCOMPARE(OvBookmark::commonParent(leaf.address(), current.parentGroup().address()),
             current.parentGroup().address());
    QVERIFY(resolve(OvBookmarkGroup(rootElement), leaf.address()) == leaf);
}

void tst_OvBookmarkAddress::realWorldFile()
{
    QFile file(QStringLiteral(OV_TEST_DATA_DIR "/jennifer.xbel"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(file.readAll()));
    const OvBookmarkGroup root(doc.documentElement());

    // Every entry's address leads back to it, and its neighbours' addresses
    // are the step functions' results.
    QList<OvBookmarkGroup> pending{root};
    // Counts the entries visited, so that the test cannot pass by walking over nothing.
    int checked = 0;
    QStringList folderAddresses;
    while (!pending.isEmpty()) {
        // Taking from the front and appending at the back visits the groups level by level, which
        // fixes the order of folderAddresses.
        const OvBookmarkGroup group = pending.takeFirst();
        // Starts null for each group, marking the first entry, which must have no previous
        // address.
        OvBookmark previous;
        for (OvBookmark bm = group.first(); !bm.isNull(); bm = group.next(bm)) {
            const QString address = bm.address();
            QVERIFY(resolve(root, address) == bm);
            QCOMPARE(OvBookmark::parentAddress(address), group.address());
            if (previous.isNull()) {
                QVERIFY(OvBookmark::previousAddress(address).isNull());
            } else {
                QCOMPARE(OvBookmark::previousAddress(address), previous.address());
                QCOMPARE(OvBookmark::nextAddress(previous.address()), address);
                // Neighbours differ only in their last component, so their common parent is the
                // group that holds them.
                QCOMPARE(OvBookmark::commonParent(address, previous.address()), group.address());
            }
            if (bm.isGroup()) {
                pending.append(bm.toGroup());
                folderAddresses.append(address);
            }
            previous = bm;
            ++checked;
        }
    }
    // Folders and separators are included in this number, the root is not.
    QCOMPARE(checked, 31);
    QCOMPARE(folderAddresses,
             (QStringList{QStringLiteral("/0"), QStringLiteral("/1"), QStringLiteral("/0/0"), QStringLiteral("/0/1")}));
    // The separator takes position 4, so the bookmark checked next is at 5.
    QVERIFY(resolve(root, QStringLiteral("/1/4")).isSeparator());
    QCOMPARE(resolve(root, QStringLiteral("/1/5")).fullText(), QStringLiteral("The New English-German Dictionary"));
}

// Supplies a main() with a QCoreApplication, so no display is needed. The moc output is included
// afterwards because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_OvBookmarkAddress)
#include "tst_ovbookmarkaddress.moc"
