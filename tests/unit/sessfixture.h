// A session line store in its own spaces over a fresh workspace: a window of
// 10 rows and 80 columns, every stream shown, no window services, one empty
// input line.
#pragma once

#include <cstdlib>
#include <string>

#include "memory/collect.h"
#include "session/sessstart.h"
#include "session/sesstext.h"
#include "wsfixture.h"

class SessFixture : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        startsession();
        sessaddline(sesstext(), -1, 0);
    }
    void TearDown() override {
        // every reference counted and every block sound, in the session's spaces too
        EXPECT_EQ(wscheckguarded(), 0);
        endsession();
    }
    // The session's spaces and text record made over the workspace, for the
    // window and streams above; no line yet.
    static void startsession() {
        for (const char* s : {"LOG_SIZE", "INPUT_SIZE", "HISTORY_SIZE", "PFKEY_SIZE"}) unsetenv(s);
        sessrows = 10;
        sesscols = 80;
        sesssvc = SessionServices{};
        sessshown[0] = sessshown[1] = sessshown[2] = 1;
        sessstream = 1;
        sessnoprompt = 0;
        smstart();
        smnosession = 0;
        sessquickset();
    }
    // The spaces given back, what a load held apart forgotten, then the workspace.
    void endsession() {
        sessrowmode(0);
        sessheld = SessHeld{};
        smend();
        WsFixture::TearDown();
    }
    static void put(const std::u32string& s) {
        for (char32_t c : s) sessputc(c, 0);
    }
    // The text of line i (0 = newest).
    static std::u32string text(int64_t i) {
        int64_t n;
        const char32_t* t = sesslinechars(sessline(i), &n);
        return t ? std::u32string(t, size_t(n)) : std::u32string();
    }
    // Every line's links lead to its neighbours both ways, each held by its
    // two neighbours (and the newest by the record too).
    static void expectring() {
        int64_t n = st()->count;
        for (int64_t i = 0; i < n; i++) {
            SessionLine* l = sessline(i);
            EXPECT_EQ(reinterpret_cast<SessionLine*>(l->next), sessline((i + 1) % n)) << "line " << i;
            EXPECT_EQ(reinterpret_cast<SessionLine*>(l->prev), sessline((i + n - 1) % n)) << "line " << i;
            EXPECT_EQ(pcount(l->hdr), i == 0 ? 3u : 2u) << "line " << i;
        }
    }
    static bool hastext(int64_t i) { return isref(sessline(i)->chars); }
    static SessionText* st() { return sesstext(); }
};

inline std::string narrow(const std::u32string& s) { return std::string(s.begin(), s.end()); }
