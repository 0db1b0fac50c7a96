// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmarkContextMenu>
#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvBookmarkMenu>

#include "testfiles.h"
#include "testprogram.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace
{
// Each test starts from a copy of this collection, which init() writes to a temporary folder.
// Folder F stands first, so "/0" in startedFromMenus() names a folder, and screenshot() compares
// the file with exactly these bytes, so that a save by the editor would show.
const char kCollection[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>"
      "<folder><title>F</title><bookmark href=\"http://c.test/\"><title>C</title></bookmark></folder>"
      "<bookmark href=\"http://d.test/\"><title>D</title></bookmark>"
      "</xbel>";

// The canonical path has its symbolic links resolved, which makes it comparable with what /proc
// tells about a running process. It is empty for a file that does not exist, so the comparison
// needs a built program.
QString editorProgram()
{
    return QFileInfo(QStringLiteral(OV_EDITOR_BINARY)).canonicalFilePath();
}

// The arguments of the running processes of the editor program, by process id.
QHash<qint64, QStringList> runningEditors()
{
    QHash<qint64, QStringList> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        // Folders of /proc that belong to no process are passed over here: "self" does not convert
        // and leaves number false, "1234" gives process id 1234.
        const qint64 pid = entry.toLongLong(&number);
        if (!number
            || QFileInfo(QLatin1String("/proc/") + entry + QLatin1String("/exe")).canonicalFilePath()
                != editorProgram())
            continue;
        QFile cmdline(QLatin1String("/proc/") + entry + QLatin1String("/cmdline"));
        // A process can end between the listing and this line; it is then left out.
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QStringList args;
        for (const QByteArray &arg : cmdline.readAll().split('\0'))
            args.append(QString::fromLocal8Bit(arg));
        // In /proc every argument ends with a NUL, so splitting leaves an empty piece at the end.
        // "editor\0--nobrowser\0" gives "editor", "--nobrowser" and "". That last piece is dropped
        // here, and mid(1) below drops the program's name, leaving "--nobrowser".
        args.removeLast();
        found.insert(pid, args.mid(1));
    }
    return found;
}

// Whether process @p pid has made its file watch, which it does once it has
// read its arguments and loaded the file.
bool isWatching(qint64 pid)
{
    const QString fdDir = QLatin1String("/proc/") + QString::number(pid) + QLatin1String("/fd");
    // The descriptor of a file watch is a link to something that is no file on disk. QDir::System
    // lets such links into the listing; without it they would be filtered out.
    const QFileInfoList fds = QDir(fdDir).entryInfoList(QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &fd : fds) {
        // QFileInfo makes the link's target an absolute path, so the word is searched for in it
        // instead of comparing the whole target.
        if (fd.symLinkTarget().contains(QLatin1String("inotify")))
            return true;
    }
    return false;
}
} // namespace

// Runs the editor program itself: its command line, its picture, and its start
// from the menus of an application that finds it on PATH.
class tst_OvEditBookmarksProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void usage_data();
    void usage();
    void germanHelp();
    void screenshot();
    void startedFromMenus_data();
    void startedFromMenus();

private:
    struct Result {
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
    };
    Result run(const QStringList &arguments, const QString &lang = QString());

    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    // Process ids of editors that a test left running, for cleanup() to end.
    QList<qint64> started;
};

void tst_OvEditBookmarksProgram::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(OvTest::writeFile(path, kCollection));
}

// QtTest calls this after a failed test too, so an editor that startedFromMenus() has recorded is
// ended whether or not the later checks passed.
void tst_OvEditBookmarksProgram::cleanup()
{
    // Only the editors this test started, by their id.
    for (qint64 pid : std::as_const(started))
        ::kill(pid_t(pid), SIGTERM);
    // An id must not be signalled twice, as the system may give it to another process.
    started.clear();
    dir.reset();
}

// Runs the editor to its end and returns its exit code and both outputs. An empty lang keeps the
// environment of the test; otherwise the program runs in that language. The offscreen platform
// lets it make its window without a display.
tst_OvEditBookmarksProgram::Result tst_OvEditBookmarksProgram::run(const QStringList &arguments, const QString &lang)
{
    QProcessEnvironment env
        = lang.isEmpty() ? QProcessEnvironment::systemEnvironment() : OvTest::environmentWithLanguage(lang);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const OvTest::ProgramResult ran = OvTest::runProgram(QStringLiteral(OV_EDITOR_BINARY), arguments, env);
    return {ran.exitCode, ran.out, ran.err};
}

void tst_OvEditBookmarksProgram::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")}
                                    << QByteArray("Unknown option 'frobnicate'");
    QTest::newRow("option without its value")
        << QStringList{QStringLiteral("--address")} << QByteArray("Missing value after '--address'");
    QTest::newRow("two files") << QStringList{QStringLiteral("a.xml"), QStringLiteral("b.xml")}
                               << QByteArray("Only one file can be edited at a time.");
}

void tst_OvEditBookmarksProgram::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const Result result = run(arguments);
    // The tests tell three endings apart: 2 for wrong arguments, 1 for a picture that cannot be
    // written, 0 for success.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.errors.contains(message), result.errors.constData());
    QVERIFY(result.errors.contains("--customcaption <caption>"));
}

void tst_OvEditBookmarksProgram::germanHelp()
{
    const Result result = run({QStringLiteral("--help")}, QStringLiteral("de_DE.UTF-8"));
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.output.contains("Lesezeichensammlung"), result.output.constData());
}

void tst_OvEditBookmarksProgram::screenshot()
{
    const QString picture = dir->filePath(QStringLiteral("editor.png"));
    const Result result = run({QStringLiteral("--screenshot"), picture, path});
    QCOMPARE(result.exitCode, 0);
    const QImage image(picture);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 600);
    // Nothing was edited, so nothing was written.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(kCollection));

    // The folder "missing" is not there, so the picture has nowhere to go.
    const Result unwritable
        = run({QStringLiteral("--screenshot"), dir->filePath(QStringLiteral("missing/editor.png")), path});
    QCOMPARE(unwritable.exitCode, 1);

    // With the duplicates panel: a taller picture, and still nothing written.
    const QString withDuplicates = dir->filePath(QStringLiteral("duplicates.png"));
    QCOMPARE(run({QStringLiteral("--find-duplicates"), QStringLiteral("--screenshot"), withDuplicates, path}).exitCode,
             0);
    QVERIFY(QImage(withDuplicates).height() > image.height());
    QFile again(path);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray(kCollection));
}

void tst_OvEditBookmarksProgram::startedFromMenus_data()
{
    QTest::addColumn<bool>("contextMenu");
    QTest::newRow("Edit Bookmarks in the bookmarks menu") << false;
    QTest::newRow("Open Folder in Bookmark Editor") << true;
}

void tst_OvEditBookmarksProgram::startedFromMenus()
{
    QFETCH(bool, contextMenu);
    const QByteArray savedPath = qgetenv("PATH");
    // The program's own folder only: the menus look for it there.
    qputenv("PATH", QFile::encodeName(QFileInfo(editorProgram()).absolutePath()));
    // Editors that already run may belong to the user. The one started below is recognised by an
    // id that is not in this snapshot.
    const QHash<qint64, QStringList> before = runningEditors();

    // The menus pass this name on as the caption, where the expected arguments look for it.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Test Browser"));
    OvBookmarkManager manager(path);
    QMenu menu;
    OvBookmarkMenu bookmarks(&manager, nullptr, &menu);
    OvBookmarkContextMenu context(manager.findByAddress(QStringLiteral("/0")), &manager, nullptr);
    context.addActions();
    QAction *command = nullptr;
    const QList<QAction *> candidates = contextMenu ? context.actions() : menu.actions();
    for (QAction *action : candidates) {
        // The two menus are searched in different ways: the context menu's command by its visible
        // text, the bookmarks menu's by its object name.
        if (contextMenu ? action->text() == QLatin1String("Open Folder in Bookmark Editor")
                        : action->objectName() == QLatin1String("edit_bookmarks"))
            command = action;
    }
    QVERIFY2(command, "the command is offered once the editor is on PATH");
    command->trigger();
    qputenv("PATH", savedPath);

    qint64 pid = 0;
    QStringList arguments;
    // Triggering the command does not hand back a process id, so the process list is polled for up
    // to ten seconds. The path lies in this test's own temporary folder, which keeps another
    // editor started meanwhile from matching.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QHash<qint64, QStringList> now = runningEditors();
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                if (!before.contains(it.key()) && it.value().contains(path)) {
                    pid = it.key();
                    arguments = it.value();
                    return true;
                }
            }
            return false;
        },
        10000));
    // Recorded before the comparison below, so that cleanup() ends the editor even when the
    // arguments are wrong.
    started.append(pid);

    QStringList expected{QStringLiteral("--customcaption"), QStringLiteral("Test Browser"),
                         QStringLiteral("--nobrowser")};
    if (contextMenu)
        expected << QStringLiteral("--address") << QStringLiteral("/0");
    expected << path;
    // Order counts as well. For the context menu the list is --customcaption, Test Browser,
    // --nobrowser, --address, /0 and the path; for the bookmarks menu the two address entries are
    // missing.
    QCOMPARE(arguments, expected);
    // It took those arguments and opened the file, rather than stopping at them.
    QVERIFY(QTest::qWaitFor([pid] { return isWatching(pid); }, 10000));
}

QTEST_MAIN(tst_OvEditBookmarksProgram)
#include "tst_oveditbookmarksprogram.moc"
