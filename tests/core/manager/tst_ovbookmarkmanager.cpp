// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmarkManager>
#include <OvDirWatch>

#include "ovxbelconstants.h"
#include "ovxmlio_p.h"

#include "testfiles.h"
#include "testlog.h"
#include "watchsentinel.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

namespace
{
using OvTest::LogCapture;

// Upper bound in milliseconds for waiting on a file notice or on the peer process. The waits
// return as soon as the event arrives, so the full time is spent just when something is wrong.
constexpr int kNoticeTimeoutMs = 10000;

const QByteArray kDeclaration = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

// The save failures logged, each cut after its fixed text: what follows is the
// system's or the check's reason, in words that depend on the machine.
QStringList failureTexts(const QStringList &criticals)
{
    QStringList texts;
    for (const QString &line : criticals) {
        // The search for ". " starts at "error-code: ", since the path in front may hold a full
        // stop and a space itself. From "... error-code: 5. Disk full" the text up to and
        // including "5." is kept. A line without such an end is returned whole, so that an
        // unexpected message shows up in the comparison.
        const qsizetype end = line.indexOf(QLatin1String(". "), line.indexOf(QLatin1String("error-code: ")));
        texts.append(end < 0 ? line : line.left(end + 1));
    }
    return texts;
}

// Puts a string in quotes the way QDebug prints it. QDebug also escapes some characters, which
// this does not, so it fits texts that need no escaping.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Returns an empty array for an empty file as well as for one that cannot be opened. Tests that
// have to tell the two apart, such as toolbarCache(), check for the file's existence first.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// What Qt's own DOM writes for a small document, the reference for our output.
QByteArray qtSerialisation(const QDomNode &node)
{
    // A document is written with an indent of one space, as the manager saves it; a single node
    // has no toString() and goes through a text stream, which indents by one as well. Both pass
    // through OvXmlIo::inWrittenOrder(), so the result can be compared byte for byte with a saved
    // file.
    if (node.isDocument())
        return OvXmlIo::inWrittenOrder(node.toDocument().toString(1)).toUtf8();
    QString text;
    QTextStream stream(&text);
    stream << node;
    stream.flush();
    return OvXmlIo::inWrittenOrder(text).toUtf8();
}

QString xmlError(const QByteArray &contents)
{
    QXmlStreamReader reader(contents);
    // Namespace processing is off, so a prefix that is not declared is no error here: the check is
    // for well-formed XML alone. atEnd() also turns true at an error, which ends the loop.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return QString();
    return QStringLiteral("line %1: %2").arg(QString::number(reader.lineNumber()), reader.errorString());
}

// Every element carrying a "name" attribute, by that name.
QHash<QString, QDomElement> namedElements(const QDomDocument &doc)
{
    // QDomElement is a handle on a shared node, so edits made through the returned elements change
    // the document itself; addressesFollowEditsBehindTheirBack() depends on that. Should two
    // elements carry the same name, the one visited last wins. The work list stands in for
    // recursion.
    QHash<QString, QDomElement> result;
    QList<QDomElement> pending{doc.documentElement()};
    while (!pending.isEmpty()) {
        const QDomElement element = pending.takeLast();
        if (element.hasAttribute(QStringLiteral("name")))
            result.insert(element.attribute(QStringLiteral("name")), element);
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.append(child);
    }
    return result;
}

// The address of @p element found by counting, with no help from any kept state.
QString countedAddress(const QDomElement &element)
{
    const auto isEntry = [](const QDomElement &e) {
        return e.tagName() == QLatin1String("bookmark") || e.tagName() == QLatin1String("folder")
            || e.tagName() == QLatin1String("separator");
    };
    // Goes from the element up to the root and puts one number in front per level: the count of
    // entries among the preceding siblings. For the second bookmark in a folder that follows one
    // root bookmark, the folder's title is not counted, so the parts are /1 for the bookmark and
    // /1 for the folder, together /1/1. The element has to be inside the xbel tree, as the loop
    // ends at that tag.
    QString address;
    for (QDomElement e = element; e.tagName() != QLatin1String("xbel"); e = e.parentNode().toElement()) {
        int position = 0;
        for (QDomElement s = e.previousSiblingElement(); !s.isNull(); s = s.previousSiblingElement())
            position += isEntry(s) ? 1 : 0;
        address.prepend(QLatin1Char('/') + QString::number(position));
    }
    return address;
}

// Every entry below the root, folders descended.
QList<QDomElement> allEntries(const QDomDocument &doc)
{
    // Works through the folders first in, first out: the root's entries come first, then those of
    // its folders, then of theirs. An element renamed to a tag that is no entry is neither listed
    // nor descended, so its children drop out as well.
    QList<QDomElement> entries;
    QList<QDomElement> pending{doc.documentElement()};
    while (!pending.isEmpty()) {
        const QDomElement folder = pending.takeFirst();
        for (QDomElement e = folder.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.tagName() == QLatin1String("bookmark") || e.tagName() == QLatin1String("separator"))
                entries.append(e);
            if (e.tagName() == QLatin1String("folder")) {
                entries.append(e);
                pending.append(e);
            }
        }
    }
    return entries;
}

using DomEdit = std::function<void(QDomDocument &doc, QHash<QString, QDomElement> named)>;
} // namespace
// The macro has to stand at global scope, hence the break in the unnamed namespace. It makes the
// function type usable as a column of test data, in addColumn() and QFETCH.
Q_DECLARE_METATYPE(DomEdit)
namespace
{

QStringList rootTitles(const OvBookmarkManager &manager)
{
    QStringList titles;
    const OvBookmarkGroup root = manager.root();
    for (OvBookmark entry = root.first(); !entry.isNull(); entry = root.next(entry))
        titles.append(entry.fullText());
    return titles;
}

// Bare file names, sorted, of the copies kept when a file could not be read. Callers put the
// folder in front before they open one.
QStringList keptCopies(const QString &path)
{
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName() + QLatin1String(".unreadable-*")}, QDir::Files, QDir::Name);
}

// <xbel> with @p depth - 1 nested folders: @p depth levels of elements.
QByteArray nestedXbel(int depth)
{
    // The root is a level too: a depth of 3 gives xbel with two folders, one inside the other. The
    // text is assembled by repetition, not through a DOM, so depths that a load refuses can be
    // produced.
    return kDeclaration + QByteArrayLiteral("<xbel>") + QByteArrayLiteral("<folder>").repeated(depth - 1)
        + QByteArrayLiteral("</folder>").repeated(depth - 1) + QByteArrayLiteral("</xbel>\n");
}

int folderChainLength(const OvBookmarkGroup &root)
{
    // Follows the first entry of each folder down and stops at an entry that is no folder or at an
    // empty one. For the file nestedXbel(n) makes, the result is n - 1.
    int length = 0;
    for (OvBookmark entry = root.first(); !entry.isNull() && entry.isGroup(); entry = entry.toGroup().first())
        ++length;
    return length;
}

// The default collection: declaration, document type, and an empty root with
// the three namespace declarations (in whatever order QDom keeps attributes).
void verifyDefaultSerialisation(const QByteArray &text)
{
    // Three lines each end in a line break, so the split gives a fourth, empty piece; more or
    // fewer would mean other content.
    const QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0) + '\n', kDeclaration);
    QCOMPARE(lines.at(1), QByteArrayLiteral("<!DOCTYPE xbel>"));
    QCOMPARE(lines.at(3), QByteArray());
    QByteArray rootLine = lines.at(2);
    QVERIFY2(rootLine.startsWith("<xbel ") && rootLine.endsWith("/>"), rootLine.constData());
    // Cuts the 6 characters of the opening tag with its space and the 2 of the closing mark, 8 in
    // all. What is left are the three declarations, parted by single spaces; splitting there works
    // as long as no URI contains one.
    rootLine = rootLine.mid(6, rootLine.size() - 8);
    QList<QByteArray> attributes = rootLine.split(' ');
    std::sort(attributes.begin(), attributes.end());
    const QList<QByteArray> expected{
        "xmlns:bookmark=\"" + QByteArray(OvXbel::kDesktopBookmarkNamespaceUri.data()) + '"',
        "xmlns:mime=\"" + QByteArray(OvXbel::kMimeNamespaceUri.data()) + '"',
        "xmlns:ovrapriv=\"" + QByteArray(OvXbel::kPrivateNamespaceUri.data()) + '"',
    };
    QCOMPARE(attributes, expected);
}

// Checks the document in memory, then its written form. A failing QCOMPARE in a helper leaves the
// helper alone: the test is marked as failed but runs on in the caller.
void verifyDefaultDocument(const OvBookmarkManager &manager)
{
    const QDomDocument doc = manager.internalDocument();
    QCOMPARE(doc.doctype().name(), QStringLiteral("xbel"));
    const QDomNode first = doc.firstChild();
    QVERIFY(first.isProcessingInstruction());
    QCOMPARE(first.toProcessingInstruction().target(), QStringLiteral("xml"));
    QCOMPARE(first.toProcessingInstruction().data(), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
    // QDom does not list the document type among the children here; it is reached through
    // doctype(). So the root element follows the declaration directly.
    QVERIFY(first.nextSibling() == doc.documentElement());
    QVERIFY(doc.documentElement().nextSibling().isNull());
    QCOMPARE(manager.root().internalElement(), doc.documentElement());
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("xbel"));
    QVERIFY(manager.root().first().isNull());
    QVERIFY(!doc.documentElement().hasChildNodes());
    verifyDefaultSerialisation(qtSerialisation(doc));
}

// Returns once the script is done; the event loop does not run meanwhile, so
// the watch reads all its notices in one go and takes them for one change.
bool runShell(const QString &script, const QStringList &args)
{
    // The word "sh" after the script becomes $0, so the arguments start at $1. Paths and contents
    // reach the script as arguments and are not pasted into its text, so they need no quoting of
    // their own. A script that cannot start gives a negative result and counts as failed too.
    return QProcess::execute(QStringLiteral("/bin/sh"),
                             QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + args)
        == 0;
}

const QByteArray kTwoBookmarks = kDeclaration
    + QByteArrayLiteral("<xbel><bookmark href=\"http://a/\"><title>A</title></bookmark>"
                        "<bookmark href=\"http://b/\"><title>B</title></bookmark></xbel>\n");
const QByteArray kOneBookmark
    = kDeclaration + QByteArrayLiteral("<xbel><bookmark href=\"http://a/\"><title>A</title></bookmark></xbel>\n");
} // namespace

class tst_OvBookmarkManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void defaultDocument();
    void declarationRepair_data();
    void declarationRepair();
    void badFiles_data();
    void badFiles();
    void keptCopiesAreNeverOverwritten();
    void oversizedFile_data();
    void oversizedFile();

    // Must stay the first test that makes a save fail: only the first failure
    // of the process is reported through error().
    void failingSave();

    void saveWritesDocumentAndBackup();
    void saveAsOtherFile();
    void toolbarCache_data();
    void toolbarCache();
    void toolbarCacheAfterCreatingDirectory();
    void emitChangedSavesFirst_data();
    void emitChangedSavesFirst();

    void findByAddress_data();
    void findByAddress();
    void addressesFollowEditsBehindTheirBack_data();
    void addressesFollowEditsBehindTheirBack();
    void toolbar_data();
    void toolbar();

    void accessMetadata_data();
    void accessMetadata();
    void accessIndexIsRebuiltOnlyByReload();

    void noticesReloadOwnFileOnly();
    void outsideRewrite_data();
    void outsideRewrite();
    void outsideDeleteAndRecreate();
    void ownSaveIsNoOutsideChange();
    void twoProcesses();
    void twoWritersLoseNothing_data();
    void twoWritersLoseNothing();
    void unsavedVisitsSurviveReload();
    void heldLockLosesNothing();
    void keptCopiesArePruned_data();
    void keptCopiesArePruned();
    void restore_data();
    void restore();

    void deepLoad_data();
    void deepLoad();
    void saveOnlyWhatReadsBack_data();
    void saveOnlyWhatReadsBack();
    void deepReload();

private:
    QString filePath(const QString &name = QStringLiteral("bookmarks.xml")) const { return m_dir->filePath(name); }

    // A new folder for each test function and, where there is test data, for each row: no file,
    // backup, cache or kept copy carries over from one to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_OvBookmarkManager::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The peer's path is set by the build. Checked here, a program that was not built stops the
    // whole run at once; otherwise the tests with two processes would fail one by one for a reason
    // hard to see.
    QVERIFY(QFileInfo::exists(QStringLiteral(OV_PEER_PROGRAM)));
}

void tst_OvBookmarkManager::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_OvBookmarkManager::cleanup()
{
    m_dir.reset();
}

void tst_OvBookmarkManager::defaultDocument()
{
    // A path that is not normalised comes back exactly as given.
    const QString path = m_dir->path() + QStringLiteral("//./bookmarks.xml");
    LogCapture log;
    OvBookmarkManager manager(path);
    QCOMPARE(manager.path(), path);
    verifyDefaultDocument(manager);
    QVERIFY(log.warnings().isEmpty());
    // Creating a manager on a path without a file leaves the folder empty: nothing is written
    // before save().
    QVERIFY(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    QVERIFY(manager.save());
    verifyDefaultSerialisation(readFile(path));
    QCOMPARE(manager.path(), path);
}

void tst_OvBookmarkManager::declarationRepair_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray body = QByteArrayLiteral("<xbel><bookmark href=\"http://a/\"/></xbel>\n");
    // The first save gives the entry its id and declares the library's prefixes.
    const QByteArray savedBody = QByteArrayLiteral(
        "<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
        "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n <bookmark href=\"http://a/\" "
        "id=\"ID\"/>\n</xbel>\n");

    QTest::newRow("single-quoted declaration")
        << "<?xml version='1.0' encoding='UTF-8'?>\n" + body << kDeclaration + savedBody;
    QTest::newRow("no declaration") << body << kDeclaration + savedBody;
    QTest::newRow("document type") << "<?xml version=\"1.0\"?>\n<!DOCTYPE xbel>\n" + body
                                   << kDeclaration + "<!DOCTYPE xbel>\n" + savedBody;
    QTest::newRow("comment before root") << "<?xml version=\"1.0\"?>\n<!-- note -->\n" + body
                                         << kDeclaration + "<!-- note -->\n" + savedBody;
    // In this row the declaration takes the place of the instruction in the saved text; in the
    // next one, where a comment follows the instruction, both are written.
    QTest::newRow("instruction before root")
        << "<?xml version=\"1.0\"?>\n<?app data?>\n" + body << kDeclaration + savedBody;
    QTest::newRow("instruction, then comment") << "<?xml version=\"1.0\"?>\n<?app data?>\n<!-- note -->\n" + body
                                               << kDeclaration + "<?app data?>\n<!-- note -->\n" + savedBody;
    QTest::newRow("document type, then comment")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<!-- note -->\n" + body
        << kDeclaration + "<!DOCTYPE xbel>\n<!-- note -->\n" + savedBody;
}

void tst_OvBookmarkManager::declarationRepair()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, saved);

    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, contents));
    // Spans both loads. The last check finds no warning at all, so putting the declaration right
    // is done silently.
    LogCapture log;
    {
        OvBookmarkManager manager(path);
        const QDomNode first = manager.internalDocument().firstChild();
        QVERIFY(first.isProcessingInstruction());
        QCOMPARE(first.toProcessingInstruction().target(), QStringLiteral("xml"));
        QCOMPARE(first.toProcessingInstruction().data(), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
        QCOMPARE(manager.root().first().url(), QUrl(QStringLiteral("http://a/")));
        QVERIFY(manager.save());
    }
    const QByteArray written = readFile(path);
    QString withoutId = QString::fromUtf8(written);
    // The id is generated, 12 characters that start with a letter. Replacing it makes the rest
    // comparable byte for byte, and an id of another shape is not matched and makes the comparison
    // fail.
    withoutId.replace(QRegularExpression(QStringLiteral(" id=\"[a-z][a-z2-9]{11}\"")), QStringLiteral(" id=\"ID\""));
    QCOMPARE(withoutId.toUtf8(), saved);
    QCOMPARE(xmlError(written), QString());

    OvBookmarkManager reloaded(path);
    QCOMPARE(reloaded.root().first().url(), QUrl(QStringLiteral("http://a/")));
    QCOMPARE(log.warnings(), QStringList());
}

void tst_OvBookmarkManager::badFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("rootTag");
    QTest::addColumn<bool>("mainTagMissing");
    // The pattern of the warning that says why the file was not read, with
    // PATH for the quoted path; empty when there is none.
    QTest::addColumn<QString>("reason");
    // True where a save would lose something that could not be read. An empty file has nothing to
    // lose, and one with another root tag was read in full, so neither is kept aside.
    QTest::addColumn<bool>("keepsCopy");

    const QString parseError
        = QStringLiteral("OvBookmarkManager::parse : parse error in PATH at line \\d+ column \\d+ : \".+\"");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("xbel") << true << QString() << false;
    QTest::newRow("not XML") << QByteArrayLiteral("just some words\n") << QStringLiteral("xbel") << true << parseError
                             << true;
    QTest::newRow("wrong root") << QByteArrayLiteral("<folder><title>T</title></folder>\n") << QStringLiteral("folder")
                                << false << QString() << false;
    QTest::newRow("truncated") << QByteArray(kDeclaration
                                             + "<xbel><folder><title>Work</title><bookmark href=\"http://a/\">")
                               << QStringLiteral("xbel") << false << parseError << true;
    QTest::newRow("NUL byte") << QByteArray(QByteArrayLiteral("<xbel><bookmark href=\"http://a/\"/>")
                                            + QByteArray(1, '\0')
                                            + QByteArrayLiteral("<bookmark href=\"http://b/\"/></xbel>"))
                              << QStringLiteral("xbel") << false << parseError << true;
    // Read with U+FFFD in place of the bad bytes; the file is still kept aside.
    QTest::newRow("invalid UTF-8")
        << QByteArrayLiteral("<xbel><bookmark href=\"http://a/\"><title>\xff\xfe</title></bookmark></xbel>")
        << QStringLiteral("xbel") << false
        << QStringLiteral("OvBookmarkManager::parse : PATH is not valid UTF-8 from byte offset 40 on - 2 "
                          "invalid sequences were read as U\\+FFFD")
        << true;
    QByteArray manyAttributes = "<xbel><bookmark";
    // The loop includes its upper end, so it writes one attribute more than allowed. The names
    // differ, a0, a1 and so on, because a repeated name would be a parse error and give another
    // warning.
    for (int i = 0; i <= OvXmlIo::kMaxAttributesPerElement; ++i)
        manyAttributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("too many attributes")
        << QByteArray(manyAttributes + "/></xbel>") << QStringLiteral("xbel") << false
        << QStringLiteral("OvBookmarkManager::parse : not reading PATH - an element has %1 attributes, the limit is %2")
               .arg(OvXmlIo::kMaxAttributesPerElement + 1)
               .arg(OvXmlIo::kMaxAttributesPerElement)
        << true;
    // The reason given is the declaration, not the use of the entity in the title, and the file is
    // not read at all.
    QTest::newRow("entity declarations")
        << QByteArrayLiteral("<!DOCTYPE xbel [<!ENTITY t \"Title\">]><xbel><bookmark "
                             "href=\"http://a/\"><title>&t;</title></bookmark></xbel>")
        << QStringLiteral("xbel") << false
        << QStringLiteral("OvBookmarkManager::parse : not reading PATH - its document type declares entities") << true;
}

// Loads a damaged file, compares the warnings, then saves twice and looks for the original. Rows
// without a kept copy leave early, after checking that none was made and no warning about one was
// logged.
void tst_OvBookmarkManager::badFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, rootTag);
    QFETCH(bool, mainTagMissing);
    QFETCH(QString, reason);
    QFETCH(bool, keepsCopy);

    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, contents));
    LogCapture log;
    OvBookmarkManager manager(path);

    // Only the manager's own lines; the parser may add its own.
    QStringList warnings = log.warnings().filter(QRegularExpression(QStringLiteral("^(OvBookmarkManager|Can't open)")));
    if (!reason.isEmpty()) {
        // The path is escaped because the text is used as a regular expression and a full stop or
        // plus sign in it would match other characters. The row's own text stays a pattern, with
        // \d+ for line and column.
        const QString pattern = reason.replace(QStringLiteral("PATH"), QRegularExpression::escape(quoted(path)));
        const int index = warnings.indexOf(QRegularExpression(pattern));
        QVERIFY2(index >= 0, qPrintable(warnings.join(QLatin1Char('\n'))));
        warnings.removeAt(index);
    }
    QStringList expected;
    if (mainTagMissing)
        expected << QStringLiteral("OvBookmarkManager::parse : main tag is missing, creating default  ") + quoted(path);
    if (rootTag != QLatin1String("xbel"))
        expected << QStringLiteral("OvBookmarkManager::parse : unknown main tag  ") + quoted(rootTag);
    QCOMPARE(warnings, expected);

    const QDomElement root = manager.root().internalElement();
    QCOMPARE(root.tagName(), rootTag);
    // The root made when the main tag is missing is bare, unlike that of the default collection,
    // which carries three namespace declarations.
    if (mainTagMissing)
        QVERIFY(!root.hasAttributes());
    QVERIFY(manager.internalDocument().firstChild().isProcessingInstruction());

    // Two saves: the first overwrites the file, the second its backup copy.
    log.clear();
    manager.root().addBookmark(QStringLiteral("New"), QUrl(QStringLiteral("http://new/")), QString());
    manager.emitChanged();
    const QByteArray firstSave = readFile(path);
    QCOMPARE(firstSave, qtSerialisation(manager.internalDocument()));
    manager.root().addBookmark(QStringLiteral("Newer"), QUrl(QStringLiteral("http://newer/")), QString());
    manager.emitChanged();
    // After the second save the backup holds the first save's text, so the original is in neither
    // file any more. The kept copy is then the one place where it still exists, which is what the
    // rest of the test looks at.
    QCOMPARE(readFile(path + QStringLiteral(".bak")), firstSave);

    const QStringList copies = keptCopies(path);
    if (!keepsCopy) {
        QCOMPARE(copies, QStringList());
        QCOMPARE(log.warnings(), QStringList());
        return;
    }
    QCOMPARE(copies.size(), 1);
    const QString copy = QFileInfo(path).dir().filePath(copies.first());
    // Compared as bytes: the copy has to hold the NUL and the invalid sequences as they were, not
    // what the reader made of them.
    QCOMPARE(readFile(copy), contents);
    QCOMPARE(log.warnings(),
             QStringList{QStringLiteral("OvBookmarkManager::saveAs : the unreadable file ") + quoted(path)
                         + QStringLiteral(" was kept as ") + quoted(copy)});
}

void tst_OvBookmarkManager::keptCopiesAreNeverOverwritten()
{
    const QString path = filePath();
    const QByteArray first = QByteArrayLiteral("<xbel><bookmark href=\"http://first/\">");
    const QByteArray second = QByteArrayLiteral("<xbel><bookmark href=\"http://second/\">");
    LogCapture log;

    QVERIFY(OvTest::writeFile(path, first));
    {
        OvBookmarkManager manager(path);
        QVERIFY(manager.save());
    }
    QVERIFY(OvTest::writeFile(path, second));
    {
        OvBookmarkManager manager(path);
        QVERIFY(manager.save());
    }

    // Both saves usually fall within the same second. Names made from the time alone would then
    // collide, so two files here mean that the second copy got a name of its own.
    const QStringList copies = keptCopies(path);
    QCOMPARE(copies.size(), 2);
    QList<QByteArray> contents;
    for (const QString &copy : copies)
        contents.append(readFile(QFileInfo(path).dir().filePath(copy)));
    QVERIFY2(contents.contains(first) && contents.contains(second), qPrintable(copies.join(QLatin1Char(' '))));
    QVERIFY(xmlError(readFile(path)).isEmpty());
}

void tst_OvBookmarkManager::oversizedFile_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("save");

    QTest::newRow("one byte over the limit") << qint64(OvXmlIo::kMaxDocumentSize) + 1 << true;
    QTest::newRow("1 GB") << (qint64(1) << 30) << false;
}

// Refused before reading, not read into memory; the first save copies it aside.
void tst_OvBookmarkManager::oversizedFile()
{
    QFETCH(qint64, size);
    QFETCH(bool, save);

    const QString path = filePath();
    {
        // Sparse: the test takes no disk space for it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A readable collection at the start of the file: were the size not looked at first, the
        // content would begin to parse as usual. It also lets the copy be recognised below.
        QVERIFY(file.write(kOneBookmark) == kOneBookmark.size());
        QVERIFY(file.resize(size));
    }
    LogCapture log;
    OvBookmarkManager manager(path);
    QCOMPARE(log.warnings(),
             QStringList{QStringLiteral("OvBookmarkManager::parse : not reading ") + quoted(path)
                         + QStringLiteral(" - it is larger than ") + QString::number(OvXmlIo::kMaxDocumentSize)
                         + QStringLiteral(" bytes")});
    verifyDefaultDocument(manager);
    if (!save)
        return;

    QVERIFY(manager.save());
    const QStringList copies = keptCopies(path);
    QCOMPARE(copies.size(), 1);
    QFile copy(QFileInfo(path).dir().filePath(copies.first()));
    QCOMPARE(copy.size(), size);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.read(kOneBookmark.size()), kOneBookmark);
    verifyDefaultSerialisation(readFile(path));
}

void tst_OvBookmarkManager::failingSave()
{
    // The parent of the target is a regular file. Both names carry "%1"/"%2",
    // which must come out as they are.
    const QString blocker = filePath(QStringLiteral("plain%2file"));
    // A regular file where a folder would be needed blocks the save for any user. Taking away
    // write permission would not do, since root may write regardless.
    QVERIFY(OvTest::writeFile(blocker, "not a directory"));
    const QString blockedPath = blocker + QStringLiteral("/bookmarks%1.xml");

    QStringList events;
    QString errorMessage;
    LogCapture log;
    OvBookmarkManager blocked(blockedPath);
    connect(&blocked, &OvBookmarkManager::error, this, [&](const QString &message) {
        events << QStringLiteral("error");
        errorMessage = message;
    });
    connect(&blocked, &OvBookmarkManager::changed, this,
            [&](const QString &address) { events << QStringLiteral("changed ") + address; });

    OvBookmarkGroup folder = blocked.root().createNewFolder(QStringLiteral("F"));
    blocked.emitChanged(folder);
    // The save comes first and fails, then the change is still announced: listeners have to learn
    // of the edit in memory even if it did not reach the disk. The folder is the first entry of an
    // empty root, so its address is /0.
    QCOMPARE(events, (QStringList{QStringLiteral("error"), QStringLiteral("changed /0")}));
    const QString prefix
        = QStringLiteral("Unable to save bookmarks in ") + blockedPath + QStringLiteral(". Reported error was: ");
    const QString suffix = QStringLiteral(
        ". This error message will only be shown once. The cause of the error needs to be fixed as quickly as "
        "possible, which is most likely a full hard drive.");
    QVERIFY2(errorMessage.startsWith(prefix) && errorMessage.endsWith(suffix), qPrintable(errorMessage));
    // Something has to stand between the fixed parts: the reason for the failure, whose wording is
    // not tested.
    QVERIFY(errorMessage.size() > prefix.size() + suffix.size());
    const QString blockedCritical = QStringLiteral("Unable to save bookmarks in ") + blockedPath
        + QStringLiteral(". File reported the following error-code: ") + QString::number(QFileDevice::OpenError)
        + QLatin1Char('.');
    QCOMPARE(failureTexts(log.criticals()), QStringList{blockedCritical});
    QVERIFY(OvDirWatch::self()->contains(blockedPath));

    // Later failures of this manager are logged but not reported; another
    // manager reports its own first one.
    events.clear();
    log.clear();
    // Two more failures, one through save() and one through saveAs() on the same path. Each logs a
    // critical line, neither emits error() again.
    QVERIFY(!blocked.save());
    QVERIFY(!blocked.saveAs(blockedPath, false));

    const QString directoryPath = filePath(QStringLiteral("a directory"));
    QVERIFY(QDir().mkpath(directoryPath));
    OvBookmarkManager unreadable(directoryPath);
    QCOMPARE(log.warnings(),
             QStringList{QStringLiteral("OvBookmarkManager::parse : not reading ") + quoted(directoryPath)
                         + QStringLiteral(" - it is a folder, not a file")});
    verifyDefaultDocument(unreadable);
    connect(&unreadable, &OvBookmarkManager::error, this, [&] { events << QStringLiteral("error"); });
    QVERIFY(!unreadable.save());
    // The folder at the target has to survive the save, and no backup of it may be made.
    QVERIFY(QFileInfo(directoryPath).isDir());
    QVERIFY(!QFileInfo::exists(directoryPath + QStringLiteral(".bak")));
    QVERIFY(OvDirWatch::self()->contains(directoryPath));

    QCOMPARE(events, QStringList{QStringLiteral("error")});
    const QString directoryCritical = QStringLiteral("Unable to save bookmarks in ") + directoryPath
        + QStringLiteral(". File reported the following error-code: ") + QString::number(QFileDevice::OpenError)
        + QLatin1Char('.');
    QCOMPARE(failureTexts(log.criticals()), (QStringList{blockedCritical, blockedCritical, directoryCritical}));
}

void tst_OvBookmarkManager::saveWritesDocumentAndBackup()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    OvBookmarkManager manager(path);

    manager.root().addBookmark(QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QStringLiteral("icon-b"));
    QVERIFY(manager.save());
    const QByteArray firstSave = readFile(path);
    QCOMPARE(firstSave, qtSerialisation(manager.internalDocument()));
    // The backup is a copy of the bytes found, not a rewrite of the document: the input on one
    // line would otherwise come back indented.
    QCOMPARE(readFile(path + QStringLiteral(".bak")), kOneBookmark);

    // The backup is taken before the new contents are written.
    manager.root().addBookmark(QStringLiteral("C"), QUrl(QStringLiteral("http://c/")), QString());
    QVERIFY(manager.save(false));
    QCOMPARE(readFile(path + QStringLiteral(".bak")), firstSave);
    QCOMPARE(readFile(path), qtSerialisation(manager.internalDocument()));

    OvBookmarkManager reread(path);
    QCOMPARE(rootTitles(reread), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(reread.root().next(reread.root().first()).icon(), QStringLiteral("icon-b"));
}

void tst_OvBookmarkManager::saveAsOtherFile()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    const QString other = filePath(QStringLiteral("elsewhere/copy.xml"));
    OvBookmarkManager manager(path);
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());

    manager.root().addBookmark(QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QString());
    QVERIFY(manager.saveAs(other, false));
    QCOMPARE(readFile(other), qtSerialisation(manager.internalDocument()));
    // Saving elsewhere leaves the manager where it was: its own file, its path and the watch stay,
    // and the other file is not watched.
    QCOMPARE(readFile(path), kOneBookmark);
    QCOMPARE(manager.path(), path);
    QVERIFY(OvDirWatch::self()->contains(path));
    QVERIFY(!OvDirWatch::self()->contains(other));
    // A notice would arrive through the event loop, so a count taken right away would be 0 in any
    // case. After flush() the notices of the writes above have been handed out and the 0 means
    // something.
    QVERIFY(sentinel.flush());
    QCOMPARE(changes.count(), 0);
}

void tst_OvBookmarkManager::toolbarCache_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("cacheFlag");
    QTest::addColumn<QString>("cachedFolder"); // "" for an empty cache, "-" for none

    // The marked folder is nested and comes after an unmarked one, so finding it takes a search
    // through the tree. Its name attribute lets the test find the same element on its own.
    const QByteArray marked = QByteArrayLiteral(
        "<xbel><bookmark href=\"http://a/\"/><folder><title>Other</title></folder>"
        "<folder><title>Outer</title><folder toolbar=\"yes\" name=\"bar\"><title>Bar</title>"
        "<bookmark href=\"http://b/\"><title>B</title></bookmark><folder><title>Inner</title></folder>"
        "</folder></folder></xbel>");
    QTest::newRow("marked folder") << marked << true << QStringLiteral("bar");
    QTest::newRow("nothing marked") << QByteArrayLiteral("<xbel><folder><title>F</title></folder></xbel>") << true
                                    << QString();
    // The mark on the root goes before that on the folder. With the root as toolbar no cache is
    // kept.
    QTest::newRow("root marked") << QByteArrayLiteral(
        "<xbel toolbar=\"yes\"><folder toolbar=\"yes\"><title>F</title></folder></xbel>")
                                 << true << QStringLiteral("-");
    QTest::newRow("cache disabled") << marked << false << QStringLiteral("-");
}

void tst_OvBookmarkManager::toolbarCache()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, cacheFlag);
    QFETCH(QString, cachedFolder);

    const QString path = filePath();
    const QString cache = path + QStringLiteral(".tbcache");
    QVERIFY(OvTest::writeFile(path, contents));
    // With an old cache in place the rows marked "-" show that the save removes the file, and the
    // others that it replaces the content.
    QVERIFY(OvTest::writeFile(cache, "left by an earlier save"));
    OvBookmarkManager manager(path);
    QVERIFY(manager.save(cacheFlag));

    if (cachedFolder == QLatin1String("-")) {
        QVERIFY(!QFileInfo::exists(cache));
    } else if (cachedFolder.isEmpty()) {
        QVERIFY(QFileInfo::exists(cache));
        QCOMPARE(readFile(cache), QByteArray());
    } else {
        const QDomElement folder = namedElements(manager.internalDocument()).value(cachedFolder);
        QVERIFY(!folder.isNull());
        const QByteArray cached = readFile(cache);
        // The cache is the folder element by itself, without a declaration, and must be readable
        // as a document of its own with that folder as its root.
        QCOMPARE(cached, qtSerialisation(folder));
        QVERIFY(!cached.startsWith("<?xml"));
        QDomDocument reread;
        QVERIFY(reread.setContent(cached));
        QCOMPARE(reread.documentElement().attribute(QStringLiteral("name")), cachedFolder);
    }
}

void tst_OvBookmarkManager::toolbarCacheAfterCreatingDirectory()
{
    const QString path = filePath(QStringLiteral("one/two/bookmarks.xml"));
    const QString cache = path + QStringLiteral(".tbcache");
    OvBookmarkManager manager(path);
    // Marks the new folder through its DOM element, a handle on the node in the manager's
    // document, so the save sees the attribute.
    manager.root()
        .createNewFolder(QStringLiteral("Bar"))
        .internalElement()
        .setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));

    // The first save creates the folders "one" and "two" and writes the file without a cache; with
    // the folders in place the second save writes both.
    manager.emitChanged();
    QCOMPARE(readFile(path), qtSerialisation(manager.internalDocument()));
    QVERIFY(!QFileInfo::exists(cache));

    manager.emitChanged();
    QCOMPARE(readFile(cache), qtSerialisation(manager.root().findToolbar()));
}

void tst_OvBookmarkManager::emitChangedSavesFirst_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("address");

    QTest::newRow("no argument") << QStringLiteral("none") << QString();
    QTest::newRow("root") << QStringLiteral("root") << QString();
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("/1");
    QTest::newRow("removed folder") << QStringLiteral("removed") << QStringLiteral("ERROR");
}

void tst_OvBookmarkManager::emitChangedSavesFirst()
{
    QFETCH(QString, target);
    QFETCH(QString, address);

    const QString path = filePath();
    QVERIFY(OvTest::writeFile(
        path, "<xbel><bookmark href=\"http://a/\"/><folder toolbar=\"yes\"><title>F</title></folder></xbel>"));
    OvBookmarkManager manager(path);
    OvBookmarkGroup folder = manager.root().next(manager.root().first()).toGroup();
    // Exists in memory alone so far. If the listener finds it in the file, the save came before
    // the signal.
    folder.addBookmark(QStringLiteral("N"), QUrl(QStringLiteral("http://new/")), QString());

    QStringList heard;
    QByteArray fileSeen;
    QByteArray cacheSeen;
    // Called directly from within emitChanged(), so it sees the files in the state they have at
    // the moment of the signal.
    connect(&manager, &OvBookmarkManager::changed, this, [&](const QString &groupAddress) {
        heard << groupAddress;
        // The root's address is empty but not null. QString compares the two as equal, so the
        // comparison of the list below would not notice a null one.
        QVERIFY(!groupAddress.isNull());
        fileSeen = readFile(path);
        cacheSeen = readFile(path + QStringLiteral(".tbcache"));
    });

    if (target == QLatin1String("none")) {
        manager.emitChanged();
    } else if (target == QLatin1String("root")) {
        manager.emitChanged(manager.root());
    } else if (target == QLatin1String("folder")) {
        manager.emitChanged(folder);
    } else {
        // The handle outlives the removal, but its element has no place in the tree any more,
        // which is what the address ERROR stands for.
        manager.root().deleteBookmark(folder);
        manager.emitChanged(folder);
    }

    QCOMPARE(heard, QStringList{address});
    QCOMPARE(fileSeen, qtSerialisation(manager.internalDocument()));
    if (target == QLatin1String("removed")) {
        QVERIFY(!fileSeen.contains("http://new/"));
        QCOMPARE(cacheSeen, QByteArray());
    } else {
        QVERIFY(fileSeen.contains("http://new/"));
        QVERIFY(cacheSeen.contains("http://new/"));
    }
}

void tst_OvBookmarkManager::findByAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("found"); // the "name" attribute of the node found, "" for none

    QTest::newRow("empty") << QString() << QStringLiteral("root");
    QTest::newRow("single slash") << QStringLiteral("/") << QStringLiteral("root");
    QTest::newRow("first entry") << QStringLiteral("/0") << QStringLiteral("A");
    QTest::newRow("folder") << QStringLiteral("/1") << QStringLiteral("F");
    QTest::newRow("separator") << QStringLiteral("/1/1") << QStringLiteral("S1");
    QTest::newRow("nested") << QStringLiteral("/1/2/0") << QStringLiteral("C");
    QTest::newRow("last entry") << QStringLiteral("/3") << QStringLiteral("D");
    QTest::newRow("index equal to count") << QStringLiteral("/4") << QString();
    // An address that leads through something other than a folder finds nothing, nor does one that
    // goes on below an index out of range.
    QTest::newRow("below a bookmark") << QStringLiteral("/0/0") << QString();
    QTest::newRow("below a separator") << QStringLiteral("/2/0") << QString();
    QTest::newRow("after a miss") << QStringLiteral("/9/0") << QString();
    // Slashes and plus signs both part the numbers, and empty parts are skipped: //1//2 is read as
    // 1, 2.
    QTest::newRow("doubled slashes") << QStringLiteral("//1//2") << QStringLiteral("G");
    QTest::newRow("trailing slash") << QStringLiteral("/1/") << QStringLiteral("F");
    QTest::newRow("trailing plus") << QStringLiteral("/1+") << QStringLiteral("F");
    QTest::newRow("plus separators") << QStringLiteral("+1+2+0") << QStringLiteral("C");
    QTest::newRow("mixed separators") << QStringLiteral("/1+2/0") << QStringLiteral("C");
    // Text that does not parse as an unsigned 32-bit number counts as 0 and leads to the first
    // entry: x, -1 and 4294967296, which is one more than fits. 4294967295 still fits, is taken as
    // it is and finds nothing.
    QTest::newRow("not a number") << QStringLiteral("/x") << QStringLiteral("A");
    QTest::newRow("nested not a number") << QStringLiteral("/1/x") << QStringLiteral("B");
    QTest::newRow("negative") << QStringLiteral("/-1") << QStringLiteral("A");
    QTest::newRow("too large for 32 bits") << QStringLiteral("/4294967296") << QStringLiteral("A");
    QTest::newRow("largest 32-bit number") << QStringLiteral("/4294967295") << QString();
}

void tst_OvBookmarkManager::findByAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, found);

    // Positions count bookmarks, folders and separators alone. In the root A is 0, F is 1, S2 is 2
    // and D is 3, with title and desc passed over; in F the title, info and comment are passed
    // over too, which makes B 0, S1 1 and G 2.
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path,
                              "<xbel name=\"root\"><title>Root</title>"
                              "<bookmark name=\"A\" href=\"http://a/\"><title>A</title></bookmark>"
                              "<folder name=\"F\"><title>F</title><info/>"
                              "<bookmark name=\"B\" href=\"http://b/\"/><!-- c --><separator name=\"S1\"/>"
                              "<folder name=\"G\"><title>G</title><bookmark name=\"C\" href=\"http://c/\"/></folder>"
                              "</folder>"
                              "<separator name=\"S2\"/><desc>D</desc>"
                              "<bookmark name=\"D\" href=\"http://d/\"/>"
                              "</xbel>"));
    LogCapture log;
    OvBookmarkManager manager(path);
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    // A lookup may change nothing: the text of the document is compared before and after, hit or
    // miss.
    const QByteArray before = qtSerialisation(manager.internalDocument());

    const OvBookmark result = manager.findByAddress(address);
    if (found.isEmpty()) {
        QVERIFY(result.isNull());
        QCOMPARE(
            log.warnings(),
            QStringList{QStringLiteral("OvBookmarkManager::findByAddress: couldn't find item  ") + quoted(address)});
    } else {
        QCOMPARE(result.internalElement(), namedElements(manager.internalDocument()).value(found));
        QCOMPARE(log.warnings(), QStringList());
    }
    QCOMPARE(qtSerialisation(manager.internalDocument()), before);
    QCOMPARE(changes.count(), 0);
}

void tst_OvBookmarkManager::addressesFollowEditsBehindTheirBack_data()
{
    // An edit made on the DOM alone, without telling the manager or the bookmark classes. After
    // it, addresses and lookups have to agree with plain counting.
    QTest::addColumn<DomEdit>("edit");

    const auto element = [](QDomDocument &doc, const QString &tag, const QString &name) {
        QDomElement e = doc.createElement(tag);
        e.setAttribute(QStringLiteral("name"), name);
        return e;
    };
    QTest::newRow("inserted in front") << DomEdit([element](QDomDocument &doc, QHash<QString, QDomElement> named) {
        named[QStringLiteral("long")].insertBefore(element(doc, QStringLiteral("bookmark"), QStringLiteral("new")),
                                                   named[QStringLiteral("e10")]);
    });
    QTest::newRow("removed in front") << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
        named[QStringLiteral("long")].removeChild(named[QStringLiteral("e10")]);
    });
    // QDom moves a node that is already in the tree, so no removal is needed first. The number of
    // children stays the same while e0 to e198 each shift by one.
    QTest::newRow("last moved to the front") << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
        named[QStringLiteral("long")].insertBefore(named[QStringLiteral("e199")], named[QStringLiteral("e0")]);
    });
    QTest::newRow("first moved to the end") << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
        named[QStringLiteral("long")].insertAfter(named[QStringLiteral("e0")], named[QStringLiteral("e199")]);
    });
    QTest::newRow("moved to another folder") << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
        named[QStringLiteral("short")].appendChild(named[QStringLiteral("e150")]);
    });
    QTest::newRow("replaced by a separator")
        << DomEdit([element](QDomDocument &doc, QHash<QString, QDomElement> named) {
               named[QStringLiteral("long")].replaceChild(
                   element(doc, QStringLiteral("separator"), QStringLiteral("new")), named[QStringLiteral("e100")]);
           });
    QTest::newRow("replaced by a non-entry")
        << DomEdit([element](QDomDocument &doc, QHash<QString, QDomElement> named) {
               named[QStringLiteral("long")].replaceChild(element(doc, QStringLiteral("desc"), QStringLiteral("new")),
                                                          named[QStringLiteral("e10")]);
           });
    QTest::newRow("non-entry in front") << DomEdit([element](QDomDocument &doc, QHash<QString, QDomElement> named) {
        named[QStringLiteral("long")].insertBefore(element(doc, QStringLiteral("desc"), QStringLiteral("new")),
                                                   named[QStringLiteral("e0")]);
    });
    QTest::newRow("folder detached and put first") << DomEdit([](QDomDocument &doc, QHash<QString, QDomElement> named) {
        QDomElement root = doc.documentElement();
        root.removeChild(named[QStringLiteral("long")]);
        root.insertBefore(named[QStringLiteral("long")], root.firstChildElement(QStringLiteral("folder")));
    });
    // The change is inside the folder nested in the long one: s1 becomes entry 0 there, while
    // nothing moves in the long folder.
    QTest::newRow("entry in a nested folder removed") << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
        named[QStringLiteral("sub")].removeChild(named[QStringLiteral("s0")]);
    });
    QTest::newRow("attribute and text only") << DomEdit([](QDomDocument &doc, QHash<QString, QDomElement> named) {
        named[QStringLiteral("e100")].setAttribute(QStringLiteral("href"), QStringLiteral("http://changed/"));
        named[QStringLiteral("e100")].appendChild(doc.createTextNode(QStringLiteral("text")));
    });
    // Renames move no stamp of QDom's.
    QTest::newRow("entry early in a long folder renamed to a non-entry")
        << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
               named[QStringLiteral("e3")].setTagName(QStringLiteral("note"));
           });
    QTest::newRow("non-entry renamed to an entry") << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
        named[QStringLiteral("long")].firstChildElement(QStringLiteral("info")).setTagName(QStringLiteral("bookmark"));
    });
    // The number of entries stays the same, so comparing counts would not reveal it. The title
    // becomes entry 0, which moves e0 to e149 up by one, e149 from 150 to 151; with e150 gone,
    // e151 keeps 152.
    QTest::newRow("one entry out, another in") << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
        named[QStringLiteral("e150")].setTagName(QStringLiteral("note"));
        named[QStringLiteral("long")]
            .firstChildElement(QStringLiteral("title"))
            .setTagName(QStringLiteral("separator"));
    });
    QTest::newRow("entry renamed to another kind of entry")
        << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
               named[QStringLiteral("e40")].setTagName(QStringLiteral("folder"));
           });
    // A group is no entry: the two bookmarks in it drop out of the check, and e120 and what
    // follows move down by one.
    QTest::newRow("folder renamed to a non-entry") << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
        named[QStringLiteral("sub")].setTagName(QStringLiteral("group"));
    });
    QTest::newRow("renames in a folder of many names") << DomEdit([](QDomDocument &,
                                                                     QHash<QString, QDomElement> named) {
        // m3 stops being an entry and the x10 in front of m10 becomes one. m4 to m9 move down by
        // one, so m9 goes from 9 to 8, x10 takes 9 and m10 keeps 10.
        named[QStringLiteral("m3")].setTagName(QStringLiteral("note"));
        named[QStringLiteral("many")].firstChildElement(QStringLiteral("x10")).setTagName(QStringLiteral("bookmark"));
    });
    QTest::newRow("prefix set") << DomEdit([](QDomDocument &, QHash<QString, QDomElement> named) {
        named[QStringLiteral("e5")].setPrefix(QStringLiteral("x"));
    });
    // setContent() refills the document that the manager shares, so the elements collected before
    // are no longer part of it and are not used. 120 bookmarks keep the count above the 100 that
    // check() asks for.
    QTest::newRow("new content, same document") << DomEdit([](QDomDocument &doc, QHash<QString, QDomElement>) {
        QString xml = QStringLiteral("<xbel><folder name=\"long\"><title>L</title>");
        for (int i = 0; i < 120; ++i)
            xml += QStringLiteral("<bookmark name=\"n%1\"/>").arg(i);
        xml += QStringLiteral("</folder></xbel>");
        QVERIFY(doc.setContent(xml));
    });
}

void tst_OvBookmarkManager::addressesFollowEditsBehindTheirBack()
{
    QFETCH(DomEdit, edit);

    // A folder long enough for its positions to be kept, not counted through.
    QByteArray xml = "<xbel><title>Root</title><folder name=\"short\"><title>S</title><bookmark name=\"t0\"/></folder>"
                     "<folder name=\"long\"><title>L</title><info/>";
    // 200 numbered entries, with the folder "sub" put in front of e120: e119 has position 119,
    // e120 has 121. At 25, 75, 125 and 175 stands a separator instead of a bookmark.
    for (int i = 0; i < 200; ++i) {
        if (i == 120)
            xml += "<folder name=\"sub\"><bookmark name=\"s0\"/><bookmark name=\"s1\"/></folder>";
        xml += (i % 50 == 25 ? "<separator name=\"e" : "<bookmark name=\"e") + QByteArray::number(i) + "\"/>";
    }
    // Children of many names: counted through, not kept.
    xml += "</folder><folder name=\"many\"><title>M</title>";
    // In front of every fifth bookmark comes an element that is no entry, with a tag named after i
    // % 11. i = 10 gives x10, which one of the rows renames.
    for (int i = 0; i < 60; ++i)
        xml += (i % 5 == 0 ? "<x" + QByteArray::number(i % 11) + "/>" : QByteArray()) + "<bookmark name=\"m"
            + QByteArray::number(i) + "\"/>";
    xml += "</folder><bookmark name=\"last\"/></xbel>";
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, xml));
    LogCapture log;
    OvBookmarkManager manager(path);
    QDomDocument doc = manager.internalDocument();

    // Compares three ways of getting at a position with the plain count: from element to address,
    // from element to place in its folder, and from address back to the element.
    const auto check = [&manager, &doc]() {
        const QList<QDomElement> entries = allEntries(doc);
        QVERIFY(entries.size() > 100);
        for (const QDomElement &e : entries) {
            const QString expected = countedAddress(e);
            QCOMPARE(OvBookmark(e).address(), expected);
            QCOMPARE(OvBookmark(e).positionInParent(), OvBookmark::positionInParent(expected));
            QVERIFY2(manager.findByAddress(expected).internalElement() == e, qPrintable(expected));
        }
        // One past the last entry of each folder is nothing.
        QVERIFY(manager.findByAddress(OvBookmark::nextAddress(countedAddress(entries.last()))).isNull());
    };
    check(); // keeps the positions
    // A QVERIFY or QCOMPARE that fails inside the lambda leaves the lambda alone, so the test has
    // to stop here itself.
    if (QTest::currentTestFailed())
        return;
    edit(doc, namedElements(doc));
    check();
}

void tst_OvBookmarkManager::toolbar_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("found");
    // Whether toolbar() has to put the mark on the root itself, because no element has a valid
    // one.
    QTest::addColumn<bool>("marksRoot");

    QTest::newRow("nothing marked") << QByteArrayLiteral("<xbel name=\"root\"><folder><title>F</title></folder></xbel>")
                                    << QStringLiteral("root") << true;
    // The search goes into a folder before it looks at the next one, so the nested "bar" is found
    // before "later", although that is closer to the root.
    QTest::newRow("nested folder marked") << QByteArrayLiteral(
        "<xbel name=\"root\"><folder><title>F</title><folder name=\"bar\" toolbar=\"yes\"/></folder>"
        "<folder name=\"later\" toolbar=\"yes\"/></xbel>")
                                          << QStringLiteral("bar") << false;
    // The value has to be exactly "yes": neither "no" nor "Yes" counts. The root's "no" is then
    // overwritten with "yes".
    QTest::newRow("mark other than yes") << QByteArrayLiteral(
        "<xbel name=\"root\" toolbar=\"no\"><folder toolbar=\"Yes\"/></xbel>")
                                         << QStringLiteral("root") << true;
    QTest::newRow("root marked") << QByteArrayLiteral(
        "<xbel name=\"root\" toolbar=\"yes\"><folder name=\"bar\" toolbar=\"yes\"/></xbel>")
                                 << QStringLiteral("root") << false;
}

void tst_OvBookmarkManager::toolbar()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, found);
    QFETCH(bool, marksRoot);

    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, contents));
    OvBookmarkManager manager(path);
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    const QByteArray before = qtSerialisation(manager.internalDocument());
    const QDomElement expected = namedElements(manager.internalDocument()).value(found);

    const OvBookmarkGroup first = manager.toolbar();
    QCOMPARE(first.internalElement(), expected);
    if (marksRoot) {
        QCOMPARE(manager.root().internalElement().attribute(QStringLiteral("toolbar")), QStringLiteral("yes"));
        QVERIFY(manager.root().isToolbarGroup());
    } else {
        QCOMPARE(qtSerialisation(manager.internalDocument()), before);
    }
    // The first call may have changed the document by marking the root; a second one finds the
    // mark and must leave the text as it is.
    const QByteArray afterFirst = qtSerialisation(manager.internalDocument());
    QCOMPARE(manager.toolbar().internalElement(), expected);
    QCOMPARE(qtSerialisation(manager.internalDocument()), afterFirst);

    // The mark stays in memory: toolbar() neither saves nor announces a change.
    QCOMPARE(readFile(path), contents);
    QCOMPARE(changes.count(), 0);

    // Once the root is the toolbar, saving drops the cache.
    QVERIFY(OvTest::writeFile(path + QStringLiteral(".tbcache"), "stale"));
    QVERIFY(manager.save());
    QCOMPARE(QFileInfo::exists(path + QStringLiteral(".tbcache")), found != QLatin1String("root"));
}

void tst_OvBookmarkManager::accessMetadata_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("stamped");
    QTest::addColumn<bool>("afterOtherLookup"); // the first lookup scans, later ones use a hash

    for (const bool after : {false, true}) {
        // Returns a reference, as QTestData cannot be copied and the columns are streamed into it.
        // Each case appears twice, the second time with the words "after another lookup" in its
        // name.
        const auto row = [after](const char *name) -> QTestData & {
            return QTest::addRow("%s%s", name, after ? ", after another lookup" : "");
        };
        row("unknown URL") << QStringLiteral("http://z/") << QStringList() << after;
        row("same URL in two folders") << QStringLiteral("http://a/")
                                       << QStringList{QStringLiteral("a1"), QStringLiteral("a2")} << after;
        // URLs are compared as text, without normalising: a different case in the host or an extra
        // slash makes another URL.
        row("differs in letter case") << QStringLiteral("http://case/path") << QStringList() << after;
        row("differs by a trailing slash") << QStringLiteral("http://Case/path/") << QStringList() << after;
        row("exact text") << QStringLiteral("http://Case/path") << QStringList{QStringLiteral("case")} << after;
        // A bookmark without href and one with an empty href both answer to the empty URL; the
        // folder and the separator, which have none either, do not.
        row("empty URL") << QString() << QStringList{QStringLiteral("nohref"), QStringLiteral("emptyhref")} << after;
        row("visited before") << QStringLiteral("http://old/") << QStringList{QStringLiteral("old")} << after;
        row("count not a number") << QStringLiteral("http://nan/") << QStringList{QStringLiteral("nan")} << after;
    }
}

void tst_OvBookmarkManager::accessMetadata()
{
    QFETCH(QString, url);
    QFETCH(QStringList, stamped);
    QFETCH(bool, afterOtherLookup);

    const QString owner = OvXbel::kProductOwnerUri;
    const QString contents
        = QStringLiteral(
              "<xbel><bookmark name=\"a1\" href=\"http://a/\"><title>A1</title></bookmark>"
              "<folder><title>F</title><bookmark name=\"a2\" href=\"http://a/\"/>"
              "<bookmark name=\"old\" href=\"http://old/\"><info><metadata owner=\"%1\"><time_added>1000</time_added>"
              "<time_visited>2000</time_visited><visit_count>1</visit_count></metadata></info></bookmark></folder>"
              "<bookmark name=\"nan\" href=\"http://nan/\"><info><metadata owner=\"%1\"><visit_count>many</visit_count>"
              "</metadata></info></bookmark>"
              "<bookmark name=\"nohref\"/><bookmark name=\"emptyhref\" href=\"\"/><separator name=\"sep\"/>"
              "<folder name=\"folder\"><title>no URL either</title></folder>"
              "<bookmark name=\"case\" href=\"http://Case/path\"/></xbel>")
              .arg(owner);
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, contents.toUtf8()));
    OvBookmarkManager manager(path);
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    const QHash<QString, QDomElement> named = namedElements(manager.internalDocument());
    QHash<QString, QByteArray> before;
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        before.insert(it.key(), qtSerialisation(it.value()));

    if (afterOtherLookup)
        QVERIFY(!manager.updateAccessMetadata(QStringLiteral("http://nowhere/")));
    // The clock may move on during the call, so the time stamp is accepted anywhere between the
    // readings before and after it.
    const qint64 start = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(manager.updateAccessMetadata(url), !stamped.isEmpty());
    const qint64 end = QDateTime::currentSecsSinceEpoch();

    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const OvBookmark bookmark(it.value());
        if (!stamped.contains(it.key())) {
            QCOMPARE(qtSerialisation(it.value()), before.value(it.key()));
            continue;
        }
        const QString visited = bookmark.metaDataItem(QStringLiteral("time_visited"));
        QVERIFY(visited.toLongLong() >= start && visited.toLongLong() <= end);
        // An earlier visit stays on record: time_added keeps 1000 and the count goes from 1 to 2.
        // The other stamped bookmarks get both times set to now and a count of 1, the one whose
        // count read "many" included.
        if (it.key() == QLatin1String("old")) {
            QCOMPARE(bookmark.metaDataItem(QStringLiteral("time_added")), QStringLiteral("1000"));
            QCOMPARE(bookmark.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("2"));
        } else {
            QCOMPARE(bookmark.metaDataItem(QStringLiteral("time_added")), visited);
            QCOMPARE(bookmark.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
        }
    }
    // A visit is noted in memory and goes to the file with the next save; by itself it neither
    // writes nor emits changed().
    QCOMPARE(changes.count(), 0);
    QCOMPARE(readFile(path), contents.toUtf8());
}

void tst_OvBookmarkManager::accessIndexIsRebuiltOnlyByReload()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kTwoBookmarks));
    OvBookmarkManager manager(path);
    OvBookmarkGroup root = manager.root();
    OvBookmark a = root.first();
    OvBookmark b = root.next(a);

    QVERIFY(manager.updateAccessMetadata(QStringLiteral("http://a/")));
    QCOMPARE(a.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));

    // Edits after the index was built are not seen by it.
    const OvBookmark added = root.addBookmark(QStringLiteral("C"), QUrl(QStringLiteral("http://c/")), QString());
    // The index goes by the URL the element had when it was built. The old address therefore still
    // leads to the renamed bookmark, and its count goes to 2.
    a.setUrl(QUrl(QStringLiteral("http://renamed/")));
    root.deleteBookmark(b);
    QVERIFY(!manager.updateAccessMetadata(QStringLiteral("http://c/")));
    QVERIFY(added.metaDataItem(QStringLiteral("visit_count")).isNull());
    QVERIFY(!manager.updateAccessMetadata(QStringLiteral("http://renamed/")));
    QVERIFY(manager.updateAccessMetadata(QStringLiteral("http://a/")));
    QCOMPARE(a.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("2"));
    const QByteArray beforeRemovedVisit = qtSerialisation(manager.internalDocument());
    // The removed bookmark is still held by the index, so the visit counts as found; it is noted
    // on an element outside the document, whose text stays the same.
    QVERIFY(manager.updateAccessMetadata(QStringLiteral("http://b/")));
    QCOMPARE(qtSerialisation(manager.internalDocument()), beforeRemovedVisit);

    // A reload of the file rebuilds it.
    QVERIFY(manager.save());
    // Emits the notice by hand instead of waiting for the file watch. The reload runs within this
    // call, so the handles a and b now belong to the former document and are not used again.
    Q_EMIT OvDirWatch::self()->dirty(path);
    QVERIFY(manager.updateAccessMetadata(QStringLiteral("http://c/")));
    QVERIFY(manager.updateAccessMetadata(QStringLiteral("http://renamed/")));
    QVERIFY(!manager.updateAccessMetadata(QStringLiteral("http://a/")));
    QVERIFY(!manager.updateAccessMetadata(QStringLiteral("http://b/")));

    // So does the fallback to the default collection when the file is gone.
    QVERIFY(QFile::remove(path));
    {
        LogCapture log;
        // Without the file the manager falls back to the default collection, and the index has to
        // become empty with it.
        Q_EMIT OvDirWatch::self()->deleted(path);
        QCOMPARE(log.warnings(), QStringList{QStringLiteral("Can't open ") + quoted(path)});
    }
    verifyDefaultDocument(manager);
    QVERIFY(!manager.updateAccessMetadata(QStringLiteral("http://c/")));
    QVERIFY(!manager.updateAccessMetadata(QStringLiteral("http://renamed/")));
    QVERIFY(!manager.updateAccessMetadata(QString()));
}

void tst_OvBookmarkManager::noticesReloadOwnFileOnly()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    OvBookmarkManager manager(path);
    QStringList heard;
    connect(&manager, &OvBookmarkManager::changed, this, [&](const QString &address) {
        QVERIFY(!address.isNull());
        heard << address;
    });

    // The path is compared as a string, without normalisation.
    Q_EMIT OvDirWatch::self()->dirty(filePath(QStringLiteral("other.xml")));
    // Names the same file by another spelling, and so does the next line with its trailing slash;
    // neither text equals path, so nothing is reloaded.
    Q_EMIT OvDirWatch::self()->created(m_dir->path() + QStringLiteral("/./bookmarks.xml"));
    Q_EMIT OvDirWatch::self()->deleted(path + QLatin1Char('/'));
    QCOMPARE(heard, QStringList());

    QVERIFY(OvTest::writeFile(path, kTwoBookmarks));
    Q_EMIT OvDirWatch::self()->dirty(path);
    // A reload reports the empty address, which is that of the root: anything in the collection
    // may have changed.
    QCOMPARE(heard, QStringList{QString()});
    QCOMPARE(rootTitles(manager), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // Every notice reloads: an edit in memory does not survive one.
    manager.root().addBookmark(QStringLiteral("unsaved"), QUrl(QStringLiteral("http://u/")), QString());
    Q_EMIT OvDirWatch::self()->created(path);
    QCOMPARE(heard, (QStringList{QString(), QString()}));
    QCOMPARE(rootTitles(manager), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void tst_OvBookmarkManager::outsideRewrite_data()
{
    // A shell script run by another process, with the new content as $1 and the path as $2. The
    // first row changes the file in place, the second puts a different file under the same name.
    QTest::addColumn<QString>("script");

    QTest::newRow("truncate and write") << QStringLiteral("printf '%s' \"$1\" > \"$2\"");
    QTest::newRow("rename over") << QStringLiteral("printf '%s' \"$1\" > \"$2.new\" && mv \"$2.new\" \"$2\"");
}

void tst_OvBookmarkManager::outsideRewrite()
{
    QFETCH(QString, script);

    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    OvBookmarkManager manager(path);
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());

    QVERIFY(runShell(script, {QString::fromUtf8(kTwoBookmarks), path}));
    QVERIFY(sentinel.flush());
    // Exactly one change: the separate events of emptying, writing or renaming must not lead to a
    // reload each, the first of which could read an empty file.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toString(), QString());
    QCOMPARE(rootTitles(manager), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void tst_OvBookmarkManager::outsideDeleteAndRecreate()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    OvBookmarkManager manager(path);
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());

    {
        LogCapture log;
        QVERIFY(runShell(QStringLiteral("rm \"$1\""), {path}));
        QVERIFY(sentinel.flush());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), QString());
        verifyDefaultDocument(manager);
        QCOMPARE(log.warnings(), QStringList{QStringLiteral("Can't open ") + quoted(path)});
    }

    // The watch has to hold on to the path while there is no file, or the new one would go
    // unnoticed.
    QVERIFY(runShell(QStringLiteral("printf '%s' \"$1\" > \"$2\""), {QString::fromUtf8(kTwoBookmarks), path}));
    QVERIFY(sentinel.flush());
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toString(), QString());
    QCOMPARE(rootTitles(manager), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void tst_OvBookmarkManager::ownSaveIsNoOutsideChange()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    OvBookmarkManager manager(path);
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());

    OvBookmarkGroup folder = manager.root().createNewFolder(QStringLiteral("F"));
    const OvBookmark kept = folder.addBookmark(QStringLiteral("K"), QUrl(QStringLiteral("http://k/")), QString());
    manager.emitChanged(folder);
    QVERIFY(manager.save());
    // emitChanged() announced the edit, save() adds nothing to it. The same count after flush()
    // shows that the watch did not take the manager's own writes for an edit from outside.
    QCOMPARE(changes.count(), 1);
    QVERIFY(sentinel.flush());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("/1"));
    // Not reloaded: the handles taken before the save still belong to the document.
    QCOMPARE(manager.findByAddress(QStringLiteral("/1/0")), kept);
    QVERIFY(OvDirWatch::self()->contains(path));
}

void tst_OvBookmarkManager::twoProcesses()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    OvBookmarkManager manager(path);

    // The peer notices this process's edit...
    QProcess peer;
    peer.start(QStringLiteral(OV_PEER_PROGRAM),
               {QStringLiteral("await"), path, QStringLiteral("B"), QString::number(kNoticeTimeoutMs)});
    QVERIFY(peer.waitForStarted());
    // The peer prints "ready" once it has loaded the file and is connected. Adding B before that
    // could put it into the peer's first load, and the reload it waits for would not come.
    QVERIFY(peer.waitForReadyRead(kNoticeTimeoutMs));
    QCOMPARE(peer.readLine(), QByteArrayLiteral("ready\n"));
    manager.root().addBookmark(QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QString());
    manager.emitChanged();
    // The peer gives up by itself after kNoticeTimeoutMs with exit code 1. Waiting twice as long
    // lets it do so, and the exit code then tells a missed notice from a hanging process.
    QVERIFY(peer.waitForFinished(2 * kNoticeTimeoutMs));
    QCOMPARE(peer.exitCode(), 0);
    QCOMPARE(peer.readAll(), QByteArrayLiteral("seen\n"));

    // ...and this process notices the peer's.
    // execute() returns once the peer is done, before the event loop runs
    // again, so the peer's whole save is one change to the watch.
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    OvTest::WatchSentinel sentinel;
    QVERIFY(sentinel.isValid());
    QCOMPARE(QProcess::execute(QStringLiteral(OV_PEER_PROGRAM),
                               {QStringLiteral("add"), path, QStringLiteral("C"), QStringLiteral("http://c/")}),
             0);
    QVERIFY(sentinel.flush());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toString(), QString());
    QCOMPARE(rootTitles(manager), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

void tst_OvBookmarkManager::deepLoad_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("refused");

    QTest::newRow("at the limit") << OvXmlIo::kMaxNestingDepth << false;
    QTest::newRow("one level more") << OvXmlIo::kMaxNestingDepth + 1 << true;
    QTest::newRow("20000 levels") << 20000 << true;
}

void tst_OvBookmarkManager::deepLoad()
{
    QFETCH(int, depth);
    QFETCH(bool, refused);

    const QString path = filePath();
    const QByteArray contents = nestedXbel(depth);
    QVERIFY(OvTest::writeFile(path, contents));
    LogCapture log;
    OvBookmarkManager manager(path);

    if (!refused) {
        QCOMPARE(log.warnings(), QStringList());
        // Levels include the root, so a file of the greatest depth has one folder less than that.
        // It has to come back whole from a save and a second load as well.
        QCOMPARE(folderChainLength(manager.root()), depth - 1);
        QVERIFY(manager.save());
        OvBookmarkManager reread(path);
        QCOMPARE(folderChainLength(reread.root()), depth - 1);
        QCOMPARE(log.warnings(), QStringList());
        return;
    }

    const QRegularExpression expected(
        QRegularExpression::escape(QStringLiteral("OvBookmarkManager::parse : not reading ") + quoted(path))
        + QStringLiteral(" - it is nested at least (\\d+) levels deep, the limit is ")
        + QString::number(OvXmlIo::kMaxNestingDepth));
    const QStringList warnings = log.warnings().filter(QStringLiteral("OvBookmarkManager"));
    QCOMPARE(warnings.size(), 1);
    const QRegularExpressionMatch match = expected.match(warnings.first());
    QVERIFY2(match.hasMatch(), qPrintable(warnings.first()));
    // The reader may stop at the first level too many and does not have to know the full depth, so
    // the number is just required to be above the limit.
    QVERIFY(match.captured(1).toInt() > OvXmlIo::kMaxNestingDepth);
    verifyDefaultDocument(manager);

    manager.emitChanged();
    const QStringList copies = keptCopies(path);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readFile(QFileInfo(path).dir().filePath(copies.first())), contents);
    verifyDefaultSerialisation(readFile(path));
}

void tst_OvBookmarkManager::saveOnlyWhatReadsBack_data()
{
    QTest::addColumn<int>("depth"); // element levels of a chain of folders added below the root
    QTest::addColumn<QString>("title"); // of a bookmark added to the root
    QTest::addColumn<QString>("comment"); // added to the root
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("paddingMiB"); // comments of one MiB each, sharing one string

    QTest::newRow("at the depth limit") << OvXmlIo::kMaxNestingDepth << QString() << QString() << true << 0;
    QTest::newRow("one level more") << OvXmlIo::kMaxNestingDepth + 1 << QString() << QString() << false << 0;
    QTest::newRow("20000 levels") << 20000 << QString() << QString() << false << 0;
    // Written as U+FFFD: the character cannot appear in XML at all.
    QTest::newRow("control character") << 0 << QStringLiteral("bell\x07") << QString() << true << 0;
    // XML does not allow two hyphens in a row inside a comment and has no way to escape them
    // there, so the save has to be refused instead of writing a file that cannot be read.
    QTest::newRow("comment holding --") << 0 << QString() << QStringLiteral("a -- b") << false << 0;
    QTest::newRow("markup characters") << 0 << QStringLiteral("<&>\"'") << QStringLiteral("a - b") << true << 0;
    // The reader would refuse it and load an empty collection.
    QTest::newRow("larger than a load reads")
        << 0 << QString() << QString() << false << int(OvXmlIo::kMaxDocumentSize / (1024 * 1024));
}

void tst_OvBookmarkManager::saveOnlyWhatReadsBack()
{
    QFETCH(int, depth);
    QFETCH(QString, title);
    QFETCH(QString, comment);
    QFETCH(bool, writable);
    QFETCH(int, paddingMiB);

    const QString path = filePath();
    const QString cache = path + QStringLiteral(".tbcache");
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    QVERIFY(OvTest::writeFile(cache, "earlier cache"));
    OvBookmarkManager manager(path);
    QDomDocument doc = manager.internalDocument();
    // Built from the innermost folder out: QDom walks the new parent's
    // ancestors on every insertion.
    QDomElement chain;
    // Makes depth - 1 folders: a depth of 3 gives two, which with the root are three levels. 0 and
    // 1 add none.
    for (int level = 1; level < depth; ++level) {
        QDomElement folder = doc.createElement(QStringLiteral("folder"));
        if (!chain.isNull())
            folder.appendChild(chain);
        chain = folder;
    }
    if (!chain.isNull())
        doc.documentElement().appendChild(chain);
    if (!title.isEmpty())
        manager.root().addBookmark(title, QUrl(QStringLiteral("http://t/")), QString());
    if (!comment.isEmpty())
        doc.documentElement().appendChild(doc.createComment(comment));
    const QString padding(1024 * 1024, QLatin1Char('p'));
    for (int i = 0; i < paddingMiB; ++i)
        doc.documentElement().appendChild(doc.createComment(padding));

    LogCapture log;
    QCOMPARE(manager.save(), writable);
    if (writable) {
        QCOMPARE(log.criticals(), QStringList());
        OvBookmarkManager reread(path);
        QCOMPARE(log.warnings(), QStringList());
        // The bookmark A comes first and the chain second. Counting starts inside its outermost
        // folder, so of the depth - 1 folders, depth - 2 remain.
        if (depth > 0)
            QCOMPARE(folderChainLength(reread.root().next(reread.root().first()).toGroup()), depth - 2);
        // U+0007 comes back as U+FFFD, while the markup characters have to come back as they were.
        if (!title.isEmpty())
            QCOMPARE(
                rootTitles(reread),
                (QStringList{QStringLiteral("A"), QString(title).replace(QChar(0x07), QChar::ReplacementCharacter)}));
        return;
    }
    // Refused with a write error, unlike the open error in failingSave(): the path could be
    // written, the content may not.
    QCOMPARE(failureTexts(log.criticals()),
             QStringList{QStringLiteral("Unable to save bookmarks in ") + path
                         + QStringLiteral(". File reported the following error-code: ")
                         + QString::number(QFileDevice::WriteError) + QLatin1Char('.')});
    // The refusal comes before these files are touched: the collection and the cache keep their
    // text and no backup is made.
    QCOMPARE(readFile(path), kOneBookmark);
    QCOMPARE(readFile(cache), QByteArrayLiteral("earlier cache"));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
}

void tst_OvBookmarkManager::deepReload()
{
    const QString path = filePath();
    const QString deep = filePath(QStringLiteral("deep.xml"));
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    // 20000 levels make about 340 kB of tags, at 17 bytes for each folder's pair. The file is
    // written beforehand and copied by the shell, as a single argument of that size is more than
    // Linux takes.
    QVERIFY(OvTest::writeFile(deep, nestedXbel(20000)));
    OvBookmarkManager manager(path);
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);

    LogCapture log;
    QVERIFY(runShell(QStringLiteral("cat \"$1\" > \"$2\""), {deep, path}));
    // A file that has become too deep is treated as in deepLoad(): the manager gives up the old
    // content, holds the default collection and says so in one warning.
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 1, kNoticeTimeoutMs);
    QCOMPARE(changes.at(0).at(0).toString(), QString());
    verifyDefaultDocument(manager);
    const QStringList warnings = log.warnings().filter(QStringLiteral("OvBookmarkManager"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().startsWith(QStringLiteral("OvBookmarkManager::parse : not reading ") + quoted(path)),
             qPrintable(warnings.first()));
}

void tst_OvBookmarkManager::twoWritersLoseNothing_data()
{
    // A gap of -1: the second writer is a manager of this process that saves
    // right after the other's save, before its event loop ran the reload.
    QTest::addColumn<int>("gapMs");
    QTest::newRow("saved before the reload") << -1;
    // Different gaps make the two runs overlap at different points: both may load before either
    // saves, or the second may find the first one's save.
    for (int gap : {0, 5, 20})
        QTest::addRow("two processes %d ms apart", gap) << gap;
}

void tst_OvBookmarkManager::twoWritersLoseNothing()
{
    // Two writers each add a bookmark and save; the second has not reloaded
    // the first's save. Nothing may be lost: each edit is in the file or in
    // the copy of the outside version kept beside it.
    QFETCH(int, gapMs);
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    const QStringList addFirst{QStringLiteral("add"), path, QStringLiteral("first"), QStringLiteral("http://1/")};
    const QStringList addSecond{QStringLiteral("add"), path, QStringLiteral("second"), QStringLiteral("http://2/")};
    LogCapture log;
    if (gapMs < 0) {
        OvBookmarkManager manager(path);
        QSignalSpy kept(&manager, &OvBookmarkManager::outsideVersionKept);
        // execute() blocks without running the event loop, so the manager does not hear of the
        // peer's save and goes on with the collection it loaded before.
        QCOMPARE(QProcess::execute(QStringLiteral(OV_PEER_PROGRAM), addFirst), 0);
        manager.root().addBookmark(QStringLiteral("second"), QUrl(QStringLiteral("http://2/")), QString());
        // The save goes through and this manager's version ends up in the file; the peer's
        // version, which would otherwise be lost, is kept as a copy.
        QVERIFY(manager.save());
        QCOMPARE(log.warnings().count(), 1);
        QVERIFY2(log.warnings().first().contains(QLatin1String("another program saved")),
                 qPrintable(log.warnings().first()));
        QCOMPARE(kept.count(), 1);
        QCOMPARE(kept.at(0).at(0).toString(), manager.outsideCopy());
        QVERIFY(QFileInfo(manager.outsideCopy()).fileName().startsWith(QLatin1String("bookmarks.xml.outside-")));
        QVERIFY(readFile(manager.outsideCopy()).contains("<title>first</title>"));
        // A save that finds no outside version says so too.
        QVERIFY(manager.save());
        // outsideCopy() speaks of the latest save, so it is empty again after one that found
        // nothing foreign in the file; no second signal is emitted.
        QCOMPARE(manager.outsideCopy(), QString());
        QCOMPARE(kept.count(), 1);
    } else {
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(OV_PEER_PROGRAM), addFirst);
        QThread::msleep(gapMs);
        second.start(QStringLiteral(OV_PEER_PROGRAM), addSecond);
        QVERIFY(first.waitForFinished(kNoticeTimeoutMs) && second.waitForFinished(kNoticeTimeoutMs));
        // "add" exits with 0 even when it kept a copy; 1 stands for a failed save.
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
    }

    // Which of the two ended up in the file depends on timing. The file and the copies are
    // therefore searched as one text.
    QByteArray everything = readFile(path);
    const QFileInfo info(path);
    const QStringList kept = info.dir().entryList({info.fileName() + QLatin1String(".outside-*")}, QDir::Files);
    for (const QString &copy : kept)
        everything += readFile(info.dir().filePath(copy));
    QVERIFY2(everything.contains("<title>first</title>") && everything.contains("<title>second</title>"),
             qPrintable(kept.join(QLatin1Char(' '))));
    QVERIFY(xmlError(readFile(path)).isEmpty());
}

void tst_OvBookmarkManager::unsavedVisitsSurviveReload()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kTwoBookmarks));
    OvBookmarkManager manager(path);
    QVERIFY(manager.updateAccessMetadata(QStringLiteral("http://a/")));
    QVERIFY(manager.updateAccessMetadata(QStringLiteral("http://a/")));

    // Another program saves before these visits were: the reload keeps them.
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    QCOMPARE(QProcess::execute(QStringLiteral(OV_PEER_PROGRAM),
                               {QStringLiteral("add"), path, QStringLiteral("C"), QStringLiteral("http://c/")}),
             0);
    // The peer ran without the event loop turning, so the notice cannot have been handled before
    // this wait begins.
    QVERIFY(changes.wait(kNoticeTimeoutMs));
    QCOMPARE(rootTitles(manager), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // Taken after the reload, which replaced the document; a handle from before would show the old
    // one. The peer's file has no visits of A, so the count of 2 comes from those noted in memory.
    const OvBookmark a = manager.root().first();
    QCOMPARE(a.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("2"));
    QVERIFY(!a.metaDataItem(QStringLiteral("time_visited")).isEmpty());
    QVERIFY(manager.root().next(a).metaDataItem(QStringLiteral("visit_count")).isEmpty());

    // Once saved, they are not counted again at the next reload.
    QVERIFY(manager.save());
    // The peer starts from a file that already has the count of 2. Were the visits still pending
    // after the save above, the reload would add them once more and give 4.
    QCOMPARE(QProcess::execute(QStringLiteral(OV_PEER_PROGRAM),
                               {QStringLiteral("add"), path, QStringLiteral("D"), QStringLiteral("http://d/")}),
             0);
    QVERIFY(changes.wait(kNoticeTimeoutMs));
    QCOMPARE(manager.root().first().metaDataItem(QStringLiteral("visit_count")), QStringLiteral("2"));
}

// Two processes add at the same moment, each holding the lock from load to
// save: each sees the other's save, so every bookmark reaches the file and
// none is kept aside.
void tst_OvBookmarkManager::heldLockLosesNothing()
{
    const QString path = filePath();
    QVERIFY(OvTest::writeFile(path, kOneBookmark));
    QStringList expected{QStringLiteral("A")};
    // Whether the two overlap is a matter of timing, so it is tried 100 times. The file grows by
    // two bookmarks each round and ends with 201 titles, A included.
    for (int round = 0; round < 100; ++round) {
        QProcess first;
        QProcess second;
        const QString a = QStringLiteral("r%1a").arg(round);
        const QString b = QStringLiteral("r%1b").arg(round);
        // Both are started without waiting for the first to end, so one normally has to wait for
        // the lock until the other has loaded, added and saved.
        first.start(QStringLiteral(OV_PEER_PROGRAM),
                    {QStringLiteral("add-locked"), path, a, QStringLiteral("http://a/")});
        second.start(QStringLiteral(OV_PEER_PROGRAM),
                     {QStringLiteral("add-locked"), path, b, QStringLiteral("http://b/")});
        QVERIFY(first.waitForFinished(kNoticeTimeoutMs) && second.waitForFinished(kNoticeTimeoutMs));
        // Exit code 2 means that the peer kept an outside version, which may not happen under the
        // lock; 1 means no lock or a failed save. The peers' error output, with the name of the
        // copy, becomes the failure message.
        QVERIFY2(first.exitCode() == 0 && second.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(first.readAllStandardError() + second.readAllStandardError())));
        expected << a << b;
    }
    OvBookmarkManager manager(path);
    QStringList titles = rootTitles(manager);
    QCOMPARE(titles.size(), expected.size());
    // Which of the two got the lock first in a round is open, so the order in the file is not
    // compared.
    titles.sort();
    expected.sort();
    QCOMPARE(titles, expected);
    const QFileInfo info(path);
    QCOMPARE(info.dir().entryList({info.fileName() + QLatin1String(".outside-*")}, QDir::Files), QStringList());
}

void tst_OvBookmarkManager::keptCopiesArePruned_data()
{
    QTest::addColumn<bool>("outside"); // else unreadable
    QTest::newRow("outside versions") << true;
    QTest::newRow("unreadable files") << false;
}

// Each save keeps one more copy; only the newest stay, and a file of the
// user's named alike is none of them.
void tst_OvBookmarkManager::keptCopiesArePruned()
{
    QFETCH(bool, outside);
    const QString path = filePath();
    const QString kind = outside ? QStringLiteral(".outside-") : QStringLiteral(".unreadable-");
    // Has the prefix of a kept copy but "notes" where those have their time stamp. Pruning by
    // prefix alone would delete it.
    const QString usersOwn = path + kind + QStringLiteral("notes");
    QVERIFY(OvTest::writeFile(usersOwn, "mine"));
    // Three more than are kept, so versions 0, 1 and 2 have to disappear.
    constexpr int saves = OvBookmarkManager::kKeptCopiesPerKind + 3;
    LogCapture log;
    for (int i = 0; i < saves; ++i) {
        // The number in the comment shows which version a copy holds. It is closed off by the end
        // of the comment, so version 1 is not found in version 10.
        const QByteArray marker = "<!-- version " + QByteArray::number(i) + " -->";
        const QByteArray contents = outside ? QByteArray(kOneBookmark + marker) : QByteArray(marker + "<xbel><folder>");
        QVERIFY(OvTest::writeFile(path, contents));
        OvBookmarkManager manager(path);
        // Writes to the file behind the manager's back after its load, one space longer than what
        // it read. The save then finds a version it does not know and keeps it. Unreadable files
        // need no such step, as failing to read them is reason enough for a copy.
        if (outside)
            QVERIFY(OvTest::writeFile(path, kOneBookmark + marker + " "));
        QVERIFY(manager.save());
    }
    const QFileInfo info(path);
    // The 2 is the first digit of the year in the time stamp, which leaves the file ending in
    // "notes" out.
    const QStringList copies = info.dir().entryList({info.fileName() + kind + QStringLiteral("2*")}, QDir::Files);
    QCOMPARE(copies.size(), OvBookmarkManager::kKeptCopiesPerKind);
    QByteArray kept;
    for (const QString &copy : copies)
        kept += readFile(info.dir().filePath(copy));
    // Kept are exactly the newest: with saves three above the limit, i has to be at least 3.
    for (int i = 0; i < saves; ++i)
        QCOMPARE(kept.contains(QByteArray("<!-- version " + QByteArray::number(i) + " -->")),
                 i >= saves - OvBookmarkManager::kKeptCopiesPerKind);
    QCOMPARE(readFile(usersOwn), QByteArrayLiteral("mine"));

    OvBookmarkManager manager(path);
    const QList<OvBookmarkManager::KeptCopy> listed = manager.keptCopies();
    QCOMPARE(listed.size(), OvBookmarkManager::kKeptCopiesPerKind + 1);
    QCOMPARE(listed.first().kind, OvBookmarkManager::KeptCopy::Kind::Backup);
    QCOMPARE(listed.first().fileName, path + QStringLiteral(".bak"));
    QCOMPARE(listed.first().size, QFileInfo(path + QStringLiteral(".bak")).size());
    for (qsizetype i = 1; i < listed.size(); ++i) {
        QCOMPARE(listed.at(i).kind,
                 outside ? OvBookmarkManager::KeptCopy::Kind::Outside : OvBookmarkManager::KeptCopy::Kind::Unreadable);
        QVERIFY(listed.at(i).modified.isValid());
        // Newest first after the backup. Copies made in the same moment may have equal times, so
        // equality is allowed.
        QVERIFY(listed.at(i - 1).kind == OvBookmarkManager::KeptCopy::Kind::Backup
                || listed.at(i - 1).modified >= listed.at(i).modified);
    }
}

void tst_OvBookmarkManager::restore_data()
{
    QTest::addColumn<QString>("copy"); // which file to restore
    QTest::addColumn<bool>("restored");
    QTest::newRow("the backup") << "bak" << true;
    QTest::newRow("an outside version") << "outside" << true;
    QTest::newRow("an unreadable file") << "unreadable" << false;
    QTest::newRow("a file that is no copy") << "other" << false;
    QTest::newRow("a copy gone since") << "gone" << false;
}

// A restore keeps the file it replaces; one that cannot be done changes nothing.
void tst_OvBookmarkManager::restore()
{
    QFETCH(QString, copy);
    QFETCH(bool, restored);
    const QString path = filePath();
    // Two bookmarks in the file and one in the copy, so the titles show which of them is in
    // effect.
    QVERIFY(OvTest::writeFile(path, kTwoBookmarks));
    QString copyName = path + QStringLiteral(".bak");
    if (copy == QLatin1String("bak")) {
        QVERIFY(OvTest::writeFile(copyName, kOneBookmark));
    } else if (copy == QLatin1String("outside") || copy == QLatin1String("gone")) {
        // A name of the form the manager gives its copies, so this counts as one of them. In the
        // row "gone" it is there when the manager starts and removed before the restore.
        copyName = path + QStringLiteral(".outside-20261224-101500");
        QVERIFY(OvTest::writeFile(copyName, kOneBookmark));
    } else if (copy == QLatin1String("unreadable")) {
        copyName = path + QStringLiteral(".unreadable-20261224-101500");
        QVERIFY(OvTest::writeFile(copyName, "<xbel><folder>"));
    } else {
        // Readable, but not named like a copy of this file: restore() has to refuse it for its
        // name.
        copyName = filePath(QStringLiteral("other.xml"));
        QVERIFY(OvTest::writeFile(copyName, kOneBookmark));
    }
    const QByteArray before = readFile(path);
    const QByteArray copyBefore = readFile(copyName);
    OvBookmarkManager manager(path);
    if (copy == QLatin1String("gone"))
        QVERIFY(QFile::remove(copyName));
    QSignalSpy changes(&manager, &OvBookmarkManager::changed);
    QString error;
    LogCapture log;
    QCOMPARE(manager.restore(copyName, &error), restored);
    const QFileInfo info(path);
    const QStringList replaced = info.dir().entryList({info.fileName() + QLatin1String(".replaced-*")}, QDir::Files);
    if (!restored) {
        // A refused restore gives a reason and leaves the rest as it was: the file, the collection
        // in memory and the copy, with no .replaced file and no signal.
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), before);
        QCOMPARE(rootTitles(manager), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(replaced, QStringList());
        QCOMPARE(changes.count(), 0);
        if (copy != QLatin1String("gone"))
            QCOMPARE(readFile(copyName), copyBefore);
        return;
    }
    QCOMPARE(rootTitles(manager), QStringList{QStringLiteral("A")});
    // A second manager reads the path afresh, so the restored collection is on disk and not just
    // in memory.
    QCOMPARE(rootTitles(OvBookmarkManager(path)), QStringList{QStringLiteral("A")});
    QCOMPARE(changes.count(), 1);
    QCOMPARE(replaced.size(), 1);
    // The text that was in the file before the restore is kept byte for byte, so nothing is lost
    // by restoring the wrong copy.
    QCOMPARE(readFile(info.dir().filePath(replaced.first())), before);
    // The backup and the replaced file make 2. When an outside version was restored it stays in
    // the list as well, which makes 3.
    QCOMPARE(manager.keptCopies().size(), copy == QLatin1String("bak") ? 2 : 3);
}

QTEST_GUILESS_MAIN(tst_OvBookmarkManager)

#include "tst_ovbookmarkmanager.moc"
