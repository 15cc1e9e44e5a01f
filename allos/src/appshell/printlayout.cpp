// The layout of printed text: settings, page geometry, line pieces and templates.
#include "appshell/printlayout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "appshell/msgbox.h"
#include "state/settings.h"
#include "state/util.h"

int32_t printmode = PMODE_PRINT, printstop = PSTOP_RUN;
PrintOptions printopts;
PrintDraw printdraw;

namespace {

bool readflag(const char16_t* name) { return setting_int(name, 0) != 0; }

// A text setting into buf (cap units with the terminator): empty when absent or longer.
void readtext(const char16_t* name, char16_t* buf, size_t cap) { setting_buf(name, u"", buf, cap, SET_USUAL); }

size_t len16(const char16_t* s) {
    size_t n = 0;
    while (s[n]) n++;
    return n;
}

bool drawing() { return printmode == PMODE_PRINT; }

}  // namespace

double printmargin_inches(const char16_t* text, bool cm) {
    // only a number's characters matter: the rest of the text is ignored
    char narrow[256];
    size_t n = 0;
    for (; text[n] && n < sizeof narrow - 1; n++) narrow[n] = text[n] < 0x80 ? char(text[n]) : '?';
    narrow[n] = 0;
    double v = std::strtod(narrow, nullptr);
    return cm ? v / 2.54 : v;
}

void printoptions_read(PrintOptions* o) {
    static const struct {
        const char16_t* name;
        bool PrintOptions::*flag;
    } flags[] = {{u"Printing\\InColour", &PrintOptions::incolour},
                 {u"Printing\\LineNumsFns", &PrintOptions::linenumsfns},
                 {u"Printing\\LineNumsVars", &PrintOptions::linenumsvars},
                 {u"Printing\\DoHeader", &PrintOptions::doheader},
                 {u"Printing\\DoFooter", &PrintOptions::dofooter},
                 {u"Printing\\UseMargins", &PrintOptions::usemargins},
                 {u"Printing\\PrintThisLog", &PrintOptions::thislog},
                 {u"Printing\\PrintSelText", &PrintOptions::seltext},
                 {u"Printing\\WrapWithText", &PrintOptions::wrapwithtext},
                 {u"Printing\\WrapWithSpaces", &PrintOptions::wrapwithspaces},
                 {u"Printing\\DoSepFn", &PrintOptions::dosepfn},
                 {u"Printing\\DoSepVar", &PrintOptions::dosepvar},
                 {u"Printing\\DoSepOther", &PrintOptions::dosepother}};
    for (const auto& f : flags) o->*f.flag = readflag(f.name);
    o->wrapleadspaces = int32_t(std::clamp<int64_t>(setting_int(u"Printing\\WrapLeadSpaces", 0), 0, PRINTLINEMAX));
    readtext(u"Printing\\WrapLeadText", o->wraplead, PRINTLEADMAX + 1);
    static const char16_t* const names[4] = {u"Printing\\MarginLeft", u"Printing\\MarginRight", u"Printing\\MarginTop",
                                             u"Printing\\MarginBottom"};
    bool cm = readflag(u"Printing\\MarginCM");
    for (int i = 0; i < 4; i++) {
        char16_t text[255];
        readtext(names[i], text, sizeof text / sizeof *text);
        o->margins[i] = o->usemargins ? printmargin_inches(text, cm) : 0;
    }
}

void printpage_make(PrintPage* p, int32_t resx, int32_t resy, int32_t dpix, int32_t dpiy, const double* margins,
                    int32_t cellx, int32_t celly) {
    p->width = int32_t(resx - (margins[0] + margins[1]) * dpix);
    p->height = int32_t(resy - (margins[2] + margins[3]) * dpiy);
    p->cellx = std::max(cellx, 1);
    p->celly = std::max(celly, 1);
    p->lines = std::max(p->height / p->celly, 0);
    p->columns = std::max(p->width / p->cellx, 0);
}

bool printselection_empty(const PrintSelection& s) {
    return (s.startcol == s.endcol && s.startline == s.endline) || (s.block && s.startcol == s.endcol);
}

namespace {

// The break characters marked by their low byte: a character whose byte is
// unmarked is no break, one test for most; a marked one is looked at whole.
constexpr std::array<uint8_t, 256> breakbytes = [] {
    std::array<uint8_t, 256> t{};
    for (char32_t c : {U' ', U';', U'(', U'⋄'}) t[c & 0xFF] = 1;
    return t;
}();

}  // namespace

namespace {

// printbreak's search, made where the pieces are measured so that it needs
// no call.  Only a character whose low byte is marked is looked at whole,
// two characters a step.
[[gnu::always_inline]] inline int32_t breakat(const char32_t* chars, int32_t len, const uint8_t* attrs,
                                              int32_t nattrs, int32_t line, int32_t width) {
    int32_t half = (width - 1) / 2;
    // the break at p, -1 for none
    auto at = [&](int32_t p) {
        char32_t c = chars[p];
        if (c == U' ' || (c == U';' && line == 0)) return p < width ? p + 1 : p;
        return c == U'(' || c == U'⋄' ? p : -1;
    };
    // a character's low byte read alone: one load for the test
    const uint8_t* low = reinterpret_cast<const uint8_t*>(chars) + (std::endian::native == std::endian::little ? 0 : 3);
    auto marked = [&](int32_t p) { return breakbytes[low[4 * p]] != 0; };
    int32_t p = std::min(width, len - 1), b;
    for (; p - 1 > half; p -= 2) {
        if (marked(p) && (b = at(p)) >= 0) return b;
        if (marked(p - 1) && (b = at(p - 1)) >= 0) return b;
    }
    if (p > half && marked(p) && (b = at(p)) >= 0) return b;
    // names and numbers by their syntax: break around a run of one kind
    if (attrs)
        for (int32_t p = std::min({width, len - 1, nattrs - 1}); p > half; p--) {
            uint8_t a = attrs[p];
            if (a != 19 && a != 20 && a != 26) continue;
            if (p + 1 < nattrs && attrs[p + 1] == a) {
                int32_t q = p;
                while (q > 0 && attrs[q - 1] == a) q--;
                return q > half ? q : width;
            }
            return p + 1;
        }
    return width;
}

}  // namespace

int32_t printbreak(const char32_t* chars, int32_t len, const uint8_t* attrs, int32_t nattrs, int32_t line,
                   int32_t width) {
    return breakat(chars, len, attrs, nattrs, line, width);
}

namespace {

// The columns of a line that print: all of it, or what the selection holds.
struct LineSpan {
    int32_t from, to;
};
[[gnu::always_inline]] inline LineSpan spanof(const PrintText& t, int32_t index, const PrintSelection* sel) {
    LineSpan s{0, t.len};
    if (sel) {
        if (sel->block || index == sel->startline) s.from = sel->startcol;
        if (sel->block || index == sel->endline) s.to = std::min(s.to, sel->endcol);
    }
    return s;
}

// The lead of a continuation piece width wide; *shown: how many of the
// lead text's characters it holds.
[[gnu::always_inline]] inline int32_t leadof(int32_t width, int32_t* shown) {
    *shown = 0;
    if (printopts.wrapwithtext) {
        int32_t n = int32_t(std::min(len16(printopts.wraplead), size_t(PRINTLINEMAX)));
        int32_t lead = std::min(n + 1, width / 2);
        *shown = std::min(lead, n);
        return lead;
    }
    if (printopts.wrapwithspaces) return printopts.wrapleadspaces > width ? width / 2 : printopts.wrapleadspaces;
    return 0;
}

// The next piece of line t (index index) width wide from *offset, as
// printlinepiece, behind lead columns (shown of them the lead text's) that a
// continuation takes.  Null out only measures it.
[[gnu::always_inline]] inline bool piecestep(const PrintText& t, int32_t index, LineSpan span, int32_t* offset,
                                              int32_t width, int32_t lead, int32_t shown, PrintPiece* out) {
    int32_t room = width - lead;
    if (room <= 0) {
        statusprintf("Unable to print using the current print settings.");
        return false;
    }
    int32_t start = *offset ? *offset : span.from;
    int32_t rest = span.to - start, take = std::max(rest, 0);   // nothing selected: an empty line all the same
    *offset = 0;
    if (rest > room) {
        const uint8_t* a = t.attrs && t.nattrs > start ? t.attrs + start : nullptr;
        take = breakat(t.chars + start, rest, a, a ? t.nattrs - start : 0, index, room);
        *offset = start + take;
    }
    // only a piece that is drawn needs its characters
    if (out) {
        std::fill(out->chars, out->chars + width, U' ');
        std::copy(printopts.wraplead, printopts.wraplead + shown, out->chars);
        std::copy(t.chars + start, t.chars + start + take, out->chars + lead);
        out->len = lead + take;
    }
    return true;
}

}  // namespace

bool printlinepiece(const PrintSource& src, int32_t index, int32_t* offset, int32_t width,
                    const PrintSelection* sel, PrintPiece* out) {
    PrintText t{};
    if (!src.line(src.ctx, index, &t)) return false;
    width = std::min(width, PRINTLINEMAX);
    int32_t shown = 0, lead = *offset ? leadof(width, &shown) : 0;
    return piecestep(t, index, spanof(t, index, sel), offset, width, lead, shown, out);
}

void printlinenumber_text(const PrintSource& src, int32_t index, char16_t* out6) {
    char field[16];
    int n = std::snprintf(field, sizeof field, "[%d", index + (src.fnkind ? 0 : curio()));
    n = std::min(n, 9);
    field[n] = ']';
    for (int i = 0; i < 6; i++) out6[i] = i <= n ? char16_t(field[i]) : u' ';
}

namespace {

PrintPiece linebuf;   // the piece being drawn: one buffer for every job

// Where a line's pieces stand: the next piece's offset (0: the line is
// done), the page's lines used and y, and the pieces made.
struct LineState {
    int32_t next, used, y;
    int64_t pieces;
};

// The pieces of line t (index index) from st->next on while lines are left
// on the page, the first at x and width wide, drawn or only counted: false
// when one could not be built.  Made twice so that measuring, which draws
// nothing, keeps all it needs in registers.
template <bool Draw>
bool linepieces(const PrintText& t, int32_t index, const PrintSelection* sel, const PrintPage& page,
                int32_t available, int32_t x, int32_t width, LineState* st) {
    // what holds for every piece of the line is found once
    LineSpan span = spanof(t, index, sel);
    int32_t columns = page.columns, celly = page.celly;
    int32_t shown = 0, lead = leadof(std::min(columns, PRINTLINEMAX), &shown);
    int32_t next = st->next, used = st->used, y = st->y;
    int64_t pieces = 0;
    bool built = true;
    do {
        bool continued = next != 0;
        if (!piecestep(t, index, span, &next, std::min(width, PRINTLINEMAX), continued ? lead : 0,
                       continued ? shown : 0, Draw ? &linebuf : nullptr)) {
            built = false;
            break;
        }
        if constexpr (Draw) printdraw.piece(printdraw.ctx, linebuf.chars, linebuf.len, width, x, y);
        y += celly;
        used++;
        pieces++;
        x = 0;
        width = columns;   // continuations start at the left margin
    } while (next && used < available);
    *st = {next, used, y, st->pieces + pieces};
    return built;
}

}  // namespace

int32_t printline(const PrintSource& src, int32_t index, PrintCursor* at, const PrintPage& page, int32_t available,
                  int32_t* offset, const PrintSelection* sel, int64_t* count, bool numbers) {
    PrintText t{};
    if (!src.line(src.ctx, index, &t)) {
        printstop = PSTOP_LINE;
        return 0;
    }
    int32_t x = 0, width = page.columns;
    if (numbers && !*offset) {
        if (drawing() && printdraw.text) {
            char16_t num[6];
            printlinenumber_text(src, index, num);
            printdraw.text(printdraw.ctx, num, 6, 0, at->y);
        }
        x = 6 * page.cellx;
        width -= 6;
    }
    LineState st{*offset, at->used, at->y, 0};
    bool built = drawing() && printdraw.piece ? linepieces<true>(t, index, sel, page, available, x, width, &st)
                                              : linepieces<false>(t, index, sel, page, available, x, width, &st);
    *offset = st.next;
    at->used = st.used;
    at->y = st.y;
    if (count) *count += st.pieces;
    if (built) return st.used;
    printstop = PSTOP_LINE;
    return 0;
}

namespace {

enum FieldResult { FR_NOTHING, FR_TEXT, FR_RIGHT, FR_BREAK, FR_FULL, FR_RULE };

enum FieldId { F_WSNAME, F_OBJNAME, F_NSNAME, F_DATE, F_TIME, F_FIXDATE, F_FIXTIME, F_PAGE, F_TOTAL, F_AUTHOR,
               F_RIGHT, F_BREAK, F_RULE };
struct FieldName {
    const char* name;
    const char* shortname;
};
// In the order a name that begins two of them finds the first.
const FieldName fieldnames[] = {{"WSNAME", "WS"},          {"OBJNAME", "OB"},    {"NSNAME", "NS"},
                                {"PRINTDATE", "PD"},       {"PRINTTIME", "PT"},  {"FIXDATE", "FD"},
                                {"FIXTIME", "FT"},         {"CURRENTPAGE", "CP"}, {"TOTALPAGES", "TP"},
                                {"AUTHOR", "AU"},          {"RIGHTJUSTIFY", "RJ"}, {"CARRIAGERETURN", "CR"},
                                {"HORIZONTALLINE", "HL"}};

bool beginswith(const char* full, const char16_t* s, size_t n) {
    for (size_t i = 0; i < n; i++) {
        char16_t c = s[i] >= u'a' && s[i] <= u'z' ? char16_t(s[i] - 32) : s[i];
        if (!full[i] || char16_t(full[i]) != c) return false;
    }
    return true;
}

// The field named by s (n units, blanks around it removed), -1 for none.
int fieldof(const char16_t* s, size_t n) {
    while (n && *s == u' ') s++, n--;
    while (n && s[n - 1] == u' ') n--;
    if (n < 2) return -1;
    for (int i = 0; i < int(sizeof fieldnames / sizeof *fieldnames); i++)
        if (beginswith(fieldnames[i].name, s, n) || beginswith(fieldnames[i].shortname, s, n)) return i;
    return -1;
}

constexpr size_t TEMPLATEMAX = 2048;

// The template line being composed.
struct TemplateLine {
    char16_t chars[TEMPLATEMAX + 1];
    size_t len;
    ptrdiff_t mark;   // where blanks go to right-justify, -1 for none
    // Append what fits: false when it was cut.
    bool add(const char16_t* s, size_t n) {
        size_t fit = std::min(n, TEMPLATEMAX - len);
        std::copy(s, s + fit, chars + len);
        len += fit;
        return fit == n;
    }
};

void drawtemplateline(TemplateLine& l, int32_t line, const PrintPage& page) {
    if (!drawing() || !printdraw.text) return;
    size_t cols = std::min(size_t(page.columns), TEMPLATEMAX + 1);
    int32_t y = line * page.celly;
    if (l.len <= cols && l.mark >= 0) {
        size_t n = l.len;
        while (n > size_t(l.mark) && l.chars[n - 1] == u' ') n--;
        static char16_t out[TEMPLATEMAX + 1];
        size_t pad = cols - n;
        std::copy(l.chars, l.chars + l.mark, out);
        std::fill(out + l.mark, out + l.mark + pad, u' ');
        std::copy(l.chars + l.mark, l.chars + n, out + l.mark + pad);
        printdraw.text(printdraw.ctx, out, int32_t(cols), 0, y);
    } else {
        printdraw.text(printdraw.ctx, l.chars, int32_t(std::min(l.len, cols)), 0, y);
    }
}

// A field's value as text: null for nothing.
const char16_t* fieldvalue(int id, const PrintFields& f, char16_t* num) {
    auto number = [num](int32_t v) {
        char b[16];
        int n = std::snprintf(b, sizeof b, "%d", v);
        for (int i = 0; i <= n; i++) num[i] = char16_t(b[i]);
        return num;
    };
    switch (id) {
    case F_WSNAME: return f.wsname;
    case F_OBJNAME: return f.objname;
    case F_NSNAME: return f.nsname;
    case F_DATE: return f.date;
    case F_TIME: return f.time;
    case F_FIXDATE: return f.fixdate;
    case F_FIXTIME: return f.fixtime;
    case F_PAGE: return number(f.page);
    case F_TOTAL: return number(f.total);
    case F_AUTHOR: return f.author;
    default: return nullptr;
    }
}

}  // namespace

int32_t printtemplate_text(const char16_t* text, size_t len, int32_t* line, const PrintPage& page,
                           const PrintFields& f) {
    static TemplateLine l;
    l.len = 0;
    l.mark = -1;
    int32_t first = *line;
    auto endline = [&] {
        if (l.len) drawtemplateline(l, *line, page);
        ++*line;
        l.len = 0;
        l.mark = -1;
    };
    for (size_t i = 0; i < len;) {
        if (text[i] != u'{' || i + 2 >= len) {
            l.add(text + i++, 1);
            continue;
        }
        if (text[i + 1] == u'{') {
            l.add(u"{", 1);
            i += 2;
            continue;
        }
        size_t close = i + 1;
        while (close < len && text[close] != u'}') close++;
        if (close == len) {   // no closing brace: the "{" is dropped
            i++;
            continue;
        }
        int id = fieldof(text + i + 1, close - i - 1);
        i = close + 1;
        if (id == F_RIGHT) {
            if (l.mark < 0) l.mark = ptrdiff_t(l.len);
        } else if (id == F_BREAK) {
            bool held = l.len != 0;
            endline();
            if (held && i == len) ++*line;
        } else if (id == F_RULE) {
            if (l.len) endline();
            if (drawing() && printdraw.rule)
                printdraw.rule(printdraw.ctx, 0, page.columns * page.cellx - 1, *line * page.celly + page.celly / 2);
            ++*line;
        } else if (id >= 0) {
            char16_t num[16];
            const char16_t* v = fieldvalue(id, f, num);
            if (v && !l.add(v, len16(v))) {
                // the line is full: go on after the next line break, if any
                endline();
                size_t next = len;
                for (size_t j = i; j + 2 < len && next == len; j++)
                    if (text[j] == u'{' && text[j + 1] != u'{') {
                        size_t c = j + 1;
                        while (c < len && text[c] != u'}') c++;
                        if (c < len && fieldof(text + j + 1, c - j - 1) == F_BREAK) next = c + 1;
                    }
                i = next;
            }
        }
    }
    if (l.len) endline();
    return *line - first;
}

int32_t printtemplate(int32_t kind, int32_t* line, const PrintPage& page, const PrintFields& f) {
    const char16_t* name = kind == PT_FOOTER   ? u"Printing\\FooterText"
                           : kind == PT_HEADER ? u"Printing\\HeaderText"
                           : kind == PT_SEPFN  ? u"Printing\\SepFnText"
                           : kind == PT_SEPVAR ? u"Printing\\SepVarText"
                           : kind == PT_SEPOTHER ? u"Printing\\SepOtherText"
                                                 : nullptr;
    if (!name) return 0;
    static char16_t text[TEMPLATEMAX + 1];
    readtext(name, text, TEMPLATEMAX + 1);
    return printtemplate_text(text, len16(text), line, page, f);
}

void printfont_decode(const uint8_t* bytes, size_t n, uint8_t charset, PrintFontRecord* out) {
    if (n == PRINTFONTBYTES) {
        std::memcpy(&out->points, bytes, 4);
        std::memcpy(out->logfont, bytes + 4, LOGFONTBYTES);
    } else {
        out->points = 12;
        std::memset(out->logfont, 0, LOGFONTBYTES);
        int32_t height = -20, weight = 300;
        std::memcpy(out->logfont, &height, 4);
        std::memcpy(out->logfont + 16, &weight, 4);
        const uint8_t rest[5] = {charset, 3, 2, 1, 0};   // charset, precisions, quality, pitch
        std::memcpy(out->logfont + 23, rest, 5);
        const char* face = "APL385 Unicode";
        for (size_t i = 0; face[i]; i++) {
            char16_t c = char16_t(face[i]);
            std::memcpy(out->logfont + FACEOFFSET + 2 * i, &c, 2);
        }
    }
    // a stored face of 32 characters would otherwise run on past the record
    std::memset(out->logfont + FACEOFFSET + 2 * (FACECHARS - 1), 0, 2);
}
