/*
 * Builds the About box and lets the user leave it by OK, Enter, Escape or the close box. The
 * constructor makes and lays out all the controls, so open has only to frame the form and place
 * the focus. Both the button and the dialog keys end in cmdOK_Click, which closes the form through
 * the base class.
 */
#include "app/frm_about.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include "app/form_controls.h"
#include "app/mdi_form1.h"
#include "picture/program_icon.h"
#include "plan/program_version.h"

namespace kestrune {

namespace {

// A plain frame one pixel high that shows nothing but its background. Without the automatic fill
// the palette's Window colour would not be painted; the index goes only into the object name.
QFrame* line(QWidget* parent, int index, const QColor& colour)
{
    auto* drawn = new QFrame(parent);
    drawn->setObjectName(QStringLiteral("Line1(%1)").arg(index));
    drawn->setFixedHeight(1);
    drawn->setAutoFillBackground(true);
    QPalette palette = drawn->palette();
    palette.setColor(QPalette::Window, colour);
    drawn->setPalette(palette);
    return drawn;
}

}  // namespace

frmAbout::frmAbout(MDIForm1& main)
    : ChildForm(main)
{
    setObjectName(QStringLiteral("frmAbout"));
    QLabel* picIcon = makeLabel(this, QStringLiteral("picIcon"), QString());
    picIcon->setPixmap(programIconPixmap(48));
    QLabel* lblTitle = makeLabel(this, QStringLiteral("lblTitle"), QStringLiteral("Kestrune for Halcyra"));
    QLabel* lblVersion = makeLabel(this, QStringLiteral("lblVersion"),
                                   QStringLiteral("Version %1").arg(QString::fromLatin1(kProgramVersion)));
    // The font is copied, changed and set again, since a label gives out its font read-only;
    // family and size stay as they were.
    for (QLabel* label : {lblTitle, lblVersion}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    QLabel* lblDescription = makeLabel(this, QStringLiteral("lblDescription"),
                                       QStringLiteral("Made by the Kestrune team - kestrune@example.org"));
    QLabel* label1 = makeLabel(this, QStringLiteral("Label1"),
                               QStringLiteral("With thanks to the writers of the Halcyra map-making guide, whose notes "
                                              "on level files made this possible."));
    label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label1->setAlignment(Qt::AlignCenter);
    // Without wrapping, this long sentence would ask for a width far beyond that of the fixed
    // window.
    label1->setWordWrap(true);
    QLabel* lblDisclaimer =
        makeLabel(this, QStringLiteral("lblDisclaimer"),
                  QStringLiteral("Kestrune is not made or endorsed by Ostvane. Keep a copy of maps you care about."));
    lblDisclaimer->setWordWrap(true);
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // OK is also the cancel button: Escape closes the box.
    setDialogButtons(cmdOK, cmdOK);

    auto* layout = new QGridLayout(this);
    // The icon spans two rows, so that the title and the version stand one above the other beside
    // it.
    layout->addWidget(picIcon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(lblVersion, 1, 1);
    layout->addWidget(lblDescription, 2, 1);
    layout->addWidget(label1, 3, 0, 1, 2);
    // The two lines have a layout of their own with no spacing, so that they touch: grey above
    // white looks like a groove. Directly in the grid they would be set apart by its spacing.
    auto* separator = new QVBoxLayout;
    separator->setSpacing(0);
    separator->addWidget(line(this, 1, QColor(128, 128, 128)));
    separator->addWidget(line(this, 0, Qt::white));
    layout->addLayout(separator, 4, 0, 1, 2);
    layout->addWidget(lblDisclaimer, 5, 0, 1, 2);
    layout->addWidget(cmdOK, 6, 1, Qt::AlignRight);
}

void frmAbout::open()
{
    // At 96 dots to the inch the frame is 480 by 286 pixels.
    showAsChild(QStringLiteral("About "), 7200, 4300, TitleButtons::Close);
    // The button is looked up by the object name that the constructor gave it, so the two texts
    // must stay the same; the result is used without a check.
    findChild<QPushButton*>(QStringLiteral("cmdOK"))->setFocus();
}

void frmAbout::cmdOK_Click()
{
    closeForm();
}

}  // namespace kestrune
