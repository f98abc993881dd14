// A page drawn as a form on each of its paths (one stream kept, content
// streams joined, printable annotations drawn in): turned pages whose
// patterns and shadings turn with their artwork, codings read as values on
// the joined path, and raw content compressed.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "pdf/lzw_encoder.h"
#include "pdf/reader/filters.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_object.h"
#include "pdf/writer_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"

namespace orvane::pdf {
namespace {

// How a page's content is stored: the one stream the converter keeps, the
// same drawing split in two streams, or one stream and a printable stamp,
// which the form draws after it.
enum class stored { one_stream, two_streams, stamped };
const char* stored_name(stored s) {
    return s == stored::one_stream ? "one stream" : s == stored::two_streams ? "two streams" : "stamped";
}

// A page's turn and its boxes.
struct page_shape {
    std::string name;
    int rotate = 0;
    std::optional<test::box> crop;
};

const std::vector<page_shape>& shapes() {
    static const std::vector<page_shape> all = {
        {"upright", 0, {}},
        {"a quarter turn", 90, {}},
        {"a half turn", 180, {}},
        {"three quarters", 270, {}},
        {"a quarter turn cropped away from the origin", 90, test::box{20, 10, 290, 190}},
        {"three quarters cropped away from the origin", 270, test::box{20, 10, 290, 190}},
    };
    return all;
}

// The two halves of the drawing: a square filled with a tiling pattern of
// red and blue 20 pt squares, and one filled with a yellow to blue axial
// shading, both patterns under the identity matrix, then a black corner
// mark. Each pattern's cells lie where the page's own space puts them.
const std::string tiled = "q /Pattern cs /T scn 20 20 120 160 re f Q";
const std::string shaded = "q /Pattern cs /S scn 150 20 140 160 re f Q 0 g 5 5 10 10 re f";
// A stamp that draws a green square at the top right of the page.
const std::string stamp_rect = "[240 150 270 180]";
const std::string stamp_drawing = "0 1 0 rg 0 0 30 30 re f";

// A file of one page of each shape, the drawing stored as `how`. With
// `stamp_drawn_plainly`, the stamp's square is drawn in the page's content
// instead (the twin of a stamped file).
std::string pattern_file(stored how, const std::vector<page_shape>& pages, bool stamp_drawn_plainly = false) {
    test::pdf_builder b;
    const int tile = b.add_stream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 40 40] /XStep 40 /YStep 40 /Resources << >>",
        "1 0 0 rg 0 0 20 20 re f 0 0 1 rg 20 20 20 20 re f");
    const int shading = b.add_object(
        "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [150 0 290 0] /Function "
        "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >> >>");
    const std::string resources = "/Resources << /Pattern << /T " + std::to_string(tile) + " 0 R /S " +
                                  std::to_string(shading) + " 0 R >> >>";
    const int appearance = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 30 30]", stamp_drawing);
    const int stamp = b.add_object("<< /Type /Annot /Subtype /Stamp /F 4 /Rect " + stamp_rect +
                                   " /AP << /N " + std::to_string(appearance) + " 0 R >> >>");
    for (const page_shape& shape : pages) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        p.crop = shape.crop;
        if (shape.rotate != 0) p.rotate = shape.rotate;
        p.content = tiled + "\n" + shaded;
        if (stamp_drawn_plainly) p.content += "\nq 1 0 0 1 240 150 cm " + stamp_drawing + " Q";
        p.extra = resources;
        if (how == stored::stamped) p.extra += " /Annots [" + std::to_string(stamp) + " 0 R]";
        if (how == stored::two_streams) {
            // The page's /Contents names an array of the two halves.
            const int first = b.add_stream("", tiled), second = b.add_stream("", shaded);
            const int page = b.add_page(p);
            b.set_object(page - 1, "[" + std::to_string(first) + " 0 R " + std::to_string(second) + " 0 R]");
        } else {
            b.add_page(p);
        }
    }
    return b.build();
}

// Every page of `source` drawn as its form at the identity on a sheet of
// the form's size, as the copy-writer converts it.
void write_forms(const std::string& source, const std::filesystem::path& out) {
    test::read_pages r;
    test::read_with_pages(r, source);
    ASSERT_TRUE(r.read.ok);
    copy_writer_options options;
    bool warned = false;
    const auto result =
        write_copy(out, r.read.state, options, r.lookup(),
                   test::sheet_phase(names_after_source(r.read.state).next_number()), r.read.port, warned);
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_QPDF_CHECK_OK(out);
}

// A form drawn at the identity prints its page as the page prints, its
// patterns and shadings turned with the artwork, on every path: in poppler
// and in MuPDF (which shows a cropped page by its crop box; poppler draws
// the media box, so its comparison is of the uncropped pages).
TEST(FormObjectPaths, PatternsTurnWithTheirPageOnEveryPath) {
    test::temp_folder dir;
    for (const stored how : {stored::one_stream, stored::two_streams, stored::stamped}) {
        SCOPED_TRACE(stored_name(how));
        const std::string source = pattern_file(how, shapes());
        const auto in = dir / (std::string("source ") + stored_name(how) + ".pdf");
        const auto out = dir / (std::string("forms ") + stored_name(how) + ".pdf");
        test::write_bytes(in, source);
        ASSERT_NO_FATAL_FAILURE(write_forms(source, out));
        for (std::size_t k = 0; k < shapes().size(); ++k) {
            SCOPED_TRACE(shapes()[k].name);
            const int page = static_cast<int>(k) + 1;
            std::vector<std::pair<std::optional<test::rendered_page>, std::optional<test::rendered_page>>>
                drawn;
            drawn.emplace_back(test::mutool_render_page(in, page, 36),
                               test::mutool_render_page(out, page, 36));
            if (!shapes()[k].crop)
                drawn.emplace_back(test::render_page(in, page, 36), test::render_page(out, page, 36));
            for (const auto& [want, got] : drawn) {
                ASSERT_TRUE(want && got);
                ASSERT_EQ(got->width, want->width);
                ASSERT_EQ(got->height, want->height);
                EXPECT_LT(test::differing_share(*want, *got), 0.01);
            }
        }
    }
}

// The same outputs, page for page, but for a few pixels at the edges of
// what each draws: a stamp drawn by the viewer as an annotation and the
// same square drawn in the content meet the pixel grid apart where a page
// is placed between pixels. A pattern that stays unturned changes a tenth
// of the page or more.
void expect_alike_pages(const test::step_pages& expected, const test::step_pages& got) {
    EXPECT_EQ(got.said, "");
    EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
    ASSERT_EQ(got.pages.size(), expected.pages.size());
    for (const auto& [name, pages] : expected.pages) {
        SCOPED_TRACE(name);
        const auto found = got.pages.find(name);
        ASSERT_NE(found, got.pages.end());
        ASSERT_EQ(found->second.size(), pages.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::string& a = pages[p];
            const std::string& b = found->second[p];
            ASSERT_EQ(a.size(), b.size()) << "page " << p + 1;
            std::size_t apart = 0;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])) > 60)
                    ++apart;
            EXPECT_LT(static_cast<double>(apart), 0.02 * static_cast<double>(a.size()))
                << "page " << p + 1 << " renders otherwise";
        }
    }
}

// Every step that draws pages as forms prints a turned page whose content
// is joined as it prints the page stored as one stream (whose form is
// proven above), and a stamped page as the page that draws its stamp
// plainly: whatever the placement or the number of copies, in poppler and
// MuPDF.
TEST(FormObjectPaths, EveryStepTurnsThePatternsOfJoinedContent) {
    const std::vector<page_shape> pages = {shapes()[1], shapes()[2], shapes()[5]};
    const std::string one = pattern_file(stored::one_stream, pages);
    const std::string two = pattern_file(stored::two_streams, pages);
    const std::string stamped = pattern_file(stored::stamped, pages);
    const std::string drawn = pattern_file(stored::one_stream, pages, true);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const auto renderer : {test::page_renderer::poppler, test::page_renderer::mupdf}) {
                SCOPED_TRACE(renderer == test::page_renderer::poppler ? "poppler" : "MuPDF");
                for (const auto& [plain, joined] : {std::pair{&one, &two}, std::pair{&drawn, &stamped}}) {
                    SCOPED_TRACE(joined == &two ? "two streams" : "stamped");
                    const test::step_pages want = test::run_step_pages(tools, word, line, *plain, renderer);
                    const test::step_pages got = test::run_step_pages(tools, word, line, *joined, renderer);
                    if (!want.said.empty()) {
                        EXPECT_EQ(got.said, want.said);
                        continue;
                    }
                    ASSERT_FALSE(want.pages.empty());
                    if (joined == &two)
                        test::expect_same_pages(want, got);
                    else
                        expect_alike_pages(want, got);
                }
            }
        });
}

// PNG "Up" prediction of rows of `columns` bytes (the text padded with
// blanks to whole rows): read without the predictor it is no content.
std::string png_up(std::string text, std::size_t columns) {
    text.append((columns - text.size() % columns) % columns, ' ');
    std::string out, above(columns, '\0');
    for (std::size_t at = 0; at < text.size(); at += columns) {
        out += '\2';
        for (std::size_t k = 0; k < columns; ++k)
            out += static_cast<char>(static_cast<unsigned char>(text[at + k]) -
                                     static_cast<unsigned char>(above[k]));
        above = text.substr(at, columns);
    }
    return out;
}

// TIFF prediction of one row of `colors` bytes a sample.
std::string tiff(std::string text, std::size_t colors) {
    std::string out = text;
    for (std::size_t k = colors; k < text.size(); ++k)
        out[k] = static_cast<char>(static_cast<unsigned char>(text[k]) -
                                   static_cast<unsigned char>(text[k - colors]));
    return out;
}

// RunLength coding in literal runs of up to 128 bytes.
std::string run_length(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += 128) {
        const std::string piece = text.substr(at, 128);
        out += static_cast<char>(piece.size() - 1);
        out += piece;
    }
    return out + '\x80';
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out + ">";
}

// A coding of the first of a page's two content streams: its dictionary
// entries (where "@" stands for a number of `objects`) and its data.
struct coding {
    std::string name, entries, data;
    std::vector<std::string> objects{};  // bodies of objects the entries name, in order
    std::string refused{};               // the message when the coding is refused; empty when it is read
};

std::string with_objects(test::pdf_builder& b, const coding& c) {
    std::string entries = c.entries;
    for (const std::string& body : c.objects) {
        const std::size_t at = entries.find('@');
        entries.replace(at, 1, std::to_string(b.add_object(body)) + " 0 R");
    }
    return entries;
}

// Each coding of the first of two content streams reaches the form as the
// words it draws, or is refused by the filter's name: no page is written
// blank, in poppler and MuPDF alike.
TEST(FormObjectPaths, EveryCodingOfJoinedContentKeepsItsWords) {
    const std::string text = "BT /F1 14 Tf 20 150 Td (Coded words) Tj ET";
    const std::string second = "BT /F1 14 Tf 20 60 Td (Plain words) Tj ET";
    const std::string parms = "<< /Predictor 12 /Columns 8 >>";
    const std::vector<coding> codings = {
        {"flate", "/Filter /FlateDecode", deflate(text)},
        {"flate with a PNG predictor", "/Filter /FlateDecode /DecodeParms " + parms,
         deflate(png_up(text, 8))},
        {"flate with a TIFF predictor of three colours",
         "/Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors 3 /Columns 999 >>",
         deflate(tiff(text, 3))},
        {"lzw", "/Filter /LZWDecode", test::lzw_encode(text).bytes},
        {"lzw with a PNG predictor", "/Filter /LZWDecode /DecodeParms " + parms,
         test::lzw_encode(png_up(text, 8)).bytes},
        {"ascii85", "/Filter /ASCII85Decode", ascii85_encode(text) + "~>"},
        {"asciihex", "/Filter /ASCIIHexDecode", hex(text)},
        {"runlength", "/Filter /RunLengthDecode", run_length(text)},
        {"a filter array", "/Filter [/ASCIIHexDecode /FlateDecode]", hex(deflate(text))},
        {"a filter array with parameters",
         "/Filter [/ASCII85Decode /FlateDecode] /DecodeParms [null " + parms + "]",
         ascii85_encode(deflate(png_up(text, 8))) + "~>"},
        {"the dictionary of a chain's flate", "/Filter [/ASCII85Decode /FlateDecode] /DecodeParms " + parms,
         ascii85_encode(deflate(png_up(text, 8))) + "~>"},
        {"a filter by reference", "/Filter @", deflate(text), {"/FlateDecode"}},
        {"a filter array by reference", "/Filter @", hex(deflate(text)), {"[/ASCIIHexDecode /FlateDecode]"}},
        {"a filter item by reference", "/Filter [@]", deflate(text), {"/FlateDecode"}},
        {"parameters by reference", "/Filter /FlateDecode /DecodeParms @", deflate(png_up(text, 8)), {parms}},
        {"one filter with an array of parameters by reference",
         "/Filter [/FlateDecode] /DecodeParms @",
         deflate(png_up(text, 8)),
         {"[" + parms + "]"}},
        {"a name and parameters of one in an array", "/Filter /FlateDecode /DecodeParms [" + parms + "]",
         deflate(png_up(text, 8))},
        {"a parameter item by reference",
         "/Filter [/FlateDecode] /DecodeParms [@]",
         deflate(png_up(text, 8)),
         {parms}},
        {"a column count by reference",
         "/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns @ >>",
         deflate(png_up(text, 8)),
         {"8"}},
        {"escaped names", "/Filter [/ASCII#38#35Decode /Flate#44ecode]",
         ascii85_encode(deflate(text)) + "~>"},
        {"an image filter", "/Filter /DCTDecode", "data", {}, "DCTDecode is an unsupported Filter"},
        {"encryption", "/Filter [/Crypt /FlateDecode]", deflate(text), {}, "Crypt is an unsupported Filter"},
        {"an escaped image filter",
         "/Filter /JBIG2#44ecode",
         "data",
         {},
         "JBIG2Decode is an unsupported Filter"},
        {"a predictor no decoder takes",
         "/Filter /FlateDecode /DecodeParms << /Predictor 3 >>",
         deflate(text),
         {},
         "FlateDecode with /Predictor 3 is an unsupported Filter"},
        {"samples of three bits",
         "/Filter /FlateDecode /DecodeParms << /Predictor 12 /BitsPerComponent 3 >>",
         deflate(text),
         {},
         "FlateDecode with /BitsPerComponent 3 is an unsupported Filter"},
    };
    test::temp_folder dir;
    for (std::size_t k = 0; k < codings.size(); ++k) {
        const coding& c = codings[k];
        SCOPED_TRACE(c.name);
        test::pdf_builder b;
        const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const int first = b.add_stream(with_objects(b, c), c.data);
        const int rest = b.add_stream("", second);
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        p.rotate = 90;
        p.extra = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
        const int page = b.add_page(p);
        b.set_object(page - 1, "[" + std::to_string(first) + " 0 R " + std::to_string(rest) + " 0 R]");
        test::read_pages r;
        test::read_with_pages(r, b.build());
        ASSERT_TRUE(r.read.ok);
        const auto out = dir / ("coding " + std::to_string(k) + ".pdf");
        copy_writer_options options;
        bool warned = false;
        const auto result = write_copy(out, r.read.state, options, r.lookup(),
                                       test::sheet_phase(names_after_source(r.read.state).next_number()),
                                       r.read.port, warned);
        if (!c.refused.empty()) {
            EXPECT_FALSE(result.written);
            EXPECT_FALSE(std::filesystem::exists(out));
            ASSERT_FALSE(r.read.port.messages.empty());
            EXPECT_EQ(r.read.port.messages.back(), c.refused);
            continue;
        }
        ASSERT_TRUE(result.written) << result.error;
        EXPECT_QPDF_CHECK_OK(out);
        for (const test::file_words& words : {test::words_of(out), test::mutool_words_of(out)}) {
            ASSERT_EQ(words.pages.size(), 1u);
            std::string seen;
            for (const test::placed_word& w : words.pages[0]) seen += w.text + " ";
            EXPECT_EQ(seen, "Coded words Plain words ");
        }
    }
}

// The words of every output of a step, file by file, as poppler reads them.
std::map<std::string, std::vector<std::string>> output_words(const test::step_pages& out,
                                                             const std::filesystem::path& dir) {
    std::map<std::string, std::vector<std::string>> words;
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : out.files) {
        const auto file = dir / name;
        test::write_bytes(file, bytes);
        for (const auto& page : test::words_of(file).pages)
            for (const test::placed_word& w : page) words[name].push_back(w.text);
    }
    return words;
}

// Every step writes for a turned page of coded joined content (a predictor
// by reference, an escaped name, a filter array by reference) the words it
// writes for the same content stored plainly.
TEST(FormObjectPaths, EveryStepKeepsTheWordsOfCodedJoinedContent) {
    const std::string text = "BT /F1 14 Tf 20 150 Td (Coded words) Tj ET";
    const std::string second = "BT /F1 14 Tf 20 60 Td (Plain words) Tj ET";
    const auto file = [&](bool coded) {
        test::pdf_builder b;
        const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const int parms = b.add_object("[<< /Predictor 12 /Columns 8 >>]");
        const int chain = b.add_object("[/ASCIIHexDecode /Flate#44ecode]");
        const int first =
            coded ? b.add_stream("/Filter [/FlateDecode] /DecodeParms " + std::to_string(parms) + " 0 R",
                                 deflate(png_up(text, 8)))
                  : b.add_stream("", text);
        const int rest = coded
                             ? b.add_stream("/Filter " + std::to_string(chain) + " 0 R", hex(deflate(second)))
                             : b.add_stream("", second);
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        p.rotate = 90;
        p.extra = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
        const int page = b.add_page(p);
        b.set_object(page - 1, "[" + std::to_string(first) + " 0 R " + std::to_string(rest) + " 0 R]");
        return b.build();
    };
    const std::string plain = file(false), coded = file(true);
    test::temp_folder dir;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages want =
                test::run_step_pages(tools, word, line, plain, test::page_renderer::none);
            const test::step_pages got =
                test::run_step_pages(tools, word, line, coded, test::page_renderer::none);
            EXPECT_EQ(got.said, want.said);
            if (!want.said.empty()) return;
            EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
            const auto words = output_words(want, dir / "plain");
            EXPECT_FALSE(words.empty());
            EXPECT_EQ(output_words(got, dir / "coded"), words);
        });
}

// The bytes of every form object of `file`, as qpdf lists their /Length.
std::size_t form_bytes(const std::filesystem::path& file) {
    const auto doc = test::qpdf_json_pages(file);
    if (!doc) return 0;
    std::size_t bytes = 0;
    const test::json_value& objects = (*doc)["qpdf"].items.at(1);
    for (const test::json_value& o : objects.items) {
        const test::json_value& dict = o["stream"]["dict"];
        if (dict["/Subtype"].text == "/Form") bytes += static_cast<std::size_t>(dict["/Length"].number);
    }
    return bytes;
}

// A producer's raw content, drawn as forms by every step, comes out
// compressed: its forms never larger by more than a quarter than in qpdf's
// compressing rewrite of the same output (the sheets' own marks and texts,
// written as they are made, are not the producer's content).
TEST(FormObjectPaths, RawContentIsCompressedByEveryStep) {
    test::pdf_builder b;
    for (int k = 0; k < 4; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 595, 842};
        std::string content = test::upright_marks(k);
        // Many small paths, as a producer writing raw vector art gives them.
        for (int row = 0; row < 150; ++row)
            content += "\n" + std::to_string(20 + row) + " " + std::to_string(30 + 3 * row) + " m " +
                       std::to_string(300 + row) + " " + std::to_string(400 + 2 * row) + " l S";
        p.content = content;
        b.add_page(p);
    }
    const std::string source = b.build();
    test::temp_folder dir;
    int checked = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages out =
                test::run_step_pages(tools, word, line, source, test::page_renderer::none);
            if (!out.said.empty()) return;
            for (const auto& [name, bytes] : out.files) {
                SCOPED_TRACE(name);
                // A step that keeps its pages copies their content as it stands.
                if (bytes.find(test::upright_marks(0) + "\n20 30 m") != std::string::npos) continue;
                const auto written = dir / "written.pdf", rewritten = dir / "rewritten.pdf";
                test::write_bytes(written, bytes);
                const test::run_result qpdf =
                    test::run_program({"qpdf", "--compress-streams=y", "--recompress-flate",
                                       "--object-streams=preserve", written.string(), rewritten.string()});
                ASSERT_EQ(qpdf.exit_code, 0) << qpdf.output;
                const auto size = form_bytes(written);
                const auto bound = form_bytes(rewritten) * 5 / 4;
                EXPECT_GT(size, 0u) << word;
                EXPECT_LE(size, bound) << word;
                ++checked;
            }
        });
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace orvane::pdf
