// The class, property, ownership and event tables of the GUI object system,
// and their lookups by name and by number.
#include "guiobj/guiclass.h"

#include <algorithm>
#include <cstring>

#include "memory/itemvector.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/symtab.h"

namespace {

// {slot count, storage kind} of classes 0 to 90.  NameSpace objects keep the
// six common slot words and one more like every other class that can be
// made: its count of 0 would lay the record over them.
struct ClassRow {
    uint8_t slots, kind;
};
constexpr ClassRow classrows[NGUICLASSES] = {
    {8, 1}, {10, 1}, {8, 1}, {8, 1}, {12, 1}, {12, 1}, {8, 6}, {8, 7}, {8, 8}, {7, 9}, {11, 1}, {8, 1},
    {7, 1}, {11, 1}, {8, 1}, {11, 15}, {7, 16}, {10, 17}, {14, 3}, {19, 3}, {19, 3}, {14, 3}, {16, 3},
    {19, 3}, {9, 24}, {11, 3}, {11, 3}, {11, 3}, {14, 3}, {7, 29}, {7, 30}, {7, 31}, {10, 32}, {7, 33},
    {7, 34}, {10, 1}, {10, 1}, {10, 1}, {10, 38}, {10, 1}, {10, 40}, {10, 1}, {13, 1}, {50, 1}, {10, 1},
    {7, 45}, {10, 1}, {11, 1}, {7, 48}, {10, 1}, {15, 1}, {26, 1}, {12, 1}, {12, 1}, {11, 54}, {10, 1},
    {10, 1}, {12, 1}, {11, 58}, {11, 59}, {7, 60}, {17, 61}, {14, 62}, {7, 63}, {7, 64}, {9, 65}, {13, 1},
    {12, 1}, {13, 68}, {9, 69}, {12, 1}, {13, 71}, {7, 72}, {10, 1}, {15, 74}, {19, 1}, {13, 1}, {13, 1},
    {13, 1}, {15, 1}, {10, 80}, {12, 1}, {12, 1}, {14, 83}, {14, 84}, {7, 85}, {7, 86}, {7, 87}, {11, 88},
    {19, 1}, {13, 1},
};

// Which classes each class may own, by name: the owners, then what they own.
struct OwnRow {
    const char* owners;
    const char* owned;
};
constexpr OwnRow ownrows[] = {
    {"Root",
     "Form Menu MsgBox Font FileBox Printer Bitmap Icon Cursor Clipboard Locator Timer Metafile TipField "
     "Session NameSpace ImageList PropertySheet OCXClass OLEServer OLEClient TCPSocket SysTrayItem "
     "BrowseBox NetClient NetType HTMLRenderer"},
    {"Form",
     "Form Button Static Edit Label MenuBar Menu List Group Scroll Combo SM MsgBox Font FileBox Poly "
     "Ellipse Circle Text Rect Marker Printer Bitmap Icon Cursor Image Clipboard Locator Timer Metafile "
     "MDIClient ToolBar StatusBar TipField TabBar Grid SubForm NameSpace TrackBar RichEdit ProgressBar "
     "TreeView ListView UpDown ImageList PropertySheet Spinner OCXClass OCXControl OLEServer OLEClient "
     "TCPSocket Splitter CoolBar ToolControl SysTrayItem TabControl ColorButton ActiveXControl Calendar "
     "DateTimePicker ComboEx BrowseBox Animation NetControl ButtonEdit HTMLRenderer"},
    {"Button MMControl Animation", "Font Poly Ellipse Circle Text Rect Marker Bitmap Cursor Timer NameSpace"},
    {"Static", "Font Poly Ellipse Circle Text Rect Marker Cursor Image Locator Timer Metafile NameSpace"},
    {"Edit Label List Scroll Combo ComboEx HotKeyControl",
     "Font Poly Ellipse Circle Text Rect Marker Cursor Timer NameSpace"},
    {"MenuBar Menu", "Menu MenuItem Separator Bitmap Timer NameSpace"},
    {"MenuItem ToolButton", "Bitmap Timer NameSpace"},
    {"Separator MsgBox Font FileBox Poly Ellipse Circle Text Rect Marker Icon Cursor Image Clipboard Locator "
     "Timer TabBtn Splitter TabButton BrowseBox SessionStatus SessionEditor SessionScriptCompiler HTMLRenderer",
     "Timer NameSpace"},
    {"Group",
     "Button Static Edit Label List Group Scroll Combo SM Font Poly Ellipse Circle Text Rect Marker Bitmap "
     "Cursor Image Locator Timer Metafile TipField Grid SubForm NameSpace TrackBar RichEdit ProgressBar "
     "TreeView ListView UpDown ImageList Spinner OCXControl Splitter ColorButton Calendar DateTimePicker "
     "ComboEx Animation NetControl ButtonEdit HTMLRenderer"},
    {"SM", "Cursor Timer NameSpace"},
    {"Printer", "Font Poly Ellipse Circle Text Rect Marker Bitmap Icon Image Timer Metafile NameSpace"},
    {"Bitmap", "Font Poly Ellipse Circle Text Rect Marker Image Timer Metafile NameSpace"},
    {"Metafile", "Font Poly Ellipse Circle Text Rect Marker Image Timer NameSpace"},
    {"MDIClient", "Font Poly Ellipse Circle Text Rect Marker Timer SubForm NameSpace"},
    {"ToolBar",
     "Button Static Edit Label Menu List Group Scroll Combo SM MsgBox Font FileBox Poly Ellipse Circle Text "
     "Rect Marker Bitmap Icon Cursor Image Locator Timer Metafile SubForm NameSpace TrackBar RichEdit "
     "ProgressBar TreeView ListView UpDown ImageList Spinner OCXClass OCXControl Calendar DateTimePicker "
     "ComboEx BrowseBox"},
    {"StatusBar",
     "Font FileBox Poly Ellipse Circle Text Rect Marker Bitmap Icon Cursor Image Timer StatusField NameSpace "
     "ProgressBar BrowseBox"},
    {"StatusField", "Menu Timer NameSpace"},
    {"TipField Spinner", "Font Poly Ellipse Circle Text Rect Marker Timer NameSpace"},
    {"TabBar", "Font Poly Ellipse Circle Text Rect Marker Timer TabBtn NameSpace"},
    {"Session",
     "Form MenuBar Menu MsgBox Font FileBox Printer Bitmap Icon Cursor Clipboard Locator Timer Metafile "
     "ToolBar StatusBar TipField TabBar NameSpace ImageList PropertySheet OLEClient TCPSocket CoolBar "
     "ToolControl BrowseBox HTMLRenderer"},
    {"Grid",
     "Button Edit Label Menu Combo MsgBox Font FileBox Poly Ellipse Circle Text Rect Marker Bitmap Icon "
     "Cursor Image Timer NameSpace TrackBar Spinner OCXClass OCXControl ColorButton DateTimePicker BrowseBox "
     "NetControl"},
    {"SubForm",
     "Form Button Static Edit Label MenuBar Menu List Group Scroll Combo SM MsgBox Font FileBox Poly "
     "Ellipse Circle Text Rect Marker Bitmap Icon Cursor Image Locator Timer Metafile MDIClient ToolBar "
     "StatusBar TipField TabBar Grid SubForm NameSpace TrackBar RichEdit ProgressBar TreeView ListView "
     "UpDown ImageList PropertySheet Spinner OCXClass OCXControl TCPSocket Splitter ToolControl TabControl "
     "ColorButton Calendar DateTimePicker ComboEx BrowseBox Animation NetControl ButtonEdit HTMLRenderer"},
    {"NameSpace",
     "Form Menu MsgBox Font FileBox Printer Bitmap Icon Cursor Clipboard Locator Timer Metafile MDIClient "
     "TipField NameSpace ImageList PropertySheet OCXClass OLEServer OLEClient TCPSocket BrowseBox"},
    {"TrackBar RichEdit ProgressBar UpDown",
     "Font Poly Ellipse Circle Text Rect Marker Bitmap Icon Cursor Timer NameSpace"},
    {"TreeView ListView", "Font Poly Ellipse Circle Text Rect Marker Bitmap Icon Cursor Timer NameSpace ImageList"},
    {"ImageList", "Bitmap Icon Cursor Timer NameSpace"},
    {"PropertySheet",
     "MsgBox Font FileBox Poly Ellipse Circle Text Rect Marker Printer Bitmap Icon Cursor Clipboard Locator "
     "Timer Metafile TipField NameSpace PropertyPage BrowseBox"},
    {"PropertyPage",
     "Button Static Edit Label List Group Scroll Combo SM MsgBox Font FileBox Poly Ellipse Circle Text Rect "
     "Marker Printer Bitmap Icon Cursor Image Clipboard Locator Timer Metafile TipField Grid SubForm "
     "NameSpace TrackBar RichEdit ProgressBar TreeView ListView UpDown ImageList Spinner OCXClass OCXControl "
     "TCPSocket Splitter ColorButton Calendar DateTimePicker ComboEx BrowseBox Animation NetControl "
     "ButtonEdit HTMLRenderer"},
    {"OCXClass", "Font Printer Timer NameSpace"},
    {"OCXControl", "Timer NameSpace OLEClient"},
    {"OLEServer",
     "Form Menu MsgBox Font FileBox Printer Bitmap Icon Cursor Clipboard Timer Metafile TipField Session "
     "NameSpace ImageList PropertySheet OCXClass OLEServer OLEClient TCPSocket BrowseBox"},
    {"OLEClient", "Form Timer NameSpace OLEClient TCPSocket"},
    {"TCPSocket",
     "Form Menu MsgBox Font FileBox Printer Bitmap Icon Cursor Clipboard Locator Timer Metafile TipField "
     "NameSpace ImageList PropertySheet OCXClass OLEClient TCPSocket BrowseBox"},
    {"CoolBar", "Menu Timer NameSpace ImageList CoolBand"},
    {"ToolControl",
     "Button Static Edit Label MenuBar Menu List Group Scroll Combo SM MsgBox Font FileBox Bitmap Icon "
     "Cursor Image Locator Timer Metafile SubForm NameSpace TrackBar RichEdit ProgressBar TreeView ListView "
     "UpDown ImageList Spinner OCXClass OCXControl ToolButton ComboEx BrowseBox"},
    {"SysTrayItem", "Menu Icon Timer NameSpace"},
    {"TabControl", "Timer SubForm NameSpace ImageList TabButton"},
    {"ActiveXControl",
     "Form Button Static Edit Label MenuBar Menu List Group Scroll Combo MsgBox Font FileBox Poly Ellipse "
     "Circle Text Rect Marker Printer Bitmap Icon Cursor Image Clipboard Locator Timer Metafile MDIClient "
     "ToolBar StatusBar TipField TabBar Grid SubForm NameSpace TrackBar RichEdit ProgressBar TreeView "
     "ListView UpDown ImageList PropertySheet Spinner OCXClass OCXControl OLEServer OLEClient TCPSocket "
     "Splitter CoolBar ToolControl TabControl ColorButton ActiveXContainer Calendar DateTimePicker ComboEx "
     "BrowseBox Animation NetControl ButtonEdit HTMLRenderer"},
    {"CoolBand",
     "Button Static Edit Label Menu List Group Scroll Combo MsgBox Font FileBox Printer Bitmap Icon Cursor "
     "Clipboard Timer Metafile ToolBar StatusBar TipField Grid SubForm NameSpace TrackBar RichEdit "
     "ProgressBar TreeView ListView UpDown ImageList Spinner OCXClass OCXControl OLEClient TCPSocket "
     "ToolControl TabControl ComboEx BrowseBox"},
    {"Calendar DateTimePicker", "Menu MsgBox Font Cursor Timer NameSpace TCPSocket"},
    {"NetClient", "Timer NameSpace NetClient"},
    {"NetType", "Bitmap Timer NameSpace OLEClient TCPSocket NetClient NetType"},
    {"NetControl", "Timer NameSpace OLEClient NetClient"},
    {"ButtonEdit", "Font Poly Ellipse Circle Text Rect Marker Timer NameSpace ImageList"},
    {"Clip Class DragList VBXControl Interface ColorPicker ColorButton ActiveXContainer", ""},
};

// The events and the methods of classes 0 to 90 in listing order, each row
// ended by 0 (the All event is in no row).
const int16_t classevents[] = {
    241, 242, 50, 130, 131, 132, 133, 134, 137, 139, 94, 0,  // 0 Root
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496, 497, 35,
    480, 481, 482, 483, 484, 485, 30, 411, 95, 241, 242, 38, 39, 441, 442, 0,  // 1 Form
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496, 497,
    241, 242, 30, 45, 0,  // 2 Button
    33, 34, 11, 31, 410, 450, 455, 32, 400, 1, 2, 3, 5, 6, 7, 8, 241, 242, 30, 0,  // 3 Static
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496,
    497, 30, 180, 36, 23, 0,  // 4 Edit
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 1, 2, 3, 5, 6, 7, 8, 30, 0,  // 5 Label
    33, 34, 0,  // 6 MenuBar
    33, 34, 45, 30, 0,  // 7 Menu
    33, 34, 30, 0,  // 8 MenuItem
    33, 34, 0,  // 9 Separator
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496,
    497, 30, 0,  // 10 List
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495,
    496, 497, 30, 0,  // 11 Group
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496, 497,
    30, 440, 37, 0,  // 12 Scroll
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495,
    496, 497, 45, 30, 36, 0,  // 13 Combo
    33, 34, 1, 2, 5, 6, 7, 31, 400, 11, 0,  // 14 SM
    33, 34, 61, 62, 63, 0,  // 15 MsgBox
    33, 34, 241, 242, 30, 0,  // 16 Font
    33, 34, 71, 72, 30, 0,  // 17 FileBox
    33, 34, 11, 1, 2, 3, 5, 400, 30, 0,  // 18 Poly
    33, 34, 11, 1, 2, 3, 5, 400, 30, 0,  // 19 Ellipse
    33, 34, 11, 1, 2, 3, 5, 400, 30, 0,  // 20 Circle
    33, 34, 241, 242, 11, 1, 2, 3, 5, 400, 30, 0,  // 21 Text
    33, 34, 11, 1, 2, 3, 5, 400, 30, 0,  // 22 Rect
    33, 34, 11, 1, 2, 3, 5, 400, 30, 0,  // 23 Marker
    33, 34, 30, 0,  // 24 Printer
    33, 34, 30, 0,  // 25 Bitmap
    33, 34, 30, 0,  // 26 Icon
    33, 34, 30, 0,  // 27 Cursor
    33, 34, 11, 1, 2, 3, 5, 400, 30, 0,  // 28 Image
    33, 34, 120, 30, 0,  // 29 Clipboard
    33, 34, 80, 30, 0,  // 30 Locator
    33, 34, 140, 0,  // 31 Timer
    33, 34, 30, 0,  // 32 Metafile
    0,  // 33 Clip
    0,  // 34 Class
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496, 497,
    30, 0,  // 35 MDIClient
    33, 34, 11, 31, 410, 450, 455, 32, 400, 1, 2, 3, 5, 6, 7, 8, 30, 0,  // 36 ToolBar
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 1, 2, 3, 5, 6, 7, 8, 30, 0,  // 37 StatusBar
    33, 34, 455, 30, 1, 2, 3, 5, 0,  // 38 StatusField
    33, 34, 241, 242, 0,  // 39 TipField
    33, 34, 241, 242, 455, 30, 1, 2, 3, 5, 0,  // 40 TabBtn
    33, 34, 11, 31, 410, 450, 455, 32, 400, 1, 2, 3, 5, 6, 7, 8, 30, 0,  // 41 TabBar
    33, 34, 241, 242, 525, 526, 0,  // 42 Session
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 6, 7, 24, 150, 151, 152, 153, 157, 160,
    161, 162, 163, 164, 165, 302, 304, 175, 176, 190, 191, 192, 193, 194, 195, 196, 210, 223, 224, 225,
    30, 0,  // 43 Grid
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495,
    496, 497, 35, 42, 43, 480, 481, 482, 483, 484, 485, 30, 411, 38, 39, 441, 442, 0,  // 44 SubForm
    0,  // 45 NameSpace
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 30, 440, 37, 0,  // 46 TrackBar
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495,
    496, 497, 470, 36, 30, 0,  // 47 RichEdit
    0,  // 48 DragList
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496,
    497, 30, 0,  // 49 ProgressBar
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495,
    496, 497, 300, 301, 302, 304, 340, 341, 342, 325, 30, 0,  // 50 TreeView
    33, 34, 241, 242, 300, 301, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493,
    494, 495, 496, 497, 320, 322, 340, 341, 342, 325, 176, 30, 0,  // 51 ListView
    33, 34, 11, 31, 410, 450, 455, 32, 400, 1, 2, 3, 6, 7, 30, 420, 0,  // 52 UpDown
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496, 497,
    396, 397, 398, 399, 401, 402, 0,  // 53 MMControl
    33, 34, 0,  // 54 ImageList
    33, 34, 241, 242, 365, 0,  // 55 PropertySheet
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496,
    497, 241, 242, 350, 351, 352, 353, 354, 355, 356, 360, 361, 0,  // 56 PropertyPage
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495,
    496, 497, 420, 421, 30, 180, 23, 36, 0,  // 57 Spinner
    33, 34, 0,  // 58 OCXClass
    33, 34, 0,  // 59 OCXControl
    0,  // 60 VBXControl
    33, 34, 0,  // 61 OLEServer
    33, 34, 0,  // 62 OLEClient
    0,  // 63 Interface
    33, 34, 370, 371, 372, 373, 374, 377, 378, 379, 0,  // 64 TCPSocket
    33, 34, 280, 281, 282, 0,  // 65 Splitter
    33, 34, 11, 31, 410, 450, 455, 32, 400, 480, 481, 482, 483, 484, 485, 0,  // 66 CoolBar
    33, 34, 11, 31, 410, 450, 455, 32, 400, 1, 2, 3, 5, 6, 7, 8, 480, 481, 482, 483, 484, 485, 0,  // 67 ToolControl
    33, 34, 400, 1, 2, 3, 5, 30, 0,  // 68 ToolButton
    33, 34, 1, 2, 3, 5, 861, 862, 863, 864, 0,  // 69 SysTrayItem
    33, 34, 0,  // 70 TabControl
    33, 34, 30, 0,  // 71 TabButton
    0,  // 72 ColorPicker
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496,
    497, 430, 45, 0,  // 73 ColorButton
    33, 34, 533, 0,  // 74 ActiveXContainer
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494,
    495, 496, 497, 533, 30, 534, 0,  // 75 ActiveXControl
    33, 34, 480, 481, 482, 483, 484, 485, 0,  // 76 CoolBand
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495,
    496, 497, 265, 266, 271, 272, 273, 274, 30, 0,  // 77 Calendar
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494,
    495, 496, 497, 267, 45, 46, 30, 0,  // 78 DateTimePicker
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495,
    496, 497, 45, 30, 0,  // 79 ComboEx
    33, 34, 71, 72, 0,  // 80 BrowseBox
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494,
    495, 496, 497, 30, 0,  // 81 HotKeyControl
    33, 34, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494, 495, 496, 497,
    294, 295, 0,  // 82 Animation
    0,  // 83 NetClient
    33, 34, 0,  // 84 NetType
    812, 811, 810, 0,  // 85 SessionStatus
    820, 822, 821, 0,  // 86 SessionEditor
    830, 0,  // 87 SessionScriptCompiler
    33, 34, 0,  // 88 NetControl
    33, 34, 241, 242, 11, 31, 410, 450, 455, 32, 400, 22, 40, 41, 1, 2, 3, 5, 6, 7, 8, 493, 494,
    495, 496, 497, 30, 180, 23, 36, 45, 0,  // 89 ButtonEdit
    33, 34, 840, 841, 842, 843, 844, 846, 848, 0,  // 90 HTMLRenderer
};
const int16_t classmethods[] = {
    240, 135, 136, 138, 143, 145, 148, 510, 512, 520, 521, 93, 92, 146, 511, 25, 509, 263, 264, 376, 992,
    990, 991, 993, 995, 996, 850, 851, 147, 0,  // 0 Root
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 147, 0,  // 1 Form
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 0,  // 2 Button
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 0,  // 3 Static
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 0,  // 4 Edit
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 0,  // 5 Label
    270, 990, 991, 993, 995, 996, 0,  // 6 MenuBar
    270, 990, 991, 993, 995, 996, 147, 0,  // 7 Menu
    270, 990, 991, 993, 995, 996, 0,  // 8 MenuItem
    270, 990, 991, 993, 995, 996, 0,  // 9 Separator
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 0,  // 10 List
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 0,  // 11 Group
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 12 Scroll
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 0,  // 13 Combo
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 14 SM
    270, 990, 991, 993, 995, 996, 147, 0,  // 15 MsgBox
    270, 990, 991, 993, 995, 996, 240, 0,  // 16 Font
    270, 990, 991, 993, 995, 996, 147, 0,  // 17 FileBox
    270, 990, 991, 993, 995, 996, 0,  // 18 Poly
    270, 990, 991, 993, 995, 996, 0,  // 19 Ellipse
    270, 990, 991, 993, 995, 996, 0,  // 20 Circle
    270, 990, 991, 993, 995, 996, 240, 0,  // 21 Text
    270, 990, 991, 993, 995, 996, 0,  // 22 Rect
    270, 990, 991, 993, 995, 996, 0,  // 23 Marker
    270, 990, 991, 993, 995, 996, 100, 101, 102, 103, 460, 146, 0,  // 24 Printer
    270, 990, 991, 993, 995, 996, 90, 91, 260, 261, 146, 0,  // 25 Bitmap
    270, 990, 991, 993, 995, 996, 90, 91, 0,  // 26 Icon
    270, 990, 991, 993, 995, 996, 90, 91, 0,  // 27 Cursor
    270, 990, 991, 993, 995, 996, 0,  // 28 Image
    270, 990, 991, 993, 995, 996, 147, 0,  // 29 Clipboard
    270, 990, 991, 993, 995, 996, 147, 0,  // 30 Locator
    270, 990, 991, 993, 995, 996, 147, 0,  // 31 Timer
    270, 990, 991, 993, 995, 996, 90, 91, 0,  // 32 Metafile
    0,  // 33 Clip
    0,  // 34 Class
    270, 990, 991, 993, 995, 996, 110, 111, 112, 146, 29, 511, 25, 509, 0,  // 35 MDIClient
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 36 ToolBar
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 0,  // 37 StatusBar
    270, 990, 991, 993, 995, 996, 0,  // 38 StatusField
    270, 990, 991, 993, 995, 996, 240, 0,  // 39 TipField
    270, 990, 991, 993, 995, 996, 240, 0,  // 40 TabBtn
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 41 TabBar
    990, 991, 993, 995, 996, 240, 90, 91, 997, 998, 0,  // 42 Session
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 154, 155, 156, 158, 159, 170, 171, 173, 174,
    177, 178, 200, 201, 226, 227, 220, 221, 222, 0,  // 43 Grid
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 0,  // 44 SubForm
    270, 990, 991, 993, 995, 996, 547, 548, 0,  // 45 NameSpace
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 46 TrackBar
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 460, 461, 90, 91, 0,  // 47 RichEdit
    0,  // 48 DragList
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 250, 0,  // 49 ProgressBar
    270, 990, 991, 993, 995, 996, 240, 306, 307, 308, 309, 310, 311, 312, 313, 315, 316, 146, 29, 511,
    25, 509, 0,  // 50 TreeView
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 306, 307, 323, 0,  // 51 ListView
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 52 UpDown
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 390, 391, 392, 393, 394, 395, 403, 404, 405,
    0,  // 53 MMControl
    270, 990, 991, 993, 995, 996, 0,  // 54 ImageList
    270, 990, 991, 993, 995, 996, 240, 366, 367, 511, 509, 147, 0,  // 55 PropertySheet
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 0,  // 56 PropertyPage
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 0,  // 57 Spinner
    270, 990, 991, 993, 995, 996, 550, 551, 552, 553, 554, 556, 580, 585, 540, 541, 542, 0,  // 58 OCXClass
    270, 990, 991, 993, 995, 996, 540, 541, 542, 543, 550, 551, 552, 553, 554, 556, 580, 585, 560,
    0,  // 59 OCXControl
    0,  // 60 VBXControl
    270, 990, 991, 993, 995, 996, 530, 531, 545, 546, 547, 0,  // 61 OLEServer
    270, 990, 991, 993, 995, 996, 540, 541, 542, 543, 550, 551, 552, 553, 554, 556, 580, 585, 0,  // 62 OLEClient
    0,  // 63 Interface
    270, 990, 991, 993, 995, 996, 375, 376, 380, 147, 0,  // 64 TCPSocket
    270, 990, 991, 993, 995, 996, 0,  // 65 Splitter
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 66 CoolBar
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 67 ToolControl
    270, 990, 991, 993, 995, 996, 0,  // 68 ToolButton
    270, 990, 991, 993, 995, 996, 860, 147, 0,  // 69 SysTrayItem
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 70 TabControl
    270, 990, 991, 993, 995, 996, 0,  // 71 TabButton
    0,  // 72 ColorPicker
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 0,  // 73 ColorButton
    270, 990, 991, 993, 995, 996, 543, 0,  // 74 ActiveXContainer
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 545, 546, 547, 0,  // 75 ActiveXControl
    270, 990, 991, 993, 995, 996, 0,  // 76 CoolBand
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 262, 275, 263, 264, 0,  // 77 Calendar
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 263, 264, 0,  // 78 DateTimePicker
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 0,  // 79 ComboEx
    270, 990, 991, 993, 995, 996, 147, 0,  // 80 BrowseBox
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 240, 0,  // 81 HotKeyControl
    270, 990, 991, 993, 995, 996, 146, 29, 511, 25, 509, 290, 291, 292, 293, 0,  // 82 Animation
    0,  // 83 NetClient
    270, 990, 991, 993, 995, 996, 801, 803, 804, 800, 0,  // 84 NetType
    270, 990, 991, 993, 995, 996, 147, 0,  // 85 SessionStatus
    147, 0,  // 86 SessionEditor
    147, 0,  // 87 SessionScriptCompiler
    270, 990, 991, 993, 995, 996, 0,  // 88 NetControl
    270, 990, 991, 993, 995, 996, 240, 146, 29, 511, 25, 509, 0,  // 89 ButtonEdit
    270, 990, 991, 993, 995, 996, 845, 847, 849, 147, 0,  // 90 HTMLRenderer
};

// Events that take no argument when called as methods, and the hidden ones.
constexpr int16_t noargevents[] = {
    30, 33, 45, 46, 50, 61, 62, 63, 90, 91, 92, 100, 101, 102, 103, 110, 112, 135, 145, 147, 148, 250,
    260, 261, 262, 270, 275, 291, 293, 294, 295, 325, 360, 367, 376, 390, 391, 393, 394, 395, 402, 403,
    405, 480, 481, 485, 490, 491, 492, 493, 494, 495, 496, 497, 509, 511, 520, 548, 820, 821, 822, 861,
    862, 863, 864, 990,
};
constexpr int16_t hiddenevents[] = {555, 990, 991, 993, 994, 995, 996, 997, 998};

template <class T, size_t N>
bool among(const T (&set)[N], int v) {
    return std::find(set, set + N, v) != set + N;
}

// Case folded as the names are: ASCII letters only, so that a lookup reads
// the same on every system.
inline char16_t fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Order of a given name and a table name, case ignored; a prefix sorts first.
int namecmpi(const char16_t* a, const char* b) {
    for (;; a++, b++) {
        char16_t x = fold(*a), y = fold(char16_t(uint8_t(*b)));
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}
int namecmpi(const char* a, const char* b) {
    for (;; a++, b++) {
        char16_t x = fold(char16_t(uint8_t(*a))), y = fold(char16_t(uint8_t(*b)));
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}
bool nameeq(const char16_t* a, const char* b) {
    for (;; a++, b++) {
        if (*a != char16_t(uint8_t(*b))) return false;
        if (!*a) return true;
    }
}

// The name indexes: class, property and event numbers sorted by name; the
// first run of each class in the property runs; where each class's event
// and method rows begin.
constexpr int PROPNAMEMOST = 31;   // no property or event name is longer
constexpr int NAMEHASH = 1024;     // a power of two, over twice the names

// FNV-1a of a byte, step by step.
constexpr uint32_t FNVBASIS = 2166136261u;
inline uint32_t fnvstep(uint32_t h, char c) { return (h ^ uint8_t(c)) * 16777619u; }

using FoldedName = char[PROPNAMEMOST + 1];

// A name folded into bytes (out) and its hash: false when it can be no name
// of the tables (a character beyond ASCII, or longer than the longest).
bool foldhash(const char16_t* given, FoldedName out, uint32_t* h) {
    *h = FNVBASIS;
    for (int i = 0;; i++) {
        if (given[i] > 0x7F || i > PROPNAMEMOST) return false;
        if (!(out[i] = char(fold(given[i])))) return true;
        *h = fnvstep(*h, out[i]);
    }
}

// Enter position i, whose folded name is names[i], into hash table t (1 + the position; 0 empty).
void hashenter(int16_t* t, const FoldedName* names, int i) {
    uint32_t h = FNVBASIS;
    for (const char* c = names[i]; *c; c++) h = fnvstep(h, *c);
    while (t[h & (NAMEHASH - 1)]) h++;
    t[h & (NAMEHASH - 1)] = int16_t(i + 1);
}

// The position of the folded name (hash h) in table t over names; -1 when none.
int hashfind(const int16_t* t, const FoldedName* names, const char* name, uint32_t h) {
    for (uint32_t k = h;; k++) {
        int at = t[k & (NAMEHASH - 1)] - 1;
        if (at < 0 || std::strcmp(name, names[at]) == 0) return at;
    }
}

struct Indexes {
    bool built;
    uint8_t classes[NGUICLASSES];
    int16_t props[NGUIPROPS];
    int nprops;
    FoldedName propfold[NGUIPROPS];   // the names in props's order, case folded
    int16_t prophash[NAMEHASH];       // the first position of each folded name
    FoldedName eventfold[NGUIEVENTS];   // the event names in guievents's order, case folded
    int16_t eventhash[NAMEHASH];
    int16_t firstrun[NGUICLASSES + 1];
    int16_t evrow[NGUICLASSES], methrow[NGUICLASSES];
    uint8_t owns[NGUICLASSES][(NGUICLASSES + 7) / 8];
    bool anyclass[NGUIPROPS];   // valid for some class
    uint8_t listed[32768 / 8];  // the event numbers some class lists as a method or event
};
Indexes ix;

void rowstarts(const int16_t* rows, int16_t* starts) {
    int at = 0;
    for (int c = 0; c < NGUICLASSES; c++) {
        starts[c] = int16_t(at);
        while (rows[at]) at++;
        at++;
    }
}

// The classes named in a blank-separated list, each passed to fn.
template <class F>
void eachnamed(const char* list, F fn) {
    char16_t name[32];
    for (const char* s = list; *s;) {
        while (*s == ' ') s++;
        int n = 0;
        while (*s && *s != ' ') name[n++] = char16_t(*s++);
        name[n] = 0;
        if (n) fn(guiclass_find(name));
    }
}

// The property index from its first to its last record whose name equals
// name (case ignored); an empty range when none.
void propsrange(const char16_t* given, int* from, int* to) {
    // folded once into bytes, hashed as folded and compared with the folded names
    FoldedName name;
    uint32_t h;
    *from = 0;
    *to = -1;
    if (!foldhash(given, name, &h)) return;
    int hit = hashfind(ix.prophash, ix.propfold, name, h);
    if (hit < 0) return;
    *from = *to = hit;
    while (*to + 1 < ix.nprops && std::strcmp(name, ix.propfold[*to + 1]) == 0) (*to)++;
}

[[noreturn]] void badname(const char16_t* name) {
    aplerror(ERR_DOMAIN, 97, 0, __FILE_NAME__, __LINE__, name);
}

// The event table's position of an event number; -1 when none.
int eventat(int ev) {
    int lo = 0, hi = NGUIEVENTS - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (guievents[mid].number == ev) return mid;
        if (guievents[mid].number < ev) lo = mid + 1;
        else hi = mid - 1;
    }
    return -1;
}

// A nested vector of n names, each with "on" in front when asked; for no
// name, a one-item vector holding '' (emptyitem) or an empty vector whose
// prototype is ''.
W namesvector(const char* const* names, int n, bool on, bool emptyitem) {
    if (n == 0) {
        if (emptyitem) return itemvector(1, [](UW) { return A(mkstr8("", 0)); });
        W* v = getarray(ET_NESTED, 1, 0);
        W proto = A(mkstr8("", 0));   // the shared empty vector: nothing moves
        static_cast<W*>(pdata(v))[0] = proto;
        return A(v);
    }
    return itemvector(UW(n), [&](UW i) {
        size_t len = std::strlen(names[i]);
        char text[80] = "on";
        std::memcpy(text + 2, names[i], len);
        return A(on ? mkstr8(text, len + 2) : mkstr8(names[i], len));
    });
}

}  // namespace

void guiinit() {
    if (ix.built) return;
    for (int i = 0; i < NGUICLASSES; i++) ix.classes[i] = uint8_t(i);
    std::sort(ix.classes, ix.classes + NGUICLASSES,
              [](uint8_t a, uint8_t b) { return namecmpi(guiclassnames[a], guiclassnames[b]) < 0; });
    ix.nprops = 0;
    for (int i = 0; i < NGUIPROPS; i++)
        if (*guipropnames[i]) ix.props[ix.nprops++] = int16_t(i);
    std::stable_sort(ix.props, ix.props + ix.nprops,
                     [](int16_t a, int16_t b) { return namecmpi(guipropnames[a], guipropnames[b]) < 0; });
    for (int i = 0; i < ix.nprops; i++) {
        const char* n = guipropnames[ix.props[i]];
        int k = 0;
        for (; n[k] && k < PROPNAMEMOST; k++) ix.propfold[i][k] = char(fold(char16_t(uint8_t(n[k]))));
        ix.propfold[i][k] = 0;
        if (i && std::strcmp(ix.propfold[i], ix.propfold[i - 1]) == 0) continue;
        hashenter(ix.prophash, ix.propfold, i);
    }
    for (int i = 0; i < NGUIEVENTS; i++) {
        const char* n = guievents[i].name;
        int k = 0;
        for (; n[k] && k < PROPNAMEMOST; k++) ix.eventfold[i][k] = char(fold(char16_t(uint8_t(n[k]))));
        ix.eventfold[i][k] = 0;
        hashenter(ix.eventhash, ix.eventfold, i);
    }
    int r = 0;
    for (int c = 0; c <= NGUICLASSES; c++) {
        while (r < NGUIPROPRUNS && guiproprows[r].cls < c) r++;
        ix.firstrun[c] = int16_t(r);
    }
    std::memset(ix.anyclass, 0, sizeof ix.anyclass);
    for (const GuiPropRun& run : guiproprows)
        if (run.bits && run.cls < NGUICLASSES)
            for (int p = run.first; p <= run.last; p++) ix.anyclass[p] = true;
    std::memset(ix.listed, 0, sizeof ix.listed);
    for (const int16_t m : classmethods) ix.listed[m / 8] |= uint8_t(1 << (m % 8));
    for (const int16_t e : classevents) ix.listed[e / 8] |= uint8_t(1 << (e % 8));
    rowstarts(classevents, ix.evrow);
    rowstarts(classmethods, ix.methrow);
    ix.built = true;   // the class lookup below needs the class index
    std::memset(ix.owns, 0, sizeof ix.owns);
    for (const OwnRow& row : ownrows)
        eachnamed(row.owners, [&](int owner) {
            eachnamed(row.owned, [&](int c) { ix.owns[owner][c / 8] |= uint8_t(1 << (c % 8)); });
        });
}

int gui_classslots(int cls) { return classrows[cls].slots; }
int gui_classkind(int cls) { return classrows[cls].kind; }

uint8_t propvalid(int prop, int cls) {
    if (prop < 0 || prop >= NGUIPROPS || cls < 0 || cls >= NGUICLASSES) return 0;
    guiinit();
    for (int r = ix.firstrun[cls]; r < ix.firstrun[cls + 1]; r++) {
        const GuiPropRun& run = guiproprows[r];
        if (prop < run.first) return 0;
        if (prop <= run.last) return run.bits;
    }
    return 0;
}

bool guiprop_anyclass(const char16_t* name) {
    guiinit();
    int from, to;
    propsrange(name, &from, &to);
    for (int i = from; i <= to; i++)
        if (ix.anyclass[ix.props[i]] && nameeq(name, guipropnames[ix.props[i]])) return true;
    return false;
}

int guiclass_find(const char16_t* name) {
    guiinit();
    int lo = 0, hi = NGUICLASSES - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = namecmpi(name, guiclassnames[ix.classes[mid]]);
        if (c == 0) return ix.classes[mid];
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return -1;
}

int guiprop_find(const char16_t* name, int cls, int mask, bool fail) {
    guiinit();
    if (mask < 0) {
        for (int i = 0; i < ix.nprops; i++)
            if (nameeq(name, guipropnames[ix.props[i]]) && propvalid(ix.props[i], cls)) return ix.props[i];
    } else {
        int from, to;
        propsrange(name, &from, &to);
        for (int i = from; i <= to; i++)
            if (propvalid(ix.props[i], cls) & mask & 0xFF) return ix.props[i];
    }
    if (fail) badname(name);
    return -1;
}

int guiprop_resolve(W* name, int cls, int kind, int mask, bool fail) {
    char16_t text[2 * GUI_NAMEMAX + 1];
    UW n = 0;
    if (pkind(name) == PK_SYMBOL) {
        UW len = symnamelen(name);
        for (; n < len && n < GUI_NAMEMAX; n++) text[n] = symname(name)[n];
    } else if (pkind(name) != PK_SIMPLE || !(typeinfo[ptype(name)].flags & TF_CHAR) || prank(name) > 1) {
        return -1;
    } else if (ptype(name) == ET_WCHAR8) {
        // the common case, byte by byte
        const uint8_t* b = static_cast<const uint8_t*>(pdata(name));
        for (UW len = prank(name) ? pshape(name)[0] : 1; n < len && n < GUI_NAMEMAX; n++) text[n] = b[n];
    } else {
        char32_t wide[GUI_NAMEMAX + 1];
        UW len = arrtostr32(name, wide, GUI_NAMEMAX);
        for (UW i = 0; i < len; i++) {
            char32_t c = wide[i];
            if (c > 0xFFFF) {
                text[n++] = char16_t(0xD800 + ((c - 0x10000) >> 10));
                text[n++] = char16_t(0xDC00 + (c & 0x3FF));
            } else {
                text[n++] = char16_t(c);
            }
        }
    }
    text[n] = 0;
    if (kind == ';') cls = GC_OCXCONTROL;
    else if (kind == '>') cls = GC_OLECLIENT;
    return guiprop_find(text, cls, mask, fail);
}

void guiprop_check(int32_t obj, int prop, int cls, int kind) {
    if (prop < 0) APLERR(ERR_DOMAIN);
    if (obj == 1 && prop != GP_TYPE) {
        if (prop >= GUI_MEMBERBASE) return;
        if (!(propvalid(prop, GC_ROOT) & PV_GET)) APLERR(ERR_DOMAIN);
    }
    if (prop >= GUI_MEMBERBASE) return;
    if (prop >= NGUIPROPS || !propvalid(prop, kind == ';' ? GC_OCXCONTROL : cls)) APLERR(ERR_DOMAIN);
}

int gui_names(int cls, int kind, const char** out) {
    guiinit();
    int n = 0;
    if (kind == GL_PROPS) {
        for (int p = 0; p < NGUIPROPS; p++) {
            uint8_t v = propvalid(p, cls);
            if (v && !(v & PV_ALIAS)) out[n++] = guipropnames[p];
        }
        return n;
    }
    for (const int16_t* e = (kind == GL_EVENTS ? classevents + ix.evrow[cls] : classmethods + ix.methrow[cls]); *e;
         e++)
        if (!(gui_eventflags(*e) & EVF_HIDDEN)) out[n++] = gui_eventname(*e);
    return n;
}

W guiproplist(int cls) {
    const char* names[NGUIPROPS];
    return namesvector(names, gui_names(cls, GL_PROPS, names), false, false);
}

W guichildlist(int cls) {
    guiinit();
    const char* names[NGUICLASSES];
    int n = 0;
    for (int c = 0; c < NGUICLASSES; c++)
        if (c != GC_NAMESPACE && ix.owns[cls][c / 8] & (1 << (c % 8))) names[n++] = guiclassnames[c];
    return namesvector(names, n, false, false);
}

bool guiown_can(int ownercls, int ownerkind, int cls, int kind) {
    guiinit();
    int row = ownerkind == SK_ROOT ? GC_ROOT
              : ownerkind == GC_OCXCONTROL || ownerkind == GC_VBXCONTROL ? ownerkind
                                                                          : ownercls;
    int col = kind == GC_OCXCONTROL || kind == GC_VBXCONTROL ? kind : cls;
    return ix.owns[row][col / 8] & (1 << (col % 8));
}

uint32_t gui_eventflags(int ev) {
    if (eventat(ev) < 0) return 0;
    if (ev == 0) return 0;
    uint32_t f = among(noargevents, ev) ? EVF_RESULT : EVF_RESULT | EVF_ARG;
    return among(hiddenevents, ev) ? f | EVF_HIDDEN : f;
}

const char* gui_eventname(int ev) {
    int at = eventat(ev);
    return at < 0 ? nullptr : guievents[at].name;
}

int gui_eventnumber(const char16_t* name, bool* byname) {
    guiinit();
    *byname = true;
    FoldedName folded;
    uint32_t h;
    if (foldhash(name, folded, &h))
        if (int at = hashfind(ix.eventhash, ix.eventfold, folded, h); at >= 0) return guievents[at].number;
    *byname = false;
    int64_t v = 0;
    const char16_t* s = name;
    for (; *s >= u'0' && *s <= u'9' && v <= INT32_MAX; s++) v = v * 10 + (*s - u'0');
    return s != name && !*s && v <= INT32_MAX ? int(v) : -1;
}

W gui_listevents(int cls, bool on) {
    const char* names[64];
    return namesvector(names, gui_names(cls, GL_EVENTS, names), on, true);
}

W gui_listmethods(int cls) {
    const char* names[64];
    return namesvector(names, gui_names(cls, GL_METHODS, names), false, true);
}

int gui_membernumber(int cls, const char16_t* name) {
    guiinit();
    for (const int16_t* rows : {classmethods + ix.methrow[cls], classevents + ix.evrow[cls]})
        for (const int16_t* e = rows; *e; e++)
            if (const char* n = gui_eventname(*e); n && nameeq(name, n)) return *e;
    return -1;
}

bool gui_memberanyclass(const char16_t* name) {
    guiinit();
    // the name gui_eventname gives the number, the one gui_membernumber compares
    for (const GuiEventRow& e : guievents)
        if (nameeq(name, e.name) && e.number > 0 && ix.listed[e.number / 8] & (1 << (e.number % 8)) &&
            gui_eventname(e.number) == e.name)
            return true;
    return false;
}

bool guimethod_known(int number) {
    if (number == 0) return false;
    for (int16_t m : classmethods)
        if (m == number) return true;
    return false;
}
