// ⎕SHADOW: names localised in the running function or dfn.
#pragma once

void quadshad_init();
