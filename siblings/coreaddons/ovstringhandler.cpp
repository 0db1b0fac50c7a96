// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovstringhandler.h"

#include <QList>

namespace
{
// Offsets (in UTF-16 units) at which each character of @p str starts, plus the
// end, so that counting and cutting by character never splits a surrogate pair.
QList<qsizetype> characterStarts(const QString &str)
{
    QList<qsizetype> starts;
    starts.reserve(str.size() + 1);
    for (qsizetype i = 0; i < str.size(); ++i) {
        starts.append(i);
        if (str.at(i).isHighSurrogate() && i + 1 < str.size() && str.at(i + 1).isLowSurrogate())
            ++i;
    }
    starts.append(str.size());
    return starts;
}
} // namespace

QString OvStringHandler::csqueeze(const QString &str, int maxLength)
{
    static constexpr int ellipsisLength = 3;
    // No longer in code units, so no longer in characters: most titles.
    if (maxLength > 0 && str.size() <= maxLength)
        return str;
    const QList<qsizetype> starts = characterStarts(str);
    const qsizetype length = starts.size() - 1;
    if (length <= maxLength)
        return str;
    if (maxLength <= 0)
        return QString();
    if (maxLength < ellipsisLength) // no room for the marker: cut the end off
        return str.left(starts.at(maxLength));

    // The start tells more about a title than its end, so it gets the odd one.
    const int kept = maxLength - ellipsisLength;
    const int head = (kept + 1) / 2;
    const int tail = kept - head;
    return str.left(starts.at(head)) + QLatin1String("...") + str.mid(starts.at(length - tail));
}
