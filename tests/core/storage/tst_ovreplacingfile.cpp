// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Replacing a file complete or not at all: the kinds of target, the bits and
// owner the new file keeps, links, and every failing step, after which the
// target is byte for byte as it was and nothing is left beside it. The tests
// also run as root; there the fault injection says what the system says to
// everyone else.

#include "faultinjection.h"
#include "ovreplacingfile_p.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Faults = OvTest::Faults;

namespace
{
// Not empty, so that readFile(), which gives an empty array for a file it can't open, can't pass
// for an untouched target.
const QByteArray kOld = QByteArrayLiteral("the old text\n");

// Larger than one write of a filling disk lets through.
QByteArray newText()
{
    // Comes to 102890 bytes: 4000 lines of 22 fixed characters plus 14890 digits. That is well
    // above the 20000 and 8192 bytes the failing writes let through. The text is the same on each
    // call, so tests may call this again to compare.
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text += "line " + QByteArray::number(i) + " of the new text\n";
    return text;
}

// A missing or unreadable file and an empty one give the same result, so compare the result only
// with text that isn't empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Expected reasons are built at run time because the wording of strerror() depends on the C
// library and the locale.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Follows links, so for a link this is the file it leads to. On failure the result is all zero,
// and a comparison with a nonzero mode or owner then fails instead of reading stray memory.
struct stat statOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        std::memset(&info, 0, sizeof info);
    return info;
}

// Looks at the link itself, not at what it leads to, so a link that a rename has overwritten shows
// up as S_IFREG instead of S_IFLNK. When nothing is there the result is 0, which matches no file
// type.
mode_t kindOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// What stands at the target path before the replacement; targetKinds() builds it.
enum class Target {
    Missing,
    Regular,
    Empty,
    Link, // to a regular file in another folder
    RelativeLink,
    LinkToMissing,
    LinkChain,
    LinkLoop,
    Folder,
    Fifo,
    Device,
    LinkToFifo,
    MissingFolder,
};

// The flags build on each other: committed implies written, and written implies opened. A test can
// tell from them how far a replacement got.
struct Step {
    bool opened = false;
    bool written = false;
    bool committed = false;
};

// The steps of one replacement, as far as they go, with the failure of the
// last one.
Step replace(const QString &path, const QByteArray &text, QString *reason, QFileDevice::FileError *error)
{
    // The && chain stops at the first failing step, so no later call can change the error before
    // it is read. The file object is destroyed on return, which cancels what was not committed;
    // callers that then look for leftovers see the folder after that clean-up.
    Step step;
    OvReplacingFile file(path);
    step.opened = file.open();
    step.written = step.opened && file.write(text);
    step.committed = step.written && file.commit();
    *reason = file.errorString();
    *error = file.error();
    return step;
}
} // namespace

// Each data row runs between its own init() and cleanup(), so it starts with an empty folder and
// no armed fault. A slot ending in _data supplies the rows for the slot of the same name without
// the ending.
class tst_OvReplacingFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void targetKinds_data();
    void targetKinds();
    void keepsPermissionBits_data();
    void keepsPermissionBits();
    void newFileFollowsUmask_data();
    void newFileFollowsUmask();
    void keepsOwnerAndGroup();
    void failures_data();
    void failures();
    void failingFolderSync();
    void withoutUnnamedFiles();
    void unwritableTarget();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void failedWriteIsNeverCommitted();
    void targetTurnsIntoPipe();
    void killedWhileWriting();

private:
    // A subfolder, so that link targets can lie outside it but still in the same temporary folder.
    // Reads m_dir, so it may be called only between init() and cleanup().
    QString folder() const { return m_dir->path() + QStringLiteral("/files"); }
    QString filePath() const { return folder() + QStringLiteral("/target.txt"); }
    // Names in @p dir other than @p expected.
    static QStringList extraNames(const QString &dir, const QStringList &expected);

    // A pointer, as a new folder is made for each test run and the old one is deleted with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_OvReplacingFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(folder()));
}

void tst_OvReplacingFile::cleanup()
{
    // A failed QVERIFY or QCOMPARE returns from the test at once, possibly with a fault still
    // armed. Disarming here keeps it from reaching the next test.
    Faults::disarm();
    m_dir.reset();
}

QStringList tst_OvReplacingFile::extraNames(const QString &dir, const QStringList &expected)
{
    // Hidden shows names with a leading dot, System shows pipes, devices and broken links; without
    // these flags such leftovers would go unnoticed.
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : expected)
        names.removeAll(name);
    // Expected names that are absent are not reported. With "target.txt" expected, a folder
    // holding "target.txt" and "target.txt.aBcdef" gives just the second, and an empty folder
    // gives an empty list. Whether the target is still there has to be checked separately.
    return names;
}

void tst_OvReplacingFile::targetKinds_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("replaced");
    // Compared only in rows that are refused; the others leave it empty.
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << Target::Missing << true << QString();
    QTest::newRow("regular") << Target::Regular << true << QString();
    QTest::newRow("empty") << Target::Empty << true << QString();
    QTest::newRow("link into another folder") << Target::Link << true << QString();
    QTest::newRow("relative link") << Target::RelativeLink << true << QString();
    QTest::newRow("link to a missing file") << Target::LinkToMissing << true << QString();
    QTest::newRow("chain of links") << Target::LinkChain << true << QString();
    QTest::newRow("loop of links") << Target::LinkLoop << false << systemReason(ELOOP);
    QTest::newRow("folder") << Target::Folder << false << QStringLiteral("it is a folder, not a file");
    QTest::newRow("named pipe") << Target::Fifo << false << QStringLiteral("it is a named pipe, not a file");
    QTest::newRow("device") << Target::Device << false << QStringLiteral("it is a device, not a file");
    QTest::newRow("link to a named pipe")
        << Target::LinkToFifo << false << QStringLiteral("it is a named pipe, not a file");
    QTest::newRow("missing folder") << Target::MissingFolder << false << systemReason(ENOENT);
}

void tst_OvReplacingFile::targetKinds()
{
    QFETCH(Target, target);
    QFETCH(bool, replaced);
    QFETCH(QString, reason);

    const QString other = m_dir->path() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(other));
    const QString real = other + QStringLiteral("/real.txt");
    QString path = filePath();
    // Where the text is expected, and what must stay a link.
    QString textAt = path;
    // These are checked after the commit: a rename onto the path as given, instead of onto the
    // file it leads to, would turn the link into a regular file.
    QStringList links;
    const QByteArray name = QFile::encodeName(path);
    switch (target) {
    case Target::Missing:
        break;
    case Target::Regular:
        QVERIFY(OvTest::writeFile(path, kOld));
        break;
    case Target::Empty:
        QVERIFY(OvTest::writeFile(path, QByteArray()));
        break;
    case Target::Link:
    case Target::RelativeLink:
        QVERIFY(OvTest::writeFile(real, kOld));
        QVERIFY(QFile::link(target == Target::Link ? real : QStringLiteral("../elsewhere/real.txt"), path));
        textAt = real;
        links = {path};
        break;
    case Target::LinkToMissing:
        QVERIFY(QFile::link(real, path));
        textAt = real;
        links = {path};
        break;
    // target.txt leads to middle.txt and that to real.txt. The text must arrive at the end of the
    // chain; stopping after one link would overwrite middle.txt.
    case Target::LinkChain: {
        const QString middle = folder() + QStringLiteral("/middle.txt");
        QVERIFY(OvTest::writeFile(real, kOld));
        QVERIFY(QFile::link(real, middle));
        QVERIFY(QFile::link(middle, path));
        textAt = real;
        links = {path, middle};
        break;
    }
    case Target::LinkLoop:
        // The link names itself, so following it has no end and the system reports ELOOP.
        QCOMPARE(::symlink("target.txt", name.constData()), 0);
        break;
    case Target::Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    case Target::Fifo:
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        break;
    case Target::Device:
        if (!runningAsRoot())
            QSKIP("making a device node needs root");
        QCOMPARE(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        break;
    case Target::LinkToFifo:
        QCOMPARE(::mkfifo(QFile::encodeName(real).constData(), 0600), 0);
        QVERIFY(QFile::link(real, path));
        break;
    case Target::MissingFolder:
        // Two levels are missing, so nothing can be created there. The listings below still read
        // folder(), which exists, and kindBefore becomes 0.
        path = folder() + QStringLiteral("/not/there.txt");
        break;
    }
    // Taken after the set-up, so real.txt, middle.txt and the links count as expected, and only
    // what the replacement itself adds stands out.
    const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const QStringList beforeOther = QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const mode_t kindBefore = kindOf(path);

    const QByteArray text = newText();
    QString why;
    QFileDevice::FileError error = QFileDevice::NoError;
    const Step step = replace(path, text, &why, &error);
    QCOMPARE(step.committed, replaced);
    if (replaced) {
        QCOMPARE(error, QFileDevice::NoError);
        QCOMPARE(readFile(textAt), text);
        for (const QString &link : links)
            QCOMPARE(kindOf(link), mode_t(S_IFLNK));
    } else {
        // The refusal has to come from open(), before the caller has written anything, and not as
        // late as commit().
        QVERIFY(!step.opened);
        QCOMPARE(error, QFileDevice::OpenError);
        QCOMPARE(why, reason);
        QCOMPARE(kindOf(path), kindBefore);
    }
    // Nothing beside the target, in its folder or in the link's.
    QStringList expected = before;
    // The new file is the one name that may be added here. Writing through a link to a missing
    // file adds real.txt in the other folder instead.
    if (target == Target::Missing)
        expected << QStringLiteral("target.txt");
    QCOMPARE(extraNames(folder(), expected), QStringList());
    QStringList expectedOther = beforeOther;
    if (target == Target::LinkToMissing)
        expectedOther << QStringLiteral("real.txt");
    QCOMPARE(extraNames(other, expectedOther), QStringList());
}

void tst_OvReplacingFile::keepsPermissionBits_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("0600") << 0600 << false;
    QTest::newRow("0640") << 0640 << false;
    QTest::newRow("0604") << 0604 << false;
    QTest::newRow("0755") << 0755 << false;
    // Under a umask of 022, merely creating a file with mode 0660 would give 0640, so this row
    // passes only if the bits are also set in a way the umask doesn't reduce.
    QTest::newRow("0660 through a link") << 0660 << true;
    // Only root may replace a file it may not write; the bits stay.
    if (runningAsRoot())
        QTest::newRow("0444 as root") << 0444 << false;
}

void tst_OvReplacingFile::keepsPermissionBits()
{
    QFETCH(int, mode);
    QFETCH(bool, throughLink);

    const QString real = throughLink ? folder() + QStringLiteral("/real.txt") : filePath();
    QVERIFY(OvTest::writeFile(real, kOld));
    // chmod() ignores the umask, so the old file has exactly the bits of the row whatever the
    // umask of the test run is.
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
    if (throughLink)
        QVERIFY(QFile::link(real, filePath()));

    OvReplacingFile file(filePath());
    QVERIFY2(file.open(), qPrintable(file.errorString()));
    QCOMPARE(int(file.permissions()), mode);
    // Already before the first byte: a private file is never readable by others.
    struct stat opened;
    // Asks through the descriptor, because an unnamed temporary has no path to ask about. The mask
    // 07777 includes the set-id and sticky bits, so one that crept in would show.
    QCOMPARE(::fstat(file.handle(), &opened), 0);
    QCOMPARE(int(opened.st_mode & 07777), mode);
    QVERIFY(file.write(newText()));
    QVERIFY2(file.commit(), qPrintable(file.errorString()));
    // By now another file stands under this name, so its bits are those the replacement gave it,
    // not those set above.
    QCOMPARE(int(statOf(real).st_mode & 07777), mode);
    QCOMPARE(readFile(real), newText());
}

void tst_OvReplacingFile::newFileFollowsUmask_data()
{
    QTest::addColumn<int>("umask");

    QTest::newRow("022") << 022;
    QTest::newRow("077") << 077;
    QTest::newRow("002") << 002;
}

void tst_OvReplacingFile::newFileFollowsUmask()
{
    QFETCH(int, umask);

    // The umask belongs to the whole process. It is put back before the first check, since a
    // failing check returns and would leave the changed mask to later tests. Write and commit thus
    // run under the previous mask, so the mode must come from the one in force during open(). The
    // local variable hides the function, hence the leading colons.
    const mode_t previous = ::umask(mode_t(umask));
    OvReplacingFile file(filePath());
    const bool opened = file.open();
    ::umask(previous);
    QVERIFY2(opened, qPrintable(file.errorString()));
    QVERIFY(!file.targetExisted());
    QVERIFY(file.write(kOld));
    QVERIFY(file.commit());
    // 0666 & ~022 is 0644, 0666 & ~077 is 0600 and 0666 & ~002 is 0664.
    QCOMPARE(int(statOf(filePath()).st_mode & 0777), 0666 & ~umask);
    QCOMPARE(int(file.permissions()), 0666 & ~umask);
}

void tst_OvReplacingFile::keepsOwnerAndGroup()
{
    if (!runningAsRoot())
        QSKIP("giving a file to another user needs root");
    const QByteArray name = QFile::encodeName(filePath());
    QVERIFY(OvTest::writeFile(filePath(), kOld));
    // Nobody's file of group nogroup, 0640: saved by root, it stays theirs.
    QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(name.constData(), 0640), 0);

    OvReplacingFile file(filePath());
    QVERIFY2(file.open(), qPrintable(file.errorString()));
    QVERIFY(file.write(newText()));
    QVERIFY2(file.commit(), qPrintable(file.errorString()));
    // A file newly created by root would have user 0, and so would the zeroed result of a failed
    // stat; neither can pass for 65534.
    const struct stat after = statOf(filePath());
    QCOMPARE(after.st_uid, uid_t(65534));
    QCOMPARE(after.st_gid, gid_t(65534));
    QCOMPARE(int(after.st_mode & 07777), 0640);
    QCOMPARE(readFile(filePath()), newText());
}

void tst_OvReplacingFile::failures_data()
{
    QTest::addColumn<Faults::Call>("call");
    QTest::addColumn<int>("error");
    // How much of the 102890 bytes gets through before writes fail; rows that fail another call
    // pass 0.
    QTest::addColumn<qint64>("bytesAllowed");
    QTest::addColumn<QFileDevice::FileError>("code");

    // The code depends on the step as well as on the error: ENOSPC is an OpenError while creating
    // the file but a ResourceError while writing, where EIO is a WriteError.
    QTest::newRow("no new file on a full disk")
        << Faults::Call::Create << ENOSPC << qint64(0) << QFileDevice::OpenError;
    QTest::newRow("disk full mid-write") << Faults::Call::Write << ENOSPC << qint64(20000)
                                         << QFileDevice::ResourceError;
    QTest::newRow("disk full at the first byte")
        << Faults::Call::Write << ENOSPC << qint64(0) << QFileDevice::ResourceError;
    QTest::newRow("I/O error mid-write") << Faults::Call::Write << EIO << qint64(8192) << QFileDevice::WriteError;
    QTest::newRow("sync fails") << Faults::Call::Sync << EIO << qint64(0) << QFileDevice::WriteError;
    QTest::newRow("link on a read-only file system")
        << Faults::Call::Rename << EROFS << qint64(0) << QFileDevice::RenameError;
    // At this point the new file already has a name beside the target, so the failing commit has a
    // name to remove as well.
    QTest::newRow("rename fails after the link")
        << Faults::Call::Replace << EIO << qint64(0) << QFileDevice::RenameError;
}

void tst_OvReplacingFile::failures()
{
    QFETCH(Faults::Call, call);
    QFETCH(int, error);
    QFETCH(qint64, bytesAllowed);
    QFETCH(QFileDevice::FileError, code);

    QVERIFY(OvTest::writeFile(filePath(), kOld));
    // Armed only after the old file is written, so the set-up can't run into the fault.
    Faults::arm(folder(), call, error, bytesAllowed);
    QString reason;
    QFileDevice::FileError got = QFileDevice::NoError;
    const Step step = replace(filePath(), newText(), &reason, &got);
    Faults::disarm();
    // Shows that the injected fault was really hit. Without this check, a row whose call is no
    // longer made could fail for some other reason unnoticed.
    QVERIFY(Faults::failures() > 0);
    QVERIFY(!step.committed);
    QCOMPARE(got, code);
    QCOMPARE(reason, systemReason(error));
    QCOMPARE(readFile(filePath()), kOld);
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
}

// The rename is done: the new text is in place, but the caller hears that a
// power cut could still take it back.
void tst_OvReplacingFile::failingFolderSync()
{
    QVERIFY(OvTest::writeFile(filePath(), kOld));
    OvReplacingFile file(filePath());
    QVERIFY(file.open());
    QVERIFY(file.write(newText()));
    // Armed just before the commit, so open and write run undisturbed and the one failure counted
    // below belongs to commit().
    Faults::arm(folder(), Faults::Call::SyncFolder, EIO);
    QVERIFY(!file.commit());
    Faults::disarm();
    QCOMPARE(Faults::failures(), 1);
    QCOMPARE(file.error(), QFileDevice::WriteError);
    QCOMPARE(file.errorString(), systemReason(EIO));
    QCOMPARE(readFile(filePath()), newText());
    // The file object still exists here, so commit() itself must have left no second name, without
    // help from the destructor.
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
}

// A file system without unnamed files gets a named temporary beside the
// target, which the commit renames and a cancel removes.
void tst_OvReplacingFile::withoutUnnamedFiles()
{
    QVERIFY(OvTest::writeFile(filePath(), kOld));
    QCOMPARE(::chmod(QFile::encodeName(filePath()).constData(), 0640), 0);
    // Stays armed through both blocks below, so the second replacement uses a named temporary too.
    Faults::arm(folder(), Faults::Call::Unnamed, EOPNOTSUPP);
    {
        OvReplacingFile file(filePath());
        QVERIFY2(file.open(), qPrintable(file.errorString()));
        // One refusal is enough: the unnamed file is tried once and then the named one is used.
        QCOMPARE(Faults::failures(), 1);
        const QStringList temporaries = extraNames(folder(), {QStringLiteral("target.txt")});
        QCOMPARE(temporaries.size(), 1);
        // Six letters after the target's name, the first lower case and the second upper case, as
        // in "target.txt.aBcdef".
        QVERIFY2(
            temporaries.first().contains(QRegularExpression(QStringLiteral("^target\\.txt\\.[a-z][A-Z][a-zA-Z]{4}$"))),
            qPrintable(temporaries.first()));
        QVERIFY(file.write(newText()));
        QVERIFY(file.commit());
    }
    QCOMPARE(readFile(filePath()), newText());
    QCOMPARE(int(statOf(filePath()).st_mode & 0777), 0640);
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());

    {
        // Leaves the block without a commit, so the destructor has to remove the named temporary.
        // The text written differs from the current one, so an accidental commit would show.
        OvReplacingFile file(filePath());
        QVERIFY(file.open());
        QVERIFY(file.write(kOld));
    }
    QCOMPARE(readFile(filePath()), newText());
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());

    // Any other refusal of an unnamed file is a failure, not a reason to name one.
    Faults::arm(folder(), Faults::Call::Unnamed, EACCES);
    OvReplacingFile refused(filePath());
    QVERIFY(!refused.open());
    QCOMPARE(refused.errorString(), systemReason(EACCES));
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
}

// A rename would replace a read-only file, as the folder allows it; the
// file's mode says no.
void tst_OvReplacingFile::unwritableTarget()
{
    QVERIFY(OvTest::writeFile(filePath(), kOld));
    QCOMPARE(::chmod(QFile::encodeName(filePath()).constData(), 0444), 0);
    // What the system says to anyone but root.
    Faults::arm(folder(), Faults::Call::Access, EACCES);
    OvReplacingFile file(filePath());
    QVERIFY(!file.open());
    QCOMPARE(file.error(), QFileDevice::OpenError);
    // A fixed sentence is expected here, not the system's text for EACCES.
    QCOMPARE(file.errorString(), QStringLiteral("the file is not writable"));
    QCOMPARE(readFile(filePath()), kOld);
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
}

void tst_OvReplacingFile::cancelLeavesNothing_data()
{
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<bool>("explicitly");

    QTest::newRow("unnamed, cancel()") << true << true;
    QTest::newRow("unnamed, destructor") << true << false;
    QTest::newRow("named, cancel()") << false << true;
    QTest::newRow("named, destructor") << false << false;
}

void tst_OvReplacingFile::cancelLeavesNothing()
{
    QFETCH(bool, unnamed);
    QFETCH(bool, explicitly);

    QVERIFY(OvTest::writeFile(filePath(), kOld));
    // The unnamed rows arm nothing and need a temporary folder on a file system that supports
    // unnamed files. Elsewhere the named fallback would appear in the listing below and fail them.
    if (!unnamed)
        Faults::arm(folder(), Faults::Call::Unnamed, EOPNOTSUPP);
    {
        OvReplacingFile file(filePath());
        QVERIFY(file.open());
        QVERIFY(file.write(newText()));
        // Forces the data out first, so the cancel is tested on a file that is fully written and
        // synced, the last state before a commit.
        QVERIFY(file.sync());
        // While it is written, an unnamed temporary has no name to see.
        if (unnamed)
            QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
        if (explicitly) {
            // The checks that follow run while the object is alive, so cancel() must do the
            // removal itself. The other rows skip this and rely on the end of the block.
            file.cancel();
            QVERIFY(!file.isOpen());
            QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
            // Nothing left to commit.
            QVERIFY(!file.commit());
        }
    }
    QCOMPARE(readFile(filePath()), kOld);
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
}

// A caller that commits after a failed write must not put the cut text in
// place, even when later writes work again.
void tst_OvReplacingFile::failedWriteIsNeverCommitted()
{
    QVERIFY(OvTest::writeFile(filePath(), kOld));
    OvReplacingFile file(filePath());
    QVERIFY(file.open());
    // Lets 100 of the 102890 bytes through, so the temporary holds a cut text when the write
    // fails.
    Faults::arm(folder(), Faults::Call::Write, ENOSPC, 100);
    QVERIFY(!file.write(newText()));
    Faults::disarm();
    // The fault is gone, so this write could succeed; it is refused because the object remembers
    // the earlier failure. The error read below must still be the first one, ENOSPC, and not one
    // set by the refused write or commit.
    QVERIFY(!file.write(kOld));
    QVERIFY(!file.commit());
    QCOMPARE(file.error(), QFileDevice::ResourceError);
    QCOMPARE(file.errorString(), systemReason(ENOSPC));
    QCOMPARE(readFile(filePath()), kOld);
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
}

// Another program put a named pipe where the file was while it was written:
// the commit does not replace the pipe.
void tst_OvReplacingFile::targetTurnsIntoPipe()
{
    QVERIFY(OvTest::writeFile(filePath(), kOld));
    OvReplacingFile file(filePath());
    QVERIFY(file.open());
    QVERIFY(file.write(newText()));
    // The regular file was accepted by open(), so only a second look at the path during commit()
    // can notice the pipe. A plain rename would silently replace it.
    QVERIFY(QFile::remove(filePath()));
    QCOMPARE(::mkfifo(QFile::encodeName(filePath()).constData(), 0600), 0);
    QVERIFY(!file.commit());
    QCOMPARE(file.errorString(), QStringLiteral("it is a named pipe, not a file"));
    QCOMPARE(kindOf(filePath()), mode_t(S_IFIFO));
    // The expected name is now the pipe itself.
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
}

// Killed in the middle of its writes, the process leaves the target as it
// was and no temporary behind.
void tst_OvReplacingFile::killedWhileWriting()
{
    QVERIFY(OvTest::writeFile(filePath(), kOld));
    // Made before the fork, so the child has only to open and write.
    const QByteArray text = newText();
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child uses no QVERIFY: a failing one would return into the test runner and leave two
    // processes running the tests. If open or write fails, _exit(1) ends it without exit handlers
    // or destructors, which could delete the folder the parent still needs.
    if (child == 0) {
        OvReplacingFile file(filePath());
        // Writes 51445 bytes, half the text. SIGKILL can't be caught, so no destructor cleans up;
        // the system itself frees an unnamed file when its last descriptor closes.
        if (file.open() && file.write(text.constData(), text.size() / 2))
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // False if the child reached _exit(1), so a child that failed to open or write can't pass as
    // one killed in time.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGKILL);
    QCOMPARE(readFile(filePath()), kOld);
    QCOMPARE(extraNames(folder(), {QStringLiteral("target.txt")}), QStringList());
}

// Runs the tests with a core application only, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_OvReplacingFile)
#include "tst_ovreplacingfile.moc"
