#pragma once
// The gradient stop list of the stamping windows (add text, add shapes): the
// rows of colour stops with their "+", "-" and "C" buttons, the typed
// locations, and the Linear and Radial type boxes that follow the row count.
// Windows show this model; the engines read stops() and kind().

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "pdf/writer/gradient.h"

namespace orvane::pdf {

class gradient_stop_list {
public:
    // `types_enabled`: whether the type boxes start enabled (add text lays
    // them out enabled, add shapes disables them when it opens).
    explicit gradient_stop_list(bool types_enabled = true) : types_enabled_(types_enabled) {}

    const std::vector<gradient_stop>& stops() const { return stops_; }
    std::size_t size() const { return stops_.size(); }
    std::optional<std::size_t> selected() const { return selected_; }
    bool linear() const { return linear_; }
    bool radial() const { return radial_; }
    bool types_enabled() const { return types_enabled_; }
    // What the engines paint: axial while Linear is ticked, else radial.
    gradient_kind kind() const { return linear_ ? gradient_kind::axial : gradient_kind::radial; }
    // Whether a run paints a gradient at all: two stops or more.
    bool paints() const { return stops_.size() >= 2; }

    // "+": a stop of `color` (the current fill colour) at the end, then the
    // type boxes and the even spacing of the inner stops. A location typed
    // into the first stop stays.
    void add(std::string color);
    // "-": removes the selected stop (nothing without a selection), empties
    // every location, spaces the inner stops again and selects the last.
    void remove_selected();
    // "C": removes every stop; the type boxes keep their state.
    void clear();

    void select(std::optional<std::size_t> row);
    // A location typed into a cell, kept as typed (the writer repairs what
    // a function cannot hold).
    void set_location(std::size_t row, std::string text);

    // The type boxes: ticking one unticks the other; both may be unticked.
    void set_linear(bool ticked);
    void set_radial(bool ticked);

    // Restores a stored list (a script step), the boxes as the buttons
    // would leave them for its row count, Linear or Radial as stored.
    void assign(std::vector<gradient_stop> stops, bool linear);

private:
    void apply_type_rule();
    void apply_spacing();

    std::vector<gradient_stop> stops_;
    std::optional<std::size_t> selected_;
    bool linear_ = false;
    bool radial_ = false;
    bool types_enabled_ = true;
};

}  // namespace orvane::pdf
