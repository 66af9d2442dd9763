#include "app/child_form.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/mdi_form1.h"

namespace kestrune {

ChildForm::ChildForm(MDIForm1& main)
    : m_main(main)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void ChildForm::showAsChild(const QString& caption, int widthTwips, int heightTwips, TitleButtons buttons)
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons == TitleButtons::Close)
        flags |= Qt::WindowCloseButtonHint;
    m_frame = m_main.area()->addSubWindow(this, flags);
    m_frame->setAttribute(Qt::WA_DeleteOnClose);
    m_frame->setWindowTitle(caption);
    m_frame->setFixedSize(twips(widthTwips), twips(heightTwips));
    const QSize client = clientSize();
    moveFrameTo({client.width() / 2 - m_frame->width() / 2, client.height() / 2 - m_frame->height() / 2});
    m_frame->show();
}

void ChildForm::moveFrameTo(QPoint topLeft)
{
    m_frame->move(topLeft);
}

int ChildForm::twips(int value) const
{
    return value * m_main.logicalDpiX() / 1440;
}

QSize ChildForm::clientSize() const
{
    return m_main.area()->viewport()->size();
}

void ChildForm::setWindowEnabled(bool enabled)
{
    if (m_frame)
        m_frame->setEnabled(enabled);
}

void ChildForm::closeForm()
{
    if (m_frame)
        m_frame->close();
    else
        close();
}

}  // namespace kestrune
