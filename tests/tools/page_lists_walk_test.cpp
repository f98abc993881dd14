// The page-list walk: every page list of every tool's settings table (not
// a hand list: tools::page_list_fields reads the tables), and every count,
// through the step a replay runs. Each text that names no page, or no
// whole count, is refused by the field's caption, quoting the text and
// what is wrong, in one message; nothing is written and an earlier output
// of the same run stays byte for byte. What each field must say is the
// hand-written table's, not the row's own declaration.

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "frame/run_modes.h"
#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "support/number_fields_table.h"
#include "support/page_fields_table.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/album/album_frames.h"
#include "tools/length_fields.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr int fixture_pages = 8;

// A folder with the inputs a field's tool reads, and what one step run on
// them says and leaves.
class walk_folder {
public:
    explicit walk_folder(test::page_input input) {
        switch (input) {
            case test::page_input::one_pdf: add_pdf("a.pdf"); break;
            case test::page_input::two_pdfs:
                add_pdf("a.pdf");
                add_pdf("b.pdf");
                break;
            case test::page_input::photos:
                add("wide.jpg", test::framed_jpeg(600, 400, 72));
                add("tall.jpg", test::framed_jpeg(300, 450, 72));
                break;
        }
    }

    // One step over the inputs, every question answered yes: what it said.
    // Each file alone, as the step runner takes them, or all of them in one
    // run, as a window or a replayed script runs its list.
    std::vector<std::string> run(const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line, bool as_one = false) {
        test::recording_user_port user;
        user.answers = std::deque<bool>(8, true);
        if (as_one) {
            app_state state;
            state.run_mode = scripts::run_mode_replaying;
            state.files = inputs_;
            scripts::headless_host(tools, user).show_tool_step(word, line, state);
            return user.messages;
        }
        const auto run = scripts::run_step_on_each(tools, word, line, inputs_, user);
        EXPECT_EQ(run.error, "");
        return user.messages;
    }

    // Every file in the folder but the inputs, by name, with its bytes.
    std::map<std::string, std::string> outputs() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            const std::string name = e.path().filename().string();
            if (!inputs_by_name_.count(name)) out[name] = test::read_bytes(e.path());
        }
        return out;
    }
    // The inputs as they were written.
    bool inputs_kept() const {
        for (const auto& [name, bytes] : inputs_by_name_)
            if (test::read_bytes(dir_ / name) != bytes) return false;
        return true;
    }

private:
    void add_pdf(const std::string& name) { add(name, test::simple_pdf(fixture_pages)); }
    void add(const std::string& name, const std::string& bytes) {
        test::write_bytes(dir_ / name, bytes);
        inputs_.push_back(dir_ / name);
        inputs_by_name_[name] = bytes;
    }
    test::temp_folder dir_;
    std::vector<fs::path> inputs_;
    std::map<std::string, std::string> inputs_by_name_;
};

std::string said_text(const std::vector<std::string>& said) {
    std::string out;
    for (const auto& m : said) out += "[" + m + "] ";
    return out;
}

// A message naming the field as its refusals do.
bool names_field(const std::vector<std::string>& said, std::string_view caption) {
    for (const auto& m : said)
        if (m.rfind(std::string(caption) + " \"", 0) == 0 ||
            m.rfind(std::string(caption) + " is empty.", 0) == 0)
            return true;
    return false;
}

// One field: a run with `good_line` writes an output; each text the field
// must refuse is refused by name, once, with the outputs written before it
// and the inputs left byte for byte and nothing else written.
// A field's refusals, one message each, or one for each file of a run
// over several.
using texts_and_said = std::vector<std::pair<std::string, std::vector<std::string>>>;

void walk_field_said(const scripts::tool_registry& tools, const std::string& word,
                     const std::string& good_line, const std::string& line_before, std::string_view key,
                     test::page_input input, const texts_and_said& texts_and_refusals,
                     std::string_view caption, bool as_one = false) {
    walk_folder folder(input);
    const std::string head = line_before + std::string(key) + "~";
    const auto good_said = folder.run(tools, word, good_line, as_one);
    auto earlier = folder.outputs();
    ASSERT_FALSE(earlier.empty()) << "the field read whole writes: " << said_text(good_said);
    for (const auto& [text, refusal] : texts_and_refusals) {
        SCOPED_TRACE("\"" + text + "\"");
        const auto said = folder.run(tools, word, head + text, as_one);
        if (refusal.empty()) {
            EXPECT_FALSE(names_field(said, caption)) << said_text(said);
            // What a text the field takes writes is the output the next
            // refusal leaves.
            earlier = folder.outputs();
            continue;
        }
        // A run over several files that writes none closes on saying so.
        std::vector<std::string> told = refusal;
        if (refusal.size() > 1)
            told.push_back("None of the " + std::to_string(refusal.size()) + " files was written.");
        EXPECT_EQ(said, told) << "one message a file, the refusal";
        EXPECT_TRUE(folder.outputs() == earlier)
            << "an earlier output is left as it was: " << said_text(said);
        EXPECT_TRUE(folder.inputs_kept());
    }
}

void walk_field(const scripts::tool_registry& tools, const std::string& word, const std::string& good_line,
                const std::string& line_before, std::string_view key, test::page_input input,
                const std::vector<std::pair<std::string, std::string>>& texts_and_refusals,
                std::string_view caption) {
    texts_and_said cases;
    for (const auto& [text, refusal] : texts_and_refusals)
        cases.emplace_back(text,
                           refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{refusal});
    walk_field_said(tools, word, good_line, line_before, key, input, cases, caption);
}

TEST(page_lists_walk, every_page_list_is_refused_by_name_with_nothing_written) {
    const auto tools = tools::builtin_tools();
    const auto fields = tools::page_list_fields();
    // Each field the tables declare is one the hand-written table names,
    // by the same caption, and the other way round.
    std::size_t declared = 0;
    for (const auto& [word, rows] : fields) {
        for (const tools::page_list_field& f : rows) {
            const auto* by_hand = test::page_field_of(word, f.key);
            ASSERT_NE(by_hand, nullptr) << word << " " << f.key << " is in no hand-written row";
            EXPECT_EQ(by_hand->caption, f.caption) << word << " " << f.key;
            ++declared;
        }
    }
    EXPECT_EQ(declared, std::size(test::page_fields_by_hand));
    for (const auto& [word, rows] : fields) {
        ASSERT_TRUE(tools.has(word)) << word;
        for (const tools::page_list_field& f : rows) {
            SCOPED_TRACE(word + " " + std::string(f.key));
            const auto& by_hand = *test::page_field_of(word, f.key);
            // The album counts its pages: one for each of its two photos.
            const int pages = by_hand.input == test::page_input::photos ? 2 : fixture_pages;
            std::vector<std::pair<std::string, std::string>> cases;
            for (const std::string_view text : test::page_list_texts)
                cases.emplace_back(std::string(text), test::page_refusal_by_hand(by_hand, text, pages));
            const std::string before(by_hand.before);
            walk_field(tools, word, before + std::string(f.key) + "~" + std::string(by_hand.good), before,
                       f.key, by_hand.input, cases, f.caption);
        }
    }
}

// With a Qty, variable data repeats the page its list begins with: the
// list is read as without one, and one that begins past the last page is
// refused by the page it begins with.
TEST(page_lists_walk, selected_with_a_qty_is_refused_as_without_one) {
    const auto tools = tools::builtin_tools();
    const auto& by_hand = *test::page_field_of("variable_data", "pg_no");
    const std::string before = std::string(by_hand.before) + "pg_qty~3|";
    std::vector<std::pair<std::string, std::string>> cases;
    for (const std::string_view text : test::page_list_texts)
        cases.emplace_back(std::string(text), test::page_refusal_by_hand(by_hand, text, fixture_pages));
    cases.emplace_back("9999,1", "Selected \"9999,1\": this file has no page 9999 (it has 8 pages).");
    cases.emplace_back("3-9999", "");
    walk_field(tools, "variable_data", before + "pg_no~2", before, "pg_no", test::page_input::one_pdf, cases,
               by_hand.caption);
}

// A run over two files, as a window or a script runs its list: every page
// list of a tool that reads each file alone names the file it refuses, once
// for each, and writes nothing for it.
TEST(page_lists_walk, a_run_over_two_files_names_each_file_refused) {
    const auto tools = tools::builtin_tools();
    for (const auto& [word, rows] : tools::page_list_fields()) {
        for (const tools::page_list_field& f : rows) {
            const auto& by_hand = *test::page_field_of(word, f.key);
            // The combined files and the album are one run of their own.
            if (by_hand.input != test::page_input::one_pdf) continue;
            SCOPED_TRACE(word + " " + std::string(f.key));
            const std::string before(by_hand.before);
            const std::string typed = std::string(f.caption) + " \"9999\": ";
            const texts_and_said cases{
                {"9999",
                 {typed + "a.pdf has no page 9999 (it has 8 pages).",
                  typed + "b.pdf has no page 9999 (it has 8 pages)."}},
                // Before a file is read, what is no page of any file is
                // refused once.
                {"5-2", {test::page_refusal_by_hand(by_hand, "5-2", fixture_pages)}},
            };
            walk_field_said(tools, word, before + std::string(f.key) + "~" + std::string(by_hand.good),
                            before, f.key, test::page_input::two_pdfs, cases, f.caption, true);
        }
    }
}

// The counts and lists read by a rule of their tool's own: a count past the
// limit is quoted as typed, not as the number held for the arithmetic;
// counts that ask for nothing, and an empty item of a list, are refused by
// the field and the text, with nothing written.
TEST(page_lists_walk, counts_and_lists_read_by_their_tools_are_refused_as_typed) {
    const auto tools = tools::builtin_tools();
    const std::string huge = "99999999999999999999";
    const std::string vd =
        "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100|odd_even~0,0,0,1|pg_no~1|";
    struct row {
        std::string word, good, before, key, text, refusal, caption;
    };
    const std::vector<row> rows{
        {"blank_page", "fblanks~1", "", "fblanks", huge,
         "Blank pages at the beginning \"" + huge + "\" is larger than 100000.",
         "Blank pages at the beginning"},
        {"blank_page", "lblanks~1", "", "lblanks", huge,
         "Pages at the end \"" + huge + "\" is larger than 100000.", "Pages at the end"},
        {"blank_page", "pg_after~1|ablanks~1", "pg_after~1|", "ablanks", huge,
         "Pages after \"" + huge + "\" is larger than 100000.", "Pages after"},
        {"blank_page", "vblanks~1", "", "vblanks", huge,
         "Pages after every \"" + huge + "\" is larger than 100000.", "Pages after every"},
        {"blank_page", "fblanks~1", "lblanks~0|ablanks~|vblanks~0|", "fblanks", "0",
         "Blank pages at the beginning \"0\": no count asks for a blank page.",
         "Blank pages at the beginning"},
        // With every field empty but one typed 0, that one is named.
        {"blank_page", "fblanks~1", "lblanks~|ablanks~0|vblanks~|", "fblanks", "",
         "Pages after \"0\": no count asks for a blank page.", "Pages after"},
        {"blank_page", "fblanks~1", "lblanks~|ablanks~|vblanks~|", "fblanks", "",
         "Blank pages at the beginning is empty: no count asks for a blank page.",
         "Blank pages at the beginning"},
        {"blank_page", "lblanks~1", "fblanks~|ablanks~|vblanks~|", "lblanks", "0",
         "Pages at the end \"0\": no count asks for a blank page.", "Pages at the end"},
        {"blank_page", "vblanks~1", "fblanks~|lblanks~|ablanks~|", "vblanks", "0",
         "Pages after every \"0\": no count asks for a blank page.", "Pages after every"},
        // An interval past the last of the 8 pages adds none.
        {"blank_page", "vblanks~1|vpage~2", "vblanks~1|", "vpage", "9999",
         "Every \"9999\" is more than the 8 pages of this file: no blank page would be added.", "Every"},
        {"blank_page", "vblanks~1|vpage~2", "vblanks~1|", "vpage", huge,
         "Every \"" + huge + "\" is more than the 8 pages of this file: no blank page would be added.",
         "Every"},
        {"duplicate", "times~2", "", "times", huge, "times \"" + huge + "\" is larger than 100000.", "times"},
        {"variable_data", vd + "pg_qty~2", vd, "pg_qty", huge, "Qty \"" + huge + "\" is above 5000000 pages.",
         "Qty"},
        {"page", "even_odd~0,0,0,0,1,0,0,0,0|inter_pages~2", "even_odd~0,0,0,0,1,0,0,0,0|", "inter_pages",
         "9999",
         "Sections \"9999\": the 8 pages of this file cannot be parted into that many sections of equal "
         "length.",
         "Sections"},
        {"page", "even_odd~0,0,0,0,0,0,1,0,0|ex_pages~S2", "even_odd~0,0,0,0,0,0,1,0,0|", "ex_pages", "S99",
         "Split text \"S99\": the 8 pages of this file cannot be parted into that many files of equal "
         "length.",
         "Split text"},
        {"join", "jpages~2", "", "jpages", "2,,3",
         "Pages to join \"2,,3\": an item between two commas is empty.", "Pages to join"},
        {"page", "even_odd~0,0,0,0,0,0,1,0,0|ex_pages~1-2,3-4", "even_odd~0,0,0,0,0,0,1,0,0|", "ex_pages",
         "2,,3", "Split text \"2,,3\": an item between two commas is empty.", "Split text"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.word + " " + r.key + " \"" + r.text + "\"");
        walk_field(tools, r.word, r.good, r.before, r.key, test::page_input::one_pdf, {{r.text, r.refusal}},
                   r.caption);
    }
}

// A refusal that does not depend on the file is told once for a run over
// several, as a window or a replayed script runs its list; a question
// about one file of them names it.
TEST(page_lists_walk, a_refusal_of_no_file_in_particular_is_told_once) {
    const auto tools = tools::builtin_tools();
    const texts_and_said cases{
        {"0", {"Pages to join \"0\" must be a number from 1 to 100000."}},
        {"100001", {"Pages to join \"100001\" must be a number from 1 to 100000."}},
    };
    walk_field_said(tools, "join", "jpages~2", "", "jpages", test::page_input::two_pdfs, cases,
                    "Pages to join", true);
    const std::string huge = "99999999999999999999";
    walk_field_said(tools, "duplicate", "times~2", "", "times", test::page_input::two_pdfs,
                    {{huge, {"times \"" + huge + "\" is larger than 100000."}}}, "times", true);
    walk_field_said(tools, "blank_page", "fblanks~1", "fblanks~|lblanks~|ablanks~|vblanks~|", "lblanks",
                    test::page_input::two_pdfs,
                    {{"0", {"Pages at the end \"0\": no count asks for a blank page."}}}, "Pages at the end",
                    true);
    const std::string vd =
        "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100|odd_even~0,0,0,1|pg_no~1|";
    walk_field_said(tools, "variable_data", vd + "pg_qty~2", vd, "pg_qty", test::page_input::two_pdfs,
                    {{huge, {"Qty \"" + huge + "\" is above 5000000 pages."}}}, "Qty", true);
    // What depends on the file is told for each, naming it.
    walk_field_said(tools, "blank_page", "vblanks~1|vpage~2", "vblanks~1|", "vpage",
                    test::page_input::two_pdfs,
                    {{"9999",
                      {"Every \"9999\" is more than the 8 pages of a.pdf: no blank page would be added.",
                       "Every \"9999\" is more than the 8 pages of b.pdf: no blank page would be added."}}},
                    "Every", true);
}

// Every count of every table, "0.8" typed into it: refused by name in one
// message, an earlier output of the step left as it was.
TEST(page_lists_walk, every_count_refuses_a_fraction_by_name_with_nothing_written) {
    const auto tools = tools::builtin_tools();
    const auto writing = test::writing_settings();
    for (const auto& [word, rows] : tools::number_fields()) {
        // The blank file and the album read no page of a file to count by.
        if (word == "blank_pdf" || word == "jpeg_pdf") continue;
        for (const tools::number_field& f : rows) {
            if (f.reads == geometry::number_kind::any) continue;
            SCOPED_TRACE(word + " " + std::string(f.key));
            const auto* by_hand = test::number_field_of(word, f.key);
            ASSERT_NE(by_hand, nullptr);
            // The step as it writes with the field as the tool opens.
            const auto given = writing.find(word);
            std::string good = given == writing.end() ? "" : given->second;
            if (!by_hand->before.empty()) good += (good.empty() ? "" : "|") + std::string(by_hand->before);
            walk_field(tools, word, good, good.empty() ? good : good + "|", f.key, test::page_input::one_pdf,
                       {{"0.8", test::refusal_by_hand(*by_hand, "0.8")}}, f.caption);
        }
    }
}

}  // namespace
}  // namespace orvane
