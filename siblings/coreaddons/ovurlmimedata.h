// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVURLMIMEDATA_H
#define OVURLMIMEDATA_H

#include "ovcoreaddons_export.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>

class QMimeData;

/// URL lists in MIME data, as "text/uri-list".
namespace OvUrlMimeData
{
enum DecodeOption {
    PreferOvUrls = 0,
    PreferLocalUrls = 1,
};
Q_DECLARE_FLAGS(DecodeOptions, DecodeOption)

using MetaDataMap = QMap<QString, QString>;

/// Writes @p urls as "text/uri-list" and merges @p metaData into @p mimeData.
OVCOREADDONS_EXPORT void setUrls(const QList<QUrl> &urls, QMimeData *mimeData,
                                 const MetaDataMap &metaData = MetaDataMap());

/// The MIME types under which URL lists travel.
OVCOREADDONS_EXPORT QStringList mimeDataTypes();

/// The URLs @p mimeData carries, in order; empty when there are none. When
/// @p metaData is given, it receives the metadata map stored with the URLs.
/// With @p maxUrls at 0 or more, only that many are taken, and @p omitted
/// (when given) receives the number of further lines that hold a URL.
OVCOREADDONS_EXPORT QList<QUrl> urlsFromMimeData(const QMimeData *mimeData, DecodeOptions decodeOptions = PreferOvUrls,
                                                 MetaDataMap *metaData = nullptr, qsizetype maxUrls = -1,
                                                 qsizetype *omitted = nullptr);
} // namespace OvUrlMimeData

Q_DECLARE_OPERATORS_FOR_FLAGS(OvUrlMimeData::DecodeOptions)

#endif
