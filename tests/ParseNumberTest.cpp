/*
 * Holds nf::parseFloat to its contract: a text that is one complete decimal number within float
 * range gives its value, and anything else, from an empty text to a trailing unit, gives an empty
 * optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/ParseNumber.h"

namespace {

struct Case {
    std::string_view text;
    std::optional<float> expected;
};

TEST(ParseNumberTest, WholeTextIsOneDecimalFloat) {
    const Case cases[] = {
        {"7", 7.0f},       {"2.5", 2.5f},      {"-1e3", -1000.0f}, {"0.125", 0.125f}, {".5", 0.5f},
        {"", std::nullopt}, {" 1", std::nullopt}, {"+1", std::nullopt}, {"1 ", std::nullopt},
        {"1x", std::nullopt}, {"0x10", std::nullopt}, {"1e", std::nullopt}, {"px", std::nullopt},
        {"1e40", std::nullopt}, {"12px", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(nf::parseFloat(c.text), c.expected);
    }
}

TEST(ParseNumberTest, ReadsOnlyTheViewNotWhatFollowsIt) {
    constexpr std::string_view text = "3.75 and more";
    // The view stops before the space, so its four characters must parse with no terminator after
    // them.
    EXPECT_EQ(nf::parseFloat(text.substr(0, 4)), 3.75f);
}

}  // namespace
