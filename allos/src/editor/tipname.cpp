// The name at a cell of a development window, for value tips.
#include "editor/tipname.h"

#include "editor/editgeom.h"
#include "editor/editlocal.h"
#include "editor/editobj.h"
#include "editor/edittext.h"
#include "editor/jwm.h"
#include "editor/jwmentry.h"
#include "session/sessview.h"
#include "state/guard.h"
#include "state/space.h"
#include "state/symtab.h"

namespace {

// The name in the n characters of text around col into out; its length,
// 0 for none or one longer than out holds (a part would name another).
UW copyname(const char32_t* text, UW n, W col, char16_t* out, int32_t cap) {
    UW start = 0;
    const UW len = text && col >= 0 ? jedit_nameat(text, n, UW(col), &start) : 0;
    if (len >= UW(cap)) return 0;
    for (UW i = 0; i < len; i++) out[i] = char16_t(text[start + i]);
    out[len] = 0;
    return len;
}

int32_t classof(const char16_t* name, UW n) {
    W* node = sym_findtext(name, n);
    return node ? int32_t(symclass(node)) : 0;
}

}  // namespace

bool tipname_at(void* window, int32_t col, int32_t row, char16_t* out, int32_t cap, int32_t* nameclass) {
    const int32_t index = jwm_indexofwindow(window);
    if (index < 0 || cap < 2 || col < 0 || row < 0) return false;
    bool found = false;
    *nameclass = 0;
    guarded([&] {
        W c = col, r = row;
        jwm_pos2line(index, &c, &r, 1);
        if (jwm_kind(index) == JK_SESSION) {
            int64_t n = 0;
            const char32_t* text = r >= 0 ? sessshowntext(r, &n) : nullptr;
            if (UW k = copyname(text, UW(n), c, out, cap)) {
                *nameclass = classof(out, k);
                found = true;
            }
            return;
        }
        found = jedit_withwindow(jwm_handleword(window), false, [&](W* ref) {
            if (r < 0) return false;
            const W line = jedit_linetext(ref, r);
            const UW k = copyname(isref(line) ? static_cast<const char32_t*>(pdata(P(line))) : nullptr,
                                  UW(jedit_textlen(line)), c, out, cap);
            if (!k) return false;
            // looked up where the window's names are
            nspush();
            jedit_enterspace(ref);
            *nameclass = classof(out, k);
            nspop();
            return true;
        });
    });
    return found;
}
