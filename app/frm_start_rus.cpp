/*
 * Asks how many rocks of each of four asteroid types a start patch holds and passes the counts to
 * the wizard. It is the optional tail of the resources step, so its OK button finishes step 3 on
 * behalf of frmResources.
 */
#include "app/frm_start_rus.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/form_controls.h"
#include "app/frm_create_map.h"
#include "app/mdi_form1.h"
#include "plan/limits.h"
#include "plan/pocket_kinds.h"

namespace kestrune {

frmStartRUs::frmStartRUs(MDIForm1& main, frmCreateMap& wizard)
    : ChildForm(main)
    , m_wizard(wizard)
{
    setObjectName(QStringLiteral("frmStartRUs"));
    // Without tracking, move events would arrive only while a mouse button is held, and
    // mouseMoveEvent() relies on plain movement.
    setMouseTracking(true);
    auto* layout = new QGridLayout(this);
    // Types count from 1 in the names, captions and RU table, but grid lines and m_txtNumAst count
    // from 0, hence k - 1.
    for (int k = 1; k <= 4; ++k) {
        QLineEdit* box = makeDigitBox(this, QStringLiteral("txtNumAst%1").arg(k), digitCount(kPatchRocksLimit.max));
        layout->addWidget(makeLabelFor(box, QStringLiteral("Label%1").arg(k),
                                       QStringLiteral("Number of asteroid %1 (%2RU) rocks")
                                           .arg(k)
                                           .arg(kAsteroidTypeRUs[static_cast<std::size_t>(k)])),
                          k - 1, 0);
        box->setMaximumWidth(twips(600));
        layout->addWidget(box, k - 1, 1);
        m_txtNumAst[static_cast<std::size_t>(k - 1)] = box;
    }
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &frmStartRUs::cmdOK_Click);
    setDialogButtons(cmdOK);
    layout->addWidget(cmdOK, 4, 1, Qt::AlignRight);
}

void frmStartRUs::open()
{
    showAsChild(QStringLiteral("Start Resource Patch"), 5055, 3720);
    for (QLineEdit* box : m_txtNumAst)
        box->setText(QStringLiteral("0"));
}

void frmStartRUs::mouseMoveEvent(QMouseEvent* event)
{
    m_wizard.setWindowEnabled(false);
    ChildForm::mouseMoveEvent(event);
}

void frmStartRUs::cmdOK_Click()
{
    std::array<Integer, kStartPatchClasses> rocks{};
    // The loop runs over rocks but also indexes the boxes, so kStartPatchClasses must not exceed
    // the four boxes.
    for (std::size_t k = 0; k < rocks.size(); ++k)
        rocks[k] = boxInteger(m_txtNumAst[k]);
    m_wizard.choices().patch = rocks;
    m_wizard.finishStep(3);
    closeForm();
}

}  // namespace kestrune
