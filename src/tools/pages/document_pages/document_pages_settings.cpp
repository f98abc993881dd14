#include "tools/pages/document_pages/document_pages_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "tools/pages/document_pages/document_pages_order.h"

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

const scripts::settings_table<document_pages_settings, scripts::no_form>& document_pages_settings_table() {
    using t = scripts::setting_rows<document_pages_settings, scripts::no_form>;
    using S = document_pages_settings;
    using scripts::setting_kind;
    static const scripts::settings_table<document_pages_settings, scripts::no_form> rows{{
        // A member already chosen runs no interlock when set again; setting
        // the chosen member off leaves the operation as it was.
        t::radio("even_odd", &S::even_odd, page_operation_count,
                 [](S& s, int m) {
                     if (m != s.even_odd) choose_operation(s, m);
                 }),
        // The page list of Select and Delete; a split reads the field as
        // its split text, by a rule of its own (split_text_refusal).
        t::text("ex_pages", &S::ex_pages)
            .page_list(page_list_caption, document_page_list_takes)
            .read_while([](const S& s) {
                return s.operation() == page_operation::select || s.operation() == page_operation::remove;
            }),
        t::tick("back", &S::back, [](S& s, bool on) { set_back(s, on); }),
        t::tick("last_page", &S::last_page),
        // The sections of an interleave without "Last Page": none would
        // interleave no page.
        t::number("inter_pages", &S::inter_pages)
            .counted("Sections", geometry::above_zero)
            .read_while(
                [](const S& s) { return s.operation() == page_operation::interleave && !s.last_page; }),
        // Hidden; travels with the step only.
        t::tick("check_pages", &S::check_pages),
    }};
    return rows;
}

std::string document_pages_step_line(const document_pages_settings& s) {
    return document_pages_settings_table().line(s);
}

void apply_document_pages_line(document_pages_settings& s, std::string_view text,
                               const std::function<std::string(std::string_view)>& decode) {
    document_pages_settings_table().apply(s, text, decode);
}

}  // namespace orvane
