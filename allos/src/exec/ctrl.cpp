// The resolver of structure keywords: a state machine over the keywords in
// text order, one row of actions per state (the structure being read) and one
// column per keyword id.  The same machine resolves a defined function's
// structures when it is fixed and the dfns of a session line.
#include "exec/ctrl.h"

#include <initializer_list>

#include "exec/token.h"

namespace {

// Actions.  The states that a clause or an opener continues in have the
// action's own number (CA_IF is state 2, CA_WHILE state 8, ...).
enum : uint8_t {
    CA_IF = 2,
    CA_WHILE = 8,
    CA_REPEAT = 11,
    CA_UNTIL = 12, CA_UNTILAND = 13, CA_UNTILOR = 14,
    CA_FOR = 15,
    CA_IN = 16,
    CA_SELECT = 17,
    CA_TRAP = 21,
    CA_HOLD = 25,
    CA_DFN = 27,
    CA_WITH = 29, CA_CLASS = 30, CA_INTERFACE = 31, CA_NAMESPACE = 32, CA_PROPERTY = 33, CA_DEL = 35,
    CA_SECTION = 36, CA_DISPOSABLE = 37,
    CA_GOTO = 38, CA_RETURN = 39, CA_CONTINUE = 40, CA_LEAVE = 41, CA_DECLARATION = 42,
    CA_NESTED = 43,   // a nested structure, one level deeper
    CA_END = 44,      // the structure ends here
    CA_ERROR = 45,    // no structure fits: links from the clause on are cleared
};

// Rows (states) that are not an action's own number.
enum : int { ROW_TOP = 0, ROW_LINE = 1 };

// The keywords that may begin a statement inside a block.
constexpr bool statement(int id) {
    switch (id) {
    case CK_IF: case CK_WHILE: case CK_REPEAT: case CK_FOR: case CK_SELECT: case CK_GOTO: case CK_RETURN:
    case CK_CONTINUE: case CK_LEAVE: case CK_DFNSTART: case CK_TRAP: case CK_HOLD: case CK_WITH:
    case CK_SECTION: case CK_DISPOSABLE:
        return true;
    default:
        return false;
    }
}

// What may follow an :Until condition and end it.
constexpr bool afteruntil(int id) {
    switch (id) {
    case CK_IF: case CK_ELSEIF: case CK_ELSE: case CK_ENDIF: case CK_WHILE: case CK_ENDWHILE: case CK_REPEAT:
    case CK_UNTIL: case CK_ENDREPEAT: case CK_FOR: case CK_ENDFOR: case CK_SELECT: case CK_CASE:
    case CK_CASELIST: case CK_ENDSELECT: case CK_END: case CK_NONE: case CK_GOTO: case CK_RETURN:
    case CK_CONTINUE: case CK_LEAVE: case CK_DFNSTART: case CK_TRAP: case CK_ENDTRAP: case CK_HOLD:
    case CK_ENDHOLD: case CK_WITH: case CK_ENDWITH: case CK_DEL: case CK_SECTION: case CK_DISPOSABLE:
        return true;
    default:
        return false;
    }
}

constexpr uint8_t toprow(int id) {
    switch (id) {
    case CK_IF: return CA_IF;
    case CK_WHILE: return CA_WHILE;
    case CK_REPEAT: return CA_REPEAT;
    case CK_FOR: return CA_FOR;
    case CK_SELECT: return CA_SELECT;
    case CK_TRAP: return CA_TRAP;
    case CK_HOLD: return CA_HOLD;
    case CK_DFNSTART: return CA_DFN;
    case CK_WITH: return CA_WITH;
    case CK_CLASS: return CA_CLASS;
    case CK_INTERFACE: return CA_INTERFACE;
    case CK_NAMESPACE: return CA_NAMESPACE;
    case CK_PROPERTY: return CA_PROPERTY;
    case CK_DEL: return CA_DEL;
    case CK_SECTION: return CA_SECTION;
    case CK_DISPOSABLE: return CA_DISPOSABLE;
    case CK_GOTO: return CA_GOTO;
    case CK_RETURN: return CA_RETURN;
    case CK_CONTINUE: return CA_CONTINUE;
    case CK_LEAVE: return CA_LEAVE;
    case CK_ACCESS: case CK_IMPLEMENTS: case CK_REQUIRE: case CK_PRAGMA: case CK_SIGNATURE: case CK_ATTRIBUTE:
    case CK_FIELD: case CK_INCLUDE: case CK_USING:
        return CA_DECLARATION;
    default: return CA_ERROR;
    }
}

// One keyword in a set of keywords.
constexpr bool among(int id, std::initializer_list<int> set) {
    for (int k : set)
        if (k == id) return true;
    return false;
}

constexpr uint8_t action(int row, int id) {
    // Rows of blocks: statements nest, the listed clauses continue or end.
    auto block = [id](std::initializer_list<int> ends) -> uint8_t {
        if (among(id, ends)) return CA_END;
        return statement(id) ? CA_NESTED : CA_ERROR;
    };
    switch (row) {
    case ROW_TOP: return toprow(id);
    case ROW_LINE: return id == CK_DFNSTART ? CA_DFN : CA_ERROR;
    case 2: case 3: case 4: case 6:
        if (id == CK_ANDIF && row != 4) return 3;
        if (id == CK_ORIF && row != 3) return 4;
        if (id == CK_ELSEIF) return 5;
        if (id == CK_ELSE) return 7;
        return block({CK_ENDIF, CK_END});
    case 5: case 18: case 22:   // after a condition line's keyword: its marker
        if (id == CK_CONDEND) return uint8_t(row + 1);
        return id == CK_DFNSTART ? CA_NESTED : CA_ERROR;
    case 7: return block({CK_ENDIF, CK_END});
    case 8: case 9: case 10:
        if (id == CK_ANDIF && row != 10) return 9;
        if (id == CK_ORIF && row != 9) return 10;
        if (id == CK_UNTIL) return CA_UNTIL;
        return block({CK_ENDWHILE, CK_END});
    case 11:
        if (id == CK_UNTIL) return CA_UNTIL;
        return block({CK_ENDREPEAT, CK_END});
    case 12: case 13: case 14:
        if (id == CK_ANDIF) return row == 14 ? CA_ERROR : CA_UNTILAND;
        if (id == CK_ORIF) return row == 13 ? CA_ERROR : CA_UNTILOR;
        return afteruntil(id) ? CA_END : CA_ERROR;
    case 15: return id == CK_IN || id == CK_INEACH ? CA_IN : CA_ERROR;
    case 16: return block({CK_ENDFOR, CK_END});
    case 17: case 19:
        if (id == CK_CASE || id == CK_CASELIST) return 18;
        if (id == CK_ELSE) return 20;
        if (row == 17) {
            if (id == CK_DFNSTART) return CA_NESTED;
            return id == CK_ENDSELECT || id == CK_END ? CA_END : CA_ERROR;
        }
        return block({CK_ENDSELECT, CK_END});
    case 20: return block({CK_ENDSELECT, CK_END});
    case 21: case 23:
        if (id == CK_CASE || id == CK_CASELIST) return 22;
        if (id == CK_ELSE) return 24;
        return block({CK_END, CK_ENDTRAP});
    case 24: return block({CK_END, CK_ENDTRAP});
    case 25:
        if (id == CK_ELSE) return 26;
        return block({CK_END, CK_ENDHOLD});
    case 26: return block({CK_END, CK_ENDHOLD});
    case 27: case 28:
        if (among(id, {CK_GUARD, CK_DFNDIAMOND, CK_DEFALPHA, CK_ERRGUARD, CK_DFNLINEEND})) return 28;
        return block({CK_DFNEND, CK_DFNENDOP1, CK_DFNENDOP2});
    case 29: return block({CK_END, CK_ENDWITH});
    case 30:
        if (among(id, {CK_DFNSTART, CK_ACCESS, CK_REQUIRE, CK_PRAGMA, CK_ATTRIBUTE, CK_CLASS, CK_INTERFACE,
                       CK_NAMESPACE, CK_PROPERTY, CK_FIELD, CK_DEL, CK_INCLUDE, CK_USING, CK_SECTION}))
            return CA_NESTED;
        return id == CK_ENDCLASS ? CA_END : CA_ERROR;
    case 31:
        if (among(id, {CK_ACCESS, CK_PRAGMA, CK_ATTRIBUTE, CK_PROPERTY, CK_FIELD, CK_DEL, CK_USING}))
            return CA_NESTED;
        return id == CK_ENDINTERFACE ? CA_END : CA_ERROR;
    case 32:
        if (among(id, {CK_DFNSTART, CK_PRAGMA, CK_CLASS, CK_INTERFACE, CK_NAMESPACE, CK_DEL, CK_USING,
                       CK_SECTION}))
            return CA_NESTED;
        return id == CK_ENDNAMESPACE ? CA_END : CA_ERROR;
    case 33:
        if (among(id, {CK_ACCESS, CK_IMPLEMENTS, CK_DEL, CK_USING})) return CA_NESTED;
        return id == CK_ENDPROPERTY ? CA_END : CA_ERROR;
    case 35:
        if (among(id, {CK_ACCESS, CK_IMPLEMENTS, CK_PRAGMA, CK_SIGNATURE, CK_ATTRIBUTE, CK_USING}))
            return CA_NESTED;
        return block({CK_DEL});
    case 36: return id == CK_END || id == CK_ENDSECTION ? CA_END : CA_NESTED;
    case 37:
        if (among(id, {CK_IF, CK_WHILE, CK_REPEAT, CK_FOR, CK_SELECT, CK_GOTO, CK_RETURN, CK_CONTINUE,
                       CK_LEAVE, CK_DFNSTART, CK_TRAP, CK_HOLD, CK_WITH, CK_ENDWITH, CK_DISPOSABLE}))
            return CA_NESTED;
        return id == CK_END || id == CK_ENDDISPOSABLE ? CA_END : CA_ERROR;
    default: return CA_ERROR;
    }
}

const KeywordLinks positionlinks{kwlink, kwsetlink};

// The deepest nesting a keyword's depth byte holds; deeper structures are
// left unresolved.
constexpr int MAXNESTING = 255;

struct Resolver {
    uint8_t* b;      // positions count from here
    int depth;       // the nesting counter
    const KeywordLinks* links;

    W link(W p) const { return links->read(b, p); }
    void setlink(W p, W to) { links->write(b, p, to); }
    int id(W p) const { return b[p]; }

    // Clear every link from p to the end of the chain.
    void clearfrom(W p) {
        while (p) {
            W next = link(p);
            setlink(p, 0);
            p = next;
        }
    }

    // x → a → b → c becomes x → b → a → c.
    void swapnext(W x) {
        W a = link(x), bb = link(a);
        setlink(x, bb);
        setlink(a, link(bb));
        setlink(bb, a);
    }

    // The closing keyword c of the structure opened at p was found: it links
    // back to p; the keyword after it is returned.
    W close(W p, W c) {
        if (!c) return 0;
        kwdepth(b, c) = uint8_t(depth);
        W after = link(c);
        setlink(c, p);
        return after;
    }

    W structure(int row, W p, W anchor);

    // An :Until condition and the :AndIf/:OrIf lines after it, from p: the
    // last of them (the loop's closing keyword), or 0 if something else
    // follows.
    W until(int row, W p) {
        for (;;) {
            W next = link(p);
            kwdepth(b, p) = uint8_t(depth);
            uint8_t act = action(row, next ? id(next) : CK_NONE);
            if (id(p) == CK_ANDIF) b[p] = CK_UNTILAND;
            if (id(p) == CK_ORIF) b[p] = CK_UNTILOR;
            if (act == CA_END) return p;
            if (act == CA_ERROR) return 0;
            row = act;
            p = next;
        }
    }

    // The structure or statement opened by the keyword at p: the keyword
    // after it, or 0 if it does not close.
    W run(uint8_t act, W p, W anchor) {
        switch (act) {
        case CA_IF: {
            W c = structure(CA_IF, p, anchor);
            W after = close(p, c);
            if (!c) return 0;
            // :If → marker → :ElseIf: a false condition goes to the next
            // :ElseIf line's marker, run first when its line is entered.
            for (W x = p; x && x != c;) {
                W nx = link(x);
                if (nx && id(nx) == CK_ELSEIF) {
                    swapnext(x);
                    x = nx;
                } else {
                    x = nx;
                }
            }
            return after;
        }
        case CA_WHILE: case CA_REPEAT: case CA_DFN:
            return close(p, structure(act, p, p));
        case CA_FOR: {
            W c = structure(CA_FOR, p, anchor);
            W after = close(p, c);
            if (!c) return 0;
            W in = link(p), k = link(in);
            setlink(p, k);
            setlink(in, p);
            setlink(k, in);
            return after;
        }
        case CA_SELECT: case CA_TRAP: {
            W c = structure(act, p, anchor);
            W after = close(p, c);
            if (!c) return 0;
            for (W x = p; x && x != c;) {
                W nx = link(x);
                if (!nx || (id(nx) != CK_CASE && id(nx) != CK_CASELIST)) break;
                swapnext(x);
                x = nx;
            }
            return after;
        }
        case CA_HOLD: case CA_WITH: case CA_CLASS: case CA_INTERFACE: case CA_NAMESPACE: case CA_PROPERTY:
        case CA_DEL: case CA_SECTION: case CA_DISPOSABLE:
            return close(p, structure(act, p, anchor));
        case CA_GOTO: case CA_RETURN: case CA_DECLARATION: case CA_CONTINUE: case CA_LEAVE: {
            kwdepth(b, p) = uint8_t(depth);
            W after = link(p);
            setlink(p, act == CA_CONTINUE || act == CA_LEAVE ? anchor : p);
            return after;
        }
        default:   // no structure fits
            clearfrom(p);
            return 0;
        }
    }
};

// The structure opened at p, read in state row: its closing keyword, or 0 if
// it does not close (then every link from p on is cleared).  Clauses are
// followed in this loop and only nested structures recurse, at most
// MAXNESTING deep, so that long or deep code can't exhaust the stack.
W Resolver::structure(int row, W p, W anchor) {
    W opener = p;
    kwdepth(b, p) = uint8_t(depth);
    for (W next = link(p); next;) {
        uint8_t act = action(row, id(next));
        if (act == CA_END) return next;
        if (act == CA_ERROR) break;
        if (act == CA_UNTIL) {
            if (W c = until(act, next)) return c;
            break;
        }
        if (act == CA_NESTED) {
            if (depth == MAXNESTING) break;
            depth++;
            W after = run(action(ROW_TOP, id(next)), next, anchor);
            depth--;
            setlink(p, after);
            if (!after) break;
            next = after;
            continue;
        }
        // a clause: the structure goes on in the state of its number
        if (act == CA_IN) anchor = next;
        row = act;
        p = next;
        kwdepth(b, p) = uint8_t(depth);
        next = link(p);
    }
    clearfrom(opener);
    return 0;
}

void resolvefrom(Resolver* r, int row, W p) {
    while (p) {
        r->depth = 0;
        p = r->run(action(row, r->id(p)), p, 0);
    }
}

}  // namespace

W cs_reverse(uint8_t* b, W last) {
    W p = last, after = 0;
    while (p) {
        W before = kwlink(b, p);
        kwsetlink(b, p, after);
        after = p;
        p = before;
    }
    return after;
}

void cs_resolve(uint8_t* b, W first) { cs_resolvewith(b, first, positionlinks); }

void cs_resolvewith(uint8_t* b, W first, const KeywordLinks& links) {
    Resolver r{b, 0, &links};
    resolvefrom(&r, ROW_TOP, first);
}

void tokreloclinks(uint8_t* b, W lowest, W last, W delta, int extra) {
    Token t;
    for (W p = last; p >= lowest;) {
        W s = tokread(b, lowest, p, &t);
        if (s < 0) break;
        if (t.code == TK_STRUCT) {
            // links of 0 stand for none and stay so
            if (W l = kwlink(b, p - 1)) kwsetlink(b, p - 1, l + delta);
            if (t.a == CK_DFNLINEEND)
                if (W l = W(b[p - 6]) << 8 | b[p - 5]) {
                    b[p - 6] = uint8_t((l + delta) >> 8);
                    b[p - 5] = uint8_t(l + delta);
                }
        }
        p = s - 1 - (t.code == TK_LINESTART ? extra : 0);
    }
}

void cs_resolveline(W* line) {
    auto* b = reinterpret_cast<uint8_t*>(line);
    Resolver r{b, 0, &positionlinks};
    resolvefrom(&r, ROW_LINE, cs_reverse(b, lineheader(line)->chain));
}
