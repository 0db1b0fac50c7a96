// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// ovbookmarks [--file COLLECTION] COMMAND [ARGS]: lists, changes, imports and
// exports a bookmark collection from a shell. Every change goes through
// OvBookmarkManager, so running programs reload; nothing is written when a
// command fails.

#include "linkcommands.h"
#include "ovcliformat.h"

#include <OvBookmark>
#include <OvBookmarkExporter>
#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>
#include <OvBookmarkImporter>
#include <OvBookmarkManager>
#include <OvBookmarkSnapshot>
#include <ovxbelconstants.h>

#include "backups.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The process's exit status, handed from run() through main() to the shell. The usage text
// promises these numbers to scripts, and runBackupCommand() and the OvLinkCommands functions
// return the same ones as plain integers, so a change here has to be made there too.
enum ExitCode {
    Success = 0,
    Failure = 1,
    UsageError = 2,
};

QString usage()
{
    // The only placeholder is %1 near the end, filled with the default collection. Another percent
    // sign followed by a digit in this text would be taken for a placeholder by arg().
    return QCoreApplication::translate(
               "OvBookmarksCli",
               "Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]\n"
               "Commands:\n"
               "  list                                the bookmarks, one a line: address, title, URL\n"
               "  tree                                the whole tree\n"
               "  find WORD...                        bookmarks with every WORD in their title, URL,\n"
               "                                      comment or tags, in any case\n"
               "  add URL [--title T] [--folder F] [--comment C] [--tags a,b] [--keyword K]\n"
               "          [--no-duplicate]            add a bookmark, print its address; a URL already\n"
               "                                      there is named on stderr (refused with --no-duplicate)\n"
               "  edit ENTRY [--title T] [--url U] [--comment C] [--tags a,b] [--keyword K]\n"
               "                                      change an entry; an empty value removes a comment,\n"
               "                                      the tags or the keyword\n"
               "  move ENTRY --to F [--position N]    move an entry into F, as its entry N (0 is the first;\n"
               "                                      at the end without --position)\n"
               "  mkdir PATH                          make the folders of a path of titles that are missing\n"
               "  tag ENTRY TAGS [--remove]           add comma-separated tags to a bookmark, or remove them\n"
               "  remove ENTRY [--yes]                remove an entry; for a folder it asks on a terminal\n"
               "                                      and needs --yes elsewhere\n"
               "  import FILE [--into F]              add a browser's bookmarks file at the end of F\n"
               "  export FILE [--format html|chromium] [--folder F]\n"
               "                                      write F (or everything) as a browser's file\n"
               "  check                               whether the collection file is sound\n"
               "FILE - is standard input for import and standard output for export.\n"
               "ENTRY and F: #ID (an entry's id, which edits never change), an address like /1/0\n"
               "(positions, which shift with edits before them) or a path of titles.\n"
               "--ids adds the id after the address to plain output. --json prints JSON instead,\n"
               "with every field of each entry, for every command that prints.\n"
               "Exit status: 0 done, 1 failed, 2 usage error; find, as grep: 0 when a bookmark\n"
               "matched, 1 when none did, 2 on usage errors and failures.\n"
               "--version prints the version. COLLECTION defaults to %1.",
               "@info:shell")
        .arg(OvBookmarkManager::defaultFile());
}

// Why @p file cannot be read as a collection: the system's reason, or what
// is there instead of a file. Empty when it opened.
QString readProblem(const QString &path, QFile *file)
{
    const QFileInfo info(path);
    // The type is tested before open(), since opening a named pipe for reading can block until
    // something writes to it. A path with nothing there passes both tests and gets the system's
    // reason from open().
    if (info.isDir())
        return QCoreApplication::translate("OvBookmarksCli", "it is a folder, not a file", "@info:shell");
    if (info.exists() && !info.isFile())
        return QCoreApplication::translate("OvBookmarksCli", "not a regular file", "@info:shell");
    // On success the file stays open; the callers keep it in a local QFile, which closes it at the
    // end of its scope.
    return file->open(QIODevice::ReadOnly) ? QString() : file->errorString();
}

// Why a new collection cannot be made at @p path: the part of its folder that
// is there but is no folder. Empty when none is found.
QString folderProblem(const QString &path)
{
    // As the user named it; "." and "/" end the walk, since they exist.
    QFileInfo dir(QFileInfo(path).path());
    // Climbs to the nearest part of the path that exists. For /a/b/c/x.xml, where /a/b is a plain
    // file, it starts at /a/b/c, goes up to /a/b and stops there, so the message names /a/b.
    while (!dir.exists() && !dir.isRoot())
        dir = QFileInfo(dir.path());
    // A real folder means the path is not to blame; saveFailure() then falls back on the message
    // of the save.
    return dir.isDir()
        ? QString()
        : QCoreApplication::translate("OvBookmarksCli", "%1 is not a folder", "@info:shell").arg(dir.filePath());
}

// The fields add and edit set, each only where given.
struct Fields {
    // An optional keeps "not given" apart from "given as empty": without --comment the comment
    // stays, with an empty --comment it is removed.
    std::optional<QString> title;
    std::optional<QString> url;
    std::optional<QString> comment;
    std::optional<QString> tags;
    std::optional<QString> keyword;

    // Asks whether an option was given, not whether it has text: an empty --title counts.
    bool any() const { return title || url || comment || tags || keyword; }
};

// A comment, or none when @p text is empty: no empty element for the file.
void setComment(OvBookmark &entry, const QString &text)
{
    // Only a text of no characters at all removes the comment; blanks are stored as they are.
    if (!text.isEmpty()) {
        entry.setDescription(text);
        return;
    }
    QDomElement element = entry.internalElement();
    // Without a comment there is nothing to take away, so the entry is left untouched.
    const QDomElement desc = element.firstChildElement(OvXbel::kDescTag);
    if (desc.isNull())
        return;
    // Emptied first, which marks the entry modified.
    entry.setDescription(QString());
    element.removeChild(desc);
}

// The same for an item of the product's metadata block, as the editor does.
void setMetaDataText(OvBookmark &entry, QLatin1String key, const QString &text)
{
    // Text is stored, an empty text removes the item. applyFields() and tag() both write through
    // here, so tags and keyword follow the same rule.
    if (!text.isEmpty()) {
        entry.setMetaDataItem(key, text);
        return;
    }
    // A missing block gives a null item as well, so the one test below covers both a missing block
    // and a missing item.
    QDomNode block = entry.metaData(OvXbel::kProductOwnerUri, false);
    const QDomElement item = block.firstChildElement(key);
    if (item.isNull())
        return;
    // Same order as in setComment(): the item is emptied through the entry first and only then
    // taken out of the DOM.
    entry.setMetaDataItem(key, QString());
    block.removeChild(item);
}

// Sets only the fields that were given. The caller checks them against the kind of entry and
// parses the URL beforehand, since nothing here can refuse; @p url is used only when fields.url is
// set.
void applyFields(OvBookmark &entry, const Fields &fields, const QUrl &url)
{
    if (fields.title)
        entry.setFullText(*fields.title);
    if (fields.url)
        entry.setUrl(url);
    if (fields.comment)
        setComment(entry, *fields.comment);
    // Tags are split and joined again, so what is stored has the form that parseTags() and
    // joinTags() agree on and not the user's spelling of the list.
    if (fields.tags)
        setMetaDataText(entry, OvXbel::kTagsKey, OvCliFormat::joinTags(OvCliFormat::parseTags(*fields.tags)));
    // Trimmed before the test for empty, so a keyword of blanks removes the keyword.
    if (fields.keyword)
        setMetaDataText(entry, OvXbel::kKeywordKey, fields.keyword->trimmed());
}

// A template because it serves both OvBookmark and the snapshot's entries. The null test matters
// to the callers of walk(), which is given a null entry at the end of each folder.
template<typename Entry>
bool isBookmark(const Entry &entry)
{
    return !entry.isNull() && !entry.isGroup() && !entry.isSeparator();
}

// Whether @p folder is @p entry or lies inside it.
bool isWithin(const OvBookmarkGroup &folder, const OvBookmark &entry)
{
    // Goes up from the folder through its parents. Comparing QDomNode objects asks whether they
    // are the same node, not whether their content is equal, so a twin folder elsewhere does not
    // match. For the folder /1/2/0 and the entry /1 the third step finds it; a folder also counts
    // as within itself.
    for (QDomNode node = folder.internalElement(); !node.isNull(); node = node.parentNode()) {
        if (node == entry.internalElement())
            return true;
    }
    return false;
}

// Runs one command. run() strips the general options from m_args and picks a method; that method
// takes out its own options, checks what is left, and only then opens the collection, so a usage
// error touches no file. A changing command next edits the DOM, announces the change to the
// manager, asks saved() and prints last. The commands list, tree, find and check read m_snapshot,
// the other methods work on m_manager.
class Tool
{
public:
    // Meant for one call per object: m_saveError is not cleared, so an error from one command
    // would make the next look failed.
    int run(const QStringList &arguments);

private:
    // Prints and returns the status in one go, so that callers can write "return usageError(...)".
    // Everything goes to stderr, which keeps stdout free for results.
    int usageError(const QString &reason)
    {
        m_err << "ovbookmarks: " << reason << '\n'
              << QCoreApplication::translate(
                     "OvBookmarksCli", "Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]; see ovbookmarks --help",
                     "@info:shell")
              << '\n';
        return UsageError;
    }
    // For errors after the arguments were found to be in order. The functions that return bool,
    // such as openCollection(), call it for the message and drop the status; their callers then
    // return without a second message.
    int failure(const QString &reason)
    {
        m_err << "ovbookmarks: " << reason << '\n';
        return Failure;
    }
    int missingValue()
    {
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "An option is missing its value", "@info:shell"));
    }
    // A save that failed; for a collection that was not there, why it could not be made.
    int saveFailure();

    // Takes "--name VALUE" or "--name=VALUE" out of m_args.
    bool takeOption(const QString &name, QString *value, bool *missingValue);
    // Leaves the optional unset when the option is absent, which is what Fields relies on.
    bool takeOption(const QString &name, std::optional<QString> *value, bool *missingValue);
    // Takes out all repeats of a flag, while takeOption() takes the first match only: a second
    // --title stays behind and is then refused by the checks on the remaining arguments.
    bool takeFlag(const QString &name) { return m_args.removeAll(name) > 0; }
    bool takeFields(Fields *fields);
    // The first argument left that looks like an option.
    QString unknownOption() const;

    // With @p create false a missing collection is no error and is not written here; it appears
    // with the first save of the command. When this returns false the reason has been printed
    // already.
    bool openCollection(bool create = true);
    // For the commands that only read: the collection without a DOM.
    bool openSnapshot();
    // True as long as the manager has reported no error, so it says something about a change only
    // when asked after the change was announced.
    bool saved() const { return m_saveError.isEmpty(); }
    // Needs openCollection() first. Returns a null bookmark when nothing matches and prints
    // nothing itself.
    OvBookmark resolveEntry(const QString &spec) const;
    OvBookmarkGroup resolveFolder(const QString &spec, QString *error) const;
    // An entry that can be moved or removed: not the root.
    OvBookmark resolveChild(const QString &spec) const;
    // True means go ahead; false means the reason has already been printed.
    bool confirmRemoval(const OvBookmarkGroup &folder, const QString &spec);

    void printBookmark(const OvCliFormat::SnapshotEntry &bookmark);
    // What an edit prints: the entry's address (and id), or the entry as JSON.
    void printEntry(const OvBookmark &entry);
    void printJson(const QJsonObject &object) { m_out << QJsonDocument(object).toJson(QJsonDocument::Indented); }
    void printJson(const QJsonArray &array) { m_out << QJsonDocument(array).toJson(QJsonDocument::Indented); }

    int list();
    int tree();
    int add();
    int edit();
    int move();
    int makeFolders();
    int tag();
    int remove();
    int find();
    int importFile();
    int exportFile();
    int check();
    int linkCommand(const QString &command);

    // Both streams buffer: text goes out at a flush or when the Tool is destroyed. A question the
    // user has to see before answering therefore needs an explicit flush.
    QTextStream m_out{stdout};
    QTextStream m_err{stderr};
    QStringList m_args;
    QString m_file;
    // Null until openCollection(), and so for the whole run of a command that reads the snapshot.
    // It is kept as a member because it holds the lock from the load to the save.
    std::unique_ptr<OvBookmarkManager> m_manager;
    OvBookmarkSnapshot m_snapshot;
    // Filled by the manager's error signal; a later message replaces an earlier one. Empty means
    // that nothing failed.
    QString m_saveError;
    bool m_existed = false; // the collection was there before this command
    bool m_ids = false; // --ids: the plain output shows entries' ids too
    bool m_json = false; // --json: what is printed is JSON
};

int Tool::saveFailure()
{
    // For a new collection the part of the path that is in the way says more than the failed save
    // does; the manager's message is used when the path is in order.
    if (!m_existed) {
        const QString problem = folderProblem(m_file);
        return failure(
            QCoreApplication::translate("OvBookmarksCli", "Cannot create the collection %1: %2", "@info:shell")
                .arg(m_file, problem.isEmpty() ? m_saveError : problem));
    }
    return failure(m_saveError);
}

bool Tool::takeOption(const QString &name, QString *value, bool *missingValue)
{
    // Takes the first match and leaves the rest in order: from "--title T URL" the option --title
    // leaves just "URL".
    for (qsizetype i = 0; i < m_args.size(); ++i) {
        const QString &arg = m_args.at(i);
        if (arg == name) {
            // The name stays in m_args and *value is not touched. The flag is only ever set, not
            // cleared, so a caller can share one across several options and test it once at the
            // end.
            if (i + 1 >= m_args.size()) {
                *missingValue = true;
                return false;
            }
            *value = m_args.at(i + 1);
            m_args.remove(i, 2);
            return true;
        }
        // The value is copied before remove(), because arg refers to the element that goes away.
        // For "--tags=a,b" the name has 6 characters, so mid(7) gives "a,b"; "--tags=" gives an
        // empty value, which still counts as given. The equals sign in the test keeps --title from
        // matching a longer name.
        if (arg.startsWith(name + QLatin1Char('='))) {
            *value = arg.mid(name.size() + 1);
            m_args.remove(i);
            return true;
        }
    }
    return false;
}

bool Tool::takeOption(const QString &name, std::optional<QString> *value, bool *missingValue)
{
    // A local string takes the value first, so the optional becomes set only when the option was
    // really found.
    QString text;
    if (!takeOption(name, &text, missingValue))
        return false;
    *value = text;
    return true;
}

bool Tool::takeFields(Fields *fields)
{
    // All five are tried even when one lacks its value; the shared flag then turns the whole
    // result into false.
    bool missing = false;
    takeOption(QStringLiteral("--title"), &fields->title, &missing);
    takeOption(QStringLiteral("--url"), &fields->url, &missing);
    takeOption(QStringLiteral("--comment"), &fields->comment, &missing);
    takeOption(QStringLiteral("--tags"), &fields->tags, &missing);
    takeOption(QStringLiteral("--keyword"), &fields->keyword, &missing);
    return !missing;
}

QString Tool::unknownOption() const
{
    // Only two dashes count as an option. A single "-" gets through, as import and export need it
    // for standard input and output. To be called after the known options have been taken out.
    for (const QString &arg : m_args) {
        if (arg.startsWith(QLatin1String("--")))
            return arg;
    }
    return QString();
}

// A collection that exists but does not read cleanly is left alone: the
// manager would start over with an empty document.
bool Tool::openCollection(bool create)
{
    // QFileInfo remembers what it saw, so the later tests of info.exists() speak of the moment
    // before the manager was made.
    const QFileInfo info(m_file);
    m_existed = info.exists();
    if (info.exists()) {
        // Opened just to get the system's reason when that fails; the content is read by the
        // manager below.
        QFile file(m_file);
        const QString problem = readProblem(m_file, &file);
        if (!problem.isEmpty()) {
            failure(QCoreApplication::translate("OvBookmarksCli", "Cannot read the collection %1: %2", "@info:shell")
                        .arg(m_file, problem));
            return false;
        }
    }
    // Read once, by the manager: what it could not read is refused here, so
    // that no command starts over from an empty collection. The folder stays
    // locked until the tool ends: no other save falls between load and save.
    m_manager = std::make_unique<OvBookmarkManager>(m_file, OvBookmarkManager::LockMode::HoldLock);
    // A notice and no failure: it goes to stderr, so plain and JSON output stay intact, and the
    // command carries on.
    QObject::connect(m_manager.get(), &OvBookmarkManager::outsideVersionKept, [this](const QString &copy) {
        m_err << "ovbookmarks: "
              << QCoreApplication::translate("OvBookmarksCli", "another program's version of %1 was kept as %2",
                                             "@info:shell")
                     .arg(m_file, copy)
              << '\n';
    });
    // Asked only for a file that was there. For a missing one the manager's empty document is the
    // wanted start.
    if (info.exists() && !m_manager->loadErrorString().isEmpty()) {
        failure(QCoreApplication::translate("OvBookmarksCli", "Cannot read the collection %1: %2", "@info:shell")
                    .arg(m_file, m_manager->loadErrorString()));
        return false;
    }
    // Read as a collection, another kind of XML would be an empty one.
    const QString rootTag = m_manager->root().internalElement().tagName();
    // The comparison minds case. The check comes before any change, so a file of another XML
    // format is never saved over as a collection.
    if (info.exists() && rootTag != QLatin1String("xbel")) {
        failure(QCoreApplication::translate("OvBookmarksCli", "%1 is no XBEL file (its root element is <%2>)",
                                            "@info:shell")
                    .arg(m_file, rootTag));
        return false;
    }
    // From here on an error of the manager counts as a failed save. The load was judged above
    // through loadErrorString(), so the two kinds of trouble do not mix.
    QObject::connect(m_manager.get(), &OvBookmarkManager::error,
                     [this](const QString &message) { m_saveError = message; });
    // Either sign of failure is enough: save() returning false or a message from the error signal.
    // Only add() asks for the file to be created here.
    if (!info.exists() && create) {
        // Created on first use, like the programs do.
        if (!m_manager->save() || !saved()) {
            saveFailure();
            return false;
        }
    }
    return true;
}

// The same refusals and messages as openCollection(), from a snapshot of the
// file. It takes no lock: saves replace the file whole, so a read sees one
// version or the other.
bool Tool::openSnapshot()
{
    // A missing file skips the checks on purpose, here and below: it reads as an empty collection.
    const QFileInfo info(m_file);
    if (info.exists()) {
        QFile file(m_file);
        const QString problem = readProblem(m_file, &file);
        if (!problem.isEmpty()) {
            failure(QCoreApplication::translate("OvBookmarksCli", "Cannot read the collection %1: %2", "@info:shell")
                        .arg(m_file, problem));
            return false;
        }
    }
    // Also called when the file is missing. Its error is ignored then, so list prints nothing and
    // succeeds.
    m_snapshot = OvBookmarkSnapshot::fromFile(m_file);
    if (info.exists() && !m_snapshot.errorString().isEmpty()) {
        failure(QCoreApplication::translate("OvBookmarksCli", "Cannot read the collection %1: %2", "@info:shell")
                    .arg(m_file, m_snapshot.errorString()));
        return false;
    }
    if (info.exists() && m_snapshot.rootTag() != QLatin1String("xbel")) {
        failure(QCoreApplication::translate("OvBookmarksCli", "%1 is no XBEL file (its root element is <%2>)",
                                            "@info:shell")
                    .arg(m_file, m_snapshot.rootTag()));
        return false;
    }
    return true;
}

// An entry named as "#ID" (its id, which no edit changes), as an address such
// as /1/0 (positions, which shift with every edit before them), or as a path
// of titles: folders, and a bookmark at its end.
OvBookmark Tool::resolveEntry(const QString &spec) const
{
    // Static, so it is compiled once. "/1/0" and "/1/0/" are addresses, "1/0" is a path of titles.
    // A folder with the title 2024 is therefore found as "2024", while "/2024" means a position.
    static const QRegularExpression addressPattern(QStringLiteral("^(/\\d+)*/?$"));
    OvBookmark found;
    // The forms are tried in a fixed order, and a leading # always means an id. A title that
    // starts with # can still be named with a slash before it, as "/#news".
    if (spec.startsWith(QLatin1Char('#'))) {
        found = m_manager->findById(spec.mid(1));
    } else if (spec.isEmpty() || spec == QLatin1String("/")) {
        // An option such as --folder that was not given arrives here as an empty text and so means
        // the root.
        found = m_manager->root();
    } else if (addressPattern.match(spec).hasMatch()) {
        found = m_manager->root();
        const QStringList pieces = spec.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &piece : pieces) {
            // A number too large for int clears ok, which makes the entry null instead of picking
            // some position.
            bool ok = false;
            const int position = piece.toInt(&ok);
            // Starts at the folder's first child and steps on as often as the number says. For
            // "/1/0" that is one step to the second entry of the root, then none, its first entry.
            // Running past the end or into something that is no folder gives a null entry.
            OvBookmark child = found.isGroup() ? found.toGroup().first() : OvBookmark();
            for (int i = 0; ok && i < position && !child.isNull(); ++i)
                child = found.toGroup().next(child);
            found = ok ? child : OvBookmark();
            if (found.isNull())
                break;
        }
    } else {
        // The first folder of each title; a bookmark only where no folder has it.
        found = m_manager->root();
        // Empty parts are dropped, so slashes at either end or doubled ones do not matter. A title
        // that contains a slash cannot be written this way; its entry needs an id or an address.
        const QStringList titles = spec.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype level = 0; level < titles.size(); ++level) {
            const OvBookmarkGroup group = found.toGroup();
            OvBookmark match;
            OvBookmark bookmarkMatch;
            // The first folder ends the search at once, a bookmark is only remembered. With a
            // bookmark Daily placed before a folder Daily the path still leads to the folder.
            for (OvBookmark child = group.first(); !child.isNull(); child = group.next(child)) {
                if (child.fullText() != titles.at(level))
                    continue;
                if (child.isGroup()) {
                    match = child;
                    break;
                }
                if (bookmarkMatch.isNull() && isBookmark(child))
                    bookmarkMatch = child;
            }
            // A bookmark is accepted for the last title only. Further up a folder is required,
            // which keeps found a folder whenever the loop goes round again.
            found = match.isNull() && level == titles.size() - 1 ? bookmarkMatch : match;
            if (found.isNull())
                break;
        }
    }
    return found;
}

OvBookmarkGroup Tool::resolveFolder(const QString &spec, QString *error) const
{
    // An empty @p spec gives the root. On failure the returned group is null and *error tells a
    // missing entry from one that is no folder; on success *error is left alone.
    const OvBookmark found = resolveEntry(spec);
    if (found.isNull()) {
        *error = QCoreApplication::translate("OvBookmarksCli", "There is no folder %1", "@info:shell").arg(spec);
        return OvBookmarkGroup();
    }
    if (!found.isGroup()) {
        *error = QCoreApplication::translate("OvBookmarksCli", "%1 is not a folder", "@info:shell").arg(spec);
        return OvBookmarkGroup();
    }
    return found.toGroup();
}

OvBookmark Tool::resolveChild(const QString &spec) const
{
    // The usual spellings of the root are refused before the lookup. Others, such as "//", resolve
    // to the root and are then refused because it has no parent.
    const OvBookmark entry = spec.isEmpty() || spec == QLatin1String("/") ? OvBookmark() : resolveEntry(spec);
    return entry.isNull() || !entry.hasParent() ? OvBookmark() : entry;
}

// Gives @p visit every entry below @p root with its depth (0 for the root's
// own), and a null entry when a folder's entries are done. The library's
// traverser is iterative, so deeply nested collections print as well.
template<typename Visit>
void walk(const OvBookmarkGroup &root, Visit visit)
{
    // A local class that turns the traverser's three callbacks into one. It keeps a reference to
    // @p visit, which is enough because the traversal ends before walk() returns.
    class Walker : public OvBookmarkGroupTraverser
    {
    public:
        explicit Walker(Visit &visit)
            : m_visit(visit)
        {
        }
        void visit(const OvBookmark &entry) override { m_visit(entry, m_depth); }
        // The folder is reported with its own depth, and what is inside comes one deeper.
        void visitEnter(const OvBookmarkGroup &group) override { m_visit(group, m_depth++); }
        // The null entry carries the depth of the folder's content. A folder at depth 0 with one
        // bookmark gives: the folder with 0, the bookmark with 1, null with 1.
        void visitLeave(const OvBookmarkGroup &) override { m_visit(OvBookmark(), m_depth--); }

    private:
        Visit &m_visit;
        int m_depth = 0;
    };
    Walker(visit).traverse(root);
}

// The same walk over a snapshot's flat array, below its root.
template<typename Visit>
void walk(const OvBookmarkSnapshot &snapshot, Visit visit)
{
    // A stack, the innermost folder last. Each number is the index of the first entry after that
    // folder.
    QList<int> open; // the ends of the folders entered
    int depth = 0;
    // Index 0 is the root itself, which is not visited.
    for (int i = 1; i < snapshot.size(); ++i) {
        // Several folders can end at the same entry, hence the loop. With a folder at 1 that ends
        // at 3 and bookmarks at 2 and 3, the calls are: 1 with depth 0, 2 with depth 1, null with
        // 1, 3 with 0.
        while (!open.isEmpty() && open.last() <= i) {
            open.removeLast();
            visit(OvCliFormat::SnapshotEntry(), depth--);
        }
        visit(OvCliFormat::SnapshotEntry(&snapshot, i), snapshot.isFolder(i) ? depth++ : depth);
        if (snapshot.isFolder(i))
            open.append(snapshot.end(i));
    }
    // Folders that reach to the end of the array are closed here, so every folder entered is also
    // left. The JSON form of tree() depends on that.
    while (!open.isEmpty()) {
        open.removeLast();
        visit(OvCliFormat::SnapshotEntry(), depth--);
    }
}

void Tool::printBookmark(const OvCliFormat::SnapshotEntry &bookmark)
{
    // Tab-separated columns: address, title, URL. --ids puts the id in second place and so moves
    // the other two one column on.
    m_out << bookmark.address() << '\t';
    if (m_ids)
        m_out << OvCliFormat::idColumn(bookmark) << '\t';
    m_out << bookmark.fullText() << '\t' << OvCliFormat::hrefOf(bookmark) << '\n';
}

void Tool::printEntry(const OvBookmark &entry)
{
    // One JSON object and not an array, since an edit concerns a single entry.
    if (m_json) {
        printJson(OvCliFormat::entryJson(entry));
        return;
    }
    m_out << entry.address();
    if (m_ids)
        m_out << '\t' << OvCliFormat::idColumn(entry);
    m_out << '\n';
}

int Tool::list()
{
    QJsonArray array;
    walk(m_snapshot, [&](const OvCliFormat::SnapshotEntry &entry, int) {
        // This also drops the null entries that mark a folder's end.
        if (!isBookmark(entry))
            return;
        // JSON is gathered and printed in one piece, so the output is a single array, and an empty
        // one when there are no bookmarks.
        if (m_json)
            array.append(OvCliFormat::entryJson(entry));
        else
            printBookmark(entry);
    });
    if (m_json)
        printJson(array);
    return Success;
}

int Tool::tree()
{
    if (!m_json) {
        walk(m_snapshot, [&](const OvCliFormat::SnapshotEntry &entry, int depth) {
            // Indentation already shows where a folder ends, so the plain form has no use for the
            // end marks.
            if (entry.isNull())
                return;
            // Two blanks a level: an entry at depth 2 starts after four.
            const QString indent(2 * depth, QLatin1Char(' '));
            // An entry without an id gets no extra text at all, not even the two blanks.
            const QString id
                = m_ids && !entry.id().isEmpty() ? QLatin1String("  ") + OvCliFormat::idColumn(entry) : QString();
            if (entry.isSeparator())
                m_out << indent << "---\n";
            else if (entry.isGroup())
                m_out << indent << "+ " << entry.fullText() << id << '\n';
            else
                m_out << indent << "- " << entry.fullText() << "  <" << OvCliFormat::hrefOf(entry) << ">" << id << '\n';
        });
        return Success;
    }
    // Folders are finished when their level closes: a stack of open arrays.
    QList<QJsonObject> folders{OvCliFormat::entryJson(OvCliFormat::SnapshotEntry(&m_snapshot, 0))};
    // Runs in step with folders: children[k] collects the content of folders[k], and slot 0 of
    // both belongs to the root.
    QList<QJsonArray> children{QJsonArray()};
    walk(m_snapshot, [&](const OvCliFormat::SnapshotEntry &entry, int) {
        if (entry.isNull()) {
            // Keeps the root on the stack, so that first() and last() always have something to
            // return.
            if (folders.size() > 1) {
                // The finished folder's array has to be taken off before children.last() is used,
                // as only then is last() the parent's array. For a folder A holding b, the arrays
                // [] and [b] become one array with A, which holds b.
                QJsonObject done = folders.takeLast();
                done.insert(QStringLiteral("children"), children.takeLast());
                children.last().append(done);
            }
            return;
        }
        if (entry.isGroup()) {
            folders.append(OvCliFormat::entryJson(entry));
            children.append(QJsonArray());
        } else {
            children.last().append(OvCliFormat::entryJson(entry));
        }
    });
    // The walk sends no end mark for the root, so its children are added here.
    QJsonObject root = folders.first();
    root.insert(QStringLiteral("children"), children.first());
    printJson(root);
    return Success;
}

int Tool::add()
{
    QString folderSpec;
    bool missing = false;
    Fields fields;
    // Options come out of m_args first; what remains has to be exactly the URL.
    const bool noDuplicate = takeFlag(QStringLiteral("--no-duplicate"));
    takeOption(QStringLiteral("--folder"), &folderSpec, &missing);
    // takeFields() reports through its own flag, so --folder's flag is asked as well. It stands
    // first in the condition and therefore always runs, which the tests below need.
    if (!takeFields(&fields) || missing)
        return missingValue();
    // takeFields() also knows --url for edit. It is refused here, because applyFields() would
    // otherwise overwrite the URL with the empty one it is given below.
    if (fields.url)
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "add takes its URL without --url", "@info:shell"));
    if (m_args.size() != 1 || !unknownOption().isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "add takes one URL", "@info:shell"));
    const QString url = m_args.first();
    if (url.trimmed().isEmpty())
        return failure(QCoreApplication::translate("OvBookmarksCli", "The URL to add is empty", "@info:shell"));
    // Strict mode refuses malformed text instead of repairing it. A bare host name parses as a
    // relative path without a scheme and is refused too.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return failure(QCoreApplication::translate("OvBookmarksCli", "%1 is not a URL", "@info:shell").arg(url));
    if (!openCollection())
        return Failure;
    QString error;
    // Without --folder the specification is empty and the bookmark goes to the top level.
    OvBookmarkGroup folder = resolveFolder(folderSpec, &error);
    if (folder.isNull())
        return failure(error);

    QStringList already;
    // Looked up before the bookmark is added, or the new one would be found as its own duplicate.
    const QList<OvBookmark> existing = m_manager->bookmarksForUrl(parsed);
    for (const OvBookmark &other : existing)
        already.append(m_ids && !other.id().isEmpty()
                           ? other.address() + QLatin1Char(' ') + OvCliFormat::idColumn(other)
                           : other.address());
    if (noDuplicate && !already.isEmpty())
        return failure(
            QCoreApplication::translate("OvBookmarksCli", "%1 is already in the collection, at %2", "@info:shell")
                .arg(url, already.join(QLatin1String(", "))));

    // The URL as typed serves as title only when --title is absent; an empty --title is taken at
    // its word.
    OvBookmark bookmark = folder.addBookmark(fields.title ? *fields.title : url, parsed, QString());
    // The empty URL is not used, since fields.url was refused above.
    applyFields(bookmark, fields, QUrl());
    m_manager->emitChanged(folder);
    if (!saved())
        return saveFailure();
    // Printed only after the save succeeded, and on stderr, so that a script reading stdout gets
    // nothing but the new entry.
    if (!already.isEmpty())
        m_err << "ovbookmarks: "
              << QCoreApplication::translate("OvBookmarksCli", "warning: %1 was already in the collection, at %2",
                                             "@info:shell")
                     .arg(url, already.join(QLatin1String(", ")))
              << '\n';
    printEntry(bookmark);
    return Success;
}

int Tool::edit()
{
    Fields fields;
    if (!takeFields(&fields))
        return missingValue();
    if (!unknownOption().isEmpty())
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Unknown option %1", "@info:shell").arg(unknownOption()));
    if (m_args.size() != 1)
        return usageError(QCoreApplication::translate("OvBookmarksCli", "edit takes one entry", "@info:shell"));
    // Asked before the file is opened: without a field there would be nothing to change.
    if (!fields.any())
        return usageError(QCoreApplication::translate(
            "OvBookmarksCli", "edit needs at least one of --title, --url, --comment, --tags and --keyword",
            "@info:shell"));
    QUrl url;
    // The URL is checked before the collection is opened, so a bad one leaves no lock and no
    // change behind.
    if (fields.url) {
        if (fields.url->trimmed().isEmpty())
            return failure(
                QCoreApplication::translate("OvBookmarksCli", "A bookmark's URL cannot be empty", "@info:shell"));
        url = QUrl(*fields.url, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty())
            return failure(
                QCoreApplication::translate("OvBookmarksCli", "%1 is not a URL", "@info:shell").arg(*fields.url));
    }
    if (!openCollection(false))
        return Failure;
    const QString spec = m_args.first();
    OvBookmark entry = resolveEntry(spec);
    if (entry.isNull())
        return failure(QCoreApplication::translate("OvBookmarksCli", "There is no entry %1", "@info:shell").arg(spec));
    // Checked before anything changes: a refused edit writes nothing.
    if (entry.isSeparator())
        return failure(
            QCoreApplication::translate("OvBookmarksCli", "%1 is a separator, which has nothing to edit", "@info:shell")
                .arg(spec));
    // Refused as a whole, even when --title is given too: no part of a mixed edit is applied.
    if (entry.isGroup() && (fields.url || fields.tags || fields.keyword))
        return failure(QCoreApplication::translate("OvBookmarksCli",
                                                   "%1 is a folder: it has only a title and a comment", "@info:shell")
                           .arg(spec));
    applyFields(entry, fields, url);
    // The change is announced for the folder that holds the entry, so for /1/0 that is /1. The
    // root has no parent and is announced itself.
    m_manager->emitChanged(entry.isGroup() && !entry.hasParent() ? entry.toGroup() : entry.parentGroup());
    if (!saved())
        return saveFailure();
    printEntry(entry);
    return Success;
}

int Tool::move()
{
    QString to;
    QString positionText;
    bool missing = false;
    // Whether --to was given is kept apart from its text, because an empty text is a valid name
    // for the root.
    const bool hasTo = takeOption(QStringLiteral("--to"), &to, &missing);
    const bool hasPosition = takeOption(QStringLiteral("--position"), &positionText, &missing);
    if (missing)
        return missingValue();
    if (!unknownOption().isEmpty())
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Unknown option %1", "@info:shell").arg(unknownOption()));
    if (m_args.size() != 1 || !hasTo)
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "move takes one entry and --to FOLDER", "@info:shell"));
    // -1 stands for the end until the number of entries is known. Negative input is refused below,
    // so it cannot be mistaken for this mark.
    int position = -1;
    if (hasPosition) {
        bool ok = false;
        position = positionText.toInt(&ok);
        if (!ok || position < 0)
            return usageError(
                QCoreApplication::translate("OvBookmarksCli", "--position takes a number from 0 up", "@info:shell"));
    }
    if (!openCollection(false))
        return Failure;
    const QString spec = m_args.first();
    OvBookmark entry = resolveChild(spec);
    if (entry.isNull())
        return failure(QCoreApplication::translate("OvBookmarksCli", "There is no entry %1", "@info:shell").arg(spec));
    QString error;
    OvBookmarkGroup folder = resolveFolder(to, &error);
    if (folder.isNull())
        return failure(error);
    // Moving a folder into itself or into something inside it would cut the branch off from the
    // tree. Only a folder can contain the target, so other entries skip the test.
    if (entry.isGroup() && isWithin(folder, entry))
        return failure(
            QCoreApplication::translate("OvBookmarksCli", "%1 cannot go into itself", "@info:shell").arg(spec));
    // Its place is counted among the folder's other entries.
    QList<OvBookmark> others;
    // Leaving the entry out makes the position mean its place after the move. In a folder A, B, C,
    // moving A to position 2 counts B and C, puts A after C and gives B, C, A; 2 is also the
    // highest position allowed then.
    for (OvBookmark child = folder.first(); !child.isNull(); child = folder.next(child)) {
        if (child != entry)
            others.append(child);
    }
    if (position > others.size())
        return failure(QCoreApplication::translate(
                           "OvBookmarksCli", "--position %1 is past the end of %2, which takes 0 to %3", "@info:shell")
                           .arg(position)
                           .arg(to)
                           .arg(others.size()));
    // No --position: the place after the last of the others. This comes after the range test,
    // which -1 passes.
    if (position < 0)
        position = others.size();
    // Both folders lie inside their common one, which the move leaves where it is.
    OvBookmarkGroup changed
        = m_manager->findByAddress(OvBookmark::commonParent(entry.parentGroup().address(), folder.address())).toGroup();
    // The second argument is the entry to follow, and a null one stands for the first place. For
    // any other position others has at least that many entries, as tested above.
    if (!folder.moveBookmark(entry, position == 0 ? OvBookmark() : others.at(position - 1)))
        return failure(QCoreApplication::translate("OvBookmarksCli", "Cannot move %1", "@info:shell").arg(spec));
    // Without a common folder the root is announced, which contains both places.
    m_manager->emitChanged(changed.isNull() ? m_manager->root() : changed);
    if (!saved())
        return saveFailure();
    printEntry(entry);
    return Success;
}

int Tool::makeFolders()
{
    if (!unknownOption().isEmpty())
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Unknown option %1", "@info:shell").arg(unknownOption()));
    // Anything but one argument gives an empty list, as does a path of slashes alone, so a single
    // test below refuses them all.
    const QStringList titles
        = m_args.size() == 1 ? m_args.first().split(QLatin1Char('/'), Qt::SkipEmptyParts) : QStringList();
    if (titles.isEmpty())
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "mkdir takes one path of folder titles", "@info:shell"));
    if (!openCollection(false))
        return Failure;
    // Goes down the path one title at a time, making what is missing. firstParent remembers the
    // folder that got the first new one. For a/b/c with only a present, that is a, and b and c
    // both lie below it, so one announcement covers everything.
    OvBookmarkGroup folder = m_manager->root();
    OvBookmarkGroup firstParent;
    for (const QString &title : titles) {
        OvBookmarkGroup existing;
        for (OvBookmark child = folder.first(); !child.isNull(); child = folder.next(child)) {
            // Only folders match; a bookmark of the same title does not stand in the way of making
            // the folder.
            if (child.isGroup() && child.fullText() == title) {
                existing = child.toGroup();
                break;
            }
        }
        if (existing.isNull()) {
            if (firstParent.isNull())
                firstParent = folder;
            existing = folder.createNewFolder(title);
        }
        folder = existing;
    }
    // As mkdir -p: a path that is all there already is no failure.
    if (!firstParent.isNull()) {
        m_manager->emitChanged(firstParent);
        if (!saved())
            return saveFailure();
    }
    // The last folder of the path is printed whether it was made now or was there before, so a
    // script gets its address either way.
    printEntry(folder);
    return Success;
}

int Tool::tag()
{
    const bool removing = takeFlag(QStringLiteral("--remove"));
    if (!unknownOption().isEmpty())
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Unknown option %1", "@info:shell").arg(unknownOption()));
    // All arguments after the entry are joined by commas first, so "tag ENTRY a b,c" means the
    // three tags a, b and c. With no arguments mid(1) is empty and the test below refuses the
    // call.
    const QStringList tags = OvCliFormat::parseTags(m_args.mid(1).join(QLatin1Char(',')));
    if (m_args.size() < 2 || tags.isEmpty())
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "tag takes one entry and its tags", "@info:shell"));
    if (!openCollection(false))
        return Failure;
    const QString spec = m_args.first();
    OvBookmark entry = resolveEntry(spec);
    if (entry.isNull())
        return failure(QCoreApplication::translate("OvBookmarksCli", "There is no entry %1", "@info:shell").arg(spec));
    // Stricter than resolveEntry(): folders, separators and the root can all be named, but carry
    // no tags here.
    if (!isBookmark(entry))
        return failure(QCoreApplication::translate("OvBookmarksCli", "%1 is not a bookmark: only bookmarks have tags",
                                                   "@info:shell")
                           .arg(spec));
    QStringList current = OvCliFormat::tagsOf(entry);
    for (const QString &tag : tags) {
        // Case is ignored both ways. Adding "news" where "News" exists keeps the old spelling and
        // adds nothing; removing "news" drops each spelling of it.
        if (removing)
            current.removeIf([&tag](const QString &have) { return have.compare(tag, Qt::CaseInsensitive) == 0; });
        else if (!current.contains(tag, Qt::CaseInsensitive))
            current.append(tag);
    }
    // Written back and announced even when the list came out as it was, such as after removing a
    // tag that the bookmark did not have.
    setMetaDataText(entry, OvXbel::kTagsKey, OvCliFormat::joinTags(current));
    m_manager->emitChanged(entry.parentGroup());
    if (!saved())
        return saveFailure();
    printEntry(entry);
    return Success;
}

// Asks on a terminal; elsewhere (a script, a pipe) only --yes removes a folder.
bool Tool::confirmRemoval(const OvBookmarkGroup &folder, const QString &spec)
{
    // Counted for the question, so that the user sees how much would go.
    int bookmarks = 0;
    int folders = 0;
    walk(folder, [&](const OvBookmark &entry, int) {
        if (entry.isGroup())
            ++folders;
        else if (isBookmark(entry))
            ++bookmarks;
    });
    const QString what
        = QCoreApplication::translate("OvBookmarksCli", "“%1” (bookmarks: %2, folders: %3 inside)", "@info:shell")
              .arg(folder.fullText())
              .arg(bookmarks)
              .arg(folders);
    // Standard input is what matters, as the answer is read from there. A script gets an error at
    // once instead of waiting for an answer that does not come.
    if (!isatty(STDIN_FILENO)) {
        failure(
            QCoreApplication::translate("OvBookmarksCli", "%1 is the folder %2; remove it with --yes", "@info:shell")
                .arg(spec, what));
        return false;
    }
    m_err << "ovbookmarks: "
          << QCoreApplication::translate("OvBookmarksCli", "Remove the folder %1 with everything in it? [y/N] ",
                                         "@info:shell")
                 .arg(what);
    // The question has no line end and the stream buffers; without the flush the tool would wait
    // for an answer to a question not yet shown.
    m_err.flush();
    const QString answer = QTextStream(stdin).readLine().trimmed();
    // The English answers are accepted in every language, next to the translated ones.
    const QStringList yes{QStringLiteral("y"), QStringLiteral("yes"),
                          QCoreApplication::translate("OvBookmarksCli", "y", "@info:shell the short answer yes"),
                          QCoreApplication::translate("OvBookmarksCli", "yes", "@info:shell the answer yes")};
    // An empty line and the end of the input both arrive as an empty text and mean no.
    if (!answer.isEmpty() && yes.contains(answer, Qt::CaseInsensitive))
        return true;
    failure(QCoreApplication::translate("OvBookmarksCli", "Nothing removed", "@info:shell"));
    return false;
}

int Tool::remove()
{
    const bool yes = takeFlag(QStringLiteral("--yes"));
    if (!unknownOption().isEmpty())
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Unknown option %1", "@info:shell").arg(unknownOption()));
    if (m_args.size() != 1)
        return usageError(QCoreApplication::translate("OvBookmarksCli", "remove takes one entry", "@info:shell"));
    const QString spec = m_args.first();
    if (!openCollection(false))
        return Failure;
    const OvBookmark entry = resolveChild(spec);
    if (entry.isNull())
        return failure(QCoreApplication::translate("OvBookmarksCli", "There is no entry %1", "@info:shell").arg(spec));
    // Bookmarks and separators go without a question. The collection has been opened by now and
    // stays locked while the question waits, so the entry that was counted is the one removed.
    if (entry.isGroup() && !yes && !confirmRemoval(entry.toGroup(), spec))
        return Failure;
    // Fetched before the removal, because the entry is no longer in its folder afterwards and that
    // folder has to be announced.
    OvBookmarkGroup parent = entry.parentGroup();
    parent.deleteBookmark(entry);
    m_manager->emitChanged(parent);
    if (!saved())
        return saveFailure();
    return Success;
}

// As grep: 0 when a bookmark matched, 1 when none did, 2 on anything else.
int Tool::find()
{
    if (!unknownOption().isEmpty())
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Unknown option %1", "@info:shell").arg(unknownOption()));
    if (m_args.isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "find takes one or more words", "@info:shell"));
    // Failure would read as "no match" to a script, so a collection that cannot be read gives 2,
    // the status of a usage error.
    if (!openSnapshot())
        return UsageError;
    bool found = false;
    QJsonArray array;
    walk(m_snapshot, [&](const OvCliFormat::SnapshotEntry &entry, int) {
        // What is left in m_args are the words, and a bookmark has to match every one of them.
        if (!isBookmark(entry) || !OvCliFormat::matchesAll(entry, m_args))
            return;
        found = true;
        if (m_json)
            array.append(OvCliFormat::entryJson(entry));
        else
            printBookmark(entry);
    });
    // Printed without a match too, as an empty array; the status still tells the two cases apart.
    if (m_json)
        printJson(array);
    return found ? Success : Failure;
}

int Tool::importFile()
{
    QString into;
    bool missing = false;
    takeOption(QStringLiteral("--into"), &into, &missing);
    if (missing)
        return missingValue();
    if (m_args.size() != 1 || !unknownOption().isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "import takes one file", "@info:shell"));
    // A lone dash means standard input. To import a file of that name, give it with its folder, as
    // "./-".
    const bool fromStdin = m_args.first() == QLatin1String("-");
    const QString source
        = fromStdin ? QCoreApplication::translate("OvBookmarksCli", "standard input", "@info:shell") : m_args.first();
    // Read into the collection's document (not into its tree): no copy of a
    // large file's entries. The file is created by the save of the import.
    if (!openCollection(false))
        return Failure;
    QString error;
    // The target folder is resolved before anything is read, so a wrong --into fails without
    // consuming the input.
    const OvBookmarkGroup folder = resolveFolder(into, &error);
    if (folder.isNull())
        return failure(error);
    OvBookmarkImporter importer;
    importer.setTargetDocument(m_manager->internalDocument());
    // The size is 0 when the collection does not exist yet.
    importer.setCollectionSize(QFileInfo(m_file).size());
    bool read = false;
    if (fromStdin) {
        // All of it first: the format is found from the whole content. One
        // byte past the limit is enough for the importer to refuse it.
        QFile in;
        QByteArray data;
        if (in.open(stdin, QIODevice::ReadOnly)) {
            // Reads pieces of 1 << 20 = 1048576 bytes until the input ends or the limit is passed.
            // What is held therefore exceeds the limit by one piece at most, however long the
            // input is.
            while (data.size() <= OvBookmarkImporter::kMaxFileSize) {
                const QByteArray chunk = in.read(1 << 20);
                // An empty piece means the end or an error; in.error() below tells which, and also
                // covers a failed open().
                if (chunk.isEmpty())
                    break;
                data += chunk;
            }
        }
        if (in.error() != QFileDevice::NoError)
            return failure(QCoreApplication::translate("OvBookmarksCli", "Cannot import %1: %2", "@info:shell")
                               .arg(source, in.errorString()));
        read = importer.read(data);
    } else {
        read = importer.readFile(m_args.first());
    }
    if (!read)
        return failure(QCoreApplication::translate("OvBookmarksCli", "Cannot import %1: %2", "@info:shell")
                           .arg(source, importer.errorString()));
    // The counts are taken before takeTree() hands the tree over.
    const int bookmarks = importer.bookmarkCount();
    const int folders = importer.folderCount();
    const int separators = importer.separatorCount();
    // An empty list stands for failure, with the reason in error. This call makes the whole
    // change, so saved() is asked right after it.
    const QList<OvBookmark> inserted = m_manager->insertTree(folder, importer.takeTree(), &error);
    if (inserted.isEmpty())
        return failure(
            QCoreApplication::translate("OvBookmarksCli", "Cannot import %1: %2", "@info:shell").arg(source, error));
    if (!saved())
        return saveFailure();
    if (m_json) {
        QJsonArray entries;
        for (const OvBookmark &entry : inserted)
            entries.append(OvCliFormat::entryJson(entry));
        printJson(QJsonObject{{QStringLiteral("bookmarks"), bookmarks},
                              {QStringLiteral("folders"), folders},
                              {QStringLiteral("separators"), separators},
                              {QStringLiteral("entries"), entries}});
        return Success;
    }
    // Counts as labels, like check's: "1 separators" needs no plural forms then.
    m_out << QCoreApplication::translate("OvBookmarksCli", "imported bookmarks: %1, folders: %2, separators: %3",
                                         "@info:shell")
                 .arg(bookmarks)
                 .arg(folders)
                 .arg(separators)
          << '\n';
    return Success;
}

// Whether standard output is the file at @p path (the same inode, so links count).
bool stdoutIs(const QString &path)
{
    // A terminal or a pipe is no regular file and gives false, and so does a path where nothing
    // exists. The device is compared as well, since inode numbers are unique only within one file
    // system.
    struct stat out;
    struct stat file;
    return fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode)
        && stat(QFile::encodeName(path).constData(), &file) == 0 && out.st_dev == file.st_dev
        && out.st_ino == file.st_ino;
}

int Tool::exportFile()
{
    // takeOption() leaves the value alone when the option is absent, so html remains the default.
    QString formatName = QStringLiteral("html");
    QString folderSpec;
    bool missing = false;
    takeOption(QStringLiteral("--format"), &formatName, &missing);
    takeOption(QStringLiteral("--folder"), &folderSpec, &missing);
    if (missing)
        return missingValue();
    if (m_args.size() != 1 || !unknownOption().isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "export takes one file", "@info:shell"));
    // Has no value yet: each branch either sets it or returns, and a format added later has to
    // keep to that.
    OvBookmarkExporter::Format format;
    if (formatName == QLatin1String("html"))
        format = OvBookmarkExporter::NetscapeHtml;
    else if (formatName == QLatin1String("chromium"))
        format = OvBookmarkExporter::ChromiumJson;
    else
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Unknown format %1 (html or chromium)", "@info:shell")
                .arg(formatName));
    // The tests on standard output come before openCollection(), so that the user is told of the
    // redirection and not of a collection that does not read.
    const bool toStdout = m_args.first() == QLatin1String("-");
    // "> c.xml" has emptied the collection before we started; an export into
    // it would make that final, and one into the backup would take the way back.
    if (toStdout && stdoutIs(m_file))
        return failure(QCoreApplication::translate(
                           "OvBookmarksCli",
                           "Standard output is the collection %1 itself, which the shell emptied before ovbookmarks "
                           "started; an earlier version is in %1.bak",
                           "@info:shell")
                           .arg(m_file));
    if (toStdout && stdoutIs(m_file + QLatin1String(".bak")))
        return failure(QCoreApplication::translate(
                           "OvBookmarksCli", "Standard output is the backup of the collection, %1.bak", "@info:shell")
                           .arg(m_file));
    if (!openCollection(false))
        return Failure;
    QString error;
    const OvBookmarkGroup folder = resolveFolder(folderSpec, &error);
    if (folder.isNull())
        return failure(error);
    if (!toStdout) {
        if (!OvBookmarkExporter::writeFile(*m_manager, folder, m_args.first(), format, &error))
            return failure(error);
        return Success;
    }
    const QByteArray data = OvBookmarkExporter::toData(folder, format, &error);
    // Empty data stands for a failed export, with the reason in error.
    if (data.isEmpty())
        return failure(error);
    QFile out;
    // Written as bytes through a QFile and not through m_out, which is a text stream with an
    // encoding of its own. The flush is part of the test because a full disk may show only then.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush())
        return failure(
            QCoreApplication::translate("OvBookmarksCli", "Cannot write to standard output: %1", "@info:shell")
                .arg(out.errorString()));
    return Success;
}

int Tool::check()
{
    if (!m_args.isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "check takes no arguments", "@info:shell"));
    // Checking a file that is not there says so, rather than creating it.
    if (!QFileInfo(m_file).exists() && !QFileInfo(m_file).isSymLink()) {
        // readProblem() gets past its type tests for a missing file, and the failed open()
        // supplies the system's wording.
        QFile file(m_file);
        return failure(QCoreApplication::translate("OvBookmarksCli", "Cannot read the collection %1: %2", "@info:shell")
                           .arg(m_file, readProblem(m_file, &file)));
    }
    if (!openSnapshot())
        return Failure;

    int bookmarks = 0;
    int folders = 0;
    int separators = 0;
    int depth = 0;
    // How often each URL occurs, by its exact text. It is used again below for the number of
    // times.
    QHash<QString, int> seen;
    QStringList duplicates;
    walk(m_snapshot, [&](const OvCliFormat::SnapshotEntry &entry, int level) {
        if (entry.isNull())
            return;
        if (entry.isSeparator()) {
            ++separators;
        } else if (entry.isGroup()) {
            ++folders;
            // Levels start at 0, so a folder at the top makes the depth 1. Without folders it
            // stays 0.
            depth = qMax(depth, level + 1);
        } else {
            ++bookmarks;
            // Only the second occurrence adds the URL, which lists it once. The URLs a, b, a, a, b
            // give the duplicates a, b with the counts 3 and 2.
            if (++seen[OvCliFormat::hrefOf(entry)] == 2)
                duplicates << OvCliFormat::hrefOf(entry);
        }
    });
    if (m_json) {
        // The duplicates' entries, gathered in a second walk over the few that are.
        QHash<QString, QJsonArray> entries;
        // The keys are put in first, so the second walk can tell by find() alone whether an entry
        // belongs to a duplicate.
        for (const QString &url : std::as_const(duplicates))
            entries.insert(url, QJsonArray());
        if (!duplicates.isEmpty()) {
            walk(m_snapshot, [&](const OvCliFormat::SnapshotEntry &entry, int) {
                if (!isBookmark(entry))
                    return;
                const auto it = entries.find(OvCliFormat::hrefOf(entry));
                if (it != entries.end())
                    it->append(OvCliFormat::entryJson(entry));
            });
        }
        QJsonArray list;
        // Goes by the list and not by the hash, whose order is unspecified, so the output follows
        // the order in which the duplicates were noticed.
        for (const QString &url : std::as_const(duplicates))
            list.append(QJsonObject{{QStringLiteral("url"), url},
                                    {QStringLiteral("count"), seen.value(url)},
                                    {QStringLiteral("entries"), entries.value(url)}});
        printJson(QJsonObject{{QStringLiteral("bookmarks"), bookmarks},
                              {QStringLiteral("folders"), folders},
                              {QStringLiteral("separators"), separators},
                              {QStringLiteral("depth"), depth},
                              {QStringLiteral("duplicates"), list}});
        return Success;
    }
    m_out << QCoreApplication::translate(
                 "OvBookmarksCli", "bookmarks: %1, folders: %2, separators: %3, folder depth: %4, duplicated URLs: %5",
                 "@info:shell")
                 .arg(bookmarks)
                 .arg(folders)
                 .arg(separators)
                 .arg(depth)
                 .arg(duplicates.size())
          << '\n';
    for (const QString &url : std::as_const(duplicates))
        m_out << QCoreApplication::translate("OvBookmarksCli", "duplicate: %1 (%2 times)", "@info:shell")
                     .arg(url)
                     .arg(seen.value(url))
              << '\n';
    // Duplicates are reported but are no failure.
    return Success;
}

// check-links and icons --fetch: the options here, the work in linkcommands.cpp.
int Tool::linkCommand(const QString &command)
{
    QString folderSpec;
    QString jobs;
    QString timeout;
    bool missing = false;
    takeOption(QStringLiteral("--folder"), &folderSpec, &missing);
    takeOption(QStringLiteral("--jobs"), &jobs, &missing);
    takeOption(QStringLiteral("--timeout"), &timeout, &missing);
    // run() has already taken --json out of the arguments and kept it in m_json.
    const bool json = m_json;
    const bool fetch = takeFlag(QStringLiteral("--fetch"));
    if (missing)
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "An option is missing its value", "@info:shell"));
    bool jobsOk = true;
    bool timeoutOk = true;
    // 0 stands for "not given", and checkLinks() then leaves the checker's own setting; an
    // explicit 0 has the same effect. Text that is no number clears the flag and is refused below.
    const int jobCount = jobs.isEmpty() ? 0 : jobs.toInt(&jobsOk);
    const int seconds = timeout.isEmpty() ? 0 : timeout.toInt(&timeoutOk);
    const bool icons = command == QLatin1String("icons");
    // One test for all misuse. Whatever is still in m_args was not understood. icons != fetch
    // makes --fetch required for icons and refuses it for check-links; the last part refuses
    // options that only check-links has.
    if (!m_args.isEmpty() || !jobsOk || !timeoutOk || jobCount < 0 || seconds < 0 || icons != fetch
        || (icons && (json || !jobs.isEmpty() || !timeout.isEmpty())))
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Wrong arguments for %1", "@info:shell").arg(command));
    if (!openCollection(false))
        return Failure;
    QString error;
    const OvBookmarkGroup folder = resolveFolder(folderSpec, &error);
    if (folder.isNull())
        return failure(error);
    const int status = icons
        ? OvLinkCommands::fetchIcons(m_manager.get(), folder, m_out, m_err)
        : OvLinkCommands::checkLinks(m_manager.get(), folder, jobCount, seconds, json, m_out, m_err);
    // The work may succeed while storing its results does not, so a save error overrides the
    // status.
    return saved() ? status : failure(m_saveError);
}

int Tool::run(const QStringList &arguments)
{
    m_args = arguments;
    // Looked for anywhere in the arguments and before everything else, so help is shown even for a
    // command line that is otherwise wrong.
    if (m_args.contains(QLatin1String("--help")) || m_args.contains(QLatin1String("-h"))) {
        m_out << usage() << '\n' << OvLinkCommands::usage() << '\n' << backupCommandsUsage() << '\n';
        return Success;
    }
    if (m_args.contains(QLatin1String("--version"))) {
        m_out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return Success;
    }
    m_file = OvBookmarkManager::defaultFile();
    // Options before the command belong to the tool.
    while (!m_args.isEmpty() && m_args.first().startsWith(QLatin1String("--"))) {
        // When --file is repeated the last one wins. "--file=" has 7 characters, hence mid(7). The
        // loop ends at the first argument without two dashes, which is the command.
        const QString option = m_args.takeFirst();
        if (option == QLatin1String("--file") && !m_args.isEmpty())
            m_file = m_args.takeFirst();
        else if (option.startsWith(QLatin1String("--file=")))
            m_file = option.mid(7);
        else
            return usageError(
                QCoreApplication::translate("OvBookmarksCli", "Unknown option %1", "@info:shell").arg(option));
    }
    // Reached with an empty name, as from "--file=" with nothing after it.
    if (m_file.isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "--file needs a file name", "@info:shell"));
    if (m_args.isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "No command given", "@info:shell"));
    const QString command = m_args.takeFirst();
    // Taken out here for every command, so they may stand anywhere after the command's name, and
    // the methods never see them among their arguments.
    m_ids = takeFlag(QStringLiteral("--ids"));
    m_json = takeFlag(QStringLiteral("--json"));

    if (command == QLatin1String("list") || command == QLatin1String("tree")) {
        if (!m_args.isEmpty())
            return usageError(
                QCoreApplication::translate("OvBookmarksCli", "%1 takes only --json and --ids", "@info:shell")
                    .arg(command));
        // Reading commands write nothing: a missing collection reads as empty.
        if (!openSnapshot())
            return Failure;
        // Both have had their arguments checked and the snapshot opened here, which the other
        // commands do for themselves.
        return command == QLatin1String("list") ? list() : tree();
    }
    // Refused instead of ignored, so that a script does not wait for JSON that never comes.
    if (m_json && (command == QLatin1String("remove") || command == QLatin1String("export")))
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "%1 prints no entries, so it takes no --json", "@info:shell")
                .arg(command));
    if (command == QLatin1String("check-links") || command == QLatin1String("icons"))
        return linkCommand(command);
    // Called while m_manager is still null: the backup commands make a manager of their own, which
    // takes the lock on the same collection.
    if (command == QLatin1String("backups") || command == QLatin1String("restore"))
        return runBackupCommand(command, m_args, m_file, m_out, m_err);
    using Command = int (Tool::*)();
    const QHash<QString, Command> commands{
        {QStringLiteral("add"), &Tool::add},           {QStringLiteral("edit"), &Tool::edit},
        {QStringLiteral("move"), &Tool::move},         {QStringLiteral("mkdir"), &Tool::makeFolders},
        {QStringLiteral("tag"), &Tool::tag},           {QStringLiteral("remove"), &Tool::remove},
        {QStringLiteral("find"), &Tool::find},         {QStringLiteral("import"), &Tool::importFile},
        {QStringLiteral("export"), &Tool::exportFile}, {QStringLiteral("check"), &Tool::check},
    };
    // A name that is not in the table gives a null member pointer. A new command needs an entry
    // above and a line in usage().
    const Command run = commands.value(command);
    if (!run)
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Unknown command %1", "@info:shell").arg(command));
    return (this->*run)();
}

// The library logs for programs that have a log; here the one message on
// stderr says it all.
void quietHandler(QtMsgType, const QMessageLogContext &, const QString &)
{
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovbookmarks"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OV_PROJECT_VERSION));
    // A variable that is unset or empty keeps the library quiet. The handler is installed before
    // the Tool exists, so it covers all that the collection's classes log.
    if (qEnvironmentVariableIsEmpty("OVBOOKMARKS_LOG"))
        qInstallMessageHandler(quietHandler);
    Tool tool;
    // The program's own name is dropped. The Tool is destroyed before the application object, and
    // with it the text still buffered in its streams is written.
    return tool.run(QCoreApplication::arguments().mid(1));
}
