// A long value held whole as its text (a merge of hundreds of thousands of
// names) is written from that text: no second copy of it is made on the
// way to the file, and what it refers to is reached as from any value.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/output_test_support.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

// Serves every object named ahead as the integer of its number.
class numbers_server : public graft_server {
public:
    std::vector<graft_key> served;
    pdf_object held = pdf_object::integer(0);
    served_object serve(graft_key key) override {
        served.push_back(key);
        held = pdf_object::integer(key.number);
        return served_object::of_value(held, 0);
    }
    std::optional<graft_key> target(std::uint32_t source, std::int64_t number, std::int64_t) override {
        return graft_key{source, number};
    }
};

// Names "/nK [A 0 R /XYZ 0 792 0]" in turn until the text is `size` long,
// each leading to `first` or `second`; `odd` in place of the last's "A 0 R".
std::string names_text(std::size_t size, std::int64_t first, std::int64_t second,
                       const std::string& odd = "") {
    std::string text = "<<";
    for (int k = 0; text.size() < size; ++k)
        text +=
            "/n" + std::to_string(k) + " [" + std::to_string(k % 2 ? second : first) + " 0 R /XYZ 0 792 0]\n";
    if (!odd.empty()) text += "/odd [" + odd + " /XYZ 0 792 0]";
    return text + ">>";
}

TEST(long_value, a_long_value_held_whole_is_written_from_its_text) {
    const struct {
        std::size_t size;
        std::string odd;        // a reference not written as the output writes one
        std::string odd_after;  // how the output writes it
        bool from_its_text;
    } cases[] = {
        {200'000, "", "", true},
        // Short: through the object's text as every value.
        {2'000, "", "", false},
        // A reference the output writes otherwise: through the object's text.
        {200'000, "02 0 R", "2 0 R", false},
        {200'000, "2 00 R", "2 0 R", false},
    };
    for (const auto& c : cases) {
        numbers_server server;
        std::size_t room = 0;
        std::string text;
        const std::string bytes = test::output_bytes([&](pdf_output& out) {
            const std::int64_t a = out.name({0, 1}).number, b = out.name({0, 2}).number;
            out.name({0, 3});  // named, never reached: never written
            const reference long_one = out.name({0, 4});
            text = names_text(c.size, a, b, c.odd);
            const pdf_object value = pdf_object::parse_owned_unread(text);
            out.write_now({0, 4}, served_object::of_value(value, served_object::output_terms), server);
            room = out.text_room();
            EXPECT_EQ(long_one.number, 4);
            out.write_grafts(server);
        });
        std::string expected_text = text;
        if (!c.odd.empty()) expected_text.replace(expected_text.rfind(c.odd), c.odd.size(), c.odd_after);
        EXPECT_EQ(bytes, "4 0 obj\r" + expected_text + "\rendobj\r1 0 obj\r1\rendobj\r2 0 obj\r2\rendobj\r");
        EXPECT_EQ(server.served, (std::vector<graft_key>{{0, 1}, {0, 2}})) << c.size;
        if (c.from_its_text)
            EXPECT_LT(room, 1024u) << c.size;
        else
            EXPECT_GE(room, c.size) << c.size;
    }
}

}  // namespace
}  // namespace orvane::pdf
