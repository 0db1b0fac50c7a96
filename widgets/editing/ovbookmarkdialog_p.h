// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKDIALOG_P_H
#define OVBOOKMARKDIALOG_P_H

#include "ovbookmark.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkowner.h"

#include <QList>
#include <QString>

class OvBookmarkDialog;
class OvBookmarkManager;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class OvBookmarkDialogPrivate
{
public:
    enum DialogMode {
        NoMode = -1,
        CreateFolderMode = 0,
        AddBookmarkMode = 1,
        EditMode = 2,
        AddBookmarksMode = 3,
        SelectFolderMode = 4,
    };

    OvBookmarkDialogPrivate(OvBookmarkDialog *qq, OvBookmarkManager *mgr);
    ~OvBookmarkDialogPrivate();

    /// Builds the widgets on the first call; later calls do nothing.
    void buildWidgets();
    void buildLayout();
    /// Lays the dialog out for @p newMode from its settings: title, rows,
    /// buttons and folder tree, with @p entry's folder (the root folder when
    /// null) current. In EditMode @p entry is the edited bookmark.
    void setUpMode(DialogMode newMode, const OvBookmark &entry);
    /// Adds a "&New Folder..." button to the button box.
    void addNewFolderButton();
    /// Writes the new bookmark or folder of an adding mode into the folder of
    /// the current item and returns it; null when that folder went away.
    OvBookmark createEntry();

    /// Adds one item per folder below @p group under @p parentItem, depth
    /// first; the item of @p selectGroup (if any) becomes current.
    void fillFolderTree(QTreeWidgetItem *parentItem, const OvBookmarkGroup &group, const OvBookmarkGroup &selectGroup);
    /// Shows, without blocking, where else the typed location is bookmarked.
    void updateDuplicateWarning();
    /// Makes @p folder's item current, walking down from the root item.
    void selectFolderItem(const OvBookmark &folder);
    /// The folder of the current item, looked up by address now.
    OvBookmarkGroup currentFolder() const;

    OvBookmarkDialog *const dialog;
    int mode = NoMode;
    QDialogButtonBox *buttonBox = nullptr;
    QLineEdit *urlEdit = nullptr;
    QLineEdit *titleEdit = nullptr;
    QLineEdit *commentEdit = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *urlLabel = nullptr;
    QLabel *commentLabel = nullptr;
    QLabel *duplicateWarning = nullptr;
    QString icon;
    QTreeWidget *folderTree = nullptr;
    OvBookmarkManager *const manager;
    OvBookmark bookmark;
    QList<OvBookmarkOwner::FutureBookmark> futureBookmarks;
    bool widgetsBuilt = false;
};

#endif
