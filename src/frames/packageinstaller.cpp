#include "frames/packageinstaller.h"

#include "common/nameorder.h"
#include "common/paths.h"
#include "common/settingsfile.h"
#include "common/systemreason.h"
#include "frames/folderwalk.h"
#include "frames/framedrawing.h"
#include "frames/framepreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Orvella {

void PackageUnpackEvents::readingIndex() { }

void PackageUnpackEvents::extracting(const PackageHeader &) { }

void PackageUnpackEvents::writingEntry(const QString &, int, int) { }

void PackageUnpackEvents::packageRead() { }

void PackageUnpackEvents::problem(const PackageProblem &) { }

namespace {

// Where an entry goes, and whether it may go there. A ready target holds its
// folder open: the file is created in that very folder, whatever happens to
// the path leading there meanwhile.
struct Target
{
    enum Kind { Ready, Refused, Protected, Failed } kind = Ready;
    FileDescriptor folder;
    std::string name;
    EntryFailure failure; // for Failed; its path is filled in by the caller
    bool inFrameFolder = false; // Frames/<category>/<frame>/, where a frame's pieces go
};

// The frame library below the program folder, as FrameLibrary names it.
const QString frameLibraryName = QStringLiteral("Frames/");

std::string onDisk(const QString &name)
{
    return QFile::encodeName(name).toStdString();
}

// The names of the folders entries go to, looked up without regard to letter
// case: packages were made where names ignore it, so "frames\" means the
// library folder "Frames". A folder is listed once and its listing kept while
// its stamp says nothing changed but what the installer noted itself: a
// package of thousands of files in one folder would otherwise list that
// folder again for every file.
class FolderNames
{
public:
    // The existing name in `folder` equal to `name` without regard to letter
    // case (the first in name order when several are); empty when none.
    std::string find(int folder, const QString &name)
    {
        const FolderStamp stamp = stampOf(folder);
        if (stamp.identity == FileIdentity {})
            return listed(folder).value(name.toCaseFolded());
        Listing &listing = m_listings[key(stamp.identity)];
        if (!listing.current || !(listing.stamp == stamp)) {
            listing.names = listed(folder);
            listing.stamp = stamp;
            listing.current = true;
        }
        return listing.names.value(name.toCaseFolded());
    }

    // The installer put `name` into `folder`, which carried `before` just
    // before: a listing current then stays current. Any other change, or a
    // change by someone else meanwhile, has the folder listed again.
    void added(int folder, const std::string &name, const FolderStamp &before)
    {
        const auto it = m_listings.find(key(before.identity));
        if (it == m_listings.end() || !it->second.current || !(it->second.stamp == before))
            return;
        add(it->second.names, name);
        it->second.stamp = stampOf(folder);
    }

    void changed(const FileIdentity &folder)
    {
        const auto it = m_listings.find(key(folder));
        if (it != m_listings.end())
            it->second.current = false;
    }

private:
    using Names = QHash<QString, std::string>; // by the name case-folded
    struct Listing
    {
        FolderStamp stamp;
        Names names;
        bool current = false;
    };

    static std::pair<dev_t, ino_t> key(const FileIdentity &folder)
    {
        return { folder.device, folder.inode };
    }

    static void add(Names &names, const std::string &name)
    {
        const QString decoded = QFile::decodeName(name.c_str());
        std::string &kept = names[decoded.toCaseFolded()];
        if (kept.empty() || nameBefore(decoded, QFile::decodeName(kept.c_str())))
            kept = name;
    }

    static Names listed(int folder)
    {
        Names names;
        for (const std::string &name : entryNames(folder))
            add(names, name);
        return names;
    }

    std::map<std::pair<dev_t, ino_t>, Listing> m_listings;
};

// A file the installer must never replace: its folder and its name in any
// letter case.
struct ProtectedFile
{
    FileIdentity folder;
    QString name;
};

class TargetResolver
{
public:
    TargetResolver(const QString &programFolder, const QString &executable)
    {
        m_rootError = openFolder(onDisk(programFolder), m_root);
        if (m_rootError != 0)
            return;
        m_protected.append({ identityOf(m_root.get()), settingsFilePath(QString()) });
        // The program itself, wherever links to it lead.
        const QFileInfo program(QFileInfo(executable).canonicalFilePath());
        FileDescriptor programFolderOpen;
        if (!executable.isEmpty() && program.exists()
            && openFolder(onDisk(program.path()), programFolderOpen) == 0)
            m_protected.append({ identityOf(programFolderOpen.get()), program.fileName() });
    }

    // Waits until every file written below the program folder is on disk.
    int syncToDisk() const { return m_rootError != 0 ? m_rootError : syncFileSystem(m_root.get()); }

    // Walks the stored path from the program folder one level at a time,
    // each opened in the one before without following a link, creating the
    // missing folders; a level that exists in another letter case is used as
    // it is. A link anywhere on the path refuses the entry: the check and the
    // use are then the same step, and nothing can lead outside.
    Target prepare(const QString &destination, const QString &entryPath)
    {
        if (!isSafePackagePath(destination, entryPath))
            return refused();
        if (m_rootError != 0)
            return failed(EntryFailure::Kind::ProgramFolderUnopenable, {}, m_rootError);
        QStringList parts
            = localPath(destination + entryPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        parts.removeAll(QStringLiteral("."));
        if (parts.isEmpty())
            return refused();

        FileDescriptor held;
        int current = m_root.get();
        QString walked;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            std::string name = onDisk(parts.at(i));
            EntryKind kind = entryKind(current, name);
            if (kind == EntryKind::Missing) {
                const std::string existing = m_names.find(current, parts.at(i));
                if (!existing.empty()) {
                    name = existing;
                    kind = entryKind(current, name);
                }
            }
            walked += (walked.isEmpty() ? QString() : QStringLiteral("/"))
                + QFile::decodeName(name.c_str());
            if (kind == EntryKind::Link)
                return refused();

            if (i == parts.size() - 1) {
                if (isProtected(current, name))
                    return { Target::Protected, {}, {}, {} };
                if (kind == EntryKind::Folder)
                    return failed(EntryFailure::Kind::FolderInTheWay);
                Target ready { Target::Ready, {}, name, {} };
                ready.folder = held.isOpen() ? std::move(held) : duplicate(current);
                if (!ready.folder.isOpen())
                    return failed(EntryFailure::Kind::NotWritten, {}, errno);
                ready.inFrameFolder = parts.size() == 4 && walked.startsWith(frameLibraryName);
                return ready;
            }

            // Anything else but a file (a pipe, a name the system refuses) is
            // tried, so the message gives the system's reason.
            if (kind == EntryKind::File)
                return failed(EntryFailure::Kind::FileInTheWay, walked);
            FileDescriptor next;
            const FolderStamp before
                = kind == EntryKind::Missing ? stampOf(current) : FolderStamp {};
            const int error = openSubfolder(current, name, next);
            if (error == ELOOP)
                return refused(); // a link put there since it was looked at
            if (error == ENOTDIR)
                return failed(EntryFailure::Kind::FileInTheWay, walked);
            if (error != 0)
                return failed(EntryFailure::Kind::FolderNotCreated, walked, error);
            if (kind == EntryKind::Missing)
                m_names.added(current, name, before);
            held = std::move(next);
            current = held.get();
        }
        return refused();
    }

    // The file `name` was put in the target's folder, which carried `before`
    // when the target was ready.
    void written(const Target &target, const FolderStamp &before)
    {
        m_names.added(target.folder.get(), target.name, before);
    }

    // Removes every regular file in `folder` named `name` in any letter case;
    // links and folders of that name stay.
    void removeFiles(int folder, const QString &name)
    {
        const FileIdentity identity = identityOf(folder);
        for (std::string onDiskName = onDisk(name);;) {
            if (entryKind(folder, onDiskName) == EntryKind::File) {
                if (::unlinkat(folder, onDiskName.c_str(), 0) != 0 && errno != ENOENT)
                    return;
                m_names.changed(identity);
            }
            const std::string other = m_names.find(folder, name);
            if (other.empty() || other == onDiskName || entryKind(folder, other) != EntryKind::File)
                return;
            onDiskName = other;
        }
    }

private:
    static Target refused() { return { Target::Refused, {}, {}, {} }; }
    static Target failed(EntryFailure::Kind kind, const QString &place = {}, int error = 0)
    {
        return { Target::Failed, {}, {},
            { kind, {}, place, error != 0 ? systemReason(error) : QString() } };
    }

    static FileDescriptor duplicate(int fd)
    {
        return FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    }

    // The program itself and its settings file, in any letter case.
    bool isProtected(int folder, const std::string &name) const
    {
        const FileIdentity here = identityOf(folder);
        const QString decoded = QFile::decodeName(name.c_str());
        for (const ProtectedFile &file : m_protected) {
            if (file.folder == here && decoded.compare(file.name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    FileDescriptor m_root;
    int m_rootError = 0;
    QList<ProtectedFile> m_protected;
    FolderNames m_names;
};

// The installer's side of a ReplacingFile: what the package reader copies an
// entry's bytes into. The first failed write keeps its reason.
class EntryFile : public QIODevice
{
public:
    int create(int folder, const std::string &name)
    {
        const int error = m_file.open(folder, name);
        if (error == 0)
            QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        return error;
    }
    int commit() { return m_file.commit(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        return m_file.write(data, std::size_t(size)) == 0 ? size : -1;
    }

private:
    ReplacingFile m_file;
};

EntryFailure withPath(EntryFailure failure, const QString &storedPath)
{
    failure.path = storedPath;
    return failure;
}

PackageProblem problemWith(PackageProblem::Kind kind, const QString &package)
{
    PackageProblem problem;
    problem.kind = kind;
    problem.package = package;
    return problem;
}

QString freeBrokenName(const QDir &folder, const QString &name)
{
    QString candidate = name + QStringLiteral(".broken");
    for (int n = 2; folder.exists(candidate); ++n)
        candidate = name + QStringLiteral(".%1.broken").arg(n);
    return candidate;
}

class Extraction
{
public:
    Extraction(const QString &programFolder, PackageUnpackEvents &events,
        const PackageInstallOptions &options)
        : m_folder(programFolder)
        , m_events(events)
        , m_options(options)
        , m_targets(programFolder,
              options.executable.isNull() ? QCoreApplication::applicationFilePath()
                                          : options.executable)
    { }

    PackageUnpackSummary run()
    {
        for (;;) {
            const QString name = nextPackage();
            if (name.isEmpty())
                break;
            if (m_events.stopRequested()) {
                m_summary.cancelled = true;
                break;
            }
            m_handled.insert(name); // never twice in one run, whatever happens to it
            if (!extract(name))
                break;
        }
        return m_summary;
    }

private:
    QString nextPackage() const
    {
        for (const QString &name : waitingPackages(m_folder)) {
            if (!m_handled.contains(name))
                return name;
        }
        return {};
    }

    // False when the user stopped.
    bool extract(const QString &name)
    {
        m_events.readingIndex();
        QFile package(joinPath(m_folder, name));
        if (!package.open(QIODevice::ReadOnly)) {
            PackageProblem problem = problemWith(PackageProblem::Kind::CannotOpen, name);
            problem.openError = package.errorString();
            report(problem);
            return true;
        }

        PackageReader reader(package);
        const Result<PackageHeader, PackageDamage> header = reader.readHeader();
        if (!header) {
            setAside(package, name, header.error(), 0);
            return true;
        }
        m_events.extracting(*header);
        const Result<QList<PackageEntry>, PackageDamage> index = reader.readIndex();
        if (!index) {
            setAside(package, name, index.error(), 0);
            return true;
        }

        m_previewsSettled.clear();
        PackageProblem outcome = problemWith(PackageProblem::Kind::Unpacked, name);
        int filesWritten = 0;
        const int maximum = int(std::min<qsizetype>(index->size(), INT_MAX)) - 1;
        for (qsizetype j = 0; j < index->size(); ++j) {
            const PackageEntry &entry = index->at(j);
            m_events.writingEntry(entry.path, int(std::min<qsizetype>(j, INT_MAX)), maximum);
            if (m_events.stopRequested()) {
                m_summary.cancelled = true;
                return false;
            }
            const Result<void, PackageDamage> copied
                = writeEntry(reader, header->destination, entry, outcome, filesWritten);
            if (!copied) {
                setAside(package, name, copied.error(), filesWritten);
                return true;
            }
        }
        m_events.packageRead();
        package.close();
        finish(package, outcome);
        return true;
    }

    // Fails only when the package is damaged.
    Result<void, PackageDamage> writeEntry(PackageReader &reader, const QString &destination,
        const PackageEntry &entry, PackageProblem &outcome, int &filesWritten)
    {
        const QString stored = destination + entry.path;
        const Target target = m_targets.prepare(destination, entry.path);
        if (target.kind != Target::Ready) {
            if (target.kind == Target::Refused)
                outcome.refused << stored;
            else if (target.kind == Target::Protected)
                outcome.protectedFiles << stored;
            else
                outcome.failed << withPath(target.failure, stored);
            return reader.copyEntry(entry, nullptr);
        }

        if (m_options.beforeWriting)
            m_options.beforeWriting(stored);
        const FolderStamp before = stampOf(target.folder.get());
        // The first write error is the reason; commit() returns it again.
        EntryFile file;
        const int opened = file.create(target.folder.get(), target.name);
        const Result<void, PackageDamage> copied
            = reader.copyEntry(entry, opened == 0 ? &file : nullptr);
        if (!copied)
            return copied; // the file goes with `file`, the old one stays
        const int error = opened != 0 ? opened : file.commit();
        if (error != 0) {
            outcome.failed << EntryFailure { EntryFailure::Kind::NotWritten, stored, {},
                systemReason(error) };
        } else {
            ++filesWritten;
            ++m_summary.filesWritten;
            m_targets.written(target, before);
            if (target.inFrameFolder)
                dropOldPreview(target);
        }
        return {};
    }

    // The frame browser draws a frame's preview once and keeps it beside the
    // pieces; new pieces would leave it showing the old frame. It goes, once
    // per frame and package, and is drawn again when next shown; a preview
    // the package brings itself is the new frame's and stays.
    void dropOldPreview(const Target &target)
    {
        const FileIdentity identity = identityOf(target.folder.get());
        const std::pair<dev_t, ino_t> frame { identity.device, identity.inode };
        const QString written = QFile::decodeName(target.name.c_str());
        if (written.compare(framePreviewName(), Qt::CaseInsensitive) == 0) {
            m_previewsSettled.insert(frame);
            return;
        }
        const bool piece = std::any_of(
            frameElementNames().begin(), frameElementNames().end(), [&](const QString &element) {
                return written.compare(element, Qt::CaseInsensitive) == 0;
            });
        if (!piece || !m_previewsSettled.insert(frame).second)
            return;
        // Should it stay (a folder the user may write to but not delete
        // from), the browser shows the old picture until it is deleted by hand.
        m_targets.removeFiles(target.folder.get(), framePreviewName());
    }

    // Unpacked entries are kept on disk before the package goes: after a
    // crash before that, it is simply unpacked again. A package with entries
    // that could not be written stays for the next start, once the user has
    // made room.
    void finish(QFile &package, PackageProblem &outcome)
    {
        if (outcome.failed.isEmpty()) {
            if (const int unsynced = m_targets.syncToDisk(); unsynced != 0)
                outcome.syncError = systemReason(unsynced);
            else if (remove(package))
                ++m_summary.packagesUnpacked;
            else
                outcome.deleteFailed = true;
        }
        if (!outcome.refused.isEmpty() || !outcome.protectedFiles.isEmpty()
            || !outcome.failed.isEmpty() || !outcome.syncError.isEmpty() || outcome.deleteFailed)
            report(outcome);
    }

    bool remove(QFile &package) const
    {
        if (m_options.removePackage)
            return m_options.removePackage(package.fileName());
        return package.remove();
    }

    // A damaged package would fail again at every start: it is renamed, so
    // the user keeps the file and can send it back to where it came from.
    void setAside(
        QFile &package, const QString &name, const PackageDamage &damage, int filesWritten)
    {
        package.close();
        const QDir folder(m_folder);
        PackageProblem problem = problemWith(PackageProblem::Kind::Damaged, name);
        problem.damage = damage;
        problem.filesWrittenBefore = filesWritten;
        const QString brokenName = freeBrokenName(folder, name);
        if (package.rename(folder.filePath(brokenName)))
            problem.brokenName = brokenName;
        else
            problem.renameError = package.errorString();
        report(problem);
    }

    void report(const PackageProblem &problem)
    {
        m_summary.problems << problem;
        m_events.problem(problem);
    }

    QString m_folder;
    PackageUnpackEvents &m_events;
    const PackageInstallOptions &m_options;
    TargetResolver m_targets;
    QSet<QString> m_handled;
    // The frames of the package in hand whose preview is dealt with.
    std::set<std::pair<dev_t, ino_t>> m_previewsSettled;
    PackageUnpackSummary m_summary;
};

} // namespace

QStringList waitingPackages(const QString &programFolder)
{
    QStringList names
        = QDir(programFolder)
              .entryList({ QStringLiteral("*.cfp") }, QDir::Files | QDir::Readable, QDir::Unsorted);
    sortNamesIgnoringCase(names);
    return names;
}

PackageUnpackSummary unpackWaitingPackages(
    const QString &programFolder, PackageUnpackEvents &events, const PackageInstallOptions &options)
{
    return Extraction(programFolder, events, options).run();
}

} // namespace Orvella
