// The image objects that make no window: Icon and Cursor (bitmaps_win32),
// ImageList (imagelist_win32) and Metafile (metafile_win32), their handles
// in their records and their release.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "graphics/dib.h"
#include "memory/pocket.h"

// Where the records keep their handles and sizes: a Cursor's or Icon's
// first and second handle; an ImageList's and a Metafile's width and height
// (float32, as ⎕WG reads a record's Size), an ImageList's list, a
// Metafile's mapping mode (int32) and metafile.
enum ResourceRecordByte : int {
    RR_FIRST = 11, RR_SECOND = 19, RR_WIDTH = 19, RR_HEIGHT = 23, RR_MAPMODE = 27, RR_METAFILE = 40,
    RR_IMAGELIST = 40
};

// A stored width or height in pixels; one not given is d.
int imageobj_storedsize(const uint8_t* r, int at, int d);

// Release the handles of object n: whether it is one of these classes.
bool win_destroyresource(int32_t n);
// Install their creation routines and services, and start GDI+.
void winresource_install();
// The Clipboard's creation routine and services (clipboard_win32).
void clipboard_install();
// The window that opens the clipboard for the program's writes and owns
// what they put there (made at first use).
HWND clipboard_owner();
// A new movable block holding a copy of g's bytes (all GlobalSize of
// them); null when it cannot be made.
HGLOBAL globalcopy(HGLOBAL g);

// ---- ImageList ----
// Whether version 6 of the common controls is active; whether full-colour
// themed images can show: that, and the screen has 32 bits per pixel.
bool commoncontrols6();
bool themebitmapsok();
// The list of ImageList object n (null for none, or n no ImageList).
HIMAGELIST imagelist_handle(int32_t n);
// The list of the k-th ImageList a kept value of image lists names (one
// list is the first; a vector names them in turn): null where it names none.
HIMAGELIST imagelist_named(W v, int k);
// The list of the ImageList object n sits in, or null.
HIMAGELIST imagelist_parentlist(int32_t n);
// Append child n's icon or cursor to its parent list: false when the list
// refuses it (there is none: true).
bool imagelist_addicon(int32_t n, HICON h);
// Append a Bitmap child's image to its parent list, recoloured when the
// list's MapCols asks and with colour mask (a COLORREF, or CLR_NONE for
// none) transparent: false when the list refuses it.
bool imagelist_addbitmap(int32_t n, DibBlock b, COLORREF mask);
void imagelist_install();
void imagelist_destroy(uint8_t* r);

// ---- Metafile ----
// The open recording of Metafile n, started (with its picture so far
// replayed into it) when there is none.
HDC metarecord(int32_t n);
// Close Metafile n's recording, if one is open: its picture (null for none).
HMETAFILE metaclose(int32_t n);
// Play a picture into a device context.
void metaplay(HDC dc, HMETAFILE mf);
void metafile_install();
void metafile_destroy(int32_t n, uint8_t* r);
