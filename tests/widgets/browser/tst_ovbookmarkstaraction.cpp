// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "modaldriver.h"
#include "ovbookmarkgroup.h"
#include "ovbookmarkmanager.h"
#include "ovbookmarksettings.h"
#include "ovbookmarkstaraction.h"
#include "testfiles.h"
#include "testowners.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
// The same page twice, in two folders, and a location written fully encoded.
const char fixtureXbel[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n"
                           " <bookmark href=\"https://twice.example/\"><title>Twice</title></bookmark>\n"
                           " <folder><title>Reading</title>\n"
                           "  <bookmark href=\"https://twice.example/\"><title>Twice again</title></bookmark>\n"
                           "  <bookmark href=\"https://enc.example/men%C3%BC\"><title>Encoded</title></bookmark>\n"
                           " </folder>\n"
                           "</xbel>\n";
} // namespace

// Runs the star action against a manager loaded from a small XBEL file and a BrowserOwner whose
// public fields play the page being shown. Each test sets the owner's url before it builds the
// star, because the star takes its first state from the owner while it is constructed. After that,
// changes to the collection reach it through the manager's emitChanged(), while a change of page
// needs a call to slotUpdate(). init() and cleanup() give each test its own folder, manager and
// owner, so edits to the collection do not carry over.
class tst_OvBookmarkStarAction : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<OvBookmarkManager> m_manager;
    std::unique_ptr<OvTest::BrowserOwner> m_ownerPtr;
    // Valid only after init() has run; the reference must not be kept across tests, since init()
    // replaces the object.
    OvTest::BrowserOwner &owner() { return *m_ownerPtr; }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QString path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
        // The file has to be there before the manager is built on its path. A failed QVERIFY
        // returns from init() at once, and Qt Test then does not run the test function.
        QVERIFY(OvTest::writeFile(path, fixtureXbel));
        m_manager = std::make_unique<OvBookmarkManager>(path);
        // A new owner brings back the defaults, so a page or an allowAdd = false set by one test
        // cannot leak into the next.
        m_ownerPtr = std::make_unique<OvTest::BrowserOwner>();
        // The settings object is shared by the whole process, and triggerAdds() switches this on
        // for one of its rows.
        OvBookmarkSettings::self()->advancedAddBookmarkDialog = false;
    }

    void cleanup()
    {
        // The manager goes before the folder that holds its file. The stars are locals of the
        // tests and are gone by now, so none is left pointing at the manager.
        m_manager.reset();
        m_dir.reset();
    }

    void lookup_data()
    {
        // Addresses are paths of zero-based positions: "/1/0" is the first entry of the second
        // top-level entry, here "Twice again" inside "Reading".
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("toolTip");

        // With two matches the tool tip goes by the first one, /0, which lies in the root, so it
        // says "Bookmarks" and not "Reading".
        QTest::newRow("bookmarked twice")
            << "https://twice.example/" << QStringList{QStringLiteral("/0"), QStringLiteral("/1/0")}
            << "This page is bookmarked in Bookmarks. Click to edit the bookmark.";
        // The file holds men%C3%BC and the page is given as menü; the lookup has to treat both
        // spellings as one location.
        QTest::newRow("written encoded") << QStringLiteral("https://enc.example/menü")
                                         << QStringList{QStringLiteral("/1/1")}
                                         << "This page is bookmarked in Reading. Click to edit the bookmark.";
        QTest::newRow("not bookmarked") << "https://elsewhere.example/" << QStringList()
                                        << "Add a bookmark for this page";
        // An empty string gives an empty QUrl, which must match nothing and leave the star in its
        // "add" state.
        QTest::newRow("no page") << "" << QStringList() << "Add a bookmark for this page";
    }

    void lookup()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, found);
        QFETCH(QString, toolTip);

        owner().url = QUrl(page);
        QStringList addresses;
        // The order counts as well: the comparison expects document order, /0 before /1/0.
        for (const OvBookmark &bm : m_manager->bookmarksForUrl(owner().url))
            addresses << bm.address();
        QCOMPARE(addresses, found);

        OvBookmarkStarAction star(m_manager.get(), &owner(), nullptr);
        QCOMPARE(star.isChecked(), !found.isEmpty());
        QCOMPARE(star.text(),
                 found.isEmpty() ? QStringLiteral("Bookmark This Page") : QStringLiteral("Edit This Bookmark"));
        QCOMPARE(star.toolTip(), toolTip);
        QCOMPARE(star.pageBookmarks().size(), found.size());
        QVERIFY(!star.icon().isNull());
    }

    void followsTheCollection()
    {
        owner().url = QUrl(QStringLiteral("https://new.example/"));
        OvBookmarkStarAction star(m_manager.get(), &owner(), nullptr);
        QVERIFY(!star.isChecked());

        OvBookmarkGroup reading = m_manager->findByAddress(QStringLiteral("/1")).toGroup();
        const OvBookmark added = reading.addBookmark(QStringLiteral("New"), owner().url, QString());
        // Announces the edit; the star must follow without slotUpdate() being called.
        m_manager->emitChanged(reading);
        QVERIFY(star.isChecked());

        reading.deleteBookmark(added);
        m_manager->emitChanged(reading);
        QVERIFY(!star.isChecked());

        // Another page: the application says so.
        owner().url = QUrl(QStringLiteral("https://twice.example/"));
        // The star does not watch the owner, so it still shows the state of the previous page
        // until slotUpdate() asks again.
        QVERIFY(!star.isChecked());
        star.slotUpdate();
        QVERIFY(star.isChecked());
    }

    void triggerAdds_data()
    {
        QTest::addColumn<bool>("throughDialog");
        QTest::newRow("straight into the root") << false;
        QTest::newRow("through the dialog") << true;
    }

    void triggerAdds()
    {
        QFETCH(bool, throughDialog);
        OvBookmarkSettings::self()->advancedAddBookmarkDialog = throughDialog;
        owner().url = QUrl(QStringLiteral("https://new.example/"));
        owner().title = QStringLiteral("New Page");
        OvBookmarkStarAction star(m_manager.get(), &owner(), nullptr);

        QString shownTitle;
        // Has to exist before trigger(), which does not return while a modal dialog is open.
        // Without a dialog the callback never runs and shownTitle stays empty.
        OvTest::ModalDriver driver([&shownTitle](QWidget *modal) {
            shownTitle = modal->windowTitle();
            QMetaObject::invokeMethod(static_cast<QDialog *>(modal), "accept");
        });
        star.trigger();
        // Checks both ways: a dialog must come up when the setting is on, and none when it is off.
        QCOMPARE(driver.ran(), throughDialog);
        if (throughDialog)
            QCOMPARE(shownTitle, QStringLiteral("Add Bookmark"));

        const QList<OvBookmark> found = m_manager->bookmarksForUrl(owner().url);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().fullText(), QStringLiteral("New Page"));
        // The parent is the document's root element, so both ways of adding put the bookmark at
        // the top level.
        QVERIFY(found.first().parentGroup().internalElement().tagName() == QLatin1String("xbel"));
        QVERIFY(star.isChecked());
    }

    void triggerEdits()
    {
        owner().url = QUrl(QStringLiteral("https://twice.example/"));
        OvBookmarkStarAction star(m_manager.get(), &owner(), nullptr);
        QVERIFY(star.isChecked());

        QString shownTitle;
        QString shownUrl;
        QString warning;
        OvTest::ModalDriver driver([&](QWidget *modal) {
            shownTitle = modal->windowTitle();
            // The second line edit in the dialog is the one with the address, which the comparison
            // with the owner's url below confirms; a new field placed before it would shift this
            // index.
            shownUrl = modal->findChildren<QLineEdit *>().at(1)->text();
            const auto *label = modal->findChild<QLabel *>(QStringLiteral("duplicateWarning"));
            // isVisibleTo() asks whether the label would show along with the dialog, so a label
            // that exists but is hidden counts as no warning.
            warning = label && label->isVisibleTo(modal) ? label->text() : QString();
            static_cast<QDialog *>(modal)->reject();
        });
        star.trigger();
        QVERIFY(driver.ran());
        QCOMPARE(shownTitle, QStringLiteral("Bookmark Properties"));
        QCOMPARE(shownUrl, owner().url.toString());
        // The other bookmark of the page is named, the edited one not.
        QCOMPARE(warning, QStringLiteral("This location is already bookmarked in \"Reading\"."));
        // Cancelled: still bookmarked, nothing added.
        QVERIFY(star.isChecked());
        // Two is the number the fixture starts with, at /0 and /1/0.
        QCOMPARE(m_manager->bookmarksForUrl(owner().url).size(), 2);
    }

    void refusedWithoutPermission()
    {
        owner().url = QUrl(QStringLiteral("https://new.example/"));
        owner().allowAdd = false;
        OvBookmarkStarAction star(m_manager.get(), &owner(), nullptr);
        // This page has no bookmark, so a click could only add one, and the owner forbids that.
        QVERIFY(!star.isEnabled());
        owner().url = QUrl(QStringLiteral("https://twice.example/"));
        star.slotUpdate();
        // For a bookmarked page a click edits, and allowEdit is still true, so the ban on adding
        // does not matter here.
        QVERIFY(star.isEnabled());
    }
};

// Provides the QApplication that the actions and dialogs need and runs the private slots; each
// _data slot supplies the rows for the test of the same name.
QTEST_MAIN(tst_OvBookmarkStarAction)
#include "tst_ovbookmarkstaraction.moc"
