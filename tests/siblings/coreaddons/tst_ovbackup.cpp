// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBackup>

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace
{
// A file that cannot be opened gives a marker text instead of an empty array; otherwise a missing
// backup would pass for the backup of an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Writes the numbers 0 to 49999, one to a line, which makes 288890 bytes. No two lines are alike,
// so a block that is lost, repeated or out of place changes the comparison.
QByteArray bigContent()
{
    QByteArray content;
    for (int i = 0; i < 50000; ++i)
        content += QByteArray::number(i) + '\n';
    return content; // several read buffers long
}
} // namespace

// Checks two ways of backing up a file. simpleBackupFile() is run through copies(), where it must
// succeed, and failures(), where it must refuse and leave everything as it was.
// backupBeforeReplacing() is followed by the rename it prepares for, to show that the backup keeps
// the old contents. Each data row works in a temporary directory of its own, so rows do not affect
// each other.
class tst_OvBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void copies_data();
    void copies();
    void failures_data();
    void failures();
    void beforeReplacing_data();
    void beforeReplacing();
};

void tst_OvBackup::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvBackup::copies_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("backupDir"); // relative to the scratch directory; empty: next to the file
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expectedName"); // relative to the scratch directory
    QTest::addColumn<QByteArray>("oldBackup"); // an earlier backup to replace, if not null

    // Both the Owner and the User flags are set because QFile::permissions() reports both when the
    // current user owns the file, and the tests compare the whole value. On Unix this is mode
    // 0600, and sharedFile is 0644.
    const int privateFile = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const int sharedFile = privateFile | int(QFile::ReadGroup | QFile::ReadOther);
    QTest::newRow("next to the file") << QByteArray("<xbel/>\n") << sharedFile << QString() << QStringLiteral(".bak")
                                      << QStringLiteral("bookmarks.xml.bak") << QByteArray();
    QTest::newRow("private file stays private")
        << QByteArray("secret") << privateFile << QString() << QStringLiteral(".bak")
        << QStringLiteral("bookmarks.xml.bak") << QByteArray();
    QTest::newRow("default extension") << QByteArray("x") << sharedFile << QString() << QStringLiteral("~")
                                       << QStringLiteral("bookmarks.xml~") << QByteArray();
    QTest::newRow("into a backup directory")
        << QByteArray("content") << sharedFile << QStringLiteral("backups") << QStringLiteral(".bak")
        << QStringLiteral("backups/bookmarks.xml.bak") << QByteArray();
    // Two levels are missing here, so making only the last directory would not be enough.
    QTest::newRow("backup directory made when missing")
        << QByteArray("content") << sharedFile << QStringLiteral("new/deeper") << QStringLiteral(".bak")
        << QStringLiteral("new/deeper/bookmarks.xml.bak") << QByteArray();
    // An empty extension is fine as long as the directory differs; failures_data() has the case
    // where it does not.
    QTest::newRow("same name in a backup directory, no extension")
        << QByteArray("content") << sharedFile << QStringLiteral("backups") << QString()
        << QStringLiteral("backups/bookmarks.xml") << QByteArray();
    QTest::newRow("empty file") << QByteArray("") << sharedFile << QString() << QStringLiteral(".bak")
                                << QStringLiteral("bookmarks.xml.bak") << QByteArray();
    QTest::newRow("large file") << bigContent() << sharedFile << QString() << QStringLiteral(".bak")
                                << QStringLiteral("bookmarks.xml.bak") << QByteArray();
    // The earlier backup has 28 bytes and the new content 3, so writing over it without cutting it
    // short would leave a tail. It is also readable by everyone while the source is private, so
    // keeping the old file's permissions would show as well.
    QTest::newRow("earlier backup replaced")
        << QByteArray("new") << privateFile << QString() << QStringLiteral(".bak")
        << QStringLiteral("bookmarks.xml.bak") << QByteArray("a much longer earlier backup");
}

void tst_OvBackup::copies()
{
    QFETCH(QByteArray, content);
    QFETCH(int, permissions);
    QFETCH(QString, backupDir);
    QFETCH(QString, extension);
    QFETCH(QString, expectedName);
    QFETCH(QByteArray, oldBackup);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(OvTest::writeFile(source, content));
    QVERIFY(QFile::setPermissions(source, QFile::Permissions(permissions)));
    const QString expected = dir.filePath(expectedName);
    // Tests for null, not for empty: the rows without an earlier backup pass a null QByteArray().
    if (!oldBackup.isNull()) {
        QVERIFY(OvTest::writeFile(expected, oldBackup));
        QVERIFY(QFile::setPermissions(expected,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                          | QFile::ReadGroup | QFile::ReadOther));
    }

    // An empty name must stay empty, because dir.filePath() would turn it into the scratch
    // directory itself and the case with no backup directory would go untested.
    const QString backupPath = backupDir.isEmpty() ? QString() : dir.filePath(backupDir);
    QVERIFY(OvBackup::simpleBackupFile(source, backupPath, extension));

    QCOMPARE(readFile(expected), content);
    QCOMPARE(int(QFile::permissions(expected)), permissions);
    QCOMPARE(readFile(source), content); // the original is untouched
    // Nothing else was left behind, such as a temporary file.
    const QDir target = QFileInfo(expected).dir();
    // Builds the full listing expected beside the backup. Next to the file that is bookmarks.xml
    // and bookmarks.xml.bak; in a separate directory it is the backup alone.
    QStringList expectedEntries{QFileInfo(expected).fileName()};
    if (target == QDir(dir.path()) && expected != source)
        expectedEntries.append(QStringLiteral("bookmarks.xml"));
    // With a separate backup directory, the source must be the only file at the top. The backup
    // directory itself is not counted, since QDir::Files leaves directories out.
    if (!backupDir.isEmpty())
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bookmarks.xml")});
    expectedEntries.sort();
    // Hidden entries are included so that a leftover temporary file with a leading dot is found
    // too.
    QCOMPARE(target.entryList(QDir::Files | QDir::Hidden), expectedEntries);
}

void tst_OvBackup::failures_data()
{
    QTest::addColumn<QString>("fileName"); // relative to the scratch directory
    QTest::addColumn<QString>("backupDir");
    QTest::addColumn<QString>("extension");

    QTest::newRow("no such file") << QStringLiteral("missing.xml") << QString() << QStringLiteral(".bak");
    QTest::newRow("empty name") << QString() << QString() << QStringLiteral(".bak");
    QTest::newRow("a directory") << QStringLiteral("folder") << QString() << QStringLiteral(".bak");
    // With neither a directory nor an extension the backup would have the path of the source, and
    // copying a file onto itself could destroy it.
    QTest::newRow("onto itself") << QStringLiteral("bookmarks.xml") << QString() << QString();
    // The target becomes "./bookmarks.xml" below the scratch directory: another spelling of the
    // same file, which a plain comparison of the two paths would miss.
    QTest::newRow("onto itself through the backup directory")
        << QStringLiteral("bookmarks.xml") << QStringLiteral(".") << QString();
    QTest::newRow("backup directory is a file")
        << QStringLiteral("bookmarks.xml") << QStringLiteral("blocker") << QStringLiteral(".bak");
    // Here the directory cannot even be created, because its parent is a regular file.
    QTest::newRow("backup directory below a file")
        << QStringLiteral("bookmarks.xml") << QStringLiteral("blocker/sub") << QStringLiteral(".bak");
}

void tst_OvBackup::failures()
{
    QFETCH(QString, fileName);
    QFETCH(QString, backupDir);
    QFETCH(QString, extension);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(OvTest::writeFile(dir.filePath(QStringLiteral("bookmarks.xml")), "original"));
    QVERIFY(OvTest::writeFile(dir.filePath(QStringLiteral("blocker")), "in the way"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Taken before the call and compared afterwards. It covers directories and hidden entries, so
    // a half-made backup directory shows as well as a stray file.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // As with the backup path, an empty name is passed on as it is; filePath() would make it the
    // scratch directory, which is a different failure.
    const QString path = fileName.isEmpty() ? QString() : dir.filePath(fileName);
    const QString backupPath = backupDir.isEmpty() ? QString() : dir.filePath(backupDir);
    QVERIFY(!OvBackup::simpleBackupFile(path, backupPath, extension));

    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The listing compares names only, so the contents of the two files are checked separately.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("bookmarks.xml"))), QByteArray("original"));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("blocker"))), QByteArray("in the way"));
}

void tst_OvBackup::beforeReplacing_data()
{
    QTest::addColumn<QString>("backupDir"); // empty: next to the file; absolute: as it is
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QByteArray>("oldBackup");

    const int privateFile = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const int sharedFile = privateFile | int(QFile::ReadGroup | QFile::ReadOther);
    QTest::newRow("next to the file") << QString() << sharedFile << QByteArray();
    QTest::newRow("private file stays private") << QString() << privateFile << QByteArray();
    QTest::newRow("earlier backup replaced") << QString() << sharedFile << QByteArray("an earlier backup");
    QTest::newRow("into a backup directory") << QStringLiteral("backups") << sharedFile << QByteArray();
    // No hard link across file systems: the backup is copied instead.
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir())
        QTest::newRow("backup directory on another file system")
            << QStringLiteral("/dev/shm") << sharedFile << QByteArray();
}

// Makes the backup, then replaces the original as a caller would, and checks the backup both
// before and after that step.
void tst_OvBackup::beforeReplacing()
{
    QFETCH(QString, backupDir);
    QFETCH(int, permissions);
    QFETCH(QByteArray, oldBackup);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("bookmarks.xml"));
    const QByteArray content = bigContent();
    QVERIFY(OvTest::writeFile(source, content));
    QVERIFY(QFile::setPermissions(source, QFile::Permissions(permissions)));
    QString backupPath;
    if (!backupDir.isEmpty())
        backupPath = QDir::isAbsolutePath(backupDir) ? backupDir : dir.filePath(backupDir);
    // Declared at this level so that the extra directory lives until the checks are done and is
    // removed when the test ends, even after a failed check.
    std::unique_ptr<QTemporaryDir> otherDir;
    if (QDir::isAbsolutePath(backupDir)) {
        // An absolute row names a place shared with other programs, so the backup goes into a new
        // directory there, with the X characters replaced to make its name unique.
        otherDir = std::make_unique<QTemporaryDir>(QDir(backupDir).filePath(QStringLiteral("ovbackup-XXXXXX")));
        QVERIFY(otherDir->isValid());
        backupPath = otherDir->path();
    }
    const QString expected = (backupPath.isEmpty() ? dir.path() : backupPath) + QStringLiteral("/bookmarks.xml.bak");
    if (!oldBackup.isNull())
        QVERIFY(OvTest::writeFile(expected, oldBackup));

    QVERIFY(OvBackup::backupBeforeReplacing(source, backupPath, QStringLiteral(".bak")));
    QCOMPARE(readFile(expected), content);
    // Compared before the rename, while the backup still has to match the original in both
    // contents and permissions.
    QCOMPARE(int(QFile::permissions(expected)), permissions);

    // The caller then renames a new file over the original: the backup keeps
    // the old contents.
    const QString replacement = dir.filePath(QStringLiteral("new"));
    QVERIFY(OvTest::writeFile(replacement, "new contents"));
    // The plain rename() replaces an existing target, which QFile::rename() refuses to do. It only
    // points the name at another file, so a backup that is a hard link to the old file keeps its
    // data; writing into the original in place would change both.
    QVERIFY(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(source).constData()) == 0);
    QCOMPARE(readFile(source), QByteArray("new contents"));
    QCOMPARE(readFile(expected), content);
    // Matches names that go on after the backup's own, such as bookmarks.xml.bak.tmp, and not the
    // backup itself, as the pattern needs a further dot. The directory may hold other files, so
    // only these are looked at.
    const QStringList leftovers
        = QFileInfo(expected).dir().entryList({QStringLiteral("bookmarks.xml.bak.*")}, QDir::Files);
    QCOMPARE(leftovers, QStringList());
}

QTEST_GUILESS_MAIN(tst_OvBackup)

#include "tst_ovbackup.moc"
