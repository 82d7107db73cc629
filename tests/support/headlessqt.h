// What every test program does before its application exists: run on the
// offscreen platform unless told otherwise, with a private runtime folder.
#pragma once

#include <QTemporaryDir>

#include <memory>

namespace Orvella::Testing {

// Qt wants a private runtime folder; without one it makes a lasting one in
// /tmp. The folder returned (if one was needed) goes when it is destroyed.
std::unique_ptr<QTemporaryDir> prepareHeadlessQt();

} // namespace Orvella::Testing
