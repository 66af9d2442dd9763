#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace kestrune::test {

// The separator the writer puts between and after folder names on this system.
inline const std::string kSeparator(1, static_cast<char>(std::filesystem::path::preferred_separator));

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    // A name nobody holds yet: creating the folder is what claims it.
    TempFolder()
    {
        std::random_device entropy;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;) {
            m_path = base / ("kestrune-test-" + std::to_string(entropy()));
            if (std::filesystem::create_directory(m_path))
                return;
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace kestrune::test
