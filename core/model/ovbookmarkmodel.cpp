// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkmodel.h"

#include "ovbookmarkgroup.h"
#include "ovbookmarkmanager.h"
#include "ovbookmarks_debug_p.h"
#include "ovfaviconstore.h"
#include "ovxbelconstants.h"

#include <QDateTime>
#include <QDomDocument>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <QMimeData>
#include <QSet>

#include <unordered_map>
#include <vector>

namespace
{
// The identity of a DOM node, for hashing: QDom compares handles by the node
// they share but offers no hash. The member pointer is the sanctioned way to
// reach the protected handle.
struct DomKey : QDomNode {
    // Takes the address of the shared node behind a handle, so two handles to one element give the
    // same key. An address can stand for an element only while that element lives;
    // OvBookmarkNode::element holds a handle for as long as the key is in byElement, which keeps
    // the address from being reused.
    static const void *of(const QDomNode &node) { return node.*(&DomKey::impl); }
};

// Decides which child elements become rows. Others, such as the title, desc and info children read
// further down, are part of an entry and must not be counted, or row numbers would drift from the
// entries.
bool isEntryTag(const QString &tag)
{
    return tag == QLatin1String("bookmark") || tag == QLatin1String("folder") || tag == QLatin1String("separator");
}

std::vector<QDomElement> entryElements(const QDomElement &folder)
{
    std::vector<QDomElement> entries;
    for (QDomElement child = folder.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (isEntryTag(child.tagName()))
            entries.push_back(child);
    }
    return entries;
}

// The document's top element is xbel, not folder; accepting both lets the root go through the same
// code as any other folder.
bool isFolderElement(const QDomElement &element)
{
    const QString tag = element.tagName();
    return tag == QLatin1String("folder") || tag == QLatin1String("xbel");
}

// A missing child gives a null element, whose text is empty, so callers need no check of their
// own.
QString childText(const QDomElement &element, const QString &name)
{
    return element.firstChildElement(name).text();
}
} // namespace

namespace
{
// Scope guard that raises a counter while a signal is being delivered and lowers it on leaving,
// early returns included. It is a counter and not a flag so that a nested announcement does not
// clear the state of the outer one when it ends.
struct Notifying {
    explicit Notifying(int &counter)
        : counter(counter)
    {
        // The parameter hides the member here, but both refer to the same int.
        ++counter;
    }
    ~Notifying() { --counter; }
    int &counter;
};
} // namespace

// One entry the model has read. Nodes are owned by the table in the private class; parent and
// children are plain pointers into it, so a node must leave its parent's list when it is
// destroyed.
struct OvBookmarkNode {
    // The number put in a QModelIndex; counting starts at 1, so 0 belongs to no node.
    quintptr id = 0;
    QDomElement element;
    OvBookmarkNode *parent = nullptr;
    std::vector<OvBookmarkNode *> children;
    // True once children reflects the document. Until then children is empty, and changes below
    // the folder can be ignored because a later fetch() reads the current state.
    bool fetched = false;
    // Below a folder that matches the filter everything is shown.
    bool showAll = false;
};

class OvBookmarkModelPrivate
{
public:
    OvBookmarkModelPrivate(OvBookmarkModel *qq, OvBookmarkManager *mgr)
        : q(qq)
        , manager(mgr)
    {
    }

    // Registers a node in both lookup tables but does not add it to the parent's children; callers
    // do that, at the position they need. showAll is inherited from the parent, and an empty
    // filter turns it on for all nodes, so matches() is only consulted while a filter is set.
    OvBookmarkNode *createNode(const QDomElement &element, OvBookmarkNode *parent)
    {
        auto node = std::make_unique<OvBookmarkNode>();
        node->id = ++lastId;
        node->element = element;
        node->parent = parent;
        node->showAll = filter.isEmpty() || (parent && parent->showAll);
        // Taken before the unique_ptr is moved into the table; the node's address stays the same
        // after the move.
        OvBookmarkNode *raw = node.get();
        byElement.insert(DomKey::of(element), raw);
        nodes.emplace(raw->id, std::move(node));
        return raw;
    }

    // Removes a node and what was read below it from both tables, without recursion. The parent's
    // children list is not touched: the caller has to drop the pointer there, before or right
    // after the call.
    void destroySubtree(OvBookmarkNode *node)
    {
        std::vector<OvBookmarkNode *> pending{node};
        while (!pending.empty()) {
            OvBookmarkNode *current = pending.back();
            pending.pop_back();
            // The children are copied out first, because erasing the id below frees current
            // together with its list.
            pending.insert(pending.end(), current->children.begin(), current->children.end());
            // The same element can be in two nodes for a moment, while a move
            // has been seen in its new folder but not yet in its old one.
            const void *key = DomKey::of(current->element);
            if (byElement.value(key) == current)
                byElement.remove(key);
            nodes.erase(current->id);
        }
    }

    // This and the next two wrappers keep the counter raised while views react, which makes
    // fetchMore() return without doing anything. Calling the base class functions directly would
    // let a view start a second insertion inside the first.
    void endInsertRows()
    {
        const Notifying guard(notifying);
        q->endInsertRows();
    }

    void endRemoveRows()
    {
        const Notifying guard(notifying);
        q->endRemoveRows();
    }

    void endLayoutChange(const QList<QPersistentModelIndex> &parents)
    {
        const Notifying guard(notifying);
        Q_EMIT q->layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
    }

    // Drops the nodes and reads the document afresh under the current filter. It announces nothing
    // itself, so once views are attached it has to run between beginResetModel() and
    // endResetModel(). lastId is deliberately left alone: restarting it would let an index from
    // before the reset find an unrelated new node.
    void rebuild()
    {
        nodes.clear();
        byElement.clear();
        root = createNode(manager->root().internalElement(), nullptr);
        if (!filter.isEmpty()) {
            buildFiltered();
            return;
        }
        // The top level is read at once: views do not all ask for it.
        root->fetched = true;
        for (const QDomElement &entry : entryElements(root->element))
            root->children.push_back(createNode(entry, root));
    }

    // Three outcomes: an invalid index, or one of another model, means the root; a known number
    // gives its node; a number no longer in the table gives null. Callers that must not act on the
    // root for an invalid index check isValid() first.
    OvBookmarkNode *nodeFor(const QModelIndex &index) const
    {
        if (!index.isValid() || index.model() != q)
            return root;
        const auto it = nodes.find(index.internalId());
        return it == nodes.end() ? nullptr : it->second.get();
    }

    // Linear search among the siblings. Rows are not stored in the nodes, so insertions and
    // removals need no renumbering. Gives -1 for the root and for a node not in its parent's list.
    int rowOf(const OvBookmarkNode *node) const
    {
        if (!node->parent)
            return -1;
        const auto &siblings = node->parent->children;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == node)
                return int(i);
        }
        return -1;
    }

    // The root maps to the invalid index, which is how Qt names the top level.
    QModelIndex indexOf(OvBookmarkNode *node, int column = 0) const
    {
        if (!node || node == root)
            return QModelIndex();
        const int row = rowOf(node);
        return row < 0 ? QModelIndex() : q->createIndex(row, column, node->id);
    }

    // Tests one entry alone, not what lies below it. Title, address and description are plain DOM
    // reads and come first; tags and keyword need the metadata and are looked up only when the
    // rest failed and the bookmark has an info element.
    bool matches(const QDomElement &element) const
    {
        if (element.tagName() == QLatin1String("separator"))
            return false;
        if (childText(element, QStringLiteral("title")).contains(filter, Qt::CaseInsensitive)
            || element.attribute(QStringLiteral("href")).contains(filter, Qt::CaseInsensitive)
            || childText(element, QStringLiteral("desc")).contains(filter, Qt::CaseInsensitive))
            return true;
        // Only bookmarks carry these; a folder's metadata block is not read.
        if (element.tagName() != QLatin1String("bookmark")
            || element.firstChildElement(QStringLiteral("info")).isNull())
            return false;
        const OvBookmark bookmark(element);
        return bookmark.metaDataItem(OvXbel::kTagsKey).contains(filter, Qt::CaseInsensitive)
            || bookmark.metaDataItem(OvXbel::kKeywordKey).contains(filter, Qt::CaseInsensitive);
    }

    // Whether anything at or below @p element matches; walks without recursion.
    bool subtreeMatches(const QDomElement &element) const
    {
        std::vector<QDomElement> pending{element};
        while (!pending.empty()) {
            const QDomElement current = pending.back();
            pending.pop_back();
            if (matches(current))
                return true;
            if (isFolderElement(current)) {
                for (const QDomElement &child : entryElements(current))
                    pending.push_back(child);
            }
        }
        return false;
    }

    // The entries of @p node's folder that the model shows.
    std::vector<QDomElement> wantedChildren(const OvBookmarkNode *node) const
    {
        // A folder that shows everything needs no search. Otherwise an entry stays if it matches
        // or leads to a match, which means walking its whole subtree in the worst case.
        std::vector<QDomElement> entries = entryElements(node->element);
        if (node->showAll)
            return entries;
        std::vector<QDomElement> shown;
        for (const QDomElement &entry : entries) {
            if (subtreeMatches(entry))
                shown.push_back(entry);
        }
        return shown;
    }

    // Adds a child at the end of the list. A child that matches the filter itself switches to
    // showing everything below it; one let in only because of a match further down keeps filtering
    // its contents.
    void attachChild(OvBookmarkNode *parent, const QDomElement &element)
    {
        OvBookmarkNode *child = createNode(element, parent);
        if (!child->showAll && matches(element))
            child->showAll = true;
        parent->children.push_back(child);
    }

    // One pass over the document for a new filter: every folder on the way to
    // a match is read at once, the contents of matching folders later.
    void buildFiltered()
    {
        // State of one folder during the depth-first walk: next is the entry to look at, and
        // anyShown records whether something inside it is kept.
        struct Frame {
            OvBookmarkNode *node;
            std::vector<QDomElement> entries;
            size_t next = 0;
            bool anyShown = false;
        };
        std::vector<Frame> stack;
        stack.push_back({root, entryElements(root->element)});
        root->fetched = true;
        while (!stack.empty()) {
            Frame &frame = stack.back();
            if (frame.next < frame.entries.size()) {
                // A copy of the handle, not a reference: the push_back further down can move the
                // frames to new memory. For the same reason nothing may use frame after that push.
                const QDomElement entry = frame.entries[frame.next++];
                const bool hit = matches(entry);
                // Folders get a node before it is known whether they contain a match, so that
                // their children have a parent to hang on; those that turn out empty are removed
                // when their frame ends. A bookmark without a match gets no node.
                if (hit || isFolderElement(entry)) {
                    OvBookmarkNode *child = createNode(entry, frame.node);
                    frame.node->children.push_back(child);
                    if (hit) {
                        // The folder is not entered: its contents are shown in full and can wait
                        // for fetch(), so fetched stays false.
                        child->showAll = true;
                        frame.anyShown = true;
                    } else {
                        child->fetched = true;
                        stack.push_back({child, entryElements(entry)});
                    }
                }
                continue;
            }
            // Saved before pop_back(), which ends the life of the frame the reference points to.
            OvBookmarkNode *done = frame.node;
            const bool shown = frame.anyShown;
            stack.pop_back();
            // That was the root, which stays even when nothing matched.
            if (stack.empty())
                break;
            // With the filter "qt", a folder "Work" holding "Qt docs" gets anyShown from that
            // bookmark and passes it to its parent here. A folder "News" holding only "Daily" ends
            // with false and is removed. The parent's frame stood still meanwhile, so the folder
            // is still the last of its children.
            if (shown) {
                stack.back().anyShown = true;
            } else {
                // A folder without a match inside: drop it again.
                stack.back().node->children.pop_back();
                destroySubtree(done);
            }
        }
    }

    // First read of a folder. Its children list is empty before this, so the new rows always start
    // at 0.
    void fetch(OvBookmarkNode *node)
    {
        const std::vector<QDomElement> entries = wantedChildren(node);
        // Set before the rows are announced, so that canFetchMore() already answers no when views
        // react. An empty folder is marked too but announces nothing, since a row range 0 to -1 is
        // not valid.
        node->fetched = true;
        if (entries.empty())
            return;
        q->beginInsertRows(indexOf(node), 0, int(entries.size()) - 1);
        node->children.reserve(entries.size());
        for (const QDomElement &entry : entries)
            attachChild(node, entry);
        endInsertRows();
    }

    // Brings the rows of @p node, and of the folders below it that were read,
    // in line with the document.
    void resync(OvBookmarkNode *node)
    {
        // Works from the top down: a folder's own rows are corrected before its children are
        // looked at, so the index of each child is computed from rows that are already right.
        std::vector<OvBookmarkNode *> pending{node};
        while (!pending.empty()) {
            OvBookmarkNode *current = pending.back();
            pending.pop_back();
            if (!nodes.count(current->id))
                continue;
            resyncFolder(current);
            // Read after resyncFolder(), so removed folders are gone from the list. Newly inserted
            // ones are still unread and are skipped.
            for (OvBookmarkNode *child : current->children) {
                if (child->fetched)
                    pending.push_back(child);
            }
        }
    }

    // Turns the list of children into the wanted one in three steps whose order matters: removals
    // leave only wanted rows, the sort puts these in document order, and the insertions can then
    // be found by walking both lists side by side. Each step is announced separately, and the list
    // must agree with the announced rows after each one.
    void resyncFolder(OvBookmarkNode *node)
    {
        if (!node->fetched)
            return;
        const QModelIndex parentIndex = indexOf(node);
        const std::vector<QDomElement> wanted = wantedChildren(node);
        QHash<const void *, int> wantedPos;
        wantedPos.reserve(int(wanted.size()));
        for (size_t i = 0; i < wanted.size(); ++i)
            wantedPos.insert(DomKey::of(wanted[i]), int(i));

        // Removals, as runs from the end so the earlier rows keep their numbers.
        auto &children = node->children;
        // If rows 1, 2 and 4 of 0 to 4 are gone, the first pass removes 4 to 4, then row 3 is
        // kept, then 1 to 2 go as one run, and row 0 is checked last.
        for (int last = int(children.size()) - 1; last >= 0;) {
            if (wantedPos.contains(DomKey::of(children[last]->element))) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !wantedPos.contains(DomKey::of(children[first - 1]->element)))
                --first;
            q->beginRemoveRows(parentIndex, first, last);
            // Destroyed only after beginRemoveRows(), while views could still ask for the old
            // rows; the dangling pointers leave the list on the next statement, before the end is
            // announced.
            for (int i = first; i <= last; ++i)
                destroySubtree(children[i]);
            children.erase(children.begin() + first, children.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }

        // A new order of the remaining rows: one layout change for this folder.
        bool ordered = true;
        // After the removals each child has an entry in wantedPos, so value() never falls back to
        // its default 0 here. One pair out of order is enough to need the sort.
        for (size_t i = 1; i < children.size() && ordered; ++i)
            ordered = wantedPos.value(DomKey::of(children[i - 1]->element))
                < wantedPos.value(DomKey::of(children[i]->element));
        if (!ordered) {
            const QList<QPersistentModelIndex> parents{QPersistentModelIndex(parentIndex)};
            Q_EMIT q->layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
            // Fetched after layoutAboutToBeChanged, because views and proxies may create
            // persistent indexes in response to it.
            const QModelIndexList before = q->persistentIndexList();
            QList<OvBookmarkNode *> beforeNodes;
            QList<int> beforeColumns;
            // The nodes are remembered before sorting, as an old row number says nothing
            // afterwards. Indexes in other folders are in the list too and come out with their row
            // unchanged.
            for (const QModelIndex &index : before) {
                beforeNodes.append(nodeFor(index));
                beforeColumns.append(index.column());
            }
            std::stable_sort(children.begin(), children.end(), [&](OvBookmarkNode *a, OvBookmarkNode *b) {
                return wantedPos.value(DomKey::of(a->element)) < wantedPos.value(DomKey::of(b->element));
            });
            QModelIndexList after;
            after.reserve(before.size());
            for (int i = 0; i < before.size(); ++i)
                after.append(indexOf(beforeNodes.at(i), beforeColumns.at(i)));
            q->changePersistentIndexList(before, after);
            endLayoutChange(parents);
        }

        // Insertions, as runs from the front.
        size_t row = 0;
        // With children A, C and wanted A, X, Y, C, Z: A matches, then X and Y form a run inserted
        // as rows 1 to 2, row becomes 3 and matches C, and Z goes in as row 4. This works because
        // the children are by now a subsequence of wanted in the same order.
        for (size_t i = 0; i < wanted.size();) {
            if (row < children.size() && DomKey::of(children[row]->element) == DomKey::of(wanted[i])) {
                ++row;
                ++i;
                continue;
            }
            size_t end = i;
            while (end < wanted.size()
                   && !(row < children.size() && DomKey::of(children[row]->element) == DomKey::of(wanted[end])))
                ++end;
            const int count = int(end - i);
            q->beginInsertRows(parentIndex, int(row), int(row) + count - 1);
            // Built aside and inserted in one go, so the existing children are shifted once per
            // run.
            std::vector<OvBookmarkNode *> added;
            for (size_t j = i; j < end; ++j) {
                OvBookmarkNode *child = createNode(wanted[j], node);
                if (!child->showAll && matches(wanted[j]))
                    child->showAll = true;
                added.push_back(child);
            }
            children.insert(children.begin() + qsizetype(row), added.begin(), added.end());
            endInsertRows();
            row += size_t(count);
            i = end;
        }

        // A changed title or address moves no row, and the comparison above looks only at
        // identity, so all rows and columns of the folder are reported as possibly changed.
        if (!children.empty()) {
            Q_EMIT q->dataChanged(
                q->createIndex(0, 0, children.front()->id),
                q->createIndex(int(children.size()) - 1, OvBookmarkModel::ColumnCount - 1, children.back()->id));
        }
    }

    // Decides between a reset and a comparison. The old root's handle is still held here, so a new
    // document's root cannot have the same address and the test is reliable.
    void slotManagerChanged(const QString &address)
    {
        const QDomElement documentRoot = manager->root().internalElement();
        if (DomKey::of(documentRoot) != DomKey::of(root->element)) {
            // A reload: a new document, none of the nodes is valid any more.
            q->beginResetModel();
            rebuild();
            const Notifying guard(notifying);
            q->endResetModel();
            return;
        }
        const OvBookmark changed = manager->findByAddress(address);
        // Null when the changed folder has no node; the resync is then skipped.
        OvBookmarkNode *node = changed.isNull() ? nullptr : byElement.value(DomKey::of(changed.internalElement()));
        // A folder the model has not read needs nothing; one that is no longer
        // where the address says is found by looking at everything read.
        if (changed.isNull())
            node = root;
        if (node)
            resync(node);
    }

    // Climbs the DOM until it meets an element that has a node, then reads the folders on the way
    // back down. An element from another document runs out of parents and gives null; one the
    // filter hides is still absent after its parent was read, so the last lookup gives null.
    OvBookmarkNode *nodeForElement(const QDomElement &element)
    {
        if (element.isNull())
            return nullptr;
        if (OvBookmarkNode *node = byElement.value(DomKey::of(element)))
            return node;
        const QDomElement parentElement = element.parentNode().toElement();
        if (parentElement.isNull())
            return nullptr;
        OvBookmarkNode *parent = nodeForElement(parentElement);
        if (!parent)
            return nullptr;
        if (!parent->fetched)
            fetch(parent);
        return byElement.value(DomKey::of(element));
    }

    OvBookmarkModel *const q;
    OvBookmarkManager *const manager;
    // Owns the nodes and is the only way from an index to a node. The unique_ptr keeps each node's
    // address stable when the table grows.
    std::unordered_map<quintptr, std::unique_ptr<OvBookmarkNode>> nodes;
    // Finds a node by element; if two nodes share an element for a moment, the newer one is
    // stored.
    QHash<const void *, OvBookmarkNode *> byElement;
    OvBookmarkNode *root = nullptr;
    quintptr lastId = 0;
    QString filter;
    // Set while the model announces a change: a view or tester that asks for
    // more rows from inside the announcement is answered later, not with
    // rows inserted in the middle of another change.
    int notifying = 0;
};

// The first build needs no reset calls, as no view can be attached yet. With this as the context
// object, the connection ends with the model.
OvBookmarkModel::OvBookmarkModel(OvBookmarkManager *manager, QObject *parent)
    : QAbstractItemModel(parent)
    , d(new OvBookmarkModelPrivate(this, manager))
{
    d->rebuild();
    connect(manager, &OvBookmarkManager::changed, this,
            [this](const QString &address) { d->slotManagerChanged(address); });
}

// Defined here because deleting the private class needs its full definition, which the header does
// not have.
OvBookmarkModel::~OvBookmarkModel() = default;

OvBookmarkManager *OvBookmarkModel::manager() const
{
    return d->manager;
}

// A stale index gives a null bookmark, unlike an invalid one, which gives the root.
OvBookmark OvBookmarkModel::bookmarkForIndex(const QModelIndex &index) const
{
    const OvBookmarkNode *node = d->nodeFor(index);
    return node ? OvBookmark(node->element) : OvBookmark();
}

// Although const, this can insert rows and emit signals, since nodeForElement() reads unread
// folders on the way.
QModelIndex OvBookmarkModel::indexForBookmark(const OvBookmark &bookmark, int column) const
{
    return d->indexOf(d->nodeForElement(bookmark.internalElement()), column);
}

QModelIndex OvBookmarkModel::indexForAddress(const QString &address, int column) const
{
    const OvBookmark bookmark = d->manager->findByAddress(address);
    return bookmark.isNull() ? QModelIndex() : indexForBookmark(bookmark, column);
}

void OvBookmarkModel::setFilterText(const QString &text)
{
    if (text == d->filter)
        return;
    // The old indexes are declared void before the nodes go; the filter has to be set before
    // rebuild(), which reads it while creating nodes.
    beginResetModel();
    d->filter = text;
    d->rebuild();
    const Notifying guard(d->notifying);
    endResetModel();
}

QString OvBookmarkModel::filterText() const
{
    return d->filter;
}

// Only rows already read can be addressed, and only column 0 has children, so a parent in another
// column has none.
QModelIndex OvBookmarkModel::index(int row, int column, const QModelIndex &parent) const
{
    const OvBookmarkNode *node = d->nodeFor(parent);
    if (!node || row < 0 || column < 0 || column >= ColumnCount || parent.column() > 0
        || size_t(row) >= node->children.size())
        return QModelIndex();
    return createIndex(row, column, node->children[size_t(row)]->id);
}

QModelIndex OvBookmarkModel::parent(const QModelIndex &child) const
{
    const OvBookmarkNode *node = child.isValid() ? d->nodeFor(child) : nullptr;
    if (!node || !node->parent)
        return QModelIndex();
    return d->indexOf(node->parent);
}

// Counts the rows read so far: an unread folder reports 0 here while hasChildren() can say true,
// which is what makes a view offer to expand it and then call fetchMore().
int OvBookmarkModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const OvBookmarkNode *node = d->nodeFor(parent);
    return node ? int(node->children.size()) : 0;
}

int OvBookmarkModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return ColumnCount;
}

bool OvBookmarkModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return false;
    const OvBookmarkNode *node = d->nodeFor(parent);
    if (!node)
        return false;
    if (node->fetched)
        return !node->children.empty();
    // For an unread folder the first entry in the document decides, without creating nodes. This
    // holds under a filter as well: such a folder either shows all its contents or was let in by a
    // match below it.
    return isFolderElement(node->element) && !OvBookmarkGroup(node->element).first().isNull();
}

bool OvBookmarkModel::canFetchMore(const QModelIndex &parent) const
{
    const OvBookmarkNode *node = d->nodeFor(parent);
    // The column test is <= 0 because the invalid index, meaning the root, has column -1.
    return node && !node->fetched && parent.column() <= 0 && isFolderElement(node->element);
}

// During an announcement the request is dropped, not queued; canFetchMore() keeps answering true,
// so the view can ask again.
void OvBookmarkModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent) || d->notifying)
        return;
    d->fetch(d->nodeFor(parent));
}

QVariant OvBookmarkModel::data(const QModelIndex &index, int role) const
{
    const OvBookmarkNode *node = index.isValid() ? d->nodeFor(index) : nullptr;
    if (!node)
        return QVariant();
    const OvBookmark bookmark(node->element);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case NameColumn:
            return bookmark.fullText();
        case LocationColumn:
            if (bookmark.isGroup() || bookmark.isSeparator())
                return QString();
            // Editing starts from the address as stored, while display uses the readable form of
            // the URL.
            return role == Qt::EditRole ? node->element.attribute(QStringLiteral("href"))
                                        : bookmark.url().toDisplayString();
        case CommentColumn:
            return bookmark.description();
        case TagsColumn:
            return bookmark.isGroup() || bookmark.isSeparator() ? QString() : bookmark.metaDataItem(OvXbel::kTagsKey);
        case KeywordColumn:
            return bookmark.isGroup() || bookmark.isSeparator() ? QString()
                                                                : bookmark.metaDataItem(OvXbel::kKeywordKey);
        case AddedColumn:
        case LastVisitColumn: {
            if (bookmark.isSeparator())
                return QVariant();
            bool ok = false;
            const qint64 seconds
                = bookmark.metaDataItem(index.column() == AddedColumn ? OvXbel::kTimeAddedKey : OvXbel::kTimeVisitedKey)
                      .toLongLong(&ok);
            // Covers missing metadata, text that is no number, and zero or negative times; the
            // cell stays empty instead of showing a date around 1970.
            if (!ok || seconds <= 0)
                return QVariant();
            const QDateTime when = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
            // The day in the column; the time too in the tooltip.
            return role == Qt::EditRole ? QVariant(when)
                                        : QVariant(QLocale().toString(when.toLocalTime().date(), QLocale::ShortFormat));
        }
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (index.column() == LocationColumn && !bookmark.isGroup())
            return bookmark.url().toDisplayString();
        if (index.column() == AddedColumn || index.column() == LastVisitColumn) {
            // Goes through the EditRole branch to get the same checks; an invalid date means no
            // tooltip.
            const QDateTime when = data(index, Qt::EditRole).toDateTime();
            return when.isValid() ? QVariant(QLocale().toString(when.toLocalTime(), QLocale::LongFormat)) : QVariant();
        }
        return QVariant();
    case Qt::DecorationRole:
        if (index.column() != NameColumn || bookmark.isSeparator())
            return QVariant();
        return OvFaviconStore::defaultStore()->iconFor(bookmark);
    case AddressRole:
        return bookmark.address();
    case KindRole:
        return bookmark.isGroup() ? FolderKind : bookmark.isSeparator() ? SeparatorKind : BookmarkKind;
    case IconNameRole:
        return bookmark.icon();
    case VisitCountRole:
        // Missing or non-numeric text converts to 0.
        return bookmark.metaDataItem(QStringLiteral("visit_count")).toInt();
    case LastVisitRole: {
        bool ok = false;
        const qint64 seconds = bookmark.metaDataItem(QStringLiteral("time_visited")).toLongLong(&ok);
        return ok ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime();
    }
    case ToolbarRole:
        return bookmark.isGroup() && bookmark.toGroup().isToolbarGroup();
    case BookmarkRole:
        return QVariant::fromValue(bookmark);
    }
    return QVariant();
}

QVariant OvBookmarkModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NameColumn:
        return tr("Name", "@title:column");
    case LocationColumn:
        return tr("Location", "@title:column");
    case CommentColumn:
        return tr("Comment", "@title:column");
    case TagsColumn:
        return tr("Tags", "@title:column");
    case KeywordColumn:
        return tr("Keyword", "@title:column");
    case AddedColumn:
        return tr("Added", "@title:column");
    case LastVisitColumn:
        return tr("Last Visit", "@title:column");
    }
    return QVariant();
}

QHash<int, QByteArray> OvBookmarkModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names.insert(AddressRole, "address");
    names.insert(KindRole, "kind");
    names.insert(IconNameRole, "iconName");
    names.insert(VisitCountRole, "visitCount");
    names.insert(LastVisitRole, "lastVisit");
    names.insert(ToolbarRole, "toolbar");
    names.insert(BookmarkRole, "bookmark");
    return names;
}

Qt::ItemFlags OvBookmarkModel::flags(const QModelIndex &index) const
{
    const OvBookmarkNode *node = d->nodeFor(index);
    // A stale index has no node and gets no flags; the invalid index stands for the root, so empty
    // space in a view accepts drops.
    if (!node)
        return Qt::NoItemFlags;
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    const OvBookmark bookmark(node->element);
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (bookmark.isGroup())
        result |= Qt::ItemIsDropEnabled;
    const int column = index.column();
    // Names and comments can be edited on bookmarks and folders; location, tags and keyword on
    // bookmarks only; the two date columns not at all. setData() relies on this test, so a newly
    // editable column needs a case there too.
    const bool editable = column == NameColumn || column == CommentColumn ? !bookmark.isSeparator()
        : column == LocationColumn || column == TagsColumn || column == KeywordColumn
        ? !bookmark.isGroup() && !bookmark.isSeparator()
        : false;
    if (editable)
        result |= Qt::ItemIsEditable;
    return result;
}

bool OvBookmarkModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    OvBookmark bookmark = bookmarkForIndex(index);
    const QString text = value.toString();
    switch (index.column()) {
    case NameColumn:
        bookmark.setFullText(text);
        break;
    case LocationColumn:
        bookmark.setUrl(QUrl(text, QUrl::TolerantMode));
        break;
    case CommentColumn:
        bookmark.setDescription(text);
        break;
    case TagsColumn:
        bookmark.setMetaDataItem(OvXbel::kTagsKey, text);
        break;
    case KeywordColumn:
        bookmark.setMetaDataItem(OvXbel::kKeywordKey, text);
        break;
    }
    // The parent folder is announced, not the entry: resyncFolder() reports data changes for the
    // children of a folder that was read, and it is the row among these children that has to be
    // refreshed.
    d->manager->emitChanged(bookmark.parentGroup());
    return true;
}

// Changes only the document; there is no beginRemoveRows() here because resyncFolder() finds and
// announces the missing rows. Adding one would report the removal twice.
bool OvBookmarkModel::removeRows(int row, int count, const QModelIndex &parent)
{
    OvBookmarkNode *node = d->nodeFor(parent);
    // Added as size_t, since two large int values could overflow before the comparison.
    if (!node || row < 0 || count <= 0 || size_t(row) + size_t(count) > node->children.size())
        return false;
    OvBookmarkGroup folder(node->element);
    // Elements are collected before the first deletion, so the loop that deletes does not depend
    // on row numbers or on the children list.
    std::vector<QDomElement> doomed;
    for (int i = row; i < row + count; ++i)
        doomed.push_back(node->children[size_t(i)]->element);
    for (const QDomElement &element : doomed)
        folder.deleteBookmark(OvBookmark(element));
    d->manager->emitChanged(folder);
    return true;
}

QStringList OvBookmarkModel::mimeTypes() const
{
    return OvBookmark::List::mimeDataTypes();
}

QMimeData *OvBookmarkModel::mimeData(const QModelIndexList &indexes) const
{
    OvBookmark::List bookmarks;
    // A selection holds one index per selected cell, so a fully selected row arrives once for each
    // column; the node number keeps it to one bookmark.
    QSet<quintptr> seen;
    for (const QModelIndex &index : indexes) {
        const OvBookmarkNode *node = index.isValid() ? d->nodeFor(index) : nullptr;
        if (!node || seen.contains(node->id))
            continue;
        seen.insert(node->id);
        bookmarks.append(OvBookmark(node->element));
    }
    if (bookmarks.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    bookmarks.populateMimeData(data);
    return data;
}

Qt::DropActions OvBookmarkModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions OvBookmarkModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool OvBookmarkModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                      const QModelIndex &parent) const
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    if (action != Qt::CopyAction && action != Qt::MoveAction)
        return false;
    // An invalid parent is the root, so drops on empty space land at the top level; drops on a
    // bookmark or separator are refused.
    const OvBookmarkNode *node = d->nodeFor(parent);
    return node && isFolderElement(node->element) && OvBookmark::List::canDecode(data);
}

bool OvBookmarkModel::dropTarget(int row, const QModelIndex &parent, OvBookmarkGroup *folder, OvBookmark *after) const
{
    const OvBookmarkNode *node = d->nodeFor(parent);
    if (!node || !isFolderElement(node->element))
        return false;
    *folder = OvBookmarkGroup(node->element);
    // Row 2 means after the second shown child, and row 0 means first place, given as a null
    // bookmark. Row -1, a folder not read yet and a row beyond the list all mean the end.
    if (row < 0 || !node->fetched || size_t(row) > node->children.size()) {
        // At the end of the folder, also past what the filter hides.
        OvBookmark last;
        // Walks the document's entries and not the model's children, which lack whatever is hidden
        // or unread.
        for (OvBookmark entry = folder->first(); !entry.isNull(); entry = folder->next(entry))
            last = entry;
        *after = last;
    } else {
        *after = row == 0 ? OvBookmark() : OvBookmark(node->children[size_t(row) - 1]->element);
    }
    return true;
}

bool OvBookmarkModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                   const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    OvBookmarkGroup folder;
    OvBookmark after;
    if (!dropTarget(row, parent, &folder, &after))
        return false;
    // Holds the decoded elements apart from the manager's document until they are copied over.
    QDomDocument scratch;
    const OvBookmark::List dropped = OvBookmark::List::fromMimeData(data, scratch);
    if (dropped.isEmpty())
        return false;
    QDomDocument document = d->manager->internalDocument();
    for (const OvBookmark &bookmark : dropped) {
        // A deep copy made for the manager's document, since the decoded elements belong to
        // another one. It has no parent yet, so an element skipped below leaves no trace in the
        // tree.
        const QDomElement copy = document.importNode(bookmark.internalElement(), true).toElement();
        if (!isEntryTag(copy.tagName()))
            continue;
        folder.addBookmark(OvBookmark(copy));
        // Each copy is appended and then moved behind the previous one, which keeps their order:
        // dropping X and Y at row 1 of A, B starts with after = A and gives A, X, Y, B.
        folder.moveBookmark(OvBookmark(copy), after);
        after = OvBookmark(copy);
    }
    // Announced once after the loop, so the model compares the folder a single time however many
    // entries were dropped.
    d->manager->emitChanged(folder);
    return true;
}
