#include "ovbookmarkpositions_p.h"

namespace
{
// Folders shorter than this are counted through directly: cheaper than
// keeping their positions.
constexpr int kCountLimit = 32;

// The identity of a node, for hashing: QDom offers equality only.
struct NodeKey : QDomNode {
    static constexpr auto member = &NodeKey::impl;
};

const void *key(const QDomNode &node)
{
    return node.*NodeKey::member;
}

QList<OvEntryPositions *> &registry()
{
    static QList<OvEntryPositions *> all;
    return all;
}

// A folder whose children carry more distinct names is counted through:
// every name is checked on each use.
constexpr int kMaxNames = 8;

// How many hold the text of @p name; -1 for text no one counts.
int holders(const QString &name)
{
    const QArrayData *data = const_cast<QString &>(name).data_ptr().d_ptr();
    return data ? data->ref_.loadRelaxed() : -1;
}

QString probeTag()
{
    return QStringLiteral("ov-probe");
}

QString restingTag()
{
    return QStringLiteral("ov-probe-resting");
}
} // namespace

OvEntryPositions::OvEntryPositions(const QDomDocument &document)
    : document(document)
{
    // Detached: it belongs to the document, but not to its tree.
    probeHolder = this->document.createElement(restingTag());
    probeChild = this->document.createElement(restingTag());
    probeHolder.appendChild(probeChild);
    arm();
    registry().append(this);
}

OvEntryPositions::~OvEntryPositions()
{
    registry().removeOne(this);
}

OvEntryPositions *OvEntryPositions::forDocument(const QDomNode &document)
{
    if (document.isNull())
        return nullptr;
    const void *wanted = key(document);
    for (OvEntryPositions *positions : std::as_const(registry())) {
        if (key(positions->document) == wanted)
            return positions;
    }
    return nullptr;
}

bool OvEntryPositions::isEntry(const QDomElement &element)
{
    const QString tag = element.tagName();
    return tag == QLatin1String("bookmark") || tag == QLatin1String("folder") || tag == QLatin1String("separator");
}

int OvEntryPositions::countPosition(const QDomElement &parent, const QDomElement &entry)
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

void OvEntryPositions::arm()
{
    // The list is built once under the probe name, then the child is renamed:
    // a rename is no insertion, so the list keeps what it holds until QDom
    // rebuilds it after a change, and then it no longer finds the child.
    probeChild.setTagName(probeTag());
    probe = probeHolder.elementsByTagName(probeTag());
    (void)probe.length();
    probeChild.setTagName(restingTag());
    root = document.documentElement();
}

bool OvEntryPositions::unchanged() const
{
    // setContent() may replace the tree without a node list noticing.
    return probe.length() == 1 && document.documentElement() == root;
}

bool OvEntryPositions::Entries::renamed() const
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (holders(names.at(i)) != nameHolders.at(i) + 1)
            return true;
    }
    return false;
}

const OvEntryPositions::Entries *OvEntryPositions::entriesOf(const QDomElement &parent)
{
    if (!unchanged()) {
        byParent.clear();
        arm();
    }
    const void *parentKey = key(parent);
    auto it = byParent.find(parentKey);
    if (it != byParent.end()) {
        if (it->countOnly)
            return nullptr;
        if (!it->renamed())
            return &*it;
        byParent.erase(it);
    }
    Entries entries;
    entries.parent = parent;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Every child takes its name from one fresh string per name, so that
        // a rename anywhere shows as one holder less.
        const QString tag = e.tagName();
        qsizetype name = entries.names.indexOf(tag);
        if (name < 0) {
            if (tag.isEmpty() || entries.names.size() == kMaxNames) {
                // Remembered until the document changes, so the attempt is not repeated.
                Entries counted;
                counted.parent = parent;
                counted.countOnly = true;
                byParent.insert(parentKey, std::move(counted));
                return nullptr;
            }
            entries.names.append(QString(tag.constData(), tag.size()));
            entries.nameHolders.append(0);
            name = entries.names.size() - 1;
        }
        e.setTagName(entries.names.at(name));
        ++entries.nameHolders[name];
        if (isEntry(e)) {
            entries.positions.insert(key(e), int(entries.elements.size()));
            entries.elements.append(e);
        }
    }
    return &*byParent.insert(parentKey, std::move(entries));
}

int OvEntryPositions::position(const QDomElement &parent, const QDomElement &entry)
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
    if (e.isNull())
        return counted;
    if (const Entries *entries = entriesOf(parent))
        return entries->positions.value(key(entry), -1);
    return countPosition(parent, entry);
}

QDomElement OvEntryPositions::entryAt(const QDomElement &parent, uint position)
{
    if (parent.isNull())
        return QDomElement();
    const Entries *entries = position < uint(kCountLimit) ? nullptr : entriesOf(parent);
    if (!entries) {
        uint seen = 0;
        for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (isEntry(e) && seen++ == position)
                return e;
        }
        return QDomElement();
    }
    return position < uint(entries->elements.size()) ? entries->elements.at(position) : QDomElement();
}
