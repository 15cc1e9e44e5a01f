// FileRead and FileWrite of Icon and Cursor objects.
#include "graphics/iconobj.h"

#include "graphics/imagefiles.h"
#include "guiobj/guiclass.h"
#include "guiobj/guimethods.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/aplerror.h"

namespace {

constexpr int32_t MSG_WRONGFILETYPE = 100;   // "This object cannot be saved to this type of file"
constexpr int32_t MSG_TOOLARGE = 112;        // "The specified array is too large for this operation"

}  // namespace

bool iconobj_filename(int32_t n, char16_t* name, size_t cap, W* res) {
    W* o = guiobj_at(n);
    W v = GO_SLOT + 3 <= 4 + o[GO_NSLOTS] ? o[GO_SLOT + 3] : 0;
    if (res) *res = 0;
    name[0] = 0;
    if (!isref(v) || !pocketcount(P(v)) || cap < GUI_NAMEMAX + 1) return false;
    // a (library resource) pair: the library takes the libraries' extension
    bool pair = pkind(P(v)) == PK_NESTED && pocketcount(P(v)) == 2;
    W file = pair ? static_cast<W*>(pdata(P(v)))[0] : v;
    if (pair && res) *res = static_cast<W*>(pdata(P(v)))[1];
    if (isref(file) && pkind(P(file)) == PK_SIMPLE && pocketcount(P(file))) gui_text16(P(file), name);
    if (name[0]) imagefile_complete(name, cap, imagefile_defext(guirec(n)[RB_CLASS], pair));
    return name[0] != 0 || pair;
}

int32_t iconobj_filemethod(int32_t n, int ev, int perform) {
    int cls = guirec(n)[RB_CLASS];
    if ((cls != GC_ICON && cls != GC_CURSOR) || (ev != EV_FILEWRITE && ev != EV_FILEREAD)) return GUI_NOTMINE;
    if (ev == EV_FILEREAD) {
        if (perform) {
            if (!guisvc.iconread) APLERR(ERR_NONCE);
            guisvc.iconread(n);
        }
        return 1;
    }
    char16_t name[GUI_NAMEMAX + 8];
    int want = cls == GC_ICON ? IFT_ICO : IFT_CUR;
    W res;
    // a library's resource is not written, whatever the library is named
    if (!iconobj_filename(n, name, sizeof name / sizeof *name, &res) || isref(res) || imagefiletype(name) != want)
        aplerror(ERR_DOMAIN, MSG_WRONGFILETYPE, 0, __FILE_NAME__, __LINE__);
    if (!perform) return 1;
    int e = guisvc.iconwrite ? guisvc.iconwrite(n, name) : int(ERR_DOMAIN);
    if (e == ERR_LIMIT) aplerror(ERR_LIMIT, MSG_TOOLARGE, 0, __FILE_NAME__, __LINE__);
    if (e) APLERR(ERR_DOMAIN);
    return 1;
}
