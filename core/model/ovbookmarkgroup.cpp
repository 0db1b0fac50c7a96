// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkgroup.h"

#include "ovbookmarkindex_p.h"
#include "ovdetachednodes_p.h"
#include "ovxbelconstants.h"

#include <QDomDocument>

namespace
{
bool isEntryTag(const QString &tag)
{
    return tag == OvXbel::kBookmarkTag || tag == OvXbel::kFolderTag || tag == OvXbel::kSeparatorTag;
}

// Whether @p node is @p target or one of its ancestors. Inserting such a node
// below @p target would detach a cycle from the document.
bool isSelfOrAncestor(const QDomNode &node, const QDomNode &target)
{
    if (node == target)
        return true;
    if (!node.hasChildNodes())
        return false;
    for (QDomNode current = target.parentNode(); !current.isNull(); current = current.parentNode()) {
        if (current == node)
            return true;
    }
    return false;
}
// @p entry, new with its id, has just been appended to its parent.
void entryAdded(const QDomElement &entry)
{
    if (OvBookmarkIndex *index = OvBookmarkIndex::forNode(entry)) {
        index->entriesChanged(entry.parentNode().toElement());
        index->added(entry.attribute(OvXbel::kIdAttribute), entry);
    }
}
} // namespace

OvBookmarkGroup::OvBookmarkGroup() = default;

OvBookmarkGroup::OvBookmarkGroup(const QDomElement &elem)
    : OvBookmark(elem)
{
}

bool OvBookmarkGroup::isOpen() const
{
    return element.attribute(OvXbel::kFoldedAttribute) == OvXbel::kNo;
}

OvBookmark OvBookmarkGroup::first() const
{
    return OvBookmark(nextKnownTag(element.firstChildElement(), true));
}

OvBookmark OvBookmarkGroup::previous(const OvBookmark &current) const
{
    return OvBookmark(nextKnownTag(current.internalElement().previousSiblingElement(), false));
}

OvBookmark OvBookmarkGroup::next(const OvBookmark &current) const
{
    return OvBookmark(nextKnownTag(current.internalElement().nextSiblingElement(), true));
}

int OvBookmarkGroup::indexOf(const OvBookmark &child) const
{
    int index = 0;
    for (OvBookmark entry = first(); !entry.isNull(); entry = next(entry), ++index) {
        if (entry == child)
            return index;
    }
    return -1;
}

OvBookmarkGroup OvBookmarkGroup::createNewFolder(const QString &text)
{
    if (isNull())
        return OvBookmarkGroup();
    QDomDocument doc = element.ownerDocument();
    QDomElement folder = doc.createElement(OvXbel::kFolderTag);
    OvBookmarkIds::assignFresh(folder);
    QDomElement title = doc.createElement(OvXbel::kTitleTag);
    folder.appendChild(title);
    title.appendChild(doc.createTextNode(text));
    element.appendChild(folder);
    entryAdded(folder);
    return OvBookmarkGroup(folder);
}

OvBookmark OvBookmarkGroup::createNewSeparator()
{
    if (isNull())
        return OvBookmark();
    QDomDocument doc = element.ownerDocument();
    QDomElement separator = doc.createElement(OvXbel::kSeparatorTag);
    element.appendChild(separator);
    if (OvBookmarkIndex *index = OvBookmarkIndex::forNode(element))
        index->entriesChanged(element);
    return OvBookmark(separator);
}

OvBookmark OvBookmarkGroup::addBookmark(const OvBookmark &bm)
{
    const QDomElement node = bm.internalElement();
    if (isNull() || isSelfOrAncestor(node, element))
        return bm;
    const QDomElement oldParent = node.parentNode().toElement();
    OvBookmarkIndex *index = OvBookmarkIndex::forNode(element);
    if (index)
        index->collectIds();
    element.appendChild(node);
    if (index) {
        if (!oldParent.isNull())
            index->entriesChanged(oldParent);
        index->entriesChanged(element);
    }
    // A moved entry keeps its id, a copy gets a new one.
    OvBookmarkIds::claimForInsert(node);
    return bm;
}

OvBookmark OvBookmarkGroup::addBookmark(const QString &text, const QUrl &url, const QString &icon)
{
    if (isNull())
        return OvBookmark();
    QDomDocument doc = element.ownerDocument();
    QDomElement node = doc.createElement(OvXbel::kBookmarkTag);
    node.setAttribute(OvXbel::kHrefAttribute, url.toString(QUrl::FullyEncoded));
    QDomElement title = doc.createElement(OvXbel::kTitleTag);
    node.appendChild(title);
    title.appendChild(doc.createTextNode(text));

    // Completed before it goes into the tree: finding the owner document of a
    // detached node is immediate, deep inside a tree it walks every level.
    OvBookmark bm(node);
    bm.setIcon(icon);
    OvBookmarkIds::assignFresh(node);
    element.appendChild(node);
    entryAdded(node);
    return bm;
}

bool OvBookmarkGroup::moveBookmark(const OvBookmark &item, const OvBookmark &after)
{
    const QDomElement node = item.internalElement();
    if (isNull() || node.isNull() || isSelfOrAncestor(node, element))
        return false;

    const QDomElement oldParent = node.parentNode().toElement();
    QDomNode placed;
    if (!after.isNull()) {
        // Fails (null result) when after is not a child of this folder.
        placed = element.insertAfter(node, after.internalElement());
    } else {
        // The first entry is searched from the first child element, so a
        // leading comment or text node does not hide it.
        const QDomElement firstEntry = nextKnownTag(element.firstChildElement(), true);
        if (firstEntry.isNull())
            placed = element.appendChild(node);
        else if (firstEntry == node)
            return true;
        else
            placed = element.insertBefore(node, firstEntry);
    }
    if (placed.isNull())
        return false;
    if (OvBookmarkIndex *index = OvBookmarkIndex::forNode(element)) {
        if (!oldParent.isNull() && oldParent != element)
            index->entriesChanged(oldParent);
        index->entriesChanged(element);
    }
    OvBookmarkIds::markModified(node);
    return true;
}

void OvBookmarkGroup::deleteBookmark(const OvBookmark &bm)
{
    if (isNull())
        return;
    const QDomNode removed = element.removeChild(bm.internalElement());
    if (OvBookmarkIndex *index = removed.isNull() ? nullptr : OvBookmarkIndex::forNode(element))
        index->entriesChanged(element);
    // Handles to it may outlive this document, for instance across a reload.
    OvDetachedNodes::adopt(removed);
}

bool OvBookmarkGroup::isToolbarGroup() const
{
    return element.attribute(OvXbel::kToolbarAttribute) == OvXbel::kYes;
}

QDomElement OvBookmarkGroup::findToolbar() const
{
    // Depth-first pre-order through "folder" elements, climbing by parent
    // links instead of recursing so that deep nesting cannot exhaust the stack.
    const QString folderTag = OvXbel::kFolderTag;
    QDomElement current = element;
    for (;;) {
        if (OvBookmarkGroup(current).isToolbarGroup())
            return current;
        QDomElement next = current.firstChildElement(folderTag);
        while (next.isNull()) {
            if (current == element)
                return QDomElement();
            next = current.nextSiblingElement(folderTag);
            if (next.isNull())
                current = current.parentNode().toElement();
        }
        current = next;
    }
}

QList<QUrl> OvBookmarkGroup::groupUrlList() const
{
    QList<QUrl> urls;
    for (OvBookmark entry = first(); !entry.isNull(); entry = next(entry)) {
        if (!entry.isSeparator() && !entry.isGroup())
            urls.append(entry.url());
    }
    return urls;
}

QDomElement OvBookmarkGroup::nextKnownTag(const QDomElement &start, bool goNext) const
{
    for (QDomElement current = start; !current.isNull();
         current = goNext ? current.nextSiblingElement() : current.previousSiblingElement()) {
        if (isEntryTag(current.tagName()))
            return current;
    }
    return QDomElement();
}
