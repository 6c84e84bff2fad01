#pragma once
// The one directory listing of the whole system: "SEARCHTYP" starts it with
// DOS find first and "GETNEXT" continues it with find next. All programs
// share it, so a "SEARCHTYP" of one program restarts the listing of another.
#include <cstddef>
#include <string>
#include <vector>

namespace kemt {

struct DirectorySearch {
  std::string pattern;             // as the last "SEARCHTYP" gave it
  std::vector<std::string> names;  // the 8.3 names found, in listing order
  std::size_t next = 0;            // the name the next "GETNEXT" delivers
  bool active = false;             // the last search step delivered a name
};

}  // namespace kemt
