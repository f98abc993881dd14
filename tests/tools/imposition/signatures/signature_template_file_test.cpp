// Signature template files: the bytes saved, the lines read back, the gap
// conversion of the full window, files that cannot be saved or read, and
// templates refused when saved or loaded as their run refuses them.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "base/limits.h"
#include "frame/run_modes.h"
#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/signatures/signature_template_file.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

signature_settings fold16() {
    signature_settings s;
    s.sides = "2";
    s.rows = "2";
    s.columns = "4";
    s.h_gap = "20";
    s.v_gap = "0";
    s.custom = "16 1 12 5 13R 4R 9R 8R\n6 11 2 15 7R 10R 3R 14R";
    return s;
}

TEST(signature_template_file, bytes_of_fold16) {
    const std::string expected =
        "name~fold16\r\n2 2 4 20 0\r\n16 1 12 5 13R 4R 9R 8R\r6 11 2 15 7R 10R 3R 14R\r\n";
    EXPECT_EQ(signature_template_file_text("fold16.stp", fold16()), expected);
    EXPECT_EQ(signature_template_file_text("my.template.stp", fold16()).substr(0, 9), "name~my\r\n");
}

TEST(signature_template_file, page_lists_normalised_and_line_ends_folded) {
    struct row {
        const char* custom;
        const char* line3;
    };
    const row rows[] = {
        {"16 1 12  5 13 R 4r", "16 1 12 5 13R 4R"},
        {"1\t2", "1 2"},
        {"1 2\r\n\r\n3 4", "1 2\r\r3 4"},
        {"1 2\r\r3 4", "1 2\r3 4"},
        {"1 2\n\n3 4", "1 2\r3 4"},
        {"\n1 2", "1 2"},
        {"1 2\r\n3 4", "1 2\r3 4"},
        {"", ""},
    };
    for (const auto& r : rows) {
        auto s = fold16();
        s.custom = r.custom;
        const std::string t = signature_template_file_text("x.stp", s);
        EXPECT_EQ(t.substr(t.find("\r\n", t.find("\r\n") + 2) + 2), std::string(r.line3) + "\r\n")
            << r.custom;
    }
}

TEST(signature_template_file, reading_back) {
    const auto v = read_template_file_text(signature_template_file_text("fold16.stp", fold16()));
    ASSERT_TRUE(v);
    signature_settings s;
    apply_template_file(s, *v, true, geometry::unit::mm);
    EXPECT_EQ(s.sides, "2");
    EXPECT_EQ(s.columns, "4");
    EXPECT_EQ(s.h_gap, "20");
    EXPECT_EQ(s.v_gap, "0");
    EXPECT_EQ(s.custom, "16 1 12 5 13R 4R 9R 8R\r6 11 2 15 7R 10R 3R 14R");
    // Page lists on separate lines read the same; a short line 2 empties the gaps.
    const auto w = read_template_file_text("name~x\n2 2 4\n1 2\r\n3 4");
    ASSERT_TRUE(w);
    apply_template_file(s, *w, true, geometry::unit::mm);
    EXPECT_EQ(s.h_gap, "");
    EXPECT_EQ(s.custom, "1 2\r3 4");
    // One line: every field and the page lists empty.
    const auto one = read_template_file_text("name~x");
    ASSERT_TRUE(one);
    apply_template_file(s, *one, true, geometry::unit::mm);
    EXPECT_EQ(s.sides, "");
    EXPECT_EQ(s.custom, "");
    // A gap with a unit: converted in the full window, kept in the lite one.
    const auto inch = read_template_file_text("name~x\r\n1 1 2 1in 0\r\n1 2\r\n");
    apply_template_file(s, *inch, true, geometry::unit::mm);
    EXPECT_EQ(s.h_gap, "25.40");
    apply_template_file(s, *inch, false, geometry::unit::mm);
    EXPECT_EQ(s.h_gap, "1in");
}

TEST(signature_template_file, save_and_load_on_disk) {
    test::temp_folder dir;
    const auto file = dir / "fold16.stp";
    ASSERT_FALSE(save_signature_template(file, fold16(), geometry::unit::mm));
    EXPECT_EQ(test::read_bytes(file),
              "name~fold16\r\n2 2 4 20 0\r\n16 1 12 5 13R 4R 9R 8R\r6 11 2 15 7R 10R 3R 14R\r\n");
    const auto loaded = load_signature_template(file);
    ASSERT_TRUE(loaded.values);
    EXPECT_EQ(loaded.values->counts.h_gap, "20");

    // A folder that does not exist: a message, nothing written.
    const auto bad = save_signature_template(dir / "missing" / "x.stp", fold16(), geometry::unit::mm);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->rfind("Unable to save Signature Template.", 0), 0u);
    EXPECT_EQ(load_signature_template(dir / "none.stp").message, "Unable to read Signature Template.");
    // Absurd line counts are refused.
    std::string many = "name~x\r\n1 1 1\r\n";
    for (int i = 0; i < 100'100; ++i) many += "1\n";
    test::write_bytes(dir / "many.stp", many);
    const auto refused = load_signature_template(dir / "many.stp");
    EXPECT_FALSE(refused.values);
    EXPECT_EQ(refused.message, "Signature Template file is too large.");
    // So are absurd sizes, before anything is read.
    test::write_bytes(dir / "huge.stp", "name~x\r\n1 1 1\r\n");
    std::filesystem::resize_file(dir / "huge.stp", base::limits::max_template_file_bytes + 1);
    const auto huge = load_signature_template(dir / "huge.stp");
    EXPECT_FALSE(huge.values);
    EXPECT_EQ(huge.message, "Signature Template file is too large.");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// What the signature step says first of a line, run headless on a file.
std::string run_says(const std::string& line, geometry::unit u) {
    test::temp_folder dir;
    const auto in = dir / "job.pdf";
    test::write_bytes(in, test::simple_pdf(16));
    app_state state;
    state.pref_unit = geometry::unit_text(u);
    state.run_mode = scripts::run_mode_replaying;
    state.files = {in};
    test::recording_user_port user;
    const auto tools = tools::builtin_tools();
    scripts::headless_host host(tools, user);
    host.show_tool_step("signature", line, state);
    return user.messages.empty() ? std::string() : user.messages.front();
}

// A template is saved to be run: each count or gap its run refuses is
// refused when saving, with the run's own words, in each unit, and nothing
// is written; a file holding one is not loaded, and no control changes.
TEST(signature_template_file, a_save_refuses_what_the_run_refuses) {
    const struct {
        std::string key, typed, refusal;
    } cases[] = {
        {"rows", "2,5", "Rows \"2,5\" is not a whole number."},
        {"rows", "2.5", "Rows \"2.5\" is not a whole number."},
        {"sides", "abc", "Sides \"abc\" is not a whole number."},
        {"columns", "-4", "Columns \"-4\" is less than 0."},
        {"h_gap", "20,5", "Section Gap Hor \"20,5\" is not a number."},
        {"v_gap", "-1", "Section Gap Ver \"-1\" is less than 0."},
    };
    test::temp_folder dir;
    for (const geometry::unit u : {geometry::unit::mm, geometry::unit::in}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key + " " + c.typed + " " + geometry::unit_text(u));
            signature_settings s = fold16();
            signature_settings_table().find(c.key)->set_text(s, c.typed);
            EXPECT_EQ(signature_template_refusal(s, u), c.refusal);
            const auto file = dir / "refused.stp";
            test::write_bytes(file, "kept");
            EXPECT_EQ(save_signature_template(file, s, u), c.refusal);
            EXPECT_EQ(test::read_bytes(file), "kept");
            // The run says the same of the same text.
            EXPECT_EQ(run_says(c.key + "~" + c.typed, u), c.refusal);
            // A file holding it, as an older build saved it, loads nothing.
            signature_settings saved = fold16();
            test::write_bytes(file, "name~refused\r\n" + std::string(c.key == "sides" ? c.typed : "2") + " " +
                                        (c.key == "rows" ? c.typed : "2") + " " +
                                        (c.key == "columns" ? c.typed : "4") + " " +
                                        (c.key == "h_gap" ? c.typed : "20") + " " +
                                        (c.key == "v_gap" ? c.typed : "0") + "\r\n1 2\r3 4\r\n");
            signature_settings loaded = fold16();
            EXPECT_EQ(load_signature_template_into(file, loaded, true, u), c.refusal);
            EXPECT_EQ(loaded, saved);
        }
        // What the run takes is saved and loaded back; a gap typed with a
        // unit's name is kept as typed and read as the length it names.
        signature_settings s = fold16();
        s.h_gap = "1cm";
        const auto file = dir / "kept.stp";
        ASSERT_FALSE(save_signature_template(file, s, u));
        signature_settings loaded;
        ASSERT_FALSE(load_signature_template_into(file, loaded, false, u));
        EXPECT_EQ(loaded.rows.text(), "2");
        EXPECT_EQ(loaded.h_gap.text(), "1cm");
    }
}

}  // namespace
}  // namespace orvane
