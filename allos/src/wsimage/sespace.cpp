// The session namespace across loads, clears and saves, and session files.
//
// ⎕SE belongs to the session, not to the workspace: before the workspace is
// replaced or written without it, the session record (state entry 4) is
// deep-copied into a space of its own, the save space, on a clear workspace
// made there; afterwards it is copied back.  A session file is the save
// space written as an image of kind 7; reading one back copies its session
// in place of the current one.
#include "wsimage/sespace.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "guiobj/guicheck.h"
#include "guiobj/guirebuild.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "sysfns/deepcopy.h"
#include "sysfns/quadavu.h"
#include "wsimage/wsfile.h"

namespace {

constexpr int32_t MSG_ANYTEXT = 124;   // "%ls"

// What a clear workspace's records take in the save space, with room to spare.
constexpr UW BASICSBYTES = UW(1) << 18;

void savefull(W) { aplerror(ERR_LIMIT, -LC_TOOLARGE, 0, "sesave", __LINE__); }

// An error while a session is copied between spaces: the workspace's own
// space current again, the other space (its number at data) gone.
void dropspace(void* sp) {
    setspace(MAINSPACE);
    spacefree(*static_cast<const int*>(sp));
}

int savesp = SAVESPACE, copysp = COPYSPACE;
UW keptbytes;

// An error while the session is copied back: the save space stays for a
// retry on a clear workspace, its caller frees it.
void mainagain(void*) { setspace(MAINSPACE); }

// The session record of space sp copied into the current space as its
// session record, replacing the one there.
void copysession(int sp) {
    int was = setspace(sp);
    W src = stateentry(SE_SESSION);
    setspace(was);
    ProtectedLocal slot;
    protpush(&slot, si_ref(src));
    // The older set's 1-byte characters go through the ⎕AVU in force, or
    // the default mapping when it has no value.
    bool snapshot = avu_inforce() != nullptr;
    if (snapshot) avustack(AVU_PUSH);
    // a copy that fails leaves no snapshot behind
    ErrorCleanup guard;
    if (snapshot) errclean_push(&guard, [](void*) { avustack(AVU_POP); }, nullptr);
    copy_intospace(&slot.pocket, nullptr, true);
    if (snapshot) {
        errclean_pop(&guard);
        avustack(AVU_POP);
    }
    W old = stateentry(SE_SESSION);
    stateentry(SE_SESSION) = slot.pocket;
    slot.pocket = 0;
    protdrop(&slot);
    if (isref(old)) _relpref(&old);
}

// A session record: a nested vector whose item 1 is the session namespace.
bool hasrecord() {
    W r = stateentry(SE_SESSION);
    return isref(r) && pkind(P(r)) == PK_NESTED && pocketcount(P(r)) >= 2;
}

}  // namespace

void se_toolarge(UW bytes) {
    static const char16_t head[] = u"Insufficient memory to preserve ", tail[] = u"Kb Session Namespace.";
    char16_t text[std::size(head) + std::size(tail) + 24];
    char16_t* t = std::copy(head, head + std::size(head) - 1, text);
    // The size fills a field of five, wider when it must.
    char16_t* digits = t;
    for (UW kb = bytes / 1024 + (bytes % 1024 != 0); t == digits || kb; kb /= 10) *t++ = char16_t(u'0' + kb % 10);
    std::reverse(digits, t);
    while (t < digits + 5) *t++ = u' ';
    t = std::copy(tail, tail + std::size(tail), t);
    aplerror(ERR_LIMIT, MSG_ANYTEXT, 0, "sesave", __LINE__, text);
}

bool se_preserve(bool record) {
    spacefree(SAVESPACE);
    if (record ? !hasrecord() : !sessionns()) return false;
    // The copy takes the GUI objects along; theirs stay where they are until
    // the workspace is really replaced, so that a copy refused leaves them
    // as they were.
    compact(0, -1);
    ProtectedLocal keep;
    protpush(&keep, si_ref(stateentry(SE_SESSION)));
    UW bytes = copy_size(&keep.pocket, true);
    protdrop(&keep);
    keptbytes = bytes;
    if (!spacemake(SAVESPACE, 2 * bytes + BASICSBYTES + 4096, savefull)) se_toolarge(bytes);
    ErrorCleanup guard;
    errclean_push(&guard, dropspace, &savesp);
    setspace(SAVESPACE);
    rootarea[0] = -128;
    wsbasics();
    copysession(MAINSPACE);
    setspace(MAINSPACE);
    errclean_pop(&guard);
    return true;
}

UW se_keptbytes() { return keptbytes; }

void se_restore(int sp, bool rootcur, bool rebind) {
    if (!memspace[sp].start) return;
    ErrorCleanup guard;
    if (sp == COPYSPACE) errclean_push(&guard, dropspace, &copysp);
    else errclean_push(&guard, mainagain, nullptr);
    copysession(sp);
    errclean_pop(&guard);
    // the copy went under the current namespace, unnamed
    if (W* se = sessionns()) nsassession(se);
    if (W* root = rootns(); root && rootcur) nssetcur(root);
    // its objects are made again in the workspace's table
    if (rebind) se_rebind();
}

void se_release() {
    if (!sessionns()) return;
    W* item = static_cast<W*>(pdata(P(stateentry(SE_SESSION)))) + 1;
    W old = *item;
    *item = 0;
    _relpref(&old);
}

int se_savefile(const char* path) {
    if (!se_preserve(true)) return LC_NOTWS;
    ErrorCleanup guard;
    errclean_push(&guard, dropspace, &savesp);
    setspace(SAVESPACE);
    int code = wssave(path, IK_SESSION);
    setspace(MAINSPACE);
    errclean_pop(&guard);
    spacefree(SAVESPACE);
    return code;
}

int se_loadfile(ImageSource* src, UW size) {
    int code = wsloadcopy(src, size, IK_SESSION);
    if (code) return code;
    setspace(COPYSPACE);
    bool has = hasrecord();
    setspace(MAINSPACE);
    // the root current when the namespace replaced held the current one
    if (has) se_restore(COPYSPACE, nswithin(curns(), sessionns()));
    copyspace_free();
    return has ? 0 : LC_NOTWS;
}

int se_loadpath(const char* path) {
    int fd = pnfs_open(path, PNO_READ, 16);
    if (fd < 0) return LC_NOTFOUND;
    int64_t size = pnfs_size(fd);
    ImageSource src{fd, nullptr, 0, false};
    int code = size > 0 ? se_loadfile(&src, UW(size)) : LC_NOTWS;
    pnfs_close(fd);
    return code;
}

int wssave_ws(const char* path, int mode) {
    if (mode == SM_ONLYSE) return se_savefile(path);
    // The image goes without the session: the session namespace, whatever
    // refers to it and the current namespace stay as they are.
    if (mode == SM_WSONLY && sessionns()) return wssave_nose(path);
    return wssave(path, IK_WS);
}

void se_keepacross(void (*replace)()) {
    bool kept = se_preserve();
    ErrorCleanup guard;
    errclean_push(&guard, dropspace, &savesp);
    gui_dropsession();
    replace();
    if (kept) se_restore(SAVESPACE, true);
    errclean_pop(&guard);
    spacefree(SAVESPACE);
}
