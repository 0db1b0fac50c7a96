// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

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
class QCheckBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSortFilterProxyModel;
class QTreeWidget;
class QUndoStack;

// The model as the editor uses it: edits, drops and removals become undo steps.
class OvEditorModel : public OvBookmarkModel
{
    Q_OBJECT
public:
    OvEditorModel(OvBookmarkManager *manager, OvEditorContext *context, QUndoStack *stack, QObject *parent);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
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
    // The width the rows in view need in @p column.
    int contentWidth(int column) const { return sizeHintForColumn(column); }

    OvEditorContext *context = nullptr;
    QUndoStack *stack = nullptr;
    // What the view shows sorted, and the model underneath.
    OvEditorModel *editorModel = nullptr;
    QSortFilterProxyModel *proxy = nullptr;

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

    QList<QLineEdit *> panelEdits() const;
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
    void slotRemoveDuplicates();
    void slotOpenInBrowser();
    void slotImport();
    void slotExportHtml();
    void slotExportChromium();
    void slotFilterChanged(const QString &text);
    void slotUpdateActions();
    void slotUpdatePanel();
    void slotPanelEdited(int column);
    void slotManagerChanged();
    void slotSaveError(const QString &message);
    void slotSaveAgain();

    // Whether the save the manager just made reached the file: a save
    // replaces the file with a new one, a failed one leaves it as it was.
    void checkSave();
    void setSaveFailed(bool failed);
    // The versions of other programs kept aside next to the file.
    QStringList keptCopies() const;
    void noticeKeptCopies();

    void slotShowColumn(int column, bool shown);
    void slotActivated(const QModelIndex &index);
    void slotFind();
    // Widths that follow what the rows in view hold.
    void fitColumns();
    // The view's index of the entry at @p address.
    QModelIndex viewIndex(const QString &address) const;
    // Scrolls the entry at @p address into view with its folder above it.
    void revealWithFolder(const QString &address);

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
    QSortFilterProxyModel *sorted = nullptr;
    OvEditorTreeView *tree = nullptr;
    QLineEdit *search = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *locationEdit = nullptr;
    QLineEdit *commentEdit = nullptr;
    QLineEdit *tagsEdit = nullptr;
    QLineEdit *keywordEdit = nullptr;
    QDockWidget *duplicatesDock = nullptr;
    QTreeWidget *duplicatesList = nullptr;
    QCheckBox *duplicatesLoose = nullptr;
    QPushButton *removeDuplicates = nullptr;
    QMenu *columnsMenu = nullptr;
    QLabel *saveStateLabel = nullptr;
    QLabel *keptCopyLabel = nullptr;
    OvEditorLinks *links = nullptr;
    QHash<QString, QAction *> actions;
    QDomElement shownRoot;
    QStringList savedExpanded;
    QStringList savedSelection;
    QStringList filterExpanded;
    QStringList filterSelection;
    QString caption;
    QByteArray fileStamp;
    QString saveError;
    QStringList knownCopies;
    bool saveFailed = false;
    bool browserMode = true;
    bool readOnly = false;
    bool filtering = false;
};

#endif
