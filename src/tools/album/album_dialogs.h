#pragma once
// The rules of the two small album dialogs, kept apart from the widgets:
// the album page description (six texts joined by "^") with its bracket
// check, and the name the album name dialog proposes.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// "ok", or the message naming the first kind of bracket that is closed
// before it opens or left open: curved before square before flower.
std::string check_brackets(std::string_view text);

// The six parts of a description: bottom left, centre, right, then top left,
// centre, right. Missing parts are empty, parts after the sixth dropped.
using album_desc_parts = std::array<std::string, 6>;
album_desc_parts split_album_desc(std::string_view desc);
// The six parts joined by "^": always five separators.
std::string join_album_desc(const album_desc_parts& parts);

// The message for the first part that fails the bracket check (the check's
// result followed by the part's place), or nothing when all pass.
std::optional<std::string> album_desc_bracket_error(const album_desc_parts& parts);

// What the album name dialog shows first: the album window's name, or
// "album" when that is empty.
std::string proposed_album_name(std::string_view window_name);

}  // namespace orvane
