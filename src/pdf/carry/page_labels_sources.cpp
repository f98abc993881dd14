// The page labels as the carry of several sources writes them
// (carry_page_labels in page_labels.h).
#include <algorithm>

#include "pdf/carry/page_labels.h"
#include "pdf/carry/sources_carry.h"

namespace orvane::pdf {

std::optional<std::int64_t> carry_page_labels(carry_context& context) {
    library_output& out = context.out;
    // Nothing is read for the pages where no source has labels.
    if (std::none_of(context.plans.begin(), context.plans.end(),
                     [](const carry_plan& plan) { return plan.has_labels(); }))
        return std::nullopt;
    std::vector<const carry_plan*> plans;
    plans.reserve(context.plans.size());
    for (const carry_plan& plan : context.plans) plans.push_back(&plan);
    const std::vector<carry_page>& pages = context.pages;
    auto tree = carried_page_labels(
        plans, pages.size(),
        [&pages](std::size_t k) {
            return labelled_page{pages[k].source, pages[k].page};
        },
        [&out](pdf_object node) { return out.ref(out.make(std::move(node))); });
    if (!tree) return std::nullopt;
    return out.make(std::move(*tree));
}

}  // namespace orvane::pdf
