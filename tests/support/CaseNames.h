// Names for the cases of a table test, so that the test list and a failure
// say which case it is ("Cases/Inspect.TellsADamagedFileFromAGoodOne/
// zeros_after_a_crash") instead of the case's bytes. A case is named by what
// its PrintTo writes, letters and digits kept, a minus sign spelt out,
// everything else one underscore:
//
//   INSTANTIATE_TEST_SUITE_P(Cases, Inspect, ValuesIn(inspectCases), namedByPrint);
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace pm::test {

inline std::string caseName(std::string_view words)
{
    std::string name;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char c = words[i];
        const bool minus = c == '-' && i + 1 < words.size() && std::isdigit(static_cast<unsigned char>(words[i + 1]))
                           && (i == 0 || !std::isalnum(static_cast<unsigned char>(words[i - 1])));
        if (minus)
            name += name.empty() || name.back() == '_' ? "minus" : "_minus";
        else if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "unnamed" : name;
}

inline constexpr auto namedByPrint = [](const auto& info) {
    return caseName(testing::PrintToString(info.param));
};

} // namespace pm::test
