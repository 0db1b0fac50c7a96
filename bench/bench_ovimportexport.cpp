// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Times importing and exporting a browser's HTML bookmarks file of 100 000
// bookmarks against loading and saving the same collection as XBEL through
// OvBookmarkManager. Run by hand: bench_ovimportexport [samples]. Each figure
// is the median of the samples (default 5); the compared operations
// alternate so that drift in the machine's speed hits both alike.

#include <OvBookmarkExporter>
#include <OvBookmarkImporter>
#include <OvBookmarkManager>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <malloc.h>

namespace
{
constexpr int kBookmarks = 100000;
constexpr int kPerFolder = 100;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeOnce(const std::function<void()> &job)
{
    // Each job starts from a trimmed heap: a job that frees a gigabyte leaves
    // the allocator's free lists to the next, whichever it is.
    malloc_trim(0);
    QElapsedTimer timer;
    timer.start();
    job();
    return timer.nsecsElapsed() / 1e6;
}

// An export the way browsers write one: folders of a hundred bookmarks in
// two levels, each bookmark with dates, most with tags, some with a keyword
// and a comment.
QByteArray makeExport()
{
    QByteArray out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                     "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                     "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n\n<DL><p>\n";
    int n = 0;
    for (int group = 0; n < kBookmarks; ++group) {
        out += "    <DT><H3 ADD_DATE=\"1690000000\" LAST_MODIFIED=\"1690000500\">Topic " + QByteArray::number(group)
            + "</H3>\n    <DL><p>\n";
        for (int sub = 0; sub < 10 && n < kBookmarks; ++sub) {
            out += "        <DT><H3 ADD_DATE=\"1690000000\">Sub " + QByteArray::number(sub)
                + "</H3>\n        <DL><p>\n";
            for (int i = 0; i < kPerFolder && n < kBookmarks; ++i, ++n) {
                out += "            <DT><A HREF=\"https://site" + QByteArray::number(n % 997) + ".example.org/articles/"
                    + QByteArray::number(n) + "?ref=bookmarks&amp;lang=en\" ADD_DATE=\""
                    + QByteArray::number(1600000000 + n) + "\" LAST_MODIFIED=\"" + QByteArray::number(1600000500 + n)
                    + "\"";
                if (n % 3 == 0)
                    out += " TAGS=\"reading,topic" + QByteArray::number(group) + "\"";
                if (n % 50 == 0)
                    out += " SHORTCUTURL=\"k" + QByteArray::number(n) + "\"";
                out += ">Article " + QByteArray::number(n) + " &ndash; a title of ordinary length</A>\n";
                if (n % 10 == 0)
                    out += "            <DD>A comment on article " + QByteArray::number(n) + "\n";
            }
            out += "        </DL><p>\n";
        }
        out += "    </DL><p>\n";
    }
    return out + "</DL>\n";
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int samples = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("bookmarks.html"));
    const QString xbel = dir.filePath(QStringLiteral("bookmarks.xml"));
    {
        QFile file(html);
        if (!file.open(QIODevice::WriteOnly) || file.write(makeExport()) < 0)
            return 1;
    }
    // The same collection as XBEL, made by the import itself.
    {
        OvBookmarkManager manager(xbel);
        OvBookmarkImporter importer;
        if (!importer.readFile(html) || manager.insertTree(manager.root(), importer.takeTree()).isEmpty())
            return 1;
    }

    std::vector<double> load, read, readInsert, importSave, save, exportHtml;
    for (int s = 0; s < samples; ++s) {
        load.push_back(timeOnce([&] { OvBookmarkManager manager(xbel); }));
        read.push_back(timeOnce([&] {
            OvBookmarkImporter importer;
            importer.readFile(html);
        }));
        readInsert.push_back(timeOnce([&] {
            OvBookmarkManager manager(dir.filePath(QStringLiteral("new.xml")));
            OvBookmarkImporter importer;
            importer.setTargetDocument(manager.internalDocument());
            importer.readFile(html);
            manager.insertTree(manager.root(), importer.takeTree(), nullptr, OvBookmarkManager::InsertMode::InsertOnly);
        }));
        QFile::remove(dir.filePath(QStringLiteral("new.xml")));
        importSave.push_back(timeOnce([&] {
            OvBookmarkManager manager(dir.filePath(QStringLiteral("new.xml")));
            OvBookmarkImporter importer;
            importer.setTargetDocument(manager.internalDocument());
            importer.readFile(html);
            manager.insertTree(manager.root(), importer.takeTree());
        }));
        QFile::remove(dir.filePath(QStringLiteral("new.xml")));
        QFile::remove(dir.filePath(QStringLiteral("new.xml.bak")));

        OvBookmarkManager manager(xbel);
        save.push_back(timeOnce([&] { manager.saveAs(dir.filePath(QStringLiteral("copy.xml")), false); }));
        exportHtml.push_back(timeOnce([&] {
            OvBookmarkExporter::writeFile(manager.root(), dir.filePath(QStringLiteral("out.html")),
                                          OvBookmarkExporter::NetscapeHtml);
        }));
    }

    QTextStream out(stdout);
    const double loadMs = median(load);
    const double saveMs = median(save);
    out << "HTML export: " << QFileInfo(html).size() / 1024 << " KiB, XBEL: " << QFileInfo(xbel).size() / 1024
        << " KiB, " << kBookmarks << " bookmarks, " << samples << " samples, median ms\n";
    const auto row = [&](const char *name, double ms, double base) {
        out << qSetFieldWidth(44) << Qt::left << name << qSetFieldWidth(10) << Qt::right << QString::number(ms, 'f', 1)
            << qSetFieldWidth(0) << "  " << QString::number(ms / base, 'f', 2) << "x\n";
    };
    row("load XBEL through the manager", loadMs, loadMs);
    row("read the HTML file", median(read), loadMs);
    row("read into a manager's document, insert", median(readInsert), loadMs);
    row("read, insert, save (insertTree)", median(importSave), loadMs);
    row("save XBEL through the manager (saveAs)", saveMs, saveMs);
    row("export HTML (writeFile)", median(exportHtml), saveMs);
    return 0;
}
