// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvEditBookmarks>

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Runs the launcher against fake editors placed on a private PATH. The fake
// records its arguments NUL-separated, so that any character, even a line
// break, shows whether an argument arrived whole and unchanged.
class tst_OvEditBookmarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void arguments_data();
    void arguments();
    void notFound_data();
    void notFound();
    void cannotStart_data();
    void cannotStart();

private:
    bool writeEditor(const QByteArray &content, QFile::Permissions permissions);
    QStringList recordedArguments();

    // PATH as it stood before the first test. cleanup() puts it back after each data row, so a row
    // that fails half-way cannot leave later ones with a folder that is gone.
    QByteArray m_savedPath;
    // One folder per data row, and the sole entry on PATH while the row runs. It holds the fake
    // editor and its log; dropping the pointer in cleanup() deletes both.
    std::unique_ptr<QTemporaryDir> m_bin;
    QString m_log;
};

void tst_OvEditBookmarks::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_savedPath = qgetenv("PATH");
}

void tst_OvEditBookmarks::init()
{
    m_bin = std::make_unique<QTemporaryDir>();
    QVERIFY(m_bin->isValid());
    m_log = m_bin->filePath(QStringLiteral("arguments"));
    // The editor inherits the environment: it finds its log through it.
    qputenv("OVTEST_EDITOR_LOG", QFile::encodeName(m_log));
    // PATH is replaced, not extended, so an oveditbookmarks installed on the machine cannot be
    // picked up in place of the fake. The system starts /bin/sh by its full path from the script's
    // first line and needs no PATH for it.
    qputenv("PATH", QFile::encodeName(m_bin->path()));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Test Browser"));
}

void tst_OvEditBookmarks::cleanup()
{
    qputenv("PATH", m_savedPath);
    qunsetenv("OVTEST_EDITOR_LOG");
    m_bin.reset();
}

// Puts a file under the name the launcher looks for into the private folder. The permissions
// decide what it stands for: with ExeOwner it is found as a program, without it the lookup must
// pass it by. Failure is returned, as a QVERIFY in here would leave just this helper and not the
// test.
bool tst_OvEditBookmarks::writeEditor(const QByteArray &content, QFile::Permissions permissions)
{
    return OvTest::writeScript(m_bin->filePath(QStringLiteral("oveditbookmarks")), content, permissions);
}

// Reads back what the fake was started with. A failure comes back as a one-element list with a
// text in angle brackets, so the caller's QCOMPARE fails and shows the reason next to the expected
// arguments.
QStringList tst_OvEditBookmarks::recordedArguments()
{
    // Detached: wait for the marker the fake writes after its arguments.
    if (!QTest::qWaitFor([this] { return QFile::exists(m_log + QLatin1String(".done")); }, 10000))
        return {QStringLiteral("<editor did not run>")};
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no log>")};
    QStringList args;
    const QByteArray data = file.readAll();
    // Each argument ends in a NUL, so an empty one stays visible: the arguments a, nothing and f
    // are logged as "a\0\0f\0", which splits into a, an empty piece, f and one more empty piece.
    for (const QByteArray &arg : data.split('\0'))
        args.append(QString::fromUtf8(arg));
    args.removeLast(); // after the last terminator
    return args;
}

void tst_OvEditBookmarks::arguments_data()
{
    QTest::addColumn<bool>("browserMode");
    QTest::addColumn<QString>("displayName");
    // The address of the root is the empty string, so an empty address column cannot stand for
    // opening without one; this flag tells the two apart.
    QTest::addColumn<bool>("withAddress");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");

    const QString caption = QStringLiteral("--customcaption");
    const QString file = QStringLiteral("/home/u/bookmarks.xml");
    QTest::newRow("file, browser mode off")
        << false << QStringLiteral("Test Browser") << false << QString() << file
        << QStringList{caption, QStringLiteral("Test Browser"), QStringLiteral("--nobrowser"), file};
    QTest::newRow("file, browser mode on") << true << QStringLiteral("Test Browser") << false << QString() << file
                                           << QStringList{caption, QStringLiteral("Test Browser"), file};
    QTest::newRow("address, browser mode on")
        << true << QStringLiteral("Test Browser") << true << QStringLiteral("/1/2") << file
        << QStringList{caption, QStringLiteral("Test Browser"), QStringLiteral("--address"), QStringLiteral("/1/2"),
                       file};
    QTest::newRow("address, browser mode off")
        << false << QStringLiteral("Test Browser") << true << QStringLiteral("/0") << file
        << QStringList{caption,
                       QStringLiteral("Test Browser"),
                       QStringLiteral("--nobrowser"),
                       QStringLiteral("--address"),
                       QStringLiteral("/0"),
                       file};
    QTest::newRow("root address is an empty argument")
        << true << QStringLiteral("Test Browser") << true << QString() << file
        << QStringList{caption, QStringLiteral("Test Browser"), QStringLiteral("--address"), QString(), file};
    QTest::newRow("empty display name is still passed")
        << false << QString() << false << QString() << file
        << QStringList{caption, QString(), QStringLiteral("--nobrowser"), file};

    // Nothing goes through a shell: each of these stays one argument, as it is.
    const QString hostile = QStringLiteral("/tmp/my books/it's \"quoted\"; rm -rf ~ $(id) `id` *.xml\nline two.xbel");
    QTest::newRow("shell characters in the path")
        << false << QStringLiteral("Test Browser") << false << QString() << hostile
        << QStringList{caption, QStringLiteral("Test Browser"), QStringLiteral("--nobrowser"), hostile};
    QTest::newRow("shell characters in every argument")
        << true << QStringLiteral("My \"App\"; echo hi") << true << QStringLiteral("/1;/2 '3'") << hostile
        << QStringList{caption, QStringLiteral("My \"App\"; echo hi"), QStringLiteral("--address"),
                       QStringLiteral("/1;/2 '3'"), hostile};
    // A relative name goes as an absolute path, so it cannot read as an option.
    QTest::newRow("relative path that looks like an option")
        << true << QStringLiteral("Test Browser") << false << QString() << QStringLiteral("--screenshot=x.png")
        << QStringList{caption, QStringLiteral("Test Browser"),
                       QDir::current().absoluteFilePath(QStringLiteral("--screenshot=x.png"))};
    // "-h" is expected behind the current folder: with /work as that folder the last argument is
    // /work/-h, which starts with a slash. The rows are built in the process that runs the
    // launcher, so both sides resolve against the same folder.
    QTest::newRow("relative path at an address")
        << true << QStringLiteral("Test Browser") << true << QStringLiteral("/0") << QStringLiteral("-h")
        << QStringList{caption, QStringLiteral("Test Browser"), QStringLiteral("--address"), QStringLiteral("/0"),
                       QDir::current().absoluteFilePath(QStringLiteral("-h"))};
}

void tst_OvEditBookmarks::arguments()
{
    QFETCH(bool, browserMode);
    QFETCH(QString, displayName);
    QFETCH(bool, withAddress);
    QFETCH(QString, address);
    QFETCH(QString, file);
    QFETCH(QStringList, expected);

    // Only shell built-ins: the private PATH holds nothing else.
    QVERIFY(writeEditor("#!/bin/sh\n"
                        "for arg in \"$@\"; do printf '%s\\0' \"$arg\"; done > \"$OVTEST_EDITOR_LOG\"\n"
                        ": > \"$OVTEST_EDITOR_LOG.done\"\n",
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QGuiApplication::setApplicationDisplayName(displayName);

    OvEditBookmarks launcher;
    launcher.setBrowserMode(browserMode);
    const OvEditBookmarks::OpenResult result
        = withAddress ? launcher.openForFileAtAddress(file, address) : launcher.openForFile(file);
    // Success means that the process was started; whether it got the right arguments shows once
    // the log is compared. The message has to be null, not just empty.
    QVERIFY(result.success);
    QVERIFY(result.errorMessage.isNull());
    QCOMPARE(recordedArguments(), expected);
}

void tst_OvEditBookmarks::notFound_data()
{
    QTest::addColumn<QByteArray>("content");
    // -1 stands for no file at all; any other value is cast back to QFile::Permissions in
    // notFound().
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("withAddress");
    QTest::newRow("nothing on the path") << QByteArray() << -1 << false;
    QTest::newRow("nothing on the path, at an address") << QByteArray() << -1 << true;
    // A file of that name that may not be executed is no editor.
    QTest::newRow("not executable") << QByteArray("#!/bin/sh\n: > \"$OVTEST_EDITOR_LOG.done\"\n")
                                    << int(QFile::ReadOwner | QFile::WriteOwner) << false;
}

void tst_OvEditBookmarks::notFound()
{
    QFETCH(QByteArray, content);
    QFETCH(int, permissions);
    QFETCH(bool, withAddress);
    if (permissions >= 0)
        QVERIFY(writeEditor(content, QFile::Permissions(permissions)));

    OvEditBookmarks launcher;
    const QString file = m_bin->filePath(QStringLiteral("bookmarks.xml"));
    const OvEditBookmarks::OpenResult result
        = withAddress ? launcher.openForFileAtAddress(file, QStringLiteral("/1")) : launcher.openForFile(file);
    QVERIFY(!result.success);
    QCOMPARE(result.errorMessage, QStringLiteral("The oveditbookmarks executable was not found"));
    // A detached editor started by mistake would need a moment to write its marker. Without the
    // pause the check below could pass before the marker had a chance to appear.
    QTest::qWait(50);
    QVERIFY(!QFile::exists(m_log + QLatin1String(".done")));
}

void tst_OvEditBookmarks::cannotStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("interpreter missing") << QByteArray("#!/nonexistent/ovtest-interpreter\n");
    // The literal is split because a hex escape takes in the hex digits that follow it: unsplit,
    // the E of ELF would become part of the escape.
    QTest::newRow("neither script nor program") << QByteArray("\x7f"
                                                              "ELF but not really");
}

void tst_OvEditBookmarks::cannotStart()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeEditor(content, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Makes sure the file is found, so the failure below comes from starting it. Were the lookup
    // to fail, this would be the case notFound() covers, with the other message.
    QCOMPARE(QStandardPaths::findExecutable(QStringLiteral("oveditbookmarks")),
             m_bin->filePath(QStringLiteral("oveditbookmarks")));

    OvEditBookmarks launcher;
    const OvEditBookmarks::OpenResult result
        = launcher.startOvEditBookmarks({m_bin->filePath(QStringLiteral("bookmarks.xml"))});
    QVERIFY(!result.success);
    QCOMPARE(result.errorMessage, QStringLiteral("oveditbookmarks could not be started"));
}

// Runs with a QCoreApplication, so no display is needed. The display name is set through a static
// function of QGuiApplication, which works without an instance.
QTEST_GUILESS_MAIN(tst_OvEditBookmarks)
#include "tst_oveditbookmarks.moc"
