// The Refactor commands' templates, enabling rule and selection analysis.
#include "tools/refactor.h"

#include <algorithm>
#include <cstring>

#include "editor/editchar.h"
#include "editor/editcursor.h"
#include "editor/editobj.h"
#include "editor/editoutline.h"
#include "editor/editsel.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/jwmentry.h"
#include "editor/seltext.h"
#include "editor/jwm.h"
#include "format/utf.h"
#include "memory/itemvector.h"
#include "session/minihdr.h"
#include "session/minitoken.h"
#include "state/stack.h"

// ---- commands and their enabling ---------------------------------------------------------

uint32_t refactor_enabled(const OutlineItem* items, int32_t line, uint32_t edittype) {
    static constexpr int32_t spaces[3] = {OK_CLASS, OK_INTERFACE, OK_NAMESPACE};
    const OutlineItem* o = ctlitemat(items, line, 3, spaces);
    const bool inclass = o ? o->code != OK_NAMESPACE : (edittype & (EDT_CLASS | EDT_INTERFACE)) != 0;
    const bool inspace = o ? o->code == OK_NAMESPACE : (edittype & EDT_NAMESPACE) != 0;
    auto bit = [](int32_t id) { return uint32_t(1) << (id - RF_ADDFIELD); };
    uint32_t on = bit(RF_MOVETOCLASS);
    if (inclass) on |= bit(RF_ADDFIELD) | bit(RF_ADDPROPERTY);
    if (inclass || inspace) on |= bit(RF_ADDMETHOD);
    return on;
}

// ---- member templates ----------------------------------------------------------------------

namespace {

// The stored lines: the first is followed by the name; ^ and ∧ stand for ∇, < for ←.
struct Template {
    int32_t kind;
    int32_t offset;
    uint32_t count;
    const char32_t* lines[10];
};
const Template templates[] = {
    {OK_CLASS, 1, 4, {U":Class ", U"", U":EndClass", U""}},
    {OK_PROPERTY, 1, 10,
     {U":Property ", U"", U"^r<get", U"r<0", U"^", U"", U"^set args", U"^", U":EndProperty", U""}},
    {OK_FIELD, 0, 1, {U":field public "}},
    {OK_FUNCTION, 1, 4, {U"^ ", U"", U"^", U""}},
    {RF_CONSTRUCTOR, 3, 6, {U"^ ", U":Access public", U":Implements constructor", U"", U"^", U""}},
};

// A vector of n 4-byte characters, kept that wide: its lines are read as such.
W* chars32(UW n) {
    W* v = getarray(ET_WCHAR32, 1, n);
    kindword(v) |= KW_KEEPTYPE;
    return v;
}

char32_t templatechar(char32_t c) { return c == U'^' || c == U'∧' ? U'∇' : c == U'<' ? U'←' : c; }

}  // namespace

int32_t refactor_template(int32_t kind, const char32_t* name, UW n) {
    const Template* t = nullptr;
    for (const Template& row : templates)
        if (row.kind == kind) t = &row;
    const UW count = t ? t->count : 0;
    W lines = itemvector(count + 1, [&](UW i) {
        const char32_t* stored = i < count ? t->lines[i] : U"";
        const UW head = std::char_traits<char32_t>::length(stored), len = head + (i || !count ? 0 : n);
        W* v = chars32(len);
        auto* d = static_cast<char32_t*>(pdata(v));
        std::copy(stored, stored + head, d);
        if (len > head) std::copy(name, name + n, d + head);
        std::transform(d, d + len, d, templatechar);
        return A(v);
    });
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = lines;
    return t ? t->offset : 0;
}

void refactor_addmember(int32_t index, int32_t command, const char32_t* name, UW n) {
    const int32_t kind = command == RF_ADDFIELD ? OK_FIELD : command == RF_ADDPROPERTY ? OK_PROPERTY : OK_FUNCTION;
    // a method belongs in the class or namespace around the cursor
    const int32_t section = command == RF_ADDMETHOD ? OK_SPACE : OK_CLASS;
    if (command != RF_ADDFIELD && command != RF_ADDPROPERTY && command != RF_ADDMETHOD) return;
    ProtectedLocal r;
    W* ref = editref_hold(&r, index >= 0 && index < jwm.count ? index : -1);
    if (editobj_is(*ref)) {
        ProtectedLocal saved[3];
        edit_regsaside(saved);
        const int32_t offset = refactor_template(kind, name, n);
        // the insertion leaves the cursor below the lines
        const W count = W(pocketcount(P(reg(REG_RIGHT).pocket)));
        jedit_gotoline(index, -1, name, n, kind, section);
        jedit_setcursor(ref, std::max<W>(eo(ref)->curline - count + offset, 0), 0);
        jedit_showcursor(ref, 0);
        edit_regsback(saved);
        prot_cutback(&saved[2]);
    }
    protdrop(&r);
}

// ---- roles --------------------------------------------------------------------------------

const char16_t* refactor_roletext(int32_t role) {
    static const char16_t* const texts[] = {u"Unknown",       u"Local",          u"Global",       u"Result",
                                            u"Left Argument", u"Right Argument", u"Function Name"};
    if (!role) return texts[0];
    int bit = 0;
    while (!(role & (1 << bit))) bit++;
    return bit < 6 ? texts[bit + 1] : texts[0];
}

// ---- the state's arrays ------------------------------------------------------------------

namespace {

W* itemsof(W v) { return static_cast<W*>(pdata(P(v))); }
UW countof(W v) { return isref(v) ? pocketcount(P(v)) : 0; }
const char32_t* charsof(W t) { return static_cast<const char32_t*>(pdata(P(t))); }

void setslot(ProtectedLocal* l, W v) {
    slotrelease(&l->pocket);
    l->pocket = v;
}

// A 4-byte character copy of item i of the nested vector in slot.
W widecopy(const W* slot, UW i) {
    const UW n = countof(itemsof(*slot)[i]);
    W* t = chars32(n);
    W* from = P(itemsof(*slot)[i]);
    auto* d = static_cast<char32_t*>(pdata(t));
    for (UW k = 0; k < n; k++) d[k] = char32_t(charat(from, k));
    return A(t);
}

void putentry(RefactorState* s, int32_t i, const RefactorEntry& e) {
    std::memcpy(static_cast<int32_t*>(pdata(P(s->slot[RS_NAMES].pocket))) + UW(i) * RF_ENTRYWORDS, &e, sizeof e);
}

// The characters of an entry's name in the text.
const char32_t* entrychars(const RefactorState* s, const RefactorEntry& e) {
    return charsof(itemsof(s->slot[RS_TEXT].pocket)[e.line - 1]) + e.offset;
}

bool samechars(W* v, const char32_t* text, UW n) {
    if (countof(A(v)) != n) return false;
    for (UW k = 0; k < n; k++)
        if (charat(v, k) != text[k]) return false;
    return true;
}

// The name table's row whose old name is the n characters at text, or -1.
W tablerow(const RefactorState* s, const char32_t* text, UW n) {
    const W table = s->slot[RS_TABLE].pocket;
    const UW rows = countof(table) / 3;
    for (UW r = 0; r < rows; r++) {
        const W old = itemsof(table)[3 * r];
        if (isref(old) && samechars(P(old), text, n)) return W(r);
    }
    return -1;
}

// Room in the name list for at least want entries: its first room, then doubled.
void nameroom(RefactorState* s, UW want) {
    const UW room = countof(s->slot[RS_NAMES].pocket) / RF_ENTRYWORDS;
    if (room >= want && isref(s->slot[RS_NAMES].pocket)) return;
    UW grown = std::max(room, RF_NAMEROOM);
    while (grown < want) grown *= 2;
    W* v = getarray(ET_INT32, 1, grown * RF_ENTRYWORDS);
    kindword(v) |= KW_KEEPTYPE;   // read as int32 words, never narrowed
    if (room) std::memcpy(pdata(v), pdata(P(s->slot[RS_NAMES].pocket)), UW(s->count) * sizeof(RefactorEntry));
    setslot(&s->slot[RS_NAMES], A(v));
}

// The scan of one line, whose characters are at text.
struct LineScan {
    RefactorState* s;
    const char32_t* text;
};

// A name not yet listed joins the list with role.
void addname(RefactorState* s, const char32_t* text, UW pos, UW len, int32_t role) {
    for (int32_t i = 0; i < s->count; i++) {
        const RefactorEntry e = refactor_entry(s, i);
        if (UW(e.length) == len && std::equal(text + pos, text + pos + len, entrychars(s, e))) return;
    }
    putentry(s, s->count++, RefactorEntry{s->scanline, int64_t(pos), int64_t(len), role, 0});
}

MiniState scanned(uint32_t cls, UW length, const MiniState& before, const MiniState& after) {
    auto* c = static_cast<LineScan*>(before.context);
    RefactorState* s = c->s;
    if (before.dfn) return after;
    if (cls == MINI_NAME || cls == MINI_QUADVAR) {
        addname(s, c->text, before.pos, length, s->role);
    } else if (cls == MINI_PRIMITIVE || cls == MINI_DIAMOND || cls == MINI_COLON) {
        const char32_t ch = c->text[before.pos];
        if (ch == U'←') {
            // what this statement assigns so far is local
            for (int32_t i = 0; i < s->count; i++) {
                RefactorEntry e = refactor_entry(s, i);
                if (e.line == s->scanline && e.offset > s->stmtstart && UW(e.offset) < before.pos) {
                    e.role = RR_LOCAL;
                    putentry(s, i, e);
                }
            }
            s->role = RR_RIGHT;
        } else if (ch == U'⋄') {
            s->role = 0;
            s->stmtstart = int32_t(before.pos);
        }
    }
    return after;
}

// ---- texts from the entries --------------------------------------------------------------

// Characters put into d, or only counted while d is null.
struct Out {
    char32_t* d;
    UW n;
    void put(char32_t c) {
        if (d) d[n] = c;
        n++;
    }
    void put(const char32_t* t, UW k) {
        for (UW i = 0; i < k; i++) put(t[i]);
    }
};

void putname(Out& o, const RefactorState* s, const RefactorEntry& e) { o.put(entrychars(s, e), UW(e.length)); }

// The name as the table renames it.
void putnewname(Out& o, const RefactorState* s, const RefactorEntry& e) {
    const W r = tablerow(s, entrychars(s, e), UW(e.length));
    if (r < 0) return putname(o, s, e);
    W* v = P(itemsof(s->slot[RS_TABLE].pocket)[3 * r + 1]);
    for (UW k = 0, n = countof(A(v)); k < n; k++) o.put(char32_t(charat(v, k)));
}

int32_t rolecount(const RefactorState* s, int32_t role) {
    int32_t k = 0;
    for (int32_t i = 0; i < s->count; i++) k += refactor_entry(s, i).role == role;
    return k;
}

// Each name of role between blanks, in parentheses when there are several and parens is set.
void rolepart(Out& o, const RefactorState* s, int32_t role, bool parens) {
    const int32_t k = rolecount(s, role);
    if (!k) return;
    if (parens && k > 1) o.put(U'(');
    for (int32_t i = 0; i < s->count; i++) {
        const RefactorEntry e = refactor_entry(s, i);
        if (e.role != role) continue;
        o.put(U' ');
        putname(o, s, e);
        o.put(U' ');
    }
    if (parens && k > 1) o.put(U')');
}

void headertext(Out& o, const RefactorState* s, RefactorForm form) {
    const bool header = form != RH_CALL;
    // no result, no arrow: "←f x" would be no header and no statement
    rolepart(o, s, RR_RESULT, header);
    if (rolecount(s, RR_RESULT)) o.put(U'←');
    rolepart(o, s, RR_LEFT, header);
    if (form == RH_NEW) o.put(U"get_", 4);
    for (int32_t i = 0; i < s->count; i++) {
        const RefactorEntry e = refactor_entry(s, i);
        if (form == RH_NEW ? e.role != RR_RESULT : e.role != RR_FNNAME) continue;
        // the call names the method by the name it is inserted under
        if (form == RH_CALL) putnewname(o, s, e);
        else putname(o, s, e);
    }
    rolepart(o, s, RR_RIGHT, header);
    if (!header || !rolecount(s, RR_LOCAL)) return;
    for (int32_t i = 0; i < s->count; i++) {
        const RefactorEntry e = refactor_entry(s, i);
        if (e.role != RR_LOCAL) continue;
        o.put(U';');
        putname(o, s, e);
    }
}

void setcall(RefactorState* s) {
    ProtectedLocal h;
    protpush(&h, refactor_header(s, RH_CALL));
    const UW n = countof(h.pocket);
    W* v = getarray(ET_WCHAR16, 1, n);
    kindword(v) |= KW_KEEPTYPE;
    auto* d = static_cast<char16_t*>(pdata(v));
    const char32_t* from = charsof(h.pocket);
    for (UW k = 0; k < n; k++) d[k] = char16_t(from[k]);
    setslot(&s->slot[RS_CALL], A(v));
    protdrop(&h);
}

// The renaming of one line: copied token by token, a name of the table put as its new name.
struct RenameScan {
    const RefactorState* s;
    const char32_t* text;
    Out o;
};

MiniState renamed(uint32_t cls, UW length, const MiniState& before, const MiniState& after) {
    auto* c = static_cast<RenameScan*>(before.context);
    if (cls == MINI_IDIOM) return after;   // its characters were copied with their own tokens
    const char32_t* t = c->text + before.pos;
    const W r = (cls == MINI_NAME || cls == MINI_QUADVAR) && !before.dfn ? tablerow(c->s, t, length) : -1;
    if (r < 0) {
        c->o.put(t, length);
    } else {
        W* v = P(itemsof(c->s->slot[RS_TABLE].pocket)[3 * r + 1]);
        for (UW k = 0, n = countof(A(v)); k < n; k++) c->o.put(char32_t(charat(v, k)));
    }
    return after;
}

// The line tokenised from dfn depth dfn with cb, the scan's context ctx: the depth after it.
int16_t scanline(const char32_t* text, UW n, int16_t dfn, MiniCallback cb, void* ctx) {
    MiniState st = mini_state(text, n);
    st.dfn = dfn;
    st.context = ctx;
    return n ? mini_scan(st, cb).dfn : dfn;
}

}  // namespace

// ---- the analysis ------------------------------------------------------------------------

RefactorEntry refactor_entry(const RefactorState* s, int32_t i) {
    RefactorEntry e;
    std::memcpy(&e, static_cast<const int32_t*>(pdata(P(s->slot[RS_NAMES].pocket))) + UW(i) * RF_ENTRYWORDS,
                sizeof e);
    return e;
}

void refactor_begin(RefactorState* s, W selection) {
    protpushn(s->slot, RS_SLOTS);
    s->scanline = 0;
    s->count = s->stmtstart = s->role = 0;
    s->slot[RS_RENAMED].pocket = si_ref(selection);
    // anything but a nested vector is no lines
    const UW lines = isref(selection) && pkind(P(selection)) == PK_NESTED ? countof(selection) : 0;
    W text = itemvector(lines, [s](UW i) { return widecopy(&s->slot[RS_RENAMED].pocket, i); });
    setslot(&s->slot[RS_TEXT], text);
    slotrelease(&s->slot[RS_RENAMED].pocket);
}

void refactor_end(RefactorState* s) {
    for (int i = 0; i < RS_SLOTS; i++) protdrop(&s->slot[i]);
}

void refactor_scan(RefactorState* s, int pass) {
    s->count = 0;
    s->role = 0;
    nameroom(s, RF_NAMEROOM);
    const UW lines = countof(s->slot[RS_TEXT].pocket);
    int16_t dfn = 0;
    for (UW l = pass == 2 ? 1 : 0; l < lines; l++) {
        const UW n = countof(itemsof(s->slot[RS_TEXT].pocket)[l]);
        // every new name takes a character at least: no allocation while the line is scanned
        nameroom(s, UW(s->count) + n + 1);
        s->scanline = W(l + 1);
        s->stmtstart = -1;
        LineScan c{s, charsof(itemsof(s->slot[RS_TEXT].pocket)[l])};
        dfn = std::max<int16_t>(scanline(c.text, n, dfn, scanned, &c), 0);
    }
    if (s->count) {
        RefactorEntry last = refactor_entry(s, s->count - 1);
        last.role = RR_RESULT;
        putentry(s, s->count - 1, last);
    }
    if (pass != 2 || !lines) return;
    const W head = itemsof(s->slot[RS_TEXT].pocket)[0];
    HeaderName h{};
    if (!mini_header(charsof(head), countof(head), &h)) return;
    s->scanline = 1;
    addname(s, charsof(head), h.pos, h.len, RR_FNNAME);
}

W refactor_header(const RefactorState* s, RefactorForm form) {
    Out o{nullptr, 0};
    headertext(o, s, form);
    W* v = chars32(o.n);
    o = Out{static_cast<char32_t*>(pdata(v)), 0};
    headertext(o, s, form);
    return A(v);
}

void refactor_prepare(RefactorState* s) {
    refactor_scan(s, 1);
    s->slot[RS_RENAMED].pocket = refactor_header(s, RH_NEW);
    W method = itemvector(countof(s->slot[RS_TEXT].pocket) + 1, [s](UW i) {
        return si_ref(i ? itemsof(s->slot[RS_TEXT].pocket)[i - 1] : s->slot[RS_RENAMED].pocket);
    });
    slotrelease(&s->slot[RS_RENAMED].pocket);
    setslot(&s->slot[RS_TEXT], method);
    setslot(&s->slot[RS_METHOD], si_ref(method));
    refactor_scan(s, 2);
    // the grid's rows: each name, unchanged as its new name, and its role
    setslot(&s->slot[RS_TABLE], A(getmatrix(ET_NESTED, UW(s->count), 3)));
    for (int32_t i = 0; i < s->count; i++) {
        const RefactorEntry e = refactor_entry(s, i);
        W* name = chars32(UW(e.length));
        std::copy(entrychars(s, e), entrychars(s, e) + e.length, static_cast<char32_t*>(pdata(name)));
        const char16_t* role = refactor_roletext(e.role);
        const UW rl = std::char_traits<char16_t>::length(role);
        ProtectedLocal held;
        protpush(&held, A(name));
        W* text = getarray(ET_WCHAR16, 1, rl);
        std::copy(role, role + rl, static_cast<char16_t*>(pdata(text)));
        W* row = itemsof(s->slot[RS_TABLE].pocket) + 3 * i;
        row[0] = si_ref(held.pocket);
        row[1] = si_ref(held.pocket);
        row[2] = A(text);
        protdrop(&held);
    }
    setcall(s);
}

void refactor_rename(RefactorState* s, W* slot) {
    int16_t dfn = 0;
    W lines = itemvector(countof(*slot), [&](UW i) {
        RenameScan c{s, nullptr, Out{nullptr, 0}};
        const UW n = countof(itemsof(*slot)[i]);
        c.text = charsof(itemsof(*slot)[i]);
        const int16_t after = scanline(c.text, n, dfn, renamed, &c);
        W* v = chars32(c.o.n);
        c.o = Out{static_cast<char32_t*>(pdata(v)), 0};
        c.text = charsof(itemsof(*slot)[i]);
        scanline(c.text, n, dfn, renamed, &c);
        dfn = std::max<int16_t>(after, 0);
        return A(v);
    });
    setslot(&s->slot[RS_RENAMED], lines);
}

void refactor_edited(RefactorState* s) {
    refactor_rename(s, &s->slot[RS_TEXT].pocket);
    setslot(&s->slot[RS_METHOD], si_ref(s->slot[RS_RENAMED].pocket));
    refactor_refresh(s);
}

void refactor_setrole(RefactorState* s, int32_t row, int32_t index) {
    if (index < 1 || index >= RR_CHOICES || row < 0 || row >= s->count) return;
    RefactorEntry e = refactor_entry(s, row);
    e.role = 1 << (index - 1);
    putentry(s, row, e);
    refactor_refresh(s);
}

void refactor_refresh(RefactorState* s) {
    setslot(&s->slot[RS_RENAMED], itemvector(1, [s](UW) { return refactor_header(s, RH_REFRESH); }));
    refactor_rename(s, &s->slot[RS_RENAMED].pocket);
    // a fresh vector: the text may share the old one
    W method = itemvector(countof(s->slot[RS_METHOD].pocket), [s](UW i) {
        return si_ref(itemsof(i ? s->slot[RS_METHOD].pocket : s->slot[RS_RENAMED].pocket)[i]);
    });
    setslot(&s->slot[RS_METHOD], method);
    setcall(s);
}

W refactor_methodlines(const RefactorState* s) {
    const UW n = countof(s->slot[RS_METHOD].pocket);
    auto line = [s](UW i) { return itemsof(s->slot[RS_METHOD].pocket)[i]; };
    return itemvector(n + 2, [&](UW i) {
        if (i && i < n) return si_ref(line(i));
        // ∇ and the header, then the closing ∇ and an empty line
        const UW head = i == 0 && n ? countof(line(0)) : 0;
        W* v = chars32(i <= n ? 1 + head : 0);
        auto* d = static_cast<char32_t*>(pdata(v));
        if (i <= n) d[0] = U'∇';
        if (head) std::copy(charsof(line(0)), charsof(line(0)) + head, d + 1);
        return A(v);
    });
}

// ---- Refactor as Method in the editor ------------------------------------------------------

namespace {

// The call and the method put into the script of the edit object at ref.
void replaceselection(int32_t index, W* ref, RefactorState* s) {
    ProtectedLocal saved[3];
    edit_regsaside(saved);
    const int began = jedit_groupbegin(ref);
    jedit_linein(ref);
    jedit_delselection(ref);
    ProtectedLocal call;
    protpush(&call, itemvector(1, [s](UW) { return si_ref(s->slot[RS_CALL].pocket); }));
    jwm_tolines(&call.pocket);
    {
        EditForced f;
        jedit_force(&f, 1);
        jedit_pastelines(ref, &call.pocket, 0);
        jedit_unforce(&f);
    }
    protdrop(&call);
    jedit_linein(ref);
    reg(REG_RIGHT).pocket = refactor_methodlines(s);
    jedit_gotoline(index, -1, nullptr, 0, OK_FUNCTION, OK_SPACE);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (began) jedit_groupend(ref);
    edit_regsback(saved);
    prot_cutback(&saved[2]);
}

}  // namespace

bool refactor_run(int32_t index, bool (*dialog)(RefactorState* s, void* data), void* data) {
    ProtectedLocal r;
    W* ref = editref_hold(&r, index >= 0 && index < jwm.count ? index : -1);
    const W hwnd = editobj_is(*ref) ? jwm_handlebyid(jwm_record(index)[JR_ID]) : -1;
    bool changed = false;
    if (hwnd >= 0 && jwm_selectedtext(hwnd)) {
        ProtectedLocal lines;
        protpush(&lines, stateentry(SE_SELCOPY));
        stateentry(SE_SELCOPY) = 0;
        jwm_fromlines(&lines.pocket);
        RefactorState s{};
        refactor_begin(&s, lines.pocket);
        refactor_prepare(&s);
        if (dialog(&s, data)) {
            replaceselection(index, ref, &s);
            changed = true;
        }
        refactor_end(&s);
        protdrop(&lines);
    }
    protdrop(&r);
    return changed;
}

// ---- the dialog's layout ------------------------------------------------------------------

RefactorLayout refactor_layout(int32_t width, int32_t height, int32_t (*scale)(int32_t)) {
    constexpr int32_t M = 10;
    const int32_t bw = scale(70), bh = scale(20), eh = scale(25);
    RefactorLayout l{};
    l.cancel = {width - M - bw, height - M - bh, width - M, height - M};
    l.ok = {l.cancel.left - M - bw, l.cancel.top, l.cancel.left - M, l.cancel.bottom};
    l.preview = {M, l.cancel.top - M - 300, width - M, l.cancel.top - M};
    l.call = {M, l.preview.top - M - eh, width - M, l.preview.top - M};
    l.grid = {M, M, width - M, l.call.top - M};
    return l;
}

uint32_t refactor_enabledhwnd(W hwnd) {
    return jedit_withwindow(hwnd, uint32_t(0), [](W* ref) {
        return refactor_enabled(jedit_outlineitems(ref), int32_t(eo(ref)->curline), eo(ref)->edittype);
    });
}
