/*
 * Shows the plan as a picture with a table of what each player finds near their start, and can
 * save the picture to a file. redraw() brings both up to date with the plan; filling the table
 * also sets the window's least height, so open() redraws before it chooses a place. arrange() puts
 * the table below or beside the picture after each filling and each resize. On closing, the place
 * and view go to the main window, where the next open() finds them.
 */
#include "app/frm_map_preview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/map_picture_view.h"
#include "app/mdi_form1.h"
#include "app/message_boxes.h"
#include "app/save_dialogs.h"
#include "picture/picture_file.h"
#include "plan/fairness.h"

namespace kestrune {

namespace {

// The part of the client area that stays in view whatever scroll bars the
// windows in it bring.
QSize seenSize(const QMdiArea* area)
{
    // maximumViewportSize() is the size without scroll bars, so the thickness of both is taken off
    // whether they show or not: 1200 by 800 with bars 15 thick gives 1185 by 785.
    return area->maximumViewportSize() -
           QSize(area->verticalScrollBar()->sizeHint().width(), area->horizontalScrollBar()->sizeHint().height());
}

}  // namespace

frmMapPreview::frmMapPreview(MDIForm1& main)
    : ChildForm(main)
    , m_picture(new MapPictureView(main.plan(), this))
    , m_fairness(new QTableWidget(this))
{
    setObjectName(QStringLiteral("frmMapPreview"));
    m_picture->setMinimumSize(120, 150);
    m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* mnuSavePicture = new QAction(QStringLiteral("Save Picture…"), this);
    mnuSavePicture->setObjectName(QStringLiteral("mnuSavePicture"));
    connect(mnuSavePicture, &QAction::triggered, this, &frmMapPreview::mnuSavePicture_Click);
    // With ActionsContextMenu the right-click menu is made of the widget's own actions, so adding
    // the action here is what puts it in the menu.
    addAction(mnuSavePicture);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_fairness->setObjectName(QStringLiteral("grdFairness"));
    m_fairness->setColumnCount(7);
    const QString headings[] = {QStringLiteral("Player"),    QStringLiteral("RUs 20 %"), QStringLiteral("RUs 40 %"),
                                QStringLiteral("Asteroids"), QStringLiteral("Dust"),     QStringLiteral("Crystal"),
                                QStringLiteral("Slipgate")};
    // These texts, the headings and the cells in fillFairness() go by the same column order. A new
    // column needs an entry in all three, and the 7 raised in setColumnCount() and both column
    // loops.
    const QString explained[] = {QString(),
                                 QStringLiteral("RUs of the pockets within 20 % of the map's size of the start"),
                                 QStringLiteral("RUs of the pockets within 40 % of the map's size of the start"),
                                 QStringLiteral("The nearest asteroid pocket"),
                                 QStringLiteral("The nearest dust pocket"),
                                 QStringLiteral("The nearest crystal"),
                                 QStringLiteral("The nearest slipgate end")};
    for (int column = 0; column < 7; ++column) {
        auto* heading = new QTableWidgetItem(headings[column]);
        heading->setToolTip(explained[column]);
        m_fairness->setHorizontalHeaderItem(column, heading);
    }
    m_fairness->verticalHeader()->hide();
    m_fairness->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_fairness->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fairness->setSelectionMode(QAbstractItemView::NoSelection);
    // The keyboard reaches the table, so that a screen reader can read it cell by cell.
    m_fairness->setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the table; the arrow keys go from cell to cell.
    m_fairness->setTabKeyNavigation(false);
    m_fairness->setAccessibleName(QStringLiteral("Fairness"));
    m_fairness->setAccessibleDescription(QStringLiteral("What each player finds around their start"));
    m_fairness->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Its size hint is its whole width, every column shown.
    m_fairness->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    // The stretch of 1 gives spare room to the picture; the table keeps its fixed height.
    m_layout->addWidget(m_picture, 1);
    m_layout->addWidget(m_fairness);
}

void frmMapPreview::open(const QRect& wizard)
{
    showAsChild(QStringLiteral("Map Preview"), 6600, 9400, TitleButtons::Close);
    frame()->setMinimumSize(frmMapPreview::kMinimumWidth, frmMapPreview::kMinimumHeight);
    // QWIDGETSIZE_MAX lifts any upper bound, so the user can enlarge the window freely.
    frame()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The table first, which sets how short the window may be.
    redraw();
    const QSize seen = seenSize(main().area());
    const MDIForm1::PreviewPlace& kept = main().previewPlace();
    QRect place = kept.frame;
    // An empty frame counts as no kept place, and one is worked out from the wizard's position.
    if (place.isEmpty()) {
        const int roomLeft = wizard.left();
        // right() is the last column inside the wizard, hence the - 1. With 1200 in view and a
        // wizard from 0 to 699, the room is 1200 - 699 - 1 = 500 on the right and 0 on the left,
        // so the preview starts at 700 and is 500 wide.
        const int roomRight = seen.width() - wizard.right() - 1;
        if (std::max(roomLeft, roomRight) >= frmMapPreview::kMinimumWidth) {
            // Beside the wizard, never over it: the whole height of the roomier side.
            place = roomLeft > roomRight ? QRect(0, 0, roomLeft, seen.height())
                                         : QRect(wizard.right() + 1, 0, roomRight, seen.height());
        } else {
            // Over the wizard's right part, up to the area's right edge.
            const int left = std::min(std::max(0, wizard.left()) + frmMapPreview::kUncoveredWizard,
                                      seen.width() - frmMapPreview::kMinimumWidth);
            // With 800 in view and a wizard at 100, left is min(100 + 120, 800 - 240) = 220 and
            // the width 580. In a narrow area the second term wins: the preview keeps its least
            // width and covers more of the wizard.
            place = QRect(left, 0, seen.width() - left, seen.height());
        }
    }
    // Whole in view, where the area holds the window's least size.
    frame()->resize(place.size().boundedTo(seen));
    // The frame's real size is used, since its minimum may have made it larger than asked. A kept
    // place is pulled back if the area has shrunk: left 900 with a width of 400 in 1000 becomes
    // 600.
    moveFrameTo({std::min(place.left(), seen.width() - frame()->width()),
                 std::min(place.top(), seen.height() - frame()->height())});
    m_picture->setView(kept.view);
}

void frmMapPreview::redraw()
{
    m_picture->planChanged();
    fillFairness();
}

void frmMapPreview::fillFairness()
{
    const auto table = fairnessTable(main().plan());
    // An angle step of 0 is taken to mean that the players have no places yet; the table then has
    // headings but no rows.
    const bool placed = main().plan().playerAngleStep != 0;
    m_fairness->setRowCount(placed ? static_cast<int>(table.size()) : 0);
    // An empty optional, where a player has nothing of that kind to measure to, shows as a dash.
    const auto distance = [](const std::optional<double>& metres) {
        return metres ? MapPicture::lengthText(*metres) : QStringLiteral("-");
    };
    for (int row = 0; placed && row < static_cast<int>(table.size()); ++row) {
        const PlayerFairness& player = table[std::size_t(row)];
        // The RUs are rounded to whole numbers, halves away from zero: 1249.5 shows as 1250.
        const QString cells[] = {QString::number(player.player),
                                 QString::number(std::llround(player.nearRUs)),
                                 QString::number(std::llround(player.farRUs)),
                                 distance(player.nearestAsteroids),
                                 distance(player.nearestDust),
                                 distance(player.nearestCrystal),
                                 distance(player.nearestSlipgate)};
        for (int column = 0; column < 7; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(column == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            // The table owns its items and deletes the one it replaces, so filling it again leaks
            // nothing.
            m_fairness->setItem(row, column, item);
        }
    }
    // Tall enough for every row, so the table never scrolls.
    m_fairness->resizeRowsToContents();
    // Room for the scroll bar that a narrow window shows.
    int height = m_fairness->horizontalHeader()->sizeHint().height() +
                 m_fairness->horizontalScrollBar()->sizeHint().height() + 2 * m_fairness->frameWidth();
    // A heading of 25, a scroll bar of 15, a frame of 1 on both edges and three rows of 30 make 25
    // + 15 + 2 + 90 = 132.
    for (int row = 0; row < m_fairness->rowCount(); ++row)
        height += m_fairness->rowHeight(row);
    // The height is fixed before arrange(), which reads it to work out the room left for the
    // picture.
    m_fairness->setFixedHeight(height);
    arrange();
    // The window is never made so small that the table is cut: the picture
    // shrinks to its least first.
    if (frame()) {
        // What the frame adds around the content, such as the title bar. With 30 of it, a table of
        // 132, the picture's least height of 150 and the spacing of 2, the sum is 314, so
        // kMinimumHeight of 320 holds; eight rows of 30 make the table 282 and the minimum 464.
        const int chrome = frame()->height() - this->height();
        frame()->setMinimumHeight(
            std::max(frmMapPreview::kMinimumHeight, chrome + height + m_picture->minimumHeight() + 2));
    }
}

// Works out how wide the picture would be in either layout and takes the wider. A tie keeps the
// table below. Beside also needs the picture's least width of 120: a table 500 wide with a spacing
// of 2 leaves 98 in a window of 600, so the table stays below, while a window of 900 leaves 398
// and the widths decide.
void frmMapPreview::arrange()
{
    const int tableWidth = m_fairness->sizeHint().width();
    const int spacing = m_layout->spacing();
    const double ratio = devicePixelRatio();
    const QSize besideRoom = size() - QSize(tableWidth + spacing, 0);
    const int below = MapPictureView::pictureWidthFor(size() - QSize(0, m_fairness->height() + spacing), ratio);
    const bool beside =
        besideRoom.width() >= m_picture->minimumWidth() && MapPictureView::pictureWidthFor(besideRoom, ratio) > below;
    m_layout->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Beside the picture the table stays at the top; below it the alignment is cleared, so that
    // the table fills the width.
    m_layout->setAlignment(m_fairness, beside ? Qt::AlignTop : Qt::Alignment());
}

void frmMapPreview::resizeEvent(QResizeEvent* event)
{
    ChildForm::resizeEvent(event);
    // The better layout depends on the window's shape, so it is chosen again at each new size.
    arrange();
}

void frmMapPreview::closeEvent(QCloseEvent* event)
{
    ChildForm::closeEvent(event);
    // The base class decides first, and a refused close keeps nothing. The place is stored in the
    // main window because it has to outlive this one.
    if (event->isAccepted() && frame())
        main().previewPlace() = {frame()->geometry(), m_picture->view()};
}

void frmMapPreview::mnuSavePicture_Click()
{
    const MapPlan& plan = main().plan();
    // The suggested file name is the map's name without spaces: "Two Rings" gives "TwoRings.png".
    // A name that is empty or only spaces gives "map.png".
    QString name = QString::fromStdString(plan.mapName).remove(QLatin1Char(' '));
    if (name.isEmpty())
        name = QStringLiteral("map");
    QString path = saveDialogs().askSaveFileName(
        QStringLiteral("Save Picture"), QDir::home().filePath(name + QStringLiteral(".png")),
        QStringLiteral("PNG pictures (*.png);;JPEG pictures (*.jpg *.jpeg)"), QStringLiteral("png"));
    // Without a path there is nothing to save, and the handler ends without a message.
    if (path.isEmpty())
        return;
    // The format the name's suffix says; a name without one of them gets ".png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is compared in lower case, so "a.JPG" is saved as JPEG. "a.bmp" becomes
    // "a.bmp.png" and is saved as PNG, so name and format agree.
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    if (!jpeg && suffix != QLatin1String("png"))
        path += QStringLiteral(".png");
    std::string error;
    // The file is made from the plan, not from m_picture, so the view chosen in the window is not
    // passed on.
    if (!savePictureFile(plan, path.toStdString(), error, jpeg ? "JPEG" : "PNG"))
        inform(QStringLiteral("The picture could not be saved.\n\n%1").arg(QString::fromStdString(error)),
               QStringLiteral("Save Picture"), MessageBox::Icon::Warning);
}

}  // namespace kestrune
