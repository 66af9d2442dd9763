#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "app/frm_map_preview.h"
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
        // The title bar opens in view, never above or left of the area, and
        // the whole window where the area holds it.
        const QRect frame = window->isWindow() ? window->frameGeometry() : globalRect(window);
        if (c.justOpened) {
            EXPECT_GE(frame.top(), area.top());
            EXPECT_GE(frame.left(), area.left());
            EXPECT_TRUE(screen.contains(frame.topLeft()));
            if (frame.width() <= area.width() && frame.height() <= area.height()) {
                EXPECT_TRUE(area.contains(frame))
                    << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " outside "
                    << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
            }
        }
        // The preview beside the wizard where the area has room for it there;
        // else over the wizard's right part, its left part left to click.
        if (form->objectName() == QStringLiteral("frmMapPreview")) {
            const QRect wizardFrame = globalRect(wizard()->frame());
            if (area.width() >= wizardFrame.width() + 240)
                EXPECT_FALSE(wizardFrame.intersects(frame));
            else
                EXPECT_GE(frame.left() - std::max(area.left(), wizardFrame.left()), 100);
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

// The preview opens in view and stays there as the wizard is clicked, with
// its map as large as the room on each screen allows.
TEST_F(Placement, ThePreviewShowsTheMapInViewAsLargeAsTheRoomAllows)
{
    struct Case {
        QSize screen;
        double scale;
        // The least width of the map across, in logical pixels.
        int mapWidth;
    };
    const Case cases[] = {
        // Beside the wizard, the table below the map.
        {{1024, 768}, 1, 300},
        {{1366, 768}, 1.25, 220},
        {{1600, 1000}, 1.25, 260},
        // Over the wizard's right part, the table beside the map.
        {{800, 800}, 1, 350},
        {{1600, 1000}, 2, 210},
        // No room but for the table and the picture's least.
        {{1024, 768}, 2, 50},
    };
    toStep(2);
    const QRect screen = m_main->screen()->geometry();
    const double scale = m_main->devicePixelRatio();
    const auto found = std::find_if(std::begin(cases), std::end(cases), [&](const Case& c) {
        return c.screen == (QSizeF(screen.size()) * scale).toSize() && c.scale == scale;
    });
    ASSERT_NE(found, std::end(cases)) << "no case for " << screen.width() << "x" << screen.height() << " at " << scale;
    auto* preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
    ASSERT_NE(preview, nullptr);
    QWidget* viewport = m_main->area()->viewport();
    auto* label = find(QStringLiteral("lblStep1"));
    const QRect wizardFrame = globalRect(wizard()->frame());
    // The preview brought forward, then the wizard by a click on its left
    // part; where the wizard is wider than the area, the area scrolls to its focus.
    if (wizardFrame.width() <= viewport->width()) {
        preview->bringToFront();
        settle();
        ASSERT_EQ(m_main->area()->activeSubWindow(), preview->frame());
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        settle();
        EXPECT_EQ(m_main->area()->activeSubWindow(), wizard()->frame());
    }
    const QRect seen(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    const QRect frame = globalRect(preview->frame());
    if (preview->frame()->minimumHeight() <= seen.height()) {
        EXPECT_TRUE(seen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " outside " << seen.width() << "x" << seen.height();
    }
    auto* view = preview->findChild<MapPictureView*>(QStringLiteral("picMap"));
    const double across = view->picture().width() / view->devicePixelRatio();
    EXPECT_GE(across, found->mapWidth);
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
