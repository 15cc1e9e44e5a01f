// The development environment's own edit controls and its small modal
// prompts: an edit control given the session's behaviour (the key hook of
// its owner, dead keys, Unicode paste), a one-line text prompt, a number
// prompt and the prompt for an object's new name and kind.  The dialogs'
// templates are made in memory.
#pragma once

#include <windows.h>

#include <cstdint>

// Window properties of a subclassed edit control.
constexpr int32_t WP_PREVPROC = 49;    // its previous window procedure (marks it subclassed)
constexpr int32_t WP_DEADKEYS = 50;    // non-zero: dead keys are the standard procedure's
constexpr int32_t WP_KEYHOOK = 94;     // a KeyHook its owner watches key presses through

struct KeyHook {
    void (*callback)(HWND w, UINT msg, WPARAM wp, LPARAM lp, void* user);
    void* user;
};

// Give an edit control the session's behaviour, once (nothing for a null
// window or one already subclassed).
void subclasscontrol(HWND w);
LRESULT CALLBACK editsubclass_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

constexpr int32_t PROMPT_TEXTCAP = 256;   // characters of a text prompt's buffer, its 0 included

struct TextPrompt {
    const wchar_t* caption;
    const wchar_t* label;     // null: none
    wchar_t* text;            // PROMPT_TEXTCAP characters: the initial text, the answer
    int32_t subclass;         // non-zero: the field gets subclasscontrol
    uint32_t selection;       // start | end << 16; 0 selects all
};
struct NumberPrompt {
    const wchar_t* caption;   // null: the template's
    const wchar_t* label;     // null: the template's
    int32_t result;
};
struct ObjectKindPrompt {
    wchar_t* name;
    int32_t cap;              // characters of name, its 0 included
    int32_t kind;             // 0-9: radio button 100 + kind checked first
};

// The text prompt: 1 for OK (the field's text in the buffer), 0 otherwise.
INT_PTR prompt_text(HWND owner, TextPrompt* p);
// The number prompt: 1 for OK (the number typed in result), 2 for Cancel
// (result untouched).
INT_PTR prompt_number(HWND owner, NumberPrompt* p);
// The object-kind prompt: 1 << (checked button - 100) for OK (the name
// copied), 0 for Cancel.
INT_PTR prompt_objectkind(HWND owner, ObjectKindPrompt* p);

// The identifiers of the prompts' fields.
enum : int {
    PROMPT_TEXTLABEL = 100, PROMPT_TEXTFIELD = 101, PROMPT_NUMBERLABEL = 98, PROMPT_NUMBERFIELD = 99,
    PROMPT_NAMEFIELD = 3, PROMPT_KINDFIRST = 100
};
