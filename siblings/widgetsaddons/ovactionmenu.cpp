// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovactionmenu.h"
#include "ovactionmenu_p.h"

#include <QToolBar>
#include <QToolButton>

OvActionMenu::OvActionMenu(QObject *parent)
    : OvActionMenu(QIcon(), QString(), parent)
{
}

OvActionMenu::OvActionMenu(const QString &text, QObject *parent)
    : OvActionMenu(QIcon(), text, parent)
{
}

OvActionMenu::OvActionMenu(const QIcon &icon, const QString &text, QObject *parent)
    : QWidgetAction(parent)
    , d(new OvActionMenuPrivate)
{
    setIcon(icon);
    setText(text);
    // The menu has no parent widget, so it is ours to delete.
    d->menu = new QMenu;
    d->menu->setTitle(text);
    d->menu->setIcon(icon);
    QAction::setMenu(d->menu.data());
    // The menu's own title shows wherever it is used as a submenu directly.
    // Updating the menu makes Qt announce a change of this action again.
    connect(this, &QAction::changed, this, [this] {
        if (!d->menu || d->syncingMenu)
            return;
        d->syncingMenu = true;
        if (d->menu->title() != this->text())
            d->menu->setTitle(this->text());
        if (d->menu->icon().cacheKey() != this->icon().cacheKey())
            d->menu->setIcon(this->icon());
        d->syncingMenu = false;
    });
}

OvActionMenu::~OvActionMenu()
{
    QMenu *menu = d->menu.data();
    QAction::setMenu(static_cast<QMenu *>(nullptr));
    delete menu;
}

QMenu *OvActionMenu::menu() const
{
    return d->menu.data();
}

void OvActionMenu::addAction(QAction *action)
{
    if (d->menu)
        d->menu->addAction(action);
}

QAction *OvActionMenu::addSeparator()
{
    return d->menu ? d->menu->addSeparator() : nullptr;
}

QWidget *OvActionMenu::createWidget(QWidget *parent)
{
    // In menus and menu bars the action shows as an ordinary submenu entry.
    auto *toolBar = qobject_cast<QToolBar *>(parent);
    if (!toolBar)
        return nullptr;
    auto *button = new QToolButton(toolBar);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(toolBar->iconSize());
    button->setToolButtonStyle(toolBar->toolButtonStyle());
    connect(toolBar, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
    connect(toolBar, &QToolBar::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle);
    // The button takes text, icon and menu from the action and follows it.
    button->setDefaultAction(this);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}
