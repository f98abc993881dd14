#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

// Every box of every object qpdf lists that is not four numbers, named by
// its key.
std::vector<std::string> boxes_not_of_four_numbers(const test::json_value& doc) {
    std::vector<std::string> out;
    const test::json_value& sections = doc["qpdf"];
    if (sections.type != test::json_value::kind::array || sections.items.size() < 2) return {"no objects"};
    const auto walk = [&](const test::json_value& v, const auto& self) -> void {
        for (std::size_t k = 0; k < v.items.size(); ++k) {
            if (v.type == test::json_value::kind::object) {
                const std::string& key = v.keys[k];
                if (key == "/MediaBox" || key == "/CropBox" || key == "/BleedBox" || key == "/TrimBox" ||
                    key == "/ArtBox") {
                    const test::json_value& box = test::qpdf_resolved(doc, v.items[k]);
                    bool four = box.type == test::json_value::kind::array && box.items.size() == 4;
                    for (const test::json_value& item : box.items)
                        four = four && test::qpdf_resolved(doc, item).type == test::json_value::kind::number;
                    if (!four) out.push_back(key);
                    continue;
                }
            }
            self(v.items[k], self);
        }
    };
    walk(sections.items[1], walk);
    return out;
}

// A box number written "1e20" is no PDF number: poppler takes no box from
// such a box and shows the page at the default box (612 by 792), and so
// does every step. None writes a box of three numbers (what reads of it),
// and the steps that copy the page as it stands write the box they read.
TEST(unreadable_numbers, every_step_reads_a_box_with_no_pdf_number_as_poppler_does) {
    test::pdf_builder b;
    for (const std::string& media : {"[0 0 1e20 842]", "[0 0 595 842]"}) {
        test::page_spec page;
        page.media.reset();
        page.content = test::upright_marks(0);
        page.extra = "/MediaBox " + media;
        b.add_page(page);
    }
    const std::string source = b.build();
    {
        test::temp_folder dir;
        test::write_bytes(dir / "source.pdf", source);
        const auto info = test::run_program({"pdfinfo", "-f", "1", "-l", "1", (dir / "source.pdf").string()});
        ASSERT_NE(info.output.find("612 x 792"), std::string::npos) << info.output;
    }
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const test::step_pages run =
            test::run_step_pages(tools, word, line, source, test::page_renderer::none);
        if (!run.said.empty()) return;
        EXPECT_TRUE(run.faults.empty()) << run.faults.begin()->second;
        for (const auto& [name, bytes] : run.files) {
            SCOPED_TRACE(name);
            test::temp_folder dir;
            const auto file = dir / name;
            test::write_bytes(file, bytes);
            const auto doc = test::qpdf_json_pages(file);
            ASSERT_TRUE(doc.has_value());
            EXPECT_TRUE(boxes_not_of_four_numbers(*doc).empty()) << boxes_not_of_four_numbers(*doc).front();
            if (word != "combine" && word != "page_labels" && word != "opacity" && word != "bookmarks")
                continue;
            const auto info = test::run_program({"pdfinfo", "-box", "-f", "1", "-l", "1", file.string()});
            const std::size_t at = info.output.find("MediaBox:");
            ASSERT_NE(at, std::string::npos) << info.output;
            const std::string media = info.output.substr(at, info.output.find('\n', at) - at);
            EXPECT_NE(media.find(" 0.00     0.00   612.00   792.00"), std::string::npos) << media;
        }
    });
}

}  // namespace
}  // namespace orvane
