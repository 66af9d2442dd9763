#include "app/frm_change_folder.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/form_controls.h"
#include "app/mdi_form1.h"

namespace kestrune {

namespace {

QStringList driveRoots()
{
    QStringList roots;
#ifdef Q_OS_WIN
    for (const QFileInfo& drive : QDir::drives())
        roots << QDir::toNativeSeparators(drive.absoluteFilePath());
#else
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    if (!roots.contains(QDir::rootPath()))
        roots.prepend(QDir::rootPath());
#endif
    roots.sort();
    return roots;
}

// The existing folder nearest to `path`: itself, or the closest ancestor.
QString nearestExisting(const QString& path)
{
    QString candidate = QDir::cleanPath(QDir::fromNativeSeparators(path));
    while (!candidate.isEmpty() && !QFileInfo(candidate).isDir()) {
        const QString parent = QFileInfo(candidate).path();
        if (parent == candidate)
            return QString();
        candidate = parent;
    }
    return candidate;
}

}  // namespace

frmChangeFolder::frmChangeFolder(MDIForm1& main)
    : ChildForm(main)
    , m_drive1(new QComboBox(this))
    , m_dir1(new QTreeView(this))
    , m_folders(new QFileSystemModel(this))
    , m_lblFolder(makeLabel(this, QStringLiteral("lblFolder"), QString()))
{
    setObjectName(QStringLiteral("frmChangeFolder"));
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_drive1->addItems(driveRoots());
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QString());
    m_dir1->setModel(m_folders);
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_dir1->hideColumn(column);
    m_dir1->setHeaderHidden(true);
    m_dir1->setExpandsOnDoubleClick(false);
    QFont bold = m_lblFolder->font();
    bold.setBold(true);
    m_lblFolder->setFont(bold);
    m_lblFolder->setWordWrap(true);
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    connect(m_drive1, &QComboBox::activated, this, &frmChangeFolder::Drive1_Change);
    connect(m_dir1, &QTreeView::doubleClicked, this, &frmChangeFolder::Dir1_DoubleClick);
    connect(cmdOK, &QPushButton::clicked, this, &frmChangeFolder::cmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblFolder);
    layout->addWidget(m_dir1, 1);
    layout->addWidget(m_drive1);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
}

void frmChangeFolder::open()
{
    moveTo(QString::fromStdString(main().plan().mapsRoot));
    showAsChild(QStringLiteral("Change Map Folder"), 4740, 4755);
}

void frmChangeFolder::moveTo(const QString& folder)
{
    const QString existing = nearestExisting(folder);
    if (existing.isEmpty() || !QFileInfo(existing).isReadable())
        return;
    m_current = existing;
    const QModelIndex index = m_folders->index(existing);
    m_dir1->setCurrentIndex(index);
    for (QModelIndex parent = index; parent.isValid(); parent = parent.parent())
        m_dir1->expand(parent);
    m_dir1->scrollTo(index);
    m_lblFolder->setText(currentFolder());
    const int drive = m_drive1->findText(QDir::toNativeSeparators(QStorageInfo(existing).rootPath()));
    if (drive >= 0)
        m_drive1->setCurrentIndex(drive);
}

QString frmChangeFolder::currentFolder() const
{
    return QDir::toNativeSeparators(m_current);
}

void frmChangeFolder::Drive1_Change(int index)
{
    const QString root = m_drive1->itemText(index);
    // A drive that cannot be read keeps the folder shown until now.
    if (!QDir(root).isReadable()) {
        m_drive1->setCurrentIndex(m_drive1->findText(QDir::toNativeSeparators(QStorageInfo(m_current).rootPath())));
        return;
    }
    moveTo(root);
}

void frmChangeFolder::Dir1_DoubleClick(const QModelIndex& index)
{
    moveTo(m_folders->filePath(index));
}

void frmChangeFolder::cmdOK_Click()
{
    main().plan().mapsRoot = m_lblFolder->text().toStdString();
    main().refreshFolderCaption();
    closeForm();
}

}  // namespace kestrune
