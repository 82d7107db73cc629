#pragma once

#include "common/settings.h"

#include <QString>

#include <span>

// The window's commands: one entry each (commandEntries()) with its menu
// item, its tool-bar button, the setting it switches, whether it stays
// usable while a job runs and what it does. Where the menu items and buttons
// stand is a layout of commands (menuEntries(), toolButtonEntries()). The
// build checks that every command has an entry and something to do, and
// that every caption and button is placed once.
namespace Orvella {

class MainWindow;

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
    AlbumTree,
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
    Count, // not a command: how many there are; stays last
};

// What a command that switches a setting does to it.
enum class Toggle {
    None, // the command switches nothing
    Effect, // a switch of the effect chain (effectSwitches()): |1 - flag|
    Pane, // a pane's flag (toggledPaneFlag), and the pane shown or hidden
    Bar, // a tool bar or its captions: 1 - flag
};

enum class ToolBarId { General, Style, Settings, Progress };

struct MenuItemSpec
{
    const char *name = nullptr; // mnuOpen, ...; null when no menu item runs the command
    const char *caption = nullptr;
    const char *shortcut = nullptr; // as QKeySequence reads it; none when null
};

struct ButtonSpec
{
    const char *key = nullptr; // "FileOpen", ...; null when no button runs the command
    int image = 0; // 1..23, the picture in the button image list
    const char *toolTip = nullptr;
    const char *caption = nullptr;
    const char *themeIcon = nullptr; // the icon theme's picture; the program draws one when null
};

struct CommandEntry
{
    Command command = Command::None;
    MenuItemSpec menu {};
    ButtonSpec button {};
    // The setting it switches (its menu item and button are then checkable
    // and follow it); null when it switches nothing.
    qint16 Settings::*setting = nullptr;
    // How the setting is switched, when it is no effect switch: an effect's
    // switch is switched as the effect chain says.
    Toggle toggle = Toggle::None;
    bool allowedWhileBusy = false;
    // What it does; null exactly for a command that switches its setting.
    void (*handler)(MainWindow &window) = nullptr;
};

// Every command but None, in the order of the enumeration.
std::span<const CommandEntry> commandEntries();
// The entry of a command; null for None.
const CommandEntry *commandEntry(Command command);

// How the command's setting is switched (None when it has no setting).
Toggle toggleOf(const CommandEntry &entry);

// Whether a switched setting counts as on: the tool-bar captions only for a
// positive value (a hand-edited -1 is off), an effect when the chain runs
// it, the others for any but 0.
bool settingIsOn(const CommandEntry &entry, const Settings &settings);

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

// The three tool bars' buttons and gaps, bar by bar, each in order.
std::span<const ToolButtonEntry> toolButtonEntries();

// The theme icon that stands for button picture 1..23 (empty when the
// program draws its own).
QString themeIconName(int image);

} // namespace Orvella
