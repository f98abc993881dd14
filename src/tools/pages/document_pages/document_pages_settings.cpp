#include "tools/pages/document_pages/document_pages_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"

namespace orvane {

void choose_operation(document_pages_settings& s, int index) {
    if (index < 0 || index >= page_operation_count) return;
    s.last_page = false;
    s.even_odd = index;
    s.ex_pages.clear();
    switch (static_cast<page_operation>(index)) {
        case page_operation::select:
        case page_operation::remove: s.back = false; break;
        case page_operation::separate: s.back = true; break;
        case page_operation::interleave: s.inter_pages = "2"; break;
        default: break;
    }
}

void set_back(document_pages_settings& s, bool ticked) {
    if (ticked && !s.back) s.last_page = false;
    s.back = ticked;
}

std::string document_pages_step_line(const document_pages_settings& s) {
    base::settings_line line;
    line.add_radio("even_odd", s.even_odd, page_operation_count)
        .add("ex_pages", s.ex_pages)
        .add_flag("back", s.back)
        .add_flag("last_page", s.last_page)
        .add("inter_pages", s.inter_pages)
        .add_flag("check_pages", s.check_pages);
    return line.text();
}

void apply_document_pages_line(document_pages_settings& s, std::string_view text,
                               const std::function<std::string(std::string_view)>& decode) {
    const base::settings_line line = base::settings_line::parse(text);
    for (const auto& item : line.items()) {
        const std::string value = decode(item.value);
        if (base::same_text(item.key, "even_odd")) {
            std::string_view rest = item.value;
            for (int member = 0; member < page_operation_count; ++member) {
                const auto comma = rest.find(',');
                const std::string_view piece = rest.substr(0, comma);
                // A member already chosen runs no interlock when set again;
                // setting the chosen member off leaves the operation as it was.
                if (base::true_false(piece) && member != s.even_odd) choose_operation(s, member);
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
        } else if (base::same_text(item.key, "ex_pages")) {
            s.ex_pages = value;
        } else if (base::same_text(item.key, "back")) {
            set_back(s, base::true_false(value));
        } else if (base::same_text(item.key, "last_page")) {
            s.last_page = base::true_false(value);
        } else if (base::same_text(item.key, "inter_pages")) {
            s.inter_pages = value;
        } else if (base::same_text(item.key, "check_pages")) {
            s.check_pages = base::true_false(value);
        }
    }
}

}  // namespace orvane
