#include "frames/packageinstaller.h"

#include "common/paths.h"
#include "common/settingsfile.h"
#include "frames/folderwalk.h"
#include "frames/packagereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>

namespace Orvella {

void PackageInstallHost::status(const QString &) { }

void PackageInstallHost::progressLine(const QString &) { }

void PackageInstallHost::packageProgress(int, int) { }

namespace {

// A message lists this many paths, then counts the rest.
constexpr int listedPathsPerMessage = 10;

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString listedPaths(const QStringList &lines)
{
    QStringList shown = lines.mid(0, listedPathsPerMessage);
    if (lines.size() > listedPathsPerMessage)
        shown << QStringLiteral("(and %1 more)").arg(lines.size() - listedPathsPerMessage);
    return shown.join(QLatin1Char('\r'));
}

// Where an entry goes, and whether it may go there. A ready target holds its
// folder open: the file is created in that very folder, whatever happens to
// the path leading there meanwhile.
struct Target
{
    enum Kind { Ready, Refused, Protected, Failed } kind = Ready;
    FileDescriptor folder;
    std::string name;
    QString reason; // for Failed
};

std::string onDisk(const QString &name)
{
    return QFile::encodeName(name).toStdString();
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The existing entry of `folder` whose name differs from `name` in letter
// case only; empty when there is none. Packages were made where names ignore
// letter case: "frames\" means the library folder "Frames".
std::string sameNameIgnoringCase(int folder, const QString &name)
{
    std::vector<std::string> names = entryNames(folder);
    std::sort(names.begin(), names.end());
    for (const std::string &existing : names) {
        if (QFile::decodeName(existing.c_str()).compare(name, Qt::CaseInsensitive) == 0)
            return existing;
    }
    return {};
}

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

    // Walks the stored path from the program folder one level at a time,
    // each opened in the one before without following a link, creating the
    // missing folders; a level that exists in another letter case is used as
    // it is. A link anywhere on the path refuses the entry: the check and the
    // use are then the same step, and nothing can lead outside.
    Target prepare(const QString &destination, const QString &entryPath) const
    {
        if (!isSafePackagePath(destination, entryPath))
            return refused();
        if (m_rootError != 0)
            return failed(QStringLiteral("the program folder cannot be opened: %1")
                              .arg(systemReason(m_rootError)));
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
                const std::string existing = sameNameIgnoringCase(current, parts.at(i));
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
                    return failed(QStringLiteral("a folder of that name is in the way"));
                Target ready { Target::Ready, {}, name, {} };
                ready.folder = held.isOpen() ? std::move(held) : duplicate(current);
                if (!ready.folder.isOpen())
                    return failed(systemReason(errno));
                return ready;
            }

            // Anything else but a file (a pipe, a name the system refuses) is
            // tried, so the message gives the system's reason.
            if (kind == EntryKind::File)
                return failed(QStringLiteral("%1 is a file, not a folder").arg(quotedName(walked)));
            FileDescriptor next;
            const int error = openSubfolder(current, name, next);
            if (error == ELOOP)
                return refused(); // a link put there since it was looked at
            if (error == ENOTDIR)
                return failed(QStringLiteral("%1 is a file, not a folder").arg(quotedName(walked)));
            if (error != 0) {
                return failed(QStringLiteral("the folder %1 cannot be created: %2")
                                  .arg(quotedName(walked), systemReason(error)));
            }
            held = std::move(next);
            current = held.get();
        }
        return refused();
    }

private:
    static Target refused() { return { Target::Refused, {}, {}, {} }; }
    static Target failed(const QString &reason) { return { Target::Failed, {}, {}, reason }; }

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

QString freeBrokenName(const QDir &folder, const QString &name)
{
    QString candidate = name + QStringLiteral(".broken");
    for (int n = 2; folder.exists(candidate); ++n)
        candidate = name + QStringLiteral(".%1.broken").arg(n);
    return candidate;
}

// What happened to one package, for its message.
struct PackageOutcome
{
    QStringList refused;
    QStringList protectedFiles;
    QStringList failed; // "path: reason"
    int filesWritten = 0;
};

class Extraction
{
public:
    Extraction(const QString &programFolder, PackageInstallHost &host,
        const PackageInstallOptions &options)
        : m_folder(programFolder)
        , m_host(host)
        , m_options(options)
        , m_targets(programFolder,
              options.executable.isNull() ? QCoreApplication::applicationFilePath()
                                          : options.executable)
    { }

    PackageInstallSummary run()
    {
        for (;;) {
            const QString name = nextPackage();
            if (name.isEmpty())
                break;
            if (m_host.stopRequested()) {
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
        m_host.status(QStringLiteral("Reading Archive Index"));
        QFile package(joinPath(m_folder, name));
        if (!package.open(QIODevice::ReadOnly)) {
            report(QStringLiteral("The frame package %1 cannot be opened: %2.\r"
                                  "It stays in the program folder.")
                       .arg(quotedName(name), package.errorString()));
            return true;
        }

        PackageReader reader(package);
        const Result<PackageHeader> header = reader.readHeader();
        if (!header) {
            setAside(package, name, header.error(), 0);
            return true;
        }
        m_host.progressLine(
            QStringLiteral("Currently extracting %1 from %2").arg(header->content, header->source));
        const Result<QList<PackageEntry>> index = reader.readIndex();
        if (!index) {
            setAside(package, name, index.error(), 0);
            return true;
        }

        PackageOutcome outcome;
        const int maximum = int(std::min<qsizetype>(index->size(), INT_MAX)) - 1;
        for (qsizetype j = 0; j < index->size(); ++j) {
            const PackageEntry &entry = index->at(j);
            m_host.status(entry.path);
            m_host.packageProgress(int(std::min<qsizetype>(j, INT_MAX)), maximum);
            if (m_host.stopRequested()) {
                m_summary.cancelled = true;
                return false;
            }
            const Result<void> copied = writeEntry(reader, header->destination, entry, outcome);
            if (!copied) {
                setAside(package, name, copied.error(), outcome.filesWritten);
                return true;
            }
        }
        m_host.status(QStringLiteral("Done"));
        package.close();
        finish(package, name, outcome);
        return true;
    }

    // Fails only when the package is damaged.
    Result<void> writeEntry(PackageReader &reader, const QString &destination,
        const PackageEntry &entry, PackageOutcome &outcome)
    {
        const QString stored = destination + entry.path;
        const Target target = m_targets.prepare(destination, entry.path);
        if (target.kind != Target::Ready) {
            if (target.kind == Target::Refused)
                outcome.refused << stored;
            else if (target.kind == Target::Protected)
                outcome.protectedFiles << stored;
            else
                outcome.failed << stored + QStringLiteral(": ") + target.reason;
            return reader.copyEntry(entry, nullptr);
        }

        if (m_options.beforeWriting)
            m_options.beforeWriting(stored);
        // The first write error is the reason; commit() returns it again.
        EntryFile file;
        const int opened = file.create(target.folder.get(), target.name);
        const Result<void> copied = reader.copyEntry(entry, opened == 0 ? &file : nullptr);
        if (!copied)
            return copied; // the file goes with `file`, the old one stays
        const int error = opened != 0 ? opened : file.commit();
        if (error != 0) {
            outcome.failed << stored + QStringLiteral(": ") + systemReason(error);
        } else {
            ++outcome.filesWritten;
            ++m_summary.filesWritten;
        }
        return {};
    }

    void finish(QFile &package, const QString &name, const PackageOutcome &outcome)
    {
        QStringList paragraphs;
        if (!outcome.refused.isEmpty()) {
            paragraphs << QStringLiteral("These files of the frame package %1 were not unpacked, "
                                         "because their paths do not lead below the program "
                                         "folder:\r%2")
                              .arg(quotedName(name), listedPaths(outcome.refused));
        }
        if (!outcome.protectedFiles.isEmpty()) {
            paragraphs << QStringLiteral("These files of the frame package %1 were not unpacked, "
                                         "because they would replace the program itself or its "
                                         "settings file:\r%2")
                              .arg(quotedName(name), listedPaths(outcome.protectedFiles));
        }
        if (!outcome.failed.isEmpty()) {
            // Unpacked again at the next start, once the user has made room.
            paragraphs << QStringLiteral("These files of the frame package %1 could not be "
                                         "written:\r%2\rThe package stays in the program folder "
                                         "and is unpacked again at the next start.")
                              .arg(quotedName(name), listedPaths(outcome.failed));
        } else if (remove(package)) {
            ++m_summary.packagesUnpacked;
        } else {
            paragraphs << QStringLiteral("The frame package %1 has been unpacked but cannot be "
                                         "deleted. Please delete it, or it is unpacked again at "
                                         "the next start.")
                              .arg(quotedName(name));
        }
        if (!paragraphs.isEmpty())
            report(paragraphs.join(QStringLiteral("\r\r")));
    }

    bool remove(QFile &package) const
    {
        if (m_options.removePackage)
            return m_options.removePackage(package.fileName());
        return package.remove();
    }

    // A damaged package would fail again at every start: it is renamed, so
    // the user keeps the file and can send it back to where it came from.
    void setAside(QFile &package, const QString &name, const Error &damage, int filesWritten)
    {
        package.close();
        const QDir folder(m_folder);
        const QString brokenName = freeBrokenName(folder, name);
        QString text = QStringLiteral("The frame package %1 is damaged and cannot be unpacked. %2")
                           .arg(quotedName(name), damage.text);
        if (filesWritten > 0)
            text += QStringLiteral("\rThe files unpacked before the damage was found stay.");
        if (package.rename(folder.filePath(brokenName))) {
            text += QStringLiteral("\rIt has been renamed to %1 and will not be unpacked again.")
                        .arg(quotedName(brokenName));
        } else {
            text += QStringLiteral("\rIt cannot be renamed (%1) and stays in the program folder.")
                        .arg(package.errorString());
        }
        report(text);
    }

    void report(const QString &text)
    {
        m_summary.problems << text;
        m_host.showMessage(MessageIcon::Exclamation, text);
    }

    QString m_folder;
    PackageInstallHost &m_host;
    const PackageInstallOptions &m_options;
    TargetResolver m_targets;
    QSet<QString> m_handled;
    PackageInstallSummary m_summary;
};

} // namespace

QString packageIntroduction(int count)
{
    // "new package." stays singular whatever the count.
    return JobHost::defaultTitle() + QStringLiteral(" has detected ") + QString::number(count)
        + QStringLiteral(" new package. Please wait while the ")
        + (count < 2 ? QStringLiteral("package is") : QStringLiteral("packages are"))
        + QStringLiteral(" extracted out. This only needs to be done once per package.");
}

QStringList waitingPackages(const QString &programFolder)
{
    return QDir(programFolder)
        .entryList({ QStringLiteral("*.cfp") }, QDir::Files | QDir::Readable,
            QDir::Name | QDir::IgnoreCase);
}

PackageInstallSummary ExtractPackages(
    const QString &programFolder, PackageInstallHost &host, const PackageInstallOptions &options)
{
    return Extraction(programFolder, host, options).run();
}

FrameLibrary::Scan finishPackageInstall(const QString &programFolder, FrameLibrary &library,
    Settings &settings, PackageInstallHost &host)
{
    host.beep();
    host.packageProgress(0, 0);
    const FrameLibrary::Scan scan = library.LoadBorders(programFolder);
    library.RestoreFrameSelection(settings);
    return scan;
}

PackageInstallSummary installFramePackages(const QString &programFolder, FrameLibrary &library,
    Settings &settings, PackageInstallHost &host)
{
    PackageInstallSummary summary = ExtractPackages(programFolder, host);
    summary.libraryScan = finishPackageInstall(programFolder, library, settings, host);
    return summary;
}

} // namespace Orvella
