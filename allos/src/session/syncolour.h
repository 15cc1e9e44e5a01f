// Syntax colour classes: one byte per character saying what it is (a token
// class of the mini tokeniser, the same as a local, a dfn's name, a system
// command, a matched or mismatched control-structure keyword ...), the table
// that turns a class into the colour scheme's element code, painting with it,
// and the services of I-beams 200 (colour a text) and 201 (list the classes).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Classes past the 27 token classes and their local twins.
constexpr uint8_t SCOL_LOCAL = 27, SCOL_DFN_NAME = 54, SCOL_OBJ_PROP = 55, SCOL_OBJ_EVENT = 56,
                  SCOL_OBJ_METHOD = 57, SCOL_SYS_COMMAND = 58, SCOL_USR_COMMAND = 59, SCOL_OO_ATTRIBUTE = 60,
                  SCOL_OO_MEMBER = 61, SCOL_DFN_DOP = 62, SCOL_DFN_MOP = 63, SCOL_URL = 64, SCOL_LAMP = 65,
                  SCOL_NAMERUN = 66, SCOL_PLAIN = 67, SCOL_JSON_PRIM = 68, SCOL_JSON_KEY = 69,
                  SCOL_JSON_STRING = 70, SCOL_JSON_BOOL = 71, SCOL_JSON_NUMBER = 72;
// A keyword of id k is SCOL_CONTROL + k; mismatched, SCOL_MISMATCH + k.
constexpr uint8_t SCOL_CONTROL = 119, SCOL_MISMATCH = 187, SCOL_MISMATCHSTEP = 68, SCOL_ERROR = 255;
constexpr uint8_t SCOL_DFNOPEN = SCOL_CONTROL + 27, SCOL_DFNCLOSE = SCOL_CONTROL + 30;

// Element codes the painter uses.
constexpr uint8_t ELEM_ERROR = 129, ELEM_BACKGROUND = 254;

// The element code of a class.
uint8_t newcol_element(uint8_t cls);
// Elements (and, when styles is given, style bytes from stylebyelement or-ed
// with overlay's byte of the column when overlay is given) of columns start
// to start+count-1 of a line of n classes.  Past the end of the line the
// default element, or the last class's when it is a comment, an open quote
// or a system command and the span reaches into the line; style 0 there.
void newcol_paint(uint8_t* elements, const uint8_t* colours, UW n, uint8_t* styles, const uint8_t* stylebyelement,
                  const uint8_t* overlay, UW start, UW count, uint8_t defaultelement);

// I-beam 201: the classes as a matrix of category, class, name and element.
void ibeam201(int32_t number);
// I-beam 200: the classes of every character of a text (the lines, or the
// lines and an edit kind), one 16-bit vector per line.
void ibeam200(int32_t number);
