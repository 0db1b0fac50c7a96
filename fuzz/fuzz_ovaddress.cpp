// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Fuzz target for addresses ("/1/2", "+" also separates) as they come from
// settings, command lines and other programs. The bytes are address strings,
// one a line, looked up in a small fixed collection. It checks:
// - findByAddress() never crashes or hangs, whatever the string;
// - for every node it finds, address() names that node again;
// - the address helpers give addresses that resolve without crashing;
// - once, at start: address() of every node in the collection resolves to it.
// A violated check aborts, which libFuzzer reports with the input.

#include "fuzzcommon.h"

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>
#include <OvBookmarkManager>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
// Made once, never freed: the folder must outlive the manager's watch.
QTemporaryDir *s_dir = nullptr;
OvBookmarkManager *s_manager = nullptr;

// Folders several levels deep, separators, an empty folder, and nodes that
// are not entries (a comment, an unknown element, text) between the entries:
// positions count entries only.
const char s_collection[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE xbel>\n"
                            "<xbel>\n"
                            " <title>Root</title>\n"
                            " <bookmark href=\"https://example.org/0\"><title>zero</title></bookmark>\n"
                            " <!-- not an entry -->\n"
                            " <folder><title>one</title>\n"
                            "  <info><metadata owner=\"x\"/></info>\n"
                            "  <bookmark href=\"https://example.org/1/0\"><title>one zero</title></bookmark>\n"
                            "  <separator/>\n"
                            "  <folder><title>one two</title>\n"
                            "   <folder><title>one two zero</title>\n"
                            "    <bookmark href=\"https://example.org/1/2/0/0\"><title>deep</title></bookmark>\n"
                            "   </folder>\n"
                            "  </folder>\n"
                            " </folder>\n"
                            " <unknown><bookmark href=\"https://example.org/hidden\"/></unknown>\n"
                            " <separator/>\n"
                            " <folder><title>empty</title></folder>\n"
                            " <bookmark href=\"https://example.org/4\"><title>four</title></bookmark>\n"
                            "</xbel>\n";

class AllNodes : public OvBookmarkGroupTraverser
{
public:
    QList<OvBookmark> nodes;
    void visit(const OvBookmark &bookmark) override { nodes.append(bookmark); }
    void visitEnter(const OvBookmarkGroup &group) override { nodes.append(group); }
};

void checkFound(const QString &address)
{
    const OvBookmark found = s_manager->findByAddress(address);
    if (found.isNull())
        return;
    OvFuzz::check(s_manager->findByAddress(found.address()) == found, "address() of a found node finds it again");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    OvFuzz::initApplication();
    s_dir = new QTemporaryDir;
    OvFuzz::check(s_dir->isValid(), "temporary folder");
    std::atexit([] { s_dir->remove(); });
    const QString path = s_dir->filePath(QStringLiteral("bookmarks.xml"));
    QFile file(path);
    OvFuzz::check(file.open(QIODevice::WriteOnly) && file.write(s_collection) == qint64(sizeof s_collection - 1),
                  "collection written");
    file.close();
    s_manager = new OvBookmarkManager(path);

    AllNodes all;
    all.traverse(s_manager->root());
    OvFuzz::check(all.nodes.size() == 10, "the collection loads whole");
    OvFuzz::check(s_manager->findByAddress(s_manager->root().address()) == s_manager->root(), "the root round-trips");
    for (const OvBookmark &node : std::as_const(all.nodes))
        OvFuzz::check(s_manager->findByAddress(node.address()) == node, "address() of every node finds it");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList addresses = text.split(QLatin1Char('\n'));
    for (const QString &address : addresses) {
        checkFound(address);
        // Helpers that callers feed the same strings to when moving entries.
        checkFound(OvBookmark::parentAddress(address));
        checkFound(OvBookmark::previousAddress(address));
        checkFound(OvBookmark::nextAddress(address));
        (void)OvBookmark::positionInParent(address);
    }
    if (addresses.size() >= 2)
        checkFound(OvBookmark::commonParent(addresses.at(0), addresses.at(1)));
    return 0;
}
