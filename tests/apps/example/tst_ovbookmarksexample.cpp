// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "testfiles.h"
#include "testprogram.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Starts the example program on a collection and reads back what its
// Bookmarks menu shows.
class tst_OvBookmarksExample : public QObject
{
    Q_OBJECT

private:
    // The menu holds one string per printed line, in the order the program printed them.
    struct Result {
        int exitCode = -1;
        QStringList menu;
    };

    // The offscreen platform lets the program start without a display. Its output is cut at line
    // ends and empty lines are dropped, so an item without text would be missing from the list
    // instead of showing as an empty string.
    static Result printMenu(const QString &collection)
    {
        QProcessEnvironment env = OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const OvTest::ProgramResult ran
            = OvTest::runProgram(QStringLiteral(OV_EXAMPLE_BINARY), {QStringLiteral("--print-menu"), collection}, env);
        return {ran.exitCode, QString::fromUtf8(ran.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
    }

    // A file that cannot be opened gives an empty array, which is what the row without a file
    // compares with at the end.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void menuShowsTheCollection_data()
    {
        QTest::addColumn<QByteArray>("collection");
        QTest::addColumn<QStringList>("entries");

        // Daily lies inside News and is not expected: only the top level is listed.
        QTest::newRow("folder, separator, bookmark")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>"
                          "<folder><title>News</title><bookmark "
                          "href=\"https://news.example/\"><title>Daily</title></bookmark></folder>"
                          "<separator/>"
                          "<bookmark href=\"https://example.org/\"><title>Example</title></bookmark></xbel>\n")
            << QStringList{QStringLiteral("News"), QStringLiteral("---"), QStringLiteral("Example")};
        QTest::newRow("non-ASCII titles") << QByteArray(
            "<xbel><bookmark href=\"https://example.org/\"><title>Straße – Übersicht</title></bookmark></xbel>")
                                          << QStringList{QString::fromUtf8("Straße – Übersicht")};
        QTest::newRow("empty collection") << QByteArray("<xbel/>") << QStringList();
        // The empty array stands for no file at all; the row above has a file whose root is empty.
        QTest::newRow("no file yet") << QByteArray() << QStringList();
    }

    void menuShowsTheCollection()
    {
        QFETCH(QByteArray, collection);
        QFETCH(QStringList, entries);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        if (!collection.isEmpty())
            QVERIFY(OvTest::writeFile(path, collection));

        const Result result = printMenu(path);
        QCOMPARE(result.exitCode, 0);
        // The commands come first; the entries follow after a separator, when there are any.
        QVERIFY2(!result.menu.isEmpty() && result.menu.constFirst() == QLatin1String("&Add Bookmark"),
                 qPrintable(result.menu.join(QLatin1String(" | "))));
        // Only the part up to the first separator is cut off, so the collection's own separators
        // stay: commands, ---, News, ---, Example leaves News, ---, Example. Without a separator
        // indexOf gives -1 and nothing counts as shown.
        const qsizetype separator = result.menu.indexOf(QLatin1String("---"));
        const QStringList shown = separator < 0 ? QStringList() : result.menu.mid(separator + 1);
        QCOMPARE(shown, entries);

        // Looking does not save: the file stays as it was, or absent.
        QCOMPARE(QFile::exists(path), !collection.isEmpty());
        // For the row without a file both sides are empty.
        QCOMPARE(readFile(path), collection);
    }
};

QTEST_GUILESS_MAIN(tst_OvBookmarksExample)
#include "tst_ovbookmarksexample.moc"
