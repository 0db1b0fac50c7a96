// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvBookmarkModel>

#include "modeltestutil.h"
#include "testfiles.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
// The model rows and addresses used throughout follow from this tree: Bar is row 0 with A and B, F
// is row 1 with C and G, the separator is row 2 and E is row 3. D is the only entry two folders
// deep, at "/1/1/0". The text passes through ModelTest::withOwners() in init() before it is
// written. Any change here has to be carried into the expected outlines.
const char kFixture[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n"
      "<xbel>"
      "<folder toolbar=\"yes\"><title>Bar</title>"
      "<bookmark href=\"http://a.test/\"><title>A</title></bookmark>"
      "<bookmark href=\"http://b.test/\"><title>B</title><desc>bee note</desc></bookmark>"
      "</folder>"
      "<folder><title>F</title>"
      "<bookmark href=\"http://c.test/\"><title>C</title><info><metadata owner=\"{ov}\">"
      "<tags>news,Tech</tags><keyword>cee</keyword><time_added>500</time_added></metadata></info></bookmark>"
      "<folder><title>G</title><bookmark href=\"http://d.test/path\"><title>D</title></bookmark></folder>"
      "</folder>"
      "<separator/>"
      "<bookmark href=\"http://e.test/\"><title>E</title><info><metadata owner=\"{ov}\">"
      "<visit_count>3</visit_count><time_visited>1000</time_visited></metadata></info></bookmark>"
      "</xbel>";

// The model's tree as text, every folder read: "Bar(A B) F(C G(D)) - E".
QString outline(QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    // rowCount() stays 0 for a folder that was not read, so without this loop an unread folder
    // would print as empty. The loop ends only once canFetchMore() turns false.
    while (model.canFetchMore(parent))
        model.fetchMore(parent);
    QStringList parts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // The kind decides the form, not the number of children: an empty folder prints as
        // "Name()" and so differs from a bookmark.
        const int kind = index.data(OvBookmarkModel::KindRole).toInt();
        QString part = kind == OvBookmarkModel::SeparatorKind ? QStringLiteral("-") : index.data().toString();
        // The recursive call fetches the subfolder before its rows are counted.
        if (kind == OvBookmarkModel::FolderKind)
            part += QLatin1Char('(') + outline(model, index) + QLatin1Char(')');
        parts.append(part);
    }
    // A model without rows gives an empty string, which is what a filter without matches is
    // compared with.
    return parts.join(QLatin1Char(' '));
}

// The structural signals of a model in order, dataChanged left out.
class SignalLog : public QObject
{
public:
    // Only signals sent after construction are recorded, so create the log after any outline()
    // call whose fetching would insert rows.
    explicit SignalLog(QAbstractItemModel *model)
    {
        // Passing this as the context object ends the connections with the log, so no lambda can
        // append to a destroyed list.
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { names.append(QStringLiteral("insert")); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { names.append(QStringLiteral("remove")); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { names.append(QStringLiteral("layout")); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { names.append(QStringLiteral("reset")); });
    }
    QStringList names;
};

// A file that cannot be opened reads as empty, so a search for expected text in it fails the test
// instead of needing its own error path.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test runs init() and cleanup() around each test function and each of its data rows, so every
// case starts from a newly written copy of the fixture and may edit it freely. The tests change
// the tree through the manager's wrappers or through the model, then compare outline() and, where
// saving matters, the bytes on disk.
class tst_OvBookmarkModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void contents();
    void lazyFolders();
    void followsEdits_data();
    void followsEdits();
    void reloadResets();
    void editsSave_data();
    void editsSave();
    void drops_data();
    void drops();
    void dragOutCarriesXbel();
    void filter_data();
    void filter();
    void indexForAddress();

private:
    // Members are destroyed in reverse order of declaration, which gives the same order as
    // cleanup(): tester, model, manager, directory.
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    std::unique_ptr<OvBookmarkManager> manager;
    std::unique_ptr<OvBookmarkModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// A failed check leaves init() early and Qt Test then skips the test function, so the tests may
// rely on all five members being set.
void tst_OvBookmarkModel::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath(QStringLiteral("bookmarks.xml"));
    // The file has to be there before the manager is built on its path.
    QVERIFY(OvTest::writeTextFile(path, ModelTest::withOwners(QString::fromUtf8(kFixture))));
    manager = std::make_unique<OvBookmarkManager>(path);
    model = std::make_unique<OvBookmarkModel>(manager.get());
    // With this mode a breach of the item model rules, found while the model sends its signals,
    // fails the running test.
    tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// Each object goes before the one it was built on: the tester watches the model, the model was
// given the manager, and the manager works on a file in the directory. Resetting an empty pointer
// does nothing, so this also works after an init() that stopped early.
void tst_OvBookmarkModel::cleanup()
{
    tester.reset();
    model.reset();
    manager.reset();
    dir.reset();
}

void tst_OvBookmarkModel::contents()
{
    // This also makes sure that every folder is read, as index() finds no rows in an unread one.
    QCOMPARE(outline(*model), QStringLiteral("Bar(A B) F(C G(D)) - E"));
    QCOMPARE(model->columnCount(), 7);
    QCOMPARE(model->headerData(OvBookmarkModel::LocationColumn, Qt::Horizontal).toString(), QStringLiteral("Location"));
    QCOMPARE(model->headerData(OvBookmarkModel::LastVisitColumn, Qt::Horizontal).toString(),
             QStringLiteral("Last Visit"));

    // What browsers import besides title and location.
    const QModelIndex c = model->index(0, 0, model->index(1, 0));
    QCOMPARE(c.siblingAtColumn(OvBookmarkModel::TagsColumn).data().toString(), QStringLiteral("news,Tech"));
    QCOMPARE(c.siblingAtColumn(OvBookmarkModel::KeywordColumn).data().toString(), QStringLiteral("cee"));
    // 500 seconds are 00:08:20 UTC on 1 January 1970. The edit role gives that moment, the display
    // role only its local date and the tooltip the local date with time. West of UTC the local
    // date is still 31 December 1969, hence toLocalTime() in the expected texts, which QLocale
    // builds so that they hold in any locale.
    const QDateTime added = QDateTime::fromSecsSinceEpoch(500, Qt::UTC);
    QCOMPARE(c.siblingAtColumn(OvBookmarkModel::AddedColumn).data(Qt::EditRole).toDateTime(), added);
    QCOMPARE(c.siblingAtColumn(OvBookmarkModel::AddedColumn).data().toString(),
             QLocale().toString(added.toLocalTime().date(), QLocale::ShortFormat));
    QCOMPARE(c.siblingAtColumn(OvBookmarkModel::AddedColumn).data(Qt::ToolTipRole).toString(),
             QLocale().toString(added.toLocalTime(), QLocale::LongFormat));
    QVERIFY(!(c.siblingAtColumn(OvBookmarkModel::AddedColumn).flags() & Qt::ItemIsEditable));
    QVERIFY(c.siblingAtColumn(OvBookmarkModel::TagsColumn).flags() & Qt::ItemIsEditable);
    // C has no recorded visit, which must show as nothing and not as a date in 1970.
    QVERIFY(!c.siblingAtColumn(OvBookmarkModel::LastVisitColumn).data().isValid());
    QVERIFY(!(model->index(1, 0).siblingAtColumn(OvBookmarkModel::KeywordColumn).flags() & Qt::ItemIsEditable));

    const QModelIndex bar = model->index(0, 0);
    QVERIFY(bar.data(OvBookmarkModel::ToolbarRole).toBool());
    const QModelIndex b = model->index(1, 0, bar);
    QCOMPARE(b.siblingAtColumn(OvBookmarkModel::LocationColumn).data().toString(), QStringLiteral("http://b.test/"));
    QCOMPARE(b.siblingAtColumn(OvBookmarkModel::CommentColumn).data().toString(), QStringLiteral("bee note"));
    // An address lists the positions from the root down: Bar is child 0, and B is child 1 in it.
    QCOMPARE(b.data(OvBookmarkModel::AddressRole).toString(), QStringLiteral("/0/1"));

    const QModelIndex e = model->index(3, 0);
    QCOMPARE(e.data(OvBookmarkModel::VisitCountRole).toInt(), 3);
    QCOMPARE(e.data(OvBookmarkModel::LastVisitRole).toDateTime(), QDateTime::fromSecsSinceEpoch(1000, Qt::UTC));
    // A has no metadata at all: the count falls back to 0 and the date to an invalid one.
    QCOMPARE(model->index(0, 0, bar).data(OvBookmarkModel::VisitCountRole).toInt(), 0);
    QVERIFY(!model->index(0, 0, bar).data(OvBookmarkModel::LastVisitRole).toDateTime().isValid());

    // Separators have no text to edit, folders no location.
    const QModelIndex separator = model->index(2, 0);
    QCOMPARE(separator.data(OvBookmarkModel::KindRole).toInt(), int(OvBookmarkModel::SeparatorKind));
    QVERIFY(!(separator.flags() & Qt::ItemIsEditable));
    QVERIFY(!(bar.siblingAtColumn(OvBookmarkModel::LocationColumn).flags() & Qt::ItemIsEditable));
    // A folder accepts drops onto itself, a bookmark does not.
    QVERIFY(bar.flags() & Qt::ItemIsDropEnabled);
    QVERIFY(!(b.flags() & Qt::ItemIsDropEnabled));
}

void tst_OvBookmarkModel::lazyFolders()
{
    // The tester reads every folder; a model of its own has not.
    tester.reset();
    // The tester had to go first, since this assignment destroys the model it watches. The manager
    // is kept, so the new model shows the same document.
    model = std::make_unique<OvBookmarkModel>(manager.get());
    // Only the top level is read up front.
    const QModelIndex f = model->index(1, 0);
    // An unread folder reports children while its row count is still 0, which lets a view offer to
    // expand it before anything is read.
    QVERIFY(model->hasChildren(f));
    QVERIFY(model->canFetchMore(f));
    QCOMPARE(model->rowCount(f), 0);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    model->fetchMore(f);
    // C and G arrive together in one insertion, not one signal per row.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model->rowCount(f), 2);
    QVERIFY(!model->canFetchMore(f));
    QVERIFY(!model->hasChildren(model->index(0, 0, f)));
}

// The values travel through the int column "edit" of the data table and are cast back for the
// switch in followsEdits(), so a new edit needs both a row and a case.
enum Edit {
    AddToFolder,
    DeleteFromFolder,
    ReorderInFolder,
    MoveAcross,
    Rename,
    DeleteFolderWithReadChildren,
    RootAppend
};

void tst_OvBookmarkModel::followsEdits_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("expected");
    // List the names alphabetically: the test sorts what it recorded before comparing, so "insert"
    // comes before "remove".
    QTest::addColumn<QStringList>("signalNames");

    QTest::newRow("add to a folder") << int(AddToFolder) << QStringLiteral("Bar(A B N) F(C G(D)) - E")
                                     << QStringList{QStringLiteral("insert")};
    QTest::newRow("delete from a folder")
        << int(DeleteFromFolder) << QStringLiteral("Bar(B) F(C G(D)) - E") << QStringList{QStringLiteral("remove")};
    QTest::newRow("new order in a folder")
        << int(ReorderInFolder) << QStringLiteral("Bar(B A) F(C G(D)) - E") << QStringList{QStringLiteral("layout")};
    // The expected outline equals the starting one because C is moved out and back. The two
    // signals are those of the way back only.
    QTest::newRow("move to another folder") << int(MoveAcross) << QStringLiteral("Bar(A B) F(C G(D)) - E")
                                            << QStringList{QStringLiteral("insert"), QStringLiteral("remove")};
    // No structural signal is expected, as a new title changes no rows.
    QTest::newRow("rename") << int(Rename) << QStringLiteral("Bar(A Bee) F(C G(D)) - E") << QStringList();
    QTest::newRow("delete a folder that was read")
        << int(DeleteFolderWithReadChildren) << QStringLiteral("Bar(A B) - E") << QStringList{QStringLiteral("remove")};
    QTest::newRow("append to the root") << int(RootAppend) << QStringLiteral("Bar(A B) F(C G(D)) - E R")
                                        << QStringList{QStringLiteral("insert")};
}

// Each case edits the document through wrappers, announces the changed folder with emitChanged()
// and then checks three things: which structural signals the model sent, the resulting tree, and
// what became of two persistent indexes taken beforehand.
void tst_OvBookmarkModel::followsEdits()
{
    QFETCH(int, edit);
    QFETCH(QString, expected);
    QFETCH(QStringList, signalNames);

    outline(*model); // read everything, so that every level is followed
    const QPersistentModelIndex e(model->index(3, 0));
    // Read from the inside out: row 1 is F, row 1 in F is G, and row 0 in G is D. This index lies
    // in the subtree that one of the edits deletes, while E lies outside it.
    const QPersistentModelIndex d(model->index(0, 0, model->index(1, 0, model->index(1, 0))));
    QCOMPARE(d.data().toString(), QStringLiteral("D"));

    OvBookmarkGroup root = manager->root();
    OvBookmarkGroup bar = manager->findByAddress(QStringLiteral("/0")).toGroup();
    OvBookmarkGroup f = manager->findByAddress(QStringLiteral("/1")).toGroup();
    // Created after the outline above, so that insertions from fetching are not counted as effects
    // of the edit.
    SignalLog log(model.get());
    switch (Edit(edit)) {
    case AddToFolder:
        bar.addBookmark(QStringLiteral("N"), QUrl(QStringLiteral("http://n.test/")), QString());
        manager->emitChanged(bar);
        break;
    case DeleteFromFolder:
        bar.deleteBookmark(bar.first());
        manager->emitChanged(bar);
        break;
    case ReorderInFolder:
        // A null bookmark as the second argument means "after nothing", so B moves to the front
        // and the order becomes B A.
        bar.moveBookmark(bar.next(bar.first()), OvBookmark());
        manager->emitChanged(bar);
        break;
    case MoveAcross: {
        // C goes into G and back again: each folder announced on its own.
        const OvBookmark c = f.first();
        OvBookmarkGroup g = f.next(c).toGroup();
        g.moveBookmark(c, OvBookmark());
        // C left F and entered G, so both folders are announced. These two calls account for the
        // first two log entries, which are dropped below.
        manager->emitChanged(f);
        manager->emitChanged(g);
        QCOMPARE(outline(*model), QStringLiteral("Bar(A B) F(G(C D)) - E"));
        f.moveBookmark(c, OvBookmark());
        // Only F is announced this time, yet an insertion and a removal are both expected: G lies
        // inside F, so its loss of C has to be noticed as well.
        manager->emitChanged(f);
        // Removes the two signals of the way into G, leaving those of the way back for the
        // comparison.
        log.names.removeFirst();
        log.names.removeFirst();
        break;
    }
    case Rename: {
        OvBookmark b = bar.next(bar.first());
        b.setFullText(QStringLiteral("Bee"));
        // A changed entry is announced through the folder that holds it.
        manager->emitChanged(bar);
        break;
    }
    case DeleteFolderWithReadChildren:
        root.deleteBookmark(f);
        manager->emitChanged(root);
        break;
    case RootAppend:
        root.addBookmark(QStringLiteral("R"), QUrl(QStringLiteral("http://r.test/")), QString());
        manager->emitChanged(root);
        break;
    }
    // The order of removals and insertions in different folders is free.
    log.names.sort();
    QCOMPARE(log.names, signalNames);
    QCOMPARE(outline(*model), expected);
    // Entries the edit did not touch keep their indexes; removed ones lose them.
    QCOMPARE(e.data().toString(), QStringLiteral("E"));
    if (edit == DeleteFolderWithReadChildren)
        QVERIFY(!d.isValid());
    else
        QCOMPARE(d.data().toString(), QStringLiteral("D"));
}

void tst_OvBookmarkModel::reloadResets()
{
    outline(*model);
    // A plain index is deliberately kept across the reset, to be handed back to the model
    // afterwards. D is used because it lies deepest.
    const QModelIndex oldIndex = model->index(0, 0, model->index(1, 0, model->index(1, 0)));
    const QPersistentModelIndex kept(oldIndex);
    QCOMPARE(oldIndex.data().toString(), QStringLiteral("D"));

    SignalLog log(model.get());
    // The spy has to exist before the other manager writes, or the signal could be missed.
    QSignalSpy reloaded(manager.get(), &OvBookmarkManager::changed);
    {
        // Another writer of the same file.
        OvBookmarkManager other(path);
        OvBookmarkGroup otherRoot = other.root();
        otherRoot.addBookmark(QStringLiteral("Z"), QUrl(QStringLiteral("http://z.test/")), QString());
        // The second manager saves to the same path, which the first one has to notice by itself.
        other.emitChanged(otherRoot);
    }
    // wait() runs the event loop until the signal arrives and fails after ten seconds.
    QVERIFY(reloaded.wait(10000));
    // A reload is one reset, without single insertions or removals, even though just one entry was
    // added.
    QCOMPARE(log.names, QStringList{QStringLiteral("reset")});
    QCOMPARE(outline(*model), QStringLiteral("Bar(A B) F(C G(D)) - E Z"));
    // The index from before names no node any more: nothing is read through it.
    QVERIFY(!kept.isValid());
    // Qt invalidates persistent indexes on a reset but cannot reach plain ones, so the model
    // itself has to recognise a stale index and answer as it would for an invalid one.
    QVERIFY(!oldIndex.data().isValid());
    QVERIFY(!model->parent(oldIndex).isValid());
    QCOMPARE(model->rowCount(oldIndex), 0);
    QVERIFY(model->bookmarkForIndex(oldIndex).isNull());
}

void tst_OvBookmarkModel::editsSave_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    // A fragment of the saved file that shows where the value ends up: the title, the href
    // attribute, the description or an element of the metadata.
    QTest::addColumn<QByteArray>("onDisk");
    QTest::newRow("name") << int(OvBookmarkModel::NameColumn) << QStringLiteral("Alpha")
                          << QByteArray("<title>Alpha</title>");
    QTest::newRow("location") << int(OvBookmarkModel::LocationColumn) << QStringLiteral("https://alpha.test/x")
                              << QByteArray("href=\"https://alpha.test/x\"");
    QTest::newRow("comment") << int(OvBookmarkModel::CommentColumn) << QStringLiteral("first letter")
                             << QByteArray("<desc>first letter</desc>");
    QTest::newRow("tags") << int(OvBookmarkModel::TagsColumn) << QStringLiteral("alpha,greek")
                          << QByteArray("<tags>alpha,greek</tags>");
    QTest::newRow("keyword") << int(OvBookmarkModel::KeywordColumn) << QStringLiteral("al")
                             << QByteArray("<keyword>al</keyword>");
}

void tst_OvBookmarkModel::editsSave()
{
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QByteArray, onDisk);
    // Row 0 of Bar is A, which starts without comment, tags or keyword, so for those columns the
    // edit has to create the element too.
    const QModelIndex a = model->index(0, column, model->index(0, 0));
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(model->setData(a, value));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(a.data(Qt::EditRole).toString(), value);
    // The file is read straight after setData(), without an event loop in between, so the edit
    // must be saved by the time the call returns.
    QVERIFY2(readFile(path).contains(onDisk), readFile(path).constData());
}

void tst_OvBookmarkModel::drops_data()
{
    // The row before which the data is inserted. -1 stands for a drop onto the folder itself,
    // which appends.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("xbel");
    QTest::addColumn<QString>("expected");
    QTest::newRow("links at the front") << 0 << false
                                        << QStringLiteral("Bar(http://x.test/ http://y.test/ A B) F(C G(D)) - E");
    QTest::newRow("links in the middle") << 1 << false
                                         << QStringLiteral("Bar(A http://x.test/ http://y.test/ B) F(C G(D)) - E");
    QTest::newRow("links at the end") << -1 << false
                                      << QStringLiteral("Bar(A B http://x.test/ http://y.test/) F(C G(D)) - E");
    // G arrives with its content D and also stays in F, since the action is a copy.
    QTest::newRow("XBEL in the middle") << 1 << true << QStringLiteral("Bar(A X G(D) B) F(C G(D)) - E");
}

void tst_OvBookmarkModel::drops()
{
    QFETCH(int, row);
    QFETCH(bool, xbel);
    QFETCH(QString, expected);
    QMimeData data;
    if (xbel) {
        // What a copy in another program's menu would put there.
        OvBookmark::List list;
        list.append(
            OvBookmark::standaloneBookmark(QStringLiteral("X"), QUrl(QStringLiteral("http://x.test/")), QString()));
        list.append(manager->findByAddress(QStringLiteral("/1/1")));
        list.populateMimeData(&data);
    } else {
        // Bare URLs carry no titles, so the new bookmarks are expected to be named by their URLs.
        data.setUrls({QUrl(QStringLiteral("http://x.test/")), QUrl(QStringLiteral("http://y.test/"))});
    }
    const QModelIndex bar = model->index(0, 0);
    QVERIFY(model->canDropMimeData(&data, Qt::CopyAction, row, 0, bar));
    // The same data is refused when the target is the bookmark A and not a folder.
    QVERIFY(!model->canDropMimeData(&data, Qt::CopyAction, -1, 0, model->index(0, 0, bar)));
    QVERIFY(model->dropMimeData(&data, Qt::CopyAction, row, 0, bar));
    QCOMPARE(outline(*model), expected);
    QVERIFY(readFile(path).contains("http://x.test/"));
}

void tst_OvBookmarkModel::dragOutCarriesXbel()
{
    const QModelIndex bar = model->index(0, 0);
    // Both indexes belong to B, in columns 0 and 2, as a row selection in a view delivers them.
    // The row must be exported once, not once per column. The caller owns the returned object.
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(1, 0, bar), model->index(1, 2, bar)}));
    QVERIFY(data);
    QCOMPARE(data->urls(), QList<QUrl>{QUrl(QStringLiteral("http://b.test/"))});
    QVERIFY(data->hasFormat(QStringLiteral("application/x-xbel")));
    // Dropped back as a move: the view removes the source rows afterwards.
    QVERIFY(model->dropMimeData(data.get(), Qt::MoveAction, 0, 0, model->index(1, 0)));
    // The drop went into F, so the rows of Bar have not shifted and B is still row 1 there.
    QVERIFY(model->removeRows(1, 1, bar));
    QCOMPARE(outline(*model), QStringLiteral("Bar(A) F(B C G(D)) - E"));
}

// A match keeps the folders above it visible, and a matching folder keeps everything below it. The
// separator matches no text, so it appears only with an empty filter.
void tst_OvBookmarkModel::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name, other case") << QStringLiteral("d") << QStringLiteral("F(G(D))");
    QTest::newRow("location") << QStringLiteral("b.TEST") << QStringLiteral("Bar(B)");
    QTest::newRow("comment") << QStringLiteral("note") << QStringLiteral("Bar(B)");
    QTest::newRow("tag") << QStringLiteral("tech") << QStringLiteral("F(C)");
    QTest::newRow("keyword") << QStringLiteral("cee") << QStringLiteral("F(C)");
    // D contains no "g" in any field and stays visible only because its folder matches.
    QTest::newRow("a folder shows its whole contents") << QStringLiteral("g") << QStringLiteral("F(G(D))");
    QTest::newRow("several folders") << QStringLiteral(".test/") << QStringLiteral("Bar(A B) F(C G(D)) E");
    QTest::newRow("nothing") << QStringLiteral("zzz") << QString();
    QTest::newRow("empty shows all") << QString() << QStringLiteral("Bar(A B) F(C G(D)) - E");
}

void tst_OvBookmarkModel::filter()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Setting another filter first means that each row replaces an active one, so the row with the
    // empty text really tests clearing it.
    model->setFilterText(QStringLiteral("x"));
    model->setFilterText(text);
    QCOMPARE(outline(*model), expected);

    // An edit while filtered keeps the filter.
    if (text == QLatin1String("d")) {
        OvBookmarkGroup bar = manager->findByAddress(QStringLiteral("/0")).toGroup();
        bar.addBookmark(QStringLiteral("Dee"), QUrl(QStringLiteral("http://dee.test/")), QString());
        bar.addBookmark(QStringLiteral("Other"), QUrl(QStringLiteral("http://o.test/")), QString());
        // Bar had no match and was hidden. "Dee" makes it appear, while "Other" has no "d" in its
        // name or URL and must stay out.
        manager->emitChanged(bar);
        // Announcing the root as well checks that a change at the top level does not bring back
        // filtered entries.
        manager->emitChanged(manager->root());
        QCOMPARE(outline(*model), QStringLiteral("Bar(Dee) F(G(D))"));
    }
}

void tst_OvBookmarkModel::indexForAddress()
{
    // Reads the folders on the way.
    const QModelIndex d = model->indexForAddress(QStringLiteral("/1/1/0"));
    QCOMPARE(d.data().toString(), QStringLiteral("D"));
    QCOMPARE(model->indexForAddress(QStringLiteral("/1/1/0"), OvBookmarkModel::LocationColumn).data().toString(),
             QStringLiteral("http://d.test/path"));
    // The top level has only the positions 0 to 3, so this address leads nowhere and gives an
    // invalid index.
    QVERIFY(!model->indexForAddress(QStringLiteral("/7")).isValid());
    QVERIFY(!model->indexForAddress(QString()).isValid());
    // The way back from index to entry has to end at the address the search began with.
    QCOMPARE(model->bookmarkForIndex(d).address(), QStringLiteral("/1/1/0"));
}

// Supplies a QCoreApplication without any GUI, whose event loop reloadResets() waits on. The moc
// output is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_OvBookmarkModel)
#include "tst_ovbookmarkmodel.moc"
