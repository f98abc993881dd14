/*
 * Builds in memory a one-page PDF whose catalog, page, font and extra values are packed in an
 * object stream and whose table is a cross-reference stream. coded_streams_pdf gathers the packed
 * objects, coded turns each stream's raw bytes into dictionary entries and coded data, and up_rows
 * and hex_of serve coded for the predicted and hex forms. Objects are appended first and their
 * offsets noted; the table comes last because its rows hold those offsets.
 */
#include "support/coded_streams_pdf.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

#include "pdf/lzw_encoder.h"
#include "pdf/reader/filters.h"
#include "pdf/run_length_encoder.h"
#include "support/damaged_pdf.h"

namespace orvane::test {
namespace {

// Objects by number: 1 the catalog, 2 the page tree, 3 the page, 4 its
// content, 5 its font, 6 the object stream, 7 the filter named by
// reference, 8 the document information, 9 the table, 10 on the extras.
constexpr int packed_stream = 6, table_stream = 9, first_extra = 10;

// PNG "Up" rows of `columns` bytes, each led by its tag: each byte less the
// one above it. `data` is padded with blanks to whole rows.
std::string up_rows(std::string data, std::size_t columns, char pad) {
    // The outer remainder makes the padding zero when the data already fills its rows: at 16
    // columns, 20 bytes gain 12 and 32 gain none.
    data.append((columns - data.size() % columns) % columns, pad);
    std::string out;
    // The row above the first counts as zeros, so the first row is stored as it is.
    std::string above(columns, '\0');
    for (std::size_t at = 0; at < data.size(); at += columns) {
        out += '\2';
        for (std::size_t k = 0; k < columns; ++k)
            out += static_cast<char>(static_cast<unsigned char>(data[at + k]) -
                                     static_cast<unsigned char>(above[k]));
        // The plain bytes are kept here, not the differences, since a decoder adds to the row it
        // has already restored.
        above = data.substr(at, columns);
    }
    return out;
}

std::string hex_of(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Two digits a byte, a line break after every 32 bytes and the closing mark: 64 bytes take 128
    // + 2 + 1 = 131 characters.
    out.reserve(bytes.size() * 2 + bytes.size() / 32 + 1);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        out += digits[c >> 4];
        out += digits[c & 15];
        if (k % 32 == 31) out += '\n';
    }
    // The closing mark ends the data for an ASCIIHex decoder, which skips the line breaks as white
    // space.
    return out + ">";
}

// The stream's dictionary entries (but /Length) and its data, coded `code`;
// a predictor's rows are `columns` wide, padded with `pad`.
std::pair<std::string, std::string> coded(const std::string& data, stream_code code, std::size_t columns,
                                          char pad) {
    // /Columns leaves out the tag byte that up_rows puts before each row; both must be given the
    // same width or the rows decode out of step.
    const std::string parms = "<< /Predictor 12 /Columns " + std::to_string(columns) + " >>";
    switch (code) {
        case stream_code::flate: return {"/Filter /FlateDecode", pdf::deflate(data)};
        case stream_code::flate_png:
            return {"/Filter /FlateDecode /DecodeParms " + parms, pdf::deflate(up_rows(data, columns, pad))};
        case stream_code::flate_by_ref: return {"/Filter 7 0 R", pdf::deflate(data)};
        // Filters are named in decoding order, so the data is coded the other way round:
        // predicted, deflated, then written as hex. The null keeps the parameters lined up with
        // the second filter.
        case stream_code::hex_then_flate:
            return {"/Filter [/ASCIIHexDecode /FlateDecode] /DecodeParms [null " + parms + "]",
                    hex_of(pdf::deflate(up_rows(data, columns, pad)))};
        case stream_code::hex: return {"/Filter /ASCIIHexDecode", hex_of(data)};
        case stream_code::ascii85: return {"/Filter /ASCII85Decode", pdf::ascii85_encode(data) + "~>"};
        case stream_code::lzw: return {"/Filter /LZWDecode", lzw_encode(data).bytes};
        case stream_code::run_length: return {"/Filter /RunLengthDecode", run_length_encode(data)};
        case stream_code::flate_short: return {"/Filter /Fl", pdf::deflate(data)};
        case stream_code::hex_short: return {"/Filter /AHx", hex_of(data)};
        case stream_code::ascii85_short: return {"/Filter /A85", pdf::ascii85_encode(data) + "~>"};
        case stream_code::lzw_short: return {"/Filter /LZW", lzw_encode(data).bytes};
        case stream_code::run_length_short: return {"/Filter /RL", run_length_encode(data)};
        case stream_code::hex_then_flate_short:
            return {"/Filter [/AHx /Fl] /DecodeParms [null " + parms + "]",
                    hex_of(pdf::deflate(up_rows(data, columns, pad)))};
        case stream_code::none: return {"", data};
    }
    // Reached only by a value outside the enum, since each named code returns above.
    std::abort();
}

}  // namespace

const char* stream_code_name(stream_code code) {
    switch (code) {
        case stream_code::flate: return "Flate";
        case stream_code::flate_png: return "Flate with a PNG predictor";
        case stream_code::flate_by_ref: return "a filter by reference";
        case stream_code::hex_then_flate: return "a chain of ASCIIHex and predicted Flate";
        case stream_code::hex: return "ASCIIHex alone";
        case stream_code::ascii85: return "ASCII85";
        case stream_code::lzw: return "LZW";
        case stream_code::run_length: return "RunLength";
        case stream_code::flate_short: return "/Fl";
        case stream_code::hex_short: return "/AHx";
        case stream_code::ascii85_short: return "/A85";
        case stream_code::lzw_short: return "/LZW";
        case stream_code::run_length_short: return "/RL";
        case stream_code::hex_then_flate_short: return "[/AHx /Fl] with a predictor";
        case stream_code::none: return "no filter";
    }
    return "";
}

std::string coded_streams_pdf(stream_code packed, stream_code table, const std::vector<stored_value>& extra,
                              const coded_shape& shape) {
    std::string info = "<< /Producer (coded streams)";
    // Extras are numbered from 10 in the order given: keys A and B become /A 10 0 R /B 11 0 R.
    for (std::size_t k = 0; k < extra.size(); ++k)
        info += " /" + extra[k].key + " " + std::to_string(first_extra + static_cast<int>(k)) + " 0 R";
    info += " >>";
    // An object's place in this list becomes its index in the table. Objects 4, 6 and 9 stay out
    // because a stream may not stand inside an object stream, and 7 because a reader may need it
    // to decode this very stream.
    std::vector<std::pair<int, std::string>> inside = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
         "/Contents 4 0 R >>"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {8, info}};
    for (std::size_t k = 0; k < extra.size(); ++k)
        inside.emplace_back(first_extra + static_cast<int>(k), extra[k].value);

    std::string pairs, objects;
    for (const auto& [number, value] : inside) {
        // Each offset counts from the first object, not from the start of the stream: object 1
        // takes 33 characters and a line break, so the pairs begin 1 0 2 34.
        pairs += std::to_string(number) + " " + std::to_string(objects.size()) + " ";
        objects += value + "\n";
    }
    pairs += "\n";
    // Any blanks a predictor's padding adds fall after the last object, where they are mere white
    // space.
    const auto [packed_entries, packed_data] = coded(pairs + objects, packed, 16, ' ');

    std::string file = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;
    const auto add = [&](int number, const std::string& body) {
        // Noted before anything is appended, so that the offset falls on the object's number.
        offsets[number] = file.size();
        file += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    const std::string content = std::string("BT /F1 24 Tf 72 720 Td (") + coded_streams_words + ") Tj ET";
    const auto [content_entries, content_data] = coded(content, shape.content, 8, ' ');
    add(4, "<< " + content_entries + " /Length " + std::to_string(content_data.size()) + " >>\nstream\n" +
               content_data + "\nendstream");
    // /First is measured on the pairs before coding, because a reader applies it to the decoded
    // data; /Length counts the coded bytes.
    add(packed_stream,
        std::string("<< ") + (shape.upstream_note ? "/Note (upstream) " : "") + "/Type /ObjStm /N " +
            std::to_string(inside.size()) + " /First " + std::to_string(pairs.size()) + " " + packed_entries +
            " /Length " + std::to_string(packed_data.size()) + " >>\nstream\n" + packed_data + "\nendstream");
    // Written whatever the codings are, so the object numbers and the table's rows stay the same
    // for each.
    add(7, "/FlateDecode");

    // Rows of /W [1 4 2]: type, offset or object stream, generation or index.
    const int size = first_extra + static_cast<int>(extra.size());
    std::string rows;
    const auto add_row = [&](int type, std::uint64_t field2, int field3) {
        append_xref_row(rows, type, field2, field3);
    };
    std::map<int, int> index_in_stream;
    for (std::size_t k = 0; k < inside.size(); ++k) index_in_stream[inside[k].first] = static_cast<int>(k);
    // The table lists itself, so its offset is taken before its rows are made; the file must not
    // grow in between.
    const std::size_t table_at = file.size();
    for (int n = 0; n < size; ++n) {
        if (n == 0) {
            // Object 0 heads the list of free objects, with generation 65535 as the format has it.
            add_row(0, 0, 65535);
        } else if (index_in_stream.count(n)) {
            // Object 5 is fourth in the list, so its row reads 2, 6, 3: packed, in stream 6, at
            // index 3.
            add_row(2, packed_stream, index_in_stream[n]);
        } else if (n == table_stream) {
            add_row(1, table_at, 0);
        } else {
            // A number that was never added makes at() throw, where operator[] would put a zero
            // offset in the table.
            add_row(1, offsets.at(n), 0);
        }
    }
    // Seven columns are the 1 + 4 + 2 bytes of one table row, so the predictor sets each field
    // against the same field of the entry above.
    const auto [table_entries, table_data] = coded(rows, table, 7, '\0');
    // With the table lost, startxref gives byte 7, the 5 of %PDF-1.5, where no table begins.
    file += std::to_string(table_stream) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) +
            " /W [1 4 2] /Root 1 0 R /Info 8 0 R " + table_entries + " /Length " +
            std::to_string(table_data.size()) + " >>\nstream\n" + table_data +
            "\nendstream\nendobj\nstartxref\n" + std::to_string(shape.table_lost ? 7 : table_at) +
            "\n%%EOF\n";
    return file;
}

}  // namespace orvane::test
