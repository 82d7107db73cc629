#pragma once

#include <QString>

#include <span>

// The menu bar and the three tool bars as tables: one entry per menu item or
// tool-bar button, naming the command it runs. The window builds its actions
// from these tables, so captions, shortcuts and commands cannot drift apart.
namespace Orvella {

enum class Command {
    None,
    ImageBrowserToggle,
    ReloadCurrent,
    Save,
    Print,
    Exit,
    Copy,
    Paste,
    CreateThumbnail,
    ProcessFolder,
    Album,
    SwitchFrame,
    SwitchButtonizer,
    SwitchPattern,
    SwitchSepia,
    SwitchBorder,
    FrameBrowserToggle,
    ButtonizerSettings,
    PatternSettings,
    SepiaSettings,
    BorderSettings,
    ThumbnailSettings,
    OutputSettings,
    JpegSettings,
    AlbumSettings,
    ShowGeneralBar,
    ShowStyleBar,
    ShowSettingsBar,
    ShowBarText,
    HelpContents,
    HelpSearch,
    OnWeb,
    About,
    Stop,
};

enum class MenuEntryKind { Menu, Item, Separator, End };

struct MenuEntry
{
    MenuEntryKind kind;
    const char *name; // mnuOpen, ...
    const char *caption;
    const char *shortcut; // as QKeySequence reads it; none when null
    Command command;
    bool checkable;
};

// The menus in order: a Menu entry opens a top-level menu, the items and
// separators follow, End closes it. The Frames menu's category submenus
// follow its separator at run time.
std::span<const MenuEntry> menuEntries();

enum class ToolBarId { General, Style, Settings, Progress };

enum class ButtonStyle { Check, Push, Separator };

struct ToolButtonEntry
{
    ToolBarId bar;
    const char *key; // "FileOpen", ...
    ButtonStyle style;
    int image; // 1..23, the picture in the button image list
    const char *toolTip;
    const char *caption;
    Command command;
};

std::span<const ToolButtonEntry> toolButtonEntries();

// The theme icon that stands for button picture 1..23 (empty when the
// program draws its own).
QString themeIconName(int image);

} // namespace Orvella
