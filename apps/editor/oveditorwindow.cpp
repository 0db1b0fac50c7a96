// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "oveditorwindow.h"
#include "oveditorwindow_p.h"

#include "oveditorlinks_p.h"

#include <OvBookmarkGroup>
#include <OvBookmarkImporter>
#include <OvBookmarkManager>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

#include <sys/stat.h>

namespace
{
// Marks the drags of one editor's tree, so that a drop there is a move.
const QLatin1String kInternalMimeType("application/x-oveditbookmarks-addresses");

// The stored value is a list of column numbers written as text, such as "2" and "4". A change to
// the order of the model's columns would therefore make an old setting hide the wrong ones.
const QLatin1String kHiddenColumnsKey("Editor/HiddenColumns");

// Built from the same two names on each call, so buildWidgets() reads what slotShowColumn() wrote.
// QSettings cannot be copied; returning the temporary directly constructs it in the caller, which
// a named local variable would not allow.
QSettings editorSettings()
{
    return QSettings(QStringLiteral("ovbookmarks"), QStringLiteral("oveditbookmarks"));
}

// Browsers ask before opening more tabs than this at once.
constexpr int kOpenWithoutAsking = 15;

// Goes into the texts of undo steps, which the Undo and Redo menu items show; the cut at 60
// characters keeps a long title from stretching the menu.
QString entryName(const OvBookmark &entry)
{
    return entry.fullText().left(60);
}

// Which file is at @p path: a save puts a new one there (a new inode), a
// failed save leaves the old one. Empty when there is no regular file, which
// no save leaves behind.
QByteArray stampOf(const QString &path)
{
    // stat() follows symbolic links, so for a linked collection the stamp describes the file the
    // link points to, not the link.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return QByteArray();
    // Reads "device:inode:seconds.nanoseconds:size". Stamps are compared for equality only, so the
    // unpadded nanoseconds do no harm. Time and size are included because a file system may give
    // the inode number of a deleted file to the next one.
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino)) + ':'
        + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ':'
        + QByteArray::number(qint64(info.st_size));
}

// What Find Duplicates compares: the location, or with @p loose, the
// location with https for http and without a trailing slash.
QString duplicateKey(const QUrl &url, bool loose)
{
    // The strict key keeps each difference in spelling: with and without a trailing slash are two
    // locations here.
    if (!loose)
        return url.toString();
    QUrl key = url;
    if (key.scheme() == QLatin1String("http"))
        key.setScheme(QStringLiteral("https"));
    const QString path = key.path();
    if (path.endsWith(QLatin1Char('/')))
        key.setPath(path.chopped(1));
    return key.toString();
}

// Scripts and a browser's own queries mean something only inside the page or
// the browser that made them; the desktop would hand them to the wrong program.
bool canOpenOutsideBrowser(const QUrl &url)
{
    // A relative location has no scheme, so there is nothing by which the desktop could choose a
    // program for it.
    if (!url.isValid() || url.isEmpty() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme != QLatin1String("javascript") && scheme != QLatin1String("place") && scheme != QLatin1String("about")
        && scheme != QLatin1String("data");
}
} // namespace

// Context and undo stack are kept as plain pointers and used by each edit, so both must stay valid
// as long as the model can be edited.
OvEditorModel::OvEditorModel(OvBookmarkManager *manager, OvEditorContext *context, QUndoStack *stack, QObject *parent)
    : OvBookmarkModel(manager, parent)
    , m_context(context)
    , m_stack(stack)
{
}

// Adds a bold font, a fallback icon and a tooltip in the name column and leaves the rest to the
// base model. The roles are asked through the index, so each answer is for the entry in that row.
QVariant OvEditorModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::FontRole && index.column() == NameColumn && index.data(ToolbarRole).toBool()) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role == Qt::DecorationRole && index.column() == NameColumn) {
        // The theme's icon, then the style's for the kind of entry.
        const QIcon icon = OvBookmarkModel::data(index, role).value<QIcon>();
        // A separator without an icon keeps none; the fallback below would otherwise draw it as a
        // file.
        if (!icon.isNull() || index.data(KindRole).toInt() == SeparatorKind)
            return icon;
        QStyle *style = QApplication::style();
        return style->standardIcon(index.data(KindRole).toInt() == FolderKind ? QStyle::SP_DirIcon
                                                                              : QStyle::SP_FileIcon);
    }
    if (role == Qt::ToolTipRole && index.column() == NameColumn && index.data(ToolbarRole).toBool())
        return tr("The toolbar folder: its entries are shown as the bookmarks toolbar", "@info:tooltip");
    return OvBookmarkModel::data(index, role);
}

QVariant OvEditorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The first click on a header: names from A, dates from the newest.
    if (role == Qt::InitialSortOrderRole && orientation == Qt::Horizontal)
        return section == AddedColumn || section == LastVisitColumn ? Qt::DescendingOrder : Qt::AscendingOrder;
    return OvBookmarkModel::headerData(section, orientation, role);
}

// Nothing is written here. The new text goes into an undo step, and QUndoStack::push() runs the
// step at once, so that an edit in the tree or in the panel can be undone like the others. Returns
// false for another role or for a cell that is not editable.
bool OvEditorModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QString text = value.toString();
    if (index.column() == TagsColumn || index.column() == KeywordColumn) {
        // Tags and keyword go through a command of their own, separate from name, location and
        // comment, and return before the code for those fields is reached.
        text = text.trimmed();
        if (index.column() == TagsColumn) {
            // One way of writing a list: "a, b,,c" is "a,b,c".
            QStringList tags = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
            // Trimming comes before the removal of empty tags because splitting skips only parts
            // with no characters at all: "a, ,b" gives "a", " " and "b", and the blank one becomes
            // empty only here. The result is "a,b".
            for (QString &tag : tags)
                tag = tag.trimmed();
            tags.removeAll(QString());
            text = tags.join(QLatin1Char(','));
        }
        // Compared after the clean-up, so adding a space to the tag list makes no undo step. The
        // answer is still true, since the cell already holds what was asked for.
        if (index.data(Qt::EditRole).toString() == text)
            return true;
        m_stack->push(new OvEditMetadataCommand(
            m_context, index.data(AddressRole).toString(),
            index.column() == TagsColumn ? OvEditMetadataCommand::Tags : OvEditMetadataCommand::Keyword, text));
        return true;
    }
    // The name is the default; the branches below change the field only for the location and the
    // comment column.
    OvEditFieldCommand::Field field = OvEditFieldCommand::Name;
    if (index.column() == LocationColumn) {
        field = OvEditFieldCommand::Location;
        // What one types into an address line: "example.org" is a web address.
        text = text.trimmed().isEmpty() ? QString() : QUrl::fromUserInput(text.trimmed()).toString();
    } else if (index.column() == CommentColumn) {
        field = OvEditFieldCommand::Comment;
    }
    // Leaving an editor without a change ends here. Otherwise each visit to a cell would put an
    // empty step on the stack and discard the steps that could still be redone.
    if (index.data(Qt::EditRole).toString() == text)
        return true;
    m_stack->push(new OvEditFieldCommand(m_context, index.data(AddressRole).toString(), field, text));
    return true;
}

// A view calls this for the source of a drag that ended as a move, so entries dragged out to
// another program leave as an undo step too. Drops within this editor avoid the call: dropEvent()
// has moved the entries by then and reports a copy.
bool OvEditorModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // All addresses are collected before the step runs, because an address holds the entry's
    // position, and deleting one entry shifts those after it.
    QStringList addresses;
    for (int i = row; i < row + count; ++i)
        addresses.append(index(i, 0, parent).data(AddressRole).toString());
    if (addresses.isEmpty())
        return false;
    m_stack->push(new OvDeleteCommand(m_context, addresses));
    return true;
}

// Adds a private format to what the base model writes, for drops in the same window. Its first
// line names the owner as process id and model pointer, and each further line holds one address.
// internalAddresses() reads it back, so both must change together.
QMimeData *OvEditorModel::mimeData(const QModelIndexList &indexes) const
{
    QMimeData *data = OvBookmarkModel::mimeData(indexes);
    if (!data)
        return nullptr;
    QStringList addresses;
    // A selected row delivers one index for each shown column; taking the name column alone lists
    // each entry once.
    for (const QModelIndex &index : indexes) {
        if (index.column() == NameColumn)
            addresses.append(index.data(AddressRole).toString());
    }
    // The process id alone would not tell two windows of one process apart, and a pointer alone
    // may have the same value in two processes.
    const QString owner
        = QString::number(QCoreApplication::applicationPid()) + QLatin1Char(':') + QString::number(quintptr(this));
    data->setData(kInternalMimeType, (owner + QLatin1Char('\n') + addresses.join(QLatin1Char('\n'))).toUtf8());
    return data;
}

// Returns the dragged addresses when the drag began in this very model, else an empty list.
// Addresses from another window would point at unrelated entries here, so such a drag is taken as
// foreign data and inserted by dropMimeData().
QStringList OvEditorModel::internalAddresses(const QMimeData *data) const
{
    if (!data || !data->hasFormat(kInternalMimeType))
        return {};
    const QStringList lines = QString::fromUtf8(data->data(kInternalMimeType)).split(QLatin1Char('\n'));
    const QString owner
        = QString::number(QCoreApplication::applicationPid()) + QLatin1Char(':') + QString::number(quintptr(this));
    // value(0) gives an empty string when there is no line, where at(0) would fail.
    if (lines.value(0) != owner)
        return {};
    return lines.mid(1);
}

// Turns a row and parent of this model, not of the sorting proxy, into a folder address and a
// position among its entries. The position is one past the entry that is to come before: after the
// entry at 3 it is 4, and 0 when no entry comes before. On false both outputs are left untouched.
bool OvEditorModel::dropPlace(int row, const QModelIndex &parent, QString *folder, int *position) const
{
    OvBookmarkGroup group;
    OvBookmark after;
    if (!dropTarget(row, parent, &group, &after))
        return false;
    *folder = group.address();
    *position = after.isNull() ? 0 : after.positionInParent() + 1;
    return true;
}

// Inserts copies of the dragged entries as one undo step. Moves within the editor do not come this
// way; dropEvent() handles them with OvMoveCommand and calls this for the rest.
bool OvEditorModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                 const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    QString folder;
    int position = 0;
    if (!dropPlace(row, parent, &folder, &position))
        return false;
    QDomDocument scratch;
    const OvBookmark::List dropped = OvBookmark::List::fromMimeData(data, scratch);
    QList<QDomElement> entries;
    // Keeps only the three kinds of element that are entries in a folder. If none is left, the
    // drop is refused and makes no step.
    for (const OvBookmark &bookmark : dropped) {
        const QString tag = bookmark.internalElement().tagName();
        if (tag == QLatin1String("bookmark") || tag == QLatin1String("folder") || tag == QLatin1String("separator"))
            entries.append(bookmark.internalElement());
    }
    if (entries.isEmpty())
        return false;
    const QString text = entries.size() == 1
        ? tr("Insert “%1”", "@action undo step").arg(entryName(OvBookmark(entries.first())))
        : tr("Insert %1 Bookmarks", "@action undo step").arg(entries.size());
    m_stack->push(new OvInsertCommand(m_context, text, folder, position, entries));
    return true;
}

OvEditorTreeView::OvEditorTreeView(QWidget *parent)
    : QTreeView(parent)
{
}

// Decides where a drop at this point would go, as a parent and row of the shown model. Row -1 is
// Qt's way of saying "onto the parent": inside the folder pointed at or, with an invalid parent,
// the empty area below the rows.
void OvEditorTreeView::dropPosition(const QPoint &pos, QModelIndex *parent, int *row) const
{
    // Children hang on column 0 of their parent, so the index is moved there whichever column the
    // pointer is over.
    const QModelIndex index = indexAt(pos).siblingAtColumn(0);
    if (!index.isValid()) {
        *parent = QModelIndex();
        *row = -1;
        return;
    }
    // A quarter of the row at its top and bottom edge means "between rows", limited to 2 to 12
    // pixels. A row 24 pixels high has margins of 6, so offsets 6 to 17 go into the folder.
    const QRect rect = visualRect(index);
    const int margin = std::clamp(rect.height() / 4, 2, 12);
    const bool folder = index.data(OvBookmarkModel::KindRole).toInt() == OvBookmarkModel::FolderKind;
    // Only folders have a middle zone. On other entries, and at a folder's edges, the upper half
    // means before the row and the lower half after it.
    if (folder && pos.y() - rect.top() >= margin && rect.bottom() - pos.y() >= margin) {
        *parent = index;
        *row = -1;
    } else {
        *parent = index.parent();
        *row = pos.y() < rect.center().y() ? index.row() : index.row() + 1;
    }
}

// The base class decides first; its refusal is overruled only when the data holds bookmarks.
// dropEvent() then works out the place next to the entry.
void OvEditorTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    // Drops on a bookmark go next to it, which the base class would refuse.
    if (!event->isAccepted() && OvBookmark::List::canDecode(event->mimeData())) {
        event->setDropAction(event->proposedAction());
        event->accept();
    }
}

// Replaces the base class's handling completely. The pointer gives a place in the shown order,
// which is translated to the source model; then the drop becomes a move of this editor's own
// entries or an insertion of copies. The event is accepted only if something was done.
void OvEditorTreeView::dropEvent(QDropEvent *event)
{
    QModelIndex shownParent;
    int shownRow = -1;
    dropPosition(event->position().toPoint(), &shownParent, &shownRow);
    // Sorted by a column, a place between two rows is the place before the
    // lower one in the folder.
    const QModelIndex parent = proxy ? proxy->mapToSource(shownParent) : shownParent;
    // Row -1, a drop onto a folder or the empty area, has no row to translate and is passed on as
    // it is.
    int row = shownRow;
    if (proxy && shownRow >= 0) {
        // Example: sorted by name, a drop above shown row 1, whose entry is row 4 in the document,
        // yields row 4. Below the last shown row there is no lower entry, so the source's row
        // count puts it at the folder's end.
        row = shownRow < proxy->rowCount(shownParent) ? proxy->mapToSource(proxy->index(shownRow, 0, shownParent)).row()
                                                      : (editorModel ? editorModel->rowCount(parent) : -1);
    }
    const QStringList own = editorModel ? editorModel->internalAddresses(event->mimeData()) : QStringList();
    bool done = false;
    // Own entries dropped with the copy action, as with Ctrl held, fail this test and reach
    // dropMimeData() below, which duplicates them.
    if (!own.isEmpty() && event->dropAction() == Qt::MoveAction && context && stack) {
        QString folder;
        int position = 0;
        if (editorModel->dropPlace(row, parent, &folder, &position)) {
            auto *command = new OvMoveCommand(context, own, folder, position);
            // push() takes ownership of the command and runs it. One that turns out invalid must
            // never reach the stack and is deleted here instead.
            if (command->isValid()) {
                stack->push(command);
                done = true;
            } else {
                delete command;
            }
        }
        // Moved here already: the drag's source must not remove anything.
        event->setDropAction(Qt::CopyAction);
    } else if (editorModel) {
        // The row is already one of the source model, so the model is called directly and not
        // through the proxy, which would map it a second time.
        done = editorModel->dropMimeData(event->mimeData(), Qt::CopyAction, row, 0, parent);
        event->setDropAction(Qt::CopyAction);
    }
    if (done)
        event->accept();
    else
        event->ignore();
    // The base class's dropEvent() would end the drag; as it is not called, automatic scrolling,
    // the dragging state and the painted drop indicator are cleared here.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

// Runs before the undo stack, the model and the widgets exist, so the two callbacks only store
// what to do later. The context they belong to is handed to the model, the tree, the link check
// and the undo steps.
OvEditorWindowPrivate::OvEditorWindowPrivate(OvEditorWindow *window, OvBookmarkManager *bookmarkManager)
    : q(window)
    , manager(bookmarkManager)
{
    context.manager = manager;
    context.select = [this](const QStringList &addresses) { select(addresses); };
    context.report = [this](const QString &message) { q->statusBar()->showMessage(message); };
    // Steps name their entries by id, from the first one on.
    manager->assignIds();
}

// The name serves as object name and as key in the actions map, through which buildWidgets() and
// slotUpdateActions() find the action again. The lambda drops the "checked" argument of
// triggered(), which the slots do not take.
QAction *OvEditorWindowPrivate::addAction(const char *name, const QString &text, const QString &icon,
                                          const QKeySequence &shortcut, void (OvEditorWindowPrivate::*slot)())
{
    auto *action = new QAction(QIcon::fromTheme(icon), text, q);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, q, [this, slot] { (this->*slot)(); });
    actions.insert(QLatin1String(name), action);
    return action;
}

// Creates the actions and the link check; buildWidgets() afterwards places them in menus and
// toolbar, so it has to run second. Whether an action is enabled is decided in
// slotUpdateActions(), except for undo and redo and those of the link check.
void OvEditorWindowPrivate::buildActions()
{
    // Actions made by the stack follow it by themselves: they are enabled while there is a step to
    // undo or redo, and their text names that step.
    QAction *undo = undoStack->createUndoAction(q, OvEditorWindow::tr("Undo", "@action:inmenu undo prefix"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    undo->setShortcut(QKeySequence::Undo);
    actions.insert(undo->objectName(), undo);
    QAction *redo = undoStack->createRedoAction(q, OvEditorWindow::tr("Redo", "@action:inmenu redo prefix"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo")));
    redo->setShortcut(QKeySequence::Redo);
    actions.insert(redo->objectName(), redo);

    addAction("new_bookmark", OvEditorWindow::tr("New &Bookmark", "@action:inmenu"), QStringLiteral("bookmark-new"),
              QKeySequence(Qt::CTRL | Qt::Key_B), &OvEditorWindowPrivate::slotNewBookmark);
    addAction("new_folder", OvEditorWindow::tr("New &Folder", "@action:inmenu"), QStringLiteral("folder-new"),
              QKeySequence(Qt::CTRL | Qt::Key_N), &OvEditorWindowPrivate::slotNewFolder);
    addAction("new_separator", OvEditorWindow::tr("New &Separator", "@action:inmenu"),
              QStringLiteral("insert-horizontal-rule"), QKeySequence(), &OvEditorWindowPrivate::slotNewSeparator);
    addAction("delete", OvEditorWindow::tr("&Delete", "@action:inmenu"), QStringLiteral("edit-delete"),
              QKeySequence::Delete, &OvEditorWindowPrivate::slotDelete);
    addAction("rename", OvEditorWindow::tr("&Rename", "@action:inmenu"), QStringLiteral("edit-rename"),
              QKeySequence(Qt::Key_F2), &OvEditorWindowPrivate::slotRename);
    addAction("move_up", OvEditorWindow::tr("Move &Up", "@action:inmenu"), QStringLiteral("go-up"),
              QKeySequence(Qt::ALT | Qt::Key_Up), &OvEditorWindowPrivate::slotMoveUp);
    addAction("move_down", OvEditorWindow::tr("Move D&own", "@action:inmenu"), QStringLiteral("go-down"),
              QKeySequence(Qt::ALT | Qt::Key_Down), &OvEditorWindowPrivate::slotMoveDown);
    addAction("move_into_folder_above", OvEditorWindow::tr("Move &Into Folder Above", "@action:inmenu"),
              QStringLiteral("go-next"), QKeySequence(Qt::ALT | Qt::Key_Right),
              &OvEditorWindowPrivate::slotMoveIntoFolderAbove);
    addAction("cut", OvEditorWindow::tr("Cu&t", "@action:inmenu"), QStringLiteral("edit-cut"), QKeySequence::Cut,
              &OvEditorWindowPrivate::slotCut);
    addAction("copy", OvEditorWindow::tr("&Copy", "@action:inmenu"), QStringLiteral("edit-copy"), QKeySequence::Copy,
              &OvEditorWindowPrivate::slotCopy);
    addAction("paste", OvEditorWindow::tr("&Paste", "@action:inmenu"), QStringLiteral("edit-paste"),
              QKeySequence::Paste, &OvEditorWindowPrivate::slotPaste);
    addAction("sort_by_name", OvEditorWindow::tr("&Sort Folder by Name", "@action:inmenu"),
              QStringLiteral("view-sort-ascending"), QKeySequence(), &OvEditorWindowPrivate::slotSort);
    addAction("set_as_toolbar", OvEditorWindow::tr("Set as &Toolbar Folder", "@action:inmenu"),
              QStringLiteral("bookmark-toolbar"), QKeySequence(), &OvEditorWindowPrivate::slotSetToolbar);
    addAction("find_duplicates", OvEditorWindow::tr("Find &Duplicates", "@action:inmenu"), QStringLiteral("edit-find"),
              QKeySequence(), &OvEditorWindowPrivate::slotFindDuplicates);
    addAction("find", OvEditorWindow::tr("&Find...", "@action:inmenu"), QStringLiteral("edit-find"), QKeySequence::Find,
              &OvEditorWindowPrivate::slotFind);
    addAction("open_in_browser", OvEditorWindow::tr("&Open in Browser", "@action:inmenu"),
              QStringLiteral("internet-web-browser"), QKeySequence(Qt::CTRL | Qt::Key_O),
              &OvEditorWindowPrivate::slotOpenInBrowser);

    addAction("save_again", OvEditorWindow::tr("Try &Saving Again", "@action:inmenu"), QStringLiteral("document-save"),
              QKeySequence::Save, &OvEditorWindowPrivate::slotSaveAgain);
    addAction("import", OvEditorWindow::tr("&Import Bookmarks...", "@action:inmenu"), QStringLiteral("document-import"),
              QKeySequence(), &OvEditorWindowPrivate::slotImport);
    addAction("export_html", OvEditorWindow::tr("Export as &HTML...", "@action:inmenu"),
              QStringLiteral("document-export"), QKeySequence(), &OvEditorWindowPrivate::slotExportHtml);
    addAction("export_chromium", OvEditorWindow::tr("Export for &Chromium...", "@action:inmenu"),
              QStringLiteral("document-export"), QKeySequence(), &OvEditorWindowPrivate::slotExportChromium);

    actions.value(QStringLiteral("import"))
        ->setToolTip(OvEditorWindow::tr("Add the bookmarks of a browser's file at the end of the selected folder",
                                        "@info:tooltip"));
    actions.value(QStringLiteral("export_html"))
        ->setToolTip(OvEditorWindow::tr("Write the selected folder, or all bookmarks, as a file every browser imports",
                                        "@info:tooltip"));
    actions.value(QStringLiteral("export_chromium"))
        ->setToolTip(OvEditorWindow::tr("Write the selected folder, or all bookmarks, as a Chromium bookmarks file",
                                        "@info:tooltip"));
    actions.value(QStringLiteral("new_bookmark"))
        ->setToolTip(OvEditorWindow::tr("Add a bookmark after the selected entry", "@info:tooltip"));
    actions.value(QStringLiteral("move_into_folder_above"))
        ->setToolTip(OvEditorWindow::tr("Move the selection to the end of the folder just above it", "@info:tooltip"));
    actions.value(QStringLiteral("find_duplicates"))
        ->setToolTip(
            OvEditorWindow::tr("List the bookmarks that share their location with another one", "@info:tooltip"));
    // The tree does not exist yet at this point. Both callbacks read it only when called, which
    // must not happen before buildWidgets() has run.
    links = new OvEditorLinks(q, manager, undoStack, &context);
    links->selectedFolder = [this] { return selectedFolder(); };
    links->selectedAddresses = [this] {
        QStringList addresses;
        const QModelIndexList rows = tree->selectionModel()->selectedRows();
        for (const QModelIndex &row : rows)
            addresses.append(row.data(OvBookmarkModel::AddressRole).toString());
        return addresses;
    };
    // Added to the map before the loop below, so that the link check's actions get the same
    // shortcut context and status tips as the others.
    for (QAction *action : links->actions())
        actions.insert(action->objectName(), action);
    for (QAction *action : std::as_const(actions)) {
        // The tree has the focus most of the time; the search field keeps its own keys.
        action->setShortcutContext(Qt::WindowShortcut);
        // QAction::toolTip() falls back to the action's text when no tooltip was set, so actions
        // without one show their name in the status bar.
        if (!action->toolTip().isEmpty())
            action->setStatusTip(action->toolTip());
    }
}

// Order matters here: the tree gets its model before the header is set up and the selection is
// connected, and the signals that fill the panel are connected last, when the fields exist.
void OvEditorWindowPrivate::buildWidgets()
{
    // An unknown name yields a null pointer instead of an error, so each name used below must
    // match one given in buildActions() or by the stack's two actions.
    const auto act = [this](const char *name) { return actions.value(QLatin1String(name)); };

    QMenu *file = q->menuBar()->addMenu(OvEditorWindow::tr("&File", "@title:menu"));
    file->addAction(act("open_in_browser"));
    file->addSeparator();
    file->addAction(act("save_again"));
    file->addSeparator();
    file->addActions({act("import"), act("export_html"), act("export_chromium")});
    file->addSeparator();
    QAction *quit = file->addAction(QIcon::fromTheme(QStringLiteral("application-exit")),
                                    OvEditorWindow::tr("&Quit", "@action:inmenu"));
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, q, &QWidget::close);

    QMenu *edit = q->menuBar()->addMenu(OvEditorWindow::tr("&Edit", "@title:menu"));
    edit->addActions({act("undo"), act("redo")});
    edit->addSeparator();
    edit->addActions({act("cut"), act("copy"), act("paste"), act("delete")});
    edit->addSeparator();
    edit->addAction(act("rename"));
    edit->addSeparator();
    edit->addAction(act("find"));

    QMenu *insert = q->menuBar()->addMenu(OvEditorWindow::tr("&Insert", "@title:menu"));
    insert->addActions({act("new_bookmark"), act("new_folder"), act("new_separator")});

    QMenu *organize = q->menuBar()->addMenu(OvEditorWindow::tr("&Organize", "@title:menu"));
    organize->addActions({act("move_up"), act("move_down"), act("move_into_folder_above")});
    organize->addSeparator();
    organize->addActions({act("sort_by_name"), act("set_as_toolbar")});
    organize->addSeparator();
    organize->addAction(act("find_duplicates"));
    organize->addSeparator();
    organize->addActions(links->actions());

    // The header's choice of columns, also for the keyboard.
    QMenu *view = q->menuBar()->addMenu(OvEditorWindow::tr("&View", "@title:menu"));
    columnsMenu = view->addMenu(OvEditorWindow::tr("&Columns", "@title:menu"));
    columnsMenu->setObjectName(QStringLiteral("columnsMenu"));

    QToolBar *bar = q->addToolBar(OvEditorWindow::tr("Main Toolbar", "@title:window"));
    bar->setObjectName(QStringLiteral("mainToolBar"));
    bar->setMovable(false);
    bar->addActions({act("new_bookmark"), act("new_folder"), act("delete")});
    bar->addSeparator();
    bar->addActions({act("undo"), act("redo")});
    bar->addSeparator();
    bar->addActions({act("find_duplicates")});
    search = new QLineEdit(bar);
    search->setObjectName(QStringLiteral("search"));
    search->setPlaceholderText(
        OvEditorWindow::tr("Search names, locations, comments, tags and keywords", "@info:placeholder"));
    search->setClearButtonEnabled(true);
    search->setAccessibleName(OvEditorWindow::tr("Search bookmarks", "@info accessible name"));
    search->setMaximumWidth(320);
    bar->addSeparator();
    bar->addWidget(search);
    QObject::connect(search, &QLineEdit::textChanged, q, [this](const QString &text) { slotFilterChanged(text); });
    // Escape in the search field ends the search and goes back to the tree.
    auto *endSearch = new QAction(search);
    // Limited to the search field itself, so Escape keeps its usual meaning elsewhere, such as
    // ending an edit in the tree.
    endSearch->setShortcut(QKeySequence(Qt::Key_Escape));
    endSearch->setShortcutContext(Qt::WidgetShortcut);
    search->addAction(endSearch);
    QObject::connect(endSearch, &QAction::triggered, q, [this] {
        // Clearing goes through textChanged to slotFilterChanged(), which brings back the folders
        // and the selection from before the search.
        search->clear();
        tree->setFocus(Qt::ShortcutFocusReason);
    });

    tree = new OvEditorTreeView(q);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setAccessibleName(OvEditorWindow::tr("Bookmarks", "@info accessible name"));
    tree->context = &context;
    tree->stack = undoStack;
    // Sorting by a header click changes the view only, never the file; with
    // no sort column the document's order shows.
    sorted = new QSortFilterProxyModel(q);
    sorted->setObjectName(QStringLiteral("sortedModel"));
    sorted->setSourceModel(model);
    // Sorts by the values one edits, the same role that the panel shows and compares.
    sorted->setSortRole(Qt::EditRole);
    sorted->setSortCaseSensitivity(Qt::CaseInsensitive);
    sorted->setSortLocaleAware(true);
    // The tree needs both models: the proxy for the shown rows, and the editor's own for document
    // places and undo steps.
    tree->editorModel = model;
    tree->proxy = sorted;
    tree->setModel(sorted);
    // setSortingEnabled(true) sorts at once by the column the header indicates. The indicator is
    // therefore set to no column first; with the calls in the other order, the tree would start
    // out sorted. Being clearable lets a further click on the header return to the document's
    // order.
    tree->header()->setSortIndicatorClearable(true);
    tree->header()->setSortIndicator(-1, Qt::AscendingOrder);
    tree->setSortingEnabled(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Double click is left out of the edit triggers because it activates the entry, which
    // slotActivated() uses to open a bookmark.
    tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    tree->setDragDropMode(QAbstractItemView::DragDrop);
    // A plain drag inside the tree thus moves entries; dropEvent() looks at this action to tell a
    // move from a copy.
    tree->setDefaultDropAction(Qt::MoveAction);
    tree->setDragEnabled(true);
    tree->setAcceptDrops(true);
    tree->setDropIndicatorShown(true);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(tree, &QAbstractItemView::activated, q,
                     [this](const QModelIndex &index) { slotActivated(index); });
    tree->addActions({act("open_in_browser"), act("rename"), act("delete"), act("cut"), act("copy"), act("paste")});
    tree->header()->resizeSection(OvBookmarkModel::NameColumn, 260);
    tree->header()->resizeSection(OvBookmarkModel::LocationColumn, 280);
    // The header's menu chooses the columns; the choice is kept for the next start.
    tree->header()->setContextMenuPolicy(Qt::ActionsContextMenu);
    const QStringList hidden = editorSettings().value(kHiddenColumnsKey).toStringList();
    // Starts after the name column, which gets no toggle and so cannot be hidden: a tree without
    // it would show neither the branches nor the names.
    for (int column = OvBookmarkModel::LocationColumn; column < OvBookmarkModel::ColumnCount; ++column) {
        auto *toggle = new QAction(model->headerData(column, Qt::Horizontal).toString(), tree->header());
        toggle->setObjectName(QLatin1String("column_") + QString::number(column));
        toggle->setCheckable(true);
        // Set before the signal is connected, so restoring the stored choice does not run
        // slotShowColumn(), which would write the settings again for each column.
        toggle->setChecked(!hidden.contains(QString::number(column)));
        tree->header()->setSectionHidden(column, !toggle->isChecked());
        QObject::connect(toggle, &QAction::toggled, q, [this, column](bool shown) { slotShowColumn(column, shown); });
        // One action sits in both the header's context menu and the Columns menu, so their check
        // marks cannot disagree.
        tree->header()->addAction(toggle);
        columnsMenu->addAction(toggle);
    }

    auto *panel = new QWidget(q);
    panel->setObjectName(QStringLiteral("panel"));
    auto *form = new QFormLayout(panel);
    nameEdit = new QLineEdit(panel);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    locationEdit = new QLineEdit(panel);
    locationEdit->setObjectName(QStringLiteral("locationEdit"));
    commentEdit = new QLineEdit(panel);
    commentEdit->setObjectName(QStringLiteral("commentEdit"));
    tagsEdit = new QLineEdit(panel);
    tagsEdit->setObjectName(QStringLiteral("tagsEdit"));
    tagsEdit->setPlaceholderText(OvEditorWindow::tr("Separated by commas", "@info:placeholder"));
    keywordEdit = new QLineEdit(panel);
    keywordEdit->setObjectName(QStringLiteral("keywordEdit"));
    keywordEdit->setPlaceholderText(
        OvEditorWindow::tr("Typed in a browser's address line, opens this bookmark", "@info:placeholder"));
    // Must follow the order of panelEdits(), since labels and fields are paired by index.
    const QStringList labels{
        OvEditorWindow::tr("&Name:", "@label:textbox"), OvEditorWindow::tr("&Location:", "@label:textbox"),
        OvEditorWindow::tr("&Comment:", "@label:textbox"), OvEditorWindow::tr("T&ags:", "@label:textbox"),
        OvEditorWindow::tr("&Keyword:", "@label:textbox")};
    const QList<QLineEdit *> edits = panelEdits();
    for (int row = 0; row < edits.size(); ++row) {
        // addRow() with a text makes the field the label's buddy, so the letter marked with "&"
        // moves the focus to it.
        form->addRow(labels.at(row), edits.at(row));
        // The label's text, as a screen reader says it.
        edits.at(row)->setAccessibleName(
            QString(labels.at(row)).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    }
    panel->setAccessibleName(OvEditorWindow::tr("Selected entry", "@info accessible name"));
    for (int column = 0; column < edits.size(); ++column) {
        // The index in the list doubles as the model's column number, which slotPanelEdited() uses
        // to find the cell.
        QObject::connect(edits.at(column), &QLineEdit::editingFinished, q, [this, column] { slotPanelEdited(column); });
    }

    auto *splitter = new QSplitter(Qt::Vertical, q);
    splitter->addWidget(tree);
    splitter->addWidget(panel);
    // Additional height goes to the tree; the panel's single-line fields gain nothing from it.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    q->setCentralWidget(splitter);

    duplicatesDock = new QDockWidget(OvEditorWindow::tr("Duplicates", "@title:window"), q);
    duplicatesDock->setObjectName(QStringLiteral("duplicates"));
    auto *duplicatesPanel = new QWidget(duplicatesDock);
    auto *duplicatesLayout = new QVBoxLayout(duplicatesPanel);
    auto *duplicatesBar = new QHBoxLayout;
    duplicatesLoose
        = new QCheckBox(OvEditorWindow::tr("Count http and https, and a trailing slash, as the same", "@option:check"),
                        duplicatesPanel);
    duplicatesLoose->setObjectName(QStringLiteral("duplicatesLoose"));
    removeDuplicates
        = new QPushButton(OvEditorWindow::tr("&Remove Duplicates, Keep First", "@action:button"), duplicatesPanel);
    removeDuplicates->setObjectName(QStringLiteral("removeDuplicates"));
    removeDuplicates->setToolTip(OvEditorWindow::tr(
        "Delete all but the first bookmark of each location listed, in one step that can be undone", "@info:tooltip"));
    duplicatesBar->addWidget(duplicatesLoose);
    duplicatesBar->addStretch();
    duplicatesBar->addWidget(removeDuplicates);
    duplicatesList = new QTreeWidget(duplicatesPanel);
    duplicatesList->setObjectName(QStringLiteral("duplicatesList"));
    duplicatesList->setAccessibleName(OvEditorWindow::tr("Duplicates", "@title:window"));
    duplicatesList->setHeaderLabels(
        {OvEditorWindow::tr("Location", "@title:column"), OvEditorWindow::tr("Folder", "@title:column")});
    duplicatesLayout->addLayout(duplicatesBar);
    duplicatesLayout->addWidget(duplicatesList);
    duplicatesDock->setWidget(duplicatesPanel);
    // Strict and loose comparison give different groups, so a change of the option runs the search
    // again.
    QObject::connect(duplicatesLoose, &QCheckBox::toggled, q, [this] { slotFindDuplicates(); });
    QObject::connect(removeDuplicates, &QPushButton::clicked, q, [this] { slotRemoveDuplicates(); });
    q->addDockWidget(Qt::BottomDockWidgetArea, duplicatesDock);
    duplicatesDock->hide();
    QObject::connect(duplicatesList, &QTreeWidget::itemActivated, q, [this](QTreeWidgetItem *item) {
        const QString address = item->data(0, Qt::UserRole).toString();
        // Only the bookmarks below a location can be jumped to; the top items stand for a whole
        // group and have no address. The search is cleared first because a filtered tree may not
        // contain the entry.
        if (item->parent() && !address.isNull()) {
            search->clear();
            q->selectAddress(address);
        }
    });

    // The save state stays in view until a save succeeds again.
    saveStateLabel = new QLabel(q);
    saveStateLabel->setObjectName(QStringLiteral("saveState"));
    saveStateLabel->setTextFormat(Qt::PlainText);
    saveStateLabel->setText(OvEditorWindow::tr("Not saved", "@info:status"));
    QFont bold = saveStateLabel->font();
    bold.setBold(true);
    saveStateLabel->setFont(bold);
    saveStateLabel->hide();
    keptCopyLabel = new QLabel(q);
    keptCopyLabel->setObjectName(QStringLiteral("keptCopy"));
    keptCopyLabel->setTextFormat(Qt::PlainText);
    keptCopyLabel->hide();
    q->statusBar()->addPermanentWidget(keptCopyLabel);
    q->statusBar()->addPermanentWidget(saveStateLabel);

    // Connected after setModel(), which gives the view a new selection model; connections made to
    // an earlier one would be lost.
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, q, [this] { slotUpdatePanel(); });
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, q, [this] { slotUpdatePanel(); });
    // Undo, redo and edits in the tree change values without a change of selection, so the panel
    // has to listen to the model as well.
    QObject::connect(model, &QAbstractItemModel::dataChanged, q, [this] { slotUpdatePanel(); });
    // Expanded folders and selection live in the view and are lost in a reset; they are saved just
    // before it, while the old indexes still work. A reset caused by the filter is left out,
    // because slotFilterChanged() does its own saving.
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, q, [this] {
        if (!filtering)
            saveViewState();
    });
}

QList<QLineEdit *> OvEditorWindowPrivate::panelEdits() const
{
    // In the order of the model's columns.
    return {nameEdit, locationEdit, commentEdit, tagsEdit, keywordEdit};
}

// The entry that single-entry actions and the panel work on, in column 0. The view's current index
// may remain on a row that is no longer selected, for instance after Ctrl+click; then the first
// selected row is taken, or an invalid index when there is none.
QModelIndex OvEditorWindowPrivate::currentIndex() const
{
    const QModelIndex current = tree->currentIndex();
    if (current.isValid() && tree->selectionModel()->isRowSelected(current.row(), current.parent()))
        return current.siblingAtColumn(0);
    const QModelIndexList rows = tree->selectionModel()->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

// New and pasted entries go right after the current one, in the same folder: after position 3
// comes 4. That holds for a selected folder too; the entries go after it, not into it. Without a
// selection they go to the end of the top level, which the loop finds by counting.
void OvEditorWindowPrivate::insertionPlace(QString *folder, int *position) const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        *folder = QString();
        *position = 0;
        for (OvBookmark entry = manager->root().first(); !entry.isNull(); entry = manager->root().next(entry))
            ++*position;
        return;
    }
    const QString address = current.data(OvBookmarkModel::AddressRole).toString();
    *folder = OvBookmark::parentAddress(address);
    *position = OvBookmark::positionInParent(address) + 1;
}

// New entries and pasted ones meet here, and so does the check for a collection that cannot be
// changed; those callers rely on it and do not all test it themselves. An empty list makes no
// step.
void OvEditorWindowPrivate::insertEntries(const QString &text, const QList<QDomElement> &entries)
{
    if (entries.isEmpty() || readOnly)
        return;
    QString folder;
    int position = 0;
    insertionPlace(&folder, &position);
    undoStack->push(new OvInsertCommand(&context, text, folder, position, entries));
}

// Import, export and the link check share this: the selected folder itself, else the one around
// the selected entry. No selection gives an empty address, which the callers here take as the
// whole collection.
QString OvEditorWindowPrivate::selectedFolder() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QString();
    const QString address = current.data(OvBookmarkModel::AddressRole).toString();
    return current.data(OvBookmarkModel::KindRole).toInt() == OvBookmarkModel::FolderKind
        ? address
        : OvBookmark::parentAddress(address);
}

// Reads a browser's file, lets the manager fit the entries into the document, then takes them out
// and puts them back through one undo step. A failure shows a message and leaves the undo stack as
// it was.
void OvEditorWindowPrivate::slotImport()
{
    if (readOnly)
        return;
    const QString folderAddress = selectedFolder();
    const QString title = OvEditorWindow::tr("Import Bookmarks", "@title:window");
    // The format is read from the contents; the filter only helps to find the file.
    const QString file = QFileDialog::getOpenFileName(
        q, title, QDir::homePath(),
        OvEditorWindow::tr("Browser bookmark files (*.html *.htm *.json *.jsonlz4 Bookmarks);;All files (*)",
                           "@item:inlistbox file dialog filters"));
    if (file.isEmpty())
        return;

    OvBookmarkImporter importer;
    // Set before reading, so the importer has the collection's document by the time it creates the
    // entries.
    importer.setTargetDocument(manager->internalDocument());
    const auto fail = [&](const QString &reason) {
        QMessageBox::warning(q, title,
                             OvEditorWindow::tr("%1 could not be imported: %2", "@info file, reason")
                                 .arg(QDir::toNativeSeparators(file), reason));
    };
    if (!importer.readFile(file)) {
        fail(importer.errorString());
        return;
    }
    OvBookmarkGroup folder
        = folderAddress.isEmpty() ? manager->root() : manager->findByAddress(folderAddress).toGroup();
    // Counted before insertTree() adds anything. With 4 entries in the folder the result is 4, the
    // place just past the last, where the undo step inserts the imported ones.
    int position = 0;
    for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry))
        ++position;
    const int bookmarks = importer.bookmarkCount();
    // The manager checks how deep the result would nest and gives the entries
    // their ids; they then leave the document again and come back through the
    // undo step, which saves them once and can take them out again.
    QString error;
    const QList<OvBookmark> added
        = manager->insertTree(folder, importer.takeTree(), &error, OvBookmarkManager::InsertMode::InsertOnly);
    if (added.isEmpty()) {
        fail(error);
        return;
    }
    QList<QDomElement> entries;
    for (const OvBookmark &entry : added)
        entries.append(entry.internalElement());
    const QString text = bookmarks == 1 ? OvEditorWindow::tr("Import 1 Bookmark", "@action undo step")
                                        : OvEditorWindow::tr("Import %1 Bookmarks", "@action undo step").arg(bookmarks);
    // The step is built while the entries are still in the document. They must be gone again
    // before push(), which runs the step and would otherwise leave them there twice.
    auto *command = new OvInsertCommand(&context, text, folderAddress, position, entries);
    for (const OvBookmark &entry : added)
        folder.deleteBookmark(entry);
    undoStack->push(command);
}

// Writes the selected folder, or everything when nothing is selected, in either format. It reads
// the collection only, so it also works when that cannot be changed.
void OvEditorWindowPrivate::exportAs(OvBookmarkExporter::Format format)
{
    const QString folderAddress = selectedFolder();
    const OvBookmarkGroup folder
        = folderAddress.isEmpty() ? manager->root() : manager->findByAddress(folderAddress).toGroup();
    const bool html = format == OvBookmarkExporter::NetscapeHtml;
    const QString title = html ? OvEditorWindow::tr("Export as HTML", "@title:window")
                               : OvEditorWindow::tr("Export for Chromium", "@title:window");
    const QString file = QFileDialog::getSaveFileName(
        q, title, QDir::home().filePath(html ? QStringLiteral("bookmarks.html") : QStringLiteral("Bookmarks")),
        html ? OvEditorWindow::tr("HTML files (*.html *.htm);;All files (*)", "@item:inlistbox file dialog filters")
             : OvEditorWindow::tr("Chromium bookmarks (Bookmarks *.json);;All files (*)",
                                  "@item:inlistbox file dialog filters"));
    if (file.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(file);
    // Written over the collection itself, the next load would find no XBEL there.
    const QFileInfo target(file);
    // Canonical paths see through symbolic links and "..", so a link to the collection is
    // recognised too. Both files must exist for the comparison, because the canonical path of a
    // missing file is empty and two missing files would count as the same.
    const QFileInfo collection(manager->path());
    if (target.exists() && collection.exists() && target.canonicalFilePath() == collection.canonicalFilePath()) {
        QMessageBox::warning(
            q, title,
            OvEditorWindow::tr("%1 is the file of this collection; export to another file.", "@info file").arg(shown));
        return;
    }
    QString error;
    if (!OvBookmarkExporter::writeFile(folder, file, format, &error)) {
        QMessageBox::warning(q, title,
                             OvEditorWindow::tr("%1 could not be written: %2", "@info file, reason").arg(shown, error));
        return;
    }
    q->statusBar()->showMessage(OvEditorWindow::tr("Exported to %1.", "@info:status file").arg(shown));
}

void OvEditorWindowPrivate::slotExportHtml()
{
    exportAs(OvBookmarkExporter::NetscapeHtml);
}

void OvEditorWindowPrivate::slotExportChromium()
{
    exportAs(OvBookmarkExporter::ChromiumJson);
}

// The entry is first built in a scratch document, under a root of its own, and enters the
// collection only through the undo step. slotRename() then works on the current entry, so it
// depends on the step having made the new one current.
void OvEditorWindowPrivate::slotNewBookmark()
{
    QDomDocument scratch;
    QDomElement root = scratch.createElement(QStringLiteral("xbel"));
    scratch.appendChild(root);
    OvBookmarkGroup group(root);
    group.addBookmark(OvEditorWindow::tr("New Bookmark", "@item default name"), QUrl(), QString());
    insertEntries(OvEditorWindow::tr("Insert Bookmark", "@action undo step"), {group.first().internalElement()});
    slotRename();
}

void OvEditorWindowPrivate::slotNewFolder()
{
    QDomDocument scratch;
    QDomElement root = scratch.createElement(QStringLiteral("xbel"));
    scratch.appendChild(root);
    OvBookmarkGroup(root).createNewFolder(OvEditorWindow::tr("New Folder", "@item default name"));
    insertEntries(OvEditorWindow::tr("Insert Folder", "@action undo step"), {root.firstChildElement()});
    slotRename();
}

// No renaming follows, unlike for a bookmark or folder: a separator has no name to type.
void OvEditorWindowPrivate::slotNewSeparator()
{
    QDomDocument scratch;
    insertEntries(OvEditorWindow::tr("Insert Separator", "@action undo step"),
                  {scratch.createElement(QStringLiteral("separator"))});
}

void OvEditorWindowPrivate::slotDelete()
{
    const QStringList addresses = q->selectedAddresses();
    if (!addresses.isEmpty() && !readOnly)
        undoStack->push(new OvDeleteCommand(&context, addresses));
}

// Opens the editor in the name cell. When currentIndex() had to fall back to a selected row, the
// view's own current index is elsewhere, so it is set before editing starts.
void OvEditorWindowPrivate::slotRename()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && (current.flags() & Qt::ItemIsEditable) && !readOnly) {
        tree->setCurrentIndex(current);
        tree->edit(current);
    }
}

// Moves the whole selection in front of the entry above its first one: first entry at 3, target 2.
// Entries selected in other folders come along into the first one's folder. At position 0 nothing
// happens, and no step is made.
void OvEditorWindowPrivate::slotMoveUp()
{
    const QStringList addresses = OvEditorAddress::topLevelSorted(q->selectedAddresses());
    if (addresses.isEmpty() || readOnly)
        return;
    const QString first = addresses.first();
    const int position = OvBookmark::positionInParent(first);
    if (position == 0)
        return;
    auto *command = new OvMoveCommand(&context, addresses, OvBookmark::parentAddress(first), position - 1);
    if (command->isValid())
        undoStack->push(command);
    else
        delete command;
}

// Takes its folder and place from the last selected entry, where slotMoveUp() takes them from the
// first.
void OvEditorWindowPrivate::slotMoveDown()
{
    const QStringList addresses = OvEditorAddress::topLevelSorted(q->selectedAddresses());
    if (addresses.isEmpty() || readOnly)
        return;
    const QString last = addresses.last();
    const QString folder = OvBookmark::parentAddress(last);
    const int position = OvBookmark::positionInParent(last);
    // Past the entry below the last one; nothing to do when there is none.
    const OvBookmarkGroup group = manager->findByAddress(folder).toGroup();
    int count = 0;
    for (OvBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry))
        ++count;
    // With 8 entries, the last one is at 7; 7 + 1 >= 8 ends the method, since there is no entry to
    // move past.
    if (position + 1 >= count)
        return;
    // The position is counted with the moved entries still in place. For a last entry at 4, the
    // neighbour below is at 5 and the gap after that neighbour is 6, hence + 2; with + 1 the entry
    // would stay where it is.
    auto *command = new OvMoveCommand(&context, addresses, folder, position + 2);
    if (command->isValid())
        undoStack->push(command);
    else
        delete command;
}

// Looks at the sibling directly above the first selected entry and appends the selection to it
// when it is a folder. With no sibling above, or one that is not a folder, nothing happens.
void OvEditorWindowPrivate::slotMoveIntoFolderAbove()
{
    const QStringList addresses = OvEditorAddress::topLevelSorted(q->selectedAddresses());
    if (addresses.isEmpty() || readOnly)
        return;
    const QString above = OvBookmark::previousAddress(addresses.first());
    if (above.isEmpty() || !manager->findByAddress(above).isGroup())
        return;
    const OvBookmarkGroup folder = manager->findByAddress(above).toGroup();
    // The number of entries is also the position after the last one, so the moved entries go to
    // the folder's end.
    int count = 0;
    for (OvBookmark entry = folder.first(); !entry.isNull(); entry = folder.next(entry))
        ++count;
    auto *command = new OvMoveCommand(&context, addresses, above, count);
    if (command->isValid())
        undoStack->push(command);
    else
        delete command;
}

// Allowed on a collection that cannot be changed, as it only reads. With nothing selected the
// clipboard keeps its contents. setMimeData() takes ownership of the data object.
void OvEditorWindowPrivate::slotCopy()
{
    OvBookmark::List list;
    const QStringList addresses = OvEditorAddress::topLevelSorted(q->selectedAddresses());
    for (const QString &address : addresses)
        list.append(manager->findByAddress(address));
    if (list.isEmpty())
        return;
    auto *data = new QMimeData;
    list.populateMimeData(data);
    QGuiApplication::clipboard()->setMimeData(data);
}

void OvEditorWindowPrivate::slotCut()
{
    const QStringList addresses = q->selectedAddresses();
    if (addresses.isEmpty() || readOnly)
        return;
    // Copy before delete: afterwards the addresses would no longer lead to the entries. The text
    // of the step, too, is made while the entry can still be looked up.
    slotCopy();
    const QString text = addresses.size() == 1
        ? OvEditorWindow::tr("Cut “%1”", "@action undo step").arg(entryName(manager->findByAddress(addresses.first())))
        : OvEditorWindow::tr("Cut %1 Bookmarks", "@action undo step").arg(addresses.size());
    undoStack->push(new OvDeleteCommand(&context, addresses, text));
}

// Takes any clipboard contents that can be read as bookmarks, not only what slotCopy() put there.
// An empty result still gets a text, but insertEntries() drops it without making a step.
void OvEditorWindowPrivate::slotPaste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!OvBookmark::List::canDecode(data))
        return;
    QDomDocument scratch;
    const OvBookmark::List pasted = OvBookmark::List::fromMimeData(data, scratch);
    QList<QDomElement> entries;
    for (const OvBookmark &entry : pasted) {
        if (!entry.internalElement().isNull())
            entries.append(entry.internalElement());
    }
    const QString text = entries.size() == 1
        ? OvEditorWindow::tr("Paste “%1”", "@action undo step").arg(entryName(OvBookmark(entries.first())))
        : OvEditorWindow::tr("Paste %1 Bookmarks", "@action undo step").arg(entries.size());
    insertEntries(text, entries);
}

// Changes the order in the document, as a step that can be undone, whereas a click on a column
// header changes the view alone. Sorts the selected folder, or the one that holds the selected
// entry; without a selection the folder stays empty, which stands for the top level.
void OvEditorWindowPrivate::slotSort()
{
    const QModelIndex current = currentIndex();
    QString folder;
    if (current.isValid()) {
        const QString address = current.data(OvBookmarkModel::AddressRole).toString();
        folder = current.data(OvBookmarkModel::KindRole).toInt() == OvBookmarkModel::FolderKind
            ? address
            : OvBookmark::parentAddress(address);
    }
    if (!readOnly)
        undoStack->push(new OvSortCommand(&context, folder));
}

void OvEditorWindowPrivate::slotSetToolbar()
{
    const QModelIndex current = currentIndex();
    // A folder that already is the toolbar is left alone, so repeating the action adds no step
    // without effect.
    if (!current.isValid() || readOnly || current.data(OvBookmarkModel::KindRole).toInt() != OvBookmarkModel::FolderKind
        || current.data(OvBookmarkModel::ToolbarRole).toBool())
        return;
    undoStack->push(new OvToolbarCommand(&context, current.data(OvBookmarkModel::AddressRole).toString()));
}

// Walks the document, groups the bookmarks by the key from duplicateKey(), and lists the keys
// found at least twice. It reads the document and not the tree, so an active search does not
// narrow the result.
void OvEditorWindowPrivate::slotFindDuplicates()
{
    struct Found {
        QString name;
        QString folder;
        QString address;
    };
    const bool loose = duplicatesLoose->isChecked();
    QHash<QString, QList<Found>> byLocation;
    // The loose key is altered for comparing, so the first location found for each key is kept as
    // written, for display.
    QHash<QString, QString> shownLocation;
    // A QHash has no useful order; this list remembers the order in which the locations first
    // appear, so the result follows the document.
    QStringList order;
    // Depth first through the whole document, folder names as the path.
    struct Level {
        OvBookmarkGroup folder;
        OvBookmark next;
        QString path;
        QString address;
        int position;
    };
    // One level for each folder being walked, starting with the top one, whose address and path
    // are empty. Using a list instead of recursion keeps deep nesting off the call stack.
    QList<Level> stack{{manager->root(), manager->root().first(), QString(), QString(), 0}};
    while (!stack.isEmpty()) {
        Level &level = stack.last();
        if (level.next.isNull()) {
            stack.removeLast();
            continue;
        }
        const OvBookmark entry = level.next;
        const QString address = OvEditorAddress::child(level.address, level.position);
        // The level is advanced before a subfolder is added: append() may move the list's storage,
        // after which the reference "level" must not be used. Path and address are local copies
        // for the same reason.
        level.next = level.folder.next(entry);
        ++level.position;
        if (entry.isGroup()) {
            const QString path
                = level.path.isEmpty() ? entry.fullText() : level.path + QStringLiteral(" › ") + entry.fullText();
            stack.append({entry.toGroup(), entry.toGroup().first(), path, address, 0});
        } else if (!entry.isSeparator()) {
            const QUrl url = entry.url();
            if (url.isEmpty())
                continue;
            const QString location = duplicateKey(url, loose);
            if (!byLocation.contains(location)) {
                order.append(location);
                shownLocation.insert(location, url.toString());
            }
            byLocation[location].append({entry.fullText(), level.path, address});
        }
    }

    duplicatesList->clear();
    int groups = 0;
    for (const QString &location : std::as_const(order)) {
        const QList<Found> &found = byLocation.value(location);
        // One bookmark alone is no duplicate; locations without a second one are skipped here.
        if (found.size() < 2)
            continue;
        ++groups;
        auto *top = new QTreeWidgetItem(
            duplicatesList,
            {shownLocation.value(location), OvEditorWindow::tr("%1 bookmarks", "@item count").arg(found.size())});
        for (const Found &entry : found) {
            auto *item = new QTreeWidgetItem(
                top, {entry.name, entry.folder.isEmpty() ? OvEditorWindow::tr("Top level", "@item") : entry.folder});
            // The address is kept in the item's data, where activating the item and
            // slotRemoveDuplicates() read it.
            item->setData(0, Qt::UserRole, entry.address);
        }
        top->setExpanded(true);
    }
    // The size is set only when the dock appears, so a height the user has chosen survives the
    // next search. A quarter of the window, but at least 160 pixels: a height of 600 gives 160,
    // one of 1000 gives 250.
    if (!duplicatesDock->isVisible()) {
        duplicatesDock->show();
        // A list of a few groups, below the tree that stays the main thing.
        q->resizeDocks({duplicatesDock}, {std::max(q->height() / 4, 160)}, Qt::Vertical);
    }
    removeDuplicates->setEnabled(groups > 0 && !readOnly);
    // The location is what tells the groups apart: room for it first.
    duplicatesList->resizeColumnToContents(0);
    // The column may take two thirds of the list, or 200 pixels if that is more. In a list 900
    // wide, content of 450 stays 450, while 800 is cut to 600 and leaves room for the folder.
    duplicatesList->header()->resizeSection(
        0, std::min(duplicatesList->header()->sectionSize(0), std::max(duplicatesList->width() * 2 / 3, 200)));
    q->statusBar()->showMessage(
        groups == 0 ? OvEditorWindow::tr("No duplicates found.", "@info:status")
                    : OvEditorWindow::tr("%1 locations are bookmarked more than once.", "@info:status").arg(groups));
}

void OvEditorWindowPrivate::slotRemoveDuplicates()
{
    if (readOnly)
        return;
    QStringList addresses;
    for (int group = 0; group < duplicatesList->topLevelItemCount(); ++group) {
        const QTreeWidgetItem *top = duplicatesList->topLevelItem(group);
        // Starts at 1, which keeps child 0 of each location. The search appends in document order,
        // so the one kept is the first in the document. Three bookmarks of one location give two
        // addresses to delete.
        for (int i = 1; i < top->childCount(); ++i)
            addresses.append(top->child(i)->data(0, Qt::UserRole).toString());
    }
    if (addresses.isEmpty())
        return;
    // Collected location by location, the addresses jump back and forth through the document; the
    // other deletions in the editor pass theirs in document order, and so does this one.
    std::sort(addresses.begin(), addresses.end(), OvEditorAddress::lessInDocument);
    undoStack->push(new OvDeleteCommand(
        &context, addresses, OvEditorWindow::tr("Remove %1 Duplicates", "@action undo step").arg(addresses.size())));
    // The deletion shifts the positions of later entries, so the addresses in the list are out of
    // date and it is built anew.
    slotFindDuplicates();
}

// Collects all locations first and opens them afterwards, so that the question about a large
// number comes before the first one opens. Folders contribute the locations they hold, separators
// nothing.
void OvEditorWindowPrivate::slotOpenInBrowser()
{
    if (!browserMode)
        return;
    const QStringList addresses = OvEditorAddress::topLevelSorted(q->selectedAddresses());
    QList<QUrl> toOpen;
    int skipped = 0;
    for (const QString &address : addresses) {
        const OvBookmark entry = manager->findByAddress(address);
        if (entry.isSeparator())
            continue;
        const QList<QUrl> urls = entry.isGroup() ? entry.toGroup().groupUrlList() : QList<QUrl>{entry.url()};
        for (const QUrl &url : urls) {
            if (canOpenOutsideBrowser(url))
                toOpen.append(url);
            else
                ++skipped;
        }
    }
    // 15 locations open directly, 16 ask first. Cancel is the default button, so Enter pressed by
    // habit does not open them all.
    if (toOpen.size() > kOpenWithoutAsking) {
        QMessageBox box(QMessageBox::Question, q->windowTitle(),
                        OvEditorWindow::tr("Open %1 bookmarks at once?", "@info").arg(toOpen.size()),
                        QMessageBox::Yes | QMessageBox::Cancel, q);
        box.button(QMessageBox::Yes)->setText(OvEditorWindow::tr("&Open All", "@action:button"));
        box.setDefaultButton(QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    for (const QUrl &url : std::as_const(toOpen))
        QDesktopServices::openUrl(url);
    if (skipped > 0)
        q->statusBar()->showMessage(
            OvEditorWindow::tr("%1 locations were not opened: they work only inside a browser.", "@info:status")
                .arg(skipped));
}

// Connected to the view's activated() signal. Outside browser mode the activation is ignored here,
// as it is for folders and separators.
void OvEditorWindowPrivate::slotActivated(const QModelIndex &index)
{
    // Enter or a double click opens a bookmark; on a folder the view opens or closes it.
    if (!browserMode || index.data(OvBookmarkModel::KindRole).toInt() != OvBookmarkModel::BookmarkKind)
        return;
    const QUrl url = index.data(OvBookmarkModel::BookmarkRole).value<OvBookmark>().url();
    if (canOpenOutsideBrowser(url))
        QDesktopServices::openUrl(url);
    else
        q->statusBar()->showMessage(
            OvEditorWindow::tr("%1 locations were not opened: they work only inside a browser.", "@info:status")
                .arg(1));
}

void OvEditorWindowPrivate::slotFind()
{
    search->setFocus(Qt::ShortcutFocusReason);
    search->selectAll();
}

// Saves the view when a search begins and restores it when the field is empty again; changes of
// the text in between leave the saved state alone.
void OvEditorWindowPrivate::slotFilterChanged(const QString &text)
{
    const bool wasFiltering = !model->filterText().isEmpty();
    if (!wasFiltering && !text.isEmpty()) {
        saveViewState();
        // Kept in separate copies, because a reload from outside during the search resets the
        // model and overwrites the saved state with that of the filtered tree.
        filterExpanded = savedExpanded;
        filterSelection = savedSelection;
    }
    // Tells the handler of modelAboutToBeReset that the reset comes from the filter and that the
    // view's state must not be saved now.
    filtering = true;
    model->setFilterText(text);
    filtering = false;
    if (!text.isEmpty()) {
        // Matches may lie deep in closed folders; expanding all brings them into view.
        tree->expandAll();
    } else if (wasFiltering) {
        savedExpanded = filterExpanded;
        savedSelection = filterSelection;
        restoreViewState();
    }
}

// Sets all actions from the present state instead of tracking changes, so it may be called at any
// time after buildWidgets(). It runs whenever the selection, the save state or the browser mode
// changes.
void OvEditorWindowPrivate::slotUpdateActions()
{
    const bool any = tree->selectionModel()->hasSelection();
    const QModelIndex current = currentIndex();
    const bool folder
        = current.isValid() && current.data(OvBookmarkModel::KindRole).toInt() == OvBookmarkModel::FolderKind;
    // Dereferences the looked-up action directly: a name that is not in the map would crash here.
    const auto enable = [this](const char *name, bool on) { actions.value(QLatin1String(name))->setEnabled(on); };
    const bool editable = !readOnly;
    enable("delete", any && editable);
    enable("cut", any && editable);
    enable("copy", any);
    enable("paste", editable);
    enable("import", editable);
    enable("rename", current.isValid() && editable);
    enable("move_up", any && editable);
    enable("move_down", any && editable);
    enable("move_into_folder_above", any && editable);
    enable("new_bookmark", editable);
    enable("new_folder", editable);
    enable("new_separator", editable);
    enable("sort_by_name", editable);
    enable("set_as_toolbar", folder && editable);
    enable("save_again", saveFailed && editable);
    actions.value(QStringLiteral("open_in_browser"))->setVisible(browserMode);
    enable("open_in_browser", any && browserMode);
}

// Fills the fields from the current entry and enables those that can be edited for it. Without a
// current entry the cells are invalid, their text is empty, and the fields are cleared and
// disabled.
void OvEditorWindowPrivate::slotUpdatePanel()
{
    const QModelIndex current = currentIndex();
    const QList<QLineEdit *> edits = panelEdits();
    for (int column = 0; column < edits.size(); ++column) {
        QLineEdit *edit = edits.at(column);
        const QModelIndex cell = current.siblingAtColumn(column);
        // Not while the user types there.
        if (!edit->hasFocus() || !current.isValid())
            edit->setText(cell.data(Qt::EditRole).toString());
        edit->setEnabled(current.isValid() && (cell.flags() & Qt::ItemIsEditable) && !readOnly);
    }
    slotUpdateActions();
}

void OvEditorWindowPrivate::slotPanelEdited(int column)
{
    const QList<QLineEdit *> edits = panelEdits();
    const QModelIndex cell = currentIndex().siblingAtColumn(column);
    if (cell.isValid() && edits.at(column)->text() != cell.data(Qt::EditRole).toString())
        sorted->setData(cell, edits.at(column)->text());
}

// Tells an edit from a reload by the root element: QDomNode's comparison asks whether both are the
// same node, not whether their contents match. An edit changes things below the same root; after a
// reload there is a new one.
void OvEditorWindowPrivate::slotManagerChanged()
{
    const QDomElement root = manager->root().internalElement();
    if (root == shownRoot) {
        // An edit, which the manager has just tried to save.
        checkSave();
        return;
    }
    // Loaded again after a change from outside. The steps to undo name their
    // entries by id, so they still apply to what the other program left; a
    // step whose entries it removed is skipped when it comes.
    shownRoot = root;
    // The file as just loaded becomes the new reference for checkSave(). With the old stamp, the
    // reload itself would look like a successful save at the next edit.
    fileStamp = stampOf(manager->path());
    setSaveFailed(false);
    noticeKeptCopies();
    // The loaded document may contain entries without an id, such as those another program added;
    // later undo steps need one for each.
    manager->assignIds();
    // Here rather than on the model's reset: that is still being announced.
    restoreViewState();
    q->statusBar()->showMessage(
        OvEditorWindow::tr("The bookmarks were changed outside the editor and loaded again.", "@info:status"));
}

void OvEditorWindowPrivate::slotSaveError(const QString &message)
{
    // The manager reports only the first failure of a process; checkSave()
    // notices every one.
    saveError = message;
    q->statusBar()->showMessage(message);
}

void OvEditorWindowPrivate::slotSaveAgain()
{
    if (readOnly)
        return;
    const bool saved = manager->save();
    // The stamp is taken after the attempt, whatever its result, so that checkSave() compares the
    // next edit with the file as it is now.
    fileStamp = stampOf(manager->path());
    setSaveFailed(!saved);
    noticeKeptCopies();
    q->statusBar()->showMessage(saved ? OvEditorWindow::tr("Saved.", "@info:status")
                                      : OvEditorWindow::tr("The bookmarks could not be saved to %1.", "@info:status")
                                            .arg(QDir::toNativeSeparators(manager->path())));
}

// Judges by the file whether the save after an edit worked: a different stamp means a new file was
// put there. An empty stamp, with no regular file at the path, counts as a failure even though it
// differs from the one before.
void OvEditorWindowPrivate::checkSave()
{
    const QByteArray now = stampOf(manager->path());
    const bool saved = !now.isEmpty() && now != fileStamp;
    fileStamp = now;
    // Only the change from saved to not saved gives a message; while the failure lasts, the label
    // in the status bar stands for it. The test uses the old value, so it has to come before
    // setSaveFailed().
    if (!saved && !saveFailed) {
        q->statusBar()->showMessage(saveError.isEmpty()
                                        ? OvEditorWindow::tr("The bookmarks could not be saved to %1.", "@info:status")
                                              .arg(QDir::toNativeSeparators(manager->path()))
                                        : saveError);
    }
    setSaveFailed(!saved);
    noticeKeptCopies();
}

// The one place that keeps the flag, the label, the window's modified mark and "Try Saving Again"
// in step; setting the flag directly would leave the others behind.
void OvEditorWindowPrivate::setSaveFailed(bool failed)
{
    saveFailed = failed;
    const QString file = QDir::toNativeSeparators(manager->path());
    QString tip = OvEditorWindow::tr("The last change could not be saved to %1. It stays here while the editor is "
                                     "open; the next change, or File › Try Saving Again, saves it.",
                                     "@info:tooltip")
                      .arg(file);
    if (!saveError.isEmpty())
        tip += QLatin1Char('\n') + saveError;
    saveStateLabel->setToolTip(tip);
    saveStateLabel->setVisible(failed);
    q->setWindowModified(failed);
    slotUpdateActions();
}

// Returns the full paths of the files next to the collection that are named after it: for
// "marks.xbel", those matching "marks.xbel.outside-*", sorted by name.
QStringList OvEditorWindowPrivate::keptCopies() const
{
    const QFileInfo file(manager->path());
    QStringList names
        = QDir(file.absolutePath()).entryList({file.fileName() + QLatin1String(".outside-*")}, QDir::Files, QDir::Name);
    for (QString &name : names)
        name = file.absoluteDir().filePath(name);
    return names;
}

// Compares the copies on disk with those seen at the last call and reports what is new. Of several
// new ones only the last by name is shown. The constructor fills the known list first, so copies
// from earlier sessions are not announced.
void OvEditorWindowPrivate::noticeKeptCopies()
{
    const QStringList copies = keptCopies();
    QString added;
    for (const QString &copy : copies) {
        if (!knownCopies.contains(copy))
            added = copy;
    }
    knownCopies = copies;
    if (added.isEmpty())
        return;
    const QString text = OvEditorWindow::tr("Another program saved the bookmarks at the same time; the version not "
                                            "shown here was kept as %1.",
                                            "@info:status")
                             .arg(QDir::toNativeSeparators(added));
    keptCopyLabel->setText(
        OvEditorWindow::tr("Other version kept as %1", "@info:status").arg(QFileInfo(added).fileName()));
    keptCopyLabel->setToolTip(text);
    keptCopyLabel->show();
    q->statusBar()->showMessage(text);
}

// Replaces the selection with the given entries, opens the folders around them and scrolls to the
// first. Addresses without a row, because the entry is gone or filtered out, are skipped; if none
// is left, the selection ends up empty.
void OvEditorWindowPrivate::select(const QStringList &addresses)
{
    QItemSelectionModel *selection = tree->selectionModel();
    selection->clearSelection();
    bool first = true;
    for (const QString &address : addresses) {
        const QModelIndex index = viewIndex(address);
        if (!index.isValid())
            continue;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree->expand(parent);
        if (first) {
            // NoUpdate moves the current index without touching the selection, which is built up
            // row by row below.
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            tree->scrollTo(index);
            first = false;
        }
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Called directly because the signals cannot be relied on here: a model reset clears the
    // selection without announcing it, and selecting nothing afterwards is no change either. The
    // panel would keep showing the old entry.
    slotUpdatePanel();
}

// From an address to the row shown in the sorted tree. The result is invalid when the model has no
// such entry, so callers have to test it.
QModelIndex OvEditorWindowPrivate::viewIndex(const QString &address) const
{
    return sorted->mapFromSource(model->indexForAddress(address));
}

void OvEditorWindowPrivate::slotShowColumn(int column, bool shown)
{
    tree->header()->setSectionHidden(column, !shown);
    // The whole list is written each time, read from the header itself, so the setting matches
    // what is shown.
    QStringList hidden;
    for (int c = 0; c < OvBookmarkModel::ColumnCount; ++c) {
        if (tree->header()->isSectionHidden(c))
            hidden.append(QString::number(c));
    }
    editorSettings().setValue(kHiddenColumnsKey, hidden);
    if (shown)
        fitColumns();
}

void OvEditorWindowPrivate::fitColumns()
{
    QHeaderView *header = tree->header();
    // Before the window is laid out the viewport may be very narrow; the lower limit of 400 keeps
    // the shares usable.
    const int available = std::max(tree->viewport()->width(), 400);
    for (int column = 0; column < OvBookmarkModel::ColumnCount; ++column) {
        if (header->isSectionHidden(column))
            continue;
        // What the rows in view need, within a share of the width: a long
        // title is cut, but an empty column does not take the space.
        const int share = column == OvBookmarkModel::NameColumn ? available / 2
            : column == OvBookmarkModel::LocationColumn         ? available * 2 / 5
                                                                : available / 4;
        const int least = header->sectionSizeHint(column);
        const int wanted = std::max(tree->contentWidth(column), least);
        // The content's width, limited by the share, but never below what the header text needs.
        // With 1000 pixels available the name gets at most 500, the location 400 and each other
        // column 250; an empty column shrinks to its header.
        header->resizeSection(column, std::min(wanted, std::max(share, least)));
    }
}

// Scrolls twice: the folder to the top, then the entry only as far as needed. If the entry is too
// far down in its folder, the second call wins and the folder scrolls out of view.
void OvEditorWindowPrivate::revealWithFolder(const QString &address)
{
    const QModelIndex index = viewIndex(address);
    if (!index.isValid())
        return;
    // The folder at the top when the entry fits below it, else the entry in view.
    if (index.parent().isValid())
        tree->scrollTo(index.parent(), QAbstractItemView::PositionAtTop);
    tree->scrollTo(index, QAbstractItemView::EnsureVisible);
}

// Descends into expanded folders only, so an open folder inside a closed one is not remembered.
// Addresses are stored instead of indexes, which would not survive a reset.
void OvEditorWindowPrivate::collectExpanded(const QModelIndex &parent, QStringList *out) const
{
    for (int row = 0; row < sorted->rowCount(parent); ++row) {
        const QModelIndex index = sorted->index(row, 0, parent);
        if (tree->isExpanded(index)) {
            out->append(index.data(OvBookmarkModel::AddressRole).toString());
            collectExpanded(index, out);
        }
    }
}

// Replaces what was saved before; there is only one saved state. slotFilterChanged() copies it
// when it has to last longer.
void OvEditorWindowPrivate::saveViewState()
{
    savedExpanded.clear();
    collectExpanded(QModelIndex(), &savedExpanded);
    savedSelection = q->selectedAddresses();
}

// Entries that no longer exist give an invalid index and are passed over. select() comes last and
// also opens the folders around the selected entries, even if they were closed.
void OvEditorWindowPrivate::restoreViewState()
{
    for (const QString &address : std::as_const(savedExpanded)) {
        const QModelIndex index = viewIndex(address);
        if (index.isValid())
            tree->expand(index);
    }
    select(savedSelection);
}

// The stack comes before the model, which keeps a pointer to it, and both before the actions and
// widgets that use them. The shown root and the file's stamp must be set before the first change
// arrives, since slotManagerChanged() compares with them.
OvEditorWindow::OvEditorWindow(OvBookmarkManager *manager, QWidget *parent)
    : QMainWindow(parent)
    , d(new OvEditorWindowPrivate(this, manager))
{
    d->undoStack = new QUndoStack(this);
    d->model = new OvEditorModel(manager, &d->context, d->undoStack, this);
    d->shownRoot = manager->root().internalElement();
    d->buildActions();
    d->buildWidgets();
    connect(manager, &OvBookmarkManager::changed, this, [this] { d->slotManagerChanged(); });
    connect(manager, &OvBookmarkManager::error, this, [this](const QString &message) { d->slotSaveError(message); });
    d->fileStamp = stampOf(manager->path());
    d->knownCopies = d->keptCopies();
    setCaption(QString());
    resize(900, 600);
    d->slotUpdatePanel();
    // Once the rows are laid out.
    QTimer::singleShot(0, this, [this] { d->fitColumns(); });
}

OvEditorWindow::~OvEditorWindow()
{
    // An editor still open hands in its text while the widgets go.
    d->model->disconnect(this);
    // Child widgets are deleted by the base class's destructors, after this body. Signals they
    // cause on the way would run slots that use widgets already gone, so model, manager and
    // selection are cut off from the window first.
    d->manager->disconnect(this);
    d->tree->selectionModel()->disconnect(this);
}

// File and caption are filled in by a single arg() call, which replaces both at once; with two
// calls in a row, a "%2" in the file's name would be taken for the second placeholder.
void OvEditorWindow::setCaption(const QString &caption)
{
    d->caption = caption;
    const QString file = QDir::toNativeSeparators(d->manager->path());
    // "[*]": the mark of unsaved changes, shown after a failed save.
    setWindowTitle((caption.isEmpty() ? tr("%1 – Bookmark Editor", "@title:window file").arg(file)
                                      : tr("%1 – %2 Bookmark Editor", "@title:window file, program").arg(file, caption))
                   + QLatin1String("[*]"));
}

// Asks only while the last change is not saved. The window closes when the user gives up the
// changes or when the retry succeeds; a cancelled question or another failure keeps it open, with
// the changes still in memory.
void OvEditorWindow::closeEvent(QCloseEvent *event)
{
    if (!d->saveFailed) {
        QMainWindow::closeEvent(event);
        return;
    }
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    tr("The last changes could not be saved to %1. Closing the editor loses them.", "@info")
                        .arg(QDir::toNativeSeparators(d->manager->path())),
                    QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(d->saveError);
    box.button(QMessageBox::Retry)->setText(tr("Try &Saving Again", "@action:button"));
    box.button(QMessageBox::Discard)->setText(tr("&Close Without Saving", "@action:button"));
    box.setDefaultButton(QMessageBox::Retry);
    const int answer = box.exec();
    if (answer == QMessageBox::Retry)
        d->slotSaveAgain();
    // slotSaveAgain() returns nothing; its result is read from the flag it has just updated.
    if (answer == QMessageBox::Discard || (answer == QMessageBox::Retry && !d->saveFailed)) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
}

// Browser mode makes "Open in Browser" visible and lets activation open bookmarks; the action is
// updated at once, so the mode can be changed while the window is shown.
void OvEditorWindow::setBrowserMode(bool browserMode)
{
    d->browserMode = browserMode;
    d->slotUpdateActions();
}

// Returns false, and leaves the selection as it is, when the address has no row in the tree. That
// includes an entry hidden by the current search, which is not cleared here.
bool OvEditorWindow::selectAddress(const QString &address)
{
    if (!d->viewIndex(address).isValid())
        return false;
    d->select({address});
    d->revealWithFolder(address);
    // Again once the window is laid out, when it is not shown yet.
    if (!isVisible())
        QTimer::singleShot(0, this, [this, address] { d->revealWithFolder(address); });
    return true;
}

void OvEditorWindow::findDuplicates()
{
    d->slotFindDuplicates();
}

void OvEditorWindow::reportFileState()
{
    const QString file = QDir::toNativeSeparators(d->manager->path());
    switch (d->manager->fileState()) {
    case OvBookmarkManager::FileState::Loaded:
        break;
    case OvBookmarkManager::FileState::Missing:
        statusBar()->showMessage(
            tr("%1 does not exist yet. It is created with the first change.", "@info:status").arg(file));
        break;
    case OvBookmarkManager::FileState::Damaged:
        QMessageBox::warning(this, windowTitle(),
                             tr("%1 could not be read completely. What could be read is shown; the file itself is kept "
                                "as a copy next to it when the first change is saved.",
                                "@info")
                                 .arg(file));
        break;
    case OvBookmarkManager::FileState::Unreadable:
        // Set before the warning is shown, because the message box runs an event loop. The flag is
        // tested in the slots; editing and dropping in the tree go straight to the model, so they
        // are turned off at the view. slotUpdatePanel() then disables the fields and actions.
        d->readOnly = true;
        d->tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        d->tree->setAcceptDrops(false);
        d->slotUpdatePanel();
        QMessageBox::warning(
            this, windowTitle(),
            tr("%1 could not be read. It is left as it is, and no changes can be made to it here.", "@info").arg(file));
        break;
    }
}

// The view returns selected rows in no promised order, and a sorted tree shows them in another
// order than the document. Sorting by address gives callers such as slotDelete() and slotCut()
// document order either way.
QStringList OvEditorWindow::selectedAddresses() const
{
    QStringList addresses;
    const QModelIndexList rows = d->tree->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows)
        addresses.append(index.data(OvBookmarkModel::AddressRole).toString());
    std::sort(addresses.begin(), addresses.end(), OvEditorAddress::lessInDocument);
    return addresses;
}

QTreeView *OvEditorWindow::treeView() const
{
    return d->tree;
}

QUndoStack *OvEditorWindow::undoStack() const
{
    return d->undoStack;
}
