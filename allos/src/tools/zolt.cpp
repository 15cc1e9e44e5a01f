// Messages to the remote IDE's client.
#include "tools/zolt.h"

#include <iterator>

ZoltClient* zoltclient;

void zolt_statusoutput(const char16_t* text, int32_t flags) {
    if (!zoltclient) return;
    const ZoltArg args[] = {{"text", text, 0}, {"flags", nullptr, flags}};
    zoltclient->send("StatusOutput", args, std::size(args));
}
