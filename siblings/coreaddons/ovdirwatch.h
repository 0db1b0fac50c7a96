// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVDIRWATCH_H
#define OVDIRWATCH_H

#include "ovcoreaddons_export.h"

#include <QObject>

#include <memory>

class OvDirWatchPrivate;

/// Watches files for changes by any process, also files that do not exist yet.
/// Changes are reported with the path as it was registered; bursts of notices
/// are coalesced, so a reader never sees a half-written file. A watch made
/// while OV_DIRWATCH_SETTLE_MS is set waits that many milliseconds of quiet
/// instead of 200 before it reports.
class OVCOREADDONS_EXPORT OvDirWatch : public QObject
{
    Q_OBJECT
public:
    explicit OvDirWatch(QObject *parent = nullptr);
    ~OvDirWatch() override;

    /// The process-wide instance.
    static OvDirWatch *self();

    /// Starts watching @p path, which need not exist yet; later changes are
    /// judged against the file as it is now. Registering a path twice needs
    /// two removeFile calls.
    void addFile(const QString &path);
    /// Withdraws one registration of @p path. Once none is left there is no
    /// signal for it, not even for a change made in the meantime, until the
    /// next addFile.
    void removeFile(const QString &path);
    /// Whether @p path, as spelt, is registered.
    bool contains(const QString &path) const;

Q_SIGNALS:
    void dirty(const QString &path);
    void created(const QString &path);
    void deleted(const QString &path);

private:
    Q_DISABLE_COPY(OvDirWatch)
    std::unique_ptr<OvDirWatchPrivate> const d;
};

#endif
