/*
 * Puts the shared pocket fields and an OK button into one grid. On OK the boxes are stored first,
 * then the opening form takes input again and this one closes.
 */
#include "app/pocket_dialog.h"

#include <QGridLayout>
#include <QPushButton>

namespace kestrune {

PocketDialog::PocketDialog(MDIForm1& main, ChildForm& opener, PocketKind kind, const PocketFieldLabels& labels)
    : ChildForm(main)
    , m_opener(opener)
{
    auto* layout = new QGridLayout(this);
    m_fields = addPocketFields(this, layout, kind, labels);
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &PocketDialog::cmdOK_Click);
    setDialogButtons(cmdOK);
    // Spare height goes below the rows, above the button.
    const int spare = layout->rowCount();
    // rowCount() is the first unused row: it becomes the stretching gap, so the button goes one
    // row further.
    layout->setRowStretch(spare, 1);
    layout->addWidget(cmdOK, spare + 1, 3, Qt::AlignRight);
}

void PocketDialog::cmdOK_Click()
{
    store();
    m_opener.setWindowEnabled(true);
    closeForm();
}

}  // namespace kestrune
