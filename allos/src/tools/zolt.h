// The remote IDE's interface: messages to an attached client.  No client is
// attached in this build; tests attach a recording one.
#pragma once

#include <cstddef>
#include <cstdint>

// One named argument of a message: a text, or (text null) a number.
struct ZoltArg {
    const char* name;
    const char16_t* text;
    int64_t number;
};
struct ZoltClient {
    void (*send)(const char* message, const ZoltArg* args, size_t count);
};
// The attached client, or null.
extern ZoltClient* zoltclient;

// "StatusOutput" with "text" and "flags".
void zolt_statusoutput(const char16_t* text, int32_t flags);
