// The system dialogs of MsgBox, FileBox and BrowseBox objects, shown for
// real while a ⎕DQ waits on them and closed by a helper thread: a button
// pressed, or the file name field filled and OK; the choice reaches the
// object's properties and its event.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "guiwinfixture.h"
#include "winshell/winmodal.h"

namespace {

// What the helper thread does with the first dialog the test thread shows,
// and what it saw there.
struct Closer {
    DWORD thread;
    int command;              // the button it presses
    std::wstring file;        // typed into the file name field first (empty: nothing)
    std::wstring firstfilter; // the first entry of the file-type list
    UINT defbutton;           // the identifier of the default push button
    LRESULT filterchosen;     // the entry chosen in the file-type list
    std::atomic<bool> found;
};

BOOL CALLBACK finddialog(HWND w, LPARAM out) {
    wchar_t cls[16];
    if (IsWindowVisible(w) && GetClassNameW(w, cls, 16) && std::wcscmp(cls, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}

void closedialog(Closer* c) {
    for (int i = 0; i < 500 && !c->found; i++) {
        HWND d = nullptr;
        EnumThreadWindows(c->thread, finddialog, reinterpret_cast<LPARAM>(&d));
        if (!d) {
            Sleep(10);
            continue;
        }
        Sleep(100);   // the dialog fills its controls once shown
        wchar_t t[256] = {};
        // the file-type list (cmb1)
        if (HWND types = GetDlgItem(d, 0x470); types && SendMessageW(types, CB_GETCOUNT, 0, 0) > 0 &&
                                                SendMessageW(types, CB_GETLBTEXTLEN, 0, 0) < 255) {
            SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(t));
            c->firstfilter = t;
            c->filterchosen = SendMessageW(types, CB_GETCURSEL, 0, 0);
        }
        // the default push button
        for (int id = IDOK; id <= IDNO; id++)
            if (HWND b = GetDlgItem(d, id); b && (GetWindowLongPtrW(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                c->defbutton = UINT(id);
        if (!c->file.empty()) {
            // the name field: a combo box of the explorer style (cmb13), else an edit (edt1)
            HWND field = GetDlgItem(d, 0x47c);
            if (!field) field = GetDlgItem(d, 0x480);
            SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c->file.c_str()));
        }
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(c->command, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, c->command)));
        c->found = true;
    }
}

class GuiDialogs : public GuiWindowFixture {
protected:
    // Line run while a helper thread closes the dialog it shows.
    static void withdialog(Closer* c, const std::u32string& line) {
        c->thread = GetCurrentThreadId();
        c->found = false;
        std::thread helper(closedialog, c);
        run(line);
        helper.join();
        EXPECT_TRUE(c->found) << "a dialog was shown";
    }
    static std::u32string text32(const std::wstring& s) { return std::u32string(s.begin(), s.end()); }
};

int realbox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    return MessageBoxW(owner, text, caption, type);
}

struct BoxCase {
    const char32_t* btns;
    const char32_t* def;   // the Default property ('' none)
    int pressed;
    const char32_t* event;
    UINT defid;
};

TEST_F(GuiDialogs, AMsgBoxReportsTheButtonPressedByItsButtonSet) {
    const BoxCase cases[] = {
        {U"'Yes' 'No' 'Cancel'", U"", IDCANCEL, U"MsgBtn3", IDYES},
        {U"'OK' 'Cancel'", U"", IDCANCEL, U"MsgBtn2", IDOK},
        {U"'Yes' 'No' 'Cancel'", U"('Default' 2)", IDNO, U"MsgBtn2", IDNO},
        {U"'Yes' 'No' 'Cancel'", U"('Default' 3)", IDYES, U"MsgBtn1", IDCANCEL},
        {U"'Retry' 'Cancel'", U"", IDRETRY, U"MsgBtn1", IDRETRY},
        {U"'Abort' 'Retry' 'Ignore'", U"", IDIGNORE, U"MsgBtn3", IDABORT},
    };
    auto saved = msgbox_showfn;
    msgbox_showfn = realbox;
    run(U"'F'⎕WC'Form'");
    for (const BoxCase& c : cases) {
        run(U"'MB'⎕WC'MsgBox' 'Sure?' 'Go on?' ('Btns' (" + std::u32string(c.btns) + U"))" + c.def +
            U"('Event' ('MsgBtn1' 1)('MsgBtn2' 1)('MsgBtn3' 1))");
        Closer k{0, c.pressed, L"", L"", 0, 0, {}};
        withdialog(&k, U"r←⎕DQ'F' 'MB'");
        EXPECT_TRUE(holds(U"'#.MB' '" + std::u32string(c.event) + U"'≡2↑r")) << int(c.pressed);
        EXPECT_EQ(k.defbutton, c.defid) << "the Default button";
        run(U"⎕EX'MB'");
    }
    msgbox_showfn = saved;
}

TEST_F(GuiDialogs, AFileBoxOffersAllFilesWithoutFiltersAndKeepsItsPropertiesWhenCancelled) {
    run(U"'F'⎕WC'Form'");
    run(U"'FB'⎕WC'FileBox' ('FileMode' 'Read') ('File' 'keep.txt') ('Directory' 'C:\\') ('Event' ('FileBoxOK' 1)('FileBoxCancel' 1))");
    Closer k{0, IDCANCEL, L"", L"", 0, 0, {}};
    withdialog(&k, U"r←⎕DQ'F' 'FB'");
    EXPECT_EQ(k.firstfilter, L"All Files (*.*)");
    EXPECT_TRUE(holds(U"'#.FB' 'FileBoxCancel'≡2↑r"));
    EXPECT_TRUE(holds(U"'keep.txt' 'C:\\' 1≡'FB'⎕WG'File' 'Directory' 'Index'"));
    // with Filters the list is theirs, the one chosen by Index in the origin it was given in
    run(U"'FB'⎕WS'Filters' (('*.apl' 'Scripts')('*.txt' 'Texts')('*.log' 'Logs'))");
    run(U"'FB'⎕WS'Index' 2");
    withdialog(&k, U"r←⎕DQ'F' 'FB'");
    EXPECT_EQ(k.firstfilter, L"Scripts");
    EXPECT_EQ(k.filterchosen, 1);
    run(U"⎕IO←0 ⋄ 'FB'⎕WS'Index' 2");
    withdialog(&k, U"r←⎕DQ'F' 'FB'");
    EXPECT_EQ(k.filterchosen, 2) << "Index 2 under ⎕IO 0: the third";
    EXPECT_TRUE(holds(U"2≡'FB'⎕WG'Index'"));
    run(U"⎕IO←1");
}

// A BrowseBox for folders gives the folder chosen with its backslash in
// Target; cancelled, Target stays.
TEST_F(GuiDialogs, ABrowseBoxGivesTheFolderChosenOrKeepsTargetWhenCancelled) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::wstring dir(tmp);
    if (dir.size() > 3 && dir.back() == L'\\') dir.pop_back();
    run(U"'F'⎕WC'Form'");
    run(U"'BB'⎕WC'BrowseBox' ('StartIn' '" + text32(dir) + U"') ('Target' 'kept') ('Event' ('FileBoxOK' 1)('FileBoxCancel' 1))");
    Closer no{0, IDCANCEL, L"", L"", 0, 0, {}};
    withdialog(&no, U"r←⎕DQ'F' 'BB'");
    EXPECT_TRUE(holds(U"'#.BB' 'FileBoxCancel'≡2↑r"));
    EXPECT_TRUE(holds(U"'kept'≡'BB'⎕WG'Target'"));
    Closer ok{0, IDOK, L"", L"", 0, 0, {}};
    withdialog(&ok, U"r←⎕DQ'F' 'BB'");
    EXPECT_TRUE(holds(U"'#.BB' 'FileBoxOK'≡2↑r"));
    EXPECT_TRUE(holds(U"'\\'=⊃⌽'BB'⎕WG'Target'")) << "a folder ends in its backslash";
}

TEST_F(GuiDialogs, AMultiFileBoxGivesTheFolderAndEveryNameChosen) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::wstring dir = std::wstring(tmp) + L"quorel_filebox\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    for (const wchar_t* f : {L"a.txt", L"b.txt", L"c.txt"}) {
        HANDLE h = CreateFileW((dir + f).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(h);
    }
    run(U"'F'⎕WC'Form'");
    run(U"'FB'⎕WC'FileBox' ('FileMode' 'Read') ('Style' 'Multi') ('Directory' '" + text32(dir) +
        U"') ('Event' ('FileBoxOK' 1)('FileBoxCancel' 1))");
    Closer k{0, IDOK, L"\"a.txt\" \"b.txt\" \"c.txt\"", L"", 0, 0, {}};
    withdialog(&k, U"r←⎕DQ'F' 'FB'");
    EXPECT_TRUE(holds(U"'#.FB' 'FileBoxOK'≡2↑r"));
    EXPECT_TRUE(holds(U"'" + text32(dir) + U"'≡'FB'⎕WG'Directory'")) << "ending in its backslash";
    EXPECT_TRUE(holds(U"'a.txt' 'b.txt' 'c.txt'≡{⍵[⍋↑⍵]}'FB'⎕WG'File'"));
    // a Single box gives one name as a vector
    run(U"'FB'⎕WC'FileBox' ('FileMode' 'Read') ('Directory' '" + text32(dir) +
        U"') ('Event' ('FileBoxOK' 1)('FileBoxCancel' 1))");
    Closer one{0, IDOK, L"b.txt", L"", 0, 0, {}};
    withdialog(&one, U"r←⎕DQ'F' 'FB'");
    EXPECT_TRUE(holds(U"'b.txt'≡'FB'⎕WG'File'"));
    EXPECT_TRUE(holds(U"'" + text32(dir) + U"'≡'FB'⎕WG'Directory'"));
    for (const wchar_t* f : {L"a.txt", L"b.txt", L"c.txt"}) DeleteFileW((dir + f).c_str());
    RemoveDirectoryW(dir.c_str());
}

// The font dialog of ChooseFont: cancelled it gives 0 and FontCancel; OK
// gives the font and colour chosen, applied to the object when asked.
TEST_F(GuiDialogs, ChooseFontGivesTheFontChosenOrZeroWhenCancelled) {
    run(U"'F'⎕WC'Form' ('Event' ('FontOK' 1)('FontCancel' 1))");
    run(U"'F.B'⎕WC'Button' 'Press' ('FontObj' ('Arial' 24)) ('Event' 'FontOK' 1)");
    Closer k{0, IDCANCEL, L"", L"", 0, 0, {}};
    withdialog(&k, U"r←2⎕NQ'F' 'ChooseFont'");
    EXPECT_TRUE(holds(U"0≡r"));
    run(U"e←⎕DQ'F'");
    EXPECT_TRUE(holds(U"'#.F' 'FontCancel'≡2↑e"));
    // OK on a Button: the font and colour chosen, the font now the Button's own
    Closer ok{0, IDOK, L"", L"", 0, 0, {}};
    withdialog(&ok, U"font←2⎕NQ'F.B' 'ChooseFont' '' 1 0 0 0 (255 0 0)");
    EXPECT_TRUE(holds(U"2≡≢font"));
    EXPECT_TRUE(holds(U"8≡≢⊃font")) << "a FontDescription";
    EXPECT_TRUE(holds(U"(255 0 0)≡2⊃font")) << "the colour it started with";
    EXPECT_TRUE(holds(U"(⊃font)≡'F.B'⎕WG'FontObj'")) << "applied";
    run(U"e←⎕DQ'F'");
    EXPECT_TRUE(holds(U"'#.F.B' 'FontOK'≡2↑e"));
}

}  // namespace
