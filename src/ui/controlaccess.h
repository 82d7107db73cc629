#pragma once

class QLineEdit;

namespace Orvella {

// What a screen reader hears of two controls whose Qt defaults mislead:
//  - a text box that only shows a value (the current file) is read-only
//    text, not editable text (Qt's line edit says "editable" even when it is
//    read-only);
//  - a progress bar that shows no progress (reset: no job runs) says no
//    value at all, where Qt's says -1 or 0.
// Installed once for the whole program by the first call of either; on the
// user-interface thread.
void installControlAccess();

// Makes `box` read-only, for the keyboard and for a screen reader.
void setShowsValueOnly(QLineEdit *box);

} // namespace Orvella
