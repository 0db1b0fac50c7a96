// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvGuiItem>

#include "testicontheme.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Checks that an item holds the text, icon name, tooltip and help it was built with, that
// assigning it to a button replaces what the button had, and that copies do not share changes.
// initTestCase() runs first and installs the two theme icons the later icon checks look up.
// assign_data() feeds assign() one row at a time, while copiesAreIndependent() builds its own
// items.
class tst_OvGuiItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void assign_data();
    void assign();
    void copiesAreIndependent();

private:
    // Deleted from disk with the object, so as a member it lasts through every test that looks up
    // an icon.
    QTemporaryDir m_iconDir;
};

void tst_OvGuiItem::initTestCase()
{
    // Sends the standard user locations to test folders, away from the real settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_iconDir.isValid());
    QVERIFY(OvTest::installIconTheme(m_iconDir.path(), {QStringLiteral("folder-new"), QStringLiteral("dialog-ok")}));
}

// The column names and types have to match the QFETCH lines in assign(), which look them up at run
// time.
void tst_OvGuiItem::assign_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("whatsThis");
    QTest::addColumn<bool>("hasIcon");

    QTest::newRow("text and icon") << QStringLiteral("&New Folder...") << QStringLiteral("folder-new") << QString()
                                   << QString() << true;
    QTest::newRow("text only") << QStringLiteral("Update") << QString() << QString() << QString() << false;
    QTest::newRow("everything") << QStringLiteral("&OK") << QStringLiteral("dialog-ok") << QStringLiteral("Accept")
                                << QStringLiteral("Closes the dialog and keeps the changes.") << true;
    // The name is kept although the theme lacks it, so iconName() still returns "no-such-icon"
    // while the button ends up with a null icon.
    QTest::newRow("icon not in the theme")
        << QStringLiteral("Other") << QStringLiteral("no-such-icon") << QString() << QString() << false;
}

void tst_OvGuiItem::assign()
{
    QFETCH(QString, text);
    QFETCH(QString, iconName);
    QFETCH(QString, toolTip);
    QFETCH(QString, whatsThis);
    QFETCH(bool, hasIcon);

    const OvGuiItem item(text, iconName, toolTip, whatsThis);
    QCOMPARE(item.text(), text);
    QCOMPARE(item.iconName(), iconName);
    QCOMPARE(item.toolTip(), toolTip);
    QCOMPARE(item.whatsThis(), whatsThis);

    // A button that had other settings gets exactly the item's.
    QPushButton button;
    button.setText(QStringLiteral("before"));
    button.setIcon(QIcon::fromTheme(QStringLiteral("folder-new")));
    button.setToolTip(QStringLiteral("old tip"));
    button.setWhatsThis(QStringLiteral("old help"));
    // The old values matter where the item has none: in the "text only" row, "old tip" and the
    // folder-new icon have to be cleared.
    OvGuiItem::assign(&button, item);

    QCOMPARE(button.text(), text);
    QCOMPARE(button.toolTip(), toolTip);
    QCOMPARE(button.whatsThis(), whatsThis);
    QCOMPARE(!button.icon().isNull(), hasIcon);
    if (hasIcon)
        QCOMPARE(button.icon().name(), iconName);

    OvGuiItem::assign(nullptr, item); // no button: nothing to do, no crash
}

void tst_OvGuiItem::copiesAreIndependent()
{
    OvGuiItem original(QStringLiteral("Text"), QStringLiteral("folder-new"), QStringLiteral("Tip"),
                       QStringLiteral("Help"));
    OvGuiItem copy(original);
    copy.setText(QStringLiteral("Changed"));
    copy.setIconName(QStringLiteral("dialog-ok"));
    // An empty value is a change too, and must not reach the original's "Tip".
    copy.setToolTip(QString());
    copy.setWhatsThis(QStringLiteral("Other help"));

    QCOMPARE(original.text(), QStringLiteral("Text"));
    QCOMPARE(original.iconName(), QStringLiteral("folder-new"));
    QCOMPARE(original.toolTip(), QStringLiteral("Tip"));
    QCOMPARE(original.whatsThis(), QStringLiteral("Help"));
    QCOMPARE(copy.text(), QStringLiteral("Changed"));
    QCOMPARE(copy.icon().name(), QStringLiteral("dialog-ok"));

    OvGuiItem assigned;
    QCOMPARE(assigned.text(), QString());
    QVERIFY(assigned.icon().isNull());
    // Checks assignment onto an existing item, separate from the copy constructor used above.
    assigned = copy;
    assigned.setText(QStringLiteral("Third"));
    QCOMPARE(copy.text(), QStringLiteral("Changed"));
    QCOMPARE(assigned.text(), QStringLiteral("Third"));
    QCOMPARE(assigned.whatsThis(), QStringLiteral("Other help"));
}

QTEST_MAIN(tst_OvGuiItem)

#include "tst_ovguiitem.moc"
