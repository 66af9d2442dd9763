/*
 * Shows one help page as read-only text. open() picks the page by the main window's help topic, so
 * the topic must be set before the call; OK enables the resource dialog again and then closes this
 * window.
 */
#include "app/frm_help.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/help_pages.h"
#include "app/mdi_form1.h"

namespace kestrune {

frmHelp::frmHelp(MDIForm1& main, ChildForm& resources)
    : ChildForm(main)
    , m_resources(resources)
    , m_text1(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setAccessibleName(QStringLiteral("Help text"));
    // setReadOnly() changes the interaction flags itself, so this has to come after it. Selection
    // by keyboard lets the reader move through the page and copy from it without a mouse.
    m_text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = m_text1->font();
    font.setPointSizeF(9.75);
    m_text1->setFont(font);
    // The palette is copied, changed in one role and set back, so the other colours stay as they
    // were.
    QPalette palette = m_text1->palette();
    palette.setColor(QPalette::Text, QColor(0, 128, 0));
    m_text1->setPalette(palette);

    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &frmHelp::cmdOK_Click);
    setDialogButtons(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text1);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
}

void frmHelp::open()
{
    // The box keeps line breaks as LF.
    m_text1->setPlainText(helpPage(main().helpTopic()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    showAsChild(QStringLiteral("Help"), 8985, 7440);
}

void frmHelp::cmdOK_Click()
{
    // The resource dialog takes input again and has the keyboard focus back.
    m_resources.setWindowEnabled(true);
    closeForm();
}

}  // namespace kestrune
