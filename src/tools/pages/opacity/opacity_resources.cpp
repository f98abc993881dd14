#include "tools/pages/opacity/opacity_resources.h"

#include <functional>

#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_view.h"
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

// The entries of a resource dictionary's /ExtGState; a dictionary kept in
// an object of its own is read through the reader. The values stay in
// `resources` or in the cache.
std::vector<state_entry> state_entries(pdf::reader_state& state, const pdf::pdf_object& resources,
                                       base::user_port& user) {
    std::vector<state_entry> out;
    const pdf::pdf_object* value = resources.get("ExtGState");
    if (!value) return out;
    // A state dictionary the file lacks is reported; one kept in an object
    // of its own is the cache's, shared by every page that names it.
    const pdf::pdf_object* states = value;
    if (value->is_reference()) {
        states = pdf::reported_object(state, value->ref_number(), user);
        if (!states) return out;
    }
    for (const pdf::dictionary_entry& e : states->entries())
        out.push_back({e.key, &e.value});
    return out;
}

// A form with a transparency group of its own is composited as a whole,
// at the opacity in force where it is drawn: what it draws starts from full
// opacity inside it, so a state scaled in there would take the opacity twice.
bool is_group_form(pdf::reader_state& state, std::int64_t number) {
    const pdf::pdf_object* group = pdf::resolved_entry(state, pdf::cached_object(state, number), "Group");
    if (!group || !group->is_dictionary()) return false;
    const pdf::pdf_object* subtype = pdf::resolved_entry(state, *group, "S");
    return subtype && subtype->is_name("Transparency");
}

void collect_forms(pdf::reader_state& state, opacity_plan& plan, std::int64_t number, base::user_port& user,
                   std::unordered_set<std::int64_t>& visited) {
    const pdf::pdf_object* xobjects = pdf::page_resources(state, number, user).get("XObject");
    if (!xobjects) return;
    std::vector<std::int64_t> numbers;
    for (const pdf::dictionary_entry& e : xobjects->entries()) {
        if (e.value.is_reference()) numbers.push_back(e.value.ref_number());
    }
    for (const std::int64_t n : numbers) {
        // Each form is examined once, so forms that use each other end.
        if (!visited.insert(n).second) continue;
        if (!pdf::reported_object(state, n, user)) continue;
        if (is_group_form(state, n)) continue;
        const pdf::pdf_object& form_dict = pdf::page_resources(state, n, user);
        if (form_dict.has("ExtGState") && plan.form_set.insert(n).second) plan.forms.push_back(n);
        if (form_dict.has("XObject")) collect_forms(state, plan, n, user, visited);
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
    std::unordered_set<std::int64_t> visited;
    std::vector<const pdf::pdf_object*> dicts;
    for (std::size_t p = 0; p < state.pages.size() && p < plan.selected.size(); ++p) {
        if (!plan.selected[p]) continue;
        const std::int64_t page = state.pages[p].number;
        if (!pdf::reported_object(state, page, user)) continue;
        collect_forms(state, plan, page, user, visited);
        dicts.push_back(&pdf::page_resources(state, page, user));
    }
    for (const std::int64_t f : plan.forms) dicts.push_back(&pdf::page_resources(state, f, user));

    std::unordered_set<std::string> names;
    for (const pdf::pdf_object* d : dicts) {
        for (const auto& e : state_entries(state, *d, user)) {
            names.insert(e.name);
            const auto ref = pdf::reference_of(*e.value);
            if (!ref || ref->generation != 0 || plan.copies.count(ref->number)) continue;
            // A state the reader cannot deliver keeps its reference rather
            // than naming a number no object is written under.
            if (!pdf::reported_object(state, ref->number, user)) continue;
            plan.gstates.push_back(ref->number);
            plan.copies.emplace(ref->number, numbers.reserve().number);
        }
    }
    plan.state_name = "GST";
    for (int k = 1; names.count(plan.state_name); ++k) plan.state_name = "GST" + std::to_string(k);
}

void add_opacity_state_copies(pdf::pdf_output& out, pdf::reader_state& state, const opacity_plan& plan,
                              base::user_port& user) {
    for (const std::int64_t g : plan.gstates) {
        // Planned only once the reader delivered it: the cache holds it.
        out.add({plan.copies.at(g), 0},
                scale_state(state, pdf::cached_object(state, g), plan.stroke, plan.fill));
    }
}

pdf::pdf_object opacity_resources(pdf::reader_state& state, const opacity_plan& plan,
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

bool opacity_page(pdf::reader_state& state, const opacity_plan& plan, std::int64_t number,
                  pdf::pdf_object& page, base::user_port& user) {
    // Its resources as a form's are reworked.
    if (!opacity_form(state, plan, number, page, user)) return false;
    // The tool's stream goes first; an array object of streams is opened
    // into the streams it lists.
    pdf::pdf_object contents = pdf::pdf_object::array(pdf::made_blanks::between);
    contents.push_back(pdf::pdf_object::reference_to(plan.stream));
    if (const pdf::pdf_object* own = pdf::cached_object(state, number).get("Contents")) {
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
