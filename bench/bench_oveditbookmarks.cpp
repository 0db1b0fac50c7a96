// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Times the bookmark editor and its item model on large collections:
//   open:    loading the manager alone vs opening the editor window on it
//   expand:  filling a QStandardItemModel with 5000 rows vs reading and
//            showing a 5000-entry folder of OvBookmarkModel
//   search:  one traversal reading titles and URLs vs one search keystroke
// Each figure is the median of several samples, the samples of two compared
// operations alternating.
//
// Usage: bench_oveditbookmarks [samples]   (default 9)

#include "oveditorwindow.h"

#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvBookmarkModel>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Samples taken of each operation. main() replaces the default with its argument but keeps it at 1
// or more, because median() needs at least one value.
int g_samples = 9;

// Milliseconds of one run of @p operation after @p prepare (not timed).
double once(const std::function<void()> &prepare, const std::function<void()> &operation,
            const std::function<void()> &finish)
{
    // Only operation() lies between the two clock readings. The time is stored before finish()
    // runs, so neither setting up nor tearing down an object counts toward a sample.
    prepare();
    const auto start = Clock::now();
    operation();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    finish();
    return ms;
}

// Takes a copy because nth_element reorders the values. An even number of samples gives the upper
// of the two middle ones: with 4 values the index is 2, the third smallest. The vector must not be
// empty.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// One side of a comparison. prepare and finish default to doing nothing; operation has no default
// and must be set, since calling an empty std::function throws.
struct Timed {
    std::function<void()> prepare = [] {};
    std::function<void()> operation;
    std::function<void()> finish = [] {};
};

// Runs both operations once without recording them, so that first-use costs such as a cold file
// cache stay out of the samples. The sampling loop then takes one sample of each in turn, so a
// slow spell of the machine falls on both sides. Returns the medians in the order of the
// arguments.
std::pair<double, double> measurePair(const Timed &first, const Timed &second)
{
    once(first.prepare, first.operation, first.finish);
    once(second.prepare, second.operation, second.finish);
    std::vector<double> a;
    std::vector<double> b;
    for (int s = 0; s < g_samples; ++s) {
        a.push_back(once(first.prepare, first.operation, first.finish));
        b.push_back(once(second.prepare, second.operation, second.finish));
    }
    return {median(a), median(b)};
}

// Prints the baseline, then the measured time with its ratio to the baseline. With a base of 200
// ms and a value of 290 ms the ratio is 1.45, which is "ok" under a limit of 1.5. "OVER" is only
// printed: the exit code of the program does not depend on it.
void report(const char *what, const char *baseline, double base, const char *measured, double value, double limit)
{
    std::printf("%-8s %-54s %10.1f ms\n", what, baseline, base);
    std::printf("%-8s %-54s %10.1f ms   ratio %.2f (limit %.1f) %s\n", "", measured, value, value / base, limit,
                value / base <= limit ? "ok" : "OVER");
}

// 50 folders at the top, each with 20 folders of 100 bookmarks: 100 000
// bookmarks, every one with a title, a location and an icon in its metadata.
QByteArray largeCollection()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n";
    // Runs on across folders while i restarts in each one, so hosts and titles are unique in the
    // whole collection. Folder 1, topic 2, entry 3 has n = 1 * 2000 + 2 * 100 + 3 = 2203, giving
    // site-2203.example/path/3 and the title "Page 2203". The search queries in main() rely on
    // this numbering for their match counts.
    int n = 0;
    for (int top = 0; top < 50; ++top) {
        xml += "<folder><title>Folder " + QByteArray::number(top) + "</title>\n";
        for (int sub = 0; sub < 20; ++sub) {
            xml += " <folder><title>Topic " + QByteArray::number(top) + '.' + QByteArray::number(sub) + "</title>\n";
            for (int i = 0; i < 100; ++i, ++n) {
                xml += "  <bookmark href=\"https://site-" + QByteArray::number(n) + ".example/path/"
                    + QByteArray::number(i) + "\"><title>Page " + QByteArray::number(n)
                    + "</title><info><metadata owner=\"http://freedesktop.org\">"
                    + "<bookmark:icon name=\"text-html\"/></metadata></info></bookmark>\n";
            }
            xml += " </folder>\n";
        }
        xml += "</folder>\n";
    }
    return xml + "</xbel>\n";
}

// A single top folder holding @p count bookmarks directly. Each has a description besides its
// title and location, so there is text for all three columns of the models compared in main().
QByteArray bigFolder(int count)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel><folder><title>Big</title>\n";
    for (int i = 0; i < count; ++i)
        xml += "<bookmark href=\"https://site-" + QByteArray::number(i) + ".example/\"><title>Page "
            + QByteArray::number(i) + "</title><desc>note " + QByteArray::number(i) + "</desc></bookmark>\n";
    return xml + "</folder></xbel>\n";
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A write that takes fewer bytes than given counts as a failure too, so main() does not go on
    // to time a truncated collection.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// One pass over the whole document reading what a search compares.
int traverse(const OvBookmarkGroup &root)
{
    int length = 0;
    // An explicit stack of folders still to read instead of recursion. The last folder found is
    // read first; the order does not matter, as only a sum of lengths is returned. Titles of
    // folders are not added.
    std::vector<OvBookmarkGroup> pending{root};
    while (!pending.empty()) {
        const OvBookmarkGroup folder = pending.back();
        pending.pop_back();
        for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry)) {
            if (entry.isGroup()) {
                pending.push_back(entry.toGroup());
                continue;
            }
            length += int(entry.fullText().size() + entry.url().toString().size());
        }
    }
    // Returned so that the caller can use it; a result nobody used could let the compiler drop
    // work from the loop.
    return length;
}
} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin while being constructed.
    // With this one the windows need no display, and grab() still renders them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        g_samples = std::max(1, atoi(argv[1]));
    // Turns off every message level of these categories; output written during a timed operation
    // would count toward its time.
    QLoggingCategory::setFilterRules(QStringLiteral("ovf.bookmarks*=false"));
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.xml"));
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    if (!dir.isValid() || !writeFile(large, largeCollection()) || !writeFile(big, bigFolder(5000))) {
        std::fprintf(stderr, "cannot write the collections\n");
        return 1;
    }
    std::printf("%d samples, medians\n\n", g_samples);

    {
        std::unique_ptr<OvBookmarkManager> manager;
        std::unique_ptr<OvEditorWindow> window;
        // Both operations finish with this. The window was given a plain pointer to the manager,
        // so it goes first. After the run that loads only the manager, window is null and its
        // reset does nothing.
        const auto drop = [&] {
            window.reset();
            manager.reset();
        };
        const auto [alone, editor]
            = measurePair({[] {}, [&] { manager = std::make_unique<OvBookmarkManager>(large); }, drop},
                          {[] {},
                           [&] {
                               // Loads the file again, as the baseline does, so the ratio shows
                               // what the editor adds: a limit of 1.5 lets the window cost half as
                               // much as the loading.
                               manager = std::make_unique<OvBookmarkManager>(large);
                               window = std::make_unique<OvEditorWindow>(manager.get());
                               window->show();
                               // Laid out and painted once.
                               QCoreApplication::processEvents();
                               // Renders the window into a pixmap at once, which puts the painting
                               // inside the timed section.
                               window->grab();
                           },
                           drop});
        report("open", "OvBookmarkManager on 100 000 bookmarks", alone, "manager + editor window shown and painted",
               editor, 1.5);
    }

    {
        OvBookmarkManager manager(big);
        const OvBookmarkGroup folder = manager.root().first().toGroup();
        // The texts are collected before any timing, so filling the QStandardItemModel is not
        // charged for reading them from the document.
        QStringList names;
        QStringList locations;
        QStringList comments;
        for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry)) {
            names.append(entry.fullText());
            locations.append(entry.url().toDisplayString());
            comments.append(entry.description());
        }
        std::unique_ptr<QStandardItemModel> plain;
        const auto [filled, read]
            = measurePair({[] {},
                           [&] {
                               plain = std::make_unique<QStandardItemModel>(0, 3);
                               QStandardItem *top = new QStandardItem(QStringLiteral("Big"));
                               // The model takes ownership of the item, and the item of the rows
                               // appended to it below, so resetting the model frees them all.
                               plain->appendRow(top);
                               for (int i = 0; i < names.size(); ++i)
                                   top->appendRow({new QStandardItem(names.at(i)), new QStandardItem(locations.at(i)),
                                                   new QStandardItem(comments.at(i))});
                           },
                           [&] { plain.reset(); }},
                          {[] {},
                           [&] {
                               // A new model for each run, so the folder has to be read again
                               // every time. As a local it is also destroyed inside the timed
                               // section.
                               OvBookmarkModel model(&manager);
                               model.fetchMore(model.index(0, 0));
                           },
                           [] {}});
        report("expand", "QStandardItemModel filled with 5000 rows", filled,
               "OvBookmarkModel reads the 5000-entry folder", read, 2.0);

        std::unique_ptr<OvBookmarkModel> model;
        std::unique_ptr<QTreeView> view;
        const auto [plainShown, shown]
            = measurePair({[&] {
                               // Creating the window and showing it with an empty model is left to
                               // the untimed part; the sample covers filling, expanding and
                               // painting.
                               plain = std::make_unique<QStandardItemModel>(0, 3);
                               view = std::make_unique<QTreeView>();
                               view->resize(900, 600);
                               // Lets the view use one height for all rows instead of measuring
                               // each of the 5000. Both views are set up alike, so that the models
                               // are what differs.
                               view->setUniformRowHeights(true);
                               view->setModel(plain.get());
                               view->show();
                               QCoreApplication::processEvents();
                           },
                           [&] {
                               QStandardItem *top = new QStandardItem(QStringLiteral("Big"));
                               plain->appendRow(top);
                               for (int i = 0; i < names.size(); ++i)
                                   top->appendRow({new QStandardItem(names.at(i)), new QStandardItem(locations.at(i)),
                                                   new QStandardItem(comments.at(i))});
                               view->expand(plain->index(0, 0));
                               view->grab();
                           },
                           [&] {
                               // The view does not own its model. It is destroyed first so that it
                               // never outlives the model it shows.
                               view.reset();
                               plain.reset();
                           }},
                          {[&] {
                               model = std::make_unique<OvBookmarkModel>(&manager);
                               view = std::make_unique<QTreeView>();
                               view->resize(900, 600);
                               view->setUniformRowHeights(true);
                               view->setModel(model.get());
                               view->show();
                               QCoreApplication::processEvents();
                           },
                           [&] {
                               // Expanding makes the view fetch the children of the folder from
                               // the new model, so reading them is timed here just as filling the
                               // rows is on the other side.
                               view->expand(model->index(0, 0));
                               view->grab();
                           },
                           [&] {
                               view.reset();
                               model.reset();
                           }});
        report("", "the same, in a tree view, expanded and painted", plainShown,
               "OvBookmarkModel in a tree view, expanded and painted", shown, 2.0);
    }

    {
        OvBookmarkManager manager(large);
        // Volatile, so each result of traverse() has to be stored and the baseline cannot be
        // optimized away.
        volatile int sink = 0;
        // The counts follow from n running from 0 to 99999. Numbers starting with 77 are 77,
        // 770-779, 7700-7799 and 77000-77999: 1 + 10 + 100 + 1000 = 1111. Those starting with 4
        // add a fifth group of 10000, giving 11111; the titles are written "Page", so that count
        // needs a search that ignores case.
        const struct {
            const char *query;
            const char *label;
        } queries[] = {
            {"site-77", "search keystroke, 1 111 matches"},
            {"nowhere", "search keystroke, no match"},
            {"page 4", "search keystroke, 11 111 matches"},
            {"example", "search keystroke, all 100 000 match"},
        };
        for (const auto &query : queries) {
            std::unique_ptr<OvBookmarkModel> model;
            // The traversal is measured anew for each query, next to the search it is compared
            // with. Each search gets a model built just before it, so no sample profits from an
            // earlier one.
            const auto [walk, search] = measurePair({[] {}, [&] { sink = sink + traverse(manager.root()); }, [] {}},
                                                    {[&] { model = std::make_unique<OvBookmarkModel>(&manager); },
                                                     [&] { model->setFilterText(QString::fromLatin1(query.query)); },
                                                     [&] { model.reset(); }});
            report("search", "one traversal reading titles and URLs", walk, query.label, search, 2.0);
        }

        // The same keystroke typed into the editor: the model and the tree
        // with every folder leading to a match open.
        std::unique_ptr<OvEditorWindow> window;
        // Owned by the window. It is looked up again in each prepare step and dangles once the
        // window is reset, so use it only in between.
        QLineEdit *field = nullptr;
        const auto [walk, typed] = measurePair({[] {}, [&] { sink = sink + traverse(manager.root()); }, [] {}},
                                               {[&] {
                                                    window = std::make_unique<OvEditorWindow>(&manager);
                                                    window->show();
                                                    QCoreApplication::processEvents();
                                                    // Found by object name: the search field of the
                                                    // editor has to be called "search", or this is null
                                                    // and the next line crashes.
                                                    field = window->findChild<QLineEdit *>(QStringLiteral("search"));
                                                    // Typed before the clock starts, so the sample is
                                                    // one more character, narrowing 11111 matches to
                                                    // 1111.
                                                    field->setText(QStringLiteral("site-7"));
                                                },
                                                [&] {
                                                    field->setText(QStringLiteral("site-77"));
                                                    // No events are processed after setText(), so the
                                                    // time covers what these two calls do themselves.
                                                    window->grab();
                                                },
                                                [&] { window.reset(); }});
        report("search", "one traversal reading titles and URLs", walk, "in the editor, 1 111 matches, painted", typed,
               2.0);
    }
    return 0;
}
