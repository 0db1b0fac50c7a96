// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvAuthorized>

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Checks OvAuthorized::authorizeAction() against real "ovglobals" files, one in the user's config
// directory and one in a temporary system directory. initTestCase() has to redirect both locations
// before a test writes or deletes anything there. Each data row gives the bytes of the two files
// and the expected answer, and cleanup() removes the files after each row so that no restriction
// carries over. followsChanges() instead edits the user's file between calls within one test.
class tst_OvAuthorized : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void authorizeAction_data();
    void authorizeAction();
    void followsChanges();

private:
    // Worked out on each call, because the location changes once initTestCase() turns on test
    // mode; a path stored at construction would point at the real user's file.
    QString userFile() const
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("ovglobals"));
    }
    QTemporaryDir m_systemDir;
};

void tst_OvAuthorized::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_systemDir.isValid());
    // Replaces the system-wide config directories with the temporary one, so restrictions set on
    // the host cannot affect the results.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_systemDir.path()));
}

void tst_OvAuthorized::cleanup()
{
    // The results are ignored because a row may have written one file or none, and removing a
    // missing file just returns false.
    QFile::remove(userFile());
    QFile::remove(m_systemDir.filePath(QStringLiteral("ovglobals")));
}

void tst_OvAuthorized::authorizeAction_data()
{
    QTest::addColumn<QByteArray>("user"); // the user's "ovglobals"; null: none
    QTest::addColumn<QByteArray>("system"); // the system-wide one
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("expected");

    const QString bookmarks = QStringLiteral("bookmarks");
    QTest::newRow("no restrictions file") << QByteArray() << QByteArray() << bookmarks << true;
    QTest::newRow("forbidden") << QByteArray("[Action Restrictions]\nbookmarks=false\n") << QByteArray() << bookmarks
                               << false;
    QTest::newRow("forbidden as 0") << QByteArray("[Action Restrictions]\nbookmarks=0\n") << QByteArray() << bookmarks
                                    << false;
    QTest::newRow("allowed explicitly") << QByteArray("[Action Restrictions]\nbookmarks=true\n") << QByteArray()
                                        << bookmarks << true;
    QTest::newRow("another action forbidden")
        << QByteArray("[Action Restrictions]\nhistory=false\n") << QByteArray() << bookmarks << true;
    QTest::newRow("key in another group")
        << QByteArray("[General]\nbookmarks=false\n") << QByteArray() << bookmarks << true;
    QTest::newRow("names are case-sensitive")
        << QByteArray("[Action Restrictions]\nBookmarks=false\n") << QByteArray() << bookmarks << true;
    // "never" does not read as a boolean, so the action stays allowed, as if there were no entry.
    QTest::newRow("unreadable value allows")
        << QByteArray("[Action Restrictions]\nbookmarks=never\n") << QByteArray() << bookmarks << true;
    QTest::newRow("system-wide restriction")
        << QByteArray() << QByteArray("[Action Restrictions]\nbookmarks=false\n") << bookmarks << false;
    // The user's true beats the system's false, so a system-wide restriction can be lifted in the
    // user's own file.
    QTest::newRow("user overrides system")
        << QByteArray("[Action Restrictions]\nbookmarks=true\n")
        << QByteArray("[Action Restrictions]\nbookmarks=false\n") << bookmarks << true;
    QTest::newRow("the file's other entries stay apart")
        << QByteArray("[Action Restrictions]\nbookmarks=false\nprint=true\n") << QByteArray() << QStringLiteral("print")
        << true;
}

void tst_OvAuthorized::authorizeAction()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, system);
    QFETCH(QString, action);
    QFETCH(bool, expected);

    if (!user.isNull())
        QVERIFY(OvTest::writeFile(userFile(), user));
    if (!system.isNull())
        QVERIFY(OvTest::writeFile(m_systemDir.filePath(QStringLiteral("ovglobals")), system));
    QCOMPARE(OvAuthorized::authorizeAction(action), expected);
}

// Each check reads the file again, so a menu built later sees a new restriction.
void tst_OvAuthorized::followsChanges()
{
    const QString bookmarks = QStringLiteral("bookmarks");
    QVERIFY(OvAuthorized::authorizeAction(bookmarks));
    QVERIFY(OvTest::writeFile(userFile(), "[Action Restrictions]\nbookmarks=false\n"));
    // Fails if the first answer was cached.
    QVERIFY(!OvAuthorized::authorizeAction(bookmarks));
    QVERIFY(QFile::remove(userFile()));
    QVERIFY(OvAuthorized::authorizeAction(bookmarks));
}

QTEST_GUILESS_MAIN(tst_OvAuthorized)

#include "tst_ovauthorized.moc"
