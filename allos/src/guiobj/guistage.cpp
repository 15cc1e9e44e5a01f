// The staging of property lists: the reset to class defaults, the value
// readers, the enumeration words and the converter.
#include "guiobj/guistage.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <type_traits>
#include <utility>
#include <cstring>

#include "controls/buttonedit.h"
#include "controls/calendar.h"
#include "controls/toolbar.h"
#include "controls/htmlrender.h"
#include "controls/items.h"
#include "controls/filebox.h"
#include "controls/textprop.h"
#include "controls/richedit.h"
#include "controls/textpropop.h"
#include "graphics/clipboard.h"
#include "graphics/grafx.h"
#include "graphics/imagearrays.h"
#include "graphics/picture.h"
#include "grid/gridmodel.h"
#include "grid/gridprops.h"
#include "guiobj/colorlist.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guidock.h"
#include "guiobj/guievents.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "guiobj/guitcp.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "ole/olecli.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

PropStage propstage;
uint8_t propseen[NGUIPROPS];

UW ropen(Reader* r, W* v, int32_t want) {
    if (pkind(v) != PK_SIMPLE) APLERR(ERR_DOMAIN);
    r->slot[0] = A(v);
    r->slot[1] = r->slot[2] = 0;
    UW n = pocketcount(v);
    if (n == 0) return 0;
    acc_openas(&r->c, r->slot, want);
    return n;
}

namespace {

W* stageslot;   // the caller's protected local holding stagevals

constexpr int32_t MSG_ENUM = 92;       // "%ls%ls": an enumeration's prefix and the value
constexpr int32_t MSG_FILENAME = 53;   // "File name is too long"
constexpr UW FILENAMEMAX = 260;

bool ischar(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
// The classes that keep a minimum, maximum, value and step as four numbers.
bool spinclass(int cls) { return cls == GC_SPINNER || cls == GC_UPDOWN; }
bool issimple(W* v) { return pkind(v) == PK_SIMPLE; }
W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// The value's text (characters of a simple character array, at most 255) for a message.
void valuetext(W* v, char16_t* buf) {
    char32_t wide[GUI_NAMEMAX + 1];
    UW n = ischar(v) ? arrtostr32(v, wide, GUI_NAMEMAX) : 0;
    for (UW i = 0; i < n; i++) buf[i] = wide[i] > 0xFFFF ? u'?' : char16_t(wide[i]);
    buf[n] = 0;
}

[[noreturn]] void enum_error(const char16_t* prefix, W* v) {
    char16_t text[GUI_NAMEMAX + 1];
    valuetext(v, text);
    aplerror(ERR_DOMAIN, MSG_ENUM, 0, __FILE_NAME__, __LINE__, prefix, text);
}


// The code of the first word of a list the value spells; -1 when none.
int wordcode(const WordList& list, W* v) {
    for (int i = 0; i < list.count; i++)
        if (list.words[i] && wordis(v, list.words[i])) return i;
    return -1;
}

// The flag word's field of width bits at shift takes v.
void setfield(int shift, int width, uint32_t v) {
    uint32_t m = ((1u << width) - 1) << shift;
    propstage.flags = (propstage.flags & ~m) | ((v << shift) & m);
}


// A window object keeps whether its last Caption, Text or Items was no
// matrix: its Text is read back in the same form.
void notmatrix(bool flag) {
    if (propstage.kind != SK_WINDOW) return;
    propstage.flags2 = flag ? propstage.flags2 | WF2_NOTMATRIX : propstage.flags2 & ~WF2_NOTMATRIX;
}

// A file name: text of rank at most 1 and at most 260 characters.
void filename(W* v) {
    if (!ischar(v) && pocketcount(v)) APLERR(ERR_DOMAIN);
    if (prank(v) > 1) APLERR(ERR_RANK);
    if (pocketcount(v) > FILENAMEMAX) aplerror(ERR_DOMAIN, MSG_FILENAME, 0, __FILE_NAME__, __LINE__);
}

// An object-valued property: a namespace or reference, or a name, or with
// numbers allowed a number (a cursor number).
void objectref(W* v, bool numbers) {
    if (pkind(v) == PK_FRAME && isnsref(A(v))) return;
    if (!isarray(v)) APLERR(ERR_DOMAIN);
    if (ischar(v) || (pocketcount(v) == 0 && issimple(v))) {
        if (prank(v) > 1) APLERR(ERR_RANK);
        return;
    }
    if (!numbers) APLERR(ERR_DOMAIN);
}

// A name held in slot (a non-empty character vector) becomes the named
// reference kept in its place.
void nameref(W* slot) {
    if (!ischar(P(*slot)) || !pocketcount(P(*slot))) return;
    W ref = gui_namedref(slot);
    si_drop(slot);
    *slot = ref;
}

}  // namespace

// The image lists of a Menu, a ToolControl, a ButtonEdit or a view: one
// object, or a vector of at most most (a Menu's normal, highlighted and
// disabled; a tool bar's normal, hot, disabled and pressed); each named one
// is kept as a named reference.
void imagelists_stage(W* val, UW most) {
    W* v = P(*val);
    bool one = (pkind(v) == PK_FRAME && isnsref(A(v))) || ischar(v) || pocketcount(v) == 0;
    if (one) {
        objectref(v, false);
        nameref(val);
        return;
    }
    if (pkind(v) != PK_NESTED || prank(v) != 1) APLERR(ERR_DOMAIN);
    if (pocketcount(v) > most) APLERR(ERR_LENGTH);
    for (UW i = 0; i < pocketcount(P(*val)); i++) objectref(P(itemsof(P(*val))[i]), false);
    W lists = itemvector(pocketcount(P(*val)), [val](UW i) {
        ProtectedLocal it;
        protpush(&it, si_ref(itemsof(P(*val))[i]));
        nameref(&it.pocket);
        W out = it.pocket;
        it.pocket = 0;
        protdrop(&it);
        return out;
    });
    si_drop(val);
    *val = lists;
}

namespace {

const char* const stylenames[] = {
    "Push", "Toggle", "Check", "Radio", "DefPush", "Multi", "Single", "DropEdit", "Drop", "Simple",
    "BlackFrame", "GrayFrame", "GreyFrame", "WhiteFrame", "BlackBox", "GrayBox", "GreyBox", "WhiteBox", "Vert",
    "Horz", "Msg", "Info", "Warn", "Error", "Query", "Point", "Line", "Rect", "Ellipse", "Circle", "None",
    "CapsLock", "NumLock", "ScrollLock", "InsRep", "KeyMode", "Pause", "CurObj", "DQLen", "TRAP", "SI", "IO",
    "ML", "Standard", "Selection", "Standard", "Wizard", "ThreadCount", "DropDown", "VSeparator", "HSeparator",
    "Large", "Small", "Wizard97", "Standalone", "Embedded", "MMStats", "CommandLink", "Split",
};
const char* const edgenames[] = {"None", "Plinth", "Recess", "Groove", "Ridge", "Shadow", "Default", "Dialog"};
const char* const translatenames[] = {"None", "Translate", "Inherit", "ANSI"};
const char* const coordnames[] = {"Prop", "Pixel", "Inherit", "User", "Cell", "ScaledPixel", "RealPixel"};
const char* const filemodenames[] = {"Write", "Read"};
const char* const justifynames[] = {"None", "Left", "Right", "Center", "Centre"};
const char* const alignnames[] = {"None",    "Top",      "Left",       "Right",       "Bottom", "Center",
                                  "Centre",  "TopLeft",  "TopRight",   "BottomLeft",  "BottomRight", "Both"};
// Attach words: the code of each as a byte is its list position's below.
const char* const attachnames[] = {"None", "Top", "Bottom", "Left", "Right"};
constexpr uint8_t attachcodes[] = {0, 255, 1, 255, 1};

// The Style codes a class accepts, in the order they are tried, and its default.
struct StyleRow {
    int cls;
    const uint8_t* codes;
    int ncodes;
    uint8_t dflt;
};
constexpr uint8_t sbutton[] = {0, 1, 2, 3, 4, 57, 58}, stoolbutton[] = {0, 1, 2, 3, 4, 48, 49},
                  sstatic[] = {10, 11, 12, 13, 14, 15, 16, 17}, smulti[] = {5, 6}, smenuitem[] = {2, 3},
                  svert[] = {18, 19}, scombo[] = {7, 8, 9}, smsgbox[] = {20, 21, 22, 23, 24}, sicon[] = {51, 52},
                  slocator[] = {25, 26, 27, 28, 29},
                  sstatus[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 47, 56}, strack[] = {43, 44},
                  ssheet[] = {45, 46, 53}, smm[] = {54, 55};
#define SR(cls, codes, d) {cls, codes, int(sizeof codes), d}
constexpr StyleRow stylerows[] = {
    SR(2, sbutton, 0),    SR(68, stoolbutton, 0), SR(3, sstatic, 10), SR(4, smulti, 6),   SR(10, smulti, 6),
    SR(17, smulti, 6),    SR(47, smulti, 5),      SR(48, smulti, 6),  SR(51, smulti, 5),  SR(77, smulti, 6),
    SR(8, smenuitem, 2),  SR(9, svert, 19),       SR(49, svert, 19),  SR(65, svert, 18),  SR(13, scombo, 8),
    SR(79, scombo, 8),    SR(15, smsgbox, 0),     SR(26, sicon, 51),  SR(30, slocator, 0), SR(38, sstatus, 30),
    SR(46, strack, 43),   SR(55, ssheet, 45),     SR(53, smm, 55),
};
#undef SR

const StyleRow* stylerow(int cls) {
    for (const StyleRow& r : stylerows)
        if (r.cls == cls) return &r;
    return nullptr;
}

// The window-style switches: {class, property, value (a word, or null for
// the booleans), bits, mask, the pair of the style words they go to (0 the
// window style, 2 the extended style, 4 the control's own)}, in the order
// they are tested when a value is read.  Every option of the BrowseBox is in
// the record's style word, a CoolBand's in its band style; the others are
// kept with their objects' explicit styles, a ToolButton's Style as the low
// bits of the control's word, which are its button style.
struct StyleOption {
    int cls, prop;
    const char* word;   // null: a boolean whose value is bool1
    int bool1;
    uint32_t bits, mask;
    int pair = STYLE_WINDOW;   // the word of the style pairs it sets
};
// A TabControl's switches, by its window styles (and its extended style).
enum : int {
    TP_JUSTIFY = 350, TP_TABJUSTIFY = 351, TP_ALIGN = 352, TP_MULTISELECT = 353,
    TP_TABFOCUS = 354, TP_HOTTRACK = 355, TP_SCROLLOPPOSITE = 356, TP_FLATSEPARATORS = 357,
};
constexpr StyleOption styleoptions[] = {
    {GC_BROWSEBOX, GP_BROWSEFOR, "File", 0, 0x4000, 0x7000},
    {GC_BROWSEBOX, GP_BROWSEFOR, "Printer", 0, 0x2000, 0x7000},
    {GC_BROWSEBOX, GP_BROWSEFOR, "Computer", 0, 0x1000, 0x7000},
    {GC_BROWSEBOX, GP_BROWSEFOR, "Directory", 0, 0, 0x7000},
    {GC_BROWSEBOX, GP_HASEDIT, nullptr, 1, 0x10, 0x10},
    {GC_BROWSEBOX, GP_HASEDIT, nullptr, 0, 0, 0x10},
    {GC_TABCONTROL, GP_BARSTYLE, "Tabs", 0, 0, 0x108},
    {GC_TABCONTROL, GP_BARSTYLE, "FlatButtons", 0, 0x108, 0x108},
    {GC_TABCONTROL, GP_BARSTYLE, "Buttons", 0, 0x100, 0x108},
    {GC_TABCONTROL, GP_BARSTYLE, "FlatTabs", 0, 0x8, 0x108},
    {GC_TABCONTROL, GP_MULTILINE, nullptr, 1, 0x200, 0x200},
    {GC_TABCONTROL, GP_MULTILINE, nullptr, 0, 0, 0x200},
    {GC_TABCONTROL, TP_JUSTIFY, "None", 0, 0x800, 0x800},
    {GC_TABCONTROL, TP_JUSTIFY, "Right", 0, 0, 0x800},
    {GC_TABCONTROL, TP_TABJUSTIFY, "Centre", 0, 0, 0x30},
    {GC_TABCONTROL, TP_TABJUSTIFY, "Center", 0, 0, 0x30},
    {GC_TABCONTROL, TP_TABJUSTIFY, "IconEdge", 0, 0x10, 0x30},
    {GC_TABCONTROL, TP_TABJUSTIFY, "Edge", 0, 0x20, 0x30},
    {GC_TABCONTROL, TP_ALIGN, "Top", 0, 0, 0x82},
    {GC_TABCONTROL, TP_ALIGN, "Right", 0, 0x82, 0x82},
    {GC_TABCONTROL, TP_ALIGN, "Bottom", 0, 0x2, 0x82},
    {GC_TABCONTROL, TP_ALIGN, "Left", 0, 0x80, 0x82},
    {GC_TABCONTROL, TP_MULTISELECT, nullptr, 1, 0x4, 0x4},
    {GC_TABCONTROL, TP_MULTISELECT, nullptr, 0, 0, 0x4},
    {GC_TABCONTROL, TP_TABFOCUS, "Normal", 0, 0, 0x9000},
    {GC_TABCONTROL, TP_TABFOCUS, "Never", 0, 0x8000, 0x9000},
    {GC_TABCONTROL, TP_TABFOCUS, "ButtonDown", 0, 0x1000, 0x9000},
    {GC_TABCONTROL, TP_HOTTRACK, nullptr, 1, 0x40, 0x40},
    {GC_TABCONTROL, TP_HOTTRACK, nullptr, 0, 0, 0x40},
    {GC_TABCONTROL, TP_SCROLLOPPOSITE, nullptr, 1, 0x1, 0x1},
    {GC_TABCONTROL, TP_SCROLLOPPOSITE, nullptr, 0, 0, 0x1},
    {GC_TABCONTROL, TP_FLATSEPARATORS, nullptr, 1, 0x1, 0x1, STYLE_CONTROL},
    {GC_TABCONTROL, TP_FLATSEPARATORS, nullptr, 0, 0, 0x1, STYLE_CONTROL},
    // the Animate control's ACS_AUTOPLAY, ACS_TRANSPARENT and ACS_CENTER
    {GC_ANIMATION, GP_AUTOPLAY, nullptr, 1, 4, 4},
    {GC_ANIMATION, GP_AUTOPLAY, nullptr, 0, 0, 4},
    {GC_ANIMATION, GP_ANIMTRANSPARENT, nullptr, 1, 2, 2},
    {GC_ANIMATION, GP_ANIMTRANSPARENT, nullptr, 0, 0, 2},
    {GC_ANIMATION, GP_ANIMALIGN, "Center", 0, 1, 1},
    {GC_ANIMATION, GP_ANIMALIGN, "Centre", 0, 1, 1},
    {GC_ANIMATION, GP_ANIMALIGN, "None", 0, 0, 1},
    // a CoolBand's are its band's style, kept in its record
    {GC_COOLBAND, GP_NEWLINE, nullptr, 1, 0x1, 0x1},
    {GC_COOLBAND, GP_NEWLINE, nullptr, 0, 0, 0x1},
    {GC_COOLBAND, GP_CHILDEDGE, nullptr, 1, 0x4, 0x4},
    {GC_COOLBAND, GP_CHILDEDGE, nullptr, 0, 0, 0x4},
    {GC_COOLBAND, GP_GRIPPERMODE, "Never", 0, 0x100, 0x180},
    {GC_COOLBAND, GP_GRIPPERMODE, "Always", 0, 0x80, 0x180},
    {GC_COOLBAND, GP_GRIPPERMODE, "Auto", 0, 0, 0x180},
    // a CoolBar's are window style bits, given to its window as style pairs
    {GC_COOLBAR, GP_BANDBORDERS, nullptr, 1, 0x400, 0x400},
    {GC_COOLBAR, GP_BANDBORDERS, nullptr, 0, 0, 0x400},
    {GC_COOLBAR, GP_DBLCLICKTOGGLE, nullptr, 1, 0x8000, 0x8000},
    {GC_COOLBAR, GP_DBLCLICKTOGGLE, nullptr, 0, 0, 0x8000},
    {GC_COOLBAR, GP_FIXEDORDER, nullptr, 1, 0x800, 0x800},
    {GC_COOLBAR, GP_FIXEDORDER, nullptr, 0, 0, 0x800},
    {GC_COOLBAR, GP_VARIABLEHEIGHT, nullptr, 1, 0x200, 0x200},
    {GC_COOLBAR, GP_VARIABLEHEIGHT, nullptr, 0, 0, 0x200},
    {GC_TOOLCONTROL, GP_BARSTYLE, "FlatList", 0, 0x1800, 0x1800},
    {GC_TOOLCONTROL, GP_BARSTYLE, "FlatButtons", 0, 0x800, 0x1800},
    {GC_TOOLCONTROL, GP_BARSTYLE, "List", 0, 0x1000, 0x1800},
    {GC_TOOLCONTROL, GP_BARSTYLE, "Buttons", 0, 0, 0x1800},
    {GC_TOOLCONTROL, GP_MULTILINE, nullptr, 1, 0x200, 0x200},
    {GC_TOOLCONTROL, GP_MULTILINE, nullptr, 0, 0, 0x200},
    {GC_TOOLCONTROL, GP_DIVIDER, nullptr, 0, 0x40, 0x40},
    {GC_TOOLCONTROL, GP_DIVIDER, nullptr, 1, 0, 0x40},
    {GC_TOOLCONTROL, GP_TRANSPARENT, nullptr, 1, 0x8000, 0x8000},
    {GC_TOOLCONTROL, GP_TRANSPARENT, nullptr, 0, 0, 0x8000},
    // a Calendar's month-calendar styles; a DateTimePicker's up-down and check box
    {GC_CALENDAR, GP_HASTODAY, nullptr, 0, 0x10, 0x10},
    {GC_CALENDAR, GP_HASTODAY, nullptr, 1, 0, 0x10},
    {GC_CALENDAR, GP_CIRCLETODAY, nullptr, 0, 0x8, 0x8},
    {GC_CALENDAR, GP_CIRCLETODAY, nullptr, 1, 0, 0x8},
    {GC_CALENDAR, GP_WEEKNUMBERS, nullptr, 1, 0x4, 0x4},
    {GC_CALENDAR, GP_WEEKNUMBERS, nullptr, 0, 0, 0x4},
    {GC_DATETIMEPICKER, GP_BARSTYLE, "UpDown", 0, 0x1, 0x1},
    {GC_DATETIMEPICKER, GP_BARSTYLE, "Combo", 0, 0, 0x1},
    {GC_DATETIMEPICKER, GP_HASCHECKBOX, nullptr, 1, 0x2, 0x2},
    {GC_DATETIMEPICKER, GP_HASCHECKBOX, nullptr, 0, 0, 0x2},
    // a ButtonEdit's are its tool-bar button's, the control's own word
    {GC_BUTTONEDIT, GP_BARSTYLE, "FlatList", 0, 0x1800, 0x1800, STYLE_CONTROL},
    {GC_BUTTONEDIT, GP_BARSTYLE, "FlatButtons", 0, 0x800, 0x1800, STYLE_CONTROL},
    {GC_BUTTONEDIT, GP_BARSTYLE, "List", 0, 0x1000, 0x1800, STYLE_CONTROL},
    {GC_BUTTONEDIT, GP_BARSTYLE, "Buttons", 0, 0, 0x1800, STYLE_CONTROL},
    {GC_BUTTONEDIT, GP_TRANSPARENT, nullptr, 1, 0x8000, 0x8000, STYLE_CONTROL},
    {GC_BUTTONEDIT, GP_TRANSPARENT, nullptr, 0, 0, 0x8000, STYLE_CONTROL},
    {GC_TOOLCONTROL, GP_SHOWDROPDOWN, nullptr, 1, 1, 1, STYLE_CONTROL},
    {GC_TOOLCONTROL, GP_SHOWDROPDOWN, nullptr, 0, 0, 1, STYLE_CONTROL},
    // a ColorButton's are its control's flags: no arrow, no "Other" button
    {GC_COLORBUTTON, GP_SHOWDROPDOWN, nullptr, 1, 0, 0x1, STYLE_CONTROL},
    {GC_COLORBUTTON, GP_SHOWDROPDOWN, nullptr, 0, 0x1, 0x1, STYLE_CONTROL},
    {GC_COLORBUTTON, GP_OTHERBUTTON, nullptr, 1, 0, 0x2, STYLE_CONTROL},
    {GC_COLORBUTTON, GP_OTHERBUTTON, nullptr, 0, 0x2, 0x2, STYLE_CONTROL},
    {GC_TOOLBUTTON, GP_BARSTYLE, "Check", 0, TOOL_CHECK, 0xF, STYLE_CONTROL},
    {GC_TOOLBUTTON, GP_BARSTYLE, "Radio", 0, TOOL_CHECKGROUP, 0xF, STYLE_CONTROL},
    {GC_TOOLBUTTON, GP_BARSTYLE, "DropDown", 0, TOOL_DROPDOWN, 0xF, STYLE_CONTROL},
    {GC_TOOLBUTTON, GP_BARSTYLE, "Separator", 0, TOOL_SEP, 0xF, STYLE_CONTROL},
    {GC_TOOLBUTTON, GP_BARSTYLE, "Push", 0, 0, 0xF, STYLE_CONTROL},
};

// Mark the option of a switch given as value in the pending style words.
void style_setoption(int cls, int prop, W* v) {
    bool word = ischar(v);
    int b = word ? 0 : val_short(v);
    for (const StyleOption& o : styleoptions) {
        if (o.cls != cls || o.prop != prop) continue;
        if (word ? o.word && wordis(v, o.word) : !o.word && o.bool1 == b) {
            uint32_t* w = propstage.stylebits + o.pair;
            w[0] = (w[0] & ~o.mask) | (o.bits & o.mask);
            w[1] |= o.mask;
            return;
        }
    }
    // a switch of a class that makes a window: its creation refuses it anyway
    for (const StyleOption& o : styleoptions)
        if (o.cls == cls) APLERR(ERR_DOMAIN);
}

// The EdgeStyle a class has when none is given.
int edgestyle_default(int cls, int32_t parent) {
    uint8_t* pr = guirec_try(parent);
    bool ingrid = pr && pr[RB_CLASS] == GC_GRID && pr[RB_KIND] == SK_WINDOW;
    switch (cls) {
    case 1: case 32: case 35: case 37: case 40: case 41: case 42: case 43: case 55: case 56: case 66: case 67:
    case 70: case 75: case 76:
        return 6;
    case 2: return ingrid ? 0 : 6;
    case 4: case 13: case 47: case 57: case 78: case 79: case 89: return ingrid ? 0 : 2;
    case 10: case 14: case 38: case 48: return 2;
    case 11: return 3;
    case 15: case 17: case 24: case 36: return 1;
    default: return 0;
    }
}

}  // namespace

int enumread(const WordList& list, W* v, const char16_t* prefix, bool empty0) {
    if (empty0 && (!v || pocketcount(v) == 0)) return 0;
    int c = v ? wordcode(list, v) : -1;
    if (c < 0) enum_error(prefix, v);
    return c;
}

bool wordis(W* v, const char* word) {
    if (!ischar(v) || prank(v) > 1) return false;
    char32_t text[GUI_NAMEMAX + 2];
    UW n = arrtostr32(v, text, GUI_NAMEMAX + 1);
    if (n != std::strlen(word)) return false;
    for (UW i = 0; i < n; i++) {
        char32_t a = text[i], b = char32_t(uint8_t(word[i]));
        if (a >= U'A' && a <= U'Z') a += 32;
        if (b >= U'A' && b <= U'Z') b += 32;
        if (a != b) return false;
    }
    return true;
}

const WordList stylewords{stylenames, int(std::size(stylenames))};
const WordList edgewords{edgenames, 8};
const WordList translatewords{translatenames, 4};
const WordList coordwords{coordnames, 7};
const WordList filemodewords{filemodenames, 2};
const char* const datefieldnames[] = {"", "Date", "LongDate", "DateCentury", "Time", "Custom"};
const WordList datefieldwords{datefieldnames, int(std::size(datefieldnames))};
const char* const fieldtypenames[] = {"", "Numeric", "LongNumeric", "Date", "LongDate", "Currency", "Password", "Time", "Char"};
const WordList fieldtypewords{fieldtypenames, int(std::size(fieldtypenames))};
const WordList justifywords{justifynames, 5};
const WordList attachwords{attachnames, 5};
const WordList alignwords{alignnames, int(std::size(alignnames))};

W wordvalue(const WordList& list, int code) {
    const char* w = code >= 0 && code < list.count ? list.words[code] : nullptr;
    return A(w ? mkstr8(w, std::strlen(w)) : mkstr8("", 0));
}

namespace {

// The outer staging back in place; the Event list the inner staging left goes.
void stage_putback(void* data) {
    auto* s = static_cast<StageSaved*>(data);
    propstage = s->stage;
    std::memcpy(propseen, s->seen, sizeof propseen);
    stageslot = s->slot;
    evstage_clear();
    if (W* t = guitable()) itemsof(t)[GT_EVSTAGE] = std::exchange(s->events.pocket, 0);
}

}  // namespace

static_assert(std::is_trivially_copyable_v<PropStage>);

void stage_open(StageSaved* s) {
    s->stage = propstage;
    std::memcpy(s->seen, propseen, sizeof propseen);
    s->slot = stageslot;
    W* t = guitable();
    protpush(&s->events, t ? std::exchange(itemsof(t)[GT_EVSTAGE], 0) : 0);
    protpush(&s->vals, A(getarray(ET_NESTED, 1, NSTAGEVALS)));
    std::memset(propseen, 0, sizeof propseen);
    stageslot = &s->vals.pocket;
    // an error's cut-back releases the two locals after the staging is back
    errclean_push(&s->undo, stage_putback, s);
}

void stage_close(StageSaved* s) {
    errclean_pop(&s->undo);
    protdrop(&s->vals);
    stage_putback(s);
    protdrop(&s->events);
}

W* stage_slot() { return stageslot; }

W stage_item(int item) { return stageslot && isref(*stageslot) ? itemsof(P(*stageslot))[item] : 0; }

W stage_take(int item) {
    if (!stageslot || !isref(*stageslot)) return 0;
    W& w = itemsof(P(*stageslot))[item];
    W v = w;
    w = 0;
    return v;
}

void stage_put(int item, W* val) {
    W* v = P(*stageslot);
    W& w = itemsof(v)[item];
    if (isref(w)) _relpref(&w);
    w = *val;
    *val = 0;
}

// ---- the reset --------------------------------------------------------------------------------------

void propstage_reset(int cls, int kind) {
    int c = kind == GC_OCXCONTROL ? GC_OCXCONTROL : cls;
    int32_t parent = propstage.parent;
    propstage = PropStage{};
    propstage.cls = cls;
    propstage.kind = kind;
    propstage.parent = parent;
    propstage.tabsize[0] = propstage.tabsize[1] = -1;
    if (W* t = guitable()) {
        W& e = static_cast<W*>(pdata(t))[GT_EVSTAGE];
        if (isref(e)) _relpref(&e);
        e = 0;
    }
    uint32_t f = 0x29E03854u;
    if (c == GC_FORM || c == GC_LOCATOR || c == GC_SUBFORM || c == GC_HTMLRENDERER) f |= 3;
    // Wrap (a Spinner stops at its limits unless asked)
    if (c != GC_BUTTON && c != GC_SPINNER) f |= 0x400;
    if (c != GC_LIST && propvalid(83, cls)) f |= 0x40000;
    if (c == GC_GRID) f = grid_stageflags(f);
    propstage.flags = f;
    // a Picture named without a style is centred
    // a tool bar's buttons show their captions unless told not to
    propstage.flags2 = (c == 55 ? 2 : c == 47 ? 8 : 0) | (c == GC_TOOLCONTROL ? gui_flags2bit(GP_SHOWCAPTIONS) : 0) |
                       (uint32_t(PS_CENTRE) << PICTURE_STYLESHIFT);
    propstage.tabindex = INT32_MAX;
    propstage.imageindex = -1;
    for (int i = 0; i < 2; i++) propstage.posn[i] = propstage.size[i] = POSN_NONE;
    propstage.style = uint8_t(gui_defaultstyle(c));
    propstage.justify = c == GC_BUTTON ? 0 : 1;
    propstage.rows = -1;
    propstage.datefield = 0;
    propstage.dtpcalstyles = CALSTYLES_LEFT;
    propstage.seldate[0] = propstage.seldate[1] = IDN_NONE;
    for (int32_t& x : propstage.calsettings) x = IDN_NONE;
    propstage.spin[0] = 1, propstage.spin[1] = 100, propstage.spin[2] = 1, propstage.spin[3] = 1;
    // a Spinner counts; the other edit fields hold text
    propstage.fieldtype = c == GC_SPINNER || c == GC_UPDOWN ? 1 : 0;
    propstage.decimals = c == GC_SPINNER || c == GC_UPDOWN ? 0 : -1;
    propstage.hscroll = propstage.vscroll = -99;
    propstage.range = 100;
    propstage.lower = 1;
    propstage.alpha = 256;
    propstage.pair[0] = c == GC_LIST || c == GC_FILEBOX || c == GC_DRAGLIST ? curio() : c == GC_COOLBAND ? CB_NOINDEX : 1;
    propstage.pair[1] = 10;
    if (c == GC_ICON || c == GC_CURSOR) propstage.pair[0] = propstage.pair[1] = 0;
    propstage.thumb = 1;
    propstage.step[0] = 1;
    propstage.step[1] = 10;
    propstage.coord = kind == GC_FONT ? 1 : kind == 54 ? 6 : 2;
    propstage.btns = -1;
    propstage.tcpport[0] = propstage.tcpport[1] = -1;
    propstage.tcpsocket = -1;
    propstage.font.charset = FONT_DEFAULTCHARSET;
    printerstage_reset(&propstage.printer);
    propstage.xrange[1] = propstage.yrange[1] = 100;
    propstage.interval = 1000;
    propstage.align = c == GC_SCROLL ? -1 : c == GC_STATUSFIELD ? 7 : c == 57 ? 3 : c == 78 ? 2 : 0;
    if (c == GC_STATUSBAR || c == GC_TABBAR) {
        // a bar keeps to its side and stretches along it
        static constexpr uint8_t edges[4] = {255, 255, 1, 1};
        std::memcpy(propstage.attach, edges, 4);
        propstage.align = c == GC_STATUSBAR ? 4 : 1;
    }
    if (c == GC_TABBTN) {
        // facing its TabBar's side: Top, Left, Right, Bottom become Bottom, Right, Left, Top
        const uint8_t* bar = guirec_try(parent);
        int a = bar && bar[RB_KIND] == SK_WINDOW ? bar[RB_ALIGN] : 0;
        if (a >= 1 && a <= 4) propstage.align = 5 - a;
    }
    setfield(GF_EDGESHIFT, 4, uint32_t(edgestyle_default(c, parent)));
    setfield(19, 2, 3);
    if (c == GC_TRACKBAR) {
        propstage.flags |= 0x20;   // ShowThumb
        propstage.justify = 2;
    }
    if (c == GC_LOCATOR) {
        propstage.flags |= 3u << 16;
        propstage.range = 0;
        propstage.pair[0] = propstage.pair[1] = 1;
    }
}

bool attach_fromalign(uint8_t out[4], int align, int cls) {
    static constexpr int takers[] = {GC_SCROLL,  GC_TOOLBAR, GC_STATUSBAR,   GC_STATUSFIELD, GC_TABBTN,
                                     GC_TABBAR,  GC_COOLBAR, GC_TOOLCONTROL, GC_TABCONTROL};
    if (std::find(std::begin(takers), std::end(takers), cls) == std::end(takers)) return false;
    if (cls == GC_TABBTN) {
        // by its own Align, its TabBar's side: Bottom, Right, Left, Top
        static constexpr int side[5] = {0, 9, 8, 7, 7};
        align = align >= 1 && align <= 4 ? side[align] : 0;
    }
    int n = cls == GC_SCROLL ? 0 : 1;
    int a[4] = {0, 0, 0, 0};
    switch (align) {
    case 1: a[0] = -1, a[1] = -n, a[2] = -1, a[3] = n; break;
    case 2: a[0] = -n, a[1] = -1, a[2] = n, a[3] = -1; break;
    case 3: a[0] = -n, a[1] = 1, a[2] = n, a[3] = 1; break;
    case 4: a[0] = 1, a[1] = -n, a[2] = 1, a[3] = n; break;
    case 7: a[0] = a[1] = a[2] = a[3] = -1; break;
    case 8: a[0] = -1, a[1] = 1, a[2] = -1, a[3] = 1; break;
    case 9: a[0] = 1, a[1] = -1, a[2] = 1, a[3] = -1; break;
    case 10: a[0] = a[1] = a[2] = a[3] = 1; break;
    default: break;
    }
    for (int i = 0; i < 4; i++) out[i] = uint8_t(a[i]);
    return true;
}

// ---- readers --------------------------------------------------------------------------------------

bool val_bool(W* v) {
    Reader r;
    if (ropen(&r, v, ET_BOOL) != 1) APLERR(ERR_LENGTH);
    rnext(&r);
    return r.c.value.b[0];
}

namespace {
// At most one element (LENGTH ERROR for more) read as want; an empty value
// reads as 0.
AccValue oneelem(W* v, int32_t want) {
    Reader r;
    UW n = ropen(&r, v, want);
    if (n > 1) APLERR(ERR_LENGTH);
    if (n == 0) return AccValue{};
    rnext(&r);
    return r.c.value;
}
}  // namespace

int32_t val_int(W* v) { return oneelem(v, ET_INT32).i32; }
int32_t val_short(W* v) { return oneelem(v, ET_INT16).i16; }

int32_t val_intat(W* v, UW i) {
    Reader r;
    if (ropen(&r, v, ET_INT32) <= i) APLERR(ERR_LENGTH);
    for (UW k = 0; k <= i; k++) rnext(&r);
    return r.c.value.i32;
}

double val_real(W* v) {
    Reader r;
    if (ropen(&r, v, ET_FLOAT) == 0) return 0;
    rnext(&r);
    return r.c.value.d;
}

namespace {

// One or two positions or sizes: numbers, or for each an empty item (not
// given) or a one-element item; more than two LENGTH ERROR.
void val_posn(W* v, float* out) {
    UW n = pocketcount(v);
    if (prank(v) > 1) APLERR(ERR_RANK);
    if (n > 2) APLERR(ERR_LENGTH);
    for (UW i = 0; i < n; i++) {
        double x;
        if (issimple(v)) {
            Reader r;
            ropen(&r, v, ET_FLOAT);
            for (UW k = 0; k <= i; k++) rnext(&r);
            x = r.c.value.d;
        } else {
            W e = itemsof(v)[i];
            if (!isref(e) || !issimple(P(e))) APLERR(ERR_DOMAIN);
            if (pocketcount(P(e)) == 0) {
                out[i] = POSN_NONE;
                continue;
            }
            if (pocketcount(P(e)) != 1) APLERR(ERR_LENGTH);
            x = val_real(P(e));
        }
        if (x > 32765) APLERR(ERR_DOMAIN);
        if (x < -32767) APLERR(ERR_LIMIT);
        out[i] = float(x);
    }
}

const char* const paraalignnames[] = {nullptr, "Left", "Right", "Centre", "Center"};
const WordList paraalignwords{paraalignnames, 5};

// ParaFormat: up to six items, the alignment word, the start indent, the
// offset, the right indent, the numbering and the tab stops (at most 32); an
// empty item is skipped, a simple value is the first item.
void paraformat_parse(W* v) {
    ParaStage& p = propstage.para;
    p = ParaStage{};
    if (prank(v) > 1) APLERR(ERR_RANK);
    UW n = issimple(v) ? 1 : pocketcount(v);
    if (n > 6) APLERR(ERR_LENGTH);
    for (UW i = 0; i < n; i++) {
        W* e = v;
        if (!issimple(v)) {
            W w = itemsof(v)[i];
            if (!isref(w) || !isarray(P(w))) APLERR(ERR_DOMAIN);
            e = P(w);
        }
        if (pocketcount(e) == 0) continue;
        switch (i) {
        case 0: {
            int a = enumread(paraalignwords, e, u"Invalid paragraph alignment: ", false);
            p.alignment = int16_t(a == 4 ? 3 : a);
            p.mask |= 8;
            break;
        }
        case 1: p.startindent = val_short(e), p.mask |= 1; break;
        case 2: p.offset = val_short(e), p.mask |= 4; break;
        case 3: p.rightindent = val_short(e), p.mask |= 2; break;
        case 4: p.numbering = int16_t(val_short(e)), p.mask |= 0x20; break;
        default: {
            if (prank(e) > 1) APLERR(ERR_RANK);
            UW tabs = pocketcount(e);
            if (tabs > PARA_MAXTABS) APLERR(ERR_LIMIT);
            for (UW k = 0; k < tabs; k++) p.tabs[k] = val_intat(e, k);
            p.tabcount = int16_t(tabs);
            p.mask |= 0x10;
        }
        }
    }
}

// Two integers (exactly two with exact, else at most two); the second is
// written only when there is one.
void val_pair(W* v, int32_t* out, bool exact) {
    if (prank(v) > 1) APLERR(ERR_RANK);
    Reader r;
    UW n = ropen(&r, v, ET_INT32);
    if (exact ? n != 2 : n > 2) APLERR(ERR_LENGTH);
    for (UW i = 0; i < n; i++) {
        rnext(&r);
        out[i] = r.c.value.i32;
    }
}

// One or two floats, the pair they leave differing (XRange, YRange).
void val_range(W* v, double* out) {
    Reader r;
    UW n = ropen(&r, v, ET_FLOAT);
    if (n < 1 || n > 2) APLERR(ERR_LENGTH);
    for (UW i = 0; i < n; i++) {
        rnext(&r);
        out[i] = r.c.value.d;
    }
    double d = out[1] - out[0];
    if (!(d > 1e-14 || d < -1e-14)) APLERR(ERR_DOMAIN);
}

}  // namespace

void val_colour(W* v, uint8_t* cell) {
    if (!issimple(v) || ischar(v)) APLERR(ERR_DOMAIN);
    if (prank(v) > 2) APLERR(ERR_RANK);
    Reader r;
    UW n = ropen(&r, v, ET_INT32);
    int32_t c[3] = {};
    if (n != 0 && n != 1 && n != 3) APLERR(ERR_LENGTH);
    for (UW i = 0; i < n; i++) {
        rnext(&r);
        c[i] = r.c.value.i32;
    }
    if (n == 3) {
        for (int32_t x : c)
            if (x < 0 || x > 255) APLERR(ERR_DOMAIN);
        cell[0] = 1;
        for (int i = 0; i < 3; i++) cell[i + 1] = uint8_t(c[i]);
        return;
    }
    int32_t kind = n == 0 ? 2 : c[0];
    bool none = kind == 2 && prank(v) > 0;
    if (!none && (kind > 0 || kind < -127)) APLERR(ERR_DOMAIN);
    cell[0] = uint8_t(int8_t(kind));
    cell[1] = cell[2] = cell[3] = 0;
}

int gui_defaultstyle(int cls) {
    const StyleRow* r = stylerow(cls);
    return r ? r->dflt : cls == 57 || cls == 89 ? 6 : 0;
}

int gui_stylecode(int cls, W* v) {
    if (!v || pocketcount(v) == 0) return gui_defaultstyle(cls);
    if (const StyleRow* r = stylerow(cls))
        for (int i = 0; i < r->ncodes; i++)
            if (r->codes[i] == 53 ? wordis(v, "Wizard97") : wordis(v, stylenames[r->codes[i]])) return r->codes[i];
    enum_error(u"Invalid Style Type: ", v);
}

int msgbox_buttons(W* v) {
    char32_t names[3][129];
    int n = 0;
    auto take = [&](W* e) {
        if (!ischar(e) || prank(e) > 1) APLERR(ERR_DOMAIN);
        UW len = arrtostr32(e, names[n], 128);
        while (len && names[n][len - 1] == U' ') names[n][--len] = 0;
        n++;
    };
    if (ischar(v) && prank(v) == 2) {
        UW rows = pshape(v)[0], cols = pshape(v)[1];
        if (rows > 3 || cols > 128) APLERR(ERR_DOMAIN);
        char32_t all[3 * 128 + 1];
        arrtostr32(v, all, rows * cols);
        for (UW i = 0; i < rows; i++) {
            UW len = cols;
            while (len && all[i * cols + len - 1] == U' ') len--;
            std::memcpy(names[n], all + i * cols, len * sizeof(char32_t));
            names[n++][len] = 0;
        }
    } else if (ischar(v)) {
        take(v);
    } else {
        if (!isarray(v) || prank(v) > 1) APLERR(ERR_DOMAIN);
        UW k = pocketcount(v);
        if (k > 3) APLERR(ERR_DOMAIN);
        for (UW i = 0; i < k; i++) {
            W e = itemsof(v)[i];
            if (!isref(e)) APLERR(ERR_DOMAIN);
            take(P(e));
        }
    }
    auto is = [&](int i, const char* w) {
        if (i >= n) return false;
        size_t len = std::strlen(w);
        for (size_t k = 0; k <= len; k++) {
            char32_t c = names[i][k];
            if (c >= U'a' && c <= U'z') c -= 32;
            if (c != char32_t(uint8_t(w[k]))) return false;
        }
        return true;
    };
    if (is(0, "YES") && is(1, "NO")) {
        if (n == 2) return 4;
        if (is(2, "CANCEL")) return 3;
    } else if (is(0, "OK")) {
        if (n == 1) return 0;
        if (n == 2 && is(1, "CANCEL")) return 1;
    } else if (is(0, "RETRY")) {
        if (n == 2 && is(1, "CANCEL")) return 5;
    } else if (is(0, "ABORT")) {
        if (n == 3 && is(1, "RETRY") && is(2, "IGNORE")) return 2;
    }
    APLERR(ERR_DOMAIN);
}

void style_defaults(int cls, uint32_t words[3]) {
    words[0] = words[1] = words[2] = 0;
    // flat buttons with drop-down arrows
    if (cls == GC_TOOLCONTROL) words[0] = 0x800, words[2] = 1;
    if (cls == GC_COOLBAR) words[0] = CB_BARSTYLE;
    if (cls == GC_BUTTONEDIT) words[2] = buttonedit_barstyle(0, 0);
}

W style_getoption(int cls, int prop, const uint32_t words[3]) {
    const StyleOption* zero = nullptr;
    for (const StyleOption& o : styleoptions) {
        if (o.cls != cls || o.prop != prop) continue;
        uint32_t word = words[o.pair / 2];
        if (o.bits && (word & o.mask) == o.bits) return o.word ? A(mkstr8(o.word, std::strlen(o.word))) : A(mkint(o.bool1));
        if (!o.bits && !zero) zero = &o;
    }
    if (!zero) return A(mkint(0));
    return zero->word ? A(mkstr8(zero->word, std::strlen(zero->word))) : A(mkint(zero->bool1));
}

// ---- the converter --------------------------------------------------------------------------------

void guiprop_convert(int prop, int32_t obj, W* val) {
    int cls = propstage.cls;
    W* v = P(*val);
    if (propvalid(prop, cls) & PV_STYLE) {
        style_setoption(cls, prop, v);
        return;
    }
    if (cls == GC_TCPSOCKET && tcp_stageprop(prop, v)) return;
    if (cls == GC_FONT && font_stageprop(prop, val)) return;
    if (items_class(cls) && items_stageprop(prop, val)) return;
    if (cls == GC_HTMLRENDERER && html_stageprop(prop, val)) return;
    if (cls == GC_CLIPBOARD && clip_isformatprop(prop)) {
        clip_stageprop(prop, val);
        return;
    }
    if (cls == GC_PRINTER && printer_stageprop(prop, val)) return;
    if (cls == GC_GRID && grid_stageprop(prop, val)) return;
    if (cls == GC_OLECLIENT && olecli_stageprop(prop, val)) return;
    if (dock_stageprop(prop, val)) return;
    // a drawn object's shape and colours are checked together when all are staged
    if (propstage.kind == SK_DRAWN)
        if (int k = grafx_slot(cls, prop)) {
            stage_put(grafx_stageitem(k), val);
            return;
        }
    switch (prop) {
    case GP_TYPE: {
        if (!ischar(v) || prank(v) > 1) APLERR(ERR_DOMAIN);
        char16_t name[GUI_NAMEMAX + 1];
        valuetext(v, name);
        int c = guiclass_find(name);
        if (c < 0) enum_error(u"Invalid object type: ", v);
        // the session and the controls of other classes are never made by name
        if (c == GC_SESSION || c == GC_OCXCONTROL || c == GC_VBXCONTROL) APLERR(ERR_DOMAIN);
        propstage_reset(c, gui_classkind(c));
        return;
    }
    case GP_CAPTION:
    case GP_CAPTION2: {
        notmatrix(guitext_checkarg(v, 1, ANYCOUNT));
        stage_put(cls == GC_MSGBOX || cls == GC_STATUSFIELD ? SV_CAPTION2 : SV_TEXT, val);
        return;
    }
    case GP_TEXT: {
        // a single-line field takes one line; an Edit whose Style may still
        // come is checked again once the list is read
        bool known = obj || propseen[GP_STYLE] || cls != GC_EDIT;
        if (propstage.kind != SK_DRAWN)
            notmatrix(guitext_checkarg(v, known && textprop_oneline(obj) ? 1 : 2, ANYCOUNT));
        stage_put(SV_TEXT, val);
        return;
    }
    case GP_CUE:
        // an edit field keeps its Cue where a list keeps its Items
        guitext_checkarg(v, 1, ANYCOUNT);
        stage_put(SV_ITEMS, val);
        return;
    case GP_SELITEMS:
    case GP_SELTEXT:
        // what needs no other property is checked now; the count of marks and
        // a SelText of pairs again once the whole list is read, against the
        // Items given with them and the Style
        if (prop == GP_SELTEXT || cls == GC_GRID) seltextchk(v, 5);
        else selitemschk(v, cls, nullptr, -1);
        stage_put(prop == GP_SELITEMS ? SV_SELITEMS : SV_SELTEXT, val);
        return;
    case GP_NOTE:
        guitext_checkarg(v, 2, ANYCOUNT);
        stage_put(SV_NOTE, val);
        return;
    case GP_HINT:
    case GP_TIP:
        guitext_checkarg(v, 2, ANYCOUNT);
        stage_put(prop == GP_HINT ? SV_HINT : SV_TIP, val);
        return;
    case GP_POSN:
        val_posn(v, propstage.posn);
        return;
    case GP_SIZE:
    case GP_IMAGESIZE: {
        float s[2] = {propstage.size[0], propstage.size[1]};
        val_posn(v, s);
        if ((s[0] < 0 && s[0] != POSN_NONE) || (s[1] < 0 && s[1] != POSN_NONE)) APLERR(ERR_DOMAIN);
        propstage.size[0] = s[0];
        if (pocketcount(v) > 1) propstage.size[1] = s[1];
        return;
    }
    case GP_LSTYLE:
        if (cls == GC_LOCATOR) {
            int32_t s = val_short(v);
            if (s < 0 || s > 6) APLERR(ERR_DOMAIN);
            propstage.range = s;
        } else {
            stage_put(SV_ITEMS, val);
        }
        return;
    case GP_DIRECTORY:
    case 44:   // Target
        filename(v);
        stage_put(SV_FILEDIR, val);
        return;
    case GP_STARTIN:
    case GP_FILE:
        // an image object's or an Animation's File may be a (library
        // resource) pair: the resource a name or a number
        if (prop == GP_FILE &&
            (cls == GC_BITMAP || cls == GC_ICON || cls == GC_CURSOR || cls == GC_METAFILE || cls == GC_ANIMATION) &&
            pkind(v) == PK_NESTED && prank(v) == 1 && pocketcount(v) == 2) {
            W* lib = P(itemsof(v)[0]);
            W* res = P(itemsof(v)[1]);
            filename(lib);
            if (!ischar(res) && !(pkind(res) == PK_SIMPLE && pocketcount(res) == 1 && ptype(res) != ET_FLOAT &&
                                  (typeinfo[ptype(res)].flags & TF_NUMERIC)))
                APLERR(ERR_DOMAIN);
            if (ischar(res)) filename(res);
        } else {
            filename(v);
        }
        stage_put(SV_ITEMS, val);
        return;
    case GP_MASKED: {
        // an ImageList's colour mode, kept beside its MapCols in the flag word
        int32_t m = val_int(v);
        if (m < 0 || m > 3) APLERR(ERR_DOMAIN);
        setfield(GF_MASKEDSHIFT, 2, uint32_t(m));
        return;
    }
    case GP_MAPCOLS:
        setfield(GF_MAPCOLSSHIFT, 1, val_bool(v));
        return;
    case GP_KEEPBITS:
        if (cls == GC_BITMAP || isiconclass(cls)) propstage.keepbits = val_bool(v);
        return;
    case GP_BITS:
    case GP_CMAP:
    case GP_CBITS:
    case GP_MASK:
        // the arrays of a Bitmap, and with a Mask of an Icon or Cursor
        if (cls != GC_BITMAP && !isiconclass(cls)) return;
        if (prop == GP_MASK && cls == GC_BITMAP) return;
        imagearray_check(v, prop);
        stage_put(imagearray_stageitem(prop), val);
        return;
    case GP_HOTSPOT: {
        // a Cursor's, in pixels from its top left corner: y x like a Posn
        if (cls != GC_CURSOR) return;
        int32_t s[2];
        val_pair(v, s, true);
        for (int32_t x : s)
            if (x < 0 || x > 32767) APLERR(ERR_DOMAIN);
        propstage.pair[0] = s[0];
        propstage.pair[1] = s[1];
        return;
    }
    case GP_FILTERS:
        filterscheck(v);
        stage_put(SV_CAPTION2, val);
        return;
    case GP_FILEMODE: {
        int m = pocketcount(v) == 0 ? 1 : enumread(filemodewords, v, u"Bad file mode: ", false);
        setfield(12, 1, uint32_t(m));
        return;
    }
    case GP_STYLE:
        propstage.style = uint8_t(gui_stylecode(cls, v));
        return;
    case GP_THUMB:
        if (spinclass(cls)) {
            if (pocketcount(v) != 1) APLERR(ERR_LENGTH);
            propstage.spin[2] = val_real(v);
            return;
        }
        propstage.thumb = cls == GC_PROGRESSBAR ? val_int(v) : val_short(v);
        return;
    case GP_RANGE:
        propstage.range = val_short(v);
        return;
    case GP_SELDATE: {
        // one day or a range; checked against the Style known so far, and again once the list is read
        int32_t s[2] = {IDN_NONE, IDN_NONE};
        if (pocketcount(v) == 0) APLERR(ERR_LENGTH);
        val_pair(v, s, false);
        calendarchecksel(calendar_stagestyle(obj), s[0], s[1]);
        propstage.seldate[0] = s[0];
        propstage.seldate[1] = s[1];
        return;
    }
    case GP_CALENDARCOLS:
        calendar_stagecols(val);
        return;
    case GP_DATETIME:
        // a DateTimePicker keeps its date and packed time where a Calendar keeps SelDate
        if (cls == GC_DATETIMEPICKER) datetimeread(v, &propstage.seldate[0], &propstage.seldate[1]);
        return;
    case GP_LIMITS: {
        if (spinclass(cls)) {
            // a Spinner's limits are any two numbers in order
            if (prank(v) > 1) APLERR(ERR_RANK);
            Reader r;
            if (ropen(&r, v, ET_FLOAT) != 2) APLERR(ERR_LENGTH);
            double lim[2];
            for (double& x : lim) {
                rnext(&r);
                x = r.c.value.d;
            }
            if (lim[1] < lim[0]) APLERR(ERR_DOMAIN);
            propstage.spin[0] = lim[0];
            propstage.spin[1] = lim[1];
            return;
        }
        int32_t s[2];
        val_pair(v, s, true);
        if (s[1] < s[0] || (cls == GC_PROGRESSBAR && s[0] < 0)) APLERR(ERR_DOMAIN);
        propstage.lower = s[0];
        propstage.range = s[1];
        return;
    }
    case GP_ITEMS:
        notmatrix(guitext_checkarg(v, 2, ANYCOUNT));
        stage_put(SV_ITEMS, val);
        return;
    case GP_SPINITEMS:
        // a Spinner's items are texts or numbers
        if (prank(v) > 2) APLERR(ERR_RANK);
        stage_put(SV_ITEMS, val);
        return;
    case GP_RTFTEXT:
        richedit_rtfcheck(val);
        stage_put(SV_RTFTEXT, val);
        return;
    case GP_PAGEWIDTH: {
        // kept where a Combo keeps its rows
        int32_t twips = val_int(v);
        if (twips < 0) APLERR(ERR_DOMAIN);
        propstage.rows = twips;
        return;
    }
    case GP_ROWS: {
        int32_t rows = val_int(v);
        if (rows < -32767 || rows > 32767) APLERR(ERR_LIMIT);
        if (rows < 0) APLERR(ERR_DOMAIN);
        // the height follows from the rows
        propstage.rows = rows;
        propstage.size[0] = POSN_NONE;
        return;
    }
    case GP_BTNS:
        guitext_checkarg(v, 2, ANYCOUNT);
        propstage.btns = msgbox_buttons(v);
        stage_put(SV_ITEMS, val);
        return;
    case GP_COORD:
    case 164: {
        int c = enumread(coordwords, v, u"Invalid Coord Type: ", false);
        uint8_t* pr = guirec_try(propstage.parent);
        if (c == 4 && !(pr && pr[RB_CLASS] == GC_GRID)) APLERR(ERR_DOMAIN);
        if (prop == 164 && c != 1 && c != 5 && c != 6) APLERR(ERR_DOMAIN);
        propstage.coord = c;
        return;
    }
    case GP_DEFAULT: {
        int32_t d = val_short(v);
        if (cls == GC_MSGBOX ? d < 1 || d > 3 : d < 0 || d > 1) APLERR(ERR_DOMAIN);
        setfield(7, 2, uint32_t(cls == GC_MSGBOX ? d : 2 * d));
        return;
    }
    case GP_EVENT:
    case GP_ALLEVENTS:
        if (prop == GP_ALLEVENTS) evstage_clear();
        evprop_set(obj, val);
        return;
    case GP_STEP: {
        if (prank(v) > 1) APLERR(ERR_RANK);
        // a Spinner steps by one number
        if (spinclass(cls)) {
            if (pocketcount(v) != 1) APLERR(ERR_LENGTH);
            propstage.spin[3] = val_real(v);
            return;
        }
        // a ProgressBar moves by one step
        if (cls == GC_PROGRESSBAR) {
            propstage.step[0] = val_int(v);
            return;
        }
        int32_t s[2] = {propstage.step[0], propstage.step[1]};
        val_pair(v, s, true);
        for (int32_t x : s)
            if (x < -32768 || x > 32767) APLERR(ERR_DOMAIN);
        propstage.step[0] = s[0];
        propstage.step[1] = s[1];
        return;
    }
    case GP_SIZEABLE:
        setfield(1, 1, val_bool(v));
        return;
    case GP_INTERVAL: {
        double ms = val_real(v);
        if (!(ms >= 0 && ms <= UINT32_MAX)) APLERR(ERR_DOMAIN);
        propstage.interval = ms;
        return;
    }
    case GP_MOVEABLE:
        setfield(0, 1, val_bool(v));
        return;
    case GP_ACTIVE:
    case GP_VISIBLE:
        setfield(prop == GP_ACTIVE ? 4 : 6, 1, val_bool(v));
        return;
    case GP_STATE: {
        // normal, minimised, maximised for forms; pressed and highlighted for a tab; off and on for the rest
        int32_t s = val_short(v);
        int32_t most = cls == GC_FORM || cls == GC_SESSION || cls == GC_SUBFORM ? 2 : cls == GC_TABBUTTON ? 3 : 1;
        if (s < 0 || s > most) APLERR(ERR_DOMAIN);
        setfield(16, 2, uint32_t(s));
        return;
    }
    case GP_ICONPOSN:
    case GP_TABSIZE: {
        Reader r;
        if (ropen(&r, v, ET_FLOAT) != 2 || prank(v) > 1) APLERR(ERR_LENGTH);
        for (double& d : prop == GP_TABSIZE ? propstage.tabsize : propstage.iconposn) {
            rnext(&r);
            d = r.c.value.d;
            if (!(d >= -32767 && d <= 32767)) APLERR(ERR_LIMIT);
        }
        return;
    }
    case GP_MINBUTTON:
    case GP_MAXBUTTON:
    case GP_HASTICKS:
    case GP_SYSMENU:
        setfield(prop == GP_MINBUTTON ? 10 : prop == GP_SYSMENU ? 12 : 11, 1, val_bool(v));
        return;
    case GP_SHOWTHUMB:
    case GP_MULTICOLUMN:
        setfield(5, 1, val_bool(v));
        return;
    case GP_HASBUTTONS:
    case GP_CHECKED:
        setfield(5, 1, val_bool(v));
        return;
    case GP_TABINDEX:
        // the position in the parent's child list, the tab order
        propstage.tabindex = val_int(v);
        if (propstage.tabindex < 0) APLERR(ERR_DOMAIN);
        return;
    case GP_ACCEPTFILES:
        setfield(30, 1, val_bool(v));
        return;
    case GP_DATEFIELD:
        propstage.datefield = enumread(datefieldwords, v, u"Invalid field type: ", true);
        return;
    case GP_FIELDTYPE:
        propstage.fieldtype = enumread(fieldtypewords, v, u"Invalid field type: ", true);
        return;
    case GP_DECIMALS:
        propstage.decimals = val_short(v);
        if (propstage.decimals < -1 || propstage.decimals > 34) APLERR(ERR_DOMAIN);
        return;
    case GP_VALIDIFEMPTY:
        setfield(27, 1, val_bool(v));
        propstage.validifemptygiven = true;
        return;
    case GP_FORMATSTRING:
        // one format: a character vector
        if (!ischar(v) && pocketcount(v)) APLERR(ERR_DOMAIN);
        if (prank(v) != 1) APLERR(ERR_RANK);
        stage_put(SV_FORMAT, val);
        return;
    case GP_CUSTOMFORMAT:
        // a DateTimePicker's format: one line of text
        if (cls != GC_DATETIMEPICKER) return;
        if (!ischar(v) && pocketcount(v)) APLERR(ERR_DOMAIN);
        if (prank(v) > 1) APLERR(ERR_RANK);
        stage_put(SV_CUSTOMFORMAT, val);
        return;
    case GP_VALUE:
        // checked by the field type once the object's FieldType is known
        stage_put(SV_VALUE, val);
        return;
    case GP_CANCEL:
    case GP_BUTTONSACCEPTFOCUS:
        setfield(9, 1, val_bool(v));
        return;
    case GP_WRAP:
    case GP_WRAP2:
    case GP_HEADER:
    case GP_AUTOARRANGE:
        setfield(prop == GP_HEADER ? 11 : prop == GP_AUTOARRANGE ? 12 : 10, 1, val_bool(v));
        return;
    case GP_HASLINES: {
        // none, between items, and to the root as well
        int32_t k = val_short(v);
        if (k < 0 || k > 2) APLERR(ERR_DOMAIN);
        setfield(7, 2, uint32_t(k));
        return;
    }
    case GP_ONTOP:
        // a drawn object's level: under, among or over its parent's other drawings
        if (propstage.kind == SK_DRAWN) {
            int32_t k = val_short(v);
            if (k < 0 || k > 2) APLERR(ERR_DOMAIN);
            setfield(GF_ONTOPSHIFT, 2, uint32_t(k));
            return;
        }
        [[fallthrough]];
    case GP_SORTITEMS:
    case GP_HASCLEARBUTTON:
    case GP_SHOWCUEWHENFOCUSED:
    case GP_READONLY:
    case GP_HELPBUTTON:
    case GP_ELEVATED:
    case GP_SHOWCAPTIONS:
    case GP_WANTSRETURN: {
        uint32_t bit = gui_flags2bit(prop);
        propstage.flags2 = val_bool(v) ? propstage.flags2 | bit : propstage.flags2 & ~bit;
        return;
    }
    case GP_BORDER: {
        int32_t b = val_short(v);
        bool form = cls == GC_FORM || cls == GC_SUBFORM;
        if (b < 0 || b > 3 || (b == 2 && !form) || (b == 3 && cls != GC_FORM)) APLERR(ERR_DOMAIN);
        if (b == 2) {
            // a dialog frame: what this call does not give again is off
            static constexpr int frame[][2] = {{GP_SIZEABLE, 1}, {GP_MOVEABLE, 0}, {GP_MINBUTTON, 10},
                                               {GP_MAXBUTTON, 11}, {GP_SYSMENU, 12}};
            for (const int* f : frame)
                if (!propseen[f[0]]) setfield(f[1], 1, 0);
            setfield(GF_EDGESHIFT, 4, 7);
        }
        setfield(2, 2, uint32_t(b));
        return;
    }
    case GP_ATTACH: {
        // four words: top, left, bottom, right, each following its near or far edge or none
        if (prank(v) != 1) APLERR(ERR_RANK);
        if (pocketcount(v) != 4) APLERR(ERR_LENGTH);
        if (issimple(v)) APLERR(ERR_DOMAIN);
        for (int i = 0; i < 4; i++) {
            W e = itemsof(v)[i];
            propstage.attach[i] = attachcodes[enumread(attachwords, isref(e) ? P(e) : nullptr, u"Invalid Attach: ", true)];
        }
        propstage.attachgiven = true;
        return;
    }
    case GP_ALIGN:
    case GP_TICKALIGN:
        propstage.align = enumread(alignwords, v, u"Invalid align type: ", true);
        return;
    case GP_JUSTIFY:
        propstage.justify = enumread(justifywords, v, u"Invalid justification: ", true);
        propstage.justifygiven = true;
        return;
    case GP_VSCROLL:
    case GP_HSCROLL: {
        int32_t x = val_short(v);
        if (x > 0 || x < (cls == GC_GRID ? -3 : -2)) APLERR(ERR_DOMAIN);
        (prop == GP_VSCROLL ? propstage.vscroll : propstage.hscroll) = x;
        return;
    }
    case GP_FCOL:
    case GP_BCOL:
    case GP_MASKCOL:
        val_colour(v, prop == GP_FCOL ? propstage.fcol : prop == GP_BCOL ? propstage.bcol : propstage.maskcol);
        return;
    case GP_CURRENTCOLOR: {
        // one colour given as red, green and blue
        uint8_t cell[4];
        val_colour(v, cell);
        if (cell[0] != 1) APLERR(ERR_DOMAIN);
        propstage.currentcolor = uint32_t(cell[1]) | uint32_t(cell[2]) << 8 | uint32_t(cell[3]) << 16;
        return;
    }
    case GP_DEFAULTCOLORS:
    case GP_CUSTOMCOLORS:
        colorlist_check(v, prop == GP_CUSTOMCOLORS);
        stage_put(prop == GP_DEFAULTCOLORS ? SV_CAPTION2 : SV_ITEMS, val);
        return;
    case GP_PARAFORMAT:
        paraformat_parse(v);
        return;
    case GP_ALPHABLEND:
        propstage.alpha = val_short(v);
        if (propstage.alpha < 0 || propstage.alpha > 256) APLERR(ERR_DOMAIN);
        return;
    case GP_FONT:
    case GP_FONTOBJ:
        fontvalue_check(val);
        stage_put(SV_FILEDIR, val);
        return;
    case GP_IMAGELISTOBJ:
        // a ButtonEdit names its lists as a Menu does, a tool bar its buttons' lists
        if (cls != GC_BUTTONEDIT && cls != GC_TOOLCONTROL) return;
        [[fallthrough]];
    case GP_IMAGELISTOBJ2:
        // a tool bar's four: normal, hot, disabled and pressed
        imagelists_stage(val, cls == GC_TOOLCONTROL || cls == GC_BUTTONEDIT ? 4 : 3);
        stage_put(SV_MENUIMAGES, val);
        return;
    case GP_IMAGEINDEX2:
        propstage.imageindex = val_short(v) - curio();
        return;
    case GP_IMAGEINDEX:
        // a tool bar button's image: a number (-1 none)
        if (cls != GC_TOOLBUTTON) return;
        {
            W k = A(mkint(val_short(v)));
            stage_put(SV_BUTTONIMAGE, &k);
        }
        return;
    case GP_ICON:
    case GP_ICONOBJ:
        objectref(v, true);
        stage_put(SV_ICON, val);
        return;
    case GP_BITMAP:
    case GP_PICTURE: {
        int32_t style = picture_stage(val);
        if (style >= 0)
            propstage.flags2 = (propstage.flags2 & ~PICTURE_STYLEBITS) | (uint32_t(style) << PICTURE_STYLESHIFT);
        stage_put(SV_PICTURE, val);
        return;
    }
    case GP_BTNPIX:
        btnpix_stage(val);
        stage_put(SV_BTNPIX, val);
        return;
    case GP_CURSOR:
    case GP_CURSOROBJ:
        objectref(v, true);
        // a Cursor named is found now: the window procedures only read its number
        nameref(val);
        stage_put(SV_CURSOR, val);
        return;
    case GP_HINTOBJ:
    case GP_TIPOBJ:
    case GP_POPUP:
        objectref(v, false);
        stage_put(prop == GP_HINTOBJ ? SV_HINTOBJ : prop == GP_TIPOBJ ? SV_TIPOBJ : SV_POPUP, val);
        return;
    case GP_SPLITOBJ1:
    case GP_SPLITOBJ2:
        // a name is looked up now: the window side reads the objects' numbers
        objectref(v, false);
        nameref(val);
        stage_put(prop == GP_SPLITOBJ1 ? SV_SPLITOBJ1 : SV_SPLITOBJ2, val);
        return;
    case GP_TABOBJ:
        // a tab named is found now and whenever an object is made: the window side reads its number
        objectref(v, false);
        nameref(val);
        stage_put(SV_TABOBJ, val);
        return;
    case GP_INDEX:
        propstage.pair[0] = val_int(v);
        return;
    case GP_YRANGE:
    case GP_XRANGE:
        val_range(v, prop == GP_XRANGE ? propstage.xrange : propstage.yrange);
        return;
    case GP_DATA:
        stage_put(SV_DATA, val);
        return;
    case GP_YIELD:
        propstage.yield = val_int(v);
        return;
    case GP_3D:
    case GP_EDGESTYLE:
        setfield(GF_EDGESHIFT, 4, uint32_t(enumread(edgewords, v, u"Invalid 3D type: ", true)));
        return;
    case GP_TRANSLATE:
        setfield(GF_TRANSSHIFT, 2, uint32_t(enumread(translatewords, v, u"Invalid translation type: ", false)));
        return;
    case GP_ACCELERATOR: {
        if (prank(v) != 1) APLERR(ERR_RANK);
        int32_t k[2];
        val_pair(v, k, true);
        if (k[0] < 0 || k[0] > 255 || k[1] < 0 || k[1] > 7) APLERR(ERR_DOMAIN);
        if (k[0] == 0 && k[1] == 0) {
            W none = 0;
            stage_put(SV_ACCEL, &none);
        } else {
            stage_put(SV_ACCEL, val);
        }
        return;
    }
    case GP_DRAGABLE: {
        int32_t m = val_short(v);
        if (m < 0 || m > 2) APLERR(ERR_DOMAIN);
        setfield(0, 1, m != 0);
        setfield(18, 1, m == 2);
        return;
    }
    case GP_KEEPONCLOSE:
        setfield(31, 1, val_bool(v));
        propstage.keeponclosegiven = true;
        return;
    case GP_DRAWMODE: {
        // the raster operations are 1 to 16: any other number would draw nothing at all
        int32_t m = val_short(v);
        if (m < 1 || m > 16) APLERR(ERR_DOMAIN);
        propstage.drawmode = int8_t(-m);
        return;
    }
    case GP_RADIUSMODE: {
        int32_t m = val_short(v);
        if (m < -1 || m > 1) APLERR(ERR_DOMAIN);
        setfield(7, 2, uint32_t(m + 2));
        return;
    }
    default:
        // the settings of calendars; the properties of the classes that
        // need a window: their objects cannot be made in this build, so
        // nothing is kept
        calendar_stagesetting(prop, v);
        return;
    }
}
