#pragma once
// The combine tool's older path on the application's own reader and the
// copy-writer's joining form: one output of every listed file (its page tree
// arranged by the mode), or each file with the last file. Outputs are named
// with "_combined.pdf". No window, button or script step reaches it; the
// live tool writes through the PDF library.

#include <filesystem>
#include <string>
#include <vector>

#include "base/ports.h"

namespace orvane {

enum class own_combine_mode { plain, insert, replace, odd_even, page_from_last, with_last };

struct own_combine_result {
    bool ok = false;
    std::vector<std::filesystem::path> outputs;
    std::string message;  // the run's one message, or why it stopped
};

// `page_field`: the insert position (after) or the replaced page.
own_combine_result write_own_combine(const std::vector<std::filesystem::path>& files, own_combine_mode mode,
                                     const std::string& page_field, base::user_port& user);

}  // namespace orvane
