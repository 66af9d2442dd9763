#pragma once

#include "app/child_form.h"
#include "app/pocket_fields.h"

namespace kestrune {

// A dialog that edits one pocket's weights, count and radius for the
// resource dialog, which takes input again when it is confirmed.
class PocketDialog : public ChildForm {
    Q_OBJECT
public:
    PocketDialog(MDIForm1& main, ChildForm& opener, PocketKind kind, const PocketFieldLabels& labels);

protected:
    // Writes the boxes into the map plan.
    virtual void store() = 0;
    const PocketFields& fields() const { return m_fields; }

private slots:
    void cmdOK_Click();

private:
    ChildForm& m_opener;
    PocketFields m_fields;
};

}  // namespace kestrune
