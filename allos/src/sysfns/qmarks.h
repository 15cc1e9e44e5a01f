// ⎕STOP ⎕TRACE ⎕MONITOR ⎕LOCK ⎕REFS.
#pragma once

void qmarks_init();
