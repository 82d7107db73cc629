/*
 * Runs the installation of frame packages for a host that shows its progress. ExtractPackages
 * unpacks the waiting packages, with InstallerLines turning the events of the unpacking into calls
 * on the host; finishPackageInstall then resets the display and reloads the frame library.
 * installFramePackages does both in that order, so the library is read after the new files are
 * written.
 */
#include "jobs/packageinstall.h"

#include "jobs/packagemessages.h"

namespace Orvella {

// This and the two functions below do nothing, so a host without such a display needs no code for
// them.
void PackageInstallHost::status(const QString &) { }

void PackageInstallHost::progressLine(const QString &) { }

void PackageInstallHost::packageProgress(int, int) { }

namespace {

// The unpacking's events in the installer window's words.
class InstallerLines : public PackageUnpackEvents
{
public:
    // Keeps only a reference, so the host must outlive this object.
    explicit InstallerLines(PackageInstallHost &host)
        : m_host(host)
    { }

    bool stopRequested() override { return m_host.stopRequested(); }
    void readingIndex() override { m_host.status(readingIndexStatus()); }
    void extracting(const PackageHeader &header) override
    {
        m_host.progressLine(extractingLine(header.content, header.source));
    }
    void writingEntry(const QString &entryPath, int value, int maximum) override
    {
        m_host.status(entryPath);
        m_host.packageProgress(value, maximum);
    }
    void packageRead() override { m_host.status(packageReadStatus()); }
    // The text is kept for the summary as well as shown, so both have the same words.
    void problem(const PackageProblem &problem) override
    {
        const QString text = packageProblemMessage(problem);
        m_messages << text;
        m_host.showMessage(MessageIcon::Exclamation, text);
    }

    QStringList messages() const { return m_messages; }

private:
    PackageInstallHost &m_host;
    QStringList m_messages;
};

} // namespace

PackageInstallSummary ExtractPackages(
    const QString &programFolder, PackageInstallHost &host, const PackageInstallOptions &options)
{
    InstallerLines lines(host);
    const PackageUnpackSummary unpacked = unpackWaitingPackages(programFolder, lines, options);
    PackageInstallSummary summary;
    summary.packagesUnpacked = unpacked.packagesUnpacked;
    summary.filesWritten = unpacked.filesWritten;
    summary.cancelled = unpacked.cancelled;
    // Read after the unpacking has returned, when the list of problems is complete.
    summary.problems = lines.messages();
    return summary;
}

FrameLibrary::Scan finishPackageInstall(const QString &programFolder, FrameLibrary &library,
    Settings &settings, PackageInstallHost &host)
{
    host.beep();
    // Puts the progress display back to rest.
    host.packageProgress(0, 0);
    const FrameLibrary::Scan scan = library.LoadBorders(programFolder);
    // Comes after LoadBorders, so the selection is restored against the library as just reloaded.
    library.RestoreFrameSelection(settings);
    return scan;
}

PackageInstallSummary installFramePackages(const QString &programFolder, FrameLibrary &library,
    Settings &settings, PackageInstallHost &host)
{
    // The summary's cancelled flag and problems are not checked before going on: the library is
    // reloaded in those cases too.
    PackageInstallSummary summary = ExtractPackages(programFolder, host);
    summary.libraryScan = finishPackageInstall(programFolder, library, settings, host);
    return summary;
}

} // namespace Orvella
