// The parameter grid's rules.
#include "tools/paramgrid.h"

#include <cstdio>
#include <iterator>

namespace {

// The VARIANT types a parameter may take.
const char16_t* const COMTYPES[] = {
    u"VT_BOOL", u"VT_BYTE",    u"VT_I1",   u"VT_UI1",     u"VT_UI2",  u"VT_UI4",      u"VT_I2",
    u"VT_I4",   u"VT_R4",      u"VT_R8",   u"VT_BSTR",    u"VT_CY",   u"VT_DATE",     u"VT_VARIANT",
    u"VT_DECIMAL", u"VT_VOID", u"VT_DISPATCH", u"VT_COLOR", u"VT_ISTR",
};
const char16_t* const MODIFIERS[] = {u"", u"VT_ARRAY"};
const char16_t* const FIXEDMODIFIERS[] = {u"", u"VT_PTR", u"VT_ARRAY"};

}  // namespace

const char16_t* const PARAMGRID_TITLES[4] = {u"Param Name", u"Type", u"Modifier", u"Optional"};
const int32_t PARAMGRID_WIDTHS[4] = {70, 114, 80, 50};

int32_t paramgrid_celltype(int32_t kind, size_t row, int col) {
    const bool label = kind == PGK_FIXED ? row == 0 || col == 3 : row == 0 && (col == 0 || col == 3);
    return label ? PGI_LABEL : PGI_EDIT + col;
}

size_t paramgrid_types(bool net, const char16_t* const** items) {
    *items = COMTYPES;
    return net ? 0 : std::size(COMTYPES);
}

size_t paramgrid_modifiers(bool net, int32_t kind, const char16_t* const** items) {
    if (kind == PGK_FIXED) {
        *items = FIXEDMODIFIERS;
        return net ? 0 : std::size(FIXEDMODIFIERS);
    }
    *items = MODIFIERS;
    return net ? 0 : std::size(MODIFIERS);
}

void paramgrid_newrow(size_t rows, bool net, char16_t* name, size_t cap, const char16_t** type) {
    char b[32];
    std::snprintf(b, sizeof b, "Param%zu", rows ? rows - 1 : 0);
    size_t i = 0;
    for (; b[i] && i + 1 < cap; i++) name[i] = char16_t(b[i]);
    if (cap) name[i] = 0;
    *type = net ? u"System.Array" : u"VT_VARIANT";
}

void paramgrid_setoptional(int32_t* optional, size_t rows, size_t row, bool on) {
    if (row == 0 || row >= rows) return;
    if (on) {
        for (size_t i = row; i < rows; i++) optional[i] = 1;
    } else {
        for (size_t i = 1; i <= row; i++) optional[i] = 0;
    }
}

void paramgrid_trailing(int32_t* optional, size_t rows) {
    for (size_t i = 1; i < rows; i++)
        if (optional[i]) return paramgrid_setoptional(optional, rows, i, true);
}

bool paramgrid_enabled(int32_t command, size_t row, size_t rows, int32_t kind, bool canundo) {
    if (kind == PGK_LOCKED) return false;
    if (kind == PGK_FIXED && (command == PGC_ALLOPTIONAL || command == PGC_NONEOPTIONAL)) return false;
    if (command == PGC_UNDO) return canundo;
    if (row == 0 && (command == PGC_DELETE || command == PGC_DOWN || command == PGC_UP || command == PGC_CLEAR))
        return false;
    if (command == PGC_UP && row == 1) return false;
    if (command == PGC_DOWN && row + 1 >= rows) return false;
    return true;
}

size_t paramgrid_moveto(size_t row, size_t rows, bool down) {
    if (row == 0 || row >= rows) return row;
    if (down) return row + 1 < rows ? row + 1 : row;
    return row > 1 ? row - 1 : row;
}
