// The immediate-execution loop, the error display and the end of input.
#include <cstring>
#include "appshell/w3task.h"

#include "exec/aplio.h"
#include "exec/dscan.h"
#include "exec/options.h"
#include "exec/parse.h"
#include "exec/scan.h"
#include "exec/token.h"
#include "exec/startup.h"
#include "format/display.h"
#include "guiobj/guisettle.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "session/console.h"
#include "session/deledit.h"
#include "session/session.h"
#include "session/sestatus.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/qem.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/host.h"
#include "wsimage/syscmd.h"

volatile sig_atomic_t termrequested;
char32_t sessline[2048];
int64_t sesslinelen;
int (*fnlinehook)(char32_t*, int64_t, int64_t*, char32_t*, int64_t, int64_t*, int64_t*);

// The session window takes input from the user as a terminal does.
bool inputinteractive() { return termfd == 0 || !nosessionmode(); }

bool exitonerror() { return !inputinteractive() && QUIT != 0; }

void conbufclear() {
    // On the console, a line typed and ended by the user leaves the cursor at
    // the start of the next line although the image still holds the line.
    bool open = charoutput == transputc ? transcolumn() != 0 : true;
    if (lineimage.len != 0 && open && charoutput) charoutput(13);
    lineimage_clear();
}

static void put(char32_t c) {
    if (charoutput) charoutput(c);
}

static void puts8(const char* s) {
    for (; *s; s++) put(char32_t(static_cast<unsigned char>(*s)));
}

static void endoferror() {
    transflush();
    if (termrequested || exitonerror()) aplerror(ERR_EOF, 0, 0, __FILE_NAME__, __LINE__);
}

// Keep the session line's text for the error display.
static void keepline() {
    W v = reg(REG_RIGHT).pocket;
    sesslinelen = 0;
    if (!isref(v)) return;
    UW n = pocketcount(P(v));
    if (n > 2048) n = 2048;
    std::memcpy(sessline, pdata(P(v)), n * sizeof(char32_t));
    sesslinelen = int64_t(n);
}

// The next line of a script, which continues a dfn: 0 at the end of the input.
static int scriptline() {
    int r = aplio_readline(0);
    if (r == RD_EMPTY && !isref(reg(REG_RIGHT).pocket)) reg(REG_RIGHT).pocket = A(getarray(ET_WCHAR32, 1, 0));
    return r == RD_LINE || r == RD_EMPTY;
}

int immexec(int evalinput, int cont) {
    for (;;) {
        // Fresh start: a prompt on a line of its own.
        transopen(outstream, nullptr);
        sig_restore();
        // the last line may have named the workspace or changed the space
        if (sessionrefresh) sessionrefresh();
        sestatus_refresh(false);
        if (!cont) {
            conbufclear();
            if (evalinput) {
                put(U'\u2395');
                put(U':');
                put(13);
            }
            if (!scriptmode[1]) aplio_write(U"      ", 6);
        }
        cont = 0;
        for (;;) {
            slotrelease(&reg(REG_RIGHT).pocket);
            if (termrequested) aplerror(ERR_EOF, 0, 0, __FILE_NAME__, __LINE__);
            // the objects nobody holds go, and the windows the line made show once it has run
            gui_deletecondemned();
            if (gui_settlecount()) gui_settle(1);
            int r = aplio_readline(1);
            if (r == RD_COMMAND) {
                sig_restore();
                syscmdroute();
                if (DFLAGS & 0xC0) wscheck(2);
                else if (DFLAGS & 0x300) wsorphancheck(0);
                break;
            }
            if (r == RD_EOF) return 1;
            if (r == RD_EMPTY) break;
            if (r == RD_INTERRUPT) continue;
            keepline();
            int s = tokenizeline(scriptmode[1] ? scriptline : nullptr);
            if (s != 0) {
                if (s == SCAN_TOOMANY) hostprintc("too many names\n");
                endoferror();
                // Offered again for editing: the text stands in the line image.
                lineimage_clear();
                aplio_write(sessline, size_t(sesslinelen));
                continue;
            }
            int64_t first = 0;
            while (first < sesslinelen && (sessline[first] == U' ' || sessline[first] == U'\t')) first++;
            // Suspended in a dfn, ∇ is the dfn itself and the line a statement.
            W* top = sitop();
            bool indfn = top && ptag(top) == TAG_DFN;
            if (first < sesslinelen && sessline[first] == U'\u2207' && !indfn) {
                if (!deledit(sessline, UW(sesslinelen))) {
                    hostprintc("defn error\n");
                    endoferror();
                }
                if (DFLAGS & 0xC0) wscheck(2);
                break;
            }
            return 0;
        }
    }
}

// The current line rendered by the detokeniser into rendered; the column of
// the token at the error position.
static char32_t rendered[4096];
static W renderedlen;

static W rendersink(W count, int blank) {
    if (blank && renderedlen < W(sizeof rendered / sizeof rendered[0])) rendered[renderedlen++] = U' ';
    for (W i = 0; i < count; i++)
        if (renderedlen < W(sizeof rendered / sizeof rendered[0])) rendered[renderedlen++] = dscan_src[i];
    return renderedlen;
}

W renderline(W line, W last, W names, W lineoff, W pos) {
    renderedlen = 0;
    RegisterSlot& code = reg(6);
    slotrelease(&code.pocket);
    code.pocket = si_ref(line);
    code.data = line + last;
    slotrelease(&reg(7).pocket);
    reg(7).pocket = si_ref(names);
    W caret = dscan(pos, rendersink, nullptr, 0, lineoff);
    slotrelease(&reg(7).pocket);
    slotrelease(&code.pocket);
    return caret;
}

W renderedtext(char32_t* text, int64_t cap) {
    W n = renderedlen < cap ? renderedlen : cap;
    std::memcpy(text, rendered, size_t(n) * sizeof(char32_t));
    return n;
}

static W rendercurrent() {
    renderedlen = 0;
    W line = reg(REG_LINE).pocket;
    if (!isref(line) || !isref(symvecslot())) return -1;
    W pos = errpos();
    if (pos < 0 || pos >= W(pocketcount(P(line))) + 32) pos = 1;
    return renderline(line, W(pocketcount(P(line))) + 31, symvecslot(), FIRSTTOKENOFF, pos);
}

int errdisplay(uint32_t en) {
    transopen(outstream, nullptr);
    conbufclear();
    W* top = sitop();
    if (inexec && top && si_topkind(top) == 2) put(U'\u234E');
    // A message the signal supplied stands in for the error's text.
    char32_t em[128];
    int n = dmx_emtext(em, 128);
    if (n >= 0) {
        for (int i = 0; i < n; i++) put(em[i]);
    } else {
        const char16_t* t = errtext(en);
        for (int i = 0; i < errtextlen; i++) put(t[i]);
    }
    dmxoutput();
    int result = 0;
    char32_t name[256];
    char32_t text[2048];
    int64_t lineno = 0, len = 0, caret = 0;
    bool infn = fnlinehook && fnlinehook(name, 256, &lineno, text, 2048, &len, &caret);
    if (inexec && (infn || isref(reg(REG_LINE).pocket)) && en != 1004 && en != 1005) {
        put(13);
        int64_t col = 0;
        if (infn) {
            for (char32_t* s = name; *s; s++, col++) put(*s);
            if (lineno >= (int64_t(1) << 31)) APLERR(ERR_LIMIT);
            char digits[24];
            int k = 0;
            int64_t v = lineno;
            do digits[k++] = char('0' + v % 10), v /= 10;
            while (v);
            put(U'[');
            col++;
            while (k) put(char32_t(digits[--k])), col++;
            put(U']');
            col++;
        } else if (!scriptmode[1]) {
            puts8("     ");
            col = 5;
        }
        if (en != 1001 && en != 1002 && en != ERR_SILENT) {
            if (!infn) {
                caret = rendercurrent();
                len = renderedlen < 2048 ? renderedlen : 2048;
                // A script's lines are shown without the statement indent.
                int skip = scriptmode[1] && len > 0 && rendered[0] == U' ' ? 1 : 0;
                len -= skip;
                std::memcpy(text, rendered + skip, size_t(len) * sizeof(char32_t));
                caret -= skip;
                if (caret < 0 || caret > len) caret = 0;
            }
            int64_t start = col;
            for (int64_t i = 0; i < len; i++) put(text[i]);
            put(13);
            for (int64_t i = 0; i < start + caret; i++) put(U' ');
            put(U'\u2227');
        }
        put(13);
    } else {
        put(13);
        if (en < 1000) result = 1;
    }
    lineimage_clear();
    endoferror();
    return result;
}

void inputeof() {
    if (!inputinteractive()) sys_off(nullptr, 0);
}

// A 2-byte character vector of text followed by n in decimal (when n >= 0).
static W* labeltext(const char16_t* text, UW len, int64_t n, char16_t close) {
    char16_t buf[280];
    UW k = 0;
    for (UW i = 0; i < len && k < 256; i++) buf[k++] = text[i];
    if (n >= 0) {
        char digits[24];
        int d = 0;
        do digits[d++] = char('0' + n % 10), n /= 10;
        while (n);
        while (d) buf[k++] = char16_t(digits[--d]);
    }
    if (close) buf[k++] = close;
    W* v = getarray(ET_WCHAR16, 1, k);
    std::memcpy(pdata(v), buf, k * sizeof(char16_t));
    return v;
}

void tracedisplay(int branch, int64_t target) {
    ProtectedLocal keep[3];   // the result, the label, the value
    protpushn(keep, 3);
    keep[0].pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    conbufclear();
    W* f = sitop();
    if (f && ((kindword(f) >> 12) & 0xF) == FC_STMTLIST) f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr;   // a stop frame
    W* node = f && sihooks.fnnamesym ? sihooks.fnnamesym(f[FF_FN]) : nullptr;
    const char16_t* name = node ? symname(node) : u"";
    UW namelen = node ? symnamelen(node) : 0;
    char16_t label[260];
    UW n = namelen < 256 ? namelen : 256;
    std::memcpy(label, name, n * sizeof(char16_t));
    label[n++] = u'[';
    keep[1].pocket = A(labeltext(label, n, f ? int64_t(f[FF_LINE]) : 0, u']'));
    if (branch) {
        keep[2].pocket = A(labeltext(u"\u2192", 1, target, 0));
    } else {
        W v = reg(REG_RIGHT).pocket;
        keep[2].pocket = isref(v) ? si_ref(v) : si_ref(rootarea[RW_ZILDE]);
    }
    W* pair = getarray(ET_NESTED, 1, 2);
    W* items = static_cast<W*>(pdata(pair));
    items[0] = keep[1].pocket;
    items[1] = keep[2].pocket;
    keep[1].pocket = keep[2].pocket = 0;
    W saved = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT).pocket = A(pair);
    keep[1].pocket = saved;   // the traced value stays alive under the display
    disparray(DM_TRACE);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = keep[1].pocket;
    keep[1].pocket = 0;
    conbufclear();
    reg(REG_RESULT).pocket = keep[0].pocket;
    keep[0].pocket = 0;
    prot_cutback(&keep[2]);
}
