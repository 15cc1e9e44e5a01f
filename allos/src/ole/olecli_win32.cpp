// The COM side of the OLEClient object: finding or making its COM object,
// its client record, COM's start-up and its call security.
#include "ole/olecli_win32.h"

#include <objbase.h>
#include <ole2.h>

#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <iterator>

#include "appshell/msgbox.h"
#include "appshell/provider.h"
#include "appshell/sesscmd.h"
#include "memory/collect.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "ole/hresult.h"
#include "ole/olecli.h"
#include "ole/p_to_v_win32.h"
#include "ole/tlibquery.h"
#include "ole/v_to_p_win32.h"
#include "state/aplerror.h"
#include "state/syncreq.h"
#include "state/thread.h"

namespace {

// Messages of the OLE group that creation answers with.
enum : int32_t {
    OLEMSG_BADCLSID = 575, OLEMSG_NOCLSID = 576, OLEMSG_NOFACTORY = 577, OLEMSG_NORUNNING = 579,
    OLEMSG_NOUNKNOWN = 584,
};
constexpr UW OLE_TEXTMAX = 255;

OleClientRecord* liverecords;
// Serial numbers start from the process's own: a workspace saved by another
// run names none of this run's records.
uint32_t lastserial;

// Object n's client record when it names a live one.
OleClientRecord* liveof(int32_t n) {
    uint32_t serial;
    void* c = olecli_client(n, &serial);
    for (OleClientRecord* r = liverecords; r; r = r->next)
        if (r == c && r->serial == serial) return r;
    return nullptr;
}

void unlink(OleClientRecord* c) {
    for (OleClientRecord** p = &liverecords; *p; p = &(*p)->next)
        if (*p == c) {
            *p = c->next;
            return;
        }
}

// The object's text in word w, 0-ended in buf.
const wchar_t* textof(int32_t n, int w, char16_t (&buf)[OLE_TEXTMAX + 1]) {
    olecli_text(n, w, buf, OLE_TEXTMAX);
    return reinterpret_cast<const wchar_t*>(buf);
}

// A registry value's text under HKEY_CLASSES_ROOT (null name: the default).
bool classesvalue(HKEY root, const wchar_t* key, wchar_t* out, DWORD bytes) {
    return RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, out, &bytes) == ERROR_SUCCESS;
}

// A ClassName as a ProgID (its CLSID key), else as the description of a
// registered class (the default value of its key under CLSID, case ignored).
bool progidclsid(const wchar_t* name, CLSID* out) {
    wchar_t key[OLE_TEXTMAX + 8], text[OLE_TEXTMAX + 1];
    std::swprintf(key, std::size(key), L"%ls\\CLSID", name);
    if (classesvalue(HKEY_CLASSES_ROOT, key, text, sizeof text) && SUCCEEDED(CLSIDFromString(text, out))) return true;
    HKEY classes;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return false;
    bool found = false;
    wchar_t sub[64];
    for (DWORD i = 0; !found; i++) {
        DWORD len = DWORD(std::size(sub));
        if (RegEnumKeyExW(classes, i, sub, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        found = classesvalue(classes, sub, text, sizeof text) && _wcsicmp(text, name) == 0 &&
                SUCCEEDED(CLSIDFromString(sub, out));
    }
    RegCloseKey(classes);
    return found;
}

// The class identifier from ClassID, else from ClassName (written back as
// ClassID): 0, or the message number.  A bad ClassID is forgiven when
// ClassName resolves.
int32_t resolveclsid(int32_t n, CLSID* out) {
    char16_t buf[OLE_TEXTMAX + 1];
    const wchar_t* id = textof(n, OC_CLASSID, buf);
    bool given = id[0] != 0;
    if (given && SUCCEEDED(CLSIDFromString(id, out))) return 0;
    int32_t failed = given ? OLEMSG_BADCLSID : OLEMSG_NOCLSID;
    const wchar_t* name = textof(n, OC_CLASSNAME, buf);
    if (!name[0] || !progidclsid(name, out)) return failed;
    wchar_t text[39];
    guid_text(*out, text);
    olecli_settext(n, OC_CLASSID, reinterpret_cast<const char16_t*>(text));
    return 0;
}

// The object a moniker's display name binds to, or null.
IUnknown* bindmoniker(const wchar_t* name) {
    IBindCtx* bc = nullptr;
    IMoniker* mk = nullptr;
    IUnknown* unk = nullptr;
    ULONG eaten = 0;
    if (SUCCEEDED(CreateBindCtx(0, &bc)) && SUCCEEDED(MkParseDisplayName(bc, name, &eaten, &mk)))
        if (FAILED(mk->BindToObject(bc, nullptr, IID_IUnknown, reinterpret_cast<void**>(&unk)))) unk = nullptr;
    if (mk) mk->Release();
    if (bc) bc->Release();
    return unk;
}

// A running instance of the class, or null.
IUnknown* running(const CLSID& clsid) {
    IUnknown* unk = nullptr;
    if (FAILED(GetActiveObject(clsid, nullptr, &unk))) unk = nullptr;
    return unk;
}

// The failure of a COM call on the Status window.
void reportfailure(HRESULT hr) { statusprintf("Error: %s.", hresultname(int32_t(hr))); }

// A new instance through the class's factory (kept in factory): 0, or the
// message number.
int32_t makeinstance(const CLSID& clsid, IClassFactory** factory, IUnknown** unk) {
    HRESULT hr = CoGetClassObject(clsid, CLSCTX_SERVER, nullptr, IID_IClassFactory, reinterpret_cast<void**>(factory));
    if (FAILED(hr)) {
        *factory = nullptr;
        sessiontextprop(nullptr);
        reportfailure(hr);
        return OLEMSG_NOFACTORY;
    }
    hr = (*factory)->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(unk));
    if (FAILED(hr)) {
        (*factory)->Release();
        *factory = nullptr;
        *unk = nullptr;
        reportfailure(hr);
        return OLEMSG_NOUNKNOWN;
    }
    return 0;
}

// The request server of COM creation on an APL thread's own OS thread:
// block {code, class identifier, IUnknown slot}.  The object is made in the
// thread's apartment and handed to the caller's through a marshalled stream.
int servecreate(W* block) {
    const CLSID& clsid = *reinterpret_cast<const CLSID*>(block[1]);
    IUnknown* unk = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, reinterpret_cast<void**>(&unk))))
        return 1;
    IStream* stream = nullptr;
    HRESULT hr = CoMarshalInterThreadInterfaceInStream(IID_IUnknown, unk, &stream);
    unk->Release();
    if (FAILED(hr)) return 1;
    *reinterpret_cast<IStream**>(block[2]) = stream;
    return 0;
}

// The same creation from the interpreter's side: 0, or the message number.
int32_t makeonthread(W tid, const CLSID& clsid, IUnknown** unk) {
    IStream* stream = nullptr;
    W block[3] = {SYNC_COMCREATE, reinterpret_cast<W>(&clsid), reinterpret_cast<W>(&stream)};
    if (sync_request(tid, block) != 0 || !stream) return OLEMSG_NOFACTORY;
    if (FAILED(CoGetInterfaceAndReleaseStream(stream, IID_IUnknown, reinterpret_cast<void**>(unk)))) {
        *unk = nullptr;
        return OLEMSG_NOFACTORY;
    }
    return 0;
}

// The request thread's own apartment, free-threaded: what it makes needs no
// message loop of its own.
void beginapartment() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
void endapartment() { CoUninitialize(); }

void freerecord(OleClientRecord* c) {
    if (c->ctltable) {
        for (int i = 0; i < OLE_CTLSLOTS; i++)
            if (c->ctltable[i]) c->ctltable[i]->Release();
        std::free(c->ctltable);
    }
    std::free(c->text);
    olecli_releaseifaces(c->ifaces);
    std::free(c);
}

void create(GuiCreateResult* r, int32_t n, int) {
    int32_t msg = olecli_create(n);
    if (!msg) {
        *r = gui_created(n);
        return;
    }
    bool limit = msg == 580 || msg == 581 || msg == OLEMSG_NOUNKNOWN;
    *r = GuiCreateResult{n, int32_t(limit ? ERR_LIMIT : ERR_DOMAIN), msg, 0, 0, {}};
}

// The shared records' release of an interface set and of a client record.
void freeifaces(void* p) { olecli_releaseifaces(static_cast<OleClientIfaces*>(p)); }
void freeclient(void* p) {
    OleClientRecord* c = static_cast<OleClientRecord*>(p);
    unlink(c);
    freerecord(c);
}

}  // namespace

void guid_text(const GUID& g, wchar_t out[39]) {
    if (!StringFromGUID2(g, out, 39)) out[0] = 0;
}

void olecli_releaseifaces(OleClientIfaces* f) {
    if (!f) return;
    for (IUnknown* u : {f->unknown, static_cast<IUnknown*>(f->factory), f->spare,
                        static_cast<IUnknown*>(f->dispatch), f->spare2})
        if (u) u->Release();
    std::free(f);
}

OleClientRecord* olecli_record(int32_t n) {
    W* o = guiobj_at(n);
    if (!o || guirec_of(o)[RB_CLASS] != GC_OLECLIENT) return nullptr;
    return liveof(n);
}

int32_t olecli_livecount() {
    int32_t k = 0;
    for (OleClientRecord* r = liverecords; r; r = r->next) k++;
    return k;
}

int32_t olecli_create(int32_t n) {
    uint8_t* rec = guirec(n);
    recsetflags(rec, recflags(rec) & ~OCF_CONNECTED);
    OleClientRecord* c = static_cast<OleClientRecord*>(std::calloc(1, sizeof(OleClientRecord)));
    if (!c) return 581;
    c->state = 1;
    if (!lastserial) lastserial = GetCurrentProcessId() << 16;
    c->serial = ++lastserial ? lastserial : ++lastserial;
    c->next = liverecords;
    liverecords = c;
    olecli_setclient(n, c, c->serial);
    CLSID clsid = {};
    IUnknown* unk = nullptr;
    IClassFactory* factory = nullptr;
    char16_t buf[OLE_TEXTMAX + 1];
    if (const wchar_t* moniker = textof(n, OC_MONIKER, buf); moniker[0]) {
        if (!(unk = bindmoniker(moniker))) return OLEMSG_NORUNNING;
    } else {
        if (int32_t msg = resolveclsid(n, &clsid)) return msg;
        int mode = olecli_instancemode(n);
        if (mode != IM_NEW) unk = running(clsid);
        if (!unk && mode == IM_EXISTINGONLY) return OLEMSG_NORUNNING;
        if (!unk) {
            W* t = runningthread();
            int32_t msg = t && (t[THR_FLAGS] & THF_OWNOS) ? makeonthread(t[THR_TID], clsid, &unk)
                                                          : makeinstance(clsid, &factory, &unk);
            if (msg) return msg;
        }
    }
    sessiontextprop(nullptr);
    c->clsid = clsid;
    OleClientIfaces* f = static_cast<OleClientIfaces*>(std::calloc(1, sizeof(OleClientIfaces)));
    IUnknown** table = static_cast<IUnknown**>(std::calloc(OLE_CTLSLOTS, sizeof(IUnknown*)));
    if (!f || !table) {
        std::free(f);
        std::free(table);
        unk->Release();
        if (factory) factory->Release();
        return 581;
    }
    f->unknown = unk;
    f->factory = factory;
    if (FAILED(unk->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&f->dispatch)))) f->dispatch = nullptr;
    c->ifaces = f;
    unk->AddRef();
    table[0] = unk;
    c->ctltable = table;
    return 0;
}

bool olecli_destroy(int32_t n) {
    W* o = guiobj_at(n);
    if (!o || guirec_of(o)[RB_CLASS] != GC_OLECLIENT) return false;
    OleClientRecord* c = liveof(n);
    olecli_setclient(n, nullptr, 0);
    if (c) freeclient(c);
    return true;
}

SECURITY_DESCRIPTOR* com_calldescriptor() {
    static SECURITY_DESCRIPTOR sd;
    alignas(8) static uint8_t user[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
    alignas(8) static uint8_t system[SECURITY_MAX_SID_SIZE];
    alignas(8) static uint8_t acl[256];
    static bool made;
    if (made) return &sd;
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
    DWORD len = 0;
    BOOL got = GetTokenInformation(token, TokenUser, user, sizeof user, &len);
    CloseHandle(token);
    if (!got) return nullptr;
    PSID me = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    DWORD syslen = sizeof system;
    if (!CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &syslen)) return nullptr;
    constexpr DWORD rights = COM_RIGHTS_EXECUTE | COM_RIGHTS_EXECUTE_LOCAL;
    PACL dacl = reinterpret_cast<PACL>(acl);
    if (!InitializeAcl(dacl, sizeof acl, ACL_REVISION) || !AddAccessAllowedAce(dacl, ACL_REVISION, rights, me) ||
        !AddAccessAllowedAce(dacl, ACL_REVISION, rights, system) ||
        !InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&sd, TRUE, dacl, FALSE) || !SetSecurityDescriptorOwner(&sd, me, FALSE) ||
        !SetSecurityDescriptorGroup(&sd, me, FALSE))
        return nullptr;
    made = true;
    return &sd;
}

int cominit() {
    if (!cominit_wanted()) return 1;
    OleInitialize(nullptr);
    // only the user and the system may call the objects this process serves;
    // without the descriptor the system's own defaults stay (never no check)
    if (SECURITY_DESCRIPTOR* sd = com_calldescriptor())
        CoInitializeSecurity(sd, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_PKT_INTEGRITY, RPC_C_IMP_LEVEL_IMPERSONATE,
                             nullptr, EOAC_NONE, nullptr);
    return 1;
}

// A parameter's type description, as the conversions to COM receive it: the
// slot holding its type record.
static W paramrecord(const void* param) { return param ? *static_cast<const W*>(param) : 0; }

static int32_t userbase(const void* param) { return tlb_enumtype(paramrecord(param)); }

// A name of an item of the parameter's enumeration replaced by its value.
static int enumvalue(const void* param, W* slot, int32_t* base) {
    const W record = paramrecord(param);
    if (tlb_enumtype(record) < 0) return 0;
    const W value = tlb_enumvalue(P(*slot), P(record), base);
    if (!value) return 0;
    _relpref(slot);
    *slot = value;
    return 1;
}

void olecli_install() {
    oleobjects.userbase = userbase;
    oleobjects.enumvalue = enumvalue;
    oleclienthooks.enumtype = tlb_enumtype;
    guisvc.create[GC_OLECLIENT] = create;
    syncservers[SYNC_COMCREATE] = servecreate;
    syncthread_begin = beginapartment;
    syncthread_end = endapartment;
    comshared_freeifaces = freeifaces;
    comshared_freeclient = freeclient;
}
