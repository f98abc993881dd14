#pragma once
// The objects of a "_variable.pdf" file above the source's numbers, in the
// order the output document hands them out: one graphics state per row,
// then each gradient row's shading (its functions are numbered as they are
// written, after all of these); one number passed over; the fonts the rows
// use (three objects each, in order of first use); the ICC colour space and its profile when a row is an
// image; the page tree; each output page followed by its content. Every
// page's number is known before the source objects are copied, so the
// outline and links can point at it; the carried annotations' copies and
// then the images follow the last page. Also the per-page values the items
// read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/tool_run.h"
#include "geometry/page_list.h"
#include "images/image_objects.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/pdf_output.h"
#include "tools/pages/variable_data/variable_data_color.h"
#include "tools/pages/variable_data/variable_data_settings.h"

namespace orvane {

struct variable_data_numbering {
    std::vector<std::int64_t> opacity_object;  // per row
    std::vector<std::int64_t> gobj;            // per row, 0 without a shading
    std::vector<int> fused;                    // font numbers 1 to 8, in order of first use
    std::vector<pdf::font_objects> fonts;      // parallel to fused
    std::optional<images::srgb_objects> icc;   // none without an image row
    pdf::reference page_tree;
    pdf::object_numbers::sheet_numbers pages;
};

// `colors` holds each row's colour text as read (load_color).
variable_data_numbering number_objects(pdf::object_numbers& numbers, const std::vector<variable_item>& items,
                                       const std::vector<item_colors>& colors, std::int64_t pages);

tool_description variable_data_tool_description();

// The graphics state of a row's opacities.
pdf::pdf_object gstate_value(std::string_view color_cell);

// What one output page's dictionary names.
struct variable_page_refs {
    std::int64_t parent = 0;
    pdf::pdf_object annots;   // the new page's /Annots value (null: none)
    std::int64_t source = 0;  // the source page's form object; 0: none
    double width = 0, height = 0;
    std::vector<std::int64_t> images;  // image objects drawn, each once
    std::vector<std::int64_t> gobj;    // per row
    std::vector<int> fused;
    std::vector<std::int64_t> font_objects;    // parallel to fused
    std::vector<std::int64_t> opacity_object;  // per row
    std::int64_t content = 0;
    // The source pages' boxes, which the page keeps where its source page
    // stands (null: none).
    const pdf::form_box_table* kept_boxes = nullptr;
};
// The page for the one page writer, and its dictionary as written.
pdf::new_page variable_page(const variable_page_refs& r);
pdf::pdf_object page_dictionary(const variable_page_refs& r);
// The dictionary of a page's content stream: a blank after its one entry,
// the length the output document sets.
pdf::pdf_object content_dictionary();

// The run's page plan.
struct variable_page_run {
    bool quantity = false;
    std::int64_t out_count = 0;
    std::int64_t source_index = 0;      // quantity mode: the one source page shown
    geometry::page_selection selected;  // the page list's pages; none for an empty list
    std::int64_t list_count = 0;
};
// The plan, or the message that stops the file: quantity mode whose page
// list names no page of the file, whose Qty gives no page, or past the
// largest document.
std::optional<std::string> plan_pages(const variable_data_settings& s, std::int64_t source_pages,
                                      variable_page_run& run);
// The source page index shown on output page i.
std::int64_t source_page_of(const variable_page_run& run, std::int64_t out_index);
// Whether the items are drawn on output page i.
bool item_on_page(const variable_data_settings& s, const variable_page_run& run, std::int64_t out_index);

// The running page number text, prefix + number + suffix, as UTF-8 and
// unescaped: the item that prints it converts and escapes it where written.
class page_number_text {
public:
    page_number_text(const variable_data_settings& s, const variable_page_run& run);
    // The text of output page `out_index`; advances the counter on counted
    // pages.
    std::string next(std::int64_t out_index);

private:
    const variable_data_settings& s_;
    const variable_page_run& run_;
    int pad_ = 0;
    double counter_ = 0;
};

// Expands "[name]" references in a field template from a record (tab-
// separated fields named by `head`, case-blind) and "[$auto]" to the running
// number. A field is also reached by its number from 1, heading or not, when
// no heading bears that name. A "[" that no "]" closes stays as literal text.
// A name that is no field expands to nothing and, with `unknown`, is added
// to it once.
std::string expand_fields(std::string_view field_template, std::string_view record,
                          const std::vector<std::string>& head, std::string_view running,
                          std::vector<std::string>* unknown = nullptr);

// The notice for the references to no field met in a run, one line each:
// "[Nmae] is not a field of names.txt". Empty when there were none.
std::string unknown_fields_notice(const std::vector<std::string>& unknown, std::string_view file_name);

// True when the template holds a reference to a data field: a closed "[name]"
// other than "[$auto]", which the running number fills without a data file.
bool names_data_field(std::string_view field_template);

// "Warning : Not enough data available" / "Warning : Excess data will be
// ignored." for a loaded data file, else nothing.
std::optional<std::string> data_warning(std::int64_t datacount, std::int64_t out_count);

}  // namespace orvane
