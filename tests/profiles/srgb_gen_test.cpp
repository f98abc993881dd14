// The build-time profile generator: the installed profile gives the body the
// build compiled; a damaged or wrong profile stops it with a message and
// exit status 1, and no output.
#include <filesystem>
#include <gtest/gtest.h>

#include "srgb_profile.h"
#include "support/pdf_tools.h"

namespace orvane {
namespace {

// The first two arguments are where the generated source and header go; the tests look for these
// same names in t to tell whether output was written.
test::run_result run_generator(const test::temp_folder& t, const std::string& profile_path) {
    return test::run_program(
        {ORVANE_SRGB_GEN, (t / "out.cpp").string(), (t / "out.h").string(), profile_path});
}

// Writes v with its most significant byte first, as ICC profiles store numbers: 0x7FFFFFF0 becomes
// 7F FF FF F0. The caller must make sure b holds at + 4 bytes, since operator[] does not check.
void put_u32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i) & 0xFF);
}

TEST(SrgbGen, InstalledProfileGivesTheCompiledBody) {
    test::temp_folder t;
    const auto r = run_generator(t, profiles_generated::srgb_profile_file);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(t / "out.h"));
    EXPECT_EQ(
        test::read_bytes(t / "out.cpp").find("srgb_profile_body{body, sizeof body - 1}") != std::string::npos,
        true);
}

TEST(SrgbGen, RefusesDamagedOrWrongProfiles) {
    const std::string good = test::read_bytes(profiles_generated::srgb_profile_file);
    // The edits below reach up to byte 139, so a short profile has to end the test here, before
    // they index past its end.
    ASSERT_GT(good.size(), 1000u);
    struct row {
        const char* what;
        std::string bytes;
    };
    std::vector<row> rows;
    rows.push_back({"empty file", ""});
    rows.push_back({"header only", good.substr(0, 128)});
    rows.push_back({"cut off", good.substr(0, good.size() - 1)});
    {
        std::string b = good;
        b.replace(36, 4, "xxxx");
        rows.push_back({"no signature", b});
    }
    {
        std::string b = good;
        b.replace(16, 4, "CMYK");
        rows.push_back({"not RGB", b});
    }
    {
        std::string b = good;
        // The tag count follows the 128-byte header; at 12 bytes for each entry, the file cannot
        // hold this many.
        put_u32(b, 128, 0xFFFFFFF0u);
        rows.push_back({"tag count too large", b});
    }
    {
        std::string b = good;
        // The first tag entry starts at 132 with its signature; the offset of its data is the next
        // field, 4 bytes on.
        put_u32(b, 132 + 4, 0x7FFFFFF0u);
        rows.push_back({"tag past the end", b});
    }
    const std::string grey = "/usr/share/color/icc/Gray.icc";
    // Where this profile is not installed the row is left out and the test still runs the others.
    if (std::filesystem::exists(grey)) rows.push_back({"grey profile", test::read_bytes(grey)});
    for (const row& r : rows) {
        // A new folder for each row, so an out.cpp left by one row cannot be taken for the output
        // of the next.
        test::temp_folder t;
        test::write_bytes(t / "profile.icc", r.bytes);
        const auto result = run_generator(t, (t / "profile.icc").string());
        EXPECT_EQ(result.exit_code, 1) << r.what << ": " << result.output;
        EXPECT_NE(result.output.find("srgb_gen: "), std::string::npos) << r.what;
        EXPECT_FALSE(std::filesystem::exists(t / "out.cpp")) << r.what;
    }
    test::temp_folder t;
    EXPECT_EQ(run_generator(t, (t / "missing.icc").string()).exit_code, 1);
}

}  // namespace
}  // namespace orvane
