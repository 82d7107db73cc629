#pragma once

#include <QByteArray>

namespace Orvella {

// The number of scans (start-of-scan markers) in a JPEG file's bytes, found
// by walking its markers and skipping each scan's coded data without decoding
// it: linear in the file's size, and quick. Counting stops early once it
// passes `stopAbove`. A file that ends early has the scans counted so far.
int countJpegScans(const QByteArray &data, int stopAbove);

} // namespace Orvella
