// Damage a source holds that no tool may copy, through every step word, read
// back apart from the code (qpdf's objects, poppler's words and sizes,
// MuPDF's complaints):
// - a page entry that reads null (a reference to a number the file lacks,
//   or null itself) is no entry: the page takes its tree's value, as every
//   reader draws it;
// - an outline whose /Prev, /Last, /Parent and /Count say otherwise than
//   its /First and /Next chains is written with every pointer as those
//   chains read;
// - a form's /Fields that holds a null, a null object, a number the file
//   lacks and a field written in the list is written with the fields alone;
// - a page that does not say it is one is written saying so;
// - an outline nested deeper than a copy keeps is cut with a word.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "support/damaged_pdf.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> words{"Alpha", "Bravo", "Charlie"};

std::string content_of(std::size_t k) {
    const std::string data = "0 0 0 1 k 40 40 " + std::to_string(100 + 60 * k) +
                             " 40 re f BT /F1 36 Tf 100 450 Td (" + words[k] + ") Tj ET";
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// Three square pages (so that every imposing tool takes them turned)
// drawing their words in the font their resources name. `page_entries`
// gives each page's entries besides /Parent and /Contents, `tree_entries`
// the tree node's; objects 20 to 22 are the contents, 30 the resources, 31
// the font, and `more` any others.
std::string three_pages(const std::vector<std::string>& page_entries, const std::string& tree_entries,
                        const std::string& catalog_entries = "",
                        const std::map<int, std::string>& more = {}) {
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R " + catalog_entries + " >>"},
        {2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 3 " + tree_entries + " >>"},
        {30, "<< /Font << /F1 31 0 R >> >>"},
        {31, font}};
    for (int k = 0; k < 3; ++k) {
        o[10 + k] = "<< /Parent 2 0 R " + page_entries[static_cast<std::size_t>(k)] + " /Contents " +
                    std::to_string(20 + k) + " 0 R >>";
        o[20 + k] = content_of(static_cast<std::size_t>(k));
    }
    for (const auto& [n, body] : more) o[n] = body;
    return test::classic_pdf(o, 1);
}

const std::string tree_gives =
    "/Resources 30 0 R /MediaBox [0 0 612 612] /CropBox [15 15 597 597] /Rotate 90";

// Every inheritable entry of a page reads null in one way or another:
// references to numbers the file lacks (90 to 95, of which the table
// lists none) and null itself. Object 3, the table's one free entry past
// the pages, is a number the file freed.
std::string null_entries_pdf() {
    return three_pages({"/Type /Page /Resources 90 0 R /MediaBox 91 0 R /Rotate 92 0 R",
                        "/Type /Page /CropBox 93 0 R /Resources null /Rotate null",
                        "/Type /Page /MediaBox null /Resources 3 0 R /CropBox 94 0 R /Rotate 95 1 R"},
                       tree_gives);
}

// The same pages taking everything from the tree.
std::string inheriting_pdf() {
    return three_pages({"/Type /Page", "/Type /Page", "/Type /Page"}, tree_gives);
}

// Every step on both files writes the same pages: the same words in
// poppler (the font found through the tree's resources), sizes and turns,
// and boxes.
TEST(damage_not_copied_through_tools, an_entry_that_reads_null_lets_the_page_take_its_trees) {
    const std::string nulls = null_entries_pdf(), inheriting = inheriting_pdf();
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        ++run;
        const auto from_nulls =
            test::step_outputs_of_bytes(tools, word, line, nulls, dir / ("n" + std::to_string(run)), false);
        const auto from_tree = test::step_outputs_of_bytes(tools, word, line, inheriting,
                                                           dir / ("t" + std::to_string(run)), false);
        ASSERT_EQ(from_nulls.size(), from_tree.size());
        for (std::size_t f = 0; f < from_nulls.size(); ++f) {
            SCOPED_TRACE(from_nulls[f].filename().string());
            EXPECT_QPDF_CHECK_OK(from_nulls[f]);
            const auto texts = test::poppler_page_texts(test::read_bytes(from_nulls[f]));
            EXPECT_EQ(texts, test::poppler_page_texts(test::read_bytes(from_tree[f])));
            const std::string all =
                std::accumulate(texts.begin(), texts.end(), std::string(), std::plus<std::string>());
            EXPECT_NE(all.find(words[0]), std::string::npos) << "the first page's words are drawn";
            const auto sizes = test::pdfinfo_page_sizes(from_nulls[f]);
            const auto tree_sizes = test::pdfinfo_page_sizes(from_tree[f]);
            ASSERT_EQ(sizes.size(), tree_sizes.size());
            for (std::size_t p = 0; p < sizes.size(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                EXPECT_EQ(sizes[p].rotate, tree_sizes[p].rotate);
                EXPECT_NEAR(sizes[p].width, tree_sizes[p].width, 0.01);
                EXPECT_NEAR(sizes[p].height, tree_sizes[p].height, 0.01);
            }
            const auto boxes = test::pdfinfo_boxes(from_nulls[f]),
                       tree_boxes = test::pdfinfo_boxes(from_tree[f]);
            ASSERT_EQ(boxes.size(), tree_boxes.size());
            for (std::size_t p = 0; p < boxes.size(); ++p) {
                ASSERT_EQ(boxes[p].crop.has_value(), tree_boxes[p].crop.has_value());
                if (boxes[p].crop) EXPECT_EQ(*boxes[p].crop, *tree_boxes[p].crop) << "page " << p + 1;
            }
        }
    });
}

// ---------------------------------------------------------------------
// Outlines.

// A string entry as qpdf shows it ("u:One" for "One").
std::string text_of(const test::json_value& dictionary, const char* key) {
    const std::string& t = dictionary[key].text;
    return t.rfind("u:", 0) == 0 ? t.substr(2) : t;
}
std::string title_of(const test::json_value& item) { return text_of(item, "/Title"); }

// The faults of the outline of `doc` (qpdf's reading), by a walk of its
// /First and /Next chains: each item's /Parent, /Prev, its parent's /Last,
// and every /Count (the items shown below an open item, negative for a
// closed one; the outline's, every item shown at the top and under open
// items). `titles` learns the titles in the walk's order.
std::vector<std::string> outline_faults(const test::json_value& doc, std::vector<std::string>& titles) {
    std::vector<std::string> faults;
    const test::json_value& catalog = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    const test::json_value& root_ref = catalog["/Outlines"];
    if (root_ref.is_null()) return faults;
    std::set<std::string> seen;
    // The items shown under `node` while it is open.
    std::function<long long(const std::string&, const test::json_value&, int)> walk =
        [&](const std::string& ref, const test::json_value& node, int depth) -> long long {
        const test::json_value& first = node["/First"];
        if (first.is_null()) {
            if (node.has("/Last")) faults.push_back(ref + " has a /Last and no /First");
            if (depth > 0 && node.has("/Count") && node["/Count"].number != 0)
                faults.push_back(ref + " counts items it does not hold");
            return 0;
        }
        long long shown = 0;
        std::string prev, at = first.text;
        while (true) {
            if (!seen.insert(at).second) {
                faults.push_back(at + " is met twice");
                break;
            }
            const test::json_value& item = test::qpdf_object(doc, at);
            titles.push_back(title_of(item));
            if (item["/Parent"].text != ref) faults.push_back(at + "'s /Parent is not " + ref);
            if (prev.empty() ? item.has("/Prev") : item["/Prev"].text != prev)
                faults.push_back(at + "'s /Prev is not " + (prev.empty() ? "absent" : prev));
            const long long below = walk(at, item, depth + 1);
            const bool open = !item.has("/Count") || item["/Count"].number >= 0;
            if (below > 0 && std::abs(item["/Count"].number) != static_cast<double>(below))
                faults.push_back(at + "'s /Count is not " + std::to_string(below));
            shown += 1 + (open ? below : 0);
            prev = at;
            if (!item.has("/Next")) break;
            at = item["/Next"].text;
        }
        if (node["/Last"].text != prev) faults.push_back(ref + "'s /Last is not " + prev);
        if (depth == 0 && node["/Count"].number != static_cast<double>(shown))
            faults.push_back(ref + "'s /Count is not " + std::to_string(shown));
        return shown;
    };
    walk(root_ref.text, test::qpdf_resolved(doc, root_ref), 0);
    return faults;
}

// The outline's items are 40 to 44: One (holding One.a), Two, Three at the
// top, chained by /First and /Next; every other pointer is wrong. The top
// /Last names the first item, /Prev of Two and Three name each other, One's
// /Prev names Three, One.a names Two as its parent and itself as its /Prev,
// and the counts are off.
std::string damaged_outline_pdf() {
    const auto page_dest = [](int k) { return "/Dest [" + std::to_string(10 + k) + " 0 R /Fit]"; };
    return three_pages(
        {"/Type /Page", "/Type /Page", "/Type /Page"}, tree_gives, "/Outlines 40 0 R /PageMode /UseOutlines",
        {{40, "<< /Type /Outlines /First 41 0 R /Last 41 0 R /Count 9 >>"},
         {41, "<< /Title (One) /Parent 40 0 R " + page_dest(0) +
                  " /Next 42 0 R /Prev 43 0 R /First 44 0 R /Last 42 0 R /Count 5 >>"},
         {42, "<< /Title (Two) /Parent 40 0 R " + page_dest(1) + " /Next 43 0 R /Prev 43 0 R >>"},
         {43, "<< /Title (Three) /Parent 41 0 R " + page_dest(2) + " /Prev 42 0 R /Count 2 >>"},
         {44, "<< /Title (One.a) /Parent 42 0 R " + page_dest(0) + " /Prev 44 0 R /Next 41 0 R >>"}});
}

// MuPDF's complaints on showing the outline and drawing every page.
std::string mupdf_complaints(const fs::path& file) {
    const auto shown = test::run_program({"mutool", "show", file.string(), "outline"});
    return test::mutool_complaints(shown.output) + test::mutool_complaints(test::mutool_draw(file).output);
}

// Each output every page step writes of `source`, qpdf's check passed,
// handed to `check` with its step's word.
void for_each_step_output(const std::string& source,
                          const std::function<void(const std::string& word, const fs::path& out)>& check) {
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const fs::path& out :
                 test::step_outputs_of_bytes(tools, word, line, source, dir / std::to_string(++run), false)) {
                SCOPED_TRACE(out.filename().string());
                EXPECT_QPDF_CHECK_OK(out);
                check(word, out);
            }
        });
}

// Every step that keeps the outline writes it sound as the /First and
// /Next chains read it (One.a's /Next leads back to One, where the walk
// ends); the steps that keep every page keep every item.
TEST(damage_not_copied_through_tools, every_outline_pointer_is_written_from_the_walk) {
    const std::string source = damaged_outline_pdf();
    const std::vector<std::string> all_titles{"One", "One.a", "Two", "Three"};
    std::set<std::string> keeping;
    for_each_step_output(source, [&](const std::string& word, const fs::path& out) {
        const auto doc = test::qpdf_json_pages(out);
        ASSERT_TRUE(doc.has_value());
        std::vector<std::string> titles;
        EXPECT_EQ(outline_faults(*doc, titles), std::vector<std::string>{});
        EXPECT_EQ(mupdf_complaints(out), "");
        // The bookmarks tool writes an outline of its own.
        if (titles.empty() || word == "bookmarks") return;
        keeping.insert(word);
        // Those of the items whose pages the output keeps, in order.
        EXPECT_TRUE(std::includes(all_titles.begin(), all_titles.end(), titles.begin(), titles.end(),
                                  [&](const std::string& a, const std::string& b) {
                                      const auto at = [&](const std::string& t) {
                                          return std::find(all_titles.begin(), all_titles.end(), t) -
                                                 all_titles.begin();
                                      };
                                      return at(a) < at(b);
                                  }))
            << ::testing::PrintToString(titles);
        if (word != "page") EXPECT_EQ(titles, all_titles);
    });
    for (const char* word : {"blank_page", "opacity", "page_labels", "pagebox", "rotate", "page", "combine"})
        EXPECT_EQ(keeping.count(word), 1u) << word << " keeps the outline";
}

// An outline nested deeper than a rebuilt outline keeps: document pages,
// as combine, keeps the first levels and says so.
TEST(damage_not_copied_through_tools, an_outline_nested_too_deep_is_cut_with_a_word) {
    constexpr int levels = 300;
    std::map<int, std::string> items{{40, "<< /Type /Outlines /First 100 0 R /Last 100 0 R /Count 1 >>"}};
    for (int k = 0; k < levels; ++k) {
        const int n = 100 + k;
        std::string item = "<< /Title (L" + std::to_string(k) + ") /Parent " +
                           std::to_string(k == 0 ? 40 : n - 1) + " 0 R /Dest [10 0 R /Fit]";
        if (k + 1 < levels)
            item +=
                " /First " + std::to_string(n + 1) + " 0 R /Last " + std::to_string(n + 1) + " 0 R /Count -1";
        items[n] = item + " >>";
    }
    const std::string source =
        three_pages({"/Type /Page", "/Type /Page", "/Type /Page"}, tree_gives, "/Outlines 40 0 R", items);
    const scripts::tool_registry tools = tools::builtin_tools();
    const std::string said =
        "job.pdf's bookmarks are nested deeper than 257 levels; the output keeps the first 257.";
    for (const std::string word : {"page", "combine"}) {
        SCOPED_TRACE(word);
        const test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, source);
        test::recording_user_port user;
        user.answers = {true, true, true};
        const auto settings = test::writing_settings();
        const auto given = settings.find(word);
        // The main menu's Ignore Bookmarks box unticked: the outline is carried.
        const auto ran = scripts::run_step_on_each(tools, word, given == settings.end() ? "" : given->second,
                                                   {in}, user, scripts::last_engine::freed, {false});
        ASSERT_EQ(ran.reports.size(), 1u);
        ASSERT_TRUE(ran.reports[0].ok) << ran.reports[0].text;
        const fs::path out = ran.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        const bool told = std::any_of(user.messages.begin(), user.messages.end(), [&](const std::string& m) {
            return m.find(said) != std::string::npos;
        });
        EXPECT_TRUE(told) << ::testing::PrintToString(user.messages);
        const auto doc = test::qpdf_json_pages(out);
        ASSERT_TRUE(doc.has_value());
        std::vector<std::string> titles;
        EXPECT_EQ(outline_faults(*doc, titles), std::vector<std::string>{});
        EXPECT_EQ(titles.size(), 257u);
    }
}

// ---------------------------------------------------------------------
// Fields.

// The form's one field, "real", is a text field and its widget in one on
// page 1 (object 50). Object 51 is null; 99 names nothing; the list
// also holds null itself and a field written in place.
const std::string field_list = "[null 51 0 R 50 0 R << /T (dict) >> 99 0 R]";
std::map<int, std::string> form_objects() {
    return {
        {50,
         "<< /Type /Annot /Subtype /Widget /FT /Tx /T (real) /V (Filled) /Rect [100 100 300 130] /P 10 0 R "
         "/DA (/Helv 12 Tf 0 g) /F 4 >>"},
        {51, "null"},
        {52, "<< /Font << /Helv 31 0 R >> >>"}};
}

// The list in the form, the form by reference or in the catalog, or the
// list an object of its own.
struct form_shape {
    std::string name;
    std::string catalog;
    std::map<int, std::string> objects;
};
std::vector<form_shape> form_shapes() {
    const std::string form = "<< /Fields " + field_list + " /DR 52 0 R /DA (/Helv 0 Tf 0 g) >>";
    std::vector<form_shape> shapes{{"form object", "/AcroForm 53 0 R", form_objects()},
                                   {"form in the catalog", "/AcroForm " + form, form_objects()},
                                   {"list object", "/AcroForm 53 0 R", form_objects()}};
    shapes[0].objects[53] = form;
    shapes[2].objects[53] = "<< /Fields 54 0 R /DR 52 0 R /DA (/Helv 0 Tf 0 g) >>";
    shapes[2].objects[54] = field_list;
    return shapes;
}

// The fields a form lists as qpdf reads them: each item of /Fields by its
// title, "(not a field)" for one that is no reference to a dictionary.
std::vector<std::string> listed_fields(const test::json_value& doc) {
    const test::json_value& catalog = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    const test::json_value& form = test::qpdf_resolved(doc, catalog["/AcroForm"]);
    std::vector<std::string> out;
    for (const test::json_value& item : test::qpdf_resolved(doc, form["/Fields"]).items) {
        const bool reference = item.type == test::json_value::kind::string && item.text.size() > 2 &&
                               item.text.compare(item.text.size() - 2, 2, " R") == 0;
        const test::json_value& field = test::qpdf_resolved(doc, item);
        out.push_back(reference && field.type == test::json_value::kind::object ? text_of(field, "/T")
                                                                                : "(not a field)");
    }
    return out;
}

// Every step that keeps the form lists its one field alone, in each shape.
TEST(damage_not_copied_through_tools, a_form_lists_only_the_fields_that_are_there) {
    const test::temp_folder dir;
    int run = 0;
    for (const form_shape& shape : form_shapes()) {
        SCOPED_TRACE(shape.name);
        const std::string source = three_pages({"/Type /Page /Annots [50 0 R]", "/Type /Page", "/Type /Page"},
                                               tree_gives, shape.catalog, shape.objects);
        int forms = 0;
        test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                     const std::string& line) {
            for (const fs::path& out :
                 test::step_outputs_of_bytes(tools, word, line, source, dir / std::to_string(++run), false)) {
                SCOPED_TRACE(out.filename().string());
                EXPECT_QPDF_CHECK_OK(out);
                const auto doc = test::qpdf_json_pages(out);
                ASSERT_TRUE(doc.has_value());
                const test::json_value& catalog =
                    test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
                if (!catalog.has("/AcroForm")) continue;  // the fields drawn into the pages
                ++forms;
                EXPECT_EQ(listed_fields(*doc), std::vector<std::string>{"real"});
                if (const auto listed = test::pypdf_fields(out)) EXPECT_EQ(*listed, "real\n");
            }
        });
        EXPECT_GE(forms, 10);
    }
}

// ---------------------------------------------------------------------
// Pages.

// The tree lists pages that do not say they are pages: one with no /Type,
// one whose /Type is a string. Every page a step writes says it is one, and
// shows what the same step writes of pages that say so.
TEST(damage_not_copied_through_tools, every_page_written_says_it_is_a_page) {
    const std::string source = three_pages({"", "/Type (Page)", "/Type /Page"}, tree_gives);
    const std::string sound = inheriting_pdf();
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        ++run;
        const auto outputs =
            test::step_outputs_of_bytes(tools, word, line, source, dir / ("u" + std::to_string(run)), false);
        const auto sound_outputs =
            test::step_outputs_of_bytes(tools, word, line, sound, dir / ("s" + std::to_string(run)), false);
        ASSERT_EQ(outputs.size(), sound_outputs.size());
        for (std::size_t f = 0; f < outputs.size(); ++f) {
            const fs::path& out = outputs[f];
            SCOPED_TRACE(out.filename().string());
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json_pages(out);
            ASSERT_TRUE(doc.has_value());
            for (const std::string& page : test::qpdf_pages(*doc))
                EXPECT_EQ(test::qpdf_object(*doc, page)["/Type"].text, "/Page") << page;
            EXPECT_EQ(test::poppler_page_texts(test::read_bytes(out)),
                      test::poppler_page_texts(test::read_bytes(sound_outputs[f])));
        }
    });
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// ---------------------------------------------------------------------
// A mended value.

// An annotation whose /Contents opens a "(" that never closes, before "<",
// ">" and "<)": every step that keeps it writes it as one value that qpdf
// reads without a word, its other entries kept.
TEST(damage_not_copied_through_tools, a_mended_annotation_is_written_as_it_reads) {
    const std::string source =
        three_pages({"/Type /Page /Annots [40 0 R]", "/Type /Page", "/Type /Page"}, tree_gives, "",
                    {{40,
                      "<< /Type /Annot /Subtype /Text /Rect [100 100 150 150] /T (Ann) /Contents (a<(b>/<) "
                      "/NM (n1) >>"}});
    std::set<std::string> keeping;
    for_each_step_output(source, [&](const std::string& word, const fs::path& out) {
        const std::string bytes = test::read_bytes(out);
        if (bytes.find("/Subtype /Text") == std::string::npos) return;
        keeping.insert(word);
        EXPECT_NE(bytes.find("/T (Ann)"), std::string::npos);
    });
    for (const char* word : {"rotate", "page", "scale"}) EXPECT_EQ(keeping.count(word), 1u) << word;
}

// ---------------------------------------------------------------------
// Objects the file lacks.

// Eight pages that all take their resources from the tree's object 3 and
// draw object 6 after their own content; the table lists both at an offset
// past the file's end. Every step that reads the pages' resources or
// content names each once, however many pages look it up.
TEST(damage_not_copied_through_tools, an_object_the_file_lacks_is_named_once_a_run) {
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R] /Count 8 "
         "/MediaBox [0 0 612 612] /Resources 3 0 R >>"},
        {4, font}};
    for (int k = 0; k < 8; ++k) {
        o[10 + k] = "<< /Type /Page /Parent 2 0 R /Contents [" + std::to_string(20 + k) + " 0 R 6 0 R] >>";
        o[20 + k] = content_of(static_cast<std::size_t>(k % 3));
    }
    std::string source = test::classic_pdf(o, 1);
    // The free rows of 3 and 6 made rows in use, at an offset no object has.
    const std::size_t table = source.rfind("\nxref\n") + 1;
    for (const int number : {3, 6}) {
        const std::size_t row = source.find('\n', table + 5) + 1 + 20 * static_cast<std::size_t>(number);
        source.replace(row, 18, "0000999999 00000 n");
    }
    const test::temp_folder dir;
    std::set<std::string> naming;
    int run = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const fs::path folder = dir / std::to_string(++run);
            fs::create_directories(folder);
            const fs::path in = folder / "job.pdf";
            test::write_bytes(in, source);
            test::recording_user_port user;
            user.answers = std::deque<bool>(8, true);
            scripts::run_step_on_each(tools, word, line, {in}, user);
            for (const char* said : {"3 Object not found", "6 Object not found"}) {
                const auto times = std::count(user.messages.begin(), user.messages.end(), said);
                EXPECT_LE(times, 1) << said << ": " << ::testing::PrintToString(user.messages);
                if (times > 0) naming.insert(word);
            }
        });
    // The steps that draw every page meet both.
    for (const char* word : {"scale", "rotate"}) EXPECT_EQ(naming.count(word), 1u) << word;
}

}  // namespace
}  // namespace orvane
