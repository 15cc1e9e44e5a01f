// The window manager's table as it stands until the window manager fills
// it: the records of the forms opened, and no window is a development
// window to the toolbar, margins and menus.
#include "appshell/devwin.h"

#include "appshell/devforms.h"
#include "appshell/w3task.h"

namespace {

bool noinfo(void*, DevWindowInfo*) { return false; }
bool noline(void*, int32_t, DevLine*) { return false; }
void nomarks(void*, int32_t, uint32_t) {}
void nocode(void*, int32_t) {}
void nocolumn(void*, int32_t) {}
void nosearch(void*, uint32_t, const char32_t*, int32_t) {}
bool noname(void*, DevName*) { return false; }
void nooption(void*, int32_t) {}
int32_t nooutlines(void*, OutlineNode** nodes) {
    *nodes = nullptr;
    return 0;
}
void nofold(void*, OutlineNode*) {}
void notreeline(void*, int32_t) {}
int32_t norow(void*, int32_t) { return -1; }

// The forms opened, by window: their ids and kinds.
struct DevRecord {
    void* window;
    int32_t id, kind;
};
constexpr int MAXDEV = 64;
DevRecord records[MAXDEV];

DevRecord* recordof(void* w) {
    for (DevRecord& r : records)
        if (w && r.window == w) return &r;
    return nullptr;
}
void* windowbyid_standin(int32_t id) {
    for (DevRecord& r : records)
        if (r.window && r.id == id) return r.window;
    return nullptr;
}
int32_t idof_standin(void* w) {
    DevRecord* r = recordof(w);
    return r ? r->id : -1;
}
int32_t kindof_standin(void* w) {
    DevRecord* r = recordof(w);
    return r ? r->kind : -1;
}
void bind_standin(void* w, int32_t id, int32_t kind) {
    for (DevRecord& r : records)
        if (!r.window) {
            r = {w, id, kind};
            return;
        }
}
void release_standin(void* w) {
    if (DevRecord* r = recordof(w)) *r = {};
}
bool intable_standin(void* w) { return recordof(w) != nullptr; }
void activate_standin(int32_t id) {
    if (void* w = windowbyid_standin(id)) devshellhooks.show(w);
}
uint32_t editkind_standin(void* w) { return kindof_standin(w) == DW_EDITOR ? 1 : 0; }
void sized_standin(void*, int32_t, int32_t) {}
bool changed_standin(int32_t) { return false; }
// AB ends the edit as the editor will: after the save question.
void docommand_standin(void* w, int32_t code) {
    if (code == CMD_AB) devshellhooks.endedit(w, code);
}
bool hastree_standin(void*) { return false; }
void* outermost_standin(void* w) { return w; }
bool samestack_standin(void* a, void* b) { return kindof_standin(a) == DW_TRACER && kindof_standin(b) == DW_TRACER; }
bool windoworder_standin(void* a, void* b) {
    DevRecord *ra = recordof(a), *rb = recordof(b);
    if (!rb) return true;
    if (!ra) return false;
    if (ra->kind == DW_EDITOR && rb->kind == DW_EDITOR) return ra != rb;
    return rb < ra;
}
bool scrollstate_standin(void*, DevScroll*, DevScroll*) { return false; }
void scroll_standin(void*, uint32_t, int32_t, int32_t) {}
int32_t statustext_standin(void*, int32_t, int32_t, char16_t* buf, int32_t cap) {
    if (cap > 0) buf[0] = 0;
    return 0;
}
void setmarker_standin(void*, int32_t) {}
// The places of the last tracer and editor: the one store, which the session
// form loads from and saves to its settings.
DevBox keptboxes[2];
void keptrect_standin(int32_t kind, DevBox* r, bool store) {
    DevBox& k = keptboxes[kind == DW_TRACER ? 0 : 1];
    if (store) k = *r;
    else *r = k;
}

void noshow(void*) {}
void noend(void*, int32_t) {}
bool no() { return false; }

}  // namespace

constexpr DevWindowService devwinsvc_standin = {
    .info = noinfo,
    .line = noline,
    .setmarks = nomarks,
    .runcode = nocode,
    .togglecolumn = nocolumn,
    .setsearch = nosearch,
    .currentname = noname,
    .option = nooption,
    .outlines = nooutlines,
    .fold = nofold,
    .rowof = norow,
    .windowbyid = windowbyid_standin,
    .idof = idof_standin,
    .kindof = kindof_standin,
    .bind = bind_standin,
    .release = release_standin,
    .intable = intable_standin,
    .activate = activate_standin,
    .editkind = editkind_standin,
    .sized = sized_standin,
    .changed = changed_standin,
    .docommand = docommand_standin,
    .hastree = hastree_standin,
    .treeline = notreeline,
    .outermosttracer = outermost_standin,
    .samestack = samestack_standin,
    .windoworder = windoworder_standin,
    .scrollstate = scrollstate_standin,
    .scroll = scroll_standin,
    .statustext = statustext_standin,
    .setmarker = setmarker_standin,
    .keptrect = keptrect_standin,
};
DevWindowService devwinsvc = devwinsvc_standin;
DevShellHooks devshellhooks = {noshow, noend};

bool editonlyflag_standin = false;

bool editonly_standin() { return editonlyflag_standin || cmdeditonly; }

bool (*devpreviewprocess)() = no;
bool (*devsingletrace)() = no;

bool devlimitedprocess() { return editonly_standin() || devpreviewprocess(); }
