#pragma once
// The references a parsed value holds: what an object reaches, read from
// its value.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "pdf/object.h"
#include "pdf/reader/object_number_set.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// Every reference of a parsed value, in the order they stand, inside nested
// dictionaries and arrays too; strings are never searched.
void for_each_reference_value(const pdf_object& value, const std::function<void(const pdf_object&)>& found);

// Whether the file holds object `number` whole: the index lists it in use
// and its text can be read (an object whose value the file's end cut
// short is none).
bool holds_whole(reader_state& state, std::int64_t number);

// Where the last "endobj" of `text` begins (inside a string or a comment
// too), or npos: the last object's end that a file cut short still holds.
std::size_t last_endobj_in(std::string_view text);

// How a file holds an object: whole; present (the index lists it in use)
// but its text cut short by the file's end; or not at all (no entry, or a
// free one), which every reader reads as null.
enum class object_held { whole, cut_short, absent };
object_held how_held(reader_state& state, std::int64_t number);

// What the pages of a rebuilt file reach and the file does not hold whole:
// the first object cut short, with the page (from 1) that reaches it first
// and what it is ("image", "font program", "annotation" ...); and the first
// object the file lacks altogether. 0 where there is none.
struct reach_lack {
    std::int64_t cut = 0;
    std::size_t cut_page = 0;
    std::string cut_kind;
    std::int64_t absent = 0;
    // The page that first reaches the absent object, and what it is.
    std::size_t absent_page = 0;
    std::string absent_kind;
    // The first object lost with a spoilt object stream (lost_stream), the
    // page that first draws it and what it is; every page that loses
    // anything with such a stream, in page order.
    std::int64_t lost = 0;
    std::size_t lost_page = 0;
    std::string lost_kind;
    std::int64_t lost_stream = 0;
    std::vector<std::size_t> losing_pages;
    // For a stream's length cut ("length"): the stream it measures, and
    // what that is.
    std::int64_t cut_stream = 0;
    std::string cut_stream_kind;
    // The first object standing loose and whole whose text reads as no
    // value (a "<<" damaged into a stray byte), the page that first draws
    // it and what it is: every other reader loses it.
    std::int64_t damaged = 0;
    std::size_t damaged_page = 0;
    std::string damaged_kind;
    // What the look for such an object has looked at, in a file read
    // whole: a bit a number, as a long file's pages name millions.
    object_number_set looked_at;
};

// Whether loose object `number`'s text, which the file holds whole, reads
// as no value after its header, as the cached value shows.
bool reads_as_damaged(reader_state& state, std::int64_t number);

// What a damaged object is, as the keys after its damage say (the "<<" of
// "\xbc</Type /XObject /Subtype /Form" lost), else by the key that
// reaches it.
std::string damaged_kind(reader_state& state, std::int64_t number, std::string_view key,
                         std::string_view holder);

// The count of pages a tree entry the file's end cut short holds, where
// what is left of it reads as a node of the tree (its /Kids or its type
// begun); nullopt where it reads as no node. 0 where its /Count is cut
// away.
std::optional<std::int64_t> cut_node_count(reader_state& state, std::int64_t number);

// The spoilt object stream (reader_state::spoilt_streams) that object
// `number` is lost with: the one its compressed row names, or, where the
// index holds no row for it, the one whose pairs list it; 0 where it is
// lost with none.
std::int64_t spoilt_stream_of(const reader_state& state, std::int64_t number);

// What an object a page reaches through `key` (in a dictionary under
// `holder`) is, where nothing of its own value is left to say.
std::string kind_by_key(std::string_view key, std::string_view holder);

// Walks what page `page` (the `page_number`th) reaches: its contents, its
// resources, their fonts and font programs, its annotations, their
// appearances and the fields above its widgets, and notes in `lack` what
// the file does not hold whole. Every object is looked at once however
// many pages reach it (`reached` remembers them), but where the file
// holds a spoilt object stream: then each page is walked whole, so every
// page that loses what it draws with one is noted. The page tree and the
// pages an annotation leads to are not walked from here.
void lacking_in_reach(reader_state& state, std::int64_t page, std::size_t page_number,
                      std::unordered_set<std::int64_t>& reached, reach_lack& lack);

}  // namespace orvane::pdf
