// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Times the safe XML entry points against QDom alone:
//   parse:    QDomDocument::setContent vs OvXmlIo::parse (pre-scan + setContent)
//   refusal:  how fast documents over the nesting limit are turned away
//   write:    QDomDocument::toString vs OvXmlIo::toString
// Each figure is the median of several samples; a sample repeats the
// operation until it has run for a while, so small inputs are timed too.
//
// Usage: bench_ovxmlio [samples]   (default 15)

#include "ovxmlio_p.h"
#include "xmlcorpus.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

int g_samples = 15;

// Time of one call, in microseconds, over one sample.
double sample(const std::function<void()> &operation)
{
    int runs = 0;
    const auto start = Clock::now();
    auto now = start;
    do {
        operation();
        ++runs;
        now = Clock::now();
    } while (now - start < std::chrono::milliseconds(40));
    return std::chrono::duration<double, std::micro>(now - start).count() / runs;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Median time of one call, in microseconds.
double measure(const std::function<void()> &operation)
{
    operation(); // warm up
    std::vector<double> samples;
    for (int s = 0; s < g_samples; ++s)
        samples.push_back(sample(operation));
    return median(samples);
}

// Medians of two operations whose samples alternate, so that drift in the
// machine's speed affects both alike.
std::pair<double, double> measurePair(const std::function<void()> &first, const std::function<void()> &second)
{
    first();
    second();
    std::vector<double> a;
    std::vector<double> b;
    for (int s = 0; s < g_samples; ++s) {
        a.push_back(sample(first));
        b.push_back(sample(second));
    }
    return {median(a), median(b)};
}

// Folders nested @p levels deep, each holding one bookmark with metadata;
// the deepest element is levels + 5 deep.
QByteArray nestedFolders(int levels)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n";
    for (int i = 0; i < levels; ++i)
        xml += "<folder><title>Level " + QByteArray::number(i) + "</title><bookmark href=\"https://example.org/"
            + QByteArray::number(i)
            + "\"><title>Page</title><info><metadata owner=\"http://freedesktop.org\"><bookmark:icon "
              "name=\"text-html\"/></metadata></info></bookmark>\n";
    xml += QByteArray("</folder>").repeated(levels);
    xml += "</xbel>\n";
    return xml;
}

void row(const char *name, qsizetype bytes, double qdomUs, double oursUs)
{
    std::printf("| %-34s | %9.1f KiB | %12.1f | %12.1f | %+7.2f %% |\n", name, bytes / 1024.0, qdomUs, oursUs,
                (oursUs / qdomUs - 1.0) * 100.0);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_samples = std::max(3, std::atoi(argv[1]));
    QLoggingCategory::setFilterRules(QStringLiteral("ovf.bookmarks.warning=false"));

    QFile fixture(QStringLiteral(OV_TEST_DATA_DIR "/jennifer.xbel"));
    if (!fixture.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fixture.fileName()));
        return 1;
    }
    struct Input {
        const char *name;
        QByteArray data;
    };
    const std::vector<Input> inputs = {
        {"jennifer.xbel", fixture.readAll()},
        {"5000 bookmarks in 100 folders", OvTest::realisticXbel(5000, 50)},
        {"500 bookmarks in 25 folders", OvTest::realisticXbel(500, 20)},
        {"folders nested to the limit", nestedFolders(OvXmlIo::kMaxNestingDepth - 5)},
    };

    std::printf("Parsing (microseconds per call, median of %d samples)\n\n", g_samples);
    std::printf("| %-34s | %13s | %12s | %12s | %9s | %9s | %10s |\n", "document", "size", "setContent", "parse()",
                "overhead", "pre-scan", "scan share");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", "------------------------------------", "---------------", "--------------",
                "--------------", "-----------", "-----------", "------------");
    for (const Input &input : inputs) {
        QDomDocument check;
        if (OvXmlIo::parse(check, input.data).status != OvXmlIo::ParseResult::Ok) {
            std::fprintf(stderr, "%s was not accepted\n", input.name);
            return 1;
        }
        const auto [qdom, ours] = measurePair(
            [&] {
                QDomDocument doc;
                doc.setContent(input.data);
            },
            [&] {
                QDomDocument doc;
                OvXmlIo::parse(doc, input.data);
            });
        const double scan = measure([&] { OvXmlIo::prescan(input.data); });
        std::printf("| %-34s | %9.1f KiB | %12.1f | %12.1f | %+7.2f %% | %9.2f | %8.2f %% |\n", input.name,
                    input.data.size() / 1024.0, qdom, ours, (ours / qdom - 1.0) * 100.0, scan, scan / qdom * 100.0);
    }

    std::printf("\nRefusing documents over the limit (microseconds per call)\n\n");
    const QByteArray deep5000 = nestedFolders(5000);
    const QByteArray deep20000 = QByteArray("<f>").repeated(20000) + QByteArray("</f>").repeated(20000);
    for (const auto &[name, bytes] :
         {std::pair<const char *, const QByteArray &>{"5000 nested folders with bookmarks", deep5000},
          {"20000 bare levels", deep20000}}) {
        // C++17 lambdas cannot capture a structured binding.
        const QByteArray &data = bytes;
        const double refuse = measure([&] {
            QDomDocument doc;
            OvXmlIo::parse(doc, data);
        });
        std::printf("| %-34s | %9.1f KiB | %12.1f |\n", name, data.size() / 1024.0, refuse);
    }
    {
        // QDom alone on the same 5000-level document, once: it takes seconds.
        const auto start = Clock::now();
        QDomDocument doc;
        doc.setContent(deep5000);
        std::printf("| %-34s | %9.1f KiB | %12.1f |\n", "  same, setContent alone (1 run)", deep5000.size() / 1024.0,
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }

    std::printf("\nWriting with indent 1 (microseconds per call)\n\n");
    std::printf("| %-34s | %13s | %12s | %12s | %9s |\n", "document", "text size", "QDom", "toString()", "overhead");
    std::printf("|%s|%s|%s|%s|%s|\n", "------------------------------------", "---------------", "--------------",
                "--------------", "-----------");
    for (const Input &input : inputs) {
        QDomDocument doc;
        doc.setContent(input.data);
        const QString reference = doc.toString(1);
        if (OvXmlIo::toString(doc, 1) != reference) {
            std::fprintf(stderr, "output differs from QDom for %s\n", input.name);
            return 1;
        }
        const auto [qdom, ours] = measurePair([&] { doc.toString(1); }, [&] { OvXmlIo::toString(doc, 1); });
        row(input.name, reference.size() * 2, qdom, ours);
    }
    return 0;
}
