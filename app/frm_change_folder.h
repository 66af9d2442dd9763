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
    // The folder that OK stores.
    QString currentFolder() const;

protected:
    // Enter in the tree opens the folder there, as a double-click does; any
    // key, click or wheel in the tree ends its moves to the current folder.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Drive1_Change(int index);
    void Dir1_DoubleClick(const QModelIndex& index);
    void cmdOK_Click();

private:
    // Shows `folder` as the one OK stores, with a note where it does not
    // exist yet or cannot be read.
    void showFolder(const QString& folder);
    // The shown folder shortened in the middle to the label's width.
    void elideFolder();
    // Opens the tree down to the folder it is at and scrolls there.
    void revealCurrent();

    QComboBox* m_drive1;
    QTreeView* m_dir1;
    QFileSystemModel* m_folders;
    QLabel* m_lblFolder;
    QLabel* m_lblMissing;
    // Where the tree is, and the folder OK stores (the same once the user moves).
    QString m_treeFolder;
    QString m_folder;
    bool m_revealing = false;
};

}  // namespace kestrune
