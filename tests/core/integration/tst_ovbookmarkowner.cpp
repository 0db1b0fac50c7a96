// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmark>
#include <OvBookmarkGroup>
#include <OvBookmarkOwner>

#include "testowners.h"

#include <QDomDocument>
#include <QStandardPaths>
#include <QTest>

class tst_OvBookmarkOwner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void defaults();
    void enableOption_data();
    void enableOption();
    void openInNewDefaults_data();
    void openInNewDefaults();
    void futureBookmarkFields_data();
    void futureBookmarkFields();
    void futureBookmarkSharing();

private:
    QDomDocument m_doc;
    OvBookmarkGroup m_root;
};

void tst_OvBookmarkOwner::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_doc.setContent(QStringLiteral("<xbel><folder><title>F</title>"
                                            "<bookmark href=\"https://example.org/a\"><title>A</title></bookmark>"
                                            "</folder></xbel>")));
    m_root = OvBookmarkGroup(m_doc.documentElement());
}

void tst_OvBookmarkOwner::defaults()
{
    OvTest::RecordingOwner owner;
    const OvBookmarkOwner &base = owner;
    QVERIFY(base.currentPageTitle().isNull());
    QVERIFY(base.currentPageUrl().isEmpty());
    QVERIFY(base.currentPageIcon().isNull());
    QVERIFY(!base.canOpenTabs());
    QVERIFY(base.currentTabBookmarks().isEmpty());

    // Opening a folder in tabs is the application's business: the default
    // neither activates anything nor touches the folder.
    const QString before = m_doc.toString();
    owner.openFolderinTabs(m_root.first().toGroup());
    QVERIFY(owner.activations.isEmpty());
    QCOMPARE(m_doc.toString(), before);
}

void tst_OvBookmarkOwner::enableOption_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("AllowAddBookmark") << int(OvBookmarkOwner::AllowAddBookmark) << true;
    QTest::newRow("AllowEditBookmarks") << int(OvBookmarkOwner::AllowEditBookmarks) << true;
    QTest::newRow("first value past the enumeration") << 2 << false;
    QTest::newRow("large value") << 1000 << false;
    QTest::newRow("negative value") << -1 << false;
}

void tst_OvBookmarkOwner::enableOption()
{
    QFETCH(int, option);
    QFETCH(bool, enabled);
    const OvTest::RecordingOwner owner;
    QCOMPARE(owner.enableOption(OvBookmarkOwner::BookmarkOption(option)), enabled);
}

void tst_OvBookmarkOwner::openInNewDefaults_data()
{
    QTest::addColumn<bool>("newWindow");
    QTest::newRow("openInNewTab") << false;
    QTest::newRow("openInNewWindow") << true;
}

void tst_OvBookmarkOwner::openInNewDefaults()
{
    QFETCH(bool, newWindow);
    OvTest::RecordingOwner owner;
    const OvBookmark bookmark = m_root.first().toGroup().first();
    QVERIFY(!bookmark.isNull());
    if (newWindow)
        owner.openInNewWindow(bookmark);
    else
        owner.openInNewTab(bookmark);

    // Exactly one plain left click on that very bookmark.
    QCOMPARE(owner.activations.size(), 1);
    const OvTest::Activation &activation = owner.activations.constFirst();
    QVERIFY(activation.bookmark == bookmark);
    QCOMPARE(activation.buttons, Qt::MouseButtons(Qt::LeftButton));
    QCOMPARE(activation.modifiers, Qt::KeyboardModifiers(Qt::NoModifier));
}

void tst_OvBookmarkOwner::futureBookmarkFields_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("icon");
    QTest::newRow("all set") << QStringLiteral("Example & Co") << QUrl(QStringLiteral("https://example.org/x?y=1#z"))
                             << QStringLiteral("text-html");
    QTest::newRow("empty url kept") << QStringLiteral("Blank") << QUrl() << QStringLiteral("bookmarks");
    QTest::newRow("local file") << QString() << QUrl::fromLocalFile(QStringLiteral("/tmp/a b;c.html")) << QString();
}

void tst_OvBookmarkOwner::futureBookmarkFields()
{
    QFETCH(QString, title);
    QFETCH(QUrl, url);
    QFETCH(QString, icon);
    const OvBookmarkOwner::FutureBookmark future(title, url, icon);
    QCOMPARE(future.title(), title);
    QCOMPARE(future.url(), url);
    QCOMPARE(future.icon(), icon);
    QCOMPARE(future.url().isEmpty(), url.isEmpty());
}

void tst_OvBookmarkOwner::futureBookmarkSharing()
{
    const QUrl url(QStringLiteral("https://example.org/first"));
    auto *first = new OvBookmarkOwner::FutureBookmark(QStringLiteral("First"), url, QStringLiteral("go-home"));
    OvBookmarkOwner::FutureBookmark copy(*first);
    OvBookmarkOwner::FutureBookmark assigned(QStringLiteral("Other"), QUrl(), QString());
    assigned = *first;
    delete first;
    // Both handles outlive the one they came from.
    for (const OvBookmarkOwner::FutureBookmark &future : {copy, assigned}) {
        QCOMPARE(future.title(), QStringLiteral("First"));
        QCOMPARE(future.url(), url);
        QCOMPARE(future.icon(), QStringLiteral("go-home"));
    }

    // Assigning a handle to itself or to a sharer leaves the record intact.
    OvBookmarkOwner::FutureBookmark &self = copy;
    copy = self;
    copy = assigned;
    QCOMPARE(copy.title(), QStringLiteral("First"));
    QCOMPARE(copy.url(), url);
    QCOMPARE(copy.icon(), QStringLiteral("go-home"));
}

QTEST_GUILESS_MAIN(tst_OvBookmarkOwner)
#include "tst_ovbookmarkowner.moc"
