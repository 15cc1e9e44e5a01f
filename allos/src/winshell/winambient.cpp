// Extender and ambient properties of hosted controls, and type descriptions.
#include "winshell/winambient.h"

#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "state/aplerror.h"

namespace {

constexpr UW CAPTIONMAX = 256;

// An object's colour in its FCol or BCol cell as an OLE colour: an RGB
// value, or a system colour (the window text and the button face by default).
int32_t olecolour(int32_t obj, bool back) {
    const uint8_t* cell = guirec(obj) + (back ? WR_BCOL : WR_FCOL);
    int kind = int8_t(cell[0]);
    if (kind == 1) return int32_t(RGB(cell[1], cell[2], cell[3]));
    int sys = kind < 0 ? -kind - 1 : back ? COLOR_BTNFACE : COLOR_WINDOWTEXT;
    return int32_t(0x80000000u | uint32_t(sys));
}

bool haswindow(int32_t obj) {
    int kind = guirec(obj)[RB_KIND];
    return kind == SK_ROOT || kind == SK_WINDOW || kind == 38 || kind == 40;
}

void setint(VARIANT* out, VARTYPE vt, int64_t v) {
    VariantInit(out);
    out->vt = vt;
    if (vt == VT_I8) out->llVal = v;
    else out->lVal = int32_t(v);
}

// The ids the extender leaves to the control: runs of {first, last}.
constexpr DISPID notoffered[][2] = {{-803, -800}, {-728, -728}, {-726, -726}, {-716, -705}, {-703, -702},
                                    {-609, -600}, {-552, -550}, {-525, -519}, {-516, -516}, {-512, -507},
                                    {-505, -502}};

}  // namespace

HRESULT win_extenderget(int32_t obj, DISPID id, VARIANT* out) {
    for (const DISPID* run : notoffered)
        if (id >= run[0] && id <= run[1]) return DISP_E_MEMBERNOTFOUND;
    bool known = id == DISPID_CAPTION || id == DISPID_TEXT || id == DISPID_HWND || id == DISPID_ENABLED ||
                 id == DISPID_FORECOLOR || id == DISPID_BACKCOLOR || id == DISPID_AUTOSIZE;
    if (!known) return E_FAIL;
    if (!out) return DISP_E_PARAMNOTFOUND;
    uint8_t* r = guirec(obj);
    HWND w = haswindow(obj) ? recget<HWND>(r, WR_WINDOW) : nullptr;
    switch (id) {
    case DISPID_CAPTION:
    case DISPID_TEXT: {
        char16_t text[CAPTIONMAX + 1];
        UW n = 0;
        if (propvalid(GP_CAPTION, recpropclass(r))) {
            ProtectedLocal v;
            protpush(&v, GetSingleProp(obj, GP_CAPTION));
            if (pkind(P(v.pocket)) == PK_SIMPLE) n = arraytowide(text, CAPTIONMAX, P(v.pocket), 1);
            protdrop(&v);
        }
        VariantInit(out);
        out->vt = VT_BSTR;
        out->bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text), UINT(n));
        if (!out->bstrVal) APLERR(ERR_LIMIT);
        return S_OK;
    }
    case DISPID_HWND: setint(out, VT_I8, int64_t(reinterpret_cast<intptr_t>(w))); return S_OK;
    case DISPID_ENABLED: setint(out, VT_I4, w ? IsWindowEnabled(w) != 0 : 1); return S_OK;
    case DISPID_FORECOLOR: setint(out, VT_I4, olecolour(obj, false)); return S_OK;
    case DISPID_BACKCOLOR: setint(out, VT_I4, olecolour(obj, true)); return S_OK;
    default: setint(out, VT_I4, 0); return S_OK;   // AutoSize
    }
}

HRESULT win_ambientdefault(int32_t obj, DISPID id, VARIANT* out) {
    int32_t parent = obj == 1 ? 1 : guiparent(obj);
    if (obj == 1 || parent == 1 || !out) return E_FAIL;
    if (id != DISPID_AMBIENT_FORECOLOR && id != DISPID_AMBIENT_BACKCOLOR) return E_FAIL;
    setint(out, VT_I4, olecolour(parent, id == DISPID_AMBIENT_BACKCOLOR));
    return S_OK;
}

const wchar_t* win_ambientname(DISPID id) {
    static const wchar_t* const run[] = {
        L"DISPID_AMBIENT_LOCALEID",        L"DISPID_AMBIENT_MESSAGEREFLECT", L"DISPID_AMBIENT_SCALEUNITS",
        L"DISPID_AMBIENT_TEXTALIGN",       L"DISPID_AMBIENT_USERMODE",       L"DISPID_AMBIENT_UIDEAD",
        L"DISPID_AMBIENT_SHOWGRABHANDLES", L"DISPID_AMBIENT_SHOWHATCHING",   L"DISPID_AMBIENT_DISPLAYASDEFAULT",
        L"DISPID_AMBIENT_SUPPORTSMNEMONICS", L"DISPID_AMBIENT_AUTOCLIP",     L"DISPID_AMBIENT_APPEARANCE",
    };
    if (id <= -705 && id >= -716) return run[-705 - id];
    switch (id) {
    case -702: return L"DISPID_AMBIENT_DISPLAYNAME";
    case -703: return L"DISPID_AMBIENT_FONT";
    case -726: return L"DISPID_AMBIENT_PALETTE";
    case -728: return L"DISPID_AMBIENT_TRANSFERPRIORITY";
    case -704: return L"DISPID_AMBIENT_FORECOLOR";
    case -701: return L"DISPID_AMBIENT_BACKCOLOR";
    case -1: return L"DISPID_AMBIENT_UNKNOWN";
    default: return L"";
    }
}

void win_typedesc(int code, TYPEDESC* out, TYPEDESC* spare) {
    int high = code & 0xF000;
    if (high && spare) {
        out->vt = high == 0x4000 ? VT_PTR : VT_SAFEARRAY;
        out->lptdesc = spare;
        win_typedesc(code & 0xFFF, spare, nullptr);
        return;
    }
    // the OLE user types: OLE_COLOR, OLE_HANDLE, the pixel positions,
    // IPictureDisp, IFontDisp; their references come with a generated library
    if (code >= 256 && code <= 260) {
        out->vt = VT_USERDEFINED;
        out->hreftype = 0;
        return;
    }
    out->vt = VARTYPE(code == 265 ? VT_UI1 : code == 266 ? VT_BSTR : code);
}
