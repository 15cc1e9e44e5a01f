// The editor and tracer toolbar's button table.
#include "appshell/devtoolbar.h"

#include "appshell/devwin.h"
#include "session/editbyname.h"

const ToolbarRow toolbarrows[TOOLBAR_ROWS] = {
    {300, TBR_PUSH, u"Execute expression", TBW_TRACER, 4, -4},
    {301, TBR_PUSH, u"Trace into expression", TBW_TRACER, 5, -44},
    {302, TBR_PUSH, u"Go back one line", TBW_TRACER, 0, -35},
    {303, TBR_PUSH, u"Skip current line", TBW_TRACER, 1, -34},
    {306, TBR_PUSH, u"Stop on next line of calling function", TBW_TRACER, 6, -82},
    {307, TBR_PUSH, u"Continue execution of this thread", TBW_TRACER, 7, -87},
    {311, TBR_PUSH, u"Continue execution of all threads", TBW_TRACER, 10, -109},
    {305, TBR_PUSH, u"Edit name", TBW_TRACER, 3, -43},
    {304, TBR_PUSH, u"Quit this function", TBW_TRACER, 2, -7},
    {308, TBR_PUSH, u"Interrupt", TBW_TRACER, 8, -1},
    {309, TBR_PUSH, u"Clear trace/stop/monitor for this object", TBW_TRACER, 9, -88},
    {317, TBR_CHECK, u"Toggle line numbers", TBW_ALL, 14, -52},
    {326, TBR_CHECK, u"Toggle tree view", TBW_ALL, 24, 0},
    {327, TBR_PUSH, u"Previous location", TBW_ALL, 25, 0},
    {315, TBR_PUSH, u"Comment selected text", TBW_FNSCRIPT, 12, -94},
    {316, TBR_PUSH, u"Uncomment selected text", TBW_FNSCRIPT, 13, -95},
    {304, TBR_PUSH, u"Save changes and return", TBW_EDITOR, 2, -7},
    {-999, TBR_SEPARATOR, nullptr, TBW_ALL, -1, 0},
    {-2, TBR_PUSH, nullptr, TBW_ALL, -1, 0},
    {-3, TBR_PUSH, nullptr, TBW_ALL, -1, 0},
    {-4, TBR_PUSH, nullptr, TBW_ALL, -1, 0},
    {-5, TBR_PUSH, nullptr, TBW_ALL, -1, 0},
    {-6, TBR_PUSH, nullptr, TBW_ALL, -1, 0},
    {-7, TBR_PUSH, nullptr, TBW_ALL, -1, 0},
    {-8, TBR_PUSH, nullptr, TBW_ALL, -1, 0},
    {-9, TBR_PUSH, nullptr, TBW_ALL, -1, 0},
    {-10, TBR_PUSH, nullptr, TBW_ALL, -1, 0},
    {313, TBR_PUSH, u"Search for next match", TBW_ALL, 16, -39},
    {314, TBR_PUSH, u"Search for previous match", TBW_ALL, 15, -40},
    {319, TBR_CHECK, u"Search hidden text", TBW_ALL, 17, 0},
    {323, TBR_CHECK, u"Match case", TBW_ALL, 21, 0},
    {324, TBR_CHECK, u"Match whole word", TBW_ALL, 22, 0},
    {325, TBR_CHECK, u"Use Regular Expressions", TBW_ALL, 23, 0},
    {-999, TBR_SEPARATOR, nullptr, TBW_TRACERSCRIPT | TBW_FULL, -1, 0},
    {320, TBR_PUSH, u"Refactor text as method", TBW_SCRIPT | TBW_FULL, 18, 0},
    {322, TBR_PUSH, u"Refactor text as field", TBW_SCRIPT | TBW_FULL, 19, 0},
    {321, TBR_PUSH, u"Refactor text as property", TBW_SCRIPT | TBW_FULL, 20, 0},
    // the room of the stack list, which only a tracer in single trace has
    {310, TBR_PUSH, nullptr, TBW_STACK, -1, 0},
};

namespace {


const ToolbarRow* firstrow(int32_t id) {
    for (const ToolbarRow& r : toolbarrows)
        if (r.id == id) return &r;
    return nullptr;
}

bool ownscommand(int32_t id) { return id == 310 || id == 312 || id == 317 || (id >= 319 && id <= 327); }

}  // namespace

bool toolbarshown(const ToolbarRow& row, const ToolbarFor& w) {
    if ((row.where & TBW_FULL) && w.limited) return false;
    bool tracer = w.kind == DW_TRACER, editor = w.kind == DW_EDITOR, script = editor && (w.edittype & EDT_SCRIPT);
    switch (row.where & ~TBW_FULL) {
    case TBW_TRACER: return tracer;
    case TBW_EDITOR: return editor;
    case TBW_FNSCRIPT: return editor && (w.edittype & (EDT_FUNCTION | EDT_SCRIPT));
    case TBW_SCRIPT: return script;
    case TBW_TRACERSCRIPT: return tracer || script;
    case TBW_STACK: return tracer && w.singletrace;
    default: return true;
    }
}

int toolbarselect(const ToolbarFor& w, int* rows) {
    int n = 0;
    for (int i = 0; i < TOOLBAR_ROWS; i++)
        if (toolbarshown(toolbarrows[i], w)) rows[n++] = i;
    return n;
}

int32_t toolbarcode(int32_t id) {
    const ToolbarRow* r = ownscommand(id) ? nullptr : firstrow(id);
    return r ? r->code : 0;
}

int32_t toolbarimage(int32_t id) {
    const ToolbarRow* r = firstrow(id);
    return r ? r->image : -1;
}

uint32_t toolbarsearchbit(int32_t id) {
    switch (id) {
    case 323: return SO_CASE;
    case 324: return SO_WORD;
    case 325: return SO_REGEX;
    case 319: return SO_HIDDEN;
    default: return 0;
    }
}

bool toolbarchecked(int32_t id, uint32_t searchopts, bool linenumbers, bool treeview) {
    if (id == 317) return linenumbers;
    if (id == 326) return treeview;
    return searchopts & toolbarsearchbit(id);
}
