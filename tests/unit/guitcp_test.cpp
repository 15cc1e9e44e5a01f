// TCPSocket objects on loopback: listening, connecting, accepting, text and
// bytes both ways, the peer's close and a refused connection, all seen as
// the events the pump posts; the default processing of those events through
// ⎕DQ; the sockets closed once, and only theirs; TCPSend's checks and
// TCPGetHostID.
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "bitmapstandin.h"
#include "guifixture.h"
#include "guiobj/guitable.h"
#include "guiobj/guitcp.h"
#include "platform/psock.h"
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
// The event queue's own hook; with forward what is recorded also goes
// there, to be queued for ⎕DQ or processed at once.
TcpPost queued;
bool forward;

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
    if (forward) queued(obj, ev, value);
}

// Whether s is an open socket of this process.
bool isopen(int64_t s) {
    char addr[PSOCK_ADDRLEN];
    uint16_t port;
    return psock_name(s, false, addr, &port);
}

class GuiTcp : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        posted.clear();
        forward = false;
        queued = tcp_post;
        tcp_post = record;
    }
    void TearDown() override {
        // the table's reset closes what the test opened
        GuiFixture::TearDown();
        tcp_post = queued;
    }
    // The object that the root's name holds.
    static int32_t obj(const char16_t* name) {
        W* node = find_symbol_in(P(rootns()[NS_TREE]), name, std::char_traits<char16_t>::length(name), ET_WCHAR16, 1);
        return node ? guins_obj(P(symget(node))) : 0;
    }
    // Pump until the k-th event ev of object o has been posted: its record.
    static const Posted* waitfor(int32_t o, int ev, int k = 1) {
        for (int i = 0; i < 5000; i++) {
            int seen = 0;
            for (const Posted& p : posted)
                if (p.obj == o && p.ev == ev && ++seen == k) return &p;
            tcp_pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nullptr;
    }
    // The value of the integer expression e.
    static int64_t number(const char32_t* e) {
        run(std::u32string(U"Q←") + e);
        W* node = find_symbol_in(P(rootns()[NS_TREE]), u"Q", 1, ET_WCHAR16, 1);
        return pock_intat(P(symget(node)), 0, -1);
    }
    // Every queued event dispatched by ⎕DQ: a last one of object W ends it.
    static void dispatchall() {
        run(U"'W'⎕WC'TCPSocket' ('Event' 'TCPClose' 1) ⋄ ⎕NQ'W' 'TCPClose' ⋄ ⎕DQ'W' ⋄ ⎕EX'W'");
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
    protpush(&v, tcp_gethostid(1));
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

TEST_F(GuiTcp, TCPGetHostIDTellsASocketByItsTCPGotAddrEvent) {
    forward = true;
    run(U"'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ('Event' 'TCPGotAddr' 1)");
    run(U"a←2⎕NQ'S' 'TCPGetHostID'");
    const Posted* p = waitfor(obj(u"S"), EV_TCPGOTADDR);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->text.size(), size_t(number(U"≢a")));
    // the event ends a ⎕DQ on the socket with the address as its third item
    run(U"m←⎕DQ'S'");
    EXPECT_EQ(number(U"(3=≢m)∧(1↓m)≡'TCPGotAddr' a"), 1);
    // the Root answers the address alone: nothing is posted
    posted.clear();
    EXPECT_EQ(number(U"a≡2⎕NQ'#' 'TCPGetHostID'"), 1);
    EXPECT_TRUE(posted.empty());
}

TEST_F(GuiTcp, AResetClosesTheObjectsSocketsAndTheConnectionsNobodyTookOnce) {
    connected(U"Char");
    run(U"'D'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' S.LocalPort)");
    const Posted* a = waitfor(obj(u"S"), EV_TCPACCEPT, 2);
    ASSERT_NE(a, nullptr);
    std::vector<int64_t> socks = {number(U"S.SocketNumber"), number(U"C.SocketNumber"), number(U"A.SocketNumber"),
                                  number(U"D.SocketNumber"), a->number};
    for (int64_t s : socks) EXPECT_TRUE(isopen(s)) << s;
    gui_resettable();
    for (int64_t s : socks) EXPECT_FALSE(isopen(s)) << s;
#ifndef _WIN32
    // other files under the same numbers are not the objects': a second
    // reset and a take-over by number leave them alone
    for (int64_t s : socks) ASSERT_EQ(dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), int(s)), int(s));
    gui_resettable();
    std::string n = std::to_string(a->number);
    EXPECT_EQ(runquiet((U"'X'⎕WC'TCPSocket' ('SocketNumber' " + std::u32string(n.begin(), n.end()) + U")").c_str()),
              ERR_DOMAIN);
    for (int64_t s : socks) {
        EXPECT_NE(fcntl(int(s), F_GETFD), -1) << s;
        close(int(s));
    }
#endif
}

#ifndef _WIN32
TEST_F(GuiTcp, AFailedCreationClosesNoFile) {
    // descriptor 0 stands for any file the session has open
    int saved = dup(0);
    ASSERT_EQ(dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), 0), 0);
    run(U"'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')");
    for (const char32_t* line : {U"'X'⎕WC'TCPSocket' ('SocketNumber' 0)", U"'X'⎕WC'TCPSocket' ('SocketNumber' 12345)",
                                 U"'X'⎕WC'TCPSocket' ('LocalAddr' '192.0.2.1')",
                                 U"'X'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ('LocalPort' S.LocalPort)"}) {
        EXPECT_EQ(runquiet(line), ERR_DOMAIN) << std::u32string(line).size();
        EXPECT_NE(fcntl(0, F_GETFD), -1) << std::u32string(line).size();
    }
    dup2(saved, 0);
    close(saved);
}
#endif

TEST_F(GuiTcp, DefaultProcessingClosesWhatNobodyTookAndRemovesClosedSockets) {
    forward = true;
    // the first connection is taken, the second is not
    run(U"take←{0≠⎕NC'A':1 ⋄ 'A'⎕WC'TCPSocket' ('SocketNumber' (3⊃⍵)) ⋄ 1}");
    run(U"'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ('Event' 'TCPAccept' 'take')");
    run(U"'C'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' S.LocalPort)");
    run(U"'D'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' S.LocalPort)");
    const Posted* a = waitfor(obj(u"S"), EV_TCPACCEPT, 2);
    ASSERT_NE(a, nullptr);
    int64_t untaken = a->number;
    int32_t c = obj(u"C"), d = obj(u"D");
    dispatchall();
    EXPECT_TRUE(isopen(number(U"A.SocketNumber")));
    EXPECT_FALSE(isopen(untaken));
    std::string n = std::to_string(untaken);
    EXPECT_EQ(runquiet((U"'X'⎕WC'TCPSocket' ('SocketNumber' " + std::u32string(n.begin(), n.end()) + U")").c_str()),
              ERR_DOMAIN);
    // the client whose connection nobody took sees it close, and goes
    auto closed = [&] {
        for (const Posted& p : posted)
            if (p.ev == EV_TCPCLOSE && (p.obj == c || p.obj == d)) return true;
        return false;
    };
    for (int i = 0; i < 5000 && !closed(); i++) {
        tcp_pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(number(U"+/0=⎕NC'C' 'D'"), 1);
    const char32_t* kept = number(U"⎕NC'C'") ? U"A.RemotePort=C.LocalPort" : U"A.RemotePort=D.LocalPort";
    EXPECT_EQ(number(kept), 1);
    // from APL an error or an accepted connection is no news: nothing is done
    struct Case {
        const char32_t* line;
        int64_t nc;   // ⎕NC'S' after it
    };
    const Case cases[] = {
        {U"2⎕NQ'S' 'TCPError' 104", 9},
        {U"2⎕NQ'S' 'TCPAccept' 7", 9},
        {U"4⎕NQ'S' 'TCPClose'", 9},
        {U"2⎕NQ'S' 'TCPClose'", 0},
    };
    for (const Case& k : cases) {
        run(k.line);
        EXPECT_EQ(number(U"⎕NC'S'"), k.nc) << std::u32string(k.line).size();
    }
    // a refused connection's TCPError removes its object
    run(U"'L'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ⋄ N←L.LocalPort ⋄ ⎕EX'L'");
    run(U"'R'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' N)");
    ASSERT_NE(waitfor(obj(u"R"), EV_TCPERROR), nullptr);
    EXPECT_EQ(number(U"⎕NC'R'"), 0);
}

TEST_F(GuiTcp, ASocketWhosePeerClosedSendsNothing) {
    connected(U"Char");
    int32_t a = obj(u"A");
    run(U"⎕EX'C'");
    ASSERT_NE(waitfor(a, EV_TCPCLOSE), nullptr);
    run(U"M←'A' 'TCPSend' 'late'");
    EXPECT_EQ(send(a, u"M"), ERR_DOMAIN);
}

TEST_F(GuiTcp, WinsockTellsOfItsSocketsAndPosixSocketsAreAsked) {
    // so a ⎕DQ with sockets may block in the window side's wait only on Winsock
    EXPECT_FALSE(tcp_polled());
    connected(U"Char");
#ifdef _WIN32
    EXPECT_FALSE(tcp_polled());
#else
    EXPECT_TRUE(tcp_polled());
#endif
    // with nothing new, a pump posts nothing
    posted.clear();
    EXPECT_EQ(tcp_pump(), 0);
    run(U"M←'A' 'TCPSend' 'news'");
    ASSERT_EQ(send(obj(u"A"), u"M"), 0u);
    const Posted* r = waitfor(obj(u"C"), EV_TCPRECV);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text, U"news");
}

TEST_F(GuiTcp, APeerThatNeverStopsSendingDoesNotHoldThePump) {
    run(U"'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')");
    int err = 0;
    PSock peer = psock_connect("127.0.0.1", uint16_t(number(U"S.LocalPort")), &err);
    ASSERT_NE(peer, PSOCK_NONE);
    const Posted* a = waitfor(obj(u"S"), EV_TCPACCEPT);
    ASSERT_NE(a, nullptr);
    std::string n = std::to_string(a->number);
    run(U"'A'⎕WC'TCPSocket' ('SocketNumber' " + std::u32string(n.begin(), n.end()) + U") ('Style' 'Raw')");
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        static const char bytes[65536] = {};
        int e = 0;
        while (!stop && psock_send(peer, bytes, sizeof bytes, &e) >= 0) std::this_thread::yield();
    });
    // each pump comes back, with what it read
    ASSERT_NE(waitfor(obj(u"A"), EV_TCPRECV), nullptr);
    for (int i = 0; i < 20; i++) tcp_pump();
    stop = true;
    sender.join();
    psock_close(peer);
    EXPECT_GT(posted.size(), 2u);
}

// ---- TCPSendPicture, with Bitmaps whose image is a stand-in's 2 x 1 block ----

class GuiTcpPicture : public GuiTcp {
protected:
    void SetUp() override {
        GuiTcp::SetUp();
        bitmaps.install(dibnewfull(2, 1, 24));
    }
    void TearDown() override {
        bitmaps.restore();
        GuiTcp::TearDown();
    }
    BitmapStandIn bitmaps;
};

TEST_F(GuiTcpPicture, ItsArgumentsAreABitmapAndTheNameOfAFormat) {
    connected(U"Raw");
    run(U"'bm'⎕WC'Bitmap' ⋄ 'F'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')");
    struct Case {
        const char32_t* args;
        uint32_t error;
    };
    const Case cases[] = {
        {U"'nothing'", ERR_DOMAIN},       {U"'F'", ERR_DOMAIN},           {U"42", ERR_DOMAIN},
        {U"'bm' 'JPG'", ERR_DOMAIN},      {U"'bm' 'png'", ERR_DOMAIN},           {U"'bm' 'PNGX'", ERR_DOMAIN},
        {U"'bm' (1 3⍴'GIF')", ERR_RANK},  {U"'bm' 7", ERR_DOMAIN},        {U"'bm' (⊂'PNG')", ERR_DOMAIN},
        {U"'bm' 'GIF' 1", ERR_LENGTH},    {U"bm 'GIF'", 0},
    };
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(runquiet((std::u32string(U"2⎕NQ'C' 'TCPSendPicture' ") + cases[i].args).c_str()),
                  cases[i].error)
            << "case " << i;
    // only a connected socket of Style Raw sends bytes
    EXPECT_EQ(runquiet(U"2⎕NQ'F' 'TCPSendPicture' 'bm'"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(runquiet(U"2⎕NQ'A' 'TCPSendPicture' 'bm'"), uint32_t(ERR_NONCE));
    EXPECT_EQ(lasterr.msgno, 92);   // "Illegal socket style."
}

TEST_F(GuiTcpPicture, WithoutAFormatItSendsGifBytesAndAnswersTheirCount) {
    connected(U"Raw");
    run(U"'bm'⎕WC'Bitmap'");
    int64_t n = number(U"2⎕NQ'C' 'TCPSendPicture' 'bm'");
    EncodedBytes gif{};
    ASSERT_TRUE(dibencode(BitmapStandIn::picture, IMG_GIF, &gif));
    std::string want(reinterpret_cast<char*>(gif.bytes), gif.count);
    std::free(gif.bytes);
    EXPECT_EQ(n, int64_t(want.size()));
    // the server's end reads them as text
    const Posted* r = waitfor(obj(u"A"), EV_TCPRECV);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text.substr(0, 6), U"GIF89a");
}

}  // namespace
