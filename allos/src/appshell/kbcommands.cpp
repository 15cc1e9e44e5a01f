// The keyboard command table and the keystroke translation over it.
#include "appshell/kbcommands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "appshell/kbqueue.h"
#include "controls/hotkey.h"
#include "session/console.h"

bool kbd_noapllayout = false;

namespace {

// Virtual keys of the default bindings.
enum : int32_t {
    VBACK = 0x08, VTAB = 0x09, VRETURN = 0x0D, VPRIOR = 0x21, VNEXT = 0x22, VEND = 0x23, VHOME = 0x24,
    VLEFT = 0x25, VUP = 0x26, VRIGHT = 0x27, VDOWN = 0x28, VINSERT = 0x2D, VDELETE = 0x2E, VF1 = 0x70,
};
constexpr int32_t S = KBM_SHIFT, C = KBM_CTRL, A = KBM_ALT, NAV = KBSC_ENABLED, ACT = KBSC_ACTS;

struct Named {
    const char16_t* code;
    int32_t number;
    const char16_t* desc;
    int32_t key, mods, flags;
};

// The rows before the function keys, in table order.
constexpr Named head[] = {
    {u"WI", -1, u"Weak Interrupt", 0, 0, 0},
    {u"SI", -2, u"Strong Interrupt", 0, 0, 0},
    {u"QT", -3, u"Quit (and lose changes)", 0, 0, ACT},
    {u"ER", -4, u"Enter", VRETURN, 0, 0},
    {u"TB", -5, u"Tab between windows", VTAB, C, ACT},
    {u"BT", -6, u"Back Tab between windows", VTAB, C | S, ACT},
    {u"EP", -7, u"Exit (and save changes)", 0, 0, ACT},
    {u"UC", -8, u"Up Character", VUP, 0, NAV},
    {u"DC", -9, u"Down Character", VDOWN, 0, NAV},
    {u"RC", -10, u"Right Character", VRIGHT, 0, NAV},
    {u"LC", -11, u"Left Character", VLEFT, 0, NAV},
    {u"US", -12, u"Up Screen", VPRIOR, 0, NAV},
    {u"DS", -13, u"Down Screen", VNEXT, 0, NAV},
    {u"RS", -14, u"Right Screen", 0, 0, ACT},
    {u"LS", -15, u"Left Screen", 0, 0, ACT},
    {u"UL", -16, u"Up Limit", VHOME, C, NAV},
    {u"DL", -17, u"Down Limit", VEND, C, NAV},
    {u"RL", -18, u"Right Limit", VEND, 0, NAV},
    {u"LL", -19, u"Left Limit", VHOME, 0, NAV},
    {u"HO", -20, u"Scroll to Current Line", 0, 0, ACT},
    {u"CT", -21, u"Cut", VDELETE, S, ACT},
    {u"CP", -32, u"Copy", VINSERT, C, ACT | NAV},
    {u"PT", -22, u"Paste", VINSERT, S, ACT},
    {u"IN", -23, u"Insert Mode Toggle", VINSERT, 0, 0},
    {u"II", -24, u"Insert Item", 0, 0, 0},
    {u"DI", -25, u"Delete Item", VDELETE, 0, 0},
    {u"DP", -26, u"Destructive Space", 0, 0, 0},
    {u"DB", -27, u"Destructive Backspace", VBACK, 0, 0},
    {u"DB", -27, u"Destructive Backspace", VBACK, S, 0},
    {u"RD", -28, u"Reformat", 0, 0, ACT},
    {u"TG", -29, u"Tag", 0, 0, 0},
    {u"DK", -30, u"Delete Block", VDELETE, C, ACT},
    {u"OP", -31, u"Open", 0, 0, 0},
    {u"MV", -33, u"Move Block", 0, 0, 0},
    {u"FD", -34, u"Forward or Redo", 0, 0, ACT},
    {u"BK", -35, u"Backward or Undo", 0, 0, ACT},
    {u"ZM", -36, u"ZooM", 0, 0, 0},
    {u"SC", -37, u"Search", 0, 0, ACT},
    {u"RP", -38, u"Replace", 0, 0, ACT},
    {u"NX", -39, u"Next", 0, 0, ACT},
    {u"PV", -40, u"Previous", 0, 0, ACT},
    {u"RT", -41, u"Repeat", 0, 0, 0},
    {u"RA", -42, u"Repeat all", 0, 0, 0},
    {u"ED", -43, u"Edit", 0, 0, ACT},
    {u"TC", -44, u"Trace", 0, 0, ACT},
    {u"NB", -45, u"Non Destructive Backspace", 0, 0, 0},
    {u"NS", -46, u"Non Destructive Space", 0, 0, 0},
    {u"ST", -47, u"Start of Line", 0, 0, 0},
    {u"EN", -48, u"End of line", 0, 0, 0},
    {u"IF", -49, u"Insert off", 0, 0, 0},
    {u"HK", -50, u"Hot Key", 0, 0, 0},
    {u"FX", -51, u"Fix the current function", 0, 0, ACT},
    {u"LN", -52, u"Toggle Line numbers", 0, 0, ACT},
    {u"MC", -53, u"Mode Change", 0, 0, 0},
    {u"MR", -54, u"Move / Resize", 0, 0, 0},
    {u"JP", -55, u"JumP between current window and session window", 0, 0, ACT},
    {u"D1", -56, u"", 0, 0, 0},
    {u"D2", -57, u"", 0, 0, 0},
    {u"D3", -58, u"", 0, 0, 0},
    {u"D4", -59, u"", 0, 0, 0},
    {u"D5", -60, u"", 0, 0, 0},
    {u"U1", -61, u"", 0, 0, 0},
    {u"U2", -62, u"", 0, 0, 0},
    {u"U3", -63, u"", 0, 0, 0},
    {u"U4", -64, u"", 0, 0, 0},
    {u"U5", -65, u"", 0, 0, 0},
    {u"Lc", -66, u"Left cursor with selection", VLEFT, S, NAV},
    {u"Rc", -67, u"Right cursor with selection", VRIGHT, S, NAV},
    {u"LW", -68, u"Left word", VLEFT, C, NAV},
    {u"RW", -69, u"Right word", VRIGHT, C, NAV},
    {u"Lw", -70, u"Left word width selection", VLEFT, C | S, NAV},
    {u"Rw", -71, u"Right word with selection", VRIGHT, C | S, NAV},
    {u"Uc", -72, u"Up cursor with selection", VUP, S, NAV},
    {u"Dc", -73, u"Down cursor with selection", VDOWN, S, NAV},
    {u"Ll", -74, u"Select to start of line", VHOME, S, NAV},
    {u"Rl", -75, u"Select to end of line", VEND, S, NAV},
    {u"Ul", -76, u"Select to top", VHOME, C | S, NAV},
    {u"Dl", -77, u"Select to bottom", VEND, C | S, NAV},
    {u"Us", -78, u"Select up a page", VPRIOR, S, NAV},
    {u"Ds", -79, u"Select down a page", VNEXT, S, NAV},
    {u"DD", -80, u"Drag and drop selection", 0, 0, 0},
    {u"DH", -81, u"Delete Highlighted selection", 0, 0, 0},
    {u"BH", -82, u"Run to exit (in tracer)", 0, 0, ACT},
    {u"BP", -83, u"Toggle breakpoint", 0, 0, ACT},
    {u"AB", -84, u"Prompt user to abort changes?", 0, 0, 0},
    {u"HT", -85, u"", VTAB, 0, 0},
    {u"TH", -86, u"", 0, 0, 0},
    {u"RM", -87, u"Resume execution (in tracer)", 0, 0, ACT},
    {u"CB", -88, u"Clear all trace/stop/monitor in function", 0, 0, 0},
    {u"PR", -89, u"Show object properties", 0, 0, 0},
    {u"", -90, u"", 0, 0, 0},
    {u"", -91, u"", 0, 0, 0},
    {u"TL", -92, u"Toggle localisation", 0, 0, ACT},
    {u"UA", -93, u"Undo all changes", 0, 0, ACT},
    {u"AO", -94, u"Comment out selected lines", 0, 0, ACT},
    {u"DO", -95, u"Uncomment selected lines", 0, 0, ACT},
    {u"GL", -96, u"Go to Line", 0, 0, ACT},
    {u"CH", -97, u"Change editor Hint", 0, 0, 0},
    {u"PU", -99, u"Paste unicode", 0, 0, 0},
    {u"PA", -100, u"Paste ansi", 0, 0, 0},
    {u"SA", -112, u"Select all", 0, 0, ACT},
    {u"RZ", -110, u"Snap window size", 0, 0, ACT},
    {u"AC", -111, u"Align Comments", 0, 0, ACT},
    {u"MA", -109, u"Resume all threads (in tracer)", 0, 0, ACT},
    {u"OF", -113, u"Open file in editor", 0, 0, ACT},
    {u"FS", -114, u"Save file in editor", 0, 0, ACT},
    {u"FA", -115, u"Save file \"As\" in editor", 0, 0, ACT},
    {u"TT", -116, u"Toggle the tree view in the editor", 0, 0, ACT},
    {u"FT", -117, u"Switch focus between the tree view and the editor", 0, 0, ACT},
    {u"PL", -118, u"Go back to Previous Location", 0, 0, ACT},
};

// The rows after the function keys.
constexpr Named tail[] = {
    {u"", -512, u"", 0, 0, 0},
    {u"", -1024, u"", 0, 0, 0},
    {u"", -2048, u"", 0, 0, 0},
    {u"", -2049, u"", 0, 0, 0},
    {u"", -87021, u"Attempt to read from closed file desciptor", 0, 0, 0},
    {u"", -87022, u"Return next key with no processing", 0, 0, 0},
    {u"", -87023, u"Flag for no key", 0, 0, 0},
    {u"", -87024, u"Flag for illegal", 0, 0, 0},
    {u"", -87025, u"Indicates no char for gui keydown", 0, 0, 0},
    {u"", -87026, u"Don't translate the next character", 0, 0, 0},
    {u"", -87027, u"Following character is sent to specific window", 0, 0, 0},
    {u"TO", -101, u"Toggle outline", 0, 0, ACT},
    {u"MO", -102, u"Goto matching outline", 0, 0, ACT},
    {u"S1", -103, u"Fix script and exit editor", 0, 0, ACT},
    {u"S2", -104, u"Fix script but remain in editor", 0, 0, ACT},
    {u"OS", -105, u"(IME only) Begin overstrike sequence", 0, 0, 0},
    {u"IG", -106, u"(IME only) Ignore next combination", 0, 0, 0},
    {u"SR", -107, u"Screen redraw", 0, 0, 0},
    {u"IS", -108, u"Initialize session", 0, 0, 0},
};

constexpr int NHEAD = sizeof head / sizeof *head, NTAIL = sizeof tail / sizeof *tail;
// F0, F1-F48 and F61-F96.
constexpr int NFKEYS = 1 + 48 + 36;
static_assert(1 + NHEAD + NFKEYS + NTAIL == KBSC_ROWS);

KbShortcut rows[KBSC_ROWS];
char16_t fnames[NFKEYS][4];
bool built;

KbShortcut fromnamed(const Named& n) {
    return KbShortcut{n.code, n.number, n.desc, n.key, n.key ? n.mods : 0, n.flags, 0, 0, 0};
}

// Function key n: F1-F12 plain, then Shift, Ctrl, Ctrl+Shift; F61 on with Alt added.
KbShortcut fkey(int n, char16_t* name) {
    int i = 0;
    name[i++] = u'F';
    if (n >= 10) name[i++] = char16_t(u'0' + n / 10);
    name[i++] = char16_t(u'0' + n % 10);
    name[i] = 0;
    KbShortcut r{u"", -256 - n, name, 0, 0, 0, 0, 0, 0};
    if (n == 0) return r;
    static constexpr int32_t mods[8] = {0, S, C, C | S, 0, S | A, C | A, C | S | A};
    r.defkey = VF1 + (n - 1) % 12;
    r.defstate = mods[(n - 1) / 12];
    r.flags = n > 12 ? ACT | KBSC_UNLISTED : 0;
    return r;
}

void build() {
    if (built) return;
    int at = 0;
    rows[at++] = KbShortcut{u"", 32767, u"", 0, 0, 0, 0, 0, 0};
    for (const Named& n : head) rows[at++] = fromnamed(n);
    for (int f = 0, k = 0; f <= 96; f++)
        if (f <= 48 || f >= 61) {
            rows[at++] = fkey(f, fnames[k]);
            k++;
        }
    for (const Named& n : tail) rows[at++] = fromnamed(n);
    built = true;
    kbsc_settables(rows, KBSC_ROWS, nullptr, 0);
}

// The user character entries and their count.
KbShortcut* chars;
int nchars;

bool same(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) a++, b++;
    return *a == *b;
}

}  // namespace

KbShortcut* kbsc_table() {
    build();
    return rows;
}

KbShortcut* kbsc_rowbycode(const char16_t* code) {
    build();
    if (!code || !*code) return nullptr;
    for (KbShortcut& r : rows)
        if (same(r.name, code)) return &r;
    return nullptr;
}

void kbsc_assign(int32_t command, int32_t vk, int32_t mods) {
    build();
    for (KbShortcut& r : rows)
        if ((r.flags & KBSC_ACTS) && r.code == command) {
            r.curkey = vk & 0xff;
            r.curstate = mods & 0xff;
        }
    kbsc_settables(rows, KBSC_ROWS, chars, nchars);
}

uint32_t kbsc_keyvalue(int32_t command, int which) {
    // the rows the lookups have been given
    const KbShortcut* r = kbsc_coderow(command);
    if (!r) return 0;
    int32_t vk = 0, mods = 0;
    if ((which & 1) && r->curkey) vk = r->curkey, mods = r->curstate;
    else if ((which & 2) && !r->curkey) vk = r->defkey, mods = r->defstate;
    if (vk <= 0 || vk > 255) return 0;
    // the modifiers 1 2 4 are the value's 0x100 0x200 0x400
    return uint32_t(vk) | (uint32_t(mods & 7) << 8);
}

namespace {

void unnamedkeys(uint32_t value, char16_t* out) { hotkeyname(value, out, HotKeyNames{nullptr, nullptr}); }

}  // namespace

void (*kbsc_keyname)(uint32_t value, char16_t* out) = unnamedkeys;

const char16_t* kbsc_keytext(int32_t command, int which) {
    static char16_t text[HOTKEYNAMEMAX];
    kbsc_keyname(kbsc_keyvalue(command, which), text);
    return text;
}

namespace {

size_t length(const char16_t* s) {
    size_t n = 0;
    while (s[n]) n++;
    return n;
}

// Copies s into out at column at: the column after it.
size_t put(char16_t* out, size_t at, const char16_t* s) {
    for (size_t i = 0; s[i]; i++) out[at++] = s[i];
    return at;
}

bool listed(const KbShortcut& r) { return (r.flags & 3) == 1; }

}  // namespace

size_t kbsc_listtext(char16_t* buf, void (*keytext)(uint32_t value, char16_t* out)) {
    build();
    char16_t key[64];
    size_t lc = 0, ld = 0, lk = 0;
    for (const KbShortcut& r : rows) {
        if (!listed(r)) continue;
        keytext(kbsc_keyvalue(r.code, 3), key);
        lc = std::max(lc, length(r.name));
        ld = std::max(ld, length(r.desc));
        lk = std::max(lk, length(key));
    }
    const size_t width = lc + ld + lk + 6, size = width * KBSC_ROWS;
    if (!buf) return size;
    for (size_t i = 0; i < size; i++) buf[i] = u' ';
    size_t line = 0;
    for (const KbShortcut& r : rows) {
        if (!listed(r)) continue;
        char16_t* out = buf + line;
        out[put(out, 0, r.name)] = u':';
        out[put(out, lc + 2, r.desc)] = u':';
        keytext(kbsc_keyvalue(r.code, 3), key);
        put(out, lc + ld + 4, key);
        out[width - 2] = u'\r';
        out[width - 1] = u'\n';
        line += width;
    }
    buf[line] = 0;
    return size;
}

namespace {

uint32_t keyof(const KbShortcut& r) { return kbsc_keycode(r.curkey, r.curstate); }

// Appends s to out (cap units with the 0) from at: the length after it.
size_t append(char16_t* out, size_t at, size_t cap, const char16_t* s) {
    while (*s && at + 1 < cap) out[at++] = *s++;
    out[at] = 0;
    return at;
}

}  // namespace

void kbsc_conflicttext(const char16_t* code, uint32_t key, char16_t* out, size_t cap) {
    build();
    const KbShortcut* self = kbsc_rowbycode(code);
    const KbShortcut* last = nullptr;
    bool others = false;
    key &= 0xffff;
    for (const KbShortcut& r : rows)
        if ((key & 0xff) && &r != self && (r.flags & KBSC_ACTS) && keyof(r) == key) {
            others = last != nullptr;
            last = &r;
        }
    if (!last) {
        append(out, 0, cap, u"<nothing>");
        return;
    }
    char16_t name[64];
    kbsc_keyname(keyof(*last), name);
    size_t n = append(out, 0, cap, last->name);
    n = append(out, n, cap, u":\t");
    n = append(out, n, cap, last->desc);
    n = append(out, n, cap, u"\t(");
    n = append(out, n, cap, name);
    n = append(out, n, cap, u")");
    if (others) append(out, n, cap, u" (and others)");
}

bool kbsc_commitkey(const char16_t* code, uint32_t key, bool (*ask)(void* arg), void* arg) {
    KbShortcut* r = kbsc_rowbycode(code);
    if (!r || keyof(*r) == (key & 0xffff)) return true;
    if (ask && !ask(arg)) return false;
    kbsc_assign(r->code, int32_t(key & 0xff), int32_t((key >> 8) & 0xff));
    return true;
}

void kbsc_savekeys(void (*write)(const char16_t* code, uint32_t key), void (*remove)(const char16_t* code)) {
    build();
    // the function keys' acting rows have no code to be stored under
    for (const KbShortcut& r : rows) {
        if (!(r.flags & KBSC_ACTS) || !*r.name) continue;
        if (uint32_t key = keyof(r); key & 0xff) write(r.name, key);
        else remove(r.name);
    }
}

void kbsc_keypath(const char16_t* code, char16_t* path) {
    size_t n = append(path, 0, KBSC_KEYPATHCAP, u"KeyboardShortcuts\\keys\\");
    append(path, n, KBSC_KEYPATHCAP, code);
}

char32_t kbsc_charname(const char16_t* name) {
    if (!name || !*name) return 0;
    bool hex = name[0] == u'0' && (name[1] == u'x' || name[1] == u'X');
    const char16_t* p = hex ? name + 2 : name;
    if (!*p) return 0;
    uint32_t v = 0;
    for (; *p; p++) {
        int d = *p >= u'0' && *p <= u'9'                ? *p - u'0'
                : hex && *p >= u'a' && *p <= u'f'       ? *p - u'a' + 10
                : hex && *p >= u'A' && *p <= u'F'       ? *p - u'A' + 10
                                                        : -1;
        if (d < 0) return 0;
        v = v * (hex ? 16 : 10) + uint32_t(d);
        if (v > 0x10FFFF) return 0;
    }
    return char32_t(v);
}

void kbsc_load(const KbscSettings& s) {
    build();
    for (KbShortcut& r : rows) {
        if (!(r.flags & KBSC_ACTS) || !*r.name) continue;
        uint32_t key = kbsc_keycode(r.curkey, r.curstate);
        if (s.readkey && s.readkey(r.name, &key)) kbsc_assign(r.code, int32_t(key & 0xff), int32_t((key >> 8) & 0xff));
    }
    // the character entries, counted first so that one array holds them
    std::free(chars);
    chars = nullptr;
    nchars = 0;
    char16_t name[32];
    uint32_t data;
    int count = 0;
    while (s.readchar && s.readchar(count, name, 32, &data)) count++;
    if (count) chars = static_cast<KbShortcut*>(std::calloc(size_t(count), sizeof(KbShortcut)));
    for (int i = 0; chars && i < count && s.readchar(i, name, 32, &data); i++) {
        char32_t ch = kbsc_charname(name);
        if (!ch) continue;
        chars[nchars++] = KbShortcut{u"", int32_t(ch), u"", 0, 0, KBSC_ACTS | KBSC_USERCHAR,
                                     int32_t(data & 0xff), int32_t((data >> 8) & 0xff), 0};
    }
    kbsc_settables(rows, KBSC_ROWS, chars, nchars);
}

int kbsc_charcount() { return nchars; }
const KbShortcut* kbsc_chars() { return chars; }

bool kbsc_translate_keys(const KbscWindow& win, void* target, int32_t vk, int32_t mods) {
    build();
    // the row bound now, else the default (with the clipboard keys), else a character key
    const KbShortcut* r = kbsc_boundrow(vk, mods);
    if (!r && kbd_noapllayout) r = kbsc_userrow(vk, mods);
    if (!r || !(r->flags & KBSC_ACTS)) return false;
    bool character = r->flags & KBSC_USERCHAR;
    bool own = win.winbinding && win.winbinding(vk, mods);
    // the target and its parents hear of the command before it is queued
    if (!own && win.offer) win.offer(target, r->code);
    if (!win.isdevwindow || !win.isdevwindow(target)) {
        if (!character) return false;
        if (win.sendchar) win.sendchar(target, char32_t(r->code));
        return true;
    }
    if (own) return false;
    if (typeaheadcount() <= KBQUEUECAP) {
        if (character) {
            pushkey(KEY_CHARNEXT);
            pushkey(KEY_CHARNEXT);
        }
        int32_t n = r->code;
        if (n != 8 && n != 9 && n != 10 && n != 13 && n != 27) {
            pushkey(KEY_CHARNEXT);
            pushkey(n);
        }
    }
    return true;
}
