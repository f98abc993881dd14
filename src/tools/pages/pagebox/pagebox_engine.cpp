#include "tools/pages/pagebox/pagebox_engine.h"

#include "pdf/lexer.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/source_objects.h"
#include "pdf/writer/copy_writer.h"
#include "tools/pages/rotate/rotate_engine.h"

namespace orvane {

pdf::reader_options pagebox_reader_options() {
    pdf::reader_options o = rotate_reader_options();
    o.rotation_swap = false;
    return o;
}

tool_description pagebox_tool_description() {
    tool_description t;
    t.key = "pagebox";
    t.title = "Add Page Boxes";
    t.caption = "Add Page Boxes";
    t.prompt = "Select PDF files to add page boxes";
    t.suffix = "_pagebox.pdf";
    t.plural_text = " files with page boxes created.";
    t.help_key = "help_pagebox";
    t.drag = drag_test::ends_with_pdf;
    return t;
}

pagebox_engine::pagebox_engine(app_state& state) : step_engine(state, pagebox_reader_options()) {}

std::optional<std::string> pagebox_engine::check_run() {
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    pagebox_settings_table().hold_typed_units(settings_, u);
    auto m = pagebox_settings_table().length_refusal(settings_, u);
    if (m.empty()) return std::nullopt;
    return m;
}

write_outcome pagebox_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                        base::user_port& user) {
    write_outcome outcome;
    const std::vector<bool> chosen =
        pagebox_pages(settings_, static_cast<std::int64_t>(reader_.pages.size()));
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    // Every chosen page is checked before the file is begun, so that a page
    // the margins do not fit stops the file before anything is written; it
    // is rewritten as the output reaches it, so that no more than one page's
    // edit is held at a time.
    std::vector<bool> rewritten(reader_.pages.size(), false);
    for (std::size_t p = 0; p < reader_.pages.size(); ++p) {
        if (!chosen[p]) continue;
        const std::int64_t number = reader_.pages[p].number;
        if (!pdf::reported_object(reader_, number, user)) continue;
        if (!pagebox_fits(reader_.page_dim[p], settings_, u, pdf::page_unit_of(reader_, p))) {
            user.message("Page " + std::to_string(p + 1) + ": " + pagebox_margins_refusal);
            return outcome;
        }
        rewritten[p] = true;
        // Read again when the output reaches it: a long file's pages are
        // not all held parsed from the check to the write.
        pdf::let_go_of_page(reader_, number);
    }

    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_kept;
    options.pages = pdf::page_handling::copy;
    options.ignore_bookmarks = state_.ignore_bookmarks;
    options.rewrite_page = [this, &rewritten, u](std::size_t p, std::int64_t number,
                                                 pdf::carried_object& page) {
        if (p >= rewritten.size() || !rewritten[p]) return;
        // A page is edited from its cached value, the bytes around it kept.
        const std::string_view text = pdf::source_object_text(reader_, number);
        std::string error;
        auto parts = pagebox_page(pdf::cached_parts(reader_, number, text), reader_.page_dim[p], settings_, u,
                                  error, pdf::page_unit_of(reader_, p));
        if (parts) page.replace(std::move(*parts));
    };
    return write_copy(pdf_out, options, {}, user,
                      [](const std::string& name) { return name + " with page boxes file created."; });
}

pagebox_tool make_pagebox_engine(app_state& state) {
    return {pagebox_tool_description(), std::make_unique<pagebox_engine>(state)};
}

}  // namespace orvane
