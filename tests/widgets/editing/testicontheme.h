#ifndef TESTICONTHEME_H
#define TESTICONTHEME_H

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStringList>

// Makes a small icon theme under @p dir that holds @p names and switches to
// it. Widgets then carry real theme icons, whose QIcon::name() tells which
// icon they were given; without a theme every icon is null and nameless.
inline bool installTestIconTheme(const QString &dir, const QStringList &names)
{
    const QString themeDir = dir + QStringLiteral("/ovtest");
    if (!QDir().mkpath(themeDir + QStringLiteral("/16x16"))) {
        return false;
    }
    QFile index(themeDir + QStringLiteral("/index.theme"));
    if (!index.open(QIODevice::WriteOnly)) {
        return false;
    }
    index.write("[Icon Theme]\nName=ovtest\nDirectories=16x16\n\n[16x16]\nSize=16\nType=Fixed\n");
    index.close();
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    for (const QString &name : names) {
        if (!image.save(themeDir + QStringLiteral("/16x16/") + name + QStringLiteral(".png"))) {
            return false;
        }
    }
    QIcon::setThemeSearchPaths({dir});
    QIcon::setThemeName(QStringLiteral("ovtest"));
    return true;
}

#endif
