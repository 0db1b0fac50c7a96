// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVIMPORTFUZZ_H
#define OVIMPORTFUZZ_H

// What every reader must hold to, for the fuzz targets of the importers: it
// returns; when it reads the input, the tree stays within the limits and is
// a document the XML layer writes (and so reads back) as it stands; when it
// refuses, it says why.

#include "ovimportexport_p.h"
#include "ovxmlio_p.h"

#include <cstdio>
#include <cstdlib>

namespace OvImportFuzz
{
inline void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

inline void checkOutcome(bool read, const OvImport::OvImportBuilder &builder, const QString &error)
{
    if (!read) {
        check(!error.isEmpty(), "a refusal without a reason");
        return;
    }
    check(builder.maxFolderDepth() <= OvImport::kMaxFolderDepth, "folders deeper than the limit");
    check(builder.bookmarkCount() + builder.folderCount() + builder.separatorCount() <= OvImport::kMaxEntries,
          "more entries than the limit");
    OvXmlIo::WriteOptions options;
    const OvXmlIo::WriteResult written
        = OvXmlIo::write(builder.document(), options, [](const char *, qsizetype) { return true; });
    check(written.status == OvXmlIo::WriteResult::Ok, "the imported tree cannot be written as XBEL");
}

// The importer hands the readers UTF-8 without NUL bytes only.
inline bool acceptedText(const QByteArray &data)
{
    return data.isValidUtf8() && !data.contains('\0');
}
} // namespace OvImportFuzz

#endif
