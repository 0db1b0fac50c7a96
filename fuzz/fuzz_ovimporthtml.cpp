// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Fuzz target for the Netscape bookmark HTML reader (see ovimportfuzz.h for
// what it checks). The input must be UTF-8 without NUL bytes, as the importer
// ensures before it calls the reader.

#include "ovimportfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
    if (!OvImportFuzz::acceptedText(data))
        return -1;
    OvImport::OvImportBuilder builder;
    QString error;
    const bool read = OvImport::readNetscapeHtml(data, builder, &error);
    OvImportFuzz::checkOutcome(read, builder, error);
    return 0;
}
