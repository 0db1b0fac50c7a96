// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Saving under faults: a disk that fills up, fails to sync or refuses the
// rename. Whatever fails, the file and its backup stay as they were, the
// failure is reported, and the edit stays in memory for the next save.

#include <OvBookmarkManager>

#include "faultinjection.h"
#include "testfiles.h"
#include "testlog.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using OvTest::LogCapture;
namespace Faults = OvTest::Faults;

namespace
{
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Large enough that QFileDevice hands the text to the system in one call
// instead of buffering it, which is where a short count used to get lost.
QByteArray collection(int bookmarks)
{
    QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel>\n"
                                       " <folder toolbar=\"yes\"><title>Toolbar</title>"
                                       "<bookmark href=\"http://toolbar/\"><title>T</title></bookmark></folder>\n");
    for (int i = 0; i < bookmarks; ++i)
        xml += " <bookmark href=\"http://example.org/" + QByteArray::number(i) + "\"><title>Bookmark number "
            + QByteArray::number(i) + "</title><desc>Some words about it</desc></bookmark>\n";
    return xml + "</xbel>\n";
}

int rootBookmarks(const OvBookmarkManager &manager)
{
    int count = 0;
    const OvBookmarkGroup root = manager.root();
    for (OvBookmark entry = root.first(); !entry.isNull(); entry = root.next(entry))
        count += entry.isGroup() ? 0 : 1;
    return count;
}

// The number of "edit N" bookmarks after the base collection of @p base
// bookmarks, when @p contents is that collection complete with edits 0..N-1
// in order; -1 when it is not.
int completeEdits(const QByteArray &contents, int base)
{
    QXmlStreamReader reader(contents);
    reader.setNamespaceProcessing(false);
    int bookmarks = 0;
    int edits = 0;
    int depth = 0;
    bool inRootBookmark = false;
    bool ok = true;
    while (ok && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        // Root bookmarks' titles only: xbel > bookmark > title.
        if (depth == 2)
            inRootBookmark = reader.name() == QLatin1String("bookmark");
        if (depth != 3 || !inRootBookmark || reader.name() != QLatin1String("title"))
            continue;
        const QString title = reader.readElementText();
        --depth;
        if (bookmarks < base)
            ok = title == QStringLiteral("Bookmark number %1").arg(bookmarks++);
        else
            ok = title == QStringLiteral("edit %1").arg(edits++);
    }
    return ok && !reader.hasError() && bookmarks == base ? edits : -1;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

class tst_OvBookmarkManagerFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // The first failing save of the process: it alone is reported through error().
    void failureIsReportedWithReason();
    void failingSaveLosesNothing_data();
    void failingSaveLosesNothing();
    void badFileNeverReplacesGoodBackup();
    void failingKeptCopy_data();
    void failingKeptCopy();
    void realFullFileSystem();
    void killedWhileSaving();

private:
    QString folder() const { return m_dir->path() + QStringLiteral("/collection"); }
    QString filePath() const { return folder() + QStringLiteral("/bookmarks.xml"); }
    QStringList leftovers() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_OvBookmarkManagerFaults::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvBookmarkManagerFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(folder()));
}

void tst_OvBookmarkManagerFaults::cleanup()
{
    Faults::disarm();
    m_dir.reset();
}

// Files in the folder other than the collection, its backup and its cache.
QStringList tst_OvBookmarkManagerFaults::leftovers() const
{
    QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral("bookmarks.xml"));
    names.removeAll(QStringLiteral("bookmarks.xml.bak"));
    names.removeAll(QStringLiteral("bookmarks.xml.tbcache"));
    return names;
}

void tst_OvBookmarkManagerFaults::failureIsReportedWithReason()
{
    QVERIFY(OvTest::writeFile(filePath(), collection(2000)));
    OvBookmarkManager manager(filePath());
    QSignalSpy errors(&manager, &OvBookmarkManager::error);
    manager.root().addBookmark(QStringLiteral("new"), QUrl(QStringLiteral("http://new/")), QString());

    Faults::arm(folder(), Faults::Call::Write, ENOSPC, 64 * 1024);
    QVERIFY(!manager.save());
    QVERIFY(Faults::failures() > 0);
    QCOMPARE(errors.count(), 1);
    const QString message = errors.first().first().toString();
    QVERIFY2(message.contains(filePath()) && message.contains(systemReason(ENOSPC)), qPrintable(message));
}

void tst_OvBookmarkManagerFaults::failingSaveLosesNothing_data()
{
    QTest::addColumn<Faults::Call>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("bytesAllowed");

    QTest::newRow("disk full mid-write") << Faults::Call::Write << ENOSPC << qint64(100 * 1024);
    QTest::newRow("disk full before the file") << Faults::Call::Write << ENOSPC << qint64(0);
    QTest::newRow("disk full after the cache") << Faults::Call::Write << ENOSPC << qint64(200);
    QTest::newRow("I/O error mid-write") << Faults::Call::Write << EIO << qint64(8192);
    QTest::newRow("sync fails") << Faults::Call::Sync << EIO << qint64(0);
    QTest::newRow("rename on a read-only file system") << Faults::Call::Rename << EROFS << qint64(0);
    // The new text has its name, only the last step fails: the backup must stay too.
    QTest::newRow("the final rename fails") << Faults::Call::Replace << EIO << qint64(0);
}

void tst_OvBookmarkManagerFaults::failingSaveLosesNothing()
{
    QFETCH(Faults::Call, call);
    QFETCH(int, error);
    QFETCH(qint64, bytesAllowed);

    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, collection(2000)));
    {
        // One good save, so that there is a backup and a cache to keep.
        OvBookmarkManager first(path);
        first.root().addBookmark(QStringLiteral("first"), QUrl(QStringLiteral("http://first/")), QString());
        QVERIFY(first.save());
    }
    const QByteArray file = readFile(path);
    const QByteArray backup = readFile(path + QStringLiteral(".bak"));
    const QByteArray cache = readFile(path + QStringLiteral(".tbcache"));
    QVERIFY(file.size() > 200 * 1024);
    QVERIFY(!backup.isEmpty() && !cache.isEmpty());

    OvBookmarkManager manager(path);
    const int before = rootBookmarks(manager);
    manager.root().addBookmark(QStringLiteral("edit"), QUrl(QStringLiteral("http://edit/")), QString());
    manager.toolbar().addBookmark(QStringLiteral("toolbar edit"), QUrl(QStringLiteral("http://toolbar-edit/")),
                                  QString());

    LogCapture log;
    Faults::arm(folder(), call, error, bytesAllowed);
    QVERIFY(!manager.save());
    QVERIFY(Faults::failures() > 0);
    Faults::disarm();

    const QStringList criticals = log.criticals();
    QCOMPARE(criticals.count(), 1);
    QVERIFY2(criticals.first().contains(path) && criticals.first().contains(systemReason(error)),
             qPrintable(criticals.first()));
    QCOMPARE(readFile(path), file);
    QCOMPARE(readFile(path + QStringLiteral(".bak")), backup);
    QCOMPARE(leftovers(), QStringList());
    QCOMPARE(rootBookmarks(manager), before + 1);

    // Space again: the edit that failed to save is written now.
    QVERIFY(manager.save());
    const QByteArray newCache = readFile(path + QStringLiteral(".tbcache"));
    QVERIFY(newCache.contains("http://toolbar-edit/"));
    QCOMPARE(leftovers(), QStringList());
    OvBookmarkManager reread(path);
    QCOMPARE(rootBookmarks(reread), before + 1);
}

void tst_OvBookmarkManagerFaults::badFileNeverReplacesGoodBackup()
{
    // A file cut short by an earlier fault, beside a complete backup.
    const QString path = filePath();
    const QByteArray good = collection(50);
    QVERIFY(OvTest::writeFile(path + QStringLiteral(".bak"), good));
    QVERIFY(OvTest::writeFile(path, good.left(good.size() / 2)));

    LogCapture log;
    OvBookmarkManager manager(path);
    manager.root().addBookmark(QStringLiteral("edit"), QUrl(QStringLiteral("http://edit/")), QString());
    QVERIFY(manager.save());
    QCOMPARE(readFile(path + QStringLiteral(".bak")), good);
    const QStringList kept = QDir(folder()).entryList({QStringLiteral("bookmarks.xml.unreadable-*")}, QDir::Files);
    QCOMPARE(kept.count(), 1);
    QCOMPARE(readFile(folder() + QLatin1Char('/') + kept.first()), good.left(good.size() / 2));

    // Once the file is our own complete save, backups go on as before.
    const QByteArray saved = readFile(path);
    QVERIFY(manager.save());
    QCOMPARE(readFile(path + QStringLiteral(".bak")), saved);
}

void tst_OvBookmarkManagerFaults::failingKeptCopy_data()
{
    QTest::addColumn<Faults::Call>("call");
    QTest::addColumn<int>("error");

    QTest::newRow("disk full") << Faults::Call::Write << ENOSPC;
    QTest::newRow("sync fails") << Faults::Call::Sync << EIO;
    QTest::newRow("cannot create it") << Faults::Call::Create << EACCES;
}

void tst_OvBookmarkManagerFaults::failingKeptCopy()
{
    QFETCH(Faults::Call, call);
    QFETCH(int, error);

    // The copy of a file that did not load fails: the file must stay.
    const QString path = filePath();
    const QByteArray cut = collection(50).left(3000);
    QVERIFY(OvTest::writeFile(path, cut));
    LogCapture log;
    OvBookmarkManager manager(path);
    manager.root().addBookmark(QStringLiteral("edit"), QUrl(QStringLiteral("http://edit/")), QString());

    // The copy is the first file a save writes, through an unnamed file of
    // the folder like the collection's.
    const QString copyPrefix = path + QStringLiteral(".unreadable-");
    Faults::arm(folder(), call, error);
    QVERIFY(!manager.save());
    QVERIFY(Faults::failures() > 0);
    Faults::disarm();

    const QStringList criticals = log.criticals();
    QCOMPARE(criticals.count(), 1);
    QVERIFY2(criticals.first().contains(path) && criticals.first().contains(copyPrefix)
                 && criticals.first().contains(systemReason(error)),
             qPrintable(criticals.first()));
    QCOMPARE(readFile(path), cut);
    QCOMPARE(leftovers(), QStringList());

    QVERIFY(manager.save());
    const QStringList kept = leftovers();
    QCOMPARE(kept.count(), 1);
    QCOMPARE(readFile(folder() + QLatin1Char('/') + kept.first()), cut);
}

void tst_OvBookmarkManagerFaults::realFullFileSystem()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    // A tmpfs with room for the collection once but not twice.
    const QString mountPoint = folder();
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=512k"), QStringLiteral("ovtest-full"), mountPoint})
        != 0)
        QSKIP("this machine does not let the test mount a tmpfs");
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint}); });

    const QString path = filePath();
    const QByteArray original = collection(1500);
    QVERIFY(OvTest::writeFile(path, original));
    QVERIFY(original.size() > 512 * 1024 / 3);
    // Fill what is left but less than one more copy.
    const QString filler = mountPoint + QStringLiteral("/filler");
    const qint64 fillerSize = 512 * 1024 - 2 * original.size() + 4096;
    QVERIFY(fillerSize > 0);
    QVERIFY(OvTest::writeFile(filler, QByteArray(fillerSize, 'x')));

    OvBookmarkManager manager(path);
    const int before = rootBookmarks(manager);
    manager.root().addBookmark(QStringLiteral("edit"), QUrl(QStringLiteral("http://edit/")), QString());
    QVERIFY(!manager.save(false));
    QCOMPARE(readFile(path), original);
    OvBookmarkManager stillThere(path);
    QCOMPARE(rootBookmarks(stillThere), before);

    QVERIFY(QFile::remove(filler));
    QFile::remove(path + QStringLiteral(".bak"));
    QVERIFY(manager.save(false));
    OvBookmarkManager reread(path);
    QCOMPARE(rootBookmarks(reread), before + 1);
}

void tst_OvBookmarkManagerFaults::killedWhileSaving()
{
    // Processes saving edits in a loop, killed at random moments: after every
    // kill the file and its backup each hold a complete collection, and the
    // file never goes back to an older one. Several collections at once, each
    // with its own process, so that 200 kills take a few seconds.
    constexpr int kBase = 2000;
    constexpr int kLanes = 8;
    constexpr int kRounds = 25;
    // In memory where there is such a place: a kill leaves the page cache as
    // it is, so the file system does not matter here, and syncs cost nothing.
    QTemporaryDir memoryDir(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                                ? QStringLiteral("/dev/shm/ovtest-XXXXXX")
                                : m_dir->filePath(QStringLiteral("kill-XXXXXX")));
    QVERIFY(memoryDir.isValid());
    struct Lane {
        QString path;
        int edits = 0;
    };
    QList<Lane> lanes(kLanes);
    for (int i = 0; i < kLanes; ++i) {
        lanes[i].path = memoryDir.filePath(QStringLiteral("bookmarks-%1.xml").arg(i));
        QVERIFY(OvTest::writeFile(lanes[i].path, collection(kBase)));
    }

    QRandomGenerator random(20261222);
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> churns;
        for (const Lane &lane : std::as_const(lanes)) {
            churns.push_back(std::make_unique<QProcess>());
            churns.back()->start(QStringLiteral(OV_PEER_PROGRAM), {QStringLiteral("churn"), lane.path});
        }
        for (const auto &churn : churns) {
            QVERIFY(churn->waitForReadyRead(10000));
            QCOMPARE(churn->readLine(), QByteArrayLiteral("ready\n"));
        }
        for (const auto &churn : churns) {
            // Long enough for a few saves, also under the sanitizers and a loaded machine.
            QThread::usleep(random.bounded(20000));
            churn->kill();
        }
        for (int i = 0; i < kLanes; ++i) {
            QVERIFY(churns[i]->waitForFinished(10000));
            Lane &lane = lanes[i];
            const int now = completeEdits(readFile(lane.path), kBase);
            QVERIFY2(
                now >= lane.edits,
                qPrintable(
                    QStringLiteral("round %1, file %2: %3 edits after %4").arg(round).arg(i).arg(now).arg(lane.edits)));
            if (QFile::exists(lane.path + QStringLiteral(".bak"))) {
                const int backedUp = completeEdits(readFile(lane.path + QStringLiteral(".bak")), kBase);
                QVERIFY2(backedUp >= 0 && backedUp <= now,
                         qPrintable(QStringLiteral("round %1, file %2: backup").arg(round).arg(i)));
            }
            lane.edits = now;
        }
    }
    // The kills fell while saves were under way, not all before the first.
    int edits = 0;
    for (const Lane &lane : std::as_const(lanes))
        edits += lane.edits;
    QVERIFY2(edits > kLanes * kRounds, qPrintable(QString::number(edits)));

    // The text is written into unnamed files, which get a name only just
    // before the rename: of all those kills at most one leaves a name behind,
    // and the next save (once it is a minute old) removes it.
    QStringList expected;
    for (const Lane &lane : std::as_const(lanes)) {
        const QString name = QFileInfo(lane.path).fileName();
        expected << name << name + QStringLiteral(".bak") << name + QStringLiteral(".tbcache");
    }
    QStringList left = QDir(memoryDir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : std::as_const(expected))
        left.removeAll(name);
    QVERIFY2(left.size() <= 1, qPrintable(left.join(QLatin1Char(' '))));
    for (const QString &name : std::as_const(left)) {
        QFile leftover(memoryDir.filePath(name));
        QVERIFY(leftover.open(QIODevice::ReadWrite));
        QVERIFY(leftover.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        leftover.close();
        const QString lane = memoryDir.filePath(name.left(name.indexOf(QLatin1String(".xml")) + 4));
        OvBookmarkManager manager(lane);
        QVERIFY(manager.save());
        QVERIFY(!leftover.exists());
    }
}

QTEST_GUILESS_MAIN(tst_OvBookmarkManagerFaults)
#include "tst_ovbookmarkmanagerfaults.moc"
