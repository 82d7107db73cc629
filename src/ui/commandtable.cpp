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

#include <algorithm>
#include <array>
#include <vector>

namespace Orvella {

namespace {

// Where the menu items stand: a Menu line opens a top-level menu, the
// commands' items and separators follow, End closes it.
struct MenuLine
{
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

// The build's checks of the table and the layouts.
constexpr bool oneEntryPerCommandInOrder(std::span<const CommandEntry> entries)
{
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
    return std::all_of(entries.begin(), entries.end(),
        [](const CommandEntry &e) { return (e.handler != nullptr) != (e.setting != nullptr); });
}

// Each item once, and no item in the layout that has none.
constexpr bool everyMenuItemPlacedOnce(std::span<const CommandEntry> entries)
{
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
    static constexpr CommandEntry entries[] = {
        { .command = ImageBrowserToggle,
            .menu = { "mnuOpen", "&Open...", "Ctrl+O" },
            .button = { "FileOpen", 1, "Open Image (or Directory)", "Open", "document-open" },
            .setting = &Settings::ShowImageBrowser,
            .toggle = Toggle::Pane },
        { .command = ReloadCurrent,
            .menu = { "mnuReload", "Reload &Current" },
            .handler = [](MainWindow &w) { w.reloadCurrent(); } },
        { .command = Save,
            .menu = { "mnuSave", "&Save...", "Ctrl+S" },
            .button = { "FileSave", 2, "Save Image to file", "Save", "document-save" },
            .handler = [](MainWindow &w) { w.save(); } },
        { .command = Print,
            .menu = { "mnuPrint", "&Print", "Ctrl+P" },
            .button = { "Print", 5, "Print thumbnail.", "Print", "document-print" },
            .handler = [](MainWindow &w) { w.print(); } },
        { .command = Exit,
            .menu = { "mnuExit", "E&xit" },
            .handler = [](MainWindow &w) { w.close(); } },
        { .command = Copy,
            .menu = { "mnuCopy", "&Copy", "Ctrl+C" },
            .button = { "Copy", 3, "Copy image to Window's clipboard.", "Copy", "edit-copy" },
            .handler = [](MainWindow &w) { w.copy(); } },
        { .command = Paste,
            .menu = { "mnuPaste", "&Paste", "Ctrl+V" },
            .button = { "Paste", 4, "Paste image in Window's clipboard into thumbnail", "Paste",
                "edit-paste" },
            .handler = [](MainWindow &w) { w.paste(); } },
        { .command = CreateThumbnail,
            .menu = { "mnuRendImage", "&Create Thumbnail", "Ctrl+E" },
            .button = { "DoImage", 6, "Apply Effects", "Do Image", "system-run" },
            .handler = [](MainWindow &w) { w.createThumbnail(); } },
        { .command = ProcessFolder,
            .menu = { "mnuRendAll", "Process Entire &Folder", "Ctrl+A" },
            .button = { "DoDir", 7, "Process all images in current folder", "Do Folder",
                "folder-pictures" },
            .handler = [](MainWindow &w) { w.processFolder(); } },
        { .command = Album,
            .menu = { "mnuDoHTML", "&HTML Album", "Ctrl+H" },
            .button = { "DoHTML", 22, "Create HTML (webpage) index of directory", "HTML Album",
                "text-html" },
            .handler = [](MainWindow &w) { w.makeAlbum(false); } },
        { .command = AlbumTree,
            .menu = { "mnuDoHTMLTree", "HTML &Album of Folder Tree", "Ctrl+Shift+H" },
            .handler = [](MainWindow &w) { w.makeAlbum(true); } },
        { .command = SwitchFrame,
            .menu = { "mnuAddFrame", "Add &Picture Frame" },
            .button = { "AppFrame", 10, "Apply Picture Frame", "Frame" },
            .setting = &Settings::UseFrame },
        { .command = SwitchButtonizer,
            .menu = { "mnuAddShade", "Add &Buttonizer" },
            .button = { "AppShade", 9, "Apply Buttonizer", "Button" },
            .setting = &Settings::UseButtonizer },
        { .command = SwitchPattern,
            .menu = { "mnuAddPatn", "Add Pa&tterned Border" },
            .button = { "AppBord", 12, "Apply Border Texture", "Patterned" },
            .setting = &Settings::UsePattern },
        { .command = SwitchSepia,
            .menu = { "mnuAddSepia", "Add &Sepia Tone" },
            .button = { "AppSepia", 13, "Apply Sepia Toning", "Sepiatone" },
            .setting = &Settings::UseSepia },
        { .command = SwitchBorder,
            .menu = { "mnuAddPixel", "Add Colo&red Border" },
            .button = { "AppPBord", 11, "Apply Colored Border", "Border" },
            .setting = &Settings::UseBorder },
        { .command = FrameBrowserToggle,
            .menu = { "showfrms", "&Show Frames Browser", "Ctrl+F" },
            .button = { "FrmeBrws", 14, "Open Frame Browser", "Browser", "view-list" },
            .setting = &Settings::ShowFrameBrowser,
            .toggle = Toggle::Pane },
        { .command = ButtonizerSettings,
            .menu = { "mnuSets", "&Buttonizer Settings..." },
            .button = { "AdjBtn", 18, "Adjust Button Settings", "Button Settings" },
            .handler = [](MainWindow &w) { w.openEffectDialog<frmBSets>(); } },
        { .command = PatternSettings,
            .menu = { "mnuPatSets", "&Patterned Border Settings..." },
            .button = { "AdjPtn", 19, "Adjust Pattern Settings", "Pattern Settings" },
            .handler = [](MainWindow &w) { w.openEffectDialog<frmPatSet>(); } },
        { .command = SepiaSettings,
            .menu = { "mnuSepia", "&Sepia Tone Settings..." },
            .button = { "AdjSep", 21, "Adjust Sepia Tone Settings", "Sepia Settings" },
            .handler = [](MainWindow &w) { w.openEffectDialog<frmSepiaSets>(); } },
        { .command = BorderSettings,
            .menu = { "mnuPixelSets", "&Colored Border Settings..." },
            .button = { "AdjLin", 20, "Adjust Line Settings", "Border Settings" },
            .handler = [](MainWindow &w) { w.openEffectDialog<frmPixelSet>(); } },
        { .command = ThumbnailSettings,
            .menu = { "mnuThumbSets", "&Thumbnail Settings..." },
            .button = { "ThumbSets", 15, "Set Thumbnail Size", "Thumb Settings" },
            .handler = [](MainWindow &w) { w.thumbnailSettings(); } },
        { .command = OutputSettings,
            .menu = { "mnuFilename", "&Output Settings..." },
            .button = { "OutSets", 16, "Set Output Location and Filename", "Output Settings" },
            .handler = [](MainWindow &w) { w.openDialog<frmOutName>(w.m_settings); } },
        { .command = JpegSettings,
            .menu = { "mnuJPEG", "&JPEG Compression..." },
            .button = { "JPEGSet", 17, "Set JPEG Compression", "JPEG Settings" },
            .handler = [](MainWindow &w) { w.openDialog<frmJPEGComp>(w.m_settings); } },
        { .command = AlbumSettings,
            .menu = { "mnuHTMLSets", "&HTML Album Settings..." },
            .button = { "AdjHTML", 23, "Adjust HTML (webpage) Settings", "Album Settings" },
            .handler
            = [](MainWindow &w) { w.openDialog<frmHTMLSet>(w.m_settings, w.m_programFolder); } },
        { .command = ShowGeneralBar,
            .menu = { "mnuShowTool", "Show &General Toolbar", "F2" },
            .setting = &Settings::ShowGeneralBar,
            .toggle = Toggle::Bar },
        { .command = ShowStyleBar,
            .menu = { "mnuShowStyle", "Show St&yle Toolbar", "F3" },
            .setting = &Settings::ShowStyleBar,
            .toggle = Toggle::Bar },
        { .command = ShowSettingsBar,
            .menu = { "mnuShowSets", "Show S&ettings Toolbar", "F4" },
            .setting = &Settings::ShowSettingsBar,
            .toggle = Toggle::Bar },
        { .command = ShowBarText,
            .menu = { "mnuText", "Show Toolbar Te&xt", "F9" },
            .setting = &Settings::ShowBarText,
            .toggle = Toggle::Bar },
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
            .button = { "DoStop", 8, "Stop thumbnail creation process", "Stop", "process-stop" },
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
    return entries;
}

const CommandEntry *commandEntry(Command command)
{
    const std::span<const CommandEntry> entries = commandEntries();
    const int index = int(command) - 1;
    if (index < 0 || index >= int(entries.size()))
        return nullptr;
    return &entries[std::size_t(index)];
}

Toggle toggleOf(const CommandEntry &entry)
{
    if (!entry.setting)
        return Toggle::None;
    return isEffectSwitch(entry.setting) ? Toggle::Effect : entry.toggle;
}

bool settingIsOn(const CommandEntry &entry, const Orvella::Settings &settings)
{
    if (!entry.setting)
        return false;
    const qint16 value = settings.*entry.setting;
    if (toggleOf(entry) == Toggle::Effect)
        return effectSwitchedOn(value); // ticked exactly when the chain runs it
    return entry.command == Command::ShowBarText ? value > 0 : value != 0;
}

std::span<const MenuEntry> menuEntries()
{
    static const std::vector<MenuEntry> menus = [] {
        std::vector<MenuEntry> list;
        for (const MenuLine &line : menuLayout) {
            if (line.kind != MenuEntryKind::Item) {
                list.push_back(
                    { line.kind, line.name, line.caption, nullptr, line.command, false });
                continue;
            }
            const CommandEntry &e = *commandEntry(line.command);
            list.push_back({ line.kind, e.menu.name, e.menu.caption, e.menu.shortcut, e.command,
                e.setting != nullptr });
        }
        return list;
    }();
    return menus;
}

std::span<const ToolButtonEntry> toolButtonEntries()
{
    static const std::vector<ToolButtonEntry> buttons = [] {
        std::vector<ToolButtonEntry> list;
        for (const BarSlot &slot : barLayout) {
            if (slot.command == Command::None) {
                list.push_back({ slot.bar, nullptr, ButtonStyle::Separator, 0, nullptr, nullptr,
                    Command::None });
                continue;
            }
            const CommandEntry &e = *commandEntry(slot.command);
            list.push_back(
                { slot.bar, e.button.key, e.setting ? ButtonStyle::Check : ButtonStyle::Push,
                    e.button.image, e.button.toolTip, e.button.caption, e.command });
        }
        return list;
    }();
    return buttons;
}

QString themeIconName(int image)
{
    for (const CommandEntry &e : commandEntries()) {
        if (e.button.key && e.button.image == image && e.button.themeIcon)
            return QLatin1String(e.button.themeIcon);
    }
    return {};
}

} // namespace Orvella
