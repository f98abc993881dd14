#pragma once
// A page as the tools read it: its dictionary through the reader's object
// cache, and what it takes from its ancestors. One walk up /Parent finds
// every inherited attribute at once, each on the page itself or on its
// nearest ancestor, so a page costs one walk however many of them its
// readers ask for.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "geometry/rect.h"
#include "pdf/object.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// The one walk up a page tree's /Parent links. `step` is given each
// ancestor's number, nearest first, before the walk reads it: it says
// whether to climb on above it, stop there, or give the walk up. The walk
// also ends where a node names no parent, where a link leads back to a
// number of `met` (the one walked from, say) or to an ancestor met, and
// after `most` ancestors. Ancestors are read through the cache; with a
// `user`, an object the file lacks is told of as get_object tells of it.
enum class parent_step { climb, stop, give_up };
enum class climb_end { top, stopped, looped };
climb_end walk_up_parents(reader_state& state, std::int64_t parent, std::vector<std::int64_t> met,
                          std::size_t most, base::user_port* user,
                          const std::function<parent_step(std::int64_t)>& step);

// The /Parent reference of a node, by number; 0 when it names none.
std::int64_t parent_of(const pdf_object& node);

// How a view of a page of the reader's list reads the page's dictionary.
enum class page_reading {
    // Through the object cache, which keeps it for the file.
    cached,
    // For the view alone, where the cache does not hold it already: a walk
    // over a long file's pages that reads each once keeps none of them.
    apart,
    // Parsed anew from its text for the view alone, whatever the cache
    // holds, a key written twice read once as any text's is, and walked up
    // as a dictionary of its own: the page a copy writes from its value
    // (the library's), which then holds each key once.
    anew,
};

// Page `index` of the reader's list, read as `reading` says.
struct list_page {
    std::size_t index = 0;
    page_reading reading = page_reading::cached;
};

// Everything a copy reads of a source page, built once for the page: its
// dictionary, what it inherits, its boxes and turn, its resources and
// group, its annotations and the content streams it draws, each read as
// the reader reads it. The copies (a page tool's new pages, the imposed
// sheets, the library's combined document) take a page only as a view.
class page_view {
public:
    // What a page inherits, which a page rewritten under a new tree must
    // carry itself: the four keys every reader inherits, and the other
    // boxes, which this reader takes from a node as it takes those and
    // other readers take from the page alone, so that a page shows its
    // trim in every reader and every tool.
    static constexpr std::array<std::string_view, 7> inheritable{"Resources", "MediaBox", "CropBox", "Rotate",
                                                                 "BleedBox",  "TrimBox",  "ArtBox"};
    // The boxes of those that only this reader inherits.
    static constexpr std::array<std::string_view, 3> boxes_beside{"BleedBox", "TrimBox", "ArtBox"};
    // The attributes a page takes from the nearest node of its /Parent chain
    // that has them: the inheritable ones, and the other boxes, read the
    // same way as the page-size walk always has.
    static constexpr std::array<std::string_view, 7> attributes{"Resources", "MediaBox", "CropBox", "Rotate",
                                                                "BleedBox",  "TrimBox",  "ArtBox"};

    // Object `page` of the index.
    page_view(reader_state& state, std::int64_t page, base::user_port& user);
    // A page's object text as the reader hands it out (or a bare
    // dictionary): read through the cache when it is the indexed object's
    // text, else parsed here; the text must outlive the view.
    page_view(reader_state& state, std::string_view page_text, base::user_port& user);
    // A page of the reader's list: besides its dictionary, the view gives
    // what the reading measured of it (its displayed box, its unit, its
    // content streams).
    page_view(reader_state& state, list_page page, base::user_port& user);
    // Its attributes point into the cache and into the view itself.
    page_view(const page_view&) = delete;
    page_view& operator=(const page_view&) = delete;

    // The page's own dictionary (null when the page cannot be read).
    const pdf_object& dictionary() const { return *page_; }
    // The page object's number; 0 for a text that is not the index's.
    std::int64_t number() const { return page_number_; }
    // The reader the page is read from, and who hears of what it lacks.
    reader_state& reader() const { return state_; }
    base::user_port& user() const { return user_; }

    // What the reading measured of a page of its list (nothing for any
    // other view): the displayed box in points, turned as the reader's
    // options turn it, the points of one unit of its space, and the
    // content streams it draws, by number, in the order it draws them.
    std::optional<geometry::rect> shown_box() const;
    double unit() const;
    std::span<const std::int64_t> contents() const;

    // The resources the page draws with, its own or inherited, a reference
    // opened (page_resources); null for none.
    const pdf_object& resources() const;
    // The page's own transparency group entry as it writes it (never
    // inherited); nullptr for none.
    const pdf_object* group() const { return page_->get("Group"); }
    // Its /Annots array, a reference opened (page_annotation_array):
    // nullopt where it has none, or one that names no array.
    std::optional<pdf_object> annotations() const;

    // Entry `key` of `page` (the view's own dictionary, or as a tool's
    // edit left it) as a value of its own: nullptr when it is absent, reads
    // null (reads_null), or, for an attribute, reads as no value of its own
    // type (resources no dictionary, a turn no number, a box no four
    // numbers; a reference followed one step), each of which is an absent
    // key to every reader.
    const pdf_object* held(const pdf_object& page, std::string_view key) const;
    const pdf_object* held(std::string_view key) const { return held(*page_, key); }
    // Whether `value` reads null: null, or a reference to a number or
    // generation the file's table does not hold, or to an object whose
    // value is null.
    bool reads_null(const pdf_object& value) const;

    // `key` (one of `attributes`) as the page or its nearest ancestor
    // writes it, a reference not followed; nullptr when no node of the
    // chain has it, or for any other key. A value that reads null (held)
    // is passed over: the node above gives its own.
    const pdf_object* inherited(std::string_view key) const;
    // That value on one line without comments; a reference gives the
    // referenced object's value (empty when the object cannot be read).
    // Empty when no node has it.
    std::string inherited_text(std::string_view key) const;
    // `value`, or the cached object a reference names (null when it cannot
    // be read).
    const pdf_object& open(const pdf_object& value) const;

    // The page's boxes and turn.
    page_boxes boxes() const;
    // The turn of the page's /Rotate, its own or its nearest ancestor's, a
    // reference followed (page_turn).
    int turn() const;
    // The turn of the page's own /Rotate alone.
    int own_turn() const;

private:
    // The walk, made when an attribute is first asked for: a reader of the
    // page's own entries (its contents) never climbs.
    void climb() const;
    // `value`, or the value of the object it refers to, on one line.
    std::string line_of(const pdf_object& value) const;
    std::string object_line(std::int64_t number) const;

    reader_state& state_;
    base::user_port& user_;
    pdf_object own_;  // a page text that is not the index's
    const pdf_object* page_ = &own_;
    std::int64_t number_ = 0;  // 0 for a text that is not the index's, walked up as a text
    std::int64_t page_number_ = 0;
    std::optional<std::size_t> index_;  // its place in the reader's list
    mutable bool climbed_ = false;
    mutable std::array<const pdf_object*, attributes.size()> found_{};
};

}  // namespace orvane::pdf
