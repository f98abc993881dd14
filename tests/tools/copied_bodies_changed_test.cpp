// An image body the output keeps as it stands goes from the source file to
// the output without passing through the run (the kernel moves it, from the
// file rather than from the mapping): a source whose body another program
// rewrites while the run reads it is refused all the same, by every kind of
// copy, and a source left alone gives each body byte for byte.
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Pages that each draw an image of 72,000 bytes, past the size copied file
// to file, its bytes told apart page by page: enough pages that every tool
// moves its progress bar while it reads them.
constexpr std::size_t image_size = 200 * 120 * 3;

std::string image_pages(int pages) {
    test::pdf_builder b;
    for (int p = 0; p < pages; ++p) {
        std::string data(image_size, '\0');
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + i / 997 + p * 7);
        const int image = b.add_stream(
            "/Type /XObject /Subtype /Image /Width 200 /Height 120 /ColorSpace /DeviceRGB /BitsPerComponent "
            "8",
            data);
        test::page_spec page;
        page.media = test::box{0, 0, 595, 842};
        page.content = "q 400 0 0 200 100 300 cm /Im0 Do Q";
        page.extra = "/Resources << /XObject << /Im0 " + std::to_string(image) + " 0 R >> >>";
        b.add_page(page);
    }
    return b.build();
}

struct outcome {
    bool ok = false;
    std::vector<std::string> messages;
    std::vector<fs::path> outputs;  // the files beside the source
    bool changed = false;           // the change was made while the run read the source
};

outcome run_step(const test::temp_folder& dir, const std::string& word, const std::string& bytes,
                 const std::function<void(const fs::path&)>& change) {
    const fs::path in = dir / "job.pdf";
    test::write_bytes(in, bytes);
    bool changed = false;
    test::hooked_user_port user([&] {
        change(in);
        changed = true;
    });
    user.recorded.answers = std::deque<bool>(8, true);
    const auto written = test::writing_settings();
    const auto line = written.find(word);
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), word,
                                               line == written.end() ? "" : line->second, {in}, user);
    outcome o;
    o.ok = run.error.empty() && !run.reports.empty() && run.reports.front().ok;
    o.messages = user.recorded.messages;
    o.changed = changed;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename() != "job.pdf") o.outputs.push_back(e.path());
    return o;
}

bool names_the_change(const std::vector<std::string>& messages) {
    for (const std::string& m : messages)
        if (m.find("was changed by another program while it was read") != std::string::npos) return true;
    return false;
}

// The copy-writer, the library layer (combine, document pages) and the
// imposition tools that draw a page as a form.
constexpr const char* words[] = {"rotate", "page", "combine", "split", "single_copy"};

TEST(copied_bodies, a_body_rewritten_in_place_while_the_run_reads_it_is_refused) {
    const std::string bytes = image_pages(60);
    // A byte in the middle of the first page's image, which every tool
    // keeps: the same size, other bytes.
    const std::size_t at = bytes.find("stream\n", bytes.find("/Subtype /Image")) + 7 + image_size / 2;
    ASSERT_LT(at, bytes.size());
    for (const char* word : words) {
        SCOPED_TRACE(word);
        test::temp_folder dir;
        const outcome o = run_step(dir, word, bytes, [&](const fs::path& in) {
            std::fstream file(in, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(at));
            file.put(static_cast<char>(bytes[at] ^ 0x55));
        });
        ASSERT_TRUE(o.changed);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(names_the_change(o.messages)) << (o.messages.empty() ? "" : o.messages.front());
        EXPECT_TRUE(o.outputs.empty());
    }
}

TEST(copied_bodies, a_source_left_alone_gives_every_body_byte_for_byte) {
    const std::string bytes = image_pages(60);
    std::vector<std::string> bodies;
    for (std::size_t at = bytes.find("/Subtype /Image"); at != std::string::npos;
         at = bytes.find("/Subtype /Image", at + 1)) {
        const std::size_t data = bytes.find("stream\n", at) + 7;
        bodies.push_back(bytes.substr(data, image_size));
    }
    ASSERT_EQ(bodies.size(), 60u);
    // Document pages keeps the first three (its settings as every test writes with).
    bodies.resize(3);
    for (const char* word : words) {
        SCOPED_TRACE(word);
        test::temp_folder dir;
        const outcome o = run_step(dir, word, bytes, [](const fs::path&) {});
        EXPECT_TRUE(o.ok) << (o.messages.empty() ? "" : o.messages.front());
        ASSERT_EQ(o.outputs.size(), 1u);
        const std::string out = test::read_bytes(o.outputs.front());
        for (const std::string& body : bodies) EXPECT_NE(out.find(body), std::string::npos);
        EXPECT_QPDF_CHECK_OK(o.outputs.front());
    }
}

}  // namespace
}  // namespace orvane
