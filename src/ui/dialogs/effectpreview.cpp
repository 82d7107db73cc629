#include "ui/dialogs/effectpreview.h"

#include "common/runmemory.h"
#include "imaging/thumbnail.h"
#include "jobs/effectchain.h"
#include "jobs/jobcontext.h"
#include "ui/jobrunner.h"

#include <utility>

namespace Orvella {

namespace {

// Nobody is asked anything while sliders move.
class QuietHost : public JobHost
{
public:
    void showMessage(MessageIcon, const QString &, const QString &) override { }
};

constexpr qint16 Settings::*effectSwitches[] = { &Settings::UseSepia, &Settings::UseButtonizer,
    &Settings::UsePattern, &Settings::UseBorder, &Settings::UseFrame };

} // namespace

EffectPreview::EffectPreview(QString curFile, QString programFolder, QObject *parent)
    : QObject(parent)
    , m_curFile(std::move(curFile))
    , m_programFolder(std::move(programFolder))
{
    m_pool.setMaxThreadCount(1);
}

EffectPreview::~EffectPreview()
{
    m_pool.waitForDone();
}

void EffectPreview::request(const Settings &settings, qint16 Settings::*useSwitch)
{
    if (m_curFile.isEmpty())
        return;
    Settings only = settings;
    for (qint16 Settings::*flag : effectSwitches)
        only.*flag = flag == useSwitch ? 1 : 0;
    const quint64 generation = ++m_generation;
    *m_latest = generation;
    const QString file = m_curFile;
    const QString programFolder = m_programFolder;
    runOffThread<QImage>(
        this, &m_pool,
        [only, file, programFolder, generation, latest = m_latest] {
            if (*latest != generation)
                return QImage();
            QuietHost host;
            RunMemory run;
            WorkingPictures pictures;
            JobContext job { only, file, pictures, host, run, programFolder };
            if (GetThumb(pictures, only, file, host) != ThumbResult::Made)
                return QImage();
            runEffectChain(job);
            return TakeImage(pictures.Picture1).fullSizeImage();
        },
        [this, generation](std::optional<QImage> image, const QString &) {
            if (generation == m_generation && image && !image->isNull())
                Q_EMIT ready(*image);
        });
}

} // namespace Orvella
