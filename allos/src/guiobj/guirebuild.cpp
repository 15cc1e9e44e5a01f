// Re-creating the objects of a loaded workspace, and the notes of those that
// could not be re-created.
#include "guiobj/guirebuild.h"

#include <cstdlib>
#include <cstring>

#include "appshell/msgbox.h"
#include "format/utf.h"
#include "guiobj/guicheck.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidock.h"
#include "guiobj/guicreate.h"
#include "guiobj/guinames.h"
#include "guiobj/guiplace.h"
#include "guiobj/guisettle.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "guiobj/guiupgrade.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

RebuildNote* notes;   // the newest first

constexpr size_t NAMECOLS = 48, NAMEKEEP = 45;

// Append the 0-ended text s (UTF-16, or bytes when s8) to buf at *at, within cap.
void put(char16_t* buf, size_t cap, size_t* at, const char16_t* s, const char* s8) {
    for (size_t i = 0; *at + 1 < cap && (s ? s[i] : s8 && s8[i]); i++) buf[(*at)++] = s ? s[i] : char16_t(uint8_t(s8[i]));
    buf[*at] = 0;
}

// Marked by the owner not to be made again after a load: an OLE server or an
// ActiveX control in a window record.
bool keptdown(const uint8_t* r) {
    if (r[RB_CLASS] == GC_OLESERVER) return r[35] & 1;
    return r[RB_CLASS] == GC_ACTIVEXCONTROL && r[RB_KIND] == SK_WINDOW && (r[126] & 1);
}

}  // namespace

void rebuild_note(int32_t n) {
    const uint8_t* r = guirec(n);
    int cls = r[RB_KIND] == GC_OCXCONTROL ? GC_OCXCONTROL : r[RB_CLASS];
    auto* note = static_cast<RebuildNote*>(std::malloc(sizeof(RebuildNote)));
    if (!note) return;
    // what a NameSpace may hold could have been made here; anything else is unknown to this build
    note->why = guiown_can(GC_NAMESPACE, GC_NAMESPACE, cls, cls) ? "Could not rebuild object" : "Unsupported object type";
    char16_t type[64];
    size_t k = 0;
    for (const char* t = guiclassnames[cls]; *t && k < 63; t++) type[k++] = char16_t(*t);
    note->type = text16_dup(type, k);
    W name = gui_objnsname(n);
    note->name = text16_dup(static_cast<const char16_t*>(pdata(P(name))), pocketcount(P(name)));
    _relpref(&name);
    note->next = notes;
    notes = note;
}

const RebuildNote* rebuild_notes() { return notes; }

size_t rebuild_line(const RebuildNote* note, char16_t* buf, size_t cap, bool aligned) {
    size_t l = text16_len(note->name), at = 0;
    if (l <= NAMECOLS) {
        put(buf, cap, &at, note->name, nullptr);
    } else {
        char16_t cut[NAMEKEEP + 1];
        std::memcpy(cut, note->name, NAMEKEEP * sizeof(char16_t));
        cut[NAMEKEEP] = 0;
        put(buf, cap, &at, cut, nullptr);
        put(buf, cap, &at, nullptr, "...");
    }
    while (aligned && at < NAMECOLS && at + 1 < cap) buf[at++] = u' ';
    put(buf, cap, &at, u" (", nullptr);
    put(buf, cap, &at, note->type, nullptr);
    put(buf, cap, &at, u"). ", nullptr);
    put(buf, cap, &at, nullptr, note->why);
    return at;
}

int (*rebuilderr_hook)(const char16_t* text);

namespace {

void freenote(RebuildNote* note) {
    notes = note->next;
    std::free(note->name);
    std::free(note->type);
    std::free(note);
}

// The notes as one text for the window side's report; null when memory is short.
char16_t* reporttext() {
    constexpr size_t LINECAP = 1024;
    size_t count = 0;
    for (const RebuildNote* n = notes; n; n = n->next) count++;
    auto* text = static_cast<char16_t*>(std::malloc((count * (LINECAP + 2) + 1) * sizeof(char16_t)));
    if (!text) return nullptr;
    size_t at = 0;
    for (const RebuildNote* n = notes; n; n = n->next) {
        if (at) text[at++] = u'\r', text[at++] = u'\n';
        at += rebuild_line(n, text + at, LINECAP, true);
    }
    text[at] = 0;
    return text;
}

}  // namespace

void guirebuilderr() {
    if (!notes) return;
    if (char16_t* text = rebuilderr_hook ? reporttext() : nullptr) {
        while (notes) freenote(notes);
        rebuilderr_hook(text);
        std::free(text);
        return;
    }
    while (RebuildNote* note = notes) {
        char16_t line[1024];
        size_t n = rebuild_line(note, line, 1024, false);
        uint8_t text[3 * 1024 + 1];
        W bytes = toutf8(line, 2, n, text, sizeof text - 1, 0);
        text[bytes < 0 ? 0 : bytes] = 0;
        statusprintf("%s", reinterpret_cast<char*>(text));
        freenote(note);
    }
}

int gui_rebuilding;

GuiCreateResult gui_rebuild(int32_t n, void (*onerror)(int32_t n)) {
    // made from its records alone: nothing a setting under way staged may reach it
    StageSaved staging;
    if (!gui_rebuilding) stage_open(&staging);
    gui_rebuilding++;
    GuiCreateResult status{};
    const bool ran = guarded([&] { status = guirealize(n, 0); });
    gui_rebuilding--;
    if (!gui_rebuilding) stage_close(&staging);
    if (!ran) aplerror(guarderror, guardmsgno, 0, __FILE_NAME__, __LINE__);
    if (status.error) {
        if (onerror) onerror(n);
        const uint8_t* r = guirec_try(n);
        int kind = r ? r[RB_KIND] : 0;
        guiobj_delete(n);
        if (kind != GC_BITMAP && kind != GC_ICON && kind != GC_CURSOR) status = {n, -2, MSG_NOTCREATED, 0, 0, {}};
        return status;
    }
    // Every child is tried, so that one that fails leaves none after it
    // unmade; a failure shows in the parent's status, the parent staying.
    // (a child whose number is stale is passed over)
    for (int32_t c = guilink_live(guiobj_at(n)[GO_CHILD]), next; c; c = next) {
        next = guilink_live(guiobj_at(c)[GO_NEXT]);
        if (gui_rebuild(c, onerror).error) status.error = ERR_LIMIT;
    }
    return status;
}

namespace {

// The objects in the tree under o (nothing here allocates).
UW treesize(W* o) {
    UW n = 1;
    for (W c = o[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) n += treesize(P(c));
    return n;
}

// Grow the table once to hold every object of the tree, so that a WS FULL
// comes before any object is numbered rather than half way through the tree.
void reserveslots(UW need) {
    UW free = 0;
    for (int32_t n = 1; UW(n) <= guiobj_count() && free < need; n++) free += !guiobj_at(n);
    if (free < need) guitable_grow(int((need - free + GUI_VECSTEP - 1) / GUI_VECSTEP * GUI_VECSTEP));
}

// The numbers the records of the children of o hold, from at on.
void childnumbers(W* o, int32_t* at) {
    for (W c = o[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) *at++ = recnumber(guirec_of(P(c)));
}

// Number the object in slot and those under it; the handles their records
// hold are those of the objects they were copied from, gone with them, and
// the saved layout that names the children by their old numbers learns the new.
void numbertree(W* slot) {
    int32_t self = guislot_alloc(slot);
    gui_numbertwins(P(*slot));
    fixrecordvalues(P(*slot));
    uint8_t* r = guirec_of(P(*slot));
    if (r[RB_KIND] == SK_WINDOW) recset<uint64_t>(r, WR_WINDOW, 0);
    else if (ismenukind(r[RB_KIND]) && r[RB_KIND] <= 7) recset<uint64_t>(r, MR_HANDLE, 0);
    int k = 0;
    for (W c = P(*slot)[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) k++;
    auto* nums = k ? static_cast<int32_t*>(std::malloc(2 * size_t(k) * sizeof(int32_t))) : nullptr;
    if (nums) childnumbers(P(*slot), nums);
    ProtectedLocal child;
    protpush(&child, si_ref(P(*slot)[GO_CHILD]));
    while (isref(child.pocket)) {
        numbertree(&child.pocket);
        guichain_next(&child.pocket, GO_NEXT);
    }
    protdrop(&child);
    if (nums) {
        childnumbers(P(*slot), nums + k);
        gui_renumberlayouts(self, nums, nums + k, k);
        std::free(nums);
    }
}

}  // namespace

void se_rebind() {
    W* se = sessionns();
    if (!se || !isref(se[NS_OBJECT]) || !isguiobj(P(se[NS_OBJECT]))) return;
    // An image saved with its session brings its objects numbered in the
    // image's table; a copy brings them unnumbered, to be numbered here in
    // place of the session's objects that were
    int32_t n = guilink_number(se[NS_OBJECT]);
    if (!n) {
        gui_dropsession();
        guitable_ensure();
        ProtectedLocal top;
        protpush(&top, si_ref(sessionns()[NS_OBJECT]));
        reserveslots(treesize(P(top.pocket)));
        numbertree(&top.pocket);
        W* o = P(top.pocket);
        o[GO_PARENT] = si_ref(A(guiobj_at(1)));
        guichild_insert(o, INT64_MAX);
        n = recnumber(guirec_of(P(top.pocket)));
        protdrop(&top);
    }
    SettleHold hold;
    gui_holdsettle(&hold);
    gui_rebuild(n, rebuild_note);
    gui_releasesettle(&hold);
    guirebuilderr();
}

void gui_rebuildall() {
    if (!guitable()) return;
    // the objects show together once the load has run
    SettleHold hold;
    gui_holdsettle(&hold);
    // an object under a number that is not its own is no object of this table
    for (int32_t n = 2; UW(n) <= guiobj_count(); n++)
        if (W* o = guiobj_at(n)) {
            if (recnumber(guirec_of(o)) == n) fixrecordvalues(o);
            else guislot_free(n);
        }
    // class objects first: the objects of their classes need them
    for (int pass = 0; pass < 2; pass++)
        for (int32_t n = 2; UW(n) <= guiobj_count(); n++) {
            const uint8_t* r = guirec_try(n);
            if (!r || guiparent(n) != 1 || r[RB_CLASS] == GC_SESSION || keptdown(r)) continue;
            bool classobj = r[RB_KIND] == GC_OCXCLASS || r[RB_KIND] == GC_CLASS;
            if (classobj == (pass == 0)) gui_rebuild(n, rebuild_note);
        }
    gui_releasesettle(&hold);
    guirebuilderr();
}
