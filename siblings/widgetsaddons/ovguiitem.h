// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVGUIITEM_H
#define OVGUIITEM_H

#include "ovwidgetsaddons_export.h"

#include <QSharedDataPointer>
#include <QString>

class OvGuiItemPrivate;
class QIcon;
class QPushButton;

/// Text, icon name, tool tip and what's-this help of a button, in one value.
class OVWIDGETSADDONS_EXPORT OvGuiItem
{
public:
    OvGuiItem();
    explicit OvGuiItem(const QString &text, const QString &iconName = QString(), const QString &toolTip = QString(),
                       const QString &whatsThis = QString());
    OvGuiItem(const OvGuiItem &other);
    OvGuiItem &operator=(const OvGuiItem &other);
    ~OvGuiItem();

    QString text() const;
    void setText(const QString &text);
    QString iconName() const;
    void setIconName(const QString &iconName);
    /// The theme icon of iconName(); a null icon when there is no name.
    QIcon icon() const;
    QString toolTip() const;
    void setToolTip(const QString &toolTip);
    QString whatsThis() const;
    void setWhatsThis(const QString &whatsThis);

    /// Gives @p button the item's text, icon, tool tip and what's-this help.
    static void assign(QPushButton *button, const OvGuiItem &item);

private:
    QSharedDataPointer<OvGuiItemPrivate> d;
};

#endif
