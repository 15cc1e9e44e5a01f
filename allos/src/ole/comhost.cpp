// The entries of the ActiveX host as the rest of the system calls them.
#include "ole/comhost.h"

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"

ComHostServices comhostsvc;
int32_t mousetrack_count;

bool ocx_hosted(int32_t n) {
    int cls = guirec_class(n);
    return cls == GC_OCXCONTROL || cls == GC_NETCONTROL;
}

void* guicomiface(int32_t n) { return comhostsvc.iface && ocx_hosted(n) ? comhostsvc.iface(n) : nullptr; }

W ocx_getvalue(int32_t n) { return comhostsvc.getvalue && ocx_hosted(n) ? comhostsvc.getvalue(n) : 0; }

int ocx_setvalue(int32_t n, W* value) {
    return comhostsvc.setvalue && ocx_hosted(n) ? comhostsvc.setvalue(n, value) : 0;
}

int ocx_drawimage(int32_t n, void* dc, const PixRect* r) {
    return comhostsvc.drawimage && ocx_hosted(n) ? comhostsvc.drawimage(n, dc, r) : 0;
}

void ocxsetrect(int32_t n, const PixRect* r, bool extent) {
    if (comhostsvc.setrect && ocx_hosted(n)) comhostsvc.setrect(n, r, extent);
}

int ocxambientchange(int32_t n, int32_t dispid) {
    if (comhostsvc.ambientchange && ocx_hosted(n)) comhostsvc.ambientchange(n, dispid);
    return 1;
}

void ocx_tellusermode() {
    if (!comhostsvc.ambientchange) return;
    for (int32_t n = 1, k = int32_t(guiobj_count()); n <= k; n++)
        if (guiobj_at(n)) ocxambientchange(n, DISPID_USERMODE);
}
