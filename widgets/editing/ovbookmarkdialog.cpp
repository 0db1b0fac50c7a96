#include "ovbookmarkdialog.h"
#include "ovbookmarkdialog_p.h"

#include "ovbookmarkmanager.h"
#include "ovbookmarkswidgets_debug_p.h"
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

    folderTree = new QTreeWidget(dialog);
    folderTree->setColumnCount(1);
    folderTree->header()->hide();
    folderTree->setSortingEnabled(false);
    folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    folderTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    folderTree->setMinimumSize(60, 100);
    auto *rootItem = new OvBookmarkTreeItem(folderTree);
    fillFolderTree(rootItem, manager->root(), OvBookmarkGroup());

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &OvBookmarkDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    buildLayout();
    widgetsBuilt = true;
}

OvBookmark OvBookmarkDialogPrivate::folderOrRoot(const OvBookmark &folder) const
{
    return folder.isNull() ? OvBookmark(manager->root()) : folder;
}

void OvBookmarkDialogPrivate::buildLayout()
{
    auto *layout = new QVBoxLayout(dialog);
    auto *form = new QFormLayout;
    form->addRow(titleLabel, titleEdit);
    form->addRow(urlLabel, urlEdit);
    form->addRow(commentLabel, commentEdit);
    layout->addLayout(form);
    layout->addWidget(folderTree);
    layout->addWidget(buttonBox);
}

void OvBookmarkDialogPrivate::addNewFolderButton()
{
    auto *button = new QPushButton;
    OvGuiItem::assign(button,
                      OvGuiItem(OvBookmarkDialog::tr("&New Folder...", "@action:button"), QStringLiteral("folder-new"),
                                QString(), QString()));
    buttonBox->addButton(button, QDialogButtonBox::ActionRole);
    QObject::connect(button, &QPushButton::clicked, dialog, &OvBookmarkDialog::newFolderButton);
}

void OvBookmarkDialogPrivate::setOkButton(const QString &text, const QString &iconName)
{
    OvGuiItem::assign(buttonBox->button(QDialogButtonBox::Ok), OvGuiItem(text, iconName, QString(), QString()));
}

void OvBookmarkDialogPrivate::setNameRowVisible(bool visible)
{
    titleLabel->setVisible(visible);
    titleEdit->setVisible(visible);
}

void OvBookmarkDialogPrivate::setLocationRowVisible(bool visible)
{
    urlLabel->setVisible(visible);
    urlEdit->setVisible(visible);
}

void OvBookmarkDialogPrivate::setCommentRowVisible(bool visible)
{
    commentLabel->setVisible(visible);
    commentEdit->setVisible(visible);
}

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

void OvBookmarkDialogPrivate::selectFolderItem(const OvBookmark &folder)
{
    const QString target = folder.address();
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

OvBookmarkGroup OvBookmarkDialogPrivate::currentFolder() const
{
    const auto *item = folderTree ? dynamic_cast<const OvBookmarkTreeItem *>(folderTree->currentItem()) : nullptr;
    if (item) {
        return manager->findByAddress(item->address()).toGroup();
    }
    return manager->root();
}

OvBookmarkDialog::OvBookmarkDialog(OvBookmarkManager *manager, QWidget *parent)
    : QDialog(parent)
    , d(new OvBookmarkDialogPrivate(this, manager))
{
}

OvBookmarkDialog::~OvBookmarkDialog() = default;

OvBookmark OvBookmarkDialog::editBookmark(const OvBookmark &bookmark)
{
    d->buildWidgets();
    d->bookmark = bookmark;
    d->setOkButton(tr("Update", "@action:button"), QString());
    setWindowTitle(tr("Bookmark Properties", "@title:window"));
    d->titleEdit->setText(bookmark.fullText());
    d->setLocationRowVisible(!bookmark.isGroup());
    d->urlEdit->setText(bookmark.url().toString());
    d->commentEdit->setText(bookmark.description());
    d->setCommentRowVisible(true);
    d->folderTree->setVisible(false);
    d->mode = OvBookmarkDialogPrivate::EditMode;

    return exec() == QDialog::Accepted ? d->bookmark : OvBookmark();
}

OvBookmark OvBookmarkDialog::addBookmark(const QString &title, const QUrl &url, const QString &icon, OvBookmark parent)
{
    d->buildWidgets();
    parent = d->folderOrRoot(parent);
    d->addNewFolderButton();
    d->setOkButton(tr("Add", "@action:button"), QStringLiteral("bookmark-new"));
    setWindowTitle(tr("Add Bookmark", "@title:window"));
    d->setLocationRowVisible(true);
    d->titleEdit->setText(title);
    d->urlEdit->setText(url.toString());
    d->commentEdit->clear();
    d->setCommentRowVisible(true);
    d->selectFolderItem(parent);
    d->folderTree->setVisible(true);
    d->icon = icon;
    d->mode = OvBookmarkDialogPrivate::AddBookmarkMode;

    return exec() == QDialog::Accepted ? d->bookmark : OvBookmark();
}

OvBookmarkGroup OvBookmarkDialog::addBookmarks(const QList<OvBookmarkOwner::FutureBookmark> &list, const QString &name,
                                               OvBookmarkGroup parent)
{
    d->buildWidgets();
    parent = d->folderOrRoot(parent).toGroup();
    d->futureBookmarks = list;
    d->addNewFolderButton();
    d->setOkButton(tr("Add", "@action:button"), QStringLiteral("bookmark-new"));
    setWindowTitle(tr("Add Bookmarks", "@title:window"));
    d->setLocationRowVisible(false);
    d->titleEdit->setText(name);
    d->commentEdit->clear();
    d->setCommentRowVisible(true);
    d->selectFolderItem(parent);
    d->folderTree->setVisible(true);
    d->mode = OvBookmarkDialogPrivate::AddBookmarksMode;

    return exec() == QDialog::Accepted ? d->bookmark.toGroup() : OvBookmarkGroup();
}

OvBookmarkGroup OvBookmarkDialog::selectFolder(OvBookmark start)
{
    d->buildWidgets();
    start = d->folderOrRoot(start);
    d->addNewFolderButton();
    setWindowTitle(tr("Select Folder", "@title:window"));
    d->setNameRowVisible(false);
    d->setLocationRowVisible(false);
    d->setCommentRowVisible(false);
    d->selectFolderItem(start);
    d->folderTree->setVisible(true);
    d->mode = OvBookmarkDialogPrivate::SelectFolderMode;

    return exec() == QDialog::Accepted ? d->bookmark.toGroup() : OvBookmarkGroup();
}

OvBookmarkGroup OvBookmarkDialog::createNewFolder(const QString &name, OvBookmark parent)
{
    d->buildWidgets();
    parent = d->folderOrRoot(parent);
    setWindowTitle(tr("New Folder", "@title:window"));
    d->setLocationRowVisible(false);
    d->titleEdit->setText(name);
    d->commentEdit->clear();
    d->setCommentRowVisible(true);
    d->selectFolderItem(parent);
    d->folderTree->setVisible(true);
    d->mode = OvBookmarkDialogPrivate::CreateFolderMode;

    return exec() == QDialog::Accepted ? d->bookmark.toGroup() : OvBookmarkGroup();
}

void OvBookmarkDialog::accept()
{
    switch (d->mode) {
    case OvBookmarkDialogPrivate::CreateFolderMode:
    case OvBookmarkDialogPrivate::AddBookmarksMode: {
        OvBookmarkGroup parent = d->currentFolder();
        if (d->titleEdit->text().isEmpty()) {
            d->titleEdit->setText(QStringLiteral("New Folder"));
        }
        if (parent.isNull()) {
            // The picked folder went away while the dialog was open.
            qCWarning(OVBOOKMARKSWIDGETS_LOG) << "OvBookmarkDialog: the chosen folder no longer exists";
            d->bookmark = OvBookmark();
            break;
        }
        OvBookmarkGroup folder = parent.createNewFolder(d->titleEdit->text());
        folder.setDescription(d->commentEdit->text());
        if (d->mode == OvBookmarkDialogPrivate::AddBookmarksMode) {
            for (const OvBookmarkOwner::FutureBookmark &future : std::as_const(d->futureBookmarks)) {
                folder.addBookmark(future.title(), future.url(), future.icon());
            }
        }
        d->bookmark = folder;
        d->manager->emitChanged(parent);
        break;
    }
    case OvBookmarkDialogPrivate::AddBookmarkMode: {
        OvBookmarkGroup parent = d->currentFolder();
        if (d->titleEdit->text().isEmpty()) {
            d->titleEdit->setText(QStringLiteral("New Bookmark"));
        }
        if (parent.isNull()) {
            qCWarning(OVBOOKMARKSWIDGETS_LOG) << "OvBookmarkDialog: the chosen folder no longer exists";
            d->bookmark = OvBookmark();
            break;
        }
        d->bookmark =
            parent.addBookmark(d->titleEdit->text(), QUrl(d->urlEdit->text(), QUrl::TolerantMode), d->icon);
        d->bookmark.setDescription(d->commentEdit->text());
        d->manager->emitChanged(parent);
        break;
    }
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

void OvBookmarkDialog::newFolderButton()
{
    const OvBookmarkGroup parent = d->currentFolder();
    const QString caption = parent.fullText().isEmpty()
        ? tr("Create New Bookmark Folder", "@title:window")
        : tr("Create New Bookmark Folder in %1", "@title:window").arg(parent.text());
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, caption, tr("New folder:", "@label:textbox"), QLineEdit::Normal, QString(), &ok);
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

    d->folderTree->clear();
    auto *rootItem = new OvBookmarkTreeItem(d->folderTree);
    d->fillFolderTree(rootItem, d->manager->root(), folder);
}
