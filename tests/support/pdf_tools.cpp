/*
 * Runs command-line PDF tools as child processes and turns what they print into values a test can
 * compare. The helpers for qpdf, pdfinfo, pdftotext and pypdf build an argument list, hand it to
 * run_program and pick the results out of the text, mostly with regular expressions. Lines that
 * match no pattern are skipped, so a tool that prints nothing usable leads to an empty result,
 * while to_form throws when qpdf fails. damaged, at_generation_one and unpacked start no tool:
 * they edit the bytes of a PDF in memory and depend on the exact layout of the file they are
 * given.
 */
#include "support/pdf_tools.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "pdf/reader/filters.h"

namespace orvane::test {

namespace fs = std::filesystem;

temp_folder::temp_folder() {
    fs::path base = fs::temp_directory_path();
    // A variable that is set but empty counts as unset. The folder it names is created with its
    // parents, because mkdtemp makes just the last level.
    if (const char* t = std::getenv("ORVANE_TEST_TMP"); t && *t) {
        base = t;
        fs::create_directories(base);
    }
    std::string pattern = (base / "orvane-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X in place, so it needs a writable buffer, and
    // path_ can be taken from pattern only after the call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

temp_folder::~temp_folder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::set<std::string> packed_objects(const std::filesystem::path& file) {
    const std::string rows = run_program({"qpdf", "--show-xref", file.string()}).output;
    std::set<std::string> packed;
    // A matching row starts like "12/0: compressed", which becomes "12 0 R". Rows of objects that
    // stand in the file by themselves have another word after the colon and do not match.
    const std::regex row("(\\d+)/(\\d+): compressed");
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it)
        packed.insert((*it)[1].str() + " " + (*it)[2].str() + " R");
    return packed;
}

// argv[0] names the program and must be present. The exit code is the program's own, 127 when it
// could not be started, and -1 when no pipe could be made or the program did not exit normally,
// for example when a signal ended it.
run_result run_program(const std::vector<std::string>& argv) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    // Spawned, not forked: a fork copies the page tables of a test process
    // under the sanitizers, which costs more than most tools' whole run.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    ::posix_spawn_file_actions_addclose(&actions, fds[0]);
    ::posix_spawn_file_actions_addclose(&actions, fds[1]);
    // The pointers refer to the strings inside argv, which the caller keeps alive for the whole
    // call. The null pointer added last is how the spawned program finds the end of its arguments.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks the name up on the PATH and returns its error number directly. The parent
    // closes its own write end right after this, since read reports the end of the output only
    // when no write end is left open.
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    run_result r;
    if (spawned != 0) {
        ::close(fds[0]);
        r.exit_code = 127;
        return r;
    }
    // The pipe is read to its end before waitpid. A program that prints more than the pipe holds
    // blocks until someone reads, so waiting for it first could hang both sides.
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = ::read(fds[0], buf.data(), buf.size())) > 0) r.output.append(buf.data(), n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::optional<std::string> pypdf_python() {
    // The static makes the search run once per process, and later calls return the stored answer.
    // A name that cannot be started gives 127 here and so falls through to the next one.
    static const std::optional<std::string> python = []() -> std::optional<std::string> {
        for (const char* p : {"python3", "/usr/bin/python3"})
            if (run_program({p, "-c", "import pypdf"}).exit_code == 0) return p;
        return std::nullopt;
    }();
    return python;
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so a caller
// that must tell them apart has to check that the file exists.
std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> every_name_in(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms end the loop instead of throwing: a missing folder gives an empty list,
    // and a failure midway gives the names read so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that an entry whose kind cannot be read does not end the loop
        // above. is_directory then answers false and the name is kept.
        std::error_code sec;
        if (!it->is_directory(sec)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const char* form_name(pdf_form form) {
    switch (form) {
        case pdf_form::classic: return "classic";
        case pdf_form::xref_stream: return "xref_stream";
        case pdf_form::object_streams: return "object_streams";
        case pdf_form::linearized: return "linearized";
        case pdf_form::encrypted: return "encrypted";
        case pdf_form::owner_encrypted: return "owner_encrypted";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler that checks enum switches can point out a form added without a name.
    return "?";
}

std::string to_form(const std::string& classic_pdf, pdf_form form) {
    if (form == pdf_form::classic) return classic_pdf;
    temp_folder t;
    const auto in = t / "in.pdf";
    const auto out = t / "out.pdf";
    write_bytes(in, classic_pdf);
    // qpdf takes the options first, then the input and the output, which are appended after the
    // switch. The "--" in the two encrypted forms closes the list of encryption options; without
    // it qpdf would take the file names as part of that list.
    std::vector<std::string> argv{"qpdf"};
    switch (form) {
        case pdf_form::xref_stream:
            // Cross-reference stream with readable (uncompressed) streams.
            argv.insert(argv.end(), {"--object-streams=generate", "--compress-streams=n"});
            break;
        case pdf_form::object_streams: argv.insert(argv.end(), {"--object-streams=generate"}); break;
        case pdf_form::linearized: argv.insert(argv.end(), {"--linearize"}); break;
        case pdf_form::encrypted: argv.insert(argv.end(), {"--encrypt", "user", "owner", "256", "--"}); break;
        case pdf_form::owner_encrypted:
            argv.insert(argv.end(), {"--encrypt", "", "owner", "256", "--print=none", "--extract=n", "--"});
            break;
        default: break;
    }
    argv.push_back(in.string());
    argv.push_back(out.string());
    const auto r = run_program(argv);
    // qpdf exits 3 for warnings; the file is still written.
    if (r.exit_code != 0 && r.exit_code != 3) {
        throw std::runtime_error("qpdf failed: " + r.output);
    }
    // The bytes are read into the result before t goes out of scope and removes the folder.
    return read_bytes(out);
}

std::string damaged(const std::string& classic_pdf, pdf_damage damage) {
    if (damage == pdf_damage::no_startxref) return classic_pdf.substr(0, classic_pdf.rfind("startxref"));
    // The entries' lines are 20 bytes: ten digits of offset, a space, five
    // of generation, a space, the kind and two bytes of line end.
    const std::size_t table = classic_pdf.rfind("\nxref") + 1;
    // table is the position of the "x" of the last "xref" line. The line feed in its search string
    // keeps "startxref" from matching, where a "t" stands before "xref".
    const std::size_t trailer = classic_pdf.find("trailer", table);
    std::string out = classic_pdf.substr(0, table);
    std::istringstream lines(classic_pdf.substr(table, trailer - table));
    std::string line;
    while (std::getline(lines, line)) {
        // getline has removed the line feed, so an entry arrives with 19 characters and its kind
        // at index 17. The "xref" line, the subsection lines and free entries ("f") pass through
        // unchanged.
        if (line.size() >= 18 && line[10] == ' ' && line[17] == 'n') {
            // The number is padded back to ten digits, so 0000000015 becomes 22 and then
            // 0000000022. The row keeps its length, and the position after "startxref" still leads
            // to the table.
            std::string moved = std::to_string(std::stol(line.substr(0, 10)) + 7);
            if (moved.size() < 10) moved.insert(0, 10 - moved.size(), '0');
            line.replace(0, 10, moved);
        }
        out += line + "\n";
    }
    return out + classic_pdf.substr(trailer);
}

std::string at_generation_one(const std::string& classic_pdf, int number) {
    // The pattern asks for a non-digit or the start of the text before the number, so that for
    // object 2 the text "12 0 R" is left alone.
    const std::string n = std::to_string(number);
    // "0" and "1" are one byte each: every offset in the table stands.
    const std::regex named("(^|[^0-9])" + n + " 0 (R|obj)");
    std::string out;
    // The first byte of classic_pdf not yet copied to out. Each match copies up to its "0", writes
    // "1" and moves done past it.
    std::size_t done = 0;
    for (auto it = std::sregex_iterator(classic_pdf.begin(), classic_pdf.end(), named);
         it != std::sregex_iterator(); ++it) {
        // The "0" stands two bytes before the match's last group.
        const std::size_t zero = static_cast<std::size_t>(it->position(2)) - 2;
        out.append(classic_pdf, done, zero - done).append("1");
        done = zero + 1;
    }
    out.append(classic_pdf, done);
    // The table's one subsection runs from 0, rows of 20 bytes.
    const std::size_t table = out.rfind("\nxref") + 1;
    // The two searches pass the end of the "xref" line and of the subsection line, so rows is
    // where the entry of object 0 begins. The entry of object 3 starts 60 bytes on, and its
    // generation 11 bytes into that, behind ten digits and a space. number must therefore have a
    // row in the table.
    const std::size_t rows = out.find('\n', out.find('\n', table) + 1) + 1;
    out.replace(rows + 20 * static_cast<std::size_t>(number) + 11, 5, "00001");
    return out;
}

const char* damage_name(pdf_damage damage) {
    return damage == pdf_damage::offsets_moved ? "offsets_moved" : "no_startxref";
}

run_result qpdf_check(const fs::path& file) { return run_program({"qpdf", "--check", file.string()}); }

std::vector<page_size> pdfinfo_page_sizes(const fs::path& file) {
    // Given a page range, pdfinfo prints a size for each page in it; the large last page stands
    // for the end of the document.
    const auto r = run_program({"pdfinfo", "-f", "1", "-l", "100000", file.string()});
    std::vector<page_size> sizes;
    static const std::regex size_line(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    static const std::regex rot_line(R"(Page\s+\d+ rot:\s+(\d+))");
    std::istringstream in(r.output);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, size_line)) {
            sizes.push_back({std::stod(m[1]), std::stod(m[2]), 0});
        } else if (std::regex_search(line, m, rot_line) && !sizes.empty()) {
            // The rotation line of a page comes after its size line, so it belongs to the entry
            // added last.
            sizes.back().rotate = std::stoi(m[1]);
        }
    }
    return sizes;
}

std::vector<page_boxes_read> pdfinfo_boxes(const fs::path& file) {
    const auto r = run_program({"pdfinfo", "-box", "-f", "1", "-l", "100000", file.string()});
    std::vector<page_boxes_read> pages;
    static const std::regex box_line(
        R"(Page\s+(\d+) (Media|Crop|Bleed|Trim|Art)Box:\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+))");
    std::istringstream in(r.output);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (!std::regex_search(line, m, box_line)) continue;
        const auto page = static_cast<std::size_t>(std::stoul(m[1]));
        // Pages count from 1, and a 0 would make the index page - 1 wrap around.
        if (page == 0) continue;
        // The page number on the line decides the slot, so the order of the lines does not matter.
        // A page with no line of its own before a later one keeps all its boxes empty.
        if (pages.size() < page) pages.resize(page);
        const std::array<double, 4> box{std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), std::stod(m[6])};
        page_boxes_read& p = pages[page - 1];
        // The pattern admits five kinds, so what is none of the first four below is Art.
        const std::string kind = m[2];
        (kind == "Media"   ? p.media
         : kind == "Crop"  ? p.crop
         : kind == "Bleed" ? p.bleed
         : kind == "Trim"  ? p.trim
                           : p.art) = box;
    }
    return pages;
}

word_box find_word(const fs::path& pdf, int page, const std::string& text) {
    const auto r = run_program(
        {"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"});
    // The raw string needs its own delimiter "re", because the pattern contains a closing bracket
    // followed by a quote, which would end a plain one. The text is captured as it stands in the
    // markup and no entity is decoded, so the caller's text must be written the same way.
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(r.output.begin(), r.output.end(), word), end; it != end; ++it) {
        if ((*it)[5] == text)
            return {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
    }
    return {};
}

file_words words_of(const fs::path& pdf) {
    // The words go to a file: on standard output the messages pdftotext
    // writes meanwhile ("no word list" for an empty page) would break a
    // line of them at whatever byte the buffer ended.
    const fs::path words_file = pdf.string() + ".words.html";
    // What the tool printed is set aside in messages, then r.output is replaced by the words file.
    // If no file was written the text is empty and the result has no pages.
    run_result r = run_program({"pdftotext", "-bbox", pdf.string(), words_file.string()});
    const std::string messages = r.output;
    r.output = fs::exists(words_file) ? read_bytes(words_file) : std::string();
    fs::remove(words_file);
    // Words drawn off the page's box have negative coordinates.
    static const std::regex word(
        R"re(<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)re");
    file_words out;
    std::istringstream lines(r.output);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        // Each page line opens a new list and the words after it go to the last one. A page
        // without words keeps an empty list, so that pages[k] stays page k + 1.
        if (line.find("<page ") != std::string::npos) {
            out.pages.emplace_back();
        } else if (std::regex_search(line, m, word) && !out.pages.empty()) {
            out.pages.back().push_back(
                {m[5], {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])}});
        } else if (line.find('<') == std::string::npos) {
            out.output += line + "\n";
        }
    }
    out.output += messages;
    return out;
}

std::vector<std::string> words_off_their_pages(const fs::path& pdf) {
    const auto sizes = pdfinfo_page_sizes(pdf);
    const auto words = words_of(pdf);
    std::vector<std::string> off;
    // Different page counts are reported as a line of their own, so the result is not empty even
    // if each word on the shared pages lies inside.
    if (words.pages.size() != sizes.size())
        off.push_back("pdftotext read " + std::to_string(words.pages.size()) + " pages, pdfinfo " +
                      std::to_string(sizes.size()));
    const double t = 0.01;
    for (std::size_t k = 0; k < std::min(words.pages.size(), sizes.size()); ++k) {
        for (const auto& w : words.pages[k]) {
            const auto& b = w.box;
            // With a width of 595, a word that ends at 595.005 passes and one that ends at 595.02
            // is listed.
            if (b.x_min >= -t && b.y_min >= -t && b.x_max <= sizes[k].width + t &&
                b.y_max <= sizes[k].height + t)
                continue;
            std::ostringstream line;
            line << "page " << k + 1 << ": \"" << w.text << "\" at x " << b.x_min << ".." << b.x_max << ", y "
                 << b.y_min << ".." << b.y_max << " of " << sizes[k].width << " x " << sizes[k].height;
            off.push_back(line.str());
        }
    }
    return off;
}

std::string unpacked(const std::string& pdf) {
    // These are matched byte for byte, spaces and line ends included. An object stream written in
    // another layout is not found and stays packed.
    constexpr std::string_view head = "<</Type /ObjStm ", length_key = "/Length ",
                               data_mark = ">>\rstream\r\n";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = pdf.find(head); at != std::string::npos; at = pdf.find(head, from)) {
        const std::size_t length = pdf.find(length_key, at);
        const std::size_t data = pdf.find(data_mark, at);
        // A length found behind the stream mark belongs to some later object. The loop then stops,
        // and the rest of the file is copied as it is.
        if (length == std::string::npos || data == std::string::npos || length > data) break;
        // stoull reads the digits and stops at the first other character.
        const std::size_t size = std::stoull(pdf.substr(length + length_key.size()));
        const std::size_t start = data + data_mark.size();
        out.append(pdf, from, start - from);
        // The dictionary before the data is copied unchanged, so /Length still gives the packed
        // size and later offsets no longer fit. The result is for searching text, not for reading
        // as a PDF.
        out += pdf::inflate(std::string_view(pdf).substr(start, size)).bytes;
        // The next search starts behind the packed bytes, so nothing inside them can be taken for
        // another stream's head.
        from = start + size;
    }
    out.append(pdf, from, std::string::npos);
    return out;
}

std::optional<std::string> pypdf_fields(const std::filesystem::path& file) {
    const std::optional<std::string> python = pypdf_python();
    if (!python) return std::nullopt;
    // With -c, Python puts the file name at sys.argv[1]. get_fields gives None for a file without
    // a form, which "or {}" turns into an empty list. The exit code is not looked at: if the
    // script fails, its error text is what the caller receives.
    return run_program({*python, "-c",
                        "import sys, pypdf\n"
                        "for name in sorted((pypdf.PdfReader(sys.argv[1]).get_fields() or {}).keys()):\n"
                        "    print(name)\n",
                        file.string()})
        .output;
}

}  // namespace orvane::test
