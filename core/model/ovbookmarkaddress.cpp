// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmark.h"

#include "ovbookmarkgroup.h"
#include "ovbookmarkindex_p.h"

#include <QList>

#include <algorithm>

namespace
{
// The marker address() returns when its walk up does not reach an "xbel" element. commonParent()
// compares against it and passes it on.
QLatin1String errorAddress()
{
    return QLatin1String("ERROR");
}
} // namespace

QString OvBookmark::address() const
{
    // Walk up instead of recursing: collections can nest deeper than the stack allows.
    QList<int> positions;
    QDomElement current = element;
    QString result;
    // Long folders are not counted through on every call when a manager
    // keeps the document's entry positions.
    OvBookmarkIndex *kept = OvBookmarkIndex::forNode(element);
    for (;;) {
        if (current.tagName() == QLatin1String("xbel")) {
            // The root's own address is the empty string, and each level below adds a slash and a
            // number.
            result = QStringLiteral("");
            break;
        }
        const QDomNode parentNode = current.parentNode();
        // Nothing above and no root met: the node is null or detached from a collection.
        if (parentNode.isNull()) {
            result = errorAddress();
            break;
        }
        const QDomElement parent = parentNode.toElement();
        positions.append(kept ? kept->position(parent, current) : OvBookmarkIndex::countPosition(parent, current));
        current = parent;
    }
    // Positions were gathered from the entry upwards, so they are read backwards: 2, then 1
    // becomes "/1/2".
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        result += QLatin1Char('/') + QString::number(*it);
    return result;
}

int OvBookmark::positionInParent() const
{
    const QDomElement parent = element.parentNode().toElement();
    if (OvBookmarkIndex *kept = OvBookmarkIndex::forNode(element))
        return kept->position(parent, element);
    return OvBookmarkIndex::countPosition(parent, element);
}

QString OvBookmark::parentAddress(const QString &address)
{
    // "/1/2" gives "/1" and "/1" gives "", the root. Without a slash the index is -1 and left()
    // returns the whole text.
    return address.left(address.lastIndexOf(QLatin1Char('/')));
}

int OvBookmark::positionInParent(const QString &address)
{
    // "/1/2" gives 2. A last part that is not a number, or an empty address, gives 0.
    return address.mid(address.lastIndexOf(QLatin1Char('/')) + 1).toInt();
}

QString OvBookmark::previousAddress(const QString &address)
{
    const auto position = static_cast<uint>(positionInParent(address));
    // The first entry has nothing before it, and subtracting from an unsigned zero would wrap
    // around.
    if (position == 0)
        return QString();
    return parentAddress(address) + QLatin1Char('/') + QString::number(position - 1);
}

QString OvBookmark::nextAddress(const QString &address)
{
    // Works on the text alone: "/1/2" gives "/1/3" whether or not such an entry exists.
    const auto position = static_cast<uint>(positionInParent(address));
    return parentAddress(address) + QLatin1Char('/') + QString::number(position + 1);
}

QString OvBookmark::commonParent(const QString &address1, const QString &address2)
{
    if (address1 == errorAddress() || address2 == errorAddress())
        return errorAddress();

    // The trailing slashes make a match end on a component boundary only.
    const QString first = address1 + QLatin1Char('/');
    const QString second = address2 + QLatin1Char('/');
    const qsizetype length = std::min(first.size(), second.size());
    qsizetype lastSlash = 0;
    for (qsizetype i = 0; i < length && first.at(i) == second.at(i); ++i) {
        if (first.at(i) == QLatin1Char('/'))
            lastSlash = i;
    }
    // The cut leaves out the last shared slash. "/1/2" and "/1/25" share "/1/2", whose last slash
    // is at index 2, giving "/1"; "/1" and "/1/2" also give "/1".
    return first.left(lastSlash);
}
