// The page labels and bookmarks outputs keep their input's document
// information (title, author) and /ID, in every form of file, as pdfinfo
// and qpdf read them back.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/copy_tool.h"
#include "support/linked_pdf.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/document/bookmarks/bookmarks_engine.h"
#include "tools/document/page_labels/page_labels_engine.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// One tool to test: a name for the trace, the ending its output adds to the input's stem, and a
// function that fills in the rows, runs the tool and tells whether it wrote.
struct tool_row {
    const char* name;
    const char* suffix;
    std::function<bool(app_state&, test::recording_user_port&)> run;
};

// A template because the two make functions return different types. True only when exactly one
// file was written, which fits the single input.
template <typename Tool>
bool run_made(Tool tool, app_state& state, test::recording_user_port& user) {
    test::recording_opener opener;
    return run_tool(tool.description, *tool.engine, state, user, opener).written == 1;
}

TEST(document_information, page_labels_and_bookmarks_keep_the_title_author_and_the_ids_first_half) {
    const std::vector<tool_row> tools{
        {"page labels", "_label.pdf",
         [](app_state& state, test::recording_user_port& user) {
             auto tool = make_page_labels_engine(state);
             // A table with one valid row, enough for the run to write an output.
             tool.engine->settings().rows = {{"1", "Roman", "", "1"}};
             return run_made(std::move(tool), state, user);
         }},
        {"bookmarks", "_bookmarks.pdf",
         [](app_state& state, test::recording_user_port& user) {
             auto tool = make_bookmarks_engine(state);
             tool.engine->grid().rows = {{"2", "Second page"}};
             return run_made(std::move(tool), state, user);
         }},
    };
    for (const auto& t : tools) {
        // Each form stores the objects and the cross-reference data differently, so title and /ID
        // must survive all three.
        for (const auto form :
             {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
            SCOPED_TRACE(std::string(t.name) + ", " + test::form_name(form));
            test::temp_folder dir;
            const fs::path in = dir / "book.pdf";
            test::write_bytes(in, test::to_form(test::linked_pdf("Book "), form));
            app_state state;
            state.files = {in};
            test::recording_user_port user;
            // On failure the last message told to the user is printed, which usually holds the
            // reason.
            ASSERT_TRUE(t.run(state, user)) << (user.messages.empty() ? "" : user.messages.back());
            const fs::path out = dir / (std::string("book") + t.suffix);
            EXPECT_QPDF_CHECK_OK(out);
            EXPECT_EQ(test::document_title(out), "Book Manual");
            const auto info = test::run_program({"pdfinfo", out.string()}).output;
            EXPECT_NE(info.find("Orvane Tests"), std::string::npos) << info;
            // The /ID's first half names the document; its second, this file.
            const std::string given = test::trailer_id(in), made = test::trailer_id(out);
            ASSERT_FALSE(given.empty());
            // The two halves come as one string with a space between. For "aa bb", half is 2: "aa
            // " must be equal in both files and "bb" must differ.
            const std::size_t half = given.find(' ');
            ASSERT_NE(half, std::string::npos);
            EXPECT_EQ(made.substr(0, half + 1), given.substr(0, half + 1));
            EXPECT_NE(made.substr(half + 1), given.substr(half + 1));
            // The new second half has the same length as the one it replaces.
            EXPECT_EQ(made.size(), given.size());
        }
    }
}

}  // namespace

}  // namespace orvane
