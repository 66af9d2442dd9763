#pragma once

#include "app/child_form.h"

class QLineEdit;

namespace kestrune {

// The new-map dialog: the map's name and the number of players.
class frmMapName final : public ChildForm {
    Q_OBJECT
public:
    explicit frmMapName(MDIForm1& main);
    // Shows the dialog just above the middle of the main window.
    void open();

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QLineEdit* m_txtMapName;
    QLineEdit* m_txtNumPlayers;
};

}  // namespace kestrune
