#include "ole/vtnames.h"

#include <cwctype>

#include "appshell/msgbox.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/pockutil.h"
#include "ole/tlibquery.h"
#include "state/aplerror.h"

const VtName vt_nametab[55] = {
    {0, u"VT_EMPTY", 0},       {1, u"VT_NULL", 0},         {11, u"VT_BOOL", 1},
    {265, u"VT_BYTE", 1},      {16, u"VT_I1", 1},          {17, u"VT_UI1", 1},
    {18, u"VT_UI2", 1},        {19, u"VT_UI4", 1},         {20, u"VT_I8", 0},
    {21, u"VT_UI8", 0},        {22, u"VT_INT", 0},         {23, u"VT_UINT", 0},
    {2, u"VT_I2", 1},          {3, u"VT_I4", 1},           {4, u"VT_R4", 1},
    {5, u"VT_R8", 1},          {8, u"VT_BSTR", 1},         {30, u"VT_LPSTR", 0},
    {31, u"VT_LPWSTR", 0},     {6, u"VT_CY", 1},           {7, u"VT_DATE", 1},
    {10, u"VT_ERROR", 0},      {12, u"VT_VARIANT", 1},     {13, u"VT_UNKNOWN", 0},
    {14, u"VT_DECIMAL", 1},    {24, u"VT_VOID", 1},        {25, u"VT_HRESULT", 0},
    {26, u"VT_PNTR", 0},       {27, u"VT_SAFEARRAY", 0},   {28, u"VT_CARRAY", 0},
    {29, u"VT_USERDEFINED", 0}, {64, u"VT_FILETIME", 0},
    {65, u"VT_BLOB", 0},       {66, u"VT_STREAM", 0},      {67, u"VT_STORAGE", 0},
    {68, u"VT_STREAMED_OBJECT", 0}, {261, u"VT_UNSUPPORTED", 0}, {69, u"VT_STORED_OBJECT", 0},
    {70, u"VT_BLOB_OBJECT", 0}, {71, u"VT_CF", 0},         {72, u"VT_CLSID", 0},
    {9, u"VT_DISPATCH", 1},    {256, u"VT_COLOR", 1},      {257, u"VT_HANDLE", 0},
    {258, u"VT_COORD", 0},     {259, u"VT_PICTURE", 0},    {260, u"VT_FONT", 0},
    {263, u"VT_STRUCTURE", 0}, {264, u"VT_COCLASS", 0},    {266, u"VT_ISTR", 1},
    {16384, u"VT_PTR", 4},     {4096, u"VT_VECTOR", 0},    {8192, u"VT_ARRAY", 2},
    {0, u"to", 0},             {0, u"of", 0},
};

VtLibraryLookup vt_library = {tlb_vtinterface, tlb_vtenum};

namespace {

constexpr int32_t VT_DISPATCHCODE = 9, VT_USERDEFINEDCODE = 29, VT_BSTRCODE = 8, VT_UI1CODE = 17;

bool sameignoringcase(const char16_t* a, size_t n, const char16_t* b) {
    size_t k = 0;
    for (; k < n && b[k]; k++)
        if (a[k] != b[k] && std::towlower(wint_t(a[k])) != std::towlower(wint_t(b[k]))) return false;
    return k == n && !b[k];
}

// Room for the longest text: "VT_PTR to VT_ARRAY of VT_VECTOR of " and a name.
char16_t textbuf[96];
size_t textlen;

void put(const char16_t* s) {
    while (*s && textlen + 1 < sizeof textbuf / sizeof *textbuf) textbuf[textlen++] = *s++;
    textbuf[textlen] = 0;
}

[[noreturn]] void converterror(const char* what, int32_t word) {
    const char16_t* t = vt_text(word);
    char text[sizeof textbuf / sizeof *textbuf];
    size_t k = 0;
    for (; t[k]; k++) text[k] = char(t[k]);   // the names are ASCII
    text[k] = 0;
    statusprintf("Cannot convert argument %s type: %s", what, text);
    APLERR(ERR_DOMAIN);
}

}  // namespace

const char16_t* vt_codename(int32_t code) {
    for (const VtName& r : vt_nametab)
        if (r.code == code) return r.name;
    return nullptr;
}

int32_t vt_lookup(const char16_t* word, size_t n) {
    for (const VtName& r : vt_nametab)
        if (sameignoringcase(word, n, r.name)) return r.code;
    return -1;
}

int32_t vt_parse(int32_t object, const char16_t* text, size_t n, W* record) {
    int32_t word = 0;
    *record = 0;
    for (size_t i = 0; i < n;) {
        if (text[i] == u' ') {
            i++;
            continue;
        }
        size_t j = i;
        while (j < n && text[j] != u' ') j++;
        int32_t code = vt_lookup(text + i, j - i);
        if (code < 0) {
            // a later unknown word names the record instead of an earlier one
            if (*record) _relpref(record);
            if (word == VT_DISPATCHCODE) {
                *record = vt_library.findinterface ? vt_library.findinterface(object, text + i, j - i) : 0;
                code = 0;
            } else {
                *record = vt_library.findenum ? vt_library.findenum(object, text + i, j - i) : 0;
                if (!*record) return -1;
                code = VT_USERDEFINEDCODE;
            }
        }
        word |= code;
        i = j;
    }
    return word;
}

const char16_t* vt_text(int32_t word) {
    textlen = 0;
    textbuf[0] = 0;
    if (word & VTF_BYREF) {
        put(vt_codename(VTF_BYREF));
        put(u" to ");
    }
    if (word & VTF_ARRAY) {
        put(u"VT_ARRAY");
        put(u" of ");
    }
    if (word & VTF_VECTOR) {
        put(u"VT_VECTOR");
        put(u" of ");
    }
    const char16_t* base = vt_codename(word & 0xFFF);
    put(base ? base : u"VT_UNSUPPORTED");
    return textbuf;
}

void cvt_to_error(int32_t word) { converterror("to", word); }
void cvt_of_error(int32_t word) { converterror("of", word); }

W* vt_namelist(int32_t mask) {
    const VtName* rows[55];
    UW count = 0;
    for (const VtName& r : vt_nametab)
        if (r.flags & mask) rows[count++] = &r;
    const UW lead = (mask & 2) ? 1 : 0;
    return P(itemvector(count + lead, [&](UW i) {
        return i < lead ? A(mkwstr(nullptr)) : A(mkwstr(rows[i - lead]->name));
    }));
}

int32_t vt_adjust(int32_t word, int32_t declared) {
    const int32_t flags = word & 0xF000, base = word & 0xFFF, want = declared & 0xFFF;
    if (base == VT_BSTRCODE) return want == VTC_ISTR ? flags | VTC_ISTR : word;
    if (base == VT_UI1CODE) return want == VTC_BYTE ? flags | VTC_BYTE : word;
    if (base == VTC_BYTE) return flags + VT_UI1CODE;
    if (base == VTC_ISTR) return flags + VT_BSTRCODE;
    return word;
}
