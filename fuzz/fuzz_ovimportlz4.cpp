// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Fuzz target for the decompression of Firefox's ".jsonlz4" backups: the
// input follows the 12-byte header, whose size field is taken from the
// input's first bytes so that both small and refused sizes are reached.
// Decompression must stay within its limit and never read or write out of
// bounds; what it gives is read as JSON (see ovimportfuzz.h).

#include "ovimportfuzz.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 4)
        return -1;
    QByteArray data("mozLz40\0", 8);
    data.append(reinterpret_cast<const char *>(bytes), qsizetype(size));
    QByteArray json;
    QString error;
    if (!OvImport::decompressMozLz4(data, &json, &error)) {
        OvImportFuzz::check(!error.isEmpty(), "a refusal without a reason");
        return 0;
    }
    OvImportFuzz::check(json.size() <= OvImport::kMaxInputSize, "decompressed past the limit");
    if (!OvImportFuzz::acceptedText(json))
        return 0;
    OvImport::OvImportBuilder builder;
    OvImport::JsonKind kind;
    bool checksumMatches = false;
    const bool read = OvImport::readBrowserJson(json, builder, &error, &kind, &checksumMatches);
    OvImportFuzz::checkOutcome(read, builder, error);
    return 0;
}
