#include "common/programfolder.h"

#include "common/filereading.h"
#include "common/filewriting.h"
#include "common/paths.h"
#include "common/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace Orvella {

namespace {

// The shipped files below `folder`, as paths relative to `root`, in name
// order. Hidden files and folders are left out.
void listShippedFiles(const QString &root, const QString &folder, QStringList &files)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name);
    const bool top = folder == root;
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            listShippedFiles(root, entry.filePath(), files);
            continue;
        }
        const QString name = entry.fileName();
        // What lies beside the program but is no shipped data: its settings,
        // packages waiting there (or set aside as broken), the executable.
        if (top
            && (name.compare(settingsFilePath(QString()), Qt::CaseInsensitive) == 0
                || name.endsWith(QLatin1String(".cfp"), Qt::CaseInsensitive)
                || name.endsWith(QLatin1String(".broken"), Qt::CaseInsensitive)))
            continue;
        if (entry.isExecutable())
            continue;
        files.append(QDir(root).relativeFilePath(entry.filePath()));
    }
}

// A path per shipped file: far below this even for a large install.
constexpr qint64 largestOfferedList = 1024 * 1024;

// No list yet is an empty one; a list that cannot be read is an error.
Result<QSet<QString>> readOfferedFiles(const QString &programFolder)
{
    const QString path = offeredFilesListPath(programFolder);
    QSet<QString> offered;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return offered;
    const Result<QByteArray> text = readSmallFile(path, largestOfferedList);
    if (!text)
        return text.error();
    const QList<QByteArray> lines = text->split('\n');
    for (const QByteArray &line : lines)
        if (!line.isEmpty())
            offered.insert(QString::fromUtf8(line));
    return offered;
}

Result<void> writeOfferedFiles(const QString &programFolder, const QSet<QString> &offered)
{
    QStringList sorted(offered.begin(), offered.end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray text;
    for (const QString &path : sorted)
        text += path.toUtf8() + '\n';
    return writeWholeFile(offeredFilesListPath(programFolder), text);
}

} // namespace

QString installedDataFolder(const QString &executableFolder)
{
    return QDir::cleanPath(joinPath(executableFolder, QStringLiteral("../share/orvella")));
}

ProgramFolderPlace chooseProgramFolder(const QString &executableFolder,
    bool executableFolderWritable, bool installedDataExists, const QString &userDataFolder)
{
    if (installedDataExists)
        return { userDataFolder, installedDataFolder(executableFolder) };
    if (!executableFolderWritable)
        return { userDataFolder, executableFolder };
    return { executableFolder, QString() };
}

QString userProgramFolder()
{
    // The generic location plus our own name, so that no application or
    // organisation name set elsewhere can move the folder.
    return joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStringLiteral("orvella"));
}

ProgramFolderPlace findProgramFolder()
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    return chooseProgramFolder(executableFolder, QFileInfo(executableFolder).isWritable(),
        QFileInfo(installedDataFolder(executableFolder)).isDir(), userProgramFolder());
}

QString offeredFilesListPath(const QString &programFolder)
{
    return joinPath(programFolder, QStringLiteral(".shipped-files"));
}

Result<void> fillProgramFolder(const ProgramFolderPlace &place)
{
    if (!place.isPerUser())
        return {};
    if (!QDir().mkpath(place.folder))
        return Error { .kind = Error::FolderNotCreated, .path = place.folder };

    QStringList shipped;
    listShippedFiles(place.shippedData, place.shippedData, shipped);
    Error firstProblem;
    int problems = 0;
    const auto problem = [&](const Error &error) {
        if (problems++ == 0)
            firstProblem = error;
    };
    // Without the list, only files that are missing are copied: nothing of
    // the user's is replaced, though a deleted shipped file may come back.
    Result<QSet<QString>> offeredRead = readOfferedFiles(place.folder);
    if (!offeredRead)
        problem(offeredRead.error());
    QSet<QString> offered = offeredRead ? std::move(offeredRead).value() : QSet<QString>();
    const qsizetype offeredBefore = offered.size();

    for (const QString &relative : shipped) {
        if (offered.contains(relative))
            continue;
        const QString source = joinPath(place.shippedData, relative);
        const QString target = joinPath(place.folder, relative);
        const QFileInfo existing(target);
        if (existing.exists() || existing.isSymLink()) {
            offered.insert(relative); // the user's own file stays as it is
            continue;
        }
        const QString targetFolder = existing.absolutePath();
        if (!QDir().mkpath(targetFolder)) {
            problem(Error { .kind = Error::FolderNotCreated, .path = targetFolder });
            continue;
        }
        QFile file(source);
        if (!file.copy(target)) {
            problem(Error { .kind = Error::CopyFailed,
                .path = source,
                .otherPath = target,
                .reason = file.errorString() });
            continue;
        }
        // A copy of a read-only original would be read-only too; the files
        // of the program folder are the user's.
        QFile::setPermissions(
            target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
        offered.insert(relative);
    }

    // A list that could not be read is not replaced: it may be a link to
    // something that is no list at all.
    if (offeredRead && offered.size() != offeredBefore) {
        const Result<void> written = writeOfferedFiles(place.folder, offered);
        if (!written)
            problem(written.error());
    }
    if (problems == 0)
        return {};
    if (problems == 1)
        return firstProblem;
    return Error::because(Error::SeveralProblems, firstProblem, {}, problems);
}

} // namespace Orvella
