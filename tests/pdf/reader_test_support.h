#pragma once
// A user port that records what the reader tells the user, and a one-call
// read of a file's cross-reference data, for the reader tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/xref_reader.h"

namespace orvane::test {

class recording_port final : public base::user_port {
public:
    std::vector<std::string> messages;
    std::vector<std::string> captions;
    std::vector<int> progress_values;
    int progress_maximum = -1;
    void message(std::string_view text) override { messages.emplace_back(text); }
    bool question(std::string_view) override { return false; }
    void set_caption(std::string_view text) override { captions.emplace_back(text); }
    void set_file_name(std::string_view) override {}
    void set_progress_maximum(int maximum) override { progress_maximum = maximum; }
    void set_progress_value(int value) override { progress_values.push_back(value); }
    void set_progress_visible(bool) override {}
    void repaint() override {}
};

struct read_result {
    orvane::pdf::reader_state state;
    recording_port port;
    bool ok = false;
};

inline void read_index(read_result& r, const std::string& file) {
    r.state.mb = file;
    orvane::pdf::blank(r.state);
    r.ok = orvane::pdf::read_xref_index(r.state, r.port);
}

inline void analyze_file(read_result& r, const std::string& file) {
    r.state.mb = file;
    orvane::pdf::blank(r.state);
    r.ok = orvane::pdf::analyze(r.state, r.port);
}

// Each page's content streams as lists of their own, for tests that
// compare them with the lists they expect.
inline std::vector<std::vector<std::int64_t>> content_lists_of(const pdf::page_content_lists& lists) {
    std::vector<std::vector<std::int64_t>> pages;
    for (std::size_t k = 0; k < lists.size(); ++k) pages.emplace_back(lists[k].begin(), lists[k].end());
    return pages;
}

// The same lists with page `emptied` listing none (every page, for
// emptied = SIZE_MAX), for a test of pages that have no contents.
inline pdf::page_content_lists without_contents(const pdf::page_content_lists& lists,
                                                std::size_t emptied = SIZE_MAX) {
    pdf::page_content_lists kept;
    for (std::size_t k = 0; k < lists.size(); ++k) {
        if (emptied == SIZE_MAX || k == emptied)
            kept.push_back({});
        else
            kept.push_back(lists[k]);
    }
    return kept;
}

}  // namespace orvane::test
