// The reader against qpdf: every object that `qpdf --show-xref` lists is
// found where qpdf finds it and reads as `qpdf --show-object` shows it, for
// files in every form qpdf writes; damaged and truncated files never crash
// or hang the reader.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"
#include "pdf/reader/xref_reader.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

using test::pdf_form;

// PDF tokens with white space dropped, so layouts of the same value compare equal.
std::vector<std::string> tokens(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (true) {
        i = skip_white_space(text, i);
        if (i >= text.size()) return out;
        const char c = text[i];
        std::size_t e = i + 1;
        if ((c == '<' || c == '>') && e < text.size() && text[e] == c) {
            ++e;
        } else if (c == '(' || (c == '<')) {
            e = value_end(text, i);
        } else if (c == '/' || !is_pdf_delimiter(static_cast<unsigned char>(c))) {
            while (e < text.size() && !is_pdf_white_space(static_cast<unsigned char>(text[e])) &&
                   !is_pdf_delimiter(static_cast<unsigned char>(text[e])))
                ++e;
        }
        out.emplace_back(text.substr(i, e - i));
        i = e;
    }
}

// A string token as the hex of its bytes: qpdf shows a string as a literal
// or as hex by what its bytes are (a random /ID now one, now the other),
// the file may hold either.
std::string string_as_hex(const std::string& token) {
    const bool literal = !token.empty() && token[0] == '(';
    const bool hex = token.size() >= 2 && token[0] == '<' && token[1] != '<';
    if (!literal && !hex) return token;
    static const char digits[] = "0123456789abcdef";
    std::string out = "<";
    for (const unsigned char c : pdf::string_token_bytes(token)) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + ">";
}

// A value's tokens with dictionary entries in key order, as qpdf prints them.
std::string canonical(std::string_view v) {
    const std::size_t b = skip_white_space(v, 0);
    if (b >= v.size()) return {};
    const std::size_t e = value_end(v, b);
    v = v.substr(b, e - b);
    std::string out;
    if (v.size() >= 2 && v[0] == '<' && v[1] == '<') {
        std::vector<std::pair<std::string, std::string>> entries;
        std::size_t j = 2;
        while (true) {
            j = skip_white_space(v, j);
            if (j + 1 >= v.size() || (v[j] == '>' && v[j + 1] == '>')) break;
            const std::size_t key_end = value_end(v, j);
            const std::size_t value_start = skip_white_space(v, key_end);
            const std::size_t value_stop = value_end(v, value_start);
            entries.emplace_back(std::string(v.substr(j, key_end - j)),
                                 canonical(v.substr(value_start, value_stop - value_start)));
            j = value_stop;
        }
        std::sort(entries.begin(), entries.end());
        out = "<<";
        for (const auto& [key, value] : entries) out += " " + key + " " + value;
        return out + " >>";
    }
    if (v[0] == '[') {
        out = "[";
        for (std::size_t j = skip_white_space(v, 1); j < v.size() && v[j] != ']';
             j = skip_white_space(v, j)) {
            const std::size_t k = value_end(v, j);
            out += " " + canonical(v.substr(j, k - j));
            j = k;
        }
        return out + " ]";
    }
    for (const std::string& t : tokens(v)) out += (out.empty() ? "" : " ") + string_as_hex(t);
    return out;
}

struct qpdf_row {
    std::int64_t number = 0;
    bool compressed = false;
    std::int64_t where = 0;  // offset, or the object stream
    std::string generation;
};

std::vector<qpdf_row> qpdf_xref(const std::filesystem::path& file) {
    const auto r = test::run_program({"qpdf", "--show-xref", file.string()});
    std::vector<qpdf_row> rows;
    static const std::regex plain(R"((\d+)/(\d+): uncompressed; offset = (\d+))");
    static const std::regex packed(R"((\d+)/(\d+): compressed; stream = (\d+), index = \d+)");
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        const bool compressed = std::regex_search(line, m, packed);
        if (!compressed && !std::regex_search(line, m, plain)) continue;
        // A number reused under a higher generation: the reader keeps the newest.
        if (!rows.empty() && rows.back().number == std::stoll(m[1])) rows.pop_back();
        rows.push_back({std::stoll(m[1]), compressed, std::stoll(m[3]), m[2]});
    }
    return rows;
}

// The object's value as our reader gives it: the dictionary alone for a stream.
std::string_view value_of(std::string_view object) {
    const auto header = read_object_header(object, 0);
    if (!header) return {};
    const std::size_t b = skip_white_space(object, header->body);
    return object.substr(b, value_end(object, b) - b);
}

void expect_same_as_qpdf(const std::string& bytes, const std::string& label) {
    test::temp_folder folder;
    const auto file = folder / "in.pdf";
    test::write_bytes(file, bytes);
    test::read_result r;
    test::read_index(r, bytes);
    ASSERT_TRUE(r.ok) << label;
    const auto rows = qpdf_xref(file);
    ASSERT_FALSE(rows.empty()) << label;
    for (const qpdf_row& row : rows) {
        ASSERT_TRUE(r.state.index.contains(row.number)) << label << " object " << row.number;
        const xref_entry& e = r.state.entries[r.state.index.find(row.number).value()];
        EXPECT_EQ(e.type, row.compressed ? 'c' : 'n') << label << " object " << row.number;
        EXPECT_EQ(e.loc, row.where) << label << " object " << row.number;
        const std::string_view object = get_object(r.state, row.number, r.port);
        ASSERT_FALSE(object.empty()) << label << " object " << row.number;
        const auto shown =
            test::run_program(
                {"qpdf", "--show-object=" + std::to_string(row.number) + "," + row.generation, file.string()})
                .output;
        const std::string prefix = "Object is stream.  Dictionary:";
        const std::string_view expected = shown.rfind(prefix, 0) == 0
                                              ? std::string_view(shown).substr(prefix.size())
                                              : std::string_view(shown);
        EXPECT_EQ(canonical(value_of(object)), canonical(expected)) << label << " object " << row.number;
    }
    EXPECT_TRUE(r.port.messages.empty()) << label << ": " << r.port.messages.front();
    EXPECT_GE(r.state.last_obj, rows.back().number) << label;
}

std::string fixture() {
    test::pdf_builder b;
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300.0 + i, 400};
        p.rotate = i * 90;
        b.add_page(p);
    }
    b.set_catalog_extra("/PageMode /UseNone");
    return b.build();
}

TEST(reader_forms, every_form_reads_as_qpdf_reads_it) {
    const std::string classic = fixture();
    for (const pdf_form form :
         {pdf_form::classic, pdf_form::xref_stream, pdf_form::object_streams, pdf_form::linearized}) {
        expect_same_as_qpdf(test::to_form(classic, form), test::form_name(form));
    }
}

TEST(reader_forms, incremental_updates_and_reused_numbers) {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 200, 200};
    const int page = b.add_page(p);
    const std::string base = b.build();
    const std::string once = test::pdf_builder::append_update(
        base, {{page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 111 222] /Contents 3 0 R >>"}}, 1,
        page + 1);
    expect_same_as_qpdf(once, "one update");
    const std::string twice = test::pdf_builder::append_update(
        once,
        {{page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 333 444] /Contents 3 0 R >>"}, {page + 1, "42"}},
        1, page + 2);
    expect_same_as_qpdf(twice, "two updates");
    for (const pdf_form form : {pdf_form::xref_stream, pdf_form::object_streams})
        expect_same_as_qpdf(test::to_form(twice, form), std::string("two updates, ") + test::form_name(form));

    // Object 3 freed in one update (generation 1) and reused in the next.
    std::string f = base;
    const auto prev1 = find_xref_start(f);
    const auto x1 = f.size();
    f += "xref\n0 1\n0000000003 65535 f \n3 1\n0000000000 00001 f \ntrailer\n<< /Size " +
         std::to_string(page + 1) + " /Root 1 0 R /Prev " + std::to_string(prev1) + " >>\nstartxref\n" +
         std::to_string(x1) + "\n%%EOF\n";
    const auto obj = f.size();
    f += "3 1 obj\n<< /Length 8 >>\nstream\n0 0 m S \nendstream\nendobj\n";
    const auto x2 = f.size();
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00001 n \n", obj);
    f += "xref\n3 1\n" + std::string(line) + "trailer\n<< /Size " + std::to_string(page + 1) +
         " /Root 1 0 R /Prev " + std::to_string(x1) + " >>\nstartxref\n" + std::to_string(x2) + "\n%%EOF\n";
    expect_same_as_qpdf(f, "free then reused");
}

TEST(reader_forms, encrypted_files_are_refused) {
    for (const std::string& classic : {fixture(), test::to_form(fixture(), pdf_form::object_streams)}) {
        test::read_result r;
        test::read_index(r, test::to_form(classic, pdf_form::encrypted));
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.port.messages.size(), 1u);
        EXPECT_TRUE(r.port.messages[0] == "This is an encrypted file." ||
                    r.port.messages[0] == "Cannot process this PDF file. It is encrypted.")
            << r.port.messages[0];
    }
}

// Reads the file and fetches every number the index could name, plus a few
// past it, checking what a caller sees: a file the reader refuses gets a
// message; a fetched object is whole, from its own header ("N G obj") to
// its "endobj"; an object the reader cannot give comes back empty with
// "N Object not found" (a free object as null, without a word), never as
// other bytes.
void read_everything(const std::string& bytes) {
    test::read_result r;
    test::read_index(r, bytes);
    if (!r.ok) {
        EXPECT_FALSE(r.port.messages.empty()) << "a refused file gets a message";
        return;
    }
    for (std::int64_t n = 1; n <= r.state.last_obj + 2 && n < 10'000; ++n) {
        const std::size_t said = r.port.messages.size();
        const std::string_view object = get_object(r.state, n, r.port);
        if (object.empty()) {
            // A free entry's object reads as null, without a word.
            const auto at = r.state.index.find(n);
            if (at && r.state.entries[*at].type == 'f') continue;
            ASSERT_GT(r.port.messages.size(), said) << "object " << n << " is missing without a word";
            const std::string& why = r.port.messages.back();
            EXPECT_TRUE(why == std::to_string(n) + " Object not found" ||
                        why == "Object " + std::to_string(n) + ". This object is free.")
                << why;
            continue;
        }
        const std::string header = std::to_string(n);
        EXPECT_EQ(object.substr(0, header.size()), header) << "object " << n << ": " << object.substr(0, 40);
        EXPECT_TRUE(object.size() > header.size() &&
                    is_pdf_white_space(static_cast<unsigned char>(object[header.size()])))
            << "object " << n << ": " << object.substr(0, 40);
        EXPECT_NE(object.find("obj"), std::string_view::npos) << "object " << n;
        EXPECT_TRUE(object.size() >= 6 && object.substr(object.size() - 6) == "endobj")
            << "object " << n << " ends " << object.substr(object.size() > 20 ? object.size() - 20 : 0);
    }
}

TEST(reader_forms, truncated_and_damaged_files_never_crash_or_hang) {
    const std::string classic = test::simple_pdf(4);
    for (const pdf_form form :
         {pdf_form::classic, pdf_form::xref_stream, pdf_form::object_streams, pdf_form::linearized}) {
        const std::string whole = test::to_form(classic, form);
        const std::size_t step = std::max<std::size_t>(1, whole.size() / 300);
        for (std::size_t cut = 0; cut < whole.size(); cut += step) read_everything(whole.substr(0, cut));
        // Every cut through the last stretch, where startxref and the newest section lie.
        for (std::size_t cut = whole.size() > 400 ? whole.size() - 400 : 0; cut < whole.size(); ++cut)
            read_everything(whole.substr(0, cut));
        std::mt19937 random(7);
        for (int trial = 0; trial < 300; ++trial) {
            std::string damaged = whole;
            for (int k = 0; k < 4; ++k)
                damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
            read_everything(damaged);
        }
    }
}

}  // namespace
}  // namespace orvane::pdf
