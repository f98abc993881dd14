// What the reader hands out and what a name leads to are decided alike by
// every step, read apart from the code (qpdf's objects, poppler's words):
// an opening action given as a destination name (a string of the name
// tree, the same string spelled in hexadecimal, a name of the catalog's
// /Dests) stays and opens the page that shows the page it names, or goes
// where no page of the output shows it; and a file that lists one page
// twice or writes a page inside /Kids, whose references name numbers the
// file lacks, reaches nothing through them: no page lists a page, a form
// or a stream as an annotation, and no catalog entry names one.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;
using kind = json_value::kind;

// A classic file of numbered object bodies, object 1 its catalog, its table
// as long as its highest number.
std::string file_of(const std::map<int, std::string>& objects) {
    std::string out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    const int last = objects.rbegin()->first;
    std::vector<std::size_t> at(static_cast<std::size_t>(last) + 1, 0);
    for (const auto& [n, body] : objects) {
        at[static_cast<std::size_t>(n)] = out.size();
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
    for (int n = 1; n <= last; ++n) {
        char row[32];
        if (at[static_cast<std::size_t>(n)] == 0)
            std::snprintf(row, sizeof row, "0000000000 00000 f \n");
        else
            std::snprintf(row, sizeof row, "%010zu 00000 n \n", at[static_cast<std::size_t>(n)]);
        out += row;
    }
    out += "trailer\n<< /Size " + std::to_string(last + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// A content stream that writes `word` large near the page's top.
std::string words(const std::string& word) {
    const std::string data = "BT /F1 24 Tf 72 700 Td (" + word + ") Tj ET";
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Three pages showing "one", "two" and "three"; the catalog opens with
// `action`, with `catalog_extra` beside it and the objects `more` after
// its own.
std::string named_action_pdf(const std::string& action, const std::string& catalog_extra,
                             const std::map<int, std::string>& more) {
    std::map<int, std::string> objects{
        {1, "<< /Type /Catalog /Pages 2 0 R /OpenAction " + action + " " + catalog_extra + " >>"},
        {2,
         "<< /Type /Pages /Kids [3 0 R 6 0 R 8 0 R] /Count 3 /MediaBox [0 0 612 792] "
         "/Resources << /Font << /F1 5 0 R >> >> >>"},
        {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"},
        {4, words("one")},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {6, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>"},
        {7, words("two")},
        {8, "<< /Type /Page /Parent 2 0 R /Contents 9 0 R >>"},
        {9, words("three")},
    };
    objects.insert(more.begin(), more.end());
    return file_of(objects);
}

// A /Dests name tree in objects of its own, as producers write it: a root
// whose kid is a leaf naming page 1 by an array of its own and page 2 by a
// destination dictionary.
const std::map<int, std::string> name_tree{
    {10, "<< /Dests 11 0 R >>"},
    {11, "<< /Kids [12 0 R] >>"},
    {12, "<< /Names [(one) 13 0 R (two) 14 0 R] /Limits [(one) (two)] >>"},
    {13, "[3 0 R /Fit]"},
    {14, "<< /D [6 0 R /XYZ 0 792 0] >>"},
};

// The destination array a value leads to in qpdf's reading of the file: an
// array itself, the /D of an action or destination dictionary, a string
// through the /Dests name tree, a name through the catalog's /Dests.
const json_value* destination_of(const json_value& doc, const json_value& given, int depth = 0) {
    if (depth > 8) return nullptr;
    const json_value& v = test::qpdf_resolved(doc, given);
    if (v.type == kind::array) return &v;
    if (v.type == kind::object) return v.has("/D") ? destination_of(doc, v["/D"], depth + 1) : nullptr;
    if (v.type != kind::string) return nullptr;
    const json_value& catalog = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    if (!v.text.empty() && v.text[0] == '/') {
        const json_value& dests = test::qpdf_resolved(doc, catalog["/Dests"]);
        return dests.has(v.text) ? destination_of(doc, dests[v.text], depth + 1) : nullptr;
    }
    std::vector<const json_value*> pending{&test::qpdf_resolved(doc, catalog["/Names"])["/Dests"]};
    for (std::size_t guard = 0; !pending.empty() && guard < 1000; ++guard) {
        const json_value& node = test::qpdf_resolved(doc, *pending.back());
        pending.pop_back();
        const json_value& names = test::qpdf_resolved(doc, node["/Names"]);
        for (std::size_t k = 0; k + 1 < names.items.size(); k += 2)
            if (names.items[k].text == v.text) return destination_of(doc, names.items[k + 1], depth + 1);
        for (const json_value& kid : test::qpdf_resolved(doc, node["/Kids"]).items) pending.push_back(&kid);
    }
    return nullptr;
}

// Whether output page `k` (from 0) shows the word.
bool shows(const test::file_words& text, std::size_t k, const std::string& word) {
    if (k >= text.pages.size()) return false;
    return std::any_of(text.pages[k].begin(), text.pages[k].end(),
                       [&](const test::placed_word& w) { return w.text == word; });
}

// Runs every page step word on each of `sources` (each a name and a
// file's bytes) and hands `check` each output written, once it has passed
// qpdf --check, with qpdf's reading of it.
template <class Sources, class Check>
void check_every_step_output(const Sources& sources, const std::string& stem, Check check) {
    const test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        const fs::path file = dir / (stem + std::to_string(++run) + ".pdf");
        test::write_bytes(file, source.file);
        test::for_each_page_step([&](const scripts::tool_registry&, const std::string& word,
                                     const std::string& line) {
            const auto out = test::step_output_of_copy(tools, word, line, file, dir / std::to_string(++run));
            if (out.empty()) return;
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json(out);
            ASSERT_TRUE(doc);
            check(out, doc);
        });
    }
}

TEST(reader_names_through_tools, a_named_opening_action_opens_the_page_that_shows_its_page_in_every_step) {
    const struct {
        const char* name;
        std::string file;
    } sources[] = {
        {"a string of the name tree", named_action_pdf("(two)", "/Names 10 0 R", name_tree)},
        {"the string in hexadecimal", named_action_pdf("<74776F>", "/Names 10 0 R", name_tree)},
        {"a go-to action naming a string",
         named_action_pdf("<< /S /GoTo /D (two) >>", "/Names 10 0 R", name_tree)},
        {"a go-to action of its own naming a string",
         [] {
             std::map<int, std::string> more = name_tree;
             more.emplace(15, "<< /S /GoTo /D (two) >>");
             return named_action_pdf("15 0 R", "/Names 10 0 R", more);
         }()},
        {"a string of a tree held in the catalog",
         named_action_pdf("(two)", "/Names << /Dests << /Names [(two) [6 0 R /Fit]] >> >>", {})},
        {"a name of the catalog's /Dests",
         named_action_pdf("/two", "/Dests 10 0 R",
                          {{10, "<< /one [3 0 R /Fit] /two 11 0 R >>"}, {11, "[6 0 R /Fit]"}})},
    };
    int kept = 0;
    check_every_step_output(sources, "named", [&](const fs::path& out, const auto& doc) {
        const test::file_words text = test::words_of(out);
        const std::vector<std::string> pages = test::qpdf_pages(*doc);
        bool two_shown = false;
        for (std::size_t k = 0; k < pages.size(); ++k) two_shown = two_shown || shows(text, k, "two");
        const json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
        const json_value& action = catalog["/OpenAction"];
        if (!two_shown) {
            // No page of this output shows page 2: the action goes.
            EXPECT_TRUE(action.is_null()) << "an opening action with page 2 not shown";
            return;
        }
        ASSERT_FALSE(action.is_null()) << "the opening action was dropped";
        const json_value* dest = destination_of(*doc, action);
        ASSERT_TRUE(dest && !dest->items.empty()) << "the opening action leads nowhere";
        const auto page = std::find(pages.begin(), pages.end(), dest->items.front().text);
        ASSERT_NE(page, pages.end()) << dest->items.front().text << " is no page";
        EXPECT_TRUE(shows(text, static_cast<std::size_t>(page - pages.begin()), "two"))
            << "opens page " << (page - pages.begin() + 1) << ", which does not show page 2";
        ++kept;
    });
    EXPECT_GT(kept, 4 * 20);
}

// Whether object `ref` ("12 0 R") is a stream in qpdf's reading.
bool is_stream(const json_value& doc, const std::string& ref) {
    const json_value& sections = doc["qpdf"];
    if (sections.type != kind::array || sections.items.size() < 2) return false;
    return sections.items[1]["obj:" + ref].has("stream");
}

// What a value qpdf reads is, when it is what no annotation or catalog
// entry of these files may be: "a page", "a page tree node", "a form", "a
// stream"; empty otherwise.
std::string forbidden_kind(const json_value& doc, const json_value& value) {
    if (value.type == kind::string && value.text.size() > 2 &&
        value.text.compare(value.text.size() - 2, 2, " R") == 0 && is_stream(doc, value.text))
        return "a stream";
    const json_value& v = test::qpdf_resolved(doc, value);
    if (v["/Type"].text == "/Page") return "a page";
    if (v["/Type"].text == "/Pages") return "a page tree node";
    if (v["/Subtype"].text == "/Form") return "a form";
    return {};
}

TEST(reader_names_through_tools, a_number_the_file_lacks_reaches_nothing_the_reader_made_in_every_step) {
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    const struct {
        const char* name;
        std::string file;
    } sources[] = {
        // Six objects, the first page listed twice: the numbers past the
        // file's last are those its references name.
        {"a page listed twice",
         file_of({
             {1, "<< /Type /Catalog /Pages 2 0 R /Dangle7 7 0 R /Dangle8 8 0 R >>"},
             {2, "<< /Type /Pages /Kids [3 0 R 3 0 R 6 0 R] /Count 3 /MediaBox [0 0 612 792] >>"},
             {3,
              "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> "
              "/Annots [7 0 R 8 0 R 9 0 R] >>"},
             {4, words("twice")},
             {5, font},
             {6, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>"},
         })},
        {"a page written in /Kids",
         file_of({
             {1, "<< /Type /Catalog /Pages 2 0 R /Dangle7 7 0 R /Dangle8 8 0 R >>"},
             {2,
              "<< /Type /Pages /Kids [3 0 R << /Type /Page /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
              ">> >> /Annots [7 0 R 8 0 R] >> ] /Count 2 /MediaBox [0 0 612 792] >>"},
             {3,
              "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> "
              "/Annots [7 0 R 8 0 R 9 0 R] >>"},
             {4, words("direct")},
             {5, font},
             {6, "<< /Producer (six) >>"},
         })},
    };
    int checked = 0;
    check_every_step_output(sources, "numbers", [&](const fs::path& out, const auto& doc) {
        for (const std::string& page : test::qpdf_pages(*doc)) {
            for (const json_value& item :
                 test::qpdf_resolved(*doc, test::qpdf_object(*doc, page)["/Annots"]).items) {
                const std::string found = forbidden_kind(*doc, item);
                EXPECT_EQ(found, "") << "page " << page << " lists " << item.text << " as an annotation";
            }
        }
        const json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
        for (const char* key : {"/Dangle7", "/Dangle8"}) {
            const std::string found = forbidden_kind(*doc, catalog[key]);
            EXPECT_EQ(found, "") << key << " names " << catalog[key].text;
        }
        ++checked;
    });
    EXPECT_GT(checked, 2 * 20);
}

}  // namespace
}  // namespace orvane
