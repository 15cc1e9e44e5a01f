// TCPSocket objects on the platform layer's sockets.
#include "guiobj/guitcp.h"

#include <cstring>

#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/psock.h"
#include "sysfns/quaddl.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/stack.h"

TcpPost tcp_post;

namespace {

enum : int { GP_LOCALADDR = 72, GP_LOCALPORT = 73, GP_REMOTEADDR = 74, GP_REMOTEPORT = 75, GP_TCPSTYLE = 76,
             GP_LOCALADDRNAME = 79, GP_REMOTEPORTNAME = 82, GP_SOCKETTYPE = 314, GP_SOCKETNUMBER = 315,
             GP_CURRENTSTATE = 316 };
constexpr int32_t MSG_TEXT = 92;   // "%ls%ls"

// The sockets this process holds for TCPSocket objects: each object's own
// (obj its number) and the connections a TCPAccept reported that no object
// has taken yet (obj 0, listener the object that accepted them).  Only these
// are ever polled or closed: a number in a record may be stale (an old
// table's, a loaded workspace's) and name another file by now.  A socket
// the system tells about (told) is looked at when news came (due, with the
// error the news carried); any other at every pump.
struct Held {
    PSock sock;
    int32_t obj, listener;
    bool told, due;
    int err;
};
constexpr int NHELD = 1024, NPENDING = 64;
Held held[NHELD];
int nheld;

int heldat(PSock s, int32_t obj) {
    for (int i = 0; i < nheld; i++)
        if (held[i].sock == s && held[i].obj == obj) return i;
    return -1;
}

// Close held socket i and forget it.
void letgo(int i) {
    psock_close(held[i].sock);
    std::memmove(held + i, held + i + 1, sizeof held[0] * UW(nheld - i - 1));
    nheld--;
}

// Hold socket s for object obj (0: pending, from listener); when more
// connections wait than NPENDING, the oldest is closed.  False when the
// table is full: s is closed.
bool hold(PSock s, int32_t obj, int32_t listener) {
    int pending = 0, oldest = -1;
    for (int i = 0; i < nheld; i++)
        if (!held[i].obj && pending++ == 0) oldest = i;
    if (!obj && pending >= NPENDING) letgo(oldest);
    if (nheld == NHELD) {
        psock_close(s);
        return false;
    }
    held[nheld++] = Held{s, obj, listener, false, false, 0};
    return true;
}

// What the system told about socket s: it is looked at at the next pump.
void news(PSock s, int err) {
    for (int i = 0; i < nheld; i++)
        if (held[i].sock == s && held[i].obj) {
            held[i].due = true;
            held[i].err = err;
        }
}

// Ask the system to tell about held socket i; what happened before it
// asked (a connection refused at once, data that came) is looked at first.
void tell(int i) {
    held[i].told = psock_tell(held[i].sock, news);
    held[i].due = true;
}

PSock recsocket(const uint8_t* rec) { return recget<int64_t>(rec, TR_SOCKET); }

// Object n's socket when it holds one, else PSOCK_NONE.
PSock ownsocket(int32_t n) {
    PSock s = recsocket(guirec(n));
    return s != PSOCK_NONE && heldat(s, n) >= 0 ? s : PSOCK_NONE;
}

// An address given as text: dotted IPv4 digits, at most 15 characters.
void stageaddr(W* v, char* out) {
    if (pkind(v) != PK_SIMPLE || (!(typeinfo[ptype(v)].flags & TF_CHAR) && pocketcount(v))) APLERR(ERR_DOMAIN);
    if (prank(v) > 1) APLERR(ERR_RANK);
    char32_t text[PSOCK_ADDRLEN + 1];
    UW n = pocketcount(v) ? arrtostr32(v, text, PSOCK_ADDRLEN) : 0;
    if (n >= PSOCK_ADDRLEN) APLERR(ERR_DOMAIN);
    for (UW i = 0; i < n; i++) {
        if (text[i] != U'.' && (text[i] < U'0' || text[i] > U'9')) APLERR(ERR_DOMAIN);
        out[i] = char(text[i]);
    }
    out[n] = 0;
}

// The local or remote address and port of the object's socket into its record.
void recnames(int32_t n, bool remote) {
    uint8_t* rec = guirec(n);
    char addr[PSOCK_ADDRLEN] = {};
    uint16_t port = 0;
    if (!psock_name(recsocket(rec), remote, addr, &port)) return;
    std::memcpy(rec + (remote ? TR_RADDR : TR_LADDR), addr, PSOCK_ADDRLEN);
    recset<uint16_t>(rec, remote ? TR_RPORT : TR_LPORT, port);
}

void closeobj(int32_t n) {
    uint8_t* rec = guirec(n);
    if (int i = heldat(recsocket(rec), n); i >= 0) letgo(i);
    recset<int64_t>(rec, TR_SOCKET, PSOCK_NONE);
    rec[TR_STATE] = TS_CLOSED;
}

bool istcp(int32_t n) {
    const uint8_t* rec = guirec_try(n);
    return rec && rec[RB_KIND] == GC_TCPSOCKET;
}

// Post event ev of object n with the value (moved on).
int post(int32_t n, int ev, W value) {
    ProtectedLocal keep;
    protpush(&keep, value);
    if (tcp_post) tcp_post(n, ev, &keep.pocket);
    protdrop(&keep);
    return 1;
}

// Bytes received as the Style gives them: text decoded from UTF-8, or the
// bytes as integers.
W received(int style, const uint8_t* bytes, UW len) {
    if (style == TSTYLE_RAW) {
        W* v = getarray(ET_INT16, 1, len);
        int16_t* d = static_cast<int16_t*>(pdata(v));
        for (UW i = 0; i < len; i++) d[i] = bytes[i];
        squeeze_array(v);
        return A(v);
    }
    UW count = UW(fromutf8(bytes, len, nullptr, 4, 0));
    W* v = getarray(ET_WCHAR32, 1, count);
    fromutf8(bytes, len, pdata(v), 4, count);
    squeeze_array(v);
    return A(v);
}

// The reads of one look at a connection.
constexpr int MAXREADS = 16;

// What has happened to object n's socket (err: the error the system told
// of, else 0): the events posted.
int pumpone(int32_t n, int err) {
    static uint8_t buf[65536];
    PSock s = ownsocket(n);
    int ready = s == PSOCK_NONE ? 0 : psock_ready(s);
    uint8_t* rec = guirec(n);
    if (s == PSOCK_NONE || (!ready && !err)) return 0;
    switch (rec[TR_STATE]) {
    case TS_LISTENING: {
        int k = 0;
        for (PSock a; (a = psock_accept(s)) != PSOCK_NONE; k++)
            if (hold(a, 0, n)) post(n, EV_TCPACCEPT, A(mkint64(a)));
        return k;
    }
    case TS_CONNECTING:
        if (err || (err = psock_error(s))) {
            closeobj(n);
            return post(n, EV_TCPERROR, A(mkint(err)));
        }
        if (!(ready & PSOCK_WRITE)) return 0;
        rec[TR_STATE] = TS_CONNECTED;
        recnames(n, false);
        recnames(n, true);
        return post(n, EV_TCPCONNECT, 0);
    case TS_CONNECTED: {
        if (!(ready & (PSOCK_READ | PSOCK_ERROR)) && !err) return 0;
        // what is there, as far as a bound: the system tells of the peer's
        // close once, and a peer that never stops must not hold the session
        for (int posted = 0;; posted++) {
            if (posted == MAXREADS) {
                if (int i = heldat(s, n); i >= 0) held[i].due = true;
                return posted;
            }
            int64_t k = psock_recv(s, buf, sizeof buf, &err);
            if (k > 0) {
                post(n, EV_TCPRECV, received(guirec(n)[TR_STYLE], buf, UW(k)));
                continue;
            }
            if (k == -1) return posted;
            closeobj(n);
            return posted + (k == 0 ? post(n, EV_TCPCLOSE, 0) : post(n, EV_TCPERROR, A(mkint(err))));
        }
    }
    default:
        return 0;
    }
}

// The data of a TCPSend (held in slot, a relocated word) as bytes into a new
// byte vector: a character array encoded as UTF-8 for Style Char, integers
// from ¯128 to 255 for Raw.
W sendbytes(int style, W* slot) {
    W* data = P(*slot);
    if (pkind(data) != PK_SIMPLE) APLERR(ERR_DOMAIN);
    bool chars = typeinfo[ptype(data)].flags & TF_CHAR;
    UW n = pocketcount(data);
    if (style == TSTYLE_CHAR) {
        if (!chars && n) APLERR(ERR_DOMAIN);
        W len = n ? arraytoutf8(data, nullptr, 0) : 0;
        if (len < 0) APLERR(ERR_DOMAIN);
        W* v = getarray(ET_INT8, 1, UW(len));
        if (len) arraytoutf8(P(*slot), static_cast<uint8_t*>(pdata(v)), UW(len));
        return A(v);
    }
    if (chars && n) APLERR(ERR_DOMAIN);
    for (UW i = 0; i < n; i++) {
        int32_t b = val_intat(data, i);
        if (b < -128 || b > 255) APLERR(ERR_DOMAIN);
    }
    W* v = getarray(ET_INT8, 1, n);
    data = P(*slot);
    for (UW i = 0; i < n; i++) static_cast<uint8_t*>(pdata(v))[i] = uint8_t(val_intat(data, i));
    return A(v);
}

// Send the byte vector in slot whole through object obj's socket, waiting
// while the peer takes nothing.
void sendall(int32_t obj, W* slot) {
    UW len = pocketcount(P(*slot)), done = 0;
    while (done < len) {
        int err = 0;
        PSock s = ownsocket(obj);
        if (s == PSOCK_NONE) APLERR(ERR_DOMAIN);
        int64_t k = psock_send(s, static_cast<uint8_t*>(pdata(P(*slot))) + done, len - done, &err);
        if (k < 0) APLERR(ERR_DOMAIN);
        if (k == 0 && !(psock_ready(s) & PSOCK_WRITE)) {
            // a peer that reads nothing more must not hold the session past an interrupt
            if (intrwaiting()) safepoint_interrupt();
            waitms(1);
            continue;
        }
        done += UW(k);
    }
}

}  // namespace

bool tcp_stageprop(int prop, W* v) {
    PropStage& s = propstage;
    switch (prop) {
    case GP_LOCALADDR:
    case GP_REMOTEADDR:
        stageaddr(v, s.tcpaddr[prop == GP_REMOTEADDR]);
        return true;
    case GP_LOCALPORT:
    case GP_REMOTEPORT: {
        int32_t p = val_int(v);
        if (p < 0 || p > 65535) APLERR(ERR_DOMAIN);
        s.tcpport[prop == GP_REMOTEPORT] = p;
        return true;
    }
    case GP_TCPSTYLE:
        if (wordis(v, "Char")) s.tcpstyle = TSTYLE_CHAR;
        else if (wordis(v, "Raw")) s.tcpstyle = TSTYLE_RAW;
        else APLERR(ERR_DOMAIN);
        return true;
    case GP_SOCKETNUMBER:
        s.tcpsocket = val_int(v);
        return true;
    default:
        return false;
    }
}

W tcp_getprop(int32_t n, int prop) {
    static const char* const states[] = {"Closed", "Listening", "Connecting", "Connected"};
    const uint8_t* rec = guirec(n);
    auto text = [](const char* t) { return A(mkstr8(t, std::strlen(t))); };
    switch (prop) {
    case GP_LOCALADDR:
    case GP_REMOTEADDR: {
        // out of the record first: the text's allocation may move it
        char addr[PSOCK_ADDRLEN];
        std::memcpy(addr, rec + (prop == GP_LOCALADDR ? TR_LADDR : TR_RADDR), PSOCK_ADDRLEN);
        addr[PSOCK_ADDRLEN - 1] = 0;
        return text(addr);
    }
    case GP_LOCALPORT:
    case GP_REMOTEPORT:
        return A(mkint(recget<uint16_t>(rec, prop == GP_LOCALPORT ? TR_LPORT : TR_RPORT)));
    case GP_TCPSTYLE: return text(rec[TR_STYLE] == TSTYLE_RAW ? "Raw" : "Char");
    case GP_SOCKETTYPE: return text("Stream");
    case GP_SOCKETNUMBER: return A(mkint64(recsocket(rec)));
    case GP_CURRENTSTATE: return text(states[rec[TR_STATE] & 3]);
    default:
        // the names of the addresses and ports: no names are looked up
        return prop >= GP_LOCALADDRNAME && prop <= GP_REMOTEPORTNAME ? text("") : 0;
    }
}

void tcp_create(GuiCreateResult* r, int32_t n, int flag) {
    const PropStage& s = propstage;
    uint8_t* rec = guirec(n);
    // what a record made again needs, before it forgets its old socket (a
    // number that may name another file by now)
    uint8_t was = rec[TR_STATE];
    char local[PSOCK_ADDRLEN];
    std::memcpy(local, rec + TR_LADDR, PSOCK_ADDRLEN);
    local[PSOCK_ADDRLEN - 1] = 0;
    uint16_t localport = recget<uint16_t>(rec, TR_LPORT);
    recset<int64_t>(rec, TR_SOCKET, PSOCK_NONE);
    rec[TR_STATE] = TS_CLOSED;
    *r = GuiCreateResult{n, 0, 0, 0, 0, {}};
    int err = 0;
    PSock sock = PSOCK_NONE;
    uint8_t state = TS_CLOSED;
    if (!flag) {
        // made again from its record: a listener listens again where it did;
        // the connections of a saved workspace are gone
        if (was != TS_LISTENING) return;
        sock = psock_listen(local, localport, &err);
        state = TS_LISTENING;
    } else if (s.tcpsocket >= 0) {
        int i = heldat(s.tcpsocket, 0);
        if (i < 0) {
            *r = GuiCreateResult{n, ERR_DOMAIN, 0, 0, 0, {}};
            return;
        }
        held[i] = Held{s.tcpsocket, n, 0, false, false, 0};
        tell(i);
        sock = s.tcpsocket;
        state = TS_CONNECTED;
    } else if (s.tcpaddr[1][0] && s.tcpport[1] >= 0) {
        sock = psock_connect(s.tcpaddr[1], uint16_t(s.tcpport[1]), &err);
        state = TS_CONNECTING;
    } else {
        sock = psock_listen(s.tcpaddr[0], uint16_t(s.tcpport[0] < 0 ? 0 : s.tcpport[0]), &err);
        state = TS_LISTENING;
    }
    if (sock == PSOCK_NONE || (state != TS_CONNECTED && !hold(sock, n, 0))) {
        *r = GuiCreateResult{n, ERR_DOMAIN, 0, 1, err, {}};
        return;
    }
    if (state != TS_CONNECTED) tell(nheld - 1);
    rec = guirec(n);
    recset<int64_t>(rec, TR_SOCKET, sock);
    rec[TR_STATE] = state;
    if (flag) rec[TR_STYLE] = s.tcpstyle;
    recnames(n, false);
    if (state == TS_CONNECTED) recnames(n, true);
}

void tcp_release(int32_t n) {
    if (istcp(n)) closeobj(n);
}

void tcp_forget() {
    while (nheld) letgo(nheld - 1);
}

bool tcp_closed(int32_t n) {
    if (istcp(n)) closeobj(n);
    for (int i = 0; i < nheld; i++)
        if (!held[i].obj && held[i].listener == n) return false;
    return true;
}

void tcp_untaken(PSock s) {
    if (int i = heldat(s, 0); i >= 0) letgo(i);
}

int tcp_pump() {
    psock_news();
    // only a socket on the held list has anything to tell
    if (!nheld) return 0;
    int k = 0;
    for (int32_t n = 2; UW(n) <= guiobj_count(); n++) {
        if (!istcp(n)) continue;
        int i = heldat(recsocket(guirec(n)), n);
        if (i < 0 || (held[i].told && !held[i].due)) continue;
        int err = held[i].err;
        held[i].due = false;
        held[i].err = 0;
        k += pumpone(n, err);
    }
    return k;
}

bool tcp_polled() {
    for (int i = 0; i < nheld; i++)
        if (held[i].obj && !held[i].told) return true;
    return false;
}

void tcp_send(int32_t obj, W* msg) {
    W* m = P(*msg);
    UW items = pkind(m) == PK_NESTED ? pocketcount(m) : 0;
    if (items != 3 && items != 5)
        aplerror(ERR_LENGTH, MSG_TEXT, 0, __FILE_NAME__, __LINE__, u"Wrong number of arguments to TCPSend.", u"");
    uint8_t* rec = guirec(obj);
    if (rec[RB_KIND] != GC_TCPSOCKET || rec[TR_STATE] != TS_CONNECTED) APLERR(ERR_DOMAIN);
    ProtectedLocal data, bytes;
    protpush(&data, si_ref(static_cast<W*>(pdata(m))[2]));
    protpush(&bytes, sendbytes(rec[TR_STYLE], &data.pocket));
    sendall(obj, &bytes.pocket);
    protdrop(&bytes);
    protdrop(&data);
}

void tcp_sendbytes(int32_t obj, W* bytes) {
    const uint8_t* rec = guirec(obj);
    if (rec[RB_KIND] != GC_TCPSOCKET || rec[TR_STATE] != TS_CONNECTED) APLERR(ERR_DOMAIN);
    if (rec[TR_STYLE] != TSTYLE_RAW)
        aplerror(ERR_NONCE, MSG_TEXT, 0, __FILE_NAME__, __LINE__, u"Illegal socket style.", u"");
    sendall(obj, bytes);
}

W tcp_gethostid(int32_t n) {
    char addr[PSOCK_ADDRLEN];
    psock_hostaddr(addr);
    ProtectedLocal text;
    protpush(&text, A(mkstr8(addr, std::strlen(addr))));
    if (istcp(n)) post(n, EV_TCPGOTADDR, si_ref(text.pocket));
    W z = text.pocket;
    text.pocket = 0;
    protdrop(&text);
    return z;
}

void guitcp_init() { guisvc.create[GC_TCPSOCKET] = tcp_create; }
