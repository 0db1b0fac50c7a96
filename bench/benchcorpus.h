// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBENCH_BENCHCORPUS_H
#define OVBENCH_BENCHCORPUS_H

// Collections for the benchmarks, the same bytes on every run. Every bookmark
// carries what files written by browsers and file managers carry: a title
// with non-ASCII text, an address with an escaped query separator, and an
// info block holding an icon and a MIME type; every folder and bookmark an id,
// as the library's own files have.

#include <QByteArray>
#include <QString> // the operators of QStringBuilder

namespace OvBench
{
enum class Shape {
    Nested, // 50 bookmarks to a folder, 10 such folders to a group folder
    Flat, // every bookmark straight in the root folder
};

// Size of the toolbar folder at the start of every collection.
inline constexpr int kToolbarEntries = 20;

// An id of the form the library gives entries: a letter and eleven more.
inline QByteArray idOf(char kind, int n)
{
    return kind + QByteArray::number(n).rightJustified(11, '0');
}

inline void appendBookmark(QByteArray &xml, int n, const char *indent)
{
    const QByteArray number = QByteArray::number(n);
    const QByteArray lines[] = {
        "<bookmark href=\"https://example.org/articles/" + number + "?ref=menu&amp;lang=en\" id=\"" + idOf('b', n)
            + "\">\n",
        " <title>Article " + number + " \xE2\x80\x93 caf\xC3\xA9 notes</title>\n",
        " <info>\n",
        "  <metadata owner=\"http://freedesktop.org\">\n",
        "   <bookmark:icon name=\"text-html\"/>\n",
        "   <mime:mime-type type=\"text/html\"/>\n",
        "  </metadata>\n",
        " </info>\n",
        "</bookmark>\n",
    };
    for (const QByteArray &line : lines) {
        xml += indent;
        xml += line;
    }
}

inline QByteArray header()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n"
           "<xbel xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\""
           " xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\""
           " xmlns:ovrapriv=\"http://www.ovra.org/ovrapriv\">\n";
}

// @p bookmarks bookmarks in all: a toolbar folder of kToolbarEntries first
// (entry /0), then the rest in @p shape.
inline QByteArray collection(int bookmarks, Shape shape)
{
    QByteArray xml = header();
    xml.reserve(bookmarks * 330 + 1024);
    int n = 0;
    xml += " <folder id=\"" + idOf('t', 0) + "\" folded=\"no\" toolbar=\"yes\">\n  <title>Toolbar</title>\n";
    for (; n < kToolbarEntries && n < bookmarks; ++n)
        appendBookmark(xml, n, "  ");
    xml += " </folder>\n";
    if (shape == Shape::Flat) {
        for (; n < bookmarks; ++n)
            appendBookmark(xml, n, " ");
    } else {
        int folder = 0;
        while (n < bookmarks) {
            if (folder % 10 == 0)
                xml += " <folder id=\"" + idOf('g', folder / 10) + "\" folded=\"yes\">\n  <title>Group "
                    + QByteArray::number(folder / 10) + "</title>\n";
            xml += "  <folder id=\"" + idOf('f', folder) + "\" folded=\"yes\">\n   <title>Folder "
                + QByteArray::number(folder) + " &amp; co</title>\n";
            for (int i = 0; i < 50 && n < bookmarks; ++i, ++n)
                appendBookmark(xml, n, "   ");
            xml += "  </folder>\n";
            ++folder;
            if (folder % 10 == 0 || n == bookmarks)
                xml += " </folder>\n";
        }
    }
    xml += "</xbel>\n";
    return xml;
}

// A folder of @p entries entries, the way long folders look: mostly
// bookmarks, a separator and a small subfolder every hundred entries.
inline void appendBigFolder(QByteArray &xml, int entries, int &n)
{
    xml += " <folder id=\"" + idOf('d', entries) + "\" folded=\"yes\">\n  <title>" + QByteArray::number(entries)
        + " entries</title>\n";
    for (int i = 0; i < entries; ++i) {
        if (i % 100 == 50) {
            xml += "  <separator/>\n";
        } else if (i % 100 == 99) {
            xml += "  <folder id=\"" + idOf('s', n) + "\" folded=\"yes\">\n   <title>Sub " + QByteArray::number(i)
                + "</title>\n";
            appendBookmark(xml, n++, "   ");
            appendBookmark(xml, n++, "   ");
            xml += "  </folder>\n";
        } else {
            appendBookmark(xml, n++, "  ");
        }
    }
    xml += " </folder>\n";
}

// The toolbar folder (/0), a folder of 1000 entries (/1) and one of 5000
// entries (/2).
inline QByteArray bigFolders()
{
    QByteArray xml = header();
    int n = 0;
    xml += " <folder id=\"" + idOf('t', 0) + "\" folded=\"no\" toolbar=\"yes\">\n  <title>Toolbar</title>\n";
    for (; n < kToolbarEntries; ++n)
        appendBookmark(xml, n, "  ");
    xml += " </folder>\n";
    appendBigFolder(xml, 1000, n);
    appendBigFolder(xml, 5000, n);
    xml += "</xbel>\n";
    return xml;
}
} // namespace OvBench

#endif
