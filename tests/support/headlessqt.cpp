/*
 * Fills in environment variables that Qt reads at startup, leaving alone those that already have a
 * value.
 */
#include "support/headlessqt.h"

#include <QFile>

namespace Orvella::Testing {

std::unique_ptr<QTemporaryDir> prepareHeadlessQt()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto runtimeFolder = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(
        runtimeFolder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The variable keeps naming this folder, so the caller must hold the returned object while Qt
    // runs.
    qputenv("XDG_RUNTIME_DIR", runtimeFolder->path().toLocal8Bit());
    return runtimeFolder;
}

} // namespace Orvella::Testing
