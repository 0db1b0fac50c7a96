#include "ovbookmarkactionmenu.h"

#include "ovbookmarkaction.h"

#include <QIcon>

OvBookmarkActionMenu::OvBookmarkActionMenu(const OvBookmark &bm, QObject *parent)
    : OvActionMenu(QIcon::fromTheme(bm.icon()), OvBookmarkAction::escapedTitle(bm.text()), parent)
    , OvBookmarkActionInterface(bm)
{
    setToolTip(bm.description());
    setIconText(text());
}

OvBookmarkActionMenu::OvBookmarkActionMenu(const OvBookmark &bm, const QString &text, QObject *parent)
    : OvActionMenu(text, parent)
    , OvBookmarkActionInterface(bm)
{
}

OvBookmarkActionMenu::~OvBookmarkActionMenu() = default;
