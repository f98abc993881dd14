// An object carried through several edits is read once and written once:
// an edit drops the object's comments only when it changes something (the
// writer writes every object an edit changed without them), later edits see
// what earlier ones did, and an object no edit changes is not written at all.
#include <gtest/gtest.h>
#include <string>

#include "pdf/carried_object.h"

namespace orvane::pdf {
namespace {

const std::string commented = "7 0 obj\n<< /Type /Annot % the note\n/Rect [0 0 10 10] >>\nendobj";

TEST(CarriedObject, AnEditThatChangesNothingLeavesTheCommentsAndWritesNothing) {
    carried_object object(commented);
    EXPECT_TRUE(object.readable());
    EXPECT_FALSE(object.edit([](pdf_object&) { return false; }));
    EXPECT_FALSE(object.edited());
    EXPECT_FALSE(object.written());
    EXPECT_EQ(object.write(), commented);
}

TEST(CarriedObject, AnEditDropsTheCommentsAndLaterEditsBuildOnIt) {
    carried_object object(commented);
    EXPECT_TRUE(object.edit([](pdf_object& value) {
        value.set("Rect", pdf_object::parse_owned("[1 1 5 5]"));
        return true;
    }));
    // A later edit works on the value the first one changed.
    object.value().set("P", pdf_object::reference_to(3));
    object.mark_edited();
    const auto written = object.written();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->find('%'), std::string::npos) << *written;
    const pdf_object reread = parse_object_text(*written).value;
    EXPECT_EQ(reread.text_of("Type"), "/Annot");
    EXPECT_EQ(reread.get("Rect")->write(), "[1 1 5 5]");
    EXPECT_EQ(reread.get("P")->write(), "3 0 R");
}

TEST(CarriedObject, AnEditWorksOnTheValueInPlace) {
    const std::string plain = "4 0 obj\n<< /S /GoTo /D [2 0 R /Fit] >>\nendobj";
    carried_object object(plain);
    const pdf_object* before = &object.value();
    EXPECT_TRUE(object.edit([&](pdf_object& value) {
        EXPECT_EQ(&value, before);
        value.set("D", pdf_object::parse_owned("[5 0 R /Fit]"));
        return true;
    }));
    const std::string written = object.write();
    const pdf_object reread = parse_object_text(written).value;
    EXPECT_EQ(reread.get("D")->write(), "[5 0 R /Fit]");
}

TEST(CarriedObject, AnEmptyTextIsNotReadable) {
    carried_object object("");
    EXPECT_FALSE(object.readable());
    EXPECT_FALSE(object.written());
}

}  // namespace
}  // namespace orvane::pdf
