// How a page blends, read from its own transparency group: the space the
// group names, by name, by reference, or as an ICC profile whose count of
// components (or, without one, its alternate) says four; a group that names
// none, one that is no transparency group, and none at all.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/reader/object_cache.h"
#include "pdf/reader/page_blending.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_builder.h"

namespace orvane {
namespace {

using pdf::blending_space;

TEST(page_blending, the_space_a_page_group_names_and_its_isolation) {
    struct row {
        std::string name;
        // The /Group value; "@N" and "@P" stand for the numbers of an object
        // "4" and of an ICC profile stream of entries `profile`.
        std::string group;
        std::string profile;
        blending_space space;
        bool isolated;
    };
    const std::vector<row> rows = {
        {"CMYK, isolated", "<< /S /Transparency /CS /DeviceCMYK /I true >>", "", blending_space::four_inks,
         true},
        {"CMYK, /I false", "<< /S /Transparency /CS /DeviceCMYK /I false >>", "", blending_space::four_inks,
         false},
        {"CMYK by reference, /I by reference", "<< /S /Transparency /CS @C /I @T >>", "",
         blending_space::four_inks, true},
        {"ICC of four", "<< /S /Transparency /CS [/ICCBased @P] >>", "/N 4", blending_space::four_inks,
         false},
        {"ICC of four by a count of its own", "<< /S /Transparency /CS [/ICCBased @P] >>", "/N @N",
         blending_space::four_inks, false},
        {"ICC with no count, CMYK alternate", "<< /S /Transparency /CS [/ICCBased @P] >>",
         "/Alternate /DeviceCMYK", blending_space::four_inks, false},
        {"ICC of three, CMYK alternate", "<< /S /Transparency /CS [/ICCBased @P] >>",
         "/N 3 /Alternate /DeviceCMYK", blending_space::other, false},
        {"ICC of one", "<< /S /Transparency /CS [/ICCBased @P] /I true >>", "/N 1", blending_space::other,
         true},
        {"ICC with no profile", "<< /S /Transparency /CS [/ICCBased] >>", "", blending_space::other, false},
        {"RGB", "<< /S /Transparency /CS /DeviceRGB /I true >>", "", blending_space::other, true},
        {"Gray", "<< /S /Transparency /CS /DeviceGray >>", "", blending_space::other, false},
        {"no space named", "<< /S /Transparency /I true >>", "", blending_space::unnamed, true},
        {"no transparency group", "<< /S /Knockout /CS /DeviceCMYK /I true >>", "", blending_space::other,
         false},
        {"no /S", "<< /CS /DeviceCMYK >>", "", blending_space::other, false},
        {"a group that is no dictionary", "/DeviceCMYK", "", blending_space::none, false},
        {"no group", "", "", blending_space::none, false},
    };
    test::pdf_builder b;
    for (const row& r : rows) {
        std::string group = r.group;
        const auto put = [&](const std::string& mark, int number) {
            for (std::size_t at = group.find(mark); at != std::string::npos; at = group.find(mark))
                group.replace(at, mark.size(), std::to_string(number) + " 0 R");
        };
        std::string profile = r.profile;
        if (const auto at = profile.find("@N"); at != std::string::npos)
            profile.replace(at, 2, std::to_string(b.add_object("4")) + " 0 R");
        if (group.find("@P") != std::string::npos) put("@P", b.add_stream(profile, "profile"));
        if (group.find("@C") != std::string::npos) put("@C", b.add_object("/DeviceCMYK"));
        if (group.find("@T") != std::string::npos) put("@T", b.add_object("true"));
        test::page_spec p;
        p.media = test::box{0, 0, 100, 100};
        if (!group.empty()) p.extra = "/Group " + group;
        b.add_page(p);
    }
    test::read_result read;
    test::analyze_file(read, b.build());
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.state.pages.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].name);
        const pdf::pdf_object page = pdf::cached_object(read.state, read.state.pages[k].number);
        const pdf::page_blending got = pdf::group_blending(read.state, page.get("Group"));
        EXPECT_EQ(got.space, rows[k].space);
        EXPECT_EQ(got.isolated, rows[k].isolated);
        // One byte holds it for a file's table of pages.
        EXPECT_EQ(pdf::unpacked_blending(pdf::packed(got)), got);
    }
}

}  // namespace
}  // namespace orvane
