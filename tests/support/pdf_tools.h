#pragma once
// Outside tools as test oracles: qpdf turns fixtures into their other forms
// and checks every file the system writes; poppler reports sizes and renders.

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvane::test {

// A fresh empty folder for one test, removed when the object goes.
class temp_folder {
public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct run_result {
    int exit_code = -1;
    std::string output;  // stdout and stderr together
};

// Runs a program with arguments (no shell), collecting its output.
run_result run_program(const std::vector<std::string>& argv);

// The objects qpdf finds in an object stream of `file`, as "12 0 R".
std::set<std::string> packed_objects(const std::filesystem::path& file);

// The Python that has pypdf, an outside reader tests ask: the first on
// the path, else the system's, where the distribution installs it;
// nullopt where neither has it.
std::optional<std::string> pypdf_python();

void write_bytes(const std::filesystem::path& file, const std::string& bytes);
std::string read_bytes(const std::filesystem::path& file);

// The names of the files of `folder` (its folders left out), sorted:
// unlike base::list_files, the part files an output leaves while it is
// written (or a stopped run left) are among them, so a test that nothing
// was left sees them.
std::vector<std::string> every_name_in(const std::filesystem::path& folder);

// The forms a fixture can take, made by qpdf from a classic file. Encrypted
// needs the user password "user"; owner_encrypted opens without one and
// carries only the owner's restrictions (no printing, no copying).
enum class pdf_form { classic, xref_stream, object_streams, linearized, encrypted, owner_encrypted };
std::string to_form(const std::string& classic_pdf, pdf_form form);
const char* form_name(pdf_form form);

// A classic file damaged as broken writers and cut downloads leave them, in
// ways a reader recovers from by searching the file for its objects:
// every offset of the last table moved `offsets_moved` bytes past its
// object's header, or the file cut after its trailer's dictionary (no
// "startxref", no "%%EOF").
enum class pdf_damage { offsets_moved, no_startxref };
std::string damaged(const std::string& classic_pdf, pdf_damage damage);
const char* damage_name(pdf_damage damage);

// A classic file of one table (as pdf_builder writes it) with object
// `number` at generation 1, as an update that freed the number and wrote
// the object again under it leaves it: its header, every reference to it
// and its row in the table say 1.
std::string at_generation_one(const std::string& classic_pdf, int number);

// `qpdf --check` on a file; the output is returned for the failure message.
run_result qpdf_check(const std::filesystem::path& file);

// Fails the current test unless `qpdf --check` exits 0 on the file.
#define EXPECT_QPDF_CHECK_OK(file)                                                                         \
    do {                                                                                                   \
        const auto qpdf_result_ = ::orvane::test::qpdf_check(file);                                        \
        EXPECT_EQ(qpdf_result_.exit_code, 0) << "qpdf --check " << (file) << ":\n" << qpdf_result_.output; \
    } while (0)

// Page sizes in points as pdfinfo reports them ("Page    1 size: 595 x 842 pts").
struct page_size {
    double width = 0, height = 0;
    int rotate = 0;
};
std::vector<page_size> pdfinfo_page_sizes(const std::filesystem::path& file);

// Each page's boxes as pdfinfo -box reads them, x0 y0 x1 y1 in points
// (pdfinfo gives a box the page lacks the one it falls back to).
struct page_boxes_read {
    std::optional<std::array<double, 4>> media, crop, bleed, trim, art;
};
std::vector<page_boxes_read> pdfinfo_boxes(const std::filesystem::path& file);

// The box of the first word `text` on a page, as pdftotext places it
// (points from the page's top left corner); all zero when it is missing.
struct word_box {
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};
word_box find_word(const std::filesystem::path& pdf, int page, const std::string& text);

// Every word of every page as pdftotext places it, pages in order; `output`
// is what pdftotext printed besides the words (its warnings and errors).
struct placed_word {
    std::string text;
    word_box box;
};
struct file_words {
    std::vector<std::vector<placed_word>> pages;
    std::string output;
};
file_words words_of(const std::filesystem::path& pdf);

// The words of `pdf` that leave their page's box by more than a hundredth of
// a point, as pdftotext boxes them (the font's ascent to its descent), one
// line each naming the page, the word and where it stands; empty when every
// word lies on its page.
std::vector<std::string> words_off_their_pages(const std::filesystem::path& pdf);

// `pdf` with each object stream the output document packs
// ("<</Type /ObjStm ... /Length L>>" CR "stream" CR LF) inflated where it
// stands, so that what an output packs reads as text where a test looks
// for it; a file that packs nothing is returned as it is.
std::string unpacked(const std::string& pdf);

// The fields pypdf lists of `file`, one full name a line, in name order;
// nullopt where pypdf is not installed.
std::optional<std::string> pypdf_fields(const std::filesystem::path& file);

}  // namespace orvane::test
