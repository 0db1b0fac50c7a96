// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVEDITORCOMMANDS_P_H
#define OVEDITORCOMMANDS_P_H

#include <OvBookmark>

#include <QCoreApplication>
#include <QDomDocument>
#include <QList>
#include <QStringList>
#include <QUndoCommand>

#include <functional>

class OvBookmarkManager;

// What the commands work on. Steps are made from addresses, as the view
// shows them, but name their entries by id: addresses shift with every edit
// before them, also another program's, and an undone step that is redone
// makes new nodes.
struct OvEditorContext {
    OvBookmarkManager *manager = nullptr;
    // Selects the entries at these addresses once a step is done or undone.
    std::function<void(const QStringList &)> select;
    // Says that a step was skipped: what it changes is gone.
    std::function<void(const QString &)> report;
};

// How a step names an entry: by its id. A separator has none and is named by
// its folder and the nearest entry before it that has one.
struct OvEntryKey {
    bool root = false;
    QString id;
    QString folderId; // a separator's folder, empty for the root
    QString anchorId; // the nearest entry with an id before the separator; empty: from the folder's start
    int offset = 0; // entries from the anchor to the separator

    bool isNull() const { return !root && id.isEmpty() && offset == 0; }
    static OvEntryKey of(const OvBookmark &entry);
    /// The entry, or null when it is gone; never another one.
    OvBookmark resolve(OvBookmarkManager *manager) const;
};

namespace OvEditorAddress
{
// Whether @p a comes before @p b in document order.
bool lessInDocument(const QString &a, const QString &b);
// The addresses in document order, without those inside another one.
QStringList topLevelSorted(QStringList addresses);
QString child(const QString &folder, int position);
} // namespace OvEditorAddress

// Changes the name, location or comment of one entry.
class OvEditFieldCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(OvEditFieldCommand)
public:
    enum Field { Name, Location, Comment };
    OvEditFieldCommand(OvEditorContext *context, const QString &address, Field field, const QString &value);
    void redo() override;
    void undo() override;

private:
    void apply(const QString &value);

    OvEditorContext *const m_context;
    const OvEntryKey m_entry;
    const Field m_field;
    QString m_old;
    const QString m_new;
};

// Inserts copies of entries into a folder at a position.
class OvInsertCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(OvInsertCommand)
public:
    // @p entries are copied at once; they may belong to any document.
    OvInsertCommand(OvEditorContext *context, const QString &text, const QString &folder, int position,
                    const QList<QDomElement> &entries);
    void redo() override;
    void undo() override;
    int count() const { return int(m_entries.size()); }

private:
    OvEditorContext *const m_context;
    const OvEntryKey m_folder;
    OvEntryKey m_after; // null: at the folder's start
    QDomDocument m_store;
    QList<QDomElement> m_entries;
    QList<OvEntryKey> m_inserted;
};

// Removes entries, wherever they are.
class OvDeleteCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(OvDeleteCommand)
public:
    OvDeleteCommand(OvEditorContext *context, const QStringList &addresses, const QString &text = QString());
    void redo() override;
    void undo() override;

private:
    // Where a removed entry goes back: after @c after in @c folder.
    struct Place {
        OvEntryKey folder;
        OvEntryKey after;
    };

    OvEditorContext *const m_context;
    QList<OvEntryKey> m_entries;
    QList<Place> m_places;
    QDomDocument m_store;
    QList<QDomElement> m_copies;
};

// Moves entries into a folder before the entry at a position there, keeping
// their nodes, so that open folders stay open.
class OvMoveCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(OvMoveCommand)
public:
    OvMoveCommand(OvEditorContext *context, const QStringList &addresses, const QString &folder, int position);
    // False when there is nothing to move or a folder would go into itself.
    bool isValid() const { return m_valid; }
    void redo() override;
    void undo() override;

private:
    struct Place {
        OvEntryKey folder;
        OvEntryKey after;
    };

    OvEditorContext *const m_context;
    QList<OvEntryKey> m_entries;
    QList<Place> m_from;
    OvEntryKey m_folder;
    OvEntryKey m_after; // null: at the folder's start
    bool m_valid = false;
};

// Sorts a folder by name, each stretch between separators on its own.
class OvSortCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(OvSortCommand)
public:
    OvSortCommand(OvEditorContext *context, const QString &folder);
    void redo() override;
    void undo() override;

private:
    OvEditorContext *const m_context;
    const OvEntryKey m_folder;
    // The ids of each stretch between separators, in their order before sorting.
    QList<QStringList> m_stretches;
};

// Makes a folder the toolbar folder.
class OvToolbarCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(OvToolbarCommand)
public:
    OvToolbarCommand(OvEditorContext *context, const QString &folder);
    void redo() override;
    void undo() override;

private:
    bool mark(const OvEntryKey &on, const OvEntryKey &off);

    OvEditorContext *const m_context;
    const OvEntryKey m_new;
    OvEntryKey m_old;
    bool m_hadOld = false;
};

// Changes one item of a bookmark's metadata, such as its tags or keyword; an
// empty value removes the item.
class OvEditMetadataCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(OvEditMetadataCommand)
public:
    enum Item { Tags, Keyword };
    OvEditMetadataCommand(OvEditorContext *context, const QString &address, Item item, const QString &value);
    void redo() override;
    void undo() override;

private:
    void apply(const QString &value);

    OvEditorContext *const m_context;
    const OvEntryKey m_entry;
    const QString m_key;
    QString m_old;
    const QString m_new;
};

#endif
