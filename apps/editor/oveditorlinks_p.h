// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVEDITORLINKS_P_H
#define OVEDITORLINKS_P_H

#include <OvLinkChecker>

#include <QObject>
#include <QStringList>

#include <functional>

class OvBookmarkManager;
struct OvEditorContext;
class QAction;
class QDockWidget;
class QMainWindow;
class QProgressBar;
class QToolButton;
class QTreeWidget;
class QUndoStack;

// The editor's link check: "Check Links" with a cancellable progress bar in
// the status bar, a dock that lists each result with its status, "Select
// Broken" (the dead only) and "Use New Location" for moved bookmarks, one
// undo step for the whole selection.
class OvEditorLinks : public QObject
{
    Q_OBJECT
public:
    OvEditorLinks(QMainWindow *window, OvBookmarkManager *manager, QUndoStack *stack, OvEditorContext *context);

    QList<QAction *> actions() const;
    QTreeWidget *resultList() const { return m_list; }
    OvLinkChecker *checker() const { return m_checker; }

    // From the window: the folder to check, and the selected entries.
    std::function<QString()> selectedFolder;
    std::function<QStringList()> selectedAddresses;

    void checkLinks();
    void selectBroken();
    void useNewLocation();

private:
    void addResult(const OvLinkChecker::Result &result);
    void finished();

    QMainWindow *const m_window;
    OvBookmarkManager *const m_manager;
    QUndoStack *const m_stack;
    OvEditorContext *const m_context;
    OvLinkChecker *const m_checker;
    QAction *m_check = nullptr;
    QAction *m_selectBroken = nullptr;
    QAction *m_useNewLocation = nullptr;
    QDockWidget *m_dock = nullptr;
    QTreeWidget *m_list = nullptr;
    QProgressBar *m_progress = nullptr;
    QToolButton *m_cancel = nullptr;
};

#endif
