// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_TESTOWNERS_H
#define OVTEST_TESTOWNERS_H

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkOwner>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace OvTest
{
// One call of activateBookmark, as the owner received it.
struct Activation {
    OvBookmark bookmark;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

// The smallest owner an application can write: it records each activation
// and leaves everything else to the defaults.
class RecordingOwner : public OvBookmarkOwner
{
public:
    void activateBookmark(const OvBookmark &bookmark, Qt::MouseButtons mb, Qt::KeyboardModifiers km) override
    {
        activations.append({bookmark, mb, km});
    }

    QList<Activation> activations;
};

// Stands in for a browser window: the page it shows, whether it has tabs and
// which ones, which commands it allows, and the folders it was asked to open
// in tabs.
class BrowserOwner : public RecordingOwner
{
public:
    QString currentPageTitle() const override { return title; }
    QUrl currentPageUrl() const override { return url; }
    QString currentPageIcon() const override { return icon; }
    bool canOpenTabs() const override { return tabs; }
    QList<FutureBookmark> currentTabBookmarks() const override { return tabList; }
    bool enableOption(BookmarkOption option) const override
    {
        if (option == AllowAddBookmark)
            return allowAdd;
        if (option == AllowEditBookmarks)
            return allowEdit;
        return false;
    }
    void openFolderinTabs(const OvBookmarkGroup &group) override { openedFolders.append(group.address()); }

    QString title;
    QUrl url;
    QString icon;
    bool tabs = false;
    bool allowAdd = true;
    bool allowEdit = true;
    QList<FutureBookmark> tabList;
    QStringList openedFolders;
};
} // namespace OvTest

#endif
