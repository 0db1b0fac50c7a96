// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarksnapshot.h"
#include "ovbookmarksnapshot_p.h"

#include "ovbookmarkmanager.h"
#include "ovbookmarks_debug_p.h"
#include "ovreplacingfile_p.h"
#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Type = OvBookmarkSnapshot::Type;
using Status = OvBookmarkSnapshot::Status;

// The reasons are the manager's own texts, so that both say the same.
QString managerText(const char *text)
{
    // The lookup succeeds only if the context and the note match those of the manager's own call.
    // For a text with no translation, translate() returns the source text, so the English reason
    // is the fallback.
    return QCoreApplication::translate("OvBookmarkManager", text, "@info reason a file was not read");
}

QString tooLargeReason()
{
    // The limit is held in bytes and shown in whole MiB by integer division: a limit of 10485760
    // would read as 10.
    return managerText("it is larger than %1 MiB").arg(OvXmlIo::kMaxDocumentSize / (1024 * 1024));
}

// Names older files used, mapped as OvBookmark::icon() maps them.
QString currentIconName(const QString &name)
{
    if (name == QLatin1String("bookmark_folder"))
        return QStringLiteral("folder-bookmarks");
    if (name == QLatin1String("www"))
        return QStringLiteral("internet-web-browser");
    // Any other name passes through unchanged, an empty one included, so an entry without an icon
    // stays without one.
    return name;
}

// The first bytes of a file, as many as were checked: a file that grows
// while it is read is not read past them.
class CheckedPart : public QIODevice
{
public:
    // The file is borrowed and has to outlive this device. Reading starts wherever the file
    // stands, so the caller seeks to the start first.
    CheckedPart(QFile *file, qint64 size)
        : m_file(file)
        , m_size(size)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // With 100 bytes checked and 90 already read, a request for 64 is cut to 10, and the next
        // call reports the end with -1, even if the file has grown to 500 bytes by then.
        const qint64 left = m_size - m_read;
        if (left <= 0)
            return -1;
        const qint64 got = m_file->read(data, qMin(maxSize, left));
        // Only bytes that really arrived are counted: a short read leaves the rest for the next
        // call, and an error of -1 must not lower the count.
        if (got > 0)
            m_read += got;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile *m_file;
    qint64 m_size;
    qint64 m_read = 0;
};

// Fills a snapshot entry by entry, in document order.
class Builder
{
public:
    // The builder fills the private object but does not own it. For each entry the order is
    // begin(), then the texts through at(), then finish() once all its descendants are in; index()
    // comes last.
    explicit Builder(OvBookmarkSnapshotPrivate *d)
        : m_d(d)
    {
    }

    // For texts most entries have their own of: no lookup.
    quint32 store(const QString &text)
    {
        // Index 0 stands for no text, in every text field of an entry. It takes up no new slot,
        // and index() can test an id for presence by comparing with 0.
        if (text.isEmpty())
            return 0;
        m_d->strings.append(text);
        return static_cast<quint32>(m_d->strings.size() - 1);
    }

    // For texts many entries share (icons, tags, keywords): held once.
    quint32 intern(const QString &text)
    {
        if (text.isEmpty())
            return 0;
        // Ten bookmarks tagged "work" add one string here, and all ten entries carry its index.
        // Slots made by store() are not in this table, so a text passed to both methods is held
        // twice.
        const auto it = m_strings.constFind(text);
        if (it != m_strings.constEnd())
            return it.value();
        const auto index = static_cast<quint32>(m_d->strings.size());
        m_d->strings.append(text);
        m_strings.insert(text, index);
        return index;
    }

    // A new entry in @p parent (-1 for the root), @p position there.
    int begin(Type type, int parent, int position)
    {
        // Entries are appended when they open, before their children, so the list is in document
        // order and a parent has a smaller index than its children. The parent must therefore be
        // in the list already, as its depth is read here.
        OvSnapshotEntry entry;
        entry.type = type;
        entry.parent = parent;
        entry.position = position;
        // The root gets depth -1, an entry directly in it 0, and one in a folder below that 1.
        entry.depth = parent < 0 ? -1 : m_d->entries.at(parent).depth + 1;
        m_d->entries.append(entry);
        if (type == Type::Bookmark)
            ++m_d->bookmarks;
        return int(m_d->entries.size() - 1);
    }

    // The reference points into the list and lasts only until the next begin(), which may move the
    // entries. Storing texts is fine meanwhile, since they go to a different list.
    OvSnapshotEntry &at(int index) { return m_d->entries[index]; }

    // The end is one past the last descendant. For a root 0 holding folder 1 with bookmarks 2 and
    // 3, finishing the folder sets its end to 4, and bookmark 2 gets end 3. Called before the
    // children are in, it would leave them out of the range.
    void finish(int index) { m_d->entries[index].end = int(m_d->entries.size()); }

    // The lookups, once every entry is in.
    void index()
    {
        // The table served only to find shared texts while building, so its memory is given back
        // before the lookups are made.
        m_strings = {};
        m_d->byId.reserve(m_d->entries.size());
        for (qsizetype i = 0; i < m_d->entries.size(); ++i) {
            // The root at index 0 gets no id lookup, and separators get none either. An empty id
            // has index 0 and is skipped, so entries without an id do not collide with each other.
            OvSnapshotEntry &entry = m_d->entries[i];
            // Folders and bookmarks, the first of an id that occurs twice, as
            // findById() finds them.
            if (entry.id && i > 0 && entry.type != Type::Separator && !m_d->byId.contains(m_d->strings.at(entry.id)))
                m_d->byId.insert(m_d->strings.at(entry.id), qint32(i));
            if (entry.type != Type::Bookmark)
                continue;
            // Bookmarks with the same URL text form a chain through the entries. For bookmarks 2,
            // 5 and 9, the chain holds first 2 and last 9, entry 2 points to 5 and entry 5 to 9.
            // Keeping the last one makes each addition one step, with no walk along the chain.
            OvBookmarkSnapshotPrivate::UrlChain &chain = m_d->byUrl[m_d->strings.at(entry.url)];
            if (chain.last >= 0) {
                // Each URL was given a slot of its own by store(), so overwriting the duplicate's
                // slot changes no other entry. Bookmarks without a URL all use slot 0, which the
                // comparison leaves alone.
                m_d->entries[chain.last].nextSameUrl = qint32(i);
                // A duplicate's text goes, the first one's is shared.
                if (entry.url != m_d->entries.at(chain.first).url)
                    m_d->strings[entry.url] = m_d->strings.at(m_d->entries.at(chain.first).url);
            } else {
                chain.first = qint32(i);
            }
            chain.last = qint32(i);
        }
    }

private:
    OvBookmarkSnapshotPrivate *m_d;
    QHash<QString, quint32> m_strings;
};

// These are the elements that count as entries and take a position in their folder; title, comment
// and info elements do not.
bool isEntryName(QStringView name)
{
    return name == OvXbel::kBookmarkTag || name == OvXbel::kFolderTag || name == OvXbel::kSeparatorTag;
}

// The items of a metadata block the snapshot keeps.
struct MetaDataItems {
    QString tags;
    QString keyword;
    QString timeAdded;
    QString timeVisited;
};

// The state of an open folder or entry while the stream is read.
struct Open {
    // Index of the entry in the snapshot. The texts are gathered here and stored only when the
    // element closes, because the choice between metadata blocks is not known earlier.
    int index = -1;
    int entries = 0; // of a folder, so far
    // Flags are kept instead of testing the texts for being empty, so that an empty first title
    // still counts: with an empty title followed by one reading "x", the entry has no title.
    bool title = false; // its first <title> was seen
    bool desc = false;
    bool info = false;
    bool productBlock = false; // a metadata block of the product's was seen
    bool ownerlessBlock = false;
    bool desktopBlock = false;
    QString titleText;
    QString descText;
    // The two kinds of block are gathered apart, as an ownerless block may come before the
    // product's, which then takes precedence.
    MetaDataItems product;
    MetaDataItems ownerless;
    QString iconName;
    QString iconUrl;
    QString legacyIcon;
};

// One open element. Text inside a title, comment or metadata item goes to
// its sink, also from elements nested inside: QDom's text() reads them all.
struct Element {
    enum Kind : quint8 {
        Folder,
        Entry, // a bookmark or a separator
        Info,
        ProductBlock,
        OwnerlessBlock,
        DesktopBlock,
        // An element whose children are not interpreted. A bookmark nested inside a title is of no
        // interest for that reason: its parent has this kind, not that of a folder.
        Other,
    };
    Kind kind = Other;
    bool tags = false; // a block's first <tags> was seen
    bool keyword = false;
    bool timeAdded = false;
    bool timeVisited = false;
    bool icon = false;
    // Borrowed: it points into an Open, which stays in place until its entry is finished. Null
    // means that the text is dropped.
    QString *sink = nullptr;
};

// Reads from a device, not from bytes: the reader then decodes a block at a
// time instead of the whole text at once.
void readStream(QIODevice *device, bool empty, OvBookmarkSnapshotPrivate *d, Builder &builder)
{
    QXmlStreamReader reader(device);
    // Names are then compared as written, prefix included, and a prefix that was never declared is
    // not an error.
    reader.setNamespaceProcessing(false);
    // A deque does not move its elements when one is added or removed at the end. The sinks point
    // into these objects, so a container that relocates them would leave the sinks dangling.
    std::deque<Open> open; // folders and entries; references stay valid
    std::deque<Element> elements;

    const auto finishEntry = [&] {
        Open &o = open.back();
        OvSnapshotEntry &entry = builder.at(o.index);
        // A separator keeps no title or comment, but its metadata is stored like that of the
        // others.
        if (entry.type != Type::Separator) {
            o.titleText.replace(QLatin1Char('\n'), QLatin1Char(' '));
            o.descText.replace(QLatin1Char('\n'), QLatin1Char(' '));
            entry.title = builder.store(o.titleText);
            entry.comment = builder.store(o.descText);
        }
        // One block is taken whole and the two are never merged: if the product's block has no
        // tags, the entry has none, even when an ownerless block lists some.
        const MetaDataItems &items = o.productBlock ? o.product : o.ownerless;
        entry.tags = builder.intern(items.tags);
        entry.keyword = builder.intern(items.keyword);
        entry.timeAdded = builder.store(items.timeAdded);
        entry.timeVisited = builder.store(items.timeVisited);
        // The name from the desktop block wins, and the icon attribute on the entry itself is used
        // only when that name is empty. The mapping of older names applies to both.
        entry.icon = builder.intern(currentIconName(o.iconName.isEmpty() ? o.legacyIcon : o.iconName));
        entry.iconUrl = builder.intern(o.iconUrl);
        builder.finish(o.index);
        open.pop_back();
    };

    // An error in the document also ends this loop, with whatever was read up to then already in
    // the snapshot.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.qualifiedName();
            Element element;
            // A nested element takes over its parent's sink, so a title holding "a", then an
            // element with "b", then "c" is gathered as "abc".
            element.sink = elements.empty() ? nullptr : elements.back().sink;
            const Element::Kind parentKind = elements.empty() ? Element::Other : elements.back().kind;
            const bool inEntry = !elements.empty() && (parentKind == Element::Folder || parentKind == Element::Entry);
            if (elements.empty() || (parentKind == Element::Folder && isEntryName(name))) {
                // The document element counts as a folder whatever its name is; rootTag() lets a
                // caller see which name it had.
                const Type type = elements.empty() || name == OvXbel::kFolderTag ? Type::Folder
                    : name == OvXbel::kBookmarkTag                               ? Type::Bookmark
                                                                                 : Type::Separator;
                // Parent and position are taken before the new entry goes onto the stack, since
                // the last open one is still the parent here. Only entries advance the counter: in
                // a folder with a title, a bookmark and a separator, the bookmark is at 0 and the
                // separator at 1.
                const int parent = open.empty() ? -1 : open.back().index;
                const int position = open.empty() ? 0 : open.back().entries++;
                if (elements.empty())
                    d->rootTag = name.toString();
                const int index = builder.begin(type, parent, position);
                OvSnapshotEntry &entry = builder.at(index);
                const QXmlStreamAttributes attributes = reader.attributes();
                entry.id = builder.store(attributes.value(OvXbel::kIdAttribute).toString());
                entry.url = builder.store(attributes.value(OvXbel::kHrefAttribute).toString());
                entry.added = builder.store(attributes.value(QLatin1String("added")).toString());
                entry.modified = builder.store(attributes.value(OvXbel::kModifiedAttribute).toString());
                entry.visited = builder.store(attributes.value(QLatin1String("visited")).toString());
                // The attribute is ignored on bookmarks and separators, so only a folder can be
                // the toolbar.
                entry.toolbar = type == Type::Folder && attributes.value(OvXbel::kToolbarAttribute) == OvXbel::kYes;
                open.emplace_back();
                open.back().index = index;
                open.back().legacyIcon = attributes.value(OvXbel::kLegacyIconAttribute).toString();
                element.kind = type == Type::Folder ? Element::Folder : Element::Entry;
                element.sink = nullptr;
            } else if (inEntry) {
                // The innermost open entry is the one this child belongs to. A second title,
                // comment or info element falls through all branches, stays of kind Other and
                // leaves the first one's content alone.
                Open &o = open.back();
                if (name == OvXbel::kTitleTag && !o.title) {
                    o.title = true;
                    element.sink = &o.titleText;
                } else if (name == OvXbel::kDescTag && !o.desc) {
                    o.desc = true;
                    element.sink = &o.descText;
                } else if (name == OvXbel::kInfoTag && !o.info) {
                    o.info = true;
                    element.kind = Element::Info;
                }
            } else if (parentKind == Element::Info && name == OvXbel::kMetadataTag) {
                // As OvBookmark::metaData() picks them: the first block of the
                // product, else the last one without an owner.
                Open &o = open.back();
                const QStringView owner = reader.attributes().value(OvXbel::kOwnerAttribute);
                if (owner == OvXbel::kProductOwnerUri && !o.productBlock) {
                    o.productBlock = true;
                    element.kind = Element::ProductBlock;
                } else if (owner.isEmpty()) {
                    o.ownerlessBlock = true;
                    // Each ownerless block clears what the one before it gave, so the last one
                    // counts even when it is empty, and items from two blocks never mix.
                    o.ownerless = {};
                    element.kind = Element::OwnerlessBlock;
                } else if (owner == OvXbel::kDesktopBookmarkOwnerUri && !o.desktopBlock) {
                    o.desktopBlock = true;
                    element.kind = Element::DesktopBlock;
                }
            } else if (parentKind == Element::ProductBlock || parentKind == Element::OwnerlessBlock) {
                // The flags for items already seen sit on the block and not on the entry, so a
                // later ownerless block starts with fresh ones. Within a block the first item of a
                // name counts.
                Element &block = elements.back();
                Open &o = open.back();
                MetaDataItems &items = parentKind == Element::ProductBlock ? o.product : o.ownerless;
                if (name == OvXbel::kTagsKey && !block.tags) {
                    block.tags = true;
                    element.sink = &items.tags;
                } else if (name == OvXbel::kKeywordKey && !block.keyword) {
                    block.keyword = true;
                    element.sink = &items.keyword;
                } else if (name == OvXbel::kTimeAddedKey && !block.timeAdded) {
                    block.timeAdded = true;
                    element.sink = &items.timeAdded;
                } else if (name == OvXbel::kTimeVisitedKey && !block.timeVisited) {
                    block.timeVisited = true;
                    element.sink = &items.timeVisited;
                }
            } else if (parentKind == Element::DesktopBlock && name == OvXbel::kIconTag && !elements.back().icon) {
                // Only the first icon element of the block is used, even if it has neither a name
                // nor an address.
                elements.back().icon = true;
                const QXmlStreamAttributes attributes = reader.attributes();
                open.back().iconName = attributes.value(OvXbel::kIconNameAttribute).toString();
                open.back().iconUrl = attributes.value(OvXbel::kHrefAttribute).toString();
            }
            // Pushed for every start element, known or not, so that each end element takes off
            // exactly its own and the last one is always the innermost open element.
            elements.push_back(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The entry is finished here, after all its children, which is what makes its end
            // index right.
            if (elements.back().kind == Element::Folder || elements.back().kind == Element::Entry)
                finishEntry();
            elements.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // QDom drops text that is only white space, unless it is CDATA.
            if (!elements.empty() && elements.back().sink && (reader.isCDATA() || !reader.text().trimmed().isEmpty()))
                elements.back().sink->append(reader.text());
            break;
        default:
            break;
        }
    }
    // A reader given no bytes reports a premature end of the document. Empty input is a valid
    // empty collection here, so that error is ignored.
    if (reader.hasError() && !empty) {
        d->status = Status::NotWellFormed;
        d->error = managerText("it is not well-formed at line %1, column %2: %3")
                       .arg(reader.lineNumber())
                       .arg(reader.columnNumber())
                       .arg(reader.errorString());
    }
    // After an error some elements never got their end. Finishing them from the innermost outwards
    // stores their gathered texts and gives each an end index.
    while (!open.empty())
        finishEntry();
}

// The root alone, as the manager starts over with.
void ensureRoot(OvBookmarkSnapshotPrivate *d, Builder &builder)
{
    // Keeps the rule that entry 0 exists and is the root, for empty input and for refused
    // documents too. Callers can rely on it whatever the status is.
    if (!d->entries.isEmpty())
        return;
    d->rootTag = OvXbel::kXbelTag;
    builder.finish(builder.begin(Type::Folder, -1, 0));
}

// What OvXmlIo::admit() let through is read from @p device, which holds the
// admitted text.
OvBookmarkSnapshotPrivate *read(const OvXmlIo::ParseResult &admitted, QIODevice *device, bool empty)
{
    // The caller takes ownership of the returned object.
    auto *d = new OvBookmarkSnapshotPrivate;
    Builder builder(d);
    d->invalidUtf8Offset = admitted.invalidUtf8Offset;
    switch (admitted.status) {
    case OvXmlIo::ParseResult::Ok:
        // The only case in which the device is read; a document that was not admitted leaves just
        // the root.
        readStream(device, empty, d, builder);
        break;
    case OvXmlIo::ParseResult::TooDeep:
        d->error = managerText("it is nested deeper than %1 levels").arg(OvXmlIo::kMaxNestingDepth);
        break;
    case OvXmlIo::ParseResult::TooManyAttributes:
        d->error = managerText("an element has more than %1 attributes").arg(OvXmlIo::kMaxAttributesPerElement);
        break;
    case OvXmlIo::ParseResult::TooLarge:
        d->error = tooLargeReason();
        break;
    case OvXmlIo::ParseResult::DeclaresEntities:
        d->error = managerText("its document type declares entities, which collections never hold");
        break;
    case OvXmlIo::ParseResult::SyntaxError:
        break;
    }
    if (admitted.status != OvXmlIo::ParseResult::Ok)
        d->status = Status::Refused;
    ensureRoot(d, builder);
    // Comes after the root is ensured and all texts are stored, because the lookups are built from
    // the finished entries.
    builder.index();
    return d;
}

OvBookmarkSnapshotPrivate *read(const QByteArray &data)
{
    QByteArray repaired;
    const OvXmlIo::ParseResult admitted = OvXmlIo::admit(data, &repaired);
    QBuffer buffer;
    // A null result means that nothing was repaired, and the data is read as it came.
    buffer.setData(repaired.isNull() ? data : repaired);
    buffer.open(QIODevice::ReadOnly);
    return read(admitted, &buffer, data.isEmpty());
}

// The names QDom is asked for, made once: each would be a new QString.
struct DomNames {
    const QString id = OvXbel::kIdAttribute;
    const QString href = OvXbel::kHrefAttribute;
    const QString added = QStringLiteral("added");
    const QString modified = OvXbel::kModifiedAttribute;
    const QString visited = QStringLiteral("visited");
    const QString toolbar = OvXbel::kToolbarAttribute;
    const QString legacyIcon = OvXbel::kLegacyIconAttribute;
    const QString owner = OvXbel::kOwnerAttribute;
    const QString iconName = OvXbel::kIconNameAttribute;
};

// As the wrappers read it: the first child element named title, desc or
// info, the first product block or else the last owner-less one, the first
// desktop block, in one pass over the children each.
void fillFromElement(Builder &builder, int index, const QDomElement &element, const DomNames &names)
{
    // No entry is added while this reference is in use, so it stays valid to the end of the
    // function.
    OvSnapshotEntry &entry = builder.at(index);
    entry.id = builder.store(element.attribute(names.id));
    entry.url = builder.store(element.attribute(names.href));
    entry.added = builder.store(element.attribute(names.added));
    entry.modified = builder.store(element.attribute(names.modified));
    entry.visited = builder.store(element.attribute(names.visited));
    entry.toolbar = entry.type == Type::Folder && element.attribute(names.toolbar) == OvXbel::kYes;
    QDomElement title;
    QDomElement desc;
    QDomElement info;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == OvXbel::kTitleTag && title.isNull())
            title = child;
        else if (tag == OvXbel::kDescTag && desc.isNull())
            desc = child;
        else if (tag == OvXbel::kInfoTag && info.isNull())
            info = child;
    }
    // A missing element is a null QDomElement, whose text is empty and which has no children. That
    // is why a missing title, info or metadata block needs no check of its own.
    if (entry.type != Type::Separator) {
        entry.title = builder.store(title.text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        entry.comment = builder.store(desc.text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    QDomElement product;
    QDomElement ownerless;
    QDomElement desktop;
    for (QDomElement block = info.firstChildElement(); !block.isNull(); block = block.nextSiblingElement()) {
        if (block.tagName() != OvXbel::kMetadataTag)
            continue;
        const QString owner = block.attribute(names.owner);
        if (owner == OvXbel::kProductOwnerUri && product.isNull())
            product = block;
        else if (owner.isEmpty())
            ownerless = block;
        else if (owner == OvXbel::kDesktopBookmarkOwnerUri && desktop.isNull())
            desktop = block;
    }
    // As in readStream(), one block supplies all four items. If both are null, the loop below does
    // not run and the items stay empty.
    const QDomElement items = product.isNull() ? ownerless : product;
    QDomElement tags;
    QDomElement keyword;
    QDomElement timeAdded;
    QDomElement timeVisited;
    for (QDomElement child = items.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == OvXbel::kTagsKey && tags.isNull())
            tags = child;
        else if (tag == OvXbel::kKeywordKey && keyword.isNull())
            keyword = child;
        else if (tag == OvXbel::kTimeAddedKey && timeAdded.isNull())
            timeAdded = child;
        else if (tag == OvXbel::kTimeVisitedKey && timeVisited.isNull())
            timeVisited = child;
    }
    entry.tags = builder.intern(tags.text());
    entry.keyword = builder.intern(keyword.text());
    entry.timeAdded = builder.store(timeAdded.text());
    entry.timeVisited = builder.store(timeVisited.text());
    QString icon;
    for (QDomElement child = desktop.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == OvXbel::kIconTag) {
            icon = child.attribute(names.iconName);
            entry.iconUrl = builder.intern(child.attribute(names.href));
            break;
        }
    }
    // Also reached when the desktop block has an icon element with an address but no name: the
    // address is kept and the name comes from the entry's own attribute.
    if (icon.isEmpty())
        icon = element.attribute(names.legacyIcon);
    entry.icon = builder.intern(currentIconName(icon));
}
} // namespace

// Takes the same path as an empty document, so a default snapshot already has its root and index 0
// can be asked for.
OvBookmarkSnapshot::OvBookmarkSnapshot()
    : d(read(QByteArray()))
{
}

OvBookmarkSnapshot::OvBookmarkSnapshot(const OvBookmarkSnapshot &other) = default;
OvBookmarkSnapshot &OvBookmarkSnapshot::operator=(const OvBookmarkSnapshot &other) = default;
OvBookmarkSnapshot::~OvBookmarkSnapshot() = default;

OvBookmarkSnapshot OvBookmarkSnapshot::fromData(const QByteArray &data)
{
    OvBookmarkSnapshot snapshot;
    snapshot.d.reset(read(data));
    return snapshot;
}

OvBookmarkSnapshot OvBookmarkSnapshot::fromFile(const QString &path)
{
    // Opened as the manager opens it: the kind checked before and after the
    // open, which O_NONBLOCK keeps from hanging on a named pipe.
    const QByteArray name = QFile::encodeName(path);
    // A failed read still gives a usable snapshot that holds only the root, with the status and
    // reason set on top. Callers pass the errno text as an argument, so it is formed before
    // anything in here can change errno.
    const auto failed = [](Status status, const QString &reason) {
        OvBookmarkSnapshotPrivate *d = read(QByteArray());
        d->status = status;
        d->error = reason;
        OvBookmarkSnapshot snapshot;
        snapshot.d.reset(d);
        return snapshot;
    };
    struct stat info;
    if (::stat(name.constData(), &info) != 0) {
        // A path with a missing part, or one that leads through something that is not a directory,
        // counts as no file. That is reported without a reason, unlike a file that exists but
        // cannot be reached.
        if (errno == ENOENT || errno == ENOTDIR)
            return failed(Status::Missing, QString());
        return failed(Status::Unreadable, qt_error_string(errno));
    }
    QString reason = OvReplacingFile::kindReason(info.st_mode);
    if (!reason.isEmpty())
        return failed(Status::Unreadable, reason);
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno == ENOENT ? Status::Missing : Status::Unreadable,
                      errno == ENOENT ? QString() : qt_error_string(errno));
    // The path may have been replaced since stat(), so fstat() looks at the file that was really
    // opened. It also overwrites the info, whose size and times are compared again after reading.
    // Once open() succeeds, the QFile closes the descriptor, and the later returns need not.
    QFile file;
    if (::fstat(fd, &info) != 0 || !(reason = OvReplacingFile::kindReason(info.st_mode)).isEmpty()
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (reason.isEmpty())
            reason = qt_error_string(errno);
        ::close(fd);
        return failed(Status::Unreadable, reason);
    }
    const qint64 size = file.size();
    if (size > OvXmlIo::kMaxDocumentSize)
        return failed(Status::Refused, tooLargeReason());
    // The limits are checked on the file mapped into memory, which is then
    // dropped and the file read as a stream, so that its text is never held
    // whole next to the snapshot (unless it needed repairs).
    QByteArray repaired;
    OvXmlIo::ParseResult admitted;
    // A range of length zero cannot be mapped, so an empty file skips the check and is read below
    // as an empty collection.
    if (size > 0) {
        uchar *mapped = file.map(0, size);
        if (!mapped)
            return failed(Status::Unreadable, file.errorString());
        // The byte array only points into the mapping and copies nothing. It must be gone before
        // unmap(), which holds because it is a temporary that ends with this statement.
        admitted = OvXmlIo::admit(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size), &repaired);
        file.unmap(mapped);
    }
    // The buffer and the part only refer to these objects, and one of them becomes the device: the
    // repaired text if there is one, else the file from its start, up to the checked size.
    QBuffer buffer(&repaired);
    CheckedPart part(&file, size);
    QIODevice *device = &part;
    if (!repaired.isNull()) {
        buffer.open(QIODevice::ReadOnly);
        device = &buffer;
    } else if (!file.seek(0)) {
        return failed(Status::Unreadable, file.errorString());
    }
    OvBookmarkSnapshot snapshot;
    snapshot.d.reset(read(admitted, device, size == 0));
    // Changed in place while it was read (savers replace the file instead):
    // what was read is not what was checked, so it is read again, whole.
    struct stat after;
    // Repaired text is exempt, since it was read from memory and cannot have changed after the
    // check. A failing fstat() counts as a change.
    if (repaired.isNull() && size > 0
        && (::fstat(file.handle(), &after) != 0 || after.st_size != info.st_size
            || after.st_mtim.tv_sec != info.st_mtim.tv_sec || after.st_mtim.tv_nsec != info.st_mtim.tv_nsec)) {
        if (!file.seek(0))
            return failed(Status::Unreadable, file.errorString());
        // One byte more than the limit is asked for, so that a file that has grown past it shows:
        // a result of limit + 1 bytes is refused, one of exactly the limit is accepted. The check
        // and the parse then both work on this one copy.
        const QByteArray contents = file.read(OvXmlIo::kMaxDocumentSize + 1);
        if (contents.size() > OvXmlIo::kMaxDocumentSize)
            return failed(Status::Refused, tooLargeReason());
        snapshot.d.reset(read(contents));
    }
    // A missing file returned earlier and is not logged here, nor are the other early failures;
    // this covers what came out of the parse. Text that was read but had invalid UTF-8 gets a
    // warning with the offset.
    if (!snapshot.d->error.isEmpty())
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkSnapshot: not reading" << path << "-" << snapshot.d->error;
    else if (snapshot.d->invalidUtf8Offset >= 0)
        qCWarning(OVBOOKMARKS_LOG) << "OvBookmarkSnapshot:" << path << "is not valid UTF-8 from byte offset"
                                   << snapshot.d->invalidUtf8Offset;
    return snapshot;
}

OvBookmarkSnapshot OvBookmarkSnapshot::fromDocument(const QDomDocument &document)
{
    // All texts are taken out as strings and no node is kept, so later changes to the document do
    // not show in the snapshot.
    auto *d = new OvBookmarkSnapshotPrivate;
    Builder builder(d);
    const QDomElement root = document.documentElement();
    if (!root.isNull()) {
        d->rootTag = root.tagName();
        // Iterative: collections nest deeper than the stack allows.
        struct Level {
            QDomElement element;
            int index;
            int entries;
        };
        // Each level holds the next sibling to look at, the index of its folder and the number of
        // entries found so far. The depth is then bounded by memory on the heap.
        QList<Level> stack;
        const int rootIndex = builder.begin(Type::Folder, -1, 0);
        const DomNames names;
        fillFromElement(builder, rootIndex, root, names);
        stack.append({root.firstChildElement(), rootIndex, 0});
        while (!stack.isEmpty()) {
            Level &level = stack.last();
            QDomElement element = level.element;
            // Titles, info blocks and other elements are passed over without being counted, so
            // positions agree with those from readStream().
            while (!element.isNull() && !isEntryName(element.tagName()))
                element = element.nextSiblingElement();
            if (element.isNull()) {
                // The folder has no more entries and all its descendants are in, which is the
                // moment its end index can be set.
                builder.finish(level.index);
                stack.removeLast();
                continue;
            }
            // The level is moved on before a subfolder is pushed, because append() may relocate
            // the stack and leave this reference invalid. The entry count is raised before that
            // for the same reason.
            level.element = element.nextSiblingElement();
            const QString tag = element.tagName();
            const Type type = tag == OvXbel::kFolderTag ? Type::Folder
                : tag == OvXbel::kBookmarkTag           ? Type::Bookmark
                                                        : Type::Separator;
            // For a root holding a folder with one bookmark, followed by a second bookmark, the
            // indexes are 0, 1, 2 and 3 and the ends 4, 3, 3 and 4.
            const int index = builder.begin(type, level.index, level.entries++);
            fillFromElement(builder, index, element, names);
            if (type == Type::Folder)
                stack.append({element.firstChildElement(), index, 0});
            else
                builder.finish(index);
        }
    }
    ensureRoot(d, builder);
    builder.index();
    OvBookmarkSnapshot snapshot;
    snapshot.d.reset(d);
    return snapshot;
}

OvBookmarkSnapshot OvBookmarkSnapshot::fromManager(const OvBookmarkManager &manager)
{
    return fromDocument(manager.internalDocument());
}

OvBookmarkSnapshot::Status OvBookmarkSnapshot::status() const
{
    return d->status;
}

QString OvBookmarkSnapshot::errorString() const
{
    return d->error;
}

qsizetype OvBookmarkSnapshot::invalidUtf8Offset() const
{
    return d->invalidUtf8Offset;
}

QString OvBookmarkSnapshot::rootTag() const
{
    return d->rootTag;
}

int OvBookmarkSnapshot::size() const
{
    // Counts the root as well, so it is at least 1, and valid indexes run from 0 to size() - 1.
    return int(d->entries.size());
}

int OvBookmarkSnapshot::bookmarkCount() const
{
    return d->bookmarks;
}

OvBookmarkSnapshot::Type OvBookmarkSnapshot::type(int index) const
{
    // The index must be valid, here and in the other accessors: QList::at() does not report a bad
    // one to the caller.
    return d->entries.at(index).type;
}

int OvBookmarkSnapshot::parent(int index) const
{
    return d->entries.at(index).parent;
}

int OvBookmarkSnapshot::position(int index) const
{
    return d->entries.at(index).position;
}

int OvBookmarkSnapshot::end(int index) const
{
    // The descendants of an entry are the indexes from index + 1 up to, but not including, this
    // value. It is also where the next sibling starts, if there is one, so a subtree can be
    // skipped in one step.
    return d->entries.at(index).end;
}

int OvBookmarkSnapshot::depth(int index) const
{
    return d->entries.at(index).depth;
}

QString OvBookmarkSnapshot::address(int index) const
{
    QList<int> positions;
    // Walks up to the root, whose parent is -1 and whose own position is left out. The positions
    // come innermost first and are joined in reverse: the third entry of the root's first folder
    // gives 2, then 0, and reads "/0/2".
    for (int i = index; d->entries.at(i).parent >= 0; i = d->entries.at(i).parent)
        positions.append(d->entries.at(i).position);
    QString result = QStringLiteral("");
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        result += QLatin1Char('/') + QString::number(*it);
    return result;
}

QString OvBookmarkSnapshot::id(int index) const
{
    // Two steps, as for the other texts: the entry holds an index, and the text is in the shared
    // list.
    return d->strings.at(d->entries.at(index).id);
}

QString OvBookmarkSnapshot::title(int index) const
{
    return d->strings.at(d->entries.at(index).title);
}

QString OvBookmarkSnapshot::url(int index) const
{
    return d->strings.at(d->entries.at(index).url);
}

QString OvBookmarkSnapshot::comment(int index) const
{
    return d->strings.at(d->entries.at(index).comment);
}

QString OvBookmarkSnapshot::added(int index) const
{
    // The entry's own attribute, as written in the document; timeAdded() is the separate value
    // from the metadata block.
    return d->strings.at(d->entries.at(index).added);
}

QString OvBookmarkSnapshot::modified(int index) const
{
    return d->strings.at(d->entries.at(index).modified);
}

QString OvBookmarkSnapshot::visited(int index) const
{
    return d->strings.at(d->entries.at(index).visited);
}

QString OvBookmarkSnapshot::tags(int index) const
{
    return d->strings.at(d->entries.at(index).tags);
}

QString OvBookmarkSnapshot::keyword(int index) const
{
    return d->strings.at(d->entries.at(index).keyword);
}

QString OvBookmarkSnapshot::icon(int index) const
{
    return d->strings.at(d->entries.at(index).icon);
}

QString OvBookmarkSnapshot::iconUrl(int index) const
{
    return d->strings.at(d->entries.at(index).iconUrl);
}

QString OvBookmarkSnapshot::timeAdded(int index) const
{
    return d->strings.at(d->entries.at(index).timeAdded);
}

QString OvBookmarkSnapshot::timeVisited(int index) const
{
    return d->strings.at(d->entries.at(index).timeVisited);
}

bool OvBookmarkSnapshot::isToolbar(int index) const
{
    return d->entries.at(index).toolbar;
}

int OvBookmarkSnapshot::indexOfId(const QString &id) const
{
    // Gives -1 for an unknown id, and also for the id of the root or of a separator, as index()
    // leaves those out. Of entries sharing an id, the first in document order is returned.
    return d->byId.value(id, -1);
}

QList<int> OvBookmarkSnapshot::indexesOfUrl(const QString &url) const
{
    QList<int> found;
    // Follows the chain made by index(), so the result is in document order and holds bookmarks
    // only. The URL must match exactly as text. An unknown one gives a default chain, whose
    // negative start ends the loop at once with an empty list.
    for (int i = d->byUrl.value(url).first; i >= 0; i = d->entries.at(i).nextSameUrl)
        found.append(i);
    return found;
}
