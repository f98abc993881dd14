// Number texts go into PDF content and settings files, so they must not follow
// the user's locale: under a German locale printf would write "595,28".
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <locale>

#include "geometry/length.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/page_box.h"
#include "geometry/page_list.h"
#include "geometry/rect.h"
#include "geometry/units.h"
#include "support/pdf_tools.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace orvane::geometry {

namespace {

// glibc keeps the LOCPATH search path in memory it never frees; that is the
// C library's, not ours, so the leak checker is told to look away.
const char* set_c_locale(const char* name) {
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler not_ours;
#endif
    return std::setlocale(LC_ALL, name);
}

class german_locale : public ::testing::Test {
protected:
    void SetUp() override {
        if (!set_c_locale("de_DE.UTF-8")) {
            // Not installed: compile it into the test's own folder.
            const auto made = test::run_program(
                {"localedef", "-c", "-i", "de_DE", "-f", "UTF-8", (folder_ / "de_DE.UTF-8").string()});
            ::setenv("LOCPATH", folder_.path().c_str(), 1);
            set_locpath_ = true;
            if (!set_c_locale("de_DE.UTF-8")) GTEST_SKIP() << "no German locale available: " << made.output;
        }
        {
#ifdef __SANITIZE_ADDRESS__
            __lsan::ScopedDisabler not_ours;
#endif
            std::locale::global(std::locale("de_DE.UTF-8"));
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", 1.5);
        ASSERT_STREQ(buf, "1,50") << "the German locale is not in force";
    }
    void TearDown() override {
        set_c_locale("C");
        std::locale::global(std::locale::classic());
        if (set_locpath_) ::unsetenv("LOCPATH");
    }

private:
    test::temp_folder folder_;
    bool set_locpath_ = false;
};

}  // namespace

TEST_F(german_locale, number_texts_keep_the_point) {
    EXPECT_EQ(stream_number(to_points(210, unit::mm)), "595.275591");
    EXPECT_EQ(fixed_number(to_points(-8, unit::mm), 2), "-22.68");
    EXPECT_EQ(held_length::typed("8.5in", unit::mm).text(), "215.90");
    EXPECT_EQ(read_number("12.5mm"), 12.5);
    EXPECT_EQ(read_number("1,5"), 1);
    EXPECT_EQ(short_number(1234567.5), "1234567.5");
    EXPECT_EQ(fixed_number(1234567.5, 2), "1234567.50");
    EXPECT_EQ(rotate_deg(30), "0.866 -0.5 0.5 0.866 0 0 cm ");
    EXPECT_EQ(move(12345.6789, 1.23456), "1 0 0 1 12345.679 1.235 cm ");
    EXPECT_EQ(linep(100, 0, 100, 36.5), "100 0 m 100 36.5 l s ");
    EXPECT_EQ(rect(0, 841.89, 595.276, 0).text(), "0 0 595.276 841.89");
    EXPECT_EQ(rotate_page(0, 0, 595.2756, 841.89, 90), "1 0 0 1 0.000 595.276 cm 0 -1 1 0 0 0 cm ");
    EXPECT_EQ(get_page_list("2.9-4.7", 10), "2,3,4");
    EXPECT_EQ(get_page_list("1-2000", 3000).find('.'), std::string::npos);
    const std::string mark = register_ccmykd(100, 200, 0);
    EXPECT_NE(mark.find("1 0 0 1 -141.732 0.000 cm"), std::string::npos);
    EXPECT_NE(mark.find("8.5 -4.67 m"), std::string::npos);
}

}  // namespace orvane::geometry
