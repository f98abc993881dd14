// The join tool: the page groups of every mode with their questions, the
// joined page objects, content, templates and cut marks, the interlocks and
// settings line, and whole files checked with qpdf, pdfinfo and pdftoppm.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/text_streams.h"
#include "geometry/number_text.h"
#include "scripts/headless_host.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/pages/join/join_engine.h"
#include "tools/pages/join/join_groups.h"
#include "tools/pages/join/join_pages.h"
#include "tools/pages/join/join_settings.h"
#include "tools/pages/page_tool_common.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// "1,2 · 3,B" as in the tables: page numbers, B for a blank place.
std::string shown(const join_grouping& g) {
    // Places are optional page indexes from 0, so 1 is added for the text: a group of index 6 and
    // an empty place reads "7,B". The separator goes in only once some text stands before it.
    std::string out;
    for (std::size_t i = 0; i < g.size(); ++i) {
        const std::vector<join_place> group = g.group(i);
        if (!out.empty()) out += " · ";
        for (std::size_t k = 0; k < group.size(); ++k) {
            if (k) out += ",";
            out += group[k] ? std::to_string(*group[k] + 1) : std::string("B");
        }
    }
    return out;
}

// Each row runs the grouping alone, with no file. The questions are compared as well as the
// groups, so a row with an empty list also proves that the user was not asked.
TEST(join_groups, grouping_table) {
    struct group_case {
        const char* name;
        int n;
        join_settings s;
        // Replies for the questions in the order they are asked. "Join all with template" needs
        // two: one for joining everything and one for the blank page.
        std::deque<bool> answers;
        std::string groups;
        std::vector<std::string> questions;
    };
    // Builds settings from the list text and, through a pointer to member, at most one ticked box,
    // so a row shows just what it changes.
    auto with = [](std::string jpages, bool join_settings::*box = nullptr) {
        join_settings s;
        s.jpages = std::move(jpages);
        if (box) s.*box = true;
        return s;
    };
    // Template pages come off the end before the count applies: of 6 pages with a background, 5
    // are left, so pairs need one blank; the odd/even template takes two pages and leaves 4. The
    // constant modes repeat the last page beside each of the others, so a single page gives no
    // group and still no error. Left and right swaps every second pair, 4,3 after 1,2, and changes
    // nothing at a count of 4. A comma anywhere makes the text a list, as in "1;2,3".
    const group_case cases[] = {
        {"facing", 6, with("", &join_settings::facing), {}, "1,2 · 3,4 · 5,6", {}},
        {"facing, odd count", 5, with("", &join_settings::facing), {}, "1,2 · 3,4 · 5", {}},
        {"constant start", 4, with("", &join_settings::constant_start), {}, "4,1 · 4,2 · 4,3", {}},
        {"constant end", 4, with("", &join_settings::constant_end), {}, "1,4 · 2,4 · 3,4", {}},
        {"constant, one page", 1, with("", &join_settings::constant_end), {}, "", {}},
        {"list", 6, with(" 1,3,4"), {}, "1,3,4", {}},
        {"list of parts", 6, with("1,2,3;4,5,6"), {}, "1,2,3 · 4,5,6", {}},
        {"list in any order", 6, with("3,1"), {}, "3,1", {}},
        {"a comma ends the part", 6, with("1,2,;3,4"), {}, "1,2 · 3,4", {}},
        {"one-page part", 6, with("1;2,3"), {}, "1 · 2,3", {}},
        {"count 2", 6, with("2"), {}, "1,2 · 3,4 · 5,6", {}},
        {"count with a blank",
         7,
         with("2"),
         {true},
         "1,2 · 3,4 · 5,6 · 7,B",
         {"Add 1 blank page at end and proceed ?"}},
        {"template",
         6,
         with("2", &join_settings::template_bg),
         {true},
         "1,2 · 3,4 · 5,B",
         {"Add 1 blank page at end and proceed ?"}},
        {"odd/even template", 6, with("1", &join_settings::template_oe), {}, "1 · 2 · 3 · 4", {}},
        {"left and right", 6, with("2", &join_settings::left_right), {}, "1,2 · 4,3 · 5,6", {}},
        {"right and left", 6, with("2", &join_settings::right_left), {}, "2,1 · 3,4 · 6,5", {}},
        {"left and right, odd",
         5,
         with("2", &join_settings::left_right),
         {true},
         "1,2 · 4,3 · 5,B",
         {"Add 1 blank page at end and proceed ?"}},
        {"left and right with count 4",
         8,
         with("4", &join_settings::left_right),
         {},
         "1,2,3,4 · 5,6,7,8",
         {}},
        {"join all", 5, with(""), {true}, "1,2,3,4,5", {"Join all 5 pages ?"}},
        {"join all with template",
         5,
         with("", &join_settings::template_bg),
         {true, true},
         "1,2,3,4,B",
         {"Join all 5 pages ?", "Add 1 blank page at end and proceed ?"}},
        {"count above the pages", 3, with("4"), {true}, "1,2,3,B", {"Add 1 blank page at end and proceed ?"}},
        {"all pages are templates", 1, with("1", &join_settings::template_bg), {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::recording_user_port user;
        user.answers = c.answers;
        const auto g = join_groups(c.s, static_cast<std::size_t>(c.n), user);
        EXPECT_TRUE(g.ok) << g.message;
        EXPECT_EQ(shown(g), c.groups);
        EXPECT_EQ(user.questions, c.questions);
    }
    // Facing with a cover: the first and last page alone, a left-over page
    // alone too.
    join_settings cover;
    cover.facing = cover.cover = true;
    test::recording_user_port user;
    EXPECT_EQ(shown(join_groups(cover, 6, user)), "1 · 2,3 · 4,5 · 6");
    // With 5 pages, page 1 and page 5 stand alone; 2 and 3 pair up, and 4 has no partner left.
    EXPECT_EQ(shown(join_groups(cover, 5, user)), "1 · 2,3 · 4 · 5");
    EXPECT_EQ(shown(join_groups(cover, 2, user)), "1 · 2");
    // The only page is first and last at once, and must be listed once, not twice.
    EXPECT_EQ(shown(join_groups(cover, 1, user)), "1");
    // "Join all" answered Yes writes the count back.
    user.answers = {true};
    // The count comes back in the grouping, since the settings passed in are a temporary that
    // nobody can read afterwards.
    EXPECT_EQ(join_groups(join_settings{}, 12, user).jpages, "12");
}

// The groups hold no end a group while every group
// is as long as the first; the pages in order end with the template pages,
// after the blank places the count asks for.
TEST(join_groups, flat_groups_and_the_last_pages) {
    struct case_ {
        const char* name;
        std::size_t n;
        join_settings s;
        std::deque<bool> answers;
        // The number of groups, and how many group ends are stored. Pairs store none, since a
        // group's place follows from its index; a cover makes groups of 1, 2, 2 and 1 pages, so
        // all four ends are held.
        std::size_t groups, ends;
        // The last two places in page order, as indexes from 0, empty for a blank.
        join_place last, second_last;
    };
    auto with = [](std::string jpages, bool join_settings::*box = nullptr) {
        join_settings s;
        s.jpages = std::move(jpages);
        if (box) s.*box = true;
        return s;
    };
    join_settings cover;
    cover.facing = cover.cover = true;
    // With 5 pages, a count of 3 and a template, 4 pages and 2 blanks fill two groups; page 5
    // (index 4) is last and a blank stands before it. Without the template, 5 pages and 1 blank
    // fill two groups, so the blank is last and index 4 second last. A file of one page gives
    // index 0 for both.
    const case_ cases[] = {
        {"pairs of a long file", 100000, with("2"), {}, 50000, 0, 99999, 99998},
        {"blank places before the template", 5, with("3", &join_settings::template_bg), {true}, 2, 0, 4, {}},
        {"blank places at the end", 5, with("3"), {true}, 2, 0, {}, 4},
        {"facing with a cover", 6, cover, {}, 4, 4, 5, 4},
        {"one page", 1, cover, {}, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::recording_user_port user;
        user.answers = c.answers;
        const auto g = join_groups(c.s, c.n, user);
        ASSERT_TRUE(g.ok) << g.message;
        EXPECT_EQ(g.size(), c.groups);
        EXPECT_EQ(g.ends_held(), c.ends);
        EXPECT_EQ(g.last, c.last);
        EXPECT_EQ(g.second_last, c.second_last);
    }
}

// Pages taken in turn hold a run, however many; a list typed by hand holds
// its places out of step flat, four bytes each, and every place reads
// back as listed.
TEST(join_groups, places_in_turn_as_a_run_and_the_rest_flat) {
    struct case_ {
        const char* name;
        std::size_t n;
        std::string jpages;
        // How many runs are held, and how many places are held one by one.
        std::size_t runs, flat;
        std::vector<std::vector<join_place>> groups;
    };
    // In "1,2,3;4,5,6;9" the first six places follow each other across the group border and make
    // one run; page 9 breaks the sequence and is held flat. "3,1;4,2;6,5" has no such sequence, so
    // all six places are flat.
    const case_ cases[] = {
        {"pairs of a long file", 100000, "2", 1, 0, {}},
        {"a list out of step", 6, "3,1;4,2;6,5", 0, 6, {{2, 0}, {3, 1}, {5, 4}}},
        {"a list in turn, then a page apart", 9, "1,2,3;4,5,6;9", 1, 1, {{0, 1, 2}, {3, 4, 5}, {8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        join_settings s;
        s.jpages = c.jpages;
        test::recording_user_port user;
        const auto g = join_groups(s, c.n, user);
        ASSERT_TRUE(g.ok) << g.message;
        EXPECT_EQ(g.place_runs(), c.runs);
        EXPECT_EQ(g.places_flat(), c.flat);
        // An empty expectation marks the long file. Only its first and last pair are checked,
        // which still shows that an index deep in the run is worked out right.
        if (c.groups.empty()) {
            ASSERT_EQ(g.size(), c.n / 2);
            EXPECT_EQ(g.group(0), (std::vector<join_place>{0, 1}));
            EXPECT_EQ(g.group(c.n / 2 - 1), (std::vector<join_place>{c.n - 2, c.n - 1}));
            continue;
        }
        ASSERT_EQ(g.size(), c.groups.size());
        for (std::size_t k = 0; k < c.groups.size(); ++k) EXPECT_EQ(g.group(k), c.groups[k]) << k;
    }
}

// The groups are asked for a file of 7 pages, so "3" is two pages short of 9 places, and the
// answer No turns that question into a refusal. An empty item is refused between two pages and an
// empty group wherever it stands, though the table above accepts one comma at the end of a part.
// The messages quote the text without its outer blanks: " -2 " comes back as "-2".
TEST(join_groups, refusals) {
    struct refusal_case {
        std::string jpages;
        std::deque<bool> answers;
        std::string message;
    };
    const refusal_case cases[] = {
        {"", {false}, "Pages to join is empty: nothing was joined."},
        {"3", {false}, "Please add 2 blank pages."},
        {"1,9", {}, "Pages to join \"1,9\": this file has no page 9 (it has 7 pages)."},
        {"0,1", {}, "Pages to join \"0,1\": there is no page 0."},
        {"1,99999999999",
         {},
         "Pages to join \"1,99999999999\": this file has no page 99999999999 (it has 7 pages)."},
        {"1,2;;3,4", {}, "Pages to join \"1,2;;3,4\" has an empty group."},
        {"1,2;", {}, "Pages to join \"1,2;\" has an empty group."},
        {",1,2", {}, "Pages to join \",1,2\" has an empty group."},
        // An empty item between two pages would join fewer than listed.
        {"1,,3", {}, "Pages to join \"1,,3\": an item between two commas is empty."},
        {"1,2;3,,4", {}, "Pages to join \"1,2;3,,4\": an item between two commas is empty."},
        {"0", {}, "Pages to join \"0\" must be a number from 1 to 100000."},
        {" -2 ", {}, "Pages to join \"-2\" must be a number from 1 to 100000."},
        {"pages", {}, "Pages to join \"pages\" must be a number from 1 to 100000."},
        {"100001", {}, "Pages to join \"100001\" must be a number from 1 to 100000."},
        // No comma: no list, and no count either (once read as 2).
        {"2;5", {}, "Pages to join \"2;5\" must be a number from 1 to 100000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jpages);
        test::recording_user_port user;
        user.answers = c.answers;
        join_settings s;
        s.jpages = c.jpages;
        const auto g = join_groups(s, 7, user);
        EXPECT_FALSE(g.ok);
        EXPECT_EQ(g.message, c.message);
        // A count no file can take, and a list that names no page of any
        // file, are refused once, before any file.
        const bool any_file = c.message.find("this file") == std::string::npos &&
                              c.message.find("Please add") == std::string::npos &&
                              c.message.find("is empty: nothing") == std::string::npos;
        // join_count_refusal sees only the settings, not a page count, so it can give only the
        // refusals that hold for any file. The expected result is told from the wording; "is
        // empty: nothing" is matched whole because the message for an empty item also ends in "is
        // empty" but does hold for any file.
        EXPECT_EQ(join_count_refusal(s), any_file ? std::optional<std::string>(c.message) : std::nullopt);
    }
}

// Of a run over several files, a question says which file it is about;
// alone, it reads as it always did.
TEST(join_groups, questions_name_their_file_in_a_run_over_several) {
    const struct {
        const char* jpages;
        const char* file;
        std::vector<std::string> asked;
    } cases[] = {
        {"", "", {"Join all 7 pages ?"}},
        {"", "b.pdf", {"Join all 7 pages of b.pdf ?"}},
        {"3", "", {"Add 2 blank pages at end and proceed ?"}},
        {"3", "b.pdf", {"Add 2 blank pages at end of b.pdf and proceed ?"}},
    };
    for (const auto& c : cases) {
        test::recording_user_port user;
        user.answers = {true};
        join_settings s;
        s.jpages = c.jpages;
        // Seven pages at a count of 3 need 9 places, hence 2 blanks. The grouping itself is
        // ignored here, as only the wording of the question is under test.
        join_groups(s, 7, user, {}, c.file);
        EXPECT_EQ(user.questions, c.asked) << c.jpages << " " << c.file;
    }
}

// Sizes follow from the entries, each an object number with a width and a height. Side by side,
// widths add up and the greatest height counts; stacked, it is the other way round; merged, each
// side is the greatest found.
TEST(join_pages, page_object_and_sizes) {
    join_page p;
    p.gutter = 10;
    // 612 + 10 + 595 gives the width of 1217, and the taller page gives the height of 842.
    p.entries = {{12, 612, 792}, {15, 595, 842}};
    const auto [w, h] = join_page_size(p);
    pdf::new_page page = forms_drawing_page({21, 0}, {}, w, h, join_xobjects(p, {}), {23, 0});
    page.number = 22;
    EXPECT_EQ(test::page_object_text(std::move(page)),
              "22 0 obj\r<</Type /Page /Parent 21 0 R /MediaBox [0 0 1217 842] /TrimBox [0 0 1217 842] "
              "/Resources <</XObject <</P12 12 0 R "
              "/P15 15 0 R >>>> /Contents [23 0 R ]>>\rendobj");
    // The taller entry first: the joined page still holds it whole.
    join_page tall;
    // No gutter is set, so the width is just 595 + 612 = 1207.
    tall.entries = {{15, 595, 842}, {12, 612, 792}};
    EXPECT_EQ(join_page_size(tall), (std::pair<double, double>{1207, 842}));
    join_page vertical;
    vertical.layout = join_layout::vertical;
    vertical.gutter = 5;
    // Two gutters lie between three pages: 100 + 200 + 300 + 2 x 5 = 610 high, and the widest page
    // gives 300.
    vertical.entries = {{1, 100, 100}, {2, 300, 200}, {3, 200, 300}};
    EXPECT_EQ(join_page_size(vertical), (std::pair<double, double>{300, 610}));
    join_page merge;
    merge.layout = join_layout::merge;
    // The two sides come from different pages: the width of 300 from the second, the height of 500
    // from the first.
    merge.entries = {{1, 100, 500}, {2, 300, 200}};
    EXPECT_EQ(join_page_size(merge), (std::pair<double, double>{300, 500}));
    // At most three decimals are written, and no zeros are added to fill them up.
    EXPECT_EQ(geometry::default_number(1190.551181), "1190.551");
    EXPECT_EQ(geometry::default_number(1190.55), "1190.55");
    // A page named twice is listed once; blank places not at all.
    join_page twice;
    // Object number 0 marks a blank place. Page 9 is named both here and in the list passed beside
    // the page, yet must give one resource entry, since a key may not repeat in a dictionary.
    twice.entries = {{9, 1, 1}, {3, 1, 1}, {0, 1, 1}};
    EXPECT_EQ(join_xobjects(twice, {9}).write(), "<</P9 9 0 R /P3 3 0 R >>");
}

TEST(join_pages, content_lines) {
    join_page h;
    h.gutter = 10;
    // The second page starts at 612 + 10 = 622. Both stand on the bottom edge, though their
    // heights differ.
    h.entries = {{12, 612, 792}, {15, 595, 842}};
    EXPECT_EQ(join_content(h), "q 1 0 0 1 0.000 0.000 cm /P12 Do Q\rq 1 0 0 1 622.000 0.000 cm /P15 Do Q\r");
    join_page one;
    one.entries = {{12, 612, 792}};
    const std::string single = join_content(one);
    EXPECT_EQ(single, "q 1 0 0 1 0.000 0.000 cm /P12 Do Q\r");
    join_page v;
    v.layout = join_layout::vertical;
    // PDF coordinates rise from the bottom, so for the first page to be on top the last one is
    // drawn first: page 3 at 0, page 2 at 300, page 1 at 300 + 200 = 500.
    v.entries = {{1, 100, 100}, {2, 100, 200}, {3, 100, 300}};
    EXPECT_EQ(join_content(v),
              "q 1 0 0 1 0.000 0.000 cm /P3 Do Q\rq 1 0 0 1 0.000 300.000 cm /P2 Do Q\r"
              "q 1 0 0 1 0.000 500.000 cm /P1 Do Q\r");
    join_page m;
    m.layout = join_layout::merge;
    // Merged pages all lie at the origin, so no matrix is written, and the blank place in the
    // middle simply drops out.
    m.entries = {{12, 612, 792}, {0, 612, 792}, {15, 612, 792}};
    EXPECT_EQ(join_content(m), "/P12 Do\r/P15 Do\r");
    join_page t;
    // Later content covers earlier content, so the back template is drawn before the page and the
    // front one after it. The blank place draws no page but still gets both templates, at its own
    // offset of 100.
    t.entries = {{12, 100, 100}, {0, 100, 100}};
    t.back_template = 30;
    t.front_template_oe = 29;
    EXPECT_EQ(join_content(t),
              "q 1 0 0 1 0.000 0.000 cm /P30 Do Q\rq 1 0 0 1 0.000 0.000 cm /P12 Do Q\r"
              "q 1 0 0 1 0.000 0.000 cm /P29 Do Q\rq 1 0 0 1 100.000 0.000 cm /P30 Do Q\r"
              "q 1 0 0 1 100.000 0.000 cm /P29 Do Q\r");
}

int count_marks(const std::string& content) {
    int marks = 0;
    // Counts the line endings of the marks. Moving one character on after a match is enough to
    // keep the same mark from being counted twice.
    for (std::size_t at = 0; (at = content.find(" l s\r", at)) != std::string::npos; ++at) ++marks;
    return marks;
}

TEST(join_pages, cut_marks) {
    // The marks are 1 mm long, 2.834646 pt to seven digits.
    const std::string lines = join_mark_lines(612, 792, 8.5, true, true, true);
    EXPECT_NE(lines.find("603.5 0 m 603.5 2.834646 l s\r"), std::string::npos);
    EXPECT_NE(lines.find("603.5 789.1654 m 603.5 792 l s\r"), std::string::npos);
    EXPECT_NE(lines.find("0 783.5  m 2.834646 783.5 l s\r"), std::string::npos);
    for (const auto layout : {join_layout::horizontal, join_layout::vertical}) {
        for (std::size_t n : {1u, 2u, 3u}) {
            join_page p;
            p.layout = layout;
            p.cut_marks = true;
            p.bleed = 8.5;
            for (std::size_t k = 0; k < n; ++k)
                p.entries.push_back({static_cast<std::int64_t>(k + 1), 612, 792});
            // One page has 8 marks and each further page adds 4, so two pages have 12 and three
            // have 16, in either direction.
            EXPECT_EQ(count_marks(join_content(p)), static_cast<int>(4 * n + 4));
        }
    }
    join_page m;
    m.layout = join_layout::merge;
    m.cut_marks = true;
    // Merged pages share one set of 8 marks, however many they are. It is laid around the largest
    // sides, 200 by 300, and with no bleed set the marks lie on the very edge: the upper one
    // starts at 300 - 2.834646 = 297.165354.
    m.entries = {{1, 100, 100}, {2, 100, 100}, {3, 200, 300}};
    const std::string merged = join_content(m);
    EXPECT_EQ(count_marks(merged), 8);
    EXPECT_NE(merged.find("q \r0 0 m 2.834646 0 l s\r"), std::string::npos);
    EXPECT_NE(merged.find("200 297.1654 m 200 300 l s\r Q\r"), std::string::npos);
    join_page none;
    none.entries = {{1, 100, 100}};
    // A bleed without the cut mark box draws no marks.
    none.bleed = 9;
    EXPECT_EQ(count_marks(join_content(none)), 0);
}

TEST(join_form, interlocks) {
    join_settings s;
    // The form works on the settings it is given and holds no copy of them, so each setter's
    // effect can be read straight from s.
    join_form f(s);
    f.set_facing(true);
    EXPECT_FALSE(s.jpages_enabled);
    EXPECT_TRUE(s.cover_enabled);
    f.set_cover(true);
    // Ticking the template must undo facing completely: the cover goes with it, the page list
    // opens again and gets the count "1", and the field for template pages appears.
    f.set_template(true);
    EXPECT_FALSE(s.facing);
    EXPECT_FALSE(s.cover);
    EXPECT_FALSE(s.cover_enabled);
    EXPECT_TRUE(s.jpages_enabled);
    EXPECT_EQ(s.jpages, "1");
    EXPECT_TRUE(s.mpages_shown);
    f.set_mpages("2");
    // The way back has to clear what the template brought in: the typed "2", the field it stood in
    // and the count of "1". Otherwise a hidden value would go along into the settings line.
    f.set_facing(true);
    EXPECT_FALSE(s.template_bg);
    EXPECT_EQ(s.mpages, "");
    EXPECT_FALSE(s.mpages_shown);
    EXPECT_EQ(s.jpages, "");
    f.set_constant_start(true);
    EXPECT_FALSE(s.facing);
    EXPECT_TRUE(s.jpages_enabled);  // unticking facing enabled it again
    // Constant end locks the page list while it is ticked and frees it again when it is unticked.
    f.set_constant_end(true);
    EXPECT_FALSE(s.constant_start);
    EXPECT_FALSE(s.jpages_enabled);
    f.set_constant_end(false);
    EXPECT_TRUE(s.jpages_enabled);

    // The order of the ticks decides here. With template_oe_f first, a later template leaves it
    // alone and both stay; the other way round, template_oe_f removes the template and hides its
    // page field. A change to one setter therefore has to be tried in both orders.
    join_settings t;
    join_form g(t);
    g.set_template_oe_f(true);
    g.set_template(true);
    EXPECT_TRUE(t.template_oe_f && t.template_bg);
    EXPECT_TRUE(t.mpages_shown);
    join_settings u;
    join_form h(u);
    h.set_template(true);
    h.set_template_oe_f(true);
    EXPECT_FALSE(u.template_bg);
    EXPECT_FALSE(u.mpages_shown);
    // This pair does go together, but neither of the two brings the template page field back.
    h.set_template_f(true);
    h.set_template_oe(true);
    EXPECT_TRUE(u.template_f && u.template_oe);
    EXPECT_FALSE(u.mpages_shown);
    // The two orders exclude each other, and the one ticked last wins.
    h.set_right_left(true);
    h.set_left_right(true);
    EXPECT_FALSE(u.right_left);
    EXPECT_EQ(join_order_captions(join_layout::vertical).first, "Top && Bottom");
}

TEST(join_form, settings_line) {
    join_settings s;
    // The keys and their order are part of the recorded format, and unset values are written too.
    // The setting template_bg goes by the key "template".
    EXPECT_EQ(
        join_settings_line(s),
        "jpages~|left_right~0|right_left~0|facing~0|cover~0|constant_start~0|constant_end~0|template_oe~0|"
        "template_oe_f~0|template~0|template_f~0|mpages~|hor_ver~1,0,0|gutter~0|bleed~0|cut_marks~0");
    std::vector<join_settings> recorded;
    // The samples are made through the form and not by setting fields, so each is a state that the
    // interlocks allow. A combination they forbid could not come back through apply_line.
    auto make = [&](auto&& change) {
        join_settings x;
        join_form g(x);
        change(g);
        recorded.push_back(x);
    };
    make([](join_form& g) {
        g.set_facing(true);
        g.set_cover(true);
        g.set_hor_ver(join_layout::vertical);
    });
    make([](join_form& g) {
        g.set_template(true);
        g.set_mpages("Odd");
        g.set_cut_marks(true);
        g.set_bleed("3.00");
    });
    make([](join_form& g) {
        g.set_jpages("1,2;3");
        g.set_gutter("5.00");
        g.set_hor_ver(join_layout::merge);
    });
    make([](join_form& g) {
        g.set_template_oe(true);
        g.set_template_f(true);
    });
    make([](join_form& g) { g.set_constant_start(true); });
    // The line is applied to fresh settings, through the same form that holds the interlocks. They
    // must not undo a value the line has already set, or the comparison of the whole settings
    // fails.
    for (const auto& r : recorded) {
        const std::string line = join_settings_line(r);
        SCOPED_TRACE(line);
        join_settings x;
        join_form g(x);
        g.apply_line(line);
        EXPECT_EQ(x, r);
    }
}

std::string coloured_pdf(int pages) {
    // Each page is filled with one flat colour, so a single rendered point tells which page landed
    // there. From the fifth page on the colours repeat.
    const char* colours[] = {"1 0 0 rg", "0 1 0 rg", "0 0 1 rg", "1 1 0 rg"};
    test::pdf_builder b;
    for (int i = 0; i < pages; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 595.276, 841.89};
        p.content = std::string(colours[i % 4]) + " 0 0 595.276 841.89 re f";
        b.add_page(p);
    }
    return b.build();
}

struct joined {
    // The path is filled in even when nothing was written, so a test can check that the file is
    // absent.
    fs::path out;
    bool written = false;
    test::recording_user_port user;
};

// Runs the engine on one file in dir, with the settings line put through the form first. No
// answers are queued unless the caller puts them into r.user beforehand, and the messages stay
// there for the checks.
void join_file(joined& r, const fs::path& dir, const std::string& pdf, const std::string& line) {
    test::write_bytes(dir / "job.pdf", pdf);
    app_state state;
    // The bookmarks have to be carried over, as the outline test reads them from the joined file.
    state.ignore_bookmarks = false;
    state.files = {dir / "job.pdf"};
    auto tool = make_join_engine(state);
    tool.engine->form().apply_line(line);
    test::recording_opener opener;
    r.written = run_tool(tool.description, *tool.engine, state, r.user, opener).written == 1;
    r.out = dir / "job_joined.pdf";
}

bool near(const test::rgb& p, int r, int g, int b) {
    // Each channel may be off by less than 40 of 255, which allows for small colour differences in
    // rendering and still keeps the four fill colours apart.
    return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40;
}

TEST(join_engine, four_pages_by_two) {
    // The same job is run on both file forms, so reading objects from object streams is covered as
    // well as the classic layout.
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::temp_folder dir;
        joined r;
        join_file(r, dir.path(), test::to_form(coloured_pdf(4), form), "jpages~2");
        ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
        EXPECT_QPDF_CHECK_OK(r.out);
        EXPECT_EQ(r.user.messages.back(), "Joined job_joined.pdf file created.");
        const auto sizes = test::pdfinfo_page_sizes(r.out);
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_NEAR(sizes[0].width, 1190.55, 0.01);
        EXPECT_NEAR(sizes[0].height, 841.89, 0.01);
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page);
        // The first page covers 0 to 595 points across and the second 595 to 1190, so 300 and 900
        // lie well inside each. Red on the left and green on the right prove the order, not just
        // the size.
        EXPECT_TRUE(near(page->at_point(300, 400), 255, 0, 0));
        EXPECT_TRUE(near(page->at_point(900, 400), 0, 255, 0));
    }
}

TEST(join_engine, outline_item_opens_the_joined_page) {
    test::pdf_builder b;
    for (int i = 0; i < 4; ++i) b.add_page({});
    // The outline root and its item refer to each other, so both numbers must be known before
    // either object is written.
    const int outlines = b.reserve();
    const int item = b.reserve();
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(item) + " 0 R /Last " +
                               std::to_string(item) + " 0 R /Count 1 >>");
    b.set_object(item, "<< /Title (Three) /Parent " + std::to_string(outlines) + " 0 R /Dest [" +
                           std::to_string(b.page_numbers()[2]) + " 0 R /Fit] >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R");
    test::temp_folder dir;
    joined r;
    join_file(r, dir.path(), b.build(), "jpages~2|cut_marks~1|bleed~3");
    ASSERT_TRUE(r.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto json = test::qpdf_json(r.out);
    ASSERT_TRUE(json);
    ASSERT_EQ((*json)["outlines"].items.size(), 1u);
    // The item points at page 3. In pairs, pages 3 and 4 become the second joined page, so the
    // target must move from 3 to 2 instead of keeping its old number.
    EXPECT_EQ((*json)["outlines"].items[0]["destpageposfrom1"].number, 2);
}

// The gutter reaches the sheet as the exact length typed: two A4 pages
// side by side with 5 mm between them make a sheet 2 x 595.276 + 5 x 72 /
// 25.4 = 1204.725 pt wide, never the 1204.722 of the gutter's two-decimal
// points (14.17); "2,5" is refused naming the field.
TEST(join_engine, the_gutter_is_read_whole) {
    test::temp_folder dir;
    joined r;
    join_file(r, dir.path(), coloured_pdf(2), "jpages~2|gutter~5");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto sizes = test::pdfinfo_page_sizes(r.out);
    ASSERT_EQ(sizes.size(), 1u);
    // pdfinfo shows two decimals: 1204.73, where the rounded gutter gives 1204.72.
    EXPECT_NEAR(sizes[0].width, 1204.73, 0.001);

    // A folder of its own keeps the first run's job_joined.pdf from being mistaken for output of
    // the refused one.
    test::temp_folder dir2;
    joined comma;
    join_file(comma, dir2.path(), coloured_pdf(2), "jpages~2|gutter~2,5");
    EXPECT_FALSE(comma.written);
    EXPECT_FALSE(fs::exists(comma.out));
    ASSERT_FALSE(comma.user.messages.empty());
    EXPECT_EQ(comma.user.messages[0], "Gutter \"2,5\" is not a number.");
}

TEST(join_engine, templates_and_refusals) {
    test::temp_folder dir;
    joined r;
    // Three pages with the last as background: pages 1 and 2 joined.
    join_file(r, dir.path(), coloured_pdf(3), "template~1|jpages~2");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    EXPECT_EQ(test::pdfinfo_page_sizes(r.out).size(), 1u);

    test::temp_folder dir2;
    joined no;
    join_file(no, dir2.path(), coloured_pdf(3), "jpages~2");  // the port answers No to the blank page
    EXPECT_FALSE(no.written);
    EXPECT_FALSE(fs::exists(no.out));
    ASSERT_FALSE(no.user.messages.empty());
    EXPECT_EQ(no.user.messages[0], "Please add 1 blank page.");

    test::temp_folder dir3;
    joined none;
    // A single page has nothing to be paired with, so there are no groups and no file. The
    // grouping table accepts this case without an error, so it is the run that must not write an
    // empty PDF.
    join_file(none, dir3.path(), coloured_pdf(1), "constant_end~1");
    EXPECT_FALSE(none.written);
    EXPECT_FALSE(fs::exists(none.out));
}

// Pages of `w` by `h` inches: whole points, which the file holds exactly.
std::string pages_of_in(int pages, double w, double h) { return test::simple_pdf(pages, w * 72, h * 72); }

// A joined page past what readers show in points (a side past 14,400 pt,
// 5080 mm or 200 in) is written in a unit of its own at its size; one no
// unit can write (past 14,400 units of 75,000 points, 381 km) is refused by
// name before any blank page is asked for, and nothing is written. Five
// pages of 8 x 11 in: a count of 9999 makes 9,999 places of 8 in side by
// side (the blanks of the last page's size), 79,992 in, or stacked 11 in
// each; a count of 26, or a list of 26 pages, 208 in. Two facing pages of
// 120 x 200 in make 240 in. A count of 25 makes exactly 200 in, which
// readers show in points; merged, the 9,999 places are one page of 8 in.
// Pages of 10,000 units of 75,000 points make a page of two past the cap,
// its lengths in the unit of the moment, rounded to two decimals.
TEST(join_engine, a_joined_page_is_written_at_its_size_or_refused_by_name) {
    // 14,400 units x 75,000 points = 1,080,000,000 points, and / 72 x 25.4 that is 381,000,000 mm.
    const std::string limit = ", larger than a PDF page can be (at most 381000000 mm a side).";
    struct row {
        std::string pdf;
        std::string line;
        std::string message;  // empty: written
        std::vector<std::string> questions;
        double width = 0, height = 0;  // points, where written
    };
    const std::string letters = pages_of_in(5, 8, 11);
    std::string list = "1";
    // Lists 26 pages out of the five there are, going round 1 to 5: k = 4 adds page 5 and k = 5
    // adds page 1 again. No blanks are needed, so no question is expected, and 26 x 576 = 14,976
    // points is just past the limit.
    for (int k = 1; k < 26; ++k) list += "," + std::to_string(k % 5 + 1);
    test::pdf_builder big;
    for (int k = 0; k < 4; ++k) {
        test::page_spec p;
        // Each page is 10,000 x 75,000 = 750,000,000 points a side, which is 264583333.33 mm. Two
        // side by side are 20,000 of the largest units, past the 14,400 allowed.
        p.media = test::box{0, 0, 10000, 10000};
        p.extra = "/UserUnit 75000";
        big.add_page(p);
    }
    const std::string huge = big.build();
    const std::vector<row> rows = {
        {letters, "jpages~9999", "", {"Add 9994 blank pages at end and proceed ?"}, 9999 * 576, 792},
        {letters,
         "jpages~9999|hor_ver~0,1,0",
         "",
         {"Add 9994 blank pages at end and proceed ?"},
         576,
         9999 * 792},
        {letters, "jpages~26", "", {"Add 21 blank pages at end and proceed ?"}, 26 * 576, 792},
        {letters, "pref_unit~cm|jpages~" + list, "", {}, 26 * 576, 792},
        {pages_of_in(2, 120, 200), "facing~1", "", {}, 240 * 72, 200 * 72},
        {letters, "jpages~25", "", {"Add 20 blank pages at end and proceed ?"}, 14400, 792},
        {letters, "jpages~9999|hor_ver~0,0,1", "", {"Add 9994 blank pages at end and proceed ?"}, 576, 792},
        {huge,
         "jpages~2",
         "Pages to join \"2\" makes a joined page of 529166666.67 x 264583333.33 mm" + limit,
         {}},
        {huge,
         "pref_unit~cm|jpages~1,2",
         "Pages to join \"1,2\" makes a joined page of 52916666.67 x 26458333.33 cm, larger than a PDF page "
         "can be (at most 38100000 cm a side).",
         {}},
        {huge, "facing~1", "Joined page 1 would be 529166666.67 x 264583333.33 mm" + limit, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line.substr(0, 60));
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, r.pdf);
        test::recording_user_port user;
        user.answers = {true};
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "join", r.line, {in}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(user.questions, r.questions);
        ASSERT_FALSE(user.messages.empty());
        if (!r.message.empty()) {
            // The whole list of messages is compared, so the refusal must be the only thing said.
            EXPECT_EQ(user.messages, std::vector<std::string>{r.message});
            EXPECT_FALSE(fs::exists(dir / "job_joined.pdf"));
            continue;
        }
        EXPECT_EQ(user.messages.back(), "Joined job_joined.pdf file created.");
        EXPECT_QPDF_CHECK_OK(dir / "job_joined.pdf");
        const auto json = test::qpdf_json(dir / "job_joined.pdf");
        ASSERT_TRUE(json);
        const auto pages = test::qpdf_pages(*json);
        ASSERT_FALSE(pages.empty());
        const auto& page = test::qpdf_object(*json, pages[0]);
        const auto& media = page["/MediaBox"].items;
        ASSERT_EQ(media.size(), 4u);
        // A page without /UserUnit has a unit of 1 point, so the key may be missing for pages of
        // ordinary size.
        const double u = page["/UserUnit"].is_null() ? 1 : page["/UserUnit"].number;
        const double w = media[2].number - media[0].number, h = media[3].number - media[1].number;
        EXPECT_LE(std::max(w, h), 14400.01);
        // A larger unit may appear only where it is needed. The count of 25 makes exactly 14,400
        // points and must keep a unit of 1; 9,999 places side by side make 5,759,424 points and
        // need one of about 400. The 0.01 leaves room for rounding.
        EXPECT_EQ(u > 1, std::max(r.width, r.height) > 14400.01);
        // Box and unit are multiplied back to points, so the test holds for whatever unit was
        // picked, provided the two agree.
        EXPECT_NEAR(w * u, r.width, 0.05);
        EXPECT_NEAR(h * u, r.height, 0.05);
    }
}

TEST(join_engine, recorded_step_replays_to_the_same_bytes) {
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", coloured_pdf(4));
    app_state state;
    state.run_mode = "n";
    state.script_file_out.open(dir / "s.sts", false);
    state.files = {dir / "job.pdf"};
    auto tool = make_join_engine(state);
    // The form is held by value but still changes the engine's own settings. The run below depends
    // on that, as nothing hands the form back.
    auto f = tool.engine->form();
    f.set_facing(true);
    f.set_cover(true);
    f.set_hor_ver(join_layout::vertical);
    f.set_cut_marks(true);
    test::recording_user_port user;
    test::recording_opener opener;
    ASSERT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    // Recording still returns the button to its caption and hides the bar.
    ASSERT_FALSE(user.captions.empty());
    EXPECT_EQ(user.captions.back(), "Join Pages");
    EXPECT_FALSE(user.progress_visible);
    const std::string recorded = test::read_bytes(dir / "job_joined.pdf");
    EXPECT_QPDF_CHECK_OK(dir / "job_joined.pdf");
    const auto lines = base::split_lines(state.script_file_out.text());
    // One step gives two lines, the tool word and its settings, which are just the two arguments
    // the replay takes.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "join");
    test::temp_folder again;
    test::write_bytes(again / "job.pdf", coloured_pdf(4));
    const auto replay =
        scripts::run_step_on_each(tools::builtin_tools(), lines[0], lines[1], {again / "job.pdf"}, user);
    ASSERT_TRUE(replay.error.empty()) << replay.error;
    ASSERT_EQ(replay.reports.size(), 1u);
    EXPECT_TRUE(replay.reports[0].ok) << replay.reports[0].text;
    // The replay runs in another folder on an equal input of the same name, so equal bytes also
    // show that the folder leaves no trace in the output.
    EXPECT_EQ(test::read_bytes(again / "job_joined.pdf"), recorded);
}

// The second page stands the gutter's exact points beside the first, read
// from the written content: 10.005 mm is 28.36063 pt (written 28.36 when the
// gutter went through two decimals), in any unit and with the pages turned.
// The sheet's box takes the same exact width.
TEST(join_engine, gutter_places_the_second_page_at_its_exact_points) {
    struct probe {
        const char* gutter;  // in the step's unit
        const char* unit;
        double points;  // by hand: mm / 25.4 × 72, cm / 2.54 × 72, in × 72
    };
    const probe probes[] = {
        {"10.005", "mm", 28.360630},  // two decimals gave 28.36
        {"1.0005", "cm", 28.360630},
        {"0.3939", "in", 28.360800},
        {"0.001", "mm", 0.002835},  // two decimals gave no gutter at all
    };
    for (const int turn : {0, 90, 180, 270}) {
        test::pdf_builder b;
        for (int i = 0; i < 2; ++i) {
            test::page_spec p;
            p.media = test::box{0, 0, 100, 200};
            p.rotate = turn;
            p.content = "0 0 100 200 re f";
            b.add_page(p);
        }
        const std::string pdf = b.build();
        // The page as it is shown: a quarter turn shows it 200 wide.
        const double shown_width = turn % 180 == 0 ? 100 : 200;
        for (const probe& c : probes) {
            SCOPED_TRACE(std::string(c.gutter) + " " + c.unit + " turned " + std::to_string(turn));
            test::temp_folder dir;
            test::write_bytes(dir / "job.pdf", pdf);
            test::recording_user_port user;
            const auto run = scripts::run_step_on_each(
                tools::builtin_tools(), "join",
                std::string("jpages~2|gutter~") + c.gutter + "|pref_unit~" + c.unit, {dir / "job.pdf"}, user);
            ASSERT_TRUE(run.error.empty()) << run.error;
            ASSERT_EQ(run.reports.size(), 1u);
            ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
            const fs::path out = dir / "job_joined.pdf";
            EXPECT_QPDF_CHECK_OK(out);
            const std::string bytes = test::read_bytes(out);
            // The content is written with three decimals.
            const std::string second =
                "q 1 0 0 1 " + geometry::fixed_number(shown_width + c.points, 3) + " 0.000 cm ";
            // For 10.005 mm beside an unturned page the offset is 100 + 28.36063, written 128.361;
            // a gutter cut to 28.36 would give 128.360. The search goes through the raw file
            // bytes, so it depends on the sheet's content being stored uncompressed.
            EXPECT_NE(bytes.find(second), std::string::npos) << second;
            const auto sizes = test::pdfinfo_page_sizes(out);
            ASSERT_EQ(sizes.size(), 1u);
            // The sheet is two shown widths and one gutter, 228.36063 for the first probe
            // unturned. A gutter of 28.36 would be 0.00063 off, more than the tolerance allows.
            EXPECT_NEAR(sizes[0].width, 2 * shown_width + c.points, 0.0005);
        }
    }
}

}  // namespace
}  // namespace orvane
