// The OLEClient object as the GUI object system keeps it in every build:
// where its creation properties live (ClassName, ClassID and Moniker in its
// class slots, InstanceMode and LateBind in its flag word, Locale in its
// record), how they are staged, read and changed, and the record's slot for
// the client record of the COM side.  The object's COM object is made and
// released by the COM side through the GUI system's creation table; where
// there is no COM the class has no creation routine and the object is
// never made (LIMIT ERROR "The object could not be created").
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Class slots of an OLEClient object: the three texts given to it; the type
// library and the type that describe its members (references made by the
// type-library reader); the identifier text of that type; the value of its
// last failed call; a cache slot the GUI system fills.
enum OleClientWord : int {
    OC_CLASSNAME = 11, OC_CLASSID = 12, OC_MONIKER = 13, OC_LIBRARY = 14, OC_TYPE = 15, OC_TYPEID = 16,
    OC_LASTERROR = 17, OC_CACHE = 18,
};
// Record bytes: the client record's address and the serial number it was
// made with (the COM side's own: a record loaded with a workspace holds a
// pair that names no live client record), and the Locale.
enum OleClientRecordByte : int { OCR_CLIENT = 11, OCR_LOCALE = 19, OCR_SERIAL = 23 };
// Flag bits: the object's event interfaces are connected; LateBind is 0
// (the types are read in full at creation); InstanceMode, two bits.
constexpr uint32_t OCF_CONNECTED = 0x400, OCF_EARLYBIND = 0x1000;
constexpr int OCF_MODESHIFT = 8;
enum OleInstanceMode : int { IM_EXISTINGFIRST = 0, IM_EXISTINGONLY = 1, IM_NEW = 2 };
// The Locale of an object that was given none: the system's default locale.
constexpr int32_t OLE_DEFAULTLOCALE = 2048;

// Property numbers of the OLEClient's own properties.
enum OleClientProp : int {
    GP_CLASSNAME = 10, GP_CLASSID = 321, GP_MONIKER = 334, GP_LASTERROR = 339, GP_LOCALE = 342,
    GP_INSTANCEMODE = 419, GP_LATEBIND = 443,
};

// Stage a property of an OLEClient being made or changed: false when prop is
// none of its own.  ClassName and ClassID are character vectors, Moniker a
// character array of rank 2 at most, InstanceMode one of its three words,
// LateBind a boolean and Locale an integer.
bool olecli_stageprop(int prop, W* val);
// The staged values that the object keeps in its record, into object n's.
void olecli_build(int32_t n);
// ⎕WG of one of the object's own properties (a new value), 0 for another.
W olecli_getprop(int32_t n, int prop);
// ⎕WS of one: false for another; DOMAIN ERROR for a property given only at
// creation.
bool olecli_setprop(int32_t n, int prop);

// The texts object n keeps in word w, as 16-bit text of at most cap units
// (matrix rows joined by CR LF) into buf of cap + 1: their length.
UW olecli_text(int32_t n, int w, char16_t* buf, UW cap);
// Word w of object n becomes the 0-ended text (a reference of its own).
void olecli_settext(int32_t n, int w, const char16_t* text);
// The object's InstanceMode, LateBind and Locale.
int olecli_instancemode(int32_t n);
bool olecli_latebind(int32_t n);
int32_t olecli_locale(int32_t n);
// The address and serial number the record holds for its client record,
// and their change.
void* olecli_client(int32_t n, uint32_t* serial);
void olecli_setclient(int32_t n, void* client, uint32_t serial);

// Whether COM is to be started: not when the setting NOOLEINITIALIZE (from
// the command line, the environment, the special keys or the built-in
// defaults) reads as a non-zero decimal integer.
bool cominit_wanted();
