#pragma once

#include "common/jobhost.h"
#include "imaging/dibsection.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Orvella {

// Encodes the bitmap as one JPEG file of its size and colours, top row on top,
// at quality 1..100 (values outside are clamped). No chroma subsampling at
// quality 90 and above, 4:2:0 below. An existing file is replaced, and only
// once the whole new file is written: a failure never leaves a partial file
// under the target name. Failures are reported to the host with the
// program's two messages; the result says whether the file was written.
// Safe to call from any thread.
bool WriteJpeg(const cDIBSection &dib, const QString &fileName, int quality, JobHost &host);

// The two halves of WriteJpeg, for a folder run that encodes on worker
// threads and writes files in order. Each reports its own failure.
std::optional<QByteArray> compressJpeg(const cDIBSection &dib, int quality, JobHost &host);
// The same file straight from a picture's pixels, without a bitmap between.
std::optional<QByteArray> compressJpeg(const Picture &picture, int quality, JobHost &host);
bool writeJpegFile(const QByteArray &jpeg, const QString &fileName, JobHost &host);

} // namespace Orvella
