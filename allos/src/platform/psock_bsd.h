// What the BSD socket interface does alike on POSIX and on Winsock, shared
// by the two halves of psock, each of which includes its system's headers
// first.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/psock.h"

// addr (dotted IPv4 text, or empty for every address) and port as a socket address; false for bad text.
inline bool psock_sockaddr(const char* addr, uint16_t port, sockaddr_in* sa) {
    std::memset(sa, 0, sizeof *sa);
    sa->sin_family = AF_INET;
    sa->sin_port = htons(port);
    if (!*addr) {
        sa->sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, addr, &sa->sin_addr) == 1;
}

// psock_name on the system's socket type Sock, whose name calls take a length of type Len.
template <class Sock, class Len>
bool psock_nameof(Sock s, bool remote, char addr[PSOCK_ADDRLEN], uint16_t* port) {
    sockaddr_in sa;
    Len n = sizeof sa;
    int r = remote ? getpeername(s, reinterpret_cast<sockaddr*>(&sa), &n)
                   : getsockname(s, reinterpret_cast<sockaddr*>(&sa), &n);
    if (r != 0 || sa.sin_family != AF_INET || !inet_ntop(AF_INET, &sa.sin_addr, addr, PSOCK_ADDRLEN)) return false;
    *port = ntohs(sa.sin_port);
    return true;
}
