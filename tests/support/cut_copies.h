#pragma once
// Files as other producers write them (an incremental update that adds
// pages or links, a linearized file, \r line ends, object streams, values
// written right after "obj"), cut short at points through their last bytes
// and their last update, with what qpdf, poppler and MuPDF read of each:
// the pages' words and the links on each page.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::test {

struct produced_file {
    std::string name;
    std::string bytes;
};

// One file of each producer's shape, whole.
std::vector<produced_file> produced_files();

struct cut_copy {
    std::string name;   // the producer's shape and the cut point
    std::string bytes;  // the file cut there
    // Cut only in the last bytes, past every object of the newest
    // revision: a reader that finds that revision lacks nothing.
    bool keeps_every_object = false;
};

// `whole` cut 7 and 20 bytes before its end, inside its last table (or
// cross-reference stream) and halfway through its last update's objects.
std::vector<cut_copy> cut_copies(const produced_file& whole);

// A file as a reader reads it: each page's words, and the link targets
// (URIs) of its annotations, in page order.
struct file_reading {
    std::vector<std::string> words;
    std::vector<std::vector<std::string>> links;
    bool operator==(const file_reading&) const = default;
};
// As a failing test shows it: each page's words and links.
void PrintTo(const file_reading& reading, std::ostream* out);

// The reading of a sound file, by poppler (pdftotext and pdfinfo -url);
// nullopt when poppler reads no page.
std::optional<file_reading> poppler_reading(const std::string& pdf);

// What qpdf, poppler and MuPDF read of a file, each by its own reading:
// qpdf's and MuPDF's rewrites (qpdf, mutool clean) read as sound files,
// poppler's own reading of the file.
struct readers_reading {
    std::optional<file_reading> qpdf, poppler, mupdf;
    // The rewrite that holds the expected reading (qpdf's where qpdf is
    // among those who read so, else MuPDF's), to run a tool on as the file
    // they read.
    std::string expected_file;
    // The reading two of the three agree on; MuPDF's where neither qpdf
    // nor poppler reads a page (only its repair finds a table lost with
    // the file's end); nullopt else.
    std::optional<file_reading> expected() const;
};
readers_reading read_by_the_other_readers(const std::string& pdf);

}  // namespace orvane::test
