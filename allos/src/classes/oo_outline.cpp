// Lookups on a script's outline.  The items are plain records the caller
// owns; nothing here allocates in the workspace or signals an error.
#include "classes/oo_outline.h"

#include <cstdio>

#include "exec/scan.h"

namespace {

bool kindmatches(int32_t code, int32_t kind) {
    if (kind == OK_ANY) return true;
    if (kind == OK_SPACE) return code == OK_CLASS || code == OK_INTERFACE || code == OK_NAMESPACE;
    return code == kind;
}

// The width of keyword code on its line: its name and colon, 1 for ∇, { and the like.
int32_t kwwidth(int32_t code) {
    cskw_init();
    int32_t n = cskw_namelen(code);
    return n > 0 ? n : 1;
}

// kwitemat for the opening (end false) or closing keyword.
const OutlineItem* kwat(const OutlineItem* items, int32_t line, int32_t column, bool end) {
    for (const OutlineItem* i = items; i; i = i->next) {
        if ((end ? i->closeline : i->openline) != line) continue;
        bool alone = true;
        for (const OutlineItem* j = i->next; j && alone; j = j->next)
            alone = j->openline != line && j->closeline != line;
        if (alone) return i;
        int32_t col = end ? i->closecol : i->opencol;
        if (column >= col && column < col + kwwidth(end ? i->closecode : i->code)) return i;
    }
    return nullptr;
}

bool encloses(const OutlineItem* outer, const OutlineItem* inner) {
    return outer != inner && outer->first != outer->last && outer->first <= inner->first &&
           inner->last <= outer->last && (outer->first != inner->first || outer->last != inner->last);
}

bool namedas(const OutlineItem* i, const char32_t* name, size_t len) {
    if (!i->name || i->namelen != len) return false;
    for (size_t k = 0; k < len; k++)
        if (i->name[k] != name[k]) return false;
    return true;
}

bool namechar(char32_t c) {
    uint8_t t = chartoken(uint32_t(c));
    return t == CC_NAME || t == CC_DIGIT;
}

// The innermost item of more than one line holding lines lo to hi whose code
// one of the count kinds matches: the largest first line, of two the earlier.
const OutlineItem* innermost(const OutlineItem* items, int32_t lo, int32_t hi, int count, const int32_t* kinds) {
    const OutlineItem* best = nullptr;
    for (const OutlineItem* i = items; i; i = i->next) {
        if (i->first > lo || hi > i->last || i->first == i->last) continue;
        bool match = false;
        for (int k = 0; k < count && !match; k++) match = kindmatches(i->code, kinds[k]);
        if (match && (!best || i->first > best->first)) best = i;
    }
    return best;
}

}  // namespace

const OutlineItem* kwitemat(const OutlineItem* items, int32_t line, int32_t column) {
    return kwat(items, line, column, false);
}

const OutlineItem* kwenditemat(const OutlineItem* items, int32_t line, int32_t column) {
    return kwat(items, line, column, true);
}

const OutlineItem* ctlitemat(const OutlineItem* items, int32_t line, int count, const int32_t* kinds) {
    return innermost(items, line, line, count, kinds);
}

const OutlineItem* ctlitem1(const OutlineItem* items, int32_t line, int32_t kind) {
    return ctlitemat(items, line, 1, &kind);
}

int32_t firstchildline(const OutlineItem* items, int32_t line, int32_t childkind, int32_t enclosingkind) {
    const OutlineItem* parent = ctlitem1(items, line, enclosingkind);
    int32_t best = -1;
    for (const OutlineItem* i = items; i; i = i->next) {
        if (!kindmatches(i->code, childkind)) continue;
        if (childkind == OK_FUNCTION && (i->flags & 0x18)) continue;
        // its parent holds the line before it and its first line: a block
        // that merely ends on the line before is a sibling
        if (innermost(items, i->first - 1, i->first, 1, &enclosingkind) != parent) continue;
        if (best < 0 || i->first < best) best = i->first;
    }
    return best;
}

const char16_t* membertemplate(int32_t code, int32_t number, int32_t* nameoffset, int32_t* wordlen) {
    static char16_t text[1025];
    const char* word;
    bool result = false, args = false;
    switch (code) {
    case OK_CLASS: word = "Class"; break;
    case OK_PROPERTY: word = "Property"; break;
    case OK_FIELD: word = "Field"; break;
    case OK_FUNCTION: word = "Method", result = args = true; break;
    case 254: word = "Operator", result = args = true; break;
    case 255: word = "Constructor", args = true; break;
    default: return nullptr;
    }
    char body[1025];
    int n = std::snprintf(body, sizeof body, "%s%d%s", word, int(number), args ? " args" : "");
    if (n < 0) n = 0;
    if (n > 1022) n = 1022;
    int32_t at = 0;
    if (result) text[at++] = u'r', text[at++] = u'←';
    for (int k = 0; k < n; k++) text[at++] = char16_t(body[k]);
    text[at] = 0;
    *nameoffset = result ? 2 : 0;
    *wordlen = int32_t(std::char_traits<char>::length(word));
    return text;
}

std::u32string spacepath(const OutlineItem* items, int32_t line) {
    std::u32string path;
    // outermost first: each step takes the enclosing space that begins next
    int32_t after = -1;
    for (;;) {
        const OutlineItem* next = nullptr;
        for (const OutlineItem* i = items; i; i = i->next)
            if (i->first > after && i->first <= line && line <= i->last && i->first != i->last &&
                kindmatches(i->code, OK_SPACE) && (!next || i->first < next->first))
                next = i;
        if (!next) return path;
        if (!path.empty()) path += U'.';
        if (next->name) path.append(next->name, next->namelen);
        after = next->first;
    }
}

const OutlineItem* itemfind(const OutlineItem* items, int32_t linecount, const char32_t* name, size_t len,
                            const OutlineItem** parent) {
    const OutlineItem* within = nullptr;   // the item found for the last component
    const OutlineItem* before = nullptr;
    int32_t lo = 0, hi = linecount;
    size_t at = 0;
    for (;;) {
        size_t end = at;
        while (end < len && name[end] != U'.') end++;
        const OutlineItem* found = nullptr;
        for (const OutlineItem* i = items; i && !found; i = i->next) {
            if (i == within || i->first < lo || i->last > hi || !namedas(i, name + at, end - at)) continue;
            // only an item directly inside: none between it and the range
            bool direct = true;
            for (const OutlineItem* x = items; x && direct; x = x->next)
                direct = x == within || x->first < lo || x->last > hi || !encloses(x, i);
            if (direct) found = i;
        }
        if (!found) {
            if (parent) *parent = nullptr;
            return nullptr;
        }
        before = within;
        within = found;
        lo = found->first, hi = found->last;
        if (end >= len) break;
        at = end + 1;
    }
    if (parent) *parent = before;
    return within;
}

int32_t wordafterkw(const char32_t* line, size_t n, int32_t code, int32_t column, int32_t* length) {
    *length = 0;
    if (column < 0) return -1;
    size_t at = size_t(column) + size_t(kwwidth(code));
    while (at < n && line[at] == U' ') at++;
    size_t end = at;
    while (end < n && namechar(line[end])) end++;
    if (end == at || chartoken(uint32_t(line[at])) == CC_DIGIT) return -1;
    *length = int32_t(end - at);
    return int32_t(at);
}
