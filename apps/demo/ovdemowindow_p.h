// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVDEMOWINDOW_P_H
#define OVDEMOWINDOW_P_H

#include "ovdemowindow.h"

#include <OvBookmarkOwner>

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

// Declares the state behind the demo window in one class that is also the owner the bookmark menu,
// the toolbar row and the star talk to. The page list holds the data and the tab bar shows it,
// with the same index for a page in both. The widget pointers are null until buildWidgets() has
// run.
class OvBookmarkMenu;
class OvBookmarkStarAction;
class OvBookmarkToolBar;
class QLabel;
class QLineEdit;
class QTabBar;
class QToolBar;

/// The window's state, and the owner that answers the bookmark menus.
class OvDemoWindowPrivate : public OvBookmarkOwner
{
public:
    OvDemoWindowPrivate(OvDemoWindow *q, OvBookmarkManager *manager);
    ~OvDemoWindowPrivate() override;

    // The title is kept unescaped; escaping is done only for the text of a tab.
    struct Page {
        QString title;
        QUrl url;
    };

    QString currentPageTitle() const override;
    QUrl currentPageUrl() const override;
    QString currentPageIcon() const override;
    bool canOpenTabs() const override;
    QList<FutureBookmark> currentTabBookmarks() const override;
    void activateBookmark(const OvBookmark &bookmark, Qt::MouseButtons mb, Qt::KeyboardModifiers km) override;
    void openFolderinTabs(const OvBookmarkGroup &group) override;
    void openInNewTab(const OvBookmark &bookmark) override;

    void buildWidgets();
    void addTab(const Page &page);
    void closeTab(int index);
    void showCurrentPage();
    void navigateTo(const QString &text);

    // Neither q nor manager is owned here, and both must outlive this object.
    OvDemoWindow *const q;
    OvBookmarkManager *const manager;
    QList<Page> pages; // one per tab, in tab order
    QTabBar *tabBar = nullptr;
    QLineEdit *addressLine = nullptr;
    QLabel *pageTitle = nullptr;
    QLabel *pageText = nullptr;
    QMenu *bookmarksMenu = nullptr;
    OvBookmarkToolBar *bookmarksBar = nullptr;
    OvBookmarkStarAction *star = nullptr;
    // The one member object deleted by this class; the widgets above belong to their Qt parents.
    std::unique_ptr<OvBookmarkMenu> rootMenu;
};

#endif
