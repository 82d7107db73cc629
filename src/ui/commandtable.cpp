#include "ui/commandtable.h"

#include "jobs/effectchain.h"

#include <array>

namespace Orvella {

namespace {

constexpr MenuEntry menu(const char *name, const char *caption)
{
    return { MenuEntryKind::Menu, name, caption, nullptr, Command::None, false };
}

constexpr MenuEntry item(const char *name, const char *caption, const char *shortcut,
    Command command, bool checkable = false)
{
    return { MenuEntryKind::Item, name, caption, shortcut, command, checkable };
}

constexpr MenuEntry separator()
{
    return { MenuEntryKind::Separator, nullptr, nullptr, nullptr, Command::None, false };
}

constexpr MenuEntry end()
{
    return { MenuEntryKind::End, nullptr, nullptr, nullptr, Command::None, false };
}

// In each menu every underlined letter is its own, and an item that opens a
// dialog ends in "..." (a test holds the table to both).
const std::array menus = {
    menu("mnuFile", "&File"),
    item("mnuOpen", "&Open...", "Ctrl+O", Command::ImageBrowserToggle, true),
    item("mnuOpenFolder", "Open &Folder...", "Ctrl+Shift+O", Command::OpenFolder),
    item("mnuLocation", "Go to &Location", "Ctrl+L", Command::GoToLocation),
    item("mnuReload", "Reload &Current", nullptr, Command::ReloadCurrent),
    item("mnuSave", "&Save...", "Ctrl+S", Command::Save),
    separator(),
    item("mnuPrint", "&Print", "Ctrl+P", Command::Print),
    separator(),
    item("mnuExit", "E&xit", nullptr, Command::Exit),
    end(),
    menu("mnuEdit", "&Edit"),
    item("mnuCopy", "&Copy", "Ctrl+C", Command::Copy),
    item("mnuPaste", "&Paste", "Ctrl+V", Command::Paste),
    end(),
    menu("mnuRender", "&Create"),
    item("mnuRendImage", "&Create Thumbnail", "Ctrl+E", Command::CreateThumbnail),
    item("mnuRendAll", "Process Entire &Folder", "Ctrl+A", Command::ProcessFolder),
    item("mnuDoHTML", "&HTML Album", "Ctrl+H", Command::Album),
    separator(),
    item("mnuAddFrame", "Add &Picture Frame", nullptr, Command::SwitchFrame, true),
    item("mnuAddShade", "Add &Buttonizer", nullptr, Command::SwitchButtonizer, true),
    item("mnuAddPatn", "Add Pa&tterned Border", nullptr, Command::SwitchPattern, true),
    item("mnuAddSepia", "Add &Sepia Tone", nullptr, Command::SwitchSepia, true),
    item("mnuAddPixel", "Add Colo&red Border", nullptr, Command::SwitchBorder, true),
    end(),
    menu("mnuBorder", "Fra&mes"),
    item("showfrms", "Show Frames Browser", "Ctrl+F", Command::FrameBrowserToggle, true),
    separator(),
    end(),
    menu("mnuView", "&Tools"),
    item("mnuSets", "&Buttonizer Settings...", nullptr, Command::ButtonizerSettings),
    item("mnuPatSets", "&Patterned Border Settings...", nullptr, Command::PatternSettings),
    item("mnuSepia", "&Sepia Tone Settings...", nullptr, Command::SepiaSettings),
    item("mnuPixelSets", "&Colored Border Settings...", nullptr, Command::BorderSettings),
    separator(),
    item("mnuThumbSets", "&Thumbnail Settings...", nullptr, Command::ThumbnailSettings),
    item("mnuFilename", "&Output Settings...", nullptr, Command::OutputSettings),
    item("mnuJPEG", "&JPEG Compression...", nullptr, Command::JpegSettings),
    separator(),
    item("mnuHTMLSets", "&HTML Album Settings...", nullptr, Command::AlbumSettings),
    separator(),
    item("mnuShowTool", "Show &General Toolbar", "F2", Command::ShowGeneralBar, true),
    item("mnuShowStyle", "Show St&yle Toolbar", "F3", Command::ShowStyleBar, true),
    item("mnuShowSets", "Show S&ettings Toolbar", "F4", Command::ShowSettingsBar, true),
    item("mnuText", "Show Toolbar Te&xt", "F9", Command::ShowBarText, true),
    end(),
    menu("mnuHelp", "&Help"),
    item("mnuHelpCont", "&Contents", "F1", Command::HelpContents),
    item("mnuHelpSer", "&Search for Help On...", nullptr, Command::HelpSearch),
    item("mnuOnWeb", "&Orvella on the Web...", nullptr, Command::OnWeb),
    item("mnuAbout", "&About Orvella...", nullptr, Command::About),
    end(),
};

constexpr ToolButtonEntry button(ToolBarId bar, const char *key, ButtonStyle style, int image,
    const char *toolTip, const char *caption, Command command)
{
    return { bar, key, style, image, toolTip, caption, command };
}

constexpr ToolButtonEntry gap(ToolBarId bar)
{
    return { bar, nullptr, ButtonStyle::Separator, 0, nullptr, nullptr, Command::None };
}

// The enums are named plainly inside the table only.
const std::array buttons = [] {
    using enum ToolBarId;
    using enum ButtonStyle;
    return std::array {
        button(General, "FileOpen", Check, 1, "Open Image (or Directory)", "Open",
            Command::ImageBrowserToggle),
        button(General, "FileSave", Push, 2, "Save Image to file", "Save", Command::Save),
        gap(General),
        button(
            General, "Copy", Push, 3, "Copy image to Window's clipboard.", "Copy", Command::Copy),
        button(General, "Paste", Push, 4, "Paste image in Window's clipboard into thumbnail",
            "Paste", Command::Paste),
        gap(General),
        button(General, "Print", Push, 5, "Print thumbnail.", "Print", Command::Print),
        gap(General),
        button(General, "DoImage", Push, 6, "Apply Effects", "Do Image", Command::CreateThumbnail),
        button(General, "DoDir", Push, 7, "Process all images in current folder", "Do Folder",
            Command::ProcessFolder),
        gap(General),
        button(
            General, "DoStop", Push, 8, "Stop thumbnail creation process", "Stop", Command::Stop),
        gap(General),
        button(General, "DoHTML", Push, 22, "Create HTML (webpage) index of directory",
            "HTML Album", Command::Album),
        button(
            Style, "AppShade", Check, 9, "Apply Buttonizer", "Button", Command::SwitchButtonizer),
        button(Style, "AppFrame", Check, 10, "Apply Picture Frame", "Frame", Command::SwitchFrame),
        button(Style, "AppBord", Check, 12, "Apply Border Texture", "Patterned",
            Command::SwitchPattern),
        button(
            Style, "AppSepia", Check, 13, "Apply Sepia Toning", "Sepiatone", Command::SwitchSepia),
        button(
            Style, "AppPBord", Check, 11, "Apply Colored Border", "Border", Command::SwitchBorder),
        button(Settings, "FrmeBrws", Check, 14, "Open Frame Browser", "Browser",
            Command::FrameBrowserToggle),
        gap(Settings),
        button(Settings, "ThumbSets", Push, 15, "Set Thumbnail Size", "Thumb Settings",
            Command::ThumbnailSettings),
        button(Settings, "OutSets", Push, 16, "Set Output Location and Filename", "Output Settings",
            Command::OutputSettings),
        button(Settings, "JPEGSet", Push, 17, "Set JPEG Compression", "JPEG Settings",
            Command::JpegSettings),
        gap(Settings),
        button(Settings, "AdjBtn", Push, 18, "Adjust Button Settings", "Button Settings",
            Command::ButtonizerSettings),
        button(Settings, "AdjPtn", Push, 19, "Adjust Pattern Settings", "Pattern Settings",
            Command::PatternSettings),
        button(Settings, "AdjSep", Push, 21, "Adjust Sepia Tone Settings", "Sepia Settings",
            Command::SepiaSettings),
        button(Settings, "AdjLin", Push, 20, "Adjust Line Settings", "Border Settings",
            Command::BorderSettings),
        gap(Settings),
        button(Settings, "AdjHTML", Push, 23, "Adjust HTML (webpage) Settings", "Album Settings",
            Command::AlbumSettings),
    };
}();

const std::array traits = {
    CommandTraits { Command::SwitchFrame, &Orvella::Settings::UseFrame, Toggle::Effect, false },
    CommandTraits {
        Command::SwitchButtonizer, &Orvella::Settings::UseButtonizer, Toggle::Effect, false },
    CommandTraits { Command::SwitchPattern, &Orvella::Settings::UsePattern, Toggle::Effect, false },
    CommandTraits { Command::SwitchSepia, &Orvella::Settings::UseSepia, Toggle::Effect, false },
    CommandTraits { Command::SwitchBorder, &Orvella::Settings::UseBorder, Toggle::Effect, false },
    CommandTraits {
        Command::ImageBrowserToggle, &Orvella::Settings::ShowImageBrowser, Toggle::Pane, false },
    CommandTraits {
        Command::FrameBrowserToggle, &Orvella::Settings::ShowFrameBrowser, Toggle::Pane, false },
    CommandTraits {
        Command::ShowGeneralBar, &Orvella::Settings::ShowGeneralBar, Toggle::Bar, false },
    CommandTraits { Command::ShowStyleBar, &Orvella::Settings::ShowStyleBar, Toggle::Bar, false },
    CommandTraits {
        Command::ShowSettingsBar, &Orvella::Settings::ShowSettingsBar, Toggle::Bar, false },
    CommandTraits { Command::ShowBarText, &Orvella::Settings::ShowBarText, Toggle::Bar, false },
    CommandTraits { Command::Stop, nullptr, Toggle::None, true },
};

} // namespace

std::span<const CommandTraits> commandTraits()
{
    return traits;
}

CommandTraits traitsOf(Command command)
{
    for (const CommandTraits &t : traits) {
        if (t.command == command)
            return t;
    }
    return { command, nullptr, Toggle::None, false };
}

bool settingIsOn(const CommandTraits &traits, const Orvella::Settings &settings)
{
    if (!traits.setting)
        return false;
    const qint16 value = settings.*traits.setting;
    if (traits.toggle == Toggle::Effect)
        return effectSwitchedOn(value); // ticked exactly when the chain runs it
    return traits.command == Command::ShowBarText ? value > 0 : value != 0;
}

std::span<const MenuEntry> menuEntries()
{
    return menus;
}

std::span<const ToolButtonEntry> toolButtonEntries()
{
    return buttons;
}

QString themeIconName(int image)
{
    static const char *const names[] = {
        "document-open", // 1 FileOpen
        "document-save", // 2 FileSave
        "edit-copy", // 3 Copy
        "edit-paste", // 4 Paste
        "document-print", // 5 Print
        "system-run", // 6 DoImage
        "folder-pictures", // 7 DoDir
        "process-stop", // 8 DoStop
        nullptr, // 9 buttonizer
        nullptr, // 10 frame
        nullptr, // 11 coloured border
        nullptr, // 12 patterned border
        nullptr, // 13 sepia
        "view-list", // 14 frame browser
        nullptr, // 15 thumbnail settings
        nullptr, // 16 output settings
        nullptr, // 17 JPEG settings
        nullptr, // 18 buttonizer settings
        nullptr, // 19 pattern settings
        nullptr, // 20 border settings
        nullptr, // 21 sepia settings
        "text-html", // 22 album
        nullptr, // 23 album settings
    };
    if (image < 1 || image > int(std::size(names)) || !names[image - 1])
        return {};
    return QLatin1String(names[image - 1]);
}

} // namespace Orvella
