// A session model on a fresh workspace: the session's spaces and text record
// made, an empty log, a window of 10 rows and 80 columns, and the output
// characters written into the log.
#pragma once

#include <string>
#include <vector>

#include "exec/aplio.h"
#include "session/sessview.h"
#include "sessfixture.h"
#include "sysfns/quadvar.h"

class SessModel : public SessFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvarinit();
        wsfresh();
        SESSION = 2;
        PBANNER = 1;
        startsession();
        sessempty();
        sesstext()->origin = -sessrows;
        charoutput = [](char32_t c) { sessputc(c, 1); };
        lineinput = nullptr;
    }
    void TearDown() override {
        // every reference counted, in the session's spaces and what a load holds apart too
        if (sesstext()) {
            EXPECT_EQ(wscheckguarded(), 0);
        }
        charoutput = nullptr;
        endsession();
    }
    // The spaces made again after the end of a run, the log empty.
    static void startagain() {
        sessheld = SessHeld{};
        smstart();
        smnosession = 0;
        sessquickset();
        sessempty();
    }
    // Lines added oldest first, each with its text (none for an empty one).
    static void addlines(const std::vector<std::u32string>& lines) {
        for (const auto& s : lines) {
            sessaddline(sesstext(), -1, 0);
            if (!s.empty()) sesssetline(0, s.data(), int64_t(s.size()));
        }
    }
    // Every logged text, oldest first.
    static std::vector<std::u32string> log() {
        std::vector<std::u32string> v;
        for (int64_t i = sesscount() - 1; i >= 0; i--) v.push_back(text(i));
        return v;
    }
};
