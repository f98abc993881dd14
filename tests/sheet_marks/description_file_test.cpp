// The saved pair of descriptions: the file format, the replace question,
// an atomic save that keeps the old pair on failure, and the load rules.
#include <filesystem>
#include <gtest/gtest.h>

#include "sheet_marks/description_file.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane::sheets {
namespace {

// Only the first line counts, and it is cut at its bars: "j\r\nx|y" loses its plate because the
// bar stands on the second line. A third part is dropped, and braces pass through unfilled.
TEST(description_file, read_rules) {
    struct row {
        const char* text;
        const char* job;
        const char* plate;
    };
    const row rows[] = {
        {"Job|Plate", "Job", "Plate"}, {"a|b|c", "a", "b"}, {"only job", "only job", ""},    {"", "", ""},
        {"j\r\nx|y", "j", ""},         {"|", "", ""},       {"J {name}|P", "J {name}", "P"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(read_description_pair(r.text), (description_pair{r.job, r.plate})) << r.text;
}

TEST(description_file, save_asks_before_replacing_and_keeps_the_old_pair_on_failure) {
    test::temp_folder dir;
    const auto file = dir / "plate_desc.txt";
    test::recording_user_port user;
    // An empty pair still writes its bar, and a new file raises no question. The steps below build
    // on this file, so their order matters.
    ASSERT_TRUE(save_descriptions(file, {}, user));
    EXPECT_EQ(test::read_bytes(file), "|");
    EXPECT_TRUE(user.questions.empty());
    user.answers = {false};
    // The file holds only "|", yet its existence is enough to ask. A refusal returns false and
    // leaves the bytes alone.
    EXPECT_FALSE(save_descriptions(file, {"a", "b"}, user));
    EXPECT_EQ(user.questions, std::vector<std::string>{"Replace existing description ?"});
    EXPECT_EQ(test::read_bytes(file), "|");
    user.answers = {true};
    EXPECT_TRUE(save_descriptions(file, {"Job [page]", "Plate"}, user));
    EXPECT_EQ(test::read_bytes(file), "Job [page]|Plate");
    const auto loaded = load_descriptions(file, user);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->job, "Job [page]");

    // A folder that cannot take the file: the message, nothing written.
    test::recording_user_port fails;
    // The parent folder does not exist, and the save does not create it.
    EXPECT_FALSE(save_descriptions(dir / "missing" / "plate_desc.txt", {"x", "y"}, fails));
    EXPECT_EQ(fails.messages, std::vector<std::string>{"Unable to save description."});
    EXPECT_EQ(test::read_bytes(file), "Job [page]|Plate");

    test::recording_user_port none;
    // A missing file gives no value rather than an empty pair, so it differs from a saved "|".
    EXPECT_FALSE(load_descriptions(dir / "nothing.txt", none).has_value());
    EXPECT_EQ(none.messages, std::vector<std::string>{"Saved description not available."});
}

TEST(description_file, a_loaded_pair_fills_the_job_always_and_the_plate_only_with_a_plate) {
    std::vector<std::string> asked;
    // Records each form title and adds "!", so the mark shows which texts went through the form.
    const fill_variables fill = [&asked](std::string_view title, const std::string& text) {
        asked.emplace_back(title);
        return text + "!";
    };
    std::string job = "old job", plate = "old plate";
    // With the plate flag false, the plate text stays and its form is not asked for, although it
    // has braces.
    apply_descriptions({"J {who}", "P {who}"}, false, job, plate, fill);
    EXPECT_EQ(job, "J {who}!");
    EXPECT_EQ(plate, "old plate");
    EXPECT_EQ(asked, std::vector<std::string>{"Data for Job Description"});
    asked.clear();
    apply_descriptions({"plain", "P {who}"}, true, job, plate, fill);
    EXPECT_EQ(job, "plain");  // no "{": no form
    EXPECT_EQ(plate, "P {who}!");
    EXPECT_EQ(asked, std::vector<std::string>{"Data for Plate Description"});
    // Without a window the braces stay.
    apply_descriptions({"J {x}", ""}, true, job, plate, {});
    EXPECT_EQ(job, "J {x}");
    // The flag decides, not the text: an empty loaded plate replaces "P {who}!".
    EXPECT_EQ(plate, "");
}

}  // namespace
}  // namespace orvane::sheets
