/*
 * Checks the layout of the quiz texts: valid UTF-8, lines separated by single CRs, the expected
 * number of lines and at most 52 characters in each. It also checks that no two texts are equal.
 * expectWellFormed combines the small helpers, and the first test runs it over each text.
 */
#include "quiz/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Always gives one piece more than there are CRs, so a trailing CR or an empty text yields an
// empty line, which expectWellFormed reports. The views point into the text and must not outlive
// it.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
         cr = text.find('\r', start)) {
        out.push_back(text.substr(start, cr - start));
        start = cr + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

// Characters, not bytes: Cyrillic letters take two bytes in UTF-8.
std::size_t characters(std::string_view line) {
    std::size_t n = 0;
    for (const char ch : line) {
        // UTF-8 continuation bytes have the form 10xxxxxx; counting the others counts each
        // character once, at its first byte.
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }
    return n;
}

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell the length: 0xD0 >> 5 is 6, so two bytes. A stray
        // continuation byte matches nothing and gives 0.
        const std::size_t len = c < 0x80         ? 1
                                : (c >> 5) == 6  ? 2
                                : (c >> 4) == 14 ? 3
                                : (c >> 3) == 30 ? 4
                                                 : 0;
        if (len == 0 || i + len > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += len;
    }
    return true;
}

void expectWellFormed(std::string_view text, std::size_t lineCount) {
    EXPECT_TRUE(validUtf8(text));
    EXPECT_EQ(text.find('\n'), std::string_view::npos) << "line breaks are single CRs";
    const auto split = lines(text);
    EXPECT_EQ(split.size(), lineCount);
    for (const auto line : split) {
        EXPECT_FALSE(line.empty());
        EXPECT_LE(characters(line), 52u) << line;
    }
}

TEST(Texts, LineLayoutOfEveryText) {
    using namespace quiz::texts;
    {
        SCOPED_TRACE("intro");
        expectWellFormed(Intro, 2);
    }
    // Numbered from 1, as n is in the loop below; the array itself is indexed with n - 1.
    const std::size_t twoLineStatements[] = {2, 5, 8, 11, 16, 18, 22, 25};
    for (std::size_t n = 1; n <= Statements.size(); ++n) {
        SCOPED_TRACE("statement " + std::to_string(n));
        bool two = false;
        for (const auto k : twoLineStatements) {
            two = two || k == n;
        }
        expectWellFormed(Statements[n - 1], two ? 2 : 1);
    }
    const std::size_t verdictLines[] = {3, 6, 3};
    for (std::size_t v = 0; v < Verdicts.size(); ++v) {
        SCOPED_TRACE("verdict " + std::to_string(v));
        expectWellFormed(Verdicts[v], verdictLines[v]);
    }
}

TEST(Texts, AllDistinct) {
    using namespace quiz::texts;
    std::vector<std::string_view> all(Statements.begin(), Statements.end());
    all.insert(all.end(), Verdicts.begin(), Verdicts.end());
    all.push_back(Intro);
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_NE(all[i], all[j]) << i << " and " << j;
        }
    }
}

} // namespace
