// A run's summary counts the files it wrote, never the files it was given:
// every step run over two files it writes and one it refuses tells two,
// and that one of the three was not written, with the outputs of the two
// and nothing of the third on disk. A run of which one file is written
// tells that file's own sentence.

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct counted_run {
    std::vector<std::string> said;
    std::set<std::string> files;  // the folder's files after the run, the inputs aside
};

counted_run run_over(const scripts::tool_registry& tools, const std::string& word, const std::string& line,
                     const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& inputs) {
    std::vector<fs::path> files;
    std::set<std::string> names;
    for (const auto& [name, bytes] : inputs) {
        test::write_bytes(dir / name, bytes);
        files.push_back(dir / name);
        names.insert(name);
    }
    test::recording_user_port user;
    user.answers = std::deque<bool>(8, true);
    scripts::run_step_on_all(tools, word, line, files, user);
    counted_run out;
    out.said = user.messages;
    for (const auto& e : fs::directory_iterator(dir))
        if (!names.count(e.path().filename().string())) out.files.insert(e.path().filename().string());
    return out;
}

std::string joined(const std::vector<std::string>& said) {
    std::string t;
    for (const auto& m : said) t += "[" + m + "]";
    return t;
}

// The words a step's summary counts its files with: its plural text after
// the count, and what stands before the count.
struct plural {
    std::string prefix, text;
};
plural plural_of(const scripts::tool_registry& tools, const std::string& word) {
    if (word == "gang") return {"", " ganged files created."};
    app_state state;
    state.pref_unit = "mm";
    const auto tool = (*tools.frame(word))(state);
    tool_description d = tool.description;
    tool.engine->describe(d);
    return {d.plural_prefix, d.plural_text};
}

// A page of no width: the tools that read each page's size refuse the file.
std::string zero_width_page() {
    test::pdf_builder b;
    b.add_page({test::box{0, 0, 595, 842}});
    b.add_page({test::box{0, 0, 0, 842}});
    return b.build();
}

TEST(summary_counts, every_step_counts_the_files_it_wrote) {
    const std::string good = test::simple_pdf(4);
    const std::string damaged = "%PDF-1.4\r\nno objects at all\r\n%%EOF\r\n";
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        // Combine joins its files into one output, told once.
        if (word == "combine") return;
        test::temp_folder dir;
        const counted_run r =
            run_over(tools, word, line, dir.path(), {{"a.pdf", good}, {"b.pdf", good}, {"z.pdf", damaged}});
        SCOPED_TRACE(joined(r.said));
        bool from_a = false, from_b = false;
        for (const std::string& f : r.files) {
            from_a = from_a || f.rfind("a", 0) == 0;
            from_b = from_b || f.rfind("b", 0) == 0;
            EXPECT_NE(f.rfind("z", 0), 0u) << f;
        }
        EXPECT_TRUE(from_a && from_b);
        const plural p = plural_of(tools, word);
        // A two-sided step names its sheets' turn between the two.
        const std::string told = p.prefix + "2" + p.text, unwritten = "\r1 of the 3 files was not written.";
        bool summarized = false;
        for (const std::string& m : r.said) {
            EXPECT_EQ(m.find(p.prefix + "3" + p.text), std::string::npos) << m;
            if (m.rfind(told, 0) != 0) continue;
            std::string rest = m.substr(told.size());
            for (const char* turn : {"\rTurn over the side edge.", "\rTumble over the gripper edge."})
                if (rest.rfind(turn, 0) == 0) rest.erase(0, std::string_view(turn).size());
            summarized = summarized || rest.rfind(unwritten, 0) == 0;
        }
        // Multiple copies ends its run at a file it cannot write, and tells
        // no summary.
        if (word != "ups") EXPECT_TRUE(summarized) << told;
    });
}

// The runs the faults were seen on: a file whose second page has no width
// after one that is written, each step telling that file's own sentence.
TEST(summary_counts, one_file_written_of_two_tells_its_own_sentence) {
    struct row {
        const char* word;
        const char* line;
        const char* sentence;
    };
    const row rows[] = {
        {"rotate", "", "a_rotated.pdf"},
        {"scale", "s_width~400", "a_scaled.pdf"},
        {"split", "", "a_"},
    };
    const auto tools = tools::builtin_tools();
    for (const row& r : rows) {
        SCOPED_TRACE(r.word);
        test::temp_folder dir;
        const counted_run run = run_over(tools, r.word, r.line, dir.path(),
                                         {{"a.pdf", test::simple_pdf(2)}, {"zw.pdf", zero_width_page()}});
        SCOPED_TRACE(joined(run.said));
        ASSERT_FALSE(run.said.empty());
        const std::string& summary = run.said.back();
        EXPECT_NE(summary.find(r.sentence), std::string::npos);
        EXPECT_NE(summary.find("\r1 of the 2 files was not written."), std::string::npos);
        EXPECT_EQ(summary.rfind("2 ", 0), std::string::npos);
        for (const std::string& f : run.files) EXPECT_EQ(f.rfind("zw", 0), std::string::npos) << f;
        EXPECT_FALSE(run.files.empty());
    }
}

// A two-sided run's sentence ends with the turn its sheets need; a run of
// several files tells it after their count, as one file's sentence does,
// and a one-sided run tells none.
TEST(summary_counts, several_two_sided_files_tell_the_turn_their_sheets_need) {
    const std::string side = "Turn over the side edge.", tumble = "Tumble over the gripper edge.";
    const std::string sheet = "sh_wd~457.2|sh_ht~635|prt_wd~444.5|prt_ht~622.3|";
    struct row {
        std::string word, line, plural, turn;
    };
    const row rows[] = {
        {"ups", sheet + "turn~1|duplex~1", "3 files imposed.", side},
        {"ups", sheet + "tumble~1", "3 files imposed.", tumble},
        {"ups", sheet + "duplex~1", "3 files imposed.", side},
        {"ups", sheet + "mixed~1|duplex~1", "3 files imposed.", side},
        {"ups", sheet + "back_side~1", "3 files imposed.", side},
        {"ups", sheet + "duplex~0", "3 files imposed.", ""},
        {"single_copy", "duplex~1", "3 files imposed for single copy.", side},
        {"single_copy", "duplex~0", "3 files imposed for single copy.", ""},
        {"tile", "duplex~1", "3 files tiled.", side},
        {"tile", "duplex~0", "3 files tiled.", ""},
    };
    const auto tools = tools::builtin_tools();
    const std::string pages = test::simple_pdf(4);
    for (const row& r : rows) {
        SCOPED_TRACE(r.word + " \"" + r.line + "\"");
        // One file's sentence names the turn where the summary must.
        test::temp_folder one;
        const counted_run alone = run_over(tools, r.word, r.line, one.path(), {{"a.pdf", pages}});
        SCOPED_TRACE(joined(alone.said));
        ASSERT_FALSE(alone.said.empty());
        const std::string& sentence = alone.said.back();
        if (r.turn.empty())
            EXPECT_EQ(sentence.find("\rT"), std::string::npos);
        else
            EXPECT_NE(sentence.find("\r" + r.turn), std::string::npos);
        test::temp_folder dir;
        const counted_run run = run_over(tools, r.word, r.line, dir.path(),
                                         {{"a.pdf", pages}, {"b.pdf", pages}, {"c.pdf", pages}});
        SCOPED_TRACE(joined(run.said));
        ASSERT_FALSE(run.said.empty());
        EXPECT_EQ(run.said.back(), r.plural + (r.turn.empty() ? "" : "\r" + r.turn));
    }
}

}  // namespace
}  // namespace orvane
