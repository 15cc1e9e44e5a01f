// The About box's texts: the version text (also the system-error report's),
// the build identifier, the contact addresses, and what a click on one of the
// panel's links may open.
#pragma once

#include <cstddef>
#include <cstdint>

// "Version: 17.1.37353.0 64 Unicode", the creation text (the build's own
// when null or empty) and "Build ID: " with eight lower-case hex digits, one
// line from the next by CR LF, into buf (cap units, cut, always 0-ended).
// Its length.
size_t versiontext(char16_t* buf, size_t cap, const char16_t* creation);
// The version line alone, as the last versiontext made it.
extern char16_t versionline[256];
// The first word of the program's build resource when it has one that is not
// 0 (null where there is none), else the checksum of the running program.
extern uint32_t (*buildresourceword)();
uint32_t buildid();

// The setting QuorelWebSite or QuorelEmailAddress when it is set and shorter
// than size - 2 characters, else the maker's own address; into buf (size
// units).
void websiteaddress(char16_t* buf, size_t size);
void supportaddress(char16_t* buf, size_t size);
extern const char16_t* const makerphone;

// The text of a link clicked in the contact panel: a web address (http: or
// https:, or "www." which gets "http://" in front) into out, or a mail
// address (a text with "mailto:" or "@"), its "mailto:" left off; anything
// else opens nothing.
enum AboutLink : int { AL_NONE, AL_WEB, AL_MAIL };
AboutLink aboutlink(const char16_t* text, char16_t* out, size_t cap);
// The mail link that quotes the version: a sales address's message ends its
// body with two encoded line feeds.  Its length (0 when it does not fit).
size_t mailversionlink(const char16_t* address, char16_t* out, size_t cap);
