#pragma once
// Pieces every page tool that rebuilds the page tree shares: writing an
// object text composed with its own final CR, and the bookmark and link
// carry-over set up for a file whose source pages become form objects.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "pdf/bookmarks.h"
#include "pdf/copy_writer.h"
#include "pdf/form_object.h"
#include "pdf/object.h"
#include "pdf/page_writer.h"
#include "pdf/reader_state.h"

namespace orvane {

struct app_state;

// Writer options for a file whose source pages become form objects: the
// catalog keeps its bookmarks, `caption` names the copy's progress, and the
// stream filters the user allows (when any are set) are the ones accepted.
// The new pages keep the source pages' annotations, so the forms draw none.
pdf::copy_writer_options form_object_options(std::string caption, const std::vector<std::string>& filters);

// Writes the page tree at `tree` whose kids are `pages`, in order.
void write_kids_tree(pdf::pdf_output& out, std::int64_t tree, const std::vector<std::string>& pages);

// The carry-over of one file: the outline and named destinations read
// unless bookmarks are ignored, the new pages mapped and the link options
// set, and the writer's copy hooked to it. It must outlive write_copy.
std::unique_ptr<pdf::carry_over> page_tool_carry_over(pdf::reader_state& state, base::user_port& user,
                                                      bool ignore_bookmarks, pdf::page_mapping mapping,
                                                      pdf::link_options links,
                                                      pdf::copy_writer_options& options);

// The /Annots value a new page showing source page `number` carries: the
// source page's own (an array with its items on one line, "[12 0 R 13 0
// R]", or a reference to one); null when it has none.
pdf::pdf_object carried_annotations(pdf::reader_state& state, std::int64_t number, base::user_port& user);

// A new page that draws one source page's form object, for the one page
// writer: "<</Type /Page [/Annots A ]/Parent P 0 R /MediaBox [0 0 W H]
// /Resources <</XObject <</Pn n 0 R >>>> /Contents [C 0 R ]>>". The page's
// /Annots value (the source page's, or the carry-over's list with its copies
// of annotations other pages share; null for none) stands before /Parent;
// the form `form` is named "/P<form>" unless it is 0. The page is the sheet
// box of width by height points.
pdf::new_page form_drawing_page(pdf::reference parent, pdf::pdf_object annots, double width, double height,
                                std::int64_t form, pdf::reference contents);

// The same with the /XObject dictionary given whole (`pdf::named_references`),
// for a page that draws several forms.
pdf::new_page forms_drawing_page(pdf::reference parent, pdf::pdf_object annots, double width, double height,
                                 pdf::pdf_object xobjects, pdf::reference contents);

// The sides of a new page in points.
struct sheet_size {
    double width = 0, height = 0;
};

// The reader of a tool that sizes its new pages from the range of the
// source pages' sizes (scale, resize): every page read with its number kept
// and checked, the largest and smallest sizes gathered over every page, the
// smallest starting from `min_start`.
pdf::reader_options page_size_reader_options(double min_start);

// Whether a page of these sides can show anything: both finite and above 0
// as its box writes them, with three decimals (a side of 0.0001 pt is
// written "0.000").
bool page_has_size(double width, double height);

// A rebuild that gives every source page one new page drawing its form
// object, each page followed by its content stream after the page tree.
// Each tool sizes, places and draws its pages.
struct form_pages_job {
    // The writer's progress caption ("Resizing objects").
    std::string caption;
    // What the tool does to a file, for its refusals ("resized" gives
    // "the file is not resized.").
    std::string done;
    // Called for every page in order with its box: the matrix by which the
    // page's content stream draws its form object (where the form's origin,
    // the box's lower-left corner, lands on the new page), or nullopt after
    // telling the user why the file cannot be written. The page's
    // annotations follow the form's own turn and shift, then this matrix.
    std::function<std::optional<pdf::placement>(std::size_t k, const geometry::rect& box)> place;
    // The size of page k's new page (see form_drawing_page).
    std::function<sheet_size(std::size_t k)> page_size;
    // Page k's content stream drawing form `src`.
    std::function<std::string(std::size_t k, std::string_view src, const geometry::rect& box)> content;
};

// Writes `pdf_out` from the analysed file by `job`, carrying bookmarks and
// links over unless the state ignores bookmarks. False when nothing was
// written (the user has been told why). The caller has checked that every
// page has its box text.
bool write_form_pages(const std::filesystem::path& pdf_out, pdf::reader_state& reader, app_state& state,
                      base::user_port& user, const form_pages_job& job);

}  // namespace orvane
