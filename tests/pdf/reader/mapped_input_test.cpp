// The copy-writer on an input file, read into memory or (from 32 MB on)
// mapped: a mapped input's large unchanged objects are copied file to file,
// and the output is the same as from the bytes held in memory; the input is
// never written; an input cut short during the run leaves no output and
// says why.
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "pdf/hand_pdf.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer_test_support.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

// Pages that each draw an image of `image_bytes` bytes (large enough to be
// copied file to file).
std::string image_pages(int pages, std::size_t image_bytes) {
    std::map<int, std::string> objects;
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + 3 * i;
        std::string image(image_bytes, '\0');
        for (std::size_t k = 0; k < image.size(); ++k) image[k] = static_cast<char>((k * 31 + i) & 0xff);
        const std::string content = "q 100 0 0 100 10 10 cm /Im0 Do Q";
        objects[page] = "<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Im0 " +
                        std::to_string(page + 2) + " 0 R >> >> /Contents " + std::to_string(page + 1) +
                        " 0 R >>";
        objects[page + 1] =
            "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
        objects[page + 2] =
            "<< /Type /XObject /Subtype /Image /Width 256 /Height " + std::to_string(image_bytes / 768) +
            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " + std::to_string(image_bytes / 768 * 768) +
            " >>\nstream\n" + image.substr(0, image_bytes / 768 * 768) + "\nendstream";
        kids += std::to_string(page) + " 0 R ";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                 " /MediaBox [0 0 595 842] >>";
    return test::classic_pdf(objects, 1);
}

// The image size of a small source, read into memory, and of a large one
// (6 pages of it over 32 MB), mapped.
constexpr std::size_t read_image = 200 * 1024;
constexpr std::size_t mapped_image = std::size_t{6} << 20;
// Whether an input of pages drawing images of `image_bytes` is mapped.
bool mapped_source(std::size_t image_bytes) { return image_bytes == mapped_image; }

struct outcome {
    bool written = false;
    std::vector<std::string> messages;
};

// Reads `bytes`, calls `between` after the analysis, then writes `out`.
// A reader told to let go of its mapping's pages does so after every
// `let_go_every` bytes it looks up.
outcome impose(base::file_bytes bytes, const std::filesystem::path& out,
               const std::function<void()>& between = {}, std::size_t let_go_every = 0,
               std::string* memory = nullptr) {
    test::read_pages r;
    r.read.state.options.let_go_every = let_go_every;
    r.read.state.mb = std::move(bytes);
    blank(r.read.state);
    r.read.ok = analyze(r.read.state, r.read.port);
    EXPECT_TRUE(r.read.ok);
    if (between) between();
    copy_writer_options options;
    options.pages = page_handling::form_object;
    options.catalog.kind = output_kind::pages_imposed;
    options.held_in_memory = memory;
    bool warned = false;
    const copy_result result =
        write_copy(out, r.read.state, options, r.lookup(),
                   test::sheet_phase(names_after_source(r.read.state).next_number()), r.read.port, warned);
    return {result.written, r.read.port.messages};
}

TEST(MappedInput, WritesWhatTheHeldBytesWriteAndLeavesTheInputAlone) {
    for (const std::size_t image : {read_image, mapped_image}) {
        SCOPED_TRACE(image);
        test::temp_folder dir;
        const std::string file = image_pages(6, image);
        test::write_bytes(dir / "in.pdf", file);
        auto mapped = base::map_file(dir / "in.pdf");
        // Only a mapping has a file to copy ranges from.
        ASSERT_TRUE(mapped && (mapped->descriptor() >= 0) == mapped_source(image));
        ASSERT_TRUE(impose(std::move(*mapped), dir / "mapped.pdf").written);
        ASSERT_TRUE(impose(base::file_bytes(file), dir / "held.pdf").written);
        EXPECT_TRUE(test::read_bytes(dir / "mapped.pdf") == test::read_bytes(dir / "held.pdf"));
        EXPECT_TRUE(test::read_bytes(dir / "in.pdf") == file);
        EXPECT_QPDF_CHECK_OK(dir / "mapped.pdf");
    }
}

// Held in memory, the output of a mapped input takes the large objects'
// bytes that a file would take file to file.
TEST(MappedInput, AnOutputHeldInMemoryTakesWhatTheFileTakes) {
    test::temp_folder dir;
    const std::string file = image_pages(6, mapped_image);
    test::write_bytes(dir / "in.pdf", file);
    auto mapped = base::map_file(dir / "in.pdf");
    ASSERT_TRUE(mapped && mapped->descriptor() >= 0);
    ASSERT_TRUE(impose(base::file_bytes(file), dir / "held.pdf").written);
    std::string memory;
    ASSERT_TRUE(impose(std::move(*mapped), dir / "mapped.pdf", {}, 0, &memory).written);
    EXPECT_FALSE(std::filesystem::exists(dir / "mapped.pdf"));
    EXPECT_TRUE(memory == test::read_bytes(dir / "held.pdf"));
}

// Pages let go of come back from the file as they are read again: the
// output is the one the held bytes give, however often they go (every
// lookup, every few, or once a window of the reader's own). A file read
// into memory keeps its pages whatever is let go.
TEST(MappedInput, PagesLetGoOfAreReadAgainFromTheFile) {
    for (const std::size_t image : {read_image, mapped_image}) {
        test::temp_folder dir;
        const std::string file = image_pages(6, image);
        test::write_bytes(dir / "in.pdf", file);
        ASSERT_TRUE(impose(base::file_bytes(file), dir / "held.pdf").written);
        for (const std::size_t every :
             {std::size_t{1}, std::size_t{64} << 10, reader_options{}.let_go_every}) {
            SCOPED_TRACE(std::to_string(image) + " " + std::to_string(every));
            auto mapped = base::map_file(dir / "in.pdf");
            ASSERT_TRUE(mapped && mapped->follows_file() == mapped_source(image));
            mapped->let_go();
            ASSERT_TRUE(impose(std::move(*mapped), dir / "mapped.pdf", {}, every).written);
            EXPECT_TRUE(test::read_bytes(dir / "mapped.pdf") == test::read_bytes(dir / "held.pdf"));
        }
        EXPECT_TRUE(test::read_bytes(dir / "in.pdf") == file);
    }
}

TEST(MappedInput, AnInputCutShortDuringTheRunLeavesNoOutput) {
    for (const std::size_t image : {read_image, mapped_image})
        for (const double kept : {0.0, 0.3, 0.9}) {
            SCOPED_TRACE(std::to_string(image) + " " + std::to_string(kept));
            test::temp_folder dir;
            const std::string file = image_pages(6, image);
            test::write_bytes(dir / "in.pdf", file);
            auto mapped = base::map_file(dir / "in.pdf");
            ASSERT_TRUE(mapped && mapped->follows_file() == mapped_source(image));
            const outcome o = impose(std::move(*mapped), dir / "out.pdf", [&] {
                std::filesystem::resize_file(dir / "in.pdf", static_cast<std::uintmax_t>(file.size() * kept));
            });
            EXPECT_FALSE(o.written);
            ASSERT_FALSE(o.messages.empty());
            EXPECT_EQ(
                o.messages.back(),
                "The input file in.pdf was changed by another program while it was read; out.pdf was not "
                "written.");
            EXPECT_EQ(base::list_files(dir.path()), std::vector<std::string>{"in.pdf"});
        }
}

}  // namespace
}  // namespace orvane::pdf
