// The configuration dialog's decisions that need no window: the pages and
// caption of each mode, the page it opens on, which commands of a page are
// changes, the controls that switch others on and off, and which print
// radio a print dialog without a selection falls back to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "session/settingrows.h"

// A page: its template's name in the resource library and its tab title.
struct CfgPage {
    const char16_t* name;
    const char16_t* title;
};
// A mode's sheet: its caption (with the product title for %ls) and pages.
struct CfgSheet {
    const char16_t* caption;
    const CfgPage* pages;
    int32_t count;
};
// The dialog's modes: the general pages, the same opened on the keyboard
// shortcuts, and the print dialogs of the explorer, objects, the session
// and the print configuration.
constexpr int32_t CFG_GENERAL = 0, CFG_SHORTCUTS = 2, CFG_PRINTEXPLORER = 10, CFG_PRINTOBJECTS = 11,
                  CFG_PRINTSESSION = 12, CFG_PRINTSETUP = 13;

// The sheet of a mode, null for a mode not used.
const CfgSheet* cfg_sheet(int32_t mode);
// The caption of a mode's sheet with the product title into out (cap units,
// 0-ended): its length.
size_t cfg_caption(int32_t mode, char16_t* out, size_t cap);
// The page a sheet of mode opens on: the keyboard shortcuts in mode 2, else
// the page last shown (remembered), 0 when that is past the sheet's last.
int32_t cfg_startpage(int32_t mode, int32_t remembered);
// The print modes (10 and above) print on OK: the OK button reads "Print"
// in the three of them that print.
inline bool cfg_printmode(int32_t mode) { return mode >= CFG_PRINTEXPLORER; }
inline bool cfg_printsnow(int32_t mode) { return mode >= CFG_PRINTEXPLORER && mode <= CFG_PRINTSESSION; }

// A command's notification code that marks its control's row changed.
bool cfg_ischange(uint32_t code);

// What the rules read and change on a page (opaque here).
struct CfgControls {
    bool (*exists)(void* page, int32_t id);
    bool (*checked)(void* page, int32_t id);
    void (*enable)(void* page, int32_t id, bool on);
};
// The rows after row (in table order) that its check box switches: each
// enabled exactly while the box is checked (unchecked when the page lacks
// it), nested dependents following the row that lists them last.
void cfg_enabledeps(void* page, const CfgControls& c, const SettingRow* row);
// The hooks' switches: every control that a check box or radio of the page
// enables while it is checked (or while it is unchecked), applied for every
// switch the page has.
void cfg_applyswitches(void* page, const CfgControls& c);

// The print-what radios: print everything, this log, the selection.
constexpr int32_t CFG_PRINTALL = 270, CFG_PRINTLOG = 271, CFG_PRINTSELECTION = 272;
// The radio to check instead of the one checked (0 for none) in a print
// dialog of mode with a selection or not; haslog when the page has the
// this-log radio.  0 when what is checked stays.
int32_t cfg_printwhat(int32_t mode, bool selection, bool haslog, int32_t checked);

// Whether the layout combo lists the keyboard layout of the eight-digit
// identifier id: every layout with all, else those of the n languages the
// user has loaded (the identifier's low four digits) and the APL layouts.
bool cfg_layoutlisted(const char16_t* id, bool all, const uint16_t* loaded, size_t n);

// The .NET page: whether a subkey of the registry's NDP key is a version
// the page lists (one of .NET Framework 4), and the configuration file's
// text for a version ("v4" as "v4.0"; CR LF between lines) into out (cap
// units, 0-ended): its length, 0 without a version or without room.
bool cfg_netversion(const char16_t* subkey);
size_t cfg_netconfigtext(const char16_t* version, char16_t* out, size_t cap);
