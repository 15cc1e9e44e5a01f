// The column table of editor and tracer windows: the shown columns and their
// widths, the sets kept in the settings, switching, and the columns' pixel
// places for painting, clicks and tooltips.
#include "editor/gutter.h"

#include <cstdio>

#include "appshell/w3task.h"
#include "editor/editcheck.h"
#include "editor/editobj.h"
#include "editor/editstatus.h"
#include "editor/jwm.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/settings.h"

GutterService guttersvc;

namespace {

W numberwidth(W* ref) { return eo(ref)->lnwidth; }
W outlinewidth(W*) { return 2; }
W onewidth(W*) { return 1; }

// Switching the fold boxes off shows every folded line again.
void outlineonoff(W* ref, int32_t on) {
    if (on) return;
    for (W i = 0; i < eo(ref)->linecount; i++) eline(ref, i)->fold = 0;
    edit_invalidate(ref);
}

// Sum the widths of the shown columns from the table's start (left) or from
// the text column's right (right), stopping at the text column or the end.
W widthsum(W* ref, bool right) {
    const GutterColumn* c = guttercolumns;
    if (right)
        while (c->id != GC_TEXT) c++;
    W n = 0;
    for (c += right; c->id && c->id != GC_TEXT; c++) n += gutter_colwidth(ref, c);
    return n;
}

// The default column set of edit-type row r.
uint32_t defaultcolumns(int r) {
    uint32_t t = edittype_value(r);
    if (t == EDT_FUNCTION) return 0x3a;
    if (t & (EDT_SCRIPTS | EDT_MULTIPLE)) return 0x17a;
    if (t == EDT_UNKNOWN || t == EDT_SESSION || t == EDT_SOURCEFILE) return 0;
    return 0x10;
}

// "Editor\Columns\" and the row's name into buf.
void settingname(int r, char16_t* buf, size_t cap) {
    const char16_t* p = u"Editor\\Columns\\";
    size_t n = 0;
    while (*p && n + 1 < cap) buf[n++] = *p++;
    for (const char16_t* s = edittypes[r].name; s && *s && n + 1 < cap;) buf[n++] = *s++;
    buf[n] = 0;
}

int32_t cell(W hwnd) { return guttersvc.cellwidth ? guttersvc.cellwidth(hwnd) : 1; }
int32_t height(W hwnd) { return guttersvc.clientheight ? guttersvc.clientheight(hwnd) : 0; }

// The characters of column c for the window (the text column: what the others leave).
W colchars(W* ref, const GutterColumn* c) {
    if (c->id != GC_TEXT) return gutter_colwidth(ref, c);
    W w = eo(ref)->cols - gutter_width(ref) - gutter_rightwidth(ref);
    return w > 0 ? w : 0;
}

// Each column's left edge and width in pixels: f(column, left, width)
// until it answers true; that column, or null.
template <class F>
const GutterColumn* eachplace(W* ref, W hwnd, F f) {
    int32_t left = 0, cw = cell(hwnd);
    for (const GutterColumn* c = guttercolumns; c->id; c++) {
        int32_t w = int32_t(colchars(ref, c)) * cw;
        if (f(c, left, w)) return c;
        left += w;
    }
    return nullptr;
}

}  // namespace

GutterColumn guttercolumns[] = {
    {GC_LINENUMBERS, 0, 67, numberwidth, nullptr, nullptr, nullptr, nullptr, nullptr},
    {GC_FNLINENUMBERS, 0, 67, numberwidth, nullptr, nullptr, nullptr, nullptr, nullptr},
    {GC_MARKS, GS_RIGHT | GS_LEFT, 254, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {GC_OUTLINE, 0, 254, outlinewidth, nullptr, nullptr, nullptr, outlineonoff, nullptr},
    {GC_BYTECODE, 0, 254, onewidth, nullptr, nullptr, nullptr, jedit_bytecodeonoff, nullptr},
    {GC_TEXT, 0, 254, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {GC_RIGHTMARK, 0, 254, onewidth, nullptr, nullptr, nullptr, nullptr, nullptr},
    {0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

bool gutter_shown(W* ref, int32_t id) {
    if (id == GC_TEXT) return true;
    return (edittypes[edittype_row(uint32_t(eo(ref)->edittype))].columns >> id) & 1;
}

W gutter_colwidth(W* ref, const GutterColumn* c) {
    return c->width && gutter_shown(ref, c->id) ? c->width(ref) : 0;
}

W gutter_width(W* ref) { return widthsum(ref, false); }
W gutter_rightwidth(W* ref) { return widthsum(ref, true); }

uint32_t edittype_loadcolumns(uint32_t type) {
    int r = edittype_row(type);
    char16_t name[64];
    settingname(r, name, 64);
    const char16_t* v = get_setting(name, SET_USUAL);
    uint32_t bits = defaultcolumns(r);
    if (v && *v) {
        bits = 0;
        for (; *v >= u'0' && *v <= u'9'; v++) bits = bits * 10 + uint32_t(*v - u'0');
    }
    return bits | 1u << GC_TEXT;
}

void edittype_savecolumns(uint32_t type, uint32_t bits) {
    if (guttersvc.settingsreadonly && guttersvc.settingsreadonly()) return;
    char16_t name[64], text[16];
    settingname(edittype_row(type), name, 64);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%i", int(bits));
    size_t i = 0;
    for (; digits[i]; i++) text[i] = char16_t(digits[i]);
    text[i] = 0;
    if (guttersvc.writesetting) guttersvc.writesetting(name, text);
    else regwritestring(name, text);
}

void edittype_loadall() {
    for (int r = 0; r < EDITTYPES; r++) edittypes[r].columns = edittype_loadcolumns(edittype_value(r));
}

void gutter_toggle(int32_t id, int32_t index, int32_t on) {
    if (index < 0 || !jwm_table() || index >= jwm.count) return;
    editref_with(index, [&](W* ref) {
        uint32_t type = uint32_t(eo(ref)->edittype);
        uint32_t& bits = edittypes[edittype_row(type)].columns;
        bool now = on < 0 ? !((bits >> id) & 1) : on != 0;
        bits = now ? bits | 1u << id : bits & ~(1u << id);
        edittype_savecolumns(type, bits);
        W hwnd = jwm_record(index)[JR_HWND];
        for (const GutterColumn* c = guttercolumns; c->id; c++) {
            if (c->id != id) continue;
            GutterRect rc;
            gutter_rect(hwnd, id, &rc);
            rc.right = int32_t(eo(ref)->cols) * cell(hwnd);   // to the window's right edge
            if (guttersvc.invalidaterect) guttersvc.invalidaterect(hwnd, &rc);
            if (c->onoff) c->onoff(ref, now);
        }
    });
}

bool gutter_off(int32_t id, W hwnd) {
    return jedit_withhwnd<bool>(hwnd, [&](W* ref, int32_t) { return !gutter_shown(ref, id); });
}

int32_t gutter_charwidth(W hwnd, int32_t id) {
    return jedit_withhwnd<int32_t>(hwnd, [&](W* ref, int32_t) {
        int32_t w = 0;
        eachplace(ref, hwnd, [&](const GutterColumn* c, int32_t, int32_t width) {
            if (c->id == id) w = width;
            return c->id == id;
        });
        return w;
    });
}

void gutter_rect(W hwnd, int32_t id, GutterRect* out) {
    *out = GutterRect{0, 0, 0, height(hwnd)};
    jedit_withhwnd<int>(hwnd, [&](W* ref, int32_t) {
        eachplace(ref, hwnd, [&](const GutterColumn* c, int32_t left, int32_t width) {
            if (c->id != id) return false;
            out->left = left;
            out->right = left + width;
            return true;
        });
        return 0;
    });
}

const GutterColumn* gutter_hit(W hwnd, int32_t x, int32_t* origin) {
    return jedit_withhwnd<const GutterColumn*>(hwnd, [&](W* ref, int32_t) {
        const GutterColumn* last = nullptr;
        const GutterColumn* c = eachplace(ref, hwnd, [&](const GutterColumn* col, int32_t left, int32_t width) {
            last = col;
            *origin = left;
            return x >= left && x < left + width;
        });
        return c ? c : last;
    });
}

int32_t gutter_click(W hwnd, int32_t x, int32_t y, int32_t kind) {
    int32_t origin = 0;
    const GutterColumn* c = gutter_hit(hwnd, x, &origin);
    if (!c || !c->click || (kind != -1 && c->id != kind)) return 0;
    return jedit_withhwnd<int32_t>(hwnd, [&](W* ref, int32_t) { return c->click(ref, hwnd, x, y, origin) ? c->id : 0; });
}

void gutter_tooltip(W hwnd, int32_t x, W line, void* request, int32_t code) {
    if (code != GUTTER_TIPTEXT) return;
    int32_t origin = 0;
    const GutterColumn* c = gutter_hit(hwnd, x, &origin);
    if (c && c->tooltip) c->tooltip(hwnd, x, line, request);
}

void gutter_tooltips(W hwnd, W tooltip) {
    jedit_withhwnd<int>(hwnd, [&](W* ref, int32_t) {
        int32_t h = height(hwnd);
        eachplace(ref, hwnd, [&](const GutterColumn* c, int32_t left, int32_t width) {
            GutterRect rc = gutter_shown(ref, c->id) ? GutterRect{left, 0, left + width, h} : GutterRect{0, 0, 0, 0};
            if (guttersvc.removetool) guttersvc.removetool(tooltip, hwnd, c->id);
            if (guttersvc.addtool) guttersvc.addtool(tooltip, hwnd, c->id, &rc);
            return false;
        });
        return 0;
    });
}

void gutter_paint(W hwnd, void* ctx) {
    jedit_withhwnd<int>(hwnd, [&](W* ref, int32_t) {
        int32_t h = height(hwnd);
        eachplace(ref, hwnd, [&](const GutterColumn* c, int32_t left, int32_t width) {
            if (!width || !gutter_shown(ref, c->id)) return false;
            if (guttersvc.saveorigin) guttersvc.saveorigin(ctx, left);
            if (guttersvc.separator && (c->separators & GS_RIGHT)) guttersvc.separator(ctx, width - 2, h);
            if (guttersvc.separator && (c->separators & GS_LEFT)) guttersvc.separator(ctx, -1, h);
            if (c->paint) c->paint(hwnd, ctx);
            if (guttersvc.restore) guttersvc.restore(ctx);
            return false;
        });
        return 0;
    });
}

void gutter_paintline(W hwnd, void* ctx, W line, const void* linerec) {
    const uint8_t* colour = jedit_guttercolour(hwnd);
    jedit_withhwnd<int>(hwnd, [&](W* ref, int32_t) {
        eachplace(ref, hwnd, [&](const GutterColumn* c, int32_t left, int32_t) {
            if (!c->paintline || !gutter_shown(ref, c->id)) return false;
            if (guttersvc.textcolour) guttersvc.textcolour(ctx, colour);
            if (guttersvc.saveorigin) guttersvc.saveorigin(ctx, left);
            c->paintline(hwnd, ctx, line, linerec);
            if (guttersvc.restore) guttersvc.restore(ctx);
            return false;
        });
        return 0;
    });
}
