#pragma once

// Writes "<program>: <what>: <reason>" and a line end on standard error, the one line a
// program writes there when its standard input or output fails.
void reportFailure(const char* program, const char* what, const char* reason);
