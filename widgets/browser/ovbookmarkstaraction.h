// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKSTARACTION_H
#define OVBOOKMARKSTARACTION_H

#include "ovbookmarkswidgets_export.h"

#include "ovbookmark.h"

#include <QAction>
#include <QList>

#include <memory>

class OvBookmarkManager;
class OvBookmarkOwner;
class OvBookmarkStarActionPrivate;

/// The star of a browser's address bar: tells whether the owner's current
/// page is bookmarked and adds or edits its bookmark.
///
/// The action is checked, with a filled star, while the page is bookmarked.
/// Triggered on a page that is not, it adds it (through the add-bookmark
/// dialog when the settings ask for it, else straight into the root folder);
/// on a page that is, it opens the bookmark dialog to edit its first bookmark.
/// It follows the collection on its own; the application calls slotUpdate()
/// whenever the page it shows changes, since the owner has no way to say so.
///
/// It lives in the widgets library because it opens the bookmark dialog.
class OVBOOKMARKSWIDGETS_EXPORT OvBookmarkStarAction : public QAction
{
    Q_OBJECT
public:
    /// A star for @p owner's current page in @p manager's collection. Neither
    /// is owned; both must outlive the action.
    OvBookmarkStarAction(OvBookmarkManager *manager, OvBookmarkOwner *owner, QObject *parent);
    ~OvBookmarkStarAction() override;

    /// The bookmarks of the current page, as of the last update.
    QList<OvBookmark> pageBookmarks() const;

public Q_SLOTS:
    /// Looks the owner's current page up again (a lookup in the manager's
    /// index, not a walk through the collection).
    void slotUpdate();

private Q_SLOTS:
    void slotTriggered();

private:
    Q_DISABLE_COPY(OvBookmarkStarAction)
    std::unique_ptr<OvBookmarkStarActionPrivate> const d;
};

#endif
