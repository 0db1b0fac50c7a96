// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ovdemowindow.h"
#include "ovdemowindow_p.h"

#include <OvBookmarkAction>
#include <OvBookmarkDialog>
#include <OvBookmarkGroup>
#include <OvBookmarkManager>
#include <OvBookmarkMenu>
#include <OvBookmarkStarAction>
#include <OvBookmarkToolBar>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Builds a small browser-like window over one bookmark collection and answers the bookmark
// widgets' questions about its pages. The address line and activated bookmarks meet in openPage(),
// which replaces the current page or adds a tab, and showCurrentPage() then copies the page into
// the labels, the address line, the window title and the star. The page list and the tab bar run
// in parallel, so a change to one must be made to the other at the same index. Two further
// functions paint the window with its menu, and the add-bookmark dialog, into images.
QString pageIcon()
{
    return QStringLiteral("text-html");
}
} // namespace

// Stores the two pointers and creates no widgets. OvDemoWindow calls buildWidgets() once its
// member d holds this object, because methods such as openPage() reach the state through d.
OvDemoWindowPrivate::OvDemoWindowPrivate(OvDemoWindow *window, OvBookmarkManager *bookmarkManager)
    : q(window)
    , manager(bookmarkManager)
{
}

OvDemoWindowPrivate::~OvDemoWindowPrivate()
{
    // The bookmark menus remove their entries from the QMenus they fill, so
    // they go before those menus do.
    rootMenu.reset();
}

// The order matters: addTab() ends in showCurrentPage(), which uses the address line, the star,
// the tab bar and both labels without testing for null, so the first pages are added after all of
// these exist. The widgets belong to their Qt parents; the root menu object alone is owned by this
// class.
void OvDemoWindowPrivate::buildWidgets()
{
    QMenu *fileMenu = q->menuBar()->addMenu(OvDemoWindow::tr("&File", "@title:menu"));
    QAction *newTab = fileMenu->addAction(QIcon::fromTheme(QStringLiteral("tab-new")),
                                          OvDemoWindow::tr("New &Tab", "@action:inmenu"));
    newTab->setShortcut(QKeySequence::AddTab);
    QObject::connect(newTab, &QAction::triggered, q, [this] {
        // The focus moves to the address line so that an address can be typed over about:blank at
        // once.
        addTab({OvDemoWindow::tr("New Tab", "@title:tab"), QUrl(QStringLiteral("about:blank"))});
        addressLine->setFocus();
    });
    QAction *closeTabAction = fileMenu->addAction(QIcon::fromTheme(QStringLiteral("tab-close")),
                                                  OvDemoWindow::tr("&Close Tab", "@action:inmenu"));
    closeTabAction->setShortcut(QKeySequence::Close);
    QObject::connect(closeTabAction, &QAction::triggered, q, [this] { closeTab(tabBar->currentIndex()); });
    fileMenu->addSeparator();
    QAction *quit = fileMenu->addAction(QIcon::fromTheme(QStringLiteral("application-exit")),
                                        OvDemoWindow::tr("&Quit", "@action:inmenu"));
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, q, &QWidget::close);

    bookmarksMenu = q->menuBar()->addMenu(OvDemoWindow::tr("&Bookmarks", "@title:menu"));
    // From here on the menu object knows this owner, although the tab bar does not exist yet. The
    // currentPage functions test for that.
    rootMenu = std::make_unique<OvBookmarkMenu>(manager, this, bookmarksMenu);

    QToolBar *navigation = q->addToolBar(OvDemoWindow::tr("Navigation", "@title:window"));
    navigation->setObjectName(QStringLiteral("navigationToolBar"));
    navigation->setMovable(false);
    addressLine = new QLineEdit(navigation);
    addressLine->setObjectName(QStringLiteral("addressLine"));
    addressLine->setPlaceholderText(OvDemoWindow::tr("Type an address and press Enter", "@info:placeholder"));
    addressLine->setClearButtonEnabled(true);
    navigation->addWidget(addressLine);
    QObject::connect(addressLine, &QLineEdit::returnPressed, q, [this] { navigateTo(addressLine->text()); });

    star = new OvBookmarkStarAction(manager, this, navigation);
    navigation->addAction(star);

    q->addToolBarBreak();
    bookmarksBar = new OvBookmarkToolBar(q);
    bookmarksBar->setObjectName(QStringLiteral("bookmarksToolBar"));
    bookmarksBar->setMovable(false);
    bookmarksBar->setOwner(this);
    q->addToolBar(bookmarksBar);
    auto *central = new QWidget(q);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabBar = new QTabBar(central);
    tabBar->setObjectName(QStringLiteral("pageTabs"));
    tabBar->setDocumentMode(true);
    tabBar->setTabsClosable(true);
    tabBar->setExpanding(false);
    layout->addWidget(tabBar);

    auto *page = new QWidget(central);
    page->setBackgroundRole(QPalette::Base);
    page->setAutoFillBackground(true);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 18, 24, 18);
    pageTitle = new QLabel(page);
    pageTitle->setTextFormat(Qt::PlainText);
    QFont titleFont = pageTitle->font();
    // Scaled from the label's own font instead of a fixed size: a 10 point default gives a 16
    // point title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    pageTitle->setFont(titleFont);
    pageText = new QLabel(page);
    pageText->setTextFormat(Qt::PlainText);
    pageText->setWordWrap(true);
    pageText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pageLayout->addWidget(pageTitle);
    pageLayout->addWidget(pageText);
    pageLayout->addStretch();
    layout->addWidget(page, 1);
    q->setCentralWidget(central);

    // The index sent with the signal is ignored, since showCurrentPage() reads the current one
    // from the tab bar itself.
    QObject::connect(tabBar, &QTabBar::currentChanged, q, [this] { showCurrentPage(); });
    QObject::connect(tabBar, &QTabBar::tabCloseRequested, q, [this](int index) { closeTab(index); });

    QStatusBar *status = q->statusBar();
    QObject::connect(manager, &OvBookmarkManager::error, status,
                     [status](const QString &message) { status->showMessage(message); });

    addTab({OvDemoWindow::tr("Example Domain", "@title:tab"), QUrl(QStringLiteral("https://example.org/"))});
    addTab({OvDemoWindow::tr("Qt Documentation", "@title:tab"), QUrl(QStringLiteral("https://doc.qt.io/"))});
    addTab({OvDemoWindow::tr("Wikipedia", "@title:tab"), QUrl(QStringLiteral("https://www.wikipedia.org/"))});
    // Each addTab() makes its own tab current, so without this line the window would start on the
    // third page.
    tabBar->setCurrentIndex(0);
    // Comes last, when the toolbar row has its owner and that owner has a current page to report.
    bookmarksBar->setManager(manager);
}

// The page is stored before the tab is added, because the first tab in an empty QTabBar becomes
// current at once and emits currentChanged, whose handler looks the index up in pages. A tab's
// text treats an ampersand as a shortcut mark, so the title is escaped for the tab and kept as it
// is in pages.
void OvDemoWindowPrivate::addTab(const Page &page)
{
    pages.append(page);
    const int index = tabBar->addTab(OvBookmarkAction::escapedTitle(page.title));
    tabBar->setTabToolTip(index, page.url.toDisplayString());
    tabBar->setCurrentIndex(index);
    showCurrentPage();
}

void OvDemoWindowPrivate::closeTab(int index)
{
    // One page always stays, so the owner always has a current page.
    if (pages.size() <= 1 || index < 0 || index >= pages.size())
        return;
    // Removed from the list first, because removeTab() can emit currentChanged and the handler
    // must find both sides in step. Closing index 1 of A, B, C leaves A, C in the list, and after
    // removeTab() index 1 means C in both.
    pages.removeAt(index);
    tabBar->removeTab(index);
    showCurrentPage();
}

// Copies the current page outwards and changes no page, so it can run twice for one tab change,
// from the signal and from a direct call. It overwrites whatever is being typed in the address
// line. The star is updated last, after the page it stands for is settled.
void OvDemoWindowPrivate::showCurrentPage()
{
    const int index = tabBar->currentIndex();
    if (index < 0 || index >= pages.size())
        return;
    const Page &page = pages.at(index);
    const QString address = page.url.toDisplayString();
    pageTitle->setText(page.title);
    pageText->setText(OvDemoWindow::tr("%1\n\nA plain text stand-in for the page at this address. "
                                       "Bookmark it from the Bookmarks menu; pick a bookmark to open it here, "
                                       "or Ctrl+click or middle-click it to open it in a new tab.",
                                       "@info page text")
                          .arg(address));
    addressLine->setText(address);
    q->setWindowTitle(page.title);
    star->slotUpdate();
}

void OvDemoWindowPrivate::navigateTo(const QString &text)
{
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    if (!url.isValid() || url.isEmpty())
        return;
    q->openPage(url.host().isEmpty() ? url.toDisplayString() : url.host(), url, false);
}

// An index of -1 stands for both a missing tab bar and a bar without a current tab, and gives an
// empty title. The first case can arise while buildWidgets() is still at work, since the menu gets
// its owner before the tab bar is created.
QString OvDemoWindowPrivate::currentPageTitle() const
{
    const int index = tabBar ? tabBar->currentIndex() : -1;
    return index >= 0 && index < pages.size() ? pages.at(index).title : QString();
}

QUrl OvDemoWindowPrivate::currentPageUrl() const
{
    const int index = tabBar ? tabBar->currentIndex() : -1;
    return index >= 0 && index < pages.size() ? pages.at(index).url : QUrl();
}

QString OvDemoWindowPrivate::currentPageIcon() const
{
    return pageIcon();
}

bool OvDemoWindowPrivate::canOpenTabs() const
{
    return true;
}

// One entry for each open tab in tab order, blank ones included.
QList<OvBookmarkOwner::FutureBookmark> OvDemoWindowPrivate::currentTabBookmarks() const
{
    QList<FutureBookmark> tabs;
    for (const Page &page : pages)
        tabs.append(FutureBookmark(page.title, page.url, pageIcon()));
    return tabs;
}

// The page is opened first and the visit recorded afterwards. Null entries, folders and separators
// have no page to open and are ignored.
void OvDemoWindowPrivate::activateBookmark(const OvBookmark &bookmark, Qt::MouseButtons mb, Qt::KeyboardModifiers km)
{
    if (bookmark.isNull() || bookmark.isGroup() || bookmark.isSeparator())
        return;
    // Either sign is enough: a middle click without a key, or any button with Ctrl held.
    const bool inNewTab = mb.testFlag(Qt::MiddleButton) || km.testFlag(Qt::ControlModifier);
    q->openPage(bookmark.fullText(), bookmark.url(), inNewTab);

    // Record the visit in the collection, when the bookmark belongs to it.
    if (bookmark.internalElement().ownerDocument() == manager->internalDocument()) {
        // The parameter is const, so a second handle is needed for the change. Both refer to the
        // same element, so the visit is written into the collection's document.
        OvBookmark visited = bookmark;
        visited.updateAccessMetadata();
        manager->emitChanged(visited.parentGroup());
    }
}

// Opens the folder's direct bookmarks and passes over subfolders and separators. Each page becomes
// current as it opens, so the last one ends up in front. The pages go straight to openPage(), so
// no visits are recorded here.
void OvDemoWindowPrivate::openFolderinTabs(const OvBookmarkGroup &group)
{
    for (OvBookmark bm = group.first(); !bm.isNull(); bm = group.next(bm)) {
        if (!bm.isGroup() && !bm.isSeparator())
            q->openPage(bm.fullText(), bm.url(), true);
    }
}

// Passes itself off as a middle click, so that the checks and the recording of the visit in
// activateBookmark() apply here too.
void OvDemoWindowPrivate::openInNewTab(const OvBookmark &bookmark)
{
    activateBookmark(bookmark, Qt::MiddleButton, Qt::NoModifier);
}

OvDemoWindow::OvDemoWindow(OvBookmarkManager *manager, QWidget *parent)
    : QMainWindow(parent)
    , d(new OvDemoWindowPrivate(this, manager))
{
    d->buildWidgets();
    resize(900, 600);
}

// Defined in this file because std::unique_ptr needs the complete OvDemoWindowPrivate type to
// delete it.
OvDemoWindow::~OvDemoWindow() = default;

OvBookmarkOwner *OvDemoWindow::bookmarkOwner() const
{
    return d.get();
}

QMenu *OvDemoWindow::bookmarksMenu() const
{
    return d->bookmarksMenu;
}

// An empty title is replaced by the address, so a tab has something to show. Without a current tab
// the page goes into a new one even if inNewTab is false.
void OvDemoWindow::openPage(const QString &title, const QUrl &url, bool inNewTab)
{
    const QString shownTitle = title.isEmpty() ? url.toDisplayString() : title;
    const int index = d->tabBar->currentIndex();
    if (inNewTab || index < 0) {
        d->addTab({shownTitle, url});
        return;
    }
    // Replacing a page leaves the current index alone, so the tab bar emits no currentChanged. The
    // tab's text and tool tip are therefore set by hand and showCurrentPage() is called directly.
    d->pages[index] = {shownTitle, url};
    d->tabBar->setTabText(index, OvBookmarkAction::escapedTitle(shownTitle));
    d->tabBar->setTabToolTip(index, url.toDisplayString());
    d->showCurrentPage();
}

QImage OvDemoWindow::grabWithBookmarksMenu()
{
    // Popups are top-level windows of their own: open them, then paint the
    // window and each open popup at its place into one image.
    QMenu *menu = d->bookmarksMenu;
    menuBar()->setActiveAction(menu->menuAction());
    // Gives the popup a chance to open before its entries are read and one of them is made active.
    QCoreApplication::processEvents();
    QMenu *submenu = nullptr;
    const QList<QAction *> entries = menu->actions();
    for (QAction *action : entries) {
        // Plain commands in the menu do not implement the bookmark interface, so the cast gives
        // null for them and the search goes on to the first entry that is a folder.
        const auto *entry = dynamic_cast<OvBookmarkActionInterface *>(action);
        if (entry && entry->bookmark().isGroup() && action->menu()) {
            menu->setActiveAction(action);
            submenu = action->menu();
            break;
        }
    }
    QCoreApplication::processEvents();

    // The window comes first and the popups follow in opening order, so that later ones are
    // painted on top. submenu stays null when the menu holds no folder, and the loop leaves it
    // out.
    QList<QWidget *> layers{this};
    for (QMenu *popup : {menu, submenu}) {
        if (popup && popup->isVisible())
            layers.append(popup);
    }
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // The rectangles are taken relative to the window's top left corner and united. With a 760 by
    // 440 window and a popup of 300 by 500 at (60, 20), the area becomes 760 by 520. If a popup
    // starts at x = -10, the area does too, and subtracting area.topLeft() while painting shifts
    // every layer right by 10.
    QRect area;
    for (QWidget *layer : std::as_const(layers))
        area |= QRect(layer->mapToGlobal(QPoint(0, 0)) - origin, layer->size());

    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // Parts of the united area that no layer covers show the window's background colour.
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    for (QWidget *layer : std::as_const(layers))
        painter.drawPixmap(layer->mapToGlobal(QPoint(0, 0)) - origin - area.topLeft(), layer->grab());
    painter.end();

    // Closed from the inside out, so that a dialog grabbed afterwards starts without open menus.
    if (submenu)
        submenu->hide();
    menu->hide();
    return image;
}

// The timer is queued before addBookmark() enters its event loop, which is what lets the lambda
// run while the call blocks. dialog and shot are locals of this function and outlive that loop, so
// capturing them by reference holds. Rejecting the dialog ends the loop and lets the call return.
QImage OvDemoWindow::grabAddBookmarkDialog()
{
    QImage shot;
    OvBookmarkDialog dialog(d->manager, this);
    // The dialog runs its own event loop; grab it from there, then cancel.
    QTimer::singleShot(0, &dialog, [&dialog, &shot] {
        shot = dialog.grab().toImage();
        dialog.reject();
    });
    dialog.addBookmark(d->currentPageTitle(), d->currentPageUrl(), d->currentPageIcon(), d->manager->root());
    return shot;
}
