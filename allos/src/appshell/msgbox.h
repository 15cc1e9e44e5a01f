// Message boxes.  Where the window side installs its boxes they are shown
// unless pop-ups are suppressed; otherwise a box's text goes to standard
// error as one line, after its caption when it has one.
#pragma once

#include <cstddef>
#include <cstdint>

// The window side's box: the button chosen.  Null where there are no windows.
struct BoxServices {
    int (*show)(void* owner, const char16_t* text, const char16_t* caption, uint32_t style);
};
extern BoxServices boxsvc;

// Box styles and the answers of Yes and No.
constexpr uint32_t MB_TASKMODALBOX = 0x2000, MB_SYSTEMMODALBOX = 0x1000, MB_INFOICON = 0x40, MB_YESNOBOX = 0x4, MB_WARNICON = 0x30, MB_QUESTIONICON = 0x20,
                   MB_SECONDDEFAULT = 0x100;
constexpr int BOX_YES = 6, BOX_NO = 7;

// Pop-ups are suppressed: QUOREL_NOPOPUPS or RunAsService is non-zero, or the
// process is not interactive (option-word bit 0).
bool suppresspopups();
// A box with the MESSAGEBOX caption template expanded with title: the button
// chosen, or def when the box cannot be shown.
int aplmessagebox(void* owner, const char16_t* text, const char16_t* title, uint32_t style, int def);
// A box with the caption as given: the button chosen, or def when the box
// cannot be shown (the caption and text then go to standard error).
int boxshow(void* owner, const char16_t* text, const char16_t* caption, uint32_t style, int def);
// The same with a printf-style text (UTF-8 arguments) and a UTF-8 caption.
int boxshowf(void* owner, const char* caption, uint32_t style, int def, const char* fmt, ...)
    __attribute__((format(printf, 5, 6)));
// A task-modal information box with the product's title.
void infobox(const char16_t* text);

// An information box with a printf-style text.
void msgbox_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A 4-byte-character text shown as it stands in an information box: its
// length the first 0 within count, else count; characters past U+FFFF as
// surrogate pairs.
// A formatted question in a Yes/No box: whether Yes; yes when nobody can answer.
bool msgbox_yes(const char* fmt, ...);
void msgbox_utf32(const char32_t* text, size_t count);
// A warning box with a caption.
void msgbox_warning(const char* caption, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A line on the Status window in the error colour (`status_vreport`).
void statusprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// UTF-8 text on the Status window, with a line end after it when line; and
// the number of lines it shows (the last one, empty or not, counted).
void statuswrite(const char* text, bool line);
extern uint64_t statuslines;

// Windows' message-box button types and dialog results, and the interpreter's
// names for them: buttons by index in alphabetical order (Abort, Cancel,
// Continue, Ignore, No, OK, Retry, Try Again, Yes), button sets by index (the
// same order of their names), icons by index (none, warning, information,
// question, error).
constexpr uint32_t MBT_OK = 0, MBT_OKCANCEL = 1, MBT_ABORTRETRYIGNORE = 2, MBT_YESNOCANCEL = 3, MBT_YESNO = 4,
                   MBT_RETRYCANCEL = 5, MBT_CANCELTRYCONTINUE = 6, MBT_HELP = 0x4000;
constexpr int MBR_OK = 1, MBR_CANCEL = 2, MBR_ABORT = 3, MBR_RETRY = 4, MBR_IGNORE = 5, MBR_YES = 6, MBR_NO = 7,
              MBR_TRYAGAIN = 10, MBR_CONTINUE = 11;
constexpr int EV_MSGBTN1 = 61, EV_MSGBTN2 = 62, EV_MSGBTN3 = 63;

// Button-set index 0..7 to the Windows button type; INTERNAL ERROR otherwise.
uint32_t msgbox_buttontype(int set);
// The inverse; a type not in the table (MB_OK among them) is set 3.
int msgbox_buttonset(uint32_t type);
// Icon index 0..4 to the Windows icon style; INTERNAL ERROR otherwise.
uint32_t msgbox_icontype(int icon);
// A dialog result to its button index; anything unknown is No (4).
int msgbox_result(int answer);
// The MsgBox event (61-63) of the button pressed under a button type.
int msgbox_event(int answer, uint32_t type);
// The same from a button index.
int msgbox_indexevent(int button, uint32_t type);
