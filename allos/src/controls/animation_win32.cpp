// Animation objects: their clips opened from File, closed, played and stopped.
#include "controls/animation_win32.h"

#include <windows.h>

#include <commctrl.h>

#include <cerrno>
#include <cwchar>

#include "appshell/msgbox.h"
#include "format/textproc.h"
#include "guiobj/guiclass.h"
#include "guiobj/guievents.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guifiles.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "winshell/wincontrols.h"
#include "winshell/winprops.h"
#include "winshell/winsizing.h"
#include "winshell/winutil.h"

namespace {

constexpr int EV_CONFIGURE = 31;

// File types by extension; other names cannot be opened.
enum AnimFile : int { AF_OTHER = 0, AF_DLL = 2, AF_OCX = 3, AF_AVI = 5, AF_EXE = 8, AF_NONE = 9 };
constexpr int NAMEMAX = 299;

int filetype(const wchar_t* name) {
    if (!name[0]) return AF_NONE;
    const wchar_t* dot = std::wcsrchr(name, L'.');
    const wchar_t* sep = std::wcspbrk(dot ? dot : name, L"\\/:");
    if (!dot || sep) return AF_OTHER;
    static const struct {
        const wchar_t* ext;
        int type;
    } types[] = {{L".AVI", AF_AVI}, {L".DLL", AF_DLL}, {L".OCX", AF_OCX}, {L".EXE", AF_EXE}};
    for (const auto& t : types)
        if (_wcsicmp(dot, t.ext) == 0) return t.type;
    return AF_OTHER;
}

// A name value as text, with ext added when it has none.
void nametext(W v, wchar_t* buf, const char16_t* ext) {
    buf[0] = 0;
    if (isref(v) && pkind(P(v)) == PK_SIMPLE) pocktotext(P(v), reinterpret_cast<char16_t*>(buf), NAMEMAX);
    if (buf[0]) path_defext(reinterpret_cast<char16_t*>(buf), ext, NAMEMAX + 1);
}

// The Animation whose clip is being opened (0 for none).
int32_t opening;
void endopening(void*) { opening = 0; }

void freelibrary(intptr_t lib) { FreeLibrary(reinterpret_cast<HMODULE>(lib)); }

[[noreturn]] void filemissing() {
    errno = ENOENT;
    raise_errno();
}

void animclose(HWND w) {
    SendMessageW(w, ACM_STOP, 0, 0);
    window_prop_delete(w, WP_ANIMLIBRARY);
    SendMessageW(w, ACM_OPENW, 0, 0);
}

// A clip from a library's resources; the library is loaded as data only: its
// code never runs.
int32_t openresource(HWND w, const wchar_t* lib, const wchar_t* res, int type) {
    if (type == AF_NONE) {
        if (!SendMessageW(w, ACM_OPENW, 0, reinterpret_cast<LPARAM>(res))) APLERR(ERR_DOMAIN);
        return 1;
    }
    if (type != AF_DLL && type != AF_OCX && type != AF_EXE) return 0;
    HMODULE m = lib_resources(lib);
    if (!m) filemissing();
    if (win_comctlversion() <= 470) {
        FreeLibrary(m);
        statusprintf("Version 4.71 or above of COMCTL32.DLL is required to load an AVI resource.");
        APLERR(ERR_NONCE);
    }
    LRESULT r = SendMessageW(w, ACM_OPENW, reinterpret_cast<WPARAM>(m), reinterpret_cast<LPARAM>(res));
    if (!r) {
        FreeLibrary(m);
        APLERR(ERR_DOMAIN);
    }
    window_prop_set(w, WP_ANIMLIBRARY, reinterpret_cast<intptr_t>(m), freelibrary);
    return int32_t(r);
}

int32_t openfile(int32_t n, HWND w, const wchar_t* name);

int32_t animopen(int32_t n, HWND w) {
    animclose(w);
    W file = guiobj_at(n)[GO_SLOT + 3];
    wchar_t name[NAMEMAX + 1], res[NAMEMAX + 1];
    const wchar_t* resource = res;
    if (isref(file) && pkind(P(file)) == PK_NESTED && pocketcount(P(file)) == 2) {
        const W* items = static_cast<const W*>(pdata(P(file)));
        nametext(items[0], name, u".DLL");
        W r = items[1];
        if (isref(r) && (typeinfo[ptype(P(r))].flags & TF_CHAR)) nametext(r, res, u"");
        else resource = MAKEINTRESOURCEW(val_intat(P(r), 0));
    } else {
        nametext(file, name, u".AVI");
        res[0] = 0;
    }
    int type = filetype(name);
    ErrorCleanup mark;
    errclean_push(&mark, endopening, nullptr);
    opening = n;
    int32_t r = type == AF_AVI ? openfile(n, w, name) : openresource(w, name, resource, type);
    errclean_pop(&mark);
    opening = 0;
    return r;
}

int32_t openfile(int32_t n, HWND w, const wchar_t* name) {
    LRESULT r = SendMessageW(w, ACM_OPENW, 0, reinterpret_cast<LPARAM>(name));
    if (!r) {
        if (GetFileAttributesW(name) == INVALID_FILE_ATTRIBUTES) filemissing();
        statusprintf("AVI file includes sound data or is in a format not supported by the Animation object.");
        return 0;
    }
    // the control has taken the clip's size
    if (!(GetWindowLongPtrW(w, GWL_STYLE) & ACS_CENTER)) gui_recalcgeom(n);
    return int32_t(r);
}

}  // namespace

bool anim_openresize(int32_t n, WINDOWPOS* wp) {
    if (!opening || n != opening || (wp->flags & SWP_NOSIZE) || gui_eventaction(n, EV_CONFIGURE) == EA_DEFAULT)
        return false;
    PixRect r, ref;
    objplace(n, &r, &ref);
    if (!(wp->flags & SWP_NOMOVE)) r.left = wp->x, r.top = wp->y;
    r.right = r.left + wp->cx;
    r.bottom = r.top + wp->cy;
    gui_onconfigure(n, 0, &r, ref);
    wp->flags |= SWP_NOSIZE | SWP_NOMOVE;
    return true;
}

int32_t animmethod(int32_t n, int32_t method, int32_t repeat, int32_t first, int32_t last) {
    HWND w = win_ofobject(n);
    if (!w) return 0;
    switch (method) {
    case 290: return animopen(n, w);
    case 291:
        animclose(w);
        InvalidateRect(w, nullptr, TRUE);
        return 1;
    case 292:
        return int32_t(SendMessageW(w, ACM_PLAY, WPARAM(UINT(repeat)), MAKELONG(WORD(first), WORD(last))));
    case 293: return int32_t(SendMessageW(w, ACM_STOP, 0, 0));
    default: return 0;
    }
}

void animation_install() { guisvc.animmethod = animmethod; }
