// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Fuzz target for the way out and back in: the bytes are a browser's file of
// any format the importer reads. For every input it reads, it checks:
// - the tree exported as Netscape HTML reads back as the same tree (every
//   property the test dump shows), and exporting that gives the same bytes;
// - exported for Chromium, it is either refused for its depth, when its
//   folders are deeper than Chromium reads, or read back with a checksum that
//   matches and every bookmark; only a tree without bookmarks may give a file
//   with nothing to import.
// A violated check aborts, which libFuzzer reports with the input.

#include "fuzzcommon.h"
#include "importtree.h"

#include <OvBookmarkExporter>
#include <OvBookmarkGroup>
#include <OvBookmarkImporter>

#include <QDomDocument>

namespace
{
int folderDepth(const QDomElement &root)
{
    int deepest = 0;
    QList<QPair<QDomElement, int>> pending{{root, 0}};
    while (!pending.isEmpty()) {
        const auto [folder, depth] = pending.takeLast();
        deepest = qMax(deepest, depth);
        for (QDomElement child = folder.firstChildElement(QStringLiteral("folder")); !child.isNull();
             child = child.nextSiblingElement(QStringLiteral("folder")))
            pending.append({child, depth + 1});
    }
    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    OvFuzz::initApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    OvBookmarkImporter first;
    // What is refused is the readers' targets' concern.
    if (!first.read(data))
        return -1;
    const QDomElement root = first.document().documentElement();
    const QString tree = ImportTree::dump(root);

    QString error;
    const QByteArray html = OvBookmarkExporter::toData(OvBookmarkGroup(root), OvBookmarkExporter::NetscapeHtml, &error);
    OvFuzz::check(error.isEmpty() && !html.isEmpty(), "an imported tree refused as HTML");
    OvBookmarkImporter second;
    OvFuzz::check(second.read(html), "an HTML export does not read back");
    const QDomElement secondRoot = second.document().documentElement();
    OvFuzz::check(ImportTree::dump(secondRoot) == tree, "an HTML export reads back as another tree");
    OvFuzz::check(OvBookmarkExporter::toData(OvBookmarkGroup(secondRoot), OvBookmarkExporter::NetscapeHtml) == html,
                  "a second HTML export differs from the first");

    const QByteArray json = OvBookmarkExporter::toData(OvBookmarkGroup(root), OvBookmarkExporter::ChromiumJson, &error);
    if (!error.isEmpty()) {
        OvFuzz::check(json.isEmpty(), "a refused Chromium export with data");
        OvFuzz::check(folderDepth(root) > OvBookmarkExporter::kMaxChromiumFolderDepth,
                      "a Chromium export refused though shallow enough");
        return 0;
    }
    OvBookmarkImporter third;
    if (!third.read(json)) {
        OvFuzz::check(first.bookmarkCount() == 0, "a Chromium export does not read back");
        return 0;
    }
    OvFuzz::check(third.checksumMatches(), "a Chromium export's checksum does not match");
    OvFuzz::check(third.bookmarkCount() == first.bookmarkCount(), "a Chromium export loses bookmarks");
    return 0;
}
