#include "ovbookmark.h"

#include "ovbookmarks_debug_p.h"
#include "ovsiblings_p.h"
#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include <QDomDocument>
#include <QMimeData>

namespace
{
// A copy of @p source and its whole subtree, owned by @p document. Built one
// node at a time because QDom copies deep trees recursively.
QDomNode copySubtree(QDomDocument &document, const QDomNode &source)
{
    if (source.isNull())
        return QDomNode();
    const QDomNode top = document.importNode(source, false);
    QDomNode target = top;
    QDomNode current = source.firstChild();
    while (!current.isNull()) {
        const QDomNode copy = target.appendChild(document.importNode(current, false));
        if (current.hasChildNodes()) {
            target = copy;
            current = current.firstChild();
            continue;
        }
        while (current.nextSibling().isNull()) {
            current = current.parentNode();
            if (current == source)
                return top;
            target = target.parentNode();
        }
        current = current.nextSibling();
    }
    return top;
}
}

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
    QDomDocument doc(QStringLiteral("xbel"));
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    for (const OvBookmark &bookmark : *this) {
        urls.append(bookmark.url());
        root.appendChild(copySubtree(doc, bookmark.internalElement()));
    }

    mimeData->setUrls(urls);
    mimeData->setData(OvXbel::kXbelMimeType, OvXmlIo::toString(doc, 1).toUtf8());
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
        const QList<QUrl> urls = OvUrlMimeData::urlsFromMimeData(mimeData, OvUrlMimeData::DecodeOptions(), nullptr);
        for (const QUrl &url : urls)
            bookmarks.append(OvBookmark::standaloneBookmark(url.toDisplayString(), url, QString()));
        return bookmarks;
    }

    // Clipboard and drop data come from anywhere. A syntax error keeps what was
    // read before it; a refused payload must leave nothing behind.
    const OvXmlIo::ParseResult result = OvXmlIo::parse(targetDocument, payload);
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
