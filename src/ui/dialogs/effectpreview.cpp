/*
 * Turns each request into a background job that loads the image, applies one effect and hands the
 * picture back through ready(). Sliders can send requests faster than jobs finish, so each request
 * gets a number, and work with an older number is dropped.
 */
#include "ui/dialogs/effectpreview.h"

#include "common/runmemory.h"
#include "jobs/effectchain.h"
#include "jobs/heldmessages.h"
#include "jobs/jobstart.h"
#include "jobs/singleimage.h"
#include "ui/backgroundwork.h"

#include <utility>

namespace Orvella {

EffectPreview::EffectPreview(
    QString curFile, QString programFolder, BackgroundWork &work, QObject *parent)
    : QObject(parent)
    , m_curFile(std::move(curFile))
    , m_programFolder(std::move(programFolder))
    , m_work(work)
{ }

void EffectPreview::request(const Settings &settings, qint16 Settings::*useSwitch)
{
    if (m_curFile.isEmpty())
        return;
    const Settings only = withOnlyEffect(settings, useSwitch);
    // If requests 4, 5 and 6 come quickly while 4 is running, 5 finds 6 in the shared counter and
    // returns at once. Job 4 still finishes, but its number no longer matches and its image is not
    // shown.
    const quint64 generation = ++m_generation;
    *m_latest = generation;
    const QString file = m_curFile;
    const QString programFolder = m_programFolder;
    m_work.run<QImage>(
        this,
        [only, file, programFolder, generation, latest = m_latest] {
            if (*latest != generation)
                return QImage();
            // Nobody is asked anything while sliders move.
            HeldMessagesHost quiet;
            return runJob(only, file, programFolder, quiet, [](JobContext &job) {
                if (!runSingleImage(job, SingleImageSteps::LoadAndEffects).made)
                    return QImage();
                return TakeImage(job.pictures.Picture1).fullSizeImage();
            });
        },
        [this, generation](std::optional<QImage> image, const QString &) {
            if (generation == m_generation && image && !image->isNull())
                Q_EMIT ready(*image);
        });
}

} // namespace Orvella
