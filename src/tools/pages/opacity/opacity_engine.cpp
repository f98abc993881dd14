#include "tools/pages/opacity/opacity_engine.h"

#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/opacity.h"
#include "tools/pages/opacity/opacity_resources.h"
#include "tools/pages/rotate/rotate_engine.h"

namespace orvane {

tool_description opacity_tool_description() {
    tool_description t;
    t.key = "opacity";
    t.title = "Set Opacity of Pages";
    t.caption = "Set Page Opacity";
    t.prompt = "Select PDF files to set the opacity of pages";
    t.suffix = "_opacity.pdf";
    t.plural_text = " files with opacity created.";
    t.help_key = "help_opacity";
    t.drag = drag_test::ends_with_pdf;
    return t;
}

opacity_engine::opacity_engine(app_state& state) : step_engine(state, rotate_reader_options()) {}

std::optional<std::string> opacity_engine::check_run() {
    // The rows linked, both hold the text typed in the fill's field: the
    // fill's refusal names it.
    if (settings_.same_value && typed_in_ == opacity_row::fill &&
        settings_.stroke.text() == settings_.fill.text()) {
        opacity_settings fill_alone = settings_;
        fill_alone.stroke = "0";
        if (auto refused = scripts::number_refusal_of(opacity_settings_table(), fill_alone)) return refused;
    }
    return scripts::number_refusal_of(opacity_settings_table(), settings_);
}

write_outcome opacity_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                        base::user_port& user) {
    const auto count = static_cast<std::int64_t>(reader_.pages.size());
    opacity_plan plan;
    plan.stroke = settings_.stroke.number();
    plan.fill = settings_.fill.number();
    const std::string fenced =
        geometry::fenced_page_list(settings_.ex_pages, count, geometry::others_word::as_typed);
    plan.selected = geometry::page_selection(fenced).pages(count);

    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_kept;
    // The pages rewritten in the copy name the tool's state, its stream and
    // the scaled copies of states and forms: their numbers are taken first.
    pdf::object_numbers numbers = pdf::new_object_names(reader_, options);
    options.names = &numbers;
    plan.state = numbers.reserve().number;
    plan.stream = numbers.reserve().number;
    plan_opacity(reader_, plan, numbers, user);
    options.pages = pdf::page_handling::copy;
    options.ignore_bookmarks = state_.ignore_bookmarks;
    options.rewrite_page = [&](std::size_t p, std::int64_t n, pdf::carried_object& page) {
        if (p < plan.selected.size() && plan.selected[p] &&
            opacity_page(reader_, plan, n, page.value(), user))
            page.mark_edited();
    };
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        // The page draws everything after the tool's state: an overprint
        // mode set there would hold for the page's own overprinting, whose
        // states may leave the mode at its default of 0.
        pdf::pdf_object own =
            pdf::ext_gstate_dictionary(plan.stroke, plan.fill, pdf::opacity_form::inline_state);
        own.erase("OPM");
        c.out.add({plan.state, 0}, std::move(own));
        c.out.add_stream({plan.stream, 0}, {}, "/" + plan.state_name + " gs");
        add_opacity_state_copies(c.out, c.state, plan, c.user);
        return std::nullopt;
    };
    return write_copy(pdf_out, options, phase, user,
                      [](const std::string& name) { return name + " file with opacity created."; });
}

opacity_tool make_opacity_engine(app_state& state) {
    return {opacity_tool_description(), std::make_unique<opacity_engine>(state)};
}

}  // namespace orvane
