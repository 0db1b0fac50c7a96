// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovxmlio_p.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QTextStream>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>

namespace OvXmlIo
{
namespace
{
// QDom writes what the DOM holds, also characters that XML 1.0 cannot carry,
// not even as references (C0 controls other than tab, line feed and carriage
// return, U+FFFE, U+FFFF, unpaired surrogates): a title taken from a web page
// would make the file unreadable. They become U+FFFD instead, in @p text from
// @p from on.
void replaceCharactersForbiddenInXml(QString &text, qsizetype from)
{
    const qsizetype size = text.size();
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = from; i < size; ++i) {
        const char16_t c = data[i];
        if (c >= 0x20 && c < 0xD800)
            continue;
        bool forbidden;
        if (c < 0x20)
            forbidden = c != u'\t' && c != u'\n' && c != u'\r';
        else if (QChar::isHighSurrogate(c))
            forbidden = i + 1 == size || !QChar::isLowSurrogate(data[i + 1]);
        else if (QChar::isLowSurrogate(c))
            forbidden = i == 0 || !QChar::isHighSurrogate(data[i - 1]);
        else
            forbidden = c == 0xFFFE || c == 0xFFFF;
        if (forbidden) {
            text[i] = QChar::ReplacementCharacter;
            data = reinterpret_cast<const char16_t *>(text.constData());
        }
    }
}

enum EscapeFlag {
    EscapeQuotes = 0x1, ///< '"' as &quot;
    EscapeWhitespace = 0x2, ///< attribute value normalisation: \t, \n, \r as character references
    EscapeCarriageReturn = 0x4, ///< \r as a character reference
};

void appendEscaped(QString &out, const QString &text, int flags)
{
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype copied = 0;
    for (qsizetype i = 0; i < size; ++i) {
        QLatin1String replacement;
        switch (data[i].unicode()) {
        case u'<':
            replacement = QLatin1String("&lt;");
            break;
        case u'"':
            if (flags & EscapeQuotes)
                replacement = QLatin1String("&quot;");
            break;
        case u'&':
            replacement = QLatin1String("&amp;");
            break;
        case u'>':
            // Only where it would end a CDATA section marker.
            if (i >= 2 && data[i - 1] == u']' && data[i - 2] == u']')
                replacement = QLatin1String("&gt;");
            break;
        case u'\n':
            if (flags & EscapeWhitespace)
                replacement = QLatin1String("&#xa;");
            break;
        case u'\r':
            if (flags & (EscapeWhitespace | EscapeCarriageReturn))
                replacement = QLatin1String("&#xd;");
            break;
        case u'\t':
            if (flags & EscapeWhitespace)
                replacement = QLatin1String("&#x9;");
            break;
        default:
            break;
        }
        if (replacement.size()) {
            out.append(data + copied, i - copied);
            out.append(replacement);
            copied = i + 1;
        }
    }
    out.append(data + copied, size - copied);
}

// A public id or system literal: single quotes unless the value holds one.
void appendQuoted(QString &out, const QString &value)
{
    const QChar quote = value.contains(QLatin1Char('\'')) ? QLatin1Char('"') : QLatin1Char('\'');
    out += quote;
    out += value;
    out += quote;
}

// The name QDom writes: the local part for nodes made with a namespace, the
// whole name for the others.
QString writtenName(const QDomNode &node)
{
    const QString local = node.localName();
    return local.isNull() ? node.nodeName() : local;
}

// The prefix of the node an attribute hangs on; a detached attribute hangs
// on its document, which has none. (QDomAttr::ownerElement() cannot be used:
// it dereferences the missing parent of an attribute added with
// setAttributeNodeNS.)
QString ownerPrefix(const QDomAttr &attribute)
{
    return attribute.parentNode().prefix();
}

// The place of an attribute in the written order: QDom keeps attributes in a
// hash seeded per process, so the file's own order is gone once it is read.
// Namespace declarations first, then what XBEL readers and diffs look at
// first, then the rest by name: the same document gives the same text in
// every process.
int attributeRank(QStringView name)
{
    if (name.startsWith(QLatin1String("xmlns")) && (name.size() == 5 || name.at(5) == QLatin1Char(':')))
        return 0;
    static constexpr QLatin1String kFirst[]
        = {QLatin1String("href"),     QLatin1String("id"),      QLatin1String("added"),
           QLatin1String("modified"), QLatin1String("visited"), QLatin1String("folded")};
    for (int i = 0; i < int(std::size(kFirst)); ++i) {
        if (name == kFirst[i])
            return i + 1;
    }
    return int(std::size(kFirst)) + 1;
}

// A document type "<!DOCTYPE ... [\n<!NOTATION ...>\n<!ENTITY ...>\n]>" with
// its notations and its entities each sorted by name, as the writer puts them.
QString sortedSubset(QStringView doctype)
{
    const qsizetype open = doctype.indexOf(u'[');
    if (open < 0)
        return doctype.toString();
    struct Declaration {
        int kind;
        QStringView name;
        QStringView text;
    };
    QList<Declaration> declarations;
    qsizetype i = open + 1;
    while (i < doctype.size() && doctype.at(i) == u'\n')
        ++i;
    const qsizetype first = i;
    while (i < doctype.size() && doctype.mid(i).startsWith(QLatin1String("<!"))) {
        const qsizetype start = i;
        QChar quote;
        for (; i < doctype.size(); ++i) {
            const QChar c = doctype.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        if (i < doctype.size())
            ++i;
        if (i < doctype.size() && doctype.at(i) == u'\n')
            ++i;
        const QStringView text = doctype.mid(start, i - start);
        const qsizetype nameStart = text.indexOf(u' ') + 1;
        const qsizetype nameEnd = text.indexOf(u' ', nameStart);
        declarations.append({text.startsWith(QLatin1String("<!NOTATION")) ? 0 : 1,
                             text.mid(nameStart, nameEnd < 0 ? -1 : nameEnd - nameStart), text});
    }
    std::stable_sort(declarations.begin(), declarations.end(), [](const Declaration &a, const Declaration &b) {
        return a.kind != b.kind ? a.kind < b.kind : a.name < b.name;
    });
    QString out = doctype.left(first).toString();
    for (const Declaration &declaration : std::as_const(declarations))
        out += declaration.text;
    out += doctype.mid(i);
    return out;
}

// @p text, as QDom or the writer wrote it, with the attributes of every start
// tag in the writer's order; the rest as it was. Values are in double quotes
// with any '"' escaped, as both write them; comments, CDATA sections,
// instructions and the document type are copied unchanged.
QString inWrittenOrderImpl(const QString &text)
{
    const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    const qsizetype size = text.size();
    QString out;
    out.reserve(size);
    qsizetype pos = 0;
    const auto copyThrough = [&](qsizetype from, QLatin1String end) {
        const qsizetype found = text.indexOf(end, from);
        const qsizetype stop = found < 0 ? size : found + end.size();
        out += QStringView(text).mid(pos, stop - pos);
        pos = stop;
    };
    while (pos < size) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        pos = open;
        const QStringView rest = QStringView(text).mid(open);
        if (rest.startsWith(QLatin1String("<!--"))) {
            copyThrough(open + 4, QLatin1String("-->"));
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            copyThrough(open + 9, QLatin1String("]]>"));
        } else if (rest.startsWith(QLatin1String("<?"))) {
            copyThrough(open + 2, QLatin1String("?>"));
        } else if (rest.startsWith(QLatin1String("<!DOCTYPE "))) {
            // A document type: its end is the first '>' outside quotes and the internal subset.
            qsizetype i = open + 2;
            QChar quote;
            int brackets = 0;
            for (; i < size; ++i) {
                const QChar c = text.at(i);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'[') {
                    ++brackets;
                } else if (c == u']') {
                    --brackets;
                } else if (c == u'>' && brackets <= 0) {
                    break;
                }
            }
            const qsizetype stop = std::min(i + 1, size);
            out += sortedSubset(QStringView(text).mid(pos, stop - pos));
            pos = stop;
        } else if (rest.startsWith(QLatin1String("</"))) {
            copyThrough(open + 2, QLatin1String(">"));
        } else if (rest.size() < 2 || isSpace(rest.at(1)) || rest.at(1) == u'!' || rest.at(1) == u'>') {
            // Not markup: the text of a CDATA section holding "]]>".
            out += QLatin1Char('<');
            pos = open + 1;
        } else {
            qsizetype i = open + 1;
            while (i < size && !isSpace(text.at(i)) && text.at(i) != u'/' && text.at(i) != u'>')
                ++i;
            const qsizetype nameEnd = i;
            QList<QStringView> attributes;
            bool parsed = true;
            for (;;) {
                while (i < size && isSpace(text.at(i)))
                    ++i;
                if (i >= size || text.at(i) == u'/' || text.at(i) == u'>')
                    break;
                const qsizetype start = i;
                const qsizetype equals = text.indexOf(QLatin1Char('='), i);
                const qsizetype close = equals < 0 || equals + 1 >= size || text.at(equals + 1) != u'"'
                    ? -1
                    : text.indexOf(QLatin1Char('"'), equals + 2);
                if (close < 0) {
                    parsed = false;
                    break;
                }
                attributes.append(QStringView(text).mid(start, close + 1 - start));
                i = close + 1;
            }
            if (!parsed) {
                out += QLatin1Char('<');
                pos = open + 1;
                continue;
            }
            std::sort(attributes.begin(), attributes.end(), [](QStringView a, QStringView b) {
                const QStringView nameA = a.left(a.indexOf(u'='));
                const QStringView nameB = b.left(b.indexOf(u'='));
                return nameA != nameB ? attributeWrittenBefore(nameA, nameB) : a < b;
            });
            out += QStringView(text).mid(open, nameEnd - open);
            for (QStringView attribute : std::as_const(attributes)) {
                out += QLatin1Char(' ');
                out += attribute;
            }
            pos = i;
        }
    }
    return out;
}

QList<QDomNode> byName(const QDomNamedNodeMap &map)
{
    QList<QDomNode> nodes;
    nodes.reserve(map.count());
    for (int i = 0; i < map.count(); ++i)
        nodes.append(map.item(i));
    std::sort(nodes.begin(), nodes.end(),
              [](const QDomNode &a, const QDomNode &b) { return a.nodeName() < b.nodeName(); });
    return nodes;
}

// Above this many entries per map, QDom itself writes them: item() walks
// the map from its start, so reading the entries one by one costs quadratic
// time, while QDom's own writer walks the map once.
constexpr int kMapItemLimit = 64;

// XML 1.0 (fifth edition) names; without namespace processing a colon is
// just another name character.
bool isNameStartChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
        || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    if (c < 0x80)
        return isNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    return isNameStartChar(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isValidName(const QString &name)
{
    const qsizetype size = name.size();
    if (size == 0)
        return false;
    const QChar *data = name.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const bool first = i == 0;
        char32_t c = data[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(data[i].unicode(), data[i + 1].unicode());
            ++i;
        } else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || QChar::isSurrogate(c) || c == 0xFFFE
                   || c == 0xFFFF) {
            c = QChar::ReplacementCharacter; // what the text will hold in its place
        }
        if (!(first ? isNameStartChar(c) : isNameChar(c)))
            return false;
    }
    return true;
}

// Qt's reader holds the target of an instruction that has data to older
// rules than XML 1.0's fifth edition (no colon, fewer letters), and the
// writer always puts data, if only a space, after the target.
bool readerTakesTarget(const QString &target)
{
    QXmlStreamReader reader(QLatin1String("<?") + target + QLatin1String(" d?><r/>"));
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

bool isXmlWhitespace(const QString &text)
{
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

// The text is UTF-8, so a declaration may name no other encoding. (Pure
// ASCII text would read back under most, but the next edit may not be ASCII.)
bool declaresUtf8(const QString &declaration)
{
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch match = encoding.match(declaration);
    if (!match.hasMatch())
        return !declaration.contains(QLatin1String("encoding"));
    return match.capturedView(2).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

bool isPredefinedEntity(const QString &name)
{
    return name == QLatin1String("amp") || name == QLatin1String("lt") || name == QLatin1String("gt")
        || name == QLatin1String("apos") || name == QLatin1String("quot");
}

QString notWellFormed(const char *what, const QString &name)
{
    return QCoreApplication::translate("OvXmlIo", "The document cannot be written as XML: %1 (%2).", "@info")
        .arg(QCoreApplication::translate("OvXmlIo", what), name);
}

// Text pieces go to the sink in UTF-8 once this many characters are pending.
constexpr qsizetype kChunkSize = 64 * 1024;

class Writer
{
public:
    explicit Writer(int indent)
        : m_indent(indent)
    {
    }

    // Streams UTF-8 to @p sink and refuses what would not read back.
    Writer(const WriteOptions &options, const Sink &sink)
        : m_sink(&sink)
        , m_capture(options.capture)
        , m_captured(options.captured)
        , m_maxDepth(options.maxDepth)
        , m_maxSize(options.maxSize)
        , m_indent(options.indent)
    {
        m_out.reserve(kChunkSize + 1024);
    }

    QString take()
    {
        checkWritten();
        return std::move(m_out);
    }

    WriteResult finish()
    {
        if (m_result.status == WriteResult::Ok)
            emitPending();
        return m_result;
    }

    bool failed() const { return m_result.status != WriteResult::Ok; }

    void writeDocument(const QDomDocument &document)
    {
        if (m_sink && !checkDocument(document))
            return;
        bool doctypeWritten = false;
        for (QDomNode child = document.firstChild(); !child.isNull() && !failed(); child = child.nextSibling()) {
            // The document type goes after any leading XML declarations.
            if (!doctypeWritten && !(child.isProcessingInstruction() && child.nodeName() == QLatin1String("xml"))) {
                writeDoctype(document.doctype());
                doctypeWritten = true;
            }
            m_atDocumentStart = child == document.firstChild() && child.isProcessingInstruction();
            writeTree(child, 0);
        }
    }

    // Depth-first over the subtree of @p top without recursion: down through
    // firstChild, across through nextSibling, back up through parentNode.
    void writeTree(const QDomNode &top, int depth)
    {
        QDomNode node = top;
        for (;;) {
            const bool descend = open(node, depth);
            if (failed())
                return;
            if (descend) {
                if (node.isElement())
                    ++depth;
                node = node.firstChild();
                continue;
            }
            for (;;) {
                if (node == top)
                    return;
                const QDomNode next = node.nextSibling();
                if (!next.isNull()) {
                    node = next;
                    break;
                }
                node = node.parentNode();
                if (node.isElement()) {
                    --depth;
                    closeElement(node.toElement(), depth);
                    if (failed())
                        return;
                }
            }
        }
    }

    void writeDoctype(const QDomDocumentType &doctype)
    {
        if (doctype.name().isEmpty())
            return;
        if (m_sink && !isValidName(doctype.name())) {
            refuse(QT_TRANSLATE_NOOP("OvXmlIo", "a document type name that is not an XML name"), doctype.name(),
                   WriteResult::NotPortable);
            return;
        }
        if (m_sink && (!isQuotable(doctype.publicId()) || !isQuotable(doctype.systemId()))) {
            refuse(QT_TRANSLATE_NOOP("OvXmlIo", "a document type that cannot be written"), doctype.name());
            return;
        }
        const QDomNamedNodeMap entities = doctype.entities();
        const QDomNamedNodeMap notations = doctype.notations();
        if (entities.count() > kMapItemLimit || notations.count() > kMapItemLimit) {
            writeWithQDom(doctype, 0);
            return;
        }
        m_out += QLatin1String("<!DOCTYPE ");
        m_out += doctype.name();
        const QString publicId = doctype.publicId();
        const QString systemId = doctype.systemId();
        if (!publicId.isNull()) {
            m_out += QLatin1String(" PUBLIC ");
            appendQuoted(m_out, publicId);
            if (!systemId.isNull()) {
                m_out += QLatin1Char(' ');
                appendQuoted(m_out, systemId);
            }
        } else if (!systemId.isNull()) {
            m_out += QLatin1String(" SYSTEM ");
            appendQuoted(m_out, systemId);
        }
        if (entities.count() > 0 || notations.count() > 0) {
            m_out += QLatin1String(" [\n");
            // By name: the maps are hashes too.
            for (const QDomNode &notation : byName(notations))
                writeNotation(notation.toNotation());
            for (const QDomNode &entity : byName(entities))
                writeEntity(entity.toEntity());
            m_out += QLatin1Char(']');
        }
        m_out += QLatin1String(">\n");
    }

private:
    void refuse(const char *what, const QString &name, WriteResult::Status status = WriteResult::NotWellFormed)
    {
        if (failed())
            return;
        m_result.status = status;
        m_result.errorMessage = notWellFormed(what, name);
    }

    // Declared in the internal subset, or possibly in an external one, which
    // a parser need not read. An external subset is written whenever it is
    // named, if only as "", and then a reader cannot tell either.
    static bool mayBeDeclared(const QDomNode &reference)
    {
        const QDomDocumentType doctype = reference.ownerDocument().doctype();
        return !doctype.entities().namedItem(reference.nodeName()).isNull() || !doctype.systemId().isNull()
            || !doctype.publicId().isNull();
    }

    static bool isQuotable(const QString &literal)
    {
        return !(literal.contains(QLatin1Char('\'')) && literal.contains(QLatin1Char('"')));
    }

    // At document level only one element, and besides it nothing but
    // comments, processing instructions and white space.
    bool checkDocument(const QDomDocument &document)
    {
        int elements = 0;
        for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement())
                ++elements;
            else if ((child.isText() && !child.isCDATASection() && isXmlWhitespace(child.nodeValue()))
                     || child.isComment() || child.isProcessingInstruction() || child.isDocumentType())
                continue;
            else
                refuse(QT_TRANSLATE_NOOP("OvXmlIo", "content outside the root element"), child.nodeName());
        }
        if (elements != 1)
            refuse(QT_TRANSLATE_NOOP("OvXmlIo", "not exactly one root element"), QString::number(elements));
        return !failed();
    }

    // Hands what is pending to the sink; with a capture running, the bytes
    // are kept there too.
    void emitPending()
    {
        checkWritten();
        if (m_out.isEmpty())
            return;
        m_bytes.resize(m_out.size() * 3);
        char *const end = m_encoder.appendToBuffer(m_bytes.data(), m_out);
        const qsizetype size = end - m_bytes.constData();
        if (m_capturing && m_captured)
            m_captured->append(m_bytes.constData(), size);
        m_out.truncate(0);
        m_unchecked = 0;
        // Checked before the sink sees it: a file the reader refuses would
        // replace the collection with one that loads empty.
        if (size > m_maxSize - m_written) {
            m_result.status = WriteResult::TooLarge;
            m_result.errorMessage
                = QCoreApplication::translate(
                      "OvXmlIo", "The document would be more than %1 bytes long, more than is read back.", "@info")
                      .arg(m_maxSize);
            return;
        }
        m_written += size;
        if (!(*m_sink)(m_bytes.constData(), size)) {
            m_result.status = WriteResult::SinkFailed;
            m_result.errorMessage = QCoreApplication::translate("OvXmlIo", "The text could not be written.", "@info");
        }
    }

    // Between two nodes: what came before can be checked and sent on.
    void maybeEmit(bool force)
    {
        if (m_sink && (force || m_out.size() >= kChunkSize))
            emitPending();
    }

    void startCapture(const QDomNode &node)
    {
        if (!m_capture.isNull() && node == m_capture) {
            maybeEmit(true);
            m_capturing = true;
        }
    }

    void endCapture(const QDomNode &node)
    {
        if (m_capturing && node == m_capture) {
            maybeEmit(true);
            m_capturing = false;
        }
    }

    // Repairs what was written since the last check. Runs before each
    // indentation, so the text is checked while still in the cache and the
    // indentation, most of a deep document's text, is never scanned.
    void checkWritten()
    {
        replaceCharactersForbiddenInXml(m_out, m_unchecked);
        m_unchecked = m_out.size();
    }

    void writeIndent(int depth)
    {
        if (m_indent >= 1) {
            checkWritten();
            m_out.resize(m_out.size() + qsizetype(depth) * m_indent, QLatin1Char(' '));
            m_unchecked = m_out.size();
        }
    }

    void writeNewline() { m_out += QLatin1Char('\n'); }

    void writeWithQDom(const QDomNode &node, int indent)
    {
        QString text;
        QTextStream stream(&text);
        node.save(stream, indent);
        stream.flush();
        m_out += inWrittenOrder(text);
    }

    // Writes @p node, or for a container the part before its children.
    // Returns whether its children follow.
    bool open(const QDomNode &node, int depth)
    {
        switch (node.nodeType()) {
        case QDomNode::ElementNode:
            return openElement(node.toElement(), depth);
        case QDomNode::DocumentFragmentNode:
            return node.hasChildNodes(); // its children stand at its own depth
        case QDomNode::TextNode: {
            const QString value = node.nodeValue();
            const bool inElement = node.parentNode().isElement();
            // Qt's reader drops text that is all white space (in Unicode's
            // sense, so a title of one no-break space too); a CDATA section
            // keeps it.
            if (inElement && !value.isEmpty() && value.trimmed().isEmpty()) {
                m_out += QLatin1String("<![CDATA[");
                m_out += value;
                m_out += QLatin1String("]]>");
            } else {
                appendEscaped(m_out, value, EscapeCarriageReturn | (inElement ? 0 : EscapeQuotes));
            }
            return false;
        }
        case QDomNode::CDATASectionNode:
            if (m_sink && node.nodeValue().contains(QLatin1String("]]>")))
                refuse(QT_TRANSLATE_NOOP("OvXmlIo", "a CDATA section holding \"]]>\""), node.parentNode().nodeName());
            m_out += QLatin1String("<![CDATA[");
            m_out += node.nodeValue();
            m_out += QLatin1String("]]>");
            return false;
        case QDomNode::CommentNode: {
            if (m_sink && node.nodeValue().contains(QLatin1String("--")))
                refuse(QT_TRANSLATE_NOOP("OvXmlIo", "a comment holding \"--\""), node.parentNode().nodeName());
            if (!node.previousSibling().isText())
                writeIndent(depth);
            const QString value = node.nodeValue();
            m_out += QLatin1String("<!--");
            m_out += value;
            if (value.endsWith(QLatin1Char('-')))
                m_out += QLatin1Char(' '); // so the comment does not end in "--->"
            m_out += QLatin1String("-->");
            if (!node.nextSibling().isText())
                writeNewline();
            return false;
        }
        case QDomNode::ProcessingInstructionNode:
            if (m_sink) {
                const QString target = node.nodeName();
                // "xml" is the declaration, and only the very first node may be one.
                const bool declaration = target.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
                if (!isValidName(target))
                    refuse(QT_TRANSLATE_NOOP("OvXmlIo", "a processing instruction name that is not an XML name"),
                           target, WriteResult::NotPortable);
                else if ((declaration && !(m_atDocumentStart && target == QLatin1String("xml")))
                         || node.nodeValue().contains(QLatin1String("?>")))
                    refuse(QT_TRANSLATE_NOOP("OvXmlIo", "a processing instruction that cannot be written"), target);
                else if (declaration && !declaresUtf8(node.nodeValue()))
                    refuse(QT_TRANSLATE_NOOP("OvXmlIo", "a declaration of an encoding other than UTF-8"), target,
                           WriteResult::NotPortable);
                else if (!declaration && !readerTakesTarget(target))
                    refuse(QT_TRANSLATE_NOOP("OvXmlIo", "a processing instruction name that would not read back"),
                           target);
            }
            m_out += QLatin1String("<?");
            m_out += node.nodeName();
            m_out += QLatin1Char(' ');
            m_out += node.nodeValue();
            m_out += QLatin1String("?>\n");
            return false;
        case QDomNode::EntityReferenceNode:
            if (m_sink && !isPredefinedEntity(node.nodeName()) && !mayBeDeclared(node))
                refuse(QT_TRANSLATE_NOOP("OvXmlIo", "a reference to an undeclared entity"), node.nodeName());
            m_out += QLatin1Char('&');
            m_out += node.nodeName();
            m_out += QLatin1Char(';');
            return false;
        case QDomNode::AttributeNode:
            writeAttribute(node.toAttr());
            return false;
        case QDomNode::DocumentTypeNode:
            writeDoctype(node.toDocumentType());
            return false;
        case QDomNode::EntityNode:
            writeEntity(node.toEntity());
            return false;
        case QDomNode::NotationNode:
            writeNotation(node.toNotation());
            return false;
        default:
            return false;
        }
    }

    bool openElement(const QDomElement &element, int depth)
    {
        const bool hasChildren = element.hasChildNodes();
        const QDomNamedNodeMap attributes = element.attributes();
        // Many attributes: QDom writes the start tag, and the names are
        // checked in that text.
        const bool byQDom = attributes.count() > kMapItemLimit;
        QString startTag;
        // Fetched once for the check and the text: each item() walks QDom's
        // hash from its start.
        QVarLengthArray<QDomAttr, 4> attributeNodes;
        if (byQDom) {
            startTag = inWrittenOrder(startTagByQDom(element));
            if (hasChildren && startTag.endsWith(QLatin1String("/>")))
                startTag.chop(2);
        } else {
            fetchAttributes(element, attributes, attributeNodes);
        }
        if (m_sink) {
            m_atDocumentStart = false;
            if (m_openElements >= m_maxDepth) {
                m_result.status = WriteResult::TooDeep;
                m_result.errorMessage = QCoreApplication::translate(
                                            "OvXmlIo", "The document nests elements more than %1 levels deep.", "@info")
                                            .arg(m_maxDepth);
                return false;
            }
            if (byQDom)
                checkStartTag(element, startTag);
            else
                checkNames(element, attributeNodes);
            if (failed())
                return false;
            maybeEmit(false);
            startCapture(element);
        }
        if (!element.previousSibling().isText())
            writeIndent(depth);
        if (byQDom) {
            m_out += startTag;
        } else {
            m_out += QLatin1Char('<');
            writeQualifiedName(element);
            writeAttributes(element, attributeNodes);
        }
        if (hasChildren) {
            m_out += QLatin1Char('>');
            if (!element.firstChild().isText() && m_indent != -1)
                writeNewline();
            ++m_openElements;
            return true;
        }
        if (!byQDom)
            m_out += QLatin1String("/>");
        if (!element.nextSibling().isText() && m_indent != -1)
            writeNewline();
        if (m_sink)
            endCapture(element);
        return false;
    }

    // The attributes of @p element. item() walks QDom's hash from its first
    // bucket on every call, which costs several times a lookup by name, and
    // elements of one name mostly carry the same attributes (a bookmark its
    // href and id): the names the last one had are tried first.
    void fetchAttributes(const QDomElement &element, const QDomNamedNodeMap &attributes,
                         QVarLengthArray<QDomAttr, 4> &nodes)
    {
        const int count = attributes.count();
        if (count == 0)
            return;
        const QString tag = element.nodeName();
        const auto known = m_attributeNames.constFind(tag);
        if (known != m_attributeNames.constEnd() && known->size() == count) {
            for (const QString &name : *known) {
                const QDomNode byName = attributes.namedItem(name);
                if (byName.isNull())
                    break;
                nodes.append(byName.toAttr());
            }
            if (nodes.size() == count)
                return;
            nodes.clear();
        }
        QStringList names;
        for (int i = 0; i < count; ++i) {
            nodes.append(attributes.item(i).toAttr());
            names.append(nodes.last().nodeName());
        }
        m_attributeNames.insert(tag, names);
    }

    // Every name valid, and no attribute twice: namespace declarations that
    // the writer adds may meet an attribute of the same name.
    void checkNames(const QDomElement &element, const QVarLengthArray<QDomAttr, 4> &attributes)
    {
        if (!isValidName(element.tagName()))
            refuse(QT_TRANSLATE_NOOP("OvXmlIo", "an element name that is not an XML name"), element.tagName(),
                   WriteResult::NotPortable);
        bool namespaces = !element.namespaceURI().isNull();
        for (qsizetype i = 0; i < attributes.size() && !failed(); ++i) {
            const QDomAttr &attribute = attributes.at(i);
            if (!isValidName(attribute.nodeName()))
                refuse(QT_TRANSLATE_NOOP("OvXmlIo", "an attribute name that is not an XML name"), attribute.nodeName(),
                       WriteResult::NotPortable);
            namespaces = namespaces || !attribute.namespaceURI().isNull();
        }
        if (!namespaces || failed())
            return;
        // Rare: only documents built with the namespace functions get here.
        const QString written = toStringOfStartTag(element);
        QXmlStreamReader reader(written);
        reader.setNamespaceProcessing(false);
        while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
        if (reader.hasError())
            refuse(QT_TRANSLATE_NOOP("OvXmlIo", "an attribute written twice"), element.tagName());
    }

    // The start tag QDom wrote, "<name attr="value" ...": every attribute name
    // an XML name and none twice. Linear in the text, where reading it back
    // with QXmlStreamReader would take quadratic time.
    void checkStartTag(const QDomElement &element, const QString &tag)
    {
        if (!isValidName(element.tagName())) {
            refuse(QT_TRANSLATE_NOOP("OvXmlIo", "an element name that is not an XML name"), element.tagName(),
                   WriteResult::NotPortable);
            return;
        }
        const QChar *const data = tag.constData();
        const qsizetype size = tag.size();
        const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
        qsizetype pos = 1;
        while (pos < size && !isSpace(data[pos]) && data[pos] != u'/' && data[pos] != u'>')
            ++pos;
        QSet<QString> seen;
        seen.reserve(element.attributes().count());
        for (;;) {
            while (pos < size && isSpace(data[pos]))
                ++pos;
            if (pos >= size || data[pos] == u'/' || data[pos] == u'>')
                return;
            const qsizetype nameStart = pos;
            while (pos < size && data[pos] != u'=' && !isSpace(data[pos]) && data[pos] != u'/' && data[pos] != u'>')
                ++pos;
            const QString name(data + nameStart, pos - nameStart);
            if (pos + 1 >= size || data[pos] != u'=' || data[pos + 1] != u'"' || !isReadableName(name)) {
                refuse(QT_TRANSLATE_NOOP("OvXmlIo", "an attribute name that is not an XML name"), name,
                       WriteResult::NotPortable);
                return;
            }
            const qsizetype close = tag.indexOf(QLatin1Char('"'), pos + 2);
            if (close < 0) {
                refuse(QT_TRANSLATE_NOOP("OvXmlIo", "an attribute that cannot be written"), name);
                return;
            }
            if (seen.contains(name)) {
                refuse(QT_TRANSLATE_NOOP("OvXmlIo", "an attribute written twice"), element.tagName());
                return;
            }
            seen.insert(name);
            pos = close + 1;
        }
    }

    // QDom's writer is the only linear walk over the attributes in their
    // stored order (a copy may store them in another), but it writes the
    // children too. They are lent to a fragment meanwhile, which keeps their
    // order and gives them back in one step.
    static QString startTagByQDom(const QDomElement &element)
    {
        QDomElement writable = element;
        QDomDocument holder;
        QDomDocumentFragment lent = holder.createDocumentFragment();
        while (writable.hasChildNodes())
            lent.appendChild(writable.firstChild());
        QString text;
        QTextStream stream(&text);
        writable.save(stream, -1);
        stream.flush();
        if (lent.hasChildNodes())
            writable.appendChild(lent);
        return text;
    }

    // A name as the XML reader takes it: an XML name, with at most one colon
    // and not at either end.
    static bool isReadableName(const QString &name)
    {
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if (colon == 0 || colon == name.size() - 1 || (colon > 0 && name.indexOf(QLatin1Char(':'), colon + 1) >= 0))
            return false;
        return isValidName(name);
    }

    static QString toStringOfStartTag(const QDomElement &element)
    {
        Writer writer(-1);
        QDomElement copy = element.cloneNode(false).toElement();
        writer.openElement(copy, 0);
        QString text = writer.take();
        if (text.endsWith(QLatin1String("/>")))
            return text;
        return text + QLatin1String("</") + element.tagName() + QLatin1Char('>');
    }

    void closeElement(const QDomElement &element, int depth)
    {
        --m_openElements;
        if (m_sink)
            maybeEmit(false);
        if (!element.lastChild().isText())
            writeIndent(depth);
        m_out += QLatin1String("</");
        writeQualifiedName(element);
        m_out += QLatin1Char('>');
        if (!element.nextSibling().isText() && m_indent != -1)
            writeNewline();
        if (m_sink)
            endCapture(element);
    }

    void writeQualifiedName(const QDomElement &element)
    {
        const QString prefix = element.prefix();
        if (!element.namespaceURI().isNull() && !prefix.isEmpty()) {
            m_out += prefix;
            m_out += QLatin1Char(':');
        }
        m_out += writtenName(element);
    }

    // The declaration of the namespace of an element made with one.
    static QString declarationFor(const QDomElement &element)
    {
        const QString uri = element.namespaceURI();
        if (uri.isNull())
            return QString();
        const QString prefix = element.prefix();
        QString declaration
            = prefix.isEmpty() ? QStringLiteral(" xmlns=\"") : QLatin1String(" xmlns:") + prefix + QLatin1String("=\"");
        appendEscaped(declaration, uri, EscapeQuotes);
        declaration += QLatin1Char('"');
        return declaration;
    }

    // The name an attribute is written with.
    static QString attributeName(const QDomAttr &attribute)
    {
        if (attribute.namespaceURI().isNull())
            return writtenName(attribute);
        return attribute.prefix() + QLatin1Char(':') + writtenName(attribute);
    }

    // The declaration " xmlns:prefix="uri"" a namespaced attribute needs on
    // its element; empty when the element's own name declares it.
    static QString declarationFor(const QDomAttr &attribute)
    {
        const QString uri = attribute.namespaceURI();
        const QString prefix = attribute.prefix();
        if (uri.isNull() || ownerPrefix(attribute) == prefix)
            return QString();
        QString declaration = QLatin1String(" xmlns:") + prefix + QLatin1String("=\"");
        appendEscaped(declaration, uri, EscapeQuotes | EscapeWhitespace);
        declaration += QLatin1Char('"');
        return declaration;
    }

    void writeAttributeValue(const QString &name, const QDomAttr &attribute)
    {
        m_out += name;
        m_out += QLatin1String("=\"");
        appendEscaped(m_out, attribute.value(), EscapeQuotes | EscapeWhitespace);
        m_out += QLatin1Char('"');
    }

    // A free-standing attribute node: its namespace declaration follows it.
    void writeAttribute(const QDomAttr &attribute)
    {
        writeAttributeValue(attributeName(attribute), attribute);
        m_out += declarationFor(attribute);
    }

    // The attributes of a start tag in the written order, after the
    // declarations of their namespaces, one per prefix.
    void writeAttributes(const QDomElement &element, const QVarLengthArray<QDomAttr, 4> &attributes)
    {
        struct Named {
            QString name;
            QDomAttr attribute;
        };
        QVarLengthArray<Named, 4> named;
        // " xmlns:p="uri"", sorted by name and then text like attributes.
        QStringList declarations;
        QStringList declaredPrefixes;
        const QString own = declarationFor(element);
        if (!own.isEmpty())
            declarations.append(own);
        for (const QDomAttr &attribute : attributes) {
            named.append({attributeName(attribute), attribute});
            if (attribute.namespaceURI().isNull())
                continue;
            const QString declaration = declarationFor(attribute);
            if (!declaration.isEmpty() && !declaredPrefixes.contains(attribute.prefix())) {
                declaredPrefixes.append(attribute.prefix());
                declarations.append(declaration);
            }
        }
        if (named.size() > 1)
            std::sort(named.begin(), named.end(), [](const Named &a, const Named &b) {
                // The same name twice is refused when streaming; the text still has one order.
                return a.name != b.name ? attributeWrittenBefore(a.name, b.name)
                                        : a.attribute.value() < b.attribute.value();
            });
        if (declarations.size() > 1)
            std::sort(declarations.begin(), declarations.end(), [](const QString &a, const QString &b) {
                const QStringView nameA = QStringView(a).mid(1, a.indexOf(QLatin1Char('=')) - 1);
                const QStringView nameB = QStringView(b).mid(1, b.indexOf(QLatin1Char('=')) - 1);
                if (nameA != nameB)
                    return attributeWrittenBefore(nameA, nameB);
                return a < b;
            });
        for (const QString &declaration : std::as_const(declarations))
            m_out += declaration;
        for (const Named &entry : std::as_const(named)) {
            m_out += QLatin1Char(' ');
            writeAttributeValue(entry.name, entry.attribute);
        }
    }

    void writeEntity(const QDomEntity &entity)
    {
        m_out += QLatin1String("<!ENTITY ");
        m_out += entity.nodeName();
        m_out += QLatin1Char(' ');
        const QString publicId = entity.publicId();
        if (publicId.isNull()) {
            m_out += QLatin1String("SYSTEM ");
            appendQuoted(m_out, entity.systemId());
        } else {
            m_out += QLatin1String("PUBLIC ");
            appendQuoted(m_out, publicId);
            m_out += QLatin1Char(' ');
            appendQuoted(m_out, entity.systemId());
        }
        const QString notation = entity.notationName();
        if (!notation.isNull()) {
            m_out += QLatin1String(" NDATA ");
            m_out += notation;
        }
        m_out += QLatin1String(">\n");
    }

    void writeNotation(const QDomNotation &notation)
    {
        m_out += QLatin1String("<!NOTATION ");
        m_out += notation.nodeName();
        m_out += QLatin1Char(' ');
        const QString publicId = notation.publicId();
        const QString systemId = notation.systemId();
        if (!publicId.isNull()) {
            m_out += QLatin1String("PUBLIC ");
            appendQuoted(m_out, publicId);
            if (!systemId.isNull()) {
                m_out += QLatin1Char(' ');
                appendQuoted(m_out, systemId);
            }
        } else {
            m_out += QLatin1String("SYSTEM ");
            appendQuoted(m_out, systemId);
        }
        m_out += QLatin1String(">\n");
    }

    QString m_out;
    QHash<QString, QStringList> m_attributeNames; ///< the last element's, by element name
    qsizetype m_unchecked = 0; ///< m_out is checked for forbidden characters up to here
    const Sink *m_sink = nullptr; ///< streaming: UTF-8 goes there, and what would not read back is refused
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    QByteArray m_bytes;
    const QDomNode m_capture;
    QByteArray *const m_captured = nullptr;
    bool m_capturing = false;
    bool m_atDocumentStart = false;
    int m_openElements = 0;
    const int m_maxDepth = kMaxNestingDepth;
    const qsizetype m_maxSize = kMaxDocumentSize;
    qsizetype m_written = 0;
    WriteResult m_result;
    const int m_indent;
};
} // namespace

int elementLevels(const QDomNode &top)
{
    int depth = 0; // element ancestors of node below top
    int deepest = 0;
    for (QDomNode node = top.firstChild(); !node.isNull();) {
        if (node.isElement())
            deepest = std::max(deepest, depth + 1);
        if (node.hasChildNodes()) {
            if (node.isElement())
                ++depth;
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull()) {
            node = node.parentNode();
            if (node == top)
                return deepest;
            if (node.isElement())
                --depth;
        }
        if (!node.isNull())
            node = node.nextSibling();
    }
    return deepest;
}

bool attributeWrittenBefore(QStringView a, QStringView b)
{
    const int rankA = attributeRank(a);
    const int rankB = attributeRank(b);
    return rankA != rankB ? rankA < rankB : a < b;
}

QString inWrittenOrder(const QString &text)
{
    return inWrittenOrderImpl(text);
}

QString toString(const QDomNode &node, int indent)
{
    Writer writer(indent);
    if (node.isDocument())
        writer.writeDocument(node.toDocument());
    else if (!node.isNull())
        writer.writeTree(node, 1);
    return writer.take();
}

WriteResult write(const QDomNode &node, const WriteOptions &options, const Sink &sink)
{
    Writer writer(options, sink);
    if (node.isDocument())
        writer.writeDocument(node.toDocument());
    else if (!node.isNull())
        writer.writeTree(node, 1);
    return writer.finish();
}
} // namespace OvXmlIo
