// Times a variable data quantity job: one page of a generated file repeated
// as many times as asked (default 20,000), each copy numbered, with a text
// item and a graphics state per item. The run happens in a child process so
// that its peak memory is its own. Beside it, qpdf making as many pages by
// repeating the same page.
//
//   variable_data_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/pages/variable_data/variable_data_engine.h"

namespace {

int run_once(const std::filesystem::path& in, const std::filesystem::path& out, int pages) {
    using namespace orvane;
    app_state state;
    variable_data_engine engine(state);
    auto& s = engine.settings();
    variable_item text;
    text[vcol_type] = "Text";
    text[vcol_x] = "10";
    text[vcol_y] = "10";
    text[vcol_align] = "Left";
    text[vcol_angle] = "0";
    text[vcol_width] = "0";
    text[vcol_height] = "4";
    text[vcol_text] = "No. [$auto]";
    text[vcol_font] = "1";
    text[vcol_size] = "10";
    text[vcol_color] = "0 0 0 1,None,.25,100,100";
    variable_item code = text;
    code[vcol_type] = "Code 128";
    code[vcol_x] = "";
    code[vcol_y] = "";
    code[vcol_width] = "30";
    code[vcol_height] = "10";
    code[vcol_text] = "";
    s.items = {text, code};
    s.digits = "6";
    s.of_pages = true;
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "1";
    s.pg_qty = std::to_string(pages);
    bench::bench_user_port user(true);
    auto bytes = base::read_file(in);
    if (!bytes || !engine.analyze(std::move(*bytes), user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

using bench::report;
// Room for the longest name in the table.
constexpr int name_width = 34;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_variable_data_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(3)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("quantity %d of page 1 of a 3-page file\n", pages);
    const auto out = folder / "in_variable.pdf";
    report("read + variable data", bench::run_in_child([&] { return run_once(in, out, pages); }), out,
           name_width);
    std::string range = "1";
    for (int i = 1; i < pages; ++i) range += ",1";
    const auto repeated = folder / "qpdf.pdf";
    report("qpdf --pages in.pdf 1,1,...",
           bench::run({"qpdf", "--empty", "--pages", in.string(), range, "--", repeated.string()}), repeated,
           name_width);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
