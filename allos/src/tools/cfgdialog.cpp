// The configuration dialog's pages, captions and switching rules.
#include "tools/cfgdialog.h"

#include <initializer_list>
#include <string_view>

#include "appshell/captions.h"
#include "appshell/kblayout.h"

namespace {

constexpr CfgPage GENERALPAGES[] = {
    {u"General", u"General"},           {u"UnicodeKeyboard", u"Unicode Input"},
    {u"SPECIALKEYS", u"Keyboard Shortcuts"}, {u"SAVEDRESPONSES", u"Saved Responses"},
    {u"Workspace", u"Workspace"},       {u"HELP", u"Help/DMX"},
    {u"Windows", u"Windows"},           {u"Session", u"Session"},
    {u"Tracer", u"Trace/Edit"},         {u"Intellisense", u"Auto Complete"},
    {u"Vesk", u"Vesk"},                 {u"UCMD", u"User Commands"},
    {u"OBJECTSYNTAX", u"Object Syntax"},
};
constexpr CfgPage SETUP = {u"Printp1", u"Setup"}, MARGINS = {u"Margins", u"Margins"},
                  HEADFOOTER = {u"Headfooter", u"Header/Footer"};
constexpr CfgPage EXPLORERPAGES[] = {SETUP, MARGINS, HEADFOOTER, {u"Printexplorer", u"Printer"}};
constexpr CfgPage OBJECTPAGES[] = {{u"Printnorm", u"Printer"}, SETUP, MARGINS, HEADFOOTER};
constexpr CfgPage SESSIONPAGES[] = {{u"Printsession", u"Printer"}, SETUP, MARGINS, HEADFOOTER};
constexpr CfgPage SETUPPAGES[] = {SETUP, MARGINS, HEADFOOTER, {u"Printsetup", u"Printer"}};

template <size_t N>
constexpr CfgSheet sheet(const char16_t* caption, const CfgPage (&pages)[N]) {
    return {caption, pages, int32_t(N)};
}
constexpr const char16_t *CONFIGURATION = u" Configuration", *PRINT = u" Print",
                         *PRINTCONFIGURATION = u" Print Configuration";
constexpr CfgSheet GENERAL = sheet(CONFIGURATION, GENERALPAGES), EXPLORER = sheet(PRINT, EXPLORERPAGES),
                   OBJECTS = sheet(PRINT, OBJECTPAGES), SESSION = sheet(PRINT, SESSIONPAGES),
                   PRINTSETUP = sheet(PRINTCONFIGURATION, SETUPPAGES);

bool same(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) a++, b++;
    return *a == *b;
}

// A control that a switch enables while the switch is checked (on) or
// while it is not.
struct Switch {
    int32_t control, target;
    bool on;
};
constexpr Switch SWITCHES[] = {
    {145, 202, false},                                              // a single trace: no stack warning
    {147, 166, false}, {147, 145, true}, {147, 214, true}, {147, 148, true},   // Ventro mode
    {420, 421, true},  {420, 422, true},                            // value tips
    {226, 227, true},                                               // DPI scaling
    {221, 173, false},                                              // automatic print width
    {305, 300, true},  {305, 306, true},                            // the session log
    {601, 600, true},  {601, 602, true},                            // the initial keyboard layout
    {702, 700, true},  {702, 701, true},  {702, 703, true},         // the .NET configuration file
    {243, 240, true},  {262, 245, true},  {263, 247, true},         // printing in colour, header, footer
    {280, 281, true},  {282, 283, true},  {284, 285, true},         // separators
    {267, 249, true},  {267, 251, true},  {267, 253, true},  {267, 255, true},
    {267, 256, true},  {267, 257, true},                            // margins
    {260, 258, true},  {261, 259, true},                            // the wrap radios' fields
};

}  // namespace

const CfgSheet* cfg_sheet(int32_t mode) {
    switch (mode) {
    case CFG_GENERAL:
    case CFG_SHORTCUTS: return &GENERAL;
    case CFG_PRINTEXPLORER: return &EXPLORER;
    case CFG_PRINTOBJECTS: return &OBJECTS;
    case CFG_PRINTSESSION: return &SESSION;
    case CFG_PRINTSETUP: return &PRINTSETUP;
    default: return nullptr;
    }
}

size_t cfg_caption(int32_t mode, char16_t* out, size_t cap) {
    const CfgSheet* s = cfg_sheet(mode);
    size_t n = 0;
    if (!cap) return 0;
    for (const char16_t* part : {PRODUCTTITLE, s ? s->caption : u""})
        for (const char16_t* p = part; *p && n + 1 < cap; p++) out[n++] = *p;
    out[n] = 0;
    return n;
}

int32_t cfg_startpage(int32_t mode, int32_t remembered) {
    const CfgSheet* s = cfg_sheet(mode);
    if (!s) return 0;
    if (mode == CFG_SHORTCUTS)
        for (int32_t i = 0; i < s->count; i++)
            if (same(s->pages[i].name, u"SPECIALKEYS")) return i;
    return remembered >= 0 && remembered < s->count ? remembered : 0;
}

bool cfg_ischange(uint32_t code) {
    // clicks, the combo's selection and edit notices, edits, the directory list's change
    return code == 0 || code == 1 || code == 5 || code == 6 || code == 0x300 || code == 1001;
}

void cfg_enabledeps(void* page, const CfgControls& c, const SettingRow* row) {
    bool on = c.exists(page, row->id) && c.checked(page, row->id);
    const SettingRow* end = settingrowat(0) + settingrowcount();
    for (int32_t k = row->dependents; k >= 1; k--) {
        if (row + k >= end) continue;
        c.enable(page, row[k].id, on);
        cfg_enabledeps(page, c, row + k);
    }
}

void cfg_applyswitches(void* page, const CfgControls& c) {
    for (const Switch& s : SWITCHES)
        if (c.exists(page, s.control) && c.exists(page, s.target))
            c.enable(page, s.target, c.checked(page, s.control) == s.on);
}

int32_t cfg_printwhat(int32_t mode, bool selection, bool haslog, int32_t checked) {
    int32_t want = checked ? checked : haslog ? CFG_PRINTLOG : CFG_PRINTALL;
    // without a selection its radio cannot stay checked (the explorer's
    // page keeps what was stored)
    if (!selection && want == CFG_PRINTSELECTION && (mode == CFG_PRINTOBJECTS || mode == CFG_PRINTSESSION))
        want = mode == CFG_PRINTSESSION ? CFG_PRINTLOG : CFG_PRINTALL;
    return want == checked ? 0 : want;
}

bool cfg_layoutlisted(const char16_t* id, bool all, const uint16_t* loaded, size_t n) {
    size_t len = 0;
    uint32_t value = 0;
    for (; id[len]; len++) {
        const char16_t c = id[len];
        const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
                        : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (digit < 0 || len >= 8) return false;
        value = value << 4 | uint32_t(digit);
    }
    if (len != 8) return false;
    if (all || kbd_isaplid(id)) return true;
    for (size_t i = 0; i < n; i++)
        if (loaded[i] == uint16_t(value)) return true;
    return false;
}

bool cfg_netversion(const char16_t* subkey) { return subkey && subkey[0] == u'v' && subkey[1] == u'4'; }

size_t cfg_netconfigtext(const char16_t* version, char16_t* out, size_t cap) {
    if (!cap) return 0;
    out[0] = 0;
    if (!version || !*version) return 0;
    const std::u16string_view v = version;
    const std::u16string_view parts[] = {
        u"<configuration>\r\n  <startup useLegacyV2RuntimeActivationPolicy=\"true\">\r\n"
        u"    <supportedRuntime version=\"",
        v, v == u"v4" ? u".0" : u"",
        u"\"/>\r\n  </startup>\r\n  <runtime>\r\n    <NetFx40_LegacySecurityPolicy enabled=\"true\"/>\r\n"
        u"  </runtime>\r\n</configuration>\r\n"};
    size_t n = 0;
    for (std::u16string_view p : parts) n += p.size();
    if (n >= cap) return 0;
    n = 0;
    for (std::u16string_view p : parts) n += p.copy(out + n, p.size());
    out[n] = 0;
    return n;
}
