// A keystroke in the editor on a function of 100,000 lines: typing a
// character at the cursor (and a backspace taking it out again, so the line
// keeps its length), on the line already checked out and on a new line each
// time; against inserting and erasing one character in the middle of a
// std::u32string of 100,000 characters.  Figures are per keystroke.
#include "aplws.h"

#include <string>

#include "editor/editchar.h"
#include "editor/editobj.h"
#include "editor/edittext.h"
#include "editor/jwm.h"
#include "state/symtab.h"

namespace {

constexpr W LINES = 100000;

// The edit object of the function, held by a protected local for the run.
ProtectedLocal editor;

W* bigfunction() {
    aplworkspace();
    if (isref(editor.pocket)) return &editor.pocket;
    if (runsession(U"zz←(⊂'r←f y'),99999⍴⊂'r←r+1 ⍝ step'")) return nullptr;
    protpush(&editor, A(editobj_new(EDT_FUNCTION)));
    W* node = find_symbol(u"zz", 2, ET_WCHAR16, nullptr, nullptr);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = si_ref(symget(node));
    editref_reload(&editor.pocket);
    return &editor.pocket;
}

void BM_EditKeystrokeSameLine(benchmark::State& state) {
    W* ref = bigfunction();
    if (!ref || eo(ref)->linecount != LINES) return state.SkipWithError("the function was not loaded");
    jwm.insert = 1;
    eo(ref)->curline = LINES / 2;
    eo(ref)->curcol = 3;
    for (auto _ : state) {
        jedit_typechar(ref, U'x');
        jedit_backspace(ref);
    }
    jedit_linein(ref);
    percall(state, 2);
}
BENCHMARK(BM_EditKeystrokeSameLine);

void BM_EditKeystrokeNewLine(benchmark::State& state) {
    W* ref = bigfunction();
    if (!ref || eo(ref)->linecount != LINES) return state.SkipWithError("the function was not loaded");
    jwm.insert = 1;
    W line = 1;
    for (auto _ : state) {
        // each first change of a line checks it out and records its old text
        eo(ref)->curline = line;
        eo(ref)->curcol = 3;
        jedit_typechar(ref, U'x');
        jedit_backspace(ref);
        line = line + 1 < LINES ? line + 1 : 1;
    }
    jedit_linein(ref);
    percall(state, 2);
}
// every check-out leaves an undo record: a fixed count keeps the workspace from filling
BENCHMARK(BM_EditKeystrokeNewLine)->Iterations(50000);

void BM_U32StringInsertLongLine(benchmark::State& state) {
    std::u32string s(size_t(LINES), U'a');
    for (auto _ : state) {
        s.insert(s.begin() + LINES / 2, U'x');
        s.erase(s.begin() + LINES / 2);
        benchmark::DoNotOptimize(s.data());
    }
    percall(state, 2);
}
BENCHMARK(BM_U32StringInsertLongLine);

}  // namespace
