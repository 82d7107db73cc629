/*
 * Adds a pattern file chooser to the controls that the base class takes from patternTable.
 * Choosing a place or a folder leads to showFolder(), which sets m_folder, refills the file list
 * and selects its first entry; that selection copies the name into the text field, where a name
 * can also be typed. m_folder and that text together are the choice: chosenFile() joins them,
 * accepting() looks for the result on the disk and storeInto() writes it to PatFile.
 */
#include "ui/dialogs/patterndialog.h"

#include "common/nameorder.h"
#include "common/paths.h"
#include "ui/dialogs/dialoghelp.h"
#include "ui/folderlist.h"
#include "ui/windowaccess.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

namespace Orvella {

namespace {

const char fileHelp[] = "This defines the image to be used for the patterning effect. The image "
                        "will be tiled if it is larger than the image you are applying the effect "
                        "to.";

const SliderSpec patternSliders[] = {
    { "Slider1", "Contrast", &Settings::PatContrast, nullptr, SettingRanges::PatContrast, 5, 5, "%",
        EffectHelpText::contrast, 80 },
    { "Slider2", "Edge De&pth", &Settings::PatDepth, nullptr, SettingRanges::PatDepth, 2, 1,
        " pixels", EffectHelpText::edgeDepth, 6 },
};

const CheckSpec patternChecks[] = {
    { "Check1", "Contrast Only Edge", &Settings::PatEdgeOnly, EffectHelpText::edgeOnly, true, 0 },
};

const EffectDialogSpec patternTable
    = { "Patterned Border Settings", "Do you wish to reset all values to the default?",
          patternSliders, patternChecks, &Settings::UsePattern };

// resetExtras() looks this name up with its case respected, so a file called Backgnd.JPG is listed
// but does not count as the default.
const QString defaultPatternName = QStringLiteral("backgnd.jpg");

// The pattern files a folder offers: images in any letter case, sorted
// without regard to case.
QStringList patternFiles(const QString &folder)
{
    // QDir compares name filters without regard to case unless QDir::CaseSensitive is given, so
    // PHOTO.JPG is found by *.jpg.
    QStringList names
        = QDir(folder).entryList({ QStringLiteral("*.bmp"), QStringLiteral("*.jpg"),
                                     QStringLiteral("*.jpeg"), QStringLiteral("*.gif") },
            QDir::Files | QDir::Readable);
    sortNamesIgnoringCase(names);
    return names;
}

} // namespace

frmPatSet::frmPatSet(Settings &settings, const QString &curFile, const QString &programFolder,
    BackgroundWork &work, QWidget *parent)
    : EffectDialog(patternTable, settings, curFile, programFolder, work, parent)
    , m_fileName(new QLineEdit(this))
    , m_files(new QListWidget(this))
    , m_places(new PlacesBox(this))
    , m_folders(new FolderList(this))
{
    setObjectName(QStringLiteral("frmPatSet"));
    setHelpPage(this, QStringLiteral("pattern.html"));
    m_fileName->setObjectName(QStringLiteral("Text1"));
    m_files->setObjectName(QStringLiteral("File1"));
    m_places->setObjectName(QStringLiteral("Drive1"));
    m_folders->setObjectName(QStringLiteral("Dir1"));
    // Lists and the place box show no caption of their own.
    m_files->setAccessibleName(tr("Pattern files"));
    m_folders->setAccessibleName(tr("Folders"));
    nameComboBox(m_places, tr("Places"));
    auto *frame = new QGroupBox(tr("Pattern File"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(m_fileName, 0, 0);
    grid->addWidget(m_places, 0, 1);
    grid->addWidget(m_files, 1, 0);
    grid->addWidget(m_folders, 1, 1);
    m_files->setMinimumHeight(120);
    extraArea()->addWidget(frame);
    for (QWidget *w : { static_cast<QWidget *>(frame), static_cast<QWidget *>(m_fileName),
             static_cast<QWidget *>(m_files), static_cast<QWidget *>(m_folders) })
        addHelp(w, tr(fileHelp));

    connect(m_places, &PlacesBox::placeRequested, this, &frmPatSet::placeChosen);
    connect(m_folders, &FolderList::folderRequested, this, [this](const QString &folder) {
        // A refused folder leaves m_folder as it was, but the tree may already have its current
        // entry on the refused one; building it again puts the entry back.
        if (!showFolder(folder))
            m_folders->show(m_folder);
    });
    // Clearing the list reports an empty name. Skipping it keeps the text when the new folder
    // holds no images, and chosenFile() then joins the old name to the new folder.
    connect(m_files, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        if (!name.isEmpty())
            m_fileName->setText(name);
    });
    connect(m_fileName, &QLineEdit::textChanged, this, &frmPatSet::valuesChanged);

    // The chooser opens at the pattern file's folder with that file chosen
    // (an exact match); a missing folder or file leaves it where it is.
    const QFileInfo current(settings.PatFile);
    if (showFolder(current.absolutePath())) {
        const QList<QListWidgetItem *> same
            = m_files->findItems(current.fileName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // showFolder() has already selected the first row, so when the stored file is gone its
        // folder's first image becomes the name: with x.jpg missing beside a.jpg and b.jpg, a.jpg.
        if (!same.isEmpty())
            m_files->setCurrentItem(same.first());
    } else {
        showFolder(QDir::homePath());
    }
    load();
}

// The folder is tested before anything changes, so false means that the chooser still shows what
// it did.
bool frmPatSet::showFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable())
        return false;
    // Cleaned first, then given its slash, so that chosenFile() can append a name directly:
    // /a/b/../c becomes /a/c/.
    m_folder = withTrailingSlash(QDir::cleanPath(info.absoluteFilePath()));
    m_folders->show(m_folder);
    m_places->showPlaceOf(m_folder);
    m_files->clear();
    m_files->addItems(patternFiles(m_folder));
    if (m_files->count() > 0)
        m_files->setCurrentRow(0);
    return true;
}

void frmPatSet::placeChosen(const QString &place, const QString &name)
{
    if (showFolder(place))
        return;
    QMessageBox::warning(this, QStringLiteral("Orvella"),
        tr("Error accessing %1 drive:\n%2").arg(name.toUpper(), tr("The folder cannot be read.")));
    // Entry 0 is the home folder, which refreshPlaces() adds first. Setting the index from code
    // does not emit activated, so this method is not entered again.
    m_places->setCurrentIndex(0);
    showFolder(m_places->placeAt(0));
}

// The text is taken as relative to the folder: sub/b.jpg in /a/ gives /a/sub/b.jpg. An empty text
// gives the folder itself, which is why the callers test for it.
QString frmPatSet::chosenFile() const
{
    return m_folder + m_fileName->text();
}

// An empty name keeps the earlier PatFile instead of storing a bare folder. Whether the file
// exists is tested in accepting(), not here.
void frmPatSet::storeInto(Settings &settings) const
{
    EffectDialog::storeInto(settings);
    if (!m_fileName->text().isEmpty())
        settings.PatFile = chosenFile();
}

bool frmPatSet::accepting()
{
    // Nothing is stored while the named file does not exist.
    if (m_fileName->text().isEmpty() || !QFileInfo(chosenFile()).isFile()) {
        QMessageBox::information(this, QStringLiteral("Orvella"), tr("Pattern File Not Found"));
        return false;
    }
    return EffectDialog::accepting();
}

void frmPatSet::resetExtras()
{
    showFolder(joinPath(programFolder(), QStringLiteral("Backgrounds")));
    // Takes the highlight off the first row, which showFolder() selected, so no file looks chosen
    // when the default is missing. The text field keeps that row's name.
    m_files->clearSelection();
    const QList<QListWidgetItem *> found
        = m_files->findItems(defaultPatternName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Orvella"),
            tr("Original pattern file \"%1\" could not be found.").arg(defaultPatternName));
        return;
    }
    m_files->setCurrentItem(found.first());
}

} // namespace Orvella
