// The document pages tool's older selection, kept as an option of the live
// one: its page orders as a table, and its outputs on generated files,
// written through the library: every output passes qpdf --check, renders,
// and shows the pages in the expected order under the operation's name; a
// page placed twice is a page of its own; what a page inherited comes along
// with what it names; every box of a page is kept.
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/document_pages/document_pages_engine.h"
#include "tools/pages/document_pages/document_pages_own_order.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;
using pages = std::vector<std::int64_t>;

TEST(own_selection_order, the_list_syntax_and_the_operations) {
    struct row {
        int index;
        const char* list;
        bool back;
        std::int64_t n;
        pages expected;
    };
    const std::vector<row> rows{
        {0, "5,2-4,9", false, 10, {5, 2, 3, 4, 9}},
        {0, "4-2", false, 10, {4, 3, 2}},
        {0, "3,3", false, 10, {3, 3}},
        {0, "1, 3 - 5", false, 10, {1, 3, 4, 5}},
        {0, "3", true, 10, {3, 4}},
        {0, "2,1", true, 10, {1, 2}},
        {0, "5,1", true, 10, {5, 6, 1, 2}},
        {0, "4,3", true, 10, {3, 4}},
        {1, "", false, 5, {2, 4}},
        {2, "", false, 5, {1, 3, 5}},
        {3, "", false, 3, {3, 2, 1}},
        {5, "2,4", false, 5, {1, 3, 5}},
        {5, "3", true, 5, {1, 2, 5}},
        {5, "2,2", false, 5, {1, 3, 4, 5}},
        {7, "", false, 8, {1, 8, 2, 7, 3, 6, 4, 5}},
        {9, "2:5", false, 6, {1, 2, 5, 3, 4, 6}},
        {9, "2:5-6", false, 6, {1, 2, 5, 6, 3, 4}},
        {9, "2-4:6", false, 6, {1, 2, 6, 3, 4, 5}},
        {9, "3:1,2", false, 5, {3, 1, 2, 4, 5}},
        {8, "2:5", false, 6, {1, 5, 3, 4, 6}},
        {8, "2-3:6", false, 6, {1, 6, 4, 5}},
    };
    for (const auto& r : rows) {
        const auto order = own_writer_order(r.index, r.list, r.back, "2", false, r.n);
        EXPECT_FALSE(order.refusal.has_value())
            << r.index << " " << r.list << ": " << order.refusal.value_or("");
        EXPECT_EQ(order.pages, r.expected) << r.index << " " << r.list;
    }
    EXPECT_EQ(own_writer_order(4, "", false, "2", false, 10).pages, (pages{1, 6, 2, 7, 3, 8, 4, 9, 5, 10}));
    EXPECT_EQ(own_writer_order(4, "", false, "3.9", false, 9).pages, (pages{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    EXPECT_EQ(own_writer_order(4, "", false, "2", true, 4).pages, (pages{1, 4, 2, 4, 3, 4}));
    EXPECT_EQ(own_writer_suffix(9), "_insert.pdf");
    EXPECT_EQ(own_writer_suffix(6), "");
}

TEST(own_selection_order, refusals) {
    struct row {
        int index;
        const char* list;
        bool back;
        const char* sections;
        std::int64_t n;
        const char* message;
    };
    const std::vector<row> rows{
        {0, "12", false, "2", 10, "Page 12 is out of range."},
        {0, "5", true, "2", 5, "Page 6 is out of range."},
        {0, "0,2", false, "2", 5, "Page 0 is out of range."},
        {0, "1,,2", false, "2", 5, "Page  is out of range."},
        {0, "", false, "2", 5, "Insufficient number of pages."},
        {5, "1-5", false, "2", 5, "Insufficient number of pages."},
        {5, "7", false, "2", 5, "Page 7 is out of range."},
        {4, "", false, "2", 11, "Insufficient number of pages."},
        {4, "", false, "0", 10, "Insufficient number of pages."},
        {7, "", false, "2", 7, "Insufficient number of pages."},
        {8, "2:9", false, "2", 5, "Page 9 is out of range."},
        {9, "8:1", false, "2", 5, "Page 8 is out of range."},
    };
    for (const auto& r : rows) {
        const auto order = own_writer_order(r.index, r.list, r.back, r.sections, false, r.n);
        ASSERT_TRUE(order.refusal.has_value()) << r.index << " " << r.list;
        EXPECT_EQ(*order.refusal, r.message) << r.index << " " << r.list;
        EXPECT_TRUE(order.pages.empty());
    }
}

std::string sized(int count) {
    test::pdf_builder b;
    for (int i = 1; i <= count; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, static_cast<double>(100 + i), 300};
        p.content = "0 g 10 10 50 50 re f";
        b.add_page(p);
    }
    return b.build();
}

std::vector<int> widths(const fs::path& file) {
    std::vector<int> w;
    for (const auto& s : test::pdfinfo_page_sizes(file)) w.push_back(static_cast<int>(s.width) - 100);
    return w;
}

void expect_sound(const fs::path& file, std::size_t count) {
    EXPECT_QPDF_CHECK_OK(file);
    for (std::size_t i = 1; i <= count; ++i) {
        const auto r = test::render_page(file, static_cast<int>(i), 10);
        ASSERT_TRUE(r.has_value()) << file << " " << i;
        EXPECT_EQ(r->message, "") << file << " " << i;
    }
}

TEST(own_selection, outputs_hold_their_pages_in_order) {
    test::temp_folder folder;
    const fs::path ten = folder / "ten.pdf";
    test::write_bytes(ten, sized(10));
    const fs::path six = folder / "six.pdf";
    test::write_bytes(six, test::to_form(sized(6), test::pdf_form::object_streams));
    struct row {
        fs::path input;
        own_selection_request request;
        const char* output;
        std::vector<int> expected;
    };
    const std::vector<row> rows{
        {ten, {0, "5,2-4,9"}, "ten_selected.pdf", {5, 2, 3, 4, 9}},
        {ten, {0, "3,3,3"}, "ten_selected.pdf", {3, 3, 3}},
        {ten, {0, "5,1", true}, "ten_selected.pdf", {5, 6, 1, 2}},
        {ten, {5, "2,4"}, "ten_deleted.pdf", {1, 3, 5, 6, 7, 8, 9, 10}},
        {ten,
         {4, "", false, "2", true},
         "ten_interleaved.pdf",
         {1, 10, 2, 10, 3, 10, 4, 10, 5, 10, 6, 10, 7, 10, 8, 10, 9, 10}},
        {ten, {3}, "ten_reversed.pdf", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {six, {7}, "six_calendar.pdf", {1, 6, 2, 5, 3, 4}},
        {six, {9, "2:5-6"}, "six_insert.pdf", {1, 2, 5, 6, 3, 4}},
        {six, {8, "2-3:6"}, "six_replace.pdf", {1, 6, 4, 5}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.output);
        test::recording_user_port user;
        const auto written = write_own_selection(r.input, r.request, user);
        ASSERT_TRUE(written.written) << written.message;
        EXPECT_EQ(written.output, folder / r.output);
        EXPECT_EQ(widths(written.output), r.expected);
        expect_sound(written.output, r.expected.size());
        // A page placed again is a page object of its own.
        const auto doc = test::qpdf_json_pages(written.output);
        ASSERT_TRUE(doc.has_value());
        const auto refs = test::qpdf_pages(*doc);
        EXPECT_EQ(std::set<std::string>(refs.begin(), refs.end()).size(), r.expected.size());
        EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
    }
}

TEST(own_selection, a_refused_order_writes_nothing) {
    test::temp_folder folder;
    const fs::path ten = folder / "ten.pdf";
    test::write_bytes(ten, sized(10));
    const fs::path seven = folder / "seven.pdf";
    test::write_bytes(seven, sized(7));
    // An output of an earlier run stays as it was when a later one is refused.
    test::write_bytes(folder / "seven_calendar.pdf", "earlier");
    test::write_bytes(folder / "text.pdf", "no PDF here");
    struct row {
        fs::path input;
        own_selection_request request;
        const char* output;
        const char* message;  // empty: the reader's own
    };
    const std::vector<row> rows{
        {ten, {0, "12"}, "ten_selected.pdf", "Page 12 is out of range."},
        {ten, {5, "1-10"}, "ten_deleted.pdf", "Insufficient number of pages."},
        {ten, {8, "2:11"}, "ten_replace.pdf", "Page 11 is out of range."},
        {seven, {7}, "seven_calendar.pdf", "Insufficient number of pages."},
        {ten, {11}, "ten_selected.pdf", "This operation writes no selection."},
        {folder / "text.pdf", {3}, "text_reversed.pdf", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.output);
        test::recording_user_port user;
        const auto written = write_own_selection(r.input, r.request, user);
        EXPECT_FALSE(written.written);
        ASSERT_EQ(user.messages.size(), 1u);
        if (*r.message) EXPECT_EQ(user.messages.front(), r.message);
        EXPECT_EQ(written.message, user.messages.front());
        if (std::string(r.output) == "seven_calendar.pdf")
            EXPECT_EQ(test::read_bytes(folder / r.output), "earlier");
        else
            EXPECT_FALSE(fs::exists(folder / r.output));
    }
}

// The older path wrote its pages under a tree of its own that left out
// every box but the media box; through the library each page keeps its
// crop, bleed, trim and art boxes, its own or inherited.
TEST(own_selection, every_box_of_a_page_is_kept) {
    test::pdf_builder b;
    b.set_root_attributes("/CropBox [5 5 295 395]");
    for (int i = 1; i <= 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 400};
        if (i != 2) {
            p.crop = test::box{1, 2, 299.0 - i, 398};
            p.bleed = test::box{10, 11, 290, 389};
            p.trim = test::box{20, 21, 280, 379};
            p.art = test::box{30, 31, 270.0 - i, 369};
        }
        b.add_page(p);
    }
    test::temp_folder folder;
    const fs::path in = folder / "boxes.pdf";
    test::write_bytes(in, b.build());
    test::recording_user_port user;
    const auto written = write_own_selection(in, {3}, user);
    ASSERT_TRUE(written.written) << written.message;
    expect_sound(written.output, 3);
    using rect = std::array<double, 4>;
    const auto read = test::pdfinfo_boxes(written.output);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].crop, (rect{1, 2, 296, 398}));
    EXPECT_EQ(read[0].bleed, (rect{10, 11, 290, 389}));
    EXPECT_EQ(read[0].trim, (rect{20, 21, 280, 379}));
    EXPECT_EQ(read[0].art, (rect{30, 31, 267, 369}));
    // Page 2 inherits its crop box from the tree.
    EXPECT_EQ(read[1].crop, (rect{5, 5, 295, 395}));
    EXPECT_EQ(read[2].art, (rect{30, 31, 269, 369}));
    EXPECT_EQ(read[2].trim, (rect{20, 21, 280, 379}));
}

TEST(own_selection, inherited_resources_bring_what_they_name) {
    test::pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.set_root_attributes("/MediaBox [0 0 300 200] /Resources << /Font << /F1 " + std::to_string(font) +
                          " 0 R >> >>");
    for (const char* word : {"Alpha", "Bravo", "Charlie"}) {
        test::page_spec p;
        p.content = std::string("BT /F1 24 Tf 20 100 Td (") + word + ") Tj ET";
        b.add_page(p);
    }
    test::temp_folder folder;
    const fs::path in = folder / "words.pdf";
    test::write_bytes(in, b.build());
    test::recording_user_port user;
    const auto written = write_own_selection(in, {0, "3,1,3"}, user);
    ASSERT_TRUE(written.written) << written.message;
    expect_sound(written.output, 3);
    const auto text = test::run_program({"pdftotext", written.output.string(), "-"});
    EXPECT_EQ(text.exit_code, 0) << text.output;
    const auto charlie = text.output.find("Charlie");
    const auto alpha = text.output.find("Alpha");
    ASSERT_NE(charlie, std::string::npos) << text.output;
    ASSERT_NE(alpha, std::string::npos) << text.output;
    EXPECT_LT(charlie, alpha);
    EXPECT_NE(text.output.find("Charlie", alpha), std::string::npos) << text.output;
    EXPECT_EQ(text.output.find("Bravo"), std::string::npos);
}

}  // namespace

}  // namespace orvane

namespace orvane {

namespace {

// The last index hands the file to the black-and-white and colour
// separation: grey pages to one file, coloured pages to the other.
TEST(own_selection, the_separation_index_hands_over) {
    test::pdf_builder b;
    for (int i = 1; i <= 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, static_cast<double>(100 + i), 300};
        p.content = i == 2 ? "1 0 0 rg 10 10 50 50 re f" : "0 g 10 10 50 50 re f";
        b.add_page(p);
    }
    test::temp_folder folder;
    const fs::path in = folder / "mixed.pdf";
    test::write_bytes(in, b.build());
    test::recording_user_port user;
    own_selection_request request;
    request.ex_index = 10;
    const auto written = write_own_selection(in, request, user);
    ASSERT_TRUE(written.written) << written.message;
    EXPECT_EQ(written.outputs,
              (std::vector<fs::path>{folder / "mixed_Black.pdf", folder / "mixed_Color.pdf"}));
    EXPECT_EQ(widths(folder / "mixed_Black.pdf"), (std::vector<int>{1, 3}));
    EXPECT_EQ(widths(folder / "mixed_Color.pdf"), (std::vector<int>{2}));
    for (const auto& f : written.outputs) EXPECT_QPDF_CHECK_OK(f);
}

}  // namespace

}  // namespace orvane
