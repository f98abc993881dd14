#pragma once
// The one rule for a name of its own: a name another holds already is
// given "name+1", "name+2", ..., the first that is free. Fields, fonts and
// named destinations of a later source are kept apart from an earlier
// one's by it, on every copy path.

#include <string>

namespace orvane::pdf {

// The first of "name+1", "name+2", ... that `free` takes (it may note the
// name as given).
template <class Free>
std::string name_of_its_own(const std::string& name, Free&& free) {
    for (int n = 1;; ++n) {
        std::string fresh = name + "+" + std::to_string(n);
        if (free(fresh)) return fresh;
    }
}

}  // namespace orvane::pdf
