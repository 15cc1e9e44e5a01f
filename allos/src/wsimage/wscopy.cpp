// Copying objects out of a saved workspace: )COPY, )PCOPY and the body of ⎕CY.
//
// The image is read into the copy space as it stands and never run.  Each
// name wanted is looked up there and its value deep-copied into the current
// namespace of the workspace, where the names met inside it are bound again;
// the copy space goes when the copy ends, however it ends.
#include "platform/pposix.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "classes/oo_ctors.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/pfile.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/deepcopy.h"
#include "sysfns/qsave.h"
#include "sysfns/qsym.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadvar.h"
#include "wsimage/syscmd.h"
#include "wsimage/wsfile.h"

namespace {

// Name classes whose existing names a copy keeps, one bit per class: )COPY
// and ⎕CY replace undefined names, variables, functions, operators,
// namespaces and links; )PCOPY replaces no existing name.
constexpr uint32_t KEEP_COPY =
    0xFFFF & ~(1u << NC_UNDEF | 1u << NC_VAR | 1u << NC_FN | 1u << NC_OP | 1u << NC_NS | 1u << NC_LINK);
constexpr uint32_t KEEP_PCOPY = 0xFFFE;

// Reasons of the copy that are not the loader's.
constexpr int32_t MSG_NOTFOUND = 717, MSG_NOTCOPIED = 718, MSG_LOADFAILED = 716;
constexpr UW NAMEROOM = 1024;   // characters of one name looked for

struct CopyRun {
    uint32_t keep;   // classes of existing names kept
    bool quiet;      // ⎕CY: a name that cannot be copied is an error
    CopySet set;     // the names' values, copied as one
};

void closefile(void* fd) { close(*static_cast<int*>(fd)); }

// The end of a copy, however it ends: the ⎕AVU snapshot popped, what the
// copy knows of the copy space forgotten, the space gone.
void copyend(void*) {
    copy_unnamedhook = nullptr;
    avustack(AVU_POP);
    setspace(MAINSPACE);
    copyset_abandon();
    copyspace_free();
}

// Row i of the names matrix (4-byte characters, trailing blanks dropped) into
// out; its length, or NAMEROOM when it does not fit.
UW rowname(W* names, UW i, char32_t* out) {
    UW w = prank(names) == 2 ? UW(pshape(names)[1]) : pocketcount(names);
    const char32_t* row = static_cast<const char32_t*>(pdata(names)) + i * w;
    while (w && row[w - 1] == U' ') w--;
    if (w >= NAMEROOM) return NAMEROOM;
    std::memcpy(out, row, w * sizeof(char32_t));
    return w;
}

// A row reported not found is not copied: its first character becomes 0.
void skiprow(W* names, UW i) {
    UW w = prank(names) == 2 ? UW(pshape(names)[1]) : 0;
    static_cast<char32_t*>(pdata(names))[i * w] = 0;
}

UW namerows(W* names) {
    if (prank(names) < 2) return pocketcount(names) ? 1 : 0;
    return UW(pshape(names)[0]);
}

// A source name: an ordinary entry (node), or a system variable (sysvar, with
// the namespace whose value it is, null for the root).
struct Source {
    W* node;
    int sysvar;
    W* ns;
};

// Look a name up in the image (the copy space current): false when the image
// has nothing by that name that a copy can take.  text is a character vector
// of the main space holding the name.
bool lookup(W* text, const char32_t* name, UW n, Source* s) {
    *s = Source{nullptr, -1, nullptr};
    UW dot = n;
    while (dot > 0 && name[dot - 1] != U'.') dot--;
    if (dot < n && name[dot] == U'⎕') {
        char16_t sys[NAMEROOM];
        for (UW i = dot; i < n; i++) sys[i - dot] = char16_t(name[i]);
        // the variable's number is the main space's own entry for the name
        int was = setspace(MAINSPACE);
        W* node = sym_findtext(sys, n - dot);
        setspace(was);
        if (!node) return false;
        int i = int(symsysnum(node));
        if (i == SV_QUAD || i == SV_QUOTEQUAD || i == SV_QSE || i == SV_NONE || i == SV_QDMX) return false;
        s->sysvar = i;
        if (dot == 0) return true;
        // the namespace before the period: look the name up without it
        UW whole = pshape(text)[0];
        pshape(text)[0] = dot - 1;
        W* holder = namelookup(text);
        pshape(text)[0] = whole;
        W v = holder && (symclass(holder) == NC_NS || symclass(holder) == NC_VAR) ? symget(holder) : 0;
        s->ns = isref(v) ? nsderef(P(v)) : nullptr;
        return s->ns && isnamespace(s->ns);
    }
    W* node = namelookup(text);
    if (!node) return false;
    uint32_t c = symclass(node);
    if (c != NC_LABEL && c != NC_VAR && c != NC_FN && c != NC_OP && c != NC_NS) return false;
    if (c == NC_NS && !isref(symget(node))) return false;
    s->node = node;
    return true;
}

// A name as a main-space character vector in keep.
void nametext(ProtectedLocal* keep, const char32_t* name, UW n) {
    slotrelease(&keep->pocket);
    W* v = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(v), name, n * sizeof(char32_t));
    keep->pocket = A(v);
}

// Report a name that is not copied: a line of )COPY, or ⎕CY's error.
void namereport(const CopyRun* c, int32_t msg, const char32_t* name, UW n) {
    if (c->quiet) aplerror(ERR_DOMAIN, msg, 0, "qsys", __LINE__);
    ws_say16(loadmsg(-msg));
    ws_say32(name, n);
    ws_say("\n");
}

// The existing entry of a name in the target's current namespace keeps it.
bool kept(const CopyRun* c, const char32_t* name, UW n) {
    W* node = find_symbol(name, n, 9, nullptr, nullptr);
    return node && (c->keep >> symclass(node) & 1);
}

// The value of a system variable of the image into the target's own.
void copysysvar(CopyRun* c, const Source* s) {
    setspace(COPYSPACE);
    W* root = rootns();
    if (s->ns) nssetcur(s->ns);
    W* slot = quadvarslot_try(s->sysvar);
    W v = slot ? *slot : 0;
    nssetcur(root);
    setspace(MAINSPACE);
    if (!isref(v)) return sysvarreset(s->sysvar);
    ProtectedLocal val;
    protpush(&val, si_ref(v));
    copyset_add(&c->set, &val.pocket);
    // The value goes in as the image held it, as a load puts it: assigned
    // anew, the forms only the system makes would be refused (⎕WSID's
    // enclosed name, ⎕AVU's table with its index, ⎕USING that cannot be set
    // here).  A namespace's own variables become its own first.
    if (W* slot = quadvarslot_write(s->sysvar)) std::swap(*slot, val.pocket);
    protdrop(&val);
}

// The value of an entry of the image under the same name in the target's
// current namespace; a label arrives as a variable.
void copyname(CopyRun* c, W* node, const char32_t* name, UW n) {
    uint32_t cls = symclass(node);
    ProtectedLocal val;
    protpush(&val, si_ref(symget(node)));
    copyset_add(&c->set, &val.pocket);
    W* t = find_symbol(name, n, 9, sym_insert, nullptr);
    W v = val.pocket;
    val.pocket = 0;
    protdrop(&val);
    if (cls == NC_NS) {
        ProtectedLocal keep;
        protpush(&keep, v);
        nsbindname(nsderef(P(v)), t, 1);
        protdrop(&keep);
        return;
    }
    symset(t, v, cls == NC_LABEL ? NC_VAR : cls);
}

// The name of an entry of the image into out: false when it does not fit.
bool nodename(W* node, char32_t* out, UW* n) {
    UW k = symnamelen(node);
    if (k >= NAMEROOM) return false;
    for (UW i = 0; i < k; i++) out[i] = symname(node)[i];
    *n = k;
    return true;
}

// Copy one name found in the image (s), asked for as name, unless the target
// keeps it.  An entry asked for within a namespace of the image (ns.a)
// arrives under its own name (a).
void copyone(CopyRun* c, const Source* s, const char32_t* name, UW n, bool report) {
    if (s->sysvar >= 0) {
        copysysvar(c, s);
        return;
    }
    char32_t own[NAMEROOM];
    UW k;
    if (!nodename(s->node, own, &k)) return;
    if (kept(c, own, k)) {
        if (report) namereport(c, MSG_NOTCOPIED, name, n);
        return;
    }
    copyname(c, s->node, own, k);
}

// Every name of the image's root namespace, in the order of its tree.
void copyall(CopyRun* c) {
    setspace(COPYSPACE);
    W* tree = curtree();
    setspace(MAINSPACE);
    char32_t name[NAMEROOM];
    for (W* node = nullptr;;) {
        setspace(COPYSPACE);
        node = symnext_in(tree, node);
        setspace(MAINSPACE);
        if (!node) break;
        uint32_t cls = symclass(node);
        if (cls != NC_LABEL && cls != NC_VAR && cls != NC_FN && cls != NC_OP && cls != NC_NS) continue;
        if (cls == NC_NS && !isref(symget(node))) continue;
        UW n;
        if (!nodename(node, name, &n)) continue;
        Source s{node, -1, nullptr};
        copyone(c, &s, name, n, false);
    }
}

// Copy the names of the matrix in the left-argument register (none: all)
// from the image found, which is closed; messages on the session unless quiet.
int32_t copyfrom(WsSearch* f, uint32_t keep, bool quiet) {
    const char* path = f->path;
    struct stat st;
    int code = -MSG_LOADFAILED;
    if (fstat(f->fd, &st) == 0) {
        ImageSource src{f->fd, nullptr, 0, false};
        ErrorCleanup closer;
        errclean_push(&closer, closefile, &f->fd);
        code = wsloadcopy(&src, UW(st.st_size));
        errclean_pop(&closer);
    }
    close(f->fd);
    if (code) return code;
    avustack(AVU_PUSH);
    ErrorCleanup guard;
    errclean_push(&guard, copyend, nullptr);
    CopyRun c{keep, quiet, {}};
    setspace(COPYSPACE);
    W* srcse = sessionns();
    // names are looked for from the image's root
    if (rootns()) nssetcur(rootns());
    bool rooted = rootns();
    setspace(MAINSPACE);
    if (!quiet) {
        char real[4096];
        ws_say(pfile_fullpath(path, real, sizeof real) ? real : path);
        ws_say(" saved ");
        ws_saytime(path);
        ws_saybcdropped();
    }
    copyset_open(&c.set, srcse);
    ProtectedLocal names, text;
    protpush(&names, reg(REG_LEFT).pocket);
    reg(REG_LEFT) = RegisterSlot{0, 0, 0};
    protpush(&text);
    UW rows = isref(names.pocket) ? namerows(P(names.pocket)) : 0;
    char32_t name[NAMEROOM];
    Source s;
    // Every name is looked for before anything is copied.
    for (UW i = 0; i < rows; i++) {
        UW n = rowname(P(names.pocket), i, name);
        if (!n) continue;
        bool found = false;
        if (rooted && n < NAMEROOM) {
            nametext(&text, name, n);
            setspace(COPYSPACE);
            found = lookup(text.pocket ? P(text.pocket) : nullptr, name, n, &s);
            setspace(MAINSPACE);
        }
        if (found) {
            if (s.node) copy_marknew(symget(s.node));
            continue;
        }
        namereport(&c, MSG_NOTFOUND, name, n < NAMEROOM ? n : 0);
        skiprow(P(names.pocket), i);
    }
    if (!isref(names.pocket) && rooted) copyall(&c);
    // namespaces that named copies make without a name are reported
    copy_unnamedhook = quiet ? nullptr : ws_say16;
    for (UW i = 0; i < rows; i++) {
        UW n = rowname(P(names.pocket), i, name);
        if (!n || !name[0]) continue;
        nametext(&text, name, n);
        setspace(COPYSPACE);
        lookup(P(text.pocket), name, n, &s);
        setspace(MAINSPACE);
        copyone(&c, &s, name, n, true);
    }
    protdrop(&text);
    protdrop(&names);
    copyset_close(&c.set);
    errclean_pop(&guard);
    copyend(nullptr);
    return 0;
}

}  // namespace

namespace {

// The names of a simple character array of rank 2 at most (held in keep) as
// a matrix of 4-byte characters; a scalar or vector is one name.
W* widenames(ProtectedLocal* keep) {
    W* m = getarray(ET_WCHAR32, 2, pocketcount(P(keep->pocket)));
    W* p = P(keep->pocket);
    UW n = pocketcount(p);
    pshape(m)[0] = prank(p) == 2 ? pshape(p)[0] : 1;
    pshape(m)[1] = prank(p) == 2 ? pshape(p)[1] : n;
    for (UW i = 0; i < n; i++) static_cast<char32_t*>(pdata(m))[i] = charat(p, i);
    return m;
}

// The file of the last copy's workspace name, which its refusal names.
WsSearch copysearch;

// The copy from the file of a workspace name: 0, or minus the reason.
int32_t copynamed(const char32_t* name, UW n, uint32_t keep, bool quiet) {
    if (!ws_search(name, n, &copysearch)) return LC_NOTFOUND;
    return copyfrom(&copysearch, keep, quiet);
}

// ⎕CY: the names, when given, as a character array in the left-argument register.
int32_t copyfromcode(const char32_t* name) {
    W v = reg(REG_LEFT).pocket;
    if (isref(v)) {
        ProtectedLocal keep;
        protpush(&keep, si_ref(v));
        W* m = widenames(&keep);
        protdrop(&keep);
        slotrelease(&reg(REG_LEFT).pocket);
        reg(REG_LEFT) = RegisterSlot{A(m), 0, 0};
    }
    return copynamed(name, std::char_traits<char32_t>::length(name), KEEP_COPY, true);
}

// An error while the command copies (WS FULL, most likely) is reported as
// usual and followed by a line that says the copy is incomplete: what was
// copied before it stays.  The line comes as the error leaves for the top
// level, before anything that was to run then.
ErrorCallback abortnext;

void sayincomplete(uint32_t code) {
    ws_say("copy did not complete\n");
    ErrorCallback next = abortnext;
    abortnext = nullptr;
    if (next) next(code);
}

void copyincomplete(void*) {
    // A command run by native code shows no errors and leaves another way.
    if (quieterror) return;
    abortnext = abort_callback;
    abort_callback = sayincomplete;
}

// )COPY and )PCOPY: a workspace name (quoted when it holds blanks), then the
// names to copy, separated by blanks.
void copycmd(char32_t* arg, uint32_t keep) {
    while (*arg == U' ') arg++;
    if (!*arg) return;   // the copy dialog belongs to the session window
    char32_t* end = arg;
    if (*end == U'"') {
        for (end++; *end && !(end[0] == U'"' && end[1] != U'"'); end++)
            if (end[0] == U'"') end++;
        if (*end) end++;
    } else {
        while (*end && *end != U' ') end++;
    }
    char32_t name[WSNAMEMAX + 1];
    int64_t n = ws_takename(arg, end, name);
    if (n < 0) return;
    // the names: a blank-padded matrix, one per row
    UW rows = 0, width = 0;
    for (char32_t* t = end; *t;) {
        while (*t == U' ') t++;
        char32_t* e = t;
        while (*e && *e != U' ') e++;
        if (e > t) rows++, width = std::max(width, UW(e - t));
        t = e;
    }
    slotrelease(&reg(REG_LEFT).pocket);
    if (rows) {
        W* m = getarray(ET_WCHAR32, 2, rows * width);
        pshape(m)[0] = W(rows);
        pshape(m)[1] = W(width);
        char32_t* d = static_cast<char32_t*>(pdata(m));
        std::fill(d, d + rows * width, U' ');
        UW r = 0;
        for (char32_t* t = end; *t;) {
            while (*t == U' ') t++;
            char32_t* e = t;
            while (*e && *e != U' ') e++;
            if (e > t) std::copy(t, e, d + width * r++);
            t = e;
        }
        reg(REG_LEFT) = RegisterSlot{A(m), 0, 0};
    }
    // instances still waiting for their destructors (behind a suspended one) wait no more
    ooreleaseq();
    ErrorCleanup incomplete;
    errclean_push(&incomplete, copyincomplete, nullptr);
    int32_t r = copynamed(name, UW(n), keep, false);
    errclean_pop(&incomplete);
    // the names go whether or not the copy was made
    slotrelease(&reg(REG_LEFT).pocket);
    if (r) ws_sayrefused(r, &copysearch);
}

}  // namespace

void cmd_copy(char32_t* arg) { copycmd(arg, KEEP_COPY); }
void cmd_pcopy(char32_t* arg) { copycmd(arg, KEEP_PCOPY); }

void wsfromcode_init() {
    loadfromcode.load = ws_loadfromcode;
    loadfromcode.copy = copyfromcode;
}
