/*
 * Turns each bar's own band, width and new-row settings into one array ordered by position, and
 * writes such an array back. Both directions go through one table of member pointers. Reading
 * checks the bands while it fills the array; writing derives them from the array index.
 */
#include "ui/toolbarbands.h"

#include <algorithm>

namespace Orvella {

namespace {

struct BandFields
{
    ToolBarId bar;
    qint16 Settings::*band;
    qint16 Settings::*width;
    bool Settings::*newRow;
};

constexpr BandFields bandFields[] = {
    { ToolBarId::General, &Settings::GeneralBand, &Settings::GeneralBandWidth,
        &Settings::GeneralBandNewRow },
    { ToolBarId::Style, &Settings::StyleBand, &Settings::StyleBandWidth,
        &Settings::StyleBandNewRow },
    { ToolBarId::Settings, &Settings::SettingsBand, &Settings::SettingsBandWidth,
        &Settings::SettingsBandNewRow },
    { ToolBarId::Progress, &Settings::ProgressBand, &Settings::ProgressBandWidth,
        &Settings::ProgressBandNewRow },
};

} // namespace

BandLayout bandLayout(const Settings &settings)
{
    BandLayout layout;
    std::array<bool, 4> taken {};
    bool valid = true;
    // Four rows that each claim a free place from 1 to 4 fill the whole array. Bands 1, 2, 2, 4
    // stop at the third row, because taken[1] is already set.
    for (const BandFields &f : bandFields) {
        const int band = settings.*f.band;
        if (band < 1 || band > 4 || taken[std::size_t(band - 1)]) {
            valid = false;
            break;
        }
        taken[std::size_t(band - 1)] = true;
        layout[std::size_t(band - 1)] = { f.bar, settings.*f.width, settings.*f.newRow };
    }
    if (!valid) {
        // General, style, progress, settings: the order of a new settings file.
        const Settings defaults = defaultSettings(QString(), QString());
        // Only the bands are replaced, so the stored widths and row starts are kept. The recursion
        // ends at the second call provided the default bands are themselves 1 to 4, once each.
        Settings fixed = settings;
        for (const BandFields &f : bandFields)
            fixed.*f.band = defaults.*f.band;
        return bandLayout(fixed);
    }
    return layout;
}

void storeBandLayout(const BandLayout &layout, Settings &settings)
{
    for (int position = 0; position < 4; ++position) {
        const BarBand &b = layout[std::size_t(position)];
        // The bar of each entry needs a row in bandFields, since f is dereferenced as found.
        const auto f = std::find_if(std::begin(bandFields), std::end(bandFields),
            [&](const BandFields &fields) { return fields.bar == b.bar; });
        settings.*f->band = qint16(position + 1);
        // The setting holds 16 bits: a width of 40000 is stored as 32767, and -5 as 0.
        settings.*f->width = qint16(std::clamp(b.width, 0, 32767));
        settings.*f->newRow = b.newRow;
    }
}

} // namespace Orvella
