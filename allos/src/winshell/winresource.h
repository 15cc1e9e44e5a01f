// Resource objects that make no window: Cursor and Icon objects loaded from
// their files (and added to an ImageList they sit in), ImageLists and
// Metafiles, and their release (a Bitmap's image too).  Fonts and Printers
// come with the drawing services.
#pragma once

#include <windows.h>

#include <cstdint>

// Where the records keep their handles and sizes: a Cursor's or Icon's
// first and second handle; an ImageList's and a Metafile's width and height
// (float32, as ⎕WG reads a record's Size), an ImageList's list, a
// Metafile's mapping mode (int32) and metafile.
enum ResourceRecordByte : int {
    RR_FIRST = 11, RR_SECOND = 19, RR_WIDTH = 19, RR_HEIGHT = 23, RR_MAPMODE = 27, RR_METAFILE = 40,
    RR_IMAGELIST = 40
};

// Release the handles of resource object n: whether it is one of these
// classes.
bool win_destroyresource(int32_t n);
// Install their creation routines.
void winresource_install();
