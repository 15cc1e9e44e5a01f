// Dyadic ?: the handler of deal.
#pragma once

void dealfn();
