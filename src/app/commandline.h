#pragma once

#include "common/result.h"
#include "common/settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Orvella {

// What the words after the program's name ask for, checked, before anything
// is read from disk.
struct CommandLine
{
    enum class Action { Run, Window, Help, Version };

    Action action = Action::Run;
    // The paths as the user gave them, quotes and all: a run takes the quotes
    // off each (stripArgumentQuotes), the clipboard gets them as typed, and
    // --window opens its path as it stands.
    QStringList paths;
    bool album = false;
    // With the album: the folder and every folder below it holding photos,
    // each an album linked from overview pages above them.
    bool recursive = false;
    bool allFormats = false;
    std::optional<qint64> maxImagePixels; // the saved limit unless given
    std::optional<AlbumStyle> albumStyle; // the saved style unless given

    // The settings for this run: the loaded ones with what the options
    // choose. Nothing here is ever saved.
    void applyTo(Settings &settings) const;

    bool operator==(const CommandLine &) const = default;
};

// A command line that asks for nothing the program can do. The text is the
// problem alone ("--album-style goes with --album."); usageMessage() adds the
// program's name and the help.
struct UsageError
{
    QString text;
};

// Reads `words`, the arguments after the program's name. Unknown options and
// missing or unexpected values are refused first, then help and version win
// over everything else, then the options are checked against each other.
Result<CommandLine, UsageError> parseCommandLine(const QStringList &words);

// What --help prints, naming the program folder the run would use.
QString commandLineHelp(const QString &programFolder);

// What a usage error prints on standard error: the problem, then the help.
QString usageMessage(const UsageError &error, const QString &programFolder);

// Whether the words ask for the window (--window before any "--"); looked at
// before Qt is started, which needs to know whether widgets are wanted.
bool asksForWindow(const QStringList &words);

// The argument as the user gave it, with surrounding double quotes removed
// (a leading quote without a closing one is removed alone).
QString stripArgumentQuotes(const QString &argument);

} // namespace Orvella
