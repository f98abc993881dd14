/*
 * Converts between the text of a formats file and the shared store. Reading splits the text into
 * runs of lines with equal names and fills two parallel lists in the store, one of names and one
 * of whole format texts; the template travels separately, through the result and the desc
 * argument. Composing and splitting a format are opposite steps over the same name, key and value
 * lines. Writing uses the format texts alone, so a name reaches the disk only through the lines
 * that carry it.
 */
#include "tools/album/album_formats.h"

#include <system_error>

#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "base/text_streams.h"

namespace orvane {

namespace {

// Without a "~" the search gives npos and the whole line is compared, so a bare "Desc" counts as a
// template line while "Desc:type:format" does not.
bool is_template_line(std::string_view line) {
    return base::same_text(line.substr(0, line.find('~')), "Desc");
}

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

album_format_file parse_album_formats(std::string_view text) {
    album_format_file out;
    bool open = false;
    std::string open_name, open_text;
    for (const std::string& line : base::split_lines(text)) {
        if (is_template_line(line)) {
            // Only the first "~" separates, so "Desc~a~b" gives the template "a~b". A template
            // line leaves the open run untouched: lines of one format on both sides of it still
            // join.
            const auto tilde = line.find('~');
            out.desc = tilde == std::string::npos ? std::string() : line.substr(tilde + 1);
            continue;
        }
        const std::string_view name = std::string_view(line).substr(0, line.find(':'));
        // Only the run still open is compared. Lines named A, B, A therefore give three entries,
        // the name A twice.
        if (open && base::same_text(name, open_name)) {
            open_text += '\r';
            open_text += line;
            continue;
        }
        // A name is stored when its run opens and its text when the run closes, so the two lists
        // have equal length only after the push behind the loop.
        if (open) out.values.push_back(std::move(open_text));
        open = true;
        open_name = std::string(name);
        out.names.push_back(open_name);
        open_text = line;
    }
    if (open) out.values.push_back(std::move(open_text));
    return out;
}

std::string format_album_formats(std::string_view desc, const std::vector<std::string>& values) {
    std::string out = "Desc~";
    out.append(desc).append("\r\n");
    // The lone CRs inside a format text are written as they are; the parser ends lines at them
    // too, so the run comes back whole.
    for (const std::string& value : values) out.append(value).append("\r\n");
    return out;
}

// A ":" would shift the key and value when the line is split again. "Desc" and "desc~2" are
// refused, "Description" passes, and so does an empty name.
bool is_valid_album_format_name(std::string_view name) {
    return name.find(':') == std::string_view::npos && !has_line_break(name) && !is_template_line(name);
}

std::string compose_album_format(std::string_view name, const album_format_fields& f) {
    const std::string hor_ver = std::to_string(f.hor_ver);
    const std::pair<std::string_view, std::string> lines[] = {
        {"type", "format"},
        {"pref_unit", f.pref_unit},
        {"sh_wd", f.sh_wd},
        {"sh_ht", f.sh_ht},
        {"alb_wd", f.alb_wd},
        {"alb_ht", f.alb_ht},
        {"hor_ver", hor_ver},
        {"bind_margin", f.bind_margin},
        {"extend_image", f.extend_image},
        {"font_size", f.font_size},
        {"in_binding", base::one_zero(f.in_binding)},
        {"left_margin", f.left_margin},
        {"top_margin", f.top_margin},
        {"centre_image", base::one_zero(f.centre_image)},
        {"min_res", f.min_res},
        {"cut_marks", base::one_zero(f.cut_marks)},
    };
    std::string out;
    for (const auto& [key, value] : lines) {
        if (!out.empty()) out += '\r';
        out.append(name).append(":").append(key).append(":").append(value);
    }
    return out;
}

// The parts are views into the given line, which must outlive them. "A4:sh_wd:210" gives "A4",
// "sh_wd" and "210"; with no ":" the whole line is the name and the rest stays empty.
album_format_line split_album_format_line(std::string_view line) {
    album_format_line out;
    const auto first = line.find(':');
    out.name = line.substr(0, first);
    if (first == std::string_view::npos) return out;
    std::string_view rest = line.substr(first + 1);
    const auto second = rest.find(':');
    out.key = rest.substr(0, second);
    if (second == std::string_view::npos) return out;
    rest.remove_prefix(second + 1);
    out.value = rest.substr(0, rest.find(':'));
    return out;
}

std::vector<std::pair<std::string, std::string>> album_format_entries(const app_state& state,
                                                                      std::string_view name,
                                                                      std::string_view owner) {
    std::vector<std::pair<std::string, std::string>> out;
    const int at = base::find_text(state.album_format_name, name);
    // The index comes from the name list but is used on the text list, so it is checked against
    // the latter's size as well.
    if (at < 0 || at >= static_cast<int>(state.album_format_val.size())) return out;
    for (const std::string& line : base::split_lines(state.album_format_val[at])) {
        const album_format_line parts = split_album_format_line(line);
        if (!base::same_text(parts.name, owner)) continue;
        out.emplace_back(std::string(parts.key), std::string(parts.value));
    }
    return out;
}

album_format_read read_album_formats(app_state& state, const std::filesystem::path& file) {
    // Emptied before the file is looked at, so the early returns below leave no formats of an
    // earlier file behind.
    state.album_format_name.clear();
    state.album_format_val.clear();
    album_format_read out;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return out;
    const auto text = base::read_file(file);
    if (!text) {
        out.ok = false;
        out.error = "Unable to read " + file.filename().string() + ".";
        return out;
    }
    album_format_file parsed = parse_album_formats(*text);
    state.album_format_name = std::move(parsed.names);
    state.album_format_val = std::move(parsed.values);
    // Stays without a value when the file has no template line, which a caller can tell from an
    // empty template.
    out.desc = std::move(parsed.desc);
    return out;
}

base::io_status write_album_formats(const app_state& state, const std::filesystem::path& file,
                                    std::string_view desc) {
    return base::write_file_atomic(file, format_album_formats(desc, state.album_format_val));
}

}  // namespace orvane
