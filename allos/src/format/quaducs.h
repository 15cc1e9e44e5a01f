// ⎕UCS: characters and their code points, and UTF-8, UTF-16 and UTF-32 units.
#pragma once

void quaducs_init();
