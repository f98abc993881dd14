#include "tools/pages/opacity/opacity_resources.h"

#include <functional>
#include <optional>
#include <utility>

#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader/source_objects.h"
#include "tools/pages/opacity/opacity_settings.h"

namespace orvane {

namespace {

std::string five(double v) { return geometry::fixed_number(v, 5); }

void scale_key(pdf::reader_state& state, pdf::pdf_object& d, std::string_view key, double percent) {
    if (pdf::pdf_object* old = d.edit(key)) {
        const double given = pdf::number_of(state, old).value_or(0);
        *old = pdf::pdf_object::number_text(five(opacity_scaled(percent, given)));
        return;
    }
    d.set(key, pdf::pdf_object::number_text(five(opacity_scaled(percent, 1))));
}

// A reference as the writer writes one, whatever blanks stood in it.
pdf::pdf_object plain(const pdf::pdf_object& value) {
    return value.is_reference() ? pdf::pdf_object::reference_to(value.ref_number(), value.ref_generation())
                                : value;
}

struct state_entry {
    std::string name;
    const pdf::pdf_object* value;  // a reference, or an inline dictionary
};

// The entries of a resource dictionary's `kind` (/ExtGState, /XObject); a
// dictionary kept in an object of its own is read through the reader. The
// values stay in `resources` or in the cache.
std::vector<state_entry> resource_entries(pdf::reader_state& state, const pdf::pdf_object& resources,
                                          std::string_view kind, base::user_port& user) {
    std::vector<state_entry> out;
    const pdf::pdf_object* value = resources.get(kind);
    if (!value) return out;
    // A dictionary the file lacks is reported; one kept in an object of its
    // own is the cache's, shared by every page that names it.
    const pdf::pdf_object* entries = value;
    if (value->is_reference()) {
        entries = pdf::reported_object(state, value->ref_number(), user);
        if (!entries) return out;
    }
    for (const pdf::dictionary_entry& e : entries->entries()) out.push_back({e.key, &e.value});
    return out;
}

std::vector<state_entry> state_entries(pdf::reader_state& state, const pdf::pdf_object& resources,
                                       base::user_port& user) {
    return resource_entries(state, resources, "ExtGState", user);
}

// A form with a transparency group of its own is composited as a whole,
// at the opacity in force where it is drawn: what it draws starts from full
// opacity inside it, so a state scaled in there would take the opacity twice.
bool is_group_form(pdf::reader_state& state, std::int64_t number) {
    const pdf::pdf_object* group = pdf::resolved_entry(state, pdf::source_object(state, number), "Group");
    if (!group || !group->is_dictionary()) return false;
    const pdf::pdf_object* subtype = pdf::resolved_entry(state, *group, "S");
    return subtype && subtype->is_name("Transparency");
}

// The forms a page or form draws by a reference the copies can stand in
// for (a generation the writer numbers as its own).
std::vector<std::int64_t> drawn_forms(pdf::reader_state& state, const pdf::pdf_object& resources,
                                      base::user_port& user) {
    std::vector<std::int64_t> numbers;
    for (const state_entry& e : resource_entries(state, resources, "XObject", user)) {
        const auto ref = pdf::reference_of(*e.value);
        if (ref && ref->generation == 0) numbers.push_back(ref->number);
    }
    return numbers;
}

// The plain forms the chosen pages reach (group forms end a path), each
// once, a form before those it uses; and which forms draw which.
struct reached_forms {
    std::vector<std::int64_t> order;
    std::unordered_set<std::int64_t> seen;
    std::unordered_set<std::int64_t> passed;  // group forms, images, missing objects
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> drawn_by;
    std::vector<std::int64_t> setting_states;  // those whose resources name states
};

void collect_forms(pdf::reader_state& state, reached_forms& reached, std::int64_t number,
                   base::user_port& user) {
    // A walk of its own, not a recursion: a chain of forms inside forms is
    // as deep as a file makes it.
    struct step {
        std::int64_t form;
        std::vector<std::int64_t> draws;
        std::size_t next = 0;
    };
    std::vector<step> walk;
    walk.push_back({number, drawn_forms(state, pdf::page_resources(state, number, user), user)});
    while (!walk.empty()) {
        step& at = walk.back();
        if (at.next == at.draws.size()) {
            walk.pop_back();
            continue;
        }
        const std::int64_t parent = at.form;
        const std::int64_t n = at.draws[at.next++];
        // Each form is examined once, so forms that use each other end.
        if (reached.seen.count(n)) {
            reached.drawn_by[n].push_back(parent);
            continue;
        }
        if (reached.passed.count(n)) continue;
        const pdf::pdf_object* object = pdf::reported_object(state, n, user);
        const pdf::pdf_object* subtype = object ? pdf::resolved_entry(state, *object, "Subtype") : nullptr;
        if (!object || (subtype && subtype->is_name("Image")) || is_group_form(state, n)) {
            reached.passed.insert(n);
            continue;
        }
        reached.seen.insert(n);
        reached.order.push_back(n);
        reached.drawn_by[n].push_back(parent);
        const pdf::pdf_object& resources = pdf::page_resources(state, n, user);
        if (resources.has("ExtGState")) reached.setting_states.push_back(n);
        walk.push_back({n, drawn_forms(state, resources, user)});
    }
}

}  // namespace

pdf::pdf_object scale_state(pdf::reader_state& state, pdf::pdf_object dict, double stroke, double fill) {
    if (!dict.is_dictionary()) return dict;
    scale_key(state, dict, "CA", stroke);
    scale_key(state, dict, "ca", fill);
    return dict;
}

void plan_opacity(pdf::reader_state& state, opacity_plan& plan, pdf::object_numbers& numbers,
                  base::user_port& user) {
    reached_forms reached;
    std::unordered_set<std::string> names;
    // Each state a page or form names, numbered for its copy as it is met.
    const auto take_states = [&](const pdf::pdf_object& resources) {
        for (const auto& e : state_entries(state, resources, user)) {
            names.insert(e.name);
            const auto ref = pdf::reference_of(*e.value);
            if (!ref || ref->generation != 0 || plan.copies.count(ref->number)) continue;
            // A state the reader cannot deliver keeps its reference rather
            // than naming a number no object is written under.
            if (!pdf::reported_object(state, ref->number, user)) continue;
            plan.gstates.push_back(ref->number);
            plan.copies.emplace(ref->number, numbers.reserve().number);
        }
    };
    for (std::size_t p = 0; p < state.pages.size() && p < plan.selected.size(); ++p) {
        if (!plan.selected[p]) continue;
        const std::int64_t page = state.pages[p].number;
        if (!pdf::reported_object(state, page, user)) continue;
        collect_forms(state, reached, page, user);
        take_states(pdf::page_resources(state, page, user));
        // Read again when the output reaches it: a long file's pages are
        // not all held parsed from the plan to the write.
        pdf::let_go_of_page(state, page);
    }
    // A form that sets states is copied, and so is every form on the way
    // to it from a chosen page: each draws the copy of the next.
    std::unordered_set<std::int64_t> copied(reached.setting_states.begin(), reached.setting_states.end());
    std::vector<std::int64_t> pending = reached.setting_states;
    while (!pending.empty()) {
        const std::int64_t f = pending.back();
        pending.pop_back();
        for (const std::int64_t parent : reached.drawn_by[f]) {
            if (reached.seen.count(parent) && copied.insert(parent).second) pending.push_back(parent);
        }
    }
    for (const std::int64_t f : reached.order) {
        if (copied.count(f)) plan.forms.push_back(f);
    }
    for (const std::int64_t f : plan.forms) take_states(pdf::page_resources(state, f, user));
    for (const std::int64_t f : plan.forms) plan.form_copies.emplace(f, numbers.reserve().number);
    plan.state_name = "GST";
    for (int k = 1; names.count(plan.state_name); ++k) plan.state_name = "GST" + std::to_string(k);
}

void add_opacity_state_copies(pdf::pdf_output& out, pdf::reader_state& state, const opacity_plan& plan,
                              base::user_port& user) {
    for (const std::int64_t g : plan.gstates) {
        // Planned only once the reader delivered it: the cache holds it.
        out.add({plan.copies.at(g), 0},
                scale_state(state, pdf::source_object(state, g), plan.stroke, plan.fill));
    }
    for (const std::int64_t f : plan.forms) {
        pdf::pdf_object form = pdf::source_object(state, f);
        if (!opacity_form(state, plan, f, form, user)) continue;
        // A stream is never kept in an object stream: its text is a view
        // into the file, which no lookup replaces.
        const std::string_view text = pdf::get_object(state, f, user);
        out.add_stream({plan.form_copies.at(f), 0}, std::move(form), pdf::get_stream_data(state, text));
    }
}

namespace {

pdf::pdf_object states_reworked(pdf::reader_state& state, const opacity_plan& plan,
                                const pdf::pdf_object& resources, base::user_port& user) {
    pdf::pdf_object out = resources.is_dictionary() ? resources : pdf::pdf_object::dictionary();
    const pdf::pdf_object own = pdf::pdf_object::reference_to(plan.state);
    if (!resources.has("ExtGState")) {
        pdf::pdf_object states = pdf::pdf_object::dictionary();
        states.set(plan.state_name, own);
        out.set("ExtGState", std::move(states));
        return out;
    }
    const std::vector<state_entry> entries = state_entries(state, resources, user);
    pdf::pdf_object states = pdf::pdf_object::dictionary(pdf::made_blanks::after_each, entries.size() + 1);
    states.add(plan.state_name, own);
    for (const auto& e : entries) {
        if (const auto ref = pdf::reference_of(*e.value)) {
            const auto copy = plan.copies.find(ref->number);
            states.add(e.name, copy != plan.copies.end() && ref->generation == 0
                                   ? pdf::pdf_object::reference_to(copy->second)
                                   : plain(*e.value));
        } else if (e.value->is_dictionary()) {
            states.add(e.name, scale_state(state, *e.value, plan.stroke, plan.fill));
        } else {
            states.add(e.name, *e.value);
        }
    }
    out.set("ExtGState", std::move(states));
    return out;
}

// The resources' /XObject dictionary with each copied form named by its
// copy; none where it names no copied form.
std::optional<pdf::pdf_object> copied_forms(pdf::reader_state& state, const opacity_plan& plan,
                                            const pdf::pdf_object& resources, base::user_port& user) {
    if (plan.form_copies.empty() || !resources.has("XObject")) return std::nullopt;
    const std::vector<state_entry> entries = resource_entries(state, resources, "XObject", user);
    bool names_a_copy = false;
    pdf::pdf_object forms = pdf::pdf_object::dictionary(pdf::made_blanks::after_each, entries.size());
    for (const auto& e : entries) {
        const auto ref = pdf::reference_of(*e.value);
        const auto copy =
            ref && ref->generation == 0 ? plan.form_copies.find(ref->number) : plan.form_copies.end();
        if (copy != plan.form_copies.end()) {
            names_a_copy = true;
            forms.add(e.name, pdf::pdf_object::reference_to(copy->second));
        } else {
            forms.add(e.name, plain(*e.value));
        }
    }
    if (!names_a_copy) return std::nullopt;
    return forms;
}

}  // namespace

pdf::pdf_object opacity_resources(pdf::reader_state& state, const opacity_plan& plan,
                                  const pdf::pdf_object& resources, base::user_port& user) {
    pdf::pdf_object out = states_reworked(state, plan, resources, user);
    if (auto forms = copied_forms(state, plan, resources, user)) out.set("XObject", std::move(*forms));
    return out;
}

bool opacity_page(pdf::reader_state& state, const opacity_plan& plan, std::int64_t number,
                  pdf::pdf_object& page, base::user_port& user) {
    // Its resources as a form's are reworked.
    if (!opacity_form(state, plan, number, page, user)) return false;
    // The tool's stream goes first; an array object of streams is opened
    // into the streams it lists.
    pdf::pdf_object contents = pdf::pdf_object::array(pdf::made_blanks::between);
    contents.push_back(pdf::pdf_object::reference_to(plan.stream));
    if (const pdf::pdf_object* own = pdf::source_object(state, number).get("Contents")) {
        const pdf::pdf_object* list = own;
        if (const auto ref = pdf::reference_of(*own)) {
            const pdf::pdf_object* target = pdf::reported_object(state, ref->number, user);
            // A stream the file freed (or lacks) draws nothing and is left out.
            if (target && target->is_array())
                list = target;
            else if (target)
                contents.push_back(plain(*own));
        }
        if (list->is_array()) {
            for (const pdf::pdf_object& item : list->items()) contents.push_back(plain(item));
        }
    }
    page.set("Contents", std::move(contents));
    return true;
}

bool opacity_form(pdf::reader_state& state, const opacity_plan& plan, std::int64_t number,
                  pdf::pdf_object& form, base::user_port& user) {
    if (!form.is_dictionary()) return false;
    form.set("Resources", opacity_resources(state, plan, pdf::page_resources(state, number, user), user));
    return true;
}

}  // namespace orvane
