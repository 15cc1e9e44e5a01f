// Items of lists and trees kept in step with their controls.
#include "controls/items.h"

#include <algorithm>
#include <cstring>

#include "controls/textprop.h"
#include "controls/textpropop.h"
#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guisvc.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "sysfns/quadvar.h"

namespace {

constexpr UW TEXTCAP = 1024;

bool ischar(W* a) { return a && pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_CHAR); }
bool isnested(W* a) { return a && isarray(a) && ptype(a) == ET_NESTED; }
bool ismatrix(W* a) { return ischar(a) && prank(a) == 2; }
W* itemsof(W* a) { return static_cast<W*>(pdata(a)); }

// Where an item of a rebuilt vector comes from: item index of the old
// value (SRC_OLD) or of the added items (SRC_ADD), or the text of control
// entry index (SRC_ENTRY).
enum Source : uint8_t { SRC_OLD, SRC_ADD, SRC_ENTRY };

// What a rebuild reads: the old and the added values (protected, since
// every allocation may move them) and the control's entries.
struct Sources {
    ProtectedLocal held[2];
    EntryTextFn entry;
    void* ctx;
};

W* source(Sources* s, int which) { return isref(s->held[which].pocket) ? P(s->held[which].pocket) : nullptr; }

// The picks of a rebuild: (source, index) pairs in an int32 matrix, itself protected.
struct Picks {
    ProtectedLocal list;
    UW count;
};
void picks_open(Picks* p, UW count) {
    protpush(&p->list, A(getmatrix(ET_INT32, count, 2)));
    p->count = 0;
}
void pick(Picks* p, Source src, UW index) {
    int32_t* d = static_cast<int32_t*>(pdata(P(p->list.pocket)));
    d[2 * p->count] = src;
    d[2 * p->count + 1] = int32_t(index);
    p->count++;
}
const int32_t* pickat(Picks* p, UW k) { return static_cast<const int32_t*>(pdata(P(p->list.pocket))) + 2 * k; }

// The characters of a pick that is a stored item, without allocating: null
// for a pick of a control entry (or of no item).
const void* pickchars(Sources* s, Picks* p, UW k, UW* count, uint32_t* type) {
    const int32_t* at = pickat(p, k);
    if (at[0] == SRC_ENTRY) return nullptr;
    return textitem(source(s, at[0]), UW(at[1]), count, type);
}

char32_t charat(const void* chars, uint32_t type, UW i) {
    switch (typeinfo[type].bytes) {
    case 1: return static_cast<const uint8_t*>(chars)[i];
    case 2: return static_cast<const char16_t*>(chars)[i];
    default: return static_cast<const char32_t*>(chars)[i];
    }
}

// A pick of a control entry as characters into wide (TEXTCAP of them at
// most): their count.
UW entrychars(Sources* s, Picks* p, UW k, char32_t* wide) {
    // room for the 0 after a text of the whole TEXTCAP units
    char16_t buf[TEXTCAP + 1];
    UW n = s->entry(s->ctx, UW(pickat(p, k)[1]), buf, TEXTCAP);
    buf[n] = 0;
    return wtochar32(wide, TEXTCAP, buf);
}

// The characters of pick k into row (width of them, blanks after its
// end); a stored item is taken whole, whatever its length.  Its length; a
// null row asks only that.
UW pickrow(Sources* s, Picks* p, UW k, char32_t* row, UW width) {
    UW count;
    uint32_t type;
    char32_t wide[TEXTCAP];
    const void* chars = pickchars(s, p, k, &count, &type);
    if (!chars) {
        count = pickat(p, k)[0] == SRC_ENTRY ? entrychars(s, p, k, wide) : 0;
        chars = wide;
        type = ET_WCHAR32;
    }
    if (row)
        for (UW i = 0; i < width; i++) row[i] = i < count ? charat(chars, type, i) : U' ';
    return count;
}

// One item of a nested result: an old or added nested value's own item
// (shared), else its characters as a new character vector.
W pickitem(Sources* s, Picks* p, UW k) {
    const int32_t* at = pickat(p, k);
    if (at[0] != SRC_ENTRY) {
        W* from = source(s, at[0]);
        if (isnested(from) && UW(at[1]) < pocketcount(from)) return si_ref(itemsof(from)[at[1]]);
    }
    UW n = pickrow(s, p, k, nullptr, 0);
    W* v = getarray(ET_WCHAR32, 1, n);
    pickrow(s, p, k, static_cast<char32_t*>(pdata(v)), n);
    return A(v);
}

// The picks made into a matrix (rows padded with blanks to the longest) or
// a nested vector; a new reference.  Releases the sources and the picks.
W rebuild(Sources* s, Picks* p, bool matrix) {
    W z;
    if (matrix) {
        UW longest = 0;
        for (UW k = 0; k < p->count; k++) longest = std::max(longest, pickrow(s, p, k, nullptr, 0));
        W* m = getmatrix(ET_WCHAR32, p->count, longest);
        for (UW k = 0; k < p->count; k++)
            pickrow(s, p, k, static_cast<char32_t*>(pdata(m)) + k * longest, longest);
        z = A(m);
    } else {
        ProtectedLocal v;
        protpush(&v, A(getarray(ET_NESTED, 1, p->count)));
        std::memset(pdata(P(v.pocket)), 0, p->count * sizeof(W));
        for (UW k = 0; k < p->count; k++) {
            W item = pickitem(s, p, k);
            itemsof(P(v.pocket))[k] = item;
        }
        z = v.pocket;
        v.pocket = 0;
        protdrop(&v);
    }
    protdrop(&p->list);
    protdrop(&s->held[1]);
    protdrop(&s->held[0]);
    return z;
}

void sources_open(Sources* s, W* old, W* add, EntryTextFn entry = nullptr, void* ctx = nullptr) {
    protpush(&s->held[0], old ? si_ref(A(old)) : 0);
    protpush(&s->held[1], add ? si_ref(A(add)) : 0);
    s->entry = entry;
    s->ctx = ctx;
}

// The first item of a with exactly the len units of text, or that a
// control shows as that text (its first ENTRY_CAP units), or -1.
int64_t itemindex(W* a, const char16_t* text, UW len) {
    char16_t buf[ENTRY_CAP + 1];
    for (UW i = 0, n = textitemcount(a); i < n; i++) {
        UW k = textitem16(a, i, buf, ENTRY_CAP + 1);
        if (k > ENTRY_CAP && len == ENTRY_CAP) k = ENTRY_CAP;
        if (k == len && std::memcmp(buf, text, len * sizeof(char16_t)) == 0) return int64_t(i);
    }
    return -1;
}

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// An int32 vector of n elements from f(i).
template <class F>
W intvector(UW n, F f) {
    W* z = getarray(ET_INT32, 1, n);
    int32_t* d = static_cast<int32_t*>(pdata(z));
    for (UW i = 0; i < n; i++) d[i] = f(i);
    return A(z);
}

// The element count of a stored vector; a one-element or missing one
// counts as one per item.
UW storedlength(W* v, UW count) { return !v || pocketcount(v) <= 1 ? count : pocketcount(v); }

}  // namespace

W items_inorder(W* items, UW count, EntryTextFn entry, void* ctx) {
    bool matrix = ismatrix(items);
    Sources s;
    sources_open(&s, items, nullptr, entry, ctx);
    Picks p;
    picks_open(&p, count);
    char16_t buf[TEXTCAP];
    for (UW i = 0; i < count; i++) {
        UW n = entry(ctx, i, buf, TEXTCAP);
        int64_t at = itemindex(source(&s, SRC_OLD), buf, n);
        if (at >= 0) pick(&p, SRC_OLD, UW(at));
        else pick(&p, SRC_ENTRY, i);
    }
    return rebuild(&s, &p, matrix);
}

W items_dragmoved(W* items, UW from, UW to, bool copy) {
    if (!isnested(items) || from >= pocketcount(items)) return 0;
    UW n = pocketcount(items);
    if (to >= n) to = n - 1;
    Sources s;
    sources_open(&s, items, nullptr);
    Picks p;
    picks_open(&p, n + 1);
    for (UW i = 0; i < n; i++) {
        if (i != from || copy) pick(&p, SRC_OLD, i);
        if (i == to) pick(&p, SRC_OLD, from);
    }
    return rebuild(&s, &p, false);
}

int64_t itemprefixmatch(W* items, const char16_t* text, UW len, bool exact) {
    if (!items || len == 0) return -1;
    char16_t buf[TEXTCAP];
    int64_t best = -1;
    UW bestlen = 0;
    for (UW j = 0, n = textitemcount(items); j < n; j++) {
        UW m = textitem16(items, j, buf, TEXTCAP), k = 0;
        while (k < m && k < len && (exact ? buf[k] == text[k] : upper(buf[k]) == upper(text[k]))) k++;
        if (k == len && m == len) return int64_t(j);
        if (k > bestlen) best = int64_t(j), bestlen = k;
    }
    return best;
}

int32_t treeslot_at(W* v, UW i) {
    if (!v || !isarray(v) || pocketcount(v) == 0) return 0;
    return pock_intat(v, pocketcount(v) == 1 ? 0 : i, 0);
}

UW tree_subtreeend(W* depth, UW count, UW a) {
    if (a >= count) return count;
    // without a Depth of its own per item every item is a top-level one
    if (!depth || !isarray(depth) || pocketcount(depth) <= 1) return a + 1;
    int32_t d = treeslot_at(depth, a);
    UW e = a + 1;
    while (e < count && treeslot_at(depth, e) > d) e++;
    return e;
}

UW tree_siblingsend(W* depth, UW count, UW a, UW k) {
    if (a >= count) return count;
    int32_t d = treeslot_at(depth, a);
    UW e = a;
    for (UW i = 0; i < k && e < count && treeslot_at(depth, e) == d; i++) e = tree_subtreeend(depth, count, e);
    return e;
}

W treevec_spliced(int which, W* old, UW count, UW at, W* add, UW addcount, int32_t offset) {
    if (which == TV_ITEMS) {
        if (!old || !isarray(old) || textitemcount(old) == 0) return add ? si_ref(A(add)) : 0;
        UW n = textitemcount(old);
        if (at > n) return 0;
        bool matrix = ismatrix(old);
        Sources s;
        sources_open(&s, old, add);
        Picks p;
        picks_open(&p, n + addcount);
        for (UW i = 0; i < n + addcount; i++) {
            if (i < at) pick(&p, SRC_OLD, i);
            else if (i < at + addcount) pick(&p, SRC_ADD, i - at);
            else pick(&p, SRC_OLD, i - addcount);
        }
        return rebuild(&s, &p, matrix);
    }
    UW n = storedlength(old, count);
    if (at > n) return 0;
    ProtectedLocal held[2];
    protpush(&held[0], old ? si_ref(A(old)) : 0);
    protpush(&held[1], add ? si_ref(A(add)) : 0);
    auto fresh = [&held](int k) { return isref(held[k].pocket) ? P(held[k].pocket) : nullptr; };
    W z = intvector(n + addcount, [&](UW i) {
        if (i < at) return treeslot_at(fresh(0), i);
        if (i < at + addcount) return treeslot_at(fresh(1), i - at) + offset;
        return treeslot_at(fresh(0), i - addcount);
    });
    protdrop(&held[1]);
    protdrop(&held[0]);
    return z;
}

W treevec_setat(W* v, UW k, int32_t x) {
    if (!v || !isarray(v) || k >= pocketcount(v)) return 0;
    ProtectedLocal held;
    protpush(&held, si_ref(A(v)));
    W z = intvector(pocketcount(v), [&](UW i) { return i == k ? x : pock_intat(P(held.pocket), i, 0); });
    protdrop(&held);
    return z;
}

W treevec_dropped(int which, W* v, UW at, UW k) {
    if (!v || !isarray(v)) return 0;
    UW n = which == TV_ITEMS ? textitemcount(v) : pocketcount(v);
    if (at >= n) return 0;
    UW end = at + k < n ? at + k : n;
    if (which == TV_ITEMS) {
        bool matrix = ismatrix(v);
        Sources s;
        sources_open(&s, v, nullptr);
        Picks p;
        picks_open(&p, n - (end - at));
        for (UW i = 0; i < n; i++)
            if (i < at || i >= end) pick(&p, SRC_OLD, i);
        return rebuild(&s, &p, matrix);
    }
    ProtectedLocal held;
    protpush(&held, si_ref(A(v)));
    W z = intvector(n - (end - at), [&](UW i) { return pock_intat(P(held.pocket), i < at ? i : i + (end - at), 0); });
    protdrop(&held);
    return z;
}

namespace {

// The stagevals item and object word of each stored property; which is a
// TreeVector for the tree's (-1 for the ListView's own).
struct StoredProp {
    int prop, cls, item, word, which;
};
constexpr StoredProp storedprops[] = {
    {GP_DEPTH, GC_TREEVIEW, SV_DEPTH, DEPTH_WORD, TV_DEPTH},
    {GP_IMAGEINDEX, GC_TREEVIEW, SV_IMAGEINDEX, IMAGEINDEX_WORD, TV_IMAGE},
    {GP_SELIMAGEINDEX, GC_TREEVIEW, SV_SELIMAGEINDEX, SELIMAGEINDEX_WORD, TV_SELIMAGE},
    {GP_IMAGEINDEX, GC_LISTVIEW, SV_IMAGEINDEX, IMAGEINDEX_WORD, TV_IMAGE},
    {GP_COLTITLES, GC_LISTVIEW, SV_COLTITLES, COLTITLES_WORD, -1},
    {GP_REPORTINFO, GC_LISTVIEW, SV_REPORTINFO, REPORTINFO_WORD, -1},
    {GP_VIEW, GC_LISTVIEW, SV_VIEW, VIEW_WORD, -1},
    {GP_DRAGITEMS, GC_LISTVIEW, SV_DRAGITEMS, DRAGITEMS_WORD, -1},
    {GP_COLTITLEALIGN, GC_LISTVIEW, SV_COLTITLEALIGN, COLTITLEALIGN_WORD, -1},
    {GP_ITEMGROUPS, GC_LISTVIEW, SV_ITEMGROUPS, ITEMGROUPS_WORD, -1},
    {GP_ITEMGROUPMETRICS, GC_LISTVIEW, SV_ITEMGROUPMETRICS, ITEMGROUPMETRICS_WORD, -1},
    // ImageList is the older name of ImageListObj
    {GP_IMAGELIST, GC_TREEVIEW, SV_IMAGELISTS, IMAGELISTS_WORD, -1},
    {GP_IMAGELISTOBJ, GC_TREEVIEW, SV_IMAGELISTS, IMAGELISTS_WORD, -1},
    {GP_IMAGELIST, GC_LISTVIEW, SV_IMAGELISTS, IMAGELISTS_WORD, -1},
    {GP_IMAGELISTOBJ, GC_LISTVIEW, SV_IMAGELISTS, IMAGELISTS_WORD, -1},
    {GP_HEADERIMAGELIST, GC_LISTVIEW, SV_HEADERIMAGELIST, HEADERIMAGELIST_WORD, -1},
    {GP_HEADERIMAGEINDEX, GC_LISTVIEW, SV_HEADERIMAGEINDEX, HEADERIMAGEINDEX_WORD, -1},
    {GP_IMAGELIST, GC_COMBOEX, SV_COMBOEXIMAGES, COMBOEXIMAGES_WORD, -1},
    {GP_IMAGELISTOBJ, GC_COMBOEX, SV_COMBOEXIMAGES, COMBOEXIMAGES_WORD, -1},
    {GP_IMAGEINDEX, GC_COMBOEX, SV_IMAGEINDEX, IMAGEINDEX_WORD, TV_IMAGE},
    {GP_SELIMAGEINDEX, GC_COMBOEX, SV_SELIMAGEINDEX, SELIMAGEINDEX_WORD, TV_SELIMAGE},
    {GP_INDENTS, GC_COMBOEX, SV_INDENTS, INDENTS_WORD, -1},
    {GP_IMAGELIST, GC_TABCONTROL, SV_TABIMAGES, TABIMAGES_WORD, -1},
    {GP_IMAGELISTOBJ, GC_TABCONTROL, SV_TABIMAGES, TABIMAGES_WORD, -1},
    {GP_IMAGEINDEX, GC_TABBUTTON, SV_IMAGEINDEX, IMAGEINDEX_WORD, -1},
    {GP_IMAGELIST, GC_COOLBAR, SV_TABIMAGES, TABIMAGES_WORD, -1},
    {GP_IMAGELISTOBJ, GC_COOLBAR, SV_TABIMAGES, TABIMAGES_WORD, -1},
    {GP_IMAGEINDEX, GC_COOLBAND, SV_IMAGEINDEX, IMAGEINDEX_WORD, -1},
    {GP_REPORTIMAGEINDEX, GC_LISTVIEW, SV_REPORTIMAGEINDEX, REPORTIMAGEINDEX_WORD, -1},
    {GP_REPORTBCOL, GC_LISTVIEW, SV_REPORTBCOL, REPORTBCOL_WORD, -1},
};
// The numbers kept less ⎕IO.
bool originless(int prop, int cls) {
    return prop == GP_HEADERIMAGEINDEX || prop == GP_REPORTIMAGEINDEX ||
           (prop == GP_IMAGEINDEX && (cls == GC_TABBUTTON || cls == GC_COOLBAND));
}
bool isimagelists(int prop) { return prop == GP_IMAGELIST || prop == GP_IMAGELISTOBJ || prop == GP_HEADERIMAGELIST; }
const char* const viewnames[] = {"Icon", "SmallIcon", "List", "Report", "Tile"};
const WordList viewwords{viewnames, 5};
const StoredProp* storedprop(int prop, int cls) {
    for (const StoredProp& s : storedprops)
        if (s.prop == prop && s.cls == cls) return &s;
    return nullptr;
}

// Depth and the image numbers: a scalar or vector of integers (a Depth of
// none below 0, Indents of 0 to 32767: the control reads them as 16 bits).
void intvec_check(W* v, bool natural, double most = INT32_MAX, int maxrank = 1) {
    if (!v || pkind(v) != PK_SIMPLE || (pocketcount(v) && !(typeinfo[ptype(v)].flags & TF_NUMERIC))) APLERR(ERR_DOMAIN);
    if (prank(v) > maxrank) APLERR(ERR_RANK);
    for (UW i = 0; i < pocketcount(v); i++) {
        double x = pock_realat(v, i, 0.5);
        // the range first: converting a number beyond 32 bits is undefined
        if (!(x >= INT32_MIN && x <= most) || x != double(int32_t(x)) || (natural && x < 0)) APLERR(ERR_DOMAIN);
    }
}

W& objword(int32_t n, int word) { return guiobj_at(n)[word]; }

// A 0 by 0 numeric matrix: the unset report values.
W emptymatrix() {
    W* m = getarray(ET_BOOL, 2, 0);
    pshape(m)[0] = pshape(m)[1] = 0;
    return A(m);
}

// ReportBCol: one colour, or a vector of them, one per column.
void reportbcol_check(W* v) {
    uint8_t cell[4];
    if (!isnested(v)) {
        val_colour(v, cell);
        return;
    }
    if (prank(v) > 1) APLERR(ERR_RANK);
    for (UW i = 0; i < pocketcount(v); i++) {
        W it = itemsof(v)[i];
        if (!isref(it)) APLERR(ERR_DOMAIN);
        val_colour(P(it), cell);
    }
}

}  // namespace

int lv_view(int32_t n) {
    W w = objword(n, VIEW_WORD);
    return isref(w) ? pock_intat(P(w), 0, 0) : 0;
}

bool lv_dragitems(int32_t n) {
    W w = objword(n, DRAGITEMS_WORD);
    return isref(w) && pock_intat(P(w), 0, 0);
}

W imagelists_of(int32_t n) {
    const StoredProp* s = storedprop(GP_IMAGELISTOBJ, guirec(n)[RB_CLASS]);
    return s ? objword(n, s->word) : 0;
}

bool lv_hasreportimages(int32_t n) { return isref(objword(n, REPORTIMAGEINDEX_WORD)); }

int32_t lv_reportimage(int32_t n, UW item, UW col) {
    W w = objword(n, REPORTIMAGEINDEX_WORD);
    if (!isref(w)) return -1;
    W* v = P(w);
    // a vector is the images of the first item
    UW rows = prank(v) == 2 ? pshape(v)[0] : 1, cols = prank(v) == 2 ? pshape(v)[1] : pocketcount(v);
    return item < rows && col < cols ? pock_intat(v, item * cols + col, -1) : -1;
}

bool lv_reportbcol(int32_t n, UW col, uint8_t cell[4]) {
    W w = objword(n, REPORTBCOL_WORD);
    if (!isref(w)) return false;
    W* v = P(w);
    if (isnested(v)) {
        if (col >= pocketcount(v) || !isref(itemsof(v)[col])) return false;
        v = P(itemsof(v)[col]);
    }
    // checked when it was given
    val_colour(v, cell);
    return true;
}

int32_t imageindex_of(int32_t n) {
    W w = objword(n, IMAGEINDEX_WORD);
    return isref(w) && pocketcount(P(w)) ? pock_intat(P(w), 0, 0) : -1;
}

int32_t comboex_indent(int32_t n, UW i) {
    W w = objword(n, INDENTS_WORD);
    return isref(w) && i < pocketcount(P(w)) ? pock_intat(P(w), i, 0) : 0;
}

W* treevec_of(int32_t n, int which) {
    W* o = guiobj_at(n);
    W w = treevec_words[which] <= 4 + o[GO_NSLOTS] ? o[treevec_words[which]] : 0;
    return isref(w) ? P(w) : nullptr;
}

bool items_stageprop(int prop, W* val) {
    const StoredProp* s = storedprop(prop, propstage.cls);
    if (!s) return false;
    W* v = P(*val);
    if (prop == GP_VIEW || prop == GP_DRAGITEMS) {
        W code = A(mkint(prop == GP_VIEW ? enumread(viewwords, v, u"Invalid View: ", false) : val_bool(v)));
        stage_put(s->item, &code);
        return true;
    }
    if (prop == GP_COLTITLEALIGN) {
        // one word, or a vector of them
        if (!isnested(v) && !ischar(v)) APLERR(ERR_DOMAIN);
        if (prank(v) > 1) APLERR(ERR_RANK);
        UW count = isnested(v) ? pocketcount(v) : 1;
        auto code = [](W* all, UW i) {
            W* word = isnested(all) && isref(itemsof(all)[i]) ? P(itemsof(all)[i]) : all;
            return int32_t(enumread(alignwords, word, u"Invalid align type: ", false));
        };
        // every word checked before anything is made
        for (UW i = 0; i < count; i++) code(v, i);
        ProtectedLocal given;
        protpush(&given, si_ref(A(v)));
        W codes = intvector(count, [&](UW i) { return code(P(given.pocket), i); });
        protdrop(&given);
        stage_put(s->item, &codes);
        return true;
    }
    if (isimagelists(prop)) {
        imagelists_stage(val);
        stage_put(s->item, val);
        return true;
    }
    if (originless(prop, propstage.cls)) {
        intvec_check(v, false, INT32_MAX, prop == GP_REPORTIMAGEINDEX ? 2 : 1);
        // a tab and a band have one image
        if (prop == GP_IMAGEINDEX && pocketcount(v) > 1) APLERR(ERR_LENGTH);
        arr_addint(val, -curio());
        stage_put(s->item, val);
        return true;
    }
    if (prop == GP_REPORTBCOL) reportbcol_check(v);
    else if (prop == GP_ITEMGROUPS) lvgroups_check(v);
    else if (prop == GP_ITEMGROUPMETRICS) lvgroupmetrics_check(v);
    else if (prop == GP_COLTITLES) guitext_checkarg(v, 2, ANYCOUNT);
    else if (prop == GP_REPORTINFO) {
        if (prank(v) > 2) APLERR(ERR_RANK);
    } else if (prop == GP_INDENTS) {
        intvec_check(v, true, INT16_MAX);
    } else {
        intvec_check(v, prop == GP_DEPTH);
    }
    stage_put(s->item, val);
    return true;
}

W items_getprop(int32_t n, int prop) {
    const StoredProp* s = storedprop(prop, guirec(n)[RB_CLASS]);
    if (!s) return 0;
    if (prop == GP_VIEW) return wordvalue(viewwords, lv_view(n));
    if (prop == GP_DRAGITEMS) return A(mkint(lv_dragitems(n)));
    if (prop == GP_COLTITLEALIGN && isref(objword(n, s->word)))
        return itemvector(pocketcount(P(objword(n, s->word))),
                          [n, s](UW i) { return wordvalue(alignwords, pock_intat(P(objword(n, s->word)), i, 0)); });
    if (isimagelists(prop)) return imagelists_show(objword(n, s->word));
    if (originless(prop, s->cls)) {
        if (!isref(objword(n, s->word)))
            return prop == GP_REPORTIMAGEINDEX ? emptymatrix() : A(mkstr8("", 0));
        // held where a compaction sees it while the sum is made
        ProtectedLocal held;
        protpush(&held, si_ref(objword(n, s->word)));
        arr_addint(&held.pocket, curio());
        W v = held.pocket;
        held.pocket = 0;
        protdrop(&held);
        return v;
    }
    // the groups are what the control has, once there is one
    if (prop == GP_ITEMGROUPS || prop == GP_ITEMGROUPMETRICS)
        if (W v = lvgroups_reader ? lvgroups_reader(n, prop) : 0) return v;
    W w = objword(n, s->word);
    if (isref(w)) return si_ref(w);
    if (prop == GP_ITEMGROUPS) return lvgroups_none();
    if (prop == GP_REPORTBCOL) return emptymatrix();
    return prop == GP_COLTITLES ? A(mkstr8("", 0)) : si_ref(rootarea[RW_ZILDE]);
}

bool items_setprop(int32_t n, int prop) {
    const StoredProp* s = storedprop(prop, guirec(n)[RB_CLASS]);
    if (!s) return false;
    if (prop == GP_DRAGITEMS) {
        putword(objword(n, s->word), stage_take(s->item));
        return true;
    }
    if (s->cls == GC_TABCONTROL || s->cls == GC_TABBUTTON || s->cls == GC_COOLBAR || s->cls == GC_COOLBAND) {
        putword(objword(n, s->word), stage_take(s->item));
        auto follow = s->cls == GC_COOLBAR || s->cls == GC_COOLBAND ? guisvc.bandimages : guisvc.tabimages;
        if (follow) follow(n);
        return true;
    }
    // a tree is filled once by all its vectors, with Items given in the same
    // call whichever came first; a list view's columns and items with its
    // titles and report
    if (prop == GP_DEPTH && propseen[GP_ITEMS])
        if (W items = stage_take(SV_ITEMS); isref(items)) putword(objword(n, ITEMS_WORD), items);
    textword_set(n, s->word, stage_take(s->item), TO_SETITEMS);
    return true;
}

void items_set(int32_t n) {
    W v = stage_take(SV_ITEMS);
    W* o = guiobj_at(n);
    if (ITEMS_WORD > 4 + o[GO_NSLOTS]) {
        if (isref(v)) _relpref(&v);
        return;
    }
    if (guirec(n)[RB_KIND] != SK_WINDOW || (guirec(n)[RB_CLASS] == GC_TREEVIEW && propseen[GP_DEPTH])) {
        putword(o[ITEMS_WORD], v);
        return;
    }
    textword_set(n, ITEMS_WORD, v, TO_SETITEMS);
    // the control's selection went with its old entries
    selitems_sync(n);
}

namespace {
// The one new text of a replaced item: the 0-ended 16-bit text held by a
// protected local, read where it is now.
UW newtext(void* ctx, UW, char16_t* buf, UW cap) {
    auto* text = static_cast<const char16_t*>(pdata(P(static_cast<ProtectedLocal*>(ctx)->pocket)));
    UW n = 0;
    for (; text[n] && n < cap; n++) buf[n] = text[n];
    return n;
}
}  // namespace

bool itemtext_replace(int32_t n, UW k, ProtectedLocal* text) {
    W* items = treevec_of(n, TV_ITEMS);
    if (!items || !isarray(items)) return false;
    UW len = pockwcslen(static_cast<const char16_t*>(pdata(P(text->pocket))));
    if (!isnested(items)) {
        // made before the object's word is taken: making it may move the object
        W v = A(fromwide(nullptr, &text->pocket, 0, len, 0));
        putword(objword(n, ITEMS_WORD), v);
        return true;
    }
    UW count = pocketcount(items);
    if (k >= count) return true;
    // a new vector sharing the other items: no other holder of the old one sees the change
    Sources s;
    sources_open(&s, items, nullptr, newtext, text);
    Picks p;
    picks_open(&p, count);
    for (UW i = 0; i < count; i++) pick(&p, i == k ? SRC_ENTRY : SRC_OLD, i);
    W v = rebuild(&s, &p, false);
    putword(objword(n, ITEMS_WORD), v);
    return true;
}

namespace {

// An item of a nested value, null for an empty one (which is left out).
W* partof(W* v, UW i) {
    W w = itemsof(v)[i];
    return isref(w) && pocketcount(P(w)) ? P(w) : nullptr;
}

bool issimplenumeric(W* a) { return pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_NUMERIC); }

// A list of colours: at most most of them (LENGTH ERROR), rank at most 1
// (RANK ERROR), nested (DOMAIN ERROR).
void colourscheck(W* v, UW most) {
    if (pocketcount(v) > most) APLERR(ERR_LENGTH);
    if (prank(v) > 1) APLERR(ERR_RANK);
    if (!isnested(v)) APLERR(ERR_DOMAIN);
}

// A header or footer text: simple characters (DOMAIN ERROR), rank at most 1 (RANK ERROR).
void grouptext_check(W* t) {
    if (!ischar(t)) APLERR(ERR_DOMAIN);
    if (prank(t) > 1) APLERR(ERR_RANK);
    if (pocketcount(t) > 2147483647u) APLERR(ERR_LIMIT);
}

}  // namespace

void lvgroups_check(W* v) {
    if (!isnested(v)) APLERR(ERR_DOMAIN);
    if (prank(v) > 1) APLERR(ERR_RANK);
    for (UW g = 0; g < pocketcount(v); g++) {
        W* def = isref(itemsof(v)[g]) ? P(itemsof(v)[g]) : nullptr;
        if (!def || !isnested(def)) APLERR(ERR_DOMAIN);
        if (prank(def) != 1) APLERR(ERR_RANK);
        for (UW k = 0; k < pocketcount(def); k++) {
            if (k >= GROUP_NPARTS) APLERR(ERR_DOMAIN);
            W* part = partof(def, k);
            if (!part) continue;
            switch (k) {
            case GROUP_HEADER:
            case GROUP_FOOTER: grouptext_check(part); break;
            case GROUP_ITEMS:
                if (!issimplenumeric(part)) APLERR(ERR_DOMAIN);
                if (prank(part) > 1) APLERR(ERR_RANK);
                break;
            default:
                // alignment and state: one number
                if (pocketcount(part) != 1) APLERR(ERR_LENGTH);
                if (prank(part) != 0) APLERR(ERR_RANK);
                if (!issimplenumeric(part)) APLERR(ERR_DOMAIN);
                break;
            }
        }
    }
}

void lvgroupmetrics_fields(W* v, GroupMetricsFields* f) {
    *f = GroupMetricsFields{};
    if (prank(v) > 1) APLERR(ERR_RANK);
    if (!isnested(v)) APLERR(ERR_DOMAIN);
    if (pocketcount(v) > 3) APLERR(ERR_LENGTH);
    // each colour of a list into its cell, in the list's order
    auto colours = [v](UW at, UW most, uint8_t (*cells)[4]) {
        W* list = pocketcount(v) > at ? partof(v, at) : nullptr;
        if (!list) return false;
        colourscheck(list, most);
        for (UW i = 0; i < pocketcount(list); i++) val_colour(P(itemsof(list)[i]), cells[i]);
        return true;
    };
    f->text = colours(0, 2, f->textcolour);
    if (W* sizes = pocketcount(v) > 1 ? partof(v, 1) : nullptr) {
        if (pocketcount(sizes) > 4) APLERR(ERR_LENGTH);
        if (prank(sizes) != 1) APLERR(ERR_RANK);
        if (!issimplenumeric(sizes)) APLERR(ERR_DOMAIN);
        for (UW i = 0; i < pocketcount(sizes); i++) f->border[i] = val_intat(sizes, i);
        f->sizes = true;
    }
    f->borders = colours(2, 4, f->bordercolour);
}

void lvgroupmetrics_check(W* v) {
    GroupMetricsFields f;
    lvgroupmetrics_fields(v, &f);
}

W lvgroup_value(const char16_t* header, UW hlen, ProtectedLocal* items, int32_t align, int32_t state,
                const char16_t* footer, UW flen) {
    return itemvector(GROUP_NPARTS, [&](UW k) -> W {
        switch (k) {
        case GROUP_HEADER: return A(fromwide(header, nullptr, 0, hlen, 0));
        case GROUP_FOOTER: return A(fromwide(footer, nullptr, 0, flen, 0));
        case GROUP_ITEMS: return items ? si_ref(items->pocket) : si_ref(rootarea[RW_ZILDE]);
        case GROUP_ALIGN: return A(mkint(align));
        default: return A(mkint(state));
        }
    });
}

W (*lvgroups_reader)(int32_t n, int prop);

W lvgroups_none() {
    ProtectedLocal empty;
    protpush(&empty, lvgroup_value(u"", 0, nullptr, 0, 0, u"", 0));
    return A(vecofheld(&empty, 0));
}

W lvgroupmetrics_value(const uint32_t* colours, const int32_t* sizes) {
    // a Windows colour word holds red in its low byte, then green and blue
    auto rgb = [colours](UW i) {
        W* c = getarray(ET_INT16, 1, 3);
        for (int j = 0; j < 3; j++) static_cast<int16_t*>(pdata(c))[j] = int16_t(colours[i] >> (8 * j) & 0xFF);
        return A(c);
    };
    return itemvector(3, [&](UW k) -> W {
        if (k == 1) {
            W* s = getarray(ET_INT32, 1, 4);
            std::memcpy(pdata(s), sizes, 4 * sizeof(int32_t));
            return A(s);
        }
        UW first = k == 0 ? 0 : 2;
        return itemvector(k == 0 ? 2 : 4, [&](UW i) { return rgb(first + i); });
    });
}
