/*
 * Asks for a map name and a number of players and starts a new map from them. The filters on the
 * two boxes restrict what can be typed, so OK only has to test for empty boxes; it then resets the
 * plan through startNewMap() and opens the wizard on it. Cancel leaves the plan alone.
 */
#include "app/frm_map_name.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "app/form_controls.h"
#include "app/frm_create_map.h"
#include "app/key_filters.h"
#include "app/mdi_form1.h"
#include "app/message_boxes.h"
#include "plan/map_name.h"

namespace kestrune {

frmMapName::frmMapName(MDIForm1& main)
    : ChildForm(main)
    , m_txtMapName(new QLineEdit(this))
    , m_txtNumPlayers(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmMapName"));
    auto* lblMapName = new QLabel(QStringLiteral("Map Name"), this);
    lblMapName->setObjectName(QStringLiteral("lblMapName"));
    m_txtMapName->setObjectName(QStringLiteral("txtMapName"));
    // The box is the filter's parent, so the filter is deleted with it.
    m_txtMapName->setValidator(new MapNameFilter(kMaxMapNameLength, m_txtMapName));
    tieLabel(lblMapName, m_txtMapName);

    auto* lblNumPlayers = new QLabel(QStringLiteral("Number Of Players (2-8)"), this);
    lblNumPlayers->setObjectName(QStringLiteral("lblNumPlayers"));
    m_txtNumPlayers->setObjectName(QStringLiteral("txtNumPlayers"));
    // The 1 limits the box to a single character, on which the conversion in cmdOK_Click() relies.
    m_txtNumPlayers->setValidator(new PlayerDigitFilter(1, m_txtNumPlayers));
    tieLabel(lblNumPlayers, m_txtNumPlayers);

    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    setDialogButtons(cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmMapName::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMapName::cmdCancel_Click);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblMapName, 0, 0);
    layout->addWidget(m_txtMapName, 0, 1);
    layout->addWidget(lblNumPlayers, 1, 0);
    layout->addWidget(m_txtNumPlayers, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
}

void frmMapName::open()
{
    showAsChild(QStringLiteral("Enter Map Name"), 5400, 2400);
    const QSize client = clientSize();
    // The frame has its size only after showAsChild(), so it is placed here. Its bottom edge lands
    // on the middle line: in a client area of 1000 by 700, a frame of 360 by 160 goes to 500 - 180
    // = 320 and 350 - 160 = 190.
    moveFrameTo({client.width() / 2 - frame()->width() / 2, client.height() / 2 - frame()->height()});
    m_txtMapName->setFocus();
}

void frmMapName::cmdOK_Click()
{
    const bool named = !m_txtMapName->text().isEmpty();
    const bool counted = !m_txtNumPlayers->text().isEmpty();
    if (!named || !counted) {
        // At least one box is empty here, so a name that is present means the number is missing,
        // and the other way round. The dialog stays open with what was typed.
        const QString text = named     ? QStringLiteral("Enter the number of players")
                             : counted ? QStringLiteral("Enter a name for your map")
                                       : QStringLiteral("You didn't enter anything!");
        inform(text, QStringLiteral("Oops!"), MessageBox::Icon::Warning);
        return;
    }
    // The filter and the one-character limit leave a digit from 2 to 8.
    startNewMap(main().plan(), m_txtMapName->text().toStdString(),
                static_cast<Integer>(m_txtNumPlayers->text().toInt()));
    // The plan has to be the new map's before this point, because the wizard works on it. open()
    // without an argument starts at step 1.
    auto* wizard = new frmCreateMap(main());
    wizard->open();
    closeForm();
}

void frmMapName::cmdCancel_Click()
{
    // Only Cancel makes this call; after OK the dialog closes without it.
    main().setNewMapEnabled(true);
    closeForm();
}

}  // namespace kestrune
