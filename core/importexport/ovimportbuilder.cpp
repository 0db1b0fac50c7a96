// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovimportexport_p.h"

#include "ovxbelconstants.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <QtEndian>

namespace
{
// The Char production of XML 1.0. Surrogates, U+FFFE and U+FFFF fall in the gaps between the
// ranges.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

namespace OvImport
{
QString xmlSafe(QString text)
{
    // Most titles are plain; only copy when something must change.
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // A proper pair is one character above U+FFFF, which XML allows, so both halves are
        // stepped over. D83D DE00 stays as it is, while a lone D83D is replaced below.
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // Reading with at() leaves the string shared; the first write through text[i] is what
        // makes the copy. One unit replaces one unit, so size stays right.
        if (c.isSurrogate() || !isXmlChar(c.unicode()))
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString isoDate(qint64 seconds)
{
    // Written by hand: an import formats two dates for each of maybe a
    // hundred thousand bookmarks, and going through QDateTime is slow at that.
    // Days to a civil date in the proleptic Gregorian calendar, counted in
    // eras of 400 years from 0000-03-01.
    const qint64 days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const qint64 clock = seconds - days * 86400;
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day comes
    // last, so month lengths need no leap year case.
    const qint64 shifted = days + 719468;
    const qint64 era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const qint64 dayOfEra = shifted - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year. For 951782400, day 11016,
    // shifted is 730484, era 4 and dayOfEra 146096, and (146096 - 100 + 4 - 1) / 365 is 399.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months from March follow a pattern of 153 days per five months. In the same example
    // dayOfYear is 365, so this is 11, day is 365 - 337 + 1 = 29 and month is 2.
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February belong to the year that began the March before, hence the extra one:
    // 399 + 1600 + 1 gives 2000-02-29.
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // The buffer below has room for exactly four digits of year.
    if (year < 0 || year > 9999)
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);

    // Exactly the 20 characters of the form, with no terminating NUL, which is why the length is
    // passed to fromLatin1().
    char text[20];
    // Fills in digits from the right and pads with zeros: put(5, 2, 2) writes '2' at 6 and then
    // '0' at 5. The value must not be negative.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, int(year), 4);
    text[4] = '-';
    put(5, month, 2);
    text[7] = '-';
    put(8, day, 2);
    text[10] = 'T';
    put(11, int(clock / 3600), 2);
    text[13] = ':';
    put(14, int(clock / 60 % 60), 2);
    text[16] = ':';
    put(17, int(clock % 60), 2);
    text[19] = 'Z';
    return QString::fromLatin1(text, 20);
}

// Text that is not an ISO date gives an invalid QDateTime.
QDateTime fromIsoDate(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

OvImportBuilder::OvImportBuilder(const QDomDocument &target)
    : m_doc(target.isNull() ? QDomDocument(QStringLiteral("xbel")) : target)
{
    QDomElement root = m_doc.createElement(QStringLiteral("xbel"));
    root.setAttribute(QStringLiteral("xmlns:mime"), OvXbel::kMimeNamespaceUri);
    root.setAttribute(QStringLiteral("xmlns:bookmark"), OvXbel::kDesktopBookmarkNamespaceUri);
    root.setAttribute(QStringLiteral("xmlns:ovrapriv"), OvXbel::kPrivateNamespaceUri);
    // Only a document made here gets its prolog and root attached. With a caller's document the
    // root stays detached and is reached through root().
    if (target.isNull()) {
        m_doc.appendChild(m_doc.createProcessingInstruction(QStringLiteral("xml"),
                                                            QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        m_doc.appendChild(root);
    }
    // The root stays at the bottom of the stack for the builder's lifetime; root() and depth()
    // rely on it.
    m_stack.append(root);
}

// Called before the counters go up, so entry number 500000 is accepted and the next one refused.
bool OvImportBuilder::countEntry()
{
    if (m_bookmarks + m_folders + m_separators >= kMaxEntries) {
        m_error = QCoreApplication::translate("OvBookmarkImporter", "The file holds more than %1 entries", "@info")
                      .arg(kMaxEntries);
        return false;
    }
    return true;
}

// The title element is created even for an empty title, because setDescription() and
// metaDataBlock() use it as the anchor for what follows it. The caller puts the result into the
// tree.
QDomElement OvImportBuilder::appendTitled(const QString &tag, const QString &title)
{
    QDomElement element = m_doc.createElement(tag);
    QDomElement titleElement = m_doc.createElement(QStringLiteral("title"));
    if (!title.isEmpty())
        titleElement.appendChild(m_doc.createTextNode(xmlSafe(title)));
    element.appendChild(titleElement);
    return element;
}

bool OvImportBuilder::beginFolder(const QString &title)
{
    if (!countEntry())
        return false;
    // With 990 folders open the next is refused. The counter and the stack are still untouched
    // then.
    if (depth() >= kMaxFolderDepth) {
        m_error = QCoreApplication::translate("OvBookmarkImporter", "Folders are nested deeper than %1 levels", "@info")
                      .arg(kMaxFolderDepth);
        return false;
    }
    ++m_folders;
    // Open unless the file says otherwise; browsers have no folded state.
    m_last = appendTitled(QStringLiteral("folder"), title);
    m_last.setAttribute(QStringLiteral("folded"), QStringLiteral("no"));
    // A QDomElement is a handle to a shared node, so the copies in the tree, on the stack and in
    // m_last are one element, and later setters change the document.
    m_stack.last().appendChild(m_last);
    m_stack.append(m_last);
    m_maxDepth = qMax(m_maxDepth, depth());
    return true;
}

void OvImportBuilder::endFolder()
{
    // A surplus call is ignored, which keeps the root on the stack.
    if (m_stack.size() > 1) {
        // The closed folder becomes the last entry again, so properties set after this go to it
        // and not to its last child.
        m_last = m_stack.takeLast();
    }
}

bool OvImportBuilder::addBookmark(const QString &title, const QString &href)
{
    if (!countEntry())
        return false;
    ++m_bookmarks;
    m_last = appendTitled(QStringLiteral("bookmark"), title);
    // As written: a URL is not normalised on the way in.
    m_last.setAttribute(QStringLiteral("href"), xmlSafe(href));
    m_stack.last().appendChild(m_last);
    return true;
}

bool OvImportBuilder::addSeparator()
{
    if (!countEntry())
        return false;
    ++m_separators;
    m_last = m_doc.createElement(QStringLiteral("separator"));
    m_stack.last().appendChild(m_last);
    return true;
}

void OvImportBuilder::setDate(const char *attribute, const QDateTime &time)
{
    // Readers can pass on whatever date they found; an invalid one leaves the attribute out.
    if (time.isValid())
        setDate(attribute, time.toSecsSinceEpoch());
}

void OvImportBuilder::setDate(const char *attribute, qint64 secondsSinceEpoch)
{
    // Before the first entry there is no element to set anything on.
    if (!m_last.isNull())
        m_last.setAttribute(QLatin1String(attribute), isoDate(secondsSinceEpoch));
}

void OvImportBuilder::setDescription(const QString &text)
{
    if (text.isEmpty() || m_last.isNull() || m_last.tagName() == QLatin1String("separator"))
        return;
    QDomElement desc = m_last.firstChildElement(QStringLiteral("desc"));
    if (desc.isNull()) {
        desc = m_doc.createElement(QStringLiteral("desc"));
        // After title and info, before the entries of a folder.
        QDomElement before = m_last.firstChildElement(QStringLiteral("info"));
        if (before.isNull())
            before = m_last.firstChildElement(QStringLiteral("title"));
        m_last.insertAfter(desc, before);
    } else {
        // A second description for the same entry replaces the first.
        while (desc.hasChildNodes())
            desc.removeChild(desc.firstChild());
    }
    desc.appendChild(m_doc.createTextNode(xmlSafe(text)));
}

void OvImportBuilder::setFolded(bool folded)
{
    // A null element has an empty tag name, so this also covers a call before the first entry.
    if (m_last.tagName() == QLatin1String("folder"))
        m_last.setAttribute(QStringLiteral("folded"), folded ? QStringLiteral("yes") : QStringLiteral("no"));
}

void OvImportBuilder::setToolbar()
{
    if (m_last.tagName() == QLatin1String("folder"))
        m_last.setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
}

void OvImportBuilder::setId(const QString &id)
{
    // Separators get no id, and an empty one is left out.
    if (!id.isEmpty() && (m_last.tagName() == QLatin1String("folder") || m_last.tagName() == QLatin1String("bookmark")))
        m_last.setAttribute(QStringLiteral("id"), id);
}

// Finds the metadata element of this owner in the last entry, or creates it along with info. Items
// of one owner thus share a block. Callers make sure beforehand that there is a last entry.
QDomElement OvImportBuilder::metaDataBlock(const QString &owner)
{
    QDomElement info = m_last.firstChildElement(QStringLiteral("info"));
    if (info.isNull()) {
        info = m_doc.createElement(QStringLiteral("info"));
        // Directly after the title, which also puts it before a desc that was set earlier.
        m_last.insertAfter(info, m_last.firstChildElement(QStringLiteral("title")));
    }
    for (QDomElement block = info.firstChildElement(QStringLiteral("metadata")); !block.isNull();
         block = block.nextSiblingElement(QStringLiteral("metadata"))) {
        if (block.attribute(QStringLiteral("owner")) == owner)
            return block;
    }
    QDomElement block = m_doc.createElement(QStringLiteral("metadata"));
    block.setAttribute(QStringLiteral("owner"), owner);
    info.appendChild(block);
    return block;
}

void OvImportBuilder::setIconHref(const QString &href)
{
    if (href.isEmpty() || m_last.isNull())
        return;
    QDomElement block = metaDataBlock(OvXbel::kDesktopBookmarkOwnerUri);
    // The prefix is written out as part of the name and relies on the xmlns:bookmark declaration
    // that the constructor puts on the root.
    QDomElement icon = m_doc.createElement(QStringLiteral("bookmark:icon"));
    icon.setAttribute(QStringLiteral("href"), xmlSafe(href));
    block.appendChild(icon);
}

void OvImportBuilder::setMetaDataItem(QLatin1String key, const QString &value)
{
    if (value.isEmpty() || m_last.isNull())
        return;
    QDomElement block = metaDataBlock(OvXbel::kProductOwnerUri);
    // The key becomes the element's name, so it has to be a valid XML name; the value is free
    // text.
    QDomElement item = m_doc.createElement(key);
    item.appendChild(m_doc.createTextNode(xmlSafe(value)));
    block.appendChild(item);
}

void OvChromiumChecksum::addTitle(const QString &title)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Two bytes for each UTF-16 unit, already in the order needed: "A" is hashed as 41 00.
    m_hash.addData(QByteArrayView(reinterpret_cast<const char *>(title.utf16()), title.size() * 2));
#else
    QByteArray bytes(title.size() * 2, Qt::Uninitialized);
    // On a big-endian machine the units are swapped first, so the checksum does not depend on the
    // platform.
    qToLittleEndian<char16_t>(title.utf16(), title.size(), bytes.data());
    m_hash.addData(bytes);
#endif
}

void OvChromiumChecksum::addFolder(const QByteArray &id, const QString &title)
{
    // The order of id, title and type is part of the checksum; changing it would make every file's
    // comparison fail.
    m_hash.addData(id);
    addTitle(title);
    m_hash.addData(QByteArrayView("folder"));
}

void OvChromiumChecksum::addUrl(const QByteArray &id, const QString &title, const QByteArray &url)
{
    m_hash.addData(id);
    addTitle(title);
    m_hash.addData(QByteArrayView("url"));
    // For a URL the address follows the type, as the last part of the node.
    m_hash.addData(url);
}

QByteArray OvChromiumChecksum::hexResult()
{
    // 32 lower-case hex digits, the form readChromium() compares with the stored text.
    return m_hash.result().toHex();
}
} // namespace OvImport
