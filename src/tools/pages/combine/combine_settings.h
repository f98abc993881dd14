#pragma once
// The combine tool's settings: the five mode boxes (at most one ticked
// outside a replay), the two page fields and the name sort; their interlock;
// and the step "combine", which also carries the constant files of the list.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/settings_table.h"
#include "tools/pages/combine/combine_file_list.h"

namespace orvane {

enum class combine_box { odd_even, last_interleave, last_pdf, last_insert, last_replace };

struct combine_settings {
    bool name_sort = false;
    bool odd_even = false;
    bool last_interleave = false;
    bool last_pdf = false;
    bool last_insert = false;
    geometry::held_count after;  // empty: in front of page 1
    bool last_replace = false;
    std::string replace_page;
    // Whether the page fields take typing: a field is disabled (and emptied)
    // when its box is unticked, enabled when it is ticked.
    bool after_enabled = true;
    bool replace_enabled = true;

    bool& box(combine_box b);
    bool operator==(const combine_settings&) const = default;
};

// The mode of a run: 0 join all files; 1 odd and even; 2 page from the last
// file; 3 each file with the last; 4 insert; 5 replace. A later box of this
// order wins when several are ticked.
int combine_choice(const combine_settings& s);
// The page fields as their refusals name them.
inline constexpr std::string_view insert_after_caption = "Insert Second PDF after";
inline constexpr std::string_view replace_page_caption = "Replace page";
// What the page fields take: the page to insert after, one page of the
// first file (0 puts the second file in front); the page or the range
// "2-4" to replace, in the first file.
inline constexpr geometry::page_list_allowance insert_after_takes{
    .words = false, .ranges = false, .several = false, .zero = true, .past_end_left_out = false};
inline constexpr geometry::page_list_allowance replace_page_takes{
    .words = false, .several = false, .past_end_left_out = false};
// The refusal of the page field the settings' mode reads, by the one
// reading of page lists (geometry::page_list_refusal): "Insert Second PDF after
// is empty.", `Replace page "0": there is no page 0.`, `Replace page
// "4-2": the range 4-2 runs backwards.`; with the first file's page count
// and name a page it lacks, `Replace page "9": a.pdf has no page 9 (it has
// 7 pages).`. Nothing when it reads whole or the mode reads none.
std::optional<std::string> combine_page_refusal(const combine_settings& s,
                                                std::optional<std::int64_t> first_pages = std::nullopt,
                                                std::string_view first_file = {});

// What a run of an empty list says, and a tick of insert or replace (and
// their run) without two files.
inline constexpr std::string_view combine_empty_list_text = "The file list is empty.";
inline constexpr std::string_view combine_two_files_text = "Two files should be selected.";

// A click (or a change from code) that ticks or unticks a mode box, outside
// a replay: a refused tick is undone and its message returned. An accepted
// tick unticks the other boxes; unticking the insert or replace box empties
// and disables its page field.
std::optional<std::string> set_mode_box(combine_settings& s, combine_box b, bool ticked, std::size_t rows);

// What a replayed line's file list fills beside the settings.
struct combine_replay {
    combine_file_list& list;
    const std::vector<std::filesystem::path>& files;
    std::size_t next = 0;  // the next shared file a placeholder takes
};
const scripts::settings_table<combine_settings, combine_replay>& combine_settings_table();

// The step's settings line. The recorded rows go in only when constant
// marks were made.
std::string combine_step_line(const combine_settings& s, const std::vector<std::string>& recorded_rows,
                              int marks);

// Reads a settings line as a replay does: every value passes through
// `decode`; the list is rebuilt from the recorded rows, each placeholder
// taking the next shared file (none once they are used up), then the shared
// files not yet taken; sorted by name when the line ticks the name sort.
void apply_combine_line(combine_settings& s, combine_file_list& list, std::string_view line,
                        const std::vector<std::filesystem::path>& files,
                        const std::function<std::string(std::string_view)>& decode);

}  // namespace orvane
