// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Every operation a user waits for, timed against its floor: the least that
// Qt alone needs for the same job. Each iteration runs the operation and its
// floor once, in turns, so drift in the machine's speed hits both alike; the
// reported time is the operation's, "floor" the floor's (both milliseconds
// per call) and "ratio" their quotient over the run.
//
// Usage: bench_ovbookmarks [Google Benchmark flags]
//        bench_ovbookmarks --peak-rss manager|qdom|none <file>   (child mode)

#include "benchcorpus.h"
#include "testicontheme.h"

#include <OvBookmarkDialog>
#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>
#include <OvBookmarkManager>
#include <OvBookmarkMenu>
#include <OvBookmarkSnapshot>

#include <QApplication>
#include <QDialog>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace
{
using Clock = std::chrono::steady_clock;
using Timed = std::function<double()>; // runs once, returns the seconds it counts

QTemporaryDir *g_dir = nullptr;

template<typename F>
double timed(F &&f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One call of @p op and one of @p floor per iteration, the order swapped each time.
void runPair(benchmark::State &state, const Timed &op, const Timed &floor, int bookmarks = 0)
{
    double opTotal = 0;
    double floorTotal = 0;
    bool opFirst = true;
    for (auto _ : state) {
        double a = 0;
        double b = 0;
        if (opFirst) {
            a = op();
            b = floor();
        } else {
            b = floor();
            a = op();
        }
        opFirst = !opFirst;
        opTotal += a;
        floorTotal += b;
        state.SetIterationTime(a);
    }
    state.counters[" floor_ms"] = benchmark::Counter(floorTotal * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floorTotal > 0 ? opTotal / floorTotal : 0;
    if (bookmarks)
        state.counters["ns/bm"] = benchmark::Counter(opTotal * 1e9 / bookmarks, benchmark::Counter::kAvgIterations);
}

struct Corpus {
    QString name;
    int bookmarks = 0;
    OvBench::Shape shape = OvBench::Shape::Nested;
};

QString corpusName(int bookmarks, OvBench::Shape shape)
{
    return (shape == OvBench::Shape::Flat ? QLatin1String("flat/") : QLatin1String("nested/"))
        + QString::number(bookmarks / 1000) + QLatin1Char('k');
}

// The file holding a corpus, written once per run.
QString corpusFile(const QString &name, const std::function<QByteArray()> &make)
{
    static QHash<QString, QString> files;
    auto it = files.constFind(name);
    if (it != files.constEnd())
        return *it;
    QString path = g_dir->filePath(QString(name).replace(QLatin1Char('/'), QLatin1Char('-')) + QLatin1String(".xbel"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(make()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return *files.insert(name, path);
}

QString corpusFile(const Corpus &corpus)
{
    return corpusFile(corpus.name, [corpus] { return OvBench::collection(corpus.bookmarks, corpus.shape); });
}

// The least any walk over the entries does: every child element of every
// folder looked at once, folders descended. @p onBookmark sees each bookmark.
template<typename F>
int walkEntries(const QDomElement &root, F &&onBookmark)
{
    const QString folderTag = QStringLiteral("folder");
    const QString bookmarkTag = QStringLiteral("bookmark");
    int entries = 0;
    QDomElement parent = root;
    QDomElement current = parent.firstChildElement();
    for (;;) {
        if (current.isNull()) {
            if (parent == root)
                return entries;
            current = parent.nextSiblingElement();
            parent = parent.parentNode().toElement();
            continue;
        }
        const QString tag = current.tagName();
        ++entries;
        if (tag == folderTag) {
            parent = current;
            current = current.firstChildElement();
            continue;
        }
        if (tag == bookmarkTag)
            onBookmark(current);
        current = current.nextSiblingElement();
    }
}

class CountingTraverser : public OvBookmarkGroupTraverser
{
public:
    int count = 0;
    void visit(const OvBookmark &) override { ++count; }
    void visitEnter(const OvBookmarkGroup &) override { ++count; }
};

QDomElement lastBookmark(const OvBookmarkGroup &root)
{
    QDomElement last;
    walkEntries(root.internalElement(), [&last](const QDomElement &e) { last = e; });
    return last;
}

// Sibling steps from the first child element of @p target's parent up to @p target,
// on every level: what a position lookup costs in bare DOM steps.
int bareSteps(const QDomElement &target)
{
    int steps = 0;
    for (QDomElement e = target; !e.parentNode().isNull() && e.parentNode().isElement();
         e = e.parentNode().toElement()) {
        for (QDomElement s = e.parentNode().firstChildElement(); !s.isNull() && s != e; s = s.nextSiblingElement())
            ++steps;
    }
    return steps;
}

const std::vector<Corpus> &corpora()
{
    static const std::vector<Corpus> all = [] {
        std::vector<Corpus> list;
        for (OvBench::Shape shape : {OvBench::Shape::Nested, OvBench::Shape::Flat}) {
            for (int n : {1000, 10000, 100000})
                list.push_back({corpusName(n, shape), n, shape});
        }
        return list;
    }();
    return all;
}

void load(benchmark::State &state, const Corpus &corpus)
{
    const QString path = corpusFile(corpus);
    runPair(
        state,
        [&] {
            return timed([&] {
                OvBookmarkManager manager(path);
                benchmark::DoNotOptimize(manager.root());
            });
        },
        [&] {
            return timed([&] {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                QDomDocument doc;
                doc.setContent(file.readAll());
                benchmark::DoNotOptimize(doc);
            });
        },
        corpus.bookmarks);
}

// A snapshot of a loaded manager's document, against the load itself.
void snapshotOfDocument(benchmark::State &state, const Corpus &corpus)
{
    const QString path = corpusFile(corpus);
    const OvBookmarkManager loaded(path);
    runPair(
        state, [&] { return timed([&] { benchmark::DoNotOptimize(OvBookmarkSnapshot::fromManager(loaded).size()); }); },
        [&] {
            return timed([&] {
                OvBookmarkManager manager(path);
                benchmark::DoNotOptimize(manager.root());
            });
        },
        corpus.bookmarks);
}

void save(benchmark::State &state, const Corpus &corpus)
{
    // A copy of its own: the manager writes its file, backup and cache.
    const QString path
        = g_dir->filePath(QStringLiteral("save-") + QString(corpus.name).replace(QLatin1Char('/'), QLatin1Char('-')));
    QFile::remove(path);
    QFile::copy(corpusFile(corpus), path);
    OvBookmarkManager manager(path);
    manager.save(); // the backup and the cache exist from now on, as in use
    const QDomDocument doc = manager.internalDocument();
    const QString floorPath = path + QLatin1String(".floor");
    runPair(
        state, [&] { return timed([&] { manager.emitChanged(); }); },
        [&] {
            return timed([&] {
                QSaveFile file(floorPath);
                file.open(QIODevice::WriteOnly);
                file.write(doc.toString(1).toUtf8());
                file.commit();
            });
        },
        corpus.bookmarks);
}

void urlIndex(benchmark::State &state, const Corpus &corpus)
{
    const QString path = corpusFile(corpus);
    const QString url = QStringLiteral("https://example.org/articles/%1?ref=menu&lang=en").arg(corpus.bookmarks / 2);
    const QString href = QStringLiteral("href");
    // A fresh manager per call, since only its first lookup builds the
    // index; the floor walks that same document, so that both see the nodes
    // laid out in memory alike. The floor compares every href with the URL:
    // less (its length alone, say) cannot tell which bookmarks are the page's,
    // and reading the text of 100k hrefs spread over the heap is most of the
    // cost.
    double opTotal = 0;
    double floorTotal = 0;
    bool opFirst = true;
    for (auto _ : state) {
        OvBookmarkManager manager(path);
        const QDomElement root = manager.internalDocument().documentElement();
        const auto floor = [&] {
            return timed([&] {
                qsizetype matches = 0;
                walkEntries(root, [&](const QDomElement &e) { matches += e.attribute(href) == url; });
                if (matches == 0)
                    qFatal("no bookmark for %s", qPrintable(url));
            });
        };
        const auto op = [&] {
            return timed([&] {
                if (!manager.updateAccessMetadata(url))
                    qFatal("no bookmark for %s", qPrintable(url));
            });
        };
        double a = 0;
        if (opFirst) {
            a = op();
            floorTotal += floor();
        } else {
            floorTotal += floor();
            a = op();
        }
        opFirst = !opFirst;
        opTotal += a;
        state.SetIterationTime(a);
    }
    state.counters[" floor_ms"] = benchmark::Counter(floorTotal * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = opTotal / floorTotal;
    state.counters["ns/bm"] = benchmark::Counter(opTotal * 1e9 / corpus.bookmarks, benchmark::Counter::kAvgIterations);
}

// Later lookups, by hash.
void urlLookup(benchmark::State &state, const Corpus &corpus)
{
    OvBookmarkManager manager(corpusFile(corpus));
    const QString url = QStringLiteral("https://example.org/articles/%1?ref=menu&lang=en").arg(corpus.bookmarks / 2);
    manager.updateAccessMetadata(url);
    manager.updateAccessMetadata(url);
    for (auto _ : state) {
        state.SetIterationTime(timed([&] { manager.updateAccessMetadata(url); }));
    }
}

void traversal(benchmark::State &state, const Corpus &corpus)
{
    OvBookmarkManager manager(corpusFile(corpus));
    const OvBookmarkGroup root = manager.root();
    runPair(
        state,
        [&] {
            return timed([&] {
                CountingTraverser traverser;
                traverser.traverse(root);
                benchmark::DoNotOptimize(traverser.count);
            });
        },
        [&] {
            return timed(
                [&] { benchmark::DoNotOptimize(walkEntries(root.internalElement(), [](const QDomElement &) {})); });
        },
        corpus.bookmarks);
}

// address() and findByAddress() of the last bookmark, against the bare
// sibling steps that lead to it.
void addressing(benchmark::State &state, const Corpus &corpus, bool find)
{
    OvBookmarkManager manager(corpusFile(corpus));
    const OvBookmark last(lastBookmark(manager.root()));
    const QString address = last.address();
    if (manager.findByAddress(address) != last)
        qFatal("address %s does not lead back", qPrintable(address));
    const QDomElement target = last.internalElement();
    runPair(
        state,
        [&] {
            return timed([&] {
                if (find)
                    benchmark::DoNotOptimize(manager.findByAddress(address));
                else
                    benchmark::DoNotOptimize(last.address());
            });
        },
        [&] { return timed([&] { benchmark::DoNotOptimize(bareSteps(target)); }); });
}

// findById() of the last bookmark, against a bare lookup of its id in a hash
// of every bookmark's.
void findingById(benchmark::State &state, const Corpus &corpus)
{
    OvBookmarkManager manager(corpusFile(corpus));
    const OvBookmark last(lastBookmark(manager.root()));
    const QString id = last.id();
    if (id.isEmpty() || manager.findById(id) != last)
        qFatal("id %s does not lead back", qPrintable(id));
    QHash<QString, QDomElement> bare;
    const QDomNodeList bookmarks = manager.internalDocument().elementsByTagName(QStringLiteral("bookmark"));
    for (int i = 0; i < bookmarks.length(); ++i) {
        const QDomElement element = bookmarks.item(i).toElement();
        bare.insert(element.attribute(QStringLiteral("id")), element);
    }
    runPair(
        state, [&] { return timed([&] { benchmark::DoNotOptimize(manager.findById(id)); }); },
        [&] { return timed([&] { benchmark::DoNotOptimize(bare.value(id)); }); });
}

QString bigFoldersFile()
{
    return corpusFile(QStringLiteral("big-folders"), [] { return OvBench::bigFolders(); });
}

QAction *moreEntry(const QMenu *menu)
{
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        if (action->objectName() == QLatin1String("more_bookmarks"))
            return action;
    }
    return nullptr;
}

// The rebuild of a folder's menu as it is about to be shown, laid out, against
// a bare QMenu with as many actions carrying a theme icon. A menu shows one
// page of a long folder (as many entries as fit on the screen, then "More
// Bookmarks"), so that page is what the user waits for. With @p deepPage, the
// page is the one reached through @p deepPage "More Bookmarks" entries after
// the folder changed, and its filling is what is timed.
void menu(benchmark::State &state, int entries, int deepPage)
{
    OvBookmarkManager manager(bigFoldersFile());
    const QString address = entries == 1000 ? QStringLiteral("/1") : QStringLiteral("/2");
    QMenu qmenu;
    OvBookmarkMenu bookmarkMenu(&manager, nullptr, &qmenu, address);
    // Rebuilds the folder's menu and opens the pages up to the one timed.
    const auto open = [&]() -> QMenu * {
        bookmarkMenu.slotBookmarksChanged(address);
        bookmarkMenu.ensureUpToDate();
        QMenu *page = &qmenu;
        for (int i = 0; i < deepPage; ++i) {
            QAction *more = moreEntry(page);
            if (!more)
                qFatal("no page %d", i + 1);
            page = more->menu();
            if (i + 1 < deepPage)
                Q_EMIT page->aboutToShow();
        }
        return page;
    };
    QMenu *page = open();
    if (deepPage)
        Q_EMIT page->aboutToShow();
    const int shown = int(page->actions().size());
    if (shown < 2 || !moreEntry(page))
        qFatal("the page holds %d entries and no more", shown);
    runPair(
        state,
        [&] {
            if (!deepPage) {
                bookmarkMenu.slotBookmarksChanged(address);
                return timed([&] { bookmarkMenu.ensureUpToDate(); });
            }
            QMenu *deep = open();
            return timed([&] { Q_EMIT deep->aboutToShow(); });
        },
        [&] {
            return timed([&] {
                QMenu bare;
                for (int i = 0; i < shown; ++i)
                    bare.addAction(QIcon::fromTheme(QStringLiteral("text-html")),
                                   QStringLiteral("Article %1 \u2013 caf\u00e9 notes").arg(i));
                bare.adjustSize();
            });
        });
    state.counters["entries"] = shown;
}

OvBookmark::List entriesOf(const OvBookmarkGroup &group)
{
    OvBookmark::List list;
    for (OvBookmark bm = group.first(); !bm.isNull(); bm = group.next(bm))
        list.append(bm);
    return list;
}

void populateMime(benchmark::State &state)
{
    OvBookmarkManager manager(bigFoldersFile());
    const OvBookmark::List list = entriesOf(manager.findByAddress(QStringLiteral("/1")).toGroup());
    runPair(
        state,
        [&] {
            return timed([&] {
                QMimeData mime;
                list.populateMimeData(&mime);
            });
        },
        [&] {
            // QDom writing the same elements, and the URL list.
            return timed([&] {
                QMimeData mime;
                QList<QUrl> urls;
                QString text;
                QTextStream stream(&text);
                stream << "<!DOCTYPE xbel>\n<xbel>\n";
                for (const OvBookmark &bm : list) {
                    urls.append(QUrl(bm.internalElement().attribute(QStringLiteral("href"))));
                    bm.internalElement().save(stream, 1);
                }
                stream << "</xbel>\n";
                stream.flush();
                mime.setUrls(urls);
                mime.setData(QStringLiteral("application/x-xbel"), text.toUtf8());
            });
        });
}

void fromMime(benchmark::State &state)
{
    OvBookmarkManager manager(bigFoldersFile());
    const OvBookmark::List list = entriesOf(manager.findByAddress(QStringLiteral("/1")).toGroup());
    QMimeData mime;
    list.populateMimeData(&mime);
    const QByteArray payload = mime.data(QStringLiteral("application/x-xbel"));
    runPair(
        state,
        [&] {
            return timed([&] {
                QDomDocument target;
                const OvBookmark::List decoded = OvBookmark::List::fromMimeData(&mime, target);
                if (decoded.size() != list.size())
                    qFatal("decoded %d of %d", int(decoded.size()), int(list.size()));
            });
        },
        [&] {
            return timed([&] {
                QDomDocument target;
                target.setContent(payload);
                QList<QDomElement> decoded;
                for (QDomElement e = target.documentElement().firstChildElement(); !e.isNull();
                     e = e.nextSiblingElement())
                    decoded.append(e);
                benchmark::DoNotOptimize(decoded);
            });
        });
}

// The dialog's folder tree: built, shown and closed, against a bare dialog
// with a QTreeWidget holding one expanded item per folder.
void dialogTree(benchmark::State &state, const Corpus &corpus)
{
    OvBookmarkManager manager(corpusFile(corpus));
    const QDomElement root = manager.root().internalElement();
    runPair(
        state,
        [&] {
            return timed([&] {
                OvBookmarkDialog dialog(&manager);
                QTimer::singleShot(0, &dialog, &QDialog::reject);
                dialog.selectFolder();
            });
        },
        [&] {
            return timed([&] {
                QDialog dialog;
                auto *layout = new QVBoxLayout(&dialog);
                auto *tree = new QTreeWidget(&dialog);
                layout->addWidget(tree);
                auto *top = new QTreeWidgetItem(tree, {QStringLiteral("Bookmarks")});
                top->setIcon(0, QIcon::fromTheme(QStringLiteral("bookmarks")));
                tree->expandItem(top);
                // Folders in document order, each below the item of its parent.
                const QString folderTag = QStringLiteral("folder");
                std::vector<std::pair<QDomElement, QTreeWidgetItem *>> pending{{root, top}};
                while (!pending.empty()) {
                    const auto [element, item] = pending.back();
                    pending.pop_back();
                    std::vector<std::pair<QDomElement, QTreeWidgetItem *>> children;
                    for (QDomElement f = element.firstChildElement(folderTag); !f.isNull();
                         f = f.nextSiblingElement(folderTag)) {
                        auto *child = new QTreeWidgetItem(item, {f.firstChildElement(QStringLiteral("title")).text()});
                        child->setIcon(0, QIcon::fromTheme(QStringLiteral("folder-bookmarks")));
                        tree->expandItem(child);
                        children.emplace_back(f, child);
                    }
                    pending.insert(pending.end(), children.rbegin(), children.rend());
                }
                QTimer::singleShot(0, &dialog, &QDialog::reject);
                dialog.exec();
            });
        });
}

// Peak resident memory of a child process that loads @p file, in KiB.
double childPeak(const QString &mode, const QString &file)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-rss"), mode, file});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        qFatal("peak-rss child failed: %s", child.readAllStandardError().constData());
    return child.readAllStandardOutput().trimmed().toDouble();
}

void peakRss(benchmark::State &state, const Corpus &corpus)
{
    const QString path = corpusFile(corpus);
    double manager = 0;
    double qdom = 0;
    double none = 0;
    for (auto _ : state) {
        // In turns, as the timings are.
        manager = childPeak(QStringLiteral("manager"), path);
        qdom = childPeak(QStringLiteral("qdom"), path);
        none = childPeak(QStringLiteral("none"), path);
        state.SetIterationTime(1);
    }
    state.counters["manager_MiB"] = manager / 1024;
    state.counters["qdom_MiB"] = qdom / 1024;
    state.counters["empty_MiB"] = none / 1024;
    state.counters["ratio"] = manager / qdom;
    state.counters["net_ratio"] = (manager - none) / (qdom - none);
}

long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

int peakRssChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = argv[2];
    const QString path = QString::fromLocal8Bit(argv[3]);
    std::unique_ptr<OvBookmarkManager> manager;
    QDomDocument doc;
    if (mode == "manager") {
        manager = std::make_unique<OvBookmarkManager>(path);
    } else if (mode == "qdom") {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        doc.setContent(file.readAll());
    }
    std::printf("%ld\n", peakRssKiB());
    return 0;
}

template<typename F>
benchmark::internal::Benchmark *add(const QString &name, F &&f)
{
    return benchmark::RegisterBenchmark(qPrintable(name), std::forward<F>(f))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--peak-rss") == 0)
        return peakRssChild(argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("ovf.bookmarks*.warning=false\nqt.qpa.*=false"));
    QTemporaryDir dir;
    g_dir = &dir;
    if (!OvTest::installIconTheme(dir.filePath(QStringLiteral("icons")),
                                  {QStringLiteral("text-html"), QStringLiteral("folder-bookmarks"),
                                   QStringLiteral("bookmarks"), QStringLiteral("edit-clear")}))
        qFatal("cannot write the icon theme");

    for (const Corpus &c : corpora()) {
        add(QStringLiteral("load/") + c.name, [&c](benchmark::State &s) { load(s, c); });
    }
    for (const Corpus &c : corpora()) {
        add(QStringLiteral("snapshotOfDocument/") + c.name, [&c](benchmark::State &s) { snapshotOfDocument(s, c); });
    }
    for (const Corpus &c : corpora()) {
        add(QStringLiteral("emitChanged/") + c.name, [&c](benchmark::State &s) { save(s, c); });
    }
    for (const Corpus &c : corpora()) {
        // Each call loads a collection untimed first: a few suffice.
        add(QStringLiteral("urlIndex/") + c.name, [&c](benchmark::State &s) {
            urlIndex(s, c);
        })->Iterations(c.bookmarks >= 100000 ? 6 : 30);
        add(QStringLiteral("urlLookup/") + c.name, [&c](benchmark::State &s) { urlLookup(s, c); });
    }
    for (const Corpus &c : corpora()) {
        add(QStringLiteral("traversal/") + c.name, [&c](benchmark::State &s) { traversal(s, c); });
    }
    for (const Corpus &c : corpora()) {
        if (c.bookmarks < 100000)
            continue;
        // The floor takes milliseconds, the lookups microseconds: a fixed
        // count keeps the run short.
        add(QStringLiteral("address/") + c.name, [&c](benchmark::State &s) {
            addressing(s, c, false);
        })->Iterations(200);
        add(QStringLiteral("findByAddress/") + c.name, [&c](benchmark::State &s) {
            addressing(s, c, true);
        })->Iterations(200);
        add(QStringLiteral("findById/") + c.name, [&c](benchmark::State &s) { findingById(s, c); })->Iterations(2000);
    }
    for (int entries : {1000, 5000}) {
        add(QStringLiteral("menu/%1").arg(entries), [entries](benchmark::State &s) { menu(s, entries, 0); });
    }
    // A page deep in the "More Bookmarks" chain of the long folder; each
    // iteration opens every page before it untimed.
    add(QStringLiteral("menu/5000/page100"), [](benchmark::State &s) { menu(s, 5000, 100); })->Iterations(60);
    add(QStringLiteral("populateMimeData/1000"), [](benchmark::State &s) { populateMime(s); });
    add(QStringLiteral("fromMimeData/1000"), [](benchmark::State &s) { fromMime(s); });
    add(QStringLiteral("dialogFolderTree/nested/100k"), [](benchmark::State &s) { dialogTree(s, corpora()[2]); });
    for (const Corpus &c : corpora()) {
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("peakRss/") + c.name),
                                     [&c](benchmark::State &s) { peakRss(s, c); })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(1);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
