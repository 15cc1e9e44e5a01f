// A session model on a fresh workspace: the session's spaces and text record
// made, an empty log, a window of 10 rows and 80 columns, and the output
// characters written into the log.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec/aplio.h"
#include "memory/collect.h"
#include "session/sessstart.h"
#include "session/sesstext.h"
#include "session/sessview.h"
#include "sysfns/quadvar.h"
#include "wsfixture.h"

class SessModel : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvarinit();
        wsfresh();
        SESSION = 2;
        PBANNER = 1;
        sessrows = 10;
        sesscols = 80;
        sesssvc = SessionServices{};
        smstart();
        smnosession = 0;
        sessnoprompt = 0;
        sessempty();
        sesstext()->origin = -sessrows;
        sessshown[0] = sessshown[1] = sessshown[2] = 1;
        sessstream = 1;
        charoutput = [](char32_t c) { sessputc(c, 1); };
        lineinput = nullptr;
    }
    void TearDown() override {
        // every reference counted, in the session's spaces and what a load holds apart too
        if (sesstext()) EXPECT_EQ(wscheckguarded(), 0);
        charoutput = nullptr;
        sessheld = SessHeld{};
        smend();
        WsFixture::TearDown();
    }
    // The spaces made again after the end of a run, the log empty.
    static void startagain() {
        sessheld = SessHeld{};
        smstart();
        smnosession = 0;
        sessempty();
    }
    // Lines added oldest first, each with its text (none for an empty one).
    static void addlines(const std::vector<std::u32string>& lines) {
        for (const auto& s : lines) {
            sessaddline(sesstext(), -1, 0);
            if (!s.empty()) sesssetline(0, s.data(), int64_t(s.size()));
        }
    }
    // The logged text of line index.
    static std::u32string logged(int64_t index) {
        int64_t n = 0;
        SessionLine* l = sessline(index);
        const char32_t* s = l ? sesslinetext(l, &n) : nullptr;
        return s ? std::u32string(s, size_t(n)) : std::u32string();
    }
    // Every logged text, oldest first.
    static std::vector<std::u32string> log() {
        std::vector<std::u32string> v;
        for (int64_t i = sesscount() - 1; i >= 0; i--) v.push_back(logged(i));
        return v;
    }
};
