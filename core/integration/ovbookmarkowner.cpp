// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkowner.h"

#include "ovbookmark.h"
#include "ovbookmarkgroup.h"

// Supplies the defaults an application inherits when it overrides only activateBookmark(): an
// empty current page, no tabs, and both the add and edit commands allowed. Opening in a new tab or
// window falls back on activateBookmark(). FutureBookmark values are implicitly shared: the
// constructor fills a reference-counted record, and copying one only raises the count.
class OvBookmarkOwner::FutureBookmark::FutureBookmarkPrivate : public QSharedData
{
public:
    QString title;
    QUrl url;
    QString icon;
};

OvBookmarkOwner::FutureBookmark::FutureBookmark(const QString &title, const QUrl &url, const QString &icon)
    : d(new FutureBookmarkPrivate)
{
    // Writes go through the detaching accessor: a shared record is never changed.
    d->title = title;
    d->url = url;
    d->icon = icon;
}

// Defaulted here rather than in the header: QSharedDataPointer needs the complete
// FutureBookmarkPrivate to count and delete the record.
OvBookmarkOwner::FutureBookmark::FutureBookmark(const FutureBookmark &other) = default;

OvBookmarkOwner::FutureBookmark &OvBookmarkOwner::FutureBookmark::operator=(const FutureBookmark &other) = default;

OvBookmarkOwner::FutureBookmark::~FutureBookmark() = default;

QString OvBookmarkOwner::FutureBookmark::title() const
{
    // In a const method the pointer gives const access, so reading a shared record doesn't detach
    // it.
    return d->title;
}

QUrl OvBookmarkOwner::FutureBookmark::url() const
{
    return d->url;
}

QString OvBookmarkOwner::FutureBookmark::icon() const
{
    return d->icon;
}

// Reserved for later additions without breaking the binary interface.
class OvBookmarkOwner::OvBookmarkOwnerPrivate
{
};

OvBookmarkOwner::OvBookmarkOwner()
    : d(nullptr)
{
}

// Nothing to free, since the constructor leaves d null.
OvBookmarkOwner::~OvBookmarkOwner() = default;

QString OvBookmarkOwner::currentPageTitle() const
{
    return QString();
}

QUrl OvBookmarkOwner::currentPageUrl() const
{
    return QUrl();
}

QString OvBookmarkOwner::currentPageIcon() const
{
    return QString();
}

bool OvBookmarkOwner::canOpenTabs() const
{
    return false;
}

QList<OvBookmarkOwner::FutureBookmark> OvBookmarkOwner::currentTabBookmarks() const
{
    return QList<FutureBookmark>();
}

bool OvBookmarkOwner::enableOption(BookmarkOption option) const
{
    switch (option) {
    case AllowAddBookmark:
    case AllowEditBookmarks:
        return true;
    }
    // Reached only by a value outside the enumeration, which is refused.
    return false;
}

void OvBookmarkOwner::openFolderinTabs(const OvBookmarkGroup &group)
{
    Q_UNUSED(group)
}

void OvBookmarkOwner::openInNewTab(const OvBookmark &bookmark)
{
    // Without an override, the owner sees the same arguments as for an ordinary left click.
    activateBookmark(bookmark, Qt::LeftButton, Qt::NoModifier);
}

void OvBookmarkOwner::openInNewWindow(const OvBookmark &bookmark)
{
    activateBookmark(bookmark, Qt::LeftButton, Qt::NoModifier);
}
