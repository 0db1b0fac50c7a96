// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvConfig>

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Tests how OvConfig parses its files and which file wins when several define the same key.
// initTestCase() sets up three ranked directories: the user's, then "high", then "low". The
// data-driven tests write their rows' files there, open a new OvConfig and compare what
// readEntry() returns, while groups() and absolutePath() cover group listing and files named by a
// full path. cleanup() deletes the directories after each row, so every row starts with no config
// files.
class tst_OvConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void readEntry_data();
    void readEntry();
    void layering_data();
    void layering();
    void groups();
    void absolutePath();

private:
    QString userDir() const { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
    QTemporaryDir m_systemDirs;
};

void tst_OvConfig::initTestCase()
{
    // Must come before anything else touches userDir(): cleanup() deletes that directory
    // recursively, and without test mode it would be the user's real configuration.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_systemDirs.isValid());
    // Two system directories after the user's, the first one ranking higher.
    qputenv("XDG_CONFIG_DIRS",
            QFile::encodeName(m_systemDirs.filePath(QStringLiteral("high")) + QLatin1Char(':')
                              + m_systemDirs.filePath(QStringLiteral("low"))));
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // One user directory plus "high" and "low". If the environment variable had no effect, the run
    // stops here instead of giving misleading layering results.
    QCOMPARE(dirs.size(), 3);
    QCOMPARE(dirs.first(), userDir());
}

void tst_OvConfig::cleanup()
{
    // Whole directories go, which also covers "ovglobals". Nothing in this class creates them
    // again, so later rows depend on OvTest::writeTextFile() doing so.
    QDir(userDir()).removeRecursively();
    QDir(m_systemDirs.filePath(QStringLiteral("high"))).removeRecursively();
    QDir(m_systemDirs.filePath(QStringLiteral("low"))).removeRecursively();
}

void tst_OvConfig::readEntry_data()
{
    QTest::addColumn<QString>("content"); // of the user's file; null: no file
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    // The type of the default selects the conversion: a bool or int is parsed, a string list is
    // split at commas, and a string or an invalid QVariant gives the text as it stands.
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("expected");

    const QString bookmarks = QStringLiteral("Bookmarks");
    const QString key = QStringLiteral("Key");
    QTest::newRow("no file: bool default") << QString() << bookmarks << key << QVariant(true) << QVariant(true);
    QTest::newRow("no file: string default")
        << QString() << bookmarks << key << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("x"));
    QTest::newRow("empty file") << QStringLiteral("") << bookmarks << key << QVariant(false) << QVariant(false);

    const struct {
        const char *text;
        bool value;
    } bools[] = {{"true", true}, {"false", false}, {"TRUE", true}, {"False", false},
                 {"1", true},    {"0", false},     {"yes", true},  {"Off", false}};
    for (const auto &b : bools) {
        // The default is the opposite of the expected value, so falling back to it cannot pass by
        // accident: "yes" must turn false into true, "Off" must turn true into false.
        QTest::addRow("bool %s", b.text) << QStringLiteral("[Bookmarks]\nKey=") + QLatin1String(b.text) << bookmarks
                                         << key << QVariant(!b.value) << QVariant(b.value);
    }
    QTest::newRow("not a bool keeps the default")
        << QStringLiteral("[Bookmarks]\nKey=maybe") << bookmarks << key << QVariant(true) << QVariant(true);
    QTest::newRow("empty is not a bool") << QStringLiteral("[Bookmarks]\nKey=") << bookmarks << key << QVariant(true)
                                         << QVariant(true);
    QTest::newRow("int") << QStringLiteral("[Bookmarks]\nKey=42") << bookmarks << key << QVariant(7) << QVariant(42);
    // The whole value has to be a number; "4x" must give the default 7, not a partial 4.
    QTest::newRow("not an int keeps the default")
        << QStringLiteral("[Bookmarks]\nKey=4x") << bookmarks << key << QVariant(7) << QVariant(7);
    // Spaces around each item are dropped, so "a, b ,c" gives "a", "b" and "c".
    QTest::newRow("string list") << QStringLiteral("[Bookmarks]\nKey=a, b ,c") << bookmarks << key
                                 << QVariant(QStringList())
                                 << QVariant(
                                        QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QTest::newRow("no default gives the text") << QStringLiteral("[Bookmarks]\nKey=true") << bookmarks << key
                                               << QVariant() << QVariant(QStringLiteral("true"));
    // The same kind of text as a list, but the string default keeps it from being split at the
    // comma.
    QTest::newRow("string with commas stays one string")
        << QStringLiteral("[Bookmarks]\nKey=Hello, world") << bookmarks << key << QVariant(QString())
        << QVariant(QStringLiteral("Hello, world"));

    QTest::newRow("other group") << QStringLiteral("[Other]\nKey=false") << bookmarks << key << QVariant(true)
                                 << QVariant(true);
    QTest::newRow("groups are case-sensitive")
        << QStringLiteral("[bookmarks]\nKey=false") << bookmarks << key << QVariant(true) << QVariant(true);
    QTest::newRow("keys are case-sensitive")
        << QStringLiteral("[Bookmarks]\nkey=false") << bookmarks << key << QVariant(true) << QVariant(true);
    QTest::newRow("group ends at the next header") << QStringLiteral("[Bookmarks]\nA=1\n[Other]\nKey=false\n")
                                                   << bookmarks << key << QVariant(true) << QVariant(true);
    // A repeated header adds to the earlier group instead of being ignored: Key is found in the
    // second [Bookmarks] section and its false replaces the default true.
    QTest::newRow("group resumed later") << QStringLiteral("[Bookmarks]\nA=1\n[Other]\nB=2\n[Bookmarks]\nKey=false\n")
                                         << bookmarks << key << QVariant(true) << QVariant(false);
    // A null group name addresses the entries above the first header, so "top" is expected and not
    // "inside".
    QTest::newRow("entries before any group") << QStringLiteral("Key=top\n[Bookmarks]\nKey=inside") << QString() << key
                                              << QVariant(QString()) << QVariant(QStringLiteral("top"));

    // Spaces are trimmed inside the brackets and around key and value, along with the carriage
    // return, but the space within "spaced value" stays.
    QTest::newRow("spaces, comments, blank lines and CRLF")
        << QStringLiteral("# comment\r\n; another\r\n\r\n  [ Bookmarks ]  \r\n  Key  =  spaced value  \r\n")
        << bookmarks << key << QVariant(QString()) << QVariant(QStringLiteral("spaced value"));
    // Only the first equals sign separates key from value, which leaves "a=b=c" whole.
    QTest::newRow("equals sign inside the value") << QStringLiteral("[Bookmarks]\nKey=a=b=c") << bookmarks << key
                                                  << QVariant(QString()) << QVariant(QStringLiteral("a=b=c"));
    // In the file, \s stands for a space, which lets a value begin or end with one. Those edge
    // spaces survive only if trimming happens before the escapes are resolved. The unknown escape
    // \q is kept with its backslash.
    QTest::newRow("escapes") << QStringLiteral("[Bookmarks]\nKey=\\sone\\ttwo\\nthree\\\\four\\q\\s") << bookmarks
                             << key << QVariant(QString()) << QVariant(QStringLiteral(" one\ttwo\nthree\\four\\q "));
    // The bytes are spelled out so the row does not depend on the encoding of this source file.
    QTest::newRow("UTF-8") << QString::fromUtf8("[Bookmarks]\nKey=\xC3\xA9t\xC3\xA9 \xE2\x82\xAC") << bookmarks << key
                           << QVariant(QString()) << QVariant(QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"));
    QTest::newRow("last of duplicate keys wins") << QStringLiteral("[Bookmarks]\nKey=first\nKey=second") << bookmarks
                                                 << key << QVariant(QString()) << QVariant(QStringLiteral("second"));
    // Three kinds of broken line: a header without its closing bracket, a line without an equals
    // sign and an entry without a key. Parsing must carry on past them to the valid group.
    QTest::newRow("broken lines skipped") << QStringLiteral("[Bookmarks\nnot an entry\n=no key\n[Bookmarks]\nKey=ok")
                                          << bookmarks << key << QVariant(QString()) << QVariant(QStringLiteral("ok"));
}

void tst_OvConfig::readEntry()
{
    QFETCH(QString, content);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, expected);

    // Tests for null, not for empty, so that a row can also ask for a file with nothing in it.
    if (!content.isNull())
        QVERIFY(OvTest::writeTextFile(QDir(userDir()).filePath(QStringLiteral("ovtestrc")), content));
    const OvConfig config(QStringLiteral("ovtestrc"), OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    QCOMPARE(config.readEntry(group, key, defaultValue), expected);
}

void tst_OvConfig::layering_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("high"); // the higher-ranking system directory
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("globals"); // "ovglobals" in the user's directory
    // Held as a plain int, which test data can store without registering a type; layering() casts
    // it back to OpenFlags.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("expected");

    const QString g = QStringLiteral("[G]\nKey=");
    const int cascade = OvConfig::CascadeConfig;
    const int simple = OvConfig::SimpleConfig;
    const int full = OvConfig::FullConfig;
    // Each file stores its own layer's name as the value, so the expected string names the layer
    // that must win.
    QTest::newRow("user over system") << g + QLatin1String("user") << g + QLatin1String("high")
                                      << g + QLatin1String("low") << QString() << cascade << "user";
    QTest::newRow("higher system over lower")
        << QString() << g + QLatin1String("high") << g + QLatin1String("low") << QString() << cascade << "high";
    // The search goes on past a user's file that has the group but not the key, and past a missing
    // "high" file, down to "low".
    QTest::newRow("only the lowest has it")
        << QStringLiteral("[G]\nOther=1") << QString() << g + QLatin1String("low") << QString() << cascade << "low";
    // Layers are merged key by key: having [G] in the user's file does not hide the Key of the
    // same group further down.
    QTest::newRow("key missing in the user's group")
        << QStringLiteral("[G]\nOther=1") << g + QLatin1String("high") << QString() << QString() << cascade << "high";
    QTest::newRow("simple reads the user's file only")
        << QString() << g + QLatin1String("high") << g + QLatin1String("low") << QString() << simple << "default";
    QTest::newRow("simple, user's file") << g + QLatin1String("user") << g + QLatin1String("high") << QString()
                                         << QString() << simple << "user";
    QTest::newRow("globals ignored without the flag")
        << QString() << QString() << QString() << g + QLatin1String("globals") << cascade << "default";
    // Same files as the row before; only the flag differs, so it alone decides whether "ovglobals"
    // is read.
    QTest::newRow("globals read with the flag")
        << QString() << QString() << QString() << g + QLatin1String("globals") << full << "globals";
    // Even the lowest system directory's own file beats "ovglobals", although the latter lies in
    // the user's directory.
    QTest::newRow("the file over globals")
        << QString() << QString() << g + QLatin1String("low") << g + QLatin1String("globals") << full << "low";
}

void tst_OvConfig::layering()
{
    QFETCH(QString, user);
    QFETCH(QString, high);
    QFETCH(QString, low);
    QFETCH(QString, globals);
    QFETCH(int, flags);
    QFETCH(QString, expected);

    const QString name = QStringLiteral("ovtestrc");
    if (!user.isNull())
        QVERIFY(OvTest::writeTextFile(QDir(userDir()).filePath(name), user));
    if (!high.isNull())
        QVERIFY(OvTest::writeTextFile(m_systemDirs.filePath(QLatin1String("high/") + name), high));
    if (!low.isNull())
        QVERIFY(OvTest::writeTextFile(m_systemDirs.filePath(QLatin1String("low/") + name), low));
    if (!globals.isNull())
        QVERIFY(OvTest::writeTextFile(QDir(userDir()).filePath(QStringLiteral("ovglobals")), globals));

    const OvConfig config(name, OvConfig::OpenFlags(flags), QStandardPaths::GenericConfigLocation);
    // "default" is no layer's value, so getting it back means that none of the files read had the
    // key.
    QCOMPARE(config.readEntry(QStringLiteral("G"), QStringLiteral("Key"), QStringLiteral("default")).toString(),
             expected);
}

void tst_OvConfig::groups()
{
    // [Empty] has no entries, to show that a header alone makes a group exist.
    QVERIFY(OvTest::writeTextFile(QDir(userDir()).filePath(QStringLiteral("ovtestrc")),
                                  QStringLiteral("[Zeta]\nA=1\n[Empty]\n[Alpha]\nB=2\n")));
    QVERIFY(OvTest::writeTextFile(m_systemDirs.filePath(QStringLiteral("low/ovtestrc")),
                                  QStringLiteral("[System]\nC=3\n")));

    const OvConfig config(QStringLiteral("ovtestrc"), OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    QStringList groups = config.groupList();
    // Sorted so that the comparison does not depend on the order in which groupList() returns
    // names from the two files.
    groups.sort();
    QCOMPARE(groups,
             QStringList(
                 {QStringLiteral("Alpha"), QStringLiteral("Empty"), QStringLiteral("System"), QStringLiteral("Zeta")}));
    QVERIFY(config.hasGroup(QStringLiteral("Empty")));
    QVERIFY(config.hasGroup(QStringLiteral("System")));
    QVERIFY(!config.hasGroup(QStringLiteral("alpha")));

    // A name found in none of the directories still gives a usable object, just one without
    // groups.
    const OvConfig missing(QStringLiteral("nosuchrc"), OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    QCOMPARE(missing.groupList(), QStringList());
    QVERIFY(!missing.hasGroup(QStringLiteral("Alpha")));
}

void tst_OvConfig::absolutePath()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString path = elsewhere.filePath(QStringLiteral("ovtestrc"));
    QVERIFY(OvTest::writeTextFile(path, QStringLiteral("[G]\nKey=absolute\n")));
    // A file of that name in the standard location must not be read instead.
    QVERIFY(OvTest::writeTextFile(QDir(userDir()).filePath(QStringLiteral("ovtestrc")),
                                  QStringLiteral("[G]\nKey=standard\n")));

    // The cascade flag and the standard location are passed as usual, yet the absolute path must
    // take precedence over both. The two files share group and key, so the value shows which one
    // was read.
    const OvConfig config(path, OvConfig::CascadeConfig, QStandardPaths::GenericConfigLocation);
    QCOMPARE(config.readEntry(QStringLiteral("G"), QStringLiteral("Key"), QString()).toString(),
             QStringLiteral("absolute"));
}

QTEST_GUILESS_MAIN(tst_OvConfig)

#include "tst_ovconfig.moc"
