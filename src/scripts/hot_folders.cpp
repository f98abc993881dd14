/*
 * Carries one file through an unattended pass, with the script run between take_hot_file and
 * finish_hot_pass. The two halves share no state but the folders, which each lists afresh, and the
 * result path the caller hands to the second half.
 */
#include "scripts/hot_folders.h"

#include "base/file_io.h"

namespace orvane::scripts {

namespace fs = std::filesystem;

hot_folders desktop_hot_folders(const fs::path& desktop) {
    const fs::path base = desktop / "hot folders";
    return {base / "hot1_in", base / "hot_temp", base / "hot1_out", base / "hot1_ok"};
}

std::vector<fs::path> hot_entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& name : base::list_files(folder)) entries.push_back(folder / name);
    return entries;
}

std::optional<fs::path> take_hot_file(const hot_folders& folders) {
    const auto waiting = hot_entries(folders.input);
    if (waiting.size() < 2) return std::nullopt;
    const fs::path& file = waiting[1];
    const std::string name = file.filename().string();
    // The copy comes before the move, so a file leaves the input folder only once its ok copy
    // exists.
    const fs::path ok_copy = base::free_file_name(folders.ok, name);
    if (!base::copy_file_atomic(file, ok_copy).ok) return std::nullopt;
    const fs::path moved = base::free_file_name(folders.temp, name);
    if (!base::move_file(file, moved).ok) {
        // The copy is made again when the file is taken on a later tick.
        base::delete_file(ok_copy);
        return std::nullopt;
    }
    return moved;
}

void finish_hot_pass(const hot_folders& folders, const std::optional<fs::path>& result) {
    std::optional<fs::path> kept;
    if (result) {
        std::error_code ec;
        if (fs::is_regular_file(*result, ec)) {
            const fs::path target = base::free_file_name(folders.output, result->filename().string());
            if (!base::move_file(*result, target).ok) kept = *result;
        }
    }
    // Listed after the move, so a result moved out is no longer among the entries. With a, b and c
    // here and c the result that could not be moved, only b is deleted.
    const auto entries = hot_entries(folders.temp);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        std::error_code ec;
        if (kept && fs::equivalent(entries[i], *kept, ec)) continue;
        base::delete_file(entries[i]);
    }
}

}  // namespace orvane::scripts
