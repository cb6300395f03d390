#pragma once
// Numbers as text, written the way a std::ostream with its default settings
// writes a double ("%g" with 6 significant digits, C locale), without the
// cost of a stream.

#include <ostream>

// Writes v into buf (room for 32 characters) and returns the end.
char* WriteDouble(char* buf, double v);

// True when os writes doubles exactly as WriteDouble does: default flags,
// precision 6, no field width, the classic locale.
bool WritesDefaultDoubles(std::ostream& os);
