/*
 * Keeps the stop rows, the selection and the type boxes in step as the buttons change them. Adding
 * and removing a stop both apply the type rule and then space the inner stops evenly, which
 * overwrites locations typed there.
 */
#include "pdf/writer/gradient_stop_list.h"

#include <utility>

namespace orvane::pdf {

void gradient_stop_list::apply_type_rule() {
    if (stops_.size() > 1) {
        // The gradient starts linear when the list reaches two stops; after
        // that the user's choice stands.
        if (!types_enabled_) set_linear(true);
        // The flag also remembers that the list already had two stops: the first add clears it,
        // the second ticks Linear, and a third leaves the boxes alone.
        types_enabled_ = true;
    } else {
        linear_ = false;
        radial_ = false;
        types_enabled_ = false;
    }
}

void gradient_stop_list::apply_spacing() {
    const std::size_t n = stops_.size();
    if (n <= 2) return;
    for (std::size_t i = 1; i + 1 < n; ++i) stops_[i].location = even_stop_location(i, n);
}

void gradient_stop_list::add(std::string color) {
    stops_.push_back(gradient_stop{std::move(color), {}});
    apply_type_rule();
    apply_spacing();
}

void gradient_stop_list::remove_selected() {
    if (!selected_ || *selected_ >= stops_.size()) return;
    stops_.erase(stops_.begin() + static_cast<std::ptrdiff_t>(*selected_));
    apply_type_rule();
    // Spacing writes inner stops only, so without this a stop that becomes the last would keep its
    // old inner location, such as 0.50.
    for (gradient_stop& stop : stops_) stop.location.clear();
    apply_spacing();
    if (stops_.empty()) {
        selected_.reset();
    } else {
        selected_ = stops_.size() - 1;
    }
}

void gradient_stop_list::clear() {
    stops_.clear();
    selected_.reset();
}

void gradient_stop_list::select(std::optional<std::size_t> row) {
    if (row && *row >= stops_.size()) row.reset();
    selected_ = row;
}

void gradient_stop_list::set_location(std::size_t row, std::string text) {
    if (row < stops_.size()) stops_[row].location = std::move(text);
}

void gradient_stop_list::set_linear(bool ticked) {
    linear_ = ticked;
    if (ticked) radial_ = false;
}

void gradient_stop_list::set_radial(bool ticked) {
    radial_ = ticked;
    if (ticked) linear_ = false;
}

void gradient_stop_list::assign(std::vector<gradient_stop> stops, bool linear) {
    stops_ = std::move(stops);
    selected_.reset();
    types_enabled_ = stops_.size() > 1;
    if (types_enabled_) {
        // Both setters run because unticking one box does not tick the other; exactly one ends up
        // ticked.
        set_linear(linear);
        set_radial(!linear);
    } else {
        linear_ = radial_ = false;
    }
}

}  // namespace orvane::pdf
