// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Writing an export to disk: never over the collection or the copies it
// keeps, never over what is not a regular file, with the target's mode, and
// failing (with the system's reason) whenever a write, a sync or the rename
// fails. The tests also run as root, who may write any file: there the fault
// injection says what the system says to everyone else.

#include "faultinjection.h"
#include "testfiles.h"

#include <OvBookmarkExporter>
#include <OvBookmarkManager>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Faults = OvTest::Faults;

namespace
{
// Runs OvBookmarkExporter::writeFile on real files in a temporary folder, against each kind of
// target and with one kind of call made to fail at a time. init() writes a fresh collection for
// each row, and cleanup() disarms the faults and removes the folder. targets() sets up the path
// its row names, records what is there, exports and compares: an empty reason means the export
// must have been written, any other that nothing changed. failures() arms a fault around the
// export alone. Both check that the collection keeps its bytes.
const QByteArray kCollection = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel>\n"
                                                 " <bookmark href=\"http://a.example/\"><title>A</title></bookmark>\n"
                                                 "</xbel>\n");
// Neither HTML nor JSON, so finding it again shows that the file was not replaced.
const QByteArray kOld = QByteArrayLiteral("an earlier export\n");

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// lstat does not follow a symbolic link, so a refused export that swapped a link for a regular
// file would show. 0 means that the path could not be looked up, as when nothing is there.
mode_t kindOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Follows links, and keeps setuid, setgid and sticky beside the nine permission bits. A failed
// stat gives 0 too.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// How the export's path relates to the collection; targets() turns each value into files on disk.
// The first four are to be written, the rest refused.
enum class Target {
    NewFile,
    OtherFile,
    OtherFileReadOnly,
    OtherCollectionsBackup,
    Collection,
    CollectionOtherSpelling,
    LinkToCollection,
    HardLinkToCollection,
    RealFileOfLinkedCollection,
    Backup,
    ToolbarCache,
    OutsideCopy,
    UnreadableCopy,
    ReplacedCopy,
    LinkToBackup,
    BackupThroughLinkedFolder,
    Folder,
    Fifo,
    Device,
};
} // namespace

class tst_OvBookmarkExporterFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void targets_data();
    void targets();
    void failures_data();
    void failures();

private:
    // One level below the temporary folder, so that linked.xml and alias can stand outside the
    // folder whose names are compared.
    QString folder() const { return m_dir->path() + QStringLiteral("/data"); }
    QString collectionPath() const { return folder() + QStringLiteral("/bookmarks.xml"); }
    QStringList names() const
    {
        // Hidden and System add dot files, pipes, devices and dangling links to the listing, so a
        // temporary file left by the export shows up whatever it is called.
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Made anew in init(); the reset in cleanup() deletes the folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_OvBookmarkExporterFiles::initTestCase()
{
    // Must come before the first manager is made, so that Qt's standard locations lead to test
    // directories and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvBookmarkExporterFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(OvTest::writeFile(collectionPath(), kCollection));
}

void tst_OvBookmarkExporterFiles::cleanup()
{
    // Repeats the disarm in failures(), so that however a row ends, no fault is armed while the
    // folder is deleted or the next row is set up.
    Faults::disarm();
    m_dir.reset();
}

void tst_OvBookmarkExporterFiles::targets_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("reason"); // empty: written

    const QString itself = QStringLiteral("it is the collection's own file");
    const QString kept = QStringLiteral("it is the backup of the collection or a copy kept beside it");
    QTest::newRow("new file") << Target::NewFile << QString();
    QTest::newRow("another file, 0640") << Target::OtherFile << QString();
    // Mode 0444 denies writing to everyone but root, so success is expected of root alone.
    if (runningAsRoot())
        QTest::newRow("a read-only file, as root") << Target::OtherFileReadOnly << QString();
    QTest::newRow("another collection's backup") << Target::OtherCollectionsBackup << QString();
    QTest::newRow("the collection") << Target::Collection << itself;
    QTest::newRow("the collection, spelt otherwise") << Target::CollectionOtherSpelling << itself;
    QTest::newRow("a link to the collection") << Target::LinkToCollection << itself;
    QTest::newRow("a hard link to the collection") << Target::HardLinkToCollection << itself;
    QTest::newRow("the file the collection's link names") << Target::RealFileOfLinkedCollection << itself;
    QTest::newRow("the backup") << Target::Backup << kept;
    QTest::newRow("the toolbar cache") << Target::ToolbarCache << kept;
    QTest::newRow("a copy of an outside change") << Target::OutsideCopy << kept;
    QTest::newRow("a copy of an unreadable file") << Target::UnreadableCopy << kept;
    QTest::newRow("the copy a restore kept") << Target::ReplacedCopy << kept;
    QTest::newRow("a link to the backup") << Target::LinkToBackup << kept;
    QTest::newRow("the backup through a linked folder") << Target::BackupThroughLinkedFolder << kept;
    QTest::newRow("a folder") << Target::Folder << QStringLiteral("it is a folder, not a file");
    QTest::newRow("a named pipe") << Target::Fifo << QStringLiteral("it is a named pipe, not a file");
    QTest::newRow("a device") << Target::Device << QStringLiteral("it is a device, not a file");
}

void tst_OvBookmarkExporterFiles::targets()
{
    QFETCH(Target, target);
    QFETCH(QString, reason);

    // The collection as the manager opens it; only the linked collection's case changes it.
    QString managerPath = collectionPath();
    QString path = folder() + QStringLiteral("/export.html");
    // Encodes the default export.html path. The cases that assign another path do not use it.
    const QByteArray name = QFile::encodeName(path);
    // The bits the written file must have.
    mode_t mode = 0;
    switch (target) {
    case Target::NewFile:
        break;
    case Target::OtherFile:
    case Target::OtherFileReadOnly:
        QVERIFY(OvTest::writeFile(path, kOld));
        mode = target == Target::OtherFile ? 0640 : 0444;
        // An explicit chmod, because the umask would cut down a mode given at creation.
        QCOMPARE(::chmod(name.constData(), mode), 0);
        break;
    case Target::OtherCollectionsBackup:
        path = folder() + QStringLiteral("/other.xml.bak");
        QVERIFY(OvTest::writeFile(path, kOld));
        break;
    case Target::Collection:
        path = collectionPath();
        break;
    case Target::CollectionOtherSpelling:
        // Gives data/../data/./bookmarks.xml: another string, the same file.
        path = folder() + QStringLiteral("/../data/./bookmarks.xml");
        break;
    case Target::LinkToCollection:
        // The link's text is relative and resolves from the link's own folder, so it names the
        // collection beside it.
        QVERIFY(QFile::link(QStringLiteral("bookmarks.xml"), path));
        break;
    case Target::HardLinkToCollection:
        // A second name for the same inode: resolving the path does not lead to bookmarks.xml,
        // only device and inode numbers match.
        QCOMPARE(::link(QFile::encodeName(collectionPath()).constData(), name.constData()), 0);
        break;
    case Target::RealFileOfLinkedCollection:
        // The reverse of a link as target: the manager opens the link and the export aims at the
        // file behind it.
        managerPath = m_dir->path() + QStringLiteral("/linked.xml");
        QVERIFY(QFile::link(collectionPath(), managerPath));
        path = collectionPath();
        break;
    case Target::Backup:
    case Target::ToolbarCache:
    case Target::OutsideCopy:
    case Target::UnreadableCopy:
    case Target::ReplacedCopy: {
        const char *suffix = target == Target::Backup ? ".bak"
            : target == Target::ToolbarCache          ? ".tbcache"
            : target == Target::OutsideCopy           ? ".outside-20261224-101500"
            : target == Target::ReplacedCopy          ? ".replaced-20261224-101500"
                                                      : ".unreadable-20261224-101500-2";
        // The suffix follows the full name, as in bookmarks.xml.bak. The unreadable copy's has a
        // number after its time, so that form must be recognised too.
        path = collectionPath() + QLatin1String(suffix);
        QVERIFY(OvTest::writeFile(path, kOld));
        break;
    }
    case Target::LinkToBackup:
        QVERIFY(OvTest::writeFile(collectionPath() + QStringLiteral(".bak"), kOld));
        QVERIFY(QFile::link(QStringLiteral("bookmarks.xml.bak"), path));
        break;
    case Target::BackupThroughLinkedFolder: {
        const QString linkedFolder = m_dir->path() + QStringLiteral("/alias");
        QVERIFY(QFile::link(folder(), linkedFolder));
        // No backup exists yet, so there is no file to compare with: the refusal has to come from
        // alias leading to the collection's folder and from the name.
        path = linkedFolder + QStringLiteral("/bookmarks.xml.bak");
        break;
    }
    case Target::Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    case Target::Fifo:
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        break;
    case Target::Device:
        // Skips this row only; the others still run.
        if (!runningAsRoot())
            QSKIP("making a device node needs root");
        QCOMPARE(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        break;
    }
    // Taken before the manager opens, so the comparison also covers files that opening it might
    // add.
    const QStringList namesBefore = names();
    const mode_t kindBefore = kindOf(path);
    const QByteArray before = kindBefore == S_IFREG || kindBefore == S_IFLNK ? readFile(path) : QByteArray();

    OvBookmarkManager manager(managerPath);
    QString error;
    const bool written
        = OvBookmarkExporter::writeFile(manager, manager.root(), path, OvBookmarkExporter::NetscapeHtml, &error);
    const QByteArray html = OvBookmarkExporter::toData(manager.root(), OvBookmarkExporter::NetscapeHtml);
    if (reason.isEmpty()) {
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(readFile(path), html);
        // 0 means that the case expects no particular mode. A file set to 0640 must still have
        // 0640 after the export.
        if (mode)
            QCOMPARE(modeOf(path), mode);
    } else {
        QVERIFY(!written);
        // The message names the path as it was passed in, so the row with the other spelling
        // expects its dots unresolved.
        QCOMPARE(error, QStringLiteral("Cannot write %1: %2").arg(path, reason));
        QCOMPARE(kindOf(path), kindBefore);
        // A pipe is never opened: a read would wait for a writer.
        if (kindBefore == S_IFREG || kindBefore == S_IFLNK)
            QCOMPARE(readFile(path), before);
        QCOMPARE(names(), namesBefore);
    }
    // Whatever was asked, the collection is what it was and still loads.
    QCOMPARE(readFile(collectionPath()), kCollection);
    // A second manager has to read the file from disk, so the title cannot come from the first
    // one's memory.
    OvBookmarkManager reloaded(collectionPath());
    QCOMPARE(reloaded.root().first().fullText(), QStringLiteral("A"));
}

void tst_OvBookmarkExporterFiles::failures_data()
{
    QTest::addColumn<Faults::Call>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("bytesAllowed");

    // 100 bytes get through before the error, so part of the export has been written by then; the
    // next row fails with none.
    QTest::newRow("disk full mid-write") << Faults::Call::Write << ENOSPC << qint64(100);
    QTest::newRow("disk full at the first byte") << Faults::Call::Write << ENOSPC << qint64(0);
    QTest::newRow("I/O error while writing") << Faults::Call::Write << EIO << qint64(0);
    QTest::newRow("sync fails") << Faults::Call::Sync << EIO << qint64(0);
    QTest::newRow("rename on a read-only file system") << Faults::Call::Rename << EROFS << qint64(0);
    QTest::newRow("folder sync fails") << Faults::Call::SyncFolder << EIO << qint64(0);
}

void tst_OvBookmarkExporterFiles::failures()
{
    QFETCH(Faults::Call, call);
    QFETCH(int, error);
    QFETCH(qint64, bytesAllowed);

    const QString path = folder() + QStringLiteral("/export.html");
    QVERIFY(OvTest::writeFile(path, kOld));
    OvBookmarkManager manager(collectionPath());
    // Taken with the manager already open, so a difference later can only come from the export.
    const QStringList namesBefore = names();

    // Armed as late as possible and disarmed right after the export, so that the setup and the
    // checks run on working calls.
    Faults::arm(folder(), call, error, bytesAllowed);
    QString reason;
    const bool written
        = OvBookmarkExporter::writeFile(manager, manager.root(), path, OvBookmarkExporter::ChromiumJson, &reason);
    Faults::disarm();
    // Shows that the fault was really hit; otherwise a refusal for some other reason could go
    // unnoticed.
    QVERIFY(Faults::failures() > 0);
    QVERIFY(!written);
    QCOMPARE(reason, QStringLiteral("Cannot write %1: %2").arg(path, systemReason(error)));
    // Only a failing sync of the folder comes after the rename.
    if (call != Faults::Call::SyncFolder)
        QCOMPARE(readFile(path), kOld);
    // No temporary file may stay behind. This holds after a failed folder sync too, since
    // export.html existed before and the rename adds no name.
    QCOMPARE(names(), namesBefore);
    QCOMPARE(readFile(collectionPath()), kCollection);
}

QTEST_GUILESS_MAIN(tst_OvBookmarkExporterFiles)
#include "tst_ovbookmarkexporterfiles.moc"
