#include "generate/date_text.h"

#include <chrono>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrune {

std::string dateText(const std::tm& date, const std::locale& language)
{
    std::ostringstream text;
    text.imbue(language);
    text << std::put_time(&date, "%B %d, %Y");
    return text.str();
}

#ifdef _WIN32

// The C++ library here knows no locale but "C", so the system names the
// month, in the user's language.
std::string todayText()
{
    SYSTEMTIME today{};
    GetLocalTime(&today);
    wchar_t text[128];
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &today, L"MMMM dd, yyyy", text, 128, nullptr);
    if (length <= 1) {
        std::tm date{};
        date.tm_year = today.wYear - 1900;
        date.tm_mon = today.wMonth - 1;
        date.tm_mday = today.wDay;
        return dateText(date, std::locale::classic());
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length - 1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length - 1, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

#else

std::string todayText()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // localtime shares one buffer between threads; localtime_r does not.
    std::tm local{};
    localtime_r(&now, &local);
    std::locale language = std::locale::classic();
    try {
        language = std::locale("");
    } catch (const std::runtime_error&) {
    }
    return dateText(local, language);
}

#endif

}  // namespace kestrune
