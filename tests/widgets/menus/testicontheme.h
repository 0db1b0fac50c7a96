#ifndef TESTICONTHEME_H
#define TESTICONTHEME_H

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

// A tiny icon theme holding exactly @p names, made current, so that an
// action's icon shows which theme name it was looked up by: QIcon::name()
// stays empty for names the theme lacks.
inline bool installTestIconTheme(const QTemporaryDir &dir, const QStringList &names)
{
    const QString themeDir = dir.filePath(QStringLiteral("ovtest"));
    if (!QDir().mkpath(themeDir + QLatin1String("/16x16"))) {
        return false;
    }
    QFile index(themeDir + QLatin1String("/index.theme"));
    if (!index.open(QIODevice::WriteOnly)) {
        return false;
    }
    index.write("[Icon Theme]\nName=ovtest\nDirectories=16x16\n\n[16x16]\nSize=16\nType=Fixed\n");
    index.close();
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    for (const QString &name : names) {
        if (!image.save(themeDir + QLatin1String("/16x16/") + name + QLatin1String(".png"))) {
            return false;
        }
    }
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("ovtest"));
    return true;
}

#endif
