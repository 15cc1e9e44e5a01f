// One property of an existing object: its value for ⎕WG, and the change
// that ⎕WS makes from the staged value.  A value lives where creation put
// it: a slot word, a field of the record, or the PropertyStore.
#include "guiobj/guiprops.h"

#include <cstring>

#include "controls/btnextras.h"
#include "controls/buttonedit.h"
#include "controls/calendar.h"
#include "controls/fieldobj.h"
#include "controls/fieldtype.h"
#include "controls/htmlrender.h"
#include "controls/items.h"
#include "controls/richedit.h"
#include "controls/spinner.h"
#include "controls/textpropop.h"
#include "graphics/clipboard.h"
#include "graphics/fonts.h"
#include "graphics/grafx.h"
#include "graphics/imagearrays.h"
#include "graphics/picture.h"
#include "graphics/printer.h"
#include "grid/gridmodel.h"
#include "grid/gridprops.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidock.h"
#include "guiobj/guicreate.h"
#include "guiobj/guievents.h"
#include "guiobj/colorlist.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitcp.h"
#include "guiobj/tablinks.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "ole/olecli.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

W gui_rgbvalue(uint32_t rgb) {
    const uint8_t cell[4] = {1, uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)};
    return gui_colourvalue(cell);
}

void gui_setcurrentcolor(int32_t n, uint32_t rgb) {
    uint8_t* r = guirec_try(n);
    if (!r || r[RB_CLASS] != GC_COLORBUTTON) return;
    recset<uint32_t>(r, WR_CURRENTCOLOR, rgb & 0xFFFFFF);
    if (guisvc.applystate) guisvc.applystate(n, GP_CURRENTCOLOR);
}

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// The kinds whose records have a window's fields (Attach, the second flag word).
bool haswindowrecord(int kind) { return kind == SK_WINDOW || kind == GC_STATUSFIELD || kind == GC_TABBTN; }

W emptytext() { return A(mkstr8("", 0)); }
W emptynums() { return si_ref(rootarea[RW_ZILDE]); }
// A stored value with one more reference, or dflt when there is none.
W stored(W v, W (*dflt)()) { return isref(v) ? si_ref(v) : dflt(); }

W boolean(bool b) { return A(mkint(b)); }

W floatpair(double a, double b) {
    W* v = getarray(ET_FLOAT, 1, 2);
    static_cast<double*>(pdata(v))[0] = a;
    static_cast<double*>(pdata(v))[1] = b;
    return A(v);
}

W& valuesitem(W* o, int item) { return itemsof(P(P(o[GO_STORE])[PS_VALUES]))[item]; }

// A float stored for a position or size component given as not given reads 0.
double posnpart(const uint8_t* r, int off) {
    float f = recget<float>(r, off);
    return f >= POSN_NONE ? 0.0 : f;
}

// The record offset of an object's FCol or BCol cell, or -1 for a kind
// whose colours are the shared default.
int colourcell(int kind, int prop) {
    if (ismenukind(kind)) return menucolourat(kind, prop == GP_FCOL);
    if (kind == GC_SPLITTER) return prop == GP_BCOL ? SPR_BCOL : -1;
    if (kind != SK_ROOT && kind != SK_WINDOW && kind != GC_STATUSFIELD && kind != GC_TABBTN && kind != GC_OCXCONTROL)
        return -1;
    return prop == GP_FCOL ? WR_FCOL : WR_BCOL;
}

}  // namespace

W gui_colourvalue(const uint8_t* at) {
    uint8_t cell[4];
    std::memcpy(cell, at, sizeof cell);
    if (cell[0] == 2) return emptynums();
    if (cell[0] != 1) return A(mkint(int8_t(cell[0])));
    W* v = getarray(ET_INT32, 1, 3);
    for (int i = 0; i < 3; i++) static_cast<int32_t*>(pdata(v))[i] = cell[i + 1];
    squeeze_array(v);
    return A(v);
}

namespace {

// Whether an object keeps limits and a thumb in its record: a Scroll, TrackBar or ProgressBar.
bool hasrange(int kind, int cls) {
    return kind == SK_WINDOW && (cls == GC_SCROLL || cls == GC_TRACKBAR || cls == GC_PROGRESSBAR);
}

uint32_t field(uint32_t flags, int shift, int width) { return (flags >> shift) & ((1u << width) - 1); }

// A MsgBox and a StatusField keep their Caption apart from their Text.
bool owncaption(int cls, int prop) { return prop != GP_TEXT && (cls == GC_MSGBOX || cls == GC_STATUSFIELD); }

// The slot word that keeps a text property of an object, or null.
W* textword(W* o, int cls, int prop) {
    int w = owncaption(cls, prop) ? GO_SLOT + 2 : int(GO_SLOT);
    return w <= 4 + o[GO_NSLOTS] ? &o[w] : nullptr;
}

// Where a record keeps the window-style switches of its class: a
// CoolBand's are its band style, a BrowseBox's its style word; -1 for the
// windows and tool bar buttons, which keep them as explicit style pairs.
int styleword(int kind, int cls) {
    if (cls == GC_COOLBAND) return CB_STYLE;
    return kind == SK_WINDOW || kind == GC_TOOLBUTTON ? -1 : 15;
}

// The staged value of an item replaces the word (its reference moves in).
void setword(W* w, int item) {
    W v = stage_take(item);
    if (isref(*w)) _relpref(w);
    *w = v;
}

// Tell the window side that a live window's property changed (or a
// StatusField's, which its bar shows); a menu object's entry is brought up
// to date through its state routine.
void follow(int32_t n, int prop, const CoordRanges* old) {
    int kind = guirec(n)[RB_KIND];
    // a tab is drawn or kept by its set's window, a StatusField by its bar's
    if ((kind == SK_WINDOW || kind == GC_STATUSFIELD || tab_istab(guirec(n)[RB_CLASS])) && guisvc.follow) guisvc.follow(n, prop, old);
    // a menu entry and a tool bar's button are parts of their parent's control
    if ((ismenukind(kind) || kind == GC_TOOLBUTTON) && guisvc.applystate) guisvc.applystate(n, prop);
}

// A window record keeps whether the text or items just given were no matrix.
void keepnotmatrix(uint8_t* r) {
    uint32_t f = recget<uint32_t>(r, WR_FLAGS2);
    recset<uint32_t>(r, WR_FLAGS2, (f & ~WF2_NOTMATRIX) | (propstage.flags2 & WF2_NOTMATRIX));
}

// The flag bits of mask take the staged flags'.
void setflags(int32_t n, uint32_t mask) {
    uint8_t* r = guirec(n);
    recsetflags(r, (recflags(r) & ~mask) | (propstage.flags & mask));
}

// The Active and Visible bits of the flag word, by property.
uint32_t statebit(int prop) { return prop == GP_ACTIVE ? GF_ACTIVE : GF_VISIBLE; }

}  // namespace

void gui_propfollow(int32_t n, int prop) { follow(n, prop, nullptr); }

W gui_intpair(int32_t a, int32_t b) {
    W* v = getarray(ET_INT32, 1, 2);
    static_cast<int32_t*>(pdata(v))[0] = a;
    static_cast<int32_t*>(pdata(v))[1] = b;
    squeeze_array(v);
    return A(v);
}

W imagelists_show(W v) {
    if (gui_isnamedref(v)) return gui_namedrefshow(v);
    if (!isref(v) || pkind(P(v)) != PK_NESTED || prank(P(v)) != 1) return stored(v, emptytext);
    ProtectedLocal lists;
    protpush(&lists, si_ref(v));
    W shown = itemvector(pocketcount(P(lists.pocket)), [&lists](UW i) {
        W it = itemsof(P(lists.pocket))[i];
        return gui_isnamedref(it) ? gui_namedrefshow(it) : si_ref(it);
    });
    protdrop(&lists);
    return shown;
}

W GetSingleProp(int32_t n, int prop) {
    W* o = guiobj_at(n);
    uint8_t* r = guirec_of(o);
    int kind = r[RB_KIND];
    int cls = recpropclass(r);
    uint32_t flags = recflags(r);
    if (propvalid(prop, cls) & PV_STYLE) {
        // a window's switches are its explicit styles over its class's own
        uint32_t words[3] = {};
        if (int at = styleword(kind, cls); at >= 0) {
            words[0] = recget<uint32_t>(r, at);
        } else {
            style_defaults(cls, words);
            if (const int32_t* p = gui_stylepairs(n))
                for (int i = 0; i < 3; i++)
                    words[i] = (words[i] & ~uint32_t(p[2 * i + 1])) | (uint32_t(p[2 * i]) & uint32_t(p[2 * i + 1]));
        }
        return style_getoption(cls, prop, words);
    }
    if (kind == GC_TCPSOCKET)
        if (W v = tcp_getprop(n, prop)) return v;
    if (cls == GC_FONT)
        if (W v = font_getprop(n, prop)) return v;
    if (items_class(cls))
        if (W v = items_getprop(n, prop)) return v;
    if (cls == GC_PRINTER)
        if (W v = printer_getprop(n, prop)) return v;
    if (cls == GC_HTMLRENDERER)
        if (W v = html_getprop(n, prop)) return v;
    if (cls == GC_GRID)
        if (W v = grid_getprop(n, prop)) return v;
    if (cls == GC_OLECLIENT)
        if (W v = olecli_getprop(n, prop)) return v;
    if (W v = dock_getprop(n, prop)) return v;
    if (kind == SK_DRAWN && grafx_slot(cls, prop)) return grafx_getprop(n, prop);
    if (cls == GC_CLIPBOARD && (prop == CP_FORMATS || clip_isformatprop(prop))) return clip_getprop(prop);
    switch (prop) {
    case GP_TYPE: {
        const char* name = n == 1 ? "Root" : guiclassnames[cls];
        return A(mkstr8(name, std::strlen(name)));
    }
    case GP_CAPTION:
    case GP_CAPTION2:
    case GP_TEXT: {
        // a field's text is what its control holds now
        text_sync(n);
        o = guiobj_at(n);
        W* w = textword(o, cls, prop);
        return w ? stored(*w, emptytext) : emptytext();
    }
    case GP_SELITEMS:
    case GP_SELTEXT: {
        W v = prop == GP_SELITEMS ? selitems_get(n) : seltext_get(n);
        return isref(v) ? v : emptynums();
    }
    case GP_POSN:
    case GP_SIZE:
    case GP_IMAGESIZE: {
        // a menu entry's place, or where a popup Menu opens
        if (ismenukind(kind) && prop == GP_POSN) {
            if (kind <= 7 && recget<int32_t>(r, MR_POSN) < 0 && guiparent(n) > 0 &&
                !ismenukind(guirec(guiparent(n))[RB_KIND]))
                return floatpair(posnpart(r, MR_POPUPY), posnpart(r, MR_POPUPX));
            return A(mkint(recget<int32_t>(r, menuposnat(kind))));
        }
        if (cls == GC_BITMAP && prop == GP_IMAGESIZE) return bitmap_size(n);
        // an Icon's Size (the image-size property) is the one its files load at
        if (cls == GC_ICON && prop != GP_POSN) return floatpair(posnpart(r, BR_ICONHEIGHT), posnpart(r, BR_ICONWIDTH));
        // kept as x y width height, given as y x and height width
        int at = (kind == SK_ROOT || haswindowrecord(kind) ? WR_POSN : 11) + (prop != GP_POSN ? 8 : 0);
        return floatpair(posnpart(r, at + 4), posnpart(r, at));
    }
    case GP_COORD: {
        int b = guicoordcell(kind);
        return wordvalue(coordwords, b < 0 ? 2 : r[b]);
    }
    case GP_ALIGN:
    case GP_TICKALIGN:
        return wordvalue(alignwords, kind == SK_WINDOW || kind == GC_SPLITTER ? r[RB_ALIGN] : 0);
    case GP_EVENT:
        return evlist_value(o[GO_EVENTS]);
    case GP_ALLEVENTS:
        if (isref(o[GO_EVENTS])) return evlist_value(o[GO_EVENTS]);
        return itemvector(1, [](UW) { return itemvector(2, [](UW) { return emptytext(); }); });
    case GP_DATA:
        return stored(P(o[GO_STORE])[PS_DATA], emptynums);
    case GP_STYLE:
        return wordvalue(stylewords, r[RB_STYLE]);
    case GP_ITEMS:
    case GP_SPINITEMS:
    case GP_CUE:
        if (GO_SLOT + 3 > 4 + o[GO_NSLOTS]) return emptytext();
        [[fallthrough]];
    case GP_BTNS:
    case GP_STARTIN:
    case GP_FILE:
        return stored(o[GO_SLOT + 3], emptytext);
    case GP_BITS:
    case GP_CMAP:
    case GP_CBITS:
    case GP_MASK:
        if (cls == GC_BITMAP && prop != GP_MASK) return bitmap_getarray(n, prop);
        if (isiconclass(cls)) return icon_getarray(n, prop);
        APLERR(ERR_NONCE);
    case GP_KEEPBITS:
        if (cls == GC_BITMAP || isiconclass(cls)) return boolean(r[BR_KEEPBITS]);
        APLERR(ERR_NONCE);
    case GP_HOTSPOT:
        if (cls == GC_CURSOR) return gui_intpair(recget<int32_t>(r, BR_HOTSPOTY), recget<int32_t>(r, BR_HOTSPOTX));
        APLERR(ERR_NONCE);
    case GP_RTFTEXT:
        if (cls == GC_RICHEDIT) return richedit_rtftext(n);
        APLERR(ERR_NONCE);
    case GP_PAGEWIDTH:
        return A(mkint(cls == GC_RICHEDIT ? recget<int32_t>(r, RE_PAGEWIDTH) : 0));
    case GP_CURRENTCOLOR: return gui_rgbvalue(recget<uint32_t>(r, WR_CURRENTCOLOR));
    case GP_DEFAULTCOLORS:
    case GP_CUSTOMCOLORS: return colorlist_get(n, prop == GP_CUSTOMCOLORS);
    case GP_ROWS:
        return A(mkint(cls == GC_COMBO || cls == GC_COMBOEX ? recget<int32_t>(r, WR_ROWS) : -1));
    case GP_THUMB:
    case GP_RANGE:
    case GP_LIMITS:
        if (spin_is(n) && prop != GP_RANGE) return spin_property(n, prop);
        if (!hasrange(kind, cls)) return A(mkint(0));
        if (prop == GP_LIMITS) return gui_intpair(recget<int32_t>(r, WR_LOWER), recget<int32_t>(r, WR_UPPER));
        return A(mkint(recget<int32_t>(r, prop == GP_THUMB ? WR_THUMB : WR_UPPER)));
    case GP_DIRECTORY:
    case 44:   // Target
        return stored(o[GO_SLOT + 1], emptytext);
    case GP_FILTERS:
        return stored(o[GO_SLOT + 2], emptytext);
    case GP_FONT:
    case GP_FONTOBJ: {
        W v = fontobj_value(n);
        if (gui_isnamedref(v)) return gui_namedrefshow(v);
        W made = fontobj_find(n).holder == n && guisvc.fontdesc ? guisvc.fontdesc(n) : 0;
        return made ? made : stored(v, emptytext);
    }
    case GP_DEFAULT:
        // which button of a MsgBox; the Default property bit of the others
        return A(mkint(int32_t(cls == GC_MSGBOX ? field(flags, 7, 2) : field(flags, 8, 1))));
    case GP_ACCEPTFILES:
        return boolean(flags & 0x40000000);
    case GP_3D:
    case GP_EDGESTYLE:
        return wordvalue(edgewords, int(field(flags, GF_EDGESHIFT, 4)));
    case GP_TRANSLATE:
        return wordvalue(translatewords, int(field(flags, GF_TRANSSHIFT, 2)));
    case GP_KEEPONCLOSE:
        return boolean(flags & GF_KEEPONCLOSE);
    case GP_DRAGABLE:
        return A(mkint(flags & GF_DRAGABLE ? 1 + (flags & GF_DRAGOWN ? 1 : 0) : 0));
    case GP_ACTIVE:
    case GP_VISIBLE:
        return boolean(flags & statebit(prop));
    case GP_STATE:
        return A(mkint(int32_t(field(flags, 16, 2))));
    case GP_SIZEABLE:
        return boolean(flags & 2);
    case GP_HASBUTTONS:
    case GP_CHECKED:
        return boolean(flags & 0x20);
    case GP_CANCEL:
    case GP_BUTTONSACCEPTFOCUS:
        return boolean(flags & 0x200);
    case GP_WRAP:
    case GP_WRAP2:
        return boolean(flags & 0x400);
    case GP_HEADER:
        return boolean(flags & 0x800);
    case GP_AUTOARRANGE:
        return boolean(flags & 0x1000);
    case GP_HASLINES:
        return A(mkint(int32_t(field(flags, 7, 2))));
    case GP_SELDATE:
        return calendar_seldate(n);
    case GP_DATETIME:
        return calendar_datetime(n);
    case GP_CALENDARCOLS:
        if (cls != GC_CALENDAR && cls != GC_DATETIMEPICKER) APLERR(ERR_NONCE);
        return calendar_cols(n);
    case GP_DATEFIELD:
        return wordvalue(datefieldwords, cls == GC_DATETIMEPICKER ? recget<int32_t>(r, WR_DATEFIELD) : 0);
    case GP_ONTOP:
        if (kind == SK_DRAWN) return A(mkint(grafx_ontop(r)));
        [[fallthrough]];
    case GP_SORTITEMS:
    case GP_HASCLEARBUTTON:
    case GP_SHOWCUEWHENFOCUSED:
    case GP_READONLY:
    case GP_HELPBUTTON:
    case GP_ELEVATED:
    case GP_SHOWCAPTIONS:
    case GP_WANTSRETURN:
        return boolean(kind == SK_WINDOW && (recget<uint32_t>(r, WR_FLAGS2) & gui_flags2bit(prop)));
    case GP_NOTE:
        return stored(valuesitem(o, PVI_NOTE), emptytext);
    case GP_POPUP:
        return stored(valuesitem(o, PVI_POPUP), emptytext);
    case GP_FILEMODE:
        return wordvalue(filemodewords, int(field(flags, 12, 1)));
    case GP_YIELD:
        return A(mkint(guisvc.yield));
    case GP_XRANGE:
    case GP_YRANGE: {
        double d[4];
        std::memcpy(d, P(o[GO_STORE]) + PS_RANGES, sizeof d);
        int k = prop == GP_XRANGE ? 0 : 2;
        return floatpair(d[k], d[k + 1]);
    }
    case GP_INDEX:
        if (cls == GC_COOLBAND) {
            // a live band's place, else the one given
            int32_t i = guisvc.bandindex ? guisvc.bandindex(n) : -1;
            if (i < 0) i = recget<int32_t>(r, CB_INDEX);
            return i == CB_NOINDEX ? A(mkint(-1)) : A(mkint(i + curio()));
        }
        return A(mkint(recget<int32_t>(r, 15)));
    case GP_LSTYLE:
        return A(mkint(recget<int32_t>(r, 35)));
    case GP_STEP:
        if (spin_is(n)) return spin_property(n, prop);
        if (cls == GC_PROGRESSBAR && kind == SK_WINDOW) return A(mkint(recget<int32_t>(r, WR_STEP)));
        if (hasrange(kind, cls)) return gui_intpair(recget<int32_t>(r, WR_STEP), recget<int32_t>(r, WR_PAGESTEP));
        return gui_intpair(int32_t(recget<double>(r, 48)), int32_t(recget<double>(r, 40)));
    case GP_CURSOR:
    case GP_CURSOROBJ: {
        W v = P(o[GO_STORE])[PS_CURSOR];
        return gui_isnamedref(v) ? gui_namedrefshow(v) : stored(v, emptytext);
    }
    case GP_ICON:
    case GP_ICONOBJ:
        return stored(P(o[GO_STORE])[PS_ICON], emptytext);
    case GP_BITMAP:
    case GP_PICTURE:
        return picture_show(P(o[GO_STORE])[PS_PICTURE], haswindowrecord(kind) ? recget<uint32_t>(r, WR_FLAGS2) : 0);
    case GP_BTNPIX:
        return btnpix_show(P(o[GO_STORE])[PS_BTNPIX]);
    case GP_HINTOBJ:
    case GP_TIPOBJ:
        return stored(valuesitem(o, prop == GP_HINTOBJ ? PVI_HINTOBJ : PVI_TIPOBJ), emptytext);
    case GP_SPLITOBJ1:
    case GP_SPLITOBJ2: {
        W v = valuesitem(o, prop == GP_SPLITOBJ1 ? PVI_SPLITOBJ1 : PVI_SPLITOBJ2);
        return gui_isnamedref(v) ? gui_namedrefshow(v) : stored(v, emptytext);
    }
    case GP_IMAGEINDEX:
        if (cls != GC_TOOLBUTTON) APLERR(ERR_NONCE);
        return stored(valuesitem(o, PVI_IMAGEINDEX), [] { return A(mkint(-1)); });
    case GP_TABOBJ:
        return tabobj_show(n);
    case GP_TABSIZE: {
        // a fixed width is the control's: its first tab says what it is now
        if (cls != GC_TABCONTROL || kind != SK_WINDOW) return floatpair(-1, -1);
        if (guisvc.tabsize) guisvc.tabsize(n, false);
        const uint8_t* t = guirec(n);
        return floatpair(recget<double>(t, TC_TABWIDTH), recget<double>(t, TC_TABHEIGHT));
    }
    case GP_IMAGELISTOBJ:
        if (cls != GC_BUTTONEDIT && cls != GC_TOOLCONTROL) APLERR(ERR_NONCE);
        [[fallthrough]];
    case GP_IMAGELISTOBJ2:
        return imagelists_show(valuesitem(o, PVI_MENUIMAGES));
    case GP_IMAGEINDEX2:
        if (cls == GC_BUTTONEDIT && kind == SK_WINDOW) return A(mkint(recget<int32_t>(r, BE_IMAGEINDEX) + curio()));
        return A(mkint(menuimageindex(r) + curio()));
    case GP_HINT:
    case GP_TIP:
        return stored(valuesitem(o, prop == GP_HINT ? PVI_HINT : PVI_TIP), emptytext);
    case GP_ACCELERATOR: {
        W a = valuesitem(o, PVI_ACCEL);
        return isref(a) ? si_ref(a) : gui_intpair(0, 0);
    }
    case GP_DRAWMODE:
        return A(mkint(kind == SK_DRAWN ? grafx_drawmode(o) : 13));
    case GP_RADIUSMODE: {
        uint32_t m = field(flags, 7, 2);
        return A(mkint(m ? int32_t(m) - 2 : 0));
    }
    case GP_ATTACH: {
        uint8_t a[4] = {};
        if (haswindowrecord(kind)) std::memcpy(a, r + WR_ATTACH, 4);
        // top, left, bottom, right: the near edge, the far edge or none
        return itemvector(4, [&a](UW i) {
            const char* w = a[i] == 0 ? "None" : a[i] == 1 ? (i % 2 ? "Right" : "Bottom") : (i % 2 ? "Left" : "Top");
            return A(mkstr8(w, std::strlen(w)));
        });
    }
    case GP_INTERVAL: {
        if (kind != GC_TIMER) return A(mkint(0));
        W* v = mkfloat(recget<double>(r, TR_INTERVAL));
        squeeze_array(v);
        return A(v);
    }
    case GP_FCOL:
    case GP_BCOL: {
        static constexpr uint8_t dflt[4] = {};
        int at = colourcell(kind, prop);
        return gui_colourvalue(at < 0 ? dflt : r + at);
    }
    case GP_ICONPOSN: {
        // a form that was never minimised has no icon position
        if (kind != SK_WINDOW || (cls != GC_FORM && cls != GC_SUBFORM)) return gui_intpair(-1, -1);
        int32_t y = recget<int32_t>(r, WR_ICONY), x = recget<int32_t>(r, WR_ICONX);
        return y == ICONPOSN_NONE || x == ICONPOSN_NONE ? gui_intpair(-1, -1) : gui_intpair(y, x);
    }
    case GP_MASKCOL:
    case GP_ALPHABLEND: {
        int32_t pair[2] = {0, 256};
        guilayered_get(n, pair);
        if (prop == GP_ALPHABLEND) return A(mkint(pair[1]));
        uint8_t cell[4];
        std::memcpy(cell, pair, sizeof cell);
        return gui_colourvalue(cell);
    }
    case GP_IMAGECOUNT: return A(mkint(guisvc.imagecount ? guisvc.imagecount(n) : 0));
    case GP_TEXTSIZE: return gui_intpair(0, 0);   // no text named to measure
    case GP_FONTLIST:
        // the fonts are the window side's to list
        if (!guisvc.fontlist) APLERR(ERR_NONCE);
        return guisvc.fontlist(n);
    case GP_MASKED: return A(mkint(int32_t(field(flags, GF_MASKEDSHIFT, 2))));
    case GP_MAPCOLS: return boolean(field(flags, GF_MAPCOLSSHIFT, 1));
    case GP_METHODLIST: return gui_listmethods(cls);
    case GP_CHILDLIST: return guichildlist(cls);
    case GP_EVENTLIST: return gui_listevents(cls, false);
    case GP_PROPLIST: return guiproplist(cls);
    case GP_PRINTLIST: return printlist();
    case GP_VALUE:
        if (fieldobj_is(n)) return fieldobj_getvalue(n);
        APLERR(ERR_NONCE);
    case GP_FIELDTYPE:
        return wordvalue(fieldtypewords, fieldobj_is(n) ? recget<int32_t>(r, FR_FIELDTYPE) : 0);
    case GP_DECIMALS:
        return A(mkint(fieldobj_is(n) ? recget<int32_t>(r, FR_DECIMALS) : -1));
    case GP_VALIDIFEMPTY:
        return boolean(flags & GF_VALIDIFEMPTY);
    case GP_FORMATSTRING:
        return stored(GO_SLOT + 5 <= 4 + o[GO_NSLOTS] ? o[GO_SLOT + 5] : 0, emptytext);
    case GP_CUSTOMFORMAT:
        return stored(cls == GC_DATETIMEPICKER ? valuesitem(o, PVI_CUSTOMFORMAT) : 0, emptytext);
    default:
        if (calendar_settingat(prop) >= 0) return calendar_setting(n, prop);
        if (calendar_calstyleindex(prop) >= 0) return datetime_calstyle(n, prop);
        // the readers of window, font, printer and COM services
        APLERR(ERR_NONCE);
    }
}

void SetSingleProp(int32_t n, int prop) {
    W* o = guiobj_at(n);
    uint8_t* r = guirec_of(o);
    int kind = r[RB_KIND];
    int cls = recpropclass(r);
    if (kind == SK_ROOT && prop >= 1 && prop < GUI_MEMBERBASE && !(propvalid(prop, GC_ROOT) & PV_SET))
        APLERR(ERR_DOMAIN);
    // a drawn object's values were stored by its validation, a Clipboard's are put together
    if (kind == SK_DRAWN && grafx_slot(cls, prop)) return;
    if (cls == GC_CLIPBOARD && clip_isformatprop(prop)) return;
    uint8_t valid = propvalid(prop, cls);
    if ((valid & PV_STYLE) && (valid & PV_SET)) {
        const uint32_t* sb = propstage.stylebits;
        int at = styleword(kind, cls);
        // a window keeps them with its explicit styles, and its live window follows
        if (at < 0) {
            gui_keepstylebits(n, sb);
            if (guisvc.applystate) guisvc.applystate(n, prop);
            return;
        }
        uint32_t w = recget<uint32_t>(r, at);
        recset<uint32_t>(r, at, (sb[1] & sb[0]) | (~sb[1] & w));
        if (cls == GC_COOLBAND) follow(n, prop, nullptr);
        return;
    }
    if (cls == GC_PRINTER && printer_setprop(n, prop)) return;
    if (cls == GC_HTMLRENDERER && html_setprop(n, prop)) return;
    if (cls == GC_FONT && font_setprop(n, prop)) {
        if (guisvc.fontapply) guisvc.fontapply(n);
        return;
    }
    if (items_class(cls) && items_setprop(n, prop)) return;
    if (cls == GC_GRID && grid_setprop(n, prop)) return;
    if (cls == GC_OLECLIENT && olecli_setprop(n, prop)) return;
    if (dock_setprop(n, prop)) return;
    switch (prop) {
    case GP_TYPE:
    case GP_MASKED:
    case GP_MAPCOLS:
        // a list's colour mode and recolouring are those it was made with
        APLERR(ERR_NONCE);
    case GP_CAPTION:
    case GP_CAPTION2:
    case GP_TEXT:
        if (W* w = textword(o, cls, prop)) {
            int item = owncaption(cls, prop) ? SV_CAPTION2 : int(SV_TEXT);
            if (kind != SK_WINDOW) {
                setword(w, item);
            } else {
                keepnotmatrix(r);
                text_set(n, int(w - o), stage_take(item));
            }
        }
        // a menu entry's, a tool bar button's, a tab's or a status field's control shows it
        if (kind != SK_WINDOW || tab_istab(cls)) follow(n, prop, nullptr);
        return;
    case GP_SELITEMS:
        selitems_set(n);
        return;
    case GP_FIELDTYPE:
        // a field's type is the one it was made with
        APLERR(ERR_NONCE);
    case GP_DECIMALS:
        if (fieldobj_is(n)) fieldobj_setdecimals(n, propstage.decimals);
        return;
    case GP_VALIDIFEMPTY:
        setflags(n, GF_VALIDIFEMPTY);
        return;
    case GP_FORMATSTRING:
        if (fieldobj_is(n)) fieldobj_reformat(n);
        else if (GO_SLOT + 5 <= 4 + o[GO_NSLOTS]) setword(&o[GO_SLOT + 5], SV_FORMAT);
        return;
    case GP_VALUE: {
        if (!fieldobj_is(n)) APLERR(ERR_DOMAIN);
        ProtectedLocal v;
        protpush(&v, stage_take(SV_VALUE));
        fieldobj_setvalue(n, &v.pocket);
        protdrop(&v);
        return;
    }
    case GP_READONLY:
    case GP_SHOWCUEWHENFOCUSED:
        if (kind != SK_WINDOW) return;
        recset<uint32_t>(r, WR_FLAGS2, (recget<uint32_t>(r, WR_FLAGS2) & ~gui_flags2bit(prop)) |
                                           (propstage.flags2 & gui_flags2bit(prop)));
        if (prop == GP_READONLY) readonly_set(n);
        else cuebanner_set(n);
        return;
    case GP_CUE:
        if (GO_SLOT + 3 <= 4 + o[GO_NSLOTS]) setword(&o[GO_SLOT + 3], SV_ITEMS);
        cuebanner_set(n);
        return;
    case GP_ELEVATED:
        recset<uint32_t>(r, WR_FLAGS2, (recget<uint32_t>(r, WR_FLAGS2) & ~gui_flags2bit(prop)) |
                                           (propstage.flags2 & gui_flags2bit(prop)));
        button_setshield(n);
        return;
    case GP_POPUP:
        setword(&valuesitem(o, PVI_POPUP), SV_POPUP);
        return;
    case GP_SHOWCAPTIONS:
        if (kind != SK_WINDOW) return;
        recset<uint32_t>(r, WR_FLAGS2, (recget<uint32_t>(r, WR_FLAGS2) & ~gui_flags2bit(prop)) |
                                           (propstage.flags2 & gui_flags2bit(prop)));
        if (guisvc.applystate) guisvc.applystate(n, prop);
        return;
    case GP_NOTE:
        setword(&valuesitem(o, PVI_NOTE), SV_NOTE);
        button_setnote(n);
        return;
    case GP_SELTEXT:
        seltext_set(n);
        return;
    case GP_POSN:
    case GP_SIZE: {
        // staged as given (y x, height width); a window record keeps x y width height
        const float* v = prop == GP_POSN ? propstage.posn : propstage.size;
        if (ismenukind(kind) && prop == GP_POSN) {
            // one number moves an entry; a popup Menu opens where two say
            if (v[1] >= POSN_NONE && v[0] < POSN_NONE) {
                // the live menu moves the entry from where it is now
                if (guisvc.applystate) guisvc.applystate(n, GP_POSN);
                else recset<int32_t>(r, menuposnat(kind), int32_t(v[0]));
            } else if (kind <= 7) {
                recset<float>(r, MR_POPUPY, v[0]);
                recset<float>(r, MR_POPUPX, v[1]);
            }
            return;
        }
        int at = kind == GC_LOCATOR ? 15 : kind == GC_SPLITTER ? SPR_POSN + 4 : haswindowrecord(kind) || kind == GC_STATUSFIELD ? WR_POSN + 4 : -1;
        if (at < 0) return;
        for (int i = 0; i < 2; i++)
            if (v[i] < POSN_NONE) recset<float>(r, at - 4 * i + (prop == GP_SIZE ? 8 : 0), v[i]);
        if (kind == GC_SPLITTER && guisvc.splitterfollow) guisvc.splitterfollow(n, prop);
        follow(n, prop, nullptr);
        return;
    }
    case GP_XRANGE:
    case GP_YRANGE: {
        // a control of a foreign component keeps no ranges
        if (kind == GC_OCXCONTROL || kind == GC_VBXCONTROL) return;
        W* d = P(o[GO_STORE]) + PS_RANGES;
        CoordRanges old;
        std::memcpy(&old, d, sizeof old);
        const double* v = prop == GP_XRANGE ? propstage.xrange : propstage.yrange;
        std::memcpy(d + (prop == GP_XRANGE ? 0 : 2), v, 2 * sizeof(double));
        follow(n, prop, &old);
        return;
    }
    case GP_FCOL:
    case GP_BCOL:
        if (int at = colourcell(kind, prop); at >= 0) std::memcpy(r + at, prop == GP_FCOL ? propstage.fcol : propstage.bcol, 4);
        if (ismenukind(kind) || kind == GC_STATUSFIELD || cls == GC_COOLBAND || cls == GC_COOLBAR) follow(n, prop, nullptr);
        if (kind == GC_SPLITTER && guisvc.splitterfollow) guisvc.splitterfollow(n, prop);
        return;
    case GP_CHECKED:
        setflags(n, 0x20);
        follow(n, prop, nullptr);
        return;
    case GP_HASBUTTONS:
    case GP_HASLINES:
    case GP_WRAP:
    case GP_AUTOARRANGE:
        // the switches of tree and list views, followed by the live window
        setflags(n, prop == GP_HASBUTTONS ? 0x20 : prop == GP_HASLINES ? 3u << 7 : prop == GP_WRAP ? 0x400 : 0x1000);
        if (kind == SK_WINDOW && guisvc.viewstyle) guisvc.viewstyle(n, prop);
        return;
    case GP_COORD: {
        if (kind == SK_ROOT && propstage.coord == 2) APLERR(ERR_NONCE);
        int b = guicoordcell(kind);
        if (b >= 0) r[b] = uint8_t(propstage.coord);
        return;
    }
    case GP_STYLE:
        if (cls != GC_BUTTON && cls != 3 && cls != GC_MSGBOX && cls != GC_ICON && cls != GC_LOCATOR &&
            cls != GC_STATUSFIELD)
            APLERR(ERR_NONCE);
        r[RB_STYLE] = propstage.style;
        return;
    case GP_DEFAULT:
    case GP_RADIUSMODE:
        // a Button's Default is bit 8; bit 7 says whether it is drawn as the default now
        setflags(n, prop == GP_DEFAULT && cls != GC_MSGBOX ? 1u << 8 : 3u << 7);
        if (prop == GP_DEFAULT && kind == SK_WINDOW && guisvc.applystate) guisvc.applystate(n, prop);
        return;
    case GP_BTNS:
        setword(&o[GO_SLOT + 3], SV_ITEMS);
        recset<int32_t>(guirec(n), 13, propstage.btns);
        return;
    case GP_ITEMS:
        if (kind == SK_WINDOW) keepnotmatrix(r);
        items_set(n);
        return;
    case GP_SPINITEMS:
        setword(&o[GO_SLOT + 3], SV_ITEMS);
        spin_itemsrange(n);
        return;
    case GP_WRAP2:
        setflags(n, 0x400);
        return;
    case GP_ALIGN:
    case GP_TICKALIGN:
        if (kind == SK_WINDOW || kind == GC_SPLITTER) r[RB_ALIGN] = uint8_t(propstage.align);
        return;
    case GP_PARAFORMAT:
        // the staged format goes to the live control
        if (kind == SK_WINDOW && guisvc.applystate) guisvc.applystate(n, prop);
        return;
    case GP_MASKCOL:
    case GP_ALPHABLEND:
        guilayered_set(n, prop == GP_ALPHABLEND,
                       prop == GP_ALPHABLEND ? propstage.alpha : recget<int32_t>(propstage.maskcol, 0));
        if (kind == SK_WINDOW && guisvc.applystate) guisvc.applystate(n, GP_ALPHABLEND);
        return;
    case GP_ROWS:
        if (cls == GC_COMBO || cls == GC_COMBOEX) recset<int32_t>(r, WR_ROWS, propstage.rows);
        return;
    case GP_CURRENTCOLOR:
        gui_setcurrentcolor(n, propstage.currentcolor);
        return;
    case GP_DEFAULTCOLORS:
    case GP_CUSTOMCOLORS:
        // kept where creation keeps them, for the control made again
        setword(&o[prop == GP_DEFAULTCOLORS ? GO_SLOT + 2 : GO_SLOT + 3],
                prop == GP_DEFAULTCOLORS ? SV_CAPTION2 : SV_ITEMS);
        if (cls == GC_COLORBUTTON && guisvc.applystate) guisvc.applystate(n, prop);
        return;
    case GP_RTFTEXT:
        if (cls != GC_RICHEDIT) APLERR(ERR_NONCE);
        richedit_rtfset(n);
        return;
    case GP_PAGEWIDTH:
        if (cls != GC_RICHEDIT) return;
        recset<int32_t>(r, RE_PAGEWIDTH, propstage.rows);
        richedit_pagewidthset(n);
        return;
    case GP_THUMB:
    case GP_RANGE:
    case GP_LIMITS:
        if (spin_is(n)) return spin_setproperty(n, prop);
        // the control keeps the thumb inside its limits, and the record with it
        if (!hasrange(kind, cls)) return;
        if (prop == GP_THUMB) recset<int32_t>(r, WR_THUMB, propstage.thumb);
        if (prop == GP_RANGE && propstage.range < recget<int32_t>(r, WR_LOWER)) APLERR(ERR_DOMAIN);
        if (prop == GP_LIMITS) recset<int32_t>(r, WR_LOWER, propstage.lower);
        if (prop != GP_THUMB) recset<int32_t>(r, WR_UPPER, propstage.range);
        if (guisvc.applystate) guisvc.applystate(n, GP_THUMB);
        return;
    case GP_EVENT:
    case GP_ALLEVENTS: {
        W& staged = itemsof(guitable())[GT_EVSTAGE];
        W list = si_ref(staged);
        W* obj = guiobj_at(n);
        if (isref(obj[GO_EVENTS])) _relpref(&obj[GO_EVENTS]);
        obj[GO_EVENTS] = list;
        evlist_fixns(n);
        return;
    }
    case GP_DATA:
        setword(&P(o[GO_STORE])[PS_DATA], SV_DATA);
        return;
    case GP_CURSOR:
    case GP_CURSOROBJ:
        setword(&P(o[GO_STORE])[PS_CURSOR], SV_CURSOR);
        if (guisvc.applystate) guisvc.applystate(n, GP_CURSOR);
        return;
    case GP_ICON:
    case GP_ICONOBJ:
        setword(&P(o[GO_STORE])[PS_ICON], SV_ICON);
        if (guisvc.applystate) guisvc.applystate(n, GP_ICON);
        return;
    case GP_BITMAP:
    case GP_PICTURE:
        setword(&P(o[GO_STORE])[PS_PICTURE], SV_PICTURE);
        if (haswindowrecord(kind))
            recset<uint32_t>(r, WR_FLAGS2, (recget<uint32_t>(r, WR_FLAGS2) & ~PICTURE_STYLEBITS) |
                                               (propstage.flags2 & PICTURE_STYLEBITS));
        if (guisvc.applystate) guisvc.applystate(n, GP_PICTURE);
        return;
    case GP_BTNPIX:
        setword(&P(o[GO_STORE])[PS_BTNPIX], SV_BTNPIX);
        if (guisvc.applystate) guisvc.applystate(n, GP_BTNPIX);
        return;
    case GP_IMAGELISTOBJ:
        // a ButtonEdit names its lists as a Menu does, a tool bar its buttons' lists
        if (cls != GC_BUTTONEDIT && cls != GC_TOOLCONTROL) return;
        [[fallthrough]];
    case GP_IMAGELISTOBJ2:
        setword(&valuesitem(o, PVI_MENUIMAGES), SV_MENUIMAGES);
        if (ismenukind(kind) || cls == GC_BUTTONEDIT) follow(n, prop, nullptr);
        else if (cls == GC_TOOLCONTROL && guisvc.applystate) guisvc.applystate(n, prop);
        return;
    case GP_IMAGEINDEX:
        // a tool bar button's image
        if (cls != GC_TOOLBUTTON) return;
        setword(&valuesitem(o, PVI_IMAGEINDEX), SV_BUTTONIMAGE);
        if (guisvc.applystate) guisvc.applystate(n, prop);
        return;
    case GP_IMAGEINDEX2:
        menuimageindex_set(r, propstage.imageindex);
        if (cls == GC_BUTTONEDIT && kind == SK_WINDOW) recset<int32_t>(r, BE_IMAGEINDEX, propstage.imageindex);
        if (ismenukind(kind) || cls == GC_BUTTONEDIT) follow(n, prop, nullptr);
        return;
    case GP_HINTOBJ:
    case GP_TIPOBJ:
        setword(&valuesitem(o, prop == GP_HINTOBJ ? PVI_HINTOBJ : PVI_TIPOBJ),
                prop == GP_HINTOBJ ? SV_HINTOBJ : SV_TIPOBJ);
        return;
    case GP_SPLITOBJ1:
    case GP_SPLITOBJ2:
        setword(&valuesitem(o, prop == GP_SPLITOBJ1 ? PVI_SPLITOBJ1 : PVI_SPLITOBJ2),
                prop == GP_SPLITOBJ1 ? SV_SPLITOBJ1 : SV_SPLITOBJ2);
        if (kind == GC_SPLITTER && guisvc.splitterfollow) guisvc.splitterfollow(n, prop);
        return;
    case GP_TABOBJ:
        subform_settabobj(n, stage_take(SV_TABOBJ), true);
        return;
    case GP_TABSIZE:
        if (cls != GC_TABCONTROL || kind != SK_WINDOW) return;
        recset<double>(r, TC_TABWIDTH, propstage.tabsize[0]);
        recset<double>(r, TC_TABHEIGHT, propstage.tabsize[1]);
        if (guisvc.tabsize) guisvc.tabsize(n, true);
        return;
    case GP_HINT:
    case GP_TIP:
        setword(&valuesitem(o, prop == GP_HINT ? PVI_HINT : PVI_TIP), prop == GP_HINT ? SV_HINT : SV_TIP);
        if (prop == GP_TIP && guisvc.applystate) guisvc.applystate(n, GP_TIP);
        return;
    case GP_ACCELERATOR:
        setword(&valuesitem(o, PVI_ACCEL), SV_ACCEL);
        return;
    case GP_FONT:
    case GP_FONTOBJ:
        if (GO_SLOT + 1 <= 4 + o[GO_NSLOTS]) setword(&o[GO_SLOT + 1], SV_FILEDIR);
        if (guisvc.fontchanged) guisvc.fontchanged(n);
        return;
    case GP_3D:
    case GP_EDGESTYLE:
        setflags(n, 15u << GF_EDGESHIFT);
        if (kind == SK_DRAWN && grafxsvc.changed) grafxsvc.changed(n);
        if (kind == GC_STATUSFIELD) follow(n, prop, nullptr);
        return;
    case GP_BORDER:
        // a field's frame is drawn by its bar; a window's is the one it was made with
        if (kind != GC_STATUSFIELD) APLERR(ERR_DOMAIN);
        setflags(n, 3u << 2);
        follow(n, prop, nullptr);
        return;
    case GP_DRAWMODE:
        if (kind != SK_DRAWN) return;
        guirec(n)[DR_DRAWMODE] = uint8_t(propstage.drawmode);
        if (grafxsvc.changed) grafxsvc.changed(n);
        return;
    case GP_TRANSLATE:
        if (kind == SK_ROOT && field(propstage.flags, GF_TRANSSHIFT, 2) == 2) APLERR(ERR_DOMAIN);
        setflags(n, 3u << GF_TRANSSHIFT);
        return;
    case GP_KEEPONCLOSE:
        setflags(n, GF_KEEPONCLOSE);
        return;
    case GP_DRAGABLE:
        setflags(n, GF_DRAGABLE | GF_DRAGOWN);
        return;
    case GP_ACTIVE:
    case GP_VISIBLE:
        setflags(n, statebit(prop));
        follow(n, prop, nullptr);
        if (kind == GC_SPLITTER && guisvc.splitterfollow) guisvc.splitterfollow(n, prop);
        return;
    case GP_STATE:
        setflags(n, 3u << 16);
        follow(n, prop, nullptr);
        return;
    case GP_ICONPOSN:
        // the window side places the icon and keeps where
        follow(n, prop, nullptr);
        return;
    case GP_SIZEABLE:
        setflags(n, 2);
        return;
    case GP_CANCEL:
        // a Button's Cancel is bit 9; its form keeps one Cancel button
        setflags(n, 1u << 9);
        if (kind == SK_WINDOW && guisvc.applystate) guisvc.applystate(n, prop);
        return;
    case GP_BUTTONSACCEPTFOCUS:
        // read when the focus moves
        setflags(n, GF_BUTTONSFOCUS);
        return;
    case GP_ONTOP:
        if (kind == SK_DRAWN) {
            setflags(n, 3u << GF_ONTOPSHIFT);
            if (grafxsvc.changed) grafxsvc.changed(n);
            return;
        }
        if (kind != SK_WINDOW) return;
        recset<uint32_t>(r, WR_FLAGS2, (recget<uint32_t>(r, WR_FLAGS2) & ~gui_flags2bit(prop)) |
                                           (propstage.flags2 & gui_flags2bit(prop)));
        if (guisvc.applystate) guisvc.applystate(n, prop);
        return;
    case GP_TABINDEX:
        // the object moves in its parent's child list
        if (isref(o[GO_PARENT])) {
            guiunlink(o);
            guichild_insert(o, propstage.tabindex);
        }
        return;
    case GP_FILEMODE:
        setflags(n, 1u << 12);
        return;
    case GP_YIELD:
        recset<int32_t>(r, 28, propstage.yield);
        guisvc.yield = propstage.yield;
        return;
    case GP_DIRECTORY:
    case 44:   // Target
        setword(&o[GO_SLOT + 1], SV_FILEDIR);
        return;
    case GP_FILTERS:
        setword(&o[GO_SLOT + 2], SV_CAPTION2);
        return;
    case GP_STARTIN:
    case GP_FILE:
        setword(&o[GO_SLOT + 3], SV_ITEMS);
        return;
    case GP_BITS:
    case GP_CMAP:
    case GP_CBITS:
    case GP_MASK:
        if (cls != GC_BITMAP && !isiconclass(cls)) return;
        if (prop == GP_MASK && cls == GC_BITMAP) return;
        setword(&o[imagearray_word(prop)], imagearray_stageitem(prop));
        if (auto rebuild = cls == GC_BITMAP ? bitmap_refreshhook : icon_refreshhook) rebuild(n);
        return;
    case GP_KEEPBITS:
        if (cls != GC_BITMAP && !isiconclass(cls)) return;
        r[BR_KEEPBITS] = propstage.keepbits;
        if (cls == GC_BITMAP) bitmap_keepbits(n);
        else icon_keepbits(n);
        return;
    case GP_INDEX:
        if (kind == GC_FILEBOX) recset<int32_t>(r, 15, propstage.pair[0]);
        if (cls == GC_COOLBAND) {
            recset<int32_t>(r, CB_INDEX, propstage.pair[0] - curio());
            if (guisvc.bandmove) guisvc.bandmove(n, propstage.pair[0] - curio());
        }
        return;
    case GP_LSTYLE:
        if (kind == GC_LOCATOR) recset<int32_t>(r, 35, propstage.range);
        return;
    case GP_STEP:
        if (spin_is(n)) return spin_setproperty(n, prop);
        if (hasrange(kind, cls)) {
            recset<int32_t>(r, WR_STEP, propstage.step[0]);
            recset<int32_t>(r, WR_PAGESTEP, propstage.step[1]);
            if (guisvc.applystate) guisvc.applystate(n, GP_THUMB);
        }
        if (kind == GC_LOCATOR) {
            recset<double>(r, 48, propstage.step[0]);
            recset<double>(r, 40, propstage.step[1]);
        }
        return;
    case GP_SELDATE:
        calendar_setseldate(n);
        follow(n, prop, nullptr);
        return;
    case GP_DATETIME:
        calendar_setdatetime(n);
        follow(n, prop, nullptr);
        return;
    case GP_CALENDARCOLS:
        if (cls != GC_CALENDAR && cls != GC_DATETIMEPICKER) return;
        calendar_setcols(n);
        follow(n, prop, nullptr);
        return;
    case GP_IMAGESIZE:
        // a Bitmap's Size is its image's: a new one resizes it
        if (cls != GC_BITMAP) APLERR(ERR_DOMAIN);
        if (bitmap_resizehook) bitmap_resizehook(n, propstage.size[0], propstage.size[1]);
        return;
    case GP_DATEFIELD:
        if (cls != GC_DATETIMEPICKER) APLERR(ERR_DOMAIN);
        recset<int32_t>(r, WR_DATEFIELD, propstage.datefield);
        follow(n, prop, nullptr);
        return;
    case GP_CUSTOMFORMAT:
        if (cls != GC_DATETIMEPICKER) APLERR(ERR_DOMAIN);
        setword(&valuesitem(o, PVI_CUSTOMFORMAT), SV_CUSTOMFORMAT);
        follow(n, prop, nullptr);
        return;
    default:
        if (calendar_calstyleindex(prop) >= 0) {
            datetime_setcalstyle(n, prop);
            follow(n, prop, nullptr);
            return;
        }
        if (calendar_settingat(prop) < 0) APLERR(ERR_DOMAIN);
        calendar_setsetting(n, prop);
        follow(n, prop, nullptr);
    }
}
