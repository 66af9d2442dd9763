#include "app/mdi_form1.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>

#include "app/frm_about.h"
#include "app/frm_change_folder.h"
#include "app/frm_map_name.h"
#include "app/program_icon.h"
#include "writer/map_folder.h"

namespace kestrune {

MDIForm1::MDIForm1(MapPlan& plan)
    : m_plan(plan)
    , m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Kestrune"));
    setWindowIcon(programIcon());
    setCentralWidget(m_area);

    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuNewMap = mnuFile->addAction(QStringLiteral("Start New Map"), this, &MDIForm1::mnuNewMap_Click);
    m_mnuNewMap->setObjectName(QStringLiteral("mnuNewMap"));
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuDash1"));
    QAction* mnuExit = mnuFile->addAction(QStringLiteral("Exit"), this, &MDIForm1::mnuExit_Click);
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    QMenu* mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    m_mnuChangeFolder = mnuOptions->addAction(QStringLiteral("&Change Folder"), this, &MDIForm1::mnuChangeFolder_Click);
    m_mnuChangeFolder->setObjectName(QStringLiteral("mnuChangeFolder"));

    QAction* mnuAbout = menuBar()->addAction(QStringLiteral("About"), this, &MDIForm1::mnuAbout_Click);
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
}

void MDIForm1::setNewMapEnabled(bool enabled)
{
    m_mnuNewMap->setEnabled(enabled);
}

void MDIForm1::refreshFolderCaption()
{
    m_mnuChangeFolder->setText(QStringLiteral("Change Map Folder <currently - ") + QString::fromStdString(m_plan.mapsRoot) +
                               QStringLiteral(">"));
}

void MDIForm1::mnuNewMap_Click()
{
    setNewMapEnabled(false);
    auto* form = new frmMapName(*this);
    form->open();
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    QApplication::quit();
}

void MDIForm1::mnuExit_Click()
{
    QApplication::quit();
}

void MDIForm1::mnuChangeFolder_Click()
{
    (new frmChangeFolder(*this))->open();
}

void MDIForm1::mnuAbout_Click()
{
    (new frmAbout(*this))->open();
}

std::unique_ptr<MDIForm1> startApplication(MapPlan& plan)
{
    resetForStartUp(plan, defaultMapsRoot());
    auto main = std::make_unique<MDIForm1>(plan);
    main->showMaximized();
    main->refreshFolderCaption();
    return main;
}

}  // namespace kestrune
