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
    /// @p folder, or the root folder when it is null.
    OvBookmark folderOrRoot(const OvBookmark &folder) const;
    /// Adds a "&New Folder..." button to the button box.
    void addNewFolderButton();
    void setOkButton(const QString &text, const QString &iconName);
    void setLocationRowVisible(bool visible);
    void setNameRowVisible(bool visible);
    void setCommentRowVisible(bool visible);

    /// Adds one item per folder below @p group under @p parentItem, depth
    /// first; the item of @p selectGroup (if any) becomes current.
    void fillFolderTree(QTreeWidgetItem *parentItem, const OvBookmarkGroup &group, const OvBookmarkGroup &selectGroup);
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
    QString icon;
    QTreeWidget *folderTree = nullptr;
    OvBookmarkManager *const manager;
    OvBookmark bookmark;
    QList<OvBookmarkOwner::FutureBookmark> futureBookmarks;
    bool widgetsBuilt = false;
};

#endif
