// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "testprogram.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

// Every program says its version; the manual pages render cleanly and
// describe what the programs' --help lists.
class tst_OvPrograms : public QObject
{
    Q_OBJECT

    static OvTest::ProgramResult run(const QString &program, const QStringList &arguments,
                                     const QProcessEnvironment &env
                                     = OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8")))
    {
        // Calls that pass no env run with C.UTF-8 as the language, so the output can be searched
        // for fixed English words such as "Commands:" whatever the machine is set to.
        return OvTest::runProgram(program, arguments, env);
    }

    // The page as man shows it, as plain text, and groff's warnings.
    static OvTest::ProgramResult render(const QString &page)
    {
        // The -ww switch turns on groff's warnings, which go to stderr, where manPage() demands
        // silence. -P-cbou is handed on to the terminal driver and switches off colour escapes and
        // the overstriking used for bold and underline. Without it control characters would sit
        // between the letters, and a search for "--help" could miss it.
        return run(
            QStringLiteral("groff"),
            {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-ww"), QStringLiteral("-P-cbou"), page});
    }

private Q_SLOTS:
    void version_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("ovbookmarks") << QStringLiteral(OV_CLI_BINARY) << QStringLiteral("ovbookmarks");
        QTest::newRow("oveditbookmarks") << QStringLiteral(OV_EDITOR_BINARY) << QStringLiteral("oveditbookmarks");
        QTest::newRow("ovbookmarks-tree") << QStringLiteral(OV_TREE_BINARY) << QStringLiteral("ovbookmarks-tree");
        QTest::newRow("ovbookmarks-example")
            << QStringLiteral(OV_EXAMPLE_BINARY) << QStringLiteral("ovbookmarks-example");
        QTest::newRow("ovbookmarks-demo") << QStringLiteral(OV_DEMO_BINARY) << QStringLiteral("ovbookmarks-demo");
    }

    // Also where there is no display to open a window on.
    void version()
    {
        QFETCH(QString, program);
        QFETCH(QString, name);
        QProcessEnvironment env = OvTest::environmentWithLanguage(QStringLiteral("C.UTF-8"));
        // QT_QPA_PLATFORM goes as well, since a value such as "offscreen" would let a GUI program
        // start without a display and hide the case this test is for.
        for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(variable));
        const OvTest::ProgramResult result = run(program, {QStringLiteral("--version")}, env);
        QCOMPARE(result.exitCode, 0);
        // Compared as a whole, so an extra line or a missing line end fails too.
        QCOMPARE(result.out, (name + QLatin1String(" " OV_PROJECT_VERSION "\n")).toUtf8());
        QCOMPARE(result.err, QByteArray());
    }

    void manPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("program");
        QTest::newRow("ovbookmarks") << QStringLiteral(OV_CLI_MANPAGE) << QStringLiteral(OV_CLI_BINARY);
        QTest::newRow("oveditbookmarks") << QStringLiteral(OV_EDITOR_MANPAGE) << QStringLiteral(OV_EDITOR_BINARY);
    }

    void manPage()
    {
        QFETCH(QString, page);
        QFETCH(QString, program);
        if (QStandardPaths::findExecutable(QStringLiteral("groff")).isEmpty())
            QSKIP("groff is not installed");
        const OvTest::ProgramResult rendered = render(page);
        QCOMPARE(rendered.exitCode, 0);
        QCOMPARE(rendered.err, QByteArray());
        const QString text = QString::fromUtf8(rendered.out);
        QVERIFY(text.contains(QLatin1String("OvBookmarks " OV_PROJECT_VERSION)));

        // Every option and command the program lists is described.
        const QString help = QString::fromUtf8(run(program, {QStringLiteral("--help")}).out);
        // Gathered over both loops, so that one failure names all the gaps at once.
        QStringList missing;
        // The match ends at the first character that is neither a lower-case letter nor a hyphen:
        // "--file=<path>" gives "--file". Short options such as "-h" are not looked at.
        QRegularExpressionMatchIterator options
            = QRegularExpression(QStringLiteral("--[a-z][a-z-]*")).globalMatch(help);
        while (options.hasNext()) {
            const QString option = options.next().captured();
            if (!text.contains(option))
                missing << option;
        }
        // Everything after the first "Commands:" heading. A program without that heading gives an
        // empty string here, and the loop below has nothing to check.
        const QString commandList = help.section(QLatin1String("Commands:\n"), 1);
        // Exactly two spaces, a lower-case word and a space: "  add   Adds a bookmark" gives
        // "add". Lines indented deeper, such as wrapped descriptions, do not match.
        QRegularExpressionMatchIterator commands
            = QRegularExpression(QStringLiteral("^  ([a-z]+) "), QRegularExpression::MultilineOption)
                  .globalMatch(commandList);
        while (commands.hasNext()) {
            const QString command = commands.next().captured(1);
            // The command has to open an indented line of the page; a mention in the middle of a
            // sentence does not count. The \b keeps "add" from being found in "address".
            if (!QRegularExpression(QLatin1String("^ +") + command + QLatin1String("\\b"),
                                    QRegularExpression::MultilineOption)
                     .match(text)
                     .hasMatch())
                missing << command;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
    }
};

QTEST_GUILESS_MAIN(tst_OvPrograms)
#include "tst_ovprograms.moc"
