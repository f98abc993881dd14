#pragma once
// The one writer of the pages and sheets the tools make: a tool hands it the
// page's boxes as rectangles, its resources and its content streams, and it
// builds the page dictionary as a value, which the output document writes
// under the page's number, so every box of every tool is written by the
// same number rule.
//
// The written form:
//   "N 0 obj" CR "<</Type /Page [/Annots A ]/Parent P 0 R /MediaBox [x0 y0 x1 y1]
//   [/CropBox [...] ][/BleedBox [...] ]/TrimBox [...] [/ArtBox [...] ]/Resources <<...>>
//   /Contents [C 0 R ][ /Rotate R][ extra entries]>>" CR "endobj"
// Every page has a /TrimBox: the one given, else its crop box, else its
// media box (the whole sheet).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/distinct_values.h"
#include "base/step_runs.h"
#include "geometry/rect.h"
#include "pdf/object.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/reader/page_blending.h"
#include "pdf/reader/page_boxes.h"

namespace orvane::pdf {

// A source page a new page draws: its object number (which its form object
// takes), the matrix that takes the form's space to the new page's (the
// tool's "cm" before the "Do"), and the part of the new page the clip in
// force leaves (nullopt: nothing clips).
struct drawn_source {
    std::int64_t form = 0;
    placement matrix;
    std::optional<geometry::rect> clip;
};

// The part of a new page of media box `media` that shows the drawing `d`:
// its media box, cut by the clip in force.
geometry::rect visible_part(const geometry::rect& media, const drawn_source& d);

// The trim, bleed and art boxes of a source page where its form object,
// drawn under the identity, shows them (points); nullopt for a box the page
// does not have. A page with a transparency group of its own also gives
// the group, as the page holds it, how it blends, and the box its form
// shows, so that a new page that shows it whole blends it as the page did.
struct form_boxes {
    std::optional<geometry::rect> trim, bleed, art;
    pdf_object group;
    page_blending blending;
    geometry::rect shown;
};
// By the source page's object number, which its form takes.
using form_box_table = std::unordered_map<std::int64_t, form_boxes>;

// Which page group a new page that shows its source page whole keeps: any,
// for a page that draws nothing of its own; for one that draws marks on
// the page, only a group that blends in four inks or names no space. The
// marks, set in process inks, blend there as on any press sheet, where a
// grey or RGB group on the new page would take their colour.
enum class kept_groups { any_space, process_inks };

// How the source page a form draws blends, by the form's number (a page's
// form takes the page's number).
using blending_of = std::function<page_blending(std::int64_t form)>;

struct new_page {
    std::int64_t number = 0;  // the page object
    std::int64_t parent = 0;  // its page tree
    geometry::rect media;
    // The page tree node above it lists `media` for its pages (the tiles of
    // one page share it), so the page lists none of its own; a page written
    // in units of its own lists its box all the same.
    bool media_from_tree = false;
    std::optional<geometry::rect> crop, bleed, trim, art;  // trim none: the crop box, else the media box
    // A page that redraws source pages at their own size keeps their
    // boxes: each box of a page it shows (`shows`), placed as that drawing
    // draws the page and cut to the part of the new page that shows it;
    // where it shows several, the box around them. A box the tool sets
    // itself stands. Null: no box of theirs is kept (a sheet of its own).
    // A page that shows one of them whole, and nothing of another, keeps
    // its transparency group too: a reader blends a page in the space its
    // group names, and in its own where the page has none.
    const form_box_table* kept_boxes = nullptr;
    kept_groups groups = kept_groups::any_space;
    // How each page it shows blends (the output document sets it from the
    // copy's one reading of its pages; null: unknown). A page or sheet that
    // keeps no group of one page, and whose every placed page blends in
    // four inks, blends in CMYK itself, isolated where every one of them
    // is: the marks and the pages then print in the plates the pages' own
    // groups give them. Any other mix names no group.
    const blending_of* blending = nullptr;
    // The /Annots value (an array or a reference); null for none.
    pdf_object annots;
    // A dictionary (see `page_resources`); null: the page has no /Resources.
    pdf_object resources;
    // The content streams in drawing order; none: "/Contents []".
    std::vector<std::int64_t> contents;
    int rotate = 0;  // 0: no /Rotate
    // Entries after all the others, in order.
    std::vector<std::pair<std::string, pdf_object>> extra;
    // The source pages its content draws, in drawing order; not written,
    // but recorded (page_places) so that destinations, links and labels
    // follow where each page went.
    std::vector<drawn_source> shows;
};

// Where the pages written drew their source pages, as the output document
// hands them on while it writes them: every tool's carry-over of
// destinations and labels reads this record, never the written sheets.
class page_places {
public:
    struct place {
        std::int64_t sheet = 0;  // the new page's object number
        std::int64_t form = 0;   // the source page's object number
        // Both in the units the sheet is written in (page_unit).
        placement matrix;
        // The part of the sheet that shows the page: its media box, cut
        // by the clip in force.
        geometry::rect visible;
    };
    // New page `sheet` (its media box `media`) draws `shows`.
    void note(std::int64_t sheet, const geometry::rect& media, const std::vector<drawn_source>& shows);
    // The page tree lists `kids` in order (a flat tree of the new pages).
    void note_tree(const std::vector<std::int64_t>& kids);
    // The same for kids numbered `first`, `first + step`, ... (`count` of
    // them: a tool's sheets), held as that alone.
    void note_tree(std::int64_t first, std::int64_t step, std::size_t count);
    // The same for kids already held in runs of a step (a tool that lists
    // them in an order of its own, and keeps no list of them to do so).
    void note_tree(base::step_runs kids);
    // The places noted, in the order they were.
    std::size_t size() const { return places_.size(); }
    bool empty() const { return places_.empty(); }
    place operator[](std::size_t k) const;
    // How many runs hold them: one a page of a tool that shows each page on
    // sheets of its own in turn (tile), one for copies of pages numbered in
    // step on sheets numbered in step (duplicate), one a place where nothing
    // keeps step.
    std::size_t runs() const { return places_.runs(); }
    // The new pages in the order the page tree lists them (none when no
    // flat tree was written): its k-th kid, and the runs the list is held
    // in, a run of kids numbered in step each.
    std::size_t order_size() const { return order_.size(); }
    std::int64_t order_at(std::size_t k) const { return order_[k]; }
    std::vector<std::int64_t> order() const { return order_.to_vector(); }
    std::size_t order_runs() const { return order_.runs(); }

private:
    // Where a page lands on a sheet and what of it shows: the sheets of one
    // layout repeat a few of these, kept once each.
    struct look {
        placement matrix;
        geometry::rect visible;
    };
    struct look_bits {
        auto operator()(const look& x) const {
            return base::bits_of(placement_bits(x.matrix), geometry::rect_bits(x.visible));
        }
    };
    // Each place's sheet, form and look, in runs that step them on
    // together (the tiles of one page: a sheet and a look on, one form; the
    // copies of pages: a sheet and a form on, one look), by small steps.
    base::joint_step_runs<std::int16_t, std::int64_t, std::int64_t, std::uint32_t> places_;
    static_assert(decltype(places_)::run_bytes() <= 32);
    base::distinct_values<look, look_bits> looks_;
    // The tree's kids, in runs of a step.
    base::step_runs order_;
};

// The box of a sheet or page of width by height points with its lower-left
// corner at the origin; a side given negative counts by its size, as the
// sheet fields always have.
geometry::rect sheet_box(double width, double height);

// The resource dictionary of named objects: "<</P4 4 0 R /P5 5 0 R >>" for
// `prefix` "P" and numbers 4 and 5 (an empty list gives "<<>>"), in the
// order they first come. A number of 0 stands for no object and is left
// out; one listed twice (a form that several cells show) is named once: a
// dictionary with a key twice is not a valid PDF.
pdf_object named_references(std::string_view prefix, std::span<const std::int64_t> numbers);

// A page's resources: "<<[/Font <</Tpage F 0 R>> ]/XObject <<...>>>>", the
// mark font (0 for none) and the XObjects given; further kinds of resources
// are set on the value by the caller ("ExtGState", "Shading", ...).
pdf_object page_resources(std::int64_t tpage_font, pdf_object xobjects);

// The resource names of the fonts a content stream sets ("/Tpage 10 Tf"),
// decoded as a dictionary's keys read; nullopt where the stream holds what
// cannot be read value by value (an inline image's data).
std::optional<std::unordered_set<std::string>> fonts_set_by(std::string_view content);

// Leaves out of the page dictionary `page` each font of its /Resources that
// `content`, the one stream it draws, never sets (a mark font named on a
// sheet whose marks are off), and /Font itself where none is left: the font
// is then written nowhere. A content the scan cannot read leaves them all.
void drop_fonts_never_set(pdf_object& page, std::string_view content);

// The page dictionary "<<...>>", which the output document writes under
// the page's number (pdf_output::add_page). A page past what readers show
// in points (geometry::page_user_unit of its media box) is written with
// its /UserUnit and every box in those units; its content, drawn in
// points, is measured in them by the stream pdf_output::add_page lists
// first.
pdf_object page_dictionary(new_page page);

// The /UserUnit `page` is written with (1: none).
double page_unit(const new_page& page);

// A placement on a new page of media box `media` (points), as it stands
// in the units the page is written in: what annotations and destinations
// carried to the page are placed by.
placement in_page_units(const placement& m, const geometry::rect& media);
// A part of that page (points) in its units.
geometry::rect in_page_units(const geometry::rect& part, const geometry::rect& media);

}  // namespace orvane::pdf
