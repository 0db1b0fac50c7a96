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
};

#endif
