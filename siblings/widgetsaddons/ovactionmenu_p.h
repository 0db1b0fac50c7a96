// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVACTIONMENU_P_H
#define OVACTIONMENU_P_H

#include <QMenu>
#include <QPointer>

class OvActionMenuPrivate
{
public:
    // Guarded: whoever shows the menu may have deleted it already.
    QPointer<QMenu> menu;
    bool syncingMenu = false;
};

#endif
