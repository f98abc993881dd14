#pragma once
// The copy-writer's joining form: several read inputs copied into one file,
// each input's objects under numbers of their own (input i's object n
// becomes n plus the sum of the earlier inputs' highest numbers), references
// renumbered with the lexer, and one new page tree over them. Without a page
// plan the new tree's kids are the inputs' own page-tree roots (a plain
// join); with one, the kids are the planned pages themselves, each placed
// page rewritten under the new tree with what it inherited made its own, a
// page placed again written as a copy under a new number, and the inputs'
// old page-tree nodes left out.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/ports.h"
#include "pdf/copy_writer.h"
#include "pdf/reader_state.h"

namespace orvane::pdf {

struct joined_page {
    std::size_t input = 0;
    std::size_t page = 0;  // page index in that input, from 0
};

// The first input's catalog becomes the output's, pointed at the new tree;
// the other inputs' catalogs are not copied. A reference to an object that
// is not written becomes null. A failure shows its message and leaves no file.
copy_result write_joined_copy(const std::filesystem::path& pdf_out, std::vector<reader_state>& inputs,
                              const std::optional<std::vector<joined_page>>& plan, base::user_port& user);

}  // namespace orvane::pdf
