// Opening editors and tracers.
#include "editor/editopen.h"
#include "classes/oo_core.h"
#include "classes/oo_fix.h"

#include <cstring>

#include "editor/editcheck.h"
#include "editor/editcursor.h"
#include "editor/editmarks.h"
#include "editor/editoutline.h"
#include "editor/editobj.h"
#include "editor/edittext.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "editor/quaded.h"
#include "editor/srcfile.h"
#include "editor/tracer.h"
#include "exec/apply.h"
#include "exec/scan.h"
#include "exec/startup.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/scriptfile.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

EditOpenHooks editopenhooks;

namespace {

constexpr int32_t MSG_NOSESSION = 650;   // "The editor can only be used within a Session"
constexpr uint32_t WINDOWSHIFT = 16;    // the symbol's edit-window byte
constexpr UW LINEDIGITS = 31;
// Colouring modes.
constexpr W COLOUR_NONE = 0, COLOUR_APL = 1, COLOUR_JSON = 2, COLOUR_XML = 3;

int32_t symwindow(W* sym) { return int32_t((kindword(sym) & SYMK_WINDOW) >> WINDOWSHIFT); }
void setsymwindow(W* sym, int32_t id) {
    kindword(sym) = (kindword(sym) & ~SYMK_WINDOW) | (uint32_t(id) << WINDOWSHIFT & SYMK_WINDOW);
}

void box(const char32_t* text) {
    if (edithooks.message) edithooks.message(text);
}

// The first character of the text that is not a blank, 0 for none.
char32_t firstmark(W* ref) {
    for (W i = 0; i < eo(ref)->linecount; i++) {
        W t = jedit_linetext(ref, i);
        if (!isref(t)) continue;
        for (UW j = 0; j < pocketcount(P(t)); j++)
            if (char32_t c = char32_t(charat(P(t), j)); c != U' ') return c;
    }
    return 0;
}

W colouring(W* ref) {
    W type = eo(ref)->edittype;
    if (eo(ref)->readonly & ER_DISPLAY) return COLOUR_NONE;
    if (type & EDT_COLOURED) return COLOUR_APL;
    if (type != EDT_NESTEDARRAY) return COLOUR_NONE;
    char32_t c = firstmark(ref);
    return c == U'{' || c == U'[' ? COLOUR_JSON : c == U'<' ? COLOUR_XML : COLOUR_NONE;
}

// The window being opened, for the clean-up of an error.
struct Opening {
    int32_t id;
};
void openfailed(void* data) {
    int32_t id = static_cast<Opening*>(data)->id;
    if (id > 0 && jwm_indexbyid(id) >= 0) jwm_closewindow(id, 0);
}

// The bits the native window is made with.
uint32_t createflags(W* ref, uint32_t flags) {
    EditObject* E = eo(ref);
    uint32_t f = flags;
    if (E->edittype == EDT_FUNCTION) f |= EOW_FUNCTION;
    if ((E->edittype & EDT_OUTLINED) && !(flags & EOF_NOTREE)) f |= EOW_TREE;
    if (E->linecount > E->rows || E->topline) f |= EOW_VSCROLL;
    W text = E->cols - E->lnwidth, widest = jedit_widest(ref);
    E = eo(ref);
    W need = E->cols + E->leftcol - E->lnwidth;
    if (text < (widest > need ? widest : need)) f |= EOW_HSCROLL;
    if (editopenhooks.tracking && editopenhooks.tracking()) f |= EOW_TRACKING;
    if (quadedstate.waiting) f |= EOW_EDWAIT;
    return f;
}

// The flags a window opened from the source window inherits.
uint32_t inherited(int32_t source) {
    uint32_t f = 0;
    if (source == -1) {
        for (W* fr = sitop(); fr; fr = isref(fr[F_LINK]) ? P(fr[F_LINK]) : nullptr) {
            uint32_t c = pclass(fr);
            if (c == FC_FUNCTION || c == FC_BASE) break;
            if (ptag(fr) != frametag(FC_MARKER, MK_QUADED)) continue;
            W o = fr[EDF_OPTIONS];
            if (o & EDO_READONLY) f |= EOF_READONLY;
            if (o & EDO_ALLOW) f |= EOF_NAMEALLOW;
            if (o & EDO_DISALLOW) f |= EOF_NAMEREFUSE;
            break;
        }
        return f;
    }
    int32_t index = jwm_indexbyid(source);
    if (index <= 0) return 0;
    ProtectedLocal ed;
    protpush(&ed);
    editref_set(&ed.pocket, index);
    if (isref(ed.pocket)) {
        if (eo(&ed.pocket)->readonly & ER_ASKED) f |= EOF_READONLY;
        if (eo(&ed.pocket)->nameedit == NE_ALLOW) f |= EOF_NAMEALLOW;
        if (eo(&ed.pocket)->nameedit == NE_DISALLOW) f |= EOF_NAMEREFUSE;
    }
    protdrop(&ed);
    return f;
}

}  // namespace

bool jedit_bindscript(W* ref, W value) {
    W* ns = isnsvalue(value) ? oons(value) : nullptr;
    if (!ns || (ns[NS_FLAGS] & OOF_INSTANCE)) return false;
    W* top = ns;
    while (top && (top[NS_FLAGS] & OOF_NESTED)) top = nsparent(top);
    W* parent = top ? nsparent(top) : nullptr;
    if (!parent || !isref(top[NS_NAME])) return false;
    // the script is edited as its own name, in the space that holds it
    W* name = P(top[NS_NAME]);
    W* sym = find_symbol_in(P(parent[NS_TREE]), symname(name), symnamelen(name), ET_WCHAR16, 1);
    W source = ooinfoitem(ns, CI_SOURCE);
    if (!sym || !isref(source) || pkind(P(source)) != PK_NESTED || pocketcount(P(source)) != 3) return false;
    // a nested space's own lines start further down its script
    const W* range = static_cast<W*>(pdata(P(source)));
    W first = pock_firstint64(P(range[2])) ? W(pock_firstint64(P(range[1]))) : 0;
    const W flags = top[NS_FLAGS];
    ProtectedLocal held[3];   // the script's space, its name's symbol, its lines
    protpushn(held, 3);
    held[0].pocket = si_ref(A(top));
    held[1].pocket = si_ref(A(sym));
    held[2].pocket = scriptsrc(P(held[0].pocket), false);
    if (!held[2].pocket) {
        prot_cutback(&held[0]);
        return false;
    }
    EditObject* E = eo(ref);
    edit_release(&E->name);
    E->name = held[1].pocket;
    held[1].pocket = 0;
    edit_release(&E->space);
    E->space = si_ref(A(nsparent(P(held[0].pocket))));
    edit_release(&E->script);
    E->script = si_ref(ooinfoitem(P(held[0].pocket), CI_SOURCE));
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = held[2].pocket;
    held[2].pocket = 0;
    editref_reload(ref);
    E = eo(ref);
    E->edittype = flags & OOF_CLASS ? EDT_CLASS : flags & OOF_INTERFACE ? EDT_INTERFACE : EDT_NAMESPACE;
    E->readonly &= ER_ASKED;
    E->curline += first;
    prot_cutback(&held[0]);
    return true;
}

namespace {

// The value shown loaded as the text of the editor being opened: one given
// in the result register, else the name's own; false for a locked function,
// which is not shown.
bool loadvalue(W* ref, int32_t kind, W line, uint32_t type, uint32_t flags) {
    // the value shown: one given, else the name's own
    ProtectedLocal value;
    protpush(&value, reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = 0;
    if (!isref(value.pocket)) value.pocket = si_ref(symget(P(eo(ref)->name)));
    uint32_t cls = symclass(P(eo(ref)->name));
    if (!value.pocket) {
        eo(ref)->readonly &= ER_ASKED;
        eo(ref)->edittype = type ? type : EDT_FUNCTION;
        jedit_newtext(ref, line);
    } else if (isref(value.pocket) && pkind(P(value.pocket)) == PK_FUNCTION &&
               (kindword(P(value.pocket)) & FNK_LOCKED)) {
        if (kind == JK_EDITOR) {
            if (flags & EOF_EXTERNAL) {
                if (editopenhooks.status) editopenhooks.status(U"Can't Edit");
            } else {
                box(U"Can't Edit");
            }
        }
        protdrop(&value);
        return false;
    } else if (jedit_bindscript(ref, value.pocket)) {
    } else {
        // the value is loaded from the right-argument register
        W keep = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = value.pocket;
        value.pocket = keep;
        jedit_settext(ref, cls);
        keep = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = value.pocket;
        value.pocket = keep;
    }
    protdrop(&value);
    return true;
}

}  // namespace

int32_t jedit_findeditor(bool (*claims)(W* ref, const void* want), const void* want) {
    if (!jwm_table()) return 0;
    ProtectedLocal ed;
    protpush(&ed);
    int32_t found = 0;
    for (int32_t i = 1; i < jwm.count && !found; i++) {
        if (jwm_kind(i) != JK_EDITOR) continue;
        editref_set(&ed.pocket, i);
        if (isref(ed.pocket) && claims(&ed.pocket, want)) found = jwm_record(i)[JR_ID];
    }
    protdrop(&ed);
    if (found) jwm_activate(found);
    return found;
}

int32_t jedit_findwindow() {
    if (!isref(reg(REG_RIGHT).pocket)) return 0;
    return jedit_findeditor(
        [](W* ref, const void*) {
            if (eo(ref)->name != reg(REG_RIGHT).pocket) return false;
            eo(ref)->edwait = quadedstate.waiting;
            return true;
        },
        nullptr);
}

int32_t jedit_open(int32_t kind, W line, W col, uint32_t type, int32_t* out, W parent, uint32_t flags, W extra) {
    if (!jwm.active || !jwm_table()) aplerror(ERR_DOMAIN, MSG_NOSESSION, 0, "editopen", __LINE__);
    if (kind == JK_TRACER && editopenhooks.takeover)
        if (int32_t id = editopenhooks.takeover(flags)) return id;
    // a source file: its name, from the result register (empty: a new file)
    const bool file = type == EDT_SOURCEFILE;
    char32_t filename[SCRIPTNAMEMAX + 1] = {};
    if (file) {
        W name = reg(REG_RESULT).pocket;
        if (isref(name) && nametext(P(name), filename) < 0) {
            box(U"The filename is too long");
            return 0;
        }
        slotrelease(&reg(REG_RESULT).pocket);
    }
    if (kind == JK_EDITOR && !(flags & EOF_EXTERNAL))
        if (int32_t id = file ? (*filename ? srcfile_findwindow(filename) : 0) : jedit_findwindow()) return id;
    W* sym = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (!sym && !file) return 0;
    // a claim by a window that has gone no longer holds the name
    if (int32_t claim = sym ? symwindow(sym) : 0) {
        if (jwm_indexbyid(claim) > 0 && jwm_kindbyid(claim) == JK_EDITOR) return 0;
        setsymwindow(sym, 0);
    }
    Opening opening = {0};
    ErrorCleanup cleanup;
    errclean_push(&cleanup, openfailed, &opening);
    ProtectedLocal ed;
    protpush(&ed, A(editobj_new(EDT_FUNCTION)));
    W* ref = &ed.pocket;
    EditObject* E = eo(ref);
    E->homeline = E->curline = line;
    E->homecol = E->curcol = col;
    E->edwait = quadedstate.waiting;
    if (flags & EOF_READONLY) E->readonly = ER_ASKED;
    E->nameedit = flags & EOF_NAMEALLOW ? NE_ALLOW : flags & EOF_NAMEREFUSE ? NE_DISALLOW : NE_DEFAULT;
    E->openflags = W(flags);
    E->name = si_ref(reg(REG_RIGHT).pocket);
    E->space = si_ref(curns() ? A(curns()) : 0);
    // a source file's text is the file's, linked; one that cannot be read opens nothing
    if (file) E->edittype = EDT_SOURCEFILE;
    if (file ? *filename && srcfile_load(ref, filename) : !loadvalue(ref, kind, line, type, flags)) {
        protdrop(&ed);
        errclean_pop(&cleanup);
        return 0;
    }
    jedit_openmarks(ref, kind);
    jedit_checkscript(ref);
    E = eo(ref);
    if (E->curline >= E->linecount) E->curline = 0;
    bool fit = (kind == JK_TRACER && !trace_single()) || E->readonly || (flags & EOF_EXTERNAL);
    jedit_wsize(ref, fit);
    E = eo(ref);
    if ((flags & EOF_EXTERNAL) && E->edittype == EDT_SIGNATURE) {
        E->reqrows = E->linecount;
        E->reqcols = jedit_widest(ref);
        E = eo(ref);
    }
    E->rows = E->reqrows;
    E->cols = E->reqcols;
    E->colouring = colouring(ref);
    E = eo(ref);
    E->repaint = 1;
    E->redraw = 4;
    E->lnwidth = jedit_lnwidth(E->linecount);
    int32_t id = jwm_newwindow(kind, int32_t(E->topline), int32_t(E->leftcol), int32_t(E->curline - E->topline),
                               int32_t(E->curcol + gutter_width(ref) - eo(ref)->leftcol), 0, 0, ed.pocket);
    opening.id = id;
    int32_t index = jwm_indexbyid(id);
    if (jwmsvc.remote && jwmsvc.remote()) {
        if (!(flags & EOF_EXTERNAL) && jwmsvc.remotesend)
            jwmsvc.remotesend("OpenWindow", id, kind == JK_TRACER && editopenhooks.thread ? editopenhooks.thread() : 0);
    } else if (out) {
        *out = 1;
    } else if (editopenhooks.create && jwm.count <= JWM_MAXWINDOWS) {
        uint32_t f = createflags(ref, flags);
        W hwnd = editopenhooks.create(ref, kind, int32_t(eo(ref)->rows), int32_t(eo(ref)->cols), parent, extra, f);
        if (!hwnd) aplerror(ERR_LIMIT, 0, 0, "editopen", __LINE__);
        jwm_record(index)[JR_HWND] = int32_t(hwnd);
        eo(ref)->window = hwnd;
    }
    if (kind == JK_EDITOR && isref(eo(ref)->name)) setsymwindow(P(eo(ref)->name), id);
    if (edithooks.post) edithooks.post(ref, WM_EDITSTATUS, -1);
    if (!out) {
        eo(ref)->resizelock = 0;
        bool tracking = editopenhooks.tracking && editopenhooks.tracking();
        if (!tracking && !(flags & EOF_NOACTIVATE)) jwm_activate(id);
        if (eo(ref)->curline) jedit_showcursor(ref, 0);
    }
    if (flags & EOF_DISPLAYONLY) {
        eo(ref)->readonly |= ER_DISPLAY;
        eo(ref)->nameedit = NE_DISALLOW;
    }
    if (editopenhooks.title) editopenhooks.title(ref);
    protdrop(&ed);
    errclean_pop(&cleanup);
    return id;
}

void jedit_edfixed(W* ref) {
    if (!quadedstate.waiting) return;
    if (eo(ref)->edittype != EDT_FUNCTION || !jedit_textname(ref)) {
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(jedit_nametext(ref));
    }
    ProtectedLocal name;
    protpush(&name, reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = 0;
    quaded_fixed(&name.pocket);
    protdrop(&name);
}

int32_t jedit_openfrom(int32_t kind, W line, uint32_t type, int32_t source) {
    return jedit_open(kind, line, 0, type, nullptr, 0, inherited(source), 0);
}

namespace {

// An editor opened with right and result (counted, taken) in their registers.
int64_t openwith(W right, W result, uint32_t types, int64_t asker) {
    ProtectedLocal keep;
    protpush(&keep, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = RegisterSlot{right, 0, 0};
    if (result) {
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = result;
    }
    int32_t id = jedit_openfrom(JK_EDITOR, 0, types, asker >= 0 ? int32_t(asker) : -1);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (result) slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RIGHT).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return id;
}

}  // namespace

int64_t jedit_svcopen(W* sym, int32_t, uint32_t types, int64_t asker) {
    return openwith(si_ref(A(sym)), 0, types, asker);
}

int64_t jedit_svcopenfile(const char32_t* name, UW n, int64_t asker) {
    // no symbol: the file's name in the result register
    W* v = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(v), name, n * sizeof(char32_t));
    return openwith(0, A(v), EDT_SOURCEFILE, asker);
}

void jedit_gotomember(int32_t id, const char32_t* name, UW n) {
    if (W hwnd = jwm_handlebyid(id)) jedit_gotodefinition(hwnd, name, n, 0);
}

UW jade_namelength(const char32_t* text, UW at, UW n) {
    if (UW len = dottedname(text + at, n - at, ET_WCHAR32, nullptr, nullptr)) return len;
    if (text[at] == U'⎕') {
        UW k = at + 1;
        while (k < n && namelen(text + k, ET_WCHAR32, 1)) k++;
        return k - at;
    }
    UW len = namelen(text + at, ET_WCHAR32, n - at);
    return len ? len : 1;
}

W jade_namearound(W col, NameScanner scanner, NameOpener opener, void* data) {
    W t = linebuf();
    if (!isref(t)) return 0;
    return jade_namearoundtext(static_cast<const char32_t*>(pdata(P(t))), pocketcount(P(t)), col, scanner, opener, data);
}

W jade_namearoundtext(const char32_t* text, UW n, W col, NameScanner scanner, NameOpener opener, void* data) {
    if (!n) return 0;
    UW at = 0, len = 1;
    while (at < n) {
        len = scanner(text, at, n);
        if (W(at + len) >= col) break;
        at += len;
    }
    if (at >= n) return 0;
    return opener(text, at, len, data);
}

int64_t jade_bracketline(const char32_t* text, UW at, UW n) {
    if (at >= n || text[at] != U'[') return -1;
    UW k = at + 1, digits = 0;
    uint64_t v = 0;
    while (k < n && text[k] >= U'0' && text[k] <= U'9') {
        if (++digits > LINEDIGITS) return -1;
        v = v * 10 + (text[k++] - U'0');
        // a number past 32 bits is no line number
        if (v > 0x7FFFFFFF) return -1;
    }
    if (!digits) return -1;
    while (k < n && text[k] == U' ') k++;
    return k < n && text[k] == U']' ? int64_t(v) : -1;
}

namespace {

// The ED step's opener: the name (with a line number written behind it)
// through the session's edit entry.
struct EdRequest {
    W* ref;
    int32_t id;
};
W openat(const char32_t* text, UW at, UW len, void* data) {
    auto* r = static_cast<EdRequest*>(data);
    int64_t line = jade_bracketline(text, at + len, pocketcount(P(linebuf())));
    int32_t before = jwm.count;
    int64_t id = jedit_openname(text + at, len, 0, r->id);
    if (id && jwm.count > before && quadedstate.waiting) quadedstate.waiting++;
    if (id > 0 && line >= 0) {
        ProtectedLocal ed;
        protpush(&ed);
        editref_set(&ed.pocket, jwm_indexbyid(int32_t(id)));
        // a line past the text goes to its last line
        if (isref(ed.pocket))
            jedit_setcursor(&ed.pocket, line < eo(&ed.pocket)->linecount ? line : eo(&ed.pocket)->linecount - 1, 0);
        protdrop(&ed);
    }
    return W(id);
}

}  // namespace

int32_t jedit_edname(W* ref, W col) {
    int32_t id = ref ? editref_id(ref) : 0;
    W mode = ref && id > 0 ? eo(ref)->nameedit : NE_DEFAULT;
    if (mode == NE_DISALLOW || (mode == NE_DEFAULT && aplrunning())) {
        slotrelease(&reg(REG_RIGHT).pocket);
        edit_release(&linebuf());
        return 0;
    }
    EdRequest r = {ref, id};
    return int32_t(jade_namearound(col, jade_namelength, openat, &r));
}
