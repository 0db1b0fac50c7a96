// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmarkSettings>

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

// The instance is process-wide, so the first use is tested first and once.
class tst_OvBookmarkSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstUseReadsOnce();
    void readSettings_data();
    void readSettings();

private:
    bool writeConfig(const QByteArray &content);

    QString m_configFile;
};

void tst_OvBookmarkSettings::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(QDir().mkpath(dir));
    m_configFile = QDir(dir).filePath(QStringLiteral("ovbookmarkrc"));
}

bool tst_OvBookmarkSettings::writeConfig(const QByteArray &content)
{
    return OvTest::writeFile(m_configFile, content);
}

void tst_OvBookmarkSettings::firstUseReadsOnce()
{
    QVERIFY(writeConfig("[Bookmarks]\nAdvancedAddBookmarkDialog=true\nContextMenuActions=false\n"));
    OvBookmarkSettings *settings = OvBookmarkSettings::self();
    QVERIFY(settings);
    QCOMPARE(settings->advancedAddBookmarkDialog, true);
    QCOMPARE(settings->contextMenuActions, false);

    // Later changes of the file are not seen by the next use.
    QVERIFY(writeConfig("[Bookmarks]\nAdvancedAddBookmarkDialog=false\nContextMenuActions=true\n"));
    QCOMPARE(OvBookmarkSettings::self(), settings);
    QCOMPARE(settings->advancedAddBookmarkDialog, true);
    QCOMPARE(settings->contextMenuActions, false);
}

void tst_OvBookmarkSettings::readSettings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<bool>("contextMenu");
    QTest::newRow("no file: defaults") << QByteArray() << false << true;
    QTest::newRow("empty group") << QByteArray("[Bookmarks]\n") << false << true;
    QTest::newRow("both changed") << QByteArray(
        "[Bookmarks]\nAdvancedAddBookmarkDialog=true\nContextMenuActions=false\n")
                                  << true << false;
    QTest::newRow("one key only") << QByteArray("[Bookmarks]\nContextMenuActions=false\n") << false << false;
    QTest::newRow("keys of another group")
        << QByteArray("[General]\nAdvancedAddBookmarkDialog=true\nContextMenuActions=false\n"
                      "[Bookmarks]\n[Other]\nContextMenuActions=false\n")
        << false << true;
    QTest::newRow("group names are case-sensitive")
        << QByteArray("[bookmarks]\nAdvancedAddBookmarkDialog=true\nContextMenuActions=false\n") << false << true;
    QTest::newRow("keys are case-sensitive")
        << QByteArray("[Bookmarks]\nadvancedaddbookmarkdialog=true\ncontextmenuactions=false\n") << false << true;
    QTest::newRow("value that is no boolean keeps the default")
        << QByteArray("[Bookmarks]\nAdvancedAddBookmarkDialog=perhaps\nContextMenuActions=\n") << false << true;
}

void tst_OvBookmarkSettings::readSettings()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, advanced);
    QFETCH(bool, contextMenu);

    OvBookmarkSettings *settings = OvBookmarkSettings::self();
    // Start from the opposite of what the row expects, so a read that does
    // nothing cannot pass.
    settings->advancedAddBookmarkDialog = !advanced;
    settings->contextMenuActions = !contextMenu;

    QFile::remove(m_configFile);
    if (!content.isEmpty())
        QVERIFY(writeConfig(content));
    OvBookmarkSettings::readSettings();
    QCOMPARE(OvBookmarkSettings::self(), settings);
    QCOMPARE(settings->advancedAddBookmarkDialog, advanced);
    QCOMPARE(settings->contextMenuActions, contextMenu);
}

QTEST_GUILESS_MAIN(tst_OvBookmarkSettings)
#include "tst_ovbookmarksettings.moc"
