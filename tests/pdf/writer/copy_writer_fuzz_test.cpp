// Damaged sources the reader still takes must never crash the writer or
// leave a file behind on failure: bytes of a small file in every form are
// flipped, cut and repeated, and each survivor is copied both ways.
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "pdf/writer/copy_writer.h"
#include "pdf/writer_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

TEST(CopyWriterFuzz, DamagedSourcesNeverCrashTheWriter) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 200 200] /Resources <</ProcSet [/PDF]>>");
    for (int rot : {0, 90, 270}) {
        test::page_spec p;
        p.rotate = rot;
        p.content = "1 0 0 rg 10 10 50 50 re f";
        b.add_page(p);
    }
    b.group_pages("/Rotate 180");
    const std::string classic = b.build();
    // The fixed seed makes a rerun with the same build and library damage the same bytes, so a
    // failure comes back.
    std::mt19937 random(11);
    test::temp_folder dir;
    int written = 0;
    for (test::pdf_form form :
         {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        const std::string source = test::to_form(classic, form);
        for (int round = 0; round < 200; ++round) {
            std::string bytes = source;
            // The range is taken from the current size at each call, so an offset stays inside
            // bytes already cut or grown. It needs at least one byte: on an empty string size() -
            // 1 would wrap.
            const auto at = [&] {
                return std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
            };
            // The 200 rounds of each form split into 67 overwritten, 67 cut and 66 with a repeated
            // piece, each starting from the undamaged source.
            switch (round % 3) {
                case 0:
                    for (int k = 0; k < 4; ++k) bytes[at()] = static_cast<char>(random());
                    break;
                // erase stops at the end of the string, so a cut of 40 drawn 5 bytes before the
                // end takes 5.
                case 1: bytes.erase(at(), 1 + random() % 40); break;
                default: {
                    const std::size_t from = at();
                    bytes.insert(at(), bytes.substr(from, 1 + random() % 60));
                }
            }
            test::read_pages r;
            test::read_with_pages(r, bytes);
            if (!r.read.ok) continue;
            for (page_handling pages : {page_handling::form_object, page_handling::page_parent_only}) {
                copy_writer_options options;
                options.pages = pages;
                const auto out = dir / "out.pdf";
                // The output of an earlier copy has to go first, or the existence check below
                // would see it after a failed write.
                std::filesystem::remove(out);
                const std::int64_t tree = new_page_tree(r.read.state, options.catalog).number;
                bool warned = false;
                const auto result =
                    write_copy(out, r.read.state, options, r.lookup(),
                               pages == page_handling::form_object ? test::sheet_phase(tree)
                                                                   : test::page_tree_phase(tree),
                               r.read.port, warned);
                EXPECT_EQ(result.written, std::filesystem::exists(out));
                written += result.written ? 1 : 0;
            }
        }
    }
    // If the reader refused every damaged file, the checks in the loop would never run and the
    // test would pass without copying anything.
    EXPECT_GT(written, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), written > 0 ? 1 : 0);
}

}  // namespace
}  // namespace orvane::pdf
