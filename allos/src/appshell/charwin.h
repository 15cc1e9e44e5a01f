// What the character windows (session, editor, tracer, SM window) share of
// their keys, pointer and caret that does not need the window system: the
// pause of the session output, the delay of the name lookup, and the link
// under the pointer with the rule for opening it.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 while the Pause key holds the session output; either interrupt clears it
// (from any thread).
extern volatile bool sesspaused;

// Virtual keys that only lock or modify other keys: none (0), Shift, Ctrl,
// Alt, Caps Lock, Num Lock and Scroll Lock.
bool lockormodifierkey(uint32_t vk);

// The name lookup's delay after the caret moves: KeyboardInputDelay in
// milliseconds, 400 when unset, never below 10; read once (the caret moves
// often), again after namedelayreset.
int32_t namedelayms();
void namedelayreset();

// URLHighlight, read once: 0 no link tracking, 1 tracking with an underline,
// any other value tracking without one.
int32_t urlhighlight();
// Forget the setting (tests).
void urlhighlightreset();

// The link last found under the pointer (empty for none).
constexpr size_t URLMAX = 1024;
extern char32_t urltext[URLMAX];
void urlset(const char32_t* text, size_t n);
inline void urlforget() { urltext[0] = 0; }
// Open the link by the development windows' link rule (a text beginning
// "http://", "https://", "mailto:", or "www." with "http://" put in front),
// through the shell's open call owned by owner; any other text opens
// nothing.  The link is forgotten.  Whether something was opened.
bool urlopen(void* owner);

// The pixel rectangle {left, top, right, bottom} of a link from column
// first to column last of the row under pixel row y, in cells of cw by ch.
void urlrect(int32_t first, int32_t last, int32_t y, int32_t cw, int32_t ch, int32_t* rect);
