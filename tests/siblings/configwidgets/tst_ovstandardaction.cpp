// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvStandardAction>

#include "testicontheme.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace
{
// Answers every lookup with a marked text and remembers what was asked.
class RecordingTranslator : public QTranslator
{
public:
    // A translator with no loaded file counts as empty by default, and installTranslator() returns
    // false for an empty one.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int) const override
    {
        // One entry reads, for example, "OvStandardAction|&Add Bookmark|@action", so a test can
        // check context, source text and disambiguation together.
        lookups.append(QLatin1String(context) + QLatin1Char('|') + QLatin1String(sourceText) + QLatin1Char('|')
                       + QLatin1String(disambiguation));
        return QLatin1String("<<") + QString::fromUtf8(sourceText) + QLatin1String(">>");
    }
    // Mutable because translate() is const in QTranslator but has to add to the list.
    mutable QStringList lookups;
};
} // namespace

// Checks the actions that OvStandardAction::create() makes: their text, icon, shortcut and owner,
// the null result for unknown ids, and the translation lookup. The icon checks in create() rely on
// the theme that initTestCase installs.
class tst_OvStandardAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void create_data();
    void create();
    void unknownIds_data();
    void unknownIds();
    void textsAreTranslated();

private:
    // A member rather than a local, since the directory is deleted with this object and create()
    // still needs the icons after initTestCase has returned.
    QTemporaryDir m_iconDir;
};

void tst_OvStandardAction::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_iconDir.isValid());
    // Supplies the two icon names that create_data() expects, so the result does not hang on the
    // icon themes of the machine.
    QVERIFY(OvTest::installIconTheme(m_iconDir.path(),
                                     {QStringLiteral("bookmark-new"), QStringLiteral("bookmarks-organize")}));
}

void tst_OvStandardAction::create_data()
{
    // Ids travel as int and are cast back in the test, which also lets unknownIds_data() pass
    // numbers that name no action.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<QKeySequence>("shortcut");

    QTest::newRow("add bookmark") << int(OvStandardAction::AddBookmark) << QStringLiteral("&Add Bookmark")
                                  << QStringLiteral("bookmark-new") << QKeySequence(Qt::CTRL | Qt::Key_B);
    QTest::newRow("edit bookmarks") << int(OvStandardAction::EditBookmarks) << QStringLiteral("&Edit Bookmarks...")
                                    << QStringLiteral("bookmarks-organize")
                                    << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
}

void tst_OvStandardAction::create()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, iconName);
    QFETCH(QKeySequence, shortcut);

    // On the heap because the test deletes it midway to see what happens to its children.
    auto *parent = new QObject;
    // A QPointer turns null when its object is destroyed, which is how the checks after the delete
    // can tell that the action is gone.
    QPointer<QAction> action = OvStandardAction::create(OvStandardAction::StandardAction(id), parent);
    QVERIFY(action);
    QCOMPARE(action->parent(), parent);
    QCOMPARE(action->text(), text);
    QVERIFY(!action->icon().isNull());
    QCOMPARE(action->icon().name(), iconName);
    QCOMPARE(action->shortcut(), shortcut);

    // Every call makes a new action; the parent owns them all.
    QPointer<QAction> second = OvStandardAction::create(OvStandardAction::StandardAction(id), parent);
    QVERIFY(second);
    QVERIFY(second != action);
    QCOMPARE(second->text(), text);
    delete parent;
    QVERIFY(!action);
    QVERIFY(!second);
}

void tst_OvStandardAction::unknownIds_data()
{
    QTest::addColumn<int>("id");

    QTest::newRow("none") << int(OvStandardAction::ActionNone);
    // This row and the next try the numbers on either side of the known ids, where a range check
    // that is off by one would show.
    QTest::newRow("just below") << 43;
    QTest::newRow("just above") << 46;
    QTest::newRow("negative") << -1;
}

void tst_OvStandardAction::unknownIds()
{
    QFETCH(int, id);

    QObject parent;
    QCOMPARE(OvStandardAction::create(OvStandardAction::StandardAction(id), &parent), nullptr);
    // A null result alone would not reveal an action that was made and then left under the parent.
    QVERIFY(parent.children().isEmpty());
}

void tst_OvStandardAction::textsAreTranslated()
{
    RecordingTranslator translator;
    // Has to be installed before the actions are made, as the marks are expected in the texts they
    // are created with.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QObject parent;
    const QAction *add = OvStandardAction::create(OvStandardAction::AddBookmark, &parent);
    const QAction *edit = OvStandardAction::create(OvStandardAction::EditBookmarks, &parent);
    // The actions keep the strings they were given, so the marked texts can still be compared once
    // the translator is gone.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(add->text(), QStringLiteral("<<&Add Bookmark>>"));
    QCOMPARE(edit->text(), QStringLiteral("<<&Edit Bookmarks...>>"));
    // Looks for the entry anywhere in the list, because other lookups made while the translator
    // was installed are recorded too.
    QVERIFY(translator.lookups.contains(QStringLiteral("OvStandardAction|&Add Bookmark|@action")));
    QVERIFY(translator.lookups.contains(QStringLiteral("OvStandardAction|&Edit Bookmarks...|@action")));
}

QTEST_MAIN(tst_OvStandardAction)

#include "tst_ovstandardaction.moc"
