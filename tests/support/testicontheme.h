// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_TESTICONTHEME_H
#define OVTEST_TESTICONTHEME_H

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStringList>

namespace OvTest
{
// Makes a throwaway icon theme under @p dir holding one icon for each of
// @p names and makes it current, with no fallback paths. QIcon::fromTheme
// then finds exactly those names, and a widget's icon tells by its
// QIcon::name() which one it was given; any other name stays null and
// nameless. False when the theme could not be written.
inline bool installIconTheme(const QString &dir, const QStringList &names)
{
    const QString theme = QStringLiteral("ovtest");
    const QString icons = dir + QLatin1Char('/') + theme + QLatin1String("/16x16");
    if (!QDir().mkpath(icons))
        return false;
    QFile index(dir + QLatin1Char('/') + theme + QLatin1String("/index.theme"));
    if (!index.open(QIODevice::WriteOnly))
        return false;
    index.write("[Icon Theme]\nName=ovtest\nDirectories=16x16\n\n[16x16]\nSize=16\nType=Fixed\n");
    index.close();
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(Qt::darkCyan));
    for (const QString &name : names) {
        if (!image.save(icons + QLatin1Char('/') + name + QLatin1String(".png")))
            return false;
    }
    QIcon::setThemeSearchPaths({dir});
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(theme);
    return true;
}
} // namespace OvTest

#endif
