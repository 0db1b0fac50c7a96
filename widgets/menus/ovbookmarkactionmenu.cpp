#include "ovbookmarkactionmenu.h"

#include <QIcon>

namespace
{
// A folder title must never turn into a keyboard mnemonic.
QString escapedText(const OvBookmark &bm)
{
    QString text = bm.text();
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}
}

OvBookmarkActionMenu::OvBookmarkActionMenu(const OvBookmark &bm, QObject *parent)
    : OvActionMenu(QIcon::fromTheme(bm.icon()), escapedText(bm), parent)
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
