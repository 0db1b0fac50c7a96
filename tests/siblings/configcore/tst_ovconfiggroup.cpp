// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvConfig>
#include <OvConfigGroup>

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

// Checks how an OvConfigGroup reads typed and untyped entries from a configuration file and when
// it says a group exists. initTestCase writes one fixture file into the test-mode configuration
// directory, and the other tests each open it afresh by its bare name, so they all depend on that
// step. readBool runs once for each row of readBool_data, while the other tests carry their
// expectations inline. No test changes the fixture, so their order does not matter.
class tst_OvConfigGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readBool_data();
    void readBool();
    void readOtherTypes();
    void exists();

private:
    // Full path of the fixture, used only to write it. The tests pass the bare name to OvConfig
    // instead, so a change of the name has to be made in both places.
    QString m_file;
};

void tst_OvConfigGroup::initTestCase()
{
    // Has to come before writableLocation(), or the fixture would land in the user's real
    // configuration directory.
    QStandardPaths::setTestModeEnabled(true);
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(QDir().mkpath(dir));
    m_file = QDir(dir).filePath(QStringLiteral("ovgrouptestrc"));
    // Lower stands in both groups with opposite values, so a read that ignores the group gives a
    // wrong answer.
    QVERIFY(OvTest::writeFile(m_file,
                              "[Bookmarks]\n"
                              "Lower=true\nUpper=TRUE\nMixed=fAlSe\nOne=1\nZero=0\nNo=no\nOn=ON\nJunk=perhaps\nEmpty=\n"
                              "Number=12\nText=a, b\n"
                              "[Other]\nLower=false\n"));
}

void tst_OvConfigGroup::readBool_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    const QString bookmarks = QStringLiteral("Bookmarks");
    // Each default is the opposite of the stored value, so reading the
    // default by mistake shows.
    QTest::newRow("true") << bookmarks << QByteArray("Lower") << false << true;
    QTest::newRow("TRUE") << bookmarks << QByteArray("Upper") << false << true;
    QTest::newRow("fAlSe") << bookmarks << QByteArray("Mixed") << true << false;
    QTest::newRow("1") << bookmarks << QByteArray("One") << false << true;
    QTest::newRow("0") << bookmarks << QByteArray("Zero") << true << false;
    QTest::newRow("no") << bookmarks << QByteArray("No") << true << false;
    QTest::newRow("ON") << bookmarks << QByteArray("On") << false << true;
    // Where no boolean can be read, the default has to come back. Both defaults are tried, because
    // a reader that gave false for every failure would pass with false alone.
    for (const bool def : {false, true}) {
        const char *suffix = def ? "true" : "false";
        QTest::addRow("unreadable, default %s", suffix) << bookmarks << QByteArray("Junk") << def << def;
        QTest::addRow("empty, default %s", suffix) << bookmarks << QByteArray("Empty") << def << def;
        QTest::addRow("absent, default %s", suffix) << bookmarks << QByteArray("Absent") << def << def;
        QTest::addRow("no such group, default %s", suffix)
            << QStringLiteral("Nowhere") << QByteArray("Lower") << def << def;
    }
    // Only the right lookup gives false here: the default is true, and so is Lower in Bookmarks.
    QTest::newRow("same key, other group") << QStringLiteral("Other") << QByteArray("Lower") << true << false;
}

void tst_OvConfigGroup::readBool()
{
    QFETCH(QString, group);
    QFETCH(QByteArray, key);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);

    OvConfig config(QStringLiteral("ovgrouptestrc"), OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    const OvConfigGroup view(&config, group);
    QCOMPARE(view.readEntry<bool>(key.constData(), defaultValue), expected);
    // The untyped read hands back a real bool, as callers converting it expect.
    const QVariant untyped = view.readEntry(key.constData(), QVariant(defaultValue));
    // The type is checked on its own because toBool() also converts a variant that holds text, so
    // the text "true" would pass the next check.
    QCOMPARE(untyped.metaType(), QMetaType::fromType<bool>());
    QCOMPARE(untyped.toBool(), expected);
}

void tst_OvConfigGroup::readOtherTypes()
{
    OvConfig config(QStringLiteral("ovgrouptestrc"), OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    const OvConfigGroup view(&config, QStringLiteral("Bookmarks"));
    QCOMPARE(view.readEntry<int>("Number", 3), 12);
    // "perhaps" is no number, so the default 3 comes back rather than the 0 of a failed
    // conversion.
    QCOMPARE(view.readEntry<int>("Junk", 3), 3);
    // The comma is plain text here: the value comes back whole, not cut into a list.
    QCOMPARE(view.readEntry<QString>("Text", QString()), QStringLiteral("a, b"));
    QCOMPARE(view.readEntry<QString>("Absent", QStringLiteral("fallback")), QStringLiteral("fallback"));
    QCOMPARE(view.readEntry("Text", QVariant()), QVariant(QStringLiteral("a, b")));
    QCOMPARE(view.readEntry("Absent", QVariant()), QVariant());

    // A group without a configuration object can still be asked: reads give the default and the
    // group does not exist.
    const OvConfigGroup detached(nullptr, QStringLiteral("Bookmarks"));
    QCOMPARE(detached.readEntry<bool>("Lower", false), false);
    QVERIFY(!detached.exists());
}

void tst_OvConfigGroup::exists()
{
    OvConfig config(QStringLiteral("ovgrouptestrc"), OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    const OvConfigGroup bookmarks(&config, QStringLiteral("Bookmarks"));
    QCOMPARE(bookmarks.name(), QStringLiteral("Bookmarks"));
    QVERIFY(bookmarks.exists());
    QVERIFY(!OvConfigGroup(&config, QStringLiteral("Nowhere")).exists());

    // No file of this name is written here; opening it must still work, with no groups found in
    // it.
    OvConfig missing(QStringLiteral("nosuchrc"), OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    QVERIFY(!OvConfigGroup(&missing, QStringLiteral("Bookmarks")).exists());
}

QTEST_GUILESS_MAIN(tst_OvConfigGroup)

#include "tst_ovconfiggroup.moc"
