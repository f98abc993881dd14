// A hang detector for reading: files of the shapes on which a scan that is
// not linear in its text takes minutes (a million-item array and a hundred
// thousand objects in object streams, a ten-thousand-page tree of one node,
// a dictionary of a hundred thousand keys, strings whose "(" close late or
// never) are read as every tool reads them and turned by the rotate step.
// Each shape takes well under a second when every scan is linear; the CTest
// entry's TIMEOUT, not any assertion here, catches one that is not. Built as
// its own executable, so that its time limit is its own.
#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/reader_test_support.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

std::string repeated(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Helvetica as F1, for content that shows strings.
const char* const font_resources =
    "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
    "/BaseFont /Helvetica >> >> >>";

// One A4 page with `extra` in its dictionary and `content` as its content.
std::string one_page(const std::string& extra, const std::string& content = "0 0 1 rg 100 100 200 200 re f",
                     test::pdf_builder b = {}) {
    test::page_spec p;
    p.media = test::box{0, 0, 595, 842};
    p.extra = extra;
    p.content = content;
    b.add_page(p);
    return b.build();
}

std::string null_array_in_object_stream() {
    test::pdf_builder b;
    const int nulls = b.add_object("[" + repeated("null ", 1'000'000) + "]");
    return test::to_form(one_page("/Nulls " + std::to_string(nulls) + " 0 R", {}, std::move(b)),
                         test::pdf_form::object_streams);
}

std::string small_objects_in_object_streams() {
    test::pdf_builder b;
    std::string parts = "[";
    for (int i = 0; i < 100'000; ++i)
        parts += std::to_string(b.add_object("<< /N " + std::to_string(i) + " >>")) + " 0 R ";
    const int list = b.add_object(parts + "]");
    return test::to_form(one_page("/Parts " + std::to_string(list) + " 0 R", {}, std::move(b)),
                         test::pdf_form::object_streams);
}

std::string single_node_tree() {
    test::pdf_builder b;
    for (int i = 0; i < 10'000; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 595, 842};
        p.content = "0 0 0 1 k 10 10 " + std::to_string(10 + i % 500) + " 20 re f";
        b.add_page(p);
    }
    return b.build();
}

std::string dictionary_of_many_keys() {
    std::string keys;
    for (int i = 0; i < 100'000; ++i) keys += "/K" + std::to_string(i) + " " + std::to_string(i) + " ";
    return one_page(keys);
}

const int parentheses = 50'000;

// A string of nested "(" that all close at its end.
std::string late_closing_string() { return repeated("(", parentheses) + repeated(")", parentheses); }

struct shape {
    const char* name;  // a test name
    std::function<std::string()> make;
    int pages;
    // Valid files pass qpdf --check, and so must what the step writes from
    // them; a damaged one must be read or refused cleanly.
    bool valid;
};

const std::vector<shape>& shapes() {
    static const std::vector<shape> all = {
        {"million_nulls_in_an_object_stream", null_array_in_object_stream, 1, true},
        {"hundred_thousand_objects_in_object_streams", small_objects_in_object_streams, 1, true},
        {"ten_thousand_pages_under_one_node", single_node_tree, 10'000, true},
        {"dictionary_of_a_hundred_thousand_keys", dictionary_of_many_keys, 1, true},
        {"page_entry_of_nested_strings_that_close_at_its_end",
         [] { return one_page("/Note " + late_closing_string()); }, 1, true},
        {"page_entry_of_escaped_parentheses",
         [] { return one_page("/Note (" + repeated("\\(", parentheses) + ")"); }, 1, true},
        {"content_of_nested_strings_that_close_at_its_end",
         [] {
             return one_page(font_resources, "BT /F1 12 Tf 72 720 Td " + late_closing_string() + " Tj ET");
         },
         1, true},
        {"content_of_many_strings_and_escaped_parentheses",
         [] {
             return one_page(font_resources, "BT /F1 12 Tf 72 720 Td " +
                                                 repeated("(a) Tj (\\() Tj ", parentheses) + "(b) Tj ET");
         },
         1, true},
        {"page_entry_of_parentheses_closed_once_at_its_end",
         [] { return one_page("/Junk " + repeated("(", parentheses) + ")"); }, 1, false},
        {"page_entry_of_parentheses_that_never_close",
         [] { return one_page("/Note (kept) /Junk " + repeated("(", parentheses)); }, 1, false},
        {"content_of_parentheses_closed_once_at_its_end",
         [] {
             return one_page(font_resources,
                             "BT /F1 12 Tf 72 720 Td " + repeated("(", parentheses) + ") Tj ET");
         },
         1, false},
        {"content_of_parentheses_that_never_close",
         [] {
             return one_page(font_resources, "BT /F1 12 Tf 72 720 Td (a) Tj " + repeated("(", parentheses));
         },
         1, false},
    };
    return all;
}

// The page count qpdf reads from a file, or -1.
int qpdf_pages(const std::filesystem::path& file) {
    const auto r = test::run_program({"qpdf", "--show-npages", file.string()});
    return r.exit_code == 0 ? std::atoi(r.output.c_str()) : -1;
}

class reading_speed_guard : public testing::TestWithParam<shape> {};

TEST_P(reading_speed_guard, reads_and_turns_the_file) {
    const shape& s = GetParam();
    {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string file = s.make();
        test::temp_folder dir;
        const auto in = dir / "job.pdf";
        test::write_bytes(in, file);
        if (s.valid) EXPECT_QPDF_CHECK_OK(in);

        const auto t1 = std::chrono::steady_clock::now();
        test::read_result read;
        test::analyze_file(read, file);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.state.pages.size(), static_cast<std::size_t>(s.pages));
        EXPECT_EQ(read.state.page_count, s.pages);

        const auto t2 = std::chrono::steady_clock::now();
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "rotate", "", {in}, user);
        const auto t3 = std::chrono::steady_clock::now();
        ASSERT_EQ(run.reports.size(), 1u) << run.error;
        const scripts::step_report& report = run.reports[0];
        if (s.valid || report.ok) {
            ASSERT_TRUE(report.ok) << report.text;
            ASSERT_FALSE(report.output.empty());
            EXPECT_QPDF_CHECK_OK(report.output);
            EXPECT_EQ(qpdf_pages(report.output), s.pages);
        } else {
            EXPECT_TRUE(report.output.empty());
            EXPECT_FALSE(report.text.empty());
        }
        using ms = std::chrono::duration<double, std::milli>;
        std::printf("%-55s file %7.1f KB  made %7.1f ms  read %7.1f ms  rotate %7.1f ms\n", s.name,
                    static_cast<double>(file.size()) / 1024, ms(t1 - t0).count(), ms(t2 - t1).count(),
                    ms(t3 - t2).count());
    }
}

INSTANTIATE_TEST_SUITE_P(worst_shapes, reading_speed_guard, testing::ValuesIn(shapes()),
                         [](const testing::TestParamInfo<shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvane
