#include "app/frm_create_map.h"

#include <exception>
#include <functional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QUrl>

#include "app/frm_back_music.h"
#include "app/frm_crystals.h"
#include "app/frm_description.h"
#include "app/frm_map_preview.h"
#include "app/frm_map_size.h"
#include "app/frm_resources.h"
#include "app/frm_slip_gates.h"
#include "app/frm_startships.h"
#include "app/mdi_form1.h"
#include "app/message_boxes.h"
#include "generate/automatic_resources.h"
#include "generate/back_music.h"
#include "generate/fleet.h"
#include "generate/slipgates.h"
#include "generate/start_positions.h"
#include "generate/steps.h"
#include "writer/map_writer.h"

namespace kestrune {

namespace {

// The writer's questions, asked in message boxes.
class MessageBoxQuestions final : public FolderQuestions {
public:
    Answer overwriteExisting(const std::string& folderName) override
    {
        MessageBox box;
        box.text = QString::fromStdString(overwriteQuestionText(folderName));
        box.title = QStringLiteral("Problem");
        box.buttons = MessageBox::Buttons::YesNo;
        // Enter alone never overwrites a map.
        box.noIsDefault = true;
        switch (messageBoxes().show(box).kind) {
        case MessageAnswer::Kind::Yes:
            return Answer::Yes;
        case MessageAnswer::Kind::No:
            return Answer::No;
        default:
            return Answer::Closed;
        }
    }
    void folderRenamed(const std::string& folderName) override
    {
        inform(QString::fromStdString(renamedMessageText(folderName)));
    }
    bool createMapsFolder(const std::string& path) override
    {
        return askYesNo(QString::fromStdString(createMapsFolderQuestionText(path)), QStringLiteral("Maps Folder"));
    }
};

// "Nice Work!", with the buttons that take the user to the new map.
void showSavedMessage(const MapPlan& plan)
{
    // The further buttons beside OK, each with what it does.
    struct Extra {
        QString caption;
        std::function<void()> action;
    };
    const QString folder = QString::fromStdString(plan.mapFolderPath);
    const std::vector<Extra> extras = {
        {QStringLiteral("&Open Folder"),
         [folder] {
             if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
                 inform(QStringLiteral("No file manager could open the folder %1.").arg(folder),
                        QStringLiteral("Open Folder"), MessageBox::Icon::Warning);
         }},
    };
    MessageBox box;
    box.text = QString::fromStdString(savedMessageText(plan));
    box.title = QStringLiteral("Nice Work!");
    for (const Extra& extra : extras)
        box.extraButtons.append(extra.caption);
    const MessageAnswer answer = messageBoxes().show(box);
    if (answer.kind == MessageAnswer::Kind::Extra)
        extras[static_cast<std::size_t>(answer.extraButton)].action();
}

}  // namespace

frmCreateMap::frmCreateMap(MDIForm1& main)
    : ChildForm(main)
{
    setObjectName(QStringLiteral("frmCreateMap"));
    auto* layout = new QGridLayout(this);
    layout->setColumnStretch(1, 1);

    struct Row {
        const char* button;
        const char* caption;
        void (frmCreateMap::*dialog)();
        const char* randomize;
        void (frmCreateMap::*randomizeClick)();
        const char* none;
        void (frmCreateMap::*noneClick)();
    };
    const Row rows[] = {
        {"cmdMapSize", "Map Size", &frmCreateMap::cmdMapSize_Click, "chkRandMapSize",
         &frmCreateMap::chkRandMapSize_Click, nullptr, nullptr},
        {"cmdStartShips", "Starting Ships", &frmCreateMap::cmdStartShips_Click, "chkRandStartShips",
         &frmCreateMap::chkRandStartShips_Click, "chkNoShips", &frmCreateMap::chkNoShips_Click},
        {"cmdResources", "Resources", &frmCreateMap::cmdResources_Click, "chkRandResources",
         &frmCreateMap::chkRandResources_Click, nullptr, nullptr},
        {"cmdCrystals", "Crystals", &frmCreateMap::cmdCrystals_Click, "chkRandCrystals",
         &frmCreateMap::chkRandCrystals_Click, "chkNoCrystals", &frmCreateMap::chkNoCrystals_Click},
        {"cmdSlipGates", "Slip Gates", &frmCreateMap::cmdSlipGates_Click, "chkRandSlipGates",
         &frmCreateMap::chkRandSlipGates_Click, "chkNoSlipGates", &frmCreateMap::chkNoSlipGates_Click},
        {"cmdBackMusic", "Background && Music", &frmCreateMap::cmdBackMusic_Click, "chkRandBackMusic",
         &frmCreateMap::chkRandBackMusic_Click, nullptr, nullptr},
        {"cmdDescription", "Description File", &frmCreateMap::cmdDescription_Click, nullptr, nullptr, nullptr, nullptr},
    };
    for (int step = 1; step <= 7; ++step) {
        const Row& row = rows[step - 1];
        std::vector<QWidget*> controls;
        auto* label = new QLabel(QStringLiteral("Step %1").arg(step), this);
        label->setObjectName(QStringLiteral("lblStep%1").arg(step));
        auto* button = new QPushButton(QString::fromLatin1(row.caption), this);
        button->setObjectName(QString::fromLatin1(row.button));
        button->setMinimumHeight(twips(600));
        connect(button, &QPushButton::clicked, this, row.dialog);
        layout->addWidget(label, step - 1, 0);
        layout->addWidget(button, step - 1, 1);
        controls = {label, button};
        const auto addBox = [&](const char* name, const char* caption, void (frmCreateMap::*click)(), int column) {
            auto* box = new QCheckBox(QString::fromLatin1(caption), this);
            box->setObjectName(QString::fromLatin1(name));
            connect(box, &QCheckBox::clicked, this, click);
            layout->addWidget(box, step - 1, column);
            controls.push_back(box);
        };
        if (row.randomize)
            addBox(row.randomize, "Randomize", row.randomizeClick, 2);
        if (row.none)
            addBox(row.none, "None", row.noneClick, 3);
        m_steps.setControls(step, controls);
    }

    auto* cmdMakeMap = new QPushButton(QStringLiteral("Make The Map!"), this);
    cmdMakeMap->setObjectName(QStringLiteral("cmdMakeMap"));
    QFont large = cmdMakeMap->font();
    large.setPointSizeF(large.pointSizeF() * 1.8);
    large.setBold(true);
    cmdMakeMap->setFont(large);
    cmdMakeMap->setMinimumHeight(twips(900));
    connect(cmdMakeMap, &QPushButton::clicked, this, &frmCreateMap::cmdMakeMap_Click);
    layout->addWidget(cmdMakeMap, 7, 0, 1, 4);
    m_steps.setControls(8, {cmdMakeMap});
}

void frmCreateMap::open()
{
    showAsChild(QStringLiteral("Enter Contraints for Map"), 10275, 9150, TitleButtons::Close);
    m_steps.enter(1);
    resetForWizard(main().plan());
    main().setMapPreviewEnabled(true);
    showPreview();
    bringToFront();
    // Seen from its own title bar, not the preview's beside it.
    main().scrollToOpened(frame());
}

void frmCreateMap::showPreview()
{
    if (m_preview) {
        m_preview->bringToFront();
        return;
    }
    m_preview = new frmMapPreview(main());
    m_preview->open(frame()->geometry());
}

void frmCreateMap::finishStep(int step)
{
    setWindowEnabled(true);
    complete(step);
}

void frmCreateMap::complete(int step)
{
    m_steps.complete(step);
    // The keyboard goes on to the next step's button: a ticked box disables
    // itself and drops the focus, and a step's dialog may close only after
    // this, handing the focus to whatever comes next in the wizard.
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            if (!frame()->isEnabled())
                return;
            for (QWidget* control : m_steps.controls(step + 1))
                if (control->focusPolicy() & Qt::TabFocus) {
                    control->setFocus(Qt::TabFocusReason);
                    break;
                }
        },
        Qt::QueuedConnection);
    if (m_preview)
        QMetaObject::invokeMethod(m_preview, &frmMapPreview::redraw, Qt::QueuedConnection);
}

void frmCreateMap::closeEvent(QCloseEvent* event)
{
    ChildForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (m_preview)
        m_preview->closeForm();
    main().setMapPreviewEnabled(false);
    main().setNewMapEnabled(true);
}

void frmCreateMap::cmdMapSize_Click()
{
    auto* dialog = new frmMapSize(main(), *this);
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::chkRandMapSize_Click()
{
    complete(1);
    randomizeMapSize(main().plan());
}

void frmCreateMap::cmdStartShips_Click()
{
    auto* dialog = new frmStartships(main(), *this);
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::chkRandStartShips_Click()
{
    complete(2);
    chooseRandomFleet(main().plan());
}

void frmCreateMap::chkNoShips_Click()
{
    complete(2);
    setNoShips(main().plan());
}

void frmCreateMap::cmdResources_Click()
{
    auto* dialog = new frmResources(main(), *this);
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::chkRandResources_Click()
{
    complete(3);
    chooseRandomResources(main().plan());
}

void frmCreateMap::cmdCrystals_Click()
{
    setWindowEnabled(false);
    auto* dialog = new frmCrystals(main(), *this);
    dialog->open();
}

void frmCreateMap::chkRandCrystals_Click()
{
    randomizeCrystals(main().plan());
    complete(4);
}

void frmCreateMap::chkNoCrystals_Click()
{
    setNoCrystals(main().plan());
    complete(4);
}

void frmCreateMap::cmdSlipGates_Click()
{
    auto* dialog = new frmSlipGates(main(), *this);
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::chkRandSlipGates_Click()
{
    complete(5);
    randomizeSlipgates(main().plan());
}

void frmCreateMap::chkNoSlipGates_Click()
{
    complete(5);
}

void frmCreateMap::cmdBackMusic_Click()
{
    auto* dialog = new frmBackMusic(main(), *this);
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::chkRandBackMusic_Click()
{
    complete(6);
    chooseRandomBackMusic(main().plan());
}

void frmCreateMap::cmdDescription_Click()
{
    auto* dialog = new frmDescription(main(), *this);
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::cmdMakeMap_Click()
{
    MessageBoxQuestions questions;
    MapPlan& plan = main().plan();
    WriteResult result;
    // The last guard: whatever the writer throws leaves the wizard and the
    // plan as they were, so that the user can try again.
    const MapPlan before = plan;
    try {
        result = writeMap(plan, m_description.toStdString(), questions);
    } catch (const std::exception& error) {
        plan = before;
        result = {false, "The map was not written in " + plan.mapsRoot + ": " + error.what()};
    } catch (...) {
        plan = before;
        result = {false, "The map was not written in " + plan.mapsRoot + ": an unknown failure."};
    }
    // A question closed unanswered leaves everything as it was, unremarked.
    if (result.cancelled)
        return;
    if (!result.written) {
        inform(QString::fromStdString(result.message), QStringLiteral("Map Not Written"), MessageBox::Icon::Warning);
        return;
    }
    closeForm();
    showSavedMessage(plan);
}

}  // namespace kestrune
