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

std::string scale_key(std::string_view dict, std::string_view key, double percent) {
    pdf::pdf_object d = pdf::pdf_object::parse(dict);
    if (!d.is_dictionary()) return std::string(dict);
    const pdf::pdf_object* old = d.get(key);
    const double given = old ? geometry::read_number(old->source()) : 1;
    // After its key with a blank of its own, as the tool has always written it.
    d.set(key, pdf::pdf_object::of(" " + five(opacity_scaled(percent, given))));
    return d.write();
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
    // Fetched first so that a state dictionary the file lacks is reported;
    // its value is the cache's, shared by every page that names it.
    if (value->is_reference() && pdf::get_object(state, value->ref_number(), user).empty()) return out;
    const pdf::pdf_object& states = pdf::resolved(state, *value);
    for (const pdf::dictionary_entry& e : states.entries())
        out.push_back({e.key, &e.value});
    return out;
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
        if (pdf::get_object(state, n, user).empty()) continue;
        const pdf::pdf_object& form_dict = pdf::page_resources(state, n, user);
        if (form_dict.has("ExtGState") && plan.form_set.insert(n).second) plan.forms.push_back(n);
        if (form_dict.has("XObject")) collect_forms(state, plan, n, user, visited);
    }
}

}  // namespace

std::string scale_state(std::string_view dict, double stroke, double fill) {
    return scale_key(scale_key(dict, "CA", stroke), "ca", fill);
}

std::string resource_dict(pdf::reader_state& state, std::string_view object_text, base::user_port& user) {
    std::string r = pdf::get_resource(state, object_text, user);
    constexpr std::string_view key = "/Resources";
    if (r.rfind(key, 0) == 0) r.erase(0, key.size());
    const std::size_t first = r.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : r.substr(first);
}

std::int64_t plan_opacity(pdf::reader_state& state, opacity_plan& plan, std::int64_t next,
                          base::user_port& user) {
    std::unordered_set<std::int64_t> visited;
    std::vector<const pdf::pdf_object*> dicts;
    for (std::size_t p = 0; p < state.pages.size() && p < plan.selected.size(); ++p) {
        if (!plan.selected[p]) continue;
        const std::int64_t page = state.pages[p].number;
        if (pdf::get_object(state, page, user).empty()) continue;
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
            if (pdf::get_object(state, ref->number, user).empty()) continue;
            plan.gstates.push_back(ref->number);
            plan.copies.emplace(ref->number, next++);
        }
    }
    plan.state_name = "GST";
    for (int k = 1; names.count(plan.state_name); ++k) plan.state_name = "GST" + std::to_string(k);
    return next;
}

std::vector<std::pair<std::int64_t, std::string>> opacity_state_copies(pdf::reader_state& state,
                                                                       const opacity_plan& plan,
                                                                       base::user_port& user) {
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const std::int64_t g : plan.gstates) {
        const std::string body = pdf::get_object_content(pdf::get_object(state, g, user));
        const std::int64_t copy = plan.copies.at(g);
        out.emplace_back(
            copy, std::to_string(copy) + " 0 obj\r" + scale_state(body, plan.stroke, plan.fill) + "\rendobj");
    }
    return out;
}

std::string opacity_resources(pdf::reader_state& state, const opacity_plan& plan, std::string_view dict,
                              base::user_port& user) {
    const std::string base = dict.empty() ? std::string("<<>>") : std::string(dict);
    const std::string own = "/" + plan.state_name + " " + std::to_string(plan.state) + " 0 R";
    const pdf::pdf_object resources = pdf::pdf_object::parse(base);
    if (!resources.has("ExtGState"))
        return pdf::with_entry(base, "ExtGState", pdf::pdf_object::of("<<" + own + ">>"));
    std::string value = "<<" + own + " ";
    for (const auto& e : state_entries(state, resources, user)) {
        const std::string_view text = e.value->source();
        if (const auto ref = pdf::reference_of(*e.value)) {
            const auto copy = plan.copies.find(ref->number);
            const std::string target = copy != plan.copies.end() && ref->generation == 0
                                           ? std::to_string(copy->second) + " 0 R"
                                           : pdf::one_line_value(text);
            value += "/" + e.name + " " + target + " ";
        } else if (e.value->is_dictionary()) {
            value += "/" + e.name + " " + scale_state(text, plan.stroke, plan.fill) + " ";
        } else {
            value += "/" + e.name + " " + pdf::one_line_value(text) + " ";
        }
    }
    value += ">>";
    return pdf::with_entry(base, "ExtGState", pdf::pdf_object::of(std::move(value)));
}

std::string opacity_page(pdf::reader_state& state, const opacity_plan& plan, std::string_view page_text,
                         base::user_port& user) {
    const std::string resources = opacity_resources(state, plan, resource_dict(state, page_text, user), user);
    std::string text = pdf::with_entry(page_text, "Resources", pdf::pdf_object::of(resources));
    // The tool's stream goes first; an array object of streams is opened
    // into the streams it lists.
    std::vector<std::string> refs;
    // The page's own value in the cache: the copy hands over the indexed text.
    const pdf::page_view page(state, page_text, user);
    if (const pdf::pdf_object* contents = page.dictionary().get("Contents")) {
        const pdf::pdf_object* list = contents;
        if (const auto ref = pdf::reference_of(*contents)) {
            pdf::get_object(state, ref->number, user);
            const pdf::pdf_object& target = pdf::cached_object(state, ref->number);
            if (target.is_array())
                list = &target;
            else
                refs.push_back(pdf::one_line_value(contents->source()));
        }
        if (list->is_array()) {
            for (const pdf::pdf_object& item : list->items()) refs.push_back(pdf::one_line_value(item.source()));
        }
    }
    std::string array = "[" + std::to_string(plan.state + 1) + " 0 R ";
    for (std::size_t i = 0; i < refs.size(); ++i) array += (i ? " " : "") + refs[i];
    array += "]";
    return pdf::with_entry(text, "Contents", pdf::pdf_object::of(std::move(array)));
}

std::string opacity_form(pdf::reader_state& state, const opacity_plan& plan, std::string_view form_text,
                         base::user_port& user) {
    const std::string resources = opacity_resources(state, plan, resource_dict(state, form_text, user), user);
    return pdf::with_entry(form_text, "Resources", pdf::pdf_object::of(resources));
}

}  // namespace orvane
