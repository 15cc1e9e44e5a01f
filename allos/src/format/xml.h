// ⎕XML: XML text to and from a matrix of (level tag data attributes type) rows.
#pragma once

void xml_init();
// The handler itself: the left and right arguments in their registers, the
// result in the result register.
void quadxml();
