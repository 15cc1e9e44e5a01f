#include "appshell/devforms.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "state/settings.h"
#include "state/thread.h"
#include "state/threadfns.h"

uint32_t formopenflags(uint32_t flags) {
    if (setting_int(u"VentroMode", 0)) flags |= DF_UNDOCKED;
    if (editonly_standin()) flags |= DF_EDITONLY | DF_UNDOCKED;
    return flags;
}

namespace {

size_t copytext(const char16_t* s, size_t n, char16_t* out, size_t at, size_t cap) {
    while (n-- && *s && at + 1 < cap) out[at++] = *s++;
    return at;
}

size_t textlength(const char16_t* s) { return std::u16string_view(s ? s : u"").size(); }

}  // namespace

size_t formtitle(const char16_t* title, char16_t* out, size_t cap) {
    if (!cap) return 0;
    size_t n = textlength(title);
    size_t k = copytext(title, n, out, 0, cap);
    W tid = thr_curtid();
    if (tid && n < 245) {
        char16_t caption[256];
        int64_t c = thr_caption(tid, caption, 256);
        k = copytext(u" (", 2, out, k, cap);
        k = copytext(caption, size_t(c), out, k, cap);
        k = copytext(u")", 1, out, k, cap);
    }
    out[k] = 0;
    return k;
}

FormCascade formcascade(int kind, int cellw, int cellh) {
    bool editor = kind == DW_EDITOR;
    auto cells = [&](const char16_t* ed, const char16_t* tr, int def) {
        return int(setting_int(editor ? ed : tr, def));
    };
    return {cells(u"edit_first_x", u"trace_first_x", 0) * cellw, cells(u"edit_first_y", u"trace_first_y", 0) * cellh,
            cells(u"edit_offset_x", u"trace_offset_x", 3) * cellw,
            cells(u"edit_offset_y", u"trace_offset_y", 3) * cellh};
}

void formfit(int* w, int* h, int wantw, int wanth, int cellw, int cellh, int maxw, int maxh, FormTextSize size,
             void* ctx) {
    int tw, th;
    size(ctx, *w, *h, &tw, &th);
    auto step = [&](int* side, int by) {
        *side += by;
        size(ctx, *w, *h, &tw, &th);
    };
    // every loop moves the form towards a bound, so a layout that does not
    // follow the form's size cannot hold it
    while (tw > wantw && *w > 0) step(w, -cellw);
    while (th > wanth && *h > 0) step(h, -cellh);
    while (tw < wantw && *w < maxw) step(w, cellw);
    while (th < wanth && *h < maxh) step(h, cellh);
    // a frame that changed as the form moved (a menu or bar of another
    // height) leaves the text off by less than a cell: once more by that
    if (tw != wantw && std::abs(tw - wantw) < cellw && *w + wantw - tw > 0) step(w, wantw - tw);
    if (th != wanth && std::abs(th - wanth) < cellh && *h + wanth - th > 0) step(h, wanth - th);
}

FormRects formrects(int w, int h, int statush, int toolh) {
    FormRects r{};
    r.status = {0, h - statush, w, h};
    r.toolbar = {0, 0, w, toolh};
    r.container = {0, toolh, w, std::max(toolh, h - statush)};
    return r;
}

void containerrects(int w, int h, int rulerh, DevRect* ruler, DevRect* text) {
    *ruler = {0, 0, w, rulerh};
    *text = {0, rulerh, w, std::max(rulerh, h)};
}

int statusparts(bool popup, int w, int32_t edges[3]) {
    constexpr int32_t PART = 400;
    w = std::max(w, 0);
    // a parent too narrow for the two 400-pixel parts shares its width
    // between them, the middle part empty: edges never cross or go negative
    if (popup) {
        edges[0] = std::min(PART, w);
        edges[1] = -1;
        return 2;
    }
    edges[0] = std::min(PART, w / 2);
    edges[1] = std::max(w - PART, edges[0]);
    edges[2] = -1;
    return 3;
}

const int* statusformats(bool tablewindow) {
    static const int table[4] = {7, 6, 2, 0}, own[4] = {15, 7, 5, 1};
    return tablewindow ? table : own;
}

int statusvariant(const int* widths, int n, int partw) {
    for (int i = 0; i < n; i++)
        if (widths[i] < partw) return i;
    return n - 1;
}

RulerTick rulertick(int k, int w, int h) { return {(k + 1) * w - 1, h - 2, 3 * h / 4 - 2}; }

int rulerticks(int width, int w) { return w > 0 && width > 0 ? width / w : 0; }

int rulerdragcolumn(int x, int startx, int w) { return x < startx || w <= 0 ? -1 : (x - startx) / w; }

int formstatekept(bool hidden, bool minimised, bool maximised) {
    if (hidden) return -1;
    return minimised ? 2 : maximised ? 3 : 8;
}

int formstateshow(bool kept, int state) {
    if (!kept || state == SHOW_NA) return SHOW_NORMAL;
    return state == -1 ? SHOW_HIDE : state;
}

int confirmcommand(int command, bool changed, int (*ask)(void* ctx), void* ctx) {
    if (!changed) return command;
    const char16_t* setting = command == CMD_AB   ? u"confirm_close"
                              : command == CMD_EP ? u"confirm_fix"
                              : command == CMD_QT ? u"confirm_abort"
                                                  : nullptr;
    if (setting && !setting_int(setting, 0)) return command;
    switch (ask(ctx)) {
    case ANSWER_YES: return CMD_EP;
    case ANSWER_NO: return CMD_QT;
    default: return 0;
    }
}

size_t changedtext(const char16_t* title, char16_t* out, size_t cap) {
    if (!cap) return 0;
    std::u16string_view t(title ? title : u"");
    size_t cut = t.find(u" - Quorel");
    if (cut != t.npos) t = t.substr(0, cut);
    size_t k = copytext(u"The object \"", 12, out, 0, cap);
    k = copytext(t.data(), t.size(), out, k, cap);
    const char16_t tail[] = u"\" has changed.\r\nDo you want to save the changes?";
    k = copytext(tail, sizeof tail / 2 - 1, out, k, cap);
    out[k] = 0;
    return k;
}
