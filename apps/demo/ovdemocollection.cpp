// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovdemocollection.h"

#include <OvBookmarkGroup>
#include <ovxbelconstants.h>

#include <QStandardPaths>
#include <QUrl>

// Gives the demo a collection file of its own and fills a new collection with sample folders,
// links and separators. The path depends on the application's organisation and name, so both must
// be set before it is asked for. Filling works through group handles: a folder is created in its
// parent, and the returned handle is then used to add what belongs inside. Nothing here announces
// the changes; the caller does that once the batch is complete.
QString OvDemoCollection::defaultPath()
{
    // A folder of its own: the starter entries must never reach the user's
    // real collection, where a later import would mix them in.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String("/bookmarks.xml");
}

namespace
{
// The address is read as Latin-1, so the literals passed in should stay within ASCII, with other
// characters percent-encoded.
void addLink(OvBookmarkGroup &folder, const QString &title, const char *url)
{
    folder.addBookmark(title, QUrl(QString::fromLatin1(url)), QString());
}
} // namespace

// The order of the calls is the order of the entries in the collection. There is no check for
// entries that already exist: a second call would append the whole set again, which is why main()
// calls it only when the file was missing.
void OvDemoCollection::addStarterEntries(OvBookmarkGroup root)
{
    OvBookmarkGroup toolbar = root.createNewFolder(tr("Bookmarks Toolbar", "@title starter folder"));
    // The folder the toolbar row shows.
    toolbar.internalElement().setAttribute(OvXbel::kToolbarAttribute, OvXbel::kYes);
    addLink(toolbar, tr("Qt Documentation", "@title starter bookmark"), "https://doc.qt.io/");
    addLink(toolbar, tr("CMake", "@title starter bookmark"), "https://cmake.org/");
    OvBookmarkGroup formats = toolbar.createNewFolder(tr("Formats", "@title starter folder"));
    addLink(formats, tr("XML 1.0", "@title starter bookmark"), "https://www.w3.org/TR/xml/");
    addLink(formats, tr("Shared MIME-info", "@title starter bookmark"),
            "https://specifications.freedesktop.org/shared-mime-info-spec/");

    OvBookmarkGroup reading = root.createNewFolder(tr("Reading", "@title starter folder"));
    addLink(reading, tr("Wikipedia", "@title starter bookmark"), "https://www.wikipedia.org/");
    addLink(reading, tr("Project Gutenberg", "@title starter bookmark"), "https://www.gutenberg.org/");
    reading.createNewSeparator();
    addLink(reading, tr("arXiv", "@title starter bookmark"), "https://arxiv.org/");

    OvBookmarkGroup tools = root.createNewFolder(tr("Tools & Reference", "@title starter folder"));
    addLink(tools, tr("Debian Packages", "@title starter bookmark"), "https://packages.debian.org/");
    addLink(tools, tr("C++ Reference", "@title starter bookmark"), "https://en.cppreference.com/");

    root.createNewSeparator();
    // These two go to the root itself, so they stand below the separator and outside the folders.
    addLink(root, tr("Example Domain", "@title starter bookmark"), "https://example.org/");
    addLink(root, tr("Qt Project", "@title starter bookmark"), "https://www.qt.io/");
}
