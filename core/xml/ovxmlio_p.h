// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVXMLIO_P_H
#define OVXMLIO_P_H

#include <QByteArray>
#include <QDomNode>
#include <QString>

#include <functional>

class QDomDocument;

// Reading and writing XBEL documents safely. QDom parses deeply nested input
// slowly (its cost grows with nodes times depth) and serialises recursively,
// so a few thousand levels overflow the stack. Everything that turns bytes
// into a document or a document into text goes through here: one call per
// job, each with its limits, each reporting one reason. Nothing here logs;
// callers log once, with the file or payload they were handling.
//
// An internal static library: linked into OvBookmarks with hidden symbols,
// and into the tests and tools of this tree.
namespace OvXmlIo
{
/// Documents nested deeper than this many element levels are refused unread.
inline constexpr int kMaxNestingDepth = 1000;
/// Documents with an element carrying more attributes than this are refused
/// unread. A real XBEL element has fewer than ten; Qt's XML reader checks each
/// attribute against all earlier ones of its element, so the cost of one
/// element grows with the square of its attributes.
inline constexpr int kMaxAttributesPerElement = 100;
/// Documents larger than this many bytes are refused unread. Real collections
/// stay below 50 MB; QDom takes about ten times the size of the text in memory.
inline constexpr qsizetype kMaxDocumentSize = 128 * 1024 * 1024;

struct ParseResult {
    enum Status {
        Ok,
        SyntaxError, ///< the parser stopped; the document keeps what was read before the error
        TooDeep, ///< refused before parsing; the document is left as it was
        DeclaresEntities, ///< refused before parsing: the document type declares entities; the document is left as it
                          ///< was
        TooManyAttributes, ///< refused before parsing: an element has more than kMaxAttributesPerElement attributes
        TooLarge, ///< refused unread: more than kMaxDocumentSize bytes
    };
    Status status = Ok;
    QString errorMessage; ///< the parser's own text, or a description of the refusal
    int errorLine = 0;
    int errorColumn = 0;
    int depth = 0; ///< the nesting depth found (for TooDeep: at least kMaxNestingDepth + 1)
    int attributes = 0; ///< the most attributes found on one element
    /// UTF-8 text with invalid byte sequences is read with each of them
    /// replaced by U+FFFD: the offset of the first invalid byte, or -1.
    qsizetype invalidUtf8Offset = -1;
    qsizetype invalidUtf8Sequences = 0; ///< how many sequences were replaced
};

/// Lets @p document parse @p data like QDomDocument::setContent with default
/// options, unless the data is larger than kMaxDocumentSize, nests deeper than
/// kMaxNestingDepth, has an element with more than kMaxAttributesPerElement
/// attributes or its document type declares entities (whose expansion QDom
/// does not bound as a whole, and whose replacement text could hide nesting).
/// Not-well-formed data is parsed as far as QDom gets. Text read as UTF-8 that
/// holds invalid byte sequences is parsed with U+FFFD in their place, reported
/// through invalidUtf8Offset; Qt's reader would stop at the first one and
/// leave the document empty.
ParseResult parse(QDomDocument &document, const QByteArray &data);

/// What parse() does before the data reaches QDom: the limits, each refusal
/// with its status and message, and the repair of invalid UTF-8, whose text
/// goes into @p repaired (left null when the data needs none). For readers of
/// their own that must take exactly what parse() takes.
ParseResult admit(const QByteArray &data, QByteArray *repaired);

/// What parse() learns about @p data before handing it to QDom.
struct Prescan {
    /// Deepest element nesting seen. Never less than what the XML reader
    /// reaches in the well-formed part of the data, as long as no entities
    /// are declared; may be larger for data that is not well-formed.
    int depth = 0;
    int attributes = 0; ///< the most attributes seen on one element (at least what the reader sees)
    bool utf8 = false; ///< the bytes are read as UTF-8 (no other encoding detected or declared)
    bool declaresEntities = false; ///< the internal DTD subset declares a general or parameter entity
    bool usedReader = false; ///< the encoding is not byte-compatible with ASCII, so the XML reader did the count
};

/// A single pass over the raw bytes: counts element nesting and attributes, and skips
/// comments, CDATA sections, processing instructions, the document type
/// declaration with its internal subset, and quoted attribute values. Data in
/// UTF-16, UTF-32 or another declared encoding that is not ASCII-compatible is
/// counted with QXmlStreamReader instead, which stops after
/// kMaxNestingDepth + 1 levels or at entity declarations; its attributes are
/// counted first on a UTF-8 copy, since the reader takes quadratic time on
/// elements with many.
/// What it cannot see: markup in entity replacement text. parse() refuses any
/// document that declares entities, so that blind spot is never reached.
Prescan prescan(const QByteArray &data);

/// Element levels below @p top (an element child of it is level 1), as the
/// depth limit counts them, walked without recursion.
int elementLevels(const QDomNode &top);

/// Whether the attribute named @p a is written before the one named @p b:
/// namespace declarations, then "href", "id", "added", "modified", "visited",
/// "folded", then the others by name. QDom's own order changes from process
/// to process.
bool attributeWrittenBefore(QStringView a, QStringView b);

/// @p text as QDom writes it (values in double quotes, '"' escaped inside),
/// with the attributes of every start tag in the written order and the
/// notations and entities of a document type each sorted by name; the rest
/// unchanged.
QString inWrittenOrder(const QString &text);

/// The text QDom writes for @p node, in the written order: QDomDocument::toString(indent) for a
/// document node, QDomNode::save(stream, indent) for any other node. Built
/// without recursion, so it never runs out of stack, and in time linear in the
/// attributes of an element. The start tag of an element with many attributes
/// is QDom's own, written while its children are lent to a fragment (the only
/// linear walk over them in their stored order): the node is briefly changed.
QString toString(const QDomNode &node, int indent);

/// Receives the written text in UTF-8, piece by piece; false stops the writing.
using Sink = std::function<bool(const char *data, qsizetype size)>;

struct WriteOptions {
    int indent = 1;
    /// Element levels allowed, the root element being level 1.
    int maxDepth = kMaxNestingDepth;
    /// Bytes allowed: what parse() takes. Nothing past it reaches the sink.
    qsizetype maxSize = kMaxDocumentSize;
    /// With @c captured set: the bytes written for this node and its subtree
    /// are also appended there, exactly as they stand in the text.
    QDomNode capture;
    QByteArray *captured = nullptr;
};

struct WriteResult {
    enum Status {
        Ok,
        TooDeep, ///< more element levels than allowed
        NotWellFormed, ///< the DOM holds something XML cannot express
        /// Qt's reader may take it, XML 1.0 and other readers would not: a
        /// name that is not an XML name, a declaration of another encoding
        /// than UTF-8 (the text written is UTF-8)
        NotPortable,
        SinkFailed, ///< the sink returned false
        TooLarge, ///< more than options.maxSize bytes, which parse() would refuse
    };
    Status status = Ok;
    QString errorMessage; ///< translated, for the user and the log
};

/// Writes @p node as toString(node, options.indent) would, encoded as UTF-8,
/// into @p sink, and stops with a reason at what would not read back: more
/// than options.maxDepth element levels or options.maxSize bytes, a name that is not an XML name, "--"
/// in a comment, "]]>" in a CDATA section, a processing instruction named
/// "xml" anywhere but at the start or holding "?>", a reference to an entity
/// that is neither predefined nor declared, one attribute twice, or for a
/// document anything but one root element with comments, processing
/// instructions and white space around it. Characters XML cannot carry become
/// U+FFFD, as with toString(). After a refusal the text already handed to the
/// sink is incomplete and must be thrown away.
WriteResult write(const QDomNode &node, const WriteOptions &options, const Sink &sink);
} // namespace OvXmlIo

#endif
