#ifndef OVBOOKMARKEXPORTER_H
#define OVBOOKMARKEXPORTER_H

#include "ovbookmarks_export.h"

#include "ovbookmarkgroup.h"

#include <QByteArray>
#include <QString>

/// Writes a folder of a collection (or the whole collection, its root) as a
/// file that browsers import.
///
/// - Netscape bookmark HTML, the way browsers write it: the DOCTYPE, the META
///   charset line, TITLE and H1, then DL/DT/p nesting with everything escaped.
///   The folder's entries form the top level. Dates, the toolbar mark, the
///   folded state, comments, the icon's location and the items an import kept
///   (keyword, tags, icon data) are written back as the attributes they came
///   from.
/// - Chromium's "Bookmarks" file with its checksum. The toolbar folder (when
///   it is one of the folder's entries) becomes the bookmarks bar, a folder
///   imported from Chromium's "other" or "synced" folder goes back there, and
///   every other entry goes into "other". Separators have no place there and
///   are left out.
class OVBOOKMARKS_EXPORT OvBookmarkExporter
{
public:
    enum Format {
        NetscapeHtml,
        ChromiumJson,
    };

    /// The file's content for @p folder in @p format.
    static QByteArray toData(const OvBookmarkGroup &folder, Format format);
    /// Writes toData() to @p path atomically: on failure the file is left as
    /// it was, false is returned and @p errorString (when given) says why.
    static bool writeFile(const OvBookmarkGroup &folder, const QString &path, Format format,
                          QString *errorString = nullptr);

private:
    OvBookmarkExporter() = delete;
};

#endif
