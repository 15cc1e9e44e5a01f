// The Windows half of typed edit fields: the locale read with GetLocaleInfoW,
// a field window's text with its selection removed, and the clipboard's text.
#include "controls/fieldtype_win32.h"

#include <cstring>

#include "controls/fieldobj.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

constexpr int32_t TEXTCAP = 1024;
constexpr int EV_BADVALUE = 180;

// A text setting into buf (cap characters), keeping buf when it does not fit.
void readtext(LCTYPE t, char16_t* buf, int32_t cap) {
    wchar_t w[128];
    int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, t, w, cap < 128 ? cap : 128);
    if (n > 0) std::memcpy(buf, w, size_t(n) * sizeof *buf);
}

void readchar(LCTYPE t, char16_t* c) {
    char16_t b[2] = {*c, 0};
    readtext(t, b, 2);
    *c = b[0];
}

void readint(LCTYPE t, int32_t* v) {
    char16_t b[128] = {0};
    readtext(t, b, 128);
    if (!b[0]) return;
    int32_t x = 0;
    for (char16_t* p = b; *p >= u'0' && *p <= u'9' && x < 100000; p++) x = x * 10 + (*p - u'0');
    *v = x;
}

// The window's text with the selection taken out, into t; the caret (the
// selection's start), or -1 when the text is too long for a typed field.
int32_t textwithoutselection(HWND w, char16_t* t) {
    int32_t n = GetWindowTextLengthW(w);
    if (n >= TEXTCAP) return -1;
    n = GetWindowTextW(w, reinterpret_cast<wchar_t*>(t), TEXTCAP);
    t[n < 0 ? 0 : n] = 0;
    DWORD a = 0, b = 0;
    SendMessageW(w, EM_GETSEL, WPARAM(&a), LPARAM(&b));
    if (a > DWORD(n)) a = DWORD(n);
    if (b > DWORD(n)) b = DWORD(n);
    if (b > a) std::memmove(t + a, t + b, (size_t(n) - b + 1) * sizeof *t);
    return int32_t(a);
}

}  // namespace

int fieldlocale_readsystem(LocaleSettings* s) {
    fieldlocale_nolocale(s);
    readchar(LOCALE_STHOUSAND, &s->thousands);
    readchar(LOCALE_SDECIMAL, &s->decimal);
    readchar(LOCALE_SDATE, &s->datesep);
    readchar(LOCALE_STIME, &s->timesep);
    readtext(LOCALE_SCURRENCY, s->currency, 16);
    readtext(LOCALE_S1159, s->am, 16);
    readtext(LOCALE_S2359, s->pm, 16);
    readtext(LOCALE_SSHORTDATE, s->shortdate, 32);
    readtext(LOCALE_SLONGDATE, s->longdate, 32);
    readint(LOCALE_ICURRENCY, &s->poscurr);
    readint(LOCALE_ICURRDIGITS, &s->currdigits);
    readint(LOCALE_INEGCURR, &s->negcurr);
    readint(LOCALE_ITLZERO, &s->hourzero);
    readint(LOCALE_ITIME, &s->clock24);
    for (int32_t d = 0; d < 7; d++) {
        readtext(LOCALE_SABBREVDAYNAME1 + d, s->dayabbr[d], FIELD_NAMECAP);
        readtext(LOCALE_SDAYNAME1 + d, s->dayname[d], FIELD_NAMECAP);
    }
    for (int32_t m = 0; m < 12; m++) {
        readtext(LOCALE_SABBREVMONTHNAME1 + m, s->monabbr[m], FIELD_NAMECAP);
        readtext(LOCALE_SMONTHNAME1 + m, s->monname[m], FIELD_NAMECAP);
    }
    return 1;
}

namespace {

int fieldcomplex(int32_t n, int set) {
    HWND w = win_ofobject(n);
    if (!w) return 0;
    if (set >= 0) window_prop_set(w, WP_FIELDCOMPLEX, set, nullptr);
    return int(window_prop_get(w, WP_FIELDCOMPLEX));
}

}  // namespace

void fieldlocale_win32install() {
    fieldlocale_reader = fieldlocale_readsystem;
    fieldlocale_load();
}

void fieldwindows_install() { guisvc.fieldcomplex = fieldcomplex; }

const char16_t* fieldshow_window(HWND w, const FieldSpec* s) {
    const char16_t* t = fieldformat(s);
    if (!t || t == fieldnotext) return t;
    SetWindowTextW(w, reinterpret_cast<const wchar_t*>(t));
    window_prop_set(w, WP_FIELDCOMPLEX, s->value.type == 10, nullptr);
    return t;
}

int fieldvalidate_window(HWND w, FieldSpec* s) {
    char16_t t[TEXTCAP + 1];
    int32_t n = GetWindowTextLengthW(w);
    if (n >= TEXTCAP) return window_prop_get(w, WP_FIELDCOMPLEX) ? 3 : 0;
    n = GetWindowTextW(w, reinterpret_cast<wchar_t*>(t), TEXTCAP);
    t[n < 0 ? 0 : n] = 0;
    return fieldvalidate(t, int32_t(window_prop_get(w, WP_FIELDCOMPLEX)), s);
}

int fieldcheckkey_window(HWND w, uint32_t vk, char16_t ch, int32_t type, int32_t decimals) {
    char16_t t[TEXTCAP + 1];
    int32_t complex = int32_t(window_prop_get(w, WP_FIELDCOMPLEX));
    int32_t pos = textwithoutselection(w, t);
    // a text that long is no value of a typed field
    if (pos < 0) return !complex && fieldtexttype(type);
    return fieldcheckkey(complex, type, decimals, t, pos, vk, ch);
}

int fieldcheckpaste_window(HWND w, int32_t queryonly, int32_t type, int32_t decimals) {
    if (!OpenClipboard(w)) return 0;
    int r = 0;
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    if (h && queryonly) {
        r = 1;
    } else if (h) {
        const char16_t* data = static_cast<const char16_t*>(GlobalLock(h));
        if (data) {
            int64_t n = fieldcliplength(data, GlobalSize(h));
            char16_t t[TEXTCAP + 1];
            int32_t pos = textwithoutselection(w, t);
            int32_t complex = int32_t(window_prop_get(w, WP_FIELDCOMPLEX));
            r = pos < 0 ? !complex && fieldtexttype(type) : fieldcheckpastetext(complex, type, decimals, t, pos, data, n);
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return r;
}

namespace {

// The record of object n when it is a window with a field type, else null.
const uint8_t* fieldrecord(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return nullptr;
    const uint8_t* r = guirec_of(o);
    return guirec_bytes(o) >= FR_END && r[RB_KIND] == SK_WINDOW ? r : nullptr;
}

}  // namespace

int fieldcheckkey_object(int32_t n, HWND w, uint32_t vk, char16_t ch) {
    const uint8_t* r = fieldrecord(n);
    return !r || fieldcheckkey_window(w, vk, ch, recget<int32_t>(r, FR_FIELDTYPE), recget<int32_t>(r, FR_DECIMALS));
}

int fieldcheckpaste_object(int32_t n, HWND w) {
    const uint8_t* r = fieldrecord(n);
    if (!r) return 1;
    // (a right-justified single-line field's window is a multi-line one)
    int32_t multi = r[RB_STYLE] == ST_MULTI;
    return fieldcheckpaste_window(w, multi, recget<int32_t>(r, FR_FIELDTYPE), recget<int32_t>(r, FR_DECIMALS));
}

void fieldfocus_gained(int32_t n) {
    int cls = guirec_class(n);
    if (cls == GC_EDIT || cls == GC_SPINNER) fieldobj_showeditable(n);
}

int fieldfocus_lost(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r || !fieldobj_is(n)) return 1;
    int cls = r[RB_CLASS];
    // a single-line Edit's text, a Spinner's
    if (!(cls == GC_EDIT && r[RB_STYLE] == ST_SINGLE) && cls != GC_SPINNER) return 1;
    // the user's change stands while the text is shown formatted again
    bool changed = gui_pendingchange == n;
    if (fieldobj_validatenow(n)) {
        fieldobj_showformatted(n);
        if (changed) gui_pendingchange = n;
        return 1;
    }
    fieldobj_badvalue(n);
    return 0;
}

void fieldobj_badvalue(int32_t n) {
    ProtectedLocal text;
    protpush(&text, GetSingleProp(n, GP_TEXT));
    if (!gui_postevent(EV_BADVALUE, n, 0, 0, 0, 0, 0, &text.pocket)) MessageBeep(MB_OK);
    protdrop(&text);
}
