// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovxmlio_p.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace OvXmlIo
{
namespace
{
// The length of the well-formed UTF-8 sequence at @p pos, or the negated
// length of its longest valid start (at least 1) when it is ill-formed: that
// much is replaced by one U+FFFD, as the Unicode standard recommends.
qsizetype utf8SequenceAt(const uchar *data, qsizetype size, qsizetype pos)
{
    // Needs pos < size, since the lead byte is read unchecked; the loops in both callers ensure
    // it.
    const uchar lead = data[pos];
    if (lead < 0x80)
        return 1;
    int length;
    // These bounds apply to the second byte only; later bytes may take the full range 0x80 to
    // 0xBF.
    uchar low = 0x80;
    uchar high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to -1 like a stray
    // continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return -1;
    }
    // E2 82 41 fails at i = 2 and gives -2: the first two bytes become one U+FFFD and the 'A'
    // survives. ED A0 80 fails at i = 1 and gives -1; the two bytes left are then ill-formed on
    // their own, so it takes three replacements.
    for (int i = 1; i < length; ++i) {
        if (pos + i >= size)
            return -i;
        const uchar c = data[pos + i];
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return -i;
    }
    return length;
}

// The first ill-formed UTF-8 sequence in @p data, or -1.
qsizetype firstInvalidUtf8(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    for (qsizetype pos = 0; pos < size;) {
        if (bytes[pos] < 0x80) {
            ++pos;
            continue;
        }
        const qsizetype length = utf8SequenceAt(bytes, size, pos);
        if (length < 0)
            return pos;
        pos += length;
    }
    return -1;
}

// @p data from @p from on, each ill-formed sequence replaced by U+FFFD.
QByteArray repairUtf8(const QByteArray &data, qsizetype from, qsizetype *sequences)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    QByteArray repaired;
    // A replacement is three bytes long and stands for at least one, so each adds at most two:
    // eight fit in the spare 16, and more only cost a reallocation.
    repaired.reserve(size + 16);
    repaired.append(data.constData(), from);
    // Everything before this offset is already in the result, so a valid run is appended in one
    // piece when the next ill-formed sequence or the end is reached.
    qsizetype copied = from;
    for (qsizetype pos = from; pos < size;) {
        if (bytes[pos] < 0x80) {
            ++pos;
            continue;
        }
        const qsizetype length = utf8SequenceAt(bytes, size, pos);
        if (length > 0) {
            pos += length;
            continue;
        }
        repaired.append(data.constData() + copied, pos - copied);
        repaired.append("\xEF\xBF\xBD");
        ++*sequences;
        // The length is negative here, so subtracting it moves forward past the ill-formed bytes,
        // by at least one.
        pos -= length;
        copied = pos;
    }
    repaired.append(data.constData() + copied, size - copied);
    return repaired;
}
} // namespace

ParseResult admit(const QByteArray &data, QByteArray *repaired)
{
    ParseResult result;
    // Checked before the prescan, so an oversized document is never scanned.
    if (data.size() > kMaxDocumentSize) {
        result.status = ParseResult::TooLarge;
        result.errorMessage = QCoreApplication::translate(
                                  "OvXmlIo", "The document is %1 bytes long; at most %2 bytes are accepted.", "@info")
                                  .arg(data.size())
                                  .arg(kMaxDocumentSize);
        return result;
    }
    const Prescan scan = prescan(data);
    result.depth = scan.depth;
    result.attributes = scan.attributes;
    // Comes before the depth check because the reader-based scan returns early on too many
    // attributes, before it has measured any depth.
    if (scan.attributes > kMaxAttributesPerElement) {
        result.status = ParseResult::TooManyAttributes;
        result.errorMessage
            = QCoreApplication::translate("OvXmlIo", "An element has %1 attributes; at most %2 are accepted.", "@info")
                  .arg(scan.attributes)
                  .arg(kMaxAttributesPerElement);
        return result;
    }
    // The byte scan reports the full depth, while the reader-based one stops one level past the
    // limit, so the number in the message may be lower than the real depth.
    if (scan.depth > kMaxNestingDepth) {
        result.status = ParseResult::TooDeep;
        result.errorMessage
            = QCoreApplication::translate(
                  "OvXmlIo", "The document nests elements %1 levels deep; at most %2 levels are accepted.", "@info")
                  .arg(scan.depth)
                  .arg(kMaxNestingDepth);
        return result;
    }
    if (scan.declaresEntities) {
        result.status = ParseResult::DeclaresEntities;
        result.errorMessage = QCoreApplication::translate(
            "OvXmlIo", "The document type declares entities, which are not accepted.", "@info");
        return result;
    }
    // Latin-1 data must skip this: a lone 0xE9 is a valid character there but ill-formed as UTF-8.
    if (scan.utf8) {
        result.invalidUtf8Offset = firstInvalidUtf8(data);
        // The offset refers to the original data. For valid input the output array stays null,
        // which parse() takes as the sign to use the original.
        if (result.invalidUtf8Offset >= 0)
            *repaired = repairUtf8(data, result.invalidUtf8Offset, &result.invalidUtf8Sequences);
    }
    return result;
}

ParseResult parse(QDomDocument &document, const QByteArray &data)
{
    QByteArray repaired;
    ParseResult result = admit(data, &repaired);
    if (result.status != ParseResult::Ok)
        return result;
    QString message;
    int line = 0;
    int column = 0;
    // A byte below 0x80 is never part of an ill-formed sequence, so repair keeps every line feed
    // and the error line also fits the original data.
    if (!document.setContent(repaired.isNull() ? data : repaired, &message, &line, &column)) {
        result.status = ParseResult::SyntaxError;
        result.errorMessage = message;
        result.errorLine = line;
        result.errorColumn = column;
    }
    // A repaired document can still end as Ok; the offset and count of ill-formed sequences then
    // tell the caller that text was replaced.
    return result;
}
} // namespace OvXmlIo
