// Stream sockets over IPv4, never blocking: the GUI's TCPSocket objects are
// told of news where the system tells it (Winsock) and else ask for
// readiness from the event loop's pump, instead of waiting on them.
#pragma once

#include <cstddef>
#include <cstdint>

// A socket; PSOCK_NONE when there is none.
using PSock = int64_t;
constexpr PSock PSOCK_NONE = -1;

// An address as dotted text (room for "255.255.255.255" and its 0).
constexpr int PSOCK_ADDRLEN = 16;

// A socket listening on addr (empty: every address) and port (0: one the
// system picks); PSOCK_NONE with *oserr set when that failed.
PSock psock_listen(const char* addr, uint16_t port, int* oserr);
// A socket whose connection to addr:port has been started; PSOCK_NONE with
// *oserr set when it could not be (an address that is no dotted IPv4 one among them).
PSock psock_connect(const char* addr, uint16_t port, int* oserr);
// A connection waiting on a listening socket, or PSOCK_NONE when none waits.
PSock psock_accept(PSock s);
void psock_close(PSock s);

// What a socket is ready for now (no waiting): bit 1 reading (or accepting,
// or the peer's close), bit 2 writing (a connection made), bit 4 an error.
enum : int { PSOCK_READ = 1, PSOCK_WRITE = 2, PSOCK_ERROR = 4 };
int psock_ready(PSock s);
// The error pending on a socket (0 when none), which it clears.
int psock_error(PSock s);

// News of socket s told to fn (the socket, the error the news carries or 0)
// whenever it may be ready for something new: on Winsock the system posts
// it to a window of this layer, and fn is called while the thread that
// asked first dispatches its messages (or calls psock_news).  A connection
// accepted on s is told of in the same way.  False where the system tells
// nothing (POSIX): the caller asks psock_ready instead.
using PSockNews = void (*)(PSock s, int err);
bool psock_tell(PSock s, PSockNews fn);
// Call fn for the news posted and not yet dispatched; their number.
int psock_news();

// Bytes sent (fewer when the system takes fewer now), or -1 with *oserr.
int64_t psock_send(PSock s, const void* data, size_t n, int* oserr);
// Bytes read; 0 when the peer has closed; -1 when nothing is there now;
// -2 with *oserr on an error.
int64_t psock_recv(PSock s, void* buf, size_t n, int* oserr);

// The socket's own (local) or its peer's (remote) address and port; false
// when it has none.
bool psock_name(PSock s, bool remote, char addr[PSOCK_ADDRLEN], uint16_t* port);
// The host's own IPv4 address (the first that is not a loopback one, else
// the loopback address).
void psock_hostaddr(char addr[PSOCK_ADDRLEN]);
