// The clipboard's data as lines for a paste.
#include "winshell/clippaste.h"

#include "graphics/clipboard.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "session/pastetext.h"
#include "state/stack.h"
#include "sysfns/host.h"
#include "winshell/clipblock.h"
#include "winshell/winclass.h"

namespace {

// The last paste's lines, outside the workspace so that they stay put while
// the paste allocates.
PasteStore clip;

// The array of the interpreter's own format as ⎕FMT shows it: a character
// matrix under the current ⎕PP and ⎕PW.
W shownarray(const HeldBytes* h) {
    ProtectedLocal a;
    protpush(&a);
    clip_arrayvalue(h->p, h->n - 2, &a.pocket);
    si_pushregs(1, 3);
    reg(REG_RIGHT).pocket = a.pocket;
    a.pocket = 0;
    quadfmt();
    W r = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    si_popregs(1, 3);
    protdrop(&a);
    return r;
}

bool textlines(int sources) {
    uint32_t map[256];
    if (!(sources & SESS_UNICODE)) pastetext_ansimap(map);
    HeldBytes h;
    holdbytes(&h);
    bool ok = sources & SESS_UNICODE
                  ? takeblock(CF_UNICODETEXT, &h) &&
                        pastestore_text16(&clip, reinterpret_cast<const char16_t*>(h.p), (h.n - 2) / 2)
                  : takeblock(CF_TEXT, &h) && pastestore_text8(&clip, h.p, h.n - 2, map);
    dropbytes(&h);
    return ok;
}

}  // namespace

bool clippaste_lines(int sources, SessPasteLines* out) {
    pastestore_release(&clip);
    ProtectedLocal shown;
    protpush(&shown, readformat(cf_quorel, shownarray));
    bool ok = isref(shown.pocket) ? pastestore_rows(&clip, P(shown.pocket)) : textlines(sources);
    protdrop(&shown);
    return ok && pastestore_lines(&clip, out);
}
