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

// What the commands work on. Every step names entries by address, not by DOM
// node: an undone step that is redone makes new nodes, and the steps after it
// must still find their entries.
struct OvEditorContext {
    OvBookmarkManager *manager = nullptr;
    // Selects the entries at these addresses once a step is done or undone.
    std::function<void(const QStringList &)> select;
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
    const QString m_address;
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
    const QString m_folder;
    const int m_position;
    QDomDocument m_store;
    QList<QDomElement> m_entries;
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
    OvEditorContext *const m_context;
    QStringList m_addresses;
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
    OvEditorContext *const m_context;
    QStringList m_from;
    QStringList m_to;
    const QString m_folder;
    const int m_position;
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
    const QString m_folder;
    // m_order[i] is the old position of the entry that sorting puts at i.
    QList<int> m_order;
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
    void mark(const QString &on, const QString &off);

    OvEditorContext *const m_context;
    const QString m_new;
    QString m_old;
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
    const QString m_address;
    const QString m_key;
    QString m_old;
    const QString m_new;
};

#endif
