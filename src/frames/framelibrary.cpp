#include "frames/framelibrary.h"

#include "common/nameorder.h"
#include "common/paths.h"

#include <QDir>

#include <algorithm>

namespace Orvella {

namespace {

QStringList foldersIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortNamesIgnoringCase(names);
    return names;
}

} // namespace

QString FrameLibrary::libraryFolder(const QString &programFolder)
{
    return joinPath(programFolder, QStringLiteral("Frames/"));
}

QString FrameLibrary::framePath(const QString &categoryName, const QString &frameName) const
{
    return libraryFolder(m_programFolder) + categoryName + QLatin1Char('/') + frameName
        + QLatin1Char('/');
}

FrameLibrary::Scan FrameLibrary::LoadBorders(const QString &programFolder)
{
    m_programFolder = programFolder;
    m_categoryNames.clear();
    m_categories.clear();
    m_shownCategory = -1;

    const QString root = libraryFolder(programFolder);
    QDir().mkpath(root);
    const QStringList names = foldersIn(root);

    // The numbered categories are the first ten names; a frame in a category
    // beyond them ends the scan with a message, and the browser's list then
    // stays empty.
    for (int i = 0; i < names.size(); ++i) {
        const QStringList frames = foldersIn(root + names[i]);
        if (frames.isEmpty()) {
            if (i < MaxCategories)
                m_categories.append({ names[i], {} });
            continue;
        }
        if (i >= MaxCategories)
            return Scan::TooManyCategories;
        m_categories.append({ names[i], frames.mid(0, MaxFramesPerCategory) });
        if (frames.size() >= MaxFramesPerCategory)
            break; // the 251st frame ends the scan of frames; the list still has every name
    }
    m_categoryNames = names;
    if (!m_categoryNames.isEmpty())
        m_shownCategory = 0;
    return Scan::Complete;
}

QString FrameLibrary::FrameNameAt(int category, int position) const
{
    if (category < 1 || category > m_categories.size())
        return {};
    const QStringList &frames = m_categories.at(category - 1).frames;
    return position >= 0 && position < frames.size() ? frames.at(position) : QString();
}

void FrameLibrary::SelectFrame(int category, int position, Settings &settings)
{
    if (category == -1) {
        category = m_curCat;
        position = m_curFrame;
    }
    m_curCat = category;
    m_curFrame = position;
    const QString frame = FrameNameAt(category, position);
    if (!frame.isEmpty())
        settings.FramePath = framePath(m_categories.at(category - 1).name, frame);
}

void FrameLibrary::RestoreFrameSelection(Settings &settings)
{
    // The frame's name is the last folder of FramePath; its category is not
    // compared, so where two categories hold the same name the first wins.
    const QString path = withTrailingSlash(settings.FramePath);
    const QString frameName = path.section(QLatin1Char('/'), -2, -2);
    for (int category = 1; category <= m_categories.size(); ++category) {
        const QStringList &frames = m_categories.at(category - 1).frames;
        const qsizetype position = frames.indexOf(frameName);
        if (position >= 0) {
            SelectFrame(category, int(position), settings);
            // The browser shows its category when the list holds it (a scan
            // that ended early leaves the list empty).
            if (category - 1 < m_categoryNames.size())
                m_shownCategory = category - 1;
            return;
        }
    }
}

} // namespace Orvella
