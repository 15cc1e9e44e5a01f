// The "Xml Spreadsheet" clipboard format: a spreadsheet's table as XML text,
// read into a matrix of its cells.
#pragma once

#include "memory/pocket.h"

// The cell matrix of the 0-ended UTF-8 clipboard text (one reference for the
// caller): numbers, 7-element date vectors, booleans, texts, ⎕NULL for cells
// without a value; simple when every cell is a simple scalar.  DOMAIN ERROR
// for a repeated Workbook, Worksheet or Table, a Table without both counts or
// with a count below 1, a Data element without ss:Type, malformed UTF-8 and
// any error of the XML itself; LIMIT ERROR when the counts overflow.  Cells
// outside the counts are ignored.
W* xmlss_read(const char* text);
