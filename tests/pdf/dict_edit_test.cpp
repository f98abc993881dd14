// Editing one entry of a dictionary: whatever kind of value goes in, and
// whatever stands before and after it, the result is a valid dictionary
// with every other entry as it was.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/dict_edit.h"

namespace orvane::pdf {
namespace {

TEST(SetDictEntry, EveryKindOfValueKeepsTheDictionaryValid) {
    struct row {
        const char* text;
        const char* key;
        const char* value;
        const char* want;
    };
    const std::vector<row> rows = {
        // A number after the key: the blank the old value had is kept apart.
        {"<</R 90/BC [1 0 0]>>", "R", "0", "<</R 0/BC [1 0 0]>>"},
        {"<</R 90>>", "R", "270", "<</R 270>>"},
        {"<</BC [1 0 0] /R 90 >>", "R", "180", "<</BC [1 0 0] /R 180 >>"},
        // A reference, a keyword, a comment after the value.
        {"<</R 90/S /D>>", "R", "5 0 R", "<</R 5 0 R/S /D>>"},
        {"<</R 90%turned\n/F 4>>", "R", "0", "<</R 0%turned\n/F 4>>"},
        {"<</A true>>", "A", "false", "<</A false>>"},
        {"<</Length 11>>", "Length", "12", "<</Length 12>>"},
        // Values that begin with a delimiter go straight after the key.
        {"<</S /S/W 1>>", "S", "/D", "<</S/D/W 1>>"},
        {"<</D 3/W 1>>", "D", "[3 2]", "<</D[3 2]/W 1>>"},
        {"<</MK 4 0 R/F 4>>", "MK", "<</R 90>>", "<</MK<</R 90>>/F 4>>"},
        {"<</T 7/F 4>>", "T", "(a b)", "<</T(a b)/F 4>>"},
        {"<</T 7/F 4>>", "T", "<FEFF0041>", "<</T<FEFF0041>/F 4>>"},
        // A caller's own blank is not doubled.
        {"<</P 3 0 R/F 4>>", "P", " 9 0 R", "<</P 9 0 R/F 4>>"},
        // A key not there yet goes first, apart from the entry after it.
        {"<</F 4>>", "R", "90", "<</R 90/F 4>>"},
        {"<<>>", "R", "90", "<</R 90>>"},
        {"<</F 4>>", "BC", "[1 0 0]", "<</BC [1 0 0]/F 4>>"},
        // Nested: the key is a top-level one, and a stream's data stay.
        {"<</MK <</R 90>> /R 1>>", "R", "2", "<</MK <</R 90>> /R 2>>"},
        {"5 0 obj <</Length 4>> stream\r\nR 90\r\nendstream", "Length", "5",
         "5 0 obj <</Length 5>> stream\r\nR 90\r\nendstream"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(set_dict_entry(r.text, r.key, r.value), r.want)
            << r.text << " /" << r.key << " " << r.value;
    }
}

}  // namespace
}  // namespace orvane::pdf
