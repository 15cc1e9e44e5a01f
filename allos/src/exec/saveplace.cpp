// The place of a ⎕SAVE in running code, kept in the image and resumed after
// a load.
#include "exec/saveplace.h"

#include <cstring>

#include "exec/dfns.h"
#include "exec/parse.h"
#include "exec/runnow.h"
#include "operators/op.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/thread.h"

namespace {

// The place frame (class 5): words 5-8 counted (the line, the pending item,
// the line's names cache, the current namespace), then plain words: the read
// offset, the error position, the assignment mode, whether the statement's
// end applied ⎕SAVE (1; 0 for an application inside the statement), the executor's flag bytes
// and a check word over all of them and the line's bytes, which a damaged
// image fails.
constexpr uint32_t MK_SAVEPLACE = 242;
constexpr uint32_t TAG_SAVEPLACE = frametag(FC_MARKER, MK_SAVEPLACE);
enum : int { SP_LINE = 5, SP_ITEM, SP_NAMES, SP_NS, SP_OFFSET, SP_ERRPOS, SP_ASSIGN, SP_ATEND, SP_FLAGS };
constexpr int SP_REFS = 4;
constexpr int SP_FLAGWORDS = (EXECFLAGBYTES + 7) / 8;
constexpr int SP_CHECK = SP_FLAGS + SP_FLAGWORDS;
constexpr int SP_WORDS = SP_CHECK + 1 - 5;
constexpr W LINEFIRST = 3 * sizeof(W);

bool waiting;   // a loaded place waits for the top level

// Whether the frame f of a parked run-now call goes on from its frames: the
// registers saved under it and, under them, an operation that resumes from
// its record.  The frame under them, or null.
W* parkedcall(W* f) {
    if (!hastag(f, TAG_RUNNOW) || !isframe(f[F_LINK])) return nullptr;
    W* regs = P(f[F_LINK]);
    if (!hastag(regs, frametag(FC_MARKER, MK_REGS)) || !isframe(regs[F_LINK])) return nullptr;
    W* op = P(regs[F_LINK]);
    return hastag(op, frametag(FC_MARKER, fsubkind(op))) && runnow_resumable(fsubkind(op)) ? op : nullptr;
}

// The frames from the head down to where the session stands (the base or a
// suspension) are all run-loop frames: running functions, dfns and executes,
// their local names, statement lists, argument contexts, assignments in
// progress, operators that go on from their frames, an APL-coded
// definition's marks and the levels its operand lifted aside, and run-now
// calls parked by their callers.  A native caller (a callback, compiled
// code, an operator working in native code) would have to be there to take
// the result back.  At least one running function or dfn is needed: the
// session's own line does not resume.  A chain of lifted levels ends
// without a base: aside is then true and code does not matter.
bool resumable(W v, bool aside = false) {
    bool code = false;
    for (; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if (pkind(f) != PK_FRAME) return false;
        switch (pclass(f)) {
        case FC_BASE:
            return code;
        case FC_FUNCTION:
            if (fsubkind(f) == FN_SUSPENDED) return code;
            // an execute's line hands its value back at its statement's end
            if (fsubkind(f) == FN_EXECUTE) break;
            // the operand of an APL-coded definition runs over this frame,
            // the definition's levels kept aside in it until it returns
            if (fsubkind(f) == FN_ISOLATE) {
                if (!resumable(f[FF_ASIDE], true)) return false;
                break;
            }
            if (fsubkind(f) != FN_RUNNING) return false;
            code = true;
            break;
        case FC_LOCALS:
        case FC_STMTLIST:
        case FC_CONTEXT:
            break;
        case FC_MARKER:
            // the namespace an execute ran from, current again at its end;
            // the mark an APL-coded definition's return takes off
            if (hastag(f, TAG_SPACECTX) || hastag(f, TAG_REGIONMARK) || op_resumesfromframe(fsubkind(f))) break;
            if (W* op = parkedcall(f)) {
                v = A(op);
                break;
            }
            if (!hastag(f, TAG_DFN)) return false;
            if (f[DF_FLAGS] & DFF_SUSPENDED) return code;
            code = true;
            break;
        default:
            return false;
        }
    }
    return aside && v == 0;
}

// A line the run loop reads: a function's code (plain data) or a token line
// (a vector of one-byte elements).  Its bytes past the pocket's three
// header words, where the read offset lies.
bool tokenline(W v) {
    if (!isref(v)) return false;
    W* p = P(v);
    if (pkind(p) == PK_DATA) return pwords(p) > 3;
    return pkind(p) == PK_SIMPLE && prank(p) == 1 && (ptype(p) == ET_CHAR8 || ptype(p) == ET_WCHAR8) &&
           pocketcount(p) > 16;
}
UW lineend(W* p) { return UW(pwords(p)) * sizeof(W); }

// FNV-1a over the frame's plain words and the line's token bytes.
W checkword(W* f) {
    uint64_t h = 0xCBF29CE484222325u;
    auto mix = [&h](const uint8_t* p, UW n) {
        for (UW i = 0; i < n; i++) h = (h ^ p[i]) * 0x100000001B3u;
    };
    mix(reinterpret_cast<const uint8_t*>(f + SP_OFFSET), (SP_CHECK - SP_OFFSET) * sizeof(W));
    W* line = P(f[SP_LINE]);
    mix(reinterpret_cast<const uint8_t*>(line) + LINEFIRST, lineend(line) - LINEFIRST);
    return W(h & 0x7FFFFFFFFFFFFFFFu);
}

// The frame's words are what a push writes: a line, a read offset inside its
// token bytes, references or codes where they may be, the check word.
bool sound(W* f) {
    if (pwords(f) < W(5 + SP_WORDS) || f[4] != SP_REFS || !tokenline(f[SP_LINE])) return false;
    if (f[SP_ATEND] != 0 && f[SP_ATEND] != 1) return false;
    if (f[SP_OFFSET] < LINEFIRST || UW(f[SP_OFFSET]) >= lineend(P(f[SP_LINE]))) return false;
    if (f[SP_NAMES] && !isref(f[SP_NAMES])) return false;
    if (f[SP_NS] && !(isref(f[SP_NS]) && pkind(P(f[SP_NS])) == PK_FRAME)) return false;
    return f[SP_CHECK] == checkword(f);
}

}  // namespace

bool saveplace_push() {
    // a run-now call waiting here has parked its caller's state in its frames
    if (thr_count() > 1 || !tokenline(reg(REG_LINE).pocket)) return false;
    if (!resumable(rootarea[RW_SIHEAD])) return false;
    // Applied by another reader of a pending segment (a parenthesis, a
    // control keyword, a guard, a dfn's arrow), the read position is on that
    // reader's token, which reads again what came back, as after a call of
    // a defined function there.
    W at = readpos() - linebase();
    bool atend = at == stmtendapply && at == pendingapply && stmtstart(readpos());
    W* f = si_newframe(MK_SAVEPLACE, SP_WORDS, SP_REFS);   // may move the line: positions are taken afterwards
    f[SP_LINE] = si_ref(reg(REG_LINE).pocket);
    f[SP_ITEM] = si_ref(itemreg());
    f[SP_NAMES] = si_ref(rootarea[RW_NAMESCACHE]);
    f[SP_NS] = si_ref(stateentry(SE_CURNS));
    // applied at the statement's end: it finishes from the statement's start
    f[SP_OFFSET] = at - atend;
    f[SP_ATEND] = atend;
    f[SP_ERRPOS] = errpos();
    f[SP_ASSIGN] = assignmode;
    std::memcpy(f + SP_FLAGS, execflags, EXECFLAGBYTES);
    f[SP_CHECK] = checkword(f);
    si_link(f);
    return true;
}

void saveplace_pop() {
    if (sitop() && hastag(sitop(), TAG_SAVEPLACE)) si_pop();
}

bool saveplace_loaded() {
    W* f = sitop();
    waiting = f && hastag(f, TAG_SAVEPLACE) && sound(f) && resumable(f[F_LINK]);
    return waiting;
}

bool saveplace_waiting() { return waiting; }

void saveplace_resume() {
    if (!waiting) return;
    waiting = false;
    W* f = sitop();
    if (!f || !hastag(f, TAG_SAVEPLACE)) return;
    RegisterSlot& line = reg(REG_LINE);
    slotrelease(&line.pocket);
    line = RegisterSlot{f[SP_LINE], 0, 0};
    f[SP_LINE] = 0;
    readpos() = linebase() + f[SP_OFFSET];
    si_drop(&itemreg());
    itemreg() = f[SP_ITEM];
    f[SP_ITEM] = 0;
    si_drop(&rootarea[RW_NAMESCACHE]);
    rootarea[RW_NAMESCACHE] = f[SP_NAMES];
    f[SP_NAMES] = 0;
    errpos() = f[SP_ERRPOS];
    assignmode = int32_t(f[SP_ASSIGN]);
    std::memcpy(execflags, f + SP_FLAGS, EXECFLAGBYTES);
    bool atend = f[SP_ATEND];   // read before switching namespace, which may allocate
    if (isref(f[SP_NS])) nssetcur(P(f[SP_NS]));
    si_pop();
    si_drop(&fnreg());
    // ⎕SAVE's result in the workspace it wrote
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = si_ref(rootarea[RW_ZERO]);
    if (atend) stmtfinish();
    statejump(PS_CALLED);
}
