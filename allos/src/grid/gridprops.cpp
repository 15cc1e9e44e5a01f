// The Grid's own properties: checked, staged for their slots, record
// fields, flag bits or line items, set, and read back.
#include "grid/gridprops.h"

#include <cstring>
#include <initializer_list>

#include "controls/textpropop.h"
#include "grid/celleditor.h"
#include "grid/gridcellobjs.h"
#include "grid/gridcoords.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridscroll.h"
#include "grid/gridselect.h"
#include "grid/gridtitles.h"
#include "grid/gridvalues.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

// How a value is checked.
enum Check : uint8_t {
    CK_MATRIX,      // any matrix
    CK_SIZES,       // simple numbers of rank 0 or 1
    CK_NUMBERS,     // numbers, rank 0 or 1
    CK_BOOLEAN,     // 0 or 1
    CK_BOOLEANS,    // booleans, rank 0 or 1
    CK_BOOLPAIR,    // two booleans
    CK_BOOLMATRIX,  // a boolean matrix
    CK_INTMATRIX,   // a simple integer matrix
    CK_KEY,         // a virtual key 0-255 and a modifier 0-7
    CK_WORDS,       // a word of the row's table (CellSelect: one or more)
    CK_CHAR,        // one character
    CK_DEPTHS,      // title or tree depths
    CK_TITLES,      // text, or a vector of texts
    CK_COLOUR,      // one colour
    CK_COLOURS,     // one colour, or a vector of them
    CK_OBJECTS,     // objects by name or reference
    CK_EDITORS,     // objects, rank 0 or 1
    CK_ALIGN,       // alignment words
    CK_BYTES,       // one or two integers 0-255
    CK_NAMELISTS,   // a vector of property names or lists of them
    CK_SELITEMS,    // start cells and end cells
    CK_FORMATS,     // a text, or a vector of texts
};
// Where a value goes.
enum Store : uint8_t {
    ST_VALUES,      // Values, through its replacement
    ST_SIZES,       // a slot, in pixels
    ST_SLOT,        // a slot, as given (staged in item)
    ST_DEPTHS,      // a slot, 8-bit, with what depends on it
    ST_HIDDEN,      // the rows' collapsed ancestors (read only)
    ST_FLAGS,       // bits of the flag word (at: the mask)
    ST_NOTFLAG,     // a bit of the flag word that holds the inverse
    ST_RECORD,      // a record field of width bytes at at (staged in propstage.grid[item])
    ST_LINEITEM,    // a per-line item of the property store
    ST_WINFCOL,     // the window's own colour cells
    ST_WINBCOL,
    ST_SELITEMS,    // the selection, through its specification
    ST_EDITOR,      // a slot, through the cell editors' setter
};
struct Word {
    const char* word;
    int32_t value;
};
struct Words {
    const Word* words;
    int count;
    const char16_t* refusal;   // the message before an unknown word, or none
};
constexpr Word cellselectwords[] = {
    {"Any", 1},    {"Multi", 256},        {"Rows", 4},  {"MultiRows", 1024}, {"Columns", 8},
    {"MultiColumns", 2048}, {"Whole", 2}, {"Partial", 16}, {"MultiPartial", 4096}, {"None", 0},
};
constexpr Word inputmodewords[] = {{"Scroll", 0}, {"InCell", 1}, {"AlwaysScroll", 2}, {"AlwaysInCell", 3}, {"AutoEdit", 4}};
constexpr Word treestylewords[] = {
    {"LinesOnly", 1}, {"ImagesOnly", 2}, {"ImagesAndLines", 3}, {"AllImagesOnly", 6}, {"AllImagesAndLines", 7},
};
constexpr Words cellselect{cellselectwords, 10, u"Invalid grid selection type: "};
constexpr Words inputmode{inputmodewords, 5, nullptr};
constexpr Words treestyle{treestylewords, 5, u"Invalid Tree Style: "};

// The stage item is the one the object's building moves into the slot (or,
// for BCol, one that grid_created moves); for a record field it is the
// field's place in propstage.grid.
struct GridProp {
    int16_t prop;
    Check check;
    Store store;
    uint8_t item = 0;
    uint32_t at = 0;         // slot, record byte, flag mask or line item
    uint8_t width = 0;       // a record field's bytes
    int32_t initial = 0;     // a record field's value in a new grid
    const Words* words = nullptr;
};
constexpr int GP_CLIPCELLS = 245, GP_CELLSELECT = 240, GP_ROWTREEDEPTH = 270, GP_CELLSET = 251;
constexpr GridProp gridprops[] = {
    {7, CK_MATRIX, ST_VALUES, 18, GSL_VALUES},
    {GP_SELITEMS, CK_SELITEMS, ST_SELITEMS, SV_SELITEMS, GSL_SELITEMS},
    {29, CK_COLOURS, ST_SLOT, 6, GSL_FCOL},
    {30, CK_COLOURS, ST_SLOT, 47, GSL_BCOL},
    {228, CK_TITLES, ST_SLOT, 3, GSL_ROWTITLES},
    {229, CK_TITLES, ST_SLOT, 1, GSL_COLTITLES},
    {231, CK_SIZES, ST_SIZES, 10, GSL_TITLEWIDTH},
    {232, CK_SIZES, ST_SIZES, 11, GSL_CELLHEIGHTS},
    {233, CK_SIZES, ST_SIZES, 7, GSL_CELLWIDTHS},
    {234, CK_SIZES, ST_SIZES, 57, GSL_TITLEHEIGHT},
    {235, CK_OBJECTS, ST_SLOT, 28, GSL_CELLFONTS},
    {236, CK_EDITORS, ST_EDITOR, 12, GSL_INPUT},
    {238, CK_INTMATRIX, ST_EDITOR, 25, GSL_CELLTYPES},
    {GP_FORMATSTRING, CK_FORMATS, ST_EDITOR, SV_FORMAT, GSL_FORMATSTRING},
    {239, CK_BOOLPAIR, ST_FLAGS, 0, GRF_EXPANDROWS | GRF_EXPANDCOLS},
    {GP_CELLSELECT, CK_WORDS, ST_RECORD, 0, GRB_CELLSELECT, 2, 1, &cellselect},
    {241, CK_BOOLEANS, ST_LINEITEM, 44, GLI_RESIZEROWS},
    {242, CK_BOOLEANS, ST_LINEITEM, 45, GLI_RESIZECOLS},
    {243, CK_BOOLEAN, ST_RECORD, 1, GRB_RESIZEROWTITLES, 1, 0},
    {244, CK_BOOLEAN, ST_RECORD, 2, GRB_RESIZECOLTITLES, 1, 0},
    {GP_CLIPCELLS, CK_BOOLEAN, ST_NOTFLAG, 0, GRF_NOCLIP},
    {246, CK_KEY, ST_RECORD, 3, GRB_INPUTMODEKEY, 2, 113},
    {247, CK_WORDS, ST_RECORD, 4, GRB_INPUTMODE, 1, 0, &inputmode},
    {248, CK_COLOUR, ST_WINFCOL},
    {249, CK_COLOUR, ST_WINBCOL},
    {250, CK_NUMBERS, ST_SLOT, 32, GSL_SHOWINPUT},
    {GP_CELLSET, CK_BOOLMATRIX, ST_LINEITEM, 46, GLI_CELLSET},
    {252, CK_COLOURS, ST_SLOT, 34, GSL_ROWTITLEFCOL},
    {253, CK_COLOURS, ST_SLOT, 35, GSL_COLTITLEFCOL},
    {254, CK_DEPTHS, ST_DEPTHS, 38, GSL_ROWTITLEDEPTH},
    {255, CK_DEPTHS, ST_DEPTHS, 39, GSL_COLTITLEDEPTH},
    {256, CK_ALIGN, ST_SLOT, 36, GSL_ROWTITLEALIGN},
    {257, CK_ALIGN, ST_SLOT, 37, GSL_COLTITLEALIGN},
    {258, CK_CHAR, ST_RECORD, 5, GRB_OVERFLOWCHAR, 1, 0},
    {259, CK_CHAR, ST_RECORD, 6, GRB_ALIGNCHAR, 1, 0},
    {260, CK_COLOURS, ST_SLOT, 52, GSL_GRIDLINEFCOL},
    {261, CK_NUMBERS, ST_SLOT, 53, GSL_GRIDLINEWIDTH},
    {263, CK_NUMBERS, ST_SLOT, 56, GSL_ROWLINETYPES},
    {264, CK_NUMBERS, ST_SLOT, 55, GSL_COLLINETYPES},
    {265, CK_BOOLEAN, ST_FLAGS, 0, GRF_ENTERREADONLY},
    {268, CK_COLOURS, ST_SLOT, 67, GSL_ROWTITLEBCOL},
    {269, CK_COLOURS, ST_SLOT, 68, GSL_COLTITLEBCOL},
    {GP_ROWTREEDEPTH, CK_DEPTHS, ST_DEPTHS, 69, GSL_ROWTREEDEPTH},
    {271, CK_WORDS, ST_RECORD, 7, GRB_ROWTREESTYLE, 4, 3, &treestyle},
    {272, CK_OBJECTS, ST_SLOT, 70, GSL_ROWTREEIMAGES},
    {273, CK_OBJECTS, ST_SLOT, 71, GSL_COLSORTIMAGES},
    {274, CK_COLOUR, ST_SLOT, 81, GSL_SELECTIONCOLOR},
    {275, CK_BYTES, ST_SLOT, 82, GSL_SELECTIONALPHA},
    {276, CK_BYTES, ST_SLOT, 83, GSL_SELBORDERWIDTH},
    {277, CK_BOOLEAN, ST_FLAGS, 0, GRF_HIGHLIGHTHEADERS},
    {422, CK_NAMELISTS, ST_EDITOR, 66, GSL_INPUTPROPERTIES},
    {437, CK_DEPTHS, ST_HIDDEN, 0, GSL_ROWHIDDENDEPTH},
};

const GridProp* gridprop(int prop) {
    for (const GridProp& p : gridprops)
        if (p.prop == prop) return &p;
    return nullptr;
}

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool numeric(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_NUMERIC); }
bool character(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
bool nestedvector(W* v) { return pkind(v) == PK_NESTED; }

// Every element of a simple numeric array whole and within lo..hi.
void checkrange(W* v, double lo, double hi) {
    if (!numeric(v)) APLERR(ERR_DOMAIN);
    for (UW i = 0, k = pocketcount(v); i < k; i++) {
        double d = pock_realat(v, i, -1);
        if (!(d >= lo && d <= hi) || d != double(int64_t(d))) APLERR(ERR_DOMAIN);
    }
}

void checkrank(W* v, uint32_t most) {
    if (isarray(v) && prank(v) > most) APLERR(ERR_RANK);
}

// A colour, or (nested) a vector of colours.
void checkcolours(W* v, bool many) {
    uint8_t cell[4];
    if (!many || !nestedvector(v)) {
        if (!isarray(v)) APLERR(ERR_DOMAIN);
        // an empty matrix is a colour (none)
        if (pocketcount(v)) checkrank(v, 1);
        val_colour(v, cell);
        return;
    }
    checkrank(v, 1);
    for (UW i = 0, k = pocketcount(v); i < k; i++) {
        W* c = P(itemsof(v)[i]);
        if (!isarray(c)) APLERR(ERR_DOMAIN);
        val_colour(c, cell);
    }
}

// Titles: text of rank 0 or 1 (or nothing), or a vector of texts or simple numbers.
void checktitles(W* v) {
    if (!isarray(v)) APLERR(ERR_DOMAIN);
    if (character(v) || (pkind(v) == PK_SIMPLE && !pocketcount(v))) {
        checkrank(v, 1);
        return;
    }
    if (!nestedvector(v)) APLERR(ERR_DOMAIN);
    checkrank(v, 1);
    for (UW i = 0, k = pocketcount(v); i < k; i++) {
        W* t = P(itemsof(v)[i]);
        if (!isarray(t) || pkind(t) != PK_SIMPLE) APLERR(ERR_DOMAIN);
        checkrank(t, 1);
    }
}

// Property names: one name, or a list of names (one level deeper).
void checknames(W* v, bool lists) {
    if (character(v)) {
        checkrank(v, 1);
        return;
    }
    if (!lists || !nestedvector(v)) APLERR(ERR_DOMAIN);
    checkrank(v, 1);
    for (UW i = 0, k = pocketcount(v); i < k; i++) checknames(P(itemsof(v)[i]), false);
}

// One of the alignment words.
void checkalign(W* v) {
    for (int i = 0; i < alignwords.count; i++)
        if (alignwords.words[i] && wordis(v, alignwords.words[i])) return;
    APLERR(ERR_DOMAIN);
}

[[noreturn]] void wordrefusal(const Words& w, W* v) {
    if (!w.refusal) APLERR(ERR_DOMAIN);
    char32_t wide[GUI_NAMEMAX + 1];
    char16_t text[GUI_NAMEMAX + 1];
    UW n = character(v) ? arrtostr32(v, wide, GUI_NAMEMAX) : 0;
    for (UW i = 0; i < n; i++) text[i] = wide[i] > 0xFFFF ? u'?' : char16_t(wide[i]);
    text[n] = 0;
    aplerror(ERR_DOMAIN, 92 /* "%ls%ls" */, 0, __FILE_NAME__, __LINE__, w.refusal, text);
}

int32_t wordvalueof(const Words& w, W* v) {
    for (int i = 0; i < w.count; i++)
        if (wordis(v, w.words[i].word)) return w.words[i].value;
    wordrefusal(w, v);
}

// The code of a word value: the OR of its words for CellSelect, an empty
// InputMode is the first.
int32_t wordcode(const GridProp& p, W* v) {
    if (!isarray(v) || (!character(v) && !(nestedvector(v) && p.prop == GP_CELLSELECT))) APLERR(ERR_DOMAIN);
    checkrank(v, 1);
    if (character(v)) {
        if (p.words == &inputmode && pocketcount(v) == 0) return 0;
        return wordvalueof(*p.words, v);
    }
    int32_t mask = 0;
    for (UW i = 0, k = pocketcount(v); i < k; i++) {
        W* w = P(itemsof(v)[i]);
        if (!isarray(w) || !character(w)) APLERR(ERR_DOMAIN);
        mask |= wordvalueof(*p.words, w);
    }
    return mask;
}

// The checked value of a record field.
int32_t recordvalue(const GridProp& p, W* v) {
    switch (p.check) {
    case CK_WORDS: return wordcode(p, v);
    case CK_KEY:
        checkrank(v, 1);
        if (!numeric(v)) APLERR(ERR_DOMAIN);
        if (!isarray(v) || prank(v) != 1 || pocketcount(v) != 2) APLERR(ERR_LENGTH);
        checkrange(v, 0, 255);
        if (pock_intat(v, 1, -1) > 7) APLERR(ERR_DOMAIN);
        return pock_intat(v, 0, -1) | pock_intat(v, 1, -1) << 8;
    case CK_CHAR: {
        // the low 8 bits of its code are kept
        if (!isarray(v) || !character(v) || pocketcount(v) > 1) APLERR(ERR_DOMAIN);
        checkrank(v, 1);
        if (pocketcount(v) == 0) return 0;
        char32_t c[2];
        arrtostr32(v, c, 1);
        return int32_t(c[0] & 0xFF);
    }
    default: return val_bool(v);
    }
}

void check(const GridProp& p, W* v) {
    switch (p.check) {
    case CK_MATRIX:
        if (!isarray(v) || prank(v) != 2) APLERR(ERR_RANK);
        return;
    case CK_SIZES:
    case CK_NUMBERS:
        checkrank(v, 1);
        if (!numeric(v)) APLERR(ERR_DOMAIN);
        return;
    case CK_BOOLEANS:
        if (!numeric(v) || prank(v) > 1) APLERR(ERR_DOMAIN);
        checkrange(v, 0, 1);
        return;
    case CK_BOOLPAIR:
        if (!numeric(v) || pocketcount(v) != 2) APLERR(ERR_DOMAIN);
        checkrange(v, 0, 1);
        return;
    case CK_BOOLMATRIX:
    case CK_INTMATRIX:
        if (!numeric(v)) APLERR(ERR_DOMAIN);
        if (prank(v) != 2) APLERR(ERR_RANK);
        if (p.check == CK_BOOLMATRIX) checkrange(v, 0, 1);
        else checkrange(v, -2147483648.0, 2147483647.0);
        return;
    case CK_DEPTHS: grid_checkdepths(v); return;
    case CK_TITLES: checktitles(v); return;
    case CK_COLOUR: checkcolours(v, false); return;
    case CK_COLOURS: checkcolours(v, true); return;
    case CK_EDITORS: checkrank(v, 1); return;
    case CK_ALIGN:
        if (!nestedvector(v)) {
            checkalign(v);
            return;
        }
        checkrank(v, 1);
        for (UW i = 0, k = pocketcount(v); i < k; i++) checkalign(P(itemsof(v)[i]));
        return;
    case CK_BYTES:
        if (!numeric(v) || prank(v) > 1 || pocketcount(v) < 1 || pocketcount(v) > 2) APLERR(ERR_DOMAIN);
        checkrange(v, 0, 255);
        return;
    case CK_SELITEMS: grid_checkselitems(v); return;
    case CK_FORMATS:
        // an empty value of any type removes the format
        if (nestedvector(v) || pocketcount(v)) checknames(v, true);
        else checkrank(v, 1);
        return;
    case CK_NAMELISTS:
        checkrank(v, 1);
        if (!nestedvector(v) && !(isarray(v) && pocketcount(v) == 0)) APLERR(ERR_DOMAIN);
        for (UW i = 0, k = nestedvector(v) ? pocketcount(v) : 0; i < k; i++) checknames(P(itemsof(v)[i]), true);
        return;
    default: return;
    }
}

// A new vector that the routines reading it by element type can rely on:
// it is never narrowed.
W* linevector(uint32_t type, UW k) {
    W* z = getarray(type, 1, k);
    kindword(z) |= KW_KEEPTYPE;
    return z;
}

// The checked depths in grid n's slot as the 8-bit vector they are kept in
// (the value given may be of any numeric type); none when empty.
void keepdepths(int32_t n, int slot) {
    W* v = grid_slot(n, slot);
    if (!v || (ptype(v) == ET_INT8 && (kindword(v) & KW_KEEPTYPE))) return;
    UW k = pocketcount(v);
    W* z = k ? linevector(ET_INT8, k) : nullptr;
    v = grid_slot(n, slot);   // it may have moved
    for (UW i = 0; i < k; i++) static_cast<int8_t*>(pdata(z))[i] = int8_t(pock_intat(v, i, -1));
    grid_setslot(n, slot, z ? A(z) : 0);
}

// What follows new depths: the title entries' first lines, or for the tree
// every row collapsed to its top level.
void depthschanged(int32_t n, int slot) {
    keepdepths(n, slot);
    W* d = grid_slot(n, slot);
    UW k = d ? pocketcount(d) : 0;
    int to = slot == GSL_ROWTITLEDEPTH ? GSL_ROWTITLESTARTS : slot == GSL_COLTITLEDEPTH ? GSL_COLTITLESTARTS
                                                                                       : GSL_ROWHIDDENDEPTH;
    if (!k) {
        grid_setslot(n, to, 0);
        return;
    }
    W* z = linevector(to == GSL_ROWHIDDENDEPTH ? ET_INT8 : ET_INT32, k);
    // nothing moves from here on
    const uint8_t* depth = static_cast<const uint8_t*>(pdata(grid_slot(n, slot)));
    if (to == GSL_ROWHIDDENDEPTH) grid_showdepth(depth, static_cast<int8_t*>(pdata(z)), k, 0);
    else grid_titlestarts(depth, k, static_cast<int32_t*>(pdata(z)));
    grid_setslot(n, to, A(z));
}

// The size value that vslot holds as kept: pixels as an int32 vector (a
// width or height's negative elements the default first); an empty value
// is no value.
W pixels(int32_t n, int slot, W* vslot) {
    UW k = pocketcount(P(*vslot));
    if (!k) return 0;
    bool perline = slot == GSL_CELLWIDTHS || slot == GSL_CELLHEIGHTS;
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_INT32, 1, k)));
    int32_t* d = static_cast<int32_t*>(pdata(P(z.pocket)));
    for (UW i = 0; i < k; i++) d[i] = pock_intat(P(*vslot), i, -1);
    if (perline) grid_filldefaults(n, &z.pocket, slot == GSL_CELLWIDTHS);
    squeeze_array(P(z.pocket));
    W r = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    return r;
}

void setrecord(int32_t n, const GridProp& p, int32_t v) {
    uint8_t* r = guirec(n);
    switch (p.width) {
    case 1: r[p.at] = uint8_t(v); break;
    case 2: recset<uint16_t>(r, int(p.at), uint16_t(v)); break;
    default: recset<int32_t>(r, int(p.at), v); break;
    }
}

int32_t getrecord(int32_t n, const GridProp& p) {
    const uint8_t* r = guirec(n);
    switch (p.width) {
    case 1: return r[p.at];
    case 2: return recget<uint16_t>(r, int(p.at));
    default: return recget<int32_t>(r, int(p.at));
    }
}

void setflags(int32_t n, uint32_t mask) {
    uint8_t* r = guirec(n);
    recsetflags(r, (recflags(r) & ~mask) | (propstage.flags & mask));
}

// The staged value of a slot or line item moved to grid n (nothing when
// none is staged).
void takestaged(int32_t n, const GridProp& p) {
    ProtectedLocal v;
    protpush(&v, stage_take(p.item));
    if (!isref(v.pocket)) {
        protdrop(&v);
        return;
    }
    if (p.store == ST_VALUES) {
        grid_setvalues(n, &v.pocket);
        grid_clampsel(n);
    }
    if (p.store == ST_SIZES) grid_setslot(n, int(p.at), pixels(n, int(p.at), &v.pocket));
    if (p.store == ST_SELITEMS) grid_setselitems(n, &v.pocket);
    if (p.store == ST_VALUES || p.store == ST_SIZES || p.store == ST_SELITEMS) {
        protdrop(&v);
        return;
    }
    // the reference moves out of the local before anything can allocate
    W keep = v.pocket;
    v.pocket = 0;
    protdrop(&v);
    if (p.store == ST_LINEITEM) {
        grid_setlineitem(n, int(p.at), keep);
        return;
    }
    grid_setslot(n, int(p.at), keep);
    if (p.store == ST_DEPTHS) depthschanged(n, int(p.at));
}

// Whether a change of slot moves or resizes the cells (and what is drawn over them).
// What a property's store is followed by: the title strips redrawn with
// the cells (1 column titles, 2 row titles, 4 the corner, 8 the AlignChar
// widths dropped), with erasing, the scroll bars recomputed, the drawn
// children measured again.
struct FollowUp {
    int prop, titles;
    bool erase, bars, children;
};
constexpr FollowUp followups[] = {
    {29, 7, false, false, false}, {30, 7, true, false, false},  {231, 7, true, true, false},
    {232, 2, true, true, true},   {233, 1, true, true, true},   {234, 7, true, true, false},
    {235, 8, true, false, false}, {GP_CLIPCELLS, 7, true, false, false}, {248, 0, false, false, false},
    {249, 7, true, false, false}, {250, 0, true, false, false}, {GP_CELLSET, 0, true, false, false},
    {258, 0, true, false, false}, {259, 8, true, false, false}, {260, 7, true, true, true},
    {261, 7, true, true, true},   {263, 7, true, true, true},   {264, 7, true, true, true},
    {271, 2, true, false, false},
};

void followup(int32_t n, int prop) {
    for (const FollowUp& f : followups) {
        if (f.prop != prop) continue;
        if (f.children) grid_resetcellobjs(n);
        if (f.bars) grid_setscroll(n);
        if (grideditsvc.redraw) grideditsvc.redraw(n, f.titles, f.erase);
        return;
    }
}

W text(const char* s) { return A(mkstr8(s, std::strlen(s))); }

// CellSelect's words for a mask: "None" for none; the narrower kinds are
// not named when "Any" or "Multi" covers them.
W cellselectvalue(int32_t mask) {
    const char* named[10];
    UW k = 0;
    for (const Word& w : cellselectwords) {
        if (!(mask & w.value)) continue;
        if ((mask & 1) && (w.value == 4 || w.value == 8 || w.value == 2 || w.value == 16)) continue;
        if ((mask & 256) && (w.value == 1024 || w.value == 2048 || w.value == 4096)) continue;
        named[k++] = w.word;
    }
    if (k == 0) return text("None");
    if (k == 1) return text(named[0]);
    return itemvector(k, [&named](UW i) { return text(named[i]); });
}

W wordof(const Words& w, int32_t value) {
    for (int i = 0; i < w.count; i++)
        if (w.words[i].value == value) return text(w.words[i].word);
    return text("");
}

W recordread(const GridProp& p, int32_t v) {
    switch (p.check) {
    case CK_WORDS: return p.words == &cellselect ? cellselectvalue(v) : wordof(*p.words, v);
    case CK_KEY: {
        W* z = getarray(ET_INT32, 1, 2);
        static_cast<int32_t*>(pdata(z))[0] = v & 0xFF;
        static_cast<int32_t*>(pdata(z))[1] = v >> 8 & 0xFF;
        squeeze_array(z);
        return A(z);
    }
    case CK_CHAR: {
        if (!v) return text("");
        char c = char(v);
        W* z = mkstr8(&c, 1);
        return A(z);
    }
    default: return A(mkint(v));
    }
}

// Grid n's depths in slot as the numbers they are (0 to 255).
W depthsread(int32_t n, int slot) {
    UW k = pocketcount(grid_slot(n, slot));
    W* z = getarray(ET_INT32, 1, k);
    // the slot's pocket may have moved
    const uint8_t* from = static_cast<const uint8_t*>(pdata(grid_slot(n, slot)));
    for (UW i = 0; i < k; i++) static_cast<int32_t*>(pdata(z))[i] = from[i];
    squeeze_array(z);
    return A(z);
}

// A new CellSelect starts from one range at the first cell, made while
// the mask is "Any" so that it is kept whatever the old mask was.
void reselect(int32_t n) {
    recset<uint16_t>(guirec(n), GRB_CELLSELECT, GCS_ANY);
    SelectionRecord first{};
    grid_setsel(n, &first);
}

// A cell editors' property set through its setter.
void seteditorprop(int32_t n, const GridProp& p) {
    ProtectedLocal v;
    protpush(&v, stage_take(p.item));
    switch (p.prop) {
    case 236: grid_setinput(n, &v.pocket); break;
    case 238: grid_setcelltypes(n, &v.pocket); break;
    case GP_FORMATSTRING: grid_setformatstring(n, &v.pocket); break;
    default: grid_setinputprops(n, &v.pocket); break;
    }
    protdrop(&v);
}

W emptymatrix() {
    W* m = getarray(ET_BOOL, 2, 0);
    pshape(m)[0] = pshape(m)[1] = 0;
    return A(m);
}

}  // namespace

bool grid_stageprop(int prop, W* val) {
    const GridProp* p = gridprop(prop);
    if (!p) return false;
    W* v = P(*val);
    switch (p->store) {
    case ST_FLAGS: {
        check(*p, v);
        uint32_t on = p->check == CK_BOOLPAIR ? (pock_intat(v, 0, -1) ? GRF_EXPANDROWS : 0) |
                                                    (pock_intat(v, 1, -1) ? GRF_EXPANDCOLS : 0)
                                              : val_bool(v) ? p->at : 0;
        propstage.flags = (propstage.flags & ~p->at) | on;
        return true;
    }
    case ST_NOTFLAG:
        propstage.flags = (propstage.flags & ~p->at) | (val_bool(v) ? 0 : p->at);
        return true;
    case ST_RECORD: propstage.grid[p->item] = recordvalue(*p, v); return true;
    case ST_WINFCOL:
    case ST_WINBCOL:
        val_colour(v, p->store == ST_WINFCOL ? propstage.fcol : propstage.bcol);
        return true;
    default: break;
    }
    check(*p, v);
    if (p->check == CK_OBJECTS || p->check == CK_EDITORS) imagelists_stage(val, UW(-1));
    stage_put(p->item, val);
    return true;
}

bool grid_setprop(int32_t n, int prop) {
    if (prop == GP_VSCROLL || prop == GP_HSCROLL) APLERR(ERR_NONCE);
    const GridProp* p = gridprop(prop);
    if (!p) return false;
    switch (p->store) {
    case ST_FLAGS:
    case ST_NOTFLAG: setflags(n, p->at); break;
    case ST_RECORD:
        if (prop == GP_CELLSELECT) reselect(n);
        setrecord(n, *p, propstage.grid[p->item]);
        break;
    case ST_WINFCOL: std::memcpy(guirec(n) + WR_FCOL, propstage.fcol, 4); break;
    case ST_WINBCOL: std::memcpy(guirec(n) + WR_BCOL, propstage.bcol, 4); break;
    case ST_EDITOR: seteditorprop(n, *p); break;
    default: takestaged(n, *p); break;
    }
    followup(n, prop);
    return true;
}

void grid_created(int32_t n) {
    // what the object's building has not moved, and the record fields given or initial
    for (const GridProp& p : gridprops) {
        if (p.store == ST_RECORD) setrecord(n, p, propseen[p.prop] ? propstage.grid[p.item] : p.initial);
        else if (p.store == ST_SLOT || p.store == ST_EDITOR || p.store == ST_LINEITEM || p.store == ST_DEPTHS)
            takestaged(n, p);
    }
    for (int slot : {int(GSL_ROWTITLEDEPTH), int(GSL_COLTITLEDEPTH), int(GSL_ROWTREEDEPTH)}) depthschanged(n, slot);
    if (grid_slot(n, GSL_VALUES)) {
        grid_newstate(n, 0, 0, 0, 0);
        grid_resizevectors(n);
    }
}

W grid_propvalue(int32_t n, int prop) {
    const GridProp* p = gridprop(prop);
    if (!p) return 0;
    // the record moves with the object at the first allocation
    uint32_t flags = recflags(guirec(n));
    uint8_t colour[4];
    std::memcpy(colour, guirec(n) + (p->store == ST_WINFCOL ? WR_FCOL : WR_BCOL), 4);
    switch (p->store) {
    case ST_FLAGS:
        if (p->check == CK_BOOLPAIR) {
            W* z = getarray(ET_INT32, 1, 2);
            static_cast<int32_t*>(pdata(z))[0] = (flags & GRF_EXPANDROWS) != 0;
            static_cast<int32_t*>(pdata(z))[1] = (flags & GRF_EXPANDCOLS) != 0;
            squeeze_array(z);
            return A(z);
        }
        return A(mkint((flags & p->at) != 0));
    case ST_NOTFLAG: return A(mkint(!(flags & p->at)));
    case ST_RECORD: return recordread(*p, getrecord(n, *p));
    case ST_WINFCOL:
    case ST_WINBCOL: return gui_colourvalue(colour);
    case ST_LINEITEM: {
        if (W* v = grid_lineitem(n, int(p->at))) return si_ref(A(v));
        return prop == GP_CELLSET ? emptymatrix() : A(mkint(0));
    }
    default: break;
    }
    // without a window there is no selection: the value last set, or the
    // one it was made with (kept as every object keeps it)
    if (p->store == ST_SELITEMS) {
        if (grid_wndrec(n)) return grid_getselitems(n);
        return grid_slot(n, GSL_SELITEMS) ? si_ref(A(grid_slot(n, GSL_SELITEMS))) : 0;
    }
    W* v = grid_slot(n, int(p->at));
    if (p->store == ST_DEPTHS || p->store == ST_HIDDEN) return v ? depthsread(n, int(p->at)) : A(mkint(0));
    if (v) return si_ref(A(v));
    switch (p->check) {
    case CK_INTMATRIX: return emptymatrix();
    case CK_ALIGN:
    case CK_FORMATS: return text("");
    case CK_OBJECTS:
    case CK_NAMELISTS: return si_ref(rootarea[RW_ZILDE]);
    default: return A(mkint(0));
    }
}
