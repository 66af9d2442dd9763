#include "generate/date_text.h"

#include <chrono>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace kestrune {

namespace {

std::locale systemLocale()
{
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

// The standard library's localtime shares one buffer between threads; each
// system has its own reentrant form, with its arguments the other way round.
std::tm localDate(std::time_t when)
{
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    return local;
}

}  // namespace

std::string dateText(const std::tm& date, const std::locale& language)
{
    std::ostringstream text;
    text.imbue(language);
    text << std::put_time(&date, "%B %d, %Y");
    return text.str();
}

std::string todayText()
{
    return dateText(localDate(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())), systemLocale());
}

}  // namespace kestrune
