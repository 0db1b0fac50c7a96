// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmarkGroup>
#include <OvBookmarkManager>

#include "testprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
// Gives an empty array when the test file cannot be opened. writeFile() refuses empty content, so
// a missing test file fails the test instead of letting two empty arrays compare equal.
QByteArray givenCollection()
{
    QFile file(QFINDTESTDATA("collection.xbel"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Runs the demo program with its own XDG data directory.
class tst_OvBookmarksDemo : public QObject
{
    Q_OBJECT

private:
    // The two streams stay apart because language() looks for the help text in the output, while
    // unwritablePicture() expects its message among the errors.
    struct Result {
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
    };

    // Runs the demo to its end and returns its exit code and both streams. Runs within one test
    // share a data directory, so a second run finds what the first one left; init() gives the next
    // test a new one. An empty lang keeps the environment of the test process.
    Result run(const QStringList &arguments, const QString &lang = QString())
    {
        QProcessEnvironment env
            = lang.isEmpty() ? QProcessEnvironment::systemEnvironment() : OvTest::environmentWithLanguage(lang);
        // Set after the environment has been chosen, so both kinds of run stay inside the
        // temporary directory and need no display.
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_data->filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const OvTest::ProgramResult ran = OvTest::runProgram(QStringLiteral(OV_DEMO_BINARY), arguments, env);
        return {ran.exitCode, ran.out, ran.err};
    }

    // The user's real collection, which the demo leaves alone unless asked.
    QString defaultCollection() const { return m_data->filePath(QStringLiteral("data/ovbookmarks/bookmarks.xml")); }
    // Lies below the directory of the default collection but is a separate file, so the tests can
    // check for each of the two on its own.
    QString demoCollection() const
    {
        return m_data->filePath(QStringLiteral("data/ovbookmarks/ovbookmarks-demo/bookmarks.xml"));
    }

    QString scratch(const QString &name) const { return m_data->filePath(name); }

    // Reports failure for empty content, a file that cannot be opened and a short write. The
    // directory must exist already, as opening a file does not create one. QFile's destructor
    // flushes and closes the file on return, before the demo is started on it.
    static bool writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return !content.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // A missing file reads as empty. The callers compare with content that writeFile() accepted,
    // hence not empty, so a collection the demo had deleted would not pass.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A real picture: a PNG of some size that is not one flat colour.
    static void verifyPicture(const QString &path, const QSize &minimum)
    {
        QVERIFY2(QFileInfo(path).size() > 2048, qPrintable(path));
        const QImage image(path, "PNG");
        QVERIFY(!image.isNull());
        QVERIFY2(image.width() >= minimum.width() && image.height() >= minimum.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
        // Every second pixel in both directions is enough: a picture of 400 by 300 still gives 200
        // * 150 = 30000 samples. An empty or evenly filled window would stay at a handful of
        // colours and fail the limit below.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() > 16, qPrintable(QString::number(colours.size())));
    }

    // Every bookmark below @p folder, depth first.
    static void collect(const OvBookmarkGroup &folder, QList<OvBookmark> &bookmarks, int &folders)
    {
        // Adds to the caller's list and counter, which the recursion passes on, so both must start
        // out empty and zero. The folder passed in is not counted itself, and separators are
        // skipped.
        for (OvBookmark bm = folder.first(); !bm.isNull(); bm = folder.next(bm)) {
            if (bm.isGroup()) {
                ++folders;
                collect(bm.toGroup(), bookmarks, folders);
            } else if (!bm.isSeparator()) {
                bookmarks.append(bm);
            }
        }
    }

    // Root of all files of one test. Replacing it in init() also removes the directory of the test
    // before.
    std::unique_ptr<QTemporaryDir> m_data;

private Q_SLOTS:
    // Test mode holds for this process only; the demo, a process of its own, is kept away from
    // real data by XDG_DATA_HOME in run().
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        QVERIFY(m_data->isValid());
    }

    // Starts without a collection, lets the demo make one and then reads that file back through
    // the library.
    void firstRunCreatesStarterCollection()
    {
        QVERIFY(!QFile::exists(demoCollection()));
        const Result result = run({QStringLiteral("--screenshot"), scratch(QStringLiteral("menu.png"))});
        QCOMPARE(result.exitCode, 0);
        verifyPicture(scratch(QStringLiteral("menu.png")), QSize(400, 300));

        QVERIFY(QFile::exists(demoCollection()));
        QVERIFY(!QFile::exists(defaultCollection()));
        OvBookmarkManager manager(demoCollection(), nullptr);
        const OvBookmarkGroup root = manager.root();
        int topFolders = 0;
        int topBookmarks = 0;
        for (OvBookmark bm = root.first(); !bm.isNull(); bm = root.next(bm)) {
            // A bool adds 0 or 1, so a folder raises the first counter, a bookmark the second and
            // a separator neither.
            topFolders += bm.isGroup();
            topBookmarks += !bm.isGroup() && !bm.isSeparator();
        }
        QVERIFY(topFolders >= 2);
        QVERIFY(topBookmarks >= 1);

        // A folder of its own serves as the toolbar, and it is not empty.
        const OvBookmarkGroup toolbar(root.findToolbar());
        QVERIFY(!toolbar.isNull());
        QVERIFY(toolbar.internalElement() != root.internalElement());
        QList<OvBookmark> onToolbar;
        int toolbarFolders = 0;
        collect(toolbar, onToolbar, toolbarFolders);
        QVERIFY(!onToolbar.isEmpty());

        QList<OvBookmark> all;
        int folders = 0;
        collect(root, all, folders);
        // Covers bookmarks at every depth, since collect() descends into the folders.
        for (const OvBookmark &bm : std::as_const(all)) {
            QVERIFY2(!bm.fullText().isEmpty(), qPrintable(bm.address()));
            QVERIFY2(bm.url().isValid() && bm.url().scheme() == QLatin1String("https"),
                     qPrintable(bm.url().toString()));
        }
    }

    void laterRunsKeepTheCollection()
    {
        // First run makes the collection; the user's own edits must survive the next.
        QCOMPARE(run({QStringLiteral("--screenshot"), scratch(QStringLiteral("1.png"))}).exitCode, 0);
        // Stands for the user's edits: the whole starter collection is replaced, and the second
        // run must leave the new file byte for byte as it is.
        QVERIFY(writeFile(demoCollection(), givenCollection()));
        QCOMPARE(run({QStringLiteral("--screenshot"), scratch(QStringLiteral("2.png"))}).exitCode, 0);
        QCOMPARE(readFile(demoCollection()), givenCollection());
    }

    void leavesTheUsersCollectionAlone_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("demoMade");
        QTest::newRow("the demo's own") << QStringList() << true;
        // Asked for, the user's collection is shown, and still not seeded.
        QTest::newRow("asked for the user's") << QStringList{QStringLiteral("--user-collection")} << false;
    }

    void leavesTheUsersCollectionAlone()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, demoMade);
        // Neither an existing collection of the user's nor a missing one gets the starter entries.
        QCOMPARE(run(arguments << QStringLiteral("--screenshot") << scratch(QStringLiteral("1.png"))).exitCode, 0);
        QVERIFY(!QFile::exists(defaultCollection()));
        // Without arguments the first run makes the demo's own collection; with --user-collection
        // neither file exists afterwards.
        QCOMPARE(QFile::exists(demoCollection()), demoMade);

        // Needed before writing, because a run that makes no collection may leave this directory
        // missing.
        QVERIFY(QDir().mkpath(QFileInfo(defaultCollection()).absolutePath()));
        QVERIFY(writeFile(defaultCollection(), givenCollection()));
        QCOMPARE(run(arguments << QStringLiteral("--screenshot") << scratch(QStringLiteral("2.png"))).exitCode, 0);
        QCOMPARE(readFile(defaultCollection()), givenCollection());
    }

    void pictures_data()
    {
        QTest::addColumn<QStringList>("options");
        // Belongs to the options by position: the first size is for the picture of the first
        // option.
        QTest::addColumn<QList<QSize>>("minimumSizes");

        QTest::newRow("menu") << QStringList{QStringLiteral("--screenshot")} << QList<QSize>{QSize(400, 300)};
        QTest::newRow("dialog") << QStringList{QStringLiteral("--screenshot-dialog")} << QList<QSize>{QSize(200, 150)};
        QTest::newRow("both") << QStringList{QStringLiteral("--screenshot"), QStringLiteral("--screenshot-dialog")}
                              << QList<QSize>{QSize(400, 300), QSize(200, 150)};
    }

    void pictures()
    {
        QFETCH(QStringList, options);
        QFETCH(QList<QSize>, minimumSizes);

        const QString given = scratch(QStringLiteral("given.xbel"));
        QVERIFY(writeFile(given, givenCollection()));
        QStringList arguments{given};
        QStringList pictures;
        for (const QString &option : std::as_const(options)) {
            // Cutting off the two dashes turns "--screenshot-dialog" into "screenshot-dialog.png",
            // so each option gets a file of its own.
            pictures.append(scratch(option.mid(2) + QLatin1String(".png")));
            // Each option is followed directly by its path. The "both" row thus asks for two
            // pictures in a single run, after the collection given as the first argument.
            arguments << option << pictures.last();
        }

        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        for (int i = 0; i < pictures.size(); ++i)
            verifyPicture(pictures.at(i), minimumSizes.at(i));

        // Showing a given collection neither changes it nor makes another one;
        // the dialog is cancelled, so nothing is added.
        QCOMPARE(readFile(given), givenCollection());
        QVERIFY(!QFile::exists(defaultCollection()));
        QVERIFY(!QFile::exists(demoCollection()));
    }

    // Run from the build tree, as here, the demo finds its catalog there.
    void language_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("description");

        const QString german
            = QString::fromUtf8("Ein kleines browserähnliches Fenster rund um eine Lesezeichensammlung.");
        QTest::newRow("German") << QStringLiteral("de_DE.UTF-8") << german;
        // Expects the same text as de_DE, so the catalog has to be found by language when the
        // country differs.
        QTest::newRow("German of another country") << QStringLiteral("de_AT.UTF-8") << german;
        // Without a catalog the untranslated source text has to appear.
        QTest::newRow("no translation") << QStringLiteral("C.UTF-8")
                                        << QStringLiteral("A small browser-like window around a bookmark collection.");
    }

    void language()
    {
        QFETCH(QString, lang);
        QFETCH(QString, description);

        const Result result = run({QStringLiteral("--help")}, lang);
        QCOMPARE(result.exitCode, 0);
        const QString help = QString::fromUtf8(result.output);
        QVERIFY2(help.contains(description), qPrintable(help));
    }

    void unwritablePicture()
    {
        // Neither "missing" nor "folder" exists, so the picture cannot be saved. The demo must
        // report this by exit code 1 and name the path among its errors, and not create the
        // directories to make it work.
        const QString picture = scratch(QStringLiteral("missing/folder/menu.png"));
        const Result result = run({QStringLiteral("--screenshot"), picture});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.errors.contains(picture.toUtf8()), result.errors.constData());
        QVERIFY(!QFile::exists(picture));
    }
};

// No GUI application is needed here: the windows belong to the demo's process, and QImage loads
// pictures without one.
QTEST_GUILESS_MAIN(tst_OvBookmarksDemo)
#include "tst_ovbookmarksdemo.moc"
