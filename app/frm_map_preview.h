#pragma once

#include "app/child_form.h"

class QTableWidget;

namespace kestrune {

class MapPictureView;

// The map as the steps so far have made it, beside the wizard, with what
// each player finds around their start below it.
class frmMapPreview final : public ChildForm {
    Q_OBJECT
public:
    explicit frmMapPreview(MDIForm1& main);
    // Opens beside `wizard` (a frame in the client area), on the side with
    // more room, as large as that room allows.
    void open(const QRect& wizard);

    // The smallest the window can be made, the table and the legend still readable.
    static constexpr int kMinimumWidth = 240;
    static constexpr int kMinimumHeight = 320;

public slots:
    void redraw();

private slots:
    void mnuSavePicture_Click();

private:
    void fillFairness();

    MapPictureView* m_picture;
    QTableWidget* m_fairness;
};

}  // namespace kestrune
