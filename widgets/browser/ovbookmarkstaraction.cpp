// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkstaraction.h"

#include "ovbookmarkdialog.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkmanager.h"
#include "ovbookmarkowner.h"
#include "ovbookmarksettings.h"
#include "ovbookmarkswidgets_titles_p.h"

#include <OvAuthorized>

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

// A checkable action that shows whether the owner's current page is bookmarked and, when clicked,
// edits that bookmark or adds a new one. slotUpdate derives the whole visible state from the
// manager's collection and caches the matching bookmarks, which the click handler and
// pageBookmarks then read. It runs at construction, on the manager's changed signal and around
// each click. Nothing here watches the owner for navigation, so a new page shows only once
// slotUpdate runs again.
class OvBookmarkStarActionPrivate
{
public:
    // The constructor fills this struct by position, so the order of the fields must match its
    // initializer list.
    OvBookmarkManager *manager;
    OvBookmarkOwner *owner;
    QList<OvBookmark> bookmarks;
    QIcon filled;
    QIcon empty;
};

namespace
{
// A five-pointed star, for themes that have no star icons.
QIcon paintedStar(bool filled)
{
    QIcon icon;
    for (const int size : {16, 22, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath star;
        // The centre sits 4% low because a star reaches less far below its centre than above it.
        // At size 16 it is (8, 8.64), with an outer radius of 7.52 and an inner one of about 3.16.
        const QPointF center(size / 2.0, size / 2.0 + size * 0.04);
        const qreal outer = size * 0.47;
        const qreal inner = outer * 0.42;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart alternate between tip and notch. Since y grows
            // downwards, -90 degrees puts the first tip at the top.
            const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
            const qreal radius = i % 2 ? inner : outer;
            const QPointF point(center.x() + radius * qCos(angle), center.y() + radius * qSin(angle));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        const QColor gold(0xe5, 0xa5, 0x0a);
        // The outline scales with the icon but never drops below one pixel: 1 at size 16, 3 at
        // size 48.
        painter.setPen(QPen(filled ? gold.darker(130) : QColor(0x70, 0x70, 0x70), qMax(1.0, size / 16.0)));
        painter.setBrush(filled ? QBrush(gold) : QBrush(Qt::NoBrush));
        painter.drawPath(star);
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon themedStar(const QString &name, bool filled)
{
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : paintedStar(filled);
}
} // namespace

OvBookmarkStarAction::OvBookmarkStarAction(OvBookmarkManager *manager, OvBookmarkOwner *owner, QObject *parent)
    : QAction(parent)
    , d(new OvBookmarkStarActionPrivate{manager,
                                        owner,
                                        {},
                                        themedStar(QStringLiteral("starred"), true),
                                        themedStar(QStringLiteral("non-starred"), false)})
{
    setObjectName(QStringLiteral("bookmark_this_page"));
    setCheckable(true);
    connect(this, &QAction::triggered, this, &OvBookmarkStarAction::slotTriggered);
    // The manager is used unchecked here and later, so it must not be null; the owner may be.
    connect(manager, &OvBookmarkManager::changed, this, &OvBookmarkStarAction::slotUpdate);
    slotUpdate();
}

OvBookmarkStarAction::~OvBookmarkStarAction() = default;

QList<OvBookmark> OvBookmarkStarAction::pageBookmarks() const
{
    return d->bookmarks;
}

// Without an owner or a page URL the cached list is emptied, so the action shows the unbookmarked
// state.
void OvBookmarkStarAction::slotUpdate()
{
    const QUrl url = d->owner ? d->owner->currentPageUrl() : QUrl();
    d->bookmarks = url.isEmpty() ? QList<OvBookmark>() : d->manager->bookmarksForUrl(url);
    const bool bookmarked = !d->bookmarks.isEmpty();
    // setChecked emits toggled but not triggered, so this cannot re-enter slotTriggered.
    setChecked(bookmarked);
    setIcon(bookmarked ? d->filled : d->empty);
    if (bookmarked) {
        setText(tr("Edit This Bookmark", "@action"));
        // With several bookmarks for one page, the first supplies the folder name, and it is also
        // the one a click edits.
        setToolTip(tr("This page is bookmarked in %1. Click to edit the bookmark.", "@info:tooltip")
                       .arg(ovFolderName(d->bookmarks.first().parentGroup())));
    } else {
        setText(tr("Bookmark This Page", "@action"));
        setToolTip(tr("Add a bookmark for this page", "@info:tooltip"));
    }
    setStatusTip(toolTip());
    // Adding is the only thing left to do on a page that is not bookmarked.
    const bool mayAdd = d->owner && d->owner->enableOption(OvBookmarkOwner::AllowAddBookmark)
        && OvAuthorized::authorizeAction(QStringLiteral("bookmarks"));
    // An existing bookmark keeps the action enabled even where adding is not allowed. The URL
    // plays no part in mayAdd, so a click can arrive with no page and slotTriggered has to handle
    // that.
    setEnabled(bookmarked || mayAdd);
}

void OvBookmarkStarAction::slotTriggered()
{
    // The click toggled the check mark; the collection decides it.
    slotUpdate();
    QWidget *window = QApplication::activeWindow();
    if (!d->bookmarks.isEmpty()) {
        OvBookmarkDialog dialog(d->manager, window);
        dialog.editBookmark(d->bookmarks.first());
        // Refreshes the cached list and the texts however the dialog was closed.
        slotUpdate();
        return;
    }
    if (!d->owner)
        return;
    const QUrl url = d->owner->currentPageUrl();
    if (url.isEmpty()) {
        QMessageBox::information(window, QGuiApplication::applicationDisplayName(),
                                 tr("There is no page to bookmark.", "@info"));
        return;
    }
    OvBookmarkGroup root = d->manager->root();
    if (OvBookmarkSettings::self()->advancedAddBookmarkDialog) {
        OvBookmarkDialog dialog(d->manager, window);
        dialog.addBookmark(d->owner->currentPageTitle(), url, d->owner->currentPageIcon(), root);
    } else {
        root.addBookmark(d->owner->currentPageTitle(), url, d->owner->currentPageIcon());
        // addBookmark is called on the group directly here, so the change is announced by hand,
        // with the root as the group that changed.
        d->manager->emitChanged(root);
    }
    slotUpdate();
}
