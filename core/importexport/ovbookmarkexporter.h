// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKEXPORTER_H
#define OVBOOKMARKEXPORTER_H

#include "ovbookmarks_export.h"

#include "ovbookmarkgroup.h"

#include <QByteArray>
#include <QString>

class OvBookmarkManager;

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
///
/// Each format carries folders only as deep as its readers read them: past
/// kMaxHtmlFolderDepth (what OvBookmarkImporter reads back) and
/// kMaxChromiumFolderDepth (below the bookmarks bar or "other": Chromium's
/// JSON reader stops at 200 levels, two for each folder) nothing is written.
class OVBOOKMARKS_EXPORT OvBookmarkExporter
{
public:
    enum Format {
        NetscapeHtml,
        ChromiumJson,
    };

    static constexpr int kMaxHtmlFolderDepth = 990;
    static constexpr int kMaxChromiumFolderDepth = 97;

    /// The file's content for @p folder in @p format; empty when its folders
    /// are nested deeper than the format carries.
    static QByteArray toData(const OvBookmarkGroup &folder, Format format);
    /// The same, with the reason for an empty result in @p errorString.
    static QByteArray toData(const OvBookmarkGroup &folder, Format format, QString *errorString);
    /// Writes toData() to @p path atomically: on failure the file is left as
    /// it was, false is returned and @p errorString (when given) says why.
    /// Only a regular file (or a new one) is replaced, through a link as
    /// well; its permission bits, owner and group stay.
    static bool writeFile(const OvBookmarkGroup &folder, const QString &path, Format format,
                          QString *errorString = nullptr);
    /// The same for a folder of the collection @p manager keeps, and never
    /// onto that collection: not onto its file (also under another name or
    /// through a link), nor onto its backup, toolbar cache or the copies it
    /// keeps beside it (".outside-", ".unreadable-" and ".replaced-" ones).
    static bool writeFile(const OvBookmarkManager &manager, const OvBookmarkGroup &folder, const QString &path,
                          Format format, QString *errorString = nullptr);

private:
    OvBookmarkExporter() = delete;
};

#endif
