#include "appshell/schemes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "appshell/cells.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "state/settings.h"

using T16 = std::char_traits<char16_t>;

SchemeColours editorcolours, sessioncolours, printcolours;
bool editorcoloursloaded;
bool schemesinglebcol = true, schemeshowidioms = true, sessionschemeloaded;
int32_t colouringmask = -1;
char16_t editorschemename[256], sessionschemename[256];
SchemeServices schemesvc;

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
constexpr int32_t SYNTAX = 0, VARIABLES = 1, SESSION = 2, STATUS = 3;
constexpr int32_t SEARCHED = 150, COMMENT = 137, LAMP = 149;
constexpr const char16_t* TITLE = u"Quorel Vessa-64 Colour Schemes";

}  // namespace

#define FGBG(name, group, code, fr, fg, fb, br, bg, bb)                       \
    {name, group, rgb(fr, fg, fb), code, CE_FORE, 0}, {nullptr, group, rgb(br, bg, bb), code, CE_BACK, 0}

ColourElement colourelements[COLOURELEMENTS] = {
    {nullptr, SYNTAX, 0, 128, 0, 0},
    FGBG(u"Error", SYNTAX, 129, 255, 0, 0, 192, 0, 0),
    FGBG(u"Primitive", SYNTAX, 132, 128, 128, 0, 64, 64, 0),
    FGBG(u"System Function", SYNTAX, 131, 255, 255, 0, 192, 192, 0),
    FGBG(u"Local System Variable", SYNTAX, 140, 255, 0, 255, 192, 0, 192),
    FGBG(u"Global System Variable", SYNTAX, 141, 128, 128, 128, 64, 64, 64),
    FGBG(u"Label", SYNTAX, 133, 0, 255, 255, 0, 192, 192),
    FGBG(u"Local Name", SYNTAX, 134, 0, 255, 0, 0, 192, 0),
    FGBG(u"Global Name", SYNTAX, 135, 0, 0, 255, 0, 0, 192),
    FGBG(u"Numeric Constant", SYNTAX, 136, 0, 128, 0, 0, 64, 0),
    FGBG(u"Character Constant", SYNTAX, 139, 0, 0, 128, 0, 0, 64),
    FGBG(u"Comment", SYNTAX, 137, 0, 128, 128, 0, 64, 64),
    FGBG(u"Control Structure", SYNTAX, 138, 128, 0, 0, 64, 0, 0),
    FGBG(u"Line Numbers", SYNTAX, 130, 128, 0, 128, 64, 0, 64),
    FGBG(u"Dfn name", SYNTAX, 142, 160, 160, 160, 32, 32, 32),
    FGBG(u"Dop (dyadic)", SYNTAX, 143, 160, 160, 0, 32, 32, 0),
    FGBG(u"Dop (monadic)", SYNTAX, 144, 0, 160, 160, 0, 32, 32),
    FGBG(u"Global GUI Property", SYNTAX, 145, 160, 0, 160, 32, 0, 32),
    FGBG(u"Local GUI Property", SYNTAX, 146, 255, 255, 192, 192, 192, 128),
    FGBG(u"Idiom", SYNTAX, 147, 192, 255, 255, 128, 192, 192),
    FGBG(u"Searched Text", SYNTAX, 150, 96, 0, 0, 0, 96, 0),
    {nullptr, SYNTAX, 0, 128, 0, 0},
    {u"Background", SYNTAX, rgb(255, 255, 255), 254, CE_BACK, 0},
    {nullptr, VARIABLES, 0, 0, 0, 0},
    FGBG(u"Read Only Characters", VARIABLES, 237, 128, 0, 0, 255, 0, 0),
    FGBG(u"QuadORs", VARIABLES, 245, 0, 0, 128, 0, 255, 0),
    FGBG(u"Character Matrices", VARIABLES, 236, 128, 128, 0, 255, 255, 0),
    FGBG(u"Numeric Arrays", VARIABLES, 239, 0, 128, 0, 0, 0, 255),
    FGBG(u"Mixed Arrays", VARIABLES, 241, 0, 128, 128, 255, 0, 255),
    FGBG(u"Character Vec-Vec", VARIABLES, 242, 128, 0, 128, 0, 255, 255),
    FGBG(u"Character Vector", VARIABLES, 232, 128, 128, 255, 255, 128, 128),
    {nullptr, SESSION, 0, 0, 0, 0},
    FGBG(u"Session ", SESSION, 250, 128, 0, 0, 255, 0, 0),
    FGBG(u"Session Input Line", SESSION, 249, 0, 0, 128, 0, 255, 0),
    FGBG(u"Pendent Function", SESSION, 253, 128, 128, 0, 255, 255, 0),
    FGBG(u"Suspended Function", SESSION, 252, 0, 128, 0, 0, 0, 255),
    FGBG(u"Traced Line", SESSION, 255, 0, 128, 128, 255, 0, 255),
    {nullptr, STATUS, 0, 0, 0, 0},
    {u"Error Messages", STATUS, rgb(255, 0, 0), 101, CE_FORE, 0},
    {u"Information Messages", STATUS, rgb(0, 255, 0), 100, CE_FORE, 0},
    {u"Warning Messages", STATUS, rgb(0, 0, 255), 102, CE_FORE, 0},
    {nullptr, STATUS, 0, 128, 0, 0},
    {u"Background", STATUS, rgb(255, 255, 0), 100, CE_BACK, 0},
};
#undef FGBG

bool schemepath(const char16_t* name, const char16_t* value, char16_t* out, size_t cap) {
    static constexpr char16_t base[] = u"Colours\\Schemes\\";
    size_t b = T16::length(base), n = T16::length(name), v = T16::length(value);
    if (b + n + 1 + v + 1 > cap) return false;
    T16::copy(out, base, b);
    T16::copy(out + b, name, n);
    out[b + n] = u'\\';
    T16::copy(out + b + n + 1, value, v + 1);
    return true;
}

namespace {

size_t readvalue(const char16_t* path, void* buf, size_t size) {
    return schemesvc.read ? schemesvc.read(path, buf, size) : regreadbytes(path, buf, size);
}

bool writevalue(const char16_t* path, const void* data, size_t bytes) {
    return schemesvc.write ? schemesvc.write(path, data, bytes) : regwritebytes(path, data, bytes);
}

void setrgb(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 3); }

// A setting's text (usual sources) copied into out, empty when absent or
// when it has limit characters or more.
void settingtext(const char16_t* name, char16_t* out, size_t limit) {
    const char16_t* v = get_setting(name, SET_USUAL);
    size_t n = v ? T16::length(v) : 0;
    if (n >= limit) n = 0;
    T16::copy(out, v ? v : u"", n);
    out[n] = 0;
}

// The session window's painter takes the session colours once a scheme
// has filled them; until then it keeps the system's.
void sessioncells() {
    if (!sessionschemeloaded) return;
    for (int i = 0; i < 256; i++)
        sesscellpalette[i] = {sessioncolours.fg[i][0], sessioncolours.fg[i][1], sessioncolours.fg[i][2]};
    const uint8_t* b = sessioncolours.bg[250];
    sesscellback = {b[0], b[1], b[2]};
}

void recolour() {
    if (schemesvc.recolour) schemesvc.recolour();
}

struct HotKeyEntry {
    char16_t* name;
    uint32_t key;
};
HotKeyEntry* hotkeys;
bool hotkeyshown;

uint32_t readhotkey(const char16_t* name) {
    char16_t path[300];
    uint8_t b[4];
    if (!schemepath(name, u"HotKey", path, 300) || readvalue(path, b, 4) != 4) return 0;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

struct HotKeyFill {
    int32_t n, cap;
};

void counthotkey(const char16_t* name, void* data) {
    if (readhotkey(name)) static_cast<HotKeyFill*>(data)->n++;
}

void addhotkey(const char16_t* name, void* data) {
    auto* f = static_cast<HotKeyFill*>(data);
    uint32_t key = readhotkey(name);
    if (!key || f->n >= f->cap) return;
    size_t n = T16::length(name);
    auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (!copy) return;
    T16::copy(copy, name, n + 1);
    hotkeys[f->n++] = {copy, key};
}

int modifiers() { return schemesvc.modifiers ? schemesvc.modifiers() & 7 : 0; }

}  // namespace

bool scheme_rowisback(uint8_t* flags) {
    if (*flags == 0 || *flags == CE_SHOWN) {
        *flags = 0;
        return false;
    }
    *flags &= ~CE_SHOWN;
    return *flags == 1 || (*flags & CE_BACK);
}

int64_t scheme_recordcount(const uint8_t* data, size_t size) {
    if (size < 4) return -1;
    int32_t c;
    std::memcpy(&c, data, 4);
    return c >= 0 && uint64_t(4) + 5 * uint64_t(c) == uint64_t(size) ? c : -1;
}

size_t scheme_apply(const uint8_t* data, size_t size, SchemeColours* set) {
    int64_t count = scheme_recordcount(data, size);
    if (count < 0) {
        aplmessagebox(nullptr, u"There is an error with the selected scheme", TITLE, 0, 0);
        return 0;
    }
    for (int64_t k = 0; k < count; k++) {
        const uint8_t* r = data + 4 + 5 * k;
        uint8_t code = r[0], flags = r[1];
        if (scheme_rowisback(&flags)) {
            setrgb(set->bg[code], r + 2);
            if (code == 254 && schemesinglebcol)
                for (const ColourElement& e : colourelements)
                    if (e.group == SYNTAX && e.code != SEARCHED) setrgb(set->bg[e.code], set->bg[254]);
        } else {
            setrgb(set->fg[code], r + 2);
            set->style[code] = flags & (CE_BOLD | CE_ITALIC);
        }
    }
    setrgb(set->fg[LAMP], set->fg[COMMENT]);
    setrgb(set->bg[LAMP], set->bg[COMMENT]);
    editorcoloursloaded |= set == &editorcolours;
    return size;
}

void scheme_record(uint8_t out[SCHEMERECORD]) {
    int32_t count = COLOURELEMENTS;
    std::memcpy(out, &count, 4);
    for (int32_t k = 0; k < COLOURELEMENTS; k++) {
        ColourElement& e = colourelements[k];
        e.flags &= ~CE_SHOWN;
        uint8_t* r = out + 4 + 5 * k;
        r[0] = uint8_t(e.code);
        r[1] = uint8_t(e.flags);
        r[2] = uint8_t(e.current);
        r[3] = uint8_t(e.current >> 8);
        r[4] = uint8_t(e.current >> 16);
    }
}

size_t scheme_readvalue(const char16_t* name, const char16_t* value, void* buf, size_t size) {
    char16_t path[300];
    if (!name || !name[0] || !schemepath(name, value, path, 300)) return 0;
    return readvalue(path, buf, size);
}

bool scheme_exists(const char16_t* name) {
    struct Find {
        const char16_t* name;
        bool found;
    } f{name, false};
    if (schemesvc.enumschemes)
        schemesvc.enumschemes(
            [](const char16_t* n, void* data) {
                auto* f = static_cast<Find*>(data);
                const char16_t* a = f->name;
                // key names compare without regard to case
                auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
                while (*a && fold(*a) == fold(*n)) a++, n++;
                f->found |= !*a && !*n;
            },
            &f);
    return f.found;
}

size_t scheme_load(const char16_t* name, SchemeColours* set) {
    size_t size = scheme_readvalue(name, u"Data", nullptr, 0);
    if (!size) return 0;
    auto* buf = static_cast<uint8_t*>(std::malloc(size));
    if (!buf) return 0;
    // the value may have changed since it was measured: only what was read counts
    size_t got = scheme_readvalue(name, u"Data", buf, size);
    size_t r = got ? scheme_apply(buf, got, set) : 0;
    std::free(buf);
    return r;
}

void scheme_loadprint(void* window) {
    char16_t name[256];
    settingtext(u"Printing\\SchemeName", name, 230);
    scheme_load(name, &printcolours);
    if (window && schemesvc.showname) schemesvc.showname(window, name, setting_int(u"Printing\\InColour", 0) != 0);
}

size_t colours_load() {
    schemesinglebcol = setting_int(u"Colours\\SingleBcol", 1) != 0;
    schemeshowidioms = setting_int(u"Colours\\ShowIdioms", 1) != 0;
    schemehotkeys_load();
    char16_t name[256];
    settingtext(u"Colours\\SchemeName", name, 256);
    editorschemename[0] = 0;
    size_t bytes;
    if (name[0]) {
        bytes = scheme_load(name, &editorcolours);
        if (bytes) T16::copy(editorschemename, name, T16::length(name) + 1);
    } else {
        bytes = scheme_load(u"Colours", &editorcolours);
    }
    std::memcpy(sessioncolours.fg, editorcolours.fg, sizeof sessioncolours.fg);
    std::memcpy(sessioncolours.bg, editorcolours.bg, sizeof sessioncolours.bg);
    scheme_loadprint(nullptr);
    settingtext(u"Colours\\SessionSchemeName", sessionschemename, 256);
    if (!sessionschemename[0]) T16::copy(sessionschemename, editorschemename, T16::length(editorschemename) + 1);
    size_t session = scheme_load(sessionschemename, &sessioncolours);
    sessionschemeloaded = sessionschemeloaded || bytes || session;
    colouringmask = int32_t(setting_int(u"Colours\\Settings", -1));
    sessioncells();
    recolour();
    return bytes;
}

bool scheme_save(void* dialog, const char16_t* name, uint32_t key) {
    char16_t path[300];
    uint8_t record[SCHEMERECORD];
    scheme_record(record);
    if (!name || !name[0] || !schemepath(name, u"Data", path, 300) || !writevalue(path, record, SCHEMERECORD))
        return false;
    if (key && scheme_claimhotkey(dialog, name, key)) scheme_sethotkey(name, key);
    return true;
}

void schemehotkeys_free() {
    if (!hotkeys) return;
    for (HotKeyEntry* e = hotkeys; e->name; e++) std::free(e->name);
    std::free(hotkeys);
    hotkeys = nullptr;
}

int32_t schemehotkeys_load() {
    schemehotkeys_free();
    if (!schemesvc.enumschemes) return 0;
    HotKeyFill fill{0, 0};
    schemesvc.enumschemes(counthotkey, &fill);
    hotkeys = static_cast<HotKeyEntry*>(std::calloc(size_t(fill.n) + 1, sizeof(HotKeyEntry)));
    if (!hotkeys) return 0;
    fill.cap = fill.n;
    fill.n = 0;
    schemesvc.enumschemes(addhotkey, &fill);
    return fill.n;
}

const char16_t* schemehotkey_at(int32_t i, uint32_t* key) {
    for (int32_t k = 0; hotkeys && hotkeys[k].name; k++)
        if (k == i) {
            *key = hotkeys[k].key;
            return hotkeys[k].name;
        }
    return nullptr;
}

void scheme_sethotkey(const char16_t* name, uint32_t key) {
    char16_t path[300];
    uint8_t b[4] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24)};
    if (schemepath(name, u"HotKey", path, 300)) writevalue(path, b, 4);
    schemehotkeys_load();
}

bool scheme_claimhotkey(void* dialog, const char16_t* name, uint32_t key) {
    const char16_t* other = nullptr;
    size_t n = T16::length(name);
    for (HotKeyEntry* e = hotkeys; e && e->name && !other; e++)
        if ((e->key & 0xFFFF) == (key & 0xFFFF) && (T16::length(e->name) != n || T16::compare(e->name, name, n))) other = e->name;
    if (!other) return true;
    static constexpr char16_t a[] = u"The selected hotkey is already in use for the colour scheme ",
                              b[] = u". Do you want to use this hotkey for the colour scheme ", c[] = u" instead?";
    char16_t text[1024];
    n = 0;
    for (const char16_t* part : {a, other, static_cast<const char16_t*>(b), name, static_cast<const char16_t*>(c)}) {
        size_t k = T16::length(part);
        if (n + k >= 1024) k = 1023 - n;
        T16::copy(text + n, part, k);
        n += k;
    }
    text[n] = 0;
    if (aplmessagebox(dialog, text, TITLE, MB_YESNOBOX, BOX_NO) != BOX_YES) return false;
    char16_t keep[256];
    size_t k = T16::length(other) < 255 ? T16::length(other) : 255;
    T16::copy(keep, other, k);
    keep[k] = 0;
    scheme_sethotkey(keep, 0);
    return true;
}

bool scheme_hotkey(int vk, uint32_t flags) {
    int mods = modifiers();
    const HotKeyEntry* hit = nullptr;
    for (const HotKeyEntry* e = hotkeys; e && e->name && !hit; e++)
        if (int(e->key & 0xFF) == vk && int(e->key >> 8 & 7) == mods) hit = e;
    if (hotkeyshown) return true;
    if (!hit || flags & 1u << 30) return false;
    // the list may be rebuilt while messages are pumped: the entry is copied
    char16_t name[256];
    size_t n = T16::length(hit->name) < 255 ? T16::length(hit->name) : 255;
    T16::copy(name, hit->name, n);
    name[n] = 0;
    int key = int(hit->key & 0xFF), held = int(hit->key >> 8 & 7);
    scheme_load(name, &editorcolours);
    if (scheme_load(name, &sessioncolours)) sessionschemeloaded = true;
    sessioncells();
    recolour();
    hotkeyshown = true;
    while (schemesvc.keydown && schemesvc.pump && schemesvc.keydown(key) && modifiers() == held) schemesvc.pump();
    hotkeyshown = false;
    colours_load();
    recolour();
    return true;
}
