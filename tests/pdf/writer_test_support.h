#pragma once
// For the writer tests: a file read into a reader state with its page lists
// filled (pages, boxes, content references, content stream numbers, one
// number set aside per page) and its pages' inherited attributes, by a
// short page-tree walk over the reader's object lookup. The walk handles the
// test fixtures; it stands in for the reader's page analysis in these tests.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/number_text.h"
#include "pdf/copy_writer.h"
#include "pdf/lexer.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_rewrite.h"
#include "pdf/reader_test_support.h"

namespace orvane::test {

struct read_pages {
    read_result read;
    // Per page object number: the attributes it has or inherits, with
    // references resolved to the named object's body.
    std::map<std::int64_t, std::map<std::string, std::string, std::less<>>> attributes;

    orvane::pdf::page_attribute_lookup lookup() {
        return [this](std::int64_t page, std::string_view key) -> std::string {
            const auto p = attributes.find(page);
            if (p == attributes.end()) return {};
            const auto v = p->second.find(key);
            return v == p->second.end() ? std::string() : v->second;
        };
    }
};

inline std::string resolved(orvane::pdf::reader_state& s, std::string_view value) {
    if (const auto ref = orvane::pdf::as_reference(value)) {
        return orvane::pdf::single_space(orvane::pdf::get_object_content(orvane::pdf::find_object(s, ref->number)));
    }
    return orvane::pdf::single_space(value);
}

inline std::vector<std::int64_t> references_in(std::string_view array) {
    std::vector<std::int64_t> out;
    std::size_t i = array.find('[');
    if (i == std::string_view::npos) return out;
    ++i;
    while (true) {
        i = orvane::pdf::skip_white_space(array, i);
        if (i >= array.size() || array[i] == ']') return out;
        const std::size_t e = orvane::pdf::value_end(array, i);
        if (const auto ref = orvane::pdf::as_reference(array.substr(i, e - i))) out.push_back(ref->number);
        if (e <= i) return out;
        i = e;
    }
}

inline void walk_pages(read_pages& r, std::int64_t node, std::map<std::string, std::string, std::less<>> inherited,
                       int depth) {
    using namespace orvane::pdf;
    auto& s = r.read.state;
    const std::string text(find_object(s, node));
    if (text.empty() || depth > 50) return;
    for (const char* key : {"Resources", "MediaBox", "CropBox", "Rotate"}) {
        if (const auto v = dict_value(text, key)) inherited[key] = resolved(s, *v);
    }
    const auto type = dict_value(text, "Type");
    if (type && *type == "/Pages") {
        if (const auto kids = dict_value(text, "Kids")) {
            for (const auto kid : references_in(resolved(s, *kids))) walk_pages(r, kid, inherited, depth + 1);
        }
        return;
    }
    s.pages.push_back(std::to_string(node) + " 0 R");
    r.attributes[node] = inherited;
    const std::string box_text = inherited.count("CropBox") ? inherited["CropBox"] : inherited["MediaBox"];
    std::vector<double> v;
    std::size_t i = box_text.find('[') + 1;
    while (i < box_text.size() && box_text[i] != ']') {
        i = skip_white_space(box_text, i);
        const std::size_t e = value_end(box_text, i);
        v.push_back(geometry::read_number(box_text.substr(i, e - i)));
        i = e;
    }
    v.resize(4);
    const int r_deg = rotation_of(inherited["Rotate"]);
    if (r_deg == 90 || r_deg == -90 || r_deg == 270) {
        std::swap(v[0], v[1]);
        std::swap(v[2], v[3]);
    }
    s.page_dim.push_back(geometry::short_number(v[0]) + " " + geometry::short_number(v[1]) + " " +
                         geometry::short_number(v[2]) + " " + geometry::short_number(v[3]));
    std::string refs;
    if (const auto contents = dict_value(text, "Contents")) {
        std::vector<std::int64_t> numbers;
        if (const auto ref = as_reference(*contents)) {
            const std::string body = get_property(find_object(s, ref->number), "obj");
            if (!body.empty() && body[0] == '[') numbers = references_in(body);
            else numbers.push_back(ref->number);
        } else {
            numbers = references_in(*contents);
        }
        for (const auto n : numbers) {
            if (!refs.empty()) refs += ",";
            refs += std::to_string(n) + " 0 R";
            s.cstream.push_back(n);
        }
    }
    s.cxstream.push_back(refs);
}

// Reads the file and its pages; ok is false when the cross-references fail.
inline void read_with_pages(read_pages& r, const std::string& file) {
    using namespace orvane::pdf;
    read_index(r.read, file);
    if (!r.read.ok) return;
    auto& s = r.read.state;
    const auto root = as_reference(trailer_root(s.trailer_object));
    if (!root) return;
    s.root_object = std::string(find_object(s, root->number));
    const auto pages = dict_value(s.root_object, "Pages");
    if (!pages) return;
    if (const auto ref = as_reference(*pages)) walk_pages(r, ref->number, {}, 0);
    // One number set aside per page, as the analysis of the imposition tools does.
    for (std::size_t i = 0; i < s.pages.size(); ++i) s.ccobj.push_back(++s.last_obj);
}

// The tool phase of a page-keeping output: one page tree at `tree` whose
// kids are the source pages written.
inline orvane::pdf::tool_phase page_tree_phase(std::int64_t tree) {
    return [tree](orvane::pdf::tool_phase_context& c) -> std::optional<std::string> {
        std::string kids;
        int count = 0;
        for (std::size_t i = 0; i < c.state.pages.size(); ++i) {
            if (!c.page_written[i]) continue;
            kids += c.state.pages[i] + " ";
            ++count;
        }
        c.out.write_object(tree, std::to_string(tree) + " 0 obj\r<</Type /Pages /Count " +
                                     std::to_string(count) + " /Kids [" + kids + "]>>\rendobj");
        return std::nullopt;
    };
}

// The tool phase of a form-placing output: the page tree at `tree`, then
// one sheet per source page, as large as the page's form, drawing the form
// at identity. With a font number, each sheet also names the mark font
// /Tpage and sets a line of text in it.
inline orvane::pdf::tool_phase sheet_phase(std::int64_t tree, std::int64_t font_object = 0) {
    return [tree, font_object](orvane::pdf::tool_phase_context& c) -> std::optional<std::string> {
        std::int64_t next = tree + 1;
        std::string kids;
        int count = 0;
        std::vector<std::string> sheets;
        for (std::size_t i = 0; i < c.state.pages.size(); ++i) {
            if (!c.page_written[i]) continue;
            const auto& g = c.forms[i];
            const std::int64_t form = std::stoll(c.state.pages[i]);
            const std::int64_t page = next++, content = next++;
            std::string resources = "<</XObject <</P" + std::to_string(form) + " " + std::to_string(form) + " 0 R>>";
            std::string draw = "q /P" + std::to_string(form) + " Do Q";
            if (font_object != 0) {
                resources += " /Font <</Tpage " + std::to_string(font_object) + " 0 R>>";
                draw += "\rBT /Tpage 5 Tf 2 2 Td (Sheet) Tj ET";
            }
            resources += ">>";
            sheets.push_back(std::to_string(page) + " 0 obj\r<</Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 " + orvane::geometry::short_number(g.width) + " " +
                             orvane::geometry::short_number(g.height) + "] /Resources " + resources +
                             " /Contents " + std::to_string(content) + " 0 R>>\rendobj");
            sheets.push_back(std::to_string(content) + " 0 obj\r<</Length " + std::to_string(draw.size()) +
                             ">>stream\r\n" + draw + "\rendstream\rendobj");
            kids += std::to_string(page) + " 0 R ";
            ++count;
        }
        c.out.write_object(tree, std::to_string(tree) + " 0 obj\r<</Type /Pages /Count " +
                                     std::to_string(count) + " /Kids [" + kids + "]>>\rendobj");
        for (const auto& text : sheets) c.out.write_object(std::stoll(text), text);
        return std::nullopt;
    };
}

}  // namespace orvane::test
