#include "frames/packageinstaller.h"

#include "common/paths.h"
#include "common/settingsfile.h"
#include "frames/packagereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <climits>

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

// Where an entry goes, and whether it may go there.
struct Target
{
    enum Kind { Ready, Refused, Protected, Failed } kind = Ready;
    QString path;
    QString reason; // for Failed
};

// The existing entry of `folder` whose name differs from `name` in letter
// case only; empty when there is none. Packages were made where names ignore
// letter case: "frames\" means the library folder "Frames".
QString sameNameIgnoringCase(const QString &folder, const QString &name)
{
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &existing : names) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return existing;
    }
    return {};
}

class TargetResolver
{
public:
    TargetResolver(const QString &programFolder, const QString &executable)
        : m_root(QDir::cleanPath(programFolder))
        , m_canonicalRoot(QFileInfo(programFolder).canonicalFilePath())
        , m_protected({ settingsFilePath(programFolder), executable })
    { }

    // Creates the missing folders of the stored path level by level, each
    // level landing in an existing entry that differs only in letter case. An
    // existing link on the way must stay inside the program folder: the
    // file is later put in place through it (QSaveFile follows a link at the
    // target, even a dangling one).
    Target prepare(const QString &destination, const QString &entryPath) const
    {
        if (!isSafePackagePath(destination, entryPath))
            return { Target::Refused, {}, {} };
        const QString storedPath = destination + entryPath;
        const QStringList parts = localPath(storedPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString current = m_root;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (parts.at(i) == QLatin1String("."))
                continue;
            QString next = joinPath(current, parts.at(i));
            if (!QFileInfo(next).exists() && !QFileInfo(next).isSymLink()) {
                const QString existing = sameNameIgnoringCase(current, parts.at(i));
                if (!existing.isEmpty())
                    next = joinPath(current, existing);
            }
            current = next;
            const bool last = i == parts.size() - 1;
            const QFileInfo info(current);
            if (info.isSymLink() && !isInside(info.canonicalFilePath()))
                return { Target::Refused, {}, {} };
            if (last) {
                if (isProtected(current))
                    return { Target::Protected, {}, {} };
                if (info.isDir())
                    return { Target::Failed, {},
                        QStringLiteral("a folder of that name is in the way") };
                return { Target::Ready, current, {} };
            }
            if (info.exists()) {
                if (!info.isDir()) {
                    return { Target::Failed, {},
                        QStringLiteral("%1 is a file, not a folder")
                            .arg(quotedName(relative(current))) };
                }
            } else if (!QDir().mkdir(current)) {
                return { Target::Failed, {},
                    QStringLiteral("the folder %1 cannot be created")
                        .arg(quotedName(relative(current))) };
            }
        }
        return { Target::Refused, {}, {} }; // nothing but "." components
    }

private:
    // The program itself and its settings file, in any letter case and
    // whichever links lead there.
    bool isProtected(const QString &path) const
    {
        const QFileInfo target(resolvedPath(path));
        for (const QString &file : m_protected) {
            if (file.isEmpty())
                continue;
            const QFileInfo kept(resolvedPath(file));
            if (target.fileName().compare(kept.fileName(), Qt::CaseInsensitive) == 0
                && target.path() == kept.path())
                return true;
        }
        return false;
    }

    bool isInside(const QString &canonicalPath) const
    {
        if (canonicalPath.isEmpty() || m_canonicalRoot.isEmpty())
            return false; // a dangling link, or no program folder to compare with
        if (canonicalPath == m_canonicalRoot)
            return true;
        return canonicalPath.startsWith(withTrailingSlash(m_canonicalRoot));
    }

    QString relative(const QString &path) const
    {
        return path.mid(withTrailingSlash(m_root).size());
    }

    QString m_root;
    QString m_canonicalRoot;
    QStringList m_protected;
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

        QSaveFile file(target.path);
        const bool opened = file.open(QIODevice::WriteOnly);
        const Result<void> copied = reader.copyEntry(entry, opened ? &file : nullptr);
        if (!copied) {
            file.cancelWriting();
            return copied;
        }
        // commit() reports success even when the buffered bytes could not be
        // written (a full disk), and would put a cut file in place of the
        // element: the write is checked and the old file kept instead.
        const bool complete = opened && file.error() == QFileDevice::NoError && file.flush();
        if (!complete && opened) {
            outcome.failed << stored + QStringLiteral(": ") + file.errorString();
            file.cancelWriting();
        } else if (opened && file.commit()) {
            ++outcome.filesWritten;
            ++m_summary.filesWritten;
        } else {
            outcome.failed << stored + QStringLiteral(": ") + file.errorString();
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

void finishPackageInstall(const QString &programFolder, FrameLibrary &library, Settings &settings,
    PackageInstallHost &host)
{
    host.beep();
    host.packageProgress(0, 0);
    library.LoadBorders(programFolder, host);
    library.RestoreFrameSelection(settings);
}

PackageInstallSummary installFramePackages(const QString &programFolder, FrameLibrary &library,
    Settings &settings, PackageInstallHost &host)
{
    const PackageInstallSummary summary = ExtractPackages(programFolder, host);
    finishPackageInstall(programFolder, library, settings, host);
    return summary;
}

} // namespace Orvella
