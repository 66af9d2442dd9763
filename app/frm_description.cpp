/*
 * Lets the user edit the map's description, starting from a suggested text. open() builds the
 * suggestion from the plan as it stands at that moment and today's date; OK hands the edited text
 * to the wizard and then completes step 7. Line breaks are converted on the way in and back again
 * on the way out.
 */
#include "app/frm_description.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/form_controls.h"
#include "app/frm_create_map.h"
#include "app/mdi_form1.h"
#include "generate/date_text.h"
#include "generate/description.h"

namespace kestrune {

frmDescription::frmDescription(MDIForm1& main, frmCreateMap& wizard)
    : ChildForm(main)
    , m_wizard(wizard)
    , m_txtDescription(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmDescription"));
    QLabel* label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Enter Map description.   "));
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    m_txtDescription->setObjectName(QStringLiteral("txtDescription"));
    // The label is tied to the text box, the only field of the form.
    tieLabel(label1, m_txtDescription);
    auto* command1 = new QPushButton(QStringLiteral("&OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    connect(command1, &QPushButton::clicked, this, &frmDescription::Command1_Click);
    // Enter makes new lines in the box; elsewhere it is OK, as is Alt+O.
    setDialogButtons(command1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(m_txtDescription);
    layout->addWidget(command1, 0, Qt::AlignRight);
}

void frmDescription::open()
{
    const std::string suggested = suggestedDescription(main().plan(), todayText());
    // The box holds its line breaks as LF; the description keeps CR LF pairs.
    m_txtDescription->setPlainText(
        QString::fromStdString(suggested).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    showAsChild(QStringLiteral("Description"), 7740, 4665);
}

void frmDescription::Command1_Click()
{
    // The box gives back a lone LF between lines, so each becomes one CR LF pair: "One", LF, "Two"
    // leaves as "One", CR, LF, "Two". The text is stored before finishStep(), so the step is
    // complete only once its description is there.
    m_wizard.setDescription(m_txtDescription->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    m_wizard.finishStep(7);
    closeForm();
}

}  // namespace kestrune
