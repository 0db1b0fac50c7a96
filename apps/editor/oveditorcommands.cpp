// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "oveditorcommands_p.h"

#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <ovxbelconstants.h>

#include <QCollator>

#include <algorithm>

namespace
{
// Implements the editor's undoable steps: editing a field, inserting, deleting, moving, sorting,
// choosing the toolbar folder, and changing tags or a keyword. Addresses such as /0/2 shift
// whenever entries come or go, so the constructors turn them into entry keys, and redo() and
// undo() look those keys up afresh in the collection. A step that no longer finds what it needs
// reports itself as skipped. Otherwise it changes the document and then announces the affected
// folder along with a new selection. The constructors leave the collection alone, because
// QUndoStack calls redo() when a command is pushed.
QList<int> positions(const QString &address)
{
    QList<int> result;
    const QStringList pieces = address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces)
        result.append(piece.toInt());
    return result;
}

// Positions count from 0, and the folder is walked from its start. In a folder with three entries,
// position 2 gives the last one and position 3 gives null.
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
    // The walk starts at the root, so an empty address names the root itself. "/0/2" becomes the
    // steps 0 and 2: the root's first entry, which has to be a folder, and then that folder's
    // third entry.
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

// Narrows the result folder by folder, so that a step touching several folders can be announced
// once. An empty list gives an empty address, which resolve() takes as the root.
QString commonFolder(const QStringList &folders)
{
    if (folders.isEmpty())
        return QString();
    QString common = folders.first();
    for (const QString &folder : folders)
        common = OvBookmark::commonParent(common, folder);
    return common;
}

// Names are cut to 60 characters to keep the undo texts short.
QString displayName(const OvBookmark &entry)
{
    return entry.isSeparator() ? entry.fullText() : entry.fullText().left(60);
}

// Called after the document has changed. The change is announced before the selection is set,
// because the selection's addresses describe the new state. The select callback is optional.
void announce(OvEditorContext *context, const OvBookmark &folder, const QStringList &selection)
{
    context->manager->emitChanged(folder.toGroup());
    if (context->select)
        context->select(selection);
}

// Another program removed what @p step changes: it is skipped, never applied
// to another entry.
bool skipped(OvEditorContext *context, const QUndoCommand *step)
{
    // The report callback is optional. The result is false in either case, so that a caller with a
    // bool result can return this call directly.
    if (context->report)
        context->report(QCoreApplication::translate("OvEditorCommands",
                                                    "“%1” was skipped: what it changes is no longer in the collection.",
                                                    "@info:status")
                            .arg(step->text()));
    return false;
}

// The entry after which a new one goes to stand at @p position in @p folder:
// null for the start.
OvBookmark entryBefore(const OvBookmarkGroup &folder, int position)
{
    // Position 3 means after the entry at index 2, and a position equal to the number of entries
    // gives the last one, so the new entry is appended.
    return position > 0 ? entryInFolder(folder, position - 1) : OvBookmark();
}

// Places @p element in @p folder after @p after (at the start for null).
void placeAfter(OvBookmarkGroup folder, const QDomElement &element, const OvBookmark &after)
{
    // The element first becomes a child of the folder and is then moved to its place. Both
    // OvBookmark objects are handles on the same element.
    folder.addBookmark(OvBookmark(element));
    folder.moveBookmark(OvBookmark(element), after);
}

// Addresses are read at the time of the call, so this belongs after the last change to the
// document.
QStringList addressesOf(const QList<OvBookmark> &entries)
{
    QStringList addresses;
    for (const OvBookmark &entry : entries)
        addresses.append(entry.address());
    return addresses;
}
} // namespace

// Names an entry so that it can be found again after others have moved. The root gets a flag and
// an entry with an id gets that id. Any other is named by its folder, the nearest earlier sibling
// with an id, and the distance from it. In a folder A, s1, s2 where only A has an id, s2 counts
// itself and s1, reaches A and gets offset 2. Without such a sibling the offset counts from the
// folder's start, so the first entry gets 1. A null entry gives a default key.
OvEntryKey OvEntryKey::of(const OvBookmark &entry)
{
    OvEntryKey key;
    if (entry.isNull())
        return key;
    if (!entry.hasParent() || entry.internalElement().tagName() == OvXbel::kXbelTag) {
        key.root = true;
        return key;
    }
    key.id = entry.id();
    if (!key.id.isEmpty())
        return key;
    const OvBookmarkGroup folder = entry.parentGroup();
    // Stays empty when the folder has no id; resolve() then looks in the root.
    key.folderId = folder.id();
    for (OvBookmark before = entry; !before.isNull(); before = folder.previous(before)) {
        if (before != entry && !before.id().isEmpty()) {
            key.anchorId = before.id();
            break;
        }
        ++key.offset;
    }
    return key;
}

// Undoes what of() did: it finds the entry by root flag or id, or walks the stored distance from
// the anchor. It gives null when the trail is broken, which the commands take as the sign to skip.
OvBookmark OvEntryKey::resolve(OvBookmarkManager *manager) const
{
    if (root)
        return manager->root();
    if (!id.isEmpty())
        return manager->findById(id);
    // of() counts the entry itself, so a relative key has an offset of at least 1. Zero is left
    // for the key of a null entry.
    if (offset == 0)
        return OvBookmark();
    const OvBookmark folder = folderId.isEmpty() ? OvBookmark(manager->root()) : manager->findById(folderId);
    if (!folder.isGroup())
        return OvBookmark();
    const OvBookmarkGroup group = folder.toGroup();
    OvBookmark entry = anchorId.isEmpty() ? OvBookmark() : manager->findById(anchorId);
    // An anchor that is gone or now lives in another folder says nothing about the position any
    // more, so the search ends here instead of landing on some other entry.
    if (!anchorId.isEmpty() && (entry.isNull() || entry.parentGroup() != group))
        return OvBookmark();
    for (int i = 0; i < offset; ++i) {
        // Without an anchor the first step takes the folder's first entry and the later ones go on
        // from there: offset 2 gives first() and then its next(). With an anchor each step is a
        // next(). Running off the end gives null.
        entry = entry.isNull() && (i == 0 && anchorId.isEmpty()) ? group.first() : group.next(entry);
        if (entry.isNull())
            return entry;
    }
    // Only an entry without an id is named this way; one with an id is another.
    return entry.id().isEmpty() ? entry : OvBookmark();
}

// Compares the positions as numbers, so "/2" comes before "/10", which a comparison of the strings
// would reverse. A folder comes before its contents, since "/0" is a prefix of "/0/1".
bool OvEditorAddress::lessInDocument(const QString &a, const QString &b)
{
    const QList<int> first = positions(a);
    const QList<int> second = positions(b);
    return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end());
}

// Reduces a selection to entries that do not lie inside one another, without duplicates and in
// document order. "/1/0", "/0/2" and "/1" are sorted to "/0/2", "/1", "/1/0", and the last is
// dropped because "/1" covers it. The slash added in the test keeps "/1" from also covering "/10".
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

// An empty folder address stands for the top level: position 2 in it is "/2", and in "/0" it is
// "/0/2".
QString OvEditorAddress::child(const QString &folder, int position)
{
    return folder + QLatin1Char('/') + QString::number(position);
}

// The address counts only at this moment. The old value is read here, before the first redo(), and
// is what undo() writes back.
OvEditFieldCommand::OvEditFieldCommand(OvEditorContext *context, const QString &address, Field field,
                                       const QString &value)
    : m_context(context)
    , m_entry(OvEntryKey::of(resolve(context->manager, address)))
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
        // Taken from the raw attribute and not through QUrl, so that undo restores the text
        // exactly as it stood.
        m_old = entry.internalElement().attribute(QStringLiteral("href"));
        setText(tr("Change Location of “%1”", "@action undo step").arg(name));
        break;
    case Comment:
        m_old = entry.description();
        setText(tr("Change Comment of “%1”", "@action undo step").arg(name));
        break;
    }
}

// Serves redo() and undo() alike; they differ only in the value they pass.
void OvEditFieldCommand::apply(const QString &value)
{
    OvBookmark entry = m_entry.resolve(m_context->manager);
    if (entry.isNull()) {
        skipped(m_context, this);
        return;
    }
    switch (m_field) {
    case Name:
        entry.setFullText(value);
        break;
    case Location:
        // Kept as typed, not as QUrl writes it; setUrl() records the edit.
        entry.setUrl(QUrl(value, QUrl::TolerantMode));
        entry.internalElement().setAttribute(QStringLiteral("href"), value);
        break;
    case Comment:
        entry.setDescription(value);
        break;
    }
    // The address is read from the entry again, since it may have moved since the command was
    // made.
    announce(m_context, entry.parentGroup(), {entry.address()});
}

void OvEditFieldCommand::redo()
{
    apply(m_new);
}

void OvEditFieldCommand::undo()
{
    apply(m_old);
}

// The position is turned into the key of the entry before it, because a number would point
// elsewhere once the folder changes. Position 0 leaves that key null, which means the start. The
// entries are deep copies in a document of the command's own, independent of where they came from.
OvInsertCommand::OvInsertCommand(OvEditorContext *context, const QString &text, const QString &folder, int position,
                                 const QList<QDomElement> &entries)
    : m_context(context)
    , m_folder(OvEntryKey::of(resolve(context->manager, folder)))
{
    setText(text);
    const OvBookmark target = resolve(context->manager, folder);
    if (target.isGroup())
        m_after = OvEntryKey::of(entryBefore(target.toGroup(), position));
    for (const QDomElement &entry : entries)
        m_entries.append(m_store.importNode(entry, true).toElement());
}

void OvInsertCommand::redo()
{
    const OvBookmark folder = m_folder.resolve(m_context->manager);
    const OvBookmark start = m_after.isNull() ? OvBookmark() : m_after.resolve(m_context->manager);
    // A null m_after is a valid place, the start of the folder. A key that is set but finds
    // nothing, or finds an entry that now stands in another folder, means the place is lost. This
    // is tested before the document is touched.
    if (!folder.isGroup() || (!m_after.isNull() && (start.isNull() || start.parentGroup() != folder))) {
        skipped(m_context, this);
        return;
    }
    QDomDocument document = m_context->manager->internalDocument();
    OvBookmarkGroup group = folder.toGroup();
    // Each one after the one before: an import brings thousands at once.
    OvBookmark after = start;
    QList<OvBookmark> added;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // A DOM node belongs to one document, so each stored entry is imported as a fresh deep
        // copy and the stored one stays intact.
        const OvBookmark entry(document.importNode(m_entries.at(i), true).toElement());
        placeAfter(group, entry.internalElement(), after);
        after = entry;
        added.append(entry);
    }
    // The ids they were given (copies of entries still there get new ones)
    // are kept for a redo, so that later steps find the same entries.
    m_store = QDomDocument();
    // Replaced only after the loop above, which still reads the old copies. The keys are rebuilt
    // as well, so that undo() looks for the entries as they were actually inserted.
    m_entries.clear();
    m_inserted.clear();
    for (const OvBookmark &entry : std::as_const(added)) {
        m_entries.append(m_store.importNode(entry.internalElement(), true).toElement());
        m_inserted.append(OvEntryKey::of(entry));
    }
    announce(m_context, folder, addressesOf(added));
}

// All keys are resolved before anything is deleted, because a key without an id counts from its
// neighbours and would miss once some of them are gone. Entries that have disappeared in the
// meantime are left out; the step is skipped only when none remain or the folder is missing.
void OvInsertCommand::undo()
{
    QList<OvBookmark> inserted;
    for (const OvEntryKey &key : std::as_const(m_inserted)) {
        const OvBookmark entry = key.resolve(m_context->manager);
        if (!entry.isNull())
            inserted.append(entry);
    }
    const OvBookmark folder = m_folder.resolve(m_context->manager);
    if (inserted.isEmpty() || folder.isNull()) {
        skipped(m_context, this);
        return;
    }
    for (const OvBookmark &entry : std::as_const(inserted))
        entry.parentGroup().deleteBookmark(entry);
    announce(m_context, folder, {folder.address()});
}

// Entries inside a folder that is also selected are dropped from the list, since they go with the
// folder and come back with it. The count in the undo text is taken after that.
OvDeleteCommand::OvDeleteCommand(OvEditorContext *context, const QStringList &addresses, const QString &text)
    : m_context(context)
{
    const QStringList sorted = OvEditorAddress::topLevelSorted(addresses);
    for (const QString &address : sorted)
        m_entries.append(OvEntryKey::of(resolve(context->manager, address)));
    if (!text.isEmpty())
        setText(text);
    else if (sorted.size() == 1)
        setText(tr("Delete “%1”", "@action undo step").arg(displayName(resolve(context->manager, sorted.first()))));
    else
        setText(tr("Delete %1 Bookmarks", "@action undo step").arg(sorted.size()));
}

// All or nothing: one entry that cannot be found skips the whole step before anything is deleted.
void OvDeleteCommand::redo()
{
    QList<OvBookmark> doomed;
    for (const OvEntryKey &key : std::as_const(m_entries)) {
        const OvBookmark entry = key.resolve(m_context->manager);
        if (entry.isNull()) {
            skipped(m_context, this);
            return;
        }
        doomed.append(entry);
    }
    // Copies and places are recorded anew on each redo, so that undo brings back the entries as
    // they were just before this deletion.
    m_store = QDomDocument();
    m_copies.clear();
    m_places.clear();
    QStringList parents;
    for (const OvBookmark &entry : std::as_const(doomed)) {
        m_copies.append(m_store.importNode(entry.internalElement(), true).toElement());
        // In document order: the entry before one that goes is either staying
        // or goes back before it.
        m_places.append({OvEntryKey::of(entry.parentGroup()), OvEntryKey::of(entry.parentGroup().previous(entry))});
        parents.append(entry.parentGroup().address());
    }
    // The first address and the common folder are taken while the entries are still in the tree;
    // once removed, they have no place there to ask for.
    const QString first = doomed.first().address();
    const OvBookmark common = resolve(m_context->manager, commonFolder(parents));
    for (const OvBookmark &entry : std::as_const(doomed))
        entry.parentGroup().deleteBookmark(entry);

    // The entry that took the first one's place, or its folder.
    const bool taken = !resolve(m_context->manager, first).isNull();
    // With /0/2 deleted, the former /0/3 now answers to /0/2 and is selected. If there was no
    // later entry, the selection falls back to the folder /0.
    announce(m_context, common, {taken ? first : OvBookmark::parentAddress(first)});
}

// Puts the entries back in document order, because a place may refer to an entry restored just
// before. With B and C deleted from A, B, C, D, the places are "after A" and "after B", so B has
// to return first. An entry whose place is lost is skipped by itself and the others are still
// restored.
void OvDeleteCommand::undo()
{
    QDomDocument document = m_context->manager->internalDocument();
    QList<OvBookmark> restored;
    QStringList parents;
    for (qsizetype i = 0; i < m_copies.size(); ++i) {
        const Place &place = m_places.at(i);
        const OvBookmark folder = place.folder.resolve(m_context->manager);
        const OvBookmark after = place.after.isNull() ? OvBookmark() : place.after.resolve(m_context->manager);
        if (!folder.isGroup() || (!place.after.isNull() && (after.isNull() || after.parentGroup() != folder))) {
            skipped(m_context, this);
            continue;
        }
        // Imported as a copy, so that m_copies keeps its own element.
        const QDomElement copy = document.importNode(m_copies.at(i), true).toElement();
        placeAfter(folder.toGroup(), copy, after);
        restored.append(OvBookmark(copy));
        parents.append(folder.address());
    }
    // Each entry that was left out has reported itself already, and the collection has not
    // changed, so there is nothing to announce.
    if (restored.isEmpty())
        return;
    announce(m_context, resolve(m_context->manager, commonFolder(parents)), addressesOf(restored));
}

// The position refers to the folder as it is before the move and is converted to a key for the
// entry to follow. When the move is not valid, m_folder stays null, resolves to no folder, and
// redo() skips the step.
OvMoveCommand::OvMoveCommand(OvEditorContext *context, const QStringList &addresses, const QString &folder,
                             int position)
    : m_context(context)
{
    const QStringList from = OvEditorAddress::topLevelSorted(addresses);
    const OvBookmark destination = resolve(context->manager, folder);
    m_valid = !from.isEmpty() && destination.isGroup();
    QList<OvBookmark> moving;
    for (const QString &address : from) {
        const OvBookmark entry = resolve(context->manager, address);
        // A folder cannot go into itself or into anything below it: moving "/0" to "/0" or "/0/3"
        // is refused. The added slash lets "/1" still move into "/10".
        if (folder == address || folder.startsWith(address + QLatin1Char('/')) || entry.isNull())
            m_valid = false;
        moving.append(entry);
        m_entries.append(OvEntryKey::of(entry));
    }
    if (m_valid) {
        m_folder = OvEntryKey::of(destination);
        // The entry they go after: the last one before the position that stays.
        const OvBookmarkGroup group = destination.toGroup();
        OvBookmark after;
        int index = 0;
        // Entries that are moving themselves cannot serve as the anchor. To move B to position 3
        // in A, B, C, D, the loop looks at A, B and C, passes over B and ends with C, so the
        // result is A, C, B, D.
        for (OvBookmark entry = group.first(); !entry.isNull() && index < position;
             entry = group.next(entry), ++index) {
            if (!moving.contains(entry))
                after = entry;
        }
        m_after = OvEntryKey::of(after);
    }
    if (from.size() == 1)
        setText(tr("Move “%1”", "@action undo step").arg(displayName(resolve(context->manager, from.first()))));
    else
        setText(tr("Move %1 Bookmarks", "@action undo step").arg(from.size()));
}

void OvMoveCommand::redo()
{
    OvBookmarkManager *manager = m_context->manager;
    QList<OvBookmark> moving;
    for (const OvEntryKey &key : std::as_const(m_entries))
        moving.append(key.resolve(manager));
    const OvBookmark destination = m_folder.resolve(manager);
    OvBookmark after = m_after.isNull() ? OvBookmark() : m_after.resolve(manager);
    // A single entry that cannot be found shows up as a null bookmark in the list and skips the
    // whole step, so no partial move takes place.
    if (moving.contains(OvBookmark()) || !destination.isGroup()
        || (!m_after.isNull() && (after.isNull() || after.parentGroup() != destination))) {
        skipped(m_context, this);
        return;
    }
    // The destination and all source folders go into the list, so that the one announcement covers
    // both ends of the move. The old places are recorded before the first entry moves, while each
    // previous entry is still the original one.
    QStringList folders{destination.address()};
    m_from.clear();
    for (const OvBookmark &entry : std::as_const(moving)) {
        folders.append(entry.parentGroup().address());
        m_from.append({OvEntryKey::of(entry.parentGroup()), OvEntryKey::of(entry.parentGroup().previous(entry))});
    }
    // Resolved now because the addresses in the list can be out of date after the first move.
    const OvBookmark common = resolve(manager, commonFolder(folders));
    OvBookmarkGroup group = destination.toGroup();
    // Each entry follows the one before it, which keeps the moved group in document order.
    for (const OvBookmark &entry : std::as_const(moving)) {
        group.moveBookmark(entry, after);
        after = entry;
    }
    announce(m_context, common, addressesOf(moving));
}

void OvMoveCommand::undo()
{
    OvBookmarkManager *manager = m_context->manager;
    QList<OvBookmark> moved;
    for (const OvEntryKey &key : std::as_const(m_entries))
        moved.append(key.resolve(manager));
    // Without all the entries nothing is moved back, whereas a lost former place, tested in the
    // loop below, costs only the entry concerned.
    if (moved.contains(OvBookmark())) {
        skipped(m_context, this);
        return;
    }
    // The list starts with the folder the entries are leaving, so that the announcement covers it
    // as well.
    QStringList folders{m_folder.resolve(manager).address()};
    // Back in document order, each after the entry that stood before it,
    // which is either staying or already back.
    for (qsizetype i = 0; i < moved.size(); ++i) {
        const OvBookmark folder = m_from.at(i).folder.resolve(manager);
        const OvBookmark after = m_from.at(i).after.isNull() ? OvBookmark() : m_from.at(i).after.resolve(manager);
        if (!folder.isGroup() || (!m_from.at(i).after.isNull() && after.isNull())) {
            skipped(m_context, this);
            continue;
        }
        folder.toGroup().moveBookmark(moved.at(i), after);
        folders.append(folder.address());
    }
    announce(m_context, resolve(manager, commonFolder(folders)), addressesOf(moved));
}

OvSortCommand::OvSortCommand(OvEditorContext *context, const QString &folder)
    : m_context(context)
    , m_folder(OvEntryKey::of(resolve(context->manager, folder)))
{
    // The top level has no name to quote, so an empty address gets a text of its own.
    const OvBookmark entry = resolve(context->manager, folder);
    if (folder.isEmpty())
        setText(tr("Sort the Top Level by Name", "@action undo step"));
    else
        setText(tr("Sort “%1” by Name", "@action undo step").arg(displayName(entry)));
}

namespace
{
// The entries of @p folder in stretches between separators, which stay.
QList<QList<OvBookmark>> stretchesOf(const OvBookmarkGroup &folder)
{
    // Begins with one empty stretch, and each separator opens another, so n separators give n + 1
    // stretches, empty ones included: A, separator, separator, B gives [A], [], [B]. undo() relies
    // on this count to match old stretches with present ones.
    QList<QList<OvBookmark>> stretches(1);
    for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry)) {
        if (entry.isSeparator())
            stretches.append(QList<OvBookmark>());
        else
            stretches.last().append(entry);
    }
    return stretches;
}

// Puts @p order into @p folder's stretch that @p stretch holds, in place.
void arrange(OvBookmarkGroup folder, const QList<OvBookmark> &stretch, const QList<OvBookmark> &order)
{
    if (stretch.isEmpty())
        return;
    // The separator before the stretch, or null at the start of the folder, is looked up before
    // anything moves. Lining the entries up behind it one by one keeps them between the same
    // separators.
    OvBookmark after = folder.previous(stretch.first());
    for (const OvBookmark &entry : order) {
        folder.moveBookmark(entry, after);
        after = entry;
    }
}
} // namespace

// Sorts each stretch by itself and keeps the previous order as lists of ids for undo(). That order
// is recorded on each redo, so entries added since the last one are included.
void OvSortCommand::redo()
{
    const OvBookmark found = m_folder.resolve(m_context->manager);
    if (!found.isGroup()) {
        skipped(m_context, this);
        return;
    }
    const OvBookmarkGroup folder = found.toGroup();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits are compared as numbers, so "Item 2" comes before "Item 10".
    collator.setNumericMode(true);
    m_stretches.clear();
    for (const QList<OvBookmark> &stretch : stretchesOf(folder)) {
        QStringList ids;
        for (const OvBookmark &entry : stretch)
            ids.append(entry.id());
        m_stretches.append(ids);
        QList<OvBookmark> sorted = stretch;
        // A stable sort leaves entries with equal names in their present order.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const OvBookmark &a, const OvBookmark &b) {
            return collator.compare(a.fullText(), b.fullText()) < 0;
        });
        arrange(folder, stretch, sorted);
    }
    announce(m_context, folder, {folder.address()});
}

void OvSortCommand::undo()
{
    const OvBookmark found = m_folder.resolve(m_context->manager);
    const QList<QList<OvBookmark>> stretches
        = found.isGroup() ? stretchesOf(found.toGroup()) : QList<QList<OvBookmark>>();
    // A different number of stretches means that separators were added or removed, so the stored
    // lists no longer match up. A folder that is gone gives no stretches at all and ends here too,
    // because redo() stored at least one.
    if (stretches.size() != m_stretches.size()) {
        skipped(m_context, this);
        return;
    }
    const OvBookmarkGroup folder = found.toGroup();
    for (qsizetype i = 0; i < stretches.size(); ++i) {
        // The old order; entries come since keep theirs, after it.
        QList<OvBookmark> order;
        // Ids that are gone, or that now stand in another stretch, are passed over. With the
        // stored order B, A and the present stretch A, B, N, this loop gives B, A and the next one
        // appends N.
        for (const QString &id : m_stretches.at(i)) {
            const OvBookmark entry = m_context->manager->findById(id);
            if (stretches.at(i).contains(entry))
                order.append(entry);
        }
        for (const OvBookmark &entry : stretches.at(i)) {
            if (!order.contains(entry))
                order.append(entry);
        }
        arrange(folder, stretches.at(i), order);
    }
    announce(m_context, folder, {folder.address()});
}

// The present toolbar folder is remembered here, before the first redo(), so that undo() can hand
// the mark back. m_hadOld tells whether there was one.
OvToolbarCommand::OvToolbarCommand(OvEditorContext *context, const QString &folder)
    : m_context(context)
    , m_new(OvEntryKey::of(resolve(context->manager, folder)))
{
    const QDomElement toolbar = context->manager->root().findToolbar();
    m_hadOld = !toolbar.isNull();
    if (m_hadOld)
        m_old = OvEntryKey::of(OvBookmark(toolbar));
    setText(tr("Set “%1” as Toolbar Folder", "@action undo step").arg(displayName(resolve(context->manager, folder))));
}

// Moves the toolbar mark from one folder to the other. A null key means that there is no folder on
// that side, while a key that is set but finds nothing skips the step before either folder is
// touched.
bool OvToolbarCommand::mark(const OvEntryKey &on, const OvEntryKey &off)
{
    OvBookmarkManager *manager = m_context->manager;
    const OvBookmark onFolder = on.isNull() ? OvBookmark() : on.resolve(manager);
    const OvBookmark offFolder = off.isNull() ? OvBookmark() : off.resolve(manager);
    if ((!on.isNull() && onFolder.isNull()) || (!off.isNull() && offFolder.isNull()))
        return skipped(m_context, this);
    const QString toolbarAttribute = QStringLiteral("toolbar");
    QStringList folders;
    // The old mark is cleared before the new one is set. If both keys name the same folder, it
    // therefore ends up marked.
    if (!offFolder.isNull()) {
        offFolder.internalElement().removeAttribute(toolbarAttribute);
        folders.append(offFolder.parentGroup().address());
    }
    if (!onFolder.isNull()) {
        onFolder.internalElement().setAttribute(toolbarAttribute, QStringLiteral("yes"));
        folders.append(onFolder.parentGroup().address());
    }
    // The folder the command was made for is selected in both directions, even when undo has just
    // taken its mark away.
    const OvBookmark shown = m_new.resolve(manager);
    announce(m_context, resolve(manager, commonFolder(folders)), {shown.isNull() ? QString() : shown.address()});
    return true;
}

void OvToolbarCommand::redo()
{
    mark(m_new, m_hadOld ? m_old : OvEntryKey());
}

// If there was no toolbar folder before, this only clears the mark, and the collection has none
// again.
void OvToolbarCommand::undo()
{
    mark(m_hadOld ? m_old : OvEntryKey(), m_new);
}

// The item chosen decides both the metadata key and the undo text. The old value is read before
// the first redo().
OvEditMetadataCommand::OvEditMetadataCommand(OvEditorContext *context, const QString &address, Item item,
                                             const QString &value)
    : m_context(context)
    , m_entry(OvEntryKey::of(resolve(context->manager, address)))
    , m_key(item == Tags ? OvXbel::kTagsKey : OvXbel::kKeywordKey)
    , m_new(value)
{
    const OvBookmark entry = resolve(context->manager, address);
    m_old = entry.metaDataItem(m_key);
    setText(item == Tags ? tr("Change Tags of “%1”", "@action undo step").arg(displayName(entry))
                         : tr("Change Keyword of “%1”", "@action undo step").arg(displayName(entry)));
}

// Shared by redo() and undo(). An empty value means that the item should not exist, so undoing the
// first tags given to an entry removes the item instead of blanking it.
void OvEditMetadataCommand::apply(const QString &value)
{
    OvBookmark entry = m_entry.resolve(m_context->manager);
    if (entry.isNull()) {
        skipped(m_context, this);
        return;
    }
    if (value.isEmpty()) {
        // Gone, rather than an empty item the file would keep.
        QDomNode block = entry.metaData(OvXbel::kProductOwnerUri, false);
        // Null QDom nodes can be asked for children and give null again, so an entry without this
        // metadata block passes through here without a change.
        const QDomElement item = block.firstChildElement(m_key);
        if (!item.isNull())
            block.removeChild(item);
    } else {
        entry.setMetaDataItem(m_key, value);
    }
    // Also reached when there was nothing to remove, so the entry is selected after each step that
    // found it.
    announce(m_context, entry.parentGroup(), {entry.address()});
}

void OvEditMetadataCommand::redo()
{
    apply(m_new);
}

void OvEditMetadataCommand::undo()
{
    apply(m_old);
}
