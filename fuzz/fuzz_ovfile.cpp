// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Fuzz target for the bookmarks file: the bytes are the file. For every input
// it checks:
// - loading never crashes, hangs or runs out of memory, whatever the file;
// - every entry found by walking the tree has an address() that
//   findByAddress() resolves to the same entry;
// - after an edit, a save that succeeds gives a file from which a second
//   manager loads the same tree (root tag, entry kinds, order, titles, hrefs;
//   characters XML cannot carry are written as U+FFFD);
// - a save that fails leaves the file as it was.
// A violated check aborts, which libFuzzer reports with the input.

#include "fuzzcommon.h"

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>
#include <OvBookmarkManager>

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
QTemporaryDir *s_dir = nullptr;

struct Entry {
    char kind; // 'b'ookmark, 's'eparator, 'f'older entered, 'l'eft
    QString title;
    QString href;
    OvBookmark node; // null for 'l'
};

class Recorder : public OvBookmarkGroupTraverser
{
public:
    QList<Entry> entries;
    QList<OvBookmark> nodes;

    void visit(const OvBookmark &bookmark) override { record(bookmark.isSeparator() ? 's' : 'b', bookmark); }
    void visitEnter(const OvBookmarkGroup &group) override { record('f', group); }
    void visitLeave(const OvBookmarkGroup &) override { entries.append({'l', QString(), QString(), OvBookmark()}); }

private:
    void record(char kind, const OvBookmark &node)
    {
        entries.append({kind, node.fullText(), node.internalElement().attribute(QStringLiteral("href")), node});
        nodes.append(node);
    }
};

struct Tree {
    QString rootTag;
    QString rootTitle;
    QList<Entry> entries;
    QList<OvBookmark> nodes;
};

Tree snapshot(const OvBookmarkManager &manager)
{
    Recorder recorder;
    const OvBookmarkGroup root = manager.root();
    recorder.traverse(root);
    // The URL as the menus show it is parsed from the href; reading it must not fail.
    for (const OvBookmark &node : std::as_const(recorder.nodes))
        (void)node.url();
    return {root.internalElement().tagName(), root.fullText(), recorder.entries, recorder.nodes};
}

// Addresses cost the depth times the folder size each; a sample keeps a
// run of a large flat file quick.
void checkAddresses(const OvBookmarkManager &manager, const Tree &tree)
{
    const bool xbelRoot = tree.rootTag == QLatin1String("xbel");
    int budget = 256;
    for (const OvBookmark &node : tree.nodes) {
        if (budget-- == 0)
            break;
        const QString address = node.address();
        // Addresses count from an "xbel" root; below any other they are marked as errors.
        if (!xbelRoot) {
            OvFuzz::check(address.startsWith(QLatin1String("ERROR")), "no address below another root");
            continue;
        }
        OvFuzz::check(manager.findByAddress(address) == node, "findByAddress(address()) is the node");
    }
}

void edit(OvBookmarkManager &manager, const Tree &tree, size_t size)
{
    OvBookmarkGroup root = manager.root();
    switch (size % 3) {
    case 0:
        root.addBookmark(QStringLiteral("Added \u00e9 & <more>"), QUrl(QStringLiteral("https://example.org/a?b=c&d")),
                         QString());
        break;
    case 1:
        if (!tree.nodes.isEmpty()) {
            OvBookmark first = tree.nodes.first();
            first.setFullText(QStringLiteral("Renamed"));
        }
        break;
    default:
        if (!tree.nodes.isEmpty()) {
            const OvBookmark last = tree.nodes.last();
            last.parentGroup().deleteBookmark(last);
        }
        break;
    }
}

void clearFolder()
{
    QDir dir(s_dir->path());
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        dir.remove(name);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    OvFuzz::initApplication();
    s_dir = new QTemporaryDir; // never freed: managers may still watch it at exit
    OvFuzz::check(s_dir->isValid(), "temporary folder");
    std::atexit([] { s_dir->remove(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    clearFolder();
    const QString path = s_dir->filePath(QStringLiteral("bookmarks.xml"));
    {
        QFile file(path);
        OvFuzz::check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "input written");
    }

    OvBookmarkManager first(path);
    const Tree loaded = snapshot(first);
    checkAddresses(first, loaded);
    edit(first, loaded, size);
    const Tree edited = snapshot(first);

    if (!first.save()) {
        QFile file(path);
        OvFuzz::check(file.open(QIODevice::ReadOnly) && file.readAll() == bytes, "a failed save leaves the file alone");
        return 0;
    }

    const OvBookmarkManager second(path);
    const Tree reloaded = snapshot(second);
    OvFuzz::check(reloaded.rootTag == edited.rootTag, "the saved file has the same root");
    OvFuzz::check(reloaded.rootTitle == OvFuzz::asWritten(edited.rootTitle)
                      || OvFuzz::titleLayoutShifts(first.root().internalElement()),
                  "the saved file has the same root title");
    OvFuzz::check(reloaded.entries.size() == edited.entries.size(), "the saved file has the same number of entries");
    for (qsizetype i = 0; i < edited.entries.size(); ++i) {
        const Entry &before = edited.entries.at(i);
        const Entry &after = reloaded.entries.at(i);
        if (before.kind != after.kind) {
            OvFuzz::check(false, "the saved file has the same kinds of entries in the same order");
        } else if (OvFuzz::asWritten(before.title) != after.title
                   && !OvFuzz::titleLayoutShifts(before.node.internalElement())) {
            std::fprintf(stderr, "entry %lld: '%s' became '%s'\n", static_cast<long long>(i), qPrintable(before.title),
                         qPrintable(after.title));
            OvFuzz::check(false, "the saved file has the same titles");
        }
        OvFuzz::check(OvFuzz::asWritten(before.href) == after.href, "the saved file has the same hrefs");
    }
    return 0;
}
