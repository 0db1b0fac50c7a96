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
// one is used. Renaming an element (setTagName, setPrefix) is no insertion
// and is not seen.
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
    };

    const Entries &entriesOf(const QDomElement &parent);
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
