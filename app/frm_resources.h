#pragma once

#include <vector>

#include "app/child_form.h"

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kestrune {

class frmCreateMap;

// Step 3: the map's resources, automatic from a budget or by hand-defined
// pocket types, then the start patch question.
class frmResources final : public ChildForm {
    Q_OBJECT
public:
    frmResources(MDIForm1& main, frmCreateMap& wizard);
    void open();

private slots:
    void optAutomatic_Click();
    void optManual_Click();
    void cmdContinue_Click();
    void cmdContinue2_Click();
    void cmdAddAst_Click();
    void cmdAddDust_Click();
    void cmdAstPocketType_Click(int n);
    void cmdDUstPocketType_Click(int n);
    void cmdCenterAst_Click();
    void cmdCenterDust_Click();
    void cmdHelp_Click(int index);
    void cmdContinue3_Click();

private:
    struct PocketRow {
        QLabel* label;
        QLineEdit* box;
        QSlider* slider;
        QLabel* sizesLabel;
        std::vector<QRadioButton*> sizes;
        QButtonGroup* sizeGroup;
    };
    QGridLayout* makeAutomaticSide();
    QGridLayout* makeManualSide();
    QWidget* child(const char* name) const;
    PocketRow makePocketRow(const QString& kind, const QString& caption, const QString& sizeName,
                            const QString& sizesLabelName);
    void showPocketRow(const PocketRow& row, bool shown);
    // A new type button under the template of its side.
    QPushButton* addTypeButton(QWidget* column, const QString& name, int n);
    // Adds type n of a side with its button that opens it; 0 after "That's enough".
    int addType(int& types, QWidget* column, const QString& name, void (frmResources::*open)(int));
    void askForStartPatch();

    frmCreateMap& m_wizard;
    int m_numAsteroidTypes = 0;
    int m_numDustTypes = 0;

    QRadioButton* m_optAutomatic;
    QRadioButton* m_optManual;
    std::vector<QWidget*> m_budgetControls;
    QSlider* m_sldTotalRUs;
    QSlider* m_sldPercentAsteroids;
    QLineEdit* m_txtTotalRUs;
    QLineEdit* m_txtAsteroidpct;
    QLineEdit* m_txtDustCloudpct;
    QPushButton* m_cmdContinue;
    PocketRow m_asteroidRow;
    PocketRow m_dustRow;
    QPushButton* m_cmdContinue2;
    std::vector<QPushButton*> m_cmdHelp;
    std::vector<QWidget*> m_manualControls;
    QWidget* m_astTypes;
    QWidget* m_dustTypes;
};

}  // namespace kestrune
