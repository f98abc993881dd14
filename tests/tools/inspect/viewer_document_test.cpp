// The viewer's working copy and one-page files: every page of test files,
// inherited resources and rotation among them, comes out as a file qpdf
// accepts that renders like the source page.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/library/pdf_library.h"
#include "pdf/reader/page_reader.h"
#include "support/damaged_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/inspect/pdf_viewer/viewer_document.h"

namespace orvane::inspect {
namespace {

// Three pages that get their attributes in different ways: the first two draw a form found only in
// the root's resources and take the root's media box, and the third brings a box of its own. The
// second also has its own /Rotate, set against the 180 given to the group.
std::string inherited_file() {
    test::pdf_builder b;
    const int form =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 1 rg 0 0 100 100 re f");
    // The form's number is only known once the builder has added it, so the reference is put
    // together here. A page file that copied nothing but the page's own dictionary would lack both
    // the form and the page size.
    b.set_root_attributes("/Resources << /XObject << /X " + std::to_string(form) +
                          " 0 R >> >> /MediaBox [0 0 300 400]");
    test::page_spec first;
    first.content = "q 1 0 0 1 20 30 cm /X Do Q 1 0 0 rg 200 300 40 40 re f";
    b.add_page(first);
    test::page_spec turned;
    turned.rotate = 90;
    // Stretches the 100 by 100 square to 200 by 100, from x 10 to 210 and y 10 to 110. It sits off
    // centre, so a wrong turn changes the pixels.
    turned.content = "q 2 0 0 1 10 10 cm /X Do Q";
    b.add_page(turned);
    b.group_pages("/Rotate 180");
    test::page_spec own;
    own.media = test::box{0, 0, 200, 250};
    own.content = "0 1 0 rg 10 10 50 50 re f";
    b.add_page(own);
    return b.build();
}

// Each page is drawn twice over, by the program's own renderer and by pdftoppm, from the source
// and from the one-page file. Sizes and pixels must agree in both, so a fault that one renderer
// hides can still show in the other.
TEST(viewer_document, one_page_files_render_like_their_source_pages) {
    test::temp_folder dir;
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        const std::string source = test::to_form(inherited_file(), form);
        pdf::reader_state state;
        test::recording_user_port user;
        // The options and the bytes must be in the state before analyze reads it, and the working
        // copy is then made from the state that analyze filled.
        state.options = viewer_options();
        state.mb = base::file_bytes(source);
        ASSERT_TRUE(pdf::analyze(state, user));
        auto copy = make_working_copy(state, user);
        ASSERT_TRUE(copy.has_value());
        EXPECT_TRUE(user.messages.empty());
        ASSERT_EQ(state.pages.size(), 3u);
        const auto source_path = dir / "source.pdf";
        test::write_bytes(source_path, source);
        EXPECT_EQ(loaded_caption(state.pages.size()), "PDF Loaded - 3 pages");
        for (std::int64_t page = 1; page <= 3; ++page) {
            const auto file = one_page_file(*copy, page);
            ASSERT_TRUE(file.has_value());
            const auto path = dir / ("page" + std::to_string(page) + ".pdf");
            test::write_bytes(path, *file);
            EXPECT_QPDF_CHECK_OK(path);
            // Page n of the source is set against page 1 of the new file, which holds nothing
            // else.
            const auto expected = pdf::render_pdf_bytes(source, static_cast<int>(page));
            const auto got = pdf::render_pdf_bytes(*file, 1);
            ASSERT_TRUE(expected.result && got.result) << page;
            EXPECT_EQ(got.picture.width, expected.picture.width) << page;
            EXPECT_EQ(got.picture.height, expected.picture.height) << page;
            // Compared inside EXPECT_TRUE, so a difference prints the page and the form of the
            // file and not two whole pixel buffers.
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
        // Pages count from 1, so both 0 and one past the last of the three give no file.
        EXPECT_FALSE(one_page_file(*copy, 0).has_value());
        EXPECT_FALSE(one_page_file(*copy, 4).has_value());
    }
}

// A file whose objects were replaced by a producer and carry non-zero
// generations: every reference names them so, and the one-page files must
// name each object as they list it (qpdf warns otherwise).
TEST(viewer_document, one_page_files_keep_each_objects_generation) {
    // The first string is the object number and its generation, as they stand before "obj". The
    // entries must run from 1 to 7 without a gap, because the table is filled in this order. Both
    // pages share font 7 at generation 3. Each /Length of 36 is 34 characters of content and two
    // line ends.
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
        // A table entry is exactly 20 bytes: ten digits, a space, five digits, a space, the
        // letter, a space and a line feed. The last place is for the closing zero.
        char entry[21];
        // The size of the text so far is the offset of the object about to be added, so the entry
        // is made before the object is appended; the first one gets 0000000009, after the 9 bytes
        // of the header. substr(2) takes the generation and expects an object number of one digit.
        std::snprintf(entry, sizeof entry, "%010zu %05d n \n", source.size(), std::stoi(id.substr(2)));
        table += entry;
        source += id + " obj\n" + body + "\nendobj\n";
    }
    // Taken before the table is appended, so it is the offset of the word "xref".
    const std::size_t xref = source.size();
    source += table + "trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";

    test::temp_folder dir;
    test::write_bytes(dir / "source.pdf", source);
    // The source has to pass first; otherwise a complaint about a page file could stem from the
    // input.
    ASSERT_EQ(test::qpdf_check(dir / "source.pdf").exit_code, 0);
    pdf::reader_state state;
    test::recording_user_port user;
    state.options = viewer_options();
    state.mb = base::file_bytes(source);
    ASSERT_TRUE(pdf::analyze(state, user));
    auto copy = make_working_copy(state, user);
    ASSERT_TRUE(copy.has_value());
    ASSERT_EQ(state.pages.size(), 2u);
    for (std::int64_t page = 1; page <= 2; ++page) {
        const auto file = one_page_file(*copy, page);
        ASSERT_TRUE(file.has_value());
        const auto path = dir / ("page" + std::to_string(page) + ".pdf");
        test::write_bytes(path, *file);
        const auto check = test::qpdf_check(path);
        EXPECT_EQ(check.exit_code, 0) << check.output;
        EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
        const auto text = test::run_program({"pdftotext", path.string(), "-"});
        // Finding the word shows that the page's contents and font were still reached through
        // their generations.
        EXPECT_NE(text.output.find(page == 1 ? "One" : "Two"), std::string::npos) << text.output;
    }
}

// Objects 0 to 8 in one classic table: 1 the catalog with /Outlines 8 0 R,
// 2 the page tree, 3 and 5 the pages, 4 and 6 their contents, 7 a font
// both pages use, 8 the outline root. Each object's text in `texts`.
std::string worked_source(std::vector<std::string>& texts) {
    // The index is the object number, so the first text is empty: number 0 is the free entry that
    // the table already starts with, and the loop below begins at 1.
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
    // The table follows the objects directly, so the size of the file before it is the offset
    // given after startxref.
    return file + table + "trailer\n<< /Size 9 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
}

TEST(viewer_document, the_worked_example) {
    std::vector<std::string> texts;
    const std::string source = worked_source(texts);
    pdf::reader_state state;
    test::recording_user_port user;
    state.options = viewer_options();
    state.mb = base::file_bytes(std::string(source));
    ASSERT_TRUE(pdf::analyze(state, user));
    EXPECT_EQ(state.last_obj, 8);
    // Drops what analyze reported, so that the list checked below holds only what making the copy
    // reported.
    user.captions.clear();
    auto copy = make_working_copy(state, user);
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(user.messages.empty());
    // Nine index entries: the bar runs to 8 and is set once, at the first.
    EXPECT_EQ(user.progress_maximum, 8);
    EXPECT_EQ(user.progress_values.back(), 0);
    EXPECT_EQ(user.captions, (std::vector<std::string>{"Loading PDF"}));

    // The copy is a whole file of both pages, each with its own boxes, the
    // catalog's outline root among its objects; the tree node 2 is
    // replaced by a tree of the copy's own.
    test::temp_folder dir;
    test::write_bytes(dir / "main.pdf", std::string(copy->bytes()));
    EXPECT_QPDF_CHECK_OK(dir / "main.pdf");
    const auto doc = test::qpdf_json(dir / "main.pdf");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(test::qpdf_pages(*doc).size(), 2u);
    // The catalog is reached through the trailer and not by number, since the copy may number its
    // objects differently.
    const test::json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    EXPECT_EQ(test::qpdf_resolved(*doc, catalog["/Outlines"])["/Type"].text, "/Outlines");
    const auto boxes = test::pdfinfo_boxes(dir / "main.pdf");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].media, (std::array<double, 4>{0, 0, 612, 792}));
    EXPECT_EQ(boxes[1].media, (std::array<double, 4>{0, 0, 595, 842}));
    EXPECT_EQ(boxes[1].crop, (std::array<double, 4>{10, 10, 585, 832}));

    // Each page's file holds that page alone, with its words.
    for (std::int64_t page = 1; page <= 2; ++page) {
        const auto path = dir / ("worked" + std::to_string(page) + ".pdf");
        const auto file = one_page_file(*copy, page);
        ASSERT_TRUE(file.has_value());
        test::write_bytes(path, *file);
        EXPECT_QPDF_CHECK_OK(path);
        const auto sizes = test::pdfinfo_page_sizes(path);
        ASSERT_EQ(sizes.size(), 1u);
        // pdfinfo gives the size of the crop box: 585 - 10 = 575 for page 2. Page 1 has no crop
        // box, so its media box of 612 counts.
        EXPECT_DOUBLE_EQ(sizes[0].width, page == 1 ? 612 : 575);
        const auto text = test::run_program({"pdftotext", path.string(), "-"});
        EXPECT_NE(text.output.find(page == 1 ? "One" : "Two"), std::string::npos) << text.output;
        // The other page's word must be missing, which would catch a file that still draws both
        // pages.
        EXPECT_EQ(text.output.find(page == 1 ? "Two" : "One"), std::string::npos) << text.output;
    }
}

// One engine goes through every load in turn, so each step also checks what the one before it left
// behind: a refusal must drop the document that was loaded, and a later load must work after two
// refusals.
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
    // The list is exact, so a step that is added, dropped or renamed fails here. The two calls
    // without a file added nothing to it.
    EXPECT_EQ(user.captions, (std::vector<std::string>{"Reading PDF", "Loading PDF", "Loading PDF",
                                                       "Loading PDF", "PDF Loaded - 2 pages"}));
    EXPECT_FALSE(user.progress_visible);
    EXPECT_EQ(engine.page_count(), 2);
    // The copy on disk and the one the engine holds must be the same bytes, because the page files
    // are made from the one and the other is left for use from the folder.
    EXPECT_EQ(test::read_bytes(main_copy), engine.copy_bytes());
    ASSERT_TRUE(engine.page_box(2).has_value());
    // The box is the visible one: the crop box of page 2 runs from 10 to 585.
    EXPECT_DOUBLE_EQ(engine.page_box(2)->width(), 575);
    EXPECT_FALSE(engine.page_box(3).has_value());

    // A refused file: the reader's message, the caption of the step reached,
    // no document left to show.
    user.captions.clear();
    EXPECT_EQ(engine.load({dir / "not.pdf"}, main_copy, user), load_result::refused);
    EXPECT_EQ(user.messages, (std::vector<std::string>{"Not a valid PDF."}));
    EXPECT_EQ(user.captions, (std::vector<std::string>{"Reading PDF"}));
    // The two pages loaded before are gone, although the new file never got past its first step.
    EXPECT_EQ(engine.page_count(), 0);
    EXPECT_FALSE(engine.page_file(1).has_value());

    // A working copy that cannot be written refuses the load with a message.
    user.messages.clear();
    // The folder "no folder" does not exist, so the write fails while the source itself is sound.
    EXPECT_EQ(engine.load({dir / "worked.pdf"}, dir / "no folder" / "viewer_main.pdf", user),
              load_result::refused);
    ASSERT_EQ(user.messages.size(), 1u);
    // rfind from position 0 only tests how the message begins. What follows the file name is left
    // open.
    EXPECT_EQ(user.messages[0].rfind("Unable to write viewer_main.pdf", 0), 0u) << user.messages[0];
    EXPECT_EQ(engine.page_count(), 0);

    // Loaded once more so that there is a copy on disk for remove_main_copy to delete.
    ASSERT_EQ(engine.load({dir / "worked.pdf"}, main_copy, user), load_result::loaded);
    engine.remove_main_copy();
    EXPECT_FALSE(std::filesystem::exists(main_copy));
    EXPECT_EQ(viewer_tool_description().key, "pdf_view");
}

TEST(viewer_document, a_document_without_pages_loads_with_none) {
    pdf::reader_state state;
    test::recording_user_port user;
    state.options = viewer_options();
    // The offsets are written by hand: the header takes 9 bytes, object 1 takes 49 and object 2
    // takes 52, which puts them at 9 and 58 and the table at 110. A change to either object's text
    // shifts the numbers after it.
    state.mb =
        base::file_bytes(std::string("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 "
                                     "obj\n<< /Type /Pages /Kids [] /Count 0 >>\n"
                                     "endobj\nxref\n0 3\n0000000000 65535 f \n0000000009 00000 n "
                                     "\n0000000058 00000 n \ntrailer\n<< /Size 3 /Root 1 0 R >>\n"
                                     "startxref\n110\n%%EOF\n"));
    ASSERT_TRUE(pdf::analyze(state, user)) << (user.messages.empty() ? "" : user.messages[0]);
    EXPECT_EQ(loaded_caption(state.pages.size()), "PDF Loaded - 0 pages");
    auto copy = make_working_copy(state, user);
    // A copy without pages is still a copy; only asking it for page 1 fails.
    ASSERT_TRUE(copy.has_value());
    EXPECT_FALSE(one_page_file(*copy, 1).has_value());
    // One page takes the singular, while zero above takes the plural.
    EXPECT_EQ(loaded_caption(1), "PDF Loaded - 1 page");
}

// A classic file of the given objects, each with its generation, listed in
// one table under it.
struct numbered_object {
    // The body is only what stands between "obj" and "endobj"; the function below writes those
    // lines itself.
    int number, generation;
    std::string body;
};
// Objects may come in any order, because each row goes to the place of its number. In
// inherited_turn_source object 3 is written after object 6, yet its row is the fourth. Object 1
// must be the catalog, since the trailer names it as the root.
std::string classic_with_generations(const std::vector<numbered_object>& objects) {
    std::string file = "%PDF-1.4\n";
    int size = 1;
    // The table covers 0 up to the highest number given, so its size is that number plus one.
    for (const auto& o : objects) size = std::max(size, o.number + 1);
    // Each row starts as a free entry, which number 0 keeps, as would a number that no object
    // uses.
    std::vector<std::string> rows(static_cast<std::size_t>(size), "0000000000 65535 f \n");
    for (const auto& o : objects) {
        char row[21];
        // The offset is measured before the object is appended, as the table needs the byte at
        // which it starts.
        std::snprintf(row, sizeof row, "%010zu %05d n \n", file.size(), o.generation);
        rows[static_cast<std::size_t>(o.number)] = row;
        file +=
            std::to_string(o.number) + " " + std::to_string(o.generation) + " obj\n" + o.body + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    file += "xref\n0 " + std::to_string(size) + "\n";
    for (const auto& row : rows) file += row;
    return file + "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

// The length counts the content alone, without the line end before "endstream": "One" gives 33.
// The word goes into a PDF string as it is, so it must hold no backslash or unpaired parenthesis,
// and the page using it must name a font F1.
std::string text_stream(const std::string& word) {
    const std::string data = "BT /F1 20 Tf 30 60 Td (" + word + ") Tj ET";
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// The files a load leaves: the working copy on disk and each page's file.
struct viewer_files {
    std::filesystem::path main;
    std::vector<std::filesystem::path> pages;
};
// Reports no failure of its own. A refused load returns no pages and a page without a file is left
// out, so callers must check the number of pages before they use an index.
viewer_files load_and_write(const test::temp_folder& dir, const std::string& name,
                            const std::string& source) {
    viewer_files out;
    const auto path = dir / (name + ".pdf");
    test::write_bytes(path, source);
    viewer_engine engine;
    test::recording_user_port user;
    // Set before the load, so the path is filled in even when no file was written there.
    out.main = dir / (name + "_main.pdf");
    if (engine.load({path}, out.main, user) != load_result::loaded) return out;
    for (std::int64_t page = 1; page <= engine.page_count(); ++page) {
        const auto file = engine.page_file(page);
        if (!file) continue;
        out.pages.push_back(dir / (name + "_page" + std::to_string(page) + ".pdf"));
        test::write_bytes(out.pages.back(), *file);
    }
    return out;
}

// qpdf --check passes with no warning.
void expect_clean(const std::filesystem::path& file) {
    const auto check = test::qpdf_check(file);
    EXPECT_EQ(check.exit_code, 0) << file << "\n" << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << file << "\n" << check.output;
}

// The same, where a file whose stream decodes only in part may draw
// qpdf's warning about that stream's data.
void expect_clean_but_stream_data(const std::filesystem::path& file, bool damaged_content) {
    // Without damaged content the strict check applies. With it the exit code is left out, because
    // qpdf ends with a non-zero code for a mere warning; instead, each line that begins with
    // WARNING must speak of a stream.
    if (!damaged_content) return expect_clean(file);
    const auto check = test::qpdf_check(file);
    std::istringstream lines(check.output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("WARNING", 0) == 0)
            EXPECT_NE(line.find("stream"), std::string::npos) << file << "\n" << check.output;
}

// A catalog naming what no page reaches: an outline, named destinations, a
// form whose field object only the catalog lists, page labels and an open
// action. Page 1 (object 3) carries the field's widget.
std::string catalog_reach_source() {
    return test::classic_pdf(
        {{1,
          "<< /Type /Catalog /Pages 2 0 R /Outlines 7 0 R /Names 9 0 R /AcroForm 11 0 R "
          "/PageLabels 14 0 R /OpenAction 15 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 300 200] >>"},
         {3,
          "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 16 0 R >> >> /Contents 4 0 R "
          "/Annots [13 0 R] >>"},
         {4, text_stream("One")},
         {5, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 16 0 R >> >> /Contents 6 0 R >>"},
         {6, text_stream("Two")},
         {7, "<< /Type /Outlines /First 8 0 R /Last 8 0 R /Count 1 >>"},
         {8, "<< /Title (Second) /Parent 7 0 R /Dest [5 0 R /Fit] >>"},
         {9, "<< /Dests 10 0 R >>"},
         {10, "<< /Names [(second) [5 0 R /Fit]] >>"},
         {11, "<< /Fields [12 0 R] /DA (/Helv 0 Tf 0 g) >>"},
         {12, "<< /FT /Tx /T (name) /V (Ann) /Kids [13 0 R] >>"},
         {13, "<< /Type /Annot /Subtype /Widget /Parent 12 0 R /Rect [10 10 120 30] /P 3 0 R >>"},
         {14, "<< /Nums [0 << /S /r >>] >>"},
         {15, "<< /S /GoTo /D [3 0 R /Fit] >>"},
         {16, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
        1);
}

// The working copy and both page files go through the same checks, so the catalog's entries must
// survive even in the file of a page that none of them is about.
TEST(viewer_document, the_catalog_names_only_what_the_copy_holds) {
    test::temp_folder dir;
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        const std::string name = std::string("reach_") + test::form_name(form);
        const viewer_files files = load_and_write(dir, name, test::to_form(catalog_reach_source(), form));
        ASSERT_EQ(files.pages.size(), 2u) << name;
        std::vector<std::filesystem::path> all = files.pages;
        // Puts the working copy first, which makes three files for each form of the source.
        all.insert(all.begin(), files.main);
        for (const auto& file : all) {
            SCOPED_TRACE(file.filename().string());
            expect_clean(file);
            const auto doc = test::qpdf_json(file);
            ASSERT_TRUE(doc.has_value());
            // Every reference leads to an object the file holds, and the file
            // holds nothing the trailer does not reach.
            EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
            EXPECT_EQ(test::unreached_objects(*doc, file), std::vector<std::string>{});
            const test::json_value& catalog =
                test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
            EXPECT_EQ(test::qpdf_resolved(*doc, catalog["/Outlines"])["/Type"].text, "/Outlines");
            const test::json_value& names = test::qpdf_resolved(*doc, catalog["/Names"]);
            EXPECT_TRUE(test::qpdf_resolved(*doc, names["/Dests"]).has("/Names"));
            const test::json_value& fields = test::qpdf_resolved(*doc, catalog["/AcroForm"])["/Fields"];
            // The field must be listed in each file, also in that of page 2, which carries no
            // widget.
            ASSERT_EQ(fields.items.size(), 1u);
            // qpdf's JSON marks a text string with "u:", so this is the field name "name".
            EXPECT_EQ(test::qpdf_resolved(*doc, fields.items[0])["/T"].text, "u:name");
            EXPECT_TRUE(test::qpdf_resolved(*doc, catalog["/PageLabels"]).has("/Nums"));
        }
        // The copy opens at its first page, which it keeps.
        const auto doc = test::qpdf_json(files.main);
        ASSERT_TRUE(doc.has_value());
        const test::json_value& catalog =
            test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
        // Checked on the working copy alone, which holds both pages. The destination is an array
        // of the page and /Fit, and its first item must be the very reference that the copy's page
        // list starts with.
        const test::json_value& action = test::qpdf_resolved(*doc, catalog["/OpenAction"]);
        ASSERT_EQ(action["/D"].items.size(), 2u);
        EXPECT_EQ(action["/D"].items[0].text, test::qpdf_pages(*doc).front());
    }
}

// Page 1 inherits its media box, crop box and turn from a tree node and has
// a trim box of its own; page 2, at generation 2, has its own box and turn.
std::string inherited_turn_source(int turn) {
    const std::string rotate = " /Rotate " + std::to_string(turn);
    return classic_with_generations(
        {{1, 0, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, 0, "<< /Type /Pages /Kids [4 0 R 3 2 R] /Count 2 /MediaBox [0 0 612 792] >>"},
         {4, 0,
          "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1 /MediaBox [0 0 300 500] "
          "/CropBox [20 30 280 450]" +
              rotate + " /Resources << /Font << /F1 8 0 R >> >> >>"},
         {5, 0, "<< /Type /Page /Parent 4 0 R /TrimBox [40 50 260 430] /Contents 6 0 R >>"},
         {6, 0, text_stream("Inherited")},
         {3, 2,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 250]" + rotate +
              " /Resources << /Font << /F1 8 0 R >> >> /Contents 7 1 R >>"},
         {7, 1, text_stream("Second")},
         {8, 0, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});
}

// pdfinfo reads the source first, and what it finds is the measure for the working copy and for
// each page file. The turn is written out even when it is 0.
TEST(viewer_document, pages_keep_their_size_boxes_and_turn) {
    test::temp_folder dir;
    for (const int turn : {0, 90, 180, 270}) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const std::string name = "turn" + std::to_string(turn);
        const std::string source = inherited_turn_source(turn);
        test::write_bytes(dir / (name + "_source.pdf"), source);
        expect_clean(dir / (name + "_source.pdf"));
        const auto sizes = test::pdfinfo_page_sizes(dir / (name + "_source.pdf"));
        const auto boxes = test::pdfinfo_boxes(dir / (name + "_source.pdf"));
        ASSERT_EQ(sizes.size(), 2u);
        ASSERT_EQ(boxes.size(), 2u);
        // What poppler reads of the source, worked out apart.
        EXPECT_DOUBLE_EQ(sizes[0].width, 260);
        EXPECT_DOUBLE_EQ(sizes[0].height, 420);
        EXPECT_EQ(sizes[0].rotate, turn);
        EXPECT_EQ(sizes[1].rotate, turn);

        const viewer_files files = load_and_write(dir, name, source);
        ASSERT_EQ(files.pages.size(), 2u);
        expect_clean(files.main);
        const auto main_sizes = test::pdfinfo_page_sizes(files.main);
        const auto main_boxes = test::pdfinfo_boxes(files.main);
        ASSERT_EQ(main_sizes.size(), 2u);
        ASSERT_EQ(main_boxes.size(), 2u);
        for (std::size_t p = 0; p < 2; ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            expect_clean(files.pages[p]);
            const auto page_sizes = test::pdfinfo_page_sizes(files.pages[p]);
            const auto page_boxes = test::pdfinfo_boxes(files.pages[p]);
            ASSERT_EQ(page_sizes.size(), 1u);
            ASSERT_EQ(page_boxes.size(), 1u);
            // The same comparisons run on page p of the working copy and on the only page of its
            // own file.
            for (const auto& [size, box] :
                 {std::pair{main_sizes[p], main_boxes[p]}, std::pair{page_sizes[0], page_boxes[0]}}) {
                EXPECT_DOUBLE_EQ(size.width, sizes[p].width);
                EXPECT_DOUBLE_EQ(size.height, sizes[p].height);
                EXPECT_EQ(size.rotate, sizes[p].rotate);
                EXPECT_EQ(box.media, boxes[p].media);
                EXPECT_EQ(box.crop, boxes[p].crop);
                // Page 2 names no trim box, so for it this compares the default that the reader
                // falls back on; page 1 has one of its own.
                EXPECT_EQ(box.trim, boxes[p].trim);
            }
            const auto text = test::run_program({"pdftotext", files.pages[p].string(), "-"});
            EXPECT_NE(text.output.find(p == 0 ? "Inherited" : "Second"), std::string::npos) << text.output;
        }
    }
}

// The working copy held in memory is the file the same copy writes.
TEST(viewer_document, the_copy_held_in_memory_is_the_file) {
    test::temp_folder dir;
    for (const auto& [name, source] :
         {std::pair{"reach", catalog_reach_source()}, std::pair{"turned", inherited_turn_source(90)},
          std::pair{"inherited", inherited_file()}}) {
        SCOPED_TRACE(name);
        pdf::reader_state state;
        test::recording_user_port user;
        state.options = viewer_options();
        state.mb = base::file_bytes(std::string(source));
        ASSERT_TRUE(pdf::analyze(state, user));
        const auto file = dir / (std::string(name) + ".pdf");
        ASSERT_TRUE(write_working_copy(state, file, nullptr, user).written);
        std::string memory;
        ASSERT_TRUE(write_working_copy(state, file, &memory, user).written);
        // Compared inside EXPECT_TRUE so that a difference does not print two whole files.
        EXPECT_TRUE(memory == test::read_bytes(file));
        auto copy = make_working_copy(state, user);
        ASSERT_TRUE(copy.has_value());
        EXPECT_TRUE(copy->bytes() == memory);
        EXPECT_TRUE(user.messages.empty());
    }
}

// Every damaged file the other readers open loads with all its pages, and
// each page's file shows what that page shows, passing qpdf's check (but
// for the data of a stream that decodes in part, the source's own damage).
TEST(viewer_document, damaged_files_show_every_page) {
    test::temp_folder dir;
    for (const test::damaged_fixture& f : test::damaged_fixtures()) {
        SCOPED_TRACE(f.name);
        test::write_bytes(dir / "damaged.pdf", f.bytes);
        viewer_engine engine;
        test::recording_user_port user;
        ASSERT_EQ(engine.load({dir / "damaged.pdf"}, dir / "main.pdf", user), load_result::loaded)
            << ::testing::PrintToString(user.messages);
        const std::vector<std::string>& texts = test::texts_we_read(f);
        // Must stop the test on a mismatch, because the loop below uses the page number as an
        // index into the texts.
        ASSERT_EQ(engine.page_count(), static_cast<std::int64_t>(texts.size()));
        expect_clean_but_stream_data(dir / "main.pdf", f.damaged_content);
        for (std::int64_t page = 1; page <= engine.page_count(); ++page) {
            SCOPED_TRACE(page);
            const auto file = engine.page_file(page);
            ASSERT_TRUE(file.has_value());
            test::write_bytes(dir / "page.pdf", *file);
            expect_clean_but_stream_data(dir / "page.pdf", f.damaged_content);
            // The expected list has a single entry, so this also checks that the file has just one
            // page. Page numbers start at 1 and the texts at 0.
            EXPECT_EQ(test::poppler_page_texts(*file),
                      std::vector<std::string>{texts[static_cast<std::size_t>(page - 1)]});
        }
    }
}

// Checks the renderer that the first test relies on: it must refuse bytes that are no PDF and a
// page past the last, and it draws one pixel for each unit, so a page of 100 by 50 gives a picture
// of 100 by 50.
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
