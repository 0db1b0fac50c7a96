// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKACTION_H
#define OVBOOKMARKACTION_H

#include "ovbookmarks_export.h"

#include "ovbookmarkactioninterface.h"

#include <QAction>

#include <memory>

class OvBookmarkOwner;
class OvBookmarkActionPrivate;

/// The menu entry of one bookmark: shows its title (its location, squeezed,
/// when it has none), icon, URL and description, and when triggered hands the bookmark to the owner, or opens
/// its URL with the desktop's handler when there is no owner.
class OVBOOKMARKS_EXPORT OvBookmarkAction : public QAction, public OvBookmarkActionInterface
{
    Q_OBJECT
public:
    /// @p owner may be null and is not owned; it must outlive the action.
    OvBookmarkAction(const OvBookmark &bookmark, OvBookmarkOwner *owner, QObject *parent);
    ~OvBookmarkAction() override;

    /// @p title with every "&" doubled, so that a menu entry, tab or button
    /// shows it as it is and it never makes a keyboard mnemonic. Every entry
    /// the libraries make from a title uses this; applications that show
    /// titles in widgets of their own can too.
    static QString escapedTitle(const QString &title);

public Q_SLOTS:
    /// Opens the bookmark as if activated with the buttons @p mb and the modifiers @p km.
    void slotSelected(Qt::MouseButtons mb, Qt::KeyboardModifiers km);

private Q_SLOTS:
    void slotTriggered();

private:
    OvBookmarkAction(const OvBookmark &bookmark, OvBookmarkOwner *owner, QObject *parent, const QString &location);

    std::unique_ptr<OvBookmarkActionPrivate> const d;
};

#endif
