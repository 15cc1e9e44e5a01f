// An edit object in a clear workspace with the executor running, under
// relocation stress: values made by APL lines, the window calls recorded.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "apltest.h"
#include "editor/editcmd.h"
#include "editor/editcursor.h"
#include "editor/editobj.h"
#include "editor/edittext.h"
#include "editor/editmarks.h"
#include "editor/editopen.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/quaded.h"
#include "editor/editundo.h"
#include "editor/gutter.h"
#include "managertables.h"
#include "exec/defn.h"
#include "exec/options.h"
#include "format/quaducs.h"
#include "format/utf.h"
#include "state/spacefns.h"
#include "sysfns/qsym.h"
#include "runline.h"
#include "session/selrec.h"
#include "sessionfixture.h"
#include "sifixture.h"

// Windows in the manager's table for the tests of its key loop and records.
struct WindowMaker {
    // Handles of windows that refuse the focus, and the kinds' focus test
    // that refuses for them.
    static inline std::vector<W> refusing;
    static int32_t canactivate(W* ref) {
        W h = jwm_handlebyid(editref_id(ref));
        return std::find(refusing.begin(), refusing.end(), h) != refusing.end() ? -1 : 0;
    }
    // A window of kind with handle 100 + its id and an edit object of edit
    // type type; without a type a small integer (10 × the handle) stands in
    // for it, whose count the table raises.
    static int32_t open(int32_t kind, uint32_t type = 0) {
        int32_t id = 0;
        while (jwm_indexbyid(id) >= 0) id++;
        ProtectedLocal obj;
        protpush(&obj, type ? A(editobj_new(type)) : A(mkint(int32_t(10 * (100 + id)))));
        int32_t got = jwm_newwindow(kind, 0, 0, 0, 0, 0, 100 + id, obj.pocket);
        protdrop(&obj);
        return got;
    }
    // The session, then editors and tracers: "e" and "t" in order.
    static void windows(const char* kinds) {
        open(JK_SESSION);
        for (const char* k = kinds; *k; k++) open(*k == 't' ? JK_TRACER : JK_EDITOR);
        jwm.current = 0;
    }
};

// The editor window's selection record, for the commands that read and set it.
struct SelectionStub {
    static inline SelectionRecord selection;
    // The record, empty, is the selection of the window of ref's edit object.
    static void attach(W* ref) {
        selection = SelectionRecord{};
        selsvc = SelWindowServices{};
        selsvc.get = [](SelWindow) { return &selection; };
        eo(ref)->window = 0x5e1;
    }
    static void select(int32_t startrow, int32_t startcol, int32_t endrow, int32_t endcol, int32_t block) {
        selection = SelectionRecord{};
        selection.startrow = startrow, selection.startcol = startcol;
        selection.endrow = endrow, selection.endcol = endcol;
        selection.block = block;
    }
};

struct EditCalls {
    std::vector<std::u32string> messages;
    std::vector<W> posts;   // the word parameters of status posts
    int dropmarks = 0;
};
inline EditCalls editcalls;

inline std::string u8(const std::u32string& s);

class EditFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        runline_init();
        defn_init();
        quaducs_init();
        spacefns_init();
        qsym_init();
        qioinit();
        execdisplay = noshowresult;
        stateentry(SE_LINEBUF) = stateentry(SE_UNDOGROUP) = 0;
        editcalls = EditCalls{};
        edithooks = EditHooks{
            [](W*, uint32_t msg, W wparam) {
                if (msg == WM_EDITSTATUS) editcalls.posts.push_back(wparam);
            },
            [](const char32_t* text) { editcalls.messages.push_back(text); },
            nullptr,
            [](W*) { editcalls.dropmarks++; },
            nullptr,
        };
        protpush(&ed, A(editobj_new(EDT_FUNCTION)));
        // a test may replace the window kinds' operations and hook tables: the program's come back after it
        saved.keep();
        dflags = DFLAGS;
        DFLAGS |= DF_STRESS;
    }
    void TearDown() override {
        if (windowed) {
            jwm_release();
            jwm = savedjwm;
        }
        DFLAGS = dflags;
        saved.restore();
        edithooks = EditHooks{};
        prothead = protmark = nullptr;
        runline_reset();
        SessionFixture::TearDown();
    }

    ProtectedLocal ed;
    uint32_t dflags = 0;
    ManagerTables saved{};
    bool windowed = false;
    JwmState savedjwm{};
    // Register the edit object as the one window of a new window table, of
    // kind (JK_SESSION, JK_TRACER, JK_EDITOR): its id.
    int32_t inwindow(int32_t kind, W hwnd = 100) {
        if (!windowed) savedjwm = jwm;
        windowed = true;
        jwm_newtable();
        return jwm_newwindow(kind, 0, 0, 0, 0, 0, hwnd, ed.pocket);
    }
    W* ref() { return &ed.pocket; }
    // The expression must give 1.
    static void check(const std::u32string& expr) {
        run(U"zzok←" + expr);
        EXPECT_EQ(pock_intat(P(symget(look(u"zzok"))), 0, -1), 1) << u8(expr);
    }
    EditObject* E() { return eo(ref()); }
    // Run a command as after start-up, where errors go to their recovery points.
    int32_t cmd(int32_t code) {
        W out = 0;
        aplstarted = true;
        int32_t r = jedit_docommand(ref(), code, &out);
        aplstarted = false;
        return r;
    }

    // Run an APL line: it must succeed.
    static void run(const std::u32string& line) { ASSERT_EQ(runquiet(line.c_str()), 0u) << std::string(line.begin(), line.end()); }
    // Load the value of name (of name class cls) into the edit object, as
    // the editor does for a name it opens.
    void opename(const std::u16string& name, uint32_t cls) {
        W* node = look(name);
        ASSERT_NE(node, nullptr);
        if (isref(E()->name)) _relpref(&E()->name);
        E()->name = si_ref(A(node));
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = si_ref(symget(P(E()->name)));
        jedit_settext(ref(), cls);
        slotrelease(&reg(REG_RIGHT).pocket);
    }
    // Load the value of expr.
    void openvalue(const std::u32string& expr) {
        run(U"zz←" + expr);
        opename(u"zz", NC_VAR);
    }
    // A text of plain lines.
    void settexts(const std::vector<std::u32string>& texts) {
        std::u32string line = U"zz←";
        for (const auto& t : texts) line += U"(,'" + t + U"')";
        if (texts.size() == 1) line = U"zz←,⊂" + line.substr(3);
        run(line);
        W v = symget(look(u"zz"));
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = si_ref(v);
        editref_reload(ref());
    }

    static std::u32string textof(W t) {
        if (!t) return U"<none>";
        std::u32string s;
        for (UW i = 0; i < pocketcount(P(t)); i++) s += char32_t(charat(P(t), i));
        return s;
    }
    std::vector<std::u32string> texts() {
        std::vector<std::u32string> r;
        for (W i = 0; i < E()->linecount; i++) r.push_back(textof(jedit_linetext(ref(), i)));
        return r;
    }
    // Type on the checked-out current line at the cursor, as character editing does.
    void type(const std::u32string& s) {
        jedit_lineout(ref());
        for (char32_t c : s) {
            W old = stateentry(SE_LINEBUF);
            UW n = pocketcount(P(old));
            W* t = getarray(ET_WCHAR32, 1, n + 1);
            W* b = P(stateentry(SE_LINEBUF));
            UW at = UW(E()->curcol) < n ? UW(E()->curcol) : n;
            auto* d = static_cast<char32_t*>(pdata(t));
            const auto* o = static_cast<const char32_t*>(pdata(b));
            for (UW i = 0; i < at; i++) d[i] = o[i];
            d[at] = c;
            for (UW i = at; i < n; i++) d[i + 1] = o[i];
            kindword(t) |= KW_KEEPTYPE;
            _relpref(&stateentry(SE_LINEBUF));
            stateentry(SE_LINEBUF) = A(t);
            E()->curcol = W(at + 1);
        }
    }
    // n lines "0" .. "n-1" shown in a window of rows x cols.
    void numbered(int n, W rows, W cols = 40) {
        std::vector<std::u32string> t;
        for (int i = 0; i < n; i++) {
            std::string s = std::to_string(i);
            t.emplace_back(s.begin(), s.end());
        }
        settexts(t);
        E()->rows = rows;
        E()->cols = cols;
    }
    // Lines first .. last hidden by one more collapsed block.
    void fold(W first, W last) {
        for (W i = first; i <= last; i++) eline(ref(), i)->fold++;
    }
    void cursor(W line, W col) {
        E()->curline = line;
        E()->curcol = col;
    }
};

// A gutter of a chosen width for one edit type: the byte-code column alone
// shown beside the text and made that many characters wide, until restore.
struct FixedGutter {
    static inline W chars = 0;
    GutterColumn* column = nullptr;
    W (*width)(W*) = nullptr;
    EditTypeRow* row = nullptr;
    uint32_t columns = 0;
    void set(uint32_t edittype, W n) {
        chars = n;
        if (!column) {
            for (column = guttercolumns; column->id != GC_BYTECODE; column++) {}
            width = column->width;
            row = &edittypes[edittype_row(edittype)];
            columns = row->columns;
        }
        column->width = [](W*) { return chars; };
        row->columns = 1u << GC_TEXT | 1u << GC_BYTECODE;
    }
    void restore() {
        if (!column) return;
        column->width = width;
        row->columns = columns;
        column = nullptr;
    }
};

// The same with the development-window table: the edit object can be
// registered as a window.
class EditWindowFixture : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        jwm = jwm_startstate(true);
        jwmsvc = JwmWindowService{};
        jwm_newtable();
    }
    void TearDown() override {
        jwm_release();
        jwm = jwm_startstate(false);
        EditFixture::TearDown();
    }
    // The session as window 0 (handle 100) when asked, then the edit
    // object as window 1 of kind (handle 101): its id.
    int32_t bind(int32_t kind, bool session = true) {
        if (session) jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0);
        int32_t id = jwm_newwindow(kind, 0, 0, 0, 0, 0, 101, ed.pocket);
        jwm.current = 0;
        return id;
    }
};

inline std::string u8(const std::u32string& s) {
    std::string r;
    for (char32_t c : s) {
        if (c < 0x80) r += char(c);
        else if (c < 0x800) r += char(0xC0 | (c >> 6)), r += char(0x80 | (c & 0x3F));
        else if (c < 0x10000) r += char(0xE0 | (c >> 12)), r += char(0x80 | ((c >> 6) & 0x3F)), r += char(0x80 | (c & 0x3F));
        else r += '?';
    }
    return r;
}

inline std::string joined(const std::vector<std::u32string>& v) {
    std::string r;
    for (const auto& s : v) r += "[" + u8(s) + "]";
    return r;
}
