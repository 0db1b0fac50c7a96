// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef MODELTESTUTIL_H
#define MODELTESTUTIL_H

#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include <QDomDocument>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Small helpers shared by the document model tests.
namespace ModelTest
{
// Fixtures name the owner URIs as {ov} (the product), {fd} (desktop bookmark
// icons) and {mime} (shared MIME-info) so they stay readable.
inline QString withOwners(const QString &xml)
{
    QString text = xml;
    text.replace(QLatin1String("{ov}"), OvXbel::kProductOwnerUri);
    text.replace(QLatin1String("{fd}"), OvXbel::kDesktopBookmarkOwnerUri);
    text.replace(QLatin1String("{mime}"), OvXbel::kMimeNamespaceUri);
    return text;
}

// Parses @p xml like the library does (no namespace processing, whitespace-only
// text dropped). An unparsable fixture yields a null document element.
inline QDomDocument parse(const QString &xml)
{
    QDomDocument doc;
    if (!doc.setContent(withOwners(xml)))
        return QDomDocument();
    return doc;
}

// The first child element of an "xbel" root that wraps @p xml.
inline QDomElement wrapped(QDomDocument &doc, const QString &xml)
{
    doc = parse(QLatin1String("<xbel>") + xml + QLatin1String("</xbel>"));
    return doc.documentElement().firstChildElement();
}

// The node as QDom writes it without indentation (comments still end a line),
// its attributes in the order the library writes them.
inline QString compact(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    stream.flush();
    return OvXmlIo::inWrittenOrder(text);
}

// @p xml without the ids and edit times the library stamps on entries, for
// comparing the shape of what an edit made.
inline QString withoutStamps(QString xml)
{
    static const QRegularExpression stamps(QStringLiteral(" (id|modified)=\"[^\"]*\""));
    return xml.remove(stamps);
}

// An outline of @p node for comparing tree shapes: an element is its "id"
// (or its tag), followed by its children in parentheses; a comment is "#c",
// text is "#t", a processing instruction "#pi". Example: "xbel(f(title a #c b) s)".
inline QString shape(const QDomNode &node)
{
    if (node.isComment())
        return QStringLiteral("#c");
    if (node.isText())
        return QStringLiteral("#t");
    if (node.isProcessingInstruction())
        return QStringLiteral("#pi");
    const QDomElement element = node.toElement();
    QString text
        = element.hasAttribute(QStringLiteral("id")) ? element.attribute(QStringLiteral("id")) : element.tagName();
    if (node.hasChildNodes()) {
        QStringList children;
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            children.append(shape(child));
        text += QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return text;
}

// An element @p tag with a "title" holding @p title.
inline QDomElement titled(QDomDocument &doc, const QString &tag, const QString &title)
{
    QDomElement element = doc.createElement(tag);
    QDomElement titleElement = doc.createElement(QStringLiteral("title"));
    titleElement.appendChild(doc.createTextNode(title));
    element.appendChild(titleElement);
    return element;
}

// A chain of @p depth folders, each titled with its level and nested in the
// one before, appended to @p top. Built bottom-up with plain DOM calls: QDom
// looks up the document through all levels above a node on every change, so
// growing a chain from the top costs depth squared. @p decorate(folder, level)
// runs on each folder (deepest first) before the next level goes into it.
// Returns the deepest folder.
template<typename Decorate>
QDomElement deepChain(QDomDocument &doc, QDomElement top, int depth, Decorate decorate)
{
    QDomElement deepest;
    QDomElement below;
    for (int level = depth - 1; level >= 0; --level) {
        QDomElement folder = titled(doc, QStringLiteral("folder"), QString::number(level));
        decorate(folder, level);
        if (below.isNull())
            deepest = folder;
        else
            folder.appendChild(below);
        below = folder;
    }
    top.appendChild(below);
    return deepest;
}

// The first element in document order whose "id" attribute is @p id.
inline QDomElement byId(const QDomNode &top, const QString &id)
{
    QList<QDomElement> pending;
    pending.append(top.isDocument() ? top.toDocument().documentElement() : top.toElement());
    while (!pending.isEmpty()) {
        const QDomElement e = pending.takeFirst();
        if (e.isNull())
            continue;
        if (e.attribute(QStringLiteral("id")) == id)
            return e;
        QList<QDomElement> children;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            children.append(c);
        pending = children + pending;
    }
    return QDomElement();
}
} // namespace ModelTest

#endif
