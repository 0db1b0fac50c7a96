// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARK_H
#define OVBOOKMARK_H

#include "ovbookmarks_export.h"

#include <QDomElement>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

class OvBookmarkGroup;
class QMimeData;

/// One node of an XBEL collection: a bookmark, a folder, a separator or the
/// root. A handle on the DOM element: copies share the node, every property is
/// read from and written to the document at once.
class OVBOOKMARKS_EXPORT OvBookmark
{
public:
    enum MetaDataOverwriteMode {
        AlwaysOverwrite,
        KeepExisting,
    };

    /// A list of bookmarks that travels through QMimeData.
    class OVBOOKMARKS_EXPORT List : public QList<OvBookmark>
    {
    public:
        List();

        /// Writes the URL list and the "application/x-xbel" payload into @p mimeData.
        void populateMimeData(QMimeData *mimeData) const;

        /// Whether @p mimeData carries bookmarks (an XBEL payload or URLs).
        static bool canDecode(const QMimeData *mimeData);
        /// The MIME types bookmarks travel under, the XBEL type first.
        static QStringList mimeDataTypes();
        /// The bookmarks @p mimeData carries. Those of an XBEL payload are nodes
        /// of @p targetDocument, whose content is replaced; a payload the XML
        /// layer refuses (too large, too deep, too many attributes, entity
        /// declarations) is logged and leaves @p targetDocument null. Those
        /// made from plain URLs are detached nodes, as standaloneBookmark()
        /// makes them; at most the first 1,000 URLs are taken, the number of
        /// the others is logged.
        static List fromMimeData(const QMimeData *mimeData, QDomDocument &targetDocument);
    };

    /// A null bookmark.
    OvBookmark();
    /// Wraps @p elem; its tag is not checked.
    OvBookmark(const QDomElement &elem);

    bool isGroup() const;
    bool isSeparator() const;
    bool isNull() const;
    bool hasParent() const;

    /// The title, with line feeds read as spaces.
    QString fullText() const;
    /// The title squeezed for display.
    QString text() const;
    void setFullText(const QString &fullText);

    QUrl url() const;
    void setUrl(const QUrl &url);

    /// The icon name, falling back to a default for the kind of node.
    QString icon() const;
    void setIcon(const QString &icon);

    QString description() const;
    void setDescription(const QString &description);

    QString mimeType() const;
    void setMimeType(const QString &mimeType);

    bool showInToolbar() const;
    void setShowInToolbar(bool show);

    OvBookmarkGroup parentGroup() const;
    OvBookmarkGroup toGroup() const;

    /// The id of a folder or bookmark: unique in its collection and kept
    /// through edits, moves, saves and reloads, so that an entry can be found
    /// again later (OvBookmarkManager::findById()). Empty for separators, the
    /// root and entries of another program's file until its first save here.
    QString id() const;

    /// The address of this node: the entry positions from the root, such as "/1/2".
    QString address() const;
    /// The position of this node among its folder's entries, or -1.
    int positionInParent() const;

    QDomElement internalElement() const;

    /// Records a visit: time of the first and latest visit, and the visit count.
    void updateAccessMetadata();

    static QString parentAddress(const QString &address);
    static int positionInParent(const QString &address);
    static QString previousAddress(const QString &address);
    static QString nextAddress(const QString &address);
    static QString commonParent(const QString &address1, const QString &address2);

    /// A bookmark outside any collection, for a folder's addBookmark().
    /// Detached nodes (these, and those a folder's deleteBookmark() took out)
    /// belong to a document that lives as long as the process, so they stay
    /// usable after their collection's document is gone, for instance after
    /// the manager reloaded the file.
    static OvBookmark standaloneBookmark(const QString &text, const QUrl &url, const QString &icon);

    /// Same DOM node, not equal content.
    bool operator==(const OvBookmark &rhs) const;
    bool operator!=(const OvBookmark &rhs) const { return !operator==(rhs); }

    void populateMimeData(QMimeData *mimeData) const;

    QDomNode metaData(const QString &owner, bool create) const;
    QString metaDataItem(const QString &key) const;
    void setMetaDataItem(const QString &key, const QString &value, MetaDataOverwriteMode mode = AlwaysOverwrite);

protected:
    QDomElement element;
};

Q_DECLARE_TYPEINFO(OvBookmark, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(OvBookmark)

#endif
