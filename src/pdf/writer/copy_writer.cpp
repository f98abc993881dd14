// The copy of one source: what write_copy does in order (the pages it draws
// read first, the tool's phase, the grafts served by copy_server, the
// trailer kept), and the stale opening action it drops.
#include "pdf/writer/copy_writer.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "pdf/reader/destinations.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/source_objects.h"
#include "pdf/writer/copy_server.h"

namespace orvane::pdf {

namespace {

// The source pages (their object numbers, in page order) that sheets
// place, where some page is placed on none; empty where every page is.
std::vector<std::int64_t> pages_placed(const reader_state& state, const page_places& places) {
    std::unordered_set<std::int64_t> placed;
    for (std::size_t k = 0; k < places.size(); ++k) placed.insert(places[k].form);
    std::vector<std::int64_t> shown;
    for (const reference& page : state.pages)
        if (placed.count(page.number) != 0) shown.push_back(page.number);
    if (shown.empty() || shown.size() == state.pages.size()) return {};
    return shown;
}

// How many pages' gathered forms wait for the output from the check
// before the phase; the others are gathered again as it reaches them.
constexpr std::size_t gathered_jobs_kept = 256;

// `value`, or the object it refers to (null when the object cannot be
// read, which get_object reports).
const pdf_object& direct(reader_state& state, const pdf_object* value, base::user_port& user) {
    static const pdf_object none;
    if (!value) return none;
    if (!value->is_reference()) return *value;
    if (get_object(state, value->ref_number(), user).empty()) return none;
    return source_object(state, value->ref_number());
}

// A step's caption, repainted at once; none for an empty one.
void show_caption(const std::string& caption, base::user_port& user) {
    if (caption.empty()) return;
    user.set_caption(caption);
    user.repaint();
}

// The pages whose forms later pages may share, looked up by a hash of
// what a form is made of. A few thousand are remembered: pages of one
// content stream stand together in the files that have them by the
// thousand, and a file of a million distinct pages holds no table of them.
class shared_forms {
public:
    // Whether page `n`'s form can serve, or be served by, another page's:
    // one it draws nothing into but its content, and which the source
    // names by its own number.
    bool takes(const page_view& view, const form_input& page, const form_options& options) const {
        if (is_read_name(view.number()) || page.contents.empty()) return false;
        return !options.draw_annotations || !view.dictionary().has("Annots");
    }
    // The first page whose form page `p` makes again; else none, and `p`
    // is remembered for the pages after it.
    std::optional<std::size_t> made_by(const form_input& page, std::size_t p) {
        std::vector<std::size_t>& same_hash = makers_[hash_of(page)];
        for (const std::size_t m : same_hash)
            if (same_form(inputs_[m], page)) return pages_[m];
        if (inputs_.size() < kept) {
            same_hash.push_back(inputs_.size());
            inputs_.push_back(page);
            pages_.push_back(p);
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t kept = 4096;
    static std::size_t hash_of(const form_input& page) {
        std::size_t h = std::hash<int>()(page.rotation);
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        for (const std::int64_t c : page.contents) mix(std::hash<std::int64_t>()(c));
        if (page.box) {
            mix(std::hash<double>()(page.box->width()));
            mix(std::hash<double>()(page.box->height()));
        }
        return h;
    }
    std::unordered_map<std::size_t, std::vector<std::size_t>> makers_;
    std::vector<form_input> inputs_;
    std::vector<std::size_t> pages_;
};

}  // namespace

bool drop_stale_open_action(pdf_object& catalog, reader_state& state,
                            const std::function<bool(std::int64_t number)>& lost_page, base::user_port& user,
                            const std::function<std::optional<pdf_object>(std::int64_t number)>& written) {
    const pdf_object* action = catalog.get("OpenAction");
    if (!action) return false;
    // An action or destination of its own is judged as the output writes it.
    std::optional<pdf_object> as_written;
    if (action->is_reference() && written) as_written = written(action->ref_number());
    const pdf_object* dest = as_written ? &*as_written : &direct(state, action, user);
    if (dest->is_dictionary()) {
        const pdf_object* kind = dest->get("S");
        if (!kind || !kind->is_name("GoTo")) return false;
        const pdf_object* to = dest->get("D");
        // A go-to whose destination the copy dropped leads nowhere.
        if (as_written && (!to || to->is_null())) {
            catalog.erase("OpenAction");
            return true;
        }
        dest = &direct(state, to, user);
    } else if (dest->is_null() && (as_written || !action->is_reference())) {
        // A destination the carry found no page for leads nowhere.
        catalog.erase("OpenAction");
        return true;
    }
    // A name or a destination dictionary leads to its array as every
    // other destination of the copy does.
    std::optional<named_destination_list> own_names;
    if (!dest->is_array()) {
        // The source's one reading of its names, where the catalog written
        // lists the names its source does; one the copy changed in place
        // lists its own.
        const pdf_object& source = catalog_object(state);
        const auto lists_as_source = [&](std::string_view key) {
            const pdf_object* written = catalog.get(key);
            const pdf_object* listed = source.get(key);
            if (!written || !listed) return !written && !listed;
            return written->write() == listed->write();
        };
        if (lists_as_source("Names") && lists_as_source("Dests")) {
            dest = explicit_destination(state, source_named_destinations(state, user)->list, dest, user);
        } else {
            // The destination a name leads to is read by the list, which
            // holds it while it is looked at.
            own_names = read_named_destinations(state, catalog, 0, user);
            dest = explicit_destination(state, *own_names, dest, user);
        }
    }
    if (!dest || dest->items().empty()) return false;
    const pdf_object& page = dest->items().front();
    if (!page.is_reference() || !lost_page(page.ref_number())) return false;
    catalog.erase("OpenAction");
    return true;
}

object_numbers names_after_source(const reader_state&) { return object_numbers(first_tool_name); }

object_numbers new_object_names(const reader_state& state, const copy_writer_options& options) {
    // A file that keeps the source's page tree has none of its own to number.
    if (options.catalog.keeps_pages()) return names_after_source(state);
    return object_numbers(new_page_tree(state, options.catalog).number + 1);
}

copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const page_attribute_lookup& inherited,
                       const tool_phase& phase, base::user_port& user, bool& filter_warning) {
    copy_result result;
    auto fail = [&](std::string message) {
        user.message(message);
        result.error = std::move(message);
        return result;
    };

    std::optional<base::atomic_output> output;
    if (options.held_in_memory)
        output.emplace(*options.held_in_memory);
    else
        output.emplace(pdf_out);
    base::atomic_output& file = *output;
    if (!file.ok()) {
        return fail(base::io_error_message("Unable to create " + pdf_out.filename().string(), file.status()));
    }
    pdf_output out(file);
    // Every object is named in the source's terms, by the copy and the
    // tool alike, and numbered where the output first meets it. The table
    // has room for the source's objects and a sheet and its content for
    // each page, as most tools write: a long file's table then never grows
    // to twice its size.
    // A tool that named its objects before the copy (a sheet and its
    // content for each copy of a page duplicated) says how many it makes.
    const std::int64_t named = options.names && options.names->next_number() > first_made_name
                                   ? options.names->next_number() - first_made_name
                                   : 0;
    out.name_objects(state.entries.size() +
                     std::max(2 * state.pages.size(), static_cast<std::size_t>(named)) + 64);
    file.expect_size(static_cast<std::int64_t>(state.mb.view().size()));
    output_version version;
    version.add_input(state.mb.view(), catalog_object(state));
    if (holds_object_streams(state)) out.pack_objects();
    // The second half of the /ID is a digest of every byte written anew,
    // the header's too, after the source's /ID, which names what is copied.
    out.digest_written();
    out.digest_source(&state.mb, source_id_text(state));
    out.write_header(version);

    std::optional<reference> root = trailer_root(state.trailer_object);
    std::optional<std::int64_t> catalog = leading_number(state.root_object);
    if (!catalog && root) catalog = root->number;
    if (!root && catalog) root = reference{*catalog, 0};

    page_box_list forms(state.pages.size());
    std::vector<bool> page_written(state.pages.size(), false);
    // How each page drawn as a form blends (packed): read once, as its form
    // is gathered, for every page and sheet the tool's phase writes.
    std::vector<std::uint8_t> blends;
    geometry::rect last_form;
    const std::int64_t page_tree = new_page_tree(state, options.catalog).number;

    // Pages drawn with their fields' values are written with no widget: a
    // form kept in the catalog would list fields that no page shows (and
    // ask viewers to draw them), so it is left out.
    const bool draws = options.pages == page_handling::form_object && options.forms.draw_annotations;
    catalog_options root_options = options.catalog;
    root_options.form_drawn = root_options.form_drawn || draws;
    copy_server server(state, options, root_options, inherited, user, catalog, page_tree);
    out.judge_names_by(server);

    show_caption(options.objects_caption, user);
    user.set_progress_value(0);
    user.set_progress_maximum(
        state.entries.empty() ? 0
                              : static_cast<int>(std::min<std::size_t>(state.entries.size() - 1, INT32_MAX)));

    // Every page the output draws is read before the tool lays it out: its
    // box, and what stops its form (a filter the list lacks) with the
    // message, in the order of the source's objects. The forms themselves
    // are built as the output reaches them.
    if (options.pages == page_handling::form_object) {
        server.form_pages.resize(state.pages.size(), false);
        blends.assign(state.pages.size(), packed(page_blending{}));
        // The annotations are read when the form is built.
        form_options check_options = options.forms;
        check_options.draw_annotations = false;
        std::size_t kept_jobs = 0;
        shared_forms sharing;
        const bool all_kept =
            state.parsed_objects.size() + state.pages.size() <= state.options.parsed_values_kept;
        for (std::size_t i = 0; i < state.entries.size(); ++i) {
            if (!live_row(state, i)) continue;
            const std::int64_t n = state.entries[i].number;
            if (catalog && n == *catalog) continue;
            const auto page = server.page_of(n);
            if (!page) continue;
            const std::size_t p = *page;
            if (options.keep_page && !options.keep_page(p)) continue;
            // The page is read once, for its form and for whether another
            // page's form serves it; what the view reads is let go of below.
            form_job job;
            bool shared = false;
            {
                const page_view view(state, list_page{p}, user);
                job = gather_form(state, page_form_input(view, inherited, options.forms), check_options, user,
                                  filter_warning);
                if (job.failed) return fail(job.failed->error);
                forms.set(p, *job.page.box);
                blends[p] = packed(job.page.blending);
                last_form = *job.page.box;
                page_written[p] = true;
                server.form_pages[p] = true;
                if (sharing.takes(view, job.page, options.forms))
                    if (const auto first = sharing.made_by(job.page, p)) {
                        server.share_form(p, *first, state.pages.size());
                        shared = true;
                    }
            }
            if (shared) {
                let_go_of_page(state, n);
                continue;
            }
            // The first pages wait gathered for their turn; the rest are
            // gathered again when the output reaches them, so a long file
            // holds a page's contents and resources only while it is written.
            // A file whose pages the cache keeps parsed keeps them all
            // gathered too: gathering again would cost more than they hold.
            // One with more pages than the cache keeps keeps only the first:
            // the pages it holds last would otherwise all wait gathered.
            if (kept_jobs < gathered_jobs_kept || all_kept) {
                server.gathered.emplace(p, std::move(job));
                ++kept_jobs;
            }
            let_go_of_page(state, n);
        }
    } else {
        for (std::size_t p = 0; p < state.pages.size(); ++p) {
            if (options.keep_page && !options.keep_page(p)) continue;
            page_written[p] = true;
        }
    }
    // A page tree may list one page object twice; both places show its form.
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        const auto first = server.page_of(state.pages[i].number);
        if (!first || *first == i) continue;
        forms.set(i, forms[*first]);
        page_written[i] = page_written[*first];
        if (!blends.empty()) blends[i] = blends[*first];
    }

    // An output that leaves pages out lists only the layers the pages it
    // shows name.
    if (std::find(page_written.begin(), page_written.end(), false) != page_written.end())
        for (std::size_t p = 0; p < state.pages.size(); ++p)
            if (page_written[p]) root_options.pages_shown.push_back(state.pages[p].number);

    if (options.number_added_objects) options.number_added_objects();

    // The catalog and the document's information come first; the rest
    // follows as they and the tool's pages reach it.
    std::optional<reference> info_name;
    if (catalog) out.graft({0, *catalog});
    if (const auto info = trailer_info(state.trailer_object)) {
        if (server.target(0, info->number, info->generation)) {
            out.graft({0, info->number});
            info_name = *info;
        }
    }

    if (file.ok() && phase) {
        if (!options.layout_caption.empty()) user.set_caption(options.layout_caption);
        show_caption(options.tool_caption, user);
        out.number_after(options.names ? *options.names : new_object_names(state, options));
        tool_phase_context context{out, state, forms, page_written, last_form, user, {page_tree, 0}};
        // Sheets name the layers of the pages they place: a tool that
        // keeps no record of its own has one kept for that alone.
        std::shared_ptr<page_places> places = options.places;
        if (!places && root_options.kind == output_kind::pages_imposed)
            places = std::make_shared<page_places>();
        out.record_places(places.get());
        if (!blends.empty())
            out.judge_blending_by([&blends, &server](std::int64_t form) {
                const auto p = server.page_of(form);
                return p && *p < blends.size() ? unpacked_blending(blends[*p]) : page_blending{};
            });
        // A thread the catalog drops leaves no bead for a page to list.
        if (root_options.threads_kept && root_options.pages_shown.empty()) out.list_beads(options.page_beads);
        auto message = phase(context);
        out.record_places(nullptr);
        out.judge_blending_by({});
        out.list_beads({});
        if (message) return fail(std::move(*message));
        if (root_options.kind == output_kind::pages_imposed && root_options.pages_shown.empty())
            root_options.pages_shown = pages_placed(state, *places);
        if (options.back_turn) root_options.duplex = sheet_duplex(options.back_turn(), out.page_shapes());
    }

    if (file.ok() && options.added_objects) {
        for (auto& [number, object] : options.added_objects())
            server.added.emplace(number, std::move(object));
    }
    if (file.ok()) {
        // The faces the drawn fields are set in, under the numbers the reader
        // set aside for them, written where a drawn field names one.
        server.face_needed = [&](std::size_t f) {
            if (state.field_fonts <= 0) return;
            object_numbers set_aside(field_font_number(state, f));
            write_font(out, load_mark_font(field_faces[f]), reserve_font_objects(set_aside));
        };
        // The nodes of a tree the catalog's labels are parted into take
        // names after the tool's objects (after the page tree, where no
        // phase handed any out), written where the catalog reaches them.
        server.make_node = [&out, &state, &options,
                            named = static_cast<bool>(phase)](pdf_object node) mutable {
            if (!named) out.number_after(options.names ? *options.names : new_object_names(state, options));
            named = true;
            const reference at = out.reserve();
            out.add_when_reached(at, std::move(node));
            return pdf_object::reference_to(at.number, at.generation);
        };
        server.build_ahead(out, options.parallel_forms);
        out.write_grafts(server);
    }
    if (server.error) return fail(std::move(*server.error));

    if (file.ok()) {
        show_caption(options.table_caption, user);
        // The document's information and identifier stay with it: the
        // /ID's first half names the document, its second this file, which
        // is no longer its source. As a combine writes it, a broken /ID
        // keeps neither half, and a source with none gets both new.
        pdf_object kept = kept_trailer_entries(
            state.trailer_object,
            [&](std::int64_t n) { return info_name && n == info_name->number && out.written(n); },
            // The /ID is made below: a broken one needs no digest of the
            // source read through.
            [] { return base::digest_value{}; });
        const pdf_object source_trailer = parse_object_text(state.trailer_object).value;
        const pdf_object* id = source_trailer.get("ID");
        kept.set("ID", out.made_id(id && well_formed_id(*id) ? id->items()[0].source() : std::string_view(),
                                   false));
        if (auto message = out.close(root.value_or(reference{}), xref_layout::complete, kept))
            return fail(std::move(*message));
    }
    // A mapped input cut short during the run has given zeros for what was
    // lost; nothing built from it is kept.
    if (const base::input_change change = state.mb.change(); change != base::input_change::none) {
        file.abandon();
        return fail(base::input_changed_message(state.mb.name(), pdf_out.filename().string(), change));
    }
    if (file.ok() && options.before_commit) {
        if (auto message = options.before_commit()) {
            file.abandon();
            return fail(std::move(*message));
        }
    }
    const std::int64_t size = file.position();
    const base::io_status committed = file.commit();
    if (!committed.ok) {
        return fail(
            base::output_error_message("Unable to write " + pdf_out.filename().string(), pdf_out, committed));
    }
    result.written = true;
    result.size = size;
    return result;
}

copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const tool_phase& phase, base::user_port& user,
                       bool& filter_warning) {
    return write_copy(pdf_out, state, options, reader_attributes(state, user), phase, user, filter_warning);
}

}  // namespace orvane::pdf
