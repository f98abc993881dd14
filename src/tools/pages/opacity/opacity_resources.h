#pragma once
// How the opacity tool rewrites what the chosen pages draw with: every
// chosen page gets the tool's graphics state in its resources, and every
// form it uses that sets states of its own (forms inside forms too, but
// neither a form with a transparency group of its own nor what it holds,
// which the group's compositing makes transparent as a whole) is drawn
// through a copy of it under a new number, its resources reworked alike; a
// form that holds such a form is copied too, to draw the copy. Pages left
// out, and group forms, keep drawing the form itself, so each drawing is
// scaled once and only on the pages chosen. Graphics states those
// resources already name get their stroke and fill opacities scaled by the
// chosen percentages (inline ones in place, referenced ones through a
// scaled copy under a new number); each chosen page draws the tool's "gs"
// stream first. Every edit starts from the cached value and is a value
// until it is written.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/ports.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/pdf_output.h"

namespace orvane {

struct opacity_plan {
    std::int64_t state = 0;   // the tool's graphics state
    std::int64_t stream = 0;  // the content stream that selects it
    std::string state_name = "GST";
    double stroke = 100, fill = 100;  // percentages
    std::vector<bool> selected;       // by page index
    std::vector<std::int64_t> forms;  // forms to copy, each once, a form before those it uses
    std::unordered_map<std::int64_t, std::int64_t> form_copies;  // form -> its reworked copy
    std::vector<std::int64_t> gstates;                           // referenced states, in the order first met
    std::unordered_map<std::int64_t, std::int64_t> copies;       // state -> its scaled copy
};

// A graphics state with /CA and /ca scaled by the percentages (a number by
// reference read through `state`); a missing one is added in front with
// the percentage itself. Values stay within 0..1. Anything but a dictionary
// comes back as it was.
pdf::pdf_object scale_state(pdf::reader_state& state, pdf::pdf_object dict, double stroke, double fill);

// Fills the plan's forms, the state name no treated resources use, and the
// numbers of the scaled copies of states and of forms, taken from `numbers`
// in that order.
void plan_opacity(pdf::reader_state& state, opacity_plan& plan, pdf::object_numbers& numbers,
                  base::user_port& user);

// Adds the scaled copies of the states to `out`, in the order of
// plan.gstates, then the reworked copies of the forms: each form's
// dictionary with its resources reworked, before its stream's bytes as the
// source holds them.
void add_opacity_state_copies(pdf::pdf_output& out, pdf::reader_state& state, const opacity_plan& plan,
                              base::user_port& user);

// A resource dictionary (null: none) with the tool's state added, its
// states reworked and its forms pointed at their copies.
pdf::pdf_object opacity_resources(pdf::reader_state& state, const opacity_plan& plan,
                                  const pdf::pdf_object& resources, base::user_port& user);

// A chosen page, object `number`, edited where it stands: resources
// reworked (inherited ones become its own) and the tool's stream first in
// its contents; false when it is no dictionary and stays as it is.
bool opacity_page(pdf::reader_state& state, const opacity_plan& plan, std::int64_t number,
                  pdf::pdf_object& page, base::user_port& user);
// A page's or form's dictionary with its resources reworked.
bool opacity_form(pdf::reader_state& state, const opacity_plan& plan, std::int64_t number,
                  pdf::pdf_object& form, base::user_port& user);

}  // namespace orvane
