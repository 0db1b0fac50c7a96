// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBUILDTREECATALOGS_H
#define OVBUILDTREECATALOGS_H

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

// For a program run from the build tree, whose catalogs lie in the build's
// share folder, where the loaders compiled into the program and the libraries
// do not look. Installed, the program is elsewhere and this does nothing.
// ov_load_catalogs_from_build_tree() in catalogs.cmake defines the three names.
inline void ovLoadBuildTreeCatalogs()
{
    const QString buildDir = QFileInfo(QStringLiteral(OV_PROGRAM_BUILD_DIR)).canonicalFilePath();
    if (buildDir.isEmpty() || QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath() != buildDir)
        return;
    const QString locale = QLocale::system().name();
    const QStringList languages{locale, locale.section(QLatin1Char('_'), 0, 0)};
    const QStringList catalogs = QStringLiteral(OV_BUILD_TREE_CATALOGS).split(QLatin1Char(','));
    for (const QString &catalog : catalogs) {
        for (const QString &language : languages) {
            auto *translator = new QTranslator(QCoreApplication::instance());
            if (translator->load(QStringLiteral(OV_CATALOG_BUILD_DATADIR "/locale/") + language
                                 + QLatin1String("/LC_MESSAGES/") + catalog + QLatin1String(".qm"))) {
                QCoreApplication::installTranslator(translator);
                break;
            }
            delete translator;
        }
    }
}

#endif
