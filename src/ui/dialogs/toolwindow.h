#pragma once

#include <Qt>

namespace Orvella {

// The frame of a settings dialog that is a tool window: a title and a close
// button, and nothing the desktop would add by itself (minimise, maximise).
// A fixed one keeps the size its layout gives it.
inline Qt::WindowFlags toolWindowFlags(bool sizable = false)
{
    const Qt::WindowFlags flags
        = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    return sizable ? flags : flags | Qt::MSWindowsFixedSizeDialogHint;
}

} // namespace Orvella
