// ⎕CSV: comma-separated text to arrays and back.
#pragma once

void quadcsv_init();
