#pragma once
// Numbers with two decimals, exactly as printf's "%.2f" writes them: the
// exact binary value rounded half to even, "-0.00" for small negatives.
#include <string>

namespace practice {

void AppendFixed2(std::string& out, double v);
std::string Fixed2(double v);

}  // namespace practice
