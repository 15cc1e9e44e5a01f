// Control-structure matching and the outline of coloured text.
#include "session/outline.h"

#include <algorithm>
#include <cstring>

#include "exec/ctrl.h"
#include "session/minihdr.h"
#include "session/syncolour.h"

namespace {

constexpr UW HEAD = 16, RECORD = 20;
// Records are numbered in 16 bits: keywords past the last are not matched.
constexpr UW MAXRECORDS = 65535;

// Record k's position, the place of its id byte that the resolver uses.
W position(UW k) { return W(HEAD + RECORD * (k - 1) + 3); }
UW number(W p) { return UW(p + 1 - HEAD + RECORD - 3) / RECORD; }

W readnext(const uint8_t* b, W p) {
    UW k = UW(b[p - 2]) << 8 | b[p - 1];
    return k ? position(k) : 0;
}
void writenext(uint8_t* b, W p, W to) {
    UW k = to ? number(to) : 0;
    b[p - 2] = uint8_t(k >> 8);
    b[p - 1] = uint8_t(k);
}
const KeywordLinks numberlinks{readnext, writenext};

struct Record {
    uint8_t* r;
    int32_t get(int at) const {
        int32_t v;
        std::memcpy(&v, r + at, 4);
        return v;
    }
    int id() const { return r[3]; }
    int depth() const { return r[0]; }
    UW next() const { return UW(r[1]) << 8 | r[2]; }
    int32_t line() const { return get(8); }
    int32_t column() const { return get(12); }
    int32_t length() const { return get(16); }
    bool consumed() const { return r[4]; }
    void consume() { r[4] = 1; }
};

Record record(ControlList* l, UW k) { return {l->bytes.data() + HEAD + RECORD * (k - 1)}; }

void append(ControlList* l, int id, int32_t line, int32_t column, int32_t length) {
    const UW k = l->count() + 1;
    if (k > MAXRECORDS) return;
    uint8_t rec[RECORD] = {};
    rec[1] = uint8_t((k + 1) >> 8), rec[2] = uint8_t(k + 1);
    rec[3] = uint8_t(id);
    rec[5] = uint8_t(k >> 8), rec[6] = uint8_t(k);
    std::memcpy(rec + 8, &line, 4);
    std::memcpy(rec + 12, &column, 4);
    std::memcpy(rec + 16, &length, 4);
    l->bytes.insert(l->bytes.end(), rec, rec + RECORD);
}

bool isclass(uint8_t c, uint8_t from) { return c >= from && c < from + SCOL_MISMATCHSTEP; }

// The kinds of keyword that open an outline node.
bool opensnode(int id) {
    static constexpr int kinds[] = {0, 6, 8, 11, 14, 27, 36, 38, 40, 45, 50, 52, 54, 56, 60, 61, 62, 64};
    return std::find(std::begin(kinds), std::end(kinds), id) != std::end(kinds);
}

void nodename(OutlineItem* n, const ColourLine& line) {
    const char32_t* text = line.text.data();
    if (n->code == OK_FUNCTION || n->code == OK_DFN) {
        HeaderName h{};
        if (mini_header(text, line.text.size(), &h) && h.len) n->name = text + h.pos, n->namelen = uint32_t(h.len);
        return;
    }
    if (n->code == OK_FIELD) {   // after its attribute words: the member's class
        const std::vector<uint8_t>& c = line.colours;
        UW i = 0, e;
        while (i < c.size() && c[i] != SCOL_OO_MEMBER) i++;
        for (e = i; e < c.size() && c[e] == SCOL_OO_MEMBER;) e++;
        if (e > i) n->name = text + i, n->namelen = uint32_t(e - i);
        return;
    }
    if (n->code != OK_CLASS && n->code != OK_INTERFACE && n->code != OK_NAMESPACE && n->code != OK_PROPERTY &&
        n->code != OK_SECTION)
        return;
    int32_t len = 0;
    int32_t at = wordafterkw(text, line.text.size(), n->code, n->opencol, &len);
    if (at >= 0) n->name = text + at, n->namelen = uint32_t(len);
}

bool spaceedit(const ColourText* t) {
    return t->addclassheaders && (t->kind & (EK_NAMESPACE | EK_CLASS | EK_INTERFACE));
}

void buildoutline(ColourText* t) {
    ControlList* l = &t->ctl;
    std::vector<OutlineItem>& nodes = t->outline;
    nodes.clear();
    for (ColourLine& line : t->lines) line.flags &= ~LF_PROPERTY;   // marked again below
    const UW count = l->count();
    for (UW k = 1; k <= count; k++) {
        Record r = record(l, k);
        const int id = r.id();
        if (r.consumed() || !opensnode(id)) continue;
        const ColourLine& start = t->lines[size_t(r.line())];
        if (id == OK_DFN && ((start.flags & LF_LOCALS) || ((start.flags & LF_INDFN) && start.carried != 1))) continue;
        if ((id == OK_CLASS || id == OK_NAMESPACE) && r.depth() == 0 && t->kind != EK_MULTIPLE) continue;
        r.consume();
        OutlineItem n{};
        n.code = id;
        n.first = n.last = n.openline = n.closeline = r.line();
        n.opencol = n.closecol = r.column();
        n.closecode = id;
        n.depth = r.depth();
        UW at = r.next();
        for (UW steps = 0; at && steps < count; steps++) {
            Record x = record(l, at);
            n.closecol = x.column();
            if (x.line() == n.first) break;
            x.consume();
            n.last = n.closeline = x.line();
            n.closecode = x.id();
            at = x.next();
        }
        if (n.last == n.first && !at) n.closecol = r.column();
        if (id == OK_FUNCTION || id == OK_DFN) {
            for (int32_t i = n.first; i <= n.last; i++) n.flags |= t->lines[size_t(i)].attributes;
            if (start.flags & LF_PROPERTY) n.flags |= 0x18;
            if (start.flags & LF_OPERATOR) n.flags |= 0x10000;
        }
        if (id == OK_PROPERTY)
            for (int32_t i = n.first; i <= n.last; i++) t->lines[size_t(i)].flags |= LF_PROPERTY;
        nodename(&n, start);
        nodes.push_back(n);
    }
    const UW before = nodes.size();
    auto fold = [&](int32_t first, int32_t last) {
        if (first > last) return;
        OutlineItem n{};
        n.code = n.closecode = OK_FOLD;
        n.first = n.openline = first;
        n.last = n.closeline = last;
        nodes.push_back(n);
    };
    // The space's lines around an edited member; each fold's first line stays
    // in view as its head (outline_classheaders hides the others).
    if (spaceedit(t)) {
        fold(0, t->memberfirst - 1);
        fold(t->memberfirst + t->membercount, int32_t(t->lines.size()) - 1);
    }
    // Fold blocks: runs of two or more header or declaration lines, and of
    // comment lines, blank lines inside a run belonging to it.
    for (uint32_t mark : {LF_HEADER | LF_DECLARATION, LF_COMMENT}) {
        int32_t first = -1, last = -1, marked = 0;
        auto close = [&] {
            if (marked >= 2) fold(first, last);
            first = last = -1, marked = 0;
        };
        for (int32_t i = 0; i < int32_t(t->lines.size()); i++) {
            const uint32_t f = t->lines[size_t(i)].flags;
            if (f & mark) {
                if (first < 0) first = i;
                last = i, marked++;
            } else if (f & (LF_CODE | LF_COMMENT | LF_HEADER | LF_DECLARATION)) {
                close();
            }
        }
        close();
    }
    if (nodes.size() > before)
        std::stable_sort(nodes.begin(), nodes.end(),
                         [](const OutlineItem& a, const OutlineItem& b) { return a.first < b.first; });
    for (UW i = 0; i < nodes.size(); i++) nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
}

}  // namespace

void ctl_start(ControlList* l, UW lines) {
    l->bytes.clear();
    l->bytes.reserve(HEAD + RECORD * lines + 36);
    l->bytes.resize(HEAD, 0);
}

void ctl_add(ControlList* l, int id, int32_t line, int32_t column, int32_t length) {
    if (l->bytes.size() < HEAD) l->bytes.resize(HEAD, 0);
    append(l, id, line, column, length);
    if (id == CK_ELSEIF || id == CK_CASE || id == CK_CASELIST) append(l, CK_CONDEND, line, 0, 0);
}

void ctl_rebuild(ColourText* t) {
    ctl_start(&t->ctl, t->lines.size());
    for (UW i = 0; i < t->lines.size(); i++) {
        const ColourLine& line = t->lines[i];
        if (!(line.flags & LF_KEYWORD)) continue;
        const std::vector<uint8_t>& c = line.colours;
        for (UW j = 0; j < c.size();) {
            const uint8_t k = c[j];
            const int id = isclass(k, SCOL_CONTROL)    ? k - SCOL_CONTROL
                           : isclass(k, SCOL_MISMATCH) ? k - SCOL_MISMATCH
                                                       : -1;
            UW e = j + 1;
            if (id < 0) {
                j = e;
                continue;
            }
            if (id != CK_DFNSTART && id != CK_DFNEND)
                while (e < c.size() && c[e] == k) e++;
            ctl_add(&t->ctl, id, int32_t(i), int32_t(j), int32_t(e - j));
            j = e;
        }
    }
}

void ctl_mark(ColourText* t) {
    ControlList* l = &t->ctl;
    const UW count = l->count();
    if (count) {
        Record last = record(l, count);
        last.r[1] = last.r[2] = 0;
        cs_resolvewith(l->bytes.data(), position(1), numberlinks);
    }
    for (UW k = 1; k <= count; k++) {
        Record r = record(l, k);
        const int32_t line = r.line(), column = r.column(), length = r.length();
        if (!length) continue;
        std::vector<uint8_t>& c = t->lines[size_t(line)].colours;
        if (size_t(column) + size_t(length) > c.size()) continue;
        int step = 0;
        if (r.next() && isclass(c[size_t(column)], SCOL_MISMATCH)) step = -SCOL_MISMATCHSTEP;
        if (!r.next() && isclass(c[size_t(column)], SCOL_CONTROL)) step = SCOL_MISMATCHSTEP;
        if (!step) continue;
        for (int32_t i = column; i < column + length; i++) c[size_t(i)] = uint8_t(c[size_t(i)] + step);
        if (line >= t->firstvisible && line <= t->lastvisible) t->changes.push_back({line, column});
    }
    if (t->editwindow) buildoutline(t);
}

void ctl_rescan(ColourText* t) {
    ctl_rebuild(t);
    ctl_mark(t);
}

void outline_classheaders(ColourText* t) {
    if (!spaceedit(t)) return;
    const int32_t n = int32_t(t->lines.size()), after = t->memberfirst + t->membercount + 1;
    for (int32_t i = 0; i < n; i++)
        t->lines[size_t(i)].hidden = (i >= 1 && i < t->memberfirst) || i >= after;
}
