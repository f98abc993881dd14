// Signature template files: the bytes saved, the lines read back, the gap
// conversion of the full window, and files that cannot be saved or read.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "base/limits.h"
#include "support/pdf_tools.h"
#include "tools/imposition/signatures/signature_template_file.h"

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
    ASSERT_FALSE(save_signature_template(file, fold16()));
    EXPECT_EQ(test::read_bytes(file),
              "name~fold16\r\n2 2 4 20 0\r\n16 1 12 5 13R 4R 9R 8R\r6 11 2 15 7R 10R 3R 14R\r\n");
    const auto loaded = load_signature_template(file);
    ASSERT_TRUE(loaded.values);
    EXPECT_EQ(loaded.values->counts.h_gap, "20");

    // A folder that does not exist: a message, nothing written.
    const auto bad = save_signature_template(dir / "missing" / "x.stp", fold16());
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
