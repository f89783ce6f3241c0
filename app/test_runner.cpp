/*
 * Runs each level test as a separate play process and judges it by its exit status and its report.
 * runLevelTests first gathers and reads every test file and plays nothing if one has a fault. It
 * then keeps up to the chosen number of processes alive: start forks one into its own folder,
 * judge turns the finished one into an Outcome stored at the test's index, and results are printed
 * in file order whatever order they finish in. The temporary folder is removed before the totals
 * are printed.
 */
#include "app/test_runner.h"

#include "app/level_test.h"
#include "platform/content/field_writer.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace seaside {
namespace {

using Clock = std::chrono::steady_clock;

// A default Outcome stands for a test that is not done. The printing loop waits on finished, while
// passed says how it went, so a failure to start is finished but not passed.
struct Outcome {
    bool finished = false;
    bool passed = false;
    std::string message; // the failure
    std::string detail;  // the play run's standard error, for the JUnit report
    double seconds = 0;
};

// A play process still being waited for. The test number indexes both the tests and the outcomes,
// and the pid links what waitpid returns to its entry.
struct Running {
    size_t test;
    pid_t pid;
    std::filesystem::path dir;
    Clock::time_point started;
};

// A file that cannot be opened gives an empty string and no error. judge relies on this: an empty
// report fails to parse and is told as a missing report.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Trailing line ends are removed first, so "a\nb\n\n" gives "b" and not an empty line. Text
// without a newline is returned whole.
std::string lastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
    const size_t newline = trimmed.rfind('\n');
    return newline == std::string::npos ? trimmed : trimmed.substr(newline + 1);
}

// Every test file named, folders searched for *.test.json in name order; false after saying why.
bool collect(const std::vector<std::filesystem::path>& paths, std::vector<std::filesystem::path>& files) {
    // A bad path only clears this flag, so the loop goes on and names every bad path in one go.
    bool ok = true;
    for (const std::filesystem::path& path : paths) {
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
                if (entry.is_regular_file() && entry.path().filename().string().ends_with(".test.json"))
                    found.push_back(entry.path());
            // Sorting is per folder, because directory iteration has no fixed order; the order of
            // the paths themselves is kept. Nothing removes duplicates, so a file reached twice is
            // run twice.
            std::sort(found.begin(), found.end());
            if (found.empty()) std::cerr << "seaside test: " << path.string() << ": no *.test.json files\n";
            files.insert(files.end(), found.begin(), found.end());
        } else if (std::filesystem::is_regular_file(path, error)) {
            // A file named directly is taken whatever its name; the .test.json ending matters only
            // when searching folders.
            files.push_back(path);
        } else {
            std::cerr << "seaside test: " << path.string() << ": no such file or folder\n";
            ok = false;
        }
    }
    return ok;
}

// Starts `seaside play` for the test in its own folder, its output in files there and its data
// directory there too, so no run touches the user's store or analytics file.
std::optional<pid_t> start(const std::filesystem::path& executable, const LevelTest& test,
                           const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "data");
    // The temporary stream closes at the end of this statement, so the input is complete on disk
    // before the child starts.
    if (test.inputText) std::ofstream(dir / "input.replay", std::ios::binary) << *test.inputText;
    std::vector<std::string> args = playArguments(test, dir / "report.json", dir / "prefs.db", dir / "input.replay");
    args.insert(args.begin(), executable.string());
    std::vector<char*> argv;
    // These pointers go into the strings of args, which must not change or move until execv has
    // used them. The list ends with a null pointer, as execv requires.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string out = (dir / "stdout.txt").string();
    const std::string err = (dir / "stderr.txt").string();
    const std::string data = (dir / "data").string();

    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    // The child leaves this block only through execv or _exit. _exit skips the parent's exit
    // handlers and does not flush output buffers copied by the fork, which would print the
    // parent's text twice. Status 127 is what judge reads as a failed start.
    if (pid == 0) {
        const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFile < 0 || errFile < 0 || dup2(outFile, STDOUT_FILENO) < 0 || dup2(errFile, STDERR_FILENO) < 0) _exit(127);
        // Set after the fork, so only the child's environment changes.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

Outcome judge(const LevelTest& test, const std::filesystem::path& dir, int status) {
    Outcome outcome;
    outcome.finished = true;
    // Read before any verdict, so that each way out of this function carries the run's standard
    // error.
    outcome.detail = readText(dir / "stderr.txt");
    // A process ended by a signal has no exit status and is given -1, which is not 0 and so counts
    // as a failed run.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0) {
        outcome.message = code == 127 ? "seaside play could not be started"
                                      : "the run failed (status " + std::to_string(code) + "): " + lastLine(outcome.detail);
        return outcome;
    }
    nlohmann::json report;
    try {
        // An empty file and a report cut off halfway both throw here and end as a failed test, not
        // as an exception out of the runner.
        report = nlohmann::json::parse(readText(dir / "report.json"));
    } catch (const nlohmann::json::exception&) {
        outcome.message = "the run wrote no report";
        return outcome;
    }
    const std::optional<std::string> failure = firstFailure(test, report);
    outcome.passed = !failure;
    outcome.message = failure.value_or("");
    return outcome;
}

// Always three decimals, so 1.23456 becomes "1.235".
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The two lists are parallel: outcomes[i] belongs to tests[i]. There is a single suite, so the
// same counts serve the outer and the inner element.
bool writeJunit(const std::filesystem::path& file, const std::vector<LevelTest>& tests,
                const std::vector<Outcome>& outcomes, double total) {
    const auto failures = std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return !o.passed; });
    std::ofstream out(file, std::ios::binary);
    const std::string counts = "tests=\"" + std::to_string(tests.size()) + "\" failures=\"" + std::to_string(failures) +
                               "\" errors=\"0\" time=\"" + seconds(total) + "\"";
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites name=\"seaside test\" " << counts << ">\n"
        << "  <testsuite name=\"seaside test\" " << counts << " skipped=\"0\">\n";
    for (size_t i = 0; i < tests.size(); ++i) {
        out << "    <testcase name=\"" << xmlEscaped(tests[i].name) << "\" classname=\""
            << xmlEscaped(tests[i].file.string()) << "\" time=\"" << seconds(outcomes[i].seconds) << "\"";
        if (outcomes[i].passed) {
            out << "/>\n";
            continue;
        }
        out << ">\n      <failure message=\"" << xmlEscaped(outcomes[i].message) << "\">"
            << xmlEscaped(outcomes[i].message + "\n" + outcomes[i].detail) << "</failure>\n    </testcase>\n";
    }
    out << "  </testsuite>\n</testsuites>\n";
    // Closed before the stream is tested, because a write error may show only when the buffer is
    // flushed.
    out.close();
    if (!out) std::cerr << "seaside test: cannot write the JUnit report " << file << '\n';
    return static_cast<bool>(out);
}

} // namespace

std::string xmlEscaped(const std::string& text) {
    // Bytes that are not UTF-8 would make the file unreadable: they become U+FFFD first.
    const std::string clean = nlohmann::json::parse(jsonString(text)).get<std::string>();
    std::string out;
    // Goes byte by byte in a single pass, so an ampersand written for one character is never
    // escaped again. Bytes of multi-byte UTF-8 characters are 0x80 or above; the unsigned cast in
    // the test keeps them from looking like control characters where char is signed.
    for (const char c : clean) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Control characters other than tab and line ends have no place in XML 1.0.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') out += "\xEF\xBF\xBD";
            else out += c;
        }
    }
    return out;
}

// Returns 2 when the paths or test files are unusable and nothing was played, 1 when a test failed
// or the working folder or JUnit report could not be made, and 0 otherwise.
int runLevelTests(const TestRunOptions& options) {
    std::vector<std::filesystem::path> files;
    if (!collect(options.paths, files)) return 2;
    if (files.empty()) {
        std::cerr << "seaside test: no tests found\n";
        return 2;
    }
    std::vector<LevelTest> tests;
    std::vector<TestFault> faults;
    // Reading goes on after a fault, so all faults of all files are listed together before giving
    // up.
    for (const std::filesystem::path& file : files)
        if (std::optional<LevelTest> test = readLevelTest(file, faults)) tests.push_back(std::move(*test));
    if (!faults.empty()) {
        for (const TestFault& fault : faults) std::cerr << fault.text() << '\n';
        std::cerr << "seaside test: " << faults.size() << " fault(s) in test files; nothing was played\n";
        return 2;
    }

    char pattern[] = "seaside-test-XXXXXX";
    const std::string base = (std::filesystem::temp_directory_path() / pattern).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer ending in a
    // zero byte. Afterwards that buffer holds the real folder name.
    std::vector<char> name(base.begin(), base.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::cerr << "seaside test: cannot make a working folder under " << std::filesystem::temp_directory_path() << '\n';
        return 1;
    }
    const std::filesystem::path work = name.data();

    const auto began = Clock::now();
    std::vector<Outcome> outcomes(tests.size());
    std::vector<Running> running;
    // next is the first test not yet started and printed the first not yet shown. If tests 1 and 2
    // finish before test 0, nothing is shown until 0 is done, and then all three lines appear.
    size_t next = 0, printed = 0;
    // At least one job: with none, no test would start and the loop below would never end.
    const size_t jobs = static_cast<size_t>(std::max(1, options.jobs));
    while (printed < tests.size()) {
        while (next < tests.size() && running.size() < jobs) {
            const std::filesystem::path dir = work / std::to_string(next);
            if (std::optional<pid_t> pid = start(options.executable, tests[next], dir)) {
                running.push_back({next, *pid, dir, Clock::now()});
            } else {
                // A test that could not be started is recorded as finished at once. It takes no
                // slot, and the printing loop can move past it.
                outcomes[next] = {true, false, "seaside play could not be started", "", 0};
            }
            ++next;
        }
        if (!running.empty()) {
            int status = 0;
            // Waits for whichever child ends first, so a long test does not keep the other slots
            // from being refilled.
            const pid_t done = waitpid(-1, &status, 0);
            const auto it = std::find_if(running.begin(), running.end(), [&](const Running& r) { return r.pid == done; });
            if (it != running.end()) {
                Outcome outcome = judge(tests[it->test], it->dir, status);
                // Measured from just after the fork until the judging is done, so it includes
                // reading the report.
                outcome.seconds = std::chrono::duration<double>(Clock::now() - it->started).count();
                outcomes[it->test] = std::move(outcome);
                running.erase(it);
            } else if (done < 0) {
                break;
            }
        }
        // In file order, each as soon as it and those before it are done.
        for (; printed < tests.size() && outcomes[printed].finished; ++printed) {
            const LevelTest& test = tests[printed];
            const Outcome& outcome = outcomes[printed];
            std::cout << (outcome.passed ? "pass " : "FAIL ") << test.name << " (" << test.file.string() << ")";
            if (!outcome.passed) std::cout << ": " << outcome.message;
            std::cout << std::endl;
        }
    }
    const double total = std::chrono::duration<double>(Clock::now() - began).count();
    std::error_code ignored;
    // The error code overload does not throw on a file system error, so a folder that cannot be
    // removed leaves the test result unchanged.
    std::filesystem::remove_all(work, ignored);

    // An Outcome that was never filled in is not passed, so it counts as a failure here.
    const auto failed = std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return !o.passed; });
    std::cout << tests.size() - failed << " passed, " << failed << " failed" << std::endl;
    const bool written = options.junit.empty() || writeJunit(options.junit, tests, outcomes, total);
    return failed > 0 || !written ? 1 : 0;
}

} // namespace seaside
