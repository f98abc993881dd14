#pragma once
// A source page turned into a form XObject under the page's own object
// number, so that new pages place it with transformation matrices: the
// page's one content stream as the source codes it, or its content streams
// decoded, joined and compressed; a turned page turned the way it is
// displayed; and a form dictionary whose bounding box is the page's box,
// whose matrix moves the box's lower-left corner to the origin, and which
// keeps the page's resources and transparency group. Drawn under the
// identity matrix the form shows the page as displayed, of the box's width
// and height, with its corner at the origin.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/distinct_values.h"
#include "base/ports.h"
#include "geometry/rect.h"
#include "pdf/fields/form_annotations.h"
#include "pdf/object.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/page_blending.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/stream_coding.h"

namespace orvane::pdf {

// Where a page's rotation is read.
enum class rotation_source {
    page_tree,    // the page's own /Rotate, else the nearest ancestor's
    page_object,  // the page's own /Rotate only (colour registration strip)
};

// The filters the converter decodes, in the order the main menu lists them.
std::vector<std::string> default_filters();
// The list after the OPA and CNC marks window has opened: LZW no longer counts.
std::vector<std::string> filters_without_lzw();

struct form_options {
    rotation_source rotation = rotation_source::page_tree;
    std::vector<std::string> filters = default_filters();
    // The page's printable annotations (filled form fields, stamps) are drawn
    // into the form after its content, as a viewer prints them: a tool that
    // places pages as forms leaves their /Annots behind, and a filled form
    // would print empty. A tool that keeps the annotations as annotations of
    // its new pages turns this off, or they would print twice.
    bool draw_annotations = true;
};

// What the converter takes of one page.
struct form_input {
    std::int64_t number = 0;             // the page object's number, the form's too
    std::optional<geometry::rect> box;   // page_dim: the displayed box, in points
    double unit = 1;                     // page_unit: the points of one unit of the page's space
    std::vector<std::int64_t> contents;  // cxstream: the content streams, by number
    pdf_object resources;                // the resource dictionary; null for none
    int rotation = 0;
    // The page's transparency group (its blending space): the form that
    // carries the page carries it too, or its blends print in the sheet's
    // colours. Null for none.
    pdf_object group;
    // How the page blends, as its own group says (the group above is the
    // form's, isolated).
    page_blending blending;
};

struct form_result {
    bool ok = false;
    // The form's dictionary (/Length set) and its stream's bytes, which the
    // output writes under the page's name.
    pdf_object dictionary;
    std::string data;
    geometry::rect geometry;  // the converted page's box, in points
    std::string error;        // the message to show when not ok
};

// One content stream of a page as the converter takes it: its encoded
// bytes (a view into the reader's buffers) and its coding as
// read_stream_coding reads it.
struct form_content : stream_coding {
    std::int64_t number = 0;
    std::string_view data;
};

// A page gathered for conversion. Gathering does everything that reads the
// reader state or speaks to the user (lookups, messages, the LZW notice,
// the unsupported-filter check), in page order on the calling thread;
// build_form then decodes and compresses without touching either, so pages
// can be built on several threads at once.
struct form_job {
    form_input page;
    std::vector<form_content> contents;
    // The annotations drawn after the content, and the form's resources that
    // name their appearances (used in place of page.resources when there are any).
    std::vector<form_annotation> annotations;
    pdf_object annotation_resources;
    // Set when gathering already ended the conversion; held apart, as a
    // long file's every page waits gathered for its turn.
    std::shared_ptr<const form_result> failed;
};

form_job gather_form(reader_state& state, form_input page, const form_options& options, base::user_port& user,
                     bool& filter_warning);
// The printable annotations of a page gathered without them, which its
// form then draws: read here, or `annotations` read for the page before.
void gather_annotations(reader_state& state, form_job& job);
void gather_annotations(reader_state& state, form_job& job, std::vector<form_annotation> annotations);

// Buffers a thread reuses from page to page.
struct form_scratch {
    std::string content;
};

// The form object of a gathered page: the same bytes whichever thread builds it.
// A page whose content is one coded stream drawn as it stands (no
// annotations drawn after it) keeps that stream's encoded bytes, its
// filters and their parameters (both written as one name and its
// dictionary, or as two arrays): nothing is decoded, and a damaged stream
// reaches each reader as the source gives it; one stored with no filter
// is compressed. Other content is decoded, joined and compressed once. On
// every path a turned page's turn goes into the form's /Matrix, and /BBox
// is the box in the content's own space.
form_result build_form(const form_job& job, form_scratch& scratch);

// The facts newc_xobj takes of a page of the reader's list, from its view
// (box, unit, content references, rotation, group, and the resources where
// `inherited` is set); the view's user hears of an object a turn given by
// reference cannot find.
form_input page_form_input(const page_view& page, const page_attribute_lookup& inherited,
                           const form_options& options);

// The form object of one page. Content streams that name a missing object
// add nothing. A content stream whose filter the list does not hold ends
// the conversion with a message, kept or not: a reader of the output would
// meet a filter the tools do not take. So does one of several streams
// whose decoding reaches the size limit: joined, it would lose content.
form_result newc_xobj(reader_state& state, const form_input& page, const form_options& options,
                      base::user_port& user, bool& filter_warning);

// The same, with the page's facts taken from its view (page_form_input).
form_result newc_xobj(const page_view& page, const page_attribute_lookup& inherited,
                      const form_options& options, bool& filter_warning);

// Where the page's form object, drawn under the identity matrix, shows a
// point of the page's own space (where its content and annotations lie):
// the form's /Matrix, which turns a turned page, takes the box's
// lower-left corner to the origin and a unit of the page to its points.
placement form_placement(const form_input& page);

// The form placements of a file's pages, page by page. A long file's pages
// repeat a few of them (a million pages of one box and turn), so each
// distinct one is kept once and a page holds its index.
using form_placements = base::indexed_values<placement, placement_bits_of>;

// form_placement of every page in the reader's list, its box and rotation
// read as the copy-writer reads them when it converts the page.
form_placements page_form_placements(reader_state& state, const form_options& options, base::user_port& user);

// Whether pages `a` and `b` make the same form: the same content streams
// drawn through the same resources, box, unit, turn and group, so that
// one form object serves both. A generated file of a million pages that
// draw one content stream then writes one form, not a million copies of it.
bool same_form(const form_input& a, const form_input& b);

// The turn that puts a turned page's content, in its own units, into the
// displayed box `g` (in units too): the identity for a rotation that needs
// none (0, 360, -270, 45 ...). Every form carries it in its /Matrix, never
// as a "cm" in its content, so that the page's patterns, whose space is
// the form's, turn with it.
placement rotation_turn(int rotation, const geometry::rect& g);

}  // namespace orvane::pdf
