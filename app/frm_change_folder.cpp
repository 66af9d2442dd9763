#include "app/frm_change_folder.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStyle>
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

// One folder icon for every entry: the model never opens a file to find its
// type or icon, so no folder (such as /proc) can hold it up.
class PlainFolderIcons final : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType) const override { return m_folder; }
    QIcon icon(const QFileInfo&) const override { return m_folder; }
    QString type(const QFileInfo&) const override { return QStringLiteral("Folder"); }

private:
    QIcon m_folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
};

// The folders' names only: the size, type and date columns are not shown,
// and so not offered to a screen reader either.
class FolderNames final : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
};

// Shared by every folder dialog and kept for the whole run, as the model
// does not own it.
QAbstractFileIconProvider* plainFolderIcons()
{
    static PlainFolderIcons icons;
    return &icons;
}

}  // namespace

frmChangeFolder::frmChangeFolder(MDIForm1& main)
    : ChildForm(main)
    , m_drive1(new QComboBox(this))
    , m_dir1(new QTreeView(this))
    , m_folders(new FolderNames(this))
    , m_lblFolder(makeLabel(this, QStringLiteral("lblFolder"), QString()))
    , m_lblMissing(makeLabel(this, QStringLiteral("lblMissing"), QString()))
{
    setObjectName(QStringLiteral("frmChangeFolder"));
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_drive1->setAccessibleName(QStringLiteral("Drive"));
    m_drive1->view()->setAccessibleName(QStringLiteral("Drives"));
    m_drive1->addItems(driveRoots());
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_dir1->setAccessibleName(QStringLiteral("Folders"));
    m_folders->setOption(QFileSystemModel::DontWatchForChanges);
    m_folders->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    m_folders->setIconProvider(plainFolderIcons());
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
    m_folders->setRootPath(QString());
    m_dir1->setModel(m_folders);
    m_dir1->setHeaderHidden(true);
    // A long name scrolls sideways instead of being cut to an empty bar.
    m_dir1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_dir1->header()->setStretchLastSection(false);
    m_dir1->setExpandsOnDoubleClick(false);
    m_dir1->installEventFilter(this);
    m_dir1->viewport()->installEventFilter(this);
    m_dir1->verticalScrollBar()->installEventFilter(this);
    QFont bold = m_lblFolder->font();
    bold.setBold(true);
    m_lblFolder->setFont(bold);
    m_lblFolder->setMinimumWidth(1);
    m_lblFolder->installEventFilter(this);
    // A path is shown as it is, never read as markup.
    m_lblFolder->setTextFormat(Qt::PlainText);
    m_lblMissing->hide();
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    setDialogButtons(cmdOK);

    connect(m_drive1, &QComboBox::activated, this, &frmChangeFolder::Drive1_Change);
    connect(m_dir1, &QTreeView::doubleClicked, this, &frmChangeFolder::Dir1_DoubleClick);
    // The model reads folders in the background and adds and sorts their rows
    // later: the tree is opened again as they come, until the user takes it over.
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, &frmChangeFolder::revealCurrent);
    connect(m_folders, &QFileSystemModel::rowsInserted, this, &frmChangeFolder::revealCurrent);
    connect(m_folders, &QFileSystemModel::layoutChanged, this, &frmChangeFolder::revealCurrent);
    connect(cmdOK, &QPushButton::clicked, this, &frmChangeFolder::cmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblFolder);
    layout->addWidget(m_lblMissing);
    layout->addWidget(m_dir1, 1);
    layout->addWidget(m_drive1);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    // Tab as the eye goes, round the three: the tree, the drive below it, OK.
    QWidget::setTabOrder(m_drive1, cmdOK);
}

void frmChangeFolder::open()
{
    // A maps folder that does not exist yet stays the one OK stores; the tree
    // opens at the nearest folder that does.
    const QString mapsRoot = QString::fromStdString(main().plan().mapsRoot);
    moveTo(mapsRoot);
    if (QDir::cleanPath(QDir::fromNativeSeparators(mapsRoot)) != m_treeFolder)
        showFolder(mapsRoot);
    // Enter at once is OK, which keeps the folder; in the tree it opens a
    // folder. OK is the form's focus before it shows, so that the focus goes
    // there directly and does not pass the tree first.
    findChild<QPushButton*>(QStringLiteral("cmdOK"))->setFocus();
    showAsChild(QStringLiteral("Change Map Folder"), 4740, 4755);
    revealCurrent();
}

void frmChangeFolder::moveTo(const QString& folder)
{
    const QString existing = nearestExisting(folder);
    if (existing.isEmpty())
        return;
    // The tree cannot open a folder it cannot read: it stays, and the note says why.
    if (!QFileInfo(existing).isReadable()) {
        showFolder(QDir::toNativeSeparators(existing));
        return;
    }
    m_treeFolder = existing;
    m_revealing = true;
    revealCurrent();
    showFolder(QDir::toNativeSeparators(existing));
    const int drive = m_drive1->findText(QDir::toNativeSeparators(QStorageInfo(existing).rootPath()));
    if (drive >= 0)
        m_drive1->setCurrentIndex(drive);
}

void frmChangeFolder::showFolder(const QString& folder)
{
    m_folder = folder;
    m_lblFolder->setToolTip(folder);
    elideFolder();
    const QFileInfo info(folder);
    const QString note = !info.exists()       ? QStringLiteral("This folder does not exist yet.")
                         : !info.isDir()      ? QStringLiteral("This is a file, not a folder.")
                         : !info.isReadable() ? QStringLiteral("This folder cannot be read.")
                                              : QString();
    m_lblMissing->setText(note);
    m_lblMissing->setVisible(!note.isEmpty());
}

void frmChangeFolder::elideFolder()
{
    m_lblFolder->setText(m_lblFolder->fontMetrics().elidedText(m_folder, Qt::ElideMiddle, m_lblFolder->width()));
}

void frmChangeFolder::revealCurrent()
{
    if (!m_revealing)
        return;
    const QModelIndex index = m_folders->index(m_treeFolder);
    m_dir1->setCurrentIndex(index);
    for (QModelIndex parent = index; parent.isValid(); parent = parent.parent())
        m_dir1->expand(parent);
    m_dir1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString frmChangeFolder::currentFolder() const
{
    return m_folder;
}

bool frmChangeFolder::eventFilter(QObject* watched, QEvent* event)
{
    // The user takes over the tree: it is no longer moved while folders load.
    const QEvent::Type type = event->type();
    if (watched == m_lblFolder && type == QEvent::Resize)
        elideFolder();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel)
        m_revealing = false;
    if (watched == m_dir1 && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_dir1->currentIndex().isValid()) {
            Dir1_DoubleClick(m_dir1->currentIndex());
            return true;
        }
    }
    return ChildForm::eventFilter(watched, event);
}

void frmChangeFolder::Drive1_Change(int index)
{
    const QString root = m_drive1->itemText(index);
    // A drive that cannot be read keeps the folder shown until now.
    if (!QDir(root).isReadable()) {
        m_drive1->setCurrentIndex(m_drive1->findText(QDir::toNativeSeparators(QStorageInfo(m_treeFolder).rootPath())));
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
    main().plan().mapsRoot = m_folder.toStdString();
    main().refreshFolderCaption();
    closeForm();
}

}  // namespace kestrune
