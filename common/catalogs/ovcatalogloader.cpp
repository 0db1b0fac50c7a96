// The translation catalog loader. Every library compiles its own copy with
// OV_CATALOG_NAME set to its catalog, so each one installs exactly its own
// texts; nothing here is exported.

#ifndef OV_CATALOG_NAME
#error "OV_CATALOG_NAME must name the catalog of the library this file is compiled into"
#endif

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QTranslator>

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

// Where a catalog for one locale directory may be, best first: the packaged
// asset tree where the platform has one, the user's and the system's data
// directories, then the installation this library belongs to.
QStringList catalogCandidates(const QString &localeDir)
{
    const QString relative = QLatin1String("locale/") % localeDir % QLatin1String("/LC_MESSAGES/")
        % QLatin1String(OV_CATALOG_NAME) % QLatin1String(".qm");
    QStringList candidates;
#ifdef Q_OS_ANDROID
    candidates.append(QLatin1String("assets:/share/") % relative);
#endif
    candidates += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, relative);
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
