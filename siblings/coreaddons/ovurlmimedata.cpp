#include "ovurlmimedata.h"

#include <QMimeData>

namespace
{
const QString uriListMimeType()
{
    return QStringLiteral("text/uri-list");
}

const QString metaDataMimeType()
{
    return QStringLiteral("application/x-ov-url-metadata");
}
}

void OvUrlMimeData::setUrls(const QList<QUrl> &urls, QMimeData *mimeData, const MetaDataMap &metaData)
{
    mimeData->setUrls(urls);
    if (metaData.isEmpty())
        return;
    // One "key\nvalue\n" pair after another; keys and values have their line feeds escaped.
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

QList<QUrl> OvUrlMimeData::urlsFromMimeData(const QMimeData *mimeData, DecodeOptions decodeOptions, MetaDataMap *metaData)
{
    Q_UNUSED(decodeOptions) // all URLs travel in one list, so there is nothing to prefer
    if (!mimeData)
        return {};
    if (metaData) {
        const QList<QByteArray> lines = mimeData->data(metaDataMimeType()).split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            metaData->insert(QUrl::fromPercentEncoding(lines.at(i)), QUrl::fromPercentEncoding(lines.at(i + 1)));
    }
    return mimeData->urls();
}
