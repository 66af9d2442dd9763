#pragma once

#include "app/child_form.h"

class QBoxLayout;
class QTableWidget;

namespace kestrune {

class MapPictureView;

// The map as the steps so far have made it, beside the wizard, with what
// each player finds around their start below it.
class frmMapPreview final : public ChildForm {
    Q_OBJECT
public:
    explicit frmMapPreview(MDIForm1& main);
    // Opens where it was left last in this run, else beside `wizard` (a
    // frame in the client area) on the side with more room, as large as that
    // room allows; always in view, whole where the area is large enough.
    void open(const QRect& wizard);

    // The smallest the window can be made, the table and the legend still readable.
    static constexpr int kMinimumWidth = 240;
    static constexpr int kMinimumHeight = 320;
    // Where neither side of the wizard has room, the preview opens over it
    // but leaves this much of its left part uncovered, so that a click
    // brings either window to the front.
    static constexpr int kUncoveredWizard = 120;

public slots:
    void redraw();

private slots:
    void mnuSavePicture_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Keeps the window's place, size and view for its next opening.
    void closeEvent(QCloseEvent* event) override;

private:
    void fillFairness();
    // The table below the picture, or beside it where that leaves the map larger.
    void arrange();

    MapPictureView* m_picture;
    QTableWidget* m_fairness;
    QBoxLayout* m_layout;
};

}  // namespace kestrune
