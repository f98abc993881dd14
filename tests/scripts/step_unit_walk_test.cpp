// A step line's unit item holds for the whole line wherever it stands: for
// every tool whose table has lengths, one line of all its lengths in
// centimetres or inches, with "pref_unit~" first, in the middle and last,
// writes the bytes the same job typed in millimetres writes.

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/length_fields.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct ran {
    std::map<std::string, std::string> written;
    std::vector<std::string> said;
};

ran run_line(const scripts::tool_registry& tools, const std::string& word, const std::string& line,
             bool check = false) {
    test::temp_folder dir;
    const fs::path in = dir / "job.pdf";
    // Pages of 10 in, whose sides are exact in every unit (254 mm, 25.4
    // cm): a layout that counts a page's side to two decimals of the unit
    // counts the same side in each.
    const std::string input = test::simple_pdf(4, 720, 720);
    test::write_bytes(in, input);
    test::recording_user_port user;
    user.answers = {true, true, true, true};
    scripts::run_step_on_each(tools, word, line, {in}, user);
    ran out;
    out.said = user.messages;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string bytes = test::read_bytes(e.path());
        if (e.path() == in && bytes == input) continue;
        if (check) {
            EXPECT_QPDF_CHECK_OK(e.path());
        }
        out.written[e.path().filename().string()] = bytes;
    }
    return out;
}

std::string said_text(const ran& r) {
    std::string out;
    for (const auto& m : r.said) out += "[" + m + "] ";
    return out;
}

// One length written in each unit, the same length each time: a size of
// 20 in and a distance of 0.5 in, whose millimetre and centimetre texts
// are exact (508, 50.8; 12.7, 1.27).
struct length_texts {
    const char* mm;
    const char* cm;
    const char* in;
};
constexpr length_texts size_texts{"508", "50.8", "20"};
constexpr length_texts distance_texts{"12.7", "1.27", "0.5"};
// A typed margin keeps the copies and their cut marks (12.7 off the trim,
// 12.7 long) inside the print area, so it is the longer distance.
constexpr length_texts margin_texts{"50.8", "5.08", "2"};

bool is_margin(std::string_view key) { return key == "left_margin" || key == "top_margin"; }

bool is_size(std::string_view key) {
    for (std::string_view s : {"sh_", "prt_", "page_", "alb_", "s_width", "s_height"})
        if (key.substr(0, s.size()) == s) return true;
    return false;
}

TEST(step_unit_walk, the_unit_item_first_in_the_middle_or_last_reads_every_length_of_the_line) {
    const auto tools = tools::builtin_tools();
    std::size_t wrote = 0;
    for (const auto& [word, rows] : tools::length_fields()) {
        SCOPED_TRACE(word);
        // Each length item, in the table's order.
        std::vector<std::string> mm, cm, in;
        for (const tools::length_field& f : rows) {
            const length_texts& t = is_size(f.key)     ? size_texts
                                    : is_margin(f.key) ? margin_texts
                                                       : distance_texts;
            mm.push_back(std::string(f.key) + "~" + t.mm);
            cm.push_back(std::string(f.key) + "~" + t.cm);
            in.push_back(std::string(f.key) + "~" + t.in);
        }
        auto joined = [](const std::vector<std::string>& items) {
            std::string line;
            for (const auto& i : items) line += (line.empty() ? "" : "|") + i;
            return line;
        };
        const ran millimetres = run_line(tools, word, joined(mm));
        // Each tool's own job writes, so its lines are compared by bytes,
        // not by messages only.
        EXPECT_FALSE(millimetres.written.empty()) << said_text(millimetres);
        if (!millimetres.written.empty()) ++wrote;
        for (const auto& [unit, items] : {std::pair{"cm", cm}, std::pair{"in", in}}) {
            const std::string item = std::string("pref_unit~") + unit;
            std::vector<std::string> middle = items;
            middle.insert(middle.begin() + static_cast<std::ptrdiff_t>(middle.size() / 2), item);
            const std::vector<std::string> lines{item + "|" + joined(items), joined(middle),
                                                 joined(items) + "|" + item};
            // A message names lengths in the line's unit (the least margin,
            // the marks' room): it is the one the line gives with the item
            // last, while the bytes are the millimetre job's.
            const ran in_unit = run_line(tools, word, lines.back());
            for (const std::string& line : lines) {
                SCOPED_TRACE(line);
                const ran r = run_line(tools, word, line);
                EXPECT_TRUE(r.written == millimetres.written)
                    << said_text(r) << " | against: " << said_text(millimetres);
                EXPECT_EQ(r.said, in_unit.said);
            }
        }
    }
    EXPECT_EQ(wrote, tools::length_fields().size());
}

// The lines of the fault, each against the same line with the item last,
// as the recorder writes it, and against the millimetres the item's place
// made of it before.
TEST(step_unit_walk, a_unit_item_before_the_lengths_it_names_is_not_read_as_millimetres) {
    const auto tools = tools::builtin_tools();
    const struct {
        const char* word;
        const char* line;
        const char* item_last;
        const char* as_millimetres;
    } cases[] = {
        {"ups", "left_margin~1.4|pref_unit~cm|auto_rotate~0", "left_margin~1.4|auto_rotate~0|pref_unit~cm",
         "left_margin~1.4|auto_rotate~0"},
        {"gang", "pref_unit~in|sh_wd~12|sh_ht~18|prt_wd~11.5|prt_ht~17.5",
         "sh_wd~12|sh_ht~18|prt_wd~11.5|prt_ht~17.5|pref_unit~in",
         "sh_wd~12|sh_ht~18|prt_wd~11.5|prt_ht~17.5"},
        {"tile", "pref_unit~in|sh_wd~8.5|sh_ht~11|prt_wd~8|prt_ht~10.5",
         "sh_wd~8.5|sh_ht~11|prt_wd~8|prt_ht~10.5|pref_unit~in", "sh_wd~8.5|sh_ht~11|prt_wd~8|prt_ht~10.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ran r = run_line(tools, c.word, c.line, true);
        const ran last = run_line(tools, c.word, c.item_last);
        ASSERT_FALSE(last.written.empty()) << said_text(last);
        EXPECT_TRUE(r.written == last.written) << said_text(r);
        EXPECT_EQ(r.said, last.said);
        EXPECT_FALSE(r.written == run_line(tools, c.word, c.as_millimetres).written) << said_text(r);
    }
}

}  // namespace
}  // namespace orvane
