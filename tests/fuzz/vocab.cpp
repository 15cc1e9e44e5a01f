// The fuzzing tools' vocabulary from the interpreter's tables.
#include "vocab.h"

#include "exec/idioms.h"
#include "exec/scan.h"
#include "exec/token.h"
#include "format/utf.h"
#include "session/session.h"
#include "sysfns/ibeam.h"
#include "sysfns/quadsym.h"

namespace {

std::u32string widen(const char16_t* s) {
    std::u32string t;
    for (; *s; s++) t += char32_t(*s);
    return t;
}

void addonce(std::vector<std::u32string>& list, const std::u32string& s) {
    for (const std::u32string& t : list)
        if (t == s) return;
    list.push_back(s);
}

// Every character the scanner takes as a token, or as the start of one,
// sorted by what its token is.  Digits and name characters are left out.
void glyphs(Vocab& v) {
    for (char32_t c = 1; c <= 0x10FFFF; c++) {
        uint8_t code = chartoken(c);
        if (code == CC_INVALID || code == CC_DIGIT || code == CC_NAME) continue;
        std::u32string s(1, c);
        if (code >= CC_DIGIT) {
            v.syntax.push_back(s);
            continue;
        }
        switch (tokentable.row[code].kind) {
        case TKK_PRIMITIVE: v.functions.push_back(s); break;
        case TKK_MONADICOP:
        case TKK_SLASH: v.monadicops.push_back(s); break;
        default:
            // the glyphs of one token code that are neither function nor
            // monadic operator: a dyadic operator unless it is syntax or a value
            if (code == TK_BRANCH || code == TK_SEMI || code == TK_ZILDE || code == TK_QUOTEQUAD)
                v.syntax.push_back(s);
            else
                v.dyadicops.push_back(s);
        }
    }
}

void sysnames(Vocab& v) {
    for (const SysNameRow& r : sysnametable) {
        if (!(r.code & SNF_AVAILABLE)) continue;
        std::u32string s = U"⎕" + widen(r.name);
        switch (r.kind) {
        case SNK_FN: v.sysfns.push_back(s); break;
        case SNK_VAR: v.sysvars.push_back(s); break;
        case SNK_NILADIC: v.niladics.push_back(s); break;
        default: v.sysops.push_back(s);
        }
    }
}

void keywords(Vocab& v) {
    for (const ControlKeyword& k : controlkeywords)
        if (k.display[0] == u':') addonce(v.keywords, widen(k.display));
}

void commands(Vocab& v) {
    for (const SysCommand& c : syscmdtable) v.commands.push_back(U")" + widen(c.name));
}

void idioms(Vocab& v) {
    for (const char16_t* t : idiomtexts) {
        std::u32string s;
        for (; *t; t++) s += *t == IDIOM_HALF ? std::u32string(U"0.5") : std::u32string(1, char32_t(*t));
        if (!s.empty()) v.idioms.push_back(s);
    }
}

}  // namespace

const Vocab& vocab() {
    static Vocab v;
    static bool made = false;
    if (!made) {
        made = true;
        glyphs(v);
        sysnames(v);
        keywords(v);
        commands(v);
        idioms(v);
        for (int32_t n = 0; n <= 65535; n++)
            if (ibeamexists(n)) v.ibeams.push_back(n);
    }
    return v;
}

std::string utf8(const std::u32string& s) {
    std::string t;
    for (char32_t c : s) {
        uint8_t buf[8];
        int n = utf8_put(uint32_t(c), buf);
        t.append(reinterpret_cast<const char*>(buf), size_t(n));
    }
    return t;
}
