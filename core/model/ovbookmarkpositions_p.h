#ifndef OVBOOKMARKPOSITIONS_P_H
#define OVBOOKMARKPOSITIONS_P_H

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QHash>
#include <QList>

// Entry positions (bookmark, folder and separator children) of a document's
// elements, kept while the document is not changed. Whoever creates one
// keeps the document alive for its lifetime; while it exists, address()
// finds it through the document. Used from the GUI thread only.
//
// QDom has no change notification, but its node lists are live: it stamps
// them and rebuilds them after any insertion or removal anywhere in the
// document (attributes included). A private probe list tells from that stamp
// whether the document changed; if so, every kept position is dropped before
// one is used.
//
// Renaming an element (setTagName) is no insertion and moves no stamp. So
// when a folder's positions are kept, every child element is given its name
// from one fresh string per distinct name, held here as well; a rename drops
// one holder of that string, which is checked on every use of the folder
// (folders with more than a few distinct child names are counted through).
// Left open: a rename that coincides with a new lasting holder of the same
// string made after the last use, such as a kept copy of tagName() or a
// clone of a child element. The counts then agree and the rename is not seen
// until the document changes. setPrefix() does not change tagName(), which is
// all that positions read.
class OvEntryPositions
{
public:
    explicit OvEntryPositions(const QDomDocument &document);
    ~OvEntryPositions();

    /// The positions kept for @p document (a document node), or null.
    static OvEntryPositions *forDocument(const QDomNode &document);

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
        QDomElement parent; // held, so that its address cannot be reused while kept
        QList<QDomElement> elements;
        QHash<const void *, int> positions;
        QList<QString> names; // the children's names, shared with them
        QList<int> nameHolders; // children holding each name
        bool countOnly = false; // too many names: counted through
        bool renamed() const;
    };

    // The kept entries of @p parent, null if they cannot be kept soundly.
    const Entries *entriesOf(const QDomElement &parent);
    bool unchanged() const;
    void arm();

    QDomDocument document;
    QDomElement root;
    QDomElement probeHolder;
    QDomElement probeChild;
    QDomNodeList probe;
    QHash<const void *, Entries> byParent;

    Q_DISABLE_COPY(OvEntryPositions)
};

#endif
