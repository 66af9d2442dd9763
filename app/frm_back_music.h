/*
 * Declares the form that holds a background and a track as row numbers until OK hands them to the
 * wizard.
 */
#pragma once

#include <vector>

#include "app/child_form.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace kestrune {

class frmCreateMap;

// Step 6: the space background, previewed, and the music track.
class frmBackMusic final : public ChildForm {
    Q_OBJECT
public:
    frmBackMusic(MDIForm1& main, frmCreateMap& wizard);
    void open();

private slots:
    void lstBackGrounds_Click(QListWidgetItem* item);
    void lstMusic_Click(QListWidgetItem* item);
    void Command1_Click();

private:
    // Held by reference, so the wizard must outlive this form.
    frmCreateMap& m_wizard;
    QListWidget* m_lstMusic;
    QListWidget* m_lstBackGrounds;
    QLabel* m_lblMusic;
    QLabel* m_lblBackGround;
    // One preview for each row of m_lstBackGrounds, in the same order.
    std::vector<QLabel*> m_picMission;
    // The row of the visible preview, from 0; the choice stored is one higher.
    int m_shownPicture = 0;
    int m_music = 1;
};

}  // namespace kestrune
