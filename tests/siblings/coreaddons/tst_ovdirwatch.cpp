// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvDirWatch>

#include "testfiles.h"
#include "watchsentinel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace
{
constexpr int signalTimeoutMs = 10000;
constexpr char settleVariable[] = "OV_DIRWATCH_SETTLE_MS";

// Every signal of the watch but the sentinel's, in order, as "kind:path".
class Recorder
{
public:
    Recorder(OvDirWatch *watch, const OvTest::WatchSentinel &sentinel)
        : m_ignored(sentinel.path())
    {
        QObject::connect(watch, &OvDirWatch::dirty, &m_context,
                         [this](const QString &path) { record(QLatin1String("dirty:"), path); });
        QObject::connect(watch, &OvDirWatch::created, &m_context,
                         [this](const QString &path) { record(QLatin1String("created:"), path); });
        QObject::connect(watch, &OvDirWatch::deleted, &m_context,
                         [this](const QString &path) { record(QLatin1String("deleted:"), path); });
    }

    QStringList log;

private:
    void record(QLatin1String kind, const QString &path)
    {
        if (path != m_ignored)
            log.append(kind + path);
    }

    QString m_ignored;
    QObject m_context;
};

// Registrations made by a test, withdrawn when it ends however it ends.
class Registration
{
public:
    explicit Registration(const QString &path, OvDirWatch *watch = OvDirWatch::self())
        : m_watch(watch)
        , m_path(path)
    {
        m_watch->addFile(path);
    }
    ~Registration()
    {
        while (m_watch->contains(m_path))
            m_watch->removeFile(m_path);
    }

private:
    OvDirWatch *m_watch;
    QString m_path;
};

// Runs @p script in a second process, in @p dir; true when it succeeded. The
// event loop does not run meanwhile, so the watch reads the notices of the
// whole script in one go afterwards: a script is one change to it, however
// long the machine takes over the script.
bool runShell(const QString &dir, const QString &script)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    if (!process.waitForFinished(signalTimeoutMs)) {
        qWarning() << "script did not finish:" << script << process.errorString();
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << "script failed:" << script << process.readAllStandardError();
        return false;
    }
    return true;
}

// As runShell, but with the event loop running, so the watch sees the
// notices as they come.
bool runShellWatched(const QString &dir, const QString &script)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(signalTimeoutMs, &loop, &QEventLoop::quit);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << "script failed:" << script << process.readAllStandardError();
        return false;
    }
    return true;
}

// Unsets an environment variable until the end of the scope.
class Unset
{
public:
    explicit Unset(const char *name)
        : m_name(name)
        , m_was(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
        qunsetenv(name);
    }
    ~Unset()
    {
        if (m_was)
            qputenv(m_name, m_value);
    }

private:
    Q_DISABLE_COPY(Unset)
    const char *m_name;
    bool m_was;
    QByteArray m_value;
};

} // namespace

class tst_OvDirWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void selfIsOneInstance();
    void defaultDelays();
    void reportsChanges_data();
    void reportsChanges();
    void survivesReplaceOfAnOpenFile();
    void reportsOnlyTheChangedFile();
    void removeFileStopsSignals_data();
    void removeFileStopsSignals();
    void writeWhileUnregisteredIsNotReported_data();
    void writeWhileUnregisteredIsNotReported();
    void registrationsAreCounted();
    void receiverMayRegisterAgain();
};

void tst_OvDirWatch::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvDirWatch::selfIsOneInstance()
{
    OvDirWatch *watch = OvDirWatch::self();
    QVERIFY(watch);
    QCOMPARE(OvDirWatch::self(), watch);
}

// The one case at the delay a real program gets, whatever the test run sets:
// a writer that takes its time still gives one report, once it is done. It
// needs neither process held up for over 170 ms between two writes, the
// slack between the writer's pauses and the delay.
void tst_OvDirWatch::defaultDelays()
{
    std::unique_ptr<OvDirWatch> watch;
    {
        const Unset unset(settleVariable);
        watch = std::make_unique<OvDirWatch>();
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f"));
    QVERIFY(OvTest::writeFile(path, "old"));

    OvTest::WatchSentinel sentinel(watch.get());
    QVERIFY(sentinel.isValid());
    Recorder recorder(watch.get(), sentinel);
    Registration registration(path, watch.get());

    QVERIFY(runShellWatched(
        dir.path(), QStringLiteral("for i in 1 2 3 4 5 6 7 8; do printf \"line $i\\n\" >> f; sleep 0.03; done")));
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList{QLatin1String("dirty:") + path});
}

void tst_OvDirWatch::reportsChanges_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("kinds");

    const QString old = QStringLiteral("printf old > f");
    QTest::newRow("truncate and write") << old << "f" << QStringList{QStringLiteral("printf 'new content' > f")}
                                        << QStringList{QStringLiteral("dirty")};
    QTest::newRow("same size, other time")
        << old << "f" << QStringList{QStringLiteral("printf new > f && touch -d '2001-02-03 04:05:06' f")}
        << QStringList{QStringLiteral("dirty")};
    QTest::newRow("replace by rename, then write in place")
        << old << "f"
        << QStringList{QStringLiteral("printf replaced > f.tmp && mv f.tmp f"),
                       QStringLiteral("printf 'in place again' > f"),
                       QStringLiteral("printf twice > f.tmp && mv f.tmp f")}
        << QStringList{QStringLiteral("dirty"), QStringLiteral("dirty"), QStringLiteral("dirty")};
    QTest::newRow("delete, re-create, write")
        << old << "f"
        << QStringList{QStringLiteral("rm f"), QStringLiteral("printf back > f"), QStringLiteral("printf more >> f")}
        << QStringList{QStringLiteral("deleted"), QStringLiteral("created"), QStringLiteral("dirty")};
    QTest::newRow("not there yet") << QString() << "f"
                                   << QStringList{QStringLiteral("printf new > f"), QStringLiteral("rm f")}
                                   << QStringList{QStringLiteral("created"), QStringLiteral("deleted")};
    QTest::newRow("directories not there yet")
        << QString() << "a/b/f"
        << QStringList{QStringLiteral("mkdir -p a/b && printf new > a/b/f"), QStringLiteral("printf more >> a/b/f")}
        << QStringList{QStringLiteral("created"), QStringLiteral("dirty")};
    QTest::newRow("directory removed and re-created")
        << QStringLiteral("mkdir sub && printf old > sub/f") << "sub/f"
        << QStringList{QStringLiteral("rm -r sub"), QStringLiteral("mkdir sub && printf back > sub/f"),
                       QStringLiteral("printf again > sub/f.tmp && mv sub/f.tmp sub/f")}
        << QStringList{QStringLiteral("deleted"), QStringLiteral("created"), QStringLiteral("dirty")};
    // Signals carry the path exactly as it was registered.
    QTest::newRow("unclean path") << QStringLiteral("mkdir sub && printf old > f") << "sub/..//f"
                                  << QStringList{QStringLiteral("printf 'new content' > f")}
                                  << QStringList{QStringLiteral("dirty")};
}

void tst_OvDirWatch::reportsChanges()
{
    QFETCH(QString, setup);
    QFETCH(QString, fileName);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, kinds);
    QCOMPARE(steps.size(), kinds.size());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!setup.isEmpty())
        QVERIFY(runShell(dir.path(), setup));
    const QString path = dir.path() + QLatin1Char('/') + fileName;

    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());
    Recorder recorder(OvDirWatch::self(), sentinel);
    Registration registration(path);
    QVERIFY(OvDirWatch::self()->contains(path));

    QStringList expected;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QVERIFY(runShell(dir.path(), steps.at(i)));
        expected.append(kinds.at(i) + QLatin1Char(':') + path);
        QVERIFY(sentinel.flush());
        QCOMPARE(recorder.log, expected);
    }
}

// A replaced file lives on while a reader holds it open; the watch must move
// to the new file all the same.
void tst_OvDirWatch::survivesReplaceOfAnOpenFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f"));
    QVERIFY(OvTest::writeFile(path, "old"));
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));

    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());
    Recorder recorder(OvDirWatch::self(), sentinel);
    Registration registration(path);
    QVERIFY(runShell(dir.path(), QStringLiteral("printf replaced > f.tmp && mv f.tmp f")));
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList{QLatin1String("dirty:") + path});
    QVERIFY(runShell(dir.path(), QStringLiteral("printf 'in place again' > f")));
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList(2, QLatin1String("dirty:") + path));
    QCOMPARE(reader.readAll(), QByteArray("old"));
}

void tst_OvDirWatch::reportsOnlyTheChangedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(runShell(dir.path(), QStringLiteral("printf one > f && printf two > g")));
    const QString f = dir.filePath(QStringLiteral("f"));
    const QString g = dir.filePath(QStringLiteral("g"));
    const QString missing = dir.filePath(QStringLiteral("missing"));

    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());
    Recorder recorder(OvDirWatch::self(), sentinel);
    Registration rf(f);
    Registration rg(g);
    Registration rm(missing);

    QVERIFY(runShell(dir.path(), QStringLiteral("printf 'changed in place' > g")));
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList{QLatin1String("dirty:") + g});
    QVERIFY(runShell(dir.path(), QStringLiteral("printf replaced > g.new && mv g.new g && printf x > unrelated")));
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList(2, QLatin1String("dirty:") + g));
}

void tst_OvDirWatch::removeFileStopsSignals_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("write after") << QString() << QStringLiteral("printf 'changed content' > f");
    QTest::newRow("rename after") << QString() << QStringLiteral("printf replaced > f.tmp && mv f.tmp f");
    QTest::newRow("delete after") << QString() << QStringLiteral("rm f");
    // The change was noticed but not yet reported when the path was withdrawn.
    QTest::newRow("pending change dropped") << QStringLiteral("printf 'changed content' > f") << QString();
    QTest::newRow("pending delete dropped") << QStringLiteral("rm f") << QStringLiteral("printf back > f");
}

void tst_OvDirWatch::removeFileStopsSignals()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    OvDirWatch *watch = OvDirWatch::self();
    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());

    // A machine that holds this process up for longer than the delay, right
    // after the watch read the notice, lets the report in before the
    // withdrawal; such a round shows nothing, so it is run again.
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(runShell(dir.path(), QStringLiteral("printf old > f")));
        const QString path = dir.filePath(QStringLiteral("f"));

        Recorder recorder(watch, sentinel);
        {
            Registration registration(path);
            if (!before.isEmpty()) {
                QVERIFY(runShell(dir.path(), before));
                // One pass reads the notice; the report waits for the delay.
                QCoreApplication::processEvents();
            }
        }
        if (!recorder.log.isEmpty()) {
            QVERIFY2(attempt < attempts, qPrintable(recorder.log.join(QLatin1Char(' '))));
            continue;
        }
        QVERIFY(!watch->contains(path));
        if (!after.isEmpty())
            QVERIFY(runShell(dir.path(), after));
        QVERIFY(sentinel.flush());
        QCOMPARE(recorder.log, QStringList());
        break;
    }
}

void tst_OvDirWatch::writeWhileUnregisteredIsNotReported_data()
{
    QTest::addColumn<QString>("how");
    // Another registered file in the same directory keeps the directory
    // watched, so the notices of our own write still arrive afterwards.
    QTest::addColumn<bool>("neighbour");

    for (const bool neighbour : {false, true}) {
        const char *suffix = neighbour ? ", neighbour watched" : "";
        QTest::addRow("atomic save%s", suffix) << QStringLiteral("save") << neighbour;
        QTest::addRow("in place, same size%s", suffix) << QStringLiteral("in place") << neighbour;
        QTest::addRow("delete and write anew%s", suffix) << QStringLiteral("recreate") << neighbour;
    }
}

// The way a program saves its own file: withdraw it, write, register it
// again. That write must not come back as somebody else's change.
void tst_OvDirWatch::writeWhileUnregisteredIsNotReported()
{
    QFETCH(QString, how);
    QFETCH(bool, neighbour);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f"));
    QVERIFY(OvTest::writeFile(path, "old"));
    const QString other = dir.filePath(QStringLiteral("g"));
    QVERIFY(OvTest::writeFile(other, "other"));

    OvDirWatch *watch = OvDirWatch::self();
    // In a folder of its own, so that without the neighbour nothing keeps
    // this directory watched.
    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());
    Recorder recorder(watch, sentinel);
    Registration registration(path);
    std::optional<Registration> otherRegistration;
    if (neighbour)
        otherRegistration.emplace(other);

    watch->removeFile(path);
    if (how == QLatin1String("save")) {
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("saved by us");
        QVERIFY(file.commit());
    } else if (how == QLatin1String("in place")) {
        QVERIFY(OvTest::writeFile(path, "new"));
    } else {
        QVERIFY(QFile::remove(path));
        QVERIFY(OvTest::writeFile(path, "written anew"));
    }
    watch->addFile(path);

    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList());

    // Still watched: the next outside change is reported.
    QVERIFY(runShell(dir.path(), QStringLiteral("printf 'from outside, longer' > f")));
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList{QLatin1String("dirty:") + path});
}

void tst_OvDirWatch::registrationsAreCounted()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f"));
    QVERIFY(OvTest::writeFile(path, "old"));

    OvDirWatch *watch = OvDirWatch::self();
    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());
    Recorder recorder(watch, sentinel);
    Registration registration(path);
    watch->addFile(path);
    watch->removeFile(path);
    QVERIFY(watch->contains(path));

    // Two registrations of one path still give one signal per change.
    QVERIFY(runShell(dir.path(), QStringLiteral("printf 'new content' > f")));
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList{QLatin1String("dirty:") + path});

    // With one registration left the path stays watched, so a write made
    // meanwhile is reported to whoever still holds it.
    watch->addFile(path);
    watch->removeFile(path);
    QVERIFY(OvTest::writeFile(path, "written while still registered once"));
    watch->addFile(path);
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList(2, QLatin1String("dirty:") + path));

    watch->removeFile(path);
    watch->removeFile(path);
    QVERIFY(!watch->contains(path));
    QVERIFY(runShell(dir.path(), QStringLiteral("rm f")));
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log, QStringList(2, QLatin1String("dirty:") + path));
}

// A receiver that reloads one file and registers the other one afresh sees
// no stale report for the file it looked at itself.
void tst_OvDirWatch::receiverMayRegisterAgain()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString f = dir.filePath(QStringLiteral("f"));
    const QString g = dir.filePath(QStringLiteral("g"));
    QVERIFY(OvTest::writeFile(f, "one"));
    QVERIFY(OvTest::writeFile(g, "two"));

    OvDirWatch *watch = OvDirWatch::self();
    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());
    Recorder recorder(watch, sentinel);
    Registration rf(f);
    Registration rg(g);
    QObject context;
    connect(watch, &OvDirWatch::dirty, &context, [&](const QString &path) {
        if (path != f && path != g)
            return;
        const QString other = path == f ? g : f;
        watch->removeFile(other);
        watch->addFile(other);
    });

    // Both change in one burst: written here, before the event loop runs
    // again, so the watch reads both notices at once.
    QVERIFY(OvTest::writeFile(f, "changed one"));
    QVERIFY(OvTest::writeFile(g, "changed two"));
    QVERIFY(sentinel.flush());
    QCOMPARE(recorder.log.size(), 1);
    QVERIFY(watch->contains(f));
    QVERIFY(watch->contains(g));
}

QTEST_GUILESS_MAIN(tst_OvDirWatch)

#include "tst_ovdirwatch.moc"
