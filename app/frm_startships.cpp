#include "app/frm_startships.h"

#include <algorithm>

#include <QAccessible>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

#include "app/form_controls.h"
#include "app/frm_create_map.h"
#include "app/mdi_form1.h"
#include "app/message_boxes.h"
#include "generate/fleet.h"
#include "plan/limits.h"

namespace kestrune {

namespace {

// The add button's picture: an arrow pointing at the fleet rows.
QIcon addArrow()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 140, 60));
    painter.setPen(Qt::NoPen);
    const QPointF arrow[] = {{3, 9}, {13, 9}, {13, 3}, {22, 12}, {13, 21}, {13, 15}, {3, 15}};
    painter.drawPolygon(arrow, 7);
    return QIcon(picture);
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

frmStartships::frmStartships(MDIForm1& main, frmCreateMap& wizard)
    : ChildForm(main)
    , m_wizard(wizard)
    , m_lstShips(new QListWidget(this))
    , m_rowScroll(new QScrollArea(this))
    , m_rowArea(new QWidget(this))
{
    setObjectName(QStringLiteral("frmStartships"));
    setMouseTracking(true);
    m_lstShips->setObjectName(QStringLiteral("lstShips"));
    m_lstShips->setAccessibleName(QStringLiteral("Ship types"));
    connect(m_lstShips, &QListWidget::itemDoubleClicked, this, &frmStartships::cmdAdd_Click);

    auto* cmdAdd = new QPushButton(addArrow(), QString(), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setIconSize({24, 24});
    connect(cmdAdd, &QPushButton::clicked, this, &frmStartships::cmdAdd_Click);
    QLabel* label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Add"));
    label1->setAlignment(Qt::AlignHCenter);
    // The button shows only its arrow; the caption under it is its name.
    tieLabel(label1, cmdAdd);
    cmdAdd->setAccessibleName(label1->text());

    m_rowArea->setMouseTracking(true);
    m_rowArea->installEventFilter(this);
    m_header = makeLabel(m_rowArea, QStringLiteral("lblNewShip(0)"), QStringLiteral("Ship"));
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->move(twips(120), 0);
    m_header->setMouseTracking(true);
    m_header->installEventFilter(this);
    QLabel* label2 = makeLabel(m_rowArea, QStringLiteral("Label2"), QStringLiteral("#"));
    label2->move(twips(3000), 0);
    m_template = makeDigitBox(m_rowArea, QStringLiteral("txtNumShips(0)"), digitCount(kShipCountLimit.max));
    m_template->hide();
    // It is only the pattern of the count boxes: neither Tab nor a click reaches it.
    m_template->setFocusPolicy(Qt::NoFocus);

    auto* command1 = new QPushButton(QStringLiteral("&OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    connect(command1, &QPushButton::clicked, this, &frmStartships::Command1_Click);
    setDialogButtons(command1);
    m_command1 = command1;

    auto* layout = new QGridLayout(this);
    // The fleet rows take the whole height of their column: all 23 types fit.
    layout->addWidget(m_lstShips, 0, 0, 3, 1);
    layout->addWidget(cmdAdd, 0, 1, Qt::AlignBottom);
    layout->addWidget(label1, 1, 1, Qt::AlignTop);
    m_rowScroll->setObjectName(QStringLiteral("scrRows"));
    m_rowScroll->setFrameShape(QFrame::NoFrame);
    // The keyboard goes to the count boxes in it, not to the area itself.
    m_rowScroll->setFocusPolicy(Qt::NoFocus);
    m_rowScroll->setWidgetResizable(true);
    m_rowScroll->setWidget(m_rowArea);
    fitRowArea();
    layout->addWidget(m_rowScroll, 0, 2, 4, 1);
    layout->addWidget(command1, 3, 0, 1, 2, Qt::AlignLeft);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(2, 3);
    layout->setRowStretch(2, 1);
}

void frmStartships::open()
{
    for (const ShipType& type : shipCatalogue())
        m_lstShips->addItem(QString::fromLatin1(type.identifier));
    main().plan().numStartShipTypes = 0;
    m_template->hide();
    showAsChild(QStringLiteral("Starting Ships"), 10230, 9040);
}

void frmStartships::placeRow(std::size_t i)
{
    const int top = twips(400 + 350 * static_cast<int>(i - 1));
    m_rows[i - 1].lblNewShip->move(twips(120), top);
    m_rows[i - 1].txtNumShips->move(twips(3000), top - twips(30));
}

void frmStartships::cmdAdd_Click()
{
    // Only a selected item is added; the focus alone selects nothing.
    const QList<QListWidgetItem*> selection = m_lstShips->selectedItems();
    const QListWidgetItem* selected = selection.isEmpty() ? nullptr : selection.first();
    if (selected) {
        const QString identifier = selected->text();
        for (const FleetRow& row : m_rows) {
            if (row.lblNewShip->text() == identifier) {
                inform(QStringLiteral("You already selected that ship"), QStringLiteral("Oops!"));
                return;
            }
        }
        const std::size_t n = m_rows.size() + 1;
        FleetRow row{
            makeLabel(m_rowArea, QStringLiteral("lblNewShip(%1)").arg(n), identifier),
            makeDigitBox(m_rowArea, QStringLiteral("txtNumShips(%1)").arg(n), digitCount(kShipCountLimit.max))};
        QFont plain = row.lblNewShip->font();
        plain.setBold(false);
        plain.setPointSize(8);
        row.lblNewShip->setFont(plain);
        row.lblNewShip->setToolTip(QStringLiteral("Double click to remove"));
        row.txtNumShips->setToolTip(QStringLiteral("Delete after the count removes the row"));
        row.txtNumShips->installEventFilter(this);
        row.lblNewShip->setMouseTracking(true);
        row.lblNewShip->installEventFilter(this);
        row.txtNumShips->setFixedSize(twips(600), twips(310));
        // The box is named after its ship, and follows the label when rows move up.
        tieLabel(row.lblNewShip, row.txtNumShips);
        // The keyboard reaches the new box after the ones above it, before OK.
        QWidget* before = m_rows.empty() ? findChild<QWidget*>(QStringLiteral("cmdAdd")) : m_rows.back().txtNumShips;
        QWidget::setTabOrder(before, row.txtNumShips);
        QWidget::setTabOrder(row.txtNumShips, m_command1);
        m_rows.push_back(row);
        placeRow(n);
        row.lblNewShip->adjustSize();
        row.lblNewShip->show();
        row.txtNumShips->show();
        fitRowArea();
        main().plan().numStartShipTypes = static_cast<Integer>(m_rows.size());
    }
    if (!m_rows.empty())
        m_rows.back().txtNumShips->setFocus();
}

void frmStartships::removeRow(std::size_t i)
{
    for (std::size_t k = i; k < m_rows.size(); ++k) {
        m_rows[k - 1].lblNewShip->setText(m_rows[k].lblNewShip->text());
        m_rows[k - 1].lblNewShip->adjustSize();
        m_rows[k - 1].txtNumShips->setText(m_rows[k].txtNumShips->text());
        // The box is named after the label beside it, which Qt does not pass
        // on: a screen reader on the box hears the ship it now counts.
        QAccessibleEvent renamed(m_rows[k - 1].txtNumShips, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    delete m_rows.back().lblNewShip;
    delete m_rows.back().txtNumShips;
    m_rows.pop_back();
    main().plan().numStartShipTypes = static_cast<Integer>(m_rows.size());
    // The row under the mouse is gone; the one that took its place is not marked.
    paintRowsBlack();
    fitRowArea();
    if (m_rows.empty())
        m_lstShips->setFocus(Qt::OtherFocusReason);
    else
        m_rows[std::min(i, m_rows.size()) - 1].txtNumShips->setFocus(Qt::OtherFocusReason);
}

void frmStartships::fitRowArea()
{
    const int bottom = m_rows.empty() ? m_header->geometry().bottom() : m_rows.back().txtNumShips->geometry().bottom();
    m_rowArea->setMinimumSize(twips(3000) + m_template->width(), bottom + twips(60));
    // At once, so that the row that gets the focus next can be scrolled to.
    m_rowArea->resize(m_rowArea->size().expandedTo(m_rowArea->minimumSize()));
}

bool frmStartships::eventFilter(QObject* watched, QEvent* event)
{
    for (std::size_t i = 1; i <= m_rows.size(); ++i) {
        QLineEdit* count = m_rows[i - 1].txtNumShips;
        if (watched == count && event->type() == QEvent::FocusIn) {
            // The whole box, not only its text cursor, comes into view.
            const QRect box = count->geometry();
            m_rowScroll->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + twips(60),
                                       box.height() / 2 + twips(60));
        }
        // Delete where it has nothing left to delete in the box takes the row away.
        if (watched == count && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && !count->hasSelectedText() &&
                count->cursorPosition() == count->text().size()) {
                removeRow(i);
                return true;
            }
        }
        if (watched != m_rows[i - 1].lblNewShip)
            continue;
        // Taken here, so that the move does not reach the background beneath.
        if (event->type() == QEvent::MouseMove) {
            setTextColour(m_rows[i - 1].lblNewShip, Qt::red);
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            removeRow(i);
            return true;
        }
        return false;
    }
    if (watched == m_rowArea && event->type() == QEvent::MouseMove)
        paintRowsBlack();
    return ChildForm::eventFilter(watched, event);
}

void frmStartships::mouseMoveEvent(QMouseEvent*)
{
    paintRowsBlack();
}

void frmStartships::paintRowsBlack()
{
    setTextColour(m_header, Qt::black);
    for (const FleetRow& row : m_rows)
        setTextColour(row.lblNewShip, Qt::black);
}

void frmStartships::Command1_Click()
{
    std::vector<FleetEntry> fleet;
    if (!m_rows.empty()) {
        for (const FleetRow& row : m_rows) {
            if (row.txtNumShips->text().isEmpty()) {
                inform(QStringLiteral("Select the number of ") + row.lblNewShip->text() + QStringLiteral("s"));
                return;
            }
            fleet.push_back({row.lblNewShip->text().toStdString(), boxInteger(row.txtNumShips)});
        }
    } else if (!askYesNo(QStringLiteral("No ships selected. Are you sure?"), QStringLiteral("No Ships Selected"))) {
        return;
    }
    MapChoices& choices = m_wizard.choices();
    choices.ships = fleet.empty() ? StepChoice::None : StepChoice::Given;
    choices.fleet = std::move(fleet);
    m_wizard.finishStep(2);
    closeForm();
}

}  // namespace kestrune
