#pragma once
// The document pages tool's two older split writers on the application's
// own reader and copy-writer: one file per part in a folder "Pages from
// <name>" beside the input. The newer reads "Sn" as n interleaved sections
// and a range list whose plain numbers continue after the previous item;
// the older reads "O,E" as the odd and the even pages and takes only ranges.
// No window, button or script step reaches them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"

namespace orvane {

enum class split_writer_form { newer, older };

struct split_file {
    std::string name;                 // the file's name in the folder
    std::vector<std::int64_t> pages;  // from 1, in order
};

// The files a split text gives on a file of `page_count` pages whose name
// before its first ".pdf" is `base`. A part that starts outside the file or
// holds no page gives no file; a count below 1 gives none.
std::vector<split_file> split_writer_parts(std::string_view text, std::int64_t page_count,
                                           std::string_view base, split_writer_form form);

// The folder beside the input: "Pages from " and the input's name up to
// its first ".".
std::filesystem::path split_writer_folder(const std::filesystem::path& pdf_in);

struct split_writer_result {
    bool ok = false;
    std::vector<std::filesystem::path> written;
    std::string message;
};

// Reads pdf_in and writes every part. A part that cannot be written stops
// the split with its message; the parts before it stay.
split_writer_result write_split_files(const std::filesystem::path& pdf_in, std::string_view text,
                                      split_writer_form form, base::user_port& user);

}  // namespace orvane
