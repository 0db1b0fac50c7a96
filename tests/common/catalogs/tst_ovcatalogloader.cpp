// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each case runs a probe program in a fresh process: the system locale comes
// from the environment and is read once per process, and the loader runs
// when the application object is made.
//
// The probe library carries the loader for "ovcatalogprobe_qt". Fixture
// catalogs translate the text "catalog" into their own name, so the probe's
// answer tells which catalog was installed last; only the "en" fixture
// translates "english", which tells whether the English catalog is there
// underneath.
class tst_OvCatalogLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void lookupOrder_data();
    void lookupOrder();
    void loadingTime_data();
    void loadingTime();
    void languageChange_data();
    void languageChange();
    void libraryCatalogs_data();
    void libraryCatalogs();

private:
    // Needs m_scratch, so it can be called only between init() and cleanup(). The child starts
    // with this environment as a whole; nothing is changed in the test's own process.
    QProcessEnvironment environment(const QString &locale) const;
    // Stops at the first placement that fails and returns false; what was written before it stays
    // until cleanup() clears both roots.
    bool place(const QStringList &placements);
    // The result maps the names the program printed to their values. A run that failed gives a map
    // with the one key "error" instead, which compareOutput() looks for first.
    QMap<QString, QString> run(const QString &program, const QStringList &args, const QProcessEnvironment &env);

    // Made anew for each data row, as QTest calls init() and cleanup() around every row. It holds
    // the "home" and "dirs" roots, so one row's catalogs can't answer for the next.
    std::unique_ptr<QTemporaryDir> m_scratch;
};

using Placements = QStringList;
using Expected = QMap<QString, QString>;

namespace
{
// Gives the braced list a concrete type: a test data column takes exactly the type it was declared
// with, here Placements, and a list of literals would not match it.
Placements places(std::initializer_list<const char *> list)
{
    Placements result;
    for (const char *item : list)
        result.append(QString::fromUtf8(item));
    return result;
}

// A name given twice keeps its last value, because insert() replaces.
Expected expect(std::initializer_list<std::pair<const char *, const char *>> list)
{
    Expected result;
    for (const auto &item : list)
        result.insert(QString::fromUtf8(item.first), QString::fromUtf8(item.second));
    return result;
}
} // namespace

void tst_OvCatalogLoader::initTestCase()
{
    // Test mode holds for this process alone. The probes are steered by the variables that
    // environment() sets.
    QStandardPaths::setTestModeEnabled(true);
    // A failure in initTestCase() keeps QTest from running any test function, so a missing module
    // or fixture is reported once here and not as a wrong catalog in every row.
    QVERIFY(QFile::exists(QStringLiteral(OV_PROBE_MODULE)));
    QVERIFY(QFile::exists(QStringLiteral(OV_FIXTURE_DIR "/probe_de.qm")));
}

void tst_OvCatalogLoader::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratch->isValid());
    // The prefix is a fixed path outside m_scratch, so a run that was killed can leave catalogs
    // there, and they would turn up in rows that expect none. Removing a directory that does not
    // exist counts as success, so the first run passes too. Two runs at once with the same prefix
    // would disturb each other.
    QVERIFY(QDir(QStringLiteral(OV_PROBE_PREFIX)).removeRecursively());
}

void tst_OvCatalogLoader::cleanup()
{
    QDir(QStringLiteral(OV_PROBE_PREFIX)).removeRecursively();
    // Destroying the QTemporaryDir deletes the directory with everything place() put there.
    m_scratch.reset();
}

QProcessEnvironment tst_OvCatalogLoader::environment(const QString &locale) const
{
    // Starts from the real environment so that whatever else the probe needs to run, such as
    // library paths, stays in place.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, but LANGUAGE is a list of its own that can
    // outrank LC_ALL for the language of texts. Left in, a developer's own setting could choose
    // another catalog than the row asks for.
    for (const char *name : {"LANG", "LANGUAGE", "LC_MESSAGES", "LC_CTYPE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LC_ALL"), locale);
    // "home" and "dirs" are the same words place() uses for its roots, and the two must stay in
    // step. Setting XDG_DATA_DIRS also hides the machine's usual data directories. Neither
    // directory has to exist; in the row without placements they don't.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_scratch->filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), m_scratch->filePath(QStringLiteral("dirs")));
    return env;
}

// Each placement reads "<where>:<locale dir>=<fixture>[!<catalog>]": <where>
// is "home" (the user's data directory), "dirs" (the system's) or "prefix"
// (the installation's); the fixture "broken" is a file that is no catalog.
bool tst_OvCatalogLoader::place(const QStringList &placements)
{
    // An empty list places nothing and succeeds, which is what the row without any catalog uses.
    for (const QString &placement : placements) {
        // For "dirs:de=de!ovother6_qt" the pieces are where "dirs", localeDir "de", fixture "de"
        // and catalog "ovother6_qt", which makes the target
        // dirs/locale/de/LC_MESSAGES/ovother6_qt.qm in the scratch directory.
        const QString where = placement.section(QLatin1Char(':'), 0, 0);
        const QString rest = placement.section(QLatin1Char(':'), 1);
        const QString localeDir = rest.section(QLatin1Char('='), 0, 0);
        const QString fixture = rest.section(QLatin1Char('='), 1).section(QLatin1Char('!'), 0, 0);
        QString catalog = rest.section(QLatin1Char('!'), 1);
        // Without a "!" the section after it is empty, and the name that the probe's loader looks
        // for is used.
        if (catalog.isEmpty())
            catalog = QStringLiteral("ovcatalogprobe_qt");

        // Any word but "prefix" becomes a subdirectory of the scratch directory. A misspelt one is
        // therefore no error here: the file lands where no variable points, and the test sees a
        // missing catalog.
        const QString root
            = where == QLatin1String("prefix") ? QStringLiteral(OV_PROBE_PREFIX) : m_scratch->filePath(where);
        const QString dir = root + QLatin1String("/locale/") + localeDir + QLatin1String("/LC_MESSAGES");
        const QString target = dir + QLatin1Char('/') + catalog + QLatin1String(".qm");
        if (!QDir().mkpath(dir))
            return false;
        // The broken file has the right name in the right place, so it is found like a good one
        // and fails only when it is loaded. That separates "not found" from "found but unusable".
        if (fixture == QLatin1String("broken")) {
            if (!OvTest::writeFile(target, "not a catalog\n"))
                return false;
        } else if (!QFile::copy(QStringLiteral(OV_FIXTURE_DIR "/probe_") + fixture + QLatin1String(".qm"), target)) {
            // Reached for an unknown fixture name, and also when the target is there already,
            // since QFile::copy() does not overwrite.
            return false;
        }
    }
    return true;
}

QMap<QString, QString> tst_OvCatalogLoader::run(const QString &program, const QStringList &args,
                                                const QProcessEnvironment &env)
{
    QProcess process;
    // Has to come before start(), which hands the environment to the child.
    process.setProcessEnvironment(env);
    process.start(program, args);
    QMap<QString, QString> output;
    // The first test covers a program that could not be started as well as one that runs longer
    // than 30 seconds; the second a crash, the third a failure the probe reports itself. After a
    // timeout the QProcess destructor kills the child on return.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // "error" is thereby a reserved name: a probe that printed a line "error=..." would be
        // taken for a failed run.
        output.insert(QStringLiteral("error"),
                      program + QLatin1String(": ") + process.errorString() + QLatin1String(", exit code ")
                          + QString::number(process.exitCode()) + QLatin1Char('\n')
                          + QString::fromLocal8Bit(process.readAllStandardError()));
        return output;
    }
    const QStringList lines
        = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Splits at the first "=" alone, so a value may contain more of them: "a=b=c" gives "a" and
    // "b=c". A line without "=" gets an empty value, and a repeated name keeps the last one.
    for (const QString &line : lines)
        output.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    return output;
}

namespace
{
// The macros return from this helper, not from the test function that called it, so the caller
// goes on after a mismatch. QTest still records the failure. Names in the output that the row does
// not expect are ignored.
void compareOutput(const QMap<QString, QString> &output, const Expected &expected)
{
    QVERIFY2(!output.contains(QStringLiteral("error")), qPrintable(output.value(QStringLiteral("error"))));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // value() gives an empty string for a missing name, so the check for presence comes first
        // and its message says which name is missing.
        QVERIFY2(output.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(output.value(it.key()), it.value());
    }
}
} // namespace

void tst_OvCatalogLoader::lookupOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Placements>("placements");
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("english");

    // Without a catalog a text comes back as it stands in the source, so the expected answers are
    // the two source texts themselves.
    const QString untranslated = QStringLiteral("catalog");
    const QString noEnglish = QStringLiteral("english");
    QTest::newRow("no catalog at all") << "de_AT.UTF-8" << places({}) << untranslated << noEnglish;
    QTest::newRow("language alone") << "de_AT.UTF-8" << places({"dirs:de=de"}) << "de" << noEnglish;
    // All three names match the locale here, and each fixture answers with its own name, so the
    // answer shows which directory was taken.
    QTest::newRow("full name first") << "de_AT.UTF-8" << places({"dirs:de_AT=de_AT", "dirs:de-AT=de-AT", "dirs:de=de"})
                                     << "de_AT" << noEnglish;
    QTest::newRow("BCP 47 name before the language")
        << "de_AT.UTF-8" << places({"dirs:de-AT=de-AT", "dirs:de=de"}) << "de-AT" << noEnglish;
    // The most recently installed translator is asked first. "catalog" is in both fixtures and
    // gives "de"; "english" is missing from the German one and falls through to "en".
    QTest::newRow("English underneath the language") << "de_AT.UTF-8" << places({"dirs:en=en", "dirs:de=de"}) << "de"
                                                     << "en";
    QTest::newRow("English locale") << "en_US.UTF-8" << places({"dirs:en=en", "dirs:de=de"}) << "en"
                                    << "en";
    QTest::newRow("only another language") << "de_AT.UTF-8" << places({"dirs:fr=fr"}) << untranslated << noEnglish;
    // The directory fits the locale but the file belongs to another library, so finding the
    // directory must not be enough.
    QTest::newRow("only another library's catalog")
        << "de_AT.UTF-8" << places({"dirs:de=de!ovother6_qt"}) << untranslated << noEnglish;
    QTest::newRow("broken catalog: the next name is tried")
        << "de_AT.UTF-8" << places({"dirs:de_AT=broken", "dirs:de=de"}) << "de" << noEnglish;
    // Here the name stays "de" and the location changes, while the row above keeps the location
    // and changes the name: a catalog that can't be loaded must end neither search.
    QTest::newRow("broken catalog: the next location is tried")
        << "de_AT.UTF-8" << places({"home:de=broken", "dirs:de=de"}) << "de" << noEnglish;
    QTest::newRow("the user's data before the system's")
        << "de_AT.UTF-8" << places({"home:de=home", "dirs:de=de"}) << "home" << noEnglish;
    QTest::newRow("the installation last")
        << "de_AT.UTF-8" << places({"prefix:de=prefix", "dirs:de=de"}) << "de" << noEnglish;
    QTest::newRow("the installation alone") << "de_AT.UTF-8" << places({"prefix:de=prefix"}) << "prefix" << noEnglish;
}

void tst_OvCatalogLoader::lookupOrder()
{
    QFETCH(QString, locale);
    QFETCH(Placements, placements);
    QFETCH(QString, catalog);
    QFETCH(QString, english);
    // The files must be in place before the probe starts, since the lookup happens while it runs.
    QVERIFY(place(placements));
    const auto output
        = run(QStringLiteral(OV_PROBE), {QStringLiteral(OV_PROBE_MODULE), QStringLiteral("late")}, environment(locale));
    compareOutput(output,
                  Expected{{QStringLiteral("start.catalog"), catalog}, {QStringLiteral("start.english"), english}});
}

void tst_OvCatalogLoader::loadingTime_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Expected>("expected");
    QTest::newRow("library loaded before the application object") << "early" << expect({{"start.catalog", "de"}});
    QTest::newRow("library loaded later, on the application's thread") << "late" << expect({{"start.catalog", "de"}});
    // Right after loading on the other thread the texts are still expected in the source language;
    // by the "start" answers both catalogs must be in use.
    QTest::newRow("library loaded later, on another thread") << "thread"
                                                             << expect({{"loaded.catalog", "catalog"},
                                                                        {"loaded.english", "english"},
                                                                        {"start.catalog", "de"},
                                                                        {"start.english", "en"}});
}

void tst_OvCatalogLoader::loadingTime()
{
    QFETCH(QString, mode);
    QFETCH(Expected, expected);
    QVERIFY(place({QStringLiteral("dirs:en=en"), QStringLiteral("dirs:de=de")}));
    const auto output = run(QStringLiteral(OV_PROBE), {QStringLiteral(OV_PROBE_MODULE), mode},
                            environment(QStringLiteral("de_DE.UTF-8")));
    compareOutput(output, expected);
}

void tst_OvCatalogLoader::languageChange_data()
{
    QTest::addColumn<QString>("newLocale");
    QTest::addColumn<Expected>("expected");
    // The probe's own change event is one; each installed catalog adds one,
    // Qt's own for the new language among them where Qt has one.
    const auto withQt = [](int changes, const char *language) {
        // Whether Qt's own catalog exists depends on the machine, so it is looked up here. For
        // "fr" the base is 3: the probe's event, the English and the French catalog. With
        // qtbase_fr.qm present the result is "4".
        const bool qt = QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QLatin1String("/qtbase_")
                                      + QLatin1String(language) + QLatin1String(".qm"));
        return QByteArray::number(changes + (qt ? 1 : 0));
    };
    QTest::newRow("same language: nothing is loaded")
        << "-" << expect({{"changed.catalog", "de"}, {"changed.languageChanges", "1"}});
    // constData() points into a temporary QByteArray, which lives until the end of this statement;
    // expect() has copied the text into a QString by then.
    QTest::newRow("new language: English and its catalog")
        << "fr_FR"
        << expect({{"changed.catalog", "fr"},
                   {"changed.english", "en"},
                   {"changed.languageChanges", withQt(3, "fr").constData()}});
    // The German catalog from the start also translates "catalog", so the answer "en" shows that
    // English was put above it. The base is 2: the probe's event and the English catalog.
    QTest::newRow("new language without catalog: English on top")
        << "it_IT" << expect({{"changed.catalog", "en"}, {"changed.languageChanges", withQt(2, "it").constData()}});
    QTest::newRow("same name as the start: nothing is loaded")
        << "de_DE" << expect({{"changed.catalog", "de"}, {"changed.languageChanges", "1"}});
}

void tst_OvCatalogLoader::languageChange()
{
    QFETCH(QString, newLocale);
    QFETCH(Expected, expected);
    // There is deliberately no "it" here; the Italian row depends on that.
    QVERIFY(place({QStringLiteral("dirs:en=en"), QStringLiteral("dirs:de=de"), QStringLiteral("dirs:fr=fr")}));
    const auto output
        = run(QStringLiteral(OV_PROBE), {QStringLiteral(OV_PROBE_MODULE), QStringLiteral("late"), newLocale},
              environment(QStringLiteral("de_DE.UTF-8")));
    // Checks the German start first. Otherwise a probe that never had German could still give the
    // right answers after the change.
    compareOutput(output, expect({{"start.catalog", "de"}}));
    compareOutput(output, expected);
}

// The real libraries with the catalogs the build made from the translation
// sources.
void tst_OvCatalogLoader::libraryCatalogs_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<Expected>("expected");

    const Expected german = expect({
        {"launcher.notFound", "Das Programm oveditbookmarks wurde nicht gefunden"},
        {"bookmark.separator", "--- Trennlinie ---"},
        {"menu.newFolder", "Neuer Lesezeichenordner..."},
        {"menu.addBookmark", "Lesezeichen &hinzuf\u00fcgen"},
    });
    // Also the expected result where no catalog applies, because the source texts are English.
    // Rewording one of them in the library means changing it here too.
    const Expected english = expect({
        {"launcher.notFound", "The oveditbookmarks executable was not found"},
        {"bookmark.separator", "--- separator ---"},
        {"menu.newFolder", "New Bookmark Folder..."},
        {"menu.addBookmark", "&Add Bookmark"},
    });
    QTest::newRow("German") << "de_DE.UTF-8" << true << german;
    QTest::newRow("German of a region without a catalog of its own") << "de_CH.UTF-8" << true << german;
    QTest::newRow("German, no catalog installed") << "de_DE.UTF-8" << false << english;
    QTest::newRow("English") << "en_GB.UTF-8" << true << english;
    QTest::newRow("a language without translation") << "fr_FR.UTF-8" << true << english;
}

void tst_OvCatalogLoader::libraryCatalogs()
{
    QFETCH(QString, locale);
    QFETCH(bool, installed);
    QFETCH(Expected, expected);
    // The environment can hide the XDG directories but not the installation's own, which is
    // searched as well. QSKIP leaves out this row only. Checking for the German file is enough, as
    // German is the one locale used with "installed" false.
    if (!installed && QFile::exists(QStringLiteral(OV_INSTALL_DATADIR "/locale/de/LC_MESSAGES/ovbookmarks6_qt.qm")))
        QSKIP("The catalogs are installed on this machine, so they cannot be missing");

    QProcessEnvironment env = environment(locale);
    // Otherwise XDG_DATA_DIRS keeps pointing to the scratch directory, where this test places
    // nothing.
    if (installed)
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral(OV_BUILD_DATADIR));
    // No editor anywhere: the launcher must report it.
    env.insert(QStringLiteral("PATH"), m_scratch->path());
    compareOutput(run(QStringLiteral(OV_TEXT_PROBE), {}, env), expected);
}

// This process needs no display, just a core application; the probes create their own application
// objects.
QTEST_GUILESS_MAIN(tst_OvCatalogLoader)
#include "tst_ovcatalogloader.moc"
