// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVFUZZCOMMON_H
#define OVFUZZCOMMON_H

// Shared by the fuzz targets that use the library: one application object per
// process, quiet logging, and a check that aborts so libFuzzer reports the input.

#include <QCoreApplication>
#include <QDomElement>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

namespace OvFuzz
{
inline void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// Whether the writer's layout (QDom's) changes the title of @p element: it
// puts a line break after every processing instruction, and text right after
// one keeps it when read back. Such titles gain a leading space on each save.
inline bool titleLayoutShifts(const QDomElement &element)
{
    const QDomNode title = element.namedItem(QStringLiteral("title"));
    QDomNode node = title.firstChild();
    while (!node.isNull()) {
        if (node.isProcessingInstruction() && node.nextSibling().isText())
            return true;
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node != title && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == title)
            break;
        node = node.nextSibling();
    }
    return false;
}

// @p text as the writer puts it into a file: characters XML cannot carry,
// which Qt's reader lets into a document in places, become U+FFFD.
inline QString asWritten(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair)
            ++i;
        else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || QChar::isSurrogate(c) || c == 0xFFFE
                 || c == 0xFFFF)
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// The library reads its translations and the file watcher its notifiers
// through the application, as in a real program; no event loop ever runs.
inline void initApplication()
{
    // A watcher that never settles within a run: its reports need an event
    // loop, and none runs here.
    qputenv("OV_DIRWATCH_SETTLE_MS", "60000");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    // Never destroyed: libFuzzer ends the process with exit(), and the
    // application must outlive the library's global objects.
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    Q_UNUSED(app)
    // Every refused input is logged; millions of runs would drown the report.
    QLoggingCategory::setFilterRules(QStringLiteral("ovf.*=false"));
}
} // namespace OvFuzz

#endif
