// Typed edit fields: the locale's settings, the parser, formatter and key
// check of each FieldType, validation and the checks of typed and pasted text.
#include "controls/fieldtype.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "controls/fieldobj.h"
#include "format/casemap.h"
#include "format/numrectext.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pocket.h"
#include "numeric/numscan.h"
#include "session/daynum.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "sysfns/yywindow.h"

namespace {

constexpr int32_t BUFCAP = 1024;

LocaleSettings loc;
bool locread = false;

int32_t workdec = 15;      // working decimals
bool fixeddec = false;     // show exactly workdec decimals

char16_t numbuf[BUFCAP], textbuf[BUFCAP], workbuf[BUFCAP];

// Blank, "\", "/", "-", ":", ",", the date's or the time's separator, "."; the
// free slot is 0 until a routine puts its separator there.
char16_t sepset[9] = {u' ', u'\\', u'/', u'-', u':', u',', 0, u'.', 0};

void copyname(char16_t* to, int32_t cap, const char16_t* from) {
    int32_t i = 0;
    for (; from[i] && i < cap - 1; i++) to[i] = from[i];
    to[i] = 0;
}

int32_t wlen(const char16_t* s) {
    int32_t n = 0;
    while (s[n]) n++;
    return n;
}

char16_t up(char16_t c) {
    uint32_t u = caseupper(c);
    return u < 0x10000 ? char16_t(u) : c;
}

bool isdigit16(char16_t c) { return c >= u'0' && c <= u'9'; }

void usesep(char16_t sep) { sepset[6] = sep; }

bool issep(char16_t c) {
    if (!c) return false;
    for (int i = 0; i < 8; i++)
        if (sepset[i] == c) return true;
    return false;
}

bool issign(char16_t c) { return c == u'+' || c == u'-' || c == loc.negsign; }

// The digits of t[0..n) as a number, or -1 when it holds anything else or is
// too long to matter.
int64_t digitsvalue(const char16_t* t, int32_t n) {
    if (n <= 0 || n > 9) return -1;
    int64_t v = 0;
    for (int32_t i = 0; i < n; i++) {
        if (!isdigit16(t[i])) return -1;
        v = v * 10 + (t[i] - u'0');
    }
    return v;
}

// 1 when the upper-cased t[0..n) begins the upper-cased name.
bool namestart(const char16_t* t, int32_t n, const char16_t* name) {
    for (int32_t i = 0; i < n; i++)
        if (!name[i] || up(t[i]) != up(name[i])) return false;
    return true;
}

// The month (1-12) whose abbreviated, then full, name t[0..n) begins; 0 for none.
int32_t monthfromname(const char16_t* t, int32_t n) {
    if (n <= 0) return 0;
    for (int32_t m = 0; m < 12; m++)
        if (loc.monabbr[m][0] && namestart(t, n, loc.monabbr[m])) return m + 1;
    for (int32_t m = 0; m < 12; m++)
        if (loc.monname[m][0] && namestart(t, n, loc.monname[m])) return m + 1;
    return 0;
}

// The kind letter ('d', 'M', 'y', or another letter) of field n (0-2) of the
// short date format: its runs of one letter outside quoted text.
char16_t datefieldkind(int32_t n) {
    const char16_t* f = loc.shortdate;
    int32_t k = 0;
    for (int32_t i = 0; f[i];) {
        if (f[i] == u'\'') {
            for (i++; f[i] && f[i] != u'\''; i++) {}
            if (f[i]) i++;
            continue;
        }
        char16_t c = f[i];
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            while (f[i] == c) i++;
            if (k++ == n) return c == u'D' ? u'd' : c == u'm' ? u'M' : c == u'Y' ? u'y' : c;
            continue;
        }
        i++;
    }
    return 0;
}

// The number of separator groups of t: a run of blanks with the character
// after it counts once; blanks after the last other character count not.
int32_t sepgroups(const char16_t* t) {
    int32_t n = 0, last = -1;
    for (int32_t i = 0; t[i];) {
        if (!issep(t[i])) {
            last = i++;
            continue;
        }
        if (t[i] == u' ') {
            while (t[i] == u' ') i++;
            if (t[i] && issep(t[i])) i++;
        } else {
            i++;
        }
        n++;
    }
    if (last >= 0 && t[last + 1] == u' ' && n > 0) n--;
    return n;
}

// The runs of separator characters before pos: the index of the field there.
int32_t fieldindex(const char16_t* t, int32_t pos) {
    int32_t n = 0;
    for (int32_t i = 0; i < pos; i++)
        if (issep(t[i]) && (i == 0 || !issep(t[i - 1]))) n++;
    return n;
}

// The field around pos, between the nearest separators: [*from, *to).
void fieldaround(const char16_t* t, int32_t pos, int32_t* from, int32_t* to) {
    int32_t a = pos, b = pos;
    while (a > 0 && !issep(t[a - 1])) a--;
    while (t[b] && !issep(t[b])) b++;
    *from = a;
    *to = b;
}

// That field with ch put at pos, into w (capacity BUFCAP); its length.
int32_t fieldwith(const char16_t* t, int32_t pos, char16_t ch, char16_t* w) {
    int32_t a, b;
    fieldaround(t, pos, &a, &b);
    int32_t n = 0;
    for (int32_t i = a; i < b && n < BUFCAP - 2; i++) {
        if (i == pos) w[n++] = ch;
        w[n++] = t[i];
    }
    if (pos == b) w[n++] = ch;
    w[n] = 0;
    return n;
}

bool iscurrencychar(char16_t c) {
    for (const char16_t* s = loc.currency; *s; s++)
        if (up(*s) == up(c)) return true;
    return false;
}

// The length of the currency symbol at the start of t (blanks before it
// counted), also when t ends inside it; 0 when t or the symbol is empty or
// begins with no symbol character; -1 when the match fails.
int32_t currencymatch(const char16_t* t) {
    int32_t b = 0;
    while (t[b] == u' ') b++;
    if (!t[b] || !loc.currency[0] || !iscurrencychar(t[b])) return 0;
    int32_t j = 0;
    for (; loc.currency[j]; j++) {
        if (!t[b + j]) return b + j;
        if (up(t[b + j]) != up(loc.currency[j])) return -1;
    }
    return b + j;
}

void negate(FieldValue* v) {
    if (v->type == ET_DECF_BID) {
        v->value[15] ^= 0x80;   // the sign bit of the decimal's high word
    } else {
        double f;
        std::memcpy(&f, v->value, 8);
        f = -f;
        std::memcpy(v->value, &f, 8);
    }
}

void setfloat(FieldValue* v, double f) {
    std::memset(v, 0, sizeof *v);
    v->type = ET_FLOAT;
    std::memcpy(v->value, &f, 8);
}

double recfloat(const FieldValue* v, int32_t at) {
    double f;
    std::memcpy(&f, v->value + at, 8);
    return f;
}

// The value (a complex one's real part) as a float64; NaN for other types.
double recreal(const FieldValue* v) {
    if (v->type == ET_DECF_BID) {
        Decimal128 d;
        std::memcpy(&d, v->value, sizeof d);
        _IDEC_flags fl = 0;
        return bid128_to_binary64(d, BID_ROUNDING_TO_NEAREST, &fl);
    }
    return v->type == ET_FLOAT || v->type == ET_CMPX ? recfloat(v, 0) : NAN;
}

// The value as an integer: float64 and complex truncated, decimal converted.
int64_t recint(const FieldValue* v, int64_t other) {
    double f = recreal(v);
    if (!(std::fabs(f) < 9e15)) return other;
    return int64_t(std::trunc(f));
}

// ---- parsers -------------------------------------------------------------------------------------

int parse_accept(const char16_t*, FieldValue*) { return 1; }

// t[0..n) read as one number under ⎕FR: true with it in *v when all of t is a
// float64 or a decimal; *v is left as it was otherwise.
bool scanvalue(const char32_t* t, int64_t n, const NumScanOptions* o, FieldValue* v) {
    ScannedNumber r{};
    int64_t used = 0;
    numscan(&r, o, t, n, &used, curfr() == FR_DECIMAL ? FR_DECIMAL : FR_BINARY);
    if (used != n || (r.type != ET_FLOAT && r.type != ET_DECF_BID)) return false;
    std::memset(v, 0, sizeof *v);
    v->type = r.type;
    if (r.type == ET_FLOAT) std::memcpy(v->value, &r.f, 8);
    else std::memcpy(v->value, &r.dec, 16);
    return true;
}

// One run of digits and separators converted under ⎕FR; 1 when all of it is a number.
int numrunconvert(const char16_t* t, int32_t n, FieldValue* v) {
    char32_t run[BUFCAP];
    if (n >= BUFCAP) return 0;
    for (int32_t i = 0; i < n; i++) run[i] = t[i];
    char32_t th = loc.thousands, pt = loc.decimal;
    CharList thl{1, &th}, ptl{1, &pt};
    NumScanOptions o{nullptr, &ptl, nullptr, &thl, nullptr};
    return scanvalue(run, n, &o, v);
}

int parse_num(const char16_t* t, FieldValue* v, bool formatted) {
    setfloat(v, 0);
    bool digits = false, done = false, point = false, neg = false;
    for (int32_t i = 0; t[i];) {
        char16_t c = t[i];
        if (isdigit16(c) || c == loc.decimal || c == loc.thousands) {
            if (done) return 0;
            int32_t k = i;
            for (; isdigit16(t[k]) || t[k] == loc.decimal || t[k] == loc.thousands; k++) {
                if (t[k] == loc.thousands && point) return 0;
                if (t[k] == loc.decimal) {
                    if (point || workdec == 0) return 0;
                    point = true;
                }
            }
            if (!numrunconvert(t + i, k - i, v)) return 0;
            done = digits = true;
            i = k;
            continue;
        }
        if (c == u'(') {
            if (!formatted || digits || point) return 0;
            neg = true;
        } else if (c == u')') {
            if (!formatted || !digits) return 0;
            done = true;
        } else if (issign(c)) {
            if (!formatted && i != 0) return 0;
            neg = c != u'+';
            if (formatted && digits) done = true;
        } else {
            int32_t m = formatted ? currencymatch(t + i) : 0;
            if (m <= 0) return 0;
            if (digits) done = true;
            i += m;
            continue;
        }
        i++;
    }
    if (neg) negate(v);
    return 1;
}

int parse_plainnum(const char16_t* t, FieldValue* v) { return parse_num(t, v, false); }
int parse_fmtnum(const char16_t* t, FieldValue* v) { return parse_num(t, v, true); }

// The tokens of t between separator characters: start and length of each.
int32_t tokens(const char16_t* t, int32_t* at, int32_t* len, int32_t most) {
    int32_t n = 0;
    for (int32_t i = 0; t[i] && n < most;) {
        if (issep(t[i])) {
            i++;
            continue;
        }
        at[n] = i;
        while (t[i] && !issep(t[i])) i++;
        len[n] = i - at[n];
        n++;
    }
    return n;
}

int parse_date(const char16_t* t, FieldValue* v) {
    usesep(loc.datesep);
    int32_t at[3], len[3];
    int32_t nt = tokens(t, at, len, 3);
    int32_t year = -1, month = -1, day = -1, used = 0;
    for (int32_t f = 0; f < 3; f++) {
        char16_t kind = datefieldkind(f);
        if (kind != u'd' && kind != u'M' && kind != u'y') continue;
        if (used >= nt) return 0;
        const char16_t* s = t + at[used];
        int32_t n = len[used++];
        if (kind == u'M' && !isdigit16(s[0])) {
            month = monthfromname(s, n);
            if (!month) return 0;
            continue;
        }
        int64_t x = digitsvalue(s, n);
        if (x < 0) return 0;
        if (kind == u'd') day = int32_t(x);
        else if (kind == u'M') month = int32_t(x);
        else {
            if (x > 9999) return 0;
            year = int32_t(x);
            if (year < 100 && !(s[0] == u'0' && n > 2)) {
                year = yyexpand(year);
                if (!year) return 0;
            }
        }
    }
    // a short date format without a day, month or year takes the first one
    if (day < 0) day = 1;
    if (month < 0) month = 1;
    if (year < 0) year = 1900;
    if (month < 1 || month > 12 || !datevalid(year, month, day)) return 0;
    int32_t n = 0;
    if (!datetoday(&n, year, month, day)) return 0;
    setfloat(v, n);
    return 1;
}

bool designator(const char16_t* t, const char16_t* d) {
    int32_t n = wlen(t);
    return d[0] && n == wlen(d) && namestart(t, n, d);
}

int parse_time(const char16_t* t, FieldValue* v) {
    usesep(loc.timesep);
    int32_t i = 0;
    while (t[i] && (isdigit16(t[i]) || issep(t[i]))) i++;
    if (t[i] && !designator(t + i, loc.am) && !designator(t + i, loc.pm)) return 0;
    int32_t at[5], len[5];
    int32_t nt = tokens(t, at, len, 5);
    if (nt < 3 || nt > 4) return 0;
    int64_t h = digitsvalue(t + at[0], len[0]), m = digitsvalue(t + at[1], len[1]),
            s = digitsvalue(t + at[2], len[2]);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return 0;
    if (nt == 4) {
        // the designator is the rest of the text, checked above
        if (designator(t + at[3], loc.pm)) {
            if (h < 12) h += 12;
        } else if (!designator(t + at[3], loc.am)) {
            return 0;
        }
    }
    setfloat(v, double(h * 3600 + m * 60 + s));
    return 1;
}

// ---- formatters ----------------------------------------------------------------------------------

const char16_t* fmt_none(const FieldValue*, int32_t) { return fieldnotext; }

// The number as ⍕ with the working decimals writes it, the locale's decimal
// separator for ".", cut at it when no decimals are wanted.
int32_t numtext(const FieldValue* v, char16_t* out) {
    int32_t n = numrec_totext(v, out, BUFCAP, 34, workdec, !fixeddec);
    for (int32_t i = 0; i < n; i++)
        if (out[i] == u'.') {
            out[i] = loc.decimal;
            if (workdec == 0) out[n = i] = 0;
            break;
        }
    return n;
}

const char16_t* fmt_num(const FieldValue* v, int32_t) {
    numtext(v, numbuf);
    return numbuf;
}

const char16_t* fmt_longnum(const FieldValue* v, int32_t) {
    int32_t n = numtext(v, numbuf);
    if (!loc.thousands || v->type == ET_CMPX) return numbuf;
    int32_t sign = numbuf[0] == u'-' ? 1 : 0, m = 0;
    while (m < n && numbuf[m] != loc.decimal) m++;
    int32_t digits = m - sign;
    if (digits < 4 || n + (digits - 1) / 3 >= BUFCAP) return numbuf;
    int32_t first = digits % 3 ? digits % 3 : 3, k = 0;
    for (int32_t i = 0; i < n; i++) {
        int32_t d = i - sign;   // digits before this character
        if (d > 0 && i < m && d >= first && (d - first) % 3 == 0) textbuf[k++] = loc.thousands;
        textbuf[k++] = numbuf[i];
    }
    textbuf[k] = 0;
    return textbuf;
}

const char16_t* const POSCURR[4] = {u"$#", u"#$", u"$ #", u"# $"};
const char16_t* const NEGCURR[16] = {u"($#)", u"-$#",  u"$-#",  u"$#-",  u"(#$)",  u"-#$",  u"#-$",   u"#$-",
                                     u"-# $", u"-$ #", u"# $-", u"$ #-", u"$ -#", u"#- $", u"($ #)", u"(# $)"};

void append(char16_t* out, int32_t* k, const char16_t* s) {
    for (; *s && *k < BUFCAP - 1; s++) out[(*k)++] = *s;
    out[*k] = 0;
}

const char16_t* fmt_currency(const FieldValue* v, int32_t) {
    setfielddecimals(loc.currdigits);
    // the amount without its sign in the pattern of its sign (a negative zero is zero)
    FieldValue a = *v;
    bool neg = v->type != ET_CMPX && recreal(v) < 0;
    if (v->type != ET_CMPX && std::signbit(recreal(v))) negate(&a);
    const char16_t* p = neg ? NEGCURR[loc.negcurr & 15] : POSCURR[loc.poscurr & 3];
    int32_t k = 0;
    textbuf[0] = 0;
    for (; *p; p++) {
        char16_t one[2] = {*p, 0};
        if (*p == u'$') append(textbuf, &k, loc.currency);
        else if (*p == u'#') {
            numtext(&a, numbuf);
            append(textbuf, &k, numbuf);
        } else append(textbuf, &k, one);
    }
    return textbuf;
}

void appendint(char16_t* out, int32_t* k, int64_t x, int32_t width) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", int(width & 7), static_cast<long long>(x));
    for (char* c = b; *c && *k < BUFCAP - 1; c++) out[(*k)++] = char16_t(*c);
    out[*k] = 0;
}

const char16_t* fmt_date(const FieldValue* v, int32_t shortform, bool longform) {
    int64_t n = recint(v, INT64_MIN);
    if (n < -DAYBASE || n > 100000000) return nullptr;
    int32_t year, month, day;
    daytodate(n + DAYBASE, &year, &month, &day);
    int32_t wd = int32_t(((n % 7) + 7) % 7);   // 1 Monday ... 0 Sunday
    int32_t wi = (wd + 6) % 7;
    usesep(loc.datesep);
    const char16_t* f = longform && !shortform ? loc.longdate : loc.shortdate;
    int32_t k = 0;
    textbuf[0] = 0;
    for (int32_t i = 0; f[i];) {
        char16_t c = f[i];
        if (c == u'\'') {
            for (i++; f[i] && f[i] != u'\''; i++) {
                char16_t one[2] = {f[i], 0};
                append(textbuf, &k, one);
            }
            if (f[i]) i++;
            continue;
        }
        int32_t r = 0;
        while (f[i + r] == c) r++;
        if (c == u'd' || c == u'D') {
            if (r > 4) return nullptr;
            if (r <= 2) appendint(textbuf, &k, day, r);
            else append(textbuf, &k, r == 3 ? loc.dayabbr[wi] : loc.dayname[wi]);
        } else if (c == u'M' || c == u'm') {
            if (r <= 2) appendint(textbuf, &k, month + 1, r);
            else append(textbuf, &k, r == 3 ? loc.monabbr[month] : loc.monname[month]);
        } else if (c == u'y' || c == u'Y') {
            if (r == 3 || r > 4) return nullptr;
            appendint(textbuf, &k, year > 100 && r != 4 ? year % 100 : year, r == 4 ? 1 : r);
        } else if (issep(c)) {
            for (int32_t j = 0; j < r; j++) {
                char16_t one[2] = {c, 0};
                append(textbuf, &k, one);
            }
        }
        i += r;
    }
    return textbuf;
}

const char16_t* fmt_shortdate(const FieldValue* v, int32_t s) { return fmt_date(v, s, false); }
const char16_t* fmt_longdate(const FieldValue* v, int32_t s) { return fmt_date(v, s, true); }

const char16_t* fmt_time(const FieldValue* v, int32_t) {
    int64_t s = v->type == ET_FLOAT || v->type == ET_DECF_BID ? recint(v, -1) : -1;
    int64_t h = s / 3600, m = (s % 3600) / 60, sec = s % 60;
    const char16_t* d = h >= 12 ? loc.pm : loc.am;
    if (!loc.clock24 && h > 12) h -= 12;
    int32_t k = 0;
    char16_t sep[2] = {loc.timesep, 0};
    appendint(textbuf, &k, h, loc.hourzero + 1);
    append(textbuf, &k, sep);
    appendint(textbuf, &k, m, 2);
    append(textbuf, &k, sep);
    appendint(textbuf, &k, sec, 2);
    append(textbuf, &k, u" ");
    append(textbuf, &k, d);
    return textbuf;
}

// ---- key checks ----------------------------------------------------------------------------------

int key_accept(const char16_t*, int32_t, char16_t) { return 1; }

int32_t find(const char16_t* t, char16_t c) {
    for (int32_t i = 0; t[i]; i++)
        if (t[i] == c) return i;
    return -1;
}

// Digits after the decimal separator at p.
int32_t fraction(const char16_t* t, int32_t p) {
    int32_t n = 0;
    for (int32_t i = p + 1; t[i]; i++) n += isdigit16(t[i]);
    return n;
}

int key_num(const char16_t* t, int32_t pos, char16_t ch, bool grouping) {
    if (ch == 8) return 1;
    int32_t len = wlen(t), dp = find(t, loc.decimal);
    if (ch == loc.thousands) return grouping;
    if (ch == loc.decimal) return workdec != 0 && dp < 0 && len - pos <= workdec;
    if (issign(ch)) return pos == 0 && !issign(t[0]);
    if (!isdigit16(ch)) return 0;
    if (dp >= 0 && dp < pos && fraction(t, dp) >= workdec) return 0;
    return !(pos == 0 && issign(t[0]));
}

int key_plainnum(const char16_t* t, int32_t pos, char16_t ch) { return key_num(t, pos, ch, false); }
int key_groupnum(const char16_t* t, int32_t pos, char16_t ch) { return key_num(t, pos, ch, true); }

// A blank at either end of the text or next to a separator, and a separator
// while the text has fewer than two groups; -1 for any other character.
int key_separator(const char16_t* t, int32_t pos, char16_t ch) {
    if (ch == u' ') return pos == 0 || !t[pos] || issep(t[pos - 1]) || issep(t[pos]);
    if (issep(ch)) return sepgroups(t) < 2;
    return -1;
}

// The caret between two separators while the text has more than two groups.
bool betweenseps(const char16_t* t, int32_t pos) {
    return pos > 0 && issep(t[pos - 1]) && issep(t[pos]) && sepgroups(t) > 2;
}

int key_date(const char16_t* t, int32_t pos, char16_t ch) {
    if (ch == 8) return 1;
    usesep(loc.datesep);
    int r = key_separator(t, pos, ch);
    if (r >= 0) return r;
    char16_t kind = datefieldkind(fieldindex(t, pos));
    if (isdigit16(ch)) {
        if (betweenseps(t, pos)) return 0;
        int32_t a, b;
        fieldaround(t, pos, &a, &b);
        if (b - a >= loc.yeardigits) return 0;
        int32_t n = fieldwith(t, pos, ch, workbuf);
        int64_t x = digitsvalue(workbuf, n);
        if (x < 0) return 0;
        // a lone 0 begins a day or month written with two digits
        int64_t least = n < 2 ? 0 : 1;
        if (kind == u'd') return x >= least && x <= 31;
        if (kind == u'M') return x >= least && x <= 12;
        if (kind == u'y') return x <= (loc.yeardigits == 2 ? 99 : 9999);
        return 1;
    }
    if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z')) {
        if (kind == u'M') return monthfromname(workbuf, fieldwith(t, pos, ch, workbuf)) != 0;
        return kind != u'd' && kind != u'y';
    }
    return 0;
}

int key_time(const char16_t* t, int32_t pos, char16_t ch) {
    if (ch == 8) return 1;
    usesep(loc.timesep);
    int r = key_separator(t, pos, ch);
    if (r >= 0) return r;
    if (isdigit16(ch)) {
        static const int64_t limit[3] = {23, 59, 59};
        int32_t f = fieldindex(t, pos);
        if (f > 2) return 0;
        int64_t x = digitsvalue(workbuf, fieldwith(t, pos, ch, workbuf));
        return x >= 0 && x <= limit[f];
    }
    int32_t a = pos;
    while (a > 0 && !issep(t[a - 1]) && !isdigit16(t[a - 1])) a--;
    while (t[a] == u' ' && a < pos) a++;
    int32_t n = 0;
    for (int32_t i = a; n < BUFCAP - 2; i++) {
        if (i == pos) workbuf[n++] = ch;
        if (!t[i]) break;
        workbuf[n++] = t[i];
    }
    return (loc.am[0] && namestart(workbuf, n, loc.am)) || (loc.pm[0] && namestart(workbuf, n, loc.pm));
}

int key_currency(const char16_t* t, int32_t pos, char16_t ch) {
    if (ch == 8) return 1;
    int32_t len = wlen(t);
    int32_t first = -1, last = -1, sign = -1, sym = -1;
    for (int32_t i = 0; i < len; i++) {
        if (isdigit16(t[i])) {
            if (first < 0) first = i;
            last = i;
        }
        if (issign(t[i]) && sign < 0) sign = i;
        if (sym < 0 && iscurrencychar(t[i])) sym = i;
    }
    if (ch == u' ') return pos == 0 || pos == len;
    if (issign(ch)) {
        if (pos > 0 && pos < len && isdigit16(t[pos - 1]) && isdigit16(t[pos])) return 0;
        if (pos > 0 && t[pos - 1] == loc.decimal) return 0;
        return sign < 0;
    }
    if (ch == u'(') return pos == 0 && find(t, u'(') < 0;
    if (ch == u')') return pos == len && find(t, u')') < 0;
    int32_t dp = find(t, loc.decimal);
    if (ch == loc.decimal)
        return loc.currdigits != 0 && dp < 0 && first >= 0 && pos >= first && last + 1 - pos <= loc.currdigits;
    if (isdigit16(ch)) {
        usesep(loc.datesep);
        if ((first < 0 || pos <= first) && pos < len && iscurrencychar(t[pos])) return 0;
        if (first >= 0 && sign > first) return 0;
        if (betweenseps(t, pos)) return 0;
        int32_t open = find(t, u'('), close = find(t, u')');
        if (open >= pos || (close >= 0 && close < pos)) return 0;
        if (dp >= 0 && dp < pos && fraction(t, dp) >= loc.currdigits) return 0;
        return t[pos] != u')';
    }
    if (iscurrencychar(ch)) {
        if (sym >= 0) {
            if (pos <= sym) return 0;
            int32_t end = sym;
            while (end < len && iscurrencychar(t[end])) end++;
            if (pos > end) return 0;
            int32_t n = 0;
            for (int32_t i = sym; i <= end && n < BUFCAP - 2; i++) {
                if (i == pos) workbuf[n++] = ch;
                if (i < end) workbuf[n++] = t[i];
            }
            workbuf[n] = 0;
            return currencymatch(workbuf) > 0;
        }
        if (up(ch) != up(loc.currency[0])) return 0;
        return pos == 0 || (pos == 1 && t[0] == u'(') || pos == len || (pos == len - 1 && t[len - 1] == u')');
    }
    return 0;
}

using Parser = int (*)(const char16_t*, FieldValue*);
using Formatter = const char16_t* (*)(const FieldValue*, int32_t);
using KeyCheck = int (*)(const char16_t*, int32_t, char16_t);

const Parser parsers[FT_COUNT] = {parse_accept, parse_plainnum, parse_fmtnum, parse_date, parse_date,
                                  parse_fmtnum, parse_accept,   parse_time,   parse_accept, parse_accept};
const Formatter formatters[FT_COUNT] = {fmt_none,     fmt_num,  fmt_longnum, fmt_shortdate, fmt_longdate,
                                        fmt_currency, fmt_none, fmt_time,    fmt_none,      fmt_none};
const KeyCheck keychecks[FT_COUNT] = {key_accept,   key_plainnum, key_groupnum, key_date, key_date,
                                      key_currency, key_accept,   key_time,     key_accept, key_accept};

int32_t typerow(int32_t type) { return type >= 0 && type < FT_COUNT ? type : 0; }

const char16_t* const DAYS[7] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday",
                                 u"Friday", u"Saturday", u"Sunday"};
const char16_t* const MONTHS[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                    u"July",    u"August",   u"September", u"October", u"November", u"December"};

}  // namespace

const char16_t fieldnotext[] = u"";
int (*fieldlocale_reader)(LocaleSettings* s) = nullptr;

void fieldlocale_nolocale(LocaleSettings* s) {
    std::memset(s, 0, sizeof *s);
    s->thousands = u',';
    s->decimal = u'.';
    s->datesep = u':';
    s->timesep = u':';
    copyname(s->currency, 16, u"$");
    copyname(s->shortdate, 32, u"dd/mm/yy");
    copyname(s->longdate, 32, u"dddd' 'dd' 'mmm' 'yyyy");
    s->poscurr = 0;
    s->currdigits = 2;
    s->negcurr = 1;
    s->hourzero = 1;
    s->clock24 = 0;
}

void fieldlocale_engb(LocaleSettings* s) {
    fieldlocale_nolocale(s);
    s->datesep = u'/';
    copyname(s->currency, 16, u"\u00A3");
    copyname(s->am, 16, u"AM");
    copyname(s->pm, 16, u"PM");
    copyname(s->shortdate, 32, u"dd/MM/yyyy");
    copyname(s->longdate, 32, u"dd MMMM yyyy");
    s->clock24 = 1;
    for (int32_t i = 0; i < 7; i++) {
        copyname(s->dayname[i], FIELD_NAMECAP, DAYS[i]);
        copyname(s->dayabbr[i], 4, DAYS[i]);
    }
    for (int32_t i = 0; i < 12; i++) {
        copyname(s->monname[i], FIELD_NAMECAP, MONTHS[i]);
        copyname(s->monabbr[i], 4, MONTHS[i]);
    }
}

void fieldlocale_install(const LocaleSettings* s) {
    loc = *s;
    loc.negsign = u'\u00AF';
    if (loc.negcurr < 0 || loc.negcurr > 15) loc.negcurr = 0;
    if (loc.poscurr < 0 || loc.poscurr > 3) loc.poscurr = 0;
    for (char16_t* d : {loc.am, loc.pm}) {
        int32_t b = 0;
        while (d[b] == u' ') b++;
        std::memmove(d, d + b, (16 - b) * sizeof *d);
    }
    // the first run of y outside quoted text decides the year's digits
    loc.yeardigits = 4;
    for (int32_t i = 0; loc.shortdate[i]; i++) {
        if (loc.shortdate[i] == u'\'') {
            for (i++; loc.shortdate[i] && loc.shortdate[i] != u'\''; i++) {}
            if (!loc.shortdate[i]) break;
            continue;
        }
        if (loc.shortdate[i] == u'y' || loc.shortdate[i] == u'Y') {
            int32_t r = 0;
            while (loc.shortdate[i + r] == loc.shortdate[i]) r++;
            loc.yeardigits = r < 3 ? 2 : 4;
            break;
        }
    }
    locread = true;
}

void fieldlocale_load() {
    LocaleSettings s;
    if (!fieldlocale_reader || !fieldlocale_reader(&s)) fieldlocale_engb(&s);
    fieldlocale_install(&s);
}

const LocaleSettings* fieldlocale() {
    if (!locread) fieldlocale_load();
    return &loc;
}

void setfielddecimals(int32_t d) {
    fieldlocale();
    workdec = d >= 0 ? d : curfr() == FR_DECIMAL ? 34 : 15;
    fixeddec = d > 0;
}

int fieldparse(int32_t type, const char16_t* text, FieldValue* v) {
    fieldlocale();
    return parsers[typerow(type)](text, v);
}

const char16_t* fieldformat_value(int32_t type, const FieldValue* v, int32_t shortform) {
    fieldlocale();
    return formatters[typerow(type)](v, shortform);
}

const char16_t* fieldformat(const FieldSpec* s) {
    setfielddecimals(s->decimals);
    return fieldformat_value(s->fieldtype, &s->value, s->shortform);
}

int fieldvalidate(const char16_t* text, int32_t complexshown, FieldSpec* s) {
    if (complexshown) return 3;
    if (!text[0]) {
        if (!s->validifempty) return 0;
        setfloat(&s->value, 0);
        return 2;
    }
    setfielddecimals(s->decimals);
    return fieldparse(s->fieldtype, text, &s->value);
}

int fieldtexttype(int32_t type) { return type == FT_NONE || type == FT_PASSWORD || type == FT_CHAR || type > 8; }

int fieldkey(int32_t type, const char16_t* text, int32_t pos, char16_t ch) {
    fieldlocale();
    int32_t n = wlen(text);
    if (pos < 0 || pos > n) return 0;
    return keychecks[typerow(type)](text, pos, ch);
}

int fieldcheckkey(int32_t complexshown, int32_t type, int32_t decimals, const char16_t* text, int32_t pos,
                  uint32_t vk, char16_t ch) {
    if (complexshown) return 0;
    if (fieldtexttype(type)) return 1;
    // the keypad's keys
    if (vk == 0x6B) ch = u'+';
    else if (vk == 0x6D) ch = u'-';
    else if (vk == 0x6F) ch = u'/';
    setfielddecimals(decimals);
    return fieldkey(type, text, pos, ch);
}

int fieldcheckinsert(int32_t complexshown, int32_t type, int32_t decimals, const char16_t* text, int32_t pos,
                     const char16_t* ins, int64_t n) {
    if (fieldtexttype(type) && !complexshown) return 1;
    int32_t len = wlen(text);
    if (n < 0 || len + n >= BUFCAP + 1 || pos < 0 || pos > len) return 0;
    char16_t t[BUFCAP + 1];
    std::memcpy(t, text, (len + 1) * sizeof *t);
    for (int64_t i = 0; i < n; i++, pos++) {
        if (!fieldcheckkey(complexshown, type, decimals, t, pos, 0, ins[i])) return 0;
        std::memmove(t + pos + 1, t + pos, (len - pos + 1) * sizeof *t);
        t[pos] = ins[i];
        len++;
    }
    return 1;
}

int fieldcheckpastetext(int32_t complexshown, int32_t type, int32_t decimals, const char16_t* text, int32_t pos,
                        const char16_t* ins, int64_t n) {
    for (int64_t i = 0; i < n; i++)
        if (ins[i] == u'\r') return 0;
    return fieldcheckinsert(complexshown, type, decimals, text, pos, ins, n);
}

int64_t fieldcliplength(const char16_t* data, uint64_t size) {
    uint64_t most = size / sizeof(char16_t);
    uint64_t n = 0;
    while (n < most && data[n]) n++;
    return int64_t(n);
}

void fieldvalue_spec(W* v, FieldValue* out) {
    uint32_t t = ptype(v);
    if (pkind(v) != PK_SIMPLE || (!(t >= ET_BOOL && t <= ET_FLOAT) && t != ET_CMPX && t != ET_DECF_BID))
        APLERR(ERR_DOMAIN);
    if (pocketcount(v) != 1) APLERR(ERR_LENGTH);
    std::memset(out, 0, sizeof *out);
    if (t == ET_CMPX || t == ET_DECF_BID) {
        out->type = int32_t(t);
        std::memcpy(out->value, pdata(v), 16);
    } else {
        setfloat(out, pock_realat(v, 0, 0));
    }
}

namespace {
W* textref(W* text) {
    W s = A(text);
    return P(addref(&s));
}
}  // namespace

W* fieldtextvalue(W* text) {
    if (prank(text) > 1 || pkind(text) != PK_SIMPLE || !(typeinfo[ptype(text)].flags & TF_CHAR)) return textref(text);
    char32_t t[BUFCAP];
    UW n = arrtostr32(text, t, BUFCAP);
    UW a = 0, b = n;
    while (a < b && t[a] == U' ') a++;
    while (b > a && t[b - 1] == U' ') b--;
    if (a == b || n >= BUFCAP) return textref(text);
    for (UW i = a; i < b; i++)
        if (t[i] == U' ') return textref(text);
    NumRec rec;
    if (!scanvalue(t + a, int64_t(b - a), &numopts_real, &rec)) return textref(text);
    return mknumrec(&rec);
}

W fieldvalue_text(int32_t n) {
    if (!fieldobj_is(n)) return 0;
    int32_t type = recget<int32_t>(guirec(n), FR_FIELDTYPE);
    if (!fieldtexttype(type) || type > FT_CHAR) return 0;
    W text = GetSingleProp(n, GP_TEXT);
    if (type != FT_NONE) return text;
    // the text moves while the number is made
    ProtectedLocal held;
    protpush(&held, text);
    W v = A(fieldtextvalue(P(held.pocket)));
    protdrop(&held);
    return v;
}
