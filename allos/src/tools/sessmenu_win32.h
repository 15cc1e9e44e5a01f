// Greying and checking the item of a session menu that is bound to an action.
#pragma once

#include <cstdint>

// The first child of menu object m bound to the action of identifier id
// enabled or greyed, checked or unchecked, in m's menu.
void menu_enableaction(int32_t m, int32_t id, bool enable);
void menu_checkaction(int32_t m, int32_t id, bool check);
