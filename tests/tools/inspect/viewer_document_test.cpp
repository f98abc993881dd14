// The viewer's working copy and one-page files: every page of test files,
// inherited resources and rotation among them, comes out as a file qpdf
// accepts that renders like the source page.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "pdf/library/pdf_library.h"
#include "pdf/page_reader.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/inspect/pdf_viewer/viewer_document.h"

namespace orvane::inspect {
namespace {

std::string inherited_file() {
    test::pdf_builder b;
    const int form =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 1 rg 0 0 100 100 re f");
    b.set_root_attributes("/Resources << /XObject << /X " + std::to_string(form) +
                          " 0 R >> >> /MediaBox [0 0 300 400]");
    test::page_spec first;
    first.content = "q 1 0 0 1 20 30 cm /X Do Q 1 0 0 rg 200 300 40 40 re f";
    b.add_page(first);
    test::page_spec turned;
    turned.rotate = 90;
    turned.content = "q 2 0 0 1 10 10 cm /X Do Q";
    b.add_page(turned);
    b.group_pages("/Rotate 180");
    test::page_spec own;
    own.media = test::box{0, 0, 200, 250};
    own.content = "0 1 0 rg 10 10 50 50 re f";
    b.add_page(own);
    return b.build();
}

TEST(viewer_document, one_page_files_render_like_their_source_pages) {
    test::temp_folder dir;
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        const std::string source = test::to_form(inherited_file(), form);
        pdf::reader_state state;
        test::recording_user_port user;
        state.options = viewer_options();
        state.mb = base::file_bytes(source);
        ASSERT_TRUE(pdf::analyze(state, user));
        const working_copy copy = make_working_copy(state, user);
        EXPECT_TRUE(user.messages.empty());
        ASSERT_EQ(state.pages.size(), 3u);
        const auto source_path = dir / "source.pdf";
        test::write_bytes(source_path, source);
        EXPECT_EQ(loaded_caption(state.pages.size()), "PDF Loaded - 3 pages");
        for (std::int64_t page = 1; page <= 3; ++page) {
            const auto file = one_page_file(copy, state, page);
            ASSERT_TRUE(file.has_value());
            const auto path = dir / ("page" + std::to_string(page) + ".pdf");
            test::write_bytes(path, *file);
            EXPECT_QPDF_CHECK_OK(path);
            const auto expected = pdf::render_pdf_bytes(source, static_cast<int>(page));
            const auto got = pdf::render_pdf_bytes(*file, 1);
            ASSERT_TRUE(expected.result && got.result) << page;
            EXPECT_EQ(got.picture.width, expected.picture.width) << page;
            EXPECT_EQ(got.picture.height, expected.picture.height) << page;
            EXPECT_TRUE(got.picture.pixels == expected.picture.pixels)
                << "page " << page << " " << test::form_name(form);
            // And as pdftoppm draws them, from the files on disk.
            const auto drawn_source = test::render_page(source_path, static_cast<int>(page));
            const auto drawn_page = test::render_page(path, 1);
            ASSERT_TRUE(drawn_source && drawn_page) << page;
            EXPECT_EQ(drawn_page->width, drawn_source->width) << page;
            EXPECT_EQ(drawn_page->height, drawn_source->height) << page;
            EXPECT_TRUE(drawn_page->pixels == drawn_source->pixels)
                << "pdftoppm, page " << page << " " << test::form_name(form);
        }
        EXPECT_FALSE(one_page_file(copy, state, 0).has_value());
        EXPECT_FALSE(one_page_file(copy, state, 4).has_value());
    }
}

// A file whose objects were replaced by a producer and carry non-zero
// generations: every reference names them so, and the one-page files must
// list each object under its own generation (qpdf warns otherwise).
TEST(viewer_document, one_page_files_keep_each_objects_generation) {
    const std::vector<std::pair<std::string, std::string>> objects = {
        {"1 0", "<< /Type /Catalog /Pages 2 1 R >>"},
        {"2 1", "<< /Type /Pages /Kids [3 2 R 5 0 R] /Count 2 /MediaBox [0 0 300 200] >>"},
        {"3 2", "<< /Type /Page /Parent 2 1 R /Resources << /Font << /F1 7 3 R >> >> /Contents 4 1 R >>"},
        {"4 1", "<< /Length 36 >>\nstream\nBT /F1 24 Tf 20 100 Td (One) Tj ET\n\nendstream"},
        {"5 0", "<< /Type /Page /Parent 2 1 R /Resources << /Font << /F1 7 3 R >> >> /Contents 6 4 R >>"},
        {"6 4", "<< /Length 36 >>\nstream\nBT /F1 24 Tf 20 100 Td (Two) Tj ET\n\nendstream"},
        {"7 3", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    };
    std::string source = "%PDF-1.4\n";
    std::string table = "xref\n0 8\n0000000000 65535 f \n";
    for (const auto& [id, body] : objects) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu %05d n \n", source.size(), std::stoi(id.substr(2)));
        table += entry;
        source += id + " obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref = source.size();
    source += table + "trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";

    test::temp_folder dir;
    test::write_bytes(dir / "source.pdf", source);
    ASSERT_EQ(test::qpdf_check(dir / "source.pdf").exit_code, 0);
    pdf::reader_state state;
    test::recording_user_port user;
    state.options = viewer_options();
    state.mb = base::file_bytes(source);
    ASSERT_TRUE(pdf::analyze(state, user));
    const working_copy copy = make_working_copy(state, user);
    ASSERT_EQ(state.pages.size(), 2u);
    for (std::int64_t page = 1; page <= 2; ++page) {
        const auto file = one_page_file(copy, state, page);
        ASSERT_TRUE(file.has_value());
        const auto path = dir / ("page" + std::to_string(page) + ".pdf");
        test::write_bytes(path, *file);
        const auto check = test::qpdf_check(path);
        EXPECT_EQ(check.exit_code, 0) << check.output;
        EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
        const auto text = test::run_program({"pdftotext", path.string(), "-"});
        EXPECT_NE(text.output.find(page == 1 ? "One" : "Two"), std::string::npos) << text.output;
    }
}

// Objects 0 to 8 in one classic table: 1 the catalog with /Outlines 8 0 R,
// 2 the page tree, 3 and 5 the pages, 4 and 6 their contents, 7 a font
// both pages use, 8 the outline root. Each object's text in `texts`.
std::string worked_source(std::vector<std::string>& texts) {
    texts = {
        "",
        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R /Outlines 8 0 R >>\nendobj",
        "2 0 obj\n<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>\nendobj",
        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]\n/Resources << /Font << /F1 7 0 R >> "
        ">> /Contents 4 0 R >>\nendobj",
        "4 0 obj\n<< /Length 36 >>\nstream\nBT /F1 24 Tf 72 700 Td (One) Tj ET\n\nendstream\nendobj",
        "5 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /CropBox [10 10 585 832]\n"
        "/Resources << /Font << /F1 7 0 R >> >> /Contents 6 0 R >>\nendobj",
        "6 0 obj\n<< /Length 36 >>\nstream\nBT /F1 24 Tf 72 700 Td (Two) Tj ET\n\nendstream\nendobj",
        "7 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj",
        "8 0 obj\n<< /Type /Outlines /Count 0 >>\nendobj",
    };
    std::string file = "%PDF-1.7\n";
    std::string table = "xref\n0 9\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < texts.size(); ++i) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", file.size());
        table += entry;
        file += texts[i] + "\n";
    }
    const std::size_t xref = file.size();
    return file + table + "trailer\n<< /Size 9 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
}

TEST(viewer_document, the_working_copy_byte_for_byte) {
    std::vector<std::string> texts;
    const std::string source = worked_source(texts);
    pdf::reader_state state;
    test::recording_user_port user;
    state.options = viewer_options();
    state.mb = base::file_bytes(std::string(source));
    ASSERT_TRUE(pdf::analyze(state, user));
    EXPECT_EQ(state.last_obj, 8);
    user.captions.clear();
    const working_copy copy = make_working_copy(state, user);
    EXPECT_TRUE(user.messages.empty());

    // The catalog points at 9, the pages are one line each with /Parent 9
    // and their reader's box as /MediaBox, other boxes gone; everything else
    // a page reaches comes as it stood, each followed by CR. The tree node 2
    // and the outline root 8 stay out; the catalog still names 8.
    const std::string expected =
        "%PDF-1.4\r"
        "1 0 obj\n<< /Type /Catalog /Pages 9 0 R /Outlines 8 0 R >>\nendobj\r"
        "3 0 obj << /Type /Page /Parent 9 0 R /MediaBox[0 0 612 792] /Resources << /Font << /F1 7 0 R >> >> "
        "/Contents 4 0 R >> endobj\r" +
        texts[4] +
        "\r"
        "5 0 obj << /Type /Page /Parent 9 0 R /MediaBox[10 10 585 832] /Resources << /Font << /F1 7 0 R >> >> "
        "/Contents 6 0 R >> endobj\r" +
        texts[6] + "\r" + texts[7] + "\r";
    EXPECT_EQ(copy.bytes, expected);
    std::vector<std::int64_t> numbers, offsets;
    for (const auto& e : copy.objects) {
        numbers.push_back(e.number);
        offsets.push_back(e.offset);
    }
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(offsets.front(), 9);
    for (std::size_t i = 0; i < copy.objects.size(); ++i) {
        EXPECT_EQ(
            copy.bytes.compare(static_cast<std::size_t>(offsets[i]), 2, std::to_string(numbers[i]) + " "), 0)
            << numbers[i];
    }
    // Nine index entries: the bar runs to 8 and is set once, at the first.
    EXPECT_EQ(user.progress_maximum, 8);
    EXPECT_EQ(user.progress_values.back(), 0);
    EXPECT_EQ(user.captions, (std::vector<std::string>{"Loading PDF"}));

    // Page 2's file: the copy, the tree root 9 with the one kid, the table in
    // runs, /Size 10.
    const auto page2 = one_page_file(copy, state, 2);
    ASSERT_TRUE(page2.has_value());
    ASSERT_EQ(page2->compare(0, copy.bytes.size(), copy.bytes), 0);
    const std::string ending = page2->substr(copy.bytes.size());
    const std::size_t xref = copy.bytes.size() + 56;
    char line[64];
    std::string table =
        "9 0 obj\r<</Type /Pages /Count 1 /Kids [\r5 0 R]>>\rendobj\rxref\r0 2\r"
        "0000000000 65535 f \r0000000009 00000 n \r3 5\r";
    for (std::size_t i = 1; i < copy.objects.size(); ++i) {
        std::snprintf(line, sizeof line, "%010lld 00000 n \r", static_cast<long long>(offsets[i]));
        table += line;
    }
    std::snprintf(line, sizeof line, "9 1\r%010zu 00000 n \r", copy.bytes.size());
    table += line;
    table += "trailer\r<</Size 10 /Root 1 0 R>>\rstartxref\r" + std::to_string(xref) + "\r%%EOF";
    EXPECT_EQ(ending, table);

    test::temp_folder dir;
    for (std::int64_t page = 1; page <= 2; ++page) {
        const auto path = dir / ("worked" + std::to_string(page) + ".pdf");
        test::write_bytes(path, *one_page_file(copy, state, page));
        EXPECT_QPDF_CHECK_OK(path);
    }
}

TEST(viewer_document, loading_names_its_steps_and_keeps_the_copy_on_disk) {
    test::temp_folder dir;
    std::vector<std::string> texts;
    test::write_bytes(dir / "worked.pdf", worked_source(texts));
    test::write_bytes(dir / "not.pdf", "%!PS-Adobe-3.0\n");
    viewer_engine engine;
    test::recording_user_port user;
    const auto main_copy = dir / "viewer_main.pdf";

    // No file named: nothing but the emptied name field.
    EXPECT_EQ(engine.load({}, main_copy, user), load_result::no_file);
    EXPECT_EQ(engine.load({dir / "missing.pdf"}, main_copy, user), load_result::no_file);
    EXPECT_TRUE(user.captions.empty());

    // Of several files the first is loaded.
    EXPECT_EQ(engine.load({dir / "worked.pdf", dir / "not.pdf", dir / "missing.pdf"}, main_copy, user),
              load_result::loaded);
    EXPECT_EQ(user.file_names.back(), "worked.pdf");
    EXPECT_EQ(user.captions, (std::vector<std::string>{"Reading PDF", "Loading PDF", "Loading PDF",
                                                       "Loading PDF", "PDF Loaded - 2 pages"}));
    EXPECT_FALSE(user.progress_visible);
    EXPECT_EQ(engine.page_count(), 2);
    EXPECT_EQ(test::read_bytes(main_copy), engine.copy().bytes);
    ASSERT_TRUE(engine.page_box(2).has_value());
    EXPECT_DOUBLE_EQ(engine.page_box(2)->width(), 575);
    EXPECT_FALSE(engine.page_box(3).has_value());

    // A refused file: the reader's message, the caption of the step reached,
    // no document left to show.
    user.captions.clear();
    EXPECT_EQ(engine.load({dir / "not.pdf"}, main_copy, user), load_result::refused);
    EXPECT_EQ(user.messages, (std::vector<std::string>{"Not a valid PDF."}));
    EXPECT_EQ(user.captions, (std::vector<std::string>{"Reading PDF"}));
    EXPECT_EQ(engine.page_count(), 0);
    EXPECT_FALSE(engine.page_file(1).has_value());

    // A working copy that cannot be written refuses the load with a message.
    user.messages.clear();
    EXPECT_EQ(engine.load({dir / "worked.pdf"}, dir / "no folder" / "viewer_main.pdf", user),
              load_result::refused);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].rfind("Unable to write viewer_main.pdf", 0), 0u) << user.messages[0];
    EXPECT_EQ(engine.page_count(), 0);

    ASSERT_EQ(engine.load({dir / "worked.pdf"}, main_copy, user), load_result::loaded);
    engine.remove_main_copy();
    EXPECT_FALSE(std::filesystem::exists(main_copy));
    EXPECT_EQ(viewer_tool_description().key, "pdf_view");
}

TEST(viewer_document, a_document_without_pages_loads_with_none) {
    pdf::reader_state state;
    test::recording_user_port user;
    state.options = viewer_options();
    state.mb =
        base::file_bytes(std::string("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 "
                                     "obj\n<< /Type /Pages /Kids [] /Count 0 >>\n"
                                     "endobj\nxref\n0 3\n0000000000 65535 f \n0000000009 00000 n "
                                     "\n0000000058 00000 n \ntrailer\n<< /Size 3 /Root 1 0 R >>\n"
                                     "startxref\n110\n%%EOF\n"));
    ASSERT_TRUE(pdf::analyze(state, user)) << (user.messages.empty() ? "" : user.messages[0]);
    EXPECT_EQ(loaded_caption(state.pages.size()), "PDF Loaded - 0 pages");
    const working_copy copy = make_working_copy(state, user);
    EXPECT_FALSE(one_page_file(copy, state, 1).has_value());
    EXPECT_EQ(loaded_caption(1), "PDF Loaded - 1 page");
}

TEST(viewer_document, render_refuses_what_is_no_pdf) {
    EXPECT_FALSE(pdf::render_pdf_bytes("not a pdf", 1).result);
    EXPECT_FALSE(pdf::render_pdf_bytes(test::simple_pdf(1), 2).result);
    const auto one = pdf::render_pdf_bytes(test::simple_pdf(1, 100, 50), 1);
    ASSERT_TRUE(one.result);
    EXPECT_EQ(one.picture.width, 100);
    EXPECT_EQ(one.picture.height, 50);
}

}  // namespace
}  // namespace orvane::inspect
