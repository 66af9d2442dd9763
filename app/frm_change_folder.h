#pragma once

#include "app/child_form.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace kestrune {

// The maps folder: a drive, then a folder in its tree.
class frmChangeFolder final : public ChildForm {
    Q_OBJECT
public:
    explicit frmChangeFolder(MDIForm1& main);
    void open();

    // Moves the tree to `folder`, or to its nearest existing ancestor.
    void moveTo(const QString& folder);
    QString currentFolder() const;

private slots:
    void Drive1_Change(int index);
    void Dir1_DoubleClick(const QModelIndex& index);
    void cmdOK_Click();

private:
    QComboBox* m_drive1;
    QTreeView* m_dir1;
    QFileSystemModel* m_folders;
    QLabel* m_lblFolder;
    QString m_current;
};

}  // namespace kestrune
