#include "ovbookmarkaction.h"
#include "ovbookmarkaction_p.h"

#include "ovbookmarkowner.h"
#include "ovsiblings_p.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>

namespace
{
// An untitled bookmark shows where it leads instead of a blank row.
QString shownTitle(const OvBookmark &bookmark)
{
    const QString title = bookmark.text();
    if (!title.trimmed().isEmpty())
        return title;
    return OvStringHandler::csqueeze(bookmark.url().toDisplayString(QUrl::PreferLocalFile), 40);
}
} // namespace

OvBookmarkAction::OvBookmarkAction(const OvBookmark &bookmark, OvBookmarkOwner *owner, QObject *parent)
    : QAction(escapedTitle(shownTitle(bookmark)), parent)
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

QString OvBookmarkAction::escapedTitle(const QString &title)
{
    QString text = title;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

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
