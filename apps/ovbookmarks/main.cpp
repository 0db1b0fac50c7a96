// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// ovbookmarks [--file COLLECTION] COMMAND [ARGS]: lists, changes, imports and
// exports a bookmark collection from a shell. Every change goes through
// OvBookmarkManager, so running programs reload; nothing is written when a
// command fails.

#include <OvBookmark>
#include <OvBookmarkExporter>
#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>
#include <OvBookmarkImporter>
#include <OvBookmarkManager>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QTextStream>

namespace
{
enum ExitCode {
    Success = 0,
    Failure = 1,
    UsageError = 2,
};

QString usage()
{
    return QCoreApplication::translate(
               "OvBookmarksCli",
               "Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]\n"
               "Commands:\n"
               "  list [--json]                       the bookmarks, one a line: address, title, URL\n"
               "  tree [--json]                       the whole tree\n"
               "  add URL [--title T] [--folder F]    add a bookmark, print its address\n"
               "  remove ENTRY                        remove an entry\n"
               "  find TEXT                           bookmarks whose title or URL contains TEXT\n"
               "  import FILE [--into F]              add a browser's bookmarks file at the end of F\n"
               "  export FILE [--format html|chromium] [--folder F]\n"
               "                                      write F (or everything) as a browser's file\n"
               "  check                               whether the collection file is sound\n"
               "ENTRY and F: #ID (an entry's id, which edits never change), an address like /1/0\n"
               "(positions, which shift with edits before them) or a path of folder titles.\n"
               "--ids adds the id after the address to plain output; --json always has it.\n"
               "COLLECTION defaults to %1.",
               "@info:shell")
        .arg(OvBookmarkManager::defaultFile());
}

// Why @p file cannot be read as a collection: the system's reason, or what
// is there instead of a file. Empty when it opened.
QString readProblem(const QString &path, QFile *file)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QCoreApplication::translate("OvBookmarksCli", "it is a folder, not a file", "@info:shell");
    if (info.exists() && !info.isFile())
        return QCoreApplication::translate("OvBookmarksCli", "not a regular file", "@info:shell");
    return file->open(QIODevice::ReadOnly) ? QString() : file->errorString();
}

// Why a new collection cannot be made at @p path: the part of its folder that
// is there but is no folder. Empty when none is found.
QString folderProblem(const QString &path)
{
    // As the user named it; "." and "/" end the walk, since they exist.
    QFileInfo dir(QFileInfo(path).path());
    while (!dir.exists() && !dir.isRoot())
        dir = QFileInfo(dir.path());
    return dir.isDir()
        ? QString()
        : QCoreApplication::translate("OvBookmarksCli", "%1 is not a folder", "@info:shell").arg(dir.filePath());
}

class Tool
{
public:
    int run(const QStringList &arguments);

private:
    int usageError(const QString &reason)
    {
        m_err << "ovbookmarks: " << reason << '\n'
              << QCoreApplication::translate(
                     "OvBookmarksCli", "Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]; see ovbookmarks --help",
                     "@info:shell")
              << '\n';
        return UsageError;
    }
    int failure(const QString &reason)
    {
        m_err << "ovbookmarks: " << reason << '\n';
        return Failure;
    }

    // Takes "--name VALUE" or "--name=VALUE" out of m_args.
    bool takeOption(const QString &name, QString *value, bool *missingValue);
    bool takeFlag(const QString &name) { return m_args.removeAll(name) > 0; }

    bool openCollection(bool create = true);
    bool saved() const { return m_saveError.isEmpty(); }
    OvBookmark resolveEntry(const QString &spec) const;
    OvBookmarkGroup resolveFolder(const QString &spec, QString *error) const;

    void printBookmark(const OvBookmark &bookmark, bool ids);
    int list(bool json, bool ids);
    int tree(bool json, bool ids);
    int add();
    int remove();
    int find();
    int importFile();
    int exportFile();
    int check();

    QTextStream m_out{stdout};
    QTextStream m_err{stderr};
    QStringList m_args;
    QString m_file;
    std::unique_ptr<OvBookmarkManager> m_manager;
    QString m_saveError;
    bool m_ids = false; // --ids: the plain output shows entries' ids too
};

bool Tool::takeOption(const QString &name, QString *value, bool *missingValue)
{
    for (qsizetype i = 0; i < m_args.size(); ++i) {
        const QString &arg = m_args.at(i);
        if (arg == name) {
            if (i + 1 >= m_args.size()) {
                *missingValue = true;
                return false;
            }
            *value = m_args.at(i + 1);
            m_args.remove(i, 2);
            return true;
        }
        if (arg.startsWith(name + QLatin1Char('='))) {
            *value = arg.mid(name.size() + 1);
            m_args.remove(i);
            return true;
        }
    }
    return false;
}

// A collection that exists but does not read cleanly is left alone: the
// manager would start over with an empty document.
bool Tool::openCollection(bool create)
{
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
    // Read once, by the manager: what it could not read is refused here, so
    // that no command starts over from an empty collection.
    m_manager = std::make_unique<OvBookmarkManager>(m_file);
    if (info.exists() && !m_manager->loadErrorString().isEmpty()) {
        failure(QCoreApplication::translate("OvBookmarksCli", "Cannot read the collection %1: %2", "@info:shell")
                    .arg(m_file, m_manager->loadErrorString()));
        return false;
    }
    // Read as a collection, another kind of XML would be an empty one.
    const QString rootTag = m_manager->root().internalElement().tagName();
    if (info.exists() && rootTag != QLatin1String("xbel")) {
        failure(QCoreApplication::translate("OvBookmarksCli", "%1 is no XBEL file (its root element is <%2>)",
                                            "@info:shell")
                    .arg(m_file, rootTag));
        return false;
    }
    QObject::connect(m_manager.get(), &OvBookmarkManager::error,
                     [this](const QString &message) { m_saveError = message; });
    if (!info.exists() && create) {
        // Created on first use, like the programs do.
        if (!m_manager->save() || !saved()) {
            const QString problem = folderProblem(m_file);
            failure(QCoreApplication::translate("OvBookmarksCli", "Cannot create the collection %1: %2", "@info:shell")
                        .arg(m_file, problem.isEmpty() ? m_saveError : problem));
            return false;
        }
    }
    return true;
}

// An entry named as "#ID" (its id, which no edit changes), as an address such
// as /1/0 (positions, which shift with every edit before them), or as a path
// of folder titles.
OvBookmark Tool::resolveEntry(const QString &spec) const
{
    static const QRegularExpression addressPattern(QStringLiteral("^(/\\d+)*/?$"));
    OvBookmark found;
    if (spec.startsWith(QLatin1Char('#'))) {
        found = m_manager->findById(spec.mid(1));
    } else if (spec.isEmpty() || spec == QLatin1String("/")) {
        found = m_manager->root();
    } else if (addressPattern.match(spec).hasMatch()) {
        found = m_manager->root();
        const QStringList pieces = spec.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &piece : pieces) {
            bool ok = false;
            const int position = piece.toInt(&ok);
            OvBookmark child = found.isGroup() ? found.toGroup().first() : OvBookmark();
            for (int i = 0; ok && i < position && !child.isNull(); ++i)
                child = found.toGroup().next(child);
            found = ok ? child : OvBookmark();
            if (found.isNull())
                break;
        }
    } else {
        // A path of folder titles, the first folder of each title.
        found = m_manager->root();
        const QStringList titles = spec.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &title : titles) {
            const OvBookmarkGroup group = found.toGroup();
            OvBookmark match;
            for (OvBookmark child = group.first(); !child.isNull(); child = group.next(child)) {
                if (child.isGroup() && child.fullText() == title) {
                    match = child;
                    break;
                }
            }
            found = match;
            if (found.isNull())
                break;
        }
    }
    return found;
}

OvBookmarkGroup Tool::resolveFolder(const QString &spec, QString *error) const
{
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

// Gives @p visit every entry below @p root with its depth (0 for the root's
// own), and a null entry when a folder's entries are done. The library's
// traverser is iterative, so deeply nested collections print as well.
template<typename Visit>
void walk(const OvBookmarkGroup &root, Visit visit)
{
    class Walker : public OvBookmarkGroupTraverser
    {
    public:
        explicit Walker(Visit &visit)
            : m_visit(visit)
        {
        }
        void visit(const OvBookmark &entry) override { m_visit(entry, m_depth); }
        void visitEnter(const OvBookmarkGroup &group) override { m_visit(group, m_depth++); }
        void visitLeave(const OvBookmarkGroup &) override { m_visit(OvBookmark(), m_depth--); }

    private:
        Visit &m_visit;
        int m_depth = 0;
    };
    Walker(visit).traverse(root);
}

QString hrefOf(const OvBookmark &bookmark)
{
    // As stored: the tool shows what the file holds.
    return bookmark.internalElement().attribute(QStringLiteral("href"));
}

// What scripts get of an entry: the id always where there is one (entries
// of another program's file have none until a writing command gives them one).
QJsonObject entryJson(const OvBookmark &entry, std::initializer_list<QPair<QString, QJsonValue>> more)
{
    QJsonObject object{{QStringLiteral("address"), entry.address()}};
    if (!entry.id().isEmpty())
        object.insert(QStringLiteral("id"), entry.id());
    for (const auto &[key, value] : more)
        object.insert(key, value);
    return object;
}

QJsonObject bookmarkJson(const OvBookmark &bookmark)
{
    return entryJson(bookmark,
                     {{QStringLiteral("title"), bookmark.fullText()}, {QStringLiteral("url"), hrefOf(bookmark)}});
}

// "#ID" for the plain output with --ids; nothing without one.
QString idColumn(const OvBookmark &entry)
{
    return entry.id().isEmpty() ? QString() : QLatin1Char('#') + entry.id();
}

void Tool::printBookmark(const OvBookmark &bookmark, bool ids)
{
    m_out << bookmark.address() << '\t';
    if (ids)
        m_out << idColumn(bookmark) << '\t';
    m_out << bookmark.fullText() << '\t' << hrefOf(bookmark) << '\n';
}

int Tool::list(bool json, bool ids)
{
    QJsonArray array;
    walk(m_manager->root(), [&](const OvBookmark &entry, int) {
        if (entry.isNull() || entry.isGroup() || entry.isSeparator())
            return;
        if (json)
            array.append(bookmarkJson(entry));
        else
            printBookmark(entry, ids);
    });
    if (json)
        m_out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    return Success;
}

int Tool::tree(bool json, bool ids)
{
    if (!json) {
        walk(m_manager->root(), [&](const OvBookmark &entry, int depth) {
            if (entry.isNull())
                return;
            const QString indent(2 * depth, QLatin1Char(' '));
            const QString id = ids && !entry.id().isEmpty() ? QLatin1String("  ") + idColumn(entry) : QString();
            if (entry.isSeparator())
                m_out << indent << "---\n";
            else if (entry.isGroup())
                m_out << indent << "+ " << entry.fullText() << id << '\n';
            else
                m_out << indent << "- " << entry.fullText() << "  <" << hrefOf(entry) << ">" << id << '\n';
        });
        return Success;
    }
    // Folders are finished when their level closes: a stack of open arrays.
    QList<QJsonObject> folders{QJsonObject{{QStringLiteral("type"), QStringLiteral("folder")},
                                           {QStringLiteral("address"), QString()},
                                           {QStringLiteral("title"), m_manager->root().fullText()}}};
    QList<QJsonArray> children{QJsonArray()};
    walk(m_manager->root(), [&](const OvBookmark &entry, int) {
        if (entry.isNull()) {
            if (folders.size() > 1) {
                QJsonObject done = folders.takeLast();
                done.insert(QStringLiteral("children"), children.takeLast());
                children.last().append(done);
            }
            return;
        }
        if (entry.isGroup()) {
            folders.append(entryJson(entry,
                                     {{QStringLiteral("type"), QStringLiteral("folder")},
                                      {QStringLiteral("title"), entry.fullText()},
                                      {QStringLiteral("toolbar"), entry.toGroup().isToolbarGroup()}}));
            children.append(QJsonArray());
        } else if (entry.isSeparator()) {
            children.last().append(QJsonObject{{QStringLiteral("type"), QStringLiteral("separator")},
                                               {QStringLiteral("address"), entry.address()}});
        } else {
            QJsonObject object = bookmarkJson(entry);
            object.insert(QStringLiteral("type"), QStringLiteral("bookmark"));
            children.last().append(object);
        }
    });
    QJsonObject root = folders.first();
    root.insert(QStringLiteral("children"), children.first());
    m_out << QJsonDocument(root).toJson(QJsonDocument::Indented);
    return Success;
}

int Tool::add()
{
    QString title;
    QString folderSpec;
    bool missing = false;
    const bool hasTitle = takeOption(QStringLiteral("--title"), &title, &missing);
    takeOption(QStringLiteral("--folder"), &folderSpec, &missing);
    if (missing)
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "An option is missing its value", "@info:shell"));
    if (m_args.size() != 1 || m_args.first().startsWith(QLatin1String("--")))
        return usageError(QCoreApplication::translate("OvBookmarksCli", "add takes one URL", "@info:shell"));
    const QString url = m_args.first();
    if (url.trimmed().isEmpty())
        return failure(QCoreApplication::translate("OvBookmarksCli", "The URL to add is empty", "@info:shell"));
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return failure(QCoreApplication::translate("OvBookmarksCli", "%1 is not a URL", "@info:shell").arg(url));
    if (!openCollection())
        return Failure;
    QString error;
    OvBookmarkGroup folder = resolveFolder(folderSpec, &error);
    if (folder.isNull())
        return failure(error);
    OvBookmark bookmark = folder.addBookmark(hasTitle ? title : url, parsed, QString());
    m_manager->emitChanged(folder);
    if (!saved())
        return failure(m_saveError);
    m_out << bookmark.address();
    if (m_ids)
        m_out << '\t' << idColumn(bookmark);
    m_out << '\n';
    return Success;
}

int Tool::remove()
{
    if (m_args.size() != 1)
        return usageError(QCoreApplication::translate("OvBookmarksCli", "remove takes one entry", "@info:shell"));
    const QString spec = m_args.first();
    if (!openCollection(false))
        return Failure;
    const OvBookmark entry = spec.isEmpty() || spec == QLatin1String("/") ? OvBookmark() : resolveEntry(spec);
    if (entry.isNull() || !entry.hasParent())
        return failure(QCoreApplication::translate("OvBookmarksCli", "There is no entry %1", "@info:shell").arg(spec));
    OvBookmarkGroup parent = entry.parentGroup();
    parent.deleteBookmark(entry);
    m_manager->emitChanged(parent);
    if (!saved())
        return failure(m_saveError);
    return Success;
}

int Tool::find()
{
    if (m_args.size() != 1)
        return usageError(QCoreApplication::translate("OvBookmarksCli", "find takes one text", "@info:shell"));
    const QString text = m_args.first();
    walk(m_manager->root(), [&](const OvBookmark &entry, int) {
        if (entry.isNull() || entry.isGroup() || entry.isSeparator())
            return;
        if (entry.fullText().contains(text, Qt::CaseInsensitive) || hrefOf(entry).contains(text, Qt::CaseInsensitive))
            printBookmark(entry, m_ids);
    });
    return Success;
}

int Tool::importFile()
{
    QString into;
    bool missing = false;
    takeOption(QStringLiteral("--into"), &into, &missing);
    if (missing)
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "An option is missing its value", "@info:shell"));
    if (m_args.size() != 1)
        return usageError(QCoreApplication::translate("OvBookmarksCli", "import takes one file", "@info:shell"));
    // Read into the collection's document (not into its tree): no copy of a
    // large file's entries. The file is created by the save of the import.
    if (!openCollection(false))
        return Failure;
    QString error;
    const OvBookmarkGroup folder = resolveFolder(into, &error);
    if (folder.isNull())
        return failure(error);
    OvBookmarkImporter importer;
    importer.setTargetDocument(m_manager->internalDocument());
    if (!importer.readFile(m_args.first()))
        return failure(QCoreApplication::translate("OvBookmarksCli", "Cannot import %1: %2", "@info:shell")
                           .arg(m_args.first(), importer.errorString()));
    const int bookmarks = importer.bookmarkCount();
    const int folders = importer.folderCount();
    const int separators = importer.separatorCount();
    if (m_manager->insertTree(folder, importer.takeTree(), &error).isEmpty())
        return failure(QCoreApplication::translate("OvBookmarksCli", "Cannot import %1: %2", "@info:shell")
                           .arg(m_args.first(), error));
    if (!saved())
        return failure(m_saveError);
    // Counts as labels, like check's: "1 separators" needs no plural forms then.
    m_out << QCoreApplication::translate("OvBookmarksCli", "imported bookmarks: %1, folders: %2, separators: %3",
                                         "@info:shell")
                 .arg(bookmarks)
                 .arg(folders)
                 .arg(separators)
          << '\n';
    return Success;
}

int Tool::exportFile()
{
    QString formatName = QStringLiteral("html");
    QString folderSpec;
    bool missing = false;
    takeOption(QStringLiteral("--format"), &formatName, &missing);
    takeOption(QStringLiteral("--folder"), &folderSpec, &missing);
    if (missing)
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "An option is missing its value", "@info:shell"));
    if (m_args.size() != 1)
        return usageError(QCoreApplication::translate("OvBookmarksCli", "export takes one file", "@info:shell"));
    OvBookmarkExporter::Format format;
    if (formatName == QLatin1String("html"))
        format = OvBookmarkExporter::NetscapeHtml;
    else if (formatName == QLatin1String("chromium"))
        format = OvBookmarkExporter::ChromiumJson;
    else
        return usageError(
            QCoreApplication::translate("OvBookmarksCli", "Unknown format %1 (html or chromium)", "@info:shell")
                .arg(formatName));
    if (!openCollection(false))
        return Failure;
    QString error;
    const OvBookmarkGroup folder = resolveFolder(folderSpec, &error);
    if (folder.isNull())
        return failure(error);
    if (!OvBookmarkExporter::writeFile(*m_manager, folder, m_args.first(), format, &error))
        return failure(error);
    return Success;
}

int Tool::check()
{
    if (!m_args.isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "check takes no arguments", "@info:shell"));
    // Checking a file that is not there says so, rather than creating it.
    if (!QFileInfo(m_file).exists() && !QFileInfo(m_file).isSymLink()) {
        QFile file(m_file);
        return failure(QCoreApplication::translate("OvBookmarksCli", "Cannot read the collection %1: %2", "@info:shell")
                           .arg(m_file, readProblem(m_file, &file)));
    }
    if (!openCollection(false))
        return Failure;

    int bookmarks = 0;
    int folders = 0;
    int separators = 0;
    int depth = 0;
    QHash<QString, int> seen;
    QStringList duplicates;
    walk(m_manager->root(), [&](const OvBookmark &entry, int level) {
        if (entry.isNull())
            return;
        if (entry.isSeparator()) {
            ++separators;
        } else if (entry.isGroup()) {
            ++folders;
            depth = qMax(depth, level + 1);
        } else {
            ++bookmarks;
            if (++seen[hrefOf(entry)] == 2)
                duplicates << hrefOf(entry);
        }
    });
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
    return Success;
}

int Tool::run(const QStringList &arguments)
{
    m_args = arguments;
    if (m_args.contains(QLatin1String("--help")) || m_args.contains(QLatin1String("-h"))) {
        m_out << usage() << '\n';
        return Success;
    }
    m_file = OvBookmarkManager::defaultFile();
    // Options before the command belong to the tool.
    while (!m_args.isEmpty() && m_args.first().startsWith(QLatin1String("--"))) {
        const QString option = m_args.takeFirst();
        if (option == QLatin1String("--file") && !m_args.isEmpty())
            m_file = m_args.takeFirst();
        else if (option.startsWith(QLatin1String("--file=")))
            m_file = option.mid(7);
        else
            return usageError(
                QCoreApplication::translate("OvBookmarksCli", "Unknown option %1", "@info:shell").arg(option));
    }
    if (m_file.isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "--file needs a file name", "@info:shell"));
    if (m_args.isEmpty())
        return usageError(QCoreApplication::translate("OvBookmarksCli", "No command given", "@info:shell"));
    const QString command = m_args.takeFirst();
    m_ids = takeFlag(QStringLiteral("--ids"));

    if (command == QLatin1String("list") || command == QLatin1String("tree")) {
        const bool json = takeFlag(QStringLiteral("--json"));
        if (!m_args.isEmpty())
            return usageError(
                QCoreApplication::translate("OvBookmarksCli", "%1 takes only --json and --ids", "@info:shell")
                    .arg(command));
        // Reading commands write nothing: a missing collection reads as empty.
        if (!openCollection(false))
            return Failure;
        return command == QLatin1String("list") ? list(json, m_ids) : tree(json, m_ids);
    }
    if (command == QLatin1String("add"))
        return add();
    if (command == QLatin1String("remove"))
        return remove();
    if (command == QLatin1String("find")) {
        if (m_args.size() != 1)
            return usageError(QCoreApplication::translate("OvBookmarksCli", "find takes one text", "@info:shell"));
        return openCollection(false) ? find() : Failure;
    }
    if (command == QLatin1String("import"))
        return importFile();
    if (command == QLatin1String("export"))
        return exportFile();
    if (command == QLatin1String("check"))
        return check();
    return usageError(QCoreApplication::translate("OvBookmarksCli", "Unknown command %1", "@info:shell").arg(command));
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
    if (qEnvironmentVariableIsEmpty("OVBOOKMARKS_LOG"))
        qInstallMessageHandler(quietHandler);
    Tool tool;
    return tool.run(QCoreApplication::arguments().mid(1));
}
