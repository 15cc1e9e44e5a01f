// The edit object, its line records and edit types, and the loading of a
// value's lines.
#include "editor/editobj.h"

#include <cstring>

#include "editor/editcheck.h"
#include "editor/edittext.h"
#include "editor/srcfile.h"
#include "exec/bind.h"
#include "format/display.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "classes/scriptsvc.h"
#include "session/minihdr.h"
#include "session/scriptfile.h"
#include "session/subnr.h"
#include "state/aplerror.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/thread.h"
#include "state/threadfns.h"
#include "state/symtab.h"
#include "sysfns/quadavu.h"

EditTypeRow edittypes[EDITTYPES + 1] = {
    {u"Unknown", U'?', 0, 0},
    {u"Function", U'∇', U'∇', 0x3a},
    {u"Character Array", U'-', U'-', 0x10},
    {u"Numeric Array", U'~', 0, 0x10},
    {u"Mixed Array", U'+', 0, 0x10},
    {u"Nested Array", U'∊', U'∊', 0x10},
    {u"OR", U'∇', 0, 0x10},
    {u"Native File", U'$', 0, 0x10},
    {u"Character Vector", U'→', U'→', 0x10},
    {u"Namespace", U'⍟', U'⍟', 0x17a},
    {u"Class", U'○', U'○', 0x17a},
    {u"Interface", U'∘', U'∘', 0x17a},
    {u"Session", 0, 0, 0},
    {u"Function Signature", 0, 0, 0x10},
    {u"Source File", 0, U'/', 0},
    {u"Multiple Objects", 0, 0, 0x17a},
    {nullptr, 0, 0, 0},
};

EditHooks edithooks;

void edit_release(W* slot) {
    if (isref(*slot)) _relpref(slot);
    *slot = 0;
}

namespace {
constexpr int ASIDE[3] = {REG_LEFT, REG_RIGHT, REG_RESULT};
}

void edit_regsaside(ProtectedLocal* saved) {
    protpushn(saved, 3);
    for (int k = 0; k < 3; k++) {
        saved[k].pocket = reg(ASIDE[k]).pocket;
        reg(ASIDE[k]).pocket = 0;
    }
}

void edit_regsback(ProtectedLocal* saved) {
    for (int k = 2; k >= 0; k--) {
        slotrelease(&reg(ASIDE[k]).pocket);
        reg(ASIDE[k]).pocket = saved[k].pocket;
        saved[k].pocket = 0;
    }
}

namespace {
void putspaceback(void* data) {
    auto* h = static_cast<SpaceHold*>(data);
    if (h->withregs) edit_regsback(h->regs);
    nssetcurthis(isref(h->ns.pocket) ? P(h->ns.pocket) : nullptr, isref(h->inst.pocket) ? P(h->inst.pocket) : nullptr);
}
}  // namespace

void edit_holdspace(SpaceHold* h, bool withregs) {
    protpush(&h->ns, si_ref(stateentry(SE_CURNS)));
    protpush(&h->inst, si_ref(stateentry(SE_CURINST)));
    h->withregs = withregs;
    if (withregs) edit_regsaside(h->regs);
    errclean_push(&h->clean, putspaceback, h);
}

void edit_spaceback(SpaceHold* h) {
    errclean_pop(&h->clean);
    putspaceback(h);
    prot_cutback(&h->ns);
}

int edittype_row(uint32_t value) {
    for (int r = 1; r < EDITTYPES; r++)
        if (edittype_value(r) == value) return r;
    return 0;
}

namespace {

// A record of n words, zeroed, with count 1.
W* zeroed(uint32_t kw, W n) {
    W* p = getspace(n);
    std::memset(p + 1, 0, size_t(n - 1) * sizeof(W));
    pcount(p) = 1;
    kindword(p) = kw;
    return p;
}

// The array in slot becomes a nested vector of its rows (a matrix), or of
// itself (a scalar or vector); a nested vector stays.
void asrows(W* slot) {
    W* v = P(*slot);
    if (pkind(v) == PK_NESTED && prank(v) == 1) return;
    if (pkind(v) == PK_SIMPLE && prank(v) == 2) {
        UW rows = pshape(v)[0], cols = pshape(v)[1];
        uint32_t t = ptype(v);
        ProtectedLocal out;
        protpush(&out, A(getarray(ET_NESTED, 1, rows)));
        for (UW r = 0; r < rows; r++) {
            W* row = getarray(t, 1, cols);
            v = P(*slot);
            std::memcpy(pdata(row), static_cast<uint8_t*>(pdata(v)) + r * cols * typeinfo[t].bytes,
                        cols * typeinfo[t].bytes);
            static_cast<W*>(pdata(P(out.pocket)))[r] = A(row);
        }
        edit_release(slot);
        *slot = out.pocket;
        out.pocket = 0;
        protdrop(&out);
        return;
    }
    W* one = getarray(ET_NESTED, 1, 1);
    static_cast<W*>(pdata(one))[0] = *slot;
    *slot = A(one);
}

// The character vector in slot cut at its separator into a nested vector of
// lines; the separator's kind goes to the edit object.
void splitvector(W* ref, W* slot) {
    uint32_t nl = avu_code(3);
    W* v = P(*slot);
    UW n = pocketcount(v);
    uint32_t sep = 0;
    for (UW i = 0; i < n && !sep; i++) {
        uint32_t c = charat(v, i);
        if (c == 10 || c == nl) sep = c;
    }
    eo(ref)->linesep = sep == 10 ? 1 : 0;
    UW lines = 1;
    for (UW i = 0; i < n; i++) lines += sep && charat(v, i) == sep;
    ProtectedLocal out;
    protpush(&out, A(getarray(ET_NESTED, 1, lines)));
    UW from = 0;
    for (UW k = 0; k < lines; k++) {
        v = P(*slot);
        UW to = from;
        while (to < n && !(sep && charat(v, to) == sep)) to++;
        W* line = getarray(ET_WCHAR32, 1, to - from);
        v = P(*slot);
        auto* d = static_cast<uint32_t*>(pdata(line));
        for (UW i = from; i < to; i++) d[i - from] = charat(v, i);
        static_cast<W*>(pdata(P(out.pocket)))[k] = A(line);
        from = to + 1;
    }
    edit_release(slot);
    *slot = out.pocket;
    out.pocket = 0;
    protdrop(&out);
}

// Every item of a nested vector is a simple character vector.
bool alltextvectors(W* v) {
    UW n = pocketcount(v);
    for (UW i = 0; i < n; i++) {
        W* it = P(static_cast<W*>(pdata(v))[i]);
        if (!isref(A(it)) || pkind(it) != PK_SIMPLE || prank(it) != 1 || !(typeinfo[ptype(it)].flags & TF_CHAR))
            return false;
    }
    return true;
}

// A nested vector of one empty text.
W* emptytext() {
    W* one = getarray(ET_NESTED, 1, 1);
    static_cast<W*>(pdata(one))[0] = si_ref(rootarea[RW_EMPTYSTR]);
    return one;
}

// The value in the right register as its display form, rows in the result
// register; no value as one empty line.
void displayform() {
    if (!isref(reg(REG_RIGHT).pocket)) {
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(emptytext());
        return;
    }
    disparray(DM_EDITOR);
    slotrelease(&reg(REG_LEFT).pocket);
    asrows(&reg(REG_RESULT).pocket);
}

// Type Function with its lines, or OR (mode 2) shown as display form.
bool asfunction(W* ref, int mode) {
    if (mode == 2) {
        eo(ref)->edittype = EDT_OR;
        return true;
    }
    eo(ref)->edittype = EDT_FUNCTION;
    eo(ref)->readonly &= ER_ASKED;
    sub_nr();
    editref_reload(ref);
    jedit_checktext(ref);
    return false;
}

// The characters of line i of the edit object at source (the line buffer
// for the checked-out line), as the script readers take them.
const char32_t* linechars(void* source, UW i, UW* n) {
    W* t = P(jedit_linetext(static_cast<W*>(source), W(i)));
    *n = pocketcount(t);
    return static_cast<const char32_t*>(pdata(t));
}

// Whether the n characters at s are word, ignoring ASCII case.
bool isword(const char32_t* s, UW n, const char32_t* word) {
    UW k = 0;
    for (; k < n && word[k]; k++)
        if ((s[k] | 0x20) != word[k]) return false;
    return k == n && !word[k];
}

// A script line opening a space (1, the name's column and length in *at,
// *len), ending one (-1), or neither (0).
int spaceline(const char32_t* s, UW n, UW* at, UW* len) {
    static const char32_t* const opens[] = {U"namespace", U"class", U"interface"};
    static const char32_t* const ends[] = {U"endnamespace", U"endclass", U"endinterface"};
    UW c = 0;
    while (c < n && (s[c] == ' ' || s[c] == '\t')) c++;
    if (c == n || s[c] != ':') return 0;
    UW w = ++c;
    while (w < n && ((s[w] | 0x20) >= 'a' && (s[w] | 0x20) <= 'z')) w++;
    for (const char32_t* e : ends)
        if (isword(s + c, w - c, e)) return -1;
    bool open = false;
    for (const char32_t* o : opens) open |= isword(s + c, w - c, o);
    if (!open) return 0;
    while (w < n && s[w] == ' ') w++;
    UW k = 0;
    while (w + k < n && s[w + k] != ' ' && s[w + k] != ':') k++;
    *at = w;
    *len = k;
    return k ? 1 : 0;
}

// The names of the scripts around the current line, outermost first joined
// by full stops, in the result register: false when no script opens above it.
bool currentscripts(W* ref) {
    constexpr int DEPTH = 64;
    struct Opened { UW line, at, len; } stack[DEPTH];
    int depth = 0, kept = 0;
    UW total = 0;
    W cur = eo(ref)->curline;
    for (W i = 0; i <= cur && i < eo(ref)->linecount; i++) {
        UW n, at = 0, len = 0;
        const char32_t* s = linechars(ref, UW(i), &n);
        int k = spaceline(s, n, &at, &len);
        // the line that ends a script still belongs to it
        if (k < 0 && i < cur && depth) depth--;
        if (k > 0 && depth < DEPTH) stack[depth++] = {UW(i), at, len};
    }
    for (int d = 0; d < depth; d++) total += stack[d].len + (d != 0);
    if (!depth) return false;
    W* v = getarray(ET_WCHAR32, 1, total);
    auto* out = static_cast<uint32_t*>(pdata(v));
    for (int d = 0; d < depth; d++) {
        if (d) out[kept++] = '.';
        std::memcpy(out + kept, static_cast<uint32_t*>(pdata(P(jedit_linetext(ref, W(stack[d].line))))) + stack[d].at,
                    stack[d].len * 4);
        kept += int(stack[d].len);
    }
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(v);
    return true;
}

// The edited name's value, or the value given when the object edits no name.
W namevalue(W* ref, W given) {
    W n = eo(ref)->name;
    return isref(n) ? symget(P(n)) : given;
}

}  // namespace

W* editobj_new(uint32_t type) {
    W* lines = editlines_empty();
    ProtectedLocal held;
    protpush(&held, A(lines));
    W* p = zeroed(KW_EDITOBJ, EDITOBJ_WORDS);
    auto* E = reinterpret_cast<EditObject*>(p);
    E->nrefs = 8;
    E->lines = held.pocket;
    held.pocket = 0;
    protdrop(&held);
    E->edittype = type;
    E->linecount = 1;
    E->bufline = -1;
    E->lnwidth = jedit_lnwidth(1);
    return p;
}

W* editline_new(W* textslot) {
    W* p = zeroed(KW_EDITLINE, EDITLINE_WORDS);
    auto* l = reinterpret_cast<EditLine*>(p);
    l->nrefs = 4;
    l->text = si_ref(*textslot);
    return p;
}

W* editlines_empty() {
    ProtectedLocal text, line;
    protpush(&text, A(getarray(ET_WCHAR32, 1, 0)));
    kindword(P(text.pocket)) |= KW_KEEPTYPE;
    protpush(&line, A(editline_new(&text.pocket)));
    W* v = getarray(ET_NESTED, 1, 1);
    static_cast<W*>(pdata(v))[0] = line.pocket;
    line.pocket = 0;
    protdrop(&line);
    protdrop(&text);
    return v;
}

W jedit_lnwidth(W count) {
    W m = count > 1 ? count - 1 : 1, w = 4;
    for (; m >= 10; m /= 10) w++;
    return w;
}

void editref_reload(W* ref) {
    ProtectedLocal val, out;
    protpush(&val, reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = 0;
    W* v = P(val.pocket);
    bool keep = !isarray(v) || prank(v) == 0 || pocketcount(v) != 0;
    if (!keep) {
        edit_release(&val.pocket);
        val.pocket = A(emptytext());
    } else if (!isarray(v) || pkind(v) != PK_NESTED || prank(v) != 1) {
        // a simple vector is one line, a matrix its rows
        asrows(&val.pocket);
    }
    v = P(val.pocket);
    UW n = isarray(v) && pkind(v) == PK_NESTED ? pocketcount(v) : 1;
    if (n > 0xFFFFFFFFu) aplerror(10, 112, 0, __FILE_NAME__, __LINE__);
    protpush(&out, A(getarray(ET_NESTED, 1, n)));
    for (UW i = 0; i < n; i++) {
        ProtectedLocal text;
        W it = static_cast<W*>(pdata(P(val.pocket)))[i];
        protpush(&text, si_ref(it));
        W* t = P(text.pocket);
        if (pkind(t) == PK_SIMPLE && prank(t) == 0) {
            W* vec = getarray(ptype(t), 1, 1);
            t = P(text.pocket);
            std::memcpy(pdata(vec), pdata(t), typeinfo[ptype(t)].bytes ? typeinfo[ptype(t)].bytes : 1);
            edit_release(&text.pocket);
            text.pocket = A(vec);
        }
        tochartype(&text.pocket, ET_WCHAR32, 1);
        W* line = editline_new(&text.pocket);
        static_cast<W*>(pdata(P(out.pocket)))[i] = A(line);
        protdrop(&text);
    }
    EditObject* E = eo(ref);
    edit_release(&E->outline);
    edit_release(&E->lines);
    E->lines = out.pocket;
    out.pocket = 0;
    E->linecount = W(n);
    E->bufline = -1;
    if (E->curline >= E->linecount) E->curline = E->linecount ? E->linecount - 1 : 0;
    E->topline = 0;
    E->widest = 0;
    E->lnwidth = jedit_lnwidth(E->linecount);
    protdrop(&out);
    protdrop(&val);
}

void jedit_settext(W* ref, uint32_t nameclass) {
    edit_release(&eo(ref)->lines);
    W* empty = editlines_empty();
    EditObject* E = eo(ref);
    E->lines = A(empty);
    E->linecount = 1;
    E->bufline = -1;
    E->readonly |= ER_DISPLAY;
    if (!E->edittype) E->edittype = EDT_FUNCTION;
    bool display = true;
    W* v = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    uint32_t kind = v ? pkind(v) : 16;
    if (kind == PK_FRAME && (ptag(v) == TAG_NAMESPACE || ptag(v) == TAG_NSREF)) {
        E->edittype = EDT_NAMESPACE;
        edit_release(&E->script);
    } else if (kind == PK_FUNCTION || (kind == PK_FRAME && ptag(v) == TAG_DFN) ||
               (kind == PK_DERIVED && isidiomdfnvalue(A(v)))) {
        display = asfunction(ref, nameclass == 2 ? 2 : 1);
    } else if (kind == PK_DERIVED) {
        E->edittype = EDT_FUNCTION;
    } else if (kind == PK_FRAME) {
        E->edittype = EDT_NUMARRAY;
    } else if (kind == PK_RESOURCE) {
        E->edittype = EDT_NESTEDARRAY;
    } else if (kind == PK_NESTED) {
        if (allsimplescalars(v)) {
            E->edittype = EDT_MIXEDARRAY;
        } else {
            E->edittype = EDT_NESTEDARRAY;
            if (prank(v) == 1 && alltextvectors(v)) {
                slotrelease(&reg(REG_RESULT).pocket);
                reg(REG_RESULT).pocket = si_ref(A(v));
                editref_reload(ref);
                display = false;
            }
        }
    } else if (kind == PK_SIMPLE && !(typeinfo[ptype(v)].flags & TF_CHAR)) {
        E->edittype = EDT_NUMARRAY;
    } else if (kind == PK_SIMPLE) {
        E->edittype = EDT_CHARARRAY;
        if (prank(v) == 1 || prank(v) == 2) {
            slotrelease(&reg(REG_RESULT).pocket);
            reg(REG_RESULT).pocket = si_ref(A(v));
            if (prank(v) == 1) {
                E->edittype = EDT_CHARVECTOR;
                splitvector(ref, &reg(REG_RESULT).pocket);
            } else {
                asrows(&reg(REG_RESULT).pocket);
            }
            editref_reload(ref);
            display = false;
        }
    }
    E = eo(ref);
    if (isref(E->name) && symclass(P(E->name)) == NC_NET) display = true;
    if (!display) {
        E->readonly &= ~ER_DISPLAY;
        return;
    }
    E->readonly |= ER_DISPLAY;
    W shown = namevalue(ref, reg(REG_RIGHT).pocket);
    if (shown != reg(REG_RIGHT).pocket) {
        si_ref(shown);
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = shown;
    }
    W* s = isref(shown) ? P(shown) : nullptr;
    uint32_t sub = s && pkind(s) == PK_SUBTYPED ? kindword(s) & 0xF00000u : 0;
    if (sub == 0x400000u || sub == 0x100000u) eo(ref)->edittype = EDT_SIGNATURE;
    displayform();
    editref_reload(ref);
}

int jedit_newtext(W* ref, W line) {
    EditObject* E = eo(ref);
    if (E->edittype == EDT_FUNCTION) {
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(jedit_nametext(ref));
        asrows(&reg(REG_RESULT).pocket);
        editref_reload(ref);
        E = eo(ref);
        E->curline = line < E->linecount ? line : 0;
        E->curcol = W(pocketcount(P(eline(ref, E->curline)->text)));
        return 0;
    }
    slotrelease(&reg(REG_RESULT).pocket);
    if (E->edittype & EDT_SCRIPTS) {
        ProtectedLocal name;
        protpush(&name, A(jedit_nametext(ref)));
        W* n = P(name.pocket);
        UW len = pocketcount(n);
        char16_t buf[256];
        if (len > 255) len = 255;
        for (UW i = 0; i < len; i++) buf[i] = char16_t(charat(n, i));
        reg(REG_RESULT).pocket = A(scriptskel(buf, len, int32_t(eo(ref)->edittype)));
        protdrop(&name);
    } else {
        reg(REG_RESULT).pocket = A(emptytext());
    }
    editref_reload(ref);
    return eo(ref)->linecount > 1;
}

W* jedit_nametext(W* ref) {
    W n = eo(ref)->name;
    if (!isref(n)) return getarray(ET_WCHAR32, 1, 0);
    UW len = symnamelen(P(n));
    W* v = getarray(ET_WCHAR32, 1, len);
    const char16_t* s = symname(P(eo(ref)->name));
    auto* d = static_cast<uint32_t*>(pdata(v));
    for (UW i = 0; i < len; i++) d[i] = s[i];
    return v;
}

bool jedit_textname(W* ref) {
    slotrelease(&reg(REG_RESULT).pocket);
    EditObject* E = eo(ref);
    W* t = P(jedit_linetext(ref, 0));
    const char32_t* s = static_cast<const char32_t*>(pdata(t));
    UW n = pocketcount(t), at = 0, len = 0;
    if (E->edittype == EDT_FUNCTION) {
        const char16_t* h = fnheader_name(s, n, &len);
        if (!h) return false;
        W* v = getarray(ET_WCHAR32, 1, len);
        auto* d = static_cast<uint32_t*>(pdata(v));
        for (UW i = 0; i < len; i++) d[i] = h[i];
        reg(REG_RESULT).pocket = A(v);
        return true;
    }
    if (!(E->edittype & EDT_SCRIPTS)) return false;
    // the first line that is not blank or a comment opens the script
    UW first = 0;
    if (scriptname(ref, UW(E->linecount), linechars, &first, &at, &len)) {
        W* v = getarray(ET_WCHAR32, 1, len);
        std::memcpy(pdata(v), static_cast<uint32_t*>(pdata(P(jedit_linetext(ref, W(first))))) + at, len * 4);
        reg(REG_RESULT).pocket = A(v);
        return true;
    }
    // else the first line: blanks, colons, the keyword, blanks; the name runs to a blank or colon
    while (at < n && s[at] == ' ') at++;
    while (at < n && s[at] == ':') at++;
    while (at < n && s[at] != ' ') at++;
    while (at < n && s[at] == ' ') at++;
    while (at + len < n && s[at + len] != ' ' && s[at + len] != ':') len++;
    if (!len) return false;
    W* v = getarray(ET_WCHAR32, 1, len);
    t = P(jedit_linetext(ref, 0));
    std::memcpy(pdata(v), static_cast<uint32_t*>(pdata(t)) + at, len * 4);
    reg(REG_RESULT).pocket = A(v);
    return true;
}

void jedit_enterspace(W* ref) {
    EditObject* E = eo(ref);
    W* ns = isref(E->space) ? nsderef(P(E->space)) : rootns();
    W v = isref(E->name) ? symget(P(E->name)) : 0;
    if (ns && isref(v) && pkind(P(v)) == PK_RESOURCE && (kindword(P(v)) & 0xFFF0u) == 0x1D0u && nsparent(ns))
        ns = nsparent(ns);
    nssetcurthis(ns, isref(E->instance) ? P(E->instance) : nullptr);
}

W* jedit_caption(W* ref) {
    ProtectedLocal name, path;
    uint32_t type = uint32_t(eo(ref)->edittype);
    if (type & EDT_SCRIPTS) {
        // the script the cursor is in, within the scripts around it
        protpush(&name, currentscripts(ref) || jedit_textname(ref) ? reg(REG_RESULT).pocket : 0);
        reg(REG_RESULT).pocket = 0;
    } else if (type == EDT_FUNCTION) {
        protpush(&name, jedit_textname(ref) ? reg(REG_RESULT).pocket : 0);
        reg(REG_RESULT).pocket = 0;
    } else if (W* file = type == EDT_SOURCEFILE ? jedit_srclink(ref) : nullptr) {
        protpush(&name, si_ref(file[SF_NAME]));
    } else {
        protpush(&name, A(jedit_nametext(ref)));
    }
    if (!isref(name.pocket) || !pocketcount(P(name.pocket))) {
        edit_release(&name.pocket);
        name.pocket = A(mkstr32(U"[Untitled]"));
    }
    // a source file's path is its own: no namespace before it
    W* ns = type == EDT_SOURCEFILE ? nullptr : isref(eo(ref)->space) ? nsderef(P(eo(ref)->space)) : rootns();
    UW plen = ns ? nspathput(ns, nullptr) : 0;
    protpush(&path, A(getarray(ET_WCHAR16, 1, plen)));
    if (ns) ns = isref(eo(ref)->space) ? nsderef(P(eo(ref)->space)) : rootns();
    if (ns) nspathput(ns, static_cast<char16_t*>(pdata(P(path.pocket))) + plen);
    const char16_t* pt = static_cast<const char16_t*>(pdata(P(path.pocket)));
    // the root's own "#" and the "#." before a space's name are not shown
    UW skip = plen >= 2 && pt[0] == u'#' && pt[1] == u'.' ? 2 : plen == 1 && pt[0] == u'#' ? 1 : 0;
    UW prefix = plen - skip, nlen = pocketcount(P(name.pocket));
    char16_t tid[256];
    UW tlen = thr_curtid() ? UW(thr_caption(thr_curtid(), tid, 256)) : 0;
    UW total = prefix + (prefix != 0) + nlen;
    if (total > CAPTION_MAX) total = CAPTION_MAX;
    UW withtid = tlen && total < CAPTION_THREADBELOW ? total + tlen + 3 : total;
    W* z = getarray(ET_WCHAR32, 1, withtid);
    auto* d = static_cast<uint32_t*>(pdata(z));
    pt = static_cast<const char16_t*>(pdata(P(path.pocket))) + skip;
    UW k = 0;
    for (UW i = 0; i < prefix && k < total; i++) d[k++] = pt[i];
    if (prefix && k < total) d[k++] = '.';
    for (UW i = 0; k < total; i++) d[k++] = charat(P(name.pocket), i);
    if (withtid != total) {
        d[k++] = ' ';
        d[k++] = '(';
        for (UW i = 0; i < tlen; i++) d[k++] = tid[i];
        d[k++] = ')';
    }
    protdrop(&path);
    protdrop(&name);
    return z;
}

W* jedit_fixlines(W* ref, int copy) {
    UW n = UW(eo(ref)->linecount);
    ProtectedLocal out;
    protpush(&out, A(getarray(ET_NESTED, 1, n)));
    for (UW i = 0; i < n; i++) {
        ProtectedLocal text;
        protpush(&text, si_ref(jedit_linetext(ref, W(i))));
        if (copy && (kindword(P(text.pocket)) & KW_KEEPTYPE)) {
            UW len = pocketcount(P(text.pocket));
            W* c = getarray(ET_WCHAR32, 1, len);
            std::memcpy(pdata(c), pdata(P(text.pocket)), len * 4);
            edit_release(&text.pocket);
            text.pocket = A(c);
        }
        static_cast<W*>(pdata(P(out.pocket)))[i] = text.pocket;
        text.pocket = 0;
        protdrop(&text);
    }
    W* z = P(out.pocket);
    out.pocket = 0;
    protdrop(&out);
    return z;
}

namespace {

// An int8 (bytes) or int32 vector of one field of every line.
template <class T, uint32_t Type>
W* savefield(W* ref, T (*get)(EditLine*)) {
    UW n = UW(eo(ref)->linecount);
    W* v = getarray(Type, 1, n);
    T* d = static_cast<T*>(pdata(v));
    for (UW i = 0; i < n; i++) d[i] = get(eline(ref, W(i)));
    return v;
}

template <class T>
void restorefield(W* ref, W* v, void (*set)(EditLine*, T)) {
    UW n = pocketcount(v), m = UW(eo(ref)->linecount);
    const T* d = static_cast<const T*>(pdata(v));
    for (UW i = 0; i < n && i < m; i++) set(eline(ref, W(i)), d[i]);
}

}  // namespace

W* jedit_savefolds(W* ref) {
    return savefield<int8_t, ET_INT8>(ref, [](EditLine* l) { return int8_t(l->fold); });
}
void jedit_restorefolds(W* ref, W* depths) {
    restorefield<int8_t>(ref, depths, [](EditLine* l, int8_t d) { l->fold = uint8_t(d); });
}
W* jedit_saveflags(W* ref) {
    return savefield<int32_t, ET_INT32>(ref, [](EditLine* l) { return int32_t(l->flags); });
}
void jedit_restoreflags(W* ref, W* flags) {
    restorefield<int32_t>(ref, flags, [](EditLine* l, int32_t f) { l->flags = W(uint32_t(f)); });
}

void jedit_markmodified(W* ref, W changed, W bits) {
    EditObject* E = eo(ref);
    E->changed = changed;
    W before = E->modified;
    E->modified |= bits;
    if (bits != before && E->window && edit_kind(ref) != 0 && edithooks.post) edithooks.post(ref, WM_EDITSTATUS, 3);
}
