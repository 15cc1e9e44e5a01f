// Windows metafiles read from and written to .WMF files: the placeable and
// plain layouts of imagefiles, with the metafile made or read by GDI.
#pragma once

#include <windows.h>

#include "graphics/imagefiles.h"

// A metafile from the file at path (UTF-8): 0 with the metafile in *mf and
// its size in 0.01 mm and, for a placeable file, in screen pixels (else
// 0 0) in info and px, py; 102 when the file cannot be read, 11 for content
// that is not a metafile, 10 when GDI refuses the bits (its error in *os).
int readwmffile(const char* path, HMETAFILE* mf, WmfInfo* info, int32_t* px, int32_t* py, DWORD* os);
// Write a metafile of the given size in 0.01 mm as a placeable file at
// path (UTF-8): whether every byte went.
bool writewmffile(HMETAFILE mf, int32_t width, int32_t height, const char* path);
