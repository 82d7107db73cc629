// The settings file is the user's to edit: arbitrary bytes go through the
// reader, and whatever it made of them must survive being written and read
// again unchanged (the two pane flags come back complemented, as reading
// prepares them for the window's start-up toggle).
// ORVELLA_FUZZ_WRITE_SEEDS=<folder> writes the default settings file there
// and exits.
#include "common/filewriting.h"
#include "common/settings.h"
#include "common/settingsfile.h"

#include <QByteArray>
#include <QDir>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Orvella;

namespace {

[[noreturn]] void reportDifference(const QByteArray &written, const QByteArray &rewritten)
{
    const QList<QByteArray> before = written.split('\n');
    const QList<QByteArray> after = rewritten.split('\n');
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before.at(i) != after.at(i)) {
            std::fprintf(stderr,
                "settings_fuzz: line %lld changed on the way back: \"%s\" became \"%s\"\n",
                static_cast<long long>(i + 1), before.at(i).toHex(' ').constData(),
                after.at(i).toHex(' ').constData());
            break;
        }
    }
    std::fprintf(stderr, "settings_fuzz: the settings did not survive writing and reading\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString seeds = qEnvironmentVariable("ORVELLA_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        QDir().mkpath(seeds);
        // As the program writes a new one: the values, then two empty lines.
        const QByteArray text
            = settingsFileText(defaultSettings(QStringLiteral("/opt/orvella"), QString()))
            + "\r\n\r\n";
        // Written whole and closed before exit(), which runs no destructor
        // that would flush it.
        if (!writeWholeFile(QDir(seeds).filePath(QStringLiteral("Orvella.ini")), text))
            std::abort();
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // As the program reads the file: over the defaults, which a line that is
    // missing or unreadable keeps.
    const Settings defaults = defaultSettings(QStringLiteral("/opt/orvella"), QString());
    Settings read = defaults;
    parseSettingsFileText(bytes, read);

    const QByteArray written = settingsFileText(read);
    Settings again = defaults;
    parseSettingsFileText(written, again);
    again.ShowImageBrowser = qint16(1 - again.ShowImageBrowser);
    again.ShowFrameBrowser = qint16(1 - again.ShowFrameBrowser);

    if (!(again == read))
        reportDifference(written, settingsFileText(again));
    return 0;
}
