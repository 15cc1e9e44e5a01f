// The statement generator.
#include "stmtgen.h"

#include <vector>

#include "vocab.h"

namespace {

using Text = std::u32string;

// ---- choices ---------------------------------------------------------------------------------

uint32_t below(Chooser& c, uint32_t n) {
    if (n <= 1) return 0;
    if (c.left) {
        uint32_t v = *c.bytes++;
        c.left--;
        if (n > 256 && c.left) {
            v = v << 8 | *c.bytes++;
            c.left--;
        }
        return v % n;
    }
    // splitmix64
    uint64_t z = c.state += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) % n);
}

// One time in n.
bool oneof(Chooser& c, uint32_t n) { return below(c, n) == 0; }

int64_t between(Chooser& c, int64_t lo, int64_t hi) { return lo + int64_t(below(c, uint32_t(hi - lo + 1))); }

const Text& pick(Chooser& c, const std::vector<Text>& v) { return v[below(c, uint32_t(v.size()))]; }

// ---- the vocabulary the statements use -------------------------------------------------------

// System names the statements leave out (see stmtgen.h).
bool leftout(const Text& name) {
    for (const char32_t* s : {U"⎕OFF", U"⎕SH", U"⎕CMD", U"⎕DL", U"⎕SR", U"⎕TGET", U"⎕TREQ", U"⎕TSYNC"})
        if (name == s) return true;
    return false;
}

// The vocabulary less the system names left out.
const Vocab& words() {
    static Vocab w;
    static bool made = false;
    if (made) return w;
    made = true;
    w = vocab();
    for (std::vector<Text>* list : {&w.sysfns, &w.sysvars, &w.niladics, &w.sysops}) std::erase_if(*list, leftout);
    return w;
}

// ---- literals ----------------------------------------------------------------------------------

enum Kind {
    K_BOOL, K_INT8, K_INT16, K_INT32, K_FLOAT, K_CMPX, K_DEC, K_CHAR8, K_CHAR16, K_CHAR32, K_NESTED, K_NS,
    K_MIXED, NKINDS
};
// The prelude's variable of each kind.
const char32_t* const kindvar[NKINDS] = {U"B", U"I1", U"I2", U"I4", U"F", U"Z", U"D",
                                         U"C1", U"C2", U"C4", U"N", U"S", U"M"};

Text integer(int64_t v) {
    Text t = v < 0 ? U"¯" : U"";
    uint64_t u = v < 0 ? uint64_t(-v) : uint64_t(v);
    Text d;
    do d.insert(d.begin(), char32_t(U'0' + u % 10)), u /= 10;
    while (u);
    return t + d;
}

// An integer of the kind's own range, beyond the narrower kinds'.
int64_t intof(Chooser& c, Kind k) {
    int64_t sign = oneof(c, 3) ? -1 : 1;
    switch (k) {
    case K_BOOL: return below(c, 2);
    case K_INT8: return sign * between(c, 2, 127);
    case K_INT16: return sign * between(c, 128, 32767);
    default: return sign * between(c, 32768, 2147483647);
    }
}

Text floating(Chooser& c) {
    switch (below(c, 5)) {
    case 0: return integer(between(c, -99, 99)) + U"." + integer(between(c, 0, 999));
    case 1: return integer(between(c, -9, 9)) + U"E" + integer(between(c, -320, 310));
    case 2: return integer(between(c, -999, 999)) + U".5";
    case 3: return U"0." + integer(between(c, 1, 99999)) + U"E" + integer(between(c, -20, 20));
    default: return integer(between(c, -3, 3)) + U".25E" + integer(between(c, -6, 6));
    }
}

Text scalarof(Chooser& c, Kind k) {
    switch (k) {
    case K_FLOAT:
    case K_DEC: return floating(c);
    case K_CMPX: return floating(c) + U"J" + floating(c);
    default: return integer(intof(c, k));
    }
}

// Characters of the three widths; none that names a folder ('/', '\', '.')
// or a wildcard, and no quote.
const char32_t chars8[] = U"abcxyzABCXYZ019 _-+,;:!éñßÆ";
const char32_t chars16[] = U"⍳⍴∊⌽αβ∆⍙ЖЯ€←";
const char32_t chars32[] = U"😀𝔸𐍈🂡";

char32_t charof(Chooser& c, const char32_t* set, size_t n) { return set[below(c, uint32_t(n))]; }

Text text(Chooser& c, Kind k, size_t n) {
    Text t;
    for (size_t i = 0; i < n; i++) t += charof(c, chars8, sizeof chars8 / 4 - 1);
    if (n && k == K_CHAR16) t[below(c, uint32_t(n))] = charof(c, chars16, sizeof chars16 / 4 - 1);
    if (n && k == K_CHAR32) t[below(c, uint32_t(n))] = charof(c, chars32, sizeof chars32 / 4 - 1);
    return U"'" + t + U"'";
}

Text array(Chooser& c, int depth);

// Text as a character constant: quoted, its quotes doubled.
Text quoted(const Text& s) {
    Text t = U"'";
    for (char32_t ch : s) t += ch == U'\'' ? Text(U"''") : Text(1, ch);
    return t + U"'";
}

// A shape for a reshape: one to three small lengths, an empty one now and then.
Text shape(Chooser& c) {
    Text s;
    int rank = int(between(c, 1, 3));
    for (int i = 0; i < rank; i++) s += (i ? U" " : U"") + integer(oneof(c, 8) ? 0 : between(c, 1, 4));
    return s;
}

// A simple array of one kind: a scalar, a vector or a reshaped vector.
Text simple(Chooser& c, Kind k) {
    size_t n = below(c, 7);
    Text v;
    if (k >= K_CHAR8 && k <= K_CHAR32) {
        v = text(c, k, n ? n : oneof(c, 2));
    } else if (n == 0) {
        v = U"(0⍴" + scalarof(c, k) + U")";
    } else {
        v = scalarof(c, k);
        // the rest as small as the kind allows
        for (size_t i = 1; i < n; i++) v += U" " + (k >= K_FLOAT ? scalarof(c, k) : integer(between(c, 0, 1)));
    }
    if (k == K_DEC) v = (oneof(c, 2) ? U"({⎕FR←1287⋄⍵+0}" : U"({⎕FR←1287⋄⍵÷1}") + v + U")";
    if (oneof(c, 3)) v = U"(" + shape(c) + U"⍴" + v + U")";
    return v;
}

Text leaf(Chooser& c, Kind k, int depth) {
    switch (k) {
    case K_NESTED: {
        Text t = U"(";
        int n = int(between(c, 1, 4));
        for (int i = 0; i < n; i++) t += U"(" + array(c, depth - 1) + U")";
        return t + U")";
    }
    case K_NS:
        switch (below(c, 5)) {
        case 0: return U"(⎕NS '')";
        case 1: return U"(⎕NS¨" + integer(between(c, 0, 3)) + U"⍴⊂'')";
        case 2: return U"#";
        case 3: return U"S.T";
        default: return U"(⎕NS S)";
        }
    case K_MIXED: return U"(" + scalarof(c, Kind(below(c, K_CMPX + 1))) + U" " + text(c, K_CHAR8, 1) + U" " +
                         simple(c, Kind(below(c, K_CHAR32 + 1))) + U")";
    default: return simple(c, k);
    }
}

// ---- functions and values ---------------------------------------------------------------------

Text function(Chooser& c, int depth);

// An I-beam number: one of the services, or now and then any number.
Text ibeamnumber(Chooser& c) {
    const std::vector<int32_t>& n = words().ibeams;
    return integer(oneof(c, 10) ? between(c, 0, 70000) : n[below(c, uint32_t(n.size()))]);
}

Text operand(Chooser& c, int depth) {
    return oneof(c, 4) ? U"(" + array(c, depth - 1) + U")" : function(c, depth - 1);
}

Text dfnbody(Chooser& c, int depth, bool op);

Text function(Chooser& c, int depth) {
    const Vocab& w = words();
    if (depth <= 0) return pick(c, w.functions);
    switch (below(c, 12)) {
    case 0:
    case 1: {
        const Text& op = pick(c, w.monadicops);
        if (op == U"⌶") return U"(" + ibeamnumber(c) + op + U")";
        return U"(" + operand(c, depth) + op + U")";
    }
    case 2:
    case 3: return U"(" + operand(c, depth) + pick(c, w.dyadicops) + operand(c, depth) + U")";
    case 4: return U"(" + function(c, depth - 1) + U"." + function(c, depth - 1) + U")";
    case 5: return U"(∘." + function(c, depth - 1) + U")";
    case 6:
        // a train of two or three
        return U"(" + function(c, depth - 1) + U" " + (oneof(c, 3) ? U"(" + array(c, 0) + U")" : function(c, depth - 1)) +
               (oneof(c, 2) ? U" " + function(c, depth - 1) : U"") + U")";
    case 7: return U"(" + pick(c, w.functions) + U"[" + integer(between(c, 0, 3)) + U"])";
    case 8: return U"{" + dfnbody(c, depth - 1, false) + U"}";
    case 9: return oneof(c, 2) ? U"f" + integer(between(c, 0, 2)) : U"S.g";
    case 10:
        // a system operator takes arrays or functions on either side
        return U"(" + (oneof(c, 2) ? U"(" + array(c, depth - 1) + U")" : function(c, depth - 1)) + U" " +
               pick(c, w.sysops) + U" " + (oneof(c, 2) ? U"(" + array(c, depth - 1) + U")" : function(c, depth - 1)) +
               U")";
    default: return pick(c, w.functions);
    }
}

// Where names stand for values: the prelude's variables, the statements'
// own, and ⍺ ⍵ inside a dfn.
bool indfn;

Text variable(Chooser& c) {
    if (indfn && oneof(c, 2)) return oneof(c, 3) ? U"⍺" : U"⍵";
    if (oneof(c, 3)) return U"v" + integer(between(c, 0, 3));
    return kindvar[below(c, NKINDS)];
}

// A value: leaves of every kind under functions, indexing, member access
// and execute.
Text array(Chooser& c, int depth) {
    const Vocab& w = words();
    if (depth <= 0) {
        switch (below(c, 6)) {
        case 0: return variable(c);
        case 1: return pick(c, w.niladics);
        case 2: return pick(c, w.sysvars);
        default: return leaf(c, Kind(below(c, NKINDS)), 0);
        }
    }
    switch (below(c, 14)) {
    case 0: return leaf(c, Kind(below(c, NKINDS)), depth);
    case 1: return variable(c);
    case 2:
    case 3: return U"(" + function(c, depth - 1) + U" " + array(c, depth - 1) + U")";
    case 4:
    case 5: return U"(" + array(c, depth - 1) + U" " + function(c, depth - 1) + U" " + array(c, depth - 1) + U")";
    case 6: return U"(" + pick(c, w.sysfns) + U" " + array(c, depth - 1) + U")";
    case 7: return U"(" + array(c, depth - 1) + U" " + pick(c, w.sysfns) + U" " + array(c, depth - 1) + U")";
    case 8: {
        Text ix = array(c, depth - 1);
        if (oneof(c, 2)) ix += U";" + (oneof(c, 2) ? array(c, 0) : U"");
        return U"(" + array(c, depth - 1) + U")[" + ix + U"]";
    }
    case 9: return oneof(c, 2) ? U"S.x" : U"(" + leaf(c, K_NS, 0) + U").(" + array(c, depth - 1) + U")";
    case 10: return U"(⍎" + quoted(array(c, depth - 1)) + U")";
    case 11: return U"(" + pick(c, w.niladics) + U")";
    default: return U"(" + array(c, depth - 1) + U")(" + array(c, depth - 1) + U")";
    }
}

// A dfn's statements: guards, error guards, a default left argument,
// recursion that ends, and for an operator its operands.
Text dfnbody(Chooser& c, int depth, bool op) {
    bool was = indfn;
    indfn = true;
    Text b;
    if (oneof(c, 3)) b += U"⍺←" + array(c, 0) + U"⋄";
    if (oneof(c, 4)) b += integer(oneof(c, 2) ? 0 : between(c, 1, 11)) + U"::" + array(c, depth) + U"⋄";
    if (oneof(c, 3)) b += U"(" + array(c, depth) + U"):" + array(c, depth) + U"⋄";
    if (op) b += U"⍺ ⍺⍺ ⍵⍵ ⍵";
    else if (oneof(c, 5)) b += U"0≥≢⍵:⍵⋄∇1↓⍵";   // ends: each call drops a major cell
    else b += array(c, depth);
    indfn = was;
    return b;
}

// ---- defined functions with control structures ------------------------------------------------

void block(Chooser& c, std::vector<Text>& lines, int depth);

// A line that opens a clause, then the clause's statements.
void clause(Chooser& c, std::vector<Text>& lines, const Text& head, int depth) {
    lines.push_back(head);
    block(c, lines, depth);
}

// A control structure; its loops end after a few rounds, each counting
// with a name of its own depth.
void structure(Chooser& c, std::vector<Text>& lines, int depth) {
    auto expr = [&] { return array(c, 1); };
    int in = depth - 1;
    Text n = U"n" + integer(depth);
    switch (below(c, 9)) {
    case 0:
        clause(c, lines, U":If " + expr(), in);
        if (oneof(c, 2)) clause(c, lines, (oneof(c, 2) ? U":ElseIf " : U":AndIf ") + expr(), in);
        if (oneof(c, 2)) clause(c, lines, U":Else", in);
        lines.push_back(U":EndIf");
        break;
    case 1:
        clause(c, lines, U":For i :In " + expr(), in);
        if (oneof(c, 3)) lines.push_back(oneof(c, 2) ? U":Leave" : U":Continue");
        lines.push_back(U":EndFor");
        break;
    case 2:
        lines.push_back(n + U"←0");
        lines.push_back(U":While " + n + U"<" + integer(between(c, 0, 4)));
        clause(c, lines, n + U"←" + n + U"+1", in);
        lines.push_back(U":EndWhile");
        break;
    case 3:
        lines.push_back(n + U"←0");
        lines.push_back(U":Repeat");
        clause(c, lines, n + U"←" + n + U"+1", in);
        lines.push_back(U":Until " + n + U"≥" + integer(between(c, 1, 3)));
        break;
    case 4:
        lines.push_back(U":Select " + expr());
        clause(c, lines, (oneof(c, 2) ? U":Case " : U":CaseList ") + expr(), in);
        if (oneof(c, 2)) clause(c, lines, U":Else", in);
        lines.push_back(U":EndSelect");
        break;
    case 5:
        clause(c, lines, U":Trap " + (oneof(c, 2) ? Text(U"0") : integer(between(c, 1, 11))), in);
        clause(c, lines, oneof(c, 2) ? U":Else" : U":Case " + integer(between(c, 1, 11)), in);
        lines.push_back(U":EndTrap");
        break;
    case 6:
        clause(c, lines, U":With " + (oneof(c, 2) ? Text(U"S") : U"(⎕NS '')"), in);
        lines.push_back(U":EndWith");
        break;
    case 7:
        clause(c, lines, U":Hold " + text(c, K_CHAR8, between(c, 1, 3)), in);
        lines.push_back(U":EndHold");
        break;
    default: lines.push_back(oneof(c, 2) ? U":Return" : U"→0");
    }
}

void block(Chooser& c, std::vector<Text>& lines, int depth) {
    int n = int(between(c, 1, 2));
    for (int i = 0; i < n; i++) {
        if (depth > 0 && oneof(c, 2)) structure(c, lines, depth);
        else lines.push_back(U"r←" + array(c, 1));
    }
}

Text definedfn(Chooser& c) {
    std::vector<Text> lines = {U"r←a f" + integer(between(c, 0, 2)) + U" w;i;n1;n2", U"r←w"};
    block(c, lines, 2);
    Text t = U"⎕FX";
    for (const Text& l : lines) t += U" " + quoted(l);
    return t;
}

// ---- statements ---------------------------------------------------------------------------------

Text target(Chooser& c) { return U"v" + integer(between(c, 0, 3)); }

Text statement(Chooser& c) {
    const Vocab& w = words();
    switch (below(c, 16)) {
    case 0: return target(c) + U"←" + array(c, 3);
    case 1: return target(c) + U"[" + array(c, 1) + U"]←" + array(c, 2);
    case 2: return target(c) + U" " + pick(c, w.functions) + U"←" + array(c, 2);
    case 3: return U"(" + target(c) + U" " + target(c) + U")←" + array(c, 2);
    case 4: return U"(" + function(c, 1) + U" " + target(c) + U")←" + array(c, 2);
    case 5: return oneof(c, 2) ? U"S.x←" + array(c, 2) : U"S.(" + target(c) + U"←" + array(c, 2) + U")";
    case 6: {
        // a system variable: a common setting or any value
        const Text& v = pick(c, w.sysvars);
        return v + U"←" + (oneof(c, 2) ? integer(between(c, 0, 3)) : array(c, 1));
    }
    case 7: return oneof(c, 2) ? U"⎕FR←1287" : U"⎕FR←645";
    case 8: return U"f" + integer(between(c, 0, 2)) + U"←" + function(c, 2);
    case 9: return U"S.g←{" + dfnbody(c, 2, false) + U"}";
    case 10: return U"o←{" + dfnbody(c, 1, true) + U"} ⋄ " + array(c, 1) + U" (" + function(c, 1) + U" o " +
                    function(c, 1) + U") " + array(c, 1);
    case 11: return definedfn(c);
    case 12: return array(c, 3) + U"⋄" + array(c, 2);
    default: return array(c, 3);
    }
}

}  // namespace

Chooser chooser_bytes(const uint8_t* data, size_t size) {
    // FNV-1a of the bytes seeds what comes after them
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; i++) h = (h ^ data[i]) * 1099511628211ull;
    return Chooser{data, size, h};
}
Chooser chooser_seeded(uint64_t seed) { return Chooser{nullptr, 0, seed}; }

std::u32string stmt_prelude(Chooser& c) {
    Text t;
    for (int k = 0; k < NKINDS; k++) {
        if (k == K_NS) t += U"S←⎕NS '' ⋄ S.T←⎕NS '' ⋄ S.x←" + simple(c, K_INT8) + U"\n";
        else t += Text(kindvar[k]) + U"←" + leaf(c, Kind(k), 1) + U"\n";
    }
    // the statements' own variables, of any kind to start with
    for (int i = 0; i < 4; i++) t += U"v" + integer(i) + U"←" + leaf(c, Kind(below(c, NKINDS)), 1) + U"\n";
    return t;
}

std::u32string stmt_line(Chooser& c) { return statement(c); }
