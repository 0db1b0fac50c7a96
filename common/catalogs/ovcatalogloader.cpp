// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// The translation catalog loader. Every library compiles its own copy with
// OV_CATALOG_NAME set to its catalog, so each one installs exactly its own
// texts; nothing here is exported.

#ifndef OV_CATALOG_NAME
#error "OV_CATALOG_NAME must name the catalog of the library this file is compiled into"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QTranslator>

#if defined(OV_CATALOG_RELATIVE_DATADIR) && !defined(OV_CATALOG_IN_PROGRAM)
#include <dlfcn.h>
#endif

#ifdef OV_CATALOG_TEST_LOCALE
// Tests stand in for the system locale, which cannot change inside a running
// process otherwise.
QLocale OV_CATALOG_TEST_LOCALE();
#endif

namespace
{
QLocale systemLocale()
{
#ifdef OV_CATALOG_TEST_LOCALE
    return OV_CATALOG_TEST_LOCALE();
#else
    return QLocale::system();
#endif
}

#ifdef OV_CATALOG_RELATIVE_DATADIR
// The share folder of the installation the binary holding this loader lies
// in, wherever it was installed; empty in the build tree, whose catalogs only
// the programs load (ovbuildtreecatalogs.h).
QString ownDataDir()
{
#ifdef OV_CATALOG_IN_PROGRAM
    const QString binaryDir = QCoreApplication::applicationDirPath();
#else
    static const char anchor = 0;
    Dl_info info;
    if (dladdr(&anchor, &info) == 0 || !info.dli_fname)
        return QString();
    const QString binaryDir = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
#endif
    if (binaryDir.isEmpty())
        return QString();
    const QString dataDir = QDir::cleanPath(binaryDir % QLatin1String("/" OV_CATALOG_RELATIVE_DATADIR));
    const QString buildDataDir = QFileInfo(QStringLiteral(OV_CATALOG_BUILD_DATADIR)).canonicalFilePath();
    if (!buildDataDir.isEmpty() && QFileInfo(dataDir).canonicalFilePath() == buildDataDir)
        return QString();
    return dataDir;
}
#endif

// Where a catalog for one locale directory may be, best first: the packaged
// asset tree where the platform has one, the user's and the system's data
// directories, then the installation this library belongs to: where it lies
// now, then where it was configured to go.
QStringList catalogCandidates(const QString &localeDir)
{
    const QString relative = QLatin1String("locale/") % localeDir % QLatin1String("/LC_MESSAGES/")
        % QLatin1String(OV_CATALOG_NAME) % QLatin1String(".qm");
    QStringList candidates;
#ifdef Q_OS_ANDROID
    candidates.append(QLatin1String("assets:/share/") % relative);
#endif
    candidates += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, relative);
#ifdef OV_CATALOG_RELATIVE_DATADIR
    const QString dataDir = ownDataDir();
    if (!dataDir.isEmpty()) {
        const QString here = dataDir % QLatin1Char('/') % relative;
        if (!candidates.contains(here))
            candidates.append(here);
    }
#endif
#ifdef OV_CATALOG_INSTALL_DATADIR
    const QString installed = QLatin1String(OV_CATALOG_INSTALL_DATADIR "/") % relative;
    if (!candidates.contains(installed))
        candidates.append(installed);
#endif
    return candidates;
}

bool loadCatalog(const QString &localeDir)
{
    QCoreApplication *app = QCoreApplication::instance();
    for (const QString &path : catalogCandidates(localeDir)) {
        if (!QFile::exists(path))
            continue;
        auto *translator = new QTranslator(app);
        if (translator->load(path)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
        // Not a valid catalog: the next location may hold a good one.
        delete translator;
    }
    return false;
}

// Qt's own texts (standard buttons, key names) in the language of ours, so a
// dialog does not mix the two. Once per process and language: every library
// compiles its own loader, and they share the marker on the application.
void loadQtCatalog(const QLocale &locale)
{
    static const char marker[] = "_ovQtCatalogLanguage";
    QCoreApplication *app = QCoreApplication::instance();
    const QString name = locale.name();
    if (name == QLatin1String("C") || name.startsWith(QLatin1String("en")) || app->property(marker).toString() == name)
        return;
    app->setProperty(marker, name);
    auto *translator = new QTranslator(app);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void loadCatalogs(bool reload);

// Follows changes of the system language for the life of the application.
class LanguageChangeWatcher : public QObject
{
public:
    LanguageChangeWatcher(const QString &language, QObject *parent)
        : QObject(parent)
        , loadedLanguage(language)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            // Installing a translator sends LanguageChange as well; the
            // unchanged name keeps that from loading again.
            const QString language = systemLocale().name();
            if (language != loadedLanguage) {
                loadedLanguage = language;
                loadCatalogs(true);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString loadedLanguage;
};

void loadCatalogs(bool reload)
{
    // The English catalog comes first so that any other one overrides it.
    loadCatalog(QStringLiteral("en"));

    const QLocale locale = systemLocale();
    const QString name = locale.name();
    if (name != QLatin1String("en") && !loadCatalog(name) && !loadCatalog(locale.bcp47Name())) {
        const qsizetype separator = name.indexOf(QLatin1Char('_'));
        if (separator > 0)
            loadCatalog(name.left(separator));
    }
    loadQtCatalog(locale);

    if (!reload) {
        QCoreApplication *app = QCoreApplication::instance();
        app->installEventFilter(new LanguageChangeWatcher(name, app));
    }
}

void startCatalogLoading()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread()) {
        loadCatalogs(false);
        return;
    }
    // Loaded on another thread: the first load runs on the application's,
    // where translators must live. A queued call leaves no object behind when
    // the application ends before its event loop ever deletes one.
    QMetaObject::invokeMethod(
        app, [] { loadCatalogs(false); }, Qt::QueuedConnection);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startCatalogLoading)
