// Action states and shortcut captions of objects bound to session actions.
#include "tools/sessmenu.h"

#include "appshell/kbcommands.h"
#include "appshell/sessactions.h"
#include "guiobj/guicheck.h"
#include "guiobj/guitable.h"
#include "tools/status.h"

bool (*sessmenu_windowopen)(int32_t id);

namespace {

constexpr int32_t TOOLSSHOW = 61488, AUTOSTATUS = 61501;
constexpr int32_t WINDOWACTIONS[] = {61495 /* Explorer */, 61572 /* Debugger */, 61573 /* Stack */,
                                     61574 /* Threads */, 61575 /* TokenPool */};

}  // namespace

int sessmenu_state(int32_t id) {
    if (id == TOOLSSHOW) return 1;
    if (id == AUTOSTATUS) return status_autoshow() ? 1 : 0;
    for (int32_t w : WINDOWACTIONS)
        if (id == w) return sessmenu_windowopen && sessmenu_windowopen(id) ? 1 : 0;
    return -1;
}

const char16_t* menu_shortcuttext(int32_t n) {
    int32_t id = gui_boundaction(n);
    int row = id ? sessaction_byid(id) : -1;
    int32_t command = row >= 0 ? sessaction_row(row).keycommand : 0;
    if (!command) return nullptr;
    const char16_t* text = kbsc_keytext(command, 3);
    static constexpr char16_t none[] = u"(None)";
    size_t i = 0;
    while (text[i] && text[i] == none[i]) i++;
    return text[i] == none[i] ? nullptr : text;
}

size_t menu_captionkey(int32_t n, char16_t* caption, size_t len, size_t cap) {
    const char16_t* key = menu_shortcuttext(n);
    if (!key || !*key) return len;
    size_t k = 0;
    while (key[k]) k++;
    if (len + 1 + k >= cap) return len;
    caption[len++] = u'\t';
    for (size_t i = 0; i < k; i++) caption[len++] = key[i];
    caption[len] = 0;
    return len;
}

int32_t menu_boundchild(int32_t m, int32_t id) {
    W* o = id ? guiobj_at(m) : nullptr;
    for (W c = o ? o[GO_CHILD] : 0; isref(c); c = P(c)[GO_NEXT])
        if (int32_t k = guilink_number(c); gui_boundaction(k) == id) return k;
    return 0;
}
