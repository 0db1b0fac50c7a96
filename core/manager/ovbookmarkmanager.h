#ifndef OVBOOKMARKMANAGER_H
#define OVBOOKMARKMANAGER_H

#include "ovbookmarks_export.h"

#include "ovbookmark.h"
#include "ovbookmarkgroup.h"

#include <QDomDocument>
#include <QObject>
#include <QString>

#include <memory>

class OvBookmarkManagerPrivate;

/// Owns one bookmarks file and the document that holds it in memory.
///
/// The file is loaded on construction (or a default document is used when it
/// is missing) and watched afterwards: when another process changes it, the
/// document is reloaded and changed("") is emitted. Code that edits the
/// document calls emitChanged() with the folder it changed, which saves the
/// file and then announces the change. Create one manager per file.
///
/// A file that exists but does not load cleanly is copied to a new file named
/// after it with the suffix ".unreadable-<UTC time>" before the first save
/// replaces it, and does not replace the backup. Such a file is:
/// - not well-formed: what was read before the error is loaded;
/// - refused unread, leaving an empty collection: larger than 128 MiB (checked
///   before and while reading), nested more than 1000 levels deep, an element
///   with more than 100 attributes, or entity declarations;
/// - not valid UTF-8: loaded with U+FFFD in place of each invalid sequence,
///   and the byte offset of the first one logged. One bad byte costs one
///   character, not the collection.
/// Each case is logged with the file's name and the reason.
class OVBOOKMARKS_EXPORT OvBookmarkManager : public QObject
{
    Q_OBJECT
public:
    /// Loads @p bookmarksFile and starts watching it. Nothing is written until
    /// the first save, also when the file does not exist.
    explicit OvBookmarkManager(const QString &bookmarksFile, QObject *parent = nullptr);
    ~OvBookmarkManager() override;

    /// Writes the document to @p filename atomically, after a backup copy of
    /// the previous file; with @p toolbarCache also writes (or removes) the
    /// side file holding the toolbar folder. Does not change path().
    /// Returns false and logs when the file could not be written, or when the
    /// document could not be read back from what would be written; the
    /// previous file is left untouched then. The first failure of the process
    /// is also reported through error().
    bool saveAs(const QString &filename, bool toolbarCache = true) const;
    /// saveAs() to path().
    bool save(bool toolbarCache = true) const;

    /// Records a visit on every bookmark whose "href" text is exactly @p url.
    /// Returns whether there was one. Neither saves nor emits changed().
    bool updateAccessMetadata(const QString &url);

    /// The path given to the constructor.
    QString path() const;

    /// The root folder of the document.
    OvBookmarkGroup root() const;

    /// The folder marked as the toolbar. When none is marked, the root folder
    /// is marked (in memory) and returned.
    OvBookmarkGroup toolbar();

    /// The node at @p address ("/1/2" style; "+" also separates), or a null
    /// bookmark when there is none.
    OvBookmark findByAddress(const QString &address) const;

    /// emitChanged(root()).
    void emitChanged();
    /// Saves the file, then emits changed() with @p group's address.
    void emitChanged(const OvBookmarkGroup &group);

    /// The document itself (a shared handle).
    QDomDocument internalDocument() const;

Q_SIGNALS:
    /// Something inside the folder at @p groupAddress changed; "" names the
    /// whole collection, which is also what a reload announces.
    void changed(const QString &groupAddress);
    /// The first failed save of the process, with a message for the user.
    void error(const QString &errorMessage);

private Q_SLOTS:
    void slotFileChanged(const QString &path);

private:
    void parse();

    Q_DISABLE_COPY(OvBookmarkManager)
    std::unique_ptr<OvBookmarkManagerPrivate> const d;
};

#endif
