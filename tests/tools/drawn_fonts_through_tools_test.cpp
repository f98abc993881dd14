// An output holds no font that none of its pages draws: every step run on a
// plain A4 file, with its defaults (marks, slugs and labels as a new user
// finds them), and every font object qpdf lists in what it wrote is set by
// a "Tf" of its resource name in the content of a page, or of a form a
// page draws. A sheet names the mark font before it knows whether its marks
// are on; a font program nothing sets is a 100 KB file for nothing.

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "support/content_operators.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;

const json_value& objects_of(const json_value& doc) {
    static const json_value none;
    const json_value& sections = doc["qpdf"];
    if (sections.type != json_value::kind::array || sections.items.size() < 2) return none;
    return sections.items[1];
}

// The dictionary of object `ref` ("12 0 R"), a stream's or a value's.
const json_value& dictionary_of(const json_value& doc, const std::string& ref) {
    const json_value& entry = objects_of(doc)["obj:" + ref];
    if (entry.has("stream")) return entry["stream"]["dict"];
    return entry["value"];
}

const json_value& resolved(const json_value& doc, const json_value& v) {
    if (v.type == json_value::kind::string && v.text.ends_with(" R")) return dictionary_of(doc, v.text);
    return v;
}

std::string stream_bytes(const fs::path& file, const std::string& ref) {
    const std::string number = ref.substr(0, ref.find(' '));
    return test::run_program({"qpdf", "--show-object=" + number, "--filtered-stream-data", file.string()})
        .output;
}

// The font objects ("12 0 R") the content `streams` sets through the
// resources `resources`, and the forms it draws, followed in turn.
void collect_set_fonts(const json_value& doc, const fs::path& file, const json_value& resources,
                       const std::vector<std::string>& streams, std::set<std::string>& fonts,
                       std::set<std::string>& forms_seen) {
    const json_value& res = resolved(doc, resources);
    const json_value& font_dict = resolved(doc, res["/Font"]);
    const json_value& xobjects = resolved(doc, res["/XObject"]);
    std::string content;
    for (const std::string& s : streams) content += stream_bytes(file, s) + "\n";
    std::vector<std::string> drawn;
    test::for_each_content_operator(
        content, [&](const std::string& op, const std::vector<double>&, const std::string& name) {
            if (name.size() < 2) return;
            const std::string& key = name;  // with its "/"
            if (op == "Tf" && font_dict[key].type == json_value::kind::string)
                fonts.insert(font_dict[key].text);
            if (op == "Do" && xobjects[key].type == json_value::kind::string)
                drawn.push_back(xobjects[key].text);
        });
    for (const std::string& form : drawn) {
        if (!forms_seen.insert(form).second) continue;
        const json_value& dict = dictionary_of(doc, form);
        if (dict["/Subtype"].text != "/Form") continue;
        collect_set_fonts(doc, file, dict["/Resources"], {form}, fonts, forms_seen);
    }
}

// Each font object of `file` that no page sets, with its /BaseFont.
std::vector<std::string> fonts_never_set(const fs::path& file) {
    const auto doc = test::qpdf_json_pages(file);
    if (!doc) return {"(qpdf cannot read it)"};
    std::set<std::string> set, forms_seen;
    for (const json_value& page : (*doc)["pages"].items) {
        const json_value& dict = dictionary_of(*doc, page["object"].text);
        std::vector<std::string> streams;
        for (const json_value& c : page["contents"].items) streams.push_back(c.text);
        // A page's resources may stand on its parent, as a source's do.
        const json_value* resources = &dict["/Resources"];
        for (const json_value* node = &dict; resources->is_null() && node->has("/Parent");) {
            node = &dictionary_of(*doc, (*node)["/Parent"].text);
            resources = &(*node)["/Resources"];
        }
        collect_set_fonts(*doc, file, *resources, streams, set, forms_seen);
    }
    std::vector<std::string> out;
    const json_value& objects = objects_of(*doc);
    for (const std::string& key : objects.keys) {
        if (!key.starts_with("obj:")) continue;
        const std::string ref = key.substr(4);
        const json_value& dict = dictionary_of(*doc, ref);
        if (dict["/Type"].text == "/Font" && !set.contains(ref))
            out.push_back(ref + " " + dict["/BaseFont"].text);
    }
    return out;
}

// Eight plain A4 pages: enough for a signature of eight, drawn without text.
std::string plain_a4() {
    test::pdf_builder b;
    test::add_upright_pages(b, 8);
    return b.build();
}

TEST(drawn_fonts, every_font_an_output_holds_is_set_by_a_page) {
    const std::string source = plain_a4();
    int outputs = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages run =
                test::run_step_pages(tools, word, line, source, test::page_renderer::none);
            EXPECT_EQ(run.said, "");
            EXPECT_TRUE(run.faults.empty());
            const test::temp_folder dir;
            for (const auto& [name, bytes] : run.files) {
                const fs::path out = dir / name;
                test::write_bytes(out, bytes);
                EXPECT_EQ(fonts_never_set(out), std::vector<std::string>{}) << name;
                ++outputs;
            }
        });
    EXPECT_GT(outputs, 20);
}

// The other side: where the marks are on, the sheet keeps the font it sets
// them in (a slug on each part, a text placed on each page), and the
// output still holds no font beside it.
TEST(drawn_fonts, a_font_the_marks_set_is_kept) {
    const std::string source = plain_a4();
    const auto tools = tools::builtin_tools();
    struct step_case {
        std::string word, line;
    };
    for (const step_case& c : std::vector<step_case>{
             {"split", "desc~Part [page]"},
             {"variable_data", test::writing_settings().at("variable_data")},
         }) {
        SCOPED_TRACE(c.word);
        const test::step_pages run =
            test::run_step_pages(tools, c.word, c.line, source, test::page_renderer::none);
        ASSERT_EQ(run.said, "");
        ASSERT_EQ(run.files.size(), 1u);
        const test::temp_folder dir;
        const fs::path out = dir / run.files.begin()->first;
        test::write_bytes(out, run.files.begin()->second);
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_EQ(fonts_never_set(out), std::vector<std::string>{});
        const auto doc = test::qpdf_json_pages(out);
        ASSERT_TRUE(doc);
        int fonts = 0;
        for (const std::string& key : objects_of(*doc).keys)
            if (key.starts_with("obj:") && dictionary_of(*doc, key.substr(4))["/Type"].text == "/Font")
                ++fonts;
        EXPECT_EQ(fonts, 1);
    }
}

}  // namespace
}  // namespace orvane
