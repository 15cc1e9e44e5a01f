// The resolver of structure keywords, as a session line needs it: the states
// of a line and of a dfn body, driven by a table of actions by keyword id.
#include "exec/ctrl.h"

#include "exec/token.h"

namespace {

// Actions of the resolver.
enum : uint8_t {
    CA_DFN = 27,       // a dfn's opening brace: its body in state 27
    CA_CLAUSE = 28,    // the body goes on with this keyword as its clause
    CA_NESTED = 43,    // a nested structure, one level deeper
    CA_END = 44,       // the structure ends here
    CA_ERROR = 45,     // no structure fits: links from the clause on are cleared
};

enum : int { ROW_LINE = 1, ROW_DFN = 27, ROW_DFNSEP = 28 };

constexpr uint8_t action(int row, int id) {
    switch (row) {
    case ROW_LINE:
        return id == SID_DFNSTART ? CA_DFN : CA_ERROR;
    case ROW_DFN:
    case ROW_DFNSEP:
        if (id == SID_DFNSTART) return CA_NESTED;
        if (id == SID_GUARD || id == SID_DFNDIAMOND || id == SID_DEFALPHA || id == SID_ERRGUARD ||
            id == SID_DFNLINEEND)
            return CA_CLAUSE;
        if (id == SID_DFNEND || id == SID_DFNENDOP1 || id == SID_DFNENDOP2) return CA_END;
        return CA_ERROR;
    default:
        // Control structures of defined functions are resolved when they are fixed.
        return id == SID_DFNSTART ? CA_DFN : CA_ERROR;
    }
}

struct Resolver {
    uint8_t* b;      // the pocket as bytes: positions count from its start
    int depth;       // the nesting counter

    W link(W p) const { return W(b[p - 2]) << 8 | b[p - 1]; }
    void setlink(W p, W to) {
        b[p - 2] = uint8_t(to >> 8);
        b[p - 1] = uint8_t(to);
    }
    int id(W p) const { return b[p]; }

    // Clear every link from p to the end of the chain.
    void clearfrom(W p) {
        while (p) {
            W next = link(p);
            setlink(p, 0);
            p = next;
        }
    }

    W structure(int row, W p, W anchor);

    W run(uint8_t act, W p, W clause, W anchor) {
        switch (act) {
        case CA_DFN: {
            W close = structure(ROW_DFN, p, p);
            if (!close) return 0;
            b[close - 3] = uint8_t(depth);
            W after = link(close);
            setlink(close, p);
            return after;
        }
        case CA_CLAUSE:
            return structure(ROW_DFNSEP, p, anchor);
        case CA_NESTED: {
            depth++;
            W after = run(action(0, id(p)), p, 0, 0);
            depth--;
            if (clause) setlink(clause, after);
            return after;
        }
        case CA_END:
            return p;
        default:
            clearfrom(clause ? clause : p);
            return 0;
        }
    }
};

W Resolver::structure(int row, W p, W anchor) {
    W next = link(p);
    b[p - 3] = uint8_t(depth);
    while (next) {
        uint8_t act = action(row, id(next));
        W r = run(act, next, p, anchor);
        if (act == CA_NESTED) {
            if (!r) break;
            next = r;
            continue;
        }
        if (r) return r;
        break;
    }
    clearfrom(p);
    return 0;
}

}  // namespace

void cs_resolveline(W* line) {
    LineHeader* h = lineheader(line);
    Resolver r{reinterpret_cast<uint8_t*>(line), 0};
    // Reverse the back-chain: each keyword then links to the one after it.
    W p = h->chain, after = 0;
    while (p) {
        W before = r.link(p);
        r.setlink(p, after);
        after = p;
        p = before;
    }
    for (p = after; p;) {
        r.depth = 0;
        p = r.run(action(ROW_LINE, r.id(p)), p, 0, 0);
    }
}
