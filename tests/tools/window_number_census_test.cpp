// The census of held numbers over the settings that windows edit without a
// step's table: each type's held numbers are found from the type itself and
// must be declared, and what the data generator declares is what its runs
// refuse by name.

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/held_number.h"
#include "support/recording_user_port.h"
#include "tools/data/data_generator/data_generator_files.h"
#include "tools/data/data_generator/data_generator_numbers.h"
#include "tools/data/data_generator/data_generator_settings.h"
#include "tools/length_fields.h"

namespace orvane {
namespace {

TEST(number_walk, every_held_number_of_every_window_without_a_table_is_declared) {
    EXPECT_EQ(tools::undeclared_window_numbers(), std::vector<std::string>{});
    EXPECT_EQ(
        tools::window_census_walk(),
        (std::vector<std::string>{"data_generator", "color_strip", "album_defaults", "defaults", "manual"}));
}

// The census is no empty walk: it finds every count the data generator's
// settings are made with, each one the declaration names once.
TEST(number_walk, the_window_census_finds_the_data_generators_counts) {
    geometry::number_census census;
    const tools::data_generator_settings s{};
    const auto found = census.within(&s, sizeof s);
    std::vector<const void*> declared;
    for (const auto& f : tools::data_generator_counts) declared.push_back(&(s.*f.member));
    EXPECT_EQ(found.size(), std::size(tools::data_generator_counts));
    for (const void* at : found) EXPECT_EQ(std::count(declared.begin(), declared.end(), at), 1);
}

// Each declared count that does not read as a whole number is refused by
// the run that reads it, naming the caption the declaration gives and the
// text typed, word for word.
TEST(number_walk, each_declared_data_generator_count_is_refused_by_its_caption) {
    for (const auto& f : tools::data_generator_counts) {
        for (const char* typed : {"2,5", "abc", "1e999", "2.5"}) {
            SCOPED_TRACE(std::string(f.caption) + " " + typed);
            tools::data_generator_settings s;
            s.no_digits = "4";
            s.*f.member = typed;
            test::recording_user_port user;
            std::vector<std::string> said;
            if (auto r = tools::check_generate_data(s)) said.push_back(*r);
            if (auto r = tools::check_collate(s)) said.push_back(*r);
            if (auto r = tools::check_split(s)) said.push_back(*r);
            said.push_back(tools::generate_set_files(s, "missing.set", user));
            const std::string refusal = std::string(f.caption) + " \"" + typed + "\" is not a whole number.";
            EXPECT_NE(std::find(said.begin(), said.end(), refusal), said.end())
                << testing::PrintToString(said);
        }
    }
}

}  // namespace
}  // namespace orvane
