#include "ovxmlio_p.h"

#include "ovbookmarks_debug_p.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QStringConverter>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <string_view>

namespace OvXmlIo
{
namespace
{
// ---------------------------------------------------------------------------
// Nesting pre-scan

constexpr std::string_view kCommentOpen("<!--");
constexpr std::string_view kCdataOpen("<![CDATA[");
constexpr std::string_view kDoctypeOpen("<!DOCTYPE");
constexpr std::string_view kEntityOpen("<!ENTITY");
constexpr std::size_t npos = std::string_view::npos;

bool hasAt(std::string_view text, std::size_t pos, std::string_view what)
{
    return text.compare(pos, what.size(), what) == 0;
}

// Position just past the first @p what at or after @p from, or npos.
std::size_t skipPast(std::string_view text, std::size_t from, std::string_view what)
{
    const std::size_t pos = text.find(what, from);
    return pos == npos ? npos : pos + what.size();
}

// Position just past the quoted literal whose opening quote is at @p pos.
std::size_t skipLiteral(std::string_view text, std::size_t pos)
{
    const std::size_t close = text.find(text[pos], pos + 1);
    return close == npos ? npos : close + 1;
}

// The internal subset, from just after '[' to just after its ']'. Quotes
// only ever delimit literals there; comments and processing instructions
// may hold anything.
std::size_t skipInternalSubset(std::string_view text, std::size_t pos, bool *declaresEntities)
{
    while (pos < text.size()) {
        switch (text[pos]) {
        case '"':
        case '\'':
            pos = skipLiteral(text, pos);
            break;
        case ']':
            return pos + 1;
        case '<':
            if (hasAt(text, pos, kCommentOpen)) {
                pos = skipPast(text, pos + kCommentOpen.size(), "-->");
            } else if (hasAt(text, pos, "<?")) {
                pos = skipPast(text, pos + 2, "?>");
            } else {
                if (hasAt(text, pos, kEntityOpen))
                    *declaresEntities = true;
                ++pos;
            }
            break;
        default:
            ++pos;
            break;
        }
        if (pos == npos)
            return npos;
    }
    return npos;
}

// The document type declaration, from just after "<!DOCTYPE" to just after its '>'.
std::size_t skipDoctype(std::string_view text, std::size_t pos, bool *declaresEntities)
{
    while (pos < text.size()) {
        switch (text[pos]) {
        case '"':
        case '\'':
            pos = skipLiteral(text, pos);
            break;
        case '[':
            pos = skipInternalSubset(text, pos + 1, declaresEntities);
            break;
        case '>':
            return pos + 1;
        default:
            ++pos;
            break;
        }
        if (pos == npos)
            return npos;
    }
    return npos;
}

// Counts element nesting in data whose markup characters are plain ASCII
// bytes (UTF-8, Latin-1). Text between tags is skipped with memchr, so the
// cost is one pass over the bytes and a little work per tag.
Prescan scanBytes(std::string_view text)
{
    Prescan result;
    int depth = 0;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size) {
        pos = text.find('<', pos);
        if (pos == npos || pos + 1 >= size)
            break;
        const char next = text[pos + 1];
        if (next == '/') {
            depth = std::max(depth - 1, 0);
            pos = skipPast(text, pos + 2, ">");
        } else if (next == '?') {
            pos = skipPast(text, pos + 2, "?>");
        } else if (next == '!') {
            if (hasAt(text, pos, kCommentOpen))
                pos = skipPast(text, pos + kCommentOpen.size(), "-->");
            else if (hasAt(text, pos, kCdataOpen))
                pos = skipPast(text, pos + kCdataOpen.size(), "]]>");
            else if (hasAt(text, pos, kDoctypeOpen))
                pos = skipDoctype(text, pos + kDoctypeOpen.size(), &result.declaresEntities);
            else
                pos = skipPast(text, pos + 2, ">");
        } else {
            ++depth;
            result.depth = std::max(result.depth, depth);
            // Find the '>' that closes the start tag; attribute values may hold '>'.
            std::size_t end = pos + 1;
            while (end < size && text[end] != '>') {
                if (text[end] == '"' || text[end] == '\'') {
                    end = skipLiteral(text, end);
                    if (end == npos)
                        break;
                } else {
                    ++end;
                }
            }
            if (end == npos || end >= size)
                break;
            if (text[end - 1] == '/')
                --depth;
            pos = end + 1;
        }
    }
    return result;
}

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the XML reader will read @p data with a decoder under which every
// markup character is the ASCII byte itself. Anything unclear says no, and
// the exact (slower) count with the reader is used instead.
bool isAsciiCompatible(std::string_view text, const QByteArray &data)
{
    const auto detected = QStringConverter::encodingForData(data, u'<');
    if (detected && *detected != QStringConverter::Utf8)
        return false; // UTF-16 or UTF-32, by byte order mark or by the zero bytes around '<'
    std::size_t pos = hasAt(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    if (!hasAt(text, pos, "<?xml") || pos + 5 >= text.size() || !isXmlSpace(text[pos + 5]))
        return true; // no XML declaration: UTF-8
    const std::size_t end = text.find("?>", pos);
    if (end == npos)
        return true; // an unterminated declaration stops the reader before any element
    const std::string_view declaration = text.substr(pos, end - pos);
    const std::size_t key = declaration.find("encoding");
    if (key == npos)
        return true;
    if (declaration.find("encoding", key + 1) != npos)
        return false;
    std::size_t p = key + 8;
    while (p < declaration.size() && isXmlSpace(declaration[p]))
        ++p;
    if (p >= declaration.size() || declaration[p] != '=')
        return false;
    ++p;
    while (p < declaration.size() && isXmlSpace(declaration[p]))
        ++p;
    if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\''))
        return false;
    const std::size_t close = declaration.find(declaration[p], p + 1);
    if (close == npos)
        return false;
    const QByteArray name(declaration.data() + p + 1, qsizetype(close - p - 1));
    const auto declared = QStringConverter::encodingForName(name.constData());
    return declared && (*declared == QStringConverter::Utf8 || *declared == QStringConverter::Latin1);
}

// The exact count, as QDom's own reader sees the data. Stops as soon as the
// answer is known, so it never reads entity expansions or deep documents
// to the end.
Prescan scanWithReader(const QByteArray &data)
{
    Prescan result;
    result.usedReader = true;
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty() || reader.text().contains(QLatin1String("<!ENTITY"))) {
                result.declaresEntities = true;
                return result;
            }
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            result.depth = std::max(result.depth, depth);
            if (depth > kMaxNestingDepth)
                return result;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Serialisation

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

// Above this many entries per map, flat constructs are written by QDom
// itself: QDomNamedNodeMap::item() walks the map from its start, so reading
// the entries in their stored order one by one costs quadratic time.
constexpr int kMapItemLimit = 64;

class Writer
{
public:
    explicit Writer(int indent)
        : m_indent(indent)
    {
    }

    QString take()
    {
        checkWritten();
        return std::move(m_out);
    }

    void writeDocument(const QDomDocument &document)
    {
        bool doctypeWritten = false;
        for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling()) {
            // The document type goes after any leading XML declarations.
            if (!doctypeWritten && !(child.isProcessingInstruction() && child.nodeName() == QLatin1String("xml"))) {
                writeDoctype(document.doctype());
                doctypeWritten = true;
            }
            writeTree(child, 0);
        }
    }

    // Depth-first over the subtree of @p top without recursion: down through
    // firstChild, across through nextSibling, back up through parentNode.
    void writeTree(const QDomNode &top, int depth)
    {
        QDomNode node = top;
        for (;;) {
            if (open(node, depth)) {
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
                }
            }
        }
    }

    void writeDoctype(const QDomDocumentType &doctype)
    {
        if (doctype.name().isEmpty())
            return;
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
            for (int i = 0; i < notations.count(); ++i)
                writeNotation(notations.item(i).toNotation());
            for (int i = 0; i < entities.count(); ++i)
                writeEntity(entities.item(i).toEntity());
            m_out += QLatin1Char(']');
        }
        m_out += QLatin1String(">\n");
    }

private:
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
            m_out.append(QString(qsizetype(depth) * m_indent, QLatin1Char(' ')));
            m_unchecked = m_out.size();
        }
    }

    void writeNewline()
    {
        m_out += QLatin1Char('\n');
    }

    void writeWithQDom(const QDomNode &node, int indent)
    {
        QString text;
        QTextStream stream(&text);
        node.save(stream, indent);
        stream.flush();
        m_out += text;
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
        case QDomNode::TextNode:
            appendEscaped(m_out, node.nodeValue(), EscapeCarriageReturn | (node.parentNode().isElement() ? 0 : EscapeQuotes));
            return false;
        case QDomNode::CDATASectionNode:
            m_out += QLatin1String("<![CDATA[");
            m_out += node.nodeValue();
            m_out += QLatin1String("]]>");
            return false;
        case QDomNode::CommentNode: {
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
            m_out += QLatin1String("<?");
            m_out += node.nodeName();
            m_out += QLatin1Char(' ');
            m_out += node.nodeValue();
            m_out += QLatin1String("?>\n");
            return false;
        case QDomNode::EntityReferenceNode:
            m_out += QLatin1Char('&');
            m_out += node.nodeName();
            m_out += QLatin1Char(';');
            return false;
        case QDomNode::AttributeNode:
            writeAttribute(node.toAttr(), nullptr);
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
        if (!element.previousSibling().isText())
            writeIndent(depth);
        const bool hasChildren = element.hasChildNodes();
        const QDomNamedNodeMap attributes = element.attributes();
        // Without children QDom's own element writer does not recurse;
        // indent -1 leaves out the indentation and newline written here.
        const bool byQDom = !hasChildren && attributes.count() > kMapItemLimit;
        if (byQDom) {
            writeWithQDom(element, -1);
        } else {
            m_out += QLatin1Char('<');
            writeQualifiedName(element, true);
            QStringList declaredPrefixes;
            for (int i = 0; i < attributes.count(); ++i) {
                m_out += QLatin1Char(' ');
                writeAttribute(attributes.item(i).toAttr(), &declaredPrefixes);
            }
        }
        if (hasChildren) {
            m_out += QLatin1Char('>');
            if (!element.firstChild().isText() && m_indent != -1)
                writeNewline();
            return true;
        }
        if (!byQDom)
            m_out += QLatin1String("/>");
        if (!element.nextSibling().isText() && m_indent != -1)
            writeNewline();
        return false;
    }

    void closeElement(const QDomElement &element, int depth)
    {
        if (!element.lastChild().isText())
            writeIndent(depth);
        m_out += QLatin1String("</");
        writeQualifiedName(element, false);
        m_out += QLatin1Char('>');
        if (!element.nextSibling().isText() && m_indent != -1)
            writeNewline();
    }

    void writeQualifiedName(const QDomElement &element, bool withDeclaration)
    {
        const QString uri = element.namespaceURI();
        if (uri.isNull()) {
            m_out += writtenName(element);
            return;
        }
        const QString prefix = element.prefix();
        if (!prefix.isEmpty()) {
            m_out += prefix;
            m_out += QLatin1Char(':');
        }
        m_out += writtenName(element);
        if (!withDeclaration)
            return;
        if (prefix.isEmpty()) {
            m_out += QLatin1String(" xmlns=\"");
        } else {
            m_out += QLatin1String(" xmlns:");
            m_out += prefix;
            m_out += QLatin1String("=\"");
        }
        appendEscaped(m_out, uri, EscapeQuotes);
        m_out += QLatin1Char('"');
    }

    // @p declaredPrefixes, when given, collects the prefixes declared so far
    // on the element, so each is declared once.
    void writeAttribute(const QDomAttr &attribute, QStringList *declaredPrefixes)
    {
        const QString uri = attribute.namespaceURI();
        if (uri.isNull()) {
            m_out += writtenName(attribute);
        } else {
            m_out += attribute.prefix();
            m_out += QLatin1Char(':');
            m_out += writtenName(attribute);
        }
        m_out += QLatin1String("=\"");
        appendEscaped(m_out, attribute.value(), EscapeQuotes | EscapeWhitespace);
        m_out += QLatin1Char('"');
        if (uri.isNull())
            return;
        const QString prefix = attribute.prefix();
        if (ownerPrefix(attribute) == prefix)
            return;
        if (declaredPrefixes) {
            if (declaredPrefixes->contains(prefix))
                return;
            declaredPrefixes->append(prefix);
        }
        m_out += QLatin1String(" xmlns:");
        m_out += prefix;
        m_out += QLatin1String("=\"");
        appendEscaped(m_out, uri, EscapeQuotes | EscapeWhitespace);
        m_out += QLatin1Char('"');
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
    qsizetype m_unchecked = 0; ///< m_out is checked for forbidden characters up to here
    const int m_indent;
};
} // namespace

Prescan prescan(const QByteArray &data)
{
    const std::string_view text(data.constData(), std::size_t(data.size()));
    if (!isAsciiCompatible(text, data))
        return scanWithReader(data);
    return scanBytes(text);
}

ParseResult parse(QDomDocument &document, const QByteArray &data)
{
    ParseResult result;
    const Prescan scan = prescan(data);
    result.depth = scan.depth;
    if (scan.depth > kMaxNestingDepth) {
        qCWarning(OVBOOKMARKS_LOG) << "Refused an XML document nested too deeply; depth and limit:" << scan.depth << kMaxNestingDepth;
        result.status = ParseResult::TooDeep;
        result.errorMessage = QCoreApplication::translate("OvXmlIo", "The document nests elements %1 levels deep; at most %2 levels are accepted.", "@info")
                                  .arg(scan.depth)
                                  .arg(kMaxNestingDepth);
        return result;
    }
    if (scan.declaresEntities) {
        qCWarning(OVBOOKMARKS_LOG) << "Refused an XML document whose document type declares entities";
        result.status = ParseResult::DeclaresEntities;
        result.errorMessage = QCoreApplication::translate("OvXmlIo", "The document type declares entities, which are not accepted.", "@info");
        return result;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(data, &message, &line, &column)) {
        result.status = ParseResult::SyntaxError;
        result.errorMessage = message;
        result.errorLine = line;
        result.errorColumn = column;
    }
    return result;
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
}
