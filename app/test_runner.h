// `seaside test`: finds the level tests, checks every file, plays each test as its own headless
// `seaside play` process (several at once), judges the reports and sums up, also as JUnit XML.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace seaside {

struct TestRunOptions {
    std::vector<std::filesystem::path> paths; // test files, or folders searched for *.test.json
    int jobs = 1;                             // processes at once
    std::filesystem::path junit;              // empty: no XML
    std::filesystem::path executable;         // the `seaside` that plays
};

// The exit status: 0 when every test passed, 1 when any failed or an output could not be written,
// 2 when a test file is malformed or none is found (nothing is played then).
int runLevelTests(const TestRunOptions& options);

// `text` escaped for XML text and attribute values; characters XML 1.0 cannot hold become U+FFFD.
std::string xmlEscaped(const std::string& text);

} // namespace seaside
