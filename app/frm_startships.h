#pragma once

#include <vector>

#include "app/child_form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace kestrune {

class frmCreateMap;

// Step 2: the ship types every player starts with, and how many of each.
class frmStartships final : public ChildForm {
    Q_OBJECT
public:
    frmStartships(MDIForm1& main, frmCreateMap& wizard);
    void open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void cmdAdd_Click();
    void Command1_Click();

private:
    struct FleetRow {
        QLabel* lblNewShip;
        QLineEdit* txtNumShips;
    };
    // Row i (from 1) is removed; the rows below it move up, and the keyboard
    // goes on to the row now in its place, else to the one above.
    void removeRow(std::size_t i);
    void placeRow(std::size_t i);
    // The rows' area as tall as its rows, which scroll where the window is shorter.
    void fitRowArea();
    // The mouse over the background: the header and every row label black again.
    void paintRowsBlack();

    frmCreateMap& m_wizard;
    QListWidget* m_lstShips;
    QScrollArea* m_rowScroll;
    QWidget* m_rowArea;
    QLabel* m_header;
    QLineEdit* m_template;
    QPushButton* m_command1;
    std::vector<FleetRow> m_rows;
};

}  // namespace kestrune
