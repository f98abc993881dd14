// Every refusal that names the most or the least a length field takes
// ("...; the most is 73.99 mm.", "...; the least is 4.5 mm."): what it names
// is what the run takes, in millimetres, centimetres and inches. Each row is
// refused first and the bound read from the message itself, so a bound
// computed apart from the check is caught wherever it lands: each value
// named runs and writes, and the next hundredth of the unit past the bound
// (0.01 mm beyond the most or short of the least in millimetres) is refused
// by the field's caption with nothing written.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct bound_row {
    const char* name;
    const char* tool;
    std::string before;  // the items set before the field
    std::string key;
    std::string caption;
    const char* unit;
    std::string refused;  // a text past the bound
    bool most;            // the bound is the most, else the least
    double w, h;          // the pages, mm
};

struct step_said {
    bool written = false;
    std::vector<std::string> said;
};

step_said run_once(const bound_row& r, const std::string& text, int n) {
    test::temp_folder dir;
    const fs::path in = dir / "cards.pdf";
    test::write_bytes(in, test::front_back_cards(8, r.w, r.h));
    test::recording_user_port user;
    user.answers = {true, true, true};
    const std::string line = "pref_unit~" + std::string(r.unit) + "|" + r.before +
                             (r.before.empty() ? "" : "|") + r.key + "~" + text;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), r.tool, line, {in}, user);
    EXPECT_TRUE(run.error.empty()) << run.error;
    step_said out;
    out.said = user.messages;
    out.written = !run.reports.empty() && run.reports[0].ok && fs::exists(run.reports[0].output);
    if (out.written) EXPECT_QPDF_CHECK_OK(run.reports[0].output);
    (void)n;
    return out;
}

std::string said_text(const std::vector<std::string>& said) {
    std::string t;
    for (const auto& m : said) t += "[" + m + "] ";
    return t;
}

// The values a refusal names after "the most is" or "the least is", each
// followed by the unit's name: "14.5 mm, or 4.5 mm on the sheet ...".
std::vector<double> named_values(const std::string& said, bool most, const std::string& unit) {
    std::vector<double> out;
    const std::string head = most ? "; the most is " : "; the least is ";
    auto at = said.find(head);
    if (at == std::string::npos) return out;
    at += head.size();
    while (at < said.size()) {
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(said.substr(at), &used);
        } catch (...) {
            break;
        }
        if (said.compare(at + used, unit.size() + 1, " " + unit) != 0) break;
        out.push_back(v);
        const auto next = said.find(", or ", at + used);
        if (next == std::string::npos) break;
        at = next + 5;
    }
    return out;
}

std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string t = buf;
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

bool names_field(const std::vector<std::string>& said, const std::string& caption) {
    for (const auto& m : said)
        if (m.rfind(caption + " \"", 0) == 0) return true;
    return false;
}

const std::vector<bound_row>& rows() {
    // Centre pin: the bleed of a horizontal book with Centre is lost at the
    // outer edge and at the spine, so an A5 page (148 mm across) holds
    // under 74 mm and an A4 one under 105. Sheet margins: the default
    // sheet's print area lies 2.5 mm in at the sides and 12.5 at head and
    // foot, the 1 mm cut marks 1 mm off the trim.
    static const std::vector<bound_row> r = {
        {"centre pin A5, mm", "centre_pin", "", "bleed", "Bleed", "mm", "74", true, 148, 210},
        {"centre pin A5, cm", "centre_pin", "", "bleed", "Bleed", "cm", "7.4", true, 148, 210},
        {"centre pin A5, in", "centre_pin", "", "bleed", "Bleed", "in", "3", true, 148, 210},
        {"centre pin A4, mm", "centre_pin", "", "bleed", "Bleed", "mm", "105", true, 210, 297},
        {"centre pin A4 without Centre, in", "centre_pin", "centre_bleed~0", "bleed", "Bleed", "in", "6",
         true, 210, 297},
        {"single copy left margin, mm", "single_copy", "duplex~0", "left_margin", "Left margin", "mm", "4",
         false, 90, 55},
        {"single copy left margin, in", "single_copy", "duplex~0", "left_margin", "Left margin", "in", "0.1",
         false, 90, 55},
        {"single copy bottom margin, cm", "single_copy", "duplex~0", "top_margin", "Bottom margin", "cm", "1",
         false, 90, 55},
        {"single copy OPA side margin, mm", "single_copy", "duplex~0|opa~1|t_margin~14.5", "s_margin",
         "Side Margin", "mm", "3", false, 90, 55},
        {"multiple copies work and tumble top margin, mm", "ups", "tumble~1", "top_margin", "Top margin",
         "mm", "4", false, 90, 55},
        {"multiple copies work and turn left margin, in", "ups", "turn~1", "left_margin", "Left margin", "in",
         "0.1", false, 90, 55},
        {"multiple copies OPA side margin past the most, mm", "ups", "duplex~1|opa~1|t_margin~14.5",
         "s_margin", "Side Margin", "mm", "311.6", true, 90, 55},
        {"multiple copies OPA top margin past the most, cm", "ups", "duplex~1|opa~1|s_margin~4.5", "t_margin",
         "Top Margin", "cm", "45.7", true, 90, 55},
        // The sheet as typed keeps 14.5 mm at the head; turned to 475 x 320
        // its print area lies 2.5 mm in there.
        {"gang top margin, mm", "gang", "", "top_margin", "Top margin", "mm", "4", false, 90, 55},
        {"gang top margin, in", "gang", "", "top_margin", "Top margin", "in", "0.1", false, 90, 55},
        {"gang left margin, cm", "gang", "", "left_margin", "Left margin", "cm", "0.1", false, 90, 55},
    };
    return r;
}

TEST(named_bounds, every_most_and_least_named_is_taken_and_0_01_mm_past_it_refused) {
    int n = 0;
    for (const bound_row& r : rows()) {
        SCOPED_TRACE(std::string(r.name) + ": " + r.before + " " + r.key + "~" + r.refused);
        const step_said refused = run_once(r, r.refused, n++);
        EXPECT_FALSE(refused.written);
        ASSERT_TRUE(names_field(refused.said, r.caption)) << said_text(refused.said);
        const std::vector<double> named = named_values(refused.said.front(), r.most, r.unit);
        ASSERT_FALSE(named.empty()) << said_text(refused.said);
        for (const double v : named) {
            SCOPED_TRACE("named " + number_text(v));
            const step_said at = run_once(r, number_text(v), n++);
            EXPECT_TRUE(at.written) << said_text(at.said);
            EXPECT_FALSE(names_field(at.said, r.caption)) << said_text(at.said);
        }
        // Past the bound: beyond the largest most, short of the smallest
        // least.
        double bound = named.front();
        for (const double v : named) bound = r.most ? std::max(bound, v) : std::min(bound, v);
        // A bound is named to a hundredth of its unit: past it is the next
        // hundredth (0.01 mm in millimetres).
        const double past = bound + (r.most ? 0.01 : -0.01);
        if (past < 0) continue;
        SCOPED_TRACE("past " + number_text(past));
        const step_said beyond = run_once(r, number_text(past), n++);
        EXPECT_FALSE(beyond.written) << said_text(beyond.said);
        EXPECT_TRUE(names_field(beyond.said, r.caption)) << said_text(beyond.said);
    }
}

}  // namespace
}  // namespace orvane
