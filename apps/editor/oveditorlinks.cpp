// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "oveditorlinks_p.h"

#include "oveditorcommands_p.h"

#include <OvBookmarkGroup>
#include <OvBookmarkGroupTraverser>
#include <OvBookmarkManager>
#include <OvFaviconStore>

#include <QAbstractItemView>
#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

namespace
{
// The values are column indexes in the result list, so their order has to match the header labels
// set in the constructor.
enum Column { StatusColumn, NameColumn, LocationColumn, NewLocationColumn };

// The addresses of the bookmarks whose kept result is dead.
class DeadCollector : public OvBookmarkGroupTraverser
{
public:
    QStringList addresses;

    void visit(const OvBookmark &bookmark) override
    {
        // The result is read from what is kept for the bookmark, not from the rows of the list, so
        // clearing or never filling the list does not change what is collected.
        if (OvLinkChecker::storedResult(bookmark).status == OvLinkChecker::Dead)
            addresses.append(bookmark.address());
    }
};
} // namespace

// Builds the actions, the result dock and the status bar widgets, then wires them to the checker.
// The context is kept as a plain pointer and handed on to undo commands, so it has to outlive both
// this object and the steps on the stack.
OvEditorLinks::OvEditorLinks(QMainWindow *window, OvBookmarkManager *manager, QUndoStack *stack,
                             OvEditorContext *context)
    : QObject(window)
    , m_window(window)
    , m_manager(manager)
    , m_stack(stack)
    , m_context(context)
    , m_checker(new OvLinkChecker(manager, this))
{
    m_check = new QAction(QIcon::fromTheme(QStringLiteral("view-refresh")), tr("Check &Links", "@action:inmenu"), this);
    m_check->setObjectName(QStringLiteral("check_links"));
    m_check->setToolTip(
        tr("Ask the web sites of the selected folder's bookmarks whether they are still there", "@info:tooltip"));
    m_selectBroken = new QAction(tr("Select &Broken", "@action:inmenu"), this);
    m_selectBroken->setObjectName(QStringLiteral("select_broken"));
    m_selectBroken->setToolTip(tr("Select the bookmarks the last check found dead", "@info:tooltip"));
    m_useNewLocation = new QAction(tr("Use &New Location", "@action:inmenu"), this);
    m_useNewLocation->setObjectName(QStringLiteral("use_new_location"));
    m_useNewLocation->setToolTip(tr("Give the selected moved bookmarks the location they moved to", "@info:tooltip"));
    // Runs after the tooltips are set, because each status tip is copied from its action's
    // tooltip.
    for (QAction *action : {m_check, m_selectBroken, m_useNewLocation}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setStatusTip(action->toolTip());
    }
    connect(m_check, &QAction::triggered, this, &OvEditorLinks::checkLinks);
    connect(m_selectBroken, &QAction::triggered, this, &OvEditorLinks::selectBroken);
    connect(m_useNewLocation, &QAction::triggered, this, &OvEditorLinks::useNewLocation);

    m_dock = new QDockWidget(tr("Link Check", "@title:window"), window);
    // QMainWindow identifies docks by object name when it saves and restores its layout, so
    // changing this name loses the dock's saved place.
    m_dock->setObjectName(QStringLiteral("linkCheck"));
    m_list = new QTreeWidget(m_dock);
    m_list->setObjectName(QStringLiteral("linkCheckList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({tr("Status", "@title:column"), tr("Name", "@title:column"),
                             tr("Location", "@title:column"), tr("New Location", "@title:column")});
    m_dock->setWidget(m_list);
    window->addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    m_dock->hide();
    // Each row carries its bookmark's address under Qt::UserRole in the status column, where
    // addResult() puts it.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (m_context->select)
            m_context->select({item->data(StatusColumn, Qt::UserRole).toString()});
    });

    m_progress = new QProgressBar(window);
    m_progress->setObjectName(QStringLiteral("linkCheckProgress"));
    m_progress->setMaximumWidth(200);
    m_cancel = new QToolButton(window);
    m_cancel->setObjectName(QStringLiteral("linkCheckCancel"));
    m_cancel->setIcon(QIcon::fromTheme(QStringLiteral("process-stop")));
    m_cancel->setText(tr("Cancel", "@action:button"));
    m_cancel->setToolTip(tr("Stop the link check; what was checked is kept", "@info:tooltip"));
    window->statusBar()->addPermanentWidget(m_progress);
    window->statusBar()->addPermanentWidget(m_cancel);
    m_progress->hide();
    m_cancel->hide();
    // The click only tells the checker to stop. Hiding the progress bar and enabling the action
    // again is left to finished().
    connect(m_cancel, &QToolButton::clicked, m_checker, &OvLinkChecker::cancel);

    connect(m_checker, &OvLinkChecker::resultReady, this, &OvEditorLinks::addResult);
    connect(m_checker, &OvLinkChecker::progress, this, [this](int done, int total) {
        // The first report replaces the busy range of checkLinks() with a counted one: 10 done of
        // 40 fills a quarter of the bar.
        m_progress->setRange(0, total);
        m_progress->setValue(done);
    });
    connect(m_checker, &OvLinkChecker::finished, this, &OvEditorLinks::finished);
    // The model answers with the store's icon when asked; icons fetched by a
    // check show once the tree paints again.
    connect(OvFaviconStore::defaultStore(), &OvFaviconStore::iconChanged, this, [this] {
        // The tree is looked up by object name at each change, so a window without such a view is
        // simply passed over. update() only schedules a repaint.
        if (auto *tree = m_window->findChild<QAbstractItemView *>(QStringLiteral("tree")))
            tree->viewport()->update();
    });
}

QList<QAction *> OvEditorLinks::actions() const
{
    return {m_check, m_selectBroken, m_useNewLocation};
}

void OvEditorLinks::checkLinks()
{
    if (m_checker->isRunning())
        return;
    // Without a selectedFolder callback the lookup gets an empty address. If no entry is found,
    // the check below starts from the root.
    const OvBookmark folder = m_manager->findByAddress(selectedFolder ? selectedFolder() : QString());
    m_list->clear();
    m_dock->show();
    // A range from 0 to 0 makes QProgressBar show a busy indicator until the total is known.
    m_progress->setRange(0, 0);
    m_progress->show();
    m_cancel->show();
    // This and the widget changes above come before start(). If the check ended within that call,
    // finished() would run first, and setting them afterwards would leave the action disabled and
    // the bar showing.
    m_check->setEnabled(false);
    m_checker->start({folder.isNull() ? OvBookmark(m_manager->root()) : folder});
}

void OvEditorLinks::addResult(const OvLinkChecker::Result &result)
{
    if (result.status == OvLinkChecker::Skipped)
        return;
    // Constructing the item with the list as parent appends it and gives the list ownership, so
    // clear() in checkLinks() deletes it.
    auto *item = new QTreeWidgetItem(m_list);
    item->setText(StatusColumn, OvLinkChecker::statusText(result.status));
    item->setData(StatusColumn, Qt::UserRole, result.address);
    item->setToolTip(StatusColumn, result.reason);
    // The name comes from the entry now at that address, while both locations come from the result
    // itself.
    item->setText(NameColumn, m_manager->findByAddress(result.address).fullText());
    item->setText(LocationColumn, result.url.toDisplayString());
    item->setText(NewLocationColumn, result.finalUrl.toDisplayString());
}

void OvEditorLinks::finished()
{
    m_progress->hide();
    m_cancel->hide();
    m_check->setEnabled(true);
    int dead = 0;
    int moved = 0;
    const QList<OvLinkChecker::Result> results = m_checker->results();
    for (const OvLinkChecker::Result &result : results) {
        // Each comparison adds 0 or 1. Five results with two dead and one moved give "Links
        // checked: 5, dead: 2, moved: 1".
        dead += result.status == OvLinkChecker::Dead;
        moved += result.status == OvLinkChecker::Moved;
    }
    m_window->statusBar()->showMessage(
        tr("Links checked: %1, dead: %2, moved: %3", "@info:status").arg(results.size()).arg(dead).arg(moved));
}

void OvEditorLinks::selectBroken()
{
    DeadCollector collector;
    // Starts at the root, so dead bookmarks are found throughout the collection, whichever folder
    // was checked or is selected.
    collector.traverse(m_manager->root());
    // An empty list is passed on as well; the message below then tells the user why nothing was
    // picked.
    if (m_context->select)
        m_context->select(collector.addresses);
    if (collector.addresses.isEmpty())
        m_window->statusBar()->showMessage(tr("No bookmark was found dead", "@info:status"));
}

// Works in two passes: it first gathers the address and new location of each bookmark that
// qualifies, then pushes the edits. That way it is known whether there is anything to do before
// the undo stack is touched.
void OvEditorLinks::useNewLocation()
{
    QList<QPair<QString, QString>> changes;
    const QStringList addresses = selectedAddresses ? selectedAddresses() : QStringList();
    for (const QString &address : addresses) {
        const OvBookmark bookmark = m_manager->findByAddress(address);
        // A selected folder is skipped as a whole; the bookmarks inside it are not looked at
        // unless they are selected too.
        if (bookmark.isNull() || bookmark.isGroup() || bookmark.isSeparator())
            continue;
        const OvLinkChecker::Result result = OvLinkChecker::storedResult(bookmark);
        // Comparing with the current location keeps a bookmark that already has the new one from
        // getting an edit that changes nothing. The fully encoded form is what gets stored, unlike
        // the display form in the list, which is meant for reading and leaves out passwords.
        if (result.status == OvLinkChecker::Moved && result.finalUrl.isValid() && result.finalUrl != bookmark.url())
            changes.append({address, result.finalUrl.toString(QUrl::FullyEncoded)});
    }
    // Returning here keeps an empty macro, which would still be an undo step, off the stack.
    if (changes.isEmpty()) {
        m_window->statusBar()->showMessage(tr("No selected bookmark has moved", "@info:status"));
        return;
    }
    // The macro joins the edits, so three moved bookmarks are undone with one undo. push() runs
    // each command's redo() at once and the stack takes ownership of it.
    m_stack->beginMacro(tr("Use New Location", "@action undo step"));
    for (const auto &change : std::as_const(changes))
        m_stack->push(new OvEditFieldCommand(m_context, change.first, OvEditFieldCommand::Location, change.second));
    m_stack->endMacro();
}
