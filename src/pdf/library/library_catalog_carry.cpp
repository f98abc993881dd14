// The catalog entries an output keeps besides its outline, destinations,
// form and labels (each carried by its own module in pdf/carry): the
// extensions, the layers, the output intents, the attachments, the entries
// kept as they stand, and the document information and /ID.
#include "pdf/library/library_catalog_carry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "base/ports.h"
#include "geometry/number_text.h"
#include "pdf/fields/field_view.h"
#include "pdf/lexer.h"
#include "pdf/name_of_its_own.h"
#include "pdf/page/catalog_table.h"
#include "pdf/page/fonts.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/optional_content.h"
#include "pdf/reader/source_objects.h"
#include "pdf/reader/stream_coding.h"
#include "pdf/reader/text_string.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

std::optional<pdf_object> carry_extensions(carry_context& context) {
    library_output& out = context.out;
    std::optional<pdf_object> extensions;
    // Each developer's extension as the first source that names it gives it:
    // the output still needs what the sources' content was written for.
    for (std::size_t s = 0; s < out.source_count(); ++s) {
        reader_state& state = out.source(s);
        const pdf_object* own = resolved_entry(state, catalog_object(state), "Extensions");
        if (!own || !own->is_dictionary()) continue;
        if (!extensions) extensions = pdf_object::dictionary(made_blanks::between);
        for (const dictionary_entry& e : own->entries())
            if (!extensions->has(e.key)) extensions->set(e.key, out.carried(s, e.value));
    }
    return extensions;
}

}  // namespace orvane::pdf

namespace orvane::pdf {

namespace {

// The object numbers an array of references in `dictionary` names.
std::unordered_set<std::int64_t> referenced_in(reader_state& state, const pdf_object* dictionary,
                                               std::string_view key) {
    std::unordered_set<std::int64_t> numbers;
    const pdf_object* list =
        dictionary && dictionary->is_dictionary() ? resolved_entry(state, *dictionary, key) : nullptr;
    if (list && list->is_array())
        for (const pdf_object& item : list->items())
            if (const auto ref = reference_of(item)) numbers.insert(ref->number);
    return numbers;
}

// The layers of several files in one /OCProperties. The default
// configuration lists every group on or off as its own file's gave it: a
// file whose base state is off leaves off every group it does not turn on.
class layer_merge {
public:
    explicit layer_merge(library_output& out) : out_(out) {}

    void add(std::size_t s, const pdf_object& properties) {
        reader_state& state = out_.source(s);
        const pdf_object* d = resolved_entry(state, properties, "D");
        if (d && !d->is_dictionary()) d = nullptr;
        const pdf_object* base = d ? resolved_entry(state, *d, "BaseState") : nullptr;
        const bool base_off = base && base->is_name("OFF");
        const std::unordered_set<std::int64_t> on = referenced_in(state, d, "ON");
        const std::unordered_set<std::int64_t> off = referenced_in(state, d, "OFF");
        pdf_object own_groups = pdf_object::array(made_blanks::between);
        if (const pdf_object* groups = resolved_entry(state, properties, "OCGs");
            groups && groups->is_array()) {
            for (const pdf_object& item : groups->items()) {
                // A group is an object of its own, named by reference from
                // the content that it marks.
                const auto ref = reference_of(item);
                if (!ref) continue;
                const std::int64_t v = out_.numbered(s, ref->number);
                if (!listed_.insert(v).second) continue;
                keep_apart(s, ref->number, v);
                groups_.push_back(out_.ref(v));
                own_groups.push_back(out_.ref(v));
                const bool shown = base_off ? on.count(ref->number) != 0 : off.count(ref->number) == 0;
                (shown ? on_ : off_).push_back(out_.ref(v));
            }
        }
        if (d) {
            for (const std::string_view key : {"Name", "Creator", "Intent", "ListMode"})
                if (const pdf_object* value = d->get(key); value && !first_.has(key))
                    first_.set(key, out_.carried(s, *value));
            for (auto& [key, merged] : lists_) {
                const pdf_object* list = resolved_entry(state, *d, key);
                if (!list || !list->is_array()) continue;
                if (key == "Order") has_order_ = true;
                for (const pdf_object& item : list->items()) merged.push_back(out_.carried(s, item));
            }
        }
        // A file that leaves the order of its layers to the viewer still
        // has them listed beside another file's ordered ones.
        if (!d || !resolved_entry(state, *d, "Order")) unordered_.push_back(std::move(own_groups));
        if (const pdf_object* configs = resolved_entry(state, properties, "Configs");
            configs && configs->is_array())
            for (const pdf_object& item : configs->items()) configs_.push_back(out_.carried(s, item));
    }

    pdf_object merged() {
        pdf_object d = first_;
        if (!on_.items().empty()) d.set("ON", std::move(on_));
        if (!off_.items().empty()) d.set("OFF", std::move(off_));
        for (auto& [key, merged] : lists_) {
            if (key == "Order" && has_order_)
                for (const pdf_object& groups : unordered_)
                    for (const pdf_object& group : groups.items()) merged.push_back(group);
            if (!merged.items().empty()) d.set(key, std::move(merged));
        }
        pdf_object properties = pdf_object::dictionary(made_blanks::between);
        properties.set("OCGs", std::move(groups_));
        properties.set("D", std::move(d));
        if (!configs_.items().empty()) properties.set("Configs", std::move(configs_));
        return properties;
    }

private:
    // A value as a reader that tells groups apart by what they hold
    // compares it: entries in key order, strings by their bytes.
    static void compared_text(const pdf_object& value, std::string& out) {
        if (value.is_dictionary()) {
            std::vector<const dictionary_entry*> entries;
            for (const dictionary_entry& e : value.entries()) entries.push_back(&e);
            std::sort(entries.begin(), entries.end(),
                      [](const dictionary_entry* a, const dictionary_entry* b) { return a->key < b->key; });
            out += "<<";
            for (const dictionary_entry* e : entries) {
                out += "/" + e->key + " ";
                compared_text(e->value, out);
                out += " ";
            }
            out += ">>";
        } else if (value.is_array()) {
            out += "[";
            for (const pdf_object& item : value.items()) {
                compared_text(item, out);
                out += " ";
            }
            out += "]";
        } else if (value.is_string()) {
            const std::string bytes = string_bytes(&value);
            out += "(" + std::to_string(bytes.size()) + ":" + bytes + ")";
        } else {
            out += value.write();
        }
    }

    // MuPDF takes a group for any group that holds the same entries: two
    // files' "Dieline" groups, one on and one off, would share one state.
    // A group that reads as one listed before states its intent again
    // (the same intents, once more each time), which changes nothing of
    // what it means and tells it apart.
    void keep_apart(std::size_t s, std::int64_t number, std::int64_t v) {
        reader_state& state = out_.source(s);
        pdf_object own;
        const pdf_object& source = object_once(state, number, own);
        if (!source.is_dictionary()) return;
        pdf_object group = out_.carried(s, source);
        std::string text;
        compared_text(group, text);
        if (seen_.insert(text).second) return;
        // The intents it is used for; a group that names none is for viewing.
        std::vector<pdf_object> intents;
        if (const pdf_object* intent = resolved_entry(state, source, "Intent"); intent && intent->is_array())
            intents = intent->items();
        else if (intent && intent->is_name())
            intents.push_back(*intent);
        else
            intents.push_back(pdf_object::name("View"));
        pdf_object stated = pdf_object::array(made_blanks::between);
        for (;;) {
            for (const pdf_object& intent : intents) stated.push_back(intent);
            group.set("Intent", stated);
            text.clear();
            compared_text(group, text);
            if (seen_.insert(text).second) break;
        }
        if (pdf_object* edited = out_.editable(v)) edited->set("Intent", std::move(stated));
    }

    library_output& out_;
    std::unordered_set<std::int64_t> listed_;
    std::unordered_set<std::string> seen_;  // the groups listed, as compared_text gives them
    pdf_object groups_ = pdf_object::array(made_blanks::between);
    pdf_object on_ = pdf_object::array(made_blanks::between);
    pdf_object off_ = pdf_object::array(made_blanks::between);
    pdf_object first_ = pdf_object::dictionary(made_blanks::between);
    pdf_object configs_ = pdf_object::array(made_blanks::between);
    std::vector<std::pair<std::string, pdf_object>> lists_{
        {"Order", pdf_object::array(made_blanks::between)},
        {"RBGroups", pdf_object::array(made_blanks::between)},
        {"Locked", pdf_object::array(made_blanks::between)},
        {"AS", pdf_object::array(made_blanks::between)}};
    std::vector<pdf_object> unordered_;  // the groups of each file without an /Order
    bool has_order_ = false;
};

}  // namespace

std::optional<pdf_object> carry_optional_content(carry_context& context) {
    library_output& out = context.out;
    // Each source's layers as its placed pages name them: a layer only a
    // page left out draws is listed no more. A source all of whose pages
    // are placed keeps its list as it stands.
    std::vector<std::vector<std::int64_t>> placed(out.source_count());
    for (const carry_page& page : context.pages)
        if (page.source < placed.size() && page.page >= 0 &&
            static_cast<std::size_t>(page.page) < out.source(page.source).pages.size())
            placed[page.source].push_back(
                out.source(page.source).pages[static_cast<std::size_t>(page.page)].number);
    std::vector<std::pair<std::size_t, pdf_object>> layered;
    for (std::size_t s = 0; s < out.source_count(); ++s) {
        reader_state& state = out.source(s);
        const pdf_object* properties = resolved_entry(state, catalog_object(state), "OCProperties");
        if (!properties || !properties->is_dictionary()) continue;
        std::vector<std::int64_t>& pages = placed[s];
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        std::set<std::int64_t> every;
        for (const auto& page : state.pages) every.insert(page.number);
        if (pages.size() == every.size()) {
            layered.emplace_back(s, *catalog_object(state).get("OCProperties"));
            continue;
        }
        if (auto listed = layers_listed(state, *properties, layers_named(state, pages)))
            layered.emplace_back(s, std::move(*listed));
    }
    if (layered.empty()) return std::nullopt;
    if (layered.size() == 1) return out.carried(layered.front().first, layered.front().second);
    layer_merge merge(out);
    for (const auto& [s, properties] : layered) {
        const pdf_object& listed =
            properties.is_reference() ? source_object(out.source(s), properties.ref_number()) : properties;
        merge.add(s, listed);
    }
    return merge.merged();
}

}  // namespace orvane::pdf

namespace orvane::pdf {

std::optional<pdf_object> carry_threads(carry_context& context) {
    library_output& out = context.out;
    pdf_object threads = pdf_object::array(made_blanks::between);
    for (const std::size_t s : context.catalog_order()) {
        reader_state& state = out.source(s);
        const pdf_object* listed = resolved_entry(state, catalog_object(state), "Threads");
        if (!listed || !listed->is_array()) continue;
        std::vector<reference> given;
        for (const pdf_object& item : listed->items())
            if (const auto thread = reference_of(item)) given.push_back(*thread);
        for (const reference& thread_ref : given) {
            std::optional<reference> bead_ref;
            std::optional<pdf_object> information;
            {
                pdf_object own;
                const pdf_object& thread = object_once(state, thread_ref.number, own);
                if (!thread.is_dictionary()) continue;
                bead_ref = reference_of(thread.get("F"));
                if (const pdf_object* info = thread.get("I")) information = out.carried(s, *info);
            }
            // The beads in the order the thread runs, once each: a chain
            // that never comes back to its first ends where it repeats.
            std::vector<std::int64_t> made;
            std::unordered_set<std::int64_t> seen;
            while (bead_ref && seen.insert(bead_ref->number).second) {
                pdf_object own;
                const pdf_object& bead = object_once(state, bead_ref->number, own);
                if (!bead.is_dictionary()) break;
                const auto page = reference_of(bead.get("P"));
                const auto shown = page ? context.shown_at(s, page->number, std::nullopt) : std::nullopt;
                if (shown) {
                    pdf_object copy = pdf_object::dictionary(made_blanks::between);
                    copy.set("Type", pdf_object::name("Bead"));
                    copy.set("P", out.ref(context.pages[*shown].object));
                    if (const pdf_object* rect = bead.get("R")) copy.set("R", out.carried(s, *rect));
                    made.push_back(out.make(std::move(copy)));
                    context.page_beads[*shown].push_back(made.back());
                }
                bead_ref = reference_of(bead.get("N"));
            }
            if (made.empty()) continue;
            pdf_object thread = pdf_object::dictionary(made_blanks::between);
            thread.set("Type", pdf_object::name("Thread"));
            thread.set("F", out.ref(made.front()));
            if (information) thread.set("I", std::move(*information));
            const std::int64_t made_thread = out.make(std::move(thread));
            for (std::size_t k = 0; k < made.size(); ++k) {
                pdf_object* bead = out.editable(made[k]);
                if (!bead) continue;
                if (k == 0) bead->set("T", out.ref(made_thread));
                bead->set("N", out.ref(made[(k + 1) % made.size()]));
                bead->set("V", out.ref(made[(k + made.size() - 1) % made.size()]));
            }
            threads.push_back(out.ref(made_thread));
        }
    }
    if (threads.items().empty()) return std::nullopt;
    return threads;
}

namespace {

// The output's catalog is made of its own from the pages placed of every
// source, which it shows re-mapped: an entry the catalog table does not keep
// for such an output is rebuilt by its module or left out.
bool kept_as_it_stands(const dictionary_entry& entry) {
    return catalog_key_fate(entry.key, output_kind::pages_remapped) == catalog_fate::kept;
}

// The output condition a file's catalog names: the identifier of its
// PDF/X output intent (else of its first intent) and its profile.
struct output_condition {
    std::string identifier;
    reader_state* state = nullptr;
    std::optional<std::int64_t> profile;  // the profile stream's object number
};

std::string text_of(const pdf_object* value) {
    if (!value || !value->is_string()) return {};
    return decode_text_string(value->source().empty() ? value->write() : std::string(value->source()));
}

// A stream's data as stored, and its filters' names as the reader reads them.
std::pair<std::string_view, std::vector<std::string>> stored_stream(reader_state& state,
                                                                    std::int64_t number) {
    const std::string_view text = source_object_text(state, number);
    pdf_object own;
    stream_coding coding;
    const pdf_object& stream = object_once(state, number, text, own);
    read_stream_coding(state, stream, coding);
    return {get_stream_data(state, text, stream), std::move(coding.filters)};
}

// A stream's data decoded as its coding says; as it is stored where it
// cannot be undone (two profiles are then told apart by their bytes).
std::string stream_bytes(reader_state& state, std::int64_t number) {
    opened_stream opened = open_stream(state, number);
    if (!opened.ok) return std::string(stored_stream(state, number).first);
    return std::move(opened.bytes);
}

// Whether two conditions name one profile: the same bytes as stored, or
// else decoded (a profile is decoded only where two files store it apart).
bool same_profile(const output_condition& a, const output_condition& b) {
    if (!a.profile || !b.profile) return a.profile.has_value() == b.profile.has_value();
    const auto stored_a = stored_stream(*a.state, *a.profile);
    const auto stored_b = stored_stream(*b.state, *b.profile);
    if (stored_a == stored_b) return true;
    return stream_bytes(*a.state, *a.profile) == stream_bytes(*b.state, *b.profile);
}

std::optional<output_condition> condition_of(reader_state& state) {
    const pdf_object* intents = resolved_entry(state, catalog_object(state), "OutputIntents");
    if (!intents || !intents->is_array()) return std::nullopt;
    const pdf_object* chosen = nullptr;
    for (const pdf_object& item : intents->items()) {
        const pdf_object& intent = resolved(state, item);
        if (!intent.is_dictionary()) continue;
        const pdf_object* kind = resolved_entry(state, intent, "S");
        if (kind && kind->is_name("GTS_PDFX")) {
            chosen = &intent;
            break;
        }
        if (!chosen) chosen = &intent;
    }
    if (!chosen) return std::nullopt;
    output_condition condition;
    condition.identifier = text_of(resolved_entry(state, *chosen, "OutputConditionIdentifier"));
    if (condition.identifier.empty()) condition.identifier = text_of(resolved_entry(state, *chosen, "Info"));
    condition.state = &state;
    if (const auto profile = reference_of(chosen->get("DestOutputProfile")))
        condition.profile = profile->number;
    return condition;
}

// What the user is told of a later file made for another output condition
// than the output keeps (the first file's), or of none where the first
// names one (an RGB file after a press file): the output's pages then hold
// pages made for no press; empty when both name the same one, or none.
std::string condition_note(const std::optional<output_condition>& first, const std::string& first_name,
                           const std::optional<output_condition>& later, const std::string& later_name) {
    if (!later && !first) return {};
    if (!later)
        return later_name + " is made for no output condition, which " + first_name + " names (" +
               (first->identifier.empty() ? "unnamed" : first->identifier) + "); the output keeps " +
               first_name + "'s.";
    const std::string named = later->identifier.empty() ? "an unnamed output condition" : later->identifier;
    if (!first)
        return later_name + " is made for the output condition " + named + ", which " + first_name +
               " does not name; the output names none.";
    if (first->identifier != later->identifier)
        return later_name + " is made for another output condition (" + named + ") than " + first_name +
               " (" + (first->identifier.empty() ? "unnamed" : first->identifier) + "); the output keeps " +
               first_name + "'s.";
    if (!same_profile(*first, *later))
        return later_name + " is made for " + named + " with another ICC profile than " + first_name +
               "; the output keeps " + first_name + "'s.";
    return {};
}

}  // namespace

namespace {

// The kept catalog's entries the output makes again from the source's, as
// the catalog rewrite does: the tagged mark without its structure tree,
// the print range on the output pages that show its pages, the opening
// mode (gone where the outline is: output_catalog). nullopt for any other
// entry, or where nothing of it is left.
std::optional<pdf_object> remade_entry(carry_context& context, std::string_view key) {
    // Only these are read: another entry (a /Dests dictionary of many
    // names) made a value would cost many times its text.
    if (key != "MarkInfo" && key != "PageMode" && key != "ViewerPreferences") return std::nullopt;
    reader_state& first = context.out.source(context.first);
    const pdf_object* value = resolved_entry(first, catalog_object(first), key);
    if (!value) return std::nullopt;
    if (key == "MarkInfo") return marks_without_tree(*value);
    if (key == "PageMode") return *value;
    if (key == "ViewerPreferences") {
        std::vector<std::int64_t> shown;
        shown.reserve(context.pages.size());
        for (const carry_page& page : context.pages)
            shown.push_back(page.source == context.first ? page.page : -1);
        return preferences_for_pages(*value, shown);
    }
    return std::nullopt;
}

}  // namespace

void carry_kept_entries(carry_context& context, carried_catalog& carried) {
    library_output& out = context.out;
    if (out.source_count() == 0) return;
    const std::size_t p = context.first;
    reader_state& first = out.source(p);
    const pdf_object& root = catalog_object(first);
    if (root.is_dictionary()) {
        for (const dictionary_entry& entry : root.entries()) {
            if (kept_as_it_stands(entry))
                carried.kept.set(entry.key, out.carried(p, entry.value));
            else if (auto remade = remade_entry(context, entry.key))
                carried.kept.set(entry.key, out.carried(p, *remade));
        }
        // The other name trees (scripts, templates, ...) stay as the file
        // holds them.
        if (const pdf_object* names = resolved_entry(first, root, "Names"); names && names->is_dictionary())
            for (const dictionary_entry& entry : names->entries())
                if (name_tree_fate(entry.key) == catalog_fate::kept)
                    carried.kept_names.set(entry.key, out.carried(p, entry.value));
    }
    const auto name = [&](std::size_t s) {
        return s < context.names.size() ? context.names[s] : "file " + std::to_string(s + 1);
    };
    const std::optional<output_condition> kept = condition_of(first);
    for (const std::size_t s : context.catalog_order()) {
        if (s == p) continue;
        std::string note = condition_note(kept, name(p), condition_of(out.source(s)), name(s));
        if (!note.empty()) carried.notes.push_back(std::move(note));
    }
}

pdf_object output_catalog(const carried_catalog& carried, library_output& out, std::int64_t tree) {
    pdf_object catalog = pdf_object::dictionary(made_blanks::between);
    catalog.set("Type", pdf_object::name("Catalog"));
    catalog.set("Pages", out.ref(tree));
    for (const dictionary_entry& entry : carried.kept.entries()) catalog.set(entry.key, entry.value);
    if (carried.open_action) catalog.set("OpenAction", *carried.open_action);
    if (carried.acro_form) catalog.set("AcroForm", out.ref(*carried.acro_form));
    if (carried.page_labels) catalog.set("PageLabels", out.ref(*carried.page_labels));
    if (carried.outlines) catalog.set("Outlines", out.ref(*carried.outlines));
    if (carried.dests) catalog.set("Dests", out.ref(*carried.dests));
    if (carried.extensions) catalog.set("Extensions", *carried.extensions);
    if (carried.optional_content) catalog.set("OCProperties", *carried.optional_content);
    if (carried.threads) catalog.set("Threads", *carried.threads);
    pdf_object names = carried.kept_names;
    if (carried.names) names.set("Dests", out.ref(*carried.names));
    if (carried.embedded_files) names.set("EmbeddedFiles", *carried.embedded_files);
    if (!names.entries().empty()) catalog.set("Names", std::move(names));
    if (opens_missing_outline(catalog, catalog.get("PageMode"))) catalog.erase("PageMode");
    return catalog;
}

}  // namespace orvane::pdf

namespace orvane::pdf {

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

class catalog_of_sources {
public:
    explicit catalog_of_sources(carry_context& c) : c_(c), out_(c.out) {}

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
        catalog.embedded_files = out_.ref(out_.make(
            name_tree_of(listed, [this](pdf_object node) { return out_.ref(out_.make(std::move(node))); })));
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
                if (source_object(first, ref->number).is_dictionary())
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

    carry_context& c_;
    library_output& out_;
};

}  // namespace

void carry_attachments(carry_context& context, carried_catalog& carried) {
    catalog_of_sources(context).attachments(carried);
}

void carry_information(carry_context& context, carried_catalog& carried) {
    catalog_of_sources(context).information(carried);
}

}  // namespace orvane::pdf
