// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVBOOKMARKS_LINKCOMMANDS_H
#define OVBOOKMARKS_LINKCOMMANDS_H

#include <QString>

class OvBookmarkGroup;
class OvBookmarkManager;
class QTextStream;

// The commands that go to the network: check-links and icons --fetch.
namespace OvLinkCommands
{
QString usage();
/// Checks every bookmark below @p folder and prints a summary; 0 once the check ran.
int checkLinks(OvBookmarkManager *manager, const OvBookmarkGroup &folder, int jobs, int timeoutSeconds, bool json,
               QTextStream &out, QTextStream &err);
/// Fills the icon store for the bookmarks below @p folder that have no icon.
int fetchIcons(OvBookmarkManager *manager, const OvBookmarkGroup &folder, QTextStream &out, QTextStream &err);
} // namespace OvLinkCommands

#endif
