/*
 * Checks the date line's format, first on fixed dates in the classic locale and then on the
 * current day, where only the shape can be known.
 */
#include <regex>

#include <gtest/gtest.h>

#include "generate/date_text.h"

namespace kestrune {
namespace {

TEST(DateText, MonthNameTwoDigitDayAndYear)
{
    struct Case {
        int year, month, day;
        const char* text;
    };
    for (const Case& c : {Case{2002, 3, 9, "March 09, 2002"}, Case{1999, 12, 31, "December 31, 1999"},
                          Case{2024, 1, 1, "January 01, 2024"}, Case{2028, 2, 29, "February 29, 2028"}}) {
        std::tm date{};
        // std::tm counts years from 1900 and months from 0, so March 2002 is stored as 102 and 2.
        date.tm_year = c.year - 1900;
        date.tm_mon = c.month - 1;
        date.tm_mday = c.day;
        EXPECT_EQ(dateText(date, std::locale::classic()), c.text);
    }
}

TEST(DateText, TodayHasTheSameShape)
{
    const std::string today = todayText();
    EXPECT_TRUE(std::regex_match(today, std::regex(R"(\S+ [0-3][0-9], 20[0-9][0-9])"))) << today;
}

}  // namespace
}  // namespace kestrune
