// Syntax colour classes, their elements and I-beams 200 and 201.
#include "session/syncolour.h"

#include <cmath>
#include <cstring>

#include "exec/scan.h"
#include "guiobj/guitable.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/linecolour.h"
#include "session/minitoken.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"

namespace {

const char* const mininames[27] = {
    "MINI_NULL",     "MINI_COMMENT",    "MINI_UCC",       "MINI_WHITE",     "MINI_CC",      "MINI_NC",
    "MINI_LABEL",    "MINI_NAME",       "MINI_SPACE",     "MINI_SPACEERR",  "MINI_META",    "MINI_METAERR",
    "MINI_QUADCON",  "MINI_QUADFN",     "MINI_QUADVAR",   "MINI_QUADERR",   "MINI_KEYWORD", "MINI_KEYWORDERR",
    "MINI_DOT",      "MINI_PRIMITIVE",  "MINI_PRIMERR",   "MINI_FNAME",     "MINI_DFNNAME", "MINI_IDIOM",
    "MINI_QUADOP",   "MINI_DIAMOND",    "MINI_COLON"};

// The named classes past the tokens' and their locals', with their names.
const struct {
    uint8_t cls;
    const char* name;
} customs[] = {{SCOL_DFN_NAME, "SCOL_DFN_NAME"},         {SCOL_OBJ_PROP, "SCOL_OBJ_PROP"},
               {SCOL_OBJ_EVENT, "SCOL_OBJ_EVENT"},       {SCOL_OBJ_METHOD, "SCOL_OBJ_METHOD"},
               {SCOL_SYS_COMMAND, "SCOL_SYS_COMMAND"},   {SCOL_USR_COMMAND, "SCOL_USR_COMMAND"},
               {SCOL_OO_ATTRIBUTE, "SCOL_OO_ATTRIBUTE"}, {SCOL_OO_MEMBER, "SCOL_OO_MEMBER"},
               {SCOL_DFN_DOP, "SCOL_DFN_DOP"},           {SCOL_DFN_MOP, "SCOL_DFN_MOP"},
               {SCOL_URL, "SCOL_URL"},                   {SCOL_LAMP, "SCOL_LAMP"},
               {SCOL_JSON_PRIM, "SCOL_JSON_PRIM"},       {SCOL_JSON_KEY, "SCOL_JSON_KEY"},
               {SCOL_JSON_STRING, "SCOL_JSON_STRING"},   {SCOL_JSON_BOOL, "SCOL_JSON_BOOL"},
               {SCOL_JSON_NUMBER, "SCOL_JSON_NUMBER"}};

// The element code of every class.
struct ElementTable {
    uint8_t of[256];
};
constexpr ElementTable makeelements() {
    constexpr struct {
        uint8_t from, to, element;
    } spans[] = {
        {1, 1, 137},   {3, 3, 254},   {4, 4, 139},   {5, 5, 136},   {6, 6, 133},   {7, 7, 135},   {21, 22, 135},
        {8, 8, 132},   {18, 19, 132}, {25, 26, 132}, {10, 10, 142}, {12, 12, 141}, {14, 14, 141}, {13, 13, 131},
        {24, 24, 131}, {16, 16, 138}, {23, 23, 147}, {34, 34, 134}, {41, 41, 140}, {54, 54, 142}, {55, 57, 145},
        {58, 58, 131}, {59, 59, 134}, {61, 61, 134}, {60, 60, 132}, {62, 62, 143}, {63, 63, 144}, {64, 64, 148},
        {65, 65, 149}, {66, 66, 139}, {67, 67, 254}, {68, 68, 132}, {69, 69, 134}, {70, 70, 139}, {71, 72, 136},
        {73, 74, 132}, {77, 77, 132}, {76, 76, 137}, {78, 78, 134}, {79, 79, 139}, {80, 80, 136}, {81, 82, 138},
        {83, 83, 135}, {84, 84, 146}, {119, 186, 138}, {146, 146, 132}, {149, 149, 132},
    };
    ElementTable t{};
    for (uint8_t& e : t.of) e = ELEM_ERROR;
    for (const auto& s : spans)
        for (int c = s.from; c <= s.to; c++) t.of[c] = s.element;
    return t;
}
constexpr ElementTable elements = makeelements();

W& right() { return reg(REG_RIGHT).pocket; }
void result(W v) { reg(REG_RESULT).pocket = v; }
[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "newcol", line); }

bool simplechars(W v) {
    if (!isref(v)) return false;
    W* p = P(v);
    return isarray(p) && pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR);
}
bool simplenumbers(W v) {
    if (!isref(v)) return false;
    W* p = P(v);
    return isarray(p) && pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_NUMERIC) && ptype(p) != ET_CMPX;
}

// The 201⌶ rows in order: category, class; calls row(category, class, name).
template <class F>
void eachclass(F row) {
    for (int c = 0; c < 27; c++) row(u"Global token", c, mininames[c], nullptr);
    for (int c = 0; c < 27; c++) row(u"Local token", c + SCOL_LOCAL, mininames[c], nullptr);
    for (const auto& c : customs) row(u"Custom", c.cls, c.name, nullptr);
    for (int id = 0; id < SCOL_MISMATCHSTEP; id++) row(u"Control structure", SCOL_CONTROL + id, nullptr, &id);
    for (int id = 0; id < SCOL_MISMATCHSTEP; id++)
        row(u"Mismatched control structure", SCOL_MISMATCH + id, nullptr, &id);
}

// The text colouring of 200⌶ keeps its lines here, not in a native frame that
// an error (WS FULL while the result is made) could skip; they are released
// once the result is made.
ColourText& text200() {
    static ColourText* t = new ColourText;
    return *t;
}

}  // namespace

uint8_t newcol_element(uint8_t cls) {
    return elements.of[cls];
}

void newcol_paint(uint8_t* out, const uint8_t* colours, UW n, uint8_t* styles, const uint8_t* stylebyelement,
                  const uint8_t* overlay, UW start, UW count, uint8_t defaultelement) {
    if (!colours) n = 0;
    // A comment, an open quote or a system command runs on to the edge.
    uint8_t tail = defaultelement;
    if (n && start < n) {
        const uint8_t last = colours[n - 1];
        if (last == MINI_COMMENT || last == MINI_UCC || last == SCOL_SYS_COMMAND) tail = elements.of[last];
    }
    for (UW i = 0; i < count; i++) {
        const UW c = start + i;
        const bool inline_ = c < n;
        out[i] = inline_ ? elements.of[colours[c]] : tail;
        if (!styles) continue;
        styles[i] = inline_ ? uint8_t((stylebyelement ? stylebyelement[out[i]] : 0) | (overlay ? overlay[c] : 0)) : 0;
    }
}

void ibeam201(int32_t) {
    UW rows = 0;
    eachclass([&](const char16_t*, int, const char*, const int*) { rows++; });
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 2, rows * 4)));
    pshape(P(z.pocket))[0] = rows;
    pshape(P(z.pocket))[1] = 4;
    std::memset(pdata(P(z.pocket)), 0, rows * 4 * sizeof(W));
    UW at = 0;
    auto put = [&](W item) { static_cast<W*>(pdata(P(z.pocket)))[at++] = item; };
    eachclass([&](const char16_t* category, int cls, const char* name, const int* id) {
        put(A(mkwstr(category)));
        put(A(mkint(cls)));
        if (id) put(A(mkwstr(cskw_namelen(*id) ? cskw_name(*id) : u"UNKNOWN")));
        else put(A(mkcstr8(name)));
        put(A(mkint(elements.of[cls])));
    });
    W m = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    result(m);
}

void ibeam200(int32_t) {
    W w = right();
    if (!isref(w) || !isarray(P(w))) fail(ERR_DOMAIN, 1777);
    // a matrix of lines is no text, simple or not: a character matrix is
    // the same shape as a matrix of one-character lines
    if (prank(P(w)) > 1) fail(ERR_RANK, 1785);
    if (pocketcount(P(w)) == 0) return result(si_ref(rootarea[RW_ZILDE]));
    if (pkind(P(w)) != PK_NESTED) fail(ERR_DOMAIN, 1777);
    uint32_t kind = EK_FUNCTION;
    W lines = w;
    const W* items = static_cast<const W*>(pdata(P(w)));
    if (prank(P(w)) == 1 && pocketcount(P(w)) == 2 && simplenumbers(items[1])) {
        W* k = P(items[1]);
        double v = pocketcount(k) ? pock_realat(k, 0, NAN) : NAN;
        if (!(v >= 0 && v <= 2147483647.0) || v != std::floor(v)) fail(ERR_DOMAIN, 1777);
        kind = uint32_t(v);
        lines = items[0];
    }
    if (!isref(lines) || !isarray(P(lines))) fail(ERR_DOMAIN, 1785);
    W* text = P(lines);
    if (prank(text) != 1) fail(ERR_RANK, 1785);
    const UW n = pocketcount(text);
    if (n == 0) return result(si_ref(rootarea[RW_ZILDE]));
    if (pkind(text) != PK_NESTED) fail(ERR_DOMAIN, 1785);
    for (UW i = 0; i < n; i++) {
        W item = static_cast<const W*>(pdata(text))[i];
        if (!simplechars(item) || prank(P(item)) > 1) fail(ERR_DOMAIN, 1788);
    }
    ColourText& t = text200();
    t.kind = kind;
    t.lines.resize(n);
    for (UW i = 0; i < n; i++) {
        W* item = P(static_cast<const W*>(pdata(text))[i]);
        ColourLine& line = t.lines[i];
        line = ColourLine{};
        const UW len = pocketcount(item);
        line.text.resize(len + 1);
        arrtostr32(item, line.text.data(), len);
        line.text.resize(len);
    }
    // in the namespace of an object that ⎕WC made its members' names are
    // coloured as such (the Root's is the workspace's own)
    W* ns = curns();
    const bool gui = ns && ns != rootns() && isnamespace(ns) && isref(ns[NS_OBJECT]) && isguiobj(P(ns[NS_OBJECT]));
    newcol_lines(&t, 0, int32_t(n) - 1, (kind == EK_SESSION ? CM_NOMATCH : 0) | (gui ? CM_GUI : 0));
    result(itemvector(n, [&](UW i) {
        const std::vector<uint8_t>& c = t.lines[i].colours;
        W* v = getarray(ET_INT16, 1, c.size());
        auto* d = static_cast<int16_t*>(pdata(v));
        for (UW j = 0; j < c.size(); j++) d[j] = c[j];
        return A(v);
    }));
    t = ColourText{};
}
