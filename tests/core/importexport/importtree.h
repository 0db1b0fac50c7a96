// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef IMPORTTREE_H
#define IMPORTTREE_H

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

// A folder's entries as text, one line each, with every property an import
// and an export carry, so that trees compare as strings in a table:
//   + Folder [added=..., toolbar, folded, desc=...]
//   - Title <href> [added=..., modified=..., visited=..., icon=..., keyword=..., tags=..., icondata=...]
//   ---
namespace ImportTree
{
// Turns the DOM tree below a bookmark folder into text, so that one string comparison covers a
// whole tree. dump() walks the elements depth first and builds each line from an entry's
// attributes and child elements. For what sits under info it asks metaData(), which returns the
// first metadata block with the given owner, or a null element. Null elements give empty texts and
// attributes, so a missing block drops out of the line without a check of its own.
inline QDomElement metaData(const QDomElement &entry, const QString &owner)
{
    const QDomElement info = entry.firstChildElement(QStringLiteral("info"));
    for (QDomElement block = info.firstChildElement(QStringLiteral("metadata")); !block.isNull();
         block = block.nextSiblingElement(QStringLiteral("metadata"))) {
        if (block.attribute(QStringLiteral("owner")) == owner)
            return block;
    }
    return QDomElement();
}

inline QString dump(const QDomElement &folder)
{
    QStringList lines;
    struct Level {
        QDomElement next;
        int depth;
    };
    // An explicit stack keeps the call depth constant however deep the folders nest. Each level
    // holds the next sibling to visit; an empty folder's level starts out null and is popped on
    // the next turn.
    QList<Level> stack{{folder.firstChildElement(), 0}};
    while (!stack.isEmpty()) {
        Level &level = stack.last();
        const QDomElement entry = level.next;
        if (entry.isNull()) {
            stack.removeLast();
            continue;
        }
        // Advance first: the branches below that continue early would otherwise meet the same
        // entry forever. The append at the end may also move the list's storage, so the level
        // reference must not be used after it; that is why the depth is copied out.
        level.next = entry.nextSiblingElement();
        const int depth = level.depth;
        const QString tag = entry.tagName();
        const QString indent(2 * depth, QLatin1Char(' '));
        if (tag == QLatin1String("separator")) {
            lines << indent + QStringLiteral("---");
            continue;
        }
        // A folder's own title, desc and info elements are its children too, and are passed over
        // here without being entered.
        if (tag != QLatin1String("folder") && tag != QLatin1String("bookmark"))
            continue;
        QString line = indent + (tag == QLatin1String("folder") ? QStringLiteral("+ ") : QStringLiteral("- "))
            + entry.firstChildElement(QStringLiteral("title")).text();
        if (tag == QLatin1String("bookmark"))
            line += QStringLiteral(" <") + entry.attribute(QStringLiteral("href")) + QLatin1Char('>');
        QStringList properties;
        for (const char *date : {"added", "modified", "visited"}) {
            if (entry.hasAttribute(QLatin1String(date)))
                properties << QLatin1String(date) + QLatin1Char('=') + entry.attribute(QLatin1String(date));
        }
        if (entry.attribute(QStringLiteral("toolbar")) == QLatin1String("yes"))
            properties << QStringLiteral("toolbar");
        // Only an explicit "no" counts as open, so a folder without the attribute prints as
        // folded.
        if (tag == QLatin1String("folder") && entry.attribute(QStringLiteral("folded")) != QLatin1String("no"))
            properties << QStringLiteral("folded");
        const QString desc = entry.firstChildElement(QStringLiteral("desc")).text();
        if (!desc.isEmpty())
            properties << QStringLiteral("desc=") + desc;
        const QString icon = metaData(entry, QStringLiteral("http://freedesktop.org"))
                                 .firstChildElement(QStringLiteral("bookmark:icon"))
                                 .attribute(QStringLiteral("href"));
        if (!icon.isEmpty())
            properties << QStringLiteral("icon=") + icon;
        const QDomElement own = metaData(entry, QStringLiteral("http://www.ovra.org"));
        for (const char *item : {"keyword", "tags", "icon_data"}) {
            const QString value = own.firstChildElement(QLatin1String(item)).text();
            if (!value.isEmpty())
                properties << QLatin1String(item) + QLatin1Char('=') + value;
        }
        if (!properties.isEmpty())
            line += QStringLiteral(" [") + properties.join(QStringLiteral(", ")) + QLatin1Char(']');
        lines << line;
        if (tag == QLatin1String("folder"))
            stack.append({entry.firstChildElement(), depth + 1});
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace ImportTree

#endif
