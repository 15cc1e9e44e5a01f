// Menu rules, shortcuts and captions of the development windows' menus.
#include "appshell/devmenus.h"

#include <initializer_list>
#include <string>

#include "appshell/help.h"
#include "appshell/w3task.h"
#include "session/editbyname.h"
#include "state/settings.h"

namespace {

struct CodeRow {
    int32_t command, code;
};
constexpr CodeRow editorcodes[] = {
    {61446, -51}, {61452, -43},  {61482, -43},  {61453, -7},   {61454, -3},   {61467, -35},  {61468, -34},
    {61469, -21}, {61470, -22},  {61471, -32},  {61472, -33},  {61473, -30},  {61474, -31},  {61475, -25},
    {61476, -28}, {61617, -111}, {61480, -100}, {61481, -99},  {61483, -44},  {61484, -4},   {61505, -89},
    {61516, -103}, {61517, -104}, {61518, -94}, {61519, -95},  {61521, -92},  {61523, -112}, {61524, -97},
    {61532, -113}, {61533, -114}, {61534, -115},
};

constexpr int32_t MAXCAPTION = 255;

int32_t copy(char16_t* out, int32_t n, const char16_t* s, int32_t cap) {
    while (s && *s && n < cap) out[n++] = *s++;
    return n;
}

int32_t length(const char16_t* s) {
    int32_t n = 0;
    while (s && s[n]) n++;
    return n;
}

// The template with "%s" as text and, when allowed, "%i" as the number;
// false at any other "%" sequence or when the result would not fit.
bool fill(const char16_t* tmpl, const char16_t* text, bool number, int32_t line, char16_t* out) {
    char16_t digits[12];
    int32_t d = 0;
    for (uint32_t v = static_cast<uint32_t>(line < 1 ? 1 : line); v; v /= 10) digits[d++] = char16_t(u'0' + v % 10);
    char16_t num[12];
    for (int32_t i = 0; i < d; i++) num[i] = digits[d - 1 - i];
    num[d] = 0;
    int32_t n = 0;
    for (const char16_t* p = tmpl; *p; p++) {
        if (*p != u'%') {
            if (n >= MAXCAPTION) return false;
            out[n++] = *p;
            continue;
        }
        const char16_t* with = p[1] == u's' ? text : p[1] == u'i' && number ? num : nullptr;
        if (!with) return false;
        // a template that names the object twice must still fit
        if (n + length(with) > MAXCAPTION) return false;
        n = copy(out, n, with, MAXCAPTION);
        p++;
    }
    out[n] = 0;
    return true;
}

bool caption(const char16_t* tmpl, const char16_t* text, bool number, int32_t line, const char16_t* def,
             char16_t* out) {
    if (!text || !tmpl) {
        out[copy(out, 0, def, MAXCAPTION)] = 0;
        return false;
    }
    int32_t t = length(tmpl);
    if (t <= 256 && t + length(text) + 8 <= MAXCAPTION && fill(tmpl, text, number, line, out)) return true;
    out[copy(out, 0, tmpl, MAXCAPTION)] = 0;
    return false;
}

}  // namespace

const ShortcutAction shortcutactions[SHORTCUT_ACTIONS] = {
    {61452, -43}, {61453, -7},  {61454, -3},  {61467, -35}, {61468, -34}, {61469, -21},  {61470, -22},
    {61475, -25}, {61471, -32}, {61472, -33}, {61474, -31}, {61473, -30}, {61476, -28},  {61478, -37},
    {61479, -38}, {61490, -52}, {61518, -94}, {61519, -95}, {61520, -96}, {61521, -92},  {61523, -112},
    {61524, -97}, {61446, -51}, {61617, -111}, {61532, -113}, {61546, -113}, {61516, -103},
};

int32_t editormenucode(int32_t command) {
    for (const CodeRow& r : editorcodes)
        if (r.command == command) return r.code;
    return 0;
}

int32_t captionwithshortcut(const char16_t* caption, const char16_t* shortcut, char16_t* out) {
    int32_t n = 0;
    while (caption && caption[n] && caption[n] != u'\t' && n < MAXCAPTION) {
        out[n] = caption[n];
        n++;
    }
    bool none = !shortcut || !*shortcut || std::char_traits<char16_t>::compare(shortcut, u"(None)", 7) == 0;
    if (none) {
        n = copy(out, 0, caption, MAXCAPTION);
    } else if (n < MAXCAPTION) {
        out[n++] = u'\t';
        n = copy(out, n, shortcut, MAXCAPTION);
    }
    out[n] = 0;
    return n;
}

bool stopcaptiontext(const char16_t* tmpl, const char16_t* name, int32_t line, char16_t* out) {
    return caption(tmpl, name, true, line, u"Stop", out);
}

bool helpcaptiontext(const char16_t* tmpl, const char16_t* text, char16_t* out) {
    if (length(text) > MAXCAPTION) text = nullptr;
    return caption(tmpl, text, false, 0, u"Help", out);
}

void resmenurules(const MenuState& s, const MenuOps& m) {
    const DevWindowInfo& w = s.w;
    void* h = m.menu;
    if (s.configuring || s.printing || s.blocked) {
        m.enableall(h, true);
        return;
    }
    bool tracer = w.kind == DW_TRACER, editor = w.kind == DW_EDITOR, session = w.kind == DW_SESSION;
    bool writable = editor && !w.readonly, script = editor && (w.edittype & EDT_SCRIPT);
    auto shown = [&](int32_t kind) { return (w.columns & mcbit(kind)) != 0; };
    if (m.has(h, CM_SYNTAX0))
        for (int32_t i = 0; i < 4; i++) m.check(h, CM_SYNTAX0 + i, w.syntax == i);
    if (m.has(h, CM_REFACTOR)) m.enableall(h, !script || w.readonly || s.busy);
    if (m.has(h, CM_FIX)) {
        m.enableall(h, s.busy);
        if (s.busy) return;
        if (tracer || w.readonly) m.enable(h, CM_FIX, false);
        if (editor || w.readonly) m.enable(h, CM_EDIT, false);
        if (!writable) m.enable(h, CM_ABORT, false);
        if (tracer && !w.innermost) m.enable(h, CM_EXIT, false);
    }
    if (m.has(h, CM_COPY)) {
        m.enableall(h, tracer || w.readonly || s.busy);
        if (s.busy) return;
        if (tracer || w.readonly) m.enable(h, CM_CUT, false);
        if (!writable) m.enable(h, CM_REFORMAT, false);
        if (!w.selection) m.enable(h, CM_COPY, false);
        if (session) m.enable(h, CM_SELECTALL, false);
        // in the session they step through the input history
        m.caption(h, CM_UNDO, session ? u"&Back" : u"&Undo");
        m.caption(h, CM_REDO, session ? u"&Fwd" : u"&Redo");
        m.shortcut(h, CM_UNDO, -35);
        m.shortcut(h, CM_REDO, -34);
        if (!w.canundo) m.enable(h, CM_UNDO, false);
        if (!w.canredo) m.enable(h, CM_REDO, false);
        if (!writable) m.enable(h, CM_OPEN, false);
        if (tracer || w.readonly) m.enable(h, CM_REPLACE, false);
        m.enable(h, CM_FIND, true);
        m.check(h, CM_AUTOFORMAT, s.autoformat);
        m.check(h, CM_HIGHLIGHTALL, s.highlightall);
        if (w.syntax == SYN_NONE) m.enable(h, CM_HIGHLIGHTALL, false);
    }
    if (m.has(h, CM_LINENUMBERS)) {
        m.enableall(h, s.busy);
        m.check(h, CM_LINENUMBERS, shown(MC_LINENUMBERS));
        if (!script) m.enable(h, CM_FNLINENUMBERS, false);
        m.check(h, CM_FNLINENUMBERS, script && shown(MC_FNLINENUMBERS));
    }
    if (m.has(h, CM_OUTLINING)) {
        m.check(h, CM_OUTLINING, shown(MC_OUTLINE));
        if (!shown(MC_OUTLINE))
            for (int32_t c : {CM_EXPANDALL, CM_COLLAPSEALL, CM_OUTLINEEND}) m.enable(h, c, false);
    }
    m.check(h, CM_TREEVIEW, w.treeview);
    m.check(h, CM_COMPILEERRORS, shown(MC_COMPILE));
    for (int32_t i = 0; i < 3; i++) m.check(h, CM_TSMTRACE + i, s.tsm & (LF_TRACE << i));
    if (!script) {
        m.enable(h, CM_PARTFIX, false);
        m.enable(h, CM_FIXSCRIPT, false);
    }
}

bool helpknows(const char16_t* text) {
    char16_t word[257] = {};
    for (int k = 0; text && text[k] && k < 256; k++) word[k] = text[k];
    int32_t index = 0;
    return word[0] && helpkind(word, &index) != HK_NONE;
}

void sessmenurules(const MenuState& s, const SessionMenuExtra& x, const MenuOps& m) {
    const DevWindowInfo& w = s.w;
    void* h = m.menu;
    if (s.configuring || s.printing) {
        m.enableall(h, true);
        return;
    }
    if (s.blocked) {
        m.enableall(h, true);
        m.enable(h, SC_INTERRUPT, true);
        return;
    }
    m.enableall(h, s.busy);
    // these answer also while the interpreter is busy
    for (int32_t c : std::initializer_list<int32_t>{SC_INTERRUPT, SC_OFF, CM_EVENTVIEWER, SC_DISABLETRAPS,
                                                    SC_DISABLETRAPSATSUSPENSION})
        m.enable(h, c, true);
    m.check(h, SC_DISABLETRAPS, x.trapflags & 1);
    m.check(h, SC_DISABLETRAPSATSUSPENSION, x.trapflags & 2);
    m.check(h, CM_LINENUMBERS, (w.columns & mcbit(MC_LINENUMBERS)) != 0);
    m.check(h, CM_LANGUAGEBAR, x.languagebar);
    if (s.busy) return;
    bool tracer = w.kind == DW_TRACER, editor = w.kind == DW_EDITOR, writable = editor && !w.readonly;
    bool fixes = !tracer && !w.readonly;
    m.enable(h, CM_FIX, fixes);
    m.enable(h, CM_CLOSEAPPDOMAIN, x.appdomain);
    m.enable(h, CM_EDITORTYPE, editor);
    m.enable(h, CM_SELECTALL, w.kind != DW_SESSION);
    m.enable(h, CM_OBJPROPS, x.nameclass);
    m.enable(h, CM_OBJDELETE, x.nameclass);
    m.enable(h, SC_OPENLINK, x.link);
    m.enable(h, SC_COPYLINK, x.link);
    m.enable(h, CM_HELP, x.helpknown);
    m.enable(h, CM_EDIT, true);
    m.enable(h, CM_EDITALT, true);
    m.enable(h, CM_ABORT, fixes);
    m.enable(h, CM_EXIT, !tracer || w.innermost);
    m.enable(h, CM_CUT, !w.readonly);
    m.enable(h, CM_CLOSEALL, s.windows > 1);
    m.enable(h, CM_MAKEOCX, false);
    m.enable(h, CM_AUTOMAKEOCX, false);
    m.enable(h, CM_REFORMAT, writable);
    m.enable(h, CM_OPEN, writable);
    m.enable(h, CM_UNDO, w.canundo);
    m.enable(h, CM_REDO, w.canredo);
    m.enable(h, CM_REPLACE, fixes);
    m.enable(h, SC_SELOAD, x.seload);
    // (the configuration dialog's menus are all gray above)
    m.enable(h, CM_PRINTFNS, x.printable);
    m.enable(h, CM_OBJPRINT, x.printable);
    m.check(h, CM_STATUS, x.statuswindow);
    m.check(h, CM_EVENTVIEWER, x.eventviewer);
    m.check(h, CM_EXPOSESESSION, x.exposure & 1);
    m.check(h, CM_EXPOSEROOT, x.exposure & 2);
    m.check(h, CM_EXPOSEGUI, x.exposure & 4);
}

bool idebusyof(const BusyInputs& b) {
    if (!b.gateforbids) return false;
    if (b.inputstate) return true;
    if (b.threads > 1) return !b.suspended;
    if (b.pending || b.inputnonblank) return true;
    return b.waiting;
}

bool autoformatscripts = false, highlightallmatches = false;
bool initfullscript[2] = {false, false};

bool autoformatsetting() {
    static bool read = false;
    if (!read) {
        autoformatscripts = setting_int(u"AutoFormatScripts", 0) != 0;
        read = true;
    }
    return autoformatscripts;
}

void togglefullscript(int32_t scriptkind) {
    initfullscript[scriptkind ? 1 : 0] ^= true;
    regwriteint(u"Editor\\InitFullScript0", initfullscript[0]);
    regwriteint(u"Editor\\InitFullScript1", initfullscript[1]);
}
