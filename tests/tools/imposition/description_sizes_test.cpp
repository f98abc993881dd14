// The description sizes of the sheet tools through the headless step, as a
// replay runs them: multiple copies, single copy, signatures and gang print
// the job description at its Size, and centre pin its note. Each size reads
// whole or is refused naming the field and the text; none is read as the
// number its text begins with or dropped for the default. The refusals are
// written out by hand.

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "frame/run_modes.h"
#include "geometry/held_number.h"
#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/centre_pin/centre_pin_marks.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct stepped {
    std::vector<std::string> said;
    std::string written;  // the one file written, as qpdf --qdf shows it
    std::string bytes;    // the same file as written
};

stepped run_step(const std::string& word, const std::string& line, int pages) {
    test::temp_folder dir;
    const fs::path in = dir / "job.pdf";
    const std::string input = test::simple_pdf(pages);
    test::write_bytes(in, input);
    app_state state;
    state.pref_unit = "mm";
    state.run_mode = scripts::run_mode_replaying;
    state.files = {in};
    test::recording_user_port user;
    // Yes to adding the blank pages centre pin asks for.
    user.answers = {true, true, true, true};
    const auto tools = tools::builtin_tools();
    scripts::headless_host host(tools, user);
    host.show_tool_step(word, line, state);
    stepped out;
    out.said = user.messages;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        if (e.path() == in) continue;
        EXPECT_TRUE(out.bytes.empty()) << "a second file " << e.path().filename();
        EXPECT_QPDF_CHECK_OK(e.path());
        out.bytes = test::read_bytes(e.path());
        const fs::path qdf = dir / "qdf.out";
        const auto r =
            test::run_program({"qpdf", "--qdf", "--object-streams=disable", e.path().string(), qdf.string()});
        EXPECT_EQ(r.exit_code, 0) << r.output;
        out.written = test::read_bytes(qdf);
        fs::remove(qdf);
        break;
    }
    return out;
}

std::string said_text(const stepped& s) {
    std::string out;
    for (const auto& m : s.said) out += "[" + m + "] ";
    return out;
}

struct sized_tool {
    std::string word;
    std::string key;
    std::string lead;  // the items that make the text print
    int pages;
    std::string caption;
    std::string fallback;  // the size an empty field prints at
};

// The description of every sheet tool at its size, and centre pin's note
// on the third side of a book of five pages and three blanks.
const std::vector<sized_tool> sized_tools{
    {"ups", "job_desc_size", "job_desc~Hello|", 8, "Job description size", "10"},
    {"single_copy", "job_desc_size", "job_desc~Hello|", 8, "Job description size", "10"},
    {"signature", "job_desc_size", "job_desc~Hello|", 8, "Job description size", "10"},
    // Gang prints the sheet's marks and texts on its size-wise sheets.
    {"gang", "job_desc_size", "gang_type~1,0,0|job_desc~Hello|", 8, "Job description size", "10"},
    // A note is refused an empty size, which printed it at 0.
    {"centre_pin", "note_size", "auto_blanks~1|note_text~Hello|", 5, "Size", ""},
};

TEST(description_sizes, each_size_reads_whole_or_is_refused_naming_the_field) {
    const struct {
        std::string typed;
        std::string printed;  // the size the text prints at; empty when refused
        std::string refusal;  // what the size's caption is followed by
    } cases[] = {
        {"2,5", "", " \"2,5\" is not a number."},
        {"0.8", "0.8", ""},
        {"abc", "", " \"abc\" is not a number."},
        {"1e999", "", " \"1e999\" is not a number."},
        {"-5", "", " \"-5\" is not more than 0."},
        // A text at size 0 prints nothing, and was written "0 Tf".
        {"0", "", " \"0\" is not more than 0."},
        {"0.0", "", " \"0.0\" is not more than 0."},
        {"12.5", "12.5", ""},
        {"", "", ""},
    };
    for (const sized_tool& t : sized_tools) {
        for (const auto& c : cases) {
            // The note's Size holds its turn after a ",": "2,5" is 2 points
            // turned 5 degrees.
            const bool note = t.word == "centre_pin";
            const std::string printed = note && c.typed == "2,5" ? "2"
                                        : c.typed.empty()        ? t.fallback
                                                                 : c.printed;
            const std::string refusal = note && c.typed == "2,5"  ? ""
                                        : note && c.typed.empty() ? " is empty."
                                                                  : c.refusal;
            SCOPED_TRACE(t.word + " " + t.key + "~" + c.typed);
            const stepped s = run_step(t.word, t.lead + t.key + "~" + c.typed, t.pages);
            if (!refusal.empty()) {
                ASSERT_FALSE(s.said.empty());
                EXPECT_EQ(s.said.front(), t.caption + refusal);
                EXPECT_TRUE(s.bytes.empty());
                continue;
            }
            ASSERT_FALSE(s.bytes.empty()) << said_text(s);
            const auto hello = s.written.find("(Hello");
            ASSERT_NE(hello, std::string::npos) << said_text(s);
            EXPECT_NE(s.written.find("/Tpage " + printed + " Tf 0 Tc 0 Tw 0 0 Td (Hello"), std::string::npos)
                << s.written.substr(hello < 60 ? 0 : hello - 60, 80);
        }
    }
}

// An empty size is the size it stands for: the same bytes as that size
// typed. (Signatures leave room beside the block for the size typed and
// none for an empty one, so their bytes differ.)
TEST(description_sizes, an_empty_size_writes_the_bytes_of_its_default) {
    for (const sized_tool& t : sized_tools) {
        if (t.word == "signature" || t.fallback.empty()) continue;
        SCOPED_TRACE(t.word);
        const stepped empty = run_step(t.word, t.lead + t.key + "~", t.pages);
        const stepped typed = run_step(t.word, t.lead + t.key + "~" + t.fallback, t.pages);
        ASSERT_FALSE(empty.bytes.empty()) << said_text(empty);
        EXPECT_EQ(empty.bytes, typed.bytes);
    }
}

// The plate description's size is refused by name whether or not a plate
// is chosen, as the job description's is.
TEST(description_sizes, the_plate_description_size_is_refused_by_name) {
    for (const std::string word : {"ups", "signature", "gang"}) {
        for (const auto& [typed, what] :
             std::vector<std::pair<std::string, std::string>>{{"36abc", " \"36abc\" is not a number."},
                                                              {"-5", " \"-5\" is not more than 0."},
                                                              {"0", " \"0\" is not more than 0."}}) {
            SCOPED_TRACE(word + " " + typed);
            const stepped s = run_step(word, "plate_desc~Plate|plate_desc_size~" + typed, 8);
            ASSERT_FALSE(s.said.empty());
            EXPECT_EQ(s.said.front(), "Plate description size" + what);
            EXPECT_TRUE(s.bytes.empty());
        }
    }
}

// The note's Size: a size in points and, after a ",", its turn.
TEST(description_sizes, the_note_size_holds_a_size_and_a_turn) {
    const struct {
        std::string typed;
        double size, angle;
        std::string refusal;
    } cases[] = {
        {"20", 20, 0, ""},
        {"20,90", 20, 90, ""},
        {" 12.5 , -45 ", 12.5, -45, ""},
        {"", 0, 0, "Size is empty."},
        {"20,", 0, 0, "Size \"20,\" is not a number."},
        {"20,90x", 0, 0, "Size \"20,90x\" is not a number."},
        {"2abc", 0, 0, "Size \"2abc\" is not a number."},
        {"1e999,0", 0, 0, "Size \"1e999,0\" is not a number."},
        // A note at size 0 prints nothing.
        {"0", 0, 0, "Size \"0\" is not more than 0."},
        {"0,90", 0, 0, "Size \"0,90\" is not more than 0."},
        {"-5,90", 0, 0, "Size \"-5,90\" is not more than 0."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const note_size_reading r = read_note_size(geometry::held_number(c.typed), true);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.angle, c.angle);
    }
    // Without a note the field is emptied, and read by nobody; a 0 typed
    // into it is refused all the same.
    EXPECT_EQ(read_note_size(geometry::held_number(""), false).refusal, "");
    EXPECT_EQ(read_note_size(geometry::held_number("0"), false).refusal, "Size \"0\" is not more than 0.");
    // Turned, through the step.
    const stepped s = run_step("centre_pin", "auto_blanks~1|note_text~Hello|note_size~20,90", 5);
    ASSERT_FALSE(s.bytes.empty()) << said_text(s);
    EXPECT_NE(s.written.find("0 -1 1 0 0 0 cm"), std::string::npos);
    EXPECT_NE(s.written.find("/Tpage 20 Tf 0 Tc 0 Tw 0 0 Td (Hello"), std::string::npos);
}

}  // namespace
}  // namespace orvane
