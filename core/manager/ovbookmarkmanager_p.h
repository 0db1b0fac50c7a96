#ifndef OVBOOKMARKMANAGER_P_H
#define OVBOOKMARKMANAGER_P_H

#include "ovbookmarkindex_p.h"
#include "ovbookmarkmap_p.h"

#include <QByteArray>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <memory>

// What the file on disk looked like when it was last loaded or saved here.
// Another writer's save changes at least one of these.
struct OvFileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;

    static OvFileStamp ofPath(const QString &path);
    static OvFileStamp ofHandle(int fd);

    friend bool operator==(const OvFileStamp &a, const OvFileStamp &b)
    {
        return a.exists == b.exists && a.size == b.size && a.modifiedNs == b.modifiedNs && a.inode == b.inode
            && a.device == b.device;
    }
    friend bool operator!=(const OvFileStamp &a, const OvFileStamp &b) { return !(a == b); }
};

// Visits recorded in memory since the last save, by URL: a reload of an
// outside change would drop them, so they are applied to the new document.
struct OvPendingVisits {
    int count = 0;
    quint32 first = 0;
    quint32 last = 0;
};

class OvBookmarkManagerPrivate
{
public:
    OvBookmarkManagerPrivate();

    // The document was replaced: what was kept about the old one goes.
    void documentReplaced()
    {
        map.markForUpdate();
        index = std::make_unique<OvBookmarkIndex>(doc);
    }

    QDomDocument doc;
    QString bookmarksFile;
    OvBookmarkMap map;
    std::unique_ptr<OvBookmarkIndex> index;
    // Ids taken twice in the file are said once, when the save mends them.
    bool duplicateIdsReported = false;

    // The bytes of a file that did not load cleanly: they are copied aside
    // before the first save over that file, so the user's data survives both
    // the save and the backup rotation of the save after it.
    QByteArray unreadContents;
    bool keepUnreadContents = false;
    // The file on disk is the one last loaded without a fault, or our own
    // last save: only such a file may replace the backup.
    bool fileLoadedCleanly = true;
    OvFileStamp diskStamp;
    // What the last save wrote to the toolbar cache, so that an unchanged
    // toolbar costs no new file.
    QString cacheName;
    QByteArray cacheBytes;
    QHash<QString, OvPendingVisits> pendingVisits;
    // Which file's save last cleared the temporaries a kill left behind, and
    // when. Only those at least a minute old go, so looking again sooner finds
    // little, and would cost every save a listing of the folder.
    QString temporariesClearedFor;
    QElapsedTimer temporariesClearedAt;
    // The file was there but could not be opened: what is in memory is not its
    // contents, and a save would replace it with nothing to go back to.
    bool fileUnreadable = false;
    bool overwriteUnreadable = false;
};

#endif
