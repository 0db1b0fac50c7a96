// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovstandardaction.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>

namespace
{
// Builds ready-made actions from a constant table: create() scans for the row with the requested
// id and turns its name, text, icon and shortcut into a new QAction, translating at that moment.
struct StandardActionInfo {
    OvStandardAction::StandardAction id;
    const char *objectName;
    struct {
        const char *source;
        const char *comment;
    } text; // translated in the context "OvStandardAction"
    const char *iconName;
    QKeyCombination shortcut;
};

// QT_TRANSLATE_NOOP3 only marks the strings for extraction and expands to the braced source and
// comment that fill text; its context must match the one create() passes.
const StandardActionInfo standardActions[] = {
    {OvStandardAction::AddBookmark, "add_bookmark", QT_TRANSLATE_NOOP3("OvStandardAction", "&Add Bookmark", "@action"),
     "bookmark-new", Qt::CTRL | Qt::Key_B},
    {OvStandardAction::EditBookmarks, "edit_bookmarks",
     QT_TRANSLATE_NOOP3("OvStandardAction", "&Edit Bookmarks...", "@action"), "bookmarks-organize",
     Qt::CTRL | Qt::SHIFT | Qt::Key_O},
};
} // namespace

QAction *OvStandardAction::create(StandardAction id, QObject *parent)
{
    for (const StandardActionInfo &info : standardActions) {
        if (info.id != id)
            continue;
        auto *action = new QAction(parent);
        action->setObjectName(QLatin1String(info.objectName));
        action->setText(QCoreApplication::translate("OvStandardAction", info.text.source, info.text.comment));
        action->setIcon(QIcon::fromTheme(QLatin1String(info.iconName)));
        action->setShortcut(QKeySequence(info.shortcut));
        return action;
    }
    // Reached for an id without a row, such as ActionNone, before any action is allocated.
    return nullptr;
}
