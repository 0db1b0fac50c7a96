// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Fuzz target for clipboard and drop data. The first byte picks the format the
// rest travels in: an "application/x-xbel" payload, or a "text/uri-list". For
// every input it checks:
// - decoding never crashes, hangs or runs out of memory;
// - what was decoded, put on the clipboard again with populateMimeData() and
//   decoded once more, gives as many bookmarks with the same titles and URLs
//   (as long as an XBEL payload was offered: its writer refuses what would
//   not read back, and then only the URLs travel).
// A violated check aborts, which libFuzzer reports with the input.

#include "fuzzcommon.h"

#include <OvBookmark>

#include <QDomDocument>
#include <QMimeData>

namespace
{
const QString s_xbelType = QStringLiteral("application/x-xbel");
const QString s_uriListType = QStringLiteral("text/uri-list");
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    OvFuzz::initApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray payload(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    QMimeData incoming;
    incoming.setData(data[0] & 1 ? s_uriListType : s_xbelType, payload);
    OvFuzz::check(OvBookmark::List::canDecode(&incoming) || payload.isEmpty() || !(data[0] & 1),
                  "a URL list is decodable");

    QDomDocument target;
    const OvBookmark::List decoded = OvBookmark::List::fromMimeData(&incoming, target);
    for (const OvBookmark &bookmark : decoded) {
        (void)bookmark.fullText();
        (void)bookmark.url();
    }

    QMimeData outgoing;
    decoded.populateMimeData(&outgoing);
    const bool xbelOffered = outgoing.hasFormat(s_xbelType);
    OvFuzz::check(outgoing.urls().size() == decoded.size(), "every bookmark offers its URL");
    OvFuzz::check(xbelOffered || !(data[0] & 1), "bookmarks made from a URL list always go out as XBEL");

    QDomDocument again;
    const OvBookmark::List redecoded = OvBookmark::List::fromMimeData(&outgoing, again);
    if (!xbelOffered)
        return 0;
    // Nodes of the payload that are no elements (comments, text) decode as
    // null bookmarks; they have nothing to copy.
    OvBookmark::List kept;
    for (const OvBookmark &bookmark : decoded) {
        if (!bookmark.isNull())
            kept.append(bookmark);
    }
    OvFuzz::check(redecoded.size() == kept.size(), "the round trip keeps the number of bookmarks");
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // Characters XML cannot carry travel as U+FFFD.
        OvFuzz::check(redecoded.at(i).fullText() == OvFuzz::asWritten(kept.at(i).fullText())
                          || OvFuzz::titleLayoutShifts(kept.at(i).internalElement()),
                      "the round trip keeps the titles");
        const QString href = kept.at(i).internalElement().attribute(QStringLiteral("href"));
        OvFuzz::check(redecoded.at(i).url() == QUrl(OvFuzz::asWritten(href), QUrl::TolerantMode),
                      "the round trip keeps the URLs");
    }
    return 0;
}
