// Message boxes.  Where the window side installs its boxes they are shown
// unless pop-ups are suppressed; otherwise a box's text goes to standard
// error as one line, after its caption when it has one.
#pragma once

#include <cstdint>

// The window side's box: the button chosen.  Null where there are no windows.
struct BoxServices {
    int (*show)(void* owner, const char16_t* text, const char16_t* caption, uint32_t style);
};
extern BoxServices boxsvc;

// Box styles and the answers of Yes and No.
constexpr uint32_t MB_TASKMODALBOX = 0x2000, MB_INFOICON = 0x40, MB_YESNOBOX = 0x4, MB_WARNICON = 0x30,
                   MB_SECONDDEFAULT = 0x100;
constexpr int BOX_YES = 6, BOX_NO = 7;

// Pop-ups are suppressed: QUOREL_NOPOPUPS or RunAsService is non-zero, or the
// process is not interactive (option-word bit 0).
bool suppresspopups();
// A box with the MESSAGEBOX caption template expanded with title: the button
// chosen, or def when the box cannot be shown.
int aplmessagebox(void* owner, const char16_t* text, const char16_t* title, uint32_t style, int def);
// A task-modal information box with the product's title.
void infobox(const char16_t* text);

// An information box with a printf-style text.
void msgbox_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A warning box with a caption.
void msgbox_warning(const char* caption, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A line on the Status window, which this build shows on standard error.
void statusprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// UTF-8 text on the Status window, with a line end after it when line; and
// the number of lines it shows (the last one, empty or not, counted).
void statuswrite(const char* text, bool line);
extern uint64_t statuslines;
