#include <functional>

#include <QAbstractButton>
#include <QScreen>
#include <QScrollBar>

#include "app/map_picture_view.h"
#include "gui_fixture.h"

namespace kestrune::test {
namespace {

// Every window of the program, on whatever screen the tests run: their own
// ctest runs put them on small screens and at twice the scale.
class Placement : public GuiTest {
protected:
    void toStep(int step)
    {
        startMap(QStringLiteral("Placed"), QStringLiteral("8"));
        for (int done = 1; done < step; ++done)
            doStep(done, 'R');
    }
    void openResources(bool manual)
    {
        toStep(3);
        click(QStringLiteral("cmdResources"));
        clickIn(QStringLiteral("frmResources"), manual ? QStringLiteral("optManual") : QStringLiteral("optAutomatic"));
    }

    // Where `window` may be seen whole: the client area's viewport for a
    // child window, the screen's work area for a window of its own.
    static QRect visibleArea(QWidget* window, QWidget* viewport)
    {
        if (viewport->isAncestorOf(window))
            return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        return window->screen()->availableGeometry();
    }
    static QRect globalRect(QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
};

TEST_F(Placement, EveryButtonOfEveryWindowCanBeBroughtIntoView)
{
    struct Case {
        const char* window;
        std::function<void()> open;
        // False where the user has moved on in the window since it opened.
        bool justOpened = true;
    };
    const Case cases[] = {
        {"frmMapName", [this] { m_main->findChild<QAction*>(QStringLiteral("mnuNewMap"))->trigger(); }},
        {"frmCreateMap", [this] { toStep(1); }},
        {"frmMapPreview", [this] { toStep(1); }},
        {"frmMapSize",
         [this] {
             toStep(1);
             click(QStringLiteral("cmdMapSize"));
         }},
        {"frmStartships",
         [this] {
             toStep(2);
             click(QStringLiteral("cmdStartShips"));
         }},
        {"frmResources", [this] { openResources(false); }},
        {"frmResources", [this] { openResources(true); }, false},
        {"frmAsteroidData",
         [this] {
             openResources(true);
             clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdAddAst"));
         }},
        {"frmDustCloudData",
         [this] {
             openResources(true);
             clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdAddDust"));
         }},
        {"frmCenterAsteroids",
         [this] {
             openResources(true);
             clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdCenterAst"));
         }},
        {"frmCenterDust",
         [this] {
             openResources(true);
             clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdCenterDust"));
         }},
        {"frmHelp",
         [this] {
             openResources(true);
             clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdHelp(0)"));
         }},
        {"frmStartRUs",
         [this] {
             openResources(true);
             m_boxes->setNextAnswer(true);
             clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue3"));
         }},
        {"frmCrystals",
         [this] {
             toStep(4);
             click(QStringLiteral("cmdCrystals"));
         }},
        {"frmSlipGates",
         [this] {
             toStep(5);
             click(QStringLiteral("cmdSlipGates"));
         }},
        {"frmBackMusic",
         [this] {
             toStep(6);
             click(QStringLiteral("cmdBackMusic"));
         }},
        {"frmDescription",
         [this] {
             toStep(7);
             click(QStringLiteral("cmdDescription"));
         }},
        {"frmChangeFolder", [this] { m_main->findChild<QAction*>(QStringLiteral("mnuChangeFolder"))->trigger(); }},
        {"frmAbout", [this] { m_main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger(); }},
    };
    const QRect screen = m_main->screen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.open();
        settle();
        QWidget* form = find(QString::fromLatin1(c.window));
        ASSERT_NE(form, nullptr);
        QWidget* viewport = m_main->area()->viewport();
        QWidget* window = form->isWindow() ? form : form->parentWidget();
        const QRect area = visibleArea(window, viewport);
        // The title bar opens in view, never above or left of the area.
        const QRect frame = window->isWindow() ? window->frameGeometry() : globalRect(window);
        // The preview may open past the area's edge where the wizard leaves no
        // room beside it; never over the wizard.
        if (form->objectName() == QStringLiteral("frmMapPreview")) {
            EXPECT_FALSE(globalRect(wizard()->frame()).intersects(frame));
            // Where the area has room for both side by side, both open in view
            // (the preview's right edge may go under a scroll bar that comes later).
            if (viewport->width() >= wizard()->frame()->width() + 240) {
                EXPECT_TRUE(area.contains(QRect(frame.left(), area.top(), 200, 1)));
                EXPECT_TRUE(area.contains(QRect(globalRect(wizard()->frame()).left(), area.top(), 1, 1)));
            }
        } else if (c.justOpened) {
            EXPECT_GE(frame.top(), area.top());
            EXPECT_GE(frame.left(), area.left());
            EXPECT_TRUE(screen.contains(frame.topLeft()));
        }

        // A mouse reaches the rest of a window bigger than the area by its scroll bars.
        if (!window->isWindow()) {
            EXPECT_TRUE(m_main->area()->horizontalScrollBar()->isVisible() || window->width() <= viewport->width());
            EXPECT_TRUE(m_main->area()->verticalScrollBar()->isVisible() || window->height() <= viewport->height());
        }

        for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(form))
                continue;
            // As Tab brings it into view, or for a disabled one as a user scrolls to it.
            if (button->isEnabled() && button->focusPolicy() & Qt::TabFocus && !button->hasFocus())
                button->setFocus(Qt::TabFocusReason);
            else
                m_main->scrollIntoView(button);
            settle();
            // A button wider or taller than the area shows its top left part.
            const QRect seen = globalRect(button);
            const QRect view = visibleArea(window, viewport);
            const QRect reachable(seen.topLeft(), seen.size().boundedTo(view.size()));
            EXPECT_TRUE(view.contains(reachable))
                << button->objectName().toStdString() << " at " << seen.x() << "," << seen.y() << " " << seen.width()
                << "x" << seen.height() << " outside " << area.x() << "," << area.y() << " " << area.width() << "x"
                << area.height();
            EXPECT_TRUE(globalRect(window).contains(seen))
                << button->objectName().toStdString() << " cut by its window";
        }
        screenshot(m_main.get(), QStringLiteral("Placement.%1.%2x%3")
                                     .arg(QString::fromLatin1(c.window))
                                     .arg(screen.width())
                                     .arg(screen.height()));
        // Afresh for the next window.
        m_main.reset();
        settle();
        m_main = startApplication(m_plan, m_maps.path().string());
        settle();
    }
}

// At a scale other than 1 the picture is drawn again into an image that
// already holds the screen's pixel ratio: it must still show the whole map,
// as a picture drawn afresh at that size does.
TEST_F(Placement, ThePreviewRedrawnShowsWhatAFreshPictureShows)
{
    toStep(1);
    auto* view = find<MapPictureView>(QStringLiteral("picMap"));
    ASSERT_NE(view, nullptr);
    doStep(1, 'R');
    settle();
    view->grab();
    // Drawn again at the size it has.
    click(QStringLiteral("cmdDrawAgain"));
    settle();
    const QImage redrawn = view->grab().toImage();
    // A new size makes a new image; back at the old one the picture is drawn afresh.
    const QSize size = view->size();
    view->resize(size + QSize(10, 10));
    view->grab();
    view->resize(size);
    const QImage fresh = view->grab().toImage();
    ASSERT_EQ(redrawn.size(), fresh.size());
    EXPECT_TRUE(redrawn == fresh) << "scale " << view->devicePixelRatio();
}

}  // namespace
}  // namespace kestrune::test
