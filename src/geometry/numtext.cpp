#include "geometry/numtext.h"

#include <charconv>
#include <locale>

char* WriteDouble(char* buf, double v) {
  // to_chars with a precision formats as printf does, which is what the
  // stream's number formatting uses.
  return std::to_chars(buf, buf + 32, v, std::chars_format::general, 6).ptr;
}

bool WritesDefaultDoubles(std::ostream& os) {
  return os.flags() == (std::ios_base::dec | std::ios_base::skipws) && os.precision() == 6 && os.width() == 0 &&
         os.getloc() == std::locale::classic();
}
