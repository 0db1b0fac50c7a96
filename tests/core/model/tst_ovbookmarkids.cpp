// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modeltestutil.h"
#include "ovxmlio_p.h"
#include "testlog.h"

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkManager>

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using ModelTest::compact;

namespace
{
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

bool isMinted(const QString &id)
{
    static const QRegularExpression minted(QStringLiteral("^[a-z][a-z2-9]{11}$"));
    return minted.match(id).hasMatch();
}

// Every folder and bookmark below @p group, depth first.
QList<OvBookmark> entriesBelow(const OvBookmarkGroup &group)
{
    QList<OvBookmark> all;
    for (OvBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry)) {
        if (entry.isSeparator())
            continue;
        all.append(entry);
        if (entry.isGroup())
            all += entriesBelow(entry.toGroup());
    }
    return all;
}
} // namespace

class tst_OvBookmarkIds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void newEntriesGetIds();
    void insertKeepsOrRenews_data();
    void insertKeepsOrRenews();
    void copyBeforeOriginalAfterLoad();
    void findById();
    void editsMarkModified_data();
    void editsMarkModified();
    void foreignFileGetsIdsOnceAtFirstSave();
    void fullEntryGetsNoId();
    void duplicateIdsRenewedOnce();
    void directEditsMendedBySave();
    void positionsFollowEdits();

private:
    QString m_path;
    QTemporaryDir m_dir;
};

void tst_OvBookmarkIds::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_OvBookmarkIds::init()
{
    m_path = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1String(".xml"));
    QFile::remove(m_path);
}

void tst_OvBookmarkIds::newEntriesGetIds()
{
    OvBookmarkManager manager(m_path);
    OvBookmarkGroup root = manager.root();
    OvBookmarkGroup folder = root.createNewFolder(QStringLiteral("F"));
    const OvBookmark inside = folder.addBookmark(QStringLiteral("A"), QUrl(QStringLiteral("http://a/")), QString());
    const OvBookmark separator = root.createNewSeparator();
    const OvBookmark standalone = root.addBookmark(
        OvBookmark::standaloneBookmark(QStringLiteral("S"), QUrl(QStringLiteral("http://s/")), QString()));

    const QStringList ids{folder.id(), inside.id(), standalone.id()};
    for (const QString &id : ids)
        QVERIFY2(isMinted(id), qPrintable(id));
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    QVERIFY(separator.id().isEmpty());
    QVERIFY(root.id().isEmpty());
}

void tst_OvBookmarkIds::insertKeepsOrRenews_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("moved to another folder") << "move" << true;
    QTest::newRow("cut, then pasted") << "cut and paste" << true;
    QTest::newRow("copied while the original stays") << "copy" << false;
    QTest::newRow("pasted into another collection") << "other collection" << true;
}

// A folder with a bookmark inside, put somewhere else in one of four ways:
// ids move with the entries, and a copy never shares one.
void tst_OvBookmarkIds::insertKeepsOrRenews()
{
    QFETCH(QString, how);
    QFETCH(bool, keeps);

    OvBookmarkManager manager(m_path);
    OvBookmarkGroup root = manager.root();
    OvBookmarkGroup source = root.createNewFolder(QStringLiteral("Source"));
    OvBookmarkGroup target = root.createNewFolder(QStringLiteral("Target"));
    OvBookmarkGroup folder = source.createNewFolder(QStringLiteral("F"));
    const OvBookmark inner = folder.addBookmark(QStringLiteral("A"), QUrl(QStringLiteral("http://a/")), QString());
    const QStringList before{folder.id(), inner.id()};

    OvBookmarkGroup placed;
    OvBookmarkManager other(m_dir.filePath(QStringLiteral("other.xml")));
    if (how == QLatin1String("move")) {
        QVERIFY(target.moveBookmark(folder, OvBookmark()));
        placed = folder;
    } else if (how == QLatin1String("cut and paste")) {
        const QDomNode copy = folder.internalElement().cloneNode(true);
        source.deleteBookmark(folder);
        placed = target.addBookmark(OvBookmark(copy.toElement())).toGroup();
    } else if (how == QLatin1String("copy")) {
        placed = target.addBookmark(OvBookmark(folder.internalElement().cloneNode(true).toElement())).toGroup();
    } else {
        const QDomNode copy = other.internalDocument().importNode(folder.internalElement(), true);
        placed = other.root().addBookmark(OvBookmark(copy.toElement())).toGroup();
    }

    const QStringList after{placed.id(), placed.first().id()};
    for (int i = 0; i < after.size(); ++i) {
        QVERIFY(isMinted(after.at(i)));
        QCOMPARE(after.at(i) == before.at(i), keeps);
    }
    OvBookmarkManager &holder = how == QLatin1String("other collection") ? other : manager;
    QCOMPARE(holder.findById(after.at(0)), OvBookmark(placed));
    QCOMPARE(holder.findById(after.at(1)), placed.first());
    if (how == QLatin1String("copy"))
        QCOMPARE(manager.findById(before.at(1)), inner);
}

// Right after a load nothing is kept about ids yet: a copy pasted before its
// original in the document still gets its own id, the original keeps its.
void tst_OvBookmarkIds::copyBeforeOriginalAfterLoad()
{
    QString original;
    {
        OvBookmarkManager manager(m_path);
        manager.root().createNewFolder(QStringLiteral("Early"));
        original = manager.root().addBookmark(QStringLiteral("A"), QUrl(QStringLiteral("http://a/")), QString()).id();
        QVERIFY(manager.save());
    }
    OvBookmarkManager manager(m_path);
    const OvBookmark source = manager.findById(original);
    manager.notifyEdited(); // as after a direct edit: nothing kept
    OvBookmarkGroup early = manager.root().first().toGroup();
    const OvBookmark copy = early.addBookmark(OvBookmark(source.internalElement().cloneNode(true).toElement()));
    QVERIFY(copy.id() != original);
    QCOMPARE(manager.findById(original), source);
    QCOMPARE(manager.findById(copy.id()), copy);
}

void tst_OvBookmarkIds::findById()
{
    QString id;
    QString removedId;
    {
        OvBookmarkManager manager(m_path);
        OvBookmarkGroup folder = manager.root().createNewFolder(QStringLiteral("F"));
        for (int i = 0; i < 50; ++i)
            folder.addBookmark(QStringLiteral("b%1").arg(i), QUrl(QStringLiteral("http://b/%1").arg(i)), QString());
        const OvBookmark last
            = folder.addBookmark(QStringLiteral("last"), QUrl(QStringLiteral("http://l/")), QString());
        id = last.id();
        QCOMPARE(manager.findById(id), last);
        // Edits before it do not lose it.
        const OvBookmark first = folder.first();
        removedId = first.id();
        folder.deleteBookmark(first);
        QCOMPARE(manager.findById(id), last);
        QVERIFY(manager.findById(removedId).isNull());
        QVERIFY(manager.findById(QString()).isNull());
        QVERIFY(manager.findById(QStringLiteral("nosuchid")).isNull());
        manager.emitChanged(folder);
    }
    // The id is in the file: another process finds the same entry.
    OvBookmarkManager reloaded(m_path);
    const OvBookmark found = reloaded.findById(id);
    QCOMPARE(found.fullText(), QStringLiteral("last"));
    QCOMPARE(found.address(), QStringLiteral("/0/49"));
    QVERIFY(reloaded.findById(removedId).isNull());
}

void tst_OvBookmarkIds::editsMarkModified_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("marks");
    QTest::newRow("title") << "title" << true;
    QTest::newRow("same title again") << "same title" << false;
    QTest::newRow("location") << "url" << true;
    QTest::newRow("comment") << "comment" << true;
    QTest::newRow("icon") << "icon" << true;
    QTest::newRow("keyword") << "keyword" << true;
    QTest::newRow("tags") << "tags" << true;
    QTest::newRow("move") << "move" << true;
    QTest::newRow("visit") << "visit" << false;
}

void tst_OvBookmarkIds::editsMarkModified()
{
    QFETCH(QString, edit);
    QFETCH(bool, marks);

    OvBookmarkManager manager(m_path);
    OvBookmarkGroup root = manager.root();
    OvBookmarkGroup folder = root.createNewFolder(QStringLiteral("F"));
    OvBookmark bm = root.addBookmark(QStringLiteral("T"), QUrl(QStringLiteral("http://t/")), QString());
    QVERIFY(!bm.internalElement().hasAttribute(QStringLiteral("modified")));

    if (edit == QLatin1String("title"))
        bm.setFullText(QStringLiteral("New"));
    else if (edit == QLatin1String("same title"))
        bm.setFullText(QStringLiteral("T"));
    else if (edit == QLatin1String("url"))
        bm.setUrl(QUrl(QStringLiteral("http://u/")));
    else if (edit == QLatin1String("comment"))
        bm.setDescription(QStringLiteral("About"));
    else if (edit == QLatin1String("icon"))
        bm.setIcon(QStringLiteral("go-home"));
    else if (edit == QLatin1String("keyword"))
        bm.setMetaDataItem(OvXbel::kKeywordKey, QStringLiteral("k"));
    else if (edit == QLatin1String("tags"))
        bm.setMetaDataItem(OvXbel::kTagsKey, QStringLiteral("a,b"));
    else if (edit == QLatin1String("move"))
        QVERIFY(folder.moveBookmark(bm, OvBookmark()));
    else
        QVERIFY(manager.updateAccessMetadata(QStringLiteral("http://t/")));

    const QString modified = bm.internalElement().attribute(QStringLiteral("modified"));
    QCOMPARE(!modified.isEmpty(), marks);
    if (marks) {
        const QDateTime time = QDateTime::fromString(modified, Qt::ISODate);
        QVERIFY(time.isValid());
        QVERIFY(qAbs(time.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }
}

// Another program's file: ids appear at the first save, and after that a
// load and save changes no byte.
void tst_OvBookmarkIds::foreignFileGetsIdsOnceAtFirstSave()
{
    const QByteArray original = readAll(QStringLiteral(OV_TEST_DATA_DIR "/jennifer.xbel"));
    QVERIFY(!original.isEmpty());
    QVERIFY(writeAll(m_path, original));
    QStringList ids;
    {
        OvBookmarkManager manager(m_path);
        const QList<OvBookmark> entries = entriesBelow(manager.root());
        QVERIFY(entries.size() > 10);
        for (const OvBookmark &entry : entries)
            QVERIFY(entry.id().isEmpty());
        QVERIFY(manager.save());
        for (const OvBookmark &entry : entriesBelow(manager.root())) {
            QVERIFY(isMinted(entry.id()));
            ids.append(entry.id());
        }
    }
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    const QByteArray firstSave = readAll(m_path);
    for (int round = 0; round < 2; ++round) {
        OvBookmarkManager manager(m_path);
        QStringList again;
        for (const OvBookmark &entry : entriesBelow(manager.root()))
            again.append(entry.id());
        QCOMPARE(again, ids);
        QVERIFY(manager.save());
        QCOMPARE(readAll(m_path), firstSave);
    }
}

// An entry already at the attribute limit gets no id: the file would not be
// read again with one more.
void tst_OvBookmarkIds::fullEntryGetsNoId()
{
    QByteArray attributes;
    for (int i = 0; i < OvXmlIo::kMaxAttributesPerElement; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"v\"";
    QVERIFY(
        writeAll(m_path, "<xbel" + attributes + "><bookmark" + attributes + "/><bookmark href=\"http://b/\"/></xbel>"));
    {
        OvBookmarkManager manager(m_path);
        QVERIFY(manager.save());
        QVERIFY(manager.root().first().id().isEmpty());
        QVERIFY(isMinted(manager.root().next(manager.root().first()).id()));
    }
    OvBookmarkManager reloaded(m_path);
    QCOMPARE(reloaded.fileState(), OvBookmarkManager::FileState::Loaded);
    QVERIFY(!reloaded.root().first().isNull());
}

void tst_OvBookmarkIds::duplicateIdsRenewedOnce()
{
    QVERIFY(writeAll(m_path,
                     "<xbel><bookmark id=\"x\" href=\"http://first/\"/><folder id=\"x\"><title>F</title>"
                     "<bookmark id=\"7\" href=\"http://second/\"/><bookmark id=\"7\" href=\"http://third/\"/>"
                     "</folder></xbel>"));
    OvTest::LogCapture log;
    OvBookmarkManager manager(m_path);
    // Until the save mends them, the first of each keeps its id.
    QCOMPARE(manager.findById(QStringLiteral("x")).url(), QUrl(QStringLiteral("http://first/")));
    QCOMPARE(manager.findById(QStringLiteral("7")).url(), QUrl(QStringLiteral("http://second/")));
    QVERIFY(manager.save());
    QVERIFY(manager.save());
    QCOMPARE(log.warnings().filter(QStringLiteral("had the id of an earlier entry")).size(), 1);

    OvBookmarkManager reloaded(m_path);
    const OvBookmarkGroup root = reloaded.root();
    const OvBookmark first = root.first();
    const OvBookmarkGroup folder = root.next(first).toGroup();
    QCOMPARE(first.id(), QStringLiteral("x"));
    QVERIFY(isMinted(folder.id()));
    QCOMPARE(folder.first().id(), QStringLiteral("7"));
    QVERIFY(isMinted(folder.next(folder.first()).id()));
}

// Direct DOM edits between saves: the save checks every id against what it
// keeps, so a copied id is renewed on the newcomer and a removed entry's id
// may go to another.
void tst_OvBookmarkIds::directEditsMendedBySave()
{
    OvBookmarkManager manager(m_path);
    OvBookmarkGroup root = manager.root();
    const OvBookmark a = root.addBookmark(QStringLiteral("A"), QUrl(QStringLiteral("http://a/")), QString());
    const OvBookmark b = root.addBookmark(QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QString());
    const OvBookmark c = root.addBookmark(QStringLiteral("C"), QUrl(QStringLiteral("http://c/")), QString());
    QVERIFY(manager.save());
    const QString idA = a.id();
    const QString idC = c.id();

    b.internalElement().setAttribute(QStringLiteral("id"), idA);
    QDomElement cElement = c.internalElement();
    root.internalElement().removeChild(cElement);
    QDomElement d = manager.internalDocument().createElement(QStringLiteral("bookmark"));
    d.setAttribute(QStringLiteral("href"), QStringLiteral("http://d/"));
    d.setAttribute(QStringLiteral("id"), idC);
    root.internalElement().appendChild(d);
    manager.emitChanged();

    QCOMPARE(a.id(), idA);
    QVERIFY(isMinted(b.id()) && b.id() != idA);
    QCOMPARE(OvBookmark(d).id(), idC);
    QCOMPARE(manager.findById(idA), a);
    QCOMPARE(manager.findById(b.id()), b);
    QCOMPARE(manager.findById(idC), OvBookmark(d));
}

// The index behind addresses follows the library's own edits at once and a
// direct DOM edit once the manager is told; it is never asked to guess.
void tst_OvBookmarkIds::positionsFollowEdits()
{
    OvBookmarkManager manager(m_path);
    OvBookmarkGroup folder = manager.root().createNewFolder(QStringLiteral("F"));
    QList<OvBookmark> bookmarks;
    for (int i = 0; i < 40; ++i)
        bookmarks.append(
            folder.addBookmark(QStringLiteral("b%1").arg(i), QUrl(QStringLiteral("http://b/%1").arg(i)), QString()));
    const OvBookmark b35 = bookmarks.at(35);
    QCOMPARE(b35.address(), QStringLiteral("/0/35"));

    // The library's own edit: no call needed.
    folder.deleteBookmark(bookmarks.at(0));
    QCOMPARE(b35.address(), QStringLiteral("/0/34"));
    QCOMPARE(manager.findByAddress(QStringLiteral("/0/34")), b35);

    // Renamed directly to a tag that is no entry, then announced.
    const QString keptTag = bookmarks.at(1).internalElement().tagName();
    QDomElement renamed = bookmarks.at(2).internalElement();
    renamed.setTagName(QStringLiteral("note"));
    manager.notifyEdited();
    QCOMPARE(keptTag, QStringLiteral("bookmark"));
    QCOMPARE(b35.address(), QStringLiteral("/0/33"));
    QCOMPARE(manager.findByAddress(QStringLiteral("/0/33")), b35);
    QCOMPARE(manager.findByAddress(QStringLiteral("/0/34")), bookmarks.at(36));
    // The id finds it whatever happened before it.
    QCOMPARE(manager.findById(b35.id()), b35);
}

QTEST_GUILESS_MAIN(tst_OvBookmarkIds)
#include "tst_ovbookmarkids.moc"
