// Replays the inputs of a fuzz target's corpus through its body, as CTest
// does for every corpus under tests/data/: the inputs that once found a fault
// stay there, so the fault cannot come back unnoticed.
//   fuzz_replay TARGET DIR...

#include "fuzz/targets/FuzzTargets.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: fuzz_replay TARGET DIR...\n";
        return 2;
    }
    const kavelto::fuzz::TFuzzTarget target = kavelto::fuzz::FindFuzzTarget(argv[1]);
    if (target == nullptr) {
        std::cerr << "fuzz_replay: no target " << argv[1] << '\n';
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i)
        for (const auto& e : std::filesystem::directory_iterator(argv[i]))
            if (e.is_regular_file())
                files.push_back(e.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cerr << "fuzz_replay: empty corpus\n";
        return 1;
    }
    int failed = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        try {
            target(bytes);
        } catch (const std::exception& e) {
            std::cerr << file.filename().string() << ": " << e.what() << '\n';
            ++failed;
        }
    }
    std::cout << argv[1] << ": " << files.size() << " inputs replayed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
