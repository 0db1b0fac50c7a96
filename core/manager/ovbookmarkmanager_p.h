#ifndef OVBOOKMARKMANAGER_P_H
#define OVBOOKMARKMANAGER_P_H

#include "ovbookmarkmap_p.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

class OvBookmarkManagerPrivate
{
public:
    OvBookmarkManagerPrivate();

    QDomDocument doc;
    QString bookmarksFile;
    OvBookmarkMap map;

    // The bytes of a file that did not load cleanly: they are copied aside
    // before the first save over that file, so the user's data survives both
    // the save and the backup rotation of the save after it.
    QByteArray unreadContents;
    bool keepUnreadContents = false;
    // The file on disk is the one last loaded without a fault, or our own
    // last save: only such a file may replace the backup.
    bool fileLoadedCleanly = true;
    // The file was there but could not be opened: what is in memory is not its
    // contents, and a save would replace it with nothing to go back to.
    bool fileUnreadable = false;
    bool overwriteUnreadable = false;
};

#endif
