// The system-name table and its two sorted views.
#include "sysfns/quadsym.h"

#include <algorithm>

#include "state/util.h"

// Available, offered by completion and with a help page.
constexpr uint32_t SNF_ALL = SNF_AVAILABLE | SNF_COMPLETE | SNF_HELP;

// A system function by its function code (239 - b).
#define FN(name, fncode) {name, SNF_ALL | (239 - (fncode)), SNK_FN}
#define VAR(name, n) {name, SNF_ALL | (n), SNK_VAR}
#define NIL(name, n) {name, SNF_ALL | (n), SNK_NILADIC}
#define OP(name, b) {name, SNF_ALL | (b), SNK_OP}

const SysNameRow sysnametable[NSYSNAMES] = {
    FN(u"ARBIN", 112), FN(u"ARBOUT", 113), FN(u"CR", 115), FN(u"CY", 116), FN(u"DL", 117), FN(u"EM", 118),
    FN(u"EX", 119), FN(u"KL", 120), FN(u"PFKEY", 121), FN(u"FMT", 122), FN(u"FX", 123), FN(u"NR", 124),
    FN(u"OR", 125), FN(u"LOAD", 126), FN(u"LOCK", 127), FN(u"MONITOR", 128), FN(u"NC", 129), FN(u"NL", 130),
    FN(u"REFS", 131), FN(u"SAVE", 132), FN(u"SH", 133), FN(u"SHADOW", 134), FN(u"STATE", 135),
    FN(u"SIGNAL", 136), FN(u"STOP", 137), FN(u"NS", 138), FN(u"TRACE", 139), FN(u"CS", 140), FN(u"SR", 141),
    FN(u"VR", 142), FN(u"SIZE", 144), FN(u"VFI", 145), FN(u"XT", 146), FN(u"FAPPEND", 148),
    FN(u"FCREATE", 149), FN(u"FDROP", 150), FN(u"FERASE", 151), FN(u"FHOLD", 152), FN(u"FLIB", 153),
    FN(u"FRDAC", 154), FN(u"FRENAME", 155), FN(u"FRDCI", 156), FN(u"FREAD", 157), FN(u"FREPLACE", 158),
    FN(u"FRESIZE", 159), FN(u"FSIZE", 160), FN(u"FSTAC", 161), FN(u"FSTIE", 162), FN(u"FTIE", 163),
    FN(u"FUNTIE", 164), FN(u"CMD", 165), FN(u"ED", 166), FN(u"WC", 167), FN(u"WG", 169), FN(u"WS", 170),
    FN(u"DQ", 171), FN(u"WN", 172), FN(u"NQ", 173), FN(u"SVC", 175), FN(u"SVO", 176), FN(u"SVQ", 177),
    FN(u"SVR", 178), FN(u"SVS", 179), FN(u"NA", 180), FN(u"NAPPEND", 181), FN(u"NCREATE", 182),
    FN(u"NERASE", 183), FN(u"NREAD", 184), FN(u"NRENAME", 185), FN(u"NREPLACE", 186), FN(u"NRESIZE", 187),
    FN(u"NSIZE", 188), FN(u"NTIE", 189), FN(u"NUNTIE", 190), FN(u"NXLATE", 191), FN(u"DR", 192),
    FN(u"EXPORT", 193), FN(u"AT", 194), FN(u"TCNUMS", 195), FN(u"TKILL", 196), FN(u"TSYNC", 197),
    FN(u"NLOCK", 198), FN(u"MAP", 199), FN(u"TGET", 200), FN(u"TPUT", 201), FN(u"TREQ", 202), FN(u"NEW", 203),
    FN(u"FIX", 204), FN(u"INSTANCES", 205), FN(u"CLASS", 206), FN(u"SRC", 207), FN(u"DF", 208),
    FN(u"UCS", 209), FN(u"FPROPS", 210), FN(u"FCOPY", 211), FN(u"FCHK", 212), FN(u"XML", 213),
    FN(u"PROFILE", 214), FN(u"FHIST", 215), FN(u"NINFO", 216), FN(u"NDELETE", 217), FN(u"MKDIR", 218),
    FN(u"NPARTS", 219), FN(u"NEXISTS", 220), FN(u"NGET", 221), FN(u"NPUT", 222), FN(u"JSON", 223),
    FN(u"CSV", 224), FN(u"NMOVE", 225), FN(u"NCOPY", 226),
    VAR(u"CT", 0), VAR(u"DIV", 1), VAR(u"IO", 2), VAR(u"LX", 3), VAR(u"PP", 4), VAR(u"PW", 5), VAR(u"RL", 6),
    VAR(u"RTL", 7), VAR(u"TRAP", 8), VAR(u"SM", 9), VAR(u"WSID", 10),
    // the quad and quote-quad variables: they have numbers but are never typed as names
    {u"\u2395", 11, SNK_VAR}, {u"\u235E", 12, SNK_VAR},
    VAR(u"SE", 13), VAR(u"ML", 15), VAR(u"PATH", 16), VAR(u"WX", 17), VAR(u"USING", 18), VAR(u"AVU", 19),
    VAR(u"TNAME", 20), VAR(u"FR", 21), VAR(u"DCT", 22), VAR(u"DMX", 23),
    NIL(u"A", 16), NIL(u"AI", 17), NIL(u"AV", 18), NIL(u"CLEAR", 19), NIL(u"D", 20), NIL(u"EN", 21),
    NIL(u"LC", 22), NIL(u"OFF", 23), NIL(u"TC", 25), NIL(u"TS", 26), NIL(u"WA", 27), NIL(u"\u00C1", 29),
    NIL(u"AN", 30), NIL(u"FAVAIL", 31), NIL(u"FNAMES", 32), NIL(u"FNUMS", 33), NIL(u"DM", 35), NIL(u"SI", 36),
    NIL(u"STACK", 37), NIL(u"SD", 38), NIL(u"NSI", 40), NIL(u"NNAMES", 41), NIL(u"NNUMS", 42), NIL(u"XSI", 43),
    NIL(u"TID", 44), NIL(u"TNUMS", 45), NIL(u"EXCEPTION", 46), NIL(u"NULL", 47), NIL(u"TPOOL", 48),
    NIL(u"THIS", 49), NIL(u"BASE", 50), NIL(u"RSI", 52),
    // accepted so that using it gives SYNTAX ERROR, but never offered
    {u"OLDDMX", SNF_AVAILABLE | 53, SNK_NILADIC},
    OP(u"R", 9), OP(u"S", 10), OP(u"OPT", 11), OP(u"VARIANT", 12),
};

#undef FN
#undef VAR
#undef NIL
#undef OP

uint8_t sysname_byname[NSYSNAMES];
uint8_t sysname_bycode[NSYSNAMES];
static bool unbuilt = true;

// Compare two 0-ended 16-bit names unit by unit.
static int codecmp(uint32_t code, uint32_t kind, const SysNameRow& r) {
    uint32_t a = code & 0xFF, b = r.code & 0xFF;
    if (a != b) return a < b ? -1 : 1;
    int32_t x = int32_t(kind), y = int32_t(r.kind);
    return x < y ? -1 : x > y;
}

void sysnameinit() {
    if (!unbuilt) return;
    unbuilt = false;
    for (int i = 0; i < NSYSNAMES; i++) sysname_byname[i] = sysname_bycode[i] = uint8_t(i);
    std::sort(sysname_byname, sysname_byname + NSYSNAMES, [](uint8_t a, uint8_t b) {
        return u16cmp(sysnametable[a].name, sysnametable[b].name) < 0;
    });
    std::sort(sysname_bycode, sysname_bycode + NSYSNAMES, [](uint8_t a, uint8_t b) {
        return codecmp(sysnametable[a].code, sysnametable[a].kind, sysnametable[b]) < 0;
    });
}

int sysnamelookup(SysNameRow* rec) {
    sysnameinit();
    const uint8_t* view = rec->name ? sysname_byname : sysname_bycode;
    int row = viewsearch(view, NSYSNAMES, [rec](int i) {
        const SysNameRow& r = sysnametable[i];
        return rec->name ? u16cmp(rec->name, r.name) : codecmp(rec->code, rec->kind, r);
    });
    if (row < 0) return 0;
    const char16_t* name = rec->name;
    *rec = sysnametable[row];
    if (name) rec->name = name;
    return 1;
}

const char16_t* sysname_fromcode(uint32_t code, uint32_t kind) {
    static char16_t buf[40];
    SysNameRow r = {nullptr, code, kind};
    buf[0] = 0;
    if (!sysnamelookup(&r)) return buf;
    buf[0] = u'\u2395';
    int n = 1;
    for (const char16_t* s = r.name; *s && n < 39; s++) buf[n++] = *s;
    buf[n] = 0;
    return buf;
}
