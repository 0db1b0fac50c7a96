// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovurlmimedata.h"

#include <QMimeData>

namespace
{
QString uriListMimeType()
{
    return QStringLiteral("text/uri-list");
}

QString metaDataMimeType()
{
    return QStringLiteral("application/x-ov-url-metadata");
}
} // namespace

void OvUrlMimeData::setUrls(const QList<QUrl> &urls, QMimeData *mimeData, const MetaDataMap &metaData)
{
    if (!mimeData)
        return;
    mimeData->setUrls(urls);
    if (metaData.isEmpty())
        return;
    // One "key\nvalue\n" pair after another; percent-encoding keeps line feeds
    // inside keys and values from breaking the pairs apart.
    QByteArray bytes;
    for (auto it = metaData.cbegin(); it != metaData.cend(); ++it) {
        bytes += QUrl::toPercentEncoding(it.key()) + '\n';
        bytes += QUrl::toPercentEncoding(it.value()) + '\n';
    }
    mimeData->setData(metaDataMimeType(), bytes);
}

QStringList OvUrlMimeData::mimeDataTypes()
{
    return {uriListMimeType()};
}

QList<QUrl> OvUrlMimeData::urlsFromMimeData(const QMimeData *mimeData, DecodeOptions decodeOptions,
                                            MetaDataMap *metaData, qsizetype maxUrls, qsizetype *omitted)
{
    if (omitted)
        *omitted = 0;
    Q_UNUSED(decodeOptions) // all URLs travel in one list, so there is nothing to prefer
    if (!mimeData)
        return {};
    if (metaData) {
        const QList<QByteArray> lines = mimeData->data(metaDataMimeType()).split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            metaData->insert(QUrl::fromPercentEncoding(lines.at(i)), QUrl::fromPercentEncoding(lines.at(i + 1)));
    }

    // Other programs write the list by hand: CRLF or LF line ends, comment
    // lines starting with '#', sometimes a terminating NUL.
    // Line by line rather than split: a list of a million lines would cost a
    // list of a million arrays first.
    QList<QUrl> urls;
    const QByteArray data = mimeData->data(uriListMimeType());
    for (qsizetype start = 0; start < data.size();) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArray line = data.mid(start, end - start);
        start = end + 1;
        line.replace('\0', QByteArray());
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (maxUrls >= 0 && urls.size() >= maxUrls) {
            if (!omitted)
                break;
            ++*omitted;
            continue;
        }
        const QUrl url = QUrl::fromEncoded(line);
        if (url.isValid())
            urls.append(url);
    }
    return urls;
}
