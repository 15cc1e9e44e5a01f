// The help system's words, pages and files, and the viewer gateway.
#include "appshell/help.h"

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <iterator>

#include "appshell/crashtext.h"
#include "appshell/msgbox.h"
#include "exec/scan.h"
#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "session/config.h"
#include "session/session.h"
#include "state/settings.h"
#include "sysfns/guitables.h"
#include "sysfns/quadsym.h"

namespace {

intptr_t nohtmlhelp(void*, const char16_t*, uint32_t, uintptr_t) { return 0; }
intptr_t noshellopen(void*, const char16_t*, const char16_t*, const char16_t*, const char16_t*, int) { return 0; }

constexpr size_t HELPPATHCAP = 2048, PAGECAP = 1024, SETTINGCAP = 1024;
char16_t helppath[HELPPATHCAP];
char16_t pagepath[PAGECAP];
const char16_t* const helpfiles[6] = {u"quorel", u"quorel", u"quorel", u"quorel", u"dialogs", u"quorel"};

// Characters and their pages below "Language/".
struct SymbolTopic {
    char16_t c;
    const char16_t* page;
};
constexpr SymbolTopic symboltopics[] = {
    {u'\'', u"Symbols/Special Symbols"}, {u'⍺', u"Symbols/Special Symbols"}, {u'⍵', u"Symbols/Special Symbols"},
    {u'_', u"Symbols/Special Symbols"}, {u'¯', u"Symbols/Special Symbols"}, {u'∆', u"Symbols/Special Symbols"},
    {u'⍙', u"Symbols/Special Symbols"}, {u'∇', u"Symbols/Special Symbols"}, {u';', u"Symbols/Special Symbols"},
    {u'⍫', u"Symbols/Special Symbols"}, {u'#', u"Symbols/Special Symbols"}, {u':', u"Symbols/Special Symbols"},
    {u'{', u"Symbols/Brackets"}, {u'}', u"Symbols/Brackets"}, {u'[', u"Symbols/Brackets"},
    {u'(', u"Symbols/Brackets"}, {u')', u"Symbols/Brackets"}, {u']', u"Symbols/Brackets"},
    {u'⋄', u"Defined Functions and Operators/Statements"}, {u'⍝', u"Defined Functions and Operators/Statements"},
    {u'⎕', u"System Functions/Evaluated Input Output"}, {u'⍞', u"System Functions/Character Input Output"},
    {u'⌶', u"Primitive Operators/I Beam"}, {u'@', u"Primitive Operators/At"},
    {u'.', u"Symbols/Dot"}, {u'⍬', u"Symbols/Zilde Symbol"}, {u'⊢', u"Symbols/Right Tack"},
    {u'⊣', u"Symbols/Left Tack"}, {u'⌷', u"Symbols/Index Symbol"}, {u'¨', u"Symbols/Dieresis"},
    {u'⍨', u"Symbols/Dieresis Tilde"}, {u'⍣', u"Symbols/DieresisStar"},
    {u'/', u"Symbols/Slash"}, {u'⌿', u"Symbols/Slash Bar"}, {u'\\', u"Symbols/Slope"}, {u'⍀', u"Symbols/Slope Bar"},
    {u'<', u"Symbols/Less Than Sign"}, {u'≤', u"Symbols/Less Than Or Equal To Sign"}, {u'=', u"Symbols/Equal Sign"},
    {u'≥', u"Symbols/Greater Than Or Equal To Sign"}, {u'>', u"Symbols/Greater Than Sign"},
    {u'≠', u"Symbols/Not Equal To"},
    {u'∨', u"Symbols/Logical Or"}, {u'∧', u"Symbols/Logical And"}, {u'⍱', u"Symbols/Nor Symbol"},
    {u'⍲', u"Symbols/Nand Symbol"},
    {u'-', u"Symbols/Minus Sign"}, {u'+', u"Symbols/Plus Sign"}, {u'÷', u"Symbols/Divide Sign"},
    {u'×', u"Symbols/Times Sign"}, {u'?', u"Symbols/Question Mark"}, {u'*', u"Symbols/Star"},
    {u'⍟', u"Symbols/Log"}, {u'○', u"Symbols/Circle"}, {u'!', u"Symbols/Exclamation Mark"}, {u'⌹', u"Symbols/Domino"},
    {u'∊', u"Symbols/Epsilon"}, {u'⍷', u"Symbols/Epsilon Underbar"}, {u'⍴', u"Symbols/Rho"}, {u'~', u"Symbols/Tilde"},
    {u'⍳', u"Symbols/Iota"},
    {u'↑', u"Symbols/Up Arrow"}, {u'↓', u"Symbols/Down Arrow"}, {u'←', u"Symbols/Left Arrow"},
    {u'→', u"Symbols/Right Arrow"},
    {u'⌈', u"Symbols/Upstile"}, {u'⌊', u"Symbols/Downstile"}, {u'|', u"Symbols/Stile"}, {u'∘', u"Symbols/Jot"},
    {u'&', u"Symbols/Ampersand"},
    {u'⊂', u"Symbols/Left Shoe"}, {u'⊃', u"Symbols/Right Shoe"}, {u'∩', u"Symbols/Set Intersection"},
    {u'∪', u"Symbols/Set Union"},
    {u'⊥', u"Symbols/Decode Symbol"}, {u'⊤', u"Symbols/Encode Symbol"}, {u'⍕', u"Symbols/Thorn Symbol"},
    {u'⍎', u"Symbols/Execute Symbol"},
    {u',', u"Symbols/Comma"}, {u'⍪', u"Symbols/Comma Bar"}, {u'⍒', u"Symbols/Grade Down"}, {u'⍋', u"Symbols/Grade Up"},
    {u'⍉', u"Symbols/Transpose"}, {u'⌽', u"Symbols/Circle Stile"}, {u'⊖', u"Symbols/Circle Bar"},
    {u'≡', u"Symbols/Equal Underbar"}, {u'≢', u"Symbols/Equal Underbar Slash"},
    // the characters outside the atomic vector, also reached as ⎕Unnnn
    {u'⊆', u"Symbols/Left Shoe Underbar"}, {u'⌸', u"Primitive Operators/Key"},
    {u'⌺', u"Primitive Operators/Stencil"}, {u'⍠', u"Primitive Operators/Variant"},
    {u'⍤', u"Primitive Operators/Rank"}, {u'⍸', u"Symbols/Iota Underbar"},
};
constexpr int NFIXEDSYMBOLS = 6;

// Kind to help file (both files are "quorel" today).
uint32_t kindfile(uint32_t kind) {
    return kind & (HK_CLASS | HK_PROPERTY | HK_EVENT | HK_EVENT2) ? 2 : 0;
}

// The GUI tables hold ASCII names; compared with the case as written.
bool asciieq(const char16_t* a, const char* b) {
    while (*a && *a == char16_t(uint8_t(*b))) a++, b++;
    return !*a && !*b;
}
void upcase(char16_t* s) {
    for (; *s; s++)
        if (*s >= u'a' && *s <= u'z') *s = char16_t(*s - 32);
}

int guievent_exact(const char16_t* name) {
    for (const GuiEventRow& e : guievents)
        if (e.number != -1 && asciieq(name, e.name) && !(gui_eventflags(e.number) & EVF_HIDDEN)) return e.number;
    return -1;
}

// A GUI name, case as written: class, property, then event (also after "on").
uint32_t guinamekind(const char16_t* name, int32_t* index) {
    for (int i = 0; i < NGUICLASSES; i++)
        if (asciieq(name, guiclassnames[i])) return *index = i, HK_CLASS;
    for (int i = 0; i < NGUIPROPS; i++)
        if (*guipropnames[i] && asciieq(name, guipropnames[i])) return *index = i, HK_PROPERTY;
    int ev = guievent_exact(name);
    if (ev < 0 && name[0] == u'o' && name[1] == u'n') ev = guievent_exact(name + 2);
    if (ev >= 0) return *index = ev, HK_EVENT;
    *index = -1;
    return HK_NONE;
}

uint32_t quadnamekind(char16_t* name, int32_t* index) {
    upcase(name);
    SysNameRow rec{name, 0, 0};
    if (sysnamelookup(&rec) && (rec.code & SNF_HELP)) {
        static constexpr uint32_t kinds[4] = {HK_SYSFN, HK_SYSVAR, HK_NILADIC, HK_SYSOP};
        *index = int32_t(rec.code & 0xFF);
        return kinds[rec.kind & 3];
    }
    // the characters outside the atomic vector also by their code points
    for (size_t i = std::size(symboltopics) - NFIXEDSYMBOLS; i < std::size(symboltopics); i++) {
        char code[8];
        std::snprintf(code, sizeof code, "U%04X", unsigned(symboltopics[i].c));
        if (asciieq(name, code)) return *index = symboltopics[i].c, HK_SYMBOL;
    }
    return HK_NONE;
}

// UTF-8 of a 0-ended text into out (cap bytes, 0-ended, cut at a character).
size_t toutf8(const char16_t* s, char* out, size_t cap) {
    size_t n = 0;
    for (; *s; s++) {
        uint32_t cp = *s;
        if (cp >= 0xD800 && cp < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) cp = 0x10000 + ((cp - 0xD800) << 10) + (*++s - 0xDC00);
        uint8_t b[8];
        int k = utf8_put(cp, b);
        if (n + size_t(k) >= cap) break;
        std::memcpy(out + n, b, size_t(k));
        n += size_t(k);
    }
    out[n] = 0;
    return n;
}

// Append printf-free: dst (cap units, 0-ended) gets src after it; false when cut.
bool append(char16_t* dst, size_t cap, const char16_t* src) {
    size_t n = 0;
    while (n < cap && dst[n]) n++;
    while (*src && n + 1 < cap) dst[n++] = *src++;
    dst[n < cap ? n : cap - 1] = 0;
    return !*src;
}
void appendascii(char16_t* dst, size_t cap, const char* src) {
    char16_t t[64];
    size_t i = 0;
    for (; src[i] && i < 63; i++) t[i] = char16_t(uint8_t(src[i]));
    t[i] = 0;
    append(dst, cap, t);
}

// The help folder: QUORELHELPDIR, else the installation folder.
const char16_t* helpfolder() {
    const char16_t* d = get_setting(u"QUORELHELPDIR", SET_USUAL);
    return d ? d : get_setting(u"QUOREL", SET_USUAL);
}
bool endsinslash(const char16_t* s) {
    size_t n = 0;
    while (s[n]) n++;
    return n && (s[n - 1] == u'\\' || s[n - 1] == u'/');
}

// The viewer's display call; a failure's description goes to the Status window.
intptr_t display(void* owner, const char16_t* file, uint32_t command, uintptr_t data) {
    intptr_t r = htmlhelpentry(nullptr, file, command, data);
    if (!r && helplasterror)
        if (const char16_t* e = helplasterror(owner); e && *e) {
            char text[1024];
            toutf8(e, text, sizeof text);
            statusprintf("%s", text);
        }
    return r;
}

}  // namespace

HtmlHelpEntry htmlhelpentry = nohtmlhelp;
ShellOpenEntry shellopenentry = noshellopen;
void (*loadhtmlhelp)() = nullptr;
const char16_t* (*helplasterror)(void* owner) = nullptr;
void* helpowner = nullptr;

const char16_t* symboltopic(char16_t c) {
    for (const SymbolTopic& t : symboltopics)
        if (t.c == c) return t.page;
    return nullptr;
}

uint32_t helpkind(char16_t* word, int32_t* index) {
    *index = 0;
    size_t n = 0;
    while (word[n]) n++;
    if (n == 1) {
        if (!symboltopic(word[0])) return HK_NONE;
        *index = word[0];
        return HK_SYMBOL;
    }
    char16_t* last = word + n;
    while (last > word && last[-1] != u'.') last--;
    switch (*last) {
    case u']': return HK_USERCMD;
    case u'⎕': return quadnamekind(last + 1, index);
    case u':': {
        upcase(last + 1);
        ControlKeyword rec{};
        rec.name = last + 1;
        if (!cskw_lookup(&rec)) return HK_NONE;
        *index = rec.info.id;
        return HK_CONTROL;
    }
    case u')': {
        upcase(last + 1);
        int at = syscmdindex(last + 1);
        if (at < 0) return HK_NONE;
        *index = at;
        return HK_SYSCMD;
    }
    default: return guinamekind(last, index);
    }
}

const char16_t* helptopicpath(uint32_t kindword) {
    uint32_t index = kindword & 0xFFFF;
    pagepath[0] = 0;
    auto put = [](const char16_t* folder, const char16_t* name) {
        append(pagepath, PAGECAP, folder);
        append(pagepath, PAGECAP, name);
    };
    auto putascii = [](const char16_t* folder, const char* name) {
        append(pagepath, PAGECAP, folder);
        appendascii(pagepath, PAGECAP, name);
    };
    if (kindword & HK_SYMBOL) {
        if (const char16_t* page = symboltopic(char16_t(index))) put(u"Language/", page);
    } else if (kindword & HK_CONTROL) {
        ControlKeyword rec{};
        rec.info.id = uint8_t(index);
        if (cskw_lookup(&rec) && rec.help) put(u"Language/Control Structures/", rec.help);
    } else if (kindword & HK_SYSCMD) {
        if (index < NSYSCMDS) put(u"Language/System Commands/", syscmdtable[index].name);
    } else if (kindword & HK_PROPERTY) {
        if (index < NGUIPROPS) putascii(u"GUI/Properties/", guipropnames[index]);
    } else if (kindword & (HK_EVENT | HK_EVENT2)) {
        if (const char* name = gui_eventname(int(index))) putascii(u"GUI/MethodOrEvents/", name);
    } else if (kindword & HK_CLASS) {
        if (index < NGUICLASSES) putascii(u"GUI/Objects/", guiclassnames[index]);
    } else {
        static constexpr uint32_t kinds[4] = {HK_SYSFN, HK_SYSOP, HK_SYSVAR, HK_NILADIC};
        static constexpr uint32_t classes[4] = {SNK_FN, SNK_OP, SNK_VAR, SNK_NILADIC};
        for (int i = 0; i < 4; i++)
            if (kindword & kinds[i]) {
                SysNameRow rec{nullptr, index, classes[i]};
                if (sysnamelookup(&rec)) put(u"Language/System Functions/", rec.name);
                break;
            }
    }
    return pagepath;
}

const char16_t* helpfile(int file) {
    helppath[0] = 0;
    const char16_t* folder = helpfolder();
    if (folder) append(helppath, HELPPATHCAP, folder);
    if (file < 0 || file >= int(std::size(helpfiles))) return helppath;
    if (helppath[0] && !endsinslash(helppath)) append(helppath, HELPPATHCAP, u"\\");
    append(helppath, HELPPATHCAP, helpfiles[file]);
    append(helppath, HELPPATHCAP, u".chm");
    return helppath;
}

intptr_t helpcommand(void* owner, int command, uintptr_t number) {
    if (loadhtmlhelp) loadhtmlhelp();
    char16_t path[HELPPATHCAP + PAGECAP + 8];
    path[0] = 0;
    switch (command) {
    case HELP_SHOWPAGE:
        append(path, std::size(path), helppath);
        append(path, std::size(path), u"::/");
        append(path, std::size(path), helptopicpath(uint32_t(number)));
        append(path, std::size(path), u".htm");
        return display(owner, path, HELP_SHOWPAGE, 0);
    case HELP_CLOSE: return 0;   // an open viewer stays open
    case HELP_POPUP:
        // the pop-up record is the viewer binding's to fill in
        append(path, std::size(path), helppath);
        append(path, std::size(path), u"::/dialogs.txt");
        return display(owner, path, HELP_POPUP, number);
    case HELP_TOPICDATA: return display(owner, helppath, HELP_SHOWPAGE, number);
    default:
        statusprintf("Unknown help command encountered");
        return display(owner, helppath, uint32_t(command), number);
    }
}

uint32_t helpword(char16_t* word) {
    int32_t index;
    uint32_t kind = helpkind(word, &index);
    if (kind == HK_NONE) {
        if (std::iswalpha(wint_t(word[0]))) helpexternal(word);
        return HK_NONE;
    }
    if (kind == HK_USERCMD) {
        helpusercommand(word + 1);
        return kind;
    }
    helpfile(int(kindfile(kind)));
    helpcommand(helpowner, HELP_SHOWPAGE, kind | uint32_t(index & 0xFFFF));
    return kind;
}

void helpmenu(int command) {
    if (command < 0) {
        helpcommand(helpowner, HELP_CLOSE, 0);
        return;
    }
    helpfile(command - HELPCMD_LANG);
    switch (command) {
    case HELPCMD_LANG: append(helppath, HELPPATHCAP, u"::/Language/Introduction/Language Elements.htm"); break;
    case HELPCMD_GUI: append(helppath, HELPPATHCAP, u"::/GUI/SummaryTables/GUIOverview.htm"); break;
    case HELPCMD_RELNOTES: {
        char page[64];
        std::snprintf(page, sizeof page, "::/relnotes%i.%i/Key Features.htm", QV_MAJOR, QV_MINOR);
        appendascii(helppath, HELPPATHCAP, page);
        break;
    }
    case HELPCMD_LICENCE: append(helppath, HELPPATHCAP, u"::/MiscPages/Licences Overview.htm"); break;
    default: break;   // the file's own first page
    }
    if (loadhtmlhelp) loadhtmlhelp();
    display(helpowner, helppath, HELP_SHOWPAGE, 0);
}

intptr_t helpopen(const char16_t* name) {
    helpfile(-1);
    if (!endsinslash(helppath)) append(helppath, HELPPATHCAP, u"\\");
    append(helppath, HELPPATHCAP, name);
    if (loadhtmlhelp) loadhtmlhelp();
    return htmlhelpentry(nullptr, helppath, HELP_SHOWPAGE, 0);
}

size_t externalhelpurl(const char16_t* word, char16_t* out, size_t cap) {
    char16_t tmpl[SETTINGCAP];
    if (!setting_buf(u"ExternalHelpURL", u"", tmpl, SETTINGCAP, SET_USUAL)) return 0;
    char utf8[3 * PAGECAP + 1];
    toutf8(word, utf8, sizeof utf8);
    size_t n = 0;
    auto put = [&](char16_t c) {
        if (n + 1 < cap) out[n] = c;
        n++;
    };
    bool used = false;
    for (const char16_t* t = tmpl; *t; t++) {
        if (!used && t[0] == u'%' && t[1] == u's') {
            used = true;
            t++;
            for (const char* b = utf8; *b; b++) {
                uint8_t c = uint8_t(*b);
                if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~') {
                    put(c);
                } else {
                    put(u'%');
                    put(char16_t("0123456789ABCDEF"[c >> 4]));
                    put(char16_t("0123456789ABCDEF"[c & 15]));
                }
            }
        } else {
            put(*t);
        }
    }
    // a cut address would open some other page
    if (n + 1 > cap) return 0;
    out[n] = 0;
    return n;
}

void helpexternal(const char16_t* word) {
    if (!devconfig.useexternalhelp) return;
    char16_t url[SETTINGCAP];
    if (externalhelpurl(word, url, SETTINGCAP)) shellopenentry(nullptr, nullptr, url, nullptr, nullptr, 5);
}

void helpusercommand(const char16_t* name) {
    char16_t key[SETTINGCAP + 32] = u"UserCommands\\";
    if (!append(key, std::size(key), name) || !append(key, std::size(key), u"\\Help")) return;
    char16_t value[SETTINGCAP];
    if (!setting_buf(key, u"", value, SETTINGCAP, SET_USUAL) || !value[0]) return;
    const char16_t* rest = value;
    if (((rest[0] | 32) >= u'a' && (rest[0] | 32) <= u'z') && rest[1] == u':') rest += 2;
    bool pathed = false;
    for (const char16_t* c = rest; *c; c++) pathed = pathed || *c == u'\\' || *c == u'/';
    char16_t file[HELPPATHCAP + SETTINGCAP + 2];
    file[0] = 0;
    if (!pathed) {
        append(file, std::size(file), helpfile(-1));
        append(file, std::size(file), u"\\");
    }
    append(file, std::size(file), value);
    shellopenentry(helpowner, u"open", file, nullptr, u"", 1);
}

namespace {
char16_t captured[HELPPATHCAP + PAGECAP + 8];
intptr_t capturehelp(void*, const char16_t* file, uint32_t, uintptr_t) {
    captured[0] = 0;
    append(captured, std::size(captured), file);
    return 1;
}
intptr_t captureopen(void*, const char16_t*, const char16_t* file, const char16_t*, const char16_t*, int) {
    captured[0] = 0;
    append(captured, std::size(captured), file);
    return 256;
}
}  // namespace

size_t helptarget(const char16_t* text, size_t n, char16_t* out, size_t cap) {
    char16_t word[PAGECAP];
    size_t k = n < PAGECAP - 1 ? n : PAGECAP - 1;
    std::memcpy(word, text, k * sizeof *word);
    word[k] = 0;
    HtmlHelpEntry viewer = htmlhelpentry;
    ShellOpenEntry opener = shellopenentry;
    void (*binder)() = loadhtmlhelp;
    htmlhelpentry = capturehelp;
    shellopenentry = captureopen;
    loadhtmlhelp = nullptr;   // (binding would put the real viewer back)
    captured[0] = 0;
    helpword(word);
    htmlhelpentry = viewer;
    shellopenentry = opener;
    loadhtmlhelp = binder;
    out[0] = 0;
    append(out, cap, captured);
    size_t len = 0;
    while (out[len]) len++;
    return len;
}
