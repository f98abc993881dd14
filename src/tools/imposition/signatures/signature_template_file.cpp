#include "tools/imposition/signatures/signature_template_file.h"

#include <system_error>

#include "base/file_io.h"
#include "base/limits.h"
#include "base/text_compare.h"
#include "tools/imposition/signatures/signature_templates.h"

namespace orvane {

namespace {

// Lines end at CR LF, LF or a lone CR.
std::vector<std::string_view> file_lines(std::string_view text, std::size_t cap, bool& too_many) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    too_many = false;
    while (start <= text.size()) {
        const auto at = text.find_first_of("\r\n", start);
        if (at == std::string_view::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + ((text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1);
        if (lines.size() > cap) {
            too_many = true;
            break;
        }
    }
    return lines;
}

// A gap typed with a unit, as the full window's field holds it: the exact
// length it names.
geometry::held_length gap_text(const std::string& text, bool convert, geometry::unit u) {
    return convert ? geometry::held_length::typed(text, u) : geometry::held_length(text);
}

}  // namespace

std::string signature_template_file_text(std::string_view file_name, const signature_settings& s) {
    const std::string name(file_name.substr(0, file_name.find('.')));
    std::string t = "name~" + name + "\r\n";
    t += s.sides.text() + " " + s.rows.text() + " " + s.columns.text() + " " + s.h_gap.line_text() + " " +
         s.v_gap.line_text() + "\r\n";
    std::string custom = base::replace_all(s.custom, "\n", "\r");
    // Pairs of CRs fold into one, left to right: a CR LF line end becomes
    // one separator, an empty line between CR LF line ends stays.
    std::string folded;
    for (std::size_t i = 0; i < custom.size(); ++i) {
        folded += custom[i];
        if (custom[i] == '\r' && i + 1 < custom.size() && custom[i + 1] == '\r') ++i;
    }
    std::string line3;
    for (auto list : base::split_text(folded, '\r')) {
        const std::string n = normalise_page_list(list);
        if (!line3.empty()) line3 += '\r';
        line3 += n;
    }
    return t + line3 + "\r\n";
}

std::optional<template_file_values> read_template_file_text(std::string_view bytes) {
    bool too_many = false;
    const auto lines = file_lines(bytes, base::limits::max_template_file_lines, too_many);
    if (too_many) return std::nullopt;
    template_file_values v;
    v.counts = split_counts(lines.size() > 1 ? lines[1] : std::string_view());
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (!v.custom.empty()) v.custom += '\r';
        v.custom += lines[i];
    }
    return v;
}

void apply_template_file(signature_settings& s, const template_file_values& v, bool convert_gap_units,
                         geometry::unit u) {
    s.sides = v.counts.sides;
    s.rows = v.counts.rows;
    s.columns = v.counts.columns;
    s.h_gap = gap_text(v.counts.h_gap, convert_gap_units, u);
    s.v_gap = gap_text(v.counts.v_gap, convert_gap_units, u);
    s.custom = v.custom;
}

std::optional<std::string> signature_template_refusal(const signature_settings& s, geometry::unit u) {
    const auto& table = signature_settings_table();
    // A gap typed with a unit's name is the length it names, as the run
    // holds it before it asks.
    signature_settings held = s;
    table.hold_typed_units(held, u);
    std::string m = table.typed_refusal(held, u, {"sides", "rows", "columns", "h_gap", "v_gap"});
    if (m.empty()) return std::nullopt;
    return m;
}

std::optional<std::string> save_signature_template(const std::filesystem::path& file,
                                                   const signature_settings& s, geometry::unit u) {
    // A template is saved to be run again: what its run would refuse is
    // refused now, naming the field, not kept to be refused at every run.
    if (auto refused = signature_template_refusal(s, u)) return refused;
    const auto status =
        base::write_file_atomic(file, signature_template_file_text(file.filename().string(), s));
    if (status.ok) return std::nullopt;
    return base::io_error_message("Unable to save Signature Template.", status);
}

template_load load_signature_template(const std::filesystem::path& file) {
    template_load r;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        r.message = "Unable to read Signature Template.";
        return r;
    }
    if (size > base::limits::max_template_file_bytes) {
        r.message = "Signature Template file is too large.";
        return r;
    }
    const auto bytes = base::read_file(file);
    if (!bytes) {
        r.message = "Unable to read Signature Template.";
        return r;
    }
    r.values = read_template_file_text(*bytes);
    if (!r.values) r.message = "Signature Template file is too large.";
    return r;
}

std::optional<std::string> load_signature_template_into(const std::filesystem::path& file,
                                                        signature_settings& s, bool convert_gap_units,
                                                        geometry::unit u) {
    const auto loaded = load_signature_template(file);
    if (!loaded.values) return loaded.message;
    signature_settings held = s;
    apply_template_file(held, *loaded.values, convert_gap_units, u);
    if (auto refused = signature_template_refusal(held, u)) return refused;
    s = std::move(held);
    return std::nullopt;
}

}  // namespace orvane
