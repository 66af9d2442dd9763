#include "app/mdi_form1.h"

#include <utility>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "app/access_keys.h"
#include "app/child_form.h"
#include "app/frm_about.h"
#include "app/frm_change_folder.h"
#include "app/frm_create_map.h"
#include "app/frm_map_name.h"
#include "picture/program_icon.h"
#include "plan/random_source.h"
#include "writer/map_folder.h"

namespace kestrune {

MDIForm1::MDIForm1(MapPlan& plan)
    : m_plan(plan)
    , m_area(new QMdiArea(this))
    , m_seeds(freshSeed)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Kestrune"));
    setWindowIcon(programIcon());
    setCentralWidget(m_area);
    // Windows bigger than the client area (large fonts, a small screen) are
    // reached by scrolling, and the keyboard's focus is kept in view.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not for the widget just clicked: it is in view, and the area does not
    // move under the mouse.
    m_followFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool clicked = now && QGuiApplication::mouseButtons() != Qt::NoButton &&
                             now->rect().contains(now->mapFromGlobal(QCursor::pos()));
        if (!clicked)
            scrollIntoView(now);
    });

    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuNewMap = mnuFile->addAction(QStringLiteral("Start New Map"), this, &MDIForm1::mnuNewMap_Click);
    m_mnuNewMap->setObjectName(QStringLiteral("mnuNewMap"));
    // The last map's choices again, all steps done, from a new seed.
    m_mnuMakeAnother =
        mnuFile->addAction(QStringLiteral("Make &Another Like This"), this, &MDIForm1::mnuMakeAnother_Click);
    m_mnuMakeAnother->setObjectName(QStringLiteral("mnuMakeAnother"));
    m_mnuMakeAnother->setEnabled(false);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuDash1"));
    QAction* mnuExit = mnuFile->addAction(QStringLiteral("Exit"), this, &MDIForm1::mnuExit_Click);
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    QMenu* mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuOptions->setToolTipsVisible(true);
    m_mnuChangeFolder = mnuOptions->addAction(QStringLiteral("&Change Folder"), this, &MDIForm1::mnuChangeFolder_Click);
    m_mnuChangeFolder->setObjectName(QStringLiteral("mnuChangeFolder"));
    // The preview's window can be closed; this brings it back.
    m_mnuMapPreview = mnuOptions->addAction(QStringLiteral("Show Map &Preview"), this, &MDIForm1::mnuMapPreview_Click);
    m_mnuMapPreview->setObjectName(QStringLiteral("mnuMapPreview"));
    m_mnuMapPreview->setEnabled(false);
    m_mnuCopyCommand =
        mnuOptions->addAction(QStringLiteral("Copy Maker Co&mmand"), this, &MDIForm1::mnuCopyCommand_Click);
    m_mnuCopyCommand->setObjectName(QStringLiteral("mnuCopyCommand"));
    m_mnuCopyCommand->setEnabled(false);

    // An item of the menu bar itself: the window opens once the menu bar has
    // let go of its item, so that the window's control is the last focus heard.
    QAction* mnuAbout = menuBar()->addAction(QStringLiteral("About"));
    connect(mnuAbout, &QAction::triggered, this, &MDIForm1::mnuAbout_Click, Qt::QueuedConnection);
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));

    m_accessKeys = new ChildAccessKeys(this);
    QApplication::instance()->installEventFilter(m_accessKeys);
    menuBar()->installEventFilter(this);
}

// The base classes destroy the child windows, which moves the focus and sends
// key events while this window is no longer whole.
MDIForm1::~MDIForm1()
{
    disconnect(m_followFocus);
    delete m_accessKeys;
}

void MDIForm1::setNewMapEnabled(bool enabled)
{
    m_mnuNewMap->setEnabled(enabled);
    m_mnuMakeAnother->setEnabled(enabled && m_lastMap);
}

void MDIForm1::setMapPreviewEnabled(bool enabled)
{
    m_mnuMapPreview->setEnabled(enabled);
}

void MDIForm1::setMakerCommandEnabled(bool enabled)
{
    m_mnuCopyCommand->setEnabled(enabled);
}

void MDIForm1::setLastMap(const MapChoices& choices)
{
    m_lastMap = choices;
}

void MDIForm1::refreshFolderCaption()
{
    // The folder is shown as it is: an "&" in it is no access key. A long one
    // is shortened in the middle, to half the screen's width, and shown
    // whole as the item's tooltip.
    const QString whole = QString::fromStdString(m_plan.mapsRoot);
    const QString folder = QFontMetrics(m_mnuChangeFolder->font())
                               .elidedText(whole, Qt::ElideMiddle, screen()->availableSize().width() / 2);
    m_mnuChangeFolder->setText(QStringLiteral("Change Map Folder <currently - ") +
                               QString(folder).replace(QLatin1Char('&'), QStringLiteral("&&")) + QStringLiteral(">"));
    m_mnuChangeFolder->setToolTip(whole);
}

void MDIForm1::scrollIntoView(QWidget* widget)
{
    scrollTo(widget, Again::IfShort);
}

void MDIForm1::scrollToOpened(QWidget* frame)
{
    scrollTo(frame, Again::Always);
}

void MDIForm1::scrollTo(QWidget* widget, Again again)
{
    QWidget* viewport = m_area->viewport();
    if (!widget || !viewport->isAncestorOf(widget))
        return;
    const QRect shown = viewport->rect();
    QRect wanted(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    // The window's title bar and left edge too, where they fit with it.
    QWidget* frame = widget;
    while (frame->parentWidget() != viewport)
        frame = frame->parentWidget();
    if (wanted.right() - frame->x() < shown.width())
        wanted.setLeft(frame->x());
    if (wanted.bottom() - frame->y() < shown.height())
        wanted.setTop(frame->y());
    // How far the contents move: the far edge into view, then the near edge.
    const auto shift = [](int nearEdge, int farEdge, int nearShown, int farShown) {
        int by = 0;
        if (farEdge > farShown)
            by = farEdge - farShown;
        if (nearEdge - by < nearShown)
            by = nearEdge - nearShown;
        return by;
    };
    QScrollBar* across = m_area->horizontalScrollBar();
    QScrollBar* down = m_area->verticalScrollBar();
    const int x = across->value() + shift(wanted.left(), wanted.right(), shown.left(), shown.right());
    const int y = down->value() + shift(wanted.top(), wanted.bottom(), shown.top(), shown.bottom());
    across->setValue(x);
    down->setValue(y);
    // The area finds its scroll range only once a window it just placed has
    // been laid out: then once more, for the latest widget asked for.
    const bool reached = across->value() == x && down->value() == y;
    const bool scheduled = m_scrollLater;
    m_scrollLater = again == Again::Always || (again == Again::IfShort && !reached) ? widget : nullptr;
    if (m_scrollLater && !scheduled)
        QTimer::singleShot(0, this, [this] {
            if (QPointer<QWidget> later = std::exchange(m_scrollLater, nullptr))
                scrollTo(later, Again::Never);
        });
}

void MDIForm1::focusAfterClosing(const QMdiSubWindow* frame)
{
    const QList<QMdiSubWindow*> frames = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        auto* form = qobject_cast<ChildForm*>((*it)->widget());
        if (*it != frame && form && (*it)->isVisible() && (*it)->isEnabled()) {
            form->bringToFront();
            return;
        }
    }
    // Nothing else is open: Alt or an access key opens a menu from here.
    menuBar()->setFocus(Qt::OtherFocusReason);
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Qt tells the accessibility bus of no focus on a menu bar, leaving it to
    // the menus it opens: a screen reader would hear nothing when the menu
    // bar takes the focus as the last window closes, or gets it back as the
    // main window is active again.
    if (watched == menuBar() && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MenuBarFocusReason && reason != Qt::PopupFocusReason) {
            QAccessibleEvent focused(menuBar(), QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::mnuNewMap_Click()
{
    setNewMapEnabled(false);
    auto* form = new frmMapName(*this);
    form->open();
}

// The program ends without closing its other windows first: none of them
// could hold it back.
void MDIForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    QApplication::exit(0);
}

void MDIForm1::mnuExit_Click()
{
    QApplication::exit(0);
}

void MDIForm1::mnuChangeFolder_Click()
{
    if (m_changeFolder) {
        m_changeFolder->bringToFront();
        return;
    }
    m_changeFolder = new frmChangeFolder(*this);
    m_changeFolder->open();
}

void MDIForm1::mnuMapPreview_Click()
{
    if (auto* wizard = findChild<frmCreateMap*>(QStringLiteral("frmCreateMap")))
        wizard->showPreview();
}

void MDIForm1::mnuCopyCommand_Click()
{
    if (auto* wizard = findChild<frmCreateMap*>(QStringLiteral("frmCreateMap")))
        QApplication::clipboard()->setText(wizard->makerCommand());
}

void MDIForm1::mnuMakeAnother_Click()
{
    setNewMapEnabled(false);
    auto* wizard = new frmCreateMap(*this);
    wizard->open(m_lastMap);
}

void MDIForm1::mnuAbout_Click()
{
    if (m_about) {
        m_about->bringToFront();
        return;
    }
    m_about = new frmAbout(*this);
    m_about->open();
}

std::unique_ptr<MDIForm1> startApplication(MapPlan& plan, const std::optional<std::string>& mapsRoot)
{
    resetForStartUp(plan, mapsRoot ? *mapsRoot : defaultMapsRoot());
    auto main = std::make_unique<MDIForm1>(plan);
    main->showMaximized();
    main->refreshFolderCaption();
    return main;
}

}  // namespace kestrune
