// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVFAVICONSTORE_H
#define OVFAVICONSTORE_H

#include "ovbookmarks_export.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <memory>

class OvBookmark;
class OvFaviconStorePrivate;

/// Site icons, kept outside the collection in a cache folder shared by every
/// program of the user (by default defaultDirectory()).
///
/// Keyed as browsers key them: a page URL names an icon URL, an icon URL names
/// one image. A page whose icon has no URL of its own (an image handed over by
/// an application or a data URL without its origin) gets an image of its own.
///
/// Layout and safety with several processes writing at once: every image is
/// one PNG file in "images/" named by a hash of its icon URL, and every page
/// one small file in "pages/" named by a hash of its URL that holds the icon
/// URL. Each file is written to a unique temporary file in the same folder and
/// renamed over the old one, so a reader sees the old file or the new one,
/// never a part; two writers of the same key both write complete files and the
/// later rename wins. Nothing is ever appended or rewritten in place.
///
/// Limits: an encoded icon of more than kMaxEncodedSize bytes, or one whose
/// image declares more than kMaxDeclaredSide pixels a side (kMaxDecodedSide
/// for formats other than SVG and JPEG, which Qt decodes whole), is
/// refused unread; images larger than kMaxSide by kMaxSide are scaled down
/// before they are stored; what does not decode is ignored. The images together stay below
/// maxSize() (kDefaultMaxSize): a store that writes past it drops the least
/// recently used images (by the files' modification times, which a lookup
/// renews) and the pages that named them.
///
/// Lookups (icon(), image(), iconUrl()) never go to the network and never
/// wait on anything but reading one small file the first time a page is asked
/// for; after that they are answered from memory.
class OVBOOKMARKS_EXPORT OvFaviconStore : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxEncodedSize = 1024 * 1024;
    static constexpr int kMaxSide = 256;
    static constexpr int kMaxDeclaredSide = 8192;
    static constexpr int kMaxDecodedSide = 1024;
    static constexpr qint64 kDefaultMaxSize = 64 * 1024 * 1024;

    /// A store on @p directory, or on defaultDirectory() when it is empty.
    explicit OvFaviconStore(const QString &directory = QString(), QObject *parent = nullptr);
    ~OvFaviconStore() override;

    /// The store of the process on defaultDirectory(), created on first use.
    static OvFaviconStore *defaultStore();
    /// GenericCacheLocation + "/ovbookmarks/icons".
    static QString defaultDirectory();
    QString directory() const;

    /// Whether the store holds no page's icon at all (as far as a lookup knows).
    bool isEmpty() const;
    /// The page's icon, or a null icon when the store has none.
    QIcon icon(const QUrl &pageUrl) const;
    /// The page's image as stored (at most kMaxSide a side), or a null image.
    QImage image(const QUrl &pageUrl) const;
    /// The URL the page's icon came from, or an empty URL.
    QUrl iconUrl(const QUrl &pageUrl) const;
    /// The page's image as a "data:image/png;base64,..." URL, or an empty string.
    QString dataUrl(const QUrl &pageUrl) const;

    /// The icon a bookmark shows: the store's for its URL, else the theme's
    /// for its icon name, else a built-in page or folder icon. An icon the
    /// bookmark still carries as data in the collection is read into the store.
    QIcon iconFor(const OvBookmark &bookmark) const;
    /// The built-in icons, shipped with the library, for when there is no theme.
    static QIcon builtinPageIcon();
    static QIcon builtinFolderIcon();

    /// An application's icon for the page it shows. False when @p image is null.
    bool setIcon(const QUrl &pageUrl, const QImage &image, const QUrl &iconUrl = QUrl());
    /// An icon file's bytes (PNG, ICO, SVG, ... whatever Qt reads). False when
    /// they are too large or do not decode.
    bool setIconData(const QUrl &pageUrl, const QByteArray &data, const QUrl &iconUrl = QUrl());
    /// A "data:" URL of an image, as browsers' bookmark files carry them.
    bool setIconFromDataUrl(const QUrl &pageUrl, const QString &dataUrl, const QUrl &iconUrl = QUrl());
    /// Moves the icon data that imported bookmarks carry ("icon_data" in their
    /// metadata) into the store, leaving only the icon URL in the collection.
    /// Data the store refuses stays where it is. Returns the number moved.
    int takeIconData(const QList<OvBookmark> &entries);

    qint64 maxSize() const;
    void setMaxSize(qint64 bytes);
    /// Drops the least recently used images until the store fits maxSize().
    void prune();

Q_SIGNALS:
    /// A page got a new icon from this store.
    void iconChanged(const QUrl &pageUrl);

private:
    Q_DISABLE_COPY(OvFaviconStore)
    std::unique_ptr<OvFaviconStorePrivate> d;
};

#endif
