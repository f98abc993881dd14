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

#include "base/distinct_values.h"
#include "base/ports.h"
#include "geometry/page_limit.h"
#include "geometry/rect_table.h"
#include "geometry/units.h"
#include "pdf/carry/carry_plan.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/object.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_boxes.h"
#include "pdf/writer/form_object.h"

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
// set, and the writer's copy hooked to it as the run's plan wires it. It
// must outlive write_copy.
std::unique_ptr<pdf::copy_carry> page_tool_carry(pdf::reader_state& state, base::user_port& user,
                                                 const pdf::carry_plan& plan, bool ignore_bookmarks,
                                                 pdf::page_mapping mapping, pdf::link_options links,
                                                 pdf::copy_writer_options& options);

// The /Annots value a new page showing source page `number` carries: the
// source page's own (an array with its items on one line, "[12 0 R 13 0
// R]", or a reference to one); null when it has none. By number, the page
// is read for it and let go of after.
pdf::pdf_object carried_annotations(const pdf::page_view& page);
pdf::pdf_object carried_annotations(pdf::reader_state& state, std::int64_t number, base::user_port& user);

// A new page that draws one source page's form object, for the one page
// writer: "<</Type /Page [/Annots A ]/Parent P 0 R /MediaBox [0 0 W H]
// /Resources <</XObject <</Pn n 0 R >>>> /Contents [C 0 R ]>>". The page's
// /Annots value (the source page's, or the carry-over's list with its copies
// of annotations other pages share; null for none) stands before /Parent;
// the form `form` is named "/P<form>" unless it is 0. The page is the sheet
// box of width by height points. drawn_pages_copy gives the page its
// parent, annotations and contents; these are for the pages built whole.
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

// Whether page k, made `width` by `height` points, can be written at its
// size (geometry::format_holds: past what readers show in points, in a
// unit of its own); else the user hears "Page k+1 would be <size and
// limit>: the file is not <done>.", the size in unit `u`.
bool page_written_at_size(double width, double height, std::size_t k, geometry::unit u, base::user_port& user,
                          std::string_view done);

// The new pages of a tool that redraws the source pages as forms, drawn
// before the copy, in page-tree order: each page's media box and content,
// with every form its content draws told by the function that wrote it, by
// the matrix it wrote (drawn_source). Every page's content is held in one
// text and every drawing in one list, however many pages there are.
class drawn_pages {
public:
    // Where the drawing function of the page being drawn writes its
    // content and tells what it draws.
    std::string& content() { return content_; }
    std::vector<pdf::drawn_source>* shows() { return &drawing_; }
    // Ends that page, of media box `media`: what came since the last is its.
    void end_page(const geometry::rect& media);
    // Gives back the room the lists grew by, once every page is drawn: a
    // long file's drawings are held through the whole write.
    void shrink_to_fit();

    std::size_t size() const { return media_.size(); }
    const geometry::rect& media(std::size_t i) const { return media_[i]; }
    // What page i draws, in drawing order, and how many it draws.
    std::vector<pdf::drawn_source> shows(std::size_t i) const;
    // The same into `into`, which keeps its room from page to page.
    void shows(std::size_t i, std::vector<pdf::drawn_source>& into) const;
    std::size_t shows_count(std::size_t i) const { return shows_end(i) - (i == 0 ? 0 : shows_end(i - 1)); }
    std::string content(std::size_t i) const;
    // The same as a view: into `room` where page i's content is made from
    // its pattern, else into the text held. `room` keeps its size from page
    // to page, as a long file's pages are written one after another.
    std::string_view content(std::size_t i, std::string& room) const;
    // The bytes the contents are held in, patterns and spelt-out texts.
    std::size_t content_bytes_held() const;

private:
    // A drawing as it is held: its form, and the matrix and clip it is
    // drawn by, which a long file's pages repeat (a few of them, kept once).
    struct look {
        pdf::placement matrix;
        geometry::rect clip;
        bool has_clip = false;
    };
    struct look_bits {
        auto operator()(const look& x) const {
            return base::bits_of(x.has_clip, pdf::placement_bits(x.matrix), geometry::rect_bits(x.clip));
        }
    };
    std::vector<pdf::drawn_source> drawing_;  // the page being drawn
    geometry::rect_table media_;              // page i's box
    // Where page i's drawings end in shows_, listed from the first page
    // that draws other than one: until then page i's one is shows_[i], as a
    // long file's pages mostly draw one.
    bool shows_listed_ = false;
    std::vector<std::size_t> shows_end_, content_end_;
    std::size_t shows_end(std::size_t i) const { return shows_listed_ ? shows_end_[i] : i + 1; }
    // Each drawing's form, and its look, listed from the first drawing in
    // another look than the first: until then every drawing's is looks_[0].
    std::vector<std::int64_t> show_forms_;
    base::widening_index show_looks_;
    std::uint32_t show_look(std::size_t k) const { return show_looks_.empty() ? 0 : show_looks_[k]; }
    base::distinct_values<look, look_bits> looks_;
    // The look drawn last and its index: a long file's pages mostly draw
    // in the look of the page before.
    look last_look_;
    std::uint32_t last_look_at_ = 0;
    bool looked_ = false;
    // The pages' contents. Where every page's content is one of a few texts
    // but for the names of the forms it draws ("/P<form>", in drawing
    // order), as a long file's pages turned or joined alike are, page i
    // holds the index of its text in `patterns_`, the names' digits cut
    // out; from the first page that is not so on, every content is held
    // spelt out in content_, page i's ending at content_end_[i]. Until then
    // content_ holds the page being drawn.
    struct pattern {
        std::string text;
        std::vector<std::size_t> at;  // where each drawing's form number stands
    };
    static constexpr std::size_t most_patterns = 16;
    bool patterned_ = true;
    std::vector<pattern> patterns_;
    base::widening_index pattern_of_;
    // Page i's content, made from its pattern into `text`.
    void patterned_content(std::size_t i, std::string& text) const;
    // The pattern of the page being ended, kept for its room: a long file
    // ends a page after another.
    pattern ending_;
    // Every page's content spelt out from now on.
    void spell_out();
    std::string content_;
};

// New page i as the tool's page function makes it when it is written: its
// media box, its resources and its turn; the writer gives it its number,
// parent, contents, /Annots and drawings. Empty: a page that names the
// forms it draws ("/P<n>", forms_drawing_page) and nothing else.
using drawn_page_maker = std::function<pdf::new_page(std::size_t i, const drawn_pages& pages)>;

// The copy of a file whose new pages (`pages`, in page-tree order) draw its
// source pages' forms. Each drawing of a source page places it: its
// annotations stand on that new page placed as the drawing draws the page
// (the form's own turn and shift, then the drawing's matrix), as often as
// it is drawn, and a destination to the page opens the first new page that
// shows its spot, placed so; bookmarks come along unless the state ignores
// them. Each new page keeps the boxes of the source pages it shows. The
// phase writes the page tree, the pages and their content streams. Made
// before the copy, with `options` (form_object_options) that it hooks; both
// must outlive write_copy.
class drawn_pages_copy {
public:
    drawn_pages_copy(pdf::reader_state& reader, const app_state& state, base::user_port& user,
                     pdf::copy_writer_options& options, drawn_pages pages, drawn_page_maker make_page = {});
    drawn_pages_copy(const drawn_pages_copy&) = delete;
    drawn_pages_copy& operator=(const drawn_pages_copy&) = delete;

    const pdf::tool_phase& phase() const { return phase_; }
    // The run's carry plan, which a tool asks for the labels of its pages.
    const pdf::carry_plan& plan() const { return plan_; }

private:
    drawn_pages pages_;
    drawn_page_maker make_page_;
    pdf::carry_plan plan_;
    pdf::object_numbers numbers_;
    // The new pages' names, each page's followed by its content's.
    pdf::sheet_numbers sheets_;
    pdf::reference sheet(std::size_t i) const { return sheets_.pages[i]; }
    pdf::reference sheet_content(std::size_t i) const { return sheets_.contents[i]; }
    std::unique_ptr<pdf::copy_carry> carry_;
    // Per new page: its /Annots items, or none for its one source page's
    // own, carried as it stands. The items of every page stand in one list,
    // a reference as one word, its number above its generation's 16 bits
    // (a long form's sheets list hundreds of thousands), any other item as
    // its value, at annots_in_place_[-1 - word]; the array is made when its
    // page is written.
    enum class annots_kind : unsigned char { own, none, listed };
    std::vector<annots_kind> annots_kind_;
    std::vector<std::int64_t> annots_;
    std::vector<std::uint32_t> annots_end_;  // page i's items end at annots_end_[i]
    std::vector<pdf::pdf_object> annots_in_place_;
    // That source page, by its index from 1 (0: none).
    std::vector<std::uint32_t> own_annots_;
    void keep_annotations(std::size_t i, const std::vector<pdf::pdf_object>& items);
    pdf::pdf_object annotations_of(std::size_t i) const;
    pdf::form_box_table boxes_;
    pdf::tool_phase phase_;
};

// Writes `pdf_out` with `pages` as drawn_pages_copy sets it up, under the
// progress caption `caption` ("Scaling objects"). False when nothing was
// written (the user has been told why).
bool write_drawn_pages(const std::filesystem::path& pdf_out, pdf::reader_state& reader, app_state& state,
                       base::user_port& user, std::string caption, drawn_pages pages);

}  // namespace orvane
