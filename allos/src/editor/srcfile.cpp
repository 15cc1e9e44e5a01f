// Editors linked to source files.
#include "editor/srcfile.h"

#include <string_view>

#include "appshell/sesscmd.h"
#include "classes/oo_memberpos.h"
#include "editor/editopen.h"
#include "editor/editreformat.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/jwm.h"
#include "exec/startup.h"
#include "memory/pockutil.h"
#include "session/scriptfile.h"
#include "state/stack.h"

namespace {

W* items(W v) { return static_cast<W*>(pdata(P(v))); }

// Whether the file dialog of command chose a name (in sessfilename): not
// when there is no dialog (a beep), when it was cancelled, or when the name
// is too long for a link (a message).
bool choose(W* ref, int32_t command) {
    if (!sesscmdsvc.filedialog) {
        jedit_beep();
        return false;
    }
    sessionfiledialog(reinterpret_cast<void*>(eo(ref)->window), command);
    UW n = 0;
    while (sessfilename[n]) n++;
    if (!n) return false;
    if (n > SCRIPTNAMEMAX) {
        if (edithooks.message) edithooks.message(U"The filename is too long");
        return false;
    }
    return true;
}

// The record held in *rec (taken from it) becomes the editor's link; an
// editor with no link gets a new source record for it.
void link(W* ref, W* rec) {
    if (!jedit_srclink(ref)) {
        W* v = getarray(ET_NESTED, 1, SR_ITEMS);
        for (int i = 0; i < SR_ITEMS; i++) static_cast<W*>(pdata(v))[i] = 0;
        edit_release(&eo(ref)->script);
        eo(ref)->script = A(v);
    }
    W* item = &items(eo(ref)->script)[SR_LINES];
    edit_release(item);
    *item = *rec;
    *rec = 0;
}

// Write the lines held in lines with the record held in rec: the status's error number.
int32_t write(W* rec, W* lines) {
    Status st;
    writescript(&st, rec, lines, true);
    return int32_t(st.en);
}

// Read the file named (0-ended) into the slots rec and lines: the error number.
int32_t read(const char32_t* name, W* rec, W* lines) {
    Status st;
    bool changed;
    readscript(&st, name, rec, lines, true, &changed);
    return int32_t(st.en);
}

}  // namespace

W* jedit_srclink(W* ref) {
    W s = eo(ref)->script;
    if (!isref(s) || pkind(P(s)) != PK_NESTED || !pocketcount(P(s))) return nullptr;
    W file = items(s)[SR_LINES];
    return isframe(file) && fsubkind(P(file)) == SUB_SCRIPTFILE ? P(file) : nullptr;
}

int32_t srcfile_write(W* ref, W* lines) {
    ProtectedLocal rec;
    protpush(&rec, si_ref(A(jedit_srclink(ref))));
    int32_t en = write(&rec.pocket, lines);
    protdrop(&rec);
    return en;
}

int32_t srcfile_save(W* ref, int32_t saveas) {
    ProtectedLocal rec, lines, name;
    protpush(&rec);
    protpush(&lines);
    protpush(&name);
    int32_t en = -1;
    if (W* old = saveas ? nullptr : jedit_srclink(ref)) {
        rec.pocket = si_ref(A(old));
    } else if (choose(ref, SRC_SAVEDIALOG)) {
        name.pocket = A(mkstr32(sessfilename));
        // a new name keeps the encoding and line end of the file it leaves
        W* r = scriptrecord_new(&name.pocket);
        if (W* from = jedit_srclink(ref)) r[SF_ENCODING] = from[SF_ENCODING], r[SF_LINEEND] = from[SF_LINEEND];
        rec.pocket = A(r);
    }
    if (isref(rec.pocket)) {
        lines.pocket = A(jedit_fixlines(ref, 1));
        en = write(&rec.pocket, &lines.pocket);
        if (!en) link(ref, &rec.pocket);
    }
    protdrop(&name);
    protdrop(&lines);
    protdrop(&rec);
    return en;
}

int32_t srcfile_open(W* ref) {
    ProtectedLocal rec, lines;
    protpush(&rec);
    protpush(&lines);
    int32_t en = -1;
    if (choose(ref, SRC_OPENDIALOG)) en = read(sessfilename, &rec.pocket, &lines.pocket);
    if (!en) {
        jedit_linein(ref);
        const int opened = jedit_groupbegin(ref);
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = lines.pocket;
        lines.pocket = 0;
        jedit_replacelines(ref);
        if (opened) jedit_groupend(ref);
        link(ref, &rec.pocket);
        EditObject* E = eo(ref);
        E->curline = E->curcol = E->topline = E->leftcol = 0;
        E->widest = 0;
        jedit_markmodified(ref, 1, 1);
        jedit_redraw(ref, EDR_REBUILD);
        edit_invalidate(ref);
    }
    protdrop(&lines);
    protdrop(&rec);
    return en;
}

int32_t srcfile_load(W* ref, const char32_t* name) {
    ProtectedLocal rec;
    protpush(&rec);
    slotrelease(&reg(REG_RESULT).pocket);
    int32_t en = read(name, &rec.pocket, &reg(REG_RESULT).pocket);
    if (!en) {
        editref_reload(ref);
        link(ref, &rec.pocket);
    }
    protdrop(&rec);
    return en;
}

int32_t srcfile_findwindow(const char32_t* name) {
    return jedit_findeditor(
        [](W* ref, const void* want) {
            auto* name = static_cast<const char32_t*>(want);
            char32_t linked[SCRIPTNAMEMAX + 1];
            W* file = jedit_srclink(ref);
            return file && recordfilename(file, linked) >= 0 && std::u32string_view(linked) == name;
        },
        name);
}
