#include "pdf/library/library_carry.h"

#include <set>
#include <unordered_set>

#include "base/limits.h"
#include "base/ports.h"
#include "pdf/carry/destination_value.h"
#include "pdf/carry/named_destinations.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/text_string.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/outline_writer.h"

namespace orvane::pdf {

const pdf_object* form_field_list(reader_state& state, const pdf_object& acro_form) {
    const pdf_object* fields = acro_form.is_dictionary() ? acro_form.get("Fields") : nullptr;
    if (!fields) return nullptr;
    const pdf_object& value = resolved(state, *fields);
    return value.is_array() ? &value : nullptr;
}

std::vector<std::size_t> carry_context::catalog_order() const {
    std::vector<std::size_t> order{first};
    for (std::size_t s = 0; s < out.source_count(); ++s)
        if (s != first) order.push_back(s);
    return order;
}

carry_context::carry_context(library_output& output, std::vector<std::string_view> files,
                             std::vector<carry_page> placed, std::vector<std::string> file_names,
                             std::size_t kept_catalog)
    : out(output),
      bytes(std::move(files)),
      names(std::move(file_names)),
      first(kept_catalog),
      pages(std::move(placed)),
      page_index(output.source_count()),
      first_copy(output.source_count()),
      first_showing(output.source_count()),
      form(output.source_count(), false),
      widgets(output.source_count()) {
    plans.reserve(out.source_count());
    for (std::size_t s = 0; s < out.source_count(); ++s) plans.emplace_back(out.source(s));
    for (std::size_t s = 0; s < out.source_count(); ++s) {
        widgets[s].reserve(out.source(s).last_obj);
        const auto& list = out.source(s).pages;
        for (std::size_t i = 0; i < list.size(); ++i)
            page_index[s].emplace(list[i].number, static_cast<int>(i));
    }
    for (std::size_t k = 0; k < pages.size(); ++k) first_copy[pages[k].source].emplace(pages[k].page, k);
    // A page the tree lists again leads to its first showing that stays,
    // though the first of its listings is gone.
    std::vector<std::unordered_map<std::int64_t, int>> listing(out.source_count());
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const std::size_t s = pages[k].source;
        const int i = pages[k].page;
        const auto& list = out.source(s).pages;
        if (i < 0 || static_cast<std::size_t>(i) >= list.size()) continue;
        std::int64_t number = list[static_cast<std::size_t>(i)].number;
        const auto& listed = out.source(s).listed_pages;
        if (const auto shown = listed.find(number); shown != listed.end()) number = shown->second;
        const auto [at, fresh] = listing[s].emplace(number, i);
        if (!fresh && at->second <= i) continue;
        at->second = i;
        first_showing[s][number] = first_copy[s].at(i);
    }
}

std::optional<std::size_t> carry_context::shown_at(std::size_t s, std::optional<std::int64_t> page,
                                                   std::optional<int> index) const {
    if (index) {
        if (const auto copy = first_copy[s].find(*index); copy != first_copy[s].end()) return copy->second;
        const auto& list = out.source(s).pages;
        if (*index < 0 || static_cast<std::size_t>(*index) >= list.size()) return std::nullopt;
        page = list[static_cast<std::size_t>(*index)].number;
    }
    if (!page) return std::nullopt;
    const auto& listed = out.source(s).listed_pages;
    if (const auto shown = listed.find(*page); shown != listed.end()) page = shown->second;
    const auto shown = first_showing[s].find(*page);
    if (shown == first_showing[s].end()) return std::nullopt;
    return shown->second;
}

namespace {

// The entries of a source's attachments, as its plan reads them, by the
// bytes each string stands for, with the string as written and its value;
// of a string listed twice, the first.
using catalog_tree_entries = std::map<std::string, std::pair<std::string, const pdf_object*>>;

catalog_tree_entries read_attachments(const carry_plan& plan) {
    catalog_tree_entries found;
    // A tree that cannot be read lists nothing; the source's own damage is
    // reported where the page is read.
    base::silent_user_port quiet;
    for (const name_tree_entry& entry : plan.attachment_entries(quiet))
        found.emplace(entry.key, std::pair{entry.written, entry.value});
    return found;
}

bool is_name_of(const pdf_object* value, std::string_view name) { return value && value->is_name(name); }

class carry {
public:
    // Each source's names are the one reading its plan gives, as the copy
    // path's are.
    explicit carry(carry_context& c) : c_(c), out_(c.out) {
        for (std::size_t s = 0; s < out_.source_count(); ++s) {
            read_.push_back(c_.plans[s].names(quiet_));
            names_.push_back(&read_.back()->list);
        }
    }

    void annotations() {
        std::unordered_set<std::int64_t> used, placed;
        for (std::size_t k = 0; k < c_.pages.size(); ++k) {
            // A source cut short under the run is refused at the write:
            // nothing more is read of it.
            if (out_.source(c_.pages[k].source).source_cut) return;
            // The page is made here, edited once and written: a long
            // form's pages made ahead, or held for the rest of the run,
            // would hold several times the file.
            if (c_.make_page) c_.make_page(k);
            page_annotations(k, used, placed);
            out_.finish(c_.pages[k].object);
        }
    }

    // The outline of every source; `notes` learns of each source whose
    // outline is nested deeper than the output keeps.
    std::optional<std::int64_t> outline(std::vector<std::string>& notes) {
        std::vector<outline_entry> all;
        for (std::size_t s = 0; s < out_.source_count(); ++s) {
            reader_state& state = out_.source(s);
            const outline_tree tree = read_outline_tree(state, kept_outline_levels);
            outline_targets targets;
            targets.lead = [this, s](const pdf_object& item) { return lead_of(s, item); };
            targets.carried = [this, s](const pdf_object& action) { return out_.carried(s, action); };
            const std::size_t before = all.size();
            for (outline_entry& entry : read_outline_entries(state, tree, targets)) {
                if (entry.parent != outline_tree::no_parent) entry.parent += before;
                all.push_back(std::move(entry));
            }
            if (tree.cut) {
                const std::string levels = std::to_string(base::limits::max_tree_depth + 1);
                notes.push_back((s < c_.names.size() ? c_.names[s] : "file " + std::to_string(s + 1)) +
                                "'s bookmarks are nested deeper than " + levels +
                                " levels; the output keeps the first " + levels + ".");
            }
        }
        std::vector<outline_object> written = write_outline(
            std::move(all), [this] { return out_.make(pdf_object::dictionary()); }, set_dest);
        if (written.empty()) return std::nullopt;
        for (outline_object& o : written) *out_.editable(o.number) = std::move(o.dictionary);
        return written.front().number;
    }

    // Named destinations whose page is in the output, each form where it
    // stood. Of a name two sources give, the first source's keeps it and
    // the later one's is kept under a name of its own; the links, bookmarks
    // and open action that named it lead where it leads.
    void destinations(carried_catalog& catalog) {
        merged_destinations merged =
            merge_named_destinations(names_, [this](std::size_t s, const pdf_object* value) {
                return dest_at(s, explicit_destination(out_.source(s), *names_[s], value, quiet_, true));
            });
        if (merged.dests) catalog.dests = out_.make(std::move(*merged.dests));
        if (!merged.strings.empty()) catalog.names = out_.make(flat_name_tree(merged.strings));
    }

    // The kept catalog's open action: a go-to leads to its destination's
    // page in the output, and goes with that page; any other action stays.
    void open_action(carried_catalog& catalog) {
        if (out_.source_count() == 0) return;
        const std::size_t p = c_.first;
        reader_state& first = out_.source(p);
        const pdf_object* action = c_.plans[p].opening_action();
        if (!action) return;
        const pdf_object& value = resolved(first, *action);
        const bool go_to = value.is_dictionary() && is_name_of(resolved_entry(first, value, "S"), "GoTo");
        if (value.is_dictionary() && value.has("S") && !go_to) {
            catalog.open_action = out_.carried(p, *action);
            return;
        }
        auto made = new_dest(p, go_to ? value.get("D") : action);
        if (!made) return;
        if (!go_to) {
            catalog.open_action = std::move(*made);
            return;
        }
        pdf_object jump = pdf_object::dictionary(made_blanks::between);
        jump.set("S", pdf_object::name("GoTo"));
        jump.set("D", std::move(*made));
        catalog.open_action = std::move(jump);
    }

    // The attachments: the kept catalog's as it holds them where no other
    // source attaches a file; else every source's in one tree, another
    // source's under a name of its own where the kept catalog or a source
    // before gives its name, and the other sources' associated files (/AF)
    // listed after the kept catalog's.
    void attachments(carried_catalog& catalog) {
        if (out_.source_count() == 0) return;
        const std::vector<std::size_t> order = c_.catalog_order();
        std::vector<catalog_tree_entries> files(out_.source_count());
        bool later = false;
        for (std::size_t k = 1; k < order.size(); ++k) {
            files[order[k]] = read_attachments(c_.plans[order[k]]);
            later = later || !files[order[k]].empty();
        }
        const pdf_object* own = c_.plans[c_.first].attachments();
        if (!later) {
            if (own) catalog.embedded_files = out_.carried(c_.first, *own);
            return;
        }
        files[c_.first] = read_attachments(c_.plans[c_.first]);
        std::set<std::string> taken;
        for (const catalog_tree_entries& entries : files)
            for (const auto& entry : entries) taken.insert(entry.first);
        // A name tree lists its strings in the order of their bytes.
        flat_name_entries listed;
        std::set<std::string> given;
        for (const std::size_t s : order) {
            for (const auto& [key, entry] : files[s]) {
                std::string written = entry.first;
                if (!given.insert(key).second) {
                    const std::string fresh = name_of_its_own(key, taken);
                    given.insert(fresh);
                    written = pdf_object::string_of(fresh).write();
                }
                std::string bytes = string_token_bytes(written);
                listed.emplace(std::move(bytes),
                               std::pair{std::move(written), out_.carried(s, *entry.second)});
            }
        }
        catalog.embedded_files = out_.ref(out_.make(flat_name_tree(listed)));
        associated_files(catalog);
    }

    // The document information and /ID of the source whose catalog is
    // kept: the writer keeps the first half of an /ID it finds and makes
    // the second from the content, as a changed file should have it.
    void information(carried_catalog& catalog) {
        if (out_.source_count() == 0) return;
        const std::size_t p = c_.first;
        reader_state& first = out_.source(p);
        const object_text_parts trailer = parse_object_text(first.trailer_object);
        const pdf_object& dict = trailer.value;
        if (const pdf_object* info = dict.get("Info")) {
            if (const auto ref = reference_of(info)) {
                if (cached_object(first, ref->number).is_dictionary())
                    catalog.info = out_.numbered(p, ref->number);
            } else if (info->is_dictionary()) {
                catalog.info = out_.make(out_.carried(p, *info));
            }
        }
        // A broken /ID is not carried: the writer makes both halves.
        if (const pdf_object* id = dict.get("ID"); id && well_formed_id(*id))
            catalog.id_first = std::string(id->items()[0].source());
    }

private:
    // The files each other source's catalog associates with its document,
    // after the kept catalog's (catalog.kept /AF).
    void associated_files(carried_catalog& catalog) {
        pdf_object list = pdf_object::array(made_blanks::between);
        bool later = false;
        for (const std::size_t s : c_.catalog_order()) {
            const pdf_object& root = catalog_object(out_.source(s));
            const pdf_object* af = root.is_dictionary() ? root.get("AF") : nullptr;
            const pdf_object* items = af ? &resolved(out_.source(s), *af) : nullptr;
            if (!items || !items->is_array()) continue;
            for (const pdf_object& item : items->items()) list.push_back(out_.carried(s, item));
            later = later || (s != c_.first && !items->items().empty());
        }
        if (later) catalog.kept.set("AF", std::move(list));
    }

    // A destination array of source `s`, or nullptr, by the one
    // destination rule (explicit_destination).
    const pdf_object* explicit_dest(std::size_t s, const pdf_object* dest) {
        return explicit_destination(out_.source(s), *names_[s], dest, quiet_);
    }

    // The output page that shows a source destination's page: its first
    // copy; `gone` when the page is not in the output, `nowhere` when the
    // destination names no page of the source.
    struct output_page {
        outline_lead::kind is = outline_lead::kind::nowhere;
        std::int64_t object = 0;
    };
    output_page target_page(std::size_t s, const pdf_object* array) {
        if (!array) return {};
        const destination_target target = target_of(*array, out_.source(s).pages.size());
        std::optional<int> index;
        if (target.page) {
            const auto it = c_.page_index[s].find(target.page->number);
            if (it != c_.page_index[s].end()) index = it->second;
        } else if (target.index) {
            index = static_cast<int>(*target.index);
        }
        if (!index) return {};
        const auto copy = c_.shown_at(s, std::nullopt, index);
        if (!copy) return {outline_lead::kind::gone, 0};
        return {outline_lead::kind::kept, c_.pages[*copy].object};
    }

    // The destination rebuilt for the output: its page replaced by the output
    // page, the view kept.
    std::optional<pdf_object> new_dest(std::size_t s, const pdf_object* dest) {
        return dest_at(s, explicit_dest(s, dest));
    }

    // Destination array `array` of source `s` rebuilt for the output;
    // nullopt where its page is not in the output.
    std::optional<pdf_object> dest_at(std::size_t s, const pdf_object* array) {
        return made_dest(array, target_page(s, array));
    }

    std::optional<pdf_object> made_dest(const pdf_object* array, const output_page& page) {
        if (page.is != outline_lead::kind::kept) return std::nullopt;
        pdf_object made = pdf_object::array(made_blanks::between);
        made.push_back(pdf_object());
        const auto& items = array->items();
        for (std::size_t i = 1; i < items.size(); ++i) {
            const object_kind kind = items[i].kind();
            const bool scalar = kind == object_kind::number || kind == object_kind::name ||
                                kind == object_kind::boolean || kind == object_kind::null;
            // A null of its own text: one of none reads as no entry, and
            // the array would lose its place.
            made.push_back(scalar ? items[i] : pdf_object::of("null"));
        }
        // The page is copied as it stands: its spot stays where it was.
        place_destination(made, page.object, placement{});
        return made;
    }

    // Where a link or bookmark of source `s` leads in the output, by the one
    // holder rule (destination_held) and the one destination rule.
    outline_lead lead_of(std::size_t s, const pdf_object& item) {
        const held_destination held = destination_held(out_.source(s), item);
        if (!held.holds) return {outline_lead::kind::none, std::nullopt};
        const pdf_object* array = held.value ? explicit_dest(s, held.value) : nullptr;
        const output_page page = target_page(s, array);
        return {page.is, made_dest(array, page)};
    }

    // Points `item` (a link annotation or an outline item of the output) at
    // `dest`, in the form it had: a /Dest, or a go-to action of its own.
    static void set_dest(pdf_object& item, pdf_object dest, bool as_action) {
        if (as_action) {
            pdf_object action = pdf_object::dictionary(made_blanks::between);
            action.set("S", pdf_object::name("GoTo"));
            action.set("D", std::move(dest));
            item.set("A", std::move(action));
            item.erase("Dest");
        } else {
            item.set("Dest", std::move(dest));
            item.erase("A");
        }
    }

    void page_annotations(std::size_t k, std::unordered_set<std::int64_t>& used,
                          std::unordered_set<std::int64_t>& placed) {
        const carry_page& at = c_.pages[k];
        const std::size_t s = at.source;
        reader_state& state = out_.source(s);
        // The source page is read once here and not kept.
        pdf_object page_own;
        const pdf_object& source_page =
            object_once(state, state.pages[static_cast<std::size_t>(at.page)].number, page_own);
        const pdf_object* listed = resolved_entry(state, source_page, "Annots");
        if (!listed) return;
        // Read from a copy: the list's items would otherwise stay parsed in
        // a cached page for the rest of the run.
        const pdf_object list = *listed;
        const pdf_object* annots = &list;
        pdf_object* page = out_.editable(at.object);
        if (!page) return;
        if (!annots->is_array()) {
            page->erase("Annots");
            return;
        }
        pdf_object kept = pdf_object::array(made_blanks::between);
        // Each annotation this copy of the page lists, by the output's
        // number of its source object: the output object that stands for it
        // on this page. A note's /Popup, a popup's /Parent and a reply's
        // /IRT lead within the copy.
        annotation_showings own_copy;
        struct paired {
            std::size_t item;               // its index in `kept`
            std::optional<std::int64_t> v;  // its output object; none for one written in place
        };
        std::vector<paired> pairs;
        for (const pdf_object& item : annots->items()) {
            // Each annotation is read once here and not kept: a long
            // form's widgets would hold the cache for the rest of the run.
            const auto ref = reference_of(item);
            pdf_object own;
            const pdf_object& annot = ref ? object_once(state, ref->number, own) : item;
            if (!annot.is_dictionary()) continue;
            std::optional<std::int64_t> v;
            if (ref) v = out_.numbered(s, ref->number);
            const std::optional<std::int64_t> source_v = v;
            std::optional<pdf_object> direct;
            if (!v) direct = out_.carried(s, item);
            const auto target = [&]() -> pdf_object* { return v ? out_.editable(*v) : &*direct; };
            const bool widget = c_.form[s] && ref && is_widget(annot);
            if (widget) {
                widget_places& places = c_.widgets[s];
                if (!used.insert(*v).second) {
                    v = out_.make(out_.carried(s, annot));
                    places.place_extra(ref->number, *v);
                } else {
                    places.place_first(ref->number, *v);
                }
            }
            const bool link = is_name_of(annot.get("Subtype"), "Link");
            outline_lead lead = lead_of(s, annot);
            // A link whose page is not in the output goes with it; one
            // that names no page of its source stays, opening nothing, as
            // readers read it there.
            if (lead.is == outline_lead::kind::gone && link) continue;
            const bool dest = lead.is != outline_lead::kind::none;
            std::optional<pdf_object> made = std::move(lead.dest);
            // A page placed twice shares no annotation object with its
            // first copy: each copy takes annotations of its own.
            bool copied = false;
            if (!widget && v && !placed.insert(*v).second) {
                v = out_.make(out_.carried(s, annot));
                copied = true;
            }
            if (dest) {
                if (pdf_object* t = target()) {
                    if (made) {
                        set_dest(*t, std::move(*made), !annot.has("Dest"));
                    } else {
                        // Another annotation (a button) stays, without the
                        // jump to a page that is gone or none.
                        t->erase("Dest");
                        t->erase("A");
                    }
                }
            }
            // An annotation that names its page names this copy. One that
            // names it already stays as its source holds it: asked of the
            // annotation as read here, unless the output holds it as a
            // value of its own already.
            if (widget || annot.has("P")) {
                const pdf_object* p = annot.get("P");
                bool names_page = false;
                if (direct) {
                    const pdf_object* q = direct->get("P");
                    names_page = q && q->is_reference() && q->ref_number() == at.object;
                } else if (v) {
                    names_page = out_.held(*v) ? out_.refers_to(*v, "P", at.object)
                                               : p && out_.leads_to(s, *p, at.object);
                }
                if (!names_page)
                    if (pdf_object* t = target()) t->set("P", out_.ref(at.object));
            }
            if (source_v && v) own_copy.add(at.object, *source_v, *v);
            if (copied || direct) {
                bool points = false;
                for_each_annotation_pointer(annot, [&](const char*, std::int64_t) { points = true; });
                if (points) pairs.push_back({kept.items().size(), direct ? std::nullopt : v});
            }
            kept.push_back(v ? out_.ref(*v) : std::move(*direct));
        }
        for (const paired& pair : pairs)
            if (pdf_object* t = pair.v ? out_.editable(*pair.v) : kept.edit_item(pair.item))
                own_copy.point_within(at.object, *t);
        if (kept.items().empty())
            page->erase("Annots");
        else
            page->set("Annots", std::move(kept));
    }

    carry_context& c_;
    library_output& out_;
    std::vector<std::shared_ptr<const source_names>> read_;
    std::vector<const named_destination_list*> names_;
    // The sources' damage is reported where their pages are read.
    base::silent_user_port quiet_;
};

}  // namespace

carried_catalog carry_document_structure(carry_context& context) {
    carried_catalog catalog;
    for (std::size_t s = 0; s < context.out.source_count(); ++s) {
        reader_state& state = context.out.source(s);
        const pdf_object* acro = resolved_entry(state, catalog_object(state), "AcroForm");
        const pdf_object* fields = acro ? form_field_list(state, *acro) : nullptr;
        // One item is enough: the cache's form does not parse every
        // field's reference for it. A form that lists its fields otherwise
        // than in an array has those its pages' widgets belong to.
        bool any = acro && acro->is_dictionary() && !fields && !fields_of_pages(state).empty();
        if (fields) {
            std::string_view first;
            any = fields->source().empty() ? !fields->items().empty()
                                           : first_array_items(fields->source(), &first, 1) > 0;
        }
        context.form[s] = any;
    }
    carry c(context);
    // The widgets of a page placed again become its own before the form
    // gathers its fields.
    c.annotations();
    catalog.acro_form = carry_form(context);
    catalog.page_labels = carry_page_labels(context);
    catalog.extensions = carry_extensions(context);
    catalog.optional_content = carry_optional_content(context);
    catalog.outlines = c.outline(catalog.notes);
    c.destinations(catalog);
    carry_kept_entries(context, catalog);
    c.open_action(catalog);
    c.attachments(catalog);
    c.information(catalog);
    return catalog;
}

}  // namespace orvane::pdf
