#pragma once
// For the writer tests: a file read and analysed by the reader, with the
// reader's page-tree walk as the writer's attribute lookup, and the tool
// phases of two simple outputs (pages kept under a new tree; forms drawn on
// sheets at identity).

#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader_test_support.h"
#include "pdf/writer/copy_writer.h"
#include "support/object_texts.h"

namespace orvane::test {

struct read_pages {
    read_result read;
    orvane::pdf::page_attribute_lookup lookup() {
        return orvane::pdf::reader_attributes(read.state, read.port);
    }
};

// Reads and analyses the file; read.ok tells whether the reader took it.
inline void read_with_pages(read_pages& r, const std::string& file) {
    r.read.state.mb = file;
    orvane::pdf::blank(r.read.state);
    r.read.ok = orvane::pdf::analyze(r.read.state, r.read.port);
}

// The tool phase of a page-keeping output: one page tree at `tree` whose
// kids are the source pages written.
inline orvane::pdf::tool_phase page_tree_phase(std::int64_t tree) {
    return [tree](orvane::pdf::tool_phase_context& c) -> std::optional<std::string> {
        std::vector<orvane::pdf::reference> kids;
        for (std::size_t i = 0; i < c.state.pages.size(); ++i) {
            if (c.page_written[i]) kids.push_back(c.state.pages[i]);
        }
        c.out.add_page_tree({tree, 0}, kids);
        return std::nullopt;
    };
}

// The tool phase of a form-placing output: the page tree at `tree`, then
// one sheet per source page, as large as the page's form, drawing the form
// at identity. With a font number, each sheet also names the mark font
// /Tpage and sets a line of text in it.
inline orvane::pdf::tool_phase sheet_phase(std::int64_t tree, std::int64_t font_object = 0,
                                           std::int64_t first_page = 0) {
    return [tree, font_object, first_page](orvane::pdf::tool_phase_context& c) -> std::optional<std::string> {
        std::int64_t next = first_page != 0 ? first_page : tree + 1;
        std::vector<orvane::pdf::reference> kids;
        std::vector<std::string> sheets;
        for (std::size_t i = 0; i < c.state.pages.size(); ++i) {
            if (!c.page_written[i]) continue;
            const auto& g = c.forms[i];
            const std::int64_t form = c.state.pages[i].number;
            const std::int64_t page = next++, content = next++;
            std::string resources =
                "<</XObject <</P" + std::to_string(form) + " " + std::to_string(form) + " 0 R>>";
            std::string draw = "q /P" + std::to_string(form) + " Do Q";
            if (font_object != 0) {
                resources += " /Font <</Tpage " + std::to_string(font_object) + " 0 R>>";
                draw += "\rBT /Tpage 5 Tf 2 2 Td (Sheet) Tj ET";
            }
            resources += ">>";
            sheets.push_back(std::to_string(page) + " 0 obj\r<</Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 " + orvane::geometry::short_number(g.width()) + " " +
                             orvane::geometry::short_number(g.height()) + "] /Resources " + resources +
                             " /Contents " + std::to_string(content) + " 0 R>>\rendobj");
            sheets.push_back(std::to_string(content) + " 0 obj\r<</Length " + std::to_string(draw.size()) +
                             ">>stream\r\n" + draw + "\rendstream\rendobj");
            kids.push_back({page, 0});
        }
        c.out.add_page_tree({tree, 0}, kids);
        for (const auto& text : sheets) test::add_object_text(c.out, text);
        return std::nullopt;
    };
}

}  // namespace orvane::test
