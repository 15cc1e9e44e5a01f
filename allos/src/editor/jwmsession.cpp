// The session's row of the window kinds, on the session model.
#include "editor/jwmsession.h"

#include <algorithm>
#include <cstring>

#include "editor/editactivate.h"
#include "editor/editgeom.h"
#include "editor/editlocal.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "exec/aplio.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "session/sesskeys.h"
#include "session/sesstext.h"
#include "session/sessview.h"
#include "state/aplerror.h"

namespace {

// A character vector of n characters (the text may lie in the session's
// spaces, which a workspace allocation does not move).
W chars(const char32_t* text, int64_t n) {
    W* v = getarray(ET_WCHAR32, 1, UW(n));
    if (n) std::memcpy(pdata(v), text, size_t(n) * sizeof(char32_t));
    return A(v);
}

// The line Enter handed over.
SessInput entered;

}  // namespace

int32_t sess_command(W*, int32_t code, W* result) {
    // the insert mode is the development windows' one: the loop toggles it
    sessinsert = jwm.insert != 0;
    int took = sesskey(code, &entered);
    jwm.insert = sessinsert;
    if (!took) return 0;
    // a line too long for the interpreter is not run
    if (entered.toolong) APLERR(1004);
    W line = chars(entered.text, entered.length);
    if (isref(*result)) _relpref(result);
    *result = line;
    return 1;
}

void sess_leave(W*) {
    if (sesseditactive) sessendedit();
    jwm.caretinput = 0;
}

W sess_objectat(W*, int32_t row, int32_t col) {
    if (!sesstext() || row < 0 || row >= sesscount() || col < 0) return 0;
    int64_t n;
    const char32_t* text = sessshowntext(row, &n);
    UW start = 0, len = text ? jedit_nameat(text, UW(n), UW(col), &start) : 0;
    return len ? chars(text + start, int64_t(len)) : 0;
}

W sess_objectatcursor(W* ref) {
    if (!sesstext()) return 0;
    return sess_objectat(ref, int32_t(sesstext()->current), int32_t(sesscursorpos()));
}

W sess_linetext(W*, int32_t row) {
    if (!sesstext() || row < 0 || row >= sesscount()) return 0;
    int64_t n;
    const char32_t* text = sessshowntext(row, &n);
    return chars(text, text ? n : 0);
}

W sess_pendingline() {
    LineRecord* queued = sesslineinput();
    return queued ? chars(queued->text, queued->count) : 0;
}

LineRecord* sess_loopline(W line) {
    static char32_t text[SESS_LINEMAX];
    static LineRecord rec;
    if (line == -1) return nullptr;
    int64_t n = 0;
    if (isref(line)) {
        W* p = P(line);
        if (ptype(p) == ET_WCHAR32) {
            n = std::min<int64_t>(int64_t(pocketcount(p)), SESS_LINEMAX);
            std::memcpy(text, pdata(p), size_t(n) * sizeof(char32_t));
        }
        _relpref(&line);
    }
    rec = {text, n};
    return &rec;
}

void jwmsession_init() {
    jwmkinds[JK_SESSION] = JwmKindOps{jwm_sessionactivate, sess_command,  sess_leave,  nullptr,
                                      sess_objectatcursor, sess_objectat, sess_linetext};
    jwmkeysvc.pendingline = sess_pendingline;
    jwmscreensvc.inputcaret = sessinputcaret;
}
