// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Fuzz target for the safe XML entry points. For every input it checks:
// - parse() returns without crashing, hanging or running out of memory;
// - the pre-scan never reports less nesting than QXmlStreamReader reaches
//   (unless the input declares entities, which parse() refuses anyway);
// - on documents shallow enough for QDom's recursive writer, toString()
//   gives QDom's text in the written attribute order, for the document and its nodes, but for
//   characters XML cannot carry, which it writes as U+FFFD;
// - the streaming writer, which saves files without reading them back,
//   gives toString()'s text in UTF-8 whenever it accepts a document, that
//   text reads back, and it refuses only what would not read back (or
//   names that XML 1.0 forbids and Qt's reader lets through).
// A violated check aborts, which libFuzzer reports with the input.

#include "ovxmlio_p.h"
#include "xmlcorpus.h"

#include <QDomDocument>
#include <QLoggingCategory>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>

namespace
{
// Far below the few thousand levels at which QDom's writer overflows the stack.
constexpr int kShallow = 200;

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

int readerDepth(const QByteArray &data, int stopAbove)
{
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    int deepest = 0;
    while (!reader.atEnd() && deepest <= stopAbove) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            deepest = std::max(deepest, ++depth);
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return deepest;
}

// QDom's text, except that characters XML cannot carry, which QDom writes
// raw, stand as U+FFFD in ours: same length, every other unit equal.
bool matchesQDom(const QString &ours, const QString &qdom)
{
    if (ours.size() != qdom.size())
        return false;
    for (qsizetype i = 0; i < ours.size(); ++i) {
        if (ours.at(i) != qdom.at(i) && ours.at(i) != QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

void compareWriters(const QDomDocument &doc)
{
    for (int indent : {1, -1, 0, 3})
        check(matchesQDom(OvXmlIo::toString(doc, indent), OvTest::qdomText(doc, indent)),
              "document text equals QDom's");
    const QDomDocumentType type = doc.doctype();
    check(matchesQDom(OvXmlIo::toString(type, 1), OvTest::qdomText(type, 1)), "document type text equals QDom's");
    int budget = 64; // a sample of nodes in document order keeps each run quick
    QDomNode node = doc.firstChild();
    while (!node.isNull() && budget-- > 0) {
        check(matchesQDom(OvXmlIo::toString(node, 2), OvTest::qdomText(node, 2)), "node text equals QDom's");
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count() && i < 4; ++i)
            check(matchesQDom(OvXmlIo::toString(attributes.item(i), 1), OvTest::qdomText(attributes.item(i), 1)),
                  "attribute text equals QDom's");
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull())
            node = node.parentNode();
        if (!node.isNull())
            node = node.nextSibling();
    }
}
bool wellFormed(const QByteArray &text)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        reader.readNext();
    QDomDocument reread;
    return !reader.hasError() && reread.setContent(text);
}

// Well-formed, and parsed again it writes the same text. (Accepted text need
// only be well-formed: QDom's layout adds a line break after an instruction
// followed by text, so mixed content may grow by one on each round.)
bool readsBack(const QByteArray &text)
{
    QDomDocument reread;
    return wellFormed(text) && reread.setContent(text) && OvXmlIo::toString(reread, 1).toUtf8() == text;
}

void checkStreaming(const QDomDocument &doc)
{
    QByteArray streamed;
    const OvXmlIo::WriteResult result
        = OvXmlIo::write(doc, OvXmlIo::WriteOptions(), [&](const char *data, qsizetype size) {
              streamed.append(data, size);
              return true;
          });
    const QByteArray text = OvXmlIo::toString(doc, 1).toUtf8();
    if (result.status == OvXmlIo::WriteResult::Ok) {
        check(streamed == text, "streamed text equals toString()");
        check(wellFormed(text), "streamed text reads back");
    } else {
        check(result.status != OvXmlIo::WriteResult::SinkFailed, "no sink failure");
        // Names are held to XML 1.0, which is stricter than Qt's reader.
        if (result.status != OvXmlIo::WriteResult::NotPortable)
            check(!readsBack(text), "the streaming writer refuses only what would not read back");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("ovf.bookmarks.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const OvXmlIo::Prescan scan = OvXmlIo::prescan(bytes);
    // (The reader-based count for other encodings stops just over the limit,
    // and before counting levels at all when an element has too many
    // attributes: parse() refuses both.)
    const bool scanStopped = scan.usedReader
        && (scan.depth > OvXmlIo::kMaxNestingDepth || scan.attributes > OvXmlIo::kMaxAttributesPerElement);
    if (!scan.declaresEntities && !scanStopped)
        check(readerDepth(bytes, scan.depth) <= scan.depth, "pre-scan sees at least the reader's nesting");

    QDomDocument parsed;
    const OvXmlIo::ParseResult result = OvXmlIo::parse(parsed, bytes);
    check(scan.attributes <= OvXmlIo::kMaxAttributesPerElement || result.status != OvXmlIo::ParseResult::Ok,
          "documents with too many attributes on an element are refused");
    check(result.status != OvXmlIo::ParseResult::Ok || result.depth <= OvXmlIo::kMaxNestingDepth,
          "accepted documents are within the limit");
    if (result.status == OvXmlIo::ParseResult::Ok || result.status == OvXmlIo::ParseResult::SyntaxError)
        check(OvTest::elementDepth(parsed) <= OvXmlIo::kMaxNestingDepth, "parsed documents are within the limit");

    // Writer comparison on whatever QDom builds, entities included, as long
    // as QDom's own writer survives it.
    if (scan.depth <= kShallow || scan.declaresEntities) {
        QDomDocument doc;
        doc.setContent(bytes);
        if (OvTest::elementDepth(doc) <= kShallow)
            compareWriters(doc);
    }
    if (result.status == OvXmlIo::ParseResult::Ok || result.status == OvXmlIo::ParseResult::SyntaxError) {
        checkStreaming(parsed);
    }
    return 0;
}
