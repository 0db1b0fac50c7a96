#include "oveditorcommands_p.h"

#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <ovxbelconstants.h>

#include <QCollator>

#include <algorithm>

namespace
{
QList<int> positions(const QString &address)
{
    QList<int> result;
    const QStringList pieces = address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces)
        result.append(piece.toInt());
    return result;
}

OvBookmark entryInFolder(const OvBookmarkGroup &folder, int position)
{
    OvBookmark entry = folder.first();
    for (int i = 0; i < position && !entry.isNull(); ++i)
        entry = folder.next(entry);
    return entry;
}

// The entry at @p address; null when there is none. Unlike the manager's
// lookup it says nothing about a miss, which is expected here.
OvBookmark resolve(OvBookmarkManager *manager, const QString &address)
{
    OvBookmark entry = manager->root();
    const QList<int> steps = positions(address);
    for (int step : steps) {
        if (!entry.isGroup())
            return OvBookmark();
        entry = entryInFolder(entry.toGroup(), step);
        if (entry.isNull())
            return entry;
    }
    return entry;
}

void placeAt(OvBookmarkGroup folder, const QDomElement &element, int position)
{
    const OvBookmark after = position > 0 ? entryInFolder(folder, position - 1) : OvBookmark();
    folder.addBookmark(OvBookmark(element));
    folder.moveBookmark(OvBookmark(element), after);
}

QString commonFolder(const QStringList &folders)
{
    if (folders.isEmpty())
        return QString();
    QString common = folders.first();
    for (const QString &folder : folders)
        common = OvBookmark::commonParent(common, folder);
    return common;
}

QString displayName(const OvBookmark &entry)
{
    return entry.isSeparator() ? entry.fullText() : entry.fullText().left(60);
}

void announce(OvEditorContext *context, const OvBookmark &folder, const QStringList &selection)
{
    context->manager->emitChanged(folder.toGroup());
    if (context->select)
        context->select(selection);
}
} // namespace

bool OvEditorAddress::lessInDocument(const QString &a, const QString &b)
{
    const QList<int> first = positions(a);
    const QList<int> second = positions(b);
    return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end());
}

QStringList OvEditorAddress::topLevelSorted(QStringList addresses)
{
    std::sort(addresses.begin(), addresses.end(), lessInDocument);
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    QStringList result;
    for (const QString &address : std::as_const(addresses)) {
        // Sorted, so an enclosing folder is the last one kept if there is one.
        if (!result.isEmpty() && address.startsWith(result.last() + QLatin1Char('/')))
            continue;
        result.append(address);
    }
    return result;
}

QString OvEditorAddress::child(const QString &folder, int position)
{
    return folder + QLatin1Char('/') + QString::number(position);
}

OvEditFieldCommand::OvEditFieldCommand(OvEditorContext *context, const QString &address, Field field,
                                       const QString &value)
    : m_context(context)
    , m_address(address)
    , m_field(field)
    , m_new(value)
{
    const OvBookmark entry = resolve(context->manager, address);
    const QString name = displayName(entry);
    switch (field) {
    case Name:
        m_old = entry.fullText();
        setText(tr("Rename “%1”", "@action undo step").arg(name));
        break;
    case Location:
        m_old = entry.internalElement().attribute(QStringLiteral("href"));
        setText(tr("Change Location of “%1”", "@action undo step").arg(name));
        break;
    case Comment:
        m_old = entry.description();
        setText(tr("Change Comment of “%1”", "@action undo step").arg(name));
        break;
    }
}

void OvEditFieldCommand::apply(const QString &value)
{
    OvBookmark entry = resolve(m_context->manager, m_address);
    if (entry.isNull())
        return;
    switch (m_field) {
    case Name:
        entry.setFullText(value);
        break;
    case Location:
        entry.internalElement().setAttribute(QStringLiteral("href"), value);
        break;
    case Comment:
        entry.setDescription(value);
        break;
    }
    announce(m_context, entry.parentGroup(), {m_address});
}

void OvEditFieldCommand::redo()
{
    apply(m_new);
}

void OvEditFieldCommand::undo()
{
    apply(m_old);
}

OvInsertCommand::OvInsertCommand(OvEditorContext *context, const QString &text, const QString &folder, int position,
                                 const QList<QDomElement> &entries)
    : m_context(context)
    , m_folder(folder)
    , m_position(position)
{
    setText(text);
    for (const QDomElement &entry : entries)
        m_entries.append(m_store.importNode(entry, true).toElement());
}

void OvInsertCommand::redo()
{
    const OvBookmark folder = resolve(m_context->manager, m_folder);
    if (!folder.isGroup())
        return;
    QDomDocument document = m_context->manager->internalDocument();
    OvBookmarkGroup group = folder.toGroup();
    // Each one after the one before: an import brings thousands at once.
    OvBookmark after = m_position > 0 ? entryInFolder(group, m_position - 1) : OvBookmark();
    QStringList added;
    for (int i = 0; i < m_entries.size(); ++i) {
        const OvBookmark entry(document.importNode(m_entries.at(i), true).toElement());
        group.addBookmark(entry);
        group.moveBookmark(entry, after);
        after = entry;
        added.append(OvEditorAddress::child(m_folder, m_position + i));
    }
    announce(m_context, folder, added);
}

void OvInsertCommand::undo()
{
    const OvBookmark folder = resolve(m_context->manager, m_folder);
    if (!folder.isGroup())
        return;
    OvBookmarkGroup group = folder.toGroup();
    OvBookmark entry = entryInFolder(group, m_position);
    for (int i = 0; i < m_entries.size() && !entry.isNull(); ++i) {
        const OvBookmark next = group.next(entry);
        group.deleteBookmark(entry);
        entry = next;
    }
    announce(m_context, folder, {m_folder});
}

OvDeleteCommand::OvDeleteCommand(OvEditorContext *context, const QStringList &addresses, const QString &text)
    : m_context(context)
    , m_addresses(OvEditorAddress::topLevelSorted(addresses))
{
    if (!text.isEmpty())
        setText(text);
    else if (m_addresses.size() == 1)
        setText(
            tr("Delete “%1”", "@action undo step").arg(displayName(resolve(context->manager, m_addresses.first()))));
    else
        setText(tr("Delete %1 Bookmarks", "@action undo step").arg(m_addresses.size()));
}

void OvDeleteCommand::redo()
{
    m_store = QDomDocument();
    m_copies.clear();
    QStringList parents;
    QList<OvBookmark> doomed;
    for (const QString &address : std::as_const(m_addresses)) {
        const OvBookmark entry = resolve(m_context->manager, address);
        m_copies.append(m_store.importNode(entry.internalElement(), true).toElement());
        doomed.append(entry);
        parents.append(OvBookmark::parentAddress(address));
    }
    const OvBookmark common = resolve(m_context->manager, commonFolder(parents));
    for (const OvBookmark &entry : std::as_const(doomed))
        entry.parentGroup().deleteBookmark(entry);

    // The entry that took the first one's place, or its folder.
    const QString first = m_addresses.value(0);
    const bool taken = !resolve(m_context->manager, first).isNull();
    announce(m_context, common, {taken ? first : OvBookmark::parentAddress(first)});
}

void OvDeleteCommand::undo()
{
    QDomDocument document = m_context->manager->internalDocument();
    QStringList parents;
    for (int i = 0; i < m_addresses.size(); ++i) {
        const QString &address = m_addresses.at(i);
        const OvBookmark folder = resolve(m_context->manager, OvBookmark::parentAddress(address));
        if (folder.isGroup())
            placeAt(folder.toGroup(), document.importNode(m_copies.at(i), true).toElement(),
                    OvBookmark::positionInParent(address));
        parents.append(OvBookmark::parentAddress(address));
    }
    announce(m_context, resolve(m_context->manager, commonFolder(parents)), m_addresses);
}

OvMoveCommand::OvMoveCommand(OvEditorContext *context, const QStringList &addresses, const QString &folder,
                             int position)
    : m_context(context)
    , m_from(OvEditorAddress::topLevelSorted(addresses))
    , m_folder(folder)
    , m_position(position)
{
    m_valid = !m_from.isEmpty() && resolve(context->manager, folder).isGroup();
    for (const QString &address : std::as_const(m_from)) {
        if (folder == address || folder.startsWith(address + QLatin1Char('/'))
            || resolve(context->manager, address).isNull())
            m_valid = false;
    }
    if (m_from.size() == 1)
        setText(tr("Move “%1”", "@action undo step").arg(displayName(resolve(context->manager, m_from.first()))));
    else
        setText(tr("Move %1 Bookmarks", "@action undo step").arg(m_from.size()));
}

void OvMoveCommand::redo()
{
    OvBookmarkManager *manager = m_context->manager;
    QList<OvBookmark> moving;
    QStringList folders{m_folder};
    for (const QString &address : std::as_const(m_from)) {
        moving.append(resolve(manager, address));
        folders.append(OvBookmark::parentAddress(address));
    }
    const OvBookmark common = resolve(manager, commonFolder(folders));
    OvBookmarkGroup destination = resolve(manager, m_folder).toGroup();

    // The entry they go after: the last one before the position that stays.
    OvBookmark after;
    int index = 0;
    for (OvBookmark entry = destination.first(); !entry.isNull() && index < m_position;
         entry = destination.next(entry), ++index) {
        if (!moving.contains(entry))
            after = entry;
    }
    for (const OvBookmark &entry : std::as_const(moving)) {
        destination.moveBookmark(entry, after);
        after = entry;
    }
    m_to.clear();
    for (const OvBookmark &entry : std::as_const(moving))
        m_to.append(entry.address());
    announce(m_context, common, m_to);
}

void OvMoveCommand::undo()
{
    OvBookmarkManager *manager = m_context->manager;
    QList<OvBookmark> moved;
    for (const QString &address : std::as_const(m_to))
        moved.append(resolve(manager, address));
    QStringList folders{m_folder};
    for (const QString &address : std::as_const(m_from))
        folders.append(OvBookmark::parentAddress(address));
    const OvBookmark common = resolve(manager, commonFolder(folders));

    // All out first: then each one's old address is right once those before
    // it in the document are back.
    for (const OvBookmark &entry : std::as_const(moved))
        entry.parentGroup().deleteBookmark(entry);
    for (int i = 0; i < m_from.size(); ++i) {
        const QString &address = m_from.at(i);
        const OvBookmark folder = resolve(manager, OvBookmark::parentAddress(address));
        if (folder.isGroup())
            placeAt(folder.toGroup(), moved.at(i).internalElement(), OvBookmark::positionInParent(address));
    }
    announce(m_context, common, m_from);
}

OvSortCommand::OvSortCommand(OvEditorContext *context, const QString &folder)
    : m_context(context)
    , m_folder(folder)
{
    const OvBookmark entry = resolve(context->manager, folder);
    if (folder.isEmpty())
        setText(tr("Sort the Top Level by Name", "@action undo step"));
    else
        setText(tr("Sort “%1” by Name", "@action undo step").arg(displayName(entry)));
}

void OvSortCommand::redo()
{
    const OvBookmarkGroup folder = resolve(m_context->manager, m_folder).toGroup();
    QList<OvBookmark> entries;
    for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry))
        entries.append(entry);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    m_order.clear();
    for (int i = 0; i < entries.size(); ++i)
        m_order.append(i);
    // Separators stay where they are; each stretch between them is sorted.
    for (int start = 0; start < entries.size();) {
        if (entries.at(start).isSeparator()) {
            ++start;
            continue;
        }
        int end = start;
        while (end < entries.size() && !entries.at(end).isSeparator())
            ++end;
        std::stable_sort(m_order.begin() + start, m_order.begin() + end, [&](int a, int b) {
            return collator.compare(entries.at(a).fullText(), entries.at(b).fullText()) < 0;
        });
        start = end;
    }

    OvBookmarkGroup writable = folder;
    OvBookmark after;
    for (int index : std::as_const(m_order)) {
        writable.moveBookmark(entries.at(index), after);
        after = entries.at(index);
    }
    announce(m_context, folder, {m_folder});
}

void OvSortCommand::undo()
{
    OvBookmarkGroup folder = resolve(m_context->manager, m_folder).toGroup();
    QList<OvBookmark> current;
    for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry))
        current.append(entry);
    if (current.size() != m_order.size())
        return;
    QList<OvBookmark> original(current.size());
    for (int i = 0; i < m_order.size(); ++i)
        original[m_order.at(i)] = current.at(i);
    OvBookmark after;
    for (const OvBookmark &entry : std::as_const(original)) {
        folder.moveBookmark(entry, after);
        after = entry;
    }
    announce(m_context, folder, {m_folder});
}

OvToolbarCommand::OvToolbarCommand(OvEditorContext *context, const QString &folder)
    : m_context(context)
    , m_new(folder)
{
    const QDomElement toolbar = context->manager->root().findToolbar();
    m_hadOld = !toolbar.isNull();
    if (m_hadOld)
        m_old = OvBookmark(toolbar).address();
    setText(tr("Set “%1” as Toolbar Folder", "@action undo step").arg(displayName(resolve(context->manager, folder))));
}

void OvToolbarCommand::mark(const QString &on, const QString &off)
{
    OvBookmarkManager *manager = m_context->manager;
    const QString toolbarAttribute = QStringLiteral("toolbar");
    if (!off.isNull()) {
        QDomElement element = resolve(manager, off).internalElement();
        element.removeAttribute(toolbarAttribute);
    }
    if (!on.isNull()) {
        QDomElement element = resolve(manager, on).internalElement();
        element.setAttribute(toolbarAttribute, QStringLiteral("yes"));
    }
    QStringList folders;
    if (!on.isNull())
        folders.append(OvBookmark::parentAddress(on));
    if (!off.isNull())
        folders.append(OvBookmark::parentAddress(off));
    announce(m_context, resolve(manager, commonFolder(folders)), {m_new});
}

void OvToolbarCommand::redo()
{
    mark(m_new, m_hadOld ? m_old : QString());
}

void OvToolbarCommand::undo()
{
    mark(m_hadOld ? m_old : QString(), m_new);
}

OvEditMetadataCommand::OvEditMetadataCommand(OvEditorContext *context, const QString &address, Item item,
                                             const QString &value)
    : m_context(context)
    , m_address(address)
    , m_key(item == Tags ? OvXbel::kTagsKey : OvXbel::kKeywordKey)
    , m_new(value)
{
    const OvBookmark entry = resolve(context->manager, address);
    m_old = entry.metaDataItem(m_key);
    setText(item == Tags ? tr("Change Tags of “%1”", "@action undo step").arg(displayName(entry))
                         : tr("Change Keyword of “%1”", "@action undo step").arg(displayName(entry)));
}

void OvEditMetadataCommand::apply(const QString &value)
{
    OvBookmark entry = resolve(m_context->manager, m_address);
    if (entry.isNull())
        return;
    if (value.isEmpty()) {
        // Gone, rather than an empty item the file would keep.
        QDomNode block = entry.metaData(OvXbel::kProductOwnerUri, false);
        const QDomElement item = block.firstChildElement(m_key);
        if (!item.isNull())
            block.removeChild(item);
    } else {
        entry.setMetaDataItem(m_key, value);
    }
    announce(m_context, entry.parentGroup(), {m_address});
}

void OvEditMetadataCommand::redo()
{
    apply(m_new);
}

void OvEditMetadataCommand::undo()
{
    apply(m_old);
}
