// A source another program changes while a run reads it, through the tools
// that read through the mapped file (combine, the library layer, and document
// pages, the copy-writer): a source cut short is refused within seconds,
// with no output; a source whose time alone changed is read as it stands.
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "generated_pdf.h"
#include "pdf/reader/object_cache.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A recording port that does `then` once, when the run first moves its
// progress bar past the start: the source is mapped and being read.
class port_with_a_hook final : public base::user_port {
public:
    explicit port_with_a_hook(std::function<void()> then) : then_(std::move(then)) {}
    void message(std::string_view text) override { recorded.message(text); }
    bool question(std::string_view text) override { return recorded.question(text); }
    void set_caption(std::string_view text) override { recorded.set_caption(text); }
    void set_file_name(std::string_view text) override { recorded.set_file_name(text); }
    void set_progress_maximum(int maximum) override { recorded.set_progress_maximum(maximum); }
    void set_progress_value(int value) override {
        recorded.set_progress_value(value);
        if (value > 0 && then_) std::exchange(then_, nullptr)();
    }
    void set_progress_visible(bool visible) override { recorded.set_progress_visible(visible); }
    void repaint() override { recorded.repaint(); }

    test::recording_user_port recorded;

private:
    std::function<void()> then_;
};

struct outcome {
    bool ok = false;
    std::vector<std::string> messages;
    std::vector<std::string> outputs;  // the files beside the source
    double seconds = 0;                // from the change to the end of the run
};

// Step `word` on a source of `bytes`, `change` done to the source while the
// step reads it; with the settings it writes an output with, unless
// `settings` names others.
outcome run_changed(const std::string& word, const std::string& bytes,
                    const std::function<void(const fs::path&)>& change,
                    const std::string* settings = nullptr) {
    test::temp_folder dir;
    const fs::path in = dir / "job.pdf";
    test::write_bytes(in, bytes);
    std::chrono::steady_clock::time_point changed;
    port_with_a_hook user([&] {
        change(in);
        changed = std::chrono::steady_clock::now();
    });
    user.recorded.answers = std::deque<bool>(8, true);
    const auto written = test::writing_settings();
    const auto line = written.find(word);
    const std::string used = settings ? *settings : line == written.end() ? "" : line->second;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), word, used, {in}, user);
    outcome o;
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - changed).count();
    o.ok = run.error.empty() && !run.reports.empty() && run.reports.front().ok;
    o.messages = user.recorded.messages;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename() != "job.pdf") o.outputs.push_back(e.path().filename().string());
    return o;
}

const std::string& long_form() {
    static const std::string form = bench::generate_form_pdf(8000, 13, true, true);
    return form;
}

bool names_the_change(const std::vector<std::string>& messages) {
    for (const std::string& m : messages)
        if (m.find("was changed by another program while it was read") != std::string::npos) return true;
    return false;
}

TEST(changed_inputs, a_source_cut_short_while_it_is_read_is_refused_within_seconds) {
    for (const char* word : {"combine", "page"}) {
        SCOPED_TRACE(word);
        const outcome o = run_changed(word, long_form(),
                                      [](const fs::path& in) { fs::resize_file(in, fs::file_size(in) / 3); });
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(names_the_change(o.messages)) << (o.messages.empty() ? "" : o.messages.front());
        EXPECT_TRUE(o.outputs.empty());
        // A handful of messages, not one for each object lost.
        EXPECT_LE(o.messages.size(), 3u);
        // Refused at the first object lost, not after reading on through
        // the rest of the run (which takes some 20 seconds here, sanitizers
        // and all, on an idle machine; a refusal takes 2 to 3). The bound
        // leaves room for a machine busy with other builds.
        EXPECT_LT(o.seconds, 12.0);
    }
}

// Every tool says one thing of a source cut short while it reads it: that
// the source was changed, and nothing of the objects the cut took with it.
TEST(changed_inputs, every_step_says_only_that_a_source_cut_short_was_changed) {
    const std::string source = bench::generate_pdf(400);
    test::for_each_page_step([&](const scripts::tool_registry&, const std::string& word, const std::string&) {
        // Joined whole, the 400 pages would make a page no reader shows,
        // which join refuses before it reads on: two to a page read every
        // page as the other tools do.
        static const std::string two_to_a_page = "jpages~2";
        const outcome o = run_changed(
            word, source, [](const fs::path& in) { fs::resize_file(in, fs::file_size(in) / 3); },
            word == "join" ? &two_to_a_page : nullptr);
        std::string said;
        for (const std::string& m : o.messages) said += "[" + m + "]";
        // Gang-up reads its source whole before it lays the pages out: a
        // change after that changes nothing it writes.
        if (word == "gang") {
            EXPECT_FALSE(names_the_change(o.messages)) << said;
            return;
        }
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.messages.size(), 1u) << said;
        EXPECT_TRUE(names_the_change(o.messages)) << said;
        EXPECT_TRUE(o.outputs.empty());
    });
}

// A file of more pages than the reader keeps parsed is read again page by
// page after the analysis let go of them: the pages read again from the cut
// file must not make the tools that refuse pages of several sizes say so in
// place of the change.
TEST(changed_inputs, a_long_source_cut_short_is_named_changed_by_the_tools_that_check_page_sizes) {
    const std::string source =
        bench::generate_pdf(static_cast<int>(pdf::reader_options{}.parsed_values_kept) + 200);
    for (const char* word : {"blank_page", "centre_pin", "signature", "single_copy"}) {
        SCOPED_TRACE(word);
        const outcome o =
            run_changed(word, source, [](const fs::path& in) { fs::resize_file(in, fs::file_size(in) / 3); });
        std::string said;
        for (const std::string& m : o.messages) said += "[" + m + "]";
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.messages.size(), 1u) << said;
        EXPECT_TRUE(names_the_change(o.messages)) << said;
        EXPECT_TRUE(o.outputs.empty());
    }
}

TEST(changed_inputs, a_source_whose_time_alone_changed_is_read_as_it_stands) {
    for (const char* word : {"combine", "page"}) {
        SCOPED_TRACE(word);
        const outcome o = run_changed(word, test::simple_pdf(60), [](const fs::path& in) {
            // Both times set, as touch sets them.
            struct stat now {};
            ASSERT_EQ(::stat(in.c_str(), &now), 0);
            struct timespec times[2] = {now.st_atim, now.st_mtim};
            times[0].tv_sec += 30;
            times[1].tv_sec += 30;
            ASSERT_EQ(::utimensat(AT_FDCWD, in.c_str(), times, 0), 0);
        });
        EXPECT_TRUE(o.ok) << (o.messages.empty() ? "" : o.messages.front());
        EXPECT_FALSE(names_the_change(o.messages));
        EXPECT_EQ(o.outputs.size(), 1u);
    }
}

// The same size, other bytes: the digest tells.
TEST(changed_inputs, a_source_rewritten_in_place_while_it_is_read_is_refused) {
    for (const char* word : {"combine", "page"}) {
        SCOPED_TRACE(word);
        const std::string bytes = test::simple_pdf(60);
        const outcome o = run_changed(word, bytes, [&](const fs::path& in) {
            // Written into the same file, as a program that edits in place does.
            std::fstream file(in, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(bytes.rfind("%%EOF") + 4));
            file.put('G');
        });
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(names_the_change(o.messages)) << (o.messages.empty() ? "" : o.messages.front());
        EXPECT_TRUE(o.outputs.empty());
    }
}

}  // namespace
}  // namespace orvane
