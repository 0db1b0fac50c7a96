// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovguiitem.h"

#include <QIcon>
#include <QPushButton>
#include <QSharedData>

// Carries the four strings of a button description behind an implicitly shared pointer. Copying an
// item only shares this data; a setter's non-const access to d detaches first, so a change to one
// copy does not show in the others. Both constructors allocate the data, which lets the getters
// read d without a null check.
class OvGuiItemPrivate : public QSharedData
{
public:
    QString text;
    QString iconName;
    QString toolTip;
    QString whatsThis;
};

OvGuiItem::OvGuiItem()
    : d(new OvGuiItemPrivate)
{
}

OvGuiItem::OvGuiItem(const QString &text, const QString &iconName, const QString &toolTip, const QString &whatsThis)
    : d(new OvGuiItemPrivate)
{
    d->text = text;
    d->iconName = iconName;
    d->toolTip = toolTip;
    d->whatsThis = whatsThis;
}

// Defaulted here and not in the header, because copying and releasing the shared data needs the
// complete private class.
OvGuiItem::OvGuiItem(const OvGuiItem &other) = default;
OvGuiItem &OvGuiItem::operator=(const OvGuiItem &other) = default;
OvGuiItem::~OvGuiItem() = default;

QString OvGuiItem::text() const
{
    return d->text;
}

void OvGuiItem::setText(const QString &text)
{
    d->text = text;
}

QString OvGuiItem::iconName() const
{
    return d->iconName;
}

void OvGuiItem::setIconName(const QString &iconName)
{
    d->iconName = iconName;
}

QIcon OvGuiItem::icon() const
{
    return d->iconName.isEmpty() ? QIcon() : QIcon::fromTheme(d->iconName);
}

QString OvGuiItem::toolTip() const
{
    return d->toolTip;
}

void OvGuiItem::setToolTip(const QString &toolTip)
{
    d->toolTip = toolTip;
}

QString OvGuiItem::whatsThis() const
{
    return d->whatsThis;
}

void OvGuiItem::setWhatsThis(const QString &whatsThis)
{
    d->whatsThis = whatsThis;
}

void OvGuiItem::assign(QPushButton *button, const OvGuiItem &item)
{
    if (!button)
        return;
    // Copies the current values, so later changes to the item do not reach the button.
    button->setText(item.text());
    button->setIcon(item.icon());
    button->setToolTip(item.toolTip());
    button->setWhatsThis(item.whatsThis());
}
