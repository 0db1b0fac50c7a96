// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Netscape bookmark HTML through Gumbo, an HTML5 parser: it builds the tree
// the way browsers do, which is what their own imports read. libxml2's HTML
// parser, tried on the same corpus, recovers the older way: depending on the
// white space and the p tags between them, consecutive unclosed DT entries
// come out nested inside each other, so its tree is not the one a browser
// sees. It is about three times faster; Gumbo's cost grows with the square of
// the depth, so the depth is bounded by a pre-scan before parsing.

#include "ovimportexport_p.h"

#include <QCoreApplication>
#include <QList>

#include <gumbo.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Tags that never stay open, or that the next tag of their kind closes, so
// that they do not add to the depth of a tree built the HTML way.
bool addsNoDepth(const std::string &name)
{
    static const std::unordered_set<std::string> names
        = {"area",  "base",   "br",     "col",      "embed",  "hr",       "img",      "input",  "link",  "meta",
           "param", "source", "track",  "wbr",      "keygen", "basefont", "bgsound",  "frame",  "dt",    "dd",
           "p",     "li",     "option", "optgroup", "tr",     "td",       "th",       "tbody",  "thead", "tfoot",
           "rb",    "rt",     "rp",     "html",     "head",   "body",     "colgroup", "caption"};
    return names.count(name) != 0;
}

bool holdsRawText(const std::string &name)
{
    return name == "script" || name == "style" || name == "title" || name == "textarea" || name == "xmp";
}

struct HtmlPrescan {
    int depth = 0;
    int tags = 0;
    int entries = 0; ///< A, H3 and HR start tags: at least the entries the tree will hold
};

// A bound for the depth of the tree the parser would build, found in one pass
// over the bytes: the parser's cost grows with the square of the depth, so
// deep input is refused before it starts. Start tags count unless they are
// void or closed by their siblings; an end tag only counts when a start tag of
// its name is open, so stray end tags cannot hide depth. Runs over every tag of
// a file that may hold millions, so names stay in short strings that need no
// allocation.
HtmlPrescan prescanHtml(const QByteArray &data)
{
    HtmlPrescan result;
    std::unordered_map<std::string, int> open;
    std::string name;
    int depth = 0;
    const char *p = data.constData();
    const char *const end = p + data.size();
    while (p < end) {
        const char *lt = static_cast<const char *>(std::memchr(p, '<', end - p));
        if (!lt)
            break;
        p = lt + 1;
        if (end - p >= 3 && std::memcmp(p, "!--", 3) == 0) {
            static constexpr char commentEnd[] = "-->";
            const char *close = std::search(p + 3, end, commentEnd, commentEnd + 3);
            p = close == end ? end : close + 3;
            continue;
        }
        const bool closing = p < end && *p == '/';
        if (closing)
            ++p;
        name.clear();
        for (; p < end && isNameChar(*p); ++p)
            name += char(*p >= 'A' && *p <= 'Z' ? *p + ('a' - 'A') : *p);
        if (name.empty())
            continue;
        ++result.tags;
        if (!closing && (name == "a" || name == "h3" || name == "hr"))
            ++result.entries;
        if (addsNoDepth(name))
            continue;
        if (closing) {
            auto it = open.find(name);
            if (it != open.end() && it->second > 0) {
                --it->second;
                --depth;
            }
            continue;
        }
        if (holdsRawText(name)) {
            // Raw text up to the closing tag holds no markup.
            const auto size = qsizetype(name.size());
            const char *close = p;
            for (;;) {
                close = static_cast<const char *>(std::memchr(close, '<', end - close));
                if (!close || end - close < size + 2)
                    return result;
                if (close[1] == '/' && qstrnicmp(close + 2, name.data(), size) == 0)
                    break;
                ++close;
            }
            p = close + 2 + size;
            continue;
        }
        ++open[name];
        ++depth;
        result.depth = qMax(result.depth, depth);
    }
    return result;
}

QString nodeText(const GumboNode *node, bool skipLists)
{
    // Nearly every title is a single piece of text.
    const GumboVector &children = node->v.element.children;
    if (children.length == 1) {
        const auto *only = static_cast<const GumboNode *>(children.data[0]);
        if (only->type == GUMBO_NODE_TEXT || only->type == GUMBO_NODE_WHITESPACE)
            return QString::fromUtf8(only->v.text.text);
    }
    QString text;
    QList<const GumboNode *> pending{node};
    // Depth first, left to right: children go on the stack in reverse.
    while (!pending.isEmpty()) {
        const GumboNode *current = pending.takeLast();
        switch (current->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            text += QString::fromUtf8(current->v.text.text);
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            if (current != node && skipLists && current->v.element.tag == GUMBO_TAG_DL)
                break;
            for (unsigned int i = current->v.element.children.length; i > 0; --i)
                pending.append(static_cast<const GumboNode *>(current->v.element.children.data[i - 1]));
            break;
        default:
            break;
        }
    }
    return text;
}

QString attribute(const GumboNode *element, const char *name)
{
    const GumboAttribute *attr = gumbo_get_attribute(&element->v.element.attributes, name);
    return attr ? QString::fromUtf8(attr->value) : QString();
}

bool hasAttribute(const GumboNode *element, const char *name)
{
    return gumbo_get_attribute(&element->v.element.attributes, name) != nullptr;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Unix seconds, as exporters write them (0 for "unknown"), or -1.
qint64 unixDate(const GumboNode *element, const char *name)
{
    const GumboAttribute *attr = gumbo_get_attribute(&element->v.element.attributes, name);
    if (!attr)
        return -1;
    const char *p = attr->value;
    while (isSpace(*p))
        ++p;
    if (*p == '+')
        ++p;
    qint64 seconds = 0;
    const char *const digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        seconds = seconds * 10 + (*p - '0');
        if (seconds > 253402300799LL) // past the year 9999, however it goes on
            return -1;
    }
    const bool anyDigit = p != digits;
    while (isSpace(*p))
        ++p;
    if (!anyDigit || *p || seconds == 0)
        return -1;
    return seconds;
}

// The parser makes a small allocation for nearly every token and node; from
// an arena that is dropped as a whole they cost a pointer bump, and freeing
// the tree costs nothing. Grown vectors leave their old blocks behind, which
// at most doubles what the tree takes. The blocks are left uninitialised and
// aligned for huge pages: a large file's tree is hundreds of megabytes, and
// faulting those in 4 KiB at a time cost about a quarter of an import.
class Arena
{
public:
    ~Arena()
    {
        for (void *block : m_blocks)
            std::free(block);
    }

    static void *allocate(void *arena, size_t size) { return static_cast<Arena *>(arena)->take(size); }
    static void deallocate(void *, void *) { }

private:
    void *newBlock(size_t size)
    {
        size = (size + kBlockSize - 1) & ~(kBlockSize - 1);
        void *block = std::aligned_alloc(kBlockSize, size);
        if (!block)
            qFatal("Out of memory while parsing HTML");
#ifdef MADV_HUGEPAGE
        madvise(block, size, MADV_HUGEPAGE); // advice only: failure is harmless
#endif
        m_blocks.push_back(block);
        return block;
    }

    void *take(size_t size)
    {
        size = (size + 15) & ~size_t(15);
        if (size > kBlockSize / 4)
            return newBlock(size);
        if (m_left < size) {
            m_next = static_cast<char *>(newBlock(kBlockSize));
            m_left = kBlockSize;
        }
        void *result = m_next;
        m_next += size;
        m_left -= size;
        return result;
    }

    static constexpr size_t kBlockSize = size_t(2) << 20; // one huge page
    std::vector<void *> m_blocks;
    char *m_next = nullptr;
    size_t m_left = 0;
};

// Walks the tree the parser built, in document order, the way browsers read
// it: an H3 starts a folder whose entries are in the next DL (inside the DT,
// inside a DD after it, or after it in the list), an A is a bookmark, an HR a
// separator, a DD the comment of the entry before it. A DL without a folder
// before it (the outer one, or none at all) adds to the folder it is in.
class Walker
{
public:
    explicit Walker(OvImport::OvImportBuilder &builder)
        : m_builder(builder)
    {
    }

    bool walk(const GumboNode *root);

private:
    struct Frame {
        const GumboNode *node;
        unsigned int next;
        bool closesFolder;
        bool onlyLists; // inside a DD, whose text has been taken already
    };

    void closePending()
    {
        if (m_pendingLevel >= 0) {
            m_builder.endFolder();
            m_pendingLevel = -1;
        }
    }
    bool visit(const GumboNode *element, bool onlyLists);
    void setDate(const char *attribute, qint64 seconds)
    {
        if (seconds > 0)
            m_builder.setDate(attribute, seconds);
    }
    bool addBookmark(const GumboNode *element);
    bool addFolder(const GumboNode *element);

    OvImport::OvImportBuilder &m_builder;
    QList<Frame> m_stack;
    // The last A was left out, and so is the DD after it.
    bool m_skipped = false;
    // Stack size when the folder waiting for its DL was started, or -1.
    qsizetype m_pendingLevel = -1;
};

bool Walker::walk(const GumboNode *root)
{
    m_stack.append({root, 0, false, false});
    while (!m_stack.isEmpty()) {
        Frame &frame = m_stack.last();
        const GumboVector &children = frame.node->v.element.children;
        if (frame.next >= children.length) {
            const Frame done = m_stack.takeLast();
            // A folder that found no DL in its list stays empty.
            if (done.node->v.element.tag == GUMBO_TAG_DL && m_pendingLevel > m_stack.size())
                closePending();
            if (done.closesFolder)
                m_builder.endFolder();
            continue;
        }
        const auto *child = static_cast<const GumboNode *>(children.data[frame.next++]);
        if (child->type != GUMBO_NODE_ELEMENT)
            continue;
        if (!visit(child, frame.onlyLists))
            return false;
    }
    closePending();
    return true;
}

bool Walker::visit(const GumboNode *element, bool onlyLists)
{
    const GumboTag tag = element->v.element.tag;
    if (tag == GUMBO_TAG_DL) {
        const bool opensFolder = m_pendingLevel >= 0;
        m_pendingLevel = -1;
        m_stack.append({element, 0, opensFolder, false});
        return true;
    }
    if (onlyLists) {
        // A separator right after a comment lands inside its DD.
        if (tag == GUMBO_TAG_HR) {
            closePending();
            m_skipped = false;
            return m_builder.addSeparator();
        }
        m_stack.append({element, 0, false, true});
        return true;
    }
    switch (tag) {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
        return true;
    case GUMBO_TAG_A:
        closePending();
        return addBookmark(element);
    case GUMBO_TAG_H3:
        closePending();
        m_skipped = false;
        if (!addFolder(element))
            return false;
        m_pendingLevel = m_stack.size();
        return true;
    case GUMBO_TAG_HR:
        closePending();
        m_skipped = false;
        return m_builder.addSeparator();
    case GUMBO_TAG_DD:
        if (!m_skipped)
            m_builder.setDescription(nodeText(element, true).trimmed());
        m_stack.append({element, 0, false, true});
        return true;
    default:
        m_stack.append({element, 0, false, false});
        return true;
    }
}

bool Walker::addBookmark(const GumboNode *element)
{
    const QString href = attribute(element, "href");
    m_skipped = !OvImport::isBookmarkLocation(href);
    if (m_skipped)
        return true;
    if (!m_builder.addBookmark(nodeText(element, false), href))
        return false;
    setDate("added", unixDate(element, "add_date"));
    setDate("modified", unixDate(element, "last_modified"));
    setDate("visited", unixDate(element, "last_visit"));
    m_builder.setIconHref(attribute(element, "icon_uri"));
    m_builder.setMetaDataItem(OvImport::kKeywordItem, attribute(element, "shortcuturl"));
    m_builder.setMetaDataItem(OvImport::kTagsItem, attribute(element, "tags"));
    m_builder.setMetaDataItem(OvImport::kIconDataItem, attribute(element, "icon"));
    return true;
}

bool Walker::addFolder(const GumboNode *element)
{
    if (!m_builder.beginFolder(nodeText(element, false)))
        return false;
    setDate("added", unixDate(element, "add_date"));
    setDate("modified", unixDate(element, "last_modified"));
    const QString toolbar = attribute(element, "personal_toolbar_folder");
    if (hasAttribute(element, "personal_toolbar_folder")
        && toolbar.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
        m_builder.setToolbar();
    m_builder.setFolded(hasAttribute(element, "folded"));
    return true;
}
} // namespace

namespace OvImport
{
bool readNetscapeHtml(const QByteArray &data, OvImportBuilder &builder, QString *error)
{
    const HtmlPrescan scan = prescanHtml(data);
    if (scan.tags > kMaxHtmlTags) {
        *error = QCoreApplication::translate("OvBookmarkImporter", "The file holds more than %1 tags", "@info")
                     .arg(kMaxHtmlTags);
        return false;
    }
    // Counted before the parser builds a tree for all of them.
    if (scan.entries > kMaxEntries) {
        *error = QCoreApplication::translate("OvBookmarkImporter", "The file holds more than %1 entries", "@info")
                     .arg(kMaxEntries);
        return false;
    }
    // Each folder adds a list and its item to the tree, and so on for each level.
    if (scan.depth > kMaxFolderDepth + 8) {
        *error = QCoreApplication::translate("OvBookmarkImporter", "Folders are nested deeper than %1 levels", "@info")
                     .arg(kMaxFolderDepth);
        return false;
    }

    Arena arena;
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    options.allocator = &Arena::allocate;
    options.deallocator = &Arena::deallocate;
    options.userdata = &arena;
    // Everything the parser made goes with the arena.
    const GumboOutput *output = gumbo_parse_with_options(&options, data.constData(), static_cast<size_t>(data.size()));
    if (!output || !output->root) {
        *error = QCoreApplication::translate("OvBookmarkImporter", "The HTML could not be parsed", "@info");
        return false;
    }
    Walker walker(builder);
    if (!walker.walk(output->root)) {
        *error = builder.errorString();
        return false;
    }
    return true;
}
} // namespace OvImport
