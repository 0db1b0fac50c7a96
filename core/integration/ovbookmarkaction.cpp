// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkaction.h"
#include "ovbookmarkaction_p.h"

#include "ovbookmarkowner.h"
#include "ovfaviconstore.h"
#include "ovsiblings_p.h"
#include "ovxbelconstants.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>

namespace
{
bool isPlainHostChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// Characters QUrl neither encodes nor decodes in a path or query it shows.
bool isPlainChar(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
    case u'-':
    case u'.':
    case u'_':
    case u'~':
    case u'/':
    case u'?':
    case u'&':
    case u'=':
    case u':':
    case u';':
    case u',':
    case u'+':
    case u'@':
    case u'!':
    case u'$':
    case u'*':
        return true;
    default:
        return false;
    }
}

// How QUrl (tolerant) shows @p href, PreferLocalFile. Most stored locations
// are plain web addresses that it shows as they are; those skip the parse,
// which is the larger part of making a menu entry.
QString displayedLocation(const QString &href)
{
    const QStringView text(href);
    qsizetype start = 0;
    if (text.startsWith(QLatin1String("https://")))
        start = 8;
    else if (text.startsWith(QLatin1String("http://")))
        start = 7;
    bool plain = start > 0;
    qsizetype i = start;
    // Lower-case host names only, no port, user or encoded (IDN) labels.
    for (; plain && i < text.size() && text.at(i) != u'/' && text.at(i) != u'?'; ++i)
        plain = isPlainHostChar(text.at(i).unicode());
    if (plain) {
        const QStringView host = text.mid(start, i - start);
        // Every label starts and ends with a letter or digit, the last with a
        // letter (no address in numbers, which QUrl rewrites), none encoded.
        const qsizetype lastDot = host.lastIndexOf(u'.');
        plain = !host.isEmpty() && host.size() <= 253 && !host.startsWith(u'.') && !host.startsWith(u'-')
            && !host.endsWith(u'.') && !host.endsWith(u'-') && !host.contains(QLatin1String(".."))
            && !host.contains(QLatin1String(".-")) && !host.contains(QLatin1String("-."))
            && !host.contains(QLatin1String("xn--")) && host.at(lastDot + 1) >= u'a';
        for (qsizetype label = 0, dot = 0; plain && label < host.size(); label = dot + 1) {
            dot = host.indexOf(u'.', label);
            if (dot < 0)
                dot = host.size();
            plain = dot - label <= 63;
        }
    }
    for (; plain && i < text.size(); ++i)
        plain = isPlainChar(text.at(i).unicode());
    if (plain)
        return href;
    return QUrl(href, QUrl::TolerantMode).toDisplayString(QUrl::PreferLocalFile);
}

// An untitled bookmark shows where it leads instead of a blank row.
QString shownTitle(const OvBookmark &bookmark, const QString &location)
{
    const QString title = bookmark.text();
    if (!title.trimmed().isEmpty())
        return title;
    return OvStringHandler::csqueeze(location, 40);
}
} // namespace

OvBookmarkAction::OvBookmarkAction(const OvBookmark &bookmark, OvBookmarkOwner *owner, QObject *parent)
    : OvBookmarkAction(bookmark, owner, parent,
                       displayedLocation(bookmark.internalElement().attribute(OvXbel::kHrefAttribute)))
{
}

// The text given to the QAction constructor costs no change notification.
OvBookmarkAction::OvBookmarkAction(const OvBookmark &bookmark, OvBookmarkOwner *owner, QObject *parent,
                                   const QString &location)
    : QAction(escapedTitle(shownTitle(bookmark, location)), parent)
    , OvBookmarkActionInterface(bookmark)
    , d(new OvBookmarkActionPrivate(owner))
{
    const QString title = text();
    setIcon(OvFaviconStore::defaultStore()->iconFor(bookmark));
    setIconText(title);
    const QString description = bookmark.description();
    setToolTip(description.isEmpty() ? location : description);
    setStatusTip(location);
    setWhatsThis(location);
    connect(this, &QAction::triggered, this, &OvBookmarkAction::slotTriggered);
}

OvBookmarkAction::~OvBookmarkAction() = default;

QString OvBookmarkAction::escapedTitle(const QString &title)
{
    // Most titles have none; replace() would still search them generically.
    if (!title.contains(QLatin1Char('&')))
        return title;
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
