#pragma once
// The viewer's document: its reader profile, the working copy and the
// one-page file of any page. The working copy is the document written by
// the copy-writer, held in memory: its catalog pointing at a flat page tree
// of every page, each page keeping what it inherited from its old
// ancestors, and what the trailer reaches, renumbered. A one-page file is
// that working copy written again by the copy-writer with one page kept.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "frame/tool_run.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::inspect {

// The short analysis: page walk only, every missing object reported,
// encrypted files refused, a document without pages read as 0 pages.
pdf::reader_options viewer_options();

// The working copy: its bytes, held by the reader that reads them back for
// the one-page files.
struct working_copy {
    pdf::reader_state reader;
    std::string_view bytes() const { return reader.mb.view(); }
};

// The copy-writer's options for the working copy, or, with `page` (a page
// index), for the one-page file of that page: every catalog entry kept,
// each page kept a page under the new tree with what it inherited, the
// copying named "Loading PDF" and no other step.
pdf::copy_writer_options working_copy_options(std::optional<std::size_t> page = std::nullopt);

// Writes the working copy of `state` (read with viewer_options) with the
// copy-writer: to `pdf_out`, or held in `memory` where that is given
// (pdf_out then names it in messages). A failure shows its message.
pdf::copy_result write_working_copy(pdf::reader_state& state, const std::filesystem::path& pdf_out,
                                    std::string* memory, base::user_port& user);

// The working copy of a successful reading, held in memory and read back;
// nullopt, with the message shown, when it cannot be written or read.
std::optional<working_copy> make_working_copy(pdf::reader_state& state, base::user_port& user);

// The whole one-page file showing page `page` (1 to the page count); nullopt
// outside that range or when it cannot be written.
std::optional<std::string> one_page_file(working_copy& copy, std::int64_t page);

// "PDF Loaded - 1 page", "PDF Loaded - N pages".
std::string loaded_caption(std::size_t pages);

// The viewer in the tool frame: no script step (its timer and SCRIPT button
// are its own), the action button's dialog for PDF files.
tool_description viewer_tool_description();

// What a load came to.
enum class load_result {
    no_file,  // the file list names no file: nothing changed
    refused,  // the file could not be read or written; its message was shown
    loaded,
};

// The viewer's document: one file read, its working copy and the page files
// built from it. The working copy also lies on disk while a document is
// loaded, as "viewer_main.pdf" in the settings folder.
class viewer_engine final : public tool_engine {
public:
    // The frame's interface: reads a whole file, writes the working copy.
    bool analyze(std::string mb, base::user_port& user) override;
    bool analyze_file(base::file_bytes mb, base::user_port& user) override;
    // Writes the working copy of the file read last to pdf_out (replacing
    // it whole, never half-written); pdf_in is not used.
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;

    // Loads the first of `files`: its name, the captions "Reading PDF",
    // "Loading PDF" and "PDF Loaded - N pages", the progress bar hidden at
    // the end. The working copy goes to `main_copy` (empty: kept in memory
    // only). A refused file leaves no document loaded.
    load_result load(const std::vector<std::filesystem::path>& files, const std::filesystem::path& main_copy,
                     base::user_port& user);
    // Whether the first of `files` names a file a load would read.
    static bool names_file(const std::vector<std::filesystem::path>& files);

    std::int64_t page_count() const { return static_cast<std::int64_t>(reader_.pages.size()); }
    const pdf::reader_state& reader() const { return reader_; }
    // The working copy's bytes; empty while no document is loaded.
    std::string_view copy_bytes() const { return copy_ ? copy_->bytes() : std::string_view(); }
    // The one-page file of a page (1 to the page count), in memory.
    std::optional<std::string> page_file(std::int64_t page);
    // The page's box as the reader found it; nullopt outside the pages or
    // for a box that is not four numbers.
    std::optional<geometry::rect> page_box(std::int64_t page) const;
    // Where the working copy was written; empty for none.
    const std::filesystem::path& main_copy() const { return main_copy_; }
    // Deletes the working copy from disk (the window closes).
    void remove_main_copy();

private:
    void forget();

    pdf::reader_state reader_;
    std::optional<working_copy> copy_;
    std::filesystem::path main_copy_;
};

}  // namespace orvane::inspect
