// Stream sockets on Winsock.
#include "platform/psock.h"

#include <cstring>
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/psock_bsd.h"

namespace {

// Winsock is started once, at the first socket.
bool started() {
    static bool ok = [] {
        WSADATA d;
        return WSAStartup(MAKEWORD(2, 2), &d) == 0;
    }();
    return ok;
}


// A new non-blocking stream socket, or INVALID_SOCKET.
SOCKET newsocket() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long on = 1;
    if (s != INVALID_SOCKET && ioctlsocket(s, FIONBIO, &on) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// News comes to a message-only window of the first thread that asks.
constexpr UINT NEWSMSG = WM_APP + 0x51;
PSockNews told;

LRESULT CALLBACK newsproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != NEWSMSG) return DefWindowProcW(w, m, wp, lp);
    if (told) told(PSock(wp), WSAGETSELECTERROR(lp));
    return 0;
}

HWND newswin;

HWND newswindow() {
    if (!newswin) newswin = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = newsproc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"QuorelSocketNews";
        RegisterClassW(&c);
        return CreateWindowExW(0, c.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    }();
    return newswin;
}

PSock failed(SOCKET s, int* oserr) {
    *oserr = WSAGetLastError();
    if (s != INVALID_SOCKET) closesocket(s);
    return PSOCK_NONE;
}

}  // namespace

PSock psock_listen(const char* addr, uint16_t port, int* oserr) {
    sockaddr_in sa;
    if (!started() || !psock_sockaddr(addr, port, &sa)) {
        *oserr = WSAEINVAL;
        return PSOCK_NONE;
    }
    SOCKET s = newsocket();
    if (s == INVALID_SOCKET) return failed(s, oserr);
    if (bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(s, SOMAXCONN) != 0) return failed(s, oserr);
    return PSock(s);
}

PSock psock_connect(const char* addr, uint16_t port, int* oserr) {
    sockaddr_in sa;
    if (!started() || !*addr || !psock_sockaddr(addr, port, &sa)) {
        *oserr = WSAEINVAL;
        return PSOCK_NONE;
    }
    SOCKET s = newsocket();
    if (s == INVALID_SOCKET) return failed(s, oserr);
    if (connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 && WSAGetLastError() != WSAEWOULDBLOCK)
        return failed(s, oserr);
    return PSock(s);
}

PSock psock_accept(PSock s) {
    SOCKET a = accept(SOCKET(s), nullptr, nullptr);
    if (a == INVALID_SOCKET) return PSOCK_NONE;
    u_long on = 1;
    ioctlsocket(a, FIONBIO, &on);
    return PSock(a);
}

void psock_close(PSock s) {
    if (s != PSOCK_NONE) closesocket(SOCKET(s));
}

int psock_ready(PSock s) {
    fd_set r, w, e;
    FD_ZERO(&r);
    FD_ZERO(&w);
    FD_ZERO(&e);
    FD_SET(SOCKET(s), &r);
    FD_SET(SOCKET(s), &w);
    FD_SET(SOCKET(s), &e);
    timeval none{0, 0};
    if (select(0, &r, &w, &e, &none) <= 0) return 0;
    return (FD_ISSET(SOCKET(s), &r) ? PSOCK_READ : 0) | (FD_ISSET(SOCKET(s), &w) ? PSOCK_WRITE : 0) |
           (FD_ISSET(SOCKET(s), &e) ? PSOCK_ERROR : 0);
}

int psock_error(PSock s) {
    int e = 0;
    int n = sizeof e;
    if (getsockopt(SOCKET(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&e), &n) != 0) return WSAGetLastError();
    return e;
}

bool psock_tell(PSock s, PSockNews fn) {
    HWND w = newswindow();
    if (!w) return false;
    told = fn;
    return WSAAsyncSelect(SOCKET(s), w, NEWSMSG, FD_ACCEPT | FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) == 0;
}

int psock_news() {
    MSG m;
    int k = 0;
    while (newswin && PeekMessageW(&m, newswin, NEWSMSG, NEWSMSG, PM_REMOVE)) {
        DispatchMessageW(&m);
        k++;
    }
    return k;
}

int64_t psock_send(PSock s, const void* data, size_t n, int* oserr) {
    int k = send(SOCKET(s), static_cast<const char*>(data), int(n > 0x7FFFFFFF ? 0x7FFFFFFF : n), 0);
    if (k != SOCKET_ERROR) return k;
    if (WSAGetLastError() == WSAEWOULDBLOCK) return 0;
    *oserr = WSAGetLastError();
    return -1;
}

int64_t psock_recv(PSock s, void* buf, size_t n, int* oserr) {
    int k = recv(SOCKET(s), static_cast<char*>(buf), int(n > 0x7FFFFFFF ? 0x7FFFFFFF : n), 0);
    if (k != SOCKET_ERROR) return k;
    if (WSAGetLastError() == WSAEWOULDBLOCK) return -1;
    *oserr = WSAGetLastError();
    return -2;
}

bool psock_name(PSock s, bool remote, char addr[PSOCK_ADDRLEN], uint16_t* port) {
    return psock_nameof<SOCKET, int>(SOCKET(s), remote, addr, port);
}

void psock_hostaddr(char addr[PSOCK_ADDRLEN]) {
    std::strcpy(addr, "127.0.0.1");
    char host[256];
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (!started() || gethostname(host, sizeof host) != 0 || getaddrinfo(host, nullptr, &hints, &list) != 0) return;
    for (addrinfo* a = list; a; a = a->ai_next) {
        in_addr in = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr;
        if ((ntohl(in.s_addr) >> 24) == 127) continue;
        inet_ntop(AF_INET, &in, addr, PSOCK_ADDRLEN);
        break;
    }
    freeaddrinfo(list);
}
