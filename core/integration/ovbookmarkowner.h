// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKOWNER_H
#define OVBOOKMARKOWNER_H

#include "ovbookmarks_export.h"

#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QUrl>

class OvBookmark;
class OvBookmarkGroup;

/// What the bookmark menus, actions, context menus and dialogs ask of the
/// host application: the page it shows, the tabs it has open, and how to open
/// the bookmark the user picked. Applications derive from it and override
/// what they support; the libraries only keep the pointer they are given.
class OVBOOKMARKS_EXPORT OvBookmarkOwner
{
public:
    enum BookmarkOption {
        AllowAddBookmark, ///< the commands that add bookmarks or folders
        AllowEditBookmarks, ///< the command that starts the bookmark editor
    };

    OvBookmarkOwner();
    virtual ~OvBookmarkOwner();

    /// A bookmark that does not exist yet, such as one open tab. Copies share
    /// one record, and a value never changes after construction.
    class OVBOOKMARKS_EXPORT FutureBookmark
    {
    public:
        FutureBookmark(const QString &title, const QUrl &url, const QString &icon);
        FutureBookmark(const FutureBookmark &other);
        FutureBookmark &operator=(const FutureBookmark &other);
        ~FutureBookmark();

        QString title() const;
        QUrl url() const;
        QString icon() const;

    private:
        class FutureBookmarkPrivate;
        QSharedDataPointer<FutureBookmarkPrivate> d;
    };

    /// The title of the page shown now; empty by default.
    virtual QString currentPageTitle() const;
    /// The URL of the page shown now; empty by default.
    virtual QUrl currentPageUrl() const;
    /// The icon name of the page shown now; empty by default.
    virtual QString currentPageIcon() const;
    /// Whether the tab commands make sense for this application; false by default.
    virtual bool canOpenTabs() const;
    /// One entry per open tab; empty by default.
    virtual QList<FutureBookmark> currentTabBookmarks() const;
    /// Whether the commands gated by @p option are offered; true for every
    /// known option by default.
    virtual bool enableOption(BookmarkOption option) const;

    /// Opens @p bookmark; @p mb and @p km tell how the user activated it.
    virtual void activateBookmark(const OvBookmark &bookmark, Qt::MouseButtons mb, Qt::KeyboardModifiers km) = 0;
    /// Opens the bookmarks of @p group in tabs; does nothing by default.
    virtual void openFolderinTabs(const OvBookmarkGroup &group);
    /// A plain left-button activation by default.
    virtual void openInNewTab(const OvBookmark &bookmark);
    /// A plain left-button activation by default.
    virtual void openInNewWindow(const OvBookmark &bookmark);

private:
    Q_DISABLE_COPY(OvBookmarkOwner)
    class OvBookmarkOwnerPrivate;
    OvBookmarkOwnerPrivate *d Q_DECL_UNUSED_MEMBER; // reserved, see the .cpp
};

#endif
