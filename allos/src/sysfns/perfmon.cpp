// The performance monitor's counters: one tree of small native records per
// token code, keyed level by level by the operand codes, the element types,
// the ranks and the size classes of the arguments; each list keeps its keys
// in the order they first occurred.  Every interval is charged one
// calibrated timer reading less, and the monitor's own bookkeeping goes to
// the measurement time, so that the rows hold the operations' own time.
#include "sysfns/perfmon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "appshell/timing.h"
#include "platform/penv.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

bool monactive;

namespace {

constexpr uint32_t ERR_FILENAME = 22;
constexpr int32_t MSG_NOMEMORY = 1;   // "Out of memory"
constexpr int NTOKENS = 513, NCATEGORIES = 16, NAMEMAX = 259;
// The descriptions of a value that is not an array.
constexpr uint8_t T_NONE = 17, T_FUNCTION = 16, T_REFERENCE = 15, R_NONE = 16, S_NONE = 13;

// A node of any level: keys a and b, the next level's first node (none at a
// leaf), the next node of the same list; a leaf counts and times.
struct MonNode {
    int32_t a, b;
    MonNode* down;
    MonNode* next;
    uint32_t hits;
    double time;
};

struct Category {
    uint32_t hits;
    double time;
};

// An operator being applied: its operand calls may leave through the run
// loop, so it is timed apart from the innermost native interval, from its
// start to its completion, less the monitor's work meanwhile.  It is known
// again by its token and the depth of the state indicator under its frames.
struct OpInterval {
    uint32_t depth;
    int32_t token;
    uint32_t* counted;
    double* timed;
    double start, measured;
};
constexpr int OPNEST = 256;

struct Monitor {
    bool chosen, started;
    double (*read)();
    double overhead;
    char16_t file[NAMEMAX + 1], previous[NAMEMAX + 1];
    uint32_t id;
    uint32_t* counted;     // the hit count of the latest start
    double* timed;         // its time
    double runstart, last, intervalstart, measured, unmeasured;
    MonNode* tokens[NTOKENS];
    Category categories[2][NCATEGORIES];
    int64_t live;          // nodes not yet freed
    OpInterval ops[OPNEST];
    int nops;              // operators pending, innermost last
};
Monitor mon;

const struct {
    int16_t code;
    const char* name;
} tokennames[] = {
    {2, "plus"}, {3, "minus"}, {4, "times"}, {5, "divide"}, {6, "upstile"}, {7, "downstile"}, {8, "star"},
    {9, "log"}, {10, "stile"}, {11, "bang"}, {12, "circle"}, {13, "(lamp uni)"}, {14, "tilde"}, {15, "or"},
    {16, "and"}, {17, "nor"}, {18, "nand"}, {19, "less"}, {20, "less eq"}, {21, "equal"}, {22, "great eq"},
    {23, "greater"}, {24, "not equal"}, {25, "(ooatt ventro)"}, {26, "(ooatt uni)"}, {27, "(idiom)"}, {28, "(ndot)"},
    {29, "(nics)"}, {30, "match"}, {31, "not match"}, {32, "rho"}, {33, "comma"}, {34, "comma bar"}, {35, "iota"},
    {36, "up arrow"}, {37, "down arrow"}, {38, "query"}, {39, "down grade"}, {40, "up grade"}, {41, "transpose"},
    {42, "circle stile"}, {43, "circle bar"}, {44, "epsilon"}, {45, "decode"}, {46, "encode"}, {47, "execute"},
    {48, "format"}, {49, "domino"}, {50, "left shoe"}, {51, "right shoe"}, {52, "down shoe"}, {53, "up shoe"},
    {54, "epsilon underbar"}, {55, "squad"}, {56, "jot"}, {57, "right arrow"}, {58, "left arrow"}, {59, "quad"},
    {60, "quote quad"}, {61, "(qsf)"}, {62, "(qsv)"}, {63, "(qsc)"}, {64, "slash"}, {65, "slash bar"}, {66, "slope"},
    {67, "slope bar"}, {68, "dot"}, {69, "nsref"}, {70, "nsxref"}, {71, "each"}, {72, "power op"}, {73, "ampersand"},
    {74, "commute"}, {75, "ibeam"}, {76, "metatoken"}, {77, "(pspace)"}, {78, "(rspace)"},
    {79, "left shoe underbar"}, {80, "(scalar ventro)"}, {81, "(err uni)"}, {82, "left tack"}, {83, "right tack"},
    {84, "(scalar long)"}, {85, "(scalar doub)"}, {86, "(constant)"}, {87, "(primconst)"}, {88, "(vector ventro)"},
    {89, "(vector bool)"}, {90, "(vector sint)"}, {91, "stencil"}, {92, "iota underbar"}, {93, "at operator"},
    {94, "(white)"}, {95, "(lv tok)"}, {96, "left paren"}, {97, "right paren"}, {98, "axis"}, {99, "right bracket"},
    {100, "semicolon"}, {101, "lamp ventro"}, {102, "diamond"}, {103, "eol"}, {104, "nop"}, {105, "err ventro"},
    {106, "colon"}, {107, "zilde"}, {108, "left brace"}, {109, "right brace"}, {110, "del"}, {111, "keyword"},
    {112, "[]ARBIN"}, {113, "[]ARBOUT"}, {114, "[]CATCH"}, {115, "[]CR"}, {116, "[]CY"}, {117, "[]DL"},
    {118, "[]EM"}, {119, "[]EX"}, {120, "[]KL"}, {121, "[]PFKEY"}, {122, "[]FMT"}, {123, "[]FX"}, {124, "[]NR"},
    {125, "[]OR"}, {126, "[]LOAD"}, {127, "[]LOCK"}, {128, "[]MONITOR"}, {129, "[]NC"}, {130, "[]NL"},
    {131, "[]REFS"}, {132, "[]SAVE"}, {133, "[]SH"}, {134, "[]SHADOW"}, {135, "[]STATE"}, {136, "[]SIGNAL"},
    {137, "[]STOP"}, {138, "[]NS"}, {139, "[]TRACE"}, {140, "[]CS"}, {141, "[]SR"}, {142, "[]VR"}, {143, "[]THRD"},
    {144, "[]SIZE"}, {145, "[]VFI"}, {146, "[]XT"}, {147, "[]HOLD"}, {148, "[]FAPPEND"}, {149, "[]FCREATE"},
    {150, "[]FDROP"}, {151, "[]FERASE"}, {152, "[]FHOLD"}, {153, "[]FLIB"}, {154, "[]FRDAC"}, {155, "[]FRENAME"},
    {156, "[]FRDCI"}, {157, "[]FREAD"}, {158, "[]FREPLACE"}, {159, "[]FRESIZE"}, {160, "[]FSIZE"}, {161, "[]FSTAC"},
    {162, "[]FSTIE"}, {163, "[]FTIE"}, {164, "[]FUNTIE"}, {165, "[]CMD"}, {166, "[]ED"}, {167, "[]WC"},
    {168, "[]WD"}, {169, "[]WG"}, {170, "[]WS"}, {171, "[]DQ"}, {172, "[]WN"}, {173, "[]NQ"}, {174, "[]NM"},
    {175, "[]SVC"}, {176, "[]SVO"}, {177, "[]SVQ"}, {178, "[]SVR"}, {179, "[]SVS"}, {180, "[]NA"},
    {181, "[]NAPPEND"}, {182, "[]NCREATE"}, {183, "[]NERASE"}, {184, "[]NREAD"}, {185, "[]NRENAME"},
    {186, "[]NREPLACE"}, {187, "[]NRESIZE"}, {188, "[]NSIZE"}, {189, "[]NTIE"}, {190, "[]NUNTIE"}, {191, "[]NXLATE"},
    {192, "[]DR"}, {193, "[]EXPORT"}, {194, "[]AT"}, {195, "[]TCNUMS"}, {196, "[]TKILL"}, {197, "[]TSYNC"},
    {198, "[]NLOCK"}, {199, "[]MAP"}, {200, "[]TGET"}, {201, "[]TPUT"}, {202, "[]TREQ"}, {203, "[]NEW"},
    {204, "[]FIX"}, {205, "[]OOINSTANCES"}, {206, "[]OOCLASS"}, {207, "[]OOSRC"}, {208, "[]DF"}, {209, "[]UCS"},
    {210, "[]FPROPS"}, {211, "[]FCOPY"}, {212, "[]FCHK"}, {213, "[]XML"}, {214, "[]PROFILE"}, {215, "[]FHIST"},
    {216, "[]NINFO"}, {217, "[]NDELETE"}, {218, "[]MKDIR"}, {219, "[]NPARTS"}, {220, "[]NEXISTS"}, {221, "[]NGET"},
    {222, "[]NPUT"}, {223, "[]JSON"}, {224, "[]CSV"}, {225, "[]NMOVE"}, {226, "[]NCOPY"}, {249, "[]R"}, {250, "[]S"},
    {256, "idiom: rank"}, {257, "idiom: slash iota"}, {258, "idiom: slash iota rho"}, {259, "idiom: pick each encl"},
    {260, "idiom: sink {}"}, {261, "idiom: lev {a}"}, {262, "idiom: dex {w}"}, {263, "idiom: pair {a w}"},
    {264, "idiom: zero {0}"}, {265, "idiom: zero each"}, {266, "idiom: join (comma slash)"},
    {267, "idiom: upper right (ml< 2)"}, {268, "idiom: upper right (ml>=2)"}, {269, "idiom: lower right (ml< 2)"},
    {270, "idiom: lower right (ml>=2)"}, {271, "idiom: zero shape"}, {272, "idiom: zero rank"},
    {273, "idiom: zero depth"}, {274, "idiom: []AV iota"}, {275, "idiom: split trans mix"},
    {276, "idiom: split trans mix"}, {277, "idiom: leading ones"}, {278, "idiom: leading ones"},
    {279, "idiom: leading blanks"}, {280, "idiom: leading blanks"}, {281, "idiom: matrix iota"},
    {282, "idiom: no blank split"}, {283, "idiom: no traling blank split"}, {284, "idiom: mask leading blanks"},
    {285, "idiom: trim leading blanks 1"}, {286, "idiom: trim leading blanks 2"},
    {287, "idiom: (retained hash tables)"}, {288, "idiom: (retained hash tables)"},
    {289, "idiom: (retained hash tables)"}, {290, "idiom: (retained hash tables)"},
    {291, "idiom: (retained hash tables)"}, {292, "idiom: depth 1"}, {293, "idiom: depth 0 or 1"},
    {294, "idiom: null (0 in shape)"}, {295, "idiom: non-null (not 0 in shape)"},
    {296, "idiom: rows (first jot rho each)"}, {297, "idiom: rows (first jot rho each)"},
    {298, "idiom: append (comma assign)"}, {299, "idiom: sort up vector"}, {300, "idiom: sort down vector"},
    {301, "idiom: sort up matrix"}, {302, "idiom: sort down matrix"}, {303, "idiom: comma bar assign"},
    {304, "idiom: comma bar slash"}, {305, "idiom: (retained up grade)"}, {306, "idiom: (retained down grade)"},
    {307, "idiom: Euler"}, {308, "idiom: left slash"}, {309, "idiom: right slash"}, {310, "idiom: left slash bar"},
    {311, "idiom: right slash bar"}, {312, "idiom: 1st dimension empty?"}, {313, "idiom: 1st dimension non-empty?"},
    {314, "idiom: round to nearest"}, {315, "idiom: rank"}, {316, "idiom: chop"}, {317, "idiom: sort up"},
    {318, "idiom: sort down"}, {432, "aplmon total"}, {433, "aplmon measurement time"},
    {434, "aplmon unmeasured time"}, {435, "simple indexing"}, {436, "reach indexing"}, {437, "indexed assignment"},
    {438, "selective assignment"}, {439, "AP call"}, {440, "quadNA call"}, {441, "stranding"}, {464, "[]A"},
    {465, "[]AI"}, {466, "[]AV"}, {467, "[]CLEAR"}, {468, "[]D"}, {469, "[]EN"}, {470, "[]LC"}, {471, "[]OFF"},
    {473, "[]TC"}, {474, "[]TS"}, {475, "[]WA"}, {476, "[]WP"}, {477, "[]a"}, {478, "[]AN"}, {479, "[]FAVAIL"},
    {480, "[]FNAMES"}, {481, "[]FNUMS"}, {483, "[]DM"}, {484, "[]SI"}, {485, "[]STACK"}, {486, "[]SD"},
    {487, "[]SK"}, {488, "[]NSI"}, {489, "[]NNAMES"}, {490, "[]NNUMS"}, {491, "[]XSI"}, {492, "[]TID"},
    {493, "[]TNUMS"}, {494, "[]EXCEPT"}, {495, "[]NULL"}, {496, "[]TPOOL"}, {497, "[]THIS"}, {498, "[]BASE"},
    {499, "[]TYPE"}, {512, "non-primitive"},
};

const char* const categorynames[NCATEGORIES] = {
    "name lookup", "memory1:getspace()", "memory2:compact()", "memory3:_relpref()", "selassi pre-scan",
    "tradfn init", "qwind1:SetSingleProp()", "qwind1:GetSingleProp()", "qwind1:quadwc()", "qwind1:_quadwc()",
    "scan:scan()", "dscan:dscan()", "fix:fixfn()", "iofun:Quadfx()", "iofun:sub_nr()", "control structures"};

const char* const typenames[T_NONE + 1] = {
    "char8", "boolean", "int8", "int16", "int32", "float64", "nested", "wchar8", "wchar16",
    "wchar32", "cmpx", "rats", "decf_dpd", "int64", "decf_bid", "reference", "quad-OR", ""};

// A token's name: from the table, else its code in hexadecimal.
void tokenname(int32_t code, char* out, size_t cap) {
    for (const auto& t : tokennames)
        if (t.code == code) {
            std::snprintf(out, cap, "%s", t.name);
            return;
        }
    std::snprintf(out, cap, code ? (code < 256 ? "0x%02x" : "0x%04x") : "", unsigned(code));
}

uint8_t sizeclass(UW n) {
    if (n < 2) return uint8_t(n);
    if (n < 5) return 2;
    uint8_t c = 3;
    for (UW top = 10; n >= top && c < 12; top *= 10) c++;
    return c;
}

// A size class as its report field, its comma included.
void sizefield(uint8_t c, char* out, size_t cap) {
    static const unsigned long long low[] = {0, 1, 2, 5, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    static const unsigned long long high[] = {0, 1, 4, 9, 99, 999, 9999, 99999, 999999, 9999999, 99999999, 999999999};
    if (c < 12) std::snprintf(out, cap, "%llu<%llu,", low[c], high[c]);
    else if (c == 12) std::snprintf(out, cap, "%llu+,", 1000000000ull);
    else std::snprintf(out, cap, ",");
}

struct Described {
    uint8_t type, rank, size;
};

Described describe(W v) {
    if (!isref(v)) return {T_NONE, R_NONE, S_NONE};
    W* p = P(v);
    if (pkind(p) == PK_SYMBOL) return describe(symget(p));
    if (isarray(p)) return {uint8_t(ptype(p)), uint8_t(prank(p)), sizeclass(pocketcount(p))};
    if (W* ns = nsderef(p); ns && isnamespace(ns))
        return {(ns[NS_FLAGS] & NSF_OBJREP) ? T_FUNCTION : T_REFERENCE, 0, S_NONE};
    uint32_t k = pkind(p);
    if (k == PK_FUNCTION || k == PK_SUBTYPED || k == PK_DERIVED || hastag(p, TAG_DFN)) return {T_FUNCTION, 0, S_NONE};
    return {T_NONE, R_NONE, S_NONE};
}

// The node of keys (a, b) in the list at *link, appended when missing.
MonNode* node(MonNode** link, int32_t a, int32_t b) {
    for (; *link; link = &(*link)->next)
        if ((*link)->a == a && (*link)->b == b) return *link;
    auto* n = static_cast<MonNode*>(std::calloc(1, sizeof(MonNode)));
    if (!n) aplerror(ERR_LIMIT, MSG_NOMEMORY, 0, "perfmon", __LINE__);
    n->a = a;
    n->b = b;
    mon.live++;
    return *link = n;
}

// The monitor's work begun at reading s is over: the time since the last
// reading, less one timer reading, was outside every interval; the reading
// that ends the work is the last one.
double accounted(double s) {
    double r = mon.read(), gap = s - mon.last, d = std::min(mon.overhead, gap);
    mon.unmeasured += gap - d;
    mon.measured += d + (r - s);
    return mon.last = r;
}

// The bookkeeping of a start, begun at reading s, is over.
uint32_t started(double s) {
    if (!++mon.id) mon.id = 1;
    mon.intervalstart = accounted(s);
    return mon.id;
}

// The leaf of a token, its operand codes and the two values described.
MonNode* leaf(W left, int32_t lfn, int32_t token, int32_t rfn, W right) {
    Described l = describe(left), r = describe(right);
    MonNode* n = node(&mon.tokens[std::clamp<int32_t>(token, 0, MON_OTHER)], std::clamp<int32_t>(lfn, 0, MON_OTHER),
                      std::clamp<int32_t>(rfn, 0, MON_OTHER));
    n = node(&n->down, l.type, r.type);
    n = node(&n->down, l.rank, r.rank);
    return node(&n->down, l.size, r.size);
}

// The frames on the state indicator.
uint32_t sidepth() {
    uint32_t n = 0;
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) n++;
    return n;
}

// Operators pending at depth d or deeper were left by an error: forget them.
void opsabove(uint32_t d) {
    while (mon.nops && mon.ops[mon.nops - 1].depth >= d) mon.nops--;
}

void freelist(MonNode* n) {
    while (n) {
        MonNode* next = n->next;
        freelist(n->down);
        std::free(n);
        mon.live--;
        n = next;
    }
}

// The rows of every leaf hit, token by token, each list in its order.
void writeleaves(std::FILE* f) {
    char tok[24], lfn[24], rfn[24], lb[32], rb[32];
    for (int32_t t = 0; t < NTOKENS; t++) {
        tokenname(t, tok, sizeof tok);
        for (MonNode* n1 = mon.tokens[t]; n1; n1 = n1->next) {
            tokenname(n1->a, lfn, sizeof lfn);
            tokenname(n1->b, rfn, sizeof rfn);
            for (MonNode* n2 = n1->down; n2; n2 = n2->next)
                for (MonNode* n3 = n2->down; n3; n3 = n3->next)
                    for (MonNode* n4 = n3->down; n4; n4 = n4->next) {
                        if (!n4->hits) continue;
                        sizefield(uint8_t(n4->a), lb, sizeof lb);
                        sizefield(uint8_t(n4->b), rb, sizeof rb);
                        char lr[12] = "", rr[12] = "";
                        if (n3->a < R_NONE) std::snprintf(lr, sizeof lr, "%d", n3->a);
                        if (n3->b < R_NONE) std::snprintf(rr, sizeof rr, "%d", n3->b);
                        std::fprintf(f, "%s,%s,%s,%s,%s,%s,%s,%s%s%u,%f\n", tok, lfn, rfn, typenames[n2->a],
                                     typenames[n2->b], lr, rr, lb, rb, n4->hits, n4->time);
                    }
        }
    }
}

void report(double total) {
    char name[4 * NAMEMAX + 4];
    size_t n = native_from16(mon.file, std::char_traits<char16_t>::length(mon.file), name, sizeof name - 1);
    std::FILE* f = n == SIZE_MAX ? nullptr : (name[n] = 0, std::fopen(name, "w"));
    if (f) {
        std::fputs("token,lfn,rfn,ltype,rtype,lrank,rrank,lbound,rbound,hitcount,time\n", f);
        writeleaves(f);
        for (auto& set : mon.categories)
            for (int c = 0; c < NCATEGORIES; c++)
                if (set[c].hits) std::fprintf(f, "%s,,,,,,,,,%u,%f\n", categorynames[c], set[c].hits, set[c].time);
        std::fprintf(f, "aplmon measurement time,,,,,,,,,,%f\n", mon.measured);
        std::fprintf(f, "aplmon unmeasured time,,,,,,,,,,%f\n", mon.unmeasured);
        std::fprintf(f, "aplmon total,,,,,,,,,,%f\n", total);
        std::fclose(f);
    }
    for (MonNode*& t : mon.tokens) {
        freelist(t);
        t = nullptr;
    }
}

int monevent(int code) {
    if (code == EV_RESETHOOKS || code == EV_EXIT) monswitch(nullptr);
    return 0;
}

}  // namespace

const char16_t* monswitch(const char16_t* name) {
    if (!name && !monactive) {
        mon.previous[0] = 0;
        return nullptr;
    }
    UW len = name ? std::char_traits<char16_t>::length(name) : 0;
    if (len > NAMEMAX) aplerror(ERR_LIMIT, 0, 0, "perfmon", __LINE__);
    if (!mon.chosen) {
        int index = choosetimer(10);
        mon.read = timersources[index].read;
        double over = 0, coarse = 0;
        if (!timerresolution(index, 1000, &over, &coarse)) over = 0;
        mon.overhead = over;
        mon.chosen = true;
    }
    double a = mon.read();
    if (len) {
        char file[4 * NAMEMAX + 4];
        size_t n = native_from16(name, len, file, sizeof file - 1);
        std::FILE* f = n == SIZE_MAX ? nullptr : (file[n] = 0, std::fopen(file, "w"));
        if (!f) aplerror(ERR_FILENAME, 0, 0, "perfmon", __LINE__);
        std::fclose(f);
    }
    if (mon.started) {
        double gap = a - mon.last, d = std::min(mon.overhead, gap);
        mon.unmeasured += gap - d;
        mon.measured += d;
    }
    if (monactive) report(a - mon.runstart);
    mon.id = 0;
    mon.nops = 0;
    mon.counted = nullptr;
    mon.timed = nullptr;
    mon.measured = mon.unmeasured = 0;
    std::memset(mon.categories, 0, sizeof mon.categories);
    std::memcpy(mon.previous, mon.file, sizeof mon.file);
    mon.file[0] = 0;
    monactive = len > 0;
    if (monactive) std::memcpy(mon.file, name, (len + 1) * sizeof(char16_t));
    mon.runstart = mon.last = mon.read();
    mon.started = true;
    return name ? mon.previous : nullptr;
}

uint32_t monstart(W left, int32_t lfn, int32_t token, int32_t rfn, W right) {
    double s = mon.read();
    MonNode* n = leaf(left, lfn, token, rfn, right);
    mon.counted = &n->hits;
    mon.timed = &n->time;
    return started(s);
}

uint32_t moncategory(int index) {
    double s = mon.read();
    Category& c = mon.categories[0][index];
    mon.counted = &c.hits;
    mon.timed = &c.time;
    return started(s);
}

void monstop(uint32_t id) {
    if (!mon.id) return;
    double r = mon.read();
    mon.last = r;
    // a start made later, or this one already stopped: nothing to time
    if (id != mon.id || !mon.counted) return;
    double f = std::min(mon.overhead, r - mon.intervalstart);
    mon.measured += f;
    ++*mon.counted;
    *mon.timed += r - mon.intervalstart - f;
    mon.counted = nullptr;
}

void monopstart(W left, int32_t lfn, int32_t token, int32_t rfn, W right) {
    double s = mon.read();
    uint32_t d = sidepth();
    opsabove(d);
    MonNode* n = leaf(left, lfn, token, rfn, right);
    // A native interval pending outside is superseded, as by any start.
    if (!++mon.id) mon.id = 1;
    mon.counted = nullptr;
    if (mon.nops == OPNEST) {   // nested too deep: this one is not timed
        accounted(s);
        return;
    }
    OpInterval& o = mon.ops[mon.nops++];
    o = {d, token, &n->hits, &n->time, 0, 0};
    o.start = accounted(s);
    o.measured = mon.measured;
}

void monopstop(int32_t token) {
    double r = mon.read();
    uint32_t d = sidepth();
    while (mon.nops && mon.ops[mon.nops - 1].depth > d) mon.nops--;
    if (mon.nops && mon.ops[mon.nops - 1].depth == d && mon.ops[mon.nops - 1].token == token) {
        OpInterval& o = mon.ops[--mon.nops];
        double g = r - o.start - (mon.measured - o.measured);
        ++*o.counted;
        *o.timed += std::max(0.0, g - std::min(mon.overhead, g));
    }
    // the time since the last reading stays outside the native intervals
    accounted(r);
}

void perfmon_init() { event_sethandler(ES_OTHER, monevent); }
