/*
 * Lets the user pick a background and a music track, and keeps the choice in the form until OK is
 * pressed. Selecting a row updates the large name beside the list and, for a background, swaps the
 * preview. Only Command1_Click writes to the wizard's choices, then reports the step as finished
 * and closes the form. Rows are counted from 0 throughout, while background numbers start at 1, so
 * the conversions between them must stay in step.
 */
#include "app/frm_back_music.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/background_previews.h"
#include "app/form_controls.h"
#include "app/frm_create_map.h"
#include "app/mdi_form1.h"
#include "generate/back_music.h"

namespace kestrune {

namespace {

QLabel* chosenName(QWidget* parent, const QString& name, const QString& text)
{
    QLabel* label = makeLabel(parent, name, text);
    QFont font = label->font();
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

frmBackMusic::frmBackMusic(MDIForm1& main, frmCreateMap& wizard)
    : ChildForm(main)
    , m_wizard(wizard)
{
    setObjectName(QStringLiteral("frmBackMusic"));
    auto* fraMusic = new QGroupBox(QStringLiteral("Music"), this);
    fraMusic->setObjectName(QStringLiteral("fraMusic"));
    m_lstMusic = new QListWidget(fraMusic);
    m_lstMusic->setObjectName(QStringLiteral("lstMusic"));
    m_lstMusic->setAccessibleName(fraMusic->title());
    // Tracks are numbered from 0, so a row in this list is the track number itself; the
    // backgrounds below start at 1.
    for (int k = 0; k < kMusicTracks; ++k)
        m_lstMusic->addItem(QString::fromStdString(musicNameFor(k)));
    m_lblMusic = chosenName(fraMusic, QStringLiteral("lblMusic"), QStringLiteral("SongNumber 01"));
    auto* musicLayout = new QVBoxLayout(fraMusic);
    musicLayout->addWidget(m_lstMusic);
    musicLayout->addWidget(m_lblMusic);

    auto* fraBackGround = new QGroupBox(QStringLiteral("Background"), this);
    fraBackGround->setObjectName(QStringLiteral("fraBackGround"));
    m_lstBackGrounds = new QListWidget(fraBackGround);
    m_lstBackGrounds->setObjectName(QStringLiteral("lstBackGrounds"));
    m_lstBackGrounds->setAccessibleName(fraBackGround->title());
    for (int k = 1; k <= kBackgrounds; ++k)
        m_lstBackGrounds->addItem(QString::fromStdString(backgroundNameFor(k)));
    m_lblBackGround = chosenName(fraBackGround, QStringLiteral("lblBackGround"), QStringLiteral("Mission01"));
    auto* backgroundLayout = new QGridLayout(fraBackGround);
    backgroundLayout->addWidget(m_lstBackGrounds, 0, 0, 2, 1);
    // At 96 dots to the inch this is 141 by 121 pixels.
    const QSize pictureSize(twips(2115), twips(1815));
    for (int i = 0; i < kBackgrounds; ++i) {
        QLabel* picture = makeLabel(fraBackGround, QStringLiteral("picMission(%1)").arg(i), QString());
        picture->setPixmap(backgroundPreview(i + 1, pictureSize));
        picture->setAccessibleName(QString::fromStdString(backgroundNameFor(i + 1)));
        picture->setAccessibleDescription(QStringLiteral("A preview of the background"));
        picture->setFixedSize(pictureSize);
        // All the pictures share one cell of the grid, so just one may be visible at a time; the
        // first one matches the starting value of m_shownPicture.
        picture->setVisible(i == 0);
        backgroundLayout->addWidget(picture, 0, 1, Qt::AlignTop);
        // Added in the order of the list's rows, because lstBackGrounds_Click uses the row as the
        // index here.
        m_picMission.push_back(picture);
    }
    backgroundLayout->addWidget(m_lblBackGround, 1, 1, Qt::AlignTop);

    auto* command1 = new QPushButton(QStringLiteral("&OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    // A list's click also comes when the keyboard selects an item: by moving
    // the selection, or by Space on the item the focus alone has marked.
    connect(m_lstBackGrounds, &QListWidget::itemClicked, this, &frmBackMusic::lstBackGrounds_Click);
    // A mouse click on a new row can reach the handler through both signals, which does no harm as
    // it sets the same state again. The check skips the case where the selection was cleared and
    // the current item is no longer selected.
    connect(m_lstBackGrounds, &QListWidget::itemSelectionChanged, this, [this] {
        if (QListWidgetItem* item = m_lstBackGrounds->currentItem(); item && item->isSelected())
            lstBackGrounds_Click(item);
    });
    connect(m_lstMusic, &QListWidget::itemClicked, this, &frmBackMusic::lstMusic_Click);
    connect(m_lstMusic, &QListWidget::itemSelectionChanged, this, [this] {
        if (QListWidgetItem* item = m_lstMusic->currentItem(); item && item->isSelected())
            lstMusic_Click(item);
    });
    connect(command1, &QPushButton::clicked, this, &frmBackMusic::Command1_Click);
    // There is no cancel button, so Escape presses nothing here.
    setDialogButtons(command1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(fraMusic, 0, 0);
    layout->addWidget(fraBackGround, 0, 1);
    layout->addWidget(command1, 1, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 2);
}

void frmBackMusic::open()
{
    // No close box is asked for, so the base class refuses close requests from outside and the
    // user leaves by OK.
    showAsChild(QStringLiteral("Background & Music"), 10455, 8715);
}

void frmBackMusic::lstBackGrounds_Click(QListWidgetItem* item)
{
    const int index = m_lstBackGrounds->row(item);
    // Hiding the old picture comes before showing the new one: when the same row is chosen again
    // both are one label, and the other order would leave it hidden.
    m_picMission[static_cast<std::size_t>(m_shownPicture)]->hide();
    QLabel* picture = m_picMission[static_cast<std::size_t>(index)];
    picture->show();
    picture->setToolTip(item->text());
    m_lblBackGround->setText(item->text());
    m_shownPicture = index;
}

void frmBackMusic::lstMusic_Click(QListWidgetItem* item)
{
    m_lblMusic->setText(item->text());
    m_music = m_lstMusic->row(item);
}

// Works without any selection too: the starting values then give background 0 + 1 = 1 and track 1.
void frmBackMusic::Command1_Click()
{
    MapChoices& choices = m_wizard.choices();
    choices.background = m_shownPicture + 1;
    choices.music = m_music;
    // The choices are stored before the wizard hears that the step is finished, so it finds the
    // new values in place.
    m_wizard.finishStep(6);
    closeForm();
}

}  // namespace kestrune
