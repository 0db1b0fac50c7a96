// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVTEST_TESTBOOKMARKS_H
#define OVTEST_TESTBOOKMARKS_H

#include <OvBookmark>
#include <OvBookmarkGroup>

#include <QSignalSpy>
#include <QStringList>

namespace OvTest
{
// The entries of @p folder in order, a separator as "-", so that a whole
// folder compares as one list.
inline QStringList entryTitles(const OvBookmarkGroup &folder)
{
    QStringList out;
    for (OvBookmark bk = folder.first(); !bk.isNull(); bk = folder.next(bk))
        out << (bk.isSeparator() ? QStringLiteral("-") : bk.fullText());
    return out;
}

// The first argument of each signal @p spy caught, as text: for the
// manager's changed(), the addresses of the folders that changed, in order.
inline QStringList changedAddresses(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toString();
    return out;
}
} // namespace OvTest

#endif
