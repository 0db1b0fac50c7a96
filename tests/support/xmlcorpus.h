// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_XMLCORPUS_H
#define OVTEST_XMLCORPUS_H

// XML inputs and references shared by the XML tests, the benchmark and the
// fuzz target. Needs QtCore, QtXml and the XML reader and writer.

#include "ovxmlio_p.h"

#include <algorithm>

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextStream>

namespace OvTest
{
// A collection of the kind users keep: @p bookmarks bookmarks, @p perFolder
// to a folder, each with a title and a metadata block holding an icon and a
// MIME type. Titles carry non-ASCII text and escaped ampersands, addresses
// escaped query separators.
inline QByteArray realisticXbel(int bookmarks, int perFolder)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n"
                     "<xbel xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\""
                     " xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">\n";
    for (int i = 0; i < bookmarks; ++i) {
        if (i % perFolder == 0) {
            if (i)
                xml += " </folder>\n";
            xml += " <folder folded=\"yes\">\n  <title>Folder " + QByteArray::number(i / perFolder)
                + " &amp; co</title>\n";
        }
        xml += "  <bookmark href=\"https://example.org/articles/" + QByteArray::number(i)
            + "?ref=menu&amp;lang=en\">\n"
              "   <title>Article "
            + QByteArray::number(i)
            + " \xE2\x80\x93 caf\xC3\xA9 notes</title>\n"
              "   <info>\n    <metadata owner=\"http://freedesktop.org\">\n"
              "     <bookmark:icon name=\"text-html\"/>\n"
              "     <mime:mime-type type=\"text/html\"/>\n"
              "    </metadata>\n   </info>\n  </bookmark>\n";
    }
    if (bookmarks)
        xml += " </folder>\n";
    xml += "</xbel>\n";
    return xml;
}

// What QDom itself writes for a node, its attributes in the writer's order:
// the reference for the writer under test.
inline QString qdomText(const QDomNode &node, int indent)
{
    if (node.isDocument())
        return OvXmlIo::inWrittenOrder(node.toDocument().toString(indent));
    QString text;
    QTextStream stream(&text);
    node.save(stream, indent);
    stream.flush();
    return OvXmlIo::inWrittenOrder(text);
}

// Element levels below @p top, as the depth limit counts them (elements
// inside entity references included).
inline int elementDepth(const QDomNode &top)
{
    return OvXmlIo::elementLevels(top);
}
} // namespace OvTest

#endif
