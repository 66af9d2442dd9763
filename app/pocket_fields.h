#pragma once

#include <vector>

#include <QString>

#include "plan/numeric.h"

class QGridLayout;
class QLineEdit;
class QSlider;
class QWidget;

namespace kestrune {

enum class PocketKind { Asteroid, Dust };

// The boxes shared by the pocket type and centre pocket dialogs: a weight per
// rock or cloud type, the count per pocket, maybe the groups, and the radius.
struct PocketFields {
    std::vector<QLineEdit*> weights;
    QLineEdit* count = nullptr;
    QLineEdit* groups = nullptr;
    QLineEdit* txtPocketSize = nullptr;
    QSlider* sldPocketSize = nullptr;

    // Fills the boxes; the slider stays at 1000 while the box shows the radius.
    void show(const Integer* mix, Integer countValue, Integer groupsValue, Single radius) const;
    // Reads the boxes back; an emptied box reads as 0.
    void read(Integer* mix, Integer& countValue, Integer* groupsValue, Single& radius) const;
};

struct PocketFieldLabels {
    QString countLabel;  // "Number of Rocks/pocket", "Number of clouds", ...
    bool withGroups = false;  // the type dialogs have a groups box
    bool groupsNote = false;  // the dust type dialog explains a group
};

// Builds the rows into `layout` with the control names the dialogs share.
PocketFields addPocketFields(QWidget* form, QGridLayout* layout, PocketKind kind, const PocketFieldLabels& labels);

}  // namespace kestrune
