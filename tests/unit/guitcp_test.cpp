// TCPSocket objects on loopback: listening, connecting, accepting, text and
// bytes both ways, the peer's close and a refused connection, all seen as
// the events the pump posts; TCPSend's checks and TCPGetHostID.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "guifixture.h"
#include "guiobj/guitable.h"
#include "guiobj/guitcp.h"
#include "state/space.h"

namespace {

// An event as the pump posted it: what it carried as text, or as a number.
struct Posted {
    int32_t obj;
    int ev;
    std::u32string text;
    int64_t number;
};
std::vector<Posted> posted;

void record(int32_t obj, int ev, W* value) {
    Posted p{obj, ev, {}, -1};
    if (isref(*value)) {
        W* v = P(*value);
        if (typeinfo[ptype(v)].flags & TF_CHAR) {
            std::u32string t(pocketcount(v) + 1, U'\0');
            t.resize(arrtostr32(v, t.data(), pocketcount(v)));
            p.text = t;
        } else if (pocketcount(v) == 1) {
            p.number = pock_intat(v, 0, -1);
        } else {
            for (UW i = 0; i < pocketcount(v); i++) p.text += char32_t(pock_intat(v, i, -1));
        }
    }
    posted.push_back(p);
}

class GuiTcp : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        posted.clear();
        tcp_post = record;
    }
    void TearDown() override {
        tcp_post = nullptr;
        GuiFixture::TearDown();
    }
    // The object that the root's name holds.
    static int32_t obj(const char16_t* name) {
        W* node = find_symbol_in(P(rootns()[NS_TREE]), name, std::char_traits<char16_t>::length(name), ET_WCHAR16, 1);
        return node ? guins_obj(P(symget(node))) : 0;
    }
    // Pump until an event ev of object o has been posted: its record.
    static const Posted* waitfor(int32_t o, int ev) {
        for (int i = 0; i < 5000; i++) {
            for (const Posted& p : posted)
                if (p.obj == o && p.ev == ev) return &p;
            tcp_pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nullptr;
    }
    // TCPSend on object o with a message of the value of the name msg.
    static uint32_t send(int32_t o, const char16_t* msg) {
        W* node = find_symbol_in(P(rootns()[NS_TREE]), msg, std::char_traits<char16_t>::length(msg), ET_WCHAR16, 1);
        ProtectedLocal m;
        protpush(&m, si_ref(symget(node)));
        uint32_t e = apl_catch([&] { tcp_send(o, &m.pocket); });
        protdrop(&m);
        return e;
    }
    // A server S listening on loopback, a client C connected to it and the
    // server's end A of the connection.
    void connected(const char32_t* clientstyle) {
        run(U"'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')");
        run(std::u32string(U"'C'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' S.LocalPort) ('Style' '") +
            clientstyle + U"')");
        const Posted* a = waitfor(obj(u"S"), EV_TCPACCEPT);
        ASSERT_NE(a, nullptr);
        std::string n = std::to_string(a->number);
        run(U"'A'⎕WC'TCPSocket' ('SocketNumber' " + std::u32string(n.begin(), n.end()) + U")");
        ASSERT_NE(waitfor(obj(u"C"), EV_TCPCONNECT), nullptr);
    }
};

TEST_F(GuiTcp, TwoSocketsOnLoopbackExchangeATextAndSeeTheClose) {
    connected(U"Char");
    run(U"S1←'S'⎕WG'CurrentState' ⋄ C1←C.CurrentState ⋄ A1←A.CurrentState");
    run(U"M←'C' 'TCPSend' 'Grüße ⍺⍵'");
    ASSERT_EQ(send(obj(u"C"), u"M"), 0u);
    const Posted* r = waitfor(obj(u"A"), EV_TCPRECV);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text, U"Grüße ⍺⍵");
    run(U"R←'A' 'TCPSend' 'ok'");
    ASSERT_EQ(send(obj(u"A"), u"R"), 0u);
    r = waitfor(obj(u"C"), EV_TCPRECV);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text, U"ok");
    int32_t a = obj(u"A");
    run(U"⎕EX'C'");
    EXPECT_NE(waitfor(a, EV_TCPCLOSE), nullptr);
    run(U"Z←A.CurrentState ⋄ P←A.RemotePort=S.LocalPort");
    run(U"T←(S1≡'Listening'),(C1≡'Connected'),(A1≡'Connected'),(Z≡'Closed')");
    W* node = find_symbol_in(P(rootns()[NS_TREE]), u"T", 1, ET_WCHAR16, 1);
    for (UW i = 0; i < 4; i++) EXPECT_EQ(pock_intat(P(symget(node)), i, -1), 1) << "state " << i;
}

TEST_F(GuiTcp, RawSocketsSendAndReceiveBytes) {
    connected(U"Raw");
    run(U"M←'C' 'TCPSend' (65 1 127 255 ¯1)");
    ASSERT_EQ(send(obj(u"C"), u"M"), 0u);
    // the server's end reads the bytes as text: 255 and ¯1 are no UTF-8 there
    const Posted* r = waitfor(obj(u"A"), EV_TCPRECV);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text.substr(0, 3), std::u32string(U"A\u0001\u007F"));
    run(U"R←'A' 'TCPSend' 'é'");
    ASSERT_EQ(send(obj(u"A"), u"R"), 0u);
    r = waitfor(obj(u"C"), EV_TCPRECV);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text, U"\u00C3\u00A9");   // the two bytes of é
}

TEST_F(GuiTcp, TCPSendChecksItsMessageAndItsSocket) {
    connected(U"Char");
    struct Case {
        const char32_t* message;
        uint32_t error;
    };
    const Case cases[] = {
        {U"'C' 'TCPSend'", ERR_LENGTH},
        {U"'C' 'TCPSend' 'a' 'b'", ERR_LENGTH},
        {U"'C' 'TCPSend' 'a' 'b' 1 2", ERR_LENGTH},
        {U"'C' 'TCPSend' 'a' '127.0.0.1' 80", 0},
        {U"'C' 'TCPSend' (1 2 3)", ERR_DOMAIN},
        {U"'C' 'TCPSend' (⊂'ab')", ERR_DOMAIN},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        run(std::u32string(U"M←") + cases[i].message);
        EXPECT_EQ(send(obj(u"C"), u"M"), cases[i].error) << "case " << i;
        // a wrong count is told as such
        if (cases[i].error == ERR_LENGTH) {
            EXPECT_EQ(lasterr.msgno, 92) << "case " << i;
        }
    }
    run(U"M←'S' 'TCPSend' 'a'");
    EXPECT_EQ(send(obj(u"S"), u"M"), ERR_DOMAIN);   // a listening socket sends nothing
}

TEST_F(GuiTcp, RawDataIsBytesFromMinus128To255) {
    connected(U"Raw");
    for (const char32_t* data : {U"(0 256)", U"(¯129 0)", U"'ab'", U"(0.5 1)"}) {
        run(std::u32string(U"M←'C' 'TCPSend' ") + data);
        EXPECT_EQ(send(obj(u"C"), u"M"), ERR_DOMAIN) << "case " << std::u32string(data).size();
    }
    run(U"M←'C' 'TCPSend' ⍬");
    EXPECT_EQ(send(obj(u"C"), u"M"), 0u);
}

TEST_F(GuiTcp, AConnectionToAPortNoOneListensOnEndsInTCPError) {
    // a port that was free a moment ago
    run(U"'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ⋄ N←S.LocalPort ⋄ ⎕EX'S'");
    run(U"'C'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' N)");
    const Posted* e = waitfor(obj(u"C"), EV_TCPERROR);
    ASSERT_NE(e, nullptr);
    EXPECT_GT(e->number, 0);
    run(U"Z←C.CurrentState");
    W* node = find_symbol_in(P(rootns()[NS_TREE]), u"Z", 1, ET_WCHAR16, 1);
    EXPECT_EQ(pocketcount(P(symget(node))), 6u);   // Closed
}

TEST_F(GuiTcp, TheHostIDIsADottedAddress) {
    ProtectedLocal v;
    protpush(&v, tcp_gethostid());
    char32_t text[32];
    UW n = arrtostr32(P(v.pocket), text, 31);
    protdrop(&v);
    int dots = 0;
    for (UW i = 0; i < n; i++) {
        EXPECT_TRUE(text[i] == U'.' || (text[i] >= U'0' && text[i] <= U'9'));
        dots += text[i] == U'.';
    }
    EXPECT_EQ(dots, 3);
}

}  // namespace
