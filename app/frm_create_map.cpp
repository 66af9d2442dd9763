/*
 * Runs the map wizard: seven numbered steps, then the button that writes the map. The answers
 * gather in m_choices, and each completed step builds the plan again from those choices and
 * m_seed, so the preview, the written map and the maker's command rest on the same two things. A
 * ticked box calls complete() directly; a step's dialog disables the wizard, and finishStep()
 * enables it before completing the step. Making the map hands the plan to the writer, whose
 * questions come up as message boxes. A successful write closes the wizard and starts removing any
 * replaced map in the background, which the next write waits for.
 */
#include "app/frm_create_map.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>

#include "app/form_controls.h"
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
#include "generate/maker_command.h"
#include "generate/steps.h"
#include "writer/map_writer.h"

namespace kestrune {

namespace {

// The writer's questions, asked in message boxes. While the writer waits
// for another one, a busy cursor and a dialog that can end the wait; the
// window keeps repainting meanwhile.
class MessageBoxQuestions final : public FolderQuestions {
public:
    explicit MessageBoxQuestions(QWidget* window)
        : m_window(window)
    {
    }
    ~MessageBoxQuestions() override
    {
        // Qt stacks override cursors. keepWaiting() sets one, when it makes the dialog, so one
        // restore balances it; without a wait there is nothing to undo.
        if (m_waiting)
            QApplication::restoreOverrideCursor();
    }
    MessageBoxQuestions(const MessageBoxQuestions&) = delete;
    MessageBoxQuestions& operator=(const MessageBoxQuestions&) = delete;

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
        // Any other outcome, such as a box dismissed without a button, is Closed and not No, so
        // that the writer can tell a refusal from no answer.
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
    bool keepWaiting(const std::string& mapsFolder) override
    {
        // The writer calls this again and again while it waits; the first call sets up the dialog
        // and the cursor, later ones only keep them alive.
        if (!m_waiting) {
            // A range from 0 to 0 makes the bar a busy indicator, as the length of the wait is not
            // known.
            m_waiting = std::make_unique<QProgressDialog>(QString::fromStdString(waitingText(mapsFolder)),
                                                          QStringLiteral("Cancel"), 0, 0, m_window);
            m_waiting->setObjectName(QStringLiteral("dlgWaitForWriter"));
            m_waiting->setWindowTitle(QStringLiteral("Kestrune"));
            // The events processed below run in the middle of a write. Modality keeps clicks away
            // from the main window, where Make The Map! could otherwise start a second write
            // inside the first.
            m_waiting->setWindowModality(Qt::WindowModal);
            m_waiting->setMinimumDuration(0);
            m_waiting->show();
            QApplication::setOverrideCursor(Qt::BusyCursor);
        }
        // Handles waiting events for at most 15 ms, enough to repaint and to notice Cancel, then
        // returns to the writer: true to go on waiting, false once the user has cancelled.
        QApplication::processEvents(QEventLoop::AllEvents, 15);
        return !m_waiting->wasCanceled();
    }

private:
    QWidget* m_window;
    // Null until the first wait; a set pointer also means that the busy cursor is on.
    std::unique_ptr<QProgressDialog> m_waiting;
};

// The maker beside this program when it is installed there, else the one
// on the PATH.
std::string makerProgram()
{
#ifdef _WIN32
    const QString name = QStringLiteral("kestrune-make.exe");
#else
    const QString name = QStringLiteral("kestrune-make");
#endif
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    // A file that is missing and one that may not be run both end in the bare name, which is left
    // for the shell to look up.
    return QFileInfo(beside).isExecutable() ? QDir::toNativeSeparators(beside).toStdString() : "kestrune-make";
}

// The removal of the old maps the last overwrite replaced, on a thread of
// its own; the program waits for it before the next write and at its end.
std::future<void>& oldMapRemoval()
{
    // A future from std::async blocks in its destructor until the thread is done. Being static,
    // this one is destroyed at program exit, which gives the wait there without further code.
    static std::future<void> removal;
    return removal;
}

void finishRemovalOfOldMaps()
{
    // The future is invalid before the first overwrite and again after get(), which may not be
    // called on an invalid one. If the removal threw, get() throws the same exception here, inside
    // the try of cmdMakeMap_Click(); the next attempt then finds the future empty and goes on.
    if (oldMapRemoval().valid())
        oldMapRemoval().get();
}

// "Nice Work!", naming the seed, with the buttons that take the user to the
// new map or copy the maker's command that makes it again.
void showSavedMessage(const MapPlan& plan, std::uint64_t seed, const QString& command,
                      const std::vector<std::string>& notes)
{
    // The further buttons beside OK, each with what it does.
    struct Extra {
        QString caption;
        std::function<void()> action;
    };
    const QString folder = QString::fromStdString(plan.mapFolderPath);
    // The actions capture the folder and the command by value. The order here is the order of the
    // buttons, and the answer is an index into it.
    const std::vector<Extra> extras = {
        {QStringLiteral("&Open Folder"),
         [folder] {
             if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
                 inform(QStringLiteral("No file manager could open the folder %1.").arg(folder),
                        QStringLiteral("Open Folder"), MessageBox::Icon::Warning);
         }},
        {QStringLiteral("Copy Maker &Command"), [command] { QApplication::clipboard()->setText(command); }},
    };
    MessageBox box;
    // arg() applies to the seed text alone, not to the joined string, so a %1 in the saved message
    // would stay as it is.
    box.text = QString::fromStdString(savedMessageText(plan)) + QStringLiteral("\n\nSeed %1").arg(seed);
    for (const std::string& note : notes)
        box.text += QStringLiteral("\n\nNote: ") + QString::fromStdString(note);
    box.title = QStringLiteral("Nice Work!");
    for (const Extra& extra : extras)
        box.extraButtons.append(extra.caption);
    const MessageAnswer answer = messageBoxes().show(box);
    // The index counts from 0: 0 opens the folder, 1 copies the command. Any other answer just
    // ends the message.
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

    // One step of the wizard: the button for its dialog and up to two boxes that answer it without
    // one. A null name means that the step has no such box.
    struct Row {
        const char* button;
        const char* caption;
        void (frmCreateMap::*dialog)();
        const char* randomize;
        void (frmCreateMap::*randomizeClick)();
        const char* none;
        void (frmCreateMap::*noneClick)();
    };
    // In step order, so rows[0] is step 1. The click handlers pass the same step numbers to
    // complete() as constants: a row moved here needs its handlers changed too. The doubled
    // ampersand shows as one; a single one would mark a shortcut key.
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
        tieLabel(label, button);
        layout->addWidget(label, step - 1, 0);
        layout->addWidget(button, step - 1, 1);
        controls = {label, button};
        const auto addBox = [&](const char* name, const char* caption, void (frmCreateMap::*click)(), int column) {
            auto* box = new QCheckBox(QString::fromLatin1(caption), this);
            box->setObjectName(QString::fromLatin1(name));
            // Each step has its own: the name says which step it decides.
            box->setAccessibleName(QStringLiteral("Step %1 %2").arg(step).arg(QString::fromLatin1(caption)));
            // This is clicked and not toggled, because tickChosenBoxes() sets the boxes from code,
            // and that must not run the handlers and complete steps.
            connect(box, &QCheckBox::clicked, this, click);
            layout->addWidget(box, step - 1, column);
            controls.push_back(box);
        };
        if (row.randomize)
            addBox(row.randomize, "Randomize", row.randomizeClick, 2);
        if (row.none)
            addBox(row.none, "None", row.noneClick, 3);
        // The label comes first, then the button and the boxes; complete() goes through them in
        // this order to find where the keyboard goes next.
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
    // Steps 1 to 7 fill grid rows 0 to 6, so this is the row below them, across all four columns.
    layout->addWidget(cmdMakeMap, 7, 0, 1, 4);
    // Step 8 has no row in the table: it is the button itself.
    m_steps.setControls(8, {cmdMakeMap});

    // The seed of the map drawn, and drawing it again from another.
    m_lblSeed = makeLabel(this, QStringLiteral("lblSeed"), QString());
    m_lblSeed->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* cmdDrawAgain = new QPushButton(QStringLiteral("Draw &Again"), this);
    cmdDrawAgain->setObjectName(QStringLiteral("cmdDrawAgain"));
    connect(cmdDrawAgain, &QPushButton::clicked, this, &frmCreateMap::cmdDrawAgain_Click);
    // The largest 64-bit number, 18446744073709551615, has 20 digits.
    m_txtSeed = makeDigitBox(this, QStringLiteral("txtSeed"), 20);
    m_txtSeed->setAccessibleName(QStringLiteral("Seed to draw from"));
    auto* cmdUseSeed = new QPushButton(QStringLiteral("&Use Seed"), this);
    cmdUseSeed->setObjectName(QStringLiteral("cmdUseSeed"));
    connect(cmdUseSeed, &QPushButton::clicked, this, &frmCreateMap::cmdUseSeed_Click);
    connect(m_txtSeed, &QLineEdit::returnPressed, this, &frmCreateMap::cmdUseSeed_Click);
    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(m_lblSeed, 1);
    seedRow->addWidget(cmdDrawAgain);
    seedRow->addWidget(m_txtSeed);
    seedRow->addWidget(cmdUseSeed);
    layout->addLayout(seedRow, 8, 0, 1, 4);
    // showSeed() turns these three on and off together.
    m_drawAgainControls = {cmdDrawAgain, m_txtSeed, cmdUseSeed};
}

void frmCreateMap::open(const std::optional<MapChoices>& done)
{
    showAsChild(QStringLiteral("Enter Contraints for Map"), 10275, 9150, TitleButtons::Close);
    MapPlan& plan = main().plan();
    // With `done` the wizard starts from finished choices at its last step; without, from empty
    // ones at step 1, with only the name and the number of players taken from the plan.
    if (done) {
        m_choices = *done;
    } else {
        m_choices = {};
        m_choices.mapName = plan.mapName;
        m_choices.numPlayers = plan.numPlayers;
    }
    // The seed is new even for finished choices, which are therefore drawn differently. Seed and
    // step must both be set before rebuild(), which reads them.
    m_seed = main().newMapSeed();
    m_steps.enter(done ? WizardSteps::kLastStep : 1);
    if (done)
        tickChosenBoxes();
    rebuild();
    main().setMapPreviewEnabled(true);
    main().setMakerCommandEnabled(true);
    // A new map is first seen whole, in the window's last place and size.
    main().previewPlace().view = {};
    showPreview();
    // The wizard comes back to the front after the preview has opened, as the user works here
    // first.
    bringToFront();
    // Seen from its own title bar, not the preview's beside it.
    main().scrollToOpened(frame());
}

void frmCreateMap::tickChosenBoxes()
{
    const auto tick = [this](const char* name, bool ticked) {
        // The name must be one from the constructor's table, since the result of findChild() is
        // used at once and would be null for another.
        findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(ticked);
    };
    tick("chkRandMapSize", m_choices.size == StepChoice::Random);
    tick("chkRandStartShips", m_choices.ships == StepChoice::Random);
    tick("chkNoShips", m_choices.ships == StepChoice::None);
    tick("chkRandResources", m_choices.resources == ResourceMode::Random);
    tick("chkRandCrystals", m_choices.crystals == StepChoice::Random);
    tick("chkNoCrystals", m_choices.crystals == StepChoice::None);
    tick("chkRandSlipGates", m_choices.gates == StepChoice::Random);
    tick("chkNoSlipGates", m_choices.gates == StepChoice::None);
    // Step 6 has no random value of its own: leaving both unset is what stands for it.
    tick("chkRandBackMusic", !m_choices.background && !m_choices.music);
}

void frmCreateMap::setDescription(const QString& description)
{
    m_choices.description = description.toStdString();
}

QString frmCreateMap::description() const
{
    // A description never given and one left empty read the same here.
    return QString::fromStdString(m_choices.description.value_or(std::string()));
}

QString frmCreateMap::makerCommand() const
{
    // The maps folder is kept in the plan, where frmChangeFolder stores it, and not in the
    // wizard's choices. It is added to a copy, so the command names the folder as it is now.
    MapChoices choices = m_choices;
    choices.mapsRoot = main().plan().mapsRoot;
    return QString::fromStdString(commandLine(makerProgram(), makerArguments(choices, m_seed), nativeShell()));
}

void frmCreateMap::rebuild()
{
    // Only finished steps are drawn: none while step 1 is current, three while step 4 is, and
    // never more than kDrawnSteps.
    buildMapPlan(main().plan(), m_choices, m_seed, std::min(m_steps.current() - 1, kDrawnSteps));
    showSeed();
}

void frmCreateMap::showSeed()
{
    m_lblSeed->setText(QStringLiteral("Seed %1").arg(m_seed));
    // While step 1 is current nothing has been drawn, so there is nothing to draw again.
    for (QWidget* control : m_drawAgainControls)
        control->setEnabled(m_steps.current() > 1);
}

void frmCreateMap::drawAgain(std::uint64_t seed)
{
    // The choices and the finished steps stay as they are; only the seed under them changes.
    m_seed = seed;
    rebuild();
    if (m_preview)
        m_preview->redraw();
}

void frmCreateMap::cmdDrawAgain_Click()
{
    drawAgain(main().newMapSeed());
}

void frmCreateMap::cmdUseSeed_Click()
{
    const std::string text = m_txtSeed->text().toStdString();
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // Refuses an empty box, a number too large for 64 bits, and anything left over behind the
    // digits. For example, 18446744073709551616 has 20 digits but is one too many, so from_chars
    // reports it as out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        inform(QStringLiteral("A seed is a whole number from 0 to 18446744073709551615."), QStringLiteral("Use Seed"),
               MessageBox::Icon::Warning);
        return;
    }
    drawAgain(seed);
}

void frmCreateMap::showPreview()
{
    // A wizard has one preview; asking again raises the one that is open.
    if (m_preview) {
        m_preview->bringToFront();
        return;
    }
    // Where the centred wizard leaves neither side room enough, it moves to
    // the left edge: the preview then has all the room right of it, or
    // where that is too narrow too, opens over its right part.
    const int spare = clientSize().width() - frame()->width();
    // With a client width of 1600 and a frame 700 wide at x = 450, spare is 900, and each side has
    // 450. If the preview needed 500, the wizard would move to x = 0 and leave 900 on its right.
    if (std::max(frame()->x(), spare - frame()->x()) < frmMapPreview::kMinimumWidth)
        moveFrameTo({0, frame()->y()});
    m_preview = new frmMapPreview(main());
    // The preview is given the frame's geometry after any move above, so the move has to come
    // first.
    m_preview->open(frame()->geometry());
}

void frmCreateMap::finishStep(int step)
{
    // Undoes the disabling done when the step's dialog was opened. The focus move queued by
    // complete() gives up if the frame is still disabled when it runs.
    setWindowEnabled(true);
    complete(step);
}

void frmCreateMap::complete(int step)
{
    // This comes before rebuild(), which takes the number of steps to draw from m_steps.
    m_steps.complete(step);
    // The keyboard goes on to the next step's button: a ticked box disables
    // itself and drops the focus, and a step's dialog may close only after
    // this, handing the focus to whatever comes next in the wizard.
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            // This runs later, from the event loop. If a step's dialog has been opened by then,
            // the wizard is disabled and the focus must stay where it is.
            if (!frame()->isEnabled())
                return;
            // The label takes no focus by Tab and is passed over, so the step's button gets it;
            // after step 7 that is Make The Map!.
            for (QWidget* control : m_steps.controls(step + 1))
                if (control->focusPolicy() & Qt::TabFocus) {
                    control->setFocus(Qt::TabFocusReason);
                    break;
                }
        },
        Qt::QueuedConnection);
    rebuild();
    // The plan is already up to date, and only the drawing waits for the event loop. Qt drops the
    // queued call if the preview is destroyed first.
    if (m_preview)
        QMetaObject::invokeMethod(m_preview, &frmMapPreview::redraw, Qt::QueuedConnection);
}

void frmCreateMap::closeEvent(QCloseEvent* event)
{
    // Asked before anything is touched, so that a refused close leaves the preview open as well.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // The preview goes first, so that the focus does not move on to it.
    if (m_preview)
        m_preview->closeForm();
    ChildForm::closeEvent(event);
    // Takes back what open() enabled, as the preview and the maker's command both need an open
    // wizard.
    main().setMapPreviewEnabled(false);
    main().setMakerCommandEnabled(false);
    main().setNewMapEnabled(true);
}

void frmCreateMap::cmdMapSize_Click()
{
    auto* dialog = new frmMapSize(main(), *this);
    // No other step can be started, nor the map made, while this dialog is open. The other steps
    // with a dialog do the same.
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::chkRandMapSize_Click()
{
    // The choice is recorded first, because complete() builds the plan from m_choices. The other
    // boxes keep this order.
    m_choices.size = StepChoice::Random;
    complete(1);
}

void frmCreateMap::cmdStartShips_Click()
{
    auto* dialog = new frmStartships(main(), *this);
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::chkRandStartShips_Click()
{
    m_choices.ships = StepChoice::Random;
    complete(2);
}

void frmCreateMap::chkNoShips_Click()
{
    // None and Random share one field, so the later click replaces the earlier.
    m_choices.ships = StepChoice::None;
    complete(2);
}

void frmCreateMap::cmdResources_Click()
{
    auto* dialog = new frmResources(main(), *this);
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::chkRandResources_Click()
{
    m_choices.resources = ResourceMode::Random;
    complete(3);
}

void frmCreateMap::cmdCrystals_Click()
{
    setWindowEnabled(false);
    auto* dialog = new frmCrystals(main(), *this);
    dialog->open();
}

void frmCreateMap::chkRandCrystals_Click()
{
    m_choices.crystals = StepChoice::Random;
    complete(4);
}

void frmCreateMap::chkNoCrystals_Click()
{
    m_choices.crystals = StepChoice::None;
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
    m_choices.gates = StepChoice::Random;
    complete(5);
}

void frmCreateMap::chkNoSlipGates_Click()
{
    m_choices.gates = StepChoice::None;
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
    // Both must be emptied: with one left over from the dialog, the step would not count as random
    // in tickChosenBoxes().
    m_choices.background.reset();
    m_choices.music.reset();
    complete(6);
}

void frmCreateMap::cmdDescription_Click()
{
    auto* dialog = new frmDescription(main(), *this);
    setWindowEnabled(false);
    dialog->open();
}

void frmCreateMap::cmdMakeMap_Click()
{
    MessageBoxQuestions questions(this);
    MapPlan& plan = main().plan();
    WriteResult result;
    // The last guard: whatever the writer throws leaves the wizard and the
    // plan as they were, so that the user can try again.
    const MapPlan before = plan;
    try {
        // The old map of an overwrite goes while the user reads "Nice Work!".
        finishRemovalOfOldMaps();
        result = writeMap(plan, m_choices.description.value_or(std::string()), questions, OldMaps::RemovedLater);
    } catch (const std::exception& error) {
        // The writer works on the plan itself and may have changed it before it threw. It is
        // restored first, so that the message names the maps folder as it was before the attempt.
        plan = before;
        result = {false, "The map was not written in " + plan.mapsRoot + ": " + error.what()};
    } catch (...) {
        plan = before;
        result = {false, "The map was not written in " + plan.mapsRoot + ": an unknown failure."};
    }
    // A question closed unanswered leaves everything as it was, unremarked.
    if (result.cancelled)
        return;
    // Failures the writer reports and exceptions caught above both arrive here, and the wizard
    // stays open for another try.
    if (!result.written) {
        inform(QString::fromStdString(result.message), QStringLiteral("Map Not Written"), MessageBox::Icon::Warning);
        return;
    }
    // Empty when there is no old map to remove. The async policy forces a thread at once, where
    // the default could put the work off until get(). The previous removal was finished before the
    // write, so this assignment has nothing to wait for.
    if (result.removeReplaced)
        oldMapRemoval() = std::async(std::launch::async, std::move(result.removeReplaced));
    // Command and seed are copied while the wizard is still open; after closeForm() the message
    // uses only locals and the plan, which belongs to the main window.
    const QString command = makerCommand();
    const std::uint64_t seed = m_seed;
    // Reached only after a successful write, so a cancelled or failed attempt does not replace the
    // last map's choices.
    main().setLastMap(m_choices);
    closeForm();
    showSavedMessage(plan, seed, command, result.notes);
}

}  // namespace kestrune
