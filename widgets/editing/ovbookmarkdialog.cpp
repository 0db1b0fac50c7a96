// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovbookmarkdialog.h"
#include "ovbookmarkdialog_p.h"

#include "ovbookmarkmanager.h"
#include "ovbookmarkswidgets_debug_p.h"
#include "ovbookmarkswidgets_titles_p.h"
#include "ovbookmarktreeitem_p.h"

#include <OvGuiItem>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// A text of the table below, translated when it is shown.
struct DialogText {
    // QT_TRANSLATE_NOOP3 fills both members; a row without a text has two null pointers here, and
    // setUpMode() tests source before it calls translated().
    const char *source;
    const char *comment;
};

// ShownForBookmarks depends on the entry being edited: the row appears for a bookmark and is
// hidden for a folder.
enum class Row { Hidden, Shown, ShownForBookmarks };

// How one operation shows the dialog.
struct ModeSettings {
    OvBookmarkDialogPrivate::DialogMode mode;
    DialogText windowTitle;
    // A null text keeps the button box's own OK button.
    DialogText okText;
    // Read only when okText has a source. Null, as in EditMode, gives an empty icon name, because
    // QLatin1String accepts a null pointer.
    const char *okIcon;
    bool newFolderButton;
    Row nameRow;
    Row locationRow;
    Row commentRow;
    bool folderTree;
    // Stored, untranslated, for a new entry whose name was left empty.
    const char *defaultName;
};

// In the order of the operations of OvBookmarkDialog.
constexpr ModeSettings modeSettings[] = {
    {OvBookmarkDialogPrivate::AddBookmarkMode, QT_TRANSLATE_NOOP3("OvBookmarkDialog", "Add Bookmark", "@title:window"),
     QT_TRANSLATE_NOOP3("OvBookmarkDialog", "Add", "@action:button"), "bookmark-new", true, Row::Shown, Row::Shown,
     Row::Shown, true, "New Bookmark"},
    {OvBookmarkDialogPrivate::AddBookmarksMode,
     QT_TRANSLATE_NOOP3("OvBookmarkDialog", "Add Bookmarks", "@title:window"),
     QT_TRANSLATE_NOOP3("OvBookmarkDialog", "Add", "@action:button"), "bookmark-new", true, Row::Shown, Row::Hidden,
     Row::Shown, true, "New Folder"},
    {OvBookmarkDialogPrivate::EditMode, QT_TRANSLATE_NOOP3("OvBookmarkDialog", "Bookmark Properties", "@title:window"),
     QT_TRANSLATE_NOOP3("OvBookmarkDialog", "Update", "@action:button"), nullptr, false, Row::Shown,
     Row::ShownForBookmarks, Row::Shown, false, nullptr},
    {OvBookmarkDialogPrivate::SelectFolderMode,
     QT_TRANSLATE_NOOP3("OvBookmarkDialog", "Select Folder", "@title:window"),
     {nullptr, nullptr},
     nullptr,
     true,
     Row::Hidden,
     Row::Hidden,
     Row::Hidden,
     true,
     nullptr},
    {OvBookmarkDialogPrivate::CreateFolderMode,
     QT_TRANSLATE_NOOP3("OvBookmarkDialog", "New Folder", "@title:window"),
     {nullptr, nullptr},
     nullptr,
     false,
     Row::Shown,
     Row::Hidden,
     Row::Shown,
     true,
     "New Folder"},
};

// Finds the row by its mode field, not by index: the table starts with AddBookmarkMode, whose
// value is 1. NoMode has no row and would run into Q_UNREACHABLE(), which is undefined behaviour,
// so setUpMode() must have set a mode first, and a new mode passed to it needs a row of its own.
const ModeSettings &settingsFor(int mode)
{
    for (const ModeSettings &settings : modeSettings) {
        if (settings.mode == mode) {
            return settings;
        }
    }
    Q_UNREACHABLE();
}

QString translated(const DialogText &text)
{
    // The context is OvBookmarkDialog here and in the table's macros; the two must agree, or the
    // lookup misses the extracted texts.
    return OvBookmarkDialog::tr(text.source, text.comment);
}

void showRow(QLabel *label, QLineEdit *edit, Row row, const OvBookmark &entry)
{
    const bool shown = row == Row::Shown || (row == Row::ShownForBookmarks && !entry.isGroup());
    label->setVisible(shown);
    edit->setVisible(shown);
}
} // namespace

OvBookmarkDialogPrivate::OvBookmarkDialogPrivate(OvBookmarkDialog *qq, OvBookmarkManager *mgr)
    : dialog(qq)
    , manager(mgr)
{
}

OvBookmarkDialogPrivate::~OvBookmarkDialogPrivate() = default;

void OvBookmarkDialogPrivate::buildWidgets()
{
    if (widgetsBuilt)
        return;
    titleEdit = new QLineEdit(dialog);
    titleEdit->setMinimumWidth(300);
    titleLabel = new QLabel(OvBookmarkDialog::tr("Name:", "@label:textbox"), dialog);
    titleLabel->setBuddy(titleEdit);

    urlEdit = new QLineEdit(dialog);
    urlEdit->setMinimumWidth(300);
    urlLabel = new QLabel(OvBookmarkDialog::tr("Location:", "@label:textbox"), dialog);
    urlLabel->setBuddy(urlEdit);

    commentEdit = new QLineEdit(dialog);
    commentEdit->setMinimumWidth(300);
    commentLabel = new QLabel(OvBookmarkDialog::tr("Comment:", "@label:textbox"), dialog);
    commentLabel->setBuddy(commentEdit);

    duplicateWarning = new QLabel(dialog);
    duplicateWarning->setObjectName(QStringLiteral("duplicateWarning"));
    duplicateWarning->setWordWrap(true);
    // Folder names become part of this text; under automatic detection a name that looks like HTML
    // would be rendered as rich text.
    duplicateWarning->setTextFormat(Qt::PlainText);
    duplicateWarning->hide();
    // setText() emits textChanged just as typing does, so this also runs while an operation fills
    // the field. Mode and bookmark must be set before that.
    QObject::connect(urlEdit, &QLineEdit::textChanged, dialog, [this] { updateDuplicateWarning(); });

    folderTree = new QTreeWidget(dialog);
    folderTree->setColumnCount(1);
    folderTree->header()->hide();
    folderTree->setSortingEnabled(false);
    folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    folderTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    folderTree->setMinimumSize(60, 100);
    auto *rootItem = new OvBookmarkTreeItem(folderTree);
    // The null group asks for no selection, so the root item, made current by its constructor,
    // stays current until setUpMode() picks the starting folder. The items are a snapshot of the
    // folders at this moment.
    fillFolderTree(rootItem, manager->root(), OvBookmarkGroup());

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &OvBookmarkDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    buildLayout();
    widgetsBuilt = true;
}

// The widgets come first because everything below uses them, and mode comes before the fields are
// filled because updateDuplicateWarning() reads it. Nothing here undoes an earlier mode: a second
// call could add a second New Folder button, so each dialog goes through this once.
void OvBookmarkDialogPrivate::setUpMode(DialogMode newMode, const OvBookmark &entry)
{
    buildWidgets();
    mode = newMode;
    const ModeSettings &settings = settingsFor(mode);
    dialog->setWindowTitle(translated(settings.windowTitle));
    if (settings.okText.source) {
        OvGuiItem::assign(buttonBox->button(QDialogButtonBox::Ok),
                          OvGuiItem(translated(settings.okText), QLatin1String(settings.okIcon), QString(), QString()));
    }
    if (settings.newFolderButton) {
        addNewFolderButton();
    }
    showRow(titleLabel, titleEdit, settings.nameRow, entry);
    showRow(urlLabel, urlEdit, settings.locationRow, entry);
    showRow(commentLabel, commentEdit, settings.commentRow, entry);
    folderTree->setVisible(settings.folderTree);
    if (settings.folderTree) {
        // Only modes with a visible tree need a starting folder. In EditMode the hidden tree stays
        // on the root item, and accept() does not consult it.
        selectFolderItem(entry.isNull() ? OvBookmark(manager->root()) : entry);
    }
}

void OvBookmarkDialogPrivate::buildLayout()
{
    auto *layout = new QVBoxLayout(dialog);
    auto *form = new QFormLayout;
    // The label is handed over as a widget of its own, so showRow() has to hide it together with
    // the edit.
    form->addRow(titleLabel, titleEdit);
    form->addRow(urlLabel, urlEdit);
    form->addRow(commentLabel, commentEdit);
    layout->addLayout(form);
    layout->addWidget(duplicateWarning);
    layout->addWidget(folderTree);
    layout->addWidget(buttonBox);
}

void OvBookmarkDialogPrivate::addNewFolderButton()
{
    auto *button = new QPushButton;
    OvGuiItem::assign(button,
                      OvGuiItem(OvBookmarkDialog::tr("&New Folder...", "@action:button"), QStringLiteral("folder-new"),
                                QString(), QString()));
    // The box takes ownership of the button, which is why it was made without a parent. ActionRole
    // triggers neither accepted nor rejected, so a click leaves the dialog open.
    buttonBox->addButton(button, QDialogButtonBox::ActionRole);
    QObject::connect(button, &QPushButton::clicked, dialog, &OvBookmarkDialog::newFolderButton);
}

// Bookmarks and separators get no item, so an item's index among its siblings is not the folder's
// position. With a bookmark at /0 and a folder at /1, the folder is child 0 of the root item; code
// that looks for a folder must compare addresses, as selectFolderItem() does.
void OvBookmarkDialogPrivate::fillFolderTree(QTreeWidgetItem *parentItem, const OvBookmarkGroup &group,
                                             const OvBookmarkGroup &selectGroup)
{
    for (OvBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry)) {
        if (!entry.isGroup()) {
            continue;
        }
        const OvBookmarkGroup folder = entry.toGroup();
        auto *item = new OvBookmarkTreeItem(parentItem, folderTree, folder);
        if (folder == selectGroup) {
            folderTree->setCurrentItem(item);
        }
        fillFolderTree(item, folder, selectGroup);
    }
}

void OvBookmarkDialogPrivate::updateDuplicateWarning()
{
    // In EditMode the bookmark is null until editBookmark() stores it; folders are left out
    // because their location row is hidden.
    const bool forBookmark = mode == AddBookmarkMode || (mode == EditMode && !bookmark.isNull() && !bookmark.isGroup());
    const QUrl url(urlEdit->text().trimmed(), QUrl::TolerantMode);
    QStringList folders;
    if (forBookmark && !url.isEmpty()) {
        const QList<OvBookmark> found = manager->bookmarksForUrl(url);
        for (const OvBookmark &other : found) {
            // The edited bookmark is no duplicate of itself. While adding, the member is still
            // null and every hit counts.
            if (other == bookmark) {
                continue;
            }
            const QString name = QLatin1Char('"') + ovFolderName(other.parentGroup()) + QLatin1Char('"');
            // Compares names, not folders: hits in Work, Work and News give "Work", "News", and
            // two different folders with the same name are listed once.
            if (!folders.contains(name)) {
                folders.append(name);
            }
        }
    }
    duplicateWarning->setVisible(!folders.isEmpty());
    if (!folders.isEmpty()) {
        duplicateWarning->setText(
            OvBookmarkDialog::tr("This location is already bookmarked in %1.", "@info %1 is a list of folder names")
                .arg(folders.join(QLatin1String(", "))));
    }
}

// A child leads to the target when the common parent of both addresses is the child's own address.
// For /2/0/1 the walk goes from the root item to /2, then /2/0, then /2/0/1. A plain prefix test
// would also let /1 pass for /12. For a bookmark at /1/3 the walk reaches /1, finds no further
// child and falls back to the root item.
void OvBookmarkDialogPrivate::selectFolderItem(const OvBookmark &folder)
{
    const QString target = folder.address();
    // The cast relies on the tree holding OvBookmarkTreeItem objects only; new kinds of items
    // would break it here and in the loop below.
    auto *rootItem = static_cast<OvBookmarkTreeItem *>(folderTree->topLevelItem(0));
    auto *item = rootItem;
    // Every step goes one level down, so the walk ends at the latest at a leaf.
    while (item) {
        if (item->address() == target) {
            folderTree->setCurrentItem(item);
            return;
        }
        OvBookmarkTreeItem *next = nullptr;
        for (int i = 0; i < item->childCount(); ++i) {
            auto *child = static_cast<OvBookmarkTreeItem *>(item->child(i));
            if (child->address() == OvBookmark::commonParent(child->address(), target)) {
                next = child;
                break;
            }
        }
        item = next;
    }
    // No item leads to the folder (not a folder, or made after the fill):
    // fall back to the whole collection.
    qCDebug(OVBOOKMARKSWIDGETS_LOG) << "OvBookmarkDialog: no folder item for" << target;
    if (rootItem) {
        folderTree->setCurrentItem(rootItem);
    }
}

// Without a tree or a current item the answer is the root folder. An address that no longer leads
// to a folder gives a null group, which createEntry() and newFolderButton() test for before they
// write.
OvBookmarkGroup OvBookmarkDialogPrivate::currentFolder() const
{
    const auto *item = folderTree ? dynamic_cast<const OvBookmarkTreeItem *>(folderTree->currentItem()) : nullptr;
    if (item) {
        return manager->findByAddress(item->address()).toGroup();
    }
    return manager->root();
}

OvBookmark OvBookmarkDialogPrivate::createEntry()
{
    // Only a truly empty name is replaced; one made of spaces is kept. The three modes that come
    // here all have a default name in the table.
    if (titleEdit->text().isEmpty()) {
        titleEdit->setText(QLatin1String(settingsFor(mode).defaultName));
    }
    OvBookmarkGroup parent = currentFolder();
    if (parent.isNull()) {
        // The picked folder went away while the dialog was open.
        qCWarning(OVBOOKMARKSWIDGETS_LOG) << "OvBookmarkDialog: the chosen folder no longer exists";
        // accept() still closes the dialog, so the caller gets the same null result as after a
        // cancel.
        return OvBookmark();
    }
    OvBookmark created;
    if (mode == AddBookmarkMode) {
        created = parent.addBookmark(titleEdit->text(), QUrl(urlEdit->text(), QUrl::TolerantMode), icon);
        created.setDescription(commentEdit->text());
    } else {
        // Shared by CreateFolderMode and AddBookmarksMode; they differ only in the bookmarks added
        // below.
        OvBookmarkGroup folder = parent.createNewFolder(titleEdit->text());
        // Before the children: the description element goes ahead of them in the file.
        folder.setDescription(commentEdit->text());
        if (mode == AddBookmarksMode) {
            for (const OvBookmarkOwner::FutureBookmark &future : std::as_const(futureBookmarks)) {
                folder.addBookmark(future.title(), future.url(), future.icon());
            }
        }
        created = folder;
    }
    // Sent once, after all writes, so a folder with ten bookmarks causes one notification and
    // listeners find it complete. The parent is named because its list of entries is what changed.
    manager->emitChanged(parent);
    return created;
}

OvBookmarkDialog::OvBookmarkDialog(OvBookmarkManager *manager, QWidget *parent)
    : QDialog(parent)
    , d(new OvBookmarkDialogPrivate(this, manager))
{
}

// Defined here, where OvBookmarkDialogPrivate is a complete type, as the unique_ptr needs for
// deleting it.
OvBookmarkDialog::~OvBookmarkDialog() = default;

OvBookmark OvBookmarkDialog::editBookmark(const OvBookmark &bookmark)
{
    d->setUpMode(OvBookmarkDialogPrivate::EditMode, bookmark);
    // Stored before the location is filled in, so the textChanged handler already knows which
    // bookmark to leave out.
    d->bookmark = bookmark;
    d->titleEdit->setText(bookmark.fullText());
    d->urlEdit->setText(bookmark.url().toString());
    d->commentEdit->setText(bookmark.description());
    // Needed besides the signal: setText() emits nothing when the text stays the same, for example
    // when both are empty.
    d->updateDuplicateWarning();

    return exec() == QDialog::Accepted ? d->bookmark : OvBookmark();
}

OvBookmark OvBookmarkDialog::addBookmark(const QString &title, const QUrl &url, const QString &icon, OvBookmark parent)
{
    d->setUpMode(OvBookmarkDialogPrivate::AddBookmarkMode, parent);
    d->titleEdit->setText(title);
    d->urlEdit->setText(url.toString());
    d->commentEdit->clear();
    // Not shown in the dialog; createEntry() passes it on with the new bookmark.
    d->icon = icon;
    d->updateDuplicateWarning();

    return exec() == QDialog::Accepted ? d->bookmark : OvBookmark();
}

OvBookmarkGroup OvBookmarkDialog::addBookmarks(const QList<OvBookmarkOwner::FutureBookmark> &list, const QString &name,
                                               OvBookmarkGroup parent)
{
    d->setUpMode(OvBookmarkDialogPrivate::AddBookmarksMode, parent);
    // Kept until the user confirms; the document gets these entries in createEntry().
    d->futureBookmarks = list;
    d->titleEdit->setText(name);
    d->commentEdit->clear();

    return exec() == QDialog::Accepted ? d->bookmark.toGroup() : OvBookmarkGroup();
}

OvBookmarkGroup OvBookmarkDialog::selectFolder(OvBookmark start)
{
    d->setUpMode(OvBookmarkDialogPrivate::SelectFolderMode, start);

    return exec() == QDialog::Accepted ? d->bookmark.toGroup() : OvBookmarkGroup();
}

OvBookmarkGroup OvBookmarkDialog::createNewFolder(const QString &name, OvBookmark parent)
{
    d->setUpMode(OvBookmarkDialogPrivate::CreateFolderMode, parent);
    d->titleEdit->setText(name);
    d->commentEdit->clear();

    return exec() == QDialog::Accepted ? d->bookmark.toGroup() : OvBookmarkGroup();
}

// The document is written before QDialog::accept(), because that call ends exec() and the waiting
// operation then returns the bookmark member. Cancelling bypasses this method, so the fields are
// not written.
void OvBookmarkDialog::accept()
{
    switch (d->mode) {
    case OvBookmarkDialogPrivate::AddBookmarkMode:
    case OvBookmarkDialogPrivate::AddBookmarksMode:
    case OvBookmarkDialogPrivate::CreateFolderMode:
        d->bookmark = d->createEntry();
        break;
    case OvBookmarkDialogPrivate::EditMode: {
        if (d->bookmark.isNull()) {
            break;
        }
        d->bookmark.setFullText(d->titleEdit->text());
        // A folder's hidden location edit holds its own (normally empty) URL.
        d->bookmark.setUrl(QUrl(d->urlEdit->text(), QUrl::TolerantMode));
        d->bookmark.setDescription(d->commentEdit->text());
        const OvBookmarkGroup parent = d->bookmark.parentGroup();
        if (parent.isNull()) {
            // Only the root has no folder around it; it stands for the whole collection.
            d->manager->emitChanged();
        } else {
            d->manager->emitChanged(parent);
        }
        break;
    }
    case OvBookmarkDialogPrivate::SelectFolderMode:
        d->bookmark = d->currentFolder();
        break;
    default:
        break;
    }
    QDialog::accept();
}

// The folder is written at once, not on OK, so it remains when the dialog is cancelled afterwards.
void OvBookmarkDialog::newFolderButton()
{
    const OvBookmarkGroup parent = d->currentFolder();
    const QString caption = parent.fullText().isEmpty()
        ? tr("Create New Bookmark Folder", "@title:window")
        : tr("Create New Bookmark Folder in %1", "@title:window").arg(parent.text());
    bool ok = false;
    const QString text
        = QInputDialog::getText(this, caption, tr("New folder:", "@label:textbox"), QLineEdit::Normal, QString(), &ok);
    // Only a cancelled prompt stops here; an empty name that was confirmed goes on to
    // createNewFolder().
    if (!ok) {
        return;
    }
    // Looked up again: the document may have changed while the prompt was open.
    OvBookmarkGroup target = d->currentFolder();
    if (target.isNull()) {
        return;
    }
    const OvBookmarkGroup folder = target.createNewFolder(text);
    if (folder.isNull()) {
        return;
    }
    d->manager->emitChanged(folder.parentGroup());

    // Rebuilds the whole tree, which also picks up other changes made during the prompt. The new
    // root item makes itself current first, then the fill moves the selection to the new folder.
    d->folderTree->clear();
    auto *rootItem = new OvBookmarkTreeItem(d->folderTree);
    d->fillFolderTree(rootItem, d->manager->root(), folder);
}
