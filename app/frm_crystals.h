#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kestrune {

class MDIForm1;
class frmCreateMap;

// Step 4: how many large and small crystals. A dialog window of its own,
// centred over the main window: the window manager keeps it above the main
// window, and it is minimised and restored with it.
class frmCrystals final : public QDialog {
    Q_OBJECT
public:
    frmCrystals(MDIForm1& main, frmCreateMap& wizard);
    void open();

protected:
    // The window manager's close box, Alt+F4 and Escape are refused: OK is
    // the way out.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void Command1_Click();

private:
    MDIForm1& m_main;
    frmCreateMap& m_wizard;
    QLineEdit* m_txtNumLargeCrystals;
    QLineEdit* m_txtNumSmallCrystals;
    QPushButton* m_command1;
    bool m_done = false;
};

}  // namespace kestrune
