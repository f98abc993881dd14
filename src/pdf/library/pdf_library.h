#pragma once
// The page tools (document pages, combine) build their outputs through this
// one small interface, implemented on the application's own reader, object
// cache and output document (pages, writing) and poppler-cpp (page
// pictures). An import is a read state of its file; the output is written
// once, at close_file, from the pages placed. One pdf_library_document
// serves one operation call: it holds one output document at a time and any
// number of open imports, each reachable by its handle, and releases all of
// them when it goes, on every path. Nothing of poppler leaks through this
// header, and no exception leaves the layer: every operation answers with a
// result that carries the message for the user.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::pdf {

struct library_result {
    bool ok = true;
    std::string message;  // why it failed, worded for the user; empty on success
    // What the user is told beside a success (close_file: a later import
    // made for another output condition than the output keeps).
    std::vector<std::string> notes;
    // The failure is a source another program changed during the run: its
    // message is all a tool says of the file, no failure line of its own.
    bool input_changed = false;

    explicit operator bool() const { return ok; }
    static library_result success() { return {}; }
    static library_result failure(std::string why) { return {false, std::move(why), {}}; }
};

// An opened import: the handle names it for reopen_import.
struct import_result {
    library_result result;
    int handle = 0;          // 1, 2, ... in the order of opening; 0 when it failed
    bool encrypted = false;  // refused as encrypted: the message does not name the file
};

// A page rendered to pixels: rows top to bottom, three bytes (red, green,
// blue) a pixel.
struct page_picture {
    int width = 0, height = 0;
    std::string pixels;
};

struct picture_result {
    library_result result;
    page_picture picture;
};

// True when no pixel holds colour: each pixel's red, green and blue lie
// within `tolerance` of one another. A picture without pixels is grey.
bool is_grey_picture(const page_picture& picture, int tolerance);

// The tolerance that judges render_page's pictures. Poppler turns neutral
// CMYK (black ink alone, from 0 to 100 %) into red, green and blue up to 4
// levels apart ("0 0 0 1 k" renders as 35, 31, 32), so with no tolerance
// every page printed in process black would count as a colour page. A tint
// a reader can see lies well beyond it ("1 0.95 0.95 rg" is 13 apart).
inline constexpr int rendered_grey_tolerance = 4;

// A picture of page `page` (from 1) of the PDF file held in `bytes`, at 72
// pixels an inch on white paper: one pixel a point.
picture_result render_pdf_bytes(std::string_view bytes, int page);

class pdf_library_document {
public:
    pdf_library_document();
    ~pdf_library_document();
    pdf_library_document(const pdf_library_document&) = delete;
    pdf_library_document& operator=(const pdf_library_document&) = delete;

    // Starts a new, empty output document that close_file writes to `output`.
    // An output still open is dropped unwritten; open imports stay open.
    library_result create_new(const std::filesystem::path& output);

    // Opens a PDF file as the current import. The file is read whole at once,
    // so it may also be the output being written. An encrypted file, with a
    // password or without, fails to open with the refusal the application's
    // reader gives that file.
    import_result open_import(const std::filesystem::path& input);
    // Makes an import opened before current again.
    library_result reopen_import(int handle);
    // Ends the current import: there is no current import until the next
    // open or reopen. Pages already imported stay in the output.
    library_result close_import();
    // The page count of the current import; 0 when there is none.
    int page_count() const;

    // Appends page `page` (from 1) of the current import to the output. A
    // page imported twice becomes two page objects.
    library_result import_page(int page, double scale_x = 1.0, double scale_y = 1.0);
    // Inserts every page of the current import so that its first page becomes
    // output page `first_output_page` (1 to the output's page count + 1).
    library_result import_file(int first_output_page, double scale_x = 1.0, double scale_y = 1.0);
    // Removes output page `page`; later pages move down one place.
    library_result delete_page(int page);
    // Opens and closes an output page for editing. Nothing here changes a
    // page, so they only check that the page exists.
    library_result edit_page(int page);
    library_result end_page();
    // A picture of output page `page` at the renderer's default resolution
    // (72 pixels an inch), on white paper.
    picture_result render_page(int page);
    int output_page_count() const;

    // Writes the output document to its file through a temporary file beside
    // it, renamed over the file only after the whole write succeeded; then
    // closes it and every import. A document without pages writes nothing
    // and fails: such a file renders in no reader. Bookmarks, links and
    // named destinations of the imports follow their pages to the first
    // output page that shows them and are left out where no page does; the
    // imports' outlines follow one another in the order their pages first
    // appear. The form keeps the fields of the pages placed, and every page
    // keeps its page label. Layers come along in their states: the imports'
    // optional content groups are listed together, each on or off as its
    // own file's default configuration gives it. Of the imports placed,
    // the one opened first gives its document information, the first half
    // of its /ID and every entry of its catalog that the output does not
    // build of its own (output intents, metadata, language, viewer
    // settings, associated files), its open action leading to its page's
    // new place. The other imports' attachments join its own, under names
    // of their own where a name is taken; an import made for another
    // output condition than it is noted in the result. The header names the highest version among the imports
    // placed, and streams go out as the imports hold them.
    library_result close_file();

    // The import flags of the page tools. They are accepted and change
    // nothing: every import stays open and reachable by its handle.
    void set_import_flags(std::uint32_t flags);
    void set_import_flags2(std::uint32_t flags);
    void set_use_global_import_files(bool use);

    // Writes the fixed /ID that qpdf's test mode writes instead of one made
    // from the content (which already makes two runs over the same inputs
    // compare byte for byte); an /ID of the first import still gives its
    // first half.
    void set_fixed_id(bool fixed);

    // How often each import the last close_file placed pages of read its
    // named destinations, in the order its pages first appear: a write
    // reads each once, whatever asks for them.
    const std::vector<std::size_t>& name_readings() const;

    // How many entries the per-page tables of the last close_file's carry
    // held in hash tables (page to output page, object number to page):
    // none unless a page is listed twice in its tree, as every other is
    // found by its index.
    std::size_t hashed_page_entries() const;

private:
    struct state;
    std::unique_ptr<state> state_;
};

}  // namespace orvane::pdf
