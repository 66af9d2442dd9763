/*
 * Asks for the map's size and how far things spread in height. Each slider has a box that follows
 * it, and the X slider has two, one for X and one for Y. OK reads the boxes into the wizard's
 * choices and completes step 1, which draws the map from them.
 */
#include "app/frm_map_size.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/form_controls.h"
#include "app/frm_create_map.h"
#include "app/mdi_form1.h"
#include "plan/limits.h"

namespace kestrune {

namespace {

// Returns the label it was given, so that a label can be made, set to wrap and placed in one
// expression.
QLabel* wrapped(QLabel* label)
{
    label->setWordWrap(true);
    return label;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    return wrapped(makeLabel(parent, QString::fromLatin1(name), text));
}

// Ties the label to a slider and its box together; label() above makes a plain text tied to
// nothing.
QLabel* labelFor(QSlider* slider, QLineEdit* box, const char* name, const QString& text)
{
    return wrapped(makeLabelFor(slider, box, QString::fromLatin1(name), text));
}

}  // namespace

frmMapSize::frmMapSize(MDIForm1& main, frmCreateMap& wizard)
    : ChildForm(main)
    , m_wizard(wizard)
{
    setObjectName(QStringLiteral("frmMapSize"));
    // The ends of each range come from the plan's limits, so the dialog offers the same range that
    // those constants define.
    auto* sldrXsize = makeSlider(this, QStringLiteral("sldrXsize"),
                                 {kMapSizeXLimit.min, kMapSizeXLimit.max, 5000, 10000, 10000, 135000});
    auto* sldrZsize = makeSlider(this, QStringLiteral("sldrZsize"),
                                 {kMapSizeZLimit.min, kMapSizeZLimit.max, 100, 1000, 10000, 30000});
    auto* sld3DPlay = makeSlider(this, QStringLiteral("sld3DPlay"),
                                 {kSpreadPercentLimit.min, kSpreadPercentLimit.max, 1, 5, 10, 100});
    m_txtXsize = makeFollowingBox(this, QStringLiteral("txtXsize"), sldrXsize);
    // This box follows the X slider as well, so X and Y cannot differ. It is a local variable
    // because OK never reads it.
    QLineEdit* txtYSize = makeFollowingBox(this, QStringLiteral("txtYSize"), sldrXsize);
    m_txtZSize = makeFollowingBox(this, QStringLiteral("txtZSize"), sldrZsize);
    m_txt3DPlay = makeFollowingBox(this, QStringLiteral("txt3DPlay"), sld3DPlay);
    // A read-only box without frame or focus serves as the percent sign; Tab passes over it.
    auto* percent = new QLineEdit(QStringLiteral("%"), this);
    percent->setObjectName(QStringLiteral("Text1"));
    percent->setReadOnly(true);
    percent->setFocusPolicy(Qt::NoFocus);
    percent->setFrame(false);
    percent->setMaximumWidth(twips(300));
    for (QLineEdit* box : {m_txtXsize, txtYSize, m_txtZSize, m_txt3DPlay})
        box->setMaximumWidth(twips(1200));

    auto* layout = new QGridLayout(this);
    layout->addWidget(
        label(this, "Label1", QStringLiteral("Note: Sorry, the maps can only be square (X-Y) at this time!")), 0, 0, 1,
        4);
    layout->addWidget(labelFor(sldrXsize, m_txtXsize, "lblXSize", QStringLiteral("X:")), 1, 0);
    layout->addWidget(m_txtXsize, 1, 1);
    // The sliders span columns 2 and 3, and the OK button sits in column 3 below them.
    layout->addWidget(sldrXsize, 1, 2, 1, 2);
    // The Y box has no slider of its own, so its label is tied to the box alone.
    layout->addWidget(wrapped(makeLabelFor(txtYSize, QStringLiteral("lblYsize"), QStringLiteral("Y:"))), 2, 0);
    layout->addWidget(txtYSize, 2, 1);
    layout->addWidget(labelFor(sldrZsize, m_txtZSize, "Label2", QStringLiteral("Z:")), 3, 0);
    layout->addWidget(m_txtZSize, 3, 1);
    layout->addWidget(sldrZsize, 3, 2, 1, 2);
    layout->addWidget(
        label(this, "Label3",
              QStringLiteral(
                  "The game's own maps measure 80000, 80000, 23000 (small) and 135000, 135000, 30000 (large).")),
        4, 0, 1, 4);
    layout->addWidget(labelFor(sld3DPlay, m_txt3DPlay, "Label4", QStringLiteral("3D Variation ")), 5, 0);
    auto* spread = new QHBoxLayout;
    spread->addWidget(m_txt3DPlay);
    spread->addWidget(percent);
    layout->addLayout(spread, 5, 1);
    layout->addWidget(sld3DPlay, 5, 2, 1, 2);
    layout->addWidget(
        label(this, "Label5",
              QStringLiteral(
                  "* 0% will place everything in a flat plane, while %100 allows the whole Z range to be used. ")),
        6, 0, 1, 4);
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    setDialogButtons(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmMapSize::cmdOK_Click);
    layout->addWidget(cmdOK, 7, 3, Qt::AlignRight);
    // Extra width goes to column 2, and so to the sliders, while the boxes keep to their maximum
    // width.
    layout->setColumnStretch(2, 1);
}

void frmMapSize::open()
{
    // Sets no values: the boxes show what the constructor gave them.
    showAsChild(QStringLiteral("Select Map Size"), 6675, 6630);
}

void frmMapSize::cmdOK_Click()
{
    // The Y box shows the X slider too: the map is square.
    MapChoices& choices = m_wizard.choices();
    // Marks the size as entered here, as opposed to drawn at random, and goes with the three
    // values below.
    choices.size = StepChoice::Given;
    choices.sizeX = boxSingle(m_txtXsize);
    choices.sizeZ = boxSingle(m_txtZSize);
    choices.spreadPercent = boxInteger(m_txt3DPlay);
    // All the choices must be in place by now, because completing the step draws the map from
    // them.
    m_wizard.finishStep(1);
    closeForm();
}

}  // namespace kestrune
