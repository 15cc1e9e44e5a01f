// Whether the keyboard warning is due.
#include "tools/kbwarn.h"

#include "appshell/kbcommands.h"
#include "appshell/kblayout.h"
#include "appshell/msgbox.h"
#include "state/settings.h"
#include "tools/zolt.h"

const char16_t KBD_WARNTEXT[] =
    u"The currently selected keyboard does not seem to support the entry of APL symbols.\r\n\r\n"
    u"To type APL characters you will need to select an appropriate keyboard layout from Control Panel, or modify "
    u"the settings in the \"Unicode Input\" section of the Quorel Configure dialog box.\r\n\r\n";

bool kbd_warnwanted() {
    kbd_probe();
    return !setting_int(u"IgnoreKeyboardWarning", 0) && !kbsc_charcount() && !suppresspopups() && !zoltclient &&
           kbd_charkey(U'\u2373') == KBD_NOKEY;
}
