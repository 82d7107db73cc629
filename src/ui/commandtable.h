#pragma once

#include "common/settings.h"
#include "ui/buttonpictures.h"

#include <optional>
#include <span>
#include <vector>

// The window's commands: one entry each (commandEntries()) with its menu
// item, its tool-bar button and the picture on it, the setting it switches
// and what the switch shows or hides (a pane, a tool bar, the captions),
// whether it stays usable while a job runs and what it does. Where the menu
// items and buttons stand is a layout of commands (menuEntries(),
// toolButtonEntries()). The build checks that every command has an entry
// and something to do, that every caption and button is placed once, that
// every picture is on one button, and that every pane and tool bar (but the
// progress bar, always shown) has one switch. The switch of an effect the
// chain's table adds with a key (jobs/effectchain.h) is a command built from
// its row (addedEffectCommands()), after the enumeration's.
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
    Count, // not a command: how many there are; stays last; after it, the added effects'
};

// What a command that switches a setting does to it.
enum class Toggle {
    None, // the command switches nothing
    Effect, // a switch of the effect chain (effectSwitches()): |1 - flag|
    Pane, // a pane's flag (toggledPaneFlag); the entry's pane shown or hidden
    Bar, // a tool bar's flag, 1 - flag; the entry's bar shown or hidden
    Captions, // the tool bars' captions, 1 - flag; shown for a positive value only
};

enum class Pane { None, FrameBrowser, ImageBrowser };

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
    ButtonPicture picture = ButtonPicture::None;
    const char *toolTip = nullptr;
    const char *caption = nullptr;
};

struct CommandEntry
{
    Command command = Command::None;
    MenuItemSpec menu {};
    ButtonSpec button {};
    // The setting it switches (its menu item and button are then checkable
    // and follow it); null when it switches nothing.
    qint16 Settings::*setting = nullptr;
    // The key of the switch it switches instead (Settings::effectSwitchesByKey),
    // for the command of an effect added to the chain with a key.
    const char *effectKey = nullptr;
    // How the setting is switched, when it is no effect switch: an effect's
    // switch is switched as the effect chain says.
    Toggle toggle = Toggle::None;
    Pane pane = Pane::None; // what a pane switch shows or hides
    std::optional<ToolBarId> bar {}; // what a tool-bar switch shows or hides
    bool allowedWhileBusy = false;
    // What it does; null exactly for a command that switches its setting.
    void (*handler)(MainWindow &window) = nullptr;
};

// Every command but None, in the order of the enumeration.
std::span<const CommandEntry> commandEntries();
// The switch commands of the effects the chain's table adds with a key, in
// its order, numbered after Count: built from their rows, each with a menu
// item in the Create menu and a button on the style tool bar after the other
// effects'. Valid while the chain stays as it is.
std::span<const CommandEntry> addedEffectCommands();
// Both of the above.
std::vector<CommandEntry> windowCommands();
// The entry of a command; null for None.
const CommandEntry *commandEntry(Command command);

// Whether the command switches a setting (a field or an effect's key).
bool switchesASetting(const CommandEntry &entry);

// The picture of the button of an effect added to the chain: the one its row
// names, None for the picture all such effects share; nullopt for a name
// the window's pictures do not have.
std::optional<ButtonPicture> addedEffectPicture(const char *name);

// How the command's setting is switched (None when it has no setting).
Toggle toggleOf(const CommandEntry &entry);

// Whether a switched setting counts as on: the tool-bar captions only for a
// positive value (a hand-edited -1 is off), an effect when the chain runs
// it, the others for any but 0.
bool settingIsOn(const CommandEntry &entry, const Settings &settings);

// The command that shows or hides the pane; null for None.
const CommandEntry *paneSwitch(Pane pane);
// The command that shows or hides the bar; null for a bar always shown.
const CommandEntry *barSwitch(ToolBarId bar);
// The command that shows or hides the tool bars' captions.
const CommandEntry &captionSwitch();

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
std::vector<MenuEntry> menuEntries();

enum class ButtonStyle { Check, Push, Separator };

struct ToolButtonEntry
{
    ToolBarId bar;
    const char *key; // "FileOpen", ...
    ButtonStyle style;
    ButtonPicture picture;
    const char *toolTip;
    const char *caption;
    Command command;
};

// The three tool bars' buttons and gaps, bar by bar, each in order.
std::vector<ToolButtonEntry> toolButtonEntries();

} // namespace Orvella
