// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_TESTPROGRAM_H
#define OVTEST_TESTPROGRAM_H

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace OvTest
{
struct ProgramResult {
    int exitCode = -1; ///< -1 also when the program crashed or did not finish
    QByteArray out;
    QByteArray err;
};

// This process's environment with the messages in @p lang ("C.UTF-8" for
// English), whatever the caller's LANGUAGE, LC_ALL and LC_MESSAGES say.
inline QProcessEnvironment environmentWithLanguage(const QString &lang)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), lang);
    return env;
}

// Runs @p program to its end, in @p workingDirectory when one is given,
// killing it after @p timeoutMs.
inline ProgramResult runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
                                const QString &workingDirectory = QString(), int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ProgramResult result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
} // namespace OvTest

#endif
