// The FileWrite method of Icon and Cursor objects: the File name, with its
// default extension, must name a file of the object's own type; the window
// side writes the image with its own mask.
#pragma once

#include <cstddef>
#include <cstdint>

enum ImageFileEvent : int { EV_FILEREAD = 90, EV_FILEWRITE = 91 };

// Object n's File with the default extension of its class (".ICO", ".CUR",
// ".WMF" or a RichEdit's ".RTF") completed, as 0-ended text in name (cap
// characters); false when it has none.
bool iconobj_filename(int32_t n, char16_t* name, size_t cap);
// FileWrite of Icon or Cursor n: DOMAIN ERROR "This object cannot be saved
// to this type of file" for a File of another type, LIMIT ERROR "The
// specified array is too large for this operation" for an image above 256
// pixels, DOMAIN ERROR when the file could not be written.  The code
// gui_doaction answers; GUI_NOTMINE for other classes and methods.
int32_t iconobj_filemethod(int32_t n, int ev, int perform);
