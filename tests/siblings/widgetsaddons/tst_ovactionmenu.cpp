// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvActionMenu>

#include "testicontheme.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// Checks an action that brings its own menu: how it is built, who deletes the menu, how text and
// icon carry over to it, and how the action appears in a tool bar and in another menu.
class tst_OvActionMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void constructors_data();
    void constructors();
    void menuReleasedWithTheAction();
    void menuFollowsTheAction();
    void entriesGoToTheMenu();
    void widgets();

private:
    // A member rather than a local of initTestCase(), because the directory is deleted with this
    // object and the later tests still look up icons by name.
    QTemporaryDir m_iconDir;
};

void tst_OvActionMenu::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_iconDir.isValid());
    QVERIFY(OvTest::installIconTheme(m_iconDir.path(), {QStringLiteral("folder")}));
}

void tst_OvActionMenu::constructors_data()
{
    // The number of constructor arguments, which selects the overload in constructors().
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withIcon");

    QTest::newRow("icon and text") << 3 << QStringLiteral("&Folder") << true;
    // The ampersands are compared raw: both text() and the menu title must keep them as given.
    QTest::newRow("text") << 2 << QStringLiteral("Fo&lder && more") << false;
    QTest::newRow("parent only") << 1 << QString() << false;
}

void tst_OvActionMenu::constructors()
{
    QFETCH(int, form);
    QFETCH(QString, text);
    QFETCH(bool, withIcon);

    QObject parent;
    const QIcon icon = QIcon::fromTheme(QStringLiteral("folder"));
    // Guards the rows with an icon: without the theme icon, the name comparison below would fail
    // for an unrelated reason.
    QVERIFY(!icon.isNull());
    OvActionMenu *action = form == 3 ? new OvActionMenu(icon, text, &parent)
        : form == 2                  ? new OvActionMenu(text, &parent)
                                     : new OvActionMenu(&parent);

    QCOMPARE(action->parent(), &parent);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->icon().name(), withIcon ? QStringLiteral("folder") : QString());
    // The menu is there at once, and also through the plain QAction interface.
    QMenu *menu = action->menu();
    QVERIFY(menu);
    QVERIFY(menu->actions().isEmpty());
    // Going through a const QAction pointer uses the base class's menu(), the one other Qt code
    // sees, instead of the subclass's own.
    const QAction *plain = action;
    QCOMPARE(plain->menu<QMenu *>(), menu);
    QCOMPARE(menu->title(), text);
}

void tst_OvActionMenu::menuReleasedWithTheAction()
{
    QObject parent;
    auto *action = new OvActionMenu(QStringLiteral("Folder"), &parent);
    // QPointer turns null when its object is destroyed, which makes the deletions below visible
    // without touching freed memory.
    QPointer<QMenu> menu = action->menu();
    QPointer<QAction> entry = new QAction(QStringLiteral("Entry"), menu);
    menu->addAction(entry);
    QVERIFY(menu);
    // Deleting the action also takes it out of the parent's children, so the parent does not
    // delete it again at the end of the scope.
    delete action;
    QVERIFY(!menu);
    QVERIFY(!entry); // whatever the menu owned goes with it

    // With the parent, too.
    auto *parent2 = new QObject;
    menu = (new OvActionMenu(QStringLiteral("Folder"), parent2))->menu();
    delete parent2;
    QVERIFY(!menu);

    // A menu deleted by someone else is not deleted twice.
    QObject parent3;
    auto *action3 = new OvActionMenu(QStringLiteral("Folder"), &parent3);
    delete action3->menu();
    // The action must notice that its menu is gone. A stale pointer here would make the next
    // delete free the menu a second time.
    QCOMPARE(action3->menu(), nullptr);
    delete action3;
}

void tst_OvActionMenu::menuFollowsTheAction()
{
    OvActionMenu action(QStringLiteral("Old"), nullptr);
    // Set after construction, so a title copied only once by the constructor would still read
    // "Old".
    action.setText(QStringLiteral("New"));
    QCOMPARE(action.menu()->title(), QStringLiteral("New"));
    action.setIcon(QIcon::fromTheme(QStringLiteral("folder")));
    QCOMPARE(action.menu()->icon().name(), QStringLiteral("folder"));
}

void tst_OvActionMenu::entriesGoToTheMenu()
{
    OvActionMenu action(QStringLiteral("Folder"), nullptr);
    // Has no parent and lives on the stack, so the menu must list it without owning it. It is
    // destroyed before the action, and a QAction removes itself from its widgets then.
    QAction first(QStringLiteral("First"));
    action.addAction(&first);
    QAction *separator = action.addSeparator();
    QVERIFY(separator);
    QVERIFY(separator->isSeparator());
    QCOMPARE(action.menu()->actions(), QList<QAction *>({&first, separator}));
}

void tst_OvActionMenu::widgets()
{
    OvActionMenu action(QIcon::fromTheme(QStringLiteral("folder")), QStringLiteral("Folder"), nullptr);
    // Parented to the menu, so it is deleted along with it.
    action.addAction(new QAction(QStringLiteral("Entry"), action.menu()));

    // In a tool bar: a button that opens the menu at once.
    QToolBar toolBar;
    toolBar.setIconSize(QSize(22, 22));
    toolBar.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar.addAction(&action);
    auto *button = qobject_cast<QToolButton *>(toolBar.widgetForAction(&action));
    QVERIFY(button);
    // As the default action, it supplies the button's text and icon.
    QCOMPARE(button->defaultAction(), &action);
    QCOMPARE(button->text(), QStringLiteral("Folder"));
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(button->iconSize(), QSize(22, 22));
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Changed once the button exists, to show that it follows the tool bar and did not just copy
    // the first size.
    toolBar.setIconSize(QSize(32, 32));
    QCOMPARE(button->iconSize(), QSize(32, 32));
    toolBar.show();
    // The click below needs a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&toolBar));
    bool shown = false;
    // Queued before the click because the button opens its menu in a nested event loop, and
    // mouseClick() does not return until the menu closes. The timer fires inside that loop, notes
    // that the menu is visible and closes it; without it the test would hang.
    QTimer::singleShot(0, action.menu(), [&] {
        shown = action.menu()->isVisible();
        action.menu()->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(shown);

    // In a menu: an ordinary entry with a submenu, no widget of its own.
    QMenu parentMenu;
    parentMenu.addAction(&action);
    // With a null widget, QWidgetAction falls back to a normal menu entry, which can then show the
    // submenu.
    QCOMPARE(action.requestWidget(&parentMenu), nullptr);
    QCOMPARE(parentMenu.actions(), QList<QAction *>{&action});
    QCOMPARE(parentMenu.actions().first()->menu<QMenu *>(), action.menu());
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_OvActionMenu)

#include "tst_ovactionmenu.moc"
