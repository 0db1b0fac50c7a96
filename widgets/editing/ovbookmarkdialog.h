// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKDIALOG_H
#define OVBOOKMARKDIALOG_H

#include "ovbookmarkswidgets_export.h"

#include "ovbookmark.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkowner.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class OvBookmarkManager;
class OvBookmarkDialogPrivate;

/// The one dialog for adding a bookmark, adding a list of bookmarks as a new
/// folder, editing a bookmark or folder, picking a folder and creating a
/// folder. Each operation runs the dialog modally; when the user confirms, the
/// result is written into the manager's document and announced through
/// OvBookmarkManager::emitChanged(). Use one dialog for one operation.
///
/// While a bookmark is added or edited, the dialog says below the fields when
/// the location is already bookmarked elsewhere, naming the folders; it does
/// not stop the user from filing it again.
class OVBOOKMARKSWIDGETS_EXPORT OvBookmarkDialog : public QDialog
{
    Q_OBJECT
public:
    /// A dialog on @p manager's document; the manager is not owned and must
    /// outlive the dialog.
    explicit OvBookmarkDialog(OvBookmarkManager *manager, QWidget *parent = nullptr);
    ~OvBookmarkDialog() override;

    /// Lets the user change the title, location and comment of @p bookmark (a
    /// bookmark or a folder). Returns the edited bookmark, or a null one when
    /// the dialog was cancelled.
    OvBookmark editBookmark(const OvBookmark &bookmark);

    /// Offers a new bookmark with @p title and @p url for a folder, @p parent
    /// (the root folder when null) preselected. Returns the new bookmark, or a
    /// null one when cancelled.
    OvBookmark addBookmark(const QString &title, const QUrl &url, const QString &icon,
                           OvBookmark parent = OvBookmark());

    /// Offers a new folder named @p name holding one bookmark per entry of
    /// @p list, in list order. Returns the new folder, or a null group when
    /// cancelled.
    OvBookmarkGroup addBookmarks(const QList<OvBookmarkOwner::FutureBookmark> &list, const QString &name = QString(),
                                 OvBookmarkGroup parent = OvBookmarkGroup());

    /// Lets the user pick a folder, @p start (the root folder when null)
    /// preselected. Returns the picked folder, or a null group when cancelled.
    OvBookmarkGroup selectFolder(OvBookmark start = OvBookmark());

    /// Offers a new folder named @p name inside @p parent (the root folder when
    /// null). Returns the new folder, or a null group when cancelled.
    OvBookmarkGroup createNewFolder(const QString &name, OvBookmark parent = OvBookmark());

protected:
    /// Writes the dialog's content into the document, then closes it.
    void accept() override;

protected Q_SLOTS:
    /// Asks for a name and creates a folder in the current tree folder at once.
    void newFolderButton();

private:
    friend class OvBookmarkDialogPrivate;
    std::unique_ptr<OvBookmarkDialogPrivate> const d;
};

#endif
