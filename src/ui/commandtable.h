#pragma once

#include "common/settings.h"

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
    OpenFolder,
    GoToLocation,
};

// What a command that switches a setting does to it.
enum class Toggle {
    None, // the command switches nothing
    Effect, // an effect switch: |1 - flag|
    Pane, // a pane's flag (toggledPaneFlag), and the pane shown or hidden
    Bar, // a tool bar or its captions: 1 - flag
};

// What the window needs to know of a command besides its caption: the
// setting it switches (its menu check and tool-bar button follow that
// setting) and whether it stays usable while a job runs.
struct CommandTraits
{
    Command command;
    qint16 Settings::*setting; // null when it switches nothing
    Toggle toggle;
    bool allowedWhileBusy;
};

// The commands that switch a setting or stay usable during a job; every
// other command switches nothing and is greyed while a job runs.
std::span<const CommandTraits> commandTraits();
CommandTraits traitsOf(Command command);

// Whether a switched setting counts as on: the tool-bar captions only for a
// positive value (a hand-edited -1 is off), the others for any but 0.
bool settingIsOn(const CommandTraits &traits, const Settings &settings);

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
