// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Times what the site icons and the link checker add:
//   menu:  building and painting the menu of a folder of 1,000 bookmarks
//          whose icons are all in the icon store, against the same menu
//          whose bookmarks have none (the built-in page icon)
//   check: OvLinkChecker on 1,000 bookmarks against an HTTP server in this
//          process, ten hosts (ports) of 100 bookmarks each
// Each menu figure is the median of several samples.
//
// Usage: bench_ovsiteicons [samples]      (default 9; run with -platform offscreen)

#include "testhttpserver.h"

#include <OvBookmarkManager>
#include <OvBookmarkMenu>
#include <OvFaviconStore>
#include <OvLinkChecker>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{
int g_samples = 9;

// By value, since nth_element reorders its input, which must not be empty. For an even count the
// upper middle value is returned.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Median time of @p operation in milliseconds. The first run is not recorded, so one-time costs
// stay out of the figure. Whatever the operation creates and destroys is timed with it.
double measure(const std::function<void()> &operation)
{
    operation();
    std::vector<double> samples;
    for (int s = 0; s < g_samples; ++s) {
        QElapsedTimer timer;
        timer.start();
        operation();
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(samples);
}

// One bookmark per URL, all in the root. The URLs go into the attribute unescaped, so they must
// not contain an ampersand, a less-than sign or a double quote.
QByteArray collection(const QStringList &urls)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n";
    for (int i = 0; i < urls.size(); ++i)
        xml += " <bookmark href=\"" + urls.at(i).toUtf8() + "\"><title>Article " + QByteArray::number(i)
            + "</title></bookmark>\n";
    return xml + "</xbel>\n";
}

bool writeFile(const QString &name, const QByteArray &contents)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Distinct pages of one host, numbered from 0 to @p count - 1.
QStringList pages(const char *host, int count)
{
    QStringList urls;
    for (int i = 0; i < count; ++i)
        urls.append(QStringLiteral("https://%1/articles/%2").arg(QLatin1String(host)).arg(i));
    return urls;
}

void benchMenu(const QTemporaryDir &dir)
{
    const QStringList withIcons = pages("icons.example", 1000);
    // The menus below are not handed a store, so the icons go into the default one, before any
    // timing starts.
    OvFaviconStore *store = OvFaviconStore::defaultStore();
    for (int i = 0; i < withIcons.size(); ++i) {
        QImage image(16, 16, QImage::Format_ARGB32);
        // The hue has to stay below 360, so the colors repeat: page 360 looks like page 0.
        image.fill(QColor::fromHsv(i % 360, 200, 220));
        store->setIcon(QUrl(withIcons.at(i)), image);
    }
    std::printf("A menu of 1,000 bookmarks, built and painted (median ms):\n");
    std::printf("| icons | ms |\n|---|---:|\n");
    double plain = 0;
    // The run without icons comes first because the ratio printed after the second run divides by
    // its time.
    for (const bool icons : {false, true}) {
        const QString path = dir.filePath(icons ? QStringLiteral("icons.xml") : QStringLiteral("plain.xml"));
        // The two collections use different hosts. Icons were stored for icons.example only, so
        // the pages of plain.example have none.
        writeFile(path, collection(icons ? withIcons : pages("plain.example", 1000)));
        OvBookmarkManager manager(path);
        const double ms = measure([&] {
            // A new menu each time, so its entries are built again. It is declared before root,
            // which is given its address, and so is destroyed after it.
            QMenu menu;
            OvBookmarkMenu root(&manager, nullptr, &menu);
            root.ensureUpToDate();
            // Paints the menu without opening it, so that drawing the icons is part of the figure.
            menu.grab();
        });
        std::printf("| %s | %.2f |\n", icons ? "from the store" : "none (built-in page icon)", ms);
        if (!icons)
            plain = ms;
        else
            std::printf("ratio: %.2f (goal: at most 1.25)\n", ms / plain);
    }
}

// Times a single check, without a warm-up or a median.
void benchCheck(const QTemporaryDir &dir)
{
    // The servers have to live until the check is done. Holding them by pointer lets the vector
    // grow without moving them.
    std::vector<std::unique_ptr<OvTest::HttpServer>> servers;
    QStringList urls;
    for (int s = 0; s < 10; ++s) {
        servers.push_back(std::make_unique<OvTest::HttpServer>());
        for (int i = 0; i < 100; ++i)
            urls.append(servers.back()->url(i % 2 ? QStringLiteral("/ok") : QStringLiteral("/missing")));
    }
    const QString path = dir.filePath(QStringLiteral("check.xml"));
    writeFile(path, collection(urls));
    OvBookmarkManager manager(path);
    OvLinkChecker checker(&manager);
    checker.setIconStore(nullptr);
    QEventLoop loop;
    // Connected before start() so that the signal is not missed. It has to arrive while
    // loop.exec() runs, because a quit() before exec() has no effect.
    QObject::connect(&checker, &OvLinkChecker::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    checker.start({manager.root()});
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    // Counts the bookmarks that ended as Ok or Dead. A figure below 1000 means that some ended
    // with neither status.
    int checked = 0;
    for (const OvLinkChecker::Result &result : checker.results())
        checked += result.status == OvLinkChecker::Ok || result.status == OvLinkChecker::Dead;
    std::printf("\nChecking 1,000 bookmarks (half 200, half 404) on ten local hosts, with the save: %.0f ms, "
                "%d answered (goal: at most 2000 ms)\n",
                ms, checked);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("ovf.bookmarks*.warning=false"));
    // QApplication removes the options it handles itself, such as -platform offscreen, so the
    // sample count is still argument 1. Text that is not a number converts to 0 and is raised to
    // 1.
    if (app.arguments().size() > 1)
        g_samples = std::max(1, app.arguments().at(1).toInt());
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    benchMenu(dir);
    benchCheck(dir);
    return 0;
}
