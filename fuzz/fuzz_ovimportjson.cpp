// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Fuzz target for the reader of Firefox's and Chromium's JSON files (see
// ovimportfuzz.h for what it checks).

#include "ovimportfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
    if (!OvImportFuzz::acceptedText(data))
        return -1;
    OvImport::OvImportBuilder builder;
    QString error;
    OvImport::JsonKind kind;
    bool checksumMatches = false;
    const bool read = OvImport::readBrowserJson(data, builder, &error, &kind, &checksumMatches);
    OvImportFuzz::check(!read || kind != OvImport::JsonKind::Unknown, "read JSON of no known kind");
    OvImportFuzz::checkOutcome(read, builder, error);
    return 0;
}
