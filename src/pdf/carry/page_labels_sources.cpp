// The page labels as the carry of several sources writes them
// (carry_page_labels in page_labels.h).
#include <algorithm>

#include "pdf/carry/page_labels.h"
#include "pdf/carry/sources_carry.h"

namespace orvane::pdf {

std::optional<std::int64_t> carry_page_labels(carry_context& context) {
    library_output& out = context.out;
    // A list of every output page is made only where some source has labels.
    if (std::none_of(context.plans.begin(), context.plans.end(),
                     [](const carry_plan& plan) { return plan.has_labels(); }))
        return std::nullopt;
    std::vector<const carry_plan*> plans;
    plans.reserve(context.plans.size());
    for (const carry_plan& plan : context.plans) plans.push_back(&plan);
    std::vector<labelled_page> shown;
    shown.reserve(context.pages.size());
    for (const carry_page& at : context.pages) shown.push_back({at.source, at.page});
    auto tree = carried_page_labels(plans, shown);
    if (!tree) return std::nullopt;
    return out.make(std::move(*tree));
}

}  // namespace orvane::pdf
