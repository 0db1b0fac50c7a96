// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// The floor of the command line's benchmark: one QXmlStreamReader pass over a
// collection that keeps the title, URL and parent of every entry, and prints
// how many it kept. Nothing a reading command does can need less.

#include <QFile>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <cstdio>

namespace
{
struct Entry {
    QString title;
    QString url;
    int parent = -1;
};
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(false);
    QList<Entry> entries;
    QList<int> open{-1}; // the entry each open element belongs to
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.name();
            if (name == QLatin1String("folder") || name == QLatin1String("bookmark")
                || name == QLatin1String("separator")) {
                entries.append({QString(), reader.attributes().value(QLatin1String("href")).toString(), open.last()});
                open.append(entries.size() - 1);
            } else if (name == QLatin1String("title") && open.last() >= 0) {
                entries[open.last()].title = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                open.append(open.last());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return 1;
    std::printf("%lld\n", static_cast<long long>(entries.size()));
    return 0;
}
