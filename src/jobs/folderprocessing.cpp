#include "jobs/folderprocessing.h"

#include "common/nameorder.h"
#include "common/paths.h"
#include "imaging/jpegwriter.h"
#include "jobs/effectchain.h"
#include "jobs/failuremessages.h"
#include "jobs/heldmessages.h"
#include "jobs/imagelist.h"
#include "jobs/jobmessages.h"
#include "jobs/outputnaming.h"
#include "jobs/singleimage.h"

#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include <malloc.h>

namespace Orvella {

namespace {

// Of a run's budget, what the workers' reservations leave to the program
// itself and to what each worker keeps between its images (its working
// pictures) and has made but not yet saved: measured on up to fifteen
// workers with large progressive photos, whose modern album then stays
// under the budget. At most three quarters of the budget, so that images still go
// side by side.
qint64 runMemoryAllowance(int workers)
{
    constexpr qint64 MiB = 1024 * 1024;
    return std::min(64 * MiB + workers * 16 * MiB, DecoderMemoryLimit / 4 * 3);
}

// Images whose work held this much have their freed memory given back.
constexpr qint64 TrimAfterBytes = 32 * 1024 * 1024;

void giveFreedMemoryBack()
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

// The host of one image on a worker thread: keeps the image's messages until
// the run reaches that image, and asks the run's host about Stop.
class WorkerHost : public HeldMessagesHost
{
public:
    WorkerHost(const JobHost &runHost, const std::atomic<bool> &abandoned)
        : HeldMessagesHost(
            [&runHost, &abandoned] { return abandoned.load() || runHost.stopRequested(); })
    { }
};

using HeldMessage = HeldMessagesHost::Message;

// True when some image's thumbnail would be written over another image of the
// list (output into the image folder itself, also through a link or ".."). Then
// images must be made one after the other, each only once the previous one is
// saved.
bool outputsOverwriteSources(const Settings &settings, const QStringList &names)
{
    QSet<QString> sources;
    for (const QString &name : names)
        sources.insert(resolvedPath(joinPath(settings.CurDir, name)));
    return std::any_of(names.begin(), names.end(), [&](const QString &name) {
        return sources.contains(resolvedPath(outputFilePath(settings, name)));
    });
}

// The groups of images (two or more) whose thumbnails share one file, each
// in list order, and the file.
QList<std::pair<QStringList, QString>> sharedThumbnails(
    const Settings &settings, const QStringList &names)
{
    QHash<QString, QStringList> sources;
    QStringList order;
    for (const QString &name : names) {
        const QString output = outputFilePath(settings, name);
        if (!sources.contains(output))
            order << output;
        sources[output] << name;
    }
    QList<std::pair<QStringList, QString>> shared;
    for (const QString &output : std::as_const(order)) {
        if (sources[output].size() > 1)
            shared.append({ sources[output], output });
    }
    return shared;
}

// Tells the host which image the messages in its scope are about.
class ImageSubject
{
public:
    ImageSubject(JobHost &host, const QString &path)
        : m_host(host)
    {
        m_host.aboutImage(path);
    }
    ~ImageSubject() { m_host.aboutImage({}); }
    ImageSubject(const ImageSubject &) = delete;
    ImageSubject &operator=(const ImageSubject &) = delete;

private:
    JobHost &m_host;
};

class FolderRun
{
public:
    FolderRun(JobContext &job, QStringList names, ImageWork work, int workers, int window,
        bool tellsSharedNames)
        : m_tellsSharedNames(tellsSharedNames)
        , m_job(job)
        , m_names(std::move(names))
        , m_work(std::move(work))
        , m_outcomes(std::size_t(m_names.size()))
        , m_workerCount(workers)
        , m_window(window)
    { }

    FolderRunSummary run()
    {
        FolderRunSummary summary;
        summary.total = int(m_names.size());
        std::vector<std::thread> workers;
        for (int w = 0; w < m_workerCount; ++w)
            workers.emplace_back([this] { work(); });

        // Whatever happens here, the workers are stopped and joined before
        // the run returns.
        try {
            commitInOrder(summary);
        } catch (const std::exception &e) {
            m_job.host.showMessage(
                MessageIcon::Critical, unexpectedErrorMessage(QString::fromLocal8Bit(e.what())));
            summary.failed = true;
        } catch (...) {
            m_job.host.showMessage(
                MessageIcon::Critical, unexpectedErrorMessage(unknownErrorText()));
            summary.failed = true;
        }

        {
            const std::lock_guard lock(m_mutex);
            m_abandoned = true;
        }
        m_changed.notify_all();
        for (std::thread &worker : workers)
            worker.join();
        return summary;
    }

private:
    void commitInOrder(FolderRunSummary &summary)
    {
        for (int i = 0; i < summary.total; ++i) {
            const ImageOutcome outcome = waitForOutcome(i);
            // What is told from here on concerns this image, until the next.
            const ImageSubject subject(m_job.host, joinPath(m_job.settings.CurDir, m_names[i]));
            replay(outcome.chainMessages);
            if (outcome.fatal) {
                summary.failed = true;
                return;
            }
            if (m_job.host.stopRequested()) {
                summary.stopped = true;
                return;
            }
            replay(outcome.saveMessages);
            bool written = true;
            summary.outputs += int(outcome.outputs.size());
            for (const ImageOutput &output : outcome.outputs) {
                const Result<SaveResult> saved = output.beneath
                    ? saveEncodedThumbnailBeneath(
                        *output.beneath, output.folder, output.path, output.bytes, m_job.host)
                    : saveEncodedThumbnail(output.folder, output.path, output.bytes, m_job.host);
                if (!saved) {
                    m_job.host.showMessage(MessageIcon::Exclamation, failureText(saved.error()));
                    summary.failed = true;
                    return;
                }
                if (*saved == SaveResult::Saved)
                    summary.madeFrom.insert(output.path, m_names[i]);
                else
                    written = false;
            }
            const bool made = written && !outcome.outputs.isEmpty();
            if (outcome.loadFailed)
                ++summary.notRead;
            else if (!made || outcome.incomplete)
                ++summary.notSaved;
            // An image of a shared name that could not be made leaves the
            // file to the one before it: said, since the run promised the last.
            const QString output = outputFilePath(m_job.settings, m_names[i]);
            if (!made && m_tellsSharedNames && summary.madeFrom.contains(output)) {
                m_job.host.showMessage(MessageIcon::Exclamation,
                    sharedThumbnailKeptMessage(output, summary.madeFrom.value(output)));
            }
            m_job.host.progress(i, summary.total, imagesProcessedText(i, summary.total - 1));
            summary.saved = int(summary.madeFrom.size());
            markCommitted(i);
        }
    }

    void work()
    {
        WorkingPictures pictures;
        pictures.memory = m_memory;
        for (;;) {
            int index;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] {
                    return m_abandoned || m_next >= int(m_names.size())
                        || m_next < m_committed + m_window;
                });
                if (m_abandoned || m_next >= int(m_names.size()))
                    return;
                index = m_next++;
            }
            ImageOutcome outcome;
            {
                // The image's share of the budget, from its decoding until
                // the pictures made of it are done; besides what its decoder
                // counts, its file's bytes and about as much again for what
                // is made of it.
                const qint64 fileBytes
                    = QFileInfo(joinPath(m_job.settings.CurDir, m_names[index])).size();
                const MemoryBudget::Hold hold(m_memory.get(), 2 * fileBytes);
                outcome = makeThumbnail(index, pictures);
                // What a large image's work freed stays with this thread's
                // share of the allocator unless it is given back: the next
                // image on another thread could not use it.
                if (hold.kept() >= TrimAfterBytes)
                    giveFreedMemoryBack();
            }
            {
                const std::lock_guard lock(m_mutex);
                m_outcomes[std::size_t(index)] = std::move(outcome);
            }
            m_changed.notify_all();
        }
    }

    ImageOutcome makeThumbnail(int index, WorkingPictures &pictures)
    {
        ImageOutcome outcome;
        WorkerHost host(m_job.host, m_abandoned);
        JobContext job
            = jobPart(m_job, { .file = m_names[index], .pictures = &pictures, .host = &host });
        try {
            if (host.stopRequested())
                return outcome; // the run will not save it
            m_work(job, host, outcome);
        } catch (const std::bad_alloc &) {
            static_cast<JobHost &>(host).showMessage(MessageIcon::Critical,
                noMemoryForThumbnailMessage(joinPath(job.settings.CurDir, job.CurFile)));
            outcome.outputs.clear();
        } catch (const std::exception &e) {
            // Never lets an exception end the program from a worker thread:
            // the run reports it and ends.
            static_cast<JobHost &>(host).showMessage(
                MessageIcon::Critical, unexpectedErrorMessage(QString::fromLocal8Bit(e.what())));
            outcome.outputs.clear();
            outcome.fatal = true;
        } catch (...) {
            static_cast<JobHost &>(host).showMessage(
                MessageIcon::Critical, unexpectedErrorMessage(unknownErrorText()));
            outcome.outputs.clear();
            outcome.fatal = true;
        }
        outcome.chainMessages += host.takeMessages();
        return outcome;
    }

    ImageOutcome waitForOutcome(int index)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_outcomes[std::size_t(index)].has_value(); });
        ImageOutcome outcome = std::move(*m_outcomes[std::size_t(index)]);
        m_outcomes[std::size_t(index)].reset();
        return outcome;
    }

    void markCommitted(int index)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_committed = index + 1;
        }
        m_changed.notify_all();
    }

    void replay(const QList<HeldMessage> &messages)
    {
        HeldMessagesHost::replay(messages, m_job.host, m_job.run);
    }

    // Whether a failed image tells which image's thumbnail the file keeps.
    const bool m_tellsSharedNames;
    JobContext &m_job;
    const QStringList m_names;
    const ImageWork m_work;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::optional<ImageOutcome>> m_outcomes;
    int m_next = 0; // the next image a worker takes
    int m_committed = 0; // images the run has finished with
    std::atomic<bool> m_abandoned = false;
    const int m_workerCount;
    const int m_window; // how far workers may run ahead of the saving
    // One budget for every worker's decoding: the run as a whole stays
    // within it, however many large images come together.
    const std::shared_ptr<MemoryBudget> m_memory
        = std::make_shared<MemoryBudget>(DecoderMemoryLimit, runMemoryAllowance(m_workerCount));
};

// A folder run's work on an image: its thumbnail through the effect chain,
// encoded at the JPEG quality, saved under the output settings' name.
void thumbnailWork(JobContext &job, HeldMessagesHost &host, ImageOutcome &outcome)
{
    outcome.loadFailed = !runSingleImage(job, SingleImageSteps::LoadAndEffects).made;
    if (outcome.loadFailed)
        return;
    outcome.chainMessages = host.takeMessages();
    if (host.stopRequested())
        return;
    const Result<QByteArray, JpegError> jpeg
        = encodeThumb(job.pictures.Picture1, job.settings.JpegQuality);
    if (jpeg)
        outcome.outputs.append(
            { outputFilePath(job.settings, job.CurFile), *jpeg, outputFolder(job.settings) });
    else
        reportJpegError(host, jpeg.error());
    outcome.saveMessages = host.takeMessages();
}

} // namespace

FolderRunSummary runImageWork(JobContext &job, const QStringList &names, const ImageWork &work,
    const FolderRunOptions &options)
{
    int workers = options.workers > 0 ? options.workers : QThread::idealThreadCount();
    int window = 2 * workers;
    if (options.oneAtATime)
        workers = window = 1;
    workers = std::clamp(workers, 1, std::max(1, int(names.size())));
    FolderRun run(job, names, work, workers, window, options.tellsSharedOutputKept);
    FolderRunSummary summary = run.run();
    summary.total = int(names.size());
    job.host.progressDone();
    return summary;
}

FolderRunSummary ProcessFolder(JobContext &job, const FolderRunOptions &options)
{
    const QString folder = job.settings.CurDir;
    if (!QFileInfo(folder).isDir()) {
        job.host.showMessage(MessageIcon::Critical, folderNotFoundMessage(folder));
        FolderRunSummary summary;
        summary.failed = true;
        return summary;
    }

    // What is named like an image but is no file (a named pipe, a link in a
    // loop) takes its place in the list: the run tells it and counts it.
    QStringList names = listImageFiles(folder, job.settings.allFormats)
        + listImageNamedEntries(folder, job.settings.allFormats);
    sortNamesIgnoringCase(names);
    const QStringList untextual = imageFilesWithUntextualNames(folder, job.settings.allFormats);
    if (!untextual.isEmpty()) {
        job.host.showMessage(MessageIcon::Exclamation, untextualNamesMessage(untextual));
    }
    const QList<std::pair<QStringList, QString>> shared = sharedThumbnails(job.settings, names);
    if (!shared.isEmpty())
        job.host.showMessage(MessageIcon::Exclamation, sharedThumbnailsMessage(shared));
    FolderRunOptions runOptions = options;
    runOptions.oneAtATime = outputsOverwriteSources(job.settings, names);
    runOptions.tellsSharedOutputKept = true;

    Settings runSettings = job.settings;
    prepareEffectChain(runSettings, job.host, job.run);
    JobContext run = jobPart(job, { .settings = &runSettings });
    FolderRunSummary summary = runImageWork(run, names, thumbnailWork, runOptions);
    summary.untextual = int(untextual.size());
    summary.outputs = int(names.size());
    for (const auto &group : shared)
        summary.outputs -= int(group.first.size()) - 1;
    return summary;
}

} // namespace Orvella
