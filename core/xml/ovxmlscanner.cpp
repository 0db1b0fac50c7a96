// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovxmlio_p.h"

#include <QStringConverter>
#include <QXmlStreamReader>

#include <algorithm>
#include <string_view>

namespace OvXmlIo
{
namespace
{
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

// The document type declaration, from just after "<!DOCTYPE" to just after
// its '>'. Quotes only ever delimit literals there; inside the internal subset
// (between '[' and ']') comments and processing instructions may hold
// anything, and "<!ENTITY" starts an entity declaration.
std::size_t skipDoctype(std::string_view text, std::size_t pos, bool *declaresEntities, int *literals)
{
    bool inSubset = false;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"' || c == '\'') {
            if (inSubset)
                ++*literals;
            pos = skipLiteral(text, pos);
        } else if (c == '[' && !inSubset) {
            inSubset = true;
            ++pos;
        } else if (c == ']' && inSubset) {
            inSubset = false;
            ++pos;
        } else if (c == '>' && !inSubset) {
            return pos + 1;
        } else if (c == '<' && inSubset && hasAt(text, pos, kCommentOpen)) {
            pos = skipPast(text, pos + kCommentOpen.size(), "-->");
        } else if (c == '<' && inSubset && hasAt(text, pos, "<?")) {
            pos = skipPast(text, pos + 2, "?>");
        } else {
            if (inSubset && hasAt(text, pos, kEntityOpen))
                *declaresEntities = true;
            ++pos;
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
    // Attribute defaults declared in the internal subset, each a quoted
    // literal there, are added to every element they name.
    int defaults = 0;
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
                pos = skipDoctype(text, pos + kDoctypeOpen.size(), &result.declaresEntities, &defaults);
            else
                pos = skipPast(text, pos + 2, ">");
        } else {
            ++depth;
            result.depth = std::max(result.depth, depth);
            // Find the '>' that closes the start tag; attribute values may hold
            // '>'. Each attribute has exactly one quoted value.
            std::size_t end = pos + 1;
            int attributes = 0;
            while (end < size && text[end] != '>') {
                if (text[end] == '"' || text[end] == '\'') {
                    ++attributes;
                    end = skipLiteral(text, end);
                    if (end == npos)
                        break;
                } else {
                    ++end;
                }
            }
            result.attributes = std::max(result.attributes, attributes + defaults);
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
// the exact (slower) count with the reader is used instead. @p utf8 tells
// whether that decoder is UTF-8.
bool isAsciiCompatible(std::string_view text, const QByteArray &data, bool *utf8)
{
    *utf8 = false;
    const auto detected = QStringConverter::encodingForData(data, u'<');
    if (detected && *detected != QStringConverter::Utf8)
        return false; // UTF-16 or UTF-32, by byte order mark or by the zero bytes around '<'
    std::size_t pos = hasAt(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    *utf8 = true;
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
    *utf8 = declared && *declared == QStringConverter::Utf8;
    return declared && (*declared == QStringConverter::Utf8 || *declared == QStringConverter::Latin1);
}

// The most attributes on one element of data in another encoding, counted on
// a UTF-8 copy when Qt can decode it, else on the raw bytes (the reader reads
// an encoding it cannot name as UTF-8, whose markup is those bytes).
int countAttributes(const QByteArray &data)
{
    const auto detected = QStringConverter::encodingForData(data, u'<');
    if (!detected)
        return scanBytes(std::string_view(data.constData(), std::size_t(data.size()))).attributes;
    QStringDecoder decoder(*detected);
    const QByteArray utf8 = QString(decoder(data)).toUtf8();
    return scanBytes(std::string_view(utf8.constData(), std::size_t(utf8.size()))).attributes;
}

// The exact count, as QDom's own reader sees the data. Stops as soon as the
// answer is known, so it never reads entity expansions or deep documents
// to the end.
Prescan scanWithReader(const QByteArray &data)
{
    Prescan result;
    result.usedReader = true;
    result.attributes = countAttributes(data);
    if (result.attributes > kMaxAttributesPerElement)
        return result;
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
            result.attributes = std::max(result.attributes, int(reader.attributes().size()));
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
} // namespace

Prescan prescan(const QByteArray &data)
{
    const std::string_view text(data.constData(), std::size_t(data.size()));
    bool utf8 = false;
    if (!isAsciiCompatible(text, data, &utf8))
        return scanWithReader(data);
    Prescan result = scanBytes(text);
    result.utf8 = utf8;
    return result;
}
} // namespace OvXmlIo
