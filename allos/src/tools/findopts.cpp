// The search dialogs' histories and option rules.
#include "tools/findopts.h"

#include <cstdlib>
#include <cstring>

#include "editor/edcodes.h"
#include "editor/jwm.h"
#include "editor/jwmsearch.h"
#include "tools/findobj.h"

FindHistory findhistory, replacehistory;

void mru_insert(MruEntry* list, int count, MruEntry fresh, int (*compare)(const char16_t*, const char16_t*)) {
    if (count <= 0) {
        std::free(fresh.text);
        return;
    }
    int at = count - 1;
    bool same = false;
    for (int i = 0; i < count && !same; i++)
        if (list[i].text && compare(list[i].text, fresh.text) == 0) at = i, same = true;
    if (same) {
        // the kept text moves with the new datum
        std::free(fresh.text);
        fresh.text = list[at].text;
    } else {
        std::free(list[at].text);
    }
    for (int i = at; i > 0; i--) list[i] = list[i - 1];
    list[0] = fresh;
}

namespace {

int sametext(const char16_t* a, const char16_t* b) {
    for (; *a && *a == *b; a++, b++) {}
    return *a != *b;
}

}  // namespace

bool find_pushhistory(FindHistory* history, const char16_t* text, size_t n, int32_t options) {
    if (n == 0) return true;
    auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (!copy) return false;
    std::memcpy(copy, text, n * sizeof(char16_t));
    copy[n] = 0;
    mru_insert(history->entry, FIND_HISTORYMAX, MruEntry{copy, options}, sametext);
    return true;
}

int find_historycount(const FindHistory* history) {
    int n = 0;
    while (n < FIND_HISTORYMAX && history->entry[n].text) n++;
    return n;
}

void find_clearhistory(FindHistory* history) {
    for (MruEntry& e : history->entry) {
        std::free(e.text);
        e = MruEntry{};
    }
}

const FindOptionBox FIND_OPTIONBOXES[6] = {
    {FC_MATCHCASE, JSM_MATCHCASE}, {FC_WHOLEWORD, JSM_WHOLEWORD}, {FC_REGEX, JSM_REGEX},
    {FC_UP, JSM_UPWARDS},          {FC_SYMBOL, JSM_SYMBOL},       {FC_WRAP, JSM_WRAP},
};

int32_t find_optionbit(int control) {
    for (const FindOptionBox& b : FIND_OPTIONBOXES)
        if (b.control == control) return b.bit;
    return 0;
}

int32_t findreplace_statefor(int32_t kind, bool readonly, bool canundo, bool canredo) {
    constexpr int32_t FINDING = FRS_FINDNEXT | FRS_SEARCH | FRS_TEXT;
    constexpr int32_t REPLACING = FRS_TOREPLACE | FRS_REPLACE | FRS_REPLACEALL | FRS_REPLACETEXT;
    switch (kind) {
    case JK_SESSION: return FINDING | REPLACING;
    case JK_TRACER: return FINDING;
    case JK_EDITOR: {
        int32_t s = FINDING | FRS_UNDO | FRS_REDO | (readonly ? 0 : REPLACING);
        if (!canundo) s &= ~FRS_UNDO;
        if (!canredo) s &= ~FRS_REDO;
        return s;
    }
    default: return 0;
    }
}

const int FRC_ENABLED[11] = {4097, 4098, 4100, 4104, 4112, 4128, 4160, 4224, 4352, 174, 175};

bool findreplace_enables(int32_t state, int id) {
    // 174 and 175 follow the replacement and the search text, or 0x1000
    if (id == 175) return state & (FRS_TEXT | 0x1000);
    if (id == 174) return state & (FRS_REPLACETEXT | 0x1000);
    int b = id - 4096;
    return b > 0 && b <= 256 && (b & (b - 1)) == 0 && (state & b);
}

int32_t find_nextcommand(int32_t options, bool shift) {
    bool up = (options & JSM_UPWARDS) != 0;
    return up != shift ? CMD_PV : CMD_NX;
}

bool findreplace_moveoff(const FindRect& dialog, const FindRect& found, int32_t width, int32_t height, int32_t* x,
                         int32_t* y) {
    bool covers = dialog.left < found.right && found.left < dialog.right && dialog.top < found.bottom &&
                  found.top < dialog.bottom;
    if (!covers) return false;
    int32_t w = dialog.right - dialog.left, h = dialog.bottom - dialog.top;
    *x = dialog.left;
    *y = dialog.top;
    if (found.bottom + h <= height) *y = found.bottom;
    else if (found.top - h >= 0) *y = found.top - h;
    if (found.right + w <= width) *x = found.right;
    else if (found.left - w >= 0) *x = found.left - w;
    return *x != dialog.left || *y != dialog.top;
}

const int FO_FLAGBOXES[12] = {201, 202, 204, 208, 216, 232, 264, 328, 456, 712, 1224, 2248};

uint32_t findobj_flagbit(int control) {
    if (control == FC_WRAP) return 1u << 14;
    for (int k = 0; k < 12; k++)
        if (FO_FLAGBOXES[k] == control) return 1u << k;
    return 0;
}

int32_t findobj_options(uint32_t flags) {
    int32_t o = 0;
    if (!(flags & findobj_flagbit(FC_MATCHCASE))) o |= FOO_CASELESS;
    if (flags & findobj_flagbit(FC_REGEX)) o |= FOO_TEXTREGEX;
    if (flags & findobj_flagbit(FC_WHOLEWORD)) o |= FOO_WHOLEWORD;
    if (flags & findobj_flagbit(FC_SYMBOL)) o |= FOO_REFS;
    if (flags & findobj_flagbit(FO_SESSION)) o |= FOO_SESSION;
    return o;
}

int32_t findobj_classmask(uint32_t checked) {
    int32_t mask = 0;
    for (int box : FO_CLASSBOXES)
        if (checked & uint32_t(box)) mask |= box;
    if (mask & 512) mask |= 1 << 15;
    return mask;
}

int64_t findobj_sizebytes(const char16_t* text) {
    if (!*text) return 0;
    int64_t kb = 0;
    for (const char16_t* s = text; *s; s++) {
        if (*s < u'0' || *s > u'9') return -1;
        kb = kb * 10 + (*s - u'0');
        if (kb > (INT64_MAX >> 10)) return -1;
    }
    return kb << 10;
}

void findobj_monthsback(int* year, int* month, int* day, int months) {
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int m = (*year * 12 + (*month - 1)) - months;
    int y = m / 12, mm = m % 12 + 1;
    auto monthdays = [](int y, int mm) {
        bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return DAYS[mm - 1] + (mm == 2 && leap);
    };
    int d = *day;
    if (d > monthdays(y, mm)) {
        d -= monthdays(y, mm);
        if (++mm > 12) mm = 1, y++;
    }
    *year = y, *month = mm, *day = d;
}
