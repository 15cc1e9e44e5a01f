// A fresh workspace with the system variables set up, the session output
// collected in `written` and no line input.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "exec/aplio.h"
#include "memory/wsinit.h"
#include "sysfns/quadvar.h"
#include "wsfixture.h"

inline std::u32string written;
inline void capture(char32_t c) { written += c; }

class SessionFixture : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvarinit();
        wsfresh();
        written.clear();
        charoutput = capture;
        lineinput = nullptr;
        lineimage_clear();
    }
    void TearDown() override {
        charoutput = nullptr;
        lineinput = nullptr;
        WsFixture::TearDown();
    }
};

// A simple value's only element as a double.
inline double scalarof(W v) {
    W* p = P(v);
    switch (ptype(p)) {
    case ET_BOOL: return (*static_cast<uint8_t*>(pdata(p)) & 0x80) ? 1 : 0;
    case ET_INT8: return *static_cast<int8_t*>(pdata(p));
    case ET_INT16: return *static_cast<int16_t*>(pdata(p));
    case ET_INT32: return *static_cast<int32_t*>(pdata(p));
    case ET_FLOAT: return *static_cast<double*>(pdata(p));
    default: ADD_FAILURE() << "type " << ptype(p); return -1;
    }
}
