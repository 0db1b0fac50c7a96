#include <OvDirWatch>

#include "testfiles.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace
{
// Longer than the watch's coalescing delay with room to spare: a signal that
// has not come by then would not come at all.
constexpr int quietMs = 450;
constexpr int signalTimeoutMs = 5000;

// Every signal of the watch, in order, as "kind:path".
class Recorder
{
public:
    explicit Recorder(OvDirWatch *watch)
    {
        QObject::connect(watch, &OvDirWatch::dirty, &m_context, [this](const QString &path) {
            log.append(QLatin1String("dirty:") + path);
        });
        QObject::connect(watch, &OvDirWatch::created, &m_context, [this](const QString &path) {
            log.append(QLatin1String("created:") + path);
        });
        QObject::connect(watch, &OvDirWatch::deleted, &m_context, [this](const QString &path) {
            log.append(QLatin1String("deleted:") + path);
        });
    }

    QStringList log;

private:
    QObject m_context;
};

// Registrations made by a test, withdrawn when it ends however it ends.
class Registration
{
public:
    explicit Registration(const QString &path)
        : m_path(path)
    {
        OvDirWatch::self()->addFile(path);
    }
    ~Registration()
    {
        while (OvDirWatch::self()->contains(m_path))
            OvDirWatch::self()->removeFile(m_path);
    }

private:
    QString m_path;
};

// Runs @p script in a second process, in @p dir; true when it succeeded. The
// event loop runs meanwhile, so the watch sees the notices as they come.
bool runShell(const QString &dir, const QString &script)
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

}

class OvDirWatchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void selfIsOneInstance();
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

void OvDirWatchTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void OvDirWatchTest::selfIsOneInstance()
{
    OvDirWatch *watch = OvDirWatch::self();
    QVERIFY(watch);
    QCOMPARE(OvDirWatch::self(), watch);
}

void OvDirWatchTest::reportsChanges_data()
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
    // A writer that takes its time: still one signal, once it is done.
    QTest::newRow("burst of writes")
        << old << "f"
        << QStringList{QStringLiteral("for i in 1 2 3 4 5 6 7 8; do printf \"line $i\\n\" >> f; sleep 0.03; done")}
        << QStringList{QStringLiteral("dirty")};
    QTest::newRow("replace by rename, then write in place")
        << old << "f"
        << QStringList{QStringLiteral("printf replaced > f.tmp && mv f.tmp f"), QStringLiteral("printf 'in place again' > f"),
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

void OvDirWatchTest::reportsChanges()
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

    Recorder recorder(OvDirWatch::self());
    Registration registration(path);
    QVERIFY(OvDirWatch::self()->contains(path));

    QStringList expected;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QVERIFY(runShell(dir.path(), steps.at(i)));
        expected.append(kinds.at(i) + QLatin1Char(':') + path);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), expected.size(), signalTimeoutMs);
    }
    QTest::qWait(quietMs);
    QCOMPARE(recorder.log, expected);
}

// A replaced file lives on while a reader holds it open; the watch must move
// to the new file all the same.
void OvDirWatchTest::survivesReplaceOfAnOpenFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f"));
    QVERIFY(OvTest::writeFile(path, "old"));
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));

    Recorder recorder(OvDirWatch::self());
    Registration registration(path);
    QVERIFY(runShell(dir.path(), QStringLiteral("printf replaced > f.tmp && mv f.tmp f")));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 1, signalTimeoutMs);
    QVERIFY(runShell(dir.path(), QStringLiteral("printf 'in place again' > f")));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 2, signalTimeoutMs);
    QTest::qWait(quietMs);
    QCOMPARE(recorder.log, QStringList(2, QLatin1String("dirty:") + path));
    QCOMPARE(reader.readAll(), QByteArray("old"));
}

void OvDirWatchTest::reportsOnlyTheChangedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(runShell(dir.path(), QStringLiteral("printf one > f && printf two > g")));
    const QString f = dir.filePath(QStringLiteral("f"));
    const QString g = dir.filePath(QStringLiteral("g"));
    const QString missing = dir.filePath(QStringLiteral("missing"));

    Recorder recorder(OvDirWatch::self());
    Registration rf(f);
    Registration rg(g);
    Registration rm(missing);

    QVERIFY(runShell(dir.path(), QStringLiteral("printf 'changed in place' > g")));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 1, signalTimeoutMs);
    QVERIFY(runShell(dir.path(), QStringLiteral("printf replaced > g.new && mv g.new g && printf x > unrelated")));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 2, signalTimeoutMs);
    QTest::qWait(quietMs);
    QCOMPARE(recorder.log, QStringList({QLatin1String("dirty:") + g, QLatin1String("dirty:") + g}));
}

void OvDirWatchTest::removeFileStopsSignals_data()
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

void OvDirWatchTest::removeFileStopsSignals()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(runShell(dir.path(), QStringLiteral("printf old > f")));
    const QString path = dir.filePath(QStringLiteral("f"));

    OvDirWatch *watch = OvDirWatch::self();
    QSignalSpy dirty(watch, &OvDirWatch::dirty);
    QSignalSpy created(watch, &OvDirWatch::created);
    QSignalSpy deleted(watch, &OvDirWatch::deleted);
    {
        Registration registration(path);
        if (!before.isEmpty())
            QVERIFY(runShell(dir.path(), before));
    }
    QVERIFY(!watch->contains(path));
    if (!after.isEmpty())
        QVERIFY(runShell(dir.path(), after));
    QTest::qWait(quietMs);
    QCOMPARE(dirty.count(), 0);
    QCOMPARE(created.count(), 0);
    QCOMPARE(deleted.count(), 0);
}

void OvDirWatchTest::writeWhileUnregisteredIsNotReported_data()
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
void OvDirWatchTest::writeWhileUnregisteredIsNotReported()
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
    Recorder recorder(watch);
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

    QTest::qWait(quietMs);
    QCOMPARE(recorder.log, QStringList());

    // Still watched: the next outside change is reported.
    QVERIFY(runShell(dir.path(), QStringLiteral("printf 'from outside, longer' > f")));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log, QStringList{QLatin1String("dirty:") + path}, signalTimeoutMs);
}

void OvDirWatchTest::registrationsAreCounted()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f"));
    QVERIFY(OvTest::writeFile(path, "old"));

    OvDirWatch *watch = OvDirWatch::self();
    Recorder recorder(watch);
    Registration registration(path);
    watch->addFile(path);
    watch->removeFile(path);
    QVERIFY(watch->contains(path));

    // Two registrations of one path still give one signal per change.
    QVERIFY(runShell(dir.path(), QStringLiteral("printf 'new content' > f")));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 1, signalTimeoutMs);
    QTest::qWait(quietMs);
    QCOMPARE(recorder.log, QStringList{QLatin1String("dirty:") + path});

    // With one registration left the path stays watched, so a write made
    // meanwhile is reported to whoever still holds it.
    watch->addFile(path);
    watch->removeFile(path);
    QVERIFY(OvTest::writeFile(path, "written while still registered once"));
    watch->addFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 2, signalTimeoutMs);

    watch->removeFile(path);
    watch->removeFile(path);
    QVERIFY(!watch->contains(path));
    QVERIFY(runShell(dir.path(), QStringLiteral("rm f")));
    QTest::qWait(quietMs);
    QCOMPARE(recorder.log, QStringList(2, QLatin1String("dirty:") + path));
}

// A receiver that reloads one file and registers the other one afresh sees
// no stale report for the file it looked at itself.
void OvDirWatchTest::receiverMayRegisterAgain()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString f = dir.filePath(QStringLiteral("f"));
    const QString g = dir.filePath(QStringLiteral("g"));
    QVERIFY(OvTest::writeFile(f, "one"));
    QVERIFY(OvTest::writeFile(g, "two"));

    OvDirWatch *watch = OvDirWatch::self();
    Recorder recorder(watch);
    Registration rf(f);
    Registration rg(g);
    QObject context;
    connect(watch, &OvDirWatch::dirty, &context, [&](const QString &path) {
        const QString other = path == f ? g : f;
        watch->removeFile(other);
        watch->addFile(other);
    });

    // Both change in one burst.
    QVERIFY(runShell(dir.path(), QStringLiteral("printf 'changed one' > f && printf 'changed two' > g")));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 1, signalTimeoutMs);
    QTest::qWait(quietMs);
    QCOMPARE(recorder.log.size(), 1);
    QVERIFY(watch->contains(f));
    QVERIFY(watch->contains(g));
}

QTEST_GUILESS_MAIN(OvDirWatchTest)

#include "tst_ovdirwatch.moc"
