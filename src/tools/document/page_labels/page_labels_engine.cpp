#include "tools/document/page_labels/page_labels_engine.h"

#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/short_analysis.h"
#include "pdf/writer/copy_writer.h"
#include "tools/document/page_labels/page_labels_tree.h"

namespace orvane {

tool_description page_labels_tool_description() {
    tool_description t;
    t.key = "page_labels";
    t.title = "Page Labels";
    t.caption = "Add Page Labels";
    t.prompt = "Select PDF files to add page labels";
    t.suffix = "_label.pdf";
    t.plural_text = " files given page labels.";
    t.help_key = "help_page_labels";
    t.drag = drag_test::first_dots;
    return t;
}

page_labels_engine::page_labels_engine(app_state& state)
    : step_engine(state, pdf::short_analysis_options()) {}

namespace {

// Whether the table labels no page: the output then holds no labels.
bool labels_none(const pdf::pdf_object& labels) {
    const pdf::pdf_object* nums = labels.get("Nums");
    return nums && nums->is_array() && nums->items().empty();
}

}  // namespace

void page_labels_engine::describe(tool_description& tool) const {
    if (labels_none(page_labels_value(settings_.rows))) tool.plural_text = " files stripped of page labels.";
}

std::optional<std::string> page_labels_engine::check_run() { return check_label_rows(settings_.rows); }

write_outcome page_labels_engine::write_pdf(const std::filesystem::path& pdf_in,
                                            const std::filesystem::path& pdf_out, base::user_port& user) {
    // A range that starts past the last page labels nothing and leaves a
    // number tree viewers read differently: the input is refused.
    if (auto refusal = check_label_pages(settings_.rows, reader_.pages.size(), pdf_in.filename().string())) {
        user.message(*refusal);
        return {};
    }
    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_kept;
    // An empty table labels no page: the output holds no labels, where a
    // tree of no ranges would read as one label to some readers and as
    // none a reader takes to others.
    pdf::pdf_object labels = page_labels_value(settings_.rows);
    const bool none = labels_none(labels);
    if (none) labels = pdf::pdf_object{};
    options.catalog.rebuild_entry("PageLabels", std::move(labels));
    options.pages = pdf::page_handling::copy;
    return write_copy(pdf_out, options, {}, user, [none](const std::string& name) {
        return (none ? "Page labels removed from " : "Page labels added to ") + name;
    });
}

page_labels_tool make_page_labels_engine(app_state& state) {
    return {page_labels_tool_description(), std::make_unique<page_labels_engine>(state)};
}

}  // namespace orvane
