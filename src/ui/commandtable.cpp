/*
 * Describes the window's commands in one constant table and places them through two layouts, one
 * for the menus and one for the tool bars. Static assertions compare the three while compiling, so
 * several look-ups can index or dereference without checks of their own. Effects with a switch key
 * get further commands at run time, numbered after Command::Count and kept in a static cache.
 * menuEntries and toolButtonEntries walk the layouts, look the commands up with commandEntry and
 * insert the added switches behind the last built-in one. A switch's state is read from the
 * settings through its member pointer or its key.
 */
#include "ui/commandtable.h"

#include "jobs/effectchain.h"
#include "ui/dialogs/aboutdialog.h"
#include "ui/dialogs/albumsettingsdialog.h"
#include "ui/dialogs/borderdialog.h"
#include "ui/dialogs/buttonizerdialog.h"
#include "ui/dialogs/jpegdialog.h"
#include "ui/dialogs/outputsettingsdialog.h"
#include "ui/dialogs/patterndialog.h"
#include "ui/dialogs/sepiadialog.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/webcommand.h"
#include "ui/windowhost.h"
#include "ui/windowopener.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvella {

namespace {

// Where the menu items stand: a Menu line opens a top-level menu, the
// commands' items and separators follow, End closes it.
struct MenuLine
{
    // The name and caption belong to Menu lines and the command to Item lines; the rest stay null
    // or None. Because of that, placements can be counted by command alone, without looking at the
    // kind.
    MenuEntryKind kind;
    const char *name;
    const char *caption;
    Command command;
};

constexpr MenuLine menu(const char *name, const char *caption)
{
    return { MenuEntryKind::Menu, name, caption, Command::None };
}

constexpr MenuLine item(Command command)
{
    return { MenuEntryKind::Item, nullptr, nullptr, command };
}

constexpr MenuLine separator()
{
    return { MenuEntryKind::Separator, nullptr, nullptr, Command::None };
}

constexpr MenuLine end()
{
    return { MenuEntryKind::End, nullptr, nullptr, Command::None };
}

// In each menu every underlined letter is its own, and an item that opens a
// dialog ends in "..." (a test holds the captions to both).
constexpr auto menuLayout = [] {
    using enum Command;
    // std::array takes its length from the list, so a line can be added without changing a count.
    // The order here is the order in the menus, and a menu is closed with end() before the next
    // begins, as menuEntries passes these lines on unchanged.
    return std::array {
        menu("mnuFile", "&File"),
        item(ImageBrowserToggle),
        item(OpenFolder),
        item(GoToLocation),
        item(ReloadCurrent),
        item(Save),
        separator(),
        item(Print),
        separator(),
        item(Exit),
        end(),
        menu("mnuEdit", "&Edit"),
        item(Copy),
        item(Paste),
        end(),
        menu("mnuRender", "&Create"),
        item(CreateThumbnail),
        item(ProcessFolder),
        item(Album),
        item(AlbumTree),
        separator(),
        item(SwitchFrame),
        item(SwitchButtonizer),
        item(SwitchPattern),
        item(SwitchSepia),
        item(SwitchBorder),
        end(),
        menu("mnuBorder", "Fra&mes"),
        item(FrameBrowserToggle),
        separator(),
        end(),
        menu("mnuView", "&Tools"),
        item(ButtonizerSettings),
        item(PatternSettings),
        item(SepiaSettings),
        item(BorderSettings),
        separator(),
        item(ThumbnailSettings),
        item(OutputSettings),
        item(JpegSettings),
        separator(),
        item(AlbumSettings),
        separator(),
        item(ShowGeneralBar),
        item(ShowStyleBar),
        item(ShowSettingsBar),
        item(ShowBarText),
        end(),
        menu("mnuHelp", "&Help"),
        item(HelpContents),
        item(HelpSearch),
        item(OnWeb),
        item(About),
        end(),
    };
}();

// Where the buttons stand, bar by bar; None is a gap.
struct BarSlot
{
    ToolBarId bar;
    Command command;
};

constexpr auto barLayout = [] {
    using enum Command;
    constexpr Command gap = None;
    constexpr auto general = [](Command c) { return BarSlot { ToolBarId::General, c }; };
    constexpr auto style = [](Command c) { return BarSlot { ToolBarId::Style, c }; };
    constexpr auto settings = [](Command c) { return BarSlot { ToolBarId::Settings, c }; };
    // Each slot carries its bar, so the list needs no opening or closing lines as the menus do;
    // toolButtonEntries keeps the order given here.
    return std::array {
        general(ImageBrowserToggle),
        general(Save),
        general(gap),
        general(Copy),
        general(Paste),
        general(gap),
        general(Print),
        general(gap),
        general(CreateThumbnail),
        general(ProcessFolder),
        general(gap),
        general(Stop),
        general(gap),
        general(Album),
        style(SwitchButtonizer),
        style(SwitchFrame),
        style(SwitchPattern),
        style(SwitchSepia),
        style(SwitchBorder),
        settings(FrameBrowserToggle),
        settings(gap),
        settings(ThumbnailSettings),
        settings(OutputSettings),
        settings(JpegSettings),
        settings(gap),
        settings(ButtonizerSettings),
        settings(PatternSettings),
        settings(SepiaSettings),
        settings(BorderSettings),
        settings(gap),
        settings(AlbumSettings),
    };
}();

// Where the switches of the effects added to the chain with a key go: after
// this one, in the Create menu and on the style tool bar.
constexpr Command lastEffectSwitch = Command::SwitchBorder;

// The build's checks of the table and the layouts.
constexpr bool oneEntryPerCommandInOrder(std::span<const CommandEntry> entries)
{
    // None and Count have no entry, hence the minus one: with 36 entries Count is 37. The place
    // must follow the number, entry 0 holding command 1, because commandEntry indexes the table
    // with the number less one; an entry out of order would give another command's action.
    if (entries.size() != std::size_t(Command::Count) - 1)
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].command != Command(i + 1))
            return false;
    }
    return true;
}

constexpr bool everyCommandDoesSomething(std::span<const CommandEntry> entries)
{
    // Between two truth values != is an exclusive or, so an entry with both a handler and a
    // setting fails as well as one with neither. The added effects' entries have neither and carry
    // a key instead, so they could not pass; the check is for the fixed table alone.
    return std::all_of(entries.begin(), entries.end(),
        [](const CommandEntry &e) { return (e.handler != nullptr) != (e.setting != nullptr); });
}

// A pane is named by a pane switch only, a bar by a bar switch only, and a
// way of switching needs a setting to switch.
constexpr bool everySwitchNamesWhatItShows(std::span<const CommandEntry> entries)
{
    return std::all_of(entries.begin(), entries.end(), [](const CommandEntry &e) {
        // Each == compares two conditions and so holds in both directions: a Pane toggle without a
        // pane fails, and so does a pane on an entry with another toggle. An effect's switch
        // passes with a setting and no toggle, since toggleOf works out its kind from the setting.
        return (e.toggle == Toggle::None || e.setting)
            && (e.toggle == Toggle::Pane) == (e.pane != Pane::None)
            && (e.toggle == Toggle::Bar) == e.bar.has_value();
    });
}

// One switch for each pane, for each tool bar but the progress bar (always
// shown) and for the captions.
constexpr bool oneSwitchForEachPaneAndBar(std::span<const CommandEntry> entries)
{
    const auto switches
        = [&](auto acts) { return std::count_if(entries.begin(), entries.end(), acts); };
    // The panes are listed by hand here, as are the bars below, so a new one is checked only once
    // it is added to its list.
    for (const Pane pane : { Pane::FrameBrowser, Pane::ImageBrowser }) {
        if (switches([&](const CommandEntry &e) { return e.pane == pane; }) != 1)
            return false;
    }
    for (const ToolBarId bar :
        { ToolBarId::General, ToolBarId::Style, ToolBarId::Settings, ToolBarId::Progress }) {
        // An entry that names no bar holds an empty optional, which is unequal to each of the
        // bars, so it is not counted. The progress bar must come out at zero, the others at one.
        const auto count = switches([&](const CommandEntry &e) { return e.bar == bar; });
        if (count != (bar == ToolBarId::Progress ? 0 : 1))
            return false;
    }
    return switches([](const CommandEntry &e) { return e.toggle == Toggle::Captions; }) == 1;
}

// Each button has a picture, and each picture is on one button.
constexpr bool everyPictureOnOneButton(std::span<const CommandEntry> entries)
{
    for (const CommandEntry &e : entries) {
        // Key and picture come together or not at all. With the loop below this pairs buttons and
        // pictures one to one: 23 pictures, 23 entries with a key.
        if (bool(e.button.key) != (e.button.picture != ButtonPicture::None))
            return false;
    }
    for (int picture = 1; picture < int(ButtonPicture::Count); ++picture) {
        if (std::count_if(entries.begin(), entries.end(),
                [&](const CommandEntry &e) { return e.button.picture == ButtonPicture(picture); })
            != 1)
            return false;
    }
    return true;
}

// Each item once, and no item in the layout that has none.
constexpr bool everyMenuItemPlacedOnce(std::span<const CommandEntry> entries)
{
    // The totals are compared as well because the loop below goes through the entries only: an
    // item line whose command has no entry, such as None, would match none of them and slip by.
    const auto items = std::count_if(menuLayout.begin(), menuLayout.end(),
        [](const MenuLine &line) { return line.kind == MenuEntryKind::Item; });
    if (items != std::count_if(entries.begin(), entries.end(), [](const CommandEntry &e) {
            return e.menu.caption != nullptr;
        }))
        return false;
    for (const CommandEntry &e : entries) {
        const auto placed = std::count_if(menuLayout.begin(), menuLayout.end(),
            [&](const MenuLine &line) { return line.command == e.command; });
        if (placed != (e.menu.caption ? 1 : 0) || bool(e.menu.name) != bool(e.menu.caption))
            return false;
    }
    return true;
}

constexpr bool everyButtonPlacedOnce(std::span<const CommandEntry> entries)
{
    const auto buttons = std::count_if(barLayout.begin(), barLayout.end(),
        [](const BarSlot &slot) { return slot.command != Command::None; });
    if (buttons != std::count_if(entries.begin(), entries.end(), [](const CommandEntry &e) {
            return e.button.key != nullptr;
        }))
        return false;
    for (const CommandEntry &e : entries) {
        const auto placed = std::count_if(barLayout.begin(), barLayout.end(),
            [&](const BarSlot &slot) { return slot.command == e.command; });
        if (placed != (e.button.key ? 1 : 0))
            return false;
    }
    return true;
}

} // namespace

// The table itself: a friend of the window, so each command's handler can
// reach what it works on.
std::span<const CommandEntry> commandEntries()
{
    using enum Command;
    // A new command needs an entry here at the place its number gives, a menu line if it has a
    // caption, and a bar slot if it has a button key; otherwise the assertions below stop the
    // build. Fields left out keep their defaults. The array is static, so spans and pointers to
    // its entries stay valid as long as the program runs. The handlers capture nothing and get the
    // window as their argument, which lets them be constants.
    static constexpr CommandEntry entries[] = {
        { .command = ImageBrowserToggle,
            .menu = { "mnuOpen", "&Open...", "Ctrl+O" },
            .button = { "FileOpen", ButtonPicture::Open, "Open Image (or Directory)", "Open" },
            .setting = &Settings::ShowImageBrowser,
            .toggle = Toggle::Pane,
            .pane = Pane::ImageBrowser },
        { .command = ReloadCurrent,
            .menu = { "mnuReload", "Reload &Current" },
            .handler = [](MainWindow &w) { w.reloadCurrent(); } },
        { .command = Save,
            .menu = { "mnuSave", "&Save", "Ctrl+S" },
            .button = { "FileSave", ButtonPicture::Save, "Save Image to file", "Save" },
            .handler = [](MainWindow &w) { w.save(); } },
        { .command = Print,
            .menu = { "mnuPrint", "&Print", "Ctrl+P" },
            .button = { "Print", ButtonPicture::Print, "Print thumbnail.", "Print" },
            .handler = [](MainWindow &w) { w.print(); } },
        { .command = Exit,
            .menu = { "mnuExit", "E&xit", "Ctrl+Q" },
            // Closing stops a running job first, as the window's close box does.
            .allowedWhileBusy = true,
            .handler = [](MainWindow &w) { w.close(); } },
        { .command = Copy,
            .menu = { "mnuCopy", "&Copy", "Ctrl+C" },
            .button = { "Copy", ButtonPicture::Copy, "Copy image to Window's clipboard.", "Copy" },
            .handler = [](MainWindow &w) { w.copy(); } },
        { .command = Paste,
            .menu = { "mnuPaste", "&Paste", "Ctrl+V" },
            .button = { "Paste", ButtonPicture::Paste,
                "Paste image in Window's clipboard into thumbnail", "Paste" },
            .handler = [](MainWindow &w) { w.paste(); } },
        { .command = CreateThumbnail,
            .menu = { "mnuRendImage", "&Create Thumbnail", "Ctrl+E" },
            .button = { "DoImage", ButtonPicture::MakeThumbnail, "Apply Effects", "Do Image" },
            .handler = [](MainWindow &w) { w.createThumbnail(); } },
        { .command = ProcessFolder,
            .menu = { "mnuRendAll", "Process Entire &Folder", "Ctrl+A" },
            .button = { "DoDir", ButtonPicture::ProcessFolder,
                "Process all images in current folder", "Do Folder" },
            .handler = [](MainWindow &w) { w.processFolder(); } },
        { .command = Album,
            .menu = { "mnuDoHTML", "&HTML Album", "Ctrl+H" },
            .button = { "DoHTML", ButtonPicture::Album, "Create HTML (webpage) index of directory",
                "HTML Album" },
            .handler = [](MainWindow &w) { w.makeAlbum(false); } },
        { .command = AlbumTree,
            .menu = { "mnuDoHTMLTree", "HTML &Album of Folder Tree", "Ctrl+Shift+H" },
            .handler = [](MainWindow &w) { w.makeAlbum(true); } },
        { .command = SwitchFrame,
            .menu = { "mnuAddFrame", "Add &Picture Frame" },
            .button = { "AppFrame", ButtonPicture::Frame, "Apply Picture Frame", "Frame" },
            .setting = &Settings::UseFrame },
        { .command = SwitchButtonizer,
            .menu = { "mnuAddShade", "Add &Buttonizer" },
            .button = { "AppShade", ButtonPicture::Buttonizer, "Apply Buttonizer", "Button" },
            .setting = &Settings::UseButtonizer },
        { .command = SwitchPattern,
            .menu = { "mnuAddPatn", "Add Pa&tterned Border" },
            .button
            = { "AppBord", ButtonPicture::PatternedBorder, "Apply Border Texture", "Patterned" },
            .setting = &Settings::UsePattern },
        { .command = SwitchSepia,
            .menu = { "mnuAddSepia", "Add &Sepia Tone" },
            .button = { "AppSepia", ButtonPicture::Sepia, "Apply Sepia Toning", "Sepiatone" },
            .setting = &Settings::UseSepia },
        { .command = SwitchBorder,
            .menu = { "mnuAddPixel", "Add Colo&red Border" },
            .button
            = { "AppPBord", ButtonPicture::ColouredBorder, "Apply Colored Border", "Border" },
            .setting = &Settings::UseBorder },
        { .command = FrameBrowserToggle,
            .menu = { "showfrms", "&Show Frames Browser", "Ctrl+F" },
            .button = { "FrmeBrws", ButtonPicture::FrameBrowser, "Open Frame Browser", "Browser" },
            .setting = &Settings::ShowFrameBrowser,
            .toggle = Toggle::Pane,
            .pane = Pane::FrameBrowser },
        { .command = ButtonizerSettings,
            .menu = { "mnuSets", "&Buttonizer Settings..." },
            .button = { "AdjBtn", ButtonPicture::ButtonizerSettings, "Adjust Button Settings",
                "Button Settings" },
            .handler = [](MainWindow &w) { w.openEffectDialog<frmBSets>(); } },
        { .command = PatternSettings,
            .menu = { "mnuPatSets", "&Patterned Border Settings..." },
            .button = { "AdjPtn", ButtonPicture::PatternSettings, "Adjust Pattern Settings",
                "Pattern Settings" },
            .handler = [](MainWindow &w) { w.openEffectDialog<frmPatSet>(); } },
        { .command = SepiaSettings,
            .menu = { "mnuSepia", "&Sepia Tone Settings..." },
            .button = { "AdjSep", ButtonPicture::SepiaSettings, "Adjust Sepia Tone Settings",
                "Sepia Settings" },
            .handler = [](MainWindow &w) { w.openEffectDialog<frmSepiaSets>(); } },
        { .command = BorderSettings,
            .menu = { "mnuPixelSets", "&Colored Border Settings..." },
            .button = { "AdjLin", ButtonPicture::ColouredBorderSettings, "Adjust Line Settings",
                "Border Settings" },
            .handler = [](MainWindow &w) { w.openEffectDialog<frmPixelSet>(); } },
        { .command = ThumbnailSettings,
            .menu = { "mnuThumbSets", "&Thumbnail Settings..." },
            .button = { "ThumbSets", ButtonPicture::ThumbnailSettings, "Set Thumbnail Size",
                "Thumb Settings" },
            .handler = [](MainWindow &w) { w.thumbnailSettings(); } },
        { .command = OutputSettings,
            .menu = { "mnuFilename", "&Output Settings..." },
            .button = { "OutSets", ButtonPicture::OutputSettings,
                "Set Output Location and Filename", "Output Settings" },
            .handler = [](MainWindow &w) { w.openDialog<frmOutName>(w.m_settings); } },
        { .command = JpegSettings,
            .menu = { "mnuJPEG", "&JPEG Compression..." },
            .button
            = { "JPEGSet", ButtonPicture::JpegSettings, "Set JPEG Compression", "JPEG Settings" },
            .handler = [](MainWindow &w) { w.openDialog<frmJPEGComp>(w.m_settings); } },
        { .command = AlbumSettings,
            .menu = { "mnuHTMLSets", "&HTML Album Settings..." },
            .button = { "AdjHTML", ButtonPicture::AlbumSettings, "Adjust HTML (webpage) Settings",
                "Album Settings" },
            .handler
            = [](MainWindow &w) { w.openDialog<frmHTMLSet>(w.m_settings, w.m_programFolder); } },
        { .command = ShowGeneralBar,
            .menu = { "mnuShowTool", "Show &General Toolbar", "F2" },
            .setting = &Settings::ShowGeneralBar,
            .toggle = Toggle::Bar,
            .bar = ToolBarId::General },
        { .command = ShowStyleBar,
            .menu = { "mnuShowStyle", "Show St&yle Toolbar", "F3" },
            .setting = &Settings::ShowStyleBar,
            .toggle = Toggle::Bar,
            .bar = ToolBarId::Style },
        { .command = ShowSettingsBar,
            .menu = { "mnuShowSets", "Show S&ettings Toolbar", "F4" },
            .setting = &Settings::ShowSettingsBar,
            .toggle = Toggle::Bar,
            .bar = ToolBarId::Settings },
        { .command = ShowBarText,
            .menu = { "mnuText", "Show Toolbar Te&xt", "F9" },
            .setting = &Settings::ShowBarText,
            .toggle = Toggle::Captions },
        { .command = HelpContents,
            .menu = { "mnuHelpCont", "&Contents", "F1" },
            .handler = [](MainWindow &w) { w.showHelp(&HelpWindow::showContents); } },
        { .command = HelpSearch,
            .menu = { "mnuHelpSer", "&Search for Help On..." },
            .handler = [](MainWindow &w) { w.showHelp(&HelpWindow::showIndex); } },
        { .command = OnWeb,
            .menu = { "mnuOnWeb", "&Orvella on the Web..." },
            .handler = [](MainWindow &w) { openHomePage(w.m_programFolder, &w); } },
        { .command = About,
            .menu = { "mnuAbout", "&About Orvella..." },
            .handler = [](MainWindow &w) { w.openDialog<frmAbout>(); } },
        { .command = Stop,
            .button = { "DoStop", ButtonPicture::Stop, "Stop thumbnail creation process", "Stop" },
            .allowedWhileBusy = true,
            .handler = [](MainWindow &w) { w.m_host->requestStop(); } },
        { .command = OpenFolder,
            .menu = { "mnuOpenFolder", "Open &Folder...", "Ctrl+Shift+O" },
            .handler = [](MainWindow &w) { w.m_opener->chooseFolder(); } },
        { .command = GoToLocation,
            .menu = { "mnuLocation", "Go to &Location", "Ctrl+L" },
            .handler = [](MainWindow &w) { w.goToLocation(); } },
    };
    static_assert(oneEntryPerCommandInOrder(entries), "one entry per command, in enum order");
    static_assert(everyCommandDoesSomething(entries), "a handler, or a setting to switch");
    static_assert(everyMenuItemPlacedOnce(entries), "each menu item in the menus once");
    static_assert(everyButtonPlacedOnce(entries), "each button on the tool bars once");
    static_assert(everyPictureOnOneButton(entries), "a picture on each button, each on one");
    static_assert(everySwitchNamesWhatItShows(entries), "a pane or bar named by its switch only");
    static_assert(oneSwitchForEachPaneAndBar(entries), "one switch per pane, bar and the captions");
    return entries;
}

namespace {

// The pictures an added effect's button may share with another effect's.
constexpr std::pair<const char *, ButtonPicture> effectPictures[] = {
    { "Buttonizer", ButtonPicture::Buttonizer },
    { "Frame", ButtonPicture::Frame },
    { "ColouredBorder", ButtonPicture::ColouredBorder },
    { "PatternedBorder", ButtonPicture::PatternedBorder },
    { "Sepia", ButtonPicture::Sepia },
};

// The commands of the keyed rows, made again whenever the chain's rows
// change (a test may add one), so that the names they point at live as
// long as they do.
struct AddedCommands
{
    QList<EffectStep> steps;
    // Owns the characters that the entries' menu names point at, so it must change and go together
    // with them.
    std::vector<QByteArray> menuNames;
    std::vector<CommandEntry> entries;
};

bool sameRows(const QList<EffectStep> &a, const QList<EffectStep> &b)
{
    // Order counts, as a row's place decides its command number, and lists of different length are
    // unequal. Of each row the switch, the menu caption, the tool tip and the picture are
    // compared.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const EffectStep &x, const EffectStep &y) {
            return x.useSwitch == y.useSwitch && x.text.menuCaption == y.text.menuCaption
                && x.text.toolTip == y.text.toolTip && x.text.picture == y.text.picture;
        });
}

const AddedCommands &addedCommands()
{
    static AddedCommands added;
    const QList<EffectStep> steps = keyedEffectSteps();
    // While the rows are unchanged the same entries are handed out again, so pointers into them
    // stay valid between calls. When a row differs the vectors are refilled, and spans, entry
    // pointers and menu names taken earlier must be fetched again. With no keyed rows the empty
    // cache already matches on the first call.
    if (added.entries.size() == std::size_t(steps.size()) && sameRows(steps, added.steps))
        return added;
    added.steps = steps;
    added.menuNames.clear();
    added.entries.clear();
    // Room for all the names at once keeps the vector from moving its byte arrays while the
    // entries take pointers from them.
    added.menuNames.reserve(std::size_t(steps.size()));
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const EffectStep &step = steps[i];
        // The rows must hold the SwitchKey alternative here; with another one std::get throws.
        const char *key = std::get<SwitchKey>(step.useSwitch).name;
        added.menuNames.push_back(QByteArray("mnu") + key);
        // Numbers start one past Count, so they meet neither a table command nor Count itself:
        // with Count at 37 the first added effect is 38, the second 39. No handler and no setting
        // is given; the key alone marks the entry as a switch. A picture name that is not in
        // effectPictures leaves the button with None.
        added.entries.push_back({ .command = Command(int(Command::Count) + 1 + int(i)),
            .menu = { added.menuNames.back().constData(), step.text.menuCaption },
            .button = { key, addedEffectPicture(step.text.picture).value_or(ButtonPicture::None),
                step.text.toolTip, step.text.name },
            .effectKey = key });
    }
    return added;
}

} // namespace

std::span<const CommandEntry> addedEffectCommands()
{
    return addedCommands().entries;
}

std::vector<CommandEntry> windowCommands()
{
    // The entries are copied, yet the added ones still point at menu names in the cache. Position
    // and number part after the table: entry 35 holds command 36, entry 36 holds command 38, so
    // look a command up with commandEntry rather than by its place here.
    std::vector<CommandEntry> all(commandEntries().begin(), commandEntries().end());
    const std::span<const CommandEntry> added = addedEffectCommands();
    all.insert(all.end(), added.begin(), added.end());
    return all;
}

std::optional<ButtonPicture> addedEffectPicture(const char *name)
{
    // No name and an unknown name are told apart: null gives None, for a row that asks for no
    // picture, while a name not listed gives an empty optional, which addedCommands turns into
    // None.
    if (!name)
        return ButtonPicture::None;
    for (const auto &[pictureName, picture] : effectPictures) {
        // The string_view makes this a comparison of the characters; two char pointers would be
        // compared by address.
        if (std::string_view(pictureName) == name)
            return picture;
    }
    return std::nullopt;
}

const CommandEntry *commandEntry(Command command)
{
    const std::span<const CommandEntry> entries = commandEntries();
    const int index = int(command) - 1;
    // An index of at least the table's size plus one means a number above Count. With 36 entries,
    // 38 gives index 37 and then place 0 among the added commands. Count itself gives 36, misses
    // this branch and falls to the range test below, as None does with -1; both return null.
    if (index >= int(entries.size()) + 1) {
        const std::span<const CommandEntry> added = addedEffectCommands();
        const int addedIndex = int(command) - int(Command::Count) - 1;
        // The address is that of an entry in the cache, not in the local span, so it outlives this
        // call but not a change of the rows. A number past the last added effect gives null.
        return addedIndex < int(added.size()) ? &added[std::size_t(addedIndex)] : nullptr;
    }
    if (index < 0 || index >= int(entries.size()))
        return nullptr;
    return &entries[std::size_t(index)];
}

bool switchesASetting(const CommandEntry &entry)
{
    return entry.setting || entry.effectKey;
}

Toggle toggleOf(const CommandEntry &entry)
{
    // The key is tested first because an added effect has no setting and would otherwise come out
    // as None.
    if (entry.effectKey)
        return Toggle::Effect;
    if (!entry.setting)
        return Toggle::None;
    // The table leaves the toggle unset for its effect switches, and the setting itself tells that
    // they are effects. The switches for panes, bars and captions say what they show in the table.
    return isEffectSwitch(entry.setting) ? Toggle::Effect : entry.toggle;
}

bool settingIsOn(const CommandEntry &entry, const Orvella::Settings &settings)
{
    if (entry.effectKey)
        return effectSwitchedOn(switchValue(settings, SwitchKey { entry.effectKey }));
    if (!entry.setting)
        return false;
    const qint16 value = settings.*entry.setting;
    if (toggleOf(entry) == Toggle::Effect)
        return effectSwitchedOn(value); // ticked exactly when the chain runs it
    // Captions are on only above zero, panes and bars at whatever is not zero: a stored -1 counts
    // as on for a bar and as off for the captions.
    return toggleOf(entry) == Toggle::Captions ? value > 0 : value != 0;
}

const CommandEntry *paneSwitch(Pane pane)
{
    for (const CommandEntry &e : commandEntries()) {
        // None is refused because entries without a pane carry it: the search would otherwise
        // return ReloadCurrent, the first of them.
        if (pane != Pane::None && e.pane == pane)
            return &e;
    }
    return nullptr;
}

const CommandEntry *barSwitch(ToolBarId bar)
{
    for (const CommandEntry &e : commandEntries()) {
        // The progress bar is named by no entry, so for it the loop runs out and null is returned;
        // callers must expect that.
        if (e.bar == bar)
            return &e;
    }
    return nullptr;
}

const CommandEntry &captionSwitch()
{
    const std::span<const CommandEntry> entries = commandEntries();
    // No test for the end is needed: oneSwitchForEachPaneAndBar holds the table to exactly one
    // Captions toggle, at present ShowBarText.
    return *std::find_if(entries.begin(), entries.end(),
        [](const CommandEntry &e) { return e.toggle == Toggle::Captions; });
}

// Returns the menus as one flat list in layout order, with Menu and End entries as brackets round
// the items of a menu. The menu names of added effects point into the cache, so a list kept past a
// change of the rows must be made again.
std::vector<MenuEntry> menuEntries()
{
    std::vector<MenuEntry> list;
    const auto add = [&list](const CommandEntry &e) {
        list.push_back({ MenuEntryKind::Item, e.menu.name, e.menu.caption, e.menu.shortcut,
            e.command, switchesASetting(e) });
    };
    for (const MenuLine &line : menuLayout) {
        if (line.kind != MenuEntryKind::Item) {
            list.push_back({ line.kind, line.name, line.caption, nullptr, line.command, false });
            continue;
        }
        // Cannot be null: everyMenuItemPlacedOnce lets no item into the layout whose command is
        // missing from the table.
        add(*commandEntry(line.command));
        // The added effects' switches follow the last of the others.
        if (line.command == lastEffectSwitch) {
            for (const CommandEntry &e : addedEffectCommands())
                add(e);
        }
    }
    return list;
}

std::vector<ToolButtonEntry> toolButtonEntries()
{
    std::vector<ToolButtonEntry> list;
    const auto add = [&list](ToolBarId bar, const CommandEntry &e) {
        // A switch gets a check button, a command with a handler a push button: SwitchFrame is a
        // check, Stop a push.
        list.push_back(
            { bar, e.button.key, switchesASetting(e) ? ButtonStyle::Check : ButtonStyle::Push,
                e.button.picture, e.button.toolTip, e.button.caption, e.command });
    };
    for (const BarSlot &slot : barLayout) {
        if (slot.command == Command::None) {
            list.push_back({ slot.bar, nullptr, ButtonStyle::Separator, ButtonPicture::None,
                nullptr, nullptr, Command::None });
            continue;
        }
        add(slot.bar, *commandEntry(slot.command));
        if (slot.command == lastEffectSwitch) {
            // Takes the bar of the slot just added, Style at present, so moving the last switch to
            // another bar takes the added effects along.
            for (const CommandEntry &e : addedEffectCommands())
                add(slot.bar, e);
        }
    }
    return list;
}

} // namespace Orvella
