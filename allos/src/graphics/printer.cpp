// The Printer's values that need no printer, and PrintList.
#include "graphics/printer.h"

#include <cstring>

#include "controls/textprop.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"

bool (*printer_enumerate)(PrinterList* out) = nullptr;
void (*printer_devset)(int32_t n, int prop) = nullptr;
W (*printer_devget)(int32_t n, int prop) = nullptr;
void (*printer_method)(int32_t n, int32_t ev) = nullptr;

namespace {

// Resolution and Duplex have no word for code 0, which the device does not use.
const char* const orientationnames[] = {"Portrait", "Landscape"};
const char* const resolutionnames[] = {nullptr, "Draft", "Low", "Medium", "High"};
const char* const duplexnames[] = {nullptr, "Simplex", "Vertical", "Horizontal"};
const char* const rangenames[] = {"All", "Selection", "Pages"};
const WordList orientationwords{orientationnames, 2}, resolutionwords{resolutionnames, 5},
    duplexwords{duplexnames, 4}, rangewords{rangenames, 3};

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool ischars(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }

W intvector(const int32_t* v, UW n) {
    W* a = getarray(ET_INT32, 1, n);
    std::memcpy(pdata(a), v, n * sizeof(int32_t));
    return A(a);
}

// A page number of PrintRange: 0 to 65535.
int32_t pagenumber(W* v) {
    int32_t p = val_int(v);
    if (p < 0 || p > RANGE_NOMAX) APLERR(ERR_DOMAIN);
    return p;
}

// A word alone, or (word from [to [max or object]]); a lone word pages 0 0,
// a lone first page ends there too.
void stagerange(W* v, PrintRange* r) {
    *r = PrintRange{0, 0, 0, RANGE_NOMAX, 0};
    if (ischars(v) || pkind(v) != PK_NESTED) {
        r->kind = enumread(rangewords, v, u"Invalid print range: ", false);
        return;
    }
    if (prank(v) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(v);
    if (n < 1 || n > 4) APLERR(ERR_LENGTH);
    W* it = itemsof(v);
    r->kind = enumread(rangewords, P(it[0]), u"Invalid print range: ", false);
    if (n >= 2) r->from = r->to = pagenumber(P(it[1]));
    if (n >= 3) r->to = pagenumber(P(it[2]));
    if (n < 4) return;
    if (W* ns = gui_nsvalue(it[3])) {
        r->object = guins_obj(ns);
        if (!r->object) APLERR(ERR_DOMAIN);
    } else {
        r->max = pagenumber(P(it[3]));
    }
}

// A paper's or bin's name of at most max characters into name.
void stagename(W* v, char16_t* name, UW max) {
    if (!ischars(v)) APLERR(ERR_DOMAIN);
    if (prank(v) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(v);
    if (n == 0 || n > max) APLERR(ERR_LENGTH);
    for (UW i = 0; i < n; i++) {
        char32_t c = gui_charat(v, i);
        name[i] = c > 0xFFFF ? u'?' : char16_t(c);
    }
    name[n] = 0;
}

// Two positive integers (a resolution, a paper's size) into pair.
void positivepair(W* v, int32_t* pair) {
    if (prank(v) > 1) APLERR(ERR_RANK);
    if (pocketcount(v) != 2) APLERR(ERR_LENGTH);
    for (UW i = 0; i < 2; i++) {
        pair[i] = val_intat(v, i);
        if (pair[i] < 1) APLERR(ERR_DOMAIN);
    }
}

// A switch of the device given as a boolean: 1 or 0.
int32_t flag(W* v) { return val_bool(v) ? 1 : 0; }

}  // namespace

void printerstage_reset(PrinterStage* s) {
    *s = PrinterStage{3, -1, -1, -1, -1, {0, 0}, {-1, 0, 0, RANGE_NOMAX, 0}, {}, {0, 0}, {}};
}

void printer_applystage(PrinterFields* f, const PrinterStage& s) {
    auto put = [f](int32_t& field, int32_t v, uint32_t bit) {
        field = v;
        f->fields |= bit;
    };
    if (s.orientation != 3) put(f->orientation, s.orientation + 1, DMF_ORIENTATION);
    if (s.copies != -1) put(f->copies, s.copies, DMF_COPIES);
    if (s.collate != -1) put(f->collate, s.collate, DMF_COLLATE);
    if (s.colormode != -1) put(f->color, s.colormode ? 2 : 1, DMF_COLOR);
    if (s.duplex != -1) put(f->duplex, s.duplex, DMF_DUPLEX);
    if (s.resolution[0] != 0) {
        put(f->quality, s.resolution[0], DMF_PRINTQUALITY);
        if (s.resolution[0] > 0) put(f->yresolution, s.resolution[1], DMF_YRESOLUTION);
    }
}

W printer_fieldvalue(int prop, const PrinterFields& f) {
    auto carried = [&f](uint32_t bit) { return (f.fields & bit) != 0; };
    switch (prop) {
    case PP_ORIENTATION:
        return wordvalue(orientationwords, carried(DMF_ORIENTATION) && f.orientation == 2 ? 1 : 0);
    case PP_COPIES: return A(mkint(carried(DMF_COPIES) ? f.copies : 1));
    case PP_COLLATE: return A(mkint(carried(DMF_COLLATE) && f.collate == 1));
    case PP_COLORMODE: return A(mkint(carried(DMF_COLOR) && f.color == 2));
    case PP_DUPLEX: return wordvalue(duplexwords, carried(DMF_DUPLEX) ? f.duplex : 0);
    case PP_RESOLUTION: {
        if (!carried(DMF_PRINTQUALITY)) return 0;
        if (f.quality < 0) return wordvalue(resolutionwords, -f.quality);
        if (f.quality == 0) return si_ref(rootarea[RW_ZILDE]);
        int32_t xy[2] = {f.quality, carried(DMF_YRESOLUTION) && f.yresolution > 0 ? f.yresolution : f.quality};
        return intvector(xy, 2);
    }
    default: return 0;
    }
}

int printer_split(const char16_t* text, size_t len, char16_t* const* parts, int count, size_t cap) {
    int present = 0;
    bool gap = false;
    size_t at = 0;
    for (int k = 0; k < count; k++) {
        size_t end = at;
        while (end < len && text[end] != u',') end++;
        size_t n = at < len ? end - at : 0;
        if (n >= cap) n = cap - 1;
        if (n) std::memcpy(parts[k], text + at, n * sizeof(char16_t));
        parts[k][n] = 0;
        gap = gap || n == 0;
        if (!gap) present++;
        at = end + 1;
    }
    return present;
}

bool printer_splitname(const char16_t* pname, size_t len, char16_t* device, char16_t* port, size_t cap) {
    char16_t* parts[2] = {device, port};
    if (printer_split(pname, len, parts, 2, cap) == 2) return true;
    device[0] = port[0] = 0;
    return false;
}

int32_t printer_twips(int32_t mm) { return int32_t(mm * 1440 / 25.4); }

int printer_matchname(const char16_t* entries, int count, int width, const char16_t* name) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    size_t given = 0;
    while (name[given]) given++;
    int prefix = -1;
    for (int i = 0; i < count; i++) {
        const char16_t* e = entries + size_t(i) * size_t(width);
        size_t n = 0;
        while (n < size_t(width) && e[n]) n++;
        if (n == 0 || n > given) continue;
        size_t k = 0;
        while (k < n && lower(e[k]) == lower(name[k])) k++;
        if (k < n) continue;
        if (n == given) return i;   // the paper named exactly wins over any it begins with
        if (prefix < 0) prefix = i;
    }
    return prefix;
}

bool printer_stageprop(int prop, W* val) {
    W* v = P(*val);
    PrinterStage& s = propstage.printer;
    switch (prop) {
    case PP_PNAME:
        guitext_checkarg(v, 1, ANYCOUNT);
        stage_put(SV_TEXT, val);
        return true;
    case PP_ORIENTATION: s.orientation = enumread(orientationwords, v, u"Invalid orientation type: ", false); return true;
    case PP_COPIES:
        s.copies = val_int(v);
        if (s.copies < 1) APLERR(ERR_DOMAIN);
        return true;
    case PP_COLLATE: s.collate = flag(v); return true;
    case PP_COLORMODE: s.colormode = flag(v); return true;
    case PP_DUPLEX: s.duplex = enumread(duplexwords, v, u"Invalid duplex mode: ", false); return true;
    case PP_RESOLUTION:
        if (ischars(v)) {
            s.resolution[0] = -enumread(resolutionwords, v, u"Invalid printer resolution: ", false);
            s.resolution[1] = 0;
            return true;
        }
        positivepair(v, s.resolution);
        return true;
    case PP_PRINTRANGE: stagerange(v, &s.range); return true;
    case PP_PAPERSIZE:
        s.paper[0] = 0;
        s.papersize[0] = s.papersize[1] = 0;
        if (ischars(v)) {
            stagename(v, s.paper, PAPERNAMEMAX);
            return true;
        }
        positivepair(v, s.papersize);
        return true;
    case PP_PAPERSOURCE: stagename(v, s.bin, BINNAMEMAX); return true;
    default: return false;
    }
}

namespace {

// The staged PrintRange into a Printer's record.
void storerange(uint8_t* rec) {
    const PrintRange& r = propstage.printer.range;
    recset<int16_t>(rec, PR_RANGEKIND, int16_t(r.kind));
    recset<uint16_t>(rec, PR_RANGEMAX, uint16_t(r.max));
    recset<int32_t>(rec, PR_RANGEFROM, r.from);
    recset<int32_t>(rec, PR_RANGETO, r.to);
    recset<int32_t>(rec, PR_RANGEOBJ, r.object);
}

}  // namespace

void printer_newrecord(uint8_t* rec) {
    recset<int64_t>(rec, PR_HANDLE, 0);
    recset<int32_t>(rec, PR_JOB, 0);
    storerange(rec);
}

bool printer_setprop(int32_t n, int prop) {
    switch (prop) {
    case PP_PNAME: APLERR(ERR_NONCE);
    case PP_PRINTRANGE: storerange(guirec(n)); return true;
    case PP_ORIENTATION:
    case PP_COPIES:
    case PP_COLLATE:
    case PP_COLORMODE:
    case PP_RESOLUTION:
    case PP_DUPLEX:
    case PP_PAPERSIZE:
    case PP_PAPERSOURCE:
        if (printer_devset) printer_devset(n, prop);
        return true;
    default: return false;
    }
}

W printrange_value(const PrintRange& r) {
    if (r.kind < 0) return A(mkstr8("", 0));
    if (r.kind != 2) return wordvalue(rangewords, r.kind);
    bool fourth = r.object != 0 || r.max != RANGE_NOMAX;
    return itemvector(fourth ? 4 : 3, [&r](UW i) -> W {
        switch (i) {
        case 0: return wordvalue(rangewords, 2);
        case 1: return A(mkint(r.from));
        case 2: return A(mkint(r.to));
        default: {
            W* o = r.max == RANGE_NOMAX ? guiobj_at(r.object) : nullptr;
            return o && isref(o[GO_NS]) ? si_ref(o[GO_NS]) : A(mkint(r.max));
        }
        }
    });
}

W printer_getprop(int32_t n, int prop) {
    W* o = guiobj_at(n);
    const uint8_t* rec = guirec_of(o);
    switch (prop) {
    case PP_PNAME: {
        if (isref(o[GO_SLOT]) && pocketcount(P(o[GO_SLOT]))) return si_ref(o[GO_SLOT]);
        PrinterList p{};
        bool any = printer_enumerate && printer_enumerate(&p);
        return any && p.deflt ? A(mkwstr(p.deflt)) : A(mkstr8("", 0));
    }
    case PP_PRINTRANGE:
        return printrange_value(PrintRange{recget<int16_t>(rec, PR_RANGEKIND), recget<int32_t>(rec, PR_RANGEFROM),
                                           recget<int32_t>(rec, PR_RANGETO), recget<uint16_t>(rec, PR_RANGEMAX),
                                           recget<int32_t>(rec, PR_RANGEOBJ)});
    default: return printer_devget ? printer_devget(n, prop) : 0;
    }
}

namespace {

// One text of PrintList: a head (the default's text or a printer's name), a
// comma when tail is set, and a tail (one port).
struct ListText {
    const char16_t* head;
    size_t headlen;
    const char16_t* tail;
    size_t taillen;
    size_t length() const { return headlen + (tail ? 1 + taillen : 0); }
    bool operator==(const ListText& b) const {
        if (length() != b.length()) return false;
        for (size_t i = 0, n = length(); i < n; i++)
            if (at(i) != b.at(i)) return false;
        return true;
    }
    char16_t at(size_t i) const { return i < headlen ? head[i] : i == headlen ? u',' : tail[i - headlen - 1]; }
};

size_t len16(const char16_t* s) {
    size_t n = 0;
    while (s && s[n]) n++;
    return n;
}

// Calls each(text) for every text in order, duplicates included.
template <class F>
void listtexts(const PrinterList& p, F each) {
    if (size_t n = len16(p.deflt)) each(ListText{p.deflt, n, nullptr, 0});
    for (int i = 0; i < p.count; i++) {
        const char16_t* name = p.list[i].name;
        const char16_t* ports = p.list[i].ports ? p.list[i].ports : u"";
        size_t nl = len16(name);
        const char16_t* at = ports;
        do {
            const char16_t* end = at;
            while (*end && *end != u',') end++;
            each(ListText{name, nl, at, size_t(end - at)});
            at = *end ? end + 1 : end;
        } while (*at);
    }
}

// Whether the text at position index occurred before it.
bool repeated(const PrinterList& p, const ListText& t, UW index) {
    UW at = 0;
    bool dup = false;
    listtexts(p, [&](const ListText& u) {
        if (at++ < index && !dup && u == t) dup = true;
    });
    return dup;
}

}  // namespace

W printlist_make(const PrinterList& p) {
    // few printers: each text is kept when it did not occur before
    UW seen = 0, index = 0;
    listtexts(p, [&](const ListText& t) { seen += !repeated(p, t, index++); });
    if (seen == 0) return itemvector(1, [](UW) { return A(mkstr8("", 0)); });
    return itemvector(seen, [&p](UW k) {
        UW index = 0, unique = 0;
        W made = 0;
        listtexts(p, [&](const ListText& t) {
            if (!made && !repeated(p, t, index) && unique++ == k) {
                W* a = getarray(ET_WCHAR16, 1, t.length());
                char16_t* d = static_cast<char16_t*>(pdata(a));
                for (size_t i = 0; i < t.length(); i++) d[i] = t.at(i);
                made = A(a);
            }
            index++;
        });
        return made;
    });
}

W printlist() {
    PrinterList p{};
    if (!printer_enumerate || !printer_enumerate(&p)) p = PrinterList{};
    return printlist_make(p);
}
