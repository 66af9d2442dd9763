/*
 * Settles the map's resources, either from a budget or from pocket types defined by hand, and
 * stores the result in the wizard's choices. The constructor builds both sides once; open() resets
 * them and leaves the user a choice of mode, and the mode picked decides which controls wake up.
 * The automatic side has two stages, budget then pockets, and reads its values from the text boxes
 * beside the sliders. The manual side opens editor forms that work on the map plan, from which the
 * last button copies into the choices. Both ways end by asking about a start patch and closing the
 * form.
 */
#include "app/frm_resources.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "app/form_controls.h"
#include "app/frm_asteroid_data.h"
#include "app/frm_center_asteroids.h"
#include "app/frm_center_dust.h"
#include "app/frm_create_map.h"
#include "app/frm_dust_cloud_data.h"
#include "app/frm_help.h"
#include "app/frm_start_rus.h"
#include "app/mdi_form1.h"
#include "app/message_boxes.h"
#include "generate/steps.h"
#include "plan/limits.h"

namespace kestrune {

namespace {

// A line edit dressed as plain text: read-only, frameless and out of the focus order, so neither
// Tab nor a click lands on it.
QLineEdit* percentSign(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(QStringLiteral("%"), parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFrame(false);
    box->setMaximumWidth(twipsFor(parent, 250));
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* created = new QPushButton(caption, parent);
    // The object name is more than a label for debugging: child() and the tab order code find
    // several of these buttons by it.
    created->setObjectName(name);
    return created;
}

}  // namespace

frmResources::frmResources(MDIForm1& main, frmCreateMap& wizard)
    : ChildForm(main)
    , m_wizard(wizard)
{
    setObjectName(QStringLiteral("frmResources"));
    auto* layout = new QHBoxLayout(this);
    // The automatic side has to be built first, because makeManualSide() places m_cmdHelp[0],
    // which makeAutomaticSide() creates.
    layout->addLayout(makeAutomaticSide(), 3);
    layout->addSpacing(twips(300));
    layout->addLayout(makeManualSide(), 2);
    for (int i = 0; i < 2; ++i)
        connect(m_cmdHelp[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdHelp_Click(i); });

    // The keyboard goes down the automatic side, then down the manual side.
    QWidget* const chain[] = {
        m_dustRow.sizes.back(), m_cmdHelp[1],          m_cmdContinue2,         m_optManual,  child("cmdAddAst"),
        child("cmdAddDust"),    child("cmdCenterAst"), child("cmdCenterDust"), m_cmdHelp[0], child("cmdContinue3")};
    // Each call puts one widget right after its predecessor, so the pairs must be linked from
    // front to back. Starting at 1 gives the first pair, the last dust size button and the
    // automatic Help button.
    for (std::size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Finds a descendant by object name and gives null when there is none, so a name passed in must
// match the one set when the control was made. It serves the manual side's buttons that have no
// member pointer.
QWidget* frmResources::child(const char* name) const
{
    return findChild<QWidget*>(QString::fromLatin1(name));
}

QGridLayout* frmResources::makeAutomaticSide()
{
    // The budget, then pocket counts and sizes.
    auto* automatic = new QGridLayout;
    m_optAutomatic = new QRadioButton(QStringLiteral("Automatic"), this);
    m_optAutomatic->setObjectName(QStringLiteral("optAutomatic"));
    QLabel* lblTotalResources =
        makeLabel(this, QStringLiteral("lblTotalResources"),
                  QStringLiteral("Total Resources (RUs) of Asteroids and Dust Clouds combined:"));
    lblTotalResources->setWordWrap(true);
    m_sldTotalRUs = makeSlider(this, QStringLiteral("sldTotalRUs"),
                               {kTotalRUsLimit.min, kTotalRUsLimit.max, 20000, 50000, 100000, kTotalRUsLimit.min});
    m_txtTotalRUs = makeFollowingBox(this, QStringLiteral("txtTotalRUs"), m_sldTotalRUs);
    // The longest text allowed is as many digits as the upper limit has, so raising the limit
    // widens the box's capacity with it.
    m_txtTotalRUs->setMaxLength(digitCount(kTotalRUsLimit.max));
    m_txtTotalRUs->setMaximumWidth(twips(1100));
    tieLabel(lblTotalResources, m_sldTotalRUs, m_txtTotalRUs);
    m_sldPercentAsteroids =
        makeSlider(this, QStringLiteral("sldPercentAsteroids"),
                   {kAsteroidPercentLimit.min, kAsteroidPercentLimit.max, 1, 5, 5, kAsteroidPercentLimit.min});
    m_txtAsteroidpct = makeFollowingBox(this, QStringLiteral("txtAsteroidpct"), m_sldPercentAsteroids);
    m_txtDustCloudpct = new QLineEdit(this);
    m_txtDustCloudpct->setObjectName(QStringLiteral("txtDustCloudpct"));
    m_txtDustCloudpct->setReadOnly(true);
    // Click focus keeps this derived value off the Tab path while its text can still be selected
    // with the mouse.
    m_txtDustCloudpct->setFocusPolicy(Qt::ClickFocus);
    // The dust share is whatever the asteroids leave: a slider value of 30 shows 70 here. The
    // signal comes only when the value changes, so open() has to fill in the first text itself.
    connect(m_sldPercentAsteroids, &QSlider::valueChanged, this,
            [this](int value) { m_txtDustCloudpct->setText(QString::number(100 - value)); });
    for (QLineEdit* box : {m_txtAsteroidpct, m_txtDustCloudpct})
        box->setMaximumWidth(twips(600));
    QLabel* lblAsteroids = makeLabel(this, QStringLiteral("lblAsteroids"), QStringLiteral("Asteroids:"));
    QLabel* lblDustClouds = makeLabel(this, QStringLiteral("lblDustClouds"), QStringLiteral("Dust Clouds:"));
    tieLabel(lblAsteroids, m_txtAsteroidpct);
    tieLabel(lblDustClouds, m_txtDustCloudpct);
    // The slider under the two shares moves both; no label of its own.
    m_sldPercentAsteroids->setAccessibleName(QStringLiteral("Asteroids (%)"));
    QLineEdit* text3 = percentSign(this, QStringLiteral("Text3"));
    QLineEdit* text1 = percentSign(this, QStringLiteral("Text1"));
    m_cmdContinue = button(this, QStringLiteral("cmdContinue"), QStringLiteral("Continue"));
    nameWithin(m_cmdContinue, QStringLiteral("Automatic"));
    // This list is what optAutomatic_Click() enables and cmdContinue_Click() disables again. A
    // budget control left out of it would stay disabled after open(). The Continue button is not
    // in it and is switched separately.
    m_budgetControls = {
        lblTotalResources, m_sldTotalRUs,     m_txtTotalRUs, lblAsteroids,         m_txtAsteroidpct, text3,
        lblDustClouds,     m_txtDustCloudpct, text1,         m_sldPercentAsteroids};

    m_asteroidRow = makePocketRow(QStringLiteral("Asteroid"), QStringLiteral("Number of Asteroid Pockets:"),
                                  QStringLiteral("optAst"), QStringLiteral("Label3"));
    m_dustRow = makePocketRow(QStringLiteral("Dust"), QStringLiteral("Number of Dust Pockets:"),
                              QStringLiteral("optDust"), QStringLiteral("Label4"));
    m_cmdContinue2 = button(this, QStringLiteral("cmdContinue2"), QStringLiteral("Continue"));
    nameWithin(m_cmdContinue2, QStringLiteral("Automatic pockets"));
    // The index matters: 0 is the manual side's button and 1 the automatic side's, and the same
    // number goes to the main window as the help topic.
    m_cmdHelp = {button(this, QStringLiteral("cmdHelp(0)"), QStringLiteral("&Help")),
                 button(this, QStringLiteral("cmdHelp(1)"), QStringLiteral("&Help"))};
    nameWithin(m_cmdHelp[0], QStringLiteral("Manual"));
    nameWithin(m_cmdHelp[1], QStringLiteral("Automatic"));

    automatic->addWidget(m_optAutomatic, 0, 0, 1, 4);
    automatic->addWidget(lblTotalResources, 1, 0, 1, 4);
    automatic->addWidget(m_sldTotalRUs, 2, 0, 1, 3);
    automatic->addWidget(m_txtTotalRUs, 2, 3);
    auto* percentages = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{lblAsteroids, m_txtAsteroidpct, text3, lblDustClouds,
                                                           m_txtDustCloudpct, text1})
        percentages->addWidget(widget);
    percentages->addStretch();
    automatic->addLayout(percentages, 3, 0, 1, 4);
    automatic->addWidget(m_sldPercentAsteroids, 4, 0, 1, 4);
    automatic->addWidget(m_cmdContinue, 5, 3);
    int line = 6;
    for (const PocketRow* row : {&m_asteroidRow, &m_dustRow}) {
        automatic->addWidget(row->label, line, 0, 1, 2);
        automatic->addWidget(row->box, line, 2);
        automatic->addWidget(row->slider, line + 1, 0, 1, 4);
        auto* sizes = new QHBoxLayout;
        sizes->addWidget(row->sizesLabel);
        for (QRadioButton* size : row->sizes)
            sizes->addWidget(size);
        sizes->addStretch();
        automatic->addLayout(sizes, line + 2, 0, 1, 4);
        line += 3;
    }
    automatic->addWidget(m_cmdHelp[1], line, 0);
    automatic->addWidget(m_cmdContinue2, line, 3);
    automatic->setRowStretch(line + 1, 1);

    connect(m_optAutomatic, &QRadioButton::clicked, this, &frmResources::optAutomatic_Click);
    connect(m_cmdContinue, &QPushButton::clicked, this, &frmResources::cmdContinue_Click);
    connect(m_cmdContinue2, &QPushButton::clicked, this, &frmResources::cmdContinue2_Click);
    return automatic;
}

QGridLayout* frmResources::makeManualSide()
{
    // Pocket types by hand, and the centre pockets.
    auto* manual = new QGridLayout;
    m_optManual = new QRadioButton(QStringLiteral("Manual"), this);
    m_optManual->setObjectName(QStringLiteral("optManual"));
    QLabel* label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Asteroids"));
    QLabel* label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Dust Clouds"));
    QPushButton* cmdAddAst = button(this, QStringLiteral("cmdAddAst"), QStringLiteral("Add"));
    QPushButton* cmdAddDust = button(this, QStringLiteral("cmdAddDust"), QStringLiteral("Add"));
    tieLabel(label1, cmdAddAst);
    tieLabel(label2, cmdAddDust);
    nameWithin(cmdAddAst, QStringLiteral("Asteroid pockets"));
    nameWithin(cmdAddDust, QStringLiteral("Dust pockets"));
    // Both columns must exist before addTypeButton() runs, as it compares its column with
    // m_astTypes to tell the sides apart.
    m_astTypes = new QWidget(this);
    m_dustTypes = new QWidget(this);
    // Leaves room for the full number of types. The last button starts at 400 + 300 *
    // (kMaxPocketTypes - 1) twips and is 290 high, so it ends 10 twips above the column's lower
    // edge.
    for (QWidget* column : {m_astTypes, m_dustTypes})
        column->setMinimumHeight(twips(400 + 300 * kMaxPocketTypes));
    // Button 0 of each column is a hidden template with no click handler; the types the user adds
    // are numbered from 1.
    addTypeButton(m_astTypes, QStringLiteral("cmdAstPocketType"), 0)->hide();
    addTypeButton(m_dustTypes, QStringLiteral("cmdDUstPocketType"), 0)->hide();
    QPushButton* cmdCenterAst = button(this, QStringLiteral("cmdCenterAst"), QStringLiteral("Center Asteroids"));
    QPushButton* cmdCenterDust = button(this, QStringLiteral("cmdCenterDust"), QStringLiteral("Center Dust Clouds"));
    QPushButton* cmdContinue3 = button(this, QStringLiteral("cmdContinue3"), QStringLiteral("Continue"));
    nameWithin(cmdContinue3, QStringLiteral("Manual"));
    // optManual_Click() enables exactly this list. The type columns are not in it because open()
    // already leaves them enabled.
    m_manualControls = {label1, label2, cmdAddAst, cmdAddDust, cmdCenterAst, cmdCenterDust, cmdContinue3, m_cmdHelp[0]};

    manual->addWidget(m_optManual, 0, 0, 1, 2);
    manual->addWidget(label1, 1, 0);
    manual->addWidget(label2, 1, 1);
    manual->addWidget(cmdAddAst, 2, 0);
    manual->addWidget(cmdAddDust, 2, 1);
    manual->addWidget(m_astTypes, 3, 0);
    manual->addWidget(m_dustTypes, 3, 1);
    manual->addWidget(cmdCenterAst, 4, 0);
    manual->addWidget(cmdCenterDust, 4, 1);
    manual->addWidget(m_cmdHelp[0], 5, 0);
    manual->addWidget(cmdContinue3, 5, 1);
    manual->setRowStretch(3, 1);

    connect(m_optManual, &QRadioButton::clicked, this, &frmResources::optManual_Click);
    connect(cmdAddAst, &QPushButton::clicked, this, &frmResources::cmdAddAst_Click);
    connect(cmdAddDust, &QPushButton::clicked, this, &frmResources::cmdAddDust_Click);
    connect(cmdCenterAst, &QPushButton::clicked, this, &frmResources::cmdCenterAst_Click);
    connect(cmdCenterDust, &QPushButton::clicked, this, &frmResources::cmdCenterDust_Click);
    connect(cmdContinue3, &QPushButton::clicked, this, &frmResources::cmdContinue3_Click);
    return manual;
}

// Builds the controls for one kind of pocket but places none of them; makeAutomaticSide() does
// that. The kind becomes part of the object names, so "Dust" gives sldNumDustPockets and
// txtNumDustPockets, and must differ between rows.
frmResources::PocketRow frmResources::makePocketRow(const QString& kind, const QString& caption,
                                                    const QString& sizeName, const QString& sizesLabelName)
{
    PocketRow row;
    row.label = makeLabel(this, QStringLiteral("lblNum%1Pockets").arg(kind), caption);
    row.slider =
        makeSlider(this, QStringLiteral("sldNum%1Pockets").arg(kind),
                   {kAutomaticPocketsLimit.min, kAutomaticPocketsLimit.max, 1, 5, 5, kAutomaticPocketsLimit.min});
    row.box = makeDigitBox(this, QStringLiteral("txtNum%1Pockets").arg(kind), digitCount(kAutomaticPocketsLimit.max));
    row.box->setReadOnly(true);
    row.box->setFocusPolicy(Qt::ClickFocus);
    row.box->setMaximumWidth(twips(600));
    tieLabel(row.label, row.slider, row.box);
    // The lambda copies the box pointer because row is a local that is gone after the return. With
    // the box as context object, the connection ends when the box is destroyed.
    connect(row.slider, &QSlider::valueChanged, row.box,
            [box = row.box](int value) { box->setText(QString::number(value)); });
    row.sizesLabel = makeLabel(this, sizesLabelName, QStringLiteral("Pocket Sizes:"));
    // Both rows show the same sizes: their names say which pockets they size.
    const QString sizesOf = QStringLiteral("%1 pocket sizes").arg(kind);
    row.sizesLabel->setAccessibleName(sizesOf);
    // Radio buttons under one parent exclude each other unless they are grouped. Without a group
    // per row, picking a dust size would clear the asteroid size or the Automatic and Manual
    // choice.
    row.sizeGroup = new QButtonGroup(this);
    const char* captions[] = {"Small", "Large", "Mix"};
    for (int i = 0; i < 3; ++i) {
        auto* size = new QRadioButton(QString::fromLatin1(captions[i]), this);
        size->setObjectName(QStringLiteral("%1(%2)").arg(sizeName).arg(i));
        nameWithin(size, sizesOf);
        // The id given here is the value cmdContinue2_Click() stores as the pocket size: 0 for
        // Small, 1 for Large, 2 for Mix. Reordering the captions would change what a stored number
        // means.
        row.sizeGroup->addButton(size, i);
        row.sizes.push_back(size);
    }
    return row;
}

// Visibility and enabling go together because open() disables the form's direct children, so a row
// that was merely shown again would not react.
void frmResources::showPocketRow(const PocketRow& row, bool shown)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{row.label, row.box, row.slider, row.sizesLabel}) {
        widget->setVisible(shown);
        widget->setEnabled(shown);
    }
    for (QRadioButton* size : row.sizes) {
        size->setVisible(shown);
        size->setEnabled(shown);
    }
}

// Creates button n as a child of the column and places it by hand, since the columns have no
// layout. The caller must show it: a child added to a parent already on screen starts hidden.
QPushButton* frmResources::addTypeButton(QWidget* column, const QString& name, int n)
{
    QPushButton* typeButton =
        button(column, QStringLiteral("%1(%2)").arg(name).arg(n), QStringLiteral("Type %1").arg(n));
    QFont font = typeButton->font();
    font.setBold(false);
    font.setPointSize(8);
    typeButton->setFont(font);
    // Type 1 sits at 400 twips and every further type 300 lower, so type 3 is at 1000. The
    // template stays at the top.
    typeButton->setGeometry(0, n == 0 ? 0 : twips(400 + 300 * (n - 1)), twips(1400), twips(290));
    // Both columns use the same "Type n" captions, so the side is supplied here to tell them
    // apart.
    nameWithin(typeButton, column == m_astTypes ? QStringLiteral("Asteroid pockets") : QStringLiteral("Dust pockets"));
    return typeButton;
}

// Puts the form in its starting state before showing it: type counts at zero, boxes matched to
// their sliders, pocket rows hidden and everything off except the choice of mode.
void frmResources::open()
{
    resetCenterPockets(main().plan());
    m_numAsteroidTypes = 0;
    m_numDustTypes = 0;
    m_txtTotalRUs->setText(QString::number(m_sldTotalRUs->value()));
    m_txtAsteroidpct->setText(QString::number(m_sldPercentAsteroids->value()));
    m_txtDustCloudpct->setText(QString::number(100 - m_sldPercentAsteroids->value()));
    // Only direct children are switched off. Buttons inside the type columns are disabled through
    // their parent, so enabling the two columns again below is enough for them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(false);
    for (const PocketRow* row : {&m_asteroidRow, &m_dustRow}) {
        showPocketRow(*row, false);
        // Mix is preselected, so checkedId() gives a real size rather than -1 even if the user
        // touches none of the buttons.
        row->sizes[2]->setChecked(true);
        row->box->setText(QString::number(row->slider->value()));
    }
    m_cmdContinue2->hide();
    m_optAutomatic->setEnabled(true);
    m_optManual->setEnabled(true);
    m_astTypes->setEnabled(true);
    m_dustTypes->setEnabled(true);

    showAsChild(QStringLiteral("Resources"), 11040, 8775);
    const QSize client = clientSize();
    // Centred vertically but not horizontally. With a client width of 1200 and a frame 600 wide, x
    // is 600 - 200 = 400, so the frame's middle lies at 700, a sixth of its width right of the
    // centre. This comes after showAsChild() because it measures the frame.
    moveFrameTo({client.width() / 2 - frame()->width() / 3, client.height() / 2 - frame()->height() / 2});
}

void frmResources::optAutomatic_Click()
{
    for (QWidget* control : m_budgetControls)
        control->setEnabled(true);
    m_cmdContinue->setEnabled(true);
    // Both mode buttons go off, so the choice stands until open() runs again. optManual_Click()
    // does the same.
    m_optAutomatic->setEnabled(false);
    m_optManual->setEnabled(false);
    focusFirstOf({m_sldTotalRUs});
}

void frmResources::optManual_Click()
{
    for (QWidget* control : m_manualControls)
        control->setEnabled(true);
    m_optAutomatic->setEnabled(false);
    m_optManual->setEnabled(false);
    focusFirstOf({child("cmdAddAst")});
}

// Ends the budget stage: freezes the budget and brings up a pocket row for each kind whose share
// is not zero.
void frmResources::cmdContinue_Click()
{
    for (QWidget* control : m_budgetControls)
        control->setEnabled(false);
    m_cmdContinue->setEnabled(false);
    m_cmdContinue2->show();
    m_cmdContinue2->setEnabled(true);
    m_cmdHelp[1]->setEnabled(true);

    const int asteroidPercent = boxInteger(m_txtAsteroidpct);
    const int dustPercent = boxInteger(m_txtDustCloudpct);

    // A kind with no share gets no pockets. With asteroids at 100 the dust share is 0, so the dust
    // row stays hidden and its box is forced to 0. That matters because cmdContinue2_Click() reads
    // the box even when the row is hidden.
    showPocketRow(m_asteroidRow, asteroidPercent != 0);
    showPocketRow(m_dustRow, dustPercent != 0);
    if (dustPercent == 0)
        m_dustRow.box->setText(QStringLiteral("0"));
    if (asteroidPercent == 0)
        m_asteroidRow.box->setText(QStringLiteral("0"));
    m_asteroidRow.label->setText(QStringLiteral("Number of Asteroid Pockets"));
    m_dustRow.label->setText(QStringLiteral("Number of Dust Pockets"));
    // The value boxes keep the name their label had when it was tied.
    for (const PocketRow* row : {&m_asteroidRow, &m_dustRow})
        tieLabel(row->label, row->slider, row->box);
    // Either row may be hidden at this point, so the list offers the second slider and then the
    // Continue button as alternatives.
    focusFirstOf({m_asteroidRow.slider, m_dustRow.slider, m_cmdContinue2});
}

void frmResources::cmdContinue2_Click()
{
    MapChoices& choices = m_wizard.choices();
    choices.resources = ResourceMode::Automatic;
    // The values are positional, so their order must match the fields of the automatic choices:
    // total, asteroid share, asteroid pockets, dust pockets, asteroid size, dust size. The dust
    // share is not passed, being 100 minus the asteroid share.
    choices.automatic = {boxSingle(m_txtTotalRUs),
                         boxInteger(m_txtAsteroidpct),
                         boxInteger(m_asteroidRow.box),
                         boxInteger(m_dustRow.box),
                         static_cast<Integer>(m_asteroidRow.sizeGroup->checkedId()),
                         static_cast<Integer>(m_dustRow.sizeGroup->checkedId())};
    askForStartPatch();
    closeForm();
}

// Step 3 is finished in one of two places. After a yes, frmStartRUs takes over and calls
// finishStep(3) from its OK button; after a no, it is called here. The choices must therefore be
// filled in before this runs.
void frmResources::askForStartPatch()
{
    if (askYesNo(QStringLiteral("Starting Resource Patch?"), QStringLiteral("Starting RUs"))) {
        (new frmStartRUs(main(), m_wizard))->open();
        return;
    }
    m_wizard.finishStep(3);
}

// Works for both sides: types is the side's own counter and is raised in place, while openType is
// the handler its buttons call. At the limit it changes nothing and returns 0, which tells the
// caller to stop.
int frmResources::addType(int& types, QWidget* column, const QString& name, void (frmResources::*openType)(int))
{
    if (types == kMaxPocketTypes) {
        inform(QStringLiteral("That's enough"));
        return 0;
    }
    const int n = ++types;
    QPushButton* typeButton = addTypeButton(column, name, n);
    // The number is captured by value, so each button keeps opening its own type while the counter
    // goes on growing.
    connect(typeButton, &QPushButton::clicked, this, [this, n, openType] { (this->*openType)(n); });
    typeButton->show();
    // Type buttons come after the Add buttons, the asteroid column first.
    QWidget* previous = findChild<QWidget*>(QStringLiteral("cmdAddDust"));
    // The order is relinked from the Add button on every call, because Qt puts a newly created
    // widget at the end of the focus chain. With asteroid types 1 and 2 and dust type 1, Tab goes
    // through them in that order and then on to Center Asteroids. The visibility test skips the
    // hidden templates and works because the new button has already been shown.
    for (QWidget* typeColumn : {m_astTypes, m_dustTypes})
        for (QWidget* earlier : typeColumn->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (earlier->isVisibleTo(this)) {
                QWidget::setTabOrder(previous, earlier);
                previous = earlier;
            }
    QWidget::setTabOrder(previous, findChild<QWidget*>(QStringLiteral("cmdCenterAst")));
    return n;
}

void frmResources::cmdAddAst_Click()
{
    const int n = addType(m_numAsteroidTypes, m_astTypes, QStringLiteral("cmdAstPocketType"),
                          &frmResources::cmdAstPocketType_Click);
    if (n == 0)
        return;
    auto& types = main().plan().asteroidPocketTypes;
    types.resize(static_cast<std::size_t>(n));
    types.at(static_cast<std::size_t>(n)) = AsteroidPocketType{};
    // The editor opens at once for the new type, just as if its button had been clicked.
    cmdAstPocketType_Click(n);
}

void frmResources::cmdAddDust_Click()
{
    const int n = addType(m_numDustTypes, m_dustTypes, QStringLiteral("cmdDUstPocketType"),
                          &frmResources::cmdDUstPocketType_Click);
    if (n == 0)
        return;
    auto& types = main().plan().dustPocketTypes;
    types.resize(static_cast<std::size_t>(n));
    types.at(static_cast<std::size_t>(n)) = DustPocketType{};
    cmdDUstPocketType_Click(n);
}

void frmResources::cmdAstPocketType_Click(int n)
{
    // The form is switched off before the editor opens, so its buttons cannot be used behind it.
    // The other handlers here that open a form do the same.
    setWindowEnabled(false);
    (new frmAsteroidData(main(), *this, n))->open();
}

void frmResources::cmdDUstPocketType_Click(int n)
{
    setWindowEnabled(false);
    (new frmDustCloudData(main(), *this, n))->open();
}

void frmResources::cmdCenterAst_Click()
{
    setWindowEnabled(false);
    (new frmCenterAsteroids(main(), *this))->open();
}

void frmResources::cmdCenterDust_Click()
{
    setWindowEnabled(false);
    (new frmCenterDust(main(), *this))->open();
}

void frmResources::cmdHelp_Click(int index)
{
    // The topic is set first because frmHelp is given the main window and this form, but not the
    // index.
    main().setHelpTopic(index);
    setWindowEnabled(false);
    (new frmHelp(main(), *this))->open();
}

void frmResources::cmdContinue3_Click()
{
    // The types and centre pockets were edited in the plan.
    const MapPlan& plan = main().plan();
    MapChoices& choices = m_wizard.choices();
    choices.resources = ResourceMode::Manual;
    // assign() replaces the whole list, so types stored by an earlier pass do not linger among the
    // new ones.
    choices.asteroidTypes.assign(plan.asteroidPocketTypes.begin(), plan.asteroidPocketTypes.end());
    choices.dustTypes.assign(plan.dustPocketTypes.begin(), plan.dustPocketTypes.end());
    choices.centerAsteroids = {plan.centerAsteroidMix, plan.centerAsteroidRocks, plan.centerAsteroidRadius};
    choices.centerDust = {plan.centerDustMix, plan.centerDustClouds, plan.centerDustRadius};
    askForStartPatch();
    closeForm();
}

}  // namespace kestrune
