// Two-digit years: the YY_WINDOW setting and the expansion into full years.
#include "sysfns/yywindow.h"

#include "appshell/msgbox.h"
#include "platform/penv.h"
#include "state/settings.h"

int32_t yymax = 2049;

namespace {

bool windowon;
int32_t firstyear, lastyear;

// A year below 1000 is relative to the current one.
int32_t absyear(int32_t y) {
    if (y >= 1000) return y;
    int32_t now[7];
    penv_localtime(now);
    return y + now[0];
}

// The two numbers of the setting; false when it is malformed.
bool parse(const char16_t* t, int32_t* first, int32_t* second, bool* hassecond) {
    bool hasfirst = false, comma = false;
    *hassecond = false;
    int sign1 = 1, sign2 = 1;
    for (const char16_t* p = t; *p;) {
        char16_t c = *p;
        if (c >= u'0' && c <= u'9') {
            bool isfirst = !hasfirst && !comma;
            if (!isfirst && (*hassecond || !comma)) return false;
            int32_t v = 0;
            int digits = 0;
            while (*p >= u'0' && *p <= u'9') {
                if (++digits > 4) return false;
                v = v * 10 + (*p++ - u'0');
            }
            if (isfirst) {
                *first = sign1 * v;
                hasfirst = true;
                if (!*p) break;
                comma = *p == u',';
            } else {
                *second = sign2 * v;
                *hassecond = true;
                if (!*p) break;
            }
            p++;   // the character that ends the number
        } else if (c == u',') {
            if (*hassecond) return false;
            comma = true;
            p++;
        } else if (c == u'-') {
            if (!hasfirst) sign1 = -1;
            else if (*hassecond) return false;
            else sign2 = -1;
            p++;
        } else if (c == u' ') {
            p++;
        } else {
            return false;
        }
    }
    return hasfirst;
}

}  // namespace

void yywindow_init() {
    windowon = false;
    const char16_t* t = get_setting(u"YY_WINDOW", 23);
    if (!t || !*t) return;
    int n = 0;
    while (t[n]) n++;
    if (n >= 97) return;
    int32_t first = 0, second = 0;
    bool hassecond;
    bool ok = parse(t, &first, &second, &hassecond);
    if (ok && !hassecond) second = first + 99;
    if (ok && hassecond) {
        int32_t f = absyear(first), l = absyear(second);
        ok = l < f || l - f < 100;
    }
    if (!ok) {
        statusprintf("Invalid YY_WINDOW entry");
        return;
    }
    firstyear = first;
    lastyear = second;
    windowon = true;
}

int32_t yyexpand(int32_t yy) {
    if (!windowon) return 2000 + yy <= yymax ? 2000 + yy : 1900 + yy;
    int32_t f = absyear(firstyear), l = absyear(lastyear);
    if (l < f) return 0;
    int32_t fc = f / 100 * 100, lc = l / 100 * 100;
    int32_t fy = f - fc, ly = l - lc;
    if (fc == lc) return yy < fy || yy > ly ? 0 : fc + yy;
    if (yy >= fy) return fc + yy;
    if (yy <= ly) return lc + yy;
    return 0;
}
