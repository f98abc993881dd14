#include "data_files/loaded_data_file.h"

#include <cerrno>
#include <limits>

#include "data_files/data_file.h"

namespace orvane::data_files {

void clear_data_file(loaded_data_file& data) {
    data.loaded = false;
    data.filedata.clear();
    data.head.clear();
    data.datacount = 0;
    data.file_name.clear();
}

std::string load_data_file(loaded_data_file& data, const std::filesystem::path& file, base::user_port& user) {
    clear_data_file(data);
    line_source in;
    base::io_status status = in.open(file);
    if (!status.ok) return read_error(file, status);

    std::vector<std::string> records;
    std::vector<std::string> head;
    std::string line;
    // A comma-separated file is read whole into one field a line: the user
    // is told, with the separator the fields are read by, before being asked
    // whether its first line is a heading, so the answer is given knowing
    // how that line splits.
    bool separated = false;
    while (in.read_line(line)) {
        if (records.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            status = {false, EFBIG};
            break;
        }
        separated = separated || line.find('\t') != std::string::npos;
        records.push_back(line);
    }
    if (status.ok) status = in.status();
    // A read that failed part-way loads nothing rather than part of the file.
    if (!status.ok) return read_error(file, status);

    // The lines that hold no text are named, so a stray byte is not taken
    // for a character the font lacks.
    const std::string file_name = file.filename().string();
    std::string notice = bad_text_notice(file, in);
    if (!records.empty() && !separated) {
        if (!notice.empty()) notice += '\r';
        notice += "No line of " + file_name +
                  " holds a tab, the separator its fields are read by: " + "each line is read as one field.";
    }
    if (!notice.empty()) user.message(notice);
    // An empty file has no first line to ask about and loads without records.
    if (!records.empty()) {
        if (user.question(records.front() + "\rIs this a heading ?")) {
            for (std::string_view f : split_fields(records.front())) head.emplace_back(f);
            records.erase(records.begin());
        } else {
            const std::size_t first_fields = split_fields(records.front()).size();
            for (std::size_t k = 1; k <= first_fields; ++k) head.push_back(std::to_string(k));
        }
    }
    data.loaded = true;
    data.filedata = std::move(records);
    data.head = std::move(head);
    data.datacount = static_cast<int>(data.filedata.size());
    data.file_name = file_name;
    return {};
}

std::string_view data_button_caption(const loaded_data_file& data) {
    return data.loaded ? "Clear Data File" : "Select Data File";
}

std::vector<std::string> field_list(const loaded_data_file& data) {
    std::vector<std::string> list{"Select Field"};
    list.insert(list.end(), data.head.begin(), data.head.end());
    return list;
}

}  // namespace orvane::data_files
