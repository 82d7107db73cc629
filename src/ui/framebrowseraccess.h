#pragma once

namespace Orvella {

// What a screen reader meets in the frame browser: its strip (Picture5) is a
// list whose items are the shown previews, each named after its frame,
// selected when it is the chosen frame and focused where the keyboard's mark
// stands; an item's press action chooses its frame. Installed once, on the
// user-interface thread, by the first pane made.
void installFrameBrowserAccess();

} // namespace Orvella
