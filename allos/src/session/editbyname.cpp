// Opening editors by name.
#include "session/editbyname.h"

#include <cstring>

#include "classes/oo_core.h"
#include "classes/oo_memberpos.h"
#include "exec/aplio.h"
#include "exec/names.h"
#include "exec/scan.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/host.h"

EditorService editorsvc{editor_standin_open, editor_standin_openfile, editor_standin_gotomember};
EditRequest editrequests[EDREQUESTS];
int neditrequests;
bool (*ed_sessionpresent)();
void (*ed_sessready)();

namespace {

int64_t lastwindow;

// The stand-in's next record (the oldest dropped when all are taken).
EditRequest& newrequest(int64_t asker) {
    if (neditrequests == EDREQUESTS) {
        std::memmove(editrequests, editrequests + 1, sizeof editrequests - sizeof editrequests[0]);
        neditrequests--;
    }
    EditRequest& r = editrequests[neditrequests++];
    r = EditRequest{};
    r.asker = asker;
    r.window = ++lastwindow;
    return r;
}

// At most EDNAMEMAX units of s into a 0-ended field.
void put16(char16_t* field, const char16_t* s, UW n) {
    if (n > EDNAMEMAX) n = EDNAMEMAX;
    std::memcpy(field, s, n * sizeof(char16_t));
    field[n] = 0;
}

bool blank(char32_t c) { return c == U' ' || c == U'\t'; }

// The symbol that the name text denotes, from the current namespace (which a
// qualified name's walk changes to the namespace it reaches): found, or made
// there when missing.  Null for a text that is no name, or a path through
// something that is no namespace.
W* edname(const char32_t* name, UW n) {
    if (namelen(name, ET_WCHAR32, n) == n) return find_symbol(name, n, ET_WCHAR32, sym_insert, nullptr);
    if (dottedname(name, n, ET_WCHAR32, nullptr, nullptr) != n) return nullptr;
    ProtectedLocal text;
    W* v = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(v), name, n * sizeof(char32_t));
    protpush(&text, A(v));
    W* node = nswalk(&text.pocket, false, NSW_FIND, 0);
    protdrop(&text);
    return node;
}

// The top-level space of the script that defines the function of sym, when
// it comes from one; else null.
W* scriptof(W* sym) {
    uint32_t c = symclass(sym);
    if (c != NC_FN && c != NC_OP) return nullptr;
    int64_t first, count;
    if (!membersrc(sym, &first, &count)) return nullptr;
    W* ns = nsderef(P(sym[SYM_OWNER]));
    while (ns && (ns[NS_FLAGS] & OOF_NESTED)) ns = nsparent(ns);
    return ns && isref(ns[NS_NAME]) && nsparent(ns) ? ns : nullptr;
}

// The text from first to end of the line image, unquoted when it is one
// double-quoted text (doubled quotes inside), into out (EDNAMEMAX + 1): its
// length, or -1 when it holds a blank outside quotes or is too long.
long unquote_name(int64_t first, int64_t end, char32_t* out) {
    const char32_t* s = lineimage.text;
    UW k = 0;
    bool quoted = end - first >= 2 && s[first] == U'"' && s[end - 1] == U'"';
    int64_t from = quoted ? first + 1 : first, to = quoted ? end - 1 : end;
    for (int64_t i = from; i < to; i++) {
        char32_t c = s[i];
        if (quoted && c == U'"') {
            if (i + 1 >= to || s[i + 1] != U'"') return -1;
            i++;
        } else if (!quoted && (blank(c) || c == U'"')) {
            return -1;
        }
        if (k == EDNAMEMAX) return -1;
        out[k++] = c;
    }
    return long(k);
}

}  // namespace

void editrequests_clear() {
    neditrequests = 0;
    lastwindow = 0;
}

int64_t editor_standin_open(W* sym, int32_t kind, uint32_t types, int64_t asker) {
    EditRequest& r = newrequest(asker);
    // the full name: the current namespace's, then the symbol's own
    char16_t buf[EDNAMEMAX + 1];
    UW nl = symnamelen(sym);
    UW pl = nspathput(curns(), nullptr);
    if (pl + 1 + nl <= EDNAMEMAX) {
        nspathput(curns(), buf + pl);
        buf[pl] = u'.';
        std::memcpy(buf + pl + 1, symname(sym), nl * sizeof(char16_t));
        put16(r.name, buf, pl + 1 + nl);
    }
    r.kind = kind;
    r.types = types;
    return r.window;
}

int64_t editor_standin_openfile(const char32_t* name, UW n, int64_t asker) {
    EditRequest& r = newrequest(asker);
    for (UW i = 0; i < n && i < EDNAMEMAX; i++) r.name[i] = name[i] <= 0xFFFF ? char16_t(name[i]) : u'?';
    r.file = true;
    r.types = EDT_SOURCEFILE;
    return r.window;
}

void editor_standin_gotomember(int64_t window, int32_t, const char16_t* name, UW n) {
    for (int i = 0; i < neditrequests; i++)
        if (editrequests[i].window == window) put16(editrequests[i].member, name, n);
}

uint32_t edprefix(char32_t c) {
    switch (c) {
    case U'∇': return EDT_FUNCTION;
    case U'-': return EDT_CHARMATRIX;
    case U'∊': return EDT_NESTED;
    case U'→': return EDT_CHARVECTOR;
    case U'⍟': return EDT_NAMESPACE;
    case U'○': return EDT_CLASS;
    case U'∘': return EDT_INTERFACE;
    case U'/': return EDT_SOURCEFILE;
    default: return 0;
    }
}

int64_t editbyname(W* askns, int64_t askid, int32_t kind, uint32_t types, bool path, const char32_t* name, UW n) {
    while (n && blank(*name)) name++, n--;
    while (n && blank(name[n - 1])) n--;
    if (types & EDT_SOURCEFILE) return editorsvc.openfile(name, n, askid);
    if (!n || n > EDNAMEMAX) return 0;
    // ⎕se in any case is the session namespace
    char32_t text[EDNAMEMAX];
    std::memcpy(text, name, n * sizeof(char32_t));
    for (UW i = 0; i + 2 < n; i++)
        if (text[i] == U'⎕' && (text[i + 1] | 0x20) == U's' && (text[i + 2] | 0x20) == U'e')
            text[i + 1] = U'S', text[i + 2] = U'E';
    ProtectedLocal sym;
    protpush(&sym, askns ? si_ref(A(askns)) : 0);
    nspush();
    if (askns) nssetcur(P(sym.pocket));
    slotrelease(&sym.pocket);
    int64_t window = 0;
    if (W* node = edname(text, n)) sym.pocket = si_ref(A(node));
    if (isref(sym.pocket) && path && symclass(P(sym.pocket)) == NC_UNDEF && namelen(text, ET_WCHAR32, n) == n) {
        // a function of that name on the path, in its own namespace
        if (W* hit = pathfind(P(sym.pocket)); hit && isref(hit[SYM_OWNER])) {
            W* home = nsderef(P(hit[SYM_OWNER]));
            slotrelease(&sym.pocket);
            sym.pocket = si_ref(A(hit));
            nssetcur(home);
        }
    }
    if (isref(sym.pocket)) {
        bool defined = symclass(P(sym.pocket)) != NC_UNDEF;
        // a member of a script: the script, placed at the member
        ProtectedLocal member;
        protpush(&member);
        if (W* top = defined ? scriptof(P(sym.pocket)) : nullptr) {
            // the script's name where the script is named
            W* name = P(top[NS_NAME]);
            W* parent = nsparent(top);
            if (W* at = find_symbol_in(P(parent[NS_TREE]), symname(name), symnamelen(name), ET_WCHAR16, 1)) {
                member.pocket = sym.pocket;
                sym.pocket = si_ref(A(at));
                nssetcur(parent);
            }
        }
        window = editorsvc.open(P(sym.pocket), defined ? kind : 0, types, askns ? askid : -1);
        if (window && isref(member.pocket))
            editorsvc.gotomember(window, kind, symname(P(member.pocket)), symnamelen(P(member.pocket)));
        protdrop(&member);
    }
    nspop();
    protdrop(&sym);
    return window;
}

void edword(int64_t first, int64_t end, uint32_t types) {
    if (first >= end) {
        // only a source file opens without a name: a new one
        if (types & EDT_SOURCEFILE) editorsvc.openfile(U"", 0, -1);
        return;
    }
    const char32_t* s = lineimage.text;
    bool filepath = false;
    for (int64_t i = first; i < end && !types; i++) filepath |= s[i] == U'/' || s[i] == U'\\';
    char32_t word[EDNAMEMAX + 1];
    long n;
    if (filepath || (types & EDT_SOURCEFILE)) {
        n = unquote_name(first, end, word);
        if (n < 0) return void(hostprintc("unacceptable char\n"));
        types = EDT_SOURCEFILE;
        if (n >= 7 && !std::memcmp(word, U"file://", 7 * sizeof(char32_t))) {
            std::memmove(word, word + 7, (n - 7) * sizeof(char32_t));
            n -= 7;
        }
    } else {
        if (end - first > int64_t(EDNAMEMAX)) return;   // no name is that long
        n = long(end - first);
        std::memcpy(word, s + first, n * sizeof(char32_t));
    }
    editbyname(nullptr, -1, 0, types, false, word, UW(n));
}

void edwords(int64_t position) {
    const char32_t* s = lineimage.text;
    int64_t end = lineimage.len;
    while (position < end && blank(s[position])) position++;
    uint32_t types = position < end ? edprefix(s[position]) : 0;
    if (types) position++;
    int64_t p = position;
    bool quoted = false;
    while (p < end && (quoted || !blank(s[p]))) quoted ^= s[p++] == U'"';
    // the later words first, so that the first word's window ends on top
    if (p < end) edwords(p);
    edword(position, p, types);
}

void cmd_ed(int64_t argpos) {
    if (!ed_sessionpresent || !ed_sessionpresent()) return void(hostprintc(")ED needs a session\n"));
    edwords(argpos);
    if (ed_sessready) ed_sessready();
}
