// The column table of editor and tracer windows and the widths of its columns.
#include "editor/gutter.h"

#include "editor/editobj.h"

namespace {

W numberwidth(W* ref) { return eo(ref)->lnwidth; }
W outlinewidth(W*) { return 2; }
W onewidth(W*) { return 1; }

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

}  // namespace

GutterColumn guttercolumns[] = {
    {GC_LINENUMBERS, 0, 67, numberwidth},
    {GC_FNLINENUMBERS, 0, 67, numberwidth},
    {GC_MARKS, GS_RIGHT | GS_LEFT, 254, nullptr},
    {GC_OUTLINE, 0, 254, outlinewidth},
    {GC_BYTECODE, 0, 254, onewidth},
    {GC_TEXT, 0, 254, nullptr},
    {GC_RIGHTMARK, 0, 254, onewidth},
    {0, 0, 0, nullptr},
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
