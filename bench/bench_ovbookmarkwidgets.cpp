// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Times what a browser's first user waits for in the widgets:
//   menu:    opening the menu of a flat folder of 1,000 and of 100,000 bookmarks
//   toolbar: start to first paint of the bookmarks toolbar on a 100,000
//            bookmark collection, from the side file, against a bare QToolBar
//            with the same buttons and against loading the collection first
// Each figure is the median of several samples.
//
// Usage: bench_ovbookmarkwidgets [samples]      (default 9; run with -platform offscreen)
//        bench_ovbookmarkwidgets --write-flat FILE   writes a flat 100,000 bookmark collection

#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvBookmarkMenu>
#include <OvBookmarkToolBar>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
int g_samples = 9;

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Median time of one run of @p operation, in milliseconds.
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

// @p count bookmarks in the root, after a toolbar folder of @p toolbar entries
// when that is not 0.
QByteArray collection(int count, int toolbar)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n";
    if (toolbar) {
        xml += " <folder toolbar=\"yes\"><title>Toolbar</title>\n";
        for (int i = 0; i < toolbar; ++i)
            xml += "  <bookmark href=\"https://bar.example/" + QByteArray::number(i) + "\"><title>Site "
                + QByteArray::number(i) + "</title></bookmark>\n";
        xml += " </folder>\n";
    }
    for (int i = 0; i < count; ++i)
        xml += " <bookmark href=\"https://example.org/articles/" + QByteArray::number(i) + "\"><title>Article "
            + QByteArray::number(i) + "</title></bookmark>\n";
    xml += "</xbel>\n";
    return xml;
}

bool writeFile(const QString &name, const QByteArray &contents)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

void benchMenu(const QTemporaryDir &dir)
{
    std::printf("Opening the menu of a flat folder (new menu, first show):\n");
    std::printf("| entries | entries shown | ms |\n|--------:|--------------:|---:|\n");
    for (const int count : {1000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("flat%1.xml").arg(count));
        writeFile(path, collection(count, 0));
        OvBookmarkManager manager(path);
        int shown = 0;
        const double ms = measure([&] {
            QMenu menu;
            OvBookmarkMenu root(&manager, nullptr, &menu);
            root.ensureUpToDate();
            shown = menu.actions().size();
        });
        std::printf("| %7d | %13d | %.2f |\n", count, shown, ms);
    }
}

// Shows @p bar and paints it once.
void firstPaint(QToolBar &bar)
{
    bar.resize(1000, bar.sizeHint().height());
    bar.show();
    bar.grab();
}

void benchToolBar(const QTemporaryDir &dir)
{
    const int buttons = 20;
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    writeFile(path, collection(100000, buttons));
    {
        // A save writes the side file.
        OvBookmarkManager manager(path);
        manager.save();
    }
    const double cached = measure([&] {
        OvBookmarkToolBar bar;
        bar.showCachedEntries(path);
        firstPaint(bar);
    });
    const double bare = measure([&] {
        QToolBar bar;
        bar.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        for (int i = 0; i < buttons; ++i)
            bar.addAction(QStringLiteral("Site %1").arg(i));
        firstPaint(bar);
    });
    const double loaded = measure([&] {
        OvBookmarkManager manager(path);
        OvBookmarkToolBar bar(&manager, nullptr);
        firstPaint(bar);
    });
    std::printf("\nFirst paint of a %d-button toolbar on a 100,000 bookmark collection:\n", buttons);
    std::printf("| bare QToolBar | OvBookmarkToolBar from the side file | ratio | after loading the collection |\n");
    std::printf("|--------------:|-------------------------------------:|------:|-----------------------------:|\n");
    std::printf("| %.2f ms | %.2f ms | %.2f | %.1f ms |\n", bare, cached, cached / bare, loaded);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("ovf.bookmarks*.warning=false"));
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--write-flat"))
        return writeFile(args.at(2), collection(100000, 0)) ? 0 : 1;
    if (args.size() > 1)
        g_samples = std::max(1, args.at(1).toInt());

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    benchMenu(dir);
    benchToolBar(dir);
    return 0;
}
