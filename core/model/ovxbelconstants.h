#ifndef OVXBELCONSTANTS_H
#define OVXBELCONSTANTS_H

#include <QLatin1String>

/// Strings that the XBEL file format and its metadata blocks fix.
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
}

#endif
