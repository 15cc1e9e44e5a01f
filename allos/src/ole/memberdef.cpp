#include "ole/memberdef.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "format/utf.h"
#include "memory/collect.h"
#include "memory/pocket.h"
#include "ole/vtnames.h"
#include "state/util.h"

namespace {

// The record slot leaves the protected-locals chain wherever it stands in
// it (an error's cut-back may already have taken it out).
void unprotect(ProtectedLocal* rec) {
    slotrelease(&rec->pocket);
    for (ProtectedLocal** at = &prothead; *at; at = &(*at)->next)
        if (*at == rec) {
            *at = rec->next;
            return;
        }
}

void freeparam(OcxParamDef* p) {
    unprotect(&p->udt);
    std::free(p->name);
    std::free(p);
}

// A list's items were made first to last, their slots pushed in that order:
// they leave the chain last to first.
void freeparams(OcxParamDef* p) {
    if (!p) return;
    freeparams(p->next);
    freeparam(p);
}

// What a parse made: the parameters, the result and its description.
void dropitems(OcxMemberDef* def) {
    freeparams(def->params);
    if (def->result) freeparam(def->result);
    std::free(def->resultname);
    def->params = def->result = nullptr;
    def->resultname = nullptr;
    def->optcount = 0;
}

bool ischartext(W* a) {
    return pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_CHAR) && prank(a) <= 1;
}

// The text of a character array of rank 0 or 1 as UTF-16 in buf, its leading
// blanks skipped; the units kept.
size_t itemtext(W* a, char16_t* buf, size_t cap) {
    const UW n = arraytowide(buf, UW(cap), a, 1);
    size_t k = 0;
    while (k < n && buf[k] == u' ') k++;
    std::memmove(buf, buf + k, (n - k) * sizeof(char16_t));
    return n - k;
}

}  // namespace

OcxMemberDef* ocx_newmemberdef(int32_t lcid, const char16_t* name) {
    auto* d = static_cast<OcxMemberDef*>(std::calloc(1, sizeof(OcxMemberDef)));
    if (!d) return nullptr;
    d->name = text16_dup(name ? name : u"", name ? text16_len(name) : 0);
    if (!d->name) {
        std::free(d);
        return nullptr;
    }
    d->lcid = lcid;
    return d;
}

OcxParamDef* ocx_newparamdef(const char16_t* name) {
    auto* p = static_cast<OcxParamDef*>(std::calloc(1, sizeof(OcxParamDef)));
    if (!p) return nullptr;
    if (name && !(p->name = text16_dup(name, text16_len(name)))) {
        std::free(p);
        return nullptr;
    }
    protpush(&p->udt);
    return p;
}

int ocx_parseitem(int32_t object, W* item, OcxParamDef** out, int32_t* optcount) {
    *out = nullptr;
    if (prank(item) != 1) return OCXDEF_RANK;
    W* name = nullptr;
    W* type = item;
    if (pkind(item) == PK_NESTED) {
        const UW n = pocketcount(item);
        if (n > 2) return OCXDEF_LENGTH;
        if (n == 0) return OCXDEF_DOMAIN;
        W* items = static_cast<W*>(pdata(item));
        type = P(items[n - 1]);
        if (n == 2) name = P(items[0]);
    } else if (!(typeinfo[ptype(item)].flags & TF_CHAR)) {
        return OCXDEF_DOMAIN;
    }
    for (W* a : {name, type}) {
        if (!a) continue;
        if (!isarray(a)) return OCXDEF_DOMAIN;
        if (prank(a) > 1) return OCXDEF_RANK;
        if (!ischartext(a)) return OCXDEF_DOMAIN;
    }
    // Texts are read into the general heap: the type's lookup may allocate.
    const UW namecap = name ? widecount(name) + 1 : 0, typecap = widecount(type) + 1;
    auto* texts = static_cast<char16_t*>(std::malloc((namecap + typecap) * sizeof(char16_t)));
    if (!texts) return OCXDEF_DOMAIN;
    char16_t* nametext = texts;
    char16_t* typetext = texts + namecap;
    size_t namelen = name ? itemtext(name, nametext, namecap) : 0;
    const size_t typelen = itemtext(type, typetext, typecap);
    bool optional = false;
    if (name && namelen && nametext[0] == u'[') {
        size_t close = 1;
        while (close < namelen && nametext[close] != u']') close++;
        std::memmove(nametext, nametext + 1, (close - 1) * sizeof(char16_t));
        namelen = close - 1;
        optional = true;
    }
    if (name) nametext[namelen] = 0;
    W record = 0;
    const int32_t word = vt_parse(object, typetext, typelen, &record);
    if (word < 0) {
        std::free(texts);
        return OCXDEF_DOMAIN;
    }
    OcxParamDef* p = ocx_newparamdef(name ? nametext : nullptr);
    std::free(texts);
    if (!p) {
        if (record) _relpref(&record);
        return OCXDEF_DOMAIN;
    }
    p->type = word;
    p->udt.pocket = record;
    if (optional) ++*optcount;
    *out = p;
    return OCXDEF_OK;
}

int ocx_parsedef(int32_t object, OcxMemberDef* def) {
    W* d = P(reg(REG_RIGHT).pocket);
    if (!isarray(d) || prank(d) > 1) return OCXDEF_RANK;
    // a character vector is the definition's one item
    const bool single = pkind(d) == PK_SIMPLE;
    const UW n = single ? 1 : pocketcount(d);
    OcxParamDef** tail = &def->params;
    for (UW i = 0; i < n; i++) {
        // located again for each item: a parse may allocate
        W* item = single ? P(reg(REG_RIGHT).pocket) : P(static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[i]);
        OcxParamDef* p;
        int32_t opt = def->optcount;
        if (int e = ocx_parseitem(object, item, &p, &opt)) {
            dropitems(def);
            return e;
        }
        if (i == 0) {
            def->result = p;
            def->resultname = p->name;
            p->name = nullptr;
        } else {
            def->optcount = opt;
            *tail = p;
            tail = &p->next;
        }
    }
    return OCXDEF_OK;
}

void ocx_freememberdef(OcxMemberDef* def) {
    dropitems(def);
    std::free(def->name);
    def->name = nullptr;
}
