#pragma once

#include "app/child_form.h"

class QLabel;

namespace kestrune {

// The map as the steps so far have made it, beside the wizard.
class frmMapPreview final : public ChildForm {
    Q_OBJECT
public:
    explicit frmMapPreview(MDIForm1& main);
    // Opens beside `wizard` (a frame in the client area), on the side with
    // more room, as large as that room allows.
    void open(const QRect& wizard);

public slots:
    void redraw();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_picture;
};

}  // namespace kestrune
