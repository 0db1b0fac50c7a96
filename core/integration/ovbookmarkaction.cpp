#include "ovbookmarkaction.h"
#include "ovbookmarkaction_p.h"

#include "ovbookmarkowner.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>

namespace
{
// A title is shown as it is: an ampersand must not turn into a mnemonic.
QString actionText(const OvBookmark &bookmark)
{
    QString text = bookmark.text();
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}
}

OvBookmarkAction::OvBookmarkAction(const OvBookmark &bookmark, OvBookmarkOwner *owner, QObject *parent)
    : QAction(actionText(bookmark), parent)
    , OvBookmarkActionInterface(bookmark)
    , d(new OvBookmarkActionPrivate(owner))
{
    setIcon(QIcon::fromTheme(bookmark.icon()));
    setIconText(text());
    setToolTip(bookmark.url().toDisplayString(QUrl::PreferLocalFile));
    setStatusTip(toolTip());
    setWhatsThis(toolTip());
    const QString description = bookmark.description();
    if (!description.isEmpty())
        setToolTip(description);
    connect(this, &QAction::triggered, this, &OvBookmarkAction::slotTriggered);
}

OvBookmarkAction::~OvBookmarkAction() = default;

void OvBookmarkAction::slotSelected(Qt::MouseButtons mb, Qt::KeyboardModifiers km)
{
    if (d->owner)
        d->owner->activateBookmark(bookmark(), mb, km);
    else
        QDesktopServices::openUrl(bookmark().url());
}

void OvBookmarkAction::slotTriggered()
{
    const Qt::MouseButtons mb = QGuiApplication::mouseButtons();
    const Qt::KeyboardModifiers km = QGuiApplication::keyboardModifiers();
    slotSelected(mb, km);
}
