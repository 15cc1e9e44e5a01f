// The bytecode compiler: reads a dfn's or a traditional function's tokens
// into expression trees, statement by statement, and generates the code that
// bcexec runs.  A function that cannot be compiled keeps running from its
// tokens; the reasons are recorded when a report is asked for.
#include "exec/bccomp.h"

#include <bitset>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "exec/apply.h"
#include "exec/bcformat.h"
#include "exec/ctrl.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/ideval.h"
#include "exec/parse.h"
#include "exec/runnow.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "operators/op.h"
#include "state/callfn.h"
#include "state/guard.h"
#include "state/localise.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadsym.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int MAXTOKS = 1024, MAXNODES = 2048, MAXREASONS = 64, MAXSYMS = 4096, MAXOPEN = 64, MAXCONSTS = 256,
              MAXJUMPS = 256, MAXLIST = 32;

constexpr int MAXAXES = 15;

// Primitives a :Case and a :CaseList apply: ≡, ∊ and ⊂.
constexpr int32_t CODE_MATCH = 30, CODE_MEMBER = 44, CODE_ENCLOSE = 50;
// The operator code of a function with a bracket axis.
constexpr int32_t CODE_AXIS = 98;

// Name classes as the compiler freezes them (bits 0-3), and what it knows.
enum : uint8_t { CL_NONE = 0, CL_VALUE = 1, CL_FN = 2, CL_NILADIC = 3, CL_OP1 = 4, CL_OP2 = 5, CL_UNKNOWN = 15 };
constexpr uint8_t CL_CAPTURED = 0x20, CL_NONLOCAL = 0x40, CL_LOCAL = 0x80;
// In a nested dfn: a local of a dfn or function around it.
constexpr uint8_t CL_ENCLOSING = 0x10;
// A token of a dfn nested in a statement: its braces and all between them.
constexpr int TK_NESTEDDFN = -3;
constexpr int MAXUNITS = 64;

// Expression nodes.
enum NodeKind : uint8_t {
    NK_CONST,      // symbol entry a (a pooled constant's holder)
    NK_SPREAD,     // the same, a numeric vector whose elements spread in a strand
    NK_ZILDE,
    NK_INT,        // an integer the compiler added, symbol entry a
    NK_LOCAL,      // slot a; b: where a failing read is placed when not at the name (0: there)
    NK_GLOBAL,     // non-local value, symbol entry a
    NK_NILADIC,    // niladic function, symbol entry a
    NK_QUADVAR,    // system variable a
    NK_QUADCONS,   // niladic system name a
    NK_NS,         // # (a 0) or ## (a 1)
    NK_APPLY,      // function f on left a (-1 none) and right b
    NK_STRAND,     // items first .. first + count - 1 of the item list
    NK_ASSIGN,     // slot a := b; f 1: a modified assignment, which has no value
    NK_SYSASSIGN,  // system variable a := b
    NK_MASSIGN,    // the slots of items a .. a + f - 1 := the items of b
    NK_INDEX,      // a[items b .. b + f - 1], first axis first (-1 elided)
    NK_FOLDED,     // a value computed while compiling, symbol entry a
    NK_IASSIGN,    // the index node a of a local (or non-local), assigned b through the function fk, f (58: the plain arrow)
    NK_SELTARGET,  // local slot a (b 1: non-local symbol entry a) as the target of a selective assignment: its selection reference; f: as NK_LOCAL's b
    NK_SELASSIGN,  // the selection a of local slot slot (-1: a non-local) assigned b through fk, f as NK_IASSIGN
    NK_FNASSIGN,   // a traditional function's local slot a := the nested dfn of unit b
};
// Functions of an application.
// FK_CONST: a derived function the code names as a constant of its own;
// FK_DERIVED: one made when it is applied, from operands the code loads.
// FK_OPERAND: ⍺⍺ (1) or ⍵⍵ (2) of the operator being compiled.
// FK_NESTED: a nested dfn (its unit).  FK_SLOT: the nested dfn a traditional
// function's local holds (its slot).
enum FnKind : uint8_t { FK_CODE, FK_SELF, FK_GLOBAL, FK_CONST, FK_DERIVED, FK_OPERAND, FK_NESTED, FK_SLOT };

// An operand of a derived function made at run time: a function code, a
// non-local function (symbol entry), the dfn itself, a value (a leaf node;
// an axis's any node), ⍺⍺ or ⍵⍵, a derived function made first (an entry of
// the dervs), a derived function that is a constant of the code (its
// symbol entry), or a value computed first into a slot.
enum OperandKind : uint8_t {
    OK_NONE, OK_CODE, OK_GLOBAL, OK_SELF, OK_VALUE, OK_OPERAND, OK_DERIVED, OK_NESTED, OK_SLOT, OK_CONST, OK_TEMP
};
struct Operand {
    OperandKind kind;
    int32_t v;
};
// Its operator: a primitive operator's code, a non-local operator's symbol
// entry, a nested dfn operator's unit, or the operator being compiled (∇∇);
// dyadic by its class.
enum OpFrom : uint8_t { OF_PRIM, OF_GLOBAL, OF_NESTED, OF_SELF };
struct Derv {
    int32_t op;
    OpFrom from;
    bool dyadic;
    Operand left, right;
};

struct Node {
    NodeKind kind;
    FnKind fk;
    int32_t a, b, f;
    W pos;   // token position for errors
    int32_t slot;   // the local a selective assignment stores into
    int8_t rank;    // a local's read: the rank of its value when known, else -1
    bool unsure;    // a local's read that may find it unassigned (VALUE ERROR naming it)
};

struct Reason {
    uint32_t en;
    W pos;
    char16_t text[101];
};

struct Tok {
    Token t;
};

// Jumps waiting for the word they go to.
struct Jumps {
    W at[MAXLIST];
    int n;
};

// Open control structures of a traditional function.
struct Open {
    int kw;
    W top;            // where the loop goes on (its test), -1 not known yet
    Jumps falses;     // conditions that failed: to the next clause
    Jumps trues;      // :OrIf conditions that held: to the clause's body
    Jumps ends;       // to the end (:Leave too)
    Jumps conts;      // :Continue before the loop's test is known
    int uslot, slot;  // :For's loop slots and array, :Select's value
    std::bitset<MAXSYMS> sure;   // the locals assigned where it opens
};

// A jump to a line of the function (0 or past the last: the exit).
struct LineJump {
    W at;
    int32_t line;
};

// A constant of the code's own: an integer (op 0, the value in left), a
// value computed while compiling (op -1, item left of the folded values), or
// a derived function of operator op whose operands are function codes (kind
// 1), the values of constants of the symbol vector (kind 2), constants of
// the code made before it (kind 3, their symbol entries), or none (0).
struct Const {
    int32_t op, left, right;
    uint8_t lk, rk;
    bool operator==(const Const&) const = default;
};

// What a local holds: a constant (kind and a as the constant's node), or
// (kind NK_LOCAL) a value of rank a (-1: not known).
struct Known {
    NodeKind kind;
    int32_t a;
};
constexpr int MAXKNOWN = 256;

struct Comp {
    W* fn;            // read afresh from fnkeep when something allocates
    ProtectedLocal* fnkeep;
    // The values computed while compiling (a nested vector of MAXCONSTS
    // items), and how many.
    ProtectedLocal* folded;
    int nfolded;
    bool dfn, force;
    bool fndfn;       // what is compiled is a dfn record (dfn: the unit being compiled is a dfn)
    bool op;          // an operator, compiled for function operands
    W opkind;         // a dfn operator's kind: 4 monadic, 5 dyadic
    // A traditional operator's operand names (symbol entries, -1 none).
    W opsym[2];
    bool opsknown;    // its operands are known to be functions
    bool maponly;     // compile to learn the slots, keeping no code
    const uint8_t* b; // token bytes, read afresh when something allocates
    W nsyms;
    // name classes by symbol index and the slots of locals
    uint8_t cls[MAXSYMS];
    // A dfn's names read somewhere in it (any use but as a plain target):
    // a local never read needs no store.
    bool readname[MAXSYMS];
    // Something in the dfn may read names by themselves, as the caller's
    // (a defined function, ⍎, a system function or operator).
    bool dynread;
    // Whether the unit calls ⍺⍺ (1) and ⍵⍵ (2), which read names when their
    // operands do.
    bool callsop[3];
    // The unit being compiled (-1: the function itself); each nested
    // unit's parent, and which of its operands are given functions that read
    // names (bit 1 ⍺⍺, bit 2 ⍵⍵) where it is applied.
    int curunit;
    int16_t unitparent[MAXUNITS];
    uint8_t opreads[MAXUNITS];
    // The one nested dfn (unit + 1; 0 none) given as ⍺⍺ or ⍵⍵, which reads
    // names when its own code does (unitdyn), known once it is compiled.
    int16_t opdep[MAXUNITS][3];
    bool unitdyn[MAXUNITS];
    // Locals hidden in the slots of a unit or of a unit around it (by unit
    // + 1; 0 the function itself): what a call made from there may miss.
    uint8_t hidden[MAXUNITS + 1];
    // A function whose locals something may read by name keeps them in
    // their names (byname): a traditional function's header bound at
    // entry, a dfn's locals each at its first assignment; the first compile
    // that finds it out asks for a second one so (wantbyname).
    bool byname, wantbyname;
    // Under byname: the symbol entry of each local's slot (-1: a temporary),
    // and the names the header binds, which its nested dfns read by name.
    int32_t slotname[MAXSYMS];
    bool boundname[MAXSYMS];
    int32_t slotof[MAXSYMS];
    W assignedat[MAXSYMS];   // the target that gave a local its slot
    // A dfn's local named by name←{...}: the unit of that nested dfn, which
    // its calls run directly (-1: none).  Bound in the order the statements
    // run, so a later name←{...} binds it anew.
    int16_t fnunit[MAXSYMS];
    // While the slots are mapped (maponly): the unit each local names by a
    // binding before token offset upto, the last one (-1: none).
    W upto;
    int16_t boundunit[MAXSYMS];
    // A traditional function's local that name←{...} gives a nested dfn:
    // it is bound where the statement runs, so it holds the dfn in its
    // slot, and it may be given no value.  A local read or assigned as a
    // value first (readname) cannot become one.
    bool fnslot[MAXSYMS];
    bool returning;   // the dfn's statement being read gives its result
    int nslots, ntemps, maxslots, nuslots;
    // The unit wraps locals: its last slot keeps the variable of no name.
    bool wrapcell;
    uint32_t mask;
    int alphaslot, omegaslot, resultslot, leftslot, rightslot;
    // The constant each local slot holds in straight-line code, read in
    // its place (kind NK_LOCAL: not known).
    Known known[MAXKNOWN];
    // The local slots surely assigned where the code being read runs: a
    // read of any other checks its slot.  In a traditional function that
    // branches (→, :GoTo) any line may be reached from anywhere: each starts
    // with the arguments alone (suremin).
    std::bitset<MAXSYMS> sure, suremin;
    bool anybranch;
    // The statement being read is its line's only one.
    bool wholeline;
    // While a selective assignment's selection is read: its target's
    // symbol entry, and whether the target's own read was met; while its
    // code is made, the slot that holds the target's variable.
    bool selecting;
    uint32_t seltarget;
    bool selfound;
    // The target may be unassigned: its read fails where the arrow (or the
    // modified arrow's function) stands, at selpos.
    bool selunsure;
    W selpos;
    int selslot;
    // code
    uint32_t* code;
    W ncode, capcode;
    // nodes of the statement being compiled
    Node nodes[MAXNODES];
    int nnodes;
    int32_t items[MAXNODES];
    int nitems;
    Derv dervs[MAXCONSTS];
    int ndervs;
    Tok toks[MAXTOKS];
    int ntoks;
    // reasons
    Reason reasons[MAXREASONS];
    int nreasons;
    bool stop;
    // control structures
    Open open[MAXOPEN];
    int nopen;
    // lines: where each starts, the jumps to them, the computed branches
    W linestart[MAXLINES + 1];
    LineJump linejumps[MAXJUMPS];
    int nlinejumps;
    Jumps branches;
    int32_t labelline[MAXSYMS];   // a label's line; a captured value's constant
    // constants the code names beyond the symbol vector: integers (labels'
    // lines), and derived functions of a primitive operator
    Const consts[MAXCONSTS];
    int nconsts;
    // The dfns nested in the code, each compiled into an entry of its own
    // after the unit that names them: the marker that their first statement
    // ends (their entry among the tokens), and their entry words.
    W units[MAXUNITS];
    W unitentry[MAXUNITS];
    W unitkind[MAXUNITS];   // 2 a function, 4 and 5 a monadic and dyadic operator
    int nunits;
};

// ---- reasons --------------------------------------------------------------------------------

void reason(Comp& c, uint32_t en, W pos, bool stopping, const char16_t* text, const char16_t* arg = nullptr) {
    if (c.nreasons < MAXREASONS) {
        Reason& r = c.reasons[c.nreasons++];
        r.en = en;
        r.pos = pos;
        int n = 0;
        for (const char16_t* s = text; *s && n < 100; s++) {
            if (s[0] == u'%' && s[1] == u's' && arg) {
                for (const char16_t* a = arg; *a && n < 100; a++) r.text[n++] = *a;
                s++;
                continue;
            }
            r.text[n++] = *s;
        }
        r.text[n] = 0;
    }
    if (stopping || !c.force) c.stop = true;
}

// ---- the code buffer ------------------------------------------------------------------------

W emit(Comp& c, uint32_t w) {
    if (c.ncode == c.capcode) {
        W cap = c.capcode * 2 + 64;
        auto* n = static_cast<uint32_t*>(std::realloc(c.code, size_t(cap) * 4));
        if (!n) {
            reason(c, ERR_LIMIT, 0, true, u"Function too big");
            return c.ncode;
        }
        c.code = n;
        c.capcode = cap;
    }
    c.code[c.ncode] = w;
    return c.ncode++;
}
void patch(Comp& c, W at, W target) {
    if (at >= 0 && at < c.ncode) c.code[at] = (c.code[at] & 0xFF) | uint32_t(target) << 8;
}
void addjump(Comp& c, Jumps& l, W at) {
    if (l.n == MAXLIST) return reason(c, ERR_LIMIT, 0, true, u"Function too big");
    l.at[l.n++] = at;
}
void patchall(Comp& c, Jumps& l, W target) {
    for (int k = 0; k < l.n; k++) patch(c, l.at[k], target);
    l.n = 0;
}

int tempslot(Comp& c) {
    int s = c.nslots + c.ntemps++;
    if (s + 1 > c.maxslots) c.maxslots = s + 1;
    return s;
}
void freetemp(Comp& c) { c.ntemps--; }

int newslot(Comp& c) {
    int s = c.nslots++;
    if (c.nslots + c.ntemps > c.maxslots) c.maxslots = c.nslots + c.ntemps;
    return s;
}

// ---- tokens of one statement ----------------------------------------------------------------

// The tokens from byte lo to byte hi (the code byte of the last), rightmost
// first; blanks, comments, texts and idiom markers are left out.  The phrase
// of a marker whose idiom is a function of its own (a dfn such as
// {⍵[⍋⍵]}) is one token instead, of code TK_IDIOM: its function code is
// CODE_IDIOMFIRST + a, and it starts where the phrase starts.
// The token codes of operators (the slashes, which may be functions, apart).
bool operatorcode(int code) {
    return code == 56 || code == 68 || code == 69 || (code >= 71 && code <= 75) || code == 84 || code == 85 ||
           code == 89 || code == 91 || code == 93;
}

// The token codes of the operators that take a right operand.
bool dyadicopcode(int code) {
    return code == 56 || code == 68 || code == 72 || code == 84 || code == 85 || code == 93;
}

uint8_t classified(Comp& c, uint32_t k, int helper);

// Whether the token ending at byte p, blanks and idiom markers passed over,
// is an operator that takes a right operand: a primitive one, or a
// non-local name of one, as this compile classifies it.
// The class of a non-local name as this compile sees it (none for a local).
uint8_t nonlocalclass(Comp& c, const Token& t, int helper) {
    return c.cls[t.a] & CL_LOCAL ? CL_NONE : classified(c, t.a, helper) & 15;
}

bool rightoperator(Comp& c, int helper, W lo, W p) {
    for (Token t; p >= lo;) {
        W s = tokread(c.b, lo, p, &t);
        if (s < 0) return false;
        if (t.code >= TK_NAME) return nonlocalclass(c, t, helper) == CL_OP2;
        if (t.code != TK_BLANKS && t.code != TK_IDIOM) return dyadicopcode(t.code);
        p = s - 1;
    }
    return false;
}

// Whether the phrase of kind-32 idiom n, from byte start, left of the tokens
// read so far, is applied as the idiom's function.  One with nothing right
// of it is applied to nothing (g←{⍵} names it), and one that an operator
// takes, on either side, is its operand ({0}¨ excepted, itself an idiom):
// either is the dfn it spells.
bool idiomapplied(Comp& c, int helper, uint32_t n, W lo, W start) {
    if (c.ntoks == 0 || rightoperator(c, helper, lo, start - 1)) return false;
    const Token& r = c.toks[c.ntoks - 1].t;
    int right = r.code;
    bool operand = operatorcode(right) || (right >= 64 && right <= 67) ||
                   (right >= TK_NAME && nonlocalclass(c, r, helper) >= CL_OP1);
    return !operand || (n == 8 && right == 71);
}

// helper: how non-local names are classified (a name left of an idiom's
// phrase may be an operator taking it).
bool readtokens(Comp& c, W lo, W hi, int helper = 0) {
    c.ntoks = 0;
    for (W p = hi; p >= lo;) {
        Token t;
        W s = tokread(c.b, lo, p, &t);
        if (s < 0) {
            reason(c, ERR_SYNTAX, p, true, u"Invalid token");
            return false;
        }
        p = s - 1;
        if (t.code == TK_IDIOM && t.a < NIDIOMS && idiomtable[t.a].kind == 32 && s - W(t.b) >= lo &&
            idiomapplied(c, helper, t.a, lo, s - W(t.b))) {
            t.start = s - W(t.b);
            p = t.start - 1;
        } else if (t.code == TK_IDIOM) {
            continue;
        }
        if (t.code == TK_COMMENT || t.code == TK_BLANKS || t.code == TK_TEXT || t.code == TK_TEXT25 ||
            t.code == TK_LINESTART)
            continue;
        if (t.code == TK_STRUCT && t.a >= SID_DFNEND && t.a <= SID_DFNENDOP2) {
            // A nested dfn: one token from its opening brace (its marker link
            // in a, its kind in b) to its closing one.
            uint32_t kind = t.a;
            int depth = 1;
            while (depth && p >= lo) {
                s = tokread(c.b, lo, p, &t);
                if (s < 0) break;
                p = s - 1;
                if (t.code != TK_STRUCT) continue;
                if (t.a >= SID_DFNEND && t.a <= SID_DFNENDOP2) depth++;
                else if (t.a == SID_DFNSTART) depth--;
            }
            if (depth) {
                reason(c, ERR_SYNTAX, p, true, u"Mismatched braces");
                return false;
            }
            t = Token{TK_NESTEDDFN, t.start, t.b, kind};
        }
        if (c.ntoks == MAXTOKS) {
            reason(c, ERR_LIMIT, p, true, u"Function too big");
            return false;
        }
        c.toks[c.ntoks++].t = t;
    }
    return true;
}

// ---- expression trees -----------------------------------------------------------------------

int node(Comp& c, NodeKind k, int32_t a = 0, int32_t b = 0, W pos = 0) {
    if (c.nnodes == MAXNODES) {
        reason(c, ERR_LIMIT, pos, true, u"Function too big");
        return 0;
    }
    Node& n = c.nodes[c.nnodes];
    n = Node{k, FK_CODE, a, b, 0, pos, 0, -1, false};
    return c.nnodes++;
}

// A constant of the code's own (an integer, or with op a derived function):
// the index of its entry, added to the symbol vector when the code is
// stored; -1 when there is no room.
int32_t constidx(Comp& c, const Const& k, W pos) {
    int j = 0;
    while (j < c.nconsts && !(c.consts[j] == k)) j++;
    if (j == c.nconsts) {
        if (j == MAXCONSTS || c.nsyms + j >= SYMVECMAX) {
            reason(c, ERR_LIMIT, pos, true, u"Too many constants");
            return -1;
        }
        c.consts[c.nconsts++] = k;
    }
    return int32_t(c.nsyms + j);
}
int intconst(Comp& c, int32_t v, W pos) {
    int32_t k = constidx(c, Const{0, v, 0, 0, 0}, pos);
    return k < 0 ? -1 : node(c, NK_INT, k, 0, pos);
}

// After an allocation: the function and its tokens where they are now.
void refresh(Comp& c) {
    c.fn = P(c.fnkeep->pocket);
    c.b = reinterpret_cast<const uint8_t*>(P(c.fndfn ? c.fn[DF_CODE] : c.fn[FP_CODE]));
}

// The value in keep (moved out of it) as a constant of the code, among the
// values computed while compiling: its constant index, or -1 when there is
// no room.
int32_t keepfolded(Comp& c, ProtectedLocal* keep, W pos) {
    if (c.nfolded == MAXCONSTS || c.nconsts == MAXCONSTS) return -1;
    if (!isref(c.folded->pocket)) {
        W* f = getarray(ET_NESTED, 1, MAXCONSTS);
        std::fill_n(static_cast<W*>(pdata(f)), MAXCONSTS, W(0));
        c.folded->pocket = A(f);
        refresh(c);
    }
    // The vector made may have moved the value: its word is read again.
    static_cast<W*>(pdata(P(c.folded->pocket)))[c.nfolded] = keep->pocket;
    keep->pocket = 0;
    return constidx(c, Const{-1, c.nfolded++, 0, 0, 0}, pos);
}


int rankof(Comp& c, int n);

// What the code knows of the locals' values is forgotten where paths join.
void forgetall(Comp& c) {
    for (Known& k : c.known) k = Known{NK_LOCAL, -1};
}
void forget(Comp& c, int slot);
void knownas(Comp& c, int slot, int n) {
    if (slot < 0 || slot >= MAXKNOWN) return;
    // A local bound by name may change in any call.
    if (c.byname) return forget(c, slot);
    const Node& value = c.nodes[n];
    bool constant = value.kind == NK_CONST || value.kind == NK_ZILDE || value.kind == NK_INT || value.kind == NK_FOLDED;
    c.known[slot] = constant ? Known{value.kind, value.a} : Known{NK_LOCAL, rankof(c, n)};
}
void forget(Comp& c, int slot) {
    if (slot >= 0 && slot < MAXKNOWN) c.known[slot] = Known{NK_LOCAL, -1};
}

bool sure(const Comp& c, int slot) { return slot >= 0 && slot < MAXSYMS && c.sure[size_t(slot)]; }
void assigned(Comp& c, int slot) {
    if (slot >= 0 && slot < MAXSYMS) c.sure[size_t(slot)] = true;
}

// The system functions compiled code may call.
constexpr const char16_t* sysfnsok[] = {
    u"⎕FHIST", u"⎕PROFILE", u"⎕XML", u"⎕FCHK", u"⎕FCOPY", u"⎕FPROPS", u"⎕UCS", u"⎕DF", u"⎕SRC", u"⎕CLASS",
    u"⎕INSTANCES", u"⎕NEW", u"⎕TREQ", u"⎕TPUT", u"⎕TGET", u"⎕MAP", u"⎕NLOCK", u"⎕TSYNC", u"⎕TKILL",
    u"⎕TCNUMS", u"⎕DR", u"⎕NXLATE", u"⎕NUNTIE", u"⎕NTIE", u"⎕NSIZE", u"⎕NRESIZE", u"⎕NREPLACE",
    u"⎕NRENAME", u"⎕NREAD", u"⎕NERASE", u"⎕NCREATE", u"⎕NAPPEND", u"⎕CMD", u"⎕FUNTIE", u"⎕FTIE", u"⎕FSTIE",
    u"⎕FSTAC", u"⎕FSIZE", u"⎕FRESIZE", u"⎕FREPLACE", u"⎕FREAD", u"⎕FRDCI", u"⎕FRENAME", u"⎕FRDAC",
    u"⎕FLIB", u"⎕FHOLD", u"⎕FERASE", u"⎕FDROP", u"⎕FCREATE", u"⎕FAPPEND", u"⎕VFI", u"⎕SIGNAL", u"⎕SAVE",
    u"⎕LOAD", u"⎕FMT", u"⎕PFKEY", u"⎕KL", u"⎕EM", u"⎕DL", u"⎕ARBOUT", u"⎕ARBIN",
};

// Whether name is one of list.
template <size_t N>
bool amongnames(const char16_t* name, const char16_t* const (&list)[N]) {
    for (const char16_t* s : list) {
        int i = 0;
        while (s[i] && s[i] == name[i]) i++;
        if (!s[i] && !name[i]) return true;
    }
    return false;
}

bool sysfnok(const char16_t* name) { return amongnames(name, sysfnsok); }

// The system functions that neither read names nor run user code.
constexpr const char16_t* sysfnsnameless[] = {u"⎕UCS", u"⎕DR", u"⎕FMT", u"⎕VFI", u"⎕DL", u"⎕EM", u"⎕SIGNAL"};

// A primitive function code the compiler applies directly.
bool primitive(int code) {
    return (code >= 2 && code <= 12) || (code >= 14 && code <= 24) || (code >= 30 && code <= 55 && code != 47) ||
           (code >= 64 && code <= 67) || code == 79 || code == 82 || code == 83 || code == 92;
}

W* symnode(Comp& c, uint32_t k) { return P(P(c.fndfn ? c.fn[DF_SYMVEC] : c.fn[FP_SYMVEC])[3 + k]); }

// ---- ranks ----------------------------------------------------------------------------------

int valuerank(W v) { return isref(v) && isarray(P(v)) ? int(prank(P(v))) : -1; }

// The rank of the value of the application x when the compiler knows it,
// else -1: scalar functions keep their arguments' common rank (a scalar
// argument takes the other's); ≡ ≢ and monadic ⊂ give scalars; monadic ⍴ ,
// ⍒ ⍋ ∪ vectors and ⍪ a matrix; dyadic ⍴ an array of as many axes as its
// constant shape has items; a reduction one axis fewer than its argument.
int applyrank(Comp& c, const Node& x) {
    bool monadic = x.a < 0;
    int r = rankof(c, x.b), l = monadic ? -1 : rankof(c, x.a);
    if (x.fk == FK_CONST && x.f >= c.nsyms) {
        const Const& k = c.consts[x.f - c.nsyms];
        bool reduction = (k.op == 64 || k.op == 65) && k.lk == 1 && monadic;
        return reduction && r >= 0 ? (r ? r - 1 : 0) : -1;
    }
    if (x.fk != FK_CODE) return -1;
    int f = x.f;
    if ((f >= 2 && f <= 12) || (monadic && f == 14) || (!monadic && f >= 15 && f <= 24)) {
        if (monadic || l == r) return r;
        return l == 0 ? r : r == 0 ? l : -1;
    }
    switch (f) {
    case 30: case 31: return 0;
    case CODE_ENCLOSE: return monadic ? 0 : -1;
    case 33: case 39: case 40: case 52: return monadic ? 1 : -1;
    case 34: return monadic ? 2 : -1;
    case 32: {
        if (monadic) return 1;
        const Node& s = c.nodes[x.a];
        if (s.kind != NK_CONST) return l == 0 ? 1 : -1;
        W* v = P(symnode(c, uint32_t(s.a))[SYM_VALUE]);
        return l <= 1 && pocketcount(v) <= MAXAXES ? int(l == 0 ? 1 : pocketcount(v)) : -1;
    }
    case CODE_IDIOMFIRST: return 1;        // ⍴⍴
    case CODE_IDIOMFIRST + 59: return 0;   // ≢⍴
    default: return -1;
    }
}

int rankof(Comp& c, int n) {
    if (n < 0) return -1;
    const Node& x = c.nodes[n];
    switch (x.kind) {
    case NK_CONST: case NK_SPREAD: return valuerank(symnode(c, uint32_t(x.a))[SYM_VALUE]);
    case NK_ZILDE: return 1;
    case NK_INT: return 0;
    case NK_FOLDED: return valuerank(static_cast<W*>(pdata(P(c.folded->pocket)))[c.consts[x.a - c.nsyms].left]);
    case NK_LOCAL: return x.rank;
    case NK_QUADVAR:
        // The numeric settings are scalars whatever they were given as.
        return x.a == SV_QCT || x.a == SV_QDIV || x.a == SV_QIO || x.a == SV_QPP || x.a == SV_QPW || x.a == SV_QML ? 0 : -1;
    case NK_STRAND: return 1;
    case NK_ASSIGN: return x.f == 1 ? -1 : rankof(c, x.b);
    case NK_MASSIGN: case NK_SYSASSIGN: return rankof(c, x.b);
    case NK_INDEX: {
        // The ranks of the indices add up; an elided axis keeps its one.
        int sum = 0;
        for (int k = 0; k < x.f; k++) {
            int item = c.items[x.b + k], r = item < 0 ? 1 : rankof(c, item);
            if (r < 0) return -1;
            sum += r;
        }
        return sum <= MAXAXES ? sum : -1;
    }
    case NK_APPLY: return applyrank(c, x);
    default: return -1;
    }
}

// ---- the namespace's name-class services ----------------------------------------------------

// The answer of service s (0 quadNC, 1 quadAT, 2 getValue) for the name of
// symbol entry k, with a reference; 0 when there is no such service or it
// failed.  The service runs APL code, which may move anything.
W askservice(Comp& c, int s, uint32_t k) {
    if (!bcservices || !isref(bcservices[s].pocket)) return 0;
    ProtectedLocal a[3];   // the name, the service, its answer
    protpushn(a, 3);
    UW n = symnamelen(symnode(c, k));
    W* v = getarray(ET_WCHAR16, 1, n);
    refresh(c);
    std::memcpy(pdata(v), symname(symnode(c, k)), n * sizeof(char16_t));
    a[0].pocket = A(v);
    pocketsimplify(&a[0].pocket);
    a[1].pocket = si_ref(bcservices[s].pocket);
    uint32_t e = runnow(u"400⌶", nullptr, &a[0].pocket, &a[1].pocket, &a[2].pocket);
    W z = e ? 0 : a[2].pocket;
    if (z) a[2].pocket = 0;
    for (ProtectedLocal& x : a) protdrop(&x);
    refresh(c);
    return z;
}

// Element i of a simple numeric array v as a number, or nan.
double numberat(W v, UW i) {
    if (!isref(v) || !isarray(P(v)) || pkind(P(v)) != PK_SIMPLE || (typeinfo[ptype(P(v))].flags & TF_CHAR) ||
        i >= pocketcount(P(v)))
        return std::nan("");
    return pock_realat(P(v), i, 0.5);
}

// The class that the services give name k: ⎕NC's answer from quadNC, a
// function's or operator's valence from the first item of quadAT's; a
// value that getValue gives as a simple scalar, or an enclosed simple
// array, is taken as a constant.
uint8_t serviceclass(Comp& c, uint32_t k) {
    W nc = askservice(c, 0, k);
    double x = numberat(nc, 0);
    if (isref(nc)) _relpref(&nc);
    if (x == 2.1 || x == 9.1) {
        ProtectedLocal v;
        protpush(&v, askservice(c, 2, k));
        W* p = isref(v.pocket) ? P(v.pocket) : nullptr;
        bool simple = p && isarray(p) && pkind(p) == PK_SIMPLE && prank(p) == 0;
        bool boxed = p && isarray(p) && pkind(p) == PK_NESTED && prank(p) == 0 && [&] {
            W item = static_cast<W*>(pdata(p))[0];
            return isref(item) && isarray(P(item)) && pkind(P(item)) == PK_SIMPLE;
        }();
        int32_t at = simple || boxed ? keepfolded(c, &v, 0) : -1;
        protdrop(&v);
        if (at >= 0) {
            c.labelline[k] = at;
            return CL_VALUE | CL_CAPTURED;
        }
        return CL_VALUE;
    }
    bool fn = x == 3.1 || x == 3.2, op = x == 4.1 || x == 4.2;
    if (!fn && !op) return CL_NONE;
    W a = askservice(c, 1, k);
    W first = isref(a) && isarray(P(a)) && pkind(P(a)) == PK_NESTED && prank(P(a)) == 1 && pocketcount(P(a)) == 4
                  ? static_cast<W*>(pdata(P(a)))[0]
                  : 0;
    double v = numberat(first, fn ? 1 : 2);
    if (isref(a)) _relpref(&a);
    if (fn) return v == 0 ? CL_NILADIC : v == v ? CL_FN : CL_NONE;
    return v == 1 ? CL_OP1 : v == 2 ? CL_OP2 : CL_NONE;
}

// The symbol entry of a traditional function's own name (line 0's label),
// or -1; an operator's is not taken as its own.
W ownname(const Comp& c) {
    W* fn = P(c.fnkeep->pocket);
    if (c.fndfn || (fnhdrflags(fn) & (HF_LOPERAND | HF_ROPERAND)) || !isref(fn[FP_CODE])) return -1;
    W* code = P(fn[FP_CODE]);
    return pkind(code) == PK_DATA && linelabelcode(code, 0) ? W(labelindex(linelabelcode(code, 0))) : -1;
}

// A non-local name's class, frozen once per compile: automatic compiling
// knows none; the report form asks the symbol table, as ⎕NC and ⎕AT would.
uint8_t classified(Comp& c, uint32_t k, int helper) {
    if (c.cls[k]) return c.cls[k];
    uint8_t cl = CL_NONE;
    if (W self = ownname(c); k == self) {
        // A traditional function calls itself by its name, which it has
        // even while it is being fixed.
        cl = fnhdrflags(P(c.fnkeep->pocket)) & HF_RIGHT ? CL_FN : CL_NILADIC;
    } else if (helper == 2) {
        cl = serviceclass(c, k);
    } else if (helper) {
        W* node = symnode(c, k);
        W v = symget(node);
        switch (symclass(node)) {
        case NC_VAR: case NC_NS: case NC_OBJNS: cl = CL_VALUE; break;
        case NC_FN: cl = isniladicfn(v) ? CL_NILADIC : CL_FN; break;
        case NC_OP: cl = isref(v) && hastag(P(v), TAG_DFN) && (P(v)[DF_FLAGS] & DFF_KIND) == 5 ? CL_OP2 : CL_OP1; break;
        default: break;
        }
    }
    c.cls[k] = cl | CL_NONLOCAL;
    return c.cls[k];
}
// The class of a dfn's name outside the dfn, as a compile with a class
// service finds it; CL_UNKNOWN without a service, and in a nested dfn,
// whose outside is the dfn around it.
uint8_t outsideclass(Comp& c, uint32_t k, int helper) {
    if (!helper || c.curunit >= 0) return CL_UNKNOWN;
    uint8_t own = c.cls[k];
    c.cls[k] = 0;
    uint8_t cl = classified(c, k, helper) & 15;
    c.cls[k] = own;
    return cl;
}

// Classified anew in each unit that names it: a function or operator may
// read names (a traditional operator's operands and the locals of the
// units around are no such names).
uint8_t classify(Comp& c, uint32_t k, int helper) {
    uint8_t cl = classified(c, k, helper);
    if ((cl & 15) != CL_VALUE && !(cl & CL_ENCLOSING) && W(k) != c.opsym[0] && W(k) != c.opsym[1]) c.dynread = true;
    return cl;
}

// While the slots of a compiled dfn are mapped again, the non-local names
// its own code reads keep the classes the code was made with: a name that
// has changed class since still reads as the code reads it.
void frozenclasses(Comp& c, W* fn) {
    W* s = bc_slot(fn);
    if (!hastag(fn, TAG_DFN) || !s || !isref(*s)) return;
    const uint32_t* code = static_cast<const uint32_t*>(pdata(P(*s)));
    W n = W(pocketcount(P(*s)));
    for (W i = fn[DF_BCENTRY] + 3; i > 3 && i < n && bc_op(code[i]) != BCO_LOCALS; i++) {
        uint32_t w = code[i], op = bc_op(w), k = bc_index(w);
        if ((op != BCO_LOAD && op != BCO_STORE && op != BCO_ARGUMENT && op != BCO_WRAP) || k >= MAXSYMS) continue;
        uint8_t cl;
        switch (bc_kind(w)) {
        case BCK_SYMVAL: case BCK_RAWSYM: cl = CL_VALUE; break;
        case BCK_SYMFN: cl = CL_FN; break;
        case BCK_SYMNILADIC: cl = CL_NILADIC; break;
        case BCK_SYMOP1: cl = CL_OP1; break;
        case BCK_SYMOP2: cl = CL_OP2; break;
        default: continue;
        }
        c.cls[k] = cl | CL_NONLOCAL;
        if (cl != CL_VALUE) c.dynread = true;
    }
}

bool leaf(Comp& c, int n, uint32_t* kind, uint32_t* idx);
bool computedaxis(Comp& c, FnKind fk, int32_t f);

// The dfn kind of a nested dfn's closing brace of id b: 2 a function, 4 and
// 5 a monadic and dyadic operator.
W dfnkind(uint32_t b) { return b == SID_DFNEND ? 2 : b == SID_DFNENDOP1 ? 4 : 5; }

// The unit of the nested dfn at token t, made when first met; -1 when it
// cannot be compiled.
int nestedunit(Comp& c, const Token& t) {
    for (int u = 0; u < c.nunits; u++)
        if (c.units[u] == W(t.a)) return u;
    if (c.nunits == MAXUNITS) {
        reason(c, ERR_LIMIT, t.start, true, u"Function too big");
        return -1;
    }
    c.units[c.nunits] = W(t.a);
    c.unitkind[c.nunits] = dfnkind(t.b);
    c.unitparent[c.nunits] = int16_t(c.curunit);
    return c.nunits++;
}

// The kind of the nested dfn that local k names (0: none).
W namedkind(const Comp& c, uint32_t k) { return k < MAXSYMS && c.fnunit[k] >= 0 ? c.unitkind[c.fnunit[k]] : 0; }

// Whether the unit's ⍺⍺ (n 1) or ⍵⍵ (2) may read names: a dfn operator's
// own may be any function; a traditional operator's code runs only for
// operands that read none (bc_operatorusable); a nested operator's are
// those it is applied to.  An operand that is the unit's own code reads
// names when the rest of that code does, known once it is all read (done).
bool operandreads(const Comp& c, int n, bool done = false) {
    if (c.curunit < 0) return c.dfn;
    int dep = c.opdep[c.curunit][n] - 1;
    if (c.opreads[c.curunit] >> n & 1) return true;
    if (dep == c.curunit) return !done || c.dynread;
    return dep >= 0 && (dep > c.curunit || c.unitdyn[dep]);
}

// Whether operand o may read names when it is called: a primitive's code
// and a value do not, nor a derived function of a primitive operator over
// such; a named function, a nested dfn or the dfn itself may.
bool readsnames(const Comp& c, const Operand& o) {
    switch (o.kind) {
    case OK_NONE: case OK_CODE: case OK_VALUE: return false;
    case OK_OPERAND: return operandreads(c, o.v);
    case OK_DERIVED: {
        const Derv& d = c.dervs[o.v];
        return d.from != OF_PRIM || readsnames(c, d.left) || readsnames(c, d.right);
    }
    default: return true;
    }
}

// Derived function d is made: a nested operator learns which of its
// operands may read names.
void adddervs(Comp& c, const Derv& d) {
    c.dervs[c.ndervs++] = d;
    if (d.from != OF_NESTED || d.op < 0) return;
    // A nested dfn, or a nested operator's derived function, reads names
    // when its unit's code does.
    auto note = [&](const Operand& o, int n) {
        int16_t& dep = c.opdep[d.op][n];
        int32_t u = o.kind == OK_NESTED ? o.v
                    : o.kind == OK_DERIVED && c.dervs[o.v].from == OF_NESTED ? c.dervs[o.v].op
                                                                              : -1;
        if (u >= 0 && (dep == 0 || dep == u + 1)) dep = int16_t(u + 1);
        else if (u >= 0 || readsnames(c, o)) c.opreads[d.op] |= uint8_t(1 << n);
    };
    note(d.left, 1);
    note(d.right, 2);
}

// The token at k, a closing parenthesis: the token of its opening one,
// or -1 (the tokens stand right to left).
int groupend(const Comp& c, int k) {
    int depth = 0;
    for (int j = k; j < c.ntoks; j++) {
        int code = c.toks[j].t.code;
        if (code == TK_RPAR) depth++;
        else if (code == TK_LPAR && --depth == 0) return j;
    }
    return -1;
}

struct Parse {
    Comp& c;
    int helper;
    int i;   // the next token, leftwards
    bool atend(int stopcode) {
        return i >= c.ntoks || c.toks[i].t.code == stopcode || (stopcode == TK_LBRACK && c.toks[i].t.code == TK_SEMI);
    }
    const Token& tok() { return c.toks[i].t; }

    void invalid(const char16_t* text) { reason(c, ERR_SYNTAX, tok().start, true, text); }
    void nonce(const char16_t* text, bool stopping, const char16_t* arg = nullptr) {
        reason(c, ERR_NONCE, tok().start, stopping, text, arg);
    }

    // The name of symbol entry k as text (at most 255 characters).
    void nameof(uint32_t k, char16_t* out) {
        W* node = symnode(c, k);
        UW n = symnamelen(node) < 255 ? symnamelen(node) : 255;
        std::memcpy(out, symname(node), n * sizeof(char16_t));
        out[n] = 0;
    }

    // A name whose value the compile took: a label's line, or a non-local
    // value that the getValue service gave.
    int captured(uint32_t k, W pos) {
        if (c.cls[k] & CL_NONLOCAL) return node(c, NK_FOLDED, c.labelline[k], 0, pos);
        return intconst(c, c.labelline[k], pos);
    }

    // A non-local name that has no class: -1.
    int undefined(uint32_t k, W pos) {
        char16_t name[256];
        nameof(k, name);
        if (c.force) reason(c, ERR_NONCE, pos, true, u"Undefined name: %s", name);
        else reason(c, ERR_NONCE, pos, true, u"Undefined name");
        return -1;
    }

    // A local read, or a non-local name classified.
    int nameread(uint32_t k, W pos) {
        if (k >= MAXSYMS) {
            reason(c, ERR_LIMIT, pos, true, u"Too many constants");
            return -1;
        }
        if (c.selecting && k == c.seltarget && !c.selfound) {
            c.selfound = true;
            if (!(c.cls[k] & CL_LOCAL) || c.byname) return node(c, NK_SELTARGET, int32_t(k), 1, pos);
            int x = node(c, NK_SELTARGET, c.slotof[k], 0, pos);
            c.nodes[x].unsure = c.selunsure;
            c.nodes[x].f = int32_t(c.selpos);
            return x;
        }
        if (c.cls[k] & CL_CAPTURED) return captured(k, pos);
        if (W kind = namedkind(c, k)) return -2 - (kind == 2 ? CL_FN : kind == 4 ? CL_OP1 : CL_OP2);
        if (c.fnslot[k]) return -2 - CL_FN;
        if (!c.dfn) c.readname[k] = true;
        if (c.cls[k] & CL_ENCLOSING) {
            // Read on as a value, to find any further reason.
            reason(c, ERR_NONCE, pos, false, u"Non-local name");
            return node(c, NK_ZILDE, 0, 0, pos);
        }
        if (c.cls[k] & CL_LOCAL) {
            int s = c.slotof[k];
            if (s < 0 || (c.dfn && !sure(c, s))) {
                // In a dfn: assigned later than it is read, or only by a
                // statement that may not have run (after a guard, by ⍺←),
                // which leaves the name non-local where it is read.
                reason(c, ERR_NONCE, pos, false, u"Name used both locally and non-locally");
                return -1;
            }
            if (s < MAXKNOWN && c.known[s].kind != NK_LOCAL) return node(c, c.known[s].kind, c.known[s].a, 0, pos);
            int x = node(c, NK_LOCAL, s, 0, pos);
            if (s < MAXKNOWN) c.nodes[x].rank = int8_t(c.known[s].a);
            c.nodes[x].unsure = !sure(c, s);
            return x;
        }
        uint8_t cl = classify(c, k, helper) & 15;
        if (cl == CL_NONE) return undefined(k, pos);
        if (c.cls[k] & CL_CAPTURED) return captured(k, pos);
        if (cl == CL_VALUE) return node(c, NK_GLOBAL, int32_t(k), 0, pos);
        return -2 - cl;   // a function or operator: the caller decides
    }

    // An atom (value) at the current token, or -1 when it is not one.
    int atom() {
        const Token& t = tok();
        W pos = t.start;
        switch (t.code) {
        case TK_CONST: i++; return node(c, NK_CONST, int32_t(t.a), 0, pos);
        case TK_CONSTVEC: i++; return node(c, NK_SPREAD, int32_t(t.a), 0, pos);
        case TK_ZILDE: i++; return node(c, NK_ZILDE, 0, 0, pos);
        case TK_PARENT: case TK_ROOT: i++; return node(c, NK_NS, t.code == TK_PARENT, 0, pos);
        case TK_SYSVAR:
            if (t.a == SV_QUAD || t.a == SV_QUOTEQUAD) {
                nonce(t.a == SV_QUAD ? u"Evaluated input" : u"Character input", false);
                i++;
                return -1;
            }
            i++;
            return node(c, NK_QUADVAR, int32_t(t.a), 0, pos);
        case TK_QUAD: case TK_QUOTEQUAD:
            nonce(t.code == TK_QUAD ? u"Evaluated input" : u"Character input", false);
            i++;
            return -1;
        case TK_SYSNILADIC: {
            const char16_t* name = sysname_fromcode(t.a, SNK_NILADIC);
            if (name && name[0] == u'⎕' && name[1] == u'L' && name[2] == u'C' && !name[3])
                nonce(u"Unsupported system constant: %s", false, name);
            i++;
            return node(c, NK_QUADCONS, int32_t(t.a), 0, pos);
        }
        case TK_SPECIAL:
            if (!c.dfn) {
                invalid(u"Invalid token in tradfn");
                return -1;
            }
            if (t.a == SN_ALPHA || t.a == SN_OMEGA) {
                i++;
                return node(c, NK_LOCAL, t.a == SN_ALPHA ? c.alphaslot : c.omegaslot, 0, pos);
            }
            return -1;
        case TK_RBRACK: return axisat(i) ? -1 : indexed();
        case TK_RPAR: {
            // A function in parentheses is no value.
            bool nested = false;
            W at;
            if (phrase(i, false, nullptr, &nested, &at)) return -1;
            i++;
            int e = expr(TK_LPAR);
            if (c.stop) return -1;
            if (i >= c.ntoks || tok().code != TK_LPAR) {
                invalid(u"Mismatched brackets or parentheses");
                return -1;
            }
            if (e < 0) {
                invalid(u"Empty parentheses");
                return -1;
            }
            i++;
            return e;
        }
        default:
            if (t.code >= TK_NAME) {
                int n = nameread(t.a, pos);
                if (n >= 0 || n == -1 || n == -2 - CL_NILADIC) i++;
                if (n == -2 - CL_NILADIC) return node(c, NK_NILADIC, int32_t(t.a), 0, pos);
                return n >= 0 ? n : -1;
            }
            return -1;
        }
    }

    // The index segments of [I;J...] at its closing bracket into seg,
    // rightmost first, and the opening bracket's position into pos: their
    // count, or -1.
    int segments(int* seg, W* pos) {
        *pos = tok().start;
        int n = 0;
        i++;
        for (;;) {
            int e = expr(TK_LBRACK);
            if (c.stop) return -1;
            if (i >= c.ntoks) {
                invalid(u"Mismatched brackets or parentheses");
                return -1;
            }
            if (n == MAXAXES) {
                nonce(u"Unsupported indexing", true);
                return -1;
            }
            seg[n++] = e;
            bool last = tok().code == TK_LBRACK;
            // An error of the indexing points at its opening bracket.
            if (last) *pos = tok().start;
            i++;
            if (last) return n;
        }
    }

    // The index node of value v with n segments, rightmost first.
    int indexnode(int v, const int* seg, int n, W pos) {
        int x = node(c, NK_INDEX, v, c.nitems, pos);
        c.nodes[x].f = n;
        for (int k = n - 1; k >= 0; k--) c.items[c.nitems++] = seg[k];
        return x;
    }

    // A[I;J...] at the closing bracket: the index segments, then the value
    // indexed (an atom, perhaps indexed itself).  A bracket after a function
    // is its axis, not compiled.
    int indexed() {
        W pos;
        int seg[MAXAXES];
        int n = segments(seg, &pos);
        if (n < 0) return -1;
        if (i >= c.ntoks) {
            reason(c, ERR_SYNTAX, pos, true, u"Indexing requires a left argument");
            return -1;
        }
        int save = i;
        int v = atom();
        if (c.stop) return -1;
        if (v < 0) {
            i = save;
            nonce(u"Unsupported axis", true);
            return -1;
        }
        return indexnode(v, seg, n, pos);
    }

    // A[I;J...]←value, or A[I;J...] f←value with the modifier fk and fv at
    // fpos, the closing bracket at the current token: A must be a local
    // that already has its slot.  One node: the target's index node (its
    // value the local), the value, the modifier (the plain arrow, code 58,
    // for none).
    int indexassign(int value, W pos, FnKind fk, int32_t fv, W fpos) {
        W at;
        int seg[MAXAXES];
        int n = segments(seg, &at);
        if (n < 0) return -1;
        if (i < c.ntoks && tok().code == TK_MEMBEREND) return target(tok());
        if (i >= c.ntoks || tok().code < TK_NAME) {
            reason(c, ERR_NONCE, i < c.ntoks ? tok().start : at, true, u"Unsupported indexed assignment");
            return -1;
        }
        const Token& t = tok();
        if (localnotyet(t)) return -1;
        int g = nonlocaltarget(t);
        if (g == -1) return -1;
        bool unsure = g < 0 && !sure(c, c.slotof[t.a]);
        int s = g >= 0 ? 0 : target(t);
        if (s < 0) return -1;
        i++;
        int v = g >= 0 ? node(c, NK_GLOBAL, g, 0, t.start) : node(c, NK_LOCAL, s, 0, t.start);
        c.nodes[v].unsure = unsure;
        if (g < 0) forget(c, s);
        return modifier(node(c, NK_IASSIGN, indexnode(v, seg, n, at), value, pos), fk, fv, fpos);
    }

    // In a dfn a name whose value is given later, or only by a statement
    // that may not have run, is the non-local one where the indexed or
    // selective assignment at token t changes it: true after recording so.
    bool localnotyet(const Token& t) {
        if (!c.dfn || !(c.cls[t.a] & CL_LOCAL) || (c.cls[t.a] & CL_CAPTURED) || sure(c, c.slotof[t.a])) return false;
        reason(c, ERR_NONCE, t.start, false, u"Name used both locally and non-locally");
        return true;
    }

    // The target of an indexed or selective assignment at token t when it
    // is a non-local variable, which the assignment changes in place of the
    // tokens: its symbol entry; -1 after recording why it cannot be; -2 for
    // a name that is not non-local (a local, or what target() refuses).
    int nonlocaltarget(const Token& t) {
        // A local bound by name is changed in its own node as a non-local is.
        if (boundlocal(t)) return int32_t(t.a);
        if (t.code < TK_NAME || t.a >= MAXSYMS || (c.cls[t.a] & (CL_LOCAL | CL_ENCLOSING)) || c.fnunit[t.a] >= 0)
            return -2;
        uint8_t cl = classify(c, t.a, helper);
        if ((cl & 15) == CL_NONE) return undefined(t.a, t.start);
        if ((cl & 15) != CL_VALUE || (cl & CL_CAPTURED)) return -2;
        return int32_t(t.a);
    }

    bool boundlocal(const Token& t) {
        return c.byname && t.code >= TK_NAME && t.a < MAXSYMS && (c.cls[t.a] & CL_LOCAL) &&
               !(c.cls[t.a] & CL_CAPTURED) && !c.fnslot[t.a];
    }

    // Whether the parentheses at the current token hold a selection of a
    // name at their right end, as the executor tells one: nothing at their
    // level but selection functions, names, constants and idiom markers,
    // one selection function at least.
    bool selective() {
        if (i + 1 >= c.ntoks || c.toks[i + 1].t.code < TK_NAME) return false;
        bool selection = false;
        for (int k = i + 1, depth = 1; k < c.ntoks; k++) {
            int code = c.toks[k].t.code;
            if (code == TK_LPAR || code == TK_LBRACK) {
                if (--depth == 0) return selection;
            } else if (code == TK_RPAR || code == TK_RBRACK) {
                depth++;
            } else if (depth == 1 && selectiontoken(uint8_t(code))) {
                selection = true;
            } else if (depth == 1 && code < TK_NAME && code != TK_CONST && code != TK_CONSTVEC && code != TK_IDIOM &&
                       code != TK_ZILDE && code != TK_SPECIAL) {
                return false;
            }
        }
        return false;
    }

    // (selection of A)←value, the closing parenthesis at the current token:
    // A, at the selection's right end, must be a local that already has its
    // slot; its read there is its selection reference.  One node.
    int selassign(int value, W pos, FnKind fk, int32_t fv, W fpos) {
        const Token& t = c.toks[i + 1].t;
        if (c.selecting) {
            reason(c, ERR_NONCE, t.start, true, u"Unsupported selective assignment");
            return -1;
        }
        if (localnotyet(t)) return -1;
        int g = nonlocaltarget(t);
        if (g == -1) return -1;
        c.selunsure = g < 0 && !sure(c, c.slotof[t.a]);
        c.selpos = fpos;
        int s = g >= 0 ? -1 : target(t);
        if (s < 0 && g < 0) return -1;
        c.selecting = true;
        c.seltarget = t.a;
        c.selfound = false;
        i++;
        int e = expr(TK_LPAR);
        c.selecting = false;
        if (c.stop) return -1;
        if (i >= c.ntoks || tok().code != TK_LPAR) {
            invalid(u"Mismatched brackets or parentheses");
            return -1;
        }
        i++;
        if (s >= 0) forget(c, s);
        int x = node(c, NK_SELASSIGN, e, value, pos);
        c.nodes[x].slot = s;
        return modifier(x, fk, fv, fpos);
    }

    // Assignment node x through the function fk, fv at fpos (the plain
    // arrow, code 58, for none): a modified one places its errors there.
    int modifier(int x, FnKind fk, int32_t fv, W fpos) {
        c.nodes[x].fk = fk;
        c.nodes[x].f = fv;
        if (fk != FK_CODE || fv != CODE_ASSIGN) c.nodes[x].pos = fpos;
        return x;
    }

    // The slot of a local name assigned at token n, or -1 after recording
    // why it cannot be.
    int target(const Token& n) {
        if (n.code == TK_MEMBER || n.code == TK_MEMBEREND) {
            reason(c, ERR_NONCE, n.start, true, u"Dotted namespace reference");
            return -1;
        }
        if (n.code < TK_NAME) {
            reason(c, ERR_SYNTAX, n.start, false, u"Invalid assignment");
            return -1;
        }
        uint32_t k = n.a;
        if ((c.cls[k] & CL_CAPTURED) || c.fnunit[k] >= 0 || c.fnslot[k]) {
            reason(c, c.dfn ? ERR_NONCE : ERR_SYNTAX, n.start, true, u"Attempt to change nameclass on assignment");
            return -1;
        }
        if (!(c.cls[k] & CL_LOCAL)) {
            uint8_t cl = classify(c, k, helper) & 15;
            reason(c, ERR_NONCE, n.start, false,
                   cl == CL_FN || cl == CL_NILADIC ? u"Non-local function assignment" : u"Non-local assignment");
            return -1;
        }
        if (c.slotof[k] < 0) c.slotof[k] = newslot(c), c.assignedat[k] = n.start;
        // Bound by name, a dfn's local becomes its name's at its first
        // assignment, as the tokens make it.
        if (c.byname) c.slotname[c.slotof[k]] = int32_t(k);
        if (!c.dfn || c.byname) c.readname[k] = true;
        assigned(c, c.slotof[k]);
        return c.slotof[k];
    }

    // What the name at token n is where a list of targets reaches it when
    // the code runs (the executor decides by the name's class then): 1 a
    // value or no value, a target; 0 a function or operator, which ends the
    // list; -1, after recording why, when the compile cannot tell.
    int targetrole(const Token& n) {
        uint32_t k = n.a;
        if (namedkind(c, k) || c.fnslot[k]) return 0;
        uint8_t cl;
        if (!(c.cls[k] & CL_LOCAL)) {
            cl = classify(c, k, helper) & 15;
            if (cl == CL_NONE && !helper) return undefined(k, n.start);
            return cl == CL_VALUE || cl == CL_NONE;
        }
        // A dfn's local that may have no value yet is the name outside the dfn.
        if (!c.dfn || (c.cls[k] & CL_CAPTURED) || sure(c, c.slotof[k])) return 1;
        cl = outsideclass(c, k, helper);
        if (cl == CL_VALUE || cl == CL_NONE) return 1;
        reason(c, ERR_NONCE, n.start, false, u"Name used both locally and non-locally");
        return -1;
    }

    // The targets of an assignment of value: a name or (a b c), or names
    // without parentheses, up to one that is a function (f a b←x); one
    // assignment node.
    int assignment(int value, W pos) {
        int32_t slots[64];
        int n = 0;
        bool paren = tok().code == TK_RPAR;
        if (paren) i++;
        // A name left of the first one: that one is a modifier (v f←x) when
        // it is a function, and else a target among them.
        bool list = !paren && i + 1 < c.ntoks && tok().code >= TK_NAME && c.toks[i + 1].t.code >= TK_NAME;
        if (list) {
            int r = targetrole(tok());
            if (r == 0) nonce(u"Unsupported modified assignment", true);
            if (r <= 0) return -1;
        }
        do {
            if (paren && i < c.ntoks && tok().code == TK_LPAR) break;
            if (i >= c.ntoks) {
                invalid(u"Mismatched brackets or parentheses");
                return -1;
            }
            if (n == 64) {
                reason(c, ERR_LIMIT, pos, true, u"Too many items in strand");
                return -1;
            }
            int s = target(tok());
            if (s < 0) return -1;
            slots[n++] = s;
            i++;
            if (!list) continue;
            if (i >= c.ntoks || tok().code < TK_NAME) break;
            int r = targetrole(tok());
            if (r < 0) return -1;
            if (r == 0) break;
        } while (paren || list);
        if (paren) i++;
        if (n == 0) {
            invalid(u"Empty parentheses");
            return -1;
        }
        if (n == 1) {
            knownas(c, slots[0], value);
            return node(c, NK_ASSIGN, slots[0], value, pos);
        }
        for (int k = 0; k < n; k++) forget(c, slots[k]);
        int x = node(c, NK_MASSIGN, c.nitems, value, pos);
        c.nodes[x].f = n;
        for (int k = n - 1; k >= 0; k--) c.items[c.nitems++] = slots[k];
        return x;
    }

    // Past the token right of an assignment's target, which must follow.
    bool pasttarget(int stopcode) {
        i++;
        if (!atend(stopcode)) return true;
        invalid(u"Assignment requires a left argument");
        return false;
    }

    // x f←value, a local x alone left of it: x←x f value.
    int modified(int value, W pos, int stopcode) {
        FnKind fk;
        int32_t fv;
        W fpos = tok().start;
        if (!function(&fk, &fv, &fpos)) {
            if (!c.stop) reason(c, ERR_SYNTAX, pos, false, u"Invalid assignment");
            return -1;
        }
        if (computedaxis(c, fk, fv)) {
            reason(c, ERR_NONCE, fpos, true, u"Unsupported axis");
            return -1;
        }
        if (!pasttarget(stopcode)) return -1;
        const Token& n = tok();
        if (n.code == TK_MEMBEREND) return target(n);
        if (n.code == TK_RBRACK) return indexassign(value, pos, fk, fv, fpos);
        if (n.code == TK_RPAR && selective()) return selassign(value, pos, fk, fv, fpos);
        if (n.code < TK_NAME) {
            reason(c, ERR_NONCE, n.start, true, u"Unsupported modified assignment");
            return -1;
        }
        // Read first: a name not yet given a value here is not made local.
        int x = nameread(n.a, n.start);
        if (x == -1) return -1;
        // An unassigned target fails where the modified arrow's function stands.
        if (x >= 0 && c.nodes[x].kind == NK_LOCAL) c.nodes[x].b = int32_t(fpos);
        int s = target(n);
        if (s < 0 || x < 0) return -1;
        i++;
        if (!atend(stopcode)) {
            nonce(u"Unsupported modified assignment", true);
            return -1;
        }
        forget(c, s);
        int m = node(c, NK_ASSIGN, s, apply(x, fk, fv, value, fpos), pos);
        c.nodes[m].f = 1;
        return m;
    }

    // The primitive functions that take an axis: the scalar dyadic ones,
    // , ⍪ ↑ ↓ ⌽ ⊖ ⊂ ⊃ ⌷ ⊆.
    static bool takesaxis(int code) {
        return (code >= 2 && code <= 12) || (code >= 15 && code <= 24) || code == 33 || code == 34 || code == 36 ||
               code == 37 || code == 42 || code == 43 || code == 50 || code == 51 || code == 55 || code == 79;
    }

    // The closing bracket at token k is a function's axis: a primitive
    // function stands left of its opening bracket.
    bool axisat(int k) {
        if (k >= c.ntoks || c.toks[k].t.code != TK_RBRACK) return false;
        for (int j = k, depth = 0; j < c.ntoks; j++) {
            int code = c.toks[j].t.code;
            if (code == TK_RBRACK) depth++;
            else if (code == TK_LBRACK && --depth == 0) return j + 1 < c.ntoks && primitive(c.toks[j + 1].t.code);
        }
        return false;
    }

    // f[K] at the closing bracket, K one expression and f a primitive that
    // takes an axis, a slash function (replicate, expand) or a reduction
    // or scan (not the idioms it may spell): the derived function of the
    // axis, a constant of the code when f and K are constants.  An axis that
    // is no leaf is computed when the function is applied.  Errors are
    // placed where f's are: a reduction's or scan's at the last token of
    // its operand.  The tokens are read up to f.
    bool axisfn(FnKind* fk, int32_t* fv, W* pos) {
        W at;
        int seg[MAXAXES];
        int n = segments(seg, &at);
        if (n < 0) return false;
        FnKind ffk = FK_CODE;
        int32_t ffv = 0;
        bool ok = n == 1 && seg[0] >= 0 && i < c.ntoks;
        W optok = ok ? tok().start : 0;
        if (ok) {
            axised = true;
            ok = function(&ffk, &ffv, pos);
            axised = false;
            if (c.stop) return false;
        }
        auto scanning = [](int32_t op) { return op >= 64 && op <= 67; };
        Operand left{OK_NONE, ffv};
        if (ffk == FK_CODE && (takesaxis(ffv) || scanning(ffv))) left.kind = OK_CODE;
        else if (ffk == FK_CONST && ffv >= c.nsyms && scanning(c.consts[ffv - c.nsyms].op)) left.kind = OK_CONST;
        else if (ffk == FK_DERIVED && c.dervs[ffv].from == OF_PRIM && scanning(c.dervs[ffv].op)) left.kind = OK_DERIVED;
        if (left.kind == OK_DERIVED) {
            Token t{};
            W p = optok - 1;
            while (p >= 0 && (p = tokread(c.b, 0, p, &t)) >= 0 && t.code == TK_BLANKS) p--;
            if (p >= 0) *pos = p;
        }
        if (!ok || left.kind == OK_NONE) {
            nonce(u"Unsupported axis", true);
            return false;
        }
        const Node& k = c.nodes[seg[0]];
        if (k.kind == NK_CONST && left.kind != OK_DERIVED) {
            *fk = FK_CONST;
            *fv = constidx(c, Const{CODE_AXIS, ffv, k.a, uint8_t(left.kind == OK_CODE ? 1 : 3), 2}, *pos);
            return *fv >= 0;
        }
        if (c.ndervs == MAXCONSTS) {
            reason(c, ERR_LIMIT, *pos, true, u"Function too big");
            return false;
        }
        c.dervs[c.ndervs] = Derv{CODE_AXIS, OF_PRIM, true, left, Operand{OK_VALUE, seg[0]}};
        *fk = FK_DERIVED, *fv = c.ndervs++;
        return true;
    }

    // While the function of an axis is read: no idiom stands for it.
    bool axised = false;

    // A strand of atoms leftwards from the current token: one node.
    int values() {
        int first[64], n = 0;
        while (i < c.ntoks && !c.stop) {
            // A constant right of a dyadic operator is its operand (f⍣2⊢x);
            // with items right of it the whole strand is (×∘3 ⍵ is ×∘(3 ⍵)).
            if (dyadicopat(i + 1) && valuetoken(tok())) {
                if (n == 0) break;
                nonce(u"Unsupported operator", true);
                return -1;
            }
            int save = i;
            int a = atom();
            if (a < 0) {
                if (i == save) break;
                return -1;
            }
            if (n == 64) {
                reason(c, ERR_LIMIT, tok().start, true, u"Too many items in strand");
                return -1;
            }
            first[n++] = a;
        }
        if (n == 0) return -1;
        if (n == 1 && c.nodes[first[0]].kind != NK_SPREAD) return first[0];
        if (n == 1) {
            c.nodes[first[0]].kind = NK_CONST;
            return first[0];
        }
        int s = node(c, NK_STRAND, c.nitems, n, c.nodes[first[n - 1]].pos);
        // Items left to right.
        for (int k = n - 1; k >= 0; k--) c.items[c.nitems++] = first[k];
        return s;
    }

    // The function at the current token: true with its kind and value, and
    // the token its errors are placed at in pos.
    bool function(FnKind* fk, int32_t* fv, W* pos) {
        const Token& t = tok();
        if (t.code == TK_RBRACK) return axisfn(fk, fv, pos);
        if (t.code == CODE_EXECUTE) {
            nonce(u"Execute", false);
            c.dynread = true;
            *fk = FK_CODE, *fv = CODE_EXECUTE;
            return true;
        }
        // An each whose operand spells an idiom is the idiom's.
        if (int32_t code; (!eachidiom(i, &code) && nestedfn(fk, fv, pos)) || derived(fk, fv, pos)) return !c.stop;
        if (t.code == TK_IDIOM) {
            if (c.selecting) {
                nonce(u"Unsupported selective assignment", true);
                return false;
            }
            *fk = FK_CODE, *fv = int32_t(CODE_IDIOMFIRST) + int32_t(t.a);
            return true;
        }
        if (primitive(t.code)) {
            // A slash after any other function is an operator.
            if (t.code >= 64 && t.code <= 67 && i + 1 < c.ntoks) {
                int l = c.toks[i + 1].t.code;
                if (primitive(l) || (l == TK_SPECIAL && !valueat(i + 1)) || l == TK_SYSFN) {
                    nonce(u"Unsupported operator", true);
                    return false;
                }
            }
            *fk = FK_CODE, *fv = t.code;
            return true;
        }
        if (t.code == TK_SYSFN) {
            const char16_t* name = sysname_fromcode(t.a, SNK_FN);
            if (!name || !sysfnok(name)) nonce(u"Unsupported system function: %s", false, name ? name : u"⎕");
            if (!name || !amongnames(name, sysfnsnameless)) c.dynread = true;
            *fk = FK_CODE, *fv = 239 - int32_t(t.a);
            return true;
        }
        if (t.code == TK_NESTEDDFN && t.b == SID_DFNEND) {
            *fk = FK_NESTED, *fv = nestedunit(c, t);
            return *fv >= 0;
        }
        if (t.code == TK_SPECIAL && c.dfn && t.a == SN_DEL) {
            // In an operator, the derived function ⍺⍺ ∇ ⍵⍵ of this call.
            *fk = FK_SELF, *fv = 0;
            return true;
        }
        if (int k = operandtoken(t)) {
            // A traditional operator's code runs only for operands that
            // read no names (bc_operatorusable).
            if (c.dfn) c.callsop[k] = true;
            *fk = FK_OPERAND, *fv = k;
            return true;
        }
        if (t.code >= TK_NAME && namedkind(c, t.a) == 2) {
            *fk = FK_NESTED, *fv = c.fnunit[t.a];
            return true;
        }
        if (t.code >= TK_NAME && t.a < MAXSYMS && c.fnslot[t.a]) {
            *fk = FK_SLOT, *fv = c.slotof[t.a];
            return true;
        }
        if (t.code >= TK_NAME && !(c.cls[t.a] & CL_LOCAL)) {
            uint8_t cl = classify(c, t.a, helper) & 15;
            if (cl == CL_FN) {
                *fk = FK_GLOBAL, *fv = int32_t(t.a);
                return true;
            }
        }
        return false;
    }

    // A primitive function at token k standing alone as an operator's
    // operand (no operator or product left of it).
    bool operandat(int k) {
        if (k >= c.ntoks) return false;
        int f = c.toks[k].t.code;
        if (!primitive(f) || (f >= 64 && f <= 67)) return false;
        if (k + 1 >= c.ntoks) return true;
        int l = c.toks[k + 1].t.code;
        return !isoperator(l) && l != TK_DOT && l != 56;
    }

    // A derived function of primitives at the current token: a monadic
    // operator with a primitive operand (f/ f¨ f⍨ ...), or a dyadic operator
    // whose right operand is a primitive or a constant and whose left one a
    // primitive (∘ for an outer product; a constant too for ∘ and @).  One constant
    // of the code, its tokens read.  Its errors are placed where the
    // executor places them: at the operand of a monadic operator, the left
    // operand f of f op B, the right one of A∘g, else the operator.
    bool derived(FnKind* fk, int32_t* fv, W* pos) {
        const Token& t = tok();
        if (int n = eachidiom(i, fv)) {
            *fk = FK_CODE;
            *pos = c.toks[i + n].t.start;
            i += n;
            return true;
        }
        if (monadicop(t.code) && operandat(i + 1)) {
            int f = c.toks[i + 1].t.code;
            int32_t idiom = !c.selecting && !axised ? idiomreduction(t.code, f) : 0;
            *fk = idiom ? FK_CODE : FK_CONST;
            *fv = idiom ? idiom : constidx(c, Const{t.code, f, 0, 1, 0}, t.start);
            *pos = c.toks[i + 1].t.start;
            i++;
            return true;
        }
        if (i + 2 >= c.ntoks || !dyadicop(c.toks[i + 1].t.code)) return made(fk, fv, pos);
        int op = c.toks[i + 1].t.code;
        const Token& l = c.toks[i + 2].t;
        auto constant = [](const Token& x) { return x.code == TK_CONST || x.code == TK_CONSTVEC; };
        Const k{op, 0, 0, 0, 0};
        if (fnoperand(t.code)) k.right = t.code, k.rk = 1;
        else if (constant(t) && op != 68) k.right = int32_t(t.a), k.rk = 2;
        else return made(fk, fv, pos);
        if (fnoperand(l.code) || (op == 68 && l.code == 56 && k.rk == 1)) k.left = l.code, k.lk = 1;
        else if (constant(l) && ((op == 56 && k.rk == 1) || op == 93)) k.left = int32_t(l.a), k.lk = 2;
        else return made(fk, fv, pos);
        *fk = FK_CONST;
        *fv = 0;
        // Taken as an operand in turn, or a constant left operand that is
        // only the last item of a strand (x 3∘×⍵ is (x 3)∘×⍵): not compiled.
        if (i + 3 < c.ntoks && (isoperator(c.toks[i + 3].t.code) || c.toks[i + 3].t.code == TK_DOT ||
                                (k.lk == 2 && arraystart(c.toks[i + 3].t)))) {
            nonce(u"Unsupported operator", true);
            return true;
        }
        *fv = constidx(c, k, t.start);
        *pos = k.rk == 2 && k.lk == 1 ? l.start : k.rk == 1 && k.lk == 2 ? t.start : c.toks[i + 1].t.start;
        i += 2;
        return true;
    }

    // f∘B¨ applied monadically to right, B a constant: the each of f with
    // B enclosed (⍵ f¨⊂B), which may spell an idiom (~∘' '¨↓); -1 when the
    // tokens are not that.
    bool boundeachat(int k) {
        if (k + 3 >= c.ntoks || c.toks[k].t.code != 71) return false;
        const Token& b = c.toks[k + 1].t;
        if ((b.code != TK_CONST && b.code != TK_CONSTVEC) || c.toks[k + 2].t.code != 56 || !fnoperand(c.toks[k + 3].t.code))
            return false;
        if (k + 4 >= c.ntoks) return true;
        const Token& l = c.toks[k + 4].t;
        Derv d;
        return !isoperator(l.code) && l.code != TK_DOT && !operatorat(k + 4, 1, &d) && !operatorat(k + 4, 2, &d) &&
               !arraystart(l);
    }
    int boundeach(int right) {
        if (right < 0 || !boundeachat(i)) return -1;
        const Token& b = c.toks[i + 1].t;
        const Token& f = c.toks[i + 3].t;
        int32_t k = constidx(c, Const{71, f.code, 0, 1, 0}, f.start);
        if (k < 0) return -1;
        int bn = node(c, NK_CONST, int32_t(b.a), 0, b.start);
        if (!constscalar(bn)) bn = fold(apply(-1, FK_CODE, CODE_ENCLOSE, bn, b.start));
        i += 4;
        return idiom(apply(right, FK_CONST, k, bn, f.start));
    }

    // The operator at token k: a primitive one of the valence asked (1
    // monadic, 2 dyadic) or a non-local operator of that class.
    bool operatorat(int k, int valence, Derv* d) {
        if (k >= c.ntoks) return false;
        const Token& t = c.toks[k].t;
        if (valence == 1 ? monadicop(t.code) : dyadicop(t.code)) {
            *d = Derv{t.code, OF_PRIM, valence == 2, {}, {}};
            return true;
        }
        W want = valence == 1 ? 4 : 5;
        // A nested dfn operator, in place or named, and ∇∇ in an operator.
        if (t.code == TK_NESTEDDFN && dfnkind(t.b) == want) {
            int u = nestedunit(c, t);
            *d = Derv{u, OF_NESTED, valence == 2, {}, {}};
            return u >= 0;
        }
        if (t.code >= TK_NAME && namedkind(c, t.a) == want) {
            *d = Derv{c.fnunit[t.a], OF_NESTED, valence == 2, {}, {}};
            return true;
        }
        if (t.code == TK_SPECIAL && t.a == SN_DELDEL && c.op && c.opkind == want) {
            *d = Derv{0, OF_SELF, valence == 2, {}, {}};
            return true;
        }
        if (t.code < TK_NAME || (c.cls[t.a] & CL_LOCAL)) return false;
        if ((classify(c, t.a, helper) & 15) != (valence == 1 ? CL_OP1 : CL_OP2)) return false;
        *d = Derv{int32_t(t.a), OF_GLOBAL, valence == 2, {}, {}};
        return true;
    }

    // A function standing as an operand at token k: a primitive, a
    // non-local function or the dfn itself.
    bool fnoperandat(int k, Operand* o) {
        const Token& t = c.toks[k].t;
        if (fnoperand(t.code)) return *o = Operand{OK_CODE, t.code}, true;
        if (t.code == TK_NESTEDDFN && t.b == SID_DFNEND) return *o = Operand{OK_NESTED, nestedunit(c, t)}, true;
        if (t.code == TK_SPECIAL && c.dfn && t.a == SN_DEL) return *o = Operand{OK_SELF, 0}, true;
        if (int n = operandtoken(t)) return *o = Operand{OK_OPERAND, n}, true;
        if (t.code >= TK_NAME && namedkind(c, t.a) == 2) return *o = Operand{OK_NESTED, c.fnunit[t.a]}, true;
        if (t.code >= TK_NAME && t.a < MAXSYMS && c.fnslot[t.a]) return *o = Operand{OK_SLOT, c.slotof[t.a]}, true;
        if (t.code >= TK_NAME && !(c.cls[t.a] & CL_LOCAL) && (classify(c, t.a, helper) & 15) == CL_FN)
            return *o = Operand{OK_GLOBAL, int32_t(t.a)}, true;
        return false;
    }

    // An operand at token k: a function, or a value that is one token (a
    // constant, ⍺, ⍵ or a name), whose node is made here.
    bool anyoperandat(int k, Operand* o) {
        if (fnoperandat(k, o)) return true;
        const Token& t = c.toks[k].t;
        int n = -1;
        if (t.code == TK_CONST || t.code == TK_CONSTVEC) n = node(c, NK_CONST, int32_t(t.a), 0, t.start);
        else if (t.code == TK_ZILDE) n = node(c, NK_ZILDE, 0, 0, t.start);
        else if (t.code == TK_SPECIAL && c.dfn && (t.a == SN_ALPHA || t.a == SN_OMEGA))
            n = node(c, NK_LOCAL, t.a == SN_ALPHA ? c.alphaslot : c.omegaslot, 0, t.start);
        else if (t.code >= TK_NAME) n = nameread(t.a, t.start);
        if (n < 0) return false;
        *o = Operand{OK_VALUE, n};
        return true;
    }

    // ⍺⍺ (1) or ⍵⍵ (2) of the operator being compiled at token t, or 0.
    int operandtoken(const Token& t) {
        if (c.op && !c.dfn && t.code >= TK_NAME) return W(t.a) == c.opsym[0] ? 1 : W(t.a) == c.opsym[1] ? 2 : 0;
        if (!c.op || t.code != TK_SPECIAL) return 0;
        return t.a == SN_ALPHAALPHA ? 1 : t.a == SN_OMEGAOMEGA ? 2 : 0;
    }

    // A monadic operator at token k whose operand is a function made() takes.
    bool madeoperand(int k) {
        Operand o;
        Derv d;
        return k + 1 < c.ntoks && operatorat(k, 1, &d) && fnoperandat(k + 1, &o);
    }

    // A token that stands for a value: a constant, ⍺, ⍵, or a local name or
    // a non-local one of a variable.
    bool valuetoken(const Token& t) {
        if (t.code == TK_CONST || t.code == TK_CONSTVEC || t.code == TK_ZILDE) return true;
        if (t.code == TK_SPECIAL) return t.a == SN_ALPHA || t.a == SN_OMEGA;
        return t.code >= TK_NAME && ((c.cls[t.a] & CL_LOCAL) || (classify(c, t.a, helper) & 15) == CL_VALUE);
    }

    // A dyadic operator, primitive or defined, at token k.
    bool dyadicopat(int k) {
        Derv d;
        return k < c.ntoks && operatorat(k, 2, &d);
    }

    // A derived function whose operator or operands are not all primitives
    // and constants (f¨ with f a function, ⍺∘f, f⍣n, ∇¨, a defined
    // operator): made when it is applied.  Errors are placed at the operator.
    bool made(FnKind* fk, int32_t* fv, W* pos) {
        Derv d;
        int used;
        if (operatorat(i, 1, &d)) {
            if (i + 1 >= c.ntoks || !(d.from != OF_PRIM ? anyoperandat(i + 1, &d.left) : fnoperandat(i + 1, &d.left))) return false;
            used = 1;
        } else if (i + 2 < c.ntoks && operatorat(i + 1, 2, &d)) {
            if (!anyoperandat(i, &d.right) || !anyoperandat(i + 2, &d.left)) return false;
            // An inner product takes functions, an outer product ∘. one.
            bool fns = d.left.kind != OK_VALUE && d.right.kind != OK_VALUE;
            if (d.from == OF_PRIM && d.op == 68 && !fns && !(c.toks[i + 2].t.code == 56 && d.right.kind != OK_VALUE)) return false;
            if (d.from == OF_PRIM && d.op == 68 && c.toks[i + 2].t.code == 56) d.left = Operand{OK_CODE, 56};
            used = 2;
        } else {
            return false;
        }
        if (c.stop) return true;
        // Taken as an operand in turn, or a value left operand that is only
        // the last item of a strand (x a∘f⍵ is (x a)∘f⍵): not compiled.
        int next = i + used + 1;
        Derv outer;
        if (next < c.ntoks && (isoperator(c.toks[next].t.code) || c.toks[next].t.code == TK_DOT ||
                               operatorat(next, 1, &outer) || operatorat(next, 2, &outer) ||
                               (d.left.kind == OK_VALUE && arraystart(c.toks[next].t)))) {
            nonce(u"Unsupported operator", true);
            return true;
        }
        if (c.ndervs == MAXCONSTS) {
            reason(c, ERR_LIMIT, tok().start, true, u"Function too big");
            return true;
        }
        adddervs(c, d);
        *fk = FK_DERIVED, *fv = c.ndervs - 1;
        // Placed as the executor places them: at a monadic operator's
        // operand, at f of f op B, at g of A op g, else at the operator.
        bool lv = d.left.kind == OK_VALUE, rv = d.right.kind == OK_VALUE;
        *pos = c.toks[used == 1 ? i + 1 : rv && !lv ? i + 2 : lv && !rv ? i : i + 1].t.start;
        i += used;
        return true;
    }

    int groupend(int k) { return ::groupend(c, k); }

    // A slash at token k is an operator: a function ends at k + 1.
    bool slashop(int k) {
        Operand o;
        Derv d;
        bool nested = false;
        W at;
        return fnoperandat(k + 1, &o) || operatorat(k + 1, 1, &d) || operatorat(k + 2, 2, &d) ||
               (k + 1 < c.ntoks && c.toks[k + 1].t.code == TK_RPAR && phrase(k + 1, false, nullptr, &nested, &at));
    }

    // A value operand at token k: a constant, ⍺, ⍵ or a name of a value; with
    // build its node is made.
    bool valueoperandat(int k, bool build, Operand* o) {
        if (k >= c.ntoks || !valuetoken(c.toks[k].t)) return false;
        return !build || (anyoperandat(k, o) && o->kind == OK_VALUE);
    }

    // The function phrase whose last token is k, read leftwards: its token
    // count, or 0 when no function stands there.  Operators bind from the
    // left, so a monadic operator's operand is the whole phrase left of it
    // (f⍣2¨ is (f⍣2)¨, 2∘f¨ is (2∘f)¨); a dyadic operator's right operand is
    // one token or a function in parentheses.  *nested: an operand is itself
    // derived or in parentheses (what made() leaves).  *pos: where the
    // executor places the phrase's errors: a monadic operator's at its
    // operand's place; applied (top), a parenthesis at the opening one, f op
    // B at f, A op g at g; as an operand, a parenthesis at the closing one,
    // f op B at B, A op g at g; else at the operator.  With build, the
    // function is made in *o: derived ones go into the dervs.
    int phrase(int k, bool build, Operand* o, bool* nested, W* pos, bool top = false) {
        if (k >= c.ntoks || c.stop) return 0;
        const Token& t = c.toks[k].t;
        if (t.code == TK_RPAR) {
            int m = groupend(k);
            if (m < 0 || phrase(k + 1, build, o, nested, pos) != m - k - 1) return 0;
            *nested = true;
            *pos = c.toks[top ? m : k].t.start;
            return m - k + 1;
        }
        Derv d;
        int used;
        if (operatorat(k, 1, &d) && (!(t.code >= 64 && t.code <= 67) || slashop(k))) {
            used = phrase(k + 1, build, &d.left, nested, pos);
            if (!used && d.from != OF_PRIM && valueoperandat(k + 1, build, &d.left)) used = 1, *pos = c.toks[k + 1].t.start;
            if (!used) return 0;
            if (used > 1) *nested = true;
            used++;
        } else if (operatorat(k + 1, 2, &d)) {
            int r = t.code == TK_RPAR ? 0 : 1;
            W rpos = t.start, lpos;
            if (r ? !(build ? anyoperandat(k, &d.right) : fnoperandat(k, &d.right) || valuetoken(t))
                  : !phrase(k, build, &d.right, nested, &rpos))
                return 0;
            if (!r) r = groupend(k) - k + 1;
            int at = k + r + 1;
            bool outer = d.from == OF_PRIM && d.op == 68 && at < c.ntoks && c.toks[at].t.code == 56;
            int l = outer ? 1 : phrase(at, build, &d.left, nested, &lpos);
            if (outer) d.left = Operand{OK_CODE, 56};
            bool lvalue = !l && valueoperandat(at, build, &d.left);
            if (lvalue || outer) l = 1, lpos = c.toks[at].t.start;
            if (!l) return 0;
            if (l > 1) *nested = true;
            // An inner product takes functions; a value left operand that
            // ends a strand (x a∘f) is not compiled.
            bool rvalue = r == 1 && valuetoken(t);
            if (d.from == OF_PRIM && d.op == 68 && !outer && (lvalue || rvalue)) return 0;
            if (lvalue && at + 1 < c.ntoks && arraystart(c.toks[at + 1].t)) return 0;
            *pos = rvalue && !lvalue ? (top ? lpos : rpos) : lvalue && !rvalue ? rpos : c.toks[k + r].t.start;
            used = r + 1 + l;
        } else if (t.code >= 64 && t.code <= 67) {
            if (o) *o = Operand{OK_CODE, t.code};
            *pos = t.start;
            return 1;
        } else {
            Operand f;
            if (!fnoperandat(k, &f)) return 0;
            if (o) *o = f;
            *pos = t.start;
            return 1;
        }
        if (build) {
            if (c.ndervs == MAXCONSTS) {
                reason(c, ERR_LIMIT, t.start, true, u"Function too big");
                return 0;
            }
            adddervs(c, d);
            *o = Operand{OK_DERIVED, c.ndervs - 1};
        }
        return used;
    }

    // A function phrase at the current token that made() and derived()
    // leave (an operator on a derived function, a function in
    // parentheses): true with its kind and value; errors are placed at the
    // operand of the outer operator, or at the phrase's first token.
    bool nestedfn(FnKind* fk, int32_t* fv, W* pos) {
        bool nested = false;
        int n = phrase(i, false, nullptr, &nested, pos, true);
        if (!n || !nested) return false;
        Operand o;
        phrase(i, true, &o, &nested, pos, true);
        if (c.stop) return true;
        static constexpr FnKind kinds[] = {FK_CODE,   FK_CODE,   FK_GLOBAL, FK_SELF,  FK_CODE, FK_OPERAND,
                                           FK_DERIVED, FK_NESTED, FK_SLOT,  FK_CONST, FK_CODE};
        *fk = kinds[o.kind];
        *fv = o.kind == OK_SELF ? 0 : o.v;
        i += n - 1;
        return true;
    }

    // An each at token k whose operand spells an idiom ({0}¨ ⊃∘⍴¨ ↑∘⍴¨),
    // itself no operand: the tokens of the operand (its function code in
    // *code), or 0.
    int eachidiom(int k, int32_t* code) {
        if (c.selecting || axised || k >= c.ntoks || c.toks[k].t.code != 71 || k + 1 >= c.ntoks) return 0;
        auto free = [&](int at) {
            int l = at < c.ntoks ? c.toks[at].t.code : -1;
            return !isoperator(l) && l != TK_DOT;
        };
        const Token& f = c.toks[k + 1].t;
        if (f.code == TK_IDIOM && f.a == 8 && free(k + 2)) return *code = 265, 1;
        if (f.code != 32 || k + 3 >= c.ntoks || c.toks[k + 2].t.code != 56 || !free(k + 4)) return 0;
        int pick = c.toks[k + 3].t.code;
        if (pick != 51 && pick != 36) return 0;
        return *code = pick == 51 ? 296 : 297, 3;
    }

    // The reductions that are idioms (,/ ⍪/ ⊣/ ⊢/ ⊣⌿ ⊢⌿): their function
    // codes, or 0.
    static int32_t idiomreduction(int op, int f) {
        if (op == 64 && f == 33) return 266;
        if (op == 64 && f == 34) return 304;
        if ((op == 64 || op == 65) && (f == 82 || f == 83)) return 308 + (f == 83) + 2 * (op == 65);
        return 0;
    }

    // The token at k surely ends a value (a slash right of it is then a
    // function): a constant, ⍺ or ⍵, a closing parenthesis or a local name.
    bool valueat(int k) {
        if (k >= c.ntoks) return false;
        const Token& t = c.toks[k].t;
        if (t.code == TK_SPECIAL) return t.a == SN_ALPHA || t.a == SN_OMEGA;
        if (t.code >= TK_NAME) return c.cls[t.a] & CL_LOCAL;
        return t.code == TK_CONST || t.code == TK_CONSTVEC || t.code == TK_ZILDE || t.code == TK_RPAR;
    }

    // A token that may end an array (read leftwards): a strand may go on
    // through it.  Names count whatever their class; ∇ and ∇∇ are functions.
    static bool arraystart(const Token& t) {
        int code = t.code;
        if (code == TK_SPECIAL) return t.a != SN_DEL && t.a != SN_DELDEL;
        return code == TK_CONST || code == TK_CONSTVEC || code == TK_ZILDE || code == TK_RPAR ||
               code == TK_RBRACK || code == TK_SYSVAR || code == TK_SYSNILADIC || code == TK_PARENT ||
               code == TK_ROOT || code == TK_QUAD || code == TK_QUOTEQUAD || code >= TK_NAME;
    }

    static bool fnoperand(int code) { return primitive(code) && !(code >= 64 && code <= 67); }
    static bool monadicop(int code) { return (code >= 64 && code <= 67) || code == 71 || code == 74 || code == 89; }
    static bool dyadicop(int code) { return dyadicopcode(code); }

    bool isoperator(int code) { return operatorcode(code); }

    // An expression from the current token leftwards, up to stopcode or the
    // statement's start.
    int expr(int stopcode) {
        int right = values();
        if (c.stop) return -1;
        if (right < 0 && (stopcode == -1 || stopcode == TK_BRANCH) && i + 3 == c.ntoks) {
            if (int h = holdsdfn(); h >= 0 || c.stop) return h;
            if (c.dfn && namesdfn()) return -1;
        }
        while (!c.stop && !atend(stopcode)) {
            const Token& t = tok();
            W pos = t.start;
            if (t.code == TK_ASSIGN) {
                if (right < 0) {
                    invalid(u"Assignment requires a right argument");
                    return -1;
                }
                if (!pasttarget(stopcode)) return -1;
                const Token& n = tok();
                if (n.code == TK_MEMBEREND) return target(n);
                if (n.code != TK_SYSVAR && n.code < TK_NAME && n.code != TK_RPAR && (n.code != TK_RBRACK || axisat(i))) {
                    right = modified(right, pos, stopcode);
                    if (right < 0) return -1;
                    continue;
                }
                if (n.code == TK_RBRACK) {
                    right = indexassign(right, pos, FK_CODE, CODE_ASSIGN, pos);
                    if (right < 0) return -1;
                    continue;
                }
                if (n.code == TK_SYSVAR) {
                    if (c.dfn && (n.a == SV_QTRAP || n.a == SV_QSM || n.a == SV_QSE || n.a == SV_QDMX)) {
                        nonce(u"Unsupported system variable: %s", false, sysname_fromcode(n.a, SNK_VAR));
                    } else if (c.dfn) {
                        // A system variable assigned in a dfn is its own.
                        if (!(c.mask >> n.a & 1)) {
                            reason(c, ERR_NONCE, n.start, true, u"Unsupported system variable: %s",
                                   sysname_fromcode(n.a, SNK_VAR));
                        }
                    }
                    i++;
                    right = node(c, NK_SYSASSIGN, int32_t(n.a), right, pos);
                    continue;
                }
                right = n.code == TK_RPAR && selective() ? selassign(right, pos, FK_CODE, CODE_ASSIGN, pos)
                                                         : assignment(right, pos);
                if (right < 0) return -1;
                continue;
            }
            int32_t unused;
            if (int e = boundeach(right); e >= 0 || c.stop) {
                right = e;
                continue;
            }
            bool nested = false;
            W at;
            if (isoperator(t.code) && !operandat(i + 1) && !eachidiom(i, &unused) && !madeoperand(i) &&
                !(phrase(i, false, nullptr, &nested, &at) && nested)) {
                nonce(u"Unsupported operator", true);
                return -1;
            }
            if (t.code == TK_LBRACK || (t.code == TK_RBRACK && !axisat(i)) || t.code == TK_SEMI) {
                nonce(u"Unsupported indexing", true);
                return -1;
            }
            if (t.code == TK_MEMBER || t.code == TK_MEMBEREND) {
                nonce(u"Dotted namespace reference", true);
                return -1;
            }
            if (t.code == TK_UNSCAN) {
                invalid(u"Invalid token");
                return -1;
            }
            if (t.code == TK_BRANCH) {
                invalid(u"Invalid use of branch");
                return -1;
            }
            if (t.code == TK_STRUCT) {
                invalid(u"Invalid keyword");
                return -1;
            }
            FnKind fk;
            int32_t fv;
            if (!function(&fk, &fv, &pos)) {
                if (!c.stop) invalid(right < 0 ? u"Function requires a right argument" : u"Invalid token");
                return -1;
            }
            if (right < 0) {
                invalid(u"Function requires a right argument");
                return -1;
            }
            i++;
            // An operator left of the function takes it as operand, unless
            // it is a monadic one with an operand of its own.
            int l = i < c.ntoks ? tok().code : -1;
            if ((isoperator(l) || (l >= 64 && l <= 67)) &&
                !(monadicop(l) && (operandat(i + 1) || madeoperand(i) || boundeachat(i))) &&
                !(l >= 64 && l <= 67 && valueat(i + 1))) {
                nonce(u"Unsupported operator", true);
                return -1;
            }
            int left = -1;
            if (!atend(stopcode) && tok().code != TK_ASSIGN) {
                int save = i;
                left = values();
                if (c.stop) return -1;
                if (left < 0) i = save;
                // f g x: a train when g stood right of a function with nothing between.
            }
            right = idiom(fold(rewrite(apply(left, fk, fv, right, pos))));
        }
        return right;
    }

    // A dfn's statement name←{...} alone: the name stands for the nested
    // dfn (function or operator) from here on, and the statement leaves no
    // value.
    bool namesdfn() {
        const Token& d = tok();
        const Token& n = c.toks[i + 2].t;
        if (d.code != TK_NESTEDDFN || c.toks[i + 1].t.code != TK_ASSIGN || n.code < TK_NAME ||
            n.a >= MAXSYMS || !(c.cls[n.a] & CL_LOCAL) || (c.cls[n.a] & CL_CAPTURED) || c.slotof[n.a] >= 0)
            return false;
        if (c.returning) {
            invalid(u"Dfn cannot return a function or operator");
            return true;
        }
        int u = nestedunit(c, d);
        if (u >= 0) c.fnunit[n.a] = int16_t(u);
        if (u >= 0 && c.maponly && n.start < c.upto) c.boundunit[n.a] = int16_t(u);
        i += 3;
        return true;
    }

    // A statement name←{...} alone that puts the nested dfn into its local's
    // slot: in a traditional function, name a local of its header other
    // than its arguments and result; in a dfn whose locals are bound by
    // name, a local that holds no value first, which takes the dfn by name
    // as the tokens' assignment gives it.  The node, or -1 (after a reason
    // when a traditional function used the name as a value before).
    int holdsdfn() {
        const Token& d = tok();
        const Token& n = c.toks[i + 2].t;
        if (d.code != TK_NESTEDDFN || d.b != SID_DFNEND || c.toks[i + 1].t.code != TK_ASSIGN || n.code < TK_NAME ||
            n.a >= MAXSYMS || !(c.cls[n.a] & CL_LOCAL) || (c.cls[n.a] & CL_CAPTURED))
            return -1;
        if (c.dfn) {
            if (!c.byname || c.returning || c.fnunit[n.a] >= 0 || (c.slotof[n.a] >= 0 && !c.fnslot[n.a])) return -1;
            if (c.slotof[n.a] < 0) c.slotof[n.a] = newslot(c), c.assignedat[n.a] = n.start;
            c.slotname[c.slotof[n.a]] = int32_t(n.a);
        } else {
            if (c.slotof[n.a] < 0) return -1;
            if (int s = c.slotof[n.a]; s == c.resultslot || s == c.leftslot || s == c.rightslot) return -1;
            if (c.readname[n.a]) {
                reason(c, ERR_SYNTAX, n.start, true, u"Attempt to change nameclass on assignment");
                return -1;
            }
        }
        int u = nestedunit(c, d);
        if (u < 0) return -1;
        c.fnslot[n.a] = true;
        forget(c, c.slotof[n.a]);
        i += 3;
        return node(c, NK_FNASSIGN, c.slotof[n.a], u, d.start);
    }

    int apply(int left, FnKind fk, int32_t fv, int right, W pos) {
        int a = node(c, NK_APPLY, left, right, pos);
        c.nodes[a].fk = fk;
        c.nodes[a].f = fv;
        return a;
    }

    bool isconst(int n) {
        NodeKind k = c.nodes[n].kind;
        return k == NK_CONST || k == NK_SPREAD || k == NK_ZILDE || k == NK_INT || k == NK_FOLDED;
    }

    // A constant's value, with a reference (which may allocate).
    W constvalue(int n) {
        const Node& x = c.nodes[n];
        switch (x.kind) {
        case NK_ZILDE: return si_ref(rootarea[RW_ZILDE]);
        case NK_INT: return A(mkint(c.consts[x.a - c.nsyms].left));
        case NK_FOLDED: return si_ref(static_cast<W*>(pdata(P(c.folded->pocket)))[c.consts[x.a - c.nsyms].left]);
        default: return si_ref(symnode(c, uint32_t(x.a))[SYM_VALUE]);
        }
    }

    // The primitives applied to constants while compiling: ≢ ⍉ ⊂ monadic,
    // ⍴ , ⍪ ⌽ ⊖ either way (none that ⎕IO or ⎕CT changes).
    static bool foldable(int code, bool dyadic) {
        if (code == 31 || code == 41 || code == CODE_ENCLOSE) return !dyadic;
        return code == 32 || code == 33 || code == 34 || code == 42 || code == 43;
    }
    // A constant small enough to be an argument of a fold: at most 1000
    // elements (a shape at most 15 non-negative integers, their product at
    // most 1000).
    static bool small(W v, bool shape) {
        W* p = P(v);
        if (!isarray(p) || pocketcount(p) > 1000) return false;
        if (!shape) return true;
        if (pkind(p) != PK_SIMPLE || prank(p) > 1 || pocketcount(p) > 15 || ptype(p) < ET_BOOL || ptype(p) > ET_INT32)
            return false;
        double n = 1;
        for (UW k = 0; k < pocketcount(p); k++) {
            double d = pock_realat(p, k, 0);
            if (d < 0) return false;
            n *= d;
        }
        return n <= 1000;
    }

    // Application a of a foldable primitive to constants, computed now
    // under a recovery point of its own: a constant of the code; a, to be
    // computed when the code runs, when it fails.
    int fold(int a) {
        const Node x = c.nodes[a];
        bool dyadic = x.a >= 0;
        if (x.fk != FK_CODE || !foldable(x.f, dyadic) || !isconst(x.b) || (dyadic && !isconst(x.a)) ||
            c.nfolded == MAXCONSTS || c.nconsts == MAXCONSTS)
            return a;
        ProtectedLocal keep[6];   // left, right, result and function registers; the arguments
        protpushn(keep, 6);
        for (int k = 0; k < 3; k++) {
            RegisterSlot& r = reg(k == 0 ? REG_LEFT : k == 1 ? REG_RIGHT : REG_RESULT);
            keep[k].pocket = r.pocket;
            r = RegisterSlot{};
        }
        keep[3].pocket = fnreg();
        fnreg() = 0;
        keep[5].pocket = constvalue(x.b);
        refresh(c);
        if (dyadic) keep[4].pocket = constvalue(x.a);
        refresh(c);
        bool sizes = small(keep[5].pocket, false) && (!dyadic || small(keep[4].pocket, x.f == 32));
        W v = 0;
        if (sizes && guarded([&] {
                reg(REG_LEFT).pocket = keep[4].pocket;
                reg(REG_RIGHT).pocket = keep[5].pocket;
                keep[4].pocket = keep[5].pocket = 0;
                handler(x.f);
            })) {
            v = reg(REG_RESULT).pocket;
            reg(REG_RESULT).pocket = 0;
        }
        for (int k : {REG_LEFT, REG_RIGHT, REG_RESULT}) slotrelease(&reg(k).pocket);
        si_drop(&keep[4].pocket);   // the arguments, when they were not used
        si_drop(&keep[5].pocket);
        keep[4].pocket = v;
        for (int k = 0; k < 3; k++) reg(k == 0 ? REG_LEFT : k == 1 ? REG_RIGHT : REG_RESULT).pocket = keep[k].pocket;
        fnreg() = keep[3].pocket;
        for (int j = 0; j < 4; j++) keep[j].pocket = 0;   // held by the registers again
        int32_t k = v ? keepfolded(c, &keep[4], x.pos) : -1;
        for (ProtectedLocal& j : keep) protdrop(&j);
        refresh(c);
        return k < 0 ? a : node(c, NK_FOLDED, k, 0, x.pos);
    }
    // A leaf whose reading has no effect but an error: a constant or a name.
    bool isread(int n) {
        uint32_t kind, idx;
        return leaf(c, n, &kind, &idx);
    }
    bool constscalar(int n) {
        const Node& x = c.nodes[n];
        if (x.kind == NK_INT) return true;
        if (x.kind != NK_CONST) return false;
        W v = symnode(c, uint32_t(x.a))[SYM_VALUE];
        return isref(v) && pkind(P(v)) == PK_SIMPLE && prank(P(v)) == 0;
    }

    // A constant number alone (a scalar): its value in *v.
    bool constnumber(int n, double* v) {
        const Node& x = c.nodes[n];
        if (x.kind == NK_INT) return *v = c.consts[x.a - c.nsyms].left, true;
        if (!constscalar(n) || x.kind != NK_CONST) return false;
        W* p = P(symnode(c, uint32_t(x.a))[SYM_VALUE]);
        uint32_t t = ptype(p);
        if (t == ET_FLOAT) return *v = *static_cast<const double*>(pdata(p)), true;
        if (t < ET_BOOL || t > ET_INT32) return false;
        return *v = pock_scalarint(p, 0), true;
    }

    // Chains of monadic primitives, some with a constant left argument,
    // that are idioms: matched after folding, from the outer function in,
    // and applied as the idiom's function to what the innermost one takes.
    // A chain's inner part that is an idiom of its own has become one
    // already (⍴⍴ in 0=⍴⍴); the longer of two chains comes first.
    // A step's function: a code, or DERIVED + 100 × operator + operand for a
    // derived function of a primitive.  Its left argument: none, a constant
    // (0, 1, 0.5 or a blank), or any value, which the idiom then takes.
    enum : int32_t { DERIVED = 10000 };
    enum : int8_t { L_NONE = -1, L_ZERO, L_ONE, L_HALF, L_BLANK, L_VALUE };
    struct IdiomStep {
        int32_t fn;
        int8_t left;
    };
    struct IdiomChain {
        int32_t code;
        IdiomStep steps[3];
        int n;
    };
    static constexpr int32_t PLUSREDUCE = DERIVED + 6402, ANDSCAN = DERIVED + 6616, FIRSTEACH = DERIVED + 7151;
    static constexpr IdiomChain chains[] = {
        {256, {{32, L_NONE}, {32, L_NONE}}, 2},                   // ⍴⍴
        {315, {{31, L_NONE}, {32, L_NONE}}, 2},                   // ≢⍴
        {269, {{51, L_NONE}, {42, L_NONE}, {33, L_NONE}}, 3},     // ⊃⌽,
        {270, {{36, L_NONE}, {42, L_NONE}, {33, L_NONE}}, 3},     // ↑⌽,
        {267, {{51, L_NONE}, {42, L_NONE}}, 2},                   // ⊃⌽
        {268, {{36, L_NONE}, {42, L_NONE}}, 2},                   // ↑⌽
        {272, {{21, L_ZERO}, {256, L_NONE}}, 2},                  // 0=⍴⍴
        {271, {{21, L_ZERO}, {32, L_NONE}}, 2},                   // 0=⍴
        {273, {{21, L_ZERO}, {30, L_NONE}}, 2},                   // 0=≡
        {275, {{37, L_NONE}, {41, L_NONE}, {36, L_NONE}}, 3},     // ↓⍉↑
        {276, {{37, L_NONE}, {41, L_NONE}, {51, L_NONE}}, 3},     // ↓⍉⊃
        {293, {{21, L_ONE}, {30, L_NONE}, {33, L_NONE}}, 3},      // 1=≡,
        {292, {{21, L_ONE}, {30, L_NONE}}, 2},                    // 1=≡
        {294, {{44, L_ZERO}, {32, L_NONE}}, 2},                   // 0∊⍴
        {295, {{14, L_NONE}, {294, L_NONE}}, 2},                  // ~0∊⍴
        {307, {{8, L_NONE}, {12, L_NONE}}, 2},                    // *○
        {312, {{21, L_ZERO}, {51, L_NONE}, {32, L_NONE}}, 3},     // 0=⊃⍴
        {313, {{24, L_ZERO}, {51, L_NONE}, {32, L_NONE}}, 3},     // 0≠⊃⍴
        {314, {{7, L_NONE}, {2, L_HALF}}, 2},                     // ⌊0.5+
        {284, {{ANDSCAN, L_NONE}, {21, L_BLANK}}, 2},             // ∧\' '= (leading blanks)
        {279, {{PLUSREDUCE, L_NONE}, {284, L_NONE}}, 2},          // +/∧\' '= (leading blanks)
        {277, {{PLUSREDUCE, L_NONE}, {ANDSCAN, L_NONE}}, 2},      // +/∧\ (leading ones)
        {258, {{64, L_VALUE}, {35, L_NONE}, {32, L_NONE}}, 3},    // A/⍳⍴
        {257, {{64, L_VALUE}, {35, L_NONE}}, 2},                  // A/⍳
        {259, {{FIRSTEACH, L_VALUE}, {CODE_ENCLOSE, L_NONE}}, 2}, // A⊃¨⊂
    };

    // The function of application x is step s's.
    bool stepfn(const Node& x, int32_t s) {
        if (s < DERIVED) return x.fk == FK_CODE && x.f == s;
        if (x.fk != FK_CONST || x.f < c.nsyms) return false;
        return c.consts[x.f - c.nsyms] == Const{(s - DERIVED) / 100, (s - DERIVED) % 100, 0, 1, 0};
    }
    // The left argument n (-1 none) is what step left asks for.
    bool stepleft(int n, int left) {
        if (left == L_NONE || left == L_VALUE) return (n >= 0) == (left == L_VALUE);
        if (n < 0) return false;
        double v;
        if (left != L_BLANK) return constnumber(n, &v) && v == (left == L_HALF ? 0.5 : left);
        const Node& x = c.nodes[n];
        if (x.kind != NK_CONST || !constscalar(n)) return false;
        W* p = P(symnode(c, uint32_t(x.a))[SYM_VALUE]);
        const void* d = pdata(p);
        switch (ptype(p)) {
        case ET_WCHAR8: return *static_cast<const uint8_t*>(d) == ' ';
        case ET_WCHAR16: return *static_cast<const uint16_t*>(d) == ' ';
        case ET_WCHAR32: return *static_cast<const uint32_t*>(d) == ' ';
        default: return false;
        }
    }

    // The application a, or the idiom it spells applied as one function.
    int idiom(int a) {
        // A selection's functions take the target's selection reference.
        if (c.stop || c.selecting) return a;
        // (↓x)~¨' ', as ~∘' '¨↓x reads: the idiom's function applied to x.
        if (const Node& x = c.nodes[a]; x.kind == NK_APPLY && stepfn(x, DERIVED + 7114) && x.a >= 0 && stepleft(x.b, L_BLANK)) {
            const Node& y = c.nodes[x.a];
            if (y.kind == NK_APPLY && y.a < 0 && stepfn(y, 37)) return apply(-1, FK_CODE, 282, y.b, x.pos);
        }
        for (const IdiomChain& ch : chains) {
            int n = a, k = 0;
            for (; k < ch.n; k++) {
                const Node& x = c.nodes[n];
                if (x.kind != NK_APPLY || !stepfn(x, ch.steps[k].fn) || !stepleft(x.a, ch.steps[k].left)) break;
                n = x.b;
            }
            if (k == ch.n) return apply(ch.steps[0].left == L_VALUE ? c.nodes[a].a : -1, FK_CODE, ch.code, n, c.nodes[a].pos);
        }
        return a;
    }

    // Applications that need no call of their own: ⊣ and ⊢ give the argument
    // they return, ⊃ and ↑ of a constant scalar give it and of ⊂x give x; a
    // derived function of primitives (f⍨, A∘f, f∘B, f∘g) becomes f applied
    // directly.  An argument is dropped only when it is a constant, and
    // arguments swap only when the order of their reading cannot matter.
    int rewrite(int a) {
        const Node x = c.nodes[a];
        int l = x.a, r = x.b;
        if (x.fk == FK_CODE) {
            if ((x.f == 83 || x.f == 82) && l < 0) return r;
            if (x.f == 83 && isconst(l)) return r;
            if (x.f == 82 && isconst(r)) return l;
            if ((x.f == 51 || x.f == 36) && l < 0) {
                const Node& y = c.nodes[r];
                if (y.kind == NK_APPLY && y.fk == FK_CODE && y.f == CODE_ENCLOSE && y.a < 0) return y.b;
                if (constscalar(r)) return r;
            }
            return a;
        }
        if (x.fk != FK_CONST || x.f < c.nsyms) return a;
        const Const k = c.consts[x.f - c.nsyms];
        if (k.op == 74 && k.lk == 1) {
            if (l < 0 && isread(r)) return apply(r, FK_CODE, k.left, r, x.pos);
            if (l >= 0 && (isconst(l) || (isread(l) && isread(r)))) return apply(r, FK_CODE, k.left, l, x.pos);
            return a;
        }
        if (k.op != 56) return a;
        if (k.lk == 2 && l < 0) return apply(node(c, NK_CONST, k.left, 0, x.pos), FK_CODE, k.right, r, x.pos);
        if (k.rk == 2 && l < 0 && k.left != 14 && k.left != CODE_MEMBER && k.left != 53)
            return apply(r, FK_CODE, k.left, node(c, NK_CONST, k.right, 0, x.pos), x.pos);
        if (k.lk == 1 && k.rk == 1) return apply(l, FK_CODE, k.left, apply(-1, FK_CODE, k.right, r, x.pos), x.pos);
        return a;
    }
};

// ---- code generation ------------------------------------------------------------------------

uint32_t ld(uint32_t reg, bool copy, uint32_t kind, uint32_t idx) { return bc_word(BCO_LOAD, reg, copy, kind, idx); }
uint32_t st(uint32_t reg, bool copy, uint32_t kind, uint32_t idx) { return bc_word(BCO_STORE, reg, copy, kind, idx); }

// The operand word of local slot s: its name's value word when the
// locals are bound by name.
void localword(const Comp& c, int32_t s, uint32_t* kind, uint32_t* idx) {
    bool named = c.byname && s >= 0 && s < MAXSYMS && c.slotname[s] >= 0;
    *kind = named ? BCK_LST : BCK_SLOT;
    *idx = uint32_t(named ? c.slotname[s] : s);
}
uint32_t ldlocal(const Comp& c, uint32_t reg, bool copy, int32_t s) {
    uint32_t kind, idx;
    localword(c, s, &kind, &idx);
    return ld(reg, copy || kind == BCK_LST, kind, idx);
}
uint32_t stlocal(const Comp& c, uint32_t reg, bool copy, int32_t s) {
    uint32_t kind, idx;
    localword(c, s, &kind, &idx);
    return st(reg, copy, kind, idx);
}

// A leaf's operand word (kind and index), or false.
bool leaf(Comp& c, int n, uint32_t* kind, uint32_t* idx) {
    const Node& x = c.nodes[n];
    switch (x.kind) {
    case NK_CONST: case NK_SPREAD: *kind = BCK_LST, *idx = uint32_t(x.a); return true;
    case NK_ZILDE: *kind = BCK_NAMEDCONST, *idx = 2; return true;
    case NK_INT: case NK_FOLDED: *kind = BCK_RAWLST, *idx = uint32_t(x.a); return true;
    case NK_LOCAL: localword(c, x.a, kind, idx); return true;
    case NK_GLOBAL: *kind = BCK_SYMVAL, *idx = uint32_t(x.a); return true;
    case NK_NS: *kind = x.a ? BCK_PARENT : BCK_ROOT, *idx = 0; return true;
    default: return false;
    }
}

void gen(Comp& c, int n, bool want);

// A function with an axis that is no leaf, computed when it is applied.
bool computedaxis(Comp& c, FnKind fk, int32_t f) {
    uint32_t kind, idx;
    if (fk != FK_DERIVED) return false;
    const Derv& d = c.dervs[f];
    return d.op == CODE_AXIS && d.from == OF_PRIM && d.right.kind == OK_VALUE && !leaf(c, d.right.v, &kind, &idx);
}

// Item k of the value in slot t into slots[k], for each k in turn (a vector
// of count items, or one item for all); pos places an error of the items.
void genitems(Comp& c, int t, const int32_t* slots, int count, W pos) {
    for (int k = 0; k < count; k++) {
        emit(c, ld(BCR_RARG, true, BCK_SLOT, uint32_t(t)));
        emit(c, bc_number(BCO_VELT, uint32_t(k) | uint32_t(count) << 12));
        emit(c, stlocal(c, BCR_RSLT, false, slots[k]));
    }
    emit(c, bc_number(BCO_TOKOFF, uint32_t(pos)));
    emit(c, ld(BCR_NONE, false, BCK_REG, BCR_RARG));
}

// Whether leaf n may read an empty slot: a dfn's ⍺, which a call need not
// give, or a local not surely assigned there.  Its load is followed by the
// token it reads, where its VALUE ERROR is placed (naming a local's name);
// it is never an argument word, which has no place of its own.
bool checkedleaf(const Comp& c, int n) {
    const Node& x = c.nodes[n];
    return x.kind == NK_LOCAL && (x.unsure || (c.dfn && x.a == c.alphaslot));
}

// The tokens of checked local read n after the instruction that reads it:
// where its error is placed, then its own (the name reported).
void readplace(Comp& c, const Node& x, W at) {
    if (at && at != x.pos) emit(c, bc_number(BCO_TOKOFF, uint32_t(at)));
    emit(c, bc_number(BCO_TOKOFF, uint32_t(x.pos)));
}

// Leaf n, whose operand word is kind and idx, into register r.
void loadleaf(Comp& c, int n, uint32_t r, uint32_t kind, uint32_t idx) {
    emit(c, ld(r, true, kind, idx));
    if (checkedleaf(c, n)) readplace(c, c.nodes[n], c.nodes[n].b);
}

// The value of node n into register r.
void genreg(Comp& c, int n, uint32_t r) {
    uint32_t kind, idx;
    if (leaf(c, n, &kind, &idx)) {
        loadleaf(c, n, r, kind, idx);
        return;
    }
    gen(c, n, true);
    if (r != BCR_RSLT) emit(c, ld(r, false, BCK_REG, BCR_RSLT));
}

// The arguments of an application into the argument registers: the right
// one first, waiting in a slot while the left one is computed.
void genargs(Comp& c, int left, int right) {
    if (left < 0) return genreg(c, right, BCR_RARG);
    uint32_t kind, idx, lkind, lidx;
    // A name on the right is read before the left runs, which may assign it.
    bool lleaf = leaf(c, left, &lkind, &lidx);
    bool rleaf = leaf(c, right, &kind, &idx) && (lleaf || (c.nodes[right].kind != NK_LOCAL && kind != BCK_SYMVAL));
    int t = -1;
    if (!rleaf) {
        gen(c, right, true);
        t = tempslot(c);
        emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(t)));
    }
    // A leaf that may be empty on the left of one that may be missing too
    // (checked, or a global) is read after it, as the tokens read them: the
    // error is the right one's.
    if (rleaf && lleaf && checkedleaf(c, left) && (checkedleaf(c, right) || kind == BCK_SYMVAL)) {
        loadleaf(c, right, BCR_RARG, kind, idx);
        loadleaf(c, left, BCR_LARG, lkind, lidx);
        return;
    }
    genreg(c, left, BCR_LARG);
    if (rleaf) {
        loadleaf(c, right, BCR_RARG, kind, idx);
    } else {
        emit(c, ld(BCR_RARG, false, BCK_SLOT, uint32_t(t)));
        freetemp(c);
    }
}

// Nested dfn u into the function register: its entry word, patched when
// the entry is made (the unit's number until then), and its tokens' entry.
void genoptos(Comp& c, int u) {
    emit(c, bc_number(BCO_OPTOS, uint32_t(u), bc_optosflags(c.unitkind[u])));
    emit(c, bc_number(BCO_TOKOFF, uint32_t(c.units[u])));
}

void genderived(Comp& c, const Derv& d);
// The function of an operand that is made first (a derived function or a
// nested dfn) into the function register.
void genmade(Comp& c, const Operand& o) {
    if (o.kind == OK_NESTED) genoptos(c, o.v);
    else genderived(c, c.dervs[o.v]);
}

// A derived function made at run time into the function register: the
// record, then its operands.
void genderived(Comp& c, const Derv& d) {
    // An operand made first waits in a slot.
    int temps[2] = {-1, -1};
    for (int k = 0; k < 2; k++) {
        const Operand& o = k ? d.right : d.left;
        if (o.kind != OK_DERIVED && o.kind != OK_NESTED) continue;
        genmade(c, o);
        temps[k] = tempslot(c);
        emit(c, st(BCR_PFUN, false, BCK_SLOT, uint32_t(temps[k])));
    }
    switch (d.from) {
    case OF_PRIM: emit(c, bc_number(BCO_DERV, uint32_t(d.op))); break;
    case OF_GLOBAL: emit(c, ld(BCR_PFUN, true, d.dyadic ? BCK_SYMOP2 : BCK_SYMOP1, uint32_t(d.op))); break;
    case OF_NESTED: genoptos(c, d.op); break;
    case OF_SELF: emit(c, ld(BCR_PFUN, true, BCK_OPERAND, 0)); break;
    }
    if (d.from != OF_PRIM) emit(c, bc_number(BCO_DERV, 0));
    auto operand = [&](const Operand& o, uint32_t r) {
        uint32_t kind = BCK_CODE, idx = uint32_t(o.v);
        switch (o.kind) {
        case OK_NONE: return;
        case OK_CODE: break;
        case OK_GLOBAL: kind = BCK_SYMFN; break;
        case OK_SELF: kind = BCK_OPERAND, idx = 0; break;
        case OK_OPERAND: kind = BCK_OPERAND; break;
        case OK_SLOT: localword(c, o.v, &kind, &idx); break;
        case OK_CONST: kind = BCK_RAWLST; break;
        case OK_TEMP: emit(c, ld(r, false, BCK_SLOT, idx)); return;
        case OK_VALUE: leaf(c, o.v, &kind, &idx); return loadleaf(c, o.v, r, kind, idx);
        case OK_DERIVED: case OK_NESTED: emit(c, ld(r, false, BCK_SLOT, uint32_t(temps[r == BCR_RPFUN]))); return;
        }
        emit(c, ld(r, true, kind, idx));
    };
    operand(d.left, BCR_LPFUN);
    operand(d.right, BCR_RPFUN);
    for (int t : temps)
        if (t >= 0) freetemp(c);
}

// A dfn's local whose value nothing reads: it is computed (its errors are
// the tokens') and not stored.
bool deadslot(const Comp& c, int32_t slot) {
    if (!c.dfn || c.op || slot == c.alphaslot || slot == c.omegaslot) return false;
    for (W k = 0; k < c.nsyms && k < MAXSYMS; k++)
        if (c.slotof[k] == slot) return !c.readname[k];
    return false;
}

// The value of index node x into the result register: the indices first,
// the last axis's first, as the tokens run (those that are not leaves wait
// in slots), then the value indexed.  With a wrap slot the indexing makes
// the selection of an assignment to that local instead, and with
// NONLOCALTARGET the selection of one to the non-local variable indexed.
constexpr int NONLOCALTARGET = -2;
void genindex(Comp& c, const Node& x, int wrap) {
    uint32_t kind, idx;
    int32_t value = x.a, first = x.b, count = x.f;
    W pos = x.pos;
    int temps[MAXAXES];
    int nt = 0;
    for (int k = count - 1; k >= 0; k--) {
        int item = c.items[first + k];
        temps[k] = -1;
        if (item < 0 || (leaf(c, item, &kind, &idx) && !checkedleaf(c, item))) continue;
        gen(c, item, true);
        temps[k] = tempslot(c);
        nt++;
        emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(temps[k])));
    }
    if (wrap >= 0) {
        emit(c, bc_word(BCO_WRAP, BCR_LARG | BC_WRAPCELL, false, BCK_SLOT, uint32_t(wrap)));
        c.wrapcell = true;
        // A target that may be unassigned fails at the indexing.
        if (c.nodes[value].unsure) readplace(c, c.nodes[value], pos);
    } else if (wrap == NONLOCALTARGET) emit(c, ld(BCR_LARG, true, BCK_RAWSYM, uint32_t(c.nodes[value].a)));
    else genreg(c, value, BCR_LARG);
    int item0 = c.items[first];
    if (item0 < 0) emit(c, ld(BCR_NONE, false, BCK_REG, BCR_RARG));
    else if (temps[0] >= 0) emit(c, ld(BCR_RARG, false, BCK_SLOT, uint32_t(temps[0])));
    else genreg(c, item0, BCR_RARG);
    emit(c, bc_number(BCO_BRACKETINDEX, 0, wrap != -1));
    for (int k = count - 1; k >= 1; k--) {
        int item = c.items[first + k];
        if (item < 0) emit(c, BCO_ARGUMENT);
        else if (temps[k] >= 0) emit(c, bc_word(BCO_ARGUMENT, 0, false, BCK_SLOT, uint32_t(temps[k])));
        else if (leaf(c, item, &kind, &idx)) emit(c, bc_word(BCO_ARGUMENT, 0, true, kind, idx));
    }
    emit(c, bc_number(BCO_TOKOFF, uint32_t(pos)));
    while (nt-- > 0) freetemp(c);
}

// The function of an application into the function register: its code
// (nothing emitted) for a primitive, else 0.
uint32_t genfn(Comp& c, FnKind fk, int32_t f) {
    switch (fk) {
    case FK_CODE: return uint32_t(f);
    case FK_SELF: emit(c, ld(BCR_PFUN, true, BCK_OPERAND, 0)); break;
    case FK_CONST: emit(c, ld(BCR_PFUN, true, BCK_RAWLST, uint32_t(f))); break;
    case FK_DERIVED: genderived(c, c.dervs[f]); break;
    case FK_NESTED: genoptos(c, f); break;
    case FK_SLOT: emit(c, ldlocal(c, BCR_PFUN, true, f)); break;
    case FK_OPERAND: emit(c, ld(BCR_PFUN, true, BCK_OPERAND, uint32_t(f))); break;
    default: emit(c, ld(BCR_PFUN, true, BCK_SYMFN, uint32_t(f))); break;
    }
    return 0;
}

// The arrow of assignment node x (or the modified arrow, its modifier
// made first) applied to the selection in the result register and the
// value waiting in slot t.
void genarrow(Comp& c, const Node& x, int t, bool want) {
    uint32_t code = CODE_ASSIGN;
    int m = -1;
    if (x.fk != FK_CODE || x.f != CODE_ASSIGN) {
        code = 0;
        uint32_t fn = genfn(c, x.fk, x.f);
        if (!fn) {
            m = tempslot(c);
            emit(c, st(BCR_PFUN, false, BCK_SLOT, uint32_t(m)));
        }
        emit(c, bc_number(BCO_DERV, CODE_ASSIGN));
        emit(c, fn ? ld(BCR_LPFUN, true, BCK_CODE, fn) : ld(BCR_LPFUN, false, BCK_SLOT, uint32_t(m)));
    }
    emit(c, ld(BCR_LARG, false, BCK_REG, BCR_RSLT));
    emit(c, ld(BCR_RARG, false, BCK_SLOT, uint32_t(t)));
    emit(c, bc_number(BCO_EVAL, code, want ? 1 : 0));
    emit(c, bc_number(BCO_TOKOFF, uint32_t(x.pos)));
    if (m >= 0) freetemp(c);
}

// The value of node n into the result register (want: something uses it).
void gen(Comp& c, int n, bool want) {
    const Node& x = c.nodes[n];
    uint32_t kind, idx;
    if (leaf(c, n, &kind, &idx)) {
        // Read for its error alone when nothing takes it.
        if (want || checkedleaf(c, n)) loadleaf(c, n, BCR_RSLT, kind, idx);
        if (!want && checkedleaf(c, n)) emit(c, ld(BCR_NONE, false, BCK_REG, BCR_RSLT));
        return;
    }
    // A value nothing uses is not made when making it does nothing else:
    // a strand or an enclosure only makes what its items make.
    if (!want && x.kind == NK_STRAND) {
        for (int k = 0; k < x.b; k++) gen(c, c.items[x.a + k], false);
        return;
    }
    if (!want && x.kind == NK_APPLY && x.fk == FK_CODE && x.a < 0 && x.f == CODE_ENCLOSE) return gen(c, x.b, false);
    if (!want && (x.kind == NK_QUADVAR || x.kind == NK_QUADCONS)) return;
    switch (x.kind) {
    case NK_QUADVAR: emit(c, bc_number(BCO_QUADVAR, uint32_t(x.a))); return;
    case NK_QUADCONS: {
        emit(c, bc_number(BCO_QUADCONS, uint32_t(x.a)));
        return;
    }
    case NK_NILADIC:
        emit(c, ld(BCR_PFUN, true, BCK_SYMNILADIC, uint32_t(x.a)));
        emit(c, bc_number(BCO_EVAL, 0, 2 | (want ? 1 : 0)));
        emit(c, bc_number(BCO_TOKOFF, uint32_t(x.pos)));
        return;
    case NK_FNASSIGN:
        genoptos(c, x.b);
        emit(c, stlocal(c, BCR_PFUN, false, x.a));
        return;
    case NK_ASSIGN: {
        int32_t slot = x.a, value = x.b;
        gen(c, value, true);
        if (!deadslot(c, slot)) emit(c, stlocal(c, BCR_RSLT, want, slot));
        else if (!want) emit(c, ld(BCR_NONE, false, BCK_REG, BCR_RSLT));
        return;
    }
    case NK_MASSIGN: {
        // The value waits in a slot while its items go to the names.
        int32_t first = x.a, value = x.b, count = x.f;
        W pos = x.pos;
        gen(c, value, true);
        int t = tempslot(c);
        emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(t)));
        genitems(c, t, &c.items[first], count, pos);
        if (want) emit(c, ld(BCR_RSLT, false, BCK_SLOT, uint32_t(t)));
        else emit(c, ld(BCR_NONE, false, BCK_SLOT, uint32_t(t)));
        freetemp(c);
        return;
    }
    case NK_INDEX: return genindex(c, x, -1);
    case NK_IASSIGN: {
        // The value first, waiting in a slot; then the indices, the target's
        // selection made from its slot (which holds the target's variable
        // meanwhile), and the arrow or the modified arrow applied.
        // A non-local's own node is the target, which the arrow binds.
        const Node& target = c.nodes[x.a];
        bool nonlocal = c.nodes[target.a].kind == NK_GLOBAL;
        int32_t slot = c.nodes[target.a].a;
        gen(c, x.b, true);
        int t = tempslot(c);
        emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(t)));
        genindex(c, target, nonlocal ? NONLOCALTARGET : slot);
        genarrow(c, x, t, want);
        freetemp(c);
        if (!nonlocal) emit(c, bc_word(BCO_UNWRAP, 0, false, BCK_SLOT, uint32_t(slot)));
        if (!want) emit(c, ld(BCR_NONE, false, BCK_REG, BCR_RSLT));
        return;
    }
    case NK_SELTARGET:
        // The local's value stays; its variable waits in the selection's
        // slot.  A non-local's selection names its own node.
        if (x.b) {
            emit(c, bc_word(BCO_WRAP, BCR_RSLT, true, BCK_RAWSYM, uint32_t(x.a)));
        } else {
            emit(c, ld(BCR_RSLT, true, BCK_SLOT, uint32_t(x.a)));
            emit(c, bc_word(BCO_WRAP, BCR_RSLT | BC_WRAPCELL, true, BCK_SLOT, uint32_t(c.selslot)));
            c.wrapcell = true;
        }
        readplace(c, x, x.unsure ? x.f : 0);
        return;
    case NK_SELASSIGN: {
        // The value first, waiting in a slot; the selection of the target's
        // reference; the arrow; then the variable's new value is the local's.
        int32_t slot = x.slot;
        gen(c, x.b, true);
        int t = tempslot(c);
        emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(t)));
        if (slot < 0) {
            // A non-local: the arrow binds its name.
            gen(c, x.a, true);
            genarrow(c, x, t, want);
            if (!want) emit(c, ld(BCR_NONE, false, BCK_REG, BCR_RSLT));
            freetemp(c);
            return;
        }
        int h = tempslot(c);
        int outer = c.selslot;
        c.selslot = h;
        gen(c, x.a, true);
        c.selslot = outer;
        genarrow(c, x, t, want);
        emit(c, bc_word(BCO_UNWRAP, 0, false, BCK_SLOT, uint32_t(h)));
        emit(c, ld(BCR_NONE, false, BCK_SLOT, uint32_t(slot)));
        emit(c, ld(BCR_RARG, false, BCK_SLOT, uint32_t(h)));
        emit(c, st(BCR_RARG, false, BCK_SLOT, uint32_t(slot)));
        if (!want) emit(c, ld(BCR_NONE, false, BCK_REG, BCR_RSLT));
        freetemp(c);
        freetemp(c);
        return;
    }
    case NK_SYSASSIGN: {
        int32_t var = x.a, value = x.b;
        genreg(c, value, BCR_RARG);
        if (want) emit(c, ld(BCR_RSLT, true, BCK_REG, BCR_RARG));
        emit(c, bc_number(BCO_SETQUADVAR, uint32_t(var)));
        return;
    }
    case NK_STRAND: {
        int32_t first = x.a, count = x.b;
        // Items that are not leaves wait in slots; so does a leaf that may
        // be empty, whose load places its VALUE ERROR at its own token,
        // and a name that an item left of it, made after it, may assign.
        int made = count;
        for (int k = count - 1; k >= 0; k--)
            if (!leaf(c, c.items[first + k], &kind, &idx)) made = k;
        auto strandleaf = [&](int k) {
            int item = c.items[first + k];
            NodeKind nk = c.nodes[item].kind;
            return leaf(c, item, &kind, &idx) && !checkedleaf(c, item) &&
                   (k < made || (nk != NK_LOCAL && nk != NK_GLOBAL));
        };
        // They are made right to left, as the tokens make them.
        int temps[64], nt = 0;
        for (int k = count - 1; k >= 0; k--) {
            int item = c.items[first + k];
            if (strandleaf(k)) continue;
            if (leaf(c, item, &kind, &idx)) loadleaf(c, item, BCR_RSLT, kind, idx);
            else gen(c, item, true);
            temps[k] = tempslot(c);
            nt++;
            emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(temps[k])));
        }
        emit(c, bc_number(BCO_STRAND, 0));
        for (int k = 0; k < count; k++) {
            int item = c.items[first + k];
            bool spread = c.nodes[item].kind == NK_SPREAD;
            uint32_t flags = spread ? 0 : 1;
            if (strandleaf(k)) emit(c, bc_word(BCO_ARGUMENT, flags, true, kind, idx));
            else emit(c, bc_word(BCO_ARGUMENT, flags, false, BCK_SLOT, uint32_t(temps[k])));
        }
        while (nt-- > 0) freetemp(c);
        return;
    }
    case NK_APPLY: {
        int32_t f = x.f;
        FnKind fk = x.fk;
        W pos = x.pos;
        if (computedaxis(c, fk, f)) {
            // The axis after the right argument, before the left one, as
            // the tokens compute them; both wait in slots.
            int right = x.b, left = x.a;
            Derv& d = c.dervs[f];
            Operand axis = d.right;
            gen(c, right, true);
            int t = tempslot(c);
            emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(t)));
            gen(c, axis.v, true);
            int a = tempslot(c);
            emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(a)));
            if (left >= 0) genreg(c, left, BCR_LARG);
            emit(c, ld(BCR_RARG, false, BCK_SLOT, uint32_t(t)));
            d.right = Operand{OK_TEMP, a};
            genfn(c, fk, f);
            d.right = axis;
            freetemp(c);
            freetemp(c);
            emit(c, bc_number(BCO_EVAL, 0, want ? 1 : 0));
            emit(c, bc_number(BCO_TOKOFF, uint32_t(pos)));
            return;
        }
        genargs(c, x.a, x.b);
        uint32_t code = genfn(c, fk, f);
        // A local that may not hold its dfn yet fails naming it.
        if (fk == FK_SLOT) emit(c, bc_number(BCO_TOKOFF, uint32_t(pos)));
        emit(c, bc_number(BCO_EVAL, code, want ? 1 : 0));
        emit(c, bc_number(BCO_TOKOFF, uint32_t(pos)));
        return;
    }
    default: return;
    }
}

// A call of the dfn itself whose value is returned (in the last statement or
// a guard's): the arguments go to the argument registers and the entry
// starts again.
bool tailcall(Comp& c, int n, W entry) {
    const Node& x = c.nodes[n];
    if (x.kind != NK_APPLY || x.fk != FK_SELF) return false;
    genargs(c, x.a, x.b);
    emit(c, bc_number(BCO_TAILRECURSE, uint32_t(entry + 3)));
    return true;
}

// ⍴⍴x and ≢⍴x of an x whose reading can neither fail nor do anything else
// (a constant, or a local whose value the code knows the rank of) are that
// rank, as the idioms give it (1-byte integers): constants of the code.
void rankfold(Comp& c) {
    for (int k = 0; k < c.nnodes && !c.stop; k++) {
        const Node& x = c.nodes[k];
        if (x.kind != NK_APPLY || x.fk != FK_CODE || x.a >= 0 ||
            (x.f != CODE_IDIOMFIRST && x.f != CODE_IDIOMFIRST + 59))
            continue;
        const Node& y = c.nodes[x.b];
        bool known = y.kind == NK_CONST || y.kind == NK_ZILDE || y.kind == NK_INT || y.kind == NK_FOLDED ||
                     (y.kind == NK_LOCAL && y.rank >= 0);
        int r = rankof(c, x.b);
        if (!known || r < 0) continue;
        ProtectedLocal v;
        W* z = getarray(ET_INT8, x.f == CODE_IDIOMFIRST ? 1 : 0, 1);
        *static_cast<int8_t*>(pdata(z)) = int8_t(r);
        protpush(&v, A(z));
        int32_t at = keepfolded(c, &v, x.pos);
        protdrop(&v);
        refresh(c);
        if (at >= 0) c.nodes[k] = Node{NK_FOLDED, FK_CODE, at, 0, 0, x.pos, 0, -1, false};
    }
}

// One statement's expression, from byte lo to byte hi: its tree, or -1.
// With branch, a → that begins it sets *branch, the tree being its argument.
int statement(Comp& c, int helper, W lo, W hi, bool* branch = nullptr) {
    c.nnodes = c.nitems = c.ndervs = 0;
    if (!readtokens(c, lo, hi, helper) || c.ntoks == 0) return -1;
    Parse p{c, helper, 0};
    int known = c.nreasons;
    int e = p.expr(branch ? TK_BRANCH : -1);
    if (e >= 0 && !c.stop) rankfold(c);
    if (branch && !c.stop && p.i == c.ntoks - 1 && c.toks[p.i].t.code == TK_BRANCH) {
        *branch = true;
        return e;
    }
    // What is left after a reason already given is no further reason.
    if (!c.stop && p.i < c.ntoks && c.nreasons == known) {
        const Token& t = c.toks[p.i].t;
        if (t.code == TK_LPAR) reason(c, ERR_SYNTAX, t.start, true, u"Mismatched brackets or parentheses");
        else if (t.code == TK_BRANCH) reason(c, ERR_SYNTAX, t.start, true, u"Invalid use of branch");
        else reason(c, ERR_SYNTAX, t.start, true, u"Invalid token");
    }
    return c.stop ? -1 : e;
}

// The statement just read (its tokens in c.toks) starts with a check of the
// names it reads as values that may hold an isolate's proxy: non-local ones,
// and locals the code keeps in their names (a function it calls may assign
// them).  at: a token of the statement, where its call goes on from the
// tokens when one does.
void gencheck(Comp& c, W at) {
    int32_t seen[MAXTOKS];
    int n = 0;
    for (int k = 0; k < c.ntoks; k++) {
        const Token& t = c.toks[k].t;
        if (t.code < TK_NAME || W(t.a) >= c.nsyms || t.a >= MAXSYMS) continue;
        uint8_t cl = c.cls[t.a];
        bool named = (cl & CL_NONLOCAL) || ((cl & CL_LOCAL) && c.byname);
        if ((cl & 0xF) != CL_VALUE || !named || (cl & CL_CAPTURED)) continue;
        bool again = false;
        for (int j = 0; j < n && !again; j++) again = seen[j] == int32_t(t.a);
        if (again) continue;
        seen[n++] = int32_t(t.a);
        emit(c, bc_word(BCO_NAMECHECK, 0, false, BCK_SYMVAL, t.a));
    }
    if (n) emit(c, bc_number(BCO_TOKOFF, uint32_t(at)));
}

// ---- dfns -----------------------------------------------------------------------------------

int idat(Comp& c, W p) { return c.b[p]; }
W linkat(Comp& c, W p) { return W(c.b[p - 2]) << 8 | c.b[p - 1]; }
// The code byte of the last token of the statement that the marker at p ends.
W lastbefore(Comp& c, W p) { return p - (idat(c, p) == SID_DFNLINEEND ? 6 : 4); }

// In a dfn every name assigned is local: a first pass over its statements
// marks them (their slots are given when the assignment is met).
void dfnlocals(Comp& c, int helper, W open, W close) {
    // The token before byte p (blanks skipped): its start, or -1.
    auto before = [&](W p, Token* t) {
        W s = p;
        do s = p > open ? tokread(c.b, open, p, t) : -1, p = s - 1;
        while (s >= 0 && t->code == TK_BLANKS);
        return s;
    };
    auto mark = [&](const Token& n) {
        if (n.code >= TK_NAME && n.a < MAXSYMS) c.cls[n.a] = CL_LOCAL | CL_VALUE;
    };
    int right = -1;   // the code of the token right of t, blanks skipped
    int nested = 0;   // the braces of nested dfns around t: their names are theirs
    // From the last token before the closing brace's marker (the marker's
    // own bytes read as tokens could stop the pass early).
    for (W p = lastbefore(c, close); p > open;) {
        Token t, n;
        W s = tokread(c.b, open, p, &t);
        if (s < 0) return;
        p = s - 1;
        if (t.code == TK_STRUCT && t.a >= SID_DFNEND && t.a <= SID_DFNENDOP2) nested++;
        if (t.code == TK_STRUCT && t.a == SID_DFNSTART) nested--;
        if (t.code == TK_BLANKS || nested > 0 || (t.code == TK_STRUCT && t.a == SID_DFNSTART)) continue;
        if (t.code >= TK_NAME && t.a < MAXSYMS && right != TK_ASSIGN) c.readname[t.a] = true;
        right = t.code;
        if (t.code != TK_ASSIGN) continue;
        W q = before(s - 1, &n);
        if (q < 0) continue;
        mark(n);
        // a b c←: the names left of a name are targets too, up to one that
        // is a function when the code runs; the compile refuses what it
        // cannot tell.
        if (n.code >= TK_NAME)
            while ((q = before(q - 1, &n)) >= 0 && n.code >= TK_NAME && n.a < MAXSYMS) {
                uint8_t cl = outsideclass(c, n.a, helper);
                if (cl != CL_UNKNOWN && cl >= CL_FN) break;
                mark(n);
            }
        // (a b c)←: every name of the list; a selection such as (2↑a)← is
        // none, its name not made local.
        if (n.code == TK_RPAR) {
            W from = q;
            while ((q = before(q - 1, &n)) >= 0 && n.code >= TK_NAME) {
            }
            if (q >= 0 && n.code == TK_LPAR)
                while ((from = before(from - 1, &n)) >= 0 && n.code >= TK_NAME) mark(n);
        }
    }
}

// The first byte after the marker at p (its code byte follows its id).
W after(W p) { return p + 2; }

// The dfn whose first statement ends at marker entry, into the code's entry
// at word unit.
void compiledfn(Comp& c, int helper, W entry, W unit) {
    // The opening brace: the first statement begins after it.  Its marker
    // chain runs from the brace through the statements' ends to the closing brace.
    W m = entry;
    W open = -1;
    // Find the opening brace: the structure token before the first statement.
    for (W p = lastbefore(c, m); p > 0; p--) {
        if (c.b[p] == TK_STRUCT && c.b[p - 1] == SID_DFNSTART && linkat(c, p - 1) == m) {
            open = p - 1;
            break;
        }
    }
    if (open < 0) {
        reason(c, ERR_SYNTAX, entry, true, u"Mismatched braces");
        return;
    }
    // The closing brace: follow the chain.
    W close = m;
    for (int guard = 0; idat(c, close) < SID_DFNEND || idat(c, close) > SID_DFNENDOP2; guard++) {
        if (guard > 4096) return reason(c, ERR_SYNTAX, entry, true, u"Mismatched braces");
        close = linkat(c, close);
    }
    if (idat(c, close) != SID_DFNEND && !c.op) return reason(c, ERR_NONCE, close, true, u"Unknown operands to defined operator");
    dfnlocals(c, helper, open, close);
    c.alphaslot = newslot(c);
    c.omegaslot = newslot(c);
    c.sure.reset();
    assigned(c, c.omegaslot);
    // A default left argument (⍺←) needs to know whether the call gave one.
    bool defalpha = false;
    for (W p = m; !defalpha && p != close; p = linkat(c, p)) defalpha = idat(c, p) == SID_DEFALPHA;
    int givenslot = defalpha ? newslot(c) : -1;
    // The arguments wait in their slots.
    if (defalpha) {
        emit(c, st(BCR_RARG, false, BCK_SLOT, uint32_t(c.omegaslot)));
        emit(c, bc_number(BCO_DEFINED, 0));
        emit(c, st(BCR_RARG, false, BCK_SLOT, uint32_t(givenslot)));
        emit(c, st(BCR_LARG, false, BCK_SLOT, uint32_t(c.alphaslot)));
    } else {
        emit(c, st(BCR_LARG, false, BCK_SLOT, uint32_t(c.alphaslot)));
        emit(c, st(BCR_RARG, false, BCK_SLOT, uint32_t(c.omegaslot)));
    }
    W start = open;
    W guardjump = -1;
    for (W end = m; !c.stop;) {
        int id = idat(c, end);
        int from = idat(c, start);
        W lo = after(start), hi = lastbefore(c, end);
        if (id == SID_ERRGUARD || from == SID_ERRGUARD) return reason(c, ERR_NONCE, end, true, u"Dfn error guard");
        if (id == SID_DEFALPHA) {
            // Nothing may stand before ⍺← in its statement.
            if (hi >= lo && (!readtokens(c, lo, hi) || c.ntoks)) return reason(c, ERR_SYNTAX, end, true, u"Invalid alpha assignment");
            start = end;
            end = linkat(c, end);
            continue;
        }
        if (from == SID_DEFALPHA) {
            // ⍺ takes the value when the call gave none: what the
            // statement assigns is not known after it.
            Known before[MAXKNOWN];
            std::memcpy(before, c.known, sizeof before);
            std::bitset<MAXSYMS> surebefore = c.sure;
            int e = hi >= lo ? statement(c, helper, lo, hi) : -1;
            for (int k = 0; k < MAXKNOWN; k++)
                if (before[k].kind != c.known[k].kind || before[k].a != c.known[k].a) forget(c, k);
            c.sure = surebefore;
            if (c.stop) return;
            if (e < 0) return reason(c, ERR_SYNTAX, start, true, u"Assignment requires a right argument");
            emit(c, ld(BCR_RARG, true, BCK_SLOT, uint32_t(givenslot)));
            W given = emit(c, bc_number(BCO_JUMPTRUE, 0));
            gencheck(c, hi);
            gen(c, e, true);
            emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(c.alphaslot)));
            // Now it is given: a later ⍺← does nothing.
            emit(c, ld(BCR_LARG, true, BCK_SLOT, uint32_t(c.alphaslot)));
            emit(c, bc_number(BCO_DEFINED, 0));
            emit(c, st(BCR_RARG, false, BCK_SLOT, uint32_t(givenslot)));
            emit(c, ld(BCR_NONE, false, BCK_REG, BCR_LARG));
            patch(c, given, c.ncode);
            if (id >= SID_DFNEND && id <= SID_DFNENDOP2) {
                emit(c, bc_number(BCO_RET, 0, 1));
                break;
            }
            start = end;
            end = linkat(c, end);
            continue;
        }
        bool guardexpr = from == SID_GUARD;
        bool last = id >= SID_DFNEND && id <= SID_DFNENDOP2;
        // A guarded statement runs only when its guard holds, and returns.
        Known before[MAXKNOWN];
        std::memcpy(before, c.known, sizeof before);
        std::bitset<MAXSYMS> surebefore = c.sure;
        c.returning = guardexpr || last;
        int e = hi >= lo ? statement(c, helper, lo, hi) : -1;
        if (guardexpr) std::memcpy(c.known, before, sizeof before), c.sure = surebefore;
        if (c.stop) return;
        if (e >= 0) gencheck(c, hi);
        if (id == SID_GUARD) {
            if (guardexpr) return reason(c, ERR_SYNTAX, end, true, u"Invalid guard");
            if (e < 0) return reason(c, ERR_SYNTAX, end, true, u"Expected array-valued expression");
            genreg(c, e, BCR_RARG);
            guardjump = emit(c, bc_number(BCO_JUMPFALSE, 0));
        } else if (e >= 0) {
            NodeKind k = c.nodes[e].kind;
            bool assign = k == NK_ASSIGN || k == NK_SYSASSIGN || k == NK_MASSIGN || k == NK_IASSIGN || k == NK_SELASSIGN ||
                          k == NK_FNASSIGN;
            bool novalue = (k == NK_ASSIGN && c.nodes[e].f == 1) ||
                           ((k == NK_IASSIGN || k == NK_SELASSIGN) && (c.nodes[e].fk != FK_CODE || c.nodes[e].f != CODE_ASSIGN));
            // A call of a function that is no primitive, not in parentheses
            // (which ask for its value), may give none.
            bool maybenone = (k == NK_NILADIC || (k == NK_APPLY && c.nodes[e].fk != FK_CODE)) &&
                             !(c.toks[0].t.code == TK_RPAR && groupend(c, 0) == c.ntoks - 1);
            if (assign && !guardexpr && !last) {
                gen(c, e, false);
            } else if (novalue) {
                gen(c, e, false);
                emit(c, bc_number(BCO_RET, 0));
            } else if (!assign && (guardexpr || last) && tailcall(c, e, unit)) {
            } else if (maybenone && !guardexpr && !last) {
                // A call whose value is returned if it gives one: one that
                // gives none (or a shy one, not asked for) goes on to the
                // next statement.
                gen(c, e, false);
                emit(c, bc_number(BCO_DEFINED, 0, BC_DEFRESULT));
                W none = emit(c, bc_number(BCO_JUMPFALSE, 0));
                emit(c, bc_number(BCO_RET, 0));
                patch(c, none, c.ncode);
            } else if (maybenone) {
                // The value, or none, goes back as the caller asks for it.
                gen(c, e, false);
                c.code[c.ncode - 2] |= BC_EVALCALLER << 5;
                emit(c, bc_number(BCO_RET, 0));
            } else {
                gen(c, e, true);
                emit(c, bc_number(BCO_RET, 0, assign ? 1 : 0));
            }
        } else if (guardexpr || last) {
            emit(c, bc_number(BCO_RET, 0));
        }
        if (guardexpr) {
            patch(c, guardjump, c.ncode);
            guardjump = -1;
        }
        if (last) break;
        start = end;
        end = linkat(c, end);
    }
    // A dfn whose last guard fails returns nothing.
    emit(c, bc_number(BCO_RET, 0));
}

// ---- traditional functions ------------------------------------------------------------------

// The slots of the header's names, from the localisation template; the
// system variables it localises go into the prologue's mask.
void tradheader(Comp& c, int helper) {
    uint32_t flags = fnhdrflags(c.fn);
    // An operator is compiled for function operands when the report form
    // asks for it.
    c.op = (flags & (HF_LOPERAND | HF_ROPERAND)) && (helper || c.opsknown);
    if ((flags & (HF_RIGHTLIST | HF_RESULTLIST)) || ((flags & (HF_LOPERAND | HF_ROPERAND)) && !c.op))
        return reason(c, ERR_NONCE, 0, true, u"Unknown operands to defined operator");
    W* t = isref(c.fn[FP_TEMPLATE]) ? P(c.fn[FP_TEMPLATE]) : nullptr;
    W* sv = P(c.fn[FP_SYMVEC]);
    W n = t ? t[LF_COUNT] : 0;
    // The system variables first: their saved values take the first slots.
    for (W i = 0; i < n; i++) {
        W* e = lentry(t, i);
        if (e[LE_STATE] != BK_SYSVAR || !isref(e[LE_NODE])) continue;
        int k = int(symsysnum(P(e[LE_NODE])));
        if (k == SV_QSM || k == SV_QSE || k == SV_QDMX) {
            reason(c, ERR_NONCE, 0, false, u"Unsupported system variable: %s", sysname_fromcode(uint32_t(k), SNK_VAR));
            continue;
        }
        c.mask |= 1u << k;
    }
    c.nslots = __builtin_popcount(c.mask);
    c.maxslots = c.nslots;
    for (W i = 0; i < n; i++) {
        W* e = lentry(t, i);
        W st = e[LE_STATE];
        if (st == BK_SYSVAR || !isref(e[LE_NODE])) continue;
        // The node's index in the symbol vector.
        W k = -1;
        for (W j = 0; j < W(symveccount(sv)) && j < MAXSYMS; j++)
            if (sv[3 + j] == e[LE_NODE]) k = j;
        if (k < 0) continue;
        if (st == BK_LOPERAND || st == BK_ROPERAND) {
            // Read as the frame's operands, never by name.
            c.opsym[st == BK_ROPERAND] = k;
            c.cls[k] = CL_FN | CL_NONLOCAL;
            continue;
        }
        if (st == BK_LABEL) {
            // A label reads as its line's number, a constant of the code.
            W* code = P(c.fn[FP_CODE]);
            for (uint32_t ln = 1; ln < codelines(code); ln++)
                if (linelabelcode(code, ln) && labelindex(linelabelcode(code, ln)) == k) c.labelline[k] = int32_t(ln);
            c.cls[k] = CL_LOCAL | CL_VALUE | CL_CAPTURED;
            continue;
        }
        c.cls[k] = CL_LOCAL | CL_VALUE;
        if (c.slotof[k] < 0) c.slotof[k] = newslot(c);
        if (c.byname) c.slotname[c.slotof[k]] = int32_t(k), c.boundname[k] = true;
        if (st == BK_LEFT) c.leftslot = c.slotof[k];
        if (st == BK_RIGHT) c.rightslot = c.slotof[k];
        if (st == BK_RESULT) c.resultslot = c.slotof[k];
    }
    // The arguments are given (an optional left one may not be).
    if (!(flags & HF_OPTLEFT)) assigned(c, c.leftslot);
    assigned(c, c.rightslot);
    c.suremin = c.sure;
    // Bound by name, the arguments are their names' already.
    if (flags & HF_LEFT) {
        if (c.leftslot >= 0 && !c.byname) emit(c, st(BCR_LARG, false, BCK_SLOT, uint32_t(c.leftslot)));
        else emit(c, ld(BCR_NONE, false, BCK_REG, BCR_LARG));
    }
    if (flags & HF_RIGHT) {
        if (c.rightslot >= 0 && !c.byname) emit(c, st(BCR_RARG, false, BCK_SLOT, uint32_t(c.rightslot)));
        else emit(c, ld(BCR_NONE, false, BCK_REG, BCR_RARG));
    }
}

void genreturn(Comp& c) {
    if (c.resultslot >= 0) emit(c, ldlocal(c, BCR_RSLT, true, c.resultslot));
    emit(c, bc_number(BCO_RET, 0, (fnhdrflags(c.fn) & HF_SHY) ? 1 : 0));
}

// The innermost open structure when it is one of the kinds given.
Open* innermost(Comp& c, int kw1, int kw2 = -1, int kw3 = -1) {
    if (!c.nopen) return nullptr;
    Open* o = &c.open[c.nopen - 1];
    return o->kw == kw1 || o->kw == kw2 || o->kw == kw3 ? o : nullptr;
}

// The innermost loop, for :Leave and :Continue.
Open* innermostloop(Comp& c) {
    for (int k = c.nopen - 1; k >= 0; k--)
        if (c.open[k].kw == CK_WHILE || c.open[k].kw == CK_REPEAT || c.open[k].kw == CK_FOR) return &c.open[k];
    return nullptr;
}

Open* openstruct(Comp& c, int kw, W pos) {
    if (c.nopen == MAXOPEN) {
        reason(c, ERR_LIMIT, pos, true, u"Function too big");
        return nullptr;
    }
    Open& o = c.open[c.nopen++];
    o = Open{};
    o.kw = kw;
    o.top = o.uslot = o.slot = -1;
    o.sure = c.sure;
    return &o;
}

// A statement after a chain of :OrIf conditions: the ones that held come here.
void bodystart(Comp& c) {
    if (c.nopen) patchall(c, c.open[c.nopen - 1].trues, c.ncode);
}

// The tree of a condition's expression (lo to hi, without the marker that
// ends a condition), or -1 after recording why there is none; with check,
// its names are checked first, its line run again from the tokens when one
// holds a proxy.
int condexpr(Comp& c, int helper, W lo, W hi, W pos, bool check = false) {
    if (hi > lo && c.b[hi] == TK_STRUCT && c.b[hi - 1] == SID_CONDEND) hi -= 5;
    int e = hi >= lo ? statement(c, helper, lo, hi) : -1;
    if (c.stop) return -1;
    if (e < 0) reason(c, ERR_SYNTAX, pos, true, u"Expected array-valued expression");
    else if (check) gencheck(c, hi);
    return e;
}

// Tree e tested as a condition: a jump when it is false (jumptrue: true),
// to target, or to be patched through list l.
void condjump(Comp& c, int e, bool jumptrue, W target, Jumps* l) {
    if (e < 0) return;
    genreg(c, e, BCR_RARG);
    W at = emit(c, bc_number(jumptrue ? BCO_JUMPTRUE : BCO_JUMPFALSE, uint32_t(target < 0 ? 0 : target)));
    if (l) addjump(c, *l, at);
}

// A value the compiler knows, as a line to go to: 0 not known, 1 a line
// (in *line), 2 an empty vector (no jump).
int constline(Comp& c, int e, int32_t* line) {
    const Node& x = c.nodes[e];
    if (x.kind == NK_ZILDE) return 2;
    if (x.kind == NK_INT) {
        *line = c.consts[x.a - c.nsyms].left;
        return 1;
    }
    if (x.kind != NK_CONST) return 0;
    W v = symnode(c, uint32_t(x.a))[SYM_VALUE];
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || prank(P(v)) > 1 || ptype(P(v)) < ET_BOOL || ptype(P(v)) > ET_INT32)
        return 0;
    if (!pocketcount(P(v))) return 2;
    double n = pock_realat(P(v), 0, 0);
    *line = n < 0 || n > MAXLINES ? 0 : int32_t(n);
    return 1;
}

// → (or :GoTo) of tree e (-1: nothing to its right): a line the compiler
// knows is a jump, any other value goes through the table of lines.
void genbranch(Comp& c, int e, W pos) {
    if (e < 0) return reason(c, ERR_NONCE, pos, false, u"Naked branch");
    int32_t line = 0;
    switch (constline(c, e, &line)) {
    case 0:
        genreg(c, e, BCR_RARG);
        return addjump(c, c.branches, emit(c, bc_number(BCO_BRANCH, 0)));
    case 1:
        if (c.nlinejumps == MAXJUMPS) return reason(c, ERR_LIMIT, pos, true, u"Function too big");
        c.linejumps[c.nlinejumps++] = LineJump{emit(c, bc_number(BCO_JUMP, 0)), line};
        return;
    default: return;
    }
}

// Where the structure o ends: its open jumps come here, and what it held goes.
void closestruct(Comp& c, Open* o) {
    if (o->kw == CK_WHILE || o->kw == CK_FOR) emit(c, bc_number(BCO_JUMP, uint32_t(o->top)));
    if (o->kw == CK_REPEAT) {
        patchall(c, o->conts, o->top);
        emit(c, bc_number(BCO_JUMP, uint32_t(o->top)));
    }
    patchall(c, o->falses, c.ncode);
    patchall(c, o->ends, c.ncode);
    if (o->slot >= 0) {
        emit(c, ld(BCR_NONE, false, BCK_SLOT, uint32_t(o->slot)));
        freetemp(c);
    }
    // What the structure assigned it may not have assigned.
    c.sure = o->sure;
    c.nopen--;
}

// :Case (list: :CaseList) of the :Select o: its value matched (≡) by the
// expression, or (list) found among its items ((⊂value)∊expression).
void casetest(Comp& c, Open* o, int e, bool list, W pos) {
    if (e < 0) return;
    int sel = node(c, NK_LOCAL, o->slot, 0, pos);
    if (list) {
        sel = node(c, NK_APPLY, -1, sel, pos);
        c.nodes[sel].f = CODE_ENCLOSE;
    }
    int t = node(c, NK_APPLY, sel, e, pos);
    c.nodes[t].f = list ? CODE_MEMBER : CODE_MATCH;
    condjump(c, t, false, -1, &o->falses);
}

// A control keyword at position kp (its code byte) starting the statement
// that runs to hi.
void keyword(Comp& c, int helper, int id, W kp, W hi) {
    W lo = kp + 1;
    Open* o = nullptr;
    switch (id) {
    case CK_IF: case CK_WHILE:
        if (!(o = openstruct(c, id, kp))) return;
        o->top = c.ncode;
        return condjump(c, condexpr(c, helper, lo, hi, kp, true), false, -1, &o->falses);
    case CK_ANDIF: case CK_ORIF: {
        if (!(o = innermost(c, CK_IF, CK_WHILE))) return reason(c, ERR_SYNTAX, kp, true, u"Invalid keyword");
        int e = condexpr(c, helper, lo, hi, kp);
        if (e < 0) return;
        if (id == CK_ORIF) {
            // The conditions so far held: on to the body; failed: this one decides.
            addjump(c, o->trues, emit(c, bc_number(BCO_JUMP, 0)));
            patchall(c, o->falses, c.ncode);
            c.sure = o->sure;
        }
        return condjump(c, e, false, -1, &o->falses);
    }
    case CK_ELSEIF: case CK_ELSE: {
        if (!(o = innermost(c, CK_IF, id == CK_ELSE ? CK_SELECT : -1)))
            return reason(c, ERR_SYNTAX, kp, true, u"Invalid keyword");
        addjump(c, o->ends, emit(c, bc_number(BCO_JUMP, 0)));
        patchall(c, o->falses, c.ncode);
        c.sure = o->sure;
        // Reached when the conditions above failed, as the tokens' jump to
        // its line reaches it: only a line of its own can be run so.
        if (id == CK_ELSEIF) return condjump(c, condexpr(c, helper, lo, hi, kp, c.wholeline), false, -1, &o->falses);
        if (hi >= lo) reason(c, ERR_SYNTAX, kp, true, u"Junk after keyword");
        return;
    }
    case CK_ENDIF: case CK_ENDWHILE: case CK_ENDREPEAT: case CK_ENDFOR: case CK_ENDSELECT: case CK_END: {
        int kw = id == CK_ENDIF ? CK_IF : id == CK_ENDWHILE ? CK_WHILE : id == CK_ENDREPEAT ? CK_REPEAT
                 : id == CK_ENDFOR ? CK_FOR : id == CK_ENDSELECT ? CK_SELECT : c.nopen ? c.open[c.nopen - 1].kw : -1;
        if (!(o = innermost(c, kw))) return reason(c, ERR_SYNTAX, kp, true, u"Invalid keyword");
        return closestruct(c, o);
    }
    case CK_REPEAT:
        if (!(o = openstruct(c, id, kp))) return;
        o->top = c.ncode;
        if (hi >= lo) reason(c, ERR_SYNTAX, kp, true, u"Junk after keyword");
        return;
    case CK_UNTIL: {
        // Closes a :Repeat or a :While loop: back to its start while false.
        if (!(o = innermost(c, CK_REPEAT, CK_WHILE))) return reason(c, ERR_SYNTAX, kp, true, u"Invalid keyword");
        patchall(c, o->conts, c.ncode);
        // A :Continue comes here from anywhere in the body.
        c.sure = o->sure;
        condjump(c, condexpr(c, helper, lo, hi, kp), false, o->top, nullptr);
        patchall(c, o->falses, c.ncode);
        patchall(c, o->ends, c.ncode);
        c.sure = o->sure;
        c.nopen--;
        return;
    }
    case CK_LEAVE: case CK_CONTINUE:
        if (hi >= lo) return reason(c, ERR_SYNTAX, kp, true, u"Junk after keyword");
        if (!(o = innermostloop(c))) return reason(c, ERR_SYNTAX, kp, false, u":Continue or :Leave not inside a loop");
        if (id == CK_LEAVE) return addjump(c, o->ends, emit(c, bc_number(BCO_JUMP, 0)));
        // A :Repeat's :Continue goes to its :Until, not yet compiled.
        if (o->kw == CK_REPEAT) return addjump(c, o->conts, emit(c, bc_number(BCO_JUMP, 0)));
        emit(c, bc_number(BCO_JUMP, uint32_t(o->top)));
        return;
    case CK_SELECT: {
        int e = condexpr(c, helper, lo, hi, kp, true);
        if (e < 0 || !(o = openstruct(c, id, kp))) return;
        o->slot = tempslot(c);
        gen(c, e, true);
        emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(o->slot)));
        // The mark by which a call that goes on from its tokens inside the
        // structure finds the value.
        emit(c, bc_number(BCO_TOKOFF, uint32_t(kp)));
        return;
    }
    case CK_CASE: case CK_CASELIST: {
        if (!(o = innermost(c, CK_SELECT))) return reason(c, ERR_SYNTAX, kp, true, u"Invalid keyword");
        // The clause before this one ends here.
        if (o->top >= 0) addjump(c, o->ends, emit(c, bc_number(BCO_JUMP, 0)));
        o->top = c.ncode;
        patchall(c, o->falses, c.ncode);
        c.sure = o->sure;
        return casetest(c, o, condexpr(c, helper, lo, hi, kp), id == CK_CASELIST, kp);
    }
    case CK_GOTO: {
        int e = condexpr(c, helper, lo, hi, kp, true);
        return genbranch(c, e, kp);
    }
    case CK_FOR: {
        // :For names :In expression, or :InEach.
        W inp = -1;
        bool each = false;
        for (W p = hi; p >= lo;) {
            Token t;
            W s = tokread(c.b, lo, p, &t);
            if (s < 0) break;
            if (t.code == TK_STRUCT && (t.a == CK_IN || t.a == CK_INEACH)) inp = p, each = t.a == CK_INEACH;
            p = s - 1;
        }
        if (inp < 0 || !readtokens(c, lo, inp - 5) || c.ntoks == 0 || c.ntoks > 64)
            return reason(c, ERR_SYNTAX, kp, true, u"Expected control variable");
        // The names, left to right.
        int32_t vars[64];
        int nvars = c.ntoks;
        for (int k = 0; k < nvars; k++) {
            const Token& n = c.toks[nvars - 1 - k].t;
            if (n.code < TK_NAME) return reason(c, ERR_SYNTAX, kp, true, u"Expected control variable");
            if (!(c.cls[n.a] & CL_LOCAL) || (c.cls[n.a] & CL_CAPTURED) || c.slotof[n.a] < 0)
                return reason(c, ERR_NONCE, kp, false, u"Non-local assignment");
            vars[k] = c.slotof[n.a];
        }
        int e = statement(c, helper, inp + 1, hi);
        if (c.stop) return;
        if (e < 0) return reason(c, ERR_SYNTAX, kp, true, u"Expected array-valued expression");
        gencheck(c, hi);
        if (!(o = openstruct(c, CK_FOR, kp))) return;
        o->uslot = c.nuslots;
        o->slot = tempslot(c);
        c.nuslots += 2;
        gen(c, e, true);
        emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(o->slot)));
        emit(c, ld(BCR_RARG, true, BCK_SLOT, uint32_t(o->slot)));
        emit(c, bc_word(BCO_FORIN, each, false, 0, uint32_t(o->uslot)));
        // Where an error of the loop's array is placed.
        emit(c, bc_number(BCO_TOKOFF, uint32_t(inp)));
        o->top = c.ncode;
        emit(c, bc_word(BCO_FORCOND, 0, false, 0, uint32_t(o->uslot)));
        emit(c, ld(BCR_RARG, false, BCK_REG, BCR_RSLT));
        addjump(c, o->falses, emit(c, bc_number(BCO_JUMPFALSE, 0)));
        emit(c, ld(BCR_RARG, true, BCK_SLOT, uint32_t(o->slot)));
        emit(c, bc_word(BCO_FORVELT, each, false, 0, uint32_t(o->uslot)));
        for (int k = 0; k < nvars; k++) assigned(c, vars[k]);
        if (nvars == 1) return (void)emit(c, stlocal(c, BCR_RSLT, false, vars[0]));
        // Several names share out the item.
        int t = tempslot(c);
        emit(c, st(BCR_RSLT, false, BCK_SLOT, uint32_t(t)));
        genitems(c, t, vars, nvars, inp);
        freetemp(c);
        return;
    }
    case CK_RETURN:
        if (hi >= lo) return reason(c, ERR_SYNTAX, kp, true, u"Junk after keyword");
        return genreturn(c);
    case CK_TRAP: return reason(c, ERR_NONCE, kp, false, u"Unsupported keyword: %s", u":Trap");
    case CK_HOLD: return reason(c, ERR_NONCE, kp, false, u"Unsupported keyword: %s", u":Hold");
    case CK_WITH: return reason(c, ERR_NONCE, kp, false, u"Unsupported keyword: %s", u":With");
    case CK_DISPOSABLE: return reason(c, ERR_NONCE, kp, false, u"Unsupported keyword: %s", u":Disposable");
    case CK_IMPLEMENTS: return reason(c, ERR_NONCE, kp, false, u"Unsupported keyword: %s", u":Implements");
    case CK_CLASS: case CK_INTERFACE: case CK_NAMESPACE: case CK_PROPERTY: case CK_INCLUDE: case CK_USING:
        return reason(c, ERR_SYNTAX, kp, false, u"Invalid keyword");
    case CK_ACCESS: case CK_SIGNATURE: case CK_ATTRIBUTE: case CK_PRAGMA: case CK_REQUIRE:
        return;
    default:
        return reason(c, ERR_NONCE, kp, true, u"Unsupported keyword");
    }
}

// Whether a line of the traditional function branches (→, :GoTo).
bool branches(Comp& c, uint32_t lines) {
    W* code = P(c.fn[FP_CODE]);
    for (uint32_t ln = 1; ln < lines; ln++) {
        uint32_t e = lineentry(code, ln);
        if (e & LM_EMPTY) continue;
        W first = W(linefirst(code, ln));
        for (W p = W(e >> 16); p > first;) {
            Token t;
            W s = tokread(c.b, first + 1, p, &t);
            if (s < 0 || t.code == TK_BRANCH || (t.code == TK_STRUCT && t.a == CK_GOTO)) return true;
            p = s - 1;
        }
    }
    return false;
}

void compiletrad(Comp& c, int helper) {
    tradheader(c, helper);
    if (c.stop) return;
    // The code pocket moves when a constant expression is computed.
    auto code = [&] { return P(c.fn[FP_CODE]); };
    uint32_t lines = codelines(code());
    c.anybranch = branches(c, lines);
    for (uint32_t ln = 1; ln < lines && !c.stop; ln++) {
        // A branch may come to any line.
        forgetall(c);
        if (c.anybranch) c.sure = c.suremin;
        c.linestart[ln] = c.ncode;
        uint32_t e = lineentry(code(), ln);
        if (e & LM_EMPTY) continue;
        W first = W(linefirst(code(), ln)), last = W(e >> 16);
        // Statements split by diamonds end in a separator holding their length.
        W los[64], his[64];
        int n = 0;
        for (W p = last; c.b[p] == TK_STMT && n < 63; n++) {
            W len = c.b[p - 2] | c.b[p - 1] << 8;
            his[n] = p - 3;
            los[n] = p - 2 - len;
            p = los[n] - 1;
        }
        if (n == 0) his[0] = last, los[0] = first + 1, n = 1;
        else if (n == 63) return reason(c, ERR_LIMIT, last, true, u"Function too big");
        // Statements run from the first (the last found) on.
        for (int k = n - 1; k >= 0 && !c.stop; k--) {
            W hi = his[k], lo = los[k];
            // A label before the statement is no part of it.
            if (hi >= lo && readtokens(c, lo, hi) && c.ntoks >= 2 && c.toks[c.ntoks - 1].t.code >= TK_NAME &&
                c.toks[c.ntoks - 2].t.code == TK_LABEL)
                lo = c.toks[c.ntoks - 2].t.start + 1;
            if (hi < lo) continue;
            // A control keyword starts the statement.
            if (lo + 4 <= hi && c.b[lo + 4] == TK_STRUCT) {
                int id = c.b[lo + 3];
                if (id == SID_CONDEND) continue;
                if (id != CK_ANDIF && id != CK_ORIF) bodystart(c);
                forgetall(c);
                c.wholeline = n == 1;
                keyword(c, helper, id, lo + 4, hi);
                continue;
            }
            bodystart(c);
            bool branch = false;
            int x = statement(c, helper, lo, hi, &branch);
            if (c.stop) continue;
            if (x >= 0) gencheck(c, hi);
            if (branch) {
                genbranch(c, x, hi);
                continue;
            }
            if (x < 0) continue;
            // A statement's value that nothing takes is not shown.
            W made = c.ncode;
            gen(c, x, false);
            const Node& nd = c.nodes[x];
            if (c.ncode != made && (nd.kind == NK_APPLY || nd.kind == NK_NILADIC || nd.kind == NK_INDEX))
                emit(c, ld(BCR_NONE, false, BCK_REG, BCR_RSLT));
        }
    }
    // A structure a stopping reason left open is not another reason.
    if (c.nopen && !c.stop) return reason(c, ERR_SYNTAX, 0, true, u"Invalid keyword");
    W exit = c.ncode;
    genreturn(c);
    // Jumps to lines; line 0 or one past the last is the exit.
    for (int k = 0; k < c.nlinejumps; k++) {
        int32_t to = c.linejumps[k].line;
        patch(c, c.linejumps[k].at, to >= 1 && uint32_t(to) < lines ? c.linestart[to] : exit);
    }
    // The table of lines that computed branches go through: entry 0 the exit.
    if (c.branches.n) {
        patchall(c, c.branches, c.ncode);
        emit(c, bc_number(BCO_TARGET, uint32_t(exit)));
        for (uint32_t ln = 1; ln < lines; ln++) emit(c, bc_number(BCO_TARGET, uint32_t(c.linestart[ln])));
    }
}

// ---- clean-up of the code ------------------------------------------------------------------

bool isjump(uint32_t op) {
    return op == BCO_JUMP || op == BCO_JUMPFALSE || op == BCO_JUMPTRUE || op == BCO_TAILRECURSE;
}

// One pass over the instructions from word from on (the table of lines at
// the end stays): words that no path reaches go, a jump to the word that
// follows goes, and a conditional jump over an unconditional one becomes
// the opposite conditional jump to its target.  True when anything went.
bool tidypass(Comp& c, W from, uint8_t* live, W* work) {
    uint32_t* code = c.code;
    W n = c.ncode, end = n;
    while (end > from && bc_op(code[end - 1]) == BCO_TARGET) end--;
    constexpr uint8_t REACHED = 1, REFERRED = 2, QUEUED = 4;
    std::memset(live, 0, size_t(n));
    for (W k = 0; k < from; k++) live[k] = REACHED;
    for (W k = end; k < n; k++) live[k] = REACHED;
    // Reachability, from the first instruction.
    W sp = 0;
    work[sp++] = from;
    auto reach = [&](W t) {
        if (t < n) live[t] |= REFERRED;
        if (t < end && !(live[t] & (REACHED | QUEUED))) live[t] |= QUEUED, work[sp++] = t;
    };
    while (sp) {
        for (W k = work[--sp]; k < end && !(live[k] & REACHED); k++) {
            live[k] |= REACHED;
            uint32_t op = bc_op(code[k]), v = bc_value(code[k]);
            if (isjump(op)) reach(W(v));
            if (op == BCO_BRANCH)
                for (W t = W(v); t < n && bc_op(code[t]) == BCO_TARGET; t++) reach(W(bc_value(code[t])));
            if (op == BCO_JUMP || op == BCO_TAILRECURSE || op == BCO_RET) break;
        }
    }
    for (W k = end; k < n; k++)
        if (bc_value(code[k]) < uint32_t(n)) live[bc_value(code[k])] |= REFERRED;
    // Where a jump to word t lands (the first word from t on that stays),
    // and the word that stays after k.
    auto landing = [&](W t) {
        while (t < end && !(live[t] & REACHED)) t++;
        return t;
    };
    auto next = [&](W k) { return landing(k + 1); };
    for (W k = from; k < end; k++) {
        if (!(live[k] & REACHED)) continue;
        uint32_t op = bc_op(code[k]);
        W j = next(k);
        if (op == BCO_JUMP && landing(W(bc_value(code[k]))) == j) {
            live[k] &= uint8_t(~REACHED);
        } else if (op == BCO_STORE && !bc_copy(code[k]) && j < end && !(live[j] & REFERRED) &&
                   code[j] == bc_word(BCO_LOAD, bc_reg(code[k]), true, bc_kind(code[k]), bc_index(code[k]))) {
            // A value stored and loaded straight back stays where it was.
            code[k] |= 1u << 8;
            live[j] &= uint8_t(~REACHED);
        } else if ((op == BCO_JUMPFALSE || op == BCO_JUMPTRUE) && j < end && bc_op(code[j]) == BCO_JUMP &&
                   !(live[j] & REFERRED) && landing(W(bc_value(code[k]))) == next(j)) {
            code[k] = bc_number(op == BCO_JUMPFALSE ? BCO_JUMPTRUE : BCO_JUMPFALSE, bc_value(code[j]));
            live[j] &= uint8_t(~REACHED);
        }
    }
    // The words that stay move down; the targets follow them.
    W kept = 0;
    for (W k = 0; k < n; k++) {
        work[k] = kept;
        if (live[k] & REACHED) kept++;
    }
    if (kept == n) return false;
    for (W k = 0, to = 0; k < n; k++) {
        if (!(live[k] & REACHED)) continue;
        uint32_t w = code[k], op = bc_op(w);
        if (isjump(op) || op == BCO_BRANCH || op == BCO_TARGET) {
            W t = W(bc_value(w));
            w = bc_number(op, uint32_t(t < n ? work[t] : kept), w >> 5 & 7);
        }
        code[to++] = w;
    }
    c.ncode = kept;
    return true;
}

void tidy(Comp& c, W from) {
    auto* live = static_cast<uint8_t*>(std::malloc(size_t(c.ncode)));
    auto* work = static_cast<W*>(std::malloc(size_t(c.ncode) * sizeof(W)));
    if (live && work)
        while (tidypass(c, from, live, work)) {
        }
    std::free(live);
    std::free(work);
}

// ---- the driver -----------------------------------------------------------------------------

bool compiling;   // the compiler does not compile what it runs

// The report: a matrix of rows {error, line, 0, text}.
void report(Comp& c, ProtectedLocal* fnkeep) {
    ProtectedLocal keep;
    protpush(&keep, A(bc_reportmatrix(UW(c.nreasons))));
    for (int r = 0; r < c.nreasons; r++) {
        const Reason& x = c.reasons[r];
        W* fn = P(fnkeep->pocket);
        W src = hastag(fn, TAG_DFN) ? fn[DF_CODE] : fn[FP_CODE];
        W line = isref(src) && pkind(P(src)) == PK_DATA && x.pos > 0 ? linetab_find(P(src), x.pos) : 0;
        if (line < 0) line = 0;
        W items[3] = {W(x.en), line, 0};
        for (int k = 0; k < 3; k++) {
            W v = A(mkint(int32_t(items[k])));
            static_cast<W*>(pdata(P(keep.pocket)))[4 * r + k] = v;
        }
        int n = 0;
        while (x.text[n]) n++;
        W* s = getarray(ET_WCHAR16, 1, UW(n));
        std::memcpy(pdata(s), x.text, size_t(n) * sizeof(char16_t));
        squeeze_array(s);
        static_cast<W*>(pdata(P(keep.pocket)))[4 * r + 3] = A(s);
    }
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
}

// The integers the code names follow the symbol vector's entries, in a
// longer copy that the function keeps; bits 16 to 27 of its kind word count
// them, so that uncompiling removes them.
void extendnames(Comp& c, ProtectedLocal* fnkeep) {
    if (!c.nconsts) return;
    auto names = [&]() -> W& {
        W* f = P(fnkeep->pocket);
        return hastag(f, TAG_DFN) ? f[DF_SYMVEC] : f[FP_SYMVEC];
    };
    UW n = UW(c.nsyms), all = n + UW(c.nconsts);
    ProtectedLocal v;
    protpush(&v, A(symvec_new(all, all)));
    for (int j = 0; j < c.nconsts; j++) {
        W x;
        const Const& k = c.consts[j];
        if (k.op == -1) {
            x = si_ref(static_cast<W*>(pdata(P(c.folded->pocket)))[k.left]);
        } else if (k.op) {
            // As a derived function held in a variable is: closed.
            W* r = mkderived(k.op);
            auto operand = [&](int32_t at, uint8_t kind) {
                if (kind == 3) return si_ref(P(v.pocket)[3 + at]);
                return kind == 2 ? si_ref(P(P(names())[3 + at])[SYM_VALUE]) : kind ? W(at) : 0;
            };
            r[DR_LEFT] = operand(k.left, k.lk);
            r[DR_RIGHT] = operand(k.right, k.rk);
            kindword(r) |= DR_CLOSED;
            x = A(r);
        } else {
            x = A(mkint(k.left));
        }
        P(v.pocket)[3 + n + UW(j)] = x;
    }
    const W* old = P(names());
    for (UW i = 0; i < n; i++) P(v.pocket)[3 + i] = si_ref(old[3 + i]);
    kindword(P(v.pocket)) |= uint32_t(c.nconsts) << 16;
    W was = names();
    names() = v.pocket;
    v.pocket = 0;
    protdrop(&v);
    _relpref(&was);
}

// Compiled locals live in slots, which nothing reading names sees: a
// function called from the code would miss them, and those of the units
// around it too.  The function is then compiled again with every unit's
// locals bound by name: a traditional function's or operator's header at
// entry, a dfn's locals at their first assignment (one that names a nested
// dfn function too; one that names a nested dfn operator is not bound).
constexpr uint8_t HID_TRAD = 1, HID_DFN = 2;
void localsbyname(Comp& c) {
    bool own = false, unbound = false;
    for (W k = 0; k < c.nsyms && k < MAXSYMS; k++) {
        own = own || (c.cls[k] & CL_LOCAL);
        // By name, one naming a nested dfn function is bound too.
        unbound = unbound || (c.dfn && (c.cls[k] & CL_LOCAL) && (c.byname ? c.fnunit[k] >= 0 : namedkind(c, uint32_t(k)) > 2));
    }
    uint8_t around = c.curunit < 0 ? 0 : c.hidden[c.unitparent[c.curunit] + 1];
    uint8_t mine = !own || (c.byname && !unbound) ? 0 : c.dfn ? HID_DFN : HID_TRAD;
    for (int n = 1; n <= 2; n++)
        if (c.callsop[n] && operandreads(c, n, true)) c.dynread = true;
    uint8_t hid = mine | around;
    if (hid && c.dynread && !c.stop) {
        if (!c.byname && !unbound) c.wantbyname = c.stop = true;
        else reason(c, ERR_NONCE, 0, true, u"Locals read by name");
    }
    c.hidden[c.curunit + 1] = hid;
    if (c.curunit >= 0) c.unitdyn[c.curunit] = c.dynread;
}

// The slot that keeps a unit's variable of no name, after all others.
void cellslot(Comp& c) {
    if (c.wrapcell) c.maxslots++;
}

// The prologue of the entry at word entry, and its code tidied.
void endunit(Comp& c, W entry) {
    c.code[entry] = BCO_LOCALS | c.mask << 5;
    c.code[entry + 1] = bc_number(BCO_SLOTS, uint32_t(c.maxslots), c.byname ? BC_BYNAME : 0);
    c.code[entry + 2] = bc_number(BCO_USLOTS, uint32_t(c.nuslots));
    tidy(c, entry + 3);
}

// Nested dfn u into an entry of its own at the code's end.  The locals of
// the units around it are out of its reach; what it knows of non-local
// names stays.
void compileunit(Comp& c, int helper, int u) {
    for (W k = 0; k < c.nsyms && k < MAXSYMS; k++) {
        // A name its traditional function binds by name is read by name,
        // as a non-local value; one that holds a nested dfn is not, nor one
        // a dfn compiled before assigned.
        bool byname = c.curunit < 0 && c.boundname[k] && !c.fnslot[k] &&
                      (c.cls[k] & (CL_LOCAL | CL_CAPTURED)) == CL_LOCAL;
        if (byname) c.cls[k] = CL_NONLOCAL | CL_VALUE;
        else if ((c.cls[k] & CL_LOCAL) || k == c.opsym[0] || k == c.opsym[1]) c.cls[k] = CL_ENCLOSING;
        c.slotof[k] = -1;
        c.fnunit[k] = -1;
        c.fnslot[k] = c.readname[k] = false;
    }
    for (int32_t& s : c.slotname) s = -1;
    c.nslots = c.ntemps = c.maxslots = c.nuslots = 0;
    c.mask = 0;
    c.alphaslot = c.omegaslot = c.resultslot = c.leftslot = c.rightslot = -1;
    forgetall(c);
    c.dynread = c.wrapcell = c.callsop[1] = c.callsop[2] = false;
    c.curunit = u;
    c.opkind = c.unitkind[u];
    c.op = c.opkind != 2;
    c.dfn = true;
    W entry = emit(c, 0);
    emit(c, 0);
    emit(c, 0);
    c.unitentry[u] = entry;
    compiledfn(c, helper, c.units[u], entry);
    cellslot(c);
    localsbyname(c);
    if (!c.stop && !c.nreasons) endunit(c, entry);
}

// Compile c.fn (held in fnkeep): the code goes into the function when
// nothing stopped it, and with force the report into the result register.
void compile(Comp& c, ProtectedLocal* fnkeep, int helper) {
    W* fn = P(fnkeep->pocket);
    W src = c.fndfn ? fn[DF_CODE] : fn[FP_CODE];
    W names = c.fndfn ? fn[DF_SYMVEC] : fn[FP_SYMVEC];
    c.b = isref(src) ? reinterpret_cast<const uint8_t*>(P(src)) : nullptr;
    c.nsyms = isref(names) ? W(symveccount(P(names))) : 0;
    for (int k = 0; k < MAXSYMS; k++) c.slotof[k] = c.slotname[k] = -1, c.fnunit[k] = c.boundunit[k] = -1;
    c.opsym[0] = c.opsym[1] = -1;
    c.curunit = -1;
    c.alphaslot = c.omegaslot = c.resultslot = c.leftslot = c.rightslot = -1;
    forgetall(c);
    if (!c.b || c.nsyms >= MAXSYMS) reason(c, ERR_LIMIT, 0, true, u"Function too big");
    emit(c, uint32_t(BC_VERSION));
    W entry = emit(c, 0);
    emit(c, 0);
    emit(c, 0);
    if (!c.stop) {
        if (c.dfn) {
            // The report form, and an operator applied to functions, compile
            // it for function operands; the code runs only for such (bc_usable).
            W kind = fn[DF_FLAGS] & DFF_KIND;
            c.op = (helper || c.opsknown) && (kind == 4 || kind == 5);
            c.opkind = kind;
            if (kind != 2 && !c.op) reason(c, ERR_NONCE, 0, true, u"Unknown operands to defined operator");
            else compiledfn(c, helper, fn[DF_ENTRY], entry);
        } else {
            compiletrad(c, helper);
        }
        localsbyname(c);
        cellslot(c);
    }
    if (c.ncode <= entry + 2) reason(c, ERR_LIMIT, 0, true, u"Function too big");
    bool ok = !c.stop && c.nreasons == 0;
    if (ok && !c.maponly) {
        endunit(c, entry);
        // The nested dfns follow, each an entry; those they name after them.
        for (int u = 0; u < c.nunits && !c.stop && !c.nreasons; u++) compileunit(c, helper, u);
        for (W k = 1; k < c.ncode; k++)
            if (bc_op(c.code[k]) == BCO_OPTOS)
                c.code[k] = bc_number(BCO_OPTOS, uint32_t(c.unitentry[bc_value(c.code[k])]), c.code[k] >> 5 & 7);
        ok = !c.stop && c.nreasons == 0;
    }
    if (ok && !c.maponly) {
        W n = c.ncode;
        ProtectedLocal v;
        protpush(&v, A(getarray(ET_INT32, 1, UW(n))));   // moves fn: it is read from fnkeep afterwards
        std::memcpy(pdata(P(v.pocket)), c.code, size_t(n) * 4);
        kindword(P(v.pocket)) |= KW_KEEPTYPE;
        extendnames(c, fnkeep);
        W* f = P(fnkeep->pocket);
        *bc_slot(f) = v.pocket;
        v.pocket = 0;
        protdrop(&v);
        if (hastag(f, TAG_DFN)) f[DF_BCENTRY] = entry;
    }
    if (c.force) report(c, fnkeep);
}

// Compile fn (held for the compile) under a recovery point of its own: an
// error while compiling, the workspace running out among them, abandons the
// compile.  What after(c, done) makes of it.
template <class F>
bool compilerun(W* fn, int force, int helper, bool maponly, bool opsknown, F after, W upto = 0) {
    auto* c = static_cast<Comp*>(std::calloc(1, sizeof(Comp)));
    if (!c) return false;
    compiling = true;
    ProtectedLocal keep, folded;
    protpush(&keep, si_ref(A(fn)));
    protpush(&folded, 0);
    // A function whose locals something reads by name is compiled a second
    // time, from nothing, with them bound by name.
    bool done = false;
    for (bool byname : {false, true}) {
        if (byname) {
            std::free(c->code);
            std::memset(static_cast<void*>(c), 0, sizeof(Comp));
            slotrelease(&folded.pocket);
        }
        c->fn = P(keep.pocket);
        c->fnkeep = &keep;
        c->folded = &folded;
        c->dfn = c->fndfn = hastag(c->fn, TAG_DFN);
        c->force = force;
        c->maponly = maponly;
        c->upto = upto;
        c->opsknown = opsknown;
        c->byname = byname;
        if (maponly) frozenclasses(*c, c->fn);
        done = guarded([&] { compile(*c, &keep, helper); });
        if (!done || !c->wantbyname) break;
    }
    bool r = after(*c, done);
    protdrop(&folded);
    protdrop(&keep);
    std::free(c->code);
    std::free(c);
    compiling = false;
    return r;
}

}  // namespace

W* bc_reportmatrix(UW rows) {
    W* m = getarray(ET_NESTED, 2, rows * 4);
    pshape(m)[0] = rows;
    pshape(m)[1] = 4;
    // An empty one keeps its prototype, a number, where its first item would be.
    if (!rows) static_cast<W*>(pdata(m))[0] = si_ref(rootarea[RW_ZERO]);
    return m;
}

ProtectedLocal* bcservices;

int bccompile(W* fn, int lknown, int rknown, int force, int helper) {
    bool dfn = hastag(fn, TAG_DFN);
    if ((!dfn && pkind(fn) != PK_FUNCTION) || compiling) return 0;
    if (isref(*bc_slot(fn))) return 0;
    // The function goes on running from its tokens when the compile fails.
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(fn)));
    int r = compilerun(fn, force, helper, false, lknown && rknown,
                       [](Comp&, bool done) { return !done && guarderror == ERR_WSFULL; });
    // An operator records the operands its code was made for; without code,
    // that compiling it failed.
    W* f = P(keep.pocket);
    if (dfn && (f[DF_FLAGS] & DFF_KIND) >= 4 && lknown && rknown && (r == 0 || isref(*bc_slot(f)))) {
        f[DF_FLAGS] |= DFF_BCLEFTFN;
        if (isref(*bc_slot(f)) && (f[DF_FLAGS] & DFF_KIND) == 5) f[DF_FLAGS] |= DFF_BCRIGHTFN;
    }
    protdrop(&keep);
    return r;
}

void bc_opapplied(W* op, W left, W right) {
    if (!(bcmode & 2) || !hastag(op, TAG_DFN) || isref(op[DF_BYTECODE]) || (op[DF_FLAGS] & DFF_BCLEFTFN)) return;
    W kind = op[DF_FLAGS] & DFF_KIND;
    if (kind < 4 || !isfunctionvalue(left) || (kind == 5 && !isfunctionvalue(right))) return;
    bccompile(op, 1, 1, 0, 0);
}

bool bc_dfnslots(W* fn, W upto, int32_t* names, W n, BcNamedDfn* dfns, int* ndfns) {
    if (!hastag(fn, TAG_DFN) || compiling) return false;
    return compilerun(
        fn, 0, 1, true, false,
        [&](Comp& c, bool done) {
            if (!done || c.stop || c.nreasons || c.maxslots != n) return false;
            for (W s = 0; s < n; s++) names[s] = -1;
            *ndfns = 0;
            for (W k = 0; k < c.nsyms; k++) {
                if ((c.cls[k] & CL_LOCAL) && c.slotof[k] >= 0 && c.assignedat[k] < upto) names[c.slotof[k]] = int32_t(k);
                if (int u = c.boundunit[k]; u >= 0 && *ndfns < BC_MAXNAMEDDFNS)
                    dfns[(*ndfns)++] = BcNamedDfn{int32_t(k), c.units[u], c.unitkind[u]};
            }
            return true;
        },
        upto);
}
