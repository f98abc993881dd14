#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "pdf/carry/copy_carry.h"
#include "pdf/carry_test_support.h"
#include "pdf/page/page_writer.h"

namespace orvane::pdf {
namespace {

// The rectangle step on a /Rect value as the copy writes it; empty when the
// rectangle stays.
std::string stepped_rect(const char* rect, const link_rectangle& step) {
    const pdf_object value = pdf_object::parse(rect);
    const auto moved = transform_rect(value, step);
    return moved ? box_value(*moved).write() : std::string();
}

using geometry::unit;
using test::carry_fixture;
using test::ref;

const std::vector<reference> new_pages = {{57, 0}, {58, 0}, {59, 0}};

// Three pages; each test adds its objects and reads the file.
struct link_fixture : carry_fixture {
    explicit link_fixture(const std::vector<std::string>& page_extras = {}) : carry_fixture(3, page_extras) {}
    int link(const std::string& body) {
        return builder.add_object("<< /Type /Annot /Subtype /Link " + body + " >>");
    }
    void ready(link_options options = {}) {
        ASSERT_TRUE(load());
        carry->set_mapping(page_mapping::one_to_one(read.state.pages, new_pages));
        carry->set_link_options(std::move(options));
    }
    std::string dest(int page_index, const std::string& view = "/XYZ 0 792 0") {
        return "[" + ref(page(page_index)) + " " + view + "]";
    }
};

link_options shifted(const resize_link_fields& fields) {
    link_options o;
    o.rectangle = resize_link_shift(fields);
    return o;
}

TEST(link_copy, objects_other_than_links_pass_unchanged) {
    link_fixture f;
    const std::vector<int> others = {
        f.builder.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"),
        f.builder.add_stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                             "/BitsPerComponent 8",
                             "\x7f"),
        f.builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Dest [3 0 R /Fit]", "0 0 m"),
        f.builder.add_object("<< /Type /Annot /Subtype /Text /Rect [100 100 200 120] /Dest [3 0 R /Fit] >>"),
        f.builder.add_object("<< /Kids [3 0 R 4 0 R] /Rect [1 2 3 4] >>"),
        f.builder.add_object("[1 2 3]"),
        f.builder.add_object("<< /Title (/Subtype /Link) >>"),
    };
    link_options o;
    o.rectangle = scale_link_factors(0.5, 0.5);
    f.ready(o);
    for (int n : others) EXPECT_EQ(f.copied(n), f.text(n)) << n;
}

// The destinations of every object a copy carries follow their pages; an
// object whose text holds none is passed over unread, and one that holds
// one, in place or at depth, is read and follows its page.
TEST(link_copy, every_object_repointed_is_read_only_where_it_may_hold_a_destination) {
    link_fixture f;
    f.ready();
    const page_mapping mapping = page_mapping::one_to_one(f.read.state.pages, new_pages);
    const std::string page = ref(f.page(1));
    struct row {
        std::string body;
        bool read, changed;
    };
    const std::vector<row> rows = {
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", false, false},
        {"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", false, false},
        {"<< /Length 5 >>\nstream\n0 0 m\nendstream", false, false},
        {"<< /Kids [3 0 R] /Dest (name) >>", false, false},
        // A page and a widget of a long form: references before names,
        // numbers in arrays, but no array that opens with a page.
        {"<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Annots [7 0 R 8 0 R] >>", false, false},
        {"<< /Type /Annot /Subtype /Widget /Rect [40.000000 780.000000 290.000000 800.000000] /P " + page +
             " /AP << /N 9 0 R >> >>",
         false, false},
        {"[" + page + "/Fit]", true, true},
        {"<< /Dest [\r" + page + "\r/FitH 700] >>", true, true},
        {"[" + page + " /Fit]", true, true},
        {"<< /S /GoTo /D [" + page + "\n/XYZ 0 0 0] >>", true, true},
        {"<< /Names [(a) << /D [" + page + " /Fit] >>] >>", true, true},
        {"<< /A 9 0 R % a note\n/Rect [0 0 1 1] >>", true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.body);
        const std::string text = "90 0 obj\n" + r.body + "\nendobj\n";
        carried_object object(text);
        EXPECT_EQ(repoint_destinations(object, mapping), r.changed);
        EXPECT_EQ(object.read_yet(), r.read);
        if (r.changed) EXPECT_NE(object.write().find("58 0 R"), std::string::npos) << object.write();
    }
}

TEST(link_copy, destination_pointed_at_the_new_page_and_written_after_the_key) {
    link_fixture f;
    const int l =
        f.link("/Rect [100 100 200 120] /Dest [" + ref(f.page(0)) + "  /XYZ\n0 792 0] /Border [0 0 0]");
    const int lower =
        f.builder.add_object("<< /Type /Annot /Subtype /link /Dest " + f.dest(2, "/Fit") + " >>");
    f.ready();
    const std::string out = f.copied(l);
    EXPECT_NE(out.find("/Rect [100 100 200 120] /Dest[57 0 R /XYZ 0 792 0] /Border [0 0 0]"),
              std::string::npos)
        << out;
    EXPECT_NE(f.copied(lower).find("/Dest[59 0 R /Fit]"), std::string::npos);
}

// Values go back straight after their key: a comment between the key and
// the value, or inside the destination, must not take the new value in.
TEST(link_copy, comments_before_and_inside_values_end_where_they_did) {
    link_fixture f;
    const int l = f.link("/Rect % the hot spot\n[100 100 200 120] /Dest % where to\n[" + ref(f.page(1)) +
                         " % second page\n/XYZ 0 792 0] /Contents (100% sure)");
    link_options o;
    o.rectangle = scale_link_factors(0.5, 0.5);
    f.ready(o);
    const std::string out = f.copied(l);
    EXPECT_NE(out.find("/Rect[50 50 100 60] /Dest[58 0 R /XYZ 0 792 0] /Contents (100% sure)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("hot spot"), std::string::npos) << out;
}

TEST(link_copy, destinations_left_as_they_stand) {
    link_fixture f;
    const int not_page = f.builder.add_object("<< /Type /Font >>");
    const std::vector<int> links = {
        f.link("/Dest [" + std::to_string(f.page(0)) + " 1 R /Fit]"),
        f.link("/Dest (chapter1)"),
        f.link("/Dest /chapter1"),
        f.link("/A << /S /URI /URI (https://example.com) >>"),
        f.link("/A << /S /GoToR /F (b.pdf) /D [0 /Fit] >>"),
        f.link("/Dest [" + ref(not_page) + " /Fit]"),
        f.link(""),
    };
    f.ready();
    // A name the file does not list and an array whose first item is no
    // page name no page of the source: readers follow them nowhere, and the
    // link stays without them. The rest stand as they are.
    const std::vector<std::size_t> nowhere = {1, 2, 5};
    for (std::size_t k = 0; k < links.size(); ++k) {
        std::string kept = f.text(links[k]);
        if (std::find(nowhere.begin(), nowhere.end(), k) != nowhere.end()) {
            const std::size_t at = kept.find("/Dest");
            kept.erase(at, kept.find(" >>", at) - at);
        }
        EXPECT_EQ(f.copied(links[k]), kept) << f.text(links[k]);
    }
}

TEST(link_copy, go_to_actions_follow_the_page) {
    link_fixture f;
    const std::string rest = " /Next << /S /Named /N /NextPage >> >> /Border [0 0 1]";
    const int inline_action = f.link("/A << /S /GoTo /D " + f.dest(1, "/Fit") + rest);
    const int action = f.builder.add_object("<< /Type /Action /S /GoTo /D " + f.dest(2, "/FitH 700") + " >>");
    const int via_object = f.link("/A " + ref(action));
    const int array = f.builder.add_object(f.dest(0));
    const int via_array = f.link("/Dest " + ref(array));
    const int bare_page = f.link("/Dest " + ref(f.page(1)));
    f.ready();
    std::string expected = f.text(inline_action);
    expected.replace(expected.find(ref(f.page(1))), ref(f.page(1)).size(), "58 0 R");
    EXPECT_EQ(f.copied(inline_action), expected);
    EXPECT_NE(f.copied(action).find("/D [59 0 R /FitH 700]"), std::string::npos);
    EXPECT_EQ(f.copied(via_object), f.text(via_object));
    EXPECT_NE(f.copied(array).find("[57 0 R /XYZ 0 792 0]"), std::string::npos);
    EXPECT_EQ(f.copied(via_array), f.text(via_array));
    EXPECT_NE(f.copied(bare_page).find("/Dest 58 0 R"), std::string::npos);
}

TEST(link_copy, destinations_written_in_place_follow_their_pages) {
    // As browsers and other producers write them: arrays straight in a
    // /Dests dictionary, in a name tree's /Names, in go-to actions of other
    // annotations, and a whole name tree inside one object.
    link_fixture f;
    const std::string p0 = ref(f.page(0)), p1 = ref(f.page(1)), p2 = ref(f.page(2));
    const struct {
        const char* name;
        int object;
        std::string expected;  // found in the copy; empty: copied byte for byte
    } cases[] = {
        {"/Dests dictionary",
         f.builder.add_object("<</chap1 [" + p0 + " /XYZ 0 792 0]\n/chap2 [" + p1 + " /Fit]/chap3 << /D [" +
                              p2 + " /FitH 700] >> >>"),
         "<</chap1 [57 0 R /XYZ 0 792 0]\n/chap2 [58 0 R /Fit]/chap3 << /D [59 0 R /FitH 700] >> >>"},
        {"name-tree leaf",
         f.builder.add_object("<< /Limits [(a) (c)] /Names [(a) [" + p2 +
                              " /XYZ null null null] (b) 40 0 R (c)[" + p0 + "/Fit]] >>"),
         "<< /Limits [(a) (c)] /Names [(a) [59 0 R /XYZ null null null] (b) 40 0 R (c)[57 0 R/Fit]] >>"},
        {"names array of its own",
         f.builder.add_object("[(a) [" + p1 + " /Fit] (b) << /D [" + p2 + " /Fit] >>]"),
         "[(a) [58 0 R /Fit] (b) << /D [59 0 R /Fit] >>]"},
        {"tree root holding its leaves",
         f.builder.add_object("<< /Dests << /Kids [<< /Names [(a) [" + p1 + " /Fit]] >>] >> >>"),
         "<< /Dests << /Kids [<< /Names [(a) [58 0 R /Fit]] >>] >> >>"},
        {"go-to action with a go-to after it",
         f.builder.add_object("<< /S /GoTo /D [" + p0 + " /Fit] /Next << /S /GoTo /D [" + p1 +
                              " /Fit] >> >>"),
         "<< /S /GoTo /D [57 0 R /Fit] /Next << /S /GoTo /D [58 0 R /Fit] >> >>"},
        {"outline item",
         f.builder.add_object("<< /Title (One) /Parent 40 0 R /Dest [" + p2 + " /XYZ 0 792 0] >>"),
         "<< /Title (One) /Parent 40 0 R /Dest [59 0 R /XYZ 0 792 0] >>"},
        {"widget running a go-to",
         f.builder.add_object("<< /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /A << /S /GoTo /D [" + p1 +
                              " /Fit] >> /Dest [" + p2 + " /Fit] >>"),
         // A /Dest means nothing on a widget: it is kept as it stands.
         "<< /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /A << /S /GoTo /D [58 0 R /Fit] >> /Dest [" + p2 +
             " /Fit] >>"},
        // A value is passed over when its bytes hold no reference followed
        // by a name: these hold one, past a line end, a comment or nothing.
        {"beside a long list of plain references",
         f.builder.add_object("<< /AcroForm << /Fields [" + p0 + " " + p1 + " " + p2 + "] >> /OpenAction [" +
                              p1 + "\n/Fit] >>"),
         "/OpenAction [58 0 R\n/Fit]"},
        {"view after a comment",
         f.builder.add_object("<< /AA << /O << /S /GoTo /D [" + p2 + " % the view\n/Fit] >> >> >>"),
         "59 0 R"},
        {"view straight after the page, deep inside",
         f.builder.add_object("<< /A << /B [(x) << /D [" + p0 + "/FitH 10] >>] >> >>"), "[57 0 R/FitH 10]"},
        {"go-to into another file", f.builder.add_object("<< /S /GoToR /F (b.pdf) /D [" + p0 + " /Fit] >>"),
         ""},
        {"page reference without a view", f.builder.add_object("<< /Names [(a) [" + p0 + "]] >>"), ""},
        {"page reference of generation 1",
         f.builder.add_object("<< /a [" + std::to_string(f.page(0)) + " 1 R /Fit] >>"), ""},
        {"stream", f.builder.add_stream("/Dests << /a [" + p0 + " /Fit] >>", "[" + p0 + " /Fit]"), ""},
    };
    f.ready();
    for (const auto& c : cases) {
        const std::string source = f.text(c.object), out = f.copied(c.object);
        if (c.expected.empty()) {
            EXPECT_EQ(out, source) << c.name;
            continue;
        }
        // Only the page references change: the header stays as it was.
        const std::string header = source.substr(0, source.find("obj") + 3);
        EXPECT_EQ(out.substr(0, header.size()), header) << c.name;
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ": " << out;
    }
}

struct rect_case {
    const char* name;
    resize_link_fields fields;
    const char* rect;  // what /Rect [100 100 200 120] becomes
};

TEST(link_copy, resize_rectangles) {
    const auto margins = [](const char* left, const char* bottom, const char* right = "") {
        resize_link_fields f;
        f.leftm = left;
        f.bottomm = bottom;
        f.rightm = right;
        return f;
    };
    const auto size = [](std::int64_t setsize, std::int64_t anchor) {
        resize_link_fields f;
        f.setsize = setsize;
        f.leftm = setsize == 1 ? "8.5" : setsize == 2 ? "max" : "min";
        f.rightm = setsize == 1 ? "11" : f.leftm;
        f.unit = unit::in;
        f.anchor_index = anchor;
        f.pg_width = 595;
        f.pg_height = 842;
        f.max_wd = 595;
        f.max_ht = 842;
        f.min_wd = 500;
        f.min_ht = 700;
        return f;
    };
    const std::vector<rect_case> cases = {
        {"left margin", margins("10.00", ""), "/Rect[128.346457 100 228.346457 120]"},
        {"left and bottom", margins("-10", "5"), "/Rect[71.653543 114.173228 171.653543 134.173228]"},
        {"only right set", margins("", "", "20"), "/Rect [100 100 200 120]"},
        {"size top left", size(1, 0), "/Rect[100 50 200 70]"},
        {"size bottom right", size(1, 8), "/Rect[117 100 217 120]"},
        {"size centre", size(1, 4), "/Rect[108.5 75 208.5 95]"},
        {"maximum as large as the first", size(2, 4), "/Rect[100 100 200 120]"},
        {"minimum top right", size(3, 2), "/Rect[5 -42 105 -22]"},
    };
    for (const auto& c : cases) {
        link_fixture f;
        const int l = f.link("/Rect [100 100 200 120] /Dest " + f.dest(0));
        f.ready(shifted(c.fields));
        const std::string out = f.copied(l);
        EXPECT_NE(out.find(c.rect), std::string::npos) << c.name << ": " << out;
        EXPECT_NE(out.find("[57 0 R /XYZ 0 792 0]"), std::string::npos) << c.name;
    }
}

// The margins shift a link by their exact points, in every unit; the
// rectangle alone is written with two decimals. A link at 100.004 moved by
// 10.0064 mm (28.3646 pt) ends at 128.3686, "128.37"; the margin taken as
// its two decimals (28.36) left it at "128.36".
TEST(link_copy, resize_margins_shift_by_their_exact_points) {
    struct margin_case {
        const char* left;
        unit u;
        double points;  // by hand
    };
    const margin_case cases[] = {
        {"10.0064", unit::mm, 10.0064 / 25.4 * 72},
        {"1.00064", unit::cm, 1.00064 / 2.54 * 72},
        {"0.39395", unit::in, 0.39395 * 72},
        {"-10.0064", unit::mm, -10.0064 / 25.4 * 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        resize_link_fields f;
        f.leftm = c.left;
        f.bottomm = "0";
        f.unit = c.u;
        const link_rectangle r = resize_link_shift(f);
        EXPECT_NEAR(r.dx, c.points, 1e-9);
        EXPECT_EQ(r.dy, 0);
    }
    resize_link_fields f;
    f.leftm = "10.0064";
    f.bottomm = "0";
    EXPECT_EQ(stepped_rect("[100.004 0 200 10]", resize_link_shift(f)), "[128.368598 0 228.364598 10]");
}

TEST(link_copy, rectangle_step_by_itself) {
    link_rectangle shift{link_rectangle::kind::shift, -28.35, 0};
    EXPECT_EQ(stepped_rect("[5 10 20 30]", shift), "[-23.35 10 -8.35 30]");
    EXPECT_EQ(stepped_rect("[ 100 100 200 120 ]", scale_link_factors(0.5, 0.5)), "[50 50 100 60]");
    EXPECT_EQ(stepped_rect("[100 x 200 120 7]", shift), "[71.65 0 171.65 120]");
    // Fewer than four numbers, a reference, or no step: the value stays.
    EXPECT_EQ(stepped_rect("[100 100 200]", shift), "");
    EXPECT_EQ(stepped_rect("[]", shift), "");
    EXPECT_EQ(stepped_rect("12 0 R", shift), "");
    EXPECT_EQ(stepped_rect("[1 2 3 4]", link_rectangle{}), "");
    // Scale factors that were never computed leave rectangles alone.
    EXPECT_EQ(stepped_rect("[1 2 3 4]", scale_link_factors(0, 0)), "");
    EXPECT_EQ(stepped_rect("[1 2 3 4]", scale_link_factors(1, std::numeric_limits<double>::infinity())), "");
}

TEST(link_copy, short_or_missing_rectangles_do_not_stop_the_copy) {
    link_fixture f;
    const int short_rect = f.link("/Rect [100 100] /Dest " + f.dest(1));
    const int no_rect = f.link("/Dest " + f.dest(1));
    f.ready(shifted(resize_link_fields{"10", "", ""}));
    EXPECT_NE(f.copied(short_rect).find("/Rect [100 100] /Dest[58 0 R"), std::string::npos);
    EXPECT_NE(f.copied(no_rect).find("/Dest[58 0 R"), std::string::npos);
}

TEST(link_copy, page_selection_moves_only_the_chosen_pages_links) {
    // Page 1 lists links a and b; page 2 lists b again and c; page 3 keeps
    // its /Annots in an array object holding d. Link e is listed by no page.
    struct sel_case {
        link_pages pages;
        const char* fenced;
        std::vector<bool> moved;  // a b c d e
    };
    const std::vector<sel_case> cases = {
        {link_pages::all, "", {true, true, true, true, true}},
        {link_pages::odd, "", {true, true, false, true, false}},
        {link_pages::even, "", {false, false, true, false, false}},
        {link_pages::selected, ",2,", {false, false, true, false, false}},
        {link_pages::selected, ",1,3,", {true, true, false, true, false}},
    };
    for (const auto& c : cases) {
        carry_fixture h(0);
        test::page_spec p;
        p.media = test::box{0, 0, 595, 842};
        // Pages first, so their numbers are known to the annotations.
        std::vector<int> pg;
        const int l0 = h.builder.reserve(), l1 = h.builder.reserve(), l2 = h.builder.reserve();
        const int l3 = h.builder.reserve(), l4 = h.builder.reserve(), arr = h.builder.reserve();
        p.extra = "/Annots [" + ref(l0) + " " + ref(l1) + "]";
        pg.push_back(h.builder.add_page(p));
        p.extra = "/Annots [" + ref(l1) + " " + ref(l2) + "]";
        pg.push_back(h.builder.add_page(p));
        p.extra = "/Annots " + ref(arr);
        pg.push_back(h.builder.add_page(p));
        for (int n : {l0, l1, l2, l3, l4})
            h.builder.set_object(
                n, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest [" + ref(pg[2]) + " /Fit] >>");
        h.builder.set_object(arr, "[" + ref(l3) + "]");
        ASSERT_TRUE(h.load());
        h.carry->set_mapping(page_mapping::one_to_one(h.read.state.pages, new_pages));
        link_options o = shifted(resize_link_fields{"10", "", ""});
        o.pages = c.pages;
        o.selected = c.fenced;
        h.carry->set_link_options(o);
        const std::vector<int> links = {l0, l1, l2, l3, l4};
        for (std::size_t i = 0; i < links.size(); ++i) {
            const std::string out = h.copied(links[i]);
            EXPECT_EQ(out.find("/Rect[28.346457 0 38.346457 10]") != std::string::npos, c.moved[i])
                << "case " << static_cast<int>(c.pages) << c.fenced << " link " << i << ": " << out;
            EXPECT_NE(out.find("/Dest[59 0 R /Fit]"), std::string::npos);
        }
    }
}

TEST(link_copy, per_page_placement_moves_each_link_with_its_page) {
    // Page 1 scaled by a half from a box at (10, 20), page 2 shifted, page 3
    // left as it is; a link no page lists stays.
    carry_fixture h(0);
    test::page_spec p;
    p.media = test::box{0, 0, 595, 842};
    const int l0 = h.builder.reserve(), l1 = h.builder.reserve(), l2 = h.builder.reserve();
    const int loose = h.builder.reserve();
    std::vector<int> pg;
    for (int l : {l0, l1, l2}) {
        p.extra = "/Annots [" + ref(l) + "]";
        pg.push_back(h.builder.add_page(p));
    }
    for (int n : {l0, l1, l2, loose})
        h.builder.set_object(
            n, "<< /Type /Annot /Subtype /Link /Rect [110 120 210 140] /Dest [" + ref(pg[0]) + " /Fit] >>");
    ASSERT_TRUE(h.load());
    h.carry->set_mapping(page_mapping::one_to_one(h.read.state.pages, new_pages));
    link_options o;
    // As the page tools make them: the matrix each page's content is drawn by.
    o.per_page = {placed_link(then(translation(-10, -20), scaling(0.5, 0.5))),
                  placed_link(translation(36, -5)), placed_link(placement{})};
    // The single rectangle is not used once pages have their own.
    o.rectangle = scale_link_factors(3, 3);
    h.carry->set_link_options(o);
    EXPECT_NE(h.copied(l0).find("/Rect[50 50 100 60]"), std::string::npos) << h.copied(l0);
    EXPECT_NE(h.copied(l1).find("/Rect[146 115 246 135]"), std::string::npos) << h.copied(l1);
    EXPECT_NE(h.copied(l2).find("/Rect [110 120 210 140]"), std::string::npos) << h.copied(l2);
    EXPECT_NE(h.copied(loose).find("/Rect [110 120 210 140]"), std::string::npos) << h.copied(loose);
    // A matrix that flattens the page or is not finite, or one that moves
    // nothing, leaves the link alone.
    EXPECT_EQ(placed_link(scaling(0, 1)).how, link_rectangle::kind::none);
    EXPECT_EQ(placed_link(scaling(1, std::numeric_limits<double>::infinity())).how,
              link_rectangle::kind::none);
    EXPECT_EQ(placed_link(placement{}).how, link_rectangle::kind::none);
}

TEST(link_copy, join_sheets_point_links_without_moving_them) {
    link_fixture f;
    const int l = f.link("/Rect [100 100 200 120] /Dest " + f.dest(1));
    const int off = f.link("/Rect [100 100 200 120] /Dest " + f.dest(2));
    ASSERT_TRUE(f.load());
    // Both pages on sheet 57, as the join tool places them, drawn as they stand.
    page_mapping sheets;
    sheets.place(f.page(0), 57, placement{});
    sheets.place(f.page(1), 57, placement{});
    f.carry->set_mapping(std::move(sheets));
    const std::string out = f.copied(l);
    EXPECT_NE(out.find("/Rect [100 100 200 120] /Dest[57 0 R /XYZ 0 792 0]"), std::string::npos) << out;
    EXPECT_EQ(f.copied(off), f.text(off));
}

TEST(replace_size, five_boxes_double_width) {
    const std::string all =
        "5 0 obj\n<< /Type /Page /MediaBox [0 0 1 1] /BleedBox 9 0 R /ArtBox [0 0 1 1] /CropBox [0 0 1 1] "
        "/TrimBox [0 0 1 1] >>\nendobj";
    EXPECT_EQ(replace_size(all, 612, 792),
              "5 0 obj\n<< /Type /Page /MediaBox[0 0 1224 792] /BleedBox[0 0 1224 792] /ArtBox[0 0 1224 792] "
              "/CropBox[0 0 1224 792] /TrimBox[0 0 1224 792] >>\nendobj");
    EXPECT_EQ(
        replace_size("5 0 obj\n<< /Type /Page >>\nendobj", 297.5, 421),
        "5 0 obj\n<</TrimBox [0 0 595 421]/CropBox [0 0 595 421]/ArtBox [0 0 595 421]/BleedBox [0 0 595 "
        "421]/MediaBox [0 0 595 421] /Type /Page >>\nendobj");
}

}  // namespace
}  // namespace orvane::pdf
