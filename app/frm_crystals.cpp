/*
 * Asks how many large and small crystals the map gets, in a window that goes away only after OK.
 * open() zeroes both boxes, centres the window over the main one and pulls it onto the screen. OK
 * writes the numbers into the wizard's choices, completes step 4 and sets m_done, the flag that
 * the close and reject handlers test before they let the window go.
 */
#include "app/frm_crystals.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include "app/child_form.h"
#include "app/form_controls.h"
#include "app/frm_create_map.h"
#include "app/mdi_form1.h"
#include "plan/limits.h"

namespace kestrune {

namespace {

// Moves a shown window so that its frame, title bar first, is on its screen.
void keepOnScreen(QWidget* window)
{
    // QRect::right() is the last column inside the rectangle, hence the + 1. With a screen from 0
    // to 1919 and a frame 400 wide at 1700, the left edge becomes min(1700, 1920 - 400) = 1520.
    // The outer max wins, so a frame larger than the screen still shows its top left corner.
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int left = std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - frame.width()));
    const int top = std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - frame.height()));
    // Only the difference is added to pos(), so a frame already inside the screen does not move.
    window->move(window->pos() + QPoint(left - frame.left(), top - frame.top()));
}

}  // namespace

frmCrystals::frmCrystals(MDIForm1& main, frmCreateMap& wizard)
    : QDialog(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_main(main)
    , m_wizard(wizard)
{
    setObjectName(QStringLiteral("frmCrystals"));
    // The object lives for one showing: an accepted close deletes it, a refused one does not.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Crystals"));
    auto* sldLargeCrystals =
        makeSlider(this, QStringLiteral("sldLargeCrystals"), {kCrystalLimit.min, kCrystalLimit.max, 1, 1, 1, 0});
    auto* sldSmallCrystals =
        makeSlider(this, QStringLiteral("sldSmallCrystals"), {kCrystalLimit.min, kCrystalLimit.max, 1, 1, 1, 0});
    m_txtNumLargeCrystals = makeFollowingBox(this, QStringLiteral("txtNumLargeCrystals"), sldLargeCrystals);
    m_txtNumSmallCrystals = makeFollowingBox(this, QStringLiteral("txtNumSmallCrystals"), sldSmallCrystals);
    auto* command1 = new QPushButton(QStringLiteral("&OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setDefault(true);
    connect(command1, &QPushButton::clicked, this, &frmCrystals::Command1_Click);
    m_command1 = command1;

    auto* layout = new QGridLayout(this);
    layout->addWidget(makeLabelFor(sldLargeCrystals, m_txtNumLargeCrystals, QStringLiteral("Label1"),
                                   QStringLiteral("Large Crystal")),
                      0, 0);
    layout->addWidget(m_txtNumLargeCrystals, 0, 1);
    layout->addWidget(sldLargeCrystals, 0, 2);
    layout->addWidget(makeLabelFor(sldSmallCrystals, m_txtNumSmallCrystals, QStringLiteral("Label2"),
                                   QStringLiteral("Small Crystal")),
                      1, 0);
    layout->addWidget(m_txtNumSmallCrystals, 1, 1);
    layout->addWidget(sldSmallCrystals, 1, 2);
    layout->addWidget(command1, 2, 2, Qt::AlignRight);
    layout->setColumnStretch(2, 1);
    for (QLineEdit* box : {m_txtNumLargeCrystals, m_txtNumSmallCrystals})
        box->setMaximumWidth(twipsFor(this, 600));
}

void frmCrystals::open()
{
    // OK reads the boxes, not the sliders, so the starting values go into the boxes.
    m_txtNumLargeCrystals->setText(QStringLiteral("0"));
    m_txtNumSmallCrystals->setText(QStringLiteral("0"));
    setFixedSize(twipsFor(&m_main, 5790), twipsFor(&m_main, 3255));
    const QRect over = m_main.frameGeometry();
    // Half of each width is taken: a main window at 100 that is 1000 wide and a dialog 380 wide
    // give 100 + 500 - 190 = 410.
    move(over.left() + over.width() / 2 - width() / 2, over.top() + over.height() / 2 - height() / 2);
    show();
    // This has to follow show(), because frameGeometry() includes the title bar and borders only
    // once the window is shown.
    keepOnScreen(this);
    raise();
    activateWindow();
}

void frmCrystals::Command1_Click()
{
    // The choices are filled before finishStep(), since completing the step draws the map from
    // them.
    MapChoices& choices = m_wizard.choices();
    choices.crystals = StepChoice::Given;
    choices.largeCrystals = boxInteger(m_txtNumLargeCrystals);
    choices.smallCrystals = boxInteger(m_txtNumSmallCrystals);
    m_wizard.finishStep(4);
    // Without this before close(), closeEvent() would ignore the request and the window would
    // stay.
    m_done = true;
    // Deletion on close goes through deleteLater(), so m_main can still be used after this call.
    close();
    // The keyboard goes back to the wizard in the main window.
    m_main.activateWindow();
}

void frmCrystals::closeEvent(QCloseEvent* event)
{
    if (!m_done) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so it needs its own test. QDialog::closeEvent() also
// calls reject() on a visible dialog, so after OK the call must pass through or the window would
// not close.
void frmCrystals::reject()
{
    if (m_done)
        QDialog::reject();
}

void frmCrystals::keyPressEvent(QKeyEvent* event)
{
    // A key that pressDialogKey() does not take goes on to QDialog, where Escape ends in reject().
    if (!pressDialogKey(this, event, m_command1, nullptr))
        QDialog::keyPressEvent(event);
}

}  // namespace kestrune
