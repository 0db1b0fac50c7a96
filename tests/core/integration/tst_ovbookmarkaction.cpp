// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvBookmark>
#include <OvBookmarkAction>
#include <OvBookmarkGroup>
#include <OvBookmarkOwner>
#include <OvFaviconStore>

#include "testicontheme.h"
#include "testowners.h"

#include <QDesktopServices>
#include <QDomDocument>
#include <QIcon>
#include <QKeySequence>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

// Stands in for the desktop's URL handler of the scheme "ovtest".
class UrlHandler : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

class tst_OvBookmarkAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void texts_data();
    void texts();
    void storedLocationShownAsQUrlShowsIt_data();
    void storedLocationShownAsQUrlShowsIt();
    void icon();
    void metaObject();
    void casts();
    void slotSelectedByName_data();
    void slotSelectedByName();
    void triggerWithoutOwner();
    void triggerWithOwner_data();
    void triggerWithOwner();

private:
    OvBookmark makeBookmark(const QString &title, const QString &href, const QString &description);

    QDomDocument m_doc;
    OvBookmarkGroup m_root;
    UrlHandler m_handler;
};

void tst_OvBookmarkAction::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_doc.setContent(QStringLiteral("<xbel/>")));
    m_root = OvBookmarkGroup(m_doc.documentElement());
    QDesktopServices::setUrlHandler(QStringLiteral("ovtest"), &m_handler, "open");
}

void tst_OvBookmarkAction::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("ovtest"));
}

OvBookmark tst_OvBookmarkAction::makeBookmark(const QString &title, const QString &href, const QString &description)
{
    OvBookmark bookmark = m_root.addBookmark(title, QUrl(href), QString());
    if (!description.isEmpty())
        bookmark.setDescription(description);
    return bookmark;
}

void tst_OvBookmarkAction::texts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("urlText");

    QTest::newRow("plain") << QStringLiteral("Example") << QStringLiteral("https://example.org/a?b=c") << QString()
                           << QStringLiteral("Example") << QStringLiteral("https://example.org/a?b=c")
                           << QStringLiteral("https://example.org/a?b=c");
    QTest::newRow("ampersands doubled") << QStringLiteral("Fish & Chips && Peas &")
                                        << QStringLiteral("https://example.org/") << QString()
                                        << QStringLiteral("Fish && Chips &&&& Peas &&")
                                        << QStringLiteral("https://example.org/")
                                        << QStringLiteral("https://example.org/");
    QTest::newRow("description replaces the tool tip only")
        << QStringLiteral("News") << QStringLiteral("https://example.org/news") << QStringLiteral("Daily & weekly")
        << QStringLiteral("News") << QStringLiteral("Daily & weekly") << QStringLiteral("https://example.org/news");
    QTest::newRow("local file shown as a path")
        << QStringLiteral("Notes") << QStringLiteral("file:///tmp/my%20notes/a.html") << QString()
        << QStringLiteral("Notes") << QStringLiteral("/tmp/my notes/a.html") << QStringLiteral("/tmp/my notes/a.html");
    QTest::newRow("encoded characters decoded for display")
        << QStringLiteral("Umlaut") << QStringLiteral("https://example.org/%C3%BCber") << QString()
        << QStringLiteral("Umlaut") << QStringLiteral("https://example.org/\u00fcber")
        << QStringLiteral("https://example.org/\u00fcber");
}

void tst_OvBookmarkAction::texts()
{
    QFETCH(QString, title);
    QFETCH(QString, href);
    QFETCH(QString, description);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, urlText);

    const OvBookmark bookmark = makeBookmark(title, href, description);
    OvBookmarkAction action(bookmark, nullptr, nullptr);
    QCOMPARE(action.text(), text);
    QCOMPARE(action.iconText(), text);
    // Applications escape their own titles with the same function.
    QCOMPARE(OvBookmarkAction::escapedTitle(title), text);
    // Escaped ampersands: the title never turns into a keyboard mnemonic.
    QVERIFY(QKeySequence::mnemonic(action.text()).isEmpty());
    QCOMPARE(action.toolTip(), toolTip);
    QCOMPARE(action.statusTip(), urlText);
    QCOMPARE(action.whatsThis(), urlText);
}

void tst_OvBookmarkAction::storedLocationShownAsQUrlShowsIt_data()
{
    QTest::addColumn<QString>("href");

    // Stored as found in files, not as QUrl would write them.
    const char *const hrefs[] = {
        "https://example.org/articles/7?ref=menu&lang=en",
        "http://example.org",
        "https://example.org/a-b_c~d/e.f;g,h+i@j!k$l*m:n?o=p&q",
        "https://example.org/a//b/../c/./d",
        "https://example.org/it's",
        "https://example.org/(x)",
        "https://example.org/a?b?c",
        "https://example.org/#top",
        "https://example.org/a b",
        "https://example.org/%C3%BCber",
        "https://example.org/%zz",
        "https://example.org/\u00fcber",
        "https://example.org/[x]",
        "https://example.org/a\"b<c>",
        "https://Example.ORG/Path",
        "HTTPS://example.org/",
        "https://xn--bcher-kva.example/",
        "https://example.org:443/",
        "https://example.org:/",
        "https://user:secret@example.org/",
        "https://[::1]/",
        "https://example..org/",
        "https://.example.org/",
        "https://example.org./",
        "http:///path",
        "http://",
        "https://-example.org/",
        "https://example-.org/",
        "https://a-b.example-c.org/",
        "https://a.-b.org/",
        "http://127.1/",
        "http://010.0.0.1/",
        "http://1.2.3.4/",
        "http://123456789/",
        "http://example.123/",
        "http://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example/",
        "http://localhost/",
        "file:///tmp/my%20notes/a.html",
        "mailto:someone@example.org",
        "example.org/relative",
        "",
    };
    for (const char *href : hrefs)
        QTest::newRow(*href ? href : "empty") << QString::fromUtf8(href);
}

void tst_OvBookmarkAction::storedLocationShownAsQUrlShowsIt()
{
    QFETCH(QString, href);

    OvBookmark bookmark = makeBookmark(QString(), QStringLiteral("https://placeholder.example/"), QString());
    bookmark.internalElement().setAttribute(QStringLiteral("href"), href);
    const QString shown = QUrl(href, QUrl::TolerantMode).toDisplayString(QUrl::PreferLocalFile);
    const OvBookmarkAction action(bookmark, nullptr, nullptr);
    QCOMPARE(action.toolTip(), shown);
    QCOMPARE(action.statusTip(), shown);
    QCOMPARE(action.whatsThis(), shown);
    // Untitled: the location, escaped, stands in for the title (long ones squeezed).
    if (shown.size() <= 40)
        QCOMPARE(action.text(), OvBookmarkAction::escapedTitle(shown));
}

void tst_OvBookmarkAction::icon()
{
    // A theme of our own, so that the named icon is really found.
    QTemporaryDir themes;
    QVERIFY(themes.isValid());
    QVERIFY(OvTest::installIconTheme(themes.path(), {QStringLiteral("go-home")}));

    OvBookmark named = makeBookmark(QStringLiteral("Home"), QStringLiteral("https://example.org/"), QString());
    named.setIcon(QStringLiteral("go-home"));
    const OvBookmarkAction namedAction(named, nullptr, nullptr);
    QCOMPARE(namedAction.icon().name(), QStringLiteral("go-home"));
    QVERIFY(!namedAction.icon().isNull());

    // A long title is shown in its shortened form, escaped all the same.
    const QString longTitle = QStringLiteral("A & B ") + QString(60, QLatin1Char('x'));
    const OvBookmark longOne = makeBookmark(longTitle, QStringLiteral("https://example.org/"), QString());
    const OvBookmarkAction longAction(longOne, nullptr, nullptr);
    QVERIFY(longOne.text().size() < longTitle.size());
    QCOMPARE(longAction.text(), QString(longOne.text()).replace(QLatin1Char('&'), QLatin1String("&&")));

    // A name the theme does not have gives the built-in page icon, never none.
    named.setIcon(QStringLiteral("ovtest-missing"));
    const QIcon fallback = OvBookmarkAction(named, nullptr, nullptr).icon();
    QVERIFY(!fallback.isNull());
    QCOMPARE(fallback.pixmap(16).toImage(), OvFaviconStore::builtinPageIcon().pixmap(16).toImage());
    QVERIFY(!fallback.pixmap(16).toImage().isNull());
}

void tst_OvBookmarkAction::metaObject()
{
    const QMetaObject &mo = OvBookmarkAction::staticMetaObject;
    QCOMPARE(mo.className(), "OvBookmarkAction");
    QCOMPARE(mo.superClass(), &QAction::staticMetaObject);
    QCOMPARE(mo.methodCount() - mo.methodOffset(), 2);
    QCOMPARE(mo.propertyCount(), mo.propertyOffset());

    const QMetaMethod selected = mo.method(mo.methodOffset());
    QCOMPARE(selected.methodSignature(), QByteArray("slotSelected(Qt::MouseButtons,Qt::KeyboardModifiers)"));
    QCOMPARE(selected.methodType(), QMetaMethod::Slot);
    QCOMPARE(selected.access(), QMetaMethod::Public);
    QCOMPARE(selected.parameterNames(), QList<QByteArray>({"mb", "km"}));

    const QMetaMethod triggered = mo.method(mo.methodOffset() + 1);
    QCOMPARE(triggered.methodSignature(), QByteArray("slotTriggered()"));
    QCOMPARE(triggered.methodType(), QMetaMethod::Slot);
    QCOMPARE(triggered.access(), QMetaMethod::Private);
}

void tst_OvBookmarkAction::casts()
{
    const OvBookmark bookmark = makeBookmark(QStringLiteral("Cast"), QStringLiteral("https://example.org/"), QString());
    OvBookmarkAction action(bookmark, nullptr, nullptr);
    QAction *plain = &action;
    OvBookmarkActionInterface *iface = &action;

    QCOMPARE(action.qt_metacast("OvBookmarkAction"), static_cast<void *>(&action));
    QCOMPARE(action.qt_metacast("OvBookmarkActionInterface"), static_cast<void *>(iface));
    QCOMPARE(action.qt_metacast("QAction"), static_cast<void *>(plain));
    QCOMPARE(dynamic_cast<OvBookmarkActionInterface *>(plain), iface);
    QCOMPARE(qobject_cast<OvBookmarkAction *>(plain), &action);

    // The carried bookmark is the node itself: later edits show through it.
    QVERIFY(iface->bookmark() == bookmark);
    OvBookmark edited = bookmark;
    edited.setFullText(QStringLiteral("Renamed"));
    QCOMPARE(iface->bookmark().fullText(), QStringLiteral("Renamed"));
    // while the action keeps the text it was built with.
    QCOMPARE(action.text(), QStringLiteral("Cast"));

    // A plain action in the same menu carries no bookmark.
    QAction other;
    const QList<QAction *> entries{plain, &other};
    QCOMPARE(dynamic_cast<OvBookmarkActionInterface *>(entries.at(0)), iface);
    QVERIFY(!dynamic_cast<OvBookmarkActionInterface *>(entries.at(1)));
}

void tst_OvBookmarkAction::slotSelectedByName_data()
{
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("nothing") << Qt::MouseButtons() << Qt::KeyboardModifiers();
    QTest::newRow("middle") << Qt::MouseButtons(Qt::MiddleButton) << Qt::KeyboardModifiers();
    QTest::newRow("left with ctrl") << Qt::MouseButtons(Qt::LeftButton) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("two buttons, two modifiers")
        << (Qt::LeftButton | Qt::RightButton) << (Qt::ShiftModifier | Qt::AltModifier);
}

void tst_OvBookmarkAction::slotSelectedByName()
{
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    OvTest::RecordingOwner owner;
    const OvBookmark bookmark = makeBookmark(QStringLiteral("Owned"), QStringLiteral("ovtest:owned"), QString());
    OvBookmarkAction action(bookmark, &owner, nullptr);

    // The way menus reach it: by name, with the two flag types.
    QVERIFY(QMetaObject::invokeMethod(&action, "slotSelected", Q_ARG(Qt::MouseButtons, buttons),
                                      Q_ARG(Qt::KeyboardModifiers, modifiers)));
    QCOMPARE(owner.activations.size(), 1);
    QVERIFY(owner.activations.constFirst().bookmark == bookmark);
    QCOMPARE(owner.activations.constFirst().buttons, buttons);
    QCOMPARE(owner.activations.constFirst().modifiers, modifiers);
    QVERIFY(m_handler.opened.isEmpty());
}

void tst_OvBookmarkAction::triggerWithoutOwner()
{
    m_handler.opened.clear();
    const QUrl url(QStringLiteral("ovtest:page?x=1"));
    OvBookmarkAction action(makeBookmark(QStringLiteral("Desk"), url.toString(), QString()), nullptr, nullptr);
    action.trigger();
    QCOMPARE(m_handler.opened, QList<QUrl>{url});

    // A URL nobody can open is dropped without a word.
    OvBookmarkAction broken(makeBookmark(QStringLiteral("Broken"), QStringLiteral("ovnohandler:x"), QString()), nullptr,
                            nullptr);
    broken.trigger();
    QCOMPARE(m_handler.opened.size(), 1);
}

void tst_OvBookmarkAction::triggerWithOwner_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("keyboard, nothing held") << Qt::NoButton << Qt::KeyboardModifiers();
    QTest::newRow("shift held") << Qt::NoButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("middle button held") << Qt::MiddleButton << Qt::KeyboardModifiers();
    QTest::newRow("right button with ctrl and alt") << Qt::RightButton << (Qt::ControlModifier | Qt::AltModifier);
}

void tst_OvBookmarkAction::triggerWithOwner()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    m_handler.opened.clear();

    QWindow window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Hold the buttons and keys through the window system, as a user would.
    if (modifiers != Qt::NoModifier)
        QTest::keyPress(&window, Qt::Key_A, modifiers);
    if (button != Qt::NoButton)
        QTest::mousePress(&window, button, modifiers, QPoint(10, 10));
    QCOMPARE(QGuiApplication::keyboardModifiers(), modifiers);

    OvTest::RecordingOwner owner;
    const OvBookmark bookmark = makeBookmark(QStringLiteral("Held"), QStringLiteral("ovtest:held"), QString());
    OvBookmarkAction action(bookmark, &owner, nullptr);
    action.trigger();

    if (button != Qt::NoButton)
        QTest::mouseRelease(&window, button, modifiers, QPoint(10, 10));
    if (modifiers != Qt::NoModifier)
        QTest::keyRelease(&window, Qt::Key_A, modifiers);

    QCOMPARE(owner.activations.size(), 1);
    QVERIFY(owner.activations.constFirst().bookmark == bookmark);
    QCOMPARE(owner.activations.constFirst().buttons, Qt::MouseButtons(button));
    QCOMPARE(owner.activations.constFirst().modifiers, modifiers);
    QVERIFY(m_handler.opened.isEmpty());
}

QTEST_MAIN(tst_OvBookmarkAction)
#include "tst_ovbookmarkaction.moc"
