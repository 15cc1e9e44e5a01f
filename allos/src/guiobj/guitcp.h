// TCPSocket objects: IPv4 stream sockets of the platform layer that listen,
// connect and exchange text (Style Char, UTF-8 on the wire) or bytes (Style
// Raw).  Their sockets never block: on Winsock the system tells when one has
// news, on POSIX the event loop's pump asks each; what has happened is
// posted as TCP events through tcp_post.
#pragma once

#include <cstdint>

#include "guiobj/guisvc.h"
#include "memory/pocket.h"
#include "platform/psock.h"

// The record of a TCPSocket (storage kind 64): the socket, the state, the
// Style code, the local and remote port and address.
enum TcpRecordByte : int { TR_SOCKET = 11, TR_STATE = 19, TR_STYLE = 20, TR_LPORT = 21, TR_RPORT = 23,
                           TR_LADDR = 25, TR_RADDR = 41 };
enum TcpState : uint8_t { TS_CLOSED, TS_LISTENING, TS_CONNECTING, TS_CONNECTED };
enum TcpStyle : uint8_t { TSTYLE_CHAR, TSTYLE_RAW };
// The events.
enum TcpEvent : int { EV_TCPERROR = 370, EV_TCPACCEPT = 371, EV_TCPCONNECT = 372, EV_TCPRECV = 373,
                      EV_TCPCLOSE = 374, EV_TCPSEND = 375, EV_TCPGETHOSTID = 376, EV_TCPGOTADDR = 377 };

// Post event ev of object obj, with the array in *value (moved in; 0 for
// none) as what the event carries: the data of TCPRecv, the socket number of
// TCPAccept, the system's error code of TCPError.  The event queue fills it;
// while it is null the events are counted and dropped.
using TcpPost = void (*)(int32_t obj, int ev, W* value);
extern TcpPost tcp_post;

// Stage a TCPSocket property given at creation (LocalAddr, LocalPort,
// RemoteAddr, RemotePort, Style, SocketNumber); false for any other.
bool tcp_stageprop(int prop, W* v);
// The value of a TCPSocket property of object n (a new pocket), or 0 for
// a property that is not one of its own.
W tcp_getprop(int32_t n, int prop);
// The creation routine: with flag 1 (⎕WC) the object connects to
// RemoteAddr:RemotePort when both are given, takes over the connection that
// SocketNumber names (one a TCPAccept reported and no object took), or else
// listens on LocalAddr:LocalPort.  With flag 0 (made again from its record)
// a listener listens again on its address and port; any other is Closed.
void tcp_create(GuiCreateResult* r, int32_t n, int flag);
// Close object n's socket (nothing for an object that is no TCPSocket).
void tcp_release(int32_t n);
// Close every socket held for the objects, and the connections nobody took:
// the table they belong to is gone.
void tcp_forget();

// The default processing of TCPError and TCPClose: object n's socket is
// closed; whether the object goes (no connection it accepted still waits).
bool tcp_closed(int32_t n);
// That of TCPAccept: the connection s is closed when no object took it.
void tcp_untaken(PSock s);

// Look at every TCPSocket's socket that the system told news of, and ask
// every other once, posting an event for each thing that has happened: a
// connection accepted or made, data received, the peer's close, an error.
// The number of events.
int tcp_pump();
// Whether any TCPSocket's socket must be asked: the system tells nothing of
// it, and a wait may not block long.
bool tcp_polled();

// TCPSend: the message (object, event, data[, address, port]) in *msg;
// LENGTH ERROR "Wrong number of arguments to TCPSend." for any other count,
// DOMAIN ERROR for data of the wrong kind or a socket that is not connected.
// The data goes whole, waiting for the socket where it must.
void tcp_send(int32_t obj, W* msg);
// The byte vector (8-bit integers) in slot sent whole through connected
// TCPSocket obj, which must be of Style Raw: NONCE ERROR "Illegal socket
// style." for another, DOMAIN ERROR for a socket not connected.
void tcp_sendbytes(int32_t obj, W* slot);
// TCPGetHostID on object n: the host's address as text (a new pocket); a
// TCPSocket is also told it by its TCPGotAddr event, the address the
// message's third item.
W tcp_gethostid(int32_t n);

void guitcp_init();
