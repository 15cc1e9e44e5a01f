// The classes, properties and events of the GUI object system, known by
// number everywhere: what each class is made of (slot count, storage kind),
// which property it has and how it may be used (propvalid, read from the runs
// of sysfns/guitables, the one copy of that data), the name indexes, which
// class may own which, and the event and method rows of the classes with the
// flags of the events.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "sysfns/guitables.h"

// Class numbers the object code names.
enum GuiClassNo : int {
    GC_ROOT = 0, GC_FORM = 1, GC_BUTTON = 2, GC_STATIC = 3, GC_EDIT = 4, GC_LABEL = 5, GC_MENUBAR = 6, GC_MENU = 7,
    GC_MENUITEM = 8, GC_SEPARATOR = 9, GC_LIST = 10, GC_GROUP = 11, GC_SCROLL = 12, GC_COMBO = 13, GC_MSGBOX = 15,
    GC_FONT = 16, GC_FILEBOX = 17, GC_BITMAP = 25, GC_ICON = 26, GC_CURSOR = 27, GC_CLIPBOARD = 29,
    GC_LOCATOR = 30, GC_TIMER = 31, GC_CLIP = 33, GC_CLASS = 34, GC_MDICLIENT = 35, GC_TOOLBAR = 36,
    GC_STATUSBAR = 37, GC_STATUSFIELD = 38, GC_TABBTN = 40, GC_TABBAR = 41, GC_SESSION = 42, GC_GRID = 43, GC_SUBFORM = 44, GC_NAMESPACE = 45, GC_DRAGLIST = 48,
    GC_OCXCLASS = 58, GC_OCXCONTROL = 59, GC_VBXCONTROL = 60, GC_OLESERVER = 61, GC_OLECLIENT = 62,
    GC_INTERFACE = 63, GC_TCPSOCKET = 64, GC_COOLBAR = 66, GC_TOOLCONTROL = 67, GC_TABCONTROL = 70, GC_COLORPICKER = 72, GC_COLORBUTTON = 73, GC_ACTIVEXCONTROL = 75, GC_BROWSEBOX = 80, GC_NETCLIENT = 83,
    GC_NETTYPE = 84, GC_SESSIONSTATUS = 85, GC_SESSIONEDITOR = 86, GC_SESSIONSCRIPTCOMPILER = 87,
    GC_NETCONTROL = 88, GC_HTMLRENDERER = 90, GC_ANIMATION = 82,
    GC_TRACKBAR = 46, GC_RICHEDIT = 47, GC_PROGRESSBAR = 49, GC_COMBOEX = 79,
    GC_SM = 14, GC_METAFILE = 32, GC_TIPFIELD = 39, GC_TREEVIEW = 50, GC_LISTVIEW = 51, GC_UPDOWN = 52,
    GC_IMAGELIST = 54, GC_PROPERTYSHEET = 55, GC_SPINNER = 57, GC_SPLITTER = 65, GC_CALENDAR = 77,
    GC_DATETIMEPICKER = 78, GC_BUTTONEDIT = 89, GC_PROPERTYPAGE = 56, GC_TOOLBUTTON = 68, GC_COOLBAND = 76, GC_TABBUTTON = 71,
    GC_PRINTER = 24, GC_SYSTRAYITEM = 69,
};

// Style codes (the position of each word in the Style property's list) the object code names.
enum GuiStyleNo : int {
    ST_PUSH = 0, ST_TOGGLE = 1, ST_CHECK = 2, ST_RADIO = 3, ST_DEFPUSH = 4, ST_MULTI = 5, ST_SINGLE = 6,
    ST_DROPEDIT = 7, ST_DROP = 8, ST_SIMPLE = 9, ST_BLACKFRAME = 10, ST_VERT = 18,
    ST_CAPSLOCK = 31, ST_NUMLOCK = 32, ST_SCROLLLOCK = 33, ST_INSREP = 34, ST_SELRANGE = 44,   // Selection
    ST_COMMANDLINK = 57,
};

// Storage kinds that are not class numbers: the Root's, the window classes',
// the drawn classes', and the code of a plain namespace.
constexpr int SK_ROOT = 0, SK_WINDOW = 1, SK_DRAWN = 3, SK_PLAINNS = '-';

// Property numbers the object code names.
enum GuiPropNo : int {
    GP_TYPE = 0, GP_CAPTION = 1, GP_SPLITOBJ1 = 2, GP_SPLITOBJ2 = 3, GP_INTERVAL = 13, GP_TEXT = 16, GP_POSN = 17, GP_SIZE = 20, GP_LSTYLE = 34, GP_DIRECTORY = 42,
    GP_BROWSEFOR = 43, GP_TARGET = 44, GP_STARTIN = 45, GP_HASEDIT = 46, GP_FILTERS = 47, GP_FILE = 48,
    GP_FILEMODE = 53, GP_STYLE = 54, GP_BTNS = 55, GP_COORD = 59, GP_DEFAULT = 65, GP_BORDER = 67, GP_JUSTIFY = 68, GP_EVENT = 77,
    GP_ALLEVENTS = 78, GP_STEP = 134, GP_VSCROLL = 135, GP_HSCROLL = 136, GP_SIZEABLE = 142, GP_MOVEABLE = 143,
    GP_SYSMENU = 144, GP_MAXBUTTON = 145, GP_MINBUTTON = 146, GP_FONT = 153, GP_FONTOBJ = 154, GP_PRINTLIST = 156, GP_FCOL = 165, GP_BCOL = 166, GP_BTNPIX = 170, GP_ICON = 171,
    GP_ICONOBJ = 172, GP_CURSOR = 173, GP_CURSOROBJ = 174, GP_INDEX = 176, GP_YRANGE = 177, GP_XRANGE = 178,
    GP_STATE = 64, GP_ACTIVE = 69, GP_VISIBLE = 70,
    GP_DATA = 180, GP_ATTACH = 181, GP_YIELD = 193, GP_3D = 194, GP_EDGESTYLE = 195, GP_HINTOBJ = 215, GP_TIPOBJ = 217,
    GP_FIELDTYPE = 219, GP_DECIMALS = 221, GP_VALIDIFEMPTY = 223, GP_FORMATSTRING = 225, GP_VALUE = 237,
    GP_TRANSLATE = 278, GP_ACCELERATOR = 280, GP_KEEPONCLOSE = 323, GP_DRAWMODE = 343, GP_RADIUSMODE = 344, GP_CAPTION2 = 448,
    GP_METHODLIST = 449, GP_CHILDLIST = 450, GP_EVENTLIST = 451, GP_PROPLIST = 452,
    GP_ITEMS = 14, GP_SPINITEMS = 15, GP_ROWS = 61, GP_ALIGN = 62, GP_THUMB = 132, GP_RANGE = 133, GP_LIMITS = 138, GP_ICONPOSN = 289,
    GP_TICKALIGN = 293, GP_HASTICKS = 295, GP_SHOWTHUMB = 296, GP_PARAFORMAT = 301, GP_MULTICOLUMN = 312,
    GP_RTFTEXT = 227, GP_PAGEWIDTH = 302, GP_MASKCOL = 387, GP_ALPHABLEND = 388, GP_SORTITEMS = 420,
    GP_DRAGITEMS = 83, GP_VIEW = 84, GP_DEPTH = 88, GP_INDENTS = 89, GP_REPORTINFO = 95, GP_REPORTIMAGEINDEX = 100, GP_REPORTBCOL = 101, GP_COLTITLES = 96, GP_IMAGEINDEX = 97, GP_SELIMAGEINDEX = 98,
    GP_IMAGELIST = 93, GP_IMAGELISTOBJ = 94, GP_HEADERIMAGELIST = 102, GP_HEADERIMAGEINDEX = 103,
    GP_COLTITLEALIGN = 257, GP_ITEMGROUPS = 427, GP_ITEMGROUPMETRICS = 428,
    GP_CANCEL = 66, GP_AUTOARRANGE = 85, GP_HEADER = 86, GP_WRAP = 87, GP_HASLINES = 90, GP_HASBUTTONS = 91,
    GP_WRAP2 = 137, GP_HELPBUTTON = 147, GP_CHECKED = 151, GP_DRAGABLE = 152, GP_ONTOP = 169, GP_READONLY = 224,
    GP_WANTSRETURN = 311, GP_HASCLEARBUTTON = 444, GP_IMAGESIZE = 58,
    GP_ACCEPTFILES = 310, GP_BANDBORDERS = 359, GP_CHILDEDGE = 360, GP_DBLCLICKTOGGLE = 361, GP_FIXEDORDER = 362, GP_VARIABLEHEIGHT = 363,
    GP_NEWLINE = 367, GP_GRIPPERMODE = 369, GP_TABINDEX = 423, GP_HINT = 214, GP_TIP = 216, GP_TABOBJ = 218, GP_TABSIZE = 349,
    GP_FIRSTDAY = 117, GP_MAXSELCOUNT = 118, GP_SELDATE = 119, GP_DATETIME = 120, GP_MINDATE = 121,
    GP_MAXDATE = 122, GP_CALENDARCOLS = 123, GP_TODAY = 124, GP_HASTODAY = 125, GP_CIRCLETODAY = 126, GP_WEEKNUMBERS = 127, GP_MONTHDELTA = 128, GP_HASCHECKBOX = 129, GP_DATEFIELD = 130, GP_CUSTOMFORMAT = 131, GP_SELITEMS = 139, GP_SELTEXT = 140, GP_IMAGECOUNT = 304, GP_MASKED = 305, GP_MAPCOLS = 306,
    GP_CUE = 440, GP_SHOWCUEWHENFOCUSED = 441, GP_ELEVATED = 438, GP_NOTE = 439, GP_POPUP = 288, GP_SHOWCAPTIONS = 370,
    GP_BUTTONSACCEPTFOCUS = 442,
    GP_AUTOPLAY = 393, GP_ANIMTRANSPARENT = 394, GP_ANIMALIGN = 395,
    GP_BARSTYLE = 22, GP_MULTILINE = 348, GP_TRANSPARENT = 358, GP_DIVIDER = 365, GP_SHOWDROPDOWN = 372,   // of the bars
    GP_TEXTSIZE = 192, GP_FONTLIST = 155, GP_IMAGELISTOBJ2 = 385, GP_IMAGEINDEX2 = 386,   // of a Menu and a MenuItem
};

// The bits of a propvalid entry.
constexpr uint8_t PV_SET = 1;      // may be assigned to an existing object
constexpr uint8_t PV_GET = 2;      // may be read, and is listed by PropList
constexpr uint8_t PV_STYLE = 4;    // a window-style switch
constexpr uint8_t PV_CREATE = 8;   // may be given at creation
constexpr uint8_t PV_ALIAS = 16;   // an older name, left out of PropList

// Numbers from 4096 on name members of OLE and ActiveX objects.
constexpr int GUI_MEMBERBASE = 4096;
// Names are looked at up to this many characters.
constexpr int GUI_NAMEMAX = 255;

// Build the name indexes (again: the same arrays).  Every lookup below calls
// it when it has not run.
void guiinit();

// The slot count (slot words from word 5 of an object pocket) and storage
// kind of a class.
int gui_classslots(int cls);
int gui_classkind(int cls);

// The propvalid byte of a property (0 to 452) for a class (0 to 90); 0 outside.
uint8_t propvalid(int prop, int cls);

// A class by name, case ignored; -1 when none.
int guiclass_find(const char16_t* name);

// A property by name for a class: the first namesake whose propvalid entry has
// a bit of mask's low 8 bits; a negative mask asks for the exact spelling and
// any non-zero entry.  -1 when none, or with fail DOMAIN ERROR "Invalid
// property name: " and the name.
int guiprop_find(const char16_t* name, int cls, int mask, bool fail);

// Whether guiprop_find(name, cls, -1, false) finds a property for some class:
// one lookup of the name, not one per class.
bool guiprop_anyclass(const char16_t* name);

// guiprop_find of a name given as a simple character array of rank 0 or 1 or
// a symbol node (anything else: -1), cut to 255 characters.  The storage kind
// code of an OCXControl (';') or OLEClient ('>') looks at that class's own
// properties (no control members are known in this build).
int guiprop_resolve(W* name, int cls, int kind, int mask, bool fail);

// Whether object obj (of class cls and storage kind) may use property prop:
// returns, or DOMAIN ERROR.
void guiprop_check(int32_t obj, int prop, int cls, int kind);

// The names a class lists, in listing order, into out (room for NGUIPROPS):
// its properties but the older aliases, or its events or its methods but the
// hidden ones.  Their count.
enum GuiListKind : int { GL_PROPS, GL_EVENTS, GL_METHODS };
int gui_names(int cls, int kind, const char** out);

// PropList of a class: the names of the properties it lists, in number
// order (an empty vector of prototype '' when none); a new pocket.
W guiproplist(int cls);
// ChildList of a class: the classes it may own, NameSpace left out.
W guichildlist(int cls);

// Whether an owner of class ownercls (the Root's row for storage kind 0, the
// storage kind's row for 59 and 60) may own an object of class cls and
// storage kind.
bool guiown_can(int ownercls, int ownerkind, int cls, int kind);

// ---- events ---------------------------------------------------------------------------------------
constexpr uint32_t EVF_RESULT = 0x20, EVF_ARG = 0x04, EVF_HIDDEN = 0x10000;
// The flags of an event (0 for a number not in the table) and its name (null).
uint32_t gui_eventflags(int ev);
const char* gui_eventname(int ev);
// An event by name (1 to 1022 characters, case ignored) or by a string of
// decimal digits; -1 when neither.  *byname tells which.
int gui_eventnumber(const char16_t* name, bool* byname);
// EventList and MethodList of a class: the names of its row in order, the
// hidden ones left out, each with "on" in front when asked; a class with
// none gives a one-item vector holding ''.  New pockets.
W gui_listevents(int cls, bool on);
W gui_listmethods(int cls);
// The method or event of a class named exactly (case counts), its methods
// searched first; -1 when it has none of the name.
int gui_membernumber(int cls, const char16_t* name);
// Whether gui_membernumber(cls, name) finds a member for some class: one
// pass over the events, not one per class.
bool gui_memberanyclass(const char16_t* name);
// Whether some class lists number as a method.
bool guimethod_known(int number);
