// A Button's Elevated and Note given to its control.
#include "controls/btnextras.h"

#include "format/textproc.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"

namespace {

bool livebutton(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return guisvc.ctlsend && r && r[RB_CLASS] == GC_BUTTON && recget<uint64_t>(r, WR_WINDOW) != 0;
}

}  // namespace

void button_setshield(int32_t n) {
    if (!livebutton(n)) return;
    bool on = recget<uint32_t>(guirec(n), WR_FLAGS2) & gui_flags2bit(GP_ELEVATED);
    guisvc.ctlsend(n, BTN_SETSHIELD_MSG, 0, on);
}

void button_setnote(int32_t n) {
    if (!livebutton(n) || guirec(n)[RB_STYLE] != ST_COMMANDLINK) return;
    char16_t note[BTN_NOTEMAX + 1];
    note[0] = 0;
    // the text is copied out first: the control's answer may run code that moves the heap
    W kept = static_cast<W*>(pdata(P(P(guiobj_at(n)[GO_STORE])[PS_VALUES])))[PVI_NOTE];
    if (isref(kept)) pocktotext(P(kept), note, BTN_NOTEMAX);
    guisvc.ctlsend(n, BTN_SETNOTE_MSG, 0, reinterpret_cast<intptr_t>(note));
}

void button_realized(int32_t n) {
    button_setshield(n);
    button_setnote(n);
}
