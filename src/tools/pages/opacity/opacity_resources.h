#pragma once
// How the opacity tool rewrites what the chosen pages draw with: every
// chosen page and every form it uses (forms inside forms too) gets the
// tool's graphics state in its resources; graphics states those resources
// already name get their stroke and fill opacities scaled by the chosen
// percentages (inline ones in place, referenced ones through a scaled copy
// under a new number); each chosen page draws the tool's "gs" stream first.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/ports.h"
#include "pdf/reader_state.h"

namespace orvane {

struct opacity_plan {
    std::int64_t state = 0;  // the tool's graphics state; its stream is state + 1
    std::string state_name = "GST";
    double stroke = 100, fill = 100;  // percentages
    std::vector<bool> selected;       // by page index
    std::vector<std::int64_t> forms;  // forms to rewrite, each once, a form before those it uses
    std::unordered_set<std::int64_t> form_set;
    std::vector<std::int64_t> gstates;                      // referenced states, in the order first met
    std::unordered_map<std::int64_t, std::int64_t> copies;  // state -> its scaled copy
};

// A dictionary text with /CA and /ca scaled by the percentages; a missing
// one is added in front with the percentage itself. Values stay within 0..1.
std::string scale_state(std::string_view dict, double stroke, double fill);

// The effective resource dictionary of a page or form ("<<...>>"), empty
// when there is none.
std::string resource_dict(pdf::reader_state& state, std::string_view object_text, base::user_port& user);

// Fills the plan's forms, the state name no treated resources use, and the
// numbers of the scaled copies from `next` on. Returns the number after the
// last one handed out.
std::int64_t plan_opacity(pdf::reader_state& state, opacity_plan& plan, std::int64_t next,
                          base::user_port& user);

// The scaled copies, as objects, in the order of plan.gstates.
std::vector<std::pair<std::int64_t, std::string>> opacity_state_copies(pdf::reader_state& state,
                                                                       const opacity_plan& plan,
                                                                       base::user_port& user);

// A resource dictionary with the tool's state added and its states reworked.
std::string opacity_resources(pdf::reader_state& state, const opacity_plan& plan, std::string_view dict,
                              base::user_port& user);

// A chosen page: resources reworked (inherited ones become its own) and the
// tool's stream first in its contents.
std::string opacity_page(pdf::reader_state& state, const opacity_plan& plan, std::string_view page_text,
                         base::user_port& user);
// A collected form: its resources reworked, its stream untouched.
std::string opacity_form(pdf::reader_state& state, const opacity_plan& plan, std::string_view form_text,
                         base::user_port& user);

}  // namespace orvane
