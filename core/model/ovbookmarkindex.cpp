// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkindex_p.h"

#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include <QDateTime>
#include <QMutex>
#include <QRandomGenerator64>

namespace
{
// Folders shorter than this are counted through directly: cheaper than
// keeping their positions.
constexpr int kCountLimit = 32;

// Holds plain pointers without owning them: each index enters itself when constructed and leaves
// in its destructor, so no pointer here outlives its index. The static is created on first call.
QList<OvBookmarkIndex *> &registry()
{
    static QList<OvBookmarkIndex *> all;
    return all;
}

// One attribute more than the reader takes and the file would not be read
// again: an entry that full gets no id (a new value for one it has is fine).
bool hasRoomForId(const QDomElement &element)
{
    return element.hasAttribute(OvXbel::kIdAttribute)
        || element.attributes().count() < OvXmlIo::kMaxAttributesPerElement;
}

// Separators are left out, which is why position() has to locate them through a neighbour that has
// an id.
bool hasId(const QString &tag)
{
    return tag == OvXbel::kBookmarkTag || tag == OvXbel::kFolderTag;
}

// Every folder and bookmark below @p root in document order, without
// recursion; separators and everything inside a bookmark are skipped.
template<typename Visit>
void forEachIdentified(const QDomElement &root, Visit visit)
{
    const QString folderTag = OvXbel::kFolderTag;
    const QString bookmarkTag = OvXbel::kBookmarkTag;
    QDomElement parent = root;
    QDomElement current = root.firstChildElement();
    for (;;) {
        if (current.isNull()) {
            // Ends the walk when the children of root itself run out; root is never passed to
            // visit. A null root ends here too, since its first child is null and parent equals
            // root.
            if (parent == root)
                return;
            // Continue after the finished folder. The sibling must be read before parent moves up
            // a level. As the way back is found through parentNode(), visit may change attributes
            // but must not move or remove the element it is given.
            current = parent.nextSiblingElement();
            parent = parent.parentNode().toElement();
            continue;
        }
        const QString tag = current.tagName();
        if (tag == folderTag) {
            visit(current);
            parent = current;
            current = current.firstChildElement();
            continue;
        }
        if (tag == bookmarkTag)
            visit(current);
        current = current.nextSiblingElement();
    }
}
} // namespace

OvBookmarkIndex::OvBookmarkIndex(const QDomDocument &document)
    : m_document(document)
{
    registry().append(this);
}

OvBookmarkIndex::~OvBookmarkIndex()
{
    registry().removeOne(this);
}

OvBookmarkIndex *OvBookmarkIndex::forDocument(const QDomDocument &document)
{
    if (document.isNull())
        return nullptr;
    for (OvBookmarkIndex *index : std::as_const(registry())) {
        // QDom compares nodes by identity, not content, so a copy of the document with equal text
        // does not match.
        if (index->m_document == document)
            return index;
    }
    return nullptr;
}

OvBookmarkIndex *OvBookmarkIndex::forNode(const QDomNode &node)
{
    if (node.isNull() || registry().isEmpty())
        return nullptr;
    return forDocument(node.ownerDocument());
}

// Climbs to the topmost ancestor and compares that. ownerDocument() would not do, because an
// element taken out of the tree still names the document it came from.
bool OvBookmarkIndex::inDocument(const QDomElement &element) const
{
    QDomNode node = element;
    for (QDomNode parent = node.parentNode(); !parent.isNull(); parent = parent.parentNode())
        node = parent;
    return node == m_document;
}

void OvBookmarkIndex::buildIds()
{
    m_byId.clear();
    m_byId.reserve(m_idCount);
    forEachIdentified(m_document.documentElement(), [this](const QDomElement &element) {
        const QString id = element.attribute(OvXbel::kIdAttribute);
        // The first keeps it, as the next save decides.
        if (!id.isEmpty() && !m_byId.contains(id))
            m_byId.insert(id, element);
    });
    m_idsBuilt = true;
    m_idCount = m_byId.size();
}

void OvBookmarkIndex::collectIds()
{
    if (!m_idsBuilt)
        buildIds();
}

// A stale entry is dropped, not searched for elsewhere: m_idsBuilt stays true, so an id written
// directly onto another element is found only after added(), assignIds() or a fresh collection.
QDomElement OvBookmarkIndex::findById(const QString &id)
{
    if (id.isEmpty())
        return QDomElement();
    if (!m_idsBuilt)
        buildIds();
    const auto it = m_byId.find(id);
    if (it == m_byId.end())
        return QDomElement();
    // Removed from the document, or given another id directly.
    if (it->attribute(OvXbel::kIdAttribute) != id || !inDocument(*it)) {
        m_byId.erase(it);
        return QDomElement();
    }
    return *it;
}

bool OvBookmarkIndex::idTaken(const QString &id, const QDomElement &self)
{
    const QDomElement holder = findById(id);
    return !holder.isNull() && holder != self;
}

void OvBookmarkIndex::added(const QString &id, const QDomElement &element)
{
    // Before the ids are collected there is nothing to update, as buildIds() will read this one
    // from the tree. Afterwards the new element replaces any earlier holder of the id.
    if (m_idsBuilt && !id.isEmpty())
        m_byId.insert(id, element);
}

void OvBookmarkIndex::entriesChanged(const QDomElement &parent)
{
    if (m_entriesByParent.isEmpty())
        return;
    const QString key = keyOf(parent);
    if (!key.isNull())
        m_entriesByParent.remove(key);
}

void OvBookmarkIndex::invalidate()
{
    // m_idCount is left alone, since it only sizes the hash for the next collection.
    m_byId.clear();
    m_idsBuilt = false;
    m_entriesByParent.clear();
}

// One walk both checks and fills m_byId. With nothing kept, two bookmarks sharing an id resolve in
// document order: the first is inserted, the second finds it, is counted and gets a new id, and
// the result is 1. Entries that merely lack an id are not counted.
int OvBookmarkIndex::assignIds()
{
    // Kept ids are checked, not collected again: most are where they were.
    const bool kept = m_idsBuilt;
    if (!kept) {
        m_byId.clear();
        m_byId.reserve(m_idCount);
    }
    int duplicates = 0;
    const QString idAttribute = OvXbel::kIdAttribute;
    forEachIdentified(m_document.documentElement(), [&](QDomElement element) {
        QString id = element.attribute(idAttribute);
        if (!id.isEmpty()) {
            const auto it = m_byId.find(id);
            if (it == m_byId.end()) {
                m_byId.insert(id, element);
                return;
            }
            if (*it == element)
                return;
            // A kept entry that was removed, or given another id directly,
            // leaves its id to this one; one still there keeps it.
            if (kept && (it->attribute(idAttribute) != id || !inDocument(*it))) {
                *it = element;
                return;
            }
            // Needs no check for room, because replacing the value of an existing attribute adds
            // none.
            ++duplicates;
        } else if (!hasRoomForId(element)) {
            return;
        }
        // With nothing kept, the map holds just the ids walked so far. Should a later entry
        // already carry the id minted here, that entry is the one treated as the duplicate.
        do
            id = OvBookmarkIds::mint();
        while (m_byId.contains(id));
        element.setAttribute(idAttribute, id);
        m_byId.insert(id, element);
    });
    m_idsBuilt = true;
    m_idCount = m_byId.size();
    // Positions are kept by the parents' ids, some of which are new.
    m_entriesByParent.clear();
    return duplicates;
}

void OvBookmarkIndex::forgetPositions()
{
    m_entriesByParent.clear();
}

bool OvBookmarkIndex::isEntry(const QDomElement &element)
{
    const QString tag = element.tagName();
    return tag == OvXbel::kBookmarkTag || tag == OvXbel::kFolderTag || tag == OvXbel::kSeparatorTag;
}

int OvBookmarkIndex::countPosition(const QDomElement &parent, const QDomElement &entry)
{
    if (parent.isNull() || entry.isNull() || !isEntry(entry) || entry.parentNode() != parent)
        return -1;
    int position = 0;
    for (QDomElement e = entry.previousSiblingElement(); !e.isNull(); e = e.previousSiblingElement()) {
        if (isEntry(e))
            ++position;
    }
    return position;
}

// A folder without an id yields an empty key, so no positions are kept for it and callers fall
// back to counting.
QString OvBookmarkIndex::keyOf(const QDomElement &parent) const
{
    // Ids are XML names, which never hold a slash.
    if (parent == m_document.documentElement())
        return QStringLiteral("/");
    return parent.attribute(OvXbel::kIdAttribute);
}

// A kept list is returned unchecked; callers compare the element they use and ask again with
// rebuild set if it does not match. The pointer leads into the hash, so use it before
// m_entriesByParent changes again.
OvBookmarkIndex::Entries *OvBookmarkIndex::entriesOf(const QDomElement &parent, bool rebuild)
{
    const QString key = keyOf(parent);
    if (key.isEmpty())
        return nullptr;
    auto it = m_entriesByParent.find(key);
    if (it != m_entriesByParent.end() && !rebuild)
        return &*it;
    Entries entries;
    const QString idAttribute = OvXbel::kIdAttribute;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (!isEntry(e))
            continue;
        const QString id = e.attribute(idAttribute);
        // The list's size before the append is this entry's position. If two entries share an id
        // the later one wins, and position() then counts for the other.
        if (!id.isEmpty())
            entries.positionById.insert(id, int(entries.elements.size()));
        entries.elements.append(e);
    }
    return &*m_entriesByParent.insert(key, std::move(entries));
}

int OvBookmarkIndex::position(const QDomElement &parent, const QDomElement &entry)
{
    if (parent.isNull() || entry.isNull() || !isEntry(entry) || entry.parentNode() != parent)
        return -1;
    // Near the start of a folder counting is cheapest; it also spares short
    // folders an index.
    int counted = 0;
    QDomElement e = entry.previousSiblingElement();
    for (int steps = 0; !e.isNull() && steps < kCountLimit; ++steps, e = e.previousSiblingElement()) {
        if (isEntry(e))
            ++counted;
    }
    // The start of the folder was reached within the limit, so the count is exact. The limit
    // applies to all sibling elements stepped over, not only entries.
    if (e.isNull())
        return counted;

    // An entry without an id (a separator) is found from the nearest one
    // before it that has one.
    QDomElement anchor = entry;
    // How many entries lie from the anchor to the entry. For the second of two separators
    // following a bookmark at position 40, the anchor becomes that bookmark, after is 2 and the
    // result is 42.
    int after = 0;
    QString id = entry.attribute(OvXbel::kIdAttribute);
    while (id.isEmpty() && after < kCountLimit) {
        anchor = anchor.previousSiblingElement();
        if (anchor.isNull())
            return countPosition(parent, entry);
        if (isEntry(anchor)) {
            ++after;
            id = anchor.attribute(OvXbel::kIdAttribute);
        }
    }
    if (id.isEmpty())
        return countPosition(parent, entry);
    // First the kept list, then one rebuilt from the tree.
    for (bool rebuild : {false, true}) {
        const Entries *entries = entriesOf(parent, rebuild);
        if (!entries)
            break;
        const int kept = entries->positionById.value(id, -1);
        // This shows that the list has the anchor there, not that nothing before it has changed.
        // Model edits therefore have to report through entriesChanged().
        if (kept >= 0 && entries->elements.at(kept) == anchor)
            return kept + after;
    }
    return countPosition(parent, entry);
}

QDomElement OvBookmarkIndex::entryAt(const QDomElement &parent, uint position)
{
    if (parent.isNull())
        return QDomElement();
    if (position >= uint(kCountLimit)) {
        for (bool rebuild : {false, true}) {
            const Entries *entries = entriesOf(parent, rebuild);
            if (!entries)
                break;
            // The kept length is taken as it is, without a rebuild: with 40 entries kept, position
            // 40 gives null.
            if (position >= uint(entries->elements.size()))
                return QDomElement();
            const QDomElement kept = entries->elements.at(position);
            // An element since removed or moved to another folder fails this test and causes the
            // rebuild.
            if (kept.parentNode() == parent && isEntry(kept))
                return kept;
        }
    }
    uint seen = 0;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // seen advances only for entries. For position 1 among a title, a bookmark and a
        // separator, the title is skipped, the bookmark is 0 and the separator is returned.
        if (isEntry(e) && seen++ == position)
            return e;
    }
    return QDomElement();
}

namespace OvBookmarkIds
{
QString mint()
{
    static QMutex mutex;
    static QRandomGenerator64 generator = [] {
        bool seeded = false;
        // An unset or non-numeric variable leaves seeded false, and the system generator supplies
        // the seed.
        const quint64 seed = qEnvironmentVariable("OVBOOKMARKS_ID_SEED").toULongLong(&seeded);
        return seeded ? QRandomGenerator64(seed) : QRandomGenerator64(QRandomGenerator::system()->generate64());
    }();
    // A letter, then eleven of 32 letters and digits: 59 random bits, short
    // enough to read, and an XML name.
    static constexpr char kDigits[] = "abcdefghijkmnpqrstuvwxyz23456789";
    // The generator's state is shared by all callers, so drawing from it is serialised.
    QMutexLocker locker(&mutex);
    quint64 bits = generator.generate();
    char text[12];
    // Each character takes the remainder and divides it away. With bits at 27, 27 % 26 gives 'b'
    // and leaves 1, which gives another 'b' and leaves 0, so ten 'a' follow.
    text[0] = char('a' + bits % 26);
    bits /= 26;
    for (int i = 1; i < 12; ++i) {
        text[i] = kDigits[bits % 32];
        bits /= 32;
    }
    // The length is passed because text has no terminating null.
    return QString::fromLatin1(text, 12);
}

void assignFresh(QDomElement &element)
{
    // A full element is left without an id, so callers must be ready for an empty one.
    if (!hasRoomForId(element))
        return;
    OvBookmarkIndex *index = OvBookmarkIndex::forNode(element);
    QString id;
    do
        id = mint();
    while (index && !index->findById(id).isNull());
    // The id is not entered in the index here; claimForInsert() does that through added().
    element.setAttribute(OvXbel::kIdAttribute, id);
}

void claimForInsert(const QDomElement &subtree)
{
    OvBookmarkIndex *index = OvBookmarkIndex::forNode(subtree);
    const auto claim = [index](QDomElement element) {
        QString id = element.attribute(OvXbel::kIdAttribute);
        // Without an index there is nothing to compare with: present ids stay and only missing
        // ones are filled in.
        if (!index) {
            if (id.isEmpty())
                assignFresh(element);
            return;
        }
        if (id.isEmpty() || index->idTaken(id, element)) {
            assignFresh(element);
            // Read again because assignFresh() may have declined; added() ignores an empty id.
            id = element.attribute(OvXbel::kIdAttribute);
        }
        index->added(id, element);
    };
    if (!hasId(subtree.tagName()))
        return;
    // forEachIdentified() does not visit its root, so the subtree's top element is claimed
    // separately.
    claim(subtree);
    if (subtree.tagName() == OvXbel::kFolderTag)
        forEachIdentified(subtree, claim);
}

void markModified(QDomElement element)
{
    if (!hasId(element.tagName()) || element.parentNode().isNull())
        return;
    // Stored in UTC to whole seconds, so times from machines in different zones compare directly.
    element.setAttribute(OvXbel::kModifiedAttribute, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
}
} // namespace OvBookmarkIds
