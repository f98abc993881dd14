#pragma once
// Shared by the benchmarks that combine files: the combine tool's join mode
// over `inputs`, in a child process so that its peak memory is its own; its
// output is the first input's name with "_Combined.pdf".
#include <filesystem>
#include <vector>

#include "base/ports.h"
#include "generated_pdf.h"
#include "tools/pages/combine/combine_engine.h"

namespace bench {

inline child_run combine_in_child(const std::vector<std::filesystem::path>& inputs) {
    return run_in_child([&] {
        orvane::combine_settings settings;
        orvane::combine_file_list list;
        list.add_chosen(inputs, false);
        orvane::base::silent_user_port user;
        return orvane::run_combine(settings, list, user).ok ? 0 : 1;
    });
}

}  // namespace bench
