// Feeds arbitrary bytes to the writer's page steps as a whole file: every
// page turned into a form object and rewritten in both page forms, and the
// catalog rewritten, as the copy-writer does, without writing a file; and
// every page rewritten as the tools that rewrite pages in place do it (the
// new page that draws the old one as a form, with its /Annots carried; the
// page boxes tool's edited page). What is joined onto one line or edited by
// key must hold no comment that could run over the entries after it; a
// joined line holds no "(" of a string that never closes either (a damaged
// "/MediaBox [0 ( % lower left" inherited from the page tree).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "pdf/lexer.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/form_object.h"
#include "pdf/writer/pdf_output.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/pagebox/pagebox_settings.h"
#include "tools/pages/rotate/rotate_settings.h"

namespace {

// What the converter joined from the source: the form's dictionary up to
// the entries it writes last. (A damaged resource value can hold brackets
// that a reading of the dictionary would take past its end.)
std::string_view joined_part(std::string_view form_text) {
    std::size_t at = form_text.rfind("/Filter /FlateDecode /Length ");
    if (at == std::string_view::npos) at = form_text.rfind(" /Length 0>>");
    return form_text.substr(0, at);
}

void expect_no_comment(std::string_view text) {
    if (orvane::pdf::without_comments(text) != text) std::abort();
}

// A joined line: no comment, and no "(" of a string that never closes,
// which would take the entries after it into the string.
void expect_joined(std::string_view text) {
    using orvane::pdf::unclosed_string;
    if (orvane::pdf::without_comments(text, unclosed_string::drop) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::pdf;
    // Any bytes may stand in a content stream whose fonts a sheet keeps.
    (void)fonts_set_by(std::string_view(reinterpret_cast<const char*>(data), size));
    orvane::base::silent_user_port user;
    reader_state state;
    state.mb.assign(reinterpret_cast<const char*>(data), size);
    blank(state);
    if (!analyze(state, user)) return 0;
    const page_attribute_lookup inherited = reader_attributes(state, user);
    const std::size_t pages = std::min<std::size_t>(state.pages.size(), 50);
    for (std::size_t p = 0; p < pages; ++p) {
        const std::int64_t n = state.pages[p].number;
        bool warned = false;
        const form_result form =
            newc_xobj(page_view(state, list_page{p}, user), inherited, form_options{}, warned);
        if (form.ok) expect_joined(joined_part(stream_object_text({n, 0}, form.dictionary, form.data)));

        const std::string text(get_object(state, n, user));
        if (text.empty()) continue;
        page_rewrite_input input;
        input.parent = state.last_obj + 1;
        if (p < state.page_dim.size()) input.box = state.page_dim[p];
        const std::string full = new_object(state, n, input, page_object_form::full, user);
        // A damaged page that runs into stream data has no line ends left
        // to tell its data from its dictionary.
        if (text.find("stream") == std::string::npos) expect_joined(full);
        new_object(state, n, input, page_object_form::parent_only, user);

        // The tools' own pages, from the page's values as they stand.
        orvane::rotate_page_input turned;
        turned.parent = {state.last_obj + 1, 0};
        turned.contents = {state.last_obj + 3, 0};
        turned.form = n;
        turned.box = input.box;
        // The rotate engine carries the page's /Annots with its items on one line.
        turned.annots = orvane::carried_annotations(state, n, user);
        turned.changed = true;
        new_page turned_page = orvane::rotate_page(orvane::rotate_settings{}, std::move(turned));
        turned_page.number = state.last_obj + 2;
        expect_joined(page_dictionary(std::move(turned_page)).write());
        if (text.find("stream") == std::string::npos) {
            std::string error;
            if (const auto boxed =
                    orvane::pagebox_page(orvane::pdf::parse_object_text(text), input.box,
                                         orvane::pagebox_settings{}, orvane::geometry::unit::mm, error))
                expect_no_comment(boxed->write());
        }
    }
    if (const auto root = read_object_header(state.root_object, skip_white_space(state.root_object, 0))) {
        new_root(state, root->number, catalog_options{}, true, user);
    }
    return 0;
}
