// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVXBELCONSTANTS_H
#define OVXBELCONSTANTS_H

#include <QLatin1String>

/// Strings that the XBEL file format and its metadata blocks fix.
///
/// Public, because applications that read or write the document themselves
/// (importers, sidebars, their own metadata) need the same names, and the
/// file format fixes them: they cannot change without breaking stored files.
namespace OvXbel
{
#define OV_PRODUCT_OWNER_URI "http://www.ovra.org"

/// Owner of the product's own metadata block.
inline constexpr QLatin1String kProductOwnerUri{OV_PRODUCT_OWNER_URI};
/// The product's private namespace, declared as "xmlns:ovrapriv" on new roots.
inline constexpr QLatin1String kPrivateNamespaceUri{OV_PRODUCT_OWNER_URI "/ovrapriv"};
/// Shared MIME-info namespace: "xmlns:mime" and the owner of the MIME type block.
inline constexpr QLatin1String kMimeNamespaceUri{"http://www.freedesktop.org/standards/shared-mime-info"};
/// Desktop Bookmark namespace, declared as "xmlns:bookmark".
inline constexpr QLatin1String kDesktopBookmarkNamespaceUri{"http://www.freedesktop.org/standards/desktop-bookmarks"};
/// Desktop Bookmark metadata owner: the owner of the icon block.
inline constexpr QLatin1String kDesktopBookmarkOwnerUri{"http://freedesktop.org"};
/// MIME type of bookmarks on the clipboard and in drag and drop.
inline constexpr QLatin1String kXbelMimeType{"application/x-xbel"};

#undef OV_PRODUCT_OWNER_URI

// Element names.
inline constexpr QLatin1String kXbelTag{"xbel"}; ///< the root
inline constexpr QLatin1String kFolderTag{"folder"};
inline constexpr QLatin1String kBookmarkTag{"bookmark"};
inline constexpr QLatin1String kSeparatorTag{"separator"};
inline constexpr QLatin1String kTitleTag{"title"};
inline constexpr QLatin1String kDescTag{"desc"};
inline constexpr QLatin1String kInfoTag{"info"}; ///< holds the metadata blocks
inline constexpr QLatin1String kMetadataTag{"metadata"}; ///< one block, named by its "owner"
inline constexpr QLatin1String kIconTag{"bookmark:icon"}; ///< in the Desktop Bookmark block
inline constexpr QLatin1String kMimeTypeTag{"mime:mime-type"}; ///< in the Shared MIME-info block

// Attribute names and values.
inline constexpr QLatin1String kHrefAttribute{"href"};
inline constexpr QLatin1String kIdAttribute{"id"}; ///< of a folder or bookmark, unique in the collection
inline constexpr QLatin1String kModifiedAttribute{"modified"}; ///< ISO 8601 time of the last edit
inline constexpr QLatin1String kFoldedAttribute{"folded"};
inline constexpr QLatin1String kToolbarAttribute{"toolbar"};
inline constexpr QLatin1String kOwnerAttribute{"owner"}; ///< of a metadata block
inline constexpr QLatin1String kIconNameAttribute{"name"}; ///< of the icon element
inline constexpr QLatin1String kMimeTypeAttribute{"type"}; ///< of the MIME type element
inline constexpr QLatin1String kLegacyIconAttribute{
    "icon"}; ///< an icon name on the element itself, as older files have
inline constexpr QLatin1String kYes{"yes"};
inline constexpr QLatin1String kNo{"no"};

// Keys of the product's own metadata block.
inline constexpr QLatin1String kTimeAddedKey{"time_added"};
inline constexpr QLatin1String kTimeVisitedKey{"time_visited"};
inline constexpr QLatin1String kVisitCountKey{"visit_count"};
inline constexpr QLatin1String kTagsKey{"tags"}; ///< comma-separated, as browsers write them
inline constexpr QLatin1String kKeywordKey{"keyword"}; ///< the address line's shortcut
inline constexpr QLatin1String kShowInToolbarKey{
    "showintoolbar"}; ///< also read as an attribute, as older files have it
} // namespace OvXbel

#endif
