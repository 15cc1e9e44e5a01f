// Keyboard layout probing over the window system's answers.
#include "appshell/kblayout.h"

#include "appshell/kbcommands.h"
#include "sysfns/quadavu.h"

KbdLayoutSvc kbdlayoutsvc;

namespace {

constexpr char32_t IOTA = 0x2373;
constexpr int32_t VK_X = 'X';

// A scan result of 16 bits: 0xffff (or -1) is no key.
int32_t scanresult(uint32_t s) { return (s & 0xffff) == 0xffff ? KBD_NOKEY : int32_t(s & 0xffff); }

}  // namespace

bool kbd_isaplid(const char16_t* id) {
    return id && (id[0] == u'E' || id[0] == u'e') && id[1] == u'0' && id[2] == u'9' && id[3] == u'9';
}

int kbd_avposition(char32_t ch) {
    if (!avu_inforce()) return -1;
    const AvuSnapshot* s = avustack(AVU_PUSH);
    int pos = -1;
    for (int i = 0; i < 256 && pos < 0; i++)
        if (s->codes[i] == uint32_t(ch)) pos = i;
    avustack(AVU_POP);
    return pos;
}

int32_t kbd_vkscan(char32_t ch) {
    char16_t id[16];
    if (kbdlayoutsvc.apllayout && kbdlayoutsvc.apllayout(id, 16) && kbdlayoutsvc.libkeyscan)
        if (int32_t s = scanresult(kbdlayoutsvc.libkeyscan(id, ch)); s != KBD_NOKEY) return s;
    return kbdlayoutsvc.syskeyscan ? scanresult(uint32_t(kbdlayoutsvc.syskeyscan(ch))) : KBD_NOKEY;
}

bool kbd_ctrlxapl() {
    char16_t id[16];
    if (kbdlayoutsvc.apllayout && kbdlayoutsvc.apllayout(id, 16))
        return kbdlayoutsvc.isaplkey && kbdlayoutsvc.isaplkey(id) != 0;
    return kbsc_userrow(VK_X, KBM_CTRL) != nullptr;
}

int32_t kbd_charkey(char32_t ch) {
    if (int32_t s = kbd_vkscan(ch); s != KBD_NOKEY) return s;
    const KbShortcut* c = kbsc_chars();
    for (int i = 0; i < kbsc_charcount(); i++)
        if (c[i].code == int32_t(ch)) return c[i].curstate * 256 + c[i].curkey;
    return KBD_NOKEY;
}

void kbd_probe() {
    kbd_noapllayout = kbd_vkscan(IOTA) == KBD_NOKEY;
    kbd_noaplkeyboard = !kbd_ctrlxapl();
}
