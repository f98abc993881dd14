// Outputs whose names run to the longest the file system takes: written
// whole by a step of the copy-writer (rotate) and by the library layer
// (combine); a name one byte longer is refused before the input is read.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Output names of 240, 250 and 255 bytes are written; one of 256 is
// refused by its length and the most a name can be, and before the input
// is read: the input is no PDF, which a reading would have said.
TEST(long_output_names, every_name_the_file_system_takes_is_written_and_a_longer_one_refused_unread) {
    struct tool {
        const char* word;
        std::string suffix;
    };
    for (const tool& t : {tool{"rotate", "_rotated.pdf"}, tool{"combine", "_Combined.pdf"}}) {
        for (const std::size_t length : {240u, 250u, 255u, 256u}) {
            SCOPED_TRACE(std::string(t.word) + " " + std::to_string(length));
            test::temp_folder dir;
            const std::string stem(length - t.suffix.size(), 'n');
            const fs::path in = dir / (stem + ".pdf");
            const fs::path out = dir / (stem + t.suffix);
            ASSERT_EQ(out.filename().string().size(), length);
            const bool fits = length <= 255;
            test::write_bytes(in, fits ? test::simple_pdf(3) : std::string("no PDF at all\n"));
            test::recording_user_port user;
            user.answers = {true, true, true};
            const auto run = scripts::run_step_on_each(tools::builtin_tools(), t.word, "", {in}, user);
            const bool ok = run.error.empty() && !run.reports.empty() && run.reports.front().ok;
            std::string said;
            for (const std::string& m : user.messages) said += "[" + m + "]";
            if (fits) {
                EXPECT_TRUE(ok) << said;
                ASSERT_TRUE(fs::exists(out)) << said;
                EXPECT_QPDF_CHECK_OK(out);
                EXPECT_EQ(names_in(dir.path()),
                          (std::vector<std::string>{in.filename().string(), out.filename().string()}));
                continue;
            }
            EXPECT_FALSE(ok);
            EXPECT_EQ(user.messages,
                      std::vector<std::string>{"Unable to write " + out.filename().string() +
                                               "\rThe name is 256 bytes, longer than a file name can be "
                                               "(255 bytes)."})
                << said;
            EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{in.filename().string()});
        }
    }
}

}  // namespace
}  // namespace orvane
