// The member operations without windows.
#include "tools/memberops.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>   // char_traits

#include "appshell/printjob.h"
#include "editor/jwm.h"
#include "exec/apply.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/startup.h"
#include "format/utf.h"
#include "guiobj/guisettle.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/devtools.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "tools/findobj.h"
#include "tools/wslist.h"
#include "tools/wstree.h"

MemberOpsUi memberops_ui;
int32_t wsguard_depth;

const char16_t MO_SELFCOPY[] = u"Cannot copy object to itself";
const char16_t MO_WITHIN[] = u"Cannot copy object. Destination is within source";
const char16_t MO_OONAME[] = u"Cannot rename object. OO objects cannot be renamed.";

namespace {

// The system functions the operations call.
constexpr W CODE_EX = 119, CODE_NS = 138;

size_t len(const char16_t* s) { return std::char_traits<char16_t>::length(s); }

void append(char16_t* out, size_t cap, const char16_t* s, size_t n = SIZE_MAX) {
    size_t at = len(out);
    for (size_t i = 0; i < n && s[i] && at + 1 < cap; i++) out[at++] = s[i];
    out[at] = 0;
}

void box(const char16_t* title, const char16_t* text) {
    if (memberops_ui.box) memberops_ui.box(title, text);
}

// The GUI settled and the focus given back after a change.
void settle() { gui_settle(1); }

// Where the last part of a full name starts (0 when it has no ".").
size_t lastpart(const char16_t* s, size_t n) {
    while (n && s[n - 1] != u'.') n--;
    return n;
}

W* lookup(const char16_t* name) { return nslookup16(name, UW(len(name))); }

// The node of a full name in its namespace, inserted when absent; DOMAIN
// ERROR when the namespace is missing.  The current namespace changes.
W* placenode(const char16_t* name) {
    const size_t n = len(name), at = lastpart(name, n);
    W* ns = at ? wsitem_space(name, at - 1) : curns();
    if (!ns || at == n) APLERR(ERR_DOMAIN);
    nssetcur(ns);
    return find_symbol(name + at, UW(n - at), ET_WCHAR16, sym_insert, nullptr);
}

// The system function code applied to the argument registers; what it
// leaves in them and its result released.
void apply(W code) {
    execflags[XF_NEEDRESULT] = 0;
    handler(code);
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_LEFT).pocket);
}

void expunge(const char16_t* name) {
    reg(REG_RIGHT).pocket = A(mkwstr(name));
    apply(CODE_EX);
}

struct CopyJob {
    const char16_t *src, *dst;
    bool confirm, move;
    int answer;
};

// The copy itself: a namespace cloned under the destination's name, any
// other value shared by the destination's node.
void copyvalue(const CopyJob& j) {
    W* s = lookup(j.src);
    if (!s) APLERR(ERR_VALUE);
    if (symspace(s)) {
        reg(REG_LEFT).pocket = A(mkwstr(j.dst));
        s = lookup(j.src);   // the string may have moved it
        reg(REG_RIGHT).pocket = si_ref(symget(s));
        apply(CODE_NS);
    } else {
        nspush();
        W* to = placenode(j.dst);
        nspop();
        s = lookup(j.src);
        symset(to, si_ref(symget(s)), symclass(s));
    }
    if (j.move) {
        s = lookup(j.src);
        if (s && symclass(s) >= NC_VAR) expunge(j.src);
    }
}

uint32_t copywork(void* u) {
    CopyJob& j = *static_cast<CopyJob*>(u);
    nssetcur(rootns());
    W* s = lookup(j.src);
    if (!s || symclass(s) == NC_UNDEF) return 0;
    W* d = lookup(j.dst);
    const bool exists = d && symclass(d) != NC_UNDEF;
    j.answer = j.confirm && exists && memberops_ui.confirmreplace ? memberops_ui.confirmreplace(j.dst, j.src) : 1;
    if (j.answer != 1 && j.answer != 3) return 0;
    s = lookup(j.src);
    if (W* ns = symspace(s); ns && (ns[NS_FLAGS] & NSF_INSTANCE)) {
        box(u"Rename Error", MO_OONAME);
        return 0;
    }
    // The destination's value, class and window byte held off it, so that a
    // failed copy puts them back.
    ProtectedLocal backup;
    protpush(&backup);
    uint32_t cls = 0, window = 0;
    if (exists) {
        d = lookup(j.dst);
        cls = symclass(d);
        window = (kindword(d) & SYMK_WINDOW) >> 16;
        backup.pocket = d[SYM_VALUE];
        d[SYM_VALUE] = 0;
        symsetclass(d, NC_UNDEF);
        kindword(d) &= ~SYMK_WINDOW;
    }
    uint32_t en = 0;
    if (!guarded([&] { copyvalue(j); })) {
        en = guarderror;
        if (exists) {
            nspush();
            d = placenode(j.dst);
            nspop();
            symset(d, backup.pocket, cls);
            kindword(d) |= window << 16;
            backup.pocket = 0;
        }
        j.answer = 2;
    }
    protdrop(&backup);
    // the window that showed the replaced object closes or shows the new one
    if (!en && window && jwm_indexbyid(int32_t(window)) >= 0) jwm_closewindow(int32_t(window), 1);
    return en;
}

// The operation frame, with work answering the error it met itself.
bool runframe(bool global, uint32_t (*work)(void*), void* u) {
    if (!wsguard(0, global)) {
        if (navigate_errorbox) navigate_errorbox(NAVIGATE_UNEXPECTED);
        return false;
    }
    uint32_t inner = 0;
    uint32_t en = optrapped([&] {
        nspush();
        inner = work(u);
        nspop();
    });
    wsguard(1, global);
    if (!en) en = inner;
    if (en) navigate_reporterror(en);
    return !en;
}

const char16_t* nextname(const char16_t* p) { return p + len(p) + 1; }

}  // namespace

int checkidle(const char16_t* verb, void* window, void (*report)(void* window, const char16_t* text)) {
    if (!aplrunning() && !printing) return 1;
    char16_t text[160] = {};
    append(text, 160, u"Cannot ");
    append(text, 160, verb);
    append(text, 160, u" when running code or printing.");
    if (report) report(window, text);
    return 0;
}

int wsguard(int leave, bool global) {
    if (!global) return 1;
    if (!leave) {
        if (wsguard_depth == 0 && !si_tryglobalview()) return 0;
        wsguard_depth++;
        return 1;
    }
    if (wsguard_depth <= 0) syserror(220, "code: %i ", errno);
    if (--wsguard_depth == 0) si_swaplocals(1);
    return 1;
}

bool memberop_run(bool global, void (*work)(void* u), void* u) {
    struct Plain {
        void (*work)(void*);
        void* u;
    } p{work, u};
    return runframe(global, [](void* q) -> uint32_t {
        auto* pp = static_cast<Plain*>(q);
        pp->work(pp->u);
        return 0;
    }, &p);
}

int wslist_copyobj(const char16_t* src, const char16_t* dst, bool confirm, bool move, bool global) {
    const size_t ns = len(src), nd = len(dst);
    if (nd >= ns && !std::memcmp(src, dst, ns * sizeof *src)) {
        if (nd == ns) {
            box(u"Copy Error", MO_SELFCOPY);
            return 0;
        }
        if (dst[ns] == u'.') {
            box(u"Copy Error", MO_WITHIN);
            return 0;
        }
    }
    CopyJob j{src, dst, confirm, move, 0};
    if (!runframe(global, copywork, &j)) return 2;
    if (j.answer == 1 || j.answer == 3) settle();
    return j.answer;
}

int wslist_copylist(const char16_t* names, const char16_t* target, bool move, bool global) {
    bool confirm = true;
    for (const char16_t* n = names; *n; n = nextname(n)) {
        const size_t k = len(n), at = lastpart(n, k);
        char16_t dst[1024] = {};
        append(dst, 1024, target);
        append(dst, 1024, u".");
        append(dst, 1024, n + at, k - at);
        const int r = wslist_copyobj(n, dst, confirm, move, global);
        if (r == 2) return 0;
        if (r == 3) confirm = false;
    }
    if (memberops_ui.refresh) memberops_ui.refresh();
    settle();
    return 1;
}

int wslist_targetspace(const char16_t* answer, const char16_t* current, char16_t* out, size_t cap) {
    out[0] = 0;
    if (answer[0] != u'#' && answer[0] != u'⎕') {
        append(out, cap, current);
        append(out, cap, u".");
    }
    append(out, cap, answer);
    if (wsitem_space(out, len(out))) return 1;
    char16_t text[600] = {};
    append(text, 600, u"The object ");
    append(text, 600, out);
    append(text, 600, u" either does not exist or is not a namespace");
    box(u"Get Namespace", text);
    return 0;
}

int wslist_copyto(const char16_t* answer, const char16_t* current, const char16_t* names, bool move, bool global) {
    char16_t target[1024];
    if (!answer || !wslist_targetspace(answer, current, target, 1024)) return -1;
    return names && *names ? wslist_copylist(names, target, move, global) : 0;
}

void wslist_describe(const char16_t* name, char16_t* buf, size_t cap) {
    buf[0] = 0;
    optrapped([&] {
        W* n = lookup(name);
        if (!n || symclass(n) == NC_UNDEF) return;
        append(buf, cap, nameclass_text(n));
        append(buf, cap, u": (size ");
        ProtectedLocal slot;
        protpush(&slot, si_ref(A(n)));
        const int64_t size = nameobjsize(&slot.pocket);
        char16_t text[64];
        append(buf, cap, fmtsize(size < 0 ? UINT64_MAX : uint64_t(size), text, 64, false));
        append(buf, cap, u")");
        n = P(slot.pocket);
        char16_t when[96];
        wslist_modtext(n, when, 96, WSD_LONG | WSD_TIME | WSD_SECONDS);
        if (*when) {
            append(buf, cap, u"\r\nModified on ");
            append(buf, cap, when);
            if (fnfixuser(n)) {
                append(buf, cap, u" by ");
                wslist_appenduser(n, buf, cap);
            }
        }
        protdrop(&slot);
    });
}

int wslist_setspace(const char16_t* path) {
    const size_t n = len(path);
    W* ns = wsitem_space(path, n);
    if (!ns) return -1;
    nssetcur(ns);
    int parts = 1;
    for (size_t i = 0; i < n; i++) parts += path[i] == u'.';
    return parts;
}

int wslist_expunge(const char16_t* names, bool global) {
    if (!names || !*names) return 0;
    memberop_run(global, [](void* u) {
        for (const char16_t* n = static_cast<const char16_t*>(u); *n; n = nextname(n)) expunge(n);
    }, const_cast<char16_t*>(names));
    settle();
    return 1;
}

// ---- drag records ----------------------------------------------------------------------------

namespace {
constexpr size_t DR_FLAGS = 4, DR_GLOBAL = 8, DR_POINT = 12, DR_NAMES = DROP_NAMESOFFSET * 2;

size_t blocklen(const char16_t* names) {
    const char16_t* p = names;
    while (*p) p = nextname(p);
    return size_t(p - names) + 1;
}
}  // namespace

size_t droprecord_size(const char16_t* names) { return DR_NAMES + 2 * blocklen(names); }

namespace {

// The fields both records start with: the names offset (0 in a drag-over
// record), the flags or keys, the global flag and the point.
void writefields(unsigned char* b, int32_t offset, const DropInfo& info) {
    const int64_t point = int64_t(uint32_t(info.x)) | int64_t(uint64_t(uint32_t(info.y)) << 32);
    std::memcpy(b, &offset, 4);
    std::memcpy(b + DR_FLAGS, &info.flags, 4);
    std::memcpy(b + DR_GLOBAL, &info.global, 4);
    std::memcpy(b + DR_POINT, &point, 8);
}

void readfields(const unsigned char* b, DropInfo* info) {
    int64_t point;
    std::memcpy(&info->flags, b + DR_FLAGS, 4);
    std::memcpy(&info->global, b + DR_GLOBAL, 4);
    std::memcpy(&point, b + DR_POINT, 8);
    info->x = int32_t(uint32_t(uint64_t(point)));
    info->y = int32_t(uint32_t(uint64_t(point) >> 32));
}

}  // namespace

void droprecord_write(void* block, const char16_t* names, const DropInfo& info) {
    auto* b = static_cast<unsigned char*>(block);
    std::memset(b, 0, DR_NAMES);
    writefields(b, DROP_NAMESOFFSET, info);
    std::memcpy(b + DR_NAMES, names, 2 * blocklen(names));
}

void dragover_write(void* block, const DropInfo& info) { writefields(static_cast<unsigned char*>(block), 0, info); }

bool dragover_read(const void* block, size_t bytes, DropInfo* info) {
    const auto* b = static_cast<const unsigned char*>(block);
    int32_t zero;
    if (!b || bytes < DRAGOVER_BYTES) return false;
    std::memcpy(&zero, b, 4);
    if (zero) return false;
    readfields(b, info);
    return true;
}

const char16_t* droprecord_names(const void* block, size_t bytes, DropInfo* info) {
    const auto* b = static_cast<const unsigned char*>(block);
    int32_t offset;
    if (!b || bytes < DR_NAMES + 2) return nullptr;
    std::memcpy(&offset, b, 4);
    if (offset != DROP_NAMESOFFSET) return nullptr;
    // the names and their closing empty name within the block
    const auto* names = reinterpret_cast<const char16_t*>(b + DR_NAMES);
    const size_t units = (bytes - DR_NAMES) / 2;
    bool ended = false;
    for (size_t i = 0; i < units && !ended; i++) ended = names[i] == 0 && (i == 0 || names[i - 1] == 0);
    if (!ended) return nullptr;
    readfields(b, info);
    return names;
}

int wslist_dragop(bool rightbutton, int menuchoice, bool ctrl) {
    if (!rightbutton) return ctrl ? DRAG_COPY : DRAG_MOVE;
    return menuchoice == DRAG_MOVE || menuchoice == DRAG_COPY ? menuchoice : 0;
}

int32_t wslist_dropflags(int op, bool ctrl, bool shift) {
    return (op == DRAG_COPY || ctrl ? DROP_COPY : 0) | (shift ? DROP_SHIFT : 0);
}
