#include "app/frm_map_preview.h"

#include <algorithm>

#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "app/map_picture.h"
#include "app/mdi_form1.h"

namespace kestrune {

frmMapPreview::frmMapPreview(MDIForm1& main)
    : ChildForm(main)
    , m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("frmMapPreview"));
    m_picture->setObjectName(QStringLiteral("picMap"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(120, 140);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
}

void frmMapPreview::open(const QRect& wizard)
{
    showAsChild(QStringLiteral("Map Preview"), 6600, 7800, TitleButtons::Close);
    const int roomRight = clientSize().width() - wizard.right() - 1;
    const int roomLeft = wizard.left();
    const int width = std::clamp(std::max(roomLeft, roomRight), 240, frame()->width());
    const int height = std::min(frame()->height() * width / frame()->width(), clientSize().height());
    frame()->setMinimumSize(240, 280);
    frame()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    frame()->resize(width, height);
    const int left = roomRight + 1 >= roomLeft ? std::min(wizard.right() + 1, clientSize().width() - width) : std::max(0, wizard.left() - width);
    moveFrameTo({left, std::max(0, wizard.top())});
    redraw();
}

void frmMapPreview::redraw()
{
    const QSize room = m_picture->size();
    const int width = std::max(100, std::min(room.width(), room.height() * 5 / 6));
    const QImage picture = MapPicture(main().plan(), width * devicePixelRatio()).draw();
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(devicePixelRatio());
    m_picture->setPixmap(pixmap);
}

void frmMapPreview::resizeEvent(QResizeEvent* event)
{
    ChildForm::resizeEvent(event);
    redraw();
}

}  // namespace kestrune
