// A file cut inside a node of its page tree, a link or a field is refused
// naming what the cut object is: the node by the pages it holds, the link
// and the field by the page they stand on. The words are worked out from the whole
// file as qpdf reads it, and every step that reads the file says them.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "pdf/reader_test_support.h"
#include "support/numbered_objects.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane::test {
namespace {

constexpr int cut_number = 50;  // the object cut short, the file's last

// Objects written in number order, each whole, the table and trailer after
// them; and where the middle of the last object's value stands.
struct built_file {
    std::string bytes;
    std::size_t cut_at = 0;
};

built_file write_objects(const std::map<int, std::string>& objects) {
    numbered_file whole = numbered_objects(objects);
    const auto& [last, body] = *objects.rbegin();
    const std::size_t value_at = whole.at[last] + (std::to_string(last) + " 0 obj\n").size();
    return {std::move(whole.bytes), value_at + body.size() / 2};
}

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

std::string stream(const std::string& data, const std::string& length) {
    return "<< /Length " + length + " >>\nstream\n" + data + "\nendstream";
}

// A tree of 3 pages (objects 10 to 12, under node 3) and a node `second`
// of 10 more (objects 20 to 29); page 2 (object 11) takes `page2` entries
// of its own and draws content stream `content2`. Objects 5 (the content
// of every other page) and 6 (the font) are shared.
std::map<int, std::string> thirteen_pages(int second, const std::string& page2, int content2) {
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R " + ref(second) + "] /Count 13 /MediaBox [0 0 595 842] >>"},
        {3, "<< /Type /Pages /Parent 2 0 R /Kids [10 0 R 11 0 R 12 0 R] /Count 3 >>"},
        {6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    };
    const std::string data = "BT /F1 24 Tf 72 720 Td (Page) Tj ET";
    o[5] = stream(data, std::to_string(data.size()));
    const std::string font = "/Resources << /Font << /F1 6 0 R >> >>";
    for (int n : {10, 12}) o[n] = "<< /Type /Page /Parent 3 0 R " + font + " /Contents 5 0 R >>";
    o[11] = "<< /Type /Page /Parent 3 0 R " + font + " /Contents " + ref(content2) + " " + page2 + " >>";
    std::string kids;
    for (int n = 20; n < 30; ++n) {
        o[n] = "<< /Type /Page /Parent " + ref(second) + " " + font + " /Contents 5 0 R >>";
        kids += ref(n) + " ";
    }
    o[second] = "<< /Type /Pages /Count 10 /Parent 2 0 R /Kids [" + kids + "] >>";
    return o;
}

std::string page_text(int page) { return "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(page) + ") Tj ET"; }

// What qpdf reads of the whole file.
struct whole_reading {
    json_value doc;
    std::vector<std::string> pages;
    // The page (from 1) that is `page_ref`, 0 where none is.
    std::size_t page_of(const std::string& page_ref) const {
        for (std::size_t k = 0; k < pages.size(); ++k)
            if (pages[k] == page_ref) return k + 1;
        return 0;
    }
    // The page whose entry `key` names `object` (directly or in its array).
    std::size_t page_naming(const std::string& key, const std::string& object) const {
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const json_value& v = qpdf_object(doc, pages[k])[key];
            if (v.text == object) return k + 1;
            for (const json_value& item : v.items)
                if (item.text == object) return k + 1;
        }
        return 0;
    }
};

std::string damaged(const std::string& named) {
    return "The file job.pdf is damaged: " + named + " is cut short.";
}

struct naming_case {
    std::string shape;
    built_file file;
    // The words, from what qpdf reads of the whole file.
    std::string (*said)(const whole_reading&);
};

std::vector<naming_case> naming_cases() {
    const std::string cut = ref(cut_number);
    std::vector<naming_case> cases;
    // A node of ten pages cut inside its /Kids, its /Count read.
    cases.push_back(
        {"a node of ten pages", write_objects(thirteen_pages(cut_number, "", 5)), [](const whole_reading& w) {
             const std::string node = ref(cut_number);
             const json_value& kids = qpdf_object(w.doc, node)["/Kids"];
             const std::size_t first = w.page_of(kids.items.front().text);
             const std::size_t last = first + kids.items.size() - 1;
             return "The file job.pdf is damaged: pages " + std::to_string(first) + " to " +
                    std::to_string(last) + " (object " + std::to_string(cut_number) + ") are cut short.";
         }});
    // The same node with its /Count after its /Kids: cut, it no longer
    // says how many pages it holds.
    {
        auto o = thirteen_pages(cut_number, "", 5);
        std::string& node = o[cut_number];
        node.erase(node.find("/Count 10 "), 10);
        node.insert(node.size() - 2, "/Count 10 ");
        cases.push_back({"a node whose count is cut away", write_objects(o), [](const whole_reading& w) {
                             const json_value& kids = qpdf_object(w.doc, ref(cut_number))["/Kids"];
                             return damaged("the page-tree node (object " + std::to_string(cut_number) +
                                            ") that holds page " +
                                            std::to_string(w.page_of(kids.items.front().text)));
                         }});
    }
    // A link on page 2, cut inside its dictionary.
    {
        auto o = thirteen_pages(4, "/Annots [" + cut + "]", 5);
        o[cut_number] =
            "<< /Type /Annot /Subtype /Link /Rect [72 300 272 320] /Border [0 0 0] /A << /S /URI /URI "
            "(http://example.com/a/long/way/to/the/page/that/this/link/opens) >> >>";
        cases.push_back({"a link", write_objects(o), [](const whole_reading& w) {
                             return damaged("the link (object " + std::to_string(cut_number) + ") on page " +
                                            std::to_string(w.page_naming("/Annots", ref(cut_number))));
                         }});
    }
    // A text field above the widget on page 2, cut inside its value.
    {
        auto o = thirteen_pages(4, "/Annots [49 0 R]", 5);
        o[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + cut + "] >> >>";
        o[49] = "<< /Type /Annot /Subtype /Widget /Parent " + cut +
                " /Rect [100 100 250 120] /F 4 /P 11 0 R /MK << >> >>";
        o[cut_number] =
            "<< /FT /Tx /T (name) /DA (/Helv 10 Tf 0 g) /Kids [49 0 R] /V (a value long enough to be cut "
            "inside) >>";
        cases.push_back({"a text field", write_objects(o), [](const whole_reading& w) {
                             const json_value& widget = qpdf_object(w.doc, "49 0 R");
                             EXPECT_EQ(widget["/Parent"].text, ref(cut_number));
                             return damaged("the field (object " + std::to_string(cut_number) + ") on page " +
                                            std::to_string(w.page_naming("/Annots", "49 0 R")));
                         }});
    }
    // A link on page 2 that the page's /Annots lists from an array kept as
    // an object of its own (48), cut inside its dictionary.
    {
        auto o = thirteen_pages(4, "/Annots 48 0 R", 5);
        o[48] = "[" + cut + "]";
        o[cut_number] =
            "<< /Type /Annot /Subtype /Link /Rect [72 300 272 320] /Border [0 0 0] /A << /S /URI /URI "
            "(http://example.com/a/long/way/to/the/page/that/this/link/opens) >> >>";
        cases.push_back(
            {"a link listed by an array of its own", write_objects(o), [](const whole_reading& w) {
                 EXPECT_EQ(qpdf_object(w.doc, "11 0 R")["/Annots"].text, "48 0 R");
                 return damaged("the link (object " + std::to_string(cut_number) + ") on page " +
                                std::to_string(w.page_of("11 0 R")));
             }});
    }
    // A text field merged with its widget on page 2, cut inside its value,
    // listed directly and from an array of its own: named as the field.
    for (const bool own_array : {false, true}) {
        auto o = thirteen_pages(4, own_array ? "/Annots 48 0 R" : "/Annots [" + cut + "]", 5);
        if (own_array) o[48] = "[" + cut + "]";
        o[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + cut + "] >> >>";
        o[cut_number] =
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [100 100 250 120] /F 4 /P 11 0 R "
            "/DA (/Helv 10 Tf 0 g) /V (a value long enough to be cut inside) >>";
        cases.push_back(
            {own_array ? "a widget listed by an array of its own" : "a widget merged with its field",
             write_objects(o), [](const whole_reading& w) {
                 return damaged("the field (object " + std::to_string(cut_number) + ") on page " +
                                std::to_string(w.page_of("11 0 R")));
             }});
    }
    // The near shapes, named as before: a page itself, a content stream.
    {
        auto o = thirteen_pages(4, "", 5);
        o[cut_number] = o[11];
        o.erase(11);
        std::string& node = o[3];
        node.replace(node.find("11 0 R"), 6, cut);
        cases.push_back({"a page", write_objects(o), [](const whole_reading& w) {
                             return damaged("page " + std::to_string(w.page_of(ref(cut_number))) +
                                            " (object " + std::to_string(cut_number) + ")");
                         }});
    }
    {
        auto o = thirteen_pages(4, "", cut_number);
        const std::string data = page_text(2) + std::string(300, ' ');
        o[cut_number] = stream(data, std::to_string(data.size()));
        cases.push_back({"a content stream", write_objects(o), [](const whole_reading& w) {
                             return damaged(
                                 "the content stream (object " + std::to_string(cut_number) + ") that page " +
                                 std::to_string(w.page_naming("/Contents", ref(cut_number))) + " draws");
                         }});
    }
    return cases;
}

// Each file cut in the middle of its last object, its table lost with it:
// every step refuses it in the same words, which name what the object is.
TEST(cut_object_naming, a_cut_object_is_named_by_what_it_is) {
    for (const naming_case& c : naming_cases()) {
        SCOPED_TRACE(c.shape);
        const temp_folder dir;
        write_bytes(dir / "whole.pdf", c.file.bytes);
        const run_result checked = qpdf_check(dir / "whole.pdf");
        ASSERT_EQ(checked.exit_code, 0) << checked.output;
        EXPECT_EQ(checked.output.find("WARNING"), std::string::npos) << checked.output;
        const auto doc = qpdf_json_pages(dir / "whole.pdf");
        ASSERT_TRUE(doc);
        whole_reading whole{*doc, qpdf_pages(*doc)};
        ASSERT_EQ(whole.pages.size(), 13U);
        const std::string said = c.said(whole);
        const std::string cut = c.file.bytes.substr(0, c.file.cut_at);
        for_each_page_step(
            [&](const scripts::tool_registry& step_tools, const std::string& word, const std::string& line) {
                const step_pages run = run_step_pages(step_tools, word, line, cut, page_renderer::none);
                EXPECT_EQ(run.said, said);
                EXPECT_TRUE(run.files.empty());
            });
    }
}

}  // namespace
}  // namespace orvane::test
