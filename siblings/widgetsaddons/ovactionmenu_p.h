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
