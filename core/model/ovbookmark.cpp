// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmark.h"

#include "ovbookmarkgroup.h"
#include "ovbookmarkindex_p.h"
#include "ovdetachednodes_p.h"
#include "ovsiblings_p.h"
#include "ovxbelconstants.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDomDocument>
#include <QMimeDatabase>

#include <limits>

namespace
{
// The first child of @p node named @p name; with @p create, a new element of
// that name is appended when there is none.
QDomNode findOrCreateChild(const QDomNode &node, const QString &name, bool create)
{
    // A null node passes through as a null result, so lookups can be chained and checked once at
    // the end.
    if (node.isNull())
        return QDomNode();
    QDomNode child = node.namedItem(name);
    if (child.isNull() && create) {
        // Keep the document handle until the new element has its parent.
        QDomDocument doc = node.ownerDocument();
        QDomElement created = doc.createElement(name);
        // appendChild() is not const. The copy is another handle on the same node, so the new
        // element still lands in the tree that node belongs to.
        QDomNode parent = node;
        parent.appendChild(created);
        return created;
    }
    return child;
}

// Writes @p text into the first text node of the child @p name, creating the
// child and its text node when missing. A child whose first node is not text
// is left alone.
void setChildText(const QDomElement &element, const QString &name, const QString &text)
{
    if (element.isNull())
        return;
    QDomNode child = findOrCreateChild(element, name, true);
    // An element such as an empty title has no child at all, and setData() further down needs a
    // text node to write to.
    if (!child.hasChildNodes()) {
        QDomDocument doc = child.ownerDocument();
        child.appendChild(doc.createTextNode(QString()));
    }
    QDomText textNode = child.firstChild().toText();
    // Equal text returns before the entry is marked, so storing the same title or description
    // again does not count as an edit.
    if (textNode.isNull() || textNode.data() == text)
        return;
    textNode.setData(text);
    OvBookmarkIds::markModified(element);
}

// The text of the child @p name, line feeds read as spaces.
QString childText(const QDomElement &element, const QString &name)
{
    // Each call in this chain accepts a null handle, so a missing child reads as an empty string.
    // With several children of the same name the first one is used.
    QString text = element.namedItem(name).toElement().text();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
} // namespace

OvBookmark::OvBookmark() = default;

OvBookmark::OvBookmark(const QDomElement &elem)
    : element(elem)
{
}

// The root counts as a group as well as any folder. A null bookmark has an empty tag name and
// matches neither.
bool OvBookmark::isGroup() const
{
    const QString tag = element.tagName();
    return tag == OvXbel::kFolderTag || tag == OvXbel::kXbelTag;
}

bool OvBookmark::isSeparator() const
{
    return element.tagName() == OvXbel::kSeparatorTag;
}

bool OvBookmark::isNull() const
{
    return element.isNull();
}

bool OvBookmark::hasParent() const
{
    // The parent of the root is the document, not an element, so the root reports no parent, just
    // as a detached node does.
    return element.parentNode().isElement();
}

QString OvBookmark::fullText() const
{
    if (isSeparator())
        return QCoreApplication::translate("OvBookmark", "--- separator ---", "Bookmark separator");
    return childText(element, OvXbel::kTitleTag);
}

QString OvBookmark::text() const
{
    return OvStringHandler::csqueeze(fullText(), 40);
}

void OvBookmark::setFullText(const QString &fullText)
{
    setChildText(element, OvXbel::kTitleTag, fullText);
}

QUrl OvBookmark::url() const
{
    return QUrl(element.attribute(OvXbel::kHrefAttribute), QUrl::TolerantMode);
}

void OvBookmark::setUrl(const QUrl &url)
{
    // The comparison is between texts, not QUrl values: another spelling of the same address marks
    // the entry as modified.
    const QString text = url.toString();
    if (element.attribute(OvXbel::kHrefAttribute) != text)
        OvBookmarkIds::markModified(element);
    element.setAttribute(OvXbel::kHrefAttribute, text);
}

QString OvBookmark::id() const
{
    return element.attribute(OvXbel::kIdAttribute);
}

QString OvBookmark::icon() const
{
    // Reading passes false so that asking for an icon adds no metadata block. The name in the
    // block wins; the older attribute is consulted only when that name is empty.
    const QDomNode block = metaData(OvXbel::kDesktopBookmarkOwnerUri, false);
    QString name = block.namedItem(OvXbel::kIconTag).toElement().attribute(OvXbel::kIconNameAttribute);
    if (name.isEmpty())
        name = element.attribute(OvXbel::kLegacyIconAttribute);

    if (!name.isEmpty()) {
        // Names older files used, mapped to current icon-theme names.
        if (name == QLatin1String("bookmark_folder"))
            return QStringLiteral("folder-bookmarks");
        if (name == QLatin1String("www"))
            return QStringLiteral("internet-web-browser");
        return name;
    }

    // Folders and separators get their fixed icons before the MIME lookup, which is left for
    // bookmarks.
    if (isGroup())
        return QStringLiteral("folder-bookmarks");
    if (isSeparator())
        return QStringLiteral("edit-clear");

    const QMimeDatabase db;
    const QString storedType = mimeType();
    // A stored type replaces the guess from the URL altogether. If the database does not know its
    // name, the result is an empty string; the URL is not tried afterwards.
    const QMimeType type = storedType.isEmpty() ? db.mimeTypeForUrl(url()) : db.mimeTypeForName(storedType);
    return type.isValid() ? type.iconName() : QString();
}

void OvBookmark::setIcon(const QString &icon)
{
    // The old name is read before anything is written, from the icon element if there is one and
    // otherwise from the older attribute, so that only a real change marks the entry.
    QDomNode stored = metaData(OvXbel::kDesktopBookmarkOwnerUri, false);
    const QDomNode storedIcon = stored.namedItem(OvXbel::kIconTag);
    const QString storedName = storedIcon.isNull() ? element.attribute(OvXbel::kLegacyIconAttribute)
                                                   : storedIcon.toElement().attribute(OvXbel::kIconNameAttribute);
    if (storedName != icon)
        OvBookmarkIds::markModified(element);
    if (icon.isEmpty()) {
        // No empty icon element: it says nothing, and other readers choke on its prefix.
        if (!storedIcon.isNull())
            stored.removeChild(storedIcon);
        element.removeAttribute(OvXbel::kLegacyIconAttribute);
        return;
    }
    // The block is created only here, past the empty case, so clearing an icon never leaves a new
    // block behind.
    const QDomNode block = metaData(OvXbel::kDesktopBookmarkOwnerUri, true);
    QDomElement iconElement = findOrCreateChild(block, OvXbel::kIconTag, true).toElement();
    if (iconElement.isNull())
        return;
    iconElement.setAttribute(OvXbel::kIconNameAttribute, icon);

    // The name now lives in the metadata block; an attribute left in place would be a second copy
    // that no longer matches it.
    const QString legacy = OvXbel::kLegacyIconAttribute;
    if (!element.attribute(legacy).isEmpty())
        element.removeAttribute(legacy);
}

QString OvBookmark::description() const
{
    if (isSeparator())
        return QString();
    return childText(element, OvXbel::kDescTag);
}

void OvBookmark::setDescription(const QString &description)
{
    setChildText(element, OvXbel::kDescTag, description);
}

QString OvBookmark::mimeType() const
{
    const QDomNode block = metaData(OvXbel::kMimeNamespaceUri, false);
    // A missing block, element or attribute all read as an empty string, which icon() takes as the
    // sign to guess the type from the URL.
    return block.namedItem(OvXbel::kMimeTypeTag).toElement().attribute(OvXbel::kMimeTypeAttribute);
}

void OvBookmark::setMimeType(const QString &mimeType)
{
    const QDomNode block = metaData(OvXbel::kMimeNamespaceUri, true);
    QDomElement typeElement = findOrCreateChild(block, OvXbel::kMimeTypeTag, true).toElement();
    if (!typeElement.isNull())
        typeElement.setAttribute(OvXbel::kMimeTypeAttribute, mimeType);
}

bool OvBookmark::showInToolbar() const
{
    // Older files keep the flag as an attribute; move it into the metadata.
    if (element.hasAttribute(OvXbel::kShowInToolbarKey)) {
        // This method is const, but the copied handle writes to the same node, so the first read
        // of an old entry changes the document. The attribute goes away here, and later calls skip
        // this branch. A value other than kYes is stored as kNo.
        QDomElement writable = element;
        const bool show = writable.attribute(OvXbel::kShowInToolbarKey) == OvXbel::kYes;
        writable.removeAttribute(OvXbel::kShowInToolbarKey);
        OvBookmark(writable).setShowInToolbar(show);
    }
    return metaDataItem(OvXbel::kShowInToolbarKey) == OvXbel::kYes;
}

void OvBookmark::setShowInToolbar(bool show)
{
    setMetaDataItem(OvXbel::kShowInToolbarKey, show ? OvXbel::kYes : OvXbel::kNo, AlwaysOverwrite);
}

OvBookmarkGroup OvBookmark::parentGroup() const
{
    // For the root, whose parent is the document, toElement() gives a null element and so a null
    // group.
    return OvBookmarkGroup(element.parentNode().toElement());
}

OvBookmarkGroup OvBookmark::toGroup() const
{
    return OvBookmarkGroup(element);
}

QDomElement OvBookmark::internalElement() const
{
    return element;
}

void OvBookmark::updateAccessMetadata()
{
    const auto now = static_cast<quint32>(QDateTime::currentDateTimeUtc().toSecsSinceEpoch());
    // One reading of the clock serves both items, so after a first visit the added and visited
    // times are equal.
    const QString timeText = QString::number(now);
    // KeepExisting writes only while the item is empty, so later visits leave the first time
    // alone.
    setMetaDataItem(OvXbel::kTimeAddedKey, timeText, KeepExisting);
    setMetaDataItem(OvXbel::kTimeVisitedKey, timeText, AlwaysOverwrite);

    // A missing or unreadable count fails the conversion and starts again at 1: "" gives 1, "4"
    // gives 5.
    bool ok = false;
    const int count = metaDataItem(OvXbel::kVisitCountKey).toInt(&ok);
    int newCount = 1;
    if (ok) {
        // A count at the top of the range stays there rather than wrapping negative.
        newCount = count < std::numeric_limits<int>::max() ? count + 1 : count;
    }
    setMetaDataItem(OvXbel::kVisitCountKey, QString::number(newCount), AlwaysOverwrite);
}

QDomDocument OvDetachedNodes::document()
{
    // Never destroyed, so that no detached node outlives it, not even at exit.
    static const QDomDocument *const detached = new QDomDocument(OvXbel::kXbelTag);
    // Copies of a QDomDocument share their content, so each caller works on the same document.
    return *detached;
}

void OvDetachedNodes::adopt(const QDomNode &node)
{
    // Only a node without a parent may be adopted; appending one that is still in a tree would
    // pull it out of there. Null arrives from deleteBookmark() when the bookmark was not a child
    // of that folder.
    if (node.isNull() || !node.parentNode().isNull())
        return;
    // A node taken out of a parent points at the document of that parent.
    QDomElement holder = document().createElement(OvXbel::kXbelTag);
    // Passing through the holder changes the owner document and leaves the node parentless again.
    // The holder ends up empty and is never attached to the document, so adopted nodes do not pile
    // up in it.
    holder.appendChild(node);
    holder.removeChild(node);
}

OvBookmark OvBookmark::standaloneBookmark(const QString &text, const QUrl &url, const QString &icon)
{
    // A temporary root lets addBookmark() build the entry in the usual way, with its href, title,
    // icon and id.
    OvBookmarkGroup group(OvDetachedNodes::document().createElement(OvXbel::kXbelTag));
    const OvBookmark bookmark = group.addBookmark(text, url, icon);
    // A parentless element that keeps its own children, ready for a folder's
    // addBookmark().
    group.deleteBookmark(bookmark);
    return bookmark;
}

bool OvBookmark::operator==(const OvBookmark &rhs) const
{
    return element == rhs.element;
}

// Finds the metadata block of one owner inside the info element. With create, both levels are made
// as needed; without it, a null node is returned when either is missing.
QDomNode OvBookmark::metaData(const QString &owner, bool create) const
{
    QDomNode info = findOrCreateChild(element, OvXbel::kInfoTag, create);
    if (info.isNull())
        return QDomNode();

    const bool productOwner = owner == OvXbel::kProductOwnerUri;
    const QString ownerAttribute = OvXbel::kOwnerAttribute;
    QDomElement candidate;
    for (QDomNode node = info.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        QDomElement block = node.toElement();
        if (block.tagName() != OvXbel::kMetadataTag)
            continue;
        const QString blockOwner = block.attribute(ownerAttribute);
        // An exact owner returns at once, even if a block without owner came before it. Such a
        // block is only remembered, and the last one found is used if the loop ends without a
        // match.
        if (blockOwner == owner)
            return block;
        if (blockOwner.isEmpty() && productOwner)
            candidate = block;
    }

    if (!candidate.isNull()) {
        // An owner-less block from an older file belongs to the product.
        candidate.setAttribute(ownerAttribute, OvXbel::kProductOwnerUri);
        return candidate;
    }
    if (create) {
        QDomDocument doc = info.ownerDocument();
        QDomElement block = doc.createElement(OvXbel::kMetadataTag);
        info.appendChild(block);
        block.setAttribute(ownerAttribute, owner);
        return block;
    }
    return QDomNode();
}

QString OvBookmark::metaDataItem(const QString &key) const
{
    // Without a block the loop below has nothing to visit, so a missing block and a missing item
    // both give an empty string.
    const QDomNode block = metaData(OvXbel::kProductOwnerUri, false);
    for (QDomElement item = block.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        if (item.tagName() == key)
            return item.text();
    }
    return QString();
}

void OvBookmark::setMetaDataItem(const QString &key, const QString &value, MetaDataOverwriteMode mode)
{
    const QDomNode block = metaData(OvXbel::kProductOwnerUri, true);
    QDomNode item = findOrCreateChild(block, key, true);
    // Block and item are created on demand, so this is null only when the bookmark itself is null.
    if (item.isNull())
        return;
    if (!item.hasChildNodes()) {
        QDomDocument doc = item.ownerDocument();
        item.appendChild(doc.createTextNode(QString()));
    }
    QDomText textNode = item.firstChild().toText();
    // With KeepExisting an item that is present but empty still counts as unset and is filled.
    if (mode == AlwaysOverwrite || textNode.data().isEmpty()) {
        // Keywords and tags are the user's; visit records are not edits.
        if ((key == OvXbel::kKeywordKey || key == OvXbel::kTagsKey) && textNode.data() != value)
            OvBookmarkIds::markModified(element);
        // Written after the comparison above, which needs the old text to tell whether the value
        // changes.
        textNode.setData(value);
    }
}
