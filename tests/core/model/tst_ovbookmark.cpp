// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modeltestutil.h"

#include <OvBookmark>
#include <OvBookmarkGroup>

#include <QDateTime>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using ModelTest::compact;
using ModelTest::withoutStamps;
using ModelTest::withOwners;
using ModelTest::wrapped;

// Checks the bookmark entry class against small XBEL fragments written in the tests. Most tests
// come in pairs: the slot ending in _data fills a table, and Qt Test then runs the slot without
// that ending once per row. A row's XML goes through wrapped() into a fresh document, the method
// under test runs on the resulting entry, and both the returned value and the written-out element
// are compared. Checking the XML as well catches getters that write to the tree. No test depends
// on another, since each builds its own document or entry.
class tst_OvBookmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void kind_data();
    void kind();
    void parents();
    void titles_data();
    void titles();
    void squeezedText();
    void setTexts_data();
    void setTexts();
    void urlForms_data();
    void urlForms();
    void icon_data();
    void icon();
    void setIcon_data();
    void setIcon();
    void mimeType();
    void metaDataBlocks_data();
    void metaDataBlocks();
    void metaDataItem_data();
    void metaDataItem();
    void setMetaDataItem_data();
    void setMetaDataItem();
    void showInToolbar_data();
    void showInToolbar();
    void identity();
    void standaloneBookmark();
    void nullBookmark();
    void updateAccessMetadata_data();
    void updateAccessMetadata();
};

void tst_OvBookmark::initTestCase()
{
    // Test mode redirects the user's writable standard locations to separate test directories, so
    // a run can't read or change real user files. It must be set before any code looks up such a
    // path, hence in initTestCase(), which Qt Test runs ahead of the test functions.
    QStandardPaths::setTestModeEnabled(true);
}

// The kind follows from the tag name alone. A tag that is neither a group nor a separator counts
// as both flags false, so an unknown tag such as "link" gives the same answers as "bookmark".
void tst_OvBookmark::kind_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("isGroup");
    QTest::addColumn<bool>("isSeparator");

    QTest::newRow("folder") << "folder" << true << false;
    // An xbel element inside the root is a group like a folder. wrapped() puts the tag under its
    // own xbel root, so this row tests the inner element, not the document element.
    QTest::newRow("nested xbel") << "xbel" << true << false;
    QTest::newRow("separator") << "separator" << false << true;
    QTest::newRow("bookmark") << "bookmark" << false << false;
    // XML names are case-sensitive, so "Folder" must not be taken for "folder". A comparison that
    // ignores case would fail this row and the next.
    QTest::newRow("capitalised folder") << "Folder" << false << false;
    QTest::newRow("capitalised separator") << "SEPARATOR" << false << false;
    QTest::newRow("unknown tag") << "link" << false << false;
}

void tst_OvBookmark::kind()
{
    QFETCH(QString, tag);
    QFETCH(bool, isGroup);
    QFETCH(bool, isSeparator);

    QDomDocument doc;
    const OvBookmark bm(wrapped(doc, QLatin1Char('<') + tag + QLatin1String("/>")));
    QVERIFY(!bm.isNull());
    QCOMPARE(bm.isGroup(), isGroup);
    QCOMPARE(bm.isSeparator(), isSeparator);
    // toGroup() only changes the wrapper type: it keeps the same element even when the entry is
    // not a group. Callers therefore can't use the result to find out the kind; that is what
    // isGroup() is for.
    QCOMPARE(bm.toGroup().internalElement(), bm.internalElement());
}

// Follows parent links on a two-level tree, root to folder to bookmark, and then checks that
// removing the bookmark cuts its link.
void tst_OvBookmark::parents()
{
    QDomDocument doc = ModelTest::parse(QStringLiteral("<xbel><folder><title>F</title><bookmark/></folder></xbel>"));
    const OvBookmarkGroup root(doc.documentElement());
    const OvBookmark folder = root.first();
    const OvBookmark bookmark = folder.toGroup().first();

    QVERIFY(root.isGroup());
    // In the DOM the root element does have a parent, the document node. That node is no bookmark
    // group, so it must not be reported as a parent.
    QVERIFY(!root.hasParent());
    QVERIFY(root.parentGroup().isNull());
    QVERIFY(folder.hasParent());
    QVERIFY(folder.parentGroup() == root);
    QVERIFY(bookmark.hasParent());
    QVERIFY(bookmark.parentGroup() == folder);

    // The bookmark handle still refers to its element after the removal, so it can be asked about
    // its parent and must answer that there is none. A null bookmark gives the same answer.
    folder.toGroup().deleteBookmark(bookmark);
    QVERIFY(!bookmark.hasParent());
    QVERIFY(bookmark.parentGroup().isNull());
    QVERIFY(!OvBookmark().hasParent());
}

void tst_OvBookmark::titles_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("fullText");
    QTest::addColumn<QString>("description");
    // QString treats a null and an empty string as equal, so comparing the description alone can't
    // tell "no desc" from an empty one. This column records the null state separately.
    QTest::addColumn<bool>("descriptionNull");

    QTest::newRow("no title") << "<bookmark href=\"http://a/\"/>"
                              << ""
                              << "" << true;
    QTest::newRow("title and desc") << "<bookmark><title>Hello</title><desc>About it</desc></bookmark>"
                                    << "Hello"
                                    << "About it" << false;
    // Each line feed becomes one space and nothing is trimmed: "two", feed, "words", feed reads as
    // "two words " with the space at the end.
    QTest::newRow("line feeds read as spaces")
        << "<folder><title>two&#10;words&#10;</title><desc>a&#10;b</desc></folder>"
        << "two words "
        << "a b" << false;
    // Only line feeds are replaced on reading. The character reference is needed in the fixture
    // because an XML parser turns a literal carriage return into a line feed.
    QTest::newRow("carriage return kept") << "<bookmark><title>a&#13;b</title></bookmark>"
                                          << "a\rb"
                                          << "" << true;
    // The title is the text of all descendants joined in order: "a", then "c" from the inner
    // element, then "d", giving "acd".
    QTest::newRow("markup inside the title") << "<bookmark><title>a<b>c</b>d</title></bookmark>"
                                             << "acd"
                                             << "" << true;
    QTest::newRow("first title counts") << "<bookmark><title>one</title><title>two</title></bookmark>"
                                        << "one"
                                        << "" << true;
    // A separator reports a fixed text and a null description even when it has title and desc
    // children, so the kind has to be checked before the children are read.
    QTest::newRow("separator ignores its children") << "<separator><title>x</title><desc>d</desc></separator>"
                                                    << "--- separator ---"
                                                    << "" << true;
    QTest::newRow("bare separator") << "<separator/>"
                                    << "--- separator ---"
                                    << "" << true;
}

void tst_OvBookmark::titles()
{
    QFETCH(QString, xml);
    QFETCH(QString, fullText);
    QFETCH(QString, description);
    QFETCH(bool, descriptionNull);

    QDomDocument doc;
    const OvBookmark bm(wrapped(doc, xml));
    QVERIFY(!bm.isNull());
    // Snapshot of the whole document, compared again after the getters. Reading must not create a
    // missing title or desc, nor store the text with its line feeds replaced.
    const QString before = compact(doc);
    QCOMPARE(bm.fullText(), fullText);
    // text() equals fullText() here because the titles in the table are short. What it does with a
    // long one is checked in squeezedText().
    QCOMPARE(bm.text(), fullText);
    QCOMPARE(bm.description(), description);
    QCOMPARE(bm.description().isNull(), descriptionNull);
    QCOMPARE(compact(doc), before);
}

// The title has 53 characters and text() must cut it to 40, the dots included, which leaves 37
// from the title. The cut is in the middle, so the first and last ten characters must survive.
// Where exactly the dots fall is left open.
void tst_OvBookmark::squeezedText()
{
    const QString title = QStringLiteral("The start of a rather long title and its far away end");
    QDomDocument doc;
    OvBookmark bm(wrapped(doc, QStringLiteral("<bookmark/>")));
    bm.setFullText(title);
    QCOMPARE(bm.fullText(), title);
    const QString shown = bm.text();
    QCOMPARE(shown.size(), 40);
    QVERIFY(shown.startsWith(title.left(10)));
    QVERIFY(shown.endsWith(title.right(10)));
    QVERIFY(shown.contains(QLatin1String("...")));
}

// One table serves both setters; the "description" column picks which one is called. The XML a row
// expects is kept apart from the text read back, because the two differ when the value holds a
// line feed.
void tst_OvBookmark::setTexts_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("description");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expectedXml");
    QTest::addColumn<QString>("expectedRead");

    // A new title is appended as the last child, even after an info element. Code that reads an
    // entry therefore can't rely on the title coming first.
    QTest::newRow("title appended after info") << "<bookmark><info/></bookmark>" << false << "New"
                                               << "<bookmark><info/><title>New</title></bookmark>"
                                               << "New";
    // Replacing the text keeps the title element where it stands, so the order of the children
    // does not change.
    QTest::newRow("existing title keeps its place") << "<folder><title>old</title><info/></folder>" << false << "New"
                                                    << "<folder><title>New</title><info/></folder>"
                                                    << "New";
    QTest::newRow("empty title gets a text node") << "<bookmark><title/></bookmark>" << false << "New"
                                                  << "<bookmark><title>New</title></bookmark>"
                                                  << "New";
    // The setter stores the value unchanged and only the getter turns the line feed into a space.
    // The file keeps "a\nb" while fullText() returns "a b".
    QTest::newRow("stored with its line feed") << "<bookmark/>" << false << "a\nb"
                                               << "<bookmark><title>a\nb</title></bookmark>"
                                               << "a b";
    // When the title holds an element rather than plain text, the setter gives up and leaves the
    // markup untouched. Reading still returns the inner text, "x".
    QTest::newRow("title holding an element is left alone")
        << "<bookmark><title><b>x</b></title></bookmark>" << false << "New"
        << "<bookmark><title><b>x</b></title></bookmark>"
        << "x";
    QTest::newRow("desc appended last") << "<bookmark><title>t</title><info/></bookmark>" << true << "About"
                                        << "<bookmark><title>t</title><info/><desc>About</desc></bookmark>"
                                        << "About";
    QTest::newRow("existing desc replaced") << "<folder><desc>old</desc></folder>" << true << "About"
                                            << "<folder><desc>About</desc></folder>"
                                            << "About";
    // A comment inside desc also blocks the write. The line feed in the expected XML is not stored
    // text: QDom ends a line after a comment even when it writes without indentation. The
    // description reads as empty because a comment is not text.
    QTest::newRow("desc holding a comment is left alone") << "<folder><desc><!--c--></desc></folder>" << true << "About"
                                                          << "<folder><desc><!--c-->\n</desc></folder>"
                                                          << "";
}

void tst_OvBookmark::setTexts()
{
    QFETCH(QString, xml);
    QFETCH(bool, description);
    QFETCH(QString, value);
    QFETCH(QString, expectedXml);
    QFETCH(QString, expectedRead);

    QDomDocument doc;
    OvBookmark bm(wrapped(doc, xml));
    QVERIFY(!bm.isNull());
    // Taken from the parsed tree rather than from the fixture string, so that it is written by the
    // same serializer as the result. For the comment row the two strings differ by a line feed,
    // which would otherwise look like an edit.
    const QString before = compact(bm.internalElement());
    // Twice: the second call must reuse what the first one created.
    for (int i = 0; i < 2; ++i) {
        if (description)
            bm.setDescription(value);
        else
            bm.setFullText(value);
    }
    // The id and edit time vary from run to run, so they are stripped before the shapes are
    // compared. The edit time is checked on its own below.
    QCOMPARE(withoutStamps(compact(bm.internalElement())), expectedXml);
    QCOMPARE(description ? bm.description() : bm.fullText(), expectedRead);
    // An edit that changed the text is an edit of the entry.
    const bool changed = expectedXml != before;
    // Works in both directions: a refused edit, such as a title holding an element, must leave no
    // "modified" attribute, or the entry would claim a change that never happened.
    QCOMPARE(bm.internalElement().hasAttribute(QStringLiteral("modified")), changed);
}

// The two ways of storing a URL write different href text. setUrl() keeps a readable form with
// spaces and non-ASCII letters, while addBookmark() writes the fully encoded form. Both forms end
// up in files, so reading has to accept both.
void tst_OvBookmark::urlForms_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("setUrlHref");
    QTest::addColumn<QString>("addBookmarkHref");

    QTest::newRow("plain") << QUrl(QStringLiteral("http://example.com/x?q=1#top")) << "http://example.com/x?q=1#top"
                           << "http://example.com/x?q=1#top";
    QTest::newRow("space in the path") << QUrl(QStringLiteral("http://example.com/a b")) << "http://example.com/a b"
                                       << "http://example.com/a%20b";
    // The letter U+00E9 is the two bytes C3 A9 in UTF-8, so the encoded path ends in "caf%C3%A9".
    QTest::newRow("non-ASCII path") << QUrl(QStringLiteral("http://example.com/caf\u00e9"))
                                    << "http://example.com/caf\u00e9"
                                    << "http://example.com/caf%C3%A9";
    // A host name is not percent-encoded like a path: its encoded form is the ASCII "xn--"
    // spelling used for international domain names.
    QTest::newRow("non-ASCII host") << QUrl(QStringLiteral("http://b\u00fccher.de/")) << "http://b\u00fccher.de/"
                                    << "http://xn--bcher-kva.de/";
    QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/tmp/my file.html"))
                                << "file:///tmp/my file.html"
                                << "file:///tmp/my%20file.html";
}

void tst_OvBookmark::urlForms()
{
    QFETCH(QUrl, url);
    QFETCH(QString, setUrlHref);
    QFETCH(QString, addBookmarkHref);

    QDomDocument doc = ModelTest::parse(QStringLiteral("<xbel><bookmark><title>t</title></bookmark></xbel>"));
    OvBookmarkGroup root(doc.documentElement());
    // Fetched before addBookmark() runs, so first() is sure to be the fixture's own entry. It has
    // no href yet, which must read as an empty URL.
    OvBookmark viaSetUrl = root.first();
    QVERIFY(viaSetUrl.url().isEmpty());
    viaSetUrl.setUrl(url);
    const OvBookmark viaAdd = root.addBookmark(QStringLiteral("t"), url, QString());

    QCOMPARE(viaSetUrl.internalElement().attribute(QStringLiteral("href")), setUrlHref);
    QCOMPARE(viaAdd.internalElement().attribute(QStringLiteral("href")), addBookmarkHref);
    // Whatever the stored spelling, both entries must read back as a URL equal to the one passed
    // in.
    QCOMPARE(viaSetUrl.url(), url);
    QCOMPARE(viaAdd.url(), url);
}

// The rows fix the order in which an icon is looked up: a non-empty name in the desktop icon
// block, then the icon attribute, then a default. The default is fixed for groups and separators,
// and for other entries comes from the stored MIME type or, without one, from the URL.
void tst_OvBookmark::icon_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected");
    // When set, the expected icon is this MIME type's icon name.
    QTest::addColumn<QString>("expectedMimeType");

    const QString wwwBlock
        = QStringLiteral("<info><metadata owner=\"{fd}\"><bookmark:icon name=\"www\"/></metadata></info>");
    // Two old names are translated on reading: "www" to "internet-web-browser" and
    // "bookmark_folder" to "folder-bookmarks". Other names come back exactly as stored, capitals
    // included.
    QTest::newRow("legacy www") << QLatin1String("<bookmark href=\"http://a/\">") + wwwBlock
            + QLatin1String("</bookmark>")
                                << "internet-web-browser"
                                << "";
    QTest::newRow("legacy bookmark_folder")
        << "<folder><info><metadata owner=\"{fd}\"><bookmark:icon name=\"bookmark_folder\"/></metadata></info></folder>"
        << "folder-bookmarks"
        << "";
    QTest::newRow("other name as stored")
        << "<bookmark><info><metadata owner=\"{fd}\"><bookmark:icon name=\"Go-Home\"/></metadata></info></bookmark>"
        << "Go-Home"
        << "";
    QTest::newRow("attribute when no block") << "<bookmark icon=\"old-style\"/>"
                                             << "old-style"
                                             << "";
    // An empty name counts as no name, so the lookup moves on to the attribute. A missing name
    // attribute, in the next row, has to behave the same.
    QTest::newRow("attribute when name is empty")
        << "<bookmark icon=\"old-style\"><info><metadata owner=\"{fd}\"><bookmark:icon "
           "name=\"\"/></metadata></info></bookmark>"
        << "old-style"
        << "";
    QTest::newRow("attribute when name is missing")
        << "<bookmark icon=\"old-style\"><info><metadata owner=\"{fd}\"><bookmark:icon/></metadata></info></bookmark>"
        << "old-style"
        << "";
    QTest::newRow("block name beats attribute")
        << QLatin1String("<bookmark icon=\"old-style\">") + wwwBlock + QLatin1String("</bookmark>")
        << "internet-web-browser"
        << "";
    // The translation of old names is applied to the attribute as well, not only to the name in
    // the block.
    QTest::newRow("legacy name in the attribute") << "<bookmark icon=\"www\"/>"
                                                  << "internet-web-browser"
                                                  << "";
    // An icon element counts only inside the block of the desktop icon owner. Here it sits in the
    // product's block, so the folder default is returned.
    QTest::newRow("block of another owner ignored")
        << "<folder><info><metadata owner=\"{ov}\"><bookmark:icon name=\"x\"/></metadata></info></folder>"
        << "folder-bookmarks"
        << "";
    QTest::newRow("folder default") << "<folder><title>F</title></folder>"
                                    << "folder-bookmarks"
                                    << "";
    QTest::newRow("nested root default") << "<xbel/>"
                                         << "folder-bookmarks"
                                         << "";
    QTest::newRow("separator default") << "<separator/>"
                                       << "edit-clear"
                                       << "";
    QTest::newRow("type guessed from the URL") << "<bookmark href=\"file:///tmp/picture.png\"/>"
                                               << ""
                                               << "image/png";
    QTest::newRow("stored type beats the URL")
        << "<bookmark href=\"file:///tmp/picture.png\"><info><metadata owner=\"{mime}\"><mime:mime-type "
           "type=\"text/html\"/></metadata></info></bookmark>"
        << ""
        << "text/html";
    // A stored type that the MIME database doesn't know gives an empty icon name. The lookup does
    // not go back to the URL, even though "picture.png" would have given a type.
    QTest::newRow("unknown stored type")
        << "<bookmark href=\"file:///tmp/picture.png\"><info><metadata owner=\"{mime}\"><mime:mime-type "
           "type=\"application/x-no-such-type-anywhere\"/></metadata></info></bookmark>"
        << ""
        << "";
}

void tst_OvBookmark::icon()
{
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    QFETCH(QString, expectedMimeType);

    // The icon name of a type is taken from the MIME database at run time instead of being written
    // into the table. The two checks stop the test from passing by comparing one empty string with
    // another when the database lacks the type.
    if (!expectedMimeType.isEmpty()) {
        const QMimeType type = QMimeDatabase().mimeTypeForName(expectedMimeType);
        QVERIFY(type.isValid());
        expected = type.iconName();
        QVERIFY(!expected.isEmpty());
    }

    QDomDocument doc;
    const OvBookmark bm(wrapped(doc, xml));
    QVERIFY(!bm.isNull());
    const QString before = compact(doc);
    QCOMPARE(bm.icon(), expected);
    // Reading the icon leaves an old attribute or an old name as it is. Only setIcon() rewrites
    // them.
    QCOMPARE(compact(doc), before);
}

void tst_OvBookmark::setIcon_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedXml");
    QTest::addColumn<QString>("expectedIcon");

    // The name is stored as given: "www" goes into the file and is translated only when read, so
    // the stored name and the one icon() returns can differ.
    QTest::newRow("block created") << "<folder><title>t</title></folder>"
                                   << "www"
                                   << "<folder><title>t</title><info><metadata owner=\"{fd}\"><bookmark:icon "
                                      "name=\"www\"/></metadata></info></folder>"
                                   << "internet-web-browser";
    // Setting an icon also removes the old attribute. If it stayed, it would come back as the icon
    // once the name in the block was cleared.
    QTest::newRow("legacy attribute removed") << "<folder icon=\"old\"/>"
                                              << "new-icon"
                                              << "<folder><info><metadata owner=\"{fd}\"><bookmark:icon "
                                                 "name=\"new-icon\"/></metadata></info></folder>"
                                              << "new-icon";
    QTest::newRow("existing element reused")
        << "<folder><info><metadata owner=\"{fd}\"><bookmark:icon name=\"a\"/></metadata></info></folder>"
        << "b"
        << "<folder><info><metadata owner=\"{fd}\"><bookmark:icon name=\"b\"/></metadata></info></folder>"
        << "b";
    // An empty name removes the icon element but leaves its metadata block behind, empty. icon()
    // then falls back to the folder default.
    QTest::newRow("empty name falls back to the default")
        << "<folder><info><metadata owner=\"{fd}\"><bookmark:icon name=\"a\"/></metadata></info></folder>"
        << ""
        << "<folder><info><metadata owner=\"{fd}\"/></info></folder>"
        << "folder-bookmarks";
    // With no block to clear, an empty name must not create one. Only the attribute goes, and the
    // separator ends up bare.
    QTest::newRow("empty name also drops the attribute") << "<separator icon=\"old\"/>"
                                                         << ""
                                                         << "<separator/>"
                                                         << "edit-clear";
}

void tst_OvBookmark::setIcon()
{
    QFETCH(QString, xml);
    QFETCH(QString, name);
    QFETCH(QString, expectedXml);
    QFETCH(QString, expectedIcon);

    QDomDocument doc;
    OvBookmark bm(wrapped(doc, xml));
    QVERIFY(!bm.isNull());
    bm.setIcon(name);
    QCOMPARE(withoutStamps(compact(bm.internalElement())), withOwners(expectedXml));
    QCOMPARE(bm.icon(), expectedIcon);
}

void tst_OvBookmark::mimeType()
{
    QDomDocument doc;
    OvBookmark bm(wrapped(doc, QStringLiteral("<bookmark><title>t</title></bookmark>")));
    // Asking for the type of an entry without one returns an empty string and must not create the
    // info and metadata elements, which the next comparison confirms.
    QCOMPARE(bm.mimeType(), QString());
    QCOMPARE(compact(bm.internalElement()), QStringLiteral("<bookmark><title>t</title></bookmark>"));

    bm.setMimeType(QStringLiteral("text/plain"));
    // The second call has to overwrite the type set by the first. A setter that appended would
    // leave two mime-type elements in the block.
    bm.setMimeType(QStringLiteral("text/html"));
    QCOMPARE(bm.mimeType(), QStringLiteral("text/html"));
    // Compared without stripping stamps, so this also shows that setting the MIME type adds
    // neither an id nor an edit time, unlike a change of the title.
    QCOMPARE(compact(bm.internalElement()),
             withOwners(QStringLiteral("<bookmark><title>t</title><info><metadata owner=\"{mime}\"><mime:mime-type "
                                       "type=\"text/html\"/></metadata></info></bookmark>")));
}

// Fixes how a metadata block is chosen among several and what the lookup may change in the tree.
// Without the create flag it adds no elements, yet it can still write an owner attribute, so a
// lookup is not free of side effects.
void tst_OvBookmark::metaDataBlocks_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("create");
    // Tag of the found block's first child; "-" for no block, "" for a new empty block.
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("expectedXml");

    const QString bare = QStringLiteral("<bookmark><title>t</title></bookmark>");
    QTest::newRow("no info, read") << bare << "{ov}" << false << "-" << bare;
    QTest::newRow("no info, create") << bare << "{ov}" << true << ""
                                     << "<bookmark><title>t</title><info><metadata owner=\"{ov}\"/></info></bookmark>";

    const QString twoSame = QStringLiteral("<bookmark><info><metadata owner=\"{mime}\"><m1/></metadata><metadata "
                                           "owner=\"{mime}\"><m2/></metadata></info></bookmark>");
    QTest::newRow("first of two blocks wins") << twoSame << "{mime}" << false << "m1" << twoSame;
    // Passing the create flag changes nothing when a block already matches: the first one is
    // returned and no third is added.
    QTest::newRow("first of two blocks wins, create") << twoSame << "{mime}" << true << "m1" << twoSame;

    const QString ownerless = QStringLiteral("<bookmark><info><metadata><m1/></metadata></info></bookmark>");
    // A block without an owner is taken over by the product. The owner is written into the tree
    // even when the caller only reads, so the next lookup finds the block by its exact owner.
    QTest::newRow("owner-less block adopted on read")
        << ownerless << "{ov}" << false << "m1"
        << "<bookmark><info><metadata owner=\"{ov}\"><m1/></metadata></info></bookmark>";
    QTest::newRow("owner-less block adopted on create")
        << ownerless << "{ov}" << true << "m1"
        << "<bookmark><info><metadata owner=\"{ov}\"><m1/></metadata></info></bookmark>";
    // Only the product may take over a block without an owner. For another owner it stays
    // untouched, and with the create flag a new block is appended after it.
    QTest::newRow("owner-less block not for others") << ownerless << "{fd}" << false << "-" << ownerless;
    QTest::newRow("owner-less block not for others, create")
        << ownerless << "{fd}" << true << ""
        << "<bookmark><info><metadata><m1/></metadata><metadata owner=\"{fd}\"/></info></bookmark>";

    const QString ownedAfterOwnerless = QStringLiteral(
        "<bookmark><info><metadata><m1/></metadata><metadata owner=\"{ov}\"><m2/></metadata></info></bookmark>");
    // An exact owner match wins over a block without an owner wherever it stands, so the search
    // can't stop at the first candidate. The block passed over must not be given an owner either.
    QTest::newRow("owned block beats earlier owner-less")
        << ownedAfterOwnerless << "{ov}" << false << "m2" << ownedAfterOwnerless;
    // Of several blocks without an owner the last one is taken, "m2" here, while among blocks with
    // the same owner the first one wins.
    QTest::newRow("later owner-less block adopted")
        << "<bookmark><info><metadata><m1/></metadata><metadata><m2/></metadata></info></bookmark>"
        << "{ov}" << false << "m2"
        << "<bookmark><info><metadata><m1/></metadata><metadata owner=\"{ov}\"><m2/></metadata></info></bookmark>";

    const QString secondInfo
        = QStringLiteral("<bookmark><info/><info><metadata owner=\"{ov}\"><m1/></metadata></info></bookmark>");
    // A matching block in a second info element is not seen. With the create flag, a new block
    // goes into the first info and the entry then holds two blocks for the same owner.
    QTest::newRow("only the first info counts") << secondInfo << "{ov}" << false << "-" << secondInfo;
    QTest::newRow("only the first info counts, create")
        << secondInfo << "{ov}" << true << ""
        << "<bookmark><info><metadata owner=\"{ov}\"/></info><info><metadata "
           "owner=\"{ov}\"><m1/></metadata></info></bookmark>";

    const QString otherTags = QStringLiteral(
        "<bookmark><info><meta owner=\"{ov}\"><m1/></meta><Metadata owner=\"{ov}\"><m2/></Metadata><metadata "
        "owner=\"{ov}\"><m3/></metadata></info></bookmark>");
    QTest::newRow("other tags skipped") << otherTags << "{ov}" << false << "m3" << otherTags;
    // The owner differs from the wanted one only by a slash at the end. Owners are compared as
    // plain strings, not as URIs, so this is no match.
    const QString nearOwner
        = QStringLiteral("<bookmark><info><metadata owner=\"{ov}/\"><m1/></metadata></info></bookmark>");
    QTest::newRow("owner compared exactly") << nearOwner << "{ov}" << false << "-" << nearOwner;
}

void tst_OvBookmark::metaDataBlocks()
{
    QFETCH(QString, xml);
    QFETCH(QString, owner);
    QFETCH(bool, create);
    QFETCH(QString, found);
    QFETCH(QString, expectedXml);

    QDomDocument doc;
    const OvBookmark bm(wrapped(doc, xml));
    QVERIFY(!bm.isNull());
    const QDomNode block = bm.metaData(withOwners(owner), create);
    if (found == QLatin1String("-")) {
        QVERIFY(block.isNull());
    } else {
        QVERIFY(!block.isNull());
        QCOMPARE(block.nodeName(), QStringLiteral("metadata"));
        QCOMPARE(block.toElement().attribute(QStringLiteral("owner")), withOwners(owner));
        // For a new, empty block the first child element is null and its tag name is empty, which
        // is what the "" in the table compares equal to.
        QCOMPARE(block.firstChildElement().tagName(), found);
        QVERIFY(block.parentNode() == bm.internalElement().firstChildElement(QStringLiteral("info")));
    }
    // Runs for rows without a block too, so a lookup that finds nothing is also shown to have
    // changed nothing.
    QCOMPARE(compact(bm.internalElement()), withOwners(expectedXml));
}

// As with descriptions, a missing item must be null while an empty item must be empty but not
// null. The last column keeps the two apart, since comparing the strings would not.
void tst_OvBookmark::metaDataItem_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("expectedNull");

    QTest::newRow("no block") << "<bookmark/>"
                              << "visit_count"
                              << "" << true;
    QTest::newRow("absent key")
        << "<bookmark><info><metadata owner=\"{ov}\"><other>1</other></metadata></info></bookmark>"
        << "visit_count"
        << "" << true;
    QTest::newRow("present")
        << "<bookmark><info><metadata owner=\"{ov}\"><visit_count>3</visit_count></metadata></info></bookmark>"
        << "visit_count"
        << "3" << false;
    QTest::newRow("empty item")
        << "<bookmark><info><metadata owner=\"{ov}\"><visit_count/></metadata></info></bookmark>"
        << "visit_count"
        << "" << false;
    // An item's value is the text of all its descendants, so "a", "b" and "c" around the inner
    // element read as "abc".
    QTest::newRow("text of descendants")
        << "<bookmark><info><metadata owner=\"{ov}\"><k>a<i>b</i>c</k></metadata></info></bookmark>"
        << "k"
        << "abc" << false;
    QTest::newRow("first item wins")
        << "<bookmark><info><metadata owner=\"{ov}\"><k>1</k><k>2</k></metadata></info></bookmark>"
        << "k"
        << "1" << false;
    QTest::newRow("key compared exactly")
        << "<bookmark><info><metadata owner=\"{ov}\"><K>1</K></metadata></info></bookmark>"
        << "k"
        << "" << true;
    QTest::newRow("other owner's items not read")
        << "<bookmark><info><metadata owner=\"{fd}\"><k>1</k></metadata></info></bookmark>"
        << "k"
        << "" << true;
}

void tst_OvBookmark::metaDataItem()
{
    QFETCH(QString, xml);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, expectedNull);

    QDomDocument doc;
    const OvBookmark bm(wrapped(doc, xml));
    QVERIFY(!bm.isNull());
    const QString value = bm.metaDataItem(key);
    QCOMPARE(value, expected);
    QCOMPARE(value.isNull(), expectedNull);
}

void tst_OvBookmark::setMetaDataItem_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expectedXml");

    const int keep = OvBookmark::KeepExisting;
    const int always = OvBookmark::AlwaysOverwrite;
    QTest::newRow("created, keep")
        << "<bookmark><title>t</title></bookmark>" << keep
        << "<bookmark><title>t</title><info><metadata owner=\"{ov}\"><k>new</k></metadata></info></bookmark>";
    QTest::newRow("appended to the block, always")
        << "<bookmark><info><metadata owner=\"{ov}\"><a>1</a></metadata></info></bookmark>" << always
        << "<bookmark><info><metadata owner=\"{ov}\"><a>1</a><k>new</k></metadata></info></bookmark>";
    QTest::newRow("text kept, keep")
        << "<bookmark><info><metadata owner=\"{ov}\"><k>old</k></metadata></info></bookmark>" << keep
        << "<bookmark><info><metadata owner=\"{ov}\"><k>old</k></metadata></info></bookmark>";
    QTest::newRow("text replaced, always")
        << "<bookmark><info><metadata owner=\"{ov}\"><k>old</k></metadata></info></bookmark>" << always
        << "<bookmark><info><metadata owner=\"{ov}\"><k>new</k></metadata></info></bookmark>";
    // KeepExisting protects text, not the mere presence of an element: an empty item is filled as
    // if it weren't there.
    QTest::newRow("empty item filled, keep")
        << "<bookmark><info><metadata owner=\"{ov}\"><k/></metadata></info></bookmark>" << keep
        << "<bookmark><info><metadata owner=\"{ov}\"><k>new</k></metadata></info></bookmark>";
    // Even AlwaysOverwrite doesn't replace an item whose content is an element, the same rule the
    // title and description setters follow.
    QTest::newRow("item holding an element left alone")
        << "<bookmark><info><metadata owner=\"{ov}\"><k><x/></k></metadata></info></bookmark>" << always
        << "<bookmark><info><metadata owner=\"{ov}\"><k><x/></k></metadata></info></bookmark>";
    QTest::newRow("owner-less block adopted")
        << "<bookmark><info><metadata><k>old</k></metadata></info></bookmark>" << always
        << "<bookmark><info><metadata owner=\"{ov}\"><k>new</k></metadata></info></bookmark>";
}

void tst_OvBookmark::setMetaDataItem()
{
    QFETCH(QString, xml);
    QFETCH(int, mode);
    QFETCH(QString, expectedXml);

    QDomDocument doc;
    OvBookmark bm(wrapped(doc, xml));
    QVERIFY(!bm.isNull());
    bm.setMetaDataItem(QStringLiteral("k"), QStringLiteral("new"),
                       static_cast<OvBookmark::MetaDataOverwriteMode>(mode));
    // No stamps are stripped here, so a "modified" attribute would fail the test: storing a
    // metadata item does not count as an edit of the entry.
    QCOMPARE(compact(bm.internalElement()), withOwners(expectedXml));
}

// An old showintoolbar attribute is moved into an item of the product's block the first time the
// flag is read. The expected XML is therefore the state after a read, not after a write.
void tst_OvBookmark::showInToolbar_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("expectedXml");

    const QString yesItem = QStringLiteral(
        "<bookmark><info><metadata owner=\"{ov}\"><showintoolbar>yes</showintoolbar></metadata></info></bookmark>");
    const QString noItem = QStringLiteral(
        "<bookmark><info><metadata owner=\"{ov}\"><showintoolbar>no</showintoolbar></metadata></info></bookmark>");
    QTest::newRow("legacy yes moved") << "<bookmark showintoolbar=\"yes\"/>" << true << yesItem;
    // Only the exact text "yes" is true. Any other attribute value is moved as "no", so "Yes" and
    // the empty value both lose their spelling in the move.
    QTest::newRow("legacy Yes is not yes") << "<bookmark showintoolbar=\"Yes\"/>" << false << noItem;
    QTest::newRow("legacy empty") << "<bookmark showintoolbar=\"\"/>" << false << noItem;
    // The attribute replaces an item that is already there: "no" wins over the stored "yes" and
    // the item is rewritten.
    QTest::newRow("legacy attribute overrides the item")
        << "<bookmark showintoolbar=\"no\"><info><metadata "
           "owner=\"{ov}\"><showintoolbar>yes</showintoolbar></metadata></info></bookmark>"
        << false << noItem;
    QTest::newRow("item yes") << yesItem << true << yesItem;
    const QString upperItem = QStringLiteral(
        "<bookmark><info><metadata owner=\"{ov}\"><showintoolbar>YES</showintoolbar></metadata></info></bookmark>");
    // An item with an unexpected spelling reads as false but is left as it is. Values are
    // normalised only when they come from the attribute.
    QTest::newRow("item YES") << upperItem << false << upperItem;
    QTest::newRow("nothing stored") << "<bookmark/>" << false << "<bookmark/>";
}

void tst_OvBookmark::showInToolbar()
{
    QFETCH(QString, xml);
    QFETCH(bool, expected);
    QFETCH(QString, expectedXml);

    QDomDocument doc;
    OvBookmark bm(wrapped(doc, xml));
    QVERIFY(!bm.isNull());
    QCOMPARE(bm.showInToolbar(), expected);
    QCOMPARE(compact(bm.internalElement()), withOwners(expectedXml));

    // Flips the flag so that each row tests a write starting from its own stored state. A row that
    // read true must now store "no", and a row that read false must store "yes".
    bm.setShowInToolbar(!expected);
    QCOMPARE(bm.showInToolbar(), !expected);
    QCOMPARE(bm.metaDataItem(QStringLiteral("showintoolbar")), expected ? QStringLiteral("no") : QStringLiteral("yes"));
}

void tst_OvBookmark::identity()
{
    QDomDocument doc
        = ModelTest::parse(QStringLiteral("<xbel><bookmark href=\"http://a/\"><title>t</title></bookmark><bookmark "
                                          "href=\"http://a/\"><title>t</title></bookmark></xbel>"));
    const OvBookmarkGroup root(doc.documentElement());
    const OvBookmark first = root.first();
    const OvBookmark second = root.next(first);
    QVERIFY(!second.isNull());
    // Both entries are written exactly alike, which makes the later inequality meaningful: two
    // bookmarks are equal when they refer to the same node, not when their contents match.
    QCOMPARE(compact(first.internalElement()), compact(second.internalElement()));

    const OvBookmark copy = first;
    QVERIFY(copy == first);
    QVERIFY(OvBookmark(first.internalElement()) == first);
    QVERIFY(first != second);
    // Null bookmarks equal one another but no real entry, so a comparison with OvBookmark() can
    // serve as a null check.
    QVERIFY(OvBookmark() == OvBookmark());
    QVERIFY(OvBookmark() != first);

    // A copy shares the node: an edit through one shows through the other.
    OvBookmark writer = copy;
    writer.setFullText(QStringLiteral("changed"));
    QCOMPARE(first.fullText(), QStringLiteral("changed"));
    // The twin entry keeps its title, which shows that the edit reached the shared node and not
    // every entry that looks the same.
    QCOMPARE(second.fullText(), QStringLiteral("t"));
}

// Covers an entry made without a collection: it must be complete from the start, accept edits, and
// later move into a folder while existing handles stay valid.
void tst_OvBookmark::standaloneBookmark()
{
    const QUrl url(QStringLiteral("http://example.com/a b"));
    const OvBookmark bm = OvBookmark::standaloneBookmark(QStringLiteral("Example"), url, QStringLiteral("go-home"));
    QVERIFY(!bm.isNull());
    QCOMPARE(bm.fullText(), QStringLiteral("Example"));
    QCOMPARE(bm.url(), url);
    QCOMPARE(bm.icon(), QStringLiteral("go-home"));

    // The href has the encoded form that addBookmark() writes, "a%20b", not the readable one of
    // setUrl().
    const QString shape
        = withOwners(QStringLiteral("<bookmark href=\"http://example.com/a%20b\"><title>Example</title><info><metadata "
                                    "owner=\"{fd}\"><bookmark:icon "
                                    "name=\"go-home\"/></metadata></info></bookmark>"));
    QCOMPARE(withoutStamps(compact(bm.internalElement())), shape);
    // The shape comparison strips the id, so its presence is checked here.
    QVERIFY(!bm.id().isEmpty());

    // Still editable, and it can be taken into a collection.
    OvBookmark editable = bm;
    editable.setDescription(QStringLiteral("About"));
    editable.setMetaDataItem(QStringLiteral("visit_count"), QStringLiteral("1"));
    QCOMPARE(bm.description(), QStringLiteral("About"));
    QCOMPARE(bm.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));

    QDomDocument doc = ModelTest::parse(QStringLiteral("<xbel><folder><title>F</title></folder></xbel>"));
    OvBookmarkGroup folder = OvBookmarkGroup(doc.documentElement()).first().toGroup();
    // The entry itself is taken in, not a copy: the folder's first child equals the bm handle made
    // earlier. A copy would leave callers holding an entry outside the collection.
    folder.addBookmark(bm);
    QVERIFY(folder.first() == bm);
    // Positions count from zero at each level, so this is the first entry of the root's first
    // entry. The folder's title element comes before the bookmark but is not counted.
    QCOMPARE(bm.address(), QStringLiteral("/0/0"));
    QCOMPARE(bm.fullText(), QStringLiteral("Example"));
    QCOMPARE(bm.icon(), QStringLiteral("go-home"));

    const OvBookmark other = OvBookmark::standaloneBookmark(QStringLiteral("Example"), url, QString());
    QVERIFY(other != bm);
    // Accepts both a parentless entry and one kept in some holder of its own. What matters is that
    // adding the first entry to the folder did not bring this one along.
    QVERIFY(!other.hasParent() || other.parentGroup() != folder);
    // An empty icon name at creation is the same as none, so the icon comes from the type guessed
    // from the URL.
    QCOMPARE(other.icon(), QMimeDatabase().mimeTypeForUrl(url).iconName());
}

void tst_OvBookmark::nullBookmark()
{
    // Turns any warning logged from here on into a failure, so it has to come before the calls.
    // Otherwise a call that complained about a null node but did no harm would pass unnoticed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    OvBookmark bm;
    QVERIFY(bm.isNull());
    QVERIFY(!bm.isGroup());
    QVERIFY(!bm.isSeparator());
    QCOMPARE(bm.fullText(), QString());
    QVERIFY(bm.description().isNull());
    QVERIFY(bm.url().isEmpty());
    QCOMPARE(bm.mimeType(), QString());
    // Even with the create flag there is no element to put a block into, so the result stays null.
    QVERIFY(bm.metaData(OvXbel::kProductOwnerUri, true).isNull());
    QVERIFY(bm.metaDataItem(QStringLiteral("k")).isNull());
    QVERIFY(!bm.showInToolbar());

    bm.setFullText(QStringLiteral("t"));
    bm.setDescription(QStringLiteral("d"));
    bm.setUrl(QUrl(QStringLiteral("http://a/")));
    bm.setIcon(QStringLiteral("i"));
    bm.setMimeType(QStringLiteral("text/html"));
    bm.setShowInToolbar(true);
    bm.setMetaDataItem(QStringLiteral("k"), QStringLiteral("v"));
    bm.updateAccessMetadata();
    // The setters must be silent no-ops: none of them may create an element behind the handle and
    // so turn a null bookmark into a real one.
    QVERIFY(bm.isNull());
    QCOMPARE(bm.fullText(), QString());
    QVERIFY(bm.url().isEmpty());
}

void tst_OvBookmark::updateAccessMetadata_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("expectedCount");
    // Empty when time_added must be the time of this visit.
    QTest::addColumn<QString>("expectedAdded");

    QTest::newRow("first visit") << ""
                                 << "1"
                                 << "";
    // The count goes from 7 to 8, while time_added keeps its old value because it marks the first
    // visit and must not move with later ones.
    QTest::newRow("counted up, first time kept") << "<time_added>12345</time_added><visit_count>7</visit_count>"
                                                 << "8"
                                                 << "12345";
    QTest::newRow("empty time filled") << "<time_added/><visit_count>1</visit_count>"
                                       << "2"
                                       << "";
    // Text that can't be read as a number counts as zero, so this visit makes it 1. An empty count
    // behaves the same.
    QTest::newRow("not a number restarts") << "<visit_count>many</visit_count>"
                                           << "1"
                                           << "";
    QTest::newRow("empty count restarts") << "<visit_count></visit_count>"
                                          << "1"
                                          << "";
    // The value is above 2147483647, the largest 32-bit signed integer, so reading it fails and
    // the count starts again at 1 instead of wrapping around.
    QTest::newRow("out of range restarts") << "<visit_count>99999999999</visit_count>"
                                           << "1"
                                           << "";
    // A negative number is still a valid one and is simply raised by one, from -5 to -4.
    QTest::newRow("negative counts up") << "<visit_count>-5</visit_count>"
                                        << "-4"
                                        << "";
    // One more would overflow a 32-bit signed integer, so the count stays at its maximum.
    QTest::newRow("top of the range stays") << "<visit_count>2147483647</visit_count>"
                                            << "2147483647"
                                            << "";
}

void tst_OvBookmark::updateAccessMetadata()
{
    QFETCH(QString, items);
    QFETCH(QString, expectedCount);
    QFETCH(QString, expectedAdded);

    QDomDocument doc;
    // Without items the fixture gets no info element at all, so the first-visit row also tests
    // that the block is created from nothing.
    const QString info = items.isEmpty()
        ? QString()
        : QLatin1String("<info><metadata owner=\"{ov}\">") + items + QLatin1String("</metadata></info>");
    OvBookmark bm(wrapped(
        doc, QLatin1String("<bookmark href=\"http://a/\"><title>t</title>") + info + QLatin1String("</bookmark>")));
    QVERIFY(!bm.isNull());

    // The clock is read on both sides of the call because a second may pass in between. The stored
    // time only has to lie within these bounds, both included.
    const qint64 before = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();
    bm.updateAccessMetadata();
    const qint64 after = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();

    QCOMPARE(bm.metaDataItem(QStringLiteral("visit_count")), expectedCount);
    const QString visited = bm.metaDataItem(QStringLiteral("time_visited"));
    // Fixes the stored form as plain decimal seconds without a sign, leading zero or fraction,
    // which a numeric comparison alone would not.
    QVERIFY(QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(visited).hasMatch());
    const qint64 visitedSecs = visited.toLongLong();
    QVERIFY(visitedSecs >= before && visitedSecs <= after);
    // When time_added was missing or empty it must equal time_visited to the character, so both
    // have to come from a single reading of the clock.
    QCOMPARE(bm.metaDataItem(QStringLiteral("time_added")), expectedAdded.isEmpty() ? visited : expectedAdded);

    // One product block holding the three items, whatever was there before.
    const QDomElement block = bm.metaData(OvXbel::kProductOwnerUri, false).toElement();
    QCOMPARE(block.elementsByTagName(QStringLiteral("visit_count")).size(), 1);
    QCOMPARE(block.elementsByTagName(QStringLiteral("time_added")).size(), 1);
    QCOMPARE(block.elementsByTagName(QStringLiteral("time_visited")).size(), 1);
    // Counted over the whole entry, not just the block found above, so a second block added beside
    // an existing one would show up here.
    QCOMPARE(bm.internalElement().elementsByTagName(QStringLiteral("metadata")).size(), 1);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file included after it
// is required because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(tst_OvBookmark)
#include "tst_ovbookmark.moc"
