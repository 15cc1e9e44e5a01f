// The Language Bar's items, their key, their order and their layout.
#include "tools/langbar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "state/util.h"

using T16 = std::char_traits<char16_t>;

namespace {

constexpr size_t KEYCAP = 256;
constexpr uint32_t VALUEUNITS = LANGBAR_VALUEBYTES / 2;

// The number before the ":" of a numbered key name, or -1 for a plain one.
long keynumber(const char16_t* s) {
    const char16_t* colon = s;
    while (*colon && *colon != u':') colon++;
    if (!*colon) return -1;
    long v = 0;
    for (const char16_t* p = s; p < colon && *p >= u'0' && *p <= u'9'; p++) v = v * 10 + (*p - u'0');
    return v;
}

const char16_t* afterkey(const char16_t* s) {
    for (const char16_t* p = s; *p; p++)
        if (*p == u':') return p + 1;
    return s;
}

// A value read as text: a list of strings becomes its strings each followed
// by CR LF.  Null when missing; *bytes the size as stored.
char16_t* readtext(const LangBarStore* s, const char16_t* key, const char16_t* name, uint32_t* bytes) {
    char16_t buf[VALUEUNITS + 1];
    uint32_t type = 0, n = LANGBAR_VALUEBYTES;
    if (!s->get(s->data, key, name, &type, buf, &n)) return nullptr;
    if (n > LANGBAR_VALUEBYTES) n = LANGBAR_VALUEBYTES;
    const uint32_t units = n / 2;
    buf[units] = 0;
    if (type == LBV_BINARY) {
        type = langbar_binarytype(buf, n);
        s->set(s->data, key, name, type, buf, n);
    }
    *bytes = n;
    if (type != LBV_MULTISZ) return text16_dup(buf, text16_len(buf));
    // strings end at each 0 and the list at an empty one
    char16_t out[VALUEUNITS * 2 + 1];
    size_t o = 0;
    for (uint32_t i = 0; i < units && buf[i];) {
        const size_t len = text16_len(buf + i);
        T16::copy(out + o, buf + i, len);
        o += len;
        out[o++] = u'\r', out[o++] = u'\n';
        i += uint32_t(len) + 1;
    }
    return text16_dup(out, o);
}

LangBarItem* loaditem(const LangBarStore* s, const char16_t* key) {
    auto* it = static_cast<LangBarItem*>(std::calloc(1, sizeof(LangBarItem)));
    if (!it) return nullptr;
    it->keyname = text16_dup(key, text16_len(key));
    uint32_t bytes = 0;
    if (char16_t* sym = readtext(s, key, u"av char", &bytes)) {
        it->symbol[0] = sym[0];
        std::free(sym);
    }
    it->display = readtext(s, key, u"display", &bytes);
    if (it->display && bytes == 2) it->flags |= LBF_BLANK;
    if (!it->display) it->display = text16_dup(it->symbol, text16_len(it->symbol));
    it->description = readtext(s, key, u"description", &bytes);
    if (!it->description) {
        char16_t d[KEYCAP + 8];
        const char16_t* name = afterkey(key);
        const size_t n = text16_len(name);
        T16::copy(d, name, n);
        size_t k = n;
        d[k++] = u' ', d[k++] = u'(';
        if (it->symbol[0]) d[k++] = it->symbol[0];
        d[k++] = u')';
        it->description = text16_dup(d, k);
    }
    it->helptopic = readtext(s, key, u"help topic", &bytes);
    it->helptext = readtext(s, key, u"help text", &bytes);
    return it;
}

void setsz(const LangBarStore* s, const char16_t* key, const char16_t* name, const char16_t* text) {
    if (text) s->set(s->data, key, name, LBV_SZ, text, uint32_t((text16_len(text) + 1) * 2));
}

LangBarItem* mergelists(LangBarItem* a, LangBarItem* b) {
    LangBarItem head{};
    LangBarItem* tail = &head;
    while (a && b) {
        LangBarItem** from = langbar_keycmp(b->keyname, a->keyname) < 0 ? &b : &a;
        tail->next = *from;
        tail = *from;
        *from = (*from)->next;
    }
    tail->next = a ? a : b;
    return head.next;
}

}  // namespace

int langbar_keycmp(const char16_t* a, const char16_t* b) {
    const long na = keynumber(a), nb = keynumber(b);
    if (na >= 0 && nb >= 0) return na < nb ? -1 : na > nb;
    if (na >= 0) return -1;
    if (nb >= 0) return 1;
    for (; *a && *a == *b; a++, b++) {}
    return *a < *b ? -1 : *a > *b;
}

LangBarItem* langbar_sort(LangBarItem* list) {
    if (!list || !list->next) return list;
    // split at the middle: slow ends there when fast reaches the end
    LangBarItem* slow = list;
    for (LangBarItem* fast = list->next; fast && fast->next; fast = fast->next->next) slow = slow->next;
    LangBarItem* back = slow->next;
    slow->next = nullptr;
    return mergelists(langbar_sort(list), langbar_sort(back));
}

uint32_t langbar_binarytype(const char16_t* text, uint32_t bytes) {
    const uint32_t units = bytes / 2;
    uint32_t len = 0;
    while (len < units && text[len]) len++;
    return bytes == 2 * (len + 1) ? LBV_SZ : LBV_MULTISZ;
}

LangBarItem* langbar_load(const LangBarStore* s) {
    if (!s->open(s->data)) return nullptr;
    LangBarItem* list = nullptr;
    LangBarItem** tail = &list;   // in the key's order, so that equal names keep it
    char16_t key[KEYCAP];
    for (uint32_t i = 0; s->subkey(s->data, i, key, KEYCAP); i++) {
        LangBarItem* it = loaditem(s, key);
        if (!it) break;
        *tail = it;
        tail = &it->next;
    }
    return langbar_sort(list);
}

bool langbar_save(const LangBarStore* s, const LangBarItem* items) {
    if (!s->recreate(s->data)) return false;
    int number = 2;
    for (const LangBarItem* it = items; it; it = it->next, number += 2) {
        char16_t key[KEYCAP];
        char num[16];
        std::snprintf(num, sizeof num, "%03i:", number);
        size_t k = 0;
        for (const char* p = num; *p; p++) key[k++] = char16_t(*p);
        const char16_t* name = afterkey(it->keyname ? it->keyname : u"");
        for (; *name && k + 1 < KEYCAP; name++) key[k++] = *name;
        key[k] = 0;
        setsz(s, key, u"av char", it->symbol);
        setsz(s, key, u"description", it->description);
        setsz(s, key, u"display", it->display);
        setsz(s, key, u"help topic", it->helptopic);
        if (!it->helptext) continue;
        // each CR ends a string, each LF goes; two 0s end the list
        const size_t n = text16_len(it->helptext);
        auto* multi = static_cast<char16_t*>(std::malloc((n + 2) * sizeof(char16_t)));
        if (!multi) continue;
        size_t m = 0;
        for (size_t i = 0; i < n; i++) {
            const char16_t c = it->helptext[i];
            if (c == u'\n') continue;
            multi[m++] = c == u'\r' ? 0 : c;
        }
        if (m == 0 || multi[m - 1] != 0) multi[m++] = 0;
        multi[m++] = 0;
        s->set(s->data, key, u"help text", LBV_MULTISZ, multi, uint32_t(m * 2));
        std::free(multi);
    }
    return true;
}

void langbar_free(LangBarItem* list) {
    while (LangBarItem* it = list) {
        list = it->next;
        std::free(it->keyname);
        std::free(it->helptext);
        std::free(it->display);
        std::free(it->description);
        std::free(it->helptopic);
        std::free(it);
    }
}

namespace {
LangBarItem** linkto(LangBarItem** list, const LangBarItem* item) {
    LangBarItem** at = list;
    while (*at && *at != item) at = &(*at)->next;
    return at;
}
}  // namespace

bool langbar_move(LangBarItem** list, LangBarItem* source, LangBarItem* target) {
    if (!source || !target || target == source || source->next == target) return false;
    LangBarItem** from = linkto(list, source);
    LangBarItem** to = linkto(list, target);
    if (!*from || !*to) return false;
    *from = source->next;
    to = linkto(list, target);   // the link may have been source's own
    source->next = target;
    *to = source;
    return true;
}

LangBarItem* langbar_insertblank(LangBarItem** list, LangBarItem* before) {
    auto* it = static_cast<LangBarItem*>(std::calloc(1, sizeof(LangBarItem)));
    if (!it) return nullptr;
    it->flags = LBF_BLANK;
    it->display = text16_dup(u"", 0);
    it->keyname = text16_dup(u"<blank>", 7);
    LangBarItem** at = linkto(list, before);
    it->next = *at;
    *at = it;
    return it;
}

void langbar_delete(LangBarItem** list, LangBarItem* item) {
    LangBarItem** at = linkto(list, item);
    if (!*at) return;
    *at = item->next;
    item->next = nullptr;
    langbar_free(item);
}

LbRect langbar_buttonsize(const LangBarMetrics* m, const LangBarItem* item) {
    const size_t chars = (item->flags & LBF_BLANK) || !item->display ? 1 : text16_len(item->display);
    return {0, 0, int32_t(m->cellw * int32_t(chars) + 2 * m->margin), m->cellh + 2 * m->margin};
}

int langbar_foreach(const LangBarMetrics* m, const LangBarItem* items, const LangBarItem* keyboard,
                    LangBarVisit fn, void* data) {
    const bool v = m->vertical;
    // along: the direction a row runs in; across: the one rows follow in
    const int32_t reduced = v ? m->height - (m->pich + 2 * m->spacing) : m->width - (m->picw + 2 * m->spacing);
    const int32_t clientacross = v ? m->width : m->height;
    int32_t along = m->spacing, across = m->spacing, prevalong = 0, prevacross = 0;
    bool first = true;
    for (const LangBarItem* it = items; it; it = it->next) {
        const LbRect size = langbar_buttonsize(m, it);
        const int32_t a = v ? size.bottom : size.right, c = v ? size.right : size.bottom;
        if (!first) {
            along += prevalong - 1;
            if (along + prevalong - 1 > reduced) {
                along = m->spacing;
                across += prevacross - 1;
                if (across + prevacross - 1 > clientacross) break;
            }
        }
        first = false;
        const LbRect r = v ? LbRect{across, along, across + c, along + a} : LbRect{along, across, along + a, across + c};
        if (int stop = fn(it, &r, data)) return stop;
        prevalong = a, prevacross = c;
    }
    if (!keyboard) return 0;
    const LbRect k = v ? LbRect{m->spacing, reduced + m->spacing, m->spacing + m->picw, reduced + m->spacing + m->pich}
                       : LbRect{reduced + m->spacing, m->spacing, reduced + m->spacing + m->picw, m->spacing + m->pich};
    return fn(keyboard, &k, data);
}

namespace {
struct HitFind {
    int32_t x, y;
    const LangBarItem* found;
};
int hitvisit(const LangBarItem* item, const LbRect* r, void* data) {
    auto* h = static_cast<HitFind*>(data);
    if (h->x < r->left || h->x >= r->right || h->y < r->top || h->y >= r->bottom) return 0;
    h->found = item;
    return 1;
}
}  // namespace

const LangBarItem* langbar_hit(const LangBarMetrics* m, const LangBarItem* items, const LangBarItem* keyboard,
                               int32_t x, int32_t y) {
    HitFind h{x, y, nullptr};
    langbar_foreach(m, items, keyboard, hitvisit, &h);
    return h.found;
}

void langbar_tiptext(const LangBarItem* item, const char16_t* keytext, bool themed, char16_t* out) {
    static const char16_t MORE[] = u"\r\n<a href=\"\">More</a>";
    const size_t morelen = themed ? text16_len(MORE) : 0;
    size_t n = 0;
    auto put = [&](const char16_t* s, size_t limit) {
        for (; *s && n < limit; s++) out[n++] = *s;
    };
    const size_t room = LANGBAR_TIPCAP - 1 - morelen;
    put(u"\r\nKeyboard: ", room);
    put(keytext ? keytext : u"Not available on this layout", room);
    put(u"\r\n\r\n", room);
    if (item->helptext) put(item->helptext, room);
    if (themed) put(MORE, LANGBAR_TIPCAP - 1);
    out[n] = 0;
}
