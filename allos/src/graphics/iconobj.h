// The FileRead and FileWrite methods of Icon and Cursor objects: the File
// name, with its default extension, must name a file of the object's own
// type to be written; the window side reads the image and writes it with
// its own mask.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

enum ImageFileEvent : int { EV_FILEREAD = 90, EV_FILEWRITE = 91 };

// Object n's File with the default extension of its class (".BMP", ".ICO",
// ".CUR", ".WMF" or a RichEdit's ".RTF", ".DLL" for the library of a (library resource) pair)
// completed, as 0-ended text in name (cap characters), the pair's resource
// in *res (0 for none) when res is given; false when it has none.  A pair
// with an empty library name (the program's own resources) counts as one.
bool iconobj_filename(int32_t n, char16_t* name, size_t cap, W* res = nullptr);
// FileRead of Icon or Cursor n loads its File again (the window side's
// errors); FileWrite of Icon or Cursor n: DOMAIN ERROR "This object cannot be saved
// to this type of file" for a File of another type, LIMIT ERROR "The
// specified array is too large for this operation" for an image above 256
// pixels, DOMAIN ERROR when the file could not be written.  The code
// gui_doaction answers; GUI_NOTMINE for other classes and methods.
int32_t iconobj_filemethod(int32_t n, int ev, int perform);
