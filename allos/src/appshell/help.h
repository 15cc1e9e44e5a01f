// The help system: a word of APL text (a symbol, a system name, a control
// word, a system command, a GUI name or a user command) to a page of the help
// files in the help folder, shown by the HTML Help viewer; words it does not
// know go to the external help address.  The viewer and the shell's open
// call are entry points that the Windows side binds and that 911⌶ swaps for
// capturing ones, so the page help would show can be asked on any system.
#pragma once

#include <cstddef>
#include <cstdint>

// What a word is (one bit) and, in the low 16 bits, its index.
enum HelpKind : uint32_t {
    HK_NONE = 0,
    HK_SYMBOL = 0x10000000,      // the character's code
    HK_CONTROL = 0x08000000,     // the control word's id
    HK_SYSCMD = 0x00100000,      // position in the system-command table
    HK_PROPERTY = 0x02000000,    // property number
    HK_EVENT = 0x04000000,       // event or method number
    HK_EVENT2 = 0x00200000,      // the same page as HK_EVENT
    HK_CLASS = 0x01000000,       // class number
    HK_SYSFN = 0x20000000,       // system-name class 0, by code
    HK_SYSVAR = 0x40000000,      // class 1
    HK_NILADIC = 0x80000000,     // class 2
    HK_SYSOP = 0x00400000,       // class 3
    HK_USERCMD = 0x00800000,     // "]name"
};

// The viewer's commands and the display command of HTML Help.
constexpr int HELP_SHOWPAGE = 1, HELP_CLOSE = 2, HELP_POPUP = 8, HELP_TOPICDATA = 11;
// The session menu's help commands.
constexpr int HELPCMD_LANG = 61552, HELPCMD_SESSION = 61553, HELPCMD_GUI = 61554, HELPCMD_RELNOTES = 61555,
              HELPCMD_LICENCE = 61557;

// The two entry points: HTML Help (owner, file, command, data) → the viewer's
// window or 0, and the shell's open (owner, verb, file, parameters, folder,
// show code) → above 32 when it opened.  They start as stubs that return 0.
using HtmlHelpEntry = intptr_t (*)(void* owner, const char16_t* file, uint32_t command, uintptr_t data);
using ShellOpenEntry = intptr_t (*)(void* owner, const char16_t* verb, const char16_t* file,
                                    const char16_t* params, const char16_t* folder, int show);
extern HtmlHelpEntry htmlhelpentry;
extern ShellOpenEntry shellopenentry;
// Binds the viewer once before each viewer call (null where there is none),
// and the viewer's last-error text after a failed display (null or empty:
// nothing to tell); the Windows side sets both.
extern void (*loadhtmlhelp)();
extern const char16_t* (*helplasterror)(void* owner);
// The window help belongs to (the session window; null until there is one).
extern void* helpowner;

// The page name of a character, or null when it has none.
const char16_t* symboltopic(char16_t c);
// Classify word without showing anything; its tail is upper-cased in place for
// system names, control words and system commands.  *index gets the low half.
uint32_t helpkind(char16_t* word, int32_t* index);
// The page path of kind OR index, in a static buffer; empty when it has none.
const char16_t* helptopicpath(uint32_t kindword);
// The help path buffer: the help folder, a "\" and the file's name (file index
// 0 to 5); a negative index leaves only the folder.
const char16_t* helpfile(int file);
// The one gateway to the viewer.
intptr_t helpcommand(void* owner, int command, uintptr_t number);
// Show the help for word (modified as helpkind does); its kind.
uint32_t helpword(char16_t* word);
// The session menu's help command (negative: close the viewer).
void helpmenu(int command);
// Open the named file of the help folder (it may carry "::/" and a page).
intptr_t helpopen(const char16_t* name);
// The address ExternalHelpURL makes of word, into out (cap units): its one
// "%s" replaced by the word's UTF-8 bytes percent-encoded, every other "%"
// literal.  0 when the setting is absent or the address does not fit; else
// its length.
size_t externalhelpurl(const char16_t* word, char16_t* out, size_t cap);
void helpexternal(const char16_t* word);
void helpusercommand(const char16_t* name);

// 911⌶: what help for text would open (the help file with its page, the
// external address or the user command's file), into out (cap units, a 0
// after); no window opens.  Its length, 0 when help would open nothing.
size_t helptarget(const char16_t* text, size_t n, char16_t* out, size_t cap);
