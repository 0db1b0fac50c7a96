#ifndef OVEDITORWINDOW_P_H
#define OVEDITORWINDOW_P_H

#include "oveditorcommands_p.h"
#include "oveditorwindow.h"

#include <OvBookmarkExporter>
#include <OvBookmarkModel>

#include <QDomElement>
#include <QHash>
#include <QTreeView>

class OvEditorLinks;
class QAction;
class QDockWidget;
class QLineEdit;
class QTreeWidget;
class QUndoStack;

// The model as the editor uses it: edits, drops and removals become undo steps.
class OvEditorModel : public OvBookmarkModel
{
    Q_OBJECT
public:
    OvEditorModel(OvBookmarkManager *manager, OvEditorContext *context, QUndoStack *stack, QObject *parent);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // The folder address and document position a drop at (@p row, @p parent) goes to.
    bool dropPlace(int row, const QModelIndex &parent, QString *folder, int *position) const;
    // The addresses an internal drag of this model carries; empty for others.
    QStringList internalAddresses(const QMimeData *data) const;

private:
    OvEditorContext *const m_context;
    QUndoStack *const m_stack;
};

// The tree: a drop of its own entries moves them as one undo step.
class OvEditorTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit OvEditorTreeView(QWidget *parent);
    // Where a drop at @p pos goes: the folder index and row (-1 for the end).
    void dropPosition(const QPoint &pos, QModelIndex *parent, int *row) const;

    OvEditorContext *context = nullptr;
    QUndoStack *stack = nullptr;

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class OvEditorWindowPrivate
{
public:
    OvEditorWindowPrivate(OvEditorWindow *q, OvBookmarkManager *manager);

    void buildActions();
    void buildWidgets();
    QAction *addAction(const char *name, const QString &text, const QString &icon, const QKeySequence &shortcut,
                       void (OvEditorWindowPrivate::*slot)());

    QModelIndex currentIndex() const;
    // Where new entries go: after the current entry, or at the end of the top level.
    void insertionPlace(QString *folder, int *position) const;
    void insertEntries(const QString &text, const QList<QDomElement> &entries);
    // The folder the selection stands for: a selected folder, a bookmark's
    // folder, or the top level when nothing is selected.
    QString selectedFolder() const;
    void exportAs(OvBookmarkExporter::Format format);

    void slotNewBookmark();
    void slotNewFolder();
    void slotNewSeparator();
    void slotDelete();
    void slotRename();
    void slotMoveUp();
    void slotMoveDown();
    void slotMoveIntoFolderAbove();
    void slotCut();
    void slotCopy();
    void slotPaste();
    void slotSort();
    void slotSetToolbar();
    void slotFindDuplicates();
    void slotOpenInBrowser();
    void slotImport();
    void slotExportHtml();
    void slotExportChromium();
    void slotFilterChanged(const QString &text);
    void slotUpdateActions();
    void slotUpdatePanel();
    void slotPanelEdited(int column);
    void slotManagerChanged();

    void select(const QStringList &addresses);
    // The addresses of the open folders and the selection, to put back after a reset.
    void saveViewState();
    void restoreViewState();
    void collectExpanded(const QModelIndex &parent, QStringList *out) const;

    OvEditorWindow *const q;
    OvBookmarkManager *const manager;
    OvEditorContext context;
    QUndoStack *undoStack = nullptr;
    OvEditorModel *model = nullptr;
    OvEditorTreeView *tree = nullptr;
    QLineEdit *search = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *locationEdit = nullptr;
    QLineEdit *commentEdit = nullptr;
    QDockWidget *duplicatesDock = nullptr;
    QTreeWidget *duplicatesList = nullptr;
    OvEditorLinks *links = nullptr;
    QHash<QString, QAction *> actions;
    QDomElement shownRoot;
    QStringList savedExpanded;
    QStringList savedSelection;
    QStringList filterExpanded;
    QStringList filterSelection;
    QString caption;
    bool browserMode = true;
    bool readOnly = false;
    bool filtering = false;
};

#endif
