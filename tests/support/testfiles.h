// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_TESTFILES_H
#define OVTEST_TESTFILES_H

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace OvTest
{
// Writes exactly @p content to @p path, replacing what was there and making
// the folders on the way. On failure it says why and returns false, for the
// QVERIFY around the call.
[[nodiscard]] inline bool writeFile(const QString &path, const QByteArray &content)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) {
        qWarning().noquote() << "cannot make the folder" << dir;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()
        || !file.flush()) {
        qWarning().noquote() << "cannot write" << path << ':' << file.errorString();
        return false;
    }
    return true;
}

// The same for text, written as UTF-8.
[[nodiscard]] inline bool writeTextFile(const QString &path, const QString &text)
{
    return writeFile(path, text.toUtf8());
}

// A stand-in program: @p script, starting with its "#!" line, written to
// @p path with @p permissions, executable by its owner unless told otherwise.
// Put its folder on PATH to have it found in place of the real one.
[[nodiscard]] inline bool writeScript(const QString &path, const QByteArray &script,
                                      QFile::Permissions permissions
                                      = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
{
    if (!writeFile(path, script))
        return false;
    if (!QFile::setPermissions(path, permissions)) {
        qWarning().noquote() << "cannot set the permissions of" << path;
        return false;
    }
    return true;
}
} // namespace OvTest

#endif
