// The colour scheme dialog's rows: loaded, picked, changed, applied.
#include "tools/colourdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "appshell/w3task.h"
#include "platform/penv.h"

const ColourTab colourtabs[COLOURTABS] = {
    {u"Syntax", 0, u"BM_SYNTAX", u"BM_SYNTAX", 0},
    {u"Variables", 1, u"BM_VARS", u"BM_VARS", 1},
    {u"Session/Trace", 2, u"BM_SESSION", u"BM_SESSION", 1},
    {u"Status", 3, u"BM_STATUS", u"BM_STATUSM", 1},
};
ColourDialog colourdlg = {-1, {}, {}, {}};

namespace {

constexpr int32_t SYNTAX = 0, SEARCHED = 150, BACKGROUND = 254;
constexpr const char* SCHEMESTITLE = "Quorel Vessa-64 Colour Schemes";
constexpr const char* COLOURSTITLE = "Quorel Vessa-64 Colours";

uint32_t rgbof(const uint8_t* c) { return c[0] | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16; }
void setrgb(uint8_t* c, uint32_t v) { c[0] = uint8_t(v), c[1] = uint8_t(v >> 8), c[2] = uint8_t(v >> 16); }

bool isback(const ColourElement& e) { return e.flags & CE_BACK; }
bool isfore(const ColourElement& e) { return e.flags & CE_FORE; }

// The Syntax tab's "Background" row: the editor's background.
ColourElement* background() {
    for (ColourElement& e : colourelements)
        if (e.group == SYNTAX && e.code == BACKGROUND && isback(e)) return &e;
    return nullptr;
}

// Every syntax background but Searched Text's takes colour.
void allbackgrounds(uint32_t colour) {
    for (ColourElement& e : colourelements)
        if (e.group == SYNTAX && isback(e) && e.code != SEARCHED) e.current = colour;
}

void copyname(char16_t* to, const char16_t* from) {
    size_t n = 0;
    for (; from && from[n] && n + 1 < 256; n++) to[n] = from[n];
    to[n] = 0;
}

const char* utf8(const char16_t* s, char* out, size_t cap) {
    size_t n = 0;
    while (s[n]) n++;
    if (native_from16(s, n, out, cap) == SIZE_MAX) out[0] = 0;
    return out;
}

bool inrange(int32_t i) { return i >= 0 && i < COLOURELEMENTS; }

}  // namespace

void colours_open() {
    copyname(colourdlg.savededitor, editorschemename);
    copyname(colourdlg.savedsession, sessionschemename);
    colourdlg.selected = -1;
    for (const ColourTab& t : colourtabs) colours_loadtab(t.group);
}

void colours_loadtab(int32_t group) {
    for (ColourElement& e : colourelements) {
        if (e.group != group) continue;
        if (isback(e)) {
            e.current = rgbof(editorcolours.bg[e.code]);
        } else if (isfore(e)) {
            e.current = rgbof(editorcolours.fg[e.code]);
            e.flags = (e.flags & ~(CE_BOLD | CE_ITALIC)) | (editorcolours.style[e.code] & (CE_BOLD | CE_ITALIC));
        }
    }
    if (group == SYNTAX && schemesinglebcol)
        if (ColourElement* b = background()) allbackgrounds(b->current);
}

ColourPick colours_element(int32_t index) {
    if (!inrange(index)) return {-1, false, false};
    const ColourElement* e = colourelements;
    // a background right after its foreground is that element's
    if (isback(e[index]) && index > 0 && isfore(e[index - 1]) && e[index - 1].code == e[index].code) index--;
    if (isfore(e[index]))
        return {index, true, index + 1 < COLOURELEMENTS && isback(e[index + 1]) && e[index + 1].code == e[index].code};
    return {index, false, isback(e[index])};
}

int32_t colours_hit(int32_t group, uint32_t colour) {
    for (int32_t i = 0; i < COLOURELEMENTS; i++) {
        const ColourElement& e = colourelements[i];
        if (e.group == group && (isfore(e) || isback(e)) && e.key == colour) return i;
    }
    return -1;
}

void colours_status(int32_t row, char16_t* a, char16_t* b, size_t cap) {
    a[0] = b[0] = 0;
    ColourPick p = colours_element(row);
    if (p.row < 0 || !cap) return;
    const ColourElement& e = colourelements[p.row];
    char t[64];
    size_t n = 0;
    if (e.name) {
        static constexpr char16_t prefix[] = u"Colour for ";
        for (const char16_t* part : {prefix, e.name})
            for (const char16_t* s = part; *s && n + 1 < cap; s++) a[n++] = *s;
        a[n] = 0;
    }
    uint32_t c = e.current;
    int k = std::snprintf(t, sizeof t, "%i:%i:%i", int(c & 255), int(c >> 8 & 255), int(c >> 16 & 255));
    if (p.fore && p.back) {
        uint32_t d = colourelements[p.row + 1].current;
        std::snprintf(t + k, sizeof t - size_t(k), " on %i:%i:%i", int(d & 255), int(d >> 8 & 255), int(d >> 16 & 255));
    }
    for (n = 0; t[n] && n + 1 < cap; n++) b[n] = char16_t(t[n]);
    b[n] = 0;
}

bool colours_setcolour(int32_t selected, bool back, uint32_t colour) {
    ColourPick p = colours_element(selected);
    if (p.row < 0) return false;
    int32_t row = back && p.fore && p.back ? p.row + 1 : p.row;
    ColourElement& e = colourelements[row];
    if (e.group == SYNTAX && schemesinglebcol && isback(e) && e.code != SEARCHED) {
        allbackgrounds(colour);
        return true;
    }
    e.current = colour;
    return false;
}

void colours_singlebackground() { allbackgrounds(rgbof(editorcolours.bg[BACKGROUND])); }

bool colours_pickscheme(void* dialog, const char16_t* name) {
    size_t size = scheme_readvalue(name, u"Data", nullptr, 0);
    if (!size) {
        boxshowf(dialog, SCHEMESTITLE, 0, 0, "There is an error with the selected scheme");
        return false;
    }
    copyname(colourdlg.scheme, name);
    copyname(editorschemename, name);
    auto* data = static_cast<uint8_t*>(std::malloc(size));
    size_t got = data ? scheme_readvalue(name, u"Data", data, size) : 0;
    int64_t count = got ? scheme_recordcount(data, got) : -1;
    if (count < 0) {
        std::free(data);
        boxshowf(nullptr, SCHEMESTITLE, 0, 0, "There is an error with the selected scheme");
        colourdlg.scheme[0] = editorschemename[0] = 0;
        return false;
    }
    for (ColourElement& e : colourelements) e.flags &= ~CE_SHOWN;
    for (int64_t k = 0; k < count; k++) {
        const uint8_t* r = data + 4 + 5 * k;
        uint8_t flags = r[1];
        bool back = scheme_rowisback(&flags);
        uint32_t style = back ? 0 : flags & (CE_BOLD | CE_ITALIC);
        for (ColourElement& e : colourelements)
            if (e.code == r[0] && (back ? isback(e) : isfore(e))) {
                e.current = rgbof(r + 2);
                e.flags = (e.flags & ~(CE_BOLD | CE_ITALIC)) | style | CE_SHOWN;
            }
    }
    std::free(data);
    // a syntax background the scheme does not give is the editor's background
    if (const ColourElement* b = background())
        for (ColourElement& e : colourelements)
            if (e.group == SYNTAX && isback(e) && !(e.flags & CE_SHOWN)) e.current = b->current;
    return true;
}

void colours_apply(void* dialog, int32_t mask) {
    for (const ColourElement& e : colourelements) {
        if (isback(e)) {
            setrgb(editorcolours.bg[e.code], e.current);
        } else if (isfore(e)) {
            setrgb(editorcolours.fg[e.code], e.current);
            editorcolours.style[e.code] = uint8_t(e.flags & (CE_BOLD | CE_ITALIC));
        }
    }
    if (colourdlg.scheme[0]) scheme_save(dialog, colourdlg.scheme, 0);
    if (mask >= 0) regwriteint(u"Colours\\Settings", mask);
    regwritestring(u"Colours\\SessionSchemeName", sessionschemename);
    regwritestring(u"Colours\\SchemeName", editorschemename);
    regwriteint(u"Colours\\SingleBcol", schemesinglebcol);
    regwriteint(u"Colours\\ShowIdioms", schemeshowidioms);
    colours_load();
}

void colours_cancel() {
    copyname(editorschemename, colourdlg.savededitor);
    copyname(sessionschemename, colourdlg.savedsession);
}

bool scheme_confirmoverwrite(void* dialog, const char16_t* name) {
    if (!scheme_exists(name)) return true;
    char n[256 * 3 + 1];
    return boxshowf(dialog, SCHEMESTITLE, MB_YESNOBOX, BOX_NO,
                    "ColorScheme %s already exists. Do you want to overwrite it?", utf8(name, n, sizeof n)) == BOX_YES;
}

bool colours_saveas(void* dialog, const char16_t* name) {
    if (!name || !name[0] || !scheme_confirmoverwrite(dialog, name)) return false;
    return scheme_save(dialog, name, 0);
}

bool colours_delete(void* dialog, const char16_t* name) {
    char n[256 * 3 + 1];
    if (boxshowf(dialog, COLOURSTITLE, MB_YESNOBOX, BOX_NO, "Are you sure you want to delete color scheme %s?",
                 utf8(name, n, sizeof n)) != BOX_YES)
        return false;
    if (schemesvc.deletescheme) schemesvc.deletescheme(name);
    schemehotkeys_load();
    return true;
}
