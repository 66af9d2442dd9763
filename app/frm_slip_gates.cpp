/*
 * Asks for the number of slipgate pairs in three sizes and stores them as the wizard's gate
 * choices. The constructor builds a slider and a following box for each size; open() shows the
 * form, zeroes the boxes and fetches the player count from the plan. OK takes the counts from the
 * boxes, not the sliders, and then finishes step 5.
 */
#include "app/frm_slip_gates.h"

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

frmSlipGates::frmSlipGates(MDIForm1& main, frmCreateMap& wizard)
    : ChildForm(main)
    , m_wizard(wizard)
{
    setObjectName(QStringLiteral("frmSlipGates"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(makeLabel(this, QStringLiteral("lblHeader"), QStringLiteral("Number of Slipgate Pairs")), 0, 1, 1,
                      2);
    // Holds the address of the member pointer, so that the loop below can both create each box and
    // store it in its member.
    struct Row {
        const char* size;
        QLineEdit** box;
    };
    const Row rows[] = {{"Small", &m_txtSmallGate}, {"Medium", &m_txtMediumGate}, {"Large", &m_txtLargeGate}};
    int line = 1;
    for (const Row& row : rows) {
        const QString size = QString::fromLatin1(row.size);
        auto* slider = makeSlider(this, QStringLiteral("sld%1Gate").arg(size),
                                  {kGatePairLimit.min, kGatePairLimit.max, 1, 5, 1, 0});
        *row.box = makeFollowingBox(this, QStringLiteral("txt%1Gate").arg(size), slider);
        (*row.box)->setMaximumWidth(twips(600));
        // The slider and box come first because the label is made for both of them.
        layout->addWidget(
            makeLabelFor(slider, *row.box, QStringLiteral("lbl%1Gate").arg(size), size + QStringLiteral(" Slipgates")),
            line, 0);
        layout->addWidget(*row.box, line, 1);
        layout->addWidget(slider, line, 2);
        ++line;
    }
    QLabel* note =
        makeLabel(this, QStringLiteral("lblNote"),
                  QStringLiteral(
                      "Note: for \"best\" results, make the number of pairs (of one kind)  equal to, or a muliple of,  "
                      "the number of players. That way they will be placed symetrically."));
    note->setWordWrap(true);
    layout->addWidget(note, line++, 0, 1, 3);
    m_lblNumPlayers = makeLabel(this, QStringLiteral("lblNumPlayers"), QString());
    auto* players = new QHBoxLayout;
    players->addWidget(makeLabel(this, QStringLiteral("lblPlayers"), QStringLiteral("Number of Players = ")));
    players->addWidget(m_lblNumPlayers);
    players->addStretch();
    layout->addLayout(players, line, 0, 1, 2);
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &frmSlipGates::cmdOK_Click);
    setDialogButtons(cmdOK);
    layout->addWidget(cmdOK, line, 2, Qt::AlignRight);
    layout->setColumnStretch(2, 1);
}

void frmSlipGates::open()
{
    showAsChild(QStringLiteral("Slipgates"), 6526, 4335);
    for (QLineEdit* box : {m_txtSmallGate, m_txtMediumGate, m_txtLargeGate})
        box->setText(QStringLiteral("0"));
    // Read on each opening, since the number of players belongs to the plan and the label is
    // created empty.
    m_lblNumPlayers->setText(QString::number(main().plan().numPlayers));
}

void frmSlipGates::cmdOK_Click()
{
    MapChoices& choices = m_wizard.choices();
    // Three zeros count as an answer too: the step is marked as given whatever the numbers are.
    choices.gates = StepChoice::Given;
    choices.largeGates = boxInteger(m_txtLargeGate);
    choices.mediumGates = boxInteger(m_txtMediumGate);
    choices.smallGates = boxInteger(m_txtSmallGate);
    // The choices are complete before the wizard is told that the step is done.
    m_wizard.finishStep(5);
    closeForm();
}

}  // namespace kestrune
