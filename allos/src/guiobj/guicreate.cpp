// Object creation: building an object from the staged values, binding it
// to its namespace and realising it through its class's creation routine;
// the creation routines of the classes that make no window.
#include "guiobj/guicreate.h"

#include <algorithm>
#include <cstring>

#include "controls/btnextras.h"
#include "controls/buttonedit.h"
#include "controls/calendar.h"
#include "controls/fieldobj.h"
#include "controls/richedit.h"
#include "controls/spinner.h"
#include "controls/textpropop.h"
#include "graphics/fonts.h"
#include "graphics/grafx.h"
#include "graphics/imagearrays.h"
#include "graphics/picture.h"
#include "grid/gridprops.h"
#include "guiobj/guicheck.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidock.h"
#include "guiobj/guievents.h"
#include "guiobj/guinames.h"
#include "guiobj/guiprops.h"
#include "guiobj/guisettle.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "guiobj/tablinks.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "ole/olecli.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/qsym.h"

GuiServices guisvc;

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// Where a stagevals item goes when an object is built: an object word, a
// PropertyStore word, or a PropertyValues item.
enum HomeKind : uint8_t { H_WORD, H_STORE, H_VALUES };
struct Home {
    uint8_t item;
    HomeKind kind;
    uint8_t at;
};
// In order: an item listed twice moves by its first row.  (The items of the
// COM classes' descriptions and of the ListView report come with those
// classes.)
constexpr Home homes[] = {
    {0, H_WORD, 11},    {1, H_WORD, 14},    {3, H_WORD, 13},    {2, H_WORD, 15},    {4, H_WORD, 12},
    {5, H_WORD, 16},    {6, H_WORD, 17},    {7, H_WORD, 18},    {8, H_WORD, 18},    {10, H_WORD, 20},
    {11, H_WORD, 21},   {12, H_WORD, 22},   {14, H_STORE, 10},  {17, H_STORE, 8},   {18, H_WORD, 11},
    {20, H_VALUES, 1},  {21, H_VALUES, 2},  {19, H_VALUES, 5},  {22, H_VALUES, 3},  {23, H_VALUES, 4},
    {30, H_VALUES, 7},  {29, H_VALUES, 8},  {25, H_WORD, 23},   {28, H_WORD, 25},   {32, H_WORD, 26},
    {33, H_VALUES, 6},  {34, H_WORD, 27},   {35, H_WORD, 28},   {36, H_WORD, 30},   {37, H_WORD, 29},
    {38, H_WORD, 31},   {39, H_WORD, 32},   {40, H_WORD, 13},   {31, H_WORD, 16},   {52, H_WORD, 37},
    {53, H_WORD, 38},   {54, H_WORD, 39},   {55, H_WORD, 40},   {56, H_WORD, 41},   {81, H_WORD, 51},
    {82, H_WORD, 52},   {83, H_WORD, 53},   {57, H_WORD, 19},   {58, H_VALUES, 5},  {59, H_VALUES, 8},
    {61, H_VALUES, 5},  {66, H_WORD, 36},   {67, H_WORD, 42},   {68, H_WORD, 43},   {69, H_WORD, 44},
    {SV_POPUP, H_VALUES, PVI_POPUP}, {70, H_WORD, 46},   {71, H_WORD, 47},   {72, H_WORD, 21},   {73, H_WORD, 22},   {74, H_VALUES, 5},
    {SV_SPLITOBJ1, H_VALUES, PVI_SPLITOBJ1},        {SV_SPLITOBJ2, H_VALUES, PVI_SPLITOBJ2},
    {SV_CUSTOMFORMAT, H_VALUES, PVI_CUSTOMFORMAT},
    {9, H_WORD, 19},    {79, H_WORD, 24},   {80, H_WORD, 27},   {26, H_WORD, 18},   {63, H_WORD, 16},
    {64, H_WORD, 28},   {65, H_WORD, 29},
};

// The word a home names in object o, or null when the object has no such word.
W* homeword(W* o, const Home& h) {
    switch (h.kind) {
    case H_WORD: return h.at <= 4 + o[GO_NSLOTS] ? &o[h.at] : nullptr;
    case H_STORE: return &P(o[GO_STORE])[h.at];
    default: return &itemsof(P(P(o[GO_STORE])[PS_VALUES]))[h.at];
    }
}

// Move every staged item that is present to its home.
void movestaged(int32_t n) {
    for (const Home& h : homes) {
        W v = stage_take(h.item);
        if (!isref(v)) continue;
        W* w = homeword(guiobj_at(n), h);
        if (!w) {
            _relpref(&v);
            continue;
        }
        if (isref(*w)) _relpref(w);
        *w = v;
    }
}

// The fields of a record that only some kinds and classes have.
void classfields(uint8_t* r, int kind, int cls) {
    const PropStage& s = propstage;
    switch (kind) {
    case SK_WINDOW:
    case GC_STATUSFIELD:
    case GC_TABBTN: {
        // staged as given (y x, height width), kept as x y width height
        float ps[4] = {s.posn[1], s.posn[0], s.size[1], s.size[0]};
        std::memcpy(r + WR_POSN, ps, sizeof ps);
        std::memcpy(r + WR_ATTACH, s.attach, 4);
        recset<int32_t>(r, WR_HSCROLL, s.hscroll);
        recset<int32_t>(r, WR_VSCROLL, s.vscroll);
        if (cls == GC_COLORBUTTON) recset<uint32_t>(r, WR_CURRENTCOLOR, s.currentcolor);
        r[WR_JUSTIFY] = uint8_t(s.justify);
        r[RB_ALIGN] = uint8_t(s.align);
        std::memcpy(r + WR_BCOL, s.bcol, 4);
        std::memcpy(r + WR_FCOL, s.fcol, 4);
        recset<uint32_t>(r, WR_FLAGS2, s.flags2);
        if (cls == GC_COMBO || cls == GC_COMBOEX) recset<int32_t>(r, WR_ROWS, s.rows);
        if (cls == GC_BUTTON) {
            // drawn by the program from the first, so that its window is made owner-drawn
            bool drawn = button_ownerdrawn(guirec_class(s.parent), isref(stage_item(SV_BTNPIX)),
                                           isref(stage_item(SV_PICTURE)), s.style, s.fcol[0] != 0);
            recsetflags(r, drawn ? recflags(r) | GF_OWNERDRAWN : recflags(r) & ~GF_OWNERDRAWN);
        }
        if (cls == GC_RICHEDIT) recset<int32_t>(r, RE_PAGEWIDTH, s.rows < 0 ? 0 : s.rows);
        if (cls == GC_COOLBAND) {
            recset<uint32_t>(r, CB_STYLE, (CB_DEFAULTSTYLE & ~s.stylebits[1]) | (s.stylebits[0] & s.stylebits[1]));
            recset<int32_t>(r, CB_INDEX, s.pair[0] == CB_NOINDEX ? CB_NOINDEX : s.pair[0] - curio());
        }
        if (cls == GC_DATETIMEPICKER) recset<int32_t>(r, WR_DATEFIELD, s.datefield);
        if (cls == GC_TABCONTROL) {
            recset<double>(r, TC_TABWIDTH, s.tabsize[0]);
            recset<double>(r, TC_TABHEIGHT, s.tabsize[1]);
        }
        calendar_build(r, cls);
        if (cls == GC_BUTTONEDIT) recset<int32_t>(r, BE_IMAGEINDEX, s.imageindex);
        fieldobj_build(r, cls);
        if (cls == GC_FORM || cls == GC_SUBFORM) {
            recset<int32_t>(r, WR_ICONY, ICONPOSN_NONE);
            recset<int32_t>(r, WR_ICONX, ICONPOSN_NONE);
        }
        if (cls == GC_SCROLL || cls == GC_TRACKBAR || cls == GC_PROGRESSBAR) {
            recset<int32_t>(r, WR_LOWER, s.lower);
            recset<int32_t>(r, WR_UPPER, s.range);
            recset<int32_t>(r, WR_THUMB, s.thumb);
            recset<int32_t>(r, WR_STEP, s.step[0]);
            recset<int32_t>(r, WR_PAGESTEP, s.step[1]);
        }
        break;
    }
    case GC_SPLITTER: {
        float ps[4] = {s.posn[1], s.posn[0], s.size[1], s.size[0]};
        std::memcpy(r + SPR_POSN, ps, sizeof ps);
        std::memcpy(r + SPR_BCOL, s.bcol, 4);
        r[RB_ALIGN] = uint8_t(s.align);
        break;
    }
    case 6:
    case 7:
    case 8:
    case 9: {
        // one number is the place among the parent's entries, two where a popup opens
        bool place = s.posn[0] < POSN_NONE && s.posn[1] >= POSN_NONE;
        recset<int32_t>(r, menuposnat(kind), place ? int32_t(s.posn[0]) : -1);
        if (kind <= 7) {
            recset<float>(r, MR_POPUPY, place ? POSN_NONE : s.posn[0]);
            recset<float>(r, MR_POPUPX, place ? POSN_NONE : s.posn[1]);
        }
        menuimageindex_set(r, s.imageindex);
        std::memcpy(r + menucolourat(kind, true), s.fcol, 4);
        std::memcpy(r + menucolourat(kind, false), s.bcol, 4);
        break;
    }
    case SK_DRAWN:
        if (cls == GC_BITMAP || isiconclass(cls)) r[BR_KEEPBITS] = s.keepbits;
        if (cls == GC_CURSOR) {
            recset<int32_t>(r, BR_HOTSPOTY, s.pair[0]);
            recset<int32_t>(r, BR_HOTSPOTX, s.pair[1]);
        }
        if (cls == GC_ICON) {
            recset<float>(r, BR_ICONWIDTH, s.size[1]);
            recset<float>(r, BR_ICONHEIGHT, s.size[0]);
        }
        if (isdrawncls(cls)) {
            recset<int32_t>(r, DR_ITEMS, s.items);
            grafx_forgetbounds(r);
            r[DR_DRAWMODE] = uint8_t(s.drawmode);
        }
        break;
    case GC_TIMER:
        recsetflags(r, recflags(r) | GF_SYSTEM);
        recset<double>(r, TR_INTERVAL, s.interval);
        break;
    case GC_IMAGELIST:
    case GC_METAFILE:
        // kept where a record's Size is read: width, then height
        recset<float>(r, 19, s.size[1]);
        recset<float>(r, 23, s.size[0]);
        break;
    case GC_FONT:
        font_newrecord(r);
        break;
    case GC_PRINTER:
        printer_newrecord(r);
        break;
    case GC_MSGBOX:
        recset<int32_t>(r, 13, s.btns);
        recsetflags(r, (recflags(r) & ~GF_VISIBLE) | GF_ACTIVE);
        break;
    case GC_FILEBOX:
        recset<int32_t>(r, 15, s.pair[0]);
        break;
    case GC_BROWSEBOX:
        recset<int32_t>(r, 15, 0);
        break;
    case GC_LOCATOR: {
        // staged as given (y x, height width), kept as x y width height
        float ps[4] = {s.posn[1], s.posn[0], s.size[1], s.size[0]};
        std::memcpy(r + 11, ps, sizeof ps);
        if (r[RB_STYLE] == 0) r[RB_STYLE] = 27;   // Rect
        recset<int32_t>(r, 35, s.range);
        recset<double>(r, 40, s.step[1]);
        recset<double>(r, 48, s.step[0]);
        break;
    }
    default:
        break;
    }
}

// The object being created: deleted when an error unwinds through its creation.
int32_t creating;
W* creatingnode;   // its name node's slot, erased with it; null to keep the namespace

void dropcreating(int32_t n) {
    if (creatingnode && isref(*creatingnode)) {
        W* node = P(*creatingnode);
        W* ns = nsderef(isref(symget(node)) ? P(symget(node)) : nullptr);
        if (ns && isnamespace(ns) && guins_obj(ns) == n) {
            symexpunge(node);
            return;
        }
    }
    guiobj_delete(n);
}

void abortcreation(void*) {
    if (creating) dropcreating(creating);
    creating = 0;
}

// Object n just made is the one that the names held in word(k) of every
// object k mean when the names are its own (a word holds one name, or a
// vector of them: BtnPix); changed(k) for each object whose name now finds it.
void namedrefs_made(int32_t n, W* (*word)(int32_t k), void (*changed)(int32_t k)) {
    for (int32_t k = 1; UW(k) <= guiobj_count(); k++) {
        W* w = guiobj_at(k) ? word(k) : nullptr;
        if (!w || !isref(*w)) continue;
        bool vector = !gui_isnamedref(*w) && pkind(P(*w)) == PK_NESTED;
        UW count = vector ? pocketcount(P(*w)) : 1;
        bool found = false;
        for (UW i = 0; i < count; i++) {
            // read again each time: the lookup may move the pockets
            W v = *word(k);
            W e = vector ? static_cast<W*>(pdata(P(v)))[i] : v;
            if (!gui_isnamedref(e)) continue;
            ProtectedLocal ref;
            protpush(&ref, si_ref(e));
            gui_namedref_made(n, &ref.pocket);
            found |= gui_namedrefobj(ref.pocket) == n;
            protdrop(&ref);
        }
        if (found && changed) changed(k);
    }
}
W* cursorword(int32_t k) { return &P(guiobj_at(k)[GO_STORE])[PS_CURSOR]; }
// The words of Picture and BtnPix (a drawn object's word 8 is its cache).
W* pictureword(int32_t k) {
    return guirec(k)[RB_KIND] == SK_DRAWN ? nullptr : &P(guiobj_at(k)[GO_STORE])[PS_PICTURE];
}
W* btnpixword(int32_t k) { return &P(guiobj_at(k)[GO_STORE])[PS_BTNPIX]; }
// A window object whose picture was just made shows it.
void picturemade(int32_t k) {
    if (guirec(k)[RB_KIND] == SK_WINDOW && guisvc.applystate) guisvc.applystate(k, GP_PICTURE);
}
void btnpixmade(int32_t k) {
    if (guisvc.applystate) guisvc.applystate(k, GP_BTNPIX);
}

// ---- the creation routines of the classes that make no window ----------------------------------

void created(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

// The boxes and dialogs are the system's: where there is no window side to
// run them none is made (true, with r saying so).
bool nodialogs(GuiCreateResult* r, int32_t n) {
    if (guisvc.runmodal) return false;
    *r = gui_notcreated(n);
    return true;
}

void create_filebox(GuiCreateResult* r, int32_t n, int flag) {
    if (!nodialogs(r, n)) created(r, n, flag);
}

// A character vector (rows 1) or matrix of button names as the Btns value.
void msgbox_setbtns(int32_t n, const char* names, UW rows, UW cols, int32_t code) {
    W* v = rows == 1 ? getarray(ET_WCHAR8, 1, cols) : getmatrix(ET_WCHAR8, rows, cols);
    std::memcpy(pdata(v), names, rows * cols);
    W* o = guiobj_at(n);
    if (isref(o[GO_SLOT + 3])) _relpref(&o[GO_SLOT + 3]);
    o[GO_SLOT + 3] = A(v);
    recset<int32_t>(guirec_of(o), 13, code);
}

// A MsgBox takes its Style from its buttons and its buttons from its Style
// when either was not given, and its first button is the default.
void create_msgbox(GuiCreateResult* r, int32_t n, int flag) {
    if (nodialogs(r, n)) return;
    uint8_t* rec = guirec(n);
    int style = rec[RB_STYLE];
    int32_t btns = recget<int32_t>(rec, 13);
    if (style == 0) {
        style = btns <= 0 ? 20 : 24;   // Msg, or Query for buttons that ask
        rec[RB_STYLE] = uint8_t(style);
    }
    if (btns < 0) {
        if (style <= 21) msgbox_setbtns(n, "OK", 1, 2, 0);
        else if (style <= 23) msgbox_setbtns(n, "OK    CANCEL", 2, 6, 1);
        else msgbox_setbtns(n, "YESNO ", 2, 3, 4);
    }
    rec = guirec(n);
    if (((recflags(rec) >> 7) & 3) == 0) recsetflags(rec, recflags(rec) | 1u << 7);
    created(r, n, flag);
}

void create_root(GuiCreateResult* r, int32_t, int flag) { created(r, 1, flag); }

// A BrowseBox takes the options given in its property list into its style word.
void create_browsebox(GuiCreateResult* r, int32_t n, int flag) {
    if (nodialogs(r, n)) return;
    const uint32_t* sb = propstage.stylebits;
    if (flag && sb[1]) {
        uint8_t* rec = guirec(n);
        uint32_t w = recget<uint32_t>(rec, 15);
        recset<uint32_t>(rec, 15, (sb[1] & sb[0]) | (~sb[1] & w));
    }
    created(r, n, flag);
}

}  // namespace

const int32_t* gui_stylepairs(int32_t n) {
    W* state = P(itemsof(P(P(guiobj_at(n)[GO_STORE])[PS_VALUES]))[PVI_STATE]);
    W sb = itemsof(state)[OSI_STYLEBITS];
    return isref(sb) ? static_cast<const int32_t*>(pdata(P(sb))) : nullptr;
}

void gui_keepstylebits(int32_t n, const uint32_t sb[6]) {
    if (std::none_of(sb, sb + 6, [](uint32_t w) { return w != 0; })) return;
    int32_t pairs[6] = {};
    if (const int32_t* kept = gui_stylepairs(n)) std::memcpy(pairs, kept, sizeof pairs);
    for (int i = 0; i < 6; i += 2) {
        pairs[i] = int32_t((uint32_t(pairs[i]) & ~sb[i + 1]) | (sb[i] & sb[i + 1]));
        pairs[i + 1] = int32_t(uint32_t(pairs[i + 1]) | sb[i + 1]);
    }
    W* v = getarray(ET_INT32, 1, 6);
    // words read as int32: a collection must not narrow them
    kindword(v) |= KW_KEEPTYPE;
    std::memcpy(pdata(v), pairs, sizeof pairs);
    W* state = P(itemsof(P(P(guiobj_at(n)[GO_STORE])[PS_VALUES]))[PVI_STATE]);
    W& slot = itemsof(state)[OSI_STYLEBITS];
    if (isref(slot)) _relpref(&slot);
    slot = A(v);
}

int32_t guiobj_build() {
    const PropStage& s = propstage;
    if (!s.attachgiven && s.cls == GC_SUBFORM && guirec_class(tablink_object(stage_item(SV_TABOBJ))) == GC_TABBTN) {
        // a TabBtn's page stretches with its parent
        static constexpr uint8_t stretch[4] = {255, 255, 1, 1};   // top, left near; bottom, right far
        std::memcpy(propstage.attach, stretch, sizeof stretch);
        propstage.attachgiven = true;
    }
    if (!s.attachgiven) attach_fromalign(propstage.attach, s.align, s.cls);
    ProtectedLocal o;
    protpush(&o);
    guiobj_new(&o.pocket, s.kind, s.cls);
    int32_t n = guislot_alloc(&o.pocket);
    protdrop(&o);
    uint8_t* r = guirec(n);
    if (s.kind == SK_WINDOW) fieldobj_stagerules();
    recsetflags(r, s.flags);
    r[RB_STYLE] = s.style;
    int cell = guicoordcell(s.kind);
    if (cell >= 0) r[cell] = uint8_t(s.coord);
    gui_keepstylebits(n, s.stylebits);
    r = guirec(n);
    classfields(r, s.kind, s.cls);
    if (s.maskcol[0]) guilayered_set(n, 0, recget<int32_t>(s.maskcol, 0));
    if (s.alpha < 256) guilayered_set(n, 1, s.alpha);
    W* obj = guiobj_at(n);
    W* store = P(obj[GO_STORE]);
    if (s.kind != GC_OCXCONTROL && s.kind != GC_VBXCONTROL && (s.kind == SK_ROOT || propvalid(GP_XRANGE, s.cls))) {
        double ranges[4] = {s.xrange[0], s.xrange[1], s.yrange[0], s.yrange[1]};
        std::memcpy(store + PS_RANGES, ranges, sizeof ranges);
    }
    static constexpr int storeitems[][2] = {{SV_ICON, PS_ICON}, {SV_CURSOR, PS_CURSOR}, {SV_DATA, PS_DATA}};
    for (const int* m : storeitems) {
        W v = stage_take(m[0]);
        if (isref(v)) store[m[1]] = v;
    }
    if (W* parent = guiobj_at(s.parent)) obj[GO_PARENT] = si_ref(A(parent));
    W& events = itemsof(guitable())[GT_EVSTAGE];
    obj[GO_EVENTS] = events;   // the reference moves
    events = 0;
    movestaged(n);
    dock_keepchildren(n);
    textprop_build(n);
    spin_build(n);
    calendar_buildcols(n);
    if (s.cls == GC_GRID) grid_created(n);
    if (s.cls == GC_OLECLIENT) olecli_build(n);
    return n;
}

GuiCreateResult guirealize(int32_t n, int link) {
    uint8_t* r = guirec(n);
    GuiCreateResult status{n, ERR_LIMIT, MSG_NOTCREATED, 0, 0, {}};
    if (GuiCreateFn fn = guisvc.create[r[RB_CLASS]]) fn(&status, n, link);
    W* o = guiobj_at(n);
    if (!o) return status;
    if (link && isref(o[GO_PARENT])) guichild_insert(o, propstage.tabindex);
    evlist_fixns(n);
    // a Cursor or Font just made is the one that the properties naming it mean
    if (!status.error && guirec(n)[RB_CLASS] == GC_CURSOR) namedrefs_made(n, cursorword, nullptr);
    if (!status.error && guirec(n)[RB_CLASS] == GC_FONT) namedrefs_made(n, fontobj_word, guisvc.fontchanged);
    // a tab just made is the one that SubForms naming it mean; a SubForm links to its tab
    if (!status.error && tab_istab(guirec(n)[RB_CLASS])) namedrefs_made(n, tablink_word, nullptr);
    if (!status.error) tablink_created(n);
    if (int c = guirec(n)[RB_CLASS]; !status.error && (c == GC_BITMAP || c == GC_ICON || c == GC_METAFILE)) {
        namedrefs_made(n, pictureword, picturemade);
        namedrefs_made(n, btnpixword, btnpixmade);
    }
    // the windows that name icons look for them again
    if (!status.error && guirec(n)[RB_CLASS] == GC_ICON && guisvc.applystate)
        for (int32_t k = 1; UW(k) <= guiobj_count(); k++)
            if (W* o = guiobj_at(k); o && (guirec(k)[RB_KIND] == SK_ROOT || guirec(k)[RB_KIND] == SK_WINDOW) &&
                                      isref(P(o[GO_STORE])[PS_ICON]))
                guisvc.applystate(k, GP_ICON);
    // a new window shows the icons it names
    if (!status.error && guirec(n)[RB_KIND] == SK_WINDOW && isref(P(guiobj_at(n)[GO_STORE])[PS_ICON]) &&
        guisvc.applystate)
        guisvc.applystate(n, GP_ICON);
    // the new window shows the text and selections given; one that refuses its text is not made
    if (!status.error && guirec(n)[RB_KIND] == SK_WINDOW && !textprop_realized(n)) status = gui_notcreated(n);
    // a Button shows its shield and note
    if (!status.error && guirec(n)[RB_CLASS] == GC_BUTTON) button_realized(n);
    // then its Value by its field type
    if (!status.error && link) fieldobj_created(n);
    // a new window is shown once the code that made it has run
    if (!status.error && guirec(n)[RB_KIND] == SK_WINDOW) gui_queuesettle(n);
    // a new window takes its icon's place, a Button its State, and one made
    // inactive is disabled at once
    if (!status.error && guirec(n)[RB_KIND] == SK_WINDOW && guisvc.follow) {
        if (propseen[GP_ICONPOSN]) guisvc.follow(n, GP_ICONPOSN, nullptr);
        if (guirec(n)[RB_CLASS] == GC_BUTTON && (recflags(guirec(n)) >> 16 & 3)) guisvc.follow(n, GP_STATE, nullptr);
        if (!(recflags(guirec(n)) & GF_ACTIVE)) guisvc.follow(n, GP_ACTIVE, nullptr);
    }
    // an object bound to a session action shows the action's state
    if (!status.error) gui_syncheck(n);
    return status;
}

GuiCreateResult guicreate_named(W* nsslot, W* node, bool keepns) {
    SettleHold hold;
    gui_holdsettle(&hold);
    ErrorCleanup undo;
    errclean_push(&undo, abortcreation, nullptr);
    creatingnode = keepns ? nullptr : node;
    creating = guiobj_build();
    int32_t n = creating;
    gui_bindns(nsderef(P(*nsslot)), guiobj_at(n));
    GuiCreateResult status = guirealize(n, 1);
    if (status.error) dropcreating(n);
    creating = 0;
    creatingnode = nullptr;
    errclean_pop(&undo);
    gui_releasesettle(&hold);
    return status;
}

GuiCreateResult guicreate_unnamed() {
    SettleHold hold;
    gui_holdsettle(&hold);
    ErrorCleanup undo;
    errclean_push(&undo, abortcreation, nullptr);
    creatingnode = nullptr;
    creating = guiobj_build();
    int32_t n = creating;
    GuiCreateResult status = guirealize(n, 0);
    guiobj_delete(n);
    creating = 0;
    errclean_pop(&undo);
    gui_releasesettle(&hold);
    return status;
}

void guicreate_init() {
    guisvc.create[GC_ROOT] = create_root;
    guisvc.create[GC_MSGBOX] = create_msgbox;
    guisvc.create[GC_FILEBOX] = create_filebox;
    guisvc.create[GC_NAMESPACE] = created;
    guisvc.create[GC_BROWSEBOX] = create_browsebox;
    if (!guisvc.yield) guisvc.yield = 200;
}
