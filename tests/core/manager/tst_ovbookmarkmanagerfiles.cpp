// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// The collection file's kind and attributes: links, permission bits, things
// that are no regular file, files that cannot be read or written, and what an
// interrupted save leaves beside the collection. The tests also run as root,
// who reads and writes any file: there the fault injection says what the
// system says to everyone else.

#include <OvBookmarkManager>
#include <OvDirWatch>

#include "faultinjection.h"
#include "testfiles.h"
#include "testlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using OvTest::LogCapture;
namespace Faults = OvTest::Faults;

namespace
{
// One toolbar folder and one bookmark directly under the root: enough for a loaded manager to have
// a non-null first root entry. Cut in half, the text has no closing xbel tag and no longer parses.
const QByteArray kCollection
    = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel>\n"
                        " <folder toolbar=\"yes\"><title>Toolbar</title><bookmark "
                        "href=\"http://toolbar/\"><title>T</title></bookmark></folder>\n"
                        " <bookmark href=\"http://a/\"><title>A</title></bookmark>\n</xbel>\n");

// An empty result can mean a missing file, one that cannot be opened, or one with no content, so
// comparing two results proves something only where the file has text. Must not be called on a
// named pipe: opening it would wait for a writer.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the expected reason from the error number instead of fixed text, so the comparison
// follows the wording of the system the test runs on.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Follows symbolic links, so for a link this is the target's mode. Only the nine permission bits
// are kept; 0 also stands for a failed stat.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Uses lstat, so a symbolic link is reported as a link and not as what it points to. 0 means that
// the path could not be examined, which staleTemporaries() takes as "the file is gone".
mode_t kindOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The effective user decides here because that is what permission checks go by. Root passes them
// whatever the mode bits say, so callers inject the refusal instead.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// Sets the umask for one test and puts the previous one back.
class Umask
{
public:
    // umask() sets the new mask and returns the old one in a single call, and it can only be read
    // by setting it. The mask belongs to the whole process, so it would leak into later tests; the
    // destructor also runs when a failing QVERIFY returns early.
    explicit Umask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};
} // namespace

// QtTest calls init() and cleanup() around each data row, not just each test function, so every
// row starts with an empty collection folder and no armed faults.
class tst_OvBookmarkManagerFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fileKinds_data();
    void fileKinds();
    void sideFilesTakeTheCollectionsMode_data();
    void sideFilesTakeTheCollectionsMode();
    void unreadableFileIsNotOverwritten();
    void staleTemporaries_data();
    void staleTemporaries();

private:
    // Both paths go through m_dir, so they are valid only between init() and cleanup().
    QString folder() const { return m_dir->path() + QStringLiteral("/collection"); }
    QString filePath() const { return folder() + QStringLiteral("/bookmarks.xml"); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_OvBookmarkManagerFiles::initTestCase()
{
    // Sends QStandardPaths to test locations, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvBookmarkManagerFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(folder()));
}

void tst_OvBookmarkManagerFiles::cleanup()
{
    // A test that stops at a failed check leaves its faults armed. They have to go first, before
    // the steps below touch the same folder.
    Faults::disarm();
    // A folder left read-only would keep QTemporaryDir from removing it.
    setMode(folder(), 0700);
    m_dir.reset();
}

void tst_OvBookmarkManagerFiles::fileKinds_data()
{
    QTest::addColumn<QString>("kind");
    // What the save does; for a failure, part of the reason it gives.
    QTest::addColumn<bool>("saves");
    QTest::addColumn<QString>("reason");

    QTest::newRow("symbolic link") << QStringLiteral("link") << true << QString();
    QTest::newRow("private file") << QStringLiteral("private") << true << QString();
    QTest::newRow("new file") << QStringLiteral("new") << true << QString();
    QTest::newRow("read-only file") << QStringLiteral("read-only file") << false << QStringLiteral("not writable");
    QTest::newRow("read-only folder") << QStringLiteral("read-only folder") << false << systemReason(EACCES);
    QTest::newRow("read-only file system") << QStringLiteral("read-only file system") << false << systemReason(EROFS);
    QTest::newRow("folder") << QStringLiteral("folder") << false << QStringLiteral("it is a folder, not a file");
    QTest::newRow("named pipe") << QStringLiteral("pipe") << false << QStringLiteral("it is a named pipe, not a file");
    QTest::newRow("device") << QStringLiteral("device") << false << QStringLiteral("it is a device, not a file");
}

void tst_OvBookmarkManagerFiles::fileKinds()
{
    QFETCH(QString, kind);
    QFETCH(bool, saves);
    QFETCH(QString, reason);

    QString path = filePath();
    const QString target = folder() + QStringLiteral("/data/target.xml");
    // A new file asked for with 0666 gets 0666 & ~027 = 0640 under this mask, while the private
    // file is set to 0600 explicitly. A save that recreated the private file with default
    // permissions would therefore show up as a different mode.
    Umask umask(027);
    bool refusedKind = false;
    if (kind == QLatin1String("link")) {
        QVERIFY(OvTest::writeFile(target, kCollection));
        // The link text is relative and resolves against the link's own folder. symLinkTarget()
        // returns the absolute path, which is why it can be compared with target later.
        QVERIFY(QFile::link(QStringLiteral("data/target.xml"), path));
    } else if (kind == QLatin1String("private") || kind.startsWith(QLatin1String("read-only"))) {
        QVERIFY(OvTest::writeFile(path, kCollection));
        QVERIFY(setMode(path, 0600));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
        refusedKind = true;
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        refusedKind = true;
    } else if (kind == QLatin1String("device")) {
        // A node of our own for the null device: a save that replaced it would
        // harm nobody. Who may not make one may not replace /dev/null either.
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            // Only an ordinary user may fail to make the node. This keeps a run as root from ever
            // pointing the manager at the real null device.
            QVERIFY(!runningAsRoot());
            path = QStringLiteral("/dev/null");
        }
        refusedKind = true;
    }
    const mode_t kindBefore = kindOf(path);
    // The pipe is left out because reading it would block. For a folder the result is empty, so
    // there the kind and the entry list carry the proof.
    const QByteArray before = kind == QLatin1String("pipe") ? QByteArray() : readFile(path);
    // Builds a new QDir on each call, so the second listing is not a cached one. QDir::System is
    // needed for pipes and device nodes to be listed.
    const auto entries = [this] {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList entriesBefore = entries();

    LogCapture log;
    OvBookmarkManager manager(path);
    // The refused kinds must already be turned away on loading, with one warning and an empty
    // root. The others load silently, and only the new file gives an empty root.
    if (refusedKind) {
        QCOMPARE(log.warnings(),
                 QStringList{QStringLiteral("OvBookmarkManager::parse : not reading \"%1\" - %2").arg(path, reason)});
        QVERIFY(manager.root().first().isNull());
    } else {
        QCOMPARE(log.warnings(), QStringList());
        QCOMPARE(manager.root().first().isNull(), kind == QLatin1String("new"));
    }
    manager.root().addBookmark(QStringLiteral("edit"), QUrl(QStringLiteral("http://edit/")), QString());

    // The restrictions come after loading and editing, so that only the save meets them.
    if (kind == QLatin1String("read-only file")) {
        QVERIFY(setMode(path, 0400));
        if (runningAsRoot())
            Faults::armNames(path, Faults::Call::Access, EACCES);
    } else if (kind == QLatin1String("read-only folder")) {
        QVERIFY(setMode(folder(), 0500));
        if (runningAsRoot())
            Faults::arm(folder(), Faults::Call::Create, EACCES);
    } else if (kind == QLatin1String("read-only file system")) {
        // Injected for every user, since no mode bit produces EROFS.
        Faults::arm(folder(), Faults::Call::Create, EROFS);
    }

    QCOMPARE(manager.save(), saves);
    // Disarmed before the checks, so that they see the real state of the disk.
    Faults::disarm();
    if (kind != QLatin1String("new"))
        QCOMPARE(kindOf(path), kindBefore);
    if (!saves) {
        const QStringList criticals = log.criticals();
        QCOMPARE(criticals.count(), 1);
        QVERIFY2(criticals.first().contains(path) && criticals.first().contains(reason), qPrintable(criticals.first()));
        if (kind != QLatin1String("pipe"))
            QCOMPARE(readFile(path), before);
        if (kind.startsWith(QLatin1String("read-only")))
            QCOMPARE(modeOf(path), mode_t(kind == QLatin1String("read-only file") ? 0400 : 0600));
        // A failed save may leave no temporary, backup or cache behind. The read-only folder can
        // still be listed, as 0500 keeps its read and search bits.
        QCOMPARE(entries(), entriesBefore);
        return;
    }

    QVERIFY(readFile(path).contains("http://edit/"));
    if (kind == QLatin1String("link")) {
        // The link must survive: a save that renamed its new text over the link itself would leave
        // a regular file here and the target unchanged.
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        QVERIFY(readFile(target).contains("http://edit/"));
    }
    const mode_t expectedMode = kind == QLatin1String("new") ? 0640 : kind == QLatin1String("private") ? 0600 : 0644;
    if (kind != QLatin1String("link"))
        QCOMPARE(modeOf(path), expectedMode);
}

void tst_OvBookmarkManagerFiles::sideFilesTakeTheCollectionsMode_data()
{
    // The column type must match QFETCH and the streamed values exactly, hence the u suffix on the
    // octal literals below.
    QTest::addColumn<uint>("mode");

    QTest::newRow("private") << 0600u;
    QTest::newRow("for the group") << 0640u;
}

void tst_OvBookmarkManagerFiles::sideFilesTakeTheCollectionsMode()
{
    QFETCH(uint, mode);

    // A file cut short, so that the save keeps a copy of it, made private
    // after an earlier save had left a readable cache.
    const QString path = filePath();
    const QString cache = path + QStringLiteral(".tbcache");
    QVERIFY(OvTest::writeFile(path, kCollection.left(kCollection.size() / 2)));
    QVERIFY(OvTest::writeFile(cache, "<folder/>"));
    QVERIFY(setMode(path, mode));
    QVERIFY(setMode(cache, 0644));
    // With this mask a default new file would be 0644, which is neither of the tested modes. A
    // side file can match only if its mode was taken from the collection.
    Umask umask(022);

    LogCapture log;
    OvBookmarkManager manager(path);
    OvBookmarkGroup toolbar = manager.root().createNewFolder(QStringLiteral("Toolbar"));
    // Marks the folder as the toolbar directly in its DOM element, so that the save has a toolbar
    // to write to the cache.
    toolbar.internalElement().setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    toolbar.addBookmark(QStringLiteral("on the toolbar"), QUrl(QStringLiteral("http://toolbar/")), QString());
    QVERIFY(manager.save());

    const QStringList kept = QDir(folder()).entryList({QStringLiteral("bookmarks.xml.unreadable-*")}, QDir::Files);
    QCOMPARE(kept.count(), 1);
    const QByteArray newCache = readFile(cache);
    // The old cache had no such attribute, so this shows that it was rewritten before its mode is
    // compared.
    QVERIFY2(newCache.contains(" toolbar=\"yes\">"), newCache.constData());
    QCOMPARE(modeOf(path), mode_t(mode));
    QCOMPARE(modeOf(cache), mode_t(mode));
    QCOMPARE(modeOf(path + QStringLiteral(".bak")), mode_t(mode));
    QCOMPARE(modeOf(folder() + QLatin1Char('/') + kept.first()), mode_t(mode));
}

void tst_OvBookmarkManagerFiles::unreadableFileIsNotOverwritten()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kCollection));
    // Write-only: the owner could overwrite the file but not read it. The injected open failure
    // gives root the same result.
    QVERIFY(setMode(path, 0200));

    LogCapture log;
    Faults::armNames(path, Faults::Call::Open, EACCES);
    OvBookmarkManager manager(path);
    Faults::disarm();
    QCOMPARE(log.warnings(), QStringList{QStringLiteral("Can't open \"%1\" : %2").arg(path, systemReason(EACCES))});
    QVERIFY(manager.root().first().isNull());

    manager.root().addBookmark(QStringLiteral("edit"), QUrl(QStringLiteral("http://edit/")), QString());
    QVERIFY(!manager.save());
    // Another spelling of the same path must not get round the refusal. Each of the two attempts
    // logs its own critical message.
    QVERIFY(!manager.saveAs(folder() + QStringLiteral("/./bookmarks.xml")));
    const QStringList criticals = log.criticals();
    QCOMPARE(criticals.count(), 2);
    QVERIFY2(criticals.first().contains(path)
                 && criticals.first().contains(QLatin1String("could not be read when it was loaded")),
             qPrintable(criticals.first()));
    QVERIFY(setMode(path, 0600));
    QCOMPARE(readFile(path), kCollection);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
    // Another file is no risk.
    QVERIFY(manager.saveAs(folder() + QStringLiteral("/elsewhere.xml")));

    // Asked to, the save goes ahead.
    QVERIFY(!manager.overwriteUnreadable());
    manager.setOverwriteUnreadable(true);
    QVERIFY(manager.save());
    QVERIFY(readFile(path).contains("http://edit/"));

    // The same once a reload has read the file.
    QVERIFY(OvTest::writeFile(path, kCollection));
    manager.setOverwriteUnreadable(false);
    Faults::armNames(path, Faults::Call::Open, EACCES);
    // Emitting the signal by hand triggers the reload without waiting for the watcher. The reload
    // has to run within the emit, because the fault is disarmed right after it.
    Q_EMIT OvDirWatch::self()->dirty(path);
    Faults::disarm();
    QVERIFY(!manager.save());
    // This reload succeeds, which lifts the refusal although overwriting is switched off again.
    Q_EMIT OvDirWatch::self()->dirty(path);
    QVERIFY(!manager.root().first().isNull());
    QVERIFY(manager.save());
}

void tst_OvBookmarkManagerFiles::staleTemporaries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<char>("type"); // 'f' file, 'd' folder, 'l' symbolic link
    QTest::addColumn<bool>("held"); // open and locked, as a save in progress holds its file
    QTest::addColumn<bool>("removed");

    QTest::newRow("the collection's") << QStringLiteral("bookmarks.xml.AbCdEf") << 'f' << false << true;
    QTest::newRow("the cache's") << QStringLiteral("bookmarks.xml.tbcache.qWeRty") << 'f' << false << true;
    QTest::newRow("the backup's") << QStringLiteral("bookmarks.xml.bak.zxCVbn") << 'f' << false << true;
    QTest::newRow("the link target's") << QStringLiteral("data/target.xml.HgFeDc") << 'f' << false << true;
    // Its name has the same form as the removed ones; only the lock keeps it.
    QTest::newRow("of a save in progress") << QStringLiteral("bookmarks.xml.GhIjKl") << 'f' << true << false;
    QTest::newRow("a word") << QStringLiteral("bookmarks.xml.backup") << 'f' << false << false;
    QTest::newRow("a word in capitals") << QStringLiteral("bookmarks.xml.BACKUP") << 'f' << false << false;
    QTest::newRow("a capitalised word") << QStringLiteral("bookmarks.xml.Backup") << 'f' << false << false;
    QTest::newRow("a digit") << QStringLiteral("bookmarks.xml.AbCd3f") << 'f' << false << false;
    QTest::newRow("five letters") << QStringLiteral("bookmarks.xml.AbCdE") << 'f' << false << false;
    QTest::newRow("seven letters") << QStringLiteral("bookmarks.xml.AbCdEfG") << 'f' << false << false;
    QTest::newRow("another file's") << QStringLiteral("other.xml.AbCdEf") << 'f' << false << false;
    QTest::newRow("a kept copy") << QStringLiteral("bookmarks.xml.unreadable-20200101-000000") << 'f' << false << false;
    // Same name as in the first row, so here only the kind of entry decides.
    QTest::newRow("a folder") << QStringLiteral("bookmarks.xml.AbCdEf") << 'd' << false << false;
    QTest::newRow("a symbolic link") << QStringLiteral("bookmarks.xml.AbCdEf") << 'l' << false << false;
}

void tst_OvBookmarkManagerFiles::staleTemporaries()
{
    QFETCH(QString, name);
    QFETCH(char, type);
    QFETCH(bool, held);
    QFETCH(bool, removed);

    // The collection is a link, so that its target's folder counts too.
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(folder() + QStringLiteral("/data/target.xml"), kCollection));
    QVERIFY(QFile::link(QStringLiteral("data/target.xml"), path));
    const QString leftover = folder() + QLatin1Char('/') + name;
    if (type == 'f')
        QVERIFY(OvTest::writeFile(leftover, QByteArray()));
    else if (type == 'd')
        QVERIFY(QDir().mkpath(leftover));
    else
        QVERIFY(QFile::link(QStringLiteral("data/target.xml"), leftover));
    // Opened only for the held row. It lives until the test returns, so the lock covers the save;
    // flock() locks conflict between separate opens even within one process, so the manager meets
    // it as if another process held it.
    QFile holder(leftover);
    if (held) {
        QVERIFY(holder.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    }

    OvBookmarkManager manager(path);
    QVERIFY(manager.save());
    // kindOf() does not follow links, so this looks at the leftover link itself and not at the
    // collection it points to.
    QCOMPARE(kindOf(leftover) == 0, removed);
    QVERIFY(readFile(path).contains("http://toolbar/"));
}

QTEST_GUILESS_MAIN(tst_OvBookmarkManagerFiles)
#include "tst_ovbookmarkmanagerfiles.moc"
