// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVACTIONMENU_H
#define OVACTIONMENU_H

#include "ovwidgetsaddons_export.h"

#include <QWidgetAction>

#include <memory>

class OvActionMenuPrivate;
class QMenu;

/// An action with a submenu. The menu exists from construction on and is
/// released with the action.
class OVWIDGETSADDONS_EXPORT OvActionMenu : public QWidgetAction
{
    Q_OBJECT
public:
    explicit OvActionMenu(QObject *parent);
    OvActionMenu(const QString &text, QObject *parent);
    OvActionMenu(const QIcon &icon, const QString &text, QObject *parent);
    ~OvActionMenu() override;

    QMenu *menu() const;
    void addAction(QAction *action);
    QAction *addSeparator();

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    Q_DISABLE_COPY(OvActionMenu)
    std::unique_ptr<OvActionMenuPrivate> const d;
};

#endif
