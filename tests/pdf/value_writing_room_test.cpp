// The room a value takes as it is written: a long source value (a /Dests
// dictionary of many names) is written with its references mapped in room
// taken once for its length, an edited dictionary is written where it goes
// with the same bytes it has alone.
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "pdf/object.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {
namespace {

// A /Dests dictionary of `names` names, each leading to `page`, with a
// comment-free text as a producer writes one.
std::string dests_text(int names, std::string_view page) {
    std::string text = "<<\n";
    for (int k = 0; k < names; ++k) {
        text += "/n" + std::to_string(k) + " [";
        text += page;
        text += " /XYZ 0 792 0]\n";
    }
    return text + ">>";
}

// References to 3 written as `to`, every other one as it stands.
auto page_three_as(std::int64_t to) {
    return mapped_references([to](std::int64_t n, std::int64_t g) -> std::optional<reference> {
        return reference{n == 3 ? to : n, g};
    });
}

TEST(value_writing_room, a_long_source_value_is_written_in_room_taken_once) {
    struct row {
        int names;
        std::int64_t to;
        const char* page_written;
    };
    // The same width, and references written longer than they read (the
    // room grows as they are written).
    for (const row& r :
         {row{60'000, 7, "7 0 R"}, row{60'000, 1'234'567, "1234567 0 R"}, row{3, 7, "7 0 R"}}) {
        const std::string text = dests_text(r.names, "3 0 R");
        const pdf_object value = pdf_object::parse(text);
        std::string out;
        value.write_to(out, page_three_as(r.to));
        EXPECT_EQ(out, dests_text(r.names, r.page_written)) << r.names << " names to " << r.to;
        if (r.to == 7) {
            // Grown by doubling from a few kilobytes, the room would have
            // been up to twice the text.
            EXPECT_LE(out.capacity(), text.size() + text.size() / 8 + 128) << r.names << " names";
        }
    }
}

TEST(value_writing_room, an_edited_dictionary_after_other_bytes_writes_as_it_does_alone) {
    struct row {
        const char* text;
        void (*edit)(pdf_object&);
        const char* want;  // alone, without a mapping
    };
    const std::vector<row> rows = {
        // Edited where its value stands.
        {"<</Type /Catalog /Pages 2 0 R>>",
         [](pdf_object& v) { *v.edit("Pages") = pdf_object::of("41 0 R"); },
         "<</Type /Catalog /Pages 41 0 R>>"},
        // An entry left out.
        {"<</Type /Catalog /Outlines 5 0 R /PageMode /UseOutlines>>",
         [](pdf_object& v) { v.erase("Outlines"); }, "<</Type /Catalog  /PageMode /UseOutlines>>"},
        // An entry added, with no comment to drop and with one.
        {"<</Type /Page>>", [](pdf_object& v) { v.set("Rotate", pdf_object::integer(90)); },
         "<</Rotate 90/Type /Page>>"},
        {"<< /D % page\r\n[3 0 R /Fit] /S /GoTo >>",
         [](pdf_object& v) {
             *v.edit("D")->edit_item(0) = pdf_object::of("9 0 R");
             v.set("S", pdf_object::name("Launch"));
         },
         "<< /D \r\n[9 0 R /Fit] /S/Launch >>"},
        // A long value set in place, as a carry sets a /Dests written anew.
        {"<< /Type /Catalog /Dests << /a [3 0 R /Fit] >> >>",
         [](pdf_object& v) { *v.edit("Dests") = pdf_object::parse_owned_unread(dests_text(2000, "3 0 R")); },
         nullptr},
    };
    // Before a dictionary: a byte that is part of a token, a delimiter,
    // white space, nothing. "<<" needs no blank before it.
    for (const char* before : {"/Key", "[", "1 0 obj\r", ""}) {
        for (const row& r : rows) {
            pdf_object v = pdf_object::parse(r.text);
            r.edit(v);
            const std::string want = r.want ? std::string(r.want)
                                            : "<< /Type /Catalog /Dests " + dests_text(2000, "3 0 R") + " >>";
            std::string out = before;
            v.write_to(out);
            EXPECT_EQ(out, before + want) << r.text << " after " << before;
            // The same with references mapped: 3 0 R as 8 0 R, the rest as
            // they are.
            std::string mapped = before;
            v.write_to(mapped, page_three_as(8));
            std::string mapped_want = want;
            for (std::size_t at = 0; (at = mapped_want.find("3 0 R", at)) != std::string::npos; at += 5)
                mapped_want[at] = '8';
            EXPECT_EQ(mapped, before + mapped_want) << r.text << " after " << before;
        }
    }
}

}  // namespace
}  // namespace orvane::pdf
