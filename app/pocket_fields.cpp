/*
 * Builds the rows for a pocket's weights, count, groups and radius in a four-column grid, and
 * moves numbers between those boxes and the caller's values. addPocketFields creates the widgets
 * and fills in the pointers that show and read follow, so it has to run before either. The order
 * in which it adds the weight boxes is the order of the mix array in both directions. A null
 * groups pointer means that the dialog has no such box, and show and read then pass over it.
 */
#include "app/pocket_fields.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "app/form_controls.h"
#include "plan/limits.h"
#include "plan/pocket_kinds.h"
#include "writer/text_forms.h"

namespace kestrune {

namespace {

// The object names of one weight row; entry i of a table belongs to rock or cloud type i.
struct WeightRow {
    const char* label;
    const char* box;
};

const WeightRow kAsteroidRows[] = {
    {"lblAsteroid0", "txtAsteroid0"}, {"lblAsteroid1", "txtAsteroid1"}, {"lblAsteroid2", "txtAsteroid2"},
    {"lblAsteroid3", "txtAsteroid3"}, {"lblAsteroid4", "txtAsteroid4"},
};
const WeightRow kDustRows[] = {
    {"lblDus0", "txtDust0"},
    {"lblDust1", "txtDust1"},
    {"lblDust2", "txtDust2"},
    {"lblDust3", "txtDust3"},
};

}  // namespace

PocketFields addPocketFields(QWidget* form, QGridLayout* layout, PocketKind kind, const PocketFieldLabels& labels)
{
    PocketFields fields;
    const bool asteroid = kind == PocketKind::Asteroid;
    // The digits needed for the largest weight, 2 for a maximum of 99; the count and groups boxes
    // use the same width.
    const int digits = digitCount(kWeightLimit.max);
    int row = 0;
    layout->addWidget(makeLabel(form, QStringLiteral("lblDistribution"),
                                asteroid ? QStringLiteral("Distribution of each rock type")
                                         : QStringLiteral("Distribution of each dust type")),
                      row++, 0, 1, 3);
    const WeightRow* rows = asteroid ? kAsteroidRows : kDustRows;
    // Has to match the length of the table chosen above, since the pointer no longer carries it.
    const int weightCount = asteroid ? 5 : 4;
    for (int i = 0; i < weightCount; ++i) {
        const QString name = (asteroid ? QStringLiteral("Asteroid %1") : QStringLiteral("Dust Cloud %1")).arg(i);
        QLineEdit* box = makeDigitBox(form, QString::fromLatin1(rows[i].box), digits);
        box->setMaximumWidth(twipsFor(form, 600));
        // The worth of one rock or cloud, shown after the box, is what the weight is for.
        const auto at = static_cast<std::size_t>(i);
        const QString value = asteroid ? QStringLiteral("%1 RUs/rock").arg(kAsteroidTypeRUs[at])
                                       : QStringLiteral("%1 RUs/cloud").arg(kDustTypeRUs[at]);
        box->setAccessibleDescription(value);
        layout->addWidget(makeLabelFor(box, QString::fromLatin1(rows[i].label), name), row, 0);
        layout->addWidget(box, row, 1);
        // The value labels are numbered from 3: Label3 to Label7 for rocks, Label3 to Label6 for
        // dust.
        layout->addWidget(makeLabel(form, QStringLiteral("Label%1").arg(i + 3), value), row, 2);
        fields.weights.push_back(box);
        ++row;
    }
    auto* rule = new QFrame(form);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule, row++, 0, 1, 4);

    fields.count =
        makeDigitBox(form, asteroid ? QStringLiteral("txtNumRocks") : QStringLiteral("txtNumClouds"), digits);
    fields.count->setMaximumWidth(twipsFor(form, 600));
    layout->addWidget(makeLabelFor(fields.count, QStringLiteral("Label1"), labels.countLabel), row, 0);
    layout->addWidget(fields.count, row++, 1);
    if (labels.withGroups) {
        fields.groups = makeDigitBox(form, QStringLiteral("txtNumSubSets"), digits);
        fields.groups->setMaximumWidth(twipsFor(form, 600));
        layout->addWidget(makeLabelFor(fields.groups, QStringLiteral("lblSubSet"), QStringLiteral("Number of Groups")),
                          row, 0);
        // The row is not advanced yet, because the note may share it in columns 2 and 3.
        layout->addWidget(fields.groups, row, 1);
        if (labels.groupsNote)
            layout->addWidget(
                makeLabel(form, QStringLiteral("Label8"), QStringLiteral("(1 group is 1 pocket * number of players)")),
                row, 2, 1, 2);
        ++row;
    }
    const Limit& radius = kPocketRadiusLimit;
    // The slider comes first, because the radius box is made to follow it and the label below
    // takes both.
    fields.sldPocketSize = makeSlider(form, QStringLiteral("sldPocketSize"),
                                      {radius.min, radius.max, radius.step, radius.step, radius.step, radius.min});
    fields.txtPocketSize = makeFollowingBox(form, QStringLiteral("txtPocketSize"), fields.sldPocketSize);
    fields.txtPocketSize->setMaximumWidth(twipsFor(form, 900));
    layout->addWidget(makeLabelFor(fields.sldPocketSize, fields.txtPocketSize, QStringLiteral("lblPocketSize"),
                                   QStringLiteral("Pocket Size (radius[m])")),
                      row, 0);
    layout->addWidget(fields.txtPocketSize, row, 1);
    layout->addWidget(fields.sldPocketSize, row, 2, 1, 2);
    // Column 3 takes the spare width, so the boxes stay beside their labels when the form grows.
    layout->setColumnStretch(3, 1);
    return fields;
}

void PocketFields::show(const Integer* mix, Integer countValue, Integer groupsValue, Single radius) const
{
    // `mix` must hold a number for each weight box: five for asteroids, four for dust.
    for (std::size_t i = 0; i < weights.size(); ++i)
        weights[i]->setText(QString::number(mix[i]));
    count->setText(QString::number(countValue));
    if (groups)
        groups->setText(QString::number(groupsValue));
    txtPocketSize->setText(QString::fromStdString(singleText(radius)));
}

void PocketFields::read(Integer* mix, Integer& countValue, Integer* groupsValue, Single& radius) const
{
    // Writes as many elements as there are weight boxes, so the caller's array needs the same five
    // or four places.
    for (std::size_t i = 0; i < weights.size(); ++i)
        mix[i] = boxInteger(weights[i]);
    countValue = boxInteger(count);
    // A caller without groups may pass null; when either pointer is null, no groups value is
    // written.
    if (groups && groupsValue)
        *groupsValue = boxInteger(groups);
    radius = boxSingle(txtPocketSize);
}

}  // namespace kestrune
