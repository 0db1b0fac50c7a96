// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVEDITORWINDOW_H
#define OVEDITORWINDOW_H

#include <QMainWindow>

#include <memory>

class OvBookmarkManager;
class OvEditorWindowPrivate;
class QTreeView;
class QUndoStack;

/// The bookmark editor's window: the whole collection of one manager as a
/// tree, with every edit saved at once and undoable.
class OvEditorWindow : public QMainWindow
{
    Q_OBJECT
public:
    /// @p manager is not owned and must outlive the window.
    explicit OvEditorWindow(OvBookmarkManager *manager, QWidget *parent = nullptr);
    ~OvEditorWindow() override;

    /// The name of the program that started the editor, shown in the title.
    void setCaption(const QString &caption);
    /// Without a browser the commands that open bookmarks are hidden.
    void setBrowserMode(bool browserMode);
    /// Selects the entry at @p address and shows it; false when there is none.
    bool selectAddress(const QString &address);
    /// Lists the bookmarks that share a location in the Duplicates panel.
    void findDuplicates();
    /// Tells the user about a file that is missing or could not be read; an
    /// unreadable one in a message box.
    void reportFileState();

    QStringList selectedAddresses() const;
    QTreeView *treeView() const;
    QUndoStack *undoStack() const;

protected:
    /// After a failed save, asks whether to try again before the edits go.
    void closeEvent(QCloseEvent *event) override;

private:
    Q_DISABLE_COPY(OvEditorWindow)
    friend class OvEditorWindowPrivate;
    std::unique_ptr<OvEditorWindowPrivate> const d;
};

#endif
