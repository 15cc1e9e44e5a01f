// The OLEClient object's properties as the GUI object system keeps them, and
// whether COM is started at all.
#include "ole/olecli.h"

#include <cstring>

#include "format/textproc.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/stack.h"

namespace {

// The stage items that creation moves into the class slots of the texts.
constexpr int SV_CLASSNAME = 0, SV_CLASSID = 4, SV_MONIKER = 3;

const char* const modewords[] = {"ExistingFirst", "ExistingOnly", "New"};

// A text value of rank at most maxrank: characters, or empty.
void needtext(W* v, uint32_t maxrank) {
    if (pkind(v) != PK_SIMPLE || (!(typeinfo[ptype(v)].flags & TF_CHAR) && pocketcount(v))) APLERR(ERR_DOMAIN);
    if (prank(v) > maxrank) APLERR(ERR_RANK);
}

int textitem(int prop) {
    return prop == GP_CLASSNAME ? SV_CLASSNAME : prop == GP_CLASSID ? SV_CLASSID : SV_MONIKER;
}
int textword(int prop) {
    return prop == GP_CLASSNAME ? OC_CLASSNAME : prop == GP_CLASSID ? OC_CLASSID : OC_MONIKER;
}

W* objof(int32_t n) {
    W* o = guiobj_at(n);
    if (!o || guirec_of(o)[RB_CLASS] != GC_OLECLIENT) APLERR(ERR_DOMAIN);
    return o;
}

}  // namespace

bool olecli_stageprop(int prop, W* val) {
    W* v = P(*val);
    switch (prop) {
    case GP_CLASSNAME:
    case GP_CLASSID:
    case GP_MONIKER:
        needtext(v, prop == GP_MONIKER ? 2 : 1);
        stage_put(textitem(prop), val);
        return true;
    case GP_INSTANCEMODE: {
        int mode = 0;
        while (mode < 3 && !wordis(v, modewords[mode])) mode++;
        if (mode == 3) APLERR(ERR_DOMAIN);
        propstage.flags = (propstage.flags & ~(3u << OCF_MODESHIFT)) | uint32_t(mode) << OCF_MODESHIFT;
        return true;
    }
    case GP_LATEBIND:
        propstage.flags = val_bool(v) ? propstage.flags & ~OCF_EARLYBIND : propstage.flags | OCF_EARLYBIND;
        return true;
    case GP_LOCALE:
        propstage.locale = val_int(v);
        return true;
    default: return false;
    }
}

void olecli_build(int32_t n) {
    recset<int32_t>(guirec(n), OCR_LOCALE, propseen[GP_LOCALE] ? propstage.locale : OLE_DEFAULTLOCALE);
    olecli_setclient(n, nullptr, 0);
}

W olecli_getprop(int32_t n, int prop) {
    W* o = objof(n);
    uint8_t* r = guirec_of(o);
    switch (prop) {
    case GP_CLASSNAME:
    case GP_CLASSID:
    case GP_MONIKER: {
        W v = o[textword(prop)];
        return isref(v) ? si_ref(v) : A(mkstr8("", 0));
    }
    case GP_INSTANCEMODE: {
        const char* w = modewords[olecli_instancemode(n)];
        return A(mkstr8(w, std::strlen(w)));
    }
    case GP_LATEBIND: return A(mkint(!(recflags(r) & OCF_EARLYBIND)));
    case GP_LOCALE: return A(mkint(recget<int32_t>(r, OCR_LOCALE)));
    default: return 0;
    }
}

bool olecli_setprop(int32_t n, int prop) {
    switch (prop) {
    case GP_CLASSNAME:
    case GP_CLASSID: {
        W v = stage_take(textitem(prop));
        W* o = objof(n);
        W& w = o[textword(prop)];
        if (isref(w)) _relpref(&w);
        w = v;
        return true;
    }
    case GP_LATEBIND: {
        uint8_t* r = guirec_of(objof(n));
        recsetflags(r, (recflags(r) & ~OCF_EARLYBIND) | (propstage.flags & OCF_EARLYBIND));
        return true;
    }
    case GP_MONIKER:
    case GP_INSTANCEMODE:
    case GP_LOCALE:
        // the way to the object and its locale are those it was made with
        APLERR(ERR_DOMAIN);
    default: return false;
    }
}

UW olecli_text(int32_t n, int w, char16_t* buf, UW cap) {
    W v = objof(n)[w];
    if (!isref(v)) {
        buf[0] = 0;
        return 0;
    }
    return pocktotext(P(v), buf, cap);
}

void olecli_settext(int32_t n, int w, const char16_t* text) {
    W v = A(mkwstr(text));
    W& word = objof(n)[w];   // read after the allocation
    if (isref(word)) _relpref(&word);
    word = v;
}

int olecli_instancemode(int32_t n) {
    int mode = int(recflags(guirec_of(objof(n))) >> OCF_MODESHIFT & 3);
    return mode < 3 ? mode : IM_EXISTINGFIRST;
}
bool olecli_latebind(int32_t n) { return !(recflags(guirec_of(objof(n))) & OCF_EARLYBIND); }
int32_t olecli_locale(int32_t n) { return recget<int32_t>(guirec_of(objof(n)), OCR_LOCALE); }

void* olecli_client(int32_t n, uint32_t* serial) {
    uint8_t* r = guirec_of(objof(n));
    *serial = recget<uint32_t>(r, OCR_SERIAL);
    return recget<void*>(r, OCR_CLIENT);
}
void olecli_setclient(int32_t n, void* client, uint32_t serial) {
    uint8_t* r = guirec_of(objof(n));
    recset<void*>(r, OCR_CLIENT, client);
    recset<uint32_t>(r, OCR_SERIAL, serial);
}

bool cominit_wanted() {
    const char16_t* v = get_setting(u"NOOLEINITIALIZE", SET_USUAL);
    if (!v) return true;
    // read as a decimal integer the way the C library reads one
    while (*v == u' ' || (*v >= u'\t' && *v <= u'\r')) v++;
    if (*v == u'+' || *v == u'-') v++;
    for (; *v >= u'0' && *v <= u'9'; v++)
        if (*v != u'0') return false;
    return true;
}
