// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKINDEX_P_H
#define OVBOOKMARKINDEX_P_H

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>

// What a manager keeps about its document to find entries quickly: entries by
// id, and the entry positions of long folders, for addresses. Registered for
// the document while it lives, so that the model's own edits (which know only
// their nodes) keep it current; a direct DOM edit is noticed only when the
// manager is told (invalidate()). Used from the GUI thread only.
//
// Nothing here trusts a kept entry blindly: a lookup by id checks that the
// element still carries the id and is still in the document, and a kept
// position is checked against the element at that position.
class OvBookmarkIndex
{
public:
    explicit OvBookmarkIndex(const QDomDocument &document);
    ~OvBookmarkIndex();

    /// The index registered for @p document (a document node), or null.
    static OvBookmarkIndex *forDocument(const QDomDocument &document);
    /// The index of the document @p node belongs to, or null.
    static OvBookmarkIndex *forNode(const QDomNode &node);

    /// The folder or bookmark of the document with @p id, or null.
    QDomElement findById(const QString &id);
    /// Collects the ids now if they are not kept yet: before an insertion,
    /// so that the entries already there hold theirs, not the copies.
    void collectIds();
    /// Whether an entry other than @p self in the document has @p id.
    bool idTaken(const QString &id, const QDomElement &self);
    /// @p element, a folder or bookmark now in the document, carries @p id.
    void added(const QString &id, const QDomElement &element);
    /// The entries of @p parent changed (added, moved away, removed).
    void entriesChanged(const QDomElement &parent);
    /// Forgets everything kept: the document may have been edited directly.
    void invalidate();
    /// Forgets the positions only: the ids are checked by the next
    /// assignIds(), which a save runs first.
    void forgetPositions();

    /// Gives every folder and bookmark without an id, or with one another
    /// entry has (the first in document order, or the one kept already), a
    /// new one, and brings the id index up to date on the way. Returns how
    /// many ids were taken twice.
    int assignIds();

    /// The position of @p entry among @p parent's entries, -1 if it is none.
    int position(const QDomElement &parent, const QDomElement &entry);
    /// The entry at @p position below @p parent, or null.
    QDomElement entryAt(const QDomElement &parent, uint position);

    /// Whether @p element's tag makes it an entry.
    static bool isEntry(const QDomElement &element);
    /// The position without any kept state, by counting the entries before it.
    static int countPosition(const QDomElement &parent, const QDomElement &entry);

private:
    struct Entries {
        QList<QDomElement> elements;
        QHash<QString, int> positionById;
    };
    // The kept entries of @p parent, null for a parent that has no key.
    Entries *entriesOf(const QDomElement &parent, bool rebuild);
    QString keyOf(const QDomElement &parent) const;
    bool inDocument(const QDomElement &element) const;
    void buildIds();

    QDomDocument m_document;
    QHash<QString, QDomElement> m_byId;
    bool m_idsBuilt = false;
    qsizetype m_idCount = 0; // when last collected
    QHash<QString, Entries> m_entriesByParent; // by the parent's id, "" for the root

    Q_DISABLE_COPY(OvBookmarkIndex)
};

// Ids: short random XML names, unique with overwhelming odds between machines
// editing copies of one collection. OVBOOKMARKS_ID_SEED in the environment
// makes them the same in every run, for tests.
namespace OvBookmarkIds
{
QString mint();
/// Gives @p element, a new folder or bookmark, a fresh id, unique in its
/// document's index when it has one.
void assignFresh(QDomElement &element);
/// Prepares @p subtree, about to be inserted into a folder of its document:
/// each folder and bookmark in it keeps its id while no other entry of the
/// collection has it, and gets a new one otherwise.
void claimForInsert(const QDomElement &subtree);
/// Sets the "modified" time of @p element, a folder or bookmark in a tree,
/// to now. Entries being built (no parent yet) and visits are no edits.
void markModified(QDomElement element);
} // namespace OvBookmarkIds

#endif
