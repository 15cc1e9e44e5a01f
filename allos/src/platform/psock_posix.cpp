// Stream sockets on POSIX.
#include "platform/psock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/psock_bsd.h"

namespace {

PSock failed(int fd, int* oserr) {
    *oserr = errno;
    if (fd >= 0) close(fd);
    return PSOCK_NONE;
}

}  // namespace

PSock psock_listen(const char* addr, uint16_t port, int* oserr) {
    sockaddr_in sa;
    if (!psock_sockaddr(addr, port, &sa)) {
        *oserr = EINVAL;
        return PSOCK_NONE;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return failed(fd, oserr);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(fd, SOMAXCONN) != 0) return failed(fd, oserr);
    return fd;
}

PSock psock_connect(const char* addr, uint16_t port, int* oserr) {
    sockaddr_in sa;
    if (!*addr || !psock_sockaddr(addr, port, &sa)) {
        *oserr = EINVAL;
        return PSOCK_NONE;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return failed(fd, oserr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 && errno != EINPROGRESS) return failed(fd, oserr);
    return fd;
}

PSock psock_accept(PSock s) {
    int fd = accept4(int(s), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return fd < 0 ? PSOCK_NONE : fd;
}

void psock_close(PSock s) {
    if (s != PSOCK_NONE) close(int(s));
}

int psock_ready(PSock s) {
    pollfd p{int(s), POLLIN | POLLOUT, 0};
    if (poll(&p, 1, 0) <= 0) return 0;
    return (p.revents & (POLLIN | POLLHUP) ? PSOCK_READ : 0) | (p.revents & POLLOUT ? PSOCK_WRITE : 0) |
           (p.revents & (POLLERR | POLLNVAL) ? PSOCK_ERROR : 0);
}

int psock_error(PSock s) {
    int e = 0;
    socklen_t n = sizeof e;
    if (getsockopt(int(s), SOL_SOCKET, SO_ERROR, &e, &n) != 0) return errno;
    return e;
}

// POSIX tells nothing: readiness is asked.
bool psock_tell(PSock, PSockNews) { return false; }

int psock_news() { return 0; }

int64_t psock_send(PSock s, const void* data, size_t n, int* oserr) {
    ssize_t k = send(int(s), data, n, MSG_NOSIGNAL);
    if (k >= 0) return k;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    *oserr = errno;
    return -1;
}

int64_t psock_recv(PSock s, void* buf, size_t n, int* oserr) {
    ssize_t k = recv(int(s), buf, n, 0);
    if (k >= 0) return k;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
    *oserr = errno;
    return -2;
}

bool psock_name(PSock s, bool remote, char addr[PSOCK_ADDRLEN], uint16_t* port) {
    return psock_nameof<int, socklen_t>(int(s), remote, addr, port);
}

void psock_hostaddr(char addr[PSOCK_ADDRLEN]) {
    std::strcpy(addr, "127.0.0.1");
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK)) continue;
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, addr, PSOCK_ADDRLEN);
        break;
    }
    freeifaddrs(list);
}
