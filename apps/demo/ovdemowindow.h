// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVDEMOWINDOW_H
#define OVDEMOWINDOW_H

#include <QMainWindow>

#include <memory>

class OvBookmarkManager;
class OvBookmarkOwner;
class OvDemoWindowPrivate;
class QUrl;

/// A small browser-like window: an address line, tabs of plain text pages, a
/// bookmarks menu and a row for the toolbar folder of one collection.
class OvDemoWindow : public QMainWindow
{
    Q_OBJECT
public:
    /// @p manager is not owned and must outlive the window.
    explicit OvDemoWindow(OvBookmarkManager *manager, QWidget *parent = nullptr);
    ~OvDemoWindow() override;

    /// The owner the menus and the toolbar row talk to.
    OvBookmarkOwner *bookmarkOwner() const;
    QMenu *bookmarksMenu() const;

    /// The window with the bookmarks menu (and its first folder) open, in one image.
    QImage grabWithBookmarksMenu();
    /// The add-bookmark dialog for the current page; the dialog is cancelled.
    QImage grabAddBookmarkDialog();

public Q_SLOTS:
    /// Shows @p url in the current tab, or in a new tab that becomes current.
    void openPage(const QString &title, const QUrl &url, bool inNewTab);

private:
    Q_DISABLE_COPY(OvDemoWindow)
    friend class OvDemoWindowPrivate;
    std::unique_ptr<OvDemoWindowPrivate> const d;
};

#endif
