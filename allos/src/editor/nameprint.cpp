// Names opened for printing, and the object at the caret with its place.
#include "editor/nameprint.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "appshell/printjob.h"
#include "classes/oo_core.h"
#include "editor/editobj.h"
#include "editor/editopen.h"
#include "editor/editreload.h"
#include "editor/edittext.h"
#include "editor/jwm.h"
#include "editor/namerec.h"
#include "exec/scan.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "session/sesstext.h"
#include "session/sesskeys.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/guitables.h"

namespace {

// The record jwm_closename frees.
NamedObject* lastrecord;

// The description of rec made from ASCII text (cut to NOD_MAX).
void setdescription(NamedObject* rec, const char* text, const char* more = "") {
    char16_t buf[NOD_MAX];
    size_t n = 0;
    for (const char* t : {text, more})
        for (; *t && n < NOD_MAX; t++) buf[n++] = char16_t(*t);
    std::free(rec->description);
    rec->description = text16_dup(buf, n);
}

// What an object that cannot be edited is, by its name class.
const char* classtext(uint32_t c) {
    switch (c) {
    case NC_LABEL: return "Label";
    case NC_VAR: return "Variable";
    case NC_FN: return "Function";
    case NC_OP: return "Operator";
    case NC_METHOD: return "Method";
    case NC_PROP: return "Property";
    default: return "Object";
    }
}

bool lockedfunction(W v) { return isref(v) && pkind(P(v)) == PK_FUNCTION && (kindword(P(v)) & FNK_LOCKED); }

// The namespace a value stands for, or null.
W* nsvalue(W v) {
    W* ns = isref(v) ? nsderef(P(v)) : nullptr;
    return ns && isnamespace(ns) ? ns : nullptr;
}

// The number of the GUI object a namespace is, 0 for a plain one.
int32_t guiobject(W* ns) { return isref(ns[NS_OBJECT]) && isguiobj(P(ns[NS_OBJECT])) ? guilink_number(ns[NS_OBJECT]) : 0; }

// The symbol the name of n characters (checked to be one) denotes, from the
// current namespace, which the walk changes: null when a leading part
// reaches no namespace or the last part is not there.  Nothing is entered.
W* walkname(const char16_t* text, size_t n) {
    size_t dot = n;
    while (dot && text[dot - 1] != u'.') dot--;
    if (dot) {
        ProtectedLocal path;
        W* a = getarray(ET_WCHAR16, 1, UW(dot - 1));
        std::memcpy(pdata(a), text, (dot - 1) * sizeof(char16_t));
        protpush(&path, A(a));
        W* ns = nswalk(&path.pocket, true, NSW_FIND, 0);
        protdrop(&path);
        if (!ns) return nullptr;
    }
    return find_symbol(text + dot, UW(n - dot), ET_WCHAR16, nullptr, nullptr);
}

// Open or describe the object the name of n characters denotes into rec.
void openinto(NamedObject* rec, const char16_t* name, size_t n) {
    nspush();
    W* sym = walkname(name, n);
    if (sym && jwm_editable(sym)) {
        int32_t before = jwm.count, hidden = 0;
        reg(REG_RIGHT).pocket = si_ref(A(sym));
        // a window of the table only: the print job reads its lines
        rec->window = jedit_open(JK_EDITOR, 0, 0, 0, &hidden, 0, 0, 0);
        rec->opened = rec->window > 0 && jwm.count > before;
        slotrelease(&reg(REG_RIGHT).pocket);
    } else if (sym) {
        jwm_describe(sym, rec);
    }
    nspop();
}

// Whether the text of n characters is a name: an APL name, or parts joined
// by "." of which the leading ones may be "#", "##" or "⎕SE" (in any case,
// which name holds folded).
bool isname(char16_t* name, size_t n) {
    for (size_t i = 0; i + 2 < n; i++)
        if (name[i] == u'⎕' && (name[i + 1] | 0x20) == u's' && (name[i + 2] | 0x20) == u'e')
            name[i + 1] = u'S', name[i + 2] = u'E';
    return namelen(name, ET_WCHAR16, UW(n)) == n || dottedname(name, UW(n), ET_WCHAR16, nullptr, nullptr) == n;
}

}  // namespace

bool jwm_editable(W* sym) {
    W v = symget(sym);
    switch (symclass(sym)) {
    case NC_VAR: {
        if (!isref(v)) return false;
        W* p = P(v);
        if (isarray(p) || pkind(p) == PK_FUNCTION) return true;
        W* ns = nsvalue(v);
        return ns && (ns[NS_FLAGS] & (NSF_CLASS | NSF_CLASSSCRIPT)) && !(ns[NS_FLAGS] & OOF_INSTANCE);
    }
    case NC_FN:
    case NC_OP: {
        if (!isref(v)) return false;
        W* p = P(v);
        if (pkind(p) == PK_FUNCTION) return !lockedfunction(v);
        return pkind(p) == PK_DERIVED || (pkind(p) == PK_FRAME && ptag(p) == TAG_DFN);
    }
    case NC_NS: {
        W* ns = nsvalue(v);
        return !ns || !guiobject(ns);
    }
    default: return false;
    }
}

void jwm_describe(W* sym, NamedObject* rec) {
    uint32_t c = symclass(sym);
    if (c == NC_UNDEF) return;
    W v = symget(sym);
    if (W* ns = nsvalue(v)) {
        int32_t n = guiobject(ns);
        int cls = n ? guirec_class(n) : -1;
        rec->kind = cls >= 0 && cls < NGUICLASSES ? cls : NOK_NAMESPACE;
        setdescription(rec, guiclassnames[rec->kind]);
        return;
    }
    rec->kind = NOK_OTHER;
    setdescription(rec, lockedfunction(v) ? "Locked " : "", classtext(c));
}

NamedObject* jwm_openname(const char16_t* text, size_t n) {
    jwm_closename();
    auto* rec = static_cast<NamedObject*>(std::calloc(1, sizeof(NamedObject)));
    if (!rec) return nullptr;
    rec->kind = NOK_NONE;
    rec->name = text16_dup(text, n);
    if (!rec->name) {
        std::free(rec);
        return nullptr;
    }
    lastrecord = rec;
    // the walk reads a copy with the session space's name folded
    char16_t* name = n ? text16_dup(text, n) : nullptr;
    if (!name || !isname(name, n)) {
        std::free(name);
        return rec;
    }
    // the registers and the state indicator come back as they were, whatever the walk met
    si_pushregs(0, 6);
    si_pushmark();
    guarded([&] { openinto(rec, name, n); });
    si_popmark();
    si_popregs(0, 6);
    std::free(name);
    return rec;
}

void jwm_closename() {
    NamedObject* rec = lastrecord;
    if (!rec) return;
    lastrecord = nullptr;
    // the editor opened for the record goes even when printing stopped
    // short: left behind it would hold the name against every other editor
    if (rec->opened && jwm_indexbyid(rec->window) > 0) {
        int32_t id = rec->window;
        jwm_sheltered([&] {
            editref_with(jwm_indexbyid(id), [&](W* ref) {
                W name = eo(ref)->name;
                if (isref(name) && jedit_claim(P(name)) == id) jedit_setclaim(P(name), 0);
            });
            jwm_closewindow(id, 1);
        });
    }
    std::free(rec->name);
    std::free(rec->description);
    std::free(rec);
}

void jwm_objectcursor(W* rec, W* row, W* col, W* extra) {
    *rec = *row = *col = *extra = 0;
    if (!jwm_table() || jwm.current < 0) return;
    int32_t index = jwm.current;
    if (jwm_kind(index) != JK_SESSION) {
        editref_with(index, [&](W* ref) { *rec = A(jedit_finder(ref, col, row, extra)); });
        return;
    }
    ProtectedLocal name;
    protpush(&name, jwm_objectatcursor(jwm_handlebyid(0)));
    if (isref(name.pocket)) *rec = A(jwm_namerecord(&name.pocket, 0, pocketcount(P(name.pocket)), 1));
    protdrop(&name);
    if (sesstext()) {
        *row = sesstext()->current;
        *col = W(sesscursorpos());
    }
}

namespace {

// The print job's view of an opened editor: its lines, read in place (the
// job draws each before anything can move it).
struct PrintedEditor {
    int32_t window;
};
PrintedEditor printed;

bool editorline(void* ctx, int32_t index, PrintText* out) {
    int32_t at = jwm_indexbyid(static_cast<PrintedEditor*>(ctx)->window);
    if (at <= 0) return false;
    return editref_with(at, [&](W* ref) {
        if (index < 0 || index >= eo(ref)->linecount) return false;
        W t = jedit_linetext(ref, index);
        *out = {t ? jedit_chars(t) : U"", int32_t(jedit_textlen(t)), nullptr, 0};
        return true;
    }, false);
}

bool printopen(const char16_t* name, PrintableObject* out) {
    NamedObject* rec = jwm_openname(name, text16_len(name));
    if (!rec) return false;
    *out = PrintableObject{};
    out->name = rec->name;
    int32_t at = rec->window > 0 ? jwm_indexbyid(rec->window) : -1;
    if (at > 0) {
        printed.window = rec->window;
        editref_with(at, [&](W* ref) {
            out->printable = true;
            out->src = PrintSource{&printed, editorline, eo(ref)->edittype == EDT_FUNCTION, PJ_LIST};
            out->count = int32_t(eo(ref)->linecount);
        });
        return true;
    }
    out->reason = rec->kind;
    out->reasontext = rec->description;
    return true;
}

void printclose(PrintableObject*) {
    if (lastrecord) lastrecord->done = 1;
    jwm_closename();
}

}  // namespace

void nameprint_init() { printobjects = PrintObjects{printopen, printclose}; }
