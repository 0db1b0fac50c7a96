#ifndef TESTICONTHEME_H
#define TESTICONTHEME_H

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStringList>

// Installs a throwaway icon theme under @p dir holding one icon for each of
// @p names, so that QIcon::fromTheme finds exactly those. False on failure.
inline bool installTestIconTheme(const QString &dir, const QStringList &names)
{
    const QString theme = QStringLiteral("ovtest");
    const QString actions = dir + QLatin1Char('/') + theme + QLatin1String("/16x16/actions");
    if (!QDir().mkpath(actions))
        return false;
    QFile index(dir + QLatin1Char('/') + theme + QLatin1String("/index.theme"));
    if (!index.open(QIODevice::WriteOnly))
        return false;
    index.write("[Icon Theme]\nName=ovtest\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40));
    for (const QString &name : names) {
        if (!image.save(actions + QLatin1Char('/') + name + QLatin1String(".png")))
            return false;
    }
    QIcon::setThemeSearchPaths({dir});
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(theme);
    return true;
}

#endif
