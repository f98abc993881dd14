// The table of the objects an output wrote: what it holds for each, and the
// entries the closing writes from it, read back by qpdf where every object
// stands.
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/limits.h"
#include "pdf/output_test_support.h"
#include "pdf/writer/written_objects.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

using entry = written_objects::entry;

bool same_entry(const entry& a, const entry& b) {
    return a.number == b.number && a.generation == b.generation && a.offset == b.offset;
}

// Where qpdf finds each object of `path`: "uncompressed 1234" (offset) or
// "compressed 17 4" (stream and place), by number and generation.
std::map<std::pair<std::int64_t, std::int64_t>, std::string> qpdf_rows(const std::filesystem::path& path) {
    const std::string rows = test::run_program({"qpdf", "--show-xref", path.string()}).output;
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> where;
    const std::regex row(
        "(\\d+)/(\\d+): (uncompressed; offset = (\\d+)|compressed; stream = (\\d+), index = (\\d+))");
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        where[{std::stoll(m[1]), std::stoll(m[2])}] =
            m[4].matched ? "uncompressed " + m[4].str() : "compressed " + m[5].str() + " " + m[6].str();
    }
    return where;
}

// The same rows as the table holds them.
std::map<std::pair<std::int64_t, std::int64_t>, std::string> table_rows(const written_objects& objects) {
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> where;
    for (std::int64_t n = 1; n <= objects.highest(); ++n) {
        const auto e = objects.at(n);
        if (!e) continue;
        if (e->is_packed())
            where[{n, 0}] = "compressed " + std::to_string(e->stream()) + " " + std::to_string(e->place());
        else
            where[{n, e->generation}] = "uncompressed " + std::to_string(e->offset);
    }
    return where;
}

// A long file's objects, written in turn, take four bytes each in the
// table, packed or not: twelve would make the table of a million pages
// the largest thing a copy holds.
TEST(written_objects, a_long_file_takes_four_bytes_an_object) {
    constexpr std::int64_t count = 300'000;
    for (const bool packing : {false, true}) {
        std::string held;
        base::atomic_output file(held);
        pdf_output out(file);
        if (packing) out.pack_objects();
        out.write_header(output_version());
        std::vector<reference> added;
        for (std::int64_t k = 0; k < count; ++k) added.push_back(out.add(pdf_object::integer(k)));
        if (packing) EXPECT_FALSE(out.close(added[0]).has_value());
        const written_objects& table = out.entries();
        // The packed ones' object streams among them.
        EXPECT_GE(table.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(table.highest(), static_cast<std::int64_t>(table.size()));
        EXPECT_LE(static_cast<double>(table.bytes_held()) / count, 4.25) << packing;
        // Every one where the text puts it.
        for (const std::size_t k : {std::size_t{0}, std::size_t{4095}, std::size_t{4096}, added.size() - 1}) {
            const auto e = table.at(added[k].number);
            ASSERT_TRUE(e.has_value());
            if (packing) {
                ASSERT_TRUE(e->is_packed());
                EXPECT_LT(e->place(), 200);
                const auto stream = table.at(e->stream());
                ASSERT_TRUE(stream.has_value());
                const std::string header = std::to_string(e->stream()) + " 0 obj\r<</Type /ObjStm /N ";
                EXPECT_EQ(held.substr(static_cast<std::size_t>(stream->offset), header.size()), header);
            } else {
                const std::string header = std::to_string(added[k].number) + " 0 obj\r";
                EXPECT_EQ(held.substr(static_cast<std::size_t>(e->offset), header.size()), header);
            }
        }
    }
}

// What fits no four bytes keeps its whole entry, and reads back as it was
// added; a number written twice keeps its first entry.
// The rows each_row walks, in its order, set against what `at` reads for
// every number up to the highest: the same objects, each as its entry says.
void expect_rows_as_read(const written_objects& table) {
    std::vector<std::int64_t> walked, read;
    table.each_row([&](std::int64_t n, bool packed, std::uint64_t field2, std::uint64_t field3) {
        walked.push_back(n);
        const auto e = table.at(n);
        ASSERT_TRUE(e.has_value()) << n;
        EXPECT_EQ(packed, e->is_packed()) << n;
        EXPECT_EQ(field2, static_cast<std::uint64_t>(packed ? e->stream() : e->offset)) << n;
        EXPECT_EQ(field3, static_cast<std::uint64_t>(packed ? e->place() : e->generation)) << n;
    });
    for (std::int64_t n = 1; n <= table.highest(); ++n)
        if (table.at(n)) read.push_back(n);
    EXPECT_EQ(walked, read);
}

TEST(written_objects, entries_that_fit_no_slot_read_back_whole) {
    const std::int64_t far = std::int64_t{1} << 31;
    const std::vector<entry> added = {
        {5, 0, 1000},              // the block's first: its base
        {6, 0, 1000 + far - 2},    // the last offset a slot reaches
        {7, 0, 1000 + far - 1},    // one past it
        {8, 0, 999},               // before the base
        {9, 3, 1200},              // another generation
        {10, 65535, 1300},         // the highest one
        {11, 0, 9'999'999'999},    // past what ten digits hold and a slot reaches
        {4096, 0, 20},             // the first of the next block, lower than the others
        {4095, 0, 5'000'000'000},  // the last of the first block
        {12, 0, 1400},
        {8191, 0, 21},
    };
    written_objects table(added);
    for (const entry& e : added) {
        const auto held = table.at(e.number);
        ASSERT_TRUE(held.has_value()) << e.number;
        EXPECT_TRUE(same_entry(*held, e)) << e.number << " " << held->offset;
    }
    EXPECT_FALSE(table.at(13).has_value());
    EXPECT_FALSE(table.at(4097).has_value());
    EXPECT_EQ(table.highest(), 8191);
    expect_rows_as_read(table);

    // Packed entries: a place past a batch's slot, an object whose offset
    // was kept apart before the packing took it.
    written_objects packed;
    packed.add(1, 0, 10);
    packed.pack_last(40, 0);
    packed.add(2, 0, 10 + far);
    packed.pack_last(40, 1);
    packed.add(3, 0, 20);
    packed.pack_last(41, 300);
    packed.add(4, 0, 30);
    packed.pack_last(41, 301);
    packed.add(41, 0, 40);
    const std::array<entry, 5> expected = {entry::packed(1, 40, 0), entry::packed(2, 40, 1),
                                           entry::packed(3, 41, 300), entry::packed(4, 41, 301),
                                           entry(41, 0, 40)};
    for (const entry& e : expected) {
        const auto held = packed.at(e.number);
        ASSERT_TRUE(held.has_value()) << e.number;
        EXPECT_TRUE(same_entry(*held, e)) << e.number;
    }
    expect_rows_as_read(packed);
    // A table of nothing walks no row.
    expect_rows_as_read(written_objects());

    written_objects twice;
    twice.add(3, 0, 10);
    twice.add(3, 0, 20);
    EXPECT_EQ(twice.at(3)->offset, 10);
    EXPECT_EQ(twice.size(), 2u);
}

// The closing refuses what a sort of every entry would find first: a
// number not positive, then the lowest written twice, then the highest past
// the limit.
TEST(written_objects, faults_name_the_number_a_sorted_table_meets_first) {
    const std::int64_t beyond = base::limits::max_output_object_number + 1;
    const struct {
        std::vector<std::int64_t> numbers;
        std::optional<std::string> message;
    } cases[] = {
        {{1, 2, 3}, std::nullopt},
        {{3, 1, 3}, "Object 3 was written twice."},
        {{7, 7, 2, 2}, "Object 2 was written twice."},
        {{0, 1}, "Object 0 was written twice."},
        {{4, 4, -5, 0}, "Object -5 was written twice."},
        {{1, beyond + 3, beyond},
         "Object number " + std::to_string(beyond + 3) + " is too large for the output file."},
        {{beyond, 2, beyond}, "Object " + std::to_string(beyond) + " was written twice."},
        {{beyond, 2, 2}, "Object 2 was written twice."},
        {{std::int64_t{1} << 40}, "Object number 4294967295 is too large for the output file."},
    };
    for (const auto& c : cases) {
        written_objects table;
        std::int64_t at = 10;
        for (const std::int64_t n : c.numbers) table.add(n, 0, at += 10);
        EXPECT_EQ(table.fault(), c.message) << c.numbers.size();
        EXPECT_EQ(table.size(), c.numbers.size());
    }
}

// A file whose own numbers are written out of order, with gaps, another
// generation, past a block's end and packed or not: qpdf finds each
// object where the table says, in each layout of the table.
TEST(written_objects, qpdf_finds_every_object_where_the_table_says) {
    const struct {
        bool packing;
        xref_layout layout;
    } cases[] = {
        {false, xref_layout::complete}, {false, xref_layout::grouped}, {true, xref_layout::complete}};
    for (const auto& c : cases) {
        test::temp_folder dir;
        const auto path = dir / "out.pdf";
        std::map<std::pair<std::int64_t, std::int64_t>, std::string> held;
        {
            base::atomic_output file(path);
            pdf_output out(file);
            if (c.packing) out.pack_objects();
            out.write_header(output_version());
            // The catalog and the tree take the first numbers and are
            // written last; the pages run past the first block, written
            // from the last back, each content stream before its page.
            const reference catalog = out.reserve(), tree = out.reserve();
            const reference older = out.reserve();
            out.reserve();  // never written: a free entry
            std::vector<reference> pages, contents;
            for (int k = 0; k < 2100; ++k) {
                pages.push_back(out.reserve());
                contents.push_back(out.reserve());
            }
            for (std::size_t k = pages.size(); k-- > 0;) {
                out.add_stream(contents[k], {}, "0 0 1 rg 0 0 20 10 re f");
                new_page p;
                p.parent = tree.number;
                p.media = geometry::rect(0, 0, 200, 100);
                p.contents = {contents[k].number};
                out.add_page(pages[k], std::move(p));
            }
            out.register_object(older.number, 2);
            out.write_raw(std::to_string(older.number) + " 2 obj\r<</Said (older)>>\rendobj\r");
            out.add_page_tree(tree, pages);
            pdf_object root = pdf_object::dictionary(made_blanks::between);
            root.add("Type", pdf_object::name("Catalog"));
            root.add("Pages", pdf_object::reference_to(tree.number, 0));
            root.add("Older", pdf_object::reference_to(older.number, 2));
            out.add(catalog, root);
            EXPECT_GT(out.entries().highest(), static_cast<std::int64_t>(written_objects::block_size));
            EXPECT_FALSE(out.close(catalog, c.layout).has_value());
            // The last batch's object stream among them.
            held = table_rows(out.entries());
            ASSERT_TRUE(file.commit().ok);
        }
        EXPECT_QPDF_CHECK_OK(path);
        auto found = qpdf_rows(path);
        // The table stream lists itself; the table held only the others.
        if (c.packing) found.erase(std::prev(found.end()));
        EXPECT_EQ(found, held) << c.packing;
        EXPECT_EQ(held.count({3, 2}), 1u);
        EXPECT_EQ(test::pdfinfo_page_sizes(path).size(), 2100u);
    }
}

// Objects past four gigabytes (a file held sparse, its hole never
// written) are listed with their ten digits, and qpdf reads them there.
TEST(written_objects, objects_past_four_gigabytes_read_back_by_qpdf) {
    test::temp_folder dir;
    const auto path = dir / "far.pdf";
    const std::int64_t far = 5'000'000'000;
    const std::array<std::string, 4> bodies = {
        "<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Count 1 /Kids [3 0 R]>>",
        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 100]>>", "<</Said (far)>>"};
    written_objects table;
    std::int64_t end = 0;
    {
        std::ofstream file(path, std::ios::binary);
        file << "%PDF-1.4\r";
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            // The first object near the start, the rest past the hole, one
            // of them of generation 1.
            if (k == 1) file.seekp(far);
            const auto number = static_cast<std::int64_t>(k) + 1;
            const std::int64_t generation = k == 3 ? 1 : 0;
            table.add(number, generation, static_cast<std::int64_t>(file.tellp()));
            file << number << ' ' << generation << " obj\r" << bodies[k] << "\rendobj\r";
        }
        end = static_cast<std::int64_t>(file.tellp());
    }
    std::string closing;
    {
        base::atomic_output memory(closing);
        EXPECT_FALSE(write_closing(memory, table, {1, 0}).has_value());
        memory.commit();
    }
    // Written as from the file's end.
    const std::string from_start = "startxref\r0\r";
    ASSERT_NE(closing.find(from_start), std::string::npos);
    closing.replace(closing.find(from_start), from_start.size(), "startxref\r" + std::to_string(end) + "\r");
    EXPECT_NE(closing.find("5000000000 00000 n \r"), std::string::npos);
    {
        std::ofstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(end);
        file << closing;
    }
    EXPECT_QPDF_CHECK_OK(path);
    EXPECT_EQ(qpdf_rows(path), table_rows(table));
    const auto said = test::run_program({"qpdf", "--show-object=4,1", path.string()});
    EXPECT_EQ(said.output, "<< /Said (far) >>\n");
}

}  // namespace
}  // namespace orvane::pdf
