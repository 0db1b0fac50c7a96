// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovxmlio_p.h"
#include "xmlcorpus.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using OvTest::qdomText;
using OvTest::realisticXbel;
using OvXmlIo::kMaxNestingDepth;
using OvXmlIo::ParseResult;

// Checks the OvXmlIo parser and writer against two references: QDom's own reading and writing, and
// a plain QXmlStreamReader pass that measures depth, attribute counts and well-formedness. Input
// comes from hand-written rows, fixture files and two seeded generators, one building DOM trees
// and one building XML text. Parser tests feed bytes to parse() or prescan() and compare status,
// counts and the resulting document. Writer tests take the writer's text first, then turn blank
// text into CDATA sections in the same tree, and only then ask QDom for its text. The two
// declarations let the status enums travel through test data columns.
Q_DECLARE_METATYPE(ParseResult::Status)
Q_DECLARE_METATYPE(OvXmlIo::WriteResult::Status)

namespace
{
// Depth comes from repetition alone: nested(2) gives <f><f></f></f>, two levels. An element passed
// as inner sits one level deeper, so nested(2) with <leaf/> inside has depth 3. Nothing checks
// that open and close match.
QByteArray nested(int levels, const QByteArray &open = "<f>", const QByteArray &close = "</f>",
                  const QByteArray &inner = QByteArray())
{
    return QByteArray(open.repeated(levels) + inner + close.repeated(levels));
}

// The counts cover what was read up to the first error, so they mean something even when
// wellFormed is false. The error text is empty after a clean run to the end.
struct ReaderView {
    int depth = 0;
    int elements = 0;
    int attributes = 0; // the most on one element
    bool wellFormed = false;
    QString error;
};

// How an independent reader sees some text: deepest nesting reached before
// the end or the first error, and whether it got through without error.
ReaderView readWithStreamReader(const QByteArray &data)
{
    ReaderView view;
    QXmlStreamReader reader(data);
    // Without namespace processing an undeclared prefix is no error, and xmlns declarations are
    // reported as ordinary attributes, so they enter the attribute count.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++view.elements;
            view.attributes = std::max(view.attributes, int(reader.attributes().size()));
            // The running depth rises before the comparison, so the root counts as level 1. For
            // <a><b/><b/></a> it runs 1, 2, 1, 2, 1, 0 and the peak kept is 2; an empty element
            // yields both a start and an end token.
            view.depth = std::max(view.depth, ++depth);
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // atEnd() also turns true on an error, so leaving the loop does not yet mean that the text was
    // read completely.
    view.wellFormed = !reader.hasError();
    view.error = reader.errorString();
    return view;
}

QByteArray utf16(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // FF FE is the mark for little-endian UTF-16, and depthLimit() recognises this input by it.
    // The size is doubled because QString counts 16-bit units: '<' takes two bytes, an emoji,
    // being a surrogate pair, four.
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// ---------------------------------------------------------------------------
// Seeded generator of documents built through the DOM API: every node kind,
// namespaced and plain names, and the characters QDom escapes or keeps.

class DocumentGenerator
{
public:
    // The seed fixes the sequence of draws, so a failing row can be repeated by its number. Some
    // calls draw in several arguments at once, and C++ leaves their order open, so another
    // compiler may build a different tree from the same seed.
    explicit DocumentGenerator(quint32 seed)
        : m_rng(seed)
    {
    }

    // Has to run before fragment(), which creates its nodes from the document left in m_doc. The
    // result is not necessarily well-formed: there may be stray text beside the root, a second
    // root, or comments holding "--".
    QDomDocument document()
    {
        QDomDocument doc;
        switch (pick(4)) {
        case 0:
            doc = QDomDocument(QStringLiteral("xbel"));
            break;
        case 1: {
            QDomImplementation implementation;
            // The public id with an apostrophe and the system id with a double quote make the
            // writer choose its quoting, and the null ids make it leave a part out.
            const QDomDocumentType type = implementation.createDocumentType(
                QStringLiteral("root"), choose({QStringLiteral("-//Pub"), QString(), QStringLiteral("pu'b")}),
                choose({QStringLiteral("sys.dtd"), QString(), QStringLiteral("s\"y")}));
            doc = implementation.createDocument(QString(), QStringLiteral("root"), type);
            break;
        }
        default:
            doc = QDomDocument(QString()); // no document type name: none written
            break;
        }
        // QDomDocument is a shared handle, so m_doc and doc are the same tree from here on. This
        // must precede the first leaf() or element(), since both create their nodes through m_doc.
        m_doc = doc;
        m_attributeNamespaces.clear();
        // QDom has no node kind for the XML declaration; it is a processing instruction with the
        // target xml. Inserting before a null first child puts it at the front.
        if (pick(2))
            doc.insertBefore(
                doc.createProcessingInstruction(
                    QStringLiteral("xml"),
                    choose({QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""), QStringLiteral("version='1.0'")})),
                doc.firstChild());
        // Only the second kind of document already has a root here, and its leaves land right
        // before it. For the others documentElement() is null, so each leaf goes to the very
        // front, even ahead of the XML declaration.
        for (int i = pick(3); i > 0; --i)
            doc.insertBefore(leaf(), doc.documentElement());
        QDomElement root = doc.documentElement();
        // Only createDocument() above supplies a root element; the other branches get theirs here,
        // after the leading leaves.
        if (root.isNull()) {
            root = element();
            doc.appendChild(root);
        }
        fill(root, 1 + pick(5));
        // One draw in three appends another element beside the root, which XML does not allow.
        // toString() must still match QDom for such a tree, while the streaming writer is expected
        // to refuse it.
        for (int i = pick(3); i > 0; --i)
            doc.appendChild(pick(3) ? leaf() : QDomNode(element()));
        return doc;
    }

    // Needs an earlier call of document(), whose m_doc it uses. The one to three top nodes are
    // leaves or elements that carry attributes but no children, as element() adds none.
    QDomDocumentFragment fragment()
    {
        QDomDocumentFragment fragment = m_doc.createDocumentFragment();
        for (int i = 1 + pick(3); i > 0; --i)
            fragment.appendChild(pick(2) ? leaf() : QDomNode(element()));
        return fragment;
    }

    // Gives 0 to bound - 1, so as a condition pick(3) holds two times in three and pick(2) every
    // other time.
    int pick(int bound) { return int(m_rng.bounded(bound)); }

private:
    // The chosen string is returned by value, since the list itself lives only until the end of
    // the calling expression. The list must not be empty.
    QString choose(std::initializer_list<QString> options) { return *(options.begin() + pick(int(options.size()))); }

    // Joins zero to five pieces, so neighbours can form sequences that neither holds alone: "]]"
    // and ">" become "]]>", "-" and "-" become "--", "\r" and "\n" become one line end. One result
    // in six is empty.
    QString awkward()
    {
        static const QString pieces[] = {
            QStringLiteral("a"),  QStringLiteral("Zz"),    QStringLiteral(" "),     QStringLiteral("<"),
            QStringLiteral(">"),  QStringLiteral("]]>"),   QStringLiteral("]>"),    QStringLiteral("]"),
            QStringLiteral("]]"), QStringLiteral("&"),     QStringLiteral("&amp;"), QStringLiteral("\""),
            QStringLiteral("'"),  QStringLiteral("\r"),    QStringLiteral("\n"),    QStringLiteral("\r\n"),
            QStringLiteral("\t"), QStringLiteral("-"),     QStringLiteral("--"),    QStringLiteral("?>"),
            QStringLiteral("é"),  QStringLiteral("€"),     QStringLiteral("😀"),     QStringLiteral("  "),
            QStringLiteral("%"),  QStringLiteral("&#38;"),
        };
        QString text;
        for (int i = pick(6); i > 0; --i)
            text += pieces[pick(int(std::size(pieces)))];
        return text;
    }

    QString name()
    {
        return choose({QStringLiteral("a"), QStringLiteral("folder"), QStringLiteral("bookmark:icon"),
                       QStringLiteral("x-y.z"), QStringLiteral("t")});
    }

    // The null and the empty string are separate choices because QString tells them apart through
    // isNull(), even though they compare equal.
    QString namespaceUri()
    {
        return choose({QStringLiteral("urn:a"), QStringLiteral("urn:b\"<&"), QString(), QStringLiteral("")});
    }

    QString prefix() { return choose({QStringLiteral("p"), QStringLiteral("q"), QString()}); }

    // One namespace per attribute prefix in a document. Attributes of one
    // element that share a prefix but not its namespace get one declaration,
    // whose namespace is that of the first in QDom's hash order, which no
    // fixed order of the writer can match.
    QString attributeNamespace(const QString &prefix)
    {
        auto it = m_attributeNamespaces.find(prefix);
        // The first use of a prefix settles its namespace until document() clears the map. A
        // fragment built afterwards still shares the choices of its document.
        if (it == m_attributeNamespaces.end())
            it = m_attributeNamespaces.insert(
                prefix, pick(3) ? namespaceUri() : choose({QStringLiteral("urn:c"), QStringLiteral("urn:d")}));
        return *it;
    }

    // Prefix "p" and local name "el" give "p:el"; without a prefix the local name stands alone,
    // with no leading colon.
    QString qualified(const QString &prefix, const QString &local)
    {
        return prefix.isEmpty() ? local : prefix + QLatin1Char(':') + local;
    }

    QDomElement element()
    {
        QDomElement element;
        if (pick(3)) {
            element = m_doc.createElement(name());
        } else {
            element = m_doc.createElementNS(namespaceUri(), qualified(prefix(), QStringLiteral("el")));
        }
        // One element in twelve asks for 65 to 84 attributes, the others for 0 to 4. That puts
        // elements on both sides of the count of 64 above which the writer leaves the start tag to
        // QDom.
        const int attributes = pick(12) == 0 ? 65 + pick(20) : pick(5);
        for (int i = 0; i < attributes; ++i) {
            switch (pick(4)) {
            case 0: {
                const QString attributePrefix = prefix();
                // The index keeps n0, n1 and so on distinct, and the d names of the next case
                // likewise, so none of these attributes replaces another.
                element.setAttributeNS(attributeNamespace(attributePrefix),
                                       qualified(attributePrefix, QLatin1String("n") + QString::number(i)), awkward());
                break;
            }
            case 1: {
                const QString attributePrefix = prefix();
                QDomAttr attribute
                    = m_doc.createAttributeNS(attributeNamespace(attributePrefix),
                                              qualified(attributePrefix, QStringLiteral("d") + QString::number(i)));
                attribute.setValue(awkward());
                element.setAttributeNodeNS(attribute);
                break;
            }
            default:
                // The number is drawn at random, so the same name can come twice and the later
                // value then replaces the earlier. An element can therefore end up with fewer
                // attributes than asked for.
                element.setAttribute(QLatin1String("a") + QString::number(pick(attributes + 1)), awkward());
                break;
            }
        }
        return element;
    }

    // Three draws in eight give ordinary text, the rest one special kind each. An instruction with
    // the target xml is among them, which is legal nowhere but at the start of a document.
    QDomNode leaf()
    {
        switch (pick(8)) {
        case 0:
            return m_doc.createCDATASection(awkward());
        case 1:
            return m_doc.createComment(awkward());
        case 2:
            return m_doc.createProcessingInstruction(
                choose({QStringLiteral("pi"), QStringLiteral("xml"), QStringLiteral("x-y")}),
                choose({QString(), awkward()}));
        case 3:
            return m_doc.createEntityReference(choose({QStringLiteral("ent"), QStringLiteral("nbsp")}));
        case 4:
            // Empty and blank text are drawn on purpose: the writer turns blank text inside an
            // element into a CDATA section, but leaves empty text as it is.
            return m_doc.createTextNode(choose({QString(), QStringLiteral(" "), QStringLiteral("\n  ")}));
        default:
            return m_doc.createTextNode(awkward());
        }
    }

    // The parent is passed by value, yet children land in the real tree because QDomNode is a
    // handle. Each element passes on one level less, and at 0 only leaves are added: fill(root, 5)
    // nests at most six levels, the root included.
    void fill(QDomNode parent, int depth)
    {
        for (int i = pick(6); i > 0; --i) {
            if (depth > 0 && pick(2)) {
                QDomElement child = element();
                parent.appendChild(child);
                fill(child, depth - 1);
            } else {
                parent.appendChild(leaf());
            }
        }
    }

    QRandomGenerator m_rng;
    QHash<QString, QString> m_attributeNamespaces;
    // Creates every node and keeps the document alive between document() and fragment().
    QDomDocument m_doc;
};

// Seeded generator of XML text, parsed by QDom: what only the parser makes
// (document types with notations and external entities, character
// references, whitespace from the file).
QByteArray generatedXmlText(quint32 seed, bool withEntities = true)
{
    // The text is always meant to be well-formed, because writesLikeQDom() requires setContent()
    // to accept it. New content has to keep to that.
    QRandomGenerator rng(seed);
    const auto pick = [&rng](int bound) { return int(rng.bounded(bound)); };
    QByteArray xml;
    if (pick(2))
        xml += pick(2) ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "<?xml version='1.0'?>";
    if (pick(3)) {
        static const char *const externals[]
            = {"", " SYSTEM \"x.dtd\"", " SYSTEM 'it\"s'", " PUBLIC \"-//P//EN\" 'x.dtd'", " PUBLIC 'p' \"it's\""};
        xml += "<!DOCTYPE r";
        xml += externals[pick(5)];
        if (pick(2)) {
            xml += " [\n";
            for (int i = pick(8); i > 0; --i) {
                switch (pick(6)) {
                case 0:
                    // The loop index is part of each name, so no two declarations of one document
                    // type share a name.
                    xml += "<!NOTATION n" + QByteArray::number(i)
                        + (pick(2) ? " SYSTEM 'image/gif'>" : " PUBLIC 'pub' \"s'y\">");
                    break;
                case 1:
                    // A notation may have a public id without a system id, which neither an entity
                    // nor the document type itself may.
                    xml += "<!NOTATION m" + QByteArray::number(i) + " PUBLIC 'only'>";
                    break;
                case 2:
                    // parse() refuses a document that declares entities while setContent() takes
                    // it, so a comparison of the two needs text without them. Leaving before the
                    // next draw also means that one seed can give otherwise different text for the
                    // two settings.
                    if (!withEntities)
                        break;
                    xml += "<!ENTITY e" + QByteArray::number(i)
                        + (pick(2) ? " SYSTEM 'file.xml'>" : " PUBLIC 'pub' 'f.xml'>");
                    break;
                case 3:
                    if (!withEntities)
                        break;
                    // The notation n1 is often not declared. The reader does not validate, so the
                    // document still parses.
                    xml += "<!ENTITY u" + QByteArray::number(i) + " SYSTEM 'i.gif' NDATA n1>";
                    break;
                case 4:
                    // Here the "]", and in the default case the "]>" inside a quoted value, do not
                    // end the subset. A scan that looked only for the closing characters would
                    // stop too early.
                    xml += "<!-- subset ] comment -->\n";
                    break;
                default:
                    xml += "<!ELEMENT r ANY><!ATTLIST r a CDATA 'x]>'>";
                    break;
                }
            }
            xml += "]";
        }
        xml += ">\n";
    }
    // Thirteen pieces, each well-formed by itself, so they can follow each other in any order. The
    // carriage return written as &#xd; reaches the document, whereas the raw "\r\n" of the last
    // piece is read as a single line feed.
    static const char *const content[] = {
        "text",
        " ",
        "\n  ",
        "&lt;&gt;&amp;&quot;&apos;",
        "&#xd;&#x9;&#xa;",
        "]]&gt;",
        "<![CDATA[c<d>]]>",
        "<!--c-->",
        "<?pi d?>",
        "<e a=\"&#9;&#10;&#13;&lt;\" b='\"'/>",
        "\xC3\xA9\xF0\x9F\x98\x80",
        "<e>t</e>",
        "\r\n",
    };
    int open = 0;
    xml += "<r>";
    for (int i = 4 + pick(20); i > 0; --i) {
        // 0 to 12 index the pieces, so a longer list needs these bounds changed too. 13 and 14
        // open a group while fewer than six are open; with six open they close one instead, as 15
        // does. With none open, 15 adds nothing.
        const int what = pick(16);
        if (what < 13) {
            xml += content[what];
        } else if (what < 15 && open < 6) {
            xml += "<g x='1'>";
            ++open;
        } else if (open > 0) {
            xml += "</g>";
            --open;
        }
    }
    // Closes the groups still open, without which the end tag of r would not match.
    while (open-- > 0)
        xml += "</g>";
    xml += "</r>";
    if (pick(2))
        xml += "\n<!--after-->";
    return xml;
}

// Every node reachable from a document: children, attributes, the document
// type and its entities and notations.
void collectNodes(const QDomNode &node, QList<QDomNode> &nodes)
{
    // The order is fixed: the node, its document type with entities and notations, its attributes,
    // then its children. compareWithQDom() relies on this, as it walks the tree twice and pairs
    // the results by position.
    nodes.append(node);
    if (node.isDocument()) {
        const QDomDocumentType type = node.toDocument().doctype();
        if (!type.isNull()) {
            nodes.append(type);
            for (int i = 0; i < type.entities().count(); ++i)
                nodes.append(type.entities().item(i));
            for (int i = 0; i < type.notations().count(); ++i)
                nodes.append(type.notations().item(i));
        }
    }
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        nodes.append(attributes.item(i));
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        collectNodes(child, nodes);
}

// The writer puts text that is all white space into a CDATA section, since
// Qt's reader would drop it. This does the same to @p node's tree in place,
// so that QDom's text of it is what the writer gave before. (A copy would not
// do: QDom's cloning moves namespace declarations.)
void turnBlankTextIntoCData(const QDomNode &node)
{
    // The nodes are gathered before the first replacement, because replacing a child while
    // following nextSibling() would cut the walk short. The list's handles keep replaced nodes
    // valid.
    QList<QDomNode> nodes;
    collectNodes(node, nodes);
    for (QDomNode &text : nodes) {
        const QString value = text.nodeValue();
        // Four conditions mark the text the writer converts: a plain text node, not already CDATA;
        // directly inside an element, not a document or fragment; not empty; and nothing left
        // after trimmed(), which also removes Unicode spaces such as U+00A0.
        if (text.nodeType() == QDomNode::TextNode && text.parentNode().isElement() && !value.isEmpty()
            && value.trimmed().isEmpty())
            text.parentNode().replaceChild(text.ownerDocument().createCDATASection(value), text);
    }
}

// Compares the writer with QDom for the document and for every node in it.
// Leaves blank text in @p doc turned into CDATA sections.
void compareWithQDom(QDomDocument doc, const QList<int> &indents)
{
    // Every node is written with only two of the indents, 1 and the last in the list, to limit the
    // work. The list must not be empty.
    const QList<int> nodeIndents = {1, indents.last()};
    QStringList documentTexts;
    // The writer's text has to be taken before the blank text is converted below. Taken
    // afterwards, it would come from a tree that already holds the CDATA sections, and the
    // writer's own conversion would go untested.
    for (int indent : indents)
        documentTexts.append(OvXmlIo::toString(doc, indent));
    QList<QDomNode> nodes;
    collectNodes(doc, nodes);
    QStringList nodeTexts;
    for (const QDomNode &node : std::as_const(nodes)) {
        // The texts are stored node by node, all indents of one node together; the comparison
        // below undoes this numbering.
        for (int indent : nodeIndents)
            nodeTexts.append(OvXmlIo::toString(node, indent));
    }

    turnBlankTextIntoCData(doc);
    for (qsizetype i = 0; i < indents.size(); ++i)
        QCOMPARE(documentTexts.at(i), qdomText(doc, indents.at(i)));
    nodes.clear();
    // The converted nodes are new ones, so the list is gathered again. Each replacement keeps its
    // place, so positions still agree with the first walk, and the size check catches a tree where
    // they would not.
    collectNodes(doc, nodes);
    QCOMPARE(nodes.size() * nodeIndents.size(), nodeTexts.size());
    for (qsizetype i = 0; i < nodeTexts.size(); ++i) {
        // With two indents, text 5 belongs to node 5 / 2 = 2 and to indent number 5 % 2 = 1.
        const QDomNode &node = nodes.at(i / nodeIndents.size());
        const int indent = nodeIndents.at(i % nodeIndents.size());
        const QString expected = qdomText(node, indent);
        // QCOMPARE shows only the two strings, so the kind and name of the node are printed first
        // to make it findable.
        if (nodeTexts.at(i) != expected)
            qWarning() << "node" << node.nodeType() << node.nodeName() << "indent" << indent;
        QCOMPARE(nodeTexts.at(i), expected);
    }
}

// Whether @p text is well-formed and parses into a document that writes the
// same text again.
bool readsBack(const QByteArray &text)
{
    if (!readWithStreamReader(text).wellFormed)
        return false;
    // The second text comes from QDom's own writer, so the answer does not depend on the writer
    // under test.
    QDomDocument reread;
    return reread.setContent(text) && reread.toString(1).toUtf8() == text;
}

// The streaming writer against the text writer and a parser: what it accepts
// is the text toString() gives, in UTF-8, and reads back; what it refuses
// would not have read back.
void compareStreaming(const QDomDocument &doc)
{
    QByteArray streamed;
    // The writer hands over its output in pieces, and the sink returns true to ask for more.
    // Default options correspond to an indent of 1, hence the comparison with toString(doc, 1).
    const OvXmlIo::WriteResult result
        = OvXmlIo::write(doc, OvXmlIo::WriteOptions(), [&](const char *data, qsizetype size) {
              streamed.append(data, size);
              return true;
          });
    const QByteArray text = OvXmlIo::toString(doc, 1).toUtf8();
    const ReaderView view = readWithStreamReader(text);
    if (result.status == OvXmlIo::WriteResult::Ok) {
        QVERIFY2(view.wellFormed, qPrintable(view.error));
        QCOMPARE(streamed, text);
    } else {
        // A NotPortable refusal makes no claim about reading back, so only the other failures must
        // fail the round trip. A refusal of text that would have survived shows up here as an
        // error.
        if (result.status != OvXmlIo::WriteResult::NotPortable)
            QVERIFY2(!readsBack(text), qPrintable(result.errorMessage + QLatin1Char('\n') + QString::fromUtf8(text)));
        QVERIFY(!result.errorMessage.isEmpty());
    }
}

// The order matters: writesLikeQDom() uses the first two for every row and picks one of the last
// four by seed. With -1 the text has no line breaks, with 0 it has line breaks but no indentation.
const QList<int> kIndents = {1, -1, 0, 2, 4, -2};
} // namespace

// Qt Test calls a slot once for each row that the slot of the same name with _data has added, or
// once if there is none. Apart from the scratch directory the slots share no state, so they can be
// run singly.
class tst_OvXmlIo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before all other slots and points QStandardPaths at test locations, away from the
    // user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void depthLimit_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<ParseResult::Status>("status");
        QTest::addColumn<int>("depth");

        // The rows are written relative to the constant, so they stay on either side of the limit
        // if it changes.
        const int limit = kMaxNestingDepth;
        QTest::newRow("at the limit") << nested(limit) << ParseResult::Ok << limit;
        QTest::newRow("one over") << nested(limit + 1) << ParseResult::TooDeep << limit + 1;
        QTest::newRow("20000 levels") << nested(20000) << ParseResult::TooDeep << 20000;
        // The empty element counts as a level of its own: inside as many levels as allowed it is
        // one too many, and the next row takes one level away to make room for it.
        QTest::newRow("empty element one over")
            << nested(limit, "<f>", "</f>", "<leaf/>") << ParseResult::TooDeep << limit + 1;
        QTest::newRow("empty element at the limit")
            << nested(limit - 1, "<f>", "</f>", "<leaf/>") << ParseResult::Ok << limit;
        // A scan that ended the tag at the first "/>" would take <f a="/> for an empty element and
        // count no nesting at all. The space in the end tag has to be accepted as well.
        QTest::newRow("attributes holding > and />")
            << nested(limit + 1, "<f a=\"/>\" b='>'>", "</f >") << ParseResult::TooDeep << limit + 1;
        // Depth is the peak and not a running total: 5000 children of one root give 2.
        QTest::newRow("self-closing siblings do not add up")
            << "<r>" + QByteArray("<a x='1'/>").repeated(5000) + "</r>" << ParseResult::Ok << 2;
        QTest::newRow("tags in comments, CDATA, PIs do not count") << "<?xml version=\"1.0\"?><!-- " + nested(3000)
                + " --><r><![CDATA[" + nested(3000) + "]]><?pi " + nested(3000)
                + "?></r>" << ParseResult::Ok << 1;
        QTest::newRow("document type subset with ] and > in literals")
            << "<!DOCTYPE r [<!ATTLIST r a CDATA ']>'><!-- ]> --><?p ]>?>]>" + nested(limit + 1) << ParseResult::TooDeep
            << limit + 1;
        QTest::newRow("UTF-16 one over") << utf16(nested(limit + 1)) << ParseResult::TooDeep << limit + 1;
        QTest::newRow("UTF-16 at the limit") << utf16(nested(limit)) << ParseResult::Ok << limit;
        // The byte E9 is é in the declared encoding but would start an incomplete sequence in
        // UTF-8, so the tags around it must be counted all the same.
        QTest::newRow("declared Latin-1 one over")
            << "<?xml version='1.0' encoding='ISO-8859-1'?>" + nested(limit + 1, "<f t='\xE9'>") << ParseResult::TooDeep
            << limit + 1;
    }

    void depthLimit()
    {
        QFETCH(QByteArray, data);
        QFETCH(ParseResult::Status, status);
        QFETCH(int, depth);

        // The document starts with content of its own, so that a refused parse can be shown to
        // leave it as it was, while a successful one replaces it.
        QDomDocument document;
        QVERIFY(document.setContent(QByteArray("<old><kept/></old>")));
        const QString before = document.toString(1);

        const ParseResult result = OvXmlIo::parse(document, data);
        QCOMPARE(result.status, status);
        if (status == ParseResult::TooDeep) {
            QVERIFY(result.depth > kMaxNestingDepth);
            if (!data.startsWith("\xFF\xFE")) // the reader-based count stops once it is over the limit
                QCOMPARE(result.depth, depth);
            QVERIFY(result.errorMessage.contains(QString::number(kMaxNestingDepth)));
            QCOMPARE(document.toString(1), before);
        } else {
            QVERIFY2(result.errorMessage.isEmpty(), qPrintable(result.errorMessage));
            QCOMPARE(OvTest::elementDepth(document), depth);
            QCOMPARE(result.depth, depth);
        }
    }

    // The pre-scan must never see less nesting than the reader QDom uses.
    void prescanMatchesReader_data()
    {
        QTest::addColumn<QByteArray>("data");

        QTest::newRow("jennifer") << readFixture();
        QTest::newRow("realistic") << realisticXbel(200, 20);
        // "<!-->" does not close itself: the comment runs on to the next "-->" and swallows the
        // three a tags. The reader sees r and b, depth 2; a scan that took it as complete would
        // count deeper.
        QTest::newRow("comment lookalike <!-->") << QByteArray("<r><!--><a><a><a>--><b/></r>");
        QTest::newRow("empty comment") << QByteArray("<r><!----><a><b/></a></r>");
        // The section ends at the last two brackets and the ">", leaving "x]" as its content. A
        // scan that missed this end would skip the elements behind it.
        QTest::newRow("CDATA ending in ]]]>") << QByteArray("<r><![CDATA[x]]]><a><b/></a></r>");
        QTest::newRow("PI with > inside") << QByteArray("<r><?p a>b?><a><b/></a></r>");
        QTest::newRow("xml-stylesheet PI") << QByteArray("<?xml-stylesheet href='a?>'?><r><a/></r>");
        QTest::newRow("quotes in text") << QByteArray("<r>it's \"so\"<a>'<b/>\"</a></r>");
        QTest::newRow("whitespace in tags") << QByteArray("<r\n a = '1'\t><a\n/><b ></b\n></r >");
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF<r><a><b/></a></r>");
        QTest::newRow("UTF-16 big endian") << QByteArray("\0<\0r\0>\0<\0a\0/\0>\0<\0/\0r\0>", 20);
        QTest::newRow("declared UTF-16 in ASCII bytes")
            << QByteArray("<?xml version='1.0' encoding='UTF-16'?><r><a/></r>");
        QTest::newRow("unterminated start tag") << QByteArray("<r><a b='x></a><c><d/></c></r>");
        QTest::newRow("end tags before start tags") << QByteArray("</x></x></x><r><a><b/></a></r>");
        QTest::newRow("second root") << QByteArray("<r/><r><a><b/></a></r>");
        QTest::newRow("document type with literals")
            << QByteArray("<!DOCTYPE r SYSTEM \"a]>\" [<!ELEMENT r ANY><!ATTLIST r a CDATA \"'\">]><r><a/></r>");
    }

    void prescanMatchesReader()
    {
        QFETCH(QByteArray, data);
        const OvXmlIo::Prescan scan = OvXmlIo::prescan(data);
        const ReaderView reader = readWithStreamReader(data);
        QVERIFY(!scan.declaresEntities);
        // Counting too much at worst refuses a document, while counting too little would let one
        // past the limit, so this direction is required for every input. Equality is asked for
        // only in well-formed text, since the reader stops at an error and the scan may go on.
        QVERIFY2(scan.depth >= reader.depth,
                 qPrintable(QStringLiteral("prescan %1, reader %2").arg(scan.depth).arg(reader.depth)));
        QVERIFY2(scan.attributes >= reader.attributes,
                 qPrintable(QStringLiteral("prescan %1, reader %2").arg(scan.attributes).arg(reader.attributes)));
        if (reader.wellFormed) {
            QCOMPARE(scan.depth, reader.depth);
            QCOMPARE(scan.attributes, reader.attributes);
        }
    }

    void attributeLimit_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<ParseResult::Status>("status");

        // Puts attributes a0, a1 and so on on a single bookmark; the value is repeated in each of
        // them.
        const auto element = [](int attributes, const QByteArray &value = "v") {
            QByteArray tag = "<bookmark";
            for (int i = 0; i < attributes; ++i)
                tag += " a" + QByteArray::number(i) + "=\"" + value + '"';
            return QByteArray("<xbel>" + tag + "><title>t</title></bookmark></xbel>");
        };
        const int limit = OvXmlIo::kMaxAttributesPerElement;
        QTest::newRow("at the limit") << element(limit) << ParseResult::Ok;
        QTest::newRow("one over") << element(limit + 1) << ParseResult::TooManyAttributes;
        QTest::newRow("values holding quotes and >") << element(limit + 1, "'>") << ParseResult::TooManyAttributes;
        // 2.3 MB; Qt's reader alone takes minutes over it.
        QTest::newRow("200000 attributes") << element(200000) << ParseResult::TooManyAttributes;
        QTest::newRow("UTF-16 one over") << utf16(element(limit + 1)) << ParseResult::TooManyAttributes;
        QTest::newRow("UTF-16, 200000 attributes") << utf16(element(200000)) << ParseResult::TooManyAttributes;
        // The limit is per element: three bookmarks, each with as many attributes as allowed,
        // still pass.
        QTest::newRow("spread over siblings") << "<r>" + element(limit).repeated(3) + "</r>" << ParseResult::Ok;
    }

    void attributeLimit()
    {
        QFETCH(QByteArray, data);
        QFETCH(ParseResult::Status, status);

        QDomDocument document;
        QVERIFY(document.setContent(QByteArray("<old/>")));
        const ParseResult result = OvXmlIo::parse(document, data);
        QCOMPARE(result.status, status);
        if (status == ParseResult::Ok) {
            // In both accepted rows the fullest element sits exactly at the limit, so the result
            // reports the largest count on one element and not the sum.
            QCOMPARE(result.attributes, OvXmlIo::kMaxAttributesPerElement);
            return;
        }
        QVERIFY(result.attributes > OvXmlIo::kMaxAttributesPerElement);
        QVERIFY(result.errorMessage.contains(QString::number(OvXmlIo::kMaxAttributesPerElement)));
        QCOMPARE(document.documentElement().tagName(), QStringLiteral("old"));
    }

    void sizeLimit()
    {
        // One byte more than allowed, of which "<xbel/>" replaces the first seven characters
        // without changing the length. Trailing spaces are legal, so size is the only ground for
        // refusal.
        QByteArray data(OvXmlIo::kMaxDocumentSize + 1, ' ');
        data.replace(0, 7, "<xbel/>");
        QDomDocument document;
        const ParseResult result = OvXmlIo::parse(document, data);
        QCOMPARE(result.status, ParseResult::TooLarge);
        QVERIFY(result.errorMessage.contains(QString::number(OvXmlIo::kMaxDocumentSize)));
        QVERIFY(document.documentElement().isNull());
    }

    // Bad bytes in UTF-8 text become U+FFFD; before, Qt's reader stopped at
    // the first and the document stayed empty.
    void invalidUtf8_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("title"); // as read
        QTest::addColumn<qsizetype>("offset"); // of the first bad byte, or -1
        QTest::addColumn<qsizetype>("sequences");

        const QByteArray open = "<xbel><bookmark><title>";
        const QByteArray close = "</title></bookmark></xbel>";
        const QString fffd(QChar::ReplacementCharacter);
        // The opening tags take 23 bytes, so "at" is the offset of the first byte of the title. In
        // the next bad row an "a" stands before the stray bytes, giving 24.
        const qsizetype at = open.size();
        QTest::newRow("valid") << QByteArray(open + "caf\xC3\xA9 \xF0\x9F\x98\x80" + close) << QStringLiteral("café 😀")
                               << qsizetype(-1) << qsizetype(0);
        // The literal is split before "b" because a hex escape takes every hex digit that follows,
        // and "\xBFb" would be one escape.
        QTest::newRow("stray continuation bytes")
            << QByteArray(open
                          + "a\x80\xBF"
                            "b"
                          + close)
            << QString(QLatin1String("a") + fffd + fffd + QLatin1String("b")) << at + 1 << qsizetype(2);
        QTest::newRow("Latin-1 byte") << QByteArray(open
                                                    + "caf\xE9"
                                                      "!"
                                                    + close)
                                      << QString(QLatin1String("caf") + fffd + QLatin1String("!")) << at + 3
                                      << qsizetype(1);
        // Two bytes but one replacement: E2 82 is the correct beginning of a three-byte sequence
        // that breaks off, and such a beginning is replaced as a whole.
        QTest::newRow("cut sequence") << QByteArray(open + "\xE2\x82" + close) << fffd << at << qsizetype(1);
        // Here each byte is replaced by itself. C0 can start no valid sequence, and AF cannot
        // stand alone. The next two rows follow the same rule, since A0 may not follow ED, nor 90
        // follow F4.
        QTest::newRow("overlong slash") << QByteArray(open + "\xC0\xAF" + close) << QString(fffd + fffd) << at
                                        << qsizetype(2);
        QTest::newRow("surrogate") << QByteArray(open + "\xED\xA0\x80" + close) << QString(fffd + fffd + fffd) << at
                                   << qsizetype(3);
        QTest::newRow("above U+10FFFF") << QByteArray(open + "\xF4\x90\x80\x80" + close)
                                        << QString(fffd + fffd + fffd + fffd) << at << qsizetype(4);
        QTest::newRow("in an attribute, then in text")
            << QByteArray("<xbel><bookmark href=\"http://\xFF/\"><title>\xFE</title></bookmark></xbel>") << fffd
            << qsizetype(29) << qsizetype(2);
        // E9 is valid in the declared encoding, so nothing is replaced and no offset is reported.
        QTest::newRow("declared Latin-1")
            << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>" + open + "caf\xE9" + close)
            << QStringLiteral("café") << qsizetype(-1) << qsizetype(0);
        // The declaration in front is 38 bytes long, which moves the title's offset by as much.
        QTest::newRow("declared UTF-8") << QByteArray("<?xml version='1.0' encoding='UTF-8'?>" + open + "\xFF" + close)
                                        << fffd << at + 38 << qsizetype(1);
    }

    void invalidUtf8()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, title);
        QFETCH(qsizetype, offset);
        QFETCH(qsizetype, sequences);

        QDomDocument document;
        const ParseResult result = OvXmlIo::parse(document, data);
        QCOMPARE(result.status, ParseResult::Ok);
        QCOMPARE(result.invalidUtf8Offset, offset);
        QCOMPARE(result.invalidUtf8Sequences, sequences);
        const QDomElement bookmark = document.documentElement().firstChildElement();
        QCOMPARE(bookmark.firstChildElement().text(), title);
    }

    // QDom's map of attributes walks from its start for every item(): the
    // writer must not read a large map item by item.
    void writerLinearInAttributes()
    {
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("xbel"));
        doc.appendChild(root);
        QDomElement bookmark = doc.createElement(QStringLiteral("bookmark"));
        root.appendChild(bookmark);
        for (int i = 0; i < 40000; ++i)
            bookmark.setAttribute(QStringLiteral("a") + QString::number(i), QStringLiteral("v"));
        bookmark.appendChild(doc.createElement(QStringLiteral("title")))
            .appendChild(doc.createTextNode(QStringLiteral("t")));
        bookmark.appendChild(doc.createElement(QStringLiteral("desc")));

        QElapsedTimer timer;
        timer.start();
        QByteArray streamed;
        const OvXmlIo::WriteResult result
            = OvXmlIo::write(doc, OvXmlIo::WriteOptions(), [&](const char *data, qsizetype size) {
                  streamed.append(data, size);
                  return true;
              });
        // Read before the comparisons, so that the time QDom needs for its own text does not count
        // against the writer.
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(result.status, OvXmlIo::WriteResult::Ok);
        QCOMPARE(streamed, qdomText(doc, 1).toUtf8());
        QCOMPARE(bookmark.firstChildElement().tagName(), QStringLiteral("title")); // the children are back, in order
        QCOMPARE(bookmark.lastChildElement().tagName(), QStringLiteral("desc"));
        // About 50 ms; reading the map item by item took over 20 s.
        QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    }

    void syntaxErrorKeepsPartialDocument_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");

        // The column is the number of characters read on the line when the error is noticed:
        // "<c></b>" makes 7. In the next row the input ends after two spaces and a tag of 19
        // characters, hence 21.
        QTest::newRow("mismatched end tag") << QByteArray("<x><a>text</a><b>\n<c></b></x>") << 2 << 7;
        QTest::newRow("cut off") << QByteArray("<xbel>\n <folder><title>T</title>\n  <bookmark href='u'>") << 3 << 21;
        QTest::newRow("content after the root") << QByteArray("<r><a/></r>\n<s/>") << 2 << 4;
        QTest::newRow("undeclared entity") << QByteArray("<r>a\n&nope;b</r>") << 2 << 6;
        QTest::newRow("empty") << QByteArray() << 1 << 0;
        QTest::newRow("not XML") << QByteArray("just text") << 1 << 1;
    }

    void syntaxErrorKeepsPartialDocument()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, line);
        QFETCH(int, column);

        QDomDocument reference;
        QString referenceMessage;
        int referenceLine = 0;
        int referenceColumn = 0;
        // Positions are checked twice, against the numbers in the rows and against setContent().
        // If only the second check fails, the parser has come apart from QDom; if the first fails
        // too, Qt's own positions may have moved.
        QVERIFY(!reference.setContent(data, &referenceMessage, &referenceLine, &referenceColumn));

        QDomDocument document;
        const ParseResult result = OvXmlIo::parse(document, data);
        QCOMPARE(result.status, ParseResult::SyntaxError);
        QCOMPARE(result.errorLine, line);
        QCOMPARE(result.errorColumn, column);
        QVERIFY(!result.errorMessage.isEmpty());
        QCOMPARE(result.errorMessage, referenceMessage);
        QCOMPARE(result.errorLine, referenceLine);
        QCOMPARE(result.errorColumn, referenceColumn);
        // After a syntax error the document holds what was read up to that point, unlike a refusal
        // for depth, attributes or entities, which leaves the old content in place.
        QCOMPARE(document.toString(1), reference.toString(1));
    }

    void untrustedEntities_data()
    {
        QTest::addColumn<QByteArray>("data");

        QByteArray laughs = "<!DOCTYPE lolz [<!ENTITY lol 'lol'>";
        for (int i = 1; i <= 9; ++i) {
            // Each entity consists of ten references to the one before: lol1 stands for 10 copies
            // of "lol", lol2 for 100, and lol9 for a thousand million.
            const QByteArray reference = "&lol" + (i > 1 ? QByteArray::number(i - 1) : QByteArray()) + ";";
            laughs += "<!ENTITY lol" + QByteArray::number(i) + " '" + reference.repeated(10) + "'>";
        }
        laughs += "]><lolz>&lol9;</lolz>";
        QTest::newRow("billion laughs") << laughs;
        // Each reference stays under QXmlStreamReader's per-entity limit, together they would not.
        QByteArray wide = laughs;
        // "&lol9;" occurs only in the root element, so the declarations stay as they are. One
        // &lol3; expands to 1000 copies, 3000 characters; 20000 of them would make 60 million.
        wide.replace("&lol9;", QByteArray("&lol3;").repeated(20000));
        QTest::newRow("many references under the per-entity limit") << wide;
        QTest::newRow("external entity") << QByteArray(
            "<!DOCTYPE r [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]><r>&secret;</r>");
        QTest::newRow("external parameter entity")
            << QByteArray("<!DOCTYPE r [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><r/>");
        QTest::newRow("nesting hidden in entities") << QByteArray(
            "<!DOCTYPE r [<!ENTITY e0 '<f/>'><!ENTITY e1 '<f>&e0;&e0;</f>'><!ENTITY e2 '<f>&e1;</f>'>]><r>&e2;</r>");
        QTest::newRow("UTF-16 billion laughs") << utf16(laughs);
    }

    void untrustedEntities()
    {
        QFETCH(QByteArray, data);

        QDomDocument document;
        QVERIFY(document.setContent(QByteArray("<old/>")));
        const QString before = document.toString(1);
        const ParseResult result = OvXmlIo::parse(document, data);
        // Declaring an entity is enough for the refusal, whether or not it is used, which is why
        // nothing needs to be expanded to find out. The old document must survive it.
        QCOMPARE(result.status, ParseResult::DeclaresEntities);
        QVERIFY(!result.errorMessage.isEmpty());
        QCOMPARE(document.toString(1), before);
    }

    // Neither an external document type nor the word ENTITY where it
    // declares nothing makes a document unsafe; and the file named by an
    // external subset is never read.
    void harmlessDocumentTypesParse_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");

        // The file must outlive this function: the rows are parsed later.
        QVERIFY(m_scratch.isValid());
        QFile secret(m_scratch.filePath(QStringLiteral("secret.dtd")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("<!ENTITY leak \"SECRET-CONTENT\">");
        secret.close();
        const QByteArray url = QUrl::fromLocalFile(secret.fileName()).toEncoded();

        // Because of the external subset the reader cannot tell whether leak is declared, so the
        // reference is no error and just adds no text: "ab" remains. Without a document type the
        // same reference is a syntax error, as the undeclared entity row shows.
        QTest::newRow("external subset") << QByteArray("<!DOCTYPE r SYSTEM \"" + url + "\"><r>a&leak;b</r>")
                                         << QStringLiteral("ab");
        QTest::newRow("ENTITY inside a comment")
            << QByteArray("<!DOCTYPE r [<!-- <!ENTITY x 'y'> -->]><r>t</r>") << QStringLiteral("t");
        QTest::newRow("ENTITY inside a PI")
            << QByteArray("<!DOCTYPE r [<?note <!ENTITY x 'y'> ?>]><r>t</r>") << QStringLiteral("t");
        // These references need no declaration, so they must not be mistaken for entities that a
        // document declares itself.
        QTest::newRow("predefined and character references")
            << QByteArray("<r>&lt;&amp;&#x41;</r>") << QStringLiteral("<&A");
    }

    void harmlessDocumentTypesParse()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, text);

        QDomDocument document;
        const ParseResult result = OvXmlIo::parse(document, data);
        QCOMPARE(result.status, ParseResult::Ok);
        QCOMPARE(document.documentElement().text(), text);
        QVERIFY(!document.toString(1).contains(QLatin1String("SECRET")));
        // Confirms that the file was there all along; otherwise the missing SECRET might only mean
        // that there was nothing to read.
        QVERIFY(QFile::exists(m_scratch.filePath(QStringLiteral("secret.dtd"))));
    }

    void parsesLikeQDom_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("jennifer") << readFixture();
        QTest::newRow("realistic") << realisticXbel(300, 25);
        for (quint32 seed = 1; seed <= 40; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("generated %1").arg(seed))) << generatedXmlText(seed * 7919, false);
    }

    void parsesLikeQDom()
    {
        QFETCH(QByteArray, data);
        QDomDocument reference;
        // No success is demanded here, only that both sides agree on it and end with the same
        // tree.
        const bool ok = reference.setContent(data);
        QDomDocument document;
        const ParseResult result = OvXmlIo::parse(document, data);
        QCOMPARE(result.status == ParseResult::Ok, ok);
        QCOMPARE(document.toString(1), reference.toString(1));
    }

    // The writer against QDom's own output, byte for byte.
    void writesLikeQDom_data()
    {
        // The kinds are 0 for the fixture, 1 for the large sample, 2 for trees from
        // DocumentGenerator, 3 for parsed text from generatedXmlText() and 4 for a document type
        // with many declarations. The seed also selects one of the indents, even where nothing is
        // generated from it.
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("jennifer") << 0 << 0u;
        QTest::newRow("realistic") << 1 << 0u;
        for (quint32 seed = 1; seed <= 300; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("built %1").arg(seed))) << 2 << seed;
        for (quint32 seed = 1; seed <= 200; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("parsed %1").arg(seed))) << 3 << seed;
        QTest::newRow("large document type maps") << 4 << 0u;
    }

    void writesLikeQDom()
    {
        QFETCH(int, kind);
        QFETCH(quint32, seed);

        QDomDocument doc;
        switch (kind) {
        case 0:
            QCOMPARE(OvXmlIo::parse(doc, readFixture()).status, ParseResult::Ok);
            break;
        case 1:
            QCOMPARE(OvXmlIo::parse(doc, realisticXbel(60, 7)).status, ParseResult::Ok);
            break;
        case 2: {
            // The fragment is drawn after the document, from the same generator, because it
            // borrows that document. It is compared right here in all six indents, again with the
            // writer's texts taken before the blank text is converted.
            DocumentGenerator generator(seed);
            doc = generator.document();
            const QDomDocumentFragment fragment = generator.fragment();
            QStringList texts;
            for (int indent : kIndents)
                texts.append(OvXmlIo::toString(fragment, indent));
            turnBlankTextIntoCData(fragment);
            for (qsizetype i = 0; i < kIndents.size(); ++i)
                QCOMPARE(texts.at(i), qdomText(fragment, kIndents.at(i)));
            break;
        }
        case 3: {
            // Entities are included this time, so the text goes through setContent(); parse()
            // would refuse it.
            const QByteArray text = generatedXmlText(seed);
            QVERIFY2(doc.setContent(text), text.constData());
            break;
        }
        case 4: {
            // 80 notations and 80 external entities, where generated documents have at most seven
            // declarations, so the order within larger maps is compared too.
            QByteArray text = "<!DOCTYPE r [";
            for (int i = 0; i < 80; ++i)
                text += "<!NOTATION n" + QByteArray::number(i) + " SYSTEM 's'><!ENTITY e" + QByteArray::number(i)
                    + " SYSTEM 'f'>";
            QVERIFY(doc.setContent(text + "]><r/>"));
            break;
        }
        }
        // Has to come first, as compareWithQDom() leaves the tree changed. A failed check returns
        // only from the helper, so the second comparison normally still runs and reports on its
        // own.
        compareStreaming(doc);
        // Every row covers indents 1 and -1 and one more by seed: seed 5 gives 5 % 4 = 1, entry 3
        // of the list, which is 2.
        compareWithQDom(doc, kIndents.mid(0, 2) + QList<int>{kIndents.at(2 + int(seed % 4))});
    }

    // Built through the DOM API, each holds one thing XML cannot express.
    void streamingRefuses_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<OvXmlIo::WriteResult::Status>("status");
        const auto notWellFormed = OvXmlIo::WriteResult::NotWellFormed;
        QTest::newRow("well-formed") << QString() << OvXmlIo::WriteResult::Ok;
        QTest::newRow("comment holding --") << "comment" << notWellFormed;
        QTest::newRow("CDATA holding ]]>") << "cdata" << notWellFormed;
        QTest::newRow("instruction holding ?>") << "pi data" << notWellFormed;
        QTest::newRow("xml instruction inside") << "pi xml" << notWellFormed;
        QTest::newRow("instruction with a bad target") << "pi target" << OvXmlIo::WriteResult::NotPortable;
        QTest::newRow("instruction target XML allows, Qt's reader not") << "pi target bom" << notWellFormed;
        QTest::newRow("instruction target with a colon") << "pi target colon" << notWellFormed;
        QTest::newRow("element name with a space") << "element" << OvXmlIo::WriteResult::NotPortable;
        QTest::newRow("element name starting with a digit") << "element digit" << OvXmlIo::WriteResult::NotPortable;
        QTest::newRow("attribute name with a quote") << "attribute" << OvXmlIo::WriteResult::NotPortable;
        QTest::newRow("undeclared entity") << "entity" << notWellFormed;
        // The reader cannot know what an external subset declares, even one named "".
        QTest::newRow("entity an empty external subset may declare") << "entity external" << OvXmlIo::WriteResult::Ok;
        QTest::newRow("two root elements") << "two roots" << notWellFormed;
        QTest::newRow("text beside the root") << "text" << notWellFormed;
        QTest::newRow("attribute and namespace declaration alike") << "namespace" << notWellFormed;
        QTest::newRow("deeper than allowed") << "deep" << OvXmlIo::WriteResult::TooDeep;
        QTest::newRow("sink gives up") << "sink" << OvXmlIo::WriteResult::SinkFailed;
        QTest::newRow("as long as allowed") << "size" << OvXmlIo::WriteResult::Ok;
        QTest::newRow("one byte longer than allowed") << "size over" << OvXmlIo::WriteResult::TooLarge;
        // Above 64 attributes QDom writes the start tag and the text is checked.
        QTest::newRow("many attributes") << "many " << OvXmlIo::WriteResult::Ok;
        QTest::newRow("many attributes, one name with a quote")
            << "many attribute" << OvXmlIo::WriteResult::NotPortable;
        QTest::newRow("many attributes, one name with a space")
            << "many attribute space" << OvXmlIo::WriteResult::NotPortable;
        QTest::newRow("many attributes, prefix without namespace")
            << "many attribute colon" << OvXmlIo::WriteResult::NotPortable;
        QTest::newRow("many attributes, attribute and namespace declaration alike")
            << "many namespace" << notWellFormed;
    }

    void streamingRefuses()
    {
        QFETCH(QString, what);
        QFETCH(OvXmlIo::WriteResult::Status, status);
        // The prefix adds the padding attributes and is then cut off, so "many attribute" takes
        // the same branch below as "attribute". "many " alone leaves an empty string that matches
        // no branch, and the tree stays well-formed.
        const bool many = what.startsWith(QLatin1String("many "));
        if (many)
            what = what.mid(5);

        // Only this row passes a system id that is not null, which gives the document type an
        // external subset. The same entity reference is then acceptable, while the plain entity
        // row expects a refusal.
        const bool external = what == QLatin1String("entity external");
        QDomDocument doc(QDomImplementation().createDocumentType(QStringLiteral("xbel"), QString(),
                                                                 external ? QLatin1String("") : QString()));
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
        QDomElement root = doc.createElement(QStringLiteral("xbel"));
        doc.appendChild(root);
        QDomElement folder = doc.createElement(QStringLiteral("folder"));
        root.appendChild(folder);
        folder.appendChild(doc.createElement(QStringLiteral("title")))
            .appendChild(doc.createTextNode(QStringLiteral("é & <ü>")));
        // Two rows change these options rather than the tree. The deep row allows 2 levels where
        // xbel, folder and title make 3; the size rows allow exactly the length of the text in
        // UTF-8, or one byte less.
        OvXmlIo::WriteOptions options;
        // 70 attributes lift the folder above the 64 at which the writer changes its way of
        // writing the start tag. The quotes in each value have to be escaped there too.
        for (int i = 0; many && i < 70; ++i)
            folder.setAttribute(QStringLiteral("pad") + QString::number(i), QStringLiteral("\"v\""));
        if (what == QLatin1String("comment"))
            folder.appendChild(doc.createComment(QStringLiteral("a -- b")));
        else if (what == QLatin1String("cdata"))
            folder.appendChild(doc.createCDATASection(QStringLiteral("a ]]> b")));
        else if (what == QLatin1String("pi data"))
            folder.appendChild(doc.createProcessingInstruction(QStringLiteral("p"), QStringLiteral("a ?> b")));
        else if (what == QLatin1String("pi xml"))
            folder.appendChild(
                doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
        else if (what == QLatin1String("pi target"))
            folder.appendChild(doc.createProcessingInstruction(QStringLiteral("a>b"), QStringLiteral("x")));
        else if (what == QLatin1String("pi target bom"))
            folder.appendChild(doc.createProcessingInstruction(QStringLiteral("\uFEFF"), QString()));
        else if (what == QLatin1String("pi target colon"))
            folder.appendChild(doc.createProcessingInstruction(QStringLiteral("a:b"), QString()));
        else if (what == QLatin1String("element"))
            folder.appendChild(doc.createElement(QStringLiteral("two words")));
        else if (what == QLatin1String("element digit"))
            folder.appendChild(doc.createElement(QStringLiteral("1st")));
        else if (what == QLatin1String("attribute"))
            folder.setAttribute(QStringLiteral("a\"b"), QStringLiteral("v"));
        else if (what == QLatin1String("attribute space"))
            folder.setAttribute(QStringLiteral("a b"), QStringLiteral("v"));
        else if (what == QLatin1String("attribute colon"))
            folder.setAttributeNS(QStringLiteral("urn:a"), QStringLiteral("n"), QStringLiteral("v"));
        else if (what == QLatin1String("entity") || external)
            folder.appendChild(doc.createEntityReference(QStringLiteral("nbsp")));
        else if (what == QLatin1String("two roots"))
            doc.appendChild(doc.createElement(QStringLiteral("xbel")));
        else if (what == QLatin1String("text"))
            doc.appendChild(doc.createTextNode(QStringLiteral("stray")));
        else if (what == QLatin1String("namespace")) {
            // The first call stores xmlns:p as a plain attribute; the second makes QDom write a
            // declaration for the prefix p by itself. The start tag then holds xmlns:p twice,
            // which is not well-formed.
            folder.setAttribute(QStringLiteral("xmlns:p"), QStringLiteral("urn:a"));
            folder.setAttributeNS(QStringLiteral("urn:b"), QStringLiteral("p:x"), QStringLiteral("1"));
        } else if (what == QLatin1String("deep"))
            options.maxDepth = 2;
        else if (what.startsWith(QLatin1String("size")))
            options.maxSize = OvXmlIo::toString(doc, 1).toUtf8().size() - (what == QLatin1String("size") ? 0 : 1);

        QByteArray streamed;
        // The sink takes the piece in every case and returns false only in the row where it gives
        // up, which must end the writing with SinkFailed.
        const OvXmlIo::WriteResult result = OvXmlIo::write(doc, options, [&](const char *data, qsizetype size) {
            streamed.append(data, size);
            return what != QLatin1String("sink");
        });
        QCOMPARE(result.status, status);
        // An error message is present exactly when the status is not Ok.
        QCOMPARE(result.errorMessage.isEmpty(), status == OvXmlIo::WriteResult::Ok);
        // Holds for refused documents as well: what reached the sink before the writer stopped may
        // never exceed the limit.
        QVERIFY(streamed.size() <= options.maxSize);
        if (status == OvXmlIo::WriteResult::Ok) {
            QCOMPARE(streamed, OvXmlIo::toString(doc, 1).toUtf8());
            QVERIFY(readWithStreamReader(streamed).wellFormed);
        } else if (status == OvXmlIo::WriteResult::NotWellFormed || status == OvXmlIo::WriteResult::NotPortable)
            QVERIFY(!readsBack(OvXmlIo::toString(doc, 1).toUtf8()));
    }

    // The bytes of one folder, as they stand in a large streamed text, are
    // the folder written on its own.
    void streamingCapturesSubtree()
    {
        QDomDocument doc;
        QCOMPARE(OvXmlIo::parse(doc, realisticXbel(3000, 40)).status, ParseResult::Ok);
        const QDomElement root = doc.documentElement();
        // The folder must be a direct child of the root. A node written on its own begins one step
        // in, which is just the indentation of a root's child, so both texts can agree byte for
        // byte. The loop moves up to 20 folders on and stops at the last one if there are fewer.
        QDomElement captured = root.firstChildElement(QStringLiteral("folder"));
        for (int i = 0; i < 20 && !captured.nextSiblingElement(QStringLiteral("folder")).isNull(); ++i)
            captured = captured.nextSiblingElement(QStringLiteral("folder"));
        QVERIFY(!captured.isNull());

        OvXmlIo::WriteOptions options;
        QByteArray bytes;
        // capture names the node and captured the buffer for its bytes; the buffer has to live
        // until write() returns.
        options.capture = captured;
        options.captured = &bytes;
        QByteArray streamed;
        int pieces = 0;
        const OvXmlIo::WriteResult result = OvXmlIo::write(doc, options, [&](const char *data, qsizetype size) {
            streamed.append(data, size);
            ++pieces;
            return true;
        });
        QCOMPARE(result.status, OvXmlIo::WriteResult::Ok);
        // Makes sure that the sample is large enough to be handed over in at least three pieces.
        // With a single piece the test would say little about capturing from a stream.
        QVERIFY(pieces > 2);
        QCOMPARE(streamed, OvXmlIo::toString(doc, 1).toUtf8());
        QCOMPARE(bytes, OvXmlIo::toString(captured, 1).toUtf8());
    }

    // Characters XML cannot carry at all: QDom writes them raw, which no
    // parser reads back; the writer puts U+FFFD in their place and is
    // otherwise QDom's output of that repaired document.
    void forbiddenCharactersReplaced_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::newRow("start of heading") << QString(QChar(0x1));
        QTest::newRow("bell") << QStringLiteral("\a");
        QTest::newRow("vertical tab") << QStringLiteral("\v");
        QTest::newRow("form feed") << QStringLiteral("\f");
        QTest::newRow("escape") << QString(QChar(0x1B));
        QTest::newRow("U+FFFE") << QString(QChar(0xFFFE));
        QTest::newRow("U+FFFF") << QString(QChar(0xFFFF));
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
        QTest::newRow("lone low surrogate") << QString(QChar(0xDC00));
        QTest::newRow("reversed pair") << (QString(QChar(0xDC00)) + QChar(0xD800));
    }

    void forbiddenCharactersReplaced()
    {
        QFETCH(QString, bad);

        // The same piece goes into an attribute, text, a comment, a CDATA section and an
        // instruction, so one row covers each place where the writer puts out characters.
        const auto build = [](const QString &piece) {
            QDomDocument doc(QStringLiteral("xbel"));
            QDomElement root = doc.createElement(QStringLiteral("xbel"));
            doc.appendChild(root);
            QDomElement title = doc.createElement(QStringLiteral("title"));
            title.setAttribute(QStringLiteral("note"), QLatin1String("a") + piece + QLatin1String("b"));
            // The tab, the line feed and the emoji are all allowed and must come through
            // unchanged. The tab also keeps a lone high surrogate from standing next to the
            // emoji's pair.
            title.appendChild(doc.createTextNode(QLatin1String("x") + piece + QLatin1String("\t😀\n")));
            root.appendChild(title);
            root.appendChild(doc.createComment(piece));
            // The content ends in "]]", directly before the "]]>" that closes the section. That is
            // legal and must not be taken for a forbidden "]]>" inside.
            root.appendChild(doc.createCDATASection(piece + QLatin1String("]]")));
            root.appendChild(doc.createProcessingInstruction(QStringLiteral("pi"), piece));
            return doc;
        };
        // One replacement for each 16-bit unit: the reversed pair counts as two lone surrogates
        // and becomes two U+FFFD.
        const QString repaired = QString(bad.size(), QChar::ReplacementCharacter);
        const QString text = OvXmlIo::toString(build(bad), 1);
        QCOMPARE(text, build(repaired).toString(1));
        const ReaderView view = readWithStreamReader(text.toUtf8());
        QVERIFY2(view.wellFormed, qPrintable(view.error));
    }

    // Qt's reader drops text that is all white space, so such a title (a
    // link named by a no-break space, say) would vanish on the next load.
    void whitespaceTextReadsBack_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("space") << QStringLiteral(" ");
        QTest::newRow("tab and line feed") << QStringLiteral("\t\n");
        QTest::newRow("no-break space") << QString(QChar(0xA0));
        QTest::newRow("en quad") << QString(QChar(0x2000));
        QTest::newRow("ideographic space") << QString(QChar(0x3000));
    }

    void whitespaceTextReadsBack()
    {
        QFETCH(QString, title);

        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("xbel"));
        doc.appendChild(root);
        QDomElement bookmark = doc.createElement(QStringLiteral("bookmark"));
        root.appendChild(bookmark);
        QDomElement titleElement = doc.createElement(QStringLiteral("title"));
        titleElement.appendChild(doc.createTextNode(title));
        bookmark.appendChild(titleElement);
        // Two text nodes side by side, the second blank. It must be kept even though the element
        // has other text, and reading back must join both parts again.
        QDomElement mixed = doc.createElement(QStringLiteral("desc"));
        mixed.appendChild(doc.createTextNode(QStringLiteral("a")));
        mixed.appendChild(doc.createTextNode(title));
        bookmark.appendChild(mixed);

        QByteArray streamed;
        const OvXmlIo::WriteResult written
            = OvXmlIo::write(doc, OvXmlIo::WriteOptions(), [&](const char *data, qsizetype size) {
                  streamed.append(data, size);
                  return true;
              });
        QCOMPARE(written.status, OvXmlIo::WriteResult::Ok);
        QCOMPARE(streamed, OvXmlIo::toString(doc, 1).toUtf8());

        QDomDocument reread;
        QCOMPARE(OvXmlIo::parse(reread, streamed).status, OvXmlIo::ParseResult::Ok);
        const QDomElement readBookmark = reread.documentElement().firstChildElement();
        QCOMPARE(readBookmark.firstChildElement(QStringLiteral("title")).text(), title);
        QCOMPARE(readBookmark.firstChildElement(QStringLiteral("desc")).text(), QLatin1String("a") + title);
        // Saved once more, the document is the same text: nothing drifts.
        QCOMPARE(OvXmlIo::toString(reread, 1), OvXmlIo::toString(doc, 1));
    }

    void deepDocumentSerialises_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("indent");
        // With indentation the text grows with the square of the depth
        // (20000 levels would be 400 million spaces), so the deepest case is
        // written flat; 6000 levels already crash QDom's own writer.
        QTest::newRow("20000 levels, no newlines") << 20000 << -1;
        QTest::newRow("20000 levels, no indentation") << 20000 << 0;
        QTest::newRow("6000 levels, indented") << 6000 << 1;
    }

    void deepDocumentSerialises()
    {
        QFETCH(int, levels);
        QFETCH(int, indent);

        QDomDocument doc(QStringLiteral("xbel"));
        // Built from the bottom up: appending under a deep parent costs its depth.
        QDomElement top = doc.createElement(QStringLiteral("bookmark"));
        top.appendChild(doc.createTextNode(QStringLiteral("bottom & <end>")));
        // Wraps the tree built so far in one more folder each round, numbered from the inside out.
        // With 6000 levels the innermost folder is 5999, the outermost 1, and the bookmark below
        // them makes level 6000.
        for (int i = 1; i < levels; ++i) {
            QDomElement folder = doc.createElement(QStringLiteral("folder"));
            folder.setAttribute(QStringLiteral("level"), levels - i);
            folder.appendChild(top);
            top = folder;
        }
        doc.appendChild(top);

        const QString text = OvXmlIo::toString(doc, indent);
        const ReaderView view = readWithStreamReader(text.toUtf8());
        QVERIFY2(view.wellFormed, qPrintable(view.error));
        // The tree is a single chain, so the depth and the number of elements are the same figure,
        // and a lost or doubled element would part them.
        QCOMPARE(view.depth, levels);
        QCOMPARE(view.elements, levels);
        // An indent of -1 means no line breaks, and neither -1 nor 0 gives any padding, so a
        // negative value must not reach the string's length.
        const QString pad(std::max(indent, 0), QLatin1Char(' '));
        const QString newline = indent == -1 ? QString() : QStringLiteral("\n");
        QVERIFY(text.startsWith(QLatin1String("<!DOCTYPE xbel>\n<folder level=\"1\">") + newline + pad
                                + QLatin1String("<folder level=\"2\">") + newline));
        // The parent of the bookmark is folder number levels - 1, which has levels - 2 ancestors
        // and is indented by as many steps. The ">" in the text stays as it is; only "&" and "<"
        // are escaped.
        QVERIFY(text.contains(QLatin1String("<bookmark>bottom &amp; &lt;end></bookmark>") + newline
                              + pad.repeated(levels - 2) + QLatin1String("</folder>")));

        // A node deep inside: written from its own level, with its whole subtree.
        QDomNode inner = doc.documentElement();
        // Ten steps down from level 1 lead to level 11. Its subtree keeps levels - 10 levels,
        // 19990 of 20000, which the last check expects.
        for (int i = 0; i < 10; ++i)
            inner = inner.firstChild();
        const QString innerText = OvXmlIo::toString(inner, indent);
        // A node written on its own starts one step in, however deep it stood in the document; its
        // child is two steps in.
        QVERIFY(innerText.startsWith(pad + QLatin1String("<folder level=\"11\">") + newline + pad + pad
                                     + QLatin1String("<folder level=\"12\">")));
        const ReaderView innerView = readWithStreamReader(innerText.toUtf8());
        QVERIFY2(innerView.wellFormed, qPrintable(innerView.error));
        QCOMPARE(innerView.depth, levels - 10);
    }

    // The writer's text of a collection, against a file checked by eye: the
    // attributes of every element in one order, whatever the input's and
    // whatever order QDom's hash gives them in this process.
    void writesTheStableForm()
    {
        // The expected file is compared byte for byte, line ends included, so an intended change
        // to the writer's form has to be made in that file as well.
        QFile input(QStringLiteral(OV_TEST_DATA_DIR "/xml/stable-order.xbel"));
        QFile expected(QStringLiteral(OV_TEST_DATA_DIR "/xml/stable-order.expected.xbel"));
        QVERIFY(input.open(QIODevice::ReadOnly));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QCOMPARE(OvXmlIo::parse(doc, input.readAll()).status, ParseResult::Ok);
        QByteArray written;
        const OvXmlIo::WriteResult result
            = OvXmlIo::write(doc, OvXmlIo::WriteOptions(), [&](const char *data, qsizetype size) {
                  written.append(data, size);
                  return true;
              });
        QCOMPARE(result.status, OvXmlIo::WriteResult::Ok);
        const QByteArray golden = expected.readAll();
        QCOMPARE(written, golden);
        // Read back and written again: the same bytes.
        QDomDocument again;
        QCOMPARE(OvXmlIo::parse(again, written).status, ParseResult::Ok);
        QCOMPARE(OvXmlIo::toString(again, 1).toUtf8(), golden);
    }

private:
    // A missing file ends the whole run through qFatal(): QVERIFY returns without a value and
    // cannot be used in a function that returns one, and an empty result would only look like a
    // strange document.
    static QByteArray readFixture()
    {
        QFile file(QStringLiteral(OV_TEST_DATA_DIR "/jennifer.xbel"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture jennifer.xbel");
        return file.readAll();
    }

    // Created with the test object and deleted with it, so secret.dtd outlasts the slot that
    // writes it and is there for all the rows that refer to it.
    QTemporaryDir m_scratch;
};

// Runs the tests under a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code, which a class with Q_OBJECT defined in a source file needs.
QTEST_GUILESS_MAIN(tst_OvXmlIo)

#include "tst_ovxmlio.moc"
