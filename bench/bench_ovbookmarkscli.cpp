// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Times each command of ovbookmarks as a whole process against its floor, a
// program that reads the same file once with QXmlStreamReader and keeps
// every entry's title, URL and parent (ovbenchfloor.cpp). Each iteration
// runs the command and the floor once, the order swapped every time; the
// wall time and peak resident memory of each process come from a small
// runner (ovbenchrun.cpp) that forks it and asks the kernel (wait4).

#include "benchcorpus.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
QTemporaryDir *g_dir = nullptr;

struct Run {
    double seconds = 0;
    double peakMiB = 0;
};

// Runs @p arguments (the program first) through ovbenchrun, which measures it.
Run runProcess(const QStringList &arguments)
{
    QProcess runner;
    runner.start(QStringLiteral(OV_RUNNER_PATH), arguments);
    if (!runner.waitForFinished(600000) || runner.exitStatus() != QProcess::NormalExit || runner.exitCode() != 0)
        qFatal("%s failed", qPrintable(arguments.join(QLatin1Char(' '))));
    const QList<QByteArray> figures = runner.readAllStandardOutput().trimmed().split(' ');
    return {figures.value(0).toDouble(), figures.value(1).toDouble() / 1024};
}

struct Corpus {
    QString name;
    QString file;
    int bookmarks = 0;
    OvBench::Shape shape = OvBench::Shape::Nested;
};

std::vector<Corpus> &corpora()
{
    static std::vector<Corpus> list;
    return list;
}

struct Command {
    QString name;
    QStringList arguments; // after "--file FILE"; "%out" names a scratch output file
    bool writes = false; // runs on a fresh copy of the corpus each time
};

// An entry deep in the collection, named as the user would by address.
QString lastBookmarkAddress(const Corpus &corpus)
{
    return corpus.shape == OvBench::Shape::Flat ? QStringLiteral("/%1").arg(corpus.bookmarks - 20)
                                                : QStringLiteral("/1/0/0");
}

// OV_BENCH_CLI runs another build of the tool, e.g. a copy of an older one.
QString cliPath()
{
    const QString other = qEnvironmentVariable("OV_BENCH_CLI");
    return other.isEmpty() ? QStringLiteral(OV_CLI_PATH) : other;
}

void runCommand(benchmark::State &state, const Corpus &corpus, const Command &command)
{
    const QString scratch = g_dir->filePath(QStringLiteral("scratch.xbel"));
    const QString out = g_dir->filePath(QStringLiteral("out.html"));
    QStringList arguments{cliPath(), QStringLiteral("--file"), command.writes ? scratch : corpus.file};
    for (const QString &argument : command.arguments)
        arguments << (argument == QLatin1String("%out") ? out : argument);
    const QStringList floor{QStringLiteral(OV_FLOOR_PATH), corpus.file};

    double opTotal = 0;
    double floorTotal = 0;
    double opPeak = 0;
    double floorPeak = 0;
    bool opFirst = true;
    for (auto _ : state) {
        if (command.writes) {
            QFile::remove(scratch);
            QFile::remove(scratch + QStringLiteral(".bak"));
            if (!QFile::copy(corpus.file, scratch))
                qFatal("cannot copy the corpus");
        }
        Run op;
        Run base;
        if (opFirst) {
            op = runProcess(arguments);
            base = runProcess(floor);
        } else {
            base = runProcess(floor);
            op = runProcess(arguments);
        }
        opFirst = !opFirst;
        opTotal += op.seconds;
        floorTotal += base.seconds;
        opPeak = std::max(opPeak, op.peakMiB);
        floorPeak = std::max(floorPeak, base.peakMiB);
        state.SetIterationTime(op.seconds);
    }
    state.counters[" floor_ms"] = benchmark::Counter(floorTotal * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floorTotal > 0 ? opTotal / floorTotal : 0;
    state.counters["MiB"] = opPeak;
    state.counters["floor_MiB"] = floorPeak;
    state.counters["mem_ratio"] = floorPeak > 0 ? opPeak / floorPeak : 0;
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    for (const OvBench::Shape shape : {OvBench::Shape::Nested, OvBench::Shape::Flat}) {
        for (const int bookmarks : {1000, 10000, 100000}) {
            Corpus corpus;
            corpus.name = (shape == OvBench::Shape::Flat ? QLatin1String("flat/") : QLatin1String("nested/"))
                + QString::number(bookmarks / 1000) + QLatin1Char('k');
            corpus.file = dir.filePath(QString(corpus.name).replace(QLatin1Char('/'), QLatin1Char('-'))
                                       + QLatin1String(".xbel"));
            corpus.bookmarks = bookmarks;
            corpus.shape = shape;
            QFile file(corpus.file);
            if (!file.open(QIODevice::WriteOnly) || file.write(OvBench::collection(bookmarks, shape)) < 0)
                qFatal("cannot write the corpus");
            corpora().push_back(corpus);
        }
    }

    for (const Corpus &c : corpora()) {
        const std::vector<Command> commands{
            {QStringLiteral("list"), {QStringLiteral("list")}},
            {QStringLiteral("list --json"), {QStringLiteral("list"), QStringLiteral("--json")}},
            {QStringLiteral("tree"), {QStringLiteral("tree")}},
            {QStringLiteral("tree --json"), {QStringLiteral("tree"), QStringLiteral("--json")}},
            {QStringLiteral("find"), {QStringLiteral("find"), QStringLiteral("article 99")}},
            {QStringLiteral("check"), {QStringLiteral("check")}},
            {QStringLiteral("export"), {QStringLiteral("export"), QStringLiteral("%out")}},
            {QStringLiteral("add"), {QStringLiteral("add"), QStringLiteral("https://example.com/new")}, true},
            {QStringLiteral("remove"), {QStringLiteral("remove"), lastBookmarkAddress(c)}, true},
        };
        for (const Command &command : commands) {
            benchmark::RegisterBenchmark(qPrintable(command.name + QLatin1Char('/') + c.name),
                                         [c, command](benchmark::State &s) { runCommand(s, c, command); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(c.bookmarks >= 100000 ? 3 : 7);
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
