// The text operations on the windows of controls: window texts, a button's
// line breaks, a group's caption, edit fields read back in the form they
// were given, and the selections of edit fields, combo boxes and lists.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "controls/items_win32.h"
#include "controls/seltext.h"
#include "controls/textprop.h"
#include "controls/textpropop.h"
#include "format/textproc.h"
#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/stack.h"
#include "winshell/winnotify.h"
#include "winshell/winutil.h"

namespace {

// Style codes.
constexpr int ST_MULTI = 5, ST_DROP = 8, ST_SIMPLE = 9;

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// A text in 16-bit form in a native buffer: short ones on the stack, longer
// ones in a block given back by widetext_free, or by the clean-up of an
// error (WS FULL) that jumps past the frame holding it.
struct WideText {
    char16_t* text;
    UW len;
    ErrorCleanup clean;
    char16_t small[512];
};
// Room for units characters in t, empty: the stack's when they fit there or
// no block is to be had.  How many it holds.
UW widetext_room(WideText* t, UW units) {
    t->text = t->small;
    t->len = 0;
    t->small[0] = 0;
    if (units <= std::size(t->small)) return std::size(t->small);
    auto* block = static_cast<char16_t*>(std::malloc(units * sizeof(char16_t)));
    if (!block) return std::size(t->small);
    t->text = block;
    errclean_push(&t->clean, std::free, block);
    return units;
}
void widetext_free(WideText* t) {
    if (t->text == t->small) return;
    errclean_pop(&t->clean);
    std::free(t->text);
}
// Text value v (none: the empty text) into t.
void widetext_of(W v, WideText* t) {
    UW rows, rowlen, units = isref(v) ? pocktextlen(P(v), &rows, &rowlen) : 0;
    UW room = widetext_room(t, units);
    if (units) t->len = pocktotext(P(v), t->text, std::min(units, room) - 1);
}

// The window a text goes to: a simple ComboEx's edit field, else the object's own.
HWND textwindow(int32_t n) {
    HWND w = win_ofobject(n);
    const uint8_t* r = guirec(n);
    if (w && r[RB_CLASS] == GC_COMBOEX && r[RB_STYLE] == ST_SIMPLE)
        if (HWND child = GetWindow(w, GW_CHILD)) return child;
    return w;
}

// The whole text of window w into t.
void fetchwindow(HWND w, WideText* t) {
    UW room = widetext_room(t, UW(GetWindowTextLengthW(w)) + 1);
    int got = GetWindowTextW(w, reinterpret_cast<wchar_t*>(t->text), int(room));
    t->len = UW(got > 0 ? got : 0);
}

// The whole text of window w split in a layout into out.
void readwindow(HWND w, W* out, int layout) {
    WideText t;
    fetchwindow(w, &t);
    splitlines16(t.text, out, t.len, layout, 0);
    widetext_free(&t);
}

// ---- text ---------------------------------------------------------------------------------------

bool wintext_get(int32_t n, W* out) {
    if (HWND w = textwindow(n)) readwindow(w, out, TL_VECTOR);
    return true;
}

// The text goes to the window; an edit field that runs out of room for it
// refuses it.  A text set by the program is no change of the user's.
bool wintext_set(int32_t n, W*) {
    HWND w = textwindow(n);
    W v = guiobj_at(n)[GO_SLOT];
    if (!w || !isref(v)) return true;
    WideText t;
    widetext_of(v, &t);
    editoutofspace = false;
    // (a list-only combo box that has no such entry answers false: no refusal)
    SetWindowTextW(w, reinterpret_cast<const wchar_t*>(t.text));
    bool ok = !editoutofspace;
    editoutofspace = false;
    widetext_free(&t);
    if (gui_pendingchange == n) gui_pendingchange = 0;
    return ok;
}

// A caption with a line feed is shown on several lines.
bool buttontext_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    W v = guiobj_at(n)[GO_SLOT];
    if (!w) return true;
    WideText t;
    widetext_of(v, &t);
    bool lf = false;
    for (UW i = 0; i < t.len && !lf; i++) lf = t.text[i] == u'\n';
    if (lf) win_addstyle(w, BS_MULTILINE);
    else win_delstyle(w, BS_MULTILINE);
    bool ok = SetWindowTextW(w, reinterpret_cast<const wchar_t*>(t.text));
    widetext_free(&t);
    InvalidateRect(w, nullptr, TRUE);
    return ok;
}

// A Label's caption is drawn by the program from the stored value; its
// window holds it too only for assistive tools, when the high-accessibility
// setting (read once) asks for that.
bool labeltext_set(int32_t n, W* out) {
    static int accessible = -1;
    if (accessible < 0) accessible = setting_int(u"QuorelHighAccessibility", 0) != 0;
    HWND w = win_ofobject(n);
    if (!w) return true;
    if (accessible) wintext_set(n, out);
    InvalidateRect(w, nullptr, TRUE);
    return true;
}

// A group box draws its caption over its frame: the old caption is covered
// with blanks first, so that a shorter one leaves nothing of it.
bool grouptext_set(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    wchar_t old[256];
    int len = GetWindowTextW(w, old, 256);
    if (len > 0) {
        HDC dc = GetDC(w);
        HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
        SIZE oldsize{}, blank{};
        GetTextExtentPoint32W(dc, old, len, &oldsize);
        GetTextExtentPoint32W(dc, L" ", 1, &blank);
        SelectObject(dc, font);
        ReleaseDC(w, dc);
        int count = blank.cx > 0 ? oldsize.cx / blank.cx + 1 : len;
        if (count > 255) count = 255;
        wchar_t blanks[256];
        for (int i = 0; i < count; i++) blanks[i] = L' ';
        blanks[count] = 0;
        SetWindowTextW(w, blanks);
    }
    return wintext_set(n, out);
}

// An edit field's text in the form it was given: a Multi field's lines as a
// matrix, or as a vector of lines when it was given no matrix; one line
// otherwise, a single character as a scalar.
bool edittext_get(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    const uint8_t* r = guirec(n);
    int layout = TL_SCALAR1;
    if (r[RB_STYLE] == ST_MULTI) layout = recget<uint32_t>(r, WR_FLAGS2) & WF2_NOTMATRIX ? TL_LINES : TL_MATRIX;
    readwindow(w, out, layout);
    return true;
}

// A ComboEx that only drops its list shows the entry chosen.
bool combotext_get(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    const uint8_t* r = guirec(n);
    if (!w || r[RB_CLASS] != GC_COMBOEX || r[RB_STYLE] != ST_DROP) return wintext_get(n, out);
    LRESULT at = SendMessageW(w, CB_GETCURSEL, 0, 0);
    if (at < 0) {
        splitlines16(u"", out, 0, TL_VECTOR, 0);
        return true;
    }
    LRESULT len = SendMessageW(w, CB_GETLBTEXTLEN, WPARAM(at), 0);
    WideText t;
    UW room = widetext_room(&t, len > 0 ? UW(len) + 1 : 1);
    // an entry longer than the room there is is not read
    if (len < 0 || room <= UW(len)) len = 0;
    else SendMessageW(w, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(t.text));
    splitlines16(t.text, out, UW(len), TL_VECTOR, 0);
    widetext_free(&t);
    return true;
}

// ---- selections ---------------------------------------------------------------------------------

// Whether object n's SelText is two pairs of a line and a place: a Multi
// field's or a rich edit control's; a single number for each end otherwise.
bool linesel(int32_t n) {
    const uint8_t* r = guirec(n);
    return r[RB_CLASS] == GC_RICHEDIT || r[RB_STYLE] == ST_MULTI;
}

// A rich edit control counts a line end as one character, an edit control as two.
int eolunits(int32_t n) { return guirec(n)[RB_CLASS] == GC_RICHEDIT ? 1 : 2; }

// The SelText value of offsets s and e (from 0) of object n's field w.
W seltextvalue(int32_t n, HWND w, int64_t s, int64_t e) {
    if (!linesel(n)) return gui_intpair(int32_t(s + 1), int32_t(e + 1));
    WideText t;
    fetchwindow(w, &t);
    SelPlace at[2] = {seltext_place(t.text, t.len, s, eolunits(n)), seltext_place(t.text, t.len, e, eolunits(n))};
    widetext_free(&t);
    return itemvector(2, [&](UW i) { return gui_intpair(int32_t(at[i].line), int32_t(at[i].place)); });
}

// The stored SelText of object n as offsets (from 0) into its field w: none
// stored is (0 0); two numbers are places from 1, two pairs lines and places.
void seltextoffsets(int32_t n, HWND w, int64_t* s, int64_t* e) {
    *s = *e = 0;
    W v = textprop_stored(n, OSI_SELTEXT);
    if (!isref(v) || pocketcount(P(v)) != 2) return;
    if (pkind(P(v)) == PK_SIMPLE) {
        *s = std::max(pock_intat(P(v), 0, 1) - 1, 0);
        *e = std::max(pock_intat(P(v), 1, 1) - 1, 0);
        return;
    }
    int64_t pos[2][2];
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++) pos[i][j] = pock_intat(P(itemsof(P(v))[i]), UW(j), 1);
    WideText t;
    fetchwindow(w, &t);
    *s = seltext_offset(t.text, t.len, pos[0][0], pos[0][1], eolunits(n));
    *e = seltext_offset(t.text, t.len, pos[1][0], pos[1][1], eolunits(n));
    widetext_free(&t);
}

// SelText of an edit field.
bool editsel_get(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    DWORD s = 0, e = 0;
    SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    putword(*out, seltextvalue(n, w, s, e));
    return true;
}

bool editsel_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    int64_t s, e;
    seltextoffsets(n, w, &s, &e);
    SendMessageW(w, EM_SETSEL, WPARAM(s), LPARAM(e));
    SendMessageW(w, EM_SCROLLCARET, 0, 0);
    return true;
}

// SelText of a rich edit control: its selection is a CHARRANGE.
bool richsel_get(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    CHARRANGE r{};
    SendMessageW(w, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    putword(*out, seltextvalue(n, w, r.cpMin, r.cpMax));
    return true;
}

bool richsel_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    int64_t s, e;
    seltextoffsets(n, w, &s, &e);
    CHARRANGE r{LONG(s), LONG(e)};
    SendMessageW(w, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return true;
}

// A combo box's edit selection: start + 1, end + 1.
bool comboseltext_get(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    DWORD s = 0, e = 0;
    SendMessageW(w, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    putword(*out, gui_intpair(int32_t(s + 1), int32_t(e + 1)));
    return true;
}

bool comboseltext_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    W v = textprop_stored(n, OSI_SELTEXT);
    if (!w || !isref(v) || pkind(P(v)) != PK_SIMPLE || pocketcount(P(v)) != 2) return true;
    int32_t at[2];
    for (int i = 0; i < 2; i++) {
        int32_t p = pock_intat(P(v), UW(i), 1);
        at[i] = p < 2 ? 0 : p - 1;
    }
    HWND edit = guirec(n)[RB_CLASS] == GC_COMBOEX ? reinterpret_cast<HWND>(SendMessageW(w, CBEM_GETEDITCONTROL, 0, 0))
                                                  : nullptr;
    if (edit) SendMessageW(edit, EM_SETSEL, WPARAM(at[0]), LPARAM(at[1]));
    else SendMessageW(w, CB_SETEDITSEL, 0, MAKELPARAM(at[0], at[1]));
    return true;
}

bool seltext_get(int32_t n, W* out) {
    int cls = guirec(n)[RB_CLASS];
    if (cls == GC_COMBO || cls == GC_COMBOEX) return comboseltext_get(n, out);
    if (cls == GC_EDIT || cls == GC_BUTTONEDIT) return editsel_get(n, out);
    if (cls == GC_RICHEDIT) return richsel_get(n, out);
    return true;
}
bool seltext_set(int32_t n, W* out) {
    int cls = guirec(n)[RB_CLASS];
    if (cls == GC_COMBO || cls == GC_COMBOEX) return comboseltext_set(n, out);
    if (cls == GC_EDIT || cls == GC_BUTTONEDIT) return editsel_set(n, out);
    if (cls == GC_RICHEDIT) return richsel_set(n, out);
    return true;
}

// SelItems of a List: one mark per entry.  A Multi list's selected entries
// are listed into a block of the workspace: WS FULL when there is no room
// for it, rather than marks that say nothing is selected.
bool listsel_get(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    LRESULT count = SendMessageW(w, LB_GETCOUNT, 0, 0);
    if (count < 0) count = 0;
    if (guirec(n)[RB_STYLE] != ST_MULTI) {
        LRESULT at = SendMessageW(w, LB_GETCURSEL, 0, 0);
        putword(*out, selmarks(UW(count), [at](UW i) { return LRESULT(i) == at; }));
        return true;
    }
    LRESULT chosen = SendMessageW(w, LB_GETSELCOUNT, 0, 0);
    if (chosen < 0) chosen = 0;
    ProtectedLocal list;
    protpush(&list, A(getarray(ET_INT32, 1, UW(chosen) + 1)));
    LRESULT got = SendMessageW(w, LB_GETSELITEMS, WPARAM(chosen), reinterpret_cast<LPARAM>(pdata(P(list.pocket))));
    if (count == 0) {
        putword(*out, si_ref(rootarea[RW_ZILDE]));
    } else {
        W* v = getarray(ET_INT8, 1, UW(count));
        auto* m = static_cast<int8_t*>(pdata(v));
        std::memset(m, 0, size_t(count));
        const int32_t* at = static_cast<const int32_t*>(pdata(P(list.pocket)));
        for (LRESULT i = 0; i < got; i++)
            if (at[i] >= 0 && at[i] < count) m[at[i]] = 1;
        squeeze_array(v);
        putword(*out, A(v));
    }
    protdrop(&list);
    return true;
}

// The stored marks: all (the scalar 1), none (0 or empty), or one per entry.
enum MarkKind { MARK_NONE, MARK_ALL, MARK_EACH };
MarkKind markkind(W v) {
    if (!isref(v) || pocketcount(P(v)) == 0) return MARK_NONE;
    if (prank(P(v)) == 0) return pock_intat(P(v), 0, 0) ? MARK_ALL : MARK_NONE;
    return MARK_EACH;
}

bool listsel_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    W v = textprop_stored(n, OSI_SELITEMS);
    if (!w || !isref(v)) return true;
    // read again after each message: a window procedure may move the values
    MarkKind k = markkind(v);
    UW count = pocketcount(P(v));
    if (guirec(n)[RB_STYLE] == ST_MULTI) {
        SendMessageW(w, LB_SETSEL, k == MARK_ALL, -1);
        if (k == MARK_EACH)
            for (UW i = 0; i < count; i++)
                if (pock_intat(P(textprop_stored(n, OSI_SELITEMS)), i, 0)) SendMessageW(w, LB_SETSEL, TRUE, LPARAM(i));
        return true;
    }
    SendMessageW(w, LB_SETCURSEL, k == MARK_ALL ? 0 : WPARAM(-1), 0);
    if (k == MARK_EACH)
        for (UW i = 0; i < count; i++)
            if (pock_intat(P(textprop_stored(n, OSI_SELITEMS)), i, 0)) {
                SendMessageW(w, LB_SETCURSEL, WPARAM(i), 0);
                break;
            }
    return true;
}

// SelItems of a combo box: its entry chosen.
bool combosel_get(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    LRESULT count = SendMessageW(w, CB_GETCOUNT, 0, 0), at = SendMessageW(w, CB_GETCURSEL, 0, 0);
    putword(*out, selmarks(UW(count < 0 ? 0 : count), [at](UW i) { return LRESULT(i) == at; }));
    return true;
}

bool combosel_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    W v = textprop_stored(n, OSI_SELITEMS);
    if (!w || !isref(v)) return true;
    LRESULT at = markkind(v) == MARK_ALL ? 0 : -1;
    if (markkind(v) == MARK_EACH)
        for (UW i = 0; i < pocketcount(P(v)) && at < 0; i++)
            if (pock_intat(P(v), i, 0)) at = LRESULT(i);
    SendMessageW(w, CB_SETCURSEL, WPARAM(at), 0);
    return true;
}

// ---- ReadOnly and Cue ------------------------------------------------------------------------------

// An edit field takes the flag; a button is drawn again.
bool readonly_apply(int32_t n, W*) {
    HWND w = win_ofobject(n);
    const uint8_t* r = guirec(n);
    if (!w) return true;
    if (r[RB_CLASS] == GC_BUTTON) InvalidateRect(w, nullptr, TRUE);
    else SendMessageW(w, EM_SETREADONLY, recget<uint32_t>(r, WR_FLAGS2) & gui_flags2bit(GP_READONLY), 0);
    return true;
}

// An edit field's Cue, shown while it is empty (and, when ShowCueWhenFocused
// says so, while it has the focus).
bool cuebanner_apply(int32_t n, W*) {
    HWND w = win_ofobject(n);
    W* o = guiobj_at(n);
    const uint8_t* r = guirec(n);
    if (!w || (r[RB_CLASS] != GC_EDIT && r[RB_CLASS] != GC_BUTTONEDIT) || GO_SLOT + 3 > 4 + o[GO_NSLOTS] ||
        !isref(o[GO_SLOT + 3]))
        return true;
    const char16_t* cue = textitemw(P(o[GO_SLOT + 3]), 0);
    bool focused = recget<uint32_t>(r, WR_FLAGS2) & gui_flags2bit(GP_SHOWCUEWHENFOCUSED);
    return SendMessageW(w, EM_SETCUEBANNER, focused, reinterpret_cast<LPARAM>(cue));
}

}  // namespace

void textprop_install() {
    struct Row {
        int cls;
        TextOpFn get, set, getsel, setsel;
    };
    static constexpr Row rows[] = {
        {GC_BUTTON, wintext_get, buttontext_set, nullptr, nullptr},
        {GC_FORM, wintext_get, wintext_set, nullptr, nullptr},
        {GC_LABEL, nullptr, labeltext_set, nullptr, nullptr},
        {GC_LIST, nullptr, nullptr, listsel_get, listsel_set},
        {GC_GROUP, wintext_get, grouptext_set, nullptr, nullptr},
        {GC_RICHEDIT, edittext_get, wintext_set, richsel_get, richsel_set},
        {GC_EDIT, edittext_get, wintext_set, editsel_get, editsel_set},
        // a Spinner's window hands its text and selection messages to its field
        {GC_SPINNER, edittext_get, wintext_set, editsel_get, editsel_set},
        {GC_COMBO, combotext_get, wintext_set, combosel_get, combosel_set},
    };
    for (const Row& r : rows) {
        TextOpFn* ops = textoptable[textoprow(r.cls)];
        ops[TO_GETTEXT] = r.get;
        ops[TO_SETTEXT] = r.set;
        ops[TO_GETSEL] = r.getsel;
        ops[TO_SETSEL] = r.setsel;
    }
    seltext_getfn = seltext_get;
    seltext_setfn = seltext_set;
    readonly_setfn = readonly_apply;
    cuebanner_setfn = cuebanner_apply;
    items_install();
}
