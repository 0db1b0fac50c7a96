#ifndef OVCLIENTRY_H
#define OVCLIENTRY_H

// The reading commands print from a snapshot of the collection, which needs
// no DOM. Entry answers the few calls of OvBookmark and OvBookmarkGroup the
// printing code makes, and walk() steps through a snapshot as the library's
// traverser steps through a document, so that code serves either.

#include <OvBookmarkSnapshot>

#include <QList>
#include <QString>

namespace OvCli
{
class Entry
{
public:
    Entry() = default;
    Entry(const OvBookmarkSnapshot *snapshot, int index)
        : m_snapshot(snapshot)
        , m_index(index)
    {
    }

    bool isNull() const { return !m_snapshot; }
    bool isGroup() const { return m_snapshot->isFolder(m_index); }
    bool isSeparator() const { return m_snapshot->isSeparator(m_index); }
    QString fullText() const { return m_snapshot->title(m_index); }
    QString id() const { return m_snapshot->id(m_index); }
    QString address() const { return m_snapshot->address(m_index); }
    QString href() const { return m_snapshot->url(m_index); }
    // A folder is its own group here.
    const Entry &toGroup() const { return *this; }
    bool isToolbarGroup() const { return m_snapshot->isToolbar(m_index); }

    int index() const { return m_index; }
    const OvBookmarkSnapshot *snapshot() const { return m_snapshot; }

private:
    const OvBookmarkSnapshot *m_snapshot = nullptr;
    int m_index = 0;
};

inline QString hrefOf(const Entry &bookmark)
{
    return bookmark.href();
}

// Gives @p visit every entry below @p root with its depth (0 for the root's
// own), and a null entry when a folder's entries are done: the walk of the
// document, over the snapshot's flat array.
template<typename Visit>
void walk(const Entry &root, Visit visit)
{
    const OvBookmarkSnapshot &snapshot = *root.snapshot();
    QList<int> open; // the ends of the folders entered
    int depth = 0;
    const int end = snapshot.end(root.index());
    for (int i = root.index() + 1; i < end; ++i) {
        while (!open.isEmpty() && open.last() <= i) {
            open.removeLast();
            visit(Entry(), depth--);
        }
        if (snapshot.isFolder(i)) {
            visit(Entry(&snapshot, i), depth++);
            open.append(snapshot.end(i));
        } else {
            visit(Entry(&snapshot, i), depth);
        }
    }
    while (!open.isEmpty()) {
        open.removeLast();
        visit(Entry(), depth--);
    }
}
} // namespace OvCli

#endif
