#pragma once

#include "common/result.h"

#include <QString>

// The words the user reads for an Error of the layers below the jobs: every
// sentence about a file that could not be read or written and an image that
// could not be decoded is here, and nowhere below.
namespace Orvella {

// The error in the user's words: one sentence with its facts, or the
// system's or library's own reason as it is (empty when there is none).
QString failureText(const Error &error);

// Why, in words: the failure text of a cause (an Error's own, or what a
// loader or writer kept); empty when none is known.
template<typename Cause> QString causeText(const Cause &cause)
{
    return cause ? failureText(*cause) : QString();
}

// The program's own words for a failure nobody foresaw (an exception on a
// worker), with `what` on the next line; a window of Qt's own that shows the
// text as it is wants '\n' as `lineBreak`, where a JobHost turns '\r' into one.
QString unexpectedErrorMessage(const QString &what, QChar lineBreak = u'\r');
// What an exception that tells nothing of itself (no std::exception) is
// called in those words.
QString unknownErrorText();
// The same for a call of the system that failed with `error`.
QString systemErrorMessage(int error);
// The same for a folder that could not be made, which it names: the folder
// the user typed may not be the one the system refused (a parent, the root).
QString folderNotMadeMessage(int error, const QString &folder);

} // namespace Orvella
