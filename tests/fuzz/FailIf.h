#pragma once

// Ends the run when a check fails, so that libFuzzer keeps the input that made it fail.
void failIf(bool failed, const char* what);
