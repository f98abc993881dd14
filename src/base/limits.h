#pragma once
// Every limit that protects the program from hostile or mistaken input lives
// here, under a name, so that a reader of the code can find them all at once.

#include <cstddef>
#include <cstdint>

namespace orvane::base::limits {

// Largest size one decoded stream may grow to. A small compressed stream can
// claim gigabytes; past this the decoder stops and reports failure.
inline constexpr std::size_t max_decoded_stream = std::size_t{512} << 20;

// What the object streams of one file may inflate to, together: a multiple
// of the file's size, never less than a floor (an ordinary small file is
// never refused) nor more than a ceiling. Each stream is inflated only as
// far as the objects it lists reach, so only a stream that lists an object
// far out in gigabytes of blanks comes near it; a file past it is refused.
inline constexpr std::uint64_t object_stream_inflation_multiple = 64;
inline constexpr std::uint64_t min_object_stream_inflation = std::uint64_t{64} << 20;
inline constexpr std::uint64_t max_object_stream_inflation = std::uint64_t{1} << 30;
inline constexpr std::uint64_t object_stream_inflation(std::uint64_t file_size) {
    const std::uint64_t by_size = file_size > max_object_stream_inflation / object_stream_inflation_multiple
                                      ? max_object_stream_inflation
                                      : file_size * object_stream_inflation_multiple;
    return by_size < min_object_stream_inflation ? min_object_stream_inflation : by_size;
}

// Longest value (the text of its dictionary or array) that the carry of
// bookmarks, links and annotations reads as a value. Parsed, a value costs
// up to some 75 bytes for each byte of its text (an array of small numbers
// does), so one near the inflation bound would take gigabytes. A longer
// one is never parsed whole: a list of names (a /Dests dictionary, a
// name-tree leaf) is read and written a piece at a time, so that its
// destinations follow their pages as a short list's do; anything else (an
// annotation, an outline item) is copied as it stands, its references
// mapped.
inline constexpr std::size_t max_carried_value_bytes = std::size_t{512} << 10;

// Largest number of pages a page-list text may expand to ("1-999999999").
inline constexpr std::int64_t max_page_list_entries = 1'000'000;

// Largest count a user may type or a script may carry (copies, rows, repeats).
inline constexpr std::int64_t max_user_count = 100'000;

// Nesting depth of page trees and outlines; deeper trees are treated as cycles.
inline constexpr int max_tree_depth = 256;

// Most title columns (bookmark levels) a bookmark grid takes, by Add Level,
// a list file, a script line or an imported outline; every row holds one
// cell per column, so an unbounded count would let one short line claim
// rows times columns of memory. Deeper imported items stand at this level.
inline constexpr std::int64_t max_bookmark_levels = 64;

// Most passes comment removal makes over a damaged text in which a dropped
// comment lets a kept "(" close. Real texts settle in one or two; each pass
// reads the rest of the text again, so a crafted chain would otherwise cost
// the square of its length. What is still unsettled then loses its stray
// "(" instead, which settles it at once.
inline constexpr int max_comment_passes = 8;

// Highest object number a cross-reference row of a source may give. Other
// readers number objects with 32-bit signed integers: a row past this is no
// row of theirs (a damaged subsection head), and a table holding one is
// rebuilt from the objects, as theirs is.
inline constexpr std::int64_t max_source_object_number = 2'147'483'647;

// Longest chain of /Prev cross-reference sections followed.
inline constexpr int max_xref_sections = 100'000;

// Scripts that chain into one another through "continue" steps run nested;
// past this depth the chain stops.
inline constexpr int max_script_chain_depth = 64;

// Largest number of patches in one run of a colour bar. A sheet is at most a
// few thousand points wide (about 600 patches); the bound keeps a mistaken or
// non-finite width from running the patch loop without end.
inline constexpr int max_colour_bar_patches = 10'000;

// Largest signature template file (".stp") read, and most page-list lines
// taken from one: a template holds at most max_user_count pages per set.
inline constexpr std::uintmax_t max_template_file_bytes = std::uintmax_t{4} << 20;
inline constexpr std::size_t max_template_file_lines = 100'002;

// Highest object number a written file may list. Its cross-reference table
// holds 20 bytes for every number up to it, so a source that claims a huge
// number cannot make the writer fill the disk with free entries.
inline constexpr std::int64_t max_output_object_number = 50'000'000;

// Most pages a page tree may expand to. A tree that lists one node many
// times over at every level would otherwise grow without bound.
inline constexpr std::int64_t max_document_pages = 5'000'000;

// Most records a data generator run writes from a typed count, and most
// pages per set of its set codes. A million records is an ordinary job.
inline constexpr std::int64_t max_data_records = 100'000'000;

// Most digits a generated value may have. Random numbers stop at 18, the
// longest run of nines a signed 64-bit integer holds; values drawn with no
// character repeated stop at the 10 digits, or 36 digits and capitals,
// there are.
inline constexpr int max_value_digits = 255;
inline constexpr int max_random_number_digits = 18;
inline constexpr int max_unique_digit_digits = 10;
inline constexpr int max_unique_alphanumeric_digits = 36;

// Largest magnitude of a sequential number; past it the run stops rather
// than overflow.
inline constexpr std::int64_t max_sequential_number = 1'000'000'000'000'000'000;

// Largest occupancy grid (cells across times down) that gang-up lays out
// size-wise; a smaller page or a larger print area stops the file.
inline constexpr std::int64_t max_gang_grid_cells = 4'000'000;

// Narrowest panel a fold field may divide a trim into. No folder folds
// closer than a millimetre; a count past what the trim takes at this width
// stops the file instead of writing megabytes of marks.
inline constexpr double min_fold_panel_mm = 1.0;

// Most tiles one page may be cut into. A 10 m wall on A4 sheets needs
// about 1,600; far more means a print size typed in the wrong unit, which
// would write hundreds of thousands of pages.
inline constexpr std::int64_t max_tiles_per_page = 2'500;

// Longest side of a page, in points (the units of a page without a
// /UserUnit), that PDF readers show: 14,400, which is 200 in or 5080 mm.
// A page or sheet past it opens in no reader or is cut to that size.
inline constexpr double max_page_side_points = 14'400;

// Most points one unit of a page's space may measure (its /UserUnit), as
// the format caps it. A page larger than max_page_side_points of these on a
// side cannot be written at its size at all.
inline constexpr double max_user_unit = 75'000;

// Longest length a field may hold, in points, either way from 0: the
// longest side a PDF page can be (max_page_side_points units of
// max_user_unit points, 381 km). A margin, an offset, a mark's or a text's
// size past it lies on no page; a few digits too many typed into a field
// read as such a length would draw what no reader shows.
inline constexpr double max_length_points = max_page_side_points * max_user_unit;

// How much of a list of pages, records or files a message shows before it
// says how many more there are. A message box grows with its text: a list of
// every page of a 2,000-page file made it taller than the screen, its OK
// button out of reach. About three lines of numbers, and a few lines of
// listed entries.
inline constexpr std::size_t max_listed_chars = 180;
inline constexpr std::size_t max_listed_lines = 5;
// The listed entries together, where each may carry a list of its own: about
// six lines of a message box.
inline constexpr std::size_t max_listed_lines_chars = 2 * max_listed_chars;

// Nesting depth and size of a layer's visibility expression (/VE); a
// deeper or larger one, or one that names itself, is read as no
// expression. Parts given by reference may be shared, so the count of
// terms read bounds the work where the depth alone would let it double at
// every level.
inline constexpr int max_layer_expression_depth = 64;
inline constexpr int max_layer_expression_terms = 4096;

}  // namespace orvane::base::limits
