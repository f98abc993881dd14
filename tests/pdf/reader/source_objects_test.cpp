// The reader's door to a source object, as the rest of the house reads one:
// the value and the text get_object gives, without a message.
#include <gtest/gtest.h>
#include <string>

#include "pdf/reader/object_lookup.h"
#include "pdf/reader/source_objects.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

std::string two_pages_and_a_note() {
    test::pdf_builder b;
    for (int i = 0; i < 2; ++i) b.add_page({});
    const int note = b.add_object("<< /Note (read through the door) >>");
    b.set_catalog_extra("/Notes " + std::to_string(note) + " 0 R");
    return b.build();
}

// Every object the table lists reads through the door as get_object reads
// it, one packed in an object stream too; the value is the one the cache
// keeps, so a second look-up parses nothing.
TEST(source_objects, an_indexed_object_reads_as_get_object_gives_it) {
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::read_result r;
        test::analyze_file(r, test::to_form(two_pages_and_a_note(), form));
        ASSERT_TRUE(r.ok);
        bool note_met = false;
        for (const xref_entry& entry : r.state.entries) {
            const std::int64_t number = entry.number;
            if (number <= 0 || entry.type == 'f') continue;
            SCOPED_TRACE(number);
            const std::string text(get_object(r.state, number, r.port));
            ASSERT_FALSE(text.empty());
            EXPECT_TRUE(source_holds(r.state, number));
            EXPECT_EQ(source_object_text(r.state, number), text);
            const pdf_object& value = source_object(r.state, number);
            EXPECT_EQ(&value, &source_object(r.state, number));
            if (const pdf_object* note = value.get("Note")) {
                EXPECT_EQ(note->source(), "(read through the door)");
                note_met = true;
            }
        }
        EXPECT_TRUE(note_met);
        EXPECT_TRUE(r.port.messages.empty());
    }
}

// An object the file cannot give (number 0, one past the table, a negative
// number) is not held, has no text and reads null, and the user is told
// nothing: the door is for callers that decide themselves what a missing
// object means.
TEST(source_objects, an_object_the_file_lacks_is_none_and_no_message) {
    test::read_result r;
    test::analyze_file(r, two_pages_and_a_note());
    ASSERT_TRUE(r.ok);
    for (const std::int64_t number : {std::int64_t{0}, std::int64_t{999}, std::int64_t{-3}}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(source_holds(r.state, number));
        EXPECT_TRUE(source_object_text(r.state, number).empty());
        EXPECT_TRUE(source_object(r.state, number).is_null());
    }
    EXPECT_TRUE(r.port.messages.empty());
    // get_object, asked the same, tells the user.
    EXPECT_TRUE(get_object(r.state, 999, r.port).empty());
    EXPECT_FALSE(r.port.messages.empty());
}

}  // namespace
}  // namespace orvane::pdf
