// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmark.h"

#include "ovbookmarks_debug_p.h"
#include "ovsiblings_p.h"
#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include <QDomDocument>
#include <QMimeData>

namespace
{
// The most bookmarks made from one URL list. A drop of a million URLs would
// otherwise take gigabytes (QDom spends about 9 KB on each); no one files more
// than this many at once.
constexpr qsizetype kMaxUrlBookmarks = 1000;

// A childless copy of @p node made by @p document itself: QDom's own cloning
// looks up the source's document through all levels above it for every node.
QDomNode shallowCopy(QDomDocument &document, const QDomNode &node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement source = node.toElement();
        QDomElement copy = document.createElement(source.tagName());
        const QDomNamedNodeMap attributes = source.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            copy.setAttribute(attribute.name(), attribute.value());
        }
        return copy;
    }
    case QDomNode::TextNode:
        return document.createTextNode(node.nodeValue());
    case QDomNode::CDATASectionNode:
        return document.createCDATASection(node.nodeValue());
    case QDomNode::CommentNode:
        return document.createComment(node.nodeValue());
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        return document.createProcessingInstruction(instruction.target(), instruction.data());
    }
    case QDomNode::EntityReferenceNode:
        return document.createEntityReference(node.nodeName());
    default:
        return document.importNode(node, false);
    }
}

// A copy of @p source and its whole subtree, owned by @p document. Built
// without recursion, and each copy goes into its parent only once complete:
// the parent is then still detached, and QDom finds a detached node's
// document at once instead of walking up through every level.
QDomNode copySubtree(QDomDocument &document, const QDomNode &source)
{
    if (source.isNull())
        return QDomNode();
    struct Level {
        QDomNode copy;
        QDomNode nextSource; // the next child of the source still to copy
    };
    QList<Level> stack;
    stack.append({shallowCopy(document, source), source.firstChild()});
    for (;;) {
        Level &level = stack.last();
        if (!level.nextSource.isNull()) {
            const QDomNode child = level.nextSource;
            level.nextSource = child.nextSibling();
            stack.append({shallowCopy(document, child), child.firstChild()});
            continue;
        }
        const QDomNode done = stack.takeLast().copy;
        if (stack.isEmpty())
            return done;
        stack.last().copy.appendChild(done);
    }
}
} // namespace

void OvBookmark::populateMimeData(QMimeData *mimeData) const
{
    List list;
    list.append(*this);
    list.populateMimeData(mimeData);
}

OvBookmark::List::List() = default;

void OvBookmark::List::populateMimeData(QMimeData *mimeData) const
{
    if (!mimeData)
        return;

    QList<QUrl> urls;
    urls.reserve(size());
    QDomDocument doc(OvXbel::kXbelTag);
    QDomElement root = doc.createElement(OvXbel::kXbelTag);
    doc.appendChild(root);
    for (const OvBookmark &bookmark : *this) {
        urls.append(bookmark.url());
        root.appendChild(copySubtree(doc, bookmark.internalElement()));
    }

    mimeData->setUrls(urls);
    // Capped like the file: a payload no reader here would accept is not offered.
    QByteArray payload;
    const OvXmlIo::WriteResult written
        = OvXmlIo::write(doc, OvXmlIo::WriteOptions(), [&payload](const char *data, qsizetype size) {
              payload.append(data, size);
              return true;
          });
    if (written.status != OvXmlIo::WriteResult::Ok) {
        qCWarning(OVBOOKMARKS_LOG) << "Not putting the bookmarks on the clipboard as XBEL:" << written.errorMessage;
        return;
    }
    mimeData->setData(OvXbel::kXbelMimeType, payload);
}

bool OvBookmark::List::canDecode(const QMimeData *mimeData)
{
    return mimeData && (mimeData->hasFormat(OvXbel::kXbelMimeType) || mimeData->hasUrls());
}

QStringList OvBookmark::List::mimeDataTypes()
{
    QStringList types{OvXbel::kXbelMimeType};
    types += OvUrlMimeData::mimeDataTypes();
    return types;
}

OvBookmark::List OvBookmark::List::fromMimeData(const QMimeData *mimeData, QDomDocument &targetDocument)
{
    List bookmarks;
    if (!mimeData)
        return bookmarks;

    const QByteArray payload = mimeData->data(OvXbel::kXbelMimeType);
    if (payload.isEmpty()) {
        qsizetype omitted = 0;
        const QList<QUrl> urls = OvUrlMimeData::urlsFromMimeData(mimeData, OvUrlMimeData::DecodeOptions(), nullptr,
                                                                 kMaxUrlBookmarks, &omitted);
        if (omitted > 0)
            qCWarning(OVBOOKMARKS_LOG) << "Taking the first" << urls.size() << "URLs of the bookmark data, dropping"
                                       << omitted << "more";
        // Detached nodes of one shared document, not a document each.
        bookmarks.reserve(urls.size());
        for (const QUrl &url : urls)
            bookmarks.append(OvBookmark::standaloneBookmark(url.toDisplayString(), url, QString()));
        return bookmarks;
    }

    // Clipboard and drop data come from anywhere. A syntax error keeps what was
    // read before it; a refused payload must leave nothing behind.
    const OvXmlIo::ParseResult result = OvXmlIo::parse(targetDocument, payload);
    if (result.invalidUtf8Offset >= 0)
        qCWarning(OVBOOKMARKS_LOG) << "Bookmark data is not valid UTF-8 from byte offset" << result.invalidUtf8Offset
                                   << "on, reading" << result.invalidUtf8Sequences << "invalid sequences as U+FFFD";
    if (result.status != OvXmlIo::ParseResult::Ok && result.status != OvXmlIo::ParseResult::SyntaxError) {
        qCWarning(OVBOOKMARKS_LOG) << "Refusing bookmark data:" << result.errorMessage;
        targetDocument = QDomDocument();
        return bookmarks;
    }

    const QDomElement root = targetDocument.documentElement();
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling())
        bookmarks.append(OvBookmark(node.toElement()));
    return bookmarks;
}
