// Character arrays and nested vectors of them built for tests of text values
// (call under a reserve, so that none moves while the next is made).
#pragma once

#include <initializer_list>
#include <string>

#include "memory/memory.h"
#include "memory/pockutil.h"

namespace {

// A character array of type and shape, its elements from text (code points).
W* chars(uint32_t type, std::initializer_list<UW> shape, const std::u32string& text) {
    UW count = 1;
    for (UW s : shape) count *= s;
    W* p = getarray(type, uint32_t(shape.size()), count);
    UW k = 0;
    for (UW s : shape) pshape(p)[k++] = s;
    for (UW i = 0; i < count; i++) {
        void* d = pdata(p);
        if (type == ET_WCHAR32) static_cast<uint32_t*>(d)[i] = text[i];
        else if (type == ET_WCHAR16) static_cast<uint16_t*>(d)[i] = uint16_t(text[i]);
        else static_cast<uint8_t*>(d)[i] = uint8_t(text[i]);
    }
    return p;
}

W* nested(std::initializer_list<W*> items) {
    W* p = getarray(ET_NESTED, 1, items.size());
    UW i = 0;
    for (W* it : items) static_cast<W*>(pdata(p))[i++] = A(it);
    return p;
}

}  // namespace
