#pragma once
// One line of the practice server's record file: a flat JSON object of
// strings and numbers.
#include <map>
#include <string>

namespace launch {

using JsonFields = std::map<std::string, std::string>;

// Field name to value, strings unescaped and numbers as written. False on
// anything that is not one flat object.
bool ParseJsonLine(const std::string& line, JsonFields& out);

}  // namespace launch
