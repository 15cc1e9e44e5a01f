// The name-completion pop-up's arithmetic and decisions: the key action of
// the keys held, the list's size for its entries, the common prefix of two
// entries and when a text counts as already listed.  No window needed, so
// tested natively; the pop-up itself is in complist_win32.
#pragma once

#include <cstdint>

// What a key does while the pop-up is shown.
// CA_MOVE: a key that moves the list's selection, asked only by the key
// pre-translation (which leaves such keys to the window).
enum CompAction : int32_t { CA_NONE = 0, CA_CHOOSE = 1, CA_HIDE = 2, CA_COMMON = 3, CA_REFILL = 4, CA_MOVE = 5 };

// The configured keys in the order of the settings (CompleteKey1,
// CompleteKey2, CancelKey1, CancelKey2, CommonKey1, EvalKey1): a virtual key
// in the low byte, the shift state it needs (1 Shift, 2 Ctrl, 4 Alt) in bits
// 8-10, 0 for no key.
constexpr int COMPKEYS = 6;

// Whether a virtual key is down now.
using KeyDown = bool (*)(int32_t vk);

// key is down and the shift state held is exactly the one it asks for.
bool complist_keymatches(int32_t key, KeyDown down, int32_t shiftstate);
// The action of the keys held: refill first, then common prefix, choose,
// hide, else none.
CompAction complist_keyaction(const int32_t keys[COMPKEYS], KeyDown down, int32_t shiftstate);

// The list box's width in pixels for entries of at most longest characters,
// the widest cols characters each xwidth pixels (at least 6 characters), a
// vertical scroll bar's width added when there are more entries than rows.
int32_t complist_width(int32_t cols, int32_t longest, int32_t xwidth, int32_t rows, int32_t entries,
                       int32_t scrollbar);
// Its height for rows rows of itemheight pixels: half a row more.
int32_t complist_height(int32_t rows, int32_t itemheight);

// The length of the common prefix of two 0-ended texts: up to the first
// character where they differ, at most the shorter one.
int32_t complist_commonlen(const char16_t* a, const char16_t* b);
// Two 0-ended texts equal exactly, case included (a unique entry's test).
bool complist_same(const char16_t* a, const char16_t* b);
// text begins with prefix, case aside; an empty prefix begins every text.
bool complist_beginswith(const char16_t* text, const char16_t* prefix);
